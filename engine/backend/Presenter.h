#pragma once
// Puts a scene tree on screen: opens the window (or the offscreen surface with --headless)
// and the sound device, and hooks input and drawing into the main loop. Screenshots:
// --screenshot FILE saves the last frame; --screenshot-every N DIR saves every Nth frame;
// --frame-times N logs frame times.
#include <string>

#include "engine/backend/Backend.h"

namespace engine {

class CommandLine;
class MainLoop;
class SceneTree;
struct MainLoopOptions;

class Presenter {
public:
    Presenter() = default;
    ~Presenter();

    bool open(const CommandLine& options);
    // Sets the loop's input and draw hooks and the pacing options for this mode.
    void attach(MainLoop& loop, SceneTree& tree, MainLoopOptions& run);
    // Writes the final screenshot when one was asked for; answers false when that failed.
    bool finish();
    void close();

    Backend& backend() { return backend_; }

private:
    Backend backend_;
    std::string screenshot_;
    std::string every_dir_;
    int64_t every_ = 0;
    int64_t frame_times_ = 0;
    bool audio_ = false;
};

}  // namespace engine
