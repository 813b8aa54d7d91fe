/*
 * Runs the fight scene inside a simulated game, one frame or a stretch of seconds at a time, and
 * checks what a player would see, hear of or find saved. A case usually sets the global data
 * first, because the scene reads modes, stage, level and switches while it opens; it then sends
 * bus events, keys or taps and looks at nodes, texts and save files. Saving goes through a writer
 * thread, so file checks flush it first. Timing cases look just before and just after a limit
 * instead of at it. The liquid orb case at the end needs no scene and inspects drawn pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/InputRouter.h"
#include "engine/io/WriterThread.h"
#include "engine/render/Canvas.h"
#include "engine/render/Line.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/UI/关卡示意图.h"
#include "game/战斗/UI/战斗失败弹框.h"
#include "game/战斗/UI/液体球.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/系统/FPS模拟测试.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特效/闪电连线节点.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/主界面/主场景.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/战斗/首关战斗Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace test {
namespace {

// Fixture cases share the global data, event bus and loading screen with the scene they open, so
// values set before open_fight() are the ones the scene starts from. saved() and forget() work as
// a pair: delete a shard's file, act, then see whether the file has come back.
class FightSceneTest : public 首关战斗Fixture {
protected:
    // The fight scene, its start run and its hero taken.
    战斗场景* open_fight() {
        auto* s = 开战();
        s->管理器()->宝箱怪出现概率 = 0;  // tables already loaded by the start
        return s;
    }
    // Tells whether the shard's file exists in the current slot, not how fresh it is. The flush
    // lets queued writes reach the disk first; without it a save that was just requested could
    // still look absent.
    bool saved(std::string_view shard) {
        engine::WriterThread::flush();
        return user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, shard));
    }
    // The flush has to come before the removal, or a write still in the queue could put the file
    // back afterwards. Removing a file that does not exist is no error here, so the call also
    // works before the first save.
    void forget(std::string_view shard) {
        engine::WriterThread::flush();
        std::filesystem::remove(std::filesystem::path(user_dir()) /
                                std::filesystem::path(SaveManager::分片路径(SaveManager::当前槽位, shard)));
    }
    // Gives an empty string when the hero has no speech label, so a missing bubble shows up as a
    // failed text comparison and not as a crash.
    static std::string speech(主角* hero) {
        auto* l = hero->get_node_as<engine::Label>("气泡/文字");
        return l ? l->text() : std::string();
    }
};

TEST_F(FightSceneTest, TheLayoutIsWhereTheFightsPartsLookForIt) {
    战斗场景* s = open_fight();
    for (const char* path : {"战斗管理器", "网格渲染器", "角色层", "相机", "UI层/战斗信息", "UI层/上区/小地图",
                             "UI层/上区/关卡示意图", "UI层/下区/底部面板/技能栏和BUFF栏/BUFF栏", "UI层/返回按钮"})
        EXPECT_NE(s->get_node(path), nullptr) << path;
    战斗管理器* m = s->管理器();
    // The manager finds its partners through path members resolved from its own node. Comparing
    // the resolved nodes, not the path strings, catches a layout change that leaves a path
    // pointing at nothing or at another node.
    EXPECT_EQ(m->get_node(m->角色层路径), s->get_node("角色层"));
    EXPECT_EQ(m->get_node(m->网格渲染器路径), s->get_node("网格渲染器"));
    EXPECT_EQ(m->get_node(m->战斗信息路径), s->get_node("UI层/战斗信息"));
    EXPECT_EQ(m->get_node(m->相机路径), s->get_node("相机"));
    ASSERT_NE(s->当前主角(), nullptr);
    EXPECT_EQ(s->当前主角(), m->主角.get());
    EXPECT_EQ(m->当前状态, 战斗管理器::进行中);
}

TEST_F(FightSceneTest, BuffsReachTheHeroEachFrameWithTheStonesBonuses) {
    战斗场景* s = open_fight();
    auto* buffs = s->get_node_as<buff管理器>("UI层/buff管理器");
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(s->buff管理(), buffs);
    EXPECT_EQ(buffs->buff栏(), s->get_node("UI层/下区/底部面板/技能栏和BUFF栏/BUFF栏"));
    EXPECT_NE(s->get_node_as<FPS模拟测试>("FPS模拟测试"), nullptr);
    auto* map = s->get_node_as<小地图>("UI层/上区/小地图");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->is_visible());
    // Set straight on the manager so that two independent sources act on attack: a 20 percent buff
    // and a bonus of 0.5. They multiply, 1.2 * 1.5 = 1.8, while defence, which neither touches,
    // stays at 1.0.
    s->管理器()->_换界石攻击加成 = 0.5;
    buffs->添加动态buff("攻击力", "百分比", 20, 1.0);
    frame();
    EXPECT_NEAR(s->当前主角()->获取buff加成().get_float("atk"), 1.2 * 1.5, 1e-12);
    EXPECT_NEAR(s->当前主角()->获取buff加成().get_float("def"), 1.0, 1e-12);
    EXPECT_EQ(buffs->buff栏()->child_count(), 1u);
    // One countdown a frame on the scene's own (capped) clock: a 1 s buff is gone a second on.
    advance(1.1);
    // After expiry the factor falls back to 1.5, not to 1.0: the stone bonus belongs to the
    // manager and outlives the buff list.
    EXPECT_TRUE(buffs->当前buff列表().empty());
    EXPECT_NEAR(s->当前主角()->获取buff加成().get_float("atk"), 1.5, 1e-12);
}

TEST_F(FightSceneTest, TheMinimapHidesInTheDummyAndWorldBossFights) {
    // The two modes are set to opposite values, so each pass proves that one mode alone hides the
    // map.
    for (const bool dummy : {true, false}) {
        gd().木桩测试模式 = dummy;
        gd().世界Boss模式 = !dummy;
        战斗场景* s = open_fight();
        EXPECT_FALSE(s->get_node_as<小地图>("UI层/上区/小地图")->is_visible()) << dummy;
    }
    gd().木桩测试模式 = gd().世界Boss模式 = false;
}

TEST_F(FightSceneTest, PickedUpItemsEnterTheBagWholeAndABurstIsSavedOnceASecondLater) {
    open_fight();
    // The full equipment record travels nested inside the pick-up event. The search below looks
    // for the name within equip_data, so a bag entry that kept just the outer name and count would
    // not pass.
    const Dictionary equip{{"name", "青锋剑"}, {"slot", "武器"}, {"quality", "蓝色"}, {"level", 12}};
    bus().emit("物品拾取", Dictionary{{"id", "equip_weapon_武器"}, {"name", "青锋剑"}, {"count", 1}, {"quality", "蓝色"},
                                      {"type", "装备"}, {"category", "装备"}, {"icon", ""}, {"color", "ffffff"},
                                      {"equip_data", equip}});
    bus().emit("物品拾取", Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", 40}, {"quality", "白色"},
                                      {"type", "材料"}, {"category", "灵石"}, {"icon", ""}, {"color", "ffffff"}});
    bool whole = false;
    for (const Variant& e : gd().背包物品)
        if (e.is_dict() && e.dict_ref().get_dict("equip_data").get_string("name") == "青锋剑") whole = true;
    EXPECT_TRUE(whole);
    EXPECT_FALSE(saved(SaveManager::分片_背包));
    // 0.9 s and then 0.2 s more put the two looks at 0.9 s and 1.1 s after the pick-ups, on either
    // side of the one-second delay.
    advance(0.9);
    EXPECT_FALSE(saved(SaveManager::分片_背包));
    advance(0.2);
    EXPECT_TRUE(saved(SaveManager::分片_背包));
}

TEST_F(FightSceneTest, ALevelUpSavesThePlayer) {
    open_fight();
    EXPECT_FALSE(saved(SaveManager::分片_角色));
    bus().emit("等级提升", Dictionary{{"new_level", 2}, {"times", 1}, {"exp", 10}, {"name", "妖兽"}});
    // No frame runs between the event and this check, so the save must be requested inside the
    // event's handler; a bag-style delay would fail here.
    EXPECT_TRUE(saved(SaveManager::分片_角色));
}

TEST_F(FightSceneTest, ALevelUpRaisesBothOrbsToTheNewCapsAndLeavesAFallenHeroDown) {
    // The living hero starts 50 below his old cap and must end 50 below the new one: he gains the
    // rise in the cap, not a full heal. The fallen hero starts at 0 and must stay there, since
    // adding the same rise would bring him back to life.
    for (const bool fallen : {false, true}) {
        战斗场景* s = open_fight();
        主角* hero = s->当前主角();
        const int64_t old_cap = hero->最大生命;
        hero->当前生命 = fallen ? 0 : old_cap - 50;
        // The level is raised before the event goes out, because the scene answers the event by
        // reading the new caps from the global data.
        gd().设置等级(gd().等级() + 20);
        bus().emit("等级提升", Dictionary{{"new_level", gd().等级()}, {"times", 20}});
        const int64_t cap = gd().玩家.获取最大生命();
        ASSERT_GT(cap, old_cap);
        EXPECT_EQ(hero->最大生命, cap);
        EXPECT_EQ(hero->当前生命, fallen ? 0 : cap - 50);
        EXPECT_EQ(gd().玩家.当前生命值, hero->当前生命);
        EXPECT_EQ(s->血量文字->text(), 战斗场景::_格式化数字(hero->当前生命) + "/" + 战斗场景::_格式化数字(cap));
        // Just the part behind the slash is compared. The current spirit power before it is left
        // open; the cap shown must be the one before sealing.
        const std::string mp = s->灵力文字->text();
        EXPECT_EQ(mp.substr(mp.find('/') + 1), 战斗场景::_格式化数字(gd().玩家.获取封印前灵力上限()));
    }
}

TEST_F(FightSceneTest, WasdSteersTheHeroWhileHeLives) {
    战斗场景* s = open_fight();
    主角* hero = s->当前主角();
    const Vec2 start = hero->position();
    engine::InputRouter& router = engine::InputRouter::shared();
    // A key counts as held from its press event until its release event, so one dispatch steers
    // the hero through all ten frames.
    router.dispatch(tree(), engine::InputEvent::key_event(engine::Key::D, true));
    frame(10);
    EXPECT_TRUE(hero->手动控制中);
    EXPECT_GT(hero->position().x, start.x);
    router.dispatch(tree(), engine::InputEvent::key_event(engine::Key::D, false));
    frame();
    EXPECT_FALSE(hero->手动控制中);
    const Vec2 rest = hero->position();
    // With life at 0 the same kind of input must have no effect. W would move him along y, so y is
    // the coordinate compared with the resting place.
    hero->当前生命 = 0;
    router.dispatch(tree(), engine::InputEvent::key_event(engine::Key::W, true));
    frame(5);
    router.dispatch(tree(), engine::InputEvent::key_event(engine::Key::W, false));
    EXPECT_DOUBLE_EQ(hero->position().y, rest.y);
}

TEST_F(FightSceneTest, TheLightningLineShowsForThreeTenthsOfASecondThenFadesOut) {
    战斗场景* s = open_fight();
    s->_生成闪电连线({100, 100}, {300, 180}, false);
    auto* line = s->get_node_as<闪电连线节点>("闪电连线");
    ASSERT_NE(line, nullptr);
    // The line has to run from the first point given to the second; what lies between them is not
    // checked here.
    EXPECT_EQ(line->点列表.front(), Vec2(100, 100));
    EXPECT_EQ(line->点列表.back(), Vec2(300, 180));
    // The waits add up to 0.28 s, 0.38 s and 0.53 s after the line appears: still opaque, partly
    // faded, then removed from the scene.
    advance(0.28);
    EXPECT_FLOAT_EQ(line->modulate().a, 1.0f);
    advance(0.1);
    EXPECT_LT(line->modulate().a, 1.0f);
    EXPECT_GT(line->modulate().a, 0.0f);
    advance(0.15);
    EXPECT_EQ(s->get_node("闪电连线"), nullptr);
}

TEST_F(FightSceneTest, TheReturnButtonSavesLeavesTheModesAndGoesToTheMainScreen) {
    战斗场景* s = open_fight();
    // Values other than the defaults, so that the checks after the return can tell a real reset
    // from fields that were never touched.
    gd().木桩强度等级 = 3;
    gd().当前世界Boss配置 = Dictionary{{"等级", 9}};
    tap(s->返回按钮());
    frame();
    EXPECT_EQ(场景路径(), 战斗场景::主界面场景);
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_EQ(gd().木桩强度等级, 0);
    EXPECT_TRUE(gd().当前世界Boss配置.empty());
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_TRUE(saved(SaveManager::分片_角色));
}

TEST_F(FightSceneTest, TheCommandLineFightLoadsTheSaveFirstAndKeepsItsBag) {
    gd().设置等级(33);
    gd().添加物品("mat_test", "试炼石", 7);
    save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待);
    重启进程();
    // Guards the rest of the case: the restart must have lost level 33, so that finding it again
    // later can only come from reading the save.
    ASSERT_NE(gd().等级(), 33);
    // An unknown map number is refused before the save is read, which the level check two lines on
    // confirms.
    EXPECT_FALSE(战斗场景::打开命令行战斗(tree(), 999));
    EXPECT_TRUE(logs().contains("没有编号为 999 的地图"));
    EXPECT_NE(gd().等级(), 33);  // nothing loaded for a map that is not there
    ASSERT_TRUE(战斗场景::打开命令行战斗(tree(), 1));
    EXPECT_EQ(gd().等级(), 33);
    EXPECT_EQ(gd().当前战斗关卡.get_int("编号", 0), 1);
    // Stage numbers count from 1 but the map index counts from 0, so map number 1 is index 0.
    EXPECT_EQ(gd().当前关卡序号, 1);
    EXPECT_EQ(gd().当前地图索引, 0);
    frame(3);
    EXPECT_EQ(场景路径(), 战斗场景::场景路径);
    EXPECT_EQ(场景<战斗场景>()->管理器()->当前状态, 战斗管理器::进行中);
    bus().emit("物品拾取", Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", 5}, {"category", "灵石"}});
    // Waits beyond the one-second bag delay so that the fight writes the bag itself. After the
    // second restart the seven items must still be there: had the fight begun with an empty bag,
    // this write would have replaced the saved one.
    advance(1.2);
    engine::WriterThread::flush();
    重启进程();
    主场景::_首次加载存档();
    EXPECT_EQ(gd().获取物品数量("mat_test"), 7);
    EXPECT_EQ(gd().等级(), 33);
}

TEST_F(FightSceneTest, TheStageStripShowsTheMapAndItsStagesOnOpening) {
    gd().当前关卡序号 = 3;
    战斗场景* s = open_fight();
    关卡示意图* strip = s->示意图();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip, s->get_node("UI层/上区/关卡示意图"));
    EXPECT_TRUE(strip->is_visible());
    // The strip has five places with the current stage in the middle: at stage 3 that gives 2, 3,
    // 4 inside and 0 at both ends.
    EXPECT_EQ(strip->当前行(), (std::vector<int64_t>{0, 2, 3, 4, 0}));
    EXPECT_EQ(strip->地图名字()->text(), gd().当前战斗关卡.get_string("名称") + " - 第3关");
}

TEST_F(FightSceneTest, ADefeatOpensThePopupWhichRevivesOrGoesHome) {
    战斗场景* s = open_fight();
    advance(1.0);
    const double before = s->_获取通关计时器();
    // The tolerance leaves room for the frames run while the fight was opening.
    EXPECT_NEAR(before, 1.0, 0.05);
    主角* h = s->当前主角();
    ASSERT_NE(h, nullptr);
    h->当前生命 = 0;
    advance(0.4);  // the outcome check
    auto* popup = dynamic_cast<战斗失败弹框*>(s->get_node("UI层/战斗失败弹框"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->is_visible());
    // rfind with start position 0 can match at the very beginning and nowhere else, so a result of
    // 0 means that the text starts with this prefix.
    EXPECT_EQ(popup->描述()->text().rfind("被 ", 0), 0u);
    EXPECT_EQ(popup->描述()->text().find('\n'), std::string::npos);  // no penalty here
    const double stopped = s->_获取通关计时器();
    advance(0.5);
    EXPECT_DOUBLE_EQ(s->_获取通关计时器(), stopped);  // the clock stands while it is open
    // The global life is set to 1, apart from the hero's 0, so the checks below show that the
    // revival fills both the unit on the field and the stored player.
    gd().设置当前生命(1);
    popup->复活按钮()->pressed.emit();  // checked before the monsters strike again
    EXPECT_EQ(h->当前生命, h->最大生命);
    EXPECT_TRUE(h->is_visible());
    EXPECT_TRUE(h->is_processing());
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(s->管理器()->当前状态, 战斗管理器::进行中);
    // The popup leaves the tree with the next frame, not inside the button's handler, hence the
    // frame before looking for it.
    frame();
    EXPECT_EQ(s->get_node("UI层/战斗失败弹框"), nullptr);
    advance(0.2);
    EXPECT_GT(s->_获取通关计时器(), stopped);
    // A second defeat, and home this time.
    h->当前生命 = 0;
    advance(0.4);
    popup = dynamic_cast<战斗失败弹框*>(s->get_node("UI层/战斗失败弹框"));
    ASSERT_NE(popup, nullptr);
    tap(popup->返回按钮());
    frame(2);
    EXPECT_EQ(当前场景()->name(), "主场景");
}

TEST_F(FightSceneTest, EnteringStageOneFillsTheHeroAndStartsTheRunWhileLaterStagesCarryItOn) {
    // Leftovers of an earlier run: life 5, spirit 1, a drop count of 99 and a clock at 42 s. Stage
    // one must replace them with full bars, cleared statistics and a clock near zero.
    gd().设置等级(20);
    gd().设置当前生命(5);
    gd().设置当前灵力(1);
    gd().本局掉落统计 = Dictionary{{"灵石", 99}};
    gd().通关计时器 = 42.0;
    战斗场景* s = open_fight();
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(gd().当前灵力(), gd().最大灵力());
    EXPECT_LT(s->_通关计时器, 1.0);
    EXPECT_FALSE(gd().本局掉落统计.get_int("灵石", 0) == 99);
    advance(2.0);
    const double run = s->_通关计时器;
    EXPECT_GT(run, 1.5);
    const engine::ObjectId first = s->id();  // its address may be reused once it is freed

    // The next stage: a fresh instance that keeps HP, the clear timer and the statistics.
    gd().本局掉落统计 = Dictionary{{"灵石", 7}};
    gd().当前关卡序号 = 2;
    gd().设置当前生命(30);
    gd().设置当前灵力(3);
    // Opened directly by its path, with the global data left as just set. Life 30 and spirit 3
    // must survive, which tells a later stage from the refill at stage one.
    打开(战斗场景::场景路径);
    frame();
    auto* next = 场景<战斗场景>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->id(), first);
    EXPECT_EQ(gd().当前生命(), 30);
    EXPECT_EQ(gd().当前灵力(), 3) << "MP below the sealed cap is kept";
    // The new instance takes the clock over from the old one. It may have moved on by the opening
    // frames, so a window of half a second above the old value is accepted.
    EXPECT_GE(next->_通关计时器, run);
    EXPECT_LT(next->_通关计时器, run + 0.5);
    EXPECT_EQ(gd().本局掉落统计.get_int("灵石", 0), 7);
}

TEST_F(FightSceneTest, TheMpTextNeverShowsMoreThanItsCapWithARebirthBonus) {
    // The rebirth bonus raises the spirit cap through the player's data. The scene keeps its own
    // cached cap for the text, and if that were taken without the bonus, a filled orb would show a
    // current value above its maximum.
    gd().转生配置表 = Dictionary{{"固定属性基础值", Dictionary{{"最大灵力_固定", 50}}}};
    gd().玩家.转生次数 = 1;
    战斗场景* s = open_fight();
    const int64_t cap = gd().最大灵力();
    ASSERT_EQ(cap, gd().玩家.获取封印前灵力上限()) << "no seal: the two caps agree";
    EXPECT_EQ(s->_缓存最大灵力, cap);
    ASSERT_NE(s->灵力文字, nullptr);
    EXPECT_EQ(s->灵力文字->text(), std::to_string(cap) + "/" + std::to_string(cap));
}

TEST_F(FightSceneTest, TheCheckBoxesShowTheSavedSwitchesWithoutRunningTheirHandlers) {
    gd().自动战斗开关 = true;
    gd().自动技能开关 = false;
    gd().自动复活开关 = true;
    gd().自动喝药开关 = true;
    战斗场景* s = open_fight();
    EXPECT_TRUE(s->_自动战斗按钮->is_pressed());
    EXPECT_FALSE(s->_自动技能按钮->is_pressed());
    EXPECT_TRUE(s->_自动复活按钮->is_pressed());
    EXPECT_TRUE(s->_自动喝药按钮->is_pressed());
    EXPECT_TRUE(s->_自动喝药开关);
    // Showing a stored switch must not count as a change by the player. The handler writes a log
    // line, so a log without the words proves that it did not run.
    EXPECT_EQ(日志(s).find("自动喝药"), std::string::npos);
    // A real toggle runs the handler: switch, GlobalData and the log line.
    s->_自动喝药按钮->set_pressed(false);
    EXPECT_FALSE(s->_自动喝药开关);
    EXPECT_FALSE(gd().自动喝药开关);
    EXPECT_NE(日志(s).find("自动喝药已关闭"), std::string::npos);
}

TEST_F(FightSceneTest, TheSavedSpeedLevelIsHeldToTheLevelsThePlayerHas) {
    // Pairs of stored and effective level. The result is held to 1 through 3: 0 is raised to 1, 5
    // is lowered to 3, and 2 and 3 pass unchanged.
    for (auto [saved_level, shown] : {std::pair{0, 1}, std::pair{3, 3}, std::pair{5, 3}, std::pair{2, 2}}) {
        gd().倍速档位 = saved_level;
        打开(战斗场景::场景路径);
        frame();
        EXPECT_EQ(场景<战斗场景>()->_倍速档位, shown) << saved_level;
    }
}

TEST_F(FightSceneTest, TheSideModesHideMinimapLogAndSpeedButtonAndRunAtSpeedOne) {
    gd().倍速档位 = 3;
    gd().木桩测试模式 = true;
    打开(战斗场景::场景路径);
    auto* s = 场景<战斗场景>();
    // Read before a frame has run, so the speed must already be settled when the scene has opened.
    // The stored level stays at 3 for later ordinary fights.
    EXPECT_EQ(s->_倍速档位, 1);
    for (const char* path : {"UI层/上区/小地图", "UI层/上区/日志区域", "UI层/倍速按钮"})
        EXPECT_FALSE(s->get_node_as<engine::Control>(path)->is_visible()) << path;
    EXPECT_EQ(gd().倍速档位, 3) << "the player's level is kept";
}

TEST_F(FightSceneTest, TheEntryFrameEndsInOrderAndTheLoadingScreenHidesTwoFramesAfterTheLoad) {
    // Recording has to start before the scene opens, since the event is sent during the entry
    // frame and would otherwise be missed.
    record_events("战斗加载完毕");
    loading().显示();
    打开(战斗场景::场景路径);
    frame();
    auto* s = 场景<战斗场景>();
    const std::vector<std::string_view> expected{"_启动战斗延时", "_缩放技能图标", "战斗加载完毕",
                                                 "_同步技能栏_deferred", "_构建功法索引_deferred",
                                                 "_应用功法效果_deferred", "_恢复持续技能_deferred"};
    // Comparing whole vectors fixes the order, the names and the number of calls, so an extra or
    // repeated step fails as well as a swapped one.
    EXPECT_EQ(s->_入场调用顺序, expected);
    ASSERT_EQ(event_count("战斗加载完毕"), 1u);
    EXPECT_NE(s->当前主角(), nullptr);
    // The hand-off waits two frames, then the loading screen's own minimum time.
    advance(1.0);
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_NE(日志(s).find("第1关"), std::string::npos);
}

// What the player would see move: every unit's place and life, the monster count, the clock.
struct 战况 {
    std::vector<Vec2> 位置;
    std::vector<int64_t> 生命;
    // Counts the slots of the manager's list, null ones included, whereas the places and lives
    // above skip null entries.
    size_t 怪物 = 0;
    double 计时 = 0;
    int64_t 经验 = 0;
    // Member by member and exact, doubles included, so the smallest drift in a position or the
    // clock makes two records differ.
    bool operator==(const 战况&) const = default;
};

// The hero comes first when there is one, then the monsters in list order. Two records are
// therefore comparable only while that order holds, as it must while nothing steps.
战况 记下战况(战斗场景* s) {
    战况 k;
    if (主角* hero = s->当前主角()) {
        k.位置.push_back(hero->position());
        k.生命.push_back(hero->当前生命);
    }
    for (const 单位核心* u : *s->管理器()->怪物列表) {
        if (u == nullptr) continue;
        k.位置.push_back(u->position());
        k.生命.push_back(u->当前生命);
    }
    k.怪物 = s->管理器()->怪物列表->size();
    k.计时 = s->_通关计时器;
    k.经验 = GlobalData::instance()->当前经验();
    return k;
}

TEST_F(FightSceneTest, NothingInTheFightStepsWhileTheLoadingOverlayCoversIt) {
    // Automatic attacks are switched on so that the hero would act if the fight ran; otherwise a
    // still picture would prove little.
    gd().自动普攻开关 = true;
    loading().显示();
    打开(战斗场景::场景路径);
    frame();
    auto* s = 场景<战斗场景>();
    ASSERT_NE(s->当前主角(), nullptr);
    ASSERT_TRUE(loading().是否显示中());
    EXPECT_TRUE(s->等待加载界面());
    const 战况 start = 记下战况(s);
    int covered = 0;
    // The comparison comes before the frame, so the frame in which the overlay disappears is not
    // held to the start record. The limit of 600 turns an overlay that never goes into a failed
    // check below instead of an endless loop.
    while (loading().是否显示中() && covered < 600) {
        ASSERT_EQ(记下战况(s), start) << "frame " << covered << " under the overlay";
        frame();
        ++covered;
    }
    EXPECT_GE(covered, 40) << "the overlay's shortest display";
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_FALSE(s->等待加载界面());
    EXPECT_FALSE(s->战斗已冻结());
    // The frame the overlay went is the fight's first.
    advance(2.0);
    const 战况 later = 记下战况(s);
    EXPECT_NE(later.位置, start.位置) << "the fight runs once it is seen";
    EXPECT_GT(later.怪物, start.怪物) << "the first wave comes only now";
    EXPECT_GT(later.计时, 1.5);
}

TEST_F(FightSceneTest, TheHudIsDrawnAfterTheWorldAndTheHeroAfterCommonMonsters) {
    gd().自动普攻开关 = true;
    auto* s = open_fight();
    advance(3.0);  // monsters about, hits landing, numbers rising
    // Swarm him: every monster on his own spot, so any one drawn later would cover him.
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    size_t common = 0;
    for (单位核心* u : *s->管理器()->怪物列表)
        if (u != nullptr && !u->标记值().is_boss) {
            // The remainder spreads the crowd over three places at x offsets -10, 0 and 10, the
            // fourth monster starting again at -10. The boss is left out because the drawing rule
            // concerns common monsters.
            u->set_position(hero->position() + Vec2(double(common % 3) * 10 - 10, 0));
            ++common;
        }
    ASSERT_GT(common, 0u);
    frame();
    shot("蜂拥的主角");
    // The canvas gathers the draw list without painting it. Entries are in drawing order, so a
    // higher index lies on top.
    engine::Canvas canvas;
    canvas.collect(root(), false);
    const auto& entries = canvas.frames()[0].entries;
    const engine::Node* ui = s->get_node("UI层");
    ASSERT_NE(ui, nullptr);
    // The searches for a first index start at the size of the list, a value no entry can have,
    // which the check after the loop uses to tell that no HUD item was found.
    size_t first_hud = entries.size(), last_world = 0, world = 0, last_monster = 0;
    size_t first_hero = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::CanvasItem* item = entries[i].item;
        // The HUD test must come first and leave the loop step: the HUD layer is itself below the
        // scene node, so its items would otherwise count as world items too. Items outside the
        // scene are dropped by the next test.
        if (item == ui || ui->is_ancestor_of(item)) {
            first_hud = std::min(first_hud, i);
            continue;
        }
        if (!s->is_ancestor_of(item)) continue;
        ++world;
        last_world = i;
        if (item == hero || hero->is_ancestor_of(item)) first_hero = std::min(first_hero, i);
        for (单位核心* u : *s->管理器()->怪物列表)
            if (u != nullptr && !u->标记值().is_boss && (item == u || u->is_ancestor_of(item))) last_monster = i;
    }
    // These two guards keep the order checks from passing on an empty world or a HUD that was
    // never drawn.
    ASSERT_GT(world, 0u);
    ASSERT_LT(first_hud, entries.size());
    EXPECT_LT(last_world, first_hud) << "every unit, effect and number lies under the HUD";
    EXPECT_LT(last_monster, first_hero) << "a common monster's card never covers the hero";
}

TEST_F(FightSceneTest, LevelUpsWriteTheirLineAndSaveThePlayerOnce) {
    struct Case {
        int times;
        const char* line;
    };
    // The wording depends on the number of levels gained at once: 3 names the count, 1 uses the
    // short form. The new level is 9 in both.
    for (const Case& c : {Case{3, "修为突破！连升3级，当前境界 9 级"}, Case{1, "修为突破！晋升至 9 级"}}) {
        战斗场景* s = open_fight();
        forget(SaveManager::分片_角色);
        bus().emit("等级提升", Dictionary{{"new_level", 9}, {"times", c.times}});
        EXPECT_NE(日志(s).find(c.line), std::string::npos) << c.times;
        EXPECT_TRUE(saved(SaveManager::分片_角色));
        // The file is removed a second time so that a further save in the next three frames would
        // show itself by bringing the file back.
        forget(SaveManager::分片_角色);
        frame(3);
        EXPECT_FALSE(saved(SaveManager::分片_角色)) << "one save per level-up";
    }
}

TEST_F(FightSceneTest, LeavingResetsTheTimeScaleSavesADirtyBagAndWithdrawsEveryListener) {
    std::vector<size_t> before;
    // Counted before a fight scene exists, so the listeners of other objects are part of the
    // baseline and leaving must return to exactly these numbers.
    for (std::string_view e : 战斗场景::监听事件) before.push_back(bus().监听数量(e));
    for (bool dirty : {true, false}) {
        战斗场景* s = open_fight();
        // Uses the last baseline as that of 提示信息, so this event has to stay at the end of 监听事件.
        EXPECT_GT(bus().监听数量("提示信息"), before.back());
        if (dirty) s->_标记背包脏();
        // Removed after the bag was marked and before the scene is left, so the file can come back
        // only through the save made on leaving. It must do so for a dirty bag and not for an
        // unchanged one.
        forget(SaveManager::分片_背包);
        tree().set_time_scale(3.0);
        tree().change_scene(战斗场景::主界面场景);
        frame();
        EXPECT_DOUBLE_EQ(tree().time_scale(), 1.0);
        EXPECT_EQ(saved(SaveManager::分片_背包), dirty);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(bus().监听数量(战斗场景::监听事件[i]), before[i]) << 战斗场景::监听事件[i];
    }
}

TEST_F(FightSceneTest, MessagesOfTheBagAndRulesShowAsTheCentralPrompt) {
    战斗场景* s = open_fight();
    bus().emit("提示信息", Dictionary{{"text", "背包空间不足，无法分解"}});
    // No frame is run in between: the label must take the text while the event is being handled.
    EXPECT_EQ(s->_提示标签->text(), "背包空间不足，无法分解");
}

TEST_F(FightSceneTest, SpecialEventsAreSpokenOneAndAHalfSecondsApart) {
    战斗场景* s = open_fight();
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    bus().emit("特殊事件触发", Dictionary{{"事件列表", engine::Array{"宝箱怪", "宝石怪物", "雷劫"}}});
    EXPECT_EQ(speech(hero), "遇到了一只宝箱怪！");
    // The looks fall at 1.4 s, 1.6 s and 3.1 s. The first line must still stand at 1.4, the second
    // has replaced it after 1.5, and the third follows after 3.0.
    advance(1.4);
    EXPECT_EQ(speech(hero), "遇到了一只宝箱怪！");
    advance(0.2);
    EXPECT_EQ(speech(hero), "有宝石怪物出现了！");
    advance(1.5);
    EXPECT_EQ(speech(hero), "遇到了雷劫事件！");
}

TEST_F(FightSceneTest, AFightWithoutItsBattleManagerReturnsToTheMainScreen) {
    // Registers another factory under the fight's path. The manager is taken away before the scene
    // enters the tree, so the entry code meets a fight without one and has to log it, hide the
    // loading screen and go home.
    registry_.add(战斗场景::场景路径, [] {
        auto* s = new 战斗场景();
        s->remove_child(s->管理器());
        delete s->get_node("战斗管理器");
        return s;
    });
    loading().显示();
    打开(战斗场景::场景路径);
    advance(1.0);
    EXPECT_TRUE(logs().contains("[战斗场景] 未找到战斗管理器"));
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_EQ(场景路径(), 战斗场景::主界面场景);
}

TEST(LiquidOrbTest, TheLiquidFillsFromTheBottomUnderADarkGlassWithARim) {
    const engine::Color red = 战斗场景::血球颜色;
    // Liquid is recognised by a nearly opaque pixel whose red stands at least 0.2 above green and
    // blue. A light but colourless rim or highlight does not meet that.
    auto reddish = [](engine::Color c) { return c.a > 0.9 && c.r > c.g + 0.2 && c.r > c.b + 0.2; };
    struct Case {
        double fill;
        bool top_liquid, bottom_liquid;
    };
    // For an orb 100 pixels high the surface lies at about y 100, 50 and 0 for these fills. The
    // sample at y 14 is thus wet only when full, and the one at y 86 also when half full.
    for (const Case& c : {Case{0.0, false, false}, Case{0.5, false, true}, Case{1.0, true, true}}) {
        const engine::Image img = 液体球::绘制(100, c.fill, red);
        // Inside the rim, off the highlight: near the top (y 12) and near the bottom (y 88).
        EXPECT_EQ(reddish(img.get_pixel(60, 14)), c.top_liquid) << c.fill;
        EXPECT_EQ(reddish(img.get_pixel(50, 86)), c.bottom_liquid) << c.fill;
    }
    const engine::Image half = 液体球::绘制(100, 0.5, red);
    // The corner is about 70 pixels from the centre while the disc's radius is at most 50, so it
    // must be fully transparent.
    EXPECT_EQ(half.get_pixel(0, 0).a, 0.0f) << "outside the disc stays clear";
    const engine::Color rim = half.get_pixel(50, 1);
    EXPECT_GT(rim.r, 0.4) << "a light rim";
    const engine::Color glass = half.get_pixel(70, 30);
    EXPECT_LT(glass.r + glass.g + glass.b, 0.5) << "dark glass above the liquid";
    EXPECT_EQ(液体球::绘制(100, 1.7, red), 液体球::绘制(100, 1.0, red)) << "the fill is clamped";
}

}  // namespace
}  // namespace test
