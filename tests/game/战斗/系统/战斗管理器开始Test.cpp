/*
 * Starts fights in a real fight scene and checks what stands once the entry frame is over: map,
 * hero, camera, monster counts, multipliers, special monsters, bosses and the pet. A test first
 * writes the chosen map and the mode switches into the global data, then calls open(), then steps
 * one frame. The start is deferred to the end of that frame, so chances changed on the manager
 * between open() and step() still count. The rules for monster counts and for the boss chance are
 * checked as plain functions, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "game/自动加载/加载界面.h"
#include "platform/RemoteConfig.h"
#include "game/GameFixture.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗场景.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace test {
namespace {

// Lower and upper bound of both sides are the same, so the map size is not left to chance: by
// default 20 by 20.
Dictionary stage(int64_t lo, int64_t hi, int64_t side = 20) {
    return Dictionary{{"怪物数量最小值", lo}, {"怪物数量最大值", hi}, {"宽度最小值", side},
                      {"宽度最大值", side}, {"高度最小值", side},  {"高度最大值", side}};
}

// The drawn counts' range over many draws.
std::pair<int64_t, int64_t> range_of(const Dictionary& s, int64_t inc, int64_t extra) {
    // Both start outside the possible counts of 5 to 150, so the first draw replaces them.
    int64_t lo = 1000, hi = -1000;
    for (int i = 0; i < 400; ++i) {
        const int64_t n = 战斗管理器::_抽取怪物数量(s, inc, extra, 10);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    return {lo, hi};
}

TEST(FightStartRules, MonsterCountsFollowTheStageTheTierAndTheExtras) {
    // 400 draws do not guarantee that both ends of a wide range turn up; the fixed seed makes the
    // result the same in each run.
    engine::Random::seed(5);
    // The base of 10 widens the upper end: 10 to 20 with an increment of 10 gives 10 + 10 = 20 up
    // to 20 + 10 + 10 = 40. Stage bounds below 5 are lifted first, so 3 to 4 ends at 5 + 10 = 15,
    // not 14. Results are held between 5 and 150. Without counts in the stage the extra monsters
    // are left out; with the 99 the lowest would be 119.
    struct Case {
        const char* what;
        Dictionary stage;
        int64_t increment, extra, lo, hi;
    } cases[] = {
        {"10 to 20 at tier 3", stage(10, 20), 10, 0, 20, 40},
        {"3 and 4 at tier 1", stage(3, 4), 0, 0, 5, 15},
        {"a talent of -15 on 5 to 8", stage(5, 8), -15, 0, 5, 5},
        {"the stones' extra monsters", stage(10, 20), 0, 3, 13, 33},
        {"held to 150", stage(10, 20), 0, 500, 150, 150},
        {"no count in the stage: 10 to 150 plus the tier", Dictionary{{"宽度最小值", 20}}, 10, 99, 20, 150},
    };
    for (const Case& c : cases) {
        const auto [lo, hi] = range_of(c.stage, c.increment, c.extra);
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
    }
}

class FightStartTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        gd().自动普攻开关 = false;
    }
    // The shipped map 1 as the battle panel hands it over, stage 1.
    // Stage 1 of map 1 as the table gives it (sizes and monster counts are tuned there).
    Dictionary first_stage() {
        const Variant table = remote().读取JSON("数据/关卡配置.json");
        for (const Variant& e : table.array_ref())
            if (e.dict_ref().get_int("编号", 0) == 1) return e.dict_ref().get_array("阶段")[0].dict_ref();
        // An empty record means that the map is not in the table; the caller has to check for it
        // before using the bounds.
        return Dictionary();
    }
    void choose_map(int64_t stage_no = 1) {
        Dictionary entry;
        const Variant table = remote().读取JSON("数据/关卡配置.json");
        for (const Variant& e : table.array_ref())
            if (e.dict_ref().get_int("编号", 0) == 1) entry = e.dict_ref();
        gd().当前战斗关卡 = 战斗面板::构建地图记录(entry);
        // Counted from 1 and not checked here, so that a test can ask for a stage beyond the list.
        gd().当前关卡序号 = stage_no;
        gd().当前地图索引 = 0;
    }
    // A fight scene made current: its deferred start runs at the end of the first frame.
    战斗场景* open(bool quiet_specials = true) {
        scene = new 战斗场景();
        // The tree takes the scene over. A test may call open() again for a further fight, after
        // which scene and mgr point at the new one.
        tree().set_current_scene(scene);
        mgr = scene->管理器();
        if (quiet_specials) {
            // The table is loaded before the chances are written, so that loading cannot put its
            // own values over them.
            mgr->_加载怪物配置();
            mgr->宝箱怪出现概率 = mgr->宝石怪物出现概率 = mgr->传送门怪物概率 = 0.0;
            // Zero would not be enough: the chance gets 0.15 added even on the first map, so it
            // has to start well below zero to rule a boss out.
            mgr->Boss出现概率 = -1.0;
        }
        return scene;
    }
    战斗场景* scene = nullptr;
    战斗管理器* mgr = nullptr;
};


TEST_F(FightStartTest, ANormalStartBuildsADiscPlacesTheHeroAndStartsThePacedSpawning) {
    choose_map();
    record_events("战斗加载完毕");
    open();
    // The deferred start runs at the end of this frame, so the monster list still has to wait for
    // its first batch.
    step();
    ASSERT_EQ(mgr->当前状态, 战斗管理器::进行中);
    EXPECT_EQ(mgr->地图等级下限, 1);
    EXPECT_EQ(mgr->地图等级上限, 12);
    // A disc: the corners are walls, the centre walkable; sized from stage 1.
    const Dictionary stage = first_stage();
    // With an empty record the bounds below would fall back to 0 and compare nothing useful.
    ASSERT_FALSE(stage.empty());
    const GridData& g = *mgr->网格数据;
    EXPECT_GE(g.网格宽度, stage.get_int("宽度最小值", 0));
    EXPECT_LE(g.网格宽度, stage.get_int("宽度最大值", 0));
    EXPECT_FALSE(g.是否可通行({0, 0}));
    EXPECT_FALSE(g.是否可通行({g.网格宽度 - 1, g.网格高度 - 1}));
    EXPECT_TRUE(g.是否可通行({g.网格宽度 / 2, g.网格高度 / 2}));
    // The renderer holds the same grid, the camera follows the hero.
    auto* renderer = scene->get_node_as<网格渲染器>("网格渲染器");
    ASSERT_NE(renderer, nullptr);
    // Compared by address: manager and renderer share one grid, not two equal ones.
    EXPECT_EQ(renderer->网格数据.get(), mgr->网格数据.get());
    auto* camera = scene->get_node_as<战斗相机>("相机");
    ASSERT_NE(camera, nullptr);
    主角* hero = mgr->主角.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(camera->跟随目标(), hero);
    EXPECT_EQ(scene->当前主角(), hero);
    EXPECT_EQ(hero->parent(), scene->get_node("角色层"));
    EXPECT_EQ(hero->当前格子, Vec2i(g.网格宽度 / 2, g.网格高度 / 2));
    EXPECT_TRUE(hero->死亡.has_connections());
    // The cache: every walkable cell, the hero's included.
    EXPECT_EQ(static_cast<int>(mgr->_可用格子缓存.size()), g.可通行格子数());
    // The spawning: the stage's monsters plus the 10 of the base, the candidates of "敌人".
    EXPECT_GE(mgr->怪物数量, stage.get_int("怪物数量最小值", 0));
    EXPECT_LE(mgr->怪物数量, stage.get_int("怪物数量最大值", 0) + 10);
    EXPECT_TRUE(mgr->_生成中);
    EXPECT_EQ(mgr->_可选怪物IDs缓存.size(), 2u);
    // The start's "怪物正在涌入..." shares the label with the scene's stage prompt, which the
    // load announcement writes at the end of the entry frame.
    EXPECT_EQ(scene->get_node_as<engine::Label>("UI层/战斗信息")->text(),
              "进入 " + gd().当前战斗关卡.get_string("名称") + " 第1关");
    EXPECT_EQ(event_count("战斗加载完毕"), 1u);
    EXPECT_TRUE(logs().contains("[战斗管理器] 战斗开始，状态=1，世界Boss模式=false"));
    // The first batch on the next frame.
    step();
    EXPECT_EQ(mgr->怪物列表->size(), 6u);
}

TEST_F(FightStartTest, TheLoadedEventComesAtTheEndOfTheFrameAndTheLoadingScreenHidesTwoFramesLater) {
    choose_map();
    record_events("战斗加载完毕");
    loading().显示();
    open();
    // A start by hand shows that the event is not sent within the call. The deferred start still
    // follows in the same frame, so the event may come more than once, and the check below asks
    // for at least one.
    mgr->_开始战斗();
    EXPECT_EQ(event_count("战斗加载完毕"), 0u);
    step();
    EXPECT_GE(event_count("战斗加载完毕"), 1u);
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_FALSE(loading().等待隐藏中());
    step(3);
    EXPECT_TRUE(loading().等待隐藏中());  // asked to hide, it keeps its shortest display time
    // Enough time for the shortest display to run out, after which the pending request to hide
    // takes effect.
    advance(1.0);
    EXPECT_FALSE(loading().是否显示中());
}

TEST_F(FightStartTest, BehindTheOverlayTheMapIsMadeInStepsAndTheOverlayWaitsForItsPicture) {
    struct Case {
        const char* what;
        bool dummy, world_boss;
    } cases[] = {{"a stage", false, false}, {"the dummy", true, false}, {"the world boss", false, true}};
    for (const Case& c : cases) {
        choose_map(2);
        gd().木桩测试模式 = c.dummy;
        gd().世界Boss模式 = c.world_boss;
        record_events("战斗加载完毕");
        loading().显示();
        open();
        step();
        auto* renderer = scene->get_node_as<网格渲染器>("网格渲染器");
        ASSERT_NE(renderer, nullptr) << c.what;
        // The entry frame ends as ever (the load announced, the hero placed), but the
        // picture is still being made: nothing of it shows yet.
        EXPECT_GE(event_count("战斗加载完毕"), 1u) << c.what;
        ASSERT_NE(scene->当前主角(), nullptr) << c.what;
        EXPECT_EQ(renderer->网格数据.get(), mgr->网格数据.get()) << c.what;
        EXPECT_TRUE(renderer->烘焙中()) << c.what;
        EXPECT_EQ(renderer->地形层()->texture(), nullptr) << c.what;
        // Each frame under the overlay the picture is either not there or whole; the overlay
        // goes only after it is whole, at its usual time.
        int frames = 1;
        // The frame limit keeps a picture that is never finished from hanging the test.
        while (loading().是否显示中() && frames < 600) {
            EXPECT_TRUE(renderer->烘焙中() || renderer->地形层()->texture() != nullptr) << c.what;
            step();
            ++frames;
        }
        EXPECT_FALSE(renderer->烘焙中()) << c.what;
        EXPECT_LE(frames, 50) << c.what << ": the overlay's shortest display";
        // The same pixels as a map made at once.
        auto* at_once = root()->add_child(new 网格渲染器("对照"));
        at_once->设置地形(renderer->当前地形);
        at_once->设置网格数据(mgr->网格数据);
        // The checksum covers the whole picture, so making the map in steps may not change a
        // single pixel against making it in one go.
        EXPECT_EQ(renderer->显示图().checksum(), at_once->显示图().checksum()) << c.what;
        EXPECT_FALSE(scene->战斗已冻结()) << c.what;
        // The second renderer and the scene leave the tree before the next case, which opens a
        // scene of its own.
        at_once->queue_free();
        scene->queue_free();
        step();
    }
}

TEST_F(FightStartTest, WithoutTheOverlayTheMapShowsInTheEntryFrame) {
    choose_map();
    open();
    step();
    auto* renderer = scene->get_node_as<网格渲染器>("网格渲染器");
    ASSERT_NE(renderer, nullptr);
    // No overlay hides the scene here, so a picture made over several frames would be seen
    // missing; it has to be whole at once.
    EXPECT_FALSE(renderer->烘焙中());
    EXPECT_NE(renderer->地形层()->texture(), nullptr);
}

TEST_F(FightStartTest, BothModeSwitchesRunTheDummyStart) {
    choose_map();
    // With both switches set only the dummy start runs; the world boss start is not entered, as
    // the log shows.
    gd().木桩测试模式 = true;
    gd().世界Boss模式 = true;
    open();
    step();
    EXPECT_TRUE(logs().contains("[战斗管理器] 进入木桩测试模式"));
    EXPECT_FALSE(logs().contains("[战斗管理器] 进入世界Boss模式"));
    // The dummy room, not the map's disc.
    ASSERT_NE(mgr->网格数据, nullptr);
    EXPECT_EQ(mgr->网格数据->网格宽度, 10);
    EXPECT_EQ(mgr->网格数据->网格高度, 10);
    EXPECT_EQ(mgr->当前状态, 战斗管理器::进行中);
}

TEST_F(FightStartTest, ACustomLevelIsHeldToItsBounds) {
    choose_map();
    // Custom levels are held to 1 to 99999: 0 becomes 1 and 100000 becomes 99999. The result is
    // both lower and upper bound, so the fight has a single level.
    for (auto [given, want] : {std::pair<int64_t, int64_t>{0, 1}, {100000, 99999}, {777, 777}}) {
        gd().使用自定义等级 = true;
        gd().自定义怪物等级 = given;
        open();
        step();
        EXPECT_EQ(mgr->地图等级下限, want);
        EXPECT_EQ(mgr->地图等级上限, want);
    }
}

TEST_F(FightStartTest, AStageBeyondTheListTakesTheBuiltInStage) {
    choose_map(6);
    open();
    step();
    // 5 to 10, plus the base 10; 20 cells a side.
    EXPECT_GE(mgr->怪物数量, 5);
    EXPECT_LE(mgr->怪物数量, 20);
    EXPECT_EQ(mgr->网格数据->网格宽度, 20);
    EXPECT_EQ(mgr->网格数据->网格高度, 20);
}

TEST_F(FightStartTest, ASmallDiscStaysAfterItsTenAttempts) {
    choose_map();
    // With both bounds at 10 each attempt gives the same small disc, so trying again cannot help,
    // and the last one has to be kept with its 32 walkable cells.
    gd().当前战斗关卡.set("阶段", Array{stage(5, 5, 10)});
    open();
    step();
    EXPECT_EQ(mgr->网格数据->网格宽度, 10);
    EXPECT_EQ(mgr->网格数据->可通行格子数(), 32);
}

TEST_F(FightStartTest, ManyMonstersGrowTheMap) {
    choose_map();
    // At least 150 are drawn and the count is held to 150, so it does not vary and the enlarged
    // bounds are exact: 21 to 24 a side instead of the stage's 20. The real size is then drawn
    // between them.
    gd().当前战斗关卡.set("阶段", Array{stage(150, 150, 20)});
    open();
    step();
    EXPECT_EQ(mgr->怪物数量, 150);
    EXPECT_EQ(mgr->洞穴最小宽度, 21);
    EXPECT_EQ(mgr->洞穴最大宽度, 24);
    EXPECT_EQ(mgr->洞穴最小高度, 21);
    EXPECT_EQ(mgr->洞穴最大高度, 24);
    EXPECT_GE(mgr->网格数据->网格宽度, 21);
    EXPECT_LE(mgr->网格数据->网格宽度, 24);
    EXPECT_TRUE(logs().contains("[战斗管理器] 怪物数 150 超出原始地图容量，自动扩大至 ~21×21"));
}

TEST_F(FightStartTest, StonesSetTheMultipliersTheQueueAndTheHeroBonusesForTheFight) {
    choose_map();
    // The stones' values are added, not multiplied: gold is 1.5 + 1.5 = 3.0, not 2.25, and
    // experience 1 + 0.2 + 0.2 = 1.4. The last entry is plain text instead of a record; it adds
    // nothing and must not disturb the others.
    gd().当前地图修饰器 = Array{Dictionary{{"金币倍率", 1.5}, {"经验倍率", 0.2}, {"额外怪物数_蓝色", 2}, {"攻击加成", 0.2}},
                                Dictionary{{"金币倍率", 1.5}, {"经验倍率", 0.2}, {"额外怪物数_白色", 1}, {"防御加成", 0.5}},
                                Variant("hjs_00001")};
    open();
    // Both multipliers are scaled by the tier as well, so it is read here instead of writing its
    // numbers into the checks.
    const Dictionary tier = gd().获取难度Buff();
    step();
    EXPECT_NEAR(mgr->_当前金币倍率, 3.0 * tier.get_float("金币倍率", 1.0), 1e-9);
    EXPECT_NEAR(mgr->_当前经验倍率, 1.4 * tier.get_float("经验倍率", 1.0), 1e-9);
    // The queue goes by quality, not by the order of the stones: the single 白色 comes before the
    // two 蓝色, although the stone with the blue ones is listed first.
    EXPECT_EQ(std::vector<std::string>(mgr->_强制品质队列.begin(), mgr->_强制品质队列.end()),
              (std::vector<std::string>{"白色", "蓝色", "蓝色"}));
    EXPECT_DOUBLE_EQ(mgr->_换界石攻击加成, 0.2);
    EXPECT_DOUBLE_EQ(mgr->_换界石防御加成, 0.5);
    EXPECT_DOUBLE_EQ(mgr->_换界石移速加成, 0.0);
    // The hero holds factors, not shares: an attack bonus of 0.2 reads as 1.2.
    const Dictionary buff = mgr->主角->获取buff加成();
    EXPECT_NEAR(buff.get_float("atk", 0), 1.2, 1e-9);
    EXPECT_NEAR(buff.get_float("def", 0), 1.5, 1e-9);
    EXPECT_TRUE(logs().contains("[战斗管理器] 换界石加成生效: atk=20%, def=50%, speed=0%"));
}

TEST_F(FightStartTest, SpecialMonstersAreListedInTheirOrderAfterAllThreeDraws) {
    choose_map();
    record_events("特殊事件触发");
    open();
    // Set after open(), which had put them to zero. At 1.0 each of the draws is won.
    mgr->宝箱怪出现概率 = mgr->宝石怪物出现概率 = mgr->传送门怪物概率 = 1.0;
    step();
    // One event carries all the names; it is not sent once for each monster.
    ASSERT_EQ(event_count("特殊事件触发"), 1u);
    const Array names = events("特殊事件触发")[0].dict_ref().get_array("事件列表");
    EXPECT_EQ(names, (Array{"宝箱怪", "宝石怪物", "传送门怪物"}));
    // The three stand on the map before the first paced monster.
    EXPECT_EQ(mgr->怪物列表->size(), 3u);
}

TEST_F(FightStartTest, AWinningRollIsListedEvenWhenItsMonsterCannotBeMade) {
    choose_map();
    record_events("特殊事件触发");
    open();
    mgr->宝箱怪出现概率 = 1.0;
    // Without its properties the monster cannot be built. The roll is won all the same, so its
    // name is announced while the list stays empty.
    mgr->特殊怪物属性.erase("宝箱怪");
    step();
    ASSERT_EQ(event_count("特殊事件触发"), 1u);
    EXPECT_EQ(events("特殊事件触发")[0].dict_ref().get_array("事件列表"), (Array{"宝箱怪"}));
    EXPECT_EQ(mgr->怪物列表->size(), 0u);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST(FightStartRules, TheWildBossChance) {
    // The map index adds 0.05 a step and 0.15 comes on top: 0.3 + 4 x 0.05 + 0.15 = 0.65. At index
    // 10 the first two would make 0.8 and are held to 0.6, which gives 0.75.
    EXPECT_NEAR(战斗管理器::_野生Boss概率(0.3, 4, 0.0), 0.65, 1e-12);
    EXPECT_NEAR(战斗管理器::_野生Boss概率(0.3, 10, 0.0), 0.75, 1e-12);  // the map part stops at 0.6
    EXPECT_NEAR(战斗管理器::_野生Boss概率(0.3, 0, 0.5), 0.95, 1e-12);
    // 0.6 + 0.15 + 0.5 would be 1.25; the result is held to 1.
    EXPECT_DOUBLE_EQ(战斗管理器::_野生Boss概率(0.9, 0, 0.5), 1.0);
}

TEST_F(FightStartTest, WildBossesComeOnlyOnTheLastStageOfAMapThatAllowsThem) {
    // Above level 50 at least two bosses come at once, which the count below relies on.
    gd().设置等级(51);
    struct Case {
        const char* what;
        int64_t stage_no;
        bool allowed;
        bool can_come;
    } cases[] = {
        {"first of five stages", 1, true, false},
        {"last stage", 5, true, true},
        {"beyond the list counts as the last", 6, true, true},
        {"a map without chiefs", 5, false, false},
    };
    for (const Case& c : cases) {
        int fights_with_bosses = 0;
        // At a chance of 0.6, eight fights all stay without a boss with a probability of 0.4^8,
        // below 0.1 percent. The cases that forbid bosses must show none in any of them.
        for (int i = 0; i < 8; ++i) {
            choose_map(c.stage_no);
            gd().当前战斗关卡.set("允许首领", c.allowed);
            open();
            mgr->Boss出现概率 = 0.45;  // with map index 0: a chance of 0.6
            step();
            int bosses = 0;
            // An entry may read as null, so it is tested before its markings are read.
            for (单位核心* u : *mgr->怪物列表) bosses += u != nullptr && u->标记值().is_boss;
            if (bosses > 0) {
                ++fights_with_bosses;
                EXPECT_GE(bosses, 2) << c.what;  // a hero above level 50
                EXPECT_LE(bosses, 3) << c.what;
            }
        }
        if (c.can_come) {
            EXPECT_GT(fights_with_bosses, 0) << c.what;
        }
        else EXPECT_EQ(fights_with_bosses, 0) << c.what;
    }
}

TEST_F(FightStartTest, TheStonesAndTheTierAddBossesToTheLastStage) {
    choose_map(5);
    // open() keeps the wild chance below zero, so these bosses come from the stone's 2 and from
    // what the tier adds, hence at least two.
    gd().当前地图修饰器 = Array{Dictionary{{"额外Boss数量", 2}}};
    open();
    step();
    int bosses = 0;
    for (单位核心* u : *mgr->怪物列表) bosses += u != nullptr && u->标记值().is_boss;
    EXPECT_GE(bosses, 2);
    EXPECT_NE(mgr->Boss实例.get(), nullptr);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST_F(FightStartTest, TheFollowingPetComesBesideTheHeroOnlyWhenOneFollows) {
    choose_map();
    open();
    step();
    EXPECT_EQ(mgr->灵宠实例.get(), nullptr);
    gd().当前灵宠 = Dictionary{{"name", "灵狐"}, {"quality", "白色"}, {"attack_type", "attack"}};
    // The start brings the pet in, so it takes a new fight for the change to show; mgr then points
    // at the new manager.
    open();
    step();
    单位核心* pet = mgr->灵宠实例.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->parent(), scene->get_node("角色层"));
    // The pet gets a cell close to the hero, at most one step away.
    EXPECT_LE(单位核心::_格子距离(pet->当前格子, mgr->主角->当前格子), 1);
    EXPECT_TRUE(logs().contains("[战斗管理器] 灵宠已出战: 灵狐"));
}

}  // namespace
}  // namespace test
