#pragma once
// The beat a window's frames go out on: deadlines at whole periods from the start, so one
// late frame does not move the ones after it. A frame done early waits for its deadline; one
// that missed it goes out at once and the next aims at the beat again; one that missed a whole
// period or more drops the beats it missed instead of hurrying frames out back to back, which
// no screen would show. Times are plain nanoseconds on any steady clock, so it is fed numbers
// in tests.
#include <cstdint>

namespace engine {

class FramePacer {
public:
    explicit FramePacer(int64_t period_ns) : period_(period_ns > 0 ? period_ns : 1) {}

    // Starts the beat: the first frame's deadline is one period after now.
    void start(int64_t now_ns);
    // For a frame whose work ended at now: when its picture goes out (now or later).
    int64_t deadline(int64_t now_ns);

    int64_t period_ns() const { return period_; }
    // Beats dropped so far by frames that ran a whole period or more late.
    int64_t dropped() const { return dropped_; }

private:
    int64_t period_;
    int64_t next_ = 0;
    int64_t dropped_ = 0;
};

}  // namespace engine
