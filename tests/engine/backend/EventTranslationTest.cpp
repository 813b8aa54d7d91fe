/*
 * Tests SDL events going in and screenshots coming out. The first test passes hand-built SDL
 * events straight to Backend::translate, bypassing SDL's queue, then reads the results from the
 * static Input queue. The second parses command-line flags, attaches a Presenter to a MainLoop,
 * runs a fixed number of frames and checks the files left in a temporary directory.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Presenter.h"
#include "engine/input/Input.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneTree.h"
#include "support/TempUserDir.h"

using namespace engine;

TEST(BackendEvents, SdlEventsBecomeInputEvents) {
    Backend backend;
    BackendOptions o;
    o.headless = true;
    ASSERT_TRUE(backend.open(o));
    // Empties the shared queue first, since the test later expects exactly six events and reads
    // them by position.
    Input::take_events();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    e.key.repeat = 1;
    backend.translate(e);
    // SDL_Event is a union, so it is zeroed before changing to another kind of event; otherwise
    // key data would be read as finger fields.
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    backend.translate(e);
    e.tfinger.fingerId = 78;
    backend.translate(e);  // a second finger gets index 1
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.6f;
    backend.translate(e);
    e.type = SDL_FINGERUP;
    backend.translate(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1;
    backend.translate(e);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(backend.quit_requested());
    backend.translate(e);
    EXPECT_TRUE(backend.quit_requested());

    // Seven translate calls give six events: the window close raises the quit flag and queues
    // nothing.
    auto evs = Input::take_events();
    ASSERT_EQ(evs.size(), 6u);
    EXPECT_TRUE(evs[0].is_key() && evs[0].key == Key::W && evs[0].pressed && evs[0].echo);
    EXPECT_TRUE(evs[1].is_touch() && evs[1].pressed);
    EXPECT_EQ(evs[1].index, 0);
    EXPECT_EQ(evs[1].position, Vec2(360, 320));
    EXPECT_EQ(evs[2].index, 1);
    EXPECT_TRUE(evs[3].is_drag());
    // The event's dx stays zero, so the 72 has to come from the finger's earlier position: (0.6 -
    // 0.5) * 720.
    EXPECT_NEAR(evs[3].relative.x, 72, 0.01);
    EXPECT_TRUE(evs[4].is_touch() && !evs[4].pressed && evs[4].index == 0);
    EXPECT_TRUE(evs[5].is_wheel_up());
}

TEST(Presenter, HeadlessRunSavesScreenshots) {
    test::TempUserDir dir;
    CommandLine cl = CommandLine::parse(std::vector<std::string>{
        "--headless", "--frames", "4", "--screenshot", dir.path() + "/last.png", "--screenshot-every", "2",
        dir.path() + "/shots"});
    ASSERT_TRUE(cl.headless);
    Presenter p;
    ASSERT_TRUE(p.open(cl));
    SceneTree tree;
    auto* n = tree.root()->add_child(new Node2D("N"));
    n->set_draw_callback([](CanvasItem& ci) { ci.draw_rect(Rect2(0, 0, 10, 10), Color(1, 0, 0)); });
    MainLoop loop(tree);
    MainLoopOptions run;
    run.frames = cl.frames;
    p.attach(loop, tree, run);
    EXPECT_EQ(loop.run(run), 0);
    EXPECT_TRUE(p.finish());
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/last.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/shots/frame_00002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/shots/frame_00004.png"));
    // An interval of 2 over four frames saves 2 and 4 and skips 3.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/shots/frame_00003.png"));
    Image last = Image::load(dir.path() + "/last.png");
    EXPECT_EQ(last.width(), 720);
    EXPECT_EQ(last.get_pixel(5, 5), Color(1, 0, 0));
}
