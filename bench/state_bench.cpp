// The player's derived stats with every bonus source filled: the character sheet and the
// fight read them freely, so one full computation should stay well under 5 microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Variant.h"
#include "engine/scene/SceneTree.h"
#include "game/加成收集器.h"
#include "game/玩家数据.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Sources that walk records shaped like the real ones: worn equipment with base stats and
// affixes, a relic, worn titles looked up in the title table, learned talents looked up in
// the talent tree, owned wings looked up in the wing table, a rebirth row.
class FilledGlobalData : public GlobalData {
public:
    // Sets up data only; no bonus is added up here. Ids written into the player's records have to
    // match those in the tables, because the overrides below look them up as strings and pass over
    // an id they cannot find.
    FilledGlobalData() {
        const char* slots[] = {"武器", "衣服", "鞋子", "饰品", "头盔", "护手"};
        const char* affix_keys[] = {"攻击力_百分比", "暴击率_百分比",   "暴击伤害_百分比", "生命值_百分比",
                                    "防御力_固定",   "移动速度_百分比", "冷却缩减_百分比", "闪避值_固定",
                                    "伤害减免_百分比", "攻击速度_百分比", "生命恢复_固定",  "灵力值_固定"};
        int k = 0;
        for (const char* slot : slots) {
            Array affixes;
            // k runs on across the slots, from 0 to 29, so the pieces differ in keys and values
            // instead of being six alike. The second slot's first affix has k = 5, which gives
            // 移动速度_百分比 with 8.5.
            for (int i = 0; i < 5; ++i, ++k) {
                affixes.push_back(Dictionary{{"id", "af_" + std::to_string(k)},
                                             {"T级", "T3"},
                                             {"final_stats", Dictionary{{affix_keys[k % 12], 3.5 + k}}}});
            }
            已装备栏.set(slot, Dictionary{{"name", std::string(slot) + "装备"},
                                          {"强化等级", 3},
                                          {"base_stats", Dictionary{{"攻击力", 120}, {"生命值", 300}, {"防御力", 40}}},
                                          {"词条", affixes}});
        }
        Array relic_affixes;
        // Stepping by five picks keys 0, 5, 10 and 3 of the twelve, with the values 2, 3, 4 and 5.
        for (int i = 0; i < 4; ++i) {
            relic_affixes.push_back(Dictionary{{"编号", "r" + std::to_string(i)},
                                               {"final_stats", Dictionary{{affix_keys[(i * 5) % 12], 2.0 + i}}}});
        }
        // The relic's affixes sit one level deeper than those of other pieces, under equip_data,
        // which is where 累加遗物加成 reads them.
        已装备栏.set("遗物", Dictionary{{"name", "遗物"}, {"equip_data", Dictionary{{"词条", relic_affixes}}}});

        for (int i = 0; i < 30; ++i) {
            称号表.push_back(Dictionary{{"id", "title_" + std::to_string(i)},
                                        {"名称", "称号"},
                                        {"加成", Dictionary{{"基础生命值", 100 + i}, {"基础攻击力", 20 + i}, {"基础灵力", 5}}}});
        }
        // The lookup scans the table from the front, so position sets its cost: title_17 is the
        // 18th entry and title_29 the last of 30.
        当前佩戴称号 = "title_17";
        当前佩戴特殊称号 = "title_29";

        const char* talent_keys[] = {"攻击力_百分比", "最大生命值_百分比", "防御力_百分比", "暴击率_百分比",
                                     "技能伤害_百分比", "攻击速度_百分比", "格挡率_百分比", "破甲_固定"};
        Array talents;
        Dictionary levels;
        for (int i = 0; i < 60; ++i) {
            const std::string id = "talent_" + std::to_string(i);
            talents.push_back(Dictionary{{"id", id}, {"效果键", talent_keys[i % 8]}, {"基础加成", 2.0}, {"每级增长", 0.5}});
            // Every third talent gets a level between 1 and 10, 20 of the 60. The others have no
            // entry at all, which 累加天赋属性加成 skips.
            if (i % 3 == 0) levels.set(id, i % 10 + 1);
        }
        天赋配置表 = Dictionary{{"技能列表", talents}};
        玩家天赋数据 = Dictionary{{"天赋等级", levels}};

        for (int i = 0; i < 8; ++i) {
            const std::string id = "wing_" + std::to_string(i);
            翅膀配置表.set(id, Dictionary{{"id", id}, {"加成", Dictionary{{"生命值_百分比", 2}, {"攻击力_百分比", 2}, {"暴击率_百分比", 1}}}});
            // Even-numbered wings are owned, four of the eight, so together they hand over 8 for
            // 生命值_百分比 and 4 for 暴击率_百分比.
            if (i % 2 == 0) 已拥有翅膀.push_back(id);
        }
        转生行 = Dictionary{{"生命值_固定", 500},     {"攻击力_固定", 80},    {"防御力_固定", 30},
                            {"最大灵力_固定", 20},     {"攻击力_百分比", 10},  {"防御力_百分比", 10},
                            {"最大生命值_百分比", 10}, {"暴击率_百分比", 2},   {"暴击伤害_百分比", 10},
                            {"伤害减免_百分比", 2},    {"移动速度_百分比", 3}, {"最大生命值_固定", 100}};

        当前灵宠 = Dictionary{{"id", "pet_1"},
                              {"special_effects", Array{Dictionary{{"type", "attack_boost"}, {"value", 8}},
                                                        Dictionary{{"type", "hp_boost"}, {"value", 6}},
                                                        Dictionary{{"type", "exp_boost"}, {"value", 30}}}}};
        已装备功法 = Array{Dictionary{{"id", "basic"}}, Dictionary{{"id", "active"}},
                           Dictionary{{"id", "heart"}, {"seal_ratio", 0.1}},
                           Dictionary{{"id", "aura"}, {"seal_ratio", 0.05}}};
    }

    // Walks the records in place with find and type checks, so a piece lacking base stats or
    // affixes adds nothing for that part and the other part still counts.
    void 累加装备属性加成(加成收集器& c) override {
        for (const auto& [slot, rec] : 已装备栏) {
            // The relic shares 已装备栏 with the worn pieces but has its own method, 累加遗物加成; taking it
            // here too would mix the two sources.
            if (slot == "遗物" || !rec.is_dict() || rec.dict_ref().empty()) continue;
            const Dictionary& r = rec.dict_ref();
            if (const Variant* base = r.find("base_stats"); base && base->is_dict()) {
                for (const auto& [name, v] : base->dict_ref()) {
                    if (name == "攻击速度") continue;
                    std::string_view n = name == "生命值" ? "最大生命" : (name == "灵力值" ? "最大灵力" : name);
                    // Base stats are stored under bare names, so the suffix is passed beside the
                    // name. Affix keys already end in their own suffix and go in whole.
                    c.加(n, "_固定", v.as_float());
                }
            }
            if (const Variant* affixes = r.find("词条"); affixes && affixes->is_array()) {
                for (const Variant& a : affixes->array_ref()) {
                    if (!a.is_dict()) continue;
                    if (const Variant* fs = a.dict_ref().find("final_stats"); fs && fs->is_dict()) {
                        // Affixes are scaled by a constant 1.15 while base stats are not: 3.5 goes
                        // in as 4.025. The factor does not follow the piece's 强化等级.
                        for (const auto& [key, v] : fs->dict_ref()) c.加(key, v.as_float() * 1.15);
                    }
                }
            }
        }
    }

    void 累加遗物加成(加成收集器& c) override {
        const Dictionary relic = 已装备栏.get_dict("遗物").get_dict("equip_data");
        for (const Variant& a : relic.get_array("词条")) {
            if (!a.is_dict()) continue;
            // Relic values go in as they stand, without the 1.15 that worn pieces get.
            for (const auto& [key, v] : a.dict_ref().get_dict("final_stats")) c.加(key, v.as_float());
        }
    }

    void 累加佩戴称号加成(加成收集器& c) override {
        // Looping over pointers covers both id fields without copying the strings. Each id gets
        // its own scan, and one that matches no title adds nothing.
        for (const std::string* id : {&当前佩戴称号, &当前佩戴特殊称号}) {
            for (const Variant& t : 称号表) {
                const Dictionary& d = t.dict_ref();
                if (d.get("id").as_string() != *id) continue;
                for (const auto& [key, v] : d.get_dict("加成")) c.加(key, v.as_float());
                break;
            }
        }
    }

    void 累加翅膀加成(加成收集器& c) override {
        for (const Variant& id : 已拥有翅膀) {
            const Variant* w = 翅膀配置表.find(id.as_string());
            if (w == nullptr || !w->is_dict()) continue;
            // Read as integers, which fits the whole numbers in the table; a fractional bonus
            // would need as_float, as the other sources use.
            for (const auto& [key, v] : w->dict_ref().get_dict("加成")) c.加(key, v.as_int());
        }
    }

    void 累加转生属性加成(加成收集器& c) override {
        for (const auto& [key, v] : 转生行) c.加(key, v.as_int());
    }

    void 累加天赋属性加成(加成收集器& c) override {
        const Dictionary levels = 玩家天赋数据.get_dict("天赋等级");
        for (const Variant& t : 天赋配置表.get_array("技能列表")) {
            const Dictionary& d = t.dict_ref();
            const Variant* level = levels.find(d.get("id").as_string());
            if (level == nullptr) continue;
            const int64_t l = level->as_int();
            if (l <= 0) continue;
            // Growth counts from the second level, so level 1 gives the base alone. talent_9 is at
            // level 10: 2.0 + 9 × 0.5 = 6.5.
            const double value = d.get_float("基础加成") + static_cast<double>(l - 1) * d.get_float("每级增长");
            if (value > 0) c.加(d.get("效果键").as_string(), value);
        }
    }

    // Returns constants instead of working them out from the aura entry in 已装备功法, so no aura
    // calculation enters the timings.
    光环数值 获取光环数值() override { return 光环数值{8, 50, 0.08, 30, 0.06, 0.1}; }

    // Keys here are already full bonus names, so 累加转生属性加成 passes the row on without any table
    // lookup.
    Dictionary 转生行;
};

struct World {
    World() {
        // Seeding comes before anything is built, so draws from this generator during set-up
        // repeat from run to run.
        engine::Random::seed(7);
        tree = std::make_unique<engine::SceneTree>();
        gd = new FilledGlobalData();
        tree->add_singleton(gd, GlobalData::节点名);
        gd->玩家.设置等级(350);
        gd->玩家.转生次数 = 3;
    }
    std::unique_ptr<engine::SceneTree> tree;
    FilledGlobalData* gd = nullptr;
};

void BM_全部属性(benchmark::State& state) {
    World w;
    // p refers to the player inside the GlobalData, so w has to stay alive for the whole loop.
    const PlayerData& p = w.gd->玩家;
    for (auto _ : state) {
        PlayerData::全部属性 a = p.计算全部属性();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_全部属性);

// The same with every source empty: the fixed cost of the record's own arithmetic.
void BM_全部属性_空来源(benchmark::State& state) {
    engine::SceneTree tree;
    // A plain GlobalData, with the player's level and rebirths left as constructed. The gap to
    // BM_全部属性 therefore reflects those two settings as well as the filled sources.
    auto* gd = new GlobalData();
    tree.add_singleton(gd, GlobalData::节点名);
    const PlayerData& p = gd->玩家;
    for (auto _ : state) {
        PlayerData::全部属性 a = p.计算全部属性();
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_全部属性_空来源);

// Times this single getter on the filled state; BM_逐个获取 includes the same call among its 25.
void BM_战斗力(benchmark::State& state) {
    World w;
    const PlayerData& p = w.gd->玩家;
    for (auto _ : state) benchmark::DoNotOptimize(p.获取战斗力());
}
BENCHMARK(BM_战斗力);

void BM_收集属性来源(benchmark::State& state) {
    World w;
    const PlayerData& p = w.gd->玩家;
    // One record is reused by every pass, so constructing it is not part of the figure.
    PlayerData::属性来源 s;
    for (auto _ : state) {
        p.收集属性来源(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_收集属性来源);

// Every getter called on its own, each gathering its sources again: what a screen pays when
// it reads the getters one by one instead of 计算全部属性.
void BM_逐个获取(benchmark::State& state) {
    World w;
    const PlayerData& p = w.gd->玩家;
    for (auto _ : state) {
        // Ten integer getters here and fifteen floating-point ones below. The sums mean nothing in
        // themselves; they make every result count towards a value that is kept.
        int64_t sum = p.获取最大生命() + p.获取攻击力最小值() + p.获取攻击力最大值() + p.获取防御力() +
                      p.获取灵力上限() + p.获取攻击范围() + p.获取攻击目标数() + p.获取神罚目标数加成() +
                      p.获取闪电连锁数加成() + p.获取战斗力();
        double r = p.获取伤害减免() + p.获取闪避率() + p.获取格挡率() + p.获取格挡伤害减免() + p.获取近战减伤() +
                   p.获取远程减伤() + p.获取破甲() + p.获取暴击率() + p.获取暴击伤害() + p.获取技能伤害加成() +
                   p.获取神罚伤害加成() + p.获取冷却缩减() + p.获取生命偷取() + p.获取移动速度() + p.获取攻击速度();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_逐个获取);

// The Bonus dictionaries that screens read (one of each source).
void BM_加成字典(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        // Both dictionaries are locals of the loop body, so freeing them is timed along with
        // building them. Equipment and talents are the two sources read.
        Dictionary e = w.gd->获取装备属性加成();
        Dictionary t = w.gd->获取天赋属性加成();
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_加成字典);

}  // namespace
