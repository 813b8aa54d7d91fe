#pragma once
// The character panel, tab 1 of the main screen: the six worn-equipment rows, the two potion
// slots and the relic slot (a press on a filled one opens its detail), the stats and the
// equipment-bag buttons, the nickname with its rename dialog, the power toast and the pet
// card. The popups come from the scene registry by path and go on top of the whole screen.
//
// The salvage rules and the relic operations are class-wide (they live in 分解规则 and need
// no panel); the names below forward to them so every caller finds them here.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/scene/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/分解规则.h"
#include "game/主界面/标签面板接口.h"
#include "game/通用/替身图.h"

class 装备槽条目;
class 灵宠卡片;

class 修炼面板 : public engine::Control, public 面板刷新接口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/修炼面板";
    static constexpr std::string_view 装备背包路径 = "场景/主界面/装备背包弹框";
    static constexpr std::string_view 装备详情路径 = "场景/主界面/装备详情";
    static constexpr std::string_view 药剂详情路径 = "场景/主界面/药剂详情";
    static constexpr std::string_view 遗物详情路径 = "场景/主界面/遗物详情";
    static constexpr std::string_view 属性弹框路径 = "场景/主界面/人物属性弹框";
    static constexpr const char* 装备槽位[] = {"头盔", "护手", "武器", "衣服", "鞋子", "饰品"};
    static constexpr double 战力提示时长 = 2.5;

    修炼面板();
    std::string_view class_name() const override { return "修炼面板"; }

    // ---- Salvage rules and relic operations (class-wide) ------------------------------------
    static std::string 提取装备品质(const engine::Dictionary& 物品) { return 分解规则::提取装备品质(物品); }
    static int64_t 分解石数量(std::string_view 品质) { return 分解规则::分解石数量(品质); }
    static int64_t 特殊品质分解石加成(std::string_view 特殊品质) { return 分解规则::特殊品质分解石加成(特殊品质); }
    static int64_t 计算强化石返还(const engine::Dictionary& 物品) { return 分解规则::计算强化石返还(物品); }
    static int64_t _获取装备排序值(const engine::Dictionary& 物品) { return 分解规则::_获取装备排序值(物品); }
    static int64_t _获取洗练石数量(const engine::Dictionary& 物品) { return 分解规则::_获取洗练石数量(物品); }
    static bool 移除装备条目(const engine::Dictionary& 物品) { return 分解规则::移除装备条目(物品); }
    static int64_t 单件分解装备(const engine::Dictionary& 物品) { return 分解规则::单件分解装备(物品); }
    static void 批量分解装备(const engine::Array& 品质列表 = engine::Array()) { 分解规则::批量分解装备(品质列表); }
    static int64_t 药剂分解宝石精华数(std::string_view 品质) { return 分解规则::药剂分解宝石精华数(品质); }
    static void 批量分解药剂(const engine::Array& 品质列表 = engine::Array()) { 分解规则::批量分解药剂(品质列表); }
    static bool 装备遗物(const engine::Dictionary& 遗物) { return 分解规则::装备遗物(遗物); }
    static bool 卸下遗物() { return 分解规则::卸下遗物(); }

    // ---- The panel -------------------------------------------------------------------------
    // Refills every slot from the worn records.
    void _刷新面板() override;
    // The nickname rules: trimmed, 2 to 7 characters, no control characters. Answers the
    // trimmed name, or "" when it is not valid.
    static std::string 校验昵称(std::string_view 输入);
    // Why a nickname is refused, for the player; empty when 校验昵称 accepts it.
    static std::string 昵称拒绝原因(std::string_view 输入);
    // Applies a new nickname (saved in the player shard); false opens the error dialog.
    bool _确认改名(std::string_view 输入);
    // The stat sheet the stats popup shows.
    engine::Dictionary _计算属性值() const;
    void _on_昵称按下();
    void _on_战力变化(const engine::Dictionary& 数据);
    void _on_属性按钮();
    void _on_打开背包按钮();
    void _on_槽位按下(std::string_view 槽位);

    // Slot rows by slot name (null before the panel entered the tree).
    装备槽条目* 槽位条目(std::string_view 槽位) const;
    engine::Node* 打开的详情() const { return 详情弹框_.get(); }
    engine::Node* 打开的遗物详情() const { return 遗物详情_.get(); }
    engine::Node* 打开的属性弹框() const { return 属性弹框_.get(); }
    engine::Node* 打开的装备背包() const { return 装备背包_.get(); }

    engine::VBoxContainer* 左侧槽列;
    engine::VBoxContainer* 右侧槽列;
    engine::PanelContainer* 药剂槽[2];
    engine::PanelContainer* 遗物槽;
    engine::Button* 属性按钮;
    engine::Button* 打开背包按钮;
    engine::Label* 昵称;
    engine::PanelContainer* 战力变化提示;
    engine::Label* 提示文字;
    engine::Timer* 自动隐藏计时;
    灵宠卡片* 灵宠;

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    engine::PanelContainer* 小槽(engine::Control* parent, std::string_view name, std::string_view prefix);
    void 填充小槽(engine::PanelContainer* 槽, std::string_view 前缀, const engine::Dictionary& 物品,
                  std::string_view 默认名);
    void 安排刷新();
    void 订阅(bool on);
    // A popup from the registry, on top of the whole screen; null when the path is unknown.
    engine::Node* 打开弹框(std::string_view 路径);
    void 刷新昵称();
    static void 关闭弹框(engine::Weak<engine::Node>& 弹框);

    engine::Weak<engine::Node> 详情弹框_;
    engine::Weak<engine::Node> 遗物详情_;
    engine::Weak<engine::Node> 属性弹框_;
    engine::Weak<engine::Node> 装备背包_;
    bool 已建槽_ = false;
    bool 刷新已安排_ = false;
    bool 已订阅_ = false;
};
