#pragma once
// The relic lottery, opened by the hub's lottery master (at most one: its root node bears the
// name the NPC looks for under the tree root). A wheel of skills picks the skill; one of its
// relic affixes becomes the main affix of a yellow or orange relic built at the player's
// level, which goes into the bag and shows in the relic detail popup.
//
// The spin runs on the frame clock, so it lasts 4.5 s of unscaled time at any speed level.
// Paid stones are never lost: a lottery that leaves the tree mid-spin settles the draw at once,
// and a relic that cannot be made or placed gives the price back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/RichTextLabel.h"

class 遗物转盘;

class 遗物抽奖 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/遗物抽奖";
    static constexpr std::string_view 节点名 = "遗物抽奖";
    static constexpr std::string_view 遗物详情路径 = "场景/主界面/遗物详情";
    static constexpr int64_t 黄色抽奖价格 = 500000;
    static constexpr int64_t 橙色抽奖价格 = 1000000;
    static constexpr double _抽奖总时长 = 4.5;
    static constexpr std::string_view 主动技能列表[] = {"旋风斩", "火球术", "崩山击", "火墙", "烈火刀法", "雷霆刀法",
                                                   "分身攻击", "我发飙了", "快来帮忙", "闪电链", "开枪", "神罚"};
    static constexpr engine::Color 提示色{1.0, 0.7, 0.5, 1.0};
    static constexpr engine::Color 黄色结果色{1.0, 0.95, 0.5, 1.0};
    static constexpr engine::Color 橙色结果色{1.0, 0.6, 0.2, 1.0};

    遗物抽奖();
    std::string_view class_name() const override { return "遗物抽奖"; }
    static void 注册场景();

    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;

    // The wheel's sectors: {"技能名", "词缀列表"} for every skill with at least one affix.
    static engine::Array 构建技能列表();
    void _刷新灵石显示();
    void _创建转盘();
    void _执行抽奖(std::string_view 类型, int64_t 价格);
    void _转盘旋转结束(bool 显示结果 = true);
    void _显示提示(std::string_view 文本);
    void _显示映射();
    engine::Node* 结果弹窗() const { return _结果弹窗.get(); }

    engine::Array _当前技能列表;
    bool _正在旋转 = false;
    int64_t _抽奖开始时间 = 0;  // frame-clock milliseconds
    double _起始角度 = 0;
    double _目标角度 = 0;
    int64_t _目标技能索引 = 0;
    std::string _抽奖类型;
    double _词条角度 = 360;
    int64_t _抽奖价格 = 0;

    engine::Button* 黄色抽奖按钮;
    engine::Button* 橙色抽奖按钮;
    engine::Label* 灵石显示;
    engine::Label* 结果词条;
    engine::Button* 关闭按钮;
    engine::Button* 查看按钮;
    engine::PanelContainer* 映射弹窗;
    engine::RichTextLabel* 映射内容;
    engine::Button* 关闭弹窗按钮;
    engine::Control* 转盘容器;
    遗物转盘* 转盘;
    engine::Label* 指针;

private:
    void _退还(std::string_view 文本);
    engine::Weak<engine::Node> _结果弹窗;
};
