/*
 * Opens the portal dialog under the root and checks the level range, the modifier toggles,
 * closing, and the fight set-up it leaves in GlobalData. Levels and modifiers are held by the
 * dialog until entering writes them out and switches to the fight scene. That scene is replaced by
 * an empty control, so the tests see the switch without running a fight.
 */
#include "game/主界面/异界传送门弹框.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "game/主界面/战斗面板.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class 异界传送门弹框Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        tree().scenes().add(战斗面板::战斗场景路径, [] { return new engine::Control("战斗场景替身"); });
    }
    异界传送门弹框* open() {
        auto* d = root()->add_child(new 异界传送门弹框());
        frame();
        return d;
    }
};

TEST_F(异界传送门弹框Test, EnteringAtOnceFightsTheOtherWorldAtLevelOneThousand) {
    // These leftovers of an earlier fight must all be overwritten by the launch.
    gd().自定义怪物等级 = 1500;
    gd().当前修饰器石头ID = Array{"hjs_00001", "", "hjs_00002"};
    gd().当前关卡序号 = 3;
    auto* d = open();
    EXPECT_EQ(d->地图名称->text(), "幽冥异界");
    EXPECT_EQ(d->地图信息->text(), "推荐等级: 1000-1100  怪物数量: 3-5  难度: 普通");
    EXPECT_EQ(d->等级输入->text(), "1000-1100");
    EXPECT_EQ(d->get_node("背景板/等级控制区/等级输入"), d->等级输入);
    tap(d->进入按钮);
    EXPECT_EQ(gd().自定义怪物等级, 1000);
    EXPECT_TRUE(gd().使用自定义等级);
    EXPECT_EQ(gd().当前关卡序号, 1);
    EXPECT_EQ(gd().当前战斗关卡, (Dictionary{{"名称", "幽冥异界"}, {"阶段", Array()}}));
    EXPECT_TRUE(gd().当前地图修饰器.empty());
    EXPECT_EQ(gd().当前修饰器石头ID, (Array{"", "", ""})) << "no stones of an earlier launch";
    EXPECT_EQ(loading().加载提示()->text(), "正在进入 幽冥异界...");
    // The scene changes after the press has returned, so a frame has to pass first.
    frame();
    EXPECT_EQ(场景路径(), 战斗面板::战斗场景路径);
}

TEST_F(异界传送门弹框Test, StepsAndTypedLevelsStayWithinTheRange) {
    auto* d = open();
    tap(d->get_node_as<engine::Button>("背景板/等级控制区/减100"));
    EXPECT_EQ(d->当前等级, 1000);
    // The rows run in order and share one dialog. Digits are clamped to 1000–99999, even when they
    // overflow 64 bits, while text that is not a plain number keeps the previous level: 2500
    // survives three rejected entries.
    EXPECT_EQ(d->等级输入->text(), "1000");
    const std::pair<std::string, int64_t> typed[] = {
        {"500", 1000}, {"2500", 2500}, {"1000-1100", 2500}, {"abc", 2500}, {"-5", 2500},
        {"123456", 99999}, {"99999999999999999999999", 99999}, {" 4321 ", 4321},
    };
    for (const auto& [text, level] : typed) {
        d->等级输入->set_text(text);
        d->_读取输入();
        EXPECT_EQ(d->当前等级, level) << text;
        EXPECT_EQ(d->等级输入->text(), std::to_string(level)) << text;
    }
    // 99950 + 100 stops at 99999, and the next step counts from there without rounding to a
    // multiple of ten.
    d->当前等级 = 99950;
    tap(d->get_node_as<engine::Button>("背景板/等级控制区/加100"));
    EXPECT_EQ(d->当前等级, 99999);
    tap(d->get_node_as<engine::Button>("背景板/等级控制区/减10"));
    EXPECT_EQ(d->当前等级, 99989);
}

TEST_F(异界传送门弹框Test, ModifiersToggleInTheOrderOfChoiceAndReachTheFight) {
    auto* d = open();
    auto* mod3 = d->get_node_as<engine::Button>("背景板/修饰器行1/修饰器3");
    auto* mod1 = d->get_node_as<engine::Button>("背景板/修饰器行1/修饰器1");
    auto* mod5 = d->get_node_as<engine::Button>("背景板/修饰器行2/修饰器5");
    tap(mod3);
    tap(mod1);
    // The second tap on modifier 3 takes it out again, leaving modifier 1 alone until 5 is added
    // after it.
    tap(mod3);
    EXPECT_EQ(d->已选修饰器, (Array{"mod_1"}));
    EXPECT_EQ(mod1->text(), "怪物增伤 ✓");
    EXPECT_EQ(mod1->get_theme_color("font_color"), 异界传送门弹框::选中色);
    EXPECT_EQ(mod3->text(), "掉落翻倍");
    EXPECT_EQ(mod3->get_theme_color("font_color"), 异界传送门弹框::未选中色);
    tap(mod5);
    d->_进入();
    EXPECT_EQ(gd().当前地图修饰器, (Array{Dictionary{{"怪物攻击倍率", 1.5}}, Dictionary{{"金币倍率", 1.5}}}));
    EXPECT_EQ(异界传送门弹框::修饰器效果("mod_4"), (Dictionary{{"经验倍率", 0.5}}));
}

TEST_F(异界传送门弹框Test, ClosesOnItsCrossAndOnAPressBesideIt) {
    auto* d = open();
    tap(d->关闭按钮);
    EXPECT_EQ(root()->get_node("异界传送门弹框"), nullptr);
    open();
    // Not every press outside closes the dialog: one to its left does, one above it does not.
    tap_at({20, 640});  // left of the dialog
    EXPECT_EQ(root()->get_node("异界传送门弹框"), nullptr);
    open();
    tap_at({360, 100});  // above it: nothing
    EXPECT_NE(root()->get_node("异界传送门弹框"), nullptr);
}

}  // namespace
