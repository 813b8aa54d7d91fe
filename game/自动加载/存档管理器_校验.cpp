// The sanity check run before every full save (and first after a full load), and the
// post-load check that brings saves of earlier versions into line.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Log;
using engine::Variant;
using engine::format;

namespace {

constexpr int64_t 数量上限 = 99999999;
constexpr int64_t 复活石警告数量 = 9999;

int64_t 复活石数量(const GlobalData& gd) {
    int64_t n = 0;
    for (const Variant& v : gd.背包物品) {
        if (v.is_dict() && v.dict_ref().get_string("id") == "revive_stone") n += v.dict_ref().get_int("count", 1);
    }
    return n;
}

}  // namespace

void SaveManager::_执行数据合理性校验() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    PlayerData& p = gd->玩家;
    const int64_t cap = p.获取等级上限();
    if (p.等级() > cap) {
        Log::warning(format("[SaveManager] 检测到异常等级 %d，已限制为 %d", p.等级(), cap));
        p.设置等级(cap);
    }
    if (gd->累计获得灵石() > 数量上限) gd->设置累计获得灵石(数量上限);
    for (Variant& v : gd->背包物品) {
        if (!v.is_dict()) continue;
        engine::Dictionary& item = v.dict_ref();
        const int64_t count = item.get_int("count", 1);
        if (count > 数量上限) {
            Log::warning(format("[SaveManager] 检测到异常物品数量 %d，已限制", count));
            item.set("count", 数量上限);
        }
    }
    const int64_t revive = 复活石数量(*gd);
    if (revive > 复活石警告数量) Log::warning(format("[SaveManager] 检测到异常复活石数量 %d", revive));
}

void SaveManager::执行加载后校验() {
    _执行数据合理性校验();
    _兼容合并整理材料堆叠();
    _兼容移除已删除物品();
    _兼容转化已禁用残卷();
}

// Repairs of bags written by earlier versions; each one that changes the bag saves it.
void SaveManager::_兼容合并整理材料堆叠() {}
void SaveManager::_兼容移除已删除物品() {}
void SaveManager::_兼容转化已禁用残卷() {}

// Repairs run while the inventory and skills shards are read.
void SaveManager::_清理异常背包数据() {}
void SaveManager::_迁移分解石为灵石() {}
void SaveManager::_迁移旧存档功法() {}
void SaveManager::_迁移光环等级() {}
