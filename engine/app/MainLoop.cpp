#include "engine/app/MainLoop.h"

#include <chrono>
#include <thread>

#include "engine/app/FrameTimes.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace engine {

void MainLoop::iteration(double real_step) {
    // The frame clock moves by the step the tree is given, not by the wall: a headless run
    // then sees the same times on every machine.
    Clock::advance_frame_clock(real_step);
    if (input_hook) input_hook();
    tree_.advance_frame(real_step);
    if (draw_hook) draw_hook();
    ++frames_run_;
}

int MainLoop::run(const MainLoopOptions& options) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(options.step_seconds));
    auto next = clock::now();
    auto last = next;
    auto frame_end = next;
    FrameTimes times(options.frame_times);
    auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (int64_t i = 0; options.frames < 0 || i < options.frames; ++i) {
        if (tree_.quit_requested()) break;
        double step = options.step_seconds;
        if (!options.fixed_step) {
            auto now = clock::now();
            step = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        const auto work_start = clock::now();
        iteration(step);
        auto worked = clock::now() - work_start;
        if (options.realtime) {
            next += period;
            auto now = clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else if (now - next > period * 4) {
                next = now;  // fell far behind: do not try to catch up in a burst
            }
        }
        if (present_hook) {
            const auto present_start = clock::now();
            present_hook();
            worked += clock::now() - present_start;
        }
        if (options.frame_times > 0) {
            // A frame ends when its picture is out: the interval covers the pacing sleep.
            const auto now = clock::now();
            if (times.add(ms(now - frame_end), ms(worked))) Log::print(FrameTimes::line(times.report()));
            frame_end = now;
        }
    }
    return tree_.quit_requested() ? tree_.exit_code() : 0;
}

}  // namespace engine
