#pragma once
#include "engine/ui/Separator.h"

namespace engine {

// A vertical line between columns.
class VSeparator : public Separator {
public:
    explicit VSeparator(std::string_view name = {}) : Separator(true, name) {}
};

}  // namespace engine
