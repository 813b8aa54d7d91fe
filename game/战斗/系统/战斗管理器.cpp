/*
 * Sets up the fight scene's manager and passes each frame's time to 帧更新. Construction seeds a
 * default race pool and the white quality prefix; entering the scene adds the drop manager as a
 * child and subscribes to the remote-refresh signal. A refresh reloads this manager's tables
 * first, then those of the drop manager, if it still exists.
 */
#include "game/战斗/系统/战斗管理器.h"

#include "engine/core/Callable.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/掉落管理器.h"
#include "game/自动加载/事件总线.h"

战斗管理器::战斗管理器() : Node("战斗管理器") {
    种族池.set("默认", engine::Array{"妖兽"});
    品质前缀池["白色"] = {"普通"};
    set_process(true);
}

战斗管理器::~战斗管理器() = default;

const std::vector<std::string>& 战斗管理器::品质顺序() {
    static const std::vector<std::string> order{"白色", "蓝色", "黄色"};
    return order;
}

void 战斗管理器::_ready() {
    // A second entry would add another drop manager and subscribe the refresh handler twice.
    if (_已进入) return;
    _已进入 = true;
    // The drop manager loads its tables when it enters the scene.
    auto* drops = add_child(new 掉落管理器类());
    drops->set_name("掉落管理器");
    掉落管理器 = drops;
    // The manager never unsubscribes: the bus drops listeners whose owner is gone.
    if (EventBus* bus = EventBus::instance()) {
        if (!bus->has_signal("远程配置刷新")) bus->add_user_signal("远程配置刷新");
        bus->on("远程配置刷新", engine::Callable(this, "_on_远程配置刷新", [this](engine::CallArgs args) {
                    _on_远程配置刷新(args.empty() ? engine::Variant() : args[0]);
                }));
    }
}

void 战斗管理器::_process(double delta) { 帧更新(delta); }

void 战斗管理器::_on_远程配置刷新(const engine::Variant&) {
    重新加载配置();
    if (掉落管理器类* drops = 掉落管理器.get()) drops->重新加载配置();
}

void 战斗管理器::_连接死亡信号(单位核心* 单位) {
    if (单位 == nullptr) return;
    单位->死亡.connect(engine::Callable(this, "_on_单位死亡", [this](const engine::Variant& 角色) {
        _on_单位死亡(engine::object_cast<单位核心>(角色));
    }));
}
