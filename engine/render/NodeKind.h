#pragma once
// Which of the drawing's node classes a node is (a canvas item, a sub-view, a canvas layer).
// The drawing's walk and the transform and camera look-ups ask it of every node on their way
// each frame; the answers are node_cast's, remembered per dynamic class.
namespace engine {

class Node;
class CanvasItem;
class CanvasLayer;
class SubView;

CanvasItem* as_canvas_item(Node* n);
SubView* as_sub_view(Node* n);
CanvasLayer* as_canvas_layer(Node* n);
inline const CanvasItem* as_canvas_item(const Node* n) { return as_canvas_item(const_cast<Node*>(n)); }
inline const SubView* as_sub_view(const Node* n) { return as_sub_view(const_cast<Node*>(n)); }
inline const CanvasLayer* as_canvas_layer(const Node* n) { return as_canvas_layer(const_cast<Node*>(n)); }

}  // namespace engine
