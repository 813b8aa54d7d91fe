/*
 * Checks in which order a SceneTree offers an input event to its nodes, and what keeps a node from
 * hearing it. Each Listener writes its hook and name to the fixture's log, which is then compared
 * with the expected sequence. An event goes through two passes, dispatch_input and then
 * dispatch_unhandled_input. Consuming it in the first pass ends that pass and silences the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace engine {
namespace {

struct Listener : Node {
    // Borrowed from the fixture, so it must outlive the node.
    std::vector<std::string>* log;
    bool consume = false;
    Listener(std::string_view n, std::vector<std::string>* l) : Node(n), log(l) {
        set_process_input(true);
        set_process_unhandled_input(true);
    }
    void _input(const InputEvent&) override {
        log->push_back("input " + name());
        // The mark is set on the tree, and dispatch_input then returns true.
        if (consume) tree()->set_input_as_handled();
    }
    void _unhandled_input(const InputEvent&) override { log->push_back("unhandled " + name()); }
};

class InputDispatchTest : public ::testing::Test {
protected:
    // Declared before the tree and so destroyed after it, which keeps the listeners' pointers
    // valid.
    std::vector<std::string> log;
    SceneTree tree;
};

TEST_F(InputDispatchTest, LastNodeInTreeOrderHearsFirst) {
    auto* a = tree.root()->add_child(new Listener("A", &log));
    a->add_child(new Listener("A1", &log));
    tree.root()->add_child(new Listener("B", &log));
    InputEvent ev = InputEvent::key_event(Key::ESCAPE, true);
    EXPECT_FALSE(tree.dispatch_input(ev));
    EXPECT_FALSE(tree.dispatch_unhandled_input(ev));
    // Tree order is A, A1, B, and both passes run it backwards, so a child hears the event before
    // its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"input B", "input A1", "input A", "unhandled B", "unhandled A1",
                                             "unhandled A"}));
}

TEST_F(InputDispatchTest, ConsumedEventStopsAndSkipsUnhandled) {
    tree.root()->add_child(new Listener("A", &log));
    auto* b = tree.root()->add_child(new Listener("B", &log));
    b->consume = true;
    InputEvent ev = InputEvent::key_event(Key::ESCAPE, true);
    EXPECT_TRUE(tree.dispatch_input(ev));
    // Still true although no hook ran: the mark from the first pass carries over.
    EXPECT_TRUE(tree.dispatch_unhandled_input(ev));
    EXPECT_EQ(log, (std::vector<std::string>{"input B"}));
}

TEST_F(InputDispatchTest, PausedSwitchedOffAndFreedListenersHearNothing) {
    auto* a = tree.root()->add_child(new Listener("A", &log));
    auto* b = tree.root()->add_child(new Listener("B", &log));
    auto* c = tree.root()->add_child(new Listener("C", &log));
    c->set_process_mode(ProcessMode::ALWAYS);
    b->set_process_input(false);
    tree.set_paused(true);
    InputEvent ev = InputEvent::key_event(Key::ESCAPE, true);
    tree.dispatch_input(ev);
    // A is stopped by the pause, B has its input switched off, and C runs even while paused.
    EXPECT_EQ(log, (std::vector<std::string>{"input C"}));
    tree.set_paused(false);
    log.clear();
    // A hook that frees a later listener: that one is skipped.
    struct Freer : Listener {
        Node* victim = nullptr;
        using Listener::Listener;
        void _input(const InputEvent& e) override {
            Listener::_input(e);
            if (victim) victim->free();
            // Cleared so that another event does not free the same node again.
            victim = nullptr;
        }
    };
    auto* f = tree.root()->add_child(new Freer("F", &log));
    f->victim = a;
    tree.dispatch_input(ev);
    // F was added last, so it hears first and frees A before A's turn. B is still switched off,
    // which leaves C.
    EXPECT_EQ(log, (std::vector<std::string>{"input F", "input C"}));
}

}  // namespace
}  // namespace engine
