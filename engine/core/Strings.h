#pragma once
// UTF-8 aware string helpers. Lengths and indices count code points unless named _bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::str {

size_t utf8_length(std::string_view s);
// Characters [start, start+count); count npos means to the end.
std::string utf8_substr(std::string_view s, size_t start, size_t count = std::string_view::npos);
// Byte offset of the character boundary at or before byte offset pos.
size_t utf8_floor_boundary(std::string_view s, size_t pos);
// At most max_chars characters.
std::string utf8_truncate(std::string_view s, size_t max_chars);
// Decodes to code points (invalid bytes become U+FFFD).
std::vector<char32_t> utf8_decode(std::string_view s);
std::string utf8_encode(char32_t cp);
std::string utf8_encode(const std::vector<char32_t>& cps);
// Well-formed UTF-8 as JSON readers demand it: no overlong forms, surrogates or values past
// U+10FFFF. Text that fails this would make the file holding it unreadable.
bool utf8_valid(std::string_view s);
// Text of ASCII digits only (after trimming) as a whole number, saturating at INT64_MAX; false
// (and out unchanged) for anything else: empty, a sign, a decimal point, a range.
bool parse_digits(std::string_view s, int64_t& out);

std::string trim(std::string_view s);
std::string to_upper_ascii(std::string_view s);
std::string to_lower_ascii(std::string_view s);
std::vector<std::string> split(std::string_view s, std::string_view delim, bool allow_empty = true);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
bool begins_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
bool contains(std::string_view s, std::string_view part);
// Strict whole-text number parsing; false when the text is not a number.
bool parse_int(std::string_view s, int64_t& out);
bool parse_double(std::string_view s, double& out);
// Shortest text that reads back to the same double.
std::string double_to_text(double v);

}  // namespace engine::str
