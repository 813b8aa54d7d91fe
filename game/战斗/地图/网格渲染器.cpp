/*
 * Paints a grid into a map image, runs the cave-floor effect over it and shows the result on a
 * sprite layer, with grid dots drawn on top. The unprocessed picture stays in bake_, so a terrain
 * change can redo the effect without repainting the cells. The work runs either at once (设置网格数据)
 * or in slices driven by _process (分步设置网格数据), and both ways share 烘焙列 and the same pass order.
 * While a sliced bake runs, _分步 holds its progress and the layer has no texture; setting another
 * grid drops that job first.
 */
#include "game/战斗/地图/网格渲染器.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <system_error>

#include "engine/render/Sprite.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/加载界面.h"

using engine::Color;
using engine::Image;
using engine::Vec2i;

namespace {

using P = 洞穴地面::参数;
// clang-format off
const 网格渲染器::配色 kPalettes[] = {
    {"草地", {0.2, 0.3, 0.14}, {0.26, 0.38, 0.19}, {0.08, 0.06, 0.04}, {0.14, 0.1, 0.06}, {0.2, 0.15, 0.1},
     {0.05, 0.04, 0.02}, {0.22, 0.17, 0.11}, {0.4, 0.45, 0.2, 0.08}, {0, 0, 0, 0.2},
     P{0.04, 220, 0.18, Color(0.08, 0.14, 0), 0.2}},
    {"遗迹", {0.3, 0.28, 0.24}, {0.38, 0.34, 0.3}, {0.08, 0.07, 0.06}, {0.14, 0.12, 0.11}, {0.21, 0.19, 0.17},
     {0.05, 0.04, 0.03}, {0.25, 0.22, 0.19}, {0.5, 0.48, 0.42, 0.1}, {0, 0, 0, 0.15},
     P{0.05, 140, 0.2, Color(0.04, 0.02, 0), 0.12}},
    {"村庄", {0.34, 0.28, 0.2}, {0.44, 0.36, 0.26}, {0.12, 0.08, 0.05}, {0.22, 0.14, 0.09}, {0.32, 0.22, 0.14},
     {0.07, 0.05, 0.03}, {0.36, 0.24, 0.16}, {0.55, 0.42, 0.28, 0.08}, {0, 0, 0, 0.18},
     P{0.03, 160, 0.12, Color(0.06, 0.03, 0), 0.15}},
    {"地穴", {0.24, 0.21, 0.17}, {0.3, 0.26, 0.21}, {0.06, 0.08, 0.1}, {0.1, 0.13, 0.16}, {0.15, 0.18, 0.22},
     {0.04, 0.05, 0.07}, {0.18, 0.21, 0.26}, {0.35, 0.32, 0.24, 0.1}, {0, 0, 0, 0.18},
     P{0.04, 180, 0.22, Color(0, 0, 0), 0.0}},
    {"沙漠", {0.38, 0.3, 0.16}, {0.48, 0.38, 0.22}, {0.12, 0.08, 0.04}, {0.18, 0.12, 0.07}, {0.25, 0.18, 0.11},
     {0.08, 0.05, 0.02}, {0.28, 0.2, 0.12}, {0.58, 0.44, 0.24, 0.08}, {0.1, 0.05, 0, 0.15},
     P{0.03, 250, 0.1, Color(0.12, 0.06, 0), 0.22}},
    {"雪地", {0.68, 0.7, 0.76}, {0.78, 0.8, 0.86}, {0.55, 0.6, 0.7}, {0.65, 0.7, 0.8}, {0.78, 0.82, 0.9},
     {0.45, 0.5, 0.6}, {0.85, 0.88, 0.94}, {0.88, 0.9, 0.95, 0.08}, {0.3, 0.35, 0.45, 0.1},
     P{0.02, 200, 0.05, Color(0.02, 0.03, 0.08), 0.18}},
    {"海边", {0.36, 0.33, 0.25}, {0.46, 0.42, 0.33}, {0.1, 0.12, 0.15}, {0.16, 0.19, 0.24}, {0.24, 0.28, 0.34},
     {0.06, 0.08, 0.1}, {0.28, 0.32, 0.4}, {0.55, 0.52, 0.42, 0.08}, {0, 0.02, 0.08, 0.2},
     P{0.04, 220, 0.15, Color(0, 0.02, 0.06), 0.15}},
    {"裂隙", {0.15, 0.11, 0.19}, {0.2, 0.15, 0.25}, {0.04, 0.03, 0.06}, {0.08, 0.06, 0.12}, {0.14, 0.1, 0.2},
     {0.02, 0.02, 0.04}, {0.18, 0.14, 0.26}, {0.4, 0.25, 0.55, 0.1}, {0, 0, 0, 0.35},
     P{0.08, 180, 0.35, Color(0.08, 0, 0.14), 0.4}},
};
// clang-format on
constexpr int kDefault = 3;  // "地穴"
// The same cell size that GridData's conversions use, so the picture and 格子转世界 line up.
constexpr int S = GridData::格子大小;

// Pixel work on the bake's 8-bit channels (rounded to the nearest step when stored).
class Painter {
public:
    // Keeps the raw pixel pointer, so a Painter must not outlive a resize or replacement of its
    // image.
    explicit Painter(Image& img) : img_(img), w_(img.width()), h_(img.height()), px_(img.data()) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Replaces pixels, alpha included, instead of blending. A translucent colour therefore leaves
    // the bake translucent there, and the backdrop shows through once the effect is applied.
    // Clipping trims the rectangle: x = -6 with w = 80 fills columns 0 to 73.
    void write(int x, int y, int w, int h, Color c) {
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
        if (x0 >= x1 || y0 >= y1) return;
        const uint8_t v[4] = {c.r8(), c.g8(), c.b8(), c.a8()};
        for (int yy = y0; yy < y1; ++yy) {
            uint8_t* p = px_ + (static_cast<size_t>(yy) * w_ + x0) * 4;
            for (int xx = x0; xx < x1; ++xx, p += 4) {
                p[0] = v[0];
                p[1] = v[1];
                p[2] = v[2];
                p[3] = v[3];
            }
        }
    }

    // Source-over blending on colours not multiplied by alpha, hence the division by the resulting
    // alpha. Alpha 0.5 over alpha 0.5 gives k = 0.25 and a = 0.75.
    void blend(int x, int y, Color c) {
        if (!inside(x, y)) return;
        uint8_t* p = px_ + (static_cast<size_t>(y) * w_ + x) * 4;
        const double ca = c.a;
        const double ba = p[3] / 255.0;
        const double a = ca + ba * (1.0 - ca);
        // Guards the division below when both the colour and the pixel are practically
        // transparent.
        if (a < 0.001) return;
        const double k = ba * (1.0 - ca);
        p[0] = Color::to8(float((c.r * ca + p[0] / 255.0 * k) / a));
        p[1] = Color::to8(float((c.g * ca + p[1] / 255.0 * k) / a));
        p[2] = Color::to8(float((c.b * ca + p[2] / 255.0 * k) / a));
        p[3] = Color::to8(float(a));
    }

    // Fills row by row and touches each pixel once, so a translucent disc has an even tone. For r
    // = 3 the row at dy = 2 has w = 2, five pixels. A radius below 1, which the callers' hashes
    // can produce, becomes a single pixel.
    void disc(int cx, int cy, int r, Color c) {
        if (r < 1) {
            blend(cx, cy, c);
            return;
        }
        for (int dy = -r; dy <= r; ++dy) {
            const int w = static_cast<int>(std::sqrt(double(r * r - dy * dy)));
            for (int x = cx - w; x <= cx + w; ++x) blend(x, cy + dy, c);
        }
    }

    // Integer line stepping with both ends included; dy is kept negative so that one error term
    // serves both axes. From (0, 0) to (3, 1) it paints (0, 0), (1, 0), (2, 1) and (3, 1).
    void line(int x0, int y0, int x1, int y1, Color c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            blend(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

private:
    Image& img_;
    int w_, h_;
    uint8_t* px_;
};

// Truncates toward zero, so for the signed hash values -0.9 and 0.9 both give 0.
inline int tr(double v) { return static_cast<int>(v); }

// Everything here derives from hashes of the cell's coordinates, so a cell looks the same on each
// bake. The hashes can be negative: dark runs from 0 to 4, and spots can land in the cell to the
// left or above.
void floor_cell(Painter& p, const 网格渲染器::配色& c, int x, int y) {
    const int ox = x * S, oy = y * S;
    const double hf = 网格渲染器::h2(x, y);
    p.write(ox, oy, S, S, c.地板中.lerp(c.地板浅, hf * 0.3 + 0.35));
    const int dark = 2 + tr(hf * 3);
    const Color speck(0.04, 0.03, 0.02, 0.09 + hf * 0.05);
    for (int i = 0; i < dark; ++i) {
        const int cx = ox + 3 + tr(网格渲染器::h3(x, y, 7 * i) * 62);
        const int cy = oy + 3 + tr(网格渲染器::h3(y, x, 13 * i) * 62);
        const int r = 2 + tr(网格渲染器::h3(x, y, 17 * i) * 3);
        if (p.inside(cx, cy)) p.disc(cx, cy, r, speck);
    }
    const int light = 1 + tr(hf * 2);
    const Color glint(1.0, 0.95, 0.8, 0.04 + hf * 0.03);
    for (int i = 0; i < light; ++i) {
        const int cx = ox + 5 + tr(网格渲染器::h3(x + 31, y, 11 * i) * 58);
        const int cy = oy + 5 + tr(网格渲染器::h3(x, y + 47, 19 * i) * 58);
        if (p.inside(cx, cy)) p.disc(cx, cy, 1, glint);
    }
}

// A wall touching floor on any of its eight sides gets the lighter edge colours and a rim; one
// deeper in the rock gets cracks instead. Cells outside the grid do not count as floor.
void wall_cell(Painter& p, const GridData& g, const 网格渲染器::配色& c, int x, int y) {
    const int ox = x * S, oy = y * S;
    const double hf = 网格渲染器::h2(x, y);
    bool next_to_floor = false;
    for (int dx = -1; dx <= 1 && !next_to_floor; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && g.是否可通行({x + dx, y + dy})) {
                next_to_floor = true;
                break;
            }
    p.write(ox, oy, S, S, next_to_floor ? c.墙壁缘.lerp(c.墙壁中, hf * 0.4) : c.墙壁深.lerp(c.墙壁中, hf * 0.55));
    const int stains = 2 + tr(hf * 3);
    for (int i = 0; i < stains; ++i) {
        const int cx = ox + 2 + tr(网格渲染器::h3(x, y, 17 * i) * 64);
        const int cy = oy + 2 + tr(网格渲染器::h3(y, x, 31 * i) * 64);
        const int r = 2 + tr(网格渲染器::h3(x, y, 43 * i) * 4);
        const Color col = (网格渲染器::h3(x, y, 53 * i) > 0.5 ? c.墙壁纹暗 : c.墙壁纹亮).with_alpha(0.12 + hf * 0.08);
        p.disc(cx, cy, r, col);
    }
    const int scratches = 1 + tr(hf * 3);
    const Color scratch(0.02, 0.03, 0.05, 0.18 + hf * 0.07);
    for (int i = 0; i < scratches; ++i) {
        const int sx = ox + 3 + tr(网格渲染器::h3(x, y, 59 * i) * 62);
        const int sy = oy + 3 + tr(网格渲染器::h3(y, x, 67 * i) * 62);
        const double angle = 网格渲染器::h3(x, y, 71 * i) * 2.0 * M_PI;
        // A negative hash can make the length negative, which only turns the scratch to the
        // opposite direction.
        const int len = 3 + tr(网格渲染器::h3(x, y, 79 * i) * 40.8);
        p.line(sx, sy, tr(sx + std::cos(angle) * len), tr(sy + std::sin(angle) * len), scratch);
    }
    const Color grain(0.16, 0.19, 0.23, 0.07 + hf * 0.04);
    for (int i = 0; i < 5; ++i) {
        // The + 1 starts this series at k = 1; the loops above start at k = 0, where they share
        // one hash value per coordinate order.
        const int cx = ox + 2 + tr(网格渲染器::h3(x, y, 83 * i + 1) * 64);
        const int cy = oy + 2 + tr(网格渲染器::h3(y, x, 89 * i + 1) * 64);
        p.disc(cx, cy, 1, grain);
    }
    if (!next_to_floor) {
        const int cracks = 1 + tr(hf * 3);
        const Color crack(0, 0, 0.02, 0.5 + hf * 0.15);
        for (int i = 0; i < cracks; ++i) {
            const int cx = ox + 2 + tr(网格渲染器::h3(x, y, 23 * i) * 64);
            const int cy = oy + 2 + tr(网格渲染器::h3(y, x, 29 * i) * 64);
            p.disc(cx, cy, 1, crack);
        }
        return;
    }
    // Written, not blended, so the 2-pixel rim replaces the stains under it and is half
    // transparent in the bake.
    const Color rim = c.墙壁缘.with_alpha(0.5);
    if (g.是否可通行({x, y - 1})) p.write(ox, oy, S, 2, rim);
    if (g.是否可通行({x, y + 1})) p.write(ox, oy + S - 2, S, 2, rim);
    if (g.是否可通行({x - 1, y})) p.write(ox, oy, 2, S, rim);
    if (g.是否可通行({x + 1, y})) p.write(ox + S - 2, oy, 2, S, rim);
}

// Paints black strips 6 pixels wide outside the wall cell, on its neighbours' pixels, so the
// neighbours must already be painted. The top and bottom strips run 6 pixels past both ends to
// close the corners.
void wall_outline(Painter& p, const GridData& g, int x, int y) {
    const int ox = x * S, oy = y * S;
    // 类型 answers 障碍 outside the grid, so the range test is what makes the map's edge count as
    // open; strips there fall off the image and are clipped.
    auto open_side = [&](int cx, int cy) { return g.类型({cx, cy}) != 格子类型::障碍 || !g.是否在范围内({cx, cy}); };
    const Color black(0, 0, 0, 1);
    if (open_side(x, y - 1)) p.write(ox - 6, oy - 6, S + 12, 6, black);
    if (open_side(x, y + 1)) p.write(ox - 6, oy + S, S + 12, 6, black);
    if (open_side(x - 1, y)) p.write(ox - 6, oy, 6, S, black);
    if (open_side(x + 1, y)) p.write(ox + S, oy, 6, S, black);
}

// Runs after the outlines and replaces the 3 pixels of black nearest the wall, leaving 3 of shadow
// and then 3 of black. In the opposite order the outline would cover the shadow.
void floor_shadow(Painter& p, const GridData& g, const Color& shadow, int x, int y) {
    const int ox = x * S, oy = y * S;
    auto wall = [&](int cx, int cy) { return g.是否在范围内({cx, cy}) && g.类型({cx, cy}) == 格子类型::障碍; };
    if (wall(x, y - 1)) p.write(ox, oy, S, 3, shadow);
    if (wall(x, y + 1)) p.write(ox, oy + S - 3, S, 3, shadow);
    if (wall(x - 1, y)) p.write(ox, oy, 3, S, shadow);
    if (wall(x + 1, y)) p.write(ox + S - 3, oy, 3, S, shadow);
}

}  // namespace

// Progress of one sliced bake. It has its own reference to the grid and a copy of the palette, so
// a terrain change midway cannot mix two palettes in one picture. The stages run in declaration
// order, and 设置地形 compares them by that order.
struct 网格渲染器::分步烘焙 {
    enum 阶段值 { 准备, 绘制, 备图, 效果, 显示 };
    std::shared_ptr<GridData> 网格;
    配色 色;
    int 阶段 = 准备;
    int 遍 = 0;     // the bake's pass, while drawing
    int 位置 = 0;   // the next column (drawing) or row (the effect)
    Image 输出;
    // The two large images, made (allocated and cleared) on a helper thread meanwhile: fresh
    // memory costs most of the time of its first touch, which then stays off the frames.
    std::future<Image> 新烘焙图, 新输出;
    // Frames left to wait before the bake's image is collected from the helper.
    int 先等帧数 = 0;
};

namespace {

// A transparent image of that size, made on a helper thread; an invalid future when no
// thread could be started (the step then makes it itself).
std::future<Image> 另起线程生成(int w, int h) {
    try {
        // The size is captured by value and the task touches nothing of the renderer, so it needs
        // no locking.
        return std::async(std::launch::async, [w, h] { return Image(w, h); });
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

// An unknown name falls back to the default palette rather than failing.
const 网格渲染器::配色& 网格渲染器::查找配色(std::string_view 名称) {
    for (const 配色& p : kPalettes)
        if (p.名称 == 名称) return p;
    return kPalettes[kDefault];
}

int 网格渲染器::地形数量() { return int(std::size(kPalettes)); }
const 网格渲染器::配色& 网格渲染器::配色表(int i) { return kPalettes[std::clamp(i, 0, 地形数量() - 1)]; }

// A hash from the sine's far digits. fmod keeps the sign, so the result lies between -1 and 1, not
// 0 and 1; cell (0, 0) gives exactly 0. It takes nothing from the random source, so baking does
// not disturb seeded generation.
double 网格渲染器::h2(int x, int y) { return std::fmod(std::sin(double(x * 127 + y * 311)) * 43758.5453, 1.0); }

double 网格渲染器::h3(int x, int y, int k) {
    return std::fmod(std::sin(double(x * 79 + y * 193 + k * 37)) * 26587.6121, 1.0);
}

网格渲染器::网格渲染器() : 网格渲染器("网格渲染器") {}

网格渲染器::网格渲染器(std::string_view name) : Node2D(name) {
    layer_ = add_child(new engine::Sprite(地形层名));
    // With its corner at the origin, pixel (0, 0) of the bake is the corner of cell (0, 0).
    layer_->set_centered(false);
    layer_->set_z_index(-10);
    layer_->set_z_as_relative(true);
    apply_palette(默认地形);
}

网格渲染器::~网格渲染器() = default;

void 网格渲染器::apply_palette(std::string_view name) {
    const 配色& p = 查找配色(name);
    // Stores the name as asked for, even when the lookup fell back to the default palette.
    当前地形 = std::string(name);
    地板中 = p.地板中;
    地板浅 = p.地板浅;
    墙壁深 = p.墙壁深;
    墙壁中 = p.墙壁中;
    墙壁缘 = p.墙壁缘;
    墙壁纹暗 = p.墙壁纹暗;
    墙壁纹亮 = p.墙壁纹亮;
    网点颜色 = p.网点;
    墙角阴影 = p.阴影;
    着色器参数 = p.着色器参数;
}

void 网格渲染器::设置地形(std::string_view 名称) {
    if (名称 == 当前地形) return;
    apply_palette(名称);
    // The bake keeps its palette; the effect's parameters change at once (a stepped bake
    // redoes the effect's rows it has done).
    if (_分步) {
        // Before the effect stage there is nothing to redo, because the rows read 着色器参数 when they
        // are processed.
        if (_分步->阶段 >= 分步烘焙::效果) {
            _分步->阶段 = 分步烘焙::效果;
            _分步->位置 = 0;
        }
    } else if (!bake_.empty()) {
        show();
    }
    // The dot colour is read in _draw, so it changes with this redraw and needs no new bake.
    queue_redraw();
}

void 网格渲染器::烘焙(const GridData& g, const 配色& c, Image& img) {
    if (!准备烘焙图(g, img)) return;
    for (int pass = 0; pass < 烘焙遍数; ++pass) 烘焙列(g, c, img, pass, 0, g.网格宽度);
}

// Brings the image to the grid's size and clears it, reusing the storage when the size already
// fits. Clearing matters because the passes blend onto what is there. For a grid without cells the
// image is still sized, but the answer is false and nothing should be painted.
bool 网格渲染器::准备烘焙图(const GridData& g, Image& img) {
    const int W = g.网格宽度 * S, H = g.网格高度 * S;
    if (img.width() != W || img.height() != H) img = Image(W, H);
    else img.fill(Color::transparent());
    return g.已生成();
}

// The passes go over all columns in turn, x outer and y inner, so a pass cut into column
// ranges paints the same pixels in the same order.
void 网格渲染器::烘焙列(const GridData& g, const 配色& c, Image& img, int 遍, int 列起, int 列止) {
    Painter p(img);
    // Lets a slice ask for columns past the end, as the last one of a pass may do.
    列止 = std::min(列止, g.网格宽度);
    for (int x = std::max(列起, 0); x < 列止; ++x)
        for (int y = 0; y < g.网格高度; ++y) {
            const 格子类型 t = g.类型({x, y});
            // The order carries the look: wall bases cover floor specks that spilled over,
            // outlines cover floor, and shadows cut into the outlines.
            switch (遍) {
                case 0:
                    if (t == 格子类型::可通行) floor_cell(p, c, x, y);
                    break;
                case 1:
                    if (t == 格子类型::障碍) wall_cell(p, g, c, x, y);
                    break;
                case 2:
                    if (t == 格子类型::障碍) wall_outline(p, g, x, y);
                    break;
                default:
                    if (t == 格子类型::可通行) floor_shadow(p, g, c.阴影, x, y);
                    break;
            }
        }
}

void 网格渲染器::设置网格数据(std::shared_ptr<GridData> 网格) {
    // Has to come first: a running sliced bake draws into the same bake_.
    _停止分步();
    网格数据 = std::move(网格);
    if (!网格数据 || !网格数据->已生成()) {
        bake_ = Image();
        texture_.reset();
        dots_.reset();
        layer_->set_texture(nullptr);
        queue_redraw();
        return;
    }
    // Baked with the members as they stand (the current palette).
    烘焙(*网格数据, 当前配色(), bake_);
    show();
    make_dots();
    queue_redraw();
}

网格渲染器::配色 网格渲染器::当前配色() const {
    // Positional, so it must follow the field order of 配色; the name is left empty.
    return 配色{{}, 地板中, 地板浅, 墙壁深, 墙壁中, 墙壁缘, 墙壁纹暗, 墙壁纹亮, 网点颜色, 墙角阴影, 着色器参数};
}

void 网格渲染器::make_dots() {
    // One row of 2 x 2 dots, one on each column boundary; drawn once per row boundary.
    const int w = 网格数据->网格宽度 * S + 2;
    Image strip(w, 2);
    // Boundaries number one more than columns, which is why the strip is 2 pixels wider than the
    // map: 8 columns give dots at 0, 68 and so on up to 544, in 546 pixels.
    for (int x = 0; x <= 网格数据->网格宽度; ++x) strip.fill_rect(x * S, 0, 2, 2, Color::white());
    dots_ = engine::Texture::from_image(std::move(strip));
}

void 网格渲染器::分步设置网格数据(std::shared_ptr<GridData> 网格) {
    // Outside the tree no frames would drive the steps, and an empty grid has nothing to slice, so
    // both take the immediate path.
    if (!is_inside_tree() || !网格 || !网格->已生成()) {
        设置网格数据(std::move(网格));
        return;
    }
    _停止分步();
    网格数据 = std::move(网格);
    // The old picture goes at once: what shows is either the old grid's whole picture or,
    // at the end, the new one's.
    texture_.reset();
    dots_.reset();
    layer_->set_texture(nullptr);
    _分步 = std::make_unique<分步烘焙>();
    _分步->网格 = 网格数据;
    _分步->色 = 当前配色();
    const int W = 网格数据->网格宽度 * S, H = 网格数据->网格高度 * S;
    // A bake of the right size is cleared in place later, so neither the helper nor the wait is
    // needed.
    if (bake_.width() != W || bake_.height() != H) {
        _分步->新烘焙图 = 另起线程生成(W, H);
        // Set even if no thread could be started, which keeps the number of frames the same.
        _分步->先等帧数 = 2;
    }
    // Steps even while the fight around it is held still.
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_process(true);
    queue_redraw();
}

void 网格渲染器::加载界面后设置网格数据(std::shared_ptr<GridData> 网格) {
    LoadingScreen* loading = LoadingScreen::instance();
    if (loading == nullptr || !loading->是否显示中() || !is_inside_tree()) {
        设置网格数据(std::move(网格));
        return;
    }
    分步设置网格数据(std::move(网格));
    // The sliced call may have finished already by taking the immediate path, so there is
    // something to wait for only if a job exists.
    if (烘焙中()) loading->等待完成(this, [this] { return !烘焙中(); });
}

bool 网格渲染器::烘焙中() const { return _分步 != nullptr; }

// Runs the remaining steps back to back. The loop ends because the last step resets _分步; the
// waiting frames are merely counted down, and collecting an image blocks until its helper is done.
void 网格渲染器::完成烘焙() {
    while (_分步) 烘焙一步();
}

void 网格渲染器::_停止分步() {
    if (!_分步) return;
    // Dropping a future from std::async waits for its task, so this can block briefly while a
    // helper is still making an image.
    _分步.reset();
    set_process(false);
    set_process_mode(engine::ProcessMode::INHERIT);
}

void 网格渲染器::_process(double) {
    if (_分步) 烘焙一步();
}

// Each step is a bounded slice of the work, so the frames it shares stay short. The slices
// follow a fixed plan for a grid size: the same grid takes the same number of frames.
void 网格渲染器::烘焙一步() {
    if (!_分步) return;
    分步烘焙& job = *_分步;
    const GridData& g = *job.网格;
    const int W = g.网格宽度 * S, H = g.网格高度 * S;
    switch (job.阶段) {
        case 分步烘焙::准备:
            // A frame or two for the helper to make the bake's image; the output's comes
            // next, while the bake is drawn (one at a time: two at once only slow each other).
            if (job.先等帧数 > 0) {
                --job.先等帧数;
                return;
            }
            // Blocks if the helper needs longer than the wait. With no future, because the size
            // already fits or no thread started, the image is prepared here.
            if (job.新烘焙图.valid()) bake_ = job.新烘焙图.get();
            else 准备烘焙图(g, bake_);
            job.新输出 = 另起线程生成(W, H);
            job.阶段 = 分步烘焙::绘制;
            return;
        case 分步烘焙::绘制: {
            // The outline and shadow passes write a few strips per cell: cheaper per column.
            const int cells = job.遍 < 2 ? 每步格数 : 每步格数 * 4;
            // At least one column per step, however tall the grid. If 每步格数 were 40, a grid 20 high
            // would advance 2 columns per step in the first two passes and 8 in the others.
            const int cols = std::max(1, cells / std::max(1, g.网格高度));
            烘焙列(g, job.色, bake_, job.遍, job.位置, job.位置 + cols);
            job.位置 += cols;
            if (job.位置 >= g.网格宽度) {
                job.位置 = 0;
                if (++job.遍 >= 烘焙遍数) job.阶段 = 分步烘焙::备图;
            }
            return;
        }
        case 分步烘焙::备图:
            if (job.新输出.valid()) job.输出 = job.新输出.get();
            // Covers a helper that never started. 应用行 does nothing on a size mismatch, so the
            // output must fit before the next stage.
            if (job.输出.width() != W || job.输出.height() != H) job.输出 = Image(W, H);
            job.阶段 = 分步烘焙::效果;
            return;
        case 分步烘焙::效果: {
            const int rows = std::max(1, 每步像素 / std::max(1, W));
            const int end = std::min(H, job.位置 + rows);
            // Reads the finished bake and the current parameters; after a terrain change the rows
            // restart at 0, so the picture never mixes two settings.
            洞穴地面::应用行(bake_, job.输出, 着色器参数, &底色, job.位置, end);
            job.位置 = end;
            if (job.位置 >= H) job.阶段 = 分步烘焙::显示;
            return;
        }
        case 分步烘焙::显示:
        default: {
            texture_ = engine::Texture::from_image(std::move(job.输出));
            layer_->set_texture(texture_);
            make_dots();
            // Destroys the job, so job must not be used after this line.
            _停止分步();
            queue_redraw();
            return;
        }
    }
}

// Needs a complete bake_. An existing texture is updated in place, so the layer keeps the one it
// already has.
void 网格渲染器::show() {
    Image out;
    // Laid over the dark ground the fight draws on, the layer is opaque and copies plainly.
    洞穴地面::应用(bake_, out, 着色器参数, &底色);
    if (texture_) {
        texture_->update(std::move(out));
    } else {
        texture_ = engine::Texture::from_image(std::move(out));
        layer_->set_texture(texture_);
    }
}

// Gives an empty image while nothing is shown, which includes the whole of a sliced bake.
const Image& 网格渲染器::显示图() const {
    static const Image none;
    return texture_ ? texture_->image() : none;
}

void 网格渲染器::_draw() {
    // dots_ is empty during a sliced bake, so no dots appear before the picture they belong to.
    if (!网格数据 || !dots_) return;
    const double w = dots_->width();
    // The offset of -1 centres the 2-pixel dots on the cell corners, and <= includes the bottom
    // boundary.
    for (int y = 0; y <= 网格数据->网格高度; ++y)
        draw_texture_rect(dots_, engine::Rect2(-1, y * S - 1, w, 2), 网点颜色);
}
