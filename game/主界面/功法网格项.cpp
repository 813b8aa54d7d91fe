/*
 * Builds one tile of a skill grid and swaps its look between normal and pressed. The constructor
 * creates the nodes without any skill data; the owner fills the public labels, icon, record and
 * styles afterwards. The tile starts with its default style, and 显示按下 replaces it once the owner
 * has set the two styles.
 */
#include "game/主界面/功法网格项.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/替身图.h"

using engine::Color;

void 功法网格项::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 功法网格项(); });
}

engine::StyleBoxFlatRef 功法网格项::默认样式() {
    auto s = engine::StyleBoxFlat::make_rounded(Color(0.09, 0.12, 0.19), 10, 2, Color(0.35, 0.4, 0.52, 0.7));
    s->set_content_margin_all(8);
    return s;
}

功法网格项::功法网格项() : PanelContainer(节点名) {
    using namespace engine;
    set_style(默认样式());
    set_custom_minimum_size({150, 178});
    set_default_cursor_shape(CursorShape::POINTING_HAND);

    // Children take no pointer: the whole tile is the press target.
    auto* box = add_child(new VBoxContainer("功法"));
    box->set_mouse_filter(MouseFilter::IGNORE);
    box->set_separation(6);
    box->set_alignment(BoxAlign::CENTER);
    图标 = box->add_child(new 替身图标("功法图标"));
    图标->set_mouse_filter(MouseFilter::IGNORE);
    图标->set_custom_minimum_size({92, 92});
    图标->set_h_size_flags(SIZE_SHRINK_CENTER);
    名称 = box->add_child(new Label("功法名称"));
    名称->set_font_size(21);
    名称->set_horizontal_alignment(HAlign::CENTER);
    名称->set_text_overrun(TextOverrun::ELLIPSIS);
    名称->set_outline(2, Color(0, 0, 0, 0.6));

    // The level badge and the marker below are children of the tile itself, not of the centred
    // column, so they lie over its top left and top right corners.
    等级 = add_child(new Label("功法等级"));
    等级->set_font_size(17);
    等级->set_outline(2, Color(0, 0, 0, 0.8));
    等级->set_h_size_flags(SIZE_SHRINK_BEGIN);
    等级->set_v_size_flags(SIZE_SHRINK_BEGIN);

    可解锁标签 = add_child(new Label("可解锁标签", "可解锁"));
    可解锁标签->set_font_size(16);
    可解锁标签->set_font_color(Color(0.45, 0.95, 0.55));
    可解锁标签->set_outline(3, Color(0.02, 0.15, 0.05, 0.95));
    可解锁标签->set_h_size_flags(SIZE_SHRINK_END);
    可解锁标签->set_v_size_flags(SIZE_SHRINK_BEGIN);
    // Hidden from the start; the owner shows it for a skill that can be unlocked.
    可解锁标签->hide();
}

// A style that has not been set leaves the current look in place, so a tile without styles can
// still be pressed.
void 功法网格项::显示按下(bool 按下) {
    engine::StyleBoxFlatRef s = 按下 ? 按下样式 : 普通样式;
    if (s) set_style(s);
}
