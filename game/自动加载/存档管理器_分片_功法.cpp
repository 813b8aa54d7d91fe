// The skills shard: the learned skills (id and level), the four loadout slots with their
// support gems, and the per-slot gem memory. Loading rebuilds the learned list from the skill
// table and puts every slot back through the forced equip, which skips the gem memory and the
// operation log.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using 字段 = 分片字段;

namespace {

constexpr std::string_view kSkills = "功法分片";
constexpr size_t kMemoryPreview = 80;

Variant 取值(const Dictionary& d, std::string_view key, const Variant& def) {
    const Variant* v = d.find(key);
    return v == nullptr ? def : *v;
}

// A remembered gem as the memory keeps it: only what the sockets need to show and apply it,
// plus the bag link ("id") and the level growth ("升级") where the gem has them, so a socket
// restored after a reload still belongs to its bag gem and keeps its effect at its level.
Dictionary 记忆宝石(const Dictionary& gem) {
    if (gem.empty()) return Dictionary();
    Dictionary kept{
        {"编号", 取值(gem, "编号", "")}, {"名称", 取值(gem, "名称", "")},
        {"类型", 取值(gem, "类型", "")}, {"适用技能", 取值(gem, "适用技能", "")},
        {"效果", 取值(gem, "效果", Dictionary())}, {"等级", 取值(gem, "等级", 1)},
    };
    if (const Variant* id = gem.find("id")) kept.set("id", *id);
    if (const Variant* growth = gem.find("升级")) kept.set("升级", growth->duplicate(true));
    return kept;
}

const Dictionary* 查找功法(const Array& table, std::string_view id) {
    for (const Variant& v : table) {
        if (!v.is_dict()) continue;
        const Variant& sid = v.dict_ref().get("id");
        if (sid.is_string() && sid.as_string() == id) return &v.dict_ref();
    }
    return nullptr;
}

}  // namespace

Dictionary SaveManager::_收集_功法() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return Dictionary();
    if (_功法分片保留中) {
        if (gd->全部功法数据.empty()) return _保留功法分片.duplicate(true);
        _功法分片保留中 = false;
        _保留功法分片 = Dictionary();
    }

    Array unlocked;
    for (const Variant& v : gd->已学习功法) {
        if (!v.is_dict()) continue;
        const Dictionary& s = v.dict_ref();
        unlocked.push_back(Dictionary{{"id", 取值(s, "id", "")}, {"level", 取值(s, "level", 1)}});
    }

    Array equipped;
    const size_t slots = std::min<size_t>(gd->已装备功法.size(), GlobalData::功法槽位数);
    for (size_t i = 0; i < slots; ++i) {
        const Variant& v = gd->已装备功法[i];
        if (!v.is_dict() || v.dict_ref().empty()) {
            equipped.push_back(Dictionary());
            continue;
        }
        const Dictionary& s = v.dict_ref();
        equipped.push_back(Dictionary{
            {"id", 取值(s, "id", "")},
            {"level", 取值(s, "level", 1)},
            {"gems", 取值(s, "gems", Array()).duplicate(true)},
        });
    }

    Dictionary memory;
    for (const auto& [key, gems] : gd->槽位宝石记忆) {
        if (!gems.is_array() || gems.array_ref().empty()) continue;
        Array kept;
        for (const Variant& g : gems.array_ref()) kept.push_back(g.is_dict() ? 记忆宝石(g.dict_ref()) : Dictionary());
        memory.set(key, kept);
    }

    return Dictionary{{"unlocked", unlocked}, {"equipped", equipped}, {"gem_memory", memory}};
}

void SaveManager::_应用_功法(const Dictionary& 分片) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    // Without a skill table every learned id would look unknown and be dropped for good by the
    // next save; keep the shard as it is instead.
    _功法分片保留中 = false;
    _保留功法分片 = Dictionary();
    if (gd->全部功法数据.empty()) {
        _功法分片保留中 = true;
        _保留功法分片 = 分片.duplicate(true);
        gd->已学习功法 = Array();
        gd->已解锁功法ID = Dictionary();
        gd->槽位宝石记忆 = Dictionary();
        Log::warning("[SaveManager] 功法表为空，功法分片保持原样，不做恢复");
        return;
    }

    // 1. The learned ids with their levels (a bare id is the older form: the table level).
    struct 已学 {
        bool 有等级;
        int64_t 等级;
    };
    std::unordered_map<std::string, 已学> learned;
    Array unlocked;
    if (const Variant* v = 分片.find("unlocked")) {
        if (v->is_array()) {
            unlocked = v->array_ref();
        } else {
            Log::warning(format("[SaveManager] 功法分片 unlocked 非 Array，已跳过（类型=%s 预览=%s）", v->type_name(),
                                字段::预览(*v)));
        }
    }
    for (const Variant& e : unlocked) {
        if (e.is_string()) {
            learned.emplace(e.as_string(), 已学{false, 1});
        } else if (e.is_dict()) {
            const Dictionary& d = e.dict_ref();
            learned.emplace(字段::文本(d, "id", "", "功法分片 unlocked"),
                            已学{true, 字段::范围整数(d, "level", 1, 1, 字段::等级上限, "功法分片 unlocked")});
        }
    }

    // 2. Rebuilt from the table, in table order; ids the table lacks are dropped.
    gd->已学习功法 = Array();
    gd->已解锁功法ID = Dictionary();
    for (const Variant& v : gd->全部功法数据) {
        if (!v.is_dict()) continue;
        const Variant& id = v.dict_ref().get("id");
        if (!id.is_string()) continue;
        auto it = learned.find(id.as_string());
        if (it == learned.end()) continue;
        Dictionary copy = v.dict_ref().duplicate(true);
        if (it->second.有等级) copy.set("level", it->second.等级);
        gd->已学习功法.push_back(copy);
        gd->已解锁功法ID.set(id.as_string(), true);
    }

    // 3. The loadout, slot by slot.
    Array equipped;
    if (const Variant* v = 分片.find("equipped")) {
        if (v->is_array()) {
            equipped = v->array_ref();
        } else {
            Log::warning(format("[SaveManager] 功法分片 equipped 非 Array，已跳过（类型=%s 预览=%s）", v->type_name(),
                                字段::预览(*v)));
        }
    }
    for (int64_t slot = 0; slot < GlobalData::功法槽位数; ++slot) {
        Dictionary entry;
        const Variant& e = equipped.get(static_cast<size_t>(slot));
        if (e.is_dict()) {
            entry = e.dict_ref();
        } else if (static_cast<size_t>(slot) < equipped.size()) {
            Log::warning(format("[SaveManager] 功法分片 equipped[%d] 非 Dictionary，已跳过该槽位（类型=%s 预览=%s）", slot,
                                e.type_name(), 字段::预览(e)));
        }
        const std::string where = format("功法分片 equipped[%d]", slot);
        const std::string id = 字段::文本(entry, "id", "", where);
        const int64_t level = 字段::范围整数(entry, "level", 1, 1, 字段::等级上限, where);

        Array gems;
        if (const Variant* g = entry.find("gems")) {
            if (g->is_array()) {
                for (const Variant& gem : g->array_ref()) {
                    if (gem.is_dict()) {
                        Dictionary held = gem.dict_ref().duplicate(true);
                        for (std::string_view key : {"等级", "level"}) 字段::限制字段(held, key, 1, 字段::等级上限, "宝石等级");
                        gems.push_back(held);
                    } else {
                        Log::warning(format("[SaveManager] 功法分片 equipped[%d].gems 含非 Dictionary 元素，已过滤（类型=%s 预览=%s）",
                                            slot, gem.type_name(), 字段::预览(gem)));
                    }
                }
            } else {
                Log::warning(format("[SaveManager] 功法分片 equipped[%d].gems 非 Array，已视为空宝石（类型=%s 预览=%s）", slot,
                                    g->type_name(), 字段::预览(*g)));
            }
        }

        if (id.empty()) {
            gd->卸下功法(slot, true);
            continue;
        }
        const Dictionary* skill = 查找功法(gd->全部功法数据, id);
        if (skill == nullptr) {
            Log::warning(format("[SaveManager] 警告：功法 ID '%s' 在功法.json 中不存在", id));
            continue;
        }
        Dictionary copy = skill->duplicate(true);
        copy.set("level", level);
        copy.set("gems", gems);
        gd->装备功法(slot, copy, true);
    }

    // 4. The gem memory.
    gd->槽位宝石记忆 = Dictionary();
    if (const Variant* v = 分片.find("gem_memory")) {
        if (v->is_dict()) {
            for (const auto& [key, gems] : v->dict_ref()) {
                if (!gems.is_array()) {
                    Log::warning(format("[SaveManager] 功法分片 gem_memory[%s] 不是数组，跳过（类型=%s）", key,
                                        gems.type_name()));
                    continue;
                }
                Array kept;
                for (const Variant& gem : gems.array_ref()) {
                    if (gem.is_dict()) {
                        Dictionary held = gem.dict_ref().duplicate(true);
                        for (std::string_view key : {"等级", "level"}) 字段::限制字段(held, key, 1, 字段::等级上限, "宝石等级");
                        kept.push_back(held);
                    } else {
                        Log::warning(format("[SaveManager] 功法分片 gem_memory[%s] 内元素非 Dictionary，跳过（类型=%s 预览=%s）",
                                            key, gem.type_name(), 字段::预览(gem, kMemoryPreview)));
                    }
                }
                gd->槽位宝石记忆.set(key, kept);
            }
        } else {
            Log::warning(format("[SaveManager] 功法分片 gem_memory 非 Dictionary，已忽略（类型=%s 预览=%s）", v->type_name(),
                                字段::预览(*v)));
        }
    }
    Log::print(format("[SaveManager] 宝石记忆恢复: %d 条", static_cast<int64_t>(gd->槽位宝石记忆.size())));

    _迁移旧存档功法();
    _迁移光环等级();
}
