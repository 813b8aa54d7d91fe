/*
 * Checks the strike visuals: the geometry of the crescent polygon, and the timed nodes that the
 * play functions hang under a parent. A typical test starts an effect, finds its node by name
 * pattern, reads its look, then steps time with advance() to just before and just after the
 * expected end. Weak handles tell whether a node was freed, because a raw pointer would dangle by
 * then. TearDown puts back the time scale, the hide switch and the resource root, which would
 * otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Line.h"
#include "engine/render/Polygon.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

using engine::Color;
using engine::Vec2;

namespace test {
namespace {

// The outer circle has radius R about the origin, the inner one radius r about (-d, 0). Indices 0
// to 20 hold the outer arc and 21 to 41 the inner arc, so 10 and 31 are the middles, straight
// ahead on the x axis.
TEST(CrescentPolygon, PointsLieOnBothCirclesAndTheArcsMeetWhereTheCirclesCross) {
    struct Case {
        double R, r, d;
    };
    // The body, and the glow with every size times 1.2.
    for (const Case c : {Case{30, 24, 10}, Case{36, 28.8, 12}, Case{50, 45, 20}}) {
        const std::vector<Vec2> pts = 技能特效系统::月牙多边形(c.R, c.r, c.d);
        ASSERT_EQ(pts.size(), 42u) << c.R;
        // Subtracting the two circle equations leaves x alone. For R 30, r 24, d 10: x = -(900 -
        // 576 + 100) / 20 = -21.2 and y squared = 900 - 449.44 = 450.56.
        const double x = -(c.R * c.R - c.r * c.r + c.d * c.d) / (2 * c.d);
        const double y = std::sqrt(c.R * c.R - x * x);
        for (int i = 0; i < 21; ++i) EXPECT_NEAR(pts[i].length(), c.R, 1e-9) << c.R << " outer " << i;
        for (int i = 21; i < 42; ++i)
            EXPECT_NEAR(pts[i].distance_to(Vec2(-c.d, 0)), c.r, 1e-9) << c.R << " inner " << i;
        // Outer from -A to +A through the front, inner back from +a to -a: the ends meet.
        EXPECT_NEAR(pts[0].distance_to(Vec2(x, -y)), 0.0, 1e-9);
        EXPECT_NEAR(pts[20].distance_to(Vec2(x, y)), 0.0, 1e-9);
        EXPECT_NEAR(pts[21].distance_to(Vec2(x, y)), 0.0, 1e-9);
        EXPECT_NEAR(pts[41].distance_to(Vec2(x, -y)), 0.0, 1e-9);
        EXPECT_NEAR(pts[10].distance_to(Vec2(c.R, 0)), 0.0, 1e-9);
        EXPECT_NEAR(pts[31].distance_to(Vec2(c.r - c.d, 0)), 0.0, 1e-9);
        // Evenly stepped along each arc.
        EXPECT_NEAR(pts[1].distance_to(pts[0]), pts[11].distance_to(pts[10]), 1e-9);
    }
    // The numbers of the default slash.
    const std::vector<Vec2> body = 技能特效系统::月牙多边形(30, 24, 10);
    EXPECT_NEAR(body[20].x, -21.2, 1e-9);
    EXPECT_NEAR(body[20].y, std::sqrt(450.56), 1e-9);
}

TEST(CrescentPolygon, CirclesThatDoNotMeetGiveARingOrNothing) {
    // The shock wave's 1.4 R: the inner circle lies wholly inside the outer one, so the region
    // is the outer disc less the inner, closed by a seam at the back (no NaN points).
    const std::vector<Vec2> wave = 技能特效系统::月牙多边形(42, 24, 10);
    // The crossing formula would give x = -(1764 - 576 + 100) / 20 = -64.4, which is outside
    // radius 42, so the square root for y would be NaN. The point count stays at 42 all the same.
    ASSERT_EQ(wave.size(), 42u);
    for (const Vec2& p : wave) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(wave[0].distance_to(Vec2(-42, 0)), 0.0, 1e-9);
    EXPECT_NEAR(wave[10].distance_to(Vec2(42, 0)), 0.0, 1e-9);
    // The inner circle's back is at -10 - 24 = -34 and its front at 24 - 10 = 14, so the seam runs
    // along the x axis from -42 to -34.
    EXPECT_NEAR(wave[21].distance_to(Vec2(-34, 0)), 0.0, 1e-9);
    EXPECT_NEAR(wave[31].distance_to(Vec2(14, 0)), 0.0, 1e-9);
    // No region at all: the outer circle inside the inner one, or no outer circle.
    EXPECT_TRUE(技能特效系统::月牙多边形(10, 30, 5).empty());
    EXPECT_TRUE(技能特效系统::月牙多边形(0, 24, 10).empty());
    // NaN compares false with everything, so a plain test such as R <= 0 does not catch it; the
    // result still has to be empty.
    EXPECT_TRUE(技能特效系统::月牙多边形(std::nan(""), 24, 10).empty());
}

// The strike visuals under the fight-like scene.
class StrikeEffectTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        // The cache is static and outlives a test, so an image loaded earlier could otherwise
        // stand in for a file that is absent now.
        engine::TextureCache::clear();
    }
    // The shared settings are put back before the base TearDown runs, because tree() and gd() are
    // still needed for it.
    void TearDown() override {
        tree().set_time_scale(1.0);
        gd().屏蔽特效 = false;
        engine::TextureCache::clear();
        engine::Resources::reset_root();
        单位测试夹具::TearDown();
    }
    // Gives null for no match and also for several, so an ASSERT_NE on the result catches a
    // doubled effect or one left over from an earlier loop pass as well as an absent one.
    engine::Node2D* only(std::string_view pattern) {
        std::vector<engine::Node*> found = scene->find_children(pattern, false);
        return found.size() == 1 ? static_cast<engine::Node2D*>(found[0]) : nullptr;
    }
    size_t count(std::string_view pattern) { return scene->find_children(pattern, false).size(); }
    // The boss images, packaged in a temporary resource folder.
    void boss_pictures() {
        for (std::string_view path : {技能特效系统::巨力猛击贴图, 技能特效系统::熔火攻击贴图}) {
            const std::string file = res.path() + "/" + std::string(path);
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            ASSERT_TRUE(engine::Image(40, 20, Color(1, 0.3, 0)).save_png(file));
        }
        // The root is switched once the files exist, and the cache is cleared after that so that
        // nothing looked up under the old root answers for the new one.
        engine::Resources::set_root(res.path());
        engine::TextureCache::clear();
    }
    TempUserDir res;
};

// The waits are divided by the speed because the effect runs on scaled time: at speed 2 its 0.42 s
// pass in 0.21 s of stepping.
TEST_F(StrikeEffectTest, LightningFlickersFromAboveAndIsFreedAfterItsTimeAtAnySpeed) {
    for (const double speed : {1.0, 2.0}) {
        tree().set_time_scale(speed);
        技能特效系统::播放雷电特效(scene, Vec2(200, 600));
        engine::Node2D* bolt = only("雷电*");
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->position(), Vec2(200, 600));
        EXPECT_EQ(bolt->z_index(), 35);
        auto* line = bolt->get_node_as<engine::Line>("闪电");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->width(), 7.0);
        EXPECT_TRUE(line->round_caps());
        const std::vector<Vec2>& pts = line->points();
        ASSERT_EQ(pts.size(), 6u);
        EXPECT_EQ(pts.front(), Vec2(0, -550));
        EXPECT_EQ(pts.back(), Vec2(0, 0));
        // Six points make five steps of 110 px, so y runs -550, -440, -330, -220, -110, 0. The two
        // ends are exact; the four points between may stray up to 20 px sideways, so only their
        // range is checked.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(pts[i].y, -550.0 + 110.0 * i);
            EXPECT_LE(std::abs(pts[i].x), 20.0);
        }
        EXPECT_NE(std::find(技能特效系统::雷电颜色.begin(), 技能特效系统::雷电颜色.end(), line->color()),
                  技能特效系统::雷电颜色.end());
        EXPECT_EQ(line->modulate().a, 0.0f);
        engine::Weak<engine::Node2D> alive(bolt);
        advance(0.04 / speed + 0.001);  // the first flash: full
        EXPECT_GT(line->modulate().a, 0.9f);
        // This brackets the 0.42 s lifetime. At speed 1 the checks fall at 0.391 s and 0.431 s; at
        // speed 2 they fall at 0.181 s and 0.221 s, which is 0.362 s and 0.442 s of effect time.
        advance((0.42 - 0.04) / speed - 0.03);
        EXPECT_NE(alive.get(), nullptr) << speed;
        advance(0.04);
        EXPECT_EQ(alive.get(), nullptr) << speed;
    }
}

TEST_F(StrikeEffectTest, GroundSlamFlashesDebrisAndDotsAndIsFreedAfterItsTimeAtAnySpeed) {
    for (const double speed : {1.0, 2.0}) {
        tree().set_time_scale(speed);
        技能特效系统::播放崩山击砸地(scene, Vec2(300, 300), 136.0);
        engine::Node2D* slam = only("崩山击*");
        ASSERT_NE(slam, nullptr);
        EXPECT_EQ(slam->z_index(), 30);
        EXPECT_EQ(slam->find_children("闪光*", false).size(), 2u);
        EXPECT_EQ(slam->find_children("碎石*", false).size(), 6u);
        EXPECT_EQ(slam->find_children("光点*", false).size(), 8u);
        // Eight dots stand 45 degrees apart, so the one at index 2 points at 90 degrees, which is
        // straight down. That is why it is expected at (0, 68) further on, half of the radius 136.
        auto* dot = static_cast<engine::Polygon*>(slam->find_children("光点*", false)[2]);
        EXPECT_NEAR(dot->rotation(), std::numbers::pi / 2, 1e-9);
        engine::Weak<engine::Node2D> alive(slam);
        advance(0.37 / speed);
        // Both flashes (the second 0.06 s later) reach a square of twice the radius; the dots half the radius.
        for (engine::Node* n : slam->find_children("闪光*", false))
            EXPECT_NEAR(static_cast<engine::Node2D*>(n)->scale().x, 136.0 / 3.0, 1e-6);
        EXPECT_NEAR(dot->position().distance_to(Vec2(0, 68)), 0.0, 1e-6);
        // At normal speed this brings the total to 0.57 s, still inside the 0.6 s lifetime, and
        // the next 0.04 s crosses it.
        advance((0.6 - 0.37) / speed - 0.03);
        EXPECT_NE(alive.get(), nullptr) << speed;
        advance(0.04);
        EXPECT_EQ(alive.get(), nullptr) << speed;
    }
}

TEST_F(StrikeEffectTest, FireGroundDropsEmberPairsAndGoesWithThemAtItsEnd) {
    技能特效系统::放置火墙(scene, Vec2(400, 400), 102.0, 2.0);
    engine::Node2D* wall = only("火墙*");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->z_index(), -2);
    EXPECT_TRUE(wall->is_z_relative());
    // update_draw() fills the draw list, so it has to run before the commands are read. The inner
    // disc is expected at 0.55 x 102 = 56.1 px.
    wall->update_draw();
    ASSERT_EQ(wall->draw_list().size(), 2u);
    EXPECT_DOUBLE_EQ(wall->draw_list()[0].radius, 102.0);
    EXPECT_EQ(wall->draw_list()[0].color, Color(1.0, 0.35, 0.05, 0.4));
    EXPECT_NEAR(wall->draw_list()[1].radius, 0.55 * 102.0, 1e-9);
    EXPECT_EQ(wall->draw_list()[1].color, Color(1.0, 0.35, 0.05).lightened(0.45).with_alpha(0.28));
    auto* embers = wall->get_node_as<engine::Node2D>("余烬层");
    ASSERT_NE(embers, nullptr);
    EXPECT_EQ(embers->z_index(), -1);
    // The first pair of embers is due between 0.33 s and 0.36 s; these two steps bracket that
    // moment.
    advance(0.33);
    EXPECT_EQ(embers->child_count(), 0u);
    advance(0.03);
    ASSERT_EQ(embers->child_count(), 2u);
    for (engine::Node* n : embers->children()) {
        auto* e = static_cast<engine::Polygon*>(n);
        const Vec2 spawn = e->position() + Vec2(3, 3);
        // The bound is 0.8 x 102 = 81.6 px, so embers start well inside the edge of the burning
        // disc.
        EXPECT_LE(spawn.length(), 0.8 * 102.0 + 1e-9);
        const Vec2 size = e->points()[2];
        EXPECT_GE(size.x, 5.0);
        EXPECT_LE(size.y, 9.0);
    }
    // Collects the embers met at several moments. One that is still alive at the next look is
    // simply entered twice. At the end each handle must be empty, whether the ember ran out by
    // itself or went with the wall.
    std::vector<engine::Weak<engine::Node>> seen;
    for (engine::Node* n : embers->children()) seen.emplace_back(n);
    // Held until 1.4 s, then fading; embers keep coming until the end.
    advance(1.0);
    // 1.36 s have passed here, just inside the hold; the next step leads to 1.66 s, inside the
    // fade.
    EXPECT_EQ(wall->modulate().a, 1.0f);
    EXPECT_GT(embers->child_count(), 0u);
    for (engine::Node* n : embers->children()) seen.emplace_back(n);
    advance(0.3);
    EXPECT_LT(wall->modulate().a, 1.0f);
    for (engine::Node* n : embers->children()) seen.emplace_back(n);
    engine::Weak<engine::Node2D> alive(wall);
    advance(0.31);  // 1.97 s
    EXPECT_NE(alive.get(), nullptr);
    advance(0.05);
    EXPECT_EQ(alive.get(), nullptr);
    for (const auto& w : seen) EXPECT_EQ(w.get(), nullptr);
}

TEST_F(StrikeEffectTest, ShockWaveHoldsThenFadesAndIsFreed) {
    const Color red(0.8, 0.1, 0.1, 0.8);
    技能特效系统::播放分层冲击波(scene, Vec2(50, 60), red, 40.0, 0.5);
    engine::Node2D* wave = only("冲击波*");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->z_index(), 35);
    wave->update_draw();
    const engine::DrawList& dl = wave->draw_list();
    // A wave of radius 40 draws its ring at 36 with width 4, so the stroke covers 34 to 38. The
    // filled disc of radius 34 ends exactly at the ring's inner edge, and its alpha is 0.8 x 0.15
    // = 0.12.
    ASSERT_EQ(dl.size(), 2u);
    EXPECT_EQ(dl[0].op, engine::DrawOp::ARC);
    EXPECT_DOUBLE_EQ(dl[0].radius, 36.0);
    EXPECT_EQ(dl[0].width, 4.0f);
    EXPECT_EQ(dl[0].color, red);
    EXPECT_EQ(dl[1].op, engine::DrawOp::CIRCLE);
    EXPECT_DOUBLE_EQ(dl[1].radius, 34.0);
    EXPECT_NEAR(dl[1].color.a, 0.8 * 0.15, 1e-6);
    // The checks fall at 0.19 s, 0.24 s and 0.52 s of a 0.5 s wave, so the fade has to begin
    // between the first two.
    advance(0.19);
    EXPECT_EQ(wave->modulate().a, 1.0f);
    advance(0.05);
    EXPECT_LT(wave->modulate().a, 1.0f);
    engine::Weak<engine::Node2D> alive(wave);
    advance(0.28);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(StrikeEffectTest, HiddenEffectsMakeNoNodeInAnyOfTheSeven) {
    // Images, caster and target are all in place, which leaves the hide switch as the reason for
    // nothing to appear.
    boss_pictures();
    auto* caster = hero({3, 3});
    auto* target = hero({5, 3});
    gd().屏蔽特效 = true;
    const std::pair<const char*, std::function<void()>> ops[] = {
        {"shock wave", [&] { 技能特效系统::播放分层冲击波(scene, {}); }},
        {"fire ground", [&] { 技能特效系统::放置火墙(scene, {}, 68, 2); }},
        {"lightning", [&] { 技能特效系统::播放雷电特效(scene, {}); }},
        {"slam", [&] { 技能特效系统::播放崩山击砸地(scene, {}, 68); }},
        {"smash", [&] { 技能特效系统::播放巨力猛击(scene, {}); }},
        {"molten", [&] { 技能特效系统::播放熔火攻击(scene, {}, Vec2(100, 0)); }},
        {"crescent", [&] { 技能特效系统::触发Boss近战攻击(caster, target); }},
    };
    for (const auto& [what, op] : ops) {
        // Counting live objects instead of the scene's children also catches a node that was
        // created but never attached.
        const size_t live = engine::Object::live_count();
        op();
        EXPECT_EQ(engine::Object::live_count(), live) << what;
    }
}

TEST_F(StrikeEffectTest, MissingBossImagesWarnAndShowNothing) {
    // Taken before the calls, to show that a failed load leaves no empty node behind in the scene.
    const size_t children = scene->child_count();
    技能特效系统::播放巨力猛击(scene, Vec2(10, 10));
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[技能特效] 巨力猛击贴图加载失败"));
    技能特效系统::播放熔火攻击(scene, Vec2(10, 10), Vec2(100, 10));
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[技能特效] 熔火攻击贴图加载失败"));
    EXPECT_EQ(scene->child_count(), children);
    // Without a parent nothing is tried at all.
    logs().clear();
    技能特效系统::播放巨力猛击(nullptr, {});
    技能特效系统::播放熔火攻击(nullptr, {}, {});
    EXPECT_FALSE(logs().contains("[技能特效]"));
}

TEST_F(StrikeEffectTest, SmashFadesInHoldsAndFadesOut) {
    boss_pictures();
    技能特效系统::播放巨力猛击(scene, Vec2(120, 80), 0.5);
    engine::Node2D* smash = only("巨力猛击*");
    ASSERT_NE(smash, nullptr);
    EXPECT_EQ(smash->z_index(), 35);
    EXPECT_EQ(smash->modulate().a, 0.0f);
    auto* sprite = smash->get_node_as<engine::Sprite>("贴图");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->is_centered());
    EXPECT_EQ(sprite->scale(), Vec2(0.5, 0.5));
    // The checks fall at 0.06 s and 0.18 s (opaque), 0.28 s (fading) and 0.42 s (freed).
    advance(0.06);
    EXPECT_EQ(smash->modulate().a, 1.0f);
    advance(0.12);
    EXPECT_EQ(smash->modulate().a, 1.0f);
    advance(0.1);
    EXPECT_LT(smash->modulate().a, 0.8f);
    engine::Weak<engine::Node2D> alive(smash);
    advance(0.14);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(StrikeEffectTest, MoltenStrikeFansThreeImagesOutUnderTheParent) {
    boss_pictures();
    struct Case {
        Vec2 end;
        double angle, reach;
    };
    // Towards the end, at least 60 px; to the right when start and end coincide.
    const Case cases[] = {{Vec2(100, 300), std::numbers::pi / 2, 200}, {Vec2(130, 100), 0.0, 60}, {Vec2(100, 100), 0.0, 60}};
    // (100, 300) keeps its real distance of 200. (130, 100) is only 30 px away and is stretched to
    // 60. (100, 100) gives no direction, so angle 0 is used. Each pass needs the previous three
    // images gone, or the count of 3 fails.
    for (const Case& c : cases) {
        技能特效系统::播放熔火攻击(layer, Vec2(100, 100), c.end);
        std::vector<engine::Node*> balls = layer->find_children("熔火攻击*", false);
        ASSERT_EQ(balls.size(), 3u);
        const double spread = std::numbers::pi / 6;
        // The order is that of the children: the middle image, then 30 degrees to either side. For
        // the downward case that is 90, 60 and 120 degrees.
        const double expected[] = {c.angle, c.angle - spread, c.angle + spread};
        std::vector<engine::Weak<engine::Node>> alive;
        for (size_t i = 0; i < 3; ++i) {
            auto* b = static_cast<engine::Sprite*>(balls[i]);
            EXPECT_NEAR(b->rotation(), expected[i], 1e-9);
            EXPECT_EQ(b->position(), Vec2(100, 100));
            EXPECT_EQ(b->scale(), Vec2(0.25, 0.25));
            alive.emplace_back(b);
        }
        advance(0.26);
        auto* first = static_cast<engine::Sprite*>(balls[0]);
        EXPECT_LT(first->modulate().a, 1.0f);
        advance(0.23);
        // The image is dereferenced just below, so it must still exist at 0.49 s. For reach 60 and
        // angle 0 its tip is (151.96, 130), and 5 percent allows an error of 3 px.
        ASSERT_NE(alive[2].get(), nullptr);
        const Vec2 tip = Vec2(100, 100) + Vec2(std::cos(expected[2]), std::sin(expected[2])) * c.reach;
        EXPECT_LT(static_cast<engine::Sprite*>(balls[2])->position().distance_to(tip), c.reach * 0.05);
        advance(0.03);
        for (const auto& w : alive) EXPECT_EQ(w.get(), nullptr);
    }
}

TEST_F(StrikeEffectTest, CrescentSlashAtTheTargetTurnedFromTheCaster) {
    auto* caster = hero({5, 5});
    auto* target = hero({5, 8});  // straight below: turned a quarter turn
    const Color colour(0.2, 0.6, 1.0, 1.0);
    技能特效系统::触发Boss近战攻击(caster, target, colour);
    engine::Node2D* slash = only("月牙斩*");
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->position(), target->position());
    EXPECT_NEAR(slash->rotation(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(slash->z_index(), 20);
    ASSERT_EQ(slash->child_count(), 4u);
    const char* order[] = {"冲击波", "本体", "光晕", "轮廓"};
    // The names are checked by index first, because the casts below pick the children by the same
    // indices and rely on their types.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slash->child(i)->name(), order[i]);
    auto* body = static_cast<engine::Polygon*>(slash->child(1));
    EXPECT_EQ(body->points(), 技能特效系统::月牙多边形(30, 24, 10));
    EXPECT_EQ(body->color(), colour);
    EXPECT_EQ(static_cast<engine::Polygon*>(slash->child(0))->color().a, 0.15f);
    // The sizes are written as products, not as 36, 28.8 and 12, because the points are compared
    // without a tolerance and rounding could differ.
    EXPECT_EQ(static_cast<engine::Polygon*>(slash->child(2))->points(), 技能特效系统::月牙多边形(1.2 * 30, 1.2 * 24, 1.2 * 10));
    auto* outline = static_cast<engine::Line*>(slash->child(3));
    EXPECT_TRUE(outline->is_closed());
    EXPECT_EQ(outline->width(), 3.0);
    EXPECT_EQ(outline->points(), body->points());
    engine::Node2D* shards = only("月牙碎片*");
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->z_index(), 40);
    EXPECT_EQ(shards->child_count(), 6u);
    // The checks fall at 0.13 s (grown to 1.4), 0.33 s (shards gone, slash still there) and 0.43 s
    // (slash gone).
    advance(0.13);
    EXPECT_NEAR(slash->scale().x, 1.4, 1e-9);
    engine::Weak<engine::Node2D> slash_alive(slash), shards_alive(shards);
    advance(0.2);
    EXPECT_EQ(shards_alive.get(), nullptr);
    EXPECT_NE(slash_alive.get(), nullptr);
    advance(0.1);
    EXPECT_EQ(slash_alive.get(), nullptr);
    // Nothing without a caster, a target, or a target in the scene.
    const size_t children = scene->child_count();
    技能特效系统::触发Boss近战攻击(nullptr, target);
    技能特效系统::触发Boss近战攻击(caster, nullptr);
    // Once removed, the target no longer has a parent that would free it, so the test deletes it
    // itself after the call.
    layer->remove_child(target);
    技能特效系统::触发Boss近战攻击(caster, target);
    delete target;
    EXPECT_EQ(scene->child_count(), children);
}

TEST_F(StrikeEffectTest, EveryVisualGoesWithItsParent) {
    boss_pictures();
    auto* fight = root()->add_child(new engine::Node2D("另一场战斗"));
    技能特效系统::播放分层冲击波(fight, {});
    技能特效系统::放置火墙(fight, {}, 68, 5);
    技能特效系统::播放雷电特效(fight, {});
    技能特效系统::播放崩山击砸地(fight, {}, 68);
    技能特效系统::播放巨力猛击(fight, {});
    技能特效系统::播放熔火攻击(fight, {}, Vec2(10, 0));
    advance(0.5);  // embers are out by now
    const size_t before = engine::Object::live_count();
    // At 0.5 s the bolt with its 0.42 s is already over, while the slam (0.6 s) and the fire
    // ground (5 s) are still running and get cut short here.
    fight->free();
    advance(0.5);
    EXPECT_LT(engine::Object::live_count(), before);
    // A tween that outlived its node would still be counted here, after half a second more in
    // which it could have run.
    EXPECT_EQ(tree().tween_count(), 0u);
}

}  // namespace
}  // namespace test
