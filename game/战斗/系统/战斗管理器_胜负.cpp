// The outcome check of a normal fight and the lifetime kill counters by kind of monster.
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/音频管理.h"

// World boss fights are handed on before the test of 当前状态, so that test guards normal fights
// alone. Without a GlobalData instance the check runs as a normal fight with map index 0.
void 战斗管理器::_检查胜负() {
    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && gd->木桩测试模式) return;
    if (gd != nullptr && gd->世界Boss模式) {
        _检查世界Boss胜负();
        return;
    }
    if (当前状态 != 进行中) return;
    const int64_t map_index = gd != nullptr ? gd->当前地图索引 : 0;

    // Defeat comes first: a hero who dies while monsters still arrive has lost.
    if (主角单位* hero = 主角.get(); hero != nullptr && hero->当前生命 <= 0) {
        // A missing hero is not a defeat; only a present one with no life left gets here.
        engine::Log::print(engine::format("[战斗管理器] 主角死亡，当前生命=%d", hero->当前生命));
        // The state leaves 进行中 before anything is announced, so a later call stops at the guard
        // above and 战斗结束 goes out once per fight.
        当前状态 = 失败;
        engine::Log::print("[战斗管理器] 战斗状态变更 → 失败");
        if (AudioManager* audio = AudioManager::instance()) audio->播放音效(主角死亡音效);
        const std::string killer = _获取击杀者名称();
        _显示信息("战斗失败...");
        if (gd != nullptr) gd->记录运行日志(engine::format("战斗失败，击杀者=%s，地图索引=%d", killer, map_index));
        if (EventBus* bus = EventBus::instance())
            bus->emit("战斗结束", engine::Dictionary{{"结果", "失败"}, {"击杀者", killer}});
        return;
    }
    // An empty field between two batches is no victory: spawning must have ended and nothing may
    // be pending.
    if (_生成中 || _待生成总数 > 0) return;
    if (怪物列表->有存活()) return;

    当前状态 = 胜利;
    _显示信息("战斗胜利！");
    if (gd != nullptr) gd->记录运行日志(engine::format("战斗胜利，地图索引=%d", map_index));
    if (EventBus* bus = EventBus::instance()) bus->emit("战斗结束", engine::Dictionary{{"结果", "胜利"}});
}

// The killer is taken to be the living monster nearest to the hero, not the one that struck.
// Squared distances order the same way as real ones, and at equal distance the earlier monster in
// the list stays.
std::string 战斗管理器::_获取击杀者名称() const {
    const 主角单位* hero = 主角.get();
    if (hero == nullptr) return "未知敌人";
    const 单位核心* best = nullptr;
    double best_d = std::numeric_limits<double>::infinity();
    for (const 单位核心* m : *怪物列表) {
        if (m == nullptr || m->当前生命 <= 0) continue;
        const double d = m->position().distance_squared_to(hero->position());
        if (d < best_d) {
            best_d = d;
            best = m;
        }
    }
    return best != nullptr ? best->单位名称 : "未知敌人";
}

// A kill raises one counter. The tags are tested in order, so a boss that is also a chest monster
// counts as a boss only; quality matters when no tag is set.
void 战斗管理器::_按品质统计击杀(const 单位核心* 单位) {
    GlobalData* gd = GlobalData::instance();
    if (单位 == nullptr || gd == nullptr) return;
    const 单位核心::标记& tags = 单位->标记值();
    if (tags.is_boss) {
        gd->设置累计boss击杀(engine::num::add_sat(gd->累计boss击杀(), 1));
    } else if (tags.is_chest_monster) {
        gd->设置累计宝箱怪击杀(engine::num::add_sat(gd->累计宝箱怪击杀(), 1));
    } else if (tags.is_gem_monster) {
        gd->设置累计宝石怪击杀(engine::num::add_sat(gd->累计宝石怪击杀(), 1));
    } else {
        const std::string quality = 单位->获取标记("quality", "白色").as_string("白色");
        if (quality == "蓝色") gd->设置累计魔法怪击杀(engine::num::add_sat(gd->累计魔法怪击杀(), 1));
        else if (quality == "黄色") gd->设置累计稀有怪击杀(engine::num::add_sat(gd->累计稀有怪击杀(), 1));
        else gd->设置累计普通怪击杀(engine::num::add_sat(gd->累计普通怪击杀(), 1));
    }
}
