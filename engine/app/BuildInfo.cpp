/*
 * Answers from NDEBUG, fixed at compile time, unless a process-wide override holds 0 or 1 and
 * takes precedence over it.
 */
#include "engine/app/BuildInfo.h"

namespace engine::build {
namespace {
int override_ = -1;  // -1: none; else 0 or 1
}

bool is_debug() {
    if (override_ >= 0) return override_ == 1;
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void set_debug_override(bool debug) { override_ = debug ? 1 : 0; }
void reset_debug_override() { override_ = -1; }

}  // namespace engine::build
