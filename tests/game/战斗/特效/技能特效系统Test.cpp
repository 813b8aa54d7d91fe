#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using engine::Vec2i;
using Cells = std::vector<Vec2i>;

namespace test {
namespace {

TEST(EffectLibraryGrid, LineSightAndFirstBlock) {
    EXPECT_EQ(技能特效系统::_射线格子({0, 0}, {3, 3}), (Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(技能特效系统::_射线格子({3, 1}, {0, 0}), (Cells{{3, 1}, {2, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(技能特效系统::_射线格子({2, 2}, {2, 2}), (Cells{{2, 2}}));
    GridData g;
    g.生成简单网格(10, 10);
    EXPECT_TRUE(技能特效系统::检测视线(nullptr, {0, 0}, {9, 9}));
    EXPECT_EQ(技能特效系统::_找首个阻挡格(nullptr, {0, 0}, {9, 9}), 技能特效系统::无格子);
    // From (0, 0) the start itself is a wall; only the cells between count for sight.
    g.设置类型({1, 0}, 格子类型::障碍);
    EXPECT_TRUE(技能特效系统::检测视线(&g, {0, 0}, {3, 3}));
    g.设置类型({1, 1}, 格子类型::障碍);
    EXPECT_FALSE(技能特效系统::检测视线(&g, {0, 0}, {3, 3}));
    EXPECT_EQ(技能特效系统::_找首个阻挡格(&g, {0, 0}, {3, 3}), Vec2i(1, 1));
    // Adjacent and equal cells always see each other; the end cell counts as a block.
    EXPECT_TRUE(技能特效系统::检测视线(&g, {1, 1}, {2, 2}));
    EXPECT_TRUE(技能特效系统::检测视线(&g, {1, 1}, {1, 1}));
    EXPECT_EQ(技能特效系统::_找首个阻挡格(&g, {3, 3}, {2, 2}), 技能特效系统::无格子);
    EXPECT_EQ(技能特效系统::_找首个阻挡格(&g, {4, 4}, {2, 2}), 技能特效系统::无格子);
    EXPECT_EQ(技能特效系统::_找首个阻挡格(&g, {3, 3}, {1, 1}), Vec2i(1, 1));
    // Outside the grid blocks.
    EXPECT_FALSE(技能特效系统::检测视线(&g, {5, 5}, {5, 12}));
}

TEST(EffectLibrary, ProjectilePicturesAreTheFourAtRandom) {
    engine::Random::seed(3);
    std::set<std::string_view> seen;
    for (int i = 0; i < 200; ++i) seen.insert(技能特效系统::随机获取投射物贴图());
    EXPECT_EQ(seen.size(), 4u);
}

class EnemyProjectileTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        h = hero({10, 10});
        m = monster({4, 10});  // 408 px from the hero
    }
    void set_speed(double k) {
        gd().难度Buff表 = engine::Dictionary{{"1", engine::Dictionary{{"投射物速度倍率", k}}}};
        gd().难度档位 = 1;
    }
    void fire() { 技能特效系统::发射敌人远程投射物(m, h, 77, grid.get(), m->投射物贴图, "远程"); }
    替身主角* h = nullptr;
    怪物通用脚本* m = nullptr;
};

TEST_F(EnemyProjectileTest, HitsOnArrivalWhereverTheTargetMoved) {
    fire();
    engine::Node* shot = scene->get_node("敌人投射物");
    ASSERT_NE(shot, nullptr);
    auto* node = static_cast<engine::Node2D*>(shot);
    EXPECT_EQ(node->z_index(), 技能特效系统::投射物层级);
    EXPECT_EQ(node->position(), m->position());
    h->set_position(h->position() + Vec2(0, 100));  // moves away: the shot does not steer
    advance(408.0 / 280.0 - 0.05);
    EXPECT_TRUE(h->hits.empty());
    advance(0.1);
    ASSERT_EQ(h->hits.size(), 1u);
    EXPECT_EQ(h->hits[0].伤害, 77);
    EXPECT_EQ(h->hits[0].伤害类型, "普通");
    EXPECT_EQ(h->hits[0].攻击类型, "远程");
    step();
    EXPECT_EQ(scene->get_node("敌人投射物"), nullptr);
}

TEST_F(EnemyProjectileTest, AWallOnTheLineStopsItAtThatCellWithNoDamage) {
    grid->设置类型({7, 10}, 格子类型::障碍);
    fire();
    auto* node = static_cast<engine::Node2D*>(scene->get_node("敌人投射物"));
    ASSERT_NE(node, nullptr);
    advance(1.0);  // 204 px at 280 px/s
    EXPECT_TRUE(h->hits.empty());
    EXPECT_EQ(scene->get_node("敌人投射物"), nullptr);
}

TEST_F(EnemyProjectileTest, TheTiersSpeedShortensTheFlightButNotBelowTheMinimum) {
    set_speed(2.0);
    fire();
    advance(408.0 / 560.0 + 0.03);
    EXPECT_EQ(h->hits.size(), 1u);
    set_speed(100.0);
    m->设置到格子({9, 10});
    fire();
    advance(0.12);
    EXPECT_EQ(h->hits.size(), 1u);
    advance(0.06);
    EXPECT_EQ(h->hits.size(), 2u);
    // A dead target takes nothing.
    set_speed(1.0);
    fire();
    h->当前生命 = 0;
    advance(0.5);
    EXPECT_EQ(h->hits.size(), 2u);
}

TEST_F(EnemyProjectileTest, WithEffectsHiddenNothingIsMadeAndTheHitLandsAfterTheSameTime) {
    gd().屏蔽特效 = true;
    fire();
    EXPECT_EQ(scene->get_node("敌人投射物"), nullptr);
    advance(408.0 / 280.0 - 0.05);
    EXPECT_TRUE(h->hits.empty());
    advance(0.1);
    EXPECT_EQ(h->hits.size(), 1u);
    grid->设置类型({7, 10}, 格子类型::障碍);
    fire();
    advance(2.0);
    EXPECT_EQ(h->hits.size(), 1u);
    gd().屏蔽特效 = false;
}

TEST_F(EnemyProjectileTest, NothingWithoutACasterOrATargetInTheScene) {
    技能特效系统::发射敌人远程投射物(nullptr, h, 5);
    技能特效系统::发射敌人远程投射物(m, nullptr, 5);
    auto* outside = new 替身主角();
    技能特效系统::发射敌人远程投射物(m, outside, 5);
    delete outside;
    EXPECT_EQ(scene->get_node("敌人投射物"), nullptr);
}

}  // namespace
}  // namespace test
