// Quest table, progress events, gates, chains, the collection recount, growth seeding and the
// daily reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/任务/QuestFixture.h"
#include "game/自动加载/事件总线.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace test {
namespace {

constexpr int64_t kNow = static_cast<int64_t>(GameFixture::kStartUnixTime);  // 2025-01-01T00:00:00Z
// One UTC day in seconds.
constexpr int64_t kDay = 86400;

class QuestProgressTest : public QuestFixture {};

// ---- start-up and the table -------------------------------------------------------------------

TEST_F(QuestProgressTest, StartUpLoadsTheShippedTableListensAndResetsWithoutALoginDay) {
    // The fixture has already started the game, so the checks here look at what start-up left
    // behind: the node, its log lines, the loaded table and the bus listeners.
    EXPECT_EQ(root()->get_node("QuestManager"), &qm());
    EXPECT_TRUE(logs().contains("[启动流程] 8-QuestManager"));
    EXPECT_TRUE(logs().contains(engine::format("[任务管理器] 加载 %d 个任务", qm().全部任务.size())));
    EXPECT_GE(qm().全部任务.size(), 25u);
    EXPECT_TRUE(logs().contains("[任务管理器] 每日任务已重置"));
    EXPECT_EQ(qm().上次每日重置, kNow);
    // The reset at start-up must not add to the login days, which stay at 1.
    EXPECT_EQ(gd().登录天数(), 1);
    for (const char* e : {"战斗结束", "灵石获得", "等级提升", "功法已解锁", "功法已升级", "装备已分解", "药剂已使用",
                          "灵石消耗", "物品更新"})
        EXPECT_GE(bus().监听数量(e), 1u) << e;
}

TEST_F(QuestProgressTest, ShippedTableCoversEveryEventKindAndRewardType) {
    std::set<std::string> events, kinds, rewards;
    for (const Variant& v : qm().全部任务) {
        const Dictionary& q = v.dict_ref();
        events.insert(q.get_string("event"));
        std::string kind = q.get_string("type");
        // One type, "loop", covers two kinds of chain. A chain without the "reset_daily" key
        // counts as daily.
        if (kind == "loop") kind += q.get_bool("reset_daily", true) ? "-daily" : "-growth";
        kinds.insert(kind);
        auto note = [&](const Array& rs) {
            for (const Variant& r : rs) rewards.insert(r.dict_ref().get_string("type"));
        };
        // Plain quests keep rewards on the record and chains keep them on their stages, so both
        // places are read.
        note(q.get_array("rewards"));
        for (const Variant& s : q.get_array("stages")) note(s.dict_ref().get_array("rewards"));
    }
    for (const char* e : {"战斗通关", "获得灵石", "角色等级", "学习功法", "功法操作", "分解装备", "使用药剂", "消耗灵石",
                          "击杀怪物", "装备收集"})
        EXPECT_TRUE(events.count(e)) << e;
    for (const char* k : {"daily", "loop-daily", "loop-growth", "achievement"}) EXPECT_TRUE(kinds.count(k)) << k;
    for (const char* r : {"灵石", "灵石_随机", "物品", "物品_随机"}) EXPECT_TRUE(rewards.count(r)) << r;
}

TEST_F(QuestProgressTest, TableLoadFailuresLeaveAnEmptyTableWithTheirMessages) {
    struct Case {
        const char* path;
        LogChannel channel;
        const char* message;  // nullptr: no message
    };
    const Case cases[] = {
        {"数据/没有这个文件.json", LogChannel::WARNING, "[任务管理器] 任务配置.json 不存在: 数据/没有这个文件.json"},
        {"tests/data/fixtures/broken.json", LogChannel::ERROR, "[任务管理器] JSON解析失败: "},
        {"数据/掉落配置.json", LogChannel::WARNING, nullptr},  // an object, not a list
    };
    for (const Case& c : cases) {
        logs().clear();
        // A separate manager, so that the failed loads leave the game's own table alone.
        QuestManager fresh;
        // The path has to be set before the load, which reads it.
        fresh.配置路径 = c.path;
        fresh._加载任务配置();
        EXPECT_TRUE(fresh.全部任务.empty()) << c.path;
        // A null message means that the load must stay silent, not that its output goes unchecked.
        if (c.message) {
            EXPECT_TRUE(logs().contains(c.channel, c.message)) << c.path;
        }
        else EXPECT_TRUE(logs().lines().empty()) << c.path;
        // Every operation then finds nothing, and the counters still move.
        EXPECT_FALSE(fresh.领取奖励("daily_battle"));
        EXPECT_TRUE(fresh.获取任务列表("daily").empty());
    }
}

TEST_F(QuestProgressTest, NonObjectElementsStayInTheTableAndAreSkipped) {
    // The number and the text surround the real quest, so skipping has to work both before and
    // after it.
    use_table(Array{Variant(7), quest("a", "achievement", "击杀怪物", 2), Variant("x")});
    EXPECT_EQ(qm().全部任务.size(), 3u);
    qm().记录击杀();
    EXPECT_EQ(qm()._获取进度("a"), 1);
    EXPECT_EQ(qm().获取任务列表("achievement").size(), 1u);
}

// ---- counted and read progress ----------------------------------------------------------------

TEST_F(QuestProgressTest, ReachingStepMayPassTheTargetThenTheQuestNoLongerChanges) {
    use_table(Array{quest("ach_gain", "achievement", "获得灵石", 100)});
    // 90 plus the event's 50 gives 140, past the target of 100 in one step.
    qm().任务进度.set("ach_gain", 90);
    watch();
    emit("灵石获得", Dictionary{{"amount", 50}});
    EXPECT_EQ(qm().任务进度.get_int("ach_gain"), 140);
    EXPECT_EQ(claimable, std::vector<std::string>{"ach_gain"});
    Dictionary r = row("achievement", "ach_gain");
    // The stored counter keeps the surplus, while the row shows it capped at the target.
    EXPECT_EQ(r.get_int("progress"), 100);
    EXPECT_EQ(r.get_int("target"), 100);
    EXPECT_FALSE(r.get_bool("claimed"));
    EXPECT_EQ(qm().获取可领取数量("achievement"), 1);

    // A reached quest takes no further amount, so the second event changes no progress and must
    // not signal an update or announce the quest again.
    const int before = updates;
    emit("灵石获得", Dictionary{{"amount", 50}});
    EXPECT_EQ(qm().任务进度.get_int("ach_gain"), 140);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(claimable.size(), 1u);
}

TEST_F(QuestProgressTest, ZeroOrMissingAmountChangesNothingAndEmitsNothing) {
    use_table(Array{quest("g", "daily", "获得灵石", 100), quest("s", "daily", "分解装备", 100)});
    watch();
    emit("灵石获得", Dictionary{{"amount", 0}});
    emit("灵石获得", Dictionary());
    // A negative amount must not lower the quest's progress or the lifetime counter.
    emit("装备已分解", Dictionary{{"amount", -3}});
    EXPECT_TRUE(qm().每日进度.empty());
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(gd().累计分解装备(), 0);
}

TEST_F(QuestProgressTest, EachEventAdvancesItsQuestsAndTheLifetimeCounters) {
    // The targets are far above the amounts sent, so no quest is reached and every count stays
    // open to the end.
    use_table(Array{quest("clear", "daily", "战斗通关", 99), quest("gain", "daily", "获得灵石", 999),
                    quest("learn", "daily", "学习功法", 99), quest("ops", "daily", "功法操作", 99),
                    quest("salvage", "daily", "分解装备", 99), quest("potion", "daily", "使用药剂", 99),
                    quest("spend", "daily", "消耗灵石", 999), quest("kill", "daily", "击杀怪物", 99)});
    emit("战斗结束", Dictionary{{"结果", "胜利"}});
    // Of these three fights just the first counts as cleared: this one is lost, and the next has
    // no result entry.
    emit("战斗结束", Dictionary{{"结果", "失败"}, {"击杀者", "狼"}});
    emit("战斗结束", Dictionary{{"结束", true}, {"世界Boss", true}});
    emit("灵石获得", Dictionary{{"amount", 120}});
    emit("功法已解锁", Dictionary{{"id", "skill_x"}});
    // Learning and upgrading a skill are both skill operations, so "ops" ends at 2, while "learn"
    // counts the unlocking alone and ends at 1.
    emit("功法已升级", Dictionary{{"id", "skill_x"}});
    emit("装备已分解", Dictionary{{"amount", 4}});
    // The fight's potion use reports one potion at a time.
    emit("药剂已使用", Dictionary{{"amount", 1}});
    emit("药剂已使用", Dictionary{{"amount", 1}});
    emit("灵石消耗", Dictionary{{"amount", 300}});
    // Kills reach the manager by a direct call, not through an event.
    qm().记录击杀();
    qm().记录击杀();

    const std::pair<const char*, int64_t> expected[] = {{"clear", 1}, {"gain", 120},  {"learn", 1},  {"ops", 2},
                                                        {"salvage", 4}, {"potion", 2}, {"spend", 300}, {"kill", 2}};
    for (const auto& [id, n] : expected) EXPECT_EQ(qm()._获取进度(id), n) << id;
    EXPECT_EQ(gd().累计通关(), 1);
    EXPECT_EQ(gd().累计分解装备(), 4);
    EXPECT_EQ(gd().累计使用药剂(), 2);
    EXPECT_EQ(gd().累计击杀(), 2);
}

TEST_F(QuestProgressTest, LevelAndSkillCountAreReadByAchievementsAndCountedByDailies) {
    // The same event kind is handled in two ways: an achievement reads the current level or number
    // of skills, while a daily quest counts occurrences.
    use_table(Array{quest("daily_lv", "daily", "角色等级", 5), quest("ach_lv", "achievement", "角色等级", 10),
                    quest("ach_sk", "achievement", "学习功法", 2), quest("daily_sk", "daily", "学习功法", 5)});
    watch();
    gd().设置等级(4);
    emit("等级提升", Dictionary{{"new_level", 4}, {"times", 3}});
    // One event counts as 1 for the daily quest, even though it reports three levels gained.
    EXPECT_EQ(qm()._获取进度("daily_lv"), 1);
    EXPECT_EQ(qm()._获取进度("ach_lv"), 4);
    EXPECT_FALSE(qm().任务进度.has("ach_lv"));  // nothing stored for read quests

    // Two skills are known but one unlock event follows, which separates the value read (2) from
    // the value counted (1).
    gd().已学习功法 = Array{Dictionary{{"id", "a"}}, Dictionary{{"id", "b"}}};
    emit("功法已解锁", Dictionary{{"id", "b"}});
    EXPECT_EQ(qm()._获取进度("ach_sk"), 2);
    EXPECT_EQ(qm()._获取进度("daily_sk"), 1);
    EXPECT_TRUE(qm()._任务已完成("ach_sk"));
    EXPECT_NE(std::find(claimable.begin(), claimable.end(), "ach_sk"), claimable.end());

    gd().设置等级(12);
    // The event carries no level, so the achievement must take it from the player data. It reads
    // 12, and the row caps that at 10.
    emit("等级提升", Dictionary{{"times", 8}});
    EXPECT_EQ(row("achievement", "ach_lv").get_int("progress"), 10);
    EXPECT_TRUE(qm()._任务已完成("ach_lv"));
}

TEST_F(QuestProgressTest, ClosedGateLosesTheEventsOfThatTime) {
    // Two kinds of gate: "prev" opens the quest once the named quest is claimed, and
    // "unlock_level" opens it at a player level.
    Dictionary gated_prev = quest("after", "achievement", "击杀怪物", 10);
    gated_prev.set("prev", "first");
    Dictionary gated_level = quest("high", "daily", "击杀怪物", 10);
    gated_level.set("unlock_level", 20);
    use_table(Array{quest("first", "achievement", "战斗通关", 1), gated_prev, gated_level});
    gd().设置等级(5);
    // Both gates are closed, so this kill is lost to both quests and not made up for later.
    qm().记录击杀();
    EXPECT_EQ(qm()._获取进度("after"), 0);
    EXPECT_EQ(qm()._获取进度("high"), 0);
    EXPECT_TRUE(row("achievement", "after").empty());
    EXPECT_TRUE(row("daily", "high").empty());

    emit("战斗结束", Dictionary{{"结果", "胜利"}});
    ASSERT_TRUE(qm().领取奖励("first"));
    // Exactly the required level, which must already open the gate.
    gd().设置等级(20);
    qm().记录击杀();
    EXPECT_EQ(qm()._获取进度("after"), 1);  // the first kill is not counted
    EXPECT_EQ(qm()._获取进度("high"), 1);
}

TEST_F(QuestProgressTest, UnknownIdsReadZeroAndWritesDoNothing) {
    use_table(Array{quest("a", "achievement", "击杀怪物", 2)});
    qm()._设置进度("nope", 5);
    EXPECT_EQ(qm()._获取进度("nope"), 0);
    EXPECT_TRUE(qm().任务进度.empty());
    EXPECT_FALSE(qm()._任务已完成("nope"));
    EXPECT_FALSE(qm()._任务已领取("nope"));
    // Being claimed depends on this list alone, so an id that no quest has still reads as claimed.
    qm().已领取任务.push_back("nope");
    EXPECT_TRUE(qm()._任务已领取("nope"));
}

// ---- chains -----------------------------------------------------------------------------------

TEST_F(QuestProgressTest, ChainAt25ClaimsStageZeroThenStageOneAtOnce) {
    // With 25 kills the counter passes the targets 10 and 20 but not 40, so two claims succeed in
    // a row and the third fails.
    use_table(Array{chain("c", "击杀怪物", true, Array{stage("一", 10), stage("二", 20), stage("三", 40)})});
    watch();
    for (int i = 0; i < 25; ++i) qm().记录击杀();
    EXPECT_EQ(claimable, std::vector<std::string>{"c"});  // once, when stage 0 was met
    // Capped at the target of the current stage, although the chain's counter holds 25.
    EXPECT_EQ(qm()._获取进度("c"), 10);
    ASSERT_TRUE(qm().领取奖励("c"));
    EXPECT_EQ(qm().轮询进度.get_int("c"), 25);  // a claim keeps the counter
    Dictionary r = row("daily", "c");
    EXPECT_EQ(r.get_string("name"), "c名·二");
    // Stage 1 needs 20, so 25 is capped again.
    EXPECT_EQ(r.get_int("progress"), 20);
    EXPECT_EQ(r.get_int("target"), 20);
    EXPECT_EQ(r.get_int("loop_stage"), 1);
    EXPECT_FALSE(r.get_bool("claimed"));
    EXPECT_TRUE(qm().领取奖励("c"));
    EXPECT_FALSE(qm().领取奖励("c"));  // stage 2 needs 40
    // At stage 2 the target is 40, so the full 25 shows.
    EXPECT_EQ(qm()._获取进度("c"), 25);
}

TEST_F(QuestProgressTest, GrowthChainOverTheLevelIsSeededAndMovesPastClaimedStages) {
    use_table(Array{chain("grow", "角色等级", false, Array{stage("甲", 10), stage("乙", 30), stage("丙", 60)})});
    watch();
    // Sets the level without an event, as for a player who reached it before the chain began to
    // count. Only the seeding below can pick it up.
    gd().设置等级(35);
    qm()._初始化成长任务进度();
    // 35 meets the targets 10 and 30 but not 60, so two claims follow at once and the third has to
    // wait.
    EXPECT_EQ(qm().轮询进度.get_int("grow"), 35);
    // Seeding fills in progress but starts at stage 0, so no stage reward is passed over.
    EXPECT_EQ(qm().轮询阶段.get_int("grow"), 0);
    EXPECT_EQ(claimable, std::vector<std::string>{"grow"});

    ASSERT_TRUE(qm().领取奖励("grow"));
    EXPECT_EQ(qm().轮询阶段.get_int("grow"), 1);
    EXPECT_TRUE(qm()._任务已完成("grow"));
    ASSERT_TRUE(qm().领取奖励("grow"));
    EXPECT_FALSE(qm().领取奖励("grow"));
    EXPECT_EQ(row("growth", "grow").get_int("progress"), 35);

    gd().设置等级(60);
    emit("等级提升", Dictionary{{"times", 25}});
    EXPECT_EQ(qm().轮询进度.get_int("grow"), 60);
    EXPECT_EQ(claimable.back(), "grow");
    ASSERT_TRUE(qm().领取奖励("grow"));
    EXPECT_TRUE(qm().轮询已完成.has("grow"));
    EXPECT_TRUE(logs().contains("[任务管理器] 成长任务 grow 全部完成！"));

    // Completed for good: every later reset shows it done.
    for (int day = 1; day <= 2; ++day) {
        // Moves the last reset to an earlier date, so the check finds a new day and resets.
        qm().上次每日重置 = kNow - day * kDay;
        qm()._检查每日重置();
        Dictionary r = row("growth", "grow");
        EXPECT_EQ(r.get_string("name"), "grow名·已完成");
        EXPECT_EQ(r.get_string("desc"), "所有阶段已完成");
        EXPECT_TRUE(r.get_bool("loop_completed"));
    }
    // The counter reads 0 after the chain is finished, so the finished state can't rest on
    // progress. It comes from the list of completed chains.
    EXPECT_EQ(qm()._获取进度("grow"), 0);
    EXPECT_TRUE(qm()._任务已领取("grow"));
}

TEST_F(QuestProgressTest, SpendGrowthChainReadsTheLifetimeTotalAndIsSeededOnlyAboveZero) {
    use_table(Array{chain("spend", "消耗灵石", false, Array{stage("一", 100), stage("二", 1000)})});
    // The lifetime total is still 0, so seeding must not create an entry.
    qm()._初始化成长任务进度();
    EXPECT_FALSE(qm().轮询进度.has("spend"));
    // The total is set before its event is sent, because the chain reads the total when the event
    // arrives.
    gd().设置累计消耗灵石(150);
    emit("灵石消耗", Dictionary{{"amount", 150}});
    EXPECT_EQ(qm().轮询进度.get_int("spend"), 150);
    gd().设置累计消耗灵石(400);
    emit("灵石消耗", Dictionary{{"amount", 250}});
    EXPECT_EQ(qm().轮询进度.get_int("spend"), 400);  // read, not 150 + 250 counted twice
}

// ---- collection recount -----------------------------------------------------------------------

TEST_F(QuestProgressTest, CollectionRecountCountsEntriesWithTheOrangeOnlyPrefix) {
    // Ids starting with the orange prefix count orange entries alone, while the other collection
    // quests count yellow ones as well.
    use_table(Array{quest("achieve_equip_orange_2", "achievement", "装备收集", 5), quest("ach_high", "achievement", "装备收集", 5),
                    chain("grow_equip", "装备收集", false, Array{stage("一", 3), stage("二", 10)})});
    watch();
    gd().背包物品.push_back(Dictionary{{"id", "e1"}, {"type", "装备"}, {"quality", "橙色"}, {"count", 1}});
    gd().背包物品.push_back(Dictionary{{"id", "e2"}, {"type", "装备"}, {"quality", "橙色"}, {"count", 1}});
    gd().背包物品.push_back(Dictionary{{"id", "e3"}, {"type", "装备"}, {"quality", "黄色"}, {"count", 1}});
    // One entry counts once whatever its "count" says. So e1, e2, e3 and this material make 4, not
    // 53, and the orange quest sees just e1 and e2.
    gd().背包物品.push_back(Dictionary{{"id", "m1"}, {"type", "材料"}, {"quality", "黄色"}, {"count", 50}});
    gd().背包物品.push_back(Dictionary{{"id", "m2"}, {"type", "材料"}, {"quality", "白色"}, {"count", 9}});
    // A bag element that is not a dictionary must be passed over.
    gd().背包物品.push_back(Variant("not an entry"));
    emit("物品更新");
    EXPECT_EQ(qm()._获取进度("achieve_equip_orange_2"), 2);
    EXPECT_EQ(qm()._获取进度("ach_high"), 4);
    EXPECT_EQ(qm().轮询进度.get_int("grow_equip"), 4);
    // The recount touches three quests but signals one update for the whole pass.
    EXPECT_EQ(updates, 1);
}

TEST_F(QuestProgressTest, ReachedCollectionQuestStaysReachedWhileTheChainFallsWithTheBag) {
    use_table(Array{quest("ach_high", "achievement", "装备收集", 2),
                    chain("grow_equip", "装备收集", false, Array{stage("一", 5)})});
    // The three entries share an id and still count as three, since entries are counted, not
    // distinct items.
    for (int i = 0; i < 3; ++i)
        gd().背包物品.push_back(Dictionary{{"id", "e"}, {"type", "装备"}, {"quality", "黄色"}, {"count", 1}});
    emit("物品更新");
    EXPECT_EQ(qm()._获取进度("ach_high"), 3);
    // With the bag empty the recount yields 0. The quest reached at 3 of 2 is left alone, but the
    // chain, still short of its stage, follows the bag down.
    gd().背包物品 = Array();
    emit("物品更新");
    EXPECT_EQ(qm()._获取进度("ach_high"), 3);
    EXPECT_TRUE(qm()._任务已完成("ach_high"));
    EXPECT_EQ(qm().轮询进度.get_int("grow_equip"), 0);
}

TEST_F(QuestProgressTest, RecountDoesNothingWithoutCollectionQuests) {
    use_table(Array{quest("a", "achievement", "击杀怪物", 2)});
    watch();
    emit("物品更新");
    EXPECT_EQ(updates, 0);
}

// ---- daily reset ------------------------------------------------------------------------------

class QuestResetTest : public QuestFixture {
protected:
    void SetUp() override {
        QuestFixture::SetUp();
        // "d" and "d_once" differ in whether the reset gives their claim back. expect_cleared()
        // addresses "dc" as element 3, so the order here matters.
        use_table(Array{quest("d", "daily", "击杀怪物", 5), keep_claim(quest("d_once", "daily", "击杀怪物", 1)),
                        quest("a", "achievement", "击杀怪物", 100),
                        chain("dc", "击杀怪物", true, Array{stage("一", 1), stage("二", 50)}),
                        chain("gc", "战斗通关", false, Array{stage("一", 1), stage("二", 50)})});
    }
    static Dictionary keep_claim(Dictionary q) {
        // A daily quest with this flag false stays claimed after a reset, although its progress is
        // cleared.
        q.set("reset_daily", false);
        return q;
    }
    // A day's state: progress, claims and a claimed stage of each chain.
    void play_a_day() {
        // One kill brings "d", "d_once", "a" and "dc" to 1, and the win below does the same for
        // "gc".
        qm().记录击杀();
        emit("战斗结束", Dictionary{{"结果", "胜利"}});
        ASSERT_TRUE(qm().领取奖励("d_once"));
        ASSERT_TRUE(qm().领取奖励("dc"));
        ASSERT_TRUE(qm().领取奖励("gc"));
        // Set directly, because four more kills would also raise "a" and "dc", whose values are
        // checked later.
        qm().每日进度.set("d", 5);
        ASSERT_TRUE(qm().领取奖励("d"));
    }
    void expect_cleared() {
        EXPECT_TRUE(qm().每日进度.empty());
        EXPECT_FALSE(qm().轮询进度.has("dc"));
        EXPECT_FALSE(qm().轮询阶段.has("dc"));
        EXPECT_TRUE(qm().全部任务[3].dict_ref().get_array("_claimed_stages").empty());
        // The claim of "d" is given back, so it can be earned again on the new day.
        EXPECT_EQ(qm().已领取任务, (Array{"d_once"}));
        // Growth chains and achievements keep theirs.
        EXPECT_EQ(qm().轮询进度.get_int("gc"), 1);
        EXPECT_EQ(qm().轮询阶段.get_int("gc"), 1);
        EXPECT_EQ(qm().任务进度.get_int("a"), 1);
    }
};

TEST_F(QuestResetTest, ImportOfAnEarlierUtcDateClearsTheDailyStateWithoutALoginDay) {
    play_a_day();
    Dictionary saved = qm().导出存档数据();
    // The start time is midnight UTC, so one hour earlier already falls on the previous date.
    saved.set("daily_reset_time", kNow - 3600);  // 2024-12-31T23:00Z
    const int64_t days = gd().登录天数();
    qm().导入存档数据(saved);
    expect_cleared();
    EXPECT_EQ(gd().登录天数(), days);
    EXPECT_EQ(qm().上次每日重置, kNow);
}

TEST_F(QuestResetTest, SameUtcDateKeepsTheDayAndDatesAreTakenInUtcNotLocalTime) {
    play_a_day();
    const Dictionary day = qm().导出存档数据();
    // Local time UTC+8: 2025-01-01T07:00 local is 2024-12-31T23:00Z, a day apart from now in UTC.
    engine::Clock::set_fake(static_cast<double>(kNow + 23 * 3600), 0, 8 * 3600);  // 2025-01-01T23:00Z, local Jan 2
    Dictionary saved = day.duplicate(true);
    // The stored time and the clock share the UTC date but not the local one. Comparing local
    // dates would wrongly clear the day.
    saved.set("daily_reset_time", kNow + 3600);  // 2025-01-01T01:00Z, local Jan 1
    qm().导入存档数据(saved);
    EXPECT_EQ(qm().每日进度.get_int("d"), 5);
    EXPECT_EQ(qm().轮询阶段.get_int("dc"), 1);
    // Both claims, "d_once" and "d", are kept.
    EXPECT_EQ(qm().已领取任务.size(), 2u);

    saved = day.duplicate(true);
    // The reverse case: both times fall on January 1 locally but on different UTC dates, so the
    // day has to be cleared.
    saved.set("daily_reset_time", kNow - 3600);  // 2024-12-31T23:00Z, local Jan 1 07:00
    engine::Clock::set_fake(static_cast<double>(kNow + 3600), 0, 8 * 3600);  // 2025-01-01T01:00Z, local Jan 1 09:00
    qm().导入存档数据(saved);
    expect_cleared();
}

TEST_F(QuestResetTest, MissingResetTimeResetsAndCountsNoDay) {
    play_a_day();
    Dictionary saved = qm().导出存档数据();
    // Without the key there is no date to compare, and the import must treat the saved day as
    // over.
    saved.erase("daily_reset_time");
    qm().导入存档数据(saved);
    expect_cleared();
    EXPECT_EQ(gd().登录天数(), 1);
}

TEST_F(QuestResetTest, ResetTimesAtTheEndsOfInt64ResetTheDay) {
    play_a_day();
    const Dictionary day = qm().导出存档数据();
    // The extremes of the range and one value far outside it. Subtracting the lowest from the
    // current time would overflow int64, and the highest lies in the future, so a reset has to
    // follow from any other date, not just an earlier one.
    for (const char* stored : {"-9223372036854775808", "-9223372036854775000", "9223372036854775807", "-1e300"}) {
        Dictionary saved = day.duplicate(true);
        // Parsed from text, so the value has the type that a real save file would give it.
        const engine::Variant file = engine::Json::parse_or_nil(std::string("{\"t\":") + stored + "}");
        ASSERT_TRUE(file.is_dict()) << stored;
        saved.set("daily_reset_time", file.dict_ref().get("t"));
        qm().导入存档数据(saved);
        // The state is imported afresh from the same day in each pass, so every value has to cause
        // the clearing itself.
        expect_cleared();
        EXPECT_EQ(qm().上次每日重置, kNow) << stored;
    }
}

TEST_F(QuestResetTest, LoginDaysBelowOneBecomeOne) {
    gd().设置登录天数(0);
    qm()._检查每日重置();
    EXPECT_EQ(gd().登录天数(), 1);
}

TEST_F(QuestResetTest, GameOpenAcrossMidnightKeepsTheDayUntilTheNextStartOrLoad) {
    advance(0.1);
    qm().记录击杀();
    // Ten minutes before midnight, still the start date, so the check that follows keeps the
    // progress.
    engine::Clock::set_fake(static_cast<double>(kNow + kDay - 600), 0, 0);  // 23:50Z
    qm()._检查每日重置();
    engine::Clock::set_fake(static_cast<double>(kNow + kDay + 600), 0, 0);  // 00:10Z the next day
    // Frames running after midnight must not reset by themselves.
    step(3);
    qm().记录击杀();
    // The kills on either side of midnight add up to 2, which a reset in between would have cut to
    // 1.
    EXPECT_EQ(qm().每日进度.get_int("d"), 2);
    EXPECT_EQ(qm().轮询进度.get_int("dc"), 2);
}

TEST_F(QuestResetTest, DailyChainDoneForTheDayCountsNoMoreUntilTheReset) {
    use_table(Array{chain("dc", "击杀怪物", true, Array{stage("一", 10), stage("二", 20), stage("三", 30)})});
    // 35 kills pass all three targets, so the stages can be claimed one after the other.
    for (int i = 0; i < 35; ++i) qm().记录击杀();
    ASSERT_TRUE(qm().领取奖励("dc"));
    Dictionary r = row("daily", "dc");
    // The row for stage 1 shows 35 capped at its target of 20.
    EXPECT_EQ(r.get_int("progress"), 20);
    EXPECT_EQ(r.get_int("target"), 20);
    ASSERT_TRUE(qm().领取奖励("dc"));
    EXPECT_EQ(row("daily", "dc").get_int("progress"), 30);
    ASSERT_TRUE(qm().领取奖励("dc"));
    EXPECT_TRUE(logs().contains("[任务管理器] 轮询任务 dc 本轮全部完成！"));
    // Finishing the last stage clears the counter and the claimed stages at once, so something
    // other than progress has to mark the chain as done for the day.
    EXPECT_EQ(qm().轮询进度.get_int("dc"), 0);
    EXPECT_TRUE(qm().全部任务[0].dict_ref().get_array("_claimed_stages").empty());
    r = row("daily", "dc");
    EXPECT_EQ(r.get_string("name"), "dc名·已完成");
    EXPECT_EQ(r.get_string("desc"), "今日轮询已全部完成");
    EXPECT_TRUE(r.get_bool("claimed"));
    EXPECT_EQ(r.get_int("progress"), 1);
    EXPECT_TRUE(r.get_array("rewards").empty());
    // 15 kills would meet the first stage's 10 if the chain had simply started over, so the
    // refused claim shows that it waits for the reset.
    for (int i = 0; i < 15; ++i) qm().记录击杀();
    EXPECT_EQ(qm().轮询进度.get_int("dc"), 0);
    EXPECT_FALSE(qm().领取奖励("dc"));

    // Puts the last reset one day back, so the check starts a new day and the chain returns to its
    // first stage.
    qm().上次每日重置 = kNow - kDay;
    qm()._检查每日重置();
    r = row("daily", "dc");
    EXPECT_EQ(r.get_int("loop_stage"), 0);
    EXPECT_EQ(r.get_string("name"), "dc名·一");
    EXPECT_EQ(r.get_string("desc"), "累计10");
}

}  // namespace
}  // namespace test
