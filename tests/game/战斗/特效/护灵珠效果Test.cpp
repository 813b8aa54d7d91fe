/*
 * Checks the orbs that circle the hero and hit enemies, either by touching their areas or by
 * flying at them. Static orbs stay on the circle, whose angle comes from the engine clock; active
 * ones go through seeking, returning and resting, or idle when no target is left. The fixture
 * gives the hero attack 1000, so a hit at the default multiplier 0.33 is recorded as 330. Contact
 * hits are queued and settled later in the frame, so most tests step whole frames before they read
 * the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/physics/Area.h"
#include "engine/render/Sprite.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/特效/护灵珠效果.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using 状态 = 护灵珠效果::状态;

namespace test {
namespace {

constexpr double kPi = std::numbers::pi;

// A side-1 enemy that records the hits it takes; with an area radius above 0 it carries the
// unit's collision area, as monsters do.
class 靶子 : public 单位核心 {
public:
    explicit 靶子(double area = 0, bool boss = false)
        : 单位核心("靶子", uint8_t(单位 | 敌人 | (boss ? 首领 : 0)), 1) {
        当前生命 = 最大生命 = 1000000;
        set_can_be_hit(true);
        if (area > 0) 添加碰撞体(area);
    }
    // Records the hit and leaves the life untouched, so a target is not killed by the orbs and its
    // list of hits stays complete.
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view, bool) override {
        hits.push_back(d);
        crits += crit ? 1 : 0;
        last_kind = std::string(kind);
    }
    std::vector<int64_t> hits;
    int crits = 0;
    std::string last_kind;
};

PlayerData::全部属性 stats(int64_t attack) {
    PlayerData::全部属性 a;
    // Equal minimum and maximum take the spread out of the damage, so the tests can compare exact
    // values: 1000 x 0.33 = 330.
    a.攻击力最小值 = a.攻击力最大值 = attack;
    a.攻击速度 = 1.5;
    a.移动速度 = 8.0;
    return a;
}

// Default orb settings; a test overrides just the fields it is about. The speed of 2.0 is stored
// as 0.8 radians per second, and a range of 5 means 5 x 64 = 320 px.
struct 设置 {
    int64_t count = 2;
    std::string mode = "static";
    double radius = 60.0, speed = 2.0, mult = 0.33, interval = 1.0;
    int64_t range = 5;
    double seek = 300.0;
};

class OrbTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        // With automatic attacks off and no techniques equipped, the hits that targets record can
        // be put down to the orbs.
        gd().自动普攻开关 = false;
        gd().已装备功法 = engine::Array{};
        h = place(new 主角(), {10, 10});
        h->_固定属性(stats(1000));
        h->当前生命 = h->最大生命 = 1000;
        step();
    }
    // The effect is set up before it joins the hero as a child. The hero then owns it, so a test
    // frees it by hand only when it needs the hero without it.
    护灵珠效果* orbs(const 设置& s = {}) {
        auto* o = new 护灵珠效果();
        o->初始化(护灵珠效果::替身纹理(engine::Color(0.3, 0.6, 0.4)), s.count, s.radius, s.speed, s.mult, s.interval,
                  s.mode, s.range, s.seek);
        h->add_child(o);
        return o;
    }
    靶子* enemy(Vec2 offset, double area = 0, bool boss = false) {
        auto* e = layer->add_child(new 靶子(area, boss));
        e->set_position(h->position() + offset);
        return e;
    }
    // Frames until the orb is in the state (at most n); false when it never got there.
    bool until(护灵珠效果* o, size_t i, 状态 s, int n = 600) {
        // The state is looked at before each step, so an orb already there costs no frame, and
        // once more after the last step.
        for (int k = 0; k < n; ++k) {
            if (o->_灵珠状态[i] == s) return true;
            step();
        }
        return o->_灵珠状态[i] == s;
    }
    主角* h = nullptr;
};

TEST_F(OrbTest, TheOrbsAreBuiltAsSpritesWithAreasAboveTheHero) {
    护灵珠效果* o = orbs({.count = 3, .speed = 2.5});
    EXPECT_EQ(o->name(), "护灵珠效果");
    EXPECT_EQ(o->_父节点.get(), h);
    // 0.4 x 2.5 = 1.0. The three orbs start a third of a turn apart, at 0, 120 and 240 degrees.
    EXPECT_DOUBLE_EQ(o->旋转速度, 1.0);  // stored as 0.4 x the given speed
    ASSERT_EQ(o->灵珠个数(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        engine::Area* a = o->_灵珠碰撞体[i];
        EXPECT_EQ(a->name(), "灵珠碰撞体_" + std::to_string(i));
        EXPECT_TRUE(a->is_monitoring());
        EXPECT_FALSE(a->is_monitorable());
        EXPECT_EQ(a->collision_layer(), 1u);
        EXPECT_EQ(a->collision_mask(), 1u);
        ASSERT_EQ(a->shapes().size(), 1u);
        EXPECT_DOUBLE_EQ(a->shapes()[0].radius, 8.0);
        engine::Sprite* s = o->_灵珠精灵[i];
        EXPECT_EQ(s->z_index(), 10);
        EXPECT_NEAR(s->rect().size.x * s->scale().x, 32.0, 1e-9);
        EXPECT_NEAR(o->_角度偏移[i], double(i) * 2 * kPi / 3, 1e-12);
        EXPECT_EQ(o->_灵珠状态[i], 状态::旋转);
        EXPECT_EQ(o->_灵珠最近目标[i], engine::ObjectId{});
    }
}

TEST_F(OrbTest, TheCircleFollowsTheClockSoSpeedLevelsDoNotChangeIt) {
    for (double scale : {1.0, 3.0}) {
        tree().set_time_scale(scale);
        护灵珠效果* o = orbs({.count = 2, .mode = "static"});
        step(37);
        // The expected place is worked out from the clock alone. At time 0 orb 0 is at (60, 0) and
        // orb 1 opposite at (-60, 0).
        const double t = double(engine::Clock::ticks_msec()) / 1000.0;
        for (size_t i = 0; i < 2; ++i) {
            const Vec2 want = Vec2::from_angle(t * 0.8 + double(i) * kPi) * 60.0;
            EXPECT_NEAR(o->灵珠位置(i).x, want.x, 1e-9) << scale;
            EXPECT_NEAR(o->灵珠位置(i).y, want.y, 1e-9) << scale;
            // Sprite and area move together.
            EXPECT_EQ(o->_灵珠碰撞体[i]->position(), o->_灵珠精灵[i]->position());
        }
        o->free();
    }
}

TEST_F(OrbTest, ContactHitsOncePerEntryAndHidingChangesOnlyTheLook) {
    struct Result {
        std::vector<int64_t> on_circle, covering;
        bool visible;
    };
    auto run = [&](bool hidden) {
        gd().屏蔽特效 = hidden;
        engine::Clock::set_fake(GameFixture::kStartUnixTime, 0);  // both runs start at the same angles
        靶子* on_circle = enemy({0, 60}, 10);     // passed over by each orb each turn
        靶子* covering = enemy({-10, 0}, 200);    // holds the whole circle: entered once per orb
        护灵珠效果* o = orbs({.count = 2});
        // 8 s x 0.8 = 6.4 radians, just over the 6.28 of a full turn. The enemy at (0, 60) is met
        // by orb 0 after about 2 s and by orb 1 after about 5.9 s, which makes two hits; a third
        // pass is not yet due.
        step(8 * 60);  // a little more than one turn (2 pi / 0.8 = 7.85 s)
        Result r{on_circle->hits, covering->hits, o->is_visible()};
        o->free();
        on_circle->free();
        covering->free();
        return r;
    };
    const Result shown = run(false), hidden = run(true);
    EXPECT_TRUE(shown.visible);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(shown.on_circle, (std::vector<int64_t>{330, 330}));
    EXPECT_EQ(shown.covering, (std::vector<int64_t>{330, 330}));
    EXPECT_EQ(hidden.on_circle, shown.on_circle);
    EXPECT_EQ(hidden.covering, shown.covering);
}

TEST_F(OrbTest, AStrikeLandsAtTheEndOfTheFrameOnlyOnAnEnemyStillThere) {
    靶子* stays = enemy({60, 0}, 10);
    靶子* goes = enemy({-60, 0}, 10);
    护灵珠效果* o = orbs({.count = 2});
    engine::Clock::set_fake(GameFixture::kStartUnixTime, 0);  // orb 0 at (60, 0), orb 1 at (-60, 0)
    // Moves the orbs to the angles for time 0 without letting time pass. The areas are then
    // evaluated by hand, which queues the two contacts but does not settle them, leaving a gap in
    // which one enemy can be freed.
    o->_process(0.0);
    for (engine::Area* a : o->_灵珠碰撞体) a->evaluate();
    EXPECT_EQ(o->待结算打击数(), 2);
    EXPECT_TRUE(stays->hits.empty());
    EXPECT_TRUE(goes->hits.empty());
    goes->free();
    step();
    EXPECT_EQ(o->待结算打击数(), 0);
    EXPECT_EQ(stays->hits, (std::vector<int64_t>{330}));
    EXPECT_EQ(stays->crits, 0);
    EXPECT_EQ(stays->last_kind, "普通");
}

TEST_F(OrbTest, AHeroWithoutAttackDealsNothingInEitherMode) {
    h->_固定属性(stats(0));
    for (const char* mode : {"static", "active"}) {
        靶子* e = enemy({0, 60}, 10);
        护灵珠效果* o = orbs({.count = 2, .mode = mode});
        // 5 s x 0.8 = 4 radians, more than half a turn, so one of two opposite static orbs passes
        // the enemy whatever the starting angle.
        step(5 * 60);
        EXPECT_TRUE(e->hits.empty()) << mode;
        o->free();
        e->free();
    }
}

TEST_F(OrbTest, AnActiveOrbStrikesTheNearestEnemyInRangeReturnsAndRests) {
    // These enemies carry no area, so contact plays no part and the recorded hits are strikes
    // alone.
    靶子* near = enemy({110, 0});
    靶子* further = enemy({0, 200});
    靶子* beyond = enemy({-330, 0});  // past 5 x 64 px
    护灵珠效果* o = orbs({.count = 1, .mode = "active"});
    step();
    EXPECT_EQ(o->_灵珠状态[0], 状态::寻敌);
    EXPECT_EQ(o->_灵珠目标[0].get(), near);
    ASSERT_TRUE(until(o, 0, 状态::返回));
    EXPECT_EQ(near->hits, (std::vector<int64_t>{330}));
    EXPECT_EQ(o->_灵珠最近目标[0], near->id());
    ASSERT_TRUE(until(o, 0, 状态::冷却));
    EXPECT_NEAR(o->灵珠位置(0).length(), 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(o->_灵珠冷却计时器[0], 1.0);
    // Resting, it circles at half speed and seeks nothing.
    step(30);
    EXPECT_EQ(o->_灵珠状态[0], 状态::冷却);
    EXPECT_NEAR(o->灵珠位置(0).x, o->环绕位置(0, 0.5).x, 1e-9);
    // Then the enemy it struck last is skipped for the next nearest.
    ASSERT_TRUE(until(o, 0, 状态::寻敌, 60));
    EXPECT_EQ(o->_灵珠目标[0].get(), further);
    ASSERT_TRUE(until(o, 0, 状态::冷却));
    step();
    EXPECT_EQ(further->hits.size(), 1u);
    EXPECT_TRUE(beyond->hits.empty());
}

TEST_F(OrbTest, TheOnlyEnemyStruckLastLeavesTheOrbIdleWhileContactStillHits) {
    靶子* e = enemy({0, 60}, 10);  // on the circle
    护灵珠效果* o = orbs({.count = 1, .mode = "active"});
    ASSERT_TRUE(until(o, 0, 状态::返回));
    // A seeking orb meets the enemy's area before it is within 15 px: contact, then strike.
    EXPECT_EQ(e->hits, (std::vector<int64_t>{330, 330}));
    ASSERT_TRUE(until(o, 0, 状态::空闲));
    step(3);
    EXPECT_EQ(o->_灵珠状态[0], 状态::空闲);
    EXPECT_EQ(o->_灵珠目标[0].get(), nullptr);
    EXPECT_NEAR(o->灵珠位置(0).x, o->环绕位置(0, 0.3).x, 1e-9);
    EXPECT_NEAR(o->灵珠位置(0).y, o->环绕位置(0, 0.3).y, 1e-9);
    // Idling round at 0.3 x the speed (one turn in ~26 s), it still passes over the enemy.
    const size_t before = e->hits.size();
    step(27 * 60);
    EXPECT_EQ(o->_灵珠状态[0], 状态::空闲);
    EXPECT_GT(e->hits.size(), before);
}

TEST_F(OrbTest, ABossIsStruckAgainAndAgain) {
    靶子* boss = enemy({100, 0}, 0, true);
    护灵珠效果* o = orbs({.count = 1, .mode = "active"});
    // The rule that skips the enemy struck last does not hold for a boss, so the orb goes back to
    // it after each rest of 1 s.
    step(6 * 60);
    EXPECT_GE(boss->hits.size(), 3u);
    EXPECT_NE(o->_灵珠状态[0], 状态::空闲);
}

TEST_F(OrbTest, ATargetFreedInFlightIsNotStruckAndTheOrbReturns) {
    靶子* e = enemy({250, 0});
    护灵珠效果* o = orbs({.count = 1, .mode = "active"});
    step(10);
    ASSERT_EQ(o->_灵珠状态[0], 状态::寻敌);
    const double out = o->灵珠位置(0).length();
    EXPECT_GT(out, 60.0);
    e->free();
    step();
    EXPECT_EQ(o->_灵珠状态[0], 状态::返回);
    ASSERT_TRUE(until(o, 0, 状态::冷却));
    // No strike landed, so no enemy is remembered and none would be skipped at the next search.
    EXPECT_EQ(o->_灵珠最近目标[0], engine::ObjectId{});
}

TEST_F(OrbTest, AnOrbStrikingInsideTheCircleLandsAtOnceAndRests) {
    enemy({20, 0});
    护灵珠效果* o = orbs({.count = 1, .mode = "active", .interval = 0.75});
    // The strike happens within the circle of 60 px, so the orb has no way back to fly: one frame
    // later it is on the circle and resting.
    ASSERT_TRUE(until(o, 0, 状态::返回));
    step();
    EXPECT_EQ(o->_灵珠状态[0], 状态::冷却);
    EXPECT_DOUBLE_EQ(o->_灵珠冷却计时器[0], 0.75);
    EXPECT_NEAR(o->灵珠位置(0).length(), 60.0, 1e-9);
}

TEST_F(OrbTest, TheSettersHoldTheirFloorsAndRebuildTheOrbs) {
    护灵珠效果* o = orbs({.count = 2, .mode = "active"});
    o->设置灵珠数量(0);
    EXPECT_EQ(o->灵珠个数(), 1u);
    EXPECT_EQ(o->灵珠数量, 1);
    o->设置灵珠数量(3);
    ASSERT_EQ(o->灵珠个数(), 3u);
    // The step lets the old orbs disappear before counting. Three orbs make six children, a sprite
    // and an area each.
    step();
    // The old orbs are gone and the new ones carry the plain names.
    EXPECT_EQ(o->child_count(), 6u);
    EXPECT_EQ(o->_灵珠碰撞体[2]->name(), "灵珠碰撞体_2");
    EXPECT_NEAR(o->_角度偏移[1], 2 * kPi / 3, 1e-12);

    o->设置寻敌范围(0);
    o->设置寻敌速度(-5);
    o->设置伤害倍率(0);
    EXPECT_EQ(o->寻敌范围, 1);
    EXPECT_DOUBLE_EQ(o->寻敌速度, 1.0);
    EXPECT_DOUBLE_EQ(o->伤害倍率, 0.01);

    enemy({50, 0});  // within the one step of 64 px left
    step();
    EXPECT_EQ(o->_灵珠状态[0], 状态::寻敌);
    // An unknown mode is ignored and the current one kept. Switching to static puts the orbs back
    // on the circle at once and drops their targets, even in mid-flight.
    o->设置攻击模式("swirl");
    EXPECT_EQ(o->攻击模式, "active");
    o->设置攻击模式("static");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(o->_灵珠状态[i], 状态::旋转);
        EXPECT_EQ(o->_灵珠目标[i].get(), nullptr);
    }
}

}  // namespace
}  // namespace test
