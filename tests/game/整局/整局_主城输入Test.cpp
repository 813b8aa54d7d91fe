// The hub and its popups played with the keyboard and the mouse, as on desktop: a key held
// while an NPC's screen opens (with the platform's repeats and the characters it makes of
// them) types nothing into its field and walks nobody behind it, the camera holds, a second
// NPC stays shut, the hero walks away from the NPC he stands against, and the wheel scrolls
// the long lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Variant.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/ScrollContainer.h"
#include "game/主界面/主场景.h"
#include "game/主界面/隐私政策.h"
#include "game/整局/整局试玩.h"
#include "game/自动加载/全局数据.h"
#include "game/装备生成器.h"

namespace test {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::Vec2;

constexpr std::string_view 功法标签 = "底部导航/标签容器_0/按钮_0";
constexpr std::string_view 主城标签 = "底部导航/标签容器_2/按钮_2";
constexpr std::string_view 人物标签 = "底部导航/标签容器_1/按钮_1";
constexpr std::string_view 背包标签 = "底部导航/标签容器_3/按钮_3";
constexpr std::string_view 集市标签 = "底部导航/标签容器_4/按钮_4";
constexpr std::string_view 主城路径 = "内容容器/世界容器/世界视口/战斗主城";
constexpr std::string_view 主角路径 = "内容容器/世界容器/世界视口/战斗主城/中间区域/角色层/主角";
constexpr std::string_view 相机路径 = "内容容器/世界容器/世界视口/战斗主城/中间区域/相机";

Vec2 位置(const 试玩驱动& g, std::string_view path) {
    const auto* n = dynamic_cast<const engine::Node2D*>(g.节点(path));
    return n ? n->position() : Vec2{-1e9, -1e9};
}

Vec2 NPC位置(const 试玩驱动& g, std::string_view name) {
    const engine::Node* layer = g.节点(std::string(主城路径) + "/中间区域/角色层");
    if (layer == nullptr) return {-1e9, -1e9};
    for (const engine::Node* n : layer->children())
        if (const auto* l = dynamic_cast<const engine::Control*>(n->find_child("名称标签"));
            l != nullptr && n->name() != "主角" && dynamic_cast<const engine::Node2D*>(n) != nullptr) {
            const auto* label = dynamic_cast<const engine::Label*>(l);
            if (label != nullptr && label->text() == name) return dynamic_cast<const engine::Node2D*>(n)->position();
        }
    return {-1e9, -1e9};
}

// One frame of a held key as the platform reports it: a repeat, and the character it types.
void 重复(试玩驱动& g, Key k, std::string_view ch) {
    engine::Input::push_event(InputEvent::key_event(k, true, true));
    if (!ch.empty()) engine::Input::push_event(InputEvent::text_input(ch));
    g.帧();
}

void 按下(Key k, std::string_view ch) {
    engine::Input::push_event(InputEvent::key_event(k, true));
    if (!ch.empty()) engine::Input::push_event(InputEvent::text_input(ch));
}

void 松开(Key k) { engine::Input::push_event(InputEvent::key_event(k, false)); }

engine::Node* 按名找(试玩驱动& g, std::string_view popup, std::string_view name) {
    engine::Node* p = g.节点(popup);
    return p != nullptr ? p->find_child(name) : nullptr;
}

void 点控件(试玩驱动& g, engine::Node* n) {
    if (const auto* c = dynamic_cast<const engine::Control*>(n)) g.点击位置(c->screen_rect().center());
    g.帧(2);
}

// The middle of the first shown entry of that name inside the list's frame (a tile that keeps
// drags for itself), or the list's middle.
Vec2 条目中心(engine::ScrollContainer* s, std::string_view entry) {
    if (s == nullptr) return {};
    const engine::Rect2 frame = s->screen_rect();
    for (const engine::Node* n : s->find_children("*")) {
        const auto* c = dynamic_cast<const engine::Control*>(n);
        if (c != nullptr && c->name().starts_with(entry) && c->is_visible_in_tree() &&
            frame.has_point(c->screen_rect().center()))
            return c->screen_rect().center();
    }
    return frame.center();
}

// A wheel step down over the list (over the entry named, when given): it scrolls, and back up
// it returns.
void 滚轮滚动(试玩驱动& g, engine::ScrollContainer* s, const std::string& what, std::string_view entry = {}) {
    ASSERT_NE(s, nullptr) << what << " not found:\n" << g.画面();
    ASSERT_GT(s->max_scroll().y, 0.0) << what << " is too short to scroll: " << s->size().y << " for "
                                      << (s->content() ? s->content()->size().y : -1.0);
    const double before = s->scroll_vertical();
    const Vec2 at = entry.empty() ? s->screen_rect().center() : 条目中心(s, entry);
    g.滚轮(at, false);
    // A step of a few lines, or to the end of a list shorter than that.
    EXPECT_GE(s->scroll_vertical(), before + std::min(40.0, s->max_scroll().y) - 0.5)
        << what << ": the wheel did not scroll it";
    const double down = s->scroll_vertical();
    g.滚轮(entry.empty() ? s->screen_rect().center() : 条目中心(s, entry), true);
    EXPECT_LT(s->scroll_vertical(), down) << what << ": the wheel up did not scroll back";
}

engine::ScrollContainer* 列表(试玩驱动& g, std::string_view under, std::string_view name) {
    return dynamic_cast<engine::ScrollContainer*>(按名找(g, under, name));
}

}  // namespace

TEST_F(整局试玩Test, AKeyHeldIntoAPopupTypesNothingAndWalksNobodyBehindIt) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(g.点击(主城标签));
    g.帧(5);
    ASSERT_TRUE(g.走到("福利大师", 1200)) << g.画面();
    ASSERT_NE(g.等待节点("兑换码弹框"), nullptr);
    点控件(g, 按名找(g, "兑换码弹框", "关闭按钮2"));
    ASSERT_TRUE(g.等待消失("兑换码弹框", 10));

    // Out of the master's reach to the right, then back at him holding A: the platform
    // repeats the key and makes an "a" of every repeat.
    const Vec2 master = NPC位置(g, "福利大师");
    按下(Key::D, "d");
    for (int i = 0; i < 300 && (位置(g, 主角路径) - master).length() < 150; ++i) 重复(g, Key::D, "d");
    松开(Key::D);
    g.帧(2);
    ASSERT_GE((位置(g, 主角路径) - master).length(), 150) << g.画面();
    按下(Key::A, "a");
    for (int i = 0; i < 300 && g.节点("兑换码弹框") == nullptr; ++i) 重复(g, Key::A, "a");
    ASSERT_NE(g.节点("兑换码弹框"), nullptr) << "walking at the master opened nothing";
    auto* field = dynamic_cast<engine::LineEdit*>(按名找(g, "兑换码弹框", "输入框"));
    ASSERT_NE(field, nullptr);
    重复(g, Key::A, "a");
    const Vec2 hero = 位置(g, 主角路径);
    const Vec2 camera = 位置(g, 相机路径);
    for (int i = 0; i < 30; ++i) 重复(g, Key::A, "a");
    EXPECT_EQ(field->text(), "") << "the held key typed into the field";
    EXPECT_EQ(位置(g, 主角路径), hero) << "the hero walked on behind the popup";
    EXPECT_EQ(位置(g, 相机路径), camera) << "the camera drifted behind the popup";
    g.截图("主城输入_按住A打开兑换码");

    // A press on the dialog's title takes the focus from the field; S held then, towards the
    // title master below: nobody walks, nothing else opens, nothing is typed.
    点控件(g, 按名找(g, "兑换码弹框", "标题"));
    EXPECT_FALSE(field->has_focus());
    按下(Key::S, "s");
    for (int i = 0; i < 120; ++i) 重复(g, Key::S, "s");
    EXPECT_EQ(位置(g, 主角路径), hero);
    EXPECT_EQ(g.节点("称号列表"), nullptr) << "a second NPC's screen opened over the first";
    EXPECT_EQ(field->text(), "");
    松开(Key::S);
    松开(Key::A);
    g.帧();
    // What is typed after the field took the focus goes in.
    点控件(g, field);
    ASSERT_TRUE(field->has_focus());
    按下(Key::B, "b");
    g.帧();
    松开(Key::B);
    g.帧();
    EXPECT_EQ(field->text(), "b");
    g.截图("主城输入_松开后输入");

    // The popup closed, the hero walks away from the master he stands against at once.
    点控件(g, 按名找(g, "兑换码弹框", "关闭按钮2"));
    ASSERT_TRUE(g.等待消失("兑换码弹框", 10));
    for (const Key away : {Key::D, Key::S, Key::W}) {
        const Vec2 from = 位置(g, 主角路径);
        g.按住(away, 4);
        EXPECT_GT((位置(g, 主角路径) - from).length(), 8.0) << engine::key_name(away) << " did not free the hero";
    }
    g.截图("主城输入_离开NPC");
}

TEST_F(整局试玩Test, TheWheelScrollsTheLongListsOfTheGame) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(g.点击(功法标签));
    g.帧(5);
    // Over a skill tile: the tiles keep drags for their tap, never the wheel.
    滚轮滚动(g, dynamic_cast<engine::ScrollContainer*>(g.节点("内容容器/功法面板/功法卡片/功法滚动")), "skills list",
             "功法网格项");
    g.截图("主城输入_滚轮功法");

    ASSERT_TRUE(g.点击(集市标签));
    g.帧(60);  // the cards come a few a frame
    // The longest category the player can pick.
    engine::ScrollContainer* market = 列表(g, "内容容器/集市面板", "滚动容器");
    ASSERT_NE(market, nullptr);
    if (engine::Node* tabs = 按名找(g, "内容容器/集市面板", "分类Tab容器"); tabs != nullptr) {
        for (size_t i = 0; i < tabs->child_count() && market->max_scroll().y <= 0; ++i) {
            点控件(g, tabs->children()[i]);
            g.帧(60);
        }
    }
    滚轮滚动(g, market, "market");
    g.截图("主城输入_滚轮集市");

    ASSERT_TRUE(g.点击(主城标签));
    g.帧(5);
    ASSERT_TRUE(g.点击(std::string(主城路径) + "/UI层/信息按钮/更新日志按钮"));
    ASSERT_NE(g.等待节点("更新日志"), nullptr);
    g.帧(3);
    滚轮滚动(g, 列表(g, "更新日志", "滚动容器"), "update log");
    g.截图("主城输入_滚轮更新日志");
    g.按住(Key::ESCAPE, 1);
    ASSERT_TRUE(g.等待消失("更新日志", 10)) << g.画面();

    // The quest list, from the hub's function menu.
    const std::string menu = std::string(主城路径) + "/UI层/按钮容器/";
    ASSERT_TRUE(g.点击(menu + "按钮_折叠"));
    ASSERT_TRUE(g.点击(menu + "按钮_每日任务"));
    ASSERT_NE(g.等待节点("任务列表弹框"), nullptr);
    g.帧(3);
    滚轮滚动(g, 列表(g, "任务列表弹框", "滚动区域"), "quest list");
    g.截图("主城输入_滚轮任务");
    ASSERT_TRUE(g.点击("任务列表弹框/卡片/关闭按钮"));
    ASSERT_TRUE(g.等待消失("任务列表弹框", 10)) << g.画面();

    ASSERT_TRUE(g.走到("称号大师", 1200)) << g.画面();
    ASSERT_NE(g.等待节点("称号列表"), nullptr);
    g.帧(3);
    滚轮滚动(g, 列表(g, "称号列表", "列表"), "title list");
    g.截图("主城输入_滚轮称号");
    ASSERT_TRUE(g.点击("称号列表/居中/面板/内容/顶栏/关闭按钮"));
    ASSERT_TRUE(g.等待消失("称号列表", 10)) << g.画面();

    // The loot of a few fights fills the bag's gems and the equipment past one screen.
    GlobalData* gd = GlobalData::instance();
    for (int i = 0; i < 40; ++i) {
        const engine::Dictionary w = 装备生成器::生成随机武器("", 1);
        gd->添加物品(engine::format("loot_%d", i), w.get_string("name", "剑"), 1, "装备", w);
    }
    for (int i = 0; i < 50; ++i) gd->添加物品("gem_atk_001", "攻击宝石", 1, "宝石");
    ASSERT_TRUE(g.点击(背包标签));
    g.帧(10);
    点控件(g, 按名找(g, "内容容器/背包面板", "宝石标签"));
    g.帧(5);
    滚轮滚动(g, 列表(g, "内容容器/背包面板", "物品网格滚动"), "bag", "格子");
    g.截图("主城输入_滚轮背包");

    ASSERT_TRUE(g.点击(人物标签));
    ASSERT_TRUE(g.点击("内容容器/修炼面板/边距/内容/按钮区/打开背包按钮"));
    ASSERT_NE(g.等待节点("装备背包弹框"), nullptr);
    g.帧(10);
    滚轮滚动(g, 列表(g, "装备背包弹框", "装备滚动区"), "equipment bag");
    g.截图("主城输入_滚轮装备背包");
}

}  // namespace test

namespace test {

TEST_F(整局试玩Test, TheGuideOverTheHubHoldsTheHeroAndTheCamera) {
    试玩驱动 g(dir_.path(), 种子);
    g.启动();
    ASSERT_TRUE(g.等待场景(隐私政策::场景路径));
    ASSERT_TRUE(g.点击("页面/内容/按钮区/同意按钮"));
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    // The newbie guide is the main screen's own popup, not one under the root.
    ASSERT_NE(g.等待节点("新手引导弹框/卡片/下一步按钮"), nullptr);
    g.帧(2);
    const Vec2 hero = 位置(g, 主角路径);
    const Vec2 camera = 位置(g, 相机路径);
    g.按住({Key::W, Key::A}, 90);
    EXPECT_EQ(位置(g, 主角路径), hero) << "the hero walked behind the guide";
    EXPECT_EQ(位置(g, 相机路径), camera);
    g.截图("主城输入_引导时按住W");
    ASSERT_TRUE(g.点击("新手引导弹框/卡片/跳过按钮"));
    ASSERT_TRUE(g.等待消失("新手引导弹框"));
    g.按住(Key::W, 10);
    EXPECT_LT(位置(g, 主角路径).y, hero.y - 20) << "the hero does not walk once the guide is gone";
}

}  // namespace test
