// Every popup the game opens over another screen, drawn headless twice over two very different
// screens beneath: inside its body not one pixel may change (an opaque body), and everywhere
// beside the bodies the screen beneath must come through dimmed (a backdrop over all of it).
#include "game/通用/弹框外观.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/DimOverlay.h"
#include "game/全部场景注册.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用Fixture.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Rect2;

// The popups' previews over sample state, and the bare popups that open from their paths.
const char* const kPopupScenes[] = {
    "equipment-bag",       "equipment-bag-confirm", "equipment-detail",      "equipment-detail-worn",
    "stats-popup",         "auto-salvage",          "reforge",               "reforge-pick",
    "skill-detail",        "skill-modify",          "skill-modify-picker",   "gem-detail",
    "blacksmith",          "rebirth",               "rebirth-overview",      "titles",
    "potion-detail",       "relic-detail",          "relic-salvage",         "relic-lottery",
    "relic-lottery-map",   "world-difficulty",      "assist",                "battle-panel",
    "battle-panel-stones", "portal-dialog",         "quest-list",            "statistics",
    "update-log",          "game-instructions",     "npc-frame",             "redeem-dialog",
    "daily-signin",        "confirm-dialog",        "floating-message",      "character-talents",
    "map-talents",         "market-dialog",         "场景/主界面/换界石列表", "场景/主界面/新手引导弹框",
};

bool contains(const std::vector<Rect2>& rects, double x, double y, double margin) {
    for (const Rect2& r : rects)
        if (x >= r.position.x - margin && x <= r.end().x + margin && y >= r.position.y - margin &&
            y <= r.end().y + margin)
            return true;
    return false;
}

double channel_gap(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class 弹框外观Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The skill previews wear skills of the shipped table.
        gd()._加载功法数据();
        注册全部场景();
        tree().set_scene_registry(&engine::SceneRegistry::global());
    }

    // The bodies drawn now, on the screen.
    std::vector<Rect2> bodies() {
        std::vector<Rect2> out;
        for (engine::Node* n : tree().nodes_in_group(弹框外观::主体组)) {
            auto* c = dynamic_cast<engine::Control*>(n);
            if (c != nullptr && c->is_visible_in_tree()) out.push_back(c->screen_rect());
        }
        return out;
    }

    // Hides what a preview draws beneath its popups (its stand-in town), so the clear colour
    // is all there is beneath.
    void hide_beneath() {
        engine::Node* scene = 当前场景();
        if (scene == nullptr) return;
        std::vector<engine::Node*> bodies_ = tree().nodes_in_group(弹框外观::主体组);
        auto holds_body = [&](engine::Node* n) {
            for (engine::Node* b : bodies_)
                for (engine::Node* p = b; p != nullptr; p = p->parent())
                    if (p == n) return true;
            return false;
        };
        // Everything of the scene that holds no popup body, except a popup's own dim (when the
        // popup is the scene itself).
        if (scene->is_in_group(弹框外观::主体组)) return;
        for (engine::Node* child : scene->children()) {
            if (holds_body(child)) continue;
            if (dynamic_cast<engine::DimOverlay*>(child) != nullptr || child->name() == "遮罩") continue;
            if (auto* c = dynamic_cast<engine::CanvasItem*>(child)) c->hide();
        }
    }
};

TEST_F(弹框外观Test, EveryPopupHasAnOpaqueBodyOverADimmedScreen) {
    const Color a(1, 0, 1, 1), b(0, 1, 0, 1);
    for (const char* name : kPopupScenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::SceneRegistry::global().has(name));
        打开(name);
        frame(40);
        hide_beneath();
        frame(2);
        const std::vector<Rect2> rects = bodies();
        ASSERT_FALSE(rects.empty()) << "a popup body in the body group";
        const Image on_a = 画面(a);
        const Image on_b = 画面(b);
        if (on_a.empty()) GTEST_SKIP() << "no headless backend";
        ASSERT_EQ(on_a.width(), on_b.width());

        // Inside each body, clear of its rounded corners and border: the very same pixels (a
        // body at 96 % lets the dimmed screen through by two levels of 255).
        int see_through = 0, inside = 0;
        for (const Rect2& r : rects) {
            for (double y = r.position.y + 20; y < r.end().y - 20; y += 6) {
                for (double x = r.position.x + 20; x < r.end().x - 20; x += 6) {
                    const int px = int(x), py = int(y);
                    if (!on_a.in_bounds(px, py)) continue;
                    ++inside;
                    if (channel_gap(on_a.get_pixel(px, py), on_b.get_pixel(px, py)) > 0.5 / 255) ++see_through;
                }
            }
        }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(see_through, 0) << "pixels of the body that change with the screen beneath";

        // Beside the bodies (and their shadows): the screen beneath at most half as strong.
        int undimmed = 0, beside = 0;
        for (int y = 3; y < on_a.height(); y += 23) {
            for (int x = 3; x < on_a.width(); x += 23) {
                if (contains(rects, x, y, 24)) continue;
                ++beside;
                if (channel_gap(on_a.get_pixel(x, y), on_b.get_pixel(x, y)) > 0.5) ++undimmed;
            }
        }
        EXPECT_EQ(undimmed, 0) << "of " << beside << " points beside the body, not dimmed";
    }
}

}  // namespace
