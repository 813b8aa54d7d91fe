// The game played with a finger only, as on a phone: the hub's stick to the portal master, the
// fight steered by touch without auto battle, the talent tree dragged, the long lists scrolled
// by drags; then the desktop's mouse wheel and escape key. Each check reads what the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Node2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "game/主界面/主场景.h"
#include "game/主界面/天赋树界面.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗主城.h"
#include "game/整局/整局试玩.h"

namespace test {
namespace {

constexpr std::string_view 人物标签 = "底部导航/标签容器_1/按钮_1";
constexpr std::string_view 主城标签 = "底部导航/标签容器_2/按钮_2";
constexpr std::string_view 功法标签 = "底部导航/标签容器_0/按钮_0";
constexpr std::string_view 主角路径 = "内容容器/世界容器/世界视口/战斗主城/中间区域/角色层/主角";
constexpr std::string_view 进入按钮 = "战斗面板/背景板/战斗按钮区/进入游戏按钮";
constexpr std::string_view 功法滚动 = "内容容器/功法面板/功法卡片/功法滚动";
constexpr std::string_view 天赋 = "人物天赋场景/卡片/边距/内容";
constexpr std::string_view 属性弹框 = "人物属性弹框";
constexpr std::string_view 难度弹框 = "世界难度弹框/居中容器/主面板/主内容";

std::string 路径(std::string_view a, std::string_view b) { return std::string(a) + "/" + std::string(b); }

engine::Vec2 位置(const 试玩驱动& g, std::string_view path) {
    const auto* n = dynamic_cast<const engine::Node2D*>(g.节点(path));
    return n ? n->global_position() : engine::Vec2{-1e9, -1e9};
}

// The shown control children of a list's content that lie inside the list's frame on screen.
std::vector<std::string> 可见项(const engine::ScrollContainer* s) {
    std::vector<std::string> out;
    if (s == nullptr) return out;
    const engine::Rect2 frame = s->screen_rect();
    std::vector<engine::Node*> all = s->find_children("*");
    for (const engine::Node* n : all) {
        const auto* c = dynamic_cast<const engine::Control*>(n);
        if (c == nullptr || !c->is_visible_in_tree() || c->child_count() == 0) continue;
        const engine::Rect2 r = c->screen_rect();
        if (r.size.y > frame.size.y * 0.5) continue;  // the containers, not entries
        if (frame.has_point(r.center())) out.push_back(c->name());
    }
    return out;
}

}  // namespace

TEST_F(整局试玩Test, AFingerAloneWalksTheHubFightsScrollsAndDragsTheTree) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;

    // 1. The hub's stick: the hero walks to the portal master and stands still once the
    // finger lifts.
    ASSERT_TRUE(g.点击(主城标签));
    g.帧(5);
    const engine::Vec2 起点 = 位置(g, 主角路径);
    ASSERT_TRUE(g.拖到("传送门大师", 1200)) << g.画面();
    EXPECT_GT((位置(g, 主角路径) - 起点).length(), 50.0);
    ASSERT_NE(g.等待节点(进入按钮), nullptr) << g.画面();
    g.截图("touch_1_传送门");
    const engine::Vec2 抬起处 = 位置(g, 主角路径);
    g.帧(30);
    EXPECT_LT((位置(g, 主角路径) - 抬起处).length(), 1.0) << "the stick kept walking after the finger lifted";

    // 2. Map 1 without auto battle: the finger steers the hero at the nearest monster.
    ASSERT_TRUE(g.点击(进入按钮));
    ASSERT_TRUE(g.等待场景(战斗场景::场景路径));
    g.帧(120);
    auto 主角 = [&g] { return dynamic_cast<engine::Node2D*>(g.tree().first_node_in_group("player")); };
    ASSERT_NE(主角(), nullptr);
    // What the player reads of his kills: the count over the fight, "killed/all".
    int64_t 击杀 = 0;
    const engine::Vec2 指 = {360, 700};
    g.手指按下(指);
    double 走过 = 0;
    for (int step = 0; step < 60 * 20 && g.场景路径() == 战斗场景::场景路径; ++step) {
        engine::Node2D* hero = 主角();
        if (hero == nullptr) {
            g.帧();
            continue;
        }
        engine::Vec2 to = 指;
        double best = 1e18;
        for (engine::Node* m : g.tree().nodes_in_group("enemy")) {
            auto* e = dynamic_cast<engine::Node2D*>(m);
            if (e == nullptr || !e->is_visible_in_tree()) continue;
            const engine::Vec2 d = e->global_position() - hero->global_position();
            if (d.length() < best) {
                best = d.length();
                to = 指 + (d.length() > 40 ? d.normalized() * 60.0 : engine::Vec2{});
            }
        }
        const engine::Vec2 before = hero->global_position();
        g.手指移到(to);
        if (主角() == hero) 走过 += (hero->global_position() - before).length();
        if (step == 120) g.截图("touch_2_战斗");
        if (const auto* l = dynamic_cast<const engine::Label*>(g.节点("UI层/上区/怪物数量")))
            击杀 = std::max(击杀, 数(l->text()));
    }
    g.手指抬起();
    if (engine::Node2D* hero = 主角(); hero != nullptr && g.场景路径() == 战斗场景::场景路径) {
        const engine::Vec2 at = hero->global_position();
        g.帧(30);
        EXPECT_LT((hero->global_position() - at).length(), 1.0) << "the stick kept steering after the finger lifted";
    }
    EXPECT_GT(走过, 200.0) << "the hero hardly moved under the finger";
    EXPECT_GT(击杀, 0) << "no monster fell in twenty seconds of steering";
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

TEST_F(整局试玩Test, ListsScrollAndTheTalentTreePansUnderAFinger) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;

    // 1. The skill list: a drag that starts on an entry scrolls to the later entries and
    // opens no detail.
    ASSERT_TRUE(g.点击(功法标签));
    auto* skills = dynamic_cast<engine::ScrollContainer*>(g.等待节点(功法滚动));
    ASSERT_NE(skills, nullptr);
    g.帧(2);
    ASSERT_GT(skills->max_scroll().y, 0.0) << "the skill list is short enough to need no scrolling";
    const std::vector<std::string> 前 = 可见项(skills);
    const engine::Rect2 frame = skills->screen_rect();
    g.拖动(frame.center() + engine::Vec2{0, frame.size.y * 0.3}, frame.center() - engine::Vec2{0, frame.size.y * 0.3}, 12);
    g.帧(30);
    EXPECT_GT(skills->scroll_vertical(), 0.0);
    EXPECT_NE(可见项(skills), 前) << "the drag showed no later entries";
    EXPECT_EQ(g.节点("功法详情"), nullptr) << "the drag also opened the entry under the finger";
    g.截图("touch_3_功法滚动");

    // 2. The world tiers: a drag that starts on a row scrolls the list and chooses no tier;
    // on desktop escape closes the popup.
    ASSERT_TRUE(g.点击(主城标签));
    ASSERT_TRUE(g.点击(路径(主城, "UI层/顶部信息区/难度面板")));
    auto* tiers = dynamic_cast<engine::ScrollContainer*>(g.等待节点(路径(难度弹框, "滚动容器")));
    ASSERT_NE(tiers, nullptr);
    g.帧(2);
    ASSERT_GT(tiers->max_scroll().y, 0.0) << "the tier list is short enough to need no scrolling";
    const std::vector<std::string> 档前 = 可见项(tiers);
    const std::vector<std::string> 当前 = g.可见文本(路径(难度弹框, "当前难度标签"));
    const engine::Rect2 tr = tiers->screen_rect();
    g.拖动(tr.center() + engine::Vec2{0, tr.size.y * 0.3}, tr.center() - engine::Vec2{0, tr.size.y * 0.3}, 12);
    g.帧(30);
    EXPECT_GT(tiers->scroll_vertical(), 0.0);
    EXPECT_NE(可见项(tiers), 档前) << "the drag showed no later tiers";
    EXPECT_EQ(g.可见文本(路径(难度弹框, "当前难度标签")), 当前) << "the drag also chose the tier under the finger";
    EXPECT_EQ(g.节点("世界难度弹框")->find_child("锁定提示"), nullptr) << "the drag also pressed a locked tier";
    g.截图("touch_4_难度滚动");
    // A drag over the popup's card is the popup's: the hub's hero under it stays where he is.
    const engine::Vec2 站处 = 位置(g, 主角路径);
    const engine::Rect2 card = dynamic_cast<engine::Control*>(g.节点(路径(难度弹框, "标题栏")))->screen_rect();
    g.拖动(card.center(), card.center() + engine::Vec2{0, 200}, 8);
    g.帧(30);
    EXPECT_LT((位置(g, 主角路径) - 站处).length(), 1.0) << "a drag on the popup walked the hero behind it";
    g.按住(engine::Key::ESCAPE, 1);
    EXPECT_TRUE(g.等待消失("世界难度弹框", 5));

    // 3. The talent tree: a drag pans the canvas; on desktop the wheel zooms it.
    ASSERT_TRUE(g.点击(主城标签));
    ASSERT_TRUE(g.拖到("人物天赋大师", 1200));
    ASSERT_NE(g.等待节点(天赋), nullptr);
    g.帧(5);
    // The screen came up under the finger and took its lift: the hub's stick let go all the same.
    const auto* hub = dynamic_cast<const 战斗主城*>(g.节点(主城));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->_手势触摸索引, -1) << "the stick still holds a finger that lifted";
    auto* view = dynamic_cast<engine::Control*>(g.节点("人物天赋场景")->find_child("视口"));
    auto* zoom = dynamic_cast<engine::Label*>(g.节点("人物天赋场景")->find_child("缩放显示"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(zoom, nullptr);
    auto* canvas = dynamic_cast<engine::Control*>(view->child_count() > 0 ? view->child(0) : nullptr);
    ASSERT_NE(canvas, nullptr);
    // It opens at the zoom that shows the whole tree; the canvas moves by the pointer over it.
    auto* trees = dynamic_cast<const 天赋树界面*>(g.节点("人物天赋场景"));
    ASSERT_NE(trees, nullptr);
    const double z0 = trees->当前缩放;
    EXPECT_EQ(zoom->text(), 天赋树界面::缩放文本(z0));
    const engine::Vec2 画布前 = canvas->screen_rect().position;
    const engine::Rect2 vr = view->screen_rect();
    g.拖动(vr.center(), vr.center() + engine::Vec2{-120, -150}, 10);
    const engine::Vec2 moved = canvas->screen_rect().position - 画布前;
    EXPECT_NEAR(moved.x, -120 / z0, 2);
    EXPECT_NEAR(moved.y, -150 / z0, 2);
    g.截图("touch_5_天赋拖动");
    // Wheel steps of a tenth, rounded to tenths.
    const double up = std::round((z0 + 0.1) * 10) / 10;
    g.滚轮(vr.center(), true);
    EXPECT_EQ(zoom->text(), 天赋树界面::缩放文本(up));
    g.滚轮(vr.center(), false);
    g.滚轮(vr.center(), false);
    EXPECT_EQ(zoom->text(), 天赋树界面::缩放文本(std::round((up - 0.2) * 10) / 10));
    ASSERT_TRUE(g.点击(路径(天赋, "底栏/关闭按钮2")));
    ASSERT_TRUE(g.等待消失("人物天赋场景"));

    // 4. Escape on desktop closes the stat sheet, the popup on top.
    ASSERT_TRUE(g.点击(人物标签));
    ASSERT_TRUE(g.点击("内容容器/修炼面板/边距/内容/按钮区/属性按钮"));
    ASSERT_NE(g.等待节点(属性弹框), nullptr);
    g.按住(engine::Key::ESCAPE, 1);
    EXPECT_TRUE(g.等待消失(属性弹框, 5));
    g.截图("touch_6_关闭");

    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

}  // namespace test
