/*
 * Runs the practice-dummy fight in a real scene tree and checks its damage meter, strength buttons
 * and way out. The fixture sets the mode flags in global data and registers the scenes; tests open
 * the fight, feed hits to the dummy or to the scene's counting method, then move time on by
 * frames. Counters change at once, while the labels follow when a one-second window ends or a
 * strength is chosen, so the length of each wait matters. Saves go through a writer thread, which
 * is flushed before files are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/WriterThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "game/战斗/UI/木桩DPS面板.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"

using engine::Dictionary;

namespace test {
namespace {

class DummyGroundTest : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The fight scene is the real one, while the main scene is a bare node: the return trip
        // needs only a scene to land in.
        registry_.add(战斗场景::场景路径, [] { return new 战斗场景(); });
        registry_.add(战斗场景::主界面场景, [] { return new engine::Node2D("主场景"); });
        // With the hero's own attacks off, damage comes from the tests' hits and the totals can be
        // compared exactly.
        gd().自动普攻开关 = false;
        gd().木桩测试模式 = true;
        gd().木桩强度等级 = 0;
        gd().当前关卡序号 = 1;
        gd().当前战斗关卡 = Dictionary{{"名称", "木桩测试场"}, {"阶段", engine::Array()}};
    }
    void TearDown() override {
        gd().木桩测试模式 = false;
        通用Fixture::TearDown();
    }
    // The cast leaves dummy null when the node is missing or of another type, and hit() uses it
    // unchecked, so tests assert it before the first hit.
    战斗场景* open() {
        打开(战斗场景::场景路径);
        auto* s = 场景<战斗场景>();
        dummy = dynamic_cast<怪物通用脚本*>(s->_查找木桩节点());
        return s;
    }
    std::string text(const engine::Label* l) { return l != nullptr ? l->text() : std::string("<none>"); }
    // A hit as the attackers land it: the dummy reports it on the bus.
    void hit(int64_t damage, bool crit = false, bool number = true) { dummy->受到伤害(damage, crit, "普通", number); }

    怪物通用脚本* dummy = nullptr;
};

TEST_F(DummyGroundTest, TheDummyStandsOnFloorInReachClearOfThePanelAndBasicAttacksRaiseTheDps) {
    // Overrides the fixture's switch, since here the hero's attacks have to supply the damage.
    gd().自动普攻开关 = true;
    战斗场景* s = open();
    ASSERT_NE(dummy, nullptr);
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(s->管理器()->网格数据->是否可通行(dummy->当前格子));
    EXPECT_LE(单位核心::_格子距离(hero->当前格子, dummy->当前格子), hero->获取实际攻击范围());
    frame(2);
    // Its card on the screen (a cell wide at the camera's zoom) clear of the meter panel.
    const engine::Transform2D to_screen = dummy->screen_transform();
    const engine::Vec2 centre = to_screen.xform({0, 0});
    // basis_xform applies the zoom without the offset, giving a size and not a point. A centre of
    // (100, 200) with a half of (30, 30) gives a card from (70, 170), 60 on each side.
    const engine::Vec2 half = to_screen.basis_xform({GridData::格子大小 * 0.5, GridData::格子大小 * 0.5});
    const engine::Rect2 card{centre - half, half * 2.0};
    const engine::Rect2 panel = s->_木桩DPS面板->global_rect();
    EXPECT_FALSE(card.intersects(panel)) << "card at " << centre.x << "," << centre.y;
    EXPECT_TRUE(engine::Rect2({0, 0}, {720, 1280}).has_point(centre));
    // Basic attacks alone, for a few seconds.
    advance(4.0);
    EXPECT_GT(s->_木桩DPS累计伤害, 0);
    EXPECT_GT(s->_木桩DPS当前值, 0.0);
    // The label shows the last finished window, so at least one attack must have landed within
    // that window.
    EXPECT_NE(text(s->_木桩DPS标签), "DPS：0");
}

TEST_F(DummyGroundTest, ThePanelSitsUnderTheHudWithItsRowsAndButtons) {
    战斗场景* s = open();
    auto* panel = s->_木桩DPS面板;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), s->get_node("UI层"));
    EXPECT_EQ(panel->position(), engine::Vec2(20, 120));
    EXPECT_GE(panel->size().x, 270.0);
    EXPECT_EQ(panel->get_node_as<engine::VBoxContainer>("行")->get_theme_constant("separation"), 8.0);
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：0");
    EXPECT_EQ(text(s->_木桩总伤害标签), "总伤害：0");
    EXPECT_EQ(text(s->_木桩暴击标签), "暴击次数：0");
    EXPECT_EQ(text(s->_木桩时长标签), "测试时长：0 秒");
    // The defence figure joins this text only after a strength is chosen.
    EXPECT_EQ(text(s->_木桩强度标签), "木桩强度：无防御");
    // The loop below indexes four buttons, so a wrong size has to stop the test here.
    ASSERT_EQ(s->_木桩强度按钮组.size(), 4u);
    const char* names[] = {"无防御", "100级", "200级", "300级"};
    for (size_t i = 0; i < 4; ++i) {
        engine::Button* b = s->_木桩强度按钮组[i];
        EXPECT_EQ(b->text(), names[i]);
        EXPECT_TRUE(b->is_toggle_mode());
        EXPECT_EQ(b->is_pressed(), i == 0) << i;
    }
    EXPECT_EQ(panel->返回按钮()->text(), "返回主城");
    EXPECT_GE(panel->返回按钮()->size().y, 44.0);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->单位名称, "测试木桩");
}

TEST_F(DummyGroundTest, HitsOnTheDummyCountAndEachWholeWindowShowsItsDamage) {
    战斗场景* s = open();
    ASSERT_NE(dummy, nullptr);
    // Windows without hits give 0.
    advance(2.05);
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：0");
    EXPECT_EQ(text(s->_木桩时长标签), "测试时长：2 秒");
    // A finished window drops its overshoot, so the time already spent in this one is read and not
    // worked out from 2.05.
    const double into_window = s->_木桩DPS窗口计时;
    hit(120);
    hit(80, true);
    hit(30, false, false);  // no floating number, counted all the same
    s->当前主角()->受到伤害(5);  // the hero's own damage does not count
    // 120 + 80 + 30 = 230, with one critical hit among them.
    EXPECT_EQ(s->_木桩DPS累计伤害, 230);
    EXPECT_EQ(s->_木桩DPS总暴击, 1);
    // The labels change only when the window ends.
    EXPECT_EQ(text(s->_木桩总伤害标签), "总伤害：0");
    // Ends the current window and goes 0.02 s into the next. A wait longer by a whole second would
    // close an empty window too and put the DPS back to 0.
    advance(1.0 - into_window + 0.02);
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：230");
    EXPECT_EQ(text(s->_木桩总伤害标签), "总伤害：230");
    EXPECT_EQ(text(s->_木桩暴击标签), "暴击次数：1");
    advance(1.0);
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：0");
    EXPECT_EQ(text(s->_木桩总伤害标签), "总伤害：230");
}

TEST_F(DummyGroundTest, AWindowDropsItsOvershootAndTheStepIsCappedAtATenth) {
    战斗场景* s = open();
    s->_on_木桩强度选择(0);  // counters from 0
    s->_计入木桩伤害(dummy, 500, false);
    s->_更新木桩DPS(0.6);
    // 0.6 + 0.6 passes 1.0, so the window closes with 500, not 500 / 1.2, and its timer restarts
    // at 0 instead of 0.2.
    s->_更新木桩DPS(0.6);  // a window of 1.2 s shows its whole sum, not per second
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：500");
    EXPECT_DOUBLE_EQ(s->_木桩DPS窗口计时, 0.0);
    s->_更新木桩DPS(0.9);
    s->_计入木桩伤害(dummy, 7, false);
    s->_更新木桩DPS(0.05);
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：500");
    // 0.9 + 0.05 + 0.05 reaches one second, which is enough to close the window.
    s->_更新木桩DPS(0.05);
    EXPECT_EQ(text(s->_木桩DPS标签), "DPS：7");
    // A slow frame counts as a tenth of a second of test time.
    const double before = s->_木桩DPS计时;
    step(1, 0.25);
    EXPECT_NEAR(s->_木桩DPS计时 - before, 0.1, 1e-9);
    // Outside the mode nothing counts.
    gd().木桩测试模式 = false;
    s->_计入木桩伤害(dummy, 99, true);
    // Called directly, the update takes its whole step, as with 0.6 above, so a running clock
    // would gain 5 s here.
    s->_更新木桩DPS(5.0);
    EXPECT_EQ(s->_木桩DPS总暴击, 0);
    EXPECT_NEAR(s->_木桩DPS计时 - before, 0.1, 1e-9);
}

TEST_F(DummyGroundTest, StrengthButtonsSetTheDefenceAndRestartTheMeasurement) {
    战斗场景* s = open();
    ASSERT_NE(dummy, nullptr);
    struct Case {
        size_t button;
        int64_t level;
        const char* label;
    };
    // Level 300 comes twice: tapping the chosen button again must leave it pressed and still
    // restart the measurement.
    const Case cases[] = {{2, 200, "200级"}, {3, 300, "300级"}, {3, 300, "300级"}, {1, 100, "100级"}, {0, 0, "无防御"}};
    for (const Case& c : cases) {
        hit(1000, true);
        advance(1.05);
        // Without counts from before the tap, the zero checks after it would prove nothing.
        ASSERT_NE(s->_木桩DPS累计伤害, 0);
        tap(s->_木桩强度按钮组[c.button]);
        const int64_t defence = 战斗管理器::_计算木桩防御(c.level);
        EXPECT_EQ(gd().木桩强度等级, c.level);
        EXPECT_EQ(dummy->防御力, defence);
        EXPECT_EQ(text(s->_木桩强度标签), 木桩DPS面板::强度文本(c.label, defence));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(s->_木桩强度按钮组[i]->is_pressed(), i == c.button) << c.label << " button " << i;
        EXPECT_EQ(s->_木桩当前强度索引, int64_t(c.button));
        EXPECT_EQ(s->_木桩DPS累计伤害, 0);
        EXPECT_EQ(s->_木桩DPS窗口伤害, 0);
        EXPECT_EQ(s->_木桩DPS总暴击, 0);
        // Not compared with 0, which leaves room for frames that run after the reset.
        EXPECT_LT(s->_木桩DPS计时, 0.1);
        EXPECT_EQ(text(s->_木桩DPS标签), "DPS：0");
        EXPECT_EQ(text(s->_木桩时长标签), "测试时长：0 秒");
    }
    EXPECT_EQ(text(s->_木桩强度标签), "木桩强度：无防御（防御 0）");
    EXPECT_GT(战斗管理器::_计算木桩防御(300), 战斗管理器::_计算木桩防御(100));
}

TEST_F(DummyGroundTest, AChoiceBeforeTheDummyExistsSetsOnlyTheLevelAndTheLabel) {
    战斗场景 s;  // not entered: no dummy yet
    // Outside the tree the panel has to be built by hand, or there would be no label to read.
    s._创建木桩DPS面板();
    s._on_木桩强度选择(2);
    EXPECT_EQ(gd().木桩强度等级, 200);
    EXPECT_EQ(s._查找木桩节点(), nullptr);
    EXPECT_EQ(text(s._木桩强度标签), 木桩DPS面板::强度文本("200级", 战斗管理器::_计算木桩防御(200)));
}

TEST_F(DummyGroundTest, ThePanelsReturnLeavesTheModeKeepsTheLevelAndSavesNothing) {
    战斗场景* s = open();
    tap(s->_木桩强度按钮组[2]);
    // A write still queued could put the file back after it is removed, and the last check would
    // then fail wrongly.
    engine::WriterThread::flush();
    const auto player = std::filesystem::path(user_dir()) /
                        std::filesystem::path(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_角色));
    std::filesystem::remove(player);
    tap(s->_木桩DPS面板->返回按钮());
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_EQ(gd().木桩强度等级, 200);
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().标题(), "返回主界面");
    EXPECT_EQ(text(loading().加载提示()), "返回主城...");
    frame(2);
    EXPECT_EQ(场景路径(), 战斗场景::主界面场景);
    // A save requested on the way out may still be queued; flushing brings it to disk before the
    // file is looked for.
    engine::WriterThread::flush();
    EXPECT_FALSE(std::filesystem::exists(player));
}

TEST_F(DummyGroundTest, TheCommandLineOpensTheGroundAsTheDummyMasterDoes) {
    // The flags start at the opposite of what the opener must leave, so each check below shows a
    // real change.
    gd().木桩测试模式 = false;
    gd().木桩强度等级 = 300;
    gd().世界Boss模式 = true;
    ASSERT_TRUE(战斗场景::打开命令行木桩(tree()));
    EXPECT_TRUE(gd().木桩测试模式);
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_EQ(gd().木桩强度等级, 0);
    EXPECT_EQ(gd().当前战斗关卡.get_string("名称"), "木桩测试场");
    frame(2);
    auto* s = 场景<战斗场景>();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->_木桩DPS面板, nullptr);
    // open() was not used here, so the fixture's pointer has to be filled before hit().
    dummy = dynamic_cast<怪物通用脚本*>(s->_查找木桩节点());
    ASSERT_NE(dummy, nullptr);
    hit(4321, true);
    advance(1.2);
    EXPECT_FALSE(loading().是否显示中());
    截图("木桩测试场");
}

}  // namespace
}  // namespace test
