/*
 * Checks the bag: stacking, category capacities, unique entries, consumption, stones and salvage.
 * Items enter through 添加物品, which splits amounts into stacks or makes one entry per unique piece,
 * or they are pushed straight into 背包物品 to set up a state. Counting uses an index over that list,
 * which must notice changes made from outside. Automatic salvage is scheduled when an item is
 * added and runs at the end of the frame, so those tests call step() before they look at the
 * result. Payments go back into the same bag and can fail for lack of room.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/BagFixture.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class BagTest : public test::BagFixture {
protected:
    // Reads the list itself, in bag order, so a test sees the split into stacks and not just the
    // total.
    std::vector<int64_t> stack_counts(std::string_view id) {
        std::vector<int64_t> out;
        for (const Variant& v : gd().背包物品) {
            if (v.as_dict().get_string("id") == id) out.push_back(v.as_dict().get_int("count"));
        }
        return out;
    }
    // Bypasses 添加物品, so no capacity, stack limit or event applies and a test can build states that
    // an ordinary add would refuse.
    void push_stack(std::string_view id, std::string_view name, int64_t count, std::string_view type = "材料") {
        gd().背包物品.push_back(Dictionary{{"id", id}, {"name", name}, {"count", count}, {"type", type}});
    }
};

// ---- stacks ----------------------------------------------------------------------------------

TEST_F(BagTest, AnAmountAboveTheLimitMakesSeveralStacks) {
    // A table of its own: without one, the packaged limits stand in (999999 for revive stones).
    write_resource("数据/掉落物品.json", R"([{"编号": "revive_stone", "名称": "复活石", "堆叠上限": 99}])");
    gd()._加载物品名称表();
    record_events("物品更新");
    EXPECT_TRUE(gd().添加物品("revive_stone", "复活石", 500));  // limit 99
    // 500 is five full stacks of 99, which hold 495, and one of 5.
    EXPECT_EQ(stack_counts("revive_stone"), (std::vector<int64_t>{99, 99, 99, 99, 99, 5}));
    EXPECT_EQ(gd().获取复活石数量(), 500);
    ASSERT_EQ(event_count("物品更新"), 1u);
    EXPECT_EQ(events("物品更新")[0], Variant(Dictionary{{"id", "revive_stone"}, {"name", "复活石"}, {"type", "材料"}}));

    // Topping up fills the stack with room first.
    EXPECT_TRUE(gd().添加物品("revive_stone", "复活石", 100));
    // 94 units bring the stack of 5 up to 99, and the remaining 6 open a new one.
    EXPECT_EQ(stack_counts("revive_stone"), (std::vector<int64_t>{99, 99, 99, 99, 99, 99, 6}));
}

TEST_F(BagTest, ACountOfZeroOrLessAddsOneUnit) {
    // A count of 0 is raised to one unit here, whereas 增加灵石 ignores it.
    EXPECT_TRUE(gd().添加物品("mat_x", "材料", 0));
    EXPECT_TRUE(gd().添加物品("mat_x", "材料", -5));
    EXPECT_EQ(gd().获取物品数量("mat_x"), 2);
}

TEST_F(BagTest, TheFiftyPassCapIsReportedAsAShortfall) {
    // Each pass places at most one stack of 99, so 50 passes place 4950. False means a shortfall,
    // not that nothing was added: the caller must not assume an unchanged bag.
    EXPECT_FALSE(gd().添加物品("mat_x", "材料", 10000));
    EXPECT_EQ(gd().获取物品数量("mat_x"), 50 * 99);
    // 50 stacks exceed the 40 allowed for materials, because the capacity is checked before the
    // first stack and not between stacks.
    EXPECT_EQ(gd().背包物品.size(), 50u);
    EXPECT_TRUE(logs().contains("[背包] 未能全部放入：材料 放入 4950/10000"));
}

TEST_F(BagTest, NewStacksTakeTheirLookFromTheCatalogue) {
    load_catalogue();
    ASSERT_TRUE(gd().添加物品("mat_a", "材料甲", 3));
    ASSERT_TRUE(gd().添加物品("upgrade_card", "升级卡", 2, "消耗品"));
    // Icon and quality passed by the caller are used as given. With no colour to be had, the color
    // key is left out.
    ASSERT_TRUE(gd().添加物品("odd", "怪东西", 1, "材料", Dictionary(), Array(), "", 0, "资源/odd.png", "黄色"));
    ASSERT_TRUE(gd().添加物品("bare", "无图", 1));
    ASSERT_TRUE(gd().添加物品("hjs_00001", "普通怪物石", 4, "换界石"));
    const Array& bag = gd().背包物品;
    EXPECT_EQ(bag[0], Variant(Dictionary{{"id", "mat_a"}, {"name", "材料甲"}, {"count", 3}, {"type", "材料"},
                                        {"icon", "资源/掉落物/x.png"}, {"quality", "蓝色"}, {"color", "#3498db"},
                                        {"desc", "d"}}));
    EXPECT_EQ(bag[1].as_dict().get_string("color"), "#f1c40f");
    EXPECT_EQ(bag[1].as_dict().get_string("icon"), "资源/掉落物/升级卡.png");
    EXPECT_EQ(bag[2].as_dict().get_string("icon"), "资源/odd.png");
    EXPECT_EQ(bag[2].as_dict().get_string("quality"), "黄色");
    EXPECT_FALSE(bag[2].as_dict().has("color"));
    // An item without a catalogue entry keeps the bare id, name, count and type.
    EXPECT_EQ(bag[3].as_dict().size(), 4u);
    // A stone whose record lacks a look falls back to white.
    EXPECT_EQ(bag[4].as_dict().get_string("quality"), "白色");
    EXPECT_EQ(bag[4].as_dict().get_string("color"), "#FFFFFF");
}

// ---- capacities --------------------------------------------------------------------------------

TEST_F(BagTest, AFullCategoryRefusesWithItsException) {
    // Materials at capacity still take an id whose stack has room; the rest opens new stacks.
    fill("材料", 39);
    push_stack("mat_x", "材料", 98);
    // 39 filler entries and this stack make 40, so the category is full. An id whose stack still
    // has room is exempt.
    EXPECT_TRUE(gd().背包是否已满("other", "材料"));
    EXPECT_FALSE(gd().背包是否已满("mat_x", "材料"));
    EXPECT_TRUE(gd().添加物品("mat_x", "材料", 200));  // 1 on top, then 99, 99 and 1
    // 40 entries plus the three new stacks; once admitted, the call may run past the capacity.
    EXPECT_EQ(gd().获取分类物品数("材料"), 43);
    EXPECT_EQ(gd().获取物品数量("mat_x"), 298);

    EXPECT_FALSE(gd().添加物品("other", "别的", 1));
    EXPECT_TRUE(logs().contains("[背包] 已满！(材料: 43/40) 物品=别的"));

    // World-changing stones have no such exception.
    fill("换界石", 39);
    push_stack("hjs_00001", "普通怪物石", 1, "换界石");
    EXPECT_FALSE(gd().添加物品("hjs_00001", "普通怪物石", 1, "换界石"));
    EXPECT_EQ(gd().获取物品数量("hjs_00001"), 1);

    // Skill books share the exception.
    fill("功法", 49);
    push_stack("skill_001", "初级功法", 5, "功法");
    // 49 + 1 entries fill the category of 50. skill_001 may top up its stack, but skill_002 would
    // need a new one.
    EXPECT_TRUE(gd().添加物品("skill_001", "初级功法", 1, "功法"));
    EXPECT_FALSE(gd().添加物品("skill_002", "中级功法", 1, "功法"));
}

TEST_F(BagTest, WithThirtyNineMaterialsANewItemNeedingThreeStacksGoesInWhole) {
    fill("材料", 39);
    // One free entry is enough to be let in, and 250 then becomes 99, 99 and 52, which ends at 42
    // entries.
    EXPECT_TRUE(gd().添加物品("mat_x", "材料", 250));
    EXPECT_EQ(gd().获取分类物品数("材料"), 42);
}

TEST_F(BagTest, UniquePiecesStopAtTheCapacityAndReportTheShortfall) {
    fill("遗物", 38);
    record_events("物品更新");
    // Unlike stacks, unique pieces are checked against the capacity one by one, so 38 + 2 = 40 is
    // the end and 3 pieces are left out.
    EXPECT_FALSE(gd().添加物品("relic_x", "遗物", 5, "遗物"));
    EXPECT_EQ(gd().获取分类物品数("遗物"), 40);
    EXPECT_TRUE(logs().contains("[背包] 未能全部放入：遗物 放入 2/5"));
    ASSERT_EQ(event_count("物品更新"), 1u);
    // The single event carries the id of the last piece placed, not the id passed in.
    EXPECT_EQ(events("物品更新")[0].as_dict().get_string("id"), gd().背包物品.back().as_dict().get_string("id"));
}

TEST_F(BagTest, CategoriesAndCapacities) {
    // The cases show the order of the rules. An explicit category beats the type, and a 词条 key
    // makes equipment even when its list is empty. 功法残卷 still counts as 功法, but 宝石材料 is not a gem,
    // and an empty entry is a material.
    struct Case {
        Dictionary entry;
        const char* category;
    } cases[] = {
        {Dictionary{{"type", "药剂"}}, "药剂"},
        {Dictionary{{"type", "材料"}, {"category", "遗物"}}, "遗物"},
        {Dictionary{{"type", "材料"}, {"词条", Array{}}}, "装备"},
        {Dictionary{{"type", "宝石"}}, "宝石"},
        {Dictionary{{"type", "换界石"}}, "换界石"},
        {Dictionary{{"type", "功法残卷"}}, "功法"},
        {Dictionary{{"type", "宝石材料"}}, "材料"},
        {Dictionary{}, "材料"},
    };
    for (const Case& c : cases) EXPECT_EQ(GlobalData::_获取物品分类(c.entry), c.category) << c.category;

    struct Cap {
        const char* category;
        int64_t cap;
    } caps[] = {{"装备", 100}, {"药剂", 50}, {"遗物", 40}, {"功法", 50},
                {"换界石", 40}, {"宝石", 60}, {"材料", 40}, {"别的", 40}};
    for (const Cap& c : caps) EXPECT_EQ(GlobalData::获取分类上限(c.category), c.cap) << c.category;
    EXPECT_EQ(GlobalData::获取背包格子上限(), 40);
}

// ---- unique entries ------------------------------------------------------------------------

TEST_F(BagTest, EquipmentEntriesCarryADeepCopyAndAnInstanceId) {
    Dictionary rec = equipment("红色", "太古");
    rec.set("color", Variant("#e74c3c"));
    rec.set("锁定", Variant(true));
    // A count of 2 gives two entries of one piece each, numbered _1 and _2 after the time so that
    // their ids differ.
    ASSERT_TRUE(gd().添加物品("equip_weapon_1", "红色剑", 2, "装备", rec));
    ASSERT_EQ(gd().背包物品.size(), 2u);
    const Dictionary e = gd().背包物品[1].as_dict();
    const std::string unix = std::to_string(engine::Clock::unix_time_int());
    EXPECT_EQ(e.get_string("id"), "equip_weapon_1_inst_" + unix + "_2");
    EXPECT_EQ(e.get_string("_背包条目_id"), e.get_string("id"));
    EXPECT_EQ(gd().背包物品[0].as_dict().get_string("id"), "equip_weapon_1_inst_" + unix + "_1");
    EXPECT_EQ(e.get_string("name"), "红色剑");
    EXPECT_EQ(e.get_int("count"), 1);
    EXPECT_EQ(e.get_string("type"), "装备");
    EXPECT_EQ(e.get_string("category"), "装备");
    EXPECT_EQ(e.get_string("slot"), "武器");
    EXPECT_EQ(e.get_string("quality"), "红色");
    EXPECT_EQ(e.get_string("special_quality"), "太古");
    EXPECT_EQ(e.get_string("color"), "#e74c3c");
    EXPECT_EQ(e.get_string("icon"), "");
    EXPECT_TRUE(e.get_bool("锁定"));
    EXPECT_EQ(e.get_dict("equip_data"), rec);
    // Changes a nested record of the source: the stored 10 shows that the copy goes deeper than
    // the top level.
    rec.get_dict("base_stats").set("攻击力", Variant(999));
    EXPECT_EQ(e.get_dict("equip_data").get_dict("base_stats").get_int("攻击力"), 10);

    // Without record fields the defaults apply.
    ASSERT_TRUE(gd().添加物品("equip_x", "物件", 1, "材料", Dictionary{{"base_stats", Dictionary()}}));
    const Dictionary plain = gd().背包物品.back().as_dict();
    EXPECT_EQ(plain.get_string("quality"), "白色");
    EXPECT_EQ(plain.get_string("color"), "#FFFFFF");
    EXPECT_EQ(plain.get_string("slot"), "武器");
    EXPECT_FALSE(plain.get_bool("锁定"));
}

TEST_F(BagTest, GemsGetAHexIdAndTheirCatalogueRecord) {
    write_resource("数据/技能辅助宝石.json", R"({"宝石列表": [{"编号": "gem_prob_1", "名称": "触发宝石",
        "品质": "紫色", "颜色代码": "#9b59b6", "效果": {"触发概率加成": 0.1}, "最大等级": 5, "类型": "触发"}]})");
    ASSERT_TRUE(gd().添加物品("gem_prob_1", "触发宝石", 1, "宝石"));
    ASSERT_TRUE(gd().添加物品("gem_unknown", "未知宝石", 1, "宝石"));
    const Dictionary e = gd().背包物品[0].as_dict();
    const std::string id = e.get_string("id");
    // The catalogue id, an underscore and eight lower-case hex digits: 11 + 8 = 19 characters.
    ASSERT_EQ(id.size(), std::string("gem_prob_1_").size() + 8);
    EXPECT_EQ(id.rfind("gem_prob_1_", 0), 0u);
    for (char c : id.substr(11)) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
    EXPECT_EQ(e.get_string("编号"), "gem_prob_1");
    EXPECT_EQ(e.get_string("quality"), "紫色");
    EXPECT_EQ(e.get_string("color"), "#9b59b6");
    // The record has no 适用类型, and the entry then fits all types.
    EXPECT_EQ(e.get_string("适用类型"), "all");
    EXPECT_EQ(e.get_int("最大等级"), 5);
    EXPECT_DOUBLE_EQ(e.get_dict("效果").get_float("触发概率加成"), 0.1);
    EXPECT_EQ(e.get_dict("equip_data"), Dictionary());
    // A gem without a record keeps the plain defaults.
    const Dictionary other = gd().背包物品[1].as_dict();
    EXPECT_EQ(other.get_string("quality"), "白色");
    EXPECT_FALSE(other.has("效果"));
}

TEST_F(BagTest, PotionsAndRelicsTakeTheirArguments) {
    const Array affixes{Dictionary{{"id", "p1"}, {"final_stats", Dictionary{{"回复量提升_百分比", 10}}}}};
    // For a potion everything comes from the arguments, as the record is empty.
    ASSERT_TRUE(gd().添加物品("pot_1", "回春丹", 1, "药剂", Dictionary(), affixes, "生命", 300, "资源/p.png", "蓝色",
                              "数值", 80, "生命回复"));
    const Dictionary p = gd().背包物品[0].as_dict();
    EXPECT_EQ(p.get_string("quality"), "蓝色");
    EXPECT_EQ(p.get_string("icon"), "资源/p.png");
    EXPECT_EQ(p.get_string("slot"), "药剂");
    EXPECT_EQ(p.get_array("词条"), affixes);
    // Equal but not the same list, so later changes to the argument do not reach the bag.
    EXPECT_FALSE(p.get_array("词条").same(affixes));
    EXPECT_EQ(p.get_string("效果类型"), "生命");
    EXPECT_EQ(p.get_int("恢复值"), 300);
    EXPECT_EQ(p.get_string("基础效果类型"), "数值");
    EXPECT_EQ(p.get_int("基础效果值"), 80);
    EXPECT_EQ(p.get_string("基础效果名称"), "生命回复");

    const Array own{Dictionary{{"编号", "rw_01"}}};
    ASSERT_TRUE(gd().添加物品("relic_1", "遗物", 1, "遗物",
                              Dictionary{{"quality", "黄色遗物"}, {"词条", own}, {"效果描述", "描述"}, {"color", "#000"}},
                              affixes, "被动"));
    const Dictionary r = gd().背包物品[1].as_dict();
    // The record's own 词条 win over the argument, while the colour follows the quality and not the
    // record's #000.
    EXPECT_EQ(r.get_array("词条"), own);
    EXPECT_EQ(r.get_string("color"), "#FFD700");
    EXPECT_EQ(r.get_string("slot"), "遗物");
    EXPECT_EQ(r.get_string("效果描述"), "描述");
    EXPECT_EQ(r.get_string("效果类型"), "被动");
    ASSERT_TRUE(gd().添加物品("relic_2", "遗物", 1, "遗物", Dictionary(), affixes, "", 0, "", "紫色遗物"));
    const Dictionary r2 = gd().背包物品[2].as_dict();
    // With an empty record the affixes and quality passed by the caller are used.
    EXPECT_EQ(r2.get_array("词条"), affixes);
    EXPECT_EQ(r2.get_string("quality"), "紫色遗物");
    EXPECT_EQ(r2.get_string("color"), "#CCCCCC");
}

TEST_F(BagTest, TheRoomTestPlaysThePayoutsInOrder) {
    fill("材料", 39);
    push_stack("mat_x", "材料", 90);  // 9 of room, and the category is full
    using P = GlobalData::放入项;
    // The room test has to agree with what a real series of adds would do, including the space
    // that earlier items in the list take up, but it must leave the bag as it is.
    EXPECT_TRUE(gd().可全部放入({P{"mat_x", "材料", 9}}));
    EXPECT_TRUE(gd().可全部放入({P{"mat_x", "材料", 500}}));  // the room admits it; the rest overflows
    // A first payout that fills the stack leaves none for a second call.
    EXPECT_FALSE(gd().可全部放入({P{"mat_x", "材料", 9}, P{"mat_x", "材料", 1}}));
    // An id without a stack needs a new entry, and the full category has none.
    EXPECT_FALSE(gd().可全部放入({P{"other", "材料", 1}}));
    // An amount of 0 is skipped, so an item that would be refused at 1 does not spoil the result.
    // The two threes share the 9 units of room.
    EXPECT_TRUE(gd().可全部放入({P{"other", "材料", 0}, P{"mat_x", "材料", 3}, P{"mat_x", "材料", 3}}));
    // The pass cap.
    gd().背包物品.clear();
    // 50 passes of 99 make 4950, and one unit more would need a 51st pass.
    EXPECT_TRUE(gd().可全部放入({P{"mat_y", "材料", 4950}}));
    EXPECT_FALSE(gd().可全部放入({P{"mat_y", "材料", 4951}}));
    // The second 60 puts 39 on the first stack and opens another with 21. The pass cap applies to
    // each payout by itself.
    EXPECT_TRUE(gd().可全部放入({P{"mat_y", "材料", 60}, P{"mat_y", "材料", 60}}));
    // Pieces of the unique types need one free entry each.
    fill("药剂", 48);
    EXPECT_TRUE(gd().可全部放入({P{"pot", "药剂", 2}}));
    // 48 + 1 + 2 = 51 exceeds the 50 entries for potions, though either payout alone would fit.
    EXPECT_FALSE(gd().可全部放入({P{"pot", "药剂", 1}, P{"pot", "药剂", 2}}));
    EXPECT_EQ(gd().背包物品.size(), 48u);  // nothing changed
}

// ---- counting, naming, consuming ---------------------------------------------------------------

TEST_F(BagTest, CountingMatchesIdOrNameAndReadsEitherCountKey) {
    push_stack("a", "甲", 5);
    gd().背包物品.push_back(Dictionary{{"编号", "a"}, {"数量", 2}});
    push_stack("b", "a", 3);
    // 5 by id, 2 from the entry that uses the keys 编号 and 数量, and 3 from the entry whose name is
    // a.
    EXPECT_EQ(gd().获取物品数量("a"), 10);
    EXPECT_EQ(gd().获取物品数量("甲"), 5);
    EXPECT_EQ(gd().获取物品数量("none"), 0);

    remote().设置远程副本("数据/掉落物品.json", Array{Dictionary{{"编号", "c"}, {"名称", "表中名"}}});
    gd()._加载物品名称表();
    gd().背包物品.push_back(Dictionary{{"id", "noname"}, {"count", 1}});
    // A name found in the bag is used first; an entry without one gives its id, and the name table
    // serves ids that are not in the bag. An unknown id gives an empty string.
    EXPECT_EQ(gd().获取物品名称("a"), "甲");
    EXPECT_EQ(gd().获取物品名称("noname"), "noname");
    EXPECT_EQ(gd().获取物品名称("c"), "表中名");
    EXPECT_EQ(gd().获取物品名称("zzz"), "");
}

TEST_F(BagTest, ConsumingTakesByIdFirstThenByNameFromTheFront) {
    push_stack("x", "某物", 5);
    push_stack("y", "x", 4);
    push_stack("x", "某物", 10);
    record_events("物品更新");
    record_events("物品消耗");
    // The first stack of 5 is used up and removed, and the other 3 come from the stack of 10.
    // Entry y matches by name, but it is not touched while stacks with that id suffice.
    EXPECT_TRUE(gd().消耗物品("x", 8));
    EXPECT_EQ(stack_counts("x"), (std::vector<int64_t>{7}));
    EXPECT_EQ(stack_counts("y"), (std::vector<int64_t>{4}));
    EXPECT_TRUE(gd().移除物品("x", 9));  // 7 by id, then 2 by name
    EXPECT_TRUE(stack_counts("x").empty());
    EXPECT_EQ(stack_counts("y"), (std::vector<int64_t>{2}));

    ASSERT_EQ(event_count("物品更新"), 2u);
    // The update event carries the change as a negative count, while the consumption event gives a
    // positive amount.
    EXPECT_EQ(events("物品更新")[0], Variant(Dictionary{{"id", "x"}, {"count", -8}}));
    EXPECT_EQ(events("物品消耗")[0], Variant(Dictionary{{"id", "x"}, {"名称", "某物"}, {"数量", 8}}));
    // 8 + 9 = 17, filed under the item's name and not its id.
    EXPECT_EQ(gd().本局消耗统计.get_int("某物"), 17);
}

TEST_F(BagTest, ConsumingRefusesBadAmountsAndShortages) {
    push_stack("x", "某物", 5);
    // 6 is one more than the stack holds. A shortage is refused before anything is taken, so the 5
    // units stay whole.
    for (int64_t amount : {0, -1, -100, 6}) {
        EXPECT_FALSE(gd().消耗物品("x", amount)) << amount;
        EXPECT_FALSE(gd().消耗灵石(amount)) << amount;
        EXPECT_FALSE(gd().消耗复活石(amount)) << amount;
    }
    EXPECT_EQ(stack_counts("x"), (std::vector<int64_t>{5}));
    EXPECT_EQ(gd().背包物品.size(), 1u);
}

// ---- spirit and revive stones -------------------------------------------------------------

TEST_F(BagTest, SpiritStonesCountOnlyWhatWasPlaced) {
    record_events("灵石获得");
    gd().增加灵石(50000);  // no data: limit 99, 50 passes
    EXPECT_EQ(gd().获取灵石(), 4950);
    // The lifetime total and the event count the 4950 that fitted, not the 50000 asked for.
    EXPECT_EQ(gd().累计获得灵石(), 4950);
    ASSERT_EQ(event_count("灵石获得"), 1u);
    EXPECT_EQ(events("灵石获得")[0], Variant(Dictionary{{"amount", 4950}, {"source", "increase"}}));

    gd().增加灵石(0);
    gd().增加灵石(-3);
    EXPECT_EQ(event_count("灵石获得"), 1u);
}

TEST_F(BagTest, SpiritStonesKeepWholeBalancesWithTheLargeLimit) {
    load_catalogue();
    gd().增加灵石(50000);
    gd().增加灵石(1000000);
    EXPECT_EQ(gd().获取灵石(), 1050000);
    // The catalogue's limit is high enough for one stack, so the 50-pass cap no longer cuts the
    // amount.
    EXPECT_EQ(stack_counts("stone_001").size(), 1u);
    EXPECT_EQ(gd().累计获得灵石(), 1050000);
}

TEST_F(BagTest, RefusedSpiritStonesAreNotCounted) {
    fill("材料", 40);
    record_events("灵石获得");
    gd().增加灵石(100);
    // A full material category refuses the stones, and neither the total nor an event may then
    // claim that they were gained.
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(gd().累计获得灵石(), 0);
    EXPECT_EQ(event_count("灵石获得"), 0u);
}

TEST_F(BagTest, StoneConsumptionTakesTheLatestStacksFirst) {
    push_stack("stone_001", "灵石", 50);
    push_stack("mat", "材料", 1);
    push_stack("stone_001", "灵石", 30);
    push_stack("revive_stone", "复活石", 4);
    push_stack("revive_stone", "复活石", 3);
    record_events("灵石消耗");
    record_events("物品更新");
    record_events("物品消耗");

    EXPECT_TRUE(gd().消耗灵石(40));
    // The later stack of 30 goes first and is removed, then 10 come off the stack of 50. 消耗物品
    // works from the front instead.
    EXPECT_EQ(stack_counts("stone_001"), (std::vector<int64_t>{40}));
    // The stack was pushed with just a count key; the change writes the amount under 数量 as well,
    // so that readers of either key agree.
    EXPECT_EQ(gd().背包物品[0].as_dict().get_int("数量"), 40);
    EXPECT_EQ(gd().累计消耗灵石(), 40);
    EXPECT_EQ(events("灵石消耗")[0], Variant(Dictionary{{"amount", 40}}));
    // Spending spirit stones reports through 灵石消耗 and not through 物品更新, so a listener on the
    // latter misses it.
    EXPECT_EQ(event_count("物品更新"), 0u);
    EXPECT_EQ(gd().本局消耗统计.get_int("灵石"), 40);
    EXPECT_FALSE(gd().消耗灵石(41));
    EXPECT_EQ(gd().获取灵石(), 40);

    EXPECT_FALSE(gd().消耗复活石(8));
    EXPECT_EQ(gd().获取复活石数量(), 7);
    EXPECT_TRUE(gd().消耗复活石(4));
    // The later stack of 3 goes, and one more comes off the stack of 4.
    EXPECT_EQ(stack_counts("revive_stone"), (std::vector<int64_t>{3}));
    EXPECT_EQ(events("物品消耗").back(), Variant(Dictionary{{"id", "revive_stone"}, {"名称", "复活石"}, {"数量", 4}}));
    // Called without an amount it takes one stone, which brings the tally to 4 + 1 = 5.
    EXPECT_TRUE(gd().消耗复活石());
    EXPECT_EQ(gd().获取复活石数量(), 2);
    EXPECT_EQ(gd().本局消耗统计.get_int("复活石"), 5);
}

TEST_F(BagTest, ModifierStonesOfTheMapAreConsumedOneEach) {
    push_stack("hjs_00001", "普通怪物石", 2, "换界石");
    gd().当前修饰器石头ID = Array{"hjs_00001", "", "hjs_00002", "hjs_00001"};
    const Dictionary r = gd().消耗当前修饰器换界石();
    // The empty slot is skipped, but positions still count it, so the missing stone is at index 2.
    // A missing stone does not stop the later ones from being consumed.
    EXPECT_EQ(r, (Dictionary{{"已消耗", 2}, {"缺少", 1}, {"缺少位置", Array{2}}}));
    EXPECT_TRUE(logs().contains("[换界石消耗] 消耗换界石 hjs_00001 | 背包 2 → 1"));
    EXPECT_TRUE(logs().contains("[换界石消耗] 换界石 hjs_00002 背包数量不足（当前0），无法消耗"));
    // One save covers the whole list; with no stones in the list there is no save, as the last
    // check shows.
    EXPECT_EQ(saves(), 1);

    gd().当前修饰器石头ID = Array{};
    EXPECT_EQ(gd().消耗当前修饰器换界石(), (Dictionary{{"已消耗", 0}, {"缺少", 0}, {"缺少位置", Array{}}}));
    EXPECT_EQ(saves(), 1);
}

// ---- the index follows outside changes ------------------------------------------------------

TEST_F(BagTest, OutsideChangesToTheListAreSeen) {
    push_stack("a", "甲", 5);
    push_stack("b", "乙", 5);
    push_stack("c", "丙", 5, "换界石");
    // This query makes sure the index exists before the list is changed, or the checks below would
    // prove nothing about stale data.
    EXPECT_EQ(gd().获取物品数量("b"), 5);
    EXPECT_EQ(gd().获取分类物品数("换界石"), 1);

    gd().背包物品.remove_at(1);  // removed by position
    EXPECT_EQ(gd().获取物品数量("b"), 0);
    gd().背包物品[0] = Variant(Dictionary{{"id", "d"}, {"count", 2}, {"type", "换界石"}});  // replaced in place
    EXPECT_EQ(gd().获取物品数量("a"), 0);
    EXPECT_EQ(gd().获取物品数量("d"), 2);
    // Entry c and the replacement d.
    EXPECT_EQ(gd().获取分类物品数("换界石"), 2);
    gd().背包物品 = Array{Dictionary{{"id", "e"}, {"count", 1}}, Variant(7)};  // a new list
    EXPECT_EQ(gd().获取物品数量("d"), 0);
    // The entry without a type and the bare 7 both count as materials, so a value that is not a
    // record must not break the index.
    EXPECT_EQ(gd().获取分类物品数("材料"), 2);
    gd().背包物品[0].dict_ref().set("count", Variant(9));  // counts are always read fresh
    EXPECT_EQ(gd().获取物品数量("e"), 9);
    gd().背包物品[0].dict_ref().set("id", Variant("f"));  // an id rewritten in place
    // Rewriting an id inside an entry leaves the list itself the same, so code that does it has to
    // call this afterwards.
    gd().背包索引失效();
    EXPECT_EQ(gd().获取物品数量("f"), 9);
    EXPECT_TRUE(gd().消耗物品("f", 9));
    EXPECT_EQ(gd().背包物品.size(), 1u);
}

// ---- automatic salvage ------------------------------------------------------------------

TEST_F(BagTest, NewRedEquipmentIsSalvagedAtTheEndOfTheFrame) {
    gd().一键分解勾选状态.set("equip_red", Variant(true));
    record_events("装备已分解");
    add_equipment("红色");
    // Salvage is deferred, so the entry is still valid for the code that just added it.
    EXPECT_EQ(count_type("装备"), 1);  // still there when the add returned
    step();
    EXPECT_EQ(count_type("装备"), 0);
    // A single red piece pays 160 spirit stones and one refine stone.
    EXPECT_EQ(gd().获取灵石(), 160);
    EXPECT_EQ(gd().获取物品数量("refine_stone"), 1);
    ASSERT_EQ(event_count("装备已分解"), 1u);
    EXPECT_EQ(events("装备已分解")[0], Variant(Dictionary{{"amount", 1}}));
    EXPECT_TRUE(gd().读取运行日志尾部().find("自动分解检查：类型=装备 品质=红色 锁定=false") != std::string::npos);
}

TEST_F(BagTest, AutoSalvageRulesAndTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(GlobalData&)> set;
        const char* type;
        const char* quality;
        bool locked;
        bool scheduled;
    } cases[] = {
        {"off", [](GlobalData&) {}, "装备", "白色", false, false},
        {"wby switch takes orange", [](GlobalData& g) { g.自动分解白蓝黄开关 = true; }, "装备", "橙色", false, true},
        {"wby switch leaves red", [](GlobalData& g) { g.自动分解白蓝黄开关 = true; }, "装备", "红色", false, false},
        {"locked", [](GlobalData& g) { g.自动分解白蓝黄开关 = true; }, "装备", "白色", true, false},
        {"white relic", [](GlobalData& g) { g.自动分解白色遗物开关 = true; }, "遗物", "白色遗物", false, true},
        {"blue relic", [](GlobalData& g) { g.自动分解蓝色遗物开关 = true; }, "遗物", "蓝色遗物", false, true},
        {"option off", [](GlobalData& g) { g.一键分解勾选状态.set("potion_wb", Variant(false)); }, "药剂", "白色",
         false, false},
        {"potion option", [](GlobalData& g) { g.一键分解勾选状态.set("potion_wb", Variant(true)); }, "药剂", "蓝色",
         false, true},
        {"option of another type", [](GlobalData& g) { g.一键分解勾选状态.set("equip_wby", Variant(true)); }, "药剂",
         "白色", false, false},
        {"relic option", [](GlobalData& g) { g.一键分解勾选状态.set("relic_orange", Variant(true)); }, "遗物",
         "橙色遗物", false, true},
    };
    for (const Case& c : cases) {
        // The cases share one GlobalData, so a switch left on would carry over into the next case.
        gd().自动分解白蓝黄开关 = gd().自动分解白色遗物开关 = gd().自动分解蓝色遗物开关 = false;
        gd().一键分解勾选状态.clear();
        c.set(gd());
        const Dictionary entry{{"type", c.type}, {"quality", c.quality}, {"锁定", c.locked}};
        // The result says that a salvage was scheduled, not that it has happened.
        EXPECT_EQ(gd()._检查并自动分解(entry), c.scheduled) << c.name;
        // Runs what was scheduled now, so that it cannot act during a later case.
        step();
    }
}

TEST_F(BagTest, TheSwitchSalvagesEveryUnlockedLowPieceOnce) {
    add_equipment("白色");
    add_equipment("蓝色");
    Dictionary kept = add_equipment("黄色");
    // The handle shares the entry in the bag, so this locks the piece itself.
    kept.set("锁定", Variant(true));
    add_equipment("红色");
    gd().自动分解白蓝黄开关 = true;
    record_events("装备已分解");
    add_equipment("橙色");
    add_equipment("白色");
    step();
    EXPECT_EQ(count_type("装备"), 2);  // the locked yellow and the red
    // White 1, blue 2, orange 5 and white 1, at 20 stones a unit, make 180. The pieces added
    // before the switch was on are swept up as well.
    EXPECT_EQ(gd().获取灵石(), (1 + 2 + 5 + 1) * 20);
    // Two salvages were scheduled; the second found nothing and still reported.
    ASSERT_EQ(event_count("装备已分解"), 2u);
    EXPECT_EQ(events("装备已分解")[0].as_dict().get_int("amount"), 4);
    EXPECT_EQ(events("装备已分解")[1].as_dict().get_int("amount"), 0);
}

TEST_F(BagTest, TheWhiteRelicSwitchSweepsAllUnlockedWhiteRelics) {
    load_catalogue();
    add_relic("白色遗物");
    add_relic("白色遗物", true);
    add_relic("蓝色遗物");
    gd().自动分解白色遗物开关 = true;
    record_events("装备已分解");
    add_relic("白色遗物");
    add_relic("白色遗物");
    step();
    // The locked white relic and the blue one remain; the sweep took the early white relic along
    // with the two new ones.
    EXPECT_EQ(count_type("遗物"), 2);
    EXPECT_EQ(gd().获取灵石(), 3 * 5000);
    EXPECT_TRUE(logs().contains("[自动分解白色遗物] 分解 3 个白色遗物，获得 15000 灵石"));
    ASSERT_EQ(event_count("装备已分解"), 1u);  // the later sweep found none and stayed silent
    // Both new relics scheduled a sweep, but the save comes from the one that found something.
    EXPECT_EQ(saves(), 1);
}

// ---- relic batch salvage -----------------------------------------------------------------

TEST_F(BagTest, RelicBatchSalvagePaysByQualityAndSkipsLocked) {
    load_catalogue();
    push_stack("mat", "材料", 1);
    add_relic("白色遗物");
    add_relic("橙色遗物", true);
    add_relic("黄色遗物");
    // An older record without a quality key is treated as white, both by the filter and by the
    // price.
    gd().背包物品.push_back(Dictionary{{"id", "r_old"}, {"type", "遗物"}, {"count", 1}});  // no quality: white
    add_relic("神秘遗物");
    record_events("物品更新");
    record_events("装备已分解");

    // The two unlocked whites pay 5000 each. The orange relic matches the filter but is locked, so
    // it is counted as skipped.
    EXPECT_EQ(gd().批量分解遗物(Array{"白色遗物", "橙色遗物"}), 2);
    EXPECT_TRUE(logs().contains("[批量分解遗物] 分解 2 件遗物，获得 10000 灵石（跳过锁定 1 件）"));
    EXPECT_EQ(gd().获取灵石(), 10000);
    EXPECT_EQ(events("物品更新").back(), Variant(Dictionary()));
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 2}}));
    EXPECT_EQ(saves(), 1);

    // Without a list of qualities, relics of any quality are taken unless locked.
    EXPECT_EQ(gd().批量分解遗物(), 2);  // yellow 20000 and the unknown quality 1000
    EXPECT_EQ(gd().获取灵石(), 31000);
    EXPECT_EQ(count_type("遗物"), 1);
    EXPECT_EQ(gd().背包物品[0].as_dict().get_string("id"), "mat");

    const size_t before = event_count("装备已分解");
    EXPECT_EQ(gd().批量分解遗物(), 0);
    EXPECT_TRUE(logs().contains("[批量分解遗物] 没有可分解的遗物（跳过锁定 1 件）"));
    EXPECT_EQ(event_count("装备已分解"), before);
    // Two batches that removed something made two saves; the third, empty one adds neither a save
    // nor an event.
    EXPECT_EQ(saves(), 2);
    EXPECT_EQ(GlobalData::遗物分解灵石数("蓝色遗物"), 10000);
}

TEST_F(BagTest, ARelicSalvageWhoseStonesCannotBePlacedRemovesNothing) {
    fill("材料", 40);
    add_relic("白色遗物");
    // The payment has to find room before relics are removed, or they would be lost for nothing.
    // With 40 materials the stones have no place, so the batch reports 0 and does not save.
    EXPECT_EQ(gd().批量分解遗物(), 0);
    EXPECT_EQ(count_type("遗物"), 1);
    EXPECT_EQ(saves(), 0);
}

}  // namespace
