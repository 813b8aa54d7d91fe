/*
 * Builds a dialog from a dimming overlay and a centred panel with title, text, content and a
 * button row, then reports how it was answered. The OK button leads to confirm; Escape and the
 * overlay, where enabled, lead to cancel. Both go through close, whose closed_ flag lets one
 * opening give at most one answer until popup_centered clears it.
 */
#include "engine/ui/AcceptDialog.h"

#include "engine/scene/SceneTree.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/Popups.h"

namespace engine {

AcceptDialog::AcceptDialog(std::string_view name) : Control(name) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    set_process_input(true);

    dim_ = add_child(new DimOverlay("Dim"));
    auto* center = add_child(new CenterContainer("Center"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // Center spans the whole area and is added after the overlay, so it must let the mouse through
    // for clicks beside the panel to reach dim_.
    center->set_mouse_filter(MouseFilter::IGNORE);
    panel_ = center->add_child(new PanelContainer("Panel"));
    panel_->add_to_group(Popups::body_group);
    // Theme values are looked up on the dialog itself and handed to the inner parts as overrides.
    panel_->add_theme_stylebox_override("panel", get_theme_stylebox("panel"));
    body_ = panel_->add_child(new VBoxContainer("Body"));
    body_->add_theme_constant_override("separation", get_theme_constant("separation"));
    title_ = body_->add_child(new Label("Title"));
    title_->set_horizontal_alignment(HAlign::CENTER);
    title_->add_theme_color_override("font_color", get_theme_color("title_color"));
    title_->add_theme_font_size_override("font_size", get_theme_font_size("title_font_size"));
    title_->set_autowrap(true);
    title_->hide();
    text_ = body_->add_child(new Label("Text"));
    text_->set_autowrap(true);
    text_->set_v_size_flags(SIZE_EXPAND_FILL);
    text_->hide();
    content_ = body_->add_child(new VBoxContainer("Content"));
    buttons_ = body_->add_child(new HBoxContainer("Buttons"));
    buttons_->set_alignment(BoxAlign::CENTER);
    buttons_->add_theme_constant_override("separation", get_theme_constant("buttons_separation"));
    ok_ = buttons_->add_child(new Button("OkButton", "确定"));
    ok_->set_custom_minimum_size({160, 64});
    ok_->pressed.connect(Callable(this, "_on_ok", [this] { confirm(); }));
}

void AcceptDialog::set_title(std::string_view t) {
    title_->set_text(t);
    title_->set_visible(!t.empty());
}

void AcceptDialog::set_text(std::string_view t) {
    text_->set_text(t);
    text_->set_visible(!t.empty());
}

void AcceptDialog::set_ok_button_text(std::string_view t) { ok_->set_text(t); }

void AcceptDialog::set_dialog_size(Vec2 size) { panel_->set_custom_minimum_size(size); }

void AcceptDialog::set_dim_closes(bool on) {
    dim_->set_mode(on ? DimOverlay::Mode::CLOSE : DimOverlay::Mode::SWALLOW);
    // Switching off also replaces the old handler with an empty one.
    dim_->set_close_handler(on ? std::function<void()>([this] { cancel(); }) : std::function<void()>());
}

void AcceptDialog::popup_centered(Vec2 size) {
    // One positive side is enough to apply both: {400, 0} sets a minimum width of 400 and no
    // minimum height, while {0, 0} keeps the earlier size.
    if (size.x > 0 || size.y > 0) set_dialog_size(size);
    closed_ = false;
    show();
}

// Emits nothing itself, so calling it directly dismisses the dialog without an answer.
void AcceptDialog::close() {
    closed_ = true;
    if (free_on_close_) queue_free();
    else hide();
}

void AcceptDialog::confirm() {
    if (closed_) return;
    // Closing comes before the signal, so a handler that calls popup_centered on a reusable dialog
    // leaves it open.
    close();
    confirmed.emit();
}

void AcceptDialog::cancel() {
    if (closed_) return;
    close();
    canceled.emit();
}

void AcceptDialog::_input(const InputEvent& e) {
    if (!escape_ || closed_ || !e.is_key_press(Key::ESCAPE) || !is_visible_in_tree()) return;
    // Marked before cancel, whose handlers run arbitrary code, so this Escape press is already
    // claimed by then.
    if (SceneTree* t = tree()) t->set_input_as_handled();
    cancel();
}

}  // namespace engine
