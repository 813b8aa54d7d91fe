#pragma once
// The one printf-style formatter. The format must be a string literal, so data can never
// become a format. Conversions: %d %i %u %s %f %e %g %x %X %c %% with flags (- + 0 space #),
// width and precision (%02d %.1f %+d %5s). Values are coerced: %d of a FLOAT cuts toward zero,
// %s of anything is its display form. Missing arguments format as empty text.
#include <string>

#include "engine/core/Variant.h"

namespace engine {

struct FormatString {
    const char* text;
    template <size_t N>
    consteval FormatString(const char (&s)[N]) : text(s) {}
};

std::string vformat(const char* fmt, const Variant* args, size_t count);
// Appends to out instead: a caller that keeps its buffer formats without allocating.
void vformat_to(std::string& out, const char* fmt, const Variant* args, size_t count);

template <class... Args>
std::string format(FormatString fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return vformat(fmt.text, nullptr, 0);
    } else {
        const Variant vs[] = {Variant(args)...};
        return vformat(fmt.text, vs, sizeof...(Args));
    }
}

// out is cleared first, its capacity kept: for a line formatted again and again.
template <class... Args>
void format_to(std::string& out, FormatString fmt, const Args&... args) {
    out.clear();
    if constexpr (sizeof...(Args) == 0) {
        vformat_to(out, fmt.text, nullptr, 0);
    } else {
        const Variant vs[] = {Variant(args)...};
        vformat_to(out, fmt.text, vs, sizeof...(Args));
    }
}

}  // namespace engine
