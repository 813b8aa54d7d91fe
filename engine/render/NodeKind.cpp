/*
 * Answers each question with a node_cast to the asked class, whose full definition is needed here
 * but not by callers.
 */
#include "engine/render/NodeKind.h"

#include "engine/render/CanvasItem.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/SubView.h"
#include "engine/scene/NodeCast.h"

namespace engine {

CanvasItem* as_canvas_item(Node* n) { return node_cast<CanvasItem>(n); }
SubView* as_sub_view(Node* n) { return node_cast<SubView>(n); }
CanvasLayer* as_canvas_layer(Node* n) { return node_cast<CanvasLayer>(n); }

}  // namespace engine
