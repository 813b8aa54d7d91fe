// The command line. The input is split at NUL bytes into arguments; any arguments parse
// without harm, and each problem is one warning line. The options are never applied.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    size_t from = 0;
    while (from <= text.size() && args.size() < 64) {
        size_t to = text.find('\0', from);
        if (to == std::string_view::npos) to = text.size();
        args.emplace_back(text.substr(from, to - from));
        from = to + 1;
    }
    engine::LogCapture quiet(false);
    const engine::CommandLine cl = engine::CommandLine::parse(args);
    fuzz::check(cl.frames >= -1, "the frame count is -1 or a count");
    fuzz::check(cl.window_width >= 0 && cl.window_height >= 0, "a window size is never negative");
    fuzz::check(cl.unknown.size() <= args.size(), "unknown options come from the arguments");
    return 0;
}
