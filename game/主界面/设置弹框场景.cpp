/*
 * Fills the scene registry with factories for the settings screens and two ready-made previews. A
 * screen added under its own path is built by a bare constructor call, while a preview first
 * creates a backdrop and hangs the screen under it. The difficulty preview also writes sample
 * tiers into the shared GlobalData.
 */
#include "game/主界面/设置弹框场景.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "game/主界面/世界难度弹框.h"
#include "game/主界面/世界难度条目.h"
#include "game/主界面/辅助功能列表.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用场景.h"

using engine::Array;
using engine::Control;
using engine::Dictionary;

namespace {

// The attack, experience and gold factors are derived: tier 2 with a life factor of 2.0 gets
// attack 1.5, experience 2.0 and gold 1.6.
Dictionary 示例档位(int64_t id, std::string_view name, int64_t unlock, double life, double cut, Dictionary penalty) {
    return Dictionary{{"id", id},         {"名称", name},   {"开启等级", unlock},   {"怪物生命倍率", life},
                      {"怪物攻击倍率", life * 0.75}, {"经验倍率", 1.0 + 0.5 * double(id)},
                      {"金币倍率", 1.0 + 0.3 * double(id)}, {"怪物百分比减伤", cut}, {"死亡惩罚", penalty}};
}

// Four tiers at level 25 with tier 1 chosen: tier 0 open, 1 current, 2 open with a penalty,
// 3 locked.
void 示例难度() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->玩家.设置等级(25);
    // This replaces the table in the live GlobalData, so the sample values stay there after the
    // preview closes.
    gd->难度Buff表 = Dictionary{
        {"0", 示例档位(0, "简单", 1, 0.8, 0, Dictionary())},
        {"1", 示例档位(1, "普通", 10, 1.0, 0, Dictionary())},
        {"2", 示例档位(2, "困难", 20, 2.0, 0.15, Dictionary{{"复活石", 1}, {"灵石", 0}, {"经验", 2.5}})},
        {"3", 示例档位(3, "噩梦", 30, 3.5, 0.3, Dictionary{{"复活石", 2}, {"灵石", 5000}, {"经验", 5}})},
    };
    gd->难度名称列表 = Array{"简单", "普通", "困难", "噩梦"};
    gd->难度档位 = 1;
}

}  // namespace

void 注册设置弹框场景() {
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add(世界难度弹框::场景路径, [] { return new 世界难度弹框(); });
    scenes.add(世界难度条目::场景路径, [] { return new 世界难度条目(); });
    scenes.add(辅助功能列表::场景路径, [] { return new 辅助功能列表(); });

    scenes.add("world-difficulty", [] {
        Control* screen = 预览背景("世界难度预览");
        // The sample data goes in before the popup is constructed, so the popup can't meet the
        // previous table.
        示例难度();
        screen->add_child(new 世界难度弹框());
        return screen;
    });
    scenes.add("assist", [] {
        Control* screen = 预览背景("辅助功能预览");
        screen->add_child(new 辅助功能列表());
        return screen;
    });
}
