/*
 * Registers the game's scenes by path and sets up the run mode at start. 准备运行模式 settles the mode
 * in GlobalData first and then decides whether the local cloud services go under the root. The
 * leaderboard service added there receives 排行成绩 as its source of the player's score.
 */
#include "game/主界面/启动场景.h"

#include <cstdlib>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/主界面/一键分解弹框.h"
#include "game/主界面/主场景.h"
#include "game/主界面/人物属性弹框.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/装备槽条目.h"
#include "game/主界面/物品详情.h"
#include "game/主界面/背包面板.h"
#include "game/主界面/装备背包弹框.h"
#include "game/主界面/装备详情.h"
#include "game/主界面/格子布局.h"
#include "game/主界面/新手引导弹框.h"
#include "game/主界面/登录页面.h"
#include "game/主界面/选择大区页面.h"
#include "game/主界面/集市面板.h"
#include "game/主界面/隐私政策.h"
#include "game/战斗/战斗场景注册.h"
#include "game/自动加载/全局数据.h"
#include "platform/CloudSave.h"
#include "platform/LocalCloudSave.h"
#include "platform/LocalLeaderboard.h"
#include "platform/LocalWorldBoss.h"

// Each entry pairs a path with a factory that creates a new node per call. Some classes register
// themselves because they take the registry directly.
void 启动场景::注册(engine::SceneRegistry& registry) {
    registry.add(隐私政策::场景路径, [] { return new 隐私政策(); });
    registry.add(登录页面::场景路径, [] { return new 登录页面(); });
    registry.add(选择大区页面::场景路径, [] { return new 选择大区页面(); });
    registry.add(主场景::场景路径, [] { return new 主场景(); });
    registry.add(修炼面板::场景路径, [] { return new 修炼面板(); });
    registry.add(集市面板::场景路径, [] { return new 集市面板(); });
    registry.add(装备槽条目::场景路径, [] { return new 装备槽条目(); });
    registry.add(装备详情::场景路径, [] { return new 装备详情(); });
    格子布局::注册场景(registry);
    装备背包弹框::注册场景(registry);
    背包面板::注册场景(registry);
    物品详情::注册场景(registry);
    registry.add(新手引导弹框::场景路径, [] { return new 新手引导弹框(); });
    registry.add(人物属性弹框::场景路径, [] { return new 人物属性弹框(); });
    registry.add(一键分解弹框::场景路径, [] { return new 一键分解弹框(); });
    注册战斗场景(registry);
    cloud::LocalCloudSave::register_scenes(registry);
}

// Without GlobalData the result is empty. Outside a map stage it holds only nickname and level, so
// a reader must expect the stage keys to be absent.
engine::Dictionary 启动场景::排行成绩() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return {};
    engine::Dictionary d{{"昵称", gd->玩家.玩家名称}, {"等级", gd->等级()}};
    // Only a stage of a real map counts: the dummy ground and the world boss are no clears.
    if (!gd->木桩测试模式 && !gd->世界Boss模式 && !gd->当前战斗关卡.empty()) {
        d.set("难度", gd->难度档位);
        d.set("难度名称", gd->获取难度名称());
        d.set("地图", gd->当前地图索引);
        d.set("地图名称", gd->当前战斗关卡.get_string("名称"));
        d.set("关卡", gd->当前关卡序号);
    }
    return d;
}

bool 启动场景::准备运行模式(engine::SceneTree& tree) {
    GlobalData* gd = GlobalData::instance();
    // An unset or empty variable leaves the mode as it is. The override has to come before 单机模式 is
    // asked below.
    if (const char* mode = std::getenv("ZELVORAN_RUN_MODE"); mode != nullptr && *mode != '\0' && gd != nullptr) {
        gd->运行模式 = mode;
    }
    // Missing GlobalData counts as offline, so no service is added then.
    const bool offline = gd == nullptr || gd->单机模式();
    engine::Log::print(engine::format("[启动流程] 运行模式=%s", gd ? gd->运行模式 : std::string(GlobalData::运行模式开关)));
    if (offline) return false;
    const char* cloud_switch = std::getenv("ZELVORAN_CLOUD");
    if (cloud_switch != nullptr && std::string(cloud_switch) == "off") {
        engine::Log::print("[启动流程] 云存档插件已关闭（ZELVORAN_CLOUD=off）");
        return false;
    }
    // A cloud-save node already under the root also answers false, which keeps a second call from
    // adding another one.
    if (tree.root() == nullptr || cloud::find_node(*tree.root()) != nullptr) return false;
    tree.root()->add_child(new cloud::LocalCloudSave());
    // The world-boss service belongs to the same add-on: present exactly when it is.
    if (WorldBossManager::查找(*tree.root()) == nullptr) tree.root()->add_child(new cloud::LocalWorldBoss());
    if (LeaderboardManager::查找(*tree.root()) == nullptr) {
        auto* board = tree.root()->add_child(new cloud::LocalLeaderboard());
        // Hands over the function, not a finished record, so the score can be read when it is
        // needed.
        board->set_source(&排行成绩);
    }
    engine::Log::print("[启动流程] 云存档插件（本地）已启用");
    return true;
}
