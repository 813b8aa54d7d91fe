#pragma once
// The world boss's bar across the top of the fight: the boss's name with the damage total
// above it, a full green bar (the boss never loses life) and the countdown below it, gold while
// time is left and a red "时间到" at the end. It only shows; the fight scene writes it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/ui/VBoxContainer.h"

namespace engine {
class Label;
class ProgressBar;
class StyleBoxFlat;
}  // namespace engine

class 世界Boss血条 : public engine::VBoxContainer {
public:
    static constexpr double 边距 = 40.0;
    static constexpr double 上边距 = 20.0;
    static constexpr double 行距 = 4.0;
    static constexpr double 血条高 = 28.0;
    static constexpr engine::Color 填充色{0.2, 0.78, 0.3, 1.0};
    static constexpr engine::Color 底色{0.16, 0.16, 0.18, 0.92};
    static constexpr engine::Color 金色{1.0, 0.84, 0.0, 1.0};
    static constexpr engine::Color 红色{1.0, 0.3, 0.3, 1.0};

    世界Boss血条();
    std::string_view class_name() const override { return "世界Boss血条"; }

    // A flat style of that colour with all four corners rounded at radius 6.
    static std::shared_ptr<engine::StyleBoxFlat> 创建血条样式(engine::Color 颜色);
    // "%02d:%02d", or "%02d:%02d:%02d" from one hour on.
    static std::string 格式化剩余时间(int64_t 总秒);

    engine::Label* 名称标签() const { return name_; }
    engine::ProgressBar* 血条() const { return bar_; }
    engine::Label* 倒计时标签() const { return countdown_; }

    // "%s  累计伤害：%s" with the total in the big-number form; the bar full.
    void 刷新(std::string_view 名称, int64_t 总伤害);
    // The countdown: empty (no end known), "剩余时间 MM:SS" in gold, or "时间到" in red at 0 or less.
    void 显示剩余(int64_t 剩余秒);
    void 清空倒计时();

private:
    engine::Label* name_ = nullptr;
    engine::ProgressBar* bar_ = nullptr;
    engine::Label* countdown_ = nullptr;
};
