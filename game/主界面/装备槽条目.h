#pragma once
// One worn-equipment row of the character panel: icon, name, quality, level and the
// enhancement badge. 设置数据 shows an empty slot (its name in grey) or the worn record; the
// same display rules fill the panel's potion and relic slots (装备槽条目::填充).
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "game/通用/替身图.h"

class 装备槽条目 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/装备槽条目";
    static constexpr engine::Color 空槽灰 = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);

    装备槽条目();
    std::string_view class_name() const override { return "装备槽条目"; }

    void 设置数据(std::string_view 新槽位名, const engine::Dictionary& 物品);
    const std::string& 槽位名() const { return 槽位名_; }

    // The display colour of a record: its grade's, else its quality's; white when unparsable.
    static engine::Color 显示颜色(const engine::Dictionary& 物品);
    // Fills an icon and three labels (any may be null) with the slot display rules.
    static void 填充(const engine::Dictionary& 物品, std::string_view 默认名, 替身图标* 图标, engine::Label* 名称,
                     engine::Label* 品质, engine::Label* 强化等级);
    // "Lv.%d" of equip_data 等级/level, then 等级/level; 1 when none.
    static int64_t 物品等级(const engine::Dictionary& 物品);
    // An icon in a dark socket, which shows alone while the slot is empty.
    static 替身图标* 图标槽(engine::Control* 父, std::string_view 名称, double 边长);
    // Makes every control under the node let presses through to it.
    static void 子控件忽略指针(engine::Node* 节点);

    替身图标* 图标;
    engine::Label* 名称;
    engine::Label* 品质;
    engine::Label* 等级;
    engine::Label* 强化等级;

protected:
    void _ready() override;

private:
    std::string 槽位名_;
};
