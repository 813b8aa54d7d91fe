// The end of a fight from the root's side: victory countdown, next stage, cleared map, death
// penalty, revive, the ways home, the portal fallback, and the saves each moment makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/scene/Timer.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/关卡示意图.h"
#include "game/战斗/UI/战斗失败弹框.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/战斗/首关战斗Fixture.h"
#include "platform/BattleLogReporter.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;
using Saves = std::vector<std::string>;

namespace test {

// Records every shard save and full save, in order, then saves as usual.
class RecordingSaveManager : public SaveManager {
public:
    bool 保存全部(int64_t 槽位, 写入 方式) override {
        // Noted before the real save runs, so the list shows the order of the requests, whatever
        // the save returns.
        记录.emplace_back("全部");
        return SaveManager::保存全部(槽位, 方式);
    }
    bool 保存分片(int64_t 槽位, std::string_view 分片名, 写入 方式) override {
        记录.emplace_back(分片名);
        return SaveManager::保存分片(槽位, 分片名, 方式);
    }
    Saves 记录;
};

// Keeps every report instead of just the last, so a test can count the reports a single node
// received over several fights.
class RecordingReporter : public BattleLogReporter {
public:
    struct Call {
        Dictionary 统计;
        std::string 地图;
        double 用时;
        Dictionary 消耗;
    };
    void 上报战斗日志(const Dictionary& 统计, std::string_view 地图, double 用时, const Dictionary& 消耗) override {
        calls.push_back({统计, std::string(地图), 用时, 消耗});
    }
    std::vector<Call> calls;
};

namespace {

// Short names for the expected save lists. The lists compare in order, so {P, G, I} also demands
// that the role is saved before the progress and the bag.
const std::string P{SaveManager::分片_角色}, G{SaveManager::分片_进度}, I{SaveManager::分片_背包}, ALL{"全部"};

// With auto attack off there are no kills, so the only outcomes are the ones a test sends.
class FightEndTest : public 首关战斗Fixture {
protected:
    FightEndTest() : 首关战斗Fixture({.自动战斗 = false}) {}
    // The saves() helper relies on this type: its cast to a reference throws if the fixture holds
    // another save manager.
    SaveManager* make_save_manager() override { return new RecordingSaveManager(); }

    void SetUp() override {
        首关战斗Fixture::SetUp();
        registry_.add(BattleLogReporter::场景路径, [] { return new RecordingReporter(); });
    }
    Saves& saves() { return dynamic_cast<RecordingSaveManager&>(save()).记录; }

    // The fight, started, with a hero that the monsters cannot kill by accident.
    战斗场景* open_fight() {
        auto* s = 开战();
        // A fight opened while an earlier case's loading screen is still up waits for it.
        for (int i = 0; i < 120 && loading().是否显示中(); ++i) frame();
        s->管理器()->宝箱怪出现概率 = 0;
        // Both the maximum and the current health are raised, so the current value stays within
        // its limit. A test that wants a death sets the health to 0 itself.
        if (主角* h = s->当前主角()) h->最大生命 = h->当前生命 = 1'000'000'000;
        return s;
    }
    // The outcomes as the battle manager sends them.
    void win(战斗场景* s) {
        // The event does not set the manager's state, so the helper does it first, as for a real
        // outcome.
        s->管理器()->当前状态 = 战斗管理器::胜利;
        bus().emit("战斗结束", Dictionary{{"结果", "胜利"}});
    }
    void lose(战斗场景* s, std::string_view killer = "骷髅兵") {
        s->管理器()->当前状态 = 战斗管理器::失败;
        bus().emit("战斗结束", Dictionary{{"结果", "失败"}, {"击杀者", killer}});
    }
    void set_penalty(int64_t stones, int64_t spirit, double percent) {
        // Changed on a deep copy and then stored under the current difficulty as a text key, so
        // the other values of that tier stay and nothing shared is edited in place.
        Dictionary tier = gd().获取难度Buff().duplicate(true);
        tier.set("死亡惩罚", Dictionary{{"复活石", stones}, {"灵石", spirit}, {"经验", percent}});
        gd().难度Buff表.set(std::to_string(gd().难度档位), tier);
    }
    void hold(std::string_view id, std::string_view name, int64_t n) {
        // Takes away whatever is there first, so the bag ends up with exactly n; with n at 0 the
        // item is gone.
        gd().消耗物品(id, gd().获取物品数量(id));
        if (n > 0) gd().添加物品(id, name, n);
    }
    std::string hint() { return loading().加载提示() ? loading().加载提示()->text() : std::string(); }
    // Gives null when no dialog is open, which the tests use as the sign that none was shown.
    战斗失败弹框* popup(战斗场景* s) { return dynamic_cast<战斗失败弹框*>(s->get_node("UI层/战斗失败弹框")); }
    std::string run_log() {
        // Flushed first, because lines still held in memory would be missing from the file.
        gd().刷新运行日志();
        return read_user_file(GlobalData::运行日志文件名);
    }
    std::string map_name() { return gd().当前战斗关卡.get_string("名称"); }
};

TEST_F(FightEndTest, AMapCountsItsStagesOrFiveWithoutAny) {
    EXPECT_EQ(战斗场景::关卡总数(Dictionary{}), 5);
    EXPECT_EQ(战斗场景::关卡总数(Dictionary{{"阶段", Array{}}}), 5);
    EXPECT_EQ(战斗场景::关卡总数(Dictionary{{"阶段", Array{1, 2, 3}}}), 3);
}

TEST_F(FightEndTest, AVictoryOnStageThreeLoadsStageFourAfterAboutASecond) {
    gd().当前关卡序号 = 3;
    战斗场景* s = open_fight();
    // A weak handle turns null when the scene is freed, which proves below that the old fight is
    // really gone and not just covered by the new one.
    const engine::Weak<战斗场景> first = s;
    saves().clear();
    win(s);
    EXPECT_EQ(saves(), (Saves{P, G, I}));
    EXPECT_NE(日志(s).find("战斗胜利！"), std::string::npos);
    EXPECT_NE(日志(s).find("1 秒后自动进入下一层..."), std::string::npos);
    EXPECT_EQ(提示(s), "进入下一关卡 1 秒");
    shot("胜利倒计时");
    advance(0.5);
    win(s);  // a second victory saves again but does not restart the countdown
    EXPECT_EQ(saves(), (Saves{P, G, I, P, G, I}));
    saves().clear();
    // Now 0.9 seconds after the first victory, so nothing has switched yet. The next 0.2 pass the
    // one second mark; had the second victory restarted the countdown, it would still be running
    // at 1.1.
    advance(0.4);
    EXPECT_EQ(gd().当前关卡序号, 3);
    EXPECT_TRUE(saves().empty());
    advance(0.2);
    // The switch itself saves again, this time the bag before the role.
    EXPECT_EQ(saves(), (Saves{I, P}));
    EXPECT_EQ(gd().当前关卡序号, 4);
    EXPECT_EQ(gd().最高通关关卡(), 0);  // only a cleared map counts
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(hint(), engine::format("进入 %s 第4关...", map_name()));
    EXPECT_EQ(loading().标题(), LoadingScreen::默认标题);
    frame(3);
    EXPECT_EQ(first.get(), nullptr);
    ASSERT_NE(场景<战斗场景>(), nullptr);
    EXPECT_EQ(场景<战斗场景>()->示意图()->地图名字()->text(), map_name() + " - 第4关");
    const std::string log = run_log();
    EXPECT_NE(log.find(engine::format("胜利切换：进入下一关 地图=%s 关卡=4", map_name())), std::string::npos);
    EXPECT_NE(log.find("场景切换前：战斗场景→战斗场景"), std::string::npos);
}

TEST_F(FightEndTest, TheLastStageSavesAllReportsAndRestartsTheMapOrGoesHome) {
    for (const bool farm : {true, false}) {
        SCOPED_TRACE(farm);
        gd().当前战斗关卡.set("阶段", Array{});  // counts as 5 stages
        gd().当前关卡序号 = 5;
        gd().自动刷图开关 = farm;
        gd().当前修饰器石头ID = Array{};
        gd().当前战斗关卡.set("编号", 4);
        // The map's number is 4. Against a record of 2 the clear raises it to 4; against 9 the
        // record stays.
        gd().设置最高通关关卡(farm ? 2 : 9);  // a higher map cleared earlier stays the record
        战斗场景* s = open_fight();
        gd().本局掉落统计.set("装备", 2);
        // The clock keeps running through the one second countdown, so 42 becomes about 43 in both
        // the stored time and the report.
        s->_通关计时器 = 42.0;
        win(s);
        // Cleared after the victory, so the list holds only what the switch saves and not the
        // three shards of the event.
        saves().clear();
        advance(1.05);
        EXPECT_EQ(saves(), (Saves{I, P, ALL}));
        EXPECT_NEAR(gd().上次通关用时(), 43.0, 0.1);
        EXPECT_EQ(gd().上次通关地图(), map_name());
        EXPECT_EQ(gd().最高通关关卡(), farm ? 4 : 9);
        auto* reporter = node_as<RecordingReporter>("战斗日志上报");
        ASSERT_NE(reporter, nullptr);
        ASSERT_EQ(reporter->calls.size(), farm ? 1u : 2u);  // one node serves every report
        EXPECT_EQ(reporter->calls.back().地图, map_name());
        EXPECT_EQ(reporter->calls.back().统计.get_int("装备"), 2);
        EXPECT_NEAR(reporter->calls.back().用时, 43.0, 0.1);
        // Farming goes back to stage 1 for the new run, while the way home leaves the stage number
        // as it was.
        EXPECT_EQ(gd().当前关卡序号, farm ? 1 : 5);
        EXPECT_EQ(hint(), farm ? "自动刷图中..." : "通关！返回主界面...");
        EXPECT_EQ(loading().标题(), farm ? "重新进入 " + map_name() : "返回主界面");
        frame(3);
        EXPECT_EQ(场景路径(), farm ? 战斗场景::场景路径 : 战斗场景::主界面场景);
        EXPECT_NE(run_log().find(farm ? "自动刷图重进：战斗场景→战斗场景" : "通关返回：战斗场景→主场景"),
                  std::string::npos);
    }
}

TEST_F(FightEndTest, VisibleDropsHoldTheStageTwoSecondsARoundAtMostFiveTimes) {
    // The hidden drop runs first and must not produce the forced switch message, so a line logged
    // by the visible round cannot disturb its check.
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        gd().当前关卡序号 = 1;
        战斗场景* s = open_fight();
        auto* lying = new engine::Node2D("静止掉落物");  // a drop that never flies
        lying->add_to_group("掉落物");
        lying->set_visible(visible);
        s->get_node("角色层")->add_child(lying);
        win(s);
        // A visible drop adds five waits of 2 seconds to the countdown of 1, which makes 11. A
        // hidden one does not count and leaves just the 1 second.
        const double wait = visible ? 11.0 : 1.0;
        advance(wait - 0.1);
        EXPECT_EQ(gd().当前关卡序号, 1);
        EXPECT_EQ(s->_掉落物等待次数, visible ? 5 : 0);
        advance(0.2);  // the scene may be gone after this
        EXPECT_EQ(gd().当前关卡序号, 2);
        EXPECT_EQ(logs().contains("[战斗场景] 掉落物等待超过 5 次，强制切换下一层"), visible);
        frame(3);
    }
}

TEST_F(FightEndTest, ADeathDuringTheCountdownTurnsItIntoADefeat) {
    战斗场景* s = open_fight();
    const int64_t deaths = gd().累计死亡();
    win(s);
    advance(0.5);
    // The health is set directly, with no defeat event: the scene has to notice the death by
    // itself during the next frame.
    s->当前主角()->当前生命 = 0;
    frame();
    EXPECT_FALSE(s->_胜利切换中);
    EXPECT_TRUE(logs().contains("[战斗场景] 倒计时期间主角死亡，取消自动切层，转入失败流程"));
    EXPECT_EQ(gd().累计死亡(), deaths + 1);
    ASSERT_NE(popup(s), nullptr);
    // No killer came with this death, so the text falls back to an unknown enemy. rfind from
    // position 0 tests for a prefix.
    EXPECT_EQ(popup(s)->描述()->text().rfind("被 未知敌人 击败", 0), 0u);
    // Goes well past the moment the countdown would have ended, to show that it was cancelled and
    // the same scene is still there.
    advance(1.0);
    EXPECT_EQ(gd().当前关卡序号, 1);
    EXPECT_EQ(场景<战斗场景>(), s);
}

TEST_F(FightEndTest, ExperienceIsLostOnlyFromLevelOneThousandAndAutoReviveSaysWhatItCost) {
    struct Case {
        int64_t level;
        double percent;
        int64_t stones;
        int64_t lost;
        const char* said;
    };
    // Ten percent of 905 is 90.5 and the loss is 90, so the fraction is dropped. At level 999 the
    // same percentage takes nothing.
    for (const Case& c : {Case{999, 10.0, 0, 0, "自动复活！"}, Case{1000, 10.0, 0, 90, "自动复活！死亡惩罚：复活石-0、灵石-0、经验-90"},
                          Case{1000, 0.0, 1, 0, "自动复活！死亡惩罚：复活石-1、灵石-0、经验-0"}}) {
        SCOPED_TRACE(c.level);
        gd().自动复活开关 = true;
        战斗场景* s = open_fight();
        set_penalty(c.stones, 0, c.percent);
        hold("revive_stone", "复活石", 3);
        gd().设置等级(c.level);
        gd().设置当前经验(905);
        const int64_t revives = gd().累计复活次数();
        lose(s);
        EXPECT_EQ(gd().当前经验(), 905 - c.lost);
        EXPECT_EQ(gd().获取复活石数量(), 3 - c.stones);
        EXPECT_EQ(提示(s).rfind(c.said, 0), 0u) << 提示(s);
        EXPECT_EQ(popup(s), nullptr);
        EXPECT_EQ(gd().累计复活次数(), revives + 1);
        // A revive must also bring the manager back from defeat to a running fight, or the battle
        // would stay ended.
        EXPECT_EQ(s->管理器()->当前状态, 战斗管理器::进行中);
        EXPECT_TRUE(logs().contains(engine::format("等级%d：复活石-%d、灵石-0、经验-%d", c.level, c.stones, c.lost)));
    }
    // The switch lives in the global data and not in the scene, so it is turned off again once the
    // rounds are over.
    gd().自动复活开关 = false;
}

TEST_F(FightEndTest, WithoutTheStonesNothingIsTakenAndTheGameGoesHomeAfterOneAndAHalfSeconds) {
    战斗场景* s = open_fight();
    set_penalty(1, 0, 0.0);
    hold("revive_stone", "复活石", 0);
    const int64_t spirit = gd().获取灵石();
    // A value other than 0, so the check after the return shows that going home resets it.
    gd().木桩强度等级 = 2;
    saves().clear();
    lose(s);
    EXPECT_EQ(提示(s), engine::format("资源不足无法复活！需要复活石1(持有0)、灵石0(持有%d)", spirit));
    EXPECT_NE(日志(s).find("资源不足，无法复活，返回主页"), std::string::npos);
    EXPECT_EQ(popup(s), nullptr);
    EXPECT_EQ(gd().获取灵石(), spirit);
    // The event saves three shards, then the penalty step saves role and bag, even though the
    // missing stone meant nothing was taken.
    EXPECT_EQ(saves(), (Saves{P, G, I, P, I}));
    advance(1.4);
    EXPECT_EQ(场景<战斗场景>(), s);
    advance(0.15);
    EXPECT_EQ(saves().back(), ALL);
    EXPECT_EQ(gd().木桩强度等级, 0);
    EXPECT_EQ(hint(), "返回主界面...");
    frame(2);
    EXPECT_EQ(场景路径(), 战斗场景::主界面场景);
}

TEST_F(FightEndTest, ThePopupRevivePaysNothingMoreClearsPotionCooldownsAndRestartsTheClock) {
    战斗场景* s = open_fight();
    set_penalty(1, 5000, 0.0);
    hold("revive_stone", "复活石", 2);
    gd().增加灵石(10000);
    const int64_t spirit = gd().获取灵石();
    // The cooldowns are kept twice, in the scene and in the global data. Both get values here
    // because the revive has to clear both.
    s->_药剂冷却计时 = {5.0, 6.0, 7.0};
    gd().药剂冷却计时 = Array{5.0, 6.0, 7.0};
    saves().clear();
    lose(s);
    EXPECT_EQ(saves(), (Saves{P, G, I, P, I}));
    // The price is paid at the defeat, before the dialog is answered: one of two stones and 5000
    // spirit stones. The same amounts after the button show that it is not charged again.
    EXPECT_EQ(gd().获取复活石数量(), 1);
    EXPECT_EQ(gd().获取灵石(), spirit - 5000);
    ASSERT_NE(popup(s), nullptr);
    EXPECT_NE(popup(s)->描述()->text().find('\n'), std::string::npos);  // the penalty line
    shot("战斗失败_惩罚");
    // The clock stands still while the dialog is open and goes on from this value after the
    // revive.
    const double stopped = s->_获取通关计时器();
    advance(0.5);
    EXPECT_DOUBLE_EQ(s->_获取通关计时器(), stopped);
    saves().clear();
    const int64_t revives = gd().累计复活次数();
    popup(s)->复活按钮()->pressed.emit();
    // The revive writes only the role, since the bag was already saved with the penalty.
    EXPECT_EQ(saves(), (Saves{P}));
    EXPECT_EQ(s->_药剂冷却计时, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(gd().药剂冷却计时, (Array{0.0, 0.0, 0.0}));
    EXPECT_EQ(gd().累计复活次数(), revives + 1);
    EXPECT_EQ(gd().获取复活石数量(), 1);
    EXPECT_EQ(gd().获取灵石(), spirit - 5000);
    EXPECT_EQ(提示(s), "已复活！继续战斗");
    EXPECT_NE(日志(s).find("复活成功，继续战斗！"), std::string::npos);
    EXPECT_TRUE(logs().contains("[复活] 第 1 次复活"));
    advance(0.2);
    EXPECT_GT(s->_获取通关计时器(), stopped);
}

TEST_F(FightEndTest, TheWorldBossEndSavesAndReturnsAfterOneAndAHalfSeconds) {
    战斗场景* s = open_fight();
    saves().clear();
    bus().emit("战斗结束", Dictionary{{"结果", "结束"}, {"世界Boss", true}});
    EXPECT_EQ(saves(), (Saves{P, G, I}));
    EXPECT_EQ(提示(s), "挑战世界Boss失败");
    EXPECT_NE(日志(s).find("挑战世界Boss失败"), std::string::npos);
    EXPECT_EQ(popup(s), nullptr);
    advance(1.4);
    // At 1.4 seconds there are still just the three saves of the event; the next step takes the
    // time to 1.55, past the return.
    EXPECT_EQ(saves().size(), 3u);
    advance(0.15);
    frame(3);
    EXPECT_EQ(场景路径(), 战斗场景::主界面场景);
    EXPECT_EQ(saves().size(), 3u) << "the world-boss way home saves nothing more (no damage, no dialog)";
}

TEST_F(FightEndTest, AnEndWithoutAResultOnlySaves) {
    战斗场景* s = open_fight();
    saves().clear();
    bus().emit("战斗结束", Dictionary{});
    // The saving does not depend on the outcome; without a result neither the countdown nor the
    // defeat dialog starts.
    EXPECT_EQ(saves(), (Saves{P, G, I}));
    EXPECT_FALSE(s->_胜利切换中);
    EXPECT_EQ(popup(s), nullptr);
}

TEST_F(FightEndTest, TheReturnButtonSavesAllOnceAndGoesHomeTwoFramesOnEvenInTheWorldBossMode) {
    战斗场景* s = open_fight();
    gd().世界Boss模式 = true;
    // With no damage waiting to be reported, the button can go straight home even in this mode.
    s->_世界Boss待上报伤害 = 0;
    saves().clear();
    s->_on_返回按钮按下();
    EXPECT_EQ(saves(), (Saves{ALL}));
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(hint(), "返回主界面...");
    EXPECT_EQ(loading().标题(), "返回主界面");
    frame();
    // After one frame the fight is still the current scene; the two frames that follow complete
    // the change.
    EXPECT_EQ(场景<战斗场景>(), s);
    frame(2);
    EXPECT_EQ(场景路径(), 战斗场景::主界面场景);
    EXPECT_EQ(saves(), (Saves{ALL}));  // nothing left dirty for the leaving
}

TEST_F(FightEndTest, AnAutoFarmRestartDropsTheEffectsOfAMissingStoneForGood) {
    gd().当前关卡序号 = 5;
    gd().自动刷图开关 = true;
    // The empty slot has no effect of its own, so the two effects below belong to the first and
    // the third slot. Matching them by plain index would go wrong here.
    gd().当前修饰器石头ID = Array{"hjs_00001", "", "hjs_00002"};
    gd().当前地图修饰器 = Array{Dictionary{{"经验倍率", 1.5}}, Dictionary{{"怪物生命倍率", 2.0}}};
    hold("hjs_00001", "普通怪物石", 0);
    gd().添加物品("hjs_00002", "精英怪物石", 2, "换界石");
    战斗场景* s = open_fight();
    win(s);
    saves().clear();
    advance(1.05);
    EXPECT_EQ(saves(), (Saves{I, P, ALL, I}));  // the bag again: a stone was taken
    EXPECT_EQ(gd().当前地图修饰器, (Array{Dictionary{{"怪物生命倍率", 2.0}}}));
    // The slot of the missing stone is blanked but not removed, so the third stone keeps its
    // place.
    EXPECT_EQ(gd().当前修饰器石头ID, (Array{"", "", "hjs_00002"}));
    EXPECT_EQ(gd().获取物品数量("hjs_00002"), 1);
    EXPECT_TRUE(logs().contains("消耗1个，不足1个"));
    EXPECT_TRUE(logs().contains("换界石 hjs_00001"));
    frame(3);
    s = 场景<战斗场景>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gd().当前关卡序号, 1);
    // The restarted fight waits out its loading screen.
    for (int i = 0; i < 120 && loading().是否显示中(); ++i) frame();
    // The next restart asks only for the stone in place.
    gd().当前关卡序号 = 5;
    // The second restart pays the last hjs_00002. The blanked slot is not asked for again, so
    // nothing is missing and the remaining effect stays.
    win(s);
    advance(1.05);
    EXPECT_TRUE(logs().contains("消耗1个，不足0个"));
    EXPECT_EQ(gd().获取物品数量("hjs_00002"), 0);
    EXPECT_EQ(gd().当前地图修饰器, (Array{Dictionary{{"怪物生命倍率", 2.0}}}));
    frame(3);
}

TEST_F(FightEndTest, ThePortalFallbackBringsAFarHeroNextToThePortalAfterFiveSeconds) {
    战斗场景* s = open_fight();
    主角* h = s->当前主角();
    // A grid of the test's own: the hero far from the portal, the first cell tried (-1, -1) blocked.
    auto grid = std::make_shared<GridData>();
    grid->生成简单网格(20, 20);
    // The search starts at (11, 11), which is blocked on the next line, and then tries (11, 12),
    // the cell expected below.
    const Vec2i portal(12, 12), first_free = portal + Vec2i(-1, 0);
    grid->设置类型(portal + Vec2i(-1, -1), 格子类型::障碍);
    ASSERT_TRUE(grid->是否可通行(first_free));
    h->网格数据 = grid;
    h->当前格子 = {2, 2};
    // The cell and the position are set together, since the hero keeps both and they must agree.
    h->set_position(GridData::格子转世界({2, 2}));
    bus().emit("传送门已生成", Dictionary{{"格子", Array{portal.x, portal.y}}});
    EXPECT_EQ(提示(s), "传送门已开启！");
    EXPECT_NE(日志(s).find(engine::format("传送门已开启（%d, %d）", portal.x, portal.y)), std::string::npos);
    // Just short of the five seconds the hero has not moved; the next step reaches 5.1 and the
    // fallback has fired.
    advance(4.9);
    EXPECT_EQ(h->当前格子, Vec2i(2, 2));
    advance(0.2);
    EXPECT_EQ(h->当前格子, first_free);  // dx then dy from -1 in the first ring
    EXPECT_EQ(h->position(), GridData::格子转世界(first_free));
    EXPECT_NE(日志(s).find("已自动传送到传送门附近"), std::string::npos);
    // A restart replaces the timer; near the portal already, the time-out only writes a trace.
    auto timers = [s] {
        int n = 0;
        for (engine::Node* c : s->children()) n += dynamic_cast<engine::Timer*>(c) != nullptr;
        return n;
    };
    const int spent = timers();  // the fired timer stays until the next start
    // Started twice in a row, each start discards the timer before it. After a frame to let the
    // old ones go, the count is the same as before.
    s->_启动传送门兜底定时器();
    s->_启动传送门兜底定时器();
    frame();
    EXPECT_EQ(timers(), spent);
    const Vec2i at = h->当前格子;
    // Called directly instead of waiting. The hero stands one cell from the portal, so he is left
    // where he is.
    s->_传送门兜底超时();
    EXPECT_EQ(h->当前格子, at);
    EXPECT_TRUE(logs().contains("兜底检查"));
}

}  // namespace
}  // namespace test
