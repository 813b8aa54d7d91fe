#pragma once
// RGBA colour with channels from 0 to 1 (values outside are kept until stored as 8 bits).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0)
        : r(float(r_)), g(float(g_)), b(float(b_)), a(float(a_)) {}

    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
    }
    // "#rrggbb", "#rrggbbaa", "rrggbb" or "#rgb"; anything else answers the fallback.
    static Color from_html(std::string_view text, Color fallback = Color(0, 0, 0, 1));
    // Packed 0xRRGGBBAA.
    static constexpr Color hex(uint32_t rgba) {
        return rgba8(int((rgba >> 24) & 255), int((rgba >> 16) & 255), int((rgba >> 8) & 255), int(rgba & 255));
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color lerp(const Color& to, double t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    constexpr Color lightened(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    constexpr Color darkened(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }

    // 8-bit channels, clamped and rounded to the nearest step.
    static constexpr uint8_t to8(float v) {
        return v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
    constexpr uint8_t r8() const { return to8(r); }
    constexpr uint8_t g8() const { return to8(g); }
    constexpr uint8_t b8() const { return to8(b); }
    constexpr uint8_t a8() const { return to8(a); }
    // 0xRRGGBBAA.
    constexpr uint32_t to_rgba32() const {
        return (uint32_t(r8()) << 24) | (uint32_t(g8()) << 16) | (uint32_t(b8()) << 8) | uint32_t(a8());
    }
    // "rrggbbaa", or "rrggbb" without alpha.
    std::string to_html(bool with_alpha = true) const;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
};

// Interpolation for tweens (found by argument-dependent lookup from engine/scene/Tweener.h):
// every channel, alpha included, moves linearly.
constexpr Color tween_lerp(const Color& a, const Color& b, double t) { return a.lerp(b, t); }

}  // namespace engine
