// The settings file reader. An accepted text writes back as text that reads to the same
// entries and is its own fixed point; a refused one names its line and leaves nothing. A name
// that set() accepts reads back, with its value.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/io/ConfigFile.h"

using engine::ConfigFile;
using engine::Variant;

namespace {

void check_reads_back(const ConfigFile& a, std::string_view what) {
    const std::string text = a.to_text();
    ConfigFile b;
    std::string err;
    fuzz::check(b.parse(text, &err), what, text + "\n" + err);
    fuzz::check(b.to_text() == text, "the written text is its own fixed point", text);
    for (const std::string& s : a.sections()) {
        for (const std::string& k : a.keys(s)) {
            fuzz::check(b.has_key(s, k), "every entry reads back", s + "/" + k);
            fuzz::check(b.get(s, k) == a.get(s, k), "every value reads back equal", s + "/" + k);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ConfigFile a;
    std::string err;
    if (a.parse(text, &err)) {
        check_reads_back(a, "the written text of a read file reads again");
    } else {
        fuzz::check(engine::str::begins_with(err, "line "), "a refusal names its line", err);
        fuzz::check(a.sections().empty(), "a refused text leaves nothing");
    }

    // The same bytes as names for set(): section, key and a text value, one a line.
    const size_t n1 = text.find('\n');
    const size_t n2 = n1 == std::string_view::npos ? n1 : text.find('\n', n1 + 1);
    if (n2 == std::string_view::npos) return 0;
    const std::string_view section = text.substr(0, n1), key = text.substr(n1 + 1, n2 - n1 - 1);
    const std::string_view value = text.substr(n2 + 1);
    ConfigFile c;
    engine::LogCapture quiet(false);
    // A value is JSON text: only well-formed UTF-8 can be written and read back.
    if (c.set(section, key, engine::str::utf8_valid(value) ? Variant(value) : Variant(int64_t{1}))) {
        check_reads_back(c, "an entry that set() took reads back");
    }
    return 0;
}
