#include "IsolatedRuns.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

bool env_is(const char* name, const char* value) {
    const char* e = std::getenv(name);
    return e != nullptr && std::strcmp(e, value) == 0;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The value of "--name=value" in a, or null.
const char* c_value(const char* a, const char* name) {
    if (std::strncmp(a, "--", 2) != 0) return nullptr;
    const size_t n = std::strlen(name);
    if (std::strncmp(a + 2, name, n) != 0 || a[2 + n] != '=') return nullptr;
    return a + 3 + n;
}

// a is "--name" or "--name=<anything but false>".
bool c_flag_on(const char* a, const char* name) {
    if (std::strncmp(a, "--", 2) == 0 && std::strcmp(a + 2, name) == 0) return true;
    const char* v = c_value(a, name);
    return v != nullptr && std::strcmp(v, "false") != 0 && std::strcmp(v, "0") != 0 && std::strcmp(v, "no") != 0;
}

// The arguments without the flags of that name.
std::vector<std::string> without(const std::vector<std::string>& args, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& a : args)
        if (a != "--" + name && !starts_with(a, "--" + name + "=")) out.push_back(a);
    return out;
}

// A filter that matches exactly this name: the characters a regular expression gives a meaning
// escaped ("/" and ":" of the arguments must stay plain), other bytes as they are.
std::string exactly(const std::string& name) {
    static constexpr std::string_view kSpecial = ".^$|()[]{}*+?\\";
    std::string re = "^";
    for (char c : name) {
        if (kSpecial.find(c) != std::string_view::npos) re += '\\';
        re += c;
    }
    return re + "$";
}

bool read_all(int fd, std::string& into) {
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) return false;
        into.append(buf, static_cast<size_t>(n));
    }
}

void flush_all() { std::fflush(nullptr); }

// Everything in this one process, as the library runs it.
int run_here(int argc, char** argv, std::vector<std::string>& args) {
    args.assign(argv, argv + argc);
    return -1;
}

int wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// The listing the library prints for the command line's filter, read from a child.
bool list_names(const std::vector<std::string>& args, std::vector<std::string>& names, std::vector<std::string>& child_args,
                bool& is_child) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    flush_all();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        // A filter that matches nothing is reported once, by the run in the parent's process.
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO);
        setenv("ZELVORAN_BENCH_FORK", "0", 1);
        child_args = without(args, "benchmark_list_tests");
        child_args.push_back("--benchmark_list_tests=true");
        is_child = true;
        return true;
    }
    close(fds[1]);
    std::string text;
    read_all(fds[0], text);
    close(fds[0]);
    const int status = wait_for(pid);
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::istringstream lines(text);
    // Names hold no spaces; anything else on the output is the game's log.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find(' ') == std::string::npos) names.push_back(line);
    return true;
}

// The children's JSON files as one: the first one's context, every child's benchmarks.
std::string joined(const std::vector<std::string>& parts) {
    static const std::string kList = "\"benchmarks\": [";
    std::string head, body;
    for (const std::string& p : parts) {
        const size_t at = p.find(kList);
        const size_t end = p.rfind(']');
        if (at == std::string::npos || end == std::string::npos || end < at) continue;
        if (head.empty()) head = p.substr(0, at + kList.size());
        std::string items = p.substr(at + kList.size(), end - at - kList.size());
        const size_t first = items.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        items = items.substr(first, items.find_last_not_of(" \t\r\n") + 1 - first);
        if (!body.empty()) body += ",\n";
        body += "    " + items;
    }
    if (head.empty()) head = "{\n  " + kList;
    return head + "\n" + body + "\n  ]\n}\n";
}

}  // namespace

std::string IsolatedRuns::flag(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
    std::string value = fallback;
    for (const std::string& a : args)
        if (starts_with(a, "--" + name + "=")) value = a.substr(name.size() + 3);
    return value;
}

bool IsolatedRuns::wanted(int argc, char** argv) {
    // Read without allocating: the process that forks every benchmark's must stay untouched.
    if (env_is("ZELVORAN_BENCH_FORK", "0") || std::getenv("ZELVORAN_BENCH_CHILD") != nullptr) return false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (c_flag_on(a, "benchmark_list_tests") || c_flag_on(a, "help")) return false;
        // Each child prints its own rows; only the console rows and a JSON file join up.
        if (const char* v = c_value(a, "benchmark_format"); v != nullptr && std::strcmp(v, "console") != 0) return false;
        if (const char* v = c_value(a, "benchmark_out_format"); v != nullptr && std::strcmp(v, "json") != 0) return false;
    }
    return true;
}

bool IsolatedRuns::quiet_header() { return env_is("ZELVORAN_BENCH_QUIET_HEADER", "1"); }

size_t IsolatedRuns::name_width() {
    const char* e = std::getenv("ZELVORAN_BENCH_NAME_WIDTH");
    return e == nullptr ? 0 : static_cast<size_t>(std::strtoul(e, nullptr, 10));
}

namespace {

// What the driving process asks of the untouched one: a benchmark's process, with its filter
// and JSON file. Fixed size, read into the stack: the untouched process never allocates.
struct Request {
    uint32_t index = 0;
    uint32_t width = 0;
    char filter[1024] = {};
    char part[1024] = {};
};

bool read_exactly(int fd, void* into, size_t n) {
    auto* p = static_cast<char*>(into);
    while (n > 0) {
        const ssize_t k = read(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

bool write_exactly(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// The untouched process: forks a process per request and answers its wait status. Returns
// only in such a process, with its request.
void serve(int requests, int answers, Request& mine) {
    for (;;) {
        Request r;
        if (!read_exactly(requests, &r, sizeof r)) _exit(0);  // the driver is done
        const pid_t pid = fork();
        if (pid == 0) {
            close(requests);
            close(answers);
            mine = r;
            return;
        }
        const int status = pid < 0 ? -1 : wait_for(pid);
        if (!write_exactly(answers, &status, sizeof status)) _exit(0);
    }
}

// A benchmark's process: its command line and the environment its reporter reads.
void become_child(int argc, char** argv, const Request& r, std::vector<std::string>& args) {
    setenv("ZELVORAN_BENCH_CHILD", std::to_string(r.index).c_str(), 1);
    setenv("ZELVORAN_BENCH_QUIET_HEADER", r.index == 0 ? "0" : "1", 1);
    setenv("ZELVORAN_BENCH_NAME_WIDTH", std::to_string(r.width).c_str(), 1);
    unsetenv("ZELVORAN_BENCH_STEP");
    args.assign(argv, argv + argc);
    args = without(without(args, "benchmark_filter"), "benchmark_out");
    args.push_back(std::string("--benchmark_filter=") + r.filter);
    if (r.part[0] != '\0') args.push_back(std::string("--benchmark_out=") + r.part);
}

}  // namespace

int IsolatedRuns::fork_each(int argc, char** argv, std::vector<std::string>& args) {
    // First of all, before this process allocates anything of its own, the untouched process
    // every benchmark's process is forked from: alone or in a full run, each one starts from
    // the very same heap.
    int to_zygote[2], from_zygote[2];
    if (pipe(to_zygote) != 0) return run_here(argc, argv, args);
    if (pipe(from_zygote) != 0) {
        close(to_zygote[0]);
        close(to_zygote[1]);
        return run_here(argc, argv, args);
    }
    flush_all();
    const pid_t zygote = fork();
    if (zygote == 0) {
        close(to_zygote[1]);
        close(from_zygote[0]);
        Request r;
        serve(to_zygote[0], from_zygote[1], r);
        become_child(argc, argv, r, args);
        return -1;
    }
    close(to_zygote[0]);
    close(from_zygote[1]);
    const int requests = to_zygote[1], answers = from_zygote[0];
    args.assign(argv, argv + argc);
    auto stop_zygote = [&] {
        close(requests);
        close(answers);
        if (zygote > 0) wait_for(zygote);
    };
    if (zygote < 0) {
        stop_zygote();
        return -1;
    }

    std::vector<std::string> names;
    bool is_child = false;
    std::vector<std::string> listing_args;
    if (!list_names(args, names, listing_args, is_child)) {
        stop_zygote();
        std::fprintf(stderr, "benchmarks: could not list them apart, running them in one process\n");
        return -1;
    }
    if (is_child) {
        close(requests);
        close(answers);
        args = listing_args;
        return -1;
    }
    if (names.empty()) {
        stop_zygote();
        return -1;  // the library says that nothing matched
    }

    // The driving script's turns (ZELVORAN_BENCH_STEP) are taken here, one per benchmark.
    int step_in = -1, step_out = -1;
    if (const char* e = std::getenv("ZELVORAN_BENCH_STEP")) {
        if (std::sscanf(e, "%d,%d", &step_in, &step_out) != 2) step_in = step_out = -1;
    }
    const std::string out = flag(args, "benchmark_out", "");
    const bool aggregates = std::atoi(flag(args, "benchmark_repetitions", "1").c_str()) > 1;
    size_t width = 0;
    for (const std::string& n : names) width = std::max(width, n.size());
    if (aggregates) width += 7;  // "_stddev"
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmp_dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";

    int result = 0;
    std::vector<std::string> parts;
    for (size_t i = 0; i < names.size(); ++i) {
        char go = 0;
        if (step_in >= 0 && read(step_in, &go, 1) != 1) step_in = step_out = -1;  // driver gone: run on
        Request r;
        r.index = static_cast<uint32_t>(i);
        r.width = static_cast<uint32_t>(width);
        const std::string filter = exactly(names[i]);
        std::string part;
        if (!out.empty()) {
            std::string tmpl = tmp_dir + "/zelvoran-bench-part-XXXXXX";
            const int fd = mkstemp(tmpl.data());
            if (fd >= 0) {
                close(fd);
                part = tmpl;
            }
        }
        int status = -1;
        if (filter.size() < sizeof r.filter && part.size() < sizeof r.part) {
            std::memcpy(r.filter, filter.c_str(), filter.size() + 1);
            std::memcpy(r.part, part.c_str(), part.size() + 1);
            if (!write_exactly(requests, &r, sizeof r) || !read_exactly(answers, &status, sizeof status)) status = -1;
        }
        if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: its process ended abnormally (status %d)\n", names[i].c_str(), status);
            result = 1;
        }
        if (!part.empty()) {
            std::ifstream in(part, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            parts.push_back(text.str());
            std::remove(part.c_str());
        }
        if (step_out >= 0) {
            const std::string line = names[i] + "\n";
            if (write(step_out, line.data(), line.size()) < 0) step_in = step_out = -1;
        }
    }
    stop_zygote();
    if (step_in >= 0) {
        char go = 0;
        if (read(step_in, &go, 1) != 1) step_in = -1;  // the last turn, as a single process takes it
    }
    if (!out.empty()) {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << joined(parts);
        if (!file) {
            std::fprintf(stderr, "benchmarks: could not write %s\n", out.c_str());
            result = 1;
        }
    }
    return result;
}

}  // namespace bench
