// The JSON parser and its three writers. What a parse accepts, each writer writes as text
// that parses to an equal value and is its own fixed point; the canonical form may turn whole
// reals into integers and an empty list into {}, so it is only held to its fixed point. A
// refused text names a position. Copy and compare hold at the parsed shape.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Json.h"

using engine::Json;
using engine::JsonParseResult;
using engine::Variant;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JsonParseResult r = Json::parse(text);
    if (!r.ok) {
        fuzz::check(r.line >= 1 && r.column >= 1 && !r.message.empty(), "a refused text names where and why");
        fuzz::check(r.value.is_nil(), "a refused text gives no value");
        return 0;
    }
    const Variant& v = r.value;
    for (bool indented : {true, false}) {
        const std::string out = indented ? Json::write_indented(v) : Json::write_compact(v);
        const JsonParseResult back = Json::parse(out);
        fuzz::check(back.ok, "a written text parses", out + "\n" + back.message);
        fuzz::check(back.value == v, "a written text parses to an equal value", out);
        fuzz::check((indented ? Json::write_indented(back.value) : Json::write_compact(back.value)) == out,
                    "a written text is its own fixed point", out);
    }
    const std::string canonical = Json::write_canonical(v);
    const JsonParseResult back = Json::parse(canonical);
    fuzz::check(back.ok, "the canonical text parses", canonical + "\n" + back.message);
    fuzz::check(Json::write_canonical(back.value) == canonical, "the canonical text is its own fixed point", canonical);

    const Variant copy = v.duplicate(true);
    fuzz::check(copy == v && v == copy, "a deep copy equals its source");
    fuzz::check(Json::write_compact(copy) == Json::write_compact(v), "a deep copy writes as its source");
    (void)v.to_text();
    return 0;
}
