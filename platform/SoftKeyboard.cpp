/*
 * Draws a grid of keys and turns each press into an edit of the field held weakly in target_.
 * Opening picks the layout, stores the target and shows the panel; a press then goes through 按键,
 * which dispatches on the caption to emit a signal, flip shift or edit the text. Captions are the
 * identity of the keys, so layout, lookup and dispatch must agree on the same strings. A change of
 * mode frees the old buttons, so a pointer to one must not be kept across it.
 */
#include "platform/SoftKeyboard.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "platform/CloudSaveService.h"

namespace cloud {

using namespace engine;

namespace {

constexpr double kKeyHeight = 62;
constexpr std::string_view kSpace = "空格";

StyleBoxFlatRef key_style(Color bg, Color border) {
    auto s = StyleBoxFlat::make_rounded(bg, 8, 1, border);
    s->set_content_margin_all(2);
    return s;
}

}  // namespace

SoftKeyboard::SoftKeyboard() {
    set_name("软键盘");
    auto panel = StyleBoxFlat::make(Color::rgba8(0x10, 0x12, 0x18, 0xF8));
    panel->set_border_width(SIDE_TOP, 2);
    panel->set_border_color(UiColors::GOLD_MUTED.with_alpha(0.7));
    panel->set_content_margin_all(10);
    set_style(panel);
    set_visibility(Visibility::COLLAPSED);
    rows_ = add_child(new VBoxContainer("按键区"));
    rows_->set_separation(8);
    build("letter");
}

Button* SoftKeyboard::add_key(Control* row, std::string_view caption, double width_ratio) {
    auto* b = row->add_child(new Button({}, caption));
    b->set_focus_mode(FocusMode::NONE);  // the text field keeps the focus
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_stretch_ratio(width_ratio);
    b->set_custom_minimum_size({0, kKeyHeight});
    b->set_font_size(26);
    // size() counts UTF-8 bytes: "a" and "7" have one and are plain, while "⌫" has three and
    // counts as special.
    const bool special = caption.size() > 1 && caption != "_";
    Color bg = special ? Color::rgba8(0x3A, 0x33, 0x22) : UiColors::BUTTON;
    Color border = special ? UiColors::GOLD_MUTED.with_alpha(0.8) : UiColors::LINE;
    if (caption == 确认键) {
        bg = Color::rgba8(0x8A, 0x6A, 0x1E);
        border = UiColors::GOLD;
    }
    b->add_theme_stylebox_override("normal", key_style(bg, border));
    b->add_theme_stylebox_override("hover", key_style(bg.lightened(0.12), border));
    b->add_theme_stylebox_override("pressed", key_style(bg.darkened(0.25), border));
    b->add_theme_stylebox_override("hover_pressed", key_style(bg.darkened(0.25), border));
    if (special) b->set_font_size(22);
    std::string key(caption);
    // The caption is read at the moment of the press, so a letter key types "A" once shift has
    // changed its text.
    b->pressed.connect(Callable(this, "key_" + key, [this, b] { 按键(b->text()); }));
    return b;
}

void SoftKeyboard::build(std::string_view mode) {
    // Reopening in the same mode keeps the buttons and the shift state; mode_ starts empty, which
    // lets the constructor's first call through.
    if (mode == mode_) return;
    mode_ = mode;
    upper_ = false;
    // These raw pointers refer to buttons that are about to be freed with their rows, so they are
    // dropped first.
    letter_keys_.clear();
    // The loop walks a copy of the child list, so freeing the rows cannot disturb the iteration.
    for (Node* row : std::vector<Node*>(rows_->children())) row->free();
    auto row = [this] {
        auto* r = rows_->add_child(new HBoxContainer());
        r->set_separation(6);
        return r;
    };
    if (mode_ == "number") {
        static const char* const lines[] = {"123", "456", "789"};
        for (const char* line : lines) {
            auto* r = row();
            for (const char* c = line; *c; ++c) add_key(r, std::string(1, *c));
        }
        auto* last = row();
        add_key(last, 关闭键);
        add_key(last, "0");
        add_key(last, 退格键);
        // This key sits directly in the column instead of in a row, which is why 键按钮 also tests
        // the direct children of rows_.
        add_key(rows_, 确认键)->set_h_size_flags(SIZE_FILL);
        return;
    }
    static const char* const lines[] = {"1234567890", "qwertyuiop", "asdfghjkl"};
    for (const char* line : lines) {
        auto* r = row();
        for (const char* c = line; *c; ++c) {
            Button* b = add_key(r, std::string(1, *c));
            if (*c >= 'a' && *c <= 'z') letter_keys_.push_back(b);
        }
    }
    auto* r4 = row();
    add_key(r4, 大写键, 1.4);
    for (const char* c = "zxcvbnm"; *c; ++c) letter_keys_.push_back(add_key(r4, std::string(1, *c)));
    add_key(r4, 退格键, 1.4);
    auto* r5 = row();
    add_key(r5, 关闭键, 2.0);
    add_key(r5, "_", 1.0);
    add_key(r5, kSpace, 3.0);
    add_key(r5, 确认键, 2.6);
}

void SoftKeyboard::refresh_captions() {
    for (Button* b : letter_keys_) {
        std::string t = b->text();
        b->set_text(upper_ ? str::to_upper_ascii(t) : str::to_lower_ascii(t));
    }
    // The number layout has no shift key, so the lookup gives null when 大写键 is pressed by caption
    // in that mode.
    if (Button* shift = 键按钮(大写键)) {
        shift->set_toggle_mode(true);
        shift->set_pressed_no_signal(upper_);
    }
}

void SoftKeyboard::打开(LineEdit* 输入框, std::string_view 模式) {
    if (!已启用 || 输入框 == nullptr) return;
    build(模式 == "number" ? "number" : "letter");
    target_ = Weak<LineEdit>(输入框);
    set_visibility(Visibility::VISIBLE);
}

void SoftKeyboard::关闭() {
    target_ = Weak<LineEdit>();
    set_visibility(Visibility::COLLAPSED);
}

SoftKeyboard* SoftKeyboard::载入(const Node& 宿主, std::string_view 来源) {
    SceneTree* t = 宿主.tree();
    Node* kb = nullptr;
    if (t != nullptr && t->scenes().has(软键盘场景)) kb = t->scenes().instantiate(软键盘场景);
    auto* keys = dynamic_cast<SoftKeyboard*>(kb);
    if (keys == nullptr) {
        // An instance of another type has no owner once null is returned, so it is freed here.
        if (kb != nullptr) kb->free();
        Log::error(format("[%s] 无法加载软键盘场景: %s", std::string(来源), 软键盘场景));
    }
    return keys;
}

void SoftKeyboard::自动绑定输入框(LineEdit* 输入框, std::string_view 模式) {
    if (输入框 == nullptr) return;
    // The handlers run after this call has returned, so they hold a weak reference to the field
    // and their own copy of the mode, whose view may be gone by then.
    const Weak<LineEdit> field(输入框);
    const std::string mode(模式);
    输入框->focus_entered.connect(Callable(this, "_自动打开", [this, field, mode] {
        if (LineEdit* f = field.get()) 打开(f, mode);
    }));
    // 关闭 leaves the focus where it is, so focus_entered alone would not reopen the keyboard on
    // that field; a pointer press does.
    输入框->add_gui_input_handler(this, [this, field, mode](const InputEvent& e) {
        if (!e.is_pointer_press()) return;
        if (LineEdit* f = field.get()) 打开(f, mode);
    });
}

Button* SoftKeyboard::键按钮(std::string_view 键) const {
    for (Node* row : rows_->children()) {
        if (auto* b = dynamic_cast<Button*>(row)) {
            if (b->text() == 键) return b;
            continue;
        }
        for (Node* k : row->children())
            if (auto* b = dynamic_cast<Button*>(k); b && b->text() == 键) return b;
    }
    return nullptr;
}

void SoftKeyboard::按键(std::string_view 键) {
    if (键 == 确认键) {
        确认按下.emit();
    } else if (键 == 关闭键) {
        关闭按下.emit();
    } else if (键 == 大写键) {
        upper_ = !upper_;
        refresh_captions();
    } else if (键 == 退格键) {
        backspace();
    } else if (键 == kSpace) {
        type(" ");
    } else if (!键.empty()) {
        // No button lookup happens here, so a caption that is not on the current layout is typed
        // as well.
        type(键);
    }
}

void SoftKeyboard::type(std::string_view text) {
    LineEdit* edit = target_.get();
    if (edit == nullptr || !edit->editable()) return;
    edit->insert_text_at_caret(text);
}

void SoftKeyboard::backspace() {
    LineEdit* edit = target_.get();
    if (edit == nullptr || !edit->editable()) return;
    const size_t caret = edit->caret_column();
    if (caret == 0) return;
    // The caret counts code points, not bytes, so the text is decoded before one is removed: with
    // "a中b" and caret 2, index 1 goes, leaving "ab" and caret 1.
    std::vector<char32_t> cps = str::utf8_decode(edit->text());
    // A caret beyond the decoded text would put the erase index outside the vector.
    if (caret > cps.size()) return;
    cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(caret - 1));
    edit->set_text(str::utf8_encode(cps));
    edit->set_caret_column(caret - 1);
    // Listeners are told after both text and caret are in place, so a handler that reads the field
    // sees the finished edit.
    edit->text_changed.emit(edit->text());
}

}  // namespace cloud
