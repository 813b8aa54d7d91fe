// The growth bonus sources of GlobalData itself (worn titles, owned wings, talents, rebirth,
// the aura of slot 3), fed by tables shaped like the shipped ones. The player's getters walk
// them on every read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Variant.h"
#include "engine/scene/SceneTree.h"
#include "LateGameRecords.h"
#include "game/主界面/人物属性表.h"
#include "game/属性加成表.h"
#include "game/玩家数据.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// A filled GlobalData inside its own scene tree. Each benchmark builds a fresh one before its
// loop, so changes made by one do not reach the next. Many entries refer to each other by id or
// name, so a renamed key has to change in both places.
struct GrowthWorld {
    GrowthWorld() {
        engine::Random::seed(11);
        tree = std::make_unique<engine::SceneTree>();
        gd = new GlobalData();
        tree->add_singleton(gd, GlobalData::节点名);
        GlobalData& g = *gd;

        // Entries 0 to 15 are level titles and 16 and 17 special ones, with unlock levels in steps
        // of 100. Entry 12 unlocks at 1200 and gives 112 life, 32 attack and 2 旋风斩伤害.
        for (int i = 0; i < 18; ++i) {
            g.称号表.push_back(Dictionary{{"id", "title_" + std::to_string(i)},
                                          {"名称", "称号" + std::to_string(i)},
                                          {"分类", i < 16 ? "等级称号" : "特殊称号"},
                                          {"解锁等级", i * 100},
                                          {"加成", Dictionary{{"基础生命值", 100 + i}, {"基础攻击力", 20 + i}, {"旋风斩伤害", 2}}}});
        }
        g.当前佩戴称号 = "title_12";
        g.当前佩戴特殊称号 = "title_17";
        // The key here is the title's 名称, not its id: 称号17 belongs to title_17, worn just above.
        g.特殊称号加成缓存.set("称号17", Dictionary{{"基础攻击力", 50}, {"移速百分比", 5}});

        for (const char* id : {"天使翅膀", "恶魔翅膀"}) {
            g.翅膀配置表.set(id, Dictionary{{"id", id},
                                            {"effects", Array{Dictionary{{"type", "attack_boost"}, {"value", 10}},
                                                              Dictionary{{"type", "hp_boost"}, {"value", 8}},
                                                              Dictionary{{"type", "crit_rate_boost"}, {"value", 2}}}}});
            // The owned list holds the same id that keys the table, which ties each owned wing to
            // its effects.
            g.已拥有翅膀.push_back(id);
        }

        const char* keys[] = {"攻击力_百分比", "最大生命值_百分比", "防御力_百分比", "暴击率_百分比",
                              "技能伤害_百分比", "攻击速度_百分比", "格挡率_百分比", "破甲_固定"};
        Dictionary categories;
        // One flat table holds the levels of both class trees and the map tree. The prefixes
        // warrior_, mage_ and map_ keep their ids apart.
        Dictionary levels;
        for (const char* tree_id : {"warrior", "mage"}) {
            Array nodes;
            for (int i = 0; i < 15; ++i) {
                const std::string id = std::string(tree_id) + "_" + std::to_string(i);
                nodes.push_back(Dictionary{{"id", id}, {"消耗", 1}, {"max_level", 5}, {"效果键", keys[i % 8]},
                                           {"基础加成", 2.0}, {"每级增长", 0.5}});
                // Only even nodes get a level, 8 of 15 in each tree. Levels stay within the
                // max_level of 5: node 4 gets 4 % 5 + 1 = 5 and node 6 gets 2. Even nodes also use
                // only the even entries of keys, so four of the eight effects have a learned node.
                if (i % 2 == 0) levels.set(id, i % 5 + 1);
            }
            categories.set(tree_id, Dictionary{{"分类名称", tree_id}, {"技能列表", nodes}, {"是否人物天赋", true}});
        }
        Array map_nodes;
        for (int i = 0; i < 20; ++i) {
            const std::string id = "map_" + std::to_string(i);
            map_nodes.push_back(Dictionary{{"id", id}, {"消耗", 1}, {"max_level", 5}, {"效果键", "地图经验_百分比"},
                                           {"基础加成", 1.0}, {"每级增长", 1.0}});
            // Nodes 0, 3, 6 and so on up to 18 get level 2, which makes 7 of 20. All map nodes
            // share one effect key.
            if (i % 3 == 0) levels.set(id, 2);
        }
        // The map tree sits beside the categories, not among them, so the two are reached by
        // different paths.
        g.天赋配置表 = Dictionary{{"天赋分类", categories}, {"地图天赋树", Dictionary{{"技能列表", map_nodes}}}};
        g.玩家天赋数据 = Dictionary{{"天赋等级", levels}};

        Dictionary percent;
        Array unlock_rows;
        const char* pkeys[] = {"最大生命值_百分比", "攻击力_百分比", "防御力_百分比", "伤害减免_百分比",
                               "移动速度_百分比", "暴击率_百分比", "暴击伤害_百分比", "经验加成_百分比"};
        for (int i = 0; i < 8; ++i) {
            percent.set(pkeys[i], Dictionary{{"基础值", 2}, {"每转增长", 1}, {"最大值", 50}});
            // Row i unlocks the same key that the percentage table has just received, so each
            // unlocked name has its numbers there.
            unlock_rows.push_back(Dictionary{{"次数", i}, {"解锁", Array{pkeys[i]}}});
        }
        g.转生配置表 = Dictionary{
            {"固定属性基础值", Dictionary{{"最大生命值_固定", 100}, {"攻击力_固定", 20}, {"防御力_固定", 10}, {"最大灵力_固定", 5}}},
            {"百分比基础表", percent},
            {"解锁配置", unlock_rows},
        };

        // The order matters: the aura has to stay the fourth entry, index 3, to be in the aura's
        // slot.
        g.已装备功法 = Array{Dictionary{{"id", "atk_001"}}, Dictionary{{"id", "active_mag_001"}},
                             Dictionary{{"id", "passive_001"}, {"seal_ratio", 0.1}},
                             Dictionary{{"id", "aura_004"}, {"level", 5}, {"seal_ratio", 0.05},
                                        {"effects", Dictionary{{"hp_pct_boost", 0.05}, {"atk_pct_boost", 0.1}}},
                                        {"upgrade", Dictionary{{"per_level", Dictionary{{"hp_pct_boost", 0.01}}}}}}};
        // Level 1250 is above the 1200 that the worn title_12 asks for, and 12 rebirths are more
        // than the highest unlock row, 7.
        g.玩家.设置等级(1250);
        g.玩家.转生次数 = 12;
    }
    std::unique_ptr<engine::SceneTree> tree;
    // A plain pointer that this struct never deletes. It is handed to the tree as a singleton, so
    // do not use it after the tree is gone.
    GlobalData* gd = nullptr;
};

// Times the full set of player attributes over all the sources at once. The runs of BM_成长_来源 show
// four of those sources one by one.
void BM_成长_全部属性(benchmark::State& state) {
    GrowthWorld w;
    const PlayerData& p = w.gd->玩家;
    for (auto _ : state) {
        PlayerData::全部属性 a = p.计算全部属性();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_成长_全部属性);

// Each growth source walked once into the typed table.
void BM_成长_来源(benchmark::State& state) {
    GrowthWorld w;
    GlobalData& g = *w.gd;
    属性加成表 t;
    // The names follow the same numbering as the switch below, so a new source needs a change in
    // both and a wider range at the registration.
    const std::string which = state.range(0) == 0   ? "称号"
                              : state.range(0) == 1 ? "翅膀"
                              : state.range(0) == 2 ? "天赋"
                                                    : "转生";
    state.SetLabel(which);
    for (auto _ : state) {
        // The table is reused, and the calls below add to it. Without clearing, the sums would
        // grow from round to round. The clearing itself is in the measured time.
        t.清空();
        switch (state.range(0)) {
            case 0: g.累加佩戴称号加成(t); break;
            case 1: g.累加翅膀加成(t); break;
            case 2: g.累加天赋属性加成(t); break;
            default: g.累加转生属性加成(t); break;
        }
        benchmark::DoNotOptimize(t);
    }
}
// Both ends are included, which gives four runs. Number 3 reaches the default branch.
BENCHMARK(BM_成长_来源)->DenseRange(0, 3);

// Uses the worn aura's own record at level 5. The fixture adds no rows to 全部功法数据, unlike the stat
// sheet benchmark below.
void BM_成长_光环(benchmark::State& state) {
    GrowthWorld w;
    for (auto _ : state) benchmark::DoNotOptimize(w.gd->获取光环数值());
}
BENCHMARK(BM_成长_光环);

// The character stat sheet with every bonus source filled: the growth sources above, six worn
// late-game pieces, a relic, and skill-table entries for the damage reduction and the aura.
void BM_人物属性表(benchmark::State& state) {
    GrowthWorld w;
    GlobalData& g = *w.gd;
    // Fills the first six slots with the records 4, 9, 14, 19, 24 and 29.
    for (int i = 0; i < 6; ++i) g.已装备栏.set(late_game::kSlots[i], late_game::equipment_record(i * 5 + 4));
    g.已装备栏.set("遗物", Dictionary{{"name", "烈焰遗物"},
                                      {"quality", "橙色遗物"},
                                      {"type", "遗物"},
                                      {"词条", Array{Dictionary{{"final_stats", Dictionary{{"经验获取_百分比", 12}}}}}}});
    // These 60 rows match no worn skill. They stand before the two that do, so a search from the
    // front would pass them all first.
    for (int i = 0; i < 60; ++i) g.全部功法数据.push_back(Dictionary{{"id", late_game::cat("skill_", i)}});
    // This id and the next one equal those worn at index 2 and 3, which links the table rows to
    // the equipped skills.
    g.全部功法数据.push_back(Dictionary{{"id", "passive_001"}, {"effects", Dictionary{{"damage_reduction", 5}}}});
    g.全部功法数据.push_back(Dictionary{
        {"id", "aura_004"},
        {"effects", Dictionary{{"type", "aura"}, {"atk_boost_aura", 100}, {"dodge_pct_boost", 0.05}}},
        {"upgrade", Dictionary{{"per_level", Dictionary{{"atk_boost_aura", 10}}}}}});
    for (auto _ : state) benchmark::DoNotOptimize(人物属性表::_计算属性值(g));
}
BENCHMARK(BM_人物属性表)->Unit(benchmark::kMicrosecond);

}  // namespace
