#pragma once
// The potion detail popup: one potion of the bag (equip, salvage) or of a potion slot
// (unequip). The slot follows from the potion's kind; the potion it replaces goes back to the
// bag as a new entry. Nothing is ever worn and kept at once, and nothing is lost: an equip
// whose bag entry is gone and an unequip into a full potion bag are refused with a message.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "game/主界面/弹框入口.h"

class 替身图标;

class 药剂详情 : public engine::Control, public 弹框入口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/药剂详情";
    static constexpr std::string_view 节点名 = "药剂详情";
    static constexpr std::string_view 药剂配置路径 = "数据/药剂配置.json";

    药剂详情();
    std::string_view class_name() const override { return "药剂详情"; }
    static void 注册场景();
    void _ready() override;

    void 显示(const engine::Dictionary& 药剂数据) override;
    void 显示已装备(const engine::Dictionary& 药剂数据, std::string_view 槽位名) override;

    static std::string _获取药剂类型名(std::string_view 效果类型);
    static engine::Color _获取品质颜色(std::string_view 品质);
    // The slot a potion goes to, by its kind alone.
    static std::string _目标槽位(const engine::Dictionary& 药剂);
    // The midpoint of the low grade's base range in the potion table (20 without a table).
    static int64_t _获取药剂默认效果值();
    std::string _生成描述() const;
    void _刷新内容();

    void _装备药剂到空槽位();
    void _on_卸下();
    void _on_分解();
    void _关闭();

    engine::Dictionary _药剂数据;
    bool _已装备模式 = false;
    std::string _槽位名;

    engine::Control* 遮罩;
    engine::Button* 关闭区域;
    engine::PanelContainer* 主面板;
    替身图标* 图标;
    engine::Label* 名称标签;
    engine::Label* 品质等级;
    engine::Label* 描述标签;
    engine::Button* 装备按钮;
    engine::Button* 卸下按钮;
    engine::Button* 分解药剂;
    engine::Button* 关闭按钮;

private:
    // Position of the shown potion's bag entry ("_背包条目_id", else "id"), -1 when gone.
    int64_t _背包位置() const;
    void _完成();
};
