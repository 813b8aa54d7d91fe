/*
 * Fills the control's whole rectangle with its "panel" style.
 */
#include "engine/ui/Panel.h"

namespace engine {

Panel::Panel(std::string_view name) : Control(name) {}

void Panel::_draw() { get_theme_stylebox("panel")->draw(*this, {{0, 0}, size()}); }

}  // namespace engine
