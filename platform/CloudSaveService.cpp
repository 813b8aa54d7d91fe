#include "platform/CloudSaveService.h"

namespace cloud {

CloudSaveService* find_service(const engine::Node& any) {
    engine::Node* n = find_node(any);
    return n ? n->as<CloudSaveService>() : nullptr;
}

}  // namespace cloud
