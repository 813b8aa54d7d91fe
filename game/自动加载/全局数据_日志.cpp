// Operation log, run log and the statistics of the current run.
#include "engine/core/Clock.h"
#include "engine/core/Strings.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// The cut keeps 80 % of the limit, the fraction dropped.
constexpr int64_t kKeepBytes = GlobalData::运行日志最大字节 * 8 / 10;

constexpr const char* kDropKeys[] = {"物品材料", "装备", "白色", "蓝色", "黄色", "橙色",
                                     "红色",     "先祖", "远古", "太古", "灵石", "经验"};

}  // namespace

std::string GlobalData::运行日志路径() const { return engine::UserDir::absolute_path(运行日志文件名); }

void GlobalData::记录运行日志(std::string_view 内容) {
    if (内容.empty()) return;
    // The stamp is taken now; the writer thread appends the line, in order, to the file it keeps
    // open, and makes the cut there, never in a frame.
    std::string line;
    line.reserve(内容.size() + 24);
    line += '[';
    line += engine::Clock::local_datetime_string();
    line += "] ";
    line += 内容;
    line += '\n';
    if (SaveManager* save = SaveManager::instance(); save != nullptr && save->写入已暂缓()) {
        // Held in memory, within the file's own limit (the oldest lines go first).
        _暂存运行日志 += line;
        if (static_cast<int64_t>(_暂存运行日志.size()) > 运行日志最大字节) {
            const size_t cut = _暂存运行日志.find('\n', _暂存运行日志.size() - static_cast<size_t>(kKeepBytes));
            _暂存运行日志.erase(0, cut == std::string::npos ? _暂存运行日志.size() : cut + 1);
        }
        return;
    }
    _写出暂存运行日志();
    engine::UserDir::append_queued(运行日志文件名, line, engine::WriterThread::Cut{运行日志最大字节, kKeepBytes});
}

void GlobalData::_写出暂存运行日志() {
    if (_暂存运行日志.empty()) return;
    if (SaveManager* save = SaveManager::instance(); save != nullptr && save->写入已暂缓()) return;
    const std::string held = std::move(_暂存运行日志);
    _暂存运行日志.clear();
    engine::UserDir::append_queued(运行日志文件名, held, engine::WriterThread::Cut{运行日志最大字节, kKeepBytes});
}

void GlobalData::刷新运行日志() const { engine::UserDir::wait_writes(运行日志文件名); }

std::string GlobalData::读取运行日志尾部(int64_t 最大字符) const {
    std::string text;
    if (!engine::UserDir::read_text(运行日志文件名, text) || text.empty()) return "";
    if (最大字符 <= 0) return "";
    const size_t length = engine::str::utf8_length(text);
    const size_t want = static_cast<size_t>(最大字符);
    if (length <= want) return text;
    return engine::str::utf8_substr(text, length - want);
}

void GlobalData::记录操作(std::string_view 类型, std::string_view 内容) {
    if (类型.empty() || 内容.empty()) return;
    while (static_cast<int64_t>(操作记录列表.size()) >= 操作记录最大条数) 操作记录列表.pop_front();
    操作记录列表.push_back(Dictionary{
        {"时间", engine::Clock::local_datetime_string()},
        {"类型", 类型},
        {"内容", 内容},
    });
}

Array GlobalData::取出操作记录() {
    Array out = 操作记录列表.duplicate(true);
    操作记录列表.clear();
    return out;
}

void GlobalData::重置本局掉落统计() {
    for (const char* key : kDropKeys) 本局掉落统计.set(key, Variant(0));
    本局消耗统计.clear();
}

void GlobalData::累计本局消耗(std::string_view 名称, int64_t 数量) {
    if (名称.empty() || 数量 <= 0) return;
    本局消耗统计.set(名称, Variant(本局消耗统计.get_int(名称, 0) + 数量));
}
