/*
 * Copies the global skill table into the root's index, answers field lookups from it, fills the
 * basic-attack slot and passes affix questions to 特殊词条缓存. Index and affix cache are reached
 * through the weak root reference on every call, so their contents outlive this module. 构建功法索引 has
 * to run before lookups, which otherwise give nil.
 */
#include "game/战斗/战斗技能.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特殊词条缓存.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

战斗技能::战斗技能() : Node(节点名) {}

// The leading :: is needed because the member 战斗场景 hides the class of that name.
engine::Dictionary* 战斗技能::索引() const {
    ::战斗场景* root = 战斗场景.get();
    return root != nullptr ? &root->_功法索引 : nullptr;
}

特殊词条缓存* 战斗技能::词条缓存() const {
    ::战斗场景* root = 战斗场景.get();
    return root != nullptr ? &root->_特殊词条缓存 : nullptr;
}

void 战斗技能::构建功法索引() {
    Dictionary* index = 索引();
    GlobalData* gd = GlobalData::instance();
    if (index == nullptr) return;
    // Cleared before the table is checked, so without GlobalData the index ends up empty instead
    // of stale.
    index->clear();
    if (gd == nullptr) return;
    for (const Variant& entry : gd->全部功法数据) {
        if (!entry.is_dict()) continue;
        index->set(entry.dict_ref().get_string("id"), entry);
    }
}

// The result points into the root's index; do not keep it across a rebuild.
const Variant* 战斗技能::索引条目(std::string_view 功法ID) const {
    const Dictionary* index = 索引();
    if (index == nullptr) return nullptr;
    const Variant* entry = index->find(功法ID);
    return entry != nullptr && entry->is_dict() ? entry : nullptr;
}

Variant 战斗技能::_从功法索引查字段(std::string_view 功法ID, std::string_view 字段) const {
    const Variant* entry = 索引条目(功法ID);
    if (entry == nullptr) return Variant();
    if (const Variant* v = entry->dict_ref().find(字段)) return *v;
    return 字段 == "cost" ? Variant(Dictionary()) : Variant(0);
}

void 战斗技能::确保普攻功法已装备() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    Array& slots = gd->已装备功法;
    while (slots.empty()) slots.push_back(Dictionary());
    if (slots[0].is_dict() && !slots[0].dict_ref().get_string("id").empty()) return;

    for (const Variant& entry : gd->全部功法数据) {
        if (!entry.is_dict() || entry.dict_ref().get_string("id") != 默认普攻ID) continue;
        // A deep copy, so setting level 1 leaves the shared table entry untouched.
        Dictionary skill = entry.dict_ref().duplicate(true);
        skill.set("level", 1);
        std::string name = skill.get_string("name");
        if (name.empty()) name = 默认普攻ID;
        slots[0] = skill;
        engine::Log::print(engine::format("[战斗场景] 普攻槽位无功法，自动装备: %s", name));
        return;
    }
    engine::Log::print(engine::format("[战斗场景] 警告：未找到默认功法 %s", 默认普攻ID));
}


void 战斗技能::清空数值缓存() {
    _升级效果缓存.clear();
    _宝石加成缓存.clear();
}

void 战斗技能::缓存特殊词条() {
    if (特殊词条缓存* cache = 词条缓存()) cache->构建();
}

// Sums from the gear worn now, bypassing the cache, whereas _获取装备特殊词条加成 shows a gear change only
// after 缓存特殊词条 has run again.
int64_t 战斗技能::_计算特殊词条加成(std::string_view 名称) const {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0;
    return 特殊词条缓存::计算(名称, gd->已装备栏.get_dict("武器"), gd->已装备栏.get_dict("遗物"),
                             gd->获取佩戴称号加成());
}

bool 战斗技能::_通用称号匹配(std::string_view 称号键, std::string_view 名称) {
    return 特殊词条缓存::通用称号匹配(称号键, 名称);
}

int64_t 战斗技能::_获取装备特殊词条加成(std::string_view 名称) const {
    const 特殊词条缓存* cache = 词条缓存();
    return cache != nullptr ? cache->获取(名称) : 0;
}
