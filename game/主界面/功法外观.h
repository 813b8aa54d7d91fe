#pragma once
// Colours shared by the skill screens: the quality colours of a skill's name and the colours
// that tell the four loadout slots apart.
#include <cstdint>
#include <string_view>

#include "engine/render/Color.h"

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

    static constexpr engine::Color 锁定灰 = engine::Color(0.4, 0.4, 0.4);
    static constexpr engine::Color 等级色 = engine::Color(0.88, 0.83, 0.76);
    static constexpr engine::Color 未装备色 = engine::Color(0.604, 0.549, 0.478);
};
