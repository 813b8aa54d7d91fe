/*
 * Stores theme items in four maps, each keyed by control type and item name. Setting an existing
 * key replaces its value, and lookups go through find(), which compares string views and so builds
 * no strings.
 */
#include "engine/ui/Theme.h"

namespace engine {

void Theme::set_color(std::string_view type, std::string_view name, Color c) {
    colors_[Key{std::string(type), std::string(name)}] = c;
}
void Theme::set_constant(std::string_view type, std::string_view name, double v) {
    constants_[Key{std::string(type), std::string(name)}] = v;
}
void Theme::set_font_size(std::string_view type, std::string_view name, int size) {
    font_sizes_[Key{std::string(type), std::string(name)}] = size;
}
void Theme::set_stylebox(std::string_view type, std::string_view name, StyleBoxRef style) {
    styles_[Key{std::string(type), std::string(name)}] = std::move(style);
}

// The pointer leads into the map, so a later set_color() on the same key changes what it shows.
const Color* Theme::color(std::string_view type, std::string_view name) const { return find(colors_, type, name); }
const double* Theme::constant(std::string_view type, std::string_view name) const {
    return find(constants_, type, name);
}
const int* Theme::font_size(std::string_view type, std::string_view name) const {
    return find(font_sizes_, type, name);
}
StyleBoxRef Theme::stylebox(std::string_view type, std::string_view name) const {
    const StyleBoxRef* s = find(styles_, type, name);
    // A stored null style and a missing one look the same to the caller.
    return s ? *s : nullptr;
}

}  // namespace engine
