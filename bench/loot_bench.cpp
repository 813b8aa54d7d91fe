// Loot generation: one piece of each slot, one relic, one potion.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/药剂生成器.h"
#include "game/装备生成器.h"
#include "game/遗物生成器.h"
#include "game/遗物词条数据.h"

namespace {

using 生成函数 = engine::Dictionary (*)(std::string_view, int64_t, std::string_view);

// Shared body of the slot benchmarks: they differ only in the generator and the quality passed in.
// The level is read from the registered argument, so each benchmark built on this needs an Arg.
void run_slot(benchmark::State& state, 生成函数 gen, const char* quality) {
    // Seeded once per run, before the loop: a repeated run starts from the same random state,
    // while the pieces within it go on varying.
    engine::Random::seed(1);
    int64_t level = state.range(0);
    for (auto _ : state) {
        engine::Dictionary piece = gen(quality, level, "");
        // Keeps the otherwise unused piece from being optimized away. It is also destroyed inside
        // the loop, so freeing it counts in the time.
        benchmark::DoNotOptimize(piece);
    }
}

void BM_武器(benchmark::State& s) { run_slot(s, &装备生成器::生成随机武器, "橙色"); }
void BM_衣服(benchmark::State& s) { run_slot(s, &装备生成器::生成随机衣服, "橙色"); }
void BM_鞋子(benchmark::State& s) { run_slot(s, &装备生成器::生成随机鞋子, "橙色"); }
void BM_头盔(benchmark::State& s) { run_slot(s, &装备生成器::生成随机头盔, "橙色"); }
void BM_护手(benchmark::State& s) { run_slot(s, &装备生成器::生成随机护手, "橙色"); }
void BM_饰品(benchmark::State& s) { run_slot(s, &装备生成器::生成随机饰品, "橙色"); }
void BM_随机品质武器(benchmark::State& s) { run_slot(s, &装备生成器::生成随机武器, ""); }

BENCHMARK(BM_武器)->Arg(100);
BENCHMARK(BM_衣服)->Arg(100);
BENCHMARK(BM_鞋子)->Arg(100);
BENCHMARK(BM_头盔)->Arg(100);
BENCHMARK(BM_护手)->Arg(100);
BENCHMARK(BM_饰品)->Arg(100);
BENCHMARK(BM_随机品质武器)->Arg(100);

// Relic generation logs its icon match; the capture keeps that off the terminal.
void run_relic(benchmark::State& state, const char* quality, bool given) {
    engine::Random::seed(2);
    // Looked up once, outside the timing; all iterations then share the same affix.
    engine::Dictionary affix = given ? 遗物词条数据::获取词条ById("rb_24") : engine::Dictionary();
    engine::LogCapture quiet(false);
    int64_t n = 0;
    for (auto _ : state) {
        engine::Dictionary relic = 遗物生成器::生成遗物(2000, quality, affix, 0.0);
        benchmark::DoNotOptimize(relic);
        // Stops the captured log from growing with the iteration count. The first clearing comes
        // at relic 4096, and its cost is spread over that many.
        if (++n % 4096 == 0) quiet.clear();
    }
}

void BM_遗物_按等级(benchmark::State& s) { run_relic(s, "", false); }
void BM_遗物_橙色(benchmark::State& s) { run_relic(s, "橙色遗物", false); }
void BM_遗物_黄色指定词缀(benchmark::State& s) { run_relic(s, "黄色遗物", true); }

BENCHMARK(BM_遗物_按等级);
BENCHMARK(BM_遗物_橙色);
BENCHMARK(BM_遗物_黄色指定词缀);

void BM_药剂(benchmark::State& state) {
    engine::Random::seed(3);
    for (auto _ : state) {
        engine::Dictionary potion = 药剂生成器::生成药剂(600);
        benchmark::DoNotOptimize(potion);
    }
}
BENCHMARK(BM_药剂);

}  // namespace
