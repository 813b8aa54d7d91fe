/*
 * Checks the life of nodes in a SceneTree: entering and leaving, lookup by path and pattern,
 * naming, groups, and freeing, also from inside a callback. A parent owns the children added to it
 * and frees them along with itself, while remove_child leaves the node alive in the caller's
 * hands. The fixture supplies a live tree and a log that Probe nodes write their hooks to. Weak
 * handles show whether a node still exists, and LogCapture counts the messages from refused calls.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace engine {
namespace {

// Records its hooks into a shared log.
struct Probe : Node {
    std::vector<std::string>* log;
    Probe(std::string_view n, std::vector<std::string>* l) : Node(n), log(l) {}
    void _enter_tree() override { log->push_back("enter " + name()); }
    void _ready() override { log->push_back("ready " + name()); }
    void _exit_tree() override { log->push_back("exit " + name()); }
};

// Not related to Node, so from a Node pointer it can be found only by asking the object at run
// time.
struct Closable {
    virtual ~Closable() = default;
    virtual void close() = 0;
};
// Closable is the second base, so its part has another address than the Node part and the pointer
// must be adjusted when going from one to the other.
struct Dialog : Node, Closable {
    bool closed = false;
    void close() override { closed = true; }
};

class NodeTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // before the tree: exit hooks write to it
    SceneTree tree;
};

TEST_F(NodeTest, EnterReadyExitOrder) {
    // The whole subtree is built while detached; no hook runs until a is added to the root.
    auto* a = new Probe("A", &log);
    a->add_child(new Probe("B", &log));
    a->child(0)->add_child(new Probe("C", &log));
    a->add_child(new Probe("D", &log));
    tree.root()->add_child(a);
    // Entering runs from parent to child, but ready runs from child to parent: C, B, D, then A. A
    // node's _ready can therefore count on its children being ready.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D", "ready C", "ready B",
                                             "ready D", "ready A"}));
    log.clear();
    tree.root()->remove_child(a);
    // The exact reverse of entering, so children leave before their parent.
    EXPECT_EQ(log, (std::vector<std::string>{"exit D", "exit C", "exit B", "exit A"}));
    EXPECT_FALSE(a->is_inside_tree());
    EXPECT_FALSE(a->child(0)->is_inside_tree());
    // Re-attaching enters again but is ready only once.
    log.clear();
    tree.root()->add_child(a);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D"}));
    EXPECT_TRUE(a->is_node_ready());
}

TEST_F(NodeTest, TreeSignalsLetScreensRegisterAndUnregister) {
    auto* n = new Node("Screen");
    std::vector<std::string> seen;
    n->tree_entered.connect(Callable(nullptr, "in", [&] { seen.push_back("entered"); }));
    n->tree_exiting.connect(Callable(nullptr, "out", [&] { seen.push_back("exiting"); }));
    n->tree_exited.connect(Callable(nullptr, "gone", [&] { seen.push_back("exited"); }));
    n->ready.connect(Callable(nullptr, "ready", [&] { seen.push_back("ready"); }));
    tree.root()->add_child(n);
    // Freeing a node that is in the tree takes it out first, so both exit signals are still
    // delivered.
    n->free();
    EXPECT_EQ(seen, (std::vector<std::string>{"entered", "ready", "exiting", "exited"}));
}

TEST_F(NodeTest, GetNodeByRelativeAndAbsolutePaths) {
    auto* main = tree.root()->add_child(new Node("Main"));
    auto* box = main->add_child(new Node("内容容器"));
    auto* close = box->add_child(new Node("关闭按钮"));
    auto* units = main->add_child(new Node("角色层"));
    auto* cloud = tree.root()->add_child(new Node("CloudSave"));
    // ".." climbs one level and "." stays, so "../../角色层" goes from the button to its box, on to
    // Main, then down. A leading slash starts at the root, whose own name must come first:
    // "/other/CloudSave" finds nothing. Climbing above the root, a missing step and an empty path
    // all give null.
    struct Case {
        const Node* from;
        const char* path;
        const Node* want;
    } cases[] = {
        {main, "内容容器/关闭按钮", close},
        {box, "../角色层", units},
        {close, "../../角色层", units},
        {close, "/root/CloudSave", cloud},
        {main, "/root", tree.root()},
        {main, ".", main},
        {main, "内容容器/./关闭按钮", close},
        {main, "内容容器/不存在", nullptr},
        {main, "/root/Nope", nullptr},
        {main, "/other/CloudSave", nullptr},
        {tree.root(), "..", nullptr},
        {main, "", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.want) << c.path;
    EXPECT_EQ(close->path(), "/root/Main/内容容器/关闭按钮");
    // Outside the tree absolute paths answer none.
    auto* loose = new Node("Loose");
    loose->add_child(new Node("Kid"));
    EXPECT_EQ(loose->get_node("/root/CloudSave"), nullptr);
    EXPECT_NE(loose->get_node("Kid"), nullptr);
    // Without a tree the path starts at the topmost node and has no leading slash.
    EXPECT_EQ(loose->child(0)->path(), "Loose/Kid");
    // It never joined the tree, so the test has to free it; Kid goes with it.
    loose->free();
}

TEST_F(NodeTest, FindChildDepthFirstWithWildcards) {
    auto* a = tree.root()->add_child(new Node("A"));
    auto* b = a->add_child(new Node("B"));
    auto* target = b->add_child(new Node("技能按钮1"));
    auto* later = a->add_child(new Node("技能按钮2"));
    EXPECT_EQ(a->find_child("技能按钮1"), target);
    EXPECT_EQ(a->find_child("技能按钮1", false), nullptr);
    // Both buttons match. The search goes through B's subtree before B's next sibling, so the
    // deeper node is found first.
    EXPECT_EQ(a->find_child("技能*"), target);
    // With false only direct children are looked at, which leaves out the button under B.
    EXPECT_EQ(a->find_child("技能按钮?", false), later);
    EXPECT_EQ(a->find_child("missing"), nullptr);
    EXPECT_EQ(a->find_children("技能*").size(), 2u);
}

TEST_F(NodeTest, SiblingNamesStayUnique) {
    auto* p = tree.root()->add_child(new Node("P"));
    auto* x1 = p->add_child(new Node("Item"));
    auto* x2 = p->add_child(new Node("Item"));
    auto* x3 = p->add_child(new Node("Item"));
    auto* y = p->add_child(new Node("Item2x"));
    EXPECT_EQ(x1->name(), "Item");
    EXPECT_EQ(x2->name(), "Item2");
    EXPECT_EQ(x3->name(), "Item3");
    EXPECT_EQ(y->name(), "Item2x");
    // "Item" and "Item2" are taken by siblings, but the node's own name does not count against it,
    // so it gets Item3 again.
    x3->set_name("Item");
    EXPECT_EQ(x3->name(), "Item3");
    auto* anon1 = p->add_child(new Node());
    auto* anon2 = p->add_child(new Node());
    EXPECT_NE(anon1->name(), anon2->name());
    // The second argument asks for a readable name. "Node" is still free because the two unnamed
    // nodes above did not take it.
    auto* readable = p->add_child(new Node(), true);
    EXPECT_EQ(readable->name(), "Node");
}

// The first free number after the wanted one; siblings that only look like numbered names
// ("02", "3x") take no number.
TEST_F(NodeTest, ATakenNameGetsTheFirstFreeNumber) {
    struct Case {
        std::vector<std::string> siblings;
        std::string wanted, expected;
    };
    // Counting goes on from the number at the end of the wanted name. 敌人 with 2 and 4 taken gives
    // 3; 敌人2 with 3 and 4 taken gives 5; x9 with x10 taken gives x11. A name that is only a number
    // counts up too, from 7 to 8. The ten-digit number is not counted on from: the answer is n2.
    const Case cases[] = {
        {{"敌人", "敌人2", "敌人4", "敌人02", "敌人3x"}, "敌人", "敌人3"},
        {{"敌人", "敌人2", "敌人3", "敌人4"}, "敌人2", "敌人5"},
        {{"x9", "x10", "x12"}, "x9", "x11"},
        {{"n1234567890"}, "n1234567890", "n2"},
        {{"7"}, "7", "8"},
        {{"敌人投射物", "敌人投射物2"}, "敌人投射物", "敌人投射物3"},
    };
    for (const Case& c : cases) {
        auto* p = tree.root()->add_child(new Node("P"));
        for (const std::string& n : c.siblings) p->add_child(new Node(n));
        EXPECT_EQ(p->add_child(new Node(c.wanted))->name(), c.expected) << c.wanted;
        // Renamed in place, a node gets the same answer, and keeps its own name when asked again.
        auto* moved = p->add_child(new Node("其他"));
        // The node that just received this name must go first, or the rename would find it taken.
        p->get_node(c.expected)->free();
        moved->set_name(c.wanted);
        EXPECT_EQ(moved->name(), c.expected) << c.wanted;
        moved->set_name(c.expected);
        EXPECT_EQ(moved->name(), c.expected);
        p->free();
    }
}

TEST_F(NodeTest, AddChildRefusesSecondParentAndCycles) {
    LogCapture cap;
    auto* a = tree.root()->add_child(new Node("A"));
    auto* b = a->add_child(new Node("B"));
    // A node that has a parent is refused, not moved; it must be removed from the old parent
    // first.
    EXPECT_EQ(tree.root()->add_child(b), nullptr);
    // a is the parent of b, so this would close a loop, as would adding a to itself below.
    EXPECT_EQ(b->add_child(a), nullptr);
    EXPECT_FALSE(a->add_child_node(a));
    // A refused call leaves the existing links as they were.
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(cap.contains(LogChannel::ERROR, "[scene]"));
}

TEST_F(NodeTest, DetachAndReattachKeepsTheNode) {
    auto* pool_parent = tree.root()->add_child(new Node("Fight"));
    auto* bullet = pool_parent->add_child(new Node("Bullet"));
    bullet->add_to_group("bullet");
    Weak<Node> w(bullet);
    // Removing does not free: until it is added again, the bullet belongs to no parent.
    ASSERT_TRUE(pool_parent->remove_child(bullet));
    EXPECT_EQ(bullet->parent(), nullptr);
    EXPECT_FALSE(bullet->is_inside_tree());
    EXPECT_EQ(tree.group_size("bullet"), 0u);
    // The node remembers its groups while outside, so adding it again makes it a member without
    // another add_to_group.
    EXPECT_TRUE(bullet->is_in_group("bullet"));
    EXPECT_TRUE(w);
    pool_parent->add_child(bullet);
    EXPECT_EQ(tree.first_node_in_group("bullet"), bullet);
    // Lives on the stack and never gets a parent, so the scope alone destroys it.
    Node stranger("stranger");
    EXPECT_FALSE(pool_parent->remove_child(&stranger));
}

TEST_F(NodeTest, MoveChildAndIndex) {
    auto* p = tree.root()->add_child(new Node("P"));
    auto* a = p->add_child(new Node("a"));
    auto* b = p->add_child(new Node("b"));
    auto* c = p->add_child(new Node("c"));
    p->move_child(c, 0);
    EXPECT_EQ(p->child(0), c);
    // The order is now c, a, b; a negative index counts from the end, so -1 is b.
    EXPECT_EQ(p->child(-1), b);
    EXPECT_EQ(a->index(), 1);
    // For move_child too, -1 means the last place.
    p->move_child(c, -1);
    EXPECT_EQ(c->index(), 2);
    EXPECT_EQ(p->child(5), nullptr);
}

TEST_F(NodeTest, FreeingANodeFreesItsSubtree) {
    auto* a = tree.root()->add_child(new Node("A"));
    auto* b = a->add_child(new Node("B"));
    auto* c = b->add_child(new Node("C"));
    // Taken before the free, since the plain pointers say nothing about whether the nodes still
    // exist.
    Weak<Node> wa(a), wb(b), wc(c);
    a->free();
    EXPECT_FALSE(wa);
    EXPECT_FALSE(wb);
    EXPECT_FALSE(wc);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(NodeTest, TheRootIsNotFreedByHand) {
    LogCapture cap;
    Weak<Node> root(tree.root());
    tree.root()->queue_free();
    tree.root()->free();
    // A queued free waits for the frame to run, so the root's survival proves something only after
    // one has passed.
    tree.advance_frame(1.0 / 60.0);
    EXPECT_TRUE(root);
    // One message for each of the two refused calls.
    EXPECT_EQ(cap.count("[scene] the root"), 2u);
}

TEST_F(NodeTest, NodeFreedByItsOwnSignalHandler) {
    auto* n = tree.root()->add_child(new Node("N"));
    // The signal belongs to n, so the first handler destroys it in the middle of its own emit. The
    // second handler is not bound to n and must still not run. The reference is dead once emit()
    // returns.
    Signal& s = n->add_user_signal("死亡");
    int after = 0;
    s.connect(Callable(n, "die", [n] { n->free(); }));
    s.connect(Callable(nullptr, "after", [&] { ++after; }));
    s.emit();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(NodeTest, GroupsKeepInsertionOrderAfterRemovals) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 5; ++i) {
        auto* n = tree.root()->add_child(new Node("n" + std::to_string(i)));
        n->add_to_group("enemy");
        nodes.push_back(n);
    }
    nodes[1]->remove_from_group("enemy");
    nodes[3]->free();
    auto* late = tree.root()->add_child(new Node("late"));
    late->add_to_group("enemy");
    nodes[1]->add_to_group("enemy");  // joins again at the end
    std::vector<std::string> names;
    for (Node* n : tree.nodes_in_group("enemy")) names.push_back(n->name());
    // n1 left and joined again, so it comes after late; n3 was freed and dropped out by itself.
    EXPECT_EQ(names, (std::vector<std::string>{"n0", "n2", "n4", "late", "n1"}));
    EXPECT_EQ(tree.first_node_in_group("enemy"), nodes[0]);
    std::vector<std::string> visited;
    tree.for_each_in_group("enemy", [&](Node* n) {
        visited.push_back(n->name());
        if (n == nodes[0]) nodes[2]->free();  // freed meanwhile: skipped
    });
    // n2 still had its turn ahead when the first visit freed it. The walk goes on with n4 and
    // calls nothing for the freed node.
    EXPECT_EQ(visited, (std::vector<std::string>{"n0", "n4", "late", "n1"}));
    EXPECT_EQ(tree.first_node_in_group("nobody"), nullptr);
    EXPECT_TRUE(nodes[0]->is_in_group("enemy"));
}

TEST_F(NodeTest, GroupViewShowsTheMembersThemselvesWithoutACopy) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 4; ++i) {
        auto* n = tree.root()->add_child(new Node("u" + std::to_string(i)));
        n->add_to_group("unit");
        nodes.push_back(n);
    }
    nodes[1]->remove_from_group("unit");
    // The span borrows the tree's own storage, so the test asks for a new view after each change
    // to the group instead of reading this one again.
    const std::span<Node* const> view = tree.group_view("unit");
    // Copied into a vector only because std::span has no equality operator.
    EXPECT_EQ(std::vector<Node*>(view.begin(), view.end()), (std::vector<Node*>{nodes[0], nodes[2], nodes[3]}));
    // The same storage each time: a scan copies nothing.
    EXPECT_EQ(tree.group_view("unit").data(), view.data());
    EXPECT_TRUE(tree.group_view("nobody").empty());
    // A node outside the tree keeps its groups but is no member until it enters.
    auto* outside = new Node("outside");
    outside->add_to_group("unit");
    // Three of the four nodes are left after the removal; the detached node is not counted.
    EXPECT_EQ(tree.group_view("unit").size(), 3u);
    tree.root()->add_child(outside);
    EXPECT_EQ(tree.group_view("unit").back(), outside);
    nodes[0]->free();
    // nodes[1] left the group earlier, so with nodes[0] freed the next in order is nodes[2].
    EXPECT_EQ(tree.group_view("unit").front(), nodes[2]);
}

TEST_F(NodeTest, MetadataWithDefaults) {
    Node n;
    EXPECT_FALSE(n.has_meta("k"));
    // The second argument is the answer when the key is missing; without one the answer is nil, as
    // after the removal below.
    EXPECT_EQ(n.get_meta("k", 5).as_int(), 5);
    n.set_meta("k", "v");
    EXPECT_EQ(n.get_meta("k").as_string(), "v");
    n.remove_meta("k");
    EXPECT_TRUE(n.get_meta("k").is_nil());
}

TEST_F(NodeTest, CapabilityQuery) {
    auto* d = tree.root()->add_child(new Dialog());
    Node* plain = tree.root()->add_child(new Node("Plain"));
    // Seen as a plain Node, so the query has to find the interface from the object's real class.
    Node* as_node = d;
    ASSERT_TRUE(as_node->offers<Closable>());
    // Called through the interface, yet it sets the flag on the same Dialog, which shows that the
    // pointer was adjusted correctly.
    as_node->as<Closable>()->close();
    EXPECT_TRUE(d->closed);
    EXPECT_FALSE(plain->offers<Closable>());
    EXPECT_EQ(plain->as<Closable>(), nullptr);
}

}  // namespace
}  // namespace engine
