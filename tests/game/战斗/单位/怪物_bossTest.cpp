#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/io/Resources.h"
#include "engine/physics/Area.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/战斗场景注册.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

using engine::Color;
using engine::Vec2;
using engine::Vec2i;
using AI = 怪物_boss::AI状态;

namespace test {
namespace {

// A packaged-resource folder of the test's own: the skill file and pictures it writes.
class BossResources {
public:
    // The cache is cleared once the new root is set, so lookups go to this folder and not to
    // pictures loaded earlier.
    BossResources() {
        engine::Resources::set_root(dir_.path());
        engine::TextureCache::clear();
    }
    // The body runs before dir_ is destroyed, so the root no longer points into the folder when it
    // is deleted.
    ~BossResources() {
        engine::TextureCache::clear();
        engine::Resources::reset_root();
    }
    // Creates missing parent folders. The stream is a temporary, so the text is flushed and the
    // file closed by the end of the statement.
    void write(const std::string& rel, const std::string& text) {
        const std::filesystem::path p = dir_.path() + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // PNG data is written whatever the extension says, which lets the tests make .jpg, .webp or
    // .txt files for name matching. The assertion leaves just this helper on failure, not the
    // calling test.
    void picture(const std::string& rel, int side = 8) {
        const std::filesystem::path p = dir_.path() + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(engine::Image(side, side, Color(0, 1, 0)).save_png(p.string()));
    }

private:
    TempUserDir dir_;
};

// Adds boss helpers to the shared fixture, whose walled room, layer and grid they use.
class BossTest : public 单位测试夹具 {
protected:
    怪物_boss* boss(Vec2i cell) { return place(new 怪物_boss(), cell); }
    // p is a fraction: 0.3 takes 30 % off. The table is keyed by the tier as text, so the entry
    // "1" belongs to tier 1.
    void set_reduction(double p) {
        gd().难度Buff表 = engine::Dictionary{{"1", engine::Dictionary{{"怪物百分比减伤", p}}}};
        gd().难度档位 = 1;
        step();  // the reduction is read once per frame
    }
    // Attacks n times (the cooldown run down between them) and answers the hits taken.
    const std::vector<替身主角::命中>& strike(怪物_boss* b, 替身主角* h, int n) {
        for (int i = 0; i < n; ++i) {
            b->攻击冷却计时 = 0;
            b->更新AI(h, grid.get(), kFrame);
        }
        return h->hits;
    }
};

TEST(BossScene, IsRegisteredUnderItsScenePath) {
    engine::SceneRegistry registry;
    注册战斗场景(registry);
    // The test owns this instance, since it doesn't enter a tree.
    std::unique_ptr<engine::Node> made(registry.instantiate("场景/战斗/怪物_boss"));
    EXPECT_NE(dynamic_cast<怪物_boss*>(made.get()), nullptr);
}

TEST_F(BossTest, EntersTheSceneWithGroupsLabelsRingAndAStandIn) {
    auto* b = new 怪物_boss();
    b->单位名称 = "赤焰虎王";
    // Name and level are set before place(), because the labels take their text when the boss
    // enters the tree.
    b->设置标记("level", int64_t(37));
    place(b, {5, 5});
    for (const char* g : {"unit", "boss", "enemy"}) EXPECT_TRUE(b->is_in_group(g)) << g;
    EXPECT_EQ(b->阵营, 1);
    // A boss that isn't moving has no per-frame update; the first chase step turns it on.
    EXPECT_FALSE(b->is_processing());
    EXPECT_DOUBLE_EQ(b->获取碰撞半径(), 怪物_boss::默认碰撞半径);
    // The accessors have to return the very nodes found by path, not copies or separate ones.
    EXPECT_EQ(b->get_node("UI层/名字标签"), b->名字标签());
    EXPECT_EQ(b->名字标签()->text(), "[Boss] 赤焰虎王");
    EXPECT_EQ(b->等级标签()->text(), "Lv37");
    EXPECT_EQ(b->get_node("UI层/血条文字"), b->血条文字());
    EXPECT_EQ(b->血条文字()->text(), "100%");
    EXPECT_DOUBLE_EQ(b->血条最大宽度, 怪物_boss::血条宽);
    for (engine::CanvasItem* c : {static_cast<engine::CanvasItem*>(b->名字标签()),
                                  static_cast<engine::CanvasItem*>(b->血条()), static_cast<engine::CanvasItem*>(b->血条文字()),
                                  static_cast<engine::CanvasItem*>(b->等级标签())})
        EXPECT_TRUE(c->is_visible());
    b->_设置UI始终可见(false);
    EXPECT_FALSE(b->名字标签()->is_visible());
    EXPECT_FALSE(b->等级标签()->is_visible());
    // No art shipped: a stand-in picture, larger than a monster's badge.
    engine::Sprite* picture = b->图片节点();
    ASSERT_EQ(b->get_node("Boss贴图"), picture);
    ASSERT_NE(picture->texture(), nullptr);
    // The picture is scaled by its own width, so whatever its pixels, it ends up 图片边长 wide on
    // screen.
    EXPECT_NEAR(picture->texture()->width() * picture->scale().x, 怪物_boss::图片边长, 1e-9);
    EXPECT_GT(怪物_boss::图片边长, 怪物通用脚本::图片边长);
    // rfind with start 0 can match at the beginning alone, so this reads as "starts with".
    EXPECT_EQ(b->投射物贴图.rfind("资源/特效/", 0), 0u);
    EXPECT_EQ(grid->获取单位({5, 5}), b);
    // The red ring of its body: an unfilled, smoothed circle 3 px wide.
    b->update_draw();
    const engine::DrawList& dl = b->draw_list();
    // The ring is the first draw command as well as the one arc, which allows dl[0] below.
    ASSERT_EQ(dl.count(engine::DrawOp::ARC), 1u);
    const engine::DrawCommand& ring = dl[0];
    EXPECT_EQ(ring.color, Color(0.8, 0.1, 0.1, 0.25));
    EXPECT_FLOAT_EQ(ring.width, 3.0f);
    EXPECT_TRUE(ring.antialiased);
    EXPECT_DOUBLE_EQ(ring.radius, 怪物_boss::默认碰撞半径);
    EXPECT_NEAR(ring.angle1 - ring.angle0, 2 * std::acos(-1.0), 1e-9);
    // Without a body, no ring.
    auto* bare = new 怪物_boss();
    // The shapes are removed before the boss enters the tree, so it has no body from the start.
    bare->碰撞体()->clear_shapes();
    place(bare, {9, 9});
    bare->update_draw();
    EXPECT_EQ(bare->draw_list().count(engine::DrawOp::ARC), 0u);
}

TEST_F(BossTest, LifeBarColourAndPercentByShare) {
    auto* b = boss({5, 5});
    struct Case {
        int64_t life, full;
        Color colour;
        const char* text;
        double width_share;
    };
    const Color green(0.2, 0.8, 0.2, 1.0), yellow(0.9, 0.8, 0.1, 1.0), red(0.9, 0.2, 0.2, 1.0);
    // The limits belong to the lower colour: 61 % is green but 60 % yellow, 31 % yellow but 30 %
    // red. The text is cut to whole percent while the bar keeps the exact share, so 1 of 300 reads
    // 0 % with a bar of 1/300 the width. 150 of 100 is held at full.
    for (const Case& c : {Case{100, 100, green, "100%", 1.0}, Case{61, 100, green, "61%", 0.61},
                          Case{60, 100, yellow, "60%", 0.6}, Case{31, 100, yellow, "31%", 0.31},
                          Case{30, 100, red, "30%", 0.3}, Case{1, 300, red, "0%", 1.0 / 300},
                          Case{0, 100, red, "0%", 0.0}, Case{150, 100, green, "100%", 1.0},
                          // No life to speak of: an empty bar and 0 %, not a division by 0.
                          Case{5, 0, red, "0%", 0.0}, Case{5, -5, red, "0%", 0.0}}) {
        b->当前生命 = c.life;
        b->最大生命 = c.full;
        // Writing the life fields doesn't redraw the bar; the update has to be called after them.
        b->_更新血条();
        EXPECT_EQ(b->血条()->color(), c.colour) << c.life << "/" << c.full;
        EXPECT_EQ(b->血条文字()->text(), c.text) << c.life << "/" << c.full;
        EXPECT_NEAR(b->血条()->size().x, 怪物_boss::血条宽 * c.width_share, 1e-9) << c.life << "/" << c.full;
    }
}

TEST_F(BossTest, AlwaysChasesStraightAtTheHeroAndAttacksInRange) {
    auto* h = hero({17, 10});
    auto* b = boss({2, 10});  // 15 cells: far beyond any chase range
    grid->设置类型({6, 10}, 格子类型::障碍);  // no steering round it: the boss goes straight on
    EXPECT_EQ(b->当前AI状态, AI::待机);
    b->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(b->当前AI状态, AI::追击);
    EXPECT_TRUE(b->是否正在移动);
    EXPECT_TRUE(b->is_processing());
    // The hero is in the same row, so the heading of length 1 has no vertical part.
    EXPECT_EQ(b->_移动方向, Vec2(1, 0));
    // No AI step is made during these 3 s: the boss keeps the heading from the one step above and
    // its per-frame update does the walking.
    advance(3.0);
    // The wall cell begins at 6 x 68 = 408, and the boss's centre stops 18 px before it. That is
    // half its body radius of 36, so walls are tested with a smaller reach than units are.
    EXPECT_NEAR(b->position().x, 6 * 68 - 18, 2.1);  // stopped within a step of the wall's edge
    EXPECT_EQ(b->当前格子, Vec2i(5, 10));
    // In range (cell distance, diagonal included): the attack, once per cooldown.
    b->设置到格子({16, 9});
    b->攻击力最小值 = b->攻击力最大值 = 40;
    strike(b, h, 1);
    EXPECT_EQ(b->当前AI状态, AI::攻击);
    // Attacking ends the movement, so the per-frame update goes off again.
    EXPECT_FALSE(b->is_processing());
    ASSERT_EQ(h->hits.size(), 1u);
    EXPECT_EQ(h->hits[0].攻击类型, "近战");
    EXPECT_DOUBLE_EQ(b->攻击冷却计时, 0.8);
    // 0.8 - 0.5 leaves 0.3 s, so no second hit yet. The following 0.5 s use that up and the strike
    // comes within the same step.
    b->更新AI(h, grid.get(), 0.5);
    EXPECT_EQ(h->hits.size(), 1u);
    b->更新AI(h, grid.get(), 0.5);
    EXPECT_EQ(h->hits.size(), 2u);
    // A dead hero stops the AI: nothing changes, not even the cooldown.
    h->当前生命 = 0;
    // Kept for comparison: the 5 s passed below would run any live cooldown out.
    const double cd = b->攻击冷却计时;
    b->更新AI(h, grid.get(), 5.0);
    b->更新AI(nullptr, grid.get(), 5.0);
    EXPECT_EQ(b->攻击冷却计时, cd);
    EXPECT_EQ(b->当前AI状态, AI::攻击);
}

TEST_F(BossTest, ARangedBossInRangeWithoutSightKeepsApproaching) {
    auto* h = hero({12, 10});
    auto* b = boss({8, 10});
    b->攻击类型 = "远程";
    b->攻击范围 = 5;
    // The wall stands halfway on the straight line between the two. The distance of 4 lies inside
    // the range of 5, so sight alone holds the attack back.
    grid->设置类型({10, 10}, 格子类型::障碍);
    b->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(b->当前AI状态, AI::追击);
    EXPECT_TRUE(b->是否正在移动);
    // Opening the cell is enough: the next step attacks and stops the walk, with neither of them
    // moved.
    grid->设置类型({10, 10}, 格子类型::可通行);
    b->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(b->当前AI状态, AI::攻击);
    EXPECT_FALSE(b->是否正在移动);
}

// Every row writes its own skill file, builds a boss with an allowed list, and compares the basic
// attack chosen on entering. An empty list allows all entries.
TEST_F(BossTest, TheBasicAttackComesFromTheSkillFile) {
    BossResources res;
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        engine::Array allowed;
        const char* expect_name;
        double expect_multiplier;
        int64_t expect_range;
        const char* expect_effect;
        // Number of entries of kind 2 among the allowed ones; each gets its own countdown.
        size_t actives;
    };
    // The entry that isn't a dictionary has to be skipped without ending the load. Entry e has
    // both "name" and "名称", which shows the order of preference, and q has no effect, which reads
    // as "none".
    const char* mixed = R"([
        "not an entry",
        {"id": "q", "类型": 2, "名称": "裂地", "伤害倍率": 2.0, "射程": 3, "冷却": 8.0},
        {"id": "s", "类型": 1, "名称": "熔岩重击", "伤害倍率": 1.3, "射程": 1, "特效": "fire_ball"},
        {"id": "e", "type": 1, "name": "spit", "damage_multiplier": 1.1, "range": 4, "名称": "妖火弹"},
        {"id": "z", "类型": 3, "名称": "不明"}
    ])";
    // The expected names separate two fallbacks. A readable list without a usable entry gives
    // "普通攻击"; a file that is missing, broken or not a list gives "?". Both strike with multiplier
    // 1.0 at the boss's own range of 2.
    const std::vector<Case> cases = {
        // The first allowed entry is of kind 2: it is the basic attack, though kind 1 follows.
        {"active first", mixed, {}, "裂地", 2.0, 3, "none", 1},
        {"filtered to s", mixed, {"s"}, "熔岩重击", 1.3, 1, "fire_ball", 0},
        // English keys stand in for missing Chinese ones; a Chinese key present wins.
        {"english keys", mixed, {"e"}, "妖火弹", 1.1, 4, "none", 0},
        {"kind 3 only", mixed, {"z"}, "普通攻击", 1.0, 2, "", 0},
        {"nothing allowed", mixed, {"nobody"}, "普通攻击", 1.0, 2, "", 0},
        {"not a list", R"({"id": "s", "类型": 1})", {}, "?", 1.0, 2, "", 0},
        {"broken", "[{", {}, "?", 1.0, 2, "", 0},
        {"missing", nullptr, {}, "?", 1.0, 2, "", 0},
    };
    for (const Case& c : cases) {
        // Removes the file of the previous row, so that the row without a file really finds none.
        std::filesystem::remove(engine::Resources::absolute_path(怪物_boss::技能文件));
        if (c.file) res.write(std::string(怪物_boss::技能文件), c.file);
        auto* b = new 怪物_boss();
        b->攻击范围 = 2;
        // Range and allowed list come before place(), since the skills are read when the boss
        // enters the tree and the fallback takes over this range.
        b->技能列表 = c.allowed;
        place(b, {5, 5});
        // The flag says that loading was attempted, not that it worked: it is also set for a
        // missing or broken file.
        EXPECT_TRUE(b->_技能配置已加载) << c.name;
        const engine::Dictionary& s = b->_普通攻击技能;
        EXPECT_EQ(s.get_string("name"), c.expect_name) << c.name;
        EXPECT_DOUBLE_EQ(s.get_float("damage_multiplier"), c.expect_multiplier) << c.name;
        EXPECT_EQ(s.get_int("range"), c.expect_range) << c.name;
        EXPECT_EQ(s.get_string("effect"), c.expect_effect) << c.name;
        EXPECT_EQ(b->_主动技能列表.size(), c.actives) << c.name;
        EXPECT_EQ(b->_主动技能冷却.size(), c.actives) << c.name;
        // Freed at once, so that the next row's boss finds the cell empty.
        b->free();
    }
}

TEST_F(BossTest, ActiveSkillCountdownsFallInAIStepsAndStopAtZero) {
    BossResources res;
    res.write(std::string(怪物_boss::技能文件), R"([{"id": "q", "类型": 2, "冷却": 8.0}])");
    auto* h = hero({15, 10});
    // 10 cells from the hero, so the step is a chase and not an attack: the countdown runs in
    // either case.
    auto* b = boss({5, 10});
    ASSERT_EQ(b->_主动技能冷却.size(), 1u);
    EXPECT_EQ(b->_主动技能冷却[0].first, "q");
    EXPECT_EQ(b->_主动技能冷却[0].second, 0.0);  // starts at 0 and nothing casts it
    b->_主动技能冷却[0].second = 1.0;
    b->更新AI(h, grid.get(), 0.4);
    // 1.0 - 0.4 of the time handed to the AI step; no frame is needed.
    EXPECT_DOUBLE_EQ(b->_主动技能冷却[0].second, 0.6);
}

// The two skills share one file, and the allowed list picks one per row. Both rows strike for the
// same numbers, so they differ in the attack kind and in whether the crit is reported.
TEST_F(BossTest, CriticalMeleeIsReportedCriticalAndRangedIsNot) {
    BossResources res;
    res.write(std::string(怪物_boss::技能文件), R"([
        {"id": "slam", "类型": 1, "伤害倍率": 1.0, "射程": 1, "特效": "fire_ball"},
        {"id": "spit", "类型": 1, "伤害倍率": 1.1, "射程": 3, "特效": "none"}])");
    struct Case {
        const char* name;
        const char* kind;
        int range;
        const char* skill;
        int64_t roll, plain, critical;
        bool reported_critical;
        const char* attack_kind;
    };
    // 41 x 1.0 = 41, a crit 61 (61.5 cut); 30 x 1.1 = 33, a crit 49 (49.5 cut).
    for (const Case& c : {Case{"melee", "近战", 1, "slam", 41, 41, 61, true, "近战"},
                          Case{"molten", "远程", 3, "slam", 41, 41, 61, false, "远程"}}) {
        auto* h = hero({10, 10});
        auto* b = new 怪物_boss();
        b->攻击类型 = c.kind;
        b->攻击范围 = c.range;
        // Kind, range, skill and roll are all in place before the boss enters the tree and reads
        // its skills.
        b->技能列表 = engine::Array{c.skill};
        b->攻击力最小值 = b->攻击力最大值 = c.roll;
        place(b, {9, 10});
        h->当前生命 = h->最大生命 = 1000000000;
        const auto& hits = strike(b, h, 60);
        // No frame runs between the strikes, so a projectile couldn't arrive. 60 recorded hits
        // mean that each one landed within its AI step, for the ranged row too.
        ASSERT_EQ(hits.size(), 60u) << c.name;  // the molten strike lands at once
        std::set<int64_t> seen;
        for (const auto& hit : hits) {
            seen.insert(hit.伤害);
            EXPECT_EQ(hit.攻击类型, c.attack_kind) << c.name;
            EXPECT_EQ(hit.伤害类型, "普通") << c.name;
            // The amount alone tells whether this was a crit; the flag is then compared with what
            // the attack kind should report.
            if (hit.伤害 == c.critical) {
                EXPECT_EQ(hit.暴击, c.reported_critical) << c.name;
            }
            else EXPECT_FALSE(hit.暴击) << c.name;
        }
        // The set has to match exactly: both amounts occur within the 60 strikes, and no other
        // does.
        EXPECT_EQ(seen, (std::set<int64_t>{c.plain, c.critical})) << c.name;
        // Both units are freed before the next row places new ones on the same cells.
        b->free();
        h->free();
    }
}

// Two ranges work together. The boss's own range decides when it may strike; the range of the
// skill decides how, and above 1 the strike flies.
TEST_F(BossTest, AStrikeOfRangeAboveOneIsAProjectileButOnlyWithinTheBossRange) {
    BossResources res;
    res.write(std::string(怪物_boss::技能文件),
              R"([{"id": "spit", "类型": 1, "伤害倍率": 1.1, "射程": 3, "特效": "none"}])");
    auto* h = hero({10, 10});
    auto* b = boss({8, 10});  // melee, range 1, but its strike reaches 3
    b->攻击力最小值 = b->攻击力最大值 = 30;
    b->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(b->当前AI状态, AI::追击);  // 2 cells: beyond its own range
    // Next to the hero, the boss's range of 1 is met. Its strike is still thrown, because the
    // skill reaches 3.
    b->设置到格子({9, 10});
    b->更新AI(h, grid.get(), kFrame);
    EXPECT_EQ(b->当前AI状态, AI::攻击);
    EXPECT_TRUE(h->hits.empty());  // a projectile, not a hit at once
    // The projectile hangs under the scene root and not under the boss or the character layer.
    EXPECT_NE(scene->get_node("敌人投射物"), nullptr);
    advance(1.0);
    ASSERT_EQ(h->hits.size(), 1u);
    // A crit raises the damage but isn't marked on a projectile hit, so 49 arrives with the flag
    // off.
    EXPECT_FALSE(h->hits[0].暴击);
    EXPECT_EQ(h->hits[0].攻击类型, "远程");
    // 30 x 1.1 = 33, or with a crit 49.5 cut to 49. The roll is left to chance, so either is
    // accepted.
    EXPECT_TRUE(h->hits[0].伤害 == 33 || h->hits[0].伤害 == 49) << h->hits[0].伤害;
}

TEST_F(BossTest, OverlapTestFindsOnlyTheHeroAndThePet) {
    auto* b = boss({3, 3});
    auto* h = hero({10, 10});
    auto* monster = place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 20), {5, 5});
    auto* pet = place(new 替身单位(单位核心::单位 | 单位核心::灵宠, 0, 18), {12, 5});
    pet->当前生命 = pet->最大生命 = 9999;
    auto* npc = place(new 替身单位(单位核心::单位 | 单位核心::NPC, 2, 28), {5, 12});
    // A node that joined "unit" without being one is passed over.
    auto* stray = layer->add_child(new engine::Node2D("杂项"));
    stray->add_to_group("unit");
    // Placed right on the hero, where a scan that took it for a unit would run into it.
    stray->set_position(h->position());
    // Asked twice on purpose: a repeated lookup has to give the same answer, for a plain node as
    // well as for the boss below.
    EXPECT_EQ(单位核心::转单位(stray), nullptr);
    EXPECT_EQ(单位核心::转单位(stray), nullptr);
    EXPECT_EQ(单位核心::转单位(static_cast<engine::Node*>(monster)), monster);
    EXPECT_EQ(单位核心::转单位(static_cast<engine::Node*>(b)), b);
    EXPECT_EQ(单位核心::转单位(static_cast<engine::Node*>(b)), b);
    // The boss scans every unit, not a window round it: the hero is 7 cells off.
    EXPECT_TRUE(b->_检测单位碰撞(h->position() + Vec2(36 + 24 - 1, 0)));
    EXPECT_FALSE(b->_检测单位碰撞(h->position() + Vec2(36 + 24, 0)));
    EXPECT_TRUE(b->_检测单位碰撞(pet->position()));
    EXPECT_FALSE(b->_检测单位碰撞(monster->position()));
    EXPECT_FALSE(b->_检测单位碰撞(npc->position()));
    // A hidden hero doesn't block, though he is alive and still on his cell. The dead one below is
    // visible again, so there his life decides.
    h->hide();
    EXPECT_FALSE(b->_检测单位碰撞(h->position()));
    h->show();
    h->当前生命 = 0;
    EXPECT_FALSE(b->_检测单位碰撞(h->position()));
}

TEST_F(BossTest, WalksThroughMonstersButStopsAgainstTheHeroAndThePet) {
    // The first round has the hero at the end of the path; the second puts a pet in front of him,
    // which has to stop the boss earlier.
    for (const bool pet_blocks : {false, true}) {
        auto* h = hero({16, 10});
        auto* b = boss({3, 10});
        auto* monster = place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 22), {7, 10});
        // Whatever unit should stop the boss in this round; the distances below use its radius.
        单位核心* wall = h;
        if (pet_blocks) {
            auto* pet = place(new 替身单位(单位核心::单位 | 单位核心::灵宠, 0, 18), {11, 10});
            pet->当前生命 = pet->最大生命 = 9999;
            wall = pet;
        }
        b->更新AI(h, grid.get(), kFrame);
        // A single AI step sets the heading, then 8 s of frames carry the boss along the row until
        // something stops it.
        advance(8.0);
        // The boss's rear edge is past the monster's front edge: 22 and 36 are the two radii. It
        // went through and wasn't merely halted at the overlap.
        EXPECT_GT(b->position().x, monster->position().x + 22 + 36) << pet_blocks;
        const double gap = b->position().distance_to(wall->position());
        // The gap is at least the sum of the radii, 60 for the hero and 54 for the pet, and at
        // most 4 px wider, since the last step that would overlap isn't taken.
        EXPECT_GE(gap, 36 + wall->获取碰撞半径() - 1e-6) << pet_blocks;
        EXPECT_LT(gap, 36 + wall->获取碰撞半径() + 4) << pet_blocks;
        EXPECT_DOUBLE_EQ(b->position().y, wall->position().y);
        // The units are queued for deletion, so a frame has to run before they are gone. The grid
        // is built anew after that, which clears the cells they held.
        for (engine::Node* n : layer->children()) n->queue_free();
        step();
        grid->生成简单网格(20, 20);
    }
}

TEST_F(BossTest, SeparationPushesOnlyTheBossAndLeavesItsCell) {
    auto* h = hero({10, 10});
    auto* b = boss({10, 10});
    const Vec2 hero_at = h->position();
    b->set_position(hero_at + Vec2(20, 0));  // 60 needed: 40 too close
    b->_解决单位碰撞();
    EXPECT_EQ(h->position(), hero_at);
    // Each pass closes half the gap: 40, 20, 10, 5, 2.5 after five passes.
    EXPECT_NEAR(b->position().x - hero_at.x, 60 - 40.0 / 32, 1e-9);
    // The push moves the picture and body but doesn't register a new cell on the grid.
    EXPECT_EQ(b->当前格子, Vec2i(10, 10));
    // Within 0.001 px of the other's centre there is no line to push along.
    b->set_position(hero_at + Vec2(0.0005, 0));
    b->_解决单位碰撞();
    EXPECT_EQ(b->position(), hero_at + Vec2(0.0005, 0));
}

TEST_F(BossTest, HitIntakeWithTheTiersReductionAndDeath) {
    record_events("角色受伤");
    set_reduction(0.3);
    auto* b = boss({5, 5});
    // A weak handle can be asked whether the boss still exists after the tree has freed it, when
    // the plain pointer must not be used.
    engine::Weak<怪物_boss> alive(b);
    b->当前生命 = b->最大生命 = 100;
    int deaths = 0;
    b->死亡.connect(engine::Callable(nullptr, "count", [&deaths] { ++deaths; }));
    b->受到伤害(10, true, "技能", false);
    // 10 less 30 % is 7, and the event reports that reduced number.
    EXPECT_EQ(b->当前生命, 93);
    const engine::Dictionary first = events("角色受伤")[0].as_dict();
    // The event names the unit by its object id and not by a pointer.
    EXPECT_EQ(first.get("角色").as_object(), b->id());
    EXPECT_EQ(first.get("伤害").as_int(), 7);
    EXPECT_EQ(first.get("剩余生命").as_int(), 93);
    EXPECT_TRUE(first.get("暴击").as_bool());
    EXPECT_EQ(first.get("伤害类型").as_string(), "技能");
    EXPECT_FALSE(first.get("显示飘字").as_bool());
    EXPECT_EQ(b->血条文字()->text(), "93%");
    EXPECT_LT(b->图片节点()->modulate().g, 0.5f);  // the red flash
    // The flash is over within 0.2 s, and the picture is back to plain white, its unchanged
    // colour.
    advance(0.2);
    EXPECT_EQ(b->图片节点()->modulate(), Color::white());
    b->受到伤害(-50);  // never heals
    EXPECT_EQ(b->当前生命, 92);  // 0 after the reduction is at least 1
    // 700 after the reduction against 92 life: the remainder is held at 0.
    b->受到伤害(1000);
    EXPECT_EQ(b->当前生命, 0);
    EXPECT_TRUE(b->标记值().dead);
    // The cell is free as soon as the boss dies, though the node stays for a moment longer.
    EXPECT_FALSE(grid->是否被占用({5, 5}));
    // The dead boss takes no more hits: one death and three events, from the three hits before
    // this one.
    b->受到伤害(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(event_count("角色受伤"), 3u);
    // The node is still there 0.2 s after death and gone by 0.4 s. Code that keeps a pointer to a
    // boss has to allow for that delay.
    advance(0.2);
    EXPECT_TRUE(alive.valid());
    advance(0.2);
    EXPECT_FALSE(alive.valid());
}

// Hits on a world boss take a path of their own: the flash comes, but life, tier reduction and
// death are left out. The last argument decides whether the hit is reported.
TEST_F(BossTest, AWorldBossLosesNoLifeAndReportsOnlyShownHits) {
    record_events("角色受伤");
    set_reduction(0.3);
    auto* b = boss({5, 5});
    b->设置标记("is_world_boss", true);
    // Exact life is compared after both hits, so even the loss of 1 that an ordinary hit always
    // costs would show.
    b->当前生命 = b->最大生命 = 999999999;
    b->受到伤害(5000, true, "持续", false);
    EXPECT_EQ(b->当前生命, 999999999);
    EXPECT_LT(b->图片节点()->modulate().g, 0.5f);  // it still flashes
    EXPECT_EQ(event_count("角色受伤"), 0u);
    b->受到伤害(5000, true, "技能", true);
    ASSERT_EQ(event_count("角色受伤"), 1u);
    const engine::Dictionary hit = events("角色受伤")[0].as_dict();
    EXPECT_EQ(hit.get("伤害").as_int(), 5000);  // as passed in: no reduction
    EXPECT_EQ(hit.get("剩余生命").as_int(), 999999999);
    EXPECT_TRUE(hit.get("暴击").as_bool());
    // The kind passed in was "技能"; the event of a world boss says "普通" regardless, while the crit
    // flag is kept.
    EXPECT_EQ(hit.get("伤害类型").as_string(), "普通");
    EXPECT_TRUE(hit.get("显示飘字").as_bool());
    EXPECT_FALSE(b->标记值().dead);
}

TEST_F(BossTest, FramesAreTheBaseNameAndItsNumberedFilesInNumberOrder) {
    BossResources res;
    // Four of these qualify: the base file and those with "_" or "-" and a number. The rest fail
    // for lack of a separator, for lack of a number, for an extension that isn't taken as a frame,
    // or for another name. Sorting by number puts 2, 3 and 10 in that order, where sorting as text
    // would put 10 first.
    for (const char* f : {"雷王.png", "雷王_10.png", "雷王_2.png", "雷王王.png", "雷王-3.webp", "雷王_x.png",
                          "雷王_.png", "雷王.txt", "雷王_4.jpg", "风王.png"})
        res.picture(std::string("资源/Boss/") + f);
    EXPECT_EQ(怪物_boss::_列出帧文件("资源/Boss/雷王.png"),
              (std::vector<std::string>{"资源/Boss/雷王.png", "资源/Boss/雷王_2.png", "资源/Boss/雷王-3.webp",
                                        "资源/Boss/雷王_10.png"}));
    auto* b = new 怪物_boss();
    b->设置纹理("资源/Boss/雷王.png");
    place(b, {5, 5});
    engine::Sprite* picture = b->图片节点();
    const engine::Sprite::Animation* idle = picture->find_animation("idle");
    ASSERT_NE(idle, nullptr);
    // The frames are compared by path, which shows that the animation took over the same files in
    // the same order.
    std::vector<std::string> paths;
    for (const auto& f : idle->frames) paths.push_back(f->path());
    EXPECT_EQ(paths, (std::vector<std::string>{"资源/Boss/雷王.png", "资源/Boss/雷王_2.png", "资源/Boss/雷王-3.webp",
                                               "资源/Boss/雷王_10.png"}));
    EXPECT_DOUBLE_EQ(idle->fps, 5.0);
    EXPECT_TRUE(idle->loop);
    EXPECT_TRUE(picture->is_playing());
    EXPECT_EQ(picture->animation(), "idle");
    EXPECT_NEAR(picture->scale().x, 怪物_boss::图片边长 / 8, 1e-9);
    // At 5 frames per second a frame lasts 0.2 s, so after 0.25 s the second one is showing.
    advance(0.25);
    EXPECT_EQ(picture->frame(), 1);
    // A path with nothing behind it leaves the picture as it was.
    b->设置纹理("资源/Boss/缺.png");
    EXPECT_EQ(picture->animation(), "idle");
    EXPECT_EQ(picture->find_animation("idle")->frames.size(), 4u);
}

TEST_F(BossTest, AnImageWithoutFramesShowsStill) {
    BossResources res;
    res.picture("资源/Boss/山君.jpg", 16);
    // A numbered .jpg beside the picture doesn't make an animation, so the boss shows the one
    // image.
    res.picture("资源/Boss/山君_1.jpg", 16);
    auto* b = boss({5, 5});
    const engine::TextureRef stand_in = b->图片节点()->texture();
    b->设置纹理("资源/Boss/山君.jpg");
    engine::Sprite* picture = b->图片节点();
    EXPECT_FALSE(picture->is_playing());
    EXPECT_EQ(picture->find_animation("idle"), nullptr);
    ASSERT_NE(picture->texture(), stand_in);
    EXPECT_EQ(picture->texture()->path(), "资源/Boss/山君.jpg");
    EXPECT_NEAR(picture->scale().x, 怪物_boss::图片边长 / 16, 1e-9);
}

TEST_F(BossTest, TheAttackBouncesThePictureFromItsFittedScale) {
    auto* h = hero({6, 5});
    auto* b = boss({5, 5});
    // The fitted scale depends on the picture, so the bounce is measured against this value and
    // not against 1.
    const double s0 = b->图片节点()->scale().x;
    // The hero is on the neighbouring cell, so this one step attacks and starts the bounce; the
    // frames after it play it.
    b->更新AI(h, grid.get(), kFrame);
    step(5);  // 0.083 s: past the first shrink
    EXPECT_LT(b->图片节点()->scale().x, s0 * 0.95);
    advance(0.4);
    // The scale has to come back exactly: a small remainder would add up over many attacks and
    // change the boss's size.
    EXPECT_DOUBLE_EQ(b->图片节点()->scale().x, s0);
}

}  // namespace
}  // namespace test
