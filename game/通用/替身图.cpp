#include "game/通用/替身图.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/core/Strings.h"
#include "engine/render/Font.h"
#include "engine/render/TextureCache.h"

namespace {
using engine::Color;
using engine::Rect2;
using engine::Vec2;

// Luminance decides whether the label is dark or light, so it reads on any tile colour.
Color label_colour(Color c) {
    double lum = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return lum > 0.62 ? Color(0.12f, 0.1f, 0.08f, 1.0f) : Color(1.0f, 0.98f, 0.92f, 1.0f);
}
}  // namespace

void 替身图::绘制(engine::CanvasItem& 画布, const Rect2& 区域, Color 颜色, std::string_view 标签, 形状 形) {
    double side = std::min(区域.size.x, 区域.size.y);
    if (side <= 0.0) return;
    Color rim = 颜色.darkened(0.45);
    Color face = 颜色;
    Color shine = 颜色.lightened(0.35);
    shine.a = 0.55f;
    double rim_w = std::max(1.0, side * 0.06);
    if (形 == 形状::圆形) {
        Vec2 c = 区域.center();
        double r = side * 0.5;
        画布.draw_circle(c, r, rim);
        画布.draw_circle(c, r - rim_w, face);
        画布.draw_circle(c + Vec2(-r * 0.22, -r * 0.28), r * 0.38, shine);
    } else {
        double radius = side * 0.18;
        画布.draw_rounded_rect(区域, radius, face, rim_w, rim);
        Rect2 top(区域.position + Vec2(rim_w * 1.5, rim_w * 1.5),
                  Vec2(区域.size.x - rim_w * 3, 区域.size.y * 0.38));
        画布.draw_rounded_rect(top, radius * 0.7, shine);
    }
    if (标签.empty()) return;
    int size = std::max(8, static_cast<int>(side * (engine::str::utf8_length(标签) > 1 ? 0.36 : 0.5)));
    auto& font = engine::Font::shared();
    double w = font.text_width(标签, size);
    double baseline = 区域.center().y + (font.ascent(size) - font.descent(size)) * 0.5;
    Color text = label_colour(颜色);
    Color outline = text.r > 0.5f ? rim : Color(1, 1, 1, 0.4f);
    画布.draw_string(Vec2(区域.center().x - w * 0.5, baseline), 标签, size, text, side > 40 ? 2.0 : 1.0, outline);
}

Color 替身图::名称配色(std::string_view 名称) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char ch : 名称) h = (h ^ ch) * 16777619u;
    const double hue = (h % 360u) / 60.0;
    const double s = 0.55, v = 0.72;
    const double c = v * s, x = c * (1.0 - std::abs(std::fmod(hue, 2.0) - 1.0)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return Color(r + m, g + m, b + m, 1.0);
}

std::string 替身图::缩写(std::string_view 名称) {
    auto cps = engine::str::utf8_decode(engine::str::trim(名称));
    if (cps.empty()) return "?";
    if (cps[0] >= 0x2E80) return engine::str::utf8_encode(cps[0]);
    std::vector<char32_t> two(cps.begin(), cps.begin() + std::min<size_t>(2, cps.size()));
    return engine::str::utf8_encode(two);
}

替身图标::替身图标(std::string_view name) : engine::Control(name) {}

void 替身图标::设置(std::string_view 图片路径, Color 颜色, std::string_view 标签, 替身图::形状 形) {
    texture_ = nullptr;
    if (!图片路径.empty() && engine::TextureCache::exists(图片路径)) texture_ = engine::TextureCache::load(图片路径);
    color_ = 颜色;
    label_ = std::string(标签);
    shape_ = 形;
    queue_redraw();
}

void 替身图标::_draw() {
    Rect2 area(Vec2(0, 0), size());
    if (texture_) {
        draw_texture_rect(texture_, area);
        return;
    }
    替身图::绘制(*this, area, color_, label_, shape_);
}
