// The numbers of one skill cast on warm caches, as an execution asks for them: mana cost,
// cooldown, effects at the level and one gem total, for a level-12 skill with two gems;
// the hero's attack-range affix lookup; and the special-affix build of a fight start.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特殊词条缓存.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;

namespace {

// Members are built in the order declared and destroyed in reverse, so skills is gone before the
// tree is torn down. gd is a plain pointer handed to the tree in the constructor; nothing here
// deletes it.
struct World {
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    GlobalData* gd = new GlobalData();
    战斗技能 skills;
    Dictionary skill;

    World() {
        tree->add_singleton(gd, GlobalData::节点名);
        // The milestone key 5 lies below this gem's level of 6, so the gem carries both per-level
        // growth and a milestone within its level. 伤害加成 appears nowhere else in the two gems, so
        // the gem total asked for below depends on the milestone table.
        Dictionary gem_growth{{"每级", Dictionary{{"冷却降低", 0.01}}},
                              {"里程碑", Dictionary{{"5", Dictionary{{"伤害加成", 0.1}}}}}};
        Array gems{Dictionary{{"id", "gem_cd_0000aaaa"}, {"等级", 6}, {"效果", Dictionary{{"冷却降低", 0.05}}},
                              {"升级", gem_growth}},
                   Dictionary{{"id", "gem_mana_0000bbbb"}, {"等级", 3}, {"效果", Dictionary{{"灵力消耗降低", 0.1}}},
                              {"升级", Dictionary{{"每级", Dictionary{{"灵力消耗降低", 0.02}}}}}}};
        skill = Dictionary{
            {"id", "active_mag_001"},
            {"name", "火球术"},
            {"level", 12},
            {"cost", Dictionary{{"type", "mana"}, {"value", 20}}},
            {"cooldown", 6.0},
            {"effects", Dictionary{{"damage_mult", 1.5}, {"radius", 2}, {"count", 3}}},
            {"upgrade", Dictionary{{"per_level", Dictionary{{"damage_mult", 0.1}, {"cost", 2}, {"cooldown", -0.2}}},
                                   {"milestones", Dictionary{{"5", Dictionary{{"count", 1}}}}}}},
            {"gems", gems},
        };
    }
};

void BM_SkillCastNumbers(benchmark::State& s) {
    World w;
    // Read once World is built, so the set-up's allocations stay out of the count. No skill method
    // has been called yet, so whatever the first pass allocates is spread over all n passes.
    const uint64_t before = bench::alloc_count();
    int64_t n = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(w.skills.获取功法灵力消耗(w.skill));
        benchmark::DoNotOptimize(w.skills.获取功法冷却(w.skill));
        benchmark::DoNotOptimize(w.skills._获取升级后效果(w.skill));
        benchmark::DoNotOptimize(w.skills._获取宝石总加成(w.skill, "伤害加成"));
        ++n;
    }
    s.counters["allocs/cast"] = double(bench::alloc_count() - before) / double(n);
}
BENCHMARK(BM_SkillCastNumbers)->Unit(benchmark::kMicrosecond);

void BM_AttackRangeAffixLookup(benchmark::State& s) {
    特殊词条缓存 cache;
    // None of the three inputs holds 普攻距离, so the loop times the lookup of a key that was never
    // supplied. The build itself is outside the loop.
    cache.构建({}, {}, Dictionary{{"全技能范围", 1}});
    for (auto _ : s) benchmark::DoNotOptimize(cache.获取("普攻距离"));
}
BENCHMARK(BM_AttackRangeAffixLookup);

void BM_SpecialAffixBuild(benchmark::State& s) {
    // Repeats the same three keys in six affixes, 18 values a piece. The tail is joined to every
    // key, so the relic's 火墙范围_特殊 is a different key from the weapon's.
    auto piece = [](std::string_view tail) {
        Array affixes;
        for (int i = 0; i < 6; ++i)
            affixes.push_back(Dictionary{{"final_stats", Dictionary{{std::string("攻击力") + std::string(tail), 50},
                                                                    {std::string("火墙范围") + std::string(tail), 1},
                                                                    {std::string("暴击率") + std::string(tail), 5}}}});
        return Dictionary{{"词条", affixes}};
    };
    const Dictionary weapon = piece(""), relic = piece("_特殊");
    const Dictionary titles{{"全技能伤害", 10}, {"攻击力", 100}};
    // One cache serves every pass, so from the second pass on 构建 runs on an object the previous
    // pass has already filled.
    特殊词条缓存 cache;
    for (auto _ : s) {
        cache.构建(weapon, relic, titles);
        benchmark::DoNotOptimize(cache.获取("火墙范围"));
    }
}
BENCHMARK(BM_SpecialAffixBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
