/*
 * Holds the game's JSON tables in memory and checks them for wrong types, broken references and
 * gaps in feature coverage. Text enters through load_dir or set_text and is parsed into tables_,
 * or leaves a message in load_errors_; set and table put in or expose values directly. check()
 * clears the results of the last run and walks the tables in a fixed order, since the item, map
 * and template checks fill id indexes that later checks look up. Findings go through Ctx::error
 * and issue into issues_, while well-formed image paths without a file go to missing_resources_.
 * Besides single records, many checks gather what was used and complain when no record exercises a
 * known mode, key or type.
 */
#include "data/DataChecker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Strings.h"

namespace datacheck {

using engine::Array;
using engine::Dictionary;
using engine::Json;
using engine::Variant;
using engine::str::begins_with;
using engine::str::contains;
using engine::str::ends_with;

namespace {

// The values check_def accepts for 分类, compared as exact text. The same words come back in
// item_type_, so references that name a type are matched against them too.
const std::set<std::string> kItemCategories = {"灵石", "材料", "消耗品", "装备材料", "宝石材料",
                                                "宝石", "功法", "功法残卷", "换界石", "药剂材料"};
// Used in three places: a map's 地形, the 覆盖地形 effect of a stone, and the coverage rule that each
// terrain appears on at least one map. A name added here makes the check fail until some map uses
// it.
const std::set<std::string> kTerrains = {"草地", "遗迹", "村庄", "地穴", "沙漠", "雪地", "海边", "裂隙"};
// Works both ways in check_skills: a cast skill's target must be listed here, and each mode listed
// must be used by some cast skill. Adding a mode therefore needs a skill that shows it.
const std::set<std::string> kTargets = {"single", "aoe", "leap_smash", "single_shot", "multi_dash",
                                        "chain", "afterimage_burst", "fire_wall", "bomb_shot", "heaven_punishment"};
// The same two-way rule as for the target modes, applied to proc_type of the basic-attack skills.
const std::set<std::string> kProcs = {"cleave", "lightning_chain", "atk_buff", "afterimage",
                                      "summon_assistant", "gun_shot", "mp5_shot"};
// An unknown category is an error, and check_skills also wants at least one skill of each
// category. The category decides which further rules a skill has to meet.
const std::set<std::string> kSkillCategories = {"普通攻击功法", "主动技能", "心法", "光环功法"};
const std::set<std::string> kSkillQualities = {"普通", "精品", "稀有", "史诗", "传说"};
// Each gem type must be used by at least one gem, so a new entry here also needs a new gem record.
const std::set<std::string> kGemTypes = {"触发", "增伤", "增益", "辅助", "扩域", "急速", "节灵", "组合", "专属"};
// Keys allowed in a gem's 效果 and in its milestone bonuses. Only the keys under 效果 count towards
// the rule that each effect is used; a key found solely in a milestone does not satisfy it.
const std::set<std::string> kGemEffects = {"伤害加成", "冷却降低", "灵力消耗降低", "触发概率加成", "范围加成",
                                           "残影数量", "子弹数量", "环射", "目标加成"};
// Effect keys a stone may carry. 覆盖地形 is the one that takes a terrain name; the others take a
// number or, if they are also in kModifierWholeKeys, a range.
const std::set<std::string> kModifierKeys = {"地图尺寸增加", "金币倍率", "经验倍率", "覆盖地形",
                                             "额外怪物数_白色", "额外怪物数_蓝色", "额外怪物数_黄色",
                                             "额外Boss数量", "攻击加成", "防御加成", "移速加成", "幸运加成"};
// The subset whose plain values must be whole and which may be written as a [low, high] range. A
// range rolls a whole number, so a fractional key such as 金币倍率 is kept out of this set.
const std::set<std::string> kModifierWholeKeys = {"地图尺寸增加", "额外怪物数_白色", "额外怪物数_蓝色",
                                                  "额外怪物数_黄色", "额外Boss数量", "幸运加成"};
// Accepted in both talent trees, but the rule that each key is used counts the character trees
// alone. A map talent with one of these keys passes without helping that coverage.
const std::set<std::string> kCharacterTalentKeys = {
    "基础生命值_固定", "最大生命值_百分比", "攻击力_百分比", "防御力_百分比", "最大灵力_百分比", "攻击范围_固定",
    "攻击目标数_固定", "伤害减免_百分比", "闪避率上限_百分比", "格挡率_百分比", "格挡伤害减免_百分比",
    "技能伤害_百分比", "神罚伤害_百分比", "神罚目标数_固定", "闪电连锁数_固定", "破甲_固定", "破甲_百分比",
    "移动速度_百分比", "攻击速度_百分比", "暴击率_百分比", "暴击伤害_百分比", "灵力恢复_固定", "经验加成_百分比"};
// Accepted in the map tree only, and each key must be used there by at least one talent.
const std::set<std::string> kMapTalentKeys = {
    "地图怪物数量_加成", "地图经验_百分比", "地图灵石掉落_百分比", "地图Boss概率_百分比", "地图Boss红装_概率",
    "地图特殊事件_概率", "地图Boss遗物_概率", "地图Boss蓝遗物_概率", "地图Boss黄遗物_概率", "地图Boss橙遗物_概率",
    "地图Boss橙遗物_五词条概率", "地图普通怪换界石_变经验几率", "地图魔法怪换界石_变经验几率",
    "地图Boss换界石_变经验几率"};
// Map talents recognised by id instead of by effect key. Each must exist in the map tree with an
// empty 效果键, because a key would count the effect a second time.
const std::vector<std::string> kFixedMapTalents = {"map_refine", "map_stone_plus_exp_minus",
                                                   "map_stone_minus_exp_plus", "map_boss_red_upgrade"};
// Keys allowed under 固定属性基础值. They are kept apart from the percentage keys because the two tables
// have different shapes: here each key maps straight to a number.
const std::set<std::string> kRebirthFlat = {"最大生命值_固定", "生命值_固定", "攻击力_固定", "防御力_固定", "最大灵力_固定"};
// Keys allowed under 百分比基础表, where each key maps to an object with a base, a growth per rebirth
// and a maximum.
const std::set<std::string> kRebirthPct = {"最大生命值_百分比", "攻击力_百分比", "防御力_百分比", "伤害减免_百分比",
                                           "移动速度_百分比", "暴击率_百分比", "暴击伤害_百分比", "经验加成_百分比",
                                           "掉落加成_百分比", "最大灵力_百分比"};
// The special-affix names the fight matches title bonuses against.
const std::vector<std::string> kAffixNames = {
    "旋风斩范围", "火球术目标数", "崩山击范围", "火墙范围", "旋风斩伤害", "崩山击伤害", "火球术伤害", "火墙伤害",
    "烈火刀法目标数", "烈火刀法概率", "雷霆刀法目标数", "雷霆刀法概率", "分身攻击目标数", "分身攻击概率",
    "分身攻击段数", "快来帮忙分身数", "快来帮忙时长", "快来帮忙伤害", "我发飙了残影", "我发飙了伤害", "普攻距离",
    "Buff持续时间", "火墙数量", "闪电链连锁数", "闪电链伤害", "闪电链范围", "开枪范围", "开枪子弹", "开枪伤害",
    "寒冰剑法穿透", "寒冰剑法概率", "MP5子弹", "MP5伤害"};
// Compared with a bonus key as a whole, unlike the affix names above, which only have to occur
// somewhere inside the key.
const std::set<std::string> kTitleFlatKeys = {"基础生命值", "基础攻击力", "基础灵力", "移速百分比",
                                              "全技能伤害", "全技能范围", "全技能连锁"};
// All of these are known types, yet check_pets_wings still reports defense_boost, crit_rate_boost
// and crit_damage_boost on a pet, because they are ignored there. Listing them gives the author
// the more precise message.
const std::set<std::string> kPetEffects = {"attack_boost", "speed_boost", "hp_boost", "defense_boost",
                                           "crit_rate_boost", "crit_damage_boost", "exp_boost"};
// The pet set without exp_boost. For wings each type is accepted, and each must be granted by at
// least one wing.
const std::set<std::string> kWingEffects = {"attack_boost", "speed_boost", "hp_boost", "defense_boost",
                                            "crit_rate_boost", "crit_damage_boost"};
// The event names a quest may count. Each must be used by some quest, so a new event needs a quest
// to go with it.
const std::set<std::string> kQuestEvents = {"战斗通关", "获得灵石", "角色等级", "学习功法", "功法操作",
                                            "分解装备", "使用药剂", "消耗灵石", "击杀怪物", "装备收集"};
// Buff ids the code builds by itself. A configured buff with one of these ids is reported as a
// clash.
const std::set<std::string> kReservedBuffs = {"buff_寒冰攻击", "buff_灵宠攻击", "dynamic_攻击力", "dynamic_防御力",
                                              "dynamic_攻击速度", "dynamic_移动速度", "dynamic_暴击率",
                                              "dynamic_生命回复"};
// Compared as plain text and not parsed, so the overlap of 1-10 and 1-30 does not matter. Bands
// outside this set are reported, and so is each band of the set that the pool lacks.
const std::set<std::string> kBossNameBands = {"1-10", "1-30", "31-60", "61-100", "101-150",
                                              "151-200", "201-250", "251-500"};
// Names the built-in affix tables target, with the mechanic each must have.
struct NamedSkill {
    // Matched exactly against a skill's name. Renaming a skill in the catalogue without changing
    // this entry shows up as a name found 0 times.
    const char* name;
    const char* fixed_id;  // "" when the id is ours
    const char* category;
    const char* proc;      // basic-attack proc, or ""
    const char* target;    // cast target mode, or ""
};
// An empty field switches its comparison off. 烈火刀法 must have the id atk_001, its category and the
// proc cleave, while 旋风斩 is held only to its id and category. The category is filled in for each
// row and is always compared.
const NamedSkill kNamedSkills[] = {
    {"烈火刀法", "atk_001", "普通攻击功法", "cleave", ""},
    {"雷霆刀法", "atk_002", "普通攻击功法", "lightning_chain", ""},
    {"寒冰剑法", "", "普通攻击功法", "atk_buff", ""},
    {"分身攻击", "atk_004", "普通攻击功法", "afterimage", ""},
    {"快来帮忙", "atk_005", "普通攻击功法", "summon_assistant", ""},
    {"开枪", "", "普通攻击功法", "gun_shot", ""},
    {"MP5", "", "普通攻击功法", "mp5_shot", ""},
    {"火球术", "active_mag_001", "主动技能", "", "single_shot"},
    {"旋风斩", "active_phy_002", "主动技能", "", ""},
    {"崩山击", "", "主动技能", "", "leap_smash"},
    {"火墙", "", "主动技能", "", "fire_wall"},
    {"我发飙了", "", "主动技能", "", "afterimage_burst"},
    {"闪电链", "", "主动技能", "", "chain"},
    {"神罚", "", "主动技能", "", "heaven_punishment"},
    {"Vorel", "", "主动技能", "", "bomb_shot"},
};

// Keeps the lookups short. need_kind depends on a nil answer for an absent key, which it turns
// into the missing key report.
const Variant& at(const Dictionary& d, const std::string& key) { return d.get(key); }

// Brings references to one form before a lookup, so a number written where an id is expected can
// still be compared with ids kept as text.
std::string text_of(const Variant& v) { return v.is_string() ? v.as_string() : v.to_text(); }

// Accepts integers as well as floats without a fraction: 3 and 3.0 pass, 3.5 does not. JSON
// writers often turn whole numbers into floats, and the tables should not fail for that.
bool is_whole(const Variant& v) {
    if (v.is_int()) return true;
    if (!v.is_float()) return false;
    double f = v.as_float();
    // The isfinite test is needed because floor of infinity equals infinity, which would otherwise
    // pass as a whole number.
    return std::isfinite(f) && std::floor(f) == f;
}

// "a-b" or "n+"; answers false for anything else.
bool parse_band(const std::string& key, int64_t& lo, int64_t& hi) {
    // An open band: "251+" sets lo to 251 and hi to INT64_MAX. A caller that adds 1 to hi must
    // look for that value first.
    if (ends_with(key, "+")) {
        if (!engine::str::parse_int(key.substr(0, key.size() - 1), lo)) return false;
        hi = INT64_MAX;
        return true;
    }
    // "31-60" gives 31 and 60; "60-31" is refused by the order test, and "1-2-3" because it has
    // three parts. The outputs may already be written when the answer is false, as with "60-31",
    // so read them only after true.
    auto parts = engine::str::split(key, "-");
    if (parts.size() != 2) return false;
    return engine::str::parse_int(parts[0], lo) && engine::str::parse_int(parts[1], hi) && lo <= hi;
}

// Fails only when the file cannot be opened, and then leaves out untouched. Binary mode hands the
// bytes to the parser unchanged, so line endings are not translated on the way.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

// The names serve as file names under the data directory and as keys of tables_ and load_errors_.
// A name added here is required at once: check() reports it as missing until it is loaded. The
// order is also the order in which load problems are listed.
const std::vector<std::string>& DataChecker::table_names() {
    static const std::vector<std::string> names = {
        "功法.json", "掉落配置.json", "掉落物品.json", "换界石列表.json", "技能辅助宝石.json", "世界难度配置.json",
        "灵宠配置.json", "灵宠技能表.json", "称号.json", "转生配置.json", "翅膀列表.json", "地图天赋树.json",
        "人物天赋树.json", "强化装备材料表.json", "药剂配置.json", "等级掉落规则.json", "buff配置.json",
        "boss技能列表.json", "怪物配置.json", "特殊怪物属性.json", "特殊事件配置.json", "关卡配置.json",
        "地图修饰器配置.json", "物品合成规则表.json", "集市兑换列表.json", "任务配置.json", "tips.json",
        "更新日志.json"};
    return names;
}

// Goes on after an unreadable file, so one run of check() can report all load problems together
// instead of stopping at the first.
void DataChecker::load_dir(const std::string& data_dir) {
    for (const auto& name : table_names()) {
        std::string text;
        if (!read_file(data_dir + "/" + name, text)) {
            load_errors_[name] = "file missing or unreadable";
            continue;
        }
        set_text(name, text);
    }
}

// Parses one table and records either the value or the failure. Text that parses clears an older
// error for the same file, so a repaired table can be fed in again without a new checker.
void DataChecker::set_text(const std::string& file, const std::string& text) {
    auto r = Json::parse(text);
    if (!r.ok) {
        std::ostringstream m;
        // The position comes from the parser, so the author can find the broken spot in the file;
        // check() later passes this text on unchanged as an issue.
        m << "not valid JSON at line " << r.line << ", column " << r.column << ": " << r.message;
        load_errors_[file] = m.str();
        // Drops a value parsed earlier, so that the checks do not run over old content while the
        // load error describes the new text.
        tables_.erase(file);
        return;
    }
    load_errors_.erase(file);
    tables_[file] = r.value;
}

// Puts in a value that is already parsed and forgets an older load error, which makes check()
// treat the file as loaded. The shape of the value is not looked at here; list_table or
// object_table does that later.
void DataChecker::set(const std::string& file, const Variant& value) {
    load_errors_.erase(file);
    tables_[file] = value;
}

// Gives direct access for editing a table in place. operator[] adds a default Variant for a file
// that was not loaded, and from then on tables_.count sees that file as present.
Variant& DataChecker::table(const std::string& file) { return tables_[file]; }

// Duplicates each table deeply, so an edit through table() on the copy does not reach the
// original. The issues and id indexes are left out because check() rebuilds them, which means a
// clone has no results until it is checked.
DataChecker DataChecker::clone() const {
    DataChecker c;
    for (const auto& [k, v] : tables_) c.tables_[k] = v.duplicate(true);
    c.load_errors_ = load_errors_;
    c.resource_root_ = resource_root_;
    return c;
}

// Builds one line for a person to read, leaving out the parts that are empty. An empty name on
// atk_001 in 功法.json reads: 数据/功法.json [atk_001] "name": must not be empty.
std::string DataChecker::format(const DataIssue& i) {
    std::string s = "数据/" + i.file;
    if (!i.record.empty()) s += " [" + i.record + "]";
    if (!i.key.empty()) s += " \"" + i.key + "\"";
    return s + ": " + i.message;
}

// The one place that appends to issues_. The order of the report is therefore the order in which
// the checks run.
void DataChecker::issue(const std::string& file, const std::string& record, const std::string& key,
                        const std::string& msg) {
    issues_.push_back({file, record, key, msg});
}

// Saves the checks from repeating file and record with each message. The method can be const
// because it changes the checker behind self and not the context; the checker has to outlive the
// context.
void DataChecker::Ctx::error(const std::string& key, const std::string& message) const {
    self->issue(file, record, key, message);
}

// Sorts image problems into two groups: a path of the wrong form is an issue, while a well-formed
// path without a file lands in missing_resources_. That second list is not part of what check()
// returns.
void DataChecker::resource(const Ctx& c, const std::string& key, const Variant& path) {
    // A value that is not text has been reported by need_string where the caller used it, and an
    // empty path is accepted as having no picture.
    if (!path.is_string() || path.as_string().empty()) return;
    const std::string& p = path.as_string();
    if (!begins_with(p, "资源/") || !(ends_with(p, ".png") || ends_with(p, ".webp"))) {
        c.error(key, "resource path \"" + p + "\" must name an image under 资源/");
        return;
    }
    // Without a resource root only the form of the path can be judged, so the data can be checked
    // where the images are not at hand.
    if (resource_root_.empty()) return;
    // With an error code the lookup does not throw on a file system error; it answers false, and
    // the path is then listed as missing.
    std::error_code ec;
    // The paths hold Chinese text in UTF-8. u8path converts them properly on platforms whose
    // narrow path encoding is something else.
    if (!std::filesystem::exists(std::filesystem::u8path(resource_root_ + "/" + p), ec))
        missing_resources_.push_back({c.file, c.record, key, "no packaged file " + p});
}

// The common core of the need_ methods. It reports at most one problem for a value, nil before
// wrong type, and answers true only when the value has the wanted kind, so callers can put it in
// front of a read with &&. fits is a plain function pointer, so a lambda passed here must not
// capture anything.
bool DataChecker::need_kind(const Ctx& c, const Variant& v, const std::string& key, bool (*fits)(const Variant&),
                            const char* missing, const char* expected, bool show_value) {
    if (v.is_nil()) {
        c.error(key, std::string("missing key (") + missing + " expected)");
        return false;
    }
    if (!fits(v)) {
        // need_int asks for the value to be shown, because a type name alone would not explain why
        // 2.5 was refused while 2.0 is fine.
        const std::string found = std::string(v.type_name()) + (show_value ? " " + v.to_text() : "");
        c.error(key, std::string("expected ") + expected + ", found " + found);
        return false;
    }
    return true;
}

// With non_empty set, an empty text counts as a failure as well. Without it the key must still be
// there and be text, but may be blank, which suits descriptions.
bool DataChecker::need_string(const Ctx& c, const Dictionary& d, const std::string& key, bool non_empty) {
    const Variant& v = at(d, key);
    if (!need_kind(c, v, key, [](const Variant& x) { return x.is_string(); }, "text", "text")) return false;
    if (non_empty && v.as_string().empty()) {
        c.error(key, "must not be empty");
        return false;
    }
    return true;
}

// Uses is_whole, so 5.0 is accepted where a whole number is wanted, and a fraction is shown in the
// message.
bool DataChecker::need_int(const Ctx& c, const Dictionary& d, const std::string& key) {
    return need_kind(c, at(d, key), key, is_whole, "whole number", "a whole number", true);
}

// Takes integers and floats alike. Ranges such as 0 to 1 are left to the caller, who tests them
// after a true answer.
bool DataChecker::need_number(const Ctx& c, const Dictionary& d, const std::string& key) {
    return need_kind(c, at(d, key), key, [](const Variant& x) { return x.is_number(); }, "number", "a number");
}

bool DataChecker::need_bool(const Ctx& c, const Dictionary& d, const std::string& key) {
    return need_kind(c, at(d, key), key, [](const Variant& x) { return x.is_bool(); }, "true/false", "true/false");
}

bool DataChecker::need_array(const Ctx& c, const Dictionary& d, const std::string& key) {
    return need_kind(c, at(d, key), key, [](const Variant& x) { return x.is_array(); }, "list", "a list");
}

bool DataChecker::need_dict(const Ctx& c, const Dictionary& d, const std::string& key) {
    return need_kind(c, at(d, key), key, [](const Variant& x) { return x.is_dict(); }, "object", "an object");
}

// For keys that may be left out: an absent key gives false without an issue, and a present one is
// held to its kind. Any kind word not listed here is treated as an object.
bool DataChecker::opt_type(const Ctx& c, const Dictionary& d, const std::string& key, const char* kind) {
    if (!d.has(key)) return false;
    std::string k = kind;
    if (k == "string") return need_string(c, d, key);
    if (k == "int") return need_int(c, d, key);
    if (k == "number") return need_number(c, d, key);
    if (k == "bool") return need_bool(c, d, key);
    if (k == "array") return need_array(c, d, key);
    return need_dict(c, d, key);
}

// An unloaded file gives an empty list in silence, because check() has already reported it. A
// wrong top level is reported on each call, so only the check that owns a table uses this; checks
// that borrow another's table read tables_ directly.
Array DataChecker::list_table(const std::string& file) {
    auto it = tables_.find(file);
    if (it == tables_.end()) return Array();
    if (!it->second.is_array()) {
        issue(file, "", "", std::string("top level must be a list, found ") + it->second.type_name());
        return Array();
    }
    return it->second.as_array();
}

// The counterpart of list_table for tables whose top level is an object. An empty result can mean
// unloaded, wrongly shaped or truly empty, so several checks also look at tables_ before they go
// on.
Dictionary DataChecker::object_table(const std::string& file) {
    auto it = tables_.find(file);
    if (it == tables_.end()) return Dictionary();
    if (!it->second.is_dict()) {
        issue(file, "", "", std::string("top level must be an object, found ") + it->second.type_name());
        return Dictionary();
    }
    return it->second.as_dict();
}

// Gives a record a label even when its id is unusable: text as it is, a number as text, otherwise
// the zero-based position. The third record without an id is called "#2".
std::string DataChecker::record_id(const Variant& rec, const char* id_key, size_t index) {
    if (rec.is_dict()) {
        const Variant& id = rec.dict_ref().get(id_key);
        if (id.is_string() && !id.as_string().empty()) return id.as_string();
        if (id.is_number()) return id.to_text();
    }
    return "#" + std::to_string(index);
}

// Looks the id up in item_type_, so check_items must have run first. An empty type means any type
// will do. For skill_001, listed as 功法, a reference asking for 材料 gets the type message; an
// unknown id gets only the catalogue message.
void DataChecker::check_item_ref(const Ctx& c, const std::string& key, const std::string& id,
                                 const std::string& type) {
    auto it = item_type_.find(id);
    if (it == item_type_.end()) {
        c.error(key, "item \"" + id + "\" is in no catalogue (掉落物品, 换界石列表, 技能辅助宝石)");
        return;
    }
    if (!type.empty() && it->second != type)
        c.error(key, "item \"" + id + "\" has the type \"" + it->second + "\" in the catalogue, not \"" + type + "\"");
}

// ---------------------------------------------------------------------------------------------

std::vector<DataIssue> DataChecker::check() {
    // Everything a run gathers is reset here, so check() can be called again after each edit.
    // tables_ and load_errors_ are input and stay. An index left out of this list would carry old
    // ids into the next run and raise false duplicates.
    issues_.clear();
    missing_resources_.clear();
    item_type_.clear();
    skill_ids_.clear();
    skill_category_.clear();
    map_ids_.clear();
    template_ids_.clear();
    boss_template_ids_.clear();

    // Load problems come first in the report, one for each file: the specific message if there is
    // one, otherwise the plain missing text.
    for (const auto& name : table_names()) {
        if (load_errors_.count(name)) issue(name, "", "", load_errors_[name]);
        else if (!tables_.count(name)) issue(name, "", "", "file missing or unreadable");
    }
    // Must come first, since gems, skills, stones, combining, quests and the market all look up
    // item types filled here.
    check_items();
    check_gems();
    check_skills();
    check_buffs();
    // Has to run before check_maps, which resolves enemy and boss numbers through the two template
    // id sets filled here.
    check_monsters();
    // Fills map_ids_, which check_difficulty needs both to judge 开放地图 and to find maps that no
    // tier opens.
    check_maps();
    check_modifiers();
    check_difficulty();
    check_specials();
    check_boss_skills();
    check_talents();
    check_rebirth();
    check_titles();
    check_pets_wings();
    check_combine();
    check_quests();
    check_market();
    check_enhancement();
    check_potions();
    check_drop_rules();
    check_misc();
    // Hands out a copy, so the caller's list stays as it is when check() runs again.
    return issues_;
}

// ---- items ----------------------------------------------------------------------------------

void DataChecker::check_items() {
    const std::string fcfg = "掉落配置.json", fdrop = "掉落物品.json", fstone = "换界石列表.json";
    Dictionary cfg = object_table(fcfg);
    // Asked only when the top level really is an object; otherwise the load or shape problem would
    // bring a second, misleading message about a missing key.
    if (tables_.count(fcfg) && tables_[fcfg].is_dict()) need_array(ctx(fcfg), cfg, "物品列表");

    std::map<std::string, std::string> owner;  // id -> file, for ids unique across the item files
    // check_def sets this flag and the next one while it goes through the lists. Both are judged
    // at the end, once all definitions have been seen.
    bool rare_enabled = false;
    bool first_gem_material_seen = false;

    // Applies the same rules to a record from any of the three item files. It fills owner and
    // item_type_ on the way, so the order of the calls below decides which file is named in a
    // duplicate message and which gem material counts as first.
    auto check_def = [&](const std::string& file, const Variant& rec, size_t i) {
        std::string id = record_id(rec, "编号", i);
        Ctx c = ctx(file, id);
        if (!rec.is_dict()) {
            c.error("", "record must be an object");
            return;
        }
        const Dictionary& d = rec.dict_ref();
        // Nothing more is checked without a usable id, since most of the rules below depend on its
        // prefix and the record could not be indexed.
        if (!need_string(c, d, "编号", true)) return;
        need_string(c, d, "名称", true);
        bool cat_ok = need_string(c, d, "分类");
        // A missing or mistyped 分类 becomes an empty text, so the comparisons further down treat
        // the record as belonging to no type.
        std::string cat = cat_ok ? at(d, "分类").as_string() : "";
        if (cat_ok && !kItemCategories.count(cat)) c.error("分类", "unknown item type \"" + cat + "\"");
        need_string(c, d, "品质");
        need_string(c, d, "颜色代码");
        need_string(c, d, "描述");
        if (need_string(c, d, "图标")) resource(c, "图标", at(d, "图标"));
        // Ids are unique over all three files, not just within one, and the message names the file
        // that had the id before. The later record then replaces the type kept for the id.
        if (owner.count(id)) c.error("编号", "duplicate item id (also in " + owner[id] + ")");
        owner[id] = file;
        item_type_[id] = cat;

        // Each prefix that fits gives its own issue. An id beginning with "relic_return" fits both
        // "relic_" and "relic_return" and so is reported twice.
        for (const char* prefix : {"equip_weapon_", "equip_helmet_", "equip_glove_", "equip_armor_", "equip_shoes_",
                                   "equip_accessory_", "relic_", "pot_", "relic_return", "pot_return",
                                   "equip_return", "relic_lottery_", "test_"})
            if (begins_with(id, prefix)) c.error("编号", std::string("id uses the reserved prefix \"") + prefix + "\"");
        // Looked for anywhere in the id and not just at the start.
        if (contains(id, "_inst_")) c.error("编号", "\"_inst_\" is reserved for instance ids");
        if (id == "skill_book_frag" || id == "skill_book_frag_mid" || id == "decompose_stone")
            c.error("编号", "retired id; the load-time repairs remove it");
        // These four ids may stay in the files only when switched off. Leaving 启用 out is not
        // enough: it has to be there, be true/false and be false.
        bool scroll = id == "scroll_001" || id == "scroll_002" || id == "scroll_003" || id == "scroll_004";
        if (scroll && !(d.has("启用") && at(d, "启用").is_bool() && !at(d, "启用").as_bool()))
            c.error("启用", "retired scroll id may appear only with \"启用\": false");
        // gem_essence is the exception to the prefix rule: it is required further down as a 宝石材料.
        if (begins_with(id, "gem_") && id != "gem_essence" && cat != "宝石")
            c.error("分类", "\"gem_\" ids are gems everywhere in the code; this one is not of type 宝石");
        // Comparing the two truth values with != catches both directions: hjs_00001 typed as 材料 is
        // reported, and so is stone_001 typed as 换界石.
        if (begins_with(id, "hjs_") != (cat == "换界石"))
            c.error("分类", "\"hjs_\" ids and the type 换界石 go together");
        // One direction only: the prefix requires a book type, but a book may have an id with
        // another beginning.
        if (begins_with(id, "skill_") && cat != "功法" && cat != "功法残卷")
            c.error("分类", "\"skill_\" ids are skill books (功法 or 功法残卷)");
        if (begins_with(id, "equip_")) c.error("编号", "\"equip_\" ids are equipment, which has no catalogue entry");

        // Gems are left out of the stack rule, so a gem definition may go without 堆叠上限.
        if (cat != "宝石") {
            if (need_int(c, d, "堆叠上限") && at(d, "堆叠上限").as_int() < 1) c.error("堆叠上限", "must be at least 1");
        }
        if (d.has("掉落等级范围")) {
            // The size is tested first, so the two elements are read only when they exist. [5, 5]
            // is a valid range for a single level; [9, 3] is reported.
            Array r = at(d, "掉落等级范围").as_array();
            if (r.size() != 2 || !is_whole(r[0]) || !is_whole(r[1]) || r[0].as_int() > r[1].as_int())
                c.error("掉落等级范围", "must be [lowest, highest] whole levels with lowest ≤ highest");
        }
        if (d.has("掉落数量范围")) {
            // The same shape and order rule as for the level range, here for how many pieces drop.
            Array r = at(d, "掉落数量范围").as_array();
            if (r.size() != 2 || !is_whole(r[0]) || !is_whole(r[1]) || r[0].as_int() > r[1].as_int())
                c.error("掉落数量范围", "must be [least, most] whole counts with least ≤ most");
        }
        if (d.has("掉落概率")) {
            // Two forms are accepted: one number, or an object with separate chances. In the
            // object each key gets at most one issue, the unknown key before the bad value.
            const Variant& p = at(d, "掉落概率");
            if (p.is_number()) {
                if (p.as_float() < 0 || p.as_float() > 1) c.error("掉落概率", "chance must lie in [0, 1]");
            } else if (p.is_dict()) {
                for (const auto& [k, v] : p.dict_ref()) {
                    if (k != "白色" && k != "蓝色" && k != "黄色" && k != "boss")
                        c.error("掉落概率." + k, "only 白色, 蓝色, 黄色 and boss are read");
                    else if (!v.is_number() || v.as_float() < 0 || v.as_float() > 1)
                        c.error("掉落概率." + k, "chance must be a number in [0, 1]");
                }
            } else {
                c.error("掉落概率", std::string("expected a number or an object, found ") + p.type_name());
            }
        }
        opt_type(c, d, "仅特殊事件", "string");
        opt_type(c, d, "启用", "bool");
        opt_type(c, d, "权重", "int");
        std::string special = d.has("仅特殊事件") ? text_of(at(d, "仅特殊事件")) : "";
        // Only an explicit false switches a definition off. A missing 启用 leaves it enabled, the
        // same reading as in the scroll rule above.
        bool enabled = !(d.has("启用") && at(d, "启用").is_bool() && !at(d, "启用").as_bool());
        // One enabled definition is enough, and the retired scrolls do not count even if someone
        // enables them.
        if (special == "rare_monster" && enabled && !scroll) rare_enabled = true;
        // Only the first match matters, because that one drops; later ones pass unchecked. "First"
        // follows the order of the check_def calls: 掉落配置, then 掉落物品, then the stones, each in file
        // order.
        if (special == "gem_monster" && cat == "宝石材料" && !first_gem_material_seen) {
            first_gem_material_seen = true;
            if (id != "gem_essence")
                c.error("编号", "the first gem-monster 宝石材料 definition is the one that drops; it must be gem_essence");
        }
    };

    // The list is read only from an object; list_table does the equivalent test for the other two
    // files.
    if (tables_.count(fcfg) && tables_[fcfg].is_dict()) {
        Array list = cfg.get_array("物品列表");
        for (size_t i = 0; i < list.size(); ++i) check_def(fcfg, list[i], i);
    }
    // Both lists are kept as locals because def_of below searches them again.
    Array drops = list_table(fdrop);
    for (size_t i = 0; i < drops.size(); ++i) check_def(fdrop, drops[i], i);
    Array stones = list_table(fstone);
    for (size_t i = 0; i < stones.size(); ++i) check_def(fstone, stones[i], i);
    item_type_["upgrade_card"] = "消耗品";  // built into the catalogue

    // Searches the drop items and then the stones, but not 掉落配置, so a needed item has to be in one
    // of these two. The first match wins, and an empty answer means not found.
    auto def_of = [&](const std::string& id) -> Dictionary {
        for (const Array* list : {&drops, &stones})
            for (const auto& r : *list)
                if (r.is_dict() && r.dict_ref().get_string("编号") == id) return r.dict_ref();
        return Dictionary();
    };
    // One item the code refers to by id. An empty type means any type is accepted; min_limit is
    // the lowest 堆叠上限 that still holds the amounts granted in bulk.
    struct Need {
        const char* id;
        const char* type;
        int64_t min_limit;
    };
    const Need needs[] = {{"stone_001", "灵石", 99999999}, {"revive_stone", "", 99999},
                          {"gem_essence", "宝石材料", 999999}, {"enhance_stone", "装备材料", 999999},
                          {"refine_stone", "装备材料", 999999}, {"skill_001", "功法", 999999},
                          {"skill_002", "功法", 999999}, {"skill_003", "功法", 999999},
                          {"skill_004", "功法", 999999}, {"hjs_00001", "换界石", 9999},
                          {"hjs_00002", "换界石", 9999}, {"hjs_00003", "换界石", 9999},
                          {"hjs_00004", "换界石", 9999}, {"hjs_00011", "换界石", 9999}};
    for (const auto& n : needs) {
        // Only chooses the file named in the report; the search itself covers both lists.
        std::string file = begins_with(n.id, "hjs_") ? fstone : fdrop;
        Dictionary d = def_of(n.id);
        if (d.empty()) {
            // Says nothing when the file was not loaded, as that single problem would otherwise
            // come back once for each needed item.
            if (tables_.count(file)) issue(file, n.id, "编号", "the code needs this item; it is missing");
            continue;
        }
        Ctx c = ctx(file, n.id);
        if (*n.type && d.get_string("分类") != n.type)
            c.error("分类", std::string("must be \"") + n.type + "\"");
        // An item without 堆叠上限 is read as 99. Every limit in the table is at least 9999, so
        // leaving the key out fails here.
        if (d.get_int("堆叠上限", 99) < n.min_limit)
            c.error("堆叠上限", "must be at least " + std::to_string(n.min_limit) + " (bulk grants and holdings)");
    }
    // The table above only sets a lower bound. A limit of 100000000 passes there and is caught
    // here, since this item needs the exact value.
    if (!def_of("stone_001").empty() && def_of("stone_001").get_int("堆叠上限") != 99999999)
        issue(fdrop, "stone_001", "堆叠上限", "must be exactly 99999999, the highest item count");
    // Testing for the key itself means that even an empty 仅特殊事件 is reported on these stones.
    for (const char* id : {"hjs_00001", "hjs_00002", "hjs_00004"}) {
        Dictionary d = def_of(id);
        if (!d.empty() && d.has("仅特殊事件"))
            issue(fstone, id, "仅特殊事件", "must drop as common loot, or the map-talent conversions never fire");
    }
    // An empty answer means the stone is missing, which the loop over the needed items has already
    // reported. The code builds this stone itself, so the catalogue must agree with it in each of
    // these fields.
    Dictionary exp_stone = def_of("hjs_00011");
    if (!exp_stone.empty()) {
        if (exp_stone.get_string("品质") != "蓝色") issue(fstone, "hjs_00011", "品质", "must be 蓝色, as the code builds it");
        if (exp_stone.get_string("颜色代码") != "#4488FF") issue(fstone, "hjs_00011", "颜色代码", "must be #4488FF");
        if (exp_stone.get_string("图标") != "资源/换界石/经验换界石.png")
            issue(fstone, "hjs_00011", "图标", "must be 资源/换界石/经验换界石.png");
    }
    Dictionary essence = def_of("gem_essence");
    if (!essence.empty() && essence.get_string("仅特殊事件") != "gem_monster")
        issue(fdrop, "gem_essence", "仅特殊事件", "must be \"gem_monster\" (the gem-monster loot)");
    // Judged over all item files together but reported against 掉落物品, and only if that file was
    // loaded.
    if (tables_.count(fdrop) && !rare_enabled)
        issue(fdrop, "", "仅特殊事件", "no enabled \"rare_monster\" definition: the skill-scroll drop can never fire");
    if (tables_.count(fdrop) && !first_gem_material_seen)
        issue(fdrop, "", "仅特殊事件", "no gem-monster 宝石材料 definition: gem monsters drop no essence");
}

// ---- gems -----------------------------------------------------------------------------------

void DataChecker::check_gems() {
    const std::string f = "技能辅助宝石.json";
    Dictionary root = object_table(f);
    // An unloaded or wrongly shaped table comes back empty and was reported before, so the
    // coverage rules at the end must not run and add their noise.
    if (root.empty()) return;
    Ctx top = ctx(f);
    need_array(top, root, "宝石列表");
    need_dict(top, root, "通用消耗");
    // Named cost lists that gems can share through 消耗引用 instead of repeating the rows.
    Dictionary shared = root.get_dict("通用消耗");
    // Read straight from tables_, because check_items has already judged the shape of this list
    // and list_table would report it again.
    Array drops = tables_["掉落物品.json"].as_array();
    // These gather what the gems use. The loops after the records compare them with the known
    // sets.
    std::set<std::string> seen, types, effects, applies;
    bool milestone = false, ref = false;
    // Wants a row for each level from 2 to max_level, because a row is the price of reaching its
    // level and level 1 costs nothing. With a highest level of 4 the rows 2, 3 and 4 must exist;
    // extra rows are accepted. A row with an unreadable level counts for none, so it can bring a
    // second message about the gap.
    auto rows_cover = [&](const Ctx& c, const std::string& key, const Array& rows, int64_t max_level) {
        std::set<int64_t> levels;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].is_dict()) {
                c.error(key, "cost row must be an object");
                continue;
            }
            Ctx rc{this, c.file, c.record};
            const Dictionary& r = rows[i].dict_ref();
            std::string k = key + "[" + std::to_string(i) + "]";
            if (!is_whole(r.get("等级"))) rc.error(k + ".等级", "missing or not a whole number");
            else levels.insert(r.get("等级").as_int());
            if (!r.get("材料数量").is_number() || r.get_int("材料数量") <= 0)
                rc.error(k + ".材料数量", "must be a count above 0");
            if (!r.get("灵石").is_number() || r.get_int("灵石") < 0) rc.error(k + ".灵石", "must be a count ≥ 0");
            // The default material is written by name and not by id, so it is not looked up. Any
            // other material must be an id from the catalogue.
            std::string mat = r.get_string("材料", "宝石精华");
            if (mat != "宝石精华") check_item_ref(rc, k + ".材料", mat, "");
        }
        for (int64_t lv = 2; lv <= max_level; ++lv)
            if (!levels.count(lv)) c.error(key, "no cost row for level " + std::to_string(lv));
    };
    Array list = root.get_array("宝石列表");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "编号", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "record must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        // Without a text id the gem cannot be matched to its drop definition, so the rest of the
        // record is skipped.
        if (!need_string(c, d, "编号", true)) continue;
        if (!begins_with(id, "gem_") || id == "gem_essence") c.error("编号", "gem ids begin with \"gem_\" (gem_essence excepted)");
        // insert answers false in second when the id was already there, which spares a separate
        // lookup.
        if (!seen.insert(id).second) c.error("编号", "duplicate gem id");
        need_string(c, d, "名称", true);
        if (need_string(c, d, "图标")) resource(c, "图标", at(d, "图标"));
        need_string(c, d, "品质");
        need_string(c, d, "颜色代码");
        need_string(c, d, "描述");
        need_string(c, d, "适用技能");
        if (need_string(c, d, "类型")) {
            std::string t = at(d, "类型").as_string();
            if (!kGemTypes.count(t)) c.error("类型", "unknown gem type \"" + t + "\"");
            types.insert(t);
        }
        if (need_string(c, d, "适用类型")) {
            std::string a = at(d, "适用类型").as_string();
            // Any other word is taken as the id of one skill. All such gems are counted under the
            // single label "skill", which the applicability loop at the end expects.
            if (a != "all" && a != "mana_skill" && a != "basic_attack") {
                if (!skill_ids_.empty() && !skill_ids_.count(a)) c.error("适用类型", "names no skill: \"" + a + "\"");
                applies.insert("skill");
            } else {
                applies.insert(a);
            }
        }
        // Stays empty when 效果 is missing or no object, and then each key that grows per level is
        // reported as well.
        Dictionary eff;
        if (need_dict(c, d, "效果")) {
            eff = d.get_dict("效果");
            for (const auto& [k, v] : eff) {
                if (!kGemEffects.count(k)) c.error("效果." + k, "effect key the fight does not read");
                if (!v.is_number()) c.error("效果." + k, "must be a number");
                effects.insert(k);
            }
        }
        // The fallback when 最大等级 is unreadable, so the cost rows are still checked, against level
        // 10.
        int64_t max_level = 10;
        if (need_int(c, d, "最大等级")) max_level = at(d, "最大等级").as_int();
        if (need_dict(c, d, "升级")) {
            Dictionary up = d.get_dict("升级");
            // Growth applies to a value that exists: a key under 每级 without a counterpart in 效果 is
            // reported, even if it is a known effect.
            for (const auto& [k, v] : up.get_dict("每级"))
                if (!eff.has(k)) c.error("升级.每级." + k, "grows a key that \"效果\" lacks; the bonus summary ignores it");
            // Keys are levels written as text, such as "5", since JSON object keys are text. One
            // milestone on any gem satisfies the coverage rule at the end.
            Dictionary miles = up.get_dict("里程碑");
            for (const auto& [lv, bonus] : miles) {
                int64_t n;
                if (!engine::str::parse_int(lv, n)) c.error("升级.里程碑." + lv, "milestone key must be a level");
                milestone = true;
                for (const auto& [k, v] : bonus.as_dict())
                    if (!kGemEffects.count(k)) c.error("升级.里程碑." + lv + "." + k, "effect key the fight does not read");
            }
            // When 消耗引用 is present it decides, and the gem's own 消耗 is not looked at. The shared
            // list is tested against this gem's highest level, so a list that is too short is
            // reported for each gem that uses it.
            if (up.has("消耗引用")) {
                ref = true;
                std::string name = text_of(up.get("消耗引用"));
                if (!shared.has(name)) c.error("升级.消耗引用", "names no list of \"通用消耗\": \"" + name + "\"");
                else rows_cover(c, "通用消耗." + name, shared.get_array(name), max_level);
            } else {
                rows_cover(c, "升级.消耗", up.get_array("消耗"), max_level);
            }
        }
        // Every gem needs its drop definition: the gem popups take their icons only from there.
        bool found = false;
        for (const auto& r : drops) {
            // Goes on after a match, so if the id appears more than once in the drop list each of
            // those records must agree with the gem.
            if (!r.is_dict() || r.dict_ref().get_string("编号") != id) continue;
            found = true;
            const Dictionary& dd = r.dict_ref();
            Ctx dc = ctx("掉落物品.json", id);
            if (dd.get_string("名称") != d.get_string("名称")) dc.error("名称", "must equal the gem table's name");
            if (dd.get_string("分类") != "宝石") dc.error("分类", "a gem definition has 分类 \"宝石\"");
            if (dd.get_string("仅特殊事件") != "gem_monster") dc.error("仅特殊事件", "a gem drops from gem monsters only");
            if (dd.get_string("图标").empty()) dc.error("图标", "the gem popups take the icon from here");
        }
        // The link between the two tables is the id alone; a definition with the right name under
        // another id does not help.
        if (!found) c.error("编号", "no definition with this id in 掉落物品.json (icon, gem-monster drop)");
    }
    // From here on the gems are judged as a whole: each known type, effect and applicability must
    // occur at least once, so no feature ships without data.
    for (const auto& t : kGemTypes)
        if (!types.count(t)) top.error("宝石列表", "no gem of the type \"" + t + "\"");
    for (const auto& e : kGemEffects)
        if (!effects.count(e)) top.error("宝石列表", "no gem uses the effect \"" + e + "\"");
    for (const char* a : {"all", "mana_skill", "basic_attack", "skill"})
        if (!applies.count(a)) top.error("宝石列表", std::string("no gem with the applicability ") + a);
    if (!milestone) top.error("宝石列表", "no gem has a 里程碑");
    if (!ref) top.error("宝石列表", "no gem uses 消耗引用");
    // Reported under the gem's id, so the author sees which record to add.
    for (const char* id : {"gem_prob_1", "gem_damage_1"})
        if (!seen.count(id)) issue(f, id, "编号", "the newbie grant needs this gem");
}

// ---- skills ---------------------------------------------------------------------------------

void DataChecker::check_skills() {
    const std::string f = "功法.json";
    Dictionary root = object_table(f);
    if (root.empty()) return;
    Ctx top = ctx(f);
    need_array(top, root, "skills");
    need_dict(top, root, "通用消耗");
    // Shared price lists, used by upgrade.costs_ref just as gems use 消耗引用.
    Dictionary shared = root.get_dict("通用消耗");
    Array list = root.get_array("skills");
    std::set<std::string> targets, procs, categories, qualities;
    // Counts how often each name occurs, because the built-in tables find skills by name and need
    // exactly one holder for each.
    std::map<std::string, int> name_count;
    // One flag for each optional feature, set by the first skill that uses it and read only after
    // the loop.
    bool no_gem = false, min_cd = false, max_cost = false, miles = false, ref = false, unlock = false,
         cd_cap = false, orb = false, shield = false;
    // All effect keys seen on passives and on auras, pooled over the skills, so several skills may
    // cover the required keys between them.
    std::set<std::string> passive_keys, aura_keys;
    // First pass: ids, so that gems and quests can refer to skills.
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "id", i);
        // Skipped without a word here; the second pass reports the record.
        if (!list[i].is_dict()) continue;
        // Duplicates are reported in this pass only. The category of a repeated id is overwritten,
        // so the last record decides what the fixed-id rules below see.
        if (!skill_ids_.insert(id).second) issue(f, id, "id", "duplicate skill id");
        skill_category_[id] = list[i].dict_ref().get_string("category");
    }
    // The skill version of the gem cost rule: a row for each level from 2 to max_level. Unlike a
    // gem row it has no default material, so a row without one is reported instead of being filled
    // in.
    auto cover_costs = [&](const Ctx& c, const std::string& key, const Array& rows, int64_t max_level) {
        std::set<int64_t> levels;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string k = key + "[" + std::to_string(i) + "]";
            if (!rows[i].is_dict()) {
                c.error(k, "cost row must be an object");
                continue;
            }
            const Dictionary& r = rows[i].dict_ref();
            if (!is_whole(r.get("level"))) c.error(k + ".level", "missing or not a whole number");
            else levels.insert(r.get("level").as_int());
            std::string mat = r.get_string("material");
            if (mat.empty()) c.error(k + ".material", "a row without a material charges nothing at all");
            else check_item_ref(c, k + ".material", mat, "");
            if (r.get_int("material_count") <= 0) c.error(k + ".material_count", "must be a count above 0");
            if (!r.get("gold").is_number() || r.get_int("gold") < 0) c.error(k + ".gold", "must be a count ≥ 0");
        }
        for (int64_t lv = 2; lv <= max_level; ++lv)
            if (!levels.count(lv)) c.error(key, "no upgrade cost row for level " + std::to_string(lv));
    };
    for (size_t i = 0; i < list.size(); ++i) {
        // The same label as in the first pass, so messages and the indexed ids agree.
        std::string id = record_id(list[i], "id", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "record must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        need_string(c, d, "id", true);
        // Only names that are non-empty text are counted, which keeps blanks out of the uniqueness
        // rule.
        if (need_string(c, d, "name", true)) name_count[at(d, "name").as_string()]++;
        if (need_string(c, d, "icon")) resource(c, "icon", at(d, "icon"));
        need_string(c, d, "desc");
        std::string cat, quality;
        if (need_string(c, d, "category")) {
            cat = at(d, "category").as_string();
            if (!kSkillCategories.count(cat)) c.error("category", "unknown category \"" + cat + "\" hides the skill");
            categories.insert(cat);
        }
        if (need_string(c, d, "quality")) {
            quality = at(d, "quality").as_string();
            if (!kSkillQualities.count(quality)) c.error("quality", "unknown quality \"" + quality + "\"");
            qualities.insert(quality);
        }
        need_bool(c, d, "enabled");
        need_bool(c, d, "can_use_gem");
        // A missing key is read as true, so only an explicit false counts as the skill without
        // gems that coverage asks for.
        if (d.get_bool("can_use_gem", true) == false) no_gem = true;
        // Fallbacks for unreadable numbers: learned at level 1 and upgradable to level 10. The
        // rules below can then still run on the record.
        int64_t req = 1, max_level = 10;
        if (need_int(c, d, "req_level")) req = at(d, "req_level").as_int();
        need_int(c, d, "level");
        if (need_int(c, d, "max_level")) max_level = at(d, "max_level").as_int();
        if (need_dict(c, d, "unlock_materials")) {
            Dictionary um = d.get_dict("unlock_materials");
            // An empty object is valid and means that the skill needs no materials. Only a filled
            // one sets the coverage flag and brings in the level rule.
            if (!um.empty()) {
                unlock = true;
                if (req < 2) c.error("req_level", "a skill with unlock materials needs req_level ≥ 2, or it is learned free");
            }
            // The key is the item id and the value its count, so both sides are checked: the id
            // against the catalogue, the count for being whole and above 0.
            for (const auto& [mid, n] : um) {
                check_item_ref(c, "unlock_materials." + mid, mid, "");
                if (!is_whole(n) || n.as_int() <= 0) c.error("unlock_materials." + mid, "must be a count above 0");
            }
        }
        if (need_dict(c, d, "cost")) {
            Dictionary cost = d.get_dict("cost");
            need_string(c, cost, "type");
            need_number(c, cost, "value");
        }
        need_number(c, d, "cooldown");
        // A value of 0 passes as a number but does not count as having a lower limit, so at least
        // one skill must set it above 0.
        if (need_number(c, d, "min_cooldown") && at(d, "min_cooldown").as_float() > 0) min_cd = true;
        need_array(c, d, "gems");
        if (!d.get_array("gems").empty()) c.error("gems", "leave the sockets empty in the catalogue");
        // Half-open range: 0 is allowed, 1 is not.
        if (need_number(c, d, "seal_ratio")) {
            double s = at(d, "seal_ratio").as_float();
            if (s < 0 || s >= 1) c.error("seal_ratio", "must lie in [0, 1)");
        }
        Dictionary eff;
        if (need_dict(c, d, "effects")) eff = d.get_dict("effects");
        std::string type = eff.get_string("type");
        // A skill without a target is read as "single". That reading is held against the known
        // modes and counts for their coverage.
        std::string target = eff.get_string("target", "single");
        if (cat == "主动技能") {
            if (!kTargets.count(target)) c.error("effects.target", "unknown target mode \"" + target + "\"");
            // active_phy_002 must still use a known target, but its mode is not counted, so
            // another cast skill has to cover it. The same id is exempt from the cooldown and cost
            // rules below.
            if (id != "active_phy_002") targets.insert(target);
            if (type == "passive" || type == "aura") c.error("effects.type", "a cast skill of type passive or aura has no effect");
            if (at(d, "cooldown").as_float() <= 0 && id != "active_phy_002") c.error("cooldown", "a cast skill needs a cooldown");
            Dictionary cost = d.get_dict("cost");
            if (cost.get_string("type") == "none" && id != "active_phy_002")
                c.error("cost", "a cast skill needs a spirit-power cost");
        }
        if (cat == "普通攻击功法") {
            // A missing proc_type reads as empty text, which is in no list and so is reported: a
            // basic attack must name its proc.
            std::string proc = eff.get_string("proc_type");
            if (!kProcs.count(proc)) c.error("effects.proc_type", "unknown basic-attack proc \"" + proc + "\"");
            procs.insert(proc);
        }
        if (cat == "心法") {
            // The type may be left out on a passive method; an aura, below, has to state one.
            if (type != "passive" && !type.empty()) c.error("effects.type", "a passive method has type \"passive\"");
            // Collects every top-level key, "type" included. The extra names do no harm, since
            // only the listed keys are looked up later.
            for (const auto& [k, v] : eff) passive_keys.insert(k);
            if (eff.get_string("effect_type") == "orb_rotation") orb = true;
        }
        if (cat == "光环功法") {
            if (type != "aura" && type != "self_buff") c.error("effects.type", "an aura has type \"aura\" or \"self_buff\"");
            for (const auto& [k, v] : eff) aura_keys.insert(k);
            if (eff.has("shield")) shield = true;
        }
        // Looked for on skills of each category, not just on the ones that are cast.
        if (eff.has("cost")) c.error("effects.cost", "the spirit-power cost belongs in the top-level \"cost\"");
        if (need_dict(c, d, "upgrade")) {
            Dictionary up = d.get_dict("upgrade");
            Dictionary per = up.get_dict("per_level");
            // Either spelling counts for the coverage rule.
            if (per.has("最大冷却减少等级") || per.has("max_cooldown_reduction_level")) cd_cap = true;
            if (up.get_int("max_cost") > 0) max_cost = true;
            Dictionary ms = up.get_dict("milestones");
            if (!ms.empty()) miles = true;
            // The level arrives as text because it is an object key. A key such as "lv5" cannot be
            // parsed and is reported, while its bonuses are still looked at.
            for (const auto& [lv, b] : ms) {
                int64_t n;
                if (!engine::str::parse_int(lv, n)) c.error("upgrade.milestones." + lv, "milestone key must be a level");
                if (!b.is_dict()) c.error("upgrade.milestones." + lv, "must be an object of effect bonuses");
            }
            // For auras a milestone key that contains "_aura", such as atk_boost_aura, or ends in
            // "_pct_boost", such as hp_pct_boost, is refused. Those bonuses may grow only through
            // per_level, which both the sheet and the fight follow.
            if (cat == "光环功法" && !ms.empty()) {
                for (const auto& [lv, b] : ms)
                    for (const auto& [k, v] : b.as_dict())
                        if (k.find("_aura") != std::string::npos || ends_with(k, "_pct_boost"))
                            c.error("upgrade.milestones." + lv + "." + k,
                                    "aura bonuses grow by per_level only, or the sheet and the fight disagree");
            }
            // A reference takes precedence over the skill's own costs list. The shared list is
            // checked once for each skill, against that skill's highest level.
            if (up.has("costs_ref")) {
                ref = true;
                std::string name = text_of(up.get("costs_ref"));
                if (!shared.has(name)) c.error("upgrade.costs_ref", "names no list of \"通用消耗\": \"" + name + "\"");
                else cover_costs(c, "通用消耗." + name, shared.get_array(name), max_level);
            } else {
                cover_costs(c, "upgrade.costs", up.get_array("costs"), max_level);
            }
        }
        // A higher value in the data would be undone when a save is loaded, so it is refused here
        // for these two ids.
        if ((id == "aura_004" || id == "aura_005") && max_level > 10)
            c.error("max_level", "the load-time migration caps this aura at level 10");
    }
    // Skills the code asks for by id, each with the category it relies on.
    struct Fixed {
        const char* id;
        const char* category;
    };
    for (const Fixed& fx : {Fixed{"atk_001", "普通攻击功法"}, Fixed{"active_mag_001", "主动技能"},
                            Fixed{"active_phy_002", "主动技能"}, Fixed{"aura_001", "光环功法"},
                            Fixed{"aura_002", "光环功法"}, Fixed{"aura_003", "光环功法"}}) {
        // Uses the index from the first pass. A missing skill and one of the wrong category
        // exclude each other, so each id gives at most one message.
        if (!skill_category_.count(fx.id)) issue(f, fx.id, "id", "the code needs this skill; it is missing");
        else if (skill_category_[fx.id] != fx.category)
            issue(f, fx.id, "category", std::string("must be \"") + fx.category + "\"");
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_dict()) continue;
        const Dictionary& d = list[i].dict_ref();
        std::string id = d.get_string("id");
        // A missing req_level is read as 1 and passes, as the rule only forbids a higher value.
        if (id == "atk_001" && d.get_int("req_level", 1) > 1)
            issue(f, id, "req_level", "the default basic attack must be learned free (req_level 1)");
        // The pictures of these three auras depend on the name, so a rename has to go along with
        // the code that draws them.
        if (id == "aura_001" && d.get_string("name") != "灵气光环") issue(f, id, "name", "must be 灵气光环 (aura picture)");
        if (id == "aura_002" && d.get_string("name") != "战吼光环") issue(f, id, "name", "must be 战吼光环 (aura picture)");
        if (id == "aura_003" && d.get_string("name") != "守护光环") issue(f, id, "name", "must be 守护光环 (aura picture)");
    }
    // The names the built-in affix tables target, each once with its mechanic.
    for (const NamedSkill& ns : kNamedSkills) {
        // count is asked first, so looking up an absent name does not add it to the map.
        int n = name_count.count(ns.name) ? name_count[ns.name] : 0;
        // With no holder or with several it is unclear which record should be tested, so the
        // mechanic checks are skipped and only the count is reported.
        if (n != 1) {
            top.error("skills", std::string("the name \"") + ns.name + "\" must belong to exactly one skill (found " +
                                    std::to_string(n) + ")");
            continue;
        }
        for (const auto& r : list) {
            if (!r.is_dict() || r.dict_ref().get_string("name") != ns.name) continue;
            const Dictionary& d = r.dict_ref();
            Ctx c = ctx(f, d.get_string("id"));
            Dictionary eff = d.get_dict("effects");
            // A first character of zero means an empty text, which turns the comparison off. The
            // proc and target tests below use the same sign.
            if (*ns.fixed_id && d.get_string("id") != ns.fixed_id)
                c.error("id", std::string("the code binds ") + ns.name + " to the id " + ns.fixed_id);
            if (d.get_string("category") != ns.category) c.error("category", std::string("must be ") + ns.category);
            if (*ns.proc && eff.get_string("proc_type") != ns.proc)
                c.error("effects.proc_type", std::string("must be \"") + ns.proc + "\"");
            // The default matches the one used in the main loop, so a skill without a target is
            // judged as "single" in both places.
            if (*ns.target && eff.get_string("target", "single") != ns.target)
                c.error("effects.target", std::string("must be \"") + ns.target + "\"");
        }
    }
    // The last part asks whether the catalogue as a whole shows each mode, proc, category, quality
    // and option at least once. Removing the only skill with a feature is reported here, although
    // each remaining record is valid.
    for (const auto& t : kTargets)
        if (!targets.count(t)) top.error("skills", "no cast skill uses the target mode \"" + t + "\"");
    for (const auto& p : kProcs)
        if (!procs.count(p)) top.error("skills", "no basic attack uses the proc \"" + p + "\"");
    for (const auto& ct : kSkillCategories)
        if (!categories.count(ct)) top.error("skills", "no skill of the category \"" + ct + "\"");
    for (const auto& q : kSkillQualities)
        if (!qualities.count(q)) top.error("skills", "no skill of the quality \"" + q + "\"");
    // Keys that at least one passive method must carry at the top level of its effects. They are
    // named one by one because a mixed set of spellings is in use.
    for (const char* k : {"atk_boost", "def_boost", "移动速度_百分比", "攻击范围_固定", "攻击目标数_固定", "hp_regen",
                          "mp_regen", "interval", "mp_regen_per_second", "damage_reduction", "double_damage_chance"})
        if (!passive_keys.count(k)) top.error("skills", std::string("no passive method uses \"") + k + "\"");
    // The same demand for auras; "shield" and "interval" are met by any one aura that has the key.
    for (const char* k : {"atk_boost_aura", "def_boost_aura", "atk_pct_boost", "def_pct_boost", "hp_pct_boost",
                          "dodge_pct_boost", "mp_regen_aura", "interval", "mp_regen_per_second", "shield"})
        if (!aura_keys.count(k)) top.error("skills", std::string("no aura uses \"") + k + "\"");
    if (!orb) top.error("skills", "no passive method with effect_type orb_rotation");
    if (!no_gem) top.error("skills", "no skill with can_use_gem false");
    if (!min_cd) top.error("skills", "no skill with a min_cooldown");
    if (!max_cost) top.error("skills", "no skill with a max_cost");
    if (!miles) top.error("skills", "no skill with milestones");
    if (!ref) top.error("skills", "no skill uses costs_ref");
    if (!unlock) top.error("skills", "no skill with unlock materials");
    if (!cd_cap) top.error("skills", "no skill with 最大冷却减少等级");
    (void)shield;
}

// ---- buffs ----------------------------------------------------------------------------------

void DataChecker::check_buffs() {
    const std::string f = "buff配置.json";
    Dictionary root = object_table(f);
    if (root.empty()) return;
    need_array(ctx(f), root, "buffs");
    std::set<std::string> ids;
    Array list = root.get_array("buffs");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "id", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "record must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        need_string(c, d, "id", true);
        need_string(c, d, "name", true);
        if (need_string(c, d, "icon")) resource(c, "icon", at(d, "icon"));
        need_string(c, d, "color");
        need_string(c, d, "category");
        need_number(c, d, "duration");
        if (need_dict(c, d, "effect"))
            for (const auto& [k, v] : d.get_dict("effect")) {
                // Made once and kept between calls. The short and the long spellings, such as
                // atk_mult and atk_multiplier, are both accepted.
                static const std::set<std::string> keys = {"atk_multiplier", "atk_mult", "speed_multiplier",
                                                           "speed_mult", "def_multiplier", "def_mult",
                                                           "atk_speed_multiplier", "crit_chance_add"};
                if (!keys.count(k)) c.error("effect." + k, "effect key the buff manager does not read");
            }
        if (!ids.insert(id).second) c.error("id", "duplicate buff id");
        // Checked after the duplicate rule, so a reserved id written twice gets both messages.
        if (kReservedBuffs.count(id)) c.error("id", "the code builds this buff itself; do not author it");
    }
    // The aura shield is the one configured buff the code adds.
    if (!ids.count("buff_shield")) issue(f, "buff_shield", "id", "the aura shield needs buff_shield; it is missing");
}

// ---- monsters -------------------------------------------------------------------------------

void DataChecker::check_monsters() {
    const std::string f = "怪物配置.json";
    Dictionary root = object_table(f);
    if (root.empty()) return;
    Ctx top = ctx(f);
    // Objects and lists are asked for separately, since the sections differ in shape. A missing
    // section gives one message here.
    for (const char* k : {"品质倍率表", "怪物名称池", "品质前缀池", "种族池", "Boss名称池"}) need_dict(top, root, k);
    for (const char* k : {"怪物模板", "Boss模板", "Boss列表"}) need_array(top, root, k);
    need_number(top, root, "等级成长率");
    Dictionary q = root.get_dict("品质倍率表");
    // Only these three qualities are required. Other entries in the table are not looked at.
    for (const char* name : {"白色", "蓝色", "黄色"}) {
        Ctx c = ctx(f, std::string("品质倍率表.") + name);
        if (!q.has(name) || !q.get(name).is_dict()) {
            c.error("", "quality entry missing");
            continue;
        }
        Dictionary e = q.get_dict(name);
        for (const char* k : {"生命", "攻击", "防御", "速度", "经验倍率"}) need_number(c, e, k);
        // The weight must be above 0 for the quality to be rolled at all, so 0 is refused although
        // it is a valid whole number.
        if (need_int(c, e, "生成权重") && e.get_int("生成权重") <= 0) c.error("生成权重", "must be above 0, or it never rolls");
    }
    Dictionary prefixes = root.get_dict("品质前缀池");
    for (const char* name : {"白色", "蓝色", "黄色"})
        if (prefixes.get_array(name).empty()) issue(f, "品质前缀池", name, "needs a list of prefixes");
    // Name bands: parse and cover every level 1..99999.
    std::vector<std::pair<int64_t, int64_t>> bands;
    for (const auto& [band, names] : root.get_dict("怪物名称池")) {
        Ctx c = ctx(f, "怪物名称池." + band);
        int64_t lo, hi;
        // lo and hi are read only after a true answer. A band that cannot be parsed is left out of
        // the coverage walk and may therefore also show up as a gap.
        if (!parse_band(band, lo, hi)) {
            c.error("", "band key must be \"a-b\" or \"n+\"");
            continue;
        }
        bands.push_back({lo, hi});
        if (!names.is_array() || names.array_ref().empty()) c.error("", "band needs at least one name");
        // The is_array test stands in the loop condition because the line above only reports a
        // wrong type and does not leave the block.
        for (size_t i = 0; names.is_array() && i < names.array_ref().size(); ++i) {
            const Variant& e = names.array_ref()[i];
            Ctx ec = ctx(f, "怪物名称池." + band + "#" + std::to_string(i));
            if (!e.is_dict()) {
                ec.error("", "name entry must be an object");
                continue;
            }
            need_string(ec, e.dict_ref(), "名称", true);
            need_string(ec, e.dict_ref(), "简称", true);
            if (need_string(ec, e.dict_ref(), "贴图")) resource(ec, "贴图", e.dict_ref().get("贴图"));
        }
    }
    // Sorted by lower bound, then by upper bound, which lets the walk below find gaps in a single
    // pass.
    std::sort(bands.begin(), bands.end());
    // The lowest level not covered so far. With 1-10, 5-30 and 40+ it goes from 1 to 11 and then
    // to 31; 40 lies above 31, so the walk stops and level 31 is reported. Overlapping bands are
    // fine.
    int64_t next = 1;
    for (const auto& [lo, hi] : bands) {
        if (lo > next) break;
        // hi + 1 would overflow for an open band, whose upper end is INT64_MAX. A band that lies
        // wholly inside covered ground does not move the mark.
        if (hi >= next) next = hi == INT64_MAX ? INT64_MAX : hi + 1;
    }
    // The pools must reach level 99999. Only the first gap is named, so closing it can bring up
    // the next one.
    if (next <= 99999) issue(f, "怪物名称池", "", "name bands leave level " + std::to_string(next) + " uncovered");
    // Boss bands are a fixed set of names and not a free division of the levels, so they are
    // compared and not parsed. The loop after this one reports the names that are absent.
    for (const auto& [band, names] : root.get_dict("Boss名称池")) {
        if (!kBossNameBands.count(band)) issue(f, "Boss名称池." + band, "", "the boss name pool knows only its fixed bands");
        for (const auto& e : names.as_array()) {
            Ctx ec = ctx(f, "Boss名称池." + band);
            if (!e.is_dict()) continue;
            need_string(ec, e.dict_ref(), "名称", true);
            if (need_string(ec, e.dict_ref(), "贴图")) resource(ec, "贴图", e.dict_ref().get("贴图"));
        }
    }
    for (const auto& b : kBossNameBands)
        if (!root.get_dict("Boss名称池").has(b)) issue(f, "Boss名称池", b, "band missing");

    // Set by ordinary monster templates only. Bosses are judged later through the templates that
    // Boss列表 really uses.
    bool melee = false, ranged = false;
    // Checks one template and returns its number as text, or "#" with the position when the number
    // is unusable, or an empty text for a record that is no object. A 编号 of 3.0 becomes "3", so it
    // matches a reference written as 3.
    auto check_tpl = [&](const std::string& list_key, const Variant& rec, size_t i, bool boss) -> std::string {
        std::string id = rec.is_dict() && is_whole(rec.dict_ref().get("编号"))
                             ? std::to_string(rec.dict_ref().get("编号").as_int())
                             : "#" + std::to_string(i);
        Ctx c = ctx(f, list_key + "." + id);
        if (!rec.is_dict()) {
            c.error("", "template must be an object");
            return "";
        }
        const Dictionary& d = rec.dict_ref();
        need_int(c, d, "编号");
        for (const char* k : {"基础生命", "基础攻击最小值", "基础攻击最大值", "基础防御", "速度"}) need_number(c, d, k);
        for (const char* k : {"攻击范围", "寻敌范围", "基础经验"}) need_int(c, d, k);
        need_array(c, d, "掉落池");
        if (need_string(c, d, "攻击类型")) {
            std::string k = d.get_string("攻击类型");
            if (k != "近战" && k != "远程") c.error("攻击类型", "must be 近战 or 远程");
            // The conditional picks which flag to set. Any word other than 远程 counts as melee
            // here, after the line above has reported it.
            if (!boss) (k == "远程" ? ranged : melee) = true;
        }
        if (d.get_float("基础攻击最小值") > d.get_float("基础攻击最大值"))
            c.error("基础攻击最小值", "above the maximum");
        // Only boss templates carry skills. The ids are read from the raw table, because
        // check_boss_skills runs later and keeps its own ids to itself.
        if (boss && need_array(c, d, "技能")) {
            std::set<std::string> skill_ids;
            for (const auto& s : tables_["boss技能列表.json"].as_array())
                if (s.is_dict()) skill_ids.insert(s.dict_ref().get_string("id"));
            // text_of allows the reference to be written as a number or as text.
            for (const auto& s : d.get_array("技能"))
                if (!skill_ids.count(text_of(s))) c.error("技能", "names no boss skill: \"" + text_of(s) + "\"");
        }
        return id;
    };
    Array tpls = root.get_array("怪物模板");
    for (size_t i = 0; i < tpls.size(); ++i) {
        std::string id = check_tpl("怪物模板", tpls[i], i, false);
        // An empty id stands for a record that was already reported, so it is kept out of the set.
        if (!id.empty() && !template_ids_.insert(id).second) issue(f, "怪物模板." + id, "编号", "duplicate template id");
    }
    Array btpls = root.get_array("Boss模板");
    for (size_t i = 0; i < btpls.size(); ++i) {
        std::string id = check_tpl("Boss模板", btpls[i], i, true);
        // Bosses have their own set, so a boss template and a monster template may share the same
        // number.
        if (!id.empty() && !boss_template_ids_.insert(id).second) issue(f, "Boss模板." + id, "编号", "duplicate template id");
    }
    // Maps and fights fall back to number 1, so it must exist in both lists even when no map names
    // it.
    if (!template_ids_.count("1")) issue(f, "怪物模板.1", "编号", "template 1 is the fallback of every fight without enemies");
    if (!boss_template_ids_.count("1")) issue(f, "Boss模板.1", "编号", "boss template 1 is the fallback of configured bosses");
    if (!melee || !ranged) issue(f, "怪物模板", "攻击类型", "needs melee and ranged templates");
    Array bl = root.get_array("Boss列表");
    if (bl.empty()) issue(f, "Boss列表", "", "ship the configured boss road: the world boss and other-worlds need it");
    // The attack types of the templates that the configured bosses refer to; a ranged template
    // nobody uses does not count.
    std::set<std::string> boss_kinds;
    for (size_t i = 0; i < bl.size(); ++i) {
        Ctx c = ctx(f, "Boss列表#" + std::to_string(i));
        if (!bl[i].is_dict()) {
            c.error("", "entry must be an object");
            continue;
        }
        const Dictionary& d = bl[i].dict_ref();
        need_string(c, d, "名称", true);
        need_int(c, d, "基础经验");
        if (need_string(c, d, "贴图")) resource(c, "贴图", d.get("贴图"));
        // Runs after both template loops, since the number is looked up in the set they fill.
        if (need_int(c, d, "模板编号")) {
            std::string t = std::to_string(d.get_int("模板编号"));
            if (!boss_template_ids_.count(t)) c.error("模板编号", "names no Boss模板: " + t);
            // The id set holds no attack types, so the template itself is searched for again.
            for (const auto& b : btpls)
                if (b.is_dict() && std::to_string(b.dict_ref().get_int("编号")) == t)
                    boss_kinds.insert(b.dict_ref().get_string("攻击类型"));
        }
    }
    // An empty list was reported above; without this guard it would bring a second message.
    if (!bl.empty() && (!boss_kinds.count("近战") || !boss_kinds.count("远程")))
        issue(f, "Boss列表", "模板编号", "configured bosses should use melee and ranged templates");
}

// ---- maps -----------------------------------------------------------------------------------

void DataChecker::check_maps() {
    const std::string f = "关卡配置.json";
    Array list = list_table(f);
    std::set<std::string> terrains;
    bool mixed = false, ranged_boss = false, custom = false;
    // Accepts one object, a list of objects, or nothing at all. The first two are brought into one
    // vector, so the rules for an entry are written once.
    auto check_boss_entry = [&](const Ctx& c, const std::string& key, const Variant& v) {
        std::vector<Variant> entries;
        if (v.is_dict()) entries.push_back(v);
        else if (v.is_array()) entries.assign(v.array_ref().begin(), v.array_ref().end());
        else if (!v.is_nil()) c.error(key, "must be an object or a list of objects");
        for (const auto& e : entries) {
            if (!e.is_dict()) {
                c.error(key, "boss entry must be an object");
                continue;
            }
            const Dictionary& d = e.dict_ref();
            if (d.has("template_id")) {
                // "?" stands for a number that is missing or not whole. The id sets hold digits or
                // "#" labels, so it never matches and the bad reference is reported.
                std::string t = is_whole(d.get("template_id")) ? std::to_string(d.get("template_id").as_int()) : "?";
                if (!boss_template_ids_.count(t)) c.error(key + ".template_id", "names no Boss模板: " + t);
            }
            if (d.has("攻击类型")) {
                std::string k = d.get_string("攻击类型");
                if (k != "近战" && k != "远程") c.error(key + ".攻击类型", "must be 近战 or 远程");
            }
        }
    };
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "编号", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "map must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        // The number is entered in map_ids_ only when it is valid. The difficulty tiers look it up
        // there.
        if (need_int(c, d, "编号") && !map_ids_.insert(d.get_int("编号")).second) c.error("编号", "duplicate map number");
        // The icon path is built from the map's name, so renaming a map also needs a picture under
        // the new name.
        if (need_string(c, d, "名称", true))
            resource(c, "名称", Variant("资源/地图场景贴图/关卡地图图标/" + d.get_string("名称") + ".png"));
        need_string(c, d, "描述");
        need_int(c, d, "推荐等级");
        need_dict(c, d, "奖励");
        // Both calls stand apart from the comparison, so two bad limits give two messages; joined
        // with && the second would go unseen until the first was repaired.
        bool lo_ok = need_int(c, d, "等级下限"), hi_ok = need_int(c, d, "等级上限");
        if (lo_ok && hi_ok && d.get_int("等级下限") > d.get_int("等级上限")) c.error("等级下限", "above 等级上限");
        if (lo_ok && d.get_int("等级下限") < 1) c.error("等级下限", "levels start at 1");
        if (need_string(c, d, "地形")) {
            std::string t = d.get_string("地形");
            // The value is still added to terrains below. An unknown name does no harm there,
            // since only known terrains are looked up.
            if (!kTerrains.count(t)) c.error("地形", "unknown terrain \"" + t + "\" draws as 地穴");
            terrains.insert(t);
        }
        need_bool(c, d, "特殊地图");
        need_bool(c, d, "允许自定义等级");
        need_bool(c, d, "允许首领");
        // Both settings must be on the same map; two maps with one setting each do not satisfy the
        // coverage rule.
        if (d.get_bool("特殊地图") && d.get_bool("允许自定义等级")) custom = true;
        // The attack types of this map's enemies, started afresh for each map, so that "mixed"
        // means melee and ranged together in one place.
        std::set<std::string> kinds;
        if (need_array(c, d, "敌人")) {
            Array en = d.get_array("敌人");
            if (en.empty()) c.error("敌人", "a map without enemies falls back to template 1 everywhere");
            for (size_t k = 0; k < en.size(); ++k) {
                std::string key = "敌人[" + std::to_string(k) + "].模板编号";
                const Variant& t = en[k].as_dict().get("模板编号");
                std::string tid = is_whole(t) ? std::to_string(t.as_int()) : "?";
                if (!template_ids_.count(tid)) {
                    c.error(key, "names no 怪物模板: " + tid);
                    continue;
                }
                // Looks up the template's attack type in the raw monster table, because
                // template_ids_ keeps numbers only.
                for (const auto& tp : tables_["怪物配置.json"].as_dict().get_array("怪物模板"))
                    if (tp.is_dict() && std::to_string(tp.dict_ref().get_int("编号")) == tid)
                        kinds.insert(tp.dict_ref().get_string("攻击类型"));
            }
        }
        if (kinds.count("近战") && kinds.count("远程")) mixed = true;
        // Both spellings of the key are read and either may be absent, which check_boss_entry
        // takes for no configured boss.
        check_boss_entry(c, "首领", d.get("首领"));
        check_boss_entry(c, "boss", d.get("boss"));
        if (need_array(c, d, "阶段")) {
            Array st = d.get_array("阶段");
            // Only these two counts are accepted; any other number of stages is reported, but the
            // records are still checked.
            if (st.size() != 1 && st.size() != 5) c.error("阶段", "author 1 or 5 stage records");
            for (size_t s = 0; s < st.size(); ++s) {
                std::string sk = "阶段[" + std::to_string(s) + "]";
                // Keeps the map id as the record, so the messages below carry the stage in the
                // key.
                Ctx sc{this, f, id};
                if (!st[s].is_dict()) {
                    sc.error(sk, "stage must be an object");
                    continue;
                }
                const Dictionary& sd = st[s].dict_ref();
                // need_int puts the bare key into its message, so here the stage goes into the
                // record, as in "3 阶段[0]". Otherwise five stages would give messages that cannot
                // be told apart.
                bool a = need_int(Ctx{this, f, id + " " + sk}, sd, "怪物数量最小值");
                bool b = need_int(Ctx{this, f, id + " " + sk}, sd, "怪物数量最大值");
                if (a && b && sd.get_int("怪物数量最小值") > sd.get_int("怪物数量最大值"))
                    sc.error(sk + ".怪物数量最小值", "above 怪物数量最大值");
                // Builds the four key names from the two stems, for example 宽度最小值 and 宽度最大值, so
                // width and height follow the same rules.
                for (const char* dim : {"宽度", "高度"}) {
                    std::string kmin = std::string(dim) + "最小值", kmax = std::string(dim) + "最大值";
                    bool x = need_int(Ctx{this, f, id + " " + sk}, sd, kmin);
                    bool y = need_int(Ctx{this, f, id + " " + sk}, sd, kmax);
                    if (!x || !y) continue;
                    int64_t mn = sd.get_int(kmin), mx = sd.get_int(kmax);
                    if (mn > mx) sc.error(sk + "." + kmin, "above " + kmax);
                    // Both ends are included: 10 to 50 passes, 8 to 20 is reported. The message
                    // goes to the minimum key even when the maximum is the one out of bounds.
                    if (mn < 10 || mx > 50) sc.error(sk + "." + kmin, "size bounds must lie in 10..50");
                }
                check_boss_entry(sc, sk + ".首领", sd.get("首领"));
                check_boss_entry(sc, sk + ".boss", sd.get("boss"));
                // A single 首领 is wrapped into a list of one, so both forms share the loop; an
                // absent one gives a nil element that the object test skips. Entries under "boss"
                // do not count for this coverage rule.
                for (const auto& e : sd.get("首领").is_array() ? sd.get_array("首领") : Array{sd.get("首领")})
                    if (e.is_dict() && e.dict_ref().get_string("攻击类型") == "远程") ranged_boss = true;
            }
        }
    }
    // Without the table, each of these rules would fire and bury the one real problem.
    if (tables_.count(f)) {
        Ctx top = ctx(f);
        if (!map_ids_.count(15)) issue(f, "15", "编号", "the battle panel treats map 15 as the final map; it is missing");
        for (const auto& t : kTerrains)
            if (!terrains.count(t)) top.error("地形", "no map uses the terrain \"" + t + "\"");
        if (!mixed) top.error("敌人", "no map mixes melee and ranged templates");
        if (!ranged_boss) top.error("阶段", "no stage has a 首领 with 攻击类型 远程");
        if (!custom) top.error("特殊地图", "no special map allows a custom level");
    }
}

// ---- modifiers ------------------------------------------------------------------------------

void DataChecker::check_modifiers() {
    const std::string f = "地图修饰器配置.json";
    Array list = list_table(f);
    std::set<std::string> ids, slots, keys;
    bool ranged_value = false;
    for (size_t i = 0; i < list.size(); ++i) {
        // The record's id is the id of the stone it describes. That is what links this table to
        // 换界石列表.
        std::string id = record_id(list[i], "编号", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "record must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        need_string(c, d, "编号", true);
        need_string(c, d, "名称", true);
        need_string(c, d, "颜色代码");
        if (need_string(c, d, "图标")) resource(c, "图标", d.get("图标"));
        if (need_string(c, d, "槽位类型")) {
            std::string s = d.get_string("槽位类型");
            if (s != "怪物" && s != "地图" && s != "资源") c.error("槽位类型", "must be 怪物, 地图 or 资源");
            slots.insert(s);
        }
        if (!ids.insert(id).second) c.error("编号", "duplicate stone id");
        // count is tested first, so the lookup does not add unknown ids to item_type_. This needs
        // the item check to have run.
        if (item_type_.count(id) == 0 || item_type_[id] != "换界石")
            c.error("编号", "no stone of this id in 换界石列表.json: it can never be placed");
        if (need_dict(c, d, "效果")) {
            for (const auto& [k, v] : d.get_dict("效果")) {
                keys.insert(k);
                if (!kModifierKeys.count(k)) c.error("效果." + k, "effect key the fight does not read");
                // A list is a range to roll from, allowed only for whole-number keys: 地图尺寸增加 may
                // be [5, 10], while 金币倍率 may not be a range at all.
                if (v.is_array()) {
                    ranged_value = true;
                    if (!kModifierWholeKeys.count(k))
                        c.error("效果." + k, "a range rolls a whole number; this key needs a plain fraction");
                    Array r = v.array_ref();
                    if (r.size() != 2 || !is_whole(r[0]) || !is_whole(r[1]) || r[0].as_int() > r[1].as_int())
                        c.error("效果." + k, "range must be [low, high] whole numbers");
                } else if (k == "覆盖地形") {
                    // Placed before the number tests because this key alone takes a text; its
                    // value must be a known terrain.
                    if (!v.is_string() || !kTerrains.count(v.as_string())) c.error("效果." + k, "unknown terrain");
                } else if (!v.is_number()) {
                    c.error("效果." + k, "must be a number or a range");
                } else if (kModifierWholeKeys.count(k) && !is_whole(v)) {
                    c.error("效果." + k, "must be a whole number");
                }
            }
        }
    }
    // The opposite direction of the lookup above: each stone in the item list needs a record here.
    // Together the two rules keep the id sets of both files equal. Stones without an id are
    // skipped, as check_items reports them.
    for (const auto& s : tables_["换界石列表.json"].as_array()) {
        if (!s.is_dict()) continue;
        std::string id = s.dict_ref().get_string("编号");
        if (!id.empty() && !ids.count(id)) issue("换界石列表.json", id, "编号", "no record in 地图修饰器配置.json: it cannot be placed");
    }
    if (!tables_.count(f)) return;
    struct Req {
        const char* id;
        const char* key;
    };
    // These five stones have a fixed meaning elsewhere in the game, so each record must contain
    // the named effect. Further effects on the same stone are allowed.
    for (const Req& r : {Req{"hjs_00001", "额外怪物数_白色"}, Req{"hjs_00002", "额外怪物数_蓝色"},
                         Req{"hjs_00003", "额外怪物数_黄色"}, Req{"hjs_00004", "额外Boss数量"},
                         Req{"hjs_00011", "经验倍率"}}) {
        bool ok = false;
        for (const auto& rec : list)
            if (rec.is_dict() && rec.dict_ref().get_string("编号") == r.id && rec.dict_ref().get_dict("效果").has(r.key))
                ok = true;
        // A missing record and a record without the key give the same message, since either way
        // the promised effect is absent.
        if (!ok) issue(f, r.id, std::string("效果.") + r.key, "this stone's effect is fixed by the game's own tips");
    }
    for (const auto& rec : list)
        if (rec.is_dict() && rec.dict_ref().get_string("编号") == "hjs_00011") {
            const Variant& v = rec.dict_ref().get_dict("效果").get("经验倍率");
            // Compared with a small tolerance, because 0.2 has no exact binary form.
            if (!v.is_number() || std::fabs(v.as_float() - 0.2) > 1e-9)
                issue(f, "hjs_00011", "效果.经验倍率", "must be 0.2: the code describes the stone as 经验+20%");
        }
    Ctx top = ctx(f);
    for (const char* s : {"怪物", "地图", "资源"})
        if (!slots.count(s)) top.error("槽位类型", std::string("no stone of the slot type ") + s);
    if (!ranged_value) top.error("效果", "no stone with a ranged value");
    // The keys that at least one stone must use. 幸运加成 is accepted as an effect key but is not
    // demanded here.
    for (const char* k : {"地图尺寸增加", "金币倍率", "经验倍率", "覆盖地形", "额外怪物数_白色", "额外怪物数_蓝色",
                          "额外怪物数_黄色", "额外Boss数量", "攻击加成", "防御加成", "移速加成"})
        if (!keys.count(k)) top.error("效果", std::string("no stone uses \"") + k + "\"");
}

// ---- difficulty -----------------------------------------------------------------------------

void DataChecker::check_difficulty() {
    const std::string f = "世界难度配置.json";
    Array list = list_table(f);
    std::set<int64_t> opened;
    bool floor1 = false, floor2 = false, offset = false, pen_revive = false, pen_stone = false, pen_exp = false;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "id", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "tier must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        // The id must equal the position, so the first tier has id 0 and the third id 2. The rules
        // below speak of tiers by id, and the test for tier 1 at the end relies on this order.
        if (need_int(c, d, "id") && d.get_int("id") != int64_t(i))
            c.error("id", "tier ids run 0, 1, 2 … in file order (found " + std::to_string(d.get_int("id")) + " at position " +
                              std::to_string(i) + ")");
        // As with maps, the icon follows from the name, so a renamed tier needs a renamed picture.
        if (need_string(c, d, "名称", true))
            resource(c, "名称", Variant("资源/世界难度图标/" + d.get_string("名称") + ".png"));
        need_int(c, d, "开启等级");
        need_int(c, d, "等级偏移");
        need_int(c, d, "地图尺寸增量");
        need_int(c, d, "额外Boss数量");
        for (const char* k : {"怪物生命倍率", "怪物攻击倍率", "怪物防御倍率", "怪物速度倍率", "怪物百分比减伤",
                              "怪物数量倍率", "Boss生命倍率", "Boss攻击倍率", "经验倍率", "金币倍率", "投射物速度倍率"})
            need_number(c, d, k);
        if (need_int(c, d, "怪物品质下限")) {
            int64_t fl = d.get_int("怪物品质下限");
            if (fl < 0 || fl > 2) c.error("怪物品质下限", "must lie in 0..2");
            // |= keeps what earlier tiers have set. Over all tiers both floors, 1 and 2, must turn
            // up.
            floor1 |= fl == 1;
            floor2 |= fl == 2;
        }
        if (d.get_int("等级偏移") > 0) offset = true;
        if (need_dict(c, d, "死亡惩罚")) {
            Dictionary p = d.get_dict("死亡惩罚");
            need_int(c, p, "复活石");
            need_int(c, p, "灵石");
            need_number(c, p, "经验");
            // The three parts may be spread over different tiers; coverage asks only that each is
            // used somewhere.
            pen_revive |= p.get_int("复活石") > 0;
            pen_stone |= p.get_int("灵石") > 0;
            pen_exp |= p.get_float("经验") > 0;
            // Tiers 0 and 1 must have no penalty of any kind. Zero values are fine, so the three
            // keys can still be written out.
            if (d.get_int("id") <= 1 && (p.get_int("复活石") > 0 || p.get_int("灵石") > 0 || p.get_float("经验") > 0))
                c.error("死亡惩罚", "keep the first two tiers free of death penalties");
        }
        if (need_array(c, d, "开放地图"))
            for (const auto& m : d.get_array("开放地图")) {
                // Depends on map_ids_ from check_maps. An unknown map is skipped, so it does not
                // count as opened.
                if (!is_whole(m) || !map_ids_.count(m.as_int())) {
                    c.error("开放地图", "names no map: " + m.to_text());
                    continue;
                }
                opened.insert(m.as_int());
                // The final map is kept for the high tiers: tier 4 must not list it, tier 5 may.
                if (m.as_int() == 15 && d.get_int("id") < 5) c.error("开放地图", "map 15 belongs only to tiers with id ≥ 5");
            }
        // Tier 1 is where a new player begins, so it must be open at level 1, shift no levels and
        // offer map 1.
        if (d.get_int("id") == 1) {
            if (d.get_int("开启等级") != 1) c.error("开启等级", "a new player starts at tier 1, which must open at level 1");
            if (d.get_int("等级偏移") != 0) c.error("等级偏移", "tier 1 must have no level offset");
            bool has1 = false;
            for (const auto& m : d.get_array("开放地图")) has1 |= m.as_int() == 1;
            if (!has1) c.error("开放地图", "tier 1 must open map 1");
        }
    }
    if (!tables_.count(f)) return;
    // As ids must match positions, fewer than two records means that there is no tier 1.
    if (list.size() < 2) issue(f, "1", "id", "tier 1 is every lookup's fallback; it is missing");
    // Reported against the map file, since it is the map that no player could reach. It runs after
    // all tiers, as any one of them may open the map.
    for (int64_t m : map_ids_)
        if (!opened.count(m)) issue("关卡配置.json", std::to_string(m), "编号", "no difficulty tier opens this map");
    Ctx top = ctx(f);
    if (!floor1 || !floor2) top.error("怪物品质下限", "no tier with a quality floor of 1 and of 2");
    if (!offset) top.error("等级偏移", "no tier with a level offset");
    if (!pen_revive || !pen_stone || !pen_exp) top.error("死亡惩罚", "the death penalty parts are not all used");
}

// ---- special monsters, events, boss skills --------------------------------------------------

void DataChecker::check_specials() {
    const std::string f = "特殊怪物属性.json";
    Dictionary root = object_table(f);
    if (tables_.count(f)) {
        // An entry that is there but empty is treated like a missing one.
        for (const char* k : {"宝箱怪", "宝石怪物"}) {
            Ctx c = ctx(f, k);
            if (!root.get(k).is_dict() || root.get_dict(k).empty()) {
                c.error("", "entry missing: this monster would never appear");
                continue;
            }
            Dictionary d = root.get_dict(k);
            need_string(c, d, "名称", true);
            for (const char* n : {"最大生命", "攻击力最小值", "攻击力最大值", "防御力", "攻击范围", "寻敌范围", "经验"})
                need_int(c, d, n);
            need_number(c, d, "移动速度");
            need_number(c, d, "攻击冷却时间");
            if (need_string(c, d, "贴图")) resource(c, "贴图", d.get("贴图"));
            // For these monsters the number means hits to take, so 0 would make no sense.
            if (d.get_int("最大生命") < 1) c.error("最大生命", "hits needed must be at least 1");
        }
        Ctx c = ctx(f, "传送门怪物");
        if (!root.get("传送门怪物").is_dict() || root.get_dict("传送门怪物").empty()) {
            c.error("", "entry missing: the portal monster would never appear");
        } else {
            // This monster is described by multipliers for life, attack and defence instead of
            // fixed values, so it has its own list of keys.
            Dictionary d = root.get_dict("传送门怪物");
            need_string(c, d, "名称", true);
            need_int(c, d, "经验");
            for (const char* n : {"生命倍率", "攻击倍率", "防御倍率"}) need_number(c, d, n);
            if (need_string(c, d, "贴图")) resource(c, "贴图", d.get("贴图"));
        }
    }
    const std::string fe = "特殊事件配置.json";
    Dictionary ev = object_table(fe);
    // The monster table above is judged by its own guard; this return concerns only the event
    // table.
    if (!tables_.count(fe)) return;
    Ctx top = ctx(fe);
    if (need_dict(top, ev, "全局设置")) {
        Ctx gc = ctx(fe, "全局设置");
        if (need_number(gc, ev.get_dict("全局设置"), "Boss出现概率")) {
            // The chance includes both ends, so 0 switches bosses off and 1 makes them certain.
            double p = ev.get_dict("全局设置").get_float("Boss出现概率");
            if (p < 0 || p > 1) gc.error("Boss出现概率", "chance must lie in [0, 1]");
        }
    }
    std::set<std::string> types;
    if (need_array(top, ev, "事件列表")) {
        Array list = ev.get_array("事件列表");
        for (size_t i = 0; i < list.size(); ++i) {
            // An event has no separate id; its 类型 serves as one, which is why the lookups below
            // use id.
            std::string id = record_id(list[i], "类型", i);
            Ctx c = ctx(fe, id);
            if (!list[i].is_dict()) {
                c.error("", "event must be an object");
                continue;
            }
            const Dictionary& d = list[i].dict_ref();
            if (need_string(c, d, "类型")) {
                static const std::set<std::string> known = {"chest_monster", "gem_monster", "monster_portal", "rift_portal"};
                if (!known.count(id)) c.error("类型", "unknown event type");
                types.insert(id);
            }
            if (need_number(c, d, "刷新概率")) {
                double p = d.get_float("刷新概率");
                if (p < 0 || p > 1) c.error("刷新概率", "chance must lie in [0, 1]");
            }
        }
    }
    // rift_portal is a known type but may be left out. These three have to be listed, and the
    // message tells what happens otherwise: the portal monster comes at every stage, the other two
    // not at all.
    for (const char* t : {"chest_monster", "gem_monster", "monster_portal"})
        if (!types.count(t))
            issue(fe, t, "类型", std::string(t) == "monster_portal"
                                     ? "unlisted, the portal monster keeps chance 1.0 and comes every stage"
                                     : "unlisted, this special monster never appears");
}

void DataChecker::check_boss_skills() {
    const std::string f = "boss技能列表.json";
    Array list = list_table(f);
    std::set<std::string> ids;
    bool first_seen = false;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "id", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "record must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        need_string(c, d, "id", true);
        if (!ids.insert(id).second) c.error("id", "duplicate boss skill id");
        // A field may be written with its Chinese or its English key, but only one of them. The
        // first argument is the name used when neither is there. opt_type ignores absent keys, so
        // the type check fits either spelling.
        auto one_of = [&](const char* zh, const char* en, const char* kind) {
            bool a = d.has(zh), b = d.has(en);
            if (a && b) c.error(zh, std::string("write one spelling only (\"") + zh + "\" or \"" + en + "\")");
            if (!a && !b) c.error(zh, "missing key");
            if (a) opt_type(c, d, zh, kind);
            if (b) opt_type(c, d, en, kind);
        };
        one_of("类型", "type", "int");
        one_of("名称", "name", "string");
        one_of("伤害倍率", "damage_multiplier", "number");
        one_of("射程", "range", "int");
        one_of("冷却", "cooldown", "number");
        one_of("特效", "effect", "string");
        one_of("目标", "target", "string");
        // The Chinese key is read first if both are present, a case already reported by one_of.
        int64_t kind = d.has("类型") ? d.get_int("类型") : d.get_int("type");
        // Looks at the first entry of kind 1 or 2 and passes over other kinds before it. With
        // kinds 3, 2, 1 in file order the second entry is reported, since it would become the
        // basic strike.
        if ((kind == 1 || kind == 2) && !first_seen) {
            first_seen = true;
            if (kind != 1) c.error("类型", "the first kind-1 or kind-2 entry is every configured boss's basic strike; make it kind 1");
        }
    }
    if (tables_.count(f) && !first_seen) issue(f, "", "类型", "no kind-1 strike: bosses would have no basic attack");
}

// ---- talents --------------------------------------------------------------------------------

void DataChecker::check_talents() {
    const std::string fm = "地图天赋树.json", fc = "人物天赋树.json";
    Dictionary map_root = object_table(fm), char_root = object_table(fc);
    // Shared by all calls of check_nodes, so an id may occur only once over the map tree and all
    // the character trees.
    std::map<std::string, std::string> owner;  // talent id -> file
    // Filled by check_nodes and compared with the known keys once the trees of a file have been
    // read.
    std::set<std::string> map_keys_used, char_keys_used;
    // Checks one tree at a time. Prerequisites are collected for each call, so a talent can depend
    // only on talents of its own tree.
    auto check_nodes = [&](const std::string& file, const Array& nodes, bool map_tree, const std::string& where) {
        std::map<std::string, std::vector<std::string>> pre;
        // Naming the entry creates it with an empty list. Every node is then found by pre.count,
        // including those without prerequisites and those that come later in the file.
        for (size_t i = 0; i < nodes.size(); ++i) pre[record_id(nodes[i], "id", i)];
        for (size_t i = 0; i < nodes.size(); ++i) {
            std::string id = record_id(nodes[i], "id", i);
            Ctx c = ctx(file, id);
            if (!nodes[i].is_dict()) {
                c.error("", "talent must be an object");
                continue;
            }
            const Dictionary& d = nodes[i].dict_ref();
            need_string(c, d, "id", true);
            need_string(c, d, "name", true);
            need_string(c, d, "描述");
            need_int(c, d, "消耗");
            if (need_int(c, d, "max_level") && d.get_int("max_level") < 1) c.error("max_level", "must be at least 1");
            need_number(c, d, "基础加成");
            need_number(c, d, "每级增长");
            // Map talents sit on a grid and need whole coordinates; character talents are placed
            // freely and may use fractions.
            if (map_tree) {
                need_int(c, d, "grid_x");
                need_int(c, d, "grid_y");
            } else {
                need_number(c, d, "x");
                need_number(c, d, "y");
            }
            if (owner.count(id)) c.error("id", "talent ids are unique across both talent files (also in " + owner[id] + ")");
            owner[id] = file;
            if (need_string(c, d, "效果键")) {
                std::string k = d.get_string("效果键");
                // Decided by id alone. For these talents an empty effect key is required; for the
                // others an empty key is an error.
                bool fixed = std::find(kFixedMapTalents.begin(), kFixedMapTalents.end(), id) != kFixedMapTalents.end();
                if (fixed && !k.empty()) c.error("效果键", "the code adds this talent's effect itself; a key counts it twice");
                if (!k.empty()) {
                    // The map tree may use keys from both sets, the character trees only their
                    // own.
                    bool ok = map_tree ? (kMapTalentKeys.count(k) || kCharacterTalentKeys.count(k))
                                       : kCharacterTalentKeys.count(k) > 0;
                    if (!ok) c.error("效果键", "no reader knows the bonus key \"" + k + "\"");
                    (map_tree ? map_keys_used : char_keys_used).insert(k);
                } else if (!fixed) {
                    c.error("效果键", "a talent without an effect key grants nothing");
                }
            }
            // The names are only stored here. They are looked up after the loop, so a talent may
            // name one that stands further down.
            if (need_array(c, d, "前置"))
                for (const auto& p : d.get_array("前置")) pre[id].push_back(text_of(p));
        }
        for (const auto& [id, ps] : pre)
            for (const auto& p : ps)
                if (!pre.count(p)) issue(file, id, "前置", "names no talent of " + where + ": \"" + p + "\"");
        // One report per cycle, at the talent where the walk closes it.
        std::map<std::string, int> state;
        // Depth-first walk with three states: 0 not seen, 1 on the current path, 2 finished.
        // Meeting a 1 means the path has come back to itself: if a needs b and b needs a, the walk
        // from a reports the cycle at a, through b. It is a std::function so that it can call
        // itself.
        std::function<bool(const std::string&)> visit = [&](const std::string& n) {
            state[n] = 1;
            for (const auto& p : pre[n]) {
                // Unknown names were reported just above and have no entry to follow.
                if (!pre.count(p)) continue;
                if (state[p] == 1) {
                    issue(file, p, "前置", "the prerequisites form a cycle through \"" + n + "\"");
                    return true;
                }
                if (state[p] == 0 && visit(p)) return true;
            }
            // Marked as finished only when all prerequisites are done. A talent reached again by
            // another path is then skipped and not mistaken for a cycle.
            state[n] = 2;
            return false;
        };
        // The walk starts from each unseen node, since a tree may have several separate parts. It
        // stops at the first cycle, so each call reports one at most.
        for (const auto& [id, ps] : pre)
            if (state[id] == 0 && visit(id)) break;
    };
    if (tables_.count(fm) && tables_[fm].is_dict()) {
        Ctx top = ctx(fm);
        // The section must exist but stay empty: {} passes, a filled one is reported.
        if (need_dict(top, map_root, "天赋分类") && !map_root.get_dict("天赋分类").empty())
            top.error("天赋分类", "keep it {}: categories here hold talents no screen shows and no reset clears");
        if (need_dict(top, map_root, "地图天赋树")) {
            Dictionary tree = map_root.get_dict("地图天赋树");
            Ctx tc = ctx(fm, "地图天赋树");
            need_int(tc, tree, "格子宽度");
            need_int(tc, tree, "格子高度");
            // Must come before the key coverage below, which reads the keys that this call
            // collects.
            if (need_array(tc, tree, "技能列表")) check_nodes(fm, tree.get_array("技能列表"), true, "the map tree");
            std::set<std::string> ids;
            for (const auto& n : tree.get_array("技能列表")) ids.insert(n.as_dict().get_string("id"));
            // The ids are needed even though their effect keys are empty, because the fight looks
            // for the talents themselves.
            for (const auto& fx : kFixedMapTalents)
                if (!ids.count(fx)) issue(fm, fx, "id", "the fight adds fixed effects for this talent id; it is missing");
            bool deep = false;
            // One talent with more than 3 levels is enough.
            for (const auto& n : tree.get_array("技能列表")) deep |= n.as_dict().get_int("max_level") > 3;
            if (!deep) tc.error("技能列表", "no map talent above level 3 (the levels that cost points only)");
            for (const auto& k : kMapTalentKeys)
                if (!map_keys_used.count(k)) tc.error("技能列表", "no map talent uses \"" + k + "\"");
        }
    }
    if (tables_.count(fc) && tables_[fc].is_dict()) {
        Ctx top = ctx(fc);
        if (need_dict(top, char_root, "人物天赋树")) {
            Dictionary t = char_root.get_dict("人物天赋树");
            Ctx tc = ctx(fc, "人物天赋树");
            need_int(tc, t, "画布宽度");
            need_int(tc, t, "画布高度");
            need_int(tc, t, "节点大小");
            // The fallback canvas of 1600 by 1200 is used when a size is absent, so the node
            // positions can still be judged.
            double w = t.get_float("画布宽度", 1600), h = t.get_float("画布高度", 1200);
            bool warrior = false, mage = false;
            if (need_array(tc, t, "技能树列表"))
                for (const auto& tree : t.get_array("技能树列表")) {
                    Dictionary td = tree.as_dict();
                    std::string tid = td.get_string("树id");
                    // Gives messages a label even for a tree without an id.
                    Ctx trc = ctx(fc, tid.empty() ? "(tree)" : tid);
                    need_string(trc, td, "树id", true);
                    need_string(trc, td, "树名称", true);
                    if (need_array(trc, td, "树颜色") && td.get_array("树颜色").size() != 4)
                        trc.error("树颜色", "must be [r, g, b, a]");
                    need_array(trc, td, "起始点");
                    // The hero class is recognised by a word inside the tree id. An id that holds
                    // both words counts as warrior only, so a mage tree must be there on its own.
                    warrior |= contains(tid, "warrior");
                    mage |= contains(tid, "mage") && !contains(tid, "warrior");
                    if (need_array(trc, td, "技能列表")) {
                        check_nodes(fc, td.get_array("技能列表"), false, "the tree " + tid);
                        for (const auto& n : td.get_array("技能列表")) {
                            Dictionary nd = n.as_dict();
                            double x = nd.get_float("x"), y = nd.get_float("y");
                            // The edges belong to the canvas: on a width of 1600, x = 1600 passes
                            // and 1601 is reported.
                            if (x < 0 || y < 0 || x > w || y > h)
                                issue(fc, nd.get_string("id"), "x", "node lies outside the canvas");
                        }
                    }
                }
            if (!warrior) tc.error("技能树列表", "no tree whose 树id contains \"warrior\"");
            if (!mage) tc.error("技能树列表", "no tree whose 树id contains \"mage\"");
            // Counted over all character trees together, after the last one has been read.
            for (const auto& k : kCharacterTalentKeys)
                if (!char_keys_used.count(k)) tc.error("技能树列表", "no character talent uses \"" + k + "\"");
        }
    }
}

// ---- rebirth --------------------------------------------------------------------------------

void DataChecker::check_rebirth() {
    const std::string f = "转生配置.json";
    Dictionary root = object_table(f);
    if (!tables_.count(f) || !tables_[f].is_dict()) return;
    Ctx top = ctx(f);
    if (need_int(top, root, "转生需求等级") && root.get_int("转生需求等级") != 100)
        top.error("转生需求等级", "keep 100: the level display always steps by 100");
    if (need_dict(top, root, "固定属性基础值"))
        for (const auto& [k, v] : root.get_dict("固定属性基础值")) {
            if (!kRebirthFlat.count(k)) top.error("固定属性基础值." + k, "no reader knows this flat key");
            if (!v.is_number()) top.error("固定属性基础值." + k, "must be a number");
        }
    // Kept outside the block because the unlock rows further down refer to its keys.
    Dictionary pct;
    bool capped = false, uncapped = false;
    if (need_dict(top, root, "百分比基础表")) {
        pct = root.get_dict("百分比基础表");
        for (const auto& [k, v] : pct) {
            Ctx c = ctx(f, "百分比基础表." + k);
            if (!kRebirthPct.count(k)) c.error("", "no reader knows this percentage key");
            Dictionary e = v.as_dict();
            need_number(c, e, "基础值");
            need_number(c, e, "每转增长");
            // A negative 最大值 stands for no cap, so it counts as uncapped; 0 and above count as
            // capped. The table must hold at least one of each.
            if (need_number(c, e, "最大值")) (e.get_float("最大值") < 0 ? uncapped : capped) = true;
        }
    }
    std::set<std::string> unlocked;
    // A set, so several rows for the same rebirth count as one step. Coverage later wants at least
    // two different counts.
    std::set<int64_t> counts;
    if (need_array(top, root, "解锁配置")) {
        Array rows = root.get_array("解锁配置");
        for (size_t i = 0; i < rows.size(); ++i) {
            Ctx c = ctx(f, "解锁配置#" + std::to_string(i));
            Dictionary r = rows[i].as_dict();
            if (need_int(c, r, "次数")) counts.insert(r.get_int("次数"));
            if (need_array(c, r, "解锁"))
                for (const auto& k : r.get_array("解锁")) {
                    // The names are looked up in the percentage table read above, so its order
                    // before this block matters.
                    if (!pct.has(text_of(k))) c.error("解锁", "names no key of 百分比基础表: \"" + text_of(k) + "\"");
                    unlocked.insert(text_of(k));
                }
        }
    }
    // The opposite direction: each percentage key must be unlocked by some row, as one that is not
    // would have no effect.
    for (const auto& [k, v] : pct)
        if (!unlocked.count(k)) issue(f, "百分比基础表." + k, "", "no 解锁配置 row unlocks it, so it never applies");
    need_array(top, root, "转生属性加成表");
    if (need_dict(top, root, "天赋奖励配置")) {
        Dictionary t = root.get_dict("天赋奖励配置");
        Ctx c = ctx(f, "天赋奖励配置");
        // The interval is a number of rebirths between rewards, so it starts at 1.
        if (need_int(c, t, "触发间隔") && t.get_int("触发间隔") < 1) c.error("触发间隔", "must be at least 1");
        for (const char* k : {"人物天赋点", "地图天赋点"}) {
            if (!need_dict(c, t, k)) continue;
            Dictionary p = t.get_dict(k);
            // The base must lie between 1 and the interval. With an interval of 10, a base of 10
            // gives one point per rebirth and passes; 11 would be cut back and is reported.
            if (need_int(c, p, "基础值")) {
                // The load-time history repair lowers a granted total above the rebirth count to the count.
                if (p.get_int("基础值") > t.get_int("触发间隔", 1))
                    c.error(std::string(k) + ".基础值",
                            "more than one point per rebirth is cut back by the load-time history repair");
                if (p.get_int("基础值") < 1) c.error(std::string(k) + ".基础值", "talent points come only from here");
            }
        }
    }
    if (!capped || !uncapped) top.error("百分比基础表", "needs a capped and an uncapped key");
    if (counts.size() < 2) top.error("解锁配置", "stagger the unlocks over several rebirth counts");
}

// ---- titles ---------------------------------------------------------------------------------

void DataChecker::check_titles() {
    const std::string f = "称号.json";
    Array list = list_table(f);
    std::set<std::string> ids, names;
    bool basic = false, special = false, generic_dmg = false, generic_rng = false, generic_chain = false, affix = false;
    // The highest unlock level among the level titles, compared with 1000 at the end. Special
    // titles do not count.
    int64_t top_level = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "id", i);
        Ctx c = ctx(f, id);
        if (!list[i].is_dict()) {
            c.error("", "title must be an object");
            continue;
        }
        const Dictionary& d = list[i].dict_ref();
        need_string(c, d, "id", true);
        need_string(c, d, "描述");
        need_string(c, d, "颜色");
        if (need_string(c, d, "图标")) resource(c, "图标", d.get("图标"));
        need_int(c, d, "解锁等级");
        // 0 is allowed, and the default title below needs exactly that.
        if (d.get_int("解锁等级") < 0) c.error("解锁等级", "a negative level never counts");
        if (!ids.insert(id).second) c.error("id", "duplicate title id");
        std::string name = need_string(c, d, "名称", true) ? d.get_string("名称") : "";
        // Saves and matching go by name and not by id, so two titles with different ids must still
        // have different names.
        if (!name.empty() && !names.insert(name).second) c.error("名称", "titles are owned and matched by name; it must be unique");
        std::string cat = need_string(c, d, "分类") ? d.get_string("分类") : "";
        // One category marks special titles. Any other value makes the record a level title, with
        // the picture and level rules that follow.
        if (cat == "特殊称号") special = true;
        else {
            // The default title is recognised by its name together with level 0; the same name at
            // a higher level does not count.
            if (name == "炼气期" && d.get_int("解锁等级") == 0) basic = true;
            top_level = std::max(top_level, d.get_int("解锁等级"));
            // Two titles share one hero picture, whose file name is spelled with 练 where the title
            // has 炼. The two spellings must stay different here, or the path would point to
            // another file.
            std::string img = (name == "炼气期" || name == "修炼者") ? "练气期" : name;
            resource(c, "名称", Variant("资源/主角资源/主角男/" + img + ".png"));
        }
        if (need_dict(c, d, "加成"))
            for (const auto& [k, v] : d.get_dict("加成")) {
                if (!v.is_number()) c.error("加成." + k, "must be a number");
                // The flat keys must match as a whole. An affix name only has to be contained, so
                // a key such as 旋风斩伤害提升 is known through 旋风斩伤害.
                bool known = kTitleFlatKeys.count(k) > 0;
                for (const auto& a : kAffixNames)
                    if (contains(k, a)) {
                        known = true;
                        affix = true;
                    }
                if (!known) c.error("加成." + k, "no reader knows this bonus key");
                // Each generic key is tracked separately and may come from a different title; at
                // the end all three must have been seen.
                generic_dmg |= k == "全技能伤害";
                generic_rng |= k == "全技能范围";
                generic_chain |= k == "全技能连锁";
            }
    }
    if (!tables_.count(f)) return;
    Ctx top = ctx(f);
    if (!basic) issue(f, "炼气期", "名称", "a level title 炼气期 with 解锁等级 0 is the built-in default");
    if (!special) top.error("分类", "no special title");
    // The limit itself is not enough: a highest title at level 1000 is reported, one at 1001
    // passes.
    if (top_level <= 1000) top.error("解锁等级", "level titles should go past level 1000");
    if (!affix) top.error("加成", "no title names a special affix");
    if (!generic_dmg || !generic_rng || !generic_chain) top.error("加成", "the generic keys 全技能伤害/范围/连锁 are not all used");
}

// ---- pets and wings -------------------------------------------------------------------------

void DataChecker::check_pets_wings() {
    const std::string fp = "灵宠配置.json", fs = "灵宠技能表.json", fw = "翅膀列表.json";
    std::set<std::string> skill_ids;
    // The pet skills are read first, because the pets below refer to their ids.
    Dictionary sroot = object_table(fs);
    if (tables_.count(fs) && tables_[fs].is_dict() && need_array(ctx(fs), sroot, "skills")) {
        Array list = sroot.get_array("skills");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string id = record_id(list[i], "id", i);
            Ctx c = ctx(fs, id);
            Dictionary d = list[i].as_dict();
            need_string(c, d, "id", true);
            need_string(c, d, "name", true);
            if (need_string(c, d, "type")) {
                std::string t = d.get_string("type");
                if (t != "伤害" && t != "治疗" && t != "buff") c.error("type", "must be 伤害, 治疗 or buff");
            }
            need_number(c, d, "power");
            need_number(c, d, "range");
            need_number(c, d, "cooldown");
            if (!skill_ids.insert(id).second) c.error("id", "duplicate pet skill id");
        }
    }
    Dictionary proot = object_table(fp);
    if (tables_.count(fp) && tables_[fp].is_dict() && need_array(ctx(fp), proot, "pets")) {
        Array list = proot.get_array("pets");
        std::set<std::string> ids, effects;
        bool attacker = false, idle = false, single_form = false;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string id = record_id(list[i], "id", i);
            Ctx c = ctx(fp, id);
            Dictionary d = list[i].as_dict();
            need_string(c, d, "id", true);
            need_string(c, d, "name", true);
            need_string(c, d, "desc");
            need_string(c, d, "quality");
            if (need_string(c, d, "icon")) resource(c, "icon", d.get("icon"));
            if (!ids.insert(id).second) c.error("id", "duplicate pet id");
            for (const char* k : {"move_speed", "wander_radius", "follow_trigger_distance", "follow_stop_distance",
                                  "attack_power", "attack_range", "attack_interval"})
                need_number(c, d, k);
            // Only the exact word "attack" makes an attacker. Any other text counts as a pet that
            // does not attack, and the file must show both.
            if (need_string(c, d, "attack_type")) (d.get_string("attack_type") == "attack" ? attacker : idle) = true;
            if (need_array(c, d, "skills"))
                for (const auto& s : d.get_array("skills"))
                    if (s.is_string() && !skill_ids.count(s.as_string()))
                        c.error("skills", "names no pet skill: \"" + s.as_string() + "\"");
            // Gathers the effects from either spelling: a list under special_effects or one object
            // under special_effect. The list is used when both are present. The rules below then
            // need only one loop.
            std::vector<Variant> eff;
            if (d.has("special_effects")) {
                if (need_array(c, d, "special_effects")) eff.assign(d.get_array("special_effects").begin(), d.get_array("special_effects").end());
            } else if (d.has("special_effect")) {
                // At least one pet must be written in the short form, so that both ways of reading
                // stay in use.
                single_form = true;
                if (need_dict(c, d, "special_effect")) eff.push_back(d.get("special_effect"));
            } else {
                c.error("special_effects", "a pet without effects replaces the no-pet bonus with nothing");
            }
            for (const auto& e : eff) {
                Dictionary ed = e.as_dict();
                std::string t = ed.get_string("type");
                // A type is reported either as unknown or as ignored for pets, but not as both.
                if (!kPetEffects.count(t)) c.error("special_effects.type", "unknown effect type \"" + t + "\"");
                else if (t == "defense_boost" || t == "crit_rate_boost" || t == "crit_damage_boost")
                    c.error("special_effects.type", "\"" + t + "\" is ignored for pets; do not sell a pet on it");
                effects.insert(t);
                need_number(c, ed, "value");
                need_string(c, ed, "desc");
            }
        }
        Ctx top = ctx(fp);
        if (!attacker || !idle) top.error("pets", "needs an attacking and a non-attacking pet");
        if (!single_form) top.error("pets", "no pet written in the \"special_effect\" form");
        // These are the types a pet can really grant: the known set without the three that are
        // refused above.
        for (const char* t : {"attack_boost", "speed_boost", "hp_boost", "exp_boost"})
            if (!effects.count(t)) top.error("pets", std::string("no pet grants ") + t);
    }
    Dictionary wroot = object_table(fw);
    if (tables_.count(fw) && tables_[fw].is_dict() && need_array(ctx(fw), wroot, "wings")) {
        std::set<std::string> ids, types;
        for (const auto& w : wroot.get_array("wings")) {
            Dictionary d = w.as_dict();
            std::string id = d.get_string("id");
            // A label for wings without an id, so the message still names a record.
            Ctx c = ctx(fw, id.empty() ? "(wing)" : id);
            need_string(c, d, "id", true);
            if (!ids.insert(id).second) c.error("id", "duplicate wing id");
            if (need_array(c, d, "effects"))
                for (const auto& e : d.get_array("effects")) {
                    Dictionary ed = e.as_dict();
                    std::string t = ed.get_string("type");
                    if (!kWingEffects.count(t)) c.error("effects.type", "unknown wing effect \"" + t + "\"");
                    types.insert(t);
                    need_number(c, ed, "value");
                }
        }
        // The hero's pictures are bound to these two ids. More wings may exist, but these must be
        // there.
        for (const char* id : {"天使翅膀", "恶魔翅膀"})
            if (!ids.count(id)) issue(fw, id, "id", "the hero can show only this wing id; it is missing");
        // The wings together must use each known effect; the report names no wing, as none in
        // particular is to blame.
        for (const auto& t : kWingEffects)
            if (!types.count(t)) issue(fw, "", "effects", "no wing uses \"" + t + "\"");
    }
}

// ---- combining ------------------------------------------------------------------------------

void DataChecker::check_combine() {
    const std::string f = "物品合成规则表.json";
    Dictionary root = object_table(f);
    if (!tables_.count(f) || !tables_[f].is_dict()) return;
    if (!need_array(ctx(f), root, "合成规则")) return;
    Array rules = root.get_array("合成规则");
    // Remembers which ingredients have been used. Only the presence of an id is looked at; the
    // index stored with it plays no part in the check.
    std::map<std::string, size_t> first;
    for (size_t i = 0; i < rules.size(); ++i) {
        Ctx c = ctx(f, "合成规则#" + std::to_string(i));
        Dictionary r = rules[i].as_dict();
        if (need_array(c, r, "消耗材料")) {
            Array in = r.get_array("消耗材料");
            // An empty list is reported as well, since exactly one ingredient is wanted. Whatever
            // is listed is still checked.
            if (in.size() != 1) c.error("消耗材料", "only the tapped ingredient is counted; author one ingredient per rule");
            for (const auto& e : in) {
                Dictionary ed = e.as_dict();
                std::string id = ed.get_string("编号");
                check_item_ref(c, "消耗材料.编号", id, "");
                if (need_int(c, ed, "数量") && ed.get_int("数量") < 1) c.error("消耗材料.数量", "must be at least 1");
                // The ingredient decides which rule applies, so a second rule with the same one
                // could not be reached.
                if (first.count(id)) c.error("消耗材料.编号", "\"" + id + "\" is already the ingredient of an earlier rule, which wins");
                first[id] = i;
                // Unknown ids give an empty type without being added to the index; check_item_ref
                // has already reported them.
                std::string t = item_type_.count(id) ? item_type_[id] : "";
                if (t == "宝石" || t == "宝石材料") c.error("消耗材料.编号", "combining is offered only in the stone and material tabs");
            }
        }
        if (need_dict(c, r, "产出物品")) {
            Dictionary out = r.get_dict("产出物品");
            need_string(c, out, "编号", true);
            need_string(c, out, "名称", true);
            // The product must be in the catalogue under the same type that the rule states. If 分类
            // is missing, the catalogue is not asked at all.
            if (need_string(c, out, "分类")) check_item_ref(c, "产出物品", out.get_string("编号"), out.get_string("分类"));
            need_int(c, out, "数量");
        }
    }
}

// ---- quests ---------------------------------------------------------------------------------

void DataChecker::check_quests() {
    const std::string f = "任务配置.json";
    Array list = list_table(f);
    // All quests are indexed before any is checked, so prev may name one that comes later in the
    // file. The map also sets the order of the report, by id and not by file. Of two quests with
    // the same id the later one is kept and checked.
    std::map<std::string, Dictionary> by_id;
    std::set<std::string> events, rewards_seen, kinds;
    bool prev = false, unlock = false, orange = false;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string id = record_id(list[i], "id", i);
        if (!list[i].is_dict()) {
            issue(f, id, "", "quest must be an object");
            continue;
        }
        if (by_id.count(id)) issue(f, id, "id", "duplicate quest id");
        by_id[id] = list[i].dict_ref();
    }
    // Used for plain quests and for each stage of a chain. Each reward type needs different
    // fields, so the type decides which are read. The type is also noted for the coverage rule at
    // the end.
    auto check_rewards = [&](const Ctx& c, const std::string& key, const Array& rw) {
        for (size_t r = 0; r < rw.size(); ++r) {
            std::string k = key + "[" + std::to_string(r) + "]";
            Dictionary d = rw[r].as_dict();
            std::string t = d.get_string("type");
            rewards_seen.insert(t);
            if (t == "灵石") {
                if (!is_whole(d.get("count")) || d.get_int("count") <= 0) c.error(k + ".count", "must be a count above 0");
            } else if (t == "灵石_随机") {
                if (!is_whole(d.get("min")) || !is_whole(d.get("max")) || d.get_int("min") > d.get_int("max"))
                    c.error(k, "needs whole min ≤ max");
            } else if (t == "物品" || t == "物品_随机") {
                std::string id = d.get_string("item_id"), it = d.get_string("item_type");
                // Leaving out item_type is an error in itself. The reference below then runs with
                // an empty type, which only asks whether the item exists.
                if (it.empty()) c.error(k + ".item_type", "always give item_type; the inference misfiles some items");
                if (begins_with(id, "equip_")) c.error(k + ".item_id", "equipment cannot be a reward");
                check_item_ref(c, k + ".item_id", id, it);
                if (t == "物品" && (!is_whole(d.get("count")) || d.get_int("count") <= 0))
                    c.error(k + ".count", "must be a count above 0");
                // A random item reward must give at least one piece, so 1 to 3 passes and 0 to 3
                // is reported.
                if (t == "物品_随机" && (!is_whole(d.get("min")) || !is_whole(d.get("max")) || d.get_int("min") > d.get_int("max") ||
                                        d.get_int("min") < 1))
                    c.error(k, "needs whole 1 ≤ min ≤ max");
            } else {
                c.error(k + ".type", "unknown reward type \"" + t + "\" grants nothing");
            }
        }
    };
    for (const auto& [id, d] : by_id) {
        Ctx c = ctx(f, id);
        need_string(c, d, "id", true);
        need_string(c, d, "name", true);
        need_string(c, d, "desc");
        need_int(c, d, "order");
        need_int(c, d, "unlock_level");
        need_bool(c, d, "reset_daily");
        need_string(c, d, "prev");
        std::string ev = need_string(c, d, "event") ? d.get_string("event") : "";
        if (!kQuestEvents.count(ev)) c.error("event", "unknown progress event \"" + ev + "\"");
        events.insert(ev);
        std::string type = need_string(c, d, "type") ? d.get_string("type") : "";
        if (type != "daily" && type != "loop" && type != "achievement") c.error("type", "must be daily, loop or achievement");
        // A missing reset_daily is read as true. It is the difference between a chain that starts
        // over each day and one that grows for good.
        bool reset = d.get_bool("reset_daily", true);
        // Names the kind from type and reset. A loop that does not reset and counts 角色等级 becomes
        // "growth_角色等级"; one that resets is "daily_chain" whatever it counts. The list at the end
        // expects exactly these names.
        if (type == "daily") kinds.insert(reset ? "daily" : "daily_once");
        if (type == "loop") kinds.insert(reset ? "daily_chain" : "growth_" + ev);
        if (type == "achievement") kinds.insert("achievement");
        if (type == "loop") {
            if (need_array(c, d, "stages")) {
                Array st = d.get_array("stages");
                if (st.empty()) c.error("stages", "a chain needs at least one stage");
                // The highest target so far. Stages count on from one another, so 10, 30, 60
                // passes, and a second 10 would be done as soon as the first was.
                int64_t last = 0;
                for (size_t s = 0; s < st.size(); ++s) {
                    Dictionary sd = st[s].as_dict();
                    std::string k = "stages[" + std::to_string(s) + "]";
                    Ctx sc{this, f, id};
                    if (!is_whole(sd.get("target")) || sd.get_int("target") < 1) sc.error(k + ".target", "must be a count ≥ 1");
                    else if (sd.get_int("target") <= last) sc.error(k + ".target", "stage targets are cumulative; make them ascending");
                    // Taking the maximum keeps the mark up after a bad stage: with 10, 5, 8 both
                    // the 5 and the 8 are reported.
                    last = std::max(last, sd.get_int("target"));
                    if (sd.get_string("name").empty()) sc.error(k + ".name", "missing stage name");
                    check_rewards(sc, k + ".rewards", sd.get_array("rewards"));
                }
            }
        } else {
            // Everything that is not a loop has a single target and one list of rewards. A quest
            // of unknown type is checked this way too.
            if (need_int(c, d, "target") && d.get_int("target") < 1) c.error("target", "must be at least 1");
            if (need_array(c, d, "rewards")) check_rewards(c, "rewards", d.get_array("rewards"));
        }
        std::string p = d.get_string("prev");
        if (!p.empty()) {
            prev = true;
            if (!by_id.count(p)) c.error("prev", "names no quest: \"" + p + "\"");
            else {
                // The id is known to exist here, so operator[] adds nothing to the map the loop is
                // running over.
                const Dictionary& pd = by_id[p];
                // Uses the same default as above: a loop without reset_daily resets each day and
                // cannot be waited for.
                if (pd.get_string("type") == "loop" && pd.get_bool("reset_daily", true))
                    c.error("prev", "a daily chain never counts as claimed; this quest would never open");
            }
        }
        if (d.get_int("unlock_level") > 0) unlock = true;
        // Recognised by the start of the id, so several quests of this family may exist with
        // different endings.
        if (begins_with(id, "achieve_equip_orange")) orange = true;
    }
    if (!tables_.count(f)) return;
    Ctx top = ctx(f);
    for (const auto& e : kQuestEvents)
        if (!events.count(e)) top.error("event", "no quest counts \"" + e + "\"");
    for (const char* r : {"灵石", "灵石_随机", "物品", "物品_随机"})
        if (!rewards_seen.count(r)) top.error("rewards", std::string("no quest pays the reward type ") + r);
    // A non-resetting chain is demanded for just these four events; one that counts another event
    // is accepted but not required.
    for (const char* k : {"daily", "daily_once", "daily_chain", "growth_角色等级", "growth_学习功法", "growth_消耗灵石",
                          "growth_装备收集", "achievement"})
        if (!kinds.count(k)) top.error("type", std::string("no quest of the kind ") + k);
    if (!prev) top.error("prev", "no quest uses prev");
    if (!unlock) top.error("unlock_level", "no quest uses unlock_level");
    if (!orange) top.error("id", "no \"achieve_equip_orange…\" quest (orange-only collection)");
}

// ---- market ---------------------------------------------------------------------------------

void DataChecker::check_market() {
    const std::string f = "集市兑换列表.json";
    Dictionary root = object_table(f);
    if (!tables_.count(f) || !tables_[f].is_dict()) return;
    if (!need_array(ctx(f), root, "categories")) return;
    std::set<std::string> cats, types, qualities;
    bool relic = false, sell_batch = false, sell_plain = false, discount = false;
    for (const auto& cv : root.get_array("categories")) {
        Dictionary cd = cv.as_dict();
        std::string cid = cd.get_string("id");
        Ctx c = ctx(f, cid.empty() ? "(category)" : cid);
        need_string(c, cd, "id", true);
        need_string(c, cd, "name", true);
        need_string(c, cd, "icon");
        if (!cats.insert(cid).second) c.error("id", "duplicate category id");
        // Goods filed under these ids would not be shown to the player.
        if (cid == "scroll" || cid == "relic") c.error("id", "this category id is hidden by the market");
        if (!need_array(c, cd, "items")) continue;
        Array goods = cd.get_array("items");
        for (size_t i = 0; i < goods.size(); ++i) {
            Dictionary g = goods[i].as_dict();
            // Goods have no id of their own, so the label is the category with the name, or with
            // the position when the name is blank, as in "gem/#2".
            Ctx gc = ctx(f, cid + "/" + (g.get_string("name").empty() ? "#" + std::to_string(i) : g.get_string("name")));
            need_string(gc, g, "name", true);
            need_string(gc, g, "desc");
            need_int(gc, g, "price");
            need_number(gc, g, "discount");
            need_string(gc, g, "item_id");
            need_bool(gc, g, "is_sell");
            if (g.get_int("price") <= 0) gc.error("price", "must be above 0");
            // Missing means full price. The value is a factor and not a reduction: 0.8 sells at 80
            // percent, and 0 is refused.
            double disc = g.get_float("discount", 1.0);
            if (disc <= 0 || disc > 1) gc.error("discount", "must lie in (0, 1]");
            if (disc < 1) discount = true;
            // The unit price is cut down to a whole number. A price of 3 at 0.5 gives 1.5 and
            // becomes 1, which passes; a price of 1 at 0.5 becomes 0 and is reported.
            if (int64_t(double(g.get_int("price")) * disc) <= 0) gc.error("price", "unit price rounds to 0");
            std::string q = need_string(gc, g, "quality") ? g.get_string("quality") : "";
            // Four qualities are accepted here. 精品, which skills may have, is not among them.
            if (q != "普通" && q != "稀有" && q != "史诗" && q != "传说") gc.error("quality", "must be 普通, 稀有, 史诗 or 传说");
            qualities.insert(q);
            std::string t = need_string(gc, g, "item_type") ? g.get_string("item_type") : "";
            types.insert(t);
            // A mystery relic has no catalogue entry, so the item and sale rules below do not
            // apply to it.
            if (t == "遗物购买") {
                relic = true;
                continue;
            }
            if (t == "装备") gc.error("item_type", "equipment sold without equipment data becomes a bare stack");
            if (t == "药剂") gc.error("item_type", "a market potion carries no effect data");
            // The goods' type must equal the type in the catalogue, not merely name an existing
            // item.
            check_item_ref(gc, "item_id", g.get_string("item_id"), t);
            // Batch sizes are checked on sale goods only. The file must show both forms, with and
            // without the list.
            if (g.get_bool("is_sell")) {
                if (g.has("batch_sizes")) {
                    sell_batch = true;
                    for (const auto& b : g.get_array("batch_sizes"))
                        if (!is_whole(b) || b.as_int() < 1) gc.error("batch_sizes", "sale quantities are whole numbers ≥ 1");
                } else {
                    sell_plain = true;
                }
            }
        }
    }
    Ctx top = ctx(f);
    for (const char* t : {"材料", "装备材料", "宝石材料", "换界石", "功法", "消耗品", "宝石"})
        if (!types.count(t)) top.error("categories", std::string("no goods of the type ") + t);
    if (!relic) top.error("categories", "no mystery relic (遗物购买)");
    if (!sell_batch || !sell_plain) top.error("categories", "needs sale goods with and without batch_sizes");
    if (!discount) top.error("categories", "no discounted goods");
    for (const char* q : {"普通", "稀有", "史诗", "传说"})
        if (!qualities.count(q)) top.error("categories", std::string("no goods of the quality ") + q);
}

// ---- enhancement, potions, drop rules ----------------------------------------------------------

void DataChecker::check_enhancement() {
    const std::string f = "强化装备材料表.json";
    Dictionary root = object_table(f);
    if (!tables_.count(f) || !tables_[f].is_dict()) return;
    Ctx top = ctx(f);
    // The growth per level is shared by all tiers, so it stands outside the 品质 section.
    need_number(top, root, "每级提升比例");
    if (!need_dict(top, root, "品质")) return;
    Dictionary q = root.get_dict("品质");
    bool risky = false;
    // Each of these tiers needs its own table; other tiers in the file are not looked at.
    for (const char* tier : {"红色", "先祖", "远古", "太古"}) {
        Ctx c = ctx(f, tier);
        if (!q.get(tier).is_dict()) {
            c.error("", "tier missing: its levels would be free and certain");
            continue;
        }
        Dictionary td = q.get_dict(tier);
        if (!need_array(c, td, "每级")) continue;
        std::set<int64_t> levels;
        Array rows = td.get_array("每级");
        for (size_t i = 0; i < rows.size(); ++i) {
            Dictionary r = rows[i].as_dict();
            std::string k = "每级[" + std::to_string(i) + "]";
            // A row without a level cannot be assigned, so the rest of it is skipped. Its level
            // then shows up below as a gap.
            if (!is_whole(r.get("等级"))) {
                c.error(k + ".等级", "missing or not a whole number");
                continue;
            }
            // Later rows for the same level would have no effect, as the first one wins, but their
            // values are still checked.
            if (!levels.insert(r.get_int("等级")).second) c.error(k + ".等级", "two rows share a level; the first wins");
            for (const char* n : {"强化石", "灵石"})
                if (!is_whole(r.get(n)) || r.get_int(n) < 0) c.error(k + "." + n, "must be a whole count ≥ 0");
            // The default of -1 lies outside the range, so a missing rate is reported together
            // with rates of 0 or below.
            double p = r.get_float("成功率", -1);
            if (p <= 0 || p > 1) c.error(k + ".成功率", "must lie in (0, 1]");
            if (p < 1) risky = true;
        }
        // All ten levels need a row. A gap means a free and certain upgrade, so it must not pass
        // unnoticed.
        for (int64_t lv = 1; lv <= 10; ++lv)
            if (!levels.count(lv)) c.error("每级", "no row for level " + std::to_string(lv) + ": it would be free and certain");
    }
    if (!risky) top.error("品质", "no level below a certain success");
}

void DataChecker::check_potions() {
    const std::string f = "药剂配置.json";
    Dictionary root = object_table(f);
    if (!tables_.count(f) || !tables_[f].is_dict()) return;
    Ctx top = ctx(f);
    need_number(top, root, "全局冷却时间");
    need_dict(top, root, "掉落配置");
    std::set<std::string> effects;
    if (need_dict(top, root, "药剂类型"))
        for (const auto& [k, v] : root.get_dict("药剂类型")) {
            Ctx c = ctx(f, "药剂类型." + k);
            Dictionary d = v.as_dict();
            need_string(c, d, "名称", true);
            need_string(c, d, "效果描述");
            if (need_string(c, d, "图标")) resource(c, "图标", d.get("图标"));
            // The attribute name is kept because a heal_both potion takes its effect from words
            // found in it.
            std::string attr = need_string(c, d, "属性名") ? d.get_string("属性名") : "";
            std::string e = need_string(c, d, "效果类型") ? d.get_string("效果类型") : "";
            if (e != "heal_hp" && e != "restore_mp" && e != "heal_both") c.error("效果类型", "must be heal_hp, restore_mp or heal_both");
            effects.insert(e);
            // Only this kind depends on 属性名. One of the words anywhere in it is enough, so 攻击力 is
            // found through 攻击.
            if (e == "heal_both") {
                bool ok = false;
                for (const char* w : {"攻击", "移速", "攻速", "防御", "暴击", "生命恢复"}) ok |= contains(attr, w);
                if (!ok) c.error("属性名", "a heal_both potion acts only when its 属性名 names 攻击, 移速, 攻速, 防御, 暴击 or 生命恢复");
            }
        }
    for (const char* e : {"heal_hp", "restore_mp", "heal_both"})
        if (!effects.count(e)) top.error("药剂类型", std::string("no potion kind of ") + e);
    if (need_dict(top, root, "药剂等级")) {
        Dictionary t = root.get_dict("药剂等级");
        // The four tiers are looked up by name, and each missing one is reported on its own.
        for (const char* tier : {"低级", "中级", "高级", "特级"}) {
            Ctx c = ctx(f, std::string("药剂等级.") + tier);
            if (!t.get(tier).is_dict()) {
                c.error("", "tier missing");
                continue;
            }
            Dictionary d = t.get_dict(tier);
            need_string(c, d, "名称", true);
            need_int(c, d, "等级");
            need_string(c, d, "品质", true);
            if (need_array(c, d, "基础回复量范围")) {
                // The pair holds the lowest and highest percentage. Equal ends are allowed and
                // give a fixed value.
                Array r = d.get_array("基础回复量范围");
                if (r.size() != 2 || !is_whole(r[0]) || !is_whole(r[1]) || r[0].as_int() > r[1].as_int())
                    c.error("基础回复量范围", "must be [low, high] whole percentages");
            }
        }
    }
    if (need_dict(top, root, "额外效果")) {
        Array r = root.get_dict("额外效果").get_dict("回复量提升").get_array("范围");
        if (r.size() != 2 || !is_whole(r[0]) || !is_whole(r[1])) top.error("额外效果.回复量提升.范围", "must be [low, high]");
    }
}

void DataChecker::check_drop_rules() {
    const std::string f = "等级掉落规则.json";
    Dictionary root = object_table(f);
    if (!tables_.count(f) || !tables_[f].is_dict()) return;
    Ctx top = ctx(f);
    if (need_dict(top, root, "levels")) {
        Dictionary lv = root.get_dict("levels");
        // These bands are fixed names and are not parsed. 默认 stands beside them as an entry of its
        // own and is just as required.
        for (const char* band : {"1-10", "11-20", "21-30", "默认"}) {
            Ctx c = ctx(f, std::string("levels.") + band);
            if (!lv.get(band).is_dict()) {
                c.error("", "band missing");
                continue;
            }
            Dictionary d = lv.get_dict(band);
            // The rate includes both ends. The && makes sure it is compared only when it is a
            // number.
            if (need_number(c, d, "base_drop_rate") && (d.get_float("base_drop_rate") < 0 || d.get_float("base_drop_rate") > 1))
                c.error("base_drop_rate", "must lie in [0, 1]");
            if (need_int(c, d, "max_drop_count") && d.get_int("max_drop_count") < 1) c.error("max_drop_count", "must be ≥ 1");
        }
    }
    if (need_dict(top, root, "quality_drop_mult"))
        for (const char* q : {"白色", "蓝色", "黄色"}) need_number(ctx(f, "quality_drop_mult"), root.get_dict("quality_drop_mult"), q);
    // Fallback values for the drop rules; they are checked for type only, without limits.
    if (need_dict(top, root, "global")) {
        need_number(ctx(f, "global"), root.get_dict("global"), "default_drop_rate");
        need_int(ctx(f, "global"), root.get_dict("global"), "default_max_drop");
    }
    if (need_dict(top, root, "ling_shi")) {
        Dictionary ls = root.get_dict("ling_shi");
        Ctx c = ctx(f, "ling_shi");
        // The interval is a number of levels, so the lowest value accepted is 1.
        if (need_int(c, ls, "interval") && ls.get_int("interval") < 1) c.error("interval", "must be ≥ 1");
        need_int(c, ls, "max_segment");
        if (need_dict(c, ls, "base")) {
            Dictionary b = ls.get_dict("base");
            for (const char* q : {"白色", "蓝色", "黄色"}) {
                Ctx qc = ctx(f, std::string("ling_shi.base.") + q);
                if (!b.get(q).is_dict()) {
                    qc.error("", "entry missing");
                    continue;
                }
                Dictionary d = b.get_dict(q);
                need_number(qc, d, "rate");
                need_int(qc, d, "count_min");
                need_int(qc, d, "count_max");
                // Only a minimum above the maximum is reported; equal values give a fixed count.
                if (d.get_int("count_min") > d.get_int("count_max")) qc.error("count_min", "above count_max");
            }
            // A boss has a plain count instead of a rate and a range, so its entry is checked
            // apart from the three monster qualities.
            if (!b.get("boss").is_dict()) ctx(f, "ling_shi.base.boss").error("", "entry missing");
            else need_int(ctx(f, "ling_shi.base.boss"), b.get_dict("boss"), "count");
        }
        if (need_dict(c, ls, "increment")) {
            need_int(ctx(f, "ling_shi.increment"), ls.get_dict("increment"), "count_per_interval");
            need_int(ctx(f, "ling_shi.increment"), ls.get_dict("increment"), "boss_per_interval");
        }
    }
}

// ---- tips and update log --------------------------------------------------------------------

void DataChecker::check_misc() {
    const std::string ft = "tips.json";
    Dictionary tips = object_table(ft);
    if (tables_.count(ft) && tables_[ft].is_dict() && need_array(ctx(ft), tips, "tips")) {
        Array list = tips.get_array("tips");
        // An empty list is valid JSON of the right type, so it gets its own message instead of
        // passing silently.
        if (list.empty()) issue(ft, "", "tips", "an empty list falls back to the built-in tips");
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].is_string() || list[i].as_string().empty())
                issue(ft, "#" + std::to_string(i), "", "each tip is a non-empty text");
    }
    const std::string fu = "更新日志.json";
    Array log = list_table(fu);
    for (size_t i = 0; i < log.size(); ++i) {
        Dictionary d = log[i].as_dict();
        // Log entries are labelled by their version number, or by position if that is missing.
        Ctx c = ctx(fu, record_id(log[i], "版本号", i));
        need_string(c, d, "版本号", true);
        need_string(c, d, "更新时间", true);
        if (need_array(c, d, "更新内容"))
            for (const auto& line : d.get_array("更新内容"))
                if (!line.is_string()) c.error("更新内容", "each line is a text");
    }
    // The newest entry stands first and must match the game version written here, so a new release
    // has to change this text together with the log. Testing for an empty log first keeps log[0]
    // from being read when there is none.
    if (tables_.count(fu) && (log.empty() || log[0].as_dict().get_string("版本号") != "0.3.1"))
        issue(fu, log.empty() ? "" : record_id(log[0], "版本号", 0), "版本号", "the first entry must be the game version 0.3.1");
}

}  // namespace datacheck
