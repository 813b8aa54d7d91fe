/*
 * Checks the easing curves, then tweens as a tree plays them frame by frame. A tween test builds a
 * sequence of property, method, interval and callback steps, runs a counted number of frames and
 * compares the values with ones worked out by hand. Tweens are held through a TweenRef, which
 * turns false once the tween is over, so the tests can also follow what ends one: its last step,
 * kill, or the deletion of its node. The last three tests cover kept tweens, which stay after
 * their end so that replay can run them again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Easing.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Vec {
    double x = 0, y = 0;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y}; }
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y}; }
    Vec operator*(double s) const { return {x * s, y * s}; }
};

// A stand-in for a drawable node with a few tweenable properties.
struct Sprite : Node {
    Vec pos;
    double alpha = 1.0;
    int64_t count = 0;
    Vec position() const { return pos; }
    void set_position(const Vec& v) { pos = v; }
    double get_alpha() const { return alpha; }
    void set_alpha(double a) { alpha = a; }
};

const TweenProperty<Sprite, double> kAlpha{[](Sprite* s) { return s->alpha; },
                                           [](Sprite* s, const double& a) { s->alpha = a; }};

// A value type without arithmetic, interpolated by its own overload.
struct Tint {
    double a = 1;
};
// Declared after the Tween header, so a template there finds it through argument-dependent lookup.
// It therefore has to stay in the same namespace as Tint.
Tint tween_lerp(const Tint& x, const Tint& y, double t) { return {x.a + (y.a - x.a) * t}; }

class TweenTest : public ::testing::Test {
protected:
    void run(int frames) {
        for (int i = 0; i < frames; ++i) tree.advance_frame(kFrame);
    }
    SceneTree tree;
};

TEST(EasingTest, EndsAndShapes) {
    const Trans all[] = {Trans::LINEAR, Trans::SINE, Trans::QUINT, Trans::QUART, Trans::QUAD, Trans::EXPO,
                         Trans::ELASTIC, Trans::CUBIC, Trans::CIRC, Trans::BOUNCE, Trans::BACK};
    const Ease eases[] = {Ease::IN, Ease::OUT, Ease::IN_OUT, Ease::OUT_IN};
    for (Trans t : all) {
        for (Ease e : eases) {
            // The ends must be exact for every curve, also those that overshoot on the way, or a
            // finished tween would stop beside its target value.
            EXPECT_DOUBLE_EQ(ease_progress(t, e, 0.0), 0.0);
            EXPECT_DOUBLE_EQ(ease_progress(t, e, 1.0), 1.0);
            EXPECT_TRUE(std::isfinite(ease_progress(t, e, 0.37)));
        }
    }
    // By hand: 0.5^3 = 0.125 for IN, and OUT mirrors it to 1 - 0.125 = 0.875. IN_OUT squeezes IN
    // into the first half, so QUAD at 0.25 gives (2 * 0.25)^2 / 2 = 0.125.
    EXPECT_DOUBLE_EQ(ease_progress(Trans::CUBIC, Ease::IN, 0.5), 0.125);
    EXPECT_DOUBLE_EQ(ease_progress(Trans::CUBIC, Ease::OUT, 0.5), 0.875);
    EXPECT_DOUBLE_EQ(ease_progress(Trans::QUAD, Ease::IN_OUT, 0.25), 0.125);
    EXPECT_NEAR(ease_progress(Trans::SINE, Ease::OUT, 0.5), std::sin(M_PI / 4), 1e-12);
    EXPECT_LT(ease_progress(Trans::BACK, Ease::IN, 0.2), 0.0);   // pulls back first
    EXPECT_GT(ease_progress(Trans::BACK, Ease::OUT, 0.8), 1.0);  // overshoots
    EXPECT_LT(ease_progress(Trans::EXPO, Ease::IN, 0.5), 0.05);
}

TEST_F(TweenTest, PropertyMovesFromTheValueAtStart) {
    auto* s = tree.root()->add_child(new Sprite());
    s->pos = {10, 0};
    TweenRef tw = s->create_tween();
    tw->tween_property(s, &Sprite::position, &Sprite::set_position, Vec{70, 30}, 0.5);
    s->pos = {20, 0};  // read when the tweener starts, not when created
    // 15 frames are 0.25 s, half of the move. From the start value 20 that gives 20 + (70 - 20) /
    // 2 = 45; from the 10 set before creation it would be 40.
    run(15);
    EXPECT_NEAR(s->pos.x, 45.0, 1e-9);
    EXPECT_NEAR(s->pos.y, 15.0, 1e-9);
    int finished = 0;
    tw->finished.connect(Callable(nullptr, "f", [&] { ++finished; }));
    run(15);
    EXPECT_DOUBLE_EQ(s->pos.x, 70.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->is_valid());
    run(1);
    EXPECT_EQ(tree.tween_count(), 0u);
}

TEST_F(TweenTest, ValueTypeComesFromTheGetterAndNamedProperties) {
    struct Tinted : Sprite {
        Tint tint;
    };
    auto* s = tree.root()->add_child(new Tinted());
    TweenRef tw = s->create_tween();
    // The getter returns double, so the literal 0 is converted and the interpolation runs in
    // double. Were the type taken from the literal, the value halfway could not be 0.5.
    tw->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0, 0.1);  // int literal, double property
    tw->parallel().tween_property(s, &Tinted::tint, [](Tinted* t, const Tint& v) { t->tint = v; }, Tint{0}, 0.1);
    run(3);
    EXPECT_NEAR(s->alpha, 0.5, 1e-9);
    EXPECT_NEAR(s->tint.a, 0.5, 1e-9);
    TweenRef t2 = s->create_tween();
    t2->tween_property(s, kAlpha, 1, 0.1);
    // The first tween still has 3 frames to go and writes alpha as well. It ends before this one,
    // which needs 6 frames, so after 9 the value is the 1 set here.
    run(9);
    EXPECT_DOUBLE_EQ(s->alpha, 1.0);
}

TEST_F(TweenTest, SequenceParallelIntervalsAndCallbacks) {
    auto* s = tree.root()->add_child(new Sprite());
    std::vector<std::string> events;
    TweenRef tw = s->create_tween();
    tw->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 0.2);
    tw->parallel().tween_property(s, &Sprite::position, &Sprite::set_position, Vec{100, 0}, 0.4);
    tw->tween_callback([&] { events.push_back("after both @" + std::to_string(int(tree.game_time() * 60 + 0.5))); });
    tw->tween_interval(0.1);
    tw->tween_callback([&] { events.push_back("after interval @" + std::to_string(int(tree.game_time() * 60 + 0.5))); });
    // The first step lasts as long as its longer part, 0.4 s or 24 frames, and the interval adds
    // 6, hence the events at 24 and 30. After 12 frames alpha has finished its 0.2 s while the
    // position is halfway, at 50.
    run(12);
    EXPECT_DOUBLE_EQ(s->alpha, 0.0);
    EXPECT_NEAR(s->pos.x, 50.0, 1e-9);
    run(20);
    EXPECT_EQ(events, (std::vector<std::string>{"after both @24", "after interval @30"}));
}

TEST_F(TweenTest, SetParallelAndChain) {
    auto* s = tree.root()->add_child(new Sprite());
    TweenRef tw = s->create_tween();
    tw->set_parallel(true);
    tw->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.5, 0.1);
    tw->tween_property(s, &Sprite::position, &Sprite::set_position, Vec{6, 0}, 0.1);
    // chain overrides the parallel mode for this one step: it waits for the two before it, so y is
    // still 0 after the first 6 frames.
    tw->chain().tween_property(s, &Sprite::position, &Sprite::set_position, Vec{6, 12}, 0.1);
    run(6);
    EXPECT_DOUBLE_EQ(s->alpha, 0.5);
    EXPECT_DOUBLE_EQ(s->pos.x, 6.0);
    EXPECT_DOUBLE_EQ(s->pos.y, 0.0);
    run(6);
    EXPECT_DOUBLE_EQ(s->pos.y, 12.0);
}

TEST_F(TweenTest, TransitionsDelayFromAndRelative) {
    auto* s = tree.root()->add_child(new Sprite());
    s->pos = {100, 0};
    TweenRef tw = s->create_tween();
    // Relative means the end is start plus value, 100 + 10 = 110. The 0.25 s delay comes on top of
    // the 0.5 s move, 45 frames in all. Halfway through the move the cubic gives 0.5^3 = 1/8, so x
    // is 100 + 10 / 8 = 101.25.
    tw->tween_property(s, &Sprite::position, &Sprite::set_position, Vec{10, 0}, 0.5)
        .as_relative()
        .set_trans(Trans::CUBIC)
        .set_ease(Ease::IN)
        .set_delay(0.25);
    run(15);  // still in the delay
    EXPECT_DOUBLE_EQ(s->pos.x, 100.0);
    run(15);  // half of the move: cubic in gives 1/8
    EXPECT_NEAR(s->pos.x, 101.25, 1e-9);
    run(15);
    EXPECT_DOUBLE_EQ(s->pos.x, 110.0);

    TweenRef t2 = s->create_tween();
    // Alpha is already 1.0, so without from there would be no movement to see.
    t2->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 1.0, 0.1).from(0.0);
    run(3);
    EXPECT_NEAR(s->alpha, 0.5, 1e-9);
}

TEST_F(TweenTest, LoopsAndTheZeroLengthGuard) {
    auto* s = tree.root()->add_child(new Sprite());
    int calls = 0;
    TweenRef tw = s->create_tween();
    int loops = 0;
    tw->loop_finished.connect(Callable(nullptr, "l", [&] { ++loops; }));
    tw->set_loops(3);
    tw->tween_interval(0.1);
    tw->tween_callback([&] { ++calls; });
    run(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(loops, 2);  // the last loop ends with finished instead

    int spins = 0;
    TweenRef endless = s->create_tween();
    // Zero loops means endless. With nothing but a callback in it, a round takes no time and could
    // repeat forever within one frame; the guard ends the tween after a single round.
    endless->set_loops(0);
    endless->tween_callback([&] { ++spins; });
    run(2);
    EXPECT_EQ(spins, 1);
    EXPECT_FALSE(endless->is_valid());
}

TEST_F(TweenTest, KillStopsWithoutFinished) {
    auto* s = tree.root()->add_child(new Sprite());
    TweenRef tw = s->create_tween();
    TweenRef w = tw;
    int finished = 0;
    tw->finished.connect(Callable(nullptr, "f", [&] { ++finished; }));
    tw->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 1.0);
    run(6);
    tw->kill();
    double a = s->alpha;
    run(60);
    EXPECT_DOUBLE_EQ(s->alpha, a);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(w);  // freed by the tree
}

TEST_F(TweenTest, TweenDiesWithItsNodeAndToleratesAGoneTarget) {
    auto* owner = tree.root()->add_child(new Sprite());
    auto* target = tree.root()->add_child(new Sprite());
    int callbacks = 0;
    TweenRef tw = owner->create_tween();
    tw->tween_property(target, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 0.2);
    tw->tween_callback([&] { ++callbacks; });
    run(3);
    target->free();  // the property track just ends
    run(20);
    EXPECT_EQ(callbacks, 1);

    TweenRef t2 = owner->create_tween();
    TweenRef w2 = t2;
    t2->tween_interval(0.2);
    t2->tween_callback([&] { callbacks += 10; });
    // The tween is bound to this node and goes with it, so its callback, which would add 10, does
    // not run.
    owner->queue_free();
    run(30);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(w2);
}

TEST_F(TweenTest, TimeScaleIgnoreTimeScaleAndPause) {
    auto* s = tree.root()->add_child(new Sprite());
    tree.set_time_scale(2.0);
    TweenRef scaled = s->create_tween();
    scaled->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 1.0);
    TweenRef real = tree.create_tween();
    double v = 0;
    // Created by the tree and not by a node, so neither a node's pause mode nor its deletion
    // applies to it.
    real->set_ignore_time_scale().tween_method(nullptr, [&](double x) { v = x; }, 0.0, 1.0, 1.0);
    run(15);  // 0.25 s real, 0.5 s game
    EXPECT_NEAR(s->alpha, 0.5, 1e-9);
    EXPECT_NEAR(v, 0.25, 1e-9);

    tree.set_paused(true);
    TweenRef loading = tree.create_tween();
    double w = 0;
    loading->set_pause_mode(Tween::PauseMode::PROCESS).tween_method(nullptr, [&](double x) { w = x; }, 0.0, 1.0, 0.5);
    // At scale 2 these 15 frames are 0.5 s of game time, the full length of the loading tween.
    run(15);
    EXPECT_NEAR(s->alpha, 0.5, 1e-9);  // bound to a pausable node: waits
    EXPECT_NEAR(v, 0.25, 1e-9);        // unbound, default mode: stops while paused
    EXPECT_NEAR(w, 1.0, 1e-9);         // runs while paused
}

TEST_F(TweenTest, TweenOfANodeOutsideTheTreeWaits) {
    auto* s = new Sprite();
    TweenRef tw = s->create_tween();
    tw->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 0.1);
    // 10 frames are more than the 6 the tween needs, so an unchanged alpha shows that it waits for
    // its node to enter the tree.
    run(10);
    EXPECT_DOUBLE_EQ(s->alpha, 1.0);
    tree.root()->add_child(s);
    run(10);
    EXPECT_DOUBLE_EQ(s->alpha, 0.0);
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsNextFrame) {
    auto* s = tree.root()->add_child(new Sprite());
    TweenRef tw = s->create_tween();
    tw->tween_callback([&] {
        TweenRef inner = s->create_tween();
        inner->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 0.1);
    });
    run(1);
    EXPECT_DOUBLE_EQ(s->alpha, 1.0);
    // The inner tween takes 6 frames for its 0.1 s. Reaching exactly 0 here shows that it starts
    // in the frame right after the callback.
    run(6);
    EXPECT_DOUBLE_EQ(s->alpha, 0.0);
}

TEST_F(TweenTest, HandleOfAFinishedTweenIsHarmless) {
    auto* s = tree.root()->add_child(new Sprite());
    TweenRef tw = s->create_tween();
    tw->tween_interval(0.05);
    EXPECT_TRUE(tw.is_running());
    run(5);
    EXPECT_FALSE(tw);
    EXPECT_EQ(tw.get(), nullptr);
    // Calls through the stale handle reach a tween that never runs.
    int calls = 0;
    // get() answers null by now, but the arrow operator still gives something to call, so code
    // that kept the handle needs no check before each use.
    tw->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 0.1);
    tw->tween_callback([&] { ++calls; });
    tw->finished.connect(Callable(nullptr, "f", [&] { ++calls; }));
    tw->kill();
    tw.kill();
    run(20);
    EXPECT_DOUBLE_EQ(s->alpha, 1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, EmptyTweenEndsQuietly) {
    auto* s = tree.root()->add_child(new Sprite());
    TweenRef tw = s->create_tween();
    int finished = 0;
    tw->finished.connect(Callable(nullptr, "f", [&] { ++finished; }));
    run(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tree.tween_count(), 0u);
}

// A kept tween replayed at any point runs as a fresh tween built the same way would: the same
// values frame by frame, its callback and finished signal once per run.
TEST_F(TweenTest, AKeptTweenReplaysAsAFreshOneWould) {
    auto* kept_s = tree.root()->add_child(new Sprite());
    auto* fresh_s = tree.root()->add_child(new Sprite());
    TweenRef kept, fresh;
    int kept_calls = 0, fresh_calls = 0, kept_finished = 0;
    // Starts both sides anew from alpha 1. On the first call the kept handle is empty, replay
    // answers false and the tween is built; later calls replay that same tween. The other side is
    // killed and rebuilt each time, as the model to compare with.
    auto strike = [&] {
        kept_s->alpha = fresh_s->alpha = 1.0;
        if (!kept.replay()) {
            kept = kept_s->create_tween();
            kept->set_kept();
            kept->finished.connect(Callable(nullptr, "f", [&] { ++kept_finished; }));
            kept->tween_property(kept_s, &Sprite::get_alpha, &Sprite::set_alpha, 0.2, 0.1);
            kept->tween_property(kept_s, &Sprite::get_alpha, &Sprite::set_alpha, 0.6, 0.05);
            kept->tween_callback([&] { ++kept_calls; });
        }
        fresh.kill();
        fresh = fresh_s->create_tween();
        fresh->tween_property(fresh_s, &Sprite::get_alpha, &Sprite::set_alpha, 0.2, 0.1);
        fresh->tween_property(fresh_s, &Sprite::get_alpha, &Sprite::set_alpha, 0.6, 0.05);
        fresh->tween_callback([&] { ++fresh_calls; });
    };
    // Replayed while running (after 2 and 7 frames), then after it finished and sat idle.
    for (int gap : {2, 7, 30, 4, 12}) {
        // A full run takes 0.1 + 0.05 s, 9 frames. Gaps of 2, 7 and 4 cut the run short, while 30
        // and 12 let it end, hence the count of 2 below.
        strike();
        for (int i = 0; i < gap; ++i) {
            run(1);
            ASSERT_DOUBLE_EQ(kept_s->alpha, fresh_s->alpha) << "gap " << gap << " frame " << i;
        }
    }
    run(30);
    EXPECT_DOUBLE_EQ(kept_s->alpha, 0.6);
    EXPECT_EQ(kept_calls, fresh_calls);
    EXPECT_EQ(kept_calls, 2);  // the runs of 30 and 12 frames reached their end
    EXPECT_EQ(kept_finished, 2);
    EXPECT_FALSE(kept);          // finished: answers false like any finished tween
    EXPECT_NE(kept.get(), nullptr);  // but stays for its next replay
}

TEST_F(TweenTest, AReplayedTweenRunsAfterTheOthersAsANewOneWould) {
    auto* s = tree.root()->add_child(new Sprite());
    std::string order;
    TweenRef k = s->create_tween();
    // At 10 s long, neither of these two tweens ends during the test, so the string shows the
    // order of their calls frame by frame.
    k->set_kept().tween_method(s, [&](double) { order += 'k'; }, 0.0, 1.0, 10.0);
    TweenRef o = s->create_tween();
    o->tween_method(s, [&](double) { order += 'o'; }, 0.0, 1.0, 10.0);
    run(1);
    EXPECT_EQ(order, "ko");
    ASSERT_TRUE(k.replay());
    order.clear();
    // The replay moved k behind the other tween, which turns "ko" into "ok" in both frames.
    run(2);
    EXPECT_EQ(order, "okok");
    // Replayed from inside a pass, it waits for the next frame like a tween made there, and
    // never runs twice in one frame.
    TweenRef c = s->create_tween();
    c->tween_callback([&] { k.replay(); });
    // Puts k behind c, so c's callback replays it before its turn in the same pass. k then skips
    // that frame, which leaves just "o", and runs last in the next one.
    ASSERT_TRUE(k.replay());  // o, c, k
    order.clear();
    run(1);
    EXPECT_EQ(order, "o");
    order.clear();
    run(1);
    EXPECT_EQ(order, "ok");
}

TEST_F(TweenTest, OnlyAKeptTweenOfALiveNodeReplays) {
    auto* s = tree.root()->add_child(new Sprite());
    TweenRef plain = s->create_tween();
    plain->tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 0.0, 0.1);
    EXPECT_FALSE(plain.replay());
    run(10);
    EXPECT_FALSE(plain.replay());
    EXPECT_EQ(plain.get(), nullptr);
    EXPECT_FALSE(TweenRef().replay());

    // Killed, a kept tween still replays.
    TweenRef kept = s->create_tween();
    kept->set_kept().tween_property(s, &Sprite::get_alpha, &Sprite::set_alpha, 1.0, 0.1);
    // Killed before its first frame, so alpha keeps the 0 left by the plain tween until the replay
    // takes it to 1.
    kept->kill();
    run(1);
    EXPECT_DOUBLE_EQ(s->alpha, 0.0);
    ASSERT_TRUE(kept.replay());
    run(10);
    EXPECT_DOUBLE_EQ(s->alpha, 1.0);

    // Its node gone, it goes too: while running at once; idle, at the sweep that a growing
    // idle list brings (from 64 on).
    auto* runner = tree.root()->add_child(new Sprite());
    TweenRef running = runner->create_tween();
    running->set_kept().tween_interval(5.0);
    std::vector<Sprite*> idle_nodes;
    std::vector<TweenRef> idle;
    for (int i = 0; i < 60; ++i) {
        idle_nodes.push_back(tree.root()->add_child(new Sprite()));
        idle.push_back(idle_nodes.back()->create_tween());
        // 0.01 s is shorter than a frame, so these tweens end at once and sit idle. With the kept
        // one from above that makes 61, still below the 64 at which the sweep starts.
        idle.back()->set_kept().tween_interval(0.01);
    }
    run(2);
    ASSERT_NE(idle.front().get(), nullptr);
    runner->free();
    for (Sprite* n : idle_nodes) n->free();
    EXPECT_FALSE(idle.front().replay());
    run(1);
    EXPECT_EQ(running.get(), nullptr);
    // Ten more idle tweens raise the count from 61 to 71, past 64, and so bring on the sweep that
    // drops those whose nodes are gone.
    for (int i = 0; i < 10; ++i) s->create_tween()->set_kept().tween_interval(0.01);
    run(2);
    for (const TweenRef& t : idle) EXPECT_EQ(t.get(), nullptr);
}

}  // namespace
}  // namespace engine
