#include <gtest/gtest.h>

#include "engine/render/Node2D.h"
#include "engine/scene/NodeCast.h"
#include "engine/ui/Control.h"

namespace {

// A node class with a second base in front of the node part, so the node part does not start
// the object: the remembered offset must still give the right address.
struct Extra {
    virtual ~Extra() = default;
    int tag = 7;
};
struct Mixed : Extra, engine::Node2D {
    Mixed() : Node2D("混合") {}
};
struct Interface {
    virtual ~Interface() = default;
    virtual int answer() const { return 42; }
};
struct Both : engine::Control, Interface {
    Both() : Control("两者") {}
};

TEST(NodeCast, AnswersAsDynamicCastAndAgainFromWhatItRemembered) {
    Mixed mixed;
    Both both;
    engine::Node plain("普通");
    for (int round = 0; round < 3; ++round) {
        engine::Node* n = &mixed;
        EXPECT_EQ(engine::node_cast<engine::CanvasItem>(n), dynamic_cast<engine::CanvasItem*>(n)) << round;
        EXPECT_EQ(engine::node_cast<engine::Control>(n), nullptr) << round;
        EXPECT_EQ(engine::node_cast<Extra>(n), static_cast<Extra*>(&mixed)) << round;
        EXPECT_EQ(engine::node_cast<Extra>(n)->tag, 7);
        engine::Node* b = &both;
        EXPECT_EQ(engine::node_cast<engine::Control>(b), static_cast<engine::Control*>(&both)) << round;
        ASSERT_NE(engine::node_cast<Interface>(b), nullptr);
        EXPECT_EQ(engine::node_cast<Interface>(b)->answer(), 42);
        EXPECT_EQ(engine::node_cast<engine::CanvasItem>(&plain), nullptr) << round;
        const engine::Node* c = &both;
        EXPECT_EQ(engine::node_cast<engine::Control>(c), static_cast<const engine::Control*>(&both));
    }
    EXPECT_EQ(engine::node_cast<engine::Control>(static_cast<engine::Node*>(nullptr)), nullptr);
}

TEST(NodeCast, MoreClassesThanItRemembersStillAnswerRightly) {
    // Forty distinct classes through one target: the oldest answers are forgotten, none is wrong.
    auto check = [](auto tag) {
        struct Local : engine::Node2D {};
        (void)tag;
        Local l;
        EXPECT_NE(engine::node_cast<engine::CanvasItem>(static_cast<engine::Node*>(&l)), nullptr);
        EXPECT_EQ(engine::node_cast<engine::Control>(static_cast<engine::Node*>(&l)), nullptr);
    };
    [&]<int... I>(std::integer_sequence<int, I...>) { (check(std::integral_constant<int, I>{}), ...); }(
        std::make_integer_sequence<int, 40>{});
    Both both;
    EXPECT_NE(engine::node_cast<engine::Control>(static_cast<engine::Node*>(&both)), nullptr);
}

}  // namespace
