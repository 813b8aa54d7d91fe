#pragma once
// A number field: an inner LineEdit (named "LineEdit") and, unless hidden, up and down
// arrows on the right that step the value. Typed text is read when submitted or when the
// field loses the focus; text that is not a number puts the current value back.
#include <string>

#include "engine/ui/LineEdit.h"
#include "engine/ui/Range.h"

namespace engine {

class SpinBox : public Range {
public:
    explicit SpinBox(std::string_view name = {});
    std::string_view class_name() const override { return "SpinBox"; }
    std::string_view theme_type() const override { return "SpinBox"; }

    LineEdit* line_edit() const { return edit_; }
    bool arrows_visible() const { return arrows_; }
    void set_arrows_visible(bool on);
    bool editable() const { return editable_; }
    void set_editable(bool on);
    void set_prefix(std::string_view p);
    void set_suffix(std::string_view s);
    // Typed text counts only as ASCII digits (after trimming), read with saturation; a sign,
    // a decimal point or any other text keeps the value.
    void set_digits_only(bool on) { digits_only_ = on; }
    // The value as the field shows it.
    std::string value_text() const;
    // Reads the field's text now.
    void apply_text();

protected:
    Vec2 _get_minimum_size() const override;
    void _gui_event(const InputEvent& e) override;
    void _value_changed() override { refresh_text(); }
    void _draw() override;

private:
    void refresh_text();
    void layout_edit();
    double arrow_width() const { return arrows_ ? get_theme_constant("arrow_width") : 0.0; }

    LineEdit* edit_;
    std::string prefix_, suffix_;
    bool arrows_ = true;
    bool editable_ = true;
    bool digits_only_ = false;
    int held_arrow_ = 0;  // 1 up, -1 down
};

}  // namespace engine
