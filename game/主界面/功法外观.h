#pragma once
// Colours shared by the skill screens: the quality colours of a skill's name and the colours
// that tell the four loadout slots apart.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Vec2.h"

namespace engine {
class Button;
class Control;
class DimOverlay;
class Label;
class Node;
class PanelContainer;
}  // namespace engine

class 功法外观 {
public:
    // "普通" white, "精品" #0080FF, "稀有" #FFD700, "史诗" #CC00CC, "传说" #FF4400; any other white.
    static engine::Color 品质颜色(std::string_view 品质);

    struct 槽位配色 {
        engine::Color 背景;
        engine::Color 边框;
    };
    // Slot 0 red (basic attack), 1 blue (active), 2 green (passive method), 3 purple (aura);
    // any other index grey.
    static 槽位配色 槽位颜色(int64_t 槽位);

    // A full-screen dim under a popup: any mouse button pressed on it runs the handler.
    static engine::DimOverlay* 遮罩(engine::Control* 弹框, std::string_view 名称, std::function<void()> 处理);
    struct 框架 {
        engine::PanelContainer* 面板 = nullptr;
        engine::Button* 关闭按钮 = nullptr;
    };
    // The skill popups' frame: the closing dim "遮罩", the centred dialog panel, a close cross
    // "关闭按钮" over the panel's top right corner (move it last once the content is in), and
    // Escape; each runs 关闭.
    static 框架 弹框框架(engine::Control* 弹框, engine::Vec2 最小尺寸, std::function<void()> 关闭);
    // A label in that size and colour, added to the parent.
    static engine::Label* 文字(engine::Node* 父节点, std::string_view 名称, std::string_view 文本, int 字号,
                               engine::Color 颜色);

    static constexpr engine::Color 锁定灰 = engine::Color(0.4, 0.4, 0.4);
    static constexpr engine::Color 等级色 = engine::Color(0.88, 0.83, 0.76);
    static constexpr engine::Color 未装备色 = engine::Color(0.604, 0.549, 0.478);
};
