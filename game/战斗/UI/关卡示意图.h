#pragma once
// The strip in the fight HUD's upper area: the map's name with the current stage, and a row of
// numbered circles for the map's stages (passed: green discs, current: a pulsing amber ring,
// ahead: grey rings). With more than four stages only the current stage's neighbours show, with
// "..." for the stages left out. A stage count of 0 hides it (the dummy ground, other worlds).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/scene/TweenRef.h"
#include "engine/ui/Control.h"

namespace engine {
class Label;
}

class 关卡示意图 : public engine::Control {
public:
    static constexpr double 圈直径 = 22.0;
    static constexpr double 圈间距 = 36.0;
    static constexpr engine::Color 已通过色{0.3, 0.85, 0.45, 1.0};
    static constexpr engine::Color 当前色{1.0, 0.75, 0.2, 1.0};
    static constexpr engine::Color 未通过色{0.5, 0.5, 0.5, 1.0};
    static constexpr int 最多显示数 = 4;
    static constexpr double 宽度 = 300.0;
    static constexpr double 高度 = 64.0;

    关卡示意图();
    std::string_view class_name() const override { return "关卡示意图"; }

    void 刷新(int64_t 总关卡, int64_t 当前关卡, std::string_view 地图名称);

    engine::Label* 地图名字() const;
    engine::Control* 节点容器() const;
    // The row as shown: stage numbers, with 0 for an ellipsis mark.
    std::vector<int64_t> 当前行() const;
    engine::Control* 当前圈() const { return current_.get(); }
    bool 脉冲中() const { return pulse_.is_running(); }

    engine::Control* _创建圈节点(int64_t 关卡);
    engine::Control* _创建文本节点(std::string_view 文本);
    void _刷新圈样式(engine::Control* 圈, int64_t 关卡, int64_t 当前关卡);
    void _清理圈列表();

private:
    std::vector<engine::Weak<engine::Control>> items_;
    std::vector<int64_t> row_;
    engine::Weak<engine::Control> current_;
    engine::TweenRef pulse_;
};
