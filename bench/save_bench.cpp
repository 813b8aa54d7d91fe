// A full save of a late-game state beside writing the very same bytes with plain atomic
// writes. The save hands its bytes to the writer thread, so what the frame pays (gathering and
// serialising) should stay within 1.5 times the CPU time the plain writes cost anyway.
//
//   BM_SaveAll               保存全部 as the auto-save runs it: the main thread's share
//   BM_SaveAllWaited         the same, waiting for the writes (what a caller that needs the
//                            answer pays)
//   BM_SaveAllPlainWrite     the same seven files written as they are, on the main thread
//   BM_BagShardWrite / ...PlainWrite    the 400-entry bag shard alone (streamed from the bag,
//                                       written, waited for), the bulk of a late-game save
//   BM_BagShardStream                   the bag shard's text streamed from the bag: the frame's
//                                       share of it
//   BM_BagShardGather / ...Serialise    the same text through a dictionary of the shard and
//                                       the whole-value writer, for comparison
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "game/自动加载/全局数据.h"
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

// 400 bag entries: 250 pieces of equipment, 60 materials, 40 gems, 30 potions, 20 relics.
Array late_game_bag() {
    Array bag;
    for (int i = 0; i < 250; ++i) {
        const std::string id = cat("equip_", i) + cat("_inst_1735689600_", i);
        bag.push_back(Dictionary{{"id", id}, {"name", cat("玄铁重剑·", i)}, {"count", 1},
                                 {"type", "装备"}, {"category", "装备"}, {"icon", "res://资源/图标/装备/剑.png"},
                                 {"quality", kQualities[i % 5]}, {"color", "#FF8000"}, {"slot", kSlots[i % 6]},
                                 {"special_quality", ""}, {"锁定", i % 4 == 0}, {"_背包条目_id", i},
                                 {"equip_data", equipment_record(i)}});
    }
    for (int i = 0; i < 60; ++i) {
        bag.push_back(Dictionary{{"id", cat("mat_", i)}, {"name", "灵草"}, {"count", 37 + i},
                                 {"type", "材料"}, {"icon", "res://资源/图标/材料/草.png"}, {"quality", "白色"},
                                 {"color", "#FFFFFF"}, {"desc", "炼丹所需的材料"}});
    }
    for (int i = 0; i < 40; ++i) {
        bag.push_back(Dictionary{{"id", cat("gem_", i) + "_a1b2c3d4"}, {"name", "辅助宝石"},
                                 {"count", 1}, {"type", "宝石"}, {"quality", "蓝色"}, {"等级", 1 + i % 5},
                                 {"编号", cat("gem_", i)}, {"equip_data", Dictionary()},
                                 {"效果", Dictionary{{"伤害", 0.1 * i}}}});
    }
    for (int i = 0; i < 30; ++i) {
        bag.push_back(Dictionary{{"id", cat("potion_", i)}, {"name", "回春丹"}, {"count", 1},
                                 {"type", "药剂"}, {"quality", "黄色"}, {"效果类型", "heal_hp"}, {"恢复值", 500 + i},
                                 {"词条", Array{Dictionary{{"名称", "持续回复"}, {"数值", 2.5}}}},
                                 {"equip_data", Dictionary()}});
    }
    for (int i = 0; i < 20; ++i) {
        bag.push_back(Dictionary{{"id", cat("relic_", i)}, {"name", "古玉"}, {"count", 1},
                                 {"type", "遗物"}, {"quality", "橙色遗物"}, {"效果类型", "被动"},
                                 {"词条", Array{Dictionary{{"编号", "r1"}, {"数值", 4.0}}, Dictionary{{"编号", "r2"}, {"数值", 1.5}}}},
                                 {"equip_data", Dictionary{{"name", "古玉"}, {"quality", "橙色"}}}});
    }
    return bag;
}

// A temp user folder and the two singletons holding a late-game state.
class SaveWorld {
public:
    SaveWorld() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zelvoran-bench-XXXXXX";
        dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp/zelvoran-bench");
        UserDir::set_root(dir_);
        gd.背包物品 = late_game_bag();
        for (int i = 0; i < 6; ++i) gd.已装备栏.set(kSlots[i], equipment_record(1000 + i));
        for (int i = 0; i < 40; ++i) {
            gd.已学习功法.push_back(Dictionary{{"id", cat("skill_", i)}, {"level", 1 + i % 10}});
        }
        gd.账号数据 = GlobalData::默认账号数据();
        Dictionary records;
        for (int i = 0; i < 150; ++i) {
            records.set(cat("map_", i), Dictionary{{"best_level", 5}, {"best_time", 93.5 + i}});
        }
        gd.设置关卡记录(records);
        gd.账号数据.set("redeem_codes_used", Array{"WELCOME", "SPRING2025", "VIP888"});
    }
    ~SaveWorld() {
        engine::WriterThread::stop();  // every write lands before the folder goes
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        UserDir::reset_root();
    }

    GlobalData gd;
    SaveManager sm;

private:
    std::string dir_;
};

// The files one full save leaves, with their bytes.
std::vector<std::pair<std::string, std::string>> saved_files() {
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back(std::string(SaveManager::账号文件路径), UserDir::read_text(SaveManager::账号文件路径));
    for (const std::string& f : UserDir::list_files("save_0")) {
        out.emplace_back("save_0/" + f, UserDir::read_text("save_0/" + f));
    }
    return out;
}

int64_t total_bytes(const std::vector<std::pair<std::string, std::string>>& files) {
    int64_t n = 0;
    for (const auto& f : files) n += static_cast<int64_t>(f.second.size());
    return n;
}

void BM_SaveAll(benchmark::State& s) {
    engine::LogCapture quiet;
    SaveWorld w;
    w.sm.保存全部(0, SaveManager::写入::等待);
    for (auto _ : s) {
        w.sm.保存全部(0);
        // A frame apart, as auto-saves are: the writer drains the queue meanwhile.
        s.PauseTiming();
        engine::WriterThread::flush();
        quiet.clear();
        s.ResumeTiming();
    }
    s.SetBytesProcessed(s.iterations() * total_bytes(saved_files()));
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

void BM_SaveAllWaited(benchmark::State& s) {
    engine::LogCapture quiet;
    SaveWorld w;
    w.sm.保存全部(0, SaveManager::写入::等待);
    for (auto _ : s) {
        w.sm.保存全部(0, SaveManager::写入::等待);
        quiet.clear();
    }
    s.SetBytesProcessed(s.iterations() * total_bytes(saved_files()));
}
BENCHMARK(BM_SaveAllWaited)->Unit(benchmark::kMillisecond);

void BM_SaveAllPlainWrite(benchmark::State& s) {
    engine::LogCapture quiet;
    SaveWorld w;
    w.sm.保存全部(0, SaveManager::写入::等待);
    const auto files = saved_files();
    for (auto _ : s) {
        for (const auto& f : files) UserDir::write_atomic(f.first, f.second);
    }
    s.SetBytesProcessed(s.iterations() * total_bytes(files));
}
BENCHMARK(BM_SaveAllPlainWrite)->Unit(benchmark::kMillisecond);

// Making the text from the bag is timed too, as a save does it.
void BM_BagShardWrite(benchmark::State& s) {
    SaveWorld w;
    const std::string path = SaveManager::分片路径(0, SaveManager::分片_背包);
    for (auto _ : s) engine::WriterThread::wait(w.sm._保存_背包(0));
    s.SetBytesProcessed(s.iterations() * UserDir::file_size(path));
}
BENCHMARK(BM_BagShardWrite)->Unit(benchmark::kMillisecond);

void BM_BagShardPlainWrite(benchmark::State& s) {
    SaveWorld w;
    const std::string bytes = engine::Json::write_indented(Variant(w.sm._收集_背包()));
    const std::string path = SaveManager::分片路径(0, SaveManager::分片_背包);
    for (auto _ : s) UserDir::write_atomic(path, bytes);
    s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BagShardPlainWrite)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What the frame pays for the bag shard's text: streamed from the bag into a buffer (kept
// across runs here; a save's own buffer is fresh).
void BM_BagShardStream(benchmark::State& s) {
    SaveWorld w;
    std::string text;
    for (auto _ : s) {
        text.clear();
        {
            engine::JsonWriter writer(text);
            w.sm._写出_背包(writer);
        }
        benchmark::DoNotOptimize(text.data());
    }
    s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BagShardStream)->Unit(benchmark::kMillisecond);

// The same text the other way: a dictionary of the shard, then the whole-value writer.
void BM_BagShardGather(benchmark::State& s) {
    SaveWorld w;
    for (auto _ : s) benchmark::DoNotOptimize(w.sm._收集_背包());
}
BENCHMARK(BM_BagShardGather)->Unit(benchmark::kMillisecond);

void BM_BagShardSerialise(benchmark::State& s) {
    SaveWorld w;
    const Variant shard(w.sm._收集_背包());
    std::string text;
    for (auto _ : s) {
        text.clear();
        engine::Json::write_indented_into(shard, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_BagShardSerialise)->Unit(benchmark::kMillisecond);

}  // namespace
