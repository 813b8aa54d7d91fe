#pragma once
// Frame-time readout for a running game (--frame-times N): each frame's interval (end of one
// frame to the end of the next, what the player sees as smoothness) and its work (input,
// update and drawing, without the pacing sleep). Every N frames it reports the medians, the
// 95th percentiles, the frames per second and the share of intervals over the budget, and
// where late frames lost their time: how late the pacing sleep woke and how long the present
// waited (for the display server, say), and the process's CPU use over the block.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
public:
    // Intervals over this many milliseconds count as missed 60 fps frames.
    static constexpr double BUDGET_MS = 17.5;

    struct Report {
        int64_t frames = 0;
        double seconds = 0;  // sum of the intervals
        double fps = 0;
        double interval_p50 = 0, interval_p95 = 0, interval_max = 0;
        double work_p50 = 0, work_p95 = 0;
        double over_budget = 0;  // share of intervals over BUDGET_MS, 0..1
        double wake_late_p95 = 0, present_p95 = 0;
        double cpu_share = -1;  // process CPU seconds per second of the block; below 0: not known
    };

    struct Frame {
        double interval_ms = 0;  // since the previous frame ended
        double work_ms = 0;      // input, update, drawing and present, without the sleep
        double wake_late_ms = 0; // how much later than asked the pacing sleep ended
        double present_ms = 0;   // the present alone
        double cpu_seconds = -1; // the process's CPU clock (all threads) at the frame's end; below 0: none
    };

    explicit FrameTimes(int64_t block = 600);

    // One frame: milliseconds since the previous frame ended, and spent working.
    // Answers true when this frame completed a block (report() then holds it).
    bool add(double interval_ms, double work_ms) { return add(Frame{interval_ms, work_ms}); }
    // The CPU share runs from the previous block's last reading (the very first reading for the
    // first block) to this block's last.
    bool add(const Frame& f);
    const Report& report() const { return report_; }
    int64_t block() const { return block_; }

    // The report as one log line.
    static std::string line(const Report& r);
    // Nearest-rank percentile (0 < p <= 1) of unsorted values; 0 for none.
    static double percentile(std::vector<double> values, double p);

private:
    int64_t block_;
    std::vector<double> intervals_, work_, late_, present_;
    double cpu_mark_ = -1, cpu_last_ = -1;
    double ms_since_mark_ = 0;
    Report report_;
};

}  // namespace engine
