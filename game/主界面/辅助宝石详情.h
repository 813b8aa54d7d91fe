#pragma once
// The support-gem detail popup: one bag gem with its effect at its level, the next level's gain
// and cost, and where it is socketed. Upgrading raises the bag entry and every socketed copy of
// the same catalogue id; decomposing turns it into 5 gem essence; it can be discarded and locked.
//
// The bag can change while the popup is open (the automatic salvage, another popup): before any
// change the entry at the remembered index must still be this gem (same "id"), else the gem is
// looked up again; a gem no longer in the bag leaves the popup a display only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class VBoxContainer;
}  // namespace engine
class 替身图标;

class 辅助宝石详情 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/辅助宝石详情";
    static constexpr std::string_view 节点名 = "辅助宝石详情";
    static constexpr engine::Color 提示绿 = engine::Color(0.349, 0.816, 0.478);
    static constexpr engine::Color 标题金 = engine::Color(0.788, 0.655, 0.361);
    static constexpr int64_t 分解精华数 = 5;

    辅助宝石详情();
    std::string_view class_name() const override { return "辅助宝石详情"; }
    static void 注册场景();

    // A one-level copy of the bag entry and its index in the bag (-1: not found there).
    void 展示宝石(const engine::Dictionary& 宝石数据, int64_t 背包索引);
    void 刷新按钮可操作性();

    void _升级();
    void _分解();
    void _丢弃();
    void _锁定状态变化(bool 锁定);
    void _关闭();

    // "开启" for "环射"; "+%.0f%%" of value × 100 below 1 in magnitude, else "+%.0f".
    static std::string 效果值文本(std::string_view 键, double 值);

    const engine::Dictionary& 宝石数据() const { return _宝石数据; }
    int64_t 背包索引() const { return _背包索引; }

    engine::Label* 标题 = nullptr;
    engine::Button* 升级按钮 = nullptr;
    engine::Button* 分解按钮 = nullptr;
    engine::Button* 丢弃按钮 = nullptr;
    engine::Button* 锁定按钮 = nullptr;
    engine::Button* 关闭按钮 = nullptr;
    engine::Control* 升级面板 = nullptr;

private:
    void _补全宝石配置();
    void _读取配置();
    void _刷新界面();
    void _刷新升级信息(int64_t 等级);
    // The index of this gem's bag entry now (checked by "id", found again when moved), or -1.
    int64_t _定位背包条目();
    void _显示浮动提示(std::string_view 文本, engine::Node* 宿主 = nullptr);
    std::string _名称() const;
    bool _锁定() const { return _宝石数据.get_bool("锁定", false); }

    engine::Dictionary _宝石数据;
    int64_t _背包索引 = -1;
    bool _已读配置 = false;
    engine::Dictionary _宝石定义;  // by catalogue id
    engine::Dictionary _通用消耗;
    engine::Dictionary _掉落物品;  // by "编号"

    替身图标* icon_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* level_ = nullptr;
    engine::Label* type_ = nullptr;
    engine::Label* use_ = nullptr;
    engine::Control* rows_[2] = {nullptr, nullptr};
    engine::Label* next_ = nullptr;
    engine::Label* cost_ = nullptr;
};
