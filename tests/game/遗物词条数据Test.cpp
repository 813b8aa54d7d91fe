/*
 * Pins down the relic affix tables: which ids the general and the skill pool hold and in what
 * order, whether entries are shared or copied on the way out, and the shape of single entries. The
 * pool getters hand out new lists whose entries still belong to the table, while the lookup by id
 * answers a deep copy that a caller may edit. A test that edits entries must therefore go through
 * the lookup, or its change would reach the tests run after it in the same process.
 */
#include "game/遗物词条数据.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

std::vector<std::string> id_list(const Array& a) {
    std::vector<std::string> out;
    for (const Variant& e : a) out.push_back(e.as_dict().get_string("编号"));
    return out;
}

}  // namespace

TEST(遗物词条数据Test, PoolsInTableOrder) {
    EXPECT_EQ(id_list(遗物词条数据::获取通用词条池()),
              (std::vector<std::string>{"rw_01", "rw_02", "rw_03", "rw_04", "rw_05", "rw_06"}));
    // With 14 and 15 left out, ids from rb_16 on sit at index number - 3: rb_16 at 13 and rb_32 at
    // 29, which gives 30 entries for a last id of 32.
    std::vector<std::string> skill = id_list(遗物词条数据::获取技能词条池());
    ASSERT_EQ(skill.size(), 30u);
    EXPECT_EQ(skill.front(), "rb_01");
    EXPECT_EQ(skill[12], "rb_13");
    EXPECT_EQ(skill[13], "rb_16");  // 14 and 15 are not used
    EXPECT_EQ(skill.back(), "rb_32");
    // The general entries come first: 6 + 30 = 36, so the skill entries fill indexes 6 to 35.
    Array all = 遗物词条数据::获取所有词条();
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all[0].as_dict().get_string("编号"), "rw_01");
    EXPECT_EQ(all[35].as_dict().get_string("编号"), "rb_32");
}

TEST(遗物词条数据Test, PoolsShareEntriesButNotTheList) {
    Array pool = 遗物词条数据::获取技能词条池();
    // same() asks for identity, not for equal content: the pool holds the table's own dictionary.
    EXPECT_TRUE(pool[0].as_dict().same(遗物词条数据::技能遗物词条()[0].as_dict()));
    pool.push_back(Variant(Dictionary()));
    pool.remove_at(0);
    EXPECT_EQ(遗物词条数据::获取技能词条池().size(), 30u);
    EXPECT_EQ(遗物词条数据::技能遗物词条().size(), 30u);
    Array general = 遗物词条数据::获取通用词条池();
    // A shared list would be down to 0 entries after this, and the next call would show it.
    general.clear();
    EXPECT_EQ(遗物词条数据::获取通用词条池().size(), 6u);
}

TEST(遗物词条数据Test, LookupByIdAnswersADeepCopy) {
    // An unknown id gives an empty dictionary. Tried here are the two unused numbers, the number
    // after the last general entry, an empty id and an id without its first letter.
    for (const char* missing : {"rb_14", "rb_15", "rw_07", "", "w_01"}) EXPECT_TRUE(遗物词条数据::获取词条ById(missing).empty()) << missing;
    Dictionary arm = 遗物词条数据::获取词条ById("rb_32");
    EXPECT_EQ(arm.get_string("名称"), "长臂");
    EXPECT_EQ(arm, 遗物词条数据::技能遗物词条()[29].as_dict());
    EXPECT_FALSE(arm.same(遗物词条数据::技能遗物词条()[29].as_dict()));
    // Changing the copy deep down leaves the table alone.
    arm.get_array("属性列表")[0].dict_ref().set("名称", Variant("改"));
    // Looks the entry up again, since arm itself has changed. A shallow copy would have carried
    // the new name into the table.
    EXPECT_EQ(遗物词条数据::获取词条ById("rb_32").get_array("属性列表")[0].as_dict().get_string("名称"), "普攻距离");
}

TEST(遗物词条数据Test, EntryShapes) {
    Dictionary rw01 = 遗物词条数据::获取词条ById("rw_01");
    EXPECT_EQ(rw01.keys(), (Array{Variant("编号"), Variant("名称"), Variant("描述"), Variant("属性列表")}));
    Dictionary a = rw01.get_array("属性列表")[0].as_dict();
    EXPECT_EQ(a, (Dictionary{{"名称", Variant("攻击力")},
                             {"类型", Variant("百分比")},
                             {"默认值", Variant(15)},
                             {"基础数值范围", Array{Variant(5), Variant(30)}}}));

    Dictionary rb31 = 遗物词条数据::获取词条ById("rb_31").get_array("属性列表")[0].as_dict();
    EXPECT_EQ(rb31.get_string("类型"), "特殊");
    EXPECT_EQ(rb31.get_array("基础数值范围"), (Array{Variant(1), Variant(5)}));
    EXPECT_EQ(rb31.get_dict("等级数值范围"),
              (Dictionary{{"1-99", Array{Variant(1), Variant(1)}},
                          {"100-199", Array{Variant(1), Variant(2)}},
                          {"200-299", Array{Variant(2), Variant(3)}},
                          {"300-499", Array{Variant(3), Variant(3)}},
                          {"500-999", Array{Variant(3), Variant(5)}}}));

    // "双焰" alone has two attributes, the second one negative.
    for (const Variant& e : 遗物词条数据::获取所有词条()) {
        size_t n = e.as_dict().get_array("属性列表").size();
        EXPECT_EQ(n, e.as_dict().get_string("编号") == "rb_09" ? 2u : 1u) << e.as_dict().get_string("编号");
    }
    Array twin = 遗物词条数据::获取词条ById("rb_09").get_array("属性列表");
    // Both ends are -50, so the range leaves one value, and the default has to agree with it.
    EXPECT_EQ(twin[1].as_dict().get_array("基础数值范围"), (Array{Variant(-50), Variant(-50)}));
    EXPECT_EQ(twin[1].as_dict().get_int("默认值"), -50);
}

// The relic wheel groups skill affixes by the skill their first stat names; every skill affix
// must fall under one of the twelve wheel skills or the basic attack.
TEST(遗物词条数据Test, EverySkillAffixNamesAWheelSkill) {
    const std::vector<std::string> wheel = {"旋风斩", "火球术",   "崩山击", "火墙", "烈火刀法", "雷霆刀法",
                                            "分身攻击", "我发飙了", "快来帮忙", "闪电链", "开枪", "神罚"};
    std::set<std::string> sectors;
    for (const Variant& e : 遗物词条数据::获取技能词条池()) {
        std::string stat = e.as_dict().get_array("属性列表")[0].as_dict().get_string("名称");
        std::string skill;
        // rfind(s, 0) can match only at position 0, which makes it a starts-with test. No name in
        // the list is the beginning of another, so the first hit is the only one.
        for (const std::string& s : wheel)
            if (stat.rfind(s, 0) == 0) {
                skill = s;
                break;
            }
        if (skill.empty()) {
            EXPECT_EQ(stat.rfind("普攻", 0), 0u) << stat;
        } else {
            sectors.insert(skill);
        }
        EXPECT_EQ(e.as_dict().get_array("属性列表")[0].as_dict().get_string("类型"), "特殊");
    }
    // The set counts a skill once however many affixes name it, so 12 means that no wheel skill
    // goes without an affix.
    EXPECT_EQ(sectors.size(), 12u);
    for (const Variant& e : 遗物词条数据::获取通用词条池())
        EXPECT_EQ(e.as_dict().get_array("属性列表")[0].as_dict().get_string("类型"), "百分比");
}
