/*
 * Steps a SceneTree by hand, one advance_frame at a time, and checks phase order, node lifetime,
 * deferred calls, timers, time scale, pause, scene changes and quitting. The fixture gives a test
 * its own tree; the test hangs nodes and recording callbacks on it, then compares logs, counters
 * or weak handles with values worked out from the frame length. Deferred calls go through a queue
 * shared by the whole process, so the fixture demands that it is empty after a test. The
 * scene-change tests add a registry that maps paths to factories.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallableQueue.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"

namespace engine {
namespace {

// Sixty of these make one second of real time, so waits turn into frame counts: at time scale 1,
// 0.1 s is 6 frames and 0.5 s is 30.
constexpr double kFrame = 1.0 / 60.0;

// Logs its per-frame and fixed updates.
struct Ticker : Node {
    // Borrowed, and null in tests that just count steps; when set, it has to outlive the node.
    std::vector<std::string>* log;
    std::vector<double> steps;
    int physics_ticks = 0;
    Ticker(std::string_view n, std::vector<std::string>* l) : Node(n), log(l) {
        set_process(true);
        set_physics_process(true);
    }
    void _process(double d) override {
        steps.push_back(d);
        if (log) log->push_back("process " + name());
    }
    void _physics_process(double) override {
        ++physics_ticks;
        // Only the first fixed step is logged: a frame can hold several fixed steps, and logging
        // each would tie the order tests to their number.
        if (log && physics_ticks == 1) log->push_back("physics " + name());
    }
};

class SceneTreeTest : public ::testing::Test {
protected:
    // gtest calls this before the members are destroyed, so the tree still exists here. A call
    // left in the process-wide queue could otherwise run during a later test, when the locals it
    // captured are gone.
    void TearDown() override { EXPECT_TRUE(CallableQueue::main().empty()); }
    // Declared before the tree and so destroyed after it, because nodes still in the tree hold a
    // pointer to this vector.
    std::vector<std::string> log;
    SceneTree tree;
};

TEST_F(SceneTreeTest, FrameRunsPhasesInOrder) {
    auto* t = tree.root()->add_child(new Ticker("T", &log));
    tree.create_timer(0.001)->timeout.connect(Callable(nullptr, "timer", [&] { log.push_back("timer"); }));
    TweenRef tw = t->create_tween();
    tw->tween_callback([&] { log.push_back("tween"); });
    t->wait_frames(1, [&] { log.push_back("wait frame"); });
    t->call_deferred([&] { log.push_back("deferred"); });
    // Queued before the frame starts, yet the node still gets its updates, wait, tween and
    // deferred call; deletion comes last.
    t->queue_free();
    t->tree_exiting.connect(Callable(nullptr, "free", [&] { log.push_back("freed"); }));
    tree.advance_frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"physics T", "wait frame", "timer", "tween", "process T", "deferred",
                                             "freed"}));
}

// Tree order means a parent before its children and a whole branch before the next sibling,
// whatever the order of creation.
TEST_F(SceneTreeTest, PerFrameUpdatesRunInTreeOrder) {
    auto* a = tree.root()->add_child(new Ticker("A", &log));
    a->add_child(new Ticker("A1", &log));
    auto* b = tree.root()->add_child(new Ticker("B", &log));
    a->child(0)->add_child(new Ticker("A1x", &log));
    b->set_process(false);
    tree.advance_frame(kFrame);
    // Fixed updates have their own switch and log too, so their entries are dropped to compare the
    // process entries alone.
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("physics", 0) == 0; }),
              log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"process A", "process A1", "process A1x"}));
    log.clear();
    tree.root()->move_child(b, 0);
    b->set_process(true);
    tree.advance_frame(kFrame);
    log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("physics", 0) == 0; }),
              log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"process B", "process A", "process A1", "process A1x"}));
}

// A node removed or freed by an earlier node's update is not updated afterwards.
TEST_F(SceneTreeTest, NodeRemovedDuringThePassIsSkipped) {
    struct Killer : Node {
        Node* victim = nullptr;
        Killer() { set_process(true); }
        void _process(double) override {
            if (victim) victim->free();
            victim = nullptr;
        }
    };
    auto* k = tree.root()->add_child(new Killer());
    // Added after the killer, so its turn would come later in the same pass, by which time it has
    // been deleted.
    auto* v = tree.root()->add_child(new Ticker("V", nullptr));
    auto* added = new Ticker("Late", nullptr);
    k->victim = v;
    // Deferred calls run after the process phase, so the new node enters the tree too late for the
    // first frame and gets its first step in the second.
    k->call_deferred([&] { tree.root()->add_child(added); });
    tree.advance_frame(kFrame);
    EXPECT_EQ(added->steps.size(), 0u);
    tree.advance_frame(kFrame);
    EXPECT_EQ(added->steps.size(), 1u);
}

// A call queued from inside a deferred call joins the back of the queue, so "second" runs before
// "inner". The pass still goes on to reach it, which is why "inner" sees frame 1 and not 2.
TEST_F(SceneTreeTest, DeferredCallQueuedDuringTheDeferredPassRunsInTheSamePass) {
    auto* n = tree.root()->add_child(new Node("N"));
    std::vector<std::string> order;
    uint64_t frame_of_inner = 0;
    n->call_deferred([&] {
        order.push_back("outer");
        n->call_deferred([&] {
            order.push_back("inner");
            frame_of_inner = tree.frame();
        });
    });
    n->call_deferred([&] { order.push_back("second"); });
    tree.advance_frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "second", "inner"}));
    EXPECT_EQ(frame_of_inner, 1u);
}

// All three callbacks are bound to the node. The 20 frames, about 0.33 s, go well past both the 2
// frames and the 0.1 s, so a callback that outlived its owner would show in the count.
TEST_F(SceneTreeTest, DeferredCallOfAFreedOwnerDoesNothing) {
    auto* n = tree.root()->add_child(new Node("N"));
    int calls = 0;
    n->call_deferred([&] { ++calls; });
    n->wait_frames(2, [&] { ++calls; });
    n->wait_seconds(0.1, [&] { ++calls; });
    n->free();
    for (int i = 0; i < 20; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneTreeTest, QueueFreeAnswersDuringTheFrameAndIsGoneAfter) {
    struct SelfFreeing : Node {
        Weak<Node> other;
        bool other_alive_in_frame = false;
        SelfFreeing() { set_process(true); }
        void _process(double) override {
            queue_free();
            queue_free();  // twice is harmless
            other_alive_in_frame = other.valid() && other->name() == "Other";
        }
    };
    auto* a = tree.root()->add_child(new SelfFreeing());
    auto* other = tree.root()->add_child(new Node("Other"));
    a->other = Weak<Node>(other);
    other->queue_free();
    Weak<Node> wa(a), wo(other);
    EXPECT_TRUE(other->is_queued_for_deletion());
    EXPECT_TRUE(wo);
    tree.advance_frame(kFrame);
    EXPECT_FALSE(wa);
    EXPECT_FALSE(wo);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

// Freeing a parent takes its children with it, and here the child also has its own, earlier place
// in the deletion queue. The outcome must be exactly two objects fewer, with no second delete of
// the child.
TEST_F(SceneTreeTest, QueueFreeOfAChildAndItsParentFreesOnce) {
    auto* p = tree.root()->add_child(new Node("P"));
    auto* c = p->add_child(new Node("C"));
    c->queue_free();
    p->queue_free();
    size_t live = Object::live_count();
    tree.advance_frame(kFrame);
    EXPECT_EQ(Object::live_count(), live - 2);
}

TEST_F(SceneTreeTest, FrameWaitsRunAtTheStartOfTheNthFrame) {
    auto* n = tree.root()->add_child(new Node("N"));
    uint64_t ran_at = 0;
    tree.advance_frame(kFrame);  // frame 1
    // Asked for after frame 1 has ended, a wait of 2 frames ends in frame 1 + 2 = 3; frame 2
    // leaves ran_at at 0.
    n->wait_frames(2, [&] { ran_at = tree.frame(); });
    tree.advance_frame(kFrame);
    EXPECT_EQ(ran_at, 0u);
    tree.advance_frame(kFrame);
    EXPECT_EQ(ran_at, 3u);
}

TEST_F(SceneTreeTest, HalfSecondTimerAtTimeScaleTwoFiresAfterQuarterSecondRealTime) {
    tree.set_time_scale(2.0);
    double fired_real = -1;
    tree.create_timer(0.5)->timeout.connect(Callable(nullptr, "t", [&] { fired_real = tree.real_time(); }));
    // Each frame adds 2/60 s of game time, so 0.5 s is reached after 15 frames, which is 15/60 =
    // 0.25 s of real time. The limit of 60 ends the loop if the timer does not fire.
    for (int i = 0; i < 60 && fired_real < 0; ++i) tree.advance_frame(kFrame);
    EXPECT_NEAR(fired_real, 0.25, 1e-9);
    EXPECT_EQ(tree.timer_count(), 0u);
}

TEST_F(SceneTreeTest, RealTimeTimerIgnoresTheTimeScale) {
    tree.set_time_scale(3.0);
    double fired_real = -1;
    // The second argument makes the timer count real time: 30 frames for 0.5 s, where game time at
    // scale 3 would need just 10.
    tree.create_timer(0.5, true)->timeout.connect(Callable(nullptr, "t", [&] { fired_real = tree.real_time(); }));
    for (int i = 0; i < 60 && fired_real < 0; ++i) tree.advance_frame(kFrame);
    EXPECT_NEAR(fired_real, 0.5, 1e-9);
}

TEST_F(SceneTreeTest, RepeatingTimerFires31TimesInAbout1023MsOfGameTime) {
    auto* t = tree.root()->add_child(new Timer("T"));
    int fires = 0;
    double at = 0;
    t->timeout.connect(Callable(nullptr, "t", [&] {
        if (++fires == 31) at = tree.game_time();
    }));
    t->start(0.033);
    // 62 frames are 1.0333 s, just past 31 * 0.033 = 1.023 s and short of the end of the 32nd
    // period at 1.056 s.
    for (int i = 0; i < 62; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(fires, 31);
    // The 31st period ends at 1.023 s; it fires on the first frame at or past that.
    EXPECT_GE(at, 1.023);
    EXPECT_LT(at, 1.023 + kFrame);
    EXPECT_FALSE(t->is_stopped());
}

// A long frame must not set off a burst of timeouts, and the overrun must not be lost. After the
// first fire the timer is 0.05 s overdue, which time_left reports as 0. The frame of zero length
// then lets it fire again and leaves -0.05 + 0.1 = 0.05.
TEST_F(SceneTreeTest, TimerFiresAtMostOncePerFrameAndKeepsTheRemainder) {
    auto* t = tree.root()->add_child(new Timer("T"));
    int fires = 0;
    t->timeout.connect(Callable(nullptr, "t", [&] { ++fires; }));
    t->start(0.1);
    tree.advance_frame(0.25);  // 2.5 periods in one frame
    EXPECT_EQ(fires, 1);
    EXPECT_NEAR(t->time_left(), 0.0, 1e-9);  // -0.15 + 0.1: still overdue
    tree.advance_frame(0.0);
    EXPECT_EQ(fires, 2);
    EXPECT_NEAR(t->time_left(), 0.05, 1e-9);
}

TEST_F(SceneTreeTest, TimerNodeOneShotStopAutostartAndFreedWithParent) {
    auto* holder = tree.root()->add_child(new Node("Holder"));
    auto* t = new Timer("T");
    // Set up before entering the tree, because add_child is what triggers the autostart.
    t->set_one_shot(true);
    t->set_wait_time(0.1);
    t->set_autostart(true);
    int fires = 0;
    t->timeout.connect(Callable(nullptr, "t", [&] { ++fires; }));
    holder->add_child(t);
    EXPECT_FALSE(t->is_stopped());
    for (int i = 0; i < 30; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(t->is_stopped());
    t->start();
    tree.advance_frame(kFrame);
    EXPECT_NEAR(t->time_left(), 0.1 - kFrame, 1e-9);
    t->stop();
    for (int i = 0; i < 30; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(fires, 1);
    t->start();
    Weak<Timer> wt(t);
    holder->free();
    EXPECT_FALSE(wt);
    for (int i = 0; i < 30; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(fires, 1);
}

TEST_F(SceneTreeTest, RealStepsAreCutAndScaled) {
    auto* t = tree.root()->add_child(new Ticker("T", nullptr));
    auto* real = tree.root()->add_child(new Ticker("R", nullptr));
    auto* capped = tree.root()->add_child(new Ticker("C", nullptr));
    real->set_ignore_time_scale(true);
    capped->set_max_step(0.1);
    tree.set_time_scale(2.0);
    // The 1 s frame is first cut to 0.25 s and then scaled by 2 to 0.5 s. The node that ignores
    // the scale gets 0.25, and the capped one gets min(0.5, 0.1) = 0.1. That cap concerns its node
    // alone: game time still moves by 0.5.
    tree.advance_frame(1.0);
    EXPECT_DOUBLE_EQ(tree.last_real_step(), 0.25);
    EXPECT_DOUBLE_EQ(t->steps.back(), 0.5);
    EXPECT_DOUBLE_EQ(real->steps.back(), 0.25);
    EXPECT_DOUBLE_EQ(capped->steps.back(), 0.1);
    EXPECT_DOUBLE_EQ(tree.game_time(), 0.5);
}

TEST_F(SceneTreeTest, FixedStepsFollowGameTime) {
    auto* t = tree.root()->add_child(new Ticker("T", nullptr));
    for (int i = 0; i < 60; ++i) tree.advance_frame(kFrame);
    // A fixed step is 1/60 s of game time. The first 60 frames give 60 ticks, the next 60 at scale
    // 2 give 120 more, and the 0.1 s frame gives 0.2 * 60 = 12, which makes 192.
    EXPECT_EQ(t->physics_ticks, 60);
    tree.set_time_scale(2.0);
    for (int i = 0; i < 60; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(t->physics_ticks, 180);
    tree.advance_frame(0.1);  // 0.2 s of game time: 12 steps
    EXPECT_EQ(t->physics_ticks, 192);
}

TEST_F(SceneTreeTest, PauseStopsPausableNodesOnly) {
    auto* normal = tree.root()->add_child(new Ticker("N", nullptr));
    auto* loading = tree.root()->add_child(new Node("Loading"));
    loading->set_process_mode(ProcessMode::ALWAYS);
    auto* under_loading = loading->add_child(new Ticker("L", nullptr));
    auto* menu = tree.root()->add_child(new Ticker("M", nullptr));
    menu->set_process_mode(ProcessMode::WHEN_PAUSED);
    auto* off = tree.root()->add_child(new Ticker("Off", nullptr));
    off->set_process_mode(ProcessMode::DISABLED);
    tree.advance_frame(kFrame);
    tree.set_paused(true);
    // The first frame ran unpaused and this one runs paused, so the plain node stays at 1 step,
    // the child of the ALWAYS node reaches 2 and the WHEN_PAUSED node gets its first.
    tree.advance_frame(kFrame);
    EXPECT_EQ(normal->steps.size(), 1u);
    EXPECT_EQ(under_loading->steps.size(), 2u);
    EXPECT_EQ(menu->steps.size(), 1u);
    EXPECT_EQ(off->steps.size(), 0u);
    // A node moved under the always-running one inherits it.
    tree.root()->remove_child(normal);
    loading->add_child(normal);
    // The tree is still paused, so the second step of this node can come just from the mode it now
    // inherits.
    tree.advance_frame(kFrame);
    EXPECT_EQ(normal->steps.size(), 2u);
}

TEST_F(SceneTreeTest, TreeTimersRunWhilePausedUnlessAsked) {
    tree.set_paused(true);
    int a = 0, b = 0;
    tree.create_timer(0.05)->timeout.connect(Callable(nullptr, "a", [&] { ++a; }));
    // The third argument, false, makes the timer wait out a pause: 10 paused frames, about 0.17 s,
    // do not fire it.
    tree.create_timer(0.05, false, false)->timeout.connect(Callable(nullptr, "b", [&] { ++b; }));
    for (int i = 0; i < 10; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    tree.set_paused(false);
    for (int i = 0; i < 10; ++i) tree.advance_frame(kFrame);
    EXPECT_EQ(b, 1);
}

struct MainScene : Node {
    MainScene() : Node("主场景") { add_child(new Node("UI")); }
};
struct FightScene : Node {
    FightScene() : Node("战斗场景") {}
    void _ready() override {
        // Work queued while the new scene gets ready still runs at the end of this frame.
        call_deferred([this] { set_meta("started", true); });
    }
};

class SceneChangeTest : public SceneTreeTest {
protected:
    void SetUp() override {
        reg.add("场景/主界面/主场景", [] { return new MainScene(); });
        reg.add("res://场景/战斗/战斗场景.tscn", [] { return new FightScene(); });
        tree.set_scene_registry(&reg);
    }
    SceneRegistry reg;
};

TEST_F(SceneChangeTest, ChangeSceneThroughTheRegistry) {
    EXPECT_TRUE(tree.has_scene("场景/战斗/战斗场景"));
    EXPECT_TRUE(tree.has_scene("res://场景/主界面/主场景.tscn"));
    EXPECT_FALSE(tree.has_scene("场景/主界面/登录页面"));
    ASSERT_TRUE(tree.change_scene("场景/主界面/主场景"));
    tree.advance_frame(kFrame);
    Node* main = tree.current_scene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "主场景");
    EXPECT_EQ(tree.root()->get_node("主场景/UI")->parent(), main);
    EXPECT_EQ(tree.current_scene_path(), "场景/主界面/主场景");

    Weak<Node> old(main);
    ASSERT_TRUE(tree.change_scene("场景/战斗/战斗场景"));
    // The old scene left the tree at once but still exists until the end of the frame.
    EXPECT_FALSE(main->is_inside_tree());
    EXPECT_TRUE(old);
    EXPECT_EQ(tree.current_scene(), nullptr);
    // This one frame deletes the old scene, brings in the new one, runs its _ready and also the
    // call deferred there, so "started" is already set below.
    tree.advance_frame(kFrame);
    EXPECT_FALSE(old);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "战斗场景");
    EXPECT_TRUE(tree.current_scene()->get_meta("started").as_bool());
}

TEST_F(SceneChangeTest, UnknownSceneIsAnErrorAndNoSwitch) {
    LogCapture cap;
    tree.change_scene("场景/主界面/主场景");
    tree.advance_frame(kFrame);
    Node* main = tree.current_scene();
    EXPECT_FALSE(tree.change_scene("场景/不存在"));
    tree.advance_frame(kFrame);
    EXPECT_EQ(tree.current_scene(), main);
    EXPECT_TRUE(main->is_inside_tree());
    EXPECT_TRUE(cap.contains(LogChannel::ERROR, "场景/不存在"));
}

TEST_F(SceneChangeTest, SingletonsStayBeforeTheSceneAndPopupsGoOnTop) {
    tree.change_scene("场景/主界面/主场景");
    tree.advance_frame(kFrame);
    // Added after the scene, yet expected before it among the root's children.
    tree.add_singleton(new Node(), "GlobalData");
    tree.add_singleton(new Node(), "SaveManager");
    Node* popup = tree.add_popup(new Node("弹窗"));
    std::vector<std::string> names;
    for (Node* n : tree.root_children()) names.push_back(n->name());
    EXPECT_EQ(names, (std::vector<std::string>{"GlobalData", "SaveManager", "主场景", "弹窗"}));
    EXPECT_EQ(tree.singleton("SaveManager"), tree.root()->get_node("/root/SaveManager"));
    EXPECT_EQ(tree.singleton("nobody"), nullptr);
    EXPECT_EQ(popup->parent(), tree.root());
    // The singletons survive a scene change; the popup (not the scene) does too.
    tree.change_scene("场景/战斗/战斗场景");
    tree.advance_frame(kFrame);
    names.clear();
    for (Node* n : tree.root_children()) names.push_back(n->name());
    // The new scene goes to the end of the children, so the popup kept from before now stands
    // ahead of it.
    EXPECT_EQ(names, (std::vector<std::string>{"GlobalData", "SaveManager", "弹窗", "战斗场景"}));
}

TEST_F(SceneChangeTest, ReloadCurrentScene) {
    EXPECT_FALSE(tree.reload_current_scene());
    tree.change_scene("场景/战斗/战斗场景");
    tree.advance_frame(kFrame);
    // The reloaded scene has the same name, so it takes a weak handle to the first instance to
    // tell that it was replaced.
    Weak<Node> first(tree.current_scene());
    EXPECT_TRUE(tree.reload_current_scene());
    tree.advance_frame(kFrame);
    EXPECT_FALSE(first);
    EXPECT_EQ(tree.current_scene()->name(), "战斗场景");
}

// Does without the fixture, whose own tree would already be the instance. The older tree is
// deleted first to show that this leaves the newer one in place; with both gone the answer is
// null.
TEST(SceneTreeInstanceTest, NewestLiveTreeIsTheInstance) {
    EXPECT_EQ(SceneTree::instance(), nullptr);
    auto* a = new SceneTree();
    auto* b = new SceneTree();
    EXPECT_EQ(SceneTree::instance(), b);
    delete a;  // out of order
    EXPECT_EQ(SceneTree::instance(), b);
    delete b;
    EXPECT_EQ(SceneTree::instance(), nullptr);
}

TEST_F(SceneTreeTest, StepHelpers) {
    tree.step_frames(3);
    EXPECT_EQ(tree.frame(), 3u);
    tree.step_seconds(1.0);
    EXPECT_EQ(tree.frame(), 63u);
    // 0.05 / 0.02 is 2.5, which becomes 3 whole steps, so the clock moves by 0.06 s and not by
    // 0.05 s.
    tree.step_seconds(0.05, 0.02);
    EXPECT_EQ(tree.frame(), 66u);
    EXPECT_NEAR(tree.real_time(), 3 * kFrame + 1.0 + 0.06, 1e-9);
}

TEST_F(SceneTreeTest, QuitWithExitCodeAndFrameCounter) {
    EXPECT_FALSE(tree.quit_requested());
    tree.advance_frame(kFrame);
    tree.advance_frame(kFrame);
    EXPECT_EQ(tree.frame(), 2u);
    tree.quit(3);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_code(), 3);
}

TEST_F(SceneTreeTest, QuittingIsToldOnceAtTheFirstAskAndNotOnADestroyedTree) {
    int told = 0;
    auto* holder = tree.root()->add_child(new Node("holder"));
    tree.quitting.connect(Callable(holder, "on_quit", [&told] { ++told; }));
    auto other = std::make_unique<SceneTree>();
    auto* listener = other->root()->add_child(new Node("listener"));
    int other_told = 0;
    other->quitting.connect(Callable(listener, "on_quit", [&other_told] { ++other_told; }));
    other.reset();
    EXPECT_EQ(other_told, 0);
    tree.quit(1);
    // A second quit replaces the exit code but does not emit quitting again.
    tree.quit(2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(tree.exit_code(), 2);
}

TEST_F(SceneTreeTest, WaitForASignalIsOwnerBound) {
    struct Emitter : Node {
        Signal done{this, "战斗加载完毕"};
    };
    auto* e = tree.root()->add_child(new Emitter());
    auto* owner = tree.root()->add_child(new Node("Owner"));
    int got = 0;
    e->done.connect(Callable(owner, "once", [&] { ++got; }), CONNECT_ONE_SHOT);
    auto* gone = tree.root()->add_child(new Node("Gone"));
    e->done.connect(Callable(gone, "once", [&] { got += 100; }), CONNECT_ONE_SHOT);
    gone->free();
    e->done.emit();
    e->done.emit();
    EXPECT_EQ(got, 1);

    // Two waits of one node on one signal both run, once each; a gone waiter does nothing.
    auto* waiter = tree.root()->add_child(new Node("Waiter"));
    auto* doomed = tree.root()->add_child(new Node("Doomed"));
    int w = 0;
    // The amounts tell the outcomes apart: 1 + 10 = 11 means both waits ran once, a repeat would
    // give 22, and the freed waiter would add 1000.
    waiter->wait_signal(e->done, [&] { w += 1; });
    waiter->wait_signal(e->done, [&] { w += 10; });
    doomed->wait_signal(e->done, [&] { w += 1000; });
    doomed->free();
    e->done.emit();
    e->done.emit();
    EXPECT_EQ(w, 11);
}

TEST_F(SceneTreeTest, CallableCallDeferredRunsAtTheEndOfTheFrame) {
    int got = 0;
    const Variant args[] = {Variant(7)};
    // The Callable is a temporary that dies with this statement, so the queue has to hold its own
    // copy until the end of the frame.
    Callable(nullptr, "d", [&](int64_t v) { got = static_cast<int>(v); }).call_deferred(args);
    EXPECT_EQ(got, 0);
    tree.advance_frame(kFrame);
    EXPECT_EQ(got, 7);
}

}  // namespace
}  // namespace engine
