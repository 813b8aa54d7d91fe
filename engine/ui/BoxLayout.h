#pragma once
// The arithmetic of container layout along one axis, kept free of nodes so that it can be
// tested and reused by every container (boxes, grid tracks, scroll content).
#include <cstdint>
#include <span>

#include "engine/ui/SizeFlags.h"

namespace engine {

enum class BoxAlign : uint8_t { BEGIN, CENTER, END };

struct BoxItem {
    double min_size = 0.0;
    uint32_t flags = SIZE_FILL;
    double stretch_ratio = 1.0;
};

struct LayoutSpan {
    double pos = 0.0;
    double size = 0.0;
};

class BoxLayout {
public:
    // Places items one after another along an axis of the given length. Expanding items share
    // the spare room by stretch ratio, but none gets less than its minimum. Without expanding
    // items the row is placed by align. Items that do not fill sit inside their slot by their
    // shrink flag. out must hold one span per item.
    static void distribute(std::span<const BoxItem> items, double available, double separation, BoxAlign align,
                           std::span<LayoutSpan> out);
    // The length a row of items needs: minima plus separations.
    static double minimum(std::span<const BoxItem> items, double separation);
    // Where one item sits across an axis of the given length.
    static LayoutSpan place(double min_size, uint32_t flags, double available);
};

}  // namespace engine
