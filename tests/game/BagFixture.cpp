/*
 * Gives each test a started game whose resource root is an empty temporary folder, so the tables
 * it reads are the ones the test supplies. Tables come in as files under that root or as remote
 * copies, and the cached enhancement configuration is dropped whenever its source changes. The
 * other helpers build item records and put them in the bag, either through the game's own add call
 * or straight into the list.
 */
#include "game/BagFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "game/装备强化.h"
#include "platform/RemoteConfig.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace test {

void BagFixture::SetUp() {
    res_dir_ = make_temp_dir("res");
    // The root must change before the base set-up starts the game, or start-up would read tables
    // from the former root.
    engine::Resources::set_root(res_dir_);
    装备强化::_清除配置缓存();
    GameFixture::SetUp();
}

void BagFixture::TearDown() {
    // The game goes down first, while its root still exists; the folder is deleted last, and the
    // error code keeps a failed delete from throwing.
    GameFixture::TearDown();
    装备强化::_清除配置缓存();
    engine::Resources::reset_root();
    std::error_code ec;
    std::filesystem::remove_all(res_dir_, ec);
}

void BagFixture::write_resource(std::string_view path, std::string_view text) {
    const std::filesystem::path p = std::filesystem::path(res_dir_) / std::filesystem::path(std::string(path));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void BagFixture::load_catalogue() {
    auto def = [](std::string_view id, std::string_view name, int64_t limit) {
        return Dictionary{{"编号", id}, {"名称", name}, {"分类", "材料"}, {"品质", "蓝色"},
                          {"颜色代码", "#3498db"}, {"图标", "资源/掉落物/x.png"}, {"描述", "d"}, {"堆叠上限", limit}};
    };
    remote().设置远程副本("数据/掉落物品.json",
                          Array{def("stone_001", "灵石", 99999999), def("revive_stone", "复活石", 99),
                                def("enhance_stone", "强化石", 999999), def("refine_stone", "洗练石", 999999),
                                def("gem_essence", "宝石精华", 999999), def("mat_a", "材料甲", 10)});
    remote().设置远程副本("数据/换界石列表.json", Array{Dictionary{{"编号", "hjs_00001"},
                                                                    {"名称", "普通怪物石"},
                                                                    {"分类", "换界石"},
                                                                    {"品质", "白色"},
                                                                    {"堆叠上限", 9999}}});
    // The names are read again only after both copies are in place.
    gd()._加载物品名称表();
}

void BagFixture::set_enhance_table(const Variant& table) {
    remote().设置远程副本(装备强化::强化配置路径, table);
    // Without this, a table cached by an earlier call could still be used.
    装备强化::_清除配置缓存();
}

Dictionary BagFixture::equipment(std::string_view quality, std::string_view grade, int64_t enhance,
                                 const Array& affixes) {
    return Dictionary{{"name", std::string(quality) + "剑"},
                      {"slot", "武器"},
                      {"quality", quality},
                      {"special_quality", grade},
                      {"等级", 1},
                      {"强化等级", enhance},
                      {"base_stats", Dictionary{{"攻击力", 10}}},
                      {"词条", affixes}};
}

Dictionary BagFixture::add_equipment(std::string_view quality, std::string_view grade, int64_t enhance) {
    EXPECT_TRUE(gd().添加物品("equip_weapon_1", std::string(quality) + "剑", 1, "装备",
                              equipment(quality, grade, enhance)));
    // Relies on the new item being last in the bag. EXPECT_TRUE records a refusal but does not
    // stop here.
    return gd().背包物品.back().as_dict();
}

Dictionary BagFixture::add_relic(std::string_view quality, bool locked) {
    Dictionary rec{{"name", "遗物"}, {"quality", quality}, {"锁定", locked}, {"词条", Array{}}};
    EXPECT_TRUE(gd().添加物品("relic_1", "遗物", 1, "遗物", rec));
    return gd().背包物品.back().as_dict();
}

void BagFixture::fill(std::string_view type, int64_t n) {
    // Counts up from what the category already holds: with 3 present and n = 5 it adds the entries
    // numbered 3 and 4, and with 5 or more it adds none.
    for (int64_t i = gd().获取分类物品数(GlobalData::类型分类(type)); i < n; ++i) {
        const std::string id = "fill_" + std::string(type) + "_" + std::to_string(i);
        // Pushed directly, so the checks and stacking of 添加物品 play no part.
        gd().背包物品.push_back(Dictionary{{"id", id}, {"name", id}, {"count", 1}, {"type", type}});
    }
}

int64_t BagFixture::count_type(std::string_view type) {
    int64_t n = 0;
    // Counts bag entries, not pieces: a stack of 50 adds one.
    for (const Variant& v : gd().背包物品) n += v.as_dict().get_string("type") == type ? 1 : 0;
    return n;
}

}  // namespace test
