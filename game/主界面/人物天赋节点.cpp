/*
 * Draws a round talent node and limits its hit area to the same circle. The constructor fixes the
 * diameter and sizes both labels from it; afterwards only the colours and the level text change,
 * the colours being stored for the next _draw and the level going straight to its label.
 */
#include "game/主界面/人物天赋节点.h"

#include <algorithm>
#include <vector>

#include "engine/core/Strings.h"

using engine::Color;
using engine::Vec2;

// Counts code points, not bytes, so no Chinese character is cut apart. A name that already has a
// line break comes back unchanged, and an odd count gives the first line the extra character: five
// split into three and two.
std::string 人物天赋节点::分行名称(std::string_view 名称) {
    const std::vector<char32_t> cps = engine::str::utf8_decode(名称);
    if (cps.size() < 4 || std::find(cps.begin(), cps.end(), U'\n') != cps.end()) return std::string(名称);
    const auto half = cps.begin() + std::ptrdiff_t((cps.size() + 1) / 2);
    return engine::str::utf8_encode(std::vector<char32_t>(cps.begin(), half)) + "\n" +
           engine::str::utf8_encode(std::vector<char32_t>(half, cps.end()));
}

人物天赋节点::人物天赋节点(std::string_view id, std::string_view 名称, double 直径) : BaseButton(id), 直径_(直径) {
    using namespace engine;
    set_custom_minimum_size({直径, 直径});
    set_size({直径, 直径});
    set_mouse_filter(MouseFilter::STOP);
    // The name stays inside the disc: a long one on two even lines ("横刀" over "格挡"), and
    // smaller when even that is too wide.
    名称标签 = add_child(new Label("名称", 分行名称(名称)));
    名称标签->set_font_size(15);
    名称标签->set_text_overrun(TextOverrun::SHRINK);
    名称标签->set_font_color(Color(0.96, 0.94, 0.9, 1));
    名称标签->set_outline(3, Color(0, 0, 0, 0.9));
    名称标签->set_horizontal_alignment(HAlign::CENTER);
    名称标签->set_vertical_alignment(VAlign::CENTER);
    名称标签->set_mouse_filter(MouseFilter::IGNORE);
    // Margins of 0.12 around 0.76 keep the box centred: at diameter 60 it starts at 7.2 and is
    // 45.6 wide.
    名称标签->set_position({直径 * 0.12, 直径 * 0.12});
    名称标签->set_size({直径 * 0.76, 直径 * 0.76});

    等级标签 = add_child(new Label("等级", ""));
    等级标签->set_font_size(14);
    等级标签->set_outline(3, Color(0, 0, 0, 0.95));
    等级标签->set_mouse_filter(MouseFilter::IGNORE);
    等级标签->set_position({直径 * 0.72, -直径 * 0.16});
}

void 人物天赋节点::设置外观(Color 填充, Color 圈) {
    填充色 = 填充;
    圈色 = 圈;
    queue_redraw();
}

void 人物天赋节点::设置等级(std::string_view 文本, Color 颜色) {
    等级标签->set_text(文本);
    等级标签->set_font_color(颜色);
}

bool 人物天赋节点::has_point(Vec2 local) const {
    const double r = 直径_ / 2.0;
    return local.distance_squared_to({r, r}) <= r * r;
}

void 人物天赋节点::_draw() {
    const double r = 直径_ / 2.0;
    const Vec2 c{r, r};
    if (is_hovered()) draw_ring(c, r, r + 6, 圈色.with_alpha(圈色.a * 0.3));
    // The disc runs under half of the ring so that no gap shows between them: at diameter 60 it
    // reaches 28.5 while the ring covers 27 to 30.
    draw_circle(c, r - 圈宽 / 2.0, 填充色);
    draw_ring(c, r - 圈宽, r, 圈色);
}
