/*
 * Checks how reward dictionaries turn into bag entries, spirit stones and experience, under the
 * redeem-code rule and the sign-in rule. The tests build rewards in code, then ask what one would
 * place in the bag, whether it or a list fits, or grant it and read the outcome back from the
 * global data and the log. That global data is the shared state: bag room is prepared there first,
 * because the answers depend on what the bag already holds.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/通用/奖励发放.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using Rule = 奖励发放::规则;

namespace {

class 奖励发放Test : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        gd()._加载物品名称表();
    }
    // Fills the category that type belongs to until keep_free entries are left. Counting starts at
    // what the category already holds, so earlier entries use up room too, and a category already
    // at the target gets nothing. Each filler has its own id so that it takes an entry instead of
    // joining a stack: an empty category with a cap of, say, 100 and keep_free 2 gets filler_0 to
    // filler_97.
    void fill(std::string_view type, int64_t keep_free = 0) {
        const std::string_view cat = GlobalData::类型分类(type);
        const int64_t cap = GlobalData::获取分类上限(cat);
        for (int64_t i = gd().获取分类物品数(cat); i < cap - keep_free; ++i) {
            gd().添加物品("filler_" + std::to_string(i), "填充", 1, type);
        }
    }
};

TEST_F(奖励发放Test, WhatEachRewardAddsToTheBag) {
    // The id, type, count and unique fields are compared only in rows where adds is true; the
    // other rows leave them empty.
    struct Case {
        const char* what;
        Dictionary reward;
        Rule rule;
        bool adds;
        const char* id;
        const char* type;
        int64_t count;
        // True where every unit takes an entry of its own. The same w1 is unique with equip_data
        // and stacks without it.
        bool unique;
    };
    const Dictionary relic{{"quality", "蓝色遗物"}, {"词条", Array()}};
    const Dictionary gear{{"slot", "武器"}, {"quality", "蓝色"}};
    // The rows also fix the defaults. A missing count means no stones at all, but one piece of
    // equipment or one relic; an item count of 0 becomes 1, and a count stored as the double 3.0
    // becomes 3. An item without item_type counts as 材料.
    const Case cases[] = {
        {"stones", {{"type", "灵石"}, {"count", 1000}}, Rule::兑换码, true, "stone_001", "材料", 1000, false},
        {"no stones", {{"type", "灵石"}}, Rule::兑换码, false, "", "", 0, false},
        {"experience", {{"type", "经验"}, {"count", 9}}, Rule::兑换码, false, "", "", 0, false},
        {"equipment record", {{"type", "装备"}, {"item_id", "w1"}, {"count", 2}, {"equip_data", gear}}, Rule::兑换码,
         true, "w1", "装备", 2, true},
        {"equipment without record stacks", {{"type", "装备"}, {"item_id", "w1"}}, Rule::兑换码, true, "w1", "装备", 1,
         false},
        {"relic", {{"type", "遗物"}, {"item_id", "r1"}, {"relic_data", relic}}, Rule::兑换码, true, "r1", "遗物", 1, true},
        {"potion item", {{"type", "物品"}, {"item_id", "p1"}, {"item_type", "药剂"}}, Rule::兑换码, true, "p1", "药剂", 1,
         true},
        {"material defaults", {{"type", "物品"}, {"item_id", "m1"}, {"count", 0}}, Rule::兑换码, true, "m1", "材料", 1,
         false},
        {"item without id", {{"type", "物品"}, {"count", 3}}, Rule::兑换码, false, "", "", 0, false},
        {"unknown type", {{"type", "称号"}, {"item_id", "t1"}}, Rule::兑换码, false, "", "", 0, false},
        {"sign-in grants no equipment", {{"type", "装备"}, {"item_id", "w1"}}, Rule::签到, false, "", "", 0, false},
        {"sign-in item", {{"type", "物品"}, {"item_id", "gem_essence"}, {"count", 3.0}, {"item_type", "宝石材料"}},
         Rule::签到, true, "gem_essence", "宝石材料", 3, false},
    };
    for (const Case& c : cases) {
        // A fresh need for each row, so no field carries over from the row before.
        奖励发放::放入需求 need;
        ASSERT_EQ(奖励发放::所需放入(c.reward, c.rule, need), c.adds) << c.what;
        if (!c.adds) continue;
        EXPECT_EQ(need.id, c.id) << c.what;
        EXPECT_EQ(need.类型, c.type) << c.what;
        EXPECT_EQ(need.数量, c.count) << c.what;
        EXPECT_EQ(need.独立条目, c.unique) << c.what;
    }
}

TEST_F(奖励发放Test, UniqueEntriesCountAgainstTheCategoryOnePerUnit) {
    fill("遗物", 2);
    const Dictionary relic{{"quality", "蓝色遗物"}};
    const Dictionary two{{"type", "遗物"}, {"item_id", "r1"}, {"count", 2}, {"relic_data", relic}};
    const Dictionary three{{"type", "遗物"}, {"item_id", "r1"}, {"count", 3}, {"relic_data", relic}};
    // Two units fill the two free entries exactly. Three are refused although they come as one
    // reward, because room is counted per unit.
    EXPECT_TRUE(奖励发放::可放入(two, Rule::兑换码));
    EXPECT_FALSE(奖励发放::可放入(three, Rule::兑换码));
    // Two single relics fit; a third in the same list does not.
    const Dictionary one{{"type", "遗物"}, {"item_id", "r1"}, {"relic_data", relic}};
    // Any one of these relics would fit alone, so the list check has to carry forward the room
    // that earlier rewards take.
    EXPECT_TRUE(奖励发放::全部可放入(Array{one, one}, Rule::兑换码));
    EXPECT_FALSE(奖励发放::全部可放入(Array{one, one, one}, Rule::兑换码));
    // Experience and unknown types take no room.
    EXPECT_TRUE(奖励发放::全部可放入(Array{two, Dictionary{{"type", "经验"}, {"count", 5}}, Dictionary{{"type", "x"}}},
                                    Rule::兑换码));
}

TEST_F(奖励发放Test, AFullMaterialCategoryRefusesNewStacksButNotRoomInAStack) {
    // The order matters: these stones create their stack while there is still room, and the 50
    // below can then join it. In a category filled first they would have no stack to join.
    gd().增加灵石(10);
    fill("材料");
    EXPECT_TRUE(奖励发放::可放入(Dictionary{{"type", "灵石"}, {"count", 50}}, Rule::签到));
    // 装备材料 draws on the same full category, and no enhance_stone stack exists yet, so even one
    // unit needs a new entry.
    EXPECT_FALSE(奖励发放::可放入(
        Dictionary{{"type", "物品"}, {"item_id", "enhance_stone"}, {"count", 1}, {"item_type", "装备材料"}}, Rule::签到));
}

TEST_F(奖励发放Test, GrantingWhatFitsNamesTheRest) {
    fill("功法");
    // The reward that cannot fit stands in the middle, so the test also shows that granting goes
    // on past it.
    const Array rewards{
        Dictionary{{"type", "灵石"}, {"count", 300}},
        Dictionary{{"type", "物品"}, {"item_id", "skill_001"}, {"name", "初级功法"}, {"count", 20}, {"item_type", "功法"}},
        Dictionary{{"type", "经验"}, {"count", 100}},
    };
    const 奖励发放::结果 r = 奖励发放::发放可放入部分(rewards, Rule::兑换码);
    EXPECT_EQ(gd().获取灵石(), 300);
    EXPECT_EQ(gd().获取物品数量("skill_001"), 0);
    // 100 is below the 570 that level 2 asks for, so all of it stays as experience and no level is
    // gained.
    EXPECT_EQ(gd().当前经验(), 100);
    EXPECT_TRUE(r.经验变化);
    ASSERT_EQ(r.未发放.size(), 1u);
    // The refused reward comes back whole, with all 20 units, and is described by its name and not
    // its item_id.
    EXPECT_EQ(奖励发放::描述列表(r.未发放, Rule::兑换码), "初级功法 ×20");
}

TEST_F(奖励发放Test, ExperienceRaisesSeveralLevelsAndStopsAtTheCap) {
    // 570 to reach level 2, 1280 to reach level 3.
    EXPECT_EQ(奖励发放::发放(Dictionary{{"type", "经验"}, {"count", 2000}}, Rule::兑换码), true);
    EXPECT_EQ(gd().等级(), 3);
    // 2000 less 570 leaves 1430, and less 1280 leaves 150, too little for level 4.
    EXPECT_EQ(gd().当前经验(), 2000 - 570 - 1280);
    EXPECT_TRUE(logs().contains("[兑换码] 升级×2，当前等级 Lv.3"));
    EXPECT_TRUE(logs().contains("[兑换码] 发放经验 ×2000"));

    const int64_t cap = gd().玩家等级上限();
    // Two levels below the cap, so even a huge amount can raise the level by two at most.
    gd().设置等级(cap - 2);
    gd().设置当前经验(0);
    // Still below the int64_t maximum of about 9.22e18, and added to zero experience, so the sum
    // does not overflow.
    const int64_t big = 4000000000000000000;
    EXPECT_EQ(奖励发放::增加经验(big), 2);
    EXPECT_EQ(gd().等级(), cap);
    EXPECT_GT(gd().当前经验(), 0) << "what the cap leaves stays as experience";
    // Less than the amount added, since the cost of the two levels has been taken off.
    EXPECT_LT(gd().当前经验(), big);
}

TEST_F(奖励发放Test, GrantLogLinesOfTheRedeemRule) {
    奖励发放::发放(Dictionary{{"type", "灵石"}, {"count", 1000}}, Rule::兑换码);
    奖励发放::发放(Dictionary{{"type", "物品"}, {"item_id", "skill_001"}, {"name", "初级功法"}, {"count", 2}}, Rule::兑换码);
    奖励发放::发放(Dictionary{{"type", "装备"}, {"item_id", "w1"}, {"equip_data", Dictionary{{"slot", "武器"}}}},
                   Rule::兑换码);
    奖励发放::发放(Dictionary{{"type", "遗物"}, {"item_id", "r1"}, {"relic_data", Dictionary{{"quality", "蓝色遗物"}}}},
                   Rule::兑换码);
    奖励发放::发放(Dictionary{{"type", "物品"}, {"count", 2}}, Rule::兑换码);
    EXPECT_TRUE(logs().contains("[兑换码] 发放灵石 ×1000"));
    EXPECT_TRUE(logs().contains("[兑换码] 发放物品 初级功法 ×2"));
    EXPECT_TRUE(logs().contains("[兑换码] 发放装备 w1 ×1"));
    EXPECT_TRUE(logs().contains("[兑换码] 发放遗物 r1 ×1"));
    // Counts the prefix the grant lines share: five grants above, four lines.
    EXPECT_EQ(logs().count("[兑换码] 发放"), 4u) << "an item without id writes no line";
    EXPECT_EQ(gd().获取物品数量("skill_001"), 2);
    EXPECT_EQ(gd().获取分类物品数("装备"), 1);
    EXPECT_EQ(gd().获取分类物品数("遗物"), 1);

    // Drops the redeem lines, so the next check sees only what the sign-in grant writes.
    logs().clear();
    奖励发放::发放(Dictionary{{"type", "灵石"}, {"count", 5}}, Rule::签到);
    EXPECT_FALSE(logs().contains("[兑换码]"));
    EXPECT_EQ(gd().获取灵石(), 1005);
}

}  // namespace
