/*
 * Registers a scene factory that sets the global fight state first, then builds a fight and queues
 * the changes to its controls. If the stage table is missing, empty or malformed, the current map
 * record is left as it was.
 */
#include "game/演示/战斗功能面板展示.h"

#include "engine/core/Variant.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/CheckBox.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗辅助.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

void 战斗功能面板展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] {
        GlobalData* gd = GlobalData::instance();
        RemoteConfig* rc = RemoteConfig::instance();
        if (gd != nullptr && rc != nullptr) {
            const engine::Variant table = rc->读取JSON(战斗面板::关卡JSON路径);
            if (table.is_array() && !table.array_ref().empty() && table.array_ref()[0].is_dict())
                gd->当前战斗关卡 = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
            gd->当前关卡序号 = 1;
            gd->木桩测试模式 = gd->世界Boss模式 = false;
            gd->倍速档位 = 3;
        }
        auto* fight = new 战斗场景();
        // Deferred, so the controls are touched after the factory has returned the scene. The two
        // switches are set without their signal, which changes their look but does not run their
        // handlers.
        fight->call_deferred([fight] {
            fight->战斗辅助->_on_功能面板展开();
            fight->战斗辅助->_on_倍速按下();
            if (fight->_自动战斗按钮 != nullptr) fight->_自动战斗按钮->set_pressed_no_signal(true);
            if (fight->_自动喝药按钮 != nullptr) fight->_自动喝药按钮->set_pressed_no_signal(true);
        });
        return fight;
    });
}
