#pragma once
// JSON text <-> Variant. Key order is kept, and 27 stays INT while 27.0 stays FLOAT.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

namespace engine {

struct JsonParseResult {
    bool ok = false;
    Variant value;
    int line = 0;    // 1-based position of the error
    int column = 0;  // 1-based, in bytes
    std::string message;
};

// Follows the nesting of JSON text fed in pieces; brackets inside strings do not count.
class JsonNestingScan {
public:
    // Answers the offset in s of the bracket that first opens a level past max_depth, or npos.
    size_t feed(std::string_view s, int64_t max_depth = INT64_MAX);
    int64_t depth() const { return depth_; }
    bool in_string() const { return in_string_; }

private:
    int64_t depth_ = 0;
    bool in_string_ = false;
    bool escaped_ = false;
};

class Json {
public:
    // Lists and objects nested deeper than this are refused, naming where: no file of ours
    // comes near, and a damaged one is then kept aside like any other.
    static constexpr int kMaxDepth = 256;

    static JsonParseResult parse(std::string_view text);
    // Parsed value, or NIL when the text is not valid JSON.
    static Variant parse_or_nil(std::string_view text);

    // Tab-indented, one entry per line (save shards, account file).
    static std::string write_indented(const Variant& v);
    // The same text into out (replacing its content); a buffer kept across calls saves the
    // growth and the fresh pages of a large document.
    static void write_indented_into(const Variant& v, std::string& out);
    // No white space at all.
    static std::string write_compact(const Variant& v);
    // Signing form: keys sorted by code point, whole reals below 2^53 as integers,
    // an empty list written as {}, no white space, non-ASCII raw.
    static std::string write_canonical(const Variant& v);
};

}  // namespace engine
