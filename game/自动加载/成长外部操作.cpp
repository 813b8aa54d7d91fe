/*
 * Passes a shard name to the listener, if set, then to the save manager, if one exists, for its
 * current slot.
 */
#include "game/自动加载/成长外部操作.h"

#include <utility>

#include "game/自动加载/存档管理器.h"

namespace {

成长外部操作::保存监听& listener() {
    static 成长外部操作::保存监听 l;
    return l;
}

}  // namespace

void 成长外部操作::保存分片(std::string_view 分片名) {
    if (listener()) listener()(分片名);
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, 分片名);
}

void 成长外部操作::设置保存监听(保存监听 监听) { listener() = std::move(监听); }
