/*
 * Connects a text buffer to focus, keyboard, pointer and drawing for a single row of text. While
 * the field is focused, _input tracks which keys were already down and watches for presses
 * outside, _gui_event turns events into buffer changes, and _process blinks the caret. User edits
 * and caret moves end in edited(), which shows the caret, scrolls to it and emits text_changed if
 * the text changed. The horizontal scroll_ is shared by hit testing and drawing, so it has to be
 * refreshed whenever the text, caret, size or focus changes.
 */
#include "engine/ui/LineEdit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {
// Seconds the caret stays shown, and then hidden, so a full cycle takes 1.1.
constexpr double kBlink = 0.55;
const char* kDot = "•";
}  // namespace

LineEdit::LineEdit(std::string_view name) : Control(name) {
    set_focus_mode(FocusMode::ALL);
    set_default_cursor_shape(CursorShape::IBEAM);
    set_ignore_time_scale(true);
}

LineEdit::~LineEdit() {
    // The platform's text input is closed here, or it would stay open after the focused field is
    // gone.
    if (has_focus()) TextInput::stop();
}

void LineEdit::set_text(std::string_view t) {
    // Goes straight to the buffer and not through edited(), which is why no text_changed is
    // emitted.
    if (buffer_.set_text(t)) {
        keep_caret_visible();
        queue_redraw();
    }
}

void LineEdit::set_placeholder(std::string_view p) {
    placeholder_ = p;
    queue_redraw();
}

void LineEdit::set_max_length(size_t n) {
    buffer_.set_max_length(n);
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_editable(bool on) {
    editable_ = on;
    // The field keeps its focus but closes the text input; _draw also hides the caret while it is
    // not editable.
    if (!on && has_focus()) TextInput::stop();
    queue_redraw();
}

void LineEdit::set_secret(bool on) {
    secret_ = on;
    queue_redraw();
}

void LineEdit::set_alignment(HAlign a) {
    align_ = a;
    queue_redraw();
}

void LineEdit::set_caret_column(size_t c) {
    buffer_.set_caret(c);
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::insert_text_at_caret(std::string_view t) { edited(buffer_.insert(t)); }

std::string LineEdit::shown_text() const {
    if (!secret_) return buffer_.text();
    std::string s;
    // One dot for each unit of the buffer's length, so columns in the shown text match caret
    // columns in the buffer.
    for (size_t i = 0; i < buffer_.length(); ++i) s += kDot;
    return s;
}

// Also called with false for plain caret moves, so the caret is solid right after any key or
// press. The signal comes last, when the scroll already fits the new text.
void LineEdit::edited(bool changed) {
    caret_on_ = true;
    blink_ = 0;
    keep_caret_visible();
    queue_redraw();
    if (changed) text_changed.emit(buffer_.text());
}

void LineEdit::keep_caret_visible() {
    Font& f = Font::shared();
    int fs = get_theme_font_size();
    Rect2 content = get_theme_stylebox("normal")->content_rect({{0, 0}, size()});
    std::string before = secret_ ? std::string() : buffer_.text_before_caret();
    if (secret_)
        for (size_t i = 0; i < buffer_.caret(); ++i) before += kDot;
    double cx = f.text_width(before, fs);
    // Leaves room for the caret, which is drawn 2 wide.
    double w = content.size.x - 2;
    // Not placed yet, or not being edited: show the start.
    if (w <= 0 || !has_focus()) {
        scroll_ = 0;
        return;
    }
    // Scrolls just far enough to bring the caret inside. With w = 100 and the caret at 130,
    // scroll_ goes from 0 to 30; if the text then shrinks to a total of 110, the clamp below pulls
    // it back to 10 so no gap is left at the end.
    if (cx - scroll_ > w) scroll_ = cx - w;
    if (cx < scroll_) scroll_ = cx;
    double total = f.text_width(shown_text(), fs);
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, total - w));
}

size_t LineEdit::column_at(double x) const {
    Font& f = Font::shared();
    int fs = get_theme_font_size();
    std::vector<char32_t> cps = str::utf8_decode(shown_text());
    double acc = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        double a = f.advance(cps[i], fs);
        // The middle of a character decides the side. With characters 10 wide, x = 14 gives column
        // 1 and x = 16 gives column 2. A negative x gives 0, and one past the text gives the end.
        if (x < acc + a * 0.5) return i;
        acc += a;
    }
    return cps.size();
}

Vec2 LineEdit::_get_minimum_size() const {
    Font& f = Font::shared();
    int fs = get_theme_font_size();
    Vec2 s = get_theme_stylebox("normal")->minimum_size();
    double chars = std::max(1.0, get_theme_constant("minimum_character_width"));
    return {s.x + chars * f.advance(U'M', fs), s.y + f.line_height(fs)};
}

void LineEdit::_gui_event(const InputEvent& e) {
    if (e.is_mouse_button() && e.button == MouseButton::LEFT) {
        // Releases are accepted as well as presses, so neither half of a click goes on to others.
        accept_event();
        if (e.pressed) {
            Rect2 content = get_theme_stylebox("normal")->content_rect({{0, 0}, size()});
            buffer_.set_caret(column_at(e.position.x - content.position.x + scroll_));
            // A press on the focused field opens the keyboard again if it was closed.
            if (has_focus() && editable_ && !TextInput::active()) TextInput::start(screen_rect());
            edited(false);
        }
        return;
    }
    if (!has_focus()) return;
    if (e.is_text()) {
        accept_event();
        // The event is accepted even when its text is dropped, so it does not reach anything else.
        if (editable_ && !stale_text_) edited(buffer_.insert(e.text));
        return;
    }
    // Escape and Tab are left unaccepted for others to handle. Other keys are accepted below,
    // releases and unused keys included.
    if (!e.is_key() || e.key == Key::ESCAPE || e.key == Key::TAB) return;
    accept_event();
    // A repeat of a key held from before the focus edits nothing.
    if (!e.pressed || (e.echo && held_from_before(e.key))) return;
    switch (e.key) {
        case Key::BACKSPACE:
            if (editable_) edited(buffer_.backspace());
            break;
        case Key::DELETE:
            if (editable_) edited(buffer_.erase_forward());
            break;
        case Key::LEFT: buffer_.move_left(); edited(false); break;
        case Key::RIGHT: buffer_.move_right(); edited(false); break;
        case Key::HOME: buffer_.move_home(); edited(false); break;
        case Key::END: buffer_.move_end(); edited(false); break;
        case Key::ENTER:
            // Holding Enter submits once, since repeats are skipped.
            if (!e.echo) text_submitted.emit(buffer_.text());
            break;
        default: break;
    }
}

bool LineEdit::held_from_before(Key k) const {
    return std::find(held_at_focus_.begin(), held_at_focus_.end(), k) != held_at_focus_.end();
}

// Suppose W is held when the focus arrives: its repeats set stale_text_ and their text is dropped.
// Pressing A clears the flag, so "a" goes in, and a further repeat of W sets it again. Once the
// last such key is released, the flag is cleared.
void LineEdit::note_key(const InputEvent& e) {
    if (!e.pressed) {
        std::erase(held_at_focus_, e.key);
        if (held_at_focus_.empty()) stale_text_ = false;
        return;
    }
    // A fresh press, or a repeat of a key pressed while focused, types again.
    stale_text_ = e.echo && held_from_before(e.key);
}

void LineEdit::_input(const InputEvent& e) {
    // Every key, whoever gets it: the text the platform makes of a key arrives after it.
    if (e.is_key() && has_focus()) note_key(e);
    // A press outside takes the focus away (and closes the keyboard).
    if (!e.is_pointer_press() || !has_focus()) return;
    if (!screen_rect().has_point(e.global_position)) release_focus();
}

void LineEdit::_process(double delta) {
    blink_ += delta;
    if (blink_ >= kBlink) {
        // Keeps the remainder so the rhythm does not drift. A long frame flips the caret once: 1.3
        // leaves 0.2.
        blink_ = std::fmod(blink_, kBlink);
        caret_on_ = !caret_on_;
        queue_redraw();
    }
}

void LineEdit::_focus_changed() {
    bool f = has_focus();
    set_process(f);
    // Input and processing run just while focused, so an idle field costs nothing per frame.
    set_process_input(f);
    caret_on_ = true;
    blink_ = 0;
    if (f) buffer_.move_end();
    held_at_focus_ = f ? Input::keys_held() : std::vector<Key>();
    // Starts out stale if any key is down, because the text of that key may arrive before its next
    // key event.
    stale_text_ = !held_at_focus_.empty();
    // Needs the caret moved first on gaining focus; on losing it, this resets the scroll to the
    // start.
    keep_caret_visible();
    if (f && editable_) TextInput::start(screen_rect());
    else if (!f) TextInput::stop();
    queue_redraw();
}

void LineEdit::_draw() {
    Rect2 box({0, 0}, size());
    const char* style = !editable_ ? "read_only" : has_focus() ? "focus" : "normal";
    get_theme_stylebox(style)->draw(*this, box);
    // Always taken from the "normal" style, as in the hit test and the scrolling, so text does not
    // shift when the drawn style changes.
    Rect2 content = get_theme_stylebox("normal")->content_rect(box);
    Font& f = Font::shared();
    int fs = get_theme_font_size();
    double lh = f.line_height(fs);
    double baseline = content.position.y + std::floor((content.size.y - lh) * 0.5) + f.ascent(fs);
    std::string shown = shown_text();
    bool empty = shown.empty();
    if (empty) {
        if (!placeholder_.empty()) {
            // The placeholder is cut to the field rather than spilling out.
            std::vector<char32_t> cps = str::utf8_decode(placeholder_);
            double acc = 0;
            size_t keep = 0;
            for (; keep < cps.size(); ++keep) {
                double a = f.advance(cps[keep], fs);
                if (acc + a > content.size.x) break;
                acc += a;
            }
            cps.resize(keep);
            double x = content.position.x;
            if (align_ == HAlign::CENTER) x += std::floor((content.size.x - acc) * 0.5);
            else if (align_ == HAlign::RIGHT) x = content.end().x - acc;
            draw_string({x, baseline}, str::utf8_encode(cps), fs, get_theme_color("font_placeholder_color"));
        }
    }
    double total = f.text_width(shown, fs);
    double offset = 0;
    // Alignment applies only to text that fits; longer text is placed by scroll_ alone.
    if (total <= content.size.x) {
        if (align_ == HAlign::CENTER) offset = std::floor((content.size.x - total) * 0.5);
        else if (align_ == HAlign::RIGHT) offset = content.size.x - total;
    }
    double caret_x = 0;
    if (!empty) {
        // Only the characters inside the field are drawn.
        std::vector<char32_t> cps = str::utf8_decode(shown);
        double acc = 0, first_x = -1;
        // Both start at the end, where first == cps.size() means none found yet. In a field 100
        // wide with characters of 30 and a scroll of 20, character 0 starts at -20 and is skipped,
        // 1 to 3 fill 10 to 100, and 4 would end at 130, so last is 4. The half pixel of slack
        // keeps rounding from dropping edge characters.
        size_t first = cps.size(), last = cps.size();
        for (size_t i = 0; i < cps.size(); ++i) {
            double a = f.advance(cps[i], fs);
            double x0 = acc - scroll_, x1 = acc + a - scroll_;
            if (x0 >= -0.5 && first == cps.size()) {
                first = i;
                first_x = x0;
            }
            if (x1 > content.size.x + 0.5 && first != cps.size()) {
                last = i;
                break;
            }
            acc += a;
        }
        if (first < last) {
            std::u32string part(cps.begin() + long(first), cps.begin() + long(last));
            std::string text;
            for (char32_t c : part) text += str::utf8_encode(c);
            Color col = get_theme_color(editable_ ? "font_color" : "font_uneditable_color");
            draw_string({content.position.x + offset + first_x, baseline}, text, fs, col);
        }
    }
    if (has_focus() && editable_ && caret_on_) {
        std::string before;
        if (secret_) {
            for (size_t i = 0; i < buffer_.caret(); ++i) before += kDot;
        } else {
            before = buffer_.text_before_caret();
        }
        caret_x = f.text_width(before, fs) - scroll_;
        // Clamped so the whole caret stays inside the content, even at the end of a full field.
        double x = std::clamp(content.position.x + offset + caret_x, content.position.x, content.end().x - 2);
        double top = content.position.y + std::floor((content.size.y - lh) * 0.5);
        draw_rect({x, top + 2, 2, lh - 4}, get_theme_color("caret_color"));
    }
}

}  // namespace engine
