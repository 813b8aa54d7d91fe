#pragma once
// The character stat sheet: sheet key to finished display text, plus "经验加成明细" (a list of
// {"来源", "加成"} rows). A plain function of GlobalData and its player record, computed from
// one gathering of the bonus sources, so the stats popup only shows text.
#include <string>

#include "engine/core/Variant.h"

class GlobalData;

class 人物属性表 {
public:
    // The aura skill's values as the sheet reads them (entry 3 of the loadout, looked up in the
    // skill table; only "type" "aura" or "self_buff" gives values).
    struct 光环加成 {
        int64_t 攻击固定 = 0;
        double 攻击百分比 = 0;
        int64_t 防御固定 = 0;
        double 防御百分比 = 0;
        double 生命百分比 = 0;
        double 闪避百分比 = 0;
    };

    static engine::Dictionary _计算属性值(GlobalData& 数据);
    // Percent, summed over the equipped skills and not capped.
    static double _计算功法减伤(const GlobalData& 数据);
    static 光环加成 _计算光环加成(const GlobalData& 数据);
    static std::string _构建光环加成文本(const 光环加成& 光环);
    // From the equipment bonus (percent, flat), talents, rebirth, map talents and the level.
    static engine::Array _构建经验加成明细(double 装备百分比, double 装备固定, double 天赋百分比, double 转生百分比,
                                          double 地图天赋百分比, int64_t 等级);
    // D / (D + K) clamped to 0..0.85, in percent; 0 for D <= 0.
    static double 防御值减伤(double 防御, double 减伤系数);
};
