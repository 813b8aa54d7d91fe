/*
 * Drives the game frame by frame: iteration() moves the clock, takes input, advances the tree and
 * draws, then run() waits for the pacer's deadline and presents. Quitting is checked before each
 * frame, so a quit asked for during a frame still lets that frame be presented.
 */
#include "engine/app/MainLoop.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/app/FramePacer.h"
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
    auto ns = [](clock::time_point t) {
        return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
    };
    auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    FramePacer pacer(int64_t(std::llround(options.step_seconds * 1e9)));
    auto last = clock::now();
    auto frame_end = last;
    pacer.start(ns(last));
    FrameTimes times(options.frame_times);
    for (int64_t i = 0; options.frames < 0 || i < options.frames; ++i) {
        if (tree_.quit_requested()) break;
        double step = options.step_seconds;
        if (!options.fixed_step) {
            auto now = clock::now();
            step = std::chrono::duration<double>(now - last).count();
            // Measured from loop start to loop start, so the step takes in the previous frame's
            // sleep and present. The first step is close to zero.
            last = now;
        }
        const auto work_start = clock::now();
        iteration(step);
        auto worked = clock::now() - work_start;
        FrameTimes::Frame f;
        if (options.realtime) {
            const auto done = clock::now();
            // Each call moves the beat on, so it is asked once per frame. With a 16.7 ms period, a
            // first frame done at 10 ms sleeps about 6.7 ms; one done at 20 ms gets its own time
            // back, skips the sleep, and the next aims at 33.3 ms.
            const int64_t deadline = pacer.deadline(ns(done));
            if (deadline > ns(done)) {
                const auto wake = done + std::chrono::nanoseconds(deadline - ns(done));
                std::this_thread::sleep_until(wake);
                f.wake_late_ms = ms(clock::now() - wake);
            }
        }
        if (present_hook) {
            const auto present_start = clock::now();
            present_hook();
            const auto presented = clock::now() - present_start;
            // The work time was taken before the sleep, so the present has to be added separately
            // to keep the sleep out of it.
            worked += presented;
            f.present_ms = ms(presented);
        }
        if (options.frame_times > 0) {
            // A frame ends when its picture is out: the interval covers the pacing sleep.
            const auto now = clock::now();
            f.interval_ms = ms(now - frame_end);
            f.work_ms = ms(worked);
            f.cpu_seconds = double(std::clock()) / CLOCKS_PER_SEC;
            if (times.add(f)) Log::print(FrameTimes::line(times.report()));
            frame_end = now;
        }
    }
    return tree_.quit_requested() ? tree_.exit_code() : 0;
}

}  // namespace engine
