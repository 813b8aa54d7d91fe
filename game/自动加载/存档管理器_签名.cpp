// The save signature: a digest of the canonical text of an export, joined to a digest of the
// signing text, so a restore can refuse a save that was changed outside the game.
//
// The signing text is a setting, not a secret kept in code: every device that exchanges saves
// must use the same one. It never reaches a log line.
#include <cstdlib>
#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Crypto.h"
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::Variant;

namespace {

constexpr size_t 签名密钥长度 = 19;
// The shipped value; $ZELVORAN_SIGNING_TEXT replaces it.
constexpr std::string_view 默认签名密钥 = "zelvoran-save-sig-1";
constexpr const char* 签名密钥环境变量 = "ZELVORAN_SIGNING_TEXT";

static_assert(默认签名密钥.size() == 签名密钥长度);

bool 是有效签名密钥(std::string_view s) {
    if (s.size() != 签名密钥长度) return false;
    for (char c : s) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

struct 密钥状态 {
    std::optional<std::string> 覆盖;    // 设置签名密钥
    std::optional<std::string> 已解析;  // the text in use, resolved once
};

密钥状态& 状态() {
    static 密钥状态 s;
    return s;
}

}  // namespace

const std::string& SaveManager::签名密钥() {
    密钥状态& s = 状态();
    if (s.已解析) return *s.已解析;
    if (s.覆盖) {
        s.已解析 = *s.覆盖;
    } else if (const char* env = std::getenv(签名密钥环境变量); env != nullptr && *env != '\0') {
        if (是有效签名密钥(env)) {
            s.已解析 = std::string(env);
        } else {
            // The value itself stays out of the log.
            engine::Log::warning("[SaveManager] 签名密钥设置无效（须为19个可打印ASCII字符），已使用默认值");
            s.已解析 = std::string(默认签名密钥);
        }
    } else {
        s.已解析 = std::string(默认签名密钥);
    }
    return *s.已解析;
}

bool SaveManager::设置签名密钥(std::string_view 文本) {
    if (!是有效签名密钥(文本)) return false;
    状态().覆盖 = std::string(文本);
    状态().已解析.reset();
    return true;
}

void SaveManager::重置签名密钥() {
    状态().覆盖.reset();
    状态().已解析.reset();
}

std::string SaveManager::生成存档签名(const Dictionary& 导出) {
    // A shallow copy is enough: only the top-level "_signature" goes, deeper ones stay.
    Dictionary copy = 导出.duplicate(false);
    copy.erase("_signature");
    std::string sig = engine::Crypto::sha256_hex(engine::Json::write_canonical(Variant(copy)));
    sig += '_';
    sig += engine::Crypto::sha256_hex(签名密钥());
    return sig;
}

bool SaveManager::验证存档签名(const Dictionary& 导出) {
    const Variant& s = 导出.get("_signature");
    if (s.is_nil()) return true;
    // Anything but text cannot be a signature of ours.
    if (!s.is_string()) return false;
    if (s.as_string().empty()) return true;
    return s.as_string() == 生成存档签名(导出);
}
