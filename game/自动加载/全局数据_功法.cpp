// Skills: the catalogue, the four-slot loadout with its gem memory, unlocking, gem lookups.
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/成长外部操作.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Loads the skill catalogue from JSON and moves skills from it into the player's state: a learned
// list with a set of unlocked ids, and a loadout of slot records. Unlocking checks level and
// materials, takes the materials, writes the list and the id set together, then saves. Equipping
// stores a whole skill record in a slot and may fill its sockets from the gem memory, which is
// keyed by slot and id. The gem lookups read the sockets inside the slot records. The catalogue
// must be loaded first, since the default skill, the starting skills and the unlocks all search
// it.
constexpr std::string_view kSkillFile = "数据/功法.json";

// Without a bus the event is dropped silently, so the state changes around each call do not depend
// on one.
void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// A value of the wrong type counts as missing: a number stored under "name" yields the default.
std::string text_of(const Dictionary& d, std::string_view key, std::string_view def) {
    const Variant* v = d.find(key);
    if (v == nullptr || !v->is_string()) return std::string(def);
    return v->as_string();
}

// The id of a slot's content ("" for an empty slot or a non-record).
std::string id_of(const Variant& slot) {
    if (!slot.is_dict()) return "";
    return text_of(slot.dict_ref(), "id", "");
}

// The slot is part of the key, so the same skill has separate gems in each slot: slot 2 with id
// "abc" gives "2_abc".
std::string memory_key(int64_t slot, std::string_view id) {
    std::string key = std::to_string(slot);
    key += '_';
    key += id;
    return key;
}

// Each skill's "upgrade" "costs_ref" becomes its own deep copy of the shared list.
void resolve_cost_refs(Array& skills, const Dictionary& shared) {
    for (Variant& v : skills) {
        if (!v.is_dict()) continue;
        const Variant* up = v.dict_ref().find("upgrade");
        if (up == nullptr || !up->is_dict()) continue;
        Dictionary upgrade = up->dict_ref();
        const std::string ref = text_of(upgrade, "costs_ref", "");
        if (ref.empty()) continue;
        const Variant* costs = shared.find(ref);
        if (costs == nullptr) continue;  // stays unresolved
        // The copy is deep, so a later edit to one skill's costs cannot reach another skill that
        // names the same list.
        upgrade.set("costs", costs->duplicate(true));
        upgrade.erase("costs_ref");
    }
}

}  // namespace

// Each failure returns before the assignment, so a catalogue already in memory survives a bad
// file.
void GlobalData::_加载功法数据() {
    const engine::JsonReadResult r = engine::Resources::read_json(kSkillFile);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::error(engine::format("[GlobalData] 功法 JSON 不存在: %s", kSkillFile));
            return;
        case engine::ReadStatus::CANNOT_OPEN:
            engine::Log::error(engine::format("[GlobalData] 无法打开功法 JSON: %s", kSkillFile));
            return;
        case engine::ReadStatus::INVALID:
            engine::Log::error("[GlobalData] 功法 JSON 解析失败");
            return;
        case engine::ReadStatus::OK:
            break;
    }
    if (r.value.is_dict() && r.value.dict_ref().has("skills") && r.value.dict_ref().get("skills").is_array()) {
        const Dictionary& root = r.value.dict_ref();
        Array skills = root.get_array("skills");
        resolve_cost_refs(skills, root.get_dict("通用消耗"));
        全部功法数据 = skills;
        return;
    }
    // A bare array has no place for the shared cost lists, so a "costs_ref" inside it stays as it
    // is.
    if (r.value.is_array()) {
        全部功法数据 = r.value.as_array();
        return;
    }
    engine::Log::error("[GlobalData] 功法 JSON 格式错误，期望含 skills 字段的对象或数组");
}

bool GlobalData::检查功法解锁(std::string_view 功法ID) const { return 已解锁功法ID.has(功法ID); }

// Slots count from 0 but the fallback label counts from 1: slot 4 gives "槽位5".
std::string GlobalData::功法槽位名称(int64_t 槽位) {
    switch (槽位) {
        case 0: return "攻击功法";
        case 1: return "主动技能";
        case 2: return "心法";
        case 3: return "光环功法";
        default: return engine::format("槽位%d", 槽位 + 1);
    }
}

// An unknown slot and an empty one both give nullptr. The pointer leads into the loadout, so it
// must not be kept across a change to that array.
const Dictionary* GlobalData::槽位功法(int64_t 槽位) const {
    if (槽位 < 0 || static_cast<size_t>(槽位) >= 已装备功法.size()) return nullptr;
    const Variant& v = 已装备功法[static_cast<size_t>(槽位)];
    if (!v.is_dict() || v.dict_ref().empty()) return nullptr;
    return &v.dict_ref();
}

namespace {

// Runs before the range checks of its callers; on a loadout still shorter than the slot count, a
// valid slot would otherwise be refused. A longer loadout is not cut.
void pad_loadout(Array& loadout) {
    while (loadout.size() < static_cast<size_t>(GlobalData::功法槽位数)) loadout.push_back(Dictionary());
}

}  // namespace

// With _强制 the gem memory is neither read nor erased and no operation is logged; the event and the
// spirit power limit still apply.
void GlobalData::装备功法(int64_t 槽位, Dictionary 功法, bool _强制) {
    if (槽位 < 0) return;
    pad_loadout(已装备功法);
    if (static_cast<size_t>(槽位) >= 已装备功法.size()) return;

    // Taken before the slot is overwritten, because the memory key and the switch message need the
    // outgoing skill.
    const Variant old = 已装备功法[static_cast<size_t>(槽位)];
    const std::string new_id = text_of(功法, "id", "");
    const std::string old_id = id_of(old);

    if (!_强制) {
        // Only a change of id forgets the outgoing skill's gems; equipping the same id again keeps
        // its entry for the lookup below.
        if (!old_id.empty() && old_id != new_id) 槽位宝石记忆.erase(memory_key(槽位, old_id));
        if (!new_id.empty()) {
            if (const Variant* remembered = 槽位宝石记忆.find(memory_key(槽位, new_id))) {
                Array gems;
                // A socket that is no record becomes an empty one instead of being left out, so
                // the gems after it keep their positions. One remembered socket is padded to two;
                // a longer list keeps its length.
                for (const Variant& socket : remembered->as_array()) {
                    gems.push_back(socket.is_dict() ? socket.duplicate(true) : Variant(Dictionary()));
                }
                while (gems.size() < 2) gems.push_back(Dictionary());
                // Remembered gems replace those the passed record came with.
                功法.set("gems", gems);
            }
        }
    }

    已装备功法[static_cast<size_t>(槽位)] = 功法;
    // Storing the same id again, perhaps with other gems or another level, sends no event.
    if (old_id != new_id) emit("物品更新", Dictionary());

    if (!_强制 && !new_id.empty()) {
        const std::string slot_name = 功法槽位名称(槽位);
        const std::string new_name = text_of(功法, "name", "?");
        if (old_id.empty()) {
            记录操作("功法装备", engine::format("装备「%s」到%s", new_name, slot_name));
        } else if (old_id != new_id) {
            const std::string old_name = text_of(old.as_dict(), "name", "?");
            记录操作("功法切换", engine::format("切换%s：「%s」→「%s」", slot_name, old_name, new_name));
        }
    }

    // A skill in slot 2 or 3 may seal part of the spirit power.
    const int64_t cap = 玩家.获取灵力上限();
    // The limit is read after the slot is written, as the new skill may have changed it. With 500
    // held and a limit of 400, 400 remain; a lower amount is not raised.
    if (玩家.当前灵力() > cap) 玩家.设置当前灵力(cap);
}

// The event goes out even if the slot was already empty.
void GlobalData::卸下功法(int64_t 槽位, bool /*_强制*/) {
    if (槽位 < 0) return;
    pad_loadout(已装备功法);
    if (static_cast<size_t>(槽位) >= 已装备功法.size()) return;
    const std::string old_id = id_of(已装备功法[static_cast<size_t>(槽位)]);
    if (!old_id.empty()) 槽位宝石记忆.erase(memory_key(槽位, old_id));
    已装备功法[static_cast<size_t>(槽位)] = Dictionary();
    emit("物品更新", Dictionary());
}

void GlobalData::确保主动技能默认装备() {
    pad_loadout(已装备功法);
    if (槽位功法(1) != nullptr) return;
    Dictionary copy;
    bool found = false;
    for (const Variant& v : 全部功法数据) {
        if (v.is_dict() && id_of(v) == 默认主动技能ID) {
            // Level and gems are set on this copy, so the catalogue entry keeps its own values.
            copy = v.dict_ref().duplicate(true);
            found = true;
            break;
        }
    }
    if (!found) {
        engine::Log::print("[默认主动技能] 未找到火球术配置，跳过默认装备");
        return;
    }
    if (!已解锁功法ID.has(默认主动技能ID)) 已解锁功法ID.set(默认主动技能ID, true);
    copy.set("level", 1);
    copy.set("gems", Array{Dictionary(), Dictionary()});
    // Forced, so that remembered gems cannot replace the two empty sockets and the player's
    // operation log gets no entry.
    装备功法(1, copy, true);
    engine::Log::print("[默认主动技能] 槽位1为空，已默认装备火球术");
}

bool GlobalData::检查等级是否满足(int64_t 需求等级) const { return 玩家.等级() >= 需求等级; }

// Holding exactly the needed count is enough: 5 needed and 5 held passes, 4 fails. Nothing is
// taken here.
bool GlobalData::检查解锁材料是否足够(const Dictionary& 材料) {
    for (const auto& [id, count] : 材料) {
        if (count.as_int(0) > 获取物品数量(id)) return false;
    }
    return true;
}

namespace {

// Takes every material of an unlock; answers whether anything was taken.
bool consume_materials(GlobalData& gd, const Dictionary& materials) {
    // Removals are not undone, so the whole list must have passed 检查解锁材料是否足够 first. The answer
    // tells the caller whether the inventory shard needs saving.
    bool taken = false;
    for (const auto& [id, count] : materials) {
        const int64_t n = count.as_int(0);
        if (n <= 0) continue;
        if (gd.移除物品(id, n)) taken = true;
    }
    return taken;
}

}  // namespace

// Every refusal comes before the first material is taken, so a false result leaves bag and skills
// unchanged.
bool GlobalData::消耗材料解锁功法(std::string_view 功法ID, const Dictionary& _材料列表) {
    const Variant* entry = nullptr;
    for (const Variant& v : 全部功法数据) {
        if (v.is_dict() && id_of(v) == 功法ID) {
            entry = &v;
            break;
        }
    }
    if (entry == nullptr) {
        engine::Log::print(engine::format("[功法解锁] 未找到功法: %s", std::string(功法ID)));
        return false;
    }
    // The entry itself travels with the event; keep a handle while the catalogue may change.
    const Variant skill = *entry;
    const Dictionary& d = skill.dict_ref();
    const std::string name = text_of(d, "name", "?");
    // A second unlock would learn the skill twice and take the materials again.
    if (检查功法解锁(功法ID)) {
        engine::Log::print(engine::format("[功法解锁] 已解锁，无需重复解锁: %s", name));
        return false;
    }
    const int64_t req = d.get_int("req_level", 1);
    if (!检查等级是否满足(req)) {
        engine::Log::print(engine::format("[功法解锁] 等级不足: %s (需要等级 %d)", name, req));
        return false;
    }
    // A list from the caller replaces the catalogue's instead of adding to it. An empty one means
    // the catalogue's, so it cannot be used to ask for a free unlock.
    const Dictionary materials = _材料列表.empty() ? d.get_dict("unlock_materials") : _材料列表;
    bool consumed = false;
    if (!materials.empty()) {
        if (!检查解锁材料是否足够(materials)) {
            engine::Log::print(engine::format("[功法解锁] 材料不足: %s", name));
            return false;
        }
        consumed = consume_materials(*this, materials);
    }
    已学习功法.push_back(d.duplicate(true));
    已解锁功法ID.set(功法ID, true);
    成长外部操作::保存分片("skills");
    // The materials left the bag: the inventory shard must follow, or a reload gives them back.
    if (consumed) 成长外部操作::保存分片("inventory");
    // Sent once the skill is recorded, so a listener that asks already finds it unlocked.
    emit("功法已解锁", skill);
    engine::Log::print(engine::format("[功法解锁] 成功解锁: %s", name));
    return true;
}

// Rebuilds both records from nothing, so it suits only a fresh start: skills learned earlier are
// dropped. It asks for no materials, saves nothing and sends no event; the newbie start saves the
// shard afterwards.
void GlobalData::学习初始功法() {
    已学习功法.clear();
    已解锁功法ID.clear();
    for (const Variant& v : 全部功法数据) {
        if (!v.is_dict()) continue;
        const Dictionary& skill = v.dict_ref();
        const std::string id = skill.get_string("id", "");
        if (id.empty() || !skill.get_bool("enabled", true) || skill.get_int("req_level", 1) > 1) continue;
        已学习功法.push_back(Variant(skill.duplicate(true)));
        已解锁功法ID.set(id, true);
    }
}

// Catalogue order decides who gets scarce materials. If two skills each need 5 of an item and the
// bag holds 8, the first unlocks and the second finds 3 and is passed over.
void GlobalData::自动解锁功法() {
    int64_t unlocked = 0;
    bool consumed = false;
    // A listener may touch the catalogue; walk a snapshot of the list.
    const Array catalogue = 全部功法数据.duplicate(false);
    for (const Variant& v : catalogue) {
        if (!v.is_dict()) continue;
        const Dictionary& d = v.dict_ref();
        const std::string id = text_of(d, "id", "");
        if (id.empty() || !d.get_bool("enabled", true) || 已解锁功法ID.has(id)) continue;
        if (!检查等级是否满足(d.get_int("req_level", 1))) continue;
        const Dictionary materials = d.get_dict("unlock_materials");
        if (!materials.empty()) {
            if (!检查解锁材料是否足够(materials)) continue;
            if (consume_materials(*this, materials)) consumed = true;
        }
        已学习功法.push_back(d.duplicate(true));
        已解锁功法ID.set(id, true);
        ++unlocked;
        emit("功法已解锁", v);
    }
    // One save after the loop covers all the unlocks, so listeners hear of each skill before it is
    // on disk.
    if (unlocked > 0) {
        成长外部操作::保存分片("skills");
        if (consumed) 成长外部操作::保存分片("inventory");
        engine::Log::print(engine::format("[功法解锁] 自动解锁 %d 个功法", unlocked));
    }
    // Sent even when nothing was unlocked.
    emit("技能学习", Dictionary());
}

namespace {

// The slot record whose sockets hold a gem of that id, or nullptr.
const Dictionary* slot_holding(const Array& loadout, std::string_view gem_id) {
    // Gems are compared by id alone, so two of the same kind cannot be told apart; the lowest slot
    // holding one is returned.
    for (const Variant& slot : loadout) {
        if (!slot.is_dict()) continue;
        const Variant* gems = slot.dict_ref().find("gems");
        if (gems == nullptr || !gems->is_array()) continue;
        for (const Variant& socket : gems->array_ref()) {
            if (!socket.is_dict() || socket.dict_ref().empty()) continue;
            if (id_of(socket) == gem_id) return &slot.dict_ref();
        }
    }
    return nullptr;
}

}  // namespace

bool GlobalData::宝石是否已装备(const Dictionary& 宝石物品) const {
    const std::string id = text_of(宝石物品, "id", "");
    // An empty id must stop here, since id_of gives "" for a socket record without an id and the
    // two would match.
    if (id.empty()) return false;
    return slot_holding(已装备功法, id) != nullptr;
}

// An empty result can also mean that the equipped skill has no name; 宝石是否已装备 tells the cases
// apart.
std::string GlobalData::获取宝石装备功法名(const Dictionary& 宝石物品) const {
    const std::string id = text_of(宝石物品, "id", "");
    if (id.empty()) return "";
    const Dictionary* slot = slot_holding(已装备功法, id);
    return slot == nullptr ? "" : text_of(*slot, "name", "");
}

std::string GlobalData::_生成随机八位字符() { return engine::Random::hex(8); }

std::string GlobalData::_品质转稀有度(std::string_view 品质) const {
    return text_of(品质稀有度映射, 品质, "普通");
}
