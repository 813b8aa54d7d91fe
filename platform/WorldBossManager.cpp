/*
 * Looks the service up by its node name under the tree's root, giving null when tree, root or node
 * is absent.
 */
#include "platform/WorldBossManager.h"

#include "engine/scene/SceneTree.h"

WorldBossManager* WorldBossManager::查找(const engine::Node& any) {
    engine::SceneTree* tree = any.tree();
    if (tree == nullptr || tree->root() == nullptr) return nullptr;
    engine::Node* n = tree->root()->get_node(节点名);
    return n ? n->as<WorldBossManager>() : nullptr;
}
