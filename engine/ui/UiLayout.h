#pragma once
// The layout pass. Controls that changed wait here; flush() places them (and what their
// change moves), parents before children, until nothing is left. The first control that
// waits queues a flush as a deferred call, so every frame's changes are placed at the end
// of that frame, before drawing; a caller that needs sizes now calls flush() itself.
#include <cstddef>
#include <cstdint>

namespace engine {

class Control;

class UiLayout {
public:
    static void flush();
    static bool pending();
    static void queue(Control* c);
    // Passes that placed something (tests and benchmarks count them).
    static uint64_t passes();
    // Controls placed by the last pass.
    static size_t last_pass_size();

private:
    static void place(Control* c);
    static void requeue_top_level();
};

}  // namespace engine
