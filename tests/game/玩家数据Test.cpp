/*
 * Pins down the numbers PlayerData derives from level, pet, equipment, relic, title, talent,
 * wings, rebirth and aura. The tests set the fixture's sources, the global data or the player's
 * own fields, then read the getters, which work from the state at the time of the call. Most
 * expected values follow one pattern: base plus flat bonuses, times one plus the summed
 * percentages, with the fraction dropped. The last test uses no fixture and shows what is left
 * without the global singleton.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/BonusSourceDouble.h"
#include "game/玩家数据.h"

using engine::Array;
using engine::Dictionary;

namespace {

// With no pet following, a 5 % bonus applies to life, attack and movement speed. Tests that want
// bare base values call the helper first, so that their expected numbers hold only the bonuses
// they set.
class PlayerDataTest : public test::BonusFixture {
protected:
    // A following pet whose record has no effects.
    void follow_effectless_pet() { gd().当前灵宠 = Dictionary{{"id", "pet_plain"}}; }
};

// The no-pet bonus is already in these values: life is 200 * 1.05 = 210, speed 8.0 * 1.05 = 8.4,
// and the attack band 8 to 11 becomes 8.4 to 11.55, cut to 8 and 11.
TEST_F(PlayerDataTest, FreshRecordWithoutPetReadsTheNoPetBonus) {
    const PlayerData& p = player();
    EXPECT_EQ(p.获取最大生命(), 210);
    EXPECT_EQ(p.获取攻击力最小值(), 8);
    EXPECT_EQ(p.获取攻击力最大值(), 11);
    EXPECT_EQ(p.获取防御力(), 2);
    EXPECT_EQ(p.获取灵力上限(), 50);
    EXPECT_DOUBLE_EQ(p.获取移动速度(), 8.4);
    EXPECT_DOUBLE_EQ(p.获取攻击速度(), 1.5);
    EXPECT_DOUBLE_EQ(p.获取暴击率(), 10.0);
    EXPECT_DOUBLE_EQ(p.获取暴击伤害(), 100.0);
    EXPECT_EQ(p.获取战斗力(), 542);
    EXPECT_EQ(p.获取攻击范围(), 2);
    EXPECT_EQ(p.获取攻击目标数(), 2);
    EXPECT_DOUBLE_EQ(p.获取闪避率(), 0.0);
    EXPECT_DOUBLE_EQ(p.获取格挡率(), 0.0);
    EXPECT_DOUBLE_EQ(p.获取格挡伤害减免(), 30.0);
    EXPECT_DOUBLE_EQ(p.获取伤害减免(), 0.0);
    EXPECT_EQ(p.获取经验上限(), 570);
    EXPECT_FALSE(p.是否达到等级上限());
}

TEST_F(PlayerDataTest, FreshRecordWithEffectlessPet) {
    follow_effectless_pet();
    const PlayerData& p = player();
    EXPECT_EQ(p.获取最大生命(), 200);
    EXPECT_DOUBLE_EQ(p.获取移动速度(), 8.0);
    EXPECT_EQ(p.获取战斗力(), 531);
}

TEST_F(PlayerDataTest, LevelHundredBaseValues) {
    player().设置等级(100);
    const PlayerData& p = player();
    EXPECT_EQ(p.获取攻击力最小值(), 466);
    EXPECT_EQ(p.获取攻击力最大值(), 593);
    EXPECT_EQ(p.获取最大生命(), 2289);
    EXPECT_EQ(p.获取防御力(), 695);
    EXPECT_EQ(p.获取灵力上限(), 248);
    // The same level without the 5 %: 444 * 1.05 = 466.2 gave the 466 above, and 2180 * 1.05 =
    // 2289.
    follow_effectless_pet();
    EXPECT_EQ(p.获取攻击力最小值(), 444);
    EXPECT_EQ(p.获取攻击力最大值(), 565);
    EXPECT_EQ(p.获取最大生命(), 2180);
}

// Fractions are cut at several points, and the odd decimals show where. Flat attack from equipment
// and title is cut separately, 3.9 to 3 and 2.9 to 2, which gives 5 where a joint cut of 6.8 would
// give 6. Then 14 * 1.24 = 17.36 is cut again to 17. Cooldown reduction of 90 stops at its limit
// of 80.
TEST_F(PlayerDataTest, EverySourceWithItsCutPoints) {
    follow_effectless_pet();
    auto& s = src();
    s.装备 = Dictionary{{"生命值_固定", 10.5},   {"最大生命_固定", 4.7},  {"攻击力_固定", 3.9},
                        {"攻击力_百分比", 10.0}, {"防御力_固定", 2.5},    {"防御力_百分比", 50.0},
                        {"暴击率_百分比", 5.0},  {"暴击伤害_百分比", 20.0}, {"伤害减免_百分比", 12.5},
                        {"生命恢复_固定", 2.9},  {"灵力恢复_固定", 1.5},  {"冷却缩减_百分比", 90.0},
                        {"攻击速度_百分比", 100.0}, {"移动速度_百分比", 10.0}};
    s.称号 = Dictionary{{"基础生命值", 5.9}, {"基础攻击力", 2.9}, {"移速百分比", 4.9}};
    s.天赋 = Dictionary{{"攻击力_百分比", 9.9}, {"最大生命值_百分比", 3.9}};
    s.翅膀 = Dictionary{{"生命值_百分比", 2}};
    s.转生 = Dictionary{{"攻击力_固定", 1000}};  // ignored: no rebirth yet
    s.光环 = 光环数值{5, 1, 0.05, 3, 0.1, 0.0};

    const PlayerData& p = player();
    EXPECT_EQ(p.获取最大生命(), 242);      // (200 + 20) * 1.10
    EXPECT_EQ(p.获取攻击力最小值(), 17);   // (8 + 5 + 1) * 1.24
    EXPECT_EQ(p.获取攻击力最大值(), 21);   // (11 + 5 + 1) * 1.24
    EXPECT_EQ(p.获取防御力(), 11);         // (2 + 2 + 3) * 1.6
    EXPECT_EQ(p.获取灵力上限(), 50);
    EXPECT_DOUBLE_EQ(p.获取攻击速度(), 3.0);
    EXPECT_DOUBLE_EQ(p.获取暴击率(), 15.0);
    EXPECT_DOUBLE_EQ(p.获取暴击伤害(), 120.0);
    EXPECT_DOUBLE_EQ(p.获取伤害减免(), 12.5);
    EXPECT_DOUBLE_EQ(p.获取移动速度(), 8.0 * 1.14);
    EXPECT_DOUBLE_EQ(p.获取冷却缩减(), 80.0);
    EXPECT_EQ(p.获取战斗力(), 1571);

    // The bulk calculation must agree with the single getters; a change to one formula has to
    // reach both.
    const PlayerData::全部属性 all = p.计算全部属性();
    EXPECT_EQ(all.最大生命, p.获取最大生命());
    EXPECT_EQ(all.攻击力最小值, 17);
    EXPECT_EQ(all.防御力, 11);
    EXPECT_DOUBLE_EQ(all.移动速度, p.获取移动速度());
    EXPECT_EQ(all.战斗力, 1571);

    // With a rebirth the rebirth source counts.
    player().转生次数 = 1;
    EXPECT_EQ(p.获取攻击力最小值(), 1257);  // (8 + 1005 + 1) * 1.24
}

// Equipment and relic are joined before the cut: 200 * 1.05 = 210, while cutting each 2.6 first
// would give 4 % and 208.
TEST_F(PlayerDataTest, PercentSumsAreCutAfterAdding) {
    follow_effectless_pet();
    src().装备 = Dictionary{{"生命值_百分比", 2.6}};
    src().遗物 = Dictionary{{"生命值_百分比", 2.6}};
    EXPECT_EQ(player().获取最大生命(), 210) << "5.2 counts as 5, not 2 + 2";
}

// Life, attack and defence are halved and lose their fraction, so defence 695 * 0.5 = 347.5 reads
// 347.
TEST_F(PlayerDataTest, NegativePercentagesLowerLifeAttackDefenceButNotSpirit) {
    follow_effectless_pet();
    src().装备 = Dictionary{{"生命值_百分比", -50.0}, {"攻击力_百分比", -50.0}, {"防御力_百分比", -50.0},
                            {"最大灵力_百分比", -50.0}, {"灵力值_固定", 10.0}};
    player().设置等级(100);
    EXPECT_EQ(player().获取最大生命(), 1090);
    EXPECT_EQ(player().获取攻击力最小值(), 222);
    EXPECT_EQ(player().获取防御力(), 347);
    EXPECT_EQ(player().获取灵力上限(), 258) << "base 248 plus flat 10, the negative percent ignored";
}

TEST_F(PlayerDataTest, RebirthBonusIgnoredWhileCountIsZero) {
    follow_effectless_pet();
    src().转生 = Dictionary{{"生命值_固定", 100}};
    EXPECT_EQ(player().获取最大生命(), 200);
    EXPECT_TRUE(player().获取转生加成().empty());
    // The count only switches the source on. At two rebirths the flat 100 is still added once.
    player().转生次数 = 2;
    EXPECT_EQ(player().获取最大生命(), 300);
    EXPECT_EQ(player().获取转生加成().get_int("生命值_固定"), 100);
}

// The aura raises the dodge value before the curve: 300000 * 1.5 = 450000. Both points fit value /
// (value + 300000), which gives 50 % and 60 %. The talent lifts the cap, so the 60 % hidden by it
// comes through.
TEST_F(PlayerDataTest, DodgeCurveAuraAndCap) {
    src().装备 = Dictionary{{"闪避值_固定", 300000.0}};
    EXPECT_DOUBLE_EQ(player().获取闪避率(), 50.0);
    src().光环.闪避 = 0.5;  // 450000: 60 %, capped at 50
    EXPECT_DOUBLE_EQ(player().获取闪避率(), 50.0);
    src().天赋 = Dictionary{{"闪避率上限_百分比", 20.0}};
    EXPECT_DOUBLE_EQ(player().获取闪避率(), 60.0);
    src().装备 = Dictionary();
    EXPECT_DOUBLE_EQ(player().获取闪避率(), 0.0) << "no dodge value: 0 whatever the aura";
}

// Sums are formed first and limited afterwards: armour break 70 + 40 = 110 reads 100, and block
// reduction 30 + 80 = 110 reads 100. Range 2 - 5 stops at 1, so an attack always reaches
// something. Life steal has no limit at 100.
TEST_F(PlayerDataTest, ClampedPercentagesAndTalentValues) {
    src().装备 = Dictionary{{"伤害减免_固定", 50.0}, {"伤害减免_百分比", 50.0}, {"近战减伤_百分比", 55.0},
                            {"远程减伤_百分比", -3.0}, {"破甲_固定", 70.0},     {"破甲_百分比", 40.0},
                            {"生命偷取_百分比", 250.0}, {"攻击范围_固定", -5.0}, {"攻击目标数_固定", 1.9}};
    src().天赋 = Dictionary{{"格挡率_百分比", 120.0}, {"格挡伤害减免_百分比", 80.0}, {"技能伤害_百分比", 33.5},
                            {"神罚伤害_百分比", 12.0}, {"神罚目标数_固定", 2.9}, {"闪电连锁数_固定", 1.2},
                            {"攻击目标数_固定", 1.9}};
    const PlayerData& p = player();
    EXPECT_DOUBLE_EQ(p.获取伤害减免(), 80.0);
    EXPECT_DOUBLE_EQ(p.获取近战减伤(), 40.0);
    EXPECT_DOUBLE_EQ(p.获取远程减伤(), 0.0);
    EXPECT_DOUBLE_EQ(p.获取破甲(), 100.0);
    EXPECT_DOUBLE_EQ(p.获取生命偷取(), 250.0);
    EXPECT_DOUBLE_EQ(p.获取格挡率(), 100.0);
    EXPECT_DOUBLE_EQ(p.获取格挡伤害减免(), 100.0);
    EXPECT_DOUBLE_EQ(p.获取技能伤害加成(), 33.5);
    EXPECT_DOUBLE_EQ(p.获取神罚伤害加成(), 12.0);
    EXPECT_EQ(p.获取神罚目标数加成(), 2);
    EXPECT_EQ(p.获取闪电连锁数加成(), 1);
    EXPECT_EQ(p.获取攻击范围(), 1);
    EXPECT_EQ(p.获取攻击目标数(), 4) << "2 + cut(1.9 + cut(1.9))";
}

TEST_F(PlayerDataTest, SealsOfSlotsTwoAndThreeLowerTheSpiritCap) {
    player().设置等级(26);  // base cap 100
    EXPECT_EQ(player().获取灵力上限(), 100);
    // Slots count from 0, and the empty dictionary keeps the later entries in their places. Slots
    // 2 and 3 seal 0.3 + 0.2 = 0.5 of the cap of 100, leaving 50.
    gd().已装备功法 = Array{Dictionary{{"id", "a"}, {"seal_ratio", 0.9}}, Dictionary(),
                            Dictionary{{"id", "b"}, {"seal_ratio", 0.3}}, Dictionary{{"id", "c"}, {"seal_ratio", 0.2}}};
    EXPECT_DOUBLE_EQ(player()._获取功法封印比例(), 0.5) << "slot 0 does not seal";
    EXPECT_EQ(player().获取灵力上限(), 50);

    gd().已装备功法.resize(3);  // slot 3 beyond the list
    EXPECT_EQ(player().获取灵力上限(), 70);

    gd().已装备功法 = Array{Dictionary(), Dictionary(), Dictionary{{"seal_ratio", 0.7}}, Dictionary{{"seal_ratio", 0.6}}};
    EXPECT_EQ(player().获取灵力上限(), 1) << "seals of 1 or more leave a cap of 1";
}

// Unlike life, attack and defence, which drop the fraction, the spirit cap is rounded.
TEST_F(PlayerDataTest, SpiritCapRoundsHalvesAwayFromZero) {
    src().装备 = Dictionary{{"最大灵力_百分比", 1.0}};
    // 50 * 1.01 = 50.5 -> 51
    EXPECT_EQ(player().获取灵力上限(), 51);
}

TEST_F(PlayerDataTest, StoredLevelAndSpiritAreClampedOnWrite) {
    PlayerData& p = player();
    p.设置等级(-4);
    EXPECT_EQ(p.等级(), 1);
    p.设置等级(PlayerData::安全等级上限 + 1);
    EXPECT_EQ(p.等级(), PlayerData::安全等级上限);
    EXPECT_TRUE(p.是否达到等级上限());
    // Back to level 1 before the spirit writes, because their upper limit is the cap at the
    // current level, here 50.
    p.设置等级(1);
    p.设置当前灵力(-1);
    EXPECT_EQ(p.当前灵力(), 0);
    p.设置当前灵力(999);
    EXPECT_EQ(p.当前灵力(), 50);
    // A later fall of the cap leaves the stored value until the next write.
    gd().已装备功法 = Array{Dictionary(), Dictionary(), Dictionary{{"id", "s"}, {"seal_ratio", 0.5}}};
    EXPECT_EQ(p.当前灵力(), 50);
    // Writing the value back to itself applies the new cap, 50 * (1 - 0.5) = 25.
    p.设置当前灵力(p.当前灵力());
    EXPECT_EQ(p.当前灵力(), 25);
}

TEST_F(PlayerDataTest, AttackRollCoversTheWholeBand) {
    player().设置等级(3);  // midpoint 20: band 17 .. 22, no-pet bonus 5 %
    std::set<int64_t> seen;
    // The set is ordered, so its first and last elements are the lowest and highest rolls. The
    // many rolls are there to hit both ends, 17 * 1.05 = 17.85 cut to 17 and 22 * 1.05 = 23.1 cut
    // to 23.
    for (int i = 0; i < 400; ++i) seen.insert(player().获取攻击力());
    EXPECT_EQ(*seen.begin(), player().获取攻击力最小值());
    EXPECT_EQ(*seen.rbegin(), player().获取攻击力最大值());
    EXPECT_EQ(player().获取攻击力最小值(), 17);
    EXPECT_EQ(player().获取攻击力最大值(), 23);
}

TEST_F(PlayerDataTest, PetBonusFromEffectsListOrSingleEffect) {
    EXPECT_EQ(player()._获取灵宠加成(),
              (Dictionary{{"攻击力_百分比", 5}, {"移动速度_百分比", 5}, {"生命值_百分比", 5}, {"经验获取_百分比", 20}}));

    // A filled effects list wins over the single effect, so the 99 is ignored. Effects of one type
    // add up, 7.9 and 3 ending as 10; an unknown type is skipped, and a missing value counts as 0
    // but still leaves its key.
    gd().当前灵宠 = Dictionary{
        {"id", "p1"},
        {"special_effects", Array{Dictionary{{"type", "defense_boost"}, {"value", 7.9}},
                                  Dictionary{{"type", "defense_boost"}, {"value", 3}},
                                  Dictionary{{"type", "unknown"}, {"value", 50}},
                                  Dictionary{{"type", "crit_rate_boost"}}}},
        {"special_effect", Dictionary{{"type", "hp_boost"}, {"value", 99}}}};
    EXPECT_EQ(player()._获取灵宠加成(), (Dictionary{{"防御力_百分比", 10}, {"暴击率_百分比", 0}}));
    EXPECT_EQ(player().获取防御力(), 2) << "the defence getter takes no pet term";

    gd().当前灵宠 = Dictionary{{"id", "p2"}, {"special_effect", Dictionary{{"type", "hp_boost"}, {"value", 50}}}};
    EXPECT_EQ(player()._获取灵宠加成(), (Dictionary{{"生命值_百分比", 50}}));
    EXPECT_EQ(player().获取最大生命(), 300);

    gd().当前灵宠 = Dictionary{{"id", "p3"}, {"special_effect", Dictionary()}};
    EXPECT_TRUE(player()._获取灵宠加成().empty());
}

TEST_F(PlayerDataTest, SourceDictionariesSumEquipmentAndRelic) {
    src().装备 = Dictionary{{"攻击力_固定", 3.0}};
    src().遗物 = Dictionary{{"攻击力_固定", 2.5}, {"破甲_特殊", 1.0}};
    // The joined dictionary keeps fractions, 3.0 + 2.5 = 5.5; cutting is left to the getters.
    const Dictionary ext = player()._获取外在加成();
    EXPECT_DOUBLE_EQ(ext.get_float("攻击力_固定"), 5.5);
    EXPECT_DOUBLE_EQ(ext.get_float("破甲_特殊"), 1.0) << "keys the getters do not read still show";
    src().称号 = Dictionary{{"基础灵力", 4}};
    EXPECT_EQ(player()._获取称号加成().get_int("基础灵力"), 4);
    EXPECT_EQ(player().获取灵力上限(), 54);
}

TEST(PlayerDataAloneTest, WithoutTheSingletonEverySourceIsEmpty) {
    // The player is built directly here, so a singleton left by another test would bring its
    // no-pet bonus into these values.
    ASSERT_EQ(GlobalData::instance(), nullptr);
    PlayerData p;
    EXPECT_EQ(p.获取最大生命(), 200) << "no singleton: not even the no-pet bonus";
    EXPECT_DOUBLE_EQ(p.获取移动速度(), 8.0);
    EXPECT_EQ(p.获取战斗力(), 531);
    EXPECT_TRUE(p._获取灵宠加成().empty());
}

}  // namespace
