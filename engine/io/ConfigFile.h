#pragma once
// INI-style settings files: "[section]" lines and "key=value" lines, values in JSON syntax
// (true, 12, 1.5, "text", [1,2]). Sections and keys keep their order. Lines starting with ';' or
// '#' are comments. Keys before the first section belong to the section "".
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/io/UserDir.h"

namespace engine {

class ConfigFile {
public:
    // Replaces the content with the parsed text. On a syntax error the content is left empty,
    // the answer is false and `error` says which line.
    bool parse(std::string_view text, std::string* error = nullptr);
    std::string to_text() const;

    // Reads a file of the user folder. A file that does not parse is logged and, by default,
    // kept aside so that the next save cannot destroy it. Anything but OK leaves the content empty.
    ReadStatus load(std::string_view user_path, UserDir::OnDamaged on_damaged = UserDir::OnDamaged::KEEP_ASIDE);
    // Atomic write of to_text() into the user folder.
    bool save(std::string_view user_path) const;

    bool has_section(std::string_view section) const;
    bool has_key(std::string_view section, std::string_view key) const;
    // The stored value, or def when missing.
    Variant get(std::string_view section, std::string_view key, const Variant& def = Variant()) const;
    // Typed reads: def when missing or of another type (numbers read as either INT or FLOAT).
    bool get_bool(std::string_view section, std::string_view key, bool def = false) const;
    int64_t get_int(std::string_view section, std::string_view key, int64_t def = 0) const;
    double get_float(std::string_view section, std::string_view key, double def = 0.0) const;
    std::string get_string(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // The numbers of a list value (other elements skipped); empty when missing or not a list.
    std::vector<int64_t> get_int_list(std::string_view section, std::string_view key) const;

    // False (and an error log) for a name the file syntax cannot hold: an empty key, a line
    // break, '=' in a key, ']' in a section, or white space at either end.
    bool set(std::string_view section, std::string_view key, Variant value);
    bool set_int_list(std::string_view section, std::string_view key, const std::vector<int64_t>& values);
    bool erase_key(std::string_view section, std::string_view key);
    bool erase_section(std::string_view section);
    void clear() { sections_.clear(); }

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, Variant>> entries;
    };
    Section* find_section(std::string_view name);
    const Section* find_section(std::string_view name) const;
    const Variant* find_value(std::string_view section, std::string_view key) const;
    void put(std::string_view section, std::string_view key, Variant value);

    std::vector<Section> sections_;
};

}  // namespace engine
