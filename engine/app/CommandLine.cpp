/*
 * Turns argument strings into a CommandLine in one left-to-right pass, then lets apply() act on
 * the process. Each argument is split into a name and values, value_count() says how many values
 * the name needs, and a chain of branches checks and stores them. Problems go through one warning
 * helper and the loop moves on, so a bad option leaves its field as it was. Parsing touches no
 * global setting except the log; the user folder, random seed and writer mode change only in
 * apply().
 */
#include "engine/app/CommandLine.h"

#include <cstdio>
#include <cstdlib>

#include <charconv>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"

namespace engine {

namespace {

constexpr int kMaxWindowSide = 16384;

// from_chars takes no leading plus, so it is removed first. The end check rejects trailing text
// and ec rejects overflow. "12x" returns false yet has already written 12 to out, so callers may
// use out only on true.
bool parse_i64(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_u64(std::string_view s, uint64_t& out) {
    // Refusing a minus here is what sends "--seed -5" on to the signed parser.
    if (s.empty() || s.front() == '-') return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_window(std::string_view s, int& w, int& h) {
    // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" fails because
    // "1280x2" is not a whole number. w and h are written only after both sides pass, so a bad
    // size changes neither.
    size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int64_t a = 0, b = 0;
    if (!parse_i64(s.substr(0, x), a) || !parse_i64(s.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > kMaxWindowSide || b > kMaxWindowSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Options and how many values each takes.
int value_count(std::string_view name) {
    if (name == "--headless" || name == "--realtime" || name == "--help" || name == "-h" || name == "--fight-dummy" ||
        name == "--fight-world-boss" || name == "--no-vsync")
        return 0;
    if (name == "--user-dir" || name == "--seed" || name == "--frames" || name == "--window" ||
        name == "--screenshot" || name == "--scene" || name == "--fight" || name == "--frame-times" ||
        name == "--frame-log" ||
        name == "--renderer")
        return 1;
    if (name == "--screenshot-every") return 2;
    // Marks a name as unknown. An option missing from the lists above never reaches its branch in
    // parse().
    return -1;
}

}  // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; null entries are dropped.
    for (int i = 1; i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    return parse(args);
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    auto warn = [&](std::string line) {
        // Log before the move below, which empties the string.
        Log::warning(line);
        cl.warnings.push_back(std::move(line));
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::vector<std::string> values;
        bool inline_value = false;
        // Only the first equals sign splits, so "--scene=a=b" has the value "a=b". For a two-value
        // option the inline part counts as the first: "--screenshot-every=10 shots" is complete.
        if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            values.push_back(arg.substr(eq + 1));
            inline_value = true;
        }
        int need = value_count(name);
        // Nothing after an unknown option is skipped, so "--foo 3" records both "--foo" and "3" as
        // unknown.
        if (need < 0) {
            cl.unknown.push_back(arg);
            warn(format("[CommandLine] unknown option ignored: %s", arg));
            continue;
        }
        if (need == 0 && inline_value) {
            warn(format("[CommandLine] option %s takes no value: %s", name, arg));
            continue;
        }
        // A following option is never taken as a value, so "--user-dir --headless" keeps both meanings.
        while (static_cast<int>(values.size()) < need && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
            values.push_back(args[++i]);
        // Too few values drops the whole option: "--screenshot-every 10 --headless" gathers one of
        // two, yet --headless is still read on the next turn. Only a double dash stops the
        // gathering, so "--seed -5" gets its value.
        if (static_cast<int>(values.size()) < need) {
            warn(format("[CommandLine] option %s needs %d value(s)", name, need));
            continue;
        }
        auto bad = [&](std::string_view what) {
            warn(format("[CommandLine] option %s ignored: %s", name, std::string(what)));
        };
        if (name == "--help" || name == "-h") {
            cl.help = true;
        } else if (name == "--headless") {
            cl.headless = true;
        } else if (name == "--realtime") {
            cl.realtime = true;
        } else if (name == "--fight-dummy") {
            cl.fight_dummy = true;
        } else if (name == "--fight-world-boss") {
            cl.fight_world_boss = true;
        } else if (name == "--no-vsync") {
            cl.vsync = false;
        } else if (name == "--frame-times") {
            int64_t n = 0;
            // Assigning only on success means a repeated option takes its last valid value.
            if (parse_i64(values[0], n) && n >= 1) cl.frame_times = n;
            else bad("not a frame count: " + values[0]);
        } else if (name == "--renderer") {
            if (values[0] == "cpu" || values[0] == "gpu") cl.gpu_renderer = values[0] == "gpu";
            else bad("expected cpu or gpu: " + values[0]);
        } else if (name == "--user-dir") {
            if (values[0].empty()) bad("empty folder");
            else cl.user_dir = values[0];
        } else if (name == "--seed") {
            uint64_t u = 0;
            int64_t s = 0;
            // Unsigned goes first to cover the full 64-bit range. Negative seeds then wrap, so -1
            // becomes 18446744073709551615. has_seed tells a given seed of 0 from none.
            if (parse_u64(values[0], u)) {
                cl.seed = u;
                cl.has_seed = true;
            } else if (parse_i64(values[0], s)) {
                cl.seed = static_cast<uint64_t>(s);
                cl.has_seed = true;
            } else {
                bad("not a whole number: " + values[0]);
            }
        } else if (name == "--frames") {
            int64_t n = 0;
            // Zero is accepted here, unlike for --frame-times; negatives are refused, so the
            // "until closed" value of -1 comes only from the default.
            if (parse_i64(values[0], n) && n >= 0) cl.frames = n;
            else bad("not a frame count: " + values[0]);
        } else if (name == "--window") {
            if (!parse_window(values[0], cl.window_width, cl.window_height)) bad("expected WIDTHxHEIGHT: " + values[0]);
        } else if (name == "--screenshot") {
            if (values[0].empty()) bad("empty file name");
            else cl.screenshot = values[0];
        } else if (name == "--screenshot-every") {
            int64_t n = 0;
            // Both values are checked before either is stored, so the interval and folder change
            // together.
            if (!parse_i64(values[0], n) || n < 1) bad("not a frame count: " + values[0]);
            else if (values[1].empty()) bad("empty folder");
            else {
                cl.screenshot_every = n;
                cl.screenshot_dir = values[1];
            }
        } else if (name == "--scene") {
            if (values[0].empty()) bad("empty scene name");
            else cl.scene = values[0];
        } else if (name == "--frame-log") {
            if (values[0].empty()) bad("empty file name");
            else cl.frame_log = values[0];
        } else if (name == "--fight") {
            int64_t n = 0;
            if (parse_i64(values[0], n) && n >= 1) cl.fight = n;
            else bad("not a map number of 1 or more: " + values[0]);
        }
    }
    return cl;
}

// Written by hand: a new option needs its line here as well as its entry in value_count() and its
// branch in parse().
const char* CommandLine::usage() {
    return "usage: zelvoran [options]\n"
           "  --headless               no window or sound device; draws offscreen\n"
           "  --frames N               run N frames of 1/60 s, then exit\n"
           "  --realtime               pace headless frames in real time\n"
           "  --window WxH             window size (default 720x1280 logical, scaled)\n"
           "  --screenshot FILE.png    save the last frame\n"
           "  --screenshot-every N DIR save every N-th frame into DIR\n"
           "  --scene NAME             open a scene by name\n"
           "  --fight N                fight the first stage of map N\n"
           "  --fight-dummy            the dummy test ground\n"
           "  --fight-world-boss       the world-boss fight (no admission asked)\n"
           "  --frame-times N          log frame times (p50, p95, fps) every N frames\n"
           "  --renderer cpu|gpu       window drawing: cpu (as headless, default) or gpu\n"
           "  --no-vsync               present without waiting for the display\n"
           "  --frame-log FILE         each frame's wall time into FILE and the slowest frames\n"
           "                           printed at the end; a --fight run ends back on the main screen\n"
           "  --user-dir DIR           per-user folder (also ZELVORAN_USER_DIR)\n"
           "  --seed N                 seed of the random source\n"
           "  --help, -h               this text\n";
}

void CommandLine::apply() const {
    // Help comes first, so the process ends before the folder, seed or writer mode is touched.
    if (help) {
        std::fputs(usage(), stdout);
        std::exit(0);
    }
    if (!user_dir.empty()) UserDir::set_root(user_dir);
    if (has_seed) Random::seed(seed);
    // A seeded headless run is a replay: the writes' outcomes keep the frames' time too.
    WriterThread::set_lockstep(headless && has_seed);
}

}  // namespace engine
