/*
 * Builds the labels and style boxes that the start-up pages have in common. 标题区 and 版本脚注 both add
 * their text through 文字, and both button kinds take their plates from one helper that derives the
 * state boxes from a single fill and border. The label builders add to the parent they are given
 * and return the new child, while the button methods only restyle a button the caller already has.
 * No state is kept between calls.
 */
#include "game/主界面/启动页面外观.h"

#include "engine/core/Format.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/VBoxContainer.h"
#include "game/自动加载/全局数据.h"

using namespace engine;

namespace {

StyleBoxFlatRef plate(Color bg, Color border, double border_width) {
    auto s = StyleBoxFlat::make_rounded(bg, 12, border_width, border);
    s->set_content_margin(SIDE_LEFT, 20);
    s->set_content_margin(SIDE_RIGHT, 20);
    s->set_content_margin(SIDE_TOP, 8);
    s->set_content_margin(SIDE_BOTTOM, 8);
    return s;
}

// Derives the look of each button state from two colours: hover is lighter, pressed darker,
// disabled darker still and partly see-through. Every state gets its own box from plate with the
// same margins and border width, so the caption keeps its place when the state changes.
void styles(Button* b, Color bg, Color border, double width) {
    b->add_theme_stylebox_override("normal", plate(bg, border, width));
    b->add_theme_stylebox_override("hover", plate(bg.lightened(0.10), border.lightened(0.15), width));
    b->add_theme_stylebox_override("pressed", plate(bg.darkened(0.25), border, width));
    // Pressed while hovered must match plain pressed, or holding the button down would show the
    // lighter hover plate.
    b->add_theme_stylebox_override("hover_pressed", plate(bg.darkened(0.25), border, width));
    b->add_theme_stylebox_override("disabled", plate(bg.darkened(0.45).with_alpha(0.8), border.with_alpha(0.3), width));
}

}  // namespace

Label* 启动页面外观::文字(Control* parent, std::string_view name, std::string_view text, int size, Color color) {
    auto* l = parent->add_child(new Label(name, text));
    l->set_font_size(size);
    l->set_font_color(color);
    return l;
}

Control* 启动页面外观::标题区(Control* parent, std::string_view 副标题) {
    auto* box = parent->add_child(new VBoxContainer("标题区"));
    box->set_separation(4);
    Label* title = 文字(box, "游戏名", "Zelvoran", 76, 金色);
    title->set_outline(4, Color(0.22, 0.12, 0.0, 1));
    title->set_horizontal_alignment(HAlign::CENTER);
    Label* sub = 文字(box, "副标题", 副标题, 28, 正文);
    sub->set_horizontal_alignment(HAlign::CENTER);
    sub->set_outline(2, Color(0, 0, 0, 0.8));
    return box;
}

StyleBoxFlatRef 启动页面外观::卡片样式() {
    auto s = StyleBoxFlat::make_rounded(Color::rgba8(0x13, 0x15, 0x1E, 0xEE), 18, 2, 暗金.with_alpha(0.9));
    s->set_shadow_color(Color(0, 0, 0, 0.55));
    s->set_shadow_size(16);
    s->set_shadow_offset({0, 6});
    s->set_content_margin_all(26);
    return s;
}

void 启动页面外观::主按钮(Button* b) {
    styles(b, Color::rgba8(0x8A, 0x68, 0x1C), 金色, 2);
    b->set_font_color(Color::rgba8(0xFF, 0xF4, 0xD6));
    b->add_theme_color_override("font_hover_color", Color::rgba8(0xFF, 0xFA, 0xEA));
    b->add_theme_color_override("font_pressed_color", Color::rgba8(0xF0, 0xE0, 0xC0));
    b->add_theme_color_override("font_focus_color", Color::rgba8(0xFF, 0xF4, 0xD6));
    // Disabled (a login under way): a muted caption that still reads on the darkened plate.
    b->add_theme_color_override("font_disabled_color", Color::rgba8(0xC2, 0xB0, 0x8A));
    b->set_font_size(28);
    // A minimum width of 0 leaves the width to the parent's layout. The 76 equals the minimum
    // height set by 次按钮, so the two kinds line up in one row.
    b->set_custom_minimum_size({0, 76});
}

void 启动页面外观::次按钮(Button* b) {
    styles(b, Color::rgba8(0x22, 0x24, 0x2E), UiColors::LINE, 1);
    b->set_font_color(UiColors::TEXT_DIM);
    b->add_theme_color_override("font_hover_color", UiColors::TEXT);
    b->add_theme_color_override("font_focus_color", UiColors::TEXT_DIM);
    b->add_theme_color_override("font_disabled_color", UiColors::TEXT_DIM.darkened(0.15));
    b->set_font_size(26);
    b->set_custom_minimum_size({0, 76});
}

engine::Label* 启动页面外观::版本脚注(engine::Control* parent) {
    engine::Label* version = 文字(parent, "版本", engine::format("版本 %s", GlobalData::游戏版本号), 16,
                                  次要文字.with_alpha(0.7));
    version->set_horizontal_alignment(engine::HAlign::CENTER);
    return version;
}
