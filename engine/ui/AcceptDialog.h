#pragma once
// A message dialog over a dimmed screen: a title, wrapped text, room for custom content
// and an OK button, in a panel of a chosen size centred on the screen. The first press of
// OK emits confirmed once and closes the dialog (freed at the end of the frame, unless
// free_on_close is off, when it only hides). Escape closes it as a cancel when enabled.
//
// Nodes: Dim, Center/Panel/Body/{Title, Text, Content, Buttons/OkButton}.
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"

namespace engine {

class AcceptDialog : public Control {
public:
    explicit AcceptDialog(std::string_view name = {});
    std::string_view class_name() const override { return "AcceptDialog"; }
    std::string_view theme_type() const override { return "AcceptDialog"; }

    Signal confirmed{this, "confirmed"};
    Signal canceled{this, "canceled"};

    void set_title(std::string_view t);
    void set_text(std::string_view t);
    void set_ok_button_text(std::string_view t);
    // The panel's size (its content may make it larger).
    void set_dialog_size(Vec2 size);
    // Closes with Escape (as a cancel); on by default.
    void set_close_on_escape(bool on) { escape_ = on; }
    // A tap on the dim closes it (as a cancel); off by default (the dim swallows taps).
    void set_dim_closes(bool on);
    void set_free_on_close(bool on) { free_on_close_ = on; }

    Label* title_label() const { return title_; }
    Label* text_label() const { return text_; }
    Button* ok_button() const { return ok_; }
    // Custom content goes here, between the text and the buttons.
    VBoxContainer* content() const { return content_; }
    HBoxContainer* button_row() const { return buttons_; }
    PanelContainer* panel() const { return panel_; }
    DimOverlay* dim() const { return dim_; }

    // Shows it (after being hidden) and centres the panel.
    void popup_centered(Vec2 size = {});
    bool is_closed() const { return closed_; }
    // Presses as the buttons do (tests and keyboard).
    void confirm();
    void cancel();

    void _input(const InputEvent& e) override;

protected:
    void close();
    HBoxContainer* buttons_;

private:
    DimOverlay* dim_;
    PanelContainer* panel_;
    VBoxContainer* body_;
    Label* title_;
    Label* text_;
    VBoxContainer* content_;
    Button* ok_;
    bool escape_ = true;
    bool free_on_close_ = true;
    bool closed_ = false;
};

}  // namespace engine
