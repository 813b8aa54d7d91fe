#pragma once
// A one-line text field. A press gives it the focus (which opens the platform's text input,
// the on-screen keyboard on phones); typed UTF-8 text arrives as TEXT events; Backspace,
// Delete, Left, Right, Home and End edit; Enter emits text_submitted. A press anywhere else
// takes the focus away. While focused it keeps key presses from the game's shortcuts.
// Keys already held when it takes the focus type nothing: their repeats (and the characters
// the platform makes of them) are dropped until they are let go or another key is pressed.
// Signals: text_changed(text) on edits by the user, text_submitted(text), and the focus
// signals of Control.
#include <string>
#include <vector>

#include "engine/ui/Control.h"
#include "engine/ui/TextEditBuffer.h"

namespace engine {

class LineEdit : public Control {
public:
    explicit LineEdit(std::string_view name = {});
    ~LineEdit() override;
    std::string_view class_name() const override { return "LineEdit"; }
    std::string_view theme_type() const override { return "LineEdit"; }

    Signal text_changed{this, "text_changed"};
    Signal text_submitted{this, "text_submitted"};

    const std::string& text() const { return buffer_.text(); }
    // Sets the text without text_changed (like any change made by code).
    void set_text(std::string_view t);
    void clear() { set_text(""); }
    const std::string& placeholder() const { return placeholder_; }
    void set_placeholder(std::string_view p);
    size_t max_length() const { return buffer_.max_length(); }
    void set_max_length(size_t n);
    bool editable() const { return editable_; }
    void set_editable(bool on);
    bool secret() const { return secret_; }
    // Shows dots instead of the characters (passwords).
    void set_secret(bool on);
    HAlign alignment() const { return align_; }
    void set_alignment(HAlign a);
    size_t caret_column() const { return buffer_.caret(); }
    void set_caret_column(size_t c);
    // Inserts at the caret as typing does (text_changed when something went in).
    void insert_text_at_caret(std::string_view t);
    void set_font_size(int px) { add_theme_font_size_override("font_size", px); }

    void _input(const InputEvent& e) override;
    void _process(double delta) override;

protected:
    Vec2 _get_minimum_size() const override;
    void _gui_event(const InputEvent& e) override;
    void _focus_changed() override;
    void _size_changed() override {
        keep_caret_visible();
        queue_redraw();
    }
    void _draw() override;

private:
    std::string shown_text() const;
    void edited(bool changed);
    void keep_caret_visible();
    size_t column_at(double x) const;
    // Follows the keys while focused (every key event, before the field is handed it).
    void note_key(const InputEvent& e);
    bool held_from_before(Key k) const;

    // Keys that were down when the focus came and have not been let go since.
    std::vector<Key> held_at_focus_;
    // The last key that went down was one of those (a repeat): the text it makes is dropped.
    bool stale_text_ = false;

    TextEditBuffer buffer_;
    std::string placeholder_;
    HAlign align_ = HAlign::LEFT;
    bool editable_ = true;
    bool secret_ = false;
    bool caret_on_ = true;
    double blink_ = 0;
    double scroll_ = 0;
};

}  // namespace engine
