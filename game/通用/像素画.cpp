/*
 * Shapes are painted by handing 填充 a bounding box and an inside test, which it samples to find how
 * much of each pixel is covered.
 */
#include "game/通用/像素画.h"

using engine::Vec2;

// The cross products of p against the edges may not disagree in sign; zero counts for neither
// side, so a point on an edge is inside.
bool 像素画::在凸多边形内(const std::vector<Vec2>& pts, Vec2 p) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const double c = (b - a).cross(p - a);
        pos |= c > 0;
        neg |= c < 0;
    }
    return !(pos && neg);
}

void 像素画::多边形(engine::Image& img, const std::vector<Vec2>& pts, engine::Color col) {
    if (pts.empty()) return;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    填充(img, x0, y0, x1, y1, col, [&](Vec2 p) { return 在凸多边形内(pts, p); });
}

void 像素画::椭圆(engine::Image& img, Vec2 c, double rx, double ry, engine::Color col) {
    if (rx <= 0 || ry <= 0) return;
    填充(img, c.x - rx, c.y - ry, c.x + rx, c.y + ry, col, [&](Vec2 p) {
        const double dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

// Vertices move along their ray from the mean point, not square to the edges: corners at (±10,
// ±10) with by 2 land near ±11.41, so the sides move only 1.41.
std::vector<Vec2> 像素画::外扩(const std::vector<Vec2>& pts, double by) {
    if (pts.empty()) return {};
    Vec2 c;
    for (const Vec2& p : pts) c += p;
    c /= double(pts.size());
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const Vec2& p : pts) out.push_back(p + (p - c).normalized() * by);
    return out;
}
