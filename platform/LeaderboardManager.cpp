/*
 * Finds the leaderboard node by name under the tree's root; without a tree, root or node, gives
 * nullptr.
 */
#include "platform/LeaderboardManager.h"

#include "engine/scene/SceneTree.h"

LeaderboardManager* LeaderboardManager::查找(const engine::Node& any) {
    engine::SceneTree* tree = any.tree();
    if (tree == nullptr || tree->root() == nullptr) return nullptr;
    engine::Node* n = tree->root()->get_node(节点名);
    return n ? n->as<LeaderboardManager>() : nullptr;
}
