/*
 * Checks callbacks, the signals that call them and the queue that delays them. A Callable is known
 * by its target, name and bound arguments, which is how a signal refuses duplicates and finds what
 * to disconnect. Callables whose target was deleted are skipped, both in a direct call and from a
 * signal or queue. Much of the rest is about handlers that change things during an emit: emitting
 * again, connecting, disconnecting or deleting the emitter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CallableQueue.h"
#include "engine/core/Format.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
namespace {

// The signal is built with its owner and a name, which is what lets the owner find it by that name
// as well as through the member.
struct Emitter : Object {
    Signal hit{this, "hit"};
};

// Writes each call it receives to a log it does not own; the log must outlive the listener.
struct Listener : Object {
    std::vector<std::string>* log;
    explicit Listener(std::vector<std::string>* l) : log(l) {}
    // Each call builds a new Callable, yet two with the same tag compare equal because target and
    // name match. The tests rely on this to disconnect without keeping the first one. The lambda
    // holds a raw this, so it must not run once the listener is gone.
    Callable cb(const std::string& tag) {
        return Callable(this, tag, [this, tag](CallArgs a) { log->push_back(tag + ":" + (a.empty() ? "" : a[0].to_text())); });
    }
};

TEST(CallableTest, TypedParametersConvertAndMissingOnesAreDefaults) {
    // The starting values differ from the defaults, so the empty text below proves that the
    // missing argument was really passed on as a default.
    int64_t got_i = -1;
    double got_f = -1;
    std::string got_s = "x";
    Callable c(nullptr, "f", [&](int64_t i, double f, std::string s) {
        got_i = i;
        got_f = f;
        got_s = s;
    });
    c(3, 2.5);
    EXPECT_EQ(got_i, 3);
    EXPECT_DOUBLE_EQ(got_f, 2.5);
    EXPECT_EQ(got_s, "");
    Callable r(nullptr, "r", [](int64_t a, int64_t b) { return a + b; });
    EXPECT_EQ(r(2, 40).as_int(), 42);
}

TEST(CallableTest, ConstReferenceParametersSeeTheirValuesForTheWholeCall) {
    // Each converted value lives through the call, even when it had to be made (a missing
    // dictionary, a number read as text).
    std::string got;
    Callable c(nullptr, "f", [&](const Dictionary& d, const std::string& s, const Array& a, const Variant& v) {
        got = format("%d|%s|%d|%s", d.get_int("n"), s, static_cast<int64_t>(a.size()), v.to_text());
    });
    c(Dictionary{{"n", 7}}, 42, Array{1, 2}, "v");
    EXPECT_EQ(got, "7|42|2|v");
    // With no arguments the parameters become an empty dictionary, empty text, an empty array and
    // nil, which prints as null.
    c();
    EXPECT_EQ(got, "0||0|null");
}

TEST(CallableTest, IdentityIsTargetNameAndBinds) {
    Object o;
    Callable a(&o, "on_x", [] {});
    Callable b(&o, "on_x", [] {});
    Callable c(&o, "on_y", [] {});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a.bind({1}), b);
    EXPECT_EQ(a.bind({1}), b.bind({1}));
    Callable u1(nullptr, "", [] {});
    Callable u2(nullptr, "", [] {});
    EXPECT_NE(u1, u2);  // nameless: only the same function is equal
}

TEST(CallableTest, BoundArgumentsComeAfterCallerArguments) {
    std::vector<int64_t> got;
    Callable c(nullptr, "f", [&](CallArgs a) {
        for (const Variant& v : a) got.push_back(v.as_int());
    });
    // The caller's 1 goes first, then the bound 8 and 9.
    c.bind({8, 9})(1);
    EXPECT_EQ(got, (std::vector<int64_t>{1, 8, 9}));
}

TEST(CallableTest, CallbackWhoseOwnerWasFreedDoesNothing) {
    int calls = 0;
    auto* owner = new Object();
    Callable c(owner, "f", [&] { ++calls; });
    c();
    EXPECT_TRUE(c.is_valid());
    delete owner;
    EXPECT_FALSE(c.is_valid());
    // Calling after the owner is gone returns nil and leaves the counter at 1.
    EXPECT_TRUE(c().is_nil());
    EXPECT_EQ(calls, 1);
}

TEST(CallableTest, MethodBinding) {
    struct T : Object {
        int64_t sum = 0;
        void add(int64_t v) { sum += v; }
    } t;
    Callable c = Callable::method(&t, "add", &T::add);
    c(5);
    c(6);
    EXPECT_EQ(t.sum, 11);
    EXPECT_EQ(c.name(), "add");
    EXPECT_EQ(c.target_id(), t.id());
}

TEST(SignalTest, EmitsInConnectionOrderWithArguments) {
    std::vector<std::string> log;
    Emitter e;
    Listener a(&log), b(&log);
    EXPECT_TRUE(e.hit.connect(a.cb("a")));
    EXPECT_TRUE(e.hit.connect(b.cb("b")));
    e.hit.emit(12);
    EXPECT_EQ(log, (std::vector<std::string>{"a:12", "b:12"}));
}

TEST(SignalTest, ConnectOnlyWhenNotConnectedAndDisconnectByIdentity) {
    std::vector<std::string> log;
    Emitter e;
    Listener a(&log);
    EXPECT_TRUE(e.hit.connect(a.cb("a")));
    EXPECT_FALSE(e.hit.connect(a.cb("a")));  // same identity: refused
    EXPECT_TRUE(e.hit.is_connected(a.cb("a")));
    EXPECT_EQ(e.hit.connection_count(), 1u);
    e.hit.emit();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(e.hit.disconnect(a.cb("a")));
    EXPECT_FALSE(e.hit.disconnect(a.cb("a")));
    EXPECT_FALSE(e.hit.is_connected(a.cb("a")));
    e.hit.emit();
    EXPECT_EQ(log.size(), 1u);
}

TEST(SignalTest, OneShotRunsOnceEvenWhenReemittedFromItsHandler) {
    Emitter e;
    int calls = 0;
    // The connection has to be out of action before its handler runs; otherwise the emit inside
    // would call it again without end.
    e.hit.connect(Callable(nullptr, "once", [&] {
                      ++calls;
                      e.hit.emit();
                  }),
                  CONNECT_ONE_SHOT);
    e.hit.emit();
    e.hit.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.hit.connection_count(), 0u);
}

TEST(SignalTest, SignalEmittedInsideItsOwnHandler) {
    Emitter e;
    std::vector<int64_t> seen;
    // The handler emits depth + 1 before "tail" has had its turn for the current depth. So 0, 1,
    // 2, 3 are logged on the way down, and the tails follow from the innermost emit outwards, 103
    // first and 100 last.
    e.hit.connect(Callable(nullptr, "rec", [&](int64_t depth) {
        seen.push_back(depth);
        if (depth < 3) e.hit.emit(depth + 1);
    }));
    e.hit.connect(Callable(nullptr, "tail", [&](int64_t depth) { seen.push_back(100 + depth); }));
    e.hit.emit(0);
    // Each nested emit runs fully (both handlers) before the outer one goes on.
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2, 3, 103, 102, 101, 100}));
}

TEST(SignalTest, ConnectsAndDisconnectsDuringEmit) {
    Emitter e;
    std::vector<std::string> log;
    Listener l(&log);
    Callable late = l.cb("late");
    Callable second = l.cb("second");
    e.hit.connect(Callable(nullptr, "first", [&] {
        log.push_back("first");
        e.hit.connect(late);       // waits for the next emit
        e.hit.disconnect(second);  // not called any more in this emit
    }));
    e.hit.connect(second);
    e.hit.connect(l.cb("third"));
    e.hit.emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third:1"}));
    log.clear();
    e.hit.emit(2);
    // "first" runs its connect and disconnect again in this emit. The connect is refused because
    // "late" is already there, so "late" is called once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third:2", "late:2"}));
}

TEST(SignalTest, HandlerWhoseTargetIsGoneIsSkipped) {
    Emitter e;
    std::vector<std::string> log;
    auto* gone = new Listener(&log);
    Listener stays(&log);
    e.hit.connect(gone->cb("gone"));
    e.hit.connect(stays.cb("stays"));
    delete gone;
    e.hit.emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"stays:1"}));
    // After the emit the dead listener's connection no longer counts.
    EXPECT_EQ(e.hit.connection_count(), 1u);
}

TEST(SignalTest, HandlerMayDestroyTheEmitter) {
    auto* e = new Emitter();
    int after = 0;
    // The signal is a member of the emitter, so it dies while its own emit is still running. The
    // emit must then stop without touching the signal again, and the second handler is not called.
    e->hit.connect(Callable(nullptr, "kill", [&] { delete e; }));
    e->hit.connect(Callable(nullptr, "after", [&] { ++after; }));
    e->hit.emit();
    EXPECT_EQ(after, 0);
}

TEST(SignalTest, UserSignalsByName) {
    Object o;
    EXPECT_FALSE(o.has_signal("配置拉取完成"));
    // Emitting an unknown name reports false and does not create the signal.
    EXPECT_FALSE(o.emit_signal("配置拉取完成"));
    Signal& s = o.add_user_signal("配置拉取完成");
    // Adding the name again returns the existing signal, so connections made through either
    // reference meet in one place.
    EXPECT_EQ(&o.add_user_signal("配置拉取完成"), &s);
    EXPECT_TRUE(o.has_signal("配置拉取完成"));
    int got = 0;
    s.connect(Callable(nullptr, "f", [&](int64_t v) { got = static_cast<int>(v); }));
    const Variant args[] = {Variant(5)};
    EXPECT_TRUE(o.emit_signal("配置拉取完成", args));
    EXPECT_EQ(got, 5);
    Emitter e;
    EXPECT_TRUE(e.has_signal("hit"));
    EXPECT_EQ(e.find_signal("hit"), &e.hit);
}

TEST(SignalTest, DeferredConnectionRunsWhenTheQueueFlushes) {
    Emitter e;
    int got = 0;
    // The argument has to be kept with the queued call, since the emit has long returned when
    // flush() delivers the 9.
    e.hit.connect(Callable(nullptr, "d", [&](int64_t v) { got = static_cast<int>(v); }), CONNECT_DEFERRED);
    e.hit.emit(9);
    EXPECT_EQ(got, 0);
    CallableQueue::main().flush();
    EXPECT_EQ(got, 9);
}

TEST(CallableQueueTest, CallsQueuedDuringTheFlushRunInTheSamePass) {
    CallableQueue q;
    std::vector<int> order;
    // "a" queues "c" behind the waiting "b", giving 1, 2, 3, and flush() counts the late arrival
    // too.
    q.push(Callable(nullptr, "a", [&] {
        order.push_back(1);
        q.push(Callable(nullptr, "c", [&] { order.push_back(3); }));
    }));
    q.push(Callable(nullptr, "b", [&] { order.push_back(2); }));
    EXPECT_EQ(q.flush(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(q.empty());
}

TEST(CallableQueueTest, SkipsGoneTargetsAndStopsRunawayLoops) {
    CallableQueue q;
    int calls = 0;
    auto* owner = new Object();
    // The target dies between push and flush, so validity must be checked when the call is due,
    // not when it is queued.
    q.push(Callable(owner, "x", [&] { ++calls; }));
    delete owner;
    q.flush();
    EXPECT_EQ(calls, 0);
    // Each run queues itself once more, so an unlimited flush would not end. With a limit of 50,
    // the call queued by the 50th run is dropped, which is why the queue ends empty.
    std::function<void()> again = [&] {
        ++calls;
        q.push(Callable(nullptr, "again", again));
    };
    q.push(Callable(nullptr, "again", again));
    EXPECT_EQ(q.flush(50), 50u);
    EXPECT_EQ(calls, 50);
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace engine
