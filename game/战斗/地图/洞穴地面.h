#pragma once
// The cave-floor effect, on the CPU: value noise, a radial vignette and a tint, applied to a
// baked map image. A plain deterministic function of the image and the five parameters, so the
// renderer keeps its bake and re-applies the effect when the terrain changes.
#include "engine/render/Color.h"
#include "engine/render/Image.h"

class 洞穴地面 {
public:
    struct 参数 {
        double noise_strength = 0.04;
        double noise_scale = 180.0;      // noise cells across the image's longer side
        double vignette_strength = 0.22;
        engine::Color tint_color = engine::Color(0, 0, 0);  // alpha unused
        double tint_strength = 0.0;
        bool operator==(const 参数&) const = default;
    };

    // out becomes src with the effect applied (alpha kept); out's storage is reused. With a
    // backdrop, out is the result laid over that colour: opaque, as it shows on that ground.
    static void 应用(const engine::Image& src, engine::Image& out, const 参数& p,
                     const engine::Color* 底色 = nullptr);
    // The rows [行起, 行止) of the same: out must already have src's size (else nothing is
    // done). Each pixel depends on its own source pixel only, so rows may be done in any order.
    static void 应用行(const engine::Image& src, engine::Image& out, const 参数& p, const engine::Color* 底色, int 行起,
                       int 行止);
    // The noise value in [0, 1) at a point given in noise cells (exposed for tests).
    static double 噪声(double x, double y);
};
