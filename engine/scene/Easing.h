#pragma once
// Easing curves for tweens: a transition (the curve's shape) and an ease (which end is slow).
namespace engine {

enum class Trans { LINEAR, SINE, QUINT, QUART, QUAD, EXPO, ELASTIC, CUBIC, CIRC, BOUNCE, BACK };
enum class Ease { IN, OUT, IN_OUT, OUT_IN };

// Maps progress t in [0, 1] to the eased progress (BACK and ELASTIC overshoot).
double ease_progress(Trans trans, Ease ease, double t);

}  // namespace engine
