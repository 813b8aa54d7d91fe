#pragma once
// One day of the daily sign-in: the day's name, one line per reward and its state, on a
// panel whose colours carry the state (claimed, claimable, other, placeholder) and the
// reward tier of the day.
#include <cstdint>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"

class 签到网格布局 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/通用/签到网格布局";
    static constexpr engine::Vec2 格子尺寸{188, 196};

    签到网格布局();
    std::string_view class_name() const override { return "签到网格布局"; }
    static void 注册场景();

    // 配置: {"day", "name", "rewards"}.
    void 初始化(int64_t 天数, const engine::Dictionary& 配置, bool 已领取, bool 可领取);
    void 初始化空卡片();
    void 更新样式();
    // 0 for a placeholder.
    int64_t get_day() const { return _天数; }
    bool is_claimable() const { return _可领取 && !_已领取; }
    bool is_claimed() const { return _已领取; }
    bool is_placeholder() const { return _空卡片; }

    // The colour of the reward tier of a day.
    static engine::Color 奖励品质色(int64_t 天数);
    // "灵石 x100", or "<name> x<count>" for any other type.
    static std::string 奖励文本(const engine::Dictionary& 奖励);

    engine::Label* 天数标签;
    engine::VBoxContainer* 奖励列表;
    engine::Label* 状态标签;

private:
    int64_t _天数 = 0;
    bool _已领取 = false;
    bool _可领取 = false;
    bool _空卡片 = false;
};
