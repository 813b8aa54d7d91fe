/*
 * Parses JSON text into Variants and writes Variants back through JsonWriter. The scanner turns
 * bytes into tokens and leaves each string or number in shared fields, which the run loop must use
 * before it scans again. Finished values gather on one stack, and a closing bracket folds the
 * topmost ones into a list or object. An explicit stack of frames replaces recursion, so deep
 * input can't exhaust the call stack. The first fault ends the parse with a message, line and
 * column. A separate scan tracks nesting depth in text that may arrive in pieces.
 */
#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/JsonWriter.h"

namespace engine {

namespace {

// Token kinds, named in errors as the earlier parser (nlohmann/json) named them: its messages
// reach logs and kept-aside reports, so a damaged file reads the same as before.
enum class Tok : uint8_t {
    // Passed as the expected token, this one leaves the "expected" part out of the message.
    Uninitialized,
    True,
    False,
    Null,
    String,
    Integer,
    Float,
    BeginArray,
    BeginObject,
    EndArray,
    EndObject,
    NameSeparator,
    ValueSeparator,
    Error,
    End,
    LiteralOrValue,
};

const char* token_name(Tok t) {
    switch (t) {
        case Tok::Uninitialized: return "<uninitialized>";
        case Tok::True: return "true literal";
        case Tok::False: return "false literal";
        case Tok::Null: return "null literal";
        case Tok::String: return "string literal";
        case Tok::Integer:
        case Tok::Float: return "number literal";
        case Tok::BeginArray: return "'['";
        case Tok::BeginObject: return "'{'";
        case Tok::EndArray: return "']'";
        case Tok::EndObject: return "'}'";
        case Tok::NameSeparator: return "':'";
        case Tok::ValueSeparator: return "','";
        case Tok::Error: return "<parse error>";
        case Tok::End: return "end of input";
        // No scan yields this one; it names what may start a value in an error.
        case Tok::LiteralOrValue: return "'[', '{', or a literal";
    }
    return "unknown token";
}

// What a byte means inside a string.
enum ByteClass : uint8_t {
    // The order matters: scan_escaped_string sends all classes from kLead2 upward to utf8_char, so
    // kinds that need no UTF-8 check must stay above it.
    kPlain,
    kQuote,
    kBackslash,
    kControl,
    kLead2,       // C2..DF, then 80..BF
    kLeadE0,      // then A0..BF 80..BF
    kLead3,       // E1..EC, EE..EF, then 80..BF 80..BF
    kLeadED,      // then 80..9F 80..BF (no surrogates)
    kLeadF0,      // then 90..BF 80..BF 80..BF
    kLead4,       // F1..F3, then 80..BF x3
    kLeadF4,      // then 80..8F 80..BF 80..BF
    kIllFormed,   // 80..C1, F5..FF
};

// Runs at compile time. The single bytes E0, ED, F0 and F4 restrict their second byte, so E0 and
// ED are tested before the range that would swallow them.
constexpr std::array<uint8_t, 256> make_byte_classes() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t k = kPlain;
        if (c < 0x20) k = kControl;
        else if (c == '"') k = kQuote;
        else if (c == '\\') k = kBackslash;
        else if (c < 0x80) k = kPlain;
        else if (c < 0xC2) k = kIllFormed;
        else if (c < 0xE0) k = kLead2;
        else if (c == 0xE0) k = kLeadE0;
        else if (c == 0xED) k = kLeadED;
        else if (c < 0xF0) k = kLead3;
        else if (c == 0xF0) k = kLeadF0;
        else if (c < 0xF4) k = kLead4;
        else if (c == 0xF4) k = kLeadF4;
        else k = kIllFormed;
        t[static_cast<size_t>(c)] = k;
    }
    return t;
}
constexpr std::array<uint8_t, 256> kByteClass = make_byte_classes();

// Where char is signed, bytes from 80 up are negative and would index the class table out of
// bounds without this.
inline unsigned char uc(char c) { return static_cast<unsigned char>(c); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Eight bytes that are all plain ASCII string content (no quote, backslash or control byte).
inline bool plain8(const char* s) {
    // Copying with memcpy avoids an unaligned read. The caller must have eight bytes left.
    uint64_t x;
    std::memcpy(&x, s, 8);
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    // Each term sets the high bit of a byte that must stop the fast path: below 0x20, equal to a
    // quote, equal to a backslash, or non-ASCII. A quote XORed with itself is 0, and 0 - 1 gives
    // FF. A borrow may mark a neighbouring byte too, but it starts at a byte that is itself
    // marked, so the answer for the block holds.
    const uint64_t t = (x - ones * 0x20) | ((x ^ (ones * '"')) - ones) | ((x ^ (ones * '\\')) - ones) | x;
    return (t & high) == 0;
}

std::string control_message(unsigned char c) {
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    char buf[96];
    std::snprintf(buf, sizeof buf, "invalid string: control character U+%04X (%s) must be escaped to \\u%04X", c,
                  names[c], c);
    std::string m = buf;
    switch (c) {
        case '\b': m += " or \\b"; break;
        case '\t': m += " or \\t"; break;
        case '\n': m += " or \\n"; break;
        case '\f': m += " or \\f"; break;
        case '\r': m += " or \\r"; break;
        default: break;
    }
    return m;
}

// Expects a code point up to 10FFFF that is no surrogate, which the escape decoder has checked.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp <= 0x7FF) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads JSON text straight into Variants. Values wait on one stack until their container
// closes, so each list and object is built once at its final size.
//
// Positions follow a reader that takes one byte at a time: an error is reported at the byte
// that showed it (one past the end when the text ran out), and a NUL byte outside a string
// ends the text.
class Parser {
public:
    // The text is viewed, not copied, so it must outlive the parser. It needs no terminating NUL,
    // hence the checks against end_ before bytes are read.
    explicit Parser(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    bool run(JsonParseResult& r);

private:
    // Remembers how tall the stacks were when a container opened; whatever lies above belongs to
    // it.
    struct Frame {
        size_t values;  // where its values start on values_
        size_t keys;    // and its keys on keys_ (objects)
        bool array;
    };

    Tok scan();
    Tok scan_string();
    Tok scan_escaped_string(const char* start, const char* s);
    Tok scan_number();
    Tok scan_literal(const char* word, size_t len, Tok t);
    // at: the byte that showed the fault, or end_.
    Tok lex_error(const char* at, std::string message) {
        // Positions count from 1, so a fault at end_ gives the text size plus one.
        error_pos_ = static_cast<size_t>(at - begin_) + 1;
        lex_message_ = std::move(message);
        return Tok::Error;
    }
    // Answers whether the bytes from s make a well-formed UTF-8 character of class k;
    // moves s past it, or reports the byte that breaks it.
    bool utf8_char(const char*& s, uint8_t k);
    bool hex4(const char*& s, uint32_t& cp);

    void push_key();
    void close_array();
    void close_object();

    bool syntax_error(JsonParseResult& r, Tok last, Tok expected, const char* context);
    bool overflow_error(JsonParseResult& r);
    bool nesting_error(JsonParseResult& r, const char* bracket);
    void fill_position(JsonParseResult& r, size_t pos) const;
    std::string token_text(size_t pos) const;

    const char* const begin_;
    const char* p_;
    const char* const end_;
    // Start of the last string or number token: an error quotes what was read from there.
    const char* token_start_ = begin_;

    // The last string token: a view of the text, or of scratch_ when it held escapes.
    std::string_view str_;
    // Tells push_key whether str_ points into scratch_, which the next escaped string overwrites.
    bool str_escaped_ = false;
    std::string scratch_;
    int64_t int_ = 0;
    double float_ = 0.0;

    size_t error_pos_ = 0;
    std::string lex_message_;

    std::vector<Variant> values_;
    std::vector<std::string_view> keys_;
    std::deque<std::string> decoded_keys_;  // keys that held escapes; a deque keeps them in place
    std::vector<Frame> frames_;
};

// Leaves p_ just past the token. At the end, at a NUL and on errors p_ stays put, and the error
// position is worked out from that.
inline Tok Parser::scan() {
    while (p_ != end_ && is_space(*p_)) ++p_;
    if (p_ == end_) return Tok::End;
    switch (*p_) {
        case '[': ++p_; return Tok::BeginArray;
        case ']': ++p_; return Tok::EndArray;
        case '{': ++p_; return Tok::BeginObject;
        case '}': ++p_; return Tok::EndObject;
        case ':': ++p_; return Tok::NameSeparator;
        case ',': ++p_; return Tok::ValueSeparator;
        case '"': return scan_string();
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return scan_number();
        case 't': return scan_literal("true", 4, Tok::True);
        case 'f': return scan_literal("false", 5, Tok::False);
        case 'n': return scan_literal("null", 4, Tok::Null);
        case '\0': return Tok::End;
        default: return lex_error(p_, "invalid literal");
    }
}

Tok Parser::scan_literal(const char* word, size_t len, Tok t) {
    // The first letter was matched by scan. What follows the word isn't checked here: in "truex"
    // the literal is accepted and the next scan stops at the x.
    for (size_t i = 1; i < len; ++i) {
        const char* at = p_ + i;
        if (at == end_ || *at != word[i]) return lex_error(at, "invalid literal");
    }
    p_ += len;
    return t;
}

// s moves past the character on success and stays where it was on failure.
bool Parser::utf8_char(const char*& s, uint8_t k) {
    unsigned char lo = 0x80, hi = 0xBF;
    int follow = 1;
    switch (k) {
        case kLead2: break;
        // The narrowed range shuts out overlong forms: E0 9F would spell a character that fits in
        // two bytes. In the same way ED stops at 9F to keep surrogates out, and F4 at 8F to stay
        // within U+10FFFF.
        case kLeadE0: follow = 2, lo = 0xA0; break;
        case kLead3: follow = 2; break;
        case kLeadED: follow = 2, hi = 0x9F; break;
        case kLeadF0: follow = 3, lo = 0x90; break;
        case kLead4: follow = 3; break;
        case kLeadF4: follow = 3, hi = 0x8F; break;
        default: lex_error(s, "invalid string: ill-formed UTF-8 byte"); return false;
    }
    const char* q = s + 1;
    // The special range applies to the second byte alone, so each step resets it to 80..BF.
    for (int i = 0; i < follow; ++i, ++q, lo = 0x80, hi = 0xBF) {
        if (q == end_ || uc(*q) < lo || uc(*q) > hi) {
            lex_error(q, "invalid string: ill-formed UTF-8 byte");
            return false;
        }
    }
    s = q;
    return true;
}

// The common case copies nothing: str_ becomes a view of the text between the quotes. The first
// backslash hands over to the slow path.
Tok Parser::scan_string() {
    token_start_ = p_;
    const char* const start = p_ + 1;
    const char* s = start;
    for (;;) {
        while (end_ - s >= 8 && plain8(s)) s += 8;
        if (s == end_) return lex_error(s, "invalid string: missing closing quote");
        const uint8_t k = kByteClass[uc(*s)];
        // Handles the last few bytes and blocks that plain8 turned down, one byte at a time until
        // whole blocks pass again.
        if (k == kPlain) {
            ++s;
        } else if (k == kQuote) {
            str_ = std::string_view(start, static_cast<size_t>(s - start));
            str_escaped_ = false;
            p_ = s + 1;
            return Tok::String;
        } else if (k == kBackslash) {
            return scan_escaped_string(start, s);
        } else if (k == kControl) {
            return lex_error(s, control_message(uc(*s)));
        } else if (!utf8_char(s, k)) {
            return Tok::Error;
        }
    }
}

// On success s stands just past the fourth digit, which is why callers report a bad value at s -
// 1. The digits 00e9 give 0xE9.
bool Parser::hex4(const char*& s, uint32_t& cp) {
    cp = 0;
    for (int i = 0; i < 4; ++i, ++s) {
        if (s == end_) {
            lex_error(s, "invalid string: '\\u' must be followed by 4 hex digits");
            return false;
        }
        const char c = *s;
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else {
            lex_error(s, "invalid string: '\\u' must be followed by 4 hex digits");
            return false;
        }
        cp = (cp << 4) | d;
    }
    return true;
}

// The slow path: s is at the first backslash; the string is decoded into scratch_.
Tok Parser::scan_escaped_string(const char* start, const char* s) {
    // Takes over the bytes already checked and discards the previous decoded string, so any view
    // of that one ends here.
    scratch_.assign(start, s);
    const char* run = s;  // plain bytes not yet copied start here
    for (;;) {
        if (s == end_) return lex_error(s, "invalid string: missing closing quote");
        const uint8_t k = kByteClass[uc(*s)];
        if (k == kPlain) {
            ++s;
            continue;
        }
        if (k >= kLead2) {
            // Whole UTF-8 characters stay in the current run and are copied with it later.
            if (!utf8_char(s, k)) return Tok::Error;
            continue;
        }
        // Flushes the run before a quote or an escape is handled, so the decoded text keeps its
        // order.
        scratch_.append(run, s);
        if (k == kQuote) {
            str_ = scratch_;
            str_escaped_ = true;
            p_ = s + 1;
            return Tok::String;
        }
        if (k == kControl) return lex_error(s, control_message(uc(*s)));
        // A backslash.
        ++s;
        // '?' is no valid escape, so running out of text lands in the default case without reading
        // past the end.
        switch (s == end_ ? '?' : *s) {  // the end reads as a forbidden character
            case '"': scratch_ += '"'; break;
            case '\\': scratch_ += '\\'; break;
            case '/': scratch_ += '/'; break;
            case 'b': scratch_ += '\b'; break;
            case 'f': scratch_ += '\f'; break;
            case 'n': scratch_ += '\n'; break;
            case 'r': scratch_ += '\r'; break;
            case 't': scratch_ += '\t'; break;
            case 'u': {
                ++s;
                uint32_t cp;
                if (!hex4(s, cp)) return Tok::Error;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    static const char* const kUnpaired =
                        "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                    if (s == end_ || *s != '\\') return lex_error(s, kUnpaired);
                    ++s;
                    if (s == end_ || *s != 'u') return lex_error(s, kUnpaired);
                    ++s;
                    uint32_t low;
                    if (!hex4(s, low)) return Tok::Error;
                    if (low < 0xDC00 || low > 0xDFFF) return lex_error(s - 1, kUnpaired);
                    // Joins the pair: D83D and DE00 give 0xF400 + 0x200 + 0x10000 = 0x1F600.
                    cp = ((cp - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return lex_error(s - 1, "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
                }
                append_utf8(scratch_, cp);
                // hex4 has already moved s past the digits, so this path must skip the ++s below
                // the switch.
                run = s;
                continue;
            }
            default: return lex_error(s, "invalid string: forbidden character after backslash");
        }
        ++s;
        run = s;
    }
}

// Checks the JSON grammar first and converts afterwards, so the conversion sees well-formed text
// alone.
Tok Parser::scan_number() {
    token_start_ = p_;
    const char* s = p_;
    const bool negative = *s == '-';
    if (negative) {
        ++s;
        if (s == end_ || !is_digit(*s)) return lex_error(s, "invalid number; expected digit after '-'");
    }
    const char* digits = s;
    // A leading zero stands alone: "01" yields the number 0, and the 1 left over is refused as an
    // unexpected token.
    if (*s == '0') {
        ++s;
    } else {
        while (s != end_ && is_digit(*s)) ++s;
    }
    const char* const int_end = s;
    bool real = false;
    if (s != end_ && *s == '.') {
        ++s;
        if (s == end_ || !is_digit(*s)) return lex_error(s, "invalid number; expected digit after '.'");
        while (s != end_ && is_digit(*s)) ++s;
        real = true;
    }
    if (s != end_ && (*s == 'e' || *s == 'E')) {
        ++s;
        if (s != end_ && (*s == '+' || *s == '-')) {
            ++s;
            if (s == end_ || !is_digit(*s)) return lex_error(s, "invalid number; expected digit after exponent sign");
        } else if (s == end_ || !is_digit(*s)) {
            return lex_error(s, "invalid number; expected '+', '-', or digit after exponent");
        }
        while (s != end_ && is_digit(*s)) ++s;
        real = true;
    }
    const char* const first = p_;
    p_ = s;
    if (!real) {
        // Whole numbers stay INT while they fit; an unsigned one past INT64_MAX becomes the
        // nearest real, and past UINT64_MAX (or below INT64_MIN) it is read as a real.
        uint64_t u = 0;
        bool fits = true;
        for (const char* d = digits; d != int_end; ++d) {
            // The builtins report overflow instead of wrapping, so u is exact whenever fits stays
            // true.
            if (__builtin_mul_overflow(u, uint64_t{10}, &u) ||
                __builtin_add_overflow(u, static_cast<uint64_t>(*d - '0'), &u)) {
                fits = false;
                break;
            }
        }
        if (fits && !negative) {
            if (u <= static_cast<uint64_t>(INT64_MAX)) {
                int_ = static_cast<int64_t>(u);
                return Tok::Integer;
            }
            float_ = static_cast<double>(u);
            return Tok::Float;
        }
        // The negative range reaches one further, to 2^63. Unsigned 0 - u then gives the right
        // bits, INT64_MIN included.
        if (fits && u <= static_cast<uint64_t>(INT64_MAX) + 1) {
            int_ = static_cast<int64_t>(0 - u);
            return Tok::Integer;
        }
    }
    // Reads '.' as the decimal point whatever the locale. When the result is out of range it
    // leaves float_ unchanged, so the fallback has to set it.
    const auto res = std::from_chars(first, s, float_);
    if (res.ec != std::errc()) {
        // Out of range: the C library gives what the earlier parser gave (infinity for a
        // real too large, refused below; zero or a subnormal for one too small).
        std::string t(first, s);
        // strtod expects the locale's decimal point, so the dot is swapped for it; the copy also
        // provides the terminator strtod needs.
        const char point = *std::localeconv()->decimal_point;
        for (char& c : t)
            if (c == '.') c = point;
        float_ = std::strtod(t.c_str(), nullptr);
    }
    return Tok::Float;
}

// A key without escapes can stay a view of the text. A decoded one must be copied before the next
// scan reuses scratch_.
inline void Parser::push_key() {
    if (!str_escaped_) {
        keys_.push_back(str_);
    } else {
        decoded_keys_.emplace_back(str_);
        keys_.push_back(decoded_keys_.back());
    }
}

// In "[1,[2,3]]" the inner bracket finds 1, 2, 3 on the stack with f.values = 1. It moves 2 and 3
// into a list and leaves 1, [2,3] for the outer one.
void Parser::close_array() {
    const Frame f = frames_.back();
    frames_.pop_back();
    Array a;
    std::vector<Variant>& items = a.items();
    items.reserve(values_.size() - f.values);
    items.insert(items.end(), std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(f.values)),
                 std::make_move_iterator(values_.end()));
    // Drops the moved-from slots before the finished list takes their place as a single value.
    values_.resize(f.values);
    values_.emplace_back(std::move(a));
}

void Parser::close_object() {
    const Frame f = frames_.back();
    frames_.pop_back();
    // Also the number of keys: each key is pushed before its value, and a nested object removes
    // its own keys when it closes, so key i belongs to value i.
    const size_t n = values_.size() - f.values;
    std::vector<Dictionary::Entry> entries;
    entries.reserve(n);
    for (size_t i = 0; i < n; ++i)
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(keys_[f.keys + i]),
                             std::forward_as_tuple(std::move(values_[f.values + i])));
    values_.resize(f.values);
    keys_.resize(f.keys);
    // Entries go over in text order, repeated keys included; nothing here filters them.
    values_.emplace_back(Dictionary::from_entries(std::move(entries)));
}

// Alternates between two states: the switch expects a value in t, and the inner loop expects a
// separator or a closing bracket. "continue" goes back with the next value's token already read,
// while "break" leaves the switch with a finished value on the stack.
bool Parser::run(JsonParseResult& r) {
    // A byte order mark is skipped; a broken one is refused.
    if (p_ != end_ && uc(*p_) == 0xEF) {
        if (end_ - p_ >= 3 && uc(p_[1]) == 0xBB && uc(p_[2]) == 0xBF) {
            p_ += 3;
        } else {
            // Points at the first byte that doesn't fit the mark: the third if the second was BB,
            // otherwise the second.
            lex_error(end_ - p_ >= 2 && uc(p_[1]) == 0xBB ? p_ + 2 : p_ + 1,
                      "invalid BOM; must be 0xEF 0xBB 0xBF if given");
            return syntax_error(r, Tok::Error, Tok::Uninitialized, "value");
        }
    }
    Tok t = scan();
    for (;;) {
        // A value starting with token t.
        switch (t) {
            case Tok::BeginObject:
                // Tested before the frame is added and before an empty container is recognised, so
                // at the limit even "{}" is refused. p_ - 1 is the bracket itself.
                if (frames_.size() >= static_cast<size_t>(Json::kMaxDepth)) return nesting_error(r, p_ - 1);
                t = scan();
                if (t == Tok::EndObject) {
                    // An empty object gets no frame; it goes straight on the stack as a value.
                    values_.emplace_back(Dictionary());
                    break;
                }
                if (t != Tok::String) return syntax_error(r, t, Tok::String, "object key");
                // Must come before push_key, or the frame would leave its own first key outside.
                frames_.push_back({values_.size(), keys_.size(), false});
                push_key();
                if ((t = scan()) != Tok::NameSeparator) return syntax_error(r, t, Tok::NameSeparator, "object separator");
                t = scan();
                continue;
            case Tok::BeginArray:
                if (frames_.size() >= static_cast<size_t>(Json::kMaxDepth)) return nesting_error(r, p_ - 1);
                t = scan();
                if (t == Tok::EndArray) {
                    values_.emplace_back(Array());
                    break;
                }
                // t already holds the first element's token, so the loop continues without another
                // scan. Lists have no keys, so that field is unused.
                frames_.push_back({values_.size(), 0, true});
                continue;
            case Tok::String:
                values_.emplace_back(str_);
                break;
            case Tok::Integer: values_.emplace_back(int_); break;
            case Tok::Float:
                // Infinity comes from a real too large for a double, such as 1e999; JSON has no
                // way to write it.
                if (!std::isfinite(float_)) return overflow_error(r);
                values_.emplace_back(float_);
                break;
            case Tok::True: values_.emplace_back(true); break;
            case Tok::False: values_.emplace_back(false); break;
            case Tok::Null: values_.emplace_back(); break;
            case Tok::Error: return syntax_error(r, t, Tok::Uninitialized, "value");
            // A trailing comma ends up here: in "[1,]" the token after the comma is ']', which
            // starts no value.
            default: return syntax_error(r, t, Tok::LiteralOrValue, "value");
        }
        // After a value: the next one, or the end of its container.
        for (;;) {
            // With no container open the value was the outermost one, so nothing but the end may
            // follow. r.ok is set on this path alone.
            if (frames_.empty()) {
                if ((t = scan()) != Tok::End) return syntax_error(r, t, Tok::End, "value");
                r.ok = true;
                r.value = std::move(values_.back());
                return true;
            }
            t = scan();
            if (frames_.back().array) {
                if (t == Tok::ValueSeparator) break;
                if (t != Tok::EndArray) return syntax_error(r, t, Tok::EndArray, "array");
                close_array();
            } else {
                if (t == Tok::ValueSeparator) {
                    // After a comma another key is required, so "{"a":1,}" is refused at the
                    // brace.
                    if ((t = scan()) != Tok::String) return syntax_error(r, t, Tok::String, "object key");
                    push_key();
                    if ((t = scan()) != Tok::NameSeparator)
                        return syntax_error(r, t, Tok::NameSeparator, "object separator");
                    break;
                }
                if (t != Tok::EndObject) return syntax_error(r, t, Tok::EndObject, "object");
                // The object now counts as a value of its parent, so the inner loop goes round
                // again and looks for what follows it.
                close_object();
            }
        }
        t = scan();
    }
}

// Quotes the text from the last string or number token up to pos. Control bytes are spelled out to
// keep the message on one line: a newline shows as <U+000A>.
std::string Parser::token_text(size_t pos) const {
    const size_t from = static_cast<size_t>(token_start_ - begin_);
    // pos can be one past the text when it ran out, hence the clipping.
    const size_t to = std::min(pos, static_cast<size_t>(end_ - begin_));
    std::string out;
    for (size_t i = from; i < to; ++i) {
        const unsigned char c = uc(begin_[i]);
        if (c <= 0x1F) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "<U+%.4X>", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Line and column from a 1-based count of the bytes read: the line of the last byte read.
void Parser::fill_position(JsonParseResult& r, size_t pos) const {
    const size_t n = static_cast<size_t>(end_ - begin_);
    pos = std::min(pos, n);
    int line = 1, col = 1;
    // Stops before the last byte read, so a newline there still counts to the line it ends.
    const size_t upto = pos > 0 ? pos - 1 : 0;
    for (size_t i = 0; i < upto; ++i) {
        if (begin_[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    r.line = line;
    r.column = col;
}

// Fills r and returns false, so callers can return its result directly. Two places come out of it:
// one inside the message and one in r.line and r.column. They can differ: for "[1" the message
// says column 3, one past the end, while r.column is 2, the last byte.
bool Parser::syntax_error(JsonParseResult& r, Tok last, Tok expected, const char* context) {
    const size_t n = static_cast<size_t>(end_ - begin_);
    size_t pos;
    // Scanner faults carry their own position, since p_ still stands at the start of the bad
    // token.
    if (last == Tok::Error) pos = error_pos_;
    else if (last == Tok::End) pos = static_cast<size_t>(p_ - begin_) + 1;  // the NUL or the end, read
    else pos = static_cast<size_t>(p_ - begin_);
    // The message's own place: lines read before and bytes read on the last one. A number
    // ending a line reads as column 0 there, as it always has.
    const size_t upto = std::min(pos, n);
    size_t lines = 0, line_start = 0;
    for (size_t i = 0; i < upto; ++i)
        if (begin_[i] == '\n') ++lines, line_start = i + 1;
    size_t column = pos - line_start;
    if ((last == Tok::Integer || last == Tok::Float) && pos < n && begin_[pos] == '\n') column = 0;

    std::string m = "[json.exception.parse_error.101] parse error at line " + std::to_string(lines + 1) + ", column " +
                    std::to_string(column) + ": syntax error while parsing " + context + " - ";
    // A scanner fault explains itself and quotes the text; for a valid token in the wrong place
    // its name is enough.
    if (last == Tok::Error) m += lex_message_ + "; last read: '" + token_text(pos) + "'";
    else m += std::string("unexpected ") + token_name(last);
    if (expected != Tok::Uninitialized) m += std::string("; expected ") + token_name(expected);
    fill_position(r, pos);
    r.message = std::move(m);
    return false;
}

bool Parser::overflow_error(JsonParseResult& r) {
    // p_ stands just past the number, so the quote covers the whole of it: "[1e999]" reports
    // 1e999.
    const size_t pos = static_cast<size_t>(p_ - begin_);
    fill_position(r, pos);
    r.message = "[json.exception.out_of_range.406] number overflow parsing '" + token_text(pos) + "'";
    return false;
}

bool Parser::nesting_error(JsonParseResult& r, const char* bracket) {
    // The extra 1 turns the bracket's offset into the 1-based count fill_position expects.
    fill_position(r, static_cast<size_t>(bracket - begin_) + 1);
    r.message = "nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels";
    return false;
}

}  // namespace

// String state and depth live in the object, so a string, an escape or a nested list may be split
// between two calls. Returns the index within s of the bracket that goes past max_depth, or npos.
// With a limit of 2, "[[[" gives 2. It counts brackets without checking that they pair up.
size_t JsonNestingScan::feed(std::string_view s, int64_t max_depth) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (in_string_) {
            if (escaped_) escaped_ = false;
            else if (c == '\\') escaped_ = true;
            else if (c == '"') in_string_ = false;
        } else if (c == '"') {
            in_string_ = true;
        } else if (c == '[' || c == '{') {
            if (++depth_ > max_depth) return i;
        } else if (c == ']' || c == '}') {
            --depth_;
        }
    }
    return std::string_view::npos;
}

JsonParseResult Json::parse(std::string_view text) {
    JsonParseResult r;
    // The result of run can be dropped because r.ok carries the same answer.
    Parser(text).run(r);
    return r;
}

// A failed parse and the text "null" both give nil; callers who must tell them apart need parse.
Variant Json::parse_or_nil(std::string_view text) {
    JsonParseResult r = parse(text);
    return r.ok ? std::move(r.value) : Variant();
}

std::string Json::write_indented(const Variant& v) {
    std::string out;
    // Starts with room for a mid-sized document, which spares the first few regrowths.
    out.reserve(4096);
    JsonWriter(out).value(v);
    return out;
}

// Replaces whatever out held. A buffer passed in again and again can reuse its storage, which the
// returning version can't.
void Json::write_indented_into(const Variant& v, std::string& out) {
    out.clear();
    JsonWriter(out).value(v);
}

// Runs the same writer as the indented form; the style passed to it makes the difference.
std::string Json::write_compact(const Variant& v) {
    std::string out;
    JsonWriter(out, JsonWriter::Style::Compact).value(v);
    return out;
}

std::string Json::write_canonical(const Variant& v) {
    std::string out;
    JsonWriter(out, JsonWriter::Style::Canonical).value(v);
    return out;
}

}  // namespace engine
