/*
 * Drives four information popups through taps, keys and frames, and reads back the text and
 * visibility of their nodes. The quest tests start from a fixed set of quests and progress, so
 * claims can be followed from the button to the reward and to other open lists. The statistics
 * tests set counters before opening the panel, because it reads them once. The update log tests
 * swap the resource root for a temporary folder to supply their own JSON, and TearDown restores
 * it. Closing is checked through weak references, as the popups free themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/input/Key.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/任务列表弹框.h"
#include "game/主界面/任务列表条目.h"
#include "game/主界面/更新日志.h"
#include "game/主界面/游戏说明.h"
#include "game/主界面/统计面板.h"
#include "game/任务/QuestFixture.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用Fixture.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Label;
using test::chain;
using test::quest;
using test::stage;
using test::stones;

namespace {

// ---- Quest list ----------------------------------------------------------------------------

class 任务列表Test : public test::通用Fixture {
protected:
    // The daily tab ends up with four rows, three of them claimable. c_daily has no stage entry
    // and so stands at its first stage, where 35 exceeds the 20 needed. c_grow is at stage 1 of a
    // one-stage chain and is also listed as completed.
    void SetUp() override {
        通用Fixture::SetUp();
        // Two daily quests done, one under way, a daily chain past its first stage, a finished
        // growth chain, and no achievements.
        quests()._设置任务表(Array{
            quest("d_open", "daily", "击杀怪物", 10, Array{stones(100)}),
            quest("d_done_a", "daily", "战斗通关", 2, Array{stones(500)}),
            quest("d_done_b", "daily", "使用药剂", 3, Array{test::item("enhance_stone", 2, "装备材料")}),
            chain("c_daily", "击杀怪物", true, Array{stage("初阵", 20, Array{stones(50)}), stage("二阵", 50)}),
            chain("c_grow", "角色等级", false, Array{stage("一", 1)}),
        });
        quests().任务进度 = Dictionary();
        quests().每日进度 = Dictionary{{"d_open", 3}, {"d_done_a", 2}, {"d_done_b", 3}};
        quests().已领取任务 = Array();
        quests().轮询进度 = Dictionary{{"c_daily", 35}, {"c_grow", 1}};
        quests().轮询阶段 = Dictionary{{"c_grow", 1}};
        quests().轮询已完成 = Array{"c_grow"};
        // Reward texts show this name in place of the id.
        gd().物品名称表.set("enhance_stone", "强化石");
    }
    任务列表弹框* open() {
        auto* p = root()->add_child(new 任务列表弹框());
        frame();
        return p;
    }
    // Rows replaced by a rebuild stay children until they are really freed, so queued ones are
    // left out; counting them would give doubled lists.
    static std::vector<任务列表条目*> rows(任务列表弹框* p) {
        std::vector<任务列表条目*> out;
        for (engine::Node* n : p->get_node("卡片/滚动区域/列表容器")->children())
            if (auto* r = dynamic_cast<任务列表条目*>(n); r && !r->is_queued_for_deletion()) out.push_back(r);
        return out;
    }
    // Gives null when the quest has no live row. A claim rebuilds the rows, so look a row up again
    // afterwards instead of keeping the old pointer.
    static 任务列表条目* row(任务列表弹框* p, std::string_view id) {
        for (auto* r : rows(p))
            if (r->任务ID == id) return r;
        return nullptr;
    }
    static std::string text(engine::Node* n, std::string_view path) { return n->get_node_as<Label>(path)->text(); }
    static engine::Button* claim(任务列表条目* r) { return r->get_node_as<engine::Button>("内部容器/领取按钮"); }
    static std::string tab(任务列表弹框* p, std::string_view name) {
        return p->get_node_as<engine::Button>(std::string("卡片/标签栏/") + std::string(name))->text();
    }
};

TEST_F(任务列表Test, TabCountsAndTheClaimableRowsFirst) {
    auto* p = open();
    // The number counts claimable rows, not all rows: d_done_a, d_done_b and c_daily, while d_open
    // is still running. At zero the brackets are dropped, as on the next two tabs.
    EXPECT_EQ(tab(p, "每日标签"), "每日任务(3)");
    EXPECT_EQ(tab(p, "成长标签"), "成长任务");
    EXPECT_EQ(tab(p, "成就标签"), "成就");
    const auto list = rows(p);
    ASSERT_EQ(list.size(), 4u);
    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i) first.push_back(list[size_t(i)]->任务ID);
    // Sorted because the order among claimable rows is not part of the rule; only their place
    // ahead of d_open is.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"c_daily", "d_done_a", "d_done_b"}));
    EXPECT_EQ(list[3]->任务ID, "d_open");
    EXPECT_FALSE(p->get_node_as<Label>("卡片/空提示")->is_visible());
    截图("任务列表_每日");
}

TEST_F(任务列表Test, RowsShowProgressRewardsAndTheButtonState) {
    auto* p = open();
    任务列表条目* open_row = row(p, "d_open");
    ASSERT_NE(open_row, nullptr);
    EXPECT_EQ(text(open_row, "内部容器/信息区/名称行/任务名称"), "d_open名");
    EXPECT_EQ(text(open_row, "内部容器/信息区/名称行/进度数字"), "(3/10)");
    EXPECT_EQ(text(open_row, "内部容器/信息区/任务描述"), "做10次");
    // The bar works in percent: 3 of 10 is 30.
    EXPECT_DOUBLE_EQ(open_row->get_node_as<engine::ProgressBar>("内部容器/信息区/进度条")->value(), 30.0);
    EXPECT_EQ(text(open_row, "内部容器/信息区/奖励描述"), "奖励：灵石×100");
    EXPECT_EQ(claim(open_row)->text(), "领取");
    // An unfinished quest has the same caption as a claimable one, so the disabled state is what
    // tells them apart.
    EXPECT_TRUE(claim(open_row)->is_disabled());

    任务列表条目* chain_row = row(p, "c_daily");
    ASSERT_NE(chain_row, nullptr);
    // Progress is 35, but the shown count stops at the stage's target of 20, and the bar stops at
    // 100 instead of reaching 175.
    EXPECT_EQ(text(chain_row, "内部容器/信息区/名称行/进度数字"), "(20/20)");
    auto* bar = chain_row->get_node_as<engine::ProgressBar>("内部容器/信息区/进度条");
    EXPECT_DOUBLE_EQ(bar->value(), 100.0);
    auto fill = std::dynamic_pointer_cast<engine::StyleBoxFlat>(bar->get_theme_stylebox("fill"));
    // The cast gives null for any other kind of style box, so this guards the colour read below.
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->bg_color(), 任务列表条目::达成填充);
    EXPECT_EQ(chain_row->get_node_as<Label>("内部容器/信息区/名称行/进度数字")->get_theme_color("font_color"),
              任务列表条目::达成绿);
    EXPECT_EQ(claim(chain_row)->text(), "领取");
    EXPECT_FALSE(claim(chain_row)->is_disabled());
    EXPECT_EQ(text(row(p, "d_done_b"), "内部容器/信息区/奖励描述"), "奖励：强化石×2");

    tap(p->get_node_as<engine::Button>("卡片/标签栏/成长标签"));
    EXPECT_EQ(p->当前标签, 任务列表弹框::成长);
    任务列表条目* done = row(p, "c_grow");
    ASSERT_NE(done, nullptr);
    // A finished chain keeps showing its last stage as full, although its stage index already
    // points past the end.
    EXPECT_EQ(text(done, "内部容器/信息区/名称行/进度数字"), "(1/1)");
    // That stage was built without rewards, which leaves the bare prefix.
    EXPECT_EQ(text(done, "内部容器/信息区/奖励描述"), "奖励：");
    EXPECT_EQ(claim(done)->text(), "已完成");
    EXPECT_TRUE(claim(done)->is_disabled());
}

TEST_F(任务列表Test, ATabWithoutRowsShowsTheEmptyNotice) {
    auto* p = open();
    tap(p->get_node_as<engine::Button>("卡片/标签栏/成就标签"));
    frame();
    EXPECT_TRUE(rows(p).empty());
    EXPECT_TRUE(p->get_node_as<Label>("卡片/空提示")->is_visible());
    tap(p->get_node_as<engine::Button>("卡片/标签栏/每日标签"));
    frame();
    EXPECT_EQ(rows(p).size(), 4u);
    EXPECT_FALSE(p->get_node_as<Label>("卡片/空提示")->is_visible());
}

// Runs without a fixture, as the text is built by a static function from the reward array alone.
// An item with no known name appears under its id, a missing count means 1, and random rewards
// show their range. Unknown types and entries that are not dictionaries are skipped without
// leaving a stray separator.
TEST(任务列表条目, RewardTexts) {
    const struct {
        Array rewards;
        const char* shown;
    } cases[] = {
        {Array{}, "奖励："},
        {Array{Dictionary{{"type", "灵石"}, {"count", 300}}}, "奖励：灵石×300"},
        {Array{Dictionary{{"type", "灵石_随机"}, {"min", 10}, {"max", 20}}}, "奖励：灵石×10~20"},
        {Array{Dictionary{{"type", "物品"}, {"item_id", "无名之物"}}}, "奖励：无名之物×1"},
        {Array{Dictionary{{"type", "物品_随机"}, {"item_id", "x"}, {"min", 2}, {"max", 4}}}, "奖励：x×2~4"},
        {Array{Dictionary{{"type", "称号"}}, 7, Dictionary{{"type", "灵石"}, {"count", 1}},
               Dictionary{{"type", "物品"}, {"item_id", "y"}, {"count", 3}}},
         "奖励：灵石×1，y×3"},
    };
    for (const auto& c : cases) EXPECT_EQ(任务列表条目::奖励文本(c.rewards), c.shown);
}

// Two lists are open at once to show that a claim made in one also refreshes the other. The
// claimed quest stays listed, so there are still four rows, but it loses its place among the
// claimable ones at the top.
TEST_F(任务列表Test, AClaimRebuildsEveryOpenListAndTheCountDrops) {
    auto* lower = open();
    auto* upper = open();
    const int64_t before = gd().获取灵石();
    tap(claim(row(upper, "d_done_a")));
    EXPECT_EQ(gd().获取灵石(), before + 500);
    for (auto* p : {lower, upper}) {
        EXPECT_EQ(tab(p, "每日标签"), "每日任务(2)");
        const auto list = rows(p);
        ASSERT_EQ(list.size(), 4u);
        // c_daily and d_done_b are the two still claimable, so they must hold the first two places
        // in either order.
        EXPECT_NE(list[0]->任务ID, "d_done_a");
        EXPECT_NE(list[1]->任务ID, "d_done_a");
        任务列表条目* claimed = row(p, "d_done_a");
        ASSERT_NE(claimed, nullptr);
        EXPECT_EQ(claim(claimed)->text(), "已完成");
        EXPECT_TRUE(claim(claimed)->is_disabled());
    }
    截图("任务列表_领取后");

    // Closing the upper one leaves the lower one working.
    const engine::Weak<任务列表弹框> gone(upper);
    tap(upper->get_node_as<engine::Button>("卡片/关闭按钮"));
    EXPECT_FALSE(gone.valid());
    // With two lists stacked, this button can be reached once the upper popup is gone. Claiming
    // d_done_b leaves c_daily as the one claimable row and pays out the two stones counted below.
    tap(claim(row(lower, "d_done_b")));
    EXPECT_EQ(tab(lower, "每日标签"), "每日任务(1)");
    EXPECT_EQ(count_of("enhance_stone"), 2);
}

TEST_F(任务列表Test, ATapOnTheBackdropCloses) {
    auto* p = open();
    const engine::Weak<任务列表弹框> weak(p);
    // A point near the screen corner, outside the card.
    tap_at({20, 20});
    EXPECT_FALSE(weak.valid());
    // There is no expectation after this: the emit passes if the closed popup is no longer called
    // by the signal.
    quests().任务进度更新.emit();
    frame();
}

// ---- Statistics ----------------------------------------------------------------------------

class 统计面板Test : public test::通用Fixture {
protected:
    统计面板* open() {
        auto* p = root()->add_child(new 统计面板());
        frame();
        return p;
    }
    // Rows are found by node name, numbered from 0 across all groups, so inserting a statistic
    // shifts the numbers used in the tests.
    static std::string value(统计面板* p, int row) {
        return p->find_child(engine::format("统计_%d", row))->get_node_as<Label>("数值")->text();
    }
};

// Leading units that are zero are dropped, but smaller ones stay even at zero, as in 3600. For
// 100000: 27 hours take 97200, 46 minutes take 2760 of the remaining 2800, and 40 seconds are
// left.
TEST(统计面板格式, PlayTime) {
    const struct {
        int64_t s;
        const char* shown;
    } cases[] = {
        {0, "0秒"}, {59, "59秒"}, {60, "1分0秒"}, {3599, "59分59秒"}, {3600, "1小时0分0秒"}, {100000, "27小时46分40秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(统计面板::格式化时长(c.s), c.shown) << c.s;
}

TEST_F(统计面板Test, SeventeenRowsInFiveGroupsReadOnceWhenItOpens) {
    gd().设置累计游戏时间(59.9);
    gd().设置累计获得灵石(999);
    gd().设置累计消耗灵石(1000000);
    gd().设置累计boss击杀(1000);
    auto* p = open();
    EXPECT_EQ(p->name(), "统计面板");
    // 59.9 is cut down to whole seconds, not rounded up to a minute.
    EXPECT_EQ(value(p, 0), "59秒");
    // Thousands separators begin at four digits, hence 999 beside 1,000,000.
    EXPECT_EQ(value(p, 13), "999");
    EXPECT_EQ(value(p, 14), "1,000,000");
    EXPECT_EQ(value(p, 6), "1,000");
    EXPECT_EQ(value(p, 9), "0");
    for (int i = 0; i < 5; ++i) {
        const auto& g = 统计面板::分组表()[i];
        // The heading stands two places before its group's first row, with one node between them.
        // This also ties 首行 in the group table to the real node order.
        EXPECT_EQ(p->find_child(engine::format("分组_%d", i))->index() + 2,
                  p->find_child(engine::format("统计_%d", g.首行))->index())
            << g.标题;
    }
    截图("统计面板");

    gd().设置累计游戏时间(100000);
    frame();
    EXPECT_EQ(value(p, 0), "59秒") << "read once";
    // The first panel stays open with its old figure; a newly opened one picks up the changed
    // counter.
    auto* again = open();
    EXPECT_EQ(value(again, 0), "27小时46分40秒");
}

TEST_F(统计面板Test, EscapeClosesAndTheBackdropDoesNot) {
    auto* p = open();
    const engine::Weak<统计面板> weak(p);
    // The same spot closes the quest list, but this panel has to survive it.
    tap_at({20, 20});
    EXPECT_TRUE(weak.valid());
    key(engine::Key::ESCAPE);
    frame();
    EXPECT_FALSE(weak.valid());

    auto* q = open();
    const engine::Weak<统计面板> second(q);
    tap(dynamic_cast<engine::Control*>(q->find_child("关闭按钮")));
    EXPECT_FALSE(second.valid());
}

// ---- Update log and instructions -----------------------------------------------------------

class 更新日志Test : public test::通用Fixture {
protected:
    // The root is reset before the folder is deleted, so resource lookups do not point at a path
    // that has vanished. A test that never called open_with has no folder to delete.
    void TearDown() override {
        engine::Resources::reset_root();
        if (!res_.empty()) std::filesystem::remove_all(res_);
        通用Fixture::TearDown();
    }
    // Opens a log popup over the given JSON text, or over a missing file when json is null. The
    // temporary folder is made on the first call and reused by later ones in the same test.
    更新日志* open_with(const char* json) {
        if (res_.empty()) {
            res_ = test::make_temp_dir("res");
            std::filesystem::create_directories(res_ + "/数据");
            engine::Resources::set_root(res_);
        }
        const std::string file = res_ + "/数据/更新日志.json";
        // Removing the previous file first is what makes the null case a truly missing file.
        std::filesystem::remove(file);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the popup can read the file.
        if (json != nullptr) std::ofstream(file) << json;
        auto* p = root()->add_child(new 更新日志());
        frame();
        return p;
    }
    // Takes the labels in display order and passes over other kinds of children.
    static std::vector<std::string> lines(更新日志* p) {
        std::vector<std::string> out;
        for (engine::Node* n : p->get_node("居中容器/主面板/主内容/滚动容器/内容列表")->children())
            if (auto* l = dynamic_cast<Label*>(n)) out.push_back(l->text());
        return out;
    }
    static bool notice(更新日志* p) {
        return p->get_node_as<Label>("居中容器/主面板/主内容/空提示标签")->is_visible();
    }
    std::string res_;
};

TEST_F(更新日志Test, NothingToListShowsOnlyTheNotice) {
    // Covers a missing file, an object instead of a list, an empty list, a parse failure and a
    // list with no dictionary in it. The cast gives the braces a single element type, which a bare
    // nullptr would prevent.
    for (const char* json : {static_cast<const char*>(nullptr), "{\"版本号\": \"1\"}", "[]", "not json", "[1, \"x\"]"}) {
        auto* p = open_with(json);
        EXPECT_TRUE(notice(p)) << (json ? json : "missing");
        EXPECT_TRUE(lines(p).empty()) << (json ? json : "missing");
        // Freed at once so that popups do not pile up while the loop runs.
        p->free();
    }
}

TEST_F(更新日志Test, VersionsWithTheirDatesAndNumberedChanges) {
    auto* p = open_with(R"([
        {"版本号": "1.2", "更新时间": "2025-02-01", "更新内容": ["甲", "乙", "丙"]},
        7,
        {"更新内容": "不是列表"},
        {"版本号": 3, "更新时间": "2025-03-01"}
    ])");
    EXPECT_FALSE(notice(p));
    // The bare 7 is skipped, so three of the four entries count.
    EXPECT_EQ(p->版本数(), 3);
    // File order is kept. Missing fields show as "?", a numeric version prints like text, and a
    // change list of the wrong type adds no lines.
    EXPECT_EQ(lines(p), (std::vector<std::string>{"━━━ 版本 v1.2 ━━━", "更新时间：2025-02-01", "  1. 甲", "  2. 乙",
                                                   "  3. 丙", "━━━ 版本 v? ━━━", "更新时间：?", "━━━ 版本 v3 ━━━",
                                                   "更新时间：2025-03-01"}));
}

TEST_F(更新日志Test, TheShippedLogAndEscapeOnTheTopPopup) {
    // open_with is not used here, so the popups read the log under the default resource root.
    auto* lower = root()->add_child(new 更新日志());
    auto* upper = root()->add_child(new 更新日志());
    frame();
    EXPECT_GT(upper->版本数(), 0);
    EXPECT_FALSE(notice(upper));
    截图("更新日志");
    const engine::Weak<更新日志> a(lower), b(upper);
    key(engine::Key::ESCAPE);
    frame();
    // Escape goes to the popup added last and stops there; the lower one needs its own close.
    EXPECT_FALSE(b.valid());
    EXPECT_TRUE(a.valid());
    tap(lower->get_node_as<engine::Button>("居中容器/主面板/主内容/标题栏/关闭按钮"));
    EXPECT_FALSE(a.valid());
}

TEST_F(更新日志Test, TheInstructionPageInItsOrderWithTheRulesFigures) {
    auto* p = root()->add_child(new 游戏说明());
    frame();
    std::vector<std::string> headings;
    std::string all;
    for (const auto& l : 游戏说明::页面()) {
        if (l.类型 == 游戏说明::行类型::标题) headings.emplace_back(l.文本);
        all += std::string(l.文本) + "\n";
    }
    // Compared as a whole, so adding, renaming or moving a heading on the page means updating this
    // list.
    EXPECT_EQ(headings, (std::vector<std::string>{"━━━ 装备品质说明 ━━━", "◆ 特殊品质（仅红色装备可出）",
                                                  "━━━ 防御属性说明 ━━━", "◆ 防御力（物理减伤）",
                                                  "◆ 闪避率（物理闪避）", "◆ 伤害减免", "◆ 近战/远程减伤",
                                                  "━━━ 遗物掉落规则 ━━━", "◆ 遗物词条构成"}));
    // These figures are literals and not read from the rule constants, so a change of balance
    // needs edits to the page and here. 88000 and 85% also appear in the defence test in
    // 人物属性Test.cpp.
    for (const char* figure : {"88000", "85%", "300000", "50%", "80%", "40%", "15%", "35%", "×1.6"})
        EXPECT_NE(all.find(figure), std::string::npos) << figure;
    // The checks above read the static page table; this one makes sure the popup actually builds
    // nodes from it.
    EXPECT_FALSE(p->get_node("居中容器/主面板/主内容/滚动容器/内容列表")->children().empty());
    截图("游戏说明");
    const engine::Weak<游戏说明> weak(p);
    key(engine::Key::ESCAPE);
    frame();
    EXPECT_FALSE(weak.valid());
}

}  // namespace
