#include "game/战斗/单位/NPC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/physics/Area.h"
#include "engine/render/Image.h"
#include "engine/render/Node2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Popups.h"
#include "game/主界面/NPC交互弹框接口.h"
#include "game/战斗/地图/网格数据.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "platform/CloudSave.h"
#include "platform/WorldBossManager.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::Vec2;
using engine::Vec2i;
using engine::format;

namespace {

// The world-boss service: counts the requests and answers when the test says so.
class 替身世界Boss : public WorldBossManager {
public:
    // With this service in the tree, a closed notice has to come from the cloud side.
    bool 是否可用() const override { return true; }
    void 拉取状态() override { ++state_requests; }
    void 申请进入() override { ++entry_requests; }
    void 上报伤害(int64_t) override {}
    // Emits on the spot, so whatever the NPC does with a reply is done when this call returns.
    void 回复状态(bool ok, const Dictionary& d) { 状态加载完成.emit(ok, d); }
    void 回复进入(bool ok, const Dictionary& d, std::string_view error) {
        进入申请完成.emit(ok, d, std::string(error));
    }
    int state_requests = 0;
    int entry_requests = 0;
};

// A cloud node that says itself whether the world boss is open.
class 开关云存档 : public engine::Node, public cloud::WorldBossAccess {
public:
    开关云存档() : engine::Node(cloud::节点名) {}
    bool 世界Boss是否开启() const override { return open; }
    // Closed unless a test opens it.
    bool open = false;
};

class 替身NPC弹框 : public engine::Control, public NPC交互弹框接口 {
public:
    替身NPC弹框() : Control(NPC::NPC交互弹框名) {}
    // Keeps the page last asked for, which shows whether an open frame was handed a new one.
    void 打开页面(std::string_view p) override { page = std::string(p); }
    std::string page;
};

class NPCTest : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        grid = std::make_shared<GridData>();
        grid->生成圆形网格(15, 15);
        world = root()->add_child(new engine::Node2D("主城"));
        hero = world->add_child(new engine::Node2D("hero"));
        hero->add_to_group("player");
        // Far outside any reach, so no NPC is set off before a test moves the hero.
        hero->set_position({-1000, -1000});
        registry_.add(NPC::战斗场景路径, [] { return new engine::Node2D("战斗场景"); });
    }
    NPC* make(std::string_view name, bool with_grid = true, Vec2i cell = {7, 7}) {
        auto* npc = new NPC();
        npc->NPC名称 = std::string(name);
        // The grid has to be set before 设置到格子 is called, which without one stores the cell but
        // does not move the NPC.
        if (with_grid) npc->网格数据 = grid;
        world->add_child(npc);
        npc->设置到格子(cell);
        return npc;
    }
    // The hero d px right of the NPC, then a frame.
    void hero_at(NPC* npc, double d) {
        // The offset lies along x alone, so d is the exact distance that the reach is compared
        // with.
        hero->set_position(npc->position() + Vec2{d, 0});
        frame();
    }
    // A small screen under the popup name, counting how often it is built.
    void screen(std::string_view path, std::string_view name) {
        // The factory stays in the registry after this call returns, so it holds its own copy of
        // the name instead of the caller's view.
        registry_.add(path, [this, n = std::string(name)] {
            ++built;
            return new engine::Control(n);
        });
    }
    替身世界Boss* add_boss_service() { return root()->add_child(new 替身世界Boss()); }
    std::string notice_text() {
        auto* n = dynamic_cast<engine::AcceptDialog*>(engine::Popups::root_child("世界Boss提示弹框"));
        // No notice gives an empty text, so a comparison fails instead of reading through null.
        return n != nullptr ? n->text_label()->text() : std::string();
    }

    std::shared_ptr<GridData> grid;
    engine::Node2D* world = nullptr;
    engine::Node2D* hero = nullptr;
    // Counts builds by all factories made with screen(); a popup that is already open must not
    // raise it.
    int built = 0;
};

// ---- entering, picture, cell -----------------------------------------------------------------

TEST_F(NPCTest, SizingCollisionAndReachFollowTheScaleOnAGrid) {
    NPC* npc = make("铁匠");
    engine::Sprite* picture = npc->图片();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->texture());
    const Vec2 size = picture->texture()->size() * npc->图片原始缩放();
    // The longer side of the picture spans 68 * 1.8 = 122.4, whatever the size of the texture. The
    // radius checked next, 48.96, is 0.4 of that.
    EXPECT_NEAR(std::max(size.x, size.y), 122.4, 1e-9);
    EXPECT_NEAR(npc->碰撞半径(), 48.96, 1e-9);
    EXPECT_NEAR(npc->获取碰撞半径(), 48.96, 1e-9);
    // The collision shape must carry the same radius as the two getters, or the physics and the
    // rest of the game would disagree about the NPC's size.
    EXPECT_NEAR(npc->碰撞体()->shapes()[0].radius, 48.96, 1e-9);
    EXPECT_DOUBLE_EQ(npc->交互距离(), 102.0);
    EXPECT_EQ(npc->阵营, 2);
    EXPECT_TRUE(npc->is_in_group("unit"));
    EXPECT_TRUE(npc->is_in_group("npc"));
    EXPECT_FALSE(npc->可受伤());
    EXPECT_EQ(npc->NPC类型, "铁匠") << "an empty type takes the name";
    // It stands on its cell and holds it.
    EXPECT_EQ(npc->position(), GridData::格子转世界({7, 7}));
    EXPECT_EQ(grid->获取占用者({7, 7}), npc);
    EXPECT_EQ(npc->上一个占用格(), (Vec2i{7, 7}));
    npc->清除占用();
    EXPECT_EQ(grid->获取占用者({7, 7}), nullptr);

    // Without a grid: the defaults, and a cell only stored.
    NPC* bare = make("铁匠", false, {3, 4});
    EXPECT_DOUBLE_EQ(bare->碰撞半径(), 28.0);
    EXPECT_DOUBLE_EQ(bare->交互距离(), 100.0);
    EXPECT_EQ(bare->图片原始缩放(), (Vec2{1, 1}));
    EXPECT_EQ(bare->当前格子, (Vec2i{3, 4}));
    EXPECT_EQ(bare->position(), (Vec2{0, 0}));
    // {-1, -1} means that no cell is held, so a stored cell alone does not count as occupied.
    EXPECT_EQ(bare->上一个占用格(), (Vec2i{-1, -1}));
}

TEST_F(NPCTest, APictureFallsBackOneStepOnly) {
    // Only "地图天赋" exists: "天赋大师" tries itself, then "地图天赋大师", and stops.
    test::TempUserDir res;
    // The resource root is shared by the whole process. It is put back at the end and the texture
    // cache cleared, so that later tests do not see the temporary picture.
    engine::Resources::set_root(res.path());
    ASSERT_TRUE(engine::FileSystem::make_dirs(res.path() + "/资源/NPC"));
    ASSERT_TRUE(engine::Image(8, 4, engine::Color(1, 0, 0, 1)).save_png(res.path() + "/资源/NPC/地图天赋.png"));
    logs().clear();
    NPC* talent = make("天赋大师");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[NPC] 图标文件不存在: 资源/NPC/地图天赋大师.png"));
    // The red picture exists but lies two steps away from this name, so it must not be the one
    // shown.
    EXPECT_NE(talent->图片()->texture(), engine::TextureCache::load("资源/NPC/地图天赋.png"));

    // "地图天赋大师" finds its fallback: a wide picture spans the scale along its long side.
    logs().clear();
    NPC* map = make("地图天赋大师", true, {5, 5});
    EXPECT_FALSE(logs().contains("[NPC] 图标文件不存在"));
    EXPECT_EQ(map->图片()->texture(), engine::TextureCache::load("资源/NPC/地图天赋.png"));
    // The picture is 8 by 4, so its width decides: 68 / 8 * 1.8 = 15.3, which makes it 122.4 wide
    // and 61.2 high.
    EXPECT_NEAR(map->图片原始缩放().x, 68.0 / 8 * 1.8, 1e-9);
    engine::Resources::reset_root();
    engine::TextureCache::clear();
}

TEST_F(NPCTest, AnEmptyNameLoadsNoPictureHidesItsLabelAndHasNoAction) {
    logs().clear();
    NPC* npc = make("");
    EXPECT_FALSE(logs().contains("[NPC] 图标文件不存在"));
    EXPECT_FALSE(npc->名称标签()->is_visible());
    hero_at(npc, 10);
    // The touch itself still happens at 10 px. The type has taken over the empty name, so the
    // warning ends after its colon.
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[NPC] 未配置触碰页面: "));

    NPC* named = make("铁匠", true, {3, 3});
    EXPECT_EQ(named->名称标签()->text(), "铁匠");
    EXPECT_TRUE(named->名称标签()->is_visible());
    named->更新显示名称("铁匠·老王");
    EXPECT_EQ(named->名称标签()->text(), "铁匠·老王");
}

TEST_F(NPCTest, ItBreathesOverFourSeconds) {
    NPC* npc = make("铁匠");
    const Vec2 base = npc->图片原始缩放();
    struct Case {
        double at;
        double factor;
    } cases[] = {{1.0, 0.975}, {2.0, 0.95}, {3.0, 0.975}, {4.0, 1.0}};
    double now = 0;
    for (const Case& c : cases) {
        // Whole frames of 1/60 s: compare within one frame's change.
        step(int(std::lround((c.at - now) * 60)));
        now = c.at;
        // The scale falls by 0.05 of its base over 2 s, or 120 frames, so one frame changes it by
        // base * 0.05 / 120.
        EXPECT_NEAR(npc->图片()->scale().x, base.x * c.factor, base.x * 0.05 / 120 + 1e-9) << c.at;
    }
    EXPECT_EQ(npc->position(), GridData::格子转世界({7, 7})) << "it never moves";
}

// ---- touch -----------------------------------------------------------------------------------

TEST_F(NPCTest, ItActsOnceOnEnteringItsReachAndAgainOnlyAfterLeaving) {
    screen("场景/通用/兑换码弹框", "兑换码弹框");
    NPC* npc = make("福利大师");
    // The reach on a grid is 102: 103 is just outside, 101 just inside.
    hero_at(npc, 103);
    EXPECT_EQ(built, 0);
    hero_at(npc, 101);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(npc->已在范围());
    ASSERT_NE(engine::Popups::root_child("兑换码弹框"), nullptr);

    // Staying, even once the screen has closed, opens nothing.
    engine::Popups::root_child("兑换码弹框")->free();
    frame(5);
    EXPECT_EQ(built, 1);
    // Out and back in: again. While it is open, a touch opens no second one.
    hero_at(npc, 150);
    EXPECT_FALSE(npc->已在范围());
    hero_at(npc, 50);
    EXPECT_EQ(built, 2);
    // This exit and return is a real second touch, but the popup from the last one is still open
    // under its name, so nothing is built.
    hero_at(npc, 150);
    hero_at(npc, 50);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(engine::Popups::root_child("兑换码弹框")->parent(), root());
}

TEST_F(NPCTest, AHiddenHubSetsNoNpcOff) {
    screen("场景/通用/兑换码弹框", "兑换码弹框");
    NPC* npc = make("福利大师");
    hero_at(npc, 50);
    ASSERT_EQ(built, 1);
    engine::Popups::root_child("兑换码弹框")->free();

    // Hidden: the hero walks out and back in, and nothing changes.
    world->hide();
    hero_at(npc, 500);
    // The range check rests while the hub is hidden, so the flag keeps its old value even at 500
    // px.
    EXPECT_TRUE(npc->已在范围());
    hero_at(npc, 50);
    world->show();
    frame();
    EXPECT_EQ(built, 1) << "within reach when hidden: no touch on showing";

    // Out of reach when hidden, in reach while hidden: the touch comes when shown.
    hero_at(npc, 500);
    world->hide();
    hero_at(npc, 50);
    EXPECT_EQ(built, 1);
    world->show();
    // The first visible frame compares the remembered "outside" with the hero at 50 px and sees an
    // entry.
    frame();
    EXPECT_EQ(built, 2);
}

TEST_F(NPCTest, EachTypeTakesItsAction) {
    struct Case {
        const char* type;
        const char* scene;
        const char* popup;
    } cases[] = {
        {"传送门大师", "场景/主界面/战斗面板", "战斗面板"},
        {"异界传送门", "场景/主界面/异界传送门弹框", "异界传送门弹框"},
        {"铁匠", "场景/主界面/铁匠弹框", "铁匠弹框"},
        {"统计大师", "场景/主界面/统计面板", "统计面板"},
        {"福利大师", "场景/通用/兑换码弹框", "兑换码弹框"},
        {"世界火炬", "场景/主界面/世界难度弹框", "世界难度弹框"},
        {"转生大师", "场景/主界面/转生弹框", "转生弹框"},
        {"称号大师", "场景/主界面/称号列表", "称号列表"},
        {"天赋大师", "场景/主界面/地图天赋场景", "地图天赋场景"},
        {"人物天赋大师", "场景/主界面/人物天赋场景", "人物天赋场景"},
        {"抽奖大师", "场景/主界面/遗物抽奖", "遗物抽奖"},
    };
    // One NPC serves all the cases, its type swapped each time. The trigger is called directly, so
    // neither hero nor reach plays a part.
    NPC* npc = make("x");
    for (const Case& c : cases) {
        npc->NPC类型 = c.type;
        // Not registered: the warning after the registry's own error.
        logs().clear();
        // The first call runs before the scene is registered and must get as far as the warning;
        // the second finds it.
        npc->_触碰触发();
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, format("[NPC] 弹框场景加载失败: %s", c.scene))) << c.type;
        screen(c.scene, c.popup);
        npc->_触碰触发();
        EXPECT_NE(engine::Popups::root_child(c.popup), nullptr) << c.type;
    }
    logs().clear();
    npc->NPC类型 = "仓库管理员";
    npc->_触碰触发();
    npc->NPC类型 = "卖菜的";
    npc->_触碰触发();
    // Two touches but one warning: "仓库管理员" is passed over in silence, while an unknown type is
    // reported.
    EXPECT_EQ(logs().count("[NPC] 未配置触碰页面"), 1u);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[NPC] 未配置触碰页面: 卖菜的"));
}

TEST_F(NPCTest, ThePopupFrameTakesThePageOrTheMissingFrameIsLogged) {
    NPC* npc = make("x");
    npc->打开NPC弹框("场景/主界面/铁匠弹框");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[NPC] NPC交互弹框场景加载失败"));
    registry_.add(NPC::NPC交互弹框路径, [] { return new 替身NPC弹框(); });
    npc->打开NPC弹框("场景/主界面/铁匠弹框");
    auto* frame_node = dynamic_cast<替身NPC弹框*>(engine::Popups::root_child(NPC::NPC交互弹框名));
    ASSERT_NE(frame_node, nullptr);
    EXPECT_EQ(frame_node->page, "场景/主界面/铁匠弹框");
    npc->打开NPC弹框("场景/主界面/称号列表");
    EXPECT_EQ(frame_node->page, "场景/主界面/铁匠弹框") << "one frame at a time";
}

TEST_F(NPCTest, TheDummyMasterSetsUpTheDummyFightAndSwitchesAfterOneFrame) {
    // The stage, strength and modifiers start at values other than those expected afterwards, so
    // each check proves a reset.
    gd().木桩强度等级 = 4;
    gd().当前关卡序号 = 3;
    gd().当前地图修饰器 = Array{Dictionary{{"a", 1}}};
    gd().世界Boss模式 = false;
    NPC* npc = make("木桩大师");
    hero_at(npc, 10);
    EXPECT_TRUE(gd().木桩测试模式);
    EXPECT_EQ(gd().木桩强度等级, 0);
    EXPECT_EQ(gd().当前关卡序号, 1);
    EXPECT_EQ(gd().当前战斗关卡, (Dictionary{{"名称", "木桩测试场"}, {"阶段", Array()}}));
    EXPECT_TRUE(gd().当前地图修饰器.empty());
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入木桩测试场...");
    // The loading screen is already up while the old scene is still current; the switch follows in
    // the next frames.
    EXPECT_NE(场景路径(), NPC::战斗场景路径);
    frame(2);
    EXPECT_EQ(场景路径(), NPC::战斗场景路径);
}

// ---- world boss ------------------------------------------------------------------------------

TEST_F(NPCTest, TheWorldBossIsClosedWithoutTheServicesOrALogin) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* text;
    };
    替身世界Boss* service = nullptr;
    // The cases build on each other and must keep their order: the service added in the second is
    // still there in the third and is freed in the fourth, as is the logged-out cloud node.
    const Case cases[] = {
        {"no cloud", [] {}, "世界Boss功能未开放（云存档插件未启用）"},
        {"no cloud, with the service", [&] { service = add_boss_service(); }, "世界Boss功能未开放（云存档插件未启用）"},
        {"logged out", [&] { add_cloud(false); }, "世界Boss需要登录账号后才能参与"},
        {"logged in, no service",
         [&] {
             root()->get_node("CloudSave")->free();
             service->free();
             add_cloud(true);
         },
         "世界Boss需要登录账号后才能参与"},
        {"the node says no",
         [&] {
             root()->get_node("CloudSave")->free();
             root()->add_child(new 开关云存档());
             // Points service at a live node again, since the previous one was freed and the check
             // after the loop reads it.
             service = add_boss_service();
         },
         "世界Boss需要登录账号后才能参与"},
    };
    NPC* npc = make("世界Boss大师");
    for (const Case& c : cases) {
        c.setup();
        logs().clear();
        npc->_触碰触发();
        EXPECT_EQ(notice_text(), c.text) << c.name;
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, format("[世界Boss] %s", c.text))) << c.name;
        EXPECT_EQ(engine::Popups::root_child("世界Boss奖励确认框"), nullptr) << c.name;
        frame();
    }
    EXPECT_EQ(service->state_requests, 0);
    // One notice at a time.
    size_t notices = 0;
    // Each match adds 1. Five touches have asked for a notice by now, and a single one may remain.
    for (engine::Node* n : root()->children()) notices += n->name() == "世界Boss提示弹框";
    EXPECT_EQ(notices, 1u);
}

TEST_F(NPCTest, AFailedStateRequestShowsItsNotice) {
    add_cloud(true);
    auto* service = add_boss_service();
    NPC* npc = make("世界Boss大师");
    hero_at(npc, 10);
    EXPECT_EQ(service->state_requests, 1);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[世界Boss] 正在拉取世界Boss状态..."));
    service->回复状态(false, Dictionary());
    EXPECT_EQ(notice_text(), "世界Boss状态获取失败，请稍后重试");
    // Subscribed once: a second answer opens nothing.
    service->回复状态(true, Dictionary());
    EXPECT_EQ(engine::Popups::root_child("世界Boss奖励确认框"), nullptr);
}

TEST_F(NPCTest, TheRewardDialogShowsTheReplyAndItsOptionalBlocks) {
    // A fixed time makes the countdown exact: now + 3725 is 1 h, 2 min and 5 s away.
    const int64_t now = 1767000000;
    const Dictionary bare;
    const std::string text = NPC::世界Boss说明(bare, now);
    // rfind with position 0 can match at the very start only, so this is a "starts with" check.
    EXPECT_EQ(text.rfind("【远古巨兽】\n等级：1000\n\n根据你的伤害排名发放奖励：\n第1名：500w灵石 + 500经验石\n", 0), 0u);
    EXPECT_NE(text.find("参与奖：100w灵石 + 100经验石\n\n⚔ Boss打不死，挑战时间2分钟\n⏱ 结算周期：每天自动结算一次\n"),
              std::string::npos);
    // A reply without a settlement time reads as due at once, not as an error.
    EXPECT_NE(text.find("下次结算倒计时：即将结算"), std::string::npos);
    for (const char* absent : {"本轮成绩", "最近奖励记录", "活动当前未开放"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    const Dictionary full{
        {"state", Dictionary{{"名称", "噬天魔"}, {"等级", 1200}, {"活动进行中", false}}},
        {"我的伤害", int64_t(15300000)},
        {"我的排名", 7},
        {"下次结算时间", now + 3725},
        {"最近奖励", Array{Dictionary{{"rank", 12}, {"damage", 9999}, {"reward", Dictionary{{"灵石", 2000000}, {"经验石", 200}}}},
                           Dictionary{{"rank", 3}, {"damage", 15000}, {"reward", Dictionary{{"经验石", 400}}}}}}};
    const std::string s = NPC::世界Boss说明(full, now);
    EXPECT_EQ(s.rfind("【噬天魔】\n等级：1200\n", 0), 0u);
    EXPECT_NE(s.find("下次结算倒计时：1时02分05秒"), std::string::npos);
    EXPECT_NE(s.find("\n\n📊 本轮成绩：\n伤害：1.5千万  排名：第7名"), std::string::npos);
    // The reward lists just the parts that the reply holds: the second entry has no "灵石", so its
    // line names "经验石" alone.
    EXPECT_NE(s.find("\n\n📨 最近奖励记录（已通过邮件发放）：\n  第12名 | 伤害：9999 | 奖励：200.0万灵石 200经验石\n"
                     "  第3名 | 伤害：1.5万 | 奖励：400经验石"),
              std::string::npos);
    // Cuts as many bytes off the end as the expected text has, which pins the closed notice as the
    // last block.
    EXPECT_EQ(s.substr(s.size() - std::string("\n\n⏰ 活动当前未开放，请稍后再来。").size()), "\n\n⏰ 活动当前未开放，请稍后再来。");

    // Through the NPC: the closed event disables the confirm button.
    add_cloud(true);
    auto* service = add_boss_service();
    NPC* npc = make("世界Boss大师");
    npc->_触碰触发();
    service->回复状态(true, full);
    auto* dialog = npc->世界Boss奖励确认框();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), root());
    EXPECT_EQ(dialog->title_label()->text(), "世界Boss挑战");
    EXPECT_EQ(dialog->ok_button()->text(), "进入挑战");
    EXPECT_EQ(dialog->cancel_button()->text(), "关闭");
    EXPECT_TRUE(dialog->ok_button()->is_disabled());
    EXPECT_NE(dialog->text_label()->text().find("活动当前未开放"), std::string::npos);
    dialog->cancel();
    // The dialog is looked up again a frame after cancelling, when the NPC must no longer report
    // it.
    frame();
    EXPECT_EQ(npc->世界Boss奖励确认框(), nullptr);
    EXPECT_EQ(service->entry_requests, 0);
}

TEST_F(NPCTest, AnAcceptedEntryStartsTheWorldBossFight) {
    add_cloud(true);
    auto* service = add_boss_service();
    gd().木桩测试模式 = true;
    gd().当前关卡序号 = 4;
    // Left over from an earlier fight; the accepted entry must empty it.
    gd().当前世界Boss配置 = Dictionary{{"x", 1}};
    NPC* npc = make("世界Boss大师");
    npc->_触碰触发();
    service->回复状态(true, Dictionary{{"state", Dictionary{{"活动进行中", true}}}});
    auto* dialog = npc->世界Boss奖励确认框();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ok_button()->is_disabled());

    // Refused first, with and without a reason.
    dialog->confirm();
    EXPECT_EQ(service->entry_requests, 1);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[世界Boss] 正在申请进入世界Boss..."));
    service->回复进入(false, Dictionary(), "今日挑战次数已用完");
    EXPECT_EQ(notice_text(), "今日挑战次数已用完");
    // A refusal ends the round. The next try needs a new touch, a new state reply and a new
    // confirmation.
    npc->_触碰触发();
    service->回复状态(true, Dictionary());
    npc->世界Boss奖励确认框()->confirm();
    service->回复进入(false, Dictionary(), "");
    EXPECT_EQ(notice_text(), "进入世界Boss失败");
    EXPECT_FALSE(gd().世界Boss模式);

    // Accepted, the reply without counts.
    npc->_触碰触发();
    service->回复状态(true, Dictionary());
    npc->世界Boss奖励确认框()->confirm();
    service->回复进入(true, Dictionary(), "");
    // An empty reply falls back to 0 tries left and a daily limit of 3.
    EXPECT_EQ(gd().世界Boss剩余挑战次数, 0);
    EXPECT_EQ(gd().世界Boss每日挑战上限, 3);
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_TRUE(gd().世界Boss模式);
    EXPECT_TRUE(gd().当前世界Boss配置.empty());
    EXPECT_EQ(gd().当前关卡序号, 4) << "not touched";
    EXPECT_EQ(loading().加载提示()->text(), "进入世界Boss战...");
    frame(2);
    EXPECT_EQ(场景路径(), NPC::战斗场景路径);
}

TEST_F(NPCTest, RepliesAfterTheNpcWasFreedDoNothing) {
    add_cloud(true);
    auto* service = add_boss_service();
    NPC* npc = make("世界Boss大师");
    npc->_触碰触发();
    // Freed at once with its request still open. The service lives on and emits to whoever is
    // still connected, so the reply must not reach the dead NPC.
    npc->free();
    service->回复状态(true, Dictionary());
    EXPECT_EQ(engine::Popups::root_child("世界Boss奖励确认框"), nullptr);

    // The entry's answer, too: the dialog stays up after its NPC has gone.
    NPC* other = make("世界Boss大师", true, {4, 4});
    other->_触碰触发();
    service->回复状态(true, Dictionary());
    other->世界Boss奖励确认框()->confirm();
    // Here the NPC goes between the confirmation and the answer, so even an accepted entry must
    // not change the mode or the scene.
    other->free();
    service->回复进入(true, Dictionary{{"剩余次数", 2}}, "");
    frame(2);
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_NE(场景路径(), NPC::战斗场景路径);
}

// ---- formats and reply numbers ---------------------------------------------------------------

TEST_F(NPCTest, RemainingTimesAndNumbersAreFormattedAsTheHubShowsThem) {
    // Zero and negative times read as due. Minutes are padded once there are hours, and hours run
    // past 24: 90061 s gives 25 hours, 1 minute and 1 second.
    struct T {
        int64_t s;
        const char* text;
    } times[] = {{0, "即将结算"}, {-5, "即将结算"}, {59, "0分59秒"}, {125, "2分05秒"}, {3725, "1时02分05秒"}, {90061, "25时01分01秒"}};
    for (const T& t : times) EXPECT_EQ(NPC::_格式化剩余时间(t.s), t.text) << t.s;

    // Units start at 10^4 (万), 10^7 (千万), 10^8 (亿) and 10^11 (千亿), each with one decimal, and the
    // sign is kept. The smallest 64-bit value is among the cases because its magnitude does not
    // fit the signed type, so simply negating it would overflow.
    struct N {
        int64_t v;
        const char* text;
    } numbers[] = {
        {0, "0"},
        {9999, "9999"},
        {-9999, "-9999"},
        {15000, "1.5万"},
        {-25000, "-2.5万"},
        {10000000, "1.0千万"},
        {320000000, "3.2亿"},
        {100000000000, "1.0千亿"},
        {std::numeric_limits<int64_t>::max(), "92233720.4千亿"},
        {std::numeric_limits<int64_t>::min(), "-92233720.4千亿"},
    };
    for (const N& n : numbers) EXPECT_EQ(NPC::_格式化数字(n.v), n.text) << n.v;

    // Reply numbers: reals cut and held within 64 bits; anything else takes the default.
    EXPECT_EQ(NPC::整数值(engine::Variant(1e30), 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(NPC::整数值(engine::Variant(-1e30), 0), std::numeric_limits<int64_t>::min());
    // NaN has no whole part to cut to, so the default 7 comes back.
    EXPECT_EQ(NPC::整数值(engine::Variant(std::nan("")), 7), 7);
    EXPECT_EQ(NPC::整数值(engine::Variant(12.9), 0), 12);
    // Text is not parsed even when it looks like a number: "12" gives the default 3.
    EXPECT_EQ(NPC::整数值(engine::Variant("12"), 3), 3);
    // A huge damage in a reply shows instead of wrapping.
    const std::string s = NPC::世界Boss说明(Dictionary{{"我的伤害", 1e300}, {"下次结算时间", 1e300}}, 100);
    EXPECT_NE(s.find("伤害：92233720.4千亿"), std::string::npos);
    // The settlement time is held at the 64-bit maximum, so taking off the current 100 leaves a
    // long wait instead of a wrapped, overdue one.
    EXPECT_EQ(s.find("即将结算"), std::string::npos);
}

}  // namespace
