#pragma once
// The cloud-save add-on's node under the root ("/root/CloudSave"). It is absent in the offline
// mode; callers look it up by name and take their local road without it.
//
// Each optional operation of the add-on is an interface that the node may offer; a caller asks
// node->as<Interface>() and does nothing when the answer is null.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

namespace cloud {

// The node's name under the root.
inline constexpr std::string_view 节点名 = "CloudSave";

// Writes one field of the account on the add-on's side; no answer is awaited.
class AccountFieldUpdater {
public:
    virtual ~AccountFieldUpdater() = default;
    virtual void update_account_field(std::string_view field, const engine::Variant& value) = 0;
};

// Whether the world boss is open to this player; a node that does not offer it is asked for a
// logged-in account instead.
class WorldBossAccess {
public:
    virtual ~WorldBossAccess() = default;
    virtual bool 世界Boss是否开启() const = 0;
};

// The add-on's node in the tree of `any` (any node inside that tree), or nullptr.
engine::Node* find_node(const engine::Node& any);

}  // namespace cloud
