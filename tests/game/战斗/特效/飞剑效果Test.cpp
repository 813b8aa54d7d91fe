/*
 * Follows the swords of 飞剑效果 frame by frame: they circle the hero, fly at enemies in volleys,
 * overshoot and come home, drawing trails behind them. The fixture places a real hero with fixed
 * values, and recording enemies keep the damage of every hit for comparison. Time moves in exact
 * binary steps, so a test runs up to the volley and then counts frames to a chosen point of the
 * flight. The tests read the effect's own arrays for state, and the target-choice test calls _发起攻击
 * directly to leave the timer out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/Line.h"
#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/特效/飞剑.h"
#include "game/战斗/特效/飞剑效果.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using 阶段 = 飞剑效果::飞行阶段;

namespace test {
namespace {

constexpr double kPi = std::numbers::pi;

// Equal minimum and maximum attack leave no spread: 1000 attack at the effect's share of 0.5 must
// give exactly 500 a hit.
PlayerData::全部属性 stats(int64_t attack) {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = attack;
    a.攻击速度 = 1.5;
    a.移动速度 = 8.0;
    a.暴击伤害 = 150;
    return a;
}

// Steps of 1/32 s, exact in binary: a volley at 3 s falls on frame 96 exactly; the outbound
// leg ends on its 20th frame (19.2), the overshoot on its 13th (12.8), the return on its 29th
// (28.8).
constexpr double kStep = 1.0 / 32.0;
constexpr int kOut = 20, kOver = 13, kBack = 29;

class SwordTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        scenes_.add(飞剑::场景路径, [] { return new 飞剑(); });
        tree().set_scene_registry(&scenes_);
        // With the basic attack off and no technique equipped, the hits an enemy records come from
        // the swords alone.
        gd().自动普攻开关 = false;
        gd().已装备功法 = engine::Array{};
        h = place(new 主角(), {10, 10});
        h->_固定属性(stats(1000));
        h->当前生命 = h->最大生命 = 1000;
        step();
    }
    void TearDown() override {
        // The tree holds a pointer to scenes_, a member of this fixture, so it is cleared before
        // the fixture goes away.
        tree().set_scene_registry(nullptr);
        单位测试夹具::TearDown();
    }
    // Under the hero by default; under the scene's layer when it must outlive him.
    飞剑效果* swords(int64_t n = 2, double interval = 3.0, bool under_hero = true) {
        auto* e = new 飞剑效果();
        (under_hero ? static_cast<engine::Node*>(h) : layer)->add_child(e);
        // After the owner and the sword count come the radius in pixels, the turning speed in
        // radians per second, the share of the attack dealt per hit, the seconds between volleys,
        // the range in cells and the damage source.
        e->初始化(h, n, 80.0, 2.0, 0.5, interval, 4, engine::Dictionary{{"id", "sword_test"}});
        return e;
    }
    记录敌人* enemy(Vec2 offset, int64_t life = 1000000) {
        auto* e = layer->add_child(new 记录敌人(life));
        e->set_position(h->position() + offset);
        return e;
    }
    // Rounds to whole steps: 3.0 s is 96 frames, the last of which launches the volley.
    void run(double seconds) { step(int(std::lround(seconds / kStep)), kStep); }
    void frames(int n) { step(n, kStep); }
    主角* h = nullptr;
    engine::SceneRegistry scenes_;
};

TEST_F(SwordTest, SwordsAndTheirThreeTrailLinesAreBuiltOnTheCircle) {
    gd().屏蔽特效 = true;  // the swords are drawn whatever the switch says
    飞剑效果* e = swords(2);
    ASSERT_EQ(e->剑节点数组.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        engine::Node2D* s = e->剑节点数组[i];
        EXPECT_NE(dynamic_cast<飞剑*>(s), nullptr);
        EXPECT_EQ(s->name(), "剑_" + std::to_string(i));
        EXPECT_EQ(s->z_index(), 99);
        EXPECT_TRUE(s->is_visible_in_tree());
        // The swords start evenly spread, here at 0 and pi. The rotation checked below is a
        // quarter turn ahead of that angle, so each sword points along the circle and not
        // outwards.
        const Vec2 want = h->global_position() + Vec2::from_angle(double(i) * kPi) * 80.0;
        EXPECT_NEAR(s->global_position().distance_to(want), 0.0, 1e-9);
        EXPECT_NEAR(s->rotation(), double(i) * kPi + kPi / 2, 1e-12);
        EXPECT_FALSE(e->剑攻击状态[i].攻击中);
        struct Want {
            engine::Line* line;
            std::string name;
            double width;
            int z;
        };
        const std::string n = std::to_string(i);
        // The z values put the wide outer and middle lines lowest, the thin inner line above them
        // and the sword at 99 on top.
        for (const Want& w : {Want{e->拖尾外层数组[i], "外层_" + n, 16, 97}, Want{e->拖尾中层数组[i], "中层_" + n, 10, 97},
                              Want{e->拖尾内层数组[i], "内层_" + n, 6, 98}}) {
            EXPECT_EQ(w.line->name(), w.name);
            EXPECT_DOUBLE_EQ(w.line->width(), w.width);
            EXPECT_EQ(w.line->z_index(), w.z);
            EXPECT_TRUE(w.line->round_caps());
        }
    }
    EXPECT_EQ(e->伤害来源.get_string("id"), "sword_test");
    // At rest they turn along the circle.
    run(0.5);
    // 2 radians per second for 0.5 s, starting from 0, makes 1 radian.
    EXPECT_NEAR(e->角度数组[0], 1.0, 1e-9);
}

TEST_F(SwordTest, BothSwordsStrikeTheOneEnemyOnMirroredCurves) {
    记录敌人* t = enemy({0, -200});
    飞剑效果* e = swords(2);
    run(3.0);  // the first volley
    ASSERT_TRUE(e->剑攻击状态[0].攻击中);
    ASSERT_TRUE(e->剑攻击状态[1].攻击中);
    EXPECT_EQ(e->剑攻击状态[0].目标.get(), t);
    EXPECT_EQ(e->剑攻击状态[1].目标.get(), t);
    frames(kOut / 2);  // half-way out: each on its own side of its line to the target
    for (size_t i = 0; i < 2; ++i) {
        const 飞剑效果::攻击状态& s = e->剑攻击状态[i];
        // The sign of the cross product tells on which side of the straight line the sword is.
        // Multiplied by 侧向(i) it must be positive for both swords, and above 50 so that a nearly
        // straight flight fails.
        const double side = (t->global_position() - s.起点).cross(e->剑节点数组[i]->global_position() - s.起点);
        EXPECT_GT(side * 飞剑效果::侧向(i), 50.0) << i;
    }
    frames(kOut / 2);
    EXPECT_EQ(t->hits, (std::vector<int64_t>{500, 500}));
    EXPECT_EQ(e->剑攻击状态[0].阶段, 阶段::超程);
}

TEST_F(SwordTest, ATargetKilledByTheStrikeSendsItsSwordStraightHome) {
    struct Case {
        int64_t life;
        阶段 after;
    };
    // A hit deals 500: a life of 1000000 survives it and the sword overshoots, while a life of 300
    // does not and the sword skips to the return leg.
    for (const Case c : {Case{1000000, 阶段::超程}, Case{300, 阶段::回程}}) {
        记录敌人* t = enemy({150, 0}, c.life);
        飞剑效果* e = swords(1);
        run(3.0);
        frames(kOut);
        ASSERT_EQ(t->hits.size(), 1u);
        const Vec2 struck = e->剑节点数组[0]->global_position();
        EXPECT_NEAR(struck.distance_to(t->global_position()), 0.0, 1e-9);
        frames(1);
        EXPECT_EQ(e->剑攻击状态[0].阶段, c.after) << c.life;
        // The return leg must begin where the blow landed, or the sword would visibly jump.
        if (c.after == 阶段::回程) {
            EXPECT_EQ(e->剑攻击状态[0].起点, struck);
        }
        // Both go before the next case, which places its enemy at the same offset and expects its
        // own target to be the one struck.
        e->free();
        t->free();
    }
}

TEST_F(SwordTest, AnOutboundSwordFollowsItsTargetEvenOutOfRange) {
    记录敌人* t = enemy({0, 200});
    飞剑效果* e = swords(1);
    run(3.0);
    frames(6);
    // Range counts only when a target is chosen. The leg is timed, not bound to a speed, so the
    // blow still lands on frame 20 at the new place, 600 px away.
    t->set_position(h->position() + Vec2(600, 0));  // far beyond the 4 cells
    frames(kOut - 6);
    EXPECT_EQ(t->hits.size(), 1u);
    EXPECT_EQ(e->剑攻击状态[0].起点, t->global_position());
}

TEST_F(SwordTest, AFlightReturnsToItsOwnPlaceOnTheCircleWithATrailOnTheWay) {
    enemy({160, 60});
    飞剑效果* e = swords(1);
    run(3.0);
    const double angle = e->角度数组[0];
    frames(16);
    const size_t points = e->拖尾点历史[0].size();
    EXPECT_GE(points, 3u);
    EXPECT_LE(points, 飞剑效果::拖尾最大点数);
    EXPECT_EQ(e->拖尾内层数组[0]->points().size(), points);
    // Outer, middle and inner show the same points, relative to the effect.
    EXPECT_EQ(e->拖尾外层数组[0]->points(), e->拖尾内层数组[0]->points());
    // The history is kept in global coordinates and the lines in the effect's own, hence the
    // conversion before comparing.
    EXPECT_NEAR(e->拖尾外层数组[0]->points().back().distance_to(e->to_local(e->拖尾点历史[0].back())), 0.0, 1e-9);
    // 4 + 13 + 1 = 18 frames, which with the 16 already run makes 34: one frame into the return
    // leg.
    frames(kOut - 16 + kOver + 1);  // the rest of the outbound leg, the overshoot, a first step home
    ASSERT_EQ(e->剑攻击状态[0].阶段, 阶段::回程);
    EXPECT_DOUBLE_EQ(e->角度数组[0], angle);  // it stood still while away
    EXPECT_GE(e->拖尾点历史[0].size(), 10u);
    // One return frame has been run, so 27 more make 28 and the sword is still away; the 29th
    // brings it home.
    frames(kBack - 2);
    EXPECT_TRUE(e->剑攻击状态[0].攻击中);
    frames(1);
    EXPECT_FALSE(e->剑攻击状态[0].攻击中);
    frames(2);
    EXPECT_TRUE(e->拖尾点历史[0].empty());
    EXPECT_TRUE(e->拖尾外层数组[0]->points().empty());
    EXPECT_NEAR(e->剑节点数组[0]->global_position().distance_to(e->环绕点(0)), 0.0, 1e-9);
}

TEST_F(SwordTest, VolleysTakeTheNearestLiveVisibleEnemiesInRangeInTurn) {
    记录敌人* near = enemy({100, 0});
    记录敌人* second = enemy({0, 180});
    enemy({0, -250});  // the third nearest: no sword left for it
    enemy({280, 0});   // beyond 4 x 68 px
    记录敌人* hidden = enemy({60, 0});
    hidden->set_visible(false);
    记录敌人* dead = enemy({-60, 0});
    dead->当前生命 = 0;
    记录敌人* friendly = enemy({0, 60});
    friendly->阵营 = 0;
    飞剑效果* e = swords(3);
    // The range is 4 x 68 = 272 px, so the enemies at 100, 180 and 250 px count and the one at 280
    // does not. The hidden, the dead and the friendly one are nearer but are left out.
    EXPECT_EQ(e->_收集候选目标().size(), 3u);
    e->_发起攻击();
    EXPECT_EQ(e->剑攻击状态[0].目标.get(), near);
    EXPECT_EQ(e->剑攻击状态[1].目标.get(), second);
    EXPECT_EQ(e->剑攻击状态[2].目标.get(), e->_收集候选目标()[2]);
    // Swords away keep their flights.
    enemy({20, 20});
    // The new enemy, about 28 px away, is now the nearest, yet a sword in flight is not given
    // another target.
    e->_发起攻击();
    EXPECT_EQ(e->剑攻击状态[0].目标.get(), near);
    EXPECT_EQ(e->剑攻击状态[1].目标.get(), second);

    // Fewer enemies than swords: the index wraps.
    飞剑效果* lone = swords(3);
    // Life is set to 0 directly and no frame runs, so the filter on living enemies alone leaves
    // near as the single candidate.
    for (engine::Node* n : layer->children())
        if (auto* u = dynamic_cast<记录敌人*>(n); u != nullptr && u != near) u->当前生命 = 0;
    lone->_发起攻击();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lone->剑攻击状态[i].目标.get(), near) << i;
}

TEST_F(SwordTest, AVolleyWithoutCandidatesWaitsAWholeInterval) {
    飞剑效果* e = swords(1, 2.0);
    run(2.0);  // an empty volley
    frames(16);
    enemy({100, 0});
    // 16 + 47 = 63 frames since the empty volley, one short of the 64 that make 2 s. An enemy
    // appearing in between does not bring the volley forward.
    frames(47);
    EXPECT_FALSE(e->剑攻击状态[0].攻击中);
    frames(1);  // 2 s after the empty one
    EXPECT_TRUE(e->剑攻击状态[0].攻击中);
}

TEST_F(SwordTest, WhenTheHeroIsFreedTheEffectFreesItselfInTheNextFrame) {
    // Placed under the layer, since as the hero's child the effect would be freed along with him
    // and prove nothing.
    飞剑效果* e = swords(2, 3.0, false);
    const engine::Weak<飞剑效果> w(e);
    h->free();
    step();
    EXPECT_EQ(w.get(), nullptr);
}

}  // namespace
}  // namespace test
