/*
 * Tracks group members by object id instead of pointer, so a lookup skips buttons that no longer
 * exist.
 */
#include "engine/ui/ButtonGroup.h"

#include <algorithm>

#include "engine/ui/BaseButton.h"

namespace engine {

void ButtonGroup::add(BaseButton* b) {
    if (!b) return;
    // Joining twice keeps the first position and adds no duplicate.
    if (std::find(members_.begin(), members_.end(), b->id()) == members_.end()) members_.push_back(b->id());
}

void ButtonGroup::remove(BaseButton* b) {
    if (b) std::erase(members_, b->id());
}

std::vector<BaseButton*> ButtonGroup::buttons() const {
    // A fresh list, so callers can loop over it while members_ changes.
    std::vector<BaseButton*> out;
    for (ObjectId id : members_)
        if (BaseButton* b = Weak<BaseButton>::from_id(id).get()) out.push_back(b);
    return out;
}

BaseButton* ButtonGroup::pressed_button() const {
    for (BaseButton* b : buttons())
        if (b->is_toggle_mode() && b->is_pressed()) return b;
    return nullptr;
}

}  // namespace engine
