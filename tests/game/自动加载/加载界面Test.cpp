/*
 * Drives the loading overlay through whole showings and checks its state at chosen times. A show
 * sets the texts, empties the bar and starts the easing and the dots. A hide acts at once if
 * nothing is shown or about 0.8 s have passed since the show; otherwise it fills the bar and waits
 * out the rest. Registered work can hold a hide beyond that time. When the overlay does go, it
 * also removes popups left under the root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/UiLayout.h"
#include "game/GameFixture.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/音频管理.h"

using engine::Control;
using engine::LogChannel;
using engine::Node;

namespace {

class LoadingScreenTest : public test::GameFixture {
protected:
    double bar() { return loading().进度条()->value(); }
    std::string title_text() { return loading().加载文字()->text(); }
    // The layer's visibility and the overlay's own flag are separate states, and both must say it
    // is shown.
    bool on_screen() { return loading().is_visible() && loading().是否显示中(); }
};

TEST_F(LoadingScreenTest, StartsHiddenAsStepFiveBetweenAudioAndSaves) {
    EXPECT_FALSE(loading().is_visible());
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_FALSE(loading().is_processing());
    EXPECT_EQ(loading().layer(), LoadingScreen::绘制层);
    // ALWAYS keeps the overlay's frames running while the tree is paused, which a later test
    // relies on.
    EXPECT_EQ(loading().process_mode(), engine::ProcessMode::ALWAYS);
    EXPECT_EQ(node("/root/LoadingScreen"), &loading());

    // Start-up lines in the order of the steps: 4 and 5 both before 6.
    std::vector<std::string> steps;
    for (const std::string& l : logs().texts(LogChannel::PRINT)) {
        // Keeps the two characters after the prefix, so a line of step 5 becomes "5-". This works
        // because the step numbers compared here have one digit.
        if (engine::str::begins_with(l, "[启动流程] ")) steps.push_back(l.substr(std::string("[启动流程] ").size(), 2));
    }
    auto first = [&](std::string_view s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "5-"), 2);
    EXPECT_LT(first("4-"), first("5-"));
    EXPECT_LT(first("5-"), first("6-"));
    // An absent step would give steps.size(). This bound proves that "6-" was found and, through
    // the two comparisons above, "4-" and "5-" too.
    EXPECT_LT(first("6-"), std::ptrdiff_t(steps.size()));

    std::vector<std::string> names;
    for (Node* n : tree().root_children()) names.push_back(n->name());
    auto at = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at(GlobalData::节点名), at(AudioManager::节点名));
    EXPECT_LT(at(AudioManager::节点名), at(LoadingScreen::节点名));
    EXPECT_LT(at(LoadingScreen::节点名), at(SaveManager::节点名));
}

TEST_F(LoadingScreenTest, ShowSetsTextsAndStartsFromAnEmptyBar) {
    loading().显示();
    EXPECT_TRUE(on_screen());
    EXPECT_EQ(title_text(), "正在进入战斗");
    EXPECT_EQ(loading().加载提示()->text(), "加载中...");
    EXPECT_EQ(bar(), 0.0);
    EXPECT_EQ(loading().背景()->modulate().a, 1.0f);
    EXPECT_EQ(loading().面板()->modulate().a, 1.0f);
    EXPECT_EQ(loading().游戏标题()->text(), "Zelvoran");

    // The hint is the first argument and the title the second. A show on top of a running one
    // replaces both.
    loading().显示("进入 青云山 第1关...", "重新进入 青云山");
    EXPECT_EQ(title_text(), "重新进入 青云山");
    EXPECT_EQ(loading().加载提示()->text(), "进入 青云山 第1关...");
    // The overlay's nodes are reachable by their names.
    EXPECT_EQ(node("/root/LoadingScreen/面板/加载文字"), loading().加载文字());
    EXPECT_EQ(node("/root/LoadingScreen/面板/进度条"), loading().进度条());
    EXPECT_EQ(node("/root/LoadingScreen/面板/加载提示"), loading().加载提示());
}

TEST_F(LoadingScreenTest, BarEasesToNinetyFiveOverEightHundredMilliseconds) {
    loading().显示();
    struct Case {
        double at;  // seconds since the show
        double bar;
    };
    // The bar rises evenly to 95 over 0.8 s, so 0.2 s gives 95 × 0.25 = 23.75. After that it rests
    // at 95, and the last 5 come with the hide.
    const Case cases[] = {{0.2, 23.75}, {0.4, 47.5}, {0.6, 71.25}, {0.8, 95.0}, {1.6, 95.0}, {5.0, 95.0}};
    double now = 0;
    for (const Case& c : cases) {
        // The rows hold times since the show, while advance() takes a step, so the difference is
        // passed.
        advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(bar(), c.bar, 0.2) << "at " << c.at << " s";
    }
    EXPECT_TRUE(on_screen());
}

TEST_F(LoadingScreenTest, EarlyHideWaitsOutTheRestWithAFullBar) {
    loading().显示();
    advance(0.3);
    loading().隐藏();
    EXPECT_TRUE(on_screen());
    EXPECT_TRUE(loading().等待隐藏中());
    // The bar is filled by the call itself, not when the wait ends.
    EXPECT_EQ(bar(), 100.0);
    // 0.3 + 0.45 = 0.75 s is just short of the shortest time, and the next 0.1 s passes it.
    advance(0.45);
    EXPECT_TRUE(on_screen());
    EXPECT_EQ(bar(), 100.0);  // the per-frame easing does not pull it back to 95
    advance(0.1);
    EXPECT_FALSE(loading().is_visible());
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_FALSE(loading().等待隐藏中());
    EXPECT_FALSE(loading().is_processing());
}

TEST_F(LoadingScreenTest, WorkBehindTheOverlayHoldsItUpUntilDoneOrGone) {
    int hidden = 0;
    // Counts the signal that the overlay has gone, to show that a held hide sends none while
    // waiting and exactly one at its end.
    loading().已隐藏.connect(engine::Callable(&loading(), "count", [&hidden] { ++hidden; }));
    // The late case separates the two reasons to wait: at 1.5 s the shortest time is already over,
    // so the unfinished work alone keeps the overlay up.
    struct Case {
        const char* what;
        double hide_at;  // seconds after the show
        bool free_node;  // the work's node goes instead of finishing
    } cases[] = {
        {"an early hide", 0.2, false},
        {"a late hide", 1.5, false},
        {"the work's node freed", 0.2, true},
    };
    for (const Case& c : cases) {
        hidden = 0;
        bool done = false;
        auto* work = root()->add_child(new engine::Node("工作"));
        loading().显示();
        // Work is registered as a node and a check for being done. The node's life counts too:
        // once it is freed, the work no longer holds the overlay, even though the check would
        // still answer false.
        loading().等待完成(work, [&done] { return done; });
        advance(c.hide_at);
        loading().隐藏();
        advance(1.0);
        EXPECT_TRUE(on_screen()) << c.what << ": well past the shortest time, still held";
        EXPECT_TRUE(loading().等待隐藏中()) << c.what;
        EXPECT_EQ(bar(), 100.0) << c.what;
        EXPECT_EQ(hidden, 0) << c.what;
        if (c.free_node) {
            work->queue_free();
        } else {
            done = true;
        }
        // queue_free() takes effect at the end of a frame, so a second step gives the overlay a
        // frame in which the node is already gone.
        step(2);
        EXPECT_FALSE(loading().is_visible()) << c.what;
        EXPECT_FALSE(loading().是否显示中()) << c.what;
        EXPECT_FALSE(loading().等待隐藏中()) << c.what;
        EXPECT_EQ(hidden, 1) << c.what;
        // The registered check refers to this round's local done, so the overlay must have dropped
        // it before the round ends and the variable goes away.
        EXPECT_FALSE(loading().有未完成工作()) << c.what;
        if (!c.free_node) work->queue_free();
        step();
    }
    // Work done before the shortest time is up changes nothing: it hides on time.
    bool done = false;
    auto* work = root()->add_child(new engine::Node("工作"));
    loading().显示();
    loading().等待完成(work, [&done] { return done; });
    advance(0.3);
    done = true;
    loading().隐藏();
    advance(0.45);
    EXPECT_TRUE(on_screen());
    advance(0.1);
    EXPECT_FALSE(loading().是否显示中());
    // A hide with no show never waits, whatever is registered.
    loading().等待完成(work, [] { return false; });
    loading().隐藏();
    EXPECT_FALSE(loading().is_visible());
}

TEST_F(LoadingScreenTest, LateHideHidesAtOnce) {
    loading().显示();
    advance(2.0);
    loading().隐藏();
    EXPECT_FALSE(loading().is_visible());
    EXPECT_FALSE(loading().等待隐藏中());
}

TEST_F(LoadingScreenTest, HideWithoutAShowHidesAtOnce) {
    loading().隐藏();
    EXPECT_FALSE(loading().is_visible());
    EXPECT_FALSE(loading().等待隐藏中());
}

TEST_F(LoadingScreenTest, ShowDuringAWaitingHideIsHiddenWhenTheWaitEnds) {
    loading().显示();
    advance(0.3);
    loading().隐藏();
    advance(0.2);
    // This show empties the bar and restarts the easing, but it does not cancel the wait begun by
    // the hide above.
    loading().显示("返回主城...");
    EXPECT_EQ(bar(), 0.0);
    advance(0.1);
    EXPECT_TRUE(on_screen());
    EXPECT_GT(bar(), 0.0);  // the new showing eases again
    EXPECT_LT(bar(), 95.0);
    // The total is 0.3 + 0.2 + 0.1 + 0.25 = 0.85 s since the first show. The second showing has
    // lasted 0.35 s, yet it ends here because the wait is measured from the first.
    advance(0.25);
    EXPECT_FALSE(loading().is_visible());
    EXPECT_FALSE(loading().是否显示中());
}

TEST_F(LoadingScreenTest, DotsStepEveryHalfSecondAndWrapAfterThree) {
    loading().显示();
    struct Case {
        double at;
        int dots;
    };
    // The dots run through four states, 0 to 3, at half a second each, so a round takes 2 s: 1.95
    // s still has three dots, 2.0 s none and 2.5 s one again. Rows just before and at a step catch
    // an early or a late change.
    const Case cases[] = {{0.45, 0}, {0.5, 1}, {0.95, 1}, {1.0, 2}, {1.5, 3}, {1.6, 3}, {1.95, 3}, {2.0, 0}, {2.5, 1}};
    double now = 0;
    for (const Case& c : cases) {
        advance(c.at - now);
        now = c.at;
        EXPECT_EQ(loading().点数(), c.dots) << "at " << c.at << " s";
        EXPECT_EQ(title_text(), "正在进入战斗" + std::string(size_t(c.dots), '.')) << "at " << c.at << " s";
    }
    // A new showing starts without dots.
    loading().显示();
    EXPECT_EQ(title_text(), "正在进入战斗");
    EXPECT_EQ(loading().点计时器(), 0.0);
}

TEST_F(LoadingScreenTest, RunsWhilePausedAndOnRealTime) {
    tree().set_paused(true);
    tree().set_time_scale(3.0);
    loading().显示();
    advance(0.4);
    // On scaled time, 0.4 s would count as 1.2 s and the bar would already rest at 95. 47.5 is the
    // value for real time.
    EXPECT_NEAR(bar(), 47.5, 0.2);
    advance(1.2);
    // 1.6 s of real time makes three steps. Scaled to 4.8 s it would make nine, which wraps round
    // to one dot.
    EXPECT_EQ(loading().点数(), 3);
    loading().隐藏();
    EXPECT_FALSE(loading().is_visible());  // 1.6 s shown: at once
    loading().显示();
    advance(0.1);
    loading().隐藏();
    advance(0.65);
    EXPECT_TRUE(on_screen());  // 0.7 s of real time: the wait is not cut by the time scale
    advance(0.1);
    EXPECT_FALSE(loading().is_visible());
}

TEST_F(LoadingScreenTest, HideRemovesStrayRootPopupsOnly) {
    auto* scene = new Control("场景");
    tree().set_current_scene(scene);
    auto* inner = scene->add_child(new Control("场景内弹框"));
    // The first two popups are controls directly under the root and are removed. The plain node
    // stays because it is no control, the inner one because it sits within the scene, and the
    // scene, itself a control, because it is the current one.
    Node* stray = tree().add_popup(new Control("残留弹框"));
    Node* stray2 = tree().add_popup(new engine::Panel("另一个弹框"));
    Node* plain = tree().add_popup(new Node("普通节点"));
    // Weak handles can be asked whether their node still lives after it has been freed, where a
    // plain pointer would dangle.
    engine::Weak<Node> w_stray(stray), w_stray2(stray2), w_plain(plain), w_inner(inner), w_scene(scene);

    loading().显示();
    advance(1.0);
    loading().隐藏();
    EXPECT_TRUE(w_stray.valid());  // freed at the end of the frame
    step();
    EXPECT_FALSE(w_stray.valid());
    EXPECT_FALSE(w_stray2.valid());
    EXPECT_TRUE(w_plain.valid());
    EXPECT_TRUE(w_inner.valid());
    EXPECT_TRUE(w_scene.valid());
    // The singletons stand under the same root as the popups, so the sweep has to pass them over.
    for (std::string_view name :
         {GlobalData::节点名, AudioManager::节点名, LoadingScreen::节点名, SaveManager::节点名, EventBus::节点名})
        EXPECT_NE(root()->get_node(name), nullptr) << name;
    EXPECT_NE(loading().进度条(), nullptr);
}

TEST_F(LoadingScreenTest, EarlyHideRemovesPopupsWhenTheWaitEnds) {
    loading().显示();
    loading().隐藏();
    // Opened after the hide was called but before it takes effect. It lives on at 0.5 s and is
    // gone at 0.85 s, so the sweep belongs to the end of the wait and not to the call.
    engine::Weak<Node> popup(tree().add_popup(new Control("等待中打开的弹框")));
    advance(0.5);
    EXPECT_TRUE(popup.valid());
    advance(0.35);
    EXPECT_FALSE(popup.valid());
}

TEST_F(LoadingScreenTest, CoversTheScreenAndTakesPressesOnlyWhileShown) {
    auto* scene = new engine::ColorRect("场景背景");
    scene->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    tree().set_current_scene(scene);
    step();
    engine::InputRouter& router = engine::InputRouter::shared();
    // The router is shared beyond this test, so it is reset here and again at the end to keep
    // state from passing between tests.
    router.reset();
    // The middle of the 720 × 1280 screen. The scene's background must be hit here first, or the
    // later change of target would prove nothing.
    EXPECT_EQ(router.item_at({360, 640}), scene);
    loading().显示();
    step();
    engine::CanvasItem* top = router.item_at({360, 640});
    ASSERT_NE(top, nullptr);
    // Which of the overlay's nodes takes the press is left open; it has to lie somewhere below the
    // overlay. The point near the corner shows that the cover reaches beyond the panel.
    EXPECT_TRUE(loading().is_ancestor_of(top));
    EXPECT_TRUE(loading().is_ancestor_of(router.item_at({5, 5})));
    loading().隐藏();
    advance(1.0);
    EXPECT_EQ(router.item_at({360, 640}), scene);
    router.reset();
}

TEST_F(LoadingScreenTest, LaidOutInsideThePortraitScreen) {
    loading().显示("进入 一个名字相当长的地图 第1关...", "重新进入 一个名字相当长的地图");
    step();
    // Settles pending layout before the rectangles are read, since the long texts have just
    // changed what the labels need.
    engine::UiLayout::flush();
    const engine::Rect2 screen{0, 0, 720, 1280};
    for (Control* c : {static_cast<Control*>(loading().背景()), static_cast<Control*>(loading().面板()),
                       static_cast<Control*>(loading().进度条()), static_cast<Control*>(loading().加载文字()),
                       static_cast<Control*>(loading().加载提示()), static_cast<Control*>(loading().游戏标题())}) {
        engine::Rect2 r = c->global_rect();
        EXPECT_GE(r.position.x, screen.position.x) << c->name();
        EXPECT_GE(r.position.y, screen.position.y) << c->name();
        EXPECT_LE(r.position.x + r.size.x, screen.size.x) << c->name();
        EXPECT_LE(r.position.y + r.size.y, screen.size.y) << c->name();
        // A control with no size would pass the four bounds above, so width and height must be
        // positive as well.
        EXPECT_GT(r.size.x, 0) << c->name();
        EXPECT_GT(r.size.y, 0) << c->name();
    }
    // The title and the bar lie inside the panel.
    engine::Rect2 panel = loading().面板()->global_rect();
    for (Control* c : {static_cast<Control*>(loading().进度条()), static_cast<Control*>(loading().加载文字()),
                       static_cast<Control*>(loading().加载提示())}) {
        engine::Rect2 r = c->global_rect();
        EXPECT_GE(r.position.x, panel.position.x) << c->name();
        EXPECT_LE(r.position.x + r.size.x, panel.position.x + panel.size.x) << c->name();
        EXPECT_LE(r.position.y + r.size.y, panel.position.y + panel.size.y) << c->name();
    }
}

}  // namespace
