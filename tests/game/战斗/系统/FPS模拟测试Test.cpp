#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "game/GameFixture.h"
#include "game/战斗/系统/FPS模拟测试.h"

using engine::Input;
using engine::InputEvent;
using engine::Key;

namespace test {
namespace {

// The simulator in a fight-like scene, spinning on a fake wall clock that moves 1 ms a read.
class FpsSimTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Input::release_all();
        sim = root()->add_child(new FPS模拟测试());
        sim->设置等待时钟([this] { return ++wall_; });
        step();
    }
    void TearDown() override {
        Input::release_all();
        GameFixture::TearDown();
    }
    void hold(Key k) { Input::update_state(InputEvent::key_event(k, true)); }
    void let_go(Key k) { Input::update_state(InputEvent::key_event(k, false)); }
    // One frame with the key held, then let go; answers the wall time the frame waited.
    int64_t tap(Key k) {
        hold(k);
        const int64_t waited = frame();
        let_go(k);
        return waited;
    }
    int64_t frame() {
        const int64_t before = wall_;
        step();
        return wall_ - before;
    }
    FPS模拟测试* sim = nullptr;
    int64_t wall_ = 0;
};

TEST_F(FpsSimTest, KeysSwitchAndChangeTheWait) {
    EXPECT_TRUE(logs().contains("[FPS模拟] 已加载 | T=10FPS  Y=35FPS  U=5FPS"));
    EXPECT_EQ(frame(), 0);  // off: no wait
    EXPECT_GE(tap(Key::T), 100);
    EXPECT_TRUE(sim->_模拟中);
    EXPECT_TRUE(logs().contains("[FPS模拟] 开始模拟 10 FPS（帧间隔 ~100ms）"));
    const int64_t t = frame();
    EXPECT_GE(t, 100);
    EXPECT_LT(t, 105);
    advance(0.4);
    tap(Key::Y);
    EXPECT_EQ(sim->_目标帧间隔_ms, 28);
    const int64_t y = frame();
    EXPECT_GE(y, 28);
    EXPECT_LT(y, 33);
    advance(0.4);
    tap(Key::Y);
    EXPECT_FALSE(sim->_模拟中);
    EXPECT_TRUE(logs().contains("[FPS模拟] 停止模拟（35 FPS）"));
    EXPECT_EQ(frame(), 0);
    advance(0.4);
    tap(Key::U);
    EXPECT_EQ(sim->_目标帧间隔_ms, 200);
}

TEST_F(FpsSimTest, PressesWithin300MsCountOnceAndAHeldKeyTogglesEvery300Ms) {
    tap(Key::T);
    step(3);  // 50 ms later
    tap(Key::T);
    EXPECT_TRUE(sim->_模拟中);  // the second press did not count
    // Held down: on the first frame after every 300 ms it toggles again.
    advance(0.31);
    hold(Key::T);
    step();
    EXPECT_FALSE(sim->_模拟中);
    int toggles = 0;
    bool was = sim->_模拟中;
    for (int i = 0; i < 60; ++i) {  // 1 s of frames held
        step();
        toggles += sim->_模拟中 != was;
        was = sim->_模拟中;
    }
    EXPECT_EQ(toggles, 3);
    let_go(Key::T);
    // T and Y pressed in the same frame for the first time: T switches on, Y changes it.
    advance(0.4);
    sim->_模拟中 = false;
    sim->_按键冷却.clear();
    hold(Key::T);
    hold(Key::Y);
    step();
    EXPECT_TRUE(sim->_模拟中);
    EXPECT_EQ(sim->_目标帧间隔_ms, 28);
}

}  // namespace
}  // namespace test
