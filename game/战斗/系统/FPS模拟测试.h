#pragma once
// Shows how a fight behaves on a slow device: T, Y and U switch on a busy wait of 100, 28 or
// 200 ms on every frame (about 10, 35 and 5 frames a second); the same key again switches it
// off, another key changes it. A key counts again only 300 ms after its last accepted press.
// The wait burns real time, so it spins on the wall clock; tests hand it a clock of their own.
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/input/Key.h"
#include "engine/scene/Node.h"

class FPS模拟测试 : public engine::Node {
public:
    static constexpr int64_t 按键冷却毫秒 = 300;

    FPS模拟测试();
    std::string_view class_name() const override { return "FPS模拟测试"; }

    bool _模拟中 = false;
    int64_t _目标帧间隔_ms = 100;
    // Key to the frame-clock time of its last accepted press.
    std::unordered_map<int32_t, int64_t> _按键冷却;

    bool _按键按下(engine::Key 键);
    void _切换模拟(int64_t 帧间隔, int 帧率);
    // The clock the wait spins on (milliseconds); the wall clock unless a test sets one.
    void 设置等待时钟(std::function<int64_t()> 时钟) { clock_ = std::move(时钟); }

    void _ready() override;
    void _process(double delta) override;

private:
    std::function<int64_t()> clock_;
};
