#pragma once
// The base of every UI element: a rectangle on a canvas.
//
// Geometry: a control outside a container is placed by anchors (fractions of the parent's
// area: the parent control, or the screen or sub-view for a top-level control) plus
// offsets in pixels; inside a container the container places it, taking its minimum size
// and size flags into account. Nothing is placed at once: changes mark the control for the
// layout pass, which runs as a deferred call of the same frame (and can be run by hand with
// UiLayout::flush), so sizes read at the end of the frame are the final ones.
//
// Visibility has three states: VISIBLE; HIDDEN (not drawn, takes no input, keeps its
// room in a container); COLLAPSED (hide(): not drawn and takes no room).
//
// Pointer input arrives in local coordinates through gui input handlers (added by the
// screen) and then _gui_event (subclasses). Presses grab the focus of focusable controls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/render/CanvasItem.h"
#include "engine/ui/SizeFlags.h"
#include "engine/ui/StyleBox.h"
#include "engine/ui/Theme.h"

namespace engine {

enum class LayoutPreset : uint8_t {
    TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT,
    CENTER_LEFT, CENTER_TOP, CENTER_RIGHT, CENTER_BOTTOM, CENTER,
    LEFT_WIDE, TOP_WIDE, RIGHT_WIDE, BOTTOM_WIDE, VCENTER_WIDE, HCENTER_WIDE,
    FULL_RECT,
};
// How set_offsets_preset sizes the control: its minimum size, or its current width/height.
enum class LayoutPresetMode : uint8_t { MINSIZE, KEEP_WIDTH, KEEP_HEIGHT, KEEP_SIZE };
// Which way a control grows when its minimum size exceeds its anchored rectangle.
enum class GrowDirection : uint8_t { BEGIN, END, BOTH };
enum class FocusMode : uint8_t { NONE, CLICK, ALL };
enum class CursorShape : uint8_t { ARROW, IBEAM, POINTING_HAND, CROSS, WAIT, DRAG, FORBIDDEN, MOVE, HSIZE, VSIZE };
enum class HAlign : uint8_t { LEFT, CENTER, RIGHT, FILL };
enum class VAlign : uint8_t { TOP, CENTER, BOTTOM, FILL };
enum class Visibility : uint8_t { VISIBLE, HIDDEN, COLLAPSED };

class Control : public CanvasItem {
public:
    Control();
    explicit Control(std::string_view name);
    ~Control() override;
    std::string_view class_name() const override { return "Control"; }
    // The type whose items the theme supplies (engine classes set their own; subclasses of
    // them in game code inherit it).
    virtual std::string_view theme_type() const { return "Control"; }
    // A second type asked when the first has no item (CheckBox falls back to Button).
    virtual std::string_view theme_type_fallback() const { return {}; }

    Signal resized{this, "resized"};
    Signal minimum_size_changed{this, "minimum_size_changed"};
    Signal mouse_entered{this, "mouse_entered"};
    Signal mouse_exited{this, "mouse_exited"};
    Signal focus_entered{this, "focus_entered"};
    Signal focus_exited{this, "focus_exited"};

    // ---- Geometry (position relative to the parent control or area)
    Vec2 position() const { return position_; }
    Vec2 size() const { return size_; }
    Rect2 rect() const { return {position_, size_}; }
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(const Rect2& r);
    // On the canvas (through parent items) and on the logical screen (through sub-views too).
    Vec2 global_position() const { return to_global({0, 0}); }
    void set_global_position(Vec2 p);
    Rect2 global_rect() const;
    Rect2 screen_rect() const;

    double anchor(Side s) const { return anchors_[s]; }
    double offset(Side s) const { return offsets_[s]; }
    // keep_offset keeps the offsets (the rectangle moves); otherwise the rectangle stays.
    void set_anchor(Side s, double value, bool keep_offset = false);
    void set_offset(Side s, double value);
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    void set_offsets_preset(LayoutPreset preset, LayoutPresetMode mode = LayoutPresetMode::MINSIZE, double margin = 0);
    void set_anchors_and_offsets_preset(LayoutPreset preset, LayoutPresetMode mode = LayoutPresetMode::MINSIZE,
                                        double margin = 0);
    GrowDirection h_grow_direction() const { return h_grow_; }
    GrowDirection v_grow_direction() const { return v_grow_; }
    void set_h_grow_direction(GrowDirection g);
    void set_v_grow_direction(GrowDirection g);

    Vec2 custom_minimum_size() const { return custom_min_; }
    void set_custom_minimum_size(Vec2 s);
    // The larger of the custom minimum and what the content needs.
    Vec2 minimum_size() const;
    // Call when what _get_minimum_size answers may have changed.
    void update_minimum_size();

    uint32_t h_size_flags() const { return h_flags_; }
    uint32_t v_size_flags() const { return v_flags_; }
    void set_h_size_flags(uint32_t f);
    void set_v_size_flags(uint32_t f);
    double stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(double r);

    // Rotation (radians) and scale around the pivot (local pixels).
    double rotation() const { return rotation_; }
    void set_rotation(double radians);
    void set_rotation_degrees(double degrees);
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s);
    Vec2 pivot_offset() const { return pivot_; }
    void set_pivot_offset(Vec2 p);
    Transform2D local_transform() const override;

    // ---- Visibility
    Visibility visibility() const;
    void set_visibility(Visibility v);
    // Whether a container leaves room for it.
    bool takes_space() const { return is_visible() || keep_space_; }

    // ---- Clipping of descendants to this rectangle
    bool clip_contents() const { return clips_children(); }
    void set_clip_contents(bool on);
    Rect2 clip_rect() const override { return {{0, 0}, size_}; }

    // ---- Pointer
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    MouseFilter input_mouse_filter() const override;
    bool has_point(Vec2 local) const override;
    bool is_hovered() const { return hovered_; }
    // Controls that use pointer drags themselves (sliders) keep them from scroll areas.
    virtual bool keeps_pointer_drag() const { return false; }
    // Controls that use the wheel themselves (a zoom) keep it from the scroll areas around
    // them; everything else under the pointer lets a scroll area have it.
    bool keeps_wheel() const { return keeps_wheel_; }
    void set_keeps_wheel(bool on) { keeps_wheel_ = on; }
    // The press this control is tracking turned into a drag of a scroll area: forget it.
    virtual void cancel_pointer() {}
    // Runs for every pointer or key event this control receives, before its own handling;
    // the handler may call accept_event(). Bound to owner: skipped once the owner is gone.
    void add_gui_input_handler(const Object* owner, std::function<void(const InputEvent&)> handler);
    void _gui_input(const InputEvent& local_event) final;
    void _mouse_entered() final;
    void _mouse_exited() final;

    // ---- Focus
    FocusMode focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m);
    void grab_focus();
    void release_focus();
    bool has_focus() const;

    // ---- Tooltip and cursor (read by the backend and tests)
    const std::string& tooltip_text() const { return tooltip_; }
    void set_tooltip_text(std::string_view t) { tooltip_ = t; }
    CursorShape default_cursor_shape() const { return cursor_; }
    void set_default_cursor_shape(CursorShape c) { cursor_ = c; }
    // The shape of the control under the pointer.
    static CursorShape current_cursor_shape();

    // ---- Theme
    const ThemeRef& theme() const { return theme_; }
    void set_theme(ThemeRef theme);
    void add_theme_color_override(std::string_view name, Color c);
    void add_theme_constant_override(std::string_view name, double v);
    void add_theme_font_size_override(std::string_view name, int size);
    void add_theme_stylebox_override(std::string_view name, StyleBoxRef style);
    void remove_theme_color_override(std::string_view name);
    void remove_theme_constant_override(std::string_view name);
    void remove_theme_font_size_override(std::string_view name);
    void remove_theme_stylebox_override(std::string_view name);
    bool has_theme_color_override(std::string_view name) const;
    bool has_theme_constant_override(std::string_view name) const;
    bool has_theme_font_size_override(std::string_view name) const;
    bool has_theme_stylebox_override(std::string_view name) const;
    // With an empty type: overrides first, then this control's theme types.
    Color get_theme_color(std::string_view name, std::string_view type = {}) const;
    double get_theme_constant(std::string_view name, std::string_view type = {}) const;
    int get_theme_font_size(std::string_view name = "font_size", std::string_view type = {}) const;
    // Never null: an empty style when nothing supplies one.
    StyleBoxRef get_theme_stylebox(std::string_view name, std::string_view type = {}) const;

    // ---- Layout
    bool layout_pending() const { return layout_dirty_; }
    // Places this control (and its children) again in the next layout pass.
    void queue_layout();
    virtual bool is_container() const { return false; }
    // The parent when it is a control (nullptr otherwise).
    Control* parent_control() const;
    // The room this control is anchored in.
    Vec2 parent_area_size() const;

protected:
    // What the content needs at least (text, style margins, children for containers).
    virtual Vec2 _get_minimum_size() const { return {}; }
    virtual void _gui_event(const InputEvent& /*local_event*/) {}
    // After the size changed (before the resized signal).
    virtual void _size_changed() {}
    virtual void _hover_changed() {}
    virtual void _focus_changed() {}
    // After the theme or an override changed.
    virtual void _theme_changed() {}
    // Containers place their children here.
    virtual void _layout_children() {}
    void notify_enter_tree() override;
    void notify_exit_tree() override;
    void notify_children_changed() override;

    // Sets the rectangle from layout (containers, anchors); offsets follow.
    void set_rect_from_layout(const Rect2& r);
    bool managed_by_container() const;

private:
    friend class UiLayout;
    friend class Container;

    void apply_anchors();
    void offsets_from_rect(const Rect2& r);
    void commit_rect(Vec2 pos, Vec2 size);
    void theme_changed_recursive();
    void on_visibility_changed();
    void focus_gained();
    void focus_lost();

    template <class V>
    struct Override {
        std::string name;
        V value;
    };
    template <class V>
    static const V* find_override(const std::vector<Override<V>>& list, std::string_view name);
    template <class V>
    static void set_override(std::vector<Override<V>>& list, std::string_view name, V value);
    template <class V>
    static bool erase_override(std::vector<Override<V>>& list, std::string_view name);
    template <class F>
    auto lookup(std::string_view type, F&& get) const -> decltype(get(std::declval<const Theme&>(), type));

    struct Handler {
        ObjectId owner;
        bool has_owner = false;
        std::function<void(const InputEvent&)> fn;
    };

    Vec2 position_;
    Vec2 size_;
    Vec2 custom_min_;
    Vec2 pivot_;
    Vec2 scale_{1, 1};
    double rotation_ = 0.0;
    double anchors_[4] = {0, 0, 0, 0};
    double offsets_[4] = {0, 0, 0, 0};
    double stretch_ratio_ = 1.0;
    mutable Vec2 min_cache_;
    uint32_t h_flags_ = SIZE_FILL;
    uint32_t v_flags_ = SIZE_FILL;
    GrowDirection h_grow_ = GrowDirection::END;
    GrowDirection v_grow_ = GrowDirection::END;
    MouseFilter mouse_filter_ = MouseFilter::STOP;
    FocusMode focus_mode_ = FocusMode::NONE;
    CursorShape cursor_ = CursorShape::ARROW;
    mutable bool min_valid_ = false;
    bool layout_dirty_ = false;
    bool hovered_ = false;
    bool keeps_wheel_ = false;
    bool keep_space_ = false;
    bool had_focus_ = false;
    std::string tooltip_;
    ThemeRef theme_;
    std::vector<Override<Color>> color_overrides_;
    std::vector<Override<double>> constant_overrides_;
    std::vector<Override<int>> font_size_overrides_;
    std::vector<Override<StyleBoxRef>> style_overrides_;
    std::vector<Handler> handlers_;
};

}  // namespace engine
