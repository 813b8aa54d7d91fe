/*
 * Builds the frame, labels and colours that the skill screens have in common. 弹框框架 lays a dim, a
 * centred panel and a close cross into the popup and ties the dim, the cross and Escape to one
 * closing callback. The caller fills the panel afterwards and keeps the returned pointers only to
 * reach nodes the popup already owns. No state is kept here between calls.
 */
#include "game/主界面/功法外观.h"

#include "engine/core/Callable.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "game/通用/弹框外观.h"

using engine::Color;

engine::DimOverlay* 功法外观::遮罩(engine::Control* 弹框, std::string_view 名称, std::function<void()> 处理) {
    auto* dim = 弹框->add_child(new engine::DimOverlay(名称));
    dim->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    // Releases and pointer moves fall through untouched. The event is accepted before the handler
    // runs, because the handler may close the popup that owns this dim.
    dim->add_gui_input_handler(弹框, [dim, 处理](const engine::InputEvent& e) {
        if (!e.is_mouse_button() || !e.pressed) return;
        dim->accept_event();
        处理();
    });
    return dim;
}

功法外观::框架 功法外观::弹框框架(engine::Control* 弹框, engine::Vec2 最小尺寸, std::function<void()> 关闭) {
    using namespace engine;
    框架 f;
    // Added before the panel, so the dim lies beneath it.
    遮罩(弹框, "遮罩", 关闭);
    f.面板 = 弹框外观::居中面板(弹框, 最小尺寸);
    f.关闭按钮 = f.面板->add_child(new Button("关闭按钮", "✕"));
    f.关闭按钮->set_flat(true);
    f.关闭按钮->set_font_size(28);
    f.关闭按钮->set_font_color(UiColors::TEXT_DIM);
    f.关闭按钮->set_custom_minimum_size({56, 56});
    // Shrinking to the end across and to the beginning down pins the 56 by 56 cross to the top
    // right corner instead of stretching it over the panel.
    f.关闭按钮->set_h_size_flags(SIZE_SHRINK_END);
    f.关闭按钮->set_v_size_flags(SIZE_SHRINK_BEGIN);
    f.关闭按钮->pressed.connect(Callable(弹框, "_关闭", [关闭] { 关闭(); }));
    Popups::close_on_escape(弹框, 关闭);
    return f;
}

engine::Label* 功法外观::文字(engine::Node* 父节点, std::string_view 名称, std::string_view 文本, int 字号, Color 颜色) {
    auto* l = 父节点->add_child(new engine::Label(名称, 文本));
    l->set_font_size(字号);
    l->set_font_color(颜色);
    return l;
}

// The match is exact, so an empty or unknown quality falls through to white.
Color 功法外观::品质颜色(std::string_view 品质) {
    if (品质 == "精品") return Color::rgba8(0x00, 0x80, 0xFF);
    if (品质 == "稀有") return Color::rgba8(0xFF, 0xD7, 0x00);
    if (品质 == "史诗") return Color::rgba8(0xCC, 0x00, 0xCC);
    if (品质 == "传说") return Color::rgba8(0xFF, 0x44, 0x00);
    return Color(1, 1, 1);
}

// Each pair is a dark fill with a brighter border at 0.8 opacity; a negative index also gets the
// grey pair.
功法外观::槽位配色 功法外观::槽位颜色(int64_t 槽位) {
    switch (槽位) {
        case 0: return {Color(0.25, 0.08, 0.08), Color(0.9, 0.3, 0.3, 0.8)};
        case 1: return {Color(0.08, 0.12, 0.25), Color(0.3, 0.5, 0.9, 0.8)};
        case 2: return {Color(0.08, 0.22, 0.1), Color(0.3, 0.8, 0.4, 0.8)};
        case 3: return {Color(0.18, 0.08, 0.22), Color(0.7, 0.4, 0.9, 0.8)};
        default: return {Color(0.12, 0.12, 0.14), Color(0.4, 0.4, 0.45, 0.8)};
    }
}
