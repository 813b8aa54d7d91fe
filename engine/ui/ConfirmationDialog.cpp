#include "engine/ui/ConfirmationDialog.h"

namespace engine {

ConfirmationDialog::ConfirmationDialog(std::string_view name) : AcceptDialog(name) {
    cancel_ = buttons_->add_child(new Button("CancelButton", "取消"));
    cancel_->set_custom_minimum_size({160, 64});
    // Cancel on the left, confirm on the right.
    buttons_->move_child(cancel_, 0);
    cancel_->pressed.connect(Callable(this, "_on_cancel", [this] { cancel(); }));
}

void ConfirmationDialog::set_cancel_button_text(std::string_view t) { cancel_->set_text(t); }

}  // namespace engine
