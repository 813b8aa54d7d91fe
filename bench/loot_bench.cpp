// Loot generation: one piece of each slot.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "game/装备生成器.h"

namespace {

using 生成函数 = engine::Dictionary (*)(std::string_view, int64_t, std::string_view);

void run_slot(benchmark::State& state, 生成函数 gen, const char* quality) {
    engine::Random::seed(1);
    int64_t level = state.range(0);
    for (auto _ : state) {
        engine::Dictionary piece = gen(quality, level, "");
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

}  // namespace
