/*
 * Finds the add-on's node among the direct children of the tree's root, by name.
 */
#include "platform/CloudSave.h"


#include "engine/scene/SceneTree.h"

namespace cloud {

engine::Node* find_node(const engine::Node& any) {
    engine::SceneTree* tree = any.tree();
    if (tree == nullptr || tree->root() == nullptr) return nullptr;
    for (engine::Node* child : tree->root()->children()) {
        // A node already queued for deletion is passed over, so callers never get one about to
        // vanish.
        if (child->name() == 节点名 && !child->is_queued_for_deletion()) return child;
    }
    return nullptr;
}

}  // namespace cloud
