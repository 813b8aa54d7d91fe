/*
 * Builds the fallback look as one Theme and holds it in a single slot for the whole program.
 * shared() fills the slot by calling build() the first time it finds it empty, and get() goes
 * through shared(), so either may come first. set() swaps the slot's content, and an empty slot
 * leads back to build(). Entries are stored under a type name and an item name, and controls look
 * them up by those strings, so a name changed here must change in the control that reads it too.
 */
#include "engine/ui/DefaultTheme.h"

#include "engine/ui/StyleBoxEmpty.h"
#include "engine/ui/StyleBoxFlat.h"

namespace engine {

namespace {

// A function-local static is created on the first call, so other static objects may ask for the
// theme during their own start-up. Returning a reference lets shared() and set() write to the same
// pointer.
ThemeRef& slot() {
    static ThemeRef theme;
    return theme;
}

// A negative margin means "not given" and leaves the margins of make_rounded() alone, whereas 0 is
// set as a real margin. flat(C::FIELD, 8, 1, C::LINE, 14, 10) has radius 8, border 1, 14 left and
// right, 10 top and bottom; flat(C::GOLD_MUTED, 5) has no border and sets no margin. The result
// keeps its concrete type so that callers can go on to set a shadow.
std::shared_ptr<StyleBoxFlat> flat(Color bg, double radius, double border = 0, Color border_color = Color::transparent(),
                 double margin_h = -1, double margin_v = -1) {
    auto s = StyleBoxFlat::make_rounded(bg, radius, border, border_color);
    if (margin_h >= 0) {
        s->set_content_margin(SIDE_LEFT, margin_h);
        s->set_content_margin(SIDE_RIGHT, margin_h);
    }
    if (margin_v >= 0) {
        s->set_content_margin(SIDE_TOP, margin_v);
        s->set_content_margin(SIDE_BOTTOM, margin_v);
    }
    return s;
}

}  // namespace

// The slot owns the theme, not the caller. Code that keeps it across a set() should hold the
// ThemeRef from shared() instead of this reference.
const Theme& DefaultTheme::get() { return *shared(); }

ThemeRef DefaultTheme::shared() {
    ThemeRef& t = slot();
    // The slot is still empty while build() runs, so build() must not call get() or shared(): each
    // call would start another build without end.
    if (!t) t = build();
    return t;
}

// Only the slot's own reference to the old theme is dropped; a ThemeRef taken earlier still points
// to the old one. After nullptr, the next shared() builds a new theme, without changes made to an
// earlier one.
void DefaultTheme::set(ThemeRef theme) { slot() = std::move(theme); }

// Makes a new theme on each call and does not touch the slot, so a caller can take the result,
// alter some entries and pass it to set().
ThemeRef DefaultTheme::build() {
    auto t = std::make_shared<Theme>();
    using C = UiColors;
    // Types without a size of their own use 24; dialog titles (30) and tooltips (20) set theirs
    // below.
    t->set_default_font_size(24);

    t->set_color("Label", "font_color", C::TEXT);
    t->set_color("Label", "font_outline_color", Color::black());
    t->set_constant("Label", "outline_size", 0);
    t->set_constant("Label", "line_spacing", 4);

    t->set_color("RichTextLabel", "default_color", C::TEXT);
    t->set_color("RichTextLabel", "font_outline_color", Color::black());
    t->set_constant("RichTextLabel", "outline_size", 0);
    t->set_constant("RichTextLabel", "line_separation", 4);
    t->set_constant("RichTextLabel", "scroll_bar_width", 4);
    t->set_color("RichTextLabel", "scroll_bar_color", C::GOLD_MUTED.with_alpha(0.5));

    // Buttons: a raised dark plate; hover lightens, press darkens and shows a gold rim.
    t->set_stylebox("Button", "normal", flat(C::BUTTON, 10, 1, C::LINE, 18, 10));
    // The five plates pass the same margins, 18 and 10, although the border grows from 1 to 2 when
    // pressed. Keep them equal, or the states would ask for different space around the text.
    t->set_stylebox("Button", "hover", flat(C::BUTTON_HOVER, 10, 1, C::GOLD_MUTED, 18, 10));
    t->set_stylebox("Button", "pressed", flat(C::BUTTON_PRESSED, 10, 2, C::GOLD, 18, 10));
    // Same values as "pressed", so a held button looks the same with the pointer on it; change the
    // two together, along with their font colours.
    t->set_stylebox("Button", "hover_pressed", flat(C::BUTTON_PRESSED, 10, 2, C::GOLD, 18, 10));
    t->set_stylebox("Button", "disabled", flat(C::BUTTON.darkened(0.35), 10, 1, C::LINE.darkened(0.4), 18, 10));
    t->set_stylebox("Button", "focus", StyleBoxEmpty::make());
    t->set_color("Button", "font_color", C::TEXT);
    t->set_color("Button", "font_hover_color", Color::white());
    t->set_color("Button", "font_pressed_color", C::GOLD);
    t->set_color("Button", "font_hover_pressed_color", C::GOLD);
    t->set_color("Button", "font_focus_color", C::TEXT);
    t->set_color("Button", "font_disabled_color", C::TEXT_DISABLED);
    t->set_color("Button", "font_outline_color", Color::black());
    t->set_color("Button", "icon_normal_color", Color::white());
    // The fourth number is alpha: white at 40 percent here and at 12 percent in the overlay below.
    t->set_color("Button", "icon_disabled_color", Color(1, 1, 1, 0.4));
    t->set_color("Button", "press_overlay_color", Color(1, 1, 1, 0.12));
    t->set_constant("Button", "h_separation", 8);
    t->set_constant("Button", "icon_max_width", 0);
    t->set_constant("Button", "outline_size", 0);

    // Check boxes and switches are drawn, not images.
    t->set_stylebox("CheckBox", "normal", StyleBoxEmpty::make());
    // Each state that has a plate under Button gets an empty box here, leaving the box and the
    // check mark to the colours and size below.
    t->set_stylebox("CheckBox", "hover", StyleBoxEmpty::make());
    t->set_stylebox("CheckBox", "pressed", StyleBoxEmpty::make());
    t->set_stylebox("CheckBox", "hover_pressed", StyleBoxEmpty::make());
    t->set_stylebox("CheckBox", "disabled", StyleBoxEmpty::make());
    t->set_color("CheckBox", "check_color", C::GOLD);
    t->set_color("CheckBox", "box_color", C::FIELD);
    t->set_color("CheckBox", "box_border_color", C::GOLD_MUTED);
    t->set_constant("CheckBox", "check_size", 30);
    t->set_stylebox("CheckButton", "normal", StyleBoxEmpty::make());
    t->set_stylebox("CheckButton", "hover", StyleBoxEmpty::make());
    t->set_stylebox("CheckButton", "pressed", StyleBoxEmpty::make());
    t->set_stylebox("CheckButton", "hover_pressed", StyleBoxEmpty::make());
    t->set_stylebox("CheckButton", "disabled", StyleBoxEmpty::make());
    t->set_color("CheckButton", "switch_on_color", C::GOLD_MUTED);
    // This colour and the knob's are written out here and are not part of UiColors, so a change to
    // the palette does not reach them.
    t->set_color("CheckButton", "switch_off_color", Color::rgba8(0x3A, 0x3C, 0x46));
    t->set_color("CheckButton", "knob_color", Color::rgba8(0xF4, 0xEE, 0xE0));
    t->set_constant("CheckButton", "switch_width", 60);
    t->set_constant("CheckButton", "switch_height", 32);

    t->set_stylebox("LineEdit", "normal", flat(C::FIELD, 8, 1, C::LINE, 14, 10));
    // Focus shows as a thicker gold border; the margins match "normal" so the text keeps its
    // place.
    t->set_stylebox("LineEdit", "focus", flat(C::FIELD, 8, 2, C::GOLD, 14, 10));
    t->set_stylebox("LineEdit", "read_only", flat(C::FIELD.lightened(0.05), 8, 1, C::LINE.darkened(0.3), 14, 10));
    t->set_color("LineEdit", "font_color", C::TEXT);
    t->set_color("LineEdit", "font_placeholder_color", C::TEXT_DIM.darkened(0.2));
    t->set_color("LineEdit", "font_uneditable_color", C::TEXT_DISABLED);
    t->set_color("LineEdit", "caret_color", C::GOLD);
    t->set_constant("LineEdit", "minimum_character_width", 4);

    t->set_color("SpinBox", "arrow_color", C::GOLD_MUTED);
    t->set_color("SpinBox", "arrow_pressed_color", C::GOLD);
    t->set_constant("SpinBox", "arrow_width", 36);

    // The radius of 5 is half the track_height of 10 set below, which makes the ends of the track
    // round. HSlider draws this box over the full track and then a grabber area on top, from the
    // left end to the knob.
    t->set_stylebox("HSlider", "slider", flat(C::FIELD, 5, 1, C::LINE));
    t->set_stylebox("HSlider", "grabber_area", flat(C::GOLD_MUTED, 5));
    t->set_stylebox("HSlider", "grabber_area_highlight", flat(C::GOLD_MUTED.lightened(0.15), 5));
    t->set_color("HSlider", "grabber_color", C::GOLD);
    t->set_color("HSlider", "grabber_pressed_color", Color::white());
    t->set_color("HSlider", "grabber_disabled_color", C::TEXT_DISABLED);
    t->set_constant("HSlider", "grabber_radius", 13);
    t->set_constant("HSlider", "track_height", 10);

    t->set_stylebox("ProgressBar", "background", flat(C::FIELD, 6, 1, C::LINE));
    t->set_stylebox("ProgressBar", "fill", flat(C::GOLD_MUTED, 6));
    t->set_color("ProgressBar", "font_color", C::TEXT);

    // PANEL itself has alpha 0xF5, 245 of 255, so about 4 percent of what lies behind shows
    // through.
    t->set_stylebox("Panel", "panel", flat(C::PANEL, 12, 1, C::GOLD_MUTED.with_alpha(0.55)));
    // Same look as Panel, but with content margins of 12, since this type places children inside
    // the box.
    t->set_stylebox("PanelContainer", "panel", flat(C::PANEL, 12, 1, C::GOLD_MUTED.with_alpha(0.55), 12, 12));

    t->set_constant("BoxContainer", "separation", 8);
    t->set_constant("GridContainer", "h_separation", 8);
    t->set_constant("GridContainer", "v_separation", 8);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        t->set_constant("MarginContainer", side, 0);

    t->set_stylebox("ScrollContainer", "panel", StyleBoxEmpty::make());
    t->set_color("ScrollContainer", "scroll_bar_color", C::GOLD_MUTED.with_alpha(0.55));
    t->set_constant("ScrollContainer", "scroll_bar_width", 5);
    t->set_constant("ScrollContainer", "dead_zone", 8);
    t->set_constant("ScrollContainer", "wheel_step", 80);

    t->set_color("Separator", "color", C::GOLD_MUTED.with_alpha(0.35));
    t->set_constant("Separator", "separation", 9);
    t->set_constant("Separator", "thickness", 1);

    // flat() takes no shadow settings, so the box is kept in a variable until they are added.
    auto dialog = flat(C::POPUP, 16, 2, C::GOLD_MUTED, 24, 20);
    dialog->set_shadow_color(Color(0, 0, 0, 0.5));
    dialog->set_shadow_size(14);
    // y grows downwards, so the shadow falls 4 below the dialog.
    dialog->set_shadow_offset({0, 4});
    t->set_stylebox("AcceptDialog", "panel", dialog);
    t->set_color("AcceptDialog", "title_color", C::GOLD);
    t->set_font_size("AcceptDialog", "title_font_size", 30);
    t->set_constant("AcceptDialog", "separation", 16);
    t->set_constant("AcceptDialog", "buttons_separation", 24);

    t->set_stylebox("ItemList", "panel", flat(C::FIELD, 8, 1, C::LINE, 6, 6));
    // Both row boxes are translucent because ItemList draws them over its panel; the text comes
    // after them and is not tinted.
    t->set_stylebox("ItemList", "selected", flat(C::GOLD_MUTED.with_alpha(0.35), 6));
    t->set_stylebox("ItemList", "hovered", flat(Color(1, 1, 1, 0.06), 6));
    t->set_color("ItemList", "font_color", C::TEXT);
    t->set_color("ItemList", "font_selected_color", Color::white());
    t->set_color("ItemList", "font_disabled_color", C::GOLD_MUTED);
    // Counted above and below the text, so 6 makes each row 12 taller than its line.
    t->set_constant("ItemList", "v_separation", 6);
    t->set_constant("ItemList", "h_margin", 12);

    // Read by DimOverlay::_draw(); its set_color() overrides this for a single overlay.
    t->set_color("DimOverlay", "color", C::DIM);

    t->set_stylebox("TooltipPanel", "panel", flat(C::PANEL_LIGHT, 8, 1, C::GOLD_MUTED, 10, 6));
    t->set_color("TooltipPanel", "font_color", C::TEXT);
    t->set_font_size("TooltipPanel", "font_size", 20);
    return t;
}

}  // namespace engine
