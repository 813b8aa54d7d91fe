/*
 * Shows entries as rows of equal height and keeps at most one selected, by index. item_rect() maps
 * an index to its row and item_at() maps a point back to an index; both start from the panel's
 * content box and row_height(), so drawing and hit testing agree. Taps and arrow keys change
 * selected_ and emit item_selected, while select() changes it without a signal. An index of -1
 * stands for no entry.
 */
#include "engine/ui/ItemList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine {

ItemList::ItemList(std::string_view name) : Control(name) { set_focus_mode(FocusMode::ALL); }

int ItemList::add_item(std::string_view text, TextureRef icon, bool selectable) {
    Item it;
    it.text = text;
    it.icon = std::move(icon);
    it.disabled = !selectable;
    items_.push_back(std::move(it));
    update_minimum_size();
    queue_redraw();
    return int(items_.size()) - 1;
}

void ItemList::clear() {
    items_.clear();
    // An index left over from the old entries could point at an unrelated one added later.
    selected_ = hovered_item_ = press_item_ = -1;
    update_minimum_size();
    queue_redraw();
}

const std::string& ItemList::item_text(int i) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::string empty;
    return valid(i) ? items_[size_t(i)].text : empty;
}

void ItemList::set_item_text(int i, std::string_view t) {
    if (!valid(i)) return;
    items_[size_t(i)].text = t;
    update_minimum_size();
    queue_redraw();
}

Variant ItemList::item_metadata(int i) const { return valid(i) ? items_[size_t(i)].data : Variant(); }

void ItemList::set_item_metadata(int i, const Variant& v) {
    if (valid(i)) items_[size_t(i)].data = v;
}

bool ItemList::is_item_disabled(int i) const { return valid(i) && items_[size_t(i)].disabled; }

void ItemList::set_item_disabled(int i, bool on) {
    if (!valid(i)) return;
    items_[size_t(i)].disabled = on;
    // Keeps a disabled entry from staying selected; no signal is sent.
    if (on && selected_ == i) selected_ = -1;
    queue_redraw();
}

void ItemList::set_item_custom_fg_color(int i, Color c) {
    if (!valid(i)) return;
    items_[size_t(i)].has_color = true;
    items_[size_t(i)].color = c;
    queue_redraw();
}

void ItemList::select(int i) {
    // An invalid or disabled index clears the selection instead of keeping the old one.
    selected_ = valid(i) && !items_[size_t(i)].disabled ? i : -1;
    queue_redraw();
}

double ItemList::row_height() const {
    // A line height of 30 with a v_separation of 6 gives rows of 42.
    return Font::shared().line_height(get_theme_font_size()) + 2 * get_theme_constant("v_separation");
}

Rect2 ItemList::item_rect(int i) const {
    Rect2 content = get_theme_stylebox("panel")->content_rect({{0, 0}, size()});
    double h = row_height();
    return {content.position.x, content.position.y + h * i, content.size.x, h};
}

int ItemList::item_at(Vec2 local) const {
    Rect2 content = get_theme_stylebox("panel")->content_rect({{0, 0}, size()});
    if (!content.has_point(local)) return -1;
    // With rows of 42 and the content starting at 6, y = 100 gives floor(94 / 42) = 2. A point
    // below the last row fails valid() and gives -1.
    int i = int(std::floor((local.y - content.position.y) / row_height()));
    return valid(i) ? i : -1;
}

Vec2 ItemList::_get_minimum_size() const {
    Font& f = Font::shared();
    int fs = get_theme_font_size();
    double w = 0;
    for (const Item& it : items_) w = std::max(w, double(f.text_width(it.text, fs)));
    Vec2 s = get_theme_stylebox("panel")->minimum_size();
    return {w + s.x + 2 * get_theme_constant("h_margin"), row_height() * double(items_.size()) + s.y};
}

void ItemList::_hover_changed() {
    // Motion events set the hovered row; this drops it once the pointer has left the list.
    if (!is_hovered()) hovered_item_ = -1;
    queue_redraw();
}

void ItemList::_gui_event(const InputEvent& e) {
    if (e.is_mouse_motion()) {
        int h = item_at(e.position);
        if (h != hovered_item_) {
            hovered_item_ = h;
            queue_redraw();
        }
        return;
    }
    if (e.is_mouse_button() && e.button == MouseButton::LEFT) {
        accept_event();
        int i = item_at(e.position);
        if (e.pressed) {
            // A press only remembers its row. The choice waits for the release, so moving to
            // another row before letting go selects nothing.
            press_item_ = i;
            return;
        }
        // A tap: press and release on the same selectable entry.
        if (i >= 0 && i == press_item_ && !items_[size_t(i)].disabled) {
            press_item_ = -1;
            selected_ = i;
            queue_redraw();
            item_selected.emit(i);
        }
        press_item_ = -1;
        return;
    }
    if (e.is_key() && e.pressed && has_focus() && (e.key == Key::UP || e.key == Key::DOWN)) {
        int dir = e.key == Key::DOWN ? 1 : -1;
        // With nothing selected, Down starts at 0, while Up starts at -2 and ends at once.
        // Disabled entries are stepped over, and if no enabled one is left in that direction the
        // selection stays as it was.
        for (int i = selected_ + dir; valid(i); i += dir) {
            if (items_[size_t(i)].disabled) continue;
            selected_ = i;
            queue_redraw();
            item_selected.emit(i);
            break;
        }
        accept_event();
    }
}

void ItemList::_draw() {
    get_theme_stylebox("panel")->draw(*this, {{0, 0}, size()});
    Font& f = Font::shared();
    int fs = get_theme_font_size();
    double margin = get_theme_constant("h_margin");
    for (int i = 0; i < int(items_.size()); ++i) {
        const Item& it = items_[size_t(i)];
        Rect2 r = item_rect(i);
        if (i == selected_) get_theme_stylebox("selected")->draw(*this, r);
        else if (i == hovered_item_ && !it.disabled) get_theme_stylebox("hovered")->draw(*this, r);
        Color c = it.disabled ? get_theme_color("font_disabled_color")
                  : i == selected_ ? get_theme_color("font_selected_color")
                                   : get_theme_color("font_color");
        // A custom colour wins over the disabled and selected colours too.
        if (it.has_color) c = it.color;
        double x = r.position.x + margin;
        if (it.icon) {
            // The icon is a square with 4 free above and below; in a row of 42 it is 34 wide, and
            // with the gap of 8 the text moves right by 42.
            double s = r.size.y - 8;
            draw_texture_rect(it.icon, {x, r.position.y + 4, s, s});
            x += s + 8;
        }
        // Text is placed by its baseline: the line is centred in the row, rounded down to a whole
        // unit, and the ascent is added.
        double y = r.position.y + std::floor((r.size.y - f.line_height(fs)) * 0.5) + f.ascent(fs);
        draw_string({x, y}, it.text, fs, c);
    }
}

}  // namespace engine
