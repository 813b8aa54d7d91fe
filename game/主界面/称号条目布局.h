#pragma once
// One entry of the title list: icon, name in the title's colour, description, bonus line and
// the wear button, locked when the account does not own a special title or the level is short.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"

class 替身图标;

class 称号条目布局 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/称号条目布局";
    static constexpr std::string_view 节点名 = "称号条目布局";

    static constexpr engine::Color 锁定色{0.5, 0.5, 0.5, 1.0};
    static constexpr engine::Color 佩戴中色{0.4, 0.85, 0.5, 1.0};
    static constexpr engine::Color 可佩戴色{0.95, 0.95, 0.95, 1.0};

    称号条目布局();
    std::string_view class_name() const override { return "称号条目布局"; }
    static void 注册场景();
    void _ready() override;

    void 设置数据(const engine::Dictionary& 称号数据, bool 是否已佩戴, int64_t 玩家等级 = 0);
    // "攻击力 +50  移动速度 +5%  火墙数量 +1" from a title's "加成".
    static std::string _格式化加成(const engine::Dictionary& 加成);
    static bool 是特殊称号(const engine::Dictionary& 称号数据);

    std::string 称号ID;
    替身图标* 图标;
    engine::Label* 名称标签;
    engine::Label* 描述标签;
    engine::Label* 加成标签;
    engine::Button* 佩戴按钮;

private:
    void _on_佩戴();
};
