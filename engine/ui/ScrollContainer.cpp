/*
 * Shows a child through a clipped view and moves it by a stored offset. The layout pass measures
 * the content and cuts the offset to its range; between passes the setters, the drag, the glide
 * and the wheel change the offset through apply_scroll, which moves the child and redraws the
 * bars. Pointer input runs as a small state machine: a claimed press is tracked, turns into a drag
 * past the dead zone, and on release may leave a speed that _process plays out.
 */
#include "engine/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputRouter.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Drawn after the content so the bars sit on top; never takes input.
class ScrollContainer::Bars : public Control {
public:
    explicit Bars(ScrollContainer* owner) : Control("_ScrollBars"), owner_(owner) {
        set_mouse_filter(MouseFilter::IGNORE);
    }
    std::string_view theme_type() const override { return "ScrollContainer"; }

protected:
    void _draw() override {
        Vec2 view = owner_->size();
        Vec2 content = owner_->content_size_;
        double w = std::max(2.0, get_theme_constant("scroll_bar_width"));
        Color c = get_theme_color("scroll_bar_color");
        if (owner_->dragging_) c = c.with_alpha(std::min(1.0, double(c.a) * 1.5));
        float r[4] = {float(w / 2), float(w / 2), float(w / 2), float(w / 2)};
        auto bar = [&](int axis) {
            ScrollMode m = axis ? owner_->v_mode_ : owner_->h_mode_;
            double v = axis ? view.y : view.x, cs = axis ? content.y : content.x;
            // Half a pixel of overflow is tolerated before an AUTO bar appears. DISABLED and
            // NEVER_SHOW match neither test, so they draw nothing.
            bool show = m == ScrollMode::ALWAYS_SHOW || (m == ScrollMode::AUTO && cs > v + 0.5);
            if (!show || v <= 0 || cs <= 0) return;
            double track = v - 6;
            // The bar's share of the track is the view's share of the content: a view of 200 over
            // content of 800 has a track of 194 and a bar of 48.5. The lower bound of 24 is itself
            // cut to the track, because std::clamp needs its low bound not to exceed the high one.
            double len = std::clamp(track * v / std::max(cs, v), std::min(24.0, track), track);
            double max = std::max(0.0, cs - v);
            double at = max > 0 ? (axis ? owner_->scroll_.y : owner_->scroll_.x) / max : 0;
            double pos = 3 + (track - len) * std::clamp(at, 0.0, 1.0);
            if (axis) draw_rounded_rect({view.x - w - 3, pos, w, len}, r, c);
            else draw_rounded_rect({pos, view.y - w - 3, len, w}, r, c);
        };
        bar(1);
        bar(0);
    }

private:
    ScrollContainer* owner_;
};

ScrollContainer::ScrollContainer(std::string_view name) : Container(name) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::PASS);
    set_process_input(true);
    bars_ = add_child(new Bars(this));
}

ScrollContainer::~ScrollContainer() = default;

Control* ScrollContainer::content() const {
    // The bars are a child control too, so they must be skipped or they could be taken for the
    // content.
    for (Node* n : children()) {
        auto* c = dynamic_cast<Control*>(n);
        if (c && c != bars_) return c;
    }
    return nullptr;
}

void ScrollContainer::notify_children_changed() {
    if (reordering_) return;
    // A newly added child lands after the bars and would be drawn over them, so the bars go back
    // to the end. The flag makes a nested call during move_child return at once instead of
    // recursing.
    if (bars_ && bars_->index() != int64_t(child_count()) - 1) {
        reordering_ = true;
        move_child(bars_, -1);
        reordering_ = false;
    }
    Container::notify_children_changed();
}

void ScrollContainer::set_horizontal_mode(ScrollMode m) {
    h_mode_ = m;
    update_minimum_size();
}

void ScrollContainer::set_vertical_mode(ScrollMode m) {
    v_mode_ = m;
    update_minimum_size();
}

bool ScrollContainer::scrolls(int axis) const { return (axis ? v_mode_ : h_mode_) != ScrollMode::DISABLED; }

double ScrollContainer::dead_zone() const { return std::max(0.0, get_theme_constant("dead_zone")); }

Vec2 ScrollContainer::max_scroll() const {
    return {std::max(0.0, content_size_.x - size().x), std::max(0.0, content_size_.y - size().y)};
}

void ScrollContainer::apply_scroll() {
    // With a layout pending, content_size_ may be out of date, so cutting now could lose a valid
    // offset; _layout_children cuts it later.
    if (!layout_pending()) {
        Vec2 m = max_scroll();
        scroll_ = {std::clamp(scroll_.x, 0.0, m.x), std::clamp(scroll_.y, 0.0, m.y)};
    }
    // Only the child's position is rounded to whole pixels. scroll_ keeps its fraction, so slow
    // movement of less than a pixel per frame still adds up.
    if (Control* c = content()) c->set_position({-std::round(scroll_.x), -std::round(scroll_.y)});
    bars_->queue_redraw();
}

void ScrollContainer::set_scroll_horizontal(double x) {
    if (!std::isfinite(x)) return;
    scroll_.x = scrolls(0) ? std::max(0.0, x) : 0.0;
    apply_scroll();
}

void ScrollContainer::set_scroll_vertical(double y) {
    if (!std::isfinite(y)) return;
    scroll_.y = scrolls(1) ? std::max(0.0, y) : 0.0;
    apply_scroll();
}

void ScrollContainer::set_scroll(Vec2 s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
    scroll_ = {scrolls(0) ? std::max(0.0, s.x) : 0.0, scrolls(1) ? std::max(0.0, s.y) : 0.0};
    apply_scroll();
}

// The huge offset relies on being cut to max_scroll, either at once or in the pending layout pass.
void ScrollContainer::scroll_to_end() { set_scroll_vertical(1e12); }

void ScrollContainer::ensure_rect_visible(Control* c, const Rect2& local) {
    Control* inner = content();
    if (!c || !inner || (c != inner && !inner->is_ancestor_of(c))) return;
    // The transforms and sizes read below are only meaningful once waiting layout has been
    // applied.
    if (UiLayout::pending()) UiLayout::flush();
    // The rectangle in the content's coordinates.
    Transform2D to_content = inner->global_transform().affine_inverse() * c->global_transform();
    Rect2 r = to_content.xform_rect(local);
    Vec2 view = size();
    Vec2 s = scroll_;
    if (scrolls(1)) {
        // The far edge is handled first so that the near edge wins when the rectangle is larger
        // than the view. With a view of 200 at offset 0 and a rectangle from 150 to 500, this
        // gives 300 and the next test brings it back to 150.
        if (r.end().y > s.y + view.y) s.y = r.end().y - view.y;
        if (r.position.y < s.y) s.y = r.position.y;
    }
    if (scrolls(0)) {
        if (r.end().x > s.x + view.x) s.x = r.end().x - view.x;
        if (r.position.x < s.x) s.x = r.position.x;
    }
    set_scroll(s);
}

void ScrollContainer::ensure_control_visible(Control* c) {
    if (c) ensure_rect_visible(c, {{0, 0}, c->size()});
}

Vec2 ScrollContainer::_get_minimum_size() const {
    Vec2 m;
    for_each_layout_child([&](Control* c) {
        if (c == bars_) return;
        Vec2 k = c->minimum_size();
        m = {std::max(m.x, k.x), std::max(m.y, k.y)};
    });
    // Along a scrolling axis the content may be larger than the view.
    return {scrolls(0) ? 0.0 : m.x, scrolls(1) ? 0.0 : m.y};
}

void ScrollContainer::_layout_children() {
    Vec2 view = size();
    content_size_ = {};
    for_each_layout_child([&](Control* c) {
        if (c == bars_) return;
        Vec2 m = c->minimum_size();
        // A scrolling axis gives the child the larger of its minimum and the view; a disabled one
        // gives it exactly the view. A filling child with minimum 250x900 in a 300x200 view
        // becomes 300x900, which leaves 700 to scroll vertically.
        Vec2 s{scrolls(0) ? std::max(m.x, view.x) : view.x, scrolls(1) ? std::max(m.y, view.y) : view.y};
        // A child that does not fill keeps its minimum on that axis.
        if (!(c->h_size_flags() & SIZE_FILL)) s.x = m.x;
        if (!(c->v_size_flags() & SIZE_FILL)) s.y = m.y;
        content_size_ = {std::max(content_size_.x, s.x), std::max(content_size_.y, s.y)};
        place_child(c, {{-std::round(scroll_.x), -std::round(scroll_.y)}, s});
    });
    // The bars cover the view itself and take no scroll offset, so they stay put while the content
    // moves.
    place_child(bars_, {{0, 0}, view});
    // The range is known only after the loop has measured the children. If the content shrinks
    // from 900 to 500 in a view of 200, an offset of 700 is cut to 300 here and the content is
    // moved again.
    Vec2 m = max_scroll();
    Vec2 clamped{std::clamp(scroll_.x, 0.0, m.x), std::clamp(scroll_.y, 0.0, m.y)};
    if (clamped != scroll_) {
        scroll_ = clamped;
        if (Control* c = content()) c->set_position({-std::round(scroll_.x), -std::round(scroll_.y)});
    }
    bars_->queue_redraw();
}

bool ScrollContainer::claims(const InputEvent& e) const {
    // Only what lands on this container's own content, with nothing above it in between.
    if (!is_visible_in_tree() || !screen_rect().has_point(e.global_position)) return false;
    // The router picks in the pixels of the view this container is drawn in.
    SubView* view = sub_view();
    Vec2 at = view ? view->screen_to_local(e.global_position) : e.global_position;
    CanvasItem* hit = InputRouter::shared().item_at(at, view);
    // A popup or other item on top makes the hit something outside this subtree, and the event is
    // then left alone.
    if (!hit || (hit != this && !is_ancestor_of(hit))) return false;
    // A tile that keeps the pointer drag for itself still lets the wheel scroll the list.
    for (Node* n = hit; n && n != this; n = n->parent())
        if (auto* c = dynamic_cast<Control*>(n); c && (e.is_wheel() ? c->keeps_wheel() : c->keeps_pointer_drag()))
            return false;
    return true;
}

void ScrollContainer::_input(const InputEvent& e) {
    SceneTree* tree = SceneTree::instance();
    double now = tree ? tree->real_time() : 0.0;
    if (e.is_pointer_press()) {
        // A new press ends any glide, even when the press is not claimed. It is not marked as
        // handled here, since it may still turn out to be a plain click on the content.
        tracking_ = claims(e);
        dragging_ = false;
        fling_ = {};
        set_process(false);
        if (tracking_) {
            press_pos_ = e.global_position;
            samples_.clear();
            samples_.push_back({now, e.global_position});
        }
        return;
    }
    if (e.is_pointer_drag() && tracking_) {
        Vec2 d = e.global_position - press_pos_;
        if (!dragging_) {
            double dz = dead_zone();
            // Only an axis that has room to scroll can start a drag, so moving the pointer over
            // content that fits does not cancel the press.
            bool past = (scrolls(1) && max_scroll().y > 0 && std::fabs(d.y) > dz) ||
                        (scrolls(0) && max_scroll().x > 0 && std::fabs(d.x) > dz);
            if (!past) return;
            dragging_ = true;
            // Movement is measured from here and not from the press, so the content does not jump
            // by the dead zone. Pressed at y 400 and past the zone at 388, the offset is
            // unchanged; at 380 it has grown by 8.
            drag_origin_ = e.global_position;
            scroll_origin_ = scroll_;
            // The press turned into a drag: whatever it was pressing lets go.
            if (auto* c = dynamic_cast<Control*>(InputRouter::shared().pointer_capture(sub_view()))) c->cancel_pointer();
            scroll_started.emit();
        }
        Vec2 moved = e.global_position - drag_origin_;
        set_scroll(scroll_origin_ - moved);
        samples_.push_back({now, e.global_position});
        // Dropping the oldest keeps the list at 16 samples, however long the drag lasts.
        if (samples_.size() > 16) samples_.erase(samples_.begin());
        if (tree) tree->set_input_as_handled();
        return;
    }
    if (e.is_pointer_release() && tracking_) {
        tracking_ = false;
        if (!dragging_) return;
        dragging_ = false;
        // Keep gliding at the speed of the last tenth of a second, if it spanned frames.
        samples_.push_back({now, e.global_position});
        const Sample& last = samples_.back();
        for (const Sample& s : samples_) {
            // The first match is the oldest sample in the window, giving the longest time span.
            // Requiring an earlier time avoids dividing by zero and skips the last sample itself.
            if (last.t - s.t <= 0.1 && last.t > s.t) {
                // The difference is taken backwards because the offset grows as the pointer moves
                // up: from y 300 to 250 in 0.05 s gives +1000 pixels per second.
                fling_ = (s.pos - last.pos) / (last.t - s.t);
                break;
            }
        }
        if (fling_.length() > 200) set_process(true);
        else fling_ = {};
        bars_->queue_redraw();
        scroll_ended.emit();
        return;
    }
    if (e.is_wheel() && !e.emulated && claims(e)) {
        double step = get_theme_constant("wheel_step");
        Vec2 m = max_scroll();
        // Shift, or a vertical axis with no room, sends the wheel to the horizontal axis. If that
        // cannot scroll either, the event stays unhandled for others.
        bool vertical = !e.shift && scrolls(1) && m.y > 0;
        double amount = (e.wheel.y != 0 ? e.wheel.y : e.wheel.x) * step;
        if (vertical) set_scroll_vertical(scroll_.y - amount);
        else if (scrolls(0) && m.x > 0) set_scroll_horizontal(scroll_.x - amount);
        else return;
        if (tree) tree->set_input_as_handled();
    }
}

void ScrollContainer::_process(double delta) {
    if (fling_.length() < 20) {
        fling_ = {};
        set_process(false);
        return;
    }
    Vec2 before = scroll_;
    set_scroll(scroll_ + fling_ * delta);
    // Exponential decay makes the slowdown independent of the frame rate. A glide of 1000 pixels
    // per second drops below the stopping speed of 20 after about one second.
    fling_ *= std::exp(-4.0 * delta);
    // An unchanged offset means the glide has reached the end of the range, so processing stops
    // early.
    if (scroll_ == before) {
        fling_ = {};
        set_process(false);
    }
}

}  // namespace engine
