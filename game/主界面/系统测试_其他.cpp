// The test panel's rewarded-video test and the wipe of the save before a quit.
#include "engine/core/Callable.h"
#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "engine/scene/SceneTree.h"
#include "game/主界面/系统测试.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/广告管理器.h"

using namespace engine;

void 系统测试::_广告测试() {
    SceneTree* t = tree();
    auto* ads = t != nullptr ? dynamic_cast<AdManager*>(t->root()->get_node(AdManager::节点名)) : nullptr;
    if (ads == nullptr) {
        Log::print("[广告测试] AdManager 未加载");
        return;
    }
    // Bound to nothing: the reward comes even when the panel has been closed meanwhile.
    ads->show_reward_video(AdManager::激励视频广告位ID, Callable(nullptr, "_on_广告奖励", [] {
                               if (GlobalData* gd = GlobalData::instance()) gd->增加灵石(100);
                               if (EventBus* bus = EventBus::instance())
                                   bus->emit("提示信息", Dictionary{{"text", "获得 100 灵石！"}});
                               Log::print("[广告测试] 激励视频完成，奖励 100 灵石");
                           }));
    Log::print("[广告测试] 正在加载激励视频...");
}

void 系统测试::_清理存档() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    SaveManager* sm = SaveManager::instance();
    // From here to the quit nothing may write the slot again: not the auto-save, not a leaving
    // screen's save, not a shard save. Otherwise the folder (and the grant marker's absence)
    // would not survive the half second.
    if (sm != nullptr) sm->关闭槽位写入();

    gd->背包物品 = Array();
    Dictionary slots;
    for (std::string_view s : {"头盔", "护手", "武器", "衣服", "鞋子", "饰品", "药剂1", "药剂2", "遗物"})
        slots.set(std::string(s), Dictionary());
    gd->已装备栏 = slots;
    gd->已装备功法 = Array{Dictionary(), Dictionary(), Dictionary(), Dictionary()};
    gd->已学习功法 = Array();
    gd->已解锁功法ID = Dictionary();
    gd->槽位宝石记忆 = Dictionary();
    PlayerData& p = gd->玩家;
    p.设置等级(1);
    p.当前经验 = 0;
    p.当前生命值 = p.获取最大生命();
    p.设置当前灵力(p.获取灵力上限());

    if (sm != nullptr) sm->删除存档(SaveManager::当前槽位);
    const std::string marker = GlobalData::新手标记路径(SaveManager::当前槽位);
    if (UserDir::exists(marker)) UserDir::remove_file(marker);

    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    Log::print("[存档] 已清理所有存档数据，即将退出");
    // On the tree, not the panel: closing the panel meanwhile does not keep the game running.
    if (SceneTree* t = tree()) {
        t->wait_seconds(nullptr, 清理退出延迟, Callable(nullptr, "quit", [t] { t->quit(0); }));
    }
}
