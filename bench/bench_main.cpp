// The benchmark program's entry: Google Benchmark's own main, each benchmark run in a process
// forked for it alone (IsolatedRuns; ZELVORAN_BENCH_FORK=0 runs them all in one), the process
// tidied after every benchmark (BenchHygiene). ZELVORAN_BENCH_HEAP=1 prints the heap's bytes in use after
// each one, before and after the tidy, to see what a benchmark leaves behind;
// ZELVORAN_BENCH_TIDY=0 leaves the process untidied, ZELVORAN_BENCH_TRIM=0 empties the caches
// but leaves the heap untrimmed, to compare.
// ZELVORAN_BENCH_STEP="IN,OUT" (two open file descriptors) runs one benchmark at a time: the
// program reads a byte from IN before each and writes a line to OUT after each, so that a
// driving script can measure the same benchmark elsewhere at the very same time
// (tools/bench-alone-vs-full).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include "BenchHygiene.h"
#include "IsolatedRuns.h"

namespace {

template <class Base>
class TidyingReporter : public Base {
public:
    using Base::Base;
    bool ReportContext(const benchmark::BenchmarkReporter::Context& context) override {
        // A child after the first of a forked run: the first one printed the context.
        std::ostringstream discard;
        std::ostream* err = &this->GetErrorStream();
        const bool quiet = bench::IsolatedRuns::quiet_header();
        if (quiet) this->SetErrorStream(&discard);
        const bool ok = Base::ReportContext(context);
        if (quiet) this->SetErrorStream(err);
        if constexpr (std::is_same_v<Base, benchmark::ConsoleReporter>) {
            this->name_field_width_ = std::max(this->name_field_width_, bench::IsolatedRuns::name_width());
            if (quiet) this->printed_header_ = true;
        }
        wait_for_turn();
        return ok;
    }
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        Base::ReportRuns(runs);
        const size_t left = bench::BenchHygiene::heap_in_use();
        if (tidy_) bench::BenchHygiene::after_benchmark(trim_);
        if (show_heap_ && !runs.empty()) {
            std::fprintf(stderr, "heap %s: %.2f MB in use, %.2f MB after tidying, arena %.2f MB\n",
                         runs.front().benchmark_name().c_str(), double(left) / 1e6,
                         double(bench::BenchHygiene::heap_in_use()) / 1e6,
                         double(bench::BenchHygiene::heap_arena()) / 1e6);
        }
        if (step_out_ >= 0) {
            const std::string line = (runs.empty() ? std::string("?") : runs.front().benchmark_name()) + "\n";
            if (write(step_out_, line.data(), line.size()) < 0) step_out_ = step_in_ = -1;
        }
        wait_for_turn();
    }

private:
    static bool env_on(const char* name, bool fallback) {
        const char* e = std::getenv(name);
        if (e == nullptr || *e == '\0') return fallback;
        return std::strcmp(e, "0") != 0;
    }
    void wait_for_turn() {
        char go = 0;
        if (step_in_ >= 0 && read(step_in_, &go, 1) != 1) step_in_ = step_out_ = -1;  // driver gone: run on
    }
    const bool show_heap_ = env_on("ZELVORAN_BENCH_HEAP", false);
    const bool tidy_ = env_on("ZELVORAN_BENCH_TIDY", true);
    const bool trim_ = env_on("ZELVORAN_BENCH_TRIM", true);
    int step_in_ = -1, step_out_ = -1;

public:
    TidyingReporter* with_steps() {
        const char* e = std::getenv("ZELVORAN_BENCH_STEP");
        if (e == nullptr || std::sscanf(e, "%d,%d", &step_in_, &step_out_) != 2) step_in_ = step_out_ = -1;
        return this;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (bench::IsolatedRuns::wanted(argc, argv)) {
        const int status = bench::IsolatedRuns::fork_each(argc, argv, args);
        if (status >= 0) return status;
        // A benchmark's process: args now select its one benchmark.
    } else {
        args.assign(argv, argv + argc);
    }
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(args.size());
    argv = pointers.data();

    using bench::IsolatedRuns;
    const std::string format = IsolatedRuns::flag(args, "benchmark_format", "console");
    const std::string color = IsolatedRuns::flag(args, "benchmark_color", "auto");
    const std::string tabular = IsolatedRuns::flag(args, "benchmark_counters_tabular", "false");
    benchmark::Initialize(&argc, argv);
    if (std::getenv("ZELVORAN_BENCH_HEAP") != nullptr)
        std::fprintf(stderr, "heap at start: %.2f MB in use\n", double(bench::BenchHygiene::heap_in_use()) / 1e6);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (format == "json") {
        TidyingReporter<benchmark::JSONReporter> r;
        benchmark::RunSpecifiedBenchmarks(r.with_steps());
    } else if (format != "console") {
        benchmark::RunSpecifiedBenchmarks();  // the library's own reporter, untidied
    } else {
        const bool coloured = color == "true" || color == "yes" || (color == "auto" && isatty(STDOUT_FILENO));
        int opts = coloured ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
        if (tabular == "true" || tabular == "yes" || tabular == "1") opts |= benchmark::ConsoleReporter::OO_Tabular;
        TidyingReporter<benchmark::ConsoleReporter> r(static_cast<benchmark::ConsoleReporter::OutputOptions>(opts));
        benchmark::RunSpecifiedBenchmarks(r.with_steps());
    }
    benchmark::Shutdown();
    return 0;
}
