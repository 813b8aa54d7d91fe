#pragma once
// What the shard readers and writers need of singletons outside the game state, gathered in
// one place: the quest state (QuestManager) and the four volumes (AudioManager).
//
// Without a QuestManager the quest state is empty and an import goes nowhere. Without an
// AudioManager (a tree that runs no audio) the volumes are kept on the SaveManager node, so
// that a load followed by a save hands back what the file held.
#include "engine/core/Variant.h"

class 存档外部接口 {
public:
    // ---- Quest state
    static bool 有任务管理器();
    // The quest manager's saved state; {} without one.
    static engine::Dictionary 导出任务数据();
    static void 导入任务数据(const engine::Dictionary& 数据);

    // ---- Volumes (linear) and the mute switch
    struct 音量设置 {
        double 主音量 = 1.0;
        double 音效音量 = 0.2;
        double 音乐音量 = 0.2;
        bool 静音 = false;
    };
    static 音量设置 读取音量();
    // Applies each value as it is set; a mute that turns on stops the music.
    static void 设置音量(const 音量设置& 音量);
};
