#pragma once
// Opens the software renderer's offscreen surface (the headless mode) for a drawing
// benchmark; when it cannot, the benchmark is skipped with the reason and false answered.
// The renderer draws every frame in full here (no reuse of an unchanged picture): a
// benchmark that draws one scene over and over measures the drawing, not the reuse.
#include <benchmark/benchmark.h>

#include "engine/backend/Backend.h"
#include "engine/backend/SdlRasterizer.h"

namespace bench {

inline bool open_offscreen(engine::Backend& backend, benchmark::State& state) {
    engine::BackendOptions o;
    o.headless = true;
    if (backend.open(o)) {
        backend.rasterizer()->set_frame_reuse(false);
        return true;
    }
    state.SkipWithError("no offscreen renderer");
    return false;
}

}  // namespace bench
