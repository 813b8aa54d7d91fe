/*
 * Holds the margin arithmetic and the change notice shared by all styles. Objects register through
 * note_user, and an edit calls one global hook for each of them that is still alive.
 */
#include "engine/ui/StyleBox.h"

#include <cmath>

namespace engine {

namespace {
std::function<void(ObjectId)>& change_hook() {
    static std::function<void(ObjectId)> hook;
    return hook;
}
}  // namespace

void StyleBox::set_change_hook(std::function<void(ObjectId)> hook) { change_hook() = std::move(hook); }

void StyleBox::note_user(ObjectId id) const {
    if (!id.valid()) return;
    // Registering again is harmless, as each id is kept once.
    for (ObjectId u : users_)
        if (u == id) return;
    // Forget the users that are gone before the list grows.
    if (users_.size() >= 8 && users_.size() == users_.capacity())
        std::erase_if(users_, [](ObjectId u) { return !is_instance_valid(u); });
    users_.push_back(id);
}

void StyleBox::changed() {
    if (users_.empty()) return;
    std::erase_if(users_, [](ObjectId u) { return !is_instance_valid(u); });
    if (!change_hook()) return;
    // The hook runs over a copy, because a callback that reaches note_user could reallocate users_
    // during the loop.
    std::vector<ObjectId> users = users_;
    for (ObjectId u : users) change_hook()(u);
}

void StyleBox::set_content_margin(Side s, double v) {
    // Any negative margin selects the style's default, so a non-finite value falls back to it.
    if (!std::isfinite(v)) v = -1;
    margins_[s] = v;
    changed();
}

void StyleBox::set_content_margin_all(double v) {
    if (!std::isfinite(v)) v = -1;
    for (double& m : margins_) m = v;
    changed();
}

Vec2 StyleBox::minimum_size() const {
    return {content_margin(SIDE_LEFT) + content_margin(SIDE_RIGHT), content_margin(SIDE_TOP) + content_margin(SIDE_BOTTOM)};
}

Rect2 StyleBox::content_rect(const Rect2& r) const {
    double l = content_margin(SIDE_LEFT), t = content_margin(SIDE_TOP);
    // Margins wider than the rectangle give a size of zero, never a negative one.
    double w = std::max(0.0, r.size.x - l - content_margin(SIDE_RIGHT));
    double h = std::max(0.0, r.size.y - t - content_margin(SIDE_BOTTOM));
    return {r.position.x + l, r.position.y + t, w, h};
}

}  // namespace engine
