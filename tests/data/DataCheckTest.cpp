/*
 * Runs DataChecker on the shipped tables and on copies that each carry one planted error. The
 * tables are loaded once; a test clones them, alters the clone through dictionary and array
 * handles that share storage with its tables, then calls check() and searches the issues. The
 * clean tables must produce no issue at all, which is what ties an issue in a planted case to its
 * own change. Record ids used in the cases must exist in the shipped data, or the lookup helpers
 * fail the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/DataChecker.h"
#include "engine/core/Variant.h"

using datacheck::DataChecker;
using datacheck::DataIssue;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

std::string res_dir() {
    // The environment variable wins over the path fixed at build time, so the same binary can be
    // pointed at another data tree.
    const char* d = std::getenv("ZELVORAN_RES_DIR");
    return d ? d : ZELVORAN_SOURCE_DIR;
}

// A file that cannot be opened yields an empty string instead of an error, so a caller has to test
// the content. Binary mode keeps the bytes and line endings as stored.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string listing(const std::vector<DataIssue>& issues) {
    std::string s;
    for (const auto& i : issues) s += "  " + DataChecker::format(i) + "\n";
    return s;
}

// The shipped tables, loaded once; every fixture works on a deep copy.
const DataChecker& shipped() {
    // The lambda runs on the first call only. The result is handed out as const, so a test has to
    // clone it before it can alter a table.
    static DataChecker c = [] {
        DataChecker d;
        d.load_dir(res_dir() + "/数据");
        d.set_resource_root(res_dir());
        return d;
    }();
    return c;
}

// The returned Dictionary shares its storage with the record, so a set or erase on it changes the
// table under test; a case that needs a separate record calls duplicate(true) first. A miss marks
// the test as failed but still returns an empty dictionary, so the caller's chained call has
// something to act on.
Dictionary find(const Variant& list, const char* key, const Variant& id) {
    for (const auto& r : list.as_array())
        if (r.is_dict() && r.dict_ref().get(key) == id) return r.dict_ref();
    ADD_FAILURE() << "fixture record not found: " << id.to_text();
    return Dictionary();
}

// The Array is passed by value yet is a handle to shared storage, so the removal is seen in the
// table. Only the first match goes, and returning at once avoids continuing over indices that have
// shifted.
void erase_where(Array list, const char* key, const Variant& id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].is_dict() && list[i].dict_ref().get(key) == id) {
            list.remove_at(i);
            return;
        }
    ADD_FAILURE() << "fixture record not found: " << id.to_text();
}

Array skills(DataChecker& d) { return d.table("功法.json").as_dict().get_array("skills"); }
Dictionary skill(DataChecker& d, const char* id) { return find(skills(d), "id", id); }

}  // namespace

TEST(DataCheck, ShippedTablesAreConsistent) {
    DataChecker d = shipped().clone();
    auto issues = d.check();
    EXPECT_TRUE(issues.empty()) << issues.size() << " problem(s) in the shipped data:\n" << listing(issues);
    // The game ships no art; pictures are drawn as stand-ins, so missing files are only reported.
    if (!d.missing_resources().empty())
        std::cout << "[数据] " << d.missing_resources().size()
                  << " resource path(s) name no packaged file yet (drawn as stand-ins)\n";
}

TEST(DataCheck, CloneIsDeep) {
    DataChecker d = shipped().clone();
    // If clone() shared its records, this erase would reach the tables behind shipped(), the
    // second clone would lack the key too, and other tests would start from damaged data.
    skill(d, "atk_002").erase("category");
    DataChecker again = shipped().clone();
    EXPECT_TRUE(skill(again, "atk_002").has("category"));
}

TEST(DataCheck, PrivacyTextIsShipped) {
    std::string text = read_text(res_dir() + "/数据/隐私政策.txt");
    // Stops here when the text is missing, so the two searches below do not add failures of their
    // own.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("感谢您选择《Zelvoran》！"), std::string::npos);
    EXPECT_NE(text.find("同意并继续"), std::string::npos);
}

TEST(DataCheck, UnparsableAndMissingFilesAreReportedByName) {
    DataChecker d = shipped().clone();
    // Replaces the text of one table in the clone. The test then looks for one matching issue
    // instead of an exact list, so follow-on issues from the unread table do not matter.
    d.set_text("功法.json", read_text(res_dir() + "/tests/data/fixtures/broken.json"));
    DataChecker empty;
    empty.load_dir(res_dir() + "/tests/data/fixtures/no_such_folder");
    auto issues = d.check();
    bool parse = false;
    // The message only has to contain this text, so the checker is free to add more after the line
    // number.
    for (const auto& i : issues) parse |= i.file == "功法.json" && i.message.find("not valid JSON at line 3") != std::string::npos;
    EXPECT_TRUE(parse) << listing(issues);
    auto none = empty.check();
    size_t missing = 0;
    for (const auto& i : none) missing += i.message == "file missing or unreadable";
    // Compared with the checker's own list of names instead of a fixed number, so the expectation
    // follows when a table is added.
    EXPECT_EQ(missing, DataChecker::table_names().size());
}

// Each case plants one error in a copy of the shipped tables; the check must name it by
// file, record and key.
struct Planted {
    // Shown in the failure output; it takes no part in the match.
    const char* what;
    // Applied to a fresh clone, so one case cannot influence another.
    std::function<void(DataChecker&)> plant;
    // File, record and key are compared for equality, so they must be spelled as the checker
    // spells them, for example "Boss列表#0" for an entry named by its position.
    const char* file;
    const char* record;
    const char* key;
};

// GoogleTest finds this function through argument-dependent lookup; without it, a failing case
// would be printed as raw bytes.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.what; }

class DataCheckPlanted : public ::testing::TestWithParam<Planted> {};

TEST_P(DataCheckPlanted, IsReported) {
    const Planted& p = GetParam();
    DataChecker d = shipped().clone();
    p.plant(d);
    auto issues = d.check();
    bool found = false;
    // One issue that matches all three fields is enough, because a single change can break several
    // rules at once.
    for (const auto& i : issues) found |= i.file == p.file && i.record == p.record && i.key == p.key;
    EXPECT_TRUE(found) << p.what << ": expected a problem at " << p.file << " [" << p.record << "] \"" << p.key
                       << "\", got:\n"
                       << listing(issues);
}

// The file in a case is the one the issue is reported against, which can differ from the one
// altered: taking gem_cd_1 out of 掉落物品.json is expected under 技能辅助宝石.json. A new case needs a
// change whose issue can be told by these three fields alone.
const Planted kPlanted[] = {
    {"top-level form", [](DataChecker& d) { d.set("掉落物品.json", Dictionary()); }, "掉落物品.json", "", ""},
    {"missing key", [](DataChecker& d) { skill(d, "atk_002").erase("category"); }, "功法.json", "atk_002", "category"},
    {"wrong type", [](DataChecker& d) { skill(d, "atk_002").set("max_level", "20"); }, "功法.json", "atk_002", "max_level"},
    {"duplicate id", [](DataChecker& d) { skills(d).push_back(skill(d, "aura_002").duplicate(true)); }, "功法.json",
     "aura_002", "id"},
    {"item id in two item files",
     [](DataChecker& d) {
         // The copy puts hjs_00005 into both item files, and the issue is expected on the stone
         // list's record, not on the added one.
         d.table("掉落物品.json").as_array().push_back(find(d.table("换界石列表.json"), "编号", "hjs_00005").duplicate(true));
     },
     "换界石列表.json", "hjs_00005", "编号"},
    {"hard-coded skill missing", [](DataChecker& d) { erase_where(skills(d), "id", "atk_001"); }, "功法.json", "atk_001",
     "id"},
    {"hard-coded item missing", [](DataChecker& d) { erase_where(d.table("掉落物品.json").as_array(), "编号", "refine_stone"); },
     "掉落物品.json", "refine_stone", "编号"},
    {"retired id",
     [](DataChecker& d) {
         // A renamed duplicate is added and the original stays, so nothing that refers to
         // skill_shard_004 loses its target. The expected key is 启用, although the case changes
         // only 编号.
         Dictionary s = find(d.table("掉落物品.json"), "编号", "skill_shard_004").duplicate(true);
         s.set("编号", "scroll_001");
         d.table("掉落物品.json").as_array().push_back(s);
     },
     "掉落物品.json", "scroll_001", "启用"},
    {"reserved prefix",
     [](DataChecker& d) {
         // The duplicate keeps the other fields of mat_herb_01, so its new id is what sets it
         // apart from an accepted record.
         Dictionary s = find(d.table("掉落物品.json"), "编号", "mat_herb_01").duplicate(true);
         s.set("编号", "relic_herb");
         d.table("掉落物品.json").as_array().push_back(s);
     },
     "掉落物品.json", "relic_herb", "编号"},
    {"stack limit too small", [](DataChecker& d) { find(d.table("掉落物品.json"), "编号", "stone_001").set("堆叠上限", 99); },
     "掉落物品.json", "stone_001", "堆叠上限"},
    {"drop chance out of range", [](DataChecker& d) { find(d.table("掉落物品.json"), "编号", "skill_001").set("掉落概率", 1.5); },
     "掉落物品.json", "skill_001", "掉落概率"},
    {"stone kept out of the common roll",
     [](DataChecker& d) { find(d.table("换界石列表.json"), "编号", "hjs_00001").set("仅特殊事件", "none"); }, "换界石列表.json",
     "hjs_00001", "仅特殊事件"},
    {"quest reward names no item",
     [](DataChecker& d) {
         // Index 1 is the second reward, and the expected key repeats that zero-based index as
         // rewards[1].item_id.
         find(d.table("任务配置.json"), "id", "daily_battle").get_array("rewards")[1].dict_ref().set("item_id", "no_such");
     },
     "任务配置.json", "daily_battle", "rewards[1].item_id"},
    {"quest reward of the wrong type",
     [](DataChecker& d) {
         // The type is altered here, yet the issue is expected at item_id, so the pair is reported
         // under the key that names the item.
         find(d.table("任务配置.json"), "id", "daily_gain").get_array("rewards")[0].dict_ref().set("item_type", "材料");
     },
     "任务配置.json", "daily_gain", "rewards[0].item_id"},
    {"quest after a daily chain",
     [](DataChecker& d) { find(d.table("任务配置.json"), "id", "ach_clear_1").set("prev", "loop_daily_kill"); },
     "任务配置.json", "ach_clear_1", "prev"},
    {"market goods of the wrong type",
     [](DataChecker& d) {
         // Goods are nested in a category, so the expected record joins both levels: the category
         // id and the goods' name give "material/强化石".
         Dictionary cat = find(d.table("集市兑换列表.json").as_dict().get("categories"), "id", "material");
         find(cat.get("items"), "name", "强化石").set("item_type", "材料");
     },
     "集市兑换列表.json", "material/强化石", "item_id"},
    {"gem without its drop definition",
     [](DataChecker& d) { erase_where(d.table("掉落物品.json").as_array(), "编号", "gem_cd_1"); }, "技能辅助宝石.json",
     "gem_cd_1", "编号"},
    {"gem grows a key it lacks",
     [](DataChecker& d) {
         Dictionary g = find(d.table("技能辅助宝石.json").as_dict().get("宝石列表"), "编号", "gem_damage_1");
         // Each get_dict hands back a shared handle, so the set reaches the gem's own table. The
         // expected key spells the same path with dots.
         g.get_dict("升级").get_dict("每级").set("范围加成", 1);
     },
     "技能辅助宝石.json", "gem_damage_1", "升级.每级.范围加成"},
    {"skill cost row missing",
     [](DataChecker& d) { erase_where(skill(d, "atk_001").get_dict("upgrade").get_array("costs"), "level", 7); }, "功法.json",
     "atk_001", "upgrade.costs"},
    {"unknown target mode", [](DataChecker& d) { skill(d, "active_phy_001").get_dict("effects").set("target", "leap"); },
     "功法.json", "active_phy_001", "effects.target"},
    {"aura above the migration cap", [](DataChecker& d) { skill(d, "aura_004").set("max_level", 20); }, "功法.json",
     "aura_004", "max_level"},
    {"map enemy names no template",
     [](DataChecker& d) {
         // The map is looked up by the integer 1, while the issue names its record as the text
         // "1".
         find(d.table("关卡配置.json"), "编号", 1).get_array("敌人")[0].dict_ref().set("模板编号", 99);
     },
     "关卡配置.json", "1", "敌人[0].模板编号"},
    {"unknown terrain", [](DataChecker& d) { find(d.table("关卡配置.json"), "编号", 2).set("地形", "火山"); }, "关卡配置.json", "2",
     "地形"},
    {"stage size out of bounds",
     [](DataChecker& d) {
         // Only the maximum is changed, to 60, but the issue is expected at 宽度最小值, so a bad pair
         // is reported under its lower bound.
         find(d.table("关卡配置.json"), "编号", 3).get_array("阶段")[0].dict_ref().set("宽度最大值", 60);
     },
     "关卡配置.json", "3", "阶段[0].宽度最小值"},
    {"tier ids with a gap", [](DataChecker& d) { d.table("世界难度配置.json").as_array()[3].dict_ref().set("id", 7); },
     "世界难度配置.json", "7", "id"},
    {"final map opened too early",
     [](DataChecker& d) { d.table("世界难度配置.json").as_array()[2].dict_ref().get_array("开放地图").push_back(15); },
     "世界难度配置.json", "2", "开放地图"},
    {"stone without modifier",
     [](DataChecker& d) { erase_where(d.table("地图修饰器配置.json").as_array(), "编号", "hjs_00009"); }, "换界石列表.json",
     "hjs_00009", "编号"},
    {"modifier without stone", [](DataChecker& d) { erase_where(d.table("换界石列表.json").as_array(), "编号", "hjs_00009"); },
     "地图修饰器配置.json", "hjs_00009", "编号"},
    {"fraction written as a range",
     [](DataChecker& d) {
         // The array takes the place of the stored value, so the form of the entry is at fault and
         // not the size of a number.
         find(d.table("地图修饰器配置.json"), "编号", "hjs_00005").get_dict("效果").set("金币倍率", Array{1, 2});
     },
     "地图修饰器配置.json", "hjs_00005", "效果.金币倍率"},
    {"name bands with a gap",
     [](DataChecker& d) { d.table("怪物配置.json").as_dict().get_dict("怪物名称池").erase("301-600"); }, "怪物配置.json",
     "怪物名称池", ""},
    {"configured boss names no template",
     [](DataChecker& d) { d.table("怪物配置.json").as_dict().get_array("Boss列表")[0].dict_ref().set("模板编号", 42); },
     "怪物配置.json", "Boss列表#0", "模板编号"},
    {"quality never rolls",
     [](DataChecker& d) {
         // The entry itself stays in the table; with a weight of 0 it would have no share in a
         // weighted roll.
         d.table("怪物配置.json").as_dict().get_dict("品质倍率表").get_dict("蓝色").set("生成权重", 0);
     },
     "怪物配置.json", "品质倍率表.蓝色", "生成权重"},
    {"reserved buff id",
     [](DataChecker& d) {
         // Duplicating leaves buff_shield in place, which matters because its absence is an issue
         // of its own, as the next case shows.
         Dictionary b = find(d.table("buff配置.json").as_dict().get("buffs"), "id", "buff_shield").duplicate(true);
         b.set("id", "buff_寒冰攻击");
         d.table("buff配置.json").as_dict().get_array("buffs").push_back(b);
     },
     "buff配置.json", "buff_寒冰攻击", "id"},
    {"aura shield without its buff",
     [](DataChecker& d) { erase_where(d.table("buff配置.json").as_dict().get_array("buffs"), "id", "buff_shield"); },
     "buff配置.json", "buff_shield", "id"},
    {"special monster missing", [](DataChecker& d) { d.table("特殊怪物属性.json").as_dict().erase("宝箱怪"); }, "特殊怪物属性.json",
     "宝箱怪", ""},
    {"portal chance unlisted",
     [](DataChecker& d) {
         erase_where(d.table("特殊事件配置.json").as_dict().get_array("事件列表"), "类型", "monster_portal");
     },
     "特殊事件配置.json", "monster_portal", "类型"},
    {"first boss strike is an active skill",
     [](DataChecker& d) { find(d.table("boss技能列表.json"), "id", "boss_slam").set("类型", 2); }, "boss技能列表.json",
     "boss_slam", "类型"},
    {"talent prerequisite names nothing",
     [](DataChecker& d) {
         Dictionary t = d.table("人物天赋树.json").as_dict().get_dict("人物天赋树").get_array("技能树列表")[0].as_dict();
         // set replaces the whole prerequisite list, so "nope" becomes its sole entry.
         find(t.get("技能列表"), "id", "w_atk").set("前置", Array{"nope"});
     },
     "人物天赋树.json", "w_atk", "前置"},
    {"talent prerequisites in a cycle",
     [](DataChecker& d) {
         Dictionary t = d.table("人物天赋树.json").as_dict().get_dict("人物天赋树").get_array("技能树列表")[0].as_dict();
         // Pointing w_hp at w_atk closes a loop through the prerequisites already in the data. The
         // issue is expected at w_atk although w_hp was altered, so the record named is one member
         // of the loop, not the place of the change.
         find(t.get("技能列表"), "id", "w_hp").set("前置", Array{"w_atk"});
     },
     "人物天赋树.json", "w_atk", "前置"},
    {"fixed map talent with an effect key",
     [](DataChecker& d) {
         find(d.table("地图天赋树.json").as_dict().get_dict("地图天赋树").get("技能列表"), "id", "map_refine")
             .set("效果键", "地图经验_百分比");
     },
     "地图天赋树.json", "map_refine", "效果键"},
    {"rebirth unlock of an unknown key",
     [](DataChecker& d) {
         // The unlock list is extended, not replaced, so its valid entries stay. The record is
         // named by list and zero-based position, 解锁配置#0, matching the [0] used here.
         d.table("转生配置.json").as_dict().get_array("解锁配置")[0].dict_ref().get_array("解锁").push_back("力量_百分比");
     },
     "转生配置.json", "解锁配置#0", "解锁"},
    {"rebirth grants more points than the repair keeps",
     [](DataChecker& d) {
         // The record is just the outer section; the remaining path goes into the key as
         // 人物天赋点.基础值.
         d.table("转生配置.json").as_dict().get_dict("天赋奖励配置").get_dict("人物天赋点").set("基础值", 2);
     },
     "转生配置.json", "天赋奖励配置", "人物天赋点.基础值"},
    {"title bonus no reader knows",
     [](DataChecker& d) { find(d.table("称号.json"), "id", "title_realm_02").get_dict("加成").set("力量", 5); }, "称号.json",
     "title_realm_02", "加成.力量"},
    {"pet names no pet skill",
     [](DataChecker& d) {
         find(d.table("灵宠配置.json").as_dict().get("pets"), "id", "pet_fox").set("skills", Array{"ps_none"});
     },
     "灵宠配置.json", "pet_fox", "skills"},
    {"wing the hero cannot show",
     [](DataChecker& d) { erase_where(d.table("翅膀列表.json").as_dict().get_array("wings"), "id", "恶魔翅膀"); },
     "翅膀列表.json", "恶魔翅膀", "id"},
    {"combining rule with two ingredients",
     [](DataChecker& d) {
         Dictionary r = d.table("物品合成规则表.json").as_dict().get_array("合成规则")[0].as_dict();
         // r shares storage with the first rule, so the push changes the table itself. mat_herb_01
         // exists in the drop table, so the extra entry does not fail as an unknown item.
         r.get_array("消耗材料").push_back(Dictionary{{"编号", "mat_herb_01"}, {"数量", 1}});
     },
     "物品合成规则表.json", "合成规则#0", "消耗材料"},
    {"enhancement level without a row",
     [](DataChecker& d) {
         Array rows = d.table("强化装备材料表.json").as_dict().get_dict("品质").get_dict("太古").get_array("每级");
         // Index 9 is the tenth row. The rows after it move up, so a gap shows in the levels they
         // state, not as an empty slot.
         rows.remove_at(9);
     },
     "强化装备材料表.json", "太古", "每级"},
    {"update log does not start with the game version",
     [](DataChecker& d) { d.table("更新日志.json").as_array()[0].dict_ref().set("版本号", "0.2.9"); }, "更新日志.json", "0.2.9",
     "版本号"},
    {"resource path outside 资源",
     [](DataChecker& d) { skill(d, "atk_003").set("icon", "icons/ice.png"); }, "功法.json", "atk_003", "icon"},
};

INSTANTIATE_TEST_SUITE_P(EachKind, DataCheckPlanted, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<Planted>& info) {
                             // Names are built from the position because GoogleTest accepts only
                             // letters, digits and underscores, while the descriptions contain
                             // spaces. Inserting a case in the middle therefore renumbers those
                             // after it.
                             return "Case" + std::to_string(info.index);
                         });

// The fallback boss road: with the configured list emptied (a remote copy could do that),
// every boss comes from the map and stage entries, which must all name boss templates.
TEST(DataCheck, FallbackBossRoadResolves) {
    DataChecker d = shipped().clone();
    // Clearing empties the list but leaves its key in place, so the checker meets an empty list
    // and not a missing one.
    d.table("怪物配置.json").as_dict().get_array("Boss列表").clear();
    auto issues = d.check();
    // An assertion that stops the test, since issues[0] below would be out of bounds on an empty
    // result. Exactly one issue means the emptied list is reported and the fallback entries raise
    // nothing further.
    ASSERT_EQ(issues.size(), 1u) << listing(issues);
    EXPECT_EQ(issues[0].record, "Boss列表");
    size_t with_boss = 0;
    for (const auto& m : d.table("关卡配置.json").as_array()) {
        Variant entry = m.as_dict().get("首领");
        // The entry may be an array or a single dictionary. A dictionary or a non-empty array adds
        // 1 for its map; an empty array or any other kind of value adds 0, which makes the total
        // fall short of the number of maps.
        with_boss += entry.is_array() ? !entry.array_ref().empty() : entry.is_dict();
    }
    EXPECT_EQ(with_boss, d.table("关卡配置.json").as_array().size()) << "every map names a fallback boss";
}
