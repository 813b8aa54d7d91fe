#pragma once
#include "engine/ui/BoxContainer.h"

namespace engine {

// Children from top to bottom.
class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string_view name = {}) : BoxContainer(true, name) {}
    std::string_view class_name() const override { return "VBoxContainer"; }
};

}  // namespace engine
