/*
 * Places battle pets on a grid of 68 px cells and checks how they enter the scene, switch between
 * wandering, following and attacking, and keep the grid's occupancy up to date. A monster made by
 * enemy() goes into the same shared list that pet() hands to the pet, which is how the pet finds
 * its targets. Some tests run whole frames with step() or advance(), others call one of the pet's
 * own steps directly and read its state. Taking a target uses up a frame, so a strike on a
 * neighbouring monster needs step(2).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/io/Resources.h"
#include "engine/physics/Area.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/战斗场景注册.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

using engine::Vec2;
using engine::Vec2i;
using 行为 = 战斗灵宠::行为状态;
using 子状态 = 战斗灵宠::漫游子状态;

namespace test {
namespace {

// Width of a grid cell in pixels. Speeds in a pet's record count cells per second, so the default
// 2.5 gives 2.5 * 68 = 170 px/s and the follow speed 6.0 gives 408 px/s.
constexpr double kCell = 68.0;

class BattlePetTest : public 单位测试夹具 {
protected:
    // The list is made anew for each test, so no monster of an earlier test can be hunted. Tier 1
    // selects the entry "1" of the table set here.
    void SetUp() override {
        单位测试夹具::SetUp();
        // No tier reduction: a strike's damage reaches the monster as it is.
        gd().难度Buff表 = engine::Dictionary{{"1", engine::Dictionary{{"怪物百分比减伤", 0.0}}}};
        gd().难度档位 = 1;
        list = std::make_shared<单位列表>();
    }
    // Made as the battle manager makes it: members first, then the layer, then the cell.
    战斗灵宠* pet(Vec2i cell, engine::Dictionary record, 单位核心* follow) {
        auto* p = new 战斗灵宠();
        p->网格数据 = grid;
        p->灵宠数据 = std::move(record);
        p->跟随目标 = follow;
        // The pet gets the shared pointer and not a copy of the list, so monsters added or cleared
        // after its creation count for it too.
        p->怪物列表 = list;
        layer->add_child(p);
        p->_设置初始格子(cell);
        return p;
    }
    // Current and maximum life start equal, so a test reads the damage as their difference. Being
    // in the list is what makes the monster a target; 1000 life outlasts the strikes of 10 dealt
    // here.
    怪物通用脚本* enemy(Vec2i cell, int64_t life = 1000) {
        auto* m = monster(cell);
        m->当前生命 = m->最大生命 = life;
        list->添加(m);
        return m;
    }
    // Builds the smallest record that makes a pet attack. The extra keys are set last and so
    // replace a default of the same name.
    static engine::Dictionary attacker(engine::Dictionary extra = {}) {
        engine::Dictionary d{{"name", "灵狐"}, {"attack_type", "attack"}};
        for (const auto& [k, v] : extra) d.set(k, v);
        return d;
    }
    static Vec2 centre(Vec2i c) { return GridData::格子转世界(c); }

    std::shared_ptr<单位列表> list;
};

TEST(BattlePetScene, IsRegisteredUnderItsScenePath) {
    engine::SceneRegistry registry;
    注册战斗场景(registry);
    // The unique_ptr frees the node, which never joins a scene. Should the path yield no node, the
    // cast of a null pointer gives null and the check fails without a crash.
    std::unique_ptr<engine::Node> made(registry.instantiate("场景/战斗/战斗灵宠"));
    EXPECT_NE(dynamic_cast<战斗灵宠*>(made.get()), nullptr);
}

TEST_F(BattlePetTest, EntersAsABodyOfSideZeroThatTakesNoDamage) {
    auto* h = hero({5, 5});
    auto* p = pet({4, 5}, {}, h);
    EXPECT_TRUE(p->is_in_group("unit"));
    EXPECT_TRUE(p->is_in_group("pet"));
    EXPECT_FALSE(p->is_in_group("enemy"));
    EXPECT_EQ(p->阵营, 0);
    EXPECT_EQ(p->单位名称, "灵宠");
    EXPECT_EQ(p->当前生命, 9999);
    EXPECT_EQ(p->最大生命, 9999);
    EXPECT_FALSE(p->可受伤());
    EXPECT_EQ(p->collision_layer(), 1u);
    EXPECT_EQ(p->collision_mask(), 1u);
    ASSERT_EQ(p->shapes().size(), 1u);
    EXPECT_EQ(p->shapes().front().kind, engine::Shape::Kind::CIRCLE);
    EXPECT_DOUBLE_EQ(p->获取碰撞半径(), 18.0);
    EXPECT_NE(p->get_node_as<engine::Sprite>("灵宠图片"), nullptr);
    EXPECT_NE(p->get_node_as<engine::Label>("灵宠名字"), nullptr);
    EXPECT_EQ(p->当前格子, Vec2i(4, 5));
    EXPECT_EQ(grid->获取单位({4, 5}), p);
    EXPECT_EQ(p->position(), centre({4, 5}));
    // An empty record keeps every default; the first wait is 0.8 to 2.5 s.
    EXPECT_EQ(p->攻击类型, "none");
    EXPECT_EQ(p->攻击力, 10);
    EXPECT_EQ(p->当前行为, 行为::漫游);
    EXPECT_EQ(p->_漫游子状态, 子状态::停留等待);
    EXPECT_GE(p->_漫游停留时长, 0.8);
    EXPECT_LT(p->_漫游停留时长, 2.5);
}

TEST_F(BattlePetTest, ADropsAreaMeetsThePetItselfAndNoOtherUnitsNode) {
    auto* h = hero({5, 5});
    auto* m = enemy({6, 5});
    auto* p = pet({5, 6}, {}, h);
    // The centre of the area lies 34 px below the hero and 34 px above the pet, so distance cannot
    // be the reason why the pet alone is reported.
    auto* drop = layer->add_child(new engine::Area("掉落物"));
    drop->add_shape(engine::Shape::circle(50));
    drop->set_position(centre({5, 5}) + Vec2(0, 34));
    std::vector<engine::ObjectId> bodies;
    // The signal carries an object id, which is turned back into a node through a weak reference
    // further down.
    drop->body_entered.connect(engine::Callable(drop, "on_body", [&](const engine::Variant& v) {
        bodies.push_back(v.as_object());
    }));
    // Runs the overlap test at once, without a frame in which the pet could move. Comparing the
    // whole vector next also rules out a second report of the same body.
    drop->evaluate();
    ASSERT_EQ(bodies, std::vector<engine::ObjectId>{p->id()});
    auto* met = engine::Weak<engine::Node>::from_id(bodies.front()).get();
    EXPECT_TRUE(met->is_in_group("pet"));
    EXPECT_NE(met, h);
    EXPECT_NE(met, m);
}

TEST_F(BattlePetTest, ReadsTheRecordsKeysWithTheirDefaults) {
    auto* h = hero({10, 10});
    auto* full = pet({9, 10},
                     engine::Dictionary{{"move_speed", 3.0}, {"wander_radius", 220}, {"follow_trigger_distance", 450},
                                        {"follow_stop_distance", 120}, {"attack_type", "attack"}, {"attack_power", 300},
                                        {"attack_range", 2}, {"attack_interval", 1.2}},
                     h);
    EXPECT_DOUBLE_EQ(full->漫游速度, 3.0);
    // The follow speed has no key of its own here: it is 2.4 times move_speed, so 3.0 gives 7.2
    // and the default 2.5 gives 6.0.
    EXPECT_DOUBLE_EQ(full->跟随速度, 7.2);
    EXPECT_DOUBLE_EQ(full->漫游半径, 220);
    EXPECT_DOUBLE_EQ(full->跟随触发距离, 450);
    EXPECT_DOUBLE_EQ(full->跟随停止距离, 120);
    EXPECT_EQ(full->攻击类型, "attack");
    EXPECT_EQ(full->攻击力, 300);
    EXPECT_EQ(full->攻击范围, 2);
    EXPECT_DOUBLE_EQ(full->攻击间隔, 1.2);
    // A record that has a name but none of the tuned keys falls back to the default for each of
    // them.
    auto* bare = pet({11, 10}, engine::Dictionary{{"name", "无名"}}, h);
    EXPECT_DOUBLE_EQ(bare->漫游速度, 2.5);
    EXPECT_DOUBLE_EQ(bare->跟随速度, 6.0);
    EXPECT_DOUBLE_EQ(bare->漫游半径, 200);
    EXPECT_DOUBLE_EQ(bare->跟随触发距离, 500);
    EXPECT_DOUBLE_EQ(bare->跟随停止距离, 150);
    EXPECT_EQ(bare->攻击类型, "none");
    EXPECT_EQ(bare->攻击力, 10);
    EXPECT_EQ(bare->攻击范围, 1);
    EXPECT_DOUBLE_EQ(bare->攻击间隔, 1.5);
    EXPECT_TRUE(bare->技能列表.empty());
}

// A text entry is looked up by id and a record is taken as it stands, even without an id. Of the
// six entries "ps_unknown" and the number 7 go, and the other four keep their order.
TEST_F(BattlePetTest, SkillListIsExpandedThroughThePetSkillTable) {
    auto* h = hero({10, 10});
    const engine::Dictionary inline_skill{{"id", "ps_inline"}, {"type", "治疗"}};
    const engine::Dictionary no_id{{"name", "无号"}};
    auto* p = pet({9, 10},
                  engine::Dictionary{{"skills", engine::Array{"ps_bite", "ps_unknown", inline_skill, int64_t(7), no_id,
                                                              "ps_heal"}}},
                  h);
    // Unknown ids and entries that are neither text nor a record are dropped.
    ASSERT_EQ(p->技能列表.size(), 4u);
    EXPECT_EQ(p->技能列表[0].as_dict().get_string("name"), "扑咬");
    EXPECT_EQ(p->技能列表[1].as_dict().get_string("id"), "ps_inline");
    EXPECT_EQ(p->技能列表[2].as_dict().get_string("name"), "无号");
    EXPECT_EQ(p->技能列表[3].as_dict().get_string("id"), "ps_heal");
    // A countdown of "cooldown" for each skill with an id, 5.0 when it names none.
    EXPECT_EQ(p->_技能冷却.size(), 3u);
    EXPECT_DOUBLE_EQ(p->_技能冷却.get_float("ps_bite"), 4.0);
    EXPECT_DOUBLE_EQ(p->_技能冷却.get_float("ps_inline"), 5.0);
    EXPECT_DOUBLE_EQ(p->_技能冷却.get_float("ps_heal"), 8.0);
    // Casting is off: the countdowns stand still.
    static_assert(!战斗灵宠::允许释放技能);
    advance(1.0);
    EXPECT_DOUBLE_EQ(p->_技能冷却.get_float("ps_bite"), 4.0);
}

TEST_F(BattlePetTest, NameAndStandInTakeTheQualityColour) {
    auto* h = hero({10, 10});
    struct Case {
        const char* quality;
        engine::Color colour;
    };
    int x = 2;
    // Blue and yellow have colours of their own. Purple gets the same white as the white quality,
    // which shows the answer for a quality without its own colour.
    for (const Case& c : {Case{"白色", engine::Color(1, 1, 1)}, Case{"蓝色", engine::Color(0.35, 0.7, 1.0)},
                          Case{"黄色", engine::Color(1.0, 0.85, 0.2)}, Case{"紫色", engine::Color(1, 1, 1)}}) {
        // The column moves on with each case because the pets of earlier cases stay on the layer
        // and keep their cells.
        auto* p = pet({x++, 3}, engine::Dictionary{{"name", "麒麟"}, {"quality", c.quality}, {"icon", "资源/灵宠/无.png"}},
                      h);
        EXPECT_EQ(战斗灵宠::品质颜色(c.quality), c.colour) << c.quality;
        EXPECT_EQ(p->名字标签()->text(), "麒麟");
        EXPECT_EQ(p->名字标签()->get_theme_color("font_color"), c.colour) << c.quality;
        // No picture at the icon path: the beast stand-in in the quality colour.
        EXPECT_EQ(p->图片()->texture(), 战斗灵宠::替身贴图(c.colour)) << c.quality;
    }
    EXPECT_NE(战斗灵宠::替身贴图(engine::Color(1, 1, 1)), 战斗灵宠::替身贴图(engine::Color(0.35, 0.7, 1.0)));
}

TEST_F(BattlePetTest, AnIconThatExistsIsThePicture) {
    TempUserDir dir;
    std::filesystem::create_directories(dir.path() + "/资源/灵宠");
    ASSERT_TRUE(engine::Image(8, 8, engine::Color(0, 1, 0)).save_png(dir.path() + "/资源/灵宠/灵狐.png"));
    // The record's icon path is relative, so the root must point to the temporary directory before
    // the pet is made. Emptying the cache keeps a result from an earlier lookup of that path out
    // of this test.
    engine::Resources::set_root(dir.path());
    engine::TextureCache::clear();
    auto* h = hero({10, 10});
    auto* p = pet({9, 10}, engine::Dictionary{{"name", "灵狐"}, {"icon", "资源/灵宠/灵狐.png"}}, h);
    ASSERT_NE(p->图片()->texture(), nullptr);
    EXPECT_EQ(p->图片()->texture(), engine::TextureCache::load("资源/灵宠/灵狐.png"));
    // Root and cache are shared by the whole process, so both are put back for the tests that
    // follow.
    engine::TextureCache::clear();
    engine::Resources::reset_root();
}

TEST_F(BattlePetTest, FollowsAtFourHundredEightPixelsASecondAndWandersAgainWithinFiveHundred) {
    auto* h = hero({2, 10});
    auto* p = pet({11, 10}, engine::Dictionary{{"name", "灵狐"}}, h);  // 612 px away
    const double per_frame = 408.0 * GameFixture::kFrame;
    int follow_frames = 0;
    for (;;) {
        // Measured before the step, because the pet decides by the distance at the start of the
        // frame. After 16 frames it is still 503.2 px away and follows once more; after 17 it is
        // 496.4 px away and the next frame ends the follow.
        const double before = p->position().distance_to(h->position());
        const Vec2 at = p->position();
        step();
        if (before <= 500.0) {
            // The first frame within 500 px: wandering, waiting, not moved.
            EXPECT_EQ(p->当前行为, 行为::漫游);
            EXPECT_EQ(p->_漫游子状态, 子状态::停留等待);
            EXPECT_EQ(p->position(), at);
            break;
        }
        ASSERT_EQ(p->当前行为, 行为::跟随);
        EXPECT_NEAR(at.distance_to(p->position()), per_frame, 1e-9);
        // The bound turns a pet that never stops following into a failure instead of an endless
        // loop.
        ASSERT_LT(++follow_frames, 100);
    }
    EXPECT_EQ(follow_frames, 17);  // (612 - 500) / 6.8, rounded up; never on to 150 px
    EXPECT_GT(p->position().distance_to(h->position()), 490.0);
    EXPECT_LT(p->position().x, centre({11, 10}).x);  // towards the hero
}

TEST_F(BattlePetTest, AStopDistanceBeyondTheTriggerEndsTheFollowAtOnce) {
    auto* h = hero({2, 10});
    // The pet is 612 px away, beyond the default trigger of 500 but inside the stop distance of
    // 700. Following starts and ends within one frame, before any movement.
    auto* p = pet({11, 10}, engine::Dictionary{{"follow_stop_distance", 700}}, h);
    const Vec2 at = p->position();
    step();
    EXPECT_EQ(p->当前行为, 行为::漫游);
    EXPECT_EQ(p->_漫游子状态, 子状态::停留等待);
    EXPECT_EQ(p->position(), at);
}

TEST_F(BattlePetTest, HuntsTheNearestLivingEnemyAnywhereAndIgnoresTheHero) {
    auto* h = hero({2, 2});                               // 769 px from the pet
    auto* far = enemy({17, 10});                           // 476 px
    auto* near = enemy({10, 15});                          // 340 px
    // The dead monster and the friendly unit both stand 68 px from the pet, nearer than either
    // valid target. A search that skipped the life test or the enemy test would pick one of them.
    auto* dead = enemy({10, 11});
    dead->当前生命 = 0;
    auto* friendly = place(new 替身单位(单位核心::单位, 1, 18), {11, 10});  // not an enemy
    list->添加(friendly);
    auto* p = pet({10, 10}, attacker(), h);
    const Vec2 at = p->position();
    step();
    EXPECT_EQ(p->当前行为, 行为::攻击);
    EXPECT_EQ(p->攻击目标.get(), near);
    EXPECT_EQ(p->position(), at);  // the frame that takes a target ends there
    // It runs at the follow speed and keeps its target when another comes nearer.
    step();
    EXPECT_NEAR(p->position().y - at.y, 408.0 * GameFixture::kFrame, 1e-9);
    // The other monster is now 70 px away and the target still more than 300 px, so a pet that
    // searched again while hunting would change its mind here.
    far->set_position(p->position() + Vec2(70, 0));
    // Ends with the first loss of life, so exactly one strike is counted below. The whole gap of
    // 340 px takes 50 frames at 6.8 px, which leaves room within the 60.
    for (int i = 0; i < 60 && near->当前生命 == near->最大生命; ++i) step();
    EXPECT_EQ(p->攻击目标.get(), near);
    EXPECT_EQ(p->当前行为, 行为::攻击);
    EXPECT_EQ(near->当前生命, near->最大生命 - 10);
    EXPECT_EQ(far->当前生命, far->最大生命);
    EXPECT_LE(p->position().distance_to(near->position()), 2 * kCell);
    EXPECT_GT(p->position().distance_to(h->position()), 500.0);  // the hero's distance played no part
}

TEST_F(BattlePetTest, OnEqualDistancesTheFirstListedIsHunted) {
    auto* h = hero({10, 10});
    auto* first = enemy({14, 10});
    enemy({6, 10});
    auto* p = pet({10, 11}, attacker(), h);
    // The hero holds cell (10, 10), so the pet is created beside it and then moved there by
    // position alone. Both monsters are now four cells, 272 px, away and the order of the list
    // decides.
    p->set_position(centre({10, 10}));
    EXPECT_EQ(p->_检测附近敌人(), first);
    list->clear();
    EXPECT_EQ(p->_检测附近敌人(), nullptr);
}

TEST_F(BattlePetTest, StandsStillDuringItsCooldownAndHuntsAgainAfterIt) {
    auto* h = hero({3, 10});
    auto* m = enemy({6, 10});
    auto* p = pet({5, 10}, attacker(engine::Dictionary{{"attack_interval", 1.0}}), h);
    step(2);  // takes the target, strikes
    ASSERT_EQ(m->当前生命, m->最大生命 - 10);
    // Puts the monster seven cells from the pet while the cooldown runs. A pet that chased during
    // its cooldown would move in one of the next 59 frames.
    m->set_position(centre({12, 10}));  // walks out of reach
    const Vec2 at = p->position();
    for (int i = 0; i < 59; ++i) {
        step();
        ASSERT_EQ(p->position(), at) << "frame " << i;
    }
    step(3);  // the cooldown runs out by frame times that may not sum to exactly 1.0
    EXPECT_GT(p->position().x, at.x);
    // The chase has only just begun, so the monster is still out of reach and no second strike has
    // landed.
    EXPECT_EQ(m->当前生命, m->最大生命 - 10);
}

TEST_F(BattlePetTest, AStrikeOfTenSkipsDefenceAndLeavesTheMonstersOwnRules) {
    struct Case {
        const char* kind;
        const char* tag;
        int64_t defence, lost;
    };
    auto* h = hero({2, 2});
    int row = 4;
    // The default power of 10 goes in unreduced even against a defence of 100000000. The two tags
    // belong to the monster's side: a chest loses 1 for the strike and a dummy nothing.
    for (const Case& c : {Case{"plain", "", 0, 10}, Case{"armoured", "", 100000000, 10},
                          Case{"chest", "is_chest_monster", 0, 1}, Case{"dummy", "is_wooden_dummy", 0, 0}}) {
        // Takes the monster of the last case out of the hunt, so the new pet can only choose the
        // one in its own row.
        list->clear();
        auto* m = enemy({6, row});
        m->防御力 = c.defence;
        if (*c.tag) m->设置标记(c.tag, true);
        auto* p = pet({5, row}, attacker(), h);
        step(2);
        EXPECT_EQ(m->最大生命 - m->当前生命, c.lost) << c.kind;
        p->queue_free();
        m->queue_free();
        // queue_free() defers the removal, so a frame must pass before the next case is set up.
        step();
        row += 2;
    }
}

TEST_F(BattlePetTest, WithoutTheAttackKindItNeverAttacks) {
    // "Attack" shows that the kind is compared letter by letter, capitals included.
    for (const char* kind : {"none", "", "Attack"}) {
        list->clear();
        auto* h = hero({5, 5});
        auto* m = enemy({5, 6});
        engine::Dictionary record{{"name", "仙鹤"}};
        if (*kind) record.set("attack_type", kind);
        auto* p = pet({4, 5}, record, h);
        // 120 frames are two seconds, longer than the default attack interval of 1.5 s, with the
        // monster one diagonal cell from the pet's start.
        for (int i = 0; i < 120; ++i) {
            step();
            ASSERT_NE(p->当前行为, 行为::攻击) << kind;
        }
        EXPECT_EQ(m->当前生命, m->最大生命) << kind;
        // The next kind uses the same three cells, so hero, monster and pet must all be gone
        // first. The casts give the braced list a single element type.
        for (engine::Node* n : {static_cast<engine::Node*>(p), static_cast<engine::Node*>(m), static_cast<engine::Node*>(h)})
            n->queue_free();
        step();
    }
}

TEST_F(BattlePetTest, AnAttackerWithNoMonsterOnlyWandersAndFollows) {
    auto* h = hero({2, 10});
    auto* p = pet({11, 10}, attacker(), h);
    step();
    // With an empty list the attacker falls through to the distance test, and 612 px is beyond the
    // trigger of 500.
    EXPECT_EQ(p->当前行为, 行为::跟随);
}

TEST_F(BattlePetTest, ATargetThatDiesSendsItBackToTheHeroInTheSameFrame) {
    auto* h = hero({2, 2});
    auto* m = enemy({12, 12});
    // A living monster is already listed when the target dies, yet it is not taken in that frame.
    // The pet spends one frame following the hero, about 915 px away, and takes the new target in
    // the next.
    auto* other = enemy({17, 17});
    auto* p = pet({11, 12}, attacker(), h);
    step();
    ASSERT_EQ(p->攻击目标.get(), m);
    m->当前生命 = 0;
    const Vec2 at = p->position();
    step();
    // Dropped, the wait started, and the distance test of the same frame sent it after the hero.
    EXPECT_EQ(p->攻击目标.get(), nullptr);
    EXPECT_EQ(p->当前行为, 行为::跟随);
    EXPECT_LT(p->position().distance_to(h->position()), at.distance_to(h->position()));
    step();
    EXPECT_EQ(p->当前行为, 行为::攻击);
    EXPECT_EQ(p->攻击目标.get(), other);
}

TEST_F(BattlePetTest, HuntsMonstersAddedToTheSharedListLater) {
    auto* h = hero({5, 5});
    auto* p = pet({4, 5}, attacker(), h);
    step(3);
    EXPECT_NE(p->当前行为, 行为::攻击);
    auto* late = enemy({15, 15});
    step();
    EXPECT_EQ(p->攻击目标.get(), late);
}

TEST_F(BattlePetTest, WanderDestinationsAreCentresOfUsableCellsInTheRing) {
    auto* h = hero({10, 10});
    auto* p = pet({9, 10}, {}, h);
    // Walls and monsters round the hero are never chosen; the pet's own cell may be.
    grid->设置类型({12, 10}, 格子类型::障碍);
    grid->设置类型({8, 8}, 格子类型::障碍);
    for (Vec2i c : {Vec2i{10, 12}, Vec2i{12, 12}, Vec2i{7, 10}}) place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 18), c);
    const Vec2 hp = h->position();
    int chosen = 0;
    for (int i = 0; i < 300; ++i) {
        // Set back before every draw, so a substate of moving can only come from the call below. A
        // draw that finds no cell leaves it waiting and is skipped.
        p->_漫游子状态 = 子状态::停留等待;
        p->_选择新漫游目标();
        if (p->_漫游子状态 != 子状态::移动到目标) continue;
        ++chosen;
        const Vec2i cell = GridData::世界转格子(p->_漫游目标);
        ASSERT_EQ(p->_漫游目标, centre(cell));
        ASSERT_TRUE(p->_格子可通行(cell)) << cell.x << "," << cell.y;
        ASSERT_TRUE(grid->是否可通行(cell));
        const 单位核心* occupant = grid->获取单位(cell);
        ASSERT_TRUE(occupant == nullptr || occupant == p || occupant == h);
        // The drawn point lay in this cell, 60 to 200 px from the hero.
        const double nx = std::clamp(hp.x, cell.x * kCell, cell.x * kCell + kCell);
        const double ny = std::clamp(hp.y, cell.y * kCell, cell.y * kCell + kCell);
        double far = 0;
        for (double cx : {cell.x * kCell, cell.x * kCell + kCell})
            for (double cy : {cell.y * kCell, cell.y * kCell + kCell}) far = std::max(far, hp.distance_to({cx, cy}));
        ASSERT_LE(hp.distance_to({nx, ny}), 200.0);
        ASSERT_GE(far, 60.0);
    }
    // Ten tries in a row may all hit blocked cells, so a few of the 300 choices are allowed to
    // fail.
    EXPECT_GT(chosen, 290);
}

TEST_F(BattlePetTest, TenFailedDrawsWaitHalfASecondToOne) {
    auto* h = hero({10, 10});
    auto* p = pet({9, 10}, {}, h);
    // Points up to 200 px from the hero fall in columns and rows 7 to 13, so with these cells
    // blocked no draw can succeed.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) grid->设置类型({x, y}, 格子类型::障碍);
    for (int i = 0; i < 50; ++i) {
        p->_选择新漫游目标();
        ASSERT_EQ(p->_漫游子状态, 子状态::停留等待);
        ASSERT_DOUBLE_EQ(p->_漫游停留计时, 0.0);
        ASSERT_GE(p->_漫游停留时长, 0.5);
        ASSERT_LT(p->_漫游停留时长, 1.0);
    }
}

TEST_F(BattlePetTest, WalksToItsDestinationThenWaits) {
    auto* h = hero({10, 10});
    auto* p = pet({9, 10}, {}, h);
    // A wait of zero makes the very first frame choose a destination.
    p->_漫游停留时长 = 0.0;
    step();
    ASSERT_EQ(p->_漫游子状态, 子状态::移动到目标);
    const Vec2 goal = p->_漫游目标;
    int frames = 0;
    while (p->_漫游子状态 == 子状态::移动到目标 && frames < 300) {
        const Vec2 at = p->position();
        step();
        ++frames;
        if (p->_漫游子状态 == 子状态::移动到目标) {
            const double moved = at.distance_to(p->position());
            // A full step is 170 / 60, about 2.83 px. The last step may be shorter because it ends
            // on the goal, and the substate changes only in a later frame.
            ASSERT_TRUE(std::abs(moved - 170.0 * GameFixture::kFrame) < 1e-9 || p->position() == goal);
        }
    }
    ASSERT_EQ(p->_漫游子状态, 子状态::停留等待);
    EXPECT_LE(p->position().distance_to(goal), 3.0);
    EXPECT_GE(p->_漫游停留时长, 0.6);
    EXPECT_LT(p->_漫游停留时长, 2.0);
}

TEST_F(BattlePetTest, ALongFrameEndsOnTheDestinationInsteadOfSwingingRoundIt) {
    auto* h = hero({10, 10});
    auto* p = pet({10, 12}, engine::Dictionary{{"move_speed", 3.5}}, h);
    // 238 px/s in frames of 0.25 s: 59.5 px a step against a destination 100 px away.
    p->_漫游目标 = p->position() + Vec2(100, 0);
    p->_漫游子状态 = 子状态::移动到目标;
    // The first call covers 59.5 px and leaves 40.5, so the second is cut to 40.5. Uncut it would
    // reach 119 px, and the pet would turn back and forth past its goal. The third call notices
    // the arrival and starts the wait.
    p->_移动到目标(0.25);
    p->_移动到目标(0.25);
    EXPECT_EQ(p->position(), p->_漫游目标);
    p->_移动到目标(0.25);
    EXPECT_EQ(p->_漫游子状态, 子状态::停留等待);
}

TEST_F(BattlePetTest, MovesThroughWallsAndKeepsTheOccupancyInStep) {
    auto* h = hero({10, 10});
    auto* p = pet({5, 5}, {}, h);
    grid->设置类型({6, 5}, 格子类型::障碍);
    p->_像素移动({kCell, 0});
    EXPECT_EQ(p->当前格子, Vec2i(6, 5));  // a wall is no obstacle
    EXPECT_EQ(grid->获取单位({6, 5}), p);
    EXPECT_EQ(grid->获取单位({5, 5}), nullptr);
    // Leaving a cell clears it, whoever was recorded there after the pet.
    auto* other = place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 18), {6, 5});
    p->_像素移动({0, kCell});
    EXPECT_EQ(grid->获取单位({6, 5}), nullptr);
    EXPECT_EQ(grid->获取单位({6, 6}), p);
    // Off the map the last cell is kept.
    p->_像素移动({0, 30 * kCell});
    EXPECT_EQ(p->当前格子, Vec2i(6, 6));
    EXPECT_EQ(grid->获取单位({6, 6}), p);
    // (0, 0) is never cleared.
    other->设置到格子({0, 0});
    p->_设置初始格子({0, 0});
    // The other unit is recorded after the pet, so it is the one found there. If leaving cleared
    // the origin, the lookup below would give null.
    other->设置到格子({0, 0});
    p->_像素移动({kCell, 0});
    EXPECT_EQ(grid->获取单位({0, 0}), other);
    EXPECT_EQ(grid->获取单位({1, 0}), p);
}

TEST_F(BattlePetTest, LeavingTheSceneClearsItsCellExceptTheOrigin) {
    auto* h = hero({10, 10});
    auto* p = pet({4, 4}, {}, h);
    p->queue_free();
    step();
    EXPECT_EQ(grid->获取占用者({4, 4}), nullptr);
    auto* marker = place(new 替身单位(单位核心::单位, 1, 18), {0, 0});
    auto* q = pet({0, 0}, {}, h);
    // The marker is put back over the pet, so its survival shows that the pet's exit leaves the
    // origin alone.
    marker->设置到格子({0, 0});
    q->queue_free();
    step();
    EXPECT_EQ(grid->获取单位({0, 0}), marker);
}

TEST_F(BattlePetTest, FacingFlipsThePictureAndTheBumpKeepsItsSign) {
    auto* h = hero({3, 10});
    auto* m = enemy({5, 10});
    auto* p = pet({6, 10}, attacker(), h);
    engine::Sprite* pic = p->图片();
    const Vec2 rest = p->_原始缩放;
    // A purely vertical direction says nothing about left or right, so the facing stays as it was:
    // 1 at first, and -1 later for (0, -1).
    p->_设置朝向({0, 1});
    EXPECT_DOUBLE_EQ(p->_朝向, 1.0);
    p->_设置朝向({-0.5, 0.5});
    EXPECT_DOUBLE_EQ(p->_朝向, -1.0);
    EXPECT_EQ(pic->scale(), Vec2(-rest.x, rest.y));
    p->_设置朝向({0, -1});
    EXPECT_DOUBLE_EQ(p->_朝向, -1.0);
    step(2);  // target, strike
    ASSERT_EQ(m->当前生命, m->最大生命 - 10);
    advance(0.06);
    // More negative than at rest means wider and still mirrored. A bump that scaled from the
    // unmirrored size would turn the pet round in the middle of its strike.
    EXPECT_LT(pic->scale().x, -rest.x);
    EXPECT_GT(pic->scale().y, rest.y);
    advance(0.2);
    EXPECT_EQ(pic->scale(), Vec2(-rest.x, rest.y));
    p->_设置朝向({1, 0});
    EXPECT_EQ(pic->scale(), rest);
}

TEST_F(BattlePetTest, WithoutAFollowTargetOrAGridItDoesNothing) {
    auto* h = hero({2, 10});
    enemy({12, 10});
    auto* lone = pet({11, 10}, attacker(), nullptr);
    auto* gridless = pet({11, 12}, attacker(), h);
    // Taken away only now, because pet() needs the grid to place the pet on its cell. Both pets
    // have a listed monster within reach of a hunt, so standing still is not for want of a target.
    gridless->网格数据.reset();
    const Vec2 a = lone->position(), b = gridless->position();
    step(30);
    EXPECT_EQ(lone->position(), a);
    EXPECT_EQ(gridless->position(), b);
    EXPECT_EQ(lone->当前行为, 行为::漫游);
    EXPECT_EQ(gridless->当前行为, 行为::漫游);
    // A hero freed later stops it as well.
    auto* follower = pet({3, 10}, {}, h);
    h->queue_free();
    step();
    // Read after the frame that removes the hero, so movement in that frame does not count.
    const Vec2 c = follower->position();
    step(30);
    EXPECT_EQ(follower->position(), c);
}

}  // namespace
}  // namespace test
