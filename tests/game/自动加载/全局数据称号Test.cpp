/*
 * Checks titles, wings, the aura skill, pets and the syncing of account data into them. The tests
 * write small JSON files, load them into the GlobalData tables and compare the bonuses, worn
 * slots, events, saves and log lines that follow. Level titles and special titles sit in separate
 * slots, and special ones are owned and cached by name but worn by id. The name of a worn special
 * title reaches the cloud node at the end of the frame, so those tests call step() before they
 * look.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "game/GrowthFixture.h"
#include "game/自动加载/全局数据.h"
#include "platform/CloudSave.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

// The add-on's node offering the account-field update; records each call.
class FakeCloud : public engine::Node, public cloud::AccountFieldUpdater {
public:
    // The node takes the name cloud::节点名 because the sender finds the add-on in the tree under
    // that name.
    FakeCloud() : Node(cloud::节点名) {}
    void update_account_field(std::string_view field, const Variant& value) override {
        // The value is kept as text, so a cleared title shows up as an empty string.
        calls.emplace_back(std::string(field), value.as_string());
    }
    std::vector<std::pair<std::string, std::string>> calls;
};

class TitleTest : public test::GrowthFixture {
protected:
    // Loads eight titles whose order matters: two share level 0 and two share level 50 to test
    // ties, and neg sits at index 5, where a later test removes it. Titles without a 分类 count as
    // level titles, while sp and odd are of other kinds.
    void load_titles() {
        write("数据/称号.json", R"([
          {"id": "t0", "名称": "炼气期", "解锁等级": 0, "加成": {"基础生命值": 10}},
          {"id": "t0b", "名称": "修炼者", "解锁等级": 0},
          {"id": "t10", "名称": "筑基期", "解锁等级": 10, "加成": {"基础攻击力": 5, "旋风斩伤害": 2.5}},
          {"id": "t50a", "名称": "金丹期", "解锁等级": 50},
          {"id": "t50b", "名称": "元婴期", "解锁等级": 50, "加成": {"基础灵力": 3}},
          {"id": "neg", "名称": "负数", "解锁等级": -5},
          {"id": "sp", "名称": "天选之人", "分类": "特殊称号", "解锁等级": 55, "加成": {"基础生命值": 999}},
          {"id": "odd", "名称": "别类", "分类": "活动称号", "解锁等级": 20}
        ])");
        gd()._加载称号数据();
        ASSERT_EQ(gd().称号表.size(), 8u);
    }
    FakeCloud* add_cloud() { return root()->add_child(new FakeCloud()); }
};

TEST_F(TitleTest, LevelTitleForALevel) {
    // With no titles loaded the name falls back to a built-in one, whatever the level.
    EXPECT_EQ(gd().获取当前称号(1), "炼气期") << "an empty table";
    EXPECT_EQ(gd().获取当前称号(100000), "炼气期");
    load_titles();
    // The title with the highest 解锁等级 not above the player's level wins. At 49, odd (20) would
    // beat t10 (10) if its kind counted, and at 60, sp (55) would beat the two at 50.
    const std::pair<int64_t, const char*> cases[] = {
        {1, "修炼者"},    // the later of two at 0
        {9, "修炼者"},
        {10, "筑基期"},
        {49, "筑基期"},   // the other kinds at 20 and 55 do not count
        {60, "元婴期"},   // a tie at 50: the later title
    };
    for (const auto& [level, name] : cases) EXPECT_EQ(gd().获取当前称号(level), name) << level;
}

TEST_F(TitleTest, MostBasicTitleIsTheFirstOfTheLowest) {
    EXPECT_EQ(gd()._获取最基础称号ID(), "");
    load_titles();
    EXPECT_EQ(gd()._获取最基础称号ID(), "neg");
    // With neg gone the lowest level is 0, shared by t0 and t0b. Here the earlier title wins a
    // tie, the reverse of the rule for the current title.
    gd().称号表.remove_at(5);
    EXPECT_EQ(gd()._获取最基础称号ID(), "t0");
}

TEST_F(TitleTest, TitleBonusByLevelTakesAnyKind) {
    load_titles();
    EXPECT_EQ(gd().获取称号加成(12).get_int("基础攻击力"), 5);
    EXPECT_EQ(gd().获取称号加成(50).get_int("基础灵力"), 3);
    EXPECT_EQ(gd().获取称号加成(56).get_int("基础生命值"), 999) << "the special title counts here";
    // Level -10 lies below even neg at -5, so no title applies.
    EXPECT_TRUE(gd().获取称号加成(-10).empty());
}

TEST_F(TitleTest, WearRulesAndRefusals) {
    load_titles();
    record_events("称号佩戴变更");
    // Level 20 meets t10 and just meets odd, but not t50a.
    gd().设置等级(20);

    gd().佩戴称号("t50a");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[称号] 佩戴被拒绝：等级不满足 50"));
    gd().佩戴称号("sp");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[称号] 佩戴被拒绝：账号未拥有此特殊称号"));
    // An unknown id changes nothing: after all three refusals there is still no event and no save.
    gd().佩戴称号("missing");
    EXPECT_EQ(event_count("称号佩戴变更"), 0u);
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(gd().当前佩戴称号, "");

    gd().佩戴称号("t10");
    // Ownership is recorded by title name, while wearing asks for the id.
    gd().已拥有特殊称号.push_back("天选之人");
    gd().佩戴称号("sp");  // the level does not matter for a special title
    EXPECT_EQ(gd().当前佩戴称号, "t10") << "the two slots are independent";
    EXPECT_EQ(gd().当前佩戴特殊称号, "sp");
    EXPECT_EQ(gd().获取佩戴称号名称(), "筑基期");
    EXPECT_EQ(gd().获取佩戴特殊称号名称(), "天选之人");
    gd().佩戴称号("odd");  // another kind wears like a level title
    // odd replaces t10, since both use the ordinary slot; the special slot is left alone.
    EXPECT_EQ(gd().当前佩戴称号, "odd");
    ASSERT_EQ(event_count("称号佩戴变更"), 3u);
    EXPECT_EQ(events("称号佩戴变更")[1].as_dict().get_string("称号ID"), "sp");
    // Three titles were accepted, so three saves and three events; the refusals added none.
    EXPECT_EQ(save_count("player"), 3u);
}

TEST_F(TitleTest, SpecialTitleNameGoesToTheAddOnAtTheEndOfTheFrame) {
    load_titles();
    gd().佩戴称号("");  // without the add-on nothing is sent, nothing breaks
    FakeCloud* cloud = add_cloud();
    gd().已拥有特殊称号.push_back("天选之人");
    gd().佩戴称号("sp");
    gd().佩戴称号("t0");  // a level title sends nothing
    // The call waits for the end of the frame, so a caller must not expect the field to be sent
    // when 佩戴称号 returns.
    EXPECT_TRUE(cloud->calls.empty()) << "deferred";
    step();
    ASSERT_EQ(cloud->calls.size(), 1u);
    EXPECT_EQ(cloud->calls[0], (std::pair<std::string, std::string>{"当前佩戴特殊称号", "天选之人"}));

    record_events("称号佩戴变更");
    clear_saves();
    // An empty id clears both slots at once, yet gives one save and one event.
    gd().佩戴称号("");
    EXPECT_EQ(gd().当前佩戴称号, "");
    EXPECT_EQ(gd().当前佩戴特殊称号, "");
    EXPECT_EQ(saves(), (std::vector<std::string>{"player"}));
    ASSERT_EQ(event_count("称号佩戴变更"), 1u);
    EXPECT_EQ(events("称号佩戴变更")[0].as_dict().get_string("称号ID"), "");
    step();
    ASSERT_EQ(cloud->calls.size(), 2u);
    // Taking the title off must also be sent, as an empty name, or the account would keep the old
    // one.
    EXPECT_EQ(cloud->calls[1].second, "");
}

TEST_F(TitleTest, AddOnWithoutTheUpdateGetsNothing) {
    load_titles();
    // This node has the right name but does not implement AccountFieldUpdater, so the sender has
    // to test for the interface before it calls.
    root()->add_child(new engine::Node(cloud::节点名));
    gd().佩戴称号("");
    step();
    EXPECT_EQ(gd().当前佩戴称号, "");
}

TEST_F(TitleTest, WornBonusMergesBothSlotsAsReals) {
    load_titles();
    EXPECT_TRUE(gd().获取佩戴称号加成().empty());
    gd().当前佩戴称号 = "t10";
    gd().当前佩戴特殊称号 = "sp";
    // The cache is keyed by title name, not by id. The bonus of sp comes from here, so its own 999
    // life in the title file is left out.
    gd().特殊称号加成缓存 = Dictionary{{"天选之人", Dictionary{{"基础攻击力", 7}, {"移速百分比", 3}}}};
    const Dictionary b = gd().获取佩戴称号加成();
    EXPECT_TRUE(b.get("基础攻击力").is_float());
    // 5 from t10 plus 7 from the cache; the sum is a float although both inputs are whole numbers.
    EXPECT_DOUBLE_EQ(b.get_float("基础攻击力"), 12.0);
    EXPECT_DOUBLE_EQ(b.get_float("旋风斩伤害"), 2.5);
    EXPECT_DOUBLE_EQ(b.get_float("移速百分比"), 3.0);
    EXPECT_FALSE(b.has("基础生命值")) << "a special title's own 加成 is not used";
    EXPECT_EQ(gd()._获取特殊称号加成("sp").get_int("基础攻击力"), 7);

    // Worn ids that the table no longer holds give no bonus and no name instead of failing.
    gd().当前佩戴称号 = "gone";
    gd().当前佩戴特殊称号 = "gone";
    EXPECT_TRUE(gd().获取佩戴称号加成().empty());
    EXPECT_EQ(gd().获取佩戴称号名称(), "");
}

TEST_F(TitleTest, TitleFileProblems) {
    gd()._加载称号数据();
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 称号配置 JSON 不存在: 数据/称号.json"));
    load_titles();
    // Valid JSON of the wrong shape: the loader expects a bare list here, not an object.
    write("数据/称号.json", R"({"titles": []})");
    gd()._加载称号数据();
    EXPECT_EQ(gd().称号表.size(), 8u) << "a non-list leaves the table as it was";
    write("数据/称号.json", "[");
    gd()._加载称号数据();
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[GlobalData] 称号配置 JSON 解析失败"));
    // The old table survives a parse failure too, because it is replaced after a good read.
    EXPECT_EQ(gd().称号表.size(), 8u);
}

class WingTest : public test::GrowthFixture {};

TEST_F(WingTest, OwnedWingsAddUpCutToWholeValues) {
    write("数据/翅膀列表.json", R"({"wings": [
        {"id": "天使翅膀", "effects": [{"type": "attack_boost", "value": 10}, {"type": "hp_boost", "value": 7.9},
                                       {"type": "mystery", "value": 50}]},
        {"id": "恶魔翅膀", "effects": [{"type": "attack_boost", "value": 10}, {"type": "crit_damage_boost"}]},
        {"effects": [{"type": "attack_boost", "value": 1000}]}
      ]})");
    gd()._加载翅膀配置();
    // The wing without an id is dropped, so its 1000 cannot reach the sums.
    EXPECT_EQ(gd().翅膀配置表.size(), 2u);
    // The last id has no configuration and is skipped.
    gd().已拥有翅膀 = Array{"天使翅膀", "恶魔翅膀", "不存在"};
    gd().隐藏翅膀 = true;  // hiding them on screen changes nothing
    const Dictionary b = gd().获取翅膀加成();
    // The two attack boosts add up to 10 + 10 = 20. Below, 7.9 is cut to 7, and the crit effect
    // without a value still makes an entry of 0, while the unknown type makes none.
    EXPECT_EQ(b.get("攻击力_百分比"), Variant(20));
    EXPECT_EQ(b.get("生命值_百分比"), Variant(7));
    EXPECT_EQ(b.get("暴击伤害_百分比"), Variant(0));
    EXPECT_EQ(b.size(), 3u);
    EXPECT_EQ(gd().获取翅膀配置("恶魔翅膀").get_array("effects").size(), 2u);
    EXPECT_TRUE(gd().获取翅膀配置("无").empty());
    // The player record reports the same bonus through its own method.
    EXPECT_EQ(gd().玩家._获取翅膀加成().get_int("攻击力_百分比"), 20);
}

TEST_F(WingTest, AnEmptyTableIsReadAgainOnEveryRequest) {
    gd().已拥有翅膀 = Array{"天使翅膀"};
    EXPECT_TRUE(gd().获取翅膀加成().empty());
    EXPECT_TRUE(gd().获取翅膀加成().empty());
    // One log line per request proves that the file was looked for both times.
    EXPECT_EQ(logs().count("[GlobalData] 翅膀配置 JSON 不存在: 数据/翅膀列表.json"), 2u);
    write("数据/翅膀列表.json", R"({"wings": [{"id": "天使翅膀", "effects": [{"type": "speed_boost", "value": 4}]}]})");
    EXPECT_EQ(gd().获取翅膀加成().get_int("移动速度_百分比"), 4);
    write("数据/翅膀列表.json", "{");
    // A filled table is not read again, so it is emptied to make the next request meet the broken
    // file.
    gd().翅膀配置表.clear();
    gd().获取翅膀配置("天使翅膀");
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[GlobalData] 翅膀配置 JSON 解析失败"));
}

class AuraTest : public test::GrowthFixture {};

TEST_F(AuraTest, SlotThreeSkillGrowsByItsPerLevelIncrement) {
    EXPECT_EQ(gd().获取光环生命加成百分比(), 0);
    // Without an aura both keys are still present, so callers can read them without a check.
    EXPECT_EQ(gd().获取光环攻击加成(), (Dictionary{{"固定", 0}, {"百分比", 0.0}}));
    const int64_t life_before = gd().玩家.获取最大生命();
    // At level 3 an effect gains two increments, one per level above the first. Life is 0.05 + 2 x
    // 0.01 = 0.07, read as 7 percent; fixed attack is 10 + 2 x 2.5 = 15; dodge is 0.03 + 2 x 0.01
    // = 0.05. The milestone at 3 is not added, or life would be 107.
    gd().装备功法(3, Dictionary{
                         {"id", "aura_004"},
                         {"level", 3},
                         {"effects", Dictionary{{"hp_pct_boost", 0.05},
                                                {"atk_pct_boost", 0.1},
                                                {"atk_boost_aura", 10},
                                                {"def_boost_aura", 4.9},
                                                {"def_pct_boost", 0.02},
                                                {"dodge_pct_boost", 0.03}}},
                         {"upgrade", Dictionary{{"per_level", Dictionary{{"hp_pct_boost", 0.01},
                                                                         {"atk_boost_aura", 2.5},
                                                                         {"dodge_pct_boost", 0.01}}},
                                                {"milestones", Dictionary{{"3", Dictionary{{"hp_pct_boost", 1.0}}}}}}},
                     });
    EXPECT_EQ(gd().获取光环生命加成百分比(), 7);
    const Dictionary atk = gd().获取光环攻击加成();
    EXPECT_EQ(atk.get("固定"), Variant(15));
    EXPECT_DOUBLE_EQ(atk.get_float("百分比"), 0.1);
    const Dictionary def = gd().获取光环防御加成();
    // No increment applies here, and 4.9 is cut to 4.
    EXPECT_EQ(def.get("固定"), Variant(4));
    EXPECT_DOUBLE_EQ(def.get_float("百分比"), 0.02);
    EXPECT_DOUBLE_EQ(gd().获取光环闪避加成(), 0.05);
    // 200 x (1 + (5 of the pet-less bonus + 7) / 100).
    EXPECT_EQ(life_before, 210);
    EXPECT_EQ(gd().玩家.获取最大生命(), 224) << "the player record applies the life percentage";

    gd().卸下功法(3);
    EXPECT_EQ(gd().获取光环生命加成百分比(), 0);
    EXPECT_DOUBLE_EQ(gd().获取光环闪避加成(), 0.0);
}

class PetTest : public test::GrowthFixture {
protected:
    // Writes both files before loading either. One pet and one skill lack an id and must be
    // dropped, and pet a names a skill that does not exist.
    void load_pets() {
        write("数据/灵宠配置.json", R"({"pets": [
            {"id": "a", "name": "小白", "skills": ["s1", "missing", "s2"]},
            {"id": "b", "name": "小黑"},
            {"name": "无编号"},
            {"id": "c", "name": "小花"}
          ]})");
        write("数据/灵宠技能表.json", R"({"skills": [{"id": "s1", "name": "撕咬"}, {"id": "s2"}, {"name": "x"}]})");
        gd()._加载灵宠配置();
        gd()._加载灵宠技能表();
    }
    // Ids in list order, so the tests can check the order as well as the content.
    std::vector<std::string> owned_ids() {
        std::vector<std::string> out;
        for (const Variant& p : gd().已拥有灵宠) out.push_back(p.as_dict().get_string("id"));
        return out;
    }
};

TEST_F(PetTest, EveryConfiguredPetIsOwnedAsACopy) {
    load_pets();
    EXPECT_EQ(owned_ids(), (std::vector<std::string>{"a", "b", "c"}));
    // same() compares identity: the owned pet is a separate record, so changing it leaves the
    // configuration intact.
    EXPECT_FALSE(gd().已拥有灵宠[0].as_dict().same(gd().获取灵宠配置("a")));
    EXPECT_EQ(gd().灵宠技能表.size(), 2u);
    const Array skills = gd().获取灵宠技能列表(gd().获取灵宠配置("a"));
    // The unknown skill id is skipped and the other two keep their order.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].as_dict().get_string("name"), "撕咬");
    EXPECT_EQ(skills[1].as_dict().get_string("id"), "s2");
    EXPECT_TRUE(gd().获取灵宠配置("z").empty());
}

TEST_F(PetTest, EmptyTablesAreReadAgainWhenAsked) {
    write("数据/灵宠配置.json", R"({"pets": [{"id": "a"}]})");
    write("数据/灵宠技能表.json", R"([{"id": "s1", "power": 80}])");
    gd().已拥有灵宠 = Array{Dictionary{{"id", "zz"}}};
    // The lookup finds an empty table and loads the file, which also replaces the owned list set
    // above.
    EXPECT_EQ(gd().获取灵宠配置("a").get_string("id"), "a");
    EXPECT_EQ(owned_ids(), (std::vector<std::string>{"a"})) << "a reload also resets the owned pets";
    EXPECT_EQ(gd().获取灵宠技能("s1").get_int("power"), 80) << "a bare list is accepted";
}

TEST_F(PetTest, PetFileProblemsGoToTheErrorChannel) {
    gd()._加载灵宠配置();
    gd()._加载灵宠技能表();
    // Missing pet files are logged as errors, whereas a missing title file is a warning.
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[GlobalData] 灵宠配置 JSON 不存在: 数据/灵宠配置.json"));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[GlobalData] 灵宠技能表 JSON 不存在: 数据/灵宠技能表.json"));
    write("数据/灵宠配置.json", "{");
    gd()._加载灵宠配置();
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[GlobalData] 灵宠配置 JSON 解析失败"));
}

TEST_F(PetTest, FollowAndStop) {
    load_pets();
    record_events("灵宠跟随变更");
    const Dictionary pet = gd().已拥有灵宠[1].as_dict();
    gd().设置跟随灵宠(pet);
    // The followed pet is the very record passed in, not a copy.
    EXPECT_TRUE(gd().当前灵宠.same(pet));
    gd().取消灵宠跟随();
    EXPECT_TRUE(gd().当前灵宠.empty());
    ASSERT_EQ(event_count("灵宠跟随变更"), 2u);
    EXPECT_TRUE(events("灵宠跟随变更")[0].as_dict().get_bool("跟随"));
    EXPECT_TRUE(events("灵宠跟随变更")[0].as_dict().get_dict("灵宠").same(pet));
    EXPECT_EQ(events("灵宠跟随变更")[1].as_dict(), (Dictionary{{"跟随", false}, {"灵宠", Dictionary()}}));
    // Following a pet changes state and sends an event but does not save.
    EXPECT_TRUE(saves().empty());
    EXPECT_TRUE(GlobalData::_灵宠已在列表(gd().已拥有灵宠, "c"));
    EXPECT_FALSE(GlobalData::_灵宠已在列表(gd().已拥有灵宠, "x"));
}

class AccountSyncTest : public PetTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because the lines after it use gd() and write
        // data files.
        PetTest::SetUp();
        write("数据/称号.json", R"([{"id": "sp", "名称": "天选之人", "分类": "特殊称号"},
                                    {"id": "sp2", "名称": "氪金大佬", "分类": "特殊称号"}])");
        gd()._加载称号数据();
        load_pets();
    }
};

TEST_F(AccountSyncTest, AccountPetsKeepOrderAndFillUnknownIds) {
    record_events("账号数据已更新");
    gd().已拥有翅膀 = Array{"天使翅膀"};
    // b is already owned and stays first, a and c are dropped, and x is appended once despite its
    // two mentions. With no configuration for x, its id serves as its name.
    gd().同步账号数据(Dictionary{{"灵宠", Array{"x", "b", "x"}}});
    ASSERT_EQ(owned_ids(), (std::vector<std::string>{"b", "x"}));
    EXPECT_EQ(gd().已拥有灵宠[1].as_dict(), (Dictionary{{"id", "x"}, {"name", "x"}}));
    EXPECT_EQ(gd().已拥有翅膀, (Array{"天使翅膀"})) << "no wing list keeps the owned wings";
    ASSERT_EQ(event_count("账号数据已更新"), 1u);
    EXPECT_EQ(events("账号数据已更新")[0].as_dict().get_int("wing_count"), 1);

    gd().同步账号数据(Dictionary{{"灵宠", Array{"c", "a"}}});
    // Neither c nor a was owned any more, so both are appended in the order of the account's list.
    EXPECT_EQ(owned_ids(), (std::vector<std::string>{"c", "a"})) << "a configured pet missing from the list is added";
    gd().同步账号数据(Dictionary{{"灵宠", Array()}, {"翅膀", Array{"恶魔翅膀"}}});
    // An empty pet list leaves the pets as they are, while a wing list replaces the wings.
    EXPECT_EQ(owned_ids(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(gd().已拥有翅膀, (Array{"恶魔翅膀"}));
    EXPECT_TRUE(saves().empty());
}

TEST_F(AccountSyncTest, SpecialTitlesFollowTheAccount) {
    Dictionary bonus{{"天选之人", Dictionary{{"基础攻击力", 5}}}};
    gd().同步账号数据(Dictionary{{"特殊称号", Array{"天选之人", "天选之人", "氪金大佬"}},
                                 {"特殊称号加成", bonus},
                                 {"当前佩戴特殊称号", "天选之人"}});
    EXPECT_EQ(gd().已拥有特殊称号, (Array{"天选之人", "氪金大佬"}));
    // The account names the worn title; the sync turns the name into the id that the slot holds.
    EXPECT_EQ(gd().当前佩戴特殊称号, "sp");
    EXPECT_EQ(gd().获取佩戴称号加成().get_float("基础攻击力"), 5.0);
    // Changes the caller's nested record after the sync, which would alter the bonus if the cache
    // shared it.
    bonus.get_dict("天选之人").set("基础攻击力", 50);
    EXPECT_EQ(gd().获取佩戴称号加成().get_float("基础攻击力"), 5.0) << "the cache is a deep copy";

    // A worn name the account does not own, or that no title carries, is taken off.
    gd().同步账号数据(Dictionary{{"特殊称号", Array{"氪金大佬"}}, {"当前佩戴特殊称号", "天选之人"}});
    EXPECT_EQ(gd().当前佩戴特殊称号, "");
    EXPECT_TRUE(gd().特殊称号加成缓存.empty());
    // 幽灵 is owned but has no entry in the title table, so there is no id to wear.
    gd().同步账号数据(Dictionary{{"特殊称号", Array{"幽灵"}}, {"当前佩戴特殊称号", "幽灵"}});
    EXPECT_EQ(gd().当前佩戴特殊称号, "");

    // Account data without special titles clears them and the worn one.
    gd().同步账号数据(Dictionary{{"特殊称号", Array{"氪金大佬"}}, {"当前佩戴特殊称号", "氪金大佬"}});
    EXPECT_EQ(gd().当前佩戴特殊称号, "sp2");
    // Data that has content but no title keys counts as an account without special titles, unlike
    // the wholly empty data that changes nothing.
    gd().同步账号数据(Dictionary{{"翅膀", Array{"天使翅膀"}}});
    EXPECT_TRUE(gd().已拥有特殊称号.empty());
    EXPECT_EQ(gd().当前佩戴特殊称号, "");
}

TEST_F(AccountSyncTest, EmptyDataChangesNothingAndTheTitlePartIsQuiet) {
    record_events("账号数据已更新");
    gd().已拥有特殊称号 = Array{"天选之人"};
    gd().同步账号数据(Dictionary());
    gd().同步特殊称号数据(Dictionary());
    EXPECT_EQ(gd().已拥有特殊称号.size(), 1u);
    EXPECT_EQ(owned_ids().size(), 3u);
    logs().clear();
    // The pet list is there to be ignored: this method handles titles and leaves the rest, the
    // event and the log untouched.
    gd().同步特殊称号数据(Dictionary{{"特殊称号", Array{"氪金大佬"}}, {"灵宠", Array{"b"}}});
    EXPECT_EQ(gd().已拥有特殊称号, (Array{"氪金大佬"}));
    EXPECT_EQ(owned_ids().size(), 3u) << "the title part alone";
    EXPECT_EQ(event_count("账号数据已更新"), 0u);
    EXPECT_TRUE(logs().lines().empty());
}

}  // namespace
