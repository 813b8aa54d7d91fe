/*
 * Gathers per-frame timings in four parallel lists and, once a block is full, boils them down to a
 * Report and empties the lists. add() does both jobs, so the stored report changes just on the
 * frames for which it answers true. The CPU mark outlives the block, which lets consecutive shares
 * join up without a gap.
 */
#include "engine/app/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace engine {

FrameTimes::FrameTimes(int64_t block) : block_(std::max<int64_t>(block, 1)) {
    intervals_.reserve(size_t(block_));
    work_.reserve(size_t(block_));
    late_.reserve(size_t(block_));
    present_.reserve(size_t(block_));
}

// Works on its own copy because nth_element reorders it. Ten values at p 0.95 give rank ceil(9.5)
// = 10, so index 9, the largest; p 0 is lifted to rank 1, the smallest.
double FrameTimes::percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    size_t rank = size_t(std::ceil(std::clamp(p, 0.0, 1.0) * double(v.size())));
    size_t k = std::clamp<size_t>(rank, 1, v.size()) - 1;
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

bool FrameTimes::add(const Frame& f) {
    intervals_.push_back(f.interval_ms);
    work_.push_back(f.work_ms);
    late_.push_back(f.wake_late_ms);
    present_.push_back(f.present_ms);
    if (f.cpu_seconds >= 0) {
        // The first reading just sets the mark; its own interval is left out, since the CPU time
        // spent during it is unknown.
        if (cpu_mark_ < 0) {
            cpu_mark_ = f.cpu_seconds;
            ms_since_mark_ = 0;
        } else {
            ms_since_mark_ += f.interval_ms;
        }
        cpu_last_ = f.cpu_seconds;
    }
    if (int64_t(intervals_.size()) < block_) return false;
    Report r;
    r.frames = int64_t(intervals_.size());
    int64_t over = 0;
    double total = 0;
    for (double v : intervals_) {
        total += v;
        over += v > BUDGET_MS ? 1 : 0;
        r.interval_max = std::max(r.interval_max, v);
    }
    r.seconds = total / 1000.0;
    r.fps = total > 0 ? double(r.frames) * 1000.0 / total : 0;
    r.over_budget = double(over) / double(r.frames);
    r.interval_p50 = percentile(intervals_, 0.50);
    r.interval_p95 = percentile(intervals_, 0.95);
    r.work_p50 = percentile(work_, 0.50);
    r.work_p95 = percentile(work_, 0.95);
    r.wake_late_p95 = percentile(late_, 0.95);
    r.present_p95 = percentile(present_, 0.95);
    // 2.5 CPU seconds over 10000 ms give 0.25, and several busy threads can push the share above
    // 1. With no time since the mark (a first block of one frame) it stays at -1 and line() leaves
    // it out.
    if (cpu_mark_ >= 0 && ms_since_mark_ > 0) {
        r.cpu_share = (cpu_last_ - cpu_mark_) * 1000.0 / ms_since_mark_;
        cpu_mark_ = cpu_last_;
        ms_since_mark_ = 0;
    }
    report_ = r;
    intervals_.clear();
    work_.clear();
    late_.clear();
    present_.clear();
    return true;
}

std::string FrameTimes::line(const Report& r) {
    std::string s = format("[帧时间] %d 帧 %.2f 秒：每秒 %.1f 帧，间隔 p50 %.2f ms，p95 %.2f ms，最长 %.2f ms，"
                           "超过 %.1f ms 的帧 %.1f%%；每帧用时 p50 %.2f ms，p95 %.2f ms；"
                           "睡眠晚醒 p95 %.2f ms，送出 p95 %.2f ms",
                           r.frames, r.seconds, r.fps, r.interval_p50, r.interval_p95, r.interval_max, BUDGET_MS,
                           r.over_budget * 100.0, r.work_p50, r.work_p95, r.wake_late_p95, r.present_p95);
    if (r.cpu_share >= 0) s += format("；进程 CPU %.0f%%", r.cpu_share * 100.0);
    return s;
}

}  // namespace engine
