// The whole-save export: a slot's shard files as one dictionary, for the cloud upload.
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::Variant;

Dictionary SaveManager::导出存档(int64_t 槽位) const {
    Dictionary out;
    for (const Variant& name : 获取所有分片名()) {
        const std::string& n = name.as_string();
        out.set(n, _读取JSON(分片路径(槽位, n)));
    }
    return out;
}
