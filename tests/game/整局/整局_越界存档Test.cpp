// A save whose files hold values far out of range, and talent tables that ask for huge trees:
// the load holds each value to what the game holds (one line per file), a fight runs over it,
// both talent trees open, and nothing of it grows the memory beyond a normal fight's.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "game/主界面/人物天赋场景.h"
#include "game/主界面/地图天赋场景.h"
#include "game/主界面/画布.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/首关战斗Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"
#include "game/自动加载/存档管理器.h"
#include "support/TempUserDir.h"

#if defined(__SANITIZE_ADDRESS__)
// Compares the heap growth of one ordinary fight with that of the same fight played over a save
// and talent tables edited on disk. The fixture saves a real slot, rewrites its JSON shards in
// place, copies the resource tables to a temporary root, and then loads everything through the
// game's own loaders. The steps depend on order: the normal run sets the baseline, files are saved
// before they are edited, and the logs are cleared just before the load so that later checks count
// its warnings only.
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer runtime's count
#endif

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

// Bytes the process holds on its heap now.
int64_t heap_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces malloc with its own allocator, so glibc's mallinfo2 would not see
    // these allocations.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // glibc serves large blocks by mmap and counts them in hblkhd, not in uordblks. Without the
    // sum, one giant array for an oversized tree could go unnoticed.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

constexpr int64_t kMax = INT64_MAX;
// Above INT64_MAX, which is about 9.22e18, so it can be written as a JSON number but fits no
// int64. It exercises the path from double to integer, while kMax exercises values that are
// already valid integers.
constexpr double kHuge = 1e19;

class OutOfRangeSaveTest : public 首关战斗Fixture {
protected:
    // The resource root is static state. Left pointing at res_, it would hand the altered tables
    // to whichever test runs next in this process.
    void TearDown() override {
        首关战斗Fixture::TearDown();
        engine::Resources::reset_root();
    }

    // One shard of slot 0 read, changed and written back.
    void edit(std::string_view shard, const std::function<void(Dictionary&)>& change) {
        // The account file is not a shard of a slot and has its own fixed path, so the name
        // "account" is caught before a shard path is built.
        const std::string path = shard == "account" ? std::string(SaveManager::账号文件路径)
                                                    : SaveManager::分片路径(SaveManager::当前槽位, shard);
        engine::JsonParseResult r = engine::Json::parse(engine::UserDir::read_text(path));
        // A failed ASSERT leaves only this function: the test is marked failed, but the caller
        // goes on to its next edit.
        ASSERT_TRUE(r.ok && r.value.is_dict()) << path;
        change(r.value.dict_ref());
        ASSERT_TRUE(engine::UserDir::write_atomic(path, engine::Json::write_compact(r.value)));
    }

    // The talent tables of the package with their sizes pushed far out.
    void huge_trees() {
        namespace fs = std::filesystem;
        const fs::path to = fs::path(res_.path()) / "数据";
        fs::create_directories(to);
        // The source is the current root, so the copy has to be finished before set_root below.
        // The whole folder is copied because the new root replaces the old one for every table,
        // not just the two changed here.
        for (const auto& e : fs::directory_iterator(fs::path(engine::Resources::root()) / "数据"))
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
        auto change = [&](const char* file, const char* key, const std::function<void(Dictionary&)>& f) {
            const std::string path = (to / file).string();
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            engine::JsonParseResult r = engine::Json::parse(text);
            ASSERT_TRUE(r.ok) << file;
            f(r.value.dict_ref().find(key)->dict_ref());
            // The stream is a temporary, closed at the end of this statement, so the text is
            // flushed before the tables are read again.
            std::ofstream(path) << engine::Json::write_compact(r.value);
        };
        change("地图天赋树.json", "地图天赋树", [](Dictionary& t) {
            // One node goes far out on x and another to the lowest int64 on y, so both axes and
            // both signs are covered. Sizing a canvas from the raw span would need 100,000,000
            // columns.
            Array nodes = t.get_array("技能列表");
            nodes[0].dict_ref().set("grid_x", 100000000);
            nodes[1].dict_ref().set("grid_y", INT64_MIN);
        });
        change("人物天赋树.json", "人物天赋树", [](Dictionary& t) { t.set("画布宽度", 1000000000); });
        engine::Resources::set_root(res_.path());
        // Must follow set_root: the talent configuration is read again here, this time from the
        // altered copies.
        gd()._加载天赋配置();
    }

    // Every value the issue of damaged saves names, far out of range.
    void write_out_of_range_save() {
        gd()._加载功法数据();  // the skills shard is read against the skill table
        gd().背包物品 = Array();
        ASSERT_TRUE(gd().添加物品("stone_001", "灵石", 1000, "灵石"));
        // Waits for the write, because the edits below read these same files straight back from
        // disk.
        ASSERT_TRUE(save().保存全部(SaveManager::当前槽位, SaveManager::写入::等待));
        edit(SaveManager::分片_角色, [](Dictionary& p) {
            p.set("reborn_count", kMax);
            // Mixes integers at the int64 end, a negative one and doubles such as 1e300, so
            // clamping is tried from both number types and at both ends.
            p.set("talent_data", Dictionary{{"人物天赋点", 1e300},
                                            {"地图天赋点", kMax},
                                            {"已获取人物天赋点", kMax},
                                            {"已获取地图天赋点", -kMax},
                                            {"上次天赋奖励转生", kMax},
                                            {"天赋等级", Dictionary{{"map_exp", 1e300},
                                                                    {"map_count", kMax},
                                                                    {"map_stone", kMax},
                                                                    {"w_hp", kMax},
                                                                    {"m_mp", kMax},
                                                                    {"w_regen", kMax},
                                                                    {"m_regen", kMax}}}});
            p.set("current_pet", Dictionary{{"name", "灵狐"},
                                            {"special_effects", Array{Dictionary{{"type", "speed_boost"}, {"value", kMax}},
                                                                      Dictionary{{"type", "attack_boost"}, {"value", -1e300}}}}});
        });
        edit(SaveManager::分片_进度, [](Dictionary& p) {
            Dictionary stats;
            for (const char* k : {"total_kills", "total_normal_kills", "total_elite_kills", "total_rare_kills",
                                  "total_boss_kills", "total_chest_kills", "total_gem_monster_kills", "total_clears",
                                  "total_deaths", "total_spend", "total_revives", "total_decomposes", "total_potions_used"})
                stats.set(k, kMax);
            // These three come after the loop on purpose: the first two replace the kMax it has
            // just set for the same keys.
            stats.set("total_deaths", -kMax);
            stats.set("total_revives", 1e300);
            stats.set("total_play_time", 1e300);
            p.set("total_stats", stats);
            p.set("highest_cleared_level", kMax);
        });
        edit("account", [](Dictionary& a) {
            for (const char* k : {"total_normal_kills", "total_elite_kills", "login_days", "consecutive_login_days"})
                a.set(k, kMax);
            a.set("total_boss_kills", 1e300);
        });
        edit(SaveManager::分片_背包, [](Dictionary& inv) {
            // The new entry is appended to the saved list and the list set back, so the materials
            // already there stay. The gem and equipment lists below are replaced outright.
            Array material = inv.get_array("material");
            material.push_back(Dictionary{{"id", "mat_herb_01"}, {"name", "灵草"}, {"count", kHuge}, {"type", "材料"}});
            inv.set("material", material);
            inv.set("gem", Array{Dictionary{{"id", "gem_damage_1_0000abcd"}, {"name", "增伤宝石"}, {"type", "宝石"},
                                            {"count", 1}, {"等级", kHuge}}});
            inv.set("equipment", Array{Dictionary{{"id", "equip_1_inst_1_1"}, {"name", "剑"}, {"type", "装备"}, {"count", 1},
                                                  {"quality", "蓝色"},
                                                  {"equip_data", Dictionary{{"name", "剑"}, {"slot", "武器"},
                                                                            {"quality", "蓝色"}, {"level", 1},
                                                                            {"强化等级", kHuge}}}}});
            // Starts from the saved worn set, so only the weapon slot changes.
            Dictionary worn = inv.get_dict("equipped");
            worn.set("武器", Dictionary{{"name", "剑"}, {"slot", "武器"}, {"quality", "蓝色"}, {"level", 1}, {"强化等级", kHuge}});
            inv.set("equipped", worn);
        });
        edit(SaveManager::分片_功法, [](Dictionary& s) {
            const Array gems{Dictionary{{"id", "gem_damage_1_0000abcd"}, {"等级", kHuge}}};
            s.set("unlocked", Array{Dictionary{{"id", "atk_001"}, {"level", kHuge}},
                                    Dictionary{{"id", "active_mag_001"}, {"level", kMax}}});
            // The same skill appears as unlocked, as equipped and in the gem memory, so its level
            // and its gem's level are out of range in each place they are stored. The two empty
            // dictionaries keep the list at four entries.
            s.set("equipped", Array{Dictionary{{"id", "atk_001"}, {"level", kHuge}, {"gems", gems}},
                                    Dictionary{{"id", "active_mag_001"}, {"level", kMax}}, Dictionary(), Dictionary()});
            s.set("gem_memory", Dictionary{{"atk_001", gems}});
        });
    }

    // A fight of some seconds with auto battle, then both talent trees opened and closed.
    void fight_and_trees() {
        gd().自动战斗开关 = true;  // the loaded settings may have switched it off
        gd().自动技能开关 = true;
        gd().倍速档位 = 3;
        战斗场景* s = 开战();
        ASSERT_NE(s, nullptr);
        advance(12.0);
        auto* map = root()->add_child(new 地图天赋场景());
        frame(2);
        // Copied before queue_free, since the node is gone once later frames have run.
        map_canvas_ = map->网格画布->size();
        map->queue_free();
        auto* person = root()->add_child(new 人物天赋场景());
        frame(2);
        person_canvas_ = person->网格画布->size();
        person->queue_free();
        // Lets the queued deletion of the last scene happen, so its nodes are not counted as
        // growth by the heap reading that follows.
        frame(2);
    }

    // Serves as the replacement resource root. As a member it outlives TearDown, which moves the
    // root away from it first.
    TempUserDir res_;
    engine::Vec2 map_canvas_, person_canvas_;
};

TEST_F(OutOfRangeSaveTest, AFightAndBothTreesOverOutOfRangeValuesStayInBoundsAndInMemory) {
    // A normal fight first: what the same steps grow the heap by.
    fight_and_trees();
    // Taken after one full run, so what is allocated once and kept is already there and the second
    // run shows the repeatable growth.
    const int64_t before_normal = heap_bytes();
    fight_and_trees();
    const int64_t normal_growth = heap_bytes() - before_normal;

    write_out_of_range_save();
    huge_trees();
    logs().clear();
    save().加载全部(SaveManager::当前槽位);
    // The account file lies outside the slot, so it is loaded by a call of its own.
    save()._加载_账号();
    frame();

    // Each file tells its clamps once.
    for (std::string_view shard : {SaveManager::分片_角色, SaveManager::分片_进度, SaveManager::分片_背包,
                                   SaveManager::分片_功法}) {
        const std::string line = "[SaveManager] " + SaveManager::分片路径(SaveManager::当前槽位, shard) + " 有 ";
        int lines = 0;
        for (const std::string& l : logs().texts(engine::LogChannel::WARNING))
            if (l.find(line) != std::string::npos) ++lines;
        // Several values in each of these shards are out of range, yet one line is expected: the
        // warnings are gathered per file, not written per value.
        EXPECT_EQ(lines, 1) << shard;
    }
    EXPECT_EQ(gd().转生次数(), 分片字段::转生次数上限);
    EXPECT_EQ(gd().累计普通怪击杀(), 分片字段::计数上限);
    EXPECT_EQ(gd().获取天赋等级("map_exp"), 分片字段::等级上限);
    EXPECT_EQ(gd().获取天赋等级("w_hp"), 分片字段::等级上限);

    // Read after the load, so the later check covers this fight's kills alone. It has to be below
    // INT64_MAX here, or no later count could be greater.
    const int64_t kills_before = gd().累计击杀();
    const int64_t before = heap_bytes();
    fight_and_trees();
    const int64_t growth = heap_bytes() - before;
    // The margin of 32 MiB, 33,554,432 bytes, absorbs ordinary variation between runs. Even one
    // byte for each of the 100,000,000 columns asked for would exceed it.
    EXPECT_LE(growth, normal_growth + 32 * 1024 * 1024) << "normal " << normal_growth << " bytes";
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[地图天赋] JSON 解析失败"));
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[人物天赋] JSON 解析失败"));
    for (const engine::Vec2 c : {map_canvas_, person_canvas_}) {
        // The limit applies to the canvas as laid out, while the table asks for a width of
        // 1,000,000,000 in the hero's tree.
        EXPECT_LE(c.x, 6400);
        EXPECT_LE(c.y, 6400);
    }
    // The fight killed, and the counters at the int64 end stayed there.
    EXPECT_GT(gd().累计击杀(), kills_before);
    // One more kill added to a counter at this value would overflow a signed int64, so equality
    // after the fight shows that counting stops at the top and does not wrap.
    EXPECT_EQ(gd().累计普通怪击杀(), INT64_MAX);
    EXPECT_EQ(gd().累计boss击杀(), INT64_MAX);
}

}  // namespace
}  // namespace test
