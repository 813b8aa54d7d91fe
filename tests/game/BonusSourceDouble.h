#pragma once
// GlobalData whose bonus sources answer dictionaries that a test sets, for tests of the
// player's derived values before (or apart from) the groups that compute the real ones.
#include "engine/core/Variant.h"
#include "game/GameFixture.h"
#include "game/加成收集器.h"
#include "game/自动加载/全局数据.h"

namespace test {

class BonusSourceDouble : public GlobalData {
public:
    engine::Dictionary 装备, 遗物, 转生, 天赋, 称号, 翅膀;
    光环数值 光环;

    void 累加装备属性加成(加成收集器& c) override { feed(装备, c); }
    void 累加遗物加成(加成收集器& c) override { feed(遗物, c); }
    void 累加转生属性加成(加成收集器& c) override { feed(转生, c); }
    void 累加天赋属性加成(加成收集器& c) override { feed(天赋, c); }
    void 累加佩戴称号加成(加成收集器& c) override { feed(称号, c); }
    void 累加翅膀加成(加成收集器& c) override { feed(翅膀, c); }
    光环数值 获取光环数值() override { return 光环; }

    static void feed(const engine::Dictionary& d, 加成收集器& c) {
        for (const auto& [k, v] : d) {
            if (v.is_int()) c.加(k, v.as_int());
            else if (v.is_float()) c.加(k, v.as_float());
        }
    }
};

// The game fixture with the double in GlobalData's place.
class BonusFixture : public GameFixture {
protected:
    GlobalData* make_global_data() override { return new BonusSourceDouble(); }
    BonusSourceDouble& src() { return static_cast<BonusSourceDouble&>(gd()); }
    PlayerData& player() { return gd().玩家; }
};

}  // namespace test
