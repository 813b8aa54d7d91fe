/*
 * Follows rebirth from the popup's buttons through the confirmation to the changed count, and
 * checks the overview table with its rows. The next rebirth needs 100 levels times the count plus
 * one, so level and count together decide the labels, the disabled states and the reachable
 * target. A press only opens a confirmation on the root; the count changes when that is confirmed,
 * and the popup then refreshes its labels. The overview builds its rows from the configuration and
 * lives beside the popup, so either can close without the other.
 */
#include <gtest/gtest.h>

#include "engine/core/Strings.h"
#include "engine/ui/Popups.h"
#include "game/主界面/转生一览表.h"
#include "game/主界面/转生弹框.h"
#include "game/主界面/转生数据条目.h"
#include "game/通用/确认弹框.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Label;

namespace {

class 转生弹框Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // Loaded before every test, so a test may replace or empty the table without affecting the
        // next.
        gd()._加载转生配置();
        registry_.add(转生一览表::场景路径, [] { return new 转生一览表(); });
    }
    转生弹框* open(int64_t level, int64_t count = 0) {
        // Level and count are set before the popup is created, because its labels are filled on
        // opening.
        gd().玩家.设置等级(level);
        gd().设置转生次数(count);
        auto* p = root()->add_child(new 转生弹框());
        frame();
        return p;
    }
    // The confirmation on the root, if any.
    确认弹框* dialog() { return dynamic_cast<确认弹框*>(engine::Popups::root_child(确认弹框::节点名)); }
    void ok() {
        确认弹框* d = dialog();
        // Stops only this helper when no confirmation is open. The test itself continues, and its
        // next expectations show the unchanged state.
        ASSERT_NE(d, nullptr);
        tap(d->确定按钮);
        frame();
    }
    size_t overviews() {
        size_t n = 0;
        // rfind at position 0 is a "starts with" test, so a second table whose name carries a
        // suffix counts too. Tables waiting to be freed do not.
        for (engine::Node* c : root()->children()) n += c->name().rfind("转生一览表", 0) == 0 && !c->is_queued_for_deletion();
        return n;
    }
};

TEST_F(转生弹框Test, OneClickChainFromLevel250) {
    // At level 250 with a step of 100, rebirths 1 and 2 are within reach and the third needs 300.
    // The chain therefore offers 2, and afterwards both buttons are disabled.
    auto* p = open(250);
    EXPECT_EQ(p->name(), "转生弹框");
    EXPECT_EQ(p->等级标签->text(), "Lv.250");
    EXPECT_EQ(p->转生标签->text(), "第 0 世");
    EXPECT_EQ(p->需求标签->text(), "Lv.100");
    EXPECT_EQ(p->转生按钮->text(), "立即转生");
    EXPECT_FALSE(p->转生按钮->is_disabled());
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生至2转");
    EXPECT_FALSE(p->一键转生按钮->is_disabled());

    tap(p->一键转生按钮);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->标题->text(), "一键转生确认");
    EXPECT_EQ(dialog()->内容->text(),
              "将连续转生 2 次，转生至第 2 转。\n\n转生后等级保留，并获得相应永久属性加成。\n确定要继续吗？");
    EXPECT_EQ(dialog()->确定按钮->text(), "确定一键转生");
    shot("rebirth-confirm");
    ok();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(gd().转生次数(), 2);
    EXPECT_EQ(gd().玩家.等级(), 250);
    EXPECT_EQ(p->转生标签->text(), "第 2 世");
    EXPECT_EQ(p->需求标签->text(), "Lv.300");
    EXPECT_EQ(p->转生按钮->text(), "等级不足");
    EXPECT_TRUE(p->转生按钮->is_disabled());
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生");
    EXPECT_TRUE(p->一键转生按钮->is_disabled());
    EXPECT_EQ(p->加成标题->text(), "第 3 转属性加成");
    // Confirming also saves: the character shard of the current slot must exist on the disk.
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_角色)));
    // The handlers test again: nothing opens.
    EXPECT_EQ(p->_on_转生按钮按下(), nullptr);
    EXPECT_EQ(p->_on_一键转生按钮按下(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(转生弹框Test, RebirthOnceAsksFirstAndCancelChangesNothing) {
    auto* p = open(120);
    tap(p->转生按钮);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->标题->text(), "转生确认");
    EXPECT_EQ(dialog()->内容->text(), "转生后当前等级保留，并永久提升属性。\n\n确定要转生吗？");
    EXPECT_EQ(dialog()->确定按钮->text(), "确定转生");
    // Cancelling must leave the count alone and also remove the dialog, because the next press
    // opens a fresh one.
    tap(dialog()->取消按钮);
    frame();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(gd().转生次数(), 0);
    EXPECT_EQ(p->转生标签->text(), "第 0 世");

    tap(p->转生按钮);
    ok();
    EXPECT_EQ(gd().转生次数(), 1);
    EXPECT_EQ(p->转生标签->text(), "第 1 世");
    EXPECT_EQ(p->需求标签->text(), "Lv.200");
    EXPECT_TRUE(p->转生按钮->is_disabled());
}

TEST_F(转生弹框Test, BelowTheRequirementBothAreDisabledAndTheNextTierStillShows) {
    // One level short of the first requirement, 100.
    auto* p = open(99);
    EXPECT_TRUE(p->转生按钮->is_disabled());
    EXPECT_EQ(p->转生按钮->text(), "等级不足");
    EXPECT_TRUE(p->一键转生按钮->is_disabled());
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生");
    // The shipped table at tier 1: flat stats, and the percentages that unlock at 1.
    EXPECT_EQ(p->加成标题->text(), "第 1 转属性加成");
    // The bonus panel describes the next tier even while it is out of reach. Percentages that give
    // nothing at tier 1 read "无".
    EXPECT_EQ(p->攻击加成->text(), "+80");
    EXPECT_EQ(p->攻击百分比加成->text(), "+5%");
    EXPECT_EQ(p->防御加成->text(), "+300  (+5%)");
    EXPECT_EQ(p->生命加成->text(), "+600  (+5%)");
    EXPECT_EQ(p->灵力加成->text(), "+10");
    EXPECT_EQ(p->暴击率加成->text(), "无");
    EXPECT_EQ(p->经验加成->text(), "无");
    EXPECT_EQ(p->掉落加成->text(), "无");
    tap(p->转生按钮);
    tap(p->一键转生按钮);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(gd().转生次数(), 0);
}

TEST_F(转生弹框Test, BonusFormats) {
    struct Case {
        Dictionary bonus;
        const char* flat;
        const char* percent;
        const char* combined;
    } cases[] = {
        {Dictionary{{"防御力_固定", 50}, {"防御力_百分比", 10}}, "+50", "+10%", "+50  (+10%)"},
        {Dictionary{{"防御力_百分比", 10}}, "无", "+10%", "+10%"},
        {Dictionary{{"防御力_固定", 50}}, "+50", "无", "+50"},
        {Dictionary{}, "无", "无", "无"},
        {Dictionary{{"防御力_固定", 12.9}, {"防御力_百分比", 0.4}}, "+12", "无", "+12"},
        {Dictionary{{"防御力_固定", 0.0}, {"防御力_百分比", 7.99}}, "无", "+7%", "+7%"},
    };
    for (const Case& c : cases) {
        const std::string what = engine::Variant(c.bonus).to_text();
        EXPECT_EQ(转生弹框::_格式化固定值(c.bonus, "防御力"), c.flat) << what;
        EXPECT_EQ(转生弹框::_格式化百分比值(c.bonus, "防御力"), c.percent) << what;
        EXPECT_EQ(转生弹框::_格式化加成(c.bonus, "防御力"), c.combined) << what;
    }
    // With no configuration every label reads "无".
    gd().转生配置表 = Dictionary();
    auto* p = open(150);
    for (Label* l : {p->攻击加成, p->攻击百分比加成, p->防御加成, p->生命加成, p->灵力加成, p->移速加成, p->暴击率加成,
                     p->暴击伤害加成, p->经验加成, p->减伤加成, p->掉落加成}) {
        EXPECT_EQ(l->text(), "无") << l->name();
    }
}

TEST_F(转生弹框Test, OnePressChainsAtMostTenThousand) {
    // Level 2000000 reaches 2000000 / 100 = 20000 rebirths. The button and the dialog name that
    // full target, but one confirmation performs at most 10000, so a second press is needed for
    // the rest.
    auto* p = open(2000000);
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生至20000转");
    tap(p->一键转生按钮);
    EXPECT_NE(dialog()->内容->text().find("将连续转生 20000 次，转生至第 20000 转。"), std::string::npos);
    ok();
    EXPECT_EQ(gd().转生次数(), 10000);
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生至20000转");
    tap(p->一键转生按钮);
    EXPECT_NE(dialog()->内容->text().find("将连续转生 10000 次，转生至第 20000 转。"), std::string::npos);
    ok();
    EXPECT_EQ(gd().转生次数(), 20000);
    EXPECT_TRUE(p->一键转生按钮->is_disabled());
}

TEST_F(转生弹框Test, AStepBelowOneCountsAsTheDefaultStep) {
    // A step of 0 cannot be divided by, and a negative one makes no sense as a requirement. Both
    // fall back to 100, so level 250 still yields 2.
    gd().转生所需等级 = 0;
    auto* p = open(250);
    EXPECT_EQ(p->需求标签->text(), "Lv.100");
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生至2转");
    gd().转生所需等级 = -5;
    // The member was assigned directly, which tells the popup nothing, so the refresh is called by
    // hand.
    p->_刷新显示();
    EXPECT_EQ(p->一键转生按钮->text(), "一键转生至2转");
}

TEST_F(转生弹框Test, ResetAsksOnlyWithRebirthsAndClearsTheTalentTotals) {
    auto* p = open(500, 0);
    // With a count of 0 there is nothing to reset, so the press opens no dialog.
    tap(p->重置按钮);
    EXPECT_EQ(dialog(), nullptr);

    gd().设置转生次数(3);
    gd().玩家天赋数据.set("已获取人物天赋点", 4);
    gd().玩家天赋数据.set("已获取地图天赋点", 2);
    p->_刷新显示();
    EXPECT_EQ(p->人物天赋点标签->text(), "4");
    EXPECT_EQ(p->地图天赋点标签->text(), "2");
    tap(p->重置按钮);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->标题->text(), "重置转生确认");
    EXPECT_EQ(dialog()->内容->text(), "重置转生将清空所有转生次数与转生加成（等级保留不变）。\n\n确定要重置吗？");
    EXPECT_EQ(dialog()->确定按钮->text(), "确定重置");
    ok();
    // The reset clears the count and both talent totals but leaves the level at 500.
    EXPECT_EQ(gd().转生次数(), 0);
    EXPECT_EQ(gd().玩家.等级(), 500);
    EXPECT_EQ(p->转生标签->text(), "第 0 世");
    EXPECT_EQ(p->人物天赋点标签->text(), "0");
    EXPECT_EQ(p->地图天赋点标签->text(), "0");
}

TEST_F(转生弹框Test, TalentEventsRefreshWhileOpenAndNeverAfterClosing) {
    auto* p = open(100);
    gd().玩家天赋数据.set("已获取人物天赋点", 7);
    // The event alone must refresh the label; the test does not call the refresh itself.
    bus().emit("天赋升级", Dictionary{{"talent_id", "x"}, {"level", 1}});
    EXPECT_EQ(p->人物天赋点标签->text(), "7");
    bus().emit("天赋奖励", Dictionary{{"reborn", 5}, {"person_points", 1}, {"map_points", 2}});
    EXPECT_TRUE(logs().contains("[UI] 天赋奖励：转生5次，人物天赋点+1，地图天赋点+2"));

    int closed = 0;
    p->关闭请求.connect(engine::Callable(nullptr, "closed", [&closed] { ++closed; }));
    tap(p->关闭按钮);
    frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(root()->get_node("转生弹框"), nullptr);
    // Cleared so that the line logged while the popup was open cannot be taken for a new one.
    logs().clear();
    bus().emit("天赋奖励", Dictionary{{"reborn", 6}, {"person_points", 1}, {"map_points", 0}});
    EXPECT_FALSE(logs().contains("[UI] 天赋奖励"));
    // A closed popup must have taken its listeners off the bus, or a later event would call into a
    // freed node.
    EXPECT_EQ(bus().监听数量("天赋升级"), 0u);
}

TEST_F(转生弹框Test, OverviewSizeFollowsTheConfiguration) {
    auto unlocks = [](std::initializer_list<int> counts) {
        Array rows;
        for (int c : counts) rows.push_back(Dictionary{{"次数", c}, {"解锁", Array{}}});
        return rows;
    };
    // A table that is not empty selects the sizing by percentages; its values play no part here.
    const Dictionary percent{{"攻击力_百分比", Dictionary{{"基础值", 1}}}};
    struct Case {
        Dictionary config;
        int64_t tiers;
    } cases[] = {
        {Dictionary{{"百分比基础表", percent}, {"解锁配置", unlocks({1, 150, 20})}}, 150},
        {Dictionary{{"百分比基础表", percent}, {"解锁配置", unlocks({1, 40})}}, 100},
        {Dictionary{{"百分比基础表", percent}}, 100},
        {Dictionary{{"转生属性加成表", Array{Dictionary{{"转生次数", 12}}, Dictionary{}}}}, 12},
        {Dictionary{{"百分比基础表", Dictionary()}, {"转生属性加成表", Array{Dictionary{{"转生次数", 3}}}}}, 8},
        {Dictionary{}, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(转生一览表::层数(c.config), c.tiers) << engine::Variant(c.config).to_text();

    gd().转生配置表 = cases[0].config;
    auto* o = root()->add_child(new 转生一览表());
    frame();
    EXPECT_EQ(o->列表容器->child_count(), 150u);
    auto* last = dynamic_cast<转生数据条目*>(o->列表容器->child(-1));
    EXPECT_EQ(last->转生次数(), 150);
    EXPECT_EQ(last->转数标签->text(), "第 150 转");

    // No configuration: 8 rows of "无".
    gd().转生配置表 = Dictionary();
    // Generating again must replace the 150 old rows, not add to them. The frame lets the old ones
    // go before the count is taken.
    o->_生成一览表();
    frame();
    ASSERT_EQ(o->列表容器->child_count(), 8u);
    auto* row = dynamic_cast<转生数据条目*>(o->列表容器->child(0));
    for (Label* l : {row->基础属性标签, row->攻击百分比标签, row->百分比属性标签}) EXPECT_EQ(l->text(), "无");
}

TEST_F(转生弹框Test, OverviewRowsShowPositiveValuesOfTheirTier) {
    const Dictionary b = gd().获取指定转生次数加成(3);
    // Flat values grow evenly with the tier: tier 1 gives 80, 300, 600 and 10, so tier 3 gives
    // three times as much.
    EXPECT_EQ(转生数据条目::基础属性文本(b), "攻击 +240  防御 +900  生命 +1800  灵力 +30");
    EXPECT_EQ(转生数据条目::攻击百分比文本(b), "+9%");
    EXPECT_EQ(转生数据条目::百分比属性文本(b), "生命 +9%  防御 +9%  经验 +8%  暴击伤害 +11%");
    // Zero and negative values are left out, and a line with nothing left reads "无". The 2.7 is
    // cut to 2.
    const Dictionary odd{{"攻击力_固定", -5}, {"防御力_固定", 0}, {"掉落加成_百分比", 2.7}, {"攻击力_百分比", -1}};
    EXPECT_EQ(转生数据条目::基础属性文本(odd), "无");
    EXPECT_EQ(转生数据条目::攻击百分比文本(odd), "无");
    EXPECT_EQ(转生数据条目::百分比属性文本(odd), "掉落 +2%");

    // A row is filled once it is in the tree, or at once when it already is.
    auto* row = new 转生数据条目();
    // Outside the tree the number is only remembered, so the label stays blank until add_child.
    row->设置转生次数(3);
    EXPECT_EQ(row->转数标签->text(), "");
    root()->add_child(row);
    EXPECT_EQ(row->转数标签->text(), "第 3 转");
    row->填充数据(5);
    EXPECT_EQ(row->转数标签->text(), "第 5 转");
    // Lines break between segments only.
    EXPECT_EQ(engine::str::replace_all(row->百分比属性标签->text(), "\n", "  "),
              转生数据条目::百分比属性文本(gd().获取指定转生次数加成(5)));
}

TEST_F(转生弹框Test, EachOverviewPressOpensANewOneThatClosesAlone) {
    auto* p = open(100);
    tap(p->一览按钮);
    // The first covers the popup; a second press (on its button, under it) opens another.
    EXPECT_NE(p->_on_一览按钮按下(), nullptr);
    frame();
    EXPECT_EQ(overviews(), 2u);
    // The plain name finds one table, and closing it must leave the other and the popup open.
    auto* first = root()->get_node_as<转生一览表>("转生一览表");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->列表容器->child_count(), 100u);
    shot("rebirth-overview");
    tap(first->关闭按钮);
    frame();
    EXPECT_EQ(overviews(), 1u);
    EXPECT_NE(root()->get_node("转生弹框"), nullptr);

    // With no factory under the path the table cannot be created, so the handler returns null and
    // logs a warning.
    registry_.remove(转生一览表::场景路径);
    EXPECT_EQ(p->_on_一览按钮按下(), nullptr);
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[转生弹框] 转生一览表场景加载失败"));
}

}  // namespace
