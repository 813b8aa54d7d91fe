#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "game/通用/替身图.h"
#include "engine/render/TextureCache.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/火花节点.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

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

TEST_F(EnemyProjectileTest, WithoutItsPictureTheBoltIsARoundGlowInTheShootersTierColour) {
    m->投射物贴图 = "";
    for (const char* quality : {"白色", "蓝色", "黄色"}) {
        m->设置标记("quality", quality);
        fire();
        auto* shot = static_cast<engine::Node2D*>(scene->get_node("敌人投射物"));
        ASSERT_NE(shot, nullptr) << quality;
        shot->update_draw();
        const engine::DrawList& dl = shot->draw_list();
        ASSERT_EQ(dl.size(), 4u) << quality;
        EXPECT_EQ(dl[3].op, engine::DrawOp::TEXTURE);
        EXPECT_EQ(dl[3].texture, 替身图::光球贴图(技能特效系统::投射物配色(m))) << quality;
        EXPECT_EQ(dl[3].rect.center(), Vec2(0, 0));
        EXPECT_LT(dl[0].rect.center().x, 0.0) << "the trail points back at the shooter";
        shot->set_name("飞过");
        scene->remove_child(shot);
        shot->queue_free();
    }
    EXPECT_NE(技能特效系统::投射物配色(m), 技能特效系统::投射物替身颜色) << "a yellow shooter's bolt is not the common one";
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

// A landed shot waits hidden under its scene and flies again for the next one, placed after
// everything added meanwhile as a new node would be; shots in flight together are apart.
TEST_F(EnemyProjectileTest, ALandedShotFliesAgainAsTheNewestChild) {
    fire();
    advance(2.0);
    ASSERT_EQ(h->hits.size(), 1u);
    EXPECT_EQ(scene->get_node("敌人投射物"), nullptr);
    auto* spare = static_cast<engine::Node2D*>(scene->get_node("敌人投射物备用"));
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->is_visible());
    scene->add_child(new engine::Node2D("后来"));
    m->投射物贴图 = "";  // this time the round glow
    fire();
    fire();
    auto* first = static_cast<engine::Node2D*>(scene->get_node("敌人投射物"));
    auto* second = static_cast<engine::Node2D*>(scene->get_node("敌人投射物2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, spare);
    EXPECT_TRUE(first->is_visible());
    EXPECT_EQ(first->position(), m->position());
    EXPECT_EQ(first->index(), scene->get_node("后来")->index() + 1);
    EXPECT_EQ(second->index(), first->index() + 1);
    first->update_draw();
    EXPECT_EQ(first->draw_list().size(), 4u);  // the glow, drawn by the shot itself
    EXPECT_FALSE(first->get_node_as<engine::Node2D>("贴图")->is_visible());
    advance(408.0 / 280.0 - 0.05);
    EXPECT_EQ(h->hits.size(), 1u);
    advance(0.1);
    ASSERT_EQ(h->hits.size(), 3u);
    EXPECT_EQ(h->hits[2].伤害, 77);
    EXPECT_EQ(scene->get_node("敌人投射物"), nullptr);
    EXPECT_EQ(scene->get_node("敌人投射物2"), nullptr);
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

namespace test {
namespace {

// A target that records every hit it is dealt, even once dead, so a missed liveness test
// shows (any unit kind does: a monster or a boss is only a target here).
class 靶子 : public 替身主角 {
public:
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool) override {
        hits.push_back({d, crit, std::string(kind), std::string(attack)});
    }
};

// Fireballs and sparks under the fight-like scene.
class SkillEffectTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        target = place(new 靶子(), {10, 10});
    }
    void TearDown() override {
        engine::TextureCache::clear();
        engine::Resources::reset_root();
        单位测试夹具::TearDown();
    }
    std::vector<engine::Node2D*> under(engine::Node* parent, std::string_view pattern) {
        std::vector<engine::Node2D*> out;
        for (engine::Node* n : parent->find_children(pattern, false)) out.push_back(static_cast<engine::Node2D*>(n));
        return out;
    }
    std::vector<engine::Node2D*> balls() { return under(scene, "火球*"); }
    std::vector<engine::Node2D*> bursts() { return under(scene, "火焰爆炸*"); }
    // Packaged pictures in a temporary resource folder, by path and size.
    void pictures(std::initializer_list<std::tuple<std::string, int, int>> list) {
        for (const auto& [path, w, h] : list) {
            const std::string file = res.path() + "/" + path;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            ASSERT_TRUE(engine::Image(w, h, engine::Color(1, 0.5, 0)).save_png(file));
        }
        engine::Resources::set_root(res.path());
        engine::TextureCache::clear();
    }
    TempUserDir res;
    靶子* target = nullptr;
};

TEST_F(SkillEffectTest, AFireballDropsOntoALiveTargetAndHitsOnceOnArrival) {
    const Vec2 at = target->position();
    技能特效系统::发射火球并命中(scene, Vec2(5, 5), target, 321, "", true);
    ASSERT_EQ(balls().size(), 1u);
    engine::Node2D* ball = balls()[0];
    EXPECT_EQ(ball->position(), at + Vec2(-60, -80));  // the start point is not used
    EXPECT_EQ(ball->z_index(), 30);
    // No picture is packaged: a glowing orange ball 30 px across stands in, drawn last over its
    // trail of fainter balls that points back up the drop.
    ball->update_draw();
    const engine::DrawList& dl = ball->draw_list();
    ASSERT_EQ(dl.size(), 4u);
    const engine::DrawCommand& body = dl[3];
    EXPECT_EQ(body.op, engine::DrawOp::TEXTURE);
    EXPECT_EQ(body.texture, 替身图::光球贴图(技能特效系统::火球替身颜色));
    const double halo = 15.0 * 替身图::光晕比;
    EXPECT_EQ(body.rect, engine::Rect2(-halo, -halo, 2 * halo, 2 * halo));
    for (size_t i = 0; i < 3; ++i) {
        const engine::Vec2 c = dl[i].rect.center();
        EXPECT_LT(c.x, 0.0) << i;
        EXPECT_LT(c.y, 0.0) << i;
        EXPECT_NEAR(c.y / c.x, 80.0 / 60.0, 1e-9) << "along the drop";
        EXPECT_LT(dl[i].rect.size.x, body.rect.size.x);
    }
    advance(0.2);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_GT(ball->scale().x, 1.3);
    EXPECT_LT(ball->position().distance_to(at), 15.0);
    advance(0.04);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].伤害, 321);
    EXPECT_TRUE(target->hits[0].暴击);
    EXPECT_EQ(target->hits[0].伤害类型, "普通");
    // The burst plays where the target stands then, and goes in 0.15 s.
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->position(), at);
    EXPECT_EQ(bursts()[0]->z_index(), 35);
    step();
    EXPECT_TRUE(balls().empty());
    advance(0.1);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_GT(bursts()[0]->scale().x, 1.4);
    EXPECT_LT(bursts()[0]->modulate().a, 0.5);
    advance(0.07);
    EXPECT_TRUE(bursts().empty());
    advance(0.5);
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(SkillEffectTest, AFireballAtATargetGoneOrDeadMeanwhileDealsNothing) {
    struct Case {
        const char* what;
        std::function<void(替身主角*)> meanwhile;
    };
    const Case cases[] = {
        {"died", [](替身主角* t) { t->当前生命 = 0; }},
        {"left the scene", [this](替身主角* t) { layer->remove_child(t); }},
        {"freed", [](替身主角* t) { t->free(); }},
    };
    for (const Case& c : cases) {
        auto* t = place(new 靶子(), {12, 12});
        engine::Weak<替身主角> weak(t);
        技能特效系统::发射火球并命中(scene, {}, t, 50);
        advance(0.1);
        c.meanwhile(t);
        advance(0.2);
        if (替身主角* still = weak.get()) {
            EXPECT_TRUE(still->hits.empty()) << c.what;
            if (!still->parent()) delete still;
        }
        EXPECT_TRUE(balls().empty()) << c.what;
        EXPECT_TRUE(bursts().empty()) << c.what;
    }
}

TEST_F(SkillEffectTest, HiddenFireballHitsAfterABareWaitAndMakesNothing) {
    gd().屏蔽特效 = true;
    const size_t children = scene->child_count();
    const size_t live = engine::Object::live_count();
    技能特效系统::发射火球并命中(scene, {}, target, 40, "", false);
    EXPECT_EQ(scene->child_count(), children);
    advance(0.08);
    EXPECT_TRUE(target->hits.empty());
    advance(0.04);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].伤害, 40);
    EXPECT_FALSE(target->hits[0].暴击);
    step();
    EXPECT_EQ(engine::Object::live_count(), live);
    EXPECT_EQ(scene->child_count(), children);
    // The test at the end of the wait still holds: a dead target, or one gone from the
    // scene, takes nothing.
    技能特效系统::发射火球并命中(scene, {}, target, 40);
    target->当前生命 = 0;
    advance(0.2);
    EXPECT_EQ(target->hits.size(), 1u);
    target->当前生命 = 100;
    技能特效系统::发射火球并命中(scene, {}, target, 40);
    layer->remove_child(target);
    advance(0.2);
    layer->add_child(target);
    EXPECT_EQ(target->hits.size(), 1u);
    gd().屏蔽特效 = false;
}

TEST_F(SkillEffectTest, AFightClosingBeforeTheFireballLandsRunsNothing) {
    for (const bool hidden : {false, true}) {
        gd().屏蔽特效 = hidden;
        // A second fight-like scene whose target stays outside it, so only the parent goes.
        auto* fight = root()->add_child(new engine::Node2D("另一场战斗"));
        技能特效系统::发射火球并命中(fight, {}, target, 9);
        技能特效系统::发射三火球向前(fight, {}, target, 9);
        advance(0.05);
        fight->free();
        advance(0.5);
        EXPECT_TRUE(target->hits.empty()) << hidden;
        EXPECT_TRUE(bursts().empty()) << hidden;
    }
    gd().屏蔽特效 = false;
    // Neither a missing parent nor a missing target makes anything.
    const size_t children = scene->child_count();
    技能特效系统::发射火球并命中(nullptr, {}, target, 9);
    技能特效系统::发射火球并命中(scene, {}, nullptr, 9);
    技能特效系统::发射三火球向前(nullptr, {}, target, 9);
    技能特效系统::发射三火球向前(scene, {}, nullptr, 9);
    EXPECT_EQ(scene->child_count(), children);
}

TEST_F(SkillEffectTest, FireballPictureIsTheCallersThenTheDefaultThenTheSquare) {
    pictures({{"资源/技能/火球.png", 32, 16}, {std::string(技能特效系统::_默认火球纹理), 128, 128}});
    auto sprite_scale = [&](std::string_view path) {
        技能特效系统::发射火球并命中(scene, {}, target, 1, path);
        engine::Node2D* ball = balls().back();
        auto* sprite = ball->get_node_as<engine::Sprite>("贴图");
        const double k = sprite ? sprite->scale().x : 0.0;
        ball->free();
        return k;
    };
    EXPECT_DOUBLE_EQ(sprite_scale("资源/技能/火球.png"), 2.0);  // longer side 32 -> 64 px
    EXPECT_DOUBLE_EQ(sprite_scale("资源/技能/没有.png"), 0.5);  // default 128 -> 64 px
    EXPECT_DOUBLE_EQ(sprite_scale(""), 0.5);
    // The three small ones: 0.7 of a 40 px longer side.
    技能特效系统::发射三火球向前(scene, target->position() - Vec2(200, 0), target, 0, "资源/技能/火球.png");
    for (engine::Node2D* b : balls()) {
        auto* sprite = b->get_node_as<engine::Sprite>("贴图");
        ASSERT_NE(sprite, nullptr);
        EXPECT_DOUBLE_EQ(sprite->scale().x, 28.0 / 32.0);
    }
}

TEST_F(SkillEffectTest, ThreeFireballsFlySideBySideBurstAndDealNothing) {
    const Vec2 at = target->position();
    const Vec2 from = at + Vec2(0, 300);  // straight down to up: the row lies along x
    技能特效系统::发射三火球向前(scene, from, target, 999);
    std::vector<engine::Node2D*> row = balls();
    ASSERT_EQ(row.size(), 3u);
    std::vector<double> xs;
    for (engine::Node2D* b : row) {
        EXPECT_EQ(b->position().y, from.y);
        EXPECT_EQ(b->z_index(), 30);
        b->update_draw();
        ASSERT_EQ(b->draw_list().size(), 4u);
        // The ball 18 px across, its trail behind it (down: they fly up the screen).
        EXPECT_NEAR(b->draw_list()[3].rect.size.x, 18.0 * 替身图::光晕比, 1e-9);
        EXPECT_GT(b->draw_list()[0].rect.center().y, 0.0);
        xs.push_back(b->position().x - from.x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{-24, 0, 24}));
    advance(0.38);
    EXPECT_EQ(balls().size(), 3u);
    EXPECT_TRUE(bursts().empty());
    // A target that died on the way still shows the bursts: it is still in the scene.
    target->当前生命 = 0;
    advance(0.04);
    EXPECT_EQ(bursts().size(), 3u);
    step();
    EXPECT_TRUE(balls().empty());
    EXPECT_TRUE(target->hits.empty());
    // Same start and target: the row goes to the right, so it stands across, along y.
    target->当前生命 = 100;
    技能特效系统::发射三火球向前(scene, at, target, 1);
    std::vector<double> ys;
    for (engine::Node2D* b : balls()) ys.push_back(b->position().y - at.y);
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{-24, 0, 24}));
}

TEST_F(SkillEffectTest, HiddenThreeFireballsMakeNothingAtAll) {
    gd().屏蔽特效 = true;
    const size_t live = engine::Object::live_count();
    技能特效系统::发射三火球向前(scene, {}, target, 10);
    EXPECT_EQ(engine::Object::live_count(), live);
    advance(0.5);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(engine::Object::live_count(), live);
    gd().屏蔽特效 = false;
}

TEST_F(SkillEffectTest, ASparkDrawsItsRingDiscAndCoreThenGrowsAndFades) {
    const engine::Color blue(0.2, 0.4, 1.0, 1.0);
    技能特效系统::播放圆形攻击特效(scene, Vec2(300, 200), blue, 40.0, 0.25);
    auto* spark = scene->get_node_as<火花节点>("火花");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->position(), Vec2(260, 160));  // centred: a 2R box from its top-left corner
    EXPECT_EQ(spark->z_index(), 35);
    EXPECT_EQ(spark->child_count(), 0u);
    spark->update_draw();
    const engine::DrawList& dl = spark->draw_list();
    ASSERT_EQ(dl.size(), 3u);
    EXPECT_EQ(dl[0].op, engine::DrawOp::ARC);
    EXPECT_EQ(dl[0].a, Vec2(40, 40));
    EXPECT_DOUBLE_EQ(dl[0].radius, 18.0);
    EXPECT_EQ(dl[0].width, 5.0f);
    EXPECT_EQ(dl[0].segments, 32);
    EXPECT_EQ(dl[0].color, blue);
    EXPECT_EQ(dl[1].op, engine::DrawOp::CIRCLE);
    EXPECT_DOUBLE_EQ(dl[1].radius, 10.0);
    EXPECT_EQ(dl[1].color, engine::Color(0.2 * 0.7, 0.4 * 0.7, 0.7, 0.55));
    EXPECT_EQ(dl[2].op, engine::DrawOp::CIRCLE);
    EXPECT_DOUBLE_EQ(dl[2].radius, 4.0);
    EXPECT_EQ(dl[2].color, engine::Color(1.0, 0.9, 0.6, 0.85));
    advance(0.12);
    // Cubic ease-out: well past half of the growth at half the time, half faded.
    EXPECT_GT(spark->scale().x, 1.35);
    EXPECT_NEAR(spark->modulate().a, 0.5, 0.1);
    advance(0.15);
    EXPECT_EQ(spark->parent(), nullptr);
    EXPECT_EQ(技能特效系统::火花池空闲数(), 1u);
    // The next spark is the same node, reset.
    技能特效系统::播放圆形攻击特效(scene, Vec2(0, 0));
    EXPECT_EQ(scene->get_node_as<火花节点>("火花"), spark);
    EXPECT_EQ(spark->scale(), Vec2(1, 1));
    EXPECT_EQ(spark->modulate(), engine::Color::white());
    EXPECT_EQ(spark->spark_r, 48.0);
    EXPECT_EQ(spark->spark_color, engine::Color(0.8, 0.1, 0.1, 1.0));
    EXPECT_EQ(技能特效系统::火花池空闲数(), 0u);
}

TEST_F(SkillEffectTest, TwentyFiveSparksAtOnceLeaveTwentyFourInThePool) {
    std::vector<engine::Weak<火花节点>> sparks;
    for (int i = 0; i < 25; ++i) {
        技能特效系统::播放圆形攻击特效(scene, Vec2(10.0 * i, 0));
        sparks.emplace_back(static_cast<火花节点*>(scene->children().back()));
    }
    advance(0.3);
    EXPECT_EQ(技能特效系统::火花池空闲数(), 24u);
    int idle = 0, gone = 0;
    for (const auto& w : sparks) {
        if (!w.get()) {
            ++gone;
        } else {
            idle += w.get()->parent() == nullptr;
        }
    }
    EXPECT_EQ(idle, 24);
    EXPECT_EQ(gone, 1);
    // Released at exit: every idle spark is freed.
    技能特效系统::释放进程状态();
    EXPECT_EQ(技能特效系统::火花池空闲数(), 0u);
    for (const auto& w : sparks) EXPECT_EQ(w.get(), nullptr);
}

TEST_F(SkillEffectTest, ASparkPlayingWhenItsFightClosesLeavesThePoolClean) {
    // Two idle sparks to begin with, then one of them plays in a fight that closes.
    技能特效系统::播放圆形攻击特效(scene, {});
    技能特效系统::播放圆形攻击特效(scene, {});
    advance(0.3);
    ASSERT_EQ(技能特效系统::火花池空闲数(), 2u);
    auto* fight = root()->add_child(new engine::Node2D("另一场战斗"));
    技能特效系统::播放圆形攻击特效(fight, {});
    engine::Weak<火花节点> playing(static_cast<火花节点*>(fight->children().back()));
    EXPECT_EQ(技能特效系统::火花池空闲数(), 1u);
    advance(0.1);
    fight->free();
    EXPECT_EQ(playing.get(), nullptr);
    advance(0.3);
    EXPECT_EQ(技能特效系统::火花池空闲数(), 1u);
    // The pool goes on serving sparks.
    技能特效系统::播放圆形攻击特效(scene, {});
    技能特效系统::播放圆形攻击特效(scene, {});
    advance(0.3);
    EXPECT_EQ(技能特效系统::火花池空闲数(), 2u);
}

TEST_F(SkillEffectTest, HiddenSparksMakeNothing) {
    gd().屏蔽特效 = true;
    const size_t live = engine::Object::live_count();
    技能特效系统::播放圆形攻击特效(scene, {});
    EXPECT_EQ(engine::Object::live_count(), live);
    EXPECT_EQ(技能特效系统::火花池空闲数(), 0u);
    gd().屏蔽特效 = false;
}

TEST_F(SkillEffectTest, ActiveCastHookShowsAndDealsNothing) {
    const engine::Dictionary skill{{"name", "火球术"}};
    auto* caster = hero({4, 4});
    const size_t children = scene->child_count();
    技能特效系统::触发主动技能(caster, target, &skill);
    技能特效系统::触发主动技能(nullptr, nullptr, nullptr);
    advance(0.1);
    EXPECT_EQ(scene->child_count(), children);
    EXPECT_TRUE(target->hits.empty());
}

}  // namespace
}  // namespace test
