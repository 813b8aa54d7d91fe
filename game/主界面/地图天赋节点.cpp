/*
 * Builds a talent button whose text is a centred column of four labels instead of the button's own
 * caption. The constructor fixes the size and sets only the name; the owner fills the other three
 * lines and calls 设置状态样式 whenever the talent's state changes. That call replaces the style boxes
 * and the name's colour, and leaves the texts alone.
 */
#include "game/主界面/地图天赋节点.h"

#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"

using engine::Color;
using engine::StyleBoxFlat;

namespace {

std::shared_ptr<StyleBoxFlat> plate(Color fill, Color border, double border_width) {
    return StyleBoxFlat::make_rounded(fill, 14, border_width, border);
}

engine::Label* line(engine::Control* box, std::string_view name, int size, Color colour) {
    auto* l = box->add_child(new engine::Label(name));
    l->set_font_size(size);
    l->set_font_color(colour);
    l->set_outline(2, Color(0, 0, 0, 0.8));
    l->set_horizontal_alignment(engine::HAlign::CENTER);
    // The labels cover the button, so they must let the pointer through for hover and presses to
    // reach it.
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}

}  // namespace

地图天赋节点::地图天赋节点(std::string_view id, std::string_view 名称, engine::Vec2 尺寸) : Button(id) {
    using namespace engine;
    set_custom_minimum_size(尺寸);
    set_size(尺寸);
    set_clip_contents(true);
    auto* box = add_child(new VBoxContainer("文字"));
    box->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    box->set_alignment(BoxAlign::CENTER);
    box->set_separation(4);
    box->set_mouse_filter(MouseFilter::IGNORE);
    名称标签 = line(box, "名称", 22, Color(0.97, 0.95, 0.9, 1));
    名称标签->set_text(名称);
    // This and the next two lines stay empty until the owner sets their text.
    等级标签 = line(box, "等级", 20, Color(0.85, 0.88, 0.95, 1));
    点数标签 = line(box, "点数", 18, Color(1.0, 0.85, 0.4, 1));
    灵石标签 = line(box, "灵石", 18, Color(0.55, 0.85, 1.0, 1));
}

void 地图天赋节点::设置状态样式(std::string_view 状态) {
    const Color pressed(0.1, 0.12, 0.22, 1);
    std::shared_ptr<StyleBoxFlat> normal, hover, down;
    if (状态 == "maxed") {
        const Color border(0.2, 0.9, 0.3, 1);
        normal = plate(Color(0.2, 0.35, 0.2, 1), border, 2);
        hover = plate(Color(0.28, 0.45, 0.28, 1), border, 2);
        down = plate(pressed, border, 2);
    } else if (状态 == "unlocked") {
        const Color border(0.545, 0.451, 0.251, 1);
        normal = plate(Color(0.15, 0.18, 0.3, 1), border, 2);
        hover = plate(Color(0.25, 0.28, 0.42, 1), Color(0.95, 0.85, 0.5, 1), 3);
        down = plate(pressed, border, 2);
    } else {
        // Any state other than the two above gets this grey look, while the dimmed name below
        // needs exactly "locked". Hover shares the normal box, so a locked node does not light up
        // under the pointer.
        const Color border(0.4, 0.4, 0.5, 1);
        normal = plate(Color(0.12, 0.12, 0.18, 1), border, 2);
        hover = normal;
        down = plate(pressed, border, 2);
    }
    add_theme_stylebox_override("normal", normal);
    add_theme_stylebox_override("hover", hover);
    add_theme_stylebox_override("pressed", down);
    add_theme_stylebox_override("hover_pressed", down);
    名称标签->set_font_color(状态 == "locked" ? Color(0.68, 0.68, 0.74, 1) : Color(0.97, 0.95, 0.9, 1));
}
