/*
 * Divides a length among items in a row and positions each item within its slot. distribute takes
 * the spare room from minimum, grows the expanding items or aligns the whole row, then calls place
 * for each slot. Everything works on plain numbers passed in, and no state is kept between calls.
 * Negative minimum sizes count as zero throughout.
 */
#include "engine/ui/BoxLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

double BoxLayout::minimum(std::span<const BoxItem> items, double separation) {
    double total = 0.0;
    for (const auto& it : items) total += std::max(0.0, it.min_size);
    if (items.size() > 1) total += separation * double(items.size() - 1);
    return total;
}

LayoutSpan BoxLayout::place(double min_size, uint32_t flags, double available) {
    min_size = std::max(0.0, min_size);
    // Fill wins over the shrink flags. An item larger than the room keeps its minimum and
    // overflows at the far end, starting from 0.
    if (flags & SIZE_FILL) return {0.0, std::max(available, min_size)};
    double spare = available - min_size;
    if (spare <= 0.0) return {0.0, min_size};
    // Floored to keep a whole-pixel offset: minimum 30 in 101 leaves 71 spare, so the position is
    // 35.
    if (flags & SIZE_SHRINK_CENTER) return {std::floor(spare * 0.5), min_size};
    if (flags & SIZE_SHRINK_END) return {spare, min_size};
    return {0.0, min_size};
}

void BoxLayout::distribute(std::span<const BoxItem> items, double available, double separation, BoxAlign align,
                           std::span<LayoutSpan> out) {
    const size_t n = std::min(items.size(), out.size());
    if (n == 0) return;
    // Slot lengths first; small fixed buffer keeps the common case free of allocation.
    double slots_small[32];
    bool active_small[32];
    std::unique_ptr<double[]> slots_big;
    std::unique_ptr<bool[]> active_big;
    double* slot = slots_small;
    bool* active = active_small;
    if (n > 32) {
        slots_big = std::make_unique<double[]>(n);
        active_big = std::make_unique<bool[]>(n);
        slot = slots_big.get();
        active = active_big.get();
    }

    double spare = available - minimum(items.first(n), separation);
    bool any_expand = false;
    for (size_t i = 0; i < n; ++i) {
        slot[i] = std::max(0.0, items[i].min_size);
        active[i] = (items[i].flags & SIZE_EXPAND) != 0;
        any_expand = any_expand || active[i];
    }

    double start = 0.0;
    if (any_expand && spare > 0.0) {
        // Room shared by the expanding items; one whose share falls below its minimum keeps
        // the minimum and leaves the sharing, and the rest share again.
        double room = available - separation * double(n - 1);
        for (size_t i = 0; i < n; ++i)
            if (!active[i]) room -= slot[i];
        bool changed = true;
        while (changed) {
            changed = false;
            double ratio_sum = 0.0;
            size_t count = 0;
            for (size_t i = 0; i < n; ++i) {
                if (!active[i]) continue;
                ratio_sum += std::max(0.0, items[i].stretch_ratio);
                ++count;
            }
            if (count == 0) break;
            for (size_t i = 0; i < n; ++i) {
                if (!active[i]) continue;
                // When the remaining ratios are all zero, the items share equally instead of
                // dividing by zero.
                double r = ratio_sum > 0.0 ? std::max(0.0, items[i].stretch_ratio) / ratio_sum : 1.0 / double(count);
                double share = room * r;
                // Example: 100 available, no separation, two items of ratio 1 with minima 70 and
                // 10. The first share is 50, below 70, so that item is fixed at 70; room becomes
                // 30 and the second item gets it all.
                if (share < std::max(0.0, items[i].min_size)) {
                    slot[i] = std::max(0.0, items[i].min_size);
                    active[i] = false;
                    room -= slot[i];
                    changed = true;
                    // The room and ratio sum are now stale, so sharing starts over. Each restart
                    // retires one item, which guarantees that the loop ends.
                    break;
                }
            }
            if (!changed) {
                for (size_t i = 0; i < n; ++i) {
                    if (!active[i]) continue;
                    double r =
                        ratio_sum > 0.0 ? std::max(0.0, items[i].stretch_ratio) / ratio_sum : 1.0 / double(count);
                    slot[i] = room * r;
                }
            }
        }
    } else if (spare > 0.0) {
        if (align == BoxAlign::CENTER) start = std::floor(spare * 0.5);
        else if (align == BoxAlign::END) start = spare;
    }

    // Boundaries are rounded so that neighbours meet on whole pixels.
    double at = start;
    for (size_t i = 0; i < n; ++i) {
        // Rounding the running edges rather than the lengths stops errors adding up: three equal
        // slots in 100 have edges 0, 33, 67 and 100, so the sizes are 33, 34 and 33.
        double a = std::round(at), b = std::round(at + slot[i]);
        LayoutSpan inner = place(items[i].min_size, items[i].flags, b - a);
        out[i] = {a + inner.pos, inner.size};
        at += slot[i] + separation;
    }
}

}  // namespace engine
