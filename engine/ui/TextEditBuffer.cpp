/*
 * Keeps one line of editable text in two forms: chars_, one element per code point, is what the
 * edits work on, and text_ is its UTF-8 copy, renewed by rebuild(). Outside text passes through
 * clean() before it reaches chars_. Between calls the caret stays within 0 and chars_.size().
 */
#include "engine/ui/TextEditBuffer.h"

#include <algorithm>

#include "engine/core/Strings.h"

namespace engine {

std::u32string TextEditBuffer::clean(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : str::utf8_decode(utf8)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;    // controls, C1 controls
        // A U+FFFD that was really typed is dropped too, since it looks the same as a decoding
        // error.
        if (c == 0xFFFD) continue;                            // what invalid bytes decode to
        if (c >= 0xD800 && c <= 0xDFFF) continue;             // lone surrogates
        if (c == 0x2028 || c == 0x2029) continue;             // line and paragraph separators
        out.push_back(c);
    }
    return out;
}

// Must follow each change to chars_, or text() answers the old string. It also pulls back a caret
// left behind a cut.
void TextEditBuffer::rebuild() {
    text_.clear();
    for (char32_t c : chars_) text_ += str::utf8_encode(c);
    caret_ = std::min(caret_, chars_.size());
}

void TextEditBuffer::set_max_length(size_t n) {
    max_length_ = n;
    if (n > 0 && chars_.size() > n) {
        chars_.resize(n);
        rebuild();
    }
}

bool TextEditBuffer::set_text(std::string_view utf8) {
    std::u32string next = clean(utf8);
    if (max_length_ > 0 && next.size() > max_length_) next.resize(max_length_);
    bool changed = next != chars_;
    chars_ = std::move(next);
    // The caret moves to the end even when the text is equal and false is returned.
    caret_ = chars_.size();
    if (changed) rebuild();
    return changed;
}

bool TextEditBuffer::insert(std::string_view utf8) {
    std::u32string add = clean(utf8);
    if (max_length_ > 0) {
        // The test keeps the unsigned subtraction from wrapping. With a maximum of 10 and 8
        // characters present, room is 2, so inserting 5 keeps the first 2.
        size_t room = chars_.size() >= max_length_ ? 0 : max_length_ - chars_.size();
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) return false;
    chars_.insert(caret_, add);
    caret_ += add.size();
    rebuild();
    return true;
}

bool TextEditBuffer::backspace() {
    if (caret_ == 0) return false;
    chars_.erase(caret_ - 1, 1);
    --caret_;
    rebuild();
    return true;
}

bool TextEditBuffer::erase_forward() {
    if (caret_ >= chars_.size()) return false;
    chars_.erase(caret_, 1);
    rebuild();
    return true;
}

bool TextEditBuffer::clear() {
    if (chars_.empty()) return false;
    chars_.clear();
    caret_ = 0;
    rebuild();
    return true;
}

// Clamping here lets move_right() pass caret_ + 1 at the end of the text.
void TextEditBuffer::set_caret(size_t index) { caret_ = std::min(index, chars_.size()); }

std::string TextEditBuffer::text_before_caret() const {
    std::string s;
    for (size_t i = 0; i < caret_; ++i) s += str::utf8_encode(chars_[i]);
    return s;
}

}  // namespace engine
