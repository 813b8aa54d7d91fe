// A save meets damaged data tables: the stacks it holds come back whole whatever the item
// tables say at a start, and a stack above its limit in a file is split, never cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/RemoteConfig.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

using Stacks = std::vector<std::pair<std::string, int64_t>>;

class DamagedTablesTest : public GameFixture {
protected:
    bool full_start_up() const override { return true; }

    void TearDown() override {
        GameFixture::TearDown();
        engine::Resources::reset_root();
    }

    // A copy of the packaged tables with the named files replaced; it becomes the resource
    // root at the next start.
    void damage(const std::map<std::string, std::string>& files) {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(engine::Resources::root()) / "数据";
        const fs::path to = fs::path(res_.path()) / "数据";
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
        for (const auto& [name, text] : files) ASSERT_TRUE(engine::FileSystem::write_atomic((to / name).string(), text));
        engine::Resources::set_root(res_.path());
    }

    // A start as a player makes it: the tables read, then the slot loaded.
    void start() {
        restart();
        save().加载全部(SaveManager::当前槽位);
        step();
    }

    Stacks stacks() {
        Stacks out;
        for (const Variant& v : gd().背包物品) {
            if (!v.is_dict()) continue;
            const Dictionary& e = v.dict_ref();
            if (e.has("equip_data") && !e.get_dict("equip_data").empty()) continue;  // the starter gear
            out.emplace_back(e.get_string("id"), e.get_int("count", -1));
        }
        return out;
    }

    int64_t total(std::string_view id) {
        int64_t n = 0;
        for (const auto& [i, c] : stacks())
            if (i == id) n += c;
        return n;
    }

    void put(std::string_view id, std::string_view name, int64_t count, std::string_view type) {
        ASSERT_TRUE(gd().添加物品(id, name, count, type)) << id;
    }

    TempUserDir res_;
};

// Every kind of table damage a start can meet.
const std::pair<const char*, std::map<std::string, std::string>> kDamage[] = {
    {"cut short", {{"掉落物品.json", R"({"damaged": [1, 2,)"}, {"换界石列表.json", "[{\"编号\": \"hjs_00001\""}}},
    {"not a list", {{"掉落物品.json", R"({"物品列表": []})"}, {"换界石列表.json", "7"}}},
    {"empty files", {{"掉落物品.json", ""}, {"换界石列表.json", ""}}},
};

TEST_F(DamagedTablesTest, AStartWithADamagedItemTableLeavesEveryStackAsSaved) {
    for (const auto& [what, files] : kDamage) {
        SCOPED_TRACE(what);
        engine::Resources::reset_root();
        start();
        gd().背包物品 = Array();
        // Stacks at their shipped limits, as months of play leave them.
        put("stone_001", "灵石", 5 * int64_t{99999999}, "灵石");
        put("mat_herb_01", "灵草", 2 * int64_t{999999} + 12, "材料");
        put("revive_stone", "复活石", 999999 + 5, "消耗品");
        put("hjs_00001", "普通怪物石", 2 * int64_t{99999} + 7, "换界石");
        const Stacks saved = stacks();
        ASSERT_EQ(saved.size(), 13u);
        ASSERT_EQ(saved.front(), (std::pair<std::string, int64_t>{"stone_001", 99999999}));
        ASSERT_TRUE(save().保存全部(SaveManager::当前槽位));

        damage(files);
        start();
        EXPECT_TRUE(logs().contains("[RemoteConfig] 数据文件不可用") || std::string(what) != "cut short");
        EXPECT_EQ(stacks(), saved) << "read with the damaged tables";
        // The shipped limits stand in while playing: a stone heap goes on the stone stacks'
        // way, not into stacks of 99.
        EXPECT_EQ(gd().获取物品堆叠上限("stone_001"), 99999999);
        EXPECT_EQ(gd().获取物品堆叠上限("hjs_00001"), 99999);
        ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));  // a clean quit

        engine::Resources::reset_root();
        start();
        EXPECT_EQ(stacks(), saved) << "read again with the shipped tables";
        EXPECT_FALSE(logs().contains("需要的堆叠超过"));
    }
}

// The built-in limits are the packaged ones: a damaged table plays as the shipped one.
TEST_F(DamagedTablesTest, TheLimitsThatStandInAreThePackagedOnes) {
    const engine::Variant table = remote().读取JSON("数据/掉落物品.json");
    ASSERT_TRUE(table.is_array());
    std::map<std::string, int64_t> shipped;
    for (const Variant& v : table.array_ref()) {
        const std::string id = v.dict_ref().get_string("编号");
        if (v.dict_ref().get_string("分类") != "宝石") shipped[id] = gd().获取物品堆叠上限(id);
    }
    shipped["hjs_00001"] = gd().获取物品堆叠上限("hjs_00001");
    EXPECT_FALSE(gd().堆叠上限为替补("stone_001"));
    damage(kDamage[0].second);
    start();
    for (const auto& [id, limit] : shipped) {
        EXPECT_EQ(gd().获取物品堆叠上限(id), limit) << id;
        EXPECT_TRUE(gd().堆叠上限为替补(id)) << id;
    }
    EXPECT_FALSE(gd().堆叠上限为替补("upgrade_card"));  // built in, never from a table
}

TEST_F(DamagedTablesTest, AStackOverItsLimitLoadsAsSeveralWithTheSameTotal) {
    struct Case {
        const char* what;
        std::string id, type;
        int64_t count;
        Stacks want;
    };
    const Case cases[] = {
        // What the earlier fault left: five stacks' worth in one.
        {"stones past the count cap", "stone_001", "灵石", 499901094,
         {{"stone_001", 99999999},
          {"stone_001", 99999999},
          {"stone_001", 99999999},
          {"stone_001", 99999999},
          {"stone_001", 99901098}}},
        {"a material over its limit", "mat_herb_01", "材料", 2500000,
         {{"mat_herb_01", 999999}, {"mat_herb_01", 999999}, {"mat_herb_01", 500002}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        gd().背包物品 = Array();
        ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
        // The file holds the one big stack, as an earlier version wrote it.
        const std::string path = SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包);
        engine::JsonParseResult r = engine::Json::parse(engine::UserDir::read_text(path));
        ASSERT_TRUE(r.ok && r.value.is_dict());
        r.value.dict_ref().set(
            "material", Array{Dictionary{{"id", c.id}, {"name", c.id}, {"count", c.count}, {"type", c.type}}});
        ASSERT_TRUE(engine::UserDir::write_atomic(path, engine::Json::write_compact(r.value)));

        start();
        EXPECT_EQ(stacks(), c.want);
        EXPECT_EQ(total(c.id), c.count);
        EXPECT_FALSE(logs().contains("检测到异常物品数量"));
        // And it stays so across the next start.
        ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
        start();
        EXPECT_EQ(stacks(), c.want);
    }
}

// A limit that would need more than a thousand stacks spreads the total over fuller ones.
TEST_F(DamagedTablesTest, ATinyLimitNeverCutsAndNeverMakesThousandsOfStacks) {
    damage({{"掉落物品.json", R"([{"编号": "stone_001", "名称": "灵石", "分类": "灵石", "堆叠上限": 0},
                                 {"编号": "mat_x", "名称": "甲", "分类": "材料", "堆叠上限": 1e300}])"}});
    start();
    EXPECT_TRUE(logs().contains("[GlobalData] 数据/掉落物品.json 有 2 个堆叠上限超出范围，已限制到 1~99999999"));
    EXPECT_EQ(gd().获取物品堆叠上限("stone_001"), 1);
    EXPECT_EQ(gd().获取物品堆叠上限("mat_x"), 99999999);
    gd().背包物品 = Array{Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", 99999999}, {"type", "灵石"}},
                          Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", 12345}, {"type", "灵石"}}};
    save()._兼容合并整理材料堆叠();
    const Stacks s = stacks();
    EXPECT_LE(s.size(), 1000u);
    EXPECT_EQ(total("stone_001"), 99999999 + 12345);
    EXPECT_TRUE(logs().contains("[SaveManager] stone_001 需要的堆叠超过 1000 组"));
}

}  // namespace
}  // namespace test
