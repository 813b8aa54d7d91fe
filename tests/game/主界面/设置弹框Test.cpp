/*
 * Checks the world difficulty popup and the assist settings list, two screens that write straight
 * into the shared global data. The tests open a screen under the root, run one frame, operate its
 * controls and compare members, labels and the settings shard on the disk. The two save at
 * different moments: choosing another difficulty saves at once, while the assist list is checked
 * for saving when it closes. The text builders of a difficulty row are static and are tested
 * without any fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/input/Key.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/世界难度弹框.h"
#include "game/主界面/世界难度条目.h"
#include "game/主界面/战斗面板.h"
#include "game/主界面/辅助功能列表.h"
#include "game/战斗/单位/主角.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/音频管理.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;

namespace {

// The screens fixture with the settings shard as it is on the disk.
class 设置Fixture : public test::通用Fixture {
protected:
    // Returns the shard of slot 0 as raw text, so tests search for exact fragments such as
    // "difficulty": 2, including the space after the colon.
    std::string 设置分片() { return read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置)); }
};

// Holds just the fields needed for locking and naming. Multipliers and the death penalty are
// absent, so rows built from it also cover missing values.
Dictionary 档位(int64_t id, std::string_view name, int64_t unlock) {
    return Dictionary{{"id", id}, {"名称", name}, {"开启等级", unlock}};
}

// ---- World difficulty ----------------------------------------------------------------------

class 世界难度Test : public 设置Fixture {
protected:
    void SetUp() override {
        设置Fixture::SetUp();
        // Level 25 lies between the thresholds 20 and 30, so tiers 0 to 2 are open and tier 3 is
        // locked.
        gd().玩家.设置等级(25);
        gd().难度Buff表 = Dictionary{{"0", 档位(0, "简单", 1)},
                                     {"1", 档位(1, "普通", 10)},
                                     {"2", 档位(2, "困难", 20)},
                                     {"3", 档位(3, "噩梦", 30)}};
        // Names are listed in tier order, so a name's index has to match the key of its tier in
        // the table above.
        gd().难度名称列表 = Array{"简单", "普通", "困难", "噩梦"};
        gd().难度档位 = 1;
    }
    世界难度弹框* open() {
        auto* p = root()->add_child(new 世界难度弹框());
        frame();
        return p;
    }
    static std::vector<世界难度条目*> rows(世界难度弹框* p) {
        std::vector<世界难度条目*> out;
        // Rows already queued for deletion are skipped: they stay children until the frame ends
        // and would be counted next to their replacements.
        for (engine::Node* n : p->get_node("居中容器/主面板/主内容/滚动容器/难度列表")->children())
            if (auto* r = dynamic_cast<世界难度条目*>(n); r != nullptr && !r->is_queued_for_deletion()) out.push_back(r);
        return out;
    }
    static Label* label(engine::Node* row, std::string_view path) { return row->get_node_as<Label>(path); }
    // Counts the signal's emissions; the `on` listeners are counted apart.
    void listen(int& signal_count, int& on_count) {
        // The bus has two ways to listen, and both are counted so that a test can tell them apart.
        // The counters are captured by reference and must stay alive for as long as the event can
        // fire.
        bus().on("难度更新", engine::Callable(&bus(), "on计数", [&on_count] { ++on_count; }));
        // Guards the pointer used on the next line. In a helper, ASSERT returns from the helper
        // only, and the calling test goes on.
        ASSERT_TRUE(bus().has_signal("难度更新"));
        bus().find_signal("难度更新")->connect(engine::Callable(&bus(), "信号计数", [&signal_count] { ++signal_count; }));
    }
};

TEST_F(世界难度Test, LocksFollowThePlayerLevel) {
    auto* p = open();
    const auto list = rows(p);
    ASSERT_EQ(list.size(), 4u);
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(list[size_t(t)]->已解锁()) << t;
        EXPECT_FALSE(list[size_t(t)]->is_disabled()) << t;
    }
    世界难度条目* locked = list[3];
    EXPECT_TRUE(locked->is_disabled());
    EXPECT_EQ(locked->modulate(), 世界难度条目::暗淡);
    EXPECT_EQ(label(locked, "边距/布局/右侧/标题/状态")->text(), "  🔒 Lv.30解锁");
    EXPECT_EQ(label(list[0], "边距/布局/右侧/标题/状态")->text(), "  ✓ Lv.1解锁");
    // The current tier gets a star in place of the check mark; a locked tier gets the padlock.
    EXPECT_EQ(label(list[1], "边距/布局/右侧/标题/状态")->text(), " ★ 当前档位 Lv.10解锁");
    EXPECT_EQ(label(list[2], "边距/布局/右侧/标题/名称")->text(), "难度：困难");
    EXPECT_EQ(label(list[2], "边距/布局/右侧/标题/名称")->get_theme_color("font_color"), Color::from_html("#3498DB"));
    EXPECT_EQ(label(p, "居中容器/主面板/主内容/当前难度标签")->text(), "当前难度：普通");
    截图("世界难度_锁定");
}

TEST_F(世界难度Test, ChoosingTheCurrentTierDoesNothing) {
    auto* p = open();
    int signal = 0, on = 0;
    listen(signal, on);
    // The whole shard is compared, so a change to any setting in it would show, not just one to
    // the difficulty.
    const std::string before = 设置分片();
    tap(rows(p)[1]);
    EXPECT_EQ(gd().难度档位, 1);
    EXPECT_EQ(signal, 0);
    EXPECT_EQ(设置分片(), before);
}

TEST_F(世界难度Test, ChoosingAnotherTierSavesFiresOnceAndRefills) {
    auto* p = open();
    int signal = 0, on = 0;
    listen(signal, on);
    // Tier 2 opens at level 20, so the level 25 player may take it. The change goes out once as a
    // signal and not through the `on` listeners.
    tap(rows(p)[2]);
    EXPECT_EQ(gd().难度档位, 2);
    EXPECT_EQ(signal, 1);
    EXPECT_EQ(on, 0);
    EXPECT_NE(设置分片().find("\"difficulty\": 2"), std::string::npos);
    EXPECT_TRUE(logs().contains("[世界难度] 已切换难度: 困难"));
    // The list is read again after a frame, because row pointers taken before the choice may no
    // longer be valid.
    frame();
    const auto list = rows(p);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(label(list[2], "边距/布局/右侧/标题/状态")->text(), " ★ 当前档位 Lv.20解锁");
    EXPECT_EQ(label(list[2], "边距/布局/右侧/标题/状态")->get_theme_color("font_color"), 战斗面板::难度颜色(2));
    EXPECT_EQ(label(list[1], "边距/布局/右侧/标题/状态")->text(), "  ✓ Lv.10解锁");
    auto* line = label(p, "居中容器/主面板/主内容/当前难度标签");
    EXPECT_EQ(line->text(), "当前难度：困难");
    EXPECT_EQ(line->get_theme_color("font_color"), Color::from_html("#3498DB"));
}

TEST_F(世界难度Test, ALockedChoiceIsRefusedWithAMessage) {
    auto* p = open();
    int signal = 0, on = 0;
    listen(signal, on);
    // A locked row is disabled and cannot be tapped, so the choice is made directly. The refusal
    // comes back as the dialog, and tier and signal count stay as they were.
    engine::AcceptDialog* dialog = p->选择档位(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text_label()->text(), "Lv.30 解锁噩梦难度");
    EXPECT_EQ(dialog->ok_button()->text(), "知道了");
    EXPECT_EQ(gd().难度档位, 1);
    EXPECT_EQ(signal, 0);
    截图("世界难度_锁定提示");
}

TEST_F(世界难度Test, CloseButtonAndEscapeFreeThePopup) {
    // Held weakly because the popup frees itself, and a plain pointer could not be tested
    // afterwards.
    engine::Weak<世界难度弹框> a(open());
    tap(a->get_node_as<engine::Button>("居中容器/主面板/主内容/标题栏/关闭按钮"));
    frame();
    EXPECT_FALSE(a.valid());
    engine::Weak<世界难度弹框> b(open());
    key(engine::Key::ESCAPE);
    frame();
    EXPECT_FALSE(b.valid());
}

TEST_F(世界难度Test, AnEmptyTableShowsAQuestionMarkAndNoRows) {
    gd().难度Buff表 = Dictionary();
    gd().难度名称列表 = Array();
    auto* p = open();
    // The tier is still 1, but the emptied name list has no entry for it, so the label falls back
    // to a question mark.
    EXPECT_EQ(label(p, "居中容器/主面板/主内容/当前难度标签")->text(), "当前难度：?");
    EXPECT_TRUE(rows(p).empty());
}

TEST(世界难度条目Texts, DetailsAndPenalty) {
    // Multipliers print with one decimal, so 2 becomes "×2.0". The damage reduction is a fraction:
    // 0.15 prints as 15%, and 0 drops the segment.
    const Dictionary tier{{"开启等级", 20},       {"怪物生命倍率", 2},   {"怪物攻击倍率", 1.5},
                          {"经验倍率", 1.2},      {"金币倍率", 1},       {"怪物百分比减伤", 0.15}};
    EXPECT_EQ(世界难度条目::详情文本(tier, true), "Lv.20 解锁 [已解锁]  生命×2.0 攻击×1.5  经验×1.2 灵石×1.0  怪物减伤-15%");
    Dictionary plain = tier;
    plain.set("怪物百分比减伤", 0);
    EXPECT_EQ(世界难度条目::详情文本(plain, false), "Lv.20 解锁  生命×2.0 攻击×1.5  经验×1.2 灵石×1.0");

    struct 例 {
        Dictionary 惩罚;
        std::string 文本;
    };
    // One value above zero brings up the line, and stones and spirit stones are then both printed,
    // even at 0. Experience appears only when it is not 0, and keeps its fraction, as in 2.5%.
    // With everything at 0 or missing, the text is empty.
    const 例 cases[] = {
        {Dictionary{{"复活石", 1}, {"灵石", 0}, {"经验", 0}}, "死亡惩罚：复活石-1 灵石-0"},
        {Dictionary{{"复活石", 1}, {"灵石", 0}, {"经验", 5}}, "死亡惩罚：复活石-1 灵石-0 经验-5%"},
        {Dictionary{{"复活石", 1}, {"灵石", 0}, {"经验", 2.5}}, "死亡惩罚：复活石-1 灵石-0 经验-2.5%"},
        {Dictionary{{"复活石", 0}, {"灵石", 0}, {"经验", 0}}, ""},
        {Dictionary(), ""},
    };
    for (const 例& c : cases)
        EXPECT_EQ(世界难度条目::死亡惩罚文本(Dictionary{{"死亡惩罚", c.惩罚}}), c.文本) << c.文本;
}

TEST_F(世界难度Test, AZeroPenaltyHidesTheLineAndHighTiersTakeTheLastColour) {
    auto* row = root()->add_child(new 世界难度条目());
    // Tier 12 is past the end of the colour list, so it takes the last colour. Its record has no
    // penalty, which hides the line.
    row->设置档位(12, 档位(12, "深渊", 1), 25, 12);
    frame();
    EXPECT_FALSE(label(row, "边距/布局/右侧/死亡惩罚")->is_visible());
    EXPECT_EQ(label(row, "边距/布局/右侧/标题/名称")->get_theme_color("font_color"), Color::from_html("#1A0000"));
    Dictionary hard = 档位(2, "困难", 1);
    hard.set("死亡惩罚", Dictionary{{"复活石", 1}});
    // The same row is filled again, so a line hidden by the previous record has to become visible
    // once more.
    row->设置档位(2, hard, 25, 1);
    EXPECT_TRUE(label(row, "边距/布局/右侧/死亡惩罚")->is_visible());
}

// ---- Assist settings -----------------------------------------------------------------------

class 辅助功能Test : public 设置Fixture {
protected:
    辅助功能列表* open() {
        auto* p = root()->add_child(new 辅助功能列表());
        frame();
        return p;
    }
    // Every switch sits under its own row with the node name "开关", so the row name is enough to
    // find it.
    static engine::CheckButton* sw(辅助功能列表* p, std::string_view row) {
        return p->get_node_as<engine::CheckButton>(std::string("卡片/") + std::string(row) + "/开关");
    }
};

TEST_F(辅助功能Test, SlidersShowAndWriteTheThresholds) {
    // Thresholds are stored as fractions and shown as percentages: 0.5 puts the slider at 50, and
    // moving it to 35 stores 0.35.
    gd().自动喝药生命阈值 = 0.5;
    gd().自动喝药灵力阈值 = 0.3;
    auto* p = open();
    auto* slider = p->get_node_as<engine::HSlider>("卡片/生命行/滑块");
    EXPECT_DOUBLE_EQ(slider->value(), 50);
    EXPECT_EQ(p->get_node_as<Label>("卡片/生命行/数值")->text(), "50%");
    EXPECT_DOUBLE_EQ(p->get_node_as<engine::HSlider>("卡片/灵力行/滑块")->value(), 30);
    slider->set_value(35);
    EXPECT_DOUBLE_EQ(gd().自动喝药生命阈值, 0.35);
    EXPECT_EQ(p->get_node_as<Label>("卡片/生命行/数值")->text(), "35%");
    截图("辅助功能");
}

TEST_F(辅助功能Test, OpeningAndClosingUntouchedChangesNothingAndSaves) {
    // In floating point 0.57 * 100 lands just below 57, so truncating it would give 56. Writing
    // the slider back on opening or closing could therefore alter a value that nobody touched.
    gd().自动喝药生命阈值 = 0.57;
    gd().开启软键盘 = true;
    gd().隐藏翅膀 = false;
    int closed = 0;
    engine::Weak<辅助功能列表> p(open());
    p->关闭请求.connect(engine::Callable(root(), "计数", [&closed] { ++closed; }));
    gd().难度档位 = 3;  // a settings member that only the save carries to the disk
    tap(p->get_node_as<engine::Button>("卡片/顶栏/关闭按钮"));
    frame();
    EXPECT_FALSE(p.valid());
    EXPECT_EQ(closed, 1);
    EXPECT_DOUBLE_EQ(gd().自动喝药生命阈值, 0.57);
    EXPECT_TRUE(gd().开启软键盘);
    EXPECT_FALSE(gd().隐藏翅膀);
    EXPECT_NE(设置分片().find("\"difficulty\": 3"), std::string::npos);
}

TEST_F(辅助功能Test, SwitchesWriteTheirMembers) {
    auto* p = open();
    // Pairs a switch row with a pointer to the member it writes. An empty log text means that no
    // log line is checked for that switch.
    struct 例 {
        std::string_view 行;
        bool GlobalData::*成员;
        std::string_view 日志;
    };
    const 例 cases[] = {
        {"屏蔽伤害数字行", &GlobalData::屏蔽伤害数字, {}},
        {"屏蔽特效行", &GlobalData::屏蔽特效, {}},
        {"自动刷图行", &GlobalData::自动刷图开关, "[辅助功能] 自动刷图: 开启"},
        {"隐藏翅膀行", &GlobalData::隐藏翅膀, "[辅助功能] 隐藏翅膀: 开启"},
    };
    for (const 例& c : cases) {
        // The member must start false, or the check after the tap would prove nothing.
        EXPECT_FALSE(gd().*(c.成员)) << c.行;
        tap(sw(p, c.行));
        EXPECT_TRUE(gd().*(c.成员)) << c.行;
        if (!c.日志.empty()) {
            EXPECT_TRUE(logs().contains(c.日志)) << c.行;
        }
    }
    // This switch starts on, so its tap covers the opposite direction and logs "关闭".
    EXPECT_TRUE(sw(p, "软键盘行")->is_pressed());
    tap(sw(p, "软键盘行"));
    EXPECT_FALSE(gd().开启软键盘);
    EXPECT_TRUE(logs().contains("[辅助功能] 开启软键盘: 关闭"));
    tap(sw(p, "静音行"));
    // Mute is held by the audio manager, so it is checked there and not in the member table above.
    EXPECT_TRUE(audio().静音());
}

TEST_F(辅助功能Test, TheWingSwitchHidesTheHeroWingsAtOnce) {
    gd().已拥有翅膀 = Array{"天使翅膀"};
    gd().隐藏翅膀 = false;
    auto* hero = root()->add_child(new 主角());
    frame();
    // Brings the wings in line with the owned list set above. After the taps the test does not
    // refresh again, so the switch itself has to reach the hero.
    hero->刷新翅膀显示();
    auto* wing = hero->get_node_as<engine::Control>("天使翅膀");
    ASSERT_TRUE(wing->is_visible());
    auto* p = open();
    tap(sw(p, "隐藏翅膀行"));
    EXPECT_FALSE(wing->is_visible());
    tap(sw(p, "隐藏翅膀行"));
    EXPECT_TRUE(wing->is_visible());
}

TEST_F(辅助功能Test, TheRulesButtonOpensTheDialogAboveOrWarns) {
    auto* p = open();
    tap(p->get_node_as<engine::Button>("卡片/分解规则行/按钮"));
    EXPECT_TRUE(logs().contains("[辅助功能] 无法加载一键分解弹框场景！"));
    // The first press found nothing registered under the path and only logged. Now a plain control
    // takes the dialog's place.
    registry_.add(辅助功能列表::分解弹框场景, [] { return new engine::Control("一键分解弹框"); });
    engine::Node* dialog = p->打开分解规则();
    ASSERT_NE(dialog, nullptr);
    frame();
    EXPECT_EQ(dialog->parent(), root());
    // Both nodes are children of the root, and a later sibling is drawn on top, so the dialog
    // needs the higher index to cover the list.
    EXPECT_GT(dialog->index(), p->index());
    EXPECT_FALSE(p->is_queued_for_deletion());
}

}  // namespace
