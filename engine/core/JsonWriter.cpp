#include "engine/core/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Bytes a JSON string cannot hold raw.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = true;
    t['"'] = true;
    t['\\'] = true;
    return t;
}();

bool has_items(const Variant& v) {
    switch (v.type()) {
        case VariantType::ARRAY: return !v.array_ref().empty();
        case VariantType::DICTIONARY: return !v.dict_ref().empty();
        default: return false;
    }
}

// The text std::to_chars gives for d, without it, for the reals saves are full of (12.5, 0.05,
// 93.25): below 1e9 in size and at most four decimals. The shortest digits that read back are
// then those of m / 10^k for the least such k (a shorter string would have fewer decimals and
// be found at a smaller k); to_chars writes them plain unless the exponent form is shorter, in
// which case this answers 0 and to_chars decides. p has room for 32 bytes.
size_t short_decimal(double d, char* p) {
    static constexpr double kPow[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    const double a = std::fabs(d);
    if (!(a < 1e9) || a == 0.0) return 0;
    int k = 0;
    int64_t m = 0;
    for (;; ++k) {
        if (k > 4) return 0;
        m = std::llround(a * kPow[k]);
        if (static_cast<double>(m) / kPow[k] == a) break;
    }
    char digits[24];
    const size_t nd = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
    size_t significant = nd;
    while (significant > 1 && digits[significant - 1] == '0') --significant;
    const size_t int_digits = nd > static_cast<size_t>(k) ? nd - static_cast<size_t>(k) : 1;
    const size_t plain = int_digits + (k > 0 ? 1 + static_cast<size_t>(k) : 0);
    const size_t exponent_form = significant + (significant > 1 ? 1 : 0) + 4;  // "e+08", "e-04"
    if (plain > exponent_form) return 0;
    char* q = p;
    if (d < 0) *q++ = '-';
    if (k == 0) {
        std::memcpy(q, digits, nd);
        return static_cast<size_t>(q - p) + nd;
    }
    if (nd > static_cast<size_t>(k)) {
        std::memcpy(q, digits, int_digits);
        q += int_digits;
        *q++ = '.';
        std::memcpy(q, digits + int_digits, static_cast<size_t>(k));
        q += k;
    } else {
        *q++ = '0';
        *q++ = '.';
        for (size_t z = nd; z < static_cast<size_t>(k); ++z) *q++ = '0';
        std::memcpy(q, digits, nd);
        q += nd;
    }
    return static_cast<size_t>(q - p);
}

// Some byte of x is below 0x20, a quote or a backslash (eight bytes at a time: most text of a
// save needs no escape at all).
inline bool any_escape(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const uint64_t q = x ^ (ones * '"');
    const uint64_t b = x ^ (ones * '\\');
    return (((x - ones * 0x20) & ~x) | ((q - ones) & ~q) | ((b - ones) & ~b)) & highs;
}

// The first byte at or after i that needs an escape, or n.
inline size_t next_escape(const char* d, size_t i, size_t n) {
    while (i + 8 <= n) {
        uint64_t x;
        std::memcpy(&x, d + i, 8);
        if (any_escape(x)) break;
        i += 8;
    }
    while (i < n && !kNeedsEscape[static_cast<unsigned char>(d[i])]) ++i;
    return i;
}

}  // namespace

JsonWriter::JsonWriter(std::string& out, Style style) : out_(out), n_(out.size()), style_(style) {}

JsonWriter::~JsonWriter() { finish(); }

void JsonWriter::finish() {
    if (finished_) return;
    finished_ = true;
    out_.resize(n_);
}

// out_ is grown in steps and cut at finish(): the writes themselves then need no size checks.
// Growing within the capacity first keeps a buffer reused across documents where it is.
void JsonWriter::grow(size_t k) {
    const size_t want = n_ + k;
    const size_t cap = out_.capacity();
    size_t size = want <= cap ? std::max(want, std::min(cap, n_ + 65536)) : std::max(want, cap * 2);
    out_.resize(std::max<size_t>(size, 64));
}

inline char* JsonWriter::room(size_t k) {
    if (n_ + k > out_.size()) grow(k);
    return out_.data() + n_;
}

inline void JsonWriter::put(char c) {
    *room(1) = c;
    ++n_;
}

inline void JsonWriter::put(std::string_view s) {
    std::memcpy(room(s.size()), s.data(), s.size());
    n_ += s.size();
}

inline void JsonWriter::new_line(size_t depth) {
    static constexpr char kTabs[16] = {'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t',
                                       '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t'};
    char* p = room(depth + 17);
    *p = '\n';
    // Sixteen tabs at once cover every shallow line; what lies past the indent is spare room.
    if (depth <= 16) std::memcpy(p + 1, kTabs, 16);
    else std::memset(p + 1, '\t', depth);
    n_ += depth + 1;
}

inline void JsonWriter::entry_start() {
    if (levels_.empty()) return;
    Level& l = levels_.back();
    if (l.any) put(',');
    l.any = true;
    if (style_ == Style::Indented) new_line(levels_.size());
}

inline void JsonWriter::value_start() {
    if (after_key_) after_key_ = false;
    else entry_start();
}

void JsonWriter::open(bool array) {
    value_start();
    put(array ? '[' : '{');
    levels_.push_back(Level{array, false});
}

void JsonWriter::close() {
    if (levels_.empty()) return;
    const Level l = levels_.back();
    levels_.pop_back();
    if (l.any && style_ == Style::Indented) new_line(levels_.size());
    put(l.array ? ']' : '}');
}

void JsonWriter::begin_object() { open(false); }
void JsonWriter::end_object() { close(); }
void JsonWriter::begin_array() { open(true); }
void JsonWriter::end_array() { close(); }

void JsonWriter::key(std::string_view k) {
    entry_start();
    string(k);
    if (style_ == Style::Indented) put(std::string_view(": "));
    else put(':');
    after_key_ = true;
}

void JsonWriter::value(const Variant& v) {
    value_start();
    tree(v);
}

void JsonWriter::value(std::string_view s) {
    value_start();
    string(s);
}

void JsonWriter::value(int64_t n) {
    value_start();
    integer(n);
}

void JsonWriter::value(double d) {
    value_start();
    real(d);
}

void JsonWriter::integer(int64_t n) {
    char* p = room(24);
    n_ += static_cast<size_t>(std::to_chars(p, p + 24, n).ptr - p);
}

// Shortest text that reads back identically; whole values keep a ".0" so they stay reals.
void JsonWriter::real(double d) {
    if (!std::isfinite(d)) {
        put(std::string_view("null"));  // JSON has no NaN or infinity
        return;
    }
    char* p = room(32);
    if (style_ == Style::Canonical && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
        n_ += static_cast<size_t>(std::to_chars(p, p + 24, static_cast<int64_t>(d)).ptr - p);
        return;
    }
    size_t len = short_decimal(d, p);
    if (len == 0) len = static_cast<size_t>(std::to_chars(p, p + 32, d).ptr - p);
    const bool whole = std::string_view(p, len).find_first_of(".eE") == std::string_view::npos;
    n_ += len;
    if (whole && style_ != Style::Canonical) put(std::string_view(".0"));
}

void JsonWriter::value(bool b) {
    value_start();
    put(b ? std::string_view("true") : std::string_view("false"));
}

// A scalar or an empty container, its entry already started.
void JsonWriter::leaf(const Variant& v) {
    switch (v.type()) {
        case VariantType::NIL:
        case VariantType::OBJECT: put(std::string_view("null")); break;
        case VariantType::BOOL: put(v.as_bool() ? std::string_view("true") : std::string_view("false")); break;
        case VariantType::INT: integer(v.as_int()); break;
        case VariantType::FLOAT: real(v.as_float()); break;
        case VariantType::STRING: string(v.as_string()); break;
        case VariantType::ARRAY: put(style_ == Style::Canonical ? std::string_view("{}") : std::string_view("[]")); break;
        case VariantType::DICTIONARY: put(std::string_view("{}")); break;
    }
}

void JsonWriter::string(std::string_view s) {
    const char* d = s.data();
    const size_t n = s.size();
    char* p = room(n + 2);
    *p++ = '"';
    size_t run = 0;  // start of the pending run of bytes that need no escape
    for (size_t i = next_escape(d, 0, n); i < n; i = next_escape(d, run, n)) {
        std::memcpy(p, d + run, i - run);
        p += i - run;
        run = i + 1;
        n_ = static_cast<size_t>(p - out_.data());
        p = room(6 + (n - i) + 1);  // this escape, the rest and the closing quote
        const unsigned char c = static_cast<unsigned char>(d[i]);
        *p++ = '\\';
        switch (c) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            case '\b': *p++ = 'b'; break;
            case '\f': *p++ = 'f'; break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = hex[c >> 4];
                *p++ = hex[c & 15];
            }
        }
    }
    std::memcpy(p, d + run, n - run);
    p += n - run;
    *p++ = '"';
    n_ = static_cast<size_t>(p - out_.data());
}

// Any value, its entry already started. An explicit stack instead of recursion:
// a value nested deeper than the call stack could hold still writes.
void JsonWriter::tree(const Variant& root) {
    const size_t base = levels_.size();
    const size_t frames_from = frames_.size();
    const bool indented = style_ == Style::Indented;
    auto open_frame = [&](const Variant& v) {
        Frame f{nullptr, nullptr, 0, 0, order_.size()};
        if (v.is_array()) {
            put('[');
            const std::vector<Variant>& items = v.array_ref().items();
            f.items = items.data();
            f.n = items.size();
        } else {
            put('{');
            const std::vector<Dictionary::Entry>& entries = v.dict_ref().entries();
            f.entries = entries.data();
            f.n = entries.size();
            if (style_ == Style::Canonical) {
                // Byte order of UTF-8 is code-point order.
                for (const Dictionary::Entry& e : entries) order_.push_back(&e);
                std::sort(order_.begin() + static_cast<std::ptrdiff_t>(f.order_from), order_.end(),
                          [](auto* a, auto* b) { return a->first < b->first; });
            }
        }
        frames_.push_back(f);
    };
    if (!has_items(root)) {
        leaf(root);
        return;
    }
    open_frame(root);
    while (frames_.size() > frames_from) {
        Frame& f = frames_.back();
        const size_t depth = base + (frames_.size() - frames_from);
        if (f.next == f.n) {
            if (indented) new_line(depth - 1);
            put(f.items != nullptr ? ']' : '}');
            order_.resize(f.order_from);
            frames_.pop_back();
            continue;
        }
        const size_t i = f.next++;
        if (i > 0) put(',');
        if (indented) new_line(depth);
        const Variant* child;
        if (f.items != nullptr) {
            child = &f.items[i];
        } else {
            const Dictionary::Entry* e = style_ == Style::Canonical ? order_[f.order_from + i] : &f.entries[i];
            string(e->first);
            if (indented) put(std::string_view(": "));
            else put(':');
            child = &e->second;
        }
        // f is not used past this point: the stack may grow.
        if (has_items(*child)) open_frame(*child);
        else leaf(*child);
    }
}

}  // namespace engine
