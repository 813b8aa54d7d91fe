/*
 * Fires the hero's two gun skills, 开枪 as a fan and MP5 as a burst along one line, and checks where
 * bullets start, what they hit and how they end. Shots go through the skill module, or a bullet is
 * taken from its pool, initialised, added to the scene and placed by hand. A bullet ends at its
 * range or a wall, fades and goes back to the pool. Bullets of a volley may share a record that
 * gathers their damage, so the hero is healed once when the last one ends. Hero and enemies have
 * processing off, so positions stay as set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/穿透子弹.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/空房战斗Fixture.h"

using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

constexpr double kPi = std::numbers::pi;

// A monster that records the damage of every hit it takes.
class 靶子 : public 怪物通用脚本 {
public:
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool show) override {
        // Noted before the base class handles it, so the list holds the damage as the bullet dealt
        // it, a killing hit included.
        hits.push_back(d);
        怪物通用脚本::受到攻击(d, crit, kind, attack, show);
    }
    std::vector<int64_t> hits;
};

PlayerData::全部属性 stats(int64_t attack) {
    PlayerData::全部属性 a;
    // Equal minimum and maximum make damage exact: 100 at a multiplier of 1, 50 at 0.5.
    a.攻击力最小值 = a.攻击力最大值 = attack;
    a.攻击速度 = 0.01;
    a.暴击伤害 = 0;
    a.移动速度 = 8.0;
    a.生命偷取 = 100;  // a heal equals the damage it is given
    return a;
}

// The open room with the hero, standing still, on cell (5, 10); the test places the enemies.
class GunTest : public 空房战斗Fixture {
protected:
    GunTest() : 空房战斗Fixture({.自动战斗 = false}, {.属性 = stats(100), .主角格子 = {5, 10}}) {}
    void SetUp() override {
        // A fatal failure in the base set-up does not stop this function by itself; the macro
        // returns here before hero is used.
        ASSERT_NO_FATAL_FAILURE(空房战斗Fixture::SetUp());
        hero->攻击力 = 100;
        hero->set_process(false);
        hero->set_physics_process(false);
        // The huge maximum leaves room for every heal, so none is cut off at full life.
        hero->最大生命 = 1000000000;
        hero->当前生命 = 1000;
    }
    void TearDown() override {
        技能特效系统::释放进程状态();
        空房战斗Fixture::TearDown();
    }
    靶子* enemy_at(Vec2 p) {
        auto* u = 放怪<靶子>(p);
        u->set_process(false);
        u->set_physics_process(false);
        return u;
    }
    Dictionary gun(const Dictionary& effects) {
        // Every record gets a fresh id, so two guns of one test are never the same skill.
        return Dictionary{{"id", "g" + std::to_string(++ids_)}, {"name", "枪"}, {"level", 1}, {"effects", effects}};
    }
    std::vector<穿透子弹*> bullets() {
        // Looks only at direct children of the scene: bullets in flight, waiting or fading count,
        // while those back in the pool have no parent and do not.
        std::vector<穿透子弹*> out;
        for (engine::Node* n : s->children())
            if (auto* b = dynamic_cast<穿透子弹*>(n)) out.push_back(b);
        return out;
    }
    // Steps of 1/60 s until the given game time has passed.
    void run(double seconds) { tree().step_seconds(seconds, 1.0 / 60.0); }
    // Counts from a life of 1000, so a test must set 当前生命 back to 1000 before each new
    // measurement.
    int64_t healed() { return hero->当前生命 - 1000; }

    int ids_ = 0;
};

TEST(GunAngles, FanAndRing) {
    struct Case {
        int64_t n;
        std::vector<double> angles;
    };
    // The aim, 0, less half the spread of 0.9. Pellets are spread evenly from edge to edge, so
    // five lie 0.9 / 4 = 0.225 apart, while a single one takes the aim itself.
    const double start = 0.0 - 0.45;
    for (const Case& c : {Case{3, {-0.45, 0.0, 0.45}}, Case{5, {-0.45, -0.225, 0.0, 0.225, 0.45}}, Case{1, {0.0}},
                        Case{2, {-0.45, 0.45}}}) {
        for (int64_t i = 0; i < c.n; ++i)
            EXPECT_NEAR(战斗技能::_计算子弹发射角度(i, c.n, start, 0.9, false), c.angles[size_t(i)], 1e-9) << c.n;
    }
    // Ring angles may differ from call to call, hence the many rounds. Each of the four bullets
    // keeps to its own quarter: bullet 0 between 0 and 90 degrees, bullet 1 between 90 and 180.
    for (int round = 0; round < 50; ++round) {
        for (int64_t i = 0; i < 4; ++i) {
            const double a = 战斗技能::_计算子弹发射角度(i, 4, start, 0.9, true);
            const double centre = (45.0 + 90.0 * double(i)) * kPi / 180.0;
            EXPECT_LE(std::abs(a - centre), kPi / 4 + 1e-9);
        }
    }
}

TEST_F(GunTest, ShotNumbersTakeDefaultsGemsAndAffixes) {
    s->_特殊词条缓存.构建({}, {}, Dictionary{{"开枪范围", 2}, {"开枪子弹", 2}, {"MP5子弹", 1}});
    const auto g = skills->_枪械参数(gun(Dictionary{{"bullet_count", 0}}), false);
    // 850 plus two cells of 68 gives 986, so the range affix counts in cells.
    EXPECT_DOUBLE_EQ(g.射程, 986.0);
    EXPECT_EQ(g.数量, 3);  // 1 for a count of 0, plus the two of the affix
    EXPECT_DOUBLE_EQ(g.倍率, 4.0);
    EXPECT_DOUBLE_EQ(g.速度, 1100.0);
    EXPECT_DOUBLE_EQ(g.命中半径, 52.0);
    const auto p = skills->_枪械参数(gun(Dictionary{{"bullet_range", 500.0}}), true);
    EXPECT_DOUBLE_EQ(p.射程, 500.0);  // no range affix for the MP5
    // Three by default plus one from the MP5's own affix; the two of 开枪子弹 do not count here.
    EXPECT_EQ(p.数量, 4);
    EXPECT_DOUBLE_EQ(p.倍率, 2.0);
}

TEST_F(GunTest, GunFanLeavesAheadOfTheHeroTurnedToEachPellet) {
    enemy_at(at() + Vec2(400, 0));
    // Without a given target the skill finds the enemy itself; it stands due east, so the aim is 0
    // and the rotations equal the fan angles.
    skills->_执行开枪(hero, nullptr, gun(Dictionary{{"bullet_count", 3}}));
    auto list = bullets();
    ASSERT_EQ(list.size(), 3u);
    const double expect[] = {-0.45, 0.0, 0.45};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(list[i]->rotation(), expect[i], 1e-9);
        // Each pellet starts 42 units from the hero in its own direction, not at his centre.
        EXPECT_NEAR(list[i]->global_position().distance_to(at()), 42.0, 1e-6);
        EXPECT_EQ(list[i]->z_index(), hero->z_index() - 1);
        EXPECT_TRUE(list[i]->is_visible());
        EXPECT_DOUBLE_EQ(list[i]->命中半径, 52.0);
    }
    EXPECT_NE(日志().find("开枪：3 颗子弹穿透射击"), std::string::npos);
}

TEST_F(GunTest, AOneBulletVolleyFliesAlongTheAim) {
    // Aim straight down-right at a lone enemy: the single bullet takes that very line and hits it.
    靶子* e = enemy_at(at() + Vec2(300, 300));
    skills->_执行开枪(hero, nullptr, gun(Dictionary{{"bullet_count", 1}}));
    auto list = bullets();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->rotation(), kPi / 4, 1e-9);
    const Vec2 off = list[0]->global_position() - at();
    EXPECT_NEAR(std::atan2(off.y, off.x), kPi / 4, 1e-9);
    // The enemy is 424 units away and the bullet starts at 42, so at 1100 a second it arrives in
    // about 0.35 s, well within its range.
    run(0.6);
    EXPECT_EQ(e->hits.size(), 1u);
}

TEST_F(GunTest, NothingToAimAtFiresNothingButARingNeedsNoAim) {
    skills->_执行开枪(hero, nullptr, gun({}));
    skills->_执行MP5(hero, nullptr, gun({}));
    EXPECT_TRUE(bullets().empty());
    // A shot that finds no target leaves no log line either.
    EXPECT_EQ(日志(), "");
    // A null hero is accepted and fires nothing.
    skills->_执行开枪(nullptr, nullptr, gun({}));
    EXPECT_TRUE(bullets().empty());
}

TEST_F(GunTest, MP5BurstLeavesOneSpotOneTenthOfASecondApart) {
    enemy_at(at() + Vec2(0, 600));  // due south
    const Vec2 spot = at() + Vec2(0, 42);
    skills->_执行MP5(hero, nullptr, gun({}));
    auto list = bullets();
    // All three exist from the start; the later two wait hidden at the muzzle until their delay of
    // 0.1 or 0.2 s is over.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(日志().find("MP5：3 发子弹逐发连射"), std::string::npos);
    hero->设置到格子({12, 3});  // the burst does not follow him
    // Tells for each bullet, in firing order, whether it has left the common starting spot.
    const auto moved = [&] {
        std::vector<bool> out;
        for (auto* b : list) out.push_back(b->global_position().distance_to(spot) > 1e-6);
        return out;
    };
    tree().step_frames(1, 0.05);
    EXPECT_EQ(moved(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(list[1]->is_visible());
    tree().step_frames(1, 0.051);  // 0.101 s: the second starts; it flies from the next frame
    EXPECT_TRUE(list[1]->is_visible());
    EXPECT_EQ(moved(), (std::vector<bool>{true, false, false}));
    // At 0.151 s the second bullet has had its first frame of flight, while the third still waits.
    tree().step_frames(1, 0.05);
    EXPECT_EQ(moved(), (std::vector<bool>{true, true, false}));
    tree().step_frames(1, 0.05);  // 0.201 s
    tree().step_frames(1, 0.01);
    EXPECT_EQ(moved(), (std::vector<bool>{true, true, true}));
    // An unchanged x shows that all of them fly due south along the first aim, although the hero
    // has moved.
    for (auto* b : list) EXPECT_NEAR(b->global_position().x, spot.x, 1e-6);
}

TEST_F(GunTest, BulletPiercesHittingEachEnemyOnceAndEndsAtItsRange) {
    std::vector<靶子*> group;
    for (int i = 0; i < 4; ++i) group.push_back(enemy_at(at() + Vec2(150 + 20 * i, (i % 2) * 20.0 - 10)));
    auto* lingering = enemy_at(at() + Vec2(80, 0));
    skills->_执行开枪(hero, nullptr, gun(Dictionary{{"bullet_count", 1}, {"bullet_speed", 300.0}, {"bullet_range", 400.0}}));
    auto list = bullets();
    ASSERT_EQ(list.size(), 1u);
    穿透子弹* b = list[0];
    b->set_rotation(0.0);
    b->方向 = {1, 0};  // a single pellet goes 0.45 rad off the aim: straighten it for the test
    run(0.5);
    // At 5 units a frame and a hit radius of 52 an enemy stays in reach for about twenty frames,
    // so a bullet without a memory of its hits would strike again and again.
    for (auto* u : group) EXPECT_EQ(u->hits.size(), 1u);
    EXPECT_EQ(lingering->hits.size(), 1u);
    EXPECT_EQ(b->state(), 穿透子弹::状态::飞行);
    run(1.0);
    EXPECT_NE(b->state(), 穿透子弹::状态::飞行);
    // The range is checked after the step, so the flight may overshoot by one step of 300 / 60 = 5
    // units.
    EXPECT_LE(b->_已飞距离, 400.0 + 300.0 / 60.0 + 1e-6);
    EXPECT_GE(b->_已飞距离, 400.0);
}

TEST_F(GunTest, WallCellEndsTheBulletAfterThatFramesHitTest) {
    // A wall column at x = 9; the enemy stands just before it, within the hit radius of where
    // the bullet stops.
    for (int y = 0; y < 24; ++y) m->网格数据->设置类型({9, y}, 格子类型::障碍);
    auto* near_wall = enemy_at(Vec2(9 * 68.0 + 20, at().y + 40));
    auto* beyond = enemy_at(Vec2(14 * 68.0, at().y));
    auto* b = skills->_获取开枪子弹();
    b->初始化(hero, {1, 0}, 1100.0, 850.0, 1.0, m->网格数据);
    s->add_child(b);
    b->set_global_position(Vec2(9 * 68.0 - 2, at().y));  // the next step enters the wall cell
    // One step of 18.3 units takes the bullet from 610 to 628.3, past the cell edge at 612. The
    // enemy is then about 40 units away, so it is hit only if the hit test still runs in the frame
    // that meets the wall.
    tree().step_frames(1, 1.0 / 60.0);
    EXPECT_EQ(b->state(), 穿透子弹::状态::淡出);
    EXPECT_EQ(near_wall->hits.size(), 1u);
    run(0.5);
    EXPECT_TRUE(beyond->hits.empty());
    EXPECT_EQ(b->parent(), nullptr);  // faded and back in the pool
    EXPECT_EQ(skills->_开枪子弹池.size(), 1u);
}

TEST_F(GunTest, BulletLeavingTheGridFliesOnToItsRange) {
    auto* b = skills->_获取开枪子弹();
    b->初始化(hero, {-1, 0}, 1100.0, 850.0, 1.0, m->网格数据);
    s->add_child(b);
    // Cells outside the grid must not count as walls. After 0.5 s the bullet has flown some 550 of
    // its 850 units, and after a full second the range has ended it.
    b->set_global_position(Vec2(-100, at().y));
    run(0.5);
    EXPECT_EQ(b->state(), 穿透子弹::状态::飞行);
    EXPECT_GT(b->_已飞距离, 500.0);
    run(0.5);
    EXPECT_NE(b->state(), 穿透子弹::状态::飞行);
}

TEST_F(GunTest, VolleyStealsLifeOnceWithItsTotalWhenTheLastBulletEnds) {
    run(0.5);  // whatever the opening of the fight still had on its way to the hero lands first
    hero->当前生命 = 1000;
    auto* a = enemy_at(at() + Vec2(100, -200));
    auto* c = enemy_at(at() + Vec2(100, 200));
    // Each bullet that ends lowers 剩余 by one and adds its damage to the record; the heal is paid
    // when the count reaches 0, so it must start at the number of bullets sharing the record.
    auto record = std::make_shared<穿透子弹::偷取聚合>();
    record->剩余 = 3;
    record->主角 = engine::Weak<主角>(hero);
    // 100 (multiplier 1), nothing, 50 (multiplier 0.5); the last ends last (longest range).
    struct Shot {
        Vec2 from;
        double mult, range;
    };
    // Ranges of 120 end after about 0.11 s and 400 after 0.36 s, so the check at 0.15 s falls
    // between them. The second shot passes 140 units from both enemies and hits nothing, yet it
    // must still report its end.
    for (const Shot& sh : {Shot{a->global_position() - Vec2(60, 0), 1.0, 120}, Shot{at() + Vec2(0, 60), 1.0, 120},
                           Shot{c->global_position() - Vec2(60, 0), 0.5, 400}}) {
        auto* b = skills->_获取开枪子弹();
        b->初始化(hero, {1, 0}, 1100.0, sh.range, sh.mult, nullptr, record);
        s->add_child(b);
        b->set_global_position(sh.from);
    }
    run(0.15);
    EXPECT_EQ(a->hits, (std::vector<int64_t>{100}));
    EXPECT_EQ(healed(), 0);  // not before the last one ends
    run(0.5);
    EXPECT_EQ(c->hits, (std::vector<int64_t>{50}));
    EXPECT_EQ(healed(), 150);
    EXPECT_EQ(record->剩余, 0);

    // A volley that deals nothing heals nothing; a bullet without a record heals its own.
    hero->_生命偷取冷却 = 0;
    hero->当前生命 = 1000;
    auto empty = std::make_shared<穿透子弹::偷取聚合>();
    empty->剩余 = 1;
    empty->主角 = engine::Weak<主角>(hero);
    auto* miss = skills->_获取开枪子弹();
    miss->初始化(hero, {0, 1}, 1100.0, 100, 1.0, nullptr, empty);
    s->add_child(miss);
    miss->set_global_position(at());
    run(0.3);
    EXPECT_EQ(healed(), 0);
    auto* own = skills->_获取开枪子弹();
    own->初始化(hero, {1, 0}, 1100.0, 120, 1.0, nullptr);
    s->add_child(own);
    own->set_global_position(a->global_position() - Vec2(60, 0));
    run(0.3);
    EXPECT_EQ(healed(), 100);
}

TEST_F(GunTest, HiddenEffectsResolveTheShotAtOnceAlongItsLines) {
    gd().屏蔽特效 = true;
    auto* ahead = enemy_at(at() + Vec2(300, 0));
    auto* off = enemy_at(at() + Vec2(300, 52));
    // The wall between does not matter to the instant forms.
    for (int y = 0; y < 24; ++y) m->网格数据->设置类型({7, y}, 格子类型::障碍);
    struct Case {
        bool mp5;
        size_t hits_ahead;
    };
    // The MP5 sends its three shots down one line, so all hit. In the fan only the middle pellet
    // does: the outer ones pass 300 * sin(0.45) = 130 units away. The other enemy lies exactly 52
    // from the aim line, which is already outside.
    for (const Case& c : {Case{true, 3}, Case{false, 1}}) {
        ahead->hits.clear();
        off->hits.clear();
        hero->_生命偷取冷却 = 0;
        hero->当前生命 = 1000;
        const Dictionary record = gun(Dictionary{{"bullet_count", 3}, {"damage_mult", 1.0}});
        if (c.mp5) {
            skills->_执行MP5(hero, ahead, record);
        } else {
            skills->_执行开枪(hero, ahead, record);
        }
        EXPECT_EQ(ahead->hits.size(), c.hits_ahead) << c.mp5;
        EXPECT_TRUE(off->hits.empty()) << c.mp5;
        int64_t sum = 0;
        for (int64_t d : ahead->hits) sum += d;
        EXPECT_EQ(healed(), sum) << c.mp5;  // one call with the whole sum
        EXPECT_TRUE(bullets().empty());
    }
    EXPECT_EQ(日志(), "");
}

TEST_F(GunTest, FastModeFiresTheSameShotsWithoutLogLines) {
    enemy_at(at() + Vec2(400, 0));
    s->_是倍速模式 = true;
    skills->_执行开枪(hero, nullptr, gun({}));
    skills->_执行MP5(hero, nullptr, gun({}));
    // A record without bullet_count gives three bullets for each skill, unlike a count of 0, which
    // gives one.
    EXPECT_EQ(bullets().size(), 6u);
    EXPECT_EQ(日志(), "");
}

TEST_F(GunTest, PoolKeepsFortyAndSteadyFireCreatesNoNodes) {
    std::vector<穿透子弹*> taken;
    // All 41 are taken before any is returned; otherwise the pool would hand the same bullet out
    // again and never fill.
    for (int i = 0; i < 41; ++i) taken.push_back(skills->_获取开枪子弹());
    for (auto* b : taken) skills->_回收开枪子弹(b);
    EXPECT_EQ(skills->_开枪子弹池.size(), 40u);
    frame();  // the 41st is freed at the end of the frame
    EXPECT_EQ(skills->_开枪子弹池.size(), 40u);
    size_t alive = 0;
    // The pool holds weak references, so its size alone does not show that the kept bullets still
    // exist.
    for (auto& w : skills->_开枪子弹池) alive += w.get() != nullptr;
    EXPECT_EQ(alive, 40u);

    std::vector<靶子*> group;
    for (int i = 0; i < 6; ++i) group.push_back(enemy_at(at() + Vec2(200 + 30 * i, (i % 3) * 25.0 - 25)));
    const Dictionary record = gun(Dictionary{{"bullet_count", 5}});
    const auto fire_for = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.2) {
            skills->_执行开枪(hero, group[0], record);
            skills->_执行MP5(hero, group[0], record);
            run(0.2);
        }
    };
    // The first second fills the pools and creates whatever is made on first use; only after that
    // must the number of live objects stop growing.
    fire_for(1.0);
    const size_t warm = engine::Object::live_count();
    fire_for(10.0);
    EXPECT_LE(engine::Object::live_count(), warm);
    // Shows that the steady fire really hit, since a gun that fired nothing would also create no
    // nodes.
    EXPECT_GT(group[0]->hits.size(), 50u);
}

TEST_F(GunTest, HeroGoneHandsTheBulletBackAtOnceWithoutLifeSteal) {
    auto* b = skills->_获取mp5子弹();
    // The last two values are the hit radius and a delay of 0.3 s. The bullet is still waiting
    // when the hero leaves, so the check for him must also run before the flight begins.
    b->初始化(hero, {1, 0}, 1100.0, 850.0, 1.0, nullptr, nullptr, 52.0, 0.3);
    s->add_child(b);
    EXPECT_FALSE(b->is_visible());
    hero->parent()->remove_child(hero);
    tree().step_frames(1, 1.0 / 60.0);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(skills->_mp5子弹池.size(), 1u);
    // Puts the detached hero back under the scene, so that he is torn down with the rest of the
    // fight.
    s->get_node("角色层")->add_child(hero);
}

}  // namespace
}  // namespace test
