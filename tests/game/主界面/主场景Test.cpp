#include "game/主界面/主场景.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"

#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/io/UserDir.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/启动场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/新手引导弹框.h"
#include "game/主界面/标签面板接口.h"
#include "game/主界面/选择大区页面.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗主城.h"
#include "game/战斗/战斗场景注册.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/浮动提示.h"
#include "platform/LeaderboardManager.h"

using engine::Array;
using engine::Dictionary;
using engine::Vec2;

namespace {

// A tab panel stand-in: a full-size control named like its scene's root node.
class 替身面板 : public engine::Control, public 灵石刷新接口, public 面板刷新接口 {
public:
    explicit 替身面板(std::string_view name) : Control(name) {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        auto* l = add_child(new engine::Label("标题", name));
        l->set_font_size(36);
        l->set_anchors_and_offsets_preset(engine::LayoutPreset::CENTER);
    }
    // Notes the visibility at the moment the panel enters the tree. A panel hidden a little later
    // would leave this false, although it would look the same afterwards.
    void _ready() override { hidden_on_entry = !is_visible(); }
    void 刷新灵石() override { ++stone_refreshes; }
    void _刷新面板() override { ++redraws; }
    bool hidden_on_entry = false;
    int stone_refreshes = 0;
    int redraws = 0;
};

// The hub stand-in: a 2D world with its camera, its UI layer (a button in the top bar) and a
// stick that, like the hub's, reads only offsets from where the touch began.
class 替身主城 : public engine::Node2D, public 主城相机接口 {
public:
    // The UI layer and its top bar start hidden and the bottom area does not, so the main screen
    // has to change each of them to reach the state the tests expect.
    替身主城() : Node2D("战斗主城") {
        auto* middle = add_child(new engine::Node2D("中间区域"));
        camera = middle->add_child(new engine::Camera2D("相机"));
        camera->set_position({360, 500});
        ui = add_child(new engine::CanvasLayer(1));
        ui->set_name("UI层");
        ui->hide();
        top = ui->add_child(new engine::Control("顶部信息区"));
        top->set_position({0, 0});
        top->set_size({720, 120});
        top->hide();
        button = top->add_child(new engine::Button("任务按钮", "任务"));
        button->set_position({560, 20});
        button->set_size({140, 80});
        button->pressed.connect(engine::Callable(nullptr, "p", [this] { ++button_presses; }));
        bottom = ui->add_child(new engine::Control("底部区域"));
        set_process_input(true);
    }
    // The stick is the distance from the press point. A constant offset between screen and view
    // coordinates cancels out, so the tests can compare it with distances on the screen.
    void _input(const engine::InputEvent& e) override {
        if (e.is_left_press()) {
            dragging = true;
            start = e.position;
        } else if (e.is_left_release()) {
            dragging = false;
        } else if (e.is_mouse_motion() && dragging) {
            stick = e.position - start;
        }
    }
    // A chequered floor of 16 rows by 11 columns at 68 units a cell, with a disc at the camera's
    // position, so that screenshots show whether the view is centred.
    void _draw() override {
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 11; ++c)
                draw_rect({{c * 68.0, r * 68.0}, {66, 66}},
                          (r + c) % 2 ? engine::Color::rgba8(0x2E, 0x4A, 0x36) : engine::Color::rgba8(0x36, 0x56, 0x3E));
        draw_circle({360, 500}, 26, engine::Color::rgba8(0xF2, 0xC9, 0x5C));
    }
    // A test sets this to false to get a hub whose grid is not ready; the main screen must then
    // leave the camera fit alone.
    bool 网格数据已设置() const override { return grid_set; }
    void 重新适配相机() override { ++fits; }

    engine::Camera2D* camera;
    engine::CanvasLayer* ui;
    engine::Control* top;
    engine::Control* bottom;
    engine::Button* button;
    bool grid_set = true;
    int fits = 0;
    int button_presses = 0;
    bool dragging = false;
    Vec2 start;
    Vec2 stick;
};

// Reports itself available and counts the single submits; the other calls do nothing, so no
// leaderboard is needed.
class 替身排行榜 : public LeaderboardManager {
public:
    void 打开排行榜() override {}
    bool 是否可用() const override { return true; }
    void 提交通关分数() override {}
    void 提交一次() override { ++submits; }
    int submits = 0;
};

class 主场景Test : public test::启动路线Fixture {
protected:
    // Stand-ins under the four panel paths and the hub's; counts how often each is built.
    void 注册替身面板(int tab) {
        const std::string_view path = 主场景::面板场景[size_t(tab)];
        if (tab == 主场景::主城标签) {
            registry_.add(path, [this] {
                ++built[主场景::主城标签];
                return new 替身主城();
            });
            return;
        }
        // Indexed by tab number; the empty third name is the hub's place, which the branch above
        // has dealt with. The array is static, so the factory can use it after this call has
        // returned.
        static constexpr std::string_view names[] = {"功法面板", "修炼面板", "", "背包面板", "集市面板"};
        // The factory runs when the screen instantiates the scene, not here, so the count is of
        // panels built and not of registrations.
        registry_.add(path, [this, tab] {
            ++built[tab];
            return new 替身面板(names[tab]);
        });
    }
    void 注册全部替身() {
        for (int i = 0; i < 主场景::标签数; ++i) 注册替身面板(i);
    }
    // Opens the screen and runs one more frame. Tests that look at the state right after opening
    // call the fixture's own opener instead.
    主场景* 打开主场景() {
        打开(主场景::场景路径);
        frame();
        return 场景<主场景>();
    }
    // Null when the tab has no panel yet or when its panel is of another type, so callers check
    // the result before using it.
    template <class T>
    T* 面板(主场景* m, int tab) {
        return dynamic_cast<T*>(m->面板(tab));
    }
    // A style that is not flat gives -1 in every channel, so a check for a transparent background
    // (alpha 0) fails on it instead of passing by chance.
    static engine::Color 按钮底色(engine::Button* b) {
        auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(b->current_style());
        return style ? style->bg_color() : engine::Color(-1, -1, -1, -1);
    }
    // The caption is a label inside the button, so its colour is read from that label and not from
    // the button's theme.
    static engine::Color 按钮字色(engine::Button* b) {
        return b->get_node_as<engine::Label>("内容容器/文字")->get_theme_color("font_color");
    }
    // Answers null both when the main screen is not the current scene and when it shows no guide.
    新手引导弹框* 引导() {
        auto* m = 场景<主场景>();
        return m ? dynamic_cast<新手引导弹框*>(m->find_child("新手引导弹框", false)) : nullptr;
    }
    // Moves to the start, presses, then covers the way in two equal motions and leaves the button
    // held. From (200, 800) to (260, 760) each motion is (30, -20). A matching drag_end must
    // release the button.
    void drag(Vec2 from, Vec2 to) {
        auto& r = engine::InputRouter::shared();
        r.dispatch(tree(), engine::InputEvent::mouse_motion(from, {0, 0}, 0));
        r.dispatch(tree(), engine::InputEvent::mouse_button(from, engine::MouseButton::LEFT, true));
        r.dispatch(tree(), engine::InputEvent::mouse_motion((from + to) * 0.5, (to - from) * 0.5, 1));
        r.dispatch(tree(), engine::InputEvent::mouse_motion(to, (to - from) * 0.5, 1));
        frame();
    }
    void drag_end(Vec2 at) {
        engine::InputRouter::shared().dispatch(tree(),
                                               engine::InputEvent::mouse_button(at, engine::MouseButton::LEFT, false));
        frame();
    }
    // Index of the first captured line containing the fragment, or -1.
    int 行号(std::string_view fragment) {
        const auto& lines = logs().lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return int(i);
        return -1;
    }
    // Builds per tab. Each test gets a new fixture object, so the counts start at zero.
    int built[主场景::标签数] = {};
};

// ---- Start ---------------------------------------------------------------------------------

TEST_F(主场景Test, TheFirstOpeningLoadsAtTheEndOfTheFirstFrameAndEndsOnTheHub) {
    save().创建新档(0, "青木");
    // The name in memory differs from the saved one and life is 1, so the checks below can tell a
    // real load and refill from values that were merely left alone.
    gd().玩家.玩家名称 = "内存里的名字";
    gd().设置当前生命(1);
    // Changes the scene directly and steps one frame, because the point is what has happened by
    // the end of that first frame.
    tree().change_scene(主场景::场景路径);
    step(1);
    auto* main = 场景<主场景>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(gd()._已初始化);
    EXPECT_TRUE(main->是首次启动());
    EXPECT_EQ(gd().玩家.玩家名称, "青木");
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(gd().当前灵力(), gd().最大灵力());
    EXPECT_EQ(main->当前标签(), 主场景::主城标签);
    // Compares positions in the captured log: the scene's _ready line must come before the start
    // of loading, and that before its end.
    const int start = 行号("[启动流程] 主场景：开始加载存档（槽位=0）");
    const int done = 行号("[启动流程] 主场景：存档加载完成，主界面初始化完成");
    ASSERT_GE(start, 0);
    EXPECT_GT(done, start);
    EXPECT_LT(行号("[启动流程] 主场景 _ready"), start) << "the load waits for the end of the frame";

    // Coming back within the process keeps what the game holds in memory.
    gd().玩家.玩家名称 = "改名后";
    打开主场景();
    EXPECT_EQ(gd().玩家.玩家名称, "改名后");
    // Still one loading line after two openings: the second took the values from memory.
    EXPECT_EQ(logs().count("开始加载存档"), 1u);
}

TEST_F(主场景Test, AnOpeningAfterAFightFillsHpAndMpSubmitsAndRefreshesButLoadsNothing) {
    auto* board = root()->add_child(new 替身排行榜());
    auto* cloud = add_cloud(true);
    // Marks the process as initialised, which is what makes this opening a return and not a first
    // launch.
    gd()._已初始化 = true;
    gd().设置当前生命(1);
    gd().设置当前灵力(0);
    auto* main = 打开主场景();
    EXPECT_FALSE(main->是首次启动());
    EXPECT_FALSE(logs().contains("开始加载存档"));
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
    EXPECT_EQ(gd().当前灵力(), gd().最大灵力());
    EXPECT_EQ(main->当前标签(), 主场景::主城标签);
    EXPECT_TRUE(gd().已装备栏.empty()) << "no starter gear";
    // Gives a late guide a full second to appear before its absence is checked.
    advance(1.0);
    EXPECT_EQ(引导(), nullptr) << "no guide";
    EXPECT_EQ(board->submits, 1);
    EXPECT_EQ(cloud->refreshes, 1);
    EXPECT_TRUE(logs().contains("[主场景] 自动刷新账号数据中..."));

    // Submitting and refreshing belong to every opening, so both counts go from 1 to 2.
    打开主场景();
    EXPECT_EQ(board->submits, 2);
    EXPECT_EQ(cloud->refreshes, 2);
}

TEST_F(主场景Test, OpeningHidesTheLoadingScreen) {
    loading().显示("进入主城...");
    打开(主场景::场景路径);
    advance(1.0);
    EXPECT_FALSE(loading().是否显示中());
}

TEST_F(主场景Test, BehindTheLoadingScreenItIsBuiltAPartAFrameAndEndsAsWithout) {
    gd()._已初始化 = true;
    注册全部替身();
    loading().显示("返回主界面...");
    advance(1.0);  // past the shortest display: only the steps hold the overlay now
    打开(主场景::场景路径);
    auto* main = 场景<主场景>();
    ASSERT_NE(main, nullptr);
    auto* world = main->get_node_as<engine::Control>("内容容器/世界容器");
    // Each frame's state: screen shown, hub built, its view, its top bar, its world.
    struct 帧态 {
        bool screen, hub, view, top, middle;
    };
    // Each row turns on one more part than the row before: hub built, screen shown, world view,
    // top bar, then the 2D world. The hub is built while the screen is still hidden, and row 0 is
    // the state right after opening.
    const 帧态 expected[] = {
        {false, false, false, false, false}, {false, true, false, false, false}, {true, true, false, false, false},
        {true, true, true, false, false},    {true, true, true, true, false},    {true, true, true, true, true},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        if (i > 0) frame();
        // In row 0 there is no hub yet, so the two checks on its parts below test the pointer
        // first and read as false.
        auto* hub = 面板<替身主城>(main, 主场景::主城标签);
        const 帧态 got{main->is_visible(), hub != nullptr, world->is_visible(), hub && hub->top->is_visible(),
                       hub && hub->get_node_as<engine::Node2D>("中间区域")->is_visible()};
        EXPECT_EQ(got.screen, expected[i].screen) << "frame " << i;
        EXPECT_EQ(got.hub, expected[i].hub) << "frame " << i;
        EXPECT_EQ(got.view, expected[i].view) << "frame " << i;
        EXPECT_EQ(got.top, expected[i].top) << "frame " << i;
        EXPECT_EQ(got.middle, expected[i].middle) << "frame " << i;
        // The last step lets it go.
        if (i + 1 < std::size(expected)) EXPECT_TRUE(loading().是否显示中()) << "the overlay waits, frame " << i;
    }
    EXPECT_EQ(built[主场景::主城标签], 1);
    // The overlay is not required to vanish in the same frame as the last step, so it gets two
    // more frames.
    frame(2);
    EXPECT_FALSE(loading().是否显示中());
    // As built without the overlay.
    auto* hub = 面板<替身主城>(main, 主场景::主城标签);
    EXPECT_TRUE(hub->is_visible());
    EXPECT_TRUE(hub->ui->is_visible());
    EXPECT_FALSE(hub->bottom->is_visible());
    EXPECT_TRUE(hub->camera->is_current());
    // Built in parts, the hub still has its camera fitted once and not once per step.
    EXPECT_EQ(hub->fits, 1);
    EXPECT_EQ(gd().当前生命(), gd().最大生命());
}

TEST_F(主场景Test, ATabChosenWhileBuiltBehindTheLoadingScreenKeepsTheHubsViewHidden) {
    gd()._已初始化 = true;
    注册全部替身();
    loading().显示("返回主界面...");
    打开(主场景::场景路径);
    auto* main = 场景<主场景>();
    ASSERT_NE(main, nullptr);
    frame(2);  // the hub is built, the screen shown
    // Chosen between two build steps: the screen is shown but the world view is not, as in the
    // third row of the table in the test before.
    main->切换标签(0);
    // Enough frames for the steps left over. None of them may turn the world view on again while
    // tab 0 is selected.
    frame(5);
    EXPECT_TRUE(main->is_visible());
    EXPECT_FALSE(main->get_node_as<engine::Control>("内容容器/世界容器")->is_visible());
    EXPECT_TRUE(面板<替身面板>(main, 0)->is_visible());
}

// ---- Starter gear --------------------------------------------------------------------------

TEST_F(主场景Test, ANewHeroWearsTheStarterGearAndStartsAtTheMaximumItGives) {
    save().创建新档(0, "青木");
    // The maximum without gear, taken before the opening puts the starter pieces on; the later
    // comparison needs it.
    const int64_t bare = gd().最大生命();
    打开主场景();
    for (std::string_view slot : {"武器", "衣服", "鞋子", "饰品", "头盔", "护手"}) {
        const Dictionary piece = gd().已装备栏.get_dict(slot);
        EXPECT_EQ(piece.get_string("部位"), slot);
        EXPECT_EQ(piece.get_string("quality"), "白色");
        EXPECT_EQ(piece.get_int("等级"), 1);
    }
    const Dictionary weapon = gd().已装备栏.get_dict("武器");
    EXPECT_EQ(weapon.get_string("name"), "新手木剑");
    EXPECT_EQ(weapon.get_string("攻击类型"), "物理");
    // The weapon comes with two affixes while the clothes have an empty list, so both kinds of
    // starter piece are covered.
    ASSERT_EQ(weapon.get_array("词条").size(), 2u);
    EXPECT_EQ(weapon.get_array("词条")[0].as_dict().get_string("id"), "newbie_atk");
    EXPECT_TRUE(gd().已装备栏.get_dict("衣服").get_array("词条").empty());
    EXPECT_GT(gd().最大生命(), bare);
    // If life were filled before the gear went on, it would stop at the lower maximum and differ
    // here.
    EXPECT_EQ(gd().当前生命(), gd().最大生命()) << "filled after the gear went on";
}

TEST_F(主场景Test, StarterGearGoesOnlyToAFreshHeroAndOnlyIntoEmptySlots) {
    const Dictionary helmet{{"name", "玄铁盔"}, {"quality", "橙色"}, {"部位", "头盔"}};
    const Dictionary sword{{"name", "玄铁剑"}, {"quality", "蓝色"}, {"部位", "武器"}};
    // The two worn cases differ on purpose. A worn weapon keeps the whole set away, leaving 1
    // piece, while a worn helmet keeps just its own slot: 5 pieces are added to it, making 6. Any
    // experience at all, even 1, also means no gear.
    const struct {
        const char* what;
        int64_t exp;
        Dictionary worn;
        size_t pieces_after;
        const char* helmet_after;
    } cases[] = {
        {"fresh", 0, Dictionary{}, 6, "新手布帽"},
        {"any experience", 1, Dictionary{}, 0, ""},
        {"a weapon worn", 0, Dictionary{{"武器", sword}}, 1, ""},
        {"a helmet worn", 0, Dictionary{{"头盔", helmet}}, 6, "玄铁盔"},
    };
    for (const auto& c : cases) {
        // A deep copy, so that pieces put on by the call below do not end up in the case table.
        gd().已装备栏 = c.worn.duplicate(true);
        gd().设置当前经验(c.exp);
        主场景::_检查新手装备();
        EXPECT_EQ(gd().已装备栏.size(), c.pieces_after) << c.what;
        // An empty slot gives an empty name, which is what the cases without a helmet expect.
        EXPECT_EQ(gd().已装备栏.get_dict("头盔").get_string("name"), c.helmet_after) << c.what;
    }
}

TEST_F(主场景Test, AWornHelmetInTheSaveSurvivesTheFirstOpening) {
    save().创建新档(0, "青木");
    gd().已装备栏.set("头盔", Dictionary{{"name", "玄铁盔"}, {"quality", "橙色"}, {"部位", "头盔"}});
    // Written to disk because the first opening loads the save; a helmet held in memory alone
    // would not test that path.
    ASSERT_TRUE(save().保存分片(0, SaveManager::分片_背包));
    打开主场景();
    EXPECT_EQ(gd().已装备栏.get_dict("头盔").get_string("name"), "玄铁盔");
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "新手木剑");
    // The saved helmet plus the five pieces for the other slots.
    EXPECT_EQ(gd().已装备栏.size(), 6u);
}

// ---- Tabs ----------------------------------------------------------------------------------

TEST_F(主场景Test, TheLayoutHoldsTheNamedNodes) {
    注册全部替身();
    auto* main = 打开主场景();
    for (int i = 0; i < 主场景::标签数; ++i) {
        // The tab number appears twice in the path: tab 2 is 底部导航/标签容器_2/按钮_2.
        auto* b = main->get_node_as<engine::Button>(engine::format("底部导航/标签容器_%d/按钮_%d", i, i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b, main->标签按钮(i));
        EXPECT_NE(b->get_node_as<engine::Label>("内容容器/文字"), nullptr);
    }
    EXPECT_NE(main->get_node_as<engine::SubView>("内容容器/世界容器/世界视口"), nullptr);
}

TEST_F(主场景Test, OutOfRangeTabsChangeNothing) {
    注册全部替身();
    auto* main = 打开主场景();
    const engine::Color before = 按钮底色(main->标签按钮(2));
    // The nearest wrong values on both sides of the valid range 0 to 4.
    for (int64_t bad : {int64_t(5), int64_t(-1)}) {
        main->切换标签(bad);
        EXPECT_EQ(main->当前标签(), 2);
        EXPECT_EQ(按钮底色(main->标签按钮(2)), before);
        // The hub is the one panel loaded by opening the screen, and a refused tab must not load
        // another.
        for (int i = 0; i < 主场景::标签数; ++i) EXPECT_EQ(main->面板已加载(i), i == 2) << bad << " " << i;
    }
}

TEST_F(主场景Test, EachPanelIsCreatedOnceHiddenAndShownOnlyOnItsTab) {
    gd()._已初始化 = true;  // no guide over the screen
    注册全部替身();
    auto* main = 打开主场景();
    // The first round creates the panels and the second must find them again, which is why every
    // build count below is still 1.
    for (int round = 0; round < 2; ++round) {
        for (int tab = 0; tab < 主场景::标签数; ++tab) {
            tap(main->标签按钮(tab));
            EXPECT_EQ(main->当前标签(), tab);
            for (int other = 0; other < 主场景::标签数; ++other) {
                auto* item = dynamic_cast<engine::CanvasItem*>(main->面板(other));
                // Panels of tabs not visited yet are null in the first round and are passed over.
                if (item != nullptr) {
                    EXPECT_EQ(item->is_visible(), other == tab) << tab << " " << other;
                }
            }
        }
    }
    for (int tab = 0; tab < 主场景::标签数; ++tab) EXPECT_EQ(built[tab], 1) << tab;
    for (int tab : {0, 1, 3, 4}) {
        auto* panel = 面板<替身面板>(main, tab);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->hidden_on_entry) << tab;
        EXPECT_EQ(panel->parent(), main->get_node("内容容器"));
    }
    EXPECT_EQ(main->面板(0)->name(), "功法面板");
    EXPECT_EQ(main->面板(1)->name(), "修炼面板");
    EXPECT_EQ(main->面板(2)->parent(), main->get_node("内容容器/世界容器/世界视口"));
}

TEST_F(主场景Test, AnUnregisteredPanelLogsAndTheNextSelectionTriesAgain) {
    gd()._已初始化 = true;
    auto* main = 打开主场景();
    main->切换标签(0);
    EXPECT_TRUE(logs().contains("[主场景] _加载面板：场景加载失败 场景/主界面/功法面板"));
    EXPECT_FALSE(main->面板已加载(0));
    EXPECT_EQ(main->面板(0), nullptr);
    EXPECT_TRUE(main->get_node_as<engine::Control>("内容容器/空面板提示")->is_visible());
    EXPECT_TRUE(logs().contains(engine::LogChannel::ERROR, "[主场景] _加载面板：场景加载失败 场景/主界面/功法面板"));
    auto* note = main->get_node_as<engine::Label>("内容容器/空面板提示/卡片/文字");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "「功法」打开失败");
    截图("主场景_未开放标签");

    注册替身面板(0);
    // Leaves the tab and comes back, now that its scene is registered. The panel is built once and
    // the failure note gives way to it.
    main->切换标签(1);
    main->切换标签(0);
    EXPECT_TRUE(main->面板已加载(0));
    EXPECT_EQ(built[0], 1);
    frame();
    EXPECT_FALSE(main->get_node_as<engine::Control>("内容容器/空面板提示")->is_visible());
    截图("主场景_面板标签");
}

TEST_F(主场景Test, TheSelectedTabIsGoldWithWhiteText) {
    注册全部替身();
    auto* main = 打开主场景();
    main->切换标签(3);
    for (int i = 0; i < 主场景::标签数; ++i) {
        engine::Button* b = main->标签按钮(i);
        if (i == 3) {
            // Background and caption are both checked, since they are set on different nodes: the
            // button's style and the label inside it.
            EXPECT_EQ(按钮底色(b), 主场景::金色);
            EXPECT_EQ(按钮字色(b), engine::Color(1, 1, 1, 1));
        } else {
            EXPECT_EQ(按钮底色(b).a, 0.0) << i;
            EXPECT_EQ(按钮字色(b), 主场景::文字色) << i;
        }
    }
}

TEST_F(主场景Test, TheMarketTabRefreshesItsStonesOnEverySelection) {
    注册全部替身();
    auto* main = 打开主场景();
    main->切换标签(4);
    auto* market = 面板<替身面板>(main, 4);
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->stone_refreshes, 1);
    // Choosing the tab that is already selected refreshes again, so the count goes to 2. Selecting
    // tab 0 afterwards leaves it there.
    main->切换标签(4);
    EXPECT_EQ(market->stone_refreshes, 2);
    main->切换标签(0);
    EXPECT_EQ(market->stone_refreshes, 2);
    EXPECT_EQ(面板<替身面板>(main, 0)->stone_refreshes, 0) << "only the market is asked";

    // Called before the character panel exists, this must do nothing. After the tab is opened the
    // same call reaches the panel, and the count of 1 shows that selecting the tab does not redraw
    // by itself.
    main->_刷新修炼面板();
    main->切换标签(1);
    main->_刷新修炼面板();
    EXPECT_EQ(面板<替身面板>(main, 1)->redraws, 1);
}

TEST_F(主场景Test, TheCharacterPanelOfTheGameSitsInTabOne) {
    gd()._已初始化 = true;
    save().创建新档(0, "青木");
    auto* main = 打开主场景();
    main->切换标签(1);
    frame();
    engine::Node* panel = main->面板(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "修炼面板");
    EXPECT_EQ(panel->parent(), main->get_node("内容容器"));
    EXPECT_NE(panel->as<面板刷新接口>(), nullptr);
    EXPECT_EQ(root()->get_node("Main/修炼面板"), nullptr) << "the popups' path does not reach it";
    main->_刷新修炼面板();
    截图("主场景_人物");
}

TEST_F(主场景Test, OnTheHubTabItsCameraIsCurrentItsTopBarShownAndItsBottomHidden) {
    gd()._已初始化 = true;
    注册全部替身();
    auto* main = 打开主场景();
    auto* hub = 面板<替身主城>(main, 2);
    ASSERT_NE(hub, nullptr);
    auto* world = main->get_node_as<engine::Control>("内容容器/世界容器");
    auto* view = main->get_node_as<engine::SubView>("内容容器/世界容器/世界视口");
    EXPECT_TRUE(world->is_visible());
    EXPECT_TRUE(hub->is_visible());
    EXPECT_TRUE(hub->ui->is_visible());
    EXPECT_TRUE(hub->top->is_visible());
    EXPECT_FALSE(hub->bottom->is_visible());
    EXPECT_TRUE(hub->camera->is_enabled());
    EXPECT_TRUE(hub->camera->is_current());
    EXPECT_EQ(hub->fits, 1);
    // The view follows the size of its container, with fractions cut off to whole pixels.
    EXPECT_EQ(view->size(), engine::Vec2i(int(world->size().x), int(world->size().y)));
    EXPECT_GT(view->size().x, 0);

    // Leaving the hub must switch its camera off and not merely hide the view around it.
    main->切换标签(0);
    EXPECT_FALSE(world->is_visible());
    EXPECT_FALSE(hub->camera->is_enabled());
    // The hub comes back without a grid: its camera becomes current again, but the fit count stays
    // at 1.
    hub->grid_set = false;
    main->切换标签(2);
    EXPECT_TRUE(hub->camera->is_current());
    EXPECT_EQ(hub->fits, 1) << "no grid, no fit";
    截图("主场景_主城");
}

TEST_F(主场景Test, TheHubsStickAndButtonsWorkThroughTheMainScreen) {
    gd()._已初始化 = true;  // no guide over the screen
    注册全部替身();
    auto* main = 打开主场景();
    auto* hub = 面板<替身主城>(main, 2);
    ASSERT_NE(hub, nullptr);
    // The offset from press to end is (260 - 200, 760 - 800) = (60, -40), and the stick must read
    // the same through the world view.
    drag({200, 800}, {260, 760});
    EXPECT_TRUE(hub->dragging);
    EXPECT_EQ(hub->stick, Vec2(60, -40));
    drag_end({260, 760});
    EXPECT_FALSE(hub->dragging);

    tap(hub->button);
    EXPECT_EQ(hub->button_presses, 1);
    // Off the hub tab its controls are out of reach.
    const Vec2 at = hub->button->screen_rect().center();
    main->切换标签(0);
    tap_at(at);
    EXPECT_EQ(hub->button_presses, 1);
}

TEST_F(主场景Test, TheTownItselfStandsInTheWorldViewAndItsHeroWalks) {
    gd()._已初始化 = true;
    注册战斗场景(registry_);
    auto* main = 打开主场景();
    auto* hub = 面板<战斗主城>(main, 主场景::主城标签);
    ASSERT_NE(hub, nullptr);
    auto* view = main->get_node_as<engine::SubView>("内容容器/世界容器/世界视口");
    EXPECT_EQ(hub->parent(), view);
    auto* camera = hub->get_node_as<engine::Camera2D>("中间区域/相机");
    // The current camera is asked for per view: the town's camera has to rule the world view it
    // stands in, and to know that view's size.
    EXPECT_EQ(engine::Camera2D::current_in_view(view), camera);
    EXPECT_EQ(camera->view_size(), view->size().to_vec2());
    EXPECT_TRUE(hub->get_node_as<engine::Control>("UI层/顶部信息区")->is_visible());
    EXPECT_FALSE(hub->get_node_as<engine::Control>("UI层/底部区域")->is_visible());
    EXPECT_FALSE(hub->get_node_as<engine::Label>("UI层/顶部信息区/tips/小tips")->text().empty());
    截图("主场景_真实主城");

    主角* hero = hub->主角.get();
    ASSERT_NE(hero, nullptr);
    const Vec2 start = hero->position();
    auto& r = engine::InputRouter::shared();
    // W is held for 15 frames. Up means a smaller y, so the hero must end more than 20 units below
    // the starting value.
    r.dispatch(tree(), engine::InputEvent::key_event(engine::Key::W, true));
    frame(15);
    // Released before the drags, so that the held key does not mix with the stick's direction.
    r.dispatch(tree(), engine::InputEvent::key_event(engine::Key::W, false));
    frame();
    EXPECT_LT(hero->position().y, start.y - 20);
    // A drag over the world drives the stick; over the tabs it does not start one.
    drag({360, 700}, {360, 800});
    // Index 0 shows that the stick has taken the touch; -1 after the release shows that it holds
    // none.
    EXPECT_EQ(hub->_手势触摸索引, 0);
    // The drag goes straight down by 100, and the direction has length 1, so y is 1.
    EXPECT_NEAR(hub->_手势方向.y, 1.0, 1e-9);
    drag_end({360, 800});
    EXPECT_EQ(hub->_手势触摸索引, -1);
    tap(main->标签按钮(3));
    EXPECT_FALSE(camera->is_enabled());
    // The same drag on another tab must not reach the hub's stick, although the hub still exists.
    drag({360, 700}, {360, 800});
    EXPECT_EQ(hub->_手势触摸索引, -1);
    drag_end({360, 800});
}

TEST_F(主场景Test, WithoutAHubTheWorldAreaIsATidyNote) {
    gd()._已初始化 = true;
    // Takes the hub's scene away before opening. The hub tab stays selected, and the note is shown
    // in place of an empty world view.
    registry_.remove(主场景::面板场景[主场景::主城标签]);
    auto* main = 打开主场景();
    EXPECT_EQ(main->当前标签(), 2);
    EXPECT_TRUE(logs().contains("[主场景] _加载面板：场景加载失败 场景/战斗/战斗主城"));
    auto* note = main->get_node_as<engine::Control>("内容容器/空面板提示");
    EXPECT_TRUE(note->is_visible());
    EXPECT_FALSE(main->get_node_as<engine::Control>("内容容器/世界容器")->is_visible());
    截图("主场景_无主城");
}

// ---- Add-on --------------------------------------------------------------------------------

TEST_F(主场景Test, RegionStateChangesOpenOneDialogEachButOpenOpensNone) {
    auto* cloud = add_cloud(true);
    gd()._已初始化 = true;
    auto* main = 打开主场景();
    // Collects the open dialogs in child order. One that has been closed can still be a child
    // until it is deleted, so those queued for deletion are left out.
    auto dialogs = [&] {
        std::vector<engine::AcceptDialog*> out;
        for (engine::Node* n : main->children())
            if (auto* d = dynamic_cast<engine::AcceptDialog*>(n); d && !d->is_queued_for_deletion()) out.push_back(d);
        return out;
    };
    cloud->大区状态变化.emit(std::string("开放"));
    frame();
    EXPECT_TRUE(dialogs().empty());
    // The same state sent twice gives two dialogs: repeated changes are not merged.
    cloud->大区状态变化.emit(std::string("维护"));
    cloud->大区状态变化.emit(std::string("维护"));
    frame();
    ASSERT_EQ(dialogs().size(), 2u);
    for (auto* d : dialogs()) {
        EXPECT_EQ(d->title_label()->text(), "大区状态提醒");
        EXPECT_EQ(d->ok_button()->text(), "我知道了");
        EXPECT_EQ(d->text_label()->text(), "当前大区正在维护中，部分功能可能不可用，建议稍后再试");
    }
    EXPECT_EQ(logs().count("[主场景] ⚠ 当前大区状态变更为：维护"), 2u);
    截图("主场景_大区维护");
    tap(dialogs().front()->ok_button());
    EXPECT_EQ(dialogs().size(), 1u);

    cloud->大区状态变化.emit(std::string("关闭"));
    cloud->大区状态变化.emit(std::string("迁移"));
    frame();
    // One maintenance dialog is still open, and the two new ones follow it at indexes 1 and 2.
    ASSERT_EQ(dialogs().size(), 3u);
    EXPECT_EQ(dialogs()[1]->text_label()->text(), "当前大区已关闭，请联系管理员");
    // A state without a text of its own is quoted by name in the general message.
    EXPECT_EQ(dialogs()[2]->text_label()->text(), "当前大区已进入「迁移」状态，请退出或联系管理员");
}

TEST_F(主场景Test, AnAccountAnomalyLogsAndQuits) {
    auto* cloud = add_cloud(true);
    gd()._已初始化 = true;
    打开主场景();
    // Checked before the signal as well, so the quit request can be put down to the anomaly.
    EXPECT_FALSE(tree().quit_requested());
    cloud->账号异常.emit(std::string("异地登录"));
    EXPECT_TRUE(logs().contains("[主场景] ⚠ 账号异常：异地登录，强制退出游戏"));
    EXPECT_TRUE(tree().quit_requested());
}

TEST_F(主场景Test, AFlagSetWhileLoggedOutIsClearedAndNothingIsUploadedLater) {
    auto* cloud = add_cloud(false);
    save().创建新档(0);
    // The flag is static and outlives the scene, so the opening must clear it even when no upload
    // is possible.
    选择大区页面::待自动上传 = true;
    打开主场景();
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_TRUE(logs().contains("[主场景] 新档自动上传跳过：云存档未登录"));
    // Logged in now, the second opening would upload if the flag had survived the first.
    cloud->logged_in = true;
    打开主场景();
    advance(1.0);
    EXPECT_TRUE(cloud->uploads.empty());
}

TEST_F(主场景Test, NoUploadWithoutTheFlag) {
    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    cs->select_region("a");
    save().创建新档(0);
    打开(主场景::场景路径);
    step(1);
    // Account, region and local save are all in place here, so the missing flag is what keeps the
    // cloud file from appearing.
    EXPECT_FALSE(engine::UserDir::exists(cs->save_path(0)));
    EXPECT_FALSE(logs().contains("[主场景] 新"));
}

TEST_F(主场景Test, TheFlagIsClearedEvenWhenTheUploadIsSkipped) {
    // First reason to skip: no cloud login. The second half logs in but has no local save, and
    // each case must log its own reason and clear the flag.
    选择大区页面::待自动上传 = true;
    打开(主场景::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_TRUE(logs().contains("[主场景] 新档自动上传跳过：云存档未登录"));

    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    ASSERT_FALSE(save().存档是否存在(0));
    选择大区页面::待自动上传 = true;
    打开(主场景::场景路径);
    EXPECT_FALSE(选择大区页面::待自动上传);
    EXPECT_TRUE(logs().contains("[主场景] 新档自动上传跳过：本地槽位 0 无存档"));
}

TEST_F(主场景Test, TheUploadCarriesEveryShard) {
    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    cs->select_region("a");
    // A new character has written its bag (and the meta stamp) only.
    gd().玩家.玩家名称 = "新人";
    // With just the bag shard saved beforehand, the player and skills sections found in the cloud
    // file show that the upload covers more than what was already on disk.
    ASSERT_TRUE(save().保存分片(0, SaveManager::分片_背包));
    选择大区页面::待自动上传 = true;
    打开(主场景::场景路径);
    step(1);
    const Dictionary cloud = SaveManager::_读取JSON(cs->save_path(0));
    EXPECT_EQ(cloud.get_dict("player").get_string("name"), "新人");
    EXPECT_FALSE(cloud.get_dict("skills").empty());
    EXPECT_FALSE(cloud.get_dict("meta").empty());
}

TEST_F(主场景Test, ALoggedInOpeningRefreshesTheAccountData) {
    auto* cs = 启用云存档();
    注册账号(cs, "Tester", "secret88", false);
    // The wing is stored in the account before the screen opens; the refresh has to bring it into
    // the game's own list.
    cs->update_account_field("翅膀", Array{"wing_001"});
    打开(主场景::场景路径);
    step(1);
    EXPECT_TRUE(logs().contains("[GlobalData] 账号数据已同步"));
    ASSERT_EQ(gd().已拥有翅膀.size(), 1u);
    EXPECT_EQ(gd().已拥有翅膀[0].as_string(), "wing_001");
}

// ---- Newbie guide --------------------------------------------------------------------------

TEST_F(主场景Test, ANewGameShowsTheGuideOnceOnItsFirstPageAfterTheLoadingScreen) {
    save().创建新档(0, "青木");
    loading().显示("进入主城...");
    // Much shorter than the overlay's shortest display, so it is still up when the screen asks for
    // it to hide, and the guide has to wait for it.
    advance(0.1);
    打开(主场景::场景路径);
    EXPECT_TRUE(loading().是否显示中()) << "an early hide waits out the shortest display";
    EXPECT_EQ(引导(), nullptr) << "not under the overlay";
    advance(1.0);
    EXPECT_FALSE(loading().是否显示中());
    新手引导弹框* guide = 引导();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->当前页(), 0);
    EXPECT_EQ(guide->get_node_as<engine::Label>("卡片/步骤标签")->text(), "1 / 8");
    EXPECT_NE(guide->get_node_as<engine::RichTextLabel>("卡片/引导文本")->parsed_text().find("欢迎来到Zelvoran！"),
              std::string::npos);
    // Finding the guide is not enough: a second one lying under it would be seen here.
    EXPECT_EQ(场景<主场景>()->find_children("新手引导弹框", false).size(), 1u);
    截图("新手引导_第1页");
}

TEST_F(主场景Test, WithoutALoadingScreenTheGuideOpensInTheFrameOfTheFinishingSteps) {
    save().创建新档(0, "青木");
    打开(主场景::场景路径);
    // Checked straight after opening with no extra frame, since no overlay holds the guide back.
    EXPECT_NE(引导(), nullptr);
}

TEST_F(主场景Test, SevenNextsReachTheLastPageAndTheEighthFinishesForGood) {
    save().创建新档(0, "青木");
    打开主场景();
    新手引导弹框* guide = 引导();
    ASSERT_NE(guide, nullptr);
    auto* next = guide->get_node_as<engine::Button>("卡片/下一步按钮");
    EXPECT_EQ(next->text(), "下一步 →");
    // Pages count from 0 and the label from 1: seven taps lead from page 0 to page 7, shown as 8 /
    // 8.
    for (int i = 0; i < 7; ++i) tap(next);
    EXPECT_EQ(guide->当前页(), 7);
    EXPECT_EQ(guide->get_node_as<engine::Label>("卡片/步骤标签")->text(), "8 / 8");
    EXPECT_EQ(next->text(), "开始冒险！");
    const std::string last = guide->get_node_as<engine::RichTextLabel>("卡片/引导文本")->parsed_text();
    EXPECT_NE(last.find("准备就绪！"), std::string::npos);
    EXPECT_NE(last.find("已为你穿戴好"), std::string::npos);
    截图("新手引导_第8页");

    // Tapping the last button frees the guide, so the test keeps a weak reference and not the
    // plain pointer.
    const engine::Weak<新手引导弹框> weak(guide);
    tap(next);
    EXPECT_FALSE(weak.valid());
    EXPECT_TRUE(gd().新手引导已完成);
    EXPECT_TRUE(logs().contains("[新手引导] 引导完成"));
    // Read from the settings shard on disk: the flag in memory would not survive the restart that
    // follows.
    EXPECT_NE(read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置)).find("\"tutorial_completed\": true"),
              std::string::npos);

    // A later process reads the flag: no guide again.
    重启进程();
    打开主场景();
    advance(1.0);
    EXPECT_EQ(引导(), nullptr);
}

TEST_F(主场景Test, SkipOrCloseOnAnyPageFinishesAtOnce) {
    for (const char* button : {"卡片/跳过按钮", "卡片/关闭按钮"}) {
        for (int page : {0, 4}) {
            // Both flags are reset in each round, as the round before has left the process
            // initialised and the guide finished.
            gd()._已初始化 = false;
            gd().新手引导已完成 = false;
            save().创建新档(0, "青木");
            打开主场景();
            新手引导弹框* guide = 引导();
            ASSERT_NE(guide, nullptr) << button << page;
            // Turns the pages by calling the handler directly; the button under test is then
            // tapped on page 0 or on page 4.
            for (int i = 0; i < page; ++i) guide->_on_下一步();
            const engine::Weak<新手引导弹框> weak(guide);
            tap(guide->get_node_as<engine::Button>(button));
            EXPECT_FALSE(weak.valid()) << button << page;
            EXPECT_TRUE(gd().新手引导已完成);
            EXPECT_NE(
                read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置)).find("\"tutorial_completed\": true"),
                std::string::npos)
                << button << page;
        }
    }
    // Two buttons times two pages: skipping and closing both log the same line, four in all.
    EXPECT_EQ(logs().count("[新手引导] 用户跳过引导"), 4u);
}

TEST(新手引导页面, EightPagesWithTheirHeadingsAndTheSlotLevels) {
    const auto& pages = 新手引导弹框::页面();
    const char* headings[] = {"欢迎来到Zelvoran！", "开始战斗", "换界石系统", "进入战斗",
                              "人物面板",          "功法系统", "背包与集市", "准备就绪！"};
    for (size_t i = 0; i < pages.size(); ++i) {
        // Searching backwards from position 0 can match at the very start only, so this checks
        // that the page begins with its heading.
        EXPECT_EQ(pages[i].rfind(std::string("[b][color=#ffcc00]") + headings[i] + "[/color][/b]", 0), 0u) << i;
    }
    for (const char* level : {"1级开放", "20级开放", "30级开放"}) EXPECT_NE(pages[2].find(level), std::string::npos);
    EXPECT_NE(pages[4].find("白色 < [color=#3498db]蓝色[/color] < [color=#f1c40f]黄色[/color]"), std::string::npos);
    for (const char* n : {"①", "②", "③", "④", "⑤", "⑥"}) EXPECT_NE(pages[7].find(n), std::string::npos);
}

TEST(新手引导页面, ThePagesNameTheRealButtonAndTheWayToTheBattlePanel) {
    const auto& pages = 新手引导弹框::页面();
    for (size_t i = 0; i < pages.size(); ++i) {
        // No panel of the hub is called 【战斗】, and the panel's button reads 进入战斗.
        EXPECT_EQ(pages[i].find("【战斗】"), std::string::npos) << i;
        EXPECT_EQ(pages[i].find("【开始战斗】"), std::string::npos) << i;
    }
    EXPECT_NE(pages[3].find("【进入战斗】"), std::string::npos);
    // The way to the battle panel has to be named on the second page and again on the last one.
    for (size_t i : {1u, 7u}) EXPECT_NE(pages[i].find("【传送门大师】"), std::string::npos) << i;
}

// ---- Floating message ----------------------------------------------------------------------

TEST_F(主场景Test, ATipShowsOverTheScreenAbovePopupsAndGoesAfterAboutASecond) {
    gd()._已初始化 = true;
    auto* main = 打开主场景();
    // A popup under the root, as the hub's screens open.
    auto* popup = root()->add_child(new engine::AcceptDialog("弹框"));
    popup->set_text("一个弹框");
    popup->popup_centered({500, 0});
    frame();
    bus().emit("提示信息", Dictionary{{"text", "背包空间不足，无法分解"}});
    frame();
    engine::Node* tip = main->当前提示();
    ASSERT_NE(tip, nullptr);
    auto* layer = dynamic_cast<engine::CanvasLayer*>(tip);
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->layer(), 0) << "above the popups of the default canvas";
    // The tip's layer lies between the default canvas with its popups and the loading screen,
    // which must still cover it.
    EXPECT_LT(layer->layer(), LoadingScreen::绘制层);
    auto* msg = dynamic_cast<浮动提示*>(tip->find_child("浮动提示"));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->文字()->text(), "背包空间不足，无法分解");
    // The middle of a screen 720 wide, give or take one pixel.
    EXPECT_NEAR(msg->文字()->screen_rect().center().x, 360, 1.0);
    截图("主场景_浮动提示");

    const engine::Weak<engine::Node> weak(tip);
    // Alive after 1.0 second and gone after 1.2, so the lifetime is held to that span without
    // naming an exact frame.
    advance(1.0);
    EXPECT_TRUE(weak.valid());
    advance(0.2);
    EXPECT_FALSE(weak.valid());
}

TEST_F(主场景Test, ANewTipReplacesTheOneOnShowAndAPayloadWithoutTextShowsNothing) {
    gd()._已初始化 = true;
    auto* main = 打开主场景();
    bus().emit("提示信息", Dictionary{{"text", "一"}});
    const engine::Weak<engine::Node> first(main->当前提示());
    bus().emit("提示信息", Dictionary{{"text", "二"}});
    frame();
    EXPECT_FALSE(first.valid());
    ASSERT_NE(main->当前提示(), nullptr);
    const engine::Weak<engine::Node> second(main->当前提示());
    // Three payloads with nothing to show: no text key, an empty text and a value that is not a
    // dictionary. None may replace or remove the tip on show.
    bus().emit("提示信息", Dictionary{});
    bus().emit("提示信息", Dictionary{{"text", ""}});
    bus().emit("提示信息", engine::Variant("not a dictionary"));
    frame();
    EXPECT_TRUE(second.valid());
    EXPECT_EQ(main->当前提示(), second.get());

    // A freed main screen no longer listens.
    打开(启动场景::首个场景);
    frame();
    // Nothing is left to check by value here; the event must simply find no listener on the freed
    // screen.
    bus().emit("提示信息", Dictionary{{"text", "三"}});
    frame();
}

TEST_F(主场景Test, ARefusedSingleSalvageShowsItsMessage) {
    gd()._已初始化 = true;
    auto* main = 打开主场景();
    gd().添加物品("equip_red", "赤焰剑", 1, "装备", Dictionary{{"quality", "红色"}});
    // Fills the material category, so the salvage has no room for what it would yield.
    fill_category("材料");
    // The refusal is the return value -1; its message reaches the screen as a floating tip, which
    // the lines below read.
    EXPECT_EQ(修炼面板::单件分解装备(gd().背包物品[0].as_dict()), -1);
    frame();
    ASSERT_NE(main->当前提示(), nullptr);
    EXPECT_EQ(dynamic_cast<浮动提示*>(main->当前提示()->find_child("浮动提示"))->文字()->text(),
              "背包空间不足，无法分解");
}

}  // namespace
