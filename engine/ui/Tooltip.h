#pragma once
// The hover tip of controls that have tooltip text: shown after the pointer rests on the
// control a moment, near the pointer and inside the screen, above everything; gone when
// the pointer leaves or presses. One tip at a time.
namespace engine {

class Control;

class Tooltip {
public:
    static constexpr double kDelay = 0.6;

    static void hover_started(Control* c);
    static void hover_ended(Control* c);
    // Shows the tip of c now.
    static void show(Control* c);
    static void hide();
    // The tip on screen, or nullptr.
    static Control* current();
};

}  // namespace engine
