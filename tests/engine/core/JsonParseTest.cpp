// The parser reads every form of JSON text as the earlier reader (nlohmann/json's lexer
// through SAX) did: the same values with the same types, and for a refused text the same
// line, column and message, which reach logs and kept-aside reports. The earlier reader is kept
// here as the reference; the table pins what callers rely on without it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"

using namespace engine;
using namespace std::string_literals;

namespace {

// ---------------------------------------------------------------- the earlier reader

class ReferenceSax : public nlohmann::json_sax<nlohmann::json> {
public:
    // Holds the finished tree. stack_ points into it while parsing runs, so it must not be moved
    // before sax_parse returns.
    Variant root;
    std::string error;
    size_t error_pos = 0;
    // Needed because a callback that returns false stops the parser without a call to parse_error,
    // which leaves error empty.
    bool nested_too_deep = false;

    bool null() override { return put(Variant()); }
    bool boolean(bool v) override { return put(Variant(v)); }
    bool number_integer(number_integer_t v) override { return put(Variant(static_cast<int64_t>(v))); }
    // The lexer hands over whole numbers without a minus sign here. Those above INT64_MAX become
    // doubles instead of wrapping negative: 9223372036854775808 turns into 0x1p+63. Numbers too
    // big even for uint64 arrive through number_float.
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<uint64_t>(INT64_MAX)) return put(Variant(static_cast<double>(v)));
        return put(Variant(static_cast<int64_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(Variant(v)); }
    bool string(string_t& v) override { return put(Variant(std::move(v))); }
    bool binary(binary_t&) override { return put(Variant()); }
    // Puts the empty container into its parent first and stacks its address, so later values go
    // straight to their final place. The depth check comes before that, so a refused container is
    // never stored.
    bool start_object(std::size_t) override {
        if (too_deep()) return false;
        stack_.push_back(&place(Variant(Dictionary())));
        return true;
    }
    // One pending key is enough for all levels: a nested container takes its slot under key_ as
    // soon as it opens, before its own keys overwrite key_.
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (too_deep()) return false;
        stack_.push_back(&place(Variant(Array())));
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error_pos = position;
        error = ex.what();
        return false;
    }

private:
    // Called before a push, so kMaxDepth open containers are allowed and one more is refused.
    bool too_deep() {
        if (stack_.size() < static_cast<size_t>(Json::kMaxDepth)) return false;
        nested_too_deep = true;
        return true;
    }
    bool put(Variant v) {
        place(std::move(v));
        return true;
    }
    // Stores a value where the parse currently stands and returns a reference to the stored one,
    // for stacking. The stacked pointers stay valid because only the innermost open container
    // grows: an array may move its elements when it grows, but by then its earlier children are
    // closed and popped.
    Variant& place(Variant v) {
        if (stack_.empty()) {
            root = std::move(v);
            return root;
        }
        Variant* top = stack_.back();
        if (top->is_array()) {
            Array& a = top->array_ref();
            a.push_back(std::move(v));
            return a.back();
        }
        // A repeated key gets its existing slot back, so the entry keeps its place and takes the
        // new value: {"a":1,"b":2,"a":{"x":3}} ends as a then b, with a holding the object.
        Variant& slot = top->dict_ref()[key_];
        slot = std::move(v);
        return slot;
    }

    std::vector<Variant*> stack_;
    std::string key_;
};

JsonParseResult reference_parse(std::string_view text) {
    JsonParseResult r;
    ReferenceSax sax;
    // The last argument asks for strict reading, so text left over after the first value is
    // refused, as in '{} x'.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true)) {
        if (sax.nested_too_deep) {
            // Container callbacks carry no usable position, so the text is scanned again for the
            // place where the limit is passed. The result is taken as a zero-based index, and the
            // + 1 matches the lexer's count; npos stands for the end of the text.
            JsonNestingScan scan;
            const size_t at = scan.feed(text, Json::kMaxDepth);
            sax.error_pos = (at == std::string_view::npos ? text.size() : at) + 1;
            sax.error = "nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels";
        }
        // An early end is reported one past the last byte, so it is pulled back: 'tru' has
        // position 4 but size 3, and gives column 3 while the library's message still says column
        // 4.
        size_t pos = std::min(sax.error_pos, text.size());
        int line = 1, col = 1;
        // Counts the bytes before the failing one, so columns are in bytes and a newline that is
        // itself the failing byte does not start a new line. For two spaces, a newline and a
        // space, pos is 4: three bytes are passed and the place is 2:1. Writing i + 1 < pos
        // instead of i < pos - 1 keeps pos 0, from empty text, from wrapping round.
        for (size_t i = 0; i + 1 < pos; ++i) {
            if (text[i] == '\n') line++, col = 1;
            else ++col;
        }
        r.line = line;
        r.column = col;
        r.message = sax.error.empty() ? "invalid JSON" : sax.error;
        return r;
    }
    r.ok = true;
    r.value = std::move(sax.root);
    return r;
}

// ---------------------------------------------------------------- exact shapes

// Type and value exactly: INT and FLOAT apart, a real by its bits, bytes as they are, key order.
void shape_into(std::string& out, const Variant& v) {
    char buf[64];
    switch (v.type()) {
        case VariantType::NIL: out += "null"; break;
        case VariantType::BOOL: out += v.as_bool() ? "true" : "false"; break;
        case VariantType::INT: out += "i:" + std::to_string(v.as_int()); break;
        case VariantType::FLOAT:
            // %a prints the double in hex without rounding: 27.0 is 0x1.bp+4, that is 1.6875 times
            // 16. It also tells -0.0 from 0.0 and keeps neighbouring doubles apart, which a short
            // decimal form could hide.
            std::snprintf(buf, sizeof buf, "f:%a", v.as_float());
            out += buf;
            break;
        case VariantType::STRING:
            out += "s:'";
            // unsigned char matters: where plain char is signed, bytes from 0x80 up would be
            // negative and %02X would print them sign-extended.
            for (unsigned char c : v.as_string()) {
                // Quote and backslash are escaped too, so a string that holds the letters \x41
                // cannot be mistaken for an escaped byte.
                if (c < 0x20 || c >= 0x7F || c == '\'' || c == '\\') {
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
            }
            out += "'";
            break;
        case VariantType::ARRAY: {
            out += "[";
            bool first = true;
            for (const Variant& e : v.array_ref()) {
                if (!first) out += ",";
                first = false;
                shape_into(out, e);
            }
            out += "]";
            break;
        }
        case VariantType::DICTIONARY: {
            out += "{";
            bool first = true;
            for (const auto& [k, e] : v.dict_ref()) {
                if (!first) out += ",";
                first = false;
                shape_into(out, Variant(k));
                out += "=";
                shape_into(out, e);
            }
            out += "}";
            break;
        }
        default: out += "?"; break;
    }
}

std::string shape(const Variant& v) {
    std::string out;
    shape_into(out, v);
    return out;
}

// The whole answer: value shape, or place and message.
std::string outcome(const JsonParseResult& r) {
    if (r.ok) return "ok " + shape(r.value);
    // No expected text has this ending and the reference leaves value nil on refusal, so a refusal
    // that also fills in a value fails its test.
    return "refused " + std::to_string(r.line) + ":" + std::to_string(r.column) + " " + r.message +
           (r.value.is_nil() ? "" : " (with a value)");
}

std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s.substr(0, 120)) {
        char buf[8];
        if (c < 0x20 || c >= 0x7F) std::snprintf(buf, sizeof buf, "\\x%02X", c), out += buf;
        else out += static_cast<char>(c);
    }
    return out;
}

// ---------------------------------------------------------------- the table

struct Case {
    // std::string rather than const char*, since some texts hold a NUL byte. Those rows use the s
    // suffix, without which [1]\0garbage would end at the NUL.
    std::string text;
    std::string expected;  // outcome()
};

const std::string kP = "[json.exception.parse_error.101] parse error at ";

// A syntax error row gives two places, the one reference_parse counts and the one in the library's
// message, and they can differ. In {"a" 12 followed by a newline, the lexer must read the newline
// to know that 12 has ended, then steps back: its line count returns to 1, but its column count
// was already reset and stays 0. The counted place is the last digit, 1:7. Both are part of the
// wanted result, so they must not be made to match.
std::vector<Case> table() {
    return {
        // Numbers: whole numbers INT while they fit, everything with a point or exponent FLOAT.
        {"27", "ok i:27"},
        {"27.0", "ok f:0x1.bp+4"},
        {"-0", "ok i:0"},
        {"-0.0", "ok f:-0x0p+0"},
        {"0", "ok i:0"},
        {"1e2", "ok f:0x1.9p+6"},
        {"1E+2", "ok f:0x1.9p+6"},
        {"25e-1", "ok f:0x1.4p+1"},
        {"0.1", "ok f:0x1.999999999999ap-4"},
        {"9223372036854775807", "ok i:9223372036854775807"},
        {"9223372036854775808", "ok f:0x1p+63"},
        {"-9223372036854775808", "ok i:-9223372036854775808"},
        {"-9223372036854775809", "ok f:-0x1p+63"},
        {"18446744073709551615", "ok f:0x1p+64"},
        {"18446744073709551616", "ok f:0x1p+64"},
        {"123456789012345678901234567890", "ok f:0x1.8ee90ff6c373ep+96"},
        {"5e-324", "ok f:0x0.0000000000001p-1022"},
        {"1e-400", "ok f:0x0p+0"},
        {"1.7976931348623157e308", "ok f:0x1.fffffffffffffp+1023"},
        // Strings: escapes, pairs of \u escapes, raw UTF-8, DEL and an escaped NUL.
        {R"("a\"b\\c\/d\b\f\n\r\t")", "ok s:'a\"b\\x5Cc/d\\x08\\x0C\\x0A\\x0D\\x09'"},
        {R"("\u00e9\u4E2D\ud83d\ude00")", "ok s:'\\xC3\\xA9\\xE4\\xB8\\xAD\\xF0\\x9F\\x98\\x80'"},
        {"\"灵石\x7f\"", "ok s:'\\xE7\\x81\\xB5\\xE7\\x9F\\xB3\\x7F'"},
        {R"("\u0000x")", "ok s:'\\x00x'"},
        {"\"\xF4\x8F\xBF\xBF\"", "ok s:'\\xF4\\x8F\\xBF\\xBF'"},
        {"\"\"", "ok s:''"},
        // Containers: order kept, a repeated key keeps its place and takes the last value.
        {R"({"b":1,"a":[true,false,null],"c":{}})", "ok {s:'b'=i:1,s:'a'=[true,false,null],s:'c'={}}"},
        {R"({"a":1,"b":2,"a":{"x":3}})", "ok {s:'a'={s:'x'=i:3},s:'b'=i:2}"},
        {R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k3":33,"k9":9})",
         "ok {s:'k0'=i:0,s:'k1'=i:1,s:'k2'=i:2,s:'k3'=i:33,s:'k4'=i:4,s:'k5'=i:5,s:'k6'=i:6,s:'k7'=i:7,s:'k8'=i:8,"
         "s:'k9'=i:9}"},
        {R"({"\u0061":1,"a":2})", "ok {s:'a'=i:2}"},
        {"[[],[[]],{}]", "ok [[],[[]],{}]"},
        // White space, a byte order mark, and a NUL byte that ends the text.
        {" \t\r\n[ 1 ,\n2 ]\n ", "ok [i:1,i:2]"},
        {"\xEF\xBB\xBF{}", "ok {}"},
        {"[1]\0garbage"s, "ok [i:1]"},
        {"\"x\"", "ok s:'x'"},
        // Refused: where, and the message as the logs have always shown it.
        {"", "refused 1:1 " + kP +
                 "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"  \n ", "refused 2:1 " + kP +
                      "line 2, column 2: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"[1,]", "refused 1:4 " + kP +
                     "line 1, column 4: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        {"[1 2]", "refused 1:4 " + kP +
                      "line 1, column 4: syntax error while parsing array - unexpected number literal; expected ']'"},
        {R"({"a" 1})", "refused 1:6 " + kP +
                           "line 1, column 6: syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {"{\"a\" 12\n}", "refused 1:7 " + kP +
                             "line 1, column 0: syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {R"({"a":1,})", "refused 1:8 " + kP +
                            "line 1, column 8: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"{1:2}", "refused 1:2 " + kP +
                      "line 1, column 2: syntax error while parsing object key - unexpected number literal; expected string literal"},
        {R"({"a":1 "b":2})", "refused 1:10 " + kP +
                                 "line 1, column 10: syntax error while parsing object - unexpected string literal; expected '}'"},
        {"{} x", "refused 1:4 " + kP +
                     "line 1, column 4: syntax error while parsing value - invalid literal; last read: '{} x'; expected end of input"},
        {"[1]\n]", "refused 2:1 " + kP +
                       "line 2, column 1: syntax error while parsing value - unexpected ']'; expected end of input"},
        {"tru", "refused 1:3 " + kP + "line 1, column 4: syntax error while parsing value - invalid literal; last read: 'tru'"},
        {"[true fals]", "refused 1:11 " + kP +
                            "line 1, column 11: syntax error while parsing array - invalid literal; last read: '[true fals]'; "
                            "expected ']'"},
        {"[\"a\",\n tru\n]", "refused 2:5 " + kP +
                                 "line 3, column 0: syntax error while parsing value - invalid literal; last read: "
                                 "'\"a\",<U+000A> tru<U+000A>'"},
        {"// note\n{}", "refused 1:1 " + kP + "line 1, column 1: syntax error while parsing value - invalid literal; last read: '/'"},
        {"01", "refused 1:2 " + kP +
                   "line 1, column 2: syntax error while parsing value - unexpected number literal; expected end of input"},
        {"1.", "refused 1:2 " + kP +
                   "line 1, column 3: syntax error while parsing value - invalid number; expected digit after '.'; last read: '1.'"},
        {"-x", "refused 1:2 " + kP +
                   "line 1, column 2: syntax error while parsing value - invalid number; expected digit after '-'; last read: '-x'"},
        {"[1e]", "refused 1:4 " + kP +
                     "line 1, column 4: syntax error while parsing value - invalid number; expected '+', '-', or digit after "
                     "exponent; last read: '1e]'"},
        {"1e+", "refused 1:3 " + kP +
                    "line 1, column 4: syntax error while parsing value - invalid number; expected digit after exponent sign; "
                    "last read: '1e+'"},
        {"[1e400]", "refused 1:6 [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"{\"x\":\n-1e999}", "refused 2:6 [json.exception.out_of_range.406] number overflow parsing '-1e999'"},
        {std::string(400, '9'), "refused 1:400 [json.exception.out_of_range.406] number overflow parsing '" +
                                    std::string(400, '9') + "'"},
        {"\"abc", "refused 1:4 " + kP +
                      "line 1, column 5: syntax error while parsing value - invalid string: missing closing quote; last read: '\"abc'"},
        {"[\"a\nb\"]", "refused 1:4 " + kP +
                           "line 2, column 0: syntax error while parsing value - invalid string: control character U+000A (LF) "
                           "must be escaped to \\u000A or \\n; last read: '\"a<U+000A>'"},
        {"\"\x01\"", "refused 1:2 " + kP +
                         "line 1, column 2: syntax error while parsing value - invalid string: control character U+0001 (SOH) "
                         "must be escaped to \\u0001; last read: '\"<U+0001>'"},
        {R"("\x")", "refused 1:3 " + kP +
                        "line 1, column 3: syntax error while parsing value - invalid string: forbidden character after "
                        "backslash; last read: '\"\\x'"},
        {R"({"k":"\u12G4"})", "refused 1:11 " + kP +
                                  "line 1, column 11: syntax error while parsing value - invalid string: '\\u' must be followed "
                                  "by 4 hex digits; last read: '\"\\u12G'"},
        {R"("\ud800")", "refused 1:8 " + kP +
                            "line 1, column 8: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must "
                            "be followed by U+DC00..U+DFFF; last read: '\"\\ud800\"'"},
        {R"("\ud800\u0041")", "refused 1:13 " + kP +
                                  "line 1, column 13: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF "
                                  "must be followed by U+DC00..U+DFFF; last read: '\"\\ud800\\u0041'"},
        {R"("\udc00")", "refused 1:7 " + kP +
                            "line 1, column 7: syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must "
                            "follow U+D800..U+DBFF; last read: '\"\\udc00'"},
        {"{\"\xC0\x80\":1}", "refused 1:3 " + kP +
                                 "line 1, column 3: syntax error while parsing object key - invalid string: ill-formed UTF-8 byte; "
                                 "last read: '\"\xC0'; expected string literal"},
        {"\"\xED\xA0\x80\"", "refused 1:3 " + kP +
                                 "line 1, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
                                 "last read: '\"\xED\xA0'"},
        {"\"\xE4\xB8", "refused 1:3 " + kP +
                           "line 1, column 4: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last "
                           "read: '\"\xE4\xB8'"},
        {"\xEF\xBB", "refused 1:2 " + kP +
                         "line 1, column 3: syntax error while parsing value - invalid BOM; must be 0xEF 0xBB 0xBF if given; "
                         "last read: '\xEF\xBB'"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", "refused 1:4 " + kP +
                                           "line 1, column 4: syntax error while parsing value - invalid literal; last read: "
                                           "'\xEF\xBB\xBF\xEF'"},
        {"[1,\0]"s, "refused 1:4 " + kP +
                        "line 1, column 4: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
                        "literal"},
    };
}

TEST(JsonParse, TableOfFormsGivesTheExpectedValueOrRefusal) {
    for (const Case& c : table()) {
        const JsonParseResult r = Json::parse(c.text);
        // Each row pins both readers, so a wrong expectation shows up as two failures and a parser
        // that departs from the reference as one.
        EXPECT_EQ(outcome(r), c.expected) << printable(c.text);
        EXPECT_EQ(outcome(reference_parse(c.text)), c.expected) << "reference: " << printable(c.text);
        // parse_or_nil has to give nil both for refused text and for a document that is itself
        // null, so the two conditions are joined.
        EXPECT_EQ(Json::parse_or_nil(c.text).is_nil(), !r.ok || r.value.is_nil()) << printable(c.text);
    }
}

// ---------------------------------------------------------------- against the earlier reader

void expect_same_as_reference(std::string_view text, const std::string& where) {
    const std::string got = outcome(Json::parse(text));
    const std::string want = outcome(reference_parse(text));
    if (got != want) ADD_FAILURE() << where << ": " << printable(text) << "\n  got:  " << got << "\n  want: " << want;
}

std::string read_file(const std::filesystem::path& p) {
    // Binary mode keeps line ends as stored, on which the reported columns depend. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every shipped table and fuzz seed, whole; then cut short and with single bytes changed.
TEST(JsonParse, ShippedFilesReadAsBeforeWholeCutAndDamaged) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = ZELVORAN_SOURCE_DIR;
    for (const auto* dir : {"数据", "tests/fuzz/corpus/json", "tests/fuzz/regressions/json"})
        for (const auto& e : std::filesystem::directory_iterator(root / std::filesystem::u8path(dir)))
            if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting keeps each file matched with the same draws from the
    // seeded rng, so a failure can be repeated.
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 30u);
    const char bytes[] = {'"', '\\', '{', '}', '[', ']', ':', ',', '0', '-', 'e', '.', '\n', '\0',
                          't', 'u', '\x80', '\xC3', '\xE4', '\xFF', ' ', '9', '/'};
    std::mt19937 rng(98);
    size_t whole_ok = 0;
    for (const auto& f : files) {
        const std::string text = read_file(f);
        const std::string name = f.filename().string();
        expect_same_as_reference(text, name);
        whole_ok += Json::parse(text).ok;
        // Damage within the first few KB, where every kind of token shows.
        const std::string head = text.substr(0, 1500);
        for (int i = 0; i < 30 && !head.empty(); ++i) {
            const size_t at = rng() % head.size();
            expect_same_as_reference(std::string_view(head).substr(0, at), name + " cut");
            std::string damaged = head;
            damaged[at] = bytes[rng() % sizeof bytes];
            expect_same_as_reference(damaged, name + " damaged");
            // Adds to the byte already changed, so two faults can stand in one text and both
            // readers must stop at the same one.
            damaged.insert(rng() % damaged.size(), 1, bytes[rng() % sizeof bytes]);
            expect_same_as_reference(damaged, name + " damaged twice");
        }
    }
    // Two readers that refuse the same files would agree too, so at least 30 files must really
    // parse.
    EXPECT_GE(whole_ok, 30u);
}

// Random numbers of every form, random strings of escapes and bytes, random token soup.
TEST(JsonParse, GeneratedTextReadsAsBefore) {
    std::mt19937 rng(4242);
    auto pick = [&rng](std::initializer_list<const char*> l) { return *(l.begin() + rng() % l.size()); };
    auto digits = [&rng](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string num;
        if (rng() % 3 == 0) num += '-';
        // One to twenty digits, sometimes up to thirty, so the values fall on both sides of the
        // int64 limit (19 digits) and the uint64 limit (20 digits). Leading zeros are not avoided,
        // so refused forms such as 01 occur as well.
        num += digits(1 + rng() % (rng() % 4 == 0 ? 30 : 20));
        if (rng() % 2) num += "." + digits(1 + rng() % 20);
        // Exponents run from 0 to 419, past a double's decimal range of about 308, so both
        // overflow and underflow to zero can come up. The std::string in the middle is needed
        // because + cannot join two char pointers.
        if (rng() % 3 == 0) num += pick({"e", "E"}) + std::string(pick({"", "+", "-"})) + std::to_string(rng() % 420);
        expect_same_as_reference(num, "number");
        // In a list the number is ended by ] instead of by the end of the text, so a broken one is
        // blamed on the bracket itself, as [1e] at 1:4, and no position has to be pulled back.
        expect_same_as_reference("[" + num + "]", "number in a list");
    }
    const std::vector<std::string> pieces = {
        "\\n", "\\\"", "\\\\", "\\/", "\\b", "\\u0041", "\\u00e9", "\\u4e2d", "\\ud83d\\ude00", "\\ud83d", "\\ude00",
        "\\u12", "\\q", "灵", "a", " ", "\x7f", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xC3", "\xE0\x9F\x80", "\xF5", "\t",
        "\x1f", std::string(1, '\0'), "\\u0000", "abcdefghijklmnopq"};
    for (int i = 0; i < 3000; ++i) {
        std::string s = "\"";
        const int n = static_cast<int>(rng() % 6);
        for (int j = 0; j < n; ++j) s += pieces[rng() % pieces.size()];
        if (rng() % 8) s += "\"";
        expect_same_as_reference(s, "string");
        expect_same_as_reference("{" + s + ":1}", "key");
    }
    const std::vector<std::string> tokens = {"[", "]", "{", "}", ":", ",", "1", "-2.5e3", "\"k\"", "\"\\u00e9\"",
                                             "true", "false", "null", " ", "\n", "\r\n", "\t", "tr", "x", "01",
                                             "1.", "\xEF\xBB\xBF", std::string(1, '\0'), "\"", "/", "-", "1e999"};
    for (int i = 0; i < 6000; ++i) {
        std::string s;
        const int n = 1 + static_cast<int>(rng() % 12);
        for (int j = 0; j < n; ++j) s += tokens[rng() % tokens.size()];
        expect_same_as_reference(s, "tokens");
    }
    // Well-formed documents with every kind of value, nested a few levels, keys repeating.
    std::function<void(std::string&, int)> value = [&](std::string& s, int depth) {
        // Below depth 4, two draws in six open a container. From depth 4 on r is fixed at 2, the
        // plain value branch, which ends the recursion.
        const unsigned r = depth < 4 ? rng() % 6 : 2;
        const int n = static_cast<int>(rng() % 12);
        if (r == 0 || r == 1) {
            s += r == 0 ? "[" : "{";
            for (int j = 0; j < n; ++j) {
                if (j) s += pick({",", " , ", ",\n\t"});
                // There are ten possible names for up to eleven entries, so a repeat is likely in
                // a long object and certain with eleven.
                if (r == 1) s += "\"k" + std::to_string(rng() % 10) + "\":";
                value(s, depth + 1);
            }
            s += r == 0 ? "]" : "}";
        } else {
            // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an integer read by way
            // of double would come out different.
            s += pick({"0", "-0", "7", "-12", "3.25", "1e3", "\"v\"", "\"\\t\"", "true", "false", "null",
                       "9007199254740993", "[]", "{}", "\"玄铁\""});
        }
    };
    for (int i = 0; i < 500; ++i) {
        std::string s;
        value(s, 0);
        const JsonParseResult r = Json::parse(s);
        // Equality with the reference is not enough here: these texts are valid, so a refusal by
        // both readers is a failure too.
        EXPECT_TRUE(r.ok) << s << "\n" << r.message;
        expect_same_as_reference(s, "document");
    }
}

// A parsed object finds each of its keys, small or large, with repeats folded, and goes on
// finding them as entries are added and removed across the size where lookups are indexed.
TEST(JsonParse, ParsedObjectsFindTheirKeysAsTheyGrowAndShrink) {
    for (int n : {0, 1, 7, 8, 9, 40}) {
        std::string text = "{";
        for (int i = 0; i < n; ++i) text += (i ? "," : "") + ("\"键" + std::to_string(i) + "\":" + std::to_string(i));
        // Key 1 comes again at the end with a text value. It must fold into the existing entry, so
        // the size stays n and key 1 holds "again" instead of 1.
        if (n > 2) text += ",\"键1\":\"again\"";
        text += "}";
        const JsonParseResult r = Json::parse(text);
        ASSERT_TRUE(r.ok) << r.message;
        Dictionary d = r.value.dict_ref();
        ASSERT_EQ(d.size(), static_cast<size_t>(n)) << text;
        const bool repeated = n > 2;
        // Checks that keys 0 to upto - 1 are found with their values and that the next number is
        // not, so a lost or leftover entry at the edge shows.
        auto expect_all = [&d, repeated](int upto, int gone, const std::string& when) {
            for (int i = 0; i < upto; ++i) {
                const Variant* v = d.find("键" + std::to_string(i));
                if (i == gone) {
                    EXPECT_EQ(v, nullptr) << when << " " << i;
                    continue;
                }
                // ASSERT leaves only the lambda, which is why it must return void; the steps after
                // the call still run.
                ASSERT_NE(v, nullptr) << when << " " << i;
                if (i == 1 && repeated) EXPECT_EQ(v->as_string(), "again") << when;
                else EXPECT_EQ(v->as_int(-1), i) << when;
            }
            EXPECT_FALSE(d.has("键" + std::to_string(upto))) << when;
        };
        expect_all(n, -1, "parsed " + std::to_string(n));
        for (int i = n; i < n + 10; ++i) d.set("键" + std::to_string(i), i);
        expect_all(n + 10, -1, "grown " + std::to_string(n));
        // Removes from the end down to key 3, so keys 0, 1 and 2 remain for every starting size,
        // even n = 0, where they came from the growing step.
        for (int i = n + 9; i >= 3; --i) d.erase("键" + std::to_string(i));
        expect_all(3, -1, "shrunk " + std::to_string(n));
        // Removing the first entry shifts the others forward, and key 0 then goes in at the back,
        // giving the order 1, 2, 0. A lookup that still used the old positions would fail the
        // checks below.
        d.erase("键0");
        d.set("键0", 0);
        EXPECT_EQ(d.entries().back().first, "键0");
        expect_all(3, -1, "re-added " + std::to_string(n));
    }
}

// Nesting at and past the limit, in lists and objects, closed and not.
TEST(JsonParse, NestingReadsAsBefore) {
    for (int depth : {Json::kMaxDepth - 1, Json::kMaxDepth, Json::kMaxDepth + 1, 3000}) {
        // The first two openers add one level per repeat. The third adds two, an array and an
        // object, with a small list opened and closed on the way, so it reaches the limit in about
        // half the repeats and shows whether closed containers still count.
        for (const char* open : {"[", "{\"k\":", "[{\"a\":[],\"b\":"}) {
            std::string s;
            for (int i = 0; i < depth; ++i) s += open;
            expect_same_as_reference(s, "unclosed " + std::to_string(depth));
            // An object opener ends after its colon, so a value is needed before closing.
            std::string closed = s + "0";
            // Picks the closer from the opener: [ needs ], the five-character {"k": needs }, and
            // the longer one needs }] because its object was opened last.
            for (int i = 0; i < depth; ++i) closed += std::string(open) == "[" ? "]" : std::string(open).size() > 5 ? "}]" : "}";
            expect_same_as_reference(closed, "closed " + std::to_string(depth));
        }
    }
}

}  // namespace
