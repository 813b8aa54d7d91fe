#pragma once
// A game fixture for the bag, the salvage rules, enhancement and the equipped slots: an empty
// resource root (so the shipped tables never leak in), small catalogue tables handed in as
// fetched copies, a count of inventory saves, and helpers that build bag records.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"

namespace test {

class SaveCountingGlobalData : public GlobalData {
public:
    int saves = 0;
    void _保存背包分片() override { ++saves; }
};

class BagFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    GlobalData* make_global_data() override { return new SaveCountingGlobalData(); }

    int saves() { return static_cast<SaveCountingGlobalData&>(gd()).saves; }
    // Folder standing in for the package (数据/... files may be written there).
    const std::string& res_dir() const { return res_dir_; }
    void write_resource(std::string_view path, std::string_view text);

    // The usual small catalogue: stone_001 (limit 99999999), revive_stone (99), the three
    // salvage materials (999999), one material "mat_a" (limit 10) and the stone hjs_00001
    // (limit 9999); loaded into the catalogue tables.
    void load_catalogue();
    // The cost table, handed in as the fetched copy.
    void set_enhance_table(const engine::Variant& table);

    // A piece of equipment as the generator builds it (level 1, no affixes unless given).
    static engine::Dictionary equipment(std::string_view quality, std::string_view grade = "",
                                        int64_t enhance = 0, const engine::Array& affixes = engine::Array());
    // Adds a piece and answers its bag entry.
    engine::Dictionary add_equipment(std::string_view quality, std::string_view grade = "", int64_t enhance = 0);
    engine::Dictionary add_relic(std::string_view quality, bool locked = false);
    // Fills a category up to n entries with distinct items.
    void fill(std::string_view type, int64_t n);
    int64_t count_type(std::string_view type);

private:
    std::string res_dir_;
};

}  // namespace test
