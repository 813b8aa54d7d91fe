#pragma once
// A figure on one cell of the hub: its picture and name, a slow breath, a cell it holds, and
// one action each time the hero comes within 1.5 cells: a screen opened once over the hub,
// the dummy fight, the world-boss entry, or nothing. Which one is chosen by its type.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Sprite.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/单位核心.h"

namespace engine {
class Area;
}

class NPC : public 单位核心 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/NPC";
    static constexpr std::string_view 图片目录 = "资源/NPC";
    static constexpr std::string_view 战斗场景路径 = "场景/战斗/战斗场景";
    static constexpr std::string_view NPC交互弹框路径 = "场景/主界面/NPC交互弹框";
    static constexpr std::string_view NPC交互弹框名 = "NPC交互弹框";
    static constexpr double 呼吸半程秒 = 2.0;
    static constexpr double 呼吸最小比例 = 0.95;

    NPC();
    std::string_view class_name() const override { return "NPC"; }
    void _ready() override;
    void _process(double delta) override;

    // ---- Scene settings, set by the hub before entering
    std::string NPC名称 = "NPC";
    std::string 简称;
    std::string 显示名称;
    std::string NPC类型;
    double NPC缩放 = 1.8;

    // Stores the cell; with a grid also stands on it and records itself as its occupant.
    void 设置到格子(engine::Vec2i 坐标) override;
    // With a grid, clears the occupancy it recorded last.
    void 清除占用();
    void 更新显示名称(std::string_view 新名称);
    // Opens the scene under the root unless a root child of that name is already there.
    void 打开独立弹框(std::string_view 场景路径, std::string_view 弹框名);
    // The NPC popup frame with a page in it (no type uses it).
    void 打开NPC弹框(std::string_view 页面路径);
    void 打开世界Boss关闭提示();

    // The picture used instead of a name that has none of its own ("" when none).
    static std::string_view 图标替代名(std::string_view 名称);
    // "即将结算", "%d分%02d秒" or "%d时%02d分%02d秒".
    static std::string _格式化剩余时间(int64_t 秒);
    // 9999, "1.5万", "1.0千万", "-2.5万", "3.2亿", "1.0千亿".
    static std::string _格式化数字(int64_t 值);
    // A count from the service's reply: numbers cut to whole ones and held within 64 bits.
    static int64_t 整数值(const engine::Variant& v, int64_t 默认);
    // The reward dialog's text for a state reply.
    static std::string 世界Boss说明(const engine::Dictionary& 数据, int64_t 当前时间);

    // ---- State read by the tests and the minimap
    double 碰撞半径() const { return _缓存碰撞半径; }
    double 交互距离() const { return _交互距离; }
    bool 已在范围() const { return _已在范围; }
    engine::Vec2i 上一个占用格() const { return _上一个占用格; }
    engine::Vec2 图片原始缩放() const { return _图片原始缩放; }
    engine::Sprite* 图片() const { return picture_.get(); }
    engine::Label* 名称标签() const { return label_.get(); }
    engine::Area* 碰撞体() const { return area_; }
    engine::ConfirmationDialog* 世界Boss奖励确认框() const { return _世界Boss奖励确认框.get(); }
    engine::AcceptDialog* 世界Boss提示弹框() const { return _世界Boss提示弹框.get(); }

    // The action of its type, as a touch runs it.
    void _触碰触发();
    // The reward dialog for a reply, as a state answer opens it (previews).
    void 预览世界Boss奖励(const engine::Dictionary& 数据) { _显示世界Boss奖励(数据); }

private:
    void _加载图片();
    void _刷新名称标签();
    void _呼吸(double delta);
    void _检测触碰();
    void _进入木桩测试();
    void _进入世界Boss();
    bool _世界Boss是否开启() const;
    void _on_世界Boss状态(bool 成功, const engine::Dictionary& 数据);
    void _显示世界Boss奖励(const engine::Dictionary& 数据);
    void _申请进入世界Boss();
    void _on_进入申请(bool 成功, const engine::Dictionary& 数据, const std::string& 错误);
    void _提示世界Boss(std::string_view 文本);
    static void _移除(engine::Node* 旧弹框);
    void _切换到战斗(std::string_view 提示);

    engine::Weak<engine::Sprite> picture_;
    engine::Weak<engine::Label> label_;
    engine::Area* area_ = nullptr;
    double _交互距离 = 100.0;
    bool _已在范围 = false;
    engine::Vec2i _上一个占用格{-1, -1};
    engine::Vec2 _图片原始缩放{1, 1};
    double _呼吸计时 = 0.0;
    int _呼吸状态 = 0;
    engine::Weak<engine::ConfirmationDialog> _世界Boss奖励确认框;
    engine::Weak<engine::AcceptDialog> _世界Boss提示弹框;
};
