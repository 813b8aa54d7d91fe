#pragma once
// Asks the system to wake the calling thread on time, for the thread that paces a window.
// On a busy machine a thread woken from its pacing sleep otherwise waits for the next
// scheduler tick (up to 4 ms here) before it gets a core back, which shows as uneven frames.
// Linux: a short scheduler slice (since 6.12 a woken thread whose slice is shorter than the
// running one's takes the core at once) and a 1 µs timer slack. Neither gives the thread a
// larger share of the CPU, needs a privilege, or changes its nice value. Threads it starts
// later inherit both. Nothing spins, so an idle machine or a phone pays nothing for it. On
// Android only the timer slack is asked for (an app's system-call filter may refuse the other
// call by killing the app); elsewhere it does nothing.
#include <cstdint>
#include <string>

namespace engine {

class PromptWakeups {
public:
    // The slice asked for, in nanoseconds (the kernel accepts 0.1 to 100 ms).
    static constexpr uint64_t SLICE_NS = 300'000;
    static constexpr uint64_t TIMER_SLACK_NS = 1'000;

    struct Result {
        bool slice = false;        // the short slice was granted
        bool timer_slack = false;  // the timer slack was lowered
    };

    // Applies both to the calling thread.
    static Result request();
    // What the calling thread has now: its slice in ns (0 when the system has none to tell).
    static uint64_t current_slice_ns();
    // The result as the log line's tail, e.g. "短时间片 0.3 ms，定时器余量 1 µs".
    static std::string describe(const Result& r);
};

}  // namespace engine
