// Writing a whole-save export back into a slot, and single shards in and out, as objects or
// JSON text. Every name that comes with the data becomes a file name, so only plain file names
// pass: an export from the cloud must never write outside its slot folder.
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;

namespace {

// The name as a quoted JSON string, so control characters cannot garble the log.
std::string 名称显示(std::string_view 名称) { return engine::Json::write_compact(Variant(名称)); }

void 报告非法分片名(std::string_view 名称) {
    Log::error(format("[SaveManager] 拒绝非法分片名: %s", 名称显示(名称)));
}

}  // namespace

bool SaveManager::是合法分片名(std::string_view 分片名) {
    if (分片名.empty() || 分片名 == "." || 分片名 == "..") return false;
    for (char c : 分片名) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

bool SaveManager::导入存档(int64_t 槽位, const Dictionary& 导出) {
    if (_拒绝槽位写入(槽位, "导入存档")) return false;
    _确保槽位目录(槽位);
    bool ok = true;
    std::vector<写入票> tickets;
    for (const auto& [name, value] : 导出) {
        if (name == "_signature") continue;
        if (!是合法分片名(name)) {
            Log::warning(format("[SaveManager] 导入存档时跳过非法分片名：%s", 名称显示(name)));
            continue;
        }
        if (!value.is_dict()) {
            Log::warning(format("[SaveManager] 导入存档时跳过非字典分片：%s (实际类型=%s)", name, value.type_name()));
            continue;
        }
        写入票 t = _写入JSON(分片路径(槽位, name), value.dict_ref());
        if (name == 分片_元信息) _元信息缓存[槽位] = value.dict_ref().duplicate(true);
        tickets.push_back(t);
    }
    // An imported meta keeps its "created_at" and gets a new "updated_at".
    tickets.push_back(_更新元信息时间戳(槽位));
    // What comes next (a load, the main screen) needs the files: wait for every one.
    for (写入票 t : tickets) {
        if (!engine::WriterThread::wait(t)) ok = false;
    }
    return ok;
}

Dictionary SaveManager::导出分片(int64_t 槽位, std::string_view 分片名) const {
    if (!是合法分片名(分片名)) {
        报告非法分片名(分片名);
        return Dictionary();
    }
    return _读取JSON(分片路径(槽位, 分片名));
}

bool SaveManager::导入分片(int64_t 槽位, std::string_view 分片名, const Dictionary& 内容) {
    if (!是合法分片名(分片名)) {
        报告非法分片名(分片名);
        return false;
    }
    if (_拒绝槽位写入(槽位, 分片名)) return false;
    _确保槽位目录(槽位);
    const 写入票 written = _写入JSON(分片路径(槽位, 分片名), 内容);
    if (分片名 == 分片_元信息) _元信息缓存[槽位] = 内容.duplicate(true);
    const 写入票 stamped = _更新元信息时间戳(槽位);
    return _等待({written, stamped});
}

std::string SaveManager::导出分片JSON(int64_t 槽位, std::string_view 分片名) const {
    return engine::Json::write_compact(Variant(导出分片(槽位, 分片名)));
}

bool SaveManager::导入分片JSON(int64_t 槽位, std::string_view 分片名, std::string_view 文本) {
    if (!是合法分片名(分片名)) {
        报告非法分片名(分片名);
        return false;
    }
    engine::JsonParseResult r = engine::Json::parse(文本);
    if (!r.ok) {
        Log::error("[SaveManager] 云端数据解析失败: " + std::string(分片名));
        return false;
    }
    // A shard is one object; anything else would replace it with nothing of ours.
    if (!r.value.is_dict()) {
        Log::error(format("[SaveManager] 云端数据不是对象（类型=%s）: %s", r.value.type_name(), std::string(分片名)));
        return false;
    }
    return 导入分片(槽位, 分片名, r.value.dict_ref());
}
