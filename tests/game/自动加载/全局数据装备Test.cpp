/*
 * Checks how the game data object puts equipment on and sums its bonuses. The first tests call
 * 装备物品 and then read the worn slots, the bag, the operation records, the log and the save count,
 * so a refused equip is also judged by what it leaves untouched. The bonus tests write records
 * straight into 已装备栏, past the level and bag checks, and compare the summed dictionaries. Steps
 * within a test build on the state left in gd() by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/BagFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/装备强化.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// piece() only builds a record, while add() also puts one in the bag. A test can therefore equip
// with a bag entry id or, by leaving the id out, with a piece that comes from elsewhere.
class EquipTest : public test::BagFixture {
protected:
    static Dictionary piece(std::string_view name, int64_t level) {
        return Dictionary{{"name", name}, {"quality", "蓝色"}, {"等级", level}, {"base_stats", Dictionary{{"攻击力", 10}}}};
    }
    // Adds a piece to the bag and answers its bag entry id.
    std::string add(std::string_view name, int64_t level = 1) {
        // The same item id serves for all pieces, so only the entry id tells them apart. Reading
        // it from the last entry relies on the add appending a new entry instead of stacking onto
        // an older one.
        EXPECT_TRUE(gd().添加物品("equip_weapon_1", name, 1, "装备", piece(name, level)));
        return gd().背包物品.back().as_dict().get_string("id");
    }
    int64_t op_count() { return static_cast<int64_t>(gd().操作记录列表.size()); }
    std::string last_op() { return gd().操作记录列表.back().as_dict().get_string("内容"); }
};

TEST_F(EquipTest, ThePieceMayBeTenLevelsAboveThePlayer) {
    // 9 + 10 = 19, so a level 20 piece is one level too high.
    gd().设置等级(9);
    EXPECT_FALSE(gd().装备物品("武器", piece("剑", 20)));
    EXPECT_TRUE(logs().contains("[GlobalData] 装备失败：玩家Lv.9 无法穿戴Lv.20装备"));
    EXPECT_TRUE(gd().已装备栏.empty());
    EXPECT_EQ(saves(), 0);
    // 10 + 10 = 20, so the limit itself is still allowed. The robe of level 21 further down is one
    // over it.
    gd().设置等级(10);
    EXPECT_TRUE(gd().装备物品("武器", piece("剑", 20)));
    // "level" stands in for "等级"; no level counts as 1.
    EXPECT_FALSE(gd().装备物品("衣服", Dictionary{{"name", "袍"}, {"level", 21}}));
    EXPECT_TRUE(gd().装备物品("衣服", Dictionary{{"name", "袍"}}));
}

TEST_F(EquipTest, EquippingFromTheBagSwapsThePieces) {
    // Recording has to start before the equip, or its event would be missed.
    record_events("物品更新");
    const std::string first = add("铁剑");
    EXPECT_TRUE(gd().装备物品("武器", gd().背包物品[0].as_dict().get_dict("equip_data"), first));
    EXPECT_TRUE(gd().背包物品.empty());  // no piece came back
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "铁剑");
    EXPECT_EQ(last_op(), "穿戴「铁剑」到武器");
    EXPECT_EQ(gd().操作记录列表.back().as_dict().get_string("类型"), "装备穿戴");
    EXPECT_EQ(events("物品更新").back(), Variant(Dictionary()));
    // The add and the equip together count as one save.
    EXPECT_EQ(saves(), 1);

    // The extra item stays at index 0. The bag goes from two entries to one when the new sword
    // leaves, and the old sword is then appended at index 1.
    add("杂物");
    const std::string second = add("钢剑");
    EXPECT_TRUE(gd().装备物品("武器", piece("钢剑", 1), second));
    ASSERT_EQ(gd().背包物品.size(), 2u);
    const Dictionary back = gd().背包物品[1].as_dict();  // the old piece, at the end
    EXPECT_EQ(back.get_string("name"), "铁剑");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the id open.
    EXPECT_EQ(back.get_string("id").rfind("equip_return_inst_", 0), 0u);
    EXPECT_EQ(back.get_dict("equip_data").get_string("name"), "铁剑");
    EXPECT_EQ(last_op(), "穿戴「钢剑」到武器（换下「铁剑」）");

    // A piece of the same name adds no line.
    const int64_t ops = op_count();
    EXPECT_TRUE(gd().装备物品("武器", piece("钢剑", 1)));
    EXPECT_EQ(op_count(), ops);
}

TEST_F(EquipTest, TheWornRecordIsACopyKeepingItsExtraKeys) {
    Dictionary rec = piece("剑", 1);
    rec.set("锁定", Variant(true));
    rec.set("_背包条目_id", Variant("x"));
    ASSERT_TRUE(gd().装备物品("武器", rec));
    // The source record is renamed after the equip. A worn record that shared its storage would
    // show the new name.
    rec.set("name", Variant("改名"));
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "剑");
    EXPECT_TRUE(gd().已装备栏.get_dict("武器").get_bool("锁定"));
}

TEST_F(EquipTest, ABagIdThatIsNotFoundRefusesTheEquip) {
    // The slot is filled first, so the refused call below can be seen to keep the old piece worn
    // and not to put it in the bag as well.
    ASSERT_TRUE(gd().装备物品("武器", piece("旧剑", 1)));
    EXPECT_FALSE(gd().装备物品("武器", piece("新剑", 1), "missing_id"));
    EXPECT_TRUE(logs().contains("[GlobalData] 装备物品：未能从背包移除条目 id=missing_id（可能已不在背包）"));
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "旧剑");
    EXPECT_TRUE(gd().背包物品.empty());

    // Entries read back from a save are found by "id"; fresh ones by "_背包条目_id" too.
    gd().背包物品.push_back(Dictionary{{"id", "saved_1"}, {"type", "装备"}, {"count", 1}});
    // The "id" differs from the one asked for, so "bag_2" can match only through the second key.
    gd().背包物品.push_back(Dictionary{{"id", "other"}, {"_背包条目_id", "bag_2"}, {"type", "装备"}, {"count", 1}});
    EXPECT_TRUE(gd().装备物品("鞋子", piece("靴", 1), "saved_1"));
    EXPECT_TRUE(gd().装备物品("头盔", piece("盔", 1), "bag_2"));
    EXPECT_TRUE(gd().背包物品.empty());
}

TEST_F(EquipTest, ASwapWithAFullEquipmentCategoryKeepsBothPieces) {
    ASSERT_TRUE(gd().装备物品("武器", piece("旧剑", 1)));
    fill("装备", 99);
    // 99 filler pieces plus this one make 100, the full category.
    const std::string fresh = add("新剑");
    ASSERT_EQ(gd().获取分类物品数("装备"), 100);
    // Naming the bag entry frees its place: 100 drops to 99, and the returned old sword brings it
    // back to 100. Checking for room before counting that freed place would refuse a valid swap.
    EXPECT_TRUE(gd().装备物品("武器", piece("新剑", 1), fresh));
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "新剑");
    EXPECT_EQ(gd().获取分类物品数("装备"), 100);
    EXPECT_EQ(gd().背包物品.back().as_dict().get_string("name"), "旧剑");
    EXPECT_EQ(gd().获取物品数量(fresh), 0);

    // Wearing a piece from elsewhere over a full bag would lose the old one: refused.
    EXPECT_FALSE(gd().装备物品("武器", piece("外来剑", 1)));
    EXPECT_TRUE(logs().contains("装备栏已满，换下的「新剑」无法放回背包"));
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "新剑");
    // An empty slot needs no room.
    EXPECT_TRUE(gd().装备物品("衣服", piece("外来袍", 1)));
}

// ---- bonus sums --------------------------------------------------------------------------

TEST_F(EquipTest, TheEquipmentSumMapsBaseStatsAndSkipsAttackSpeed) {
    // With a null enhancement table, 强化等级 4 shows up as the factor 1.2 in the sums below.
    set_enhance_table(Variant());
    // The enhancement scales the affixes w_02 and a_01. The values of w_06 and sw_01 are expected
    // unscaled, as 3 and 10.
    const Array affixes{
        Dictionary{{"id", "w_02"}, {"final_stats", Dictionary{{"攻击力_百分比", 20}, {"灵力值_固定", 5}}}},
        Dictionary{{"id", "w_06"}, {"final_stats", Dictionary{{"生命偷取_百分比", 3}}}},
        Dictionary{{"id", "sw_01"}, {"final_stats", Dictionary{{"旋风斩伤害", 10}}}},
        Dictionary{{"id", "a_01"}, {"final_stats", Dictionary{{"灵力值_百分比", 2}}}},
    };
    gd().已装备栏.set("武器", Dictionary{{"name", "剑"},
                                         {"强化等级", 4},
                                         {"base_stats", Dictionary{{"攻击力", 10}, {"攻击速度", 1.5}, {"生命值", 100},
                                                                   {"灵力值", 7}}},
                                         {"词条", affixes}});
    // Here "词条" is a single affix dictionary instead of an array, and it still counts. The record
    // has no 强化等级, so 15 stays 15.
    gd().已装备栏.set("药剂1", Dictionary{{"词条", Dictionary{{"id", "p"},
                                                              {"final_stats", Dictionary{{"回复量提升_百分比", 15}}}}}});
    gd().已装备栏.set("鞋子", Dictionary());
    gd().已装备栏.set("遗物", Dictionary{{"词条", Array{Dictionary{{"final_stats", Dictionary{{"暴击率_百分比", 9}}}}}}});

    const Dictionary sum = gd().获取装备属性加成();
    // Comparing the whole dictionary also catches unexpected keys. Base stats are not enhanced:
    // 最大灵力_固定 is 7 from the base plus 5 x 1.2 from the affix, 13 in all.
    EXPECT_EQ(sum, (Dictionary{{"攻击力_固定", 10.0},
                               {"最大生命_固定", 100.0},
                               {"最大灵力_固定", 7.0 + 5 * 1.2},
                               {"攻击力_百分比", 20 * 1.2},
                               {"生命偷取_百分比", 3.0},
                               {"旋风斩伤害", 10.0},
                               {"最大灵力_百分比", 2 * 1.2},
                               {"回复量提升_百分比", 15.0}}));
    // The base value went in as the integer 10, but the sum must hold a float.
    EXPECT_TRUE(sum.get("攻击力_固定").is_float());
    EXPECT_FALSE(sum.has("攻击速度_固定"));
    EXPECT_FALSE(sum.has("暴击率_百分比"));  // the relic counts apart
    EXPECT_EQ(gd().获取遗物加成(), (Dictionary{{"暴击率_百分比", 9.0}}));
}

TEST_F(EquipTest, AMalformedAffixListIsSkippedWithAWarning) {
    // An empty dictionary is reported as malformed, unlike the filled one that the test above
    // accepts as one affix.
    gd().已装备栏.set("衣服", Dictionary{{"base_stats", Dictionary{{"防御力", 4}}}, {"词条", Dictionary()}});
    gd().已装备栏.set("头盔", Dictionary{{"base_stats", Dictionary{{"防御力", 1}}}, {"词条", "坏"}});
    // Only the affix part is dropped. The base stats of both pieces still count, 4 + 1.
    EXPECT_EQ(gd().获取装备属性加成(), (Dictionary{{"防御力_固定", 5.0}}));
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[GlobalData] 已装备栏 衣服 的“词条”类型异常（DICTIONARY），已忽略"));
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[GlobalData] 已装备栏 头盔 的“词条”类型异常（STRING），已忽略"));
    EXPECT_EQ(gd().获取遗物加成(), Dictionary());
}

TEST_F(EquipTest, ThePlayerRecordSeesTheWornPieces) {
    // The flat 200 joins the base 200 before the percentages multiply, so the result doubles
    // whatever those percentages are.
    const int64_t before = gd().玩家.获取最大生命();  // 200 at level 1, times the percent bonuses
    gd().已装备栏.set("衣服", Dictionary{{"base_stats", Dictionary{{"生命值", 200}}}});
    EXPECT_EQ(gd().玩家.获取最大生命(), before * 2);
}

}  // namespace
