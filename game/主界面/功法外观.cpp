#include "game/主界面/功法外观.h"

using engine::Color;

Color 功法外观::品质颜色(std::string_view 品质) {
    if (品质 == "精品") return Color::rgba8(0x00, 0x80, 0xFF);
    if (品质 == "稀有") return Color::rgba8(0xFF, 0xD7, 0x00);
    if (品质 == "史诗") return Color::rgba8(0xCC, 0x00, 0xCC);
    if (品质 == "传说") return Color::rgba8(0xFF, 0x44, 0x00);
    return Color(1, 1, 1);
}

功法外观::槽位配色 功法外观::槽位颜色(int64_t 槽位) {
    switch (槽位) {
        case 0: return {Color(0.25, 0.08, 0.08), Color(0.9, 0.3, 0.3, 0.8)};
        case 1: return {Color(0.08, 0.12, 0.25), Color(0.3, 0.5, 0.9, 0.8)};
        case 2: return {Color(0.08, 0.22, 0.1), Color(0.3, 0.8, 0.4, 0.8)};
        case 3: return {Color(0.18, 0.08, 0.22), Color(0.7, 0.4, 0.9, 0.8)};
        default: return {Color(0.12, 0.12, 0.14), Color(0.4, 0.4, 0.45, 0.8)};
    }
}
