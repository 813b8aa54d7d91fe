#pragma once
// The dummy test ground's meter: a translucent card with the damage per second (large,
// orange), the total, the critical hits and the test's duration, a separator, the strength
// line with its four toggle buttons and the return button. It only shows; the fight scene
// counts, binds the buttons and writes the numbers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/ui/PanelContainer.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class 木桩DPS面板 : public engine::PanelContainer {
public:
    static constexpr double 最小宽度 = 270.0;
    static constexpr double 左边距 = 20.0;
    static constexpr double 上边距 = 120.0;
    static constexpr double 行距 = 8.0;
    struct 强度选项 {
        int64_t 等级;
        std::string_view 名称;
    };
    // In button order.
    static constexpr std::array<强度选项, 4> 强度选项表{{{0, "无防御"}, {100, "100级"}, {200, "200级"}, {300, "300级"}}};

    木桩DPS面板();
    std::string_view class_name() const override { return "木桩DPS面板"; }

    // A label with that text, font size and font colour.
    static engine::Label* 新建标签(std::string_view 名称, std::string_view 文本, int 字号, engine::Color 颜色);

    engine::Label* DPS标签() const { return dps_; }
    engine::Label* 总伤害标签() const { return total_; }
    engine::Label* 暴击标签() const { return crits_; }
    engine::Label* 时长标签() const { return time_; }
    engine::Label* 强度标签() const { return strength_; }
    engine::Button* 强度按钮(size_t 索引) const { return 索引 < buttons_.size() ? buttons_[索引] : nullptr; }
    engine::Button* 返回按钮() const { return back_; }

    // The four counters, as plain whole numbers (the duration cut to whole seconds).
    void 刷新(int64_t DPS, int64_t 总伤害, int64_t 暴击次数, double 秒数);
    // Every strength button pressed exactly when it is the chosen one (no signals).
    void 选中强度(size_t 索引);
    // "木桩强度：%s（防御 %d）".
    static std::string 强度文本(std::string_view 名称, int64_t 防御);

private:
    engine::Label* dps_ = nullptr;
    engine::Label* total_ = nullptr;
    engine::Label* crits_ = nullptr;
    engine::Label* time_ = nullptr;
    engine::Label* strength_ = nullptr;
    std::array<engine::Button*, 4> buttons_{};
    engine::Button* back_ = nullptr;
};
