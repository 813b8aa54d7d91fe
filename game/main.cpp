#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"
#include "engine/backend/Presenter.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/战斗场景.h"
#include "game/主界面/主界面预览.h"
#include "game/主界面/主界面弹框场景.h"
#include "game/主界面/功法场景.h"
#include "game/主界面/信息弹框场景.h"
#include "game/主界面/设置弹框场景.h"
#include "game/主界面/启动场景.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/启动流程.h"
#include "game/演示/加载界面演示.h"
#include "game/演示/命令行场景.h"
#include "game/演示/NPC展示.h"
#include "game/演示/主城展示.h"
#include "game/演示/单位展示.h"
#include "game/演示/战斗挂件展示.h"
#include "game/演示/地图展示.h"
#include "game/演示/特效展示.h"
#include "game/演示/天赋树演示.h"
#include "game/通用/通用场景.h"

using namespace engine;

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(argc, argv);
    options.apply();
    Log::print(format("[启动流程] 1 Zelvoran %s (%s) 启动：无窗口=%s，用户目录=%s，随机种子=%u", "0.3.1", "00301",
                      options.headless, UserDir::root(), Random::current_seed()));
    SceneTree tree;
    Presenter presenter;
    if (!presenter.open(options)) return 1;
    启动流程::运行(tree);
    LoadingDemo::register_scene();
    地图展示::register_scene();
    单位展示::register_scene();
    特效展示::register_scene();
    NPC展示::register_scene();
    战斗挂件展示::register_scene();
    主城展示::register_scene();
    启动场景::注册(SceneRegistry::global());
    注册通用场景();
    注册主界面预览();
    注册主界面弹框场景();
    注册信息弹框场景();
    注册设置弹框场景();
    注册功法场景();
    注册天赋树场景();
    启动场景::准备运行模式(tree);
    if (options.fight <= 0 || !战斗场景::打开命令行战斗(tree, options.fight)) 命令行场景::打开(tree, options.scene);
    MainLoop loop(tree);
    MainLoopOptions run;
    run.frames = options.frames;
    run.realtime = options.realtime;
    presenter.attach(loop, tree, run);
    int code = loop.run(run);
    // A clean quit writes everything still pending and tells its outcome before the tree goes.
    WriterThread::flush();
    WriterThread::stop();
    技能特效系统::释放进程状态();
    if (!presenter.finish() && code == 0) code = 1;
    return code;
}
