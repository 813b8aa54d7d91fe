// One run-log line as the fight logs it (a line per monster made, per large hit taken): the
// frame only stamps the line and hands it over, so it should cost well under 2 microseconds.
// The writer thread appends and cuts the file beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"
#include "BenchUserDir.h"

namespace {

void BM_运行日志一行(benchmark::State& state) {
    BenchUserDir dir("runlog-bench");
    if (!dir.ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    {
        GlobalData gd;
        int64_t n = 0;
        std::string line;
        for (auto _ : state) {
            line = "[战斗管理器] 生成怪物：等级=25 品质=蓝色 编号=";
            line += std::to_string(++n);
            gd.记录运行日志(line);
        }
        // Lines still queued land after the timing.
        gd.刷新运行日志();
        state.counters["file_bytes"] = static_cast<double>(engine::UserDir::file_size(GlobalData::运行日志文件名));
    }
}
BENCHMARK(BM_运行日志一行);

}  // namespace
