#pragma once
#include "engine/ui/BoxContainer.h"

namespace engine {

// Children from left to right.
class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string_view name = {}) : BoxContainer(false, name) {}
    std::string_view class_name() const override { return "HBoxContainer"; }
};

}  // namespace engine
