#pragma once
// The relic detail popup: one relic of the bag or the worn relic, with its affixes and their
// rolled values as rich text; equip or take off (through the character panel's relic
// operations), lock, salvage for spirit stones behind a confirmation, and discard.
//
// A relic may leave the bag while it is shown (the automatic salvage runs at the end of the
// frame a relic enters the bag): salvage then pays nothing, and lock and discard change no
// other entry; each says so.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/RichTextLabel.h"
#include "game/主界面/弹框入口.h"

class 替身图标;
class 确认弹框;

class 遗物详情 : public engine::Control, public 弹框入口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/遗物详情";
    static constexpr std::string_view 节点名 = "遗物详情";

    遗物详情();
    std::string_view class_name() const override { return "遗物详情"; }
    static void 注册场景();
    void _ready() override;

    void 显示(const engine::Dictionary& 遗物数据) override;
    void 显示已装备(const engine::Dictionary& 遗物数据);
    void 显示已装备(const engine::Dictionary& 遗物数据, std::string_view) override { 显示已装备(遗物数据); }

    static std::string _获取品质颜色(std::string_view 品质);
    static int64_t _分解灵石数量(std::string_view 品质);
    static std::string_view _属性名映射(std::string_view 属性);
    static std::string _生成词条详细描述(const engine::Dictionary& 词条);
    std::string _生成描述() const;
    int64_t _查找背包索引() const;
    void _刷新内容();
    void _刷新按钮状态();

    void _on_装备按下();
    void _on_上锁按下();
    // Answers the confirmation, or nullptr when salvage is refused.
    确认弹框* _on_分解按下();
    void _on_丢弃按下();
    void _关闭();

    engine::Dictionary _遗物数据;
    int64_t _背包索引 = -1;
    bool _已装备模式 = false;

    engine::Control* 遮罩;
    engine::Button* 关闭区域;
    engine::PanelContainer* 主面板;
    engine::Label* 标题栏;
    替身图标* 图标;
    engine::Label* 名称标签;
    engine::Label* 品质等级;
    engine::RichTextLabel* 描述标签;
    engine::Button* 装备按钮;
    engine::Button* 上锁按钮;
    engine::Button* 分解按钮;
    engine::Button* 关闭按钮;

private:
    // The shown relic's bag entry now: the remembered position when it still holds it, else
    // the last entry with its "id"; -1 when it is gone.
    int64_t _当前条目位置() const;
    void _确认分解(int64_t 灵石);
    // Removes the shown relic's bag entry; when it is gone, says so, closes and answers false.
    bool _移出背包();
    engine::Array _词条列表() const;
};
