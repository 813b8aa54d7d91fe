/*
 * Shows the quests of one tab at a time and keeps the list in step with QuestManager while the
 * popup is open. The constructor builds the static frame, and _ready connects the manager's
 * signals and does the first fill. From then on a quest signal refreshes both the tab counts and
 * the list, while a tab press changes 当前标签 and rebuilds the list alone. Rows are not updated in
 * place: each refresh queues the old ones for deletion and creates new ones from the manager's
 * data.
 */
#include "game/主界面/任务列表弹框.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonGroup.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/任务列表条目.h"
#include "game/任务/任务管理器.h"
#include "game/通用/弹框外观.h"

using namespace engine;

namespace {

constexpr double 卡片宽 = 680;
constexpr double 卡片高 = 1060;
constexpr double 边距 = 24;

struct 标签 {
    std::string_view 节点, 页签, 名称;
};
// The position in this table is the tab number used by tabs_, 页签 and 当前标签, so a reordering moves
// all of them together. The second field is the key passed to QuestManager, the third the text on
// the button.
constexpr 标签 标签表[3] = {
    {"每日标签", "daily", "每日任务"},
    {"成长标签", "growth", "成长任务"},
    {"成就标签", "achievement", "成就"},
};

void 放置(Control* c, double x, double y, double w, double h) {
    c->set_position({x, y});
    c->set_size({w, h});
}

}  // namespace

// A number outside 0 to 2 falls back to the daily key, so the table is not read out of bounds.
std::string_view 任务列表弹框::页签(int 标签) {
    return (标签 >= 0 && 标签 < 3) ? 标签表[标签].页签 : std::string_view("daily");
}

任务列表弹框::任务列表弹框() : Control("任务列表弹框") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* dim = add_child(new DimOverlay("遮罩"));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));

    auto* card = add_child(new Panel("卡片"));
    // The anchors sit at the centre of the popup and the offsets reach half the card's size to
    // each side, so the card stays centred at 680 by 1060 whatever the screen size.
    card->set_anchors_preset(LayoutPreset::CENTER);
    card->set_offset(SIDE_LEFT, -卡片宽 / 2);
    card->set_offset(SIDE_RIGHT, 卡片宽 / 2);
    card->set_offset(SIDE_TOP, -卡片高 / 2);
    card->set_offset(SIDE_BOTTOM, 卡片高 / 2);
    card->set_style(card->get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(card);
    // The card takes its own presses; otherwise one on its empty areas could reach the dimmed
    // backdrop, which closes the popup.
    card->set_mouse_filter(MouseFilter::STOP);

    auto* title = card->add_child(new Label("标题", "任务"));
    title->set_font_size(34);
    title->set_font_color(UiColors::GOLD);
    title->set_outline(2, Color(0.25, 0.15, 0, 1));
    title->set_horizontal_alignment(HAlign::CENTER);
    title->set_vertical_alignment(VAlign::CENTER);
    放置(title, 边距, 16, 卡片宽 - 2 * 边距, 60);

    auto* close = card->add_child(new Button("关闭按钮", "✕"));
    close->set_flat(true);
    close->set_font_size(30);
    close->set_font_color(UiColors::TEXT_DIM);
    放置(close, 卡片宽 - 边距 - 60, 16, 60, 60);
    close->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));

    auto* bar = card->add_child(new HBoxContainer("标签栏"));
    bar->set_separation(10);
    放置(bar, 边距, 92, 卡片宽 - 2 * 边距, 64);
    ButtonGroupRef group = ButtonGroup::make();
    for (int i = 0; i < 3; ++i) {
        auto* b = bar->add_child(new Button(标签表[i].节点, 标签表[i].名称));
        b->set_toggle_mode(true);
        b->set_button_group(group);
        b->set_h_size_flags(SIZE_EXPAND_FILL);
        b->set_font_size(24);
        b->set_focus_mode(FocusMode::NONE);
        b->toggled.connect(Callable(this, "切换标签", [this, i](bool on) {
            // A toggle also reports being switched off, so only the tab that turns on may load its
            // list.
            if (on) 切换标签(i);
        }));
        tabs_[size_t(i)] = b;
    }
    // Marks the first tab without its signal, since the list container does not exist yet; _ready
    // does the first fill.
    if (Button* daily = tabs_[0].get()) daily->set_pressed_no_signal(true);

    auto* scroll = card->add_child(new ScrollContainer("滚动区域"));
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    // The area takes what is left under the tab bar: 1060 - 176 - 24 = 860 high and 680 - 48 = 632
    // wide.
    放置(scroll, 边距, 176, 卡片宽 - 2 * 边距, 卡片高 - 176 - 边距);
    auto* list = scroll->add_child(new VBoxContainer("列表容器"));
    list->set_h_size_flags(SIZE_EXPAND_FILL);
    list->set_separation(12);
    list_ = list;

    auto* empty = card->add_child(new Label("空提示", "暂无任务"));
    empty->set_font_size(26);
    empty->set_font_color(UiColors::TEXT_DIM);
    empty->set_horizontal_alignment(HAlign::CENTER);
    empty->set_vertical_alignment(VAlign::CENTER);
    放置(empty, 边距, 176, 卡片宽 - 2 * 边距, 200);
    empty->hide();
    empty_ = empty;
}

void 任务列表弹框::_ready() {
    if (QuestManager* qm = QuestManager::instance()) {
        // Bound to this popup: once it is closed the manager's signals reach nothing here.
        auto changed = [this](CallArgs) { _on_任务变化(); };
        qm->任务进度更新.connect(Callable(this, "_on_任务进度更新", changed));
        qm->任务可领取.connect(Callable(this, "_on_任务可领取", changed));
        qm->任务领取成功.connect(Callable(this, "_on_任务领取成功", changed));
    }
    刷新标签计数();
    刷新列表();
}

void 任务列表弹框::_on_任务变化() {
    // Closing frees the popup only at the end of the frame, so a quest signal can still arrive in
    // between; it must not build rows for a popup that is going away.
    if (is_queued_for_deletion()) return;
    刷新标签计数();
    刷新列表();
}

void 任务列表弹框::刷新标签计数() {
    QuestManager* qm = QuestManager::instance();
    for (int i = 0; i < 3; ++i) {
        Button* b = tabs_[size_t(i)].get();
        if (b == nullptr) continue;
        const int64_t n = qm != nullptr ? qm->获取可领取数量(标签表[i].页签) : 0;
        // Three claimable daily quests give "每日任务(3)"; with none, or without a manager, the plain
        // name returns and clears an older count.
        b->set_text(n > 0 ? format("%s(%d)", 标签表[i].名称, n) : std::string(标签表[i].名称));
    }
}

void 任务列表弹框::刷新列表() {
    VBoxContainer* list = list_.get();
    if (list == nullptr) return;
    // Deletion is queued, so the child list does not change under this loop, and a row whose own
    // action led to the refresh outlives the call.
    for (Node* row : list->children()) row->queue_free();
    QuestManager* qm = QuestManager::instance();
    // Without a manager the list counts as empty and the hint appears.
    const Array rows = qm != nullptr ? qm->获取任务列表(页签(当前标签)) : Array();
    Label* empty = empty_.get();
    if (rows.empty()) {
        if (empty != nullptr) empty->show();
        return;
    }
    if (empty != nullptr) empty->hide();
    for (const Variant& v : rows) {
        if (!v.is_dict()) continue;
        auto* row = list->add_child(new 任务列表条目());
        row->set_h_size_flags(SIZE_EXPAND_FILL);
        row->设置数据(v.as_dict());
    }
}

void 任务列表弹框::切换标签(int 标签) {
    // The tab number must be stored first, because 刷新列表 reads it to choose the quests. The counts
    // cover every tab and need no refresh here.
    当前标签 = 标签;
    刷新列表();
}

void 任务列表弹框::关闭() { Popups::free_at_end_of_frame(this); }
