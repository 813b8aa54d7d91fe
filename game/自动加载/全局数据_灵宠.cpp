// Pets and pet skills: their tables, following, lookups.
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Reads the pet and pet-skill tables from JSON, answers look-ups by id and holds the pet that
// follows the player. Both tables are keyed by the record's id as text, and a getter that finds
// its table empty loads it first. A failed read leaves a table as it was. Changes of the following
// pet go out on the event bus.
constexpr std::string_view kPetFile = "数据/灵宠配置.json";
constexpr std::string_view kPetSkillFile = "数据/灵宠技能表.json";

void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// The record's "id" as text ("" when absent).
std::string id_text(const Variant& record) {
    // A record that is no dictionary, or has no id, gives "", which the loaders skip; a numeric id
    // becomes text so that it can serve as a key.
    if (!record.is_dict()) return "";
    const Variant* id = record.dict_ref().find("id");
    if (id == nullptr || id->is_nil()) return "";
    return id->is_string() ? id->as_string() : id->to_text();
}

// Reads a pet file, reporting failures on the error channel; NIL on failure.
Variant read_pet_file(std::string_view path, std::string_view what) {
    const engine::JsonReadResult r = engine::Resources::read_json(path);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::error(engine::format("[GlobalData] %s JSON 不存在: %s", what, path));
            return Variant();
        case engine::ReadStatus::CANNOT_OPEN:
            engine::Log::error(engine::format("[GlobalData] 无法打开%s JSON: %s", what, path));
            return Variant();
        case engine::ReadStatus::INVALID:
            engine::Log::error(engine::format("[GlobalData] %s JSON 解析失败", what));
            return Variant();
        case engine::ReadStatus::OK:
            break;
    }
    return r.value;
}

}  // namespace

void GlobalData::_加载灵宠配置() {
    const Variant data = read_pet_file(kPetFile, "灵宠配置");
    // Tested before the clears below, so a file without "pets" leaves the loaded data in place.
    if (!data.is_dict() || !data.dict_ref().has("pets")) return;
    灵宠配置表.clear();
    // Loading resets the owned list too: it becomes one copy of each configured pet, until 同步账号数据
    // narrows it to the account's.
    已拥有灵宠.clear();
    for (const Variant& pet : data.dict_ref().get_array("pets")) {
        const std::string id = id_text(pet);
        if (id.empty()) continue;
        灵宠配置表.set(id, pet);
        // A deep copy, so a change to an owned pet does not reach its configuration.
        已拥有灵宠.push_back(pet.duplicate(true));
    }
}

void GlobalData::_加载灵宠技能表() {
    const Variant data = read_pet_file(kPetSkillFile, "灵宠技能表");
    Array list;
    // The list may stand under "skills" or be the whole file.
    if (data.is_dict() && data.dict_ref().has("skills")) {
        list = data.dict_ref().get_array("skills");
    } else if (data.is_array()) {
        list = data.array_ref();
    } else {
        return;
    }
    灵宠技能表.clear();
    for (const Variant& skill : list) {
        const std::string id = id_text(skill);
        if (!id.empty()) 灵宠技能表.set(id, skill);
    }
}

Dictionary GlobalData::获取灵宠配置(std::string_view 灵宠ID) {
    if (灵宠配置表.empty()) _加载灵宠配置();
    return 灵宠配置表.get_dict(灵宠ID);
}

Dictionary GlobalData::获取灵宠技能(std::string_view 技能ID) {
    if (灵宠技能表.empty()) _加载灵宠技能表();
    return 灵宠技能表.get_dict(技能ID);
}

Array GlobalData::获取灵宠技能列表(const Dictionary& 灵宠) {
    Array out;
    for (const Variant& id : 灵宠.get_array("skills")) {
        if (!id.is_string()) continue;
        Dictionary skill = 获取灵宠技能(id.as_string());
        // Ids without a skill record are left out, so the result can be shorter than the pet's own
        // list.
        if (!skill.empty()) out.push_back(skill);
    }
    return out;
}

void GlobalData::设置跟随灵宠(const Dictionary& 灵宠) {
    当前灵宠 = 灵宠;
    emit("灵宠跟随变更", Dictionary{{"跟随", true}, {"灵宠", 灵宠}});
}

void GlobalData::取消灵宠跟随() {
    当前灵宠 = Dictionary();
    emit("灵宠跟随变更", Dictionary{{"跟随", false}, {"灵宠", Dictionary()}});
}

bool GlobalData::_灵宠已在列表(const Array& 列表, std::string_view 灵宠ID) {
    for (const Variant& pet : 列表) {
        if (pet.is_dict() && id_text(pet) == 灵宠ID) return true;
    }
    return false;
}
