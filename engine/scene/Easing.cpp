/*
 * Turns linear progress into eased progress. Each transition is written once, as a curve that
 * starts slowly, and curve_out derives the opposite end by mirroring it. ease_progress settles the
 * endpoints first, then picks one curve or joins two half-size ones.
 */
#include "engine/scene/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

// Each curve as "ease in": slow at the start.
double curve_in(Trans trans, double t) {
    switch (trans) {
        case Trans::LINEAR: return t;
        case Trans::SINE: return 1.0 - std::cos(t * kPi / 2.0);
        case Trans::QUAD: return t * t;
        case Trans::CUBIC: return t * t * t;
        case Trans::QUART: return t * t * t * t;
        case Trans::QUINT: return t * t * t * t * t;
        // At t near 0 the power is about 0.00098, so the offset brings the start close to zero;
        // ease_progress supplies the exact 1 at the end.
        case Trans::EXPO: return t <= 0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)) - 0.001;
        case Trans::CIRC: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        case Trans::BACK: {
            constexpr double s = 1.70158;
            // Negative until t reaches s / (s + 1), about 0.63: t = 0.5 gives roughly -0.088, the
            // pull backwards.
            return t * t * ((s + 1.0) * t - s);
        }
        case Trans::ELASTIC: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr double p = 0.3;
            constexpr double s = p / 4.0;
            double u = t - 1.0;
            return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p));
        }
        case Trans::BOUNCE: {
            // In = mirrored out.
            double u = 1.0 - t;
            double out;
            if (u < 1 / 2.75) {
                out = 7.5625 * u * u;
            } else if (u < 2 / 2.75) {
                // Recentres u on the low point of this arc: t = 0.5 gives out = 0.765625, so the
                // result is 0.234375.
                u -= 1.5 / 2.75;
                out = 7.5625 * u * u + 0.75;
            } else if (u < 2.5 / 2.75) {
                u -= 2.25 / 2.75;
                out = 7.5625 * u * u + 0.9375;
            } else {
                u -= 2.625 / 2.75;
                out = 7.5625 * u * u + 0.984375;
            }
            return 1.0 - out;
        }
    }
    return t;
}

// Flips both time and value: QUAD at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
double curve_out(Trans trans, double t) { return 1.0 - curve_in(trans, 1.0 - t); }

}  // namespace

double ease_progress(Trans trans, Ease ease, double t) {
    if (t <= 0) return 0.0;
    if (t >= 1) return 1.0;
    switch (ease) {
        case Ease::IN: return curve_in(trans, t);
        case Ease::OUT: return curve_out(trans, t);
        case Ease::IN_OUT:
            // Each half runs a full curve at double speed and half height, meeting at 0.5: QUAD at
            // 0.75 gives 0.5 + 0.75 / 2 = 0.875.
            return t < 0.5 ? curve_in(trans, t * 2.0) / 2.0 : 0.5 + curve_out(trans, t * 2.0 - 1.0) / 2.0;
        case Ease::OUT_IN:
            return t < 0.5 ? curve_out(trans, t * 2.0) / 2.0 : 0.5 + curve_in(trans, t * 2.0 - 1.0) / 2.0;
    }
    return t;
}

}  // namespace engine
