/*
 * Runs the singleton's lifetime, its play-time clock, the region-reselect reset and the table
 * reload after a remote fetch. Construction fills the built-in item and the default account data,
 * then turns on per-frame processing, which feeds the play-time counter. The reset puts run state
 * back member by member and drops _已初始化. A successful fetch rebuilds the item and difficulty
 * tables before EventBus announces it; a failed one changes nothing.
 */
#include "game/自动加载/全局数据.h"

#include "engine/core/Callable.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "game/自动加载/事件总线.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

GlobalData* GlobalData::instance_ = nullptr;

namespace {

Dictionary special_items() {
    Dictionary card{
        {"编号", "upgrade_card"},
        {"名称", "升级卡"},
        {"分类", "消耗品"},
        {"品质", "黄色"},
        {"描述", "神秘的升级卡，使用后玩家等级+1"},
        {"颜色代码", "#f1c40f"},
        {"图标", "资源/掉落物/升级卡.png"},
        {"堆叠上限", 99999},
    };
    return Dictionary{{"upgrade_card", card}};
}

}  // namespace

GlobalData::GlobalData() : Node(节点名) {
    // The first object built stays the instance; a later one does not displace it while it lives.
    if (instance_ == nullptr) instance_ = this;
    _特殊物品配置表 = special_items();
    账号数据 = 默认账号数据();
    重置本局掉落统计();
    set_process(true);
}

GlobalData::~GlobalData() {
    // Destroying a second object leaves the registered one in place.
    if (instance_ == this) instance_ = nullptr;
}

GlobalData* GlobalData::instance() { return instance_; }

void GlobalData::_process(double delta) {
    // The scaled step: a fight at speed level 3 counts three times as fast as the clock.
    设置累计游戏时间(累计游戏时间() + delta);
}

void GlobalData::重置运行时数据() {
    engine::Log::print("[GlobalData] 重置运行时数据（重选大区）");
    玩家 = PlayerData();

    for (Array* a : {&背包物品, &已拥有灵宠, &已拥有特殊称号, &当前地图修饰器, &当前修饰器石头ID, &已学习功法,
                     &已装备功法, &药剂冷却计时}) {
        *a = Array();
    }
    for (Dictionary* d : {&已装备栏, &当前灵宠, &玩家天赋数据, &特殊称号加成缓存, &当前战斗关卡, &当前世界Boss配置,
                          &已解锁功法ID}) {
        *d = Dictionary();
    }
    当前佩戴称号.clear();
    当前佩戴特殊称号.clear();
    当前地图索引 = 0;
    上次选择地图索引 = 0;
    装备唯一ID计数器 = 0;
    木桩强度等级 = 0;
    当前关卡序号 = 1;
    通关计时器 = 0.0;
    难度档位 = 1;
    倍速档位 = 1;  // not the start default 2
    旋风斩槽位 = -1;
    世界Boss剩余挑战次数 = -1;
    返回时打开战斗面板 = false;
    旋风斩激活 = false;
    木桩测试模式 = false;
    世界Boss模式 = false;
    _已初始化 = false;

    // These setters each write one key of 账号数据 rather than replacing it, so keys not listed here,
    // such as login days and the last cleared map, survive the reset.
    设置最高通关关卡(0);
    设置累计击杀(0);
    设置累计死亡(0);
    设置累计通关(0);
    设置累计消耗灵石(0);
    设置累计游戏时间(0.0);
    设置累计普通怪击杀(0);
    设置累计魔法怪击杀(0);
    设置累计稀有怪击杀(0);
    设置累计boss击杀(0);
    设置累计宝箱怪击杀(0);
    设置累计宝石怪击杀(0);
    设置累计获得灵石(0);
    设置累计复活次数(0);
    设置累计分解装备(0);
    设置累计使用药剂(0);
    设置关卡记录(Dictionary());
}

void GlobalData::连接远程配置() {
    RemoteConfig* rc = RemoteConfig::instance();
    if (rc == nullptr) return;
    const engine::Callable handler(this, "_on_远程配置拉取完成", [this](bool ok) { _on_远程配置拉取完成(ok); });
    // The check keeps repeated calls from running the reload twice per fetch.
    if (!rc->配置拉取完成.is_connected(handler)) rc->配置拉取完成.connect(handler);
}

void GlobalData::_on_远程配置拉取完成(bool 成功) {
    if (!成功) {
        engine::Log::print("[GlobalData] 远程配置拉取失败，保持本地配置");
        return;
    }
    engine::Log::print("[GlobalData] 远程配置已就绪，重载敏感配置表");
    // The support-gem table stays as loaded.
    物品名称表.clear();
    换界石配置表.clear();
    材料配置表.clear();
    物品堆叠上限表.clear();
    _加载物品名称表();
    _加载难度配置();

    EventBus* bus = EventBus::instance();
    if (bus == nullptr) return;
    // Registered on first use, and emitted after both loads so that listeners read the new tables.
    if (!bus->has_signal("远程配置刷新")) bus->add_user_signal("远程配置刷新");
    bus->emit("远程配置刷新", Variant());
}
