#pragma once
// A stand-in screen that runs the loading overlay round after round: shown with one of the
// hints the game uses, hidden after a while, shown again. For looking at the overlay by eye
// and for headless screenshots:
//   zelvoran --headless --scene loading-demo --frames 30 --screenshot loading.png
// (the overlay's bar follows the frame clock, so a headless run shows the same on any machine).
// Registered in the scene registry as "loading-demo".
#include "engine/ui/Control.h"

class LoadingDemo : public engine::Control {
public:
    static constexpr const char* kSceneName = "loading-demo";
    // How long each showing lasts before the hide, and the pause between showings.
    static constexpr double kShownSeconds = 2.4;
    static constexpr double kPauseSeconds = 1.2;

    LoadingDemo();
    std::string_view class_name() const override { return "LoadingDemo"; }

    static void register_scene();

    void _ready() override;
    // Rounds shown so far.
    int rounds() const { return rounds_; }

private:
    void next_round();
    int rounds_ = 0;
};
