/*
 * Builds the hub scene 战斗主城 in a test tree and checks what a player meets there: grid, hero and
 * NPC cells, steering by key and finger, guide arrows, tips, popups and camera. Tests open a hub
 * through the fixture, which registers the battle scenes and sets the difficulty first, then drive
 * it with routed input, bus signals and stepped frames, and read its members. Much of the outcome
 * shows after a frame, so calls to frame() or advance() stand between an action and its check.
 * Held keys and the resource root are static engine state, so TearDown resets them for the next
 * test.
 */
#include "game/战斗/战斗主城.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Signal.h"
#include "engine/input/Input.h"
#include "engine/input/InputRouter.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasLayer.h"
#include "engine/scene/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/指引箭头.h"
#include "game/战斗/单位/NPC.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "engine/render/Canvas.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/战斗场景注册.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "support/TempUserDir.h"
#include "game/通用/通用Fixture.h"

using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using engine::Vec2i;

namespace {

// A row of the expected NPC table. The name is a bare pointer, so rows are built from string
// literals, which live as long as the program. Tables are compared by index, which makes the
// creation order part of the check.
struct 期望 {
    const char* 名称;
    Vec2i 格子;
};

// The default table without the world-boss master.
const std::vector<期望> kDefault = {
    {"传送门大师", {10, 1}}, {"福利大师", {2, 8}},  {"称号大师", {2, 12}},    {"木桩大师", {2, 16}},
    {"铁匠", {18, 3}},       {"天赋大师", {18, 6}}, {"人物天赋大师", {18, 9}}, {"转生大师", {18, 12}},
    {"世界火炬", {18, 16}},  {"抽奖大师", {18, 19}},
};

class 战斗主城Test : public test::通用Fixture {
protected:
    // The names and the level have to be in place before a hub opens, because the torch takes its
    // label from them. The level counts from zero: 1 picks "普通".
    void SetUp() override {
        通用Fixture::SetUp();
        注册战斗场景(registry_);
        gd().难度名称列表 = engine::Array{"简单", "普通", "困难"};
        gd().难度档位 = 1;
    }
    // A key pressed with hold() stays down until it is released, so tests may end with one held
    // and leave it to this. res_ is empty unless tips_file() ran, and removing a folder that a
    // test has already deleted is no error.
    void TearDown() override {
        engine::Input::release_all();
        engine::Resources::reset_root();
        if (!res_.empty()) std::filesystem::remove_all(res_);
        通用Fixture::TearDown();
    }

    // A hub under the root; `before` may change it before it enters.
    template <class F>
    战斗主城* open(F before) {
        auto* hub = new 战斗主城();
        // The change has to come before add_child: the hub builds its grid, hero and NPCs on
        // entering the tree, so a later map size or a node freed later would test something else.
        before(*hub);
        root()->add_child(hub);
        frame();
        return hub;
    }
    战斗主城* open() {
        return open([](战斗主城&) {});
    }

    static std::vector<std::string> names(const 战斗主城& hub) {
        std::vector<std::string> out;
        for (const auto& w : hub.NPC列表) out.push_back(w.get() != nullptr ? w.get()->NPC名称 : "<gone>");
        return out;
    }

    void touch(int index, Vec2 p, bool pressed) {
        engine::InputRouter::shared().dispatch(tree(), InputEvent::touch(index, p, pressed));
    }
    // The relative motion is passed as zero, so the stick has to work from positions alone.
    void drag(int index, Vec2 p) {
        engine::InputRouter::shared().dispatch(tree(), InputEvent::drag(index, p, {0, 0}));
    }
    void hold(Key k, bool down) { engine::InputRouter::shared().dispatch(tree(), InputEvent::key_event(k, down)); }

    // Packaged data of the test's own: only the tips file.
    void tips_file(const char* json) {
        // A null json leaves the folder without a tips file. Each call overwrites res_, so a test
        // that calls this in a loop has to delete the previous folder itself; TearDown knows just
        // the last one.
        res_ = test::make_temp_dir("res");
        std::filesystem::create_directories(res_ + "/数据");
        if (json != nullptr) std::ofstream(res_ + "/数据/tips.json") << json;
        engine::Resources::set_root(res_);
    }

    // Looks at direct children and follows every handle unchecked, so call it only while all
    // listed NPCs are alive. It counts the arrows really in the tree, which lets tests compare
    // them with the hub's own list.
    static std::vector<指引箭头*> npc_arrows(const 战斗主城& hub) {
        std::vector<指引箭头*> out;
        for (const auto& w : hub.NPC列表)
            for (engine::Node* c : w.get()->children())
                if (auto* a = dynamic_cast<指引箭头*>(c)) out.push_back(a);
        return out;
    }
    static std::vector<指引箭头*> hero_arrows(const 战斗主城& hub) {
        std::vector<指引箭头*> out;
        for (engine::Node* c : hub.主角.get()->children())
            if (auto* a = dynamic_cast<指引箭头*>(c)) out.push_back(a);
        return out;
    }

    std::string res_;
};

TEST_F(战斗主城Test, DefaultHubWalledGridHeroAndTheNpcTableInOrder) {
    for (const bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "with CloudSave" : "without CloudSave");
        test::FakeCloudSave* node = cloud ? add_cloud() : nullptr;
        // The hub is opened after the node has this name. The second round expects one NPC more
        // than the first.
        if (node != nullptr) node->set_name("CloudSave");
        战斗主城* hub = open();
        ASSERT_TRUE(hub->网格数据已设置());
        const GridData& g = *hub->网格数据;
        ASSERT_EQ(g.网格宽度, 21);
        ASSERT_EQ(g.网格高度, 21);
        for (int x = 0; x < 21; ++x)
            for (int y = 0; y < 21; ++y) {
                // Cells 0 and 20 are wall on both axes, which leaves a walkable 19 x 19 floor; the
                // hero's cell (10, 10) is its middle.
                const bool border = x == 0 || y == 0 || x == 20 || y == 20;
                ASSERT_EQ(g.是否可通行({x, y}), !border) << x << "," << y;
            }
        主角* hero = hub->主角.get();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->当前格子, Vec2i(10, 10));
        EXPECT_EQ(hero->网格数据, hub->网格数据);
        EXPECT_EQ(hero->parent(), hub->get_node("中间区域/角色层"));
        EXPECT_EQ(hub->get_node_as<战斗相机>("中间区域/相机")->跟随目标(), hero);
        EXPECT_EQ(hub->get_node_as<网格渲染器>("中间区域/网格渲染器")->网格数据, hub->网格数据);
        EXPECT_EQ(hub->get_node_as<网格渲染器>("中间区域/网格渲染器")->当前地形, "村庄");

        std::vector<期望> want = kDefault;
        // The boss master comes after the four others of the left part and before the smith, so
        // index 4 moves every later row down by one.
        if (cloud) want.insert(want.begin() + 4, 期望{"世界Boss大师", {2, 18}});
        ASSERT_EQ(hub->NPC列表.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            NPC* npc = hub->NPC列表[i].get();
            ASSERT_NE(npc, nullptr);
            EXPECT_EQ(npc->NPC名称, want[i].名称);
            EXPECT_EQ(npc->当前格子, want[i].格子) << want[i].名称;
            EXPECT_EQ(npc->position(), GridData::格子转世界(want[i].格子)) << want[i].名称;
            EXPECT_EQ(npc->网格数据, hub->网格数据);
            // Only the torch shows the difficulty; the others their own names.
            const bool torch = npc->NPC名称 == "世界火炬";
            EXPECT_EQ(npc->显示名称, torch ? "普通" : "") << want[i].名称;
            if (torch) {
                EXPECT_EQ(npc->简称, "普通");
            }
        }
        EXPECT_EQ(hub->查找NPC("福利大师")->简称, "福利");
        // The hub and the fake node go before the next round, and the frame lets the tree settle,
        // so that the rounds do not see each other's nodes.
        hub->free();
        if (node != nullptr) node->free();
        frame();
    }
}

TEST_F(战斗主城Test, BehindTheLoadingScreenTheFloorIsMadeInStepsAndTheScreenWaitsForIt) {
    auto* plain = open();
    auto* at_once = plain->get_node_as<网格渲染器>("中间区域/网格渲染器");
    ASSERT_NE(at_once, nullptr);
    EXPECT_FALSE(at_once->烘焙中());
    // Taken while the first hub is alive, since its renderer goes with it. It is the reference for
    // the floor made in steps below.
    const auto whole = at_once->显示图().checksum();
    plain->queue_free();
    frame();
    loading().显示("返回主界面...");
    advance(1.0);  // past the shortest display: only the floor holds the overlay now
    // Opened while the overlay is up, which is what makes the renderer work in steps; the first
    // hub, opened without it, was finished after one frame.
    auto* hub = open();
    auto* renderer = hub->get_node_as<网格渲染器>("中间区域/网格渲染器");
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->烘焙中());
    int frames = 0;
    // The limit keeps a bake that never ends from hanging the run; the assertion after the loop
    // then fails instead.
    while (renderer->烘焙中() && frames < 300) {
        EXPECT_TRUE(loading().是否显示中()) << frames;
        frame();
        ++frames;
    }
    EXPECT_GT(frames, 2);
    ASSERT_FALSE(renderer->烘焙中());
    // The overlay does not have to vanish in the frame that ends the bake, so it gets two more
    // before the check.
    frame(2);
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_EQ(renderer->显示图().checksum(), whole);
}

TEST_F(战斗主城Test, ASmallMapMovesCellsToTheFirstWalkableCellOfTheNearestRing) {
    // Sides are clamped to 5..30 here and to 10..50 by the grid: a 10 x 10 map.
    战斗主城* hub = open([](战斗主城& h) { h.设置地图尺寸(5, 5); });
    // The hub keeps its own clamped side of 5 while the grid has 10, so the two widths differ
    // here. The expected cells follow the grid: the right-hand column is 10 - 3 = 7, as 21 - 3 =
    // 18 on the default map, and the portal master stands at half the width, 5 instead of 10.
    EXPECT_EQ(hub->地图宽度, 5);
    ASSERT_EQ(hub->网格数据->网格宽度, 10);
    const std::vector<期望> want = {
        {"传送门大师", {5, 1}}, {"福利大师", {2, 8}},  {"称号大师", {2, 8}},     // (2,12): ring 4, straight up
        {"木桩大师", {1, 1}},   {"铁匠", {7, 3}},      {"天赋大师", {7, 6}},     // (2,16): no ring up to 5
        {"人物天赋大师", {7, 8}}, {"转生大师", {7, 8}}, {"世界火炬", {1, 1}}, {"抽奖大师", {1, 1}},
    };
    ASSERT_EQ(hub->NPC列表.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(hub->NPC列表[i].get()->当前格子, want[i].格子) << want[i].名称;
    EXPECT_EQ(hub->主角.get()->当前格子, Vec2i(5, 5));
    // The scan runs dx, then dy, from the negative side; the start itself is never taken.
    EXPECT_EQ(hub->_找最近可通行格子({0, 5}), Vec2i(1, 5));
    // Rings are diamonds, |dx| + |dy| = r, not squares. From (3, 3) ring 1 begins with dx = -1, dy
    // = 0, hence (2, 3); a square ring would give (2, 2). From (9, 9) ring 1 holds no floor, and
    // ring 2 tries (7, 9), a wall, and then (8, 8).
    EXPECT_EQ(hub->_找最近可通行格子({3, 3}), Vec2i(2, 3));
    EXPECT_EQ(hub->_找最近可通行格子({9, 9}), Vec2i(8, 8));
    hub->设置地图尺寸(40, 1);
    EXPECT_EQ(hub->地图宽度, 30);
    EXPECT_EQ(hub->地图高度, 5);
}

TEST_F(战斗主城Test, MissingPiecesAreLoggedAndTheRestStands) {
    registry_.remove(NPC::场景路径);
    战斗主城* hub = open([](战斗主城& h) {
        // Both nodes are freed before the hub enters the tree, so it has to cope with their
        // absence while it sets itself up.
        h.get_node("中间区域/网格渲染器")->free();
        h.get_node("UI层/顶部信息区/tips")->free();
    });
    EXPECT_TRUE(logs().contains("[战斗主城] 渲染器节点不存在"));
    EXPECT_TRUE(logs().contains("[战斗主城] NPC场景加载失败"));
    EXPECT_TRUE(logs().contains("[战斗主城] 小tips 节点不存在"));
    EXPECT_TRUE(hub->NPC列表.empty());
    EXPECT_NE(hub->主角.get(), nullptr);
    EXPECT_EQ(hub->小tips定时器.get(), nullptr);
    hub->free();

    registry_.remove(主角::场景路径);
    战斗主城* bare = open([](战斗主城& h) { h.get_node("中间区域/角色层")->free(); });
    // The first hub had its layer, as its hero shows, so both entries come from this one hub.
    EXPECT_EQ(logs().count("[战斗主城] 角色层节点不存在"), 2u);
    EXPECT_EQ(bare->主角.get(), nullptr);
    bare->开启引导();  // nothing to point at, nothing breaks
    frame();
    bare->free();

    // This hub has its role layer again, so it gets as far as loading the hero and logs that
    // failure instead of the layer's. Logs add up over the test, which is why each hub is checked
    // for a text of its own.
    战斗主城* heroless = open();
    EXPECT_TRUE(logs().contains("[战斗主城] 主角场景加载失败"));
    EXPECT_EQ(heroless->主角.get(), nullptr);
}

TEST_F(战斗主城Test, KeysGiveTheDirectionAndWalkTheHero) {
    struct Case {
        std::vector<Key> keys;
        Vec2 want;
    };
    // Letters and arrow keys mix freely, opposite keys cancel, and a diagonal is not shortened: D
    // with W gives (1, -1), of length 1.41. W, S and A together leave just the A.
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, -1}},
        {{Key::DOWN}, {0, 1}},
        {{Key::A, Key::D}, {0, 0}},
        {{Key::D, Key::W}, {1, -1}},
        {{Key::UP, Key::LEFT}, {-1, -1}},
        {{Key::W, Key::S, Key::A}, {-1, 0}},
        {{Key::RIGHT, Key::S}, {1, 1}},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) hold(k, true);
        EXPECT_EQ(战斗主城::键盘方向(), c.want) << c.keys.size();
        engine::Input::release_all();
    }
    战斗主城* hub = open();
    主角* hero = hub->主角.get();
    const Vec2 start = hero->position();
    hold(Key::W, true);
    frame(20);
    EXPECT_LT(hero->position().y, start.y - 20);
    EXPECT_DOUBLE_EQ(hero->position().x, start.x);
    hold(Key::W, false);
    // One frame passes after the release before the resting place is read, so that the test
    // measures standing still and not the last step.
    frame();
    const Vec2 stop = hero->position();
    frame(5);
    EXPECT_EQ(hero->position(), stop);
    // Behind another tab the keys walk nobody.
    hub->hide();
    hold(Key::D, true);
    frame(10);
    EXPECT_EQ(hero->position(), stop);
}

TEST_F(战斗主城Test, TheStickHasADeadZoneFullDeflectionAndOneDrivingFinger) {
    战斗主城* hub = open();
    主角* hero = hub->主角.get();
    const Vec2 o{360, 700};
    struct Case {
        Vec2 offset;
        Vec2 want;
    };
    // The strength is offset / 80, cut at length 1, and is not stretched to start at the dead
    // zone's edge: 40 gives 40 / 80 = 0.5, where a stretched scale would give 30 / 70, about 0.43.
    // The offset (300, 400) has length 500 and becomes the unit vector (0.6, 0.8).
    const Case cases[] = {
        {{10, 0}, {0, 0}},         // the edge of the dead zone
        {{6, -8}, {0, 0}},         // length 10
        {{40, 0}, {0.5, 0}},       // half way
        {{0, -80}, {0, -1}},       // full
        {{300, 400}, {0.6, 0.8}},  // beyond: length 1
    };
    for (const Case& c : cases) {
        touch(0, o, true);
        drag(0, o + Vec2(3, 3));
        drag(0, o + c.offset);  // offsets from where it began, not from the last drag
        EXPECT_EQ(hub->_手势触摸索引, 0);
        EXPECT_NEAR(hub->_手势方向.x, c.want.x, 1e-9);
        EXPECT_NEAR(hub->_手势方向.y, c.want.y, 1e-9);
        touch(0, o + c.offset, false);
        EXPECT_EQ(hub->_手势触摸索引, -1);
        EXPECT_EQ(hub->_手势方向, Vec2());
    }

    // A drag inside the dead zone leaves the hero standing, even with a key held.
    hold(Key::S, true);
    touch(0, o, true);
    // Length about 9.9, just under the dead zone's 10. The finger still owns the steering, so a
    // zero stick is an order to stand and not a reason to fall back to the key.
    drag(0, o + Vec2(7, 7));
    const Vec2 before = hero->position();
    frame(10);
    EXPECT_EQ(hero->position(), before);
    // A second finger neither steers nor ends the stick.
    touch(1, {100, 100}, true);
    drag(1, {400, 100});
    EXPECT_EQ(hub->_手势触摸索引, 0);
    EXPECT_EQ(hub->_手势方向, Vec2());
    touch(1, {400, 100}, false);
    EXPECT_EQ(hub->_手势触摸索引, 0);
    drag(0, o + Vec2(200, 0));
    frame(10);
    EXPECT_GT(hero->position().x, before.x + 20);
    EXPECT_NEAR(hero->position().y, before.y, 1e-9);  // the key is overruled
    // S has been held since before the touch, so lifting the finger hands the steering back to it
    // and the hero walks down, where y grows.
    touch(0, o, false);
    frame(10);
    EXPECT_GT(hero->position().y, before.y + 20);  // the key again
}

// An NPC's screen opens under a finger that walked the hero into its reach: the lift lands
// on the screen, which takes it, and still ends the stick.
TEST_F(战斗主城Test, TheLiftEndsTheStickAlsoWhenAScreenTakesIt) {
    战斗主城* hub = open();
    主角* hero = hub->主角.get();
    const Vec2 o{360, 700};
    touch(0, o, true);
    drag(0, o + Vec2(0, -80));
    ASSERT_EQ(hub->_手势触摸索引, 0);
    auto* screen = root()->add_child(new engine::Control("面板"));
    screen->set_position({0, 0});
    screen->set_size({720, 1280});
    // With STOP the full-size control consumes touches before they get to what lies below. The hub
    // therefore has to learn of the lift by another way than leftover input, or the hero would
    // walk on with no finger down.
    screen->set_mouse_filter(engine::MouseFilter::STOP);
    frame();
    drag(0, o + Vec2(0, -60));  // the screen takes the moves too
    touch(0, o + Vec2(0, -60), false);
    EXPECT_EQ(hub->_手势触摸索引, -1);
    EXPECT_EQ(hub->_手势方向, Vec2());
    const Vec2 before = hero->position();
    frame(10);
    EXPECT_EQ(hero->position(), before);
    // The next finger drives it again.
    screen->free();
    touch(0, o, true);
    EXPECT_EQ(hub->_手势触摸索引, 0);
    touch(0, o, false);
}

TEST_F(战斗主城Test, GuideArrowsPerLevelAndCloud) {
    struct Case {
        bool cloud;
        int64_t level;
        size_t npc_arrows, hero_arrows;
    };
    // Every NPC gets a marker, so those counts are the table's sizes, 10 or 11. The hero starts
    // with 4 pointers, gains 1 with the cloud node and 3 from level 100: 4 + 1 + 3 = 8. Levels 99
    // and 100 sit on either side of that step.
    for (const Case c : {Case{true, 99, 11, 5}, Case{true, 100, 11, 8}, Case{false, 99, 10, 4},
                         Case{false, 100, 10, 7}}) {
        SCOPED_TRACE(testing::Message() << c.cloud << " " << c.level);
        test::FakeCloudSave* node = c.cloud ? add_cloud() : nullptr;
        if (node != nullptr) node->set_name("CloudSave");
        gd().玩家.设置等级(c.level);
        战斗主城* hub = open();
        hub->开启引导();
        frame();
        EXPECT_EQ(npc_arrows(*hub).size(), c.npc_arrows);
        EXPECT_EQ(hub->引导箭头列表.size(), c.npc_arrows);
        EXPECT_EQ(hero_arrows(*hub).size(), c.hero_arrows);
        EXPECT_EQ(hub->主角引导箭头列表.size(), c.hero_arrows);
        EXPECT_TRUE(logs().contains(engine::format("[战斗主城] 开启引导：已为 %d 个 NPC 生成指引箭头 + 主角箭头",
                                                   int(c.npc_arrows))));
        hub->free();
        if (node != nullptr) node->free();
        frame();
    }
}

TEST_F(战斗主城Test, GuideArrowsCarryTheirTextsColoursAndNames) {
    gd().玩家.设置等级(100);
    战斗主城* hub = open();
    hub->开启引导();
    frame();
    NPC* torch = hub->查找NPC("世界火炬");
    auto* over = torch->get_node_as<指引箭头>("指引箭头");
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->主角模式);
    EXPECT_EQ(over->指引文字, "调整难度");
    EXPECT_EQ(over->箭头颜色, engine::Color(1.0, 0.4, 0.3));
    主角* hero = hub->主角.get();
    auto* talent = hero->get_node_as<指引箭头>("主角指引箭头_天赋大师");
    auto* rebirth = hero->get_node_as<指引箭头>("主角指引箭头_转生大师");
    ASSERT_NE(talent, nullptr);
    ASSERT_NE(rebirth, nullptr);
    EXPECT_TRUE(talent->主角模式);
    EXPECT_DOUBLE_EQ(talent->起点偏移, 50.0);
    EXPECT_DOUBLE_EQ(rebirth->起点偏移, 10.0);
    EXPECT_EQ(rebirth->箭头颜色, engine::Color(0.75, 0.5, 1.0));
    // Texts reach the pointers frame by frame; each turns towards its NPC.
    EXPECT_EQ(rebirth->指引文字, "转生");
    // The angle runs from the hero to the NPC in world coordinates. The hero has not moved since
    // the guide began, so recomputing it here matches the pointer's last update.
    const Vec2 to = hub->查找NPC("转生大师")->global_position() - hero->global_position();
    EXPECT_NEAR(rebirth->rotation(), std::atan2(to.y, to.x), 1e-9);
    // Names outside the table take the plain text and colour.
    EXPECT_EQ(战斗主城::指引文字("仓库管理员"), "前往");
    EXPECT_EQ(战斗主城::指引箭头颜色("仓库管理员"), engine::Color(1.0, 0.85, 0.1));
}

TEST_F(战斗主城Test, ASecondGuideRestartsTheTenSecondsWithOneSet) {
    战斗主城* hub = open();
    hub->开启引导();
    advance(6.0);
    hub->开启引导();
    frame();
    // Ten and not twenty: the first set has gone. The plain names checked below say it went before
    // the new one was added, since a sibling with a taken name would get a number, as the second
    // popup "更新日志2" does.
    ASSERT_EQ(npc_arrows(*hub).size(), 10u);
    ASSERT_EQ(hero_arrows(*hub).size(), 4u);
    for (指引箭头* a : npc_arrows(*hub)) EXPECT_EQ(a->name(), "指引箭头");
    engine::Timer* timer = hub->引导计时器.get();
    advance(6.0);  // 12 s after the first call
    EXPECT_EQ(npc_arrows(*hub).size(), 10u);
    EXPECT_EQ(hub->引导计时器.get(), timer);  // the one timer, reused
    // Brings the time since the second call to a little over 10 s, while the check before it came
    // about 6 s after that call. A countdown still running from the first call would have ended by
    // then.
    advance(4.2);
    EXPECT_TRUE(npc_arrows(*hub).empty());
    EXPECT_TRUE(hero_arrows(*hub).empty());
    EXPECT_TRUE(hub->引导箭头列表.empty());
    EXPECT_TRUE(hub->主角引导箭头列表.empty());
}

TEST_F(战斗主城Test, AHeroPointerHidesNearItsNpcAndTheMarkerStays) {
    战斗主城* hub = open();
    hub->开启引导();
    frame();
    主角* hero = hub->主角.get();
    auto* pointer = hero->get_node_as<指引箭头>("主角指引箭头_福利大师");
    auto* marker = hub->查找NPC("福利大师")->get_node_as<指引箭头>("指引箭头");
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->is_visible());
    const Vec2 npc = hub->查找NPC("福利大师")->global_position();
    // The limit lies between 135 and 140 pixels, measured from the NPC. Visibility is updated by
    // the frame, so each move needs one before its check. At +140 the hero stands right of the
    // NPC, so the pointer turns to pi, due left.
    hero->set_position(npc + Vec2(135, 0));
    frame();
    EXPECT_FALSE(pointer->is_visible());
    EXPECT_TRUE(marker->is_visible());
    hero->set_position(npc + Vec2(140, 0));
    frame();
    EXPECT_TRUE(pointer->is_visible());
    EXPECT_NEAR(pointer->rotation(), std::numbers::pi, 1e-9);
    // Its NPC gone, it hides; the others stay.
    hub->查找NPC("福利大师")->free();
    frame();
    EXPECT_FALSE(pointer->is_visible());
    EXPECT_TRUE(hero->get_node_as<指引箭头>("主角指引箭头_传送门大师")->is_visible());
}

TEST_F(战斗主城Test, WithoutTheArrowWidgetTheGuideLeavesNoArrows) {
    战斗主城* hub = open();
    hub->开启引导();
    frame();
    // The first guide has already placed its arrows, so this shows that a second call withdraws
    // the old set even when it cannot build a new one.
    registry_.remove(战斗主城::指引箭头场景);
    hub->开启引导();
    frame();
    EXPECT_TRUE(logs().contains("[战斗主城] 指引箭头脚本加载失败"));
    EXPECT_TRUE(npc_arrows(*hub).empty());
    EXPECT_TRUE(hero_arrows(*hub).empty());
}

TEST_F(战斗主城Test, TheShippedTipsRotateEveryFiveSeconds) {
    战斗主城* hub = open();
    ASSERT_EQ(hub->小tips列表.size(), 14u);
    auto* label = hub->get_node_as<engine::Label>("UI层/顶部信息区/tips/小tips");
    ASSERT_EQ(label, hub->小tips标签.get());
    // The starting tip is not assumed, so everything is counted from it. Fifteen switches over 14
    // tips pass the end of the list at least once: from index 13 the next is 14 % 14 = 0.
    const int first = hub->小tips索引;
    EXPECT_EQ(label->text(), hub->小tips列表[size_t(first)]);
    EXPECT_NE(label->text().find('\n'), std::string::npos);
    advance(0.1);  // checks fall between two switches
    for (int i = 1; i <= 15; ++i) {
        advance(战斗主城::小tips切换间隔);
        EXPECT_EQ(hub->小tips索引, (first + i) % 14);
        EXPECT_EQ(label->text(), hub->小tips列表[size_t((first + i) % 14)]);
    }
}

TEST_F(战斗主城Test, TipFilesThatGiveNothingFallBackToTheFourBuiltIn) {
    // In order: no file, text that is no JSON, an array at the top, an object without the key, a
    // value that is no list, and an empty list.
    const char* broken[] = {nullptr, "not json", "[\"a\"]", "{}", "{\"tips\": 5}", "{\"tips\": []}"};
    for (const char* json : broken) {
        SCOPED_TRACE(json != nullptr ? json : "missing");
        tips_file(json);
        战斗主城* hub = open();
        EXPECT_EQ(hub->小tips列表, 战斗主城::内置小tips());
        hub->free();
        engine::Resources::reset_root();
        std::filesystem::remove_all(res_);
    }
    EXPECT_EQ(战斗主城::内置小tips()[3], "刷经验搭配为\n普通×2+经验×1");
    tips_file("{\"tips\": [\"唯一\\n一条\"]}");
    战斗主城* hub = open();
    auto* label = hub->小tips标签.get();
    EXPECT_EQ(label->text(), "唯一\n一条");
    // With a single tip the next index is (0 + 1) % 1 = 0, so two switches leave the text as it
    // was.
    advance(战斗主城::小tips切换间隔 * 2);
    EXPECT_EQ(label->text(), "唯一\n一条");
}

TEST_F(战斗主城Test, ADifficultyChangeRenamesTheTorchAndLeavingWithdrawsTheListeners) {
    战斗主城* hub = open();
    NPC* torch = hub->查找NPC("世界火炬");
    ASSERT_TRUE(bus().has_signal("难度更新"));
    // The pointer is kept because the connections are counted again after the hub has left.
    engine::Signal* s = bus().find_signal("难度更新");
    // The hub itself and its top bar listen.
    EXPECT_EQ(s->connection_count(), 2u);
    gd().难度档位 = 2;
    bus().emit_signal("难度更新");
    EXPECT_EQ(torch->显示名称, "困难");
    EXPECT_EQ(torch->简称, "困难");
    EXPECT_EQ(torch->名称标签()->text(), "困难");
    // Past the list's end the last name; an empty list reads "?".
    gd().难度档位 = 9;
    bus().emit_signal("难度更新");
    EXPECT_EQ(torch->显示名称, "困难");
    gd().难度名称列表.clear();
    bus().emit_signal("难度更新");
    EXPECT_EQ(torch->显示名称, "?");

    // The function body is empty and yet the lookup finds the hub's listener, so a match rests on
    // the object and the name. The same value can therefore be asked about again after the hub has
    // left.
    const engine::Callable pet_listener(hub, "_on_灵宠跟随变更", [] {});
    EXPECT_TRUE(bus().已注册("灵宠跟随变更", pet_listener));
    // Taken out of the tree but not destroyed, so the listeners must be withdrawn on leaving and
    // not by the destructor. The test owns the hub from here and deletes it at the end.
    root()->remove_child(hub);
    EXPECT_EQ(s->connection_count(), 0u);
    EXPECT_FALSE(bus().已注册("灵宠跟随变更", pet_listener));
    delete hub;
}

TEST_F(战斗主城Test, NoPetWalksInTheHub) {
    // The pet is set before the hub opens and announced again afterwards, so both ways in which
    // one could appear are covered.
    gd().当前灵宠 = engine::Dictionary{{"id", "pet_1"}, {"name", "小白狐"}};
    战斗主城* hub = open();
    bus().emit("灵宠跟随变更", engine::Dictionary{{"跟随", true}, {"灵宠", gd().当前灵宠}});
    frame();
    EXPECT_EQ(hub->灵宠实例.get(), nullptr);
    EXPECT_EQ(tree().first_node_in_group("pet"), nullptr);
}

TEST_F(战斗主城Test, ButtonsOpenANewPopupEachPressAndReturnGoesHome) {
    int logs_made = 0;
    // The factory counts its calls, which proves that each press builds a new popup and does not
    // raise the first one again.
    registry_.add(战斗主城::更新日志场景, [&logs_made] {
        ++logs_made;
        return new engine::Control("更新日志");
    });
    registry_.add(战斗主城::主界面场景, [] { return new engine::Control("主场景替身"); });
    战斗主城* hub = open();
    auto* log_button = hub->get_node_as<engine::Button>("UI层/信息按钮/更新日志按钮");
    ASSERT_NE(log_button, nullptr);
    tap(log_button);
    tap(log_button);
    EXPECT_EQ(logs_made, 2);
    EXPECT_NE(root()->get_node("更新日志"), nullptr);
    EXPECT_NE(root()->get_node("更新日志2"), nullptr);
    // Without the instructions screen the registry says so and nothing opens.
    tap(hub->get_node_as<engine::Button>("UI层/信息按钮/游戏说明按钮"));
    EXPECT_TRUE(logs().contains("unknown scene: 场景/主界面/游戏说明"));

    // Until now the hub was just a child of the root. It is made the current scene so that the
    // return button leaves from it as in the game.
    tree().set_current_scene(hub);
    tap(hub->get_node_as<engine::Button>("UI层/底部区域/返回按钮"));
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "返回主界面...");
    frame(2);
    EXPECT_EQ(场景路径(), 战斗主城::主界面场景);
}

TEST_F(战斗主城Test, TheCameraFitsTheViewAndBecomesCurrent) {
    战斗主城* hub = open();
    auto* camera = hub->get_node_as<战斗相机>("中间区域/相机");
    // Switched off first, so that the checks below can pass only if the fitting call itself turns
    // the camera on.
    camera->set_enabled(false);
    hub->重新适配相机();
    EXPECT_TRUE(camera->is_enabled());
    EXPECT_TRUE(camera->is_current());
    const double z = 战斗相机::适配缩放(camera->view_size(), GridData::格子大小);
    EXPECT_DOUBLE_EQ(camera->zoom().x, z);
    auto* ui = dynamic_cast<engine::CanvasLayer*>(hub->get_node("UI层"));
    ASSERT_NE(ui, nullptr);
    EXPECT_GT(ui->layer(), 0);
    for (const char* path : {"UI层/顶部信息区", "UI层/底部区域", "UI层/小地图面板", "UI层/按钮容器", "中间区域/角色层"})
        EXPECT_NE(hub->get_node(path), nullptr) << path;
    截图("战斗主城");
}

// Runs its tests once per view height while keeping the whole hub fixture; GetParam() is the
// height in pixels.
class 战斗主城视图Test : public 战斗主城Test, public ::testing::WithParamInterface<double> {};

// The hub on its own (the whole screen) and in the main screen (the view above the tabs).
INSTANTIATE_TEST_SUITE_P(ViewHeights, 战斗主城视图Test, ::testing::Values(1280.0, 1120.0));

TEST_P(战斗主城视图Test, TheFirstViewShowsThePortalMasterBelowTheTopBar) {
    // Set before the hub opens, because the camera fits its zoom to the size of the view.
    engine::Canvas::set_screen_size({720, GetParam()});
    战斗主城* hub = open();
    hub->重新适配相机();
    frame(3);
    NPC* portal = hub->查找NPC("传送门大师");
    ASSERT_NE(portal, nullptr);
    auto* bar = hub->get_node_as<engine::Control>("UI层/顶部信息区/战力面板");
    ASSERT_NE(bar, nullptr);
    // The NPC's cell on the screen, its top edge.
    const double half = GridData::格子大小 * 0.5;
    // A cell's centre is the NPC's own origin, so half a cell up is its top edge; the transform
    // carries it through the camera into screen pixels, where it can be compared with the bar's
    // rectangle.
    const engine::Vec2 top = portal->screen_transform().xform(engine::Vec2(0, -half));
    EXPECT_GT(top.y, bar->screen_rect().end().y) << "the portal master stands clear of the bar";
    EXPECT_LT(top.y, GetParam() / 2.0) << "and in the view's upper half";
}

TEST_F(战斗主城Test, TheMinimapFadesWhileAnNpcStandsUnderIt) {
    战斗主城* hub = open();
    frame(3);
    auto* minimap = hub->get_node_as<engine::Control>("UI层/小地图面板");
    ASSERT_NE(minimap, nullptr);
    EXPECT_FALSE(hub->屏幕区域有NPC(engine::Rect2(0, 1270, 4, 4))) << "nobody in the far corner";
    NPC* smith = hub->查找NPC("铁匠");
    ASSERT_NE(smith, nullptr);
    const engine::Vec2 at = smith->screen_transform().xform(engine::Vec2());
    // A box of 4 x 4 pixels round the smith's place on the screen. The query works in screen
    // coordinates, which is what the minimap's own rectangle is given in.
    EXPECT_TRUE(hub->屏幕区域有NPC(engine::Rect2(at.x - 2, at.y - 2, 4, 4)));
    // Move the panel over the smith: it gives way within a fraction of a second, and comes back.
    minimap->set_position(at - minimap->size() / 2.0);
    advance(0.5);
    EXPECT_LT(minimap->modulate().a, 0.5);
    // Far outside the view, where no NPC can be under it. The check that follows asks for exactly
    // 1.0, so the fade has to end at full strength and not merely approach it.
    minimap->set_position({-2000, -2000});
    advance(0.5);
    EXPECT_DOUBLE_EQ(minimap->modulate().a, 1.0);
}

}  // namespace
