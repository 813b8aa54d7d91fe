#pragma once
// The skill detail popup: one skill's quality, level, description and attributes, the preview
// of the next level (or of the full level), and the four actions: unlock, upgrade, reset (the
// whole cost of the levels comes back) and equip. Opened by the skills panel at the root; it
// stays open after an upgrade, a reset or an unlock and closes after equipping.
//
// Every change is all or nothing: an upgrade raises the level only when the material and the
// stones were both taken, and a reset whose refund would not fit into the bag is refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "game/主界面/功法弹框入口.h"

namespace engine {
class Button;
class Label;
class RichTextLabel;
class VBoxContainer;
class HBoxContainer;
}  // namespace engine
class 替身图标;

class 功法详情 : public engine::Control, public 功法详情入口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/功法详情";
    static constexpr std::string_view 节点名 = "功法详情";
    static constexpr engine::Color 提示绿 = engine::Color(0.349, 0.816, 0.478);
    static constexpr engine::Color 足够绿 = engine::Color(0.361, 0.878, 0.478);
    static constexpr engine::Color 不足红 = engine::Color(0.95, 0.33, 0.3);

    功法详情();
    std::string_view class_name() const override { return "功法详情"; }
    static void 注册场景();

    void 展示功法(const engine::Dictionary& 功法) override;

    void _升级();
    void _装备();
    void _解锁();
    void _重置();
    void _关闭();

    // The preview's markup at a level, in next-level or full-level form.
    static std::string 下一级预览(const engine::Dictionary& 功法, int64_t 当前等级);
    static std::string 满级预览(const engine::Dictionary& 功法, int64_t 当前等级);

    const engine::Dictionary& 当前功法() const { return _功法; }

    engine::VBoxContainer* 卡片 = nullptr;
    engine::Button* 关闭按钮 = nullptr;

private:
    void _刷新升级按钮(int64_t 当前等级, int64_t 最高等级);
    void _刷新下一级详情(int64_t 当前等级, bool 满级);
    void _刷新装备按钮();
    void _刷新重置按钮();
    void _刷新解锁状态();
    void _刷新解锁按钮状态();
    void _生成解锁材料列表();
    void _写入等级(int64_t 等级);
    void _显示浮动提示(std::string_view 文本, engine::Color 颜色);
    bool _已解锁() const;
    int64_t _等级() const;
    int64_t _最高等级() const;

    engine::Dictionary _功法;
    bool _有功法 = false;

    engine::Label* _名字 = nullptr;
    engine::Label* _品质值 = nullptr;
    engine::Label* _等级值 = nullptr;
    engine::Label* _描述 = nullptr;
    engine::Control* _伤害类型行 = nullptr;
    engine::Control* _伤害倍率行 = nullptr;
    engine::Control* _作用范围行 = nullptr;
    engine::Control* _目标类型行 = nullptr;
    engine::Control* _特殊效果行 = nullptr;
    engine::Control* _冷却时间行 = nullptr;
    engine::RichTextLabel* _预览 = nullptr;
    engine::Control* _消耗行 = nullptr;
    替身图标* _材料图标 = nullptr;
    engine::Label* _材料名称 = nullptr;
    engine::Label* _材料数量 = nullptr;
    替身图标* _灵石图标 = nullptr;
    engine::Label* _灵石数量 = nullptr;
    engine::Button* _升级按钮 = nullptr;
    engine::Button* _装备按钮 = nullptr;
    engine::Button* _解锁按钮 = nullptr;
    engine::Button* _重置按钮 = nullptr;
    engine::VBoxContainer* _材料列表 = nullptr;
};
