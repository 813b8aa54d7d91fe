// Start-up of the whole game state beside the bare cost of the files it reads.
//
//   BM_StartupLateGame    the start-up (every singleton in order, the thirteen data tables, the
//                         quest table, device id and account) and then the load of a late-game
//                         slot with its repairs, as the main screen runs it
//   BM_BareParse          the same data files and save files read and parsed by the JSON layer
//                         alone, with nothing built from them
//
// Freeing what was built (the end of a process) is outside the timing in both.
// The slot is written once, before timing, by a real start-up (newbie start included) whose
// state is then grown into a late game and saved whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "engine/scene/SceneTree.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"
#include "game/自动加载/存档管理器.h"
#include "LateGameRecords.h"

using engine::Array;
using engine::Dictionary;
using engine::UserDir;
using engine::Variant;

namespace {

using late_game::cat;
using late_game::equipment_record;
using late_game::kQualities;
using late_game::kSlots;

// Every packaged file the start-up reads.
const char* const kDataFiles[] = {
    "数据/功法.json",     "数据/掉落配置.json",   "数据/掉落物品.json",     "数据/换界石列表.json",
    "数据/技能辅助宝石.json", "数据/世界难度配置.json", "数据/灵宠配置.json",     "数据/灵宠技能表.json",
    "数据/称号.json",     "数据/转生配置.json",   "数据/翅膀列表.json",     "数据/地图天赋树.json",
    "数据/人物天赋树.json", "数据/任务配置.json",
};
// And the user files: the account at start-up, the five slot shards at the load.
const char* const kUserFiles[] = {
    "account.json",         "save_0/player.json",   "save_0/inventory.json",
    "save_0/skills.json",   "save_0/progress.json", "save_0/settings.json",
};

// Grows the freshly started state into a late game: a bag of about 400 entries, every skill
// learned, a full loadout, talents, titles, pets and lifetime records.
void grow_late_game(GlobalData& gd) {
    for (int i = 0; i < 100; ++i) {
        gd.添加物品(cat("equip_", i % 6), cat("玄铁重剑·", i), 1, "装备", equipment_record(i));
    }
    for (int i = 0; i < 40; ++i) {
        Dictionary relic = equipment_record(500 + i);
        relic.set("quality", "橙色遗物");
        gd.添加物品(cat("relic_", i), "古玉", 1, "遗物", relic);
    }
    for (int i = 0; i < 50; ++i) {
        gd.添加物品(cat("potion_", i), "回春丹", 1, "药剂", Dictionary(),
                    Array{Dictionary{{"名称", "持续回复"}, {"数值", 2.5}}}, "heal_hp", 500 + i, "", "黄色");
    }
    for (int i = 0; i < 58; ++i) gd.添加物品(i % 2 ? "gem_prob_1" : "gem_damage_1", "辅助宝石", 1, "宝石");
    // Materials and books the catalogue knows, several stacks of some.
    for (const char* id : {"revive_stone", "gem_essence", "enhance_stone", "refine_stone", "skill_001", "skill_002",
                           "skill_003", "hjs_00001", "hjs_00002", "hjs_00003", "hjs_00004"}) {
        const std::string_view sid(id);
        const char* type = sid.starts_with("hjs_") ? "换界石" : sid.starts_with("skill_") ? "功法" : "材料";
        gd.添加物品(id, gd.获取物品名称(id), 12345, type);
    }
    gd.增加灵石(98765432);

    gd.玩家.设置等级(850);
    gd.玩家.转生次数 = 8;
    for (const Variant& v : gd.全部功法数据) {
        if (!v.is_dict()) continue;
        Dictionary s = v.dict_ref().duplicate(true);
        s.set("level", 10);
        gd.已学习功法.push_back(s);
        gd.已解锁功法ID.set(s.get_string("id"), true);
    }
    gd.已装备功法 = Array();
    for (int64_t slot = 0; slot < GlobalData::功法槽位数 && slot < static_cast<int64_t>(gd.已学习功法.size()); ++slot) {
        gd.已装备功法.push_back(gd.已学习功法[static_cast<size_t>(slot)].duplicate(true));
    }
    for (int i = 0; i < 6; ++i) gd.已装备栏.set(kSlots[i], equipment_record(1000 + i));
    Dictionary records;
    for (int i = 0; i < 150; ++i) records.set(cat("map_", i), Dictionary{{"best_level", 5}, {"best_time", 93.5 + i}});
    gd.设置关卡记录(records);
    gd.设置最高通关关卡(150);
    gd.设置累计击杀(1234567);
}

// A temp user folder holding a late-game slot, written by a real start-up.
class World {
public:
    World() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zelvoran-startup-XXXXXX";
        dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp/zelvoran-startup");
        UserDir::set_root(dir_);
        engine::LogCapture quiet;
        engine::SceneTree tree;
        启动流程::运行(tree);
        GlobalData& gd = *GlobalData::instance();
        grow_late_game(gd);
        SaveManager::instance()->保存全部(SaveManager::当前槽位, SaveManager::写入::等待);
        bag_entries = static_cast<int64_t>(gd.背包物品.size());
    }
    ~World() {
        engine::WriterThread::stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        UserDir::reset_root();
    }
    int64_t bag_entries = 0;

private:
    std::string dir_;
};


void BM_StartupLateGame(benchmark::State& state) {
    World w;  // each benchmark builds its own slot and leaves nothing behind
    for (auto _ : state) {
        auto quiet = std::make_unique<engine::LogCapture>();
        auto tree = std::make_unique<engine::SceneTree>();
        启动流程::运行(*tree);
        SaveManager::instance()->加载全部(SaveManager::当前槽位);
        benchmark::DoNotOptimize(GlobalData::instance()->背包物品.size());
        // Freeing the state is the end of a process, not part of its start.
        state.PauseTiming();
        tree.reset();
        quiet.reset();
        state.ResumeTiming();
    }
    state.counters["bag_entries"] = static_cast<double>(w.bag_entries);
}
BENCHMARK(BM_StartupLateGame)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State& state) {
    World w;
    std::string text;
    std::vector<engine::JsonParseResult> parsed;
    for (auto _ : state) {
        size_t bytes = 0;
        for (const char* f : kDataFiles) {
            engine::Resources::read_text(f, text);
            bytes += text.size();
            parsed.push_back(engine::Json::parse(text));
        }
        for (const char* f : kUserFiles) {
            UserDir::read_text(f, text);
            bytes += text.size();
            parsed.push_back(engine::Json::parse(text));
        }
        benchmark::DoNotOptimize(parsed.data());
        state.counters["bytes"] = static_cast<double>(bytes);
        // Held to the end like the start-up's tables, and freed outside the timing alike.
        state.PauseTiming();
        parsed.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

}  // namespace

