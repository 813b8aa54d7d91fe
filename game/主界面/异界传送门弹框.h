#pragma once
// The other-world portal dialog: the built-in other-world "幽冥异界" at one monster level the
// player picks (1000 to 99999, by steps or typed), five optional modifiers, and the entry into
// the fight. The hub places no NPC that opens it yet; it is reached by its scene path.
#include <cstdint>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class LineEdit;
class Panel;
}  // namespace engine

class 异界传送门弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/异界传送门弹框";
    static constexpr std::string_view 节点名 = "异界传送门弹框";
    static constexpr int64_t 最低等级 = 1000;
    static constexpr int64_t 最高等级 = 99999;
    static constexpr int 修饰器数量 = 5;
    static constexpr engine::Color 选中色{1.0, 0.84, 0.4, 1.0};
    static constexpr engine::Color 未选中色{0.88, 0.85, 0.78, 1.0};

    异界传送门弹框();
    std::string_view class_name() const override { return "异界传送门弹框"; }
    static void 注册场景();
    void _ready() override;

    // The built-in other-world and the five modifiers (id, name, description).
    static const engine::Dictionary& 异界();
    static const engine::Array& 修饰器表();
    // The effect dictionary a modifier brings into the fight set-up.
    static engine::Dictionary 修饰器效果(std::string_view 编号);

    int64_t 当前等级 = 最低等级;
    engine::Array 已选修饰器;  // ids in the order of choice

    void _调整等级(int64_t 步);
    // Reads the field: trimmed digits only, clamped; any other text keeps the level.
    void _读取输入();
    void _切换修饰器(int 序号);
    void _进入();
    void _关闭();

    engine::Panel* 背景板;
    engine::Label* 地图名称;
    engine::Label* 地图信息;
    engine::Label* 地图描述;
    engine::LineEdit* 等级输入;
    engine::Button* 进入按钮;
    engine::Button* 关闭按钮;
    engine::Button* 修饰器按钮[修饰器数量];

private:
    void _刷新修饰器();
    bool _进入中 = false;
};
