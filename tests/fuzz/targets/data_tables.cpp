// A data table replaced under a slot that holds full stacks: the first byte picks the item
// table, the stone list, the map talent tree or the character talent tree, the rest is its
// text. The tables are read again, the slot is loaded over them and played (a fight and both
// talent trees), and then loaded again with the packaged tables. No stackable item's total may
// go down at either load, the trees' canvases stay within a few screens, and nothing crashes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "engine/core/Format.h"
#include "engine/core/Variant.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

namespace {

constexpr std::string_view kTables[] = {"数据/掉落物品.json", "数据/换界石列表.json", "数据/地图天赋树.json",
                                        "数据/人物天赋树.json"};

// The totals of the stacked ids the target adds (a fight may use up others, as potions).
std::map<std::string, int64_t> totals(const GlobalData& g) {
    std::map<std::string, int64_t> out{{"stone_001", 0}, {"mat_herb_01", 0}, {"hjs_00001", 0}};
    for (const engine::Variant& v : g.背包物品) {
        if (!v.is_dict()) continue;
        auto it = out.find(v.dict_ref().get_string("id"));
        if (it != out.end()) it->second += v.dict_ref().get_int("count", 0);
    }
    return out;
}

void check_totals(const std::map<std::string, int64_t>& before, const GlobalData& g, std::string_view when) {
    const std::map<std::string, int64_t> now = totals(g);
    for (const auto& [id, n] : before) {
        auto it = now.find(id);
        const int64_t have = it == now.end() ? 0 : it->second;
        fuzz::check(have >= n, "no item count goes down across a start with a damaged table",
                    engine::format("%s: %s %d -> %d", std::string(when), id, n, have));
    }
}

// The tables read again, as a start reads them.
void read_tables(GlobalData& g) {
    g.物品名称表.clear();
    g.换界石配置表.clear();
    g.材料配置表.clear();
    g.物品堆叠上限表.clear();
    g._加载物品名称表();
    g._加载天赋配置();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view table = kTables[data[0] % std::size(kTables)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    fuzz::FuzzGame& game = fuzz::FuzzGame::get();
    (void)game.data_root();
    game.reset();
    GlobalData& g = game.gd();
    SaveManager& sm = game.save();
    // Stacks at their packaged limits, and a few beside them.
    g.添加物品("stone_001", "灵石", 3 * int64_t{99999999} + 5, "灵石");
    g.添加物品("mat_herb_01", "灵草", 2 * int64_t{999999} + 7, "材料");
    g.添加物品("hjs_00001", "普通怪物石", 99999 + 3, "换界石");
    fuzz::check(sm.保存全部(0, SaveManager::写入::等待), "the slot with full stacks saves");
    const std::map<std::string, int64_t> before = totals(g);

    game.write_table(table, text);
    read_tables(g);
    sm.加载全部(0);
    game.flush();
    check_totals(before, g, "with the table");
    game.play_fight_and_trees(60);
    fuzz::check(sm.保存全部(0, SaveManager::写入::等待), "the slot saves after the fight");

    game.restore_table(table);
    read_tables(g);
    sm.加载全部(0);
    game.flush();
    check_totals(before, g, "with the packaged table again");
    game.check_save_round_trip();
    return 0;
}
