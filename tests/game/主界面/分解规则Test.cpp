/*
 * Checks what salvage pays, what it refuses and what it leaves in the bag, for single pieces and
 * for batches of equipment or potions. Most tests fill the bag through the fixture, call the
 * static salvage functions, then compare held amounts, remaining entries, 装备已分解 events and the
 * number of saves. Enhancement stones come back by a cost table, so tests that expect them call
 * set_costs() first. The last test uses a plainer fixture to see the shard file itself being
 * written.
 */
#include <gtest/gtest.h>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "game/BagFixture.h"
#include "game/主界面/分解规则.h"
#include "game/自动加载/事件总线.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class SalvageTest : public test::BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        load_catalogue();
    }
    // Rows of 3, 5 and 8 stones for levels 1 to 3 of every tier.
    void set_costs() {
        // The levels add up: reaching +2 costs 3 + 5 = 8 enhancement stones and +3 costs 3 + 5 + 8
        // = 16. The tests expect half of that back, 4 and 8. The 灵石 column is not paid back: a red
        // piece yields 160 at +0 and at +3.
        Array rows{Dictionary{{"等级", 1}, {"强化石", 3}, {"灵石", 100}},
                   Dictionary{{"等级", 2}, {"强化石", 5}, {"灵石", 200}},
                   Dictionary{{"等级", 3}, {"强化石", 8}, {"灵石", 301}}};
        Dictionary tiers;
        for (const char* t : {"红色", "先祖", "远古", "太古"}) tiers.set(t, Dictionary{{"每级", rows}});
        set_enhance_table(Dictionary{{"品质", tiers}});
    }
    int64_t held(std::string_view id) { return gd().获取物品数量(id); }
};

TEST_F(SalvageTest, WhatOnePiecePays) {
    set_costs();
    struct Case {
        const char* quality;
        const char* grade;
        int64_t enhance;
        int64_t stones;
        int64_t refine;
        int64_t enhance_back;
    } cases[] = {
        {"白色", "", 0, 20, 0, 0},      {"蓝色", "", 0, 40, 0, 0},       {"黄色", "", 0, 60, 0, 0},
        {"橙色", "", 0, 100, 0, 0},     {"红色", "", 0, 160, 1, 0},      {"红色", "先祖", 0, 260, 2, 0},
        {"红色", "远古", 0, 360, 3, 0}, {"红色", "太古", 2, 560, 4, 4},  {"红色", "", 3, 160, 1, 8},
        {"紫色", "神话", 0, 20, 0, 0},  {"橙色", "太古", 0, 500, 4, 0},
    };
    for (const Case& c : cases) {
        gd().背包物品.clear();
        const Dictionary entry = add_equipment(c.quality, c.grade, c.enhance);
        // Amounts are compared as differences, so whatever is held before the call doesn't count.
        // The return value covers the stone_001 payout alone; the two other materials show up only
        // in the bag.
        const int64_t stones = held("stone_001");
        const int64_t refine = held("refine_stone");
        const int64_t back = held("enhance_stone");
        EXPECT_EQ(分解规则::单件分解装备(entry), c.stones) << c.quality << c.grade;
        EXPECT_EQ(held("stone_001") - stones, c.stones) << c.quality << c.grade;
        EXPECT_EQ(held("refine_stone") - refine, c.refine) << c.quality << c.grade;
        EXPECT_EQ(held("enhance_stone") - back, c.enhance_back) << c.quality << c.grade;
        EXPECT_EQ(count_type("装备"), 0) << c.quality << c.grade;
    }
}

TEST_F(SalvageTest, QualityGradeAndSortRank) {
    struct Case {
        Dictionary item;
        const char* quality;
        int64_t rank;
    } cases[] = {
        {Dictionary{{"quality", "蓝色"}}, "蓝色", 6},
        {Dictionary{{"quality", ""}, {"equip_data", Dictionary{{"quality", "蓝色"}}}}, "蓝色", 6},
        {Dictionary{{"quality", ""}, {"equip_data", Dictionary{{"quality", ""}}}}, "白色", 7},
        {Dictionary{}, "白色", 7},
        {Dictionary{{"quality", "橙色遗物"}}, "橙色", 4},
        {Dictionary{{"quality", "白色"}, {"special_quality", "太古"}}, "白色", 0},
        {Dictionary{{"quality", "红色"}, {"special_quality", "远古"}}, "红色", 1},
        {Dictionary{{"quality", "红色"}, {"special_quality", "先祖"}}, "红色", 2},
        {Dictionary{{"quality", "红色"}}, "红色", 3},
        {Dictionary{{"quality", "黄色"}}, "黄色", 5},
        {Dictionary{{"quality", "紫色"}}, "紫色", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(分解规则::提取装备品质(c.item), c.quality) << c.item.get_string("quality");
        EXPECT_EQ(分解规则::_获取装备排序值(c.item), c.rank) << c.item.get_string("quality");
    }
    EXPECT_EQ(分解规则::药剂分解宝石精华数("橙色"), 5);
    EXPECT_EQ(分解规则::药剂分解宝石精华数("红色"), 1);
}

TEST_F(SalvageTest, OnePieceRefusesLockedAndMissingItems) {
    Dictionary locked = add_equipment("白色");
    // Dictionary copies share their data, so setting the lock here also locks the entry in the
    // bag.
    locked.set("锁定", Variant(true));
    // A refusal answers -1, and the checks below show that it also pays nothing, removes nothing
    // and doesn't save.
    EXPECT_EQ(分解规则::单件分解装备(locked), -1);
    EXPECT_EQ(分解规则::单件分解装备(Dictionary{{"id", "gone"}, {"quality", "红色"}}), -1);
    EXPECT_EQ(count_type("装备"), 1);
    EXPECT_EQ(held("stone_001"), 0);
    EXPECT_EQ(saves(), 0);

    // The equipment bag hands the record with the entry's ids written in.
    Dictionary record = gd().背包物品[0].as_dict().get_dict("equip_data").duplicate();
    record.set("_背包条目_id", gd().背包物品[0].as_dict().get("_背包条目_id"));
    record.set("锁定", Variant(false));
    record_events("装备已分解");
    EXPECT_EQ(分解规则::单件分解装备(record), 20);
    EXPECT_EQ(count_type("装备"), 0);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(events("装备已分解"), (std::vector<Variant>{Dictionary{{"amount", 1}}}));
}

TEST_F(SalvageTest, BatchTakesTheListedUnlockedPiecesAndKeepsOrder) {
    set_costs();
    gd().添加物品("mat_a", "材料甲", 1);
    add_equipment("红色");
    add_equipment("红色", "太古", 3);
    Dictionary locked = add_equipment("红色", "远古");
    locked.set("锁定", Variant(true));
    add_equipment("白色");
    gd().添加物品("pot_1", "药", 1, "药剂");
    record_events("物品更新");
    record_events("装备已分解");

    // The list names qualities, not grades, so the plain red piece and the 太古 one both go while
    // the locked 远古 one stays. Together they pay 160 + 560 stones, 1 + 4 refine stones and half of
    // the 16 enhancement stones.
    分解规则::批量分解装备(Array{"红色"});
    EXPECT_EQ(held("stone_001"), 160 + 560);
    EXPECT_EQ(held("refine_stone"), 1 + 4);
    EXPECT_EQ(held("enhance_stone"), 8);
    ASSERT_GE(gd().背包物品.size(), 4u);
    // The survivors close up in their old order: material, locked piece, white piece, potion. The
    // payout entries come after them, which is why the size is only checked as at least 4.
    EXPECT_EQ(gd().背包物品[0].as_dict().get_string("id"), "mat_a");
    EXPECT_TRUE(gd().背包物品[1].as_dict().get_bool("锁定"));
    EXPECT_EQ(gd().背包物品[2].as_dict().get_string("quality"), "白色");
    EXPECT_EQ(gd().背包物品[3].as_dict().get_string("type"), "药剂");
    EXPECT_EQ(events("物品更新").back(), Variant(Dictionary()));
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 2}}));
    // One save for the whole batch, however many pieces it takes.
    EXPECT_EQ(saves(), 1);

    分解规则::批量分解装备();  // every quality: the white piece only
    EXPECT_EQ(count_type("装备"), 1);
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 1}}));
    分解规则::批量分解装备();  // nothing left: still saves and reports 0
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 0}}));
    EXPECT_EQ(saves(), 3);
}

TEST_F(SalvageTest, PotionBatchPaysGemEssence) {
    for (const char* q : {"白色", "橙色", "红色", "蓝色"}) {
        gd().添加物品("pot_1", "药", 1, "药剂", Dictionary(), Array(), "", 0, "", q);
    }
    // Pushed straight into the array to get an entry without a quality key.
    gd().背包物品.push_back(Dictionary{{"id", "pot_old"}, {"type", "药剂"}, {"count", 1}, {"锁定", true}});
    record_events("装备已分解");
    分解规则::批量分解药剂(Array{"白色", "蓝色"});
    EXPECT_EQ(held("gem_essence"), 1 + 2 + 1);  // the old one reads as white; locks do not count
    EXPECT_EQ(count_type("药剂"), 2);
    分解规则::批量分解药剂();
    // On top of the 4 already held, orange pays 5 and red 1; red has no potion rate above that of
    // white.
    EXPECT_EQ(held("gem_essence"), 4 + 5 + 1);
    EXPECT_EQ(count_type("药剂"), 0);
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 2}}));
    分解规则::批量分解药剂();
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 0}}));
}

TEST_F(SalvageTest, ABatchStartedFromInsideABatchDoesNothing) {
    add_equipment("白色");
    add_equipment("蓝色");
    engine::Object owner;
    int inner_calls = 0;
    // This listener runs while the outer batch is still announcing its result. Its call asks for
    // every quality, so without the guard it would take the blue piece and emit the event again,
    // calling itself once more.
    bus().on("装备已分解", engine::Callable(&owner, "again", [&inner_calls](const Variant&) {
                 ++inner_calls;
                 分解规则::批量分解装备();
             }));
    record_events("装备已分解");
    分解规则::批量分解装备(Array{"白色"});
    EXPECT_EQ(inner_calls, 1);
    EXPECT_EQ(event_count("装备已分解"), 1u);
    // The flag has to be cleared when the batch ends; if it stayed set, every later batch would
    // return without doing anything.
    EXPECT_FALSE(分解规则::_装备批量分解中);
    分解规则::批量分解装备(Array{"蓝色"});  // a call after the first ended runs
    EXPECT_EQ(count_type("装备"), 0);
    EXPECT_EQ(event_count("装备已分解"), 2u);
}

TEST_F(SalvageTest, APayoutThatCannotBePlacedRefusesTheWholeSalvage) {
    add_equipment("红色");
    add_equipment("白色");
    gd().添加物品("pot_1", "药", 1, "药剂");
    // Stones have a stack with room; the refine stones would need a new entry.
    gd().添加物品("stone_001", "灵石", 1);
    // Fills the material category to 40 entries, the stone stack among them. Stones can still grow
    // on their stack, but refine stones and gem essence have no entry yet and no room for one.
    fill("材料", 40);
    record_events("装备已分解");

    // All or nothing: the white piece alone could be paid, but the red one needs refine stones, so
    // the batch removes neither and sends no event.
    分解规则::批量分解装备();
    EXPECT_EQ(count_type("装备"), 2);
    EXPECT_EQ(held("stone_001"), 1);
    EXPECT_EQ(held("refine_stone"), 0);
    EXPECT_EQ(event_count("装备已分解"), 0u);
    EXPECT_EQ(分解规则::单件分解装备(gd().背包物品[0].as_dict()), -1);
    EXPECT_TRUE(logs().contains("的分解所得无法全部放入背包，已取消分解"));

    // The white piece pays stones only, which fit.
    EXPECT_EQ(分解规则::单件分解装备(gd().背包物品[1].as_dict()), 20);
    分解规则::批量分解药剂();
    EXPECT_EQ(count_type("药剂"), 1);
    // Only the white piece went through, so there is one save; the refused batches and the refused
    // single piece add none.
    EXPECT_EQ(saves(), 1);
}

}  // namespace

namespace {

using SalvageSaveTest = test::GameFixture;

TEST_F(SalvageSaveTest, ASalvageWritesTheInventoryShard) {
    gd().添加物品("equip_weapon_1", "剑", 1, "装备", Dictionary{{"quality", "白色"}});
    const std::string path = SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包);
    // Adding an item doesn't write the shard by itself, so the file found afterwards must come
    // from the salvage.
    EXPECT_FALSE(engine::UserDir::exists(path));
    分解规则::批量分解装备();
    EXPECT_TRUE(engine::UserDir::exists(path));
}

}  // namespace
