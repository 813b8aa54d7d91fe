#pragma once
// A message dialog with a cancel button too: cancel (or Escape) emits canceled once.
#include "engine/ui/AcceptDialog.h"

namespace engine {

class ConfirmationDialog : public AcceptDialog {
public:
    explicit ConfirmationDialog(std::string_view name = {});
    std::string_view class_name() const override { return "ConfirmationDialog"; }

    void set_cancel_button_text(std::string_view t);
    Button* cancel_button() const { return cancel_; }

private:
    Button* cancel_;
};

}  // namespace engine
