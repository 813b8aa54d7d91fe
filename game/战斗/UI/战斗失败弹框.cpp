/*
 * Builds the lost-fight popup in code and turns its two buttons into signals. The constructor lays
 * out a full-screen dim and a centred card; 显示 then finds the text and the revive button by node
 * path, fills them and shows the control. Both buttons end in answer, which lets only the first
 * press through, emits the chosen signal and queues the popup for deletion.
 */
#include "game/战斗/UI/战斗失败弹框.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/VBoxContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/通用/弹框外观.h"

using engine::Color;
using engine::LayoutPreset;
using engine::MouseFilter;
using engine::UiColors;

namespace {
constexpr Color kCard = Color::rgba8(0x14, 0x12, 0x16);
constexpr Color kBlood = Color::rgba8(0xE0, 0x4A, 0x3C);
}  // namespace

战斗失败弹框::战斗失败弹框() : Control("战斗失败弹框") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The root itself lets the mouse through; blocking is left to the dim and the card below.
    set_mouse_filter(MouseFilter::IGNORE);
    // The fight stands still behind it: the dim takes every press beside the card.
    auto* dim = add_child(new engine::ColorRect("遮罩", UiColors::DIM));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);

    auto* panel = add_child(new engine::PanelContainer("面板"));
    弹框外观::标记主体(panel);
    panel->set_anchors_preset(LayoutPreset::CENTER);
    // Growing both ways from the centre anchor keeps the card centred when wrapped text makes it
    // taller.
    panel->set_h_grow_direction(engine::GrowDirection::BOTH);
    panel->set_v_grow_direction(engine::GrowDirection::BOTH);
    panel->set_custom_minimum_size({面板宽, 0});
    auto style = engine::StyleBoxFlat::make_rounded(kCard, 16, 3, UiColors::GOLD_MUTED);
    style->set_content_margin_all(32);
    panel->set_style(style);
    panel->set_mouse_filter(MouseFilter::STOP);

    auto* layout = panel->add_child(new engine::VBoxContainer("布局"));
    layout->set_separation(22);
    auto* title = layout->add_child(new engine::Label("标题", "战斗失败"));
    title->set_font_size(40);
    title->set_font_color(kBlood);
    title->set_outline(3, Color(0.15, 0.02, 0.02, 1));
    title->set_horizontal_alignment(engine::HAlign::CENTER);
    auto* rule = layout->add_child(new engine::ColorRect("分隔", UiColors::GOLD_MUTED.with_alpha(0.6)));
    rule->set_custom_minimum_size({0, 2});
    auto* text = layout->add_child(new engine::Label("描述"));
    text->set_font_size(22);
    text->set_font_color(UiColors::TEXT);
    text->set_horizontal_alignment(engine::HAlign::CENTER);
    text->set_autowrap(true);
    // The card's 600 less the 32 margin on both sides leaves 536, a fixed width for autowrap to
    // break at.
    text->set_custom_minimum_size({面板宽 - 64, 80});
    text->set_vertical_alignment(engine::VAlign::CENTER);

    auto* revive = layout->add_child(new engine::Button("复活按钮", "复活"));
    revive->set_font_size(28);
    revive->set_font_color(UiColors::GOLD);
    revive->set_custom_minimum_size({0, 72});
    revive->pressed.connect(engine::Callable(this, "_on_复活按钮", [this] { answer(复活); }));
    auto* back = layout->add_child(new engine::Button("返回按钮", "返回主界面"));
    back->set_font_size(26);
    back->set_font_color(UiColors::TEXT);
    back->set_custom_minimum_size({0, 64});
    back->pressed.connect(engine::Callable(this, "_on_返回按钮", [this] { answer(返回主界面); }));
}

void 战斗失败弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 战斗失败弹框(); });
}

// These three paths repeat the node names given in the constructor, so a node renamed there must
// be renamed here too.
engine::Label* 战斗失败弹框::描述() const { return get_node_as<engine::Label>("面板/布局/描述"); }
engine::Button* 战斗失败弹框::复活按钮() const { return get_node_as<engine::Button>("面板/布局/复活按钮"); }
engine::Button* 战斗失败弹框::返回按钮() const { return get_node_as<engine::Button>("面板/布局/返回按钮"); }

std::string 战斗失败弹框::描述文本(std::string_view 击杀者, int64_t 复活石, int64_t 灵石, int64_t 经验) {
    std::string text = engine::format("被 %s 击败", 击杀者);
    // One penalty above zero is enough for the second line: 0, 50 and 0 give "复活石 -0", "灵石 -50"
    // and "经验 -0".
    if (复活石 <= 0 && 灵石 <= 0 && 经验 <= 0) return text;
    // The pieces are joined by the ideographic space.
    return text + "\n" + engine::format("死亡惩罚：复活石 -%d\u3000灵石 -%d\u3000经验 -%d", 复活石, 灵石, 经验);
}

void 战斗失败弹框::显示(std::string_view 击杀者名称, int64_t 复活石惩罚, int64_t 灵石惩罚, int64_t 经验损失) {
    if (engine::Label* text = 描述()) text->set_text(描述文本(击杀者名称, 复活石惩罚, 灵石惩罚, 经验损失));
    if (engine::Button* revive = 复活按钮()) {
        revive->set_text("复活");
        revive->set_disabled(false);
    }
    show();
}

void 战斗失败弹框::answer(engine::Signal& which) {
    if (answered_) return;
    // Set before the emit, so a handler that leads back here finds the popup already answered.
    answered_ = true;
    which.emit();
    // Deferred because this runs inside the button's own pressed signal; freeing at once would
    // destroy the button while it is still emitting.
    queue_free();
}
