#pragma once
// Runs every benchmark of the program in a process of its own, forked from a process that does
// nothing else (forked itself before the program allocated anything): a benchmark then meets
// the process exactly as it would alone, whatever the ones before it left in the heap, the
// caches or the statics, and even the driving process's own lists are not in its heap. The
// driving process lists the benchmarks, asks for a process per benchmark, waits, and joins
// their JSON files into the one --benchmark_out asked for. ZELVORAN_BENCH_FORK=0 runs them all in the one process instead, as the library
// does, to compare.
#include <string>
#include <vector>

namespace bench {

class IsolatedRuns {
public:
    // Whether the command line asks for benchmarks to run (not a listing or the help) and the
    // environment does not turn the forking off.
    // Reads argv only, allocating nothing.
    static bool wanted(int argc, char** argv);

    // Called first thing in main. In the program's first process: runs every listed benchmark
    // in a process of its own and answers the exit status the program should end with. In a
    // benchmark's process: answers -1, with `args` the command line naming its one benchmark
    // (and its own JSON file); the caller then runs the benchmarks `args` select. Also -1, with
    // `args` the command line as it came, where the processes cannot be set up.
    static int fork_each(int argc, char** argv, std::vector<std::string>& args);

    // In a child after the first: the reporter prints neither the run's context nor the column
    // header again, and keeps the parent's column width.
    static bool quiet_header();
    static size_t name_width();

    // The command line's value of --name=value, or the fallback.
    static std::string flag(const std::vector<std::string>& args, const std::string& name, const std::string& fallback);
};

}  // namespace bench
