#pragma once
// Toggle buttons that share a group: at most one of them is pressed. Pressing one releases
// the others; pressing the pressed one again keeps it pressed unless allow_unpress is set.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {

class BaseButton;

class ButtonGroup : public Object {
public:
    static std::shared_ptr<ButtonGroup> make() { return std::make_shared<ButtonGroup>(); }
    std::string_view class_name() const override { return "ButtonGroup"; }

    // Emitted with the button (as an object) that got pressed.
    Signal pressed{this, "pressed"};

    bool allow_unpress() const { return allow_unpress_; }
    void set_allow_unpress(bool on) { allow_unpress_ = on; }
    // The live members, in the order they joined.
    std::vector<BaseButton*> buttons() const;
    BaseButton* pressed_button() const;

private:
    friend class BaseButton;
    void add(BaseButton* b);
    void remove(BaseButton* b);
    std::vector<ObjectId> members_;
    bool allow_unpress_ = false;
};

using ButtonGroupRef = std::shared_ptr<ButtonGroup>;

}  // namespace engine
