/*
 * Drives the loading overlay through an endless chain of one-shot waits over a plain backdrop.
 * _ready makes sure the overlay singleton exists before the first round, and each round shows the
 * next hint, hides it again and schedules its successor.
 */
#include "game/演示/加载界面演示.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "game/自动加载/加载界面.h"

using engine::Color;
using engine::LayoutPreset;

namespace {

struct Round {
    const char* hint;
    const char* title;  // nullptr: the overlay's default
};
// Hints the screens show on their way into and out of a fight.
const Round kRounds[] = {
    {"进入 青云山 第1关...", nullptr},
    {"返回主城...", nullptr},
    {"进入木桩测试场...", nullptr},
    {"自动刷图中...", "重新进入 青云山"},
    {"通关！返回主界面...", "返回主界面"},
};

}  // namespace

LoadingDemo::LoadingDemo() : Control("LoadingDemo") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    add_child(new engine::ColorRect("背景", Color::rgba8(0x1A, 0x24, 0x1C)))
        ->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* text = add_child(new engine::Label("说明", "加载完成\n（加载界面演示：稍后再次显示）"));
    text->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    text->set_horizontal_alignment(engine::HAlign::CENTER);
    text->set_vertical_alignment(engine::VAlign::CENTER);
    text->set_font_size(30);
    text->set_font_color(engine::UiColors::TEXT);
}

void LoadingDemo::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new LoadingDemo(); });
}

void LoadingDemo::_ready() {
    // Started on its own (no start-up road ran): the overlay singleton comes with the demo.
    call_deferred([this] {
        // This runs deferred, so the node may have left the tree by then; without a tree no
        // overlay is added and next_round stops at its own check.
        if (!LoadingScreen::instance() && tree()) tree()->add_singleton(new LoadingScreen(), LoadingScreen::节点名);
        next_round();
    });
}

void LoadingDemo::next_round() {
    LoadingScreen* ls = LoadingScreen::instance();
    // Returning here schedules nothing, so the chain ends for good.
    if (!ls) return;
    // The remainder wraps round the table: with five entries, round 5 takes entry 0 again.
    const Round& r = kRounds[rounds_ % (sizeof(kRounds) / sizeof(kRounds[0]))];
    ++rounds_;
    if (r.title) {
        ls->显示(r.hint, r.title);
    } else {
        ls->显示(r.hint);
    }
    // One round takes 2.4 s shown plus 1.2 s of pause, so showings start about 3.6 s apart.
    wait_seconds(
        kShownSeconds,
        [this] {
            // The overlay is looked up afresh, since it may have gone during the wait.
            if (LoadingScreen* l = LoadingScreen::instance()) l->隐藏();
            wait_seconds(kPauseSeconds, [this] { next_round(); }, true);
        },
        true);
}
