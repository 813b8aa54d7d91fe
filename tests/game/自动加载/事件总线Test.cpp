/*
 * These tests drive the event bus through `on`, `off`, `emit` and a signal declared on the bus
 * under the event's name, and compare the order of calls with the order expected. Listeners are
 * made mostly by `recorder`, which appends to `calls` and `payloads` in the fixture, so one pair
 * of lists shows how several listeners interleave. `emit` delivers synchronously, first to the
 * registered listeners and then to the connections of the signal. The later tests change the list,
 * free an owner or emit again while a delivery is still running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/GameFixture.h"
#include "game/自动加载/事件总线.h"

using engine::Callable;
using engine::Dictionary;
using engine::Object;
using engine::Variant;

namespace {

class EventBusTest : public test::GameFixture {
protected:
    // A listener owned by `owner` that records its tag and the payload it saw.
    Callable recorder(const Object* owner, const std::string& tag) {
        // `tag` is captured by value because callers pass temporaries, while `this` ties the
        // callable to the running fixture. Keep the returned Callable in a variable when the same
        // registration has to be handed to `off` later.
        return Callable(owner, "_on_" + tag, [this, tag](const Variant& payload) {
            calls.push_back(tag);
            payloads.push_back(payload);
        });
    }

    std::vector<std::string> calls;
    std::vector<Variant> payloads;
};

TEST_F(EventBusTest, ListenersRunInOrderThenTheSignalWithTheSamePayload) {
    Object a, b, c;
    bus().on("物品更新", recorder(&a, "a"));
    bus().on("物品更新", recorder(&b, "b"));
    bus().add_user_signal("物品更新");
    bus().find_signal("物品更新")->connect(recorder(&c, "signal"));

    Dictionary payload{{"id", "stone_001"}};
    bus().emit("物品更新", payload);

    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "signal"}));
    ASSERT_EQ(payloads.size(), 3u);
    for (const Variant& p : payloads) {
        ASSERT_TRUE(p.is_dict());
        EXPECT_TRUE(p.dict_ref().same(payload)) << "the payload is handed on, not copied";
    }
}

TEST_F(EventBusTest, EmitWithoutListenersOrSignalDoesNothing) {
    bus().emit("无人监听", Variant(5));
    EXPECT_EQ(bus().监听数量("无人监听"), 0u);
    EXPECT_FALSE(bus().has_signal("无人监听"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, MissingPayloadArrivesAsNull) {
    Object a;
    bus().on("远程配置刷新", recorder(&a, "a"));
    bus().emit("远程配置刷新");
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_TRUE(payloads[0].is_nil());
}

// Registrations are counted, not merged: two `on` calls give two deliveries, each `off` takes away
// one, and a further `off` has no effect.
TEST_F(EventBusTest, DuplicateRegistrationFiresTwiceAndOneOffRemovesOne) {
    Object a;
    const Callable cb = recorder(&a, "a");
    bus().on("灵石获得", cb);
    bus().on("灵石获得", cb);
    bus().emit("灵石获得");
    EXPECT_EQ(calls.size(), 2u);

    bus().off("灵石获得", cb);
    calls.clear();
    bus().emit("灵石获得");
    EXPECT_EQ(calls.size(), 1u);

    bus().off("灵石获得", cb);
    bus().off("灵石获得", cb);      // not registered any more
    bus().off("从未注册", cb);      // no list for the name
    calls.clear();
    bus().emit("灵石获得");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, OffRemovesTheFirstRegistrationKeepingTheOrder) {
    Object a, b;
    const Callable ca = recorder(&a, "a");
    bus().on("x", ca);
    bus().on("x", recorder(&b, "b"));
    bus().on("x", ca);
    // The list goes from a, b, a to b, a. Removing the last match would leave a, b, and removing
    // every match would leave only b.
    bus().off("x", ca);
    bus().emit("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventBusTest, ListenerOfAFreedOwnerIsSkippedAndPruned) {
    logs().clear();  // the singletons' start-up lines
    Object a, c;
    auto b = std::make_unique<Object>();
    bus().on("角色受伤", recorder(&a, "a"));
    bus().on("角色受伤", recorder(b.get(), "b"));
    bus().on("角色受伤", recorder(&c, "c"));
    b.reset();

    bus().emit("角色受伤");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(bus().监听数量("角色受伤"), 2u) << "the dead listener leaves the list";
    EXPECT_TRUE(logs().lines().empty()) << "skipped without any message";

    calls.clear();
    bus().emit("角色受伤");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventBusTest, RepeatedRegistrationByShortLivedOwnersDoesNotGrowTheList) {
    // Screens that register and never leave: without pruning the list would only grow.
    for (int i = 0; i < 100; ++i) {
        Object owner;
        bus().on("称号佩戴变更", recorder(&owner, "screen"));
    }
    // Each owner dies at the end of its loop pass, so at every registration the earlier ones are
    // already dead. The last one may still be listed, since no later `on` follows it, hence at
    // most 1 and not exactly 0.
    EXPECT_LE(bus().监听数量("称号佩戴变更"), 1u);
}

TEST_F(EventBusTest, EmitFromInsideAListenerDeliversFully) {
    Object a, b, c;
    bus().on("外层", Callable(&a, "outer", [&](const Variant&) {
        calls.push_back("outer-start");
        bus().emit("内层", Variant(7));
        bus().emit("外层2");
        calls.push_back("outer-end");
    }));
    bus().on("内层", recorder(&b, "inner"));
    bus().on("外层", recorder(&c, "outer-second"));
    bus().on("外层2", recorder(&c, "outer2"));

    bus().emit("外层");
    // Both nested events finish before "outer-end", so they run inside the first listener and are
    // not queued until the outer delivery is over.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer-start", "inner", "outer2", "outer-end", "outer-second"}));
}

TEST_F(EventBusTest, SameEventEmittedRecursivelyRunsEachDeliveryFully) {
    Object a, b;
    int depth = 0;
    bus().on("递归", Callable(&a, "first", [&](const Variant&) {
        calls.push_back("first" + std::to_string(depth));
        // Only the first call emits again. It records first0 and raises `depth` to 1; the nested
        // delivery records first1 and its own "second", and then the outer delivery resumes with
        // the other "second".
        if (depth++ == 0) bus().emit("递归");
    }));
    bus().on("递归", Callable(&b, "second", [&](const Variant&) { calls.push_back("second"); }));
    bus().emit("递归");
    EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "second", "second"}));
}

TEST_F(EventBusTest, ChangesDuringADeliveryFollowTheSnapshot) {
    Object a, b, c, d;
    const Callable cb = recorder(&b, "b");
    const Callable cd = recorder(&d, "d");
    bus().on("变更", Callable(&a, "a", [&](const Variant&) {
        calls.push_back("a");
        bus().off("变更", cb);  // removed before its turn: not called
        bus().on("变更", cd);   // added meanwhile: first called by the next emit
    }));
    bus().on("变更", cb);
    bus().on("变更", recorder(&c, "c"));

    bus().emit("变更");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));

    calls.clear();
    // The list now starts as a, c, d. Listener a registers d once more during this delivery, yet d
    // runs only once, because that second entry also waits for the next emit.
    bus().emit("变更");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(EventBusTest, OwnerFreedDuringTheDeliveryIsSkipped) {
    Object a;
    auto b = std::make_unique<Object>();
    bus().on("释放", Callable(&a, "a", [&](const Variant&) {
        calls.push_back("a");
        // The owner was alive when the delivery began, so liveness has to be checked right before
        // each call and not just once at the start.
        b.reset();
    }));
    bus().on("释放", recorder(b.get(), "b"));
    bus().emit("释放");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(bus().监听数量("释放"), 1u);
}

TEST_F(EventBusTest, FiringTheDeclaredSignalDirectlyReachesOnlyItsConnections) {
    Object a, b;
    bus().on("难度更新", recorder(&a, "listener"));
    bus().add_user_signal("难度更新");
    bus().find_signal("难度更新")->connect(recorder(&b, "handler"));

    // `emit_signal` goes straight to the signal and bypasses the bus's own listener list; only
    // `emit` serves both.
    bus().emit_signal("难度更新");
    EXPECT_EQ(calls, (std::vector<std::string>{"handler"}));
}

TEST_F(EventBusTest, IsReachableAsASingletonUnderTheRoot) {
    EXPECT_EQ(node("/root/EventBus"), &bus());
    EXPECT_EQ(EventBus::instance(), &bus());
}

}  // namespace
