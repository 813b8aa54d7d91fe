/*
 * Drives the two potion slots of a running fight and checks healing, cooldowns, automatic
 * drinking, timed buffs and the look of the slots. The worn potions in the player record are
 * loaded into the slots when the fight opens; a test may also place a potion straight into a slot.
 * A use changes the player record and the hero together and starts that slot's cooldown, which is
 * mirrored in the player record so that it survives a change of stage. Tests that drink repeatedly
 * therefore clear the cooldowns in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/UI/buff显示.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗消耗品.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/首关战斗Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

// Builds a complete potion record. A value of 0 stands for a potion without a strength of its own,
// which the use then fills in from the tier word in the name.
Dictionary potion(std::string_view name, std::string_view type, std::string_view kind, int64_t value,
                  int64_t count = 3) {
    return Dictionary{{"id", "pot_1"},          {"name", name},         {"type", "药剂"},         {"count", count},
                      {"效果类型", type},       {"基础效果类型", kind}, {"基础效果值", value}};
}

// A fight of map 1 with the two worn potions, its battle manager stopped so that no monster
// moves or strikes while the potions are tried.
class FightPotionTest : public 首关战斗Fixture {
protected:
    FightPotionTest() : 首关战斗Fixture({.自动战斗 = false}) {}
    // The potions must be worn before the fight starts, because the slots are filled from the
    // player record at that point. An empty second record leaves slot 1 empty.
    战斗场景* open(const Dictionary& first, const Dictionary& second = Dictionary()) {
        gd().已装备栏.set("药剂1", first);
        gd().已装备栏.set("药剂2", second);
        auto* s = 开战();
        s->管理器()->set_process(false);
        return s;
    }
    // The life cap and the hero's life, in the player record and on the hero alike.
    void set_life(战斗场景* s, int64_t cap, int64_t life) {
        // The base life that gives this cap with the fresh player's bonuses.
        for (int64_t base = cap; base > cap / 2 && gd().最大生命() != cap; --base) gd().设置最大生命(base);
        ASSERT_EQ(gd().最大生命(), cap);
        主角* hero = s->当前主角();
        // The hero holds his own copy of cap and life, so both are written beside the player
        // record.
        hero->最大生命 = cap;
        hero->当前生命 = life;
        gd().设置当前生命(life);
    }
    static std::string count_text(战斗场景* s, int slot) { return s->_消耗品槽数量[size_t(slot)]->text(); }
};

TEST_F(FightPotionTest, LifePotionsHealByPercentOrFlatAndNeverPastTheCap) {
    战斗场景* s = open(Dictionary());
    struct Case {
        int64_t cap, life;
        const char* kind;
        int64_t value;
        const char* name;
        int64_t expected;
        const char* shown;
    };
    const Case cases[] = {
        {1000, 900, "百分比", 20, "初级回春丹", 1000, "使用了 初级回春丹，恢复 20% 生命"},  // 200 capped
        {999, 100, "百分比", 33, "回春丹", 430, "使用了 回春丹，恢复 33% 生命"},            // 329.67 up to 330
        {1000, 100, "百分比", 0, "高级回春丹", 600, "使用了 高级回春丹，恢复 50% 生命"},    // tier value
        {1000, 100, "固定", 500, "回春丹", 600, "使用了 回春丹，恢复 500 生命"},            // a flat amount
        {1000, 100, "固定", 0, "回春丹", 300, "使用了 回春丹，恢复 20% 生命"},              // no tier word: 20 %
    };
    for (const Case& c : cases) {
        set_life(s, c.cap, c.life);
        // Without this, the cooldown from the previous row would refuse the next drink.
        s->战斗消耗品->清空药剂冷却();
        s->战斗消耗品->放置消耗品(0, potion(c.name, "heal_hp", c.kind, c.value));
        s->战斗消耗品->_on_消耗品使用(0);
        EXPECT_EQ(gd().当前生命(), c.expected) << c.name << c.value;
        EXPECT_EQ(s->当前主角()->当前生命, c.expected) << c.name << c.value;
        EXPECT_EQ(提示(s), c.shown);
    }
    // A value of 0 is replaced by the tier's default, 50 for the high tier, and the replacement is
    // logged.
    EXPECT_TRUE(logs().contains("[喝药兼容] 药剂=高级回春丹 基础效果值=0, 按等级补默认值=50"));
    EXPECT_NE(日志(s).find("装备了 回春丹 到快捷栏"), std::string::npos);
}

TEST_F(FightPotionTest, ManaPotionsFillUpToTheSealedCapAndTheOrbFollows) {
    战斗场景* s = open(Dictionary());
    const int64_t cap = gd().最大灵力();
    // Leaves room for the first row, 5 + 10 = 15, to stay below the cap.
    ASSERT_GT(cap, 20);
    struct Case {
        const char* kind;
        int64_t value, before, expected;
    };
    // (cap * 50 + 99) / 100 is half the cap rounded up in whole numbers: a cap of 101 gives 5149 /
    // 100 = 51.
    const Case cases[] = {{"固定", 10, 5, 15}, {"百分比", 50, 0, (cap * 50 + 99) / 100}, {"固定", 1000, 5, cap}};
    for (const Case& c : cases) {
        gd().设置当前灵力(c.before);
        s->战斗消耗品->清空药剂冷却();
        s->战斗消耗品->放置消耗品(0, potion("聚灵丹", "restore_mp", c.kind, c.value));
        s->战斗消耗品->_on_消耗品使用(0);
        EXPECT_EQ(gd().当前灵力(), c.expected) << c.kind << c.value;
    }
    // The last row filled the mana, so the orb's text has to begin with the cap.
    EXPECT_EQ(s->灵力文字->text().substr(0, std::to_string(cap).size()), std::to_string(cap));
}

// Drinking consumes nothing: the count remains 3 in the slot and in the worn record, and the
// cooldown alone limits the use.
TEST_F(FightPotionTest, AUseCoolsTheSlotDownForTheTablesTimeAndTheCountStays) {
    record_events("药剂已使用");
    const int64_t used_before = gd().累计使用药剂();
    战斗场景* s = open(potion("初级回春丹", "heal_hp", "百分比", 20));
    ASSERT_DOUBLE_EQ(s->_药剂冷却上限, 20.0);  // the shipped table's "全局冷却时间"
    EXPECT_EQ(count_text(s, 0), "3");
    set_life(s, 1000, 100);
    tap(s->_消耗品槽按钮[0]);
    EXPECT_EQ(gd().当前生命(), 300);
    // The count gives way to the remaining seconds, still shown as 20 although the carried timer
    // is already slightly below it.
    EXPECT_EQ(count_text(s, 0), "20s");
    EXPECT_EQ(s->_消耗品槽图标[0]->tint(), Color(0.4f, 0.4f, 0.4f));
    EXPECT_EQ(s->战斗消耗品->槽位外观(0), 战斗消耗品::外观::冷却);
    // The carried copy follows the count-down.
    ASSERT_GE(gd().药剂冷却计时.size(), 2u);
    EXPECT_LT(gd().药剂冷却计时[0].as_float(), 20.0);
    EXPECT_GT(gd().药剂冷却计时[0].as_float(), 19.0);

    // A press while cooling only says so.
    set_life(s, 1000, 100);
    tap(s->_消耗品槽按钮[0]);
    EXPECT_EQ(gd().当前生命(), 100);
    // rfind from position 0 tests for a prefix; the seconds that follow vary.
    EXPECT_EQ(提示(s).rfind("药剂冷却中（", 0), 0u) << 提示(s);
    EXPECT_EQ(event_count("药剂已使用"), 1u);

    advance(19.0);
    EXPECT_EQ(日志(s).find("冷却完毕"), std::string::npos);
    // 19.0 + 1.2 = 20.2 s, just past the 20 s of the table.
    advance(1.2);
    EXPECT_NE(日志(s).find("初级回春丹 冷却完毕"), std::string::npos);
    EXPECT_EQ(count_text(s, 0), "3");
    EXPECT_EQ(s->战斗消耗品->槽位外观(0), 战斗消耗品::外观::生命);

    set_life(s, 1000, 100);
    tap(s->_消耗品槽按钮[0]);
    EXPECT_EQ(gd().当前生命(), 300);
    EXPECT_EQ(event_count("药剂已使用"), 2u);
    EXPECT_EQ(events("药剂已使用")[0].dict_ref().get_int("amount"), 1);
    EXPECT_EQ(gd().累计使用药剂(), used_before + 2);
    EXPECT_EQ(gd().已装备栏.get_dict("药剂1").get_int("count"), 3);
    EXPECT_EQ(s->_消耗品数据[0].get_int("count"), 3);
}

TEST_F(FightPotionTest, CooldownsCarryIntoTheNextStageAndARevivesClearingEndsThem) {
    战斗场景* s = open(potion("初级回春丹", "heal_hp", "百分比", 20), potion("聚灵丹", "restore_mp", "百分比", 20));
    s->战斗消耗品->_on_消耗品使用(1);
    frame();
    gd().当前关卡序号 = 2;
    打开(战斗场景::场景路径);
    frame();
    // The stage change builds a new scene, so the pointer is fetched again before the slots are
    // read.
    s = 场景<战斗场景>();
    EXPECT_DOUBLE_EQ(s->_药剂冷却计时[0], 0.0);
    EXPECT_GT(s->_药剂冷却计时[1], 19.0);
    EXPECT_EQ(s->战斗消耗品->槽位外观(1), 战斗消耗品::外观::冷却);
    s->战斗消耗品->清空药剂冷却();
    // Reloading would bring back a cooldown still carried in the player record, so this shows that
    // clearing empties both copies.
    s->战斗消耗品->从背包加载药剂();
    EXPECT_DOUBLE_EQ(s->_药剂冷却计时[1], 0.0);
    for (const Variant& v : gd().药剂冷却计时) EXPECT_DOUBLE_EQ(v.as_float(), 0.0);
    EXPECT_EQ(s->战斗消耗品->槽位外观(1), 战斗消耗品::外观::灵力);
}

// The life check comes before everything else a use does: no healing, no cooldown and no event.
TEST_F(FightPotionTest, ADeadHeroDrinksNothingAndStartsNoCooldown) {
    record_events("药剂已使用");
    战斗场景* s = open(potion("初级回春丹", "heal_hp", "百分比", 20));
    set_life(s, 1000, 0);
    tap(s->_消耗品槽按钮[0]);
    EXPECT_EQ(s->当前主角()->当前生命, 0);
    EXPECT_DOUBLE_EQ(s->_药剂冷却计时[0], 0.0);
    EXPECT_EQ(event_count("药剂已使用"), 0u);
    // An empty slot and a slot out of range are ignored as well.
    s->战斗消耗品->_on_消耗品使用(1);
    s->战斗消耗品->_on_消耗品使用(5);
    EXPECT_EQ(event_count("药剂已使用"), 0u);
}

// Life and mana are both low, yet one check drinks one potion. The life potion goes at the first
// check, the mana potion at the second, a second later.
TEST_F(FightPotionTest, TheAutomaticCheckDrinksOnePotionASecondLifeFirst) {
    gd().自动喝药开关 = true;
    战斗场景* s = open(potion("初级回春丹", "heal_hp", "百分比", 20), potion("聚灵丹", "restore_mp", "百分比", 50));
    set_life(s, 1000, 400);
    gd().设置当前灵力(gd().最大灵力() / 5);
    advance(1.05);
    EXPECT_EQ(s->战斗消耗品->槽位外观(0), 战斗消耗品::外观::冷却);
    EXPECT_EQ(s->战斗消耗品->槽位外观(1), 战斗消耗品::外观::灵力);
    advance(1.0);
    EXPECT_EQ(s->战斗消耗品->槽位外观(1), 战斗消耗品::外观::冷却);
    // A fifth of the cap plus the potion's 50 % is about 70 %, so half is a cautious lower bound.
    EXPECT_GE(gd().当前灵力(), gd().最大灵力() / 2);
    // Off: nothing is drunk.
    gd().自动喝药开关 = false;
    s->战斗消耗品->清空药剂冷却();
    set_life(s, 1000, 100);
    advance(1.5);
    EXPECT_EQ(s->战斗消耗品->槽位外观(0), 战斗消耗品::外观::生命);
}

TEST_F(FightPotionTest, FunctionPotionsAndAffixesBecomeTimedBuffsLongerByTheAffixBonus) {
    战斗场景* s = open(Dictionary());
    // The 50 % duration bonus is put straight into the affix cache and makes the buff last 15 s,
    // that is 10 s x 1.5.
    s->_特殊词条缓存.构建(Dictionary(), Dictionary(), Dictionary{{"Buff持续时间", 50}});
    buff管理器* buffs = s->buff管理();
    ASSERT_NE(buffs, nullptr);
    s->战斗消耗品->放置消耗品(0, potion("疾风散", "heal_both", "百分比", 20).duplicate(true));
    // Written into the slot's record after placing. The short name is translated for the buff,
    // while the hint shows it as it stands.
    s->_消耗品数据[0].set("基础效果名称", "攻速");
    s->战斗消耗品->_on_消耗品使用(0);
    ASSERT_EQ(buffs->当前buff列表().size(), 1u);
    EXPECT_EQ(buffs->当前buff列表()[0]->buff_name, "攻击速度");
    EXPECT_DOUBLE_EQ(buffs->当前buff列表()[0]->总持续时间, 15.0);
    EXPECT_EQ(提示(s), "使用了 疾风散（攻速 +20）");

    // A life potion's affixes: timed buffs with its icon, extra mana, and keys that do nothing here.
    buffs->清空所有buff();
    gd().设置当前灵力(0);
    Dictionary p = potion("回春丹", "heal_hp", "百分比", 10);
    p.set("icon", "资源/药剂/回春丹.png");
    // Three affixes with three outcomes: the attack one becomes a buff, the mana one gives 7 at
    // once, and the last adds no buff, so the list holds a single entry.
    p.set("词条", Array{Dictionary{{"final_stats", Dictionary{{"攻击增幅", 10}, {"额外恢复灵力", 7}, {"回复量提升_百分比", 20}}}}});
    s->战斗消耗品->清空药剂冷却();
    s->战斗消耗品->放置消耗品(0, p);
    s->战斗消耗品->_on_消耗品使用(0);
    ASSERT_EQ(buffs->当前buff列表().size(), 1u);
    EXPECT_EQ(buffs->当前buff列表()[0]->buff_name, "攻击力");
    EXPECT_EQ(buffs->当前buff列表()[0]->图标路径(), "资源/药剂/回春丹.png");
    EXPECT_EQ(gd().当前灵力(), 7);
}

// A record with only a name and a count gets its effect, strength and kind from the words in the
// name. The repair is made on the slot's copy, and the worn record stays as it was.
TEST_F(FightPotionTest, LoadingRepairsOldRecordsAndTheSlotsShowTheirThreeLooks) {
    Dictionary old{{"name", "中级灵力药剂"}, {"count", 2}};  // no value, no kind
    战斗场景* s = open(Dictionary(), old);
    const Dictionary& loaded = s->_消耗品数据[1];
    EXPECT_EQ(loaded.get_string("效果类型"), "restore_mp");
    EXPECT_EQ(loaded.get_int("基础效果值"), 32);
    EXPECT_EQ(loaded.get_string("基础效果类型"), "百分比");
    EXPECT_FALSE(gd().已装备栏.get_dict("药剂2").has("效果类型"));  // the worn record is not touched

    // Fetches the style afresh at each call, because a slot's look changes during the test; the
    // result is null if the style is not a flat box.
    auto style = [&](int slot) {
        auto* p = dynamic_cast<engine::Panel*>(s->_消耗品槽面板[size_t(slot)]);
        return std::dynamic_pointer_cast<engine::StyleBoxFlat>(p->style());
    };
    // Empty: no picture, no number.
    EXPECT_EQ(s->_消耗品槽图标[0]->texture(), nullptr);
    EXPECT_FALSE(s->_消耗品槽数量[0]->is_visible());
    ASSERT_NE(style(0), nullptr);
    EXPECT_EQ(style(0)->bg_color(), Color(0.1f, 0.12f, 0.2f, 0.6f));
    EXPECT_EQ(style(0)->border_width(engine::SIDE_LEFT), 1.0);
    EXPECT_EQ(style(0)->corner_radius(engine::CORNER_TOP_LEFT), 6.0);
    // Ready mana potion: blue, its count, the stand-in picture for its missing art.
    EXPECT_EQ(style(1)->border_color(), Color(0.3f, 0.5f, 1.0f, 0.8f));
    EXPECT_EQ(count_text(s, 1), "2");
    EXPECT_NE(s->_消耗品槽图标[1]->texture(), nullptr);
    // Ready life potion: red.
    s->战斗消耗品->放置消耗品(0, potion("回春丹", "heal_hp", "百分比", 20));
    EXPECT_EQ(style(0)->bg_color(), Color(0.3f, 0.08f, 0.08f, 0.8f));
    // Cooling: grey, seconds left.
    s->战斗消耗品->_on_消耗品使用(0);
    EXPECT_EQ(style(0)->bg_color(), Color(0.08f, 0.08f, 0.08f, 0.8f));
    shot("fight_potions");
}

// A missing file, a missing key and unreadable content all fall back to 30 s; only a table that
// names the time changes it.
TEST_F(FightPotionTest, TheCooldownLengthComesFromThePotionTable) {
    const std::filesystem::path dir = std::filesystem::path(user_dir()) / "res";
    std::filesystem::create_directories(dir / "数据");
    struct Case {
        const char* content;  // nullptr: no file
        double expected;
    };
    const Case cases[] = {{nullptr, 30.0}, {"{\"药剂类型\": {}}", 30.0}, {"{\"全局冷却时间\": 12.5}", 12.5}, {"not json", 30.0}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "数据" / "药剂配置.json");
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before the table is read.
        if (c.content != nullptr) std::ofstream(dir / "数据" / "药剂配置.json") << c.content;
        engine::Resources::set_root(dir.string());
        EXPECT_DOUBLE_EQ(战斗消耗品::读取冷却上限(), c.expected) << (c.content ? c.content : "none");
        // Puts the usual resource root back; otherwise the last check and later tests would read
        // from the temporary folder.
        engine::Resources::reset_root();
    }
    // Returns the shipped 20 right after the trial tables, so the length is read anew at each
    // call, not remembered.
    EXPECT_DOUBLE_EQ(战斗消耗品::读取冷却上限(), 20.0);
}

}  // namespace
}  // namespace test
