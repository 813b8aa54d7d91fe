/*
 * Turns anchors, offsets, minimum sizes and container placement into one stored rectangle, and
 * handles pointer, focus and theme for it. Anchor and offset setters only mark the control through
 * queue_layout; apply_anchors or a container's set_rect_from_layout computes the rectangle later,
 * and both end in commit_rect, which passes a size change on to children, hooks and signals.
 * Minimum sizes are cached, and update_minimum_size clears the caches up through container
 * parents. Theme reads go from the control's overrides through the themes of its parents to the
 * default theme.
 */
#include "engine/ui/Control.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/InputRouter.h"
#include "engine/render/Canvas.h"
#include "engine/render/SubView.h"
#include "engine/scene/NodeCast.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/StyleBoxEmpty.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Shared by all controls: the last one entered writes both values, and they are reset only while
// that control is still the owner.
CursorShape g_cursor = CursorShape::ARROW;
ObjectId g_cursor_owner;

// Lets the vector setters turn away NaN and infinity, which would otherwise carry into each sum
// made from the stored value.
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct PresetAnchors {
    double l, t, r, b;
};

// Equal anchors on an axis pin the control to a line, while 0 and 1 stretch it with the parent.
// TOP_WIDE spans the width (l 0, r 1) but has both vertical anchors at 0, so its height comes from
// the offsets alone.
PresetAnchors preset_anchors(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::TOP_LEFT: return {0, 0, 0, 0};
        case LayoutPreset::TOP_RIGHT: return {1, 0, 1, 0};
        case LayoutPreset::BOTTOM_LEFT: return {0, 1, 0, 1};
        case LayoutPreset::BOTTOM_RIGHT: return {1, 1, 1, 1};
        case LayoutPreset::CENTER_LEFT: return {0, 0.5, 0, 0.5};
        case LayoutPreset::CENTER_TOP: return {0.5, 0, 0.5, 0};
        case LayoutPreset::CENTER_RIGHT: return {1, 0.5, 1, 0.5};
        case LayoutPreset::CENTER_BOTTOM: return {0.5, 1, 0.5, 1};
        case LayoutPreset::CENTER: return {0.5, 0.5, 0.5, 0.5};
        case LayoutPreset::LEFT_WIDE: return {0, 0, 0, 1};
        case LayoutPreset::TOP_WIDE: return {0, 0, 1, 0};
        case LayoutPreset::RIGHT_WIDE: return {1, 0, 1, 1};
        case LayoutPreset::BOTTOM_WIDE: return {0, 1, 1, 1};
        case LayoutPreset::VCENTER_WIDE: return {0, 0.5, 1, 0.5};
        case LayoutPreset::HCENTER_WIDE: return {0.5, 0, 0.5, 1};
        case LayoutPreset::FULL_RECT: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}

// Offsets along one axis for anchors a0..a1, a length, a margin and the parent's length.
void preset_offsets(double a0, double a1, double len, double margin, double& o0, double& o1) {
    // Exact comparison works because preset_anchors yields just 0, 0.5 and 1. With length 100 and
    // margin 10 the offsets are 10 and 110 at the start, -110 and -10 at the end, -50 and 50 in
    // the centre (margin unused), and 10 and -10 when stretched (length unused).
    if (a0 == 0 && a1 == 0) {
        o0 = margin;
        o1 = margin + len;
    } else if (a0 == 1 && a1 == 1) {
        o0 = -margin - len;
        o1 = -margin;
    } else if (a0 == 0.5 && a1 == 0.5) {
        o0 = -std::floor(len * 0.5);
        o1 = o0 + len;
    } else {
        o0 = margin;
        o1 = -margin;
    }
}

// Growth goes away from the pinned edge, so that edge stays put when the minimum size exceeds the
// rectangle. Stretched axes use END.
GrowDirection preset_grow(double a0, double a1) {
    if (a0 == 0.5 && a1 == 0.5) return GrowDirection::BOTH;
    if (a0 == 1 && a1 == 1) return GrowDirection::BEGIN;
    return GrowDirection::END;
}

}  // namespace

// Neither constructor delegates to the other, so each connects this handler. A new constructor
// must do the same, or showing and hiding would no longer update the parent container and the
// hover state.
Control::Control() {
    visibility_changed.connect(Callable(this, "_on_control_visibility", [this] { on_visibility_changed(); }));
}

Control::Control(std::string_view name) : CanvasItem(name) {
    visibility_changed.connect(Callable(this, "_on_control_visibility", [this] { on_visibility_changed(); }));
}

Control::~Control() {
    // The shared cursor must not keep the shape of a control that is gone. If another control has
    // taken it over, it is left alone.
    if (g_cursor_owner == id()) {
        g_cursor_owner = {};
        g_cursor = CursorShape::ARROW;
    }
}

// ---------------------------------------------------------------- geometry

Control* Control::parent_control() const { return node_cast<Control>(parent()); }

bool Control::managed_by_container() const {
    Control* p = parent_control();
    return p && p->is_container();
}

// The nearest source wins: a parent control, then a sub-view that is the direct parent, then the
// sub-view around the control, then the screen.
Vec2 Control::parent_area_size() const {
    if (Control* p = parent_control()) return p->size();
    if (auto* v = node_cast<SubView>(parent())) return v->size().to_vec2();
    if (SubView* v = sub_view()) return v->size().to_vec2();
    return Canvas::screen_size();
}

// Rectangle changes from setters, anchors and containers all end here. A non-finite position or
// size keeps the old value, and negative lengths become 0.
void Control::commit_rect(Vec2 pos, Vec2 sz) {
    if (!finite(pos)) pos = position_;
    if (!finite(sz)) sz = size_;
    sz.x = std::max(0.0, sz.x);
    sz.y = std::max(0.0, sz.y);
    position_ = pos;
    // A pure move stops here: children are placed relative to this control, so their rectangles
    // stay valid.
    if (sz == size_) return;
    size_ = sz;
    queue_redraw();
    // Children anchored to this rectangle (or placed by this container) follow.
    if (is_container()) queue_layout();
    for (Node* n : children())
        if (auto* c = node_cast<Control>(n)) c->queue_layout();
    // _size_changed may free this control, so the signal, itself a member, is emitted only if the
    // weak reference still resolves.
    Weak<Control> self(this);
    _size_changed();
    if (self.get()) resized.emit();
}

// The inverse of apply_anchors: stores the offsets that give r back under the present anchors.
// With a right anchor of 1 in an 800 wide parent, a right edge at 700 is stored as -100.
void Control::offsets_from_rect(const Rect2& r) {
    // Anchored at the top-left corner the parent's area plays no part, and finding it may walk
    // up the tree: controls placed by hand (floating numbers) move every frame.
    const bool top_left = anchors_[SIDE_LEFT] == 0 && anchors_[SIDE_TOP] == 0 && anchors_[SIDE_RIGHT] == 0 &&
                          anchors_[SIDE_BOTTOM] == 0;
    const Vec2 area = top_left ? Vec2() : parent_area_size();
    offsets_[SIDE_LEFT] = r.position.x - anchors_[SIDE_LEFT] * area.x;
    offsets_[SIDE_TOP] = r.position.y - anchors_[SIDE_TOP] * area.y;
    offsets_[SIDE_RIGHT] = r.position.x + r.size.x - anchors_[SIDE_RIGHT] * area.x;
    offsets_[SIDE_BOTTOM] = r.position.y + r.size.y - anchors_[SIDE_BOTTOM] * area.y;
}

void Control::set_rect_from_layout(const Rect2& r) {
    // Offsets are written first because commit_rect runs hooks and signals that may free this
    // control.
    offsets_from_rect(r);
    commit_rect(r.position, r.size);
}

void Control::apply_anchors() {
    Vec2 area = parent_area_size();
    double l = anchors_[SIDE_LEFT] * area.x + offsets_[SIDE_LEFT];
    double t = anchors_[SIDE_TOP] * area.y + offsets_[SIDE_TOP];
    double r = anchors_[SIDE_RIGHT] * area.x + offsets_[SIDE_RIGHT];
    double b = anchors_[SIDE_BOTTOM] * area.y + offsets_[SIDE_BOTTOM];
    double w = r - l, h = b - t;
    Vec2 m = minimum_size();
    // Enlarges an axis that is shorter than the minimum. With length 40 and need 100, BEGIN moves
    // the start back by 60, BOTH by 30, and END leaves it; the length becomes 100 each time. A
    // negative length from crossed edges is raised the same way.
    auto grow = [](GrowDirection g, double need, double& start, double& len) {
        if (len >= need) return;
        if (g == GrowDirection::BEGIN) start -= need - len;
        else if (g == GrowDirection::BOTH) start -= std::floor((need - len) * 0.5);
        len = need;
    };
    grow(h_grow_, m.x, l, w);
    grow(v_grow_, m.y, t, h);
    // The enlarged rectangle is not written back to the offsets, so once the minimum shrinks the
    // control returns to its anchored size.
    commit_rect({l, t}, {w, h});
}

void Control::set_position(Vec2 p) {
    if (!finite(p)) return;
    // Inside a container the offsets are left alone: the move takes effect at once but lasts only
    // until the container places its children again.
    if (!managed_by_container()) offsets_from_rect({p, size_});
    commit_rect(p, size_);
}

void Control::set_size(Vec2 s) {
    if (!finite(s)) return;
    // A size below the minimum is raised here already, since apply_anchors would enlarge it in the
    // next layout anyway.
    Vec2 m = minimum_size();
    s = {std::max(s.x, m.x), std::max(s.y, m.y)};
    if (!managed_by_container()) offsets_from_rect({position_, s});
    commit_rect(position_, s);
}

void Control::set_rect(const Rect2& r) {
    set_position(r.position);
    set_size(r.size);
}

void Control::set_global_position(Vec2 p) {
    CanvasItem* pi = parent_item();
    // position_ is relative to the parent item, so the canvas point is first brought into that
    // item's space.
    set_position(pi ? pi->to_local(p) : p);
}

Rect2 Control::global_rect() const { return global_transform().xform_rect({{0, 0}, size_}); }

Rect2 Control::screen_rect() const { return screen_transform().xform_rect({{0, 0}, size_}); }

void Control::set_anchor(Side s, double value, bool keep_offset) {
    if (!std::isfinite(value)) return;
    Vec2 area = parent_area_size();
    double len = (s == SIDE_LEFT || s == SIDE_RIGHT) ? area.x : area.y;
    // Moves the offset against the anchor so the edge stays where it is. Going from anchor 0 to 1
    // in an 800 wide parent turns offset 100 into -700, and 800 - 700 is still 100.
    if (!keep_offset) offsets_[s] += (anchors_[s] - value) * len;
    anchors_[s] = value;
    queue_layout();
}

void Control::set_offset(Side s, double value) {
    if (!std::isfinite(value)) return;
    offsets_[s] = value;
    queue_layout();
}

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    PresetAnchors a = preset_anchors(preset);
    set_anchor(SIDE_LEFT, a.l, keep_offsets);
    set_anchor(SIDE_TOP, a.t, keep_offsets);
    set_anchor(SIDE_RIGHT, a.r, keep_offsets);
    set_anchor(SIDE_BOTTOM, a.b, keep_offsets);
    h_grow_ = preset_grow(a.l, a.r);
    v_grow_ = preset_grow(a.t, a.b);
}

// Offsets are worked out for the preset's anchors, not the ones the control has now, so call
// set_anchors_preset with the same preset first. Otherwise the offsets are added to the wrong
// lines of the parent.
void Control::set_offsets_preset(LayoutPreset preset, LayoutPresetMode mode, double margin) {
    PresetAnchors a = preset_anchors(preset);
    Vec2 m = minimum_size();
    double w = (mode == LayoutPresetMode::KEEP_WIDTH || mode == LayoutPresetMode::KEEP_SIZE) ? size_.x : m.x;
    double h = (mode == LayoutPresetMode::KEEP_HEIGHT || mode == LayoutPresetMode::KEEP_SIZE) ? size_.y : m.y;
    preset_offsets(a.l, a.r, w, margin, offsets_[SIDE_LEFT], offsets_[SIDE_RIGHT]);
    preset_offsets(a.t, a.b, h, margin, offsets_[SIDE_TOP], offsets_[SIDE_BOTTOM]);
    queue_layout();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, LayoutPresetMode mode, double margin) {
    // Keeping the offsets skips the correction in set_anchor, as the next call overwrites all four
    // of them.
    set_anchors_preset(preset, true);
    set_offsets_preset(preset, mode, margin);
}

void Control::set_h_grow_direction(GrowDirection g) {
    h_grow_ = g;
    queue_layout();
}

void Control::set_v_grow_direction(GrowDirection g) {
    v_grow_ = g;
    queue_layout();
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (!finite(s)) return;
    s = {std::max(0.0, s.x), std::max(0.0, s.y)};
    // An unchanged value returns early, so setting the same minimum every frame causes no layout.
    if (s == custom_min_) return;
    custom_min_ = s;
    update_minimum_size();
}

// Computed on demand, with the larger value taken per axis: custom 160 by 0 and content 90 by 40
// give 160 by 40. The result is kept until min_valid_ is cleared, so a change in the content shows
// only after update_minimum_size.
Vec2 Control::minimum_size() const {
    if (!min_valid_) {
        Vec2 c = _get_minimum_size();
        min_cache_ = {std::max(custom_min_.x, c.x), std::max(custom_min_.y, c.y)};
        min_valid_ = true;
    }
    return min_cache_;
}

void Control::update_minimum_size() {
    min_valid_ = false;
    queue_layout();
    Control* p = parent_control();
    if (p && p->is_container()) {
        // A parent already waiting for both has told its own parents.
        if (p->min_valid_ || !p->layout_dirty_) p->update_minimum_size();
        else p->queue_layout();
    }
    if (minimum_size_changed.has_connections()) minimum_size_changed.emit();
}

// The parent reads the flags when it places this control, so the parent is queued and not the
// control itself.
void Control::set_h_size_flags(uint32_t f) {
    if (f == h_flags_) return;
    h_flags_ = f;
    if (Control* p = parent_control()) p->queue_layout();
}

void Control::set_v_size_flags(uint32_t f) {
    if (f == v_flags_) return;
    v_flags_ = f;
    if (Control* p = parent_control()) p->queue_layout();
}

void Control::set_stretch_ratio(double r) {
    if (!std::isfinite(r) || r < 0) return;
    stretch_ratio_ = r;
    if (Control* p = parent_control()) p->queue_layout();
}

// Rotation, scale and pivot feed only local_transform. The stored rectangle does not change, so
// these setters queue no layout.
void Control::set_rotation(double radians) {
    if (std::isfinite(radians)) rotation_ = radians;
}

void Control::set_rotation_degrees(double degrees) { set_rotation(degrees * std::numbers::pi / 180.0); }

void Control::set_scale(Vec2 s) {
    if (finite(s)) scale_ = s;
}

void Control::set_pivot_offset(Vec2 p) {
    if (finite(p)) pivot_ = p;
}

Transform2D Control::local_transform() const {
    if (rotation_ == 0.0 && scale_ == Vec2{1, 1}) return Transform2D::translation(position_);
    // Rotate and scale around the pivot, then move to the position.
    Transform2D t = Transform2D::make({0, 0}, rotation_, scale_);
    // Chosen so that the pivot lands on position_ + pivot_ whatever the rotation and scale. With
    // position 0, pivot x 10 and scale 2 the origin is 10 - 20 = -10, and the pivot maps to -10 +
    // 20 = 10.
    t.origin = position_ + pivot_ - t.basis_xform(pivot_);
    return t;
}

// ---------------------------------------------------------------- visibility

Visibility Control::visibility() const {
    if (is_visible()) return Visibility::VISIBLE;
    return keep_space_ ? Visibility::HIDDEN : Visibility::COLLAPSED;
}

void Control::set_visibility(Visibility v) {
    bool keep = v == Visibility::HIDDEN;
    // Going from HIDDEN to COLLAPSED leaves the control invisible throughout, so the parent is
    // told here that the room has changed. keep_space_ must be set before set_visible, because
    // on_visibility_changed reads it.
    if (keep != keep_space_) {
        keep_space_ = keep;
        if (Control* p = parent_control(); p && p->is_container()) p->update_minimum_size();
    }
    set_visible(v == Visibility::VISIBLE);
}

void Control::on_visibility_changed() {
    if (is_visible()) {
        queue_layout();
        queue_redraw();
    } else if (hovered_) {
        // Hiding ends the hover through the hook alone; mouse_exited is not emitted here.
        hovered_ = false;
        _hover_changed();
    }
    // A control that keeps its space takes the same room shown or hidden, so the parent measures
    // again only when the room comes or goes.
    if (Control* p = parent_control(); p && p->is_container() && !keep_space_) p->update_minimum_size();
}

void Control::set_clip_contents(bool on) {
    set_clip_children(on);
    queue_redraw();
}

// ---------------------------------------------------------------- pointer

MouseFilter Control::input_mouse_filter() const { return mouse_filter_; }

bool Control::has_point(Vec2 local) const { return Rect2({0, 0}, size_).has_point(local); }

void Control::add_gui_input_handler(const Object* owner, std::function<void(const InputEvent&)> handler) {
    if (!handler) return;
    // has_owner tells a handler added without an owner, which is never skipped, from one whose
    // owner has since been freed.
    handlers_.push_back(Handler{owner ? owner->id() : ObjectId{}, owner != nullptr, std::move(handler)});
}

void Control::_gui_input(const InputEvent& e) {
    // Taking focus runs hooks and signals that may free this control, as may each handler, so this
    // is tested before members are used again.
    Weak<Control> self(this);
    if (e.is_left_press()) {
        if (Tooltip::current()) Tooltip::hide();
        if (focus_mode_ != FocusMode::NONE) grab_focus();
    }
    if (!self.get()) return;
    InputRouter& router = InputRouter::shared();
    // The index and the fresh size check matter: a handler that adds another may reallocate
    // handlers_, which would invalidate iterators.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].has_owner && !is_instance_valid(handlers_[i].owner)) continue;
        auto fn = handlers_[i].fn;  // a handler may add handlers or free this control
        fn(e);
        // An accepted event reaches neither the remaining handlers nor _gui_event.
        if (!self.get() || router.accepted()) return;
    }
    _gui_event(e);
}

void Control::_mouse_entered() {
    hovered_ = true;
    g_cursor = cursor_;
    g_cursor_owner = id();
    Weak<Control> self(this);
    Tooltip::hover_started(this);
    _hover_changed();
    if (self.get()) mouse_entered.emit();
}

void Control::_mouse_exited() {
    hovered_ = false;
    // Another control may have been entered already and own the cursor; its shape must then
    // survive this exit.
    if (g_cursor_owner == id()) {
        g_cursor_owner = {};
        g_cursor = CursorShape::ARROW;
    }
    Weak<Control> self(this);
    Tooltip::hover_ended(this);
    _hover_changed();
    if (self.get()) mouse_exited.emit();
}

CursorShape Control::current_cursor_shape() { return is_instance_valid(g_cursor_owner) ? g_cursor : CursorShape::ARROW; }

// ---------------------------------------------------------------- focus

void Control::set_focus_mode(FocusMode m) {
    focus_mode_ = m;
    if (m == FocusMode::NONE && has_focus()) release_focus();
}

bool Control::has_focus() const { return InputRouter::shared().focus_owner() == this; }

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::NONE || !is_inside_tree()) return;
    InputRouter& router = InputRouter::shared();
    CanvasItem* old = router.focus_owner();
    // The router may already name this control while had_focus_ is still false. The call then goes
    // on, so that focus_gained runs.
    if (old == this && had_focus_) return;
    router.grab_focus(this);
    // The old control hears of its loss before this one hears of its gain, and after the router
    // has been asked to switch.
    if (auto* oc = dynamic_cast<Control*>(old); oc && oc != this) oc->focus_lost();
    focus_gained();
}

void Control::release_focus() {
    InputRouter& router = InputRouter::shared();
    if (router.focus_owner() == this) router.release_focus(this);
    // Runs even if the router no longer names this control, so a had_focus_ that is still set gets
    // cleared and reported.
    focus_lost();
}

void Control::focus_gained() {
    had_focus_ = true;
    queue_redraw();
    Weak<Control> self(this);
    _focus_changed();
    if (self.get()) focus_entered.emit();
}

void Control::focus_lost() {
    // Several paths lead here for one loss; the flag lets only the first of them emit
    // focus_exited.
    if (!had_focus_) return;
    had_focus_ = false;
    queue_redraw();
    Weak<Control> self(this);
    _focus_changed();
    if (self.get()) focus_exited.emit();
}

// ---------------------------------------------------------------- theme

template <class V>
const V* Control::find_override(const std::vector<Override<V>>& list, std::string_view name) {
    for (const auto& o : list)
        if (o.name == name) return &o.value;
    return nullptr;
}

template <class V>
void Control::set_override(std::vector<Override<V>>& list, std::string_view name, V value) {
    // Replacing in place keeps each name in the list once, so find_override can stop at the first
    // match.
    for (auto& o : list) {
        if (o.name == name) {
            o.value = std::move(value);
            return;
        }
    }
    list.push_back(Override<V>{std::string(name), std::move(value)});
}

template <class V>
bool Control::erase_override(std::vector<Override<V>>& list, std::string_view name) {
    return std::erase_if(list, [&](const Override<V>& o) { return o.name == name; }) > 0;
}

template <class F>
auto Control::lookup(std::string_view type, F&& get) const -> decltype(get(std::declval<const Theme&>(), type)) {
    // A theme that lacks the item is passed over, not treated as the end of the search. The walk
    // ends at the first parent that is not a control, and the default theme is asked last. get
    // must return something that tests false when the item is missing.
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme_)
            if (auto v = get(*c->theme_, type)) return v;
    return get(DefaultTheme::get(), type);
}

void Control::set_theme(ThemeRef theme) {
    theme_ = std::move(theme);
    theme_changed_recursive();
}

// Children inherit items through lookup, so the whole subtree of controls is measured and drawn
// again. This includes controls with a theme of their own, since that theme may lack an item and
// pass the search upwards.
void Control::theme_changed_recursive() {
    update_minimum_size();
    queue_redraw();
    _theme_changed();
    for (Node* n : children())
        if (auto* c = dynamic_cast<Control*>(n)) c->theme_changed_recursive();
}

// An override can change what the content needs, so adding or removing one drops the cached
// minimum as well as redrawing. Removing a name that is not set returns before any of that.
#define ZV_OVERRIDE_SETTERS(Kind, Type, list)                                                 \
    void Control::add_theme_##Kind##_override(std::string_view name, Type v) {             \
        set_override(list, name, std::move(v));                                            \
        update_minimum_size();                                                             \
        queue_redraw();                                                                    \
        _theme_changed();                                                                  \
    }                                                                                      \
    void Control::remove_theme_##Kind##_override(std::string_view name) {                  \
        if (!erase_override(list, name)) return;                                           \
        update_minimum_size();                                                             \
        queue_redraw();                                                                    \
        _theme_changed();                                                                  \
    }                                                                                      \
    bool Control::has_theme_##Kind##_override(std::string_view name) const {               \
        return find_override(list, name) != nullptr;                                       \
    }

ZV_OVERRIDE_SETTERS(color, Color, color_overrides_)
ZV_OVERRIDE_SETTERS(constant, double, constant_overrides_)
ZV_OVERRIDE_SETTERS(font_size, int, font_size_overrides_)
ZV_OVERRIDE_SETTERS(stylebox, StyleBoxRef, style_overrides_)
#undef ZV_OVERRIDE_SETTERS

Color Control::get_theme_color(std::string_view name, std::string_view type) const {
    // Overrides apply to the control's own type. A caller that names a type gets neither them nor
    // the fallback type; the other getters follow the same rule.
    if (type.empty())
        if (const Color* o = find_override(color_overrides_, name)) return *o;
    auto get = [&](const Theme& t, std::string_view ty) { return t.color(ty, name); };
    if (const Color* v = lookup(type.empty() ? theme_type() : type, get)) return *v;
    // The fallback type is tried only after the whole chain has failed for the first type, default
    // theme included. A CheckBox item in the default theme therefore beats a Button item in a
    // nearer theme.
    if (type.empty() && !theme_type_fallback().empty())
        if (const Color* v = lookup(theme_type_fallback(), get)) return *v;
    return Color::white();
}

double Control::get_theme_constant(std::string_view name, std::string_view type) const {
    if (type.empty())
        if (const double* o = find_override(constant_overrides_, name)) return *o;
    auto get = [&](const Theme& t, std::string_view ty) { return t.constant(ty, name); };
    if (const double* v = lookup(type.empty() ? theme_type() : type, get)) return *v;
    if (type.empty() && !theme_type_fallback().empty())
        if (const double* v = lookup(theme_type_fallback(), get)) return *v;
    return 0.0;
}

int Control::get_theme_font_size(std::string_view name, std::string_view type) const {
    if (type.empty())
        if (const int* o = find_override(font_size_overrides_, name)) return *o;
    auto get = [&](const Theme& t, std::string_view ty) { return t.font_size(ty, name); };
    if (const int* v = lookup(type.empty() ? theme_type() : type, get)) return *v;
    if (type.empty() && !theme_type_fallback().empty())
        if (const int* v = lookup(theme_type_fallback(), get)) return *v;
    // No theme names this size, so the nearest theme's default is used.
    for (const Control* c = this; c; c = c->parent_control())
        if (c->theme_) return c->theme_->default_font_size();
    return DefaultTheme::get().default_font_size();
}

StyleBoxRef Control::get_theme_stylebox(std::string_view name, std::string_view type) const {
    StyleBoxRef s;
    if (type.empty())
        if (const StyleBoxRef* o = find_override(style_overrides_, name)) s = *o;
    // A null override counts as none, and the search goes on in the themes.
    if (!s) {
        auto get = [&](const Theme& t, std::string_view ty) { return t.stylebox(ty, name); };
        s = lookup(type.empty() ? theme_type() : type, get);
        if (!s && type.empty() && !theme_type_fallback().empty()) s = lookup(theme_type_fallback(), get);
    }
    if (!s) {
        // One empty style is shared by all controls, so a missing item costs no allocation per
        // call.
        static const StyleBoxRef empty = std::make_shared<StyleBoxEmpty>();
        return empty;
    }
    s->note_user(id());
    return s;
}

// ---------------------------------------------------------------- layout and tree

void Control::queue_layout() {
    // The flag keeps a control from being queued twice. Outside the tree it is set without
    // queueing anything.
    if (layout_dirty_) return;
    layout_dirty_ = true;
    if (is_inside_tree()) UiLayout::queue(this);
}

void Control::notify_enter_tree() {
    CanvasItem::notify_enter_tree();
    // The new parents may bring other themes, so the cached minimum is dropped. The layout flag
    // may be left from a change made outside the tree; unless it is cleared first, queue_layout
    // would return early and UiLayout would never hear of this control.
    min_valid_ = false;
    layout_dirty_ = false;
    queue_layout();
}

void Control::notify_exit_tree() {
    // Focus is given up before the base class handles the exit, while hover is cleared silently,
    // with no hook or signal.
    if (had_focus_) release_focus();
    if (hovered_) hovered_ = false;
    CanvasItem::notify_exit_tree();
}

void Control::notify_children_changed() {
    // A container's minimum can depend on which children it has; update_minimum_size also queues
    // the layout that places them.
    if (is_container()) update_minimum_size();
}

}  // namespace engine
