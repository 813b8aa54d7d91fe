/*
 * Covers the skill catalogue and the loadout built from it: loading and cost resolution, equipping
 * and unequipping, gem memory, the default fireball, unlocking with materials, and gem lookups.
 * Most tests write a small catalogue file, load it into the singleton and then act on the
 * four-slot loadout or the inventory. Dictionaries behave as shared handles, so many checks ask
 * whether two records are the same object and not merely equal. Events, operation records, log
 * lines and shard saves are checked as well, because a refused action must leave them untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "engine/core/Variant.h"
#include "game/GrowthFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

// Adds a catalogue writer and lookup helpers to the growth fixture. A test that skips
// load_catalogue runs without the fireball in the catalogue, which one test below relies on.
class SkillTest : public test::GrowthFixture {
protected:
    // A catalogue: the fireball, a slot-2 skill with a seal, an aura, two locked skills.
    void load_catalogue() {
        // Two skills share cost table X, one names a table Y that does not exist, and two level-5
        // skills compete for the same material. The last two entries, one disabled and one without
        // an id, are still loaded and count towards the seven.
        write("数据/功法.json", R"({
          "通用消耗": {"X": [{"level": 2, "material": "skill_001", "material_count": 3, "gold": 100}]},
          "skills": [
            {"id": "active_mag_001", "name": "火球术", "category": "主动技能", "req_level": 1,
             "upgrade": {"costs_ref": "X"}},
            {"id": "passive_001", "name": "静心诀", "category": "心法", "req_level": 1, "seal_ratio": 0.5,
             "upgrade": {"costs_ref": "X"}},
            {"id": "aura_001", "name": "灵气光环", "category": "光环功法", "req_level": 1,
             "upgrade": {"costs_ref": "Y", "costs": [{"level": 2}]}},
            {"id": "active_phy_001", "name": "崩山击", "category": "主动技能", "req_level": 5,
             "unlock_materials": {"skill_002": 2}},
            {"id": "active_mag_002", "name": "火墙", "category": "主动技能", "req_level": 5,
             "unlock_materials": {"skill_002": 2}},
            {"id": "off_001", "name": "停用", "category": "心法", "enabled": false},
            {"name": "无编号", "category": "心法"}
          ]})");
        gd()._加载功法数据();
        // A fatal assertion in a helper ends that helper, not the test that called it, and it
        // compiles only because the helper returns void.
        ASSERT_EQ(gd().全部功法数据.size(), 7u);
    }
    // Returns the catalogue's own record, so a write through the result changes the catalogue.
    // Tests that equip a skill and then inspect its sockets therefore pass a deep duplicate. An
    // unknown id gives an empty dictionary.
    Dictionary skill(std::string_view id) {
        for (const Variant& v : gd().全部功法数据) {
            if (v.as_dict().get_string("id") == id) return v.as_dict();
        }
        return Dictionary();
    }
    Dictionary slot(size_t i) { return gd().已装备功法.get(i).as_dict(); }
    static Dictionary gem(std::string_view id) { return Dictionary{{"id", id}, {"name", id}}; }
};

TEST_F(SkillTest, CostsRefBecomesEachSkillsOwnDeepCopy) {
    load_catalogue();
    Dictionary a = skill("active_mag_001").get_dict("upgrade");
    Dictionary b = skill("passive_001").get_dict("upgrade");
    EXPECT_FALSE(a.has("costs_ref"));
    ASSERT_EQ(a.get_array("costs").size(), 1u);
    EXPECT_EQ(a.get_array("costs")[0].as_dict().get_int("material_count"), 3);
    // Equal contents would not prove separation, so identity is checked here, and the edit to 99
    // below confirms that nested entries are separate too.
    EXPECT_FALSE(a.get_array("costs").same(b.get_array("costs")));

    a.get_array("costs")[0].as_dict().set("material_count", 99);
    EXPECT_EQ(b.get_array("costs")[0].as_dict().get_int("material_count"), 3) << "one skill's edit leaks into another";

    // A name the shared table lacks stays unresolved and keeps the skill's own costs.
    const Dictionary c = skill("aura_001").get_dict("upgrade");
    EXPECT_EQ(c.get_string("costs_ref"), "Y");
    EXPECT_EQ(c.get_array("costs").size(), 1u);
}

// A top-level array has no place for a shared cost table, so the reference stays in the record
// exactly as written.
TEST_F(SkillTest, BareListIsTakenWithoutResolution) {
    write("数据/功法.json", R"([{"id": "a", "upgrade": {"costs_ref": "X"}}])");
    gd()._加载功法数据();
    ASSERT_EQ(gd().全部功法数据.size(), 1u);
    EXPECT_EQ(gd().全部功法数据[0].as_dict().get_dict("upgrade").get_string("costs_ref"), "X");
}

TEST_F(SkillTest, BadCatalogueFilesAreReportedAndLeaveItEmpty) {
    struct Case {
        const char* text;  // nullptr: no file
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "[GlobalData] 功法 JSON 不存在: 数据/功法.json"},
        {"{\"skills\": [", "[GlobalData] 功法 JSON 解析失败"},
        {"{\"技能\": []}", "[GlobalData] 功法 JSON 格式错误，期望含 skills 字段的对象或数组"},
        {"42", "[GlobalData] 功法 JSON 格式错误，期望含 skills 字段的对象或数组"},
    };
    // The file is removed before each case, so the nullptr case really meets a missing file, and
    // the log is cleared so that a message from an earlier case cannot satisfy this one. The last
    // two texts are valid JSON of the wrong shape and must give the format message, not the parse
    // message.
    for (const Case& c : cases) {
        std::filesystem::remove(engine::Resources::absolute_path("数据/功法.json"));
        if (c.text != nullptr) write("数据/功法.json", c.text);
        logs().clear();
        gd()._加载功法数据();
        EXPECT_TRUE(gd().全部功法数据.empty()) << c.message;
        EXPECT_TRUE(logs().contains(LogChannel::ERROR, c.message)) << c.message;
    }
}

TEST_F(SkillTest, GemMemoryReturnsOnlyWithTheSameSkillInTheSameSlot) {
    load_catalogue();
    Dictionary b = skill("passive_001").duplicate(true);
    gd().装备功法(2, b);
    // A memory key is the slot number, an underscore and the skill id, so the same skill has
    // separate entries for slots 1 and 2. The entries are planted after the first equip, which
    // leaves the next equip as the one that reads them.
    gd().槽位宝石记忆.set("2_passive_001", Array{gem("gem_a_1"), Dictionary()});
    gd().槽位宝石记忆.set("1_passive_001", Array{gem("gem_other")});

    // Re-equipping the same skill into the same slot restores the sockets, padded to two.
    record_events("物品更新");
    const size_t records = gd().操作记录列表.size();
    // The new duplicate carries no gems, so whatever appears in its sockets must have come from
    // the memory. One remembered gem and one empty dictionary make up the two sockets.
    Dictionary again = skill("passive_001").duplicate(true);
    gd().装备功法(2, again);
    ASSERT_EQ(again.get_array("gems").size(), 2u) << "the record passed in receives the sockets";
    EXPECT_EQ(again.get_array("gems")[0].as_dict().get_string("id"), "gem_a_1");
    EXPECT_TRUE(again.get_array("gems")[1].as_dict().empty());
    EXPECT_TRUE(slot(2).same(again)) << "the slot holds the record itself";
    EXPECT_EQ(event_count("物品更新"), 0u);
    EXPECT_EQ(gd().操作记录列表.size(), records) << "re-equipping the same skill logs nothing";

    // Replacing it forgets this slot's entry of the old skill, and only that one.
    gd().装备功法(2, skill("aura_001").duplicate(true));
    EXPECT_FALSE(gd().槽位宝石记忆.has("2_passive_001"));
    EXPECT_TRUE(gd().槽位宝石记忆.has("1_passive_001"));
    EXPECT_EQ(event_count("物品更新"), 1u);

    // Unequipping forgets the entry of the skill it removes.
    gd().槽位宝石记忆.set("2_aura_001", Array{gem("gem_b_1")});
    gd().卸下功法(2);
    EXPECT_FALSE(gd().槽位宝石记忆.has("2_aura_001"));
    EXPECT_TRUE(slot(2).empty());
    Dictionary back = skill("aura_001").duplicate(true);
    gd().装备功法(2, back);
    // With the memory entry gone, equipping adds no gems key at all, not even a pair of empty
    // sockets.
    EXPECT_FALSE(back.has("gems"));
}

TEST_F(SkillTest, EquipLogsPlacingAndSwitchingByName) {
    load_catalogue();
    gd().装备功法(1, skill("active_mag_001").duplicate(true));
    gd().装备功法(1, skill("active_phy_001").duplicate(true));
    // Slot 5 lies outside the four-slot loadout, so this call leaves no record, and the four calls
    // produce three records. The nameless skill in slot 3 is logged with a question mark.
    gd().装备功法(5, Dictionary{{"id", "x"}, {"name", "越界"}});
    gd().装备功法(3, Dictionary{{"id", "nameless"}});
    ASSERT_EQ(gd().操作记录列表.size(), 3u);
    EXPECT_EQ(gd().操作记录列表[0].as_dict().get_string("类型"), "功法装备");
    EXPECT_EQ(gd().操作记录列表[0].as_dict().get_string("内容"), "装备「火球术」到主动技能");
    EXPECT_EQ(gd().操作记录列表[1].as_dict().get_string("类型"), "功法切换");
    EXPECT_EQ(gd().操作记录列表[1].as_dict().get_string("内容"), "切换主动技能：「火球术」→「崩山击」");
    EXPECT_EQ(gd().操作记录列表[2].as_dict().get_string("内容"), "装备「?」到光环功法");
    // An index without a name of its own falls back to a label counted from one, so 6 becomes 槽位7.
    EXPECT_EQ(GlobalData::功法槽位名称(6), "槽位7");
}

TEST_F(SkillTest, SlotsOutsideTheLoadoutChangeNothing) {
    load_catalogue();
    record_events("物品更新");
    // The negative slot has to be tried first, while the loadout is still empty; the later calls
    // leave it padded to four empty slots.
    gd().装备功法(-1, skill("active_mag_001"));
    EXPECT_TRUE(gd().已装备功法.empty()) << "a negative slot does not even pad";
    gd().装备功法(7, skill("active_mag_001"));
    // 4 is the first index past the loadout, so it checks the upper boundary exactly.
    gd().卸下功法(4);
    ASSERT_EQ(gd().已装备功法.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(slot(i).empty());
    EXPECT_EQ(event_count("物品更新"), 0u);

    // Emptying an empty slot still tells the screens.
    gd().卸下功法(0);
    EXPECT_EQ(event_count("物品更新"), 1u);
}

TEST_F(SkillTest, ForcedEquipSkipsMemoryAndLogButClampsSpiritPower) {
    load_catalogue();
    // Spirit power is filled to its limit first; otherwise it might already lie below the lowered
    // limit and the clamp would not show. The seal ratio of 0.5 then halves the limit, and the
    // current value must follow it down.
    gd().玩家.设置当前灵力(gd().玩家.获取灵力上限());
    const int64_t full = gd().玩家.当前灵力();
    gd().槽位宝石记忆.set("2_passive_001", Array{gem("gem_a_1")});
    Dictionary sealed = skill("passive_001").duplicate(true);
    gd().装备功法(2, sealed, true);
    EXPECT_FALSE(sealed.has("gems"));
    EXPECT_TRUE(gd().槽位宝石记忆.has("2_passive_001"));
    EXPECT_TRUE(gd().操作记录列表.empty());
    EXPECT_EQ(gd().玩家.获取灵力上限(), full / 2);
    EXPECT_EQ(gd().玩家.当前灵力(), full / 2);

    gd().装备功法(2, skill("aura_001").duplicate(true), true);
    EXPECT_TRUE(gd().槽位宝石记忆.has("2_passive_001")) << "a forced replace erases nothing";
}

TEST_F(SkillTest, DefaultFireballFillsOnlyAnEmptySlotOne) {
    load_catalogue();
    gd().确保主动技能默认装备();
    // The equipped copy gains level 1 and two empty sockets.
    const Dictionary s = slot(1);
    EXPECT_EQ(s.get_string("id"), "active_mag_001");
    EXPECT_EQ(s.get_int("level"), 1);
    EXPECT_EQ(s.get_array("gems"), (Array{Dictionary(), Dictionary()}));
    EXPECT_FALSE(s.same(skill("active_mag_001"))) << "a copy, not the catalogue entry";
    EXPECT_TRUE(gd().检查功法解锁("active_mag_001"));
    EXPECT_TRUE(gd().已学习功法.empty()) << "marked, not learned";
    EXPECT_TRUE(logs().contains("[默认主动技能] 槽位1为空，已默认装备火球术"));
    EXPECT_TRUE(gd().操作记录列表.empty());

    // With another skill in slot 1, the second call must leave that choice alone.
    gd().装备功法(1, skill("active_phy_001").duplicate(true));
    gd().确保主动技能默认装备();
    EXPECT_EQ(slot(1).get_string("id"), "active_phy_001");
}

TEST_F(SkillTest, DefaultFireballMissingFromTheCatalogueIsSkipped) {
    gd().确保主动技能默认装备();
    // The loadout is padded to four slots even though there is nothing to put into it.
    EXPECT_EQ(gd().已装备功法.size(), 4u);
    EXPECT_TRUE(slot(1).empty());
    EXPECT_FALSE(gd().检查功法解锁("active_mag_001"));
    EXPECT_TRUE(logs().contains("[默认主动技能] 未找到火球术配置，跳过默认装备"));
}

TEST_F(SkillTest, UnlockWithMaterialsSavesSkillsAndInventory) {
    load_catalogue();
    record_events("功法已解锁");
    gd().设置等级(5);
    give("skill_002", 3);
    ASSERT_TRUE(gd().消耗材料解锁功法("active_phy_001"));
    // Two of the three materials are consumed, which leaves one.
    EXPECT_EQ(held("skill_002"), 1);
    EXPECT_TRUE(gd().检查功法解锁("active_phy_001"));
    ASSERT_EQ(gd().已学习功法.size(), 1u);
    // The learned list keeps a separate copy, while the event hands out the catalogue record
    // itself, so a listener that edits its payload edits the catalogue.
    EXPECT_FALSE(gd().已学习功法[0].as_dict().same(skill("active_phy_001")));
    ASSERT_EQ(event_count("功法已解锁"), 1u);
    EXPECT_TRUE(events("功法已解锁")[0].as_dict().same(skill("active_phy_001"))) << "the catalogue record itself";
    EXPECT_EQ(save_count("skills"), 1u);
    EXPECT_EQ(save_count("inventory"), 1u) << "the consumed materials must reach the inventory shard";
    EXPECT_TRUE(logs().contains("[功法解锁] 成功解锁: 崩山击"));
    // Counting save requests does not prove that anything was written, so the shard files of the
    // current slot are looked up as well.
    for (const char* shard : {"skills", "inventory"}) {
        EXPECT_TRUE(engine::UserDir::exists(SaveManager::分片路径(SaveManager::当前槽位, shard))) << shard;
    }
}

TEST_F(SkillTest, UnlockRefusalsChangeNothing) {
    load_catalogue();
    give("skill_002", 1);
    EXPECT_FALSE(gd().消耗材料解锁功法("nope"));
    EXPECT_TRUE(logs().contains("[功法解锁] 未找到功法: nope"));
    // Level and materials are both insufficient here, yet the level is what gets reported. Once
    // the level is raised, the same call reaches the material check and fails there.
    EXPECT_FALSE(gd().消耗材料解锁功法("active_phy_001"));
    EXPECT_TRUE(logs().contains("[功法解锁] 等级不足: 崩山击 (需要等级 5)"));
    gd().设置等级(5);
    EXPECT_FALSE(gd().消耗材料解锁功法("active_phy_001"));
    EXPECT_TRUE(logs().contains("[功法解锁] 材料不足: 崩山击"));
    EXPECT_EQ(held("skill_002"), 1);
    EXPECT_TRUE(gd().已学习功法.empty());
    EXPECT_TRUE(saves().empty());
}

TEST_F(SkillTest, UnlockingTwiceLearnsOnceAndTakesMaterialsOnce) {
    load_catalogue();
    gd().设置等级(5);
    give("skill_002", 4);
    ASSERT_TRUE(gd().消耗材料解锁功法("active_phy_001"));
    // Clearing the recorded saves makes the later emptiness check speak for the second attempt
    // alone.
    clear_saves();
    EXPECT_FALSE(gd().消耗材料解锁功法("active_phy_001"));
    EXPECT_EQ(held("skill_002"), 2);
    EXPECT_EQ(gd().已学习功法.size(), 1u);
    EXPECT_TRUE(saves().empty());
    EXPECT_TRUE(logs().contains("[功法解锁] 已解锁，无需重复解锁: 崩山击"));
}

TEST_F(SkillTest, ExplicitMaterialListReplacesTheSkillsOwn) {
    load_catalogue();
    gd().设置等级(5);
    give("skill_002", 5);
    give("skill_001", 4);
    // The list passed in replaces the skill's own and is not added to it: 4 - 3 = 1 of skill_001
    // remains, and all five of skill_002 stay.
    ASSERT_TRUE(gd().消耗材料解锁功法("active_phy_001", Dictionary{{"skill_001", 3}}));
    EXPECT_EQ(held("skill_001"), 1);
    EXPECT_EQ(held("skill_002"), 5);

    // Without materials only the skills shard is written.
    clear_saves();
    ASSERT_TRUE(gd().消耗材料解锁功法("passive_001"));
    EXPECT_EQ(saves(), (std::vector<std::string>{"skills"}));
}

TEST_F(SkillTest, AutoUnlockGrantsEachSkillOnceInCatalogueOrder) {
    load_catalogue();
    record_events("功法已解锁");
    record_events("技能学习");
    gd().设置等级(5);
    // Each locked skill needs two, so the first one in the catalogue takes two and leaves one,
    // which is too few for the second.
    give("skill_002", 3);  // enough for one of the two locked skills
    gd().自动解锁功法();

    std::vector<std::string> ids;
    for (const Variant& e : events("功法已解锁")) ids.push_back(e.as_dict().get_string("id"));
    // The order of the list matters, because it decides which skill gets the scarce materials. The
    // disabled skill and the one without an id do not appear.
    EXPECT_EQ(ids, (std::vector<std::string>{"active_mag_001", "passive_001", "aura_001", "active_phy_001"}));
    EXPECT_FALSE(gd().检查功法解锁("active_mag_002")) << "the earlier skill used up the materials";
    EXPECT_FALSE(gd().检查功法解锁("off_001"));
    EXPECT_EQ(held("skill_002"), 1);
    // The unlock event fires for each skill, but the closing event and the save of each shard
    // happen once for the whole batch.
    EXPECT_EQ(event_count("技能学习"), 1u);
    EXPECT_EQ(save_count("skills"), 1u);
    EXPECT_EQ(save_count("inventory"), 1u);
    EXPECT_TRUE(logs().contains("[功法解锁] 自动解锁 4 个功法"));

    // Nothing left to unlock: no event per skill, no save, still the closing event.
    clear_saves();
    gd().自动解锁功法();
    EXPECT_EQ(event_count("功法已解锁"), 4u);
    EXPECT_EQ(event_count("技能学习"), 2u);
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(gd().已学习功法.size(), 4u);
}

TEST_F(SkillTest, MaterialCheckUsesWholeCounts) {
    give("skill_001", 2);
    EXPECT_TRUE(gd().检查解锁材料是否足够(Dictionary()));
    // The required 2.9 is cut to 2, so two held pieces are enough. An empty list passes, and one
    // missing material fails the whole list.
    EXPECT_TRUE(gd().检查解锁材料是否足够(Dictionary{{"skill_001", 2.9}}));
    EXPECT_FALSE(gd().检查解锁材料是否足够(Dictionary{{"skill_001", 3}}));
    EXPECT_FALSE(gd().检查解锁材料是否足够(Dictionary{{"skill_001", 1}, {"skill_009", 1}}));
    gd().设置等级(4);
    EXPECT_TRUE(gd().检查等级是否满足(4));
    EXPECT_FALSE(gd().检查等级是否满足(5));
}

TEST_F(SkillTest, GemLookupsSearchTheSocketsInSlotOrder) {
    // The sockets are deliberately malformed: a string in place of the array, then an empty
    // dictionary and a number beside a real gem. The search has to step over these and go on to
    // later sockets and slots.
    gd().装备功法(0, Dictionary{{"id", "s0"}, {"name", "普攻"}, {"gems", "broken"}});
    gd().装备功法(1, Dictionary{{"id", "s1"}, {"name", "火球术"}, {"gems", Array{Dictionary(), 7, gem("g1")}}});
    gd().装备功法(3, Dictionary{{"id", "s3"}, {"gems", Array{gem("g1"), gem("g3")}}});
    EXPECT_TRUE(gd().宝石是否已装备(gem("g1")));
    // g1 sits in slots 1 and 3, and the lower slot gives the name.
    EXPECT_EQ(gd().获取宝石装备功法名(gem("g1")), "火球术");
    EXPECT_TRUE(gd().宝石是否已装备(gem("g3")));
    EXPECT_EQ(gd().获取宝石装备功法名(gem("g3")), "") << "the skill there has no name";
    EXPECT_FALSE(gd().宝石是否已装备(gem("g9")));
    // Gems are matched by id, so a record that carries just a matching name is not found.
    EXPECT_FALSE(gd().宝石是否已装备(Dictionary{{"name", "g1"}}));
    EXPECT_EQ(gd().获取宝石装备功法名(Dictionary()), "");
}

TEST_F(SkillTest, RandomIdAndRarity) {
    for (int i = 0; i < 20; ++i) {
        const std::string id = GlobalData::_生成随机八位字符();
        ASSERT_EQ(id.size(), 8u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
    // If the characters are drawn evenly, two ids coincide once in 16^8, or about 4.3 billion,
    // pairs, so a chance failure is negligible.
    EXPECT_NE(GlobalData::_生成随机八位字符(), GlobalData::_生成随机八位字符());
    // 橙色 and the empty string have no rarity of their own and fall back to 普通.
    const std::pair<const char*, const char*> table[] = {
        {"白色", "普通"}, {"蓝色", "稀有"}, {"黄色", "史诗"}, {"橙色", "普通"}, {"", "普通"}};
    for (const auto& [quality, rarity] : table) EXPECT_EQ(gd()._品质转稀有度(quality), rarity) << quality;
}

}  // namespace
