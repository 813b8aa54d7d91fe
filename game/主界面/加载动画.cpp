/*
 * Draws a faint full ring with a brighter arc turning on it, plus an optional caption to the
 * right. _process advances the angle and requests the redraw that _draw answers.
 */
#include "game/主界面/加载动画.h"

#include <cmath>

#include "engine/render/Font.h"
#include "game/主界面/启动页面外观.h"

using namespace engine;

namespace {
constexpr double kRadius = 18;
constexpr int kFont = 22;
}  // namespace

加载动画::加载动画(std::string_view name, std::string_view 文字) : Control(name), text_(文字) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_process(true);
}

// 44 px square without a caption: the 36 px ring plus 4 px on each side for the stroke.
Vec2 加载动画::_get_minimum_size() const {
    double w = kRadius * 2 + 8;
    if (!text_.empty()) w += 12 + Font::shared().text_width(text_, kFont);
    return {w, kRadius * 2 + 8};
}

void 加载动画::_process(double delta) {
    if (!is_visible_in_tree()) return;
    // 5 radians per second, about 1.26 s per turn; fmod keeps the angle below one full turn.
    angle_ = std::fmod(angle_ + delta * 5.0, 6.283185307179586);
    queue_redraw();
}

void 加载动画::_draw() {
    const Vec2 m = minimum_size();
    const Vec2 origin{(size().x - m.x) / 2, (size().y - m.y) / 2};
    const Vec2 c = origin + Vec2{kRadius + 4, kRadius + 4};
    draw_arc(c, kRadius, 0, 6.2832, 32, Color(1, 1, 1, 0.12), 4, true);
    draw_arc(c, kRadius, angle_, angle_ + 4.2, 24, 启动页面外观::金色, 4, true);
    if (!text_.empty()) {
        Font& f = Font::shared();
        const double base = c.y + f.ascent(kFont) / 2 - 2;
        draw_string({c.x + kRadius + 14, base}, text_, kFont, 启动页面外观::正文);
    }
}
