// The rich-text markup, which shows texts from files and players. Any text parses to at least
// one paragraph; escaped data shows as itself and carries no style.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/ui/RichTextMarkup.h"

using engine::RichTextMarkup;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::check(!RichTextMarkup::parse(text).empty(), "a text has a paragraph");
    (void)RichTextMarkup::strip(text);
    uint32_t rgba = 0;
    (void)RichTextMarkup::parse_color(text, rgba);

    const std::string escaped = RichTextMarkup::escape(text);
    fuzz::check(RichTextMarkup::strip(escaped) == text, "escaped data strips back to itself", escaped);
    std::string shown;
    const auto paragraphs = RichTextMarkup::parse(escaped);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) shown += '\n';
        for (const auto& run : paragraphs[i].runs) {
            fuzz::check(run.style == engine::RichTextStyle{}, "escaped data carries no style", escaped);
            shown += run.text;
        }
    }
    fuzz::check(shown == text, "escaped data shows as itself", escaped);
    return 0;
}
