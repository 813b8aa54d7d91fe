#include "engine/core/Json.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonWriter.h"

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
    JsonWriter(out).value(v);
    return out;
}

void Json::write_indented_into(const Variant& v, std::string& out) {
    out.clear();
    JsonWriter(out).value(v);
}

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
