#pragma once
// Runs every benchmark of the program in a process of its own, forked from the program before
// any benchmark has run: a benchmark then meets the process exactly as it would alone, whatever
// the ones before it left in the heap, the caches or the statics. The parent only lists the
// benchmarks, forks, waits, and joins the children's JSON files into the one --benchmark_out
// asked for. ZELVORAN_BENCH_FORK=0 runs them all in the one process instead, as the library
// does, to compare.
#include <string>
#include <vector>

namespace bench {

class IsolatedRuns {
public:
    // Whether the command line asks for benchmarks to run (not a listing or the help) and the
    // environment does not turn the forking off.
    static bool wanted(const std::vector<std::string>& args);

    // In the parent: runs every listed benchmark in a child and answers the exit status the
    // program should end with. In a child: answers -1, with `args` changed to name its one
    // benchmark (and its own JSON file); the caller then runs the benchmarks `args` select.
    static int fork_each(std::vector<std::string>& args);

    // In a child after the first: the reporter prints neither the run's context nor the column
    // header again, and keeps the parent's column width.
    static bool quiet_header();
    static size_t name_width();

    // The command line's value of --name=value, or the fallback.
    static std::string flag(const std::vector<std::string>& args, const std::string& name, const std::string& fallback);
};

}  // namespace bench
