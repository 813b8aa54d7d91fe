#pragma once
// A style box draws the background of a control inside a rectangle and says how far its
// content sits from the edges. Styles are shared by pointer; duplicate() gives an
// independent copy to change. Editing a style that controls already use redraws them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Rect2.h"
#include "engine/render/Vec2.h"

namespace engine {

class CanvasItem;

enum Side : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner : int { CORNER_TOP_LEFT = 0, CORNER_TOP_RIGHT = 1, CORNER_BOTTOM_RIGHT = 2, CORNER_BOTTOM_LEFT = 3 };

class StyleBox;
using StyleBoxRef = std::shared_ptr<StyleBox>;

class StyleBox {
public:
    StyleBox() = default;
    // Copies keep the look, not the list of controls that use the original.
    StyleBox(const StyleBox& o) { std::copy(o.margins_, o.margins_ + 4, margins_); }
    StyleBox& operator=(const StyleBox& o) {
        std::copy(o.margins_, o.margins_ + 4, margins_);
        changed();
        return *this;
    }
    virtual ~StyleBox() = default;

    virtual void draw(CanvasItem& item, const Rect2& rect) const = 0;
    virtual StyleBoxRef duplicate() const = 0;
    // An empty style draws nothing (buttons add their own press feedback over it).
    virtual bool is_empty() const { return false; }

    // The margin set for a side, or -1 when the style's default applies.
    double content_margin_setting(Side s) const { return margins_[s]; }
    // The margin in effect (the default of a flat style is its border width).
    double content_margin(Side s) const { return margins_[s] >= 0 ? margins_[s] : default_margin(s); }
    void set_content_margin(Side s, double v);
    void set_content_margin_all(double v);
    // Left + right, top + bottom.
    Vec2 minimum_size() const;
    Vec2 content_offset() const { return {content_margin(SIDE_LEFT), content_margin(SIDE_TOP)}; }
    Rect2 content_rect(const Rect2& r) const;

    // Remembers an object drawn with this style; after an edit the change hook is called
    // with every one still alive (the UI layer redraws them).
    void note_user(ObjectId id) const;
    size_t user_count() const { return users_.size(); }
    static void set_change_hook(std::function<void(ObjectId)> hook);

protected:
    virtual double default_margin(Side) const { return 0.0; }
    void changed();
    double margins_[4] = {-1, -1, -1, -1};

private:
    mutable std::vector<ObjectId> users_;
};

}  // namespace engine
