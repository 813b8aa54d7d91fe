// One frame of 300 sprites, 150 unchanged text labels and 500 primitives, drawn by the
// software renderer into the offscreen surface (the headless mode).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "engine/backend/SdlRasterizer.h"
#include "engine/core/Format.h"
#include "engine/render/Node2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {

// A node drawn by a callback, so labels and primitives need no class of their own. The node keeps
// the callback beyond the call that made it, so captures must be by value.
class Painter : public Node2D {
public:
    explicit Painter(std::function<void(CanvasItem&)> f) { set_draw_callback(std::move(f)); }
};

TextureRef sprite_texture() {
    Image img(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // 23.5 is the middle of pixels 0 to 47. A corner lies about 33 away and stays
            // unpainted; green rises from about 0.31 at the centre to nearly 0.67 at the rim.
            double d = std::hypot(x - 23.5, y - 23.5);
            if (d < 22) img.set_pixel(x, y, Color(0.8, 0.3 + d / 60, 0.2, 1));
        }
    return Texture::from_image(std::move(img));
}

// parts: 1 sprites, 2 labels, 4 primitives.
void build(SceneTree& tree, bool rotate_some, int parts = 7) {
    Node* root = tree.root();
    TextureRef tex = sprite_texture();
    uint32_t seed = 12345;
    auto rnd = [&](int n) {
        // Unsigned arithmetic wraps by definition, and the fixed start gives the same layout on
        // each build. The shift drops the low bits, which repeat soonest in such a generator; the
        // result lies in 0 to n - 1.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    // A clear bit ends the loop before its first turn. Skipped groups draw no random numbers, so
    // labels built alone stand elsewhere than in the whole frame.
    for (int i = 0; i < 300 && (parts & 1); ++i) {
        auto* s = root->add_child(new Sprite());
        s->set_texture(tex);
        s->set_position({double(rnd(720)), double(rnd(1280))});
        // Picks 100 of the 300 sprites, at angles 0, 0.3, 0.6 and so on up to 29.7; sprite 0 thus
        // stays unturned.
        if (rotate_some && i % 3 == 0) s->set_rotation(i * 0.1);
    }
    for (int i = 0; i < 150 && (parts & 2); ++i) {
        std::string text = format("标签 %d 攻击力+%d", i, i * 7);
        // The text is copied into the callback because the local string ends with this turn of the
        // loop.
        auto* p = root->add_child(new Painter([text](CanvasItem& ci) { ci.draw_string({0, 0}, text, 20, Color::white()); }));
        p->set_position({double(rnd(600)), double(20 + rnd(1260))});
    }
    // 50 items of 10 primitives.
    for (int i = 0; i < 50 && (parts & 4); ++i) {
        auto* p = root->add_child(new Painter([](CanvasItem& ci) {
            ci.draw_circle({0, 0}, 12, Color(0.2, 0.6, 1.0, 0.8));
            ci.draw_circle({30, 0}, 6, Color(1, 1, 1));
            ci.draw_line({0, 20}, {60, 40}, Color(1, 0.8, 0.2), 3, true);
            ci.draw_line({0, 40}, {60, 20}, Color(1, 0.8, 0.2), 1, false);
            ci.draw_rect(Rect2(0, 50, 40, 20), Color(0.3, 0.8, 0.3, 0.7));
            ci.draw_rect(Rect2(50, 50, 20, 20), Color(1, 1, 1), false, 2);
            ci.draw_arc({80, 0}, 14, 0, 4.5, 16, Color(1, 0.3, 0.3), 3, true);
            ci.draw_ring({110, 0}, 6, 10, Color(0.5, 0.9, 0.5));
            ci.draw_polygon({{90, 30}, {120, 30}, {105, 55}}, Color(0.9, 0.9, 0.2));
            const float r[4] = {6, 6, 6, 6};
            ci.draw_rounded_rect(Rect2(80, 60, 50, 24), r, Color(0.15, 0.15, 0.2, 0.9), 2, Color(0.8, 0.7, 0.4));
        }));
        // The shapes reach about 130 to the right of the item's origin, so the largest x, 579,
        // puts that edge near 709.
        p->set_position({double(rnd(580)), double(rnd(1200))});
    }
}

void BM_RenderFrame(benchmark::State& state) {
    engine::Backend backend;
    if (!bench::open_offscreen(backend, state)) return;
    SceneTree tree;
    // With parts 0 the tree stays empty, which gives the bare cost of a frame to subtract from the
    // others.
    build(tree, state.range(0) != 0, int(state.range(1)));
    backend.render(tree.root());  // first frame: uploads and text rendering
    // The tree is neither stepped nor changed here, so the time is that of drawing alone.
    for (auto _ : state) backend.render(tree.root());
}

}  // namespace

// Arg 0: sprites unrotated (blits); arg 1: a third of them rotated (triangles).
// Second arg: which parts (7 = the whole frame; 1, 2, 4 alone show where the time goes).
BENCHMARK(BM_RenderFrame)
    ->Args({0, 7})
    ->Args({1, 7})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 4})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
