// Titles, wings and the aura: their tables, the wear rules and the bonus sources.
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/io/Resources.h"
#include "game/字典加成收集器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/成长外部操作.h"
#include "platform/CloudSave.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Loads titles and wings, decides which titles may be worn, and turns titles, wings and the skill
// in loadout slot 3 into bonuses. One level title and one special title can be worn together, and
// their bonuses add up. A level title's bonus stands in its own record; a special title's comes
// from a cache that the account sync fills, keyed by title name. 称号表 must be loaded before that
// sync, which finds the worn title's id there by name.
constexpr std::string_view kTitleFile = "数据/称号.json";
constexpr std::string_view kWingFile = "数据/翅膀列表.json";
constexpr std::string_view kLevelTitle = "等级称号";
constexpr std::string_view kSpecialTitle = "特殊称号";
constexpr std::string_view kDefaultTitleName = "炼气期";

void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// A text field without copying it; def when absent or not text.
const std::string& text_ref(const Dictionary& d, std::string_view key, const std::string& def) {
    // The result refers into d or to def, so both must outlive its use. A temporary string passed
    // as def would leave the reference dangling, which is why the defaults below are statics.
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? v->as_string() : def;
}

const std::string& empty_text() {
    static const std::string s;
    return s;
}

const std::string& level_title_word() {
    static const std::string s(kLevelTitle);
    return s;
}

// A title without a category counts as a level title.
bool is_special(const Dictionary& title) { return text_ref(title, "分类", level_title_word()) == kSpecialTitle; }

// The first title record with that id, or nullptr.
const Dictionary* find_title(const Array& table, std::string_view id) {
    // The pointer leads into the table's own record and holds only while the table is unchanged.
    for (const Variant& v : table) {
        if (v.is_dict() && text_ref(v.dict_ref(), "id", empty_text()) == id) return &v.dict_ref();
    }
    return nullptr;
}

// Feeds the numbers of a bonus dictionary as reals.
void feed_reals(const Dictionary& bonus, 加成收集器& c) {
    for (const auto& [key, value] : bonus) {
        // Values that are no numbers are skipped, so a bonus dictionary may carry other fields.
        if (value.is_number()) c.加(key, value.as_float());
    }
}

// Maps a wing effect to the stat key the collector knows; nullptr for an unknown type makes the
// caller skip that effect.
const char* wing_key(const std::string& type) {
    if (type == "attack_boost") return "攻击力_百分比";
    if (type == "speed_boost") return "移动速度_百分比";
    if (type == "hp_boost") return "生命值_百分比";
    if (type == "defense_boost") return "防御力_百分比";
    if (type == "crit_rate_boost") return "暴击率_百分比";
    if (type == "crit_damage_boost") return "暴击伤害_百分比";
    return nullptr;
}

}  // namespace

// ---- Loading ----

void GlobalData::_加载称号数据() {
    const engine::JsonReadResult r = engine::Resources::read_json(kTitleFile);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::warning(engine::format("[GlobalData] 称号配置 JSON 不存在: %s", kTitleFile));
            return;
        case engine::ReadStatus::CANNOT_OPEN:
            engine::Log::warning(engine::format("[GlobalData] 无法打开称号配置 JSON: %s", kTitleFile));
            return;
        case engine::ReadStatus::INVALID:
            engine::Log::warning("[GlobalData] 称号配置 JSON 解析失败");
            return;
        case engine::ReadStatus::OK:
            break;
    }
    if (!r.value.is_array()) return;
    Array table;
    for (const Variant& v : r.value.array_ref()) table.push_back(v.duplicate(true));
    // Put in place only when complete: the failures above return first and leave the earlier table
    // standing.
    称号表 = table;
}

void GlobalData::_加载翅膀配置() {
    const engine::JsonReadResult r = engine::Resources::read_json(kWingFile);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::warning(engine::format("[GlobalData] 翅膀配置 JSON 不存在: %s", kWingFile));
            return;
        case engine::ReadStatus::CANNOT_OPEN:
            engine::Log::warning(engine::format("[GlobalData] 无法打开翅膀配置 JSON: %s", kWingFile));
            return;
        case engine::ReadStatus::INVALID:
            engine::Log::error("[GlobalData] 翅膀配置 JSON 解析失败");
            return;
        case engine::ReadStatus::OK:
            break;
    }
    // Tested before the clear, so a file without "wings" does not empty a loaded table.
    if (!r.value.is_dict() || !r.value.dict_ref().has("wings")) return;
    翅膀配置表.clear();
    for (const Variant& v : r.value.dict_ref().get_array("wings")) {
        if (!v.is_dict()) continue;
        const Variant* id = v.dict_ref().find("id");
        if (id == nullptr || id->is_nil()) continue;
        // Keys are text, so a numeric id in the file is converted.
        const std::string key = id->is_string() ? id->as_string() : id->to_text();
        if (!key.empty()) 翅膀配置表.set(key, v);
    }
}

// ---- Titles ----

Dictionary GlobalData::获取称号数据(std::string_view 称号ID) const {
    const Dictionary* t = find_title(称号表, 称号ID);
    return t == nullptr ? Dictionary() : *t;
}

std::string GlobalData::获取当前称号(int64_t 等级) const {
    static const std::string default_name(kDefaultTitleName);
    const std::string* name = &default_name;
    // The table need not be sorted. With unlock levels 1, 10, 10, 30 and 等级 12, best goes 1, 10,
    // 10, the fourth title is skipped, and the third one's name is returned. When no title fits,
    // the default name stays.
    int64_t best = 0;
    for (const Variant& v : 称号表) {
        if (!v.is_dict()) continue;
        const Dictionary& t = v.dict_ref();
        if (text_ref(t, "分类", level_title_word()) != kLevelTitle) continue;
        const int64_t unlock = t.get_int("解锁等级", 0);
        // A later title of the same unlock level wins; a negative one never counts.
        if (unlock <= 等级 && unlock >= best) {
            best = unlock;
            name = &text_ref(t, "名称", default_name);
        }
    }
    return *name;
}

std::string GlobalData::_获取最基础称号ID() const {
    int64_t lowest = 999999999;
    const std::string* id = nullptr;
    for (const Variant& v : 称号表) {
        if (!v.is_dict()) continue;
        const Dictionary& t = v.dict_ref();
        if (text_ref(t, "分类", level_title_word()) != kLevelTitle) continue;
        const int64_t unlock = t.get_int("解锁等级", 0);
        // Strictly lower, so the first of several titles with the same unlock level is kept, the
        // opposite of 获取当前称号.
        if (unlock < lowest) {
            lowest = unlock;
            id = &text_ref(t, "id", empty_text());
        }
    }
    return id == nullptr ? "" : *id;
}

std::string GlobalData::获取佩戴称号名称() const {
    if (当前佩戴称号.empty()) return "";
    const Dictionary* t = find_title(称号表, 当前佩戴称号);
    return t == nullptr ? "" : text_ref(*t, "名称", empty_text());
}

std::string GlobalData::获取佩戴特殊称号名称() const {
    if (当前佩戴特殊称号.empty()) return "";
    const Dictionary* t = find_title(称号表, 当前佩戴特殊称号);
    return t == nullptr ? "" : text_ref(*t, "名称", empty_text());
}

void GlobalData::佩戴称号(std::string_view 称号ID) {
    // An empty id takes off both titles at once and clears the special one on the account too.
    if (称号ID.empty()) {
        当前佩戴称号.clear();
        当前佩戴特殊称号.clear();
        成长外部操作::保存分片("player");
        _同步特殊称号到服务器("");
        emit("称号佩戴变更", Dictionary{{"称号ID", ""}});
        return;
    }
    const Dictionary* found = find_title(称号表, 称号ID);
    if (found == nullptr) return;
    // A Dictionary of its own: name below refers into it and so does not depend on the table.
    const Dictionary title = *found;
    if (is_special(title)) {
        const std::string& name = text_ref(title, "名称", empty_text());
        // Ownership is tested by name, not id, because the account lists special titles by name.
        // No level is asked of them.
        if (!已拥有特殊称号.has(Variant(name))) {
            engine::Log::warning("[称号] 佩戴被拒绝：账号未拥有此特殊称号");
            return;
        }
        当前佩戴特殊称号 = std::string(称号ID);
        _同步特殊称号到服务器(name);
    } else {
        // Level titles need only the player's level. They are saved locally and not sent to the
        // account.
        const int64_t unlock = title.get_int("解锁等级", 0);
        if (玩家.等级() < unlock) {
            engine::Log::warning(engine::format("[称号] 佩戴被拒绝：等级不满足 %d", unlock));
            return;
        }
        当前佩戴称号 = std::string(称号ID);
    }
    // A refused title has returned before this point, so it causes neither a save nor an event.
    成长外部操作::保存分片("player");
    emit("称号佩戴变更", Dictionary{{"称号ID", 称号ID}});
}

Dictionary GlobalData::_获取特殊称号加成(std::string_view 称号ID) const {
    const Dictionary* t = find_title(称号表, 称号ID);
    if (t == nullptr) return Dictionary();
    // The bonus is looked up by name, the key the account uses, and not in the title's own record.
    return 特殊称号加成缓存.get_dict(text_ref(*t, "名称", empty_text()));
}

Dictionary GlobalData::获取称号加成(int64_t 等级) const {
    const Dictionary* best = nullptr;
    int64_t best_unlock = 0;
    for (const Variant& v : 称号表) {
        if (!v.is_dict()) continue;
        const Dictionary& t = v.dict_ref();
        const int64_t unlock = t.get_int("解锁等级", 0);
        if (unlock > 等级) continue;
        // The first title within the level is taken whatever its unlock value; a later one must
        // unlock at the same level or higher. Categories are not compared here, unlike in 获取当前称号.
        if (best == nullptr || unlock >= best_unlock) {
            best = &t;
            best_unlock = unlock;
        }
    }
    return best == nullptr ? Dictionary() : best->get_dict("加成");
}

void GlobalData::_同步特殊称号到服务器(std::string_view 称号名称) {
    engine::Node* cloud = cloud::find_node(*this);
    // Without a node that accepts account fields nothing is sent, and the title stays worn
    // locally.
    if (cloud == nullptr || cloud->as<cloud::AccountFieldUpdater>() == nullptr) return;
    // At the end of the frame, and only while the add-on is still there.
    cloud->call_deferred([cloud, name = std::string(称号名称)] {
        // Asked again because this runs later; name is a copy, since the caller's text may be gone
        // by now.
        if (auto* updater = cloud->as<cloud::AccountFieldUpdater>()) {
            updater->update_account_field("当前佩戴特殊称号", Variant(name));
        }
    });
}

// Walks the worn titles without building a dictionary: the player's getters call it often.
void GlobalData::累加佩戴称号加成(加成收集器& 收集) {
    if (!当前佩戴称号.empty()) {
        if (const Dictionary* t = find_title(称号表, 当前佩戴称号)) {
            if (const Variant* bonus = t->find("加成"); bonus != nullptr && bonus->is_dict()) {
                feed_reals(bonus->dict_ref(), 收集);
            }
        }
    }
    if (!当前佩戴特殊称号.empty()) {
        if (const Dictionary* t = find_title(称号表, 当前佩戴特殊称号)) {
            // Read from the synced cache: a special title whose name is missing there is worn but
            // adds nothing.
            const Variant* bonus = 特殊称号加成缓存.find(text_ref(*t, "名称", empty_text()));
            if (bonus != nullptr && bonus->is_dict()) feed_reals(bonus->dict_ref(), 收集);
        }
    }
}

engine::Dictionary GlobalData::获取佩戴称号加成() {
    // Runs the same walk with a collector that gathers into a dictionary, so both forms give the
    // same numbers.
    字典加成收集器 c;
    累加佩戴称号加成(c);
    return c.结果;
}

// ---- Wings ----

Dictionary GlobalData::获取翅膀配置(std::string_view 翅膀ID) {
    if (翅膀配置表.empty()) _加载翅膀配置();
    return 翅膀配置表.get_dict(翅膀ID);
}

void GlobalData::累加翅膀加成(加成收集器& 收集) {
    // An empty table is read again on every request (and reported again).
    if (翅膀配置表.empty()) _加载翅膀配置();
    // Each owned wing adds its effects, not just one that is worn; an id listed twice is fed
    // twice.
    for (const Variant& id : 已拥有翅膀) {
        if (!id.is_string()) continue;
        const Variant* wing = 翅膀配置表.find(id.as_string());
        if (wing == nullptr || !wing->is_dict()) continue;
        const Variant* effects = wing->dict_ref().find("effects");
        if (effects == nullptr || !effects->is_array()) continue;
        for (const Variant& e : effects->array_ref()) {
            if (!e.is_dict()) continue;
            const Variant* type = e.dict_ref().find("type");
            if (type == nullptr || !type->is_string()) continue;
            const char* key = wing_key(type->as_string());
            if (key == nullptr) continue;
            // Wing values go in as whole numbers, whereas feed_reals passes title bonuses on as
            // reals.
            收集.加(key, e.dict_ref().get("value").as_int(0));
        }
    }
}

engine::Dictionary GlobalData::获取翅膀加成() {
    字典加成收集器 c;
    累加翅膀加成(c);
    return c.结果;
}

// ---- Aura (loadout slot 3) ----

光环数值 GlobalData::获取光环数值() {
    光环数值 a;
    const Dictionary* skill = 槽位功法(3);
    if (skill == nullptr) return a;
    // Level 1 is the base, so growth counts the levels above it. With hp_pct_boost 0.25, a
    // per-level value of 0.125 and level 3, steps is 2, the sum is 0.5 and 生命百分比 becomes 50.
    const double steps = static_cast<double>(skill->get_int("level", 1) - 1);
    // Stands in for a missing dictionary. It is static because per_level keeps its address.
    static const Dictionary none;
    const Variant* ev = skill->find("effects");
    const Dictionary& effects = ev != nullptr && ev->is_dict() ? ev->dict_ref() : none;
    const Dictionary* per_level = &none;
    if (const Variant* up = skill->find("upgrade"); up != nullptr && up->is_dict()) {
        if (const Variant* pl = up->dict_ref().find("per_level"); pl != nullptr && pl->is_dict()) {
            per_level = &pl->dict_ref();
        }
    }
    auto grown = [&](std::string_view key) {
        // A key missing from either dictionary adds 0, so a skill lists only the boosts it gives.
        return effects.get_float(key, 0.0) + per_level->get_float(key, 0.0) * steps;
    };
    // Health is a whole percentage, cut after the multiplication; the attack and defence
    // percentages below stay fractions, and their fixed parts lose any decimals.
    a.生命百分比 = engine::num::trunc_to_int(grown("hp_pct_boost") * 100.0);
    a.攻击固定 = engine::num::trunc_to_int(grown("atk_boost_aura"));
    a.攻击百分比 = grown("atk_pct_boost");
    a.防御固定 = engine::num::trunc_to_int(grown("def_boost_aura"));
    a.防御百分比 = grown("def_pct_boost");
    a.闪避 = grown("dodge_pct_boost");
    return a;
}

int64_t GlobalData::获取光环生命加成百分比() { return 获取光环数值().生命百分比; }

engine::Dictionary GlobalData::获取光环攻击加成() {
    const 光环数值 a = 获取光环数值();
    return engine::Dictionary{{"固定", a.攻击固定}, {"百分比", a.攻击百分比}};
}

engine::Dictionary GlobalData::获取光环防御加成() {
    const 光环数值 a = 获取光环数值();
    return engine::Dictionary{{"固定", a.防御固定}, {"百分比", a.防御百分比}};
}

double GlobalData::获取光环闪避加成() { return 获取光环数值().闪避; }

// ---- Account synchronisation ----

void GlobalData::同步特殊称号数据(const Dictionary& 数据) {
    // An empty answer changes nothing, so what is owned and worn survives it.
    if (数据.empty()) return;
    Array owned;
    for (const Variant& v : 数据.get_array("特殊称号")) {
        if (v.is_nil()) continue;
        const Variant name(v.is_string() ? v.as_string() : v.to_text());
        // Kept once each and as text, the form in which 佩戴称号 asks for them.
        if (!owned.has(name)) owned.push_back(name);
    }
    已拥有特殊称号 = owned;

    const Variant* bonus = 数据.find("特殊称号加成");
    // Without a bonus dictionary the cache is emptied, so numbers from an earlier sync do not
    // linger. The copy is deep, apart from the caller's data.
    特殊称号加成缓存 = bonus != nullptr && bonus->is_dict() ? bonus->dict_ref().duplicate(true) : Dictionary();

    const std::string worn = 数据.get_string("当前佩戴特殊称号", "");
    // Cleared before the search: a name that is empty, unknown or not owned ends with no special
    // title worn.
    当前佩戴特殊称号.clear();
    if (worn.empty()) return;
    for (const Variant& v : 称号表) {
        if (!v.is_dict() || text_ref(v.dict_ref(), "名称", empty_text()) != worn) continue;
        // The account sends a name, but the worn title is stored by id; ownership was refreshed
        // above and is tested against the new list.
        if (已拥有特殊称号.has(Variant(worn))) 当前佩戴特殊称号 = text_ref(v.dict_ref(), "id", empty_text());
        break;
    }
}

void GlobalData::同步账号数据(const Dictionary& 账号) {
    if (账号.empty()) return;

    const Array pet_ids = 账号.get_array("灵宠");
    // An empty pet list leaves the owned pets alone instead of removing them.
    if (!pet_ids.empty()) {
        auto as_id = [](const Variant& v) { return v.is_string() ? v.as_string() : v.to_text(); };
        Array pets;
        // First pass: pets already held keep their records and their order. With a and b owned and
        // b and c on the account, b stays, a is dropped, and the pass below adds c.
        for (const Variant& pet : 已拥有灵宠) {
            if (!pet.is_dict()) continue;
            const Variant* id = pet.dict_ref().find("id");
            if (id == nullptr) continue;
            const std::string pid = as_id(*id);
            for (const Variant& want : pet_ids) {
                if (as_id(want) == pid) {
                    pets.push_back(pet);
                    break;
                }
            }
        }
        for (const Variant& want : pet_ids) {
            if (want.is_nil()) continue;
            const std::string id = as_id(want);
            // Skips pets kept by the first pass, and also an id the account lists twice.
            if (_灵宠已在列表(pets, id)) continue;
            const Variant* configured = 灵宠配置表.find(id);
            if (configured != nullptr && configured->is_dict()) {
                pets.push_back(configured->duplicate(true));
            } else {
                // A pet without a configuration still gets a small record, its id serving as its
                // name, so that it is not lost.
                pets.push_back(Dictionary{{"id", id}, {"name", id}});
            }
        }
        已拥有灵宠 = pets;
    }

    const Array wings = 账号.get_array("翅膀");
    // As with pets, an empty list keeps what is owned.
    if (!wings.empty()) 已拥有翅膀 = wings.duplicate(false);

    同步特殊称号数据(账号);

    engine::Log::print(engine::format("[GlobalData] 账号数据已同步：灵宠%d个，翅膀%d个，特殊称号%d个，佩戴特殊称号=%s",
                                      static_cast<int64_t>(已拥有灵宠.size()), static_cast<int64_t>(已拥有翅膀.size()),
                                      static_cast<int64_t>(已拥有特殊称号.size()), 当前佩戴特殊称号));
    // Sent last, so listeners find pets, wings and titles already updated.
    emit("账号数据已更新", Dictionary{{"wing_count", static_cast<int64_t>(已拥有翅膀.size())}});
}
