// One kill's drop decision, as the battle manager asks for it, over a data set of the size the
// game ships (about twenty common definitions, a gem set and a scroll).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"
#include "BenchUserDir.h"
#include "game/战斗/系统/掉落管理器.h"

#include <cstdlib>

using engine::Json;
using engine::Variant;

namespace {

// Assembles the item list as JSON text. Every piece appended after the bracket ends in a comma,
// and the end of the function relies on that.
std::string 物品表() {
    std::string s = "[";
    s += R"({"编号": "stone_001", "名称": "灵石", "分类": "灵石", "掉落概率": 0.2, "掉落数量范围": [5, 20]},)";
    s += R"({"编号": "revive_stone", "名称": "复活石", "分类": "消耗品", "仅特殊事件": "none"},)";
    s += R"({"编号": "gem_essence", "名称": "宝石精华", "分类": "宝石材料", "仅特殊事件": "gem_monster", "掉落数量范围": [2, 6]},)";
    s += R"({"编号": "gem_a", "名称": "增伤宝石", "分类": "宝石", "仅特殊事件": "gem_monster", "权重": 3},)";
    s += R"({"编号": "gem_b", "名称": "触发宝石", "分类": "宝石", "仅特殊事件": "gem_monster", "权重": 1, "掉落等级范围": [20, 99999]},)";
    s += R"({"编号": "skill_shard_004", "名称": "特级功法残卷", "分类": "功法残卷", "仅特殊事件": "rare_monster"},)";
    for (int i = 0; i < 18; ++i) {
        // The lower bound cycles through 1, 11 and 21, which gives the ranges 1 to 10, 11 to 20
        // and 21 to 99999. Each range gets six of the 18 materials, so levels 5, 25 and 300 used
        // below each lie within six of them.
        const int lo = (i % 3) * 10 + 1;
        s += R"({"编号": "mat_)" + std::to_string(i) + R"(", "名称": "材料)" + std::to_string(i) +
             R"(", "分类": "材料", "品质": "蓝色", "颜色代码": "#3498db", "图标": "资源/掉落物/材料.png", "描述": "一种材料",)";
        s += R"( "掉落等级范围": [)" + std::to_string(lo) + ", " + std::to_string(i % 3 == 2 ? 99999 : lo + 9) + "],";
        // Indices 0, 4, 8, 12 and 16 carry a rate per quality, and the other 13 a single number.
        // Both forms occur in each of the three level ranges.
        if (i % 4 == 0)
            s += R"( "掉落概率": {"白色": 0.3, "蓝色": 0.4, "黄色": 0.6, "boss": 0.9}, "掉落数量范围": [1, 3]},)";
        else
            s += R"( "掉落概率": 0.4, "掉落数量范围": [1, 2]},)";
    }
    // Drops the comma after the last entry, since JSON allows none before the closing bracket.
    s.pop_back();
    return s + "]";
}

// Levels 5 and 25 of the benchmarks fall into the named bands 1-10 and 21-30. The boss level 300
// lies in none of them.
const char* 规则 = R"({
  "levels": {"1-10": {"base_drop_rate": 0.4, "max_drop_count": 2},
             "11-20": {"base_drop_rate": 0.5, "max_drop_count": 3},
             "21-30": {"base_drop_rate": 0.6, "max_drop_count": 3},
             "默认": {"base_drop_rate": 0.35, "max_drop_count": 2}},
  "quality_drop_mult": {"白色": 1.0, "蓝色": 1.3, "黄色": 1.8},
  "global": {"default_drop_rate": 0.35, "default_max_drop": 2},
  "ling_shi": {"interval": 10, "max_segment": 999999,
               "base": {"白色": {"rate": 0.5, "count_min": 5, "count_max": 10},
                        "蓝色": {"rate": 0.6, "count_min": 8, "count_max": 15},
                        "黄色": {"rate": 0.8, "count_min": 12, "count_max": 24},
                        "boss": {"count": 500}},
               "increment": {"count_per_interval": 2, "boss_per_interval": 50}}})";

// The first caller builds the manager and later callers get the same object, so any state it
// gathers carries over from one benchmark to the next. Each benchmark calls this before its loop,
// which keeps the parsing out of the time.
掉落管理器& 管理器() {
    static 掉落管理器* m = [] {
        // Static storage lets the reader below use the map without capturing it, and keeps the map
        // alive after this initialiser returns.
        static std::map<std::string, Variant> 文件 = {
            {"数据/掉落配置.json", Json::parse_or_nil(R"({"物品列表": []})")},
            {"数据/掉落物品.json", Json::parse_or_nil(物品表())},
            {"数据/换界石列表.json",
             Json::parse_or_nil(R"([{"编号": "hjs_00001", "名称": "普通怪物石", "分类": "换界石", "掉落概率": 0.05},
                                    {"编号": "hjs_00002", "名称": "魔法怪物石", "分类": "换界石", "掉落概率": 0.03}])")},
            {"数据/技能辅助宝石.json",
             Json::parse_or_nil(R"({"宝石列表": [{"编号": "gem_a", "类型": "增伤", "效果": {"伤害加成": 0.1}}]})")},
            {"数据/等级掉落规则.json", Json::parse_or_nil(规则)},
        };
        auto* mgr = new 掉落管理器();
        // Serves the tables from memory in place of the disk. The second argument is ignored, and
        // a path that is not in the map gives a default Variant.
        mgr->设置数据读取([](const std::string& p, bool) {
            auto it = 文件.find(p);
            return it == 文件.end() ? Variant() : it->second;
        });
        // Runs after the reader is set, so that tables loaded here through the reader come from
        // the map.
        mgr->_ready();
        return mgr;
    }();
    return *m;
}

// The common monster's road: materials, stones, equipment, scroll.
void BM_普通怪一次击杀(benchmark::State& state) {
    // The library may call this function several times with growing iteration counts. Seeding here
    // starts each call at the same point of the random sequence, while the rounds within one call
    // go on through it.
    engine::Random::seed(7);
    掉落管理器& m = 管理器();
    掉落管理器::怪物标签 怪;
    怪.等级 = state.range(0);
    怪.品质 = "蓝色";
    for (auto _ : state) {
        // The four results are locals of the loop body, so destroying them is part of each round's
        // time.
        engine::Array a = m.生成掉落(怪);
        engine::Array b = m.生成灵石掉落(怪);
        engine::Dictionary c = m.尝试生成装备掉落(怪);
        engine::Array d = m.生成功法残卷掉落(怪.品质);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_普通怪一次击杀)->Arg(5)->Arg(25);

// A monster node with its tags, read as the fight hands it over.
void BM_普通怪一次击杀_节点(benchmark::State& state) {
    engine::Random::seed(7);
    掉落管理器& m = 管理器();
    engine::Node 怪("怪物");
    // The tags are set once, before the loop, so the timed part reads them but does not write
    // them.
    怪.set_meta("level", 25);
    怪.set_meta("quality", "黄色");
    for (auto _ : state) {
        engine::Array a = m.生成掉落(&怪);
        engine::Array b = m.生成灵石掉落(&怪);
        engine::Dictionary c = m.尝试生成装备掉落(&怪);
        // This call takes the quality itself rather than the node, so the literal has to match the
        // meta set above.
        engine::Array d = m.生成功法残卷掉落("黄色");
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_普通怪一次击杀_节点);

// The boss road: materials, equipment, boss stones.
void BM_Boss一次击杀(benchmark::State& state) {
    engine::Random::seed(7);
    掉落管理器& m = 管理器();
    掉落管理器::怪物标签 怪;
    怪.等级 = 300;
    怪.品质 = "黄色";
    怪.是Boss = true;
    engine::LogCapture quiet;  // the red-piece lines
    for (auto _ : state) {
        engine::Array a = m.生成掉落(怪);
        engine::Dictionary c = m.尝试生成装备掉落(怪);
        // Here the stones are asked for as a number by level, and no scroll is rolled, so this
        // time covers three calls against the common monster's four.
        int64_t s = m.获取Boss灵石数量(怪.等级);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(s);
        // Empties the capture each round. Otherwise the captured lines could pile up with the
        // iteration count.
        quiet.clear();
    }
}
BENCHMARK(BM_Boss一次击杀);

// The same kill in the game, where the material roll also appends its line to the run log file.
void BM_普通怪一次击杀_含运行日志(benchmark::State& state) {
    BenchUserDir dir("drop-bench");
    // Without its folder the benchmark reports an error and leaves before it creates any
    // GlobalData.
    if (!dir.ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    {
        // Lives in the inner block, so it is destroyed before the folder object. The shared
        // manager outlives both.
        GlobalData gd;
        engine::Random::seed(7);
        掉落管理器& m = 管理器();
        掉落管理器::怪物标签 怪;
        // Level and quality equal those of the level 25 run of BM_普通怪一次击杀, so the two times can be
        // compared directly.
        怪.等级 = 25;
        怪.品质 = "蓝色";
        for (auto _ : state) {
            engine::Array a = m.生成掉落(怪);
            engine::Array b = m.生成灵石掉落(怪);
            engine::Dictionary c = m.尝试生成装备掉落(怪);
            engine::Array d = m.生成功法残卷掉落(怪.品质);
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(d);
        }
    }
}
BENCHMARK(BM_普通怪一次击杀_含运行日志);

// Times the equipment decision alone, with the level and quality that the node benchmark uses, and
// without a monster struct or node.
void BM_装备决定(benchmark::State& state) {
    engine::Random::seed(7);
    掉落管理器& m = 管理器();
    for (auto _ : state) benchmark::DoNotOptimize(m.决定装备掉落(25, "黄色", false));
}
BENCHMARK(BM_装备决定);

}  // namespace
