/*
 * Holds a finite value inside bounds and on a step grid. Writes go through store, which corrects
 * the value and reports whether it changed; set_value adds the signal. Changing the bounds or the
 * step stores the current value again, so that may emit too.
 */
#include "engine/ui/Range.h"

#include <algorithm>
#include <cmath>

namespace engine {

Range::Range(std::string_view name) : Control(name) {}

double Range::clamp_and_snap(double v) const {
    if (!std::isfinite(v)) return value_;
    // Steps count from the minimum: min 1, step 4 turns 6 into 5. The limits come afterwards, so a
    // maximum off the grid stays reachable.
    if (step_ > 0) v = min_ + std::round((v - min_) / step_) * step_;
    if (!allow_greater_) v = std::min(v, max_);
    if (!allow_lesser_) v = std::max(v, min_);
    return v;
}

bool Range::store(double v) {
    v = clamp_and_snap(v);
    if (v == value_) return false;
    value_ = v;
    queue_redraw();
    _value_changed();
    return true;
}

void Range::set_value(double v) {
    if (store(v)) value_changed.emit(value_);
}

void Range::set_value_no_signal(double v) { store(v); }

// A minimum above the maximum takes the maximum along.
void Range::set_min(double v) { set_range(v, std::max(v, max_)); }
void Range::set_max(double v) { set_range(std::min(v, min_), v); }

void Range::set_range(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    if (hi < lo) std::swap(lo, hi);
    min_ = lo;
    max_ = hi;
    queue_redraw();
    set_value(value_);
}

void Range::set_step(double s) {
    step_ = std::isfinite(s) && s > 0 ? s : 0;
    set_value(value_);
}

double Range::ratio() const {
    if (max_ <= min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

void Range::set_ratio(double r) {
    if (!std::isfinite(r)) return;
    set_value(min_ + std::clamp(r, 0.0, 1.0) * (max_ - min_));
}

}  // namespace engine
