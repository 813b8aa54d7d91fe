#pragma once
// The equipment detail popup: the piece worn in a slot on the left and, when the equipment bag
// gives one, a bag candidate on the right, each with name, quality line, type, base stats and
// affix rows (the enhancement bonus in brackets, the special affixes apart). It equips, locks
// and salvages the candidate, enhances or resets the target (the candidate, else the worn
// piece) and, for the relic slot, takes the relic off. It frees itself when it closes.
//
// It holds the worn record and the candidate themselves, not copies, so an enhancement changes
// the worn record in 已装备栏 (or the bag entry's equipment record) in place.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/弹框入口.h"
#include "game/通用/替身图.h"

class 装备详情 : public engine::Control, public 弹框入口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/装备详情";
    static constexpr engine::Color 亮色 = engine::Color::rgba8(0xE0, 0xD5, 0xC1);
    static constexpr engine::Color 暗色 = engine::Color(0.55f, 0.52f, 0.48f, 1.0f);
    static constexpr engine::Color 绿色 = engine::Color(0.25f, 0.9f, 0.35f, 1.0f);
    static constexpr engine::Color 提示绿 = engine::Color(0.25f, 0.9f, 0.45f, 1.0f);

    装备详情();
    std::string_view class_name() const override { return "装备详情"; }

    void 显示装备详情(std::string_view 槽位, const engine::Dictionary& 已装备,
                      const engine::Dictionary& 背包装备) override;

    void _on_装备按钮();
    void _on_分解按钮();
    void _on_上锁按钮();
    void _on_关闭按钮();
    void _on_卸下按钮();
    void _on_强化按钮();
    void _on_重置强化按钮();

    // ---- Display rules (no popup needed) ------------------------------------------------------
    // The name and quality colour: a special grade first, then the quality; white otherwise.
    static engine::Color 品质颜色(const engine::Dictionary& 记录);
    // The colour of a stat by its category (attack, defence, function, green; bright otherwise).
    static engine::Color 属性颜色(std::string_view 属性名);
    static bool 是特殊词缀(std::string_view 词条ID);
    // "%s: %.1f" for a real value, "%s: %s" otherwise.
    static std::string 基础属性文本(std::string_view 名称, const engine::Variant& 值);
    // The segments of an affix joined with ", " ("" when it has none), with the bonus of the
    // enhancement multiplier in brackets where the affix takes it.
    static std::string 词条文本(const engine::Dictionary& 词条, double 倍率);
    // The tier label "[T3] ", or "" (no tier, or an "sw_" affix).
    static std::string 词条等级标签(const engine::Dictionary& 词条);
    static engine::Color 词条颜色(const engine::Dictionary& 词条);
    // The candidate's equipment record: its "equip_data" when not empty, else the candidate.
    static engine::Dictionary 装备记录(const engine::Dictionary& 候选);
    static int64_t 物品等级(const engine::Dictionary& 候选);

    // State, as the popup holds it.
    std::string 目标槽位;
    engine::Dictionary 当前装备数据;
    engine::Dictionary 背包装备数据;
    bool _已装备 = false;
    bool 遗物模式() const { return 目标槽位 == "遗物"; }
    engine::Dictionary _获取强化目标装备() const;

    // A side's controls ("左" or "右").
    struct 侧 {
        engine::VBoxContainer* 面板 = nullptr;
        替身图标* 图标 = nullptr;
        engine::Label* 名称 = nullptr;
        engine::Label* 品质 = nullptr;
        engine::Label* 类型信息 = nullptr;
        engine::VBoxContainer* 基础属性 = nullptr;
        engine::VBoxContainer* 词条列表 = nullptr;
        engine::Label* 特殊词缀标题 = nullptr;
        engine::VBoxContainer* 特殊词缀列表 = nullptr;
        engine::Label* 空提示 = nullptr;
    };
    侧 左;
    侧 右;
    engine::Control* 中分割线;
    engine::Button* 装备按钮;
    engine::Button* 分解按钮;
    engine::Button* 上锁按钮;
    engine::Button* 关闭按钮;
    engine::Button* 卸下按钮;
    engine::Button* 强化按钮;
    engine::Button* 重置强化;
    engine::Label* 强化材料;
    engine::PanelContainer* 主面板;

    // The texts of a side's affix rows (tier label and segments), in order.
    static std::vector<std::string> 行文本(const engine::VBoxContainer* 列表);

private:
    侧 建侧(engine::Control* 父, std::string_view 前缀);
    void 显示侧(侧& 侧, const engine::Dictionary& 记录, bool 有);
    void 填充词条(侧& 侧, const engine::Dictionary& 记录);
    void _刷新强化按钮();
    void _刷新按钮();
    void _刷新全部();
    void _同步强化等级(const engine::Dictionary& 目标);
    void _显示提示(std::string_view 文本);
    void _关闭弹窗();
    void _保存并通知();
};
