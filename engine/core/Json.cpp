#include "engine/core/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

// Builds Variants straight from the parser's events: no intermediate document.
class VariantSax : public nlohmann::json_sax<nlohmann::json> {
public:
    Variant root;
    std::string error;
    size_t error_pos = 0;
    bool nested_too_deep = false;

    bool null() override { return put(Variant()); }
    bool boolean(bool v) override { return put(Variant(v)); }
    bool number_integer(number_integer_t v) override { return put(Variant(static_cast<int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<uint64_t>(INT64_MAX)) return put(Variant(static_cast<double>(v)));
        return put(Variant(static_cast<int64_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(Variant(v)); }
    bool string(string_t& v) override { return put(Variant(std::move(v))); }
    bool binary(binary_t&) override { return put(Variant()); }
    bool start_object(std::size_t) override {
        if (too_deep()) return false;
        Dictionary d;
        Variant& slot = place(Variant(d));
        stack_.push_back(&slot);
        return true;
    }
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
        Array a;
        Variant& slot = place(Variant(a));
        stack_.push_back(&slot);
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
    bool too_deep() {
        if (stack_.size() < static_cast<size_t>(Json::kMaxDepth)) return false;
        nested_too_deep = true;
        return true;
    }
    bool put(Variant v) {
        place(std::move(v));
        return true;
    }
    // Answers the stored slot. Containers are pushed by pointer; a child vector may grow,
    // but the parent's own Variant never moves because each level holds a shared handle.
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
        Dictionary& d = top->dict_ref();
        Variant& slot = d[key_];
        slot = std::move(v);
        return slot;
    }

    std::vector<Variant*> stack_;
    std::string key_;
};

void escape_into(std::string& out, std::string_view s) {
    out += '"';
    size_t run = 0;  // start of the pending run of characters that need no escape
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default: {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void int_into(std::string& out, int64_t v) {
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, p);
}

// Shortest text that reads back identically; whole values keep a ".0" so they stay FLOAT.
void float_into(std::string& out, double v, bool canonical) {
    if (!std::isfinite(v)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    if (canonical && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) {
        int_into(out, static_cast<int64_t>(v));
        return;
    }
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view t(buf, static_cast<size_t>(p - buf));
    out += t;
    if (!canonical && t.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

enum class Style { Indented, Compact, Canonical };

bool has_items(const Variant& v) {
    return (v.is_array() && !v.array_ref().empty()) || (v.is_dict() && !v.dict_ref().empty());
}

// Scalars and empty containers.
void write_leaf(std::string& out, const Variant& v, Style style) {
    switch (v.type()) {
        case VariantType::NIL:
        case VariantType::OBJECT: out += "null"; break;
        case VariantType::BOOL: out += v.as_bool() ? "true" : "false"; break;
        case VariantType::INT: int_into(out, v.as_int()); break;
        case VariantType::FLOAT: float_into(out, v.as_float(), style == Style::Canonical); break;
        case VariantType::STRING: escape_into(out, v.as_string()); break;
        case VariantType::ARRAY: out += style == Style::Canonical ? "{}" : "[]"; break;
        case VariantType::DICTIONARY: out += "{}"; break;
    }
}

void new_line(std::string& out, size_t depth) {
    out += '\n';
    out.append(depth, '\t');
}

// An explicit stack instead of recursion: a value nested deeper than the stack could hold
// still writes.
void write_into(std::string& out, const Variant& root, Style style) {
    if (!has_items(root)) {
        write_leaf(out, root, style);
        return;
    }
    struct Frame {
        const Variant* v;
        size_t next;
        size_t order_from;  // this dictionary's entries in `order` (canonical form only)
    };
    std::vector<Frame> stack;
    // Byte order of UTF-8 is code-point order.
    std::vector<const Dictionary::Entry*> order;
    auto open = [&](const Variant& v) {
        out += v.is_array() ? '[' : '{';
        const size_t from = order.size();
        if (style == Style::Canonical && v.is_dict()) {
            for (const auto& e : v.dict_ref()) order.push_back(&e);
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(from), order.end(),
                      [](auto* a, auto* b) { return a->first < b->first; });
        }
        stack.push_back(Frame{&v, 0, from});
    };
    open(root);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const bool is_array = f.v->is_array();
        const size_t n = is_array ? f.v->array_ref().size() : f.v->dict_ref().size();
        const size_t depth = stack.size();
        if (f.next == n) {
            if (style == Style::Indented) new_line(out, depth - 1);
            out += is_array ? ']' : '}';
            order.resize(f.order_from);
            stack.pop_back();
            continue;
        }
        const size_t i = f.next++;
        if (i > 0) out += ',';
        if (style == Style::Indented) new_line(out, depth);
        const Variant* child;
        if (is_array) {
            child = &f.v->array_ref()[i];
        } else {
            const Dictionary::Entry* e =
                style == Style::Canonical ? order[f.order_from + i] : &f.v->dict_ref().entries()[i];
            escape_into(out, e->first);
            out += style == Style::Indented ? ": " : ":";
            child = &e->second;
        }
        if (has_items(*child)) open(*child);  // f is not used past this point: the stack may grow
        else write_leaf(out, *child, style);
    }
}

}  // namespace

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
    VariantSax sax;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true);
    if (!ok) {
        if (sax.nested_too_deep) {
            // Everything before the refused bracket is valid JSON, so the scan agrees with the
            // parser on what is a string.
            JsonNestingScan scan;
            const size_t at = scan.feed(text, kMaxDepth);
            sax.error_pos = (at == std::string_view::npos ? text.size() : at) + 1;
            sax.error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        }
        // Position is a 1-based byte count of what the parser had read.
        size_t pos = std::min(sax.error_pos, text.size());
        int line = 1, col = 1;
        size_t upto = pos > 0 ? pos - 1 : 0;
        for (size_t i = 0; i < upto; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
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

Variant Json::parse_or_nil(std::string_view text) {
    JsonParseResult r = parse(text);
    return r.ok ? r.value : Variant();
}

std::string Json::write_indented(const Variant& v) {
    std::string out;
    out.reserve(4096);
    write_into(out, v, Style::Indented);
    return out;
}

void Json::write_indented_into(const Variant& v, std::string& out) {
    out.clear();
    write_into(out, v, Style::Indented);
}

std::string Json::write_compact(const Variant& v) {
    std::string out;
    write_into(out, v, Style::Compact);
    return out;
}

std::string Json::write_canonical(const Variant& v) {
    std::string out;
    write_into(out, v, Style::Canonical);
    return out;
}

}  // namespace engine
