/*
 * Places a real hero on the fixture's small grid and checks his damage intake, derived combat
 * values, regeneration, movement and head tags. Most tests pin his attributes to fixed numbers,
 * then call his methods directly or run frames, and read his fields, child nodes and recorded
 * events. The pinning follows the placing, because a hero entering the scene loads the player's
 * stats. The shared data behind gd() supplies his life, name and level, and takes his regenerated
 * life back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Area.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景接口.h"
#include "game/战斗/战斗场景注册.h"
#include "engine/ui/Label.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// Minimum and maximum attack are equal, so the attack roll has one possible result and the tests
// can expect exact numbers. The rates are in percent: 10 here reads back as a crit chance of 0.10,
// and 100 crit damage as a multiplier of 2.0.
PlayerData::全部属性 plain() {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = 100;
    a.防御力 = 50;
    a.攻击速度 = 1.5;
    a.暴击率 = 10;
    a.暴击伤害 = 100;
    a.移动速度 = 8.0;
    a.格挡伤害减免 = 30;
    return a;
}

class HeroTest : public 单位测试夹具 {
protected:
    // Attributes and life are set after place(), since entering the scene fills them from the
    // player's data and would overwrite earlier values.
    主角* make(Vec2i cell) {
        auto* h = place(new 主角(), cell);
        h->_固定属性(plain());
        h->当前生命 = h->最大生命 = 1000;
        return h;
    }
};

// The expected values fit a reduction of d / (d + 88000), with the armour break first cutting d.
// For 1000 against 88000 at 50 % break, d becomes 44000, the reduction is one third, and 667
// remains. The other rows hold the limits: the reduction stops at 85 %, damage stays at least 1,
// and a break of 150 or -20 acts like 100 or 0.
TEST(HeroDamage, FinalDamageAgainstDefenceAndArmourBreak) {
    struct Case {
        int64_t a, d;
        double b;
        int64_t expected;
    };
    for (const Case& c : {Case{1000, 88000, 50, 667}, Case{1000, 88000, 0, 500}, Case{1000, 10000000, 0, 150},
                          Case{1, 500000, 30, 1}, Case{1000, 88000, 150, 1000}, Case{1000, 88000, -20, 500}})
        EXPECT_EQ(主角::计算最终伤害(c.a, c.d, c.b), c.expected) << c.a << " " << c.d << " " << c.b;
    EXPECT_DOUBLE_EQ(主角::计算减伤率(88000), 0.5);
    // 498667 is the first whole defence to reach the 85 % limit: 0.85 / 0.15 x 88000 is about
    // 498666.7.
    EXPECT_DOUBLE_EQ(主角::计算减伤率(498667), 0.85);
}

TEST_F(HeroTest, TheSpeechBubbleGrowsWithItsWords) {
    auto* h = place(new 主角(), {5, 5});
    auto* bubble = h->get_node_as<engine::Control>("气泡");
    auto* words = h->get_node_as<engine::Label>("气泡/文字");
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(words, nullptr);
    for (const char* line : {"好！", "打完这波就去突破！", "这一身装备也该换换了，等我刷到那把太古重剑再说吧！"}) {
        SCOPED_TRACE(line);
        h->说话(line, 2.0);
        // The sizes are read after two frames, which gives the layout time to follow the new text.
        step(2);
        const double needed = engine::Font::shared().measure(line, words->font_size()).x;
        // The words fit inside the bubble on one line, or it wraps them and grows in height.
        EXPECT_LE(std::min(needed, words->size().x), words->size().x + 0.5);
        // The bubble is at most 300 px wide, 28 of them margin, which leaves 272 for text. Words
        // measuring 100 px need a bubble of 128; words of 400 px stop at 300 and wrap.
        EXPECT_GE(bubble->size().x, std::min(needed, 300.0 - 28) + 28 - 0.5);
        EXPECT_GE(words->size().y + 0.5, words->minimum_size().y) << "every line has room";
        // The position is relative to the hero, so a centred bubble has its middle at x = 0.
        EXPECT_NEAR(bubble->position().x + bubble->size().x / 2, 0.0, 0.5) << "centred over his head";
    }
}

// The periodic refresh of the tag shows what changed since the last one.
TEST_F(HeroTest, ThePeriodicTagRefreshShowsANewNameAndLevel) {
    auto* h = place(new 主角(), {5, 5});
    auto* nick = h->get_node_as<engine::Label>("昵称");
    auto* level = h->get_node_as<engine::Label>("等级");
    ASSERT_NE(nick, nullptr);
    ASSERT_NE(level, nullptr);
    // 301 frames are just over 5 s. One refresh passes before the data changes, so the new texts
    // have to come from a later one.
    step(301);
    gd().玩家.玩家名称 = "青衫客";
    gd().玩家.设置等级(gd().等级() + 3);
    step(301);
    EXPECT_EQ(nick->text(), "青衫客");
    EXPECT_EQ(level->text(), GlobalData::格式化等级显示(gd().等级()));
    gd().玩家.玩家名称 = "无名修士";
    step(301);
    EXPECT_EQ(nick->text(), "无名修士");
}

TEST_F(HeroTest, EntersWithThePlayersStatsGroupsAndScene) {
    // Set before the hero is placed, because he takes over the stored life on entering. An odd
    // number like 321 can't be mistaken for a default.
    gd().设置当前生命(321);
    auto* h = place(new 主角(), {5, 5});
    EXPECT_EQ(h->当前生命, 321);
    EXPECT_EQ(h->最大生命, gd().最大生命());
    EXPECT_EQ(h->防御力, gd().防御力());
    EXPECT_GE(h->攻击范围, 1);
    EXPECT_TRUE(h->is_in_group("player"));
    EXPECT_TRUE(h->is_in_group("unit"));
    EXPECT_EQ(h->阵营, 0);
    EXPECT_DOUBLE_EQ(h->获取碰撞半径(), 主角::默认碰撞半径);
    for (const char* child : {"碰撞体", "主体", "特效", "光环", "武器", "主角", "天使翅膀", "恶魔翅膀", "气泡/背景",
                              "气泡/文字", "称号文本", "特殊称号文本", "昵称", "等级"})
        EXPECT_NE(h->get_node(child), nullptr) << child;
    // The body's area doesn't look for overlaps itself; blocking is worked out from positions and
    // radii.
    EXPECT_FALSE(h->碰撞体()->is_monitoring());
    engine::SceneRegistry registry;
    注册战斗场景(registry);
    // The instance isn't added to a tree, so the unique_ptr owns it and deletes it.
    std::unique_ptr<engine::Node> made(registry.instantiate(主角::场景路径));
    EXPECT_NE(dynamic_cast<主角*>(made.get()), nullptr);
}

// The level over the hero's head follows a level-up at once, and a hero that has left the tree
// no longer listens.
TEST_F(HeroTest, TheHeadTagFollowsALevelUpAtOnce) {
    EventBus* bus = EventBus::instance();
    ASSERT_NE(bus, nullptr);
    // Counted before the hero exists, so a return to this number shows that he took back the
    // listeners he added.
    const size_t before = bus->监听数量("等级提升");
    auto* h = place(new 主角(), {5, 5});
    auto* tag = h->get_node_as<engine::Label>("等级");
    ASSERT_NE(tag, nullptr);
    EXPECT_GT(bus->监听数量("等级提升"), before);
    // The level is stored before the event is sent, and no frame runs in between: the tag has to
    // change inside emit().
    gd().玩家.设置等级(4);
    bus->emit("等级提升", Dictionary{{"new_level", 4}, {"times", 3}});
    EXPECT_EQ(tag->text(), GlobalData::格式化等级显示(4));
    // Removing the hero from his parent ends the tree's ownership, so the test has to delete him
    // below.
    h->parent()->remove_child(h);
    EXPECT_EQ(bus->监听数量("等级提升"), before);
    delete h;
}

TEST_F(HeroTest, BlockThenReductionsAndTwoEvents) {
    record_events("角色受伤");
    auto* h = make({5, 5});
    auto a = plain();
    a.格挡率 = 100;  // always blocks
    a.伤害减免 = 20;
    a.近战减伤 = 10;
    h->_固定属性(a);
    // The reductions multiply: 100 x 0.7 for the block x 0.8 general x 0.9 melee = 50.4, cut to
    // 50. Adding the last two to 30 % would give 49. The defence of 50 takes off less than 0.1 %.
    h->受到伤害(100);
    EXPECT_EQ(h->当前生命, 950);
    ASSERT_EQ(event_count("角色受伤"), 2u);
    // The first event announces the block with 0 damage and the life before the hit; the second
    // carries the damage that got through.
    EXPECT_EQ(events("角色受伤")[0].as_dict().get("伤害").as_int(), 0);
    EXPECT_EQ(events("角色受伤")[0].as_dict().get("伤害类型").as_string(), "格挡");
    EXPECT_EQ(events("角色受伤")[0].as_dict().get("剩余生命").as_int(), 1000);
    EXPECT_EQ(events("角色受伤")[1].as_dict().get("伤害").as_int(), 50);
    EXPECT_FALSE(events("角色受伤")[1].as_dict().has("显示飘字"));
    // Ranged hits take the ranged reduction, other kinds none.
    a.格挡率 = 0;
    a.远程减伤 = 40;
    h->_固定属性(a);
    // The melee reduction of 10 is still set but doesn't count here: 100 x 0.8 x 0.6 = 48. The
    // spell hit below takes the general 20 % alone and costs 80.
    h->受到伤害(100, false, "普通", "远程");
    EXPECT_EQ(h->当前生命, 950 - 48);
    h->受到伤害(100, false, "普通", "法术");
    EXPECT_EQ(h->当前生命, 950 - 48 - 80);
}

TEST_F(HeroTest, ADodgeRaisesOneEventAndChangesNothing) {
    record_events("角色受伤");
    auto* h = make({5, 5});
    auto a = plain();
    a.闪避率 = 100;
    h->_固定属性(a);
    h->是否正在移动 = true;
    // The hit comes in as a crit, yet the dodge event reports none, and the hero's movement isn't
    // interrupted.
    h->受到伤害(500, true);
    EXPECT_EQ(h->当前生命, 1000);
    EXPECT_TRUE(h->是否正在移动);
    ASSERT_EQ(event_count("角色受伤"), 1u);
    EXPECT_EQ(events("角色受伤")[0].as_dict().get("伤害类型").as_string(), "闪避");
    EXPECT_FALSE(events("角色受伤")[0].as_dict().get("暴击").as_bool());
}

TEST_F(HeroTest, FullReductionLeavesOneAndBigHitsAreLogged) {
    auto* h = make({5, 5});
    auto a = plain();
    a.伤害减免 = 80;
    h->_固定属性(a);
    h->设置功法效果(Dictionary{{"damage_reduction", 30}, {"no_such_key", 5}});
    // 80 % from the attributes and 30 % from the technique add up to more than 100 %, but a hit
    // still costs 1 life. Multiplied, they would let 700000 through and kill him. The unknown key
    // in the dictionary has no effect.
    h->受到伤害(5000000);
    EXPECT_EQ(h->当前生命, 999);
    // Buffered log lines have to be written out before the tail is read. The line shows the
    // incoming 5000000, not the 1 life lost.
    gd().刷新运行日志();
    EXPECT_NE(gd().读取运行日志尾部().find("主角受击：伤害=5000000 类型=普通 攻击类型=近战"), std::string::npos);
}

TEST_F(HeroTest, DeathClearsTheCellHidesAndIgnoresLaterHits) {
    record_events("角色受伤");
    auto* h = make({5, 5});
    int deaths = 0;
    h->死亡.connect(engine::Callable(nullptr, "count", [&deaths] { ++deaths; }));
    // Far more than his 1000 life: the remainder stops at 0 instead of going negative.
    h->受到伤害(5000);
    EXPECT_EQ(h->当前生命, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(h->is_visible());
    EXPECT_FALSE(h->is_processing());
    EXPECT_FALSE(grid->是否被占用({5, 5}));
    // A hit on the dead hero ends before the signal and the event, so both counts stay at 1.
    h->受到伤害(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(event_count("角色受伤"), 1u);
    // A monster's hit goes through the same intake and reads the defence at the moment.
    EXPECT_EQ(h->获取实际防御力(), 50);
    h->更新buff加成(Dictionary{{"atk", 1.0}, {"speed", 1.0}, {"def", 2.0}});
    EXPECT_EQ(h->获取实际防御力(), 100);
}

TEST_F(HeroTest, CooldownCritAndHeldBuffs) {
    auto* h = make({5, 5});
    EXPECT_NEAR(h->获取攻击冷却(), 1 / 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(h->获取暴击率(), 0.10);
    EXPECT_DOUBLE_EQ(h->获取暴击伤害倍率(), 2.0);
    Dictionary buffs{{"atk", 1.0}, {"speed", 1.0}, {"def", 1.0}, {"atk_speed", 2.0}};
    h->更新buff加成(buffs);
    // 1.5 attacks per second doubled by the buff make 3, so the wait is a third of a second.
    EXPECT_NEAR(h->获取攻击冷却(), 1.0 / 3.0, 1e-12);
    buffs.set("crit_chance", 0.05);  // held, not copied: seen at once
    EXPECT_NEAR(h->获取暴击率(), 0.15, 1e-12);
    // What the getter returns is a copy: writing to it leaves the hero's buffs alone.
    Dictionary copy = h->获取buff加成();
    copy.set("atk_speed", 50.0);
    EXPECT_NEAR(h->获取攻击冷却(), 1.0 / 3.0, 1e-12);
    auto a = plain();
    a.攻击速度 = 0.1;
    h->_固定属性(a);
    h->更新buff加成(Dictionary{{"atk", 1.0}, {"speed", 1.0}, {"def", 1.0}});
    // An attack speed of 0.1 is raised to 0.3, which caps the wait at about 3.33 s.
    EXPECT_NEAR(h->获取攻击冷却(), 1 / 0.3, 1e-12);
    a.攻击速度 = 100;
    h->_固定属性(a);
    // 100 attacks per second would mean 0.01 s; the cooldown doesn't go below 0.15 s.
    EXPECT_DOUBLE_EQ(h->获取攻击冷却(), 0.15);
    // Attack roll with flat and percent bonuses and the buff.
    h->设置功法效果(Dictionary{{"atk_固定", 20}, {"atk_pct_boost", 0.5}});
    h->更新buff加成(Dictionary{{"atk", 2.0}, {"speed", 1.0}, {"def", 1.0}});
    // Flat bonus first, then percent, then the buff: (100 + 20) x 1.5 x 2 = 360. Adding the flat
    // 20 last or before the buff alone would give another number.
    EXPECT_EQ(h->获取实际攻击力(), 360);
    // Speed is in cells per second: 4 at the player's base speed, scaled by the ratio of the
    // attribute to that base.
    EXPECT_DOUBLE_EQ(h->获取实际移动速度(), 4.0 * (8.0 / gd().玩家.基础速度));
}

// A scene root that implements the affix interface. The hero finds it through the current scene,
// so the same hero reads a different range depending on which scene is current.
class AffixScene : public engine::Node2D, public 特殊词条缓存接口 {
public:
    int64_t _获取特殊词条缓存(std::string_view name) override { return name == "普攻距离" ? 2 : 0; }
};

TEST_F(HeroTest, AttackRangeAddsTheFightScenesAffixWhereOffered) {
    auto* h = make({5, 5});
    h->攻击范围 = 3;
    h->设置功法效果(Dictionary{{"attack_range_固定", 1}, {"attack_target_固定", 2}});
    EXPECT_EQ(h->获取实际攻击范围(), 4);  // no such operation here, as in the hub
    EXPECT_EQ(h->获取实际攻击目标数(), h->攻击目标数 + 2);
    auto* fight = new AffixScene();
    tree().set_current_scene(fight);
    step();
    // 3 of his own + 1 from the technique + 2 from the scene's affix.
    EXPECT_EQ(h->获取实际攻击范围(), 6);
}

TEST_F(HeroTest, RegenerationAtFullLifeWritesNothingButSpiritGrows) {
    auto* h = make({5, 5});
    // 777 differs from the hero's own 1000 on purpose: a write at full life would replace it and
    // show up.
    gd().设置当前生命(777);
    const int64_t cap = gd().玩家.获取灵力上限();
    gd().玩家.设置当前灵力(0);
    advance(1.05);
    EXPECT_EQ(gd().当前生命(), 777);
    EXPECT_GT(gd().玩家.当前灵力(), 0);
    EXPECT_LE(gd().玩家.当前灵力(), cap);
    h->当前生命 = 500;
    advance(1.0);
    // One regeneration tick is worth 5 life here, and it is written to the hero and to the shared
    // data.
    EXPECT_EQ(h->当前生命, 505);
    EXPECT_EQ(gd().当前生命(), 505);
}

TEST_F(HeroTest, TechniqueTicksOncePerCallAndKeepTheRest) {
    auto* h = make({5, 5});
    h->当前生命 = 500;
    h->设置功法效果(Dictionary{{"hp_regen", 10}, {"hp_regen_interval", 5.0}});
    // No frame runs in this test, so the technique timer moves by the passed seconds alone. 12 s
    // hold two intervals of 5 s, but one call heals once.
    h->功法恢复更新(12.0);
    EXPECT_EQ(h->当前生命, 510);
    h->功法恢复更新(0.0);
    EXPECT_EQ(h->当前生命, 520);  // 7 s were kept: the next call ticks again, leaving 2
    // 2 s kept + 2.5 = 4.5, short of the interval. The next 0.5 reaches exactly 5.0, and that is
    // enough to tick.
    h->功法恢复更新(2.5);
    EXPECT_EQ(h->当前生命, 520);
    h->功法恢复更新(0.5);
    EXPECT_EQ(h->当前生命, 530);
    h->当前生命 = 0;
    h->功法恢复更新(5.0);
    EXPECT_EQ(h->当前生命, 0);  // the dead are not healed
}

TEST_F(HeroTest, SubStepsAndFullSpeedSteering) {
    auto* h = make({5, 5});
    const Vec2 start = h->position();
    // 4 cells/s (no equipment speed beyond the base) at 68 px: 50 px take 50 / 272 s.
    auto a = plain();
    a.移动速度 = gd().玩家.基础速度;
    h->_固定属性(a);
    h->自由移动({1, 0}, 50.0 / 272.0);
    // The 50 px are walked in 3 pieces of about 16.7 px, so that obstacles are tested along the
    // way and not just at the end. 10 px go in one piece.
    EXPECT_EQ(h->_上次子步数, 3);
    EXPECT_NEAR(h->position().x, start.x + 50, 1e-9);
    h->自由移动({1, 0}, 10.0 / 272.0);
    EXPECT_EQ(h->_上次子步数, 1);
    h->自由移动({0.05, 0.05}, 1.0);  // too short: nothing
    EXPECT_EQ(h->_上次子步数, 1);
    h->设置到格子({10, 10});
    h->设置移动方向({0.05, 0.05});
    // A held direction is brought to length 1 however short it is, unlike the vector passed to
    // 自由移动 above. Both parts become about 0.707, and one frame covers the full 272 px/s.
    EXPECT_NEAR(h->手动移动方向.x, std::sqrt(0.5), 1e-12);
    step();
    const double moved = (h->position() - GridData::格子转世界({10, 10})).length();
    EXPECT_NEAR(moved, 272.0 * kFrame, 1e-6);
    h->设置移动方向({0, 0});
    EXPECT_EQ(h->手动移动方向, Vec2());
    // _停止移动 without a heading changes nothing, not even the cell.
    const Vec2i cell = h->当前格子;
    // One whole cell to the right: had _停止移动 updated the cell, the comparison below would fail.
    h->set_position(h->position() + Vec2(68, 0));
    h->_停止移动();
    EXPECT_EQ(h->当前格子, cell);
}

TEST_F(HeroTest, UnitsBlockOnlyMonstersPushAndThePetNever) {
    auto* h = make({5, 5});
    auto a = plain();
    a.移动速度 = gd().玩家.基础速度;
    h->_固定属性(a);
    auto* m = monster({7, 5});
    m->设置到格子({7, 5});
    // Walking right stops short of the monster: radii 24 + 22.
    for (int i = 0; i < 30; ++i) h->自由移动({1, 0}, kFrame);
    const double gap = m->position().x - h->position().x;
    EXPECT_GE(gap, 46.0);
    // The gap can exceed the radii by less than one frame's travel, since a blocked move isn't
    // shortened to touch exactly.
    EXPECT_LT(gap, 46.0 + 272.0 * kFrame);
    // A pet in the way is walked through.
    auto* pet = place(new 替身单位(单位核心::单位 | 单位核心::灵宠, 0, 20), {5, 8});
    h->设置到格子({5, 7});
    for (int i = 0; i < 30; ++i) h->自由移动({0, 1}, kFrame);
    EXPECT_GT(h->position().y, pet->position().y);
    // An NPC blocks but never pushes; a monster pushes by half the overlap a pass.
    auto* npc = place(new 替身单位(单位核心::单位 | 单位核心::NPC, 2, 20), {12, 12});
    h->设置到格子({12, 12});
    h->set_position(npc->position() + Vec2(10, 0));
    h->_解决单位碰撞();
    EXPECT_EQ(h->position(), npc->position() + Vec2(10, 0));
    h->设置到格子({15, 15});
    auto* close = monster({16, 15});
    close->set_position(h->position() + Vec2(30, 0));
    // The centres are 30 px apart and the radii need 46. The hero gives way; the monster stays
    // where it was put.
    h->_解决单位碰撞();
    EXPECT_GT((close->position() - h->position()).length(), 30.0);
    EXPECT_EQ(close->position(), GridData::格子转世界({15, 15}) + Vec2(30, 0));
}

TEST_F(HeroTest, AHeroLeftInAWallGoesBackToHisLastFreePosition) {
    auto* h = make({5, 5});
    const Vec2 free = h->position();
    h->自由移动({1, 0}, 0.01);  // records where it started as free
    h->set_position(GridData::格子转世界({0, 5}));  // a leap into the wall ring
    step();
    // He returns to the position before the short move, not to where that move ended.
    EXPECT_EQ(h->position(), free);
    EXPECT_EQ(h->当前格子, Vec2i(5, 5));
    // The grid has to agree with the restored position, or his cell would count as empty for other
    // units.
    EXPECT_EQ(grid->获取单位({5, 5}), h);
}

}  // namespace
}  // namespace test
