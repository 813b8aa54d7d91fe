/*
 * Checks the texts, button states and theme values of two panels, one for the training dummy's
 * damage figures and one for the world boss bar. Each test builds its panel directly, without a
 * scene tree, pushes numbers in through its refresh methods and compares the finished label text
 * exactly. A change of wording, rounding or unit therefore shows up here first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/战斗/UI/世界Boss血条.h"
#include "game/战斗/UI/木桩DPS面板.h"

namespace {

TEST(木桩DPS面板Test, RowsStartAtZeroAndTheFirstStrengthIsPressed) {
    木桩DPS面板 panel;
    EXPECT_EQ(panel.position(), engine::Vec2(20, 120));
    EXPECT_GE(panel.minimum_size().x, 270.0);
    EXPECT_EQ(panel.DPS标签()->text(), "DPS：0");
    EXPECT_EQ(panel.总伤害标签()->text(), "总伤害：0");
    EXPECT_EQ(panel.暴击标签()->text(), "暴击次数：0");
    EXPECT_EQ(panel.时长标签()->text(), "测试时长：0 秒");
    EXPECT_EQ(panel.强度标签()->text(), "木桩强度：无防御");
    for (size_t i = 0; i < 木桩DPS面板::强度选项表.size(); ++i) {
        engine::Button* b = panel.强度按钮(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), 木桩DPS面板::强度选项表[i].名称);
        EXPECT_TRUE(b->is_toggle_mode());
        EXPECT_EQ(b->is_pressed(), i == 0);
    }
    // One past the last button answers null. The 4 is written out here and in the next test, so a
    // fifth strength means changing both.
    EXPECT_EQ(panel.强度按钮(4), nullptr);
    EXPECT_EQ(panel.返回按钮()->text(), "返回主城");
}

TEST(木桩DPS面板Test, NumbersArePlainWholeNumbersAndOneButtonIsChosen) {
    木桩DPS面板 panel;
    panel.刷新(1234567, 98765432, 17, 59.99);
    EXPECT_EQ(panel.DPS标签()->text(), "DPS：1234567");
    EXPECT_EQ(panel.总伤害标签()->text(), "总伤害：98765432");
    EXPECT_EQ(panel.暴击标签()->text(), "暴击次数：17");
    // Seconds are cut, not rounded: 59.99 shows 59.
    EXPECT_EQ(panel.时长标签()->text(), "测试时长：59 秒");
    panel.刷新(0, 0, 0, 1.9999999);  // a sum of frame steps a hair below 2 s
    EXPECT_EQ(panel.时长标签()->text(), "测试时长：2 秒");
    panel.选中强度(2);
    // Choosing index 2 must also release index 0, which was pressed from the start.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(panel.强度按钮(i)->is_pressed(), i == 2);
    EXPECT_EQ(木桩DPS面板::强度文本("无防御", 0), "木桩强度：无防御（防御 0）");
}

TEST(世界Boss血条Test, TimeLeftReadsInMinutesAndSecondsOrWithHours) {
    struct Case {
        int64_t seconds;
        const char* shown;
    };
    // 3599 is the last value without an hour field. Hours run past a day: 90061 = 25 * 3600 + 60 +
    // 1.
    for (const Case& c : {Case{120, "02:00"}, Case{59, "00:59"}, Case{0, "00:00"}, Case{3599, "59:59"},
                          Case{3600, "01:00:00"}, Case{90061, "25:01:01"}})
        EXPECT_EQ(世界Boss血条::格式化剩余时间(c.seconds), c.shown) << c.seconds;
}

TEST(世界Boss血条Test, TheBarIsFullWithTheTotalAboveAndTheCountdownBelow) {
    世界Boss血条 block;
    EXPECT_EQ(block.名称标签()->text(), "世界Boss");
    EXPECT_EQ(block.血条()->value(), 0.0);
    EXPECT_EQ(block.血条()->max_value(), 100.0);
    EXPECT_FALSE(block.血条()->show_percentage());
    auto fill = std::dynamic_pointer_cast<engine::StyleBoxFlat>(block.血条()->get_theme_stylebox("fill"));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->corner_radius(engine::CORNER_BOTTOM_LEFT), 6.0);
    block.刷新("远古巨兽", 123456789);
    // The bar jumps from 0 to 100 on a refresh, whatever the damage is.
    EXPECT_EQ(block.血条()->value(), 100.0);
    EXPECT_EQ(block.名称标签()->text(), "远古巨兽  累计伤害：1.2亿");
    block.显示剩余(61);
    EXPECT_EQ(block.倒计时标签()->text(), "剩余时间 01:01");
    EXPECT_EQ(block.倒计时标签()->get_theme_color("font_color"), 世界Boss血条::金色);
    block.显示剩余(0);
    EXPECT_EQ(block.倒计时标签()->text(), "时间到");
    EXPECT_EQ(block.倒计时标签()->get_theme_color("font_color"), 世界Boss血条::红色);
    block.清空倒计时();
    EXPECT_EQ(block.倒计时标签()->text(), "");
}

}  // namespace
