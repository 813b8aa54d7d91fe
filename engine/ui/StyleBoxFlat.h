#pragma once
// A flat style: a filled rounded rectangle with a border per side, a corner radius per
// corner and an optional soft shadow. Content margins default to the border widths.
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/StyleBox.h"

namespace engine {

class StyleBoxFlat : public StyleBox {
public:
    StyleBoxFlat() = default;
    explicit StyleBoxFlat(Color bg) : bg_color_(bg) {}
    static std::shared_ptr<StyleBoxFlat> make(Color bg = Color(0.6, 0.6, 0.6, 1.0)) {
        return std::make_shared<StyleBoxFlat>(bg);
    }
    // A flat style with one radius on every corner (the common case).
    static std::shared_ptr<StyleBoxFlat> make_rounded(Color bg, double radius, double border_width = 0,
                                                      Color border = Color::transparent());

    void draw(CanvasItem& item, const Rect2& rect) const override;
    StyleBoxRef duplicate() const override { return std::make_shared<StyleBoxFlat>(*this); }
    std::shared_ptr<StyleBoxFlat> copy() const { return std::make_shared<StyleBoxFlat>(*this); }

    Color bg_color() const { return bg_color_; }
    void set_bg_color(Color c);
    bool draw_center() const { return draw_center_; }
    void set_draw_center(bool on);

    double border_width(Side s) const { return border_[s]; }
    void set_border_width(Side s, double w);
    void set_border_width_all(double w);
    Color border_color() const { return border_color_; }
    void set_border_color(Color c);

    double corner_radius(Corner c) const { return radius_[c]; }
    void set_corner_radius(Corner c, double r);
    void set_corner_radius_all(double r);
    // Points per quarter circle.
    int corner_detail() const { return detail_; }
    void set_corner_detail(int d);

    Color shadow_color() const { return shadow_color_; }
    void set_shadow_color(Color c);
    double shadow_size() const { return shadow_size_; }
    void set_shadow_size(double s);
    Vec2 shadow_offset() const { return shadow_offset_; }
    void set_shadow_offset(Vec2 o);

    // Draws beyond the rectangle by this much (focus rings, glows).
    double expand_margin(Side s) const { return expand_[s]; }
    void set_expand_margin(Side s, double m);
    void set_expand_margin_all(double m);

    bool anti_aliased() const { return anti_aliased_; }
    void set_anti_aliased(bool on);

    // Geometry, shared with tests: radii are cut so that neighbouring corners never overlap.
    static void fit_radii(const Rect2& r, double radii[4]);
    // The outline, clockwise from the top-left corner, detail + 1 points per corner.
    static void rounded_outline(const Rect2& r, const double radii[4], int detail, std::vector<Vec2>& out);

protected:
    double default_margin(Side s) const override { return border_[s]; }

private:
    void draw_ring(CanvasItem& item, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color outer_color,
                   Color inner_color) const;

    Color bg_color_{0.6, 0.6, 0.6, 1.0};
    Color border_color_{0.8, 0.8, 0.8, 1.0};
    Color shadow_color_{0.0, 0.0, 0.0, 0.6};
    Vec2 shadow_offset_;
    double border_[4] = {0, 0, 0, 0};
    double radius_[4] = {0, 0, 0, 0};
    double expand_[4] = {0, 0, 0, 0};
    double shadow_size_ = 0;
    int detail_ = 8;
    bool draw_center_ = true;
    bool anti_aliased_ = true;
};

using StyleBoxFlatRef = std::shared_ptr<StyleBoxFlat>;

}  // namespace engine
