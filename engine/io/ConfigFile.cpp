/*
 * Keeps settings as an ordered list of sections, each with an ordered list of keys and JSON
 * values, and converts them from and to text. parse() and set() both store through put(), which
 * keeps names unique; set() checks names first, so that to_text() writes lines parse() can read
 * back. load() and save() add the user folder around that conversion. Lookups are linear scans,
 * and the typed getters share find_value(). Comments in a file are not stored, so loading and
 * saving it again drops them.
 */
#include "engine/io/ConfigFile.h"

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A list or object value may run over this many more lines, and no value past this size.
constexpr size_t kMaxValueLines = 10000;
constexpr size_t kMaxValueBytes = 1 << 20;

// Names are trimmed when read, so one with white space at either end would come back as a
// different name.
bool has_edge_space(std::string_view s) {
    auto sp = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    return !s.empty() && (sp(s.front()) || sp(s.back()));
}

// The empty name passes: it is the section for keys that stand before any header.
bool valid_section(std::string_view s) {
    return s.find_first_of("]\r\n") == std::string_view::npos && !has_edge_space(s);
}

// Refuses keys that would read back as something else. The line is split at its first '=', so a
// key "a=b" with value 1 would return as key "a" with the text "b=1", and a leading '[', ';' or
// '#' would make the line a header or a comment.
bool valid_key(std::string_view k) {
    if (k.empty() || has_edge_space(k)) return false;
    if (k.find_first_of("=\r\n") != std::string_view::npos) return false;
    // Written first in the file, a leading one would read back as the file's byte order mark.
    if (k.find(kBom) != std::string_view::npos) return false;
    return k.front() != '[' && k.front() != ';' && k.front() != '#';
}

// Returns views into text, which must outlive them. Both line endings work, as a '\r' before the
// break is cut off. Text ending in a line break yields one more empty line, and empty text yields
// a single empty line; parse() skips both.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view line = text.substr(i, j - i);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        i = j + 1;
    }
    return lines;
}

}  // namespace

ConfigFile::Section* ConfigFile::find_section(std::string_view name) {
    for (Section& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view name) const {
    for (const Section& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

// Null means that the section or the key is missing. The pointer leads into the stored entries, so
// it must not be kept across a change.
const Variant* ConfigFile::find_value(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    if (!s) return nullptr;
    for (const auto& e : s->entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

// Replaces the value of an existing key in place, so a key given twice keeps its first position
// and its last value. Names are not checked here.
void ConfigFile::put(std::string_view section, std::string_view key, Variant value) {
    Section* s = find_section(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    for (auto& e : s->entries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    s->entries.emplace_back(std::string(key), std::move(value));
}

bool ConfigFile::parse(std::string_view text, std::string* error) {
    sections_.clear();
    if (str::begins_with(text, kBom)) text.remove_prefix(kBom.size());  // only the file's own
    std::vector<std::string_view> lines = split_lines(text);
    std::string section;
    // Each failure goes through here, so a half-read file never leaves part of its settings
    // behind. Line numbers in the message start at 1.
    auto fail = [&](size_t line_no, const std::string& why) {
        sections_.clear();
        if (error) *error = format("line %d: %s", static_cast<int64_t>(line_no), why);
        return false;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = str::trim(lines[i]);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            if (line.back() != ']') return fail(i + 1, "section header without ']'");
            // A lone "[" has already failed the check above, so the line has at least two
            // characters and size() - 2 cannot wrap. "[]" leads back to the unnamed section.
            section = str::trim(std::string_view(line).substr(1, line.size() - 2));
            // A header that appears again continues the earlier section. Adding it here keeps a
            // section without keys, too.
            if (!find_section(section)) sections_.push_back(Section{section, {}});
            continue;
        }
        // Only the first '=' splits the line, so a value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string::npos) return fail(i + 1, "expected key=value");
        std::string key = str::trim(std::string_view(line).substr(0, eq));
        if (key.empty()) return fail(i + 1, "empty key");
        if (key.find(kBom) != std::string::npos) return fail(i + 1, "byte order mark in a key");
        std::string value = str::trim(std::string_view(line).substr(eq + 1));
        // An empty string has to be written as "" in quotes.
        if (value.empty()) return fail(i + 1, "empty value");
        // A list or object may continue over the next lines.
        const size_t first = i;
        // The brackets are followed as lines come in, so the value is parsed once, when it
        // closes; no later line can complete it once a string runs into a line break either.
        if (value[0] == '[' || value[0] == '{') {
            JsonNestingScan scan;
            scan.feed(value);
            while (scan.depth() > 0 && !scan.in_string() && i + 1 < lines.size() && i - first < kMaxValueLines &&
                   value.size() <= kMaxValueBytes) {
                value += '\n';
                // The lines "list=[1," and "2]" become the value "[1,\n2]". Continued lines are
                // taken as they are, so a comment or a header among them becomes part of the
                // value. Moving i along keeps the outer loop from reading them again, while first
                // still names the line where the value began.
                value.append(lines[++i]);
                scan.feed(lines[i]);
            }
        }
        // The loop checks the size before adding a line, so the last line can push the value over
        // the limit; this also catches a single line that is too long.
        if (value.size() > kMaxValueBytes)
            return fail(first + 1, format("value longer than %d bytes", static_cast<int64_t>(kMaxValueBytes)));
        JsonParseResult p = Json::parse(value);
        // A value whose brackets never closed ends up here as well.
        if (!p.ok) return fail(first + 1, "value is not valid JSON: " + p.message);
        put(section, key, std::move(p.value));
    }
    return true;
}

// Key a=1 in the unnamed section and b=2 in section s give "a=1", an empty line, "[s]" and "b=2".
// A section without keys still gets its header, but an empty unnamed section leaves no trace.
std::string ConfigFile::to_text() const {
    std::string out;
    // Keys of the unnamed section must come before any header to read back into it.
    auto write_entries = [&](const Section& s) {
        for (const auto& e : s.entries) {
            out += e.first;
            out += '=';
            out += Json::write_compact(e.second);
            out += '\n';
        }
    };
    if (const Section* top = find_section("")) write_entries(*top);
    for (const Section& s : sections_) {
        if (s.name.empty()) continue;
        // The separating blank line is left out when the section is the first thing in the file.
        if (!out.empty()) out += '\n';
        out += '[';
        out += s.name;
        out += "]\n";
        write_entries(s);
    }
    return out;
}

ReadStatus ConfigFile::load(std::string_view user_path, UserDir::OnDamaged on_damaged) {
    sections_.clear();
    std::string text;
    ReadStatus st = UserDir::read(user_path, text);
    // A failed read passes its own status on, with the content already cleared; INVALID below is
    // for text that was read but did not parse.
    if (st != ReadStatus::OK) return st;
    std::string why;
    if (parse(text, &why)) return ReadStatus::OK;
    std::string aside;
    if (on_damaged == UserDir::OnDamaged::KEEP_ASIDE) aside = UserDir::keep_aside(user_path);
    // The name of the copy is added only if there is one: it stays empty when the caller did not
    // ask for a copy or keep_aside() gave no name.
    Log::error(format("[ConfigFile] damaged settings file %s (%s)%s", std::string(user_path), why,
                      aside.empty() ? std::string() : " kept aside as " + aside));
    return ReadStatus::INVALID;
}

bool ConfigFile::save(std::string_view user_path) const { return UserDir::write_atomic(user_path, to_text()); }

bool ConfigFile::has_section(std::string_view section) const { return find_section(section) != nullptr; }

// Tests for presence only, whatever type the value has.
bool ConfigFile::has_key(std::string_view section, std::string_view key) const {
    return find_value(section, key) != nullptr;
}

Variant ConfigFile::get(std::string_view section, std::string_view key, const Variant& def) const {
    const Variant* v = find_value(section, key);
    return v ? *v : def;
}

bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
    const Variant* v = find_value(section, key);
    return v && v->is_bool() ? v->as_bool() : def;
}

int64_t ConfigFile::get_int(std::string_view section, std::string_view key, int64_t def) const {
    const Variant* v = find_value(section, key);
    return v && v->is_number() ? v->as_int() : def;
}

double ConfigFile::get_float(std::string_view section, std::string_view key, double def) const {
    const Variant* v = find_value(section, key);
    return v && v->is_number() ? v->as_float() : def;
}

std::string ConfigFile::get_string(std::string_view section, std::string_view key, std::string_view def) const {
    const Variant* v = find_value(section, key);
    return v && v->is_string() ? v->as_string() : std::string(def);
}

// Skipped elements leave no gap: [1, "x", 2] gives 1 and 2, so positions may differ from those in
// the file.
std::vector<int64_t> ConfigFile::get_int_list(std::string_view section, std::string_view key) const {
    std::vector<int64_t> out;
    const Variant* v = find_value(section, key);
    if (!v || !v->is_array()) return out;
    for (const Variant& e : v->array_ref())
        if (e.is_number()) out.push_back(e.as_int());
    return out;
}

// The check comes before put(), so a refused name changes nothing.
bool ConfigFile::set(std::string_view section, std::string_view key, Variant value) {
    if (!valid_section(section) || !valid_key(key)) {
        Log::error(format("[ConfigFile] name not allowed in a settings file: [%s] %s", std::string(section),
                          std::string(key)));
        return false;
    }
    put(section, key, std::move(value));
    return true;
}

// Replaces the whole list, and goes through set() so that the same name rules apply.
bool ConfigFile::set_int_list(std::string_view section, std::string_view key, const std::vector<int64_t>& values) {
    Array a;
    a.reserve(values.size());
    for (int64_t v : values) a.push_back(Variant(v));
    return set(section, key, Variant(a));
}

// The section stays even when its last key goes, and is still written as a bare header.
bool ConfigFile::erase_key(std::string_view section, std::string_view key) {
    Section* s = find_section(section);
    if (!s) return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
        if (it->first == key) {
            s->entries.erase(it);
            return true;
        }
    }
    return false;
}

bool ConfigFile::erase_section(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->name == section) {
            sections_.erase(it);
            // Returning at once matters, as the erase has invalidated the iterator. One match is
            // enough because section names are unique.
            return true;
        }
    }
    return false;
}

// Names come in stored order, with "" among them if the unnamed section exists.
std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> out;
    for (const Section& s : sections_) out.push_back(s.name);
    return out;
}

// An unknown section gives an empty list, just like one without keys; has_section() tells them
// apart.
std::vector<std::string> ConfigFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find_section(section))
        for (const auto& e : s->entries) out.push_back(e.first);
    return out;
}

}  // namespace engine
