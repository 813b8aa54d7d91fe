#pragma once
// The title list: every title grouped by category (special titles first, only those the
// account owns; then level titles; then any other category), each with its lock state and
// wear button. Rebuilds on "称号列表刷新" while in the tree, so every open list follows a wear.
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"

class 称号列表 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/称号列表";
    static constexpr std::string_view 节点名 = "称号列表";
    static constexpr engine::Color 特殊分组色{1.0, 0.4, 0.0, 1.0};  // #FF6600

    称号列表();
    std::string_view class_name() const override { return "称号列表"; }
    static void 注册场景();

    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;

    void _刷新列表();
    void _关闭();

    engine::Control* 遮罩;
    engine::Button* 关闭按钮;
    engine::ScrollContainer* 列表;
    engine::VBoxContainer* 列表容器;
    engine::Label* 空提示;

private:
    void _订阅(bool on);
    bool _已订阅 = false;
};
