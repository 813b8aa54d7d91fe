#pragma once
#include "engine/ui/Separator.h"

namespace engine {

// A horizontal line between rows.
class HSeparator : public Separator {
public:
    explicit HSeparator(std::string_view name = {}) : Separator(false, name) {}
};

}  // namespace engine
