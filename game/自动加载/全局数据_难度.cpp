// Difficulty tiers: the table read through the remote configuration, the lookup of the chosen
// tier, open maps and the death penalty.
#include <string>

#include "engine/core/Numbers.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr std::string_view kDifficultyFile = "数据/世界难度配置.json";

// Answers when the table holds neither the chosen tier nor tier 1: a plain tier with every
// multiplier at 1 and no penalty, opening the first map, so that no caller is left without one.
Dictionary built_in_tier() {
    return Dictionary{
        {"id", 1},
        {"名称", "普通"},
        {"开启等级", 1},
        {"开放地图", Array{1}},
        {"等级偏移", 0},
        {"怪物生命倍率", 1.0},
        {"怪物攻击倍率", 1.0},
        {"怪物防御倍率", 1.0},
        {"怪物速度倍率", 1.0},
        {"怪物品质下限", 0},
        {"怪物百分比减伤", 0.0},
        {"怪物数量倍率", 1.0},
        {"地图尺寸增量", 0},
        {"额外Boss数量", 0},
        {"Boss生命倍率", 1.0},
        {"Boss攻击倍率", 1.0},
        {"经验倍率", 1.0},
        {"金币倍率", 1.0},
        {"投射物速度倍率", 1.0},
        {"死亡惩罚", Dictionary{{"复活石", 0}, {"灵石", 0}, {"经验", 0.0}}},
    };
}

}  // namespace

void GlobalData::_加载难度配置() {
    RemoteConfig* rc = RemoteConfig::instance();
    if (rc == nullptr) return;
    const Variant content = rc->读取JSON(kDifficultyFile);
    if (!content.is_array()) return;  // nothing read, or not a list: the tiers stay
    难度Buff表.clear();
    难度名称列表.clear();
    for (const Variant& entry : content.array_ref()) {
        if (!entry.is_dict()) continue;
        const Dictionary& tier = entry.dict_ref();
        const int64_t id = tier.get("id").as_int(0);
        难度Buff表.set(std::to_string(id), entry);
        const Variant* name = tier.find("名称");
        if (name == nullptr || name->is_nil()) {
            难度名称列表.push_back("?");
        } else {
            难度名称列表.push_back(name->is_string() ? *name : Variant(name->to_text()));
        }
    }
}

Dictionary GlobalData::获取难度Buff() {
    const int64_t highest = 难度名称列表.empty() ? 0 : static_cast<int64_t>(难度名称列表.size()) - 1;
    const int64_t key = engine::num::clampi(难度档位, 0, highest);
    if (const Variant* tier = 难度Buff表.find(std::to_string(key)); tier != nullptr && tier->is_dict()) {
        return tier->dict_ref();
    }
    if (const Variant* tier = 难度Buff表.find("1"); tier != nullptr && tier->is_dict()) return tier->dict_ref();
    // Built once: hits read it every frame when no table was loaded. Callers only read it,
    // as they only read the table's own tiers.
    static const Dictionary fallback = built_in_tier();
    return fallback;
}

std::string GlobalData::获取难度名称() const {
    if (难度名称列表.empty()) return "?";
    const int64_t i = engine::num::clampi(难度档位, 0, static_cast<int64_t>(难度名称列表.size()) - 1);
    const Variant& name = 难度名称列表[static_cast<size_t>(i)];
    return name.is_string() ? name.as_string() : name.to_text();
}

Array GlobalData::获取当前难度开放地图() {
    Array out;
    for (const Variant& map : 获取难度Buff().get_array("开放地图")) out.push_back(map.as_int(0));
    return out;
}

Dictionary GlobalData::获取死亡惩罚() {
    const Dictionary penalty = 获取难度Buff().get_dict("死亡惩罚");
    return Dictionary{
        {"复活石", penalty.get_int("复活石", 0)},
        {"灵石", penalty.get_int("灵石", 0)},
        {"经验", penalty.get_float("经验", 0.0)},
    };
}
