#include "engine/input/InputRouter.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

namespace {

// A button-like item: a rectangle that takes pointer events.
class Pad : public Node2D {
public:
    Pad(std::string_view name, Rect2 r, MouseFilter f = MouseFilter::STOP, bool accepts = true)
        : Node2D(name), rect(r), filter(f), accepts(accepts) {}
    MouseFilter input_mouse_filter() const override { return filter; }
    bool has_point(Vec2 p) const override { return rect.has_point(p); }
    void _gui_input(const InputEvent& e) override {
        got.push_back(e);
        if (accepts) accept_event();
    }
    Rect2 rect;
    MouseFilter filter;
    bool accepts;
    std::vector<InputEvent> got;
};

// Sees everything through the hooks.
class Watcher : public Node {
public:
    explicit Watcher(bool consume = false) : Node("Watcher"), consume(consume) {
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    void _input(const InputEvent& e) override {
        seen.push_back(e);
        if (consume) tree()->set_input_as_handled();
    }
    void _unhandled_input(const InputEvent& e) override { unhandled.push_back(e); }
    bool consume;
    std::vector<InputEvent> seen, unhandled;
};

class InputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputRouter::shared().reset();
        Input::release_all();
    }
    void TearDown() override { InputRouter::shared().reset(); }
    void tap(Vec2 p) {
        router.dispatch(tree, InputEvent::touch(0, p, true));
        router.dispatch(tree, InputEvent::touch(0, p, false));
    }
    size_t presses(const Pad* p) const {
        size_t n = 0;
        for (auto& e : p->got) n += e.is_left_press();
        return n;
    }
    SceneTree tree;
    InputRouter& router = InputRouter::shared();
};

}  // namespace

TEST_F(InputRouterTest, TapGoesToTheTopmostItemAndIgnoreLetsItThrough) {
    auto* under = tree.root()->add_child(new Pad("Under", Rect2(0, 0, 200, 80)));
    auto* over = tree.root()->add_child(new Pad("Over", Rect2(100, 0, 200, 80)));
    tap({150, 40});
    EXPECT_EQ(presses(over), 1u);
    EXPECT_EQ(presses(under), 0u);
    // The control sees the tap as a left-button press in its own coordinates.
    ASSERT_FALSE(over->got.empty());
    EXPECT_EQ(over->got[0].type, InputEventType::MOUSE_BUTTON);
    tap({50, 40});
    EXPECT_EQ(presses(under), 1u);

    over->filter = MouseFilter::IGNORE;
    tap({150, 40});
    EXPECT_EQ(presses(under), 2u);
    EXPECT_EQ(presses(over), 1u);
    // A higher z-index wins over tree order.
    over->filter = MouseFilter::STOP;
    under->set_z_index(5);
    tap({150, 40});
    EXPECT_EQ(presses(under), 3u);
    // Hidden items take nothing.
    under->hide();
    tap({150, 40});
    EXPECT_EQ(presses(over), 2u);
}

TEST_F(InputRouterTest, HooksObserveATapThatAControlConsumes) {
    auto* w = tree.root()->add_child(new Watcher());
    auto* pad = tree.root()->add_child(new Pad("Button", Rect2(10, 10, 160, 60)));
    tap({50, 30});
    EXPECT_EQ(presses(pad), 1u);
    // The hook saw the touch and its mouse twin, press and release.
    ASSERT_EQ(w->seen.size(), 4u);
    EXPECT_TRUE(w->seen[0].is_touch() && w->seen[0].is_pointer_press());
    EXPECT_TRUE(w->seen[1].is_left_press() && w->seen[1].emulated);
    EXPECT_TRUE(w->unhandled.empty());
    // A tap beside the control is left unhandled (both forms).
    tap({500, 500});
    EXPECT_EQ(w->unhandled.size(), 4u);
    // A hook that consumes keeps the control from seeing it.
    w->consume = true;
    tap({50, 30});
    EXPECT_EQ(presses(pad), 1u);
}

TEST_F(InputRouterTest, PassHandsOnToParentsAndStopEndsTheSearch) {
    auto* w = tree.root()->add_child(new Watcher());
    auto* panel = tree.root()->add_child(new Pad("Panel", Rect2(0, 0, 400, 400), MouseFilter::PASS, false));
    auto* inner = panel->add_child(new Pad("Inner", Rect2(0, 0, 100, 100), MouseFilter::PASS, false));
    inner->set_position({50, 50});
    router.dispatch(tree, InputEvent::mouse_button({60, 60}, MouseButton::LEFT, true));
    ASSERT_EQ(inner->got.size(), 1u);
    EXPECT_EQ(inner->got[0].position, Vec2(10, 10));
    ASSERT_EQ(panel->got.size(), 1u);
    EXPECT_EQ(panel->got[0].position, Vec2(60, 60));
    // Nobody accepted and nobody stops: the press reaches the unhandled hooks.
    EXPECT_EQ(w->unhandled.size(), 2u);
    router.dispatch(tree, InputEvent::mouse_button({60, 60}, MouseButton::LEFT, false));

    panel->filter = MouseFilter::STOP;
    router.dispatch(tree, InputEvent::mouse_button({60, 60}, MouseButton::LEFT, true));
    EXPECT_EQ(panel->got.size(), 3u);
    EXPECT_EQ(w->unhandled.size(), 4u);  // only the first press and release
}

TEST_F(InputRouterTest, ThePressedItemKeepsThePointerUntilRelease) {
    auto* a = tree.root()->add_child(new Pad("A", Rect2(0, 0, 100, 100)));
    auto* b = tree.root()->add_child(new Pad("B", Rect2(200, 0, 100, 100)));
    router.dispatch(tree, InputEvent::mouse_button({50, 50}, MouseButton::LEFT, true));
    router.dispatch(tree, InputEvent::mouse_motion({250, 50}, {200, 0}, MOUSE_MASK_LEFT));
    router.dispatch(tree, InputEvent::mouse_button({250, 50}, MouseButton::LEFT, false, 0));
    ASSERT_EQ(a->got.size(), 3u);
    EXPECT_TRUE(a->got[2].is_left_release());
    EXPECT_EQ(a->got[2].position, Vec2(250, 50));
    EXPECT_TRUE(b->got.empty());
    EXPECT_EQ(router.pointer_capture(), nullptr);
    router.dispatch(tree, InputEvent::mouse_motion({260, 50}, {10, 0}, 0));
    EXPECT_EQ(b->got.size(), 1u);
    EXPECT_EQ(router.hovered(), b);
}

TEST_F(InputRouterTest, KeysGoToTheFocusOwnerThenUnhandled) {
    auto* w = tree.root()->add_child(new Watcher());
    auto* pad = tree.root()->add_child(new Pad("Edit", Rect2(0, 0, 10, 10)));
    router.dispatch(tree, InputEvent::key_event(Key::A, true));
    EXPECT_EQ(w->unhandled.size(), 1u);
    router.grab_focus(pad);
    router.dispatch(tree, InputEvent::key_event(Key::B, true));
    ASSERT_EQ(pad->got.size(), 1u);
    EXPECT_EQ(pad->got[0].key, Key::B);
    EXPECT_EQ(w->unhandled.size(), 1u);
    EXPECT_TRUE(Input::is_key_pressed(Key::B));
    pad->hide();
    EXPECT_EQ(router.focus_owner(), nullptr);
}

TEST_F(InputRouterTest, CanvasLayersAboveTheWorldAndCamerasMoveTheWorld) {
    auto* world = tree.root()->add_child(new Pad("World", Rect2(0, 0, 100, 100)));
    auto* cam = tree.root()->add_child(new Camera2D("Cam"));
    cam->set_position({50, 50});
    cam->set_zoom({2, 2});
    // The view centre (360, 640) shows world point (50, 50); 1 world px = 2 view px.
    tap({360 + 40, 640 + 40});  // world (70, 70)
    ASSERT_EQ(presses(world), 1u);
    EXPECT_EQ(world->got[0].position, Vec2(70, 70));
    tap({360 + 120, 640});  // world (110, 50): outside
    EXPECT_EQ(presses(world), 1u);

    auto* layer = tree.root()->add_child(new CanvasLayer(100));
    auto* hud = layer->add_child(new Pad("Hud", Rect2(360, 600, 100, 100)));
    tap({400, 650});
    EXPECT_EQ(presses(hud), 1u);
    EXPECT_EQ(presses(world), 1u);
    layer->hide();
    tap({400, 650});
    EXPECT_EQ(presses(world), 2u);
}

TEST_F(InputRouterTest, SubViewsRouteToTheirOwnWorld) {
    auto* holder = tree.root()->add_child(new Node2D("Holder"));
    holder->set_position({100, 200});
    auto* view = holder->add_child(new SubView("View"));
    view->set_size({300, 300});
    auto* cam = view->add_child(new Camera2D("Cam"));
    cam->set_position({0, 0});
    auto* inside = view->add_child(new Pad("Inside", Rect2(-20, -20, 40, 40)));
    std::vector<InputEvent> world;
    view->set_world_input([&](const InputEvent& e) { world.push_back(e); });
    // Screen (250, 350) is view pixel (150, 150), the view centre: world (0, 0).
    tap({250, 350});
    ASSERT_EQ(presses(inside), 1u);
    EXPECT_EQ(inside->got[0].position, Vec2(0, 0));
    EXPECT_TRUE(world.empty());
    // Elsewhere in the view: the world callback hears it in view pixels.
    tap({110, 210});
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0].position, Vec2(10, 10));
    // The inner camera does not steer the main screen.
    EXPECT_EQ(Camera2D::current_in_view(nullptr), nullptr);
    EXPECT_EQ(Camera2D::current_in_view(view), cam);
}

namespace {
// Asks the router what the main screen shows under a point while an event is delivered to it.
class Asker : public Pad {
public:
    Asker(std::string_view name, Rect2 r, Vec2 ask) : Pad(name, r, MouseFilter::PASS, false), ask(ask) {}
    void _gui_input(const InputEvent& e) override {
        Pad::_gui_input(e);
        answers.push_back(InputRouter::shared().item_at(ask));
    }
    Vec2 ask;
    std::vector<CanvasItem*> answers;
};
}  // namespace

TEST_F(InputRouterTest, ItemAtOnTheMainScreenStopsAtSubViewsAndLeavesDeliveryAlone) {
    auto* holder = tree.root()->add_child(new Node2D("Holder"));
    holder->set_position({100, 200});
    auto* view = holder->add_child(new SubView("View"));
    view->set_size({300, 300});
    view->add_child(new Camera2D("Cam"));
    auto* outer = view->add_child(new Pad("Outer", Rect2(-50, -50, 100, 100), MouseFilter::STOP, true));
    auto* inner = outer->add_child(new Asker("Inner", Rect2(-20, -20, 40, 40), {250, 350}));
    auto* cover = tree.root()->add_child(new Pad("Cover", Rect2(0, 0, 150, 250)));

    struct Case {
        Vec2 at;
        CanvasItem* want;
    };
    // The world inside the view is never the answer: the view itself is, where nothing covers it.
    const Case cases[] = {{{250, 350}, view}, {{120, 220}, cover}, {{390, 490}, view}, {{50, 50}, cover}, {{600, 50}, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(router.item_at(c.at), c.want) << c.at.x << "," << c.at.y;
    // Asked from inside the sub-view while the tap is handed on to the parent there: the
    // parent still gets it, and the view answers on each press and release.
    tap({250, 350});
    EXPECT_EQ(presses(inner), 1u);
    EXPECT_EQ(presses(outer), 1u);
    ASSERT_EQ(inner->answers.size(), 2u);
    for (CanvasItem* a : inner->answers) EXPECT_EQ(a, view);
    // The question about the sub-view itself still sees its world.
    EXPECT_EQ(router.item_at({150, 150}, view), inner);
}
