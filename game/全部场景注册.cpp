/*
 * Runs the scene registrations one after the other in a single fixed sequence: the demonstration
 * scenes first, then the start scene, the shared scenes, the main interface with its dialogs, and
 * the talent tree.
 */
#include "game/全部场景注册.h"

#include "engine/scene/SceneRegistry.h"
#include "game/主界面/主界面预览.h"
#include "game/主界面/主界面弹框场景.h"
#include "game/主界面/功法场景.h"
#include "game/主界面/信息弹框场景.h"
#include "game/主界面/启动场景.h"
#include "game/主界面/设置弹框场景.h"
#include "game/演示/NPC展示.h"
#include "game/演示/主城展示.h"
#include "game/演示/加载界面演示.h"
#include "game/演示/单位展示.h"
#include "game/演示/战斗HUD展示.h"
#include "game/演示/战斗功能面板展示.h"
#include "game/演示/战斗挂件展示.h"
#include "game/演示/技能释放展示.h"
#include "game/演示/火墙炸弹展示.h"
#include "game/演示/残影展示.h"
#include "game/演示/枪械展示.h"
#include "game/演示/地图展示.h"
#include "game/演示/天赋树演示.h"
#include "game/演示/特效展示.h"
#include "game/演示/旋风展示.h"
#include "game/演示/普攻Proc展示.h"
#include "game/演示/护灵珠展示.h"
#include "game/演示/飞剑展示.h"
#include "game/通用/通用场景.h"

// A new scene needs its include above and its call here. Nothing guards against a second call,
// which would run each registration again.
void 注册全部场景() {
    LoadingDemo::register_scene();
    地图展示::register_scene();
    单位展示::register_scene();
    特效展示::register_scene();
    旋风展示::register_scene();
    普攻Proc展示::register_scene();
    护灵珠展示::register_scene();
    飞剑展示::register_scene();
    NPC展示::register_scene();
    战斗挂件展示::register_scene();
    战斗HUD展示::register_scene();
    战斗功能面板展示::register_scene();
    技能释放展示::register_scene();
    火墙炸弹展示::register_scene();
    残影展示::register_scene();
    枪械展示::register_scene();
    主城展示::register_scene();
    // Takes the registry as an argument; the other registrations are called without one.
    启动场景::注册(engine::SceneRegistry::global());
    注册通用场景();
    注册主界面预览();
    注册主界面弹框场景();
    注册信息弹框场景();
    注册设置弹框场景();
    注册功法场景();
    注册天赋树场景();
}
