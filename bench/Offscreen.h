#pragma once
// Opens the software renderer's offscreen surface (the headless mode) for a drawing
// benchmark; when it cannot, the benchmark is skipped with the reason and false answered.
#include <benchmark/benchmark.h>

#include "engine/backend/Backend.h"

namespace bench {

inline bool open_offscreen(engine::Backend& backend, benchmark::State& state) {
    engine::BackendOptions o;
    o.headless = true;
    if (backend.open(o)) return true;
    state.SkipWithError("no offscreen renderer");
    return false;
}

}  // namespace bench
