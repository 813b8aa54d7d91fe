#pragma once
// JSON text written straight into a string, as whole Variants or piece by piece: a large
// document streamed from its owner's own state needs no Variant tree of it first. The
// indented style gives byte for byte what Json::write_indented gives for the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

class JsonWriter {
public:
    // Indented: a tab per level, one entry per line. Compact: no white space. Canonical: no
    // white space, keys sorted by code point, whole reals below 2^53 as integers, an empty
    // list as {} (for whole Variants; streamed objects keep the order of their key() calls).
    enum class Style { Indented, Compact, Canonical };

    // Appends to out. Until finish() (or the writer's end) out may hold spare bytes past the text.
    explicit JsonWriter(std::string& out, Style style = Style::Indented);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // In an object each value follows its key(); in a list, or at the top, values come alone.
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view k);

    void value(const Variant& v);  // nested containers included
    void value(std::string_view s);
    void value(const std::string& s) { value(std::string_view(s)); }
    void value(const char* s) { value(std::string_view(s)); }
    void value(int64_t n);
    void value(int n) { value(static_cast<int64_t>(n)); }
    void value(double d);
    void value(bool b);

    // Cuts out to the text written so far.
    void finish();

private:
    struct Level {
        bool array;
        bool any;  // an entry has been written
    };
    struct Frame {
        const Variant* items;              // a list's values, or
        const Dictionary::Entry* entries;  // an object's entries
        size_t n;
        size_t next;
        size_t order_from;
    };

    char* room(size_t k);  // at least k writable bytes at the end of the text
    void grow(size_t k);
    void put(char c);
    void put(std::string_view s);
    void new_line(size_t depth);
    void entry_start();  // separator and line break before a value or key of the innermost level
    void value_start();
    void open(bool array);
    void close();
    void leaf(const Variant& v);
    void integer(int64_t n);
    void real(double d);
    void string(std::string_view s);
    void tree(const Variant& root);

    std::string& out_;
    size_t n_;  // bytes of text in out_
    Style style_;
    bool after_key_ = false;
    bool finished_ = false;
    std::vector<Level> levels_;
    std::vector<Frame> frames_;
    std::vector<const Dictionary::Entry*> order_;
};

}  // namespace engine
