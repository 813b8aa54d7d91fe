// The UI layout pass and draw recording on a bag-like screen: a scroll container holding a
// 6-column grid of 100 item cells (a styled panel, an icon and two labels each).
//   Full:   every control changed (minimum sizes and drawing): the worst frame.
//   Scroll: the offset moves, as during a drag.
//   Idle:   nothing changed.
//   Raster: a whole frame through the headless software renderer, on top of Idle.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "engine/core/Format.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "engine/ui/UiGallery.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VBoxContainer.h"

using namespace engine;

namespace {

struct BagScreen {
    SceneTree tree;
    ScrollContainer* scroll = nullptr;
    std::vector<Control*> controls;
    Canvas canvas;

    BagScreen() {
        auto* screen = new Control("Screen");
        tree.root()->add_child(screen);
        screen->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        scroll = screen->add_child(new ScrollContainer("滚动容器"));
        scroll->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, LayoutPresetMode::MINSIZE, 16);
        scroll->set_horizontal_mode(ScrollMode::DISABLED);
        auto* grid = scroll->add_child(new GridContainer(6, "物品网格"));
        TextureRef icons[3] = {UiGallery::gem_texture(Color(0.3, 0.6, 1.0)), UiGallery::gem_texture(Color(1, 0.84, 0)),
                               UiGallery::potion_texture()};
        for (int i = 0; i < 100; ++i) {
            auto* cell = grid->add_child(new PanelContainer(format("格子%d", i)));
            cell->set_style(StyleBoxFlat::make_rounded(Color(0.1, 0.1, 0.14), 8, 2, Color(0.79, 0.65, 0.36)));
            cell->set_h_size_flags(SIZE_EXPAND_FILL);
            auto* box = cell->add_child(new VBoxContainer("内容"));
            auto* icon = box->add_child(new TextureRect("图标"));
            icon->set_texture(icons[i % 3]);
            icon->set_expand_mode(ExpandMode::IGNORE_SIZE);
            icon->set_stretch_mode(StretchMode::KEEP_ASPECT_CENTERED);
            icon->set_custom_minimum_size({0, 56});
            auto* name = box->add_child(new Label("名称", i % 2 ? "玄铁重剑" : "回春丹"));
            name->set_font_size(18);
            name->set_horizontal_alignment(HAlign::CENTER);
            name->set_text_overrun(TextOverrun::ELLIPSIS);
            auto* count = box->add_child(new Label("数量", format("x%d", i * 3 + 1)));
            count->set_font_size(16);
            count->set_horizontal_alignment(HAlign::CENTER);
            controls.insert(controls.end(), {cell, box, icon, name, count});
        }
        controls.push_back(grid);
        frame();
    }

    // The UI part of a frame: the layout pass, then recording what changed.
    void frame() {
        UiLayout::flush();
        canvas.collect(tree.root(), true);
    }
};

void BM_UiGridFull(benchmark::State& s) {
    BagScreen b;
    for (auto _ : s) {
        for (Control* c : b.controls) {
            c->update_minimum_size();
            c->queue_redraw();
        }
        b.frame();
    }
    s.counters["controls"] = double(b.controls.size());
}
BENCHMARK(BM_UiGridFull)->Unit(benchmark::kMillisecond);

// Every label gets a new text: measuring and wrapping again, then the same as Full.
void BM_UiGridRelabel(benchmark::State& s) {
    BagScreen b;
    int n = 0;
    for (auto _ : s) {
        ++n;
        for (Control* c : b.controls)
            if (auto* l = dynamic_cast<Label*>(c)) l->set_text(format("x%d", n));
        b.frame();
    }
}
BENCHMARK(BM_UiGridRelabel)->Unit(benchmark::kMillisecond);

void BM_UiGridScroll(benchmark::State& s) {
    BagScreen b;
    double y = 0, dir = 7;
    for (auto _ : s) {
        y += dir;
        if (y <= 0 || y >= b.scroll->max_scroll().y) dir = -dir;
        b.scroll->set_scroll_vertical(y);
        b.frame();
    }
}
BENCHMARK(BM_UiGridScroll)->Unit(benchmark::kMicrosecond);

void BM_UiGridIdle(benchmark::State& s) {
    BagScreen b;
    for (auto _ : s) b.frame();
}
BENCHMARK(BM_UiGridIdle)->Unit(benchmark::kMicrosecond);

void BM_UiGridRaster(benchmark::State& s) {
    BagScreen b;
    engine::Backend backend;
    if (!bench::open_offscreen(backend, s)) return;
    backend.render(b.tree.root());
    for (auto _ : s) {
        UiLayout::flush();
        backend.render(b.tree.root());
    }
}
BENCHMARK(BM_UiGridRaster)->Unit(benchmark::kMillisecond);

// The renderer's fixed cost for an empty screen, to read Raster against.
void BM_EmptyRaster(benchmark::State& s) {
    SceneTree tree;
    engine::Backend backend;
    if (!bench::open_offscreen(backend, s)) return;
    for (auto _ : s) backend.render(tree.root());
}
BENCHMARK(BM_EmptyRaster)->Unit(benchmark::kMillisecond);

}  // namespace
