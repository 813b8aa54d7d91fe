// The special-events file: the chances of the wild boss and of the chest, gem and portal
// monsters (the monsters themselves are made elsewhere).
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Dictionary;
using engine::Variant;

void 战斗管理器::_加载特殊事件配置() {
    // A chance below zero marks the file as not yet read. A successful read sets it to 0 or to the
    // file's value, so later calls return here; a failed read leaves it negative and the next call
    // tries again.
    if (宝箱怪出现概率 >= 0) return;
    _读取特殊事件();
}

bool 战斗管理器::_读取特殊事件() {
    const engine::JsonReadResult r = engine::Resources::read_json(特殊事件文件);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::error(engine::format("[战斗管理器] 特殊事件 JSON 不存在: %s", 特殊事件文件));
            return false;
        case engine::ReadStatus::CANNOT_OPEN:
            engine::Log::error("[战斗管理器] 无法打开特殊事件 JSON");
            return false;
        case engine::ReadStatus::INVALID:
            engine::Log::error("[战斗管理器] 特殊事件 JSON 解析失败");
            return false;
        case engine::ReadStatus::OK:
            break;
    }
    // A root that is not a dictionary is treated as an empty one: the defaults apply and the read
    // still counts as done.
    static const Dictionary none;
    const Dictionary& file = r.value.is_dict() ? r.value.dict_ref() : none;
    // Only these two are reset, so a list without their event means a chance of 0. The portal and
    // rift chances keep their former values unless the list names them.
    宝箱怪出现概率 = 0.0;
    宝石怪物出现概率 = 0.0;
    const Variant* settings = file.find("全局设置");
    Boss出现概率 = settings != nullptr && settings->is_dict() ? settings->dict_ref().get_float("Boss出现概率", 0.3) : 0.3;
    const Variant* events = file.find("事件列表");
    if (events == nullptr || !events->is_array()) return true;
    for (const Variant& e : events->array_ref()) {
        if (!e.is_dict()) continue;
        const std::string kind = e.dict_ref().get_string("类型");
        // A listed event without a chance counts as certain, at 1.0. If a kind is listed twice,
        // the later entry wins.
        const double p = e.dict_ref().get_float("刷新概率", 1.0);
        if (kind == "chest_monster") 宝箱怪出现概率 = p;
        else if (kind == "gem_monster") 宝石怪物出现概率 = p;
        else if (kind == "monster_portal") 传送门怪物概率 = p;
        else if (kind == "rift_portal") 裂隙传送门概率 = p;
    }
    return true;
}
