// Which slot a piece belongs in, and the repair at load of a save that wears a piece in a
// slot that is not its own (as the starter gloves once went into the weapon slot).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/主界面/主场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

TEST(装备部位, SlotThenPartThenWhatTheKindTells) {
    const struct {
        Dictionary record;
        const char* slot;
    } cases[] = {
        {Dictionary{{"slot", "护手"}}, "护手"},
        {Dictionary{{"部位", "护手"}}, "护手"},
        {Dictionary{{"slot", "鞋子"}, {"部位", "头盔"}}, "鞋子"},
        {Dictionary{{"slot", ""}, {"部位", "衣服"}}, "衣服"},
        {Dictionary{{"slot", "不存在"}, {"部位", "饰品"}}, "饰品"},
        {Dictionary{{"weapon_type", "sword"}}, "武器"},
        {Dictionary{{"攻击类型", "物理"}}, "武器"},
        {Dictionary{{"icon", "资源/装备图标/头盔/通用.png"}}, "头盔"},
        {Dictionary{{"icon", "资源/装备图标/未知/通用.png"}}, ""},
        {Dictionary{{"slot", 3}}, ""},
        {Dictionary{{"slot", "遗物"}}, ""},
        {Dictionary{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GlobalData::装备部位(c.record), c.slot) << Variant(c.record).to_text();
}

TEST(装备部位, ABagEntryGoesByItsRecordFirst) {
    const Dictionary gloves{{"name", "新手布手"}, {"部位", "护手"}};
    EXPECT_EQ(GlobalData::背包条目部位(Dictionary{{"slot", "武器"}, {"equip_data", gloves}}), "护手");
    EXPECT_EQ(GlobalData::背包条目部位(Dictionary{{"slot", "武器"}, {"equip_data", Dictionary()}}), "武器");
    EXPECT_EQ(GlobalData::背包条目部位(Dictionary{{"slot", "遗物"}}), "遗物");
}

class 装备修复Test : public test::GameFixture {
protected:
    Dictionary starter(std::string_view slot) {
        const Dictionary worn = gd().已装备栏.duplicate(false);
        gd().已装备栏.clear();
        主场景::_检查新手装备();
        Dictionary piece = gd().已装备栏.get_dict(slot);
        gd().已装备栏 = worn;
        return piece;
    }
    int64_t pieces() {
        int64_t n = 0;
        for (const auto& [slot, v] : gd().已装备栏) n += v.is_dict() && !v.dict_ref().empty();
        for (const Variant& v : gd().背包物品) n += v.dict_ref().get_string("type") == "装备";
        return n;
    }
    // Saves what the test set up, then loads it in a new process, as a player's next start.
    void save_and_reload() {
        ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
        restart();
        logs().clear();
        save().加载全部(SaveManager::当前槽位);
    }
};

TEST_F(装备修复Test, TheStarterGlovesInTheWeaponSlotGoBackToTheirOwnSlot) {
    save().创建新档(0, "青木");
    // The state the old fault left: gloves worn as the weapon, the sword and robe back in the bag,
    // the robe's entry taking "武器" as its slot.
    gd().已装备栏.set("武器", starter("护手"));
    gd().添加物品("equip_return", "新手木剑", 1, "装备", starter("武器"));
    gd().添加物品("equip_return", "新手布衣", 1, "装备", starter("衣服"));
    gd().背包物品.back().dict_ref().set("slot", "武器");
    const int64_t before = pieces();
    save_and_reload();

    EXPECT_EQ(gd().已装备栏.get_dict("护手").get_string("name"), "新手布手");
    EXPECT_TRUE(gd().已装备栏.get_dict("武器").empty());
    ASSERT_EQ(gd().背包物品.size(), 2u);
    for (const Variant& v : gd().背包物品) {
        const Dictionary& e = v.dict_ref();
        EXPECT_EQ(e.get_string("slot"), GlobalData::装备部位(e.get_dict("equip_data"))) << e.get_string("name");
    }
    EXPECT_EQ(gd().背包物品[1].dict_ref().get_string("slot"), "衣服");
    EXPECT_EQ(pieces(), before) << "nothing lost";
    EXPECT_EQ(logs().count("[装备修复]"), 1u);
    // Mended once: the next load finds nothing to do.
    save_and_reload();
    EXPECT_EQ(logs().count("[装备修复]"), 0u);
    EXPECT_EQ(gd().已装备栏.get_dict("护手").get_string("name"), "新手布手");
}

TEST_F(装备修复Test, APieceWhoseOwnSlotIsTakenGoesToTheBagAndStaysWhenTheBagIsFull) {
    const struct {
        const char* what;
        bool full_bag;
        const char* weapon_after;
        bool gloves_in_bag;
    } cases[] = {
        {"room in the bag", false, "", true},
        {"a full bag", true, "新手布手", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gd().背包物品.clear();
        gd().背包索引失效();
        gd().已装备栏.clear();
        gd().已装备栏.set("武器", starter("护手"));
        gd().已装备栏.set("护手", Dictionary{{"name", "玄铁护手"}, {"slot", "护手"}});
        if (c.full_bag) {
            for (int64_t i = 0; i < GlobalData::获取分类上限("装备"); ++i) {
                gd().添加物品("eq", "铁剑", 1, "装备", Dictionary{{"name", "铁剑"}, {"slot", "武器"}});
            }
        }
        const int64_t before = pieces();
        gd().修复错位装备();
        EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), c.weapon_after);
        EXPECT_EQ(gd().已装备栏.get_dict("护手").get_string("name"), "玄铁护手");
        bool in_bag = false;
        for (const Variant& v : gd().背包物品) in_bag = in_bag || v.dict_ref().get_string("name") == "新手布手";
        EXPECT_EQ(in_bag, c.gloves_in_bag);
        EXPECT_EQ(pieces(), before);
    }
}

}  // namespace
