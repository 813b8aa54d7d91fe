#pragma once
// The default look: dark panels, gold accents and the Chinese font at phone-friendly sizes.
#include "engine/render/Color.h"
#include "engine/ui/Theme.h"

namespace engine {

// The palette the default look is made of; screens use it for matching colours.
struct UiColors {
    static constexpr Color GOLD = Color::rgba8(0xFF, 0xD7, 0x00);
    static constexpr Color GOLD_MUTED = Color::rgba8(0xC9, 0xA7, 0x5C);
    static constexpr Color TEXT = Color::rgba8(0xE8, 0xE0, 0xD0);
    static constexpr Color TEXT_DIM = Color::rgba8(0x9A, 0x94, 0x87);
    static constexpr Color TEXT_DISABLED = Color::rgba8(0x6E, 0x6A, 0x63);
    static constexpr Color PANEL = Color::rgba8(0x16, 0x18, 0x20, 0xF5);
    // The body of a popup: fully opaque, so nothing of the screen beneath ghosts through.
    static constexpr Color POPUP = Color::rgba8(0x16, 0x18, 0x20);
    static constexpr Color PANEL_LIGHT = Color::rgba8(0x22, 0x25, 0x2F);
    static constexpr Color FIELD = Color::rgba8(0x0E, 0x10, 0x15);
    static constexpr Color BUTTON = Color::rgba8(0x2B, 0x2E, 0x3A);
    static constexpr Color BUTTON_HOVER = Color::rgba8(0x37, 0x3B, 0x4A);
    static constexpr Color BUTTON_PRESSED = Color::rgba8(0x1B, 0x1D, 0x25);
    static constexpr Color LINE = Color::rgba8(0x4A, 0x4A, 0x55);
    static constexpr Color DIM = Color(0, 0, 0, 0.6);
    // Status lines: a refusal, a success, a state to watch.
    static constexpr Color ERROR = Color(0.92, 0.38, 0.35, 1.0);
    static constexpr Color OK = Color(0.4, 0.85, 0.5, 1.0);
    static constexpr Color WARN = Color(0.95, 0.65, 0.25, 1.0);
};

class DefaultTheme {
public:
    // The theme every control falls back to.
    static const Theme& get();
    static ThemeRef shared();
    // Replaces the default (nullptr restores the built-in one).
    static void set(ThemeRef theme);
    static ThemeRef build();
};

}  // namespace engine
