#include "game/自动加载/存档外部接口.h"

#include "game/任务/任务管理器.h"
#include "game/自动加载/音频管理.h"
#include "game/自动加载/存档管理器.h"

using engine::Dictionary;
using engine::Variant;

// ---- Quest state

bool 存档外部接口::有任务管理器() { return QuestManager::instance() != nullptr; }

Dictionary 存档外部接口::导出任务数据() {
    QuestManager* qm = QuestManager::instance();
    return qm != nullptr ? qm->导出存档数据() : Dictionary();
}

void 存档外部接口::导入任务数据(const Dictionary& 数据) {
    if (QuestManager* qm = QuestManager::instance()) qm->导入存档数据(数据);
}

// ---- Volumes: the audio manager's own; without one (a tree that runs no audio) they are held
// on the SaveManager node, so that a load followed by a save still hands back what the file held.

namespace {

constexpr std::string_view kMaster = "_音量_主音量";
constexpr std::string_view kSfx = "_音量_音效音量";
constexpr std::string_view kMusic = "_音量_音乐音量";
constexpr std::string_view kMuted = "_音量_静音";

}  // namespace

存档外部接口::音量设置 存档外部接口::读取音量() {
    音量设置 out;
    if (const AudioManager* a = AudioManager::instance()) {
        out.主音量 = a->主音量();
        out.音效音量 = a->音效音量();
        out.音乐音量 = a->音乐音量();
        out.静音 = a->静音();
        return out;
    }
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr) return out;
    out.主音量 = sm->get_meta(kMaster, out.主音量).as_float(out.主音量);
    out.音效音量 = sm->get_meta(kSfx, out.音效音量).as_float(out.音效音量);
    out.音乐音量 = sm->get_meta(kMusic, out.音乐音量).as_float(out.音乐音量);
    out.静音 = sm->get_meta(kMuted, out.静音).as_bool(out.静音);
    return out;
}

void 存档外部接口::设置音量(const 音量设置& 音量) {
    if (AudioManager* a = AudioManager::instance()) {
        // In the settings order; each write re-applies the volumes, the mute stops the music.
        a->设置主音量(音量.主音量);
        a->设置音效音量(音量.音效音量);
        a->设置音乐音量(音量.音乐音量);
        a->设置静音(音量.静音);
        return;
    }
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr) return;
    sm->set_meta(kMaster, 音量.主音量);
    sm->set_meta(kSfx, 音量.音效音量);
    sm->set_meta(kMusic, 音量.音乐音量);
    sm->set_meta(kMuted, 音量.静音);
}
