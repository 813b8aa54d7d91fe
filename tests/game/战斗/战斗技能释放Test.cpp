/*
 * Casts techniques in an otherwise empty room and checks whom they hit, for how much, at what
 * moment and with which log line. The hero stands on cell (10, 10), from which the tests count
 * their distances, and has an attack of 100 unless a test changes it. A test places recording
 * monsters, then either casts a technique record, whose effects choose the mode, or calls one
 * execution step directly. Leaps, dashes and projectiles strike only as frames run, so their tests
 * advance the clock before reading the recorded hits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Area.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/空房战斗Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// Pixels along one side of a cell. Six cells are 408 pixels, and half a cell is the 34 that the
// map clamp keeps free at the borders.
constexpr double kCell = 68.0;

// A monster that records every hit it takes.
class 记录怪 : public 怪物通用脚本 {
public:
    // Stores the amount before the base class handles it, so the list holds what the technique
    // sent, whatever the base then does with the monster's life.
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool show) override {
        hits.push_back({d, crit});
        怪物通用脚本::受到攻击(d, crit, kind, attack, show);
    }
    struct 命中 {
        int64_t 伤害;
        bool 暴击;
    };
    std::vector<命中> hits;
};

// The lowest and highest attack are equal, which leaves the attack roll a single possible value
// and lets the tests expect exact damage.
PlayerData::全部属性 stats(int64_t attack) {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = attack;
    a.攻击速度 = 2.0;
    a.暴击伤害 = 0;  // with the technique's 100: a critical multiplier of 1
    a.移动速度 = 8.0;
    return a;
}

// The open room: the test places the enemies itself, and the hero of the fight casts. The speed
// level is the player record's own.
class ActiveSkillTest : public 空房战斗Fixture {
protected:
    ActiveSkillTest() : 空房战斗Fixture({.倍速档位 = 0}, {.属性 = stats(100)}) {}
    // Supplies the factory for the whirlwind's scene path, so that an AoE cast creates a real
    // whirlwind node that a test can find by type.
    void 登记场景() override { registry_.add(旋风攻击::场景路径, [] { return new 旋风攻击(); }); }
    void SetUp() override {
        // A fatal failure in the base set-up ends this one too, before the hero is dereferenced.
        ASSERT_NO_FATAL_FAILURE(空房战斗Fixture::SetUp());
        // The stored attack is a separate value from the snapshot's attack range. The whirlwind
        // takes its damage from this one, the direct hits from the snapshot.
        hero->攻击力 = 100;
    }
    记录怪* enemy(Vec2i cell) { return 放怪<记录怪>(cell); }
    // Takes pixels instead of a cell, for limits that fall between cells, such as 136 against 137.
    记录怪* enemy_at(Vec2 p) { return 放怪<记录怪>(p); }
    // The log's lines, without the line break after the last.
    std::string log_text() {
        std::string t = 日志();
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t;
    }
    // A record of its own id each time (effects are cached by id and level).
    Dictionary skill(const Dictionary& effects, std::string_view name = "技") {
        // The counter starts again with each test, since GoogleTest builds a new fixture object
        // for each one. Ids therefore differ within a test, not across tests.
        return Dictionary{{"id", "s" + std::to_string(++ids_)}, {"name", name}, {"level", 1}, {"effects", effects}};
    }
    bool cast(const Dictionary& record) { return skills->释放装备功法(record, hero); }
    // Adds up hits, not monsters struck, so a second strike on the same monster raises the total
    // as well.
    static int total_hits(const std::vector<记录怪*>& list) {
        int n = 0;
        for (auto* u : list) n += int(u->hits.size());
        return n;
    }

    int ids_ = 0;
};

// With attack 101 and a critical multiplier of 1.5 the product is 151.5, which must become 152.
// The returned record keeps the amount before the critical, 101, beside the amount dealt.
TEST_F(ActiveSkillTest, TheSkillHitRoundsTheCriticalDamageHalvesAwayFromZero) {
    auto* e = enemy({11, 10});
    auto a = stats(101);
    // A rate of 100 makes the critical certain, so the expected damage does not depend on chance.
    a.暴击率 = 100;
    a.暴击伤害 = 50;  // multiplier 1.5
    hero->_固定属性(a);
    const auto hit = 战斗技能::_技能命中(hero, e, 1.0);
    EXPECT_EQ(hit.基础, 101);
    EXPECT_EQ(hit.伤害, 152);
    EXPECT_TRUE(hit.暴击);
    ASSERT_EQ(e->hits.size(), 1u);
    EXPECT_EQ(e->hits[0].伤害, 152);

    // The skill-damage bonus and the armour break come with the snapshot; at least 1 is dealt.
    struct Case {
        int64_t attack, defence;
        double skill_bonus, armour_break, mult;
        int64_t expect;
    };
    // Each row isolates one factor. For example 1000 with a 50 % skill bonus gives 1500, and
    // attack 1 at a multiplier of 0.1 gives 0.1, which is lifted to 1.
    const Case cases[] = {
        {1000, 0, 50, 0, 1.0, 1500},
        {1000, 0, 0, 0, 0.33, 330},
        {1000, 88000, 0, 0, 1.0, 500},    // half the attack against 88000 defence
        {1000, 88000, 0, 100, 1.0, 1000},  // broken through
        {1, 0, 0, 0, 0.1, 1},
    };
    for (const Case& c : cases) {
        auto b = stats(c.attack);
        b.技能伤害加成 = c.skill_bonus;
        b.破甲 = c.armour_break;
        // The snapshot and the defence are both set again for each row, because hero and enemy are
        // shared and would otherwise keep the previous row's values.
        hero->_固定属性(b);
        e->防御力 = c.defence;
        EXPECT_EQ(战斗技能::_技能命中(hero, e, c.mult).伤害, c.expect) << c.attack << " " << c.defence;
    }
}

// Attributes are read through a snapshot that lasts for one frame. A level gained within the frame
// must change neither the attributes nor the hits until the next frame begins.
TEST_F(ActiveSkillTest, ALevelUpBetweenFramesShowsInTheNextFramesHits) {
    auto* e = enemy({11, 10});
    // Drops the present snapshot, so that the next read builds one from the player record, whose
    // level this test raises.
    hero->丢弃属性快照();
    const int64_t before = hero->属性().攻击力最大值;
    战斗技能::_技能命中(hero, e, 1.0);
    gd().玩家.设置等级(gd().玩家.等级() + 500);
    // The same frame keeps its snapshot.
    战斗技能::_技能命中(hero, e, 1.0);
    EXPECT_EQ(hero->属性().攻击力最大值, before);
    frame();
    // Compares the new lowest attack with twice the old highest. Without this gap the damage
    // comparison at the end would prove nothing, hence the ASSERT.
    ASSERT_GT(hero->属性().攻击力最小值, 2 * before);
    战斗技能::_技能命中(hero, e, 1.0);
    EXPECT_GT(e->hits[2].伤害, 2 * std::max(e->hits[0].伤害, e->hits[1].伤害));
}

// The effects' "type" decides here: passive and aura succeed before any target is looked for, each
// with its own log line.
TEST_F(ActiveSkillTest, PassiveAndAuraAnswerTrueWithoutAnyEnemy) {
    EXPECT_TRUE(cast(skill(Dictionary{{"type", "passive"}}, "静心")));
    EXPECT_NE(log_text().find("[color=#5cb874]静心：被动生效[/color]"), std::string::npos);
    EXPECT_TRUE(cast(skill(Dictionary{{"type", "aura"}}, "威压")));
    EXPECT_NE(log_text().find("[color=#e0b14a]威压：光环展开[/color]"), std::string::npos);
    // Nothing happens for an empty record or without a hero.
    EXPECT_FALSE(skills->释放装备功法(Dictionary(), hero));
    // Even a passive, which needs no target, is refused when there is no hero.
    EXPECT_FALSE(skills->释放装备功法(skill(Dictionary{{"type", "passive"}}), nullptr));
}

// The effects name no range, so the reach is the default of 3 cells. The line carries the mode's
// own name, not the record's, and an AoE without a victim still counts as cast.
TEST_F(ActiveSkillTest, AoeWithNoEnemyInReachStillSpawnsItsWhirlwindAndLogsNoHit) {
    enemy({20, 10});  // 10 cells away
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "aoe"}, {"damage_mult", 2.0}})));
    EXPECT_NE(log_text().find("[color=#e0b14a]旋风斩：AoE(3格) 命中 0[/color]"), std::string::npos);
    旋风攻击* w = nullptr;
    for (engine::Node* n : s->children())
        if (auto* x = dynamic_cast<旋风攻击*>(n)) w = x;
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->持续时间, 2.5);
    EXPECT_DOUBLE_EQ(w->攻击半径, 3 * kCell);
    EXPECT_EQ(w->伤害值, 200);  // stored attack x F, no bonus, no crit
    // A weak handle can be asked after the node has been freed, where the raw pointer would
    // dangle.
    const engine::Weak<旋风攻击> kept(w);
    // After 2.4 s the whirlwind is still within its 2.5 s. The further 0.6 s makes 3.0 s, past the
    // 2.7 s at which the fade has ended.
    advance(2.4);
    EXPECT_NE(kept.get(), nullptr);
    advance(0.6);  // 2.5 s, then its 0.2 s fade
    EXPECT_EQ(kept.get(), nullptr);
}

// Distance is the larger of the column and row differences. Cell (13, 12) is max(3, 2) = 3 away
// and is hit with a reach of 3, though a straight line would measure about 3.6.
TEST_F(ActiveSkillTest, TheAreaHitMeasuresOnTheUnitsOwnCells) {
    auto* near = enemy({13, 12});  // 3 columns, 2 rows
    auto* far = enemy({14, 10});   // 4 columns
    // Pixel positions that would say the opposite.
    near->set_position(GridData::格子转世界({20, 20}));
    // Ten pixels from the hero, yet four columns away by its own cell. A pixel measurement would
    // hit this enemy and miss the other.
    far->set_position(at() + Vec2(10, 0));
    EXPECT_EQ(skills->_执行AoE(hero, 3, 1.0), 1);
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_TRUE(far->hits.empty());

    // An invisible or dead enemy is not hit.
    auto* hidden = enemy({11, 10});
    hidden->hide();
    auto* dead = enemy({10, 11});
    dead->当前生命 = 0;
    // The result is again 1, for the near enemy alone, although the hidden and the dead one both
    // stand a single cell from the hero.
    EXPECT_EQ(skills->_执行AoE(hero, 3, 1.0), 1);
    EXPECT_TRUE(hidden->hits.empty());
    EXPECT_TRUE(dead->hits.empty());
}

TEST_F(ActiveSkillTest, HeavenPunishmentCountsBoltsUpToTwelveAndStrikesEachChosenEnemyOnce) {
    // A gem whose growth per level is empty, so its bonus is the plain 4 written here.
    const Dictionary gem{{"id", "g_t"}, {"等级", 1}, {"效果", Dictionary{{"目标加成", 4}}},
                         {"升级", Dictionary{{"每级", Dictionary()}}}};
    const Dictionary record{{"id", "hp"},
                            {"name", "神罚"},
                            {"level", 1},
                            {"gems", Array{gem}},
                            {"effects", Dictionary{{"target", "heaven_punishment"}, {"lightning_count", 5}}}};
    // Record, gem and talent add up to 5 + 4 + 5 = 14 bolts, which the limit cuts to 12. Sixteen
    // enemies are placed so that the limit, not a lack of targets, decides.
    auto a = stats(100);
    a.神罚目标数加成 = 5;
    a.神罚伤害加成 = 50;
    hero->_固定属性(a);
    std::vector<记录怪*> many;
    for (int i = 0; i < 16; ++i) many.push_back(enemy({2 + i, 3}));
    EXPECT_TRUE(cast(record));
    EXPECT_EQ(total_hits(many), 12);
    for (auto* u : many) {
        EXPECT_LE(u->hits.size(), 1u);
        if (!u->hits.empty()) {
            EXPECT_EQ(u->hits[0].伤害, 150);  // M x (1 + talent 50 %)
        }
    }

    for (auto* u : many) u->queue_free();
    frame();
    // With fewer enemies than bolts the surplus is dropped: each of the three is struck once, not
    // four times.
    std::vector<记录怪*> three{enemy({3, 3}), enemy({4, 4}), enemy({5, 5})};
    EXPECT_TRUE(cast(record));
    for (auto* u : three) EXPECT_EQ(u->hits.size(), 1u);

    for (auto* u : three) u->queue_free();
    frame();
    EXPECT_FALSE(cast(record));
}

// The weapon's affixes act like the talents: 5 + 2 = 7 bolts among nine enemies, each for 100 x
// 1.2 = 120.
TEST_F(ActiveSkillTest, HeavenPunishmentCountsTheWornWeaponsAffixes) {
    gd().已装备栏.set("武器", Dictionary{{"词条", Array{Dictionary{{"final_stats", Dictionary{{"神罚目标数", 2}, {"神罚伤害", 20}}}}}}});
    std::vector<记录怪*> many;
    for (int i = 0; i < 9; ++i) many.push_back(enemy({2 + i, 4}));
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "heaven_punishment"}, {"lightning_count", 5}})));
    EXPECT_EQ(total_hits(many), 7);
    for (auto* u : many)
        if (!u->hits.empty()) {
            EXPECT_EQ(u->hits[0].伤害, 120);
        }
}

// The landing point is the enemy with the most others inside the splash radius. Both pairs score
// the same at first, so the enemy placed first is chosen.
TEST_F(ActiveSkillTest, LeapSmashPicksTheDensestGroupAndTheEarlierOfEquals) {
    // Two pairs, each pair 1 cell apart; no other enemy within 2 cells of either.
    auto* a1 = enemy({12, 10});
    enemy({13, 10});
    enemy({10, 14});
    enemy({10, 15});
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "leap_smash"}, {"splash", 1}})));
    advance(0.5);
    EXPECT_EQ(hero->当前格子, a1->当前格子);
    EXPECT_EQ(hero->global_position(), a1->global_position());
    // A third beside the later pair makes its middle the densest point.
    enemy({10, 16});
    // From (10, 15) a splash of 1 covers rows 14 to 16, three enemies, while the first pair still
    // offers two.
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "leap_smash"}, {"splash", 1}})));
    advance(0.5);
    EXPECT_EQ(hero->当前格子, Vec2i(10, 15));
    // Without an enemy in reach: refused with its line.
    for (engine::Node* n : tree().nodes_in_group("enemy")) n->queue_free();
    frame();
    // The hero now stands on (10, 15), so this enemy is 14 rows away and far outside the range of
    // 3.
    enemy({1, 1});
    清日志();
    EXPECT_FALSE(cast(skill(Dictionary{{"target", "leap_smash"}, {"range", 3}})));
    EXPECT_NE(log_text().find("[color=#e85d3a]技：3格内无目标[/color]"), std::string::npos);
}

// A splash of 2 cells is 136 pixels around the landing point: the enemy at exactly 136 is hit, the
// one at 137 is spared.
TEST_F(ActiveSkillTest, TheLeapLandsAfterItsTimeWithCollisionOffAndSplashesByPixelDistance) {
    hero->手动控制中 = true;
    auto* target = enemy({14, 10});
    // Kept before the leap, since the landing must match the point where the target stood at
    // take-off.
    const Vec2 landing = target->global_position();
    auto* in = enemy_at(landing + Vec2(136, 0));
    auto* out = enemy_at(landing + Vec2(0, 137));
    skills->_执行崩山击(hero, target, 2, 1.0, "崩山击");
    EXPECT_FALSE(hero->手动控制中);
    frame();
    EXPECT_FALSE(hero->碰撞体()->is_enabled());
    // The target dies mid-leap: the hero still lands where it stood.
    target->当前生命 = 0;
    advance(0.25);
    EXPECT_TRUE(in->hits.empty());
    EXPECT_NE(hero->global_position(), landing);
    advance(0.15);
    EXPECT_EQ(hero->global_position(), landing);
    EXPECT_EQ(hero->当前格子, Vec2i(14, 10));
    EXPECT_EQ(in->hits.size(), 1u);
    EXPECT_TRUE(out->hits.empty());
    EXPECT_TRUE(target->hits.empty());
    frame();
    EXPECT_TRUE(hero->碰撞体()->is_enabled());
    EXPECT_NE(s->get_node("崩山击"), nullptr);  // the slam visual
}

// Of five entries one is dead and one null. The three live ones take about 0.48 s, or 0.16 s each;
// if the others paused too it would be 0.8 s. The log still counts all five.
TEST_F(ActiveSkillTest, ADashSkipsTheDeadWithoutAPauseAndLogsEveryEntry) {
    std::vector<记录怪*> e{enemy({12, 10}), enemy({13, 12}), enemy({8, 8}), enemy({6, 10}), enemy({10, 6})};
    e[1]->当前生命 = 0;
    e[3]->queue_free();
    frame();
    // The freed monster is passed as null, because its old pointer is no longer valid; for the
    // same reason the sum of hits below leaves it out.
    std::vector<单位核心*> list{e[0], e[1], e[2], nullptr, e[4]};
    s->set_process(false);  // its steering step would overwrite the flag every frame
    hero->手动控制中 = true;
    skills->_执行狂风骤雨(hero, list, 1.0, "狂风骤雨");
    // Manual control and collision are off for the length of the dash, and both must be back once
    // the closing line has been logged.
    EXPECT_FALSE(hero->手动控制中);
    EXPECT_EQ(hero->碰撞体()->collision_layer(), 0u);
    EXPECT_EQ(hero->get_node_as<engine::PhysicsBody>("主体")->collision_mask(), 0u);
    double t = 0;
    // Steps frame by frame to time the closing line. The 2 s limit turns a line that does not come
    // into a failure instead of an endless loop.
    while (log_text().find("连斩") == std::string::npos && t < 2.0) {
        frame();
        t += 1.0 / 60.0;
    }
    EXPECT_NEAR(t, 0.48, 0.05);
    EXPECT_NE(log_text().find("[color=#e0b14a]狂风骤雨：连斩5次[/color]"), std::string::npos);
    EXPECT_EQ(e[0]->hits.size() + e[2]->hits.size() + e[4]->hits.size(), 3u);
    EXPECT_TRUE(hero->手动控制中);
    EXPECT_EQ(hero->碰撞体()->collision_layer(), 1u);
    EXPECT_EQ(hero->get_node_as<engine::PhysicsBody>("主体")->collision_layer(), 1u);
}

TEST_F(ActiveSkillTest, ADashStopsWithoutItsLineWhenTheHeroDies) {
    std::vector<单位核心*> list{enemy({12, 10}), enemy({14, 10})};
    skills->_执行狂风骤雨(hero, list, 1.0, "狂风骤雨");
    advance(0.1);
    hero->当前生命 = 0;
    // Far longer than two entries need, so the missing line means that the dash stopped, not that
    // it is still running.
    advance(1.0);
    EXPECT_EQ(log_text().find("连斩"), std::string::npos);
    EXPECT_FALSE(hero->手动控制中);
}

// The list is drawn with repetition, so one live enemy can fill all three entries. Without a live
// enemy the cast is refused, in the log and on the hint label.
TEST_F(ActiveSkillTest, TheDashModeDrawsItsListFromTheLiveEnemiesAndRefusesWithoutAny) {
    auto* only = enemy({12, 10});
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "multi_dash"}, {"hit_count", 3}}, "风")));
    advance(1.0);
    EXPECT_EQ(only->hits.size(), 3u);  // one enemy drawn three times
    EXPECT_NE(log_text().find("风：连斩3次"), std::string::npos);

    only->queue_free();
    frame();
    EXPECT_FALSE(cast(skill(Dictionary{{"target", "multi_dash"}}, "风")));
    EXPECT_NE(log_text().find("[color=#e85d3a]风：无法使用（无存活敌人）[/color]"), std::string::npos);
    EXPECT_EQ(s->_提示标签->text(), "风：无存活敌人");
}

TEST_F(ActiveSkillTest, SingleShotTakesRangeThenRadiusThenTenCells) {
    struct Case {
        Dictionary effects;
        int cells_away;
        bool cast;
    };
    // "range" wins over "radius", which is why the first row refuses 3 cells despite a radius of
    // 8. The limit itself is in reach: 3 cells at radius 3 and 10 at the default pass, 11 does
    // not.
    const Case cases[] = {
        {Dictionary{{"target", "single_shot"}, {"range", 2}, {"radius", 8}}, 3, false},
        {Dictionary{{"target", "single_shot"}, {"radius", 3}}, 3, true},
        {Dictionary{{"target", "single_shot"}, {"radius", 2}}, 3, false},
        {Dictionary{{"target", "single_shot"}}, 10, true},
        {Dictionary{{"target", "single_shot"}}, 11, false},
    };
    for (const Case& c : cases) {
        auto* e = enemy_at(at() + Vec2(c.cells_away * kCell, 0));
        清日志();
        EXPECT_EQ(cast(skill(c.effects, "火球")), c.cast) << c.cells_away;
        if (!c.cast) {
            EXPECT_NE(log_text().find("[color=#e85d3a]火球：附近无目标（共1敌人）[/color]"), std::string::npos);
        }
        // The refusal counts the live enemies, including those out of reach, so each row must
        // leave the room empty for the next.
        e->queue_free();
        frame();
    }
}

TEST_F(ActiveSkillTest, SingleShotLaunchesAtTheNearestFirstAndTheirHitsLand) {
    // Placed farthest first, so that the order of placing cannot give the right answer. At 6 cells
    // it is inside the default reach and is left out only because two fireballs are launched.
    auto* far = enemy({16, 10});
    auto* nearest = enemy({11, 10});
    auto* mid = enemy({13, 10});
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "single_shot"}, {"fireball_count", 2}}, "火球")));
    EXPECT_NE(log_text().find("[color=#4a8fbf]火球：对2个目标发射[/color]"), std::string::npos);
    advance(0.5);
    EXPECT_EQ(nearest->hits.size(), 1u);
    EXPECT_EQ(mid->hits.size(), 1u);
    EXPECT_TRUE(far->hits.empty());
}

// Range 5 plus the gem's 1 is 6 cells, or 408 pixels. Repeating the cast shows that the bonus
// neither disappears, which would leave 340 pixels, nor adds up, which would let the later 409
// pass.
TEST_F(ActiveSkillTest, ChainAcceptsItsRangeWithTheGemBonusOnEveryCast) {
    const Dictionary gem{{"id", "g_r"}, {"等级", 1}, {"效果", Dictionary{{"范围加成", 1}}},
                         {"升级", Dictionary{{"每级", Dictionary()}}}};
    const Dictionary record{{"id", "chain"}, {"name", "雷"}, {"level", 1}, {"gems", Array{gem}},
                            {"effects", Dictionary{{"target", "chain"}, {"range", 5}}}};
    auto* e = enemy_at(at() + Vec2(408, 0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cast(record)) << i;
    e->set_position(at() + Vec2(409, 0));
    EXPECT_FALSE(cast(record));
    // The whole log is empty, so the three accepted casts wrote nothing either.
    EXPECT_EQ(log_text(), "");  // refused without a line
    e->queue_free();
    frame();
    EXPECT_FALSE(cast(record));
}

// Unlike the area hit, this mode derives the enemy's cell from its world position, so the position
// decides where it disagrees with the enemy's own cell.
TEST_F(ActiveSkillTest, SingleChecksCellsFromTheWorldPositionAndSetsTheAttackTimer) {
    hero->攻击范围 = 2;
    // Its own cell says 1 away, its position 3 cells away.
    auto* e = enemy({11, 10});
    e->set_position(at() + Vec2(3 * kCell, 0));
    EXPECT_FALSE(cast(skill(Dictionary{}, "斩")));
    EXPECT_NE(log_text().find("[color=#e85d3a]斩：目标超出攻击范围[/color]"), std::string::npos);
    EXPECT_TRUE(e->hits.empty());

    e->set_position(at() + Vec2(2 * kCell, 0));
    // Cleared first, so that the full cooldown found afterwards can only come from the cast.
    hero->攻击冷却计时 = 0;
    EXPECT_TRUE(cast(skill(Dictionary{{"damage_mult", 1.5}}, "斩")));
    ASSERT_EQ(e->hits.size(), 1u);
    EXPECT_EQ(e->hits[0].伤害, 150);
    EXPECT_DOUBLE_EQ(hero->攻击冷却计时, hero->获取攻击冷却());

    e->queue_free();
    frame();
    清日志();
    EXPECT_FALSE(cast(skill(Dictionary{{"target", "unknown"}}, "斩")));  // an unknown mode is "single"
    // The wording differs from the refusal above: that one had an enemy out of range, here there
    // is none at all.
    EXPECT_NE(log_text().find("[color=#e85d3a]斩：攻击范围内无目标[/color]"), std::string::npos);
}

TEST_F(ActiveSkillTest, TheRefusalsOfTheOtherModes) {
    struct Case {
        const char* target;
        const char* line;  // "" for none
    };
    // The last row has to stay last: heaven's punishment reaches the whole room, so the far enemy
    // is freed for it, and the other rows need that enemy alive.
    const Case cases[] = {
        {"fire_wall", "[color=#e85d3a]技：攻击范围内无目标[/color]"},
        {"bomb_shot", "[color=#e85d3a]技：攻击范围内无目标[/color]"},
        {"chain", ""},
        {"heaven_punishment", ""},
    };
    auto* far = enemy({1, 1});  // alive, out of every reach
    (void)far;
    for (const Case& c : cases) {
        清日志();
        const bool needs_none = std::string_view(c.target) == "heaven_punishment";
        if (needs_none) {
            far->queue_free();
            frame();
        }
        EXPECT_FALSE(cast(skill(Dictionary{{"target", c.target}}))) << c.target;
        // Compares the whole log, so an additional line fails as well.
        EXPECT_EQ(log_text(), std::string(c.line)) << c.target;
    }
    // The modes whose execution comes later answer true once their targets are there.
    enemy({11, 10});
    for (const char* t : {"fire_wall", "afterimage_burst"}) EXPECT_TRUE(cast(skill(Dictionary{{"target", t}}))) << t;
    EXPECT_TRUE(cast(skill(Dictionary{{"target", "bomb_shot"}})));
    EXPECT_NE(log_text().find("[color=#4a8fbf]技：发射1个火球[/color]"), std::string::npos);
}

TEST_F(ActiveSkillTest, NearestVisibleLiveEnemyAndTheClamp) {
    EXPECT_EQ(skills->_获取最近存活敌人(at()), nullptr);
    auto* hidden = enemy({11, 10});
    hidden->hide();
    EXPECT_EQ(skills->_获取最近存活敌人(at()), nullptr);
    // Three cells away, like the next enemy. The hidden one at a single cell must not shadow
    // either of them.
    auto* a = enemy({13, 10});
    enemy({10, 13});  // as near: the first wins
    EXPECT_EQ(skills->_获取最近存活敌人(at()), a);

    const int w = m->网格数据->网格宽度, h = m->网格数据->网格高度;
    // A point is held half a cell inside the map: -500 becomes 34, and an excessive y becomes the
    // map height less 34. A point already inside is returned unchanged.
    EXPECT_EQ(skills->_钳制到地图内({-500, 99999}), Vec2(34, h * kCell - 34));
    EXPECT_EQ(skills->_钳制到地图内({99999, 5}), Vec2(w * kCell - 34, 34));
    EXPECT_EQ(skills->_钳制到地图内({200, 300}), Vec2(200, 300));
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// Goes through the scene's button handler, which adds cost and cooldown to the cast. A refused
// cast must take neither; a successful one takes 10 of the 15 mana and starts 4 s.
TEST_F(ActiveSkillTest, TheButtonChargesACastAndNothingForARefusal) {
    Dictionary leap{{"id", "active_leap"},
                    {"name", "崩山击"},
                    {"level", 1},
                    {"cooldown", 4.0},
                    {"cost", Dictionary{{"type", "mp"}, {"value", 10}}},
                    {"effects", Dictionary{{"type", "active"}, {"target", "leap_smash"}, {"range", 4}}}};
    gd().已装备功法.resize(4);
    gd().已装备功法[1] = leap;
    gd().已解锁功法ID.set("active_leap", true);
    gd().设置当前灵力(15);
    auto* far = enemy({20, 20});
    frame();
    // Buttons count from 1 and the arrays from 0, so button 2 casts the technique at index 1.
    s->_on_技能释放(2);  // nobody within 4 cells
    EXPECT_EQ(gd().当前灵力(), 15);
    EXPECT_EQ(s->_技能冷却剩余[1], 0.0);
    EXPECT_NE(log_text().find("崩山击：4格内无目标"), std::string::npos);

    far->set_position(at() + Vec2(3 * kCell, 0));
    frame();
    s->_on_技能释放(2);
    EXPECT_EQ(gd().当前灵力(), 5);
    // Read before another frame runs, hence exactly 4.0 with nothing counted down yet.
    EXPECT_EQ(s->_技能冷却剩余[1], 4.0);
    advance(0.5);
    EXPECT_EQ(far->hits.size(), 1u);
}

}  // namespace
}  // namespace test
