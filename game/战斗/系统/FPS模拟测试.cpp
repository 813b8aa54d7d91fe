/*
 * Slows the game down on demand by blocking inside _process. Accepted key presses choose or stop a
 * mode, and while one is on, each frame spins until its wait has passed.
 */
#include "game/战斗/系统/FPS模拟测试.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace {
struct Mode {
    engine::Key key;
    int64_t wait_ms;
    int fps;
};
constexpr Mode kModes[] = {{engine::Key::T, 100, 10}, {engine::Key::Y, 28, 35}, {engine::Key::U, 200, 5}};
}  // namespace

FPS模拟测试::FPS模拟测试() : Node("FPS模拟测试") { set_process(true); }

void FPS模拟测试::_ready() { engine::Log::print("[FPS模拟] 已加载 | T=10FPS  Y=35FPS  U=5FPS"); }

bool FPS模拟测试::_按键按下(engine::Key 键) {
    // A tap let go within the frame counts as held for it.
    if (!engine::Input::is_key_pressed(键) && !engine::Input::is_key_just_pressed(键)) return false;
    const int64_t now = engine::Clock::ticks_msec();
    auto it = _按键冷却.find(static_cast<int32_t>(键));
    // A refused press does not renew the stored time, so a key held down is accepted again once
    // more than 300 ms have passed.
    if (it != _按键冷却.end() && now - it->second <= 按键冷却毫秒) return false;
    _按键冷却[static_cast<int32_t>(键)] = now;
    return true;
}

void FPS模拟测试::_切换模拟(int64_t 帧间隔, int 帧率) {
    // Modes are told apart by their wait alone, so each table entry needs a different one.
    if (_模拟中 && _目标帧间隔_ms == 帧间隔) {
        _模拟中 = false;
        engine::Log::print(engine::format("[FPS模拟] 停止模拟（%d FPS）", 帧率));
        return;
    }
    _模拟中 = true;
    _目标帧间隔_ms = 帧间隔;
    engine::Log::print(engine::format("[FPS模拟] 开始模拟 %d FPS（帧间隔 ~%dms）", 帧率, 帧间隔));
}

void FPS模拟测试::_process(double) {
    for (const Mode& m : kModes)
        if (_按键按下(m.key)) _切换模拟(m.wait_ms, m.fps);
    if (!_模拟中) return;
    const auto now = [this] { return clock_ ? clock_() : engine::Clock::wall_ticks_msec(); };
    const int64_t start = now();
    // The wait comes on top of the frame's other work, so the real rate lies somewhat below the
    // named one.
    while (now() - start < _目标帧间隔_ms) {
    }
}
