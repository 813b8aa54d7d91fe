#pragma once
// The editing model of a one-line text field: UTF-8 text, a caret counted in characters,
// an optional maximum length. Input is cleaned on the way in: control characters (line
// breaks, tabs, escapes) and invalid bytes never enter the text.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextEditBuffer {
public:
    const std::string& text() const { return text_; }
    size_t length() const { return chars_.size(); }
    size_t caret() const { return caret_; }
    // 0 means no limit. Lowering it cuts the text.
    size_t max_length() const { return max_length_; }
    void set_max_length(size_t n);

    // Replaces the text (cleaned and cut to the maximum); the caret goes to the end.
    // Answers whether the text changed.
    bool set_text(std::string_view utf8);
    // Inserts at the caret what still fits; answers whether anything was inserted.
    bool insert(std::string_view utf8);
    // Removes the character before (backspace) or after (erase_forward) the caret.
    bool backspace();
    bool erase_forward();
    bool clear();

    void set_caret(size_t index);
    void move_left() { set_caret(caret_ > 0 ? caret_ - 1 : 0); }
    void move_right() { set_caret(caret_ + 1); }
    void move_home() { set_caret(0); }
    void move_end() { set_caret(chars_.size()); }
    // The text before the caret (to measure where the caret is drawn).
    std::string text_before_caret() const;

    // Cleans outside text: drops invalid bytes and control characters.
    static std::u32string clean(std::string_view utf8);

private:
    void rebuild();
    std::u32string chars_;
    std::string text_;
    size_t caret_ = 0;
    size_t max_length_ = 0;
};

}  // namespace engine
