/*
 * Builds the popup in one pass: the constructor lays out the dim, panel, header, list and footer,
 * and turns the given entries into rows through add_row. Header and rows share the column widths
 * and the cell helper, which keeps the columns aligned. While adding rows the constructor also
 * picks up the player's rank for the footer. Nothing is refreshed afterwards, so showing newer
 * data means building a new page.
 */
#include "platform/LeaderboardPage.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "platform/LocalLeaderboard.h"

namespace cloud {

using namespace engine;
using C = UiColors;

namespace {

// The widths of the four columns: rank, nickname, level, best clear (the rest).
constexpr double kRankW = 64, kNameW = 170, kLevelW = 100;

// Adds one label to a row. A positive width becomes the column's minimum, and text that does not
// fit ends in an ellipsis; a width of 0 makes the cell take the space the others leave.
Label* cell(Control* row, std::string_view name, std::string_view text, double width, int size, Color colour) {
    auto* l = row->add_child(new Label(name, text));
    l->set_font_size(size);
    l->set_font_color(colour);
    l->set_vertical_alignment(VAlign::CENTER);
    l->set_text_overrun(TextOverrun::ELLIPSIS);
    if (width > 0) l->set_custom_minimum_size({width, 0});
    else l->set_h_size_flags(SIZE_EXPAND_FILL);
    return l;
}

Color rank_colour(int64_t rank) {
    if (rank == 1) return C::GOLD;
    if (rank == 2) return Color::rgba8(0xD8, 0xDC, 0xE6);
    if (rank == 3) return Color::rgba8(0xE0, 0x9A, 0x5C);
    return C::TEXT;
}

}  // namespace

LeaderboardPage::LeaderboardPage(const Array& entries, std::string_view region, bool logged_in) : Control(节点名) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The page and the centring container fill the screen, so both ignore the mouse: a tap beside
    // the panel can then reach the dim, while the panel's STOP keeps taps on itself from closing
    // the page.
    set_mouse_filter(MouseFilter::IGNORE);
    auto* dim = add_child(new DimOverlay("遮罩", DimOverlay::Mode::CLOSE));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_close_handler([this] { 关闭(); });

    auto* center = add_child(new CenterContainer("居中"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    center->set_mouse_filter(MouseFilter::IGNORE);
    auto* panel = center->add_child(new PanelContainer("面板"));
    panel->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    panel->set_custom_minimum_size({660, 1000});
    panel->set_mouse_filter(MouseFilter::STOP);
    panel->add_to_group(engine::Popups::body_group);  // the game's one popup look: an opaque body
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(12);

    auto* top = body->add_child(new HBoxContainer("顶栏"));
    // An empty block as wide as the close button on the other side, so the expanding title stays
    // centred.
    top->add_child(new Control("占位"))->set_custom_minimum_size({56, 56});
    auto* title = top->add_child(new Label("标题", "🏆 排行榜"));
    title->set_font_size(32);
    title->set_font_color(C::GOLD);
    title->set_outline(2, Color(0.25, 0.15, 0, 1));
    title->set_horizontal_alignment(HAlign::CENTER);
    title->set_vertical_alignment(VAlign::CENTER);
    title->set_h_size_flags(SIZE_EXPAND_FILL);
    关闭按钮 = top->add_child(new Button("关闭按钮", "✕"));
    关闭按钮->set_flat(true);
    关闭按钮->set_font_size(28);
    关闭按钮->set_font_color(C::TEXT_DIM);
    关闭按钮->set_custom_minimum_size({56, 56});
    关闭按钮->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));

    auto* note = body->add_child(new Label("说明", format("大区：%s · 按最佳通关排名，同关比等级", region)));
    note->set_font_size(20);
    note->set_font_color(C::TEXT_DIM);
    note->set_horizontal_alignment(HAlign::CENTER);

    // The header sits in a frame with the rows' margins, so the columns line up.
    auto* head_frame = body->add_child(new PanelContainer("表头框"));
    auto head_style = StyleBoxFlat::make(Color(0, 0, 0, 0));
    head_style->set_content_margin_all(10);
    head_style->set_content_margin(SIDE_TOP, 0);
    head_style->set_content_margin(SIDE_BOTTOM, 0);
    head_frame->set_style(head_style);
    auto* head = head_frame->add_child(new HBoxContainer("表头"));
    // The gap must match the one in add_row. Widths 64 + 170 + 100, three gaps of 8 and side
    // margins of 10 make 378, and the last column gets the rest.
    head->set_separation(8);
    cell(head, "名次", "名次", kRankW, 20, C::GOLD_MUTED)->set_horizontal_alignment(HAlign::CENTER);
    cell(head, "昵称", "昵称", kNameW, 20, C::GOLD_MUTED);
    cell(head, "等级", "等级", kLevelW, 20, C::GOLD_MUTED);
    cell(head, "最佳通关", "最佳通关", 0, 20, C::GOLD_MUTED);
    body->add_child(new HSeparator());

    auto* scroll = body->add_child(new ScrollContainer("滚动区域"));
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    列表 = scroll->add_child(new VBoxContainer("列表"));
    列表->set_h_size_flags(SIZE_EXPAND_FILL);
    列表->set_separation(6);

    空提示 = body->add_child(new Label("空提示", "暂无上榜记录\n通关关卡后即可上榜"));
    空提示->set_font_size(24);
    空提示->set_font_color(C::TEXT_DIM);
    空提示->set_horizontal_alignment(HAlign::CENTER);
    空提示->set_visible(entries.empty());

    int64_t my_rank = 0;
    for (const Variant& v : entries) {
        if (!v.is_dict()) continue;
        add_row(v.dict_ref());
        if (v.dict_ref().get_bool("是我")) my_rank = v.dict_ref().get_int("名次");
    }
    // The hint and the scroll area take turns: an empty array shows the hint, otherwise the list.
    // Both tests look at the given array, not at how many rows were built.
    scroll->set_visible(!entries.empty());

    body->add_child(new HSeparator());
    // Being logged out wins over a found rank: first the login hint, then the rank, then the text
    // for a player not on the list.
    const std::string mine = !logged_in  ? std::string("登录云存档账号后即可上榜")
                             : my_rank > 0 ? format("我的排名：第 %d 名", my_rank)
                                           : std::string("我的排名：未上榜");
    我的排名 = body->add_child(new Label("我的排名", mine));
    我的排名->set_font_size(24);
    我的排名->set_font_color(my_rank > 0 ? C::GOLD : C::TEXT_DIM);
    我的排名->set_horizontal_alignment(HAlign::CENTER);
}

// Makes the card for one entry; a missing nickname or level falls back to 无名修士 or 1. The player's
// own card differs in ground colour, border and marked name.
void LeaderboardPage::add_row(const Dictionary& e) {
    const int64_t rank = e.get_int("名次");
    const bool me = e.get_bool("是我");
    auto* card = 列表->add_child(new PanelContainer(format("条目_%d", rank)));
    auto style = StyleBoxFlat::make_rounded(me ? Color::rgba8(0x3A, 0x30, 0x14) : C::PANEL_LIGHT, 8, me ? 2 : 0,
                                            C::GOLD_MUTED);
    style->set_content_margin_all(10);
    card->set_style(style);
    auto* row = card->add_child(new HBoxContainer("行"));
    row->set_separation(8);
    const std::string medal = rank == 1 ? "🥇" : rank == 2 ? "🥈" : rank == 3 ? "🥉" : format("%d", rank);
    cell(row, "名次", medal, kRankW, 24, rank_colour(rank))->set_horizontal_alignment(HAlign::CENTER);
    const std::string name = e.get_string("昵称", "无名修士");
    cell(row, "昵称", me ? name + "（我）" : name, kNameW, 22, me ? C::GOLD : C::TEXT);
    cell(row, "等级", format("Lv.%d", e.get_int("等级", 1)), kLevelW, 22, C::TEXT);
    cell(row, "最佳通关", LocalLeaderboard::通关描述(e.get_dict("最佳通关")), 0, 19, C::TEXT_DIM);
}

// Queued rather than deleted at once, because the call comes from handlers of the page's own
// children, the dim and the close button.
void LeaderboardPage::关闭() { queue_free(); }

}  // namespace cloud
