#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Resources.h"
#include "engine/physics/Area.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "game/战斗/战斗场景注册.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"
#include "support/TempUserDir.h"

using engine::Vec2;
using engine::Vec2i;
using AI = 怪物通用脚本::AI状态;

namespace test {
namespace {

class MonsterTest : public 单位测试夹具 {
protected:
    // The tier table is keyed by the tier number as a string, so the key "1" is the row that 难度档位
    // = 1 selects. Call this before the hit under test; 0.3 means that 30 percent is taken off.
    void set_reduction(double p) {
        gd().难度Buff表 = engine::Dictionary{{"1", engine::Dictionary{{"怪物百分比减伤", p}}}};
        gd().难度档位 = 1;
        step();  // the reduction is read once per frame
    }
};

// The values pin four rules. A defence of 88000 halves the attack (1000 gives 500), a huge defence
// still lets 15 percent through (150), halves round up (1.5 gives 2, 2.5 gives 3), and the result
// is at least 1 even for an attack of 0.
TEST(UnitDamage, AttackAgainstDefence) {
    struct Case {
        int64_t attack, defence, expected;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{1, 500000, 1}, Case{1000, 88000, 500}, Case{1000, 0, 1000},
                          Case{1000, 100000000, 150}, Case{3, 88000, 2}, Case{5, 88000, 3}, Case{0, 0, 1}})
        EXPECT_EQ(单位核心::计算伤害(c.attack, c.defence), c.expected) << c.attack << " vs " << c.defence;
    // The distance is the larger of the two axis differences: 3 across and 2 down give 3, not 5.
    EXPECT_EQ(单位核心::_格子距离({1, 1}, {4, -1}), 3);
}

TEST(MonsterScene, IsRegisteredUnderItsScenePath) {
    engine::SceneRegistry registry;
    注册战斗场景(registry);
    // The registry hands back a raw pointer to the base node type, so the test takes ownership
    // here and checks the real type with a cast.
    std::unique_ptr<engine::Node> made(registry.instantiate("场景/战斗/怪物通用场景1"));
    EXPECT_NE(dynamic_cast<怪物通用脚本*>(made.get()), nullptr);
}

TEST_F(MonsterTest, EntersTheSceneWithItsCardGroupsAndRadius) {
    auto* m = new 怪物通用脚本();
    m->设置标记("level", int64_t(37));
    m->设置标记("quality", "蓝色");
    m->单位名称 = "普通狼妖";
    place(m, {5, 5});
    EXPECT_TRUE(m->is_in_group("unit"));
    EXPECT_TRUE(m->is_in_group("enemy"));
    // A monster at rest takes no frame callbacks; chasing turns them on.
    EXPECT_FALSE(m->is_processing());
    EXPECT_DOUBLE_EQ(m->获取碰撞半径(), 怪物通用脚本::默认碰撞半径);
    EXPECT_EQ(m->get_node("卡片/名字标签"), m->名字标签());
    EXPECT_EQ(m->名字标签()->text(), "普通狼妖");
    EXPECT_EQ(m->等级标签()->text(), "37");
    EXPECT_NE(m->get_node("卡片/怪物贴图"), nullptr);
    EXPECT_EQ(m->get_node("卡片/血条容器/血条"), m->血条());
    EXPECT_DOUBLE_EQ(m->血条最大宽度, 怪物通用脚本::血条宽);
    auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(m->卡片()->get_theme_stylebox("panel"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->bg_color(), engine::Color(0.2, 0.6, 1.0, 0.8));
    EXPECT_DOUBLE_EQ(style->corner_radius(engine::CORNER_BOTTOM_LEFT), 6);
    EXPECT_DOUBLE_EQ(style->content_margin(engine::SIDE_TOP), 2);
    EXPECT_EQ(怪物通用脚本::_获取品质颜色("黄色"), engine::Color(1.0, 0.85, 0.1, 0.85));
    EXPECT_EQ(怪物通用脚本::_获取品质颜色("紫色"), engine::Color(0.85, 0.85, 0.85, 0.85));
    // The stand-in badge: no art shipped, the name's colour and the creature's character.
    EXPECT_FALSE(m->图片节点()->有图片());
    EXPECT_EQ(m->图片节点()->标签(), "普");
    m->设置标记("short_name", "普狼");
    // Rebuilds the badge after the mark has changed. With the short name 普狼 the label becomes 狼,
    // although 普 comes first in it.
    m->_设置卡片背景();
    EXPECT_EQ(m->图片节点()->标签(), "狼");
    // A projectile picture is drawn at random from the four.
    EXPECT_EQ(m->投射物贴图.rfind("资源/特效/", 0), 0u);
    EXPECT_EQ(grid->获取单位({5, 5}), m);
}

// The radius comes from the shape itself, with no fallback to the default when the shape list is
// empty. A 30 by 50 rectangle counts as half its longer side, 25.
TEST_F(MonsterTest, AMonsterWithoutAShapeHasRadiusZero) {
    auto* m = new 怪物通用脚本();
    m->碰撞体()->clear_shapes();
    place(m, {5, 5});
    EXPECT_EQ(m->获取碰撞半径(), 0.0);
    auto* rect = new 怪物通用脚本();
    rect->碰撞体()->clear_shapes();
    rect->碰撞体()->add_shape(engine::Shape::rect({30, 50}));
    place(rect, {8, 8});
    EXPECT_EQ(rect->获取碰撞半径(), 25.0);
}

TEST_F(MonsterTest, LifeBarFollowsLifeAndNeverDividesByZero) {
    auto* m = monster({5, 5});
    // 25 is half of the fixture monster's 50 life, so the bar must be half its full width.
    m->当前生命 = 25;
    m->_更新血条();
    EXPECT_DOUBLE_EQ(m->血条()->size().x, 怪物通用脚本::血条宽 / 2);
    m->最大生命 = 0;
    m->_更新血条();
    EXPECT_EQ(m->血条()->size().x, 0.0);
    // Life 5 over a maximum of -5 would give a ratio of -1 and a negative width; the bar must stay
    // at 0.
    m->最大生命 = -5;
    m->当前生命 = 5;
    m->_更新血条();
    EXPECT_EQ(m->血条()->size().x, 0.0);
}

TEST_F(MonsterTest, ChaseIdleAndAttackByDistance) {
    auto* h = hero({10, 10});
    auto* m = monster({4, 10});  // exactly 6 cells: the chase range
    m->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(m->当前AI状态, AI::追击);
    EXPECT_TRUE(m->是否正在移动);
    EXPECT_TRUE(m->is_processing());
    EXPECT_EQ(m->_移动方向, Vec2(1, 0));
    // Half a pixel further left makes the distance 408.5 against a range of 6 * 68 = 408, so the
    // range includes its edge and nothing beyond it.
    m->set_position(m->position() - Vec2(0.5, 0));
    m->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(m->当前AI状态, AI::待机);
    EXPECT_FALSE(m->是否正在移动);
    EXPECT_FALSE(m->is_processing());
    // In range: a melee attack lands at once with the Part's four arguments, then cools down.
    m->设置到格子({9, 10});
    // Equal bounds take the chance out of the damage roll, so the hit is exactly 40.
    m->攻击力最小值 = m->攻击力最大值 = 40;
    m->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(m->当前AI状态, AI::攻击);
    ASSERT_EQ(h->hits.size(), 1u);
    EXPECT_EQ(h->hits[0].伤害, 40);
    EXPECT_FALSE(h->hits[0].暴击);
    EXPECT_EQ(h->hits[0].伤害类型, "普通");
    EXPECT_EQ(h->hits[0].攻击类型, "近战");
    EXPECT_DOUBLE_EQ(m->攻击冷却计时, 1.0);
    // The first half second leaves 0.5 on the cooldown and no hit; the second brings it to 0 and
    // the same call strikes again.
    m->更新AI(h, grid.get(), 0.5);
    EXPECT_EQ(h->hits.size(), 1u);
    m->更新AI(h, grid.get(), 0.5);
    EXPECT_EQ(h->hits.size(), 2u);  // the cooldown falls only in AI steps
    // A dead or missing hero stops the AI: nothing changes, not even the cooldown.
    h->当前生命 = 0;
    const double cd = m->攻击冷却计时;
    // Five seconds would use up any cooldown left, so an unchanged value shows that the step
    // returned before counting down.
    m->更新AI(h, grid.get(), 5.0);
    m->更新AI(nullptr, grid.get(), 5.0);
    EXPECT_EQ(m->攻击冷却计时, cd);
    EXPECT_EQ(m->当前AI状态, AI::攻击);
}

TEST_F(MonsterTest, ARangedMonsterWithoutSightWalksTowardTheHero) {
    auto* h = hero({10, 10});
    auto* m = monster({7, 10});
    m->攻击类型 = "远程";
    m->攻击范围 = 5;
    // The hero is 3 cells away and within the attack range of 5; only this obstacle on the line
    // between them prevents the shot.
    grid->设置类型({8, 10}, 格子类型::障碍);
    m->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(m->当前AI状态, AI::追击);
    grid->设置类型({8, 10}, 格子类型::可通行);
    m->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(m->当前AI状态, AI::攻击);
    // Its shot is a projectile under the current scene, not a hit at once.
    EXPECT_TRUE(h->hits.empty());
    EXPECT_NE(scene->get_node("敌人投射物"), nullptr);
    // Gives the projectile time to reach the hero; the hit is counted on arrival.
    advance(1.0);
    ASSERT_EQ(h->hits.size(), 1u);
    EXPECT_EQ(h->hits[0].攻击类型, "远程");
}

TEST_F(MonsterTest, ChasingMovesAlongTheSteeringAndKeepsTheOccupancy) {
    auto* h = hero({15, 10});
    auto* m = monster({5, 10});
    // The hero is 10 cells away, beyond the usual 6, so the range must grow before the monster
    // will chase.
    m->寻敌范围 = 20;
    m->更新AI(h, grid.get(), kFrame);
    // No further AI step runs here: the direction set above is enough for the frames to move the
    // monster. It goes from x = 374 to about 510, the centre of cell 7, and the tolerance of 3
    // covers one frame of about 2.3 pixels.
    advance(1.0);
    // 2 cells a second to the right.
    EXPECT_NEAR(m->position().x, 5 * 68 + 34 + 2 * 68, 3.0);
    EXPECT_EQ(m->当前格子, Vec2i(7, 10));
    EXPECT_EQ(grid->获取单位({7, 10}), m);
    EXPECT_EQ(grid->获取单位({5, 10}), nullptr);
}

TEST_F(MonsterTest, DiagonalIntoAWallCornerSlidesAlongX) {
    auto* m = monster({5, 17});
    m->set_position({374, 1292 - 18 - 2});  // the wall row 19 starts at y = 1292
    // The step is about 9.6 pixels on each axis, but only 2 are free below the monster's 18 pixel
    // half-size. The y part is refused whole, not shortened to fit, and the x part is kept at its
    // diagonal length.
    m->_处理自由移动(Vec2(1, 1).normalized(), 0.1);
    const double step = 2.0 * 68 * 0.1 / std::sqrt(2.0);
    EXPECT_NEAR(m->position().x, 374 + step, 1e-9);
    EXPECT_DOUBLE_EQ(m->position().y, 1292 - 18 - 2);
    // A direction too short does nothing.
    const Vec2 at = m->position();
    m->_处理自由移动(Vec2(0.05, 0.05), 1.0);
    EXPECT_EQ(m->position(), at);
}

TEST_F(MonsterTest, AllProbesBlockedTakesTheBaseDirection) {
    auto* h = hero({12, 5});
    auto* m = monster({5, 5});
    // Closes all eight neighbours, so no turn of the direction can find a free probe.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) grid->设置类型({5 + dx, 5 + dy}, 格子类型::障碍);
    m->寻敌范围 = 20;
    m->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(m->_移动方向, Vec2(1, 0));
    advance(0.5);
    // Walled in: it goes on along the base direction until its square meets the wall.
    EXPECT_GT(m->position().x, 374);
    // The wall begins at 6 * 68 = 408 and the half-size is 18, so the centre can get no further
    // than 390.
    EXPECT_LE(m->position().x, 6 * 68 - 18);
    EXPECT_DOUBLE_EQ(m->position().y, 374);
    // With two walls ahead the turns of 0.5 and 0.8 still probe into them; 1.0 is clear.
    m->设置到格子({5, 5});
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) grid->设置类型({5 + dx, 5 + dy}, 格子类型::可通行);
    grid->设置类型({6, 5}, 格子类型::障碍);
    grid->设置类型({7, 5}, 格子类型::障碍);
    m->_计算绕行方向();
    // The angles are in radians. The walls lie evenly about the row, so both sides are equally
    // clear at 1.0; the positive turn, downwards on the screen, is the one taken.
    EXPECT_NEAR(m->_移动方向.x, std::cos(1.0), 1e-9);
    EXPECT_NEAR(m->_移动方向.y, std::sin(1.0), 1e-9);
}

TEST_F(MonsterTest, OverlapTestScansTheWindowAndSkipsPetsAndForBossTagsMonsters) {
    auto* m = monster({5, 5});
    auto* other = place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 20), {6, 5});
    auto* pet = place(new 替身单位(单位核心::单位 | 单位核心::灵宠, 0, 20), {5, 6});
    const Vec2 right = other->position(), below = pet->position();
    // The argument is the place the monster would move to, not where it stands, so the test can
    // ask about any spot without moving it.
    EXPECT_TRUE(m->_检测单位碰撞(right));
    EXPECT_FALSE(m->_检测单位碰撞(below));  // pets are skipped
    EXPECT_FALSE(m->_检测单位碰撞(right + Vec2(43, 0)));  // 22 + 20 apart is free
    m->设置标记("is_boss", true);
    // 设置标记 also has to show up in the node's metadata, for readers that go through get_meta.
    EXPECT_TRUE(m->get_meta("is_boss").as_bool());
    EXPECT_FALSE(m->_检测单位碰撞(right));  // a boss-tagged monster ignores monsters
    // Hidden and dead units are skipped; two units in one cell: only the last recorded counts.
    m->设置标记("is_boss", false);
    other->hide();
    EXPECT_FALSE(m->_检测单位碰撞(right));
    other->show();
    other->当前生命 = 0;
    EXPECT_FALSE(m->_检测单位碰撞(right));
    other->当前生命 = 10;
    auto* later = place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 5), {6, 5});
    // The caller supplies the buffer, sized to the limit; only the first n entries are filled, so
    // the counts below must stop at near + n.
    单位核心* near[单位核心::附近单位上限];
    const int n = m->_获取附近单位(right, near, 2);
    EXPECT_EQ(std::count(near, near + n, later), 1);
    EXPECT_EQ(std::count(near, near + n, other), 0);
    // The searching monster is left out of its own list, or it would block itself.
    EXPECT_EQ(std::count(near, near + n, m), 0);
}

TEST_F(MonsterTest, HitIntakeWithTheTiersReduction) {
    record_events("角色受伤");
    set_reduction(0.3);
    auto* m = monster({5, 5});
    m->当前生命 = m->最大生命 = 100;
    m->受到伤害(10, true, "技能", false);
    // 10 less 30 percent is 7, so 100 falls to 93. The next hit of 1 would be 0.7 but still costs
    // 1.
    EXPECT_EQ(m->当前生命, 93);
    m->受到伤害(1);
    EXPECT_EQ(m->当前生命, 92);
    ASSERT_EQ(event_count("角色受伤"), 2u);
    const engine::Dictionary first = events("角色受伤")[0].as_dict();
    EXPECT_EQ(first.get("角色").as_object(), m->id());
    EXPECT_EQ(first.get("伤害").as_int(), 7);
    EXPECT_EQ(first.get("剩余生命").as_int(), 93);
    EXPECT_TRUE(first.get("暴击").as_bool());
    EXPECT_EQ(first.get("伤害类型").as_string(), "技能");
    EXPECT_FALSE(first.get("显示飘字").as_bool());
    // The flash: red now, white 0.12 s later.
    EXPECT_LT(m->图片节点()->modulate().g, 0.5f);
    advance(0.2);
    EXPECT_EQ(m->图片节点()->modulate(), engine::Color::white());
}

// A crowd's hits share one payload while no listener keeps it; a kept one keeps its values,
// and each kind's payload keeps its own keys (the hero's has no 显示飘字).
TEST_F(MonsterTest, HitReportsReuseOnePayloadUntilAListenerKeepsIt) {
    engine::Variant kept;
    std::vector<std::string> seen;
    bool keep_next = false;
    // Where the previous payload's entries lie: no payload is freed during this test (a kept one
    // stays kept), so the same place means the same dictionary.
    const void* previous = nullptr;
    engine::Object owner;
    // The listener reads the payload by reference, because holding a share of it counts as keeping
    // it. Each report becomes one line that ends in 同 when the entries lie where the previous ones
    // did.
    bus().on("角色受伤", engine::Callable(&owner, "read", [&](const engine::Variant& v) {
        const engine::Dictionary& d = v.dict_ref();
        const void* here = d.entries().data();
        seen.push_back(std::to_string(d.get_int("伤害")) + "/" + std::to_string(d.get_int("剩余生命")) + "/" +
                       d.get_string("伤害类型") + "/" +
                       (d.has("显示飘字") ? (d.get_bool("显示飘字") ? "飘" : "不飘") : "-") +
                       (here == previous ? "/同" : "/新"));
        previous = here;
        if (keep_next) kept = v;
        keep_next = false;
    }));
    auto* a = monster({5, 5});
    auto* b = monster({7, 5});
    a->当前生命 = a->最大生命 = 100;
    b->当前生命 = b->最大生命 = 100;
    a->受到伤害(10, false, "普通", true);
    b->受到伤害(20, true, "技能", false);
    keep_next = true;
    // This payload is the one the listener keeps, so the next report must move to a new
    // dictionary; otherwise the kept values would change from 5/85 to 1/84.
    a->受到伤害(5, false, "火焰", true);
    a->受到伤害(1, false, "普通", true);
    // An empty optional leaves the 显示飘字 key out altogether, which the listener shows as "-". That
    // is a different key set, hence a different payload.
    b->报告受伤(0, false, "闪避", std::nullopt);  // the hero's key set
    EXPECT_EQ(seen, (std::vector<std::string>{"10/90/普通/飘/新", "20/80/技能/不飘/同", "5/85/火焰/飘/同",
                                              "1/84/普通/飘/新", "0/80/闪避/-/新"}));
    ASSERT_TRUE(kept.is_dict());
    EXPECT_EQ(kept.dict_ref().get_int("伤害"), 5);
    EXPECT_EQ(kept.dict_ref().get_int("剩余生命"), 85);
    EXPECT_EQ(kept.dict_ref().get_string("伤害类型"), "火焰");
}

TEST_F(MonsterTest, ANegativeHitNeverHealsButIsStillReported) {
    record_events("角色受伤");
    auto* m = monster({5, 5});
    m->当前生命 = 40;
    // The amount is raised to 0 before it is applied and reported, so life stays at 40 and
    // listeners still get their event.
    m->受到伤害(-500);
    EXPECT_EQ(m->当前生命, 40);
    ASSERT_EQ(event_count("角色受伤"), 1u);
    EXPECT_EQ(events("角色受伤")[0].as_dict().get("伤害").as_int(), 0);
}

TEST_F(MonsterTest, ChestAndGemMonstersLoseOneAndTheDummyNothing) {
    record_events("角色受伤");
    auto* chest = monster({5, 5});
    chest->设置标记("is_chest_monster", true);
    chest->当前生命 = chest->最大生命 = 10;
    int deaths = 0;
    chest->死亡.connect(engine::Callable(nullptr, "count", [&deaths] { ++deaths; }));
    // The amounts alternate between 0 and 999999, yet each hit takes exactly 1: nine hits bring 10
    // down to 1, and the tenth kills.
    for (int i = 0; i < 9; ++i) chest->受到伤害(i % 2 ? 999999 : 0);
    EXPECT_EQ(chest->当前生命, 1);
    EXPECT_EQ(deaths, 0);
    chest->受到伤害(5);
    EXPECT_EQ(chest->当前生命, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(events("角色受伤").back().as_dict().get("伤害").as_int(), 1);

    auto* gem = monster({7, 5});
    gem->设置标记("is_gem_monster", true);
    gem->受到伤害(30);
    EXPECT_EQ(gem->当前生命, 49);

    auto* dummy = monster({9, 5});
    dummy->设置标记("is_wooden_dummy", true);
    dummy->受到伤害(123456789, true);
    EXPECT_EQ(dummy->当前生命, 50);
    const engine::Dictionary hit = events("角色受伤").back().as_dict();
    // The dummy reports the full amount while its life stays at 50, so the damage shown is not the
    // life lost.
    EXPECT_EQ(hit.get("伤害").as_int(), 123456789);
    EXPECT_EQ(hit.get("剩余生命").as_int(), 50);
}

TEST_F(MonsterTest, DeathComesOnceClearsTheCellAndFreesLater) {
    record_events("角色受伤");
    auto* m = monster({5, 5});
    // A weak handle, because the monster frees itself during the test and a plain pointer could
    // not tell.
    engine::Weak<怪物通用脚本> alive(m);
    std::vector<engine::ObjectId> deaths;
    m->死亡.connect(engine::Callable(nullptr, "count", [&deaths](engine::CallArgs args) {
        deaths.push_back(args[0].as_object());
    }));
    m->受到伤害(49);
    // Overkill: 1 life is left and 10 arrives, and life stops at 0 rather than -9.
    m->受到伤害(10);
    EXPECT_EQ(m->当前生命, 0);
    EXPECT_TRUE(m->标记值().dead);
    EXPECT_TRUE(m->get_meta("dead").as_bool());
    EXPECT_FALSE(grid->是否被占用({5, 5}));
    m->受到伤害(10);
    EXPECT_EQ(deaths, std::vector<engine::ObjectId>{m->id()});
    EXPECT_EQ(event_count("角色受伤"), 2u);  // the hit after death raises nothing
    // The node outlives its death by more than 0.2 and at most 0.4 seconds, though its cell is
    // free at once. Code that holds a monster must therefore check the dead mark, not just that
    // the object exists.
    advance(0.2);
    EXPECT_TRUE(alive.valid());
    advance(0.2);
    EXPECT_FALSE(alive.valid());
}

TEST_F(MonsterTest, TexturePathLoadsOnlyThroughSetTexture) {
    TempUserDir dir;
    std::filesystem::create_directories(dir.path() + "/资源/怪物");
    ASSERT_TRUE(engine::Image(8, 8, engine::Color(0, 1, 0)).save_png(dir.path() + "/资源/怪物/狼.png"));
    // The resource root and the texture cache are shared by the whole process, so both are put
    // back at the end; otherwise later tests would look in this temporary directory.
    engine::Resources::set_root(dir.path());
    engine::TextureCache::clear();
    auto* m = monster({5, 5});
    m->纹理路径 = "资源/怪物/狼.png";
    // Assigning the path field alone loads nothing, even after a frame.
    step();
    EXPECT_FALSE(m->图片节点()->有图片());
    m->设置纹理("资源/怪物/缺.png");  // does not load: the picture stays as it was
    EXPECT_FALSE(m->图片节点()->有图片());
    m->设置纹理("资源/怪物/狼.png");
    EXPECT_TRUE(m->图片节点()->有图片());
    // Set before entering: loaded on entering.
    auto* early = new 怪物通用脚本();
    early->设置纹理("资源/怪物/狼.png");
    EXPECT_FALSE(early->图片节点()->有图片());
    place(early, {8, 8});
    EXPECT_TRUE(early->图片节点()->有图片());
    engine::TextureCache::clear();
    engine::Resources::reset_root();
}

TEST_F(MonsterTest, TheAreaIsDetectedButMonitorsNothing) {
    auto* m = monster({5, 5});
    engine::Area* body = m->碰撞体();
    EXPECT_FALSE(body->is_monitoring());
    EXPECT_TRUE(body->is_monitorable());
    EXPECT_EQ(body->collision_layer(), 1u);
    EXPECT_EQ(body->collision_mask(), 1u);
    auto* orb = scene->add_child(new engine::Area("护灵珠"));
    orb->add_shape(engine::Shape::circle(10));
    orb->set_collision_mask(1);
    orb->set_position(m->global_position() + Vec2(20, 0));
    // Overlaps are worked out when asked for, so this must follow every change of position or
    // enabled state that the test wants to see.
    orb->evaluate();
    ASSERT_EQ(orb->overlapping_areas().size(), 1u);
    EXPECT_EQ(orb->overlapping_areas()[0], body);
    // The overlap yields the monster's area; its parent is the way back to the monster.
    EXPECT_EQ(orb->overlapping_areas()[0]->parent(), m);
    body->set_enabled(false);
    step();
    orb->evaluate();
    EXPECT_TRUE(orb->overlapping_areas().empty());
}

TEST_F(MonsterTest, TheAttackBouncesThePicture) {
    auto* h = hero({6, 5});
    auto* m = monster({5, 5});
    m->更新AI(h, grid.get(), kFrame);
    step(4);  // 0.067 s: past the first shrink
    EXPECT_LT(m->图片节点()->scale().x, 0.95);
    // The tween must end at exactly 1.0, or repeated attacks would leave the picture at a changed
    // size.
    advance(0.3);
    EXPECT_DOUBLE_EQ(m->图片节点()->scale().x, 1.0);
}

}  // namespace
}  // namespace test
