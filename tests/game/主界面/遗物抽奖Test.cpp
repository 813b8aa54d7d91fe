/*
 * Drives the relic lottery page through real taps, direct calls to its draw method and a
 * controlled frame clock. A test gives stones, opens the page under the root, starts a draw and
 * lets the spin run out before it looks at the bag, the stones and the result text. The price
 * leaves at the start of the spin, while the relic arrives at its end, so several tests change the
 * bag or close the page in between. The page and the tests share one global data object, so stones
 * and relics given earlier still count later in the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "game/主界面/遗物抽奖.h"
#include "game/主界面/遗物详情.h"
#include "game/主界面/遗物转盘.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class 遗物抽奖Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The result popup is looked up by its scene path, so the path needs a factory here before
        // a draw can show its relic.
        registry_.add(遗物抽奖::遗物详情路径, [] { return new 遗物详情(); });
        gd().玩家.设置等级(120);
    }
    遗物抽奖* open(int64_t stones) {
        // With 0 the balance stays as it is, which lets a test open a second page on stones it has
        // already given.
        if (stones > 0) gd().增加灵石(stones);
        auto* l = root()->add_child(new 遗物抽奖());
        frame(2);
        return l;
    }
    size_t relics() {
        size_t n = 0;
        // The comparison adds 1 or 0, so entries of other types in the bag do not count towards
        // the relic limit.
        for (const Variant& v : gd().背包物品) n += v.dict_ref().get_string("type") == "遗物";
        return n;
    }
    void fill_relics(size_t n) {
        for (size_t i = 0; i < n; ++i) {
            gd().添加物品("filler_relic", "旧遗物", 1, "遗物", Dictionary{{"name", "旧遗物"}, {"quality", "白色遗物"}});
        }
    }
    // Runs the spin to its end (4.5 s of frame clock).
    void settle() { advance(4.6); }
};

TEST_F(遗物抽奖Test, TwelveSectorsAndTheMappingPanel) {
    const Array wheel = 遗物抽奖::构建技能列表();
    ASSERT_EQ(wheel.size(), 12u);
    const std::pair<const char*, size_t> expected[] = {{"旋风斩", 2}, {"火球术", 2},   {"崩山击", 2},   {"火墙", 3},
                                                       {"烈火刀法", 2}, {"雷霆刀法", 2}, {"分身攻击", 3}, {"我发飙了", 2},
                                                       {"快来帮忙", 3}, {"闪电链", 3},   {"开枪", 3},     {"神罚", 2}};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(wheel[i].as_dict().get_string("技能名"), expected[i].first);
        EXPECT_EQ(wheel[i].as_dict().get_array("词缀列表").size(), expected[i].second) << expected[i].first;
    }
    auto* l = open(0);
    EXPECT_EQ(l->name(), "遗物抽奖");
    EXPECT_EQ(l->转盘->扇区数(), 12u);
    EXPECT_FALSE(l->映射弹窗->is_visible());
    tap(l->查看按钮);
    EXPECT_TRUE(l->映射弹窗->is_visible());
    const std::string text = l->映射内容->parsed_text();
    // rfind with position 0 matches only at the very start, so this checks the title, the blank
    // line and the first row together.
    EXPECT_EQ(text.rfind("序号 → 技能\n\n1  旋风斩  (2词条)", 0), 0u) << text;
    EXPECT_NE(text.find("12  神罚  (2词条)"), std::string::npos);
    // The title is followed by two line breaks and the 12 rows have 11 between them: 2 + 11 = 13,
    // so the last row ends without one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
    shot("lottery-map");
    tap(l->关闭弹窗按钮);
    EXPECT_FALSE(l->映射弹窗->is_visible());
}

TEST_F(遗物抽奖Test, ButtonsFollowTheStonesAndASpinBlocksThem) {
    auto* l = open(500000);
    EXPECT_EQ(gd().获取灵石(), 500000);
    EXPECT_FALSE(l->黄色抽奖按钮->is_disabled());
    EXPECT_TRUE(l->橙色抽奖按钮->is_disabled());
    EXPECT_EQ(l->灵石显示->text(), "当前灵石：500,000");
    shot("lottery-rest");
    tap(l->黄色抽奖按钮);
    EXPECT_TRUE(l->_正在旋转);
    // The yellow price of 500,000 is taken as the spin starts, so a balance of exactly that much
    // drops to 0 at once.
    EXPECT_EQ(l->灵石显示->text(), "当前灵石：0");
    EXPECT_TRUE(l->黄色抽奖按钮->is_disabled());
    EXPECT_TRUE(l->橙色抽奖按钮->is_disabled());
    // A press during the spin is ignored, even with the stones for it.
    gd().增加灵石(1000000);
    const double target = l->_目标角度;
    // Called directly because the button is disabled; the method itself must refuse while a spin
    // runs. An unchanged balance and target angle show that it neither charged nor drew again.
    l->_执行抽奖("橙色", 遗物抽奖::橙色抽奖价格);
    EXPECT_EQ(gd().获取灵石(), 1000000);
    EXPECT_EQ(l->_目标角度, target);
    advance(2.0);
    shot("lottery-spin");
    // 2.0 s have already passed, so another 4.6 s goes well beyond the end of the 4.5 s spin.
    settle();
    EXPECT_FALSE(l->_正在旋转);
    EXPECT_EQ(l->灵石显示->text(), "当前灵石：1,000,000");
    EXPECT_FALSE(l->橙色抽奖按钮->is_disabled());
}

TEST_F(遗物抽奖Test, RefusalsTakeNoStones) {
    auto* l = open(2000000);
    const int64_t stones = gd().获取灵石();
    fill_relics(40);
    ASSERT_EQ(relics(), 40u);
    // There are stones enough for this draw, so the 40 relics alone are the reason for the
    // refusal.
    l->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
    EXPECT_EQ(l->结果词条->text(), "遗物背包已满，请先清理后再抽奖");
    EXPECT_EQ(l->结果词条->get_theme_color("font_color"), 遗物抽奖::提示色);
    EXPECT_EQ(gd().获取灵石(), stones);
    EXPECT_FALSE(l->_正在旋转);

    // One relic fewer brings the count to 39, under the limit, so the next call gets as far as the
    // check of the stones.
    gd().背包物品.pop_back();
    gd().消耗灵石(stones - 100);
    l->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
    EXPECT_EQ(l->结果词条->text(), "灵石不足，需要500,000灵石");
    EXPECT_EQ(gd().获取灵石(), 100);

    // 100 + 500,000 covers the price, and with 39 relics there is room for exactly one more.
    gd().增加灵石(500000);
    l->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
    EXPECT_TRUE(l->_正在旋转) << "39 relics: it goes ahead";
}

TEST_F(遗物抽奖Test, TheSpinLastsFourAndAHalfFrameClockSecondsAndStopsOnTheDrawnSector) {
    auto* l = open(10000000);
    // At scale 3 a scaled clock would finish the 4.5 s spin after 1.5 s, so a wheel still turning
    // at 4.4 s proves that the spin ignores the scale.
    tree().set_time_scale(3.0);
    double last = l->转盘->角度();
    for (int round = 0; round < 2; ++round) {
        // The wheel's angle keeps growing over the spins, so the resting angle is brought into 0
        // to 360 before the comparison; fmod keeps the sign, hence the correction for negative
        // values.
        double start = std::fmod(last, 360.0);
        if (start < 0) start += 360.0;
        l->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
        EXPECT_NEAR(l->_起始角度, start, 1e-9) << "each spin starts where the last one rested";
        advance(4.4);
        EXPECT_TRUE(l->_正在旋转) << "time scale 3 does not shorten it";
        advance(0.2);
        ASSERT_FALSE(l->_正在旋转);
        const double turned = l->转盘->角度() - l->_起始角度;
        // A spin makes at least 10 full turns (3600 degrees) and at most 16, wherever the drawn
        // sector lies.
        EXPECT_GE(turned, 3600.0);
        EXPECT_LE(turned, 16 * 360.0);
        EXPECT_EQ(static_cast<int64_t>(l->转盘->指针扇区()), l->_目标技能索引);
        EXPECT_LE(std::abs(l->转盘->指针偏移()), 0.25 + 1e-9);
        const std::string skill = l->_当前技能列表[static_cast<size_t>(l->_目标技能索引)].as_dict().get_string("技能名");
        // The index counts from 0 and the message from 1: index 3 is shown as sector 4.
        EXPECT_EQ(l->结果词条->text().rfind(engine::format("【黄色抽奖】命中 %d号 → %s\n词缀：", l->_目标技能索引 + 1, skill), 0),
                  0u)
            << l->结果词条->text();
        EXPECT_EQ(l->结果词条->get_theme_color("font_color"), 遗物抽奖::黄色结果色);
        last = l->转盘->角度();
    }
    tree().set_time_scale(1.0);
}

TEST_F(遗物抽奖Test, AnOrangeDrawOnTheFireWallMakesItsRelicAndShowsIt) {
    auto* l = open(5000000);
    // Find a seed whose draw lands on 火墙 (sector 4).
    uint64_t seed = 1;
    for (; seed < 500; ++seed) {
        engine::Random::seed(seed);
        if (engine::Random::range_int(0, 11) == 3) break;
    }
    // The search has used up the first number of this seed. Seeding again makes the draw see that
    // same number, which works only while the sector is the first thing the draw takes from the
    // generator.
    engine::Random::seed(seed);
    l->_执行抽奖("橙色", 遗物抽奖::橙色抽奖价格);
    ASSERT_EQ(l->_目标技能索引, 3);
    settle();
    frame();
    ASSERT_EQ(relics(), 1u);
    const Dictionary entry = gd().背包物品.back().as_dict();
    EXPECT_EQ(entry.get_string("id").rfind("relic_lottery_", 0), 0u);
    const Dictionary relic = entry.get_dict("equip_data");
    const Array affixes = relic.get_array("词条");
    ASSERT_TRUE(affixes.size() == 4 || affixes.size() == 5) << affixes.size();
    // The affix that belongs to the drawn sector stands second in the list, and the relic takes
    // its name from it.
    const std::string main = affixes[1].as_dict().get_string("名称");
    EXPECT_TRUE(main == "焰墙" || main == "烈焰增伤" || main == "双焰") << main;
    EXPECT_EQ(relic.get_string("name"), main + "遗物");
    EXPECT_EQ(l->结果词条->get_theme_color("font_color"), 遗物抽奖::橙色结果色);
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)));

    auto* popup = dynamic_cast<遗物详情*>(l->结果弹窗());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), root());
    EXPECT_EQ(popup->标题栏->text(), "— 恭喜获得 橙色遗物 —");
    EXPECT_EQ(popup->_遗物数据.get_string("id"), entry.get_string("id"));
    // The new relic is appended, so the popup must point at the last index of the bag.
    EXPECT_EQ(popup->_背包索引, static_cast<int64_t>(gd().背包物品.size()) - 1);
    shot("lottery-result");

    // A second draw replaces the first result popup.
    engine::Weak<engine::Node> first(popup);
    // The weak handle does not keep the first popup alive, so it reads null once the second draw
    // has replaced it.
    l->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
    settle();
    frame();
    EXPECT_FALSE(first.get());
    ASSERT_NE(l->结果弹窗(), nullptr);
    EXPECT_EQ(dynamic_cast<遗物详情*>(l->结果弹窗())->标题栏->text(), "— 恭喜获得 黄色遗物 —");
}

TEST_F(遗物抽奖Test, ClosingMidSpinSettlesTheDrawAndARefusedRelicGivesThePriceBack) {
    auto* l = open(1000000);
    const int64_t stones = gd().获取灵石();
    l->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
    advance(1.0);
    // Closing after 1 s of 4.5 must finish the draw at once, since the price is already paid.
    tap(l->关闭按钮);
    frame();
    EXPECT_EQ(root()->get_node("遗物抽奖"), nullptr);
    EXPECT_EQ(relics(), 1u) << "the paid-for relic is in the bag";
    EXPECT_EQ(gd().获取灵石(), stones - 遗物抽奖::黄色抽奖价格);
    EXPECT_EQ(root()->get_node("遗物详情"), nullptr) << "no result popup for a closed lottery";
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)));

    // 39 relics, one more added during the spin: the draw gives the price back.
    gd().背包物品.clear();
    gd().增加灵石(1000000);
    auto* again = open(0);
    fill_relics(39);
    const int64_t before = gd().获取灵石();
    again->_执行抽奖("黄色", 遗物抽奖::黄色抽奖价格);
    // The draw passed its check with 39 relics; this one is the 40th, so the bag is full only when
    // the spin ends and the relic is refused there.
    fill_relics(1);
    settle();
    EXPECT_EQ(again->结果词条->text(), "遗物背包已满，请先清理后再抽奖");
    // The balance was read before the draw, so equality means that the whole price came back.
    EXPECT_EQ(gd().获取灵石(), before);
    EXPECT_EQ(relics(), 40u);
}

}  // namespace
