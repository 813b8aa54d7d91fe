#include "engine/render/NodeKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/SubView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"

using namespace engine;

namespace {

// A game-like class with a second base before the node: its node part does not start the object.
struct Tag {
    virtual ~Tag() = default;
    int pad[6] = {};
};
class TaggedView : public Tag, public SubView {};
class TaggedLayer : public Tag, public CanvasLayer {};
class TaggedItem : public Tag, public Node2D {};

}  // namespace

// Every kind of node answers as dynamic_cast does, the first time (worked out) and every time
// after (remembered), mixed in with more classes than a small cache holds.
TEST(NodeKind, AnswersAsDynamicCastForEveryClassAgainAndAgain) {
    std::vector<std::unique_ptr<Node>> nodes;
    nodes.emplace_back(new Node());
    nodes.emplace_back(new Node2D());
    nodes.emplace_back(new Control());
    nodes.emplace_back(new CanvasLayer(3));
    nodes.emplace_back(new SubView());
    nodes.emplace_back(new Camera2D());
    nodes.emplace_back(new Label());
    nodes.emplace_back(new Button());
    nodes.emplace_back(new ColorRect());
    nodes.emplace_back(new PanelContainer());
    nodes.emplace_back(new ScrollContainer());
    nodes.emplace_back(new VBoxContainer());
    nodes.emplace_back(new TaggedView());
    nodes.emplace_back(new TaggedLayer());
    nodes.emplace_back(new TaggedItem());
    int items = 0, views = 0, layers = 0;
    for (int round = 0; round < 3; ++round) {
        for (const auto& n : nodes) {
            EXPECT_EQ(as_canvas_item(n.get()), dynamic_cast<CanvasItem*>(n.get())) << n->class_name();
            EXPECT_EQ(as_sub_view(n.get()), dynamic_cast<SubView*>(n.get())) << n->class_name();
            EXPECT_EQ(as_canvas_layer(n.get()), dynamic_cast<CanvasLayer*>(n.get())) << n->class_name();
            const Node* c = n.get();
            EXPECT_EQ(as_canvas_item(c), dynamic_cast<const CanvasItem*>(c));
            items += as_canvas_item(n.get()) != nullptr;
            views += as_sub_view(n.get()) != nullptr;
            layers += as_canvas_layer(n.get()) != nullptr;
        }
    }
    EXPECT_EQ(items, 3 * 12);
    EXPECT_EQ(views, 3 * 2);
    EXPECT_EQ(layers, 3 * 2);
    EXPECT_EQ(as_canvas_item(static_cast<Node*>(nullptr)), nullptr);
}
