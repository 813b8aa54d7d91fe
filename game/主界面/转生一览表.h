#pragma once
// The rebirth overview: a scrolling table of the whole bonus held at every rebirth tier, as
// far as the configuration reaches (at least 100 tiers with percentage rules, 8 with the older
// per-tier table). Opened from the rebirth popup, a new one on every press.
#include <cstdint>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"

class 转生一览表 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/转生一览表";
    static constexpr std::string_view 节点名 = "转生一览表";
    static constexpr std::string_view 条目场景 = "场景/主界面/转生数据条目";

    转生一览表();
    std::string_view class_name() const override { return "转生一览表"; }
    static void 注册场景();

    void _enter_tree() override;
    void _ready() override;

    // How many tiers the configuration asks for.
    static int64_t 层数(const engine::Dictionary& 配置);
    void _生成一览表();

    engine::Button* 关闭按钮;
    engine::ScrollContainer* 列表;
    engine::VBoxContainer* 列表容器;
};
