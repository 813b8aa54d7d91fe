/*
 * Builds a fixed 720 by 1280 showcase of the drawing nodes, all in the constructor. Most of the
 * picture comes from Painter nodes, whose callbacks draw at hard-coded coordinates, next to a few
 * ready-made nodes and a sub-view with its own camera and small world. Two things change
 * afterwards: _process() turns the star through spinner_, and DemoButton counts presses in the
 * scene's taps_ and picks its colours and label from that count.
 */
#include "engine/app/DemoScene.h"

#include <cmath>

#include "engine/input/InputEvent.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Font.h"
#include "engine/render/GlowSprite.h"
#include "engine/render/Line.h"
#include "engine/render/Polygon.h"
#include "engine/render/Sprite.h"
#include "engine/render/SubView.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

const Color kGold(0.788, 0.655, 0.361);
const Color kText(0.878, 0.835, 0.757);

// A node that draws with a function.
class Painter : public Node2D {
public:
    // The callbacks passed in below capture nothing, so they hold no pointer to the scene; one
    // that did would have to respect its lifetime.
    Painter(std::string_view name, std::function<void(CanvasItem&)> f) : Node2D(name) { set_draw_callback(std::move(f)); }
};

TextureRef potion_texture() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The bottle's body is a disc around (31.5, 38), with a pale rim from radius 22 to
            // 24.5.
            double dx = x - 31.5, dy = y - 38.0;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < 22) {
                // t runs from 0 at the centre to nearly 1 at the rim, taking red from 0.85 down to
                // 0.55 and blue from 0.45 to 0.25.
                double t = d / 22;
                img.set_pixel(x, y, Color(0.85 - 0.3 * t, 0.15, 0.25 + 0.2 * (1 - t), 1));
            } else if (d < 24.5) {
                img.set_pixel(x, y, Color(0.95, 0.9, 0.8, 1));
            }
            // The neck must follow the body, since it overwrites the rim in rows 14 to 16. The
            // cork comes last and wins row 6, which both cover.
            if (x >= 25 && x < 39 && y >= 6 && y < 17) img.set_pixel(x, y, Color(0.95, 0.9, 0.8, 1));
            if (x >= 23 && x < 41 && y >= 3 && y < 7) img.set_pixel(x, y, Color(0.6, 0.4, 0.2, 1));
        }
    // A highlight.
    for (int y = 28; y < 34; ++y)
        for (int x = 20; x < 26; ++x) img.blend_pixel(x, y, Color(1, 1, 1, 0.6));
    return Texture::from_image(std::move(img));
}

}  // namespace

// A button-sized area that counts taps and flashes.
class DemoButton : public Node2D {
public:
    explicit DemoButton(DemoScene* scene) : Node2D("测试按钮"), scene_(scene) {}
    MouseFilter input_mouse_filter() const override { return MouseFilter::STOP; }
    // Same rectangle as _draw() paints; change both together or taps will miss the visible button.
    bool has_point(Vec2 p) const override { return Rect2(0, 0, 320, 80).has_point(p); }
    void _gui_input(const InputEvent& e) override {
        if (e.is_left_press()) {
            ++scene_->taps_;
            queue_redraw();
        }
        // Accepts every event that arrives, not just the left press that counts.
        accept_event();
    }

protected:
    void _draw() override {
        // An odd count means lit, so the first tap lights the button and the second turns it off.
        bool lit = scene_->taps_ % 2 == 1;
        draw_rounded_rect(Rect2(0, 0, 320, 80), 16, lit ? kGold : Color(0.18, 0.2, 0.28), 2, kGold);
        const char* label = lit ? "已点击 ✓" : "点击测试 ▶";
        int w = Font::shared().text_width(label, 32);
        // Centres the label on the 320-wide button: a text 200 wide starts at x = 60.
        draw_string({160.0 - w / 2.0, 52}, label, 32, lit ? Color(0.1, 0.1, 0.1) : kText);
    }

private:
    // Not owned; the button is added as a child of this same scene.
    DemoScene* scene_;
};

const char* DemoScene::paragraph() {
    return "修炼之路漫长而艰辛，唯有坚持不懈者方能登临绝顶。击败怪物，收集装备与灵石，提升修为，"
           "踏上属于你的仙途！";
}

DemoScene::DemoScene() : Node2D("演示场景") {
    set_process(true);
    // Backdrop: a vertical gradient.
    add_child(new Painter("背景", [](CanvasItem& ci) {
        ci.draw_polygon({{0, 0}, {720, 0}, {720, 1280}, {0, 1280}},
                        {Color(0.08, 0.09, 0.16), Color(0.08, 0.09, 0.16), Color(0.03, 0.03, 0.06),
                         Color(0.03, 0.03, 0.06)});
    }));
    add_child(new Painter("标题", [](CanvasItem& ci) {
        const char* title = "Zelvoran · 修仙之路";
        // Measured so the title centres on x = 360, half the 720 width.
        int w = Font::shared().text_width(title, 56);
        ci.draw_string({360.0 - w / 2.0, 120}, title, 56, kGold, 3, Color(0.1, 0.05, 0.0));
        const char* line = "✓ 境界  ★ 灵石  ◆ 装备  ⚔ 战斗  📊 💎 🧪";
        int lw = Font::shared().text_width(line, 30);
        ci.draw_string({360.0 - lw / 2.0, 190}, line, 30, kText);
    }));
    // A styled panel with our own line breaking.
    add_child(new Painter("面板", [](CanvasItem& ci) {
        const float r[4] = {18, 18, 18, 18};
        // Drawn before the panel and shifted by (4, 8), so it shows only at the right and bottom
        // edges.
        ci.draw_rounded_rect(Rect2(34, 244, 660, 300), r, Color(0, 0, 0, 0.35));  // shadow
        ci.draw_rounded_rect(Rect2(30, 236, 660, 300), r, Color(0.12, 0.13, 0.2, 0.95), 3, kGold);
        ci.draw_string({60, 290}, "【修仙指南】", 30, kGold);
        // Each wrapped line moves down by the font's line height plus 6. The panel itself stays
        // 300 high whatever the number of lines.
        int lh = Font::shared().line_height(kPanelTextSize) + 6;
        double y = 340;
        for (const std::string& line : TextLayout::wrap_lines(paragraph(), kPanelTextSize, kPanelTextWidth)) {
            ci.draw_string({60, y}, line, kPanelTextSize, kText);
            y += lh;
        }
    }));
    // Primitives.
    add_child(new Painter("图形", [](CanvasItem& ci) {
        ci.draw_circle({100, 660}, 50, Color(0.75, 0.12, 0.12));
        ci.draw_arc({100, 660}, 58, -M_PI / 2, M_PI * 1.2, 48, kGold, 6, true);
        ci.draw_ring({250, 660}, 30, 50, Color(0.2, 0.45, 0.85));
        ci.draw_rect(Rect2(330, 615, 90, 90), Color(0.3, 0.75, 0.4), false, 4);
        // Joins the bottom left and top right corners of the square above.
        ci.draw_line({330, 705}, {420, 615}, Color(0.3, 0.75, 0.4), 3, true);
    }));
    auto* zig = add_child(new Line("折线"));
    zig->set_points({{450, 700}, {475, 620}, {500, 700}, {525, 620}, {550, 700}});
    zig->set_width(6);
    zig->set_color(Color(0.9, 0.6, 0.2));
    zig->set_round_caps(true);
    auto* star = add_child(new Polygon("星形"));
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternating between radius 48 and 20, make five tips. The
        // first is (0, -48), straight up, and the next about (11.8, -16.2). They surround the
        // origin so the star spins in place.
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = i % 2 == 0 ? 48 : 20;
        pts.push_back(Vec2::from_angle(a) * rr);
    }
    star->set_points(pts);
    star->set_color(Color(0.95, 0.85, 0.3));
    star->set_position({640, 665});
    spinner_ = star;
    auto* potion = add_child(new Sprite("药水"));
    potion->set_texture(potion_texture());
    potion->set_position({640, 1210});
    potion->set_scale({1.2, 1.2});

    // A zoomed world inside a sub-view.
    auto* frame = add_child(new Painter("世界边框", [](CanvasItem& ci) {
        // Lies 6 pixels outside the view on every side: the view starts at (60, 760) and is 600 by
        // 380. Move or resize them together.
        ci.draw_rounded_rect(Rect2(54, 754, 612, 392), 10, Color(0, 0, 0, 0), 3, kGold, false);
    }));
    (void)frame;
    view_ = add_child(new SubView("世界视口"));
    view_->set_position({60, 760});
    view_->set_size({600, 380});
    view_->set_clear_color(Color(0.16, 0.14, 0.11));
    auto* cam = view_->add_child(new Camera2D("相机"));
    // The camera, glow and hero share the point (204, 136), a corner between 68-pixel cells (3
    // across, 2 down).
    cam->set_position({204, 136});
    cam->set_zoom({1.5, 1.5});
    view_->add_child(new Painter("网格", [](CanvasItem& ci) {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // Scatters walls without stored map data: row 0 has them at columns 0 and 7, row 1
                // at column 4, row 2 at column 1.
                bool wall = (x + y * 3) % 7 == 0;
                ci.draw_rect(Rect2(x * 68, y * 68, 68, 68), wall ? Color(0.1, 0.13, 0.16) : Color(0.3, 0.26, 0.21));
                ci.draw_rect(Rect2(x * 68, y * 68, 68, 68), Color(0, 0, 0, 0.35), false, 1);
            }
    }));
    auto* glow = view_->add_child(new GlowSprite("火光"));
    glow->set_position({204, 136});
    glow->set_color(Color(1.0, 0.6, 0.2));
    glow->set_texture_scale(24);
    glow->set_energy(2);
    view_->add_child(new Painter("单位", [](CanvasItem& ci) {
        ci.draw_circle({204, 136}, 18, Color(0.3, 0.6, 1.0));
        ci.draw_string({186, 108}, "主角", 16, Color::white(), 2, Color::black());
        for (int i = 0; i < 3; ++i) {
            // Gives (90, 60), (200, 210) and (310, 60), a zigzag around the hero.
            Vec2 p{90.0 + i * 110, 60.0 + (i % 2) * 150};
            ci.draw_circle(p, 14, Color(0.85, 0.25, 0.2));
            ci.draw_string(p + Vec2{-16, -20}, "怪物", 16, Color::white(), 2, Color::black());
        }
    }));

    auto* button = add_child(new DemoButton(this));
    // Centres the 320-wide button: 200 + 160 = 360.
    button->set_position({200, 1170});
}

void DemoScene::_process(double delta) {
    // Scaling by delta keeps the speed independent of frame rate: two steps of 1/60 s turn the
    // star as far as one of 1/30 s.
    if (spinner_) spinner_->rotate(delta * 0.5);
}

}  // namespace engine
