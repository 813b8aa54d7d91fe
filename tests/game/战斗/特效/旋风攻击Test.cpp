#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// Steps of 1/32 s: exact in binary, so tick times land exactly, and below the slow-frame mark.
constexpr double kStep = 1.0 / 32.0;

class WhirlwindTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        scenes_.add(旋风攻击::场景路径, [] { return new 旋风攻击(); });
        tree().set_scene_registry(&scenes_);
        h = hero({10, 10});
    }
    void TearDown() override {
        tree().set_scene_registry(nullptr);
        单位测试夹具::TearDown();
    }
    记录敌人* enemy(Vec2 offset, int64_t defence = 0, int64_t life = 1000000) {
        auto* e = layer->add_child(new 记录敌人(life));
        e->防御力 = defence;
        e->set_position(h->position() + offset);
        return e;
    }
    旋风攻击* spawn(int64_t damage, double radius = 204.0, double duration = 2.5, double interval = 0.25) {
        return 技能特效系统::生成旋风(damage, h, radius, duration, interval);
    }
    int hit_effects() {
        int n = 0;
        for (engine::Node* c : scene->children()) n += c->name().starts_with("旋风命中") ? 1 : 0;
        return n;
    }
    engine::SceneRegistry scenes_;
    替身主角* h = nullptr;
};

TEST(WhirlwindLayout, RingsAndReachFollowTheRadius) {
    struct Case {
        double radius;
        int rings;
        double spacing, reach;
    };
    const Case cases[] = {{68, 1, 68, 63.92}, {204, 3, 68, 199.92}, {680, 6, 680.0 / 6, 673.2}, {30, 1, 30, 28.2}};
    for (const Case& c : cases) {
        旋风攻击 w;
        w.初始化(1, nullptr, c.radius);
        EXPECT_EQ(w._动态圈数, c.rings) << c.radius;
        EXPECT_NEAR(w._圈间距, c.spacing, 1e-9) << c.radius;
        EXPECT_NEAR(w.伤害范围(), c.reach, 1e-9) << c.radius;
    }
}

TEST(WhirlwindLayout, DefenceFactorIsHeldBetweenFifteenHundredthsAndOne) {
    const int64_t k = GlobalData::减伤系数;
    struct Case {
        int64_t defence;
        double factor;
    };
    const Case cases[] = {{0, 1.0}, {k, 0.5}, {k * 17 / 3, 0.15}, {k * 100, 0.15}, {-k, 1.0}, {-5 * k, 1.0}};
    for (const Case& c : cases) EXPECT_NEAR(旋风攻击::防御系数(c.defence), c.factor, 1e-4) << c.defence;
}

TEST_F(WhirlwindTest, EachTickHitsEveryEnemyInReachThreeTimesAfterItsDefence) {
    记录敌人* plain = enemy({100, 0});
    记录敌人* armoured = enemy({0, -150}, GlobalData::减伤系数);
    记录敌人* tough = enemy({-150, 0}, GlobalData::减伤系数 * 10);
    记录敌人* far = enemy({201, 0});
    旋风攻击* w = spawn(100);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent(), scene);  // the followed unit's scene
    // The first tick comes one interval after the start, not at once.
    step(7, kStep);
    EXPECT_TRUE(plain->hits.empty());
    step(1, kStep);
    EXPECT_EQ(plain->hits, (std::vector<int64_t>{100, 100, 100}));
    EXPECT_EQ(armoured->hits, (std::vector<int64_t>{50, 50, 50}));
    EXPECT_EQ(tough->hits, (std::vector<int64_t>{15, 15, 15}));
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(h->hits.empty());  // never the followed unit
    // Low damage never carries less than 1.
    w->伤害值 = 2;
    step(8, kStep);
    EXPECT_EQ(tough->hits.back(), 1);
    EXPECT_EQ(tough->hits.size(), 6u);
}

TEST_F(WhirlwindTest, TheDeadTheHiddenAndOtherSidesAreLeftAlone) {
    记录敌人* dies = enemy({50, 0}, 0, 150);  // dies on its second hit
    记录敌人* hidden = enemy({0, 50});
    hidden->set_visible(false);
    记录敌人* dead = enemy({-50, 0});
    dead->当前生命 = 0;
    auto* friendly = layer->add_child(new 记录敌人());
    friendly->阵营 = 0;
    friendly->set_position(h->position());
    spawn(100);
    step(8, kStep);
    EXPECT_EQ(dies->hits, (std::vector<int64_t>{100, 100}));
    EXPECT_TRUE(hidden->hits.empty());
    EXPECT_TRUE(dead->hits.empty());
    EXPECT_TRUE(friendly->hits.empty());
    step(8, kStep);
    EXPECT_EQ(dies->hits.size(), 2u);
}

TEST_F(WhirlwindTest, TenEnemiesAllTakeDamageAndTheFirstSixShowHitEffects) {
    std::vector<记录敌人*> crowd;
    for (int i = 0; i < 10; ++i) crowd.push_back(enemy({10.0 * i, 20}));
    旋风攻击* w = spawn(10);
    step(8, kStep);
    for (记录敌人* e : crowd) EXPECT_EQ(e->hits.size(), 3u);
    EXPECT_EQ(w->上次命中特效数(), 6);
    EXPECT_EQ(hit_effects(), 6);
    EXPECT_EQ(w->_命中目标.size(), 10u);
    // Hit effects go after 0.2 s; the next tick brings six more.
    step(7, kStep);
    EXPECT_EQ(hit_effects(), 0);
    step(1, kStep);
    EXPECT_EQ(hit_effects(), 6);
}

TEST_F(WhirlwindTest, ATimedWhirlwindEndsBeforeATickAtItsDurationAndFadesOut) {
    记录敌人* e = enemy({60, 0});
    engine::Weak<旋风攻击> w = spawn(10, 204, 2.5, 0.25);
    step(79, kStep);  // 2.46875 s: nine ticks, at 0.25 ... 2.25
    EXPECT_EQ(e->hits.size(), 27u);
    step(1, kStep);  // reaches 2.5: ends, no tenth tick
    EXPECT_EQ(e->hits.size(), 27u);
    ASSERT_NE(w.get(), nullptr);
    EXPECT_TRUE(w->正在消散());
    step(8, kStep);
    EXPECT_EQ(e->hits.size(), 27u);
    EXPECT_EQ(w.get(), nullptr);  // faded out over 0.2 s and freed
}

TEST_F(WhirlwindTest, AnEndlessWhirlwindFollowsItsUnitUntilFreed) {
    engine::Weak<旋风攻击> w = spawn(10, 204, -1, 0.25);
    h->set_position(h->position() + Vec2(136, 0));
    advance(10.0);
    ASSERT_NE(w.get(), nullptr);
    EXPECT_EQ(w->global_position(), h->global_position());
    EXPECT_NEAR(w->scale().x, 1.0, 1e-9);  // grown in
    EXPECT_NEAR(w->_旋转角, 12.0, 0.05);
    // The followed unit gone: it stays where it was and keeps ticking.
    const Vec2 last = w->global_position();
    h->free();
    h = nullptr;
    auto* e = layer->add_child(new 记录敌人());
    e->set_position(last + Vec2(30, 0));
    step(8, kStep);
    EXPECT_EQ(e->hits.size(), 3u);
    EXPECT_EQ(w->global_position(), last);
    w->queue_free();
    step();
    EXPECT_EQ(w.get(), nullptr);
}

TEST_F(WhirlwindTest, SlowFramesStretchTheTicksAndThinTheRedraws) {
    记录敌人* e = enemy({60, 0});
    旋风攻击* w = spawn(10, 204, -1, 0.25);
    w->update_draw();
    int redraws = 0;
    // 20 fps: every step is slow, so a tick every 0.375 s and a redraw every 5th frame.
    for (int i = 0; i < 40; ++i) {
        step(1, 0.05);
        if (w->redraw_pending()) {
            ++redraws;
            w->update_draw();
        }
    }
    EXPECT_TRUE(w->_低帧率模式);
    EXPECT_EQ(e->hits.size(), 3u * 5u);  // 2 s / 0.375 s
    EXPECT_EQ(redraws, 8);
    // Back to 60 fps: the mode ends once more than 0.5 s have been counted.
    redraws = 0;
    for (int i = 0; i < 30; ++i) {
        step(1, kStep);
        if (w->redraw_pending()) {
            ++redraws;
            w->update_draw();
        }
    }
    EXPECT_FALSE(w->_低帧率模式);
    EXPECT_GE(redraws, 8);
}

TEST_F(WhirlwindTest, WithEffectsHiddenItIsInvisibleAndDealsTheSameDamage) {
    gd().屏蔽特效 = true;
    记录敌人* e = enemy({60, 0});
    旋风攻击* w = spawn(40);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->is_visible());
    step(8, kStep);
    EXPECT_EQ(e->hits, (std::vector<int64_t>{40, 40, 40}));
    EXPECT_EQ(hit_effects(), 1);
    gd().屏蔽特效 = false;
}

TEST_F(WhirlwindTest, ItsParticlesAndEntryComeWithTheRings) {
    旋风攻击* small = spawn(1, 68);
    旋风攻击* large = spawn(1, 680);
    EXPECT_EQ(small->粒子数(), 3u);
    EXPECT_EQ(large->粒子数(), 12u);  // 3 a ring, at most 12
    EXPECT_EQ(small->modulate().a, 0.0f);  // fades in
    int entry = 0;
    for (engine::Node* c : large->children()) entry += c->name().starts_with("旋风入场") ? 1 : 0;
    EXPECT_EQ(entry, 6);
    step(6, kStep);  // 0.19 s
    EXPECT_EQ(small->modulate().a, 1.0f);
    entry = 0;
    step(4, kStep);
    for (engine::Node* c : large->children()) entry += c->name().starts_with("旋风入场") ? 1 : 0;
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(large->粒子数(), 12u);  // the particles loop for ever
}

TEST_F(WhirlwindTest, WithoutItsSceneOrAPlaceNoWhirlwindIsMade) {
    EXPECT_EQ(技能特效系统::生成旋风(10, nullptr), nullptr);
    scenes_.remove(旋风攻击::场景路径);
    EXPECT_EQ(spawn(10), nullptr);
}

// The hero's own rule: with a crit rate of 100 % every unit of a tick is a critical hit at the
// hero's multiplier.
TEST_F(WhirlwindTest, CriticalHitsFollowTheHerosRule) {
    auto* real = place(new 主角(), {5, 5});
    PlayerData::全部属性 a;
    a.暴击率 = 100;
    a.暴击伤害 = 50;  // + the technique's 100: x1.5
    real->_固定属性(a);
    auto* e = layer->add_child(new 记录敌人());
    e->set_position(real->position() + Vec2(40, 0));
    技能特效系统::生成旋风(11, real, 204, -1, 0.25);
    step(8, kStep);
    EXPECT_EQ(e->hits, (std::vector<int64_t>{17, 17, 17}));  // 16.5 rounds away from zero
    EXPECT_EQ(e->crits, 3);
    a.暴击率 = 0;
    real->_固定属性(a);
    step(8, kStep);
    EXPECT_EQ(e->hits.back(), 11);
    EXPECT_EQ(e->crits, 3);
}

}  // namespace
}  // namespace test
