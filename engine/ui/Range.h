#pragma once
// A value between a minimum and a maximum, snapped to a step (0: no snapping).
// value_changed(value) is emitted on every change made through set_value.
#include "engine/ui/Control.h"

namespace engine {

class Range : public Control {
public:
    explicit Range(std::string_view name = {});
    std::string_view class_name() const override { return "Range"; }

    Signal value_changed{this, "value_changed"};

    double value() const { return value_; }
    void set_value(double v);
    void set_value_no_signal(double v);
    double min_value() const { return min_; }
    double max_value() const { return max_; }
    void set_min(double v);
    void set_max(double v);
    void set_range(double min, double max);
    double step() const { return step_; }
    void set_step(double s);
    bool allow_greater() const { return allow_greater_; }
    bool allow_lesser() const { return allow_lesser_; }
    void set_allow_greater(bool on) { allow_greater_ = on; }
    void set_allow_lesser(bool on) { allow_lesser_ = on; }
    // Where the value sits between min and max, 0 to 1.
    double ratio() const;
    void set_ratio(double r);
    // The value set_value would store.
    double clamp_and_snap(double v) const;

protected:
    virtual void _value_changed() {}

private:
    bool store(double v);
    double min_ = 0, max_ = 100, step_ = 1, value_ = 0;
    bool allow_greater_ = false, allow_lesser_ = false;
};

}  // namespace engine
