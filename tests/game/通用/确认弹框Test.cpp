/*
 * Checks a dialog that asks for confirmation, from its creation to its freeing. Most tests go
 * through open(), which puts a dialog under the root with a callback that counts confirmations,
 * then press a button and compare the counters. A Weak handle shows whether the dialog is still
 * alive, because it frees itself once a button has been used.
 */
#include <gtest/gtest.h>

#include "engine/core/Callable.h"
#include "engine/scene/SceneRegistry.h"
#include "game/通用/确认弹框.h"
#include "game/通用/通用Fixture.h"

using engine::Callable;

namespace {

class 确认弹框Test : public test::通用Fixture {
protected:
    // The default Callable is empty, which stands for a caller that does not care about
    // cancelling. The returned pointer dangles once a button has closed the dialog, so tests that
    // go on after that take a Weak first.
    确认弹框* open(Callable on_cancel = {}) {
        auto* d = 确认弹框::创建("分解装备", "确定要分解【玄铁剑】吗？\n分解后无法恢复。",
                                 Callable(nullptr, "confirm", [this] { ++confirmed; }), on_cancel);
        root()->add_child(d);
        frame();
        return d;
    }
    int confirmed = 0;
    int cancelled = 0;
};

TEST_F(确认弹框Test, CreateFillsTheLabelsAndLeavesPlacingToTheCaller) {
    auto* d = 确认弹框::创建("清空宝石背包", "共 12 颗宝石\n确定清空吗？", Callable(nullptr, "c", [] {}));
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_EQ(d->标题->text(), "清空宝石背包");
    EXPECT_EQ(d->内容->text(), "共 12 颗宝石\n确定清空吗？");
    EXPECT_EQ(d->find_child("确定按钮"), d->确定按钮);
    EXPECT_EQ(d->find_child("取消按钮"), d->取消按钮);
    // The dialog never got a parent, so no tree will free it and the test has to.
    d->free();
}

TEST_F(确认弹框Test, ConfirmRunsItsCallbackOnceThenTheDialogIsFreed) {
    auto* d = open(Callable(nullptr, "cancel", [this] { ++cancelled; }));
    EXPECT_EQ(d->内容->line_count(), 2u) << "the body keeps its lines";
    const engine::Weak<确认弹框> weak(d);
    // Two presses within the frame: the callback still runs once.
    d->确定按钮->activate();
    // Freeing waits for the end of the frame, so the button still exists here and can be pressed
    // again. The dialog itself has to ignore this second press.
    d->确定按钮->activate();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(weak.valid()) << "freed at the end of the frame, after the callback";
    frame();
    EXPECT_FALSE(weak.valid());
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(确认弹框Test, CancelRunsTheCancelCallbackOrOnlyCloses) {
    auto* with = open(Callable(nullptr, "cancel", [this] { ++cancelled; }));
    const engine::Weak<确认弹框> first(with);
    // tap() ends with a frame, so the queued free has already happened when the handle is checked
    // below.
    tap(with->取消按钮);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(first.valid());

    auto* without = open();
    const engine::Weak<确认弹框> second(without);
    tap(without->取消按钮);
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(confirmed, 0);
    // Still 1 from the first dialog: closing the second, which has no cancel callback, must not
    // reach the first one's.
    EXPECT_EQ(cancelled, 1);
}

TEST_F(确认弹框Test, TapsOnTheButtonsAndNothingElseClose) {
    auto* d = open();
    const engine::Weak<确认弹框> weak(d);
    key(engine::Key::ESCAPE);
    tap_at({20, 20});  // the dim swallows the tap
    // 120 frames show that the dialog has no timeout of its own.
    frame(120);
    EXPECT_TRUE(weak.valid());
    tap(d->确定按钮);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(weak.valid());
}

TEST_F(确认弹框Test, TheSceneIsRegistered) {
    确认弹框::注册场景();
    // The lookup uses the global registry, where 注册场景 puts the scene, and not the fixture's own
    // registry_.
    engine::Node* n = engine::SceneRegistry::global().instantiate(确认弹框::场景路径);
    ASSERT_NE(dynamic_cast<确认弹框*>(n), nullptr);
    n->free();
}

}  // namespace
