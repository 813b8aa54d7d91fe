// Variant dictionaries and the JSON layer beside raw nlohmann/json on the same input.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Variant.h"
#include "LateGameRecords.h"

using namespace engine;

namespace {

// About 1 MB: a bag of item records like the save shards hold. Made afresh by each benchmark,
// so that none leaves it behind for the next.
std::string big_document() {
    // The list stays outside the returned text: it is built, wrapped and written out once, and the
    // callers time nothing of this.
    Array items;
    // The bound is on the list, not on i. Each pass pushes exactly one record, so the loop ends
    // with ids made from 0 to 2599.
    for (int i = 0; items.size() < 2600; ++i) {
        // The values vary with i while the shape stays fixed. For i = 14 the quality is 14 % 6 =
        // 2, 锁定 is true because 14 % 7 is 0, 强化等级 is 14 % 13 = 1 and 攻击力 is 134.5.
        Dictionary rec{{"id", late_game::cat("equip_", i)}, {"name", late_game::cat("玄铁重剑·", i)},
                       {"count", 1}, {"quality", i % 6}, {"锁定", i % 7 == 0}, {"强化等级", i % 13},
                       {"base_stats", Dictionary{{"攻击力", 120.5 + i}, {"暴击率", 0.05}, {"生命值", 800 + i}}},
                       {"词条", Array{Dictionary{{"名称", "攻击"}, {"值", 12.25}, {"T级", 3}},
                                       Dictionary{{"名称", "吸血"}, {"值", 0.5}, {"T级", 1}}}}};
        items.push_back(rec);
    }
    // Indented output means that both parsers also read the whitespace, which counts towards their
    // bytes per second.
    return Json::write_indented(Variant(Dictionary{{"items", items}}));
}

// The text is made before the loop, so its cost stays out of the measured time.
void BM_VariantParse(benchmark::State& s) {
    const std::string t = big_document();
    for (auto _ : s) benchmark::DoNotOptimize(Json::parse(t));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * t.size()));
}
BENCHMARK(BM_VariantParse)->Unit(benchmark::kMillisecond);

// The parsed tree is a temporary that dies at the end of each round, so its teardown is timed
// along with the parse.
void BM_NlohmannParse(benchmark::State& s) {
    const std::string t = big_document();
    for (auto _ : s) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(t));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * t.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

// Every shipped data table, as a start reads them: many small objects, Chinese keys and text.
std::vector<std::string> data_tables() {
    std::vector<std::filesystem::path> paths;
    // The iterator does not go down into subfolders, and it throws if the folder is absent.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ZELVORAN_SOURCE_DIR) / "数据"))
        if (e.path().extension() == ".json") paths.push_back(e.path());
    // Directory order is unspecified. Sorting gives both table benchmarks the same sequence of
    // texts.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const auto& p : paths) {
        // Binary mode keeps the bytes as they are on disk, so line endings are not translated and
        // the sizes stay true.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        texts.push_back(s.str());
    }
    return texts;
}

// Counts bytes, not characters: a Chinese character in UTF-8 usually adds 3.
int64_t total_size(const std::vector<std::string>& texts) {
    int64_t n = 0;
    for (const auto& t : texts) n += static_cast<int64_t>(t.size());
    return n;
}

// One iteration parses the whole set, so the reported time is for all tables together. The disk is
// read before the loop.
void BM_VariantParseDataTables(benchmark::State& s) {
    const std::vector<std::string> texts = data_tables();
    for (auto _ : s)
        for (const auto& t : texts) benchmark::DoNotOptimize(Json::parse(t));
    s.SetBytesProcessed(s.iterations() * total_size(texts));
}
BENCHMARK(BM_VariantParseDataTables)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseDataTables(benchmark::State& s) {
    const std::vector<std::string> texts = data_tables();
    for (auto _ : s)
        for (const auto& t : texts) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(t));
    s.SetBytesProcessed(s.iterations() * total_size(texts));
}
BENCHMARK(BM_NlohmannParseDataTables)->Unit(benchmark::kMillisecond);

// Into a kept buffer: the writing alone, not the fresh pages a new 2 MB string would fault in
// (which depend on what the process freed before).
void BM_VariantWriteIndented(benchmark::State& s) {
    Variant v = Json::parse_or_nil(big_document());
    std::string text;
    for (auto _ : s) {
        // Clearing drops the length but in practice keeps the capacity, so only the early rounds
        // can make the buffer grow.
        text.clear();
        Json::write_indented_into(v, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_VariantWriteIndented)->Unit(benchmark::kMillisecond);

// dump returns a new string each round, with one tab per level. Its allocation is therefore in the
// time, unlike the Variant writer above with its reused buffer.
void BM_NlohmannWriteIndented(benchmark::State& s) {
    auto j = nlohmann::ordered_json::parse(big_document());
    for (auto _ : s) benchmark::DoNotOptimize(j.dump(1, '\t'));
}
BENCHMARK(BM_NlohmannWriteIndented)->Unit(benchmark::kMillisecond);

Dictionary table(int n) {
    Dictionary d;
    for (int i = 0; i < n; ++i) d.set("item_" + std::to_string(i), i);
    return d;
}

void BM_VariantDictLookup(benchmark::State& s) {
    const int n = static_cast<int>(s.range(0));
    Dictionary d = table(n);
    std::vector<std::string> keys;
    // Multiplying by the prime 7919 reorders the indices without repeats as long as n is not a
    // multiple of it. For n = 8 the order is 0, 7, 6, 5, 4, 3, 2, 1, so every lookup hits. The
    // largest product, 1999 * 7919, still fits an int.
    for (int i = 0; i < n; ++i) keys.push_back("item_" + std::to_string((i * 7919) % n));
    size_t k = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(d.find(keys[k]));
        // Wrapping by comparison keeps k in range without a division inside the timed loop.
        if (++k == keys.size()) k = 0;
    }
}
BENCHMARK(BM_VariantDictLookup)->Arg(8)->Arg(400)->Arg(2000);

// ordered_json keeps its members in a vector and searches them one after another, so a hit among
// 400 keys costs about 200 comparisons on average.
void BM_NlohmannOrderedLookup(benchmark::State& s) {
    const int n = static_cast<int>(s.range(0));
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (int i = 0; i < n; ++i) j["item_" + std::to_string(i)] = i;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("item_" + std::to_string((i * 7919) % n));
    size_t k = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(j.find(keys[k]));
        if (++k == keys.size()) k = 0;
    }
}
BENCHMARK(BM_NlohmannOrderedLookup)->Arg(8)->Arg(400)->Arg(2000);

// Plain json keeps its members in a std::map, so a lookup among 2000 keys takes about 11 steps
// down the tree. The keys come in the same order as in the other two lookups.
void BM_NlohmannMapLookup(benchmark::State& s) {
    const int n = static_cast<int>(s.range(0));
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < n; ++i) j["item_" + std::to_string(i)] = i;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("item_" + std::to_string((i * 7919) % n));
    size_t k = 0;
    for (auto _ : s) {
        benchmark::DoNotOptimize(j.find(keys[k]));
        if (++k == keys.size()) k = 0;
    }
}
BENCHMARK(BM_NlohmannMapLookup)->Arg(8)->Arg(400)->Arg(2000);

}  // namespace
