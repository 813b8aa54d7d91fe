#include "game/主界面/画布.h"

画布::画布(std::string_view name) : Control(name) { set_mouse_filter(engine::MouseFilter::IGNORE); }

void 画布::_draw() {
    const engine::Vec2 s = size();
    draw_rect({{0, 0}, s}, bg_color);
    const int64_t w = static_cast<int64_t>(s.x);
    const int64_t h = static_cast<int64_t>(s.y);
    // The last line lies on the far edge or at most one cell beyond it. A cell below one
    // pixel would never end the loop.
    if (grid_width >= 1) {
        for (int64_t x = 0; x < w + grid_width; x += grid_width) {
            draw_line({double(x), 0}, {double(x), double(h)}, grid_color, 1.0);
        }
    }
    if (grid_height >= 1) {
        for (int64_t y = 0; y < h + grid_height; y += grid_height) {
            draw_line({0, double(y)}, {double(w), double(y)}, grid_color, 1.0);
        }
    }
}
