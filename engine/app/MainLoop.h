#pragma once
// The frame driver. One iteration: the input hook (the input layer polls events and
// dispatches them), SceneTree::advance_frame, then the draw hook (the renderer); the present
// hook follows once the pacing sleep is over, so frames reach the screen at an even beat
// however long each took to draw.
// Headless runs step exactly 1/60 s per frame as fast as possible (deterministic with a
// seed); realtime pacing sleeps to a FramePacer beat so frames follow the wall clock; a free-running windowed
// run steps by the measured time (the tree cuts steps above 0.25 s). Each iteration moves
// engine::Clock's frame clock by its step. With frame_times set it logs how long frames took.
#include <cstdint>
#include <functional>

namespace engine {

class SceneTree;

struct MainLoopOptions {
    // Frames to run; negative: until quit.
    int64_t frames = -1;
    // Each frame steps exactly step_seconds (otherwise the measured wall time).
    bool fixed_step = true;
    double step_seconds = 1.0 / 60.0;
    // Sleep so that frames follow the wall clock at step_seconds.
    bool realtime = false;
    // Above 0: log the frame times (FrameTimes) every this many frames.
    int64_t frame_times = 0;
};

class MainLoop {
public:
    explicit MainLoop(SceneTree& tree) : tree_(tree) {}

    // Called at the start of every frame, before the tree advances.
    std::function<void()> input_hook;
    // Called at the end of every frame, after the queued frees.
    std::function<void()> draw_hook;
    // Called after the draw hook and the pacing sleep: puts the drawn frame on screen.
    std::function<void()> present_hook;

    // One frame with this real step (input, update, draw; run() presents after pacing).
    void iteration(double real_step);
    // Runs frames until the count is reached or the tree asks to quit; answers the exit
    // code (the tree's when it quit, else 0).
    int run(const MainLoopOptions& options);
    int64_t frames_run() const { return frames_run_; }

private:
    SceneTree& tree_;
    int64_t frames_run_ = 0;
};

}  // namespace engine
