#pragma once
// The game's command-line options. Unknown options and bad values are kept and warned about,
// never fatal: a typo must not stop the game from starting.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
public:
    bool headless = false;
    bool help = false;  // --help or -h: print the usage and exit
    std::string user_dir;          // --user-dir DIR
    bool has_seed = false;         // --seed N
    uint64_t seed = 0;
    int64_t frames = -1;           // --frames N: stop after N frames; -1 runs until closed
    bool realtime = false;         // --realtime: headless frames follow the wall clock
    int window_width = 0;          // --window WxH; 0 keeps the setting
    int window_height = 0;
    std::string screenshot;        // --screenshot FILE: saved at the end of the run
    int64_t screenshot_every = 0;  // --screenshot-every N DIR: every N frames into DIR
    std::string screenshot_dir;
    std::string scene;             // --scene NAME: first scene instead of the start-up road
    int64_t fight = 0;             // --fight N: map N's first stage instead of the start-up road; 0 for none
    bool fight_dummy = false;      // --fight-dummy: the dummy test ground instead of the start-up road
    bool fight_world_boss = false; // --fight-world-boss: the world-boss fight instead of the start-up road
    int64_t frame_times = 0;       // --frame-times N: log frame-time figures every N frames; 0 for none
    bool vsync = true;             // --no-vsync: present without waiting for the display
    // --renderer cpu|gpu: how a window draws. cpu (default) draws like --headless into one
    // picture and shows it; gpu draws every shape through the SDL renderer.
    bool gpu_renderer = false;
    std::string frame_log;         // --frame-log FILE: each frame's wall time into FILE, a summary at the end
    std::vector<std::string> unknown;   // options not understood, as given
    std::vector<std::string> warnings;  // one line per problem, already printed by parse()

    // Options also work as "--name=value".
    static CommandLine parse(int argc, const char* const* argv);
    static CommandLine parse(const std::vector<std::string>& args);  // without the program name

    // Points the user folder at --user-dir and seeds the random source with --seed; a seeded
    // headless run also puts the file writer in lockstep with the frames.
    // Applies the options; with --help prints the usage and ends the process.
    void apply() const;
    static const char* usage();
};

}  // namespace engine
