// Claims, rewards, list rows, tab counts and the saved quest state.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "engine/core/Callable.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "game/任务/QuestFixture.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace test {
namespace {

// The fixture's start time in whole seconds, the unit of the saved reset time.
constexpr int64_t kNow = static_cast<int64_t>(GameFixture::kStartUnixTime);

class QuestClaimTest : public QuestFixture {
protected:
    // Tells whether a save has run: the file is absent until the progress shard is first written.
    bool progress_saved() { return engine::UserDir::exists(SaveManager::分片路径(0, SaveManager::分片_进度)); }
    // Fills the material category with entries of other ids.
    void fill_materials() {
        // The ids differ so that no reward can merge into one of these entries. The tests rely on
        // 40 entries leaving no room: each one removed makes place for one new id.
        for (int i = 0; i < 40; ++i)
            gd().背包物品.push_back(Dictionary{{"id", "junk_" + std::to_string(i)}, {"name", "杂物"}, {"count", 1},
                                               {"type", "材料"}, {"quality", "白色"}});
    }
};

TEST_F(QuestClaimTest, ClaimGrantsRecordsSavesAndAnswersTrueOnce) {
    use_table(Array{quest("kills", "achievement", "击杀怪物", 100,
                          Array{stones(500), item("enhance_stone", 3, "装备材料")})});
    // Sets the counter straight to its target, so no event has to be played.
    qm().任务进度.set("kills", 100);
    watch();
    std::vector<std::string> order;
    // These listeners share one list, which shows the order of the two signals relative to each
    // other.
    qm().任务领取成功.connect(engine::Callable(&qm(), "t1", [&] { order.push_back("领取成功"); }));
    qm().任务进度更新.connect(engine::Callable(&qm(), "t2", [&] { order.push_back("进度更新"); }));
    // The baseline: without it, the later check could not tie the file to the claim.
    ASSERT_FALSE(progress_saved());

    EXPECT_TRUE(qm().领取奖励("kills"));
    // Spirit stones are held in the bag as an entry with the id "stone_001".
    EXPECT_EQ(bag_count("stone_001"), 500);
    EXPECT_EQ(bag_count("enhance_stone"), 3);
    EXPECT_EQ(qm().已领取任务, (Array{"kills"}));
    EXPECT_EQ(claimed, std::vector<std::string>{"kills"});
    // The next line indexes from the end, so the size is asserted first. Only the last two signals
    // are compared, because granting the stones may itself report progress before them.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "领取成功");
    EXPECT_EQ(order.back(), "进度更新");
    EXPECT_TRUE(progress_saved());
    EXPECT_TRUE(logs().contains("[任务管理器] 奖励灵石 ×500"));
    EXPECT_TRUE(logs().contains("[任务管理器] 奖励物品 enhance_stone ×3 (类型: 装备材料)"));
    EXPECT_TRUE(row("achievement", "kills").get_bool("claimed"));

    // The second claim must fail on the claimed record, since the progress still stands at 100 of
    // 100.
    EXPECT_FALSE(qm().领取奖励("kills"));
    EXPECT_EQ(bag_count("stone_001"), 500);
}

TEST_F(QuestClaimTest, UnknownOrIncompleteQuestsAreRefusedAndNothingIsSaved) {
    use_table(Array{quest("kills", "achievement", "击杀怪物", 100, Array{stones(500)})});
    // One short of the target, the nearest value that must still be refused.
    qm().任务进度.set("kills", 99);
    EXPECT_FALSE(qm().领取奖励("nope"));
    EXPECT_FALSE(qm().领取奖励("kills"));
    EXPECT_FALSE(progress_saved());
    EXPECT_EQ(bag_count("stone_001"), 0);
    EXPECT_TRUE(qm().已领取任务.empty());
}

TEST_F(QuestClaimTest, ClaimWhoseItemsDoNotFitIsRefusedWithAMessageAndStaysClaimable) {
    // The stones and the revive stones both need a place among the materials, while the skill item
    // has another type. This makes a claim of which only a part would fit.
    use_table(Array{quest("q", "achievement", "击杀怪物", 1,
                          Array{stones(50), item("revive_stone", 2, "材料"), item("skill_001", 1, "功法")})});
    qm().记录击杀();
    // The bag is filled after the kill, so the quest is already complete and only the missing room
    // can refuse the claim.
    fill_materials();
    record_events("提示信息");

    EXPECT_FALSE(qm().领取奖励("q"));
    EXPECT_EQ(bag_count("stone_001"), 0);  // nothing granted, not even what would fit
    EXPECT_EQ(bag_count("skill_001"), 0);
    EXPECT_TRUE(qm().已领取任务.empty());
    EXPECT_EQ(event_count("提示信息"), 1u);
    EXPECT_TRUE(logs().contains("背包空间不足"));
    EXPECT_FALSE(progress_saved());
    // A refused claim leaves the quest complete and unclaimed, so the tab still counts it.
    EXPECT_EQ(qm().获取可领取数量("achievement"), 1);

    gd().背包物品.remove_at(0);
    gd().背包物品.remove_at(0);  // room for the revive stones and the spirit stones
    EXPECT_TRUE(qm().领取奖励("q"));
    EXPECT_EQ(bag_count("revive_stone"), 2);
    EXPECT_EQ(bag_count("stone_001"), 50);
}

TEST_F(QuestClaimTest, TheSameItemTwiceNeedsRoomForOneEntry) {
    // Two rewards of 2 and 3 share an id and end in one entry of 5. A room check that counted
    // rewards instead of distinct ids would ask for two places and refuse the claim.
    use_table(Array{quest("q", "achievement", "击杀怪物", 1, Array{item("revive_stone", 2, "材料"), item("revive_stone", 3, "材料")})});
    qm().记录击杀();
    fill_materials();
    // Frees exactly one place.
    gd().背包物品.remove_at(0);
    EXPECT_TRUE(qm().领取奖励("q"));
    EXPECT_EQ(bag_count("revive_stone"), 5);
}

TEST_F(QuestClaimTest, ChainStageWhoseItemsDoNotFitIsRefusedAndKeepsItsStage) {
    use_table(Array{chain("c", "击杀怪物", true, Array{stage("一", 1, Array{item("gem_x", 1, "材料")})})});
    qm().记录击杀();
    fill_materials();
    EXPECT_FALSE(qm().领取奖励("c"));
    // A refused claim must leave no trace in either place that records a stage: the stage index
    // kept by the manager and the list kept in the chain's record.
    EXPECT_FALSE(qm().轮询阶段.has("c"));
    EXPECT_FALSE(qm().全部任务[0].dict_ref().has("_claimed_stages"));
    // Still complete at stage 0, so the player can claim once there is room.
    EXPECT_TRUE(qm()._任务已完成("c"));
}

TEST_F(QuestClaimTest, RandomRewardsDrawBothBoundsAndMinAboveMaxDrawsBetweenThem) {
    // One claim of many random rewards; each grant logs the amount it drew.
    Array rewards;
    // With three possible values and 30 even draws, a given value stays away with a chance of
    // (2/3)^30, about 5 in a million. That makes checking for the full set of values dependable.
    for (int i = 0; i < 30; ++i) {
        rewards.push_back(Dictionary{{"type", "灵石_随机"}, {"min", 100}, {"max", 102}});
        // Here min is above max on purpose: 5 and 3 must still draw from 3, 4 and 5.
        rewards.push_back(Dictionary{{"type", "物品_随机"}, {"item_id", "revive_stone"}, {"min", 5}, {"max", 3}});
    }
    use_table(Array{quest("q", "achievement", "击杀怪物", 1, rewards)});
    qm().记录击杀();
    ASSERT_TRUE(qm().领取奖励("q"));
    std::set<int64_t> stones_seen, items_seen;
    int64_t stone_sum = 0, item_sum = 0;
    // The bag holds just the totals, so the single draws are read from the log.
    for (const std::string& line : logs().texts(LogChannel::PRINT)) {
        long long n = 0;
        // A result of 1 means that the text before the number matched and the number was read.
        if (std::sscanf(line.c_str(), "[任务管理器] 奖励灵石 ×%lld (随机100~102)", &n) == 1) {
            stones_seen.insert(n);
            stone_sum += n;
        } else if (std::sscanf(line.c_str(), "[任务管理器] 奖励物品 revive_stone ×%lld (随机5~3)", &n) == 1) {
            items_seen.insert(n);
            item_sum += n;
        }
    }
    EXPECT_EQ(stones_seen, (std::set<int64_t>{100, 101, 102}));
    EXPECT_EQ(items_seen, (std::set<int64_t>{3, 4, 5}));
    // Ties the log to the bag: the amounts reported must add up to what was granted.
    EXPECT_EQ(bag_count("stone_001"), stone_sum);
    EXPECT_EQ(bag_count("revive_stone"), item_sum);
}

TEST_F(QuestClaimTest, ItemTypeIsInferredFromTheIdUnlessTheRecordGivesIt) {
    // "gem_essence" and "gem_damage_1" start alike but differ in type, so the exact id has to win
    // over the prefix. "enhance_stone" and the empty id fall through to the default, 材料.
    const std::pair<const char*, const char*> cases[] = {
        {"hjs_00001", "换界石"}, {"revive_stone", "材料"}, {"gem_essence", "宝石材料"}, {"gem_damage_1", "宝石"},
        {"skill_003", "功法"},   {"equip_sword", "装备"},  {"enhance_stone", "材料"},   {"", "材料"},
    };
    for (const auto& [id, type] : cases) EXPECT_EQ(QuestManager::_推断物品类型(id), type) << id;

    // Two items leave the type to be inferred. "enhance_stone" gives 装备材料, which must win over the
    // 材料 that its id alone would yield.
    use_table(Array{quest("q", "achievement", "击杀怪物", 1,
                          Array{item("gem_essence", 4), item("revive_stone", 1), item("enhance_stone", 2, "装备材料"),
                                item("", 9), Dictionary{{"type", "称号"}, {"count", 1}}})});
    qm().记录击杀();
    ASSERT_TRUE(qm().领取奖励("q"));
    std::map<std::string, std::string> types;
    for (const Variant& v : gd().背包物品) types[v.dict_ref().get_string("id")] = v.dict_ref().get_string("type");
    // Reading a missing key with [] adds it with an empty value, so an item that was not granted
    // fails on its type here and not on the size below.
    EXPECT_EQ(types["gem_essence"], "宝石材料");
    EXPECT_EQ(types["revive_stone"], "材料");
    EXPECT_EQ(types["enhance_stone"], "装备材料");
    EXPECT_EQ(types.size(), 3u);  // the empty id and the unknown reward type grant nothing
}

TEST_F(QuestClaimTest, ItemNameComesFromTheCatalogueElseTheId) {
    // Just one of the two items gets a catalogue name, so the log lines show both the name and the
    // fallback to the id.
    gd().物品名称表.set("enhance_stone", "强化石");
    use_table(Array{quest("q", "achievement", "击杀怪物", 1, Array{item("enhance_stone", 1, "装备材料"), item("odd_1", 1)})});
    qm().记录击杀();
    ASSERT_TRUE(qm().领取奖励("q"));
    EXPECT_TRUE(logs().contains("[任务管理器] 奖励物品 强化石 ×1 (类型: 装备材料)"));
    EXPECT_TRUE(logs().contains("[任务管理器] 奖励物品 odd_1 ×1 (类型: 材料)"));
}

TEST_F(QuestClaimTest, StageRewardInStonesCountsTowardTheChainsNextStage) {
    // The first event brings the chain to 100 of 100. Claiming stage 0 grants 30 stones, which are
    // announced as gained stones in turn and raise the same chain to 130 of the 200 that stage 1
    // needs.
    use_table(Array{chain("c", "获得灵石", true, Array{stage("一", 100, Array{stones(30)}), stage("二", 200)})});
    emit("灵石获得", Dictionary{{"amount", 100}});
    ASSERT_TRUE(qm().领取奖励("c"));
    EXPECT_EQ(qm().轮询进度.get_int("c"), 130);
    EXPECT_TRUE(logs().contains("[任务管理器] 轮询任务 c 领取阶段 0 (一), 下一阶段 1"));
    // A claimed stage is recorded as the chain id, an underscore and the stage index.
    EXPECT_EQ(qm().全部任务[0].dict_ref().get_array("_claimed_stages"), (Array{"c_0"}));
}

TEST_F(QuestClaimTest, AClaimFromInsideItsOwnGrantIsRefused) {
    use_table(Array{quest("q", "achievement", "击杀怪物", 1, Array{stones(10)})});
    qm().记录击杀();
    std::vector<bool> inner;
    // Granting the stones emits this event while the outer claim is still running, so the listener
    // calls back into the manager halfway through. The quest must already count as claimed or busy
    // by then, or the reward would be granted again.
    bus().on("灵石获得", engine::Callable(&qm(), "again", [&](const Variant&) { inner.push_back(qm().领取奖励("q")); }));
    EXPECT_TRUE(qm().领取奖励("q"));
    // Exactly one element: the inner claim ran once and was refused, and it caused no further
    // grant.
    EXPECT_EQ(inner, std::vector<bool>{false});
    EXPECT_EQ(bag_count("stone_001"), 10);
}

// ---- rows and counts --------------------------------------------------------------------------

TEST_F(QuestClaimTest, ClaimableRowsComeFirstThenByOrder) {
    // Adds the sort key that quest() leaves out.
    auto ordered = [](Dictionary q, int64_t order) {
        q.set("order", order);
        return q;
    };
    // "ready" has the highest order, 50, yet must come first because it is claimable. "open" and
    // "done" share order 1 and keep their table order, and "plain", which has no order, comes
    // last.
    use_table(Array{ordered(quest("open", "daily", "击杀怪物", 10), 1), ordered(quest("done", "daily", "战斗通关", 1), 1),
                    ordered(quest("ready", "daily", "击杀怪物", 1), 50), quest("plain", "daily", "击杀怪物", 10),
                    quest("other_type", "weekly", "击杀怪物", 1)});
    emit("战斗结束", Dictionary{{"结果", "胜利"}});
    // Claimed before the kill, so "done" is no longer claimable when the list is built and sorts
    // by its order alone.
    ASSERT_TRUE(qm().领取奖励("done"));
    // One kill completes "ready" at 1 of 1 and brings "open" to 1 of 10.
    qm().记录击杀();
    std::vector<std::string> ids;
    for (const Variant& r : qm().获取任务列表("daily")) ids.push_back(r.dict_ref().get_string("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"ready", "open", "done", "plain"}));
    // The quest of type "weekly" is complete by now, but there is no such tab to list it.
    EXPECT_TRUE(qm().获取任务列表("weekly").empty());
    EXPECT_TRUE(row("daily", "done").get_bool("claimed"));
    EXPECT_EQ(row("daily", "open").get_int("progress"), 1);
    EXPECT_EQ(row("daily", "open").get_string("desc"), "做{target}次");
}

TEST_F(QuestClaimTest, RowsAreCopiesThatCannotChangeTheTable) {
    use_table(Array{quest("q", "daily", "击杀怪物", 10, Array{stones(5)}),
                    chain("c", "击杀怪物", true, Array{stage("一", 3, Array{stones(1)})})});
    Dictionary r = row("daily", "q");
    // Clearing through the returned array would empty the table's own list if the row shared it.
    r.get_array("rewards").clear();
    // A chain's row shows the rewards of its current stage, which lie deeper in the table, so the
    // copy has to cover them too.
    row("daily", "c").get_array("rewards").clear();
    EXPECT_EQ(qm().全部任务[0].dict_ref().get_array("rewards").size(), 1u);
    EXPECT_EQ(qm().全部任务[1].dict_ref().get_array("stages")[0].dict_ref().get_array("rewards").size(), 1u);
    EXPECT_EQ(row("daily", "c").get_string("desc"), "累计3");
}

TEST_F(QuestClaimTest, CountsIgnoreTheGateButNotTheTab) {
    Dictionary gated = quest("lv_ach", "achievement", "角色等级", 5);
    // "first" is never claimed here, so this quest stays hidden for the whole test.
    gated.set("prev", "first");
    // The expected total is built from one claimable achievement, the quest "d" and chain "dc" in
    // the daily tab, chain "gc" in the growth tab and the weekly quest: 1 + 2 + 1 + 1 = 5. "first"
    // is incomplete and the chain without stages can't be claimed.
    use_table(Array{quest("first", "achievement", "战斗通关", 1), gated, quest("d", "daily", "击杀怪物", 1),
                    chain("dc", "击杀怪物", true, Array{stage("一", 1)}),
                    chain("gc", "击杀怪物", false, Array{stage("一", 1)}), quest("w", "weekly", "击杀怪物", 1),
                    chain("empty", "击杀怪物", false, Array())});
    // No event is sent, because a level achievement reads the level itself: 10 meets its target of
    // 5.
    gd().设置等级(10);
    qm().记录击杀();
    EXPECT_TRUE(row("achievement", "lv_ach").empty());
    EXPECT_EQ(qm().获取可领取数量("achievement"), 1);  // lv_ach, hidden by its prev
    EXPECT_EQ(qm().获取可领取数量("daily"), 2);
    EXPECT_EQ(qm().获取可领取数量("growth"), 1);
    EXPECT_EQ(qm().获取可领取数量("weekly"), 0);
    EXPECT_EQ(qm().可领取数量(), 5);  // the weekly one too
    EXPECT_TRUE(row("growth", "empty").empty());
    EXPECT_FALSE(qm().领取奖励("empty"));
}

// ---- saved state ------------------------------------------------------------------------------

class QuestSaveTest : public QuestClaimTest {
protected:
    void SetUp() override {
        QuestClaimTest::SetUp();
        // The positions matter: tests address "dc" as element 2 of the table.
        use_table(Array{quest("d", "daily", "击杀怪物", 1), quest("a", "achievement", "击杀怪物", 100),
                        chain("dc", "击杀怪物", true, Array{stage("一", 1), stage("二", 90)}),
                        chain("gc", "击杀怪物", false, Array{stage("一", 1), stage("二", 90)}),
                        chain("done", "击杀怪物", false, Array{stage("一", 1)})});
        // Three kills leave "a" at 3 of 100 and meet the first stage of each chain.
        for (int i = 0; i < 3; ++i) qm().记录击杀();
        // After these claims "dc" and "gc" stand at stage 1 with 3 of 90, and "done" has no stage
        // left and is finished for good. The claims also write the progress shard.
        for (const char* id : {"d", "dc", "gc", "done"}) EXPECT_TRUE(qm().领取奖励(id)) << id;
    }
};

TEST_F(QuestSaveTest, ExportThenImportGivesBackTheSameState) {
    const Dictionary saved = qm().导出存档数据();
    // The claim moved the stage on but kept the counter, so progress is still 3 at stage 1.
    EXPECT_EQ(saved.get_dict("loop_tasks").get_dict("gc"),
              (Dictionary{{"progress", 3}, {"stage", 1}, {"claimed_stages", Array{"gc_0"}}}));
    EXPECT_EQ(saved.get_int("daily_reset_time"), kNow);
    // Going through text and back checks that the state survives JSON, including whatever number
    // types the parser returns.
    const Variant round_trip = engine::Json::parse_or_nil(engine::Json::write_indented(saved));

    // Empties the manager's state while keeping the same quest records.
    use_table(qm().全部任务);
    // The records still carry their claimed stages. Without erasing them, the check below would
    // pass even if the import restored none.
    for (const Variant& q : qm().全部任务) q.as_dict().erase("_claimed_stages");
    qm().导入存档数据(round_trip.as_dict());
    EXPECT_EQ(qm().导出存档数据(), saved);
    EXPECT_EQ(qm().已领取任务, (Array{"d"}));
    // A finished growth chain is remembered in this list, apart from the claimed plain quests.
    EXPECT_EQ(qm().轮询已完成, (Array{"done"}));
    EXPECT_EQ(qm().全部任务[2].dict_ref().get_array("_claimed_stages"), (Array{"dc_0"}));
    EXPECT_FALSE(qm().领取奖励("gc"));  // stage 1 needs 90
    EXPECT_FALSE(qm().领取奖励("d"));
}

TEST_F(QuestSaveTest, ExportIsACopyAndSkipsChainsWithoutARecord) {
    // Progress for an id that no chain in the table has.
    qm().轮询进度.set("gone", 7);
    Dictionary saved = qm().导出存档数据();
    EXPECT_FALSE(saved.get_dict("loop_tasks").has("gone"));
    // These edits go through the nested containers of the export, which would alter the manager if
    // they were shared with it.
    saved.get_dict("quest_progress").set("a", 99);
    saved.get_array("quest_claimed").clear();
    EXPECT_EQ(qm().任务进度.get_int("a"), 3);
    EXPECT_EQ(qm().已领取任务.size(), 1u);
}

TEST_F(QuestSaveTest, WrongTypesResetTheirPartWithAWarningAndTheRestIsTaken) {
    const Dictionary good = qm().导出存档数据();
    struct Case {
        const char* key;
        // A value of a type that the key does not accept.
        Variant bad;
        const char* warning;
    };
    const Case cases[] = {
        {"quest_progress", Array{1, 2}, "[TaskMgr] quest_progress 非 Dictionary，重置为空（类型=ARRAY 预览=[1, 2]）"},
        {"quest_claimed", Variant("d"), "[TaskMgr] quest_claimed 非 Array，重置为空（类型=STRING 预览=d）"},
        {"daily_progress", Variant(5), "[TaskMgr] daily_progress 非 Dictionary，重置为空（类型=INT 预览=5）"},
        {"loop_tasks", Variant(true), "[TaskMgr] loop_tasks 非 Dictionary，跳过（类型=BOOL 预览=true）"},
        {"loop_completed", Dictionary{{"done", 1}}, "[TaskMgr] loop_completed 非 Array，重置为空（类型=DICTIONARY 预览="},
    };
    for (const Case& c : cases) {
        logs().clear();
        // A deep copy, so that each case spoils one key of an otherwise good save and no case
        // affects the next.
        Dictionary saved = good.duplicate(true);
        saved.set(c.key, c.bad);
        qm().导入存档数据(saved);
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, c.warning)) << c.key;
        const Dictionary now = qm().导出存档数据();
        // Walks all keys of the good save, so one broken part that disturbed another would be
        // reported with both names.
        for (const auto& [key, value] : good) {
            if (key == c.key) continue;
            // A chain's claimed stages go with the chain entries, so only "loop_tasks" takes them.
            EXPECT_EQ(now.get(key), value) << c.key << " changed " << key;
        }
        // The export writes the key with an empty container of the right type. For "loop_tasks"
        // this also shows that a skipped part drops the chain state held in memory before the
        // import.
        const Variant& part = now.get(c.key);
        EXPECT_TRUE(part.is_dict() ? part.dict_ref().empty() : part.array_ref().empty()) << c.key;
    }
}

TEST_F(QuestSaveTest, ImportSkipsChainEntriesThatAreNotObjectsAndTakesNumbersWhole) {
    Dictionary saved = qm().导出存档数据();
    // "gc" is not a dictionary at all, "dc" has fractional numbers and a claimed list of the wrong
    // type, and "gone" is well formed but has no chain in the table.
    saved.set("loop_tasks", Dictionary{{"gc", Variant("broken")},
                                       {"dc", Dictionary{{"progress", 2.9}, {"stage", 1.0}, {"claimed_stages", "x"}}},
                                       {"gone", Dictionary{{"progress", 4}}}});
    // The fraction must be dropped, leaving exactly kNow.
    saved.set("daily_reset_time", static_cast<double>(kNow) + 0.75);
    qm().导入存档数据(saved);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[TaskMgr] loop_tasks[gc] 非 Dictionary，跳过（类型=STRING）"));
    EXPECT_FALSE(qm().轮询进度.has("gc"));
    // The saved 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(qm().轮询进度.get("dc"), Variant(2));
    EXPECT_EQ(qm().轮询阶段.get("dc"), Variant(1));
    // The text "x" is replaced by an empty list, and the stage claimed during set-up does not
    // linger in the record.
    EXPECT_TRUE(qm().全部任务[2].dict_ref().get_array("_claimed_stages").empty());
    EXPECT_EQ(qm().轮询进度.get_int("gone"), 4);  // kept until the next export or reset
    EXPECT_FALSE(qm().导出存档数据().get_dict("loop_tasks").has("gone"));
    EXPECT_EQ(qm().上次每日重置, kNow);
}

TEST_F(QuestSaveTest, ImportEmitsProgressUpdatedAndMissingKeysWarnNothing) {
    watch();
    // Drops the messages of set-up, so that just the import's own are checked.
    logs().clear();
    // The reset time is supplied because leaving it out would trigger the daily reset as well,
    // while this test is about the import alone.
    qm().导入存档数据(Dictionary{{"daily_reset_time", kNow}});
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(logs().texts(LogChannel::WARNING).empty());
    EXPECT_TRUE(qm().任务进度.empty());
    EXPECT_TRUE(qm().已领取任务.empty());
}

TEST_F(QuestSaveTest, ProgressShardCarriesTheStateAndItsLoadImportsAtTheEndOfTheFrame) {
    const Dictionary saved = qm().导出存档数据();
    // The claims above saved the progress shard.
    const Variant shard = engine::Json::parse_or_nil(engine::UserDir::read_text(SaveManager::分片路径(0, "progress")));
    // The shard holds the manager's export under "quest", equal to an export made now, so nothing
    // changed after the last claim's save.
    EXPECT_EQ(shard.as_dict().get_dict("quest"), saved);

    use_table(qm().全部任务);
    save().加载分片(0, SaveManager::分片_进度);
    EXPECT_TRUE(qm().已领取任务.empty());  // deferred: not yet
    // Runs the frame whose end carries out the deferred import.
    step();
    EXPECT_EQ(qm().导出存档数据(), saved);
}

}  // namespace
}  // namespace test
