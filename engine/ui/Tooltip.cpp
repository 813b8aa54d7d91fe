/*
 * Runs the single hover tip: hover_started() waits, show() builds a panel with a label and places
 * it by the pointer, and hide() removes it. The two weak globals hold the tip and the control it
 * belongs to.
 */
#include "engine/ui/Tooltip.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
Weak<Control> g_tip;
Weak<Control> g_owner;
constexpr double kMaxWidth = 360;
}  // namespace

Control* Tooltip::current() { return g_tip.get(); }

void Tooltip::hover_started(Control* c) {
    if (!c || c->tooltip_text().empty()) return;
    c->wait_seconds(kDelay, [c] {
        // Checked again because the pointer may have left, or the control been hidden, during the
        // delay.
        if (c->is_hovered() && c->is_visible_in_tree()) show(c);
    }, true);
}

void Tooltip::hover_ended(Control* c) {
    // Leaving another control must not close a tip that is not its own.
    if (c && g_owner.get() == c) hide();
}

void Tooltip::hide() {
    if (Control* t = g_tip.get()) t->queue_free();
    g_tip.reset();
    g_owner.reset();
}

void Tooltip::show(Control* c) {
    hide();
    SceneTree* tree = SceneTree::instance();
    if (!c || !tree || c->tooltip_text().empty()) return;
    auto* panel = new PanelContainer("_Tooltip");
    panel->set_mouse_filter(MouseFilter::IGNORE);
    panel->add_theme_stylebox_override("panel", c->get_theme_stylebox("panel", "TooltipPanel"));
    auto* label = panel->add_child(new Label("Text", c->tooltip_text()));
    int fs = c->get_theme_font_size("font_size", "TooltipPanel");
    label->set_font_size(fs);
    label->set_font_color(c->get_theme_color("font_color", "TooltipPanel"));
    // Long tips wrap at a readable width.
    double w = Font::shared().measure(c->tooltip_text(), fs).x;
    if (w > kMaxWidth) {
        label->set_autowrap(true);
        label->set_custom_minimum_size({kMaxWidth, 0});
    }
    tree->add_popup(panel);
    // Runs the layout now, so that panel->size() below is the final size.
    UiLayout::flush();
    Vec2 screen = Canvas::screen_size();
    Vec2 p = Input::mouse_position() + Vec2{16, 20};
    Vec2 sz = panel->size();
    // The inner max keeps the upper bound from falling below 0 when the tip is wider than the
    // screen, which std::clamp does not allow.
    p.x = std::clamp(p.x, 0.0, std::max(0.0, screen.x - sz.x));
    // With no room below, the tip goes above the pointer. On a 720 high screen with the pointer at
    // 700 and a tip 40 high, 720 + 40 is too much, so y becomes 700 - 40 - 8 = 652.
    if (p.y + sz.y > screen.y) p.y = Input::mouse_position().y - sz.y - 8;
    panel->set_position({std::floor(p.x), std::floor(std::max(0.0, p.y))});
    g_tip = panel;
    g_owner = c;
}

}  // namespace engine
