/*
 * Creates the game's singletons and puts them under the tree root in table order, in two passes:
 * the first builds the nodes that are missing, the second hands them to the tree one by one.
 * Between the passes the save system can be put on hold until the privacy agreement. 隐私已同意 later
 * lifts that hold and catches up on the waiting writes.
 */
#include "game/自动加载/启动流程.h"

#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/云存档管理器.h"
#include "game/自动加载/广告管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/音频管理.h"
#include "platform/RemoteConfig.h"

std::vector<启动流程::步骤> 启动流程::默认步骤() {
    return {
        {3, GlobalData::节点名, [] { return new GlobalData(); }},
        {4, AudioManager::节点名, [] { return new AudioManager(); }},
        {5, LoadingScreen::节点名, [] { return new LoadingScreen(); }},
        {6, SaveManager::节点名, [] { return new SaveManager(); }},
        {7, AdManager::节点名, [] { return new AdManager(); }},
        {8, QuestManager::节点名, [] { return new QuestManager(); }},
        {9, CloudSaveManager::节点名, [] { return new CloudSaveManager(); }},
    };
}

bool 启动流程::替换(std::vector<步骤>& 步骤表, std::string_view 名称, 工厂 创建) {
    for (步骤& s : 步骤表) {
        if (s.名称 != 名称) continue;
        s.创建 = std::move(创建);
        return true;
    }
    return false;
}

void 启动流程::运行(engine::SceneTree& tree, std::vector<步骤> 步骤表, bool 等待隐私同意) {
    if (tree.singleton(RemoteConfig::节点名) == nullptr) tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
    if (tree.singleton(EventBus::节点名) == nullptr) tree.add_singleton(new EventBus(), EventBus::节点名);

    // All of them exist, with their defaults, before the first one starts.
    std::vector<std::unique_ptr<engine::Node>> nodes;
    nodes.reserve(步骤表.size());
    for (const 步骤& s : 步骤表) {
        engine::Node* n = nullptr;
        if (tree.singleton(s.名称) == nullptr && s.创建) n = s.创建();
        if (n == nullptr && tree.singleton(s.名称) == nullptr) {
            engine::Log::error(engine::format("[启动流程] %d-%s 无法创建", s.序号, s.名称));
        }
        // Null entries are kept too, so that nodes[i] still belongs to 步骤表[i] in the last loop.
        nodes.emplace_back(n);
    }
    if (等待隐私同意) {
        // Held before the first step runs: GlobalData's newbie start already saves.
        auto* save = tree.singleton_as<SaveManager>(SaveManager::节点名);
        for (const auto& n : nodes) {
            // A SaveManager built just now is not in the tree yet, so the lookup above misses it.
            if (save == nullptr) save = dynamic_cast<SaveManager*>(n.get());
        }
        if (save != nullptr) save->暂缓写入();
        engine::Log::print("[启动流程] 隐私政策尚未同意：同意前不写入用户目录");
    }
    for (size_t i = 0; i < 步骤表.size(); ++i) {
        // Ownership passes to the tree here; null means the step was skipped or its factory gave
        // nothing.
        engine::Node* n = nodes[i].release();
        if (n == nullptr) continue;
        tree.add_singleton(n, 步骤表[i].名称);
        if (auto* gd = dynamic_cast<GlobalData*>(n)) gd->启动();
    }
}

void 启动流程::隐私已同意(engine::SceneTree& tree) {
    auto* save = tree.singleton_as<SaveManager>(SaveManager::节点名);
    auto* gd = tree.singleton_as<GlobalData>(GlobalData::节点名);
    // Permission comes first: while the hold is on, _写入JSON returns 0 and 完成启动写入 does nothing.
    if (save != nullptr) save->许可写入();
    if (gd != nullptr) {
        gd->_写出暂存运行日志();
        if (gd->新手开局待写入()) gd->写入新手开局();
    }
    if (save != nullptr) save->完成启动写入();
}
