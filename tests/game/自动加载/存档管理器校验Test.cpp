// The sanity check and the repairs run while a slot is loaded.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/io/UserDir.h"
#include "game/BagFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "support/WriteSpy.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

// Counts the atomic writes of one shard file.
class ShardWrites : public test::WriteSpy {
public:
    // The name is matched below save_0, so a count covers the shard of slot 0 and tells nothing
    // about a save into another slot.
    explicit ShardWrites(const std::string& name) : WriteSpy("save_0/" + name + ".json") {}
};

// With no name given, the id doubles as the name. A test that looks for a match by name alone
// therefore has to pass a different id, as the deleted-items test does.
Dictionary stack(std::string_view id, int64_t count, std::string_view type = "材料", std::string_view name = "") {
    return Dictionary{{"id", id}, {"name", name.empty() ? id : name}, {"count", count}, {"type", type}};
}

// The filled equip_data is what sets this entry apart from a stack: the merge leaves it where it
// is and does not count it among the item kinds it regroups.
Dictionary unique_entry(std::string_view id, std::string_view type = "装备") {
    return Dictionary{{"id", id}, {"name", id}, {"count", 1}, {"type", type}, {"equip_data", Dictionary{{"slot", "武器"}}}};
}

class SaveRepairTest : public test::BagFixture {
protected:
    // The base fixture comes first, then the catalogue. The expected values below rest on the
    // stack limits in force afterwards: 10 for mat_a and 99 for revive_stone.
    void SetUp() override {
        BagFixture::SetUp();
        load_catalogue();
    }
    SaveManager& sm() { return save(); }
    // A reference to the live bag, so a test can plant entries that the normal way of adding items
    // would not produce, such as zero counts or values that are not dictionaries.
    Array& bag() { return gd().背包物品; }

    // (id, count) of every dictionary entry, in order.
    std::vector<std::pair<std::string, int64_t>> stacks() {
        // Entries that are not dictionaries are skipped, so an index here can differ from the
        // index in the bag. A missing count reads as -1, which keeps it apart from a stored 0.
        std::vector<std::pair<std::string, int64_t>> out;
        for (const Variant& v : bag()) {
            if (v.is_dict()) out.emplace_back(v.dict_ref().get_string("id"), v.dict_ref().get_int("count", -1));
        }
        return out;
    }
    using Stacks = std::vector<std::pair<std::string, int64_t>>;
};

// ---------------------------------------------------------------------------------------------
// Sanity check

// (The player record never holds a level above its cap, so the level clamp has nothing to do.)
TEST_F(SaveRepairTest, SanityCheckCapsCountsAndLifetimeStones) {
    // Both values lie above 99999999, the stones by a wide margin and the count of mat_a by
    // exactly one, so the second also pins the edge of the cap.
    gd().设置累计获得灵石(200000000);
    bag().push_back(stack("mat_a", 100000000));
    // One above the reporting threshold of 9999. The count has to come through unchanged, since
    // this check warns about revive stones but does not cut them at that figure.
    bag().push_back(stack("revive_stone", 10000));
    sm()._执行数据合理性校验();

    EXPECT_EQ(gd().累计获得灵石(), 99999999);
    EXPECT_EQ(bag()[0].dict_ref().get_int("count"), 99999999);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 检测到异常物品数量 100000000，已限制"));
    // Revive stones above 9999 are only reported.
    EXPECT_EQ(bag()[1].dict_ref().get_int("count"), 10000);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 检测到异常复活石数量 10000"));
}

// ---------------------------------------------------------------------------------------------
// Stack merge

TEST_F(SaveRepairTest, StackMergeRegroupsWithoutLosingAnything) {
    struct Case {
        const char* what;
        std::vector<int64_t> counts;  // revive stones (limit 99) in separate entries
        Stacks expected;
    };
    // The total is regrouped into full stacks and one remainder: 70 + 60 = 130 gives 99 and 31.
    // Counts of zero or below add nothing, so {0, -5, 10} gives 10; summing the -5 as well would
    // give 5 and take items from the player.
    const Case cases[] = {
        {"two part stacks over the limit", {70, 60}, {{"revive_stone", 99}, {"revive_stone", 31}}},
        {"as the bag itself stacks them", {99, 99, 99, 99, 99, 5}, {{"revive_stone", 99}, {"revive_stone", 99},
                                                                   {"revive_stone", 99}, {"revive_stone", 99},
                                                                   {"revive_stone", 99}, {"revive_stone", 5}}},
        {"scattered small stacks", {1, 2, 3}, {{"revive_stone", 6}}},
        {"a zero and a negative count", {0, -5, 10}, {{"revive_stone", 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bag().clear();
        for (int64_t n : c.counts) bag().push_back(stack("revive_stone", n));
        // Taken before the merge, so that a surplus paid out in spirit stones would show up as a
        // difference afterwards.
        const int64_t stones = gd().获取灵石();
        sm()._兼容合并整理材料堆叠();
        EXPECT_EQ(stacks(), c.expected);
        EXPECT_EQ(gd().获取灵石(), stones);  // nothing is exchanged for spirit stones
    }
    EXPECT_TRUE(logs().contains("[SaveManager] 兼容合并整理材料堆叠完成（1 种物品，超限转灵石 0）"));
}

TEST_F(SaveRepairTest, StackMergeKeepsOtherEntriesInPlaceAndGroupsAtTheFirstEntry) {
    bag().push_back(unique_entry("equip_1_inst_1_1"));
    bag().push_back(stack("mat_a", 0));  // the group goes here, at the id's first entry
    bag().push_back(Variant(7));         // not an object: stays
    bag().push_back(stack("stone_001", 300));
    bag().push_back(Dictionary{{"name", "无编号"}, {"count", 3}, {"type", "材料"}});
    bag().push_back(stack("mat_a", 8));
    bag().push_back(stack("stone_001", 200));
    bag().push_back(stack("mat_a", 7));
    bag().push_back(stack("hjs_00001", 4, "换界石"));
    bag().push_back(unique_entry("relic_1_inst_1_2", "遗物"));

    // Three ids are regrouped in one pass, and the expected single write shows that the bag is
    // saved once at the end, not once per group.
    ShardWrites writes("inventory");
    sm()._兼容合并整理材料堆叠();
    EXPECT_EQ(writes.count(), 1);
    // mat_a adds up to 0 + 8 + 7 = 15 and becomes 10 and 5 at the place of its empty first entry;
    // stone_001 becomes 300 + 200 = 500. The entry without an id cannot be grouped and keeps its
    // 3.
    EXPECT_EQ(stacks(), (Stacks{{"equip_1_inst_1_1", 1},
                                {"mat_a", 10},  // limit 10
                                {"mat_a", 5},
                                {"stone_001", 500},
                                {"", 3},
                                {"hjs_00001", 4},
                                {"relic_1_inst_1_2", 1}}));
    // Index 3 in the bag, because the second mat_a stack moved the number one place down. stacks()
    // leaves it out, so it is checked here on its own.
    EXPECT_EQ(bag()[3].as_int(-1), 7);
    // Each stack is its own copy of the template.
    bag()[1].dict_ref().set("name", "改");
    // Dictionaries are shared when handed around, so two stacks built from one template without a
    // copy would both show the new name.
    EXPECT_EQ(bag()[2].dict_ref().get_string("name"), "mat_a");
    // The three kinds are mat_a, stone_001 and hjs_00001. An item with a single entry counts too,
    // while the two unique pieces and the entry without an id do not.
    EXPECT_TRUE(logs().contains("[SaveManager] 兼容合并整理材料堆叠完成（3 种物品，超限转灵石 0）"));
}

TEST_F(SaveRepairTest, ABagAlreadyInStacksIsNeitherReplacedNorSaved) {
    for (int64_t n : {99, 99, 42}) bag().push_back(stack("revive_stone", n));
    bag().push_back(unique_entry("equip_1_inst_1_1"));
    bag().push_back(stack("mat_a", 10));
    // This copy refers to the same array as the bag, so same() below fails if the merge puts a new
    // array in its place, even one with equal contents.
    const Array before = bag();
    ShardWrites writes("inventory");
    sm()._兼容合并整理材料堆叠();
    EXPECT_TRUE(bag().same(before));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(logs().contains("兼容合并整理材料堆叠完成"));

    // The counts still fit the limit, so the name is the sole difference. That is enough for the
    // merge to rebuild the group from its first entry and save, which brings the old name back.
    bag()[1].dict_ref().set("name", "别名");  // a stack that differs from the group's first
    sm()._兼容合并整理材料堆叠();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bag()[1].dict_ref().get_string("name"), "revive_stone");
}

TEST_F(SaveRepairTest, StackMergeWithoutAGroupSavesNothing) {
    bag().push_back(unique_entry("equip_1_inst_1_1"));
    // A count of zero leaves nothing to place, so no group forms and the entry stays in the bag
    // instead of being removed by the merge.
    bag().push_back(stack("mat_a", 0));
    ShardWrites writes("inventory");
    sm()._兼容合并整理材料堆叠();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(bag().size(), 2u);
    EXPECT_FALSE(logs().contains("兼容合并整理材料堆叠完成"));
}

TEST_F(SaveRepairTest, AStackLimitBelowOneCountsAsOne) {
    // Taken literally, a limit of 0 or -3 would leave no stack size to divide the total by. Both
    // act as 1, so 3 pieces become three stacks and 2 pieces become two.
    gd().物品堆叠上限表.set("mat_zero", 0);
    gd().物品堆叠上限表.set("mat_neg", -3);
    bag().push_back(stack("mat_zero", 3));
    bag().push_back(stack("mat_neg", 2));
    sm()._兼容合并整理材料堆叠();
    EXPECT_EQ(stacks(), (Stacks{{"mat_zero", 1}, {"mat_zero", 1}, {"mat_zero", 1}, {"mat_neg", 1}, {"mat_neg", 1}}));
}

TEST_F(SaveRepairTest, AHugeTotalUnderATinyLimitEndsInABoundedNumberOfStacks) {
    gd().物品堆叠上限表.set("mat_zero", 0);
    // At a limit of 1 this total would need 99999999 stacks. The merge stops at 1000 and overfills
    // them: 99999999 / 1000 rounded up is 100000 per stack, and the last one takes the remaining
    // 99999. The limit gives way, the total does not.
    bag().push_back(stack("mat_zero", 99999999));
    sm()._兼容合并整理材料堆叠();
    // Spread evenly over the thousand: no stack holds more than a thousandth (rounded up).
    ASSERT_EQ(bag().size(), 1000u);
    EXPECT_EQ(bag()[0].dict_ref().get_int("count"), 100000);
    EXPECT_EQ(bag()[999].dict_ref().get_int("count"), 99999999 - 999 * 100000);
    EXPECT_EQ(gd().获取物品数量("mat_zero"), 99999999);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "mat_zero"));
}

// ---------------------------------------------------------------------------------------------
// Removed items and disabled fragments

TEST_F(SaveRepairTest, DeletedItemsGoByIdOrName) {
    bag().push_back(stack("skill_book_frag", 4, "功法"));
    bag().push_back(stack("mat_a", 2));
    // The id is harmless here and the name alone marks the entry as deleted; the first entry is
    // found by its id. The closing log line counts entries, so it says 2 although 5 pieces go.
    bag().push_back(stack("other", 1, "功法", "skill_book_frag_mid"));
    ShardWrites writes("inventory");
    sm()._兼容移除已删除物品();
    EXPECT_EQ(stacks(), (Stacks{{"mat_a", 2}}));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(logs().contains("[SaveManager] 移除已删除物品: skill_book_frag (id=skill_book_frag, count=4)"));
    EXPECT_TRUE(logs().contains("[SaveManager] 兼容清理已删除物品 2 个，背包已保存"));

    // Running the repair again must be free of effect, or every later load would write the shard
    // anew.
    sm()._兼容移除已删除物品();  // nothing left to remove
    EXPECT_EQ(writes.count(), 1);
}

TEST_F(SaveRepairTest, DisabledFragmentsTurnIntoSpiritStones) {
    bag().push_back(stack("stone_001", 100));
    bag().push_back(stack("scroll_002", 3, "功法残卷", "中级残卷"));
    // The id carries an instance suffix, and the entry still has to be recognised as scroll_004.
    // With 3 + 2 fragments at 10 stones each, 50 stones join the existing stack of 100.
    bag().push_back(stack("scroll_004_inst_1735689600_3", 2, "功法残卷"));
    bag().push_back(stack("scroll_005", 1, "功法残卷"));  // not disabled
    ShardWrites writes("inventory");
    sm()._兼容转化已禁用残卷();
    EXPECT_EQ(stacks(), (Stacks{{"stone_001", 150}, {"scroll_005", 1}}));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(logs().contains("[SaveManager] 转化禁用残卷: 中级残卷 (id=scroll_002, count=3 → 30 灵石)"));
    EXPECT_TRUE(logs().contains("[SaveManager] 兼容转化禁用残卷完成：5 个残卷 → 50 灵石，背包已保存"));
}

TEST_F(SaveRepairTest, FragmentsStayWhileTheirStonesCannotBePlaced) {
    // With this category full and no stone stack to top up, the 30 stones for the 3 fragments have
    // nowhere to go. The fragment is pushed straight into the bag afterwards, past the category
    // check.
    fill("材料", GlobalData::获取分类上限("材料"));  // no spirit-stone stack among them
    bag().push_back(stack("scroll_002", 3, "功法残卷"));
    const size_t size = bag().size();
    ShardWrites writes("inventory");
    sm()._兼容转化已禁用残卷();
    // Payment and removal go together: if the stones cannot be placed, the fragments stay, the
    // shard is not written, and the conversion can be tried again on a later load.
    EXPECT_EQ(bag().size(), size);
    EXPECT_EQ(gd().获取物品数量("scroll_002"), 3);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 禁用残卷暂不转化：30 灵石无法放入背包"));
}

TEST_F(SaveRepairTest, AnEmptyFragmentEntryStays) {
    // Zero fragments are worth zero stones, so there is nothing to convert and no reason to write
    // the shard.
    bag().push_back(stack("scroll_002", 0, "功法残卷"));
    ShardWrites writes("inventory");
    sm()._兼容转化已禁用残卷();
    EXPECT_EQ(stacks(), (Stacks{{"scroll_002", 0}}));
    EXPECT_EQ(writes.count(), 0);
}

TEST_F(SaveRepairTest, PostLoadCheckRunsItsStepsInOrder) {
    bag().push_back(stack("scroll_001", 2, "功法残卷"));
    bag().push_back(stack("skill_book_frag", 1, "功法"));
    bag().push_back(stack("revive_stone", 70));
    bag().push_back(stack("revive_stone", 60));
    sm().执行加载后校验();
    // The 2 fragments give 20 stones. They stand last because the conversion runs after the merge
    // and the removal, and there was no stone stack to join.
    EXPECT_EQ(stacks(), (Stacks{{"revive_stone", 99}, {"revive_stone", 31}, {"stone_001", 20}}));
    const auto& lines = logs().lines();
    // Gives the index of the first log line that contains the text, or -1 if there is none. The
    // indexes show the order in which the steps finished.
    auto at = [&](std::string_view f) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(f) != std::string::npos) return static_cast<long>(i);
        }
        return -1L;
    };
    EXPECT_LT(at("兼容合并整理材料堆叠完成"), at("兼容清理已删除物品"));
    EXPECT_LT(at("兼容清理已删除物品"), at("兼容转化禁用残卷完成"));
}

// ---------------------------------------------------------------------------------------------
// Bag clean-up

TEST_F(SaveRepairTest, CleanUpDropsBrokenEntriesWithTheirReasons) {
    bag().push_back(Dictionary());                                                     // 空条目
    bag().push_back(Variant("text"));                                                  // 空条目
    bag().push_back(Dictionary{{"id", "x"}, {"count", 1}});                            // 无名称无类型
    bag().push_back(Dictionary{{"name", "孤剑"}, {"count", 1}});                        // 类型分类均为空
    // No type, but the equipment data is enough to tell what it is: the entry is kept and its type
    // filled in as 装备. The entry before it has neither and is dropped.
    bag().push_back(Dictionary{{"name", "旧剑"}, {"count", 1}, {"equip_data", Dictionary{{"slot", "武器"}}}});
    bag().push_back(Dictionary{{"name", "空甲"}, {"type", "装备"}, {"count", 1}});       // 装备无数据
    // Equipment without equip_data survives if it has at least a quality; the one above has
    // neither and goes.
    bag().push_back(Dictionary{{"name", "有品质"}, {"type", "装备"}, {"quality", "蓝色"}, {"count", 1}});
    bag().push_back(stack("mat_a", 0, "材料", "材料甲"));                               // 材料数量异常
    bag().push_back(stack("mat_a", 9, "材料", "材料甲"));
    bag().push_back(stack("mat_a", 8, "材料", "材料甲"));                               // merged into the one above
    bag().push_back(Dictionary{{"id", "gem_essence"}, {"name", "宝石精华"}, {"type", "宝石材料"}});  // no count: 0

    ShardWrites writes("inventory");
    sm()._清理异常背包数据();
    // Eleven entries less eight leaves three. The eight include the mat_a stack that was folded
    // into its neighbour, although its pieces are still there.
    ASSERT_EQ(bag().size(), 3u);
    EXPECT_EQ(bag()[0].dict_ref().get_string("name"), "旧剑");
    EXPECT_EQ(bag()[0].dict_ref().get_string("type"), "装备");
    EXPECT_EQ(bag()[1].dict_ref().get_string("name"), "有品质");
    EXPECT_EQ(bag()[2].dict_ref().get_int("count"), 17);  // past the limit of 10
    EXPECT_EQ(writes.count(), 1);

    // The order is part of the check. The merged duplicate is reported last even though
    // gem_essence stands behind it in the bag, so merging is reported after the broken entries.
    const std::vector<std::string> expected = {
        "[数据兼容] 清理了 8 个异常背包条目（共11→3）",
        "[数据兼容]   - 空条目",
        "[数据兼容]   - 空条目",
        "[数据兼容]   - 无名称无类型",
        "[数据兼容]   - 类型分类均为空: 孤剑",
        "[数据兼容]   - 装备无数据: 空甲",
        "[数据兼容]   - 材料数量异常: 材料甲 (count=0)",
        "[数据兼容]   - 材料数量异常: 宝石精华 (count=0)",
        "[数据兼容]   - 合并重复材料: 材料甲 (id=mat_a)",
    };
    std::vector<std::string> got;
    // Just the clean-up's own lines are compared, so messages from other parts of the game cannot
    // upset the exact match.
    for (const engine::LogLine& l : logs().lines()) {
        if (engine::str::begins_with(l.text, "[数据兼容]")) got.push_back(l.text);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(SaveRepairTest, CleanUpOfAHealthyBagSavesNothing) {
    bag().push_back(stack("mat_a", 3));
    bag().push_back(unique_entry("equip_1_inst_1_1"));
    ShardWrites writes("inventory");
    sm()._清理异常背包数据();
    EXPECT_EQ(bag().size(), 2u);
    EXPECT_EQ(writes.count(), 0);
}

TEST_F(SaveRepairTest, MergedMaterialsAreSplitAgainByTheStackMerge) {
    bag().push_back(stack("mat_a", 9));
    bag().push_back(stack("mat_a", 8));
    // The clean-up folds equal materials without looking at the limit, so 9 + 8 leaves a stack of
    // 17 where 10 are allowed. The bag is within its limits again only once the stack merge has
    // followed.
    sm()._清理异常背包数据();
    EXPECT_EQ(stacks(), (Stacks{{"mat_a", 17}}));
    sm()._兼容合并整理材料堆叠();
    EXPECT_EQ(stacks(), (Stacks{{"mat_a", 10}, {"mat_a", 7}}));
}

// ---------------------------------------------------------------------------------------------
// Decompose stones

TEST_F(SaveRepairTest, OneDecomposeStoneEntryIsConvertedPerLoad) {
    bag().push_back(stack("decompose_stone", 3, "材料", "分解石"));
    // This entry is recognised by its name, since its id is a different one, and its amount sits
    // under another key. Reading just "count" would miss the 2 stones.
    bag().push_back(Dictionary{{"id", "old_stone"}, {"name", "分解石"}, {"数量", 2}, {"type", "材料"}});
    record_events("灵石获得");
    ShardWrites writes("inventory");

    sm()._迁移分解石为灵石();
    // A decompose stone is worth 20 spirit stones: 3 x 20 = 60 on the first run, and 2 x 20 = 40
    // more on the second, which makes 100. The payment also counts towards the lifetime total and
    // raises the event once.
    EXPECT_EQ(gd().获取灵石(), 60);
    EXPECT_EQ(gd().累计获得灵石(), 60);
    EXPECT_EQ(event_count("灵石获得"), 1u);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(logs().contains("[存档迁移] 分解石 → 灵石: 3 分解石 = 60 灵石"));
    EXPECT_EQ(gd().获取物品数量("decompose_stone"), 0);

    sm()._迁移分解石为灵石();  // the next load takes the second, counted by "数量"
    EXPECT_EQ(gd().获取灵石(), 100);
    EXPECT_EQ(stacks(), (Stacks{{"stone_001", 100}}));
}

TEST_F(SaveRepairTest, AnEmptyDecomposeStoneStays) {
    // Nothing to pay out, so the entry is neither removed nor saved.
    bag().push_back(stack("decompose_stone", 0));
    ShardWrites writes("inventory");
    sm()._迁移分解石为灵石();
    EXPECT_EQ(bag().size(), 1u);
    EXPECT_EQ(writes.count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Skills

Dictionary skill(std::string_view id, int64_t req_level, bool enabled = true, int64_t level = 1) {
    // The same shape serves as a record of the skill table and as a learned skill. req_level is
    // compared with the player's level, while level is the skill's own.
    return Dictionary{{"id", id}, {"name", id}, {"req_level", req_level}, {"enabled", enabled}, {"level", level}};
}

TEST_F(SaveRepairTest, AnOldSaveWithoutSkillsLearnsWhatItsLevelAllows) {
    // At player level 5, a and b qualify, which shows that the required level itself is enough. c
    // needs one level more, d is disabled, and the last record has no id to unlock.
    gd().全部功法数据 = Array{skill("a", 1), skill("b", 5), skill("c", 6), skill("d", 1, false),
                              Dictionary{{"name", "无编号"}}};
    gd().玩家.设置等级(5);
    // The migration needs an existing slot, and saving the meta shard creates one. Without this
    // line nothing would be learned, as the next test shows.
    ASSERT_TRUE(sm().保存分片(0, "meta"));
    ShardWrites writes("skills");
    sm()._迁移旧存档功法();
    ASSERT_EQ(gd().已学习功法.size(), 2u);
    EXPECT_EQ(gd().已学习功法[0].dict_ref().get_string("id"), "a");
    EXPECT_EQ(gd().已学习功法[1].dict_ref().get_string("id"), "b");
    EXPECT_TRUE(gd().已解锁功法ID.has("a"));
    EXPECT_TRUE(gd().已解锁功法ID.has("b"));
    EXPECT_FALSE(gd().已解锁功法ID.has("c"));
    // Deep copies: the table keeps its own records.
    gd().已学习功法[0].dict_ref().set("level", 9);
    EXPECT_EQ(gd().全部功法数据[0].dict_ref().get_int("level"), 1);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(logs().contains("[SaveManager] 检测到无解锁功法的旧存档，执行迁移..."));
    EXPECT_TRUE(logs().contains("[SaveManager] 迁移完成，已解锁 2 个功法"));
}

TEST_F(SaveRepairTest, SkillMigrationNeedsAnEmptyListATableAndASlot) {
    gd().全部功法数据 = Array{skill("a", 1)};
    sm()._迁移旧存档功法();  // no slot yet
    EXPECT_TRUE(gd().已学习功法.empty());
    ASSERT_TRUE(sm().保存分片(0, "meta"));
    // One learned skill is enough to mark the save as no longer old. The size stays 1, so skill a
    // is not added although the table offers it and the slot now exists.
    gd().已学习功法.push_back(skill("z", 1));
    sm()._迁移旧存档功法();  // something learned already
    EXPECT_EQ(gd().已学习功法.size(), 1u);
    EXPECT_FALSE(logs().contains("检测到无解锁功法的旧存档"));
}

Array aura_costs() {
    Array costs;
    // The costs reach past both ends of the range that is refunded, so a refund that starts or
    // stops one level off gives different sums. Amount and gold grow with the level, so each level
    // can be told apart in the total.
    for (int64_t lv = 9; lv <= 15; ++lv) {
        costs.push_back(Dictionary{{"level", lv},
                                   {"material", lv % 2 == 0 ? "skill_003" : "skill_004"},
                                   {"material_count", lv},
                                   {"gold", lv * 100}});
    }
    return costs;
}

TEST_F(SaveRepairTest, AurasAboveLevelTenComeBackWithTheirCostsRefunded) {
    Dictionary def = skill("aura_004", 1);
    def.set("upgrade", Dictionary{{"costs", aura_costs()}});
    gd().全部功法数据 = Array{def, skill("aura_005", 1)};
    // The learned and the worn copy of one aura disagree on purpose. The refund follows the higher
    // level, 13, and is paid once per aura; paying for both copies would return levels 11 and 12
    // twice.
    Dictionary learned = skill("aura_004", 1, true, 12);
    Dictionary worn = skill("aura_004", 1, true, 13);
    gd().已学习功法 = Array{learned};
    gd().已装备功法 = Array{Variant(), Variant(), Variant(), worn};
    ShardWrites inventory("inventory");

    sm()._迁移光环等级();
    // These handles refer to the very records in the two lists, so the lowered level can be read
    // through them. Both copies have to drop to 10, or a later load would find one still above it
    // and refund again.
    EXPECT_EQ(learned.get_int("level"), 10);
    EXPECT_EQ(worn.get_int("level"), 10);
    // Levels 11, 12 and 13: skill_004 x (11 + 13), skill_003 x 12, stones 3600.
    EXPECT_EQ(gd().获取物品数量("skill_004"), 24);
    EXPECT_EQ(gd().获取物品数量("skill_003"), 12);
    EXPECT_EQ(gd().获取物品名称("skill_004"), "特级功法");
    EXPECT_EQ(gd().获取物品名称("skill_003"), "高级功法");
    EXPECT_EQ(gd().获取灵石(), 3600);
    // Two materials and the stones come back, yet the shard is written once, after the whole
    // refund is in the bag.
    EXPECT_EQ(inventory.count(), 1);
    EXPECT_TRUE(logs().contains("[SaveManager] 光环迁移: aura_004 Lv.13→10，返还材料"));
    EXPECT_TRUE(logs().contains("+ 灵石3600"));
    EXPECT_TRUE(logs().contains("[SaveManager] 光环等级迁移完成"));
}

TEST_F(SaveRepairTest, AnAuraWhoseRefundFindsNoRoomKeepsItsLevel) {
    Dictionary def = skill("aura_004", 1);
    def.set("upgrade", Dictionary{{"costs", aura_costs()}});
    gd().全部功法数据 = Array{def};
    gd().已学习功法 = Array{skill("aura_004", 1, true, 13)};
    // With the category full, the returned skill materials cannot be placed. The stones are held
    // back as well, so the refund is all or nothing; a partial one would be paid a second time
    // when the migration is tried again.
    fill("功法", GlobalData::获取分类上限("功法"));
    ShardWrites writes("skills");
    sm()._迁移光环等级();
    EXPECT_EQ(gd().已学习功法[0].dict_ref().get_int("level"), 13);
    EXPECT_EQ(gd().获取物品数量("skill_004"), 0);
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 光环迁移推迟: aura_004 的返还无法全部放入背包"));
}

TEST_F(SaveRepairTest, AurasAtTenOrWithoutATableEntryStay) {
    gd().全部功法数据 = Array{skill("aura_004", 1)};
    // The first aura is exactly at 10 and has nothing above it to return. The second is above, but
    // without a table entry its costs are unknown, so lowering it would take levels without paying
    // for them.
    gd().已学习功法 = Array{skill("aura_004", 1, true, 10), skill("aura_005", 1, true, 14)};
    ShardWrites writes("skills");
    sm()._迁移光环等级();
    EXPECT_EQ(gd().已学习功法[0].dict_ref().get_int("level"), 10);
    EXPECT_EQ(gd().已学习功法[1].dict_ref().get_int("level"), 14);  // no table entry for aura_005
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(gd().背包物品.empty());
}

// ---------------------------------------------------------------------------------------------
// Through a whole load

TEST_F(SaveRepairTest, ALoadedOldBagComesBackRepairedAndIsSavedSo) {
    auto m = [](std::string_view id, int64_t n, std::string_view name = "") {
        return Dictionary{{"id", id}, {"name", name.empty() ? id : name}, {"count", n}, {"type", "材料"}};
    };
    // One old bag with work for several repairs: revive stones in many stacks, decompose stones,
    // split materials, a deleted item, and a fragment typed 功法 that has to be recognised by its
    // id.
    Dictionary shard{
        {"material", Array{m("revive_stone", 99), m("revive_stone", 99), m("revive_stone", 99), m("revive_stone", 99),
                           m("revive_stone", 99), m("revive_stone", 5), m("decompose_stone", 4, "分解石"),
                           m("mat_a", 6), m("mat_a", 7), m("skill_book_frag", 2)}},
        {"gongfa", Array{Dictionary{{"id", "scroll_003"}, {"name", "高级残卷"}, {"count", 3}, {"type", "功法"}}}},
    };
    // Written straight to the shard file, so the load meets the old shape without any of the bag's
    // own rules having tidied it first.
    ASSERT_TRUE(SaveManager::_写入JSON("save_0/inventory.json", shard));
    sm().加载全部(0);

    EXPECT_EQ(gd().获取物品数量("revive_stone"), 500);
    EXPECT_EQ(gd().获取物品数量("mat_a"), 13);
    EXPECT_EQ(gd().获取物品数量("decompose_stone"), 0);
    EXPECT_EQ(gd().获取物品数量("skill_book_frag"), 0);
    EXPECT_EQ(gd().获取物品数量("scroll_003"), 0);
    // The 4 decompose stones bring 80 and the 3 fragments 30, so 110 spirit stones come from items
    // that are gone.
    EXPECT_EQ(gd().获取灵石(), 4 * 20 + 3 * 10);
    for (const Variant& v : gd().背包物品) {
        const Dictionary& e = v.dict_ref();
        EXPECT_LE(e.get_int("count"), gd().获取物品堆叠上限(e.get_string("id"))) << e.get_string("id");
    }

    // The file holds the repaired bag: a second load changes nothing more.
    const Stacks after = stacks();
    // Emptied first, so that what is compared next can only come from the file the first load left
    // behind.
    gd().背包物品.clear();
    sm().加载分片(0, "inventory");
    sm().执行加载后校验();
    EXPECT_EQ(stacks(), after);
}

}  // namespace

// What the first save after a load writes is what the next load keeps: a second load and save
// change no byte and lose no item. The first case is the shape a fuzz run found (one id in two
// stacks under its limit, regrouped by the load); the others fold or convert past the count
// cap that the sanity check cuts a single entry to.
TEST_F(SaveRepairTest, TheSaveAfterALoadIsWhatTheNextLoadKeeps) {
    const int64_t cap = 99999999;
    auto m = [](std::string_view id, int64_t n, std::string_view type = "材料", std::string_view name = "") {
        return Variant(stack(id, n, type, name));
    };
    struct Case {
        const char* what;
        const char* list;
        Array entries;
        std::string_view id;
        int64_t total;  // of the id in the bag after each load
    };
    // Each total is what the load must keep. Three full stone stacks stay 3 x 99999999, and two
    // capped fragment stacks bring ten times their sum. INT64_MAX decompose stones at 20 each
    // would overflow a plain product, so that case checks that the entry is gone.
    const Case cases[] = {
        {"one skill id in two stacks of two names", "gongfa",
         Array{m("skill_001", 20, "功法", "初级功法"), m("skill_001", 10, "功法", "中级功法")}, "skill_001", 30},
        {"stone stacks worth more than the count cap", "material",
         Array{m("stone_001", cap, "灵石"), m("stone_001", cap, "灵石"), m("stone_001", cap, "灵石")}, "stone_001",
         3 * cap},
        {"fragments worth more stones than one entry may hold", "gongfa",
         Array{m("scroll_001", cap, "功法"), m("scroll_002", cap, "功法")}, "stone_001", 2 * cap * 10},
        {"two stone counts at the int64 end, each held to a hundred full stacks", "material",
         Array{m("stone_001", INT64_MAX, "灵石"), m("stone_001", INT64_MAX, "灵石")}, "stone_001", 2 * 100 * cap},
        {"decompose stones worth more than int64 holds", "material", Array{m("decompose_stone", INT64_MAX, "材料", "分解石")},
         "decompose_stone", 0},
    };
    const std::string path = SaveManager::分片路径(0, "inventory");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bag().clear();
        // The shard is replaced for each case with the entries under the one list the case names,
        // so nothing saved by the case before it is loaded.
        ASSERT_TRUE(SaveManager::_写入JSON(path, Dictionary{{c.list, c.entries}}));
        sm().加载全部(0);
        EXPECT_EQ(gd().获取物品数量(c.id), c.total);
        // The file is read on the next line, so the save has to wait until the write is done;
        // otherwise the text could still be the one from before.
        ASSERT_TRUE(sm().保存全部(0, SaveManager::写入::等待));
        const std::string first = UserDir::read_text(path);

        sm().加载全部(0);
        EXPECT_EQ(gd().获取物品数量(c.id), c.total);
        ASSERT_TRUE(sm().保存全部(0, SaveManager::写入::等待));
        // Comparing the bytes also catches what the total cannot: stacks in another order, split
        // differently or renamed by the second load.
        EXPECT_EQ(UserDir::read_text(path), first);
    }
}
