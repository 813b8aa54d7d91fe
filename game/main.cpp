/*
 * Boots the game, runs its main loop and returns the process exit code. Command line options pick
 * the opening scene or fight, and the presenter hooks itself into the loop before it runs. When a
 * frame log is asked for, timing is wrapped around the loop's input and draw hooks. Shutdown then
 * goes in a fixed order: log, writer thread, effect state, presenter.
 */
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
#include "game/主界面/启动场景.h"
#include "game/主界面/隐私政策.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/启动流程.h"
#include "game/全部场景注册.h"
#include "game/演示/命令行场景.h"
#include "game/演示/帧耗时记录.h"

using namespace engine;

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(argc, argv);
    options.apply();
    Log::print(format("[启动流程] 1 Zelvoran %s (%s) 启动：无窗口=%s，用户目录=%s，随机种子=%u", "0.3.1", "00301",
                      options.headless, UserDir::root(), Random::current_seed()));
    SceneTree tree;
    Presenter presenter;
    if (!presenter.open(options)) return 1;
    // The player's road opens on the privacy page: until it is agreed nothing is written to the
    // user folder. The developer roads (a named scene, a fight) skip the page and start as agreed.
    const bool privacy_road = !options.fight_dummy && !options.fight_world_boss && options.fight <= 0 &&
                              (options.scene.empty() || options.scene == 启动场景::首个场景);
    // The short circuit means the stored consent is read only on the player's road; the developer
    // roads pass false without looking.
    启动流程::运行(tree, 启动流程::默认步骤(), privacy_road && !隐私政策::读取同意状态());
    注册全部场景();
    启动场景::准备运行模式(tree);
    bool fight_opened = false;
    // The first matching option wins: with fight_dummy set and fight = 3, only the dummy opens. A
    // fight that fails to open leaves the flag false, so the named scene is opened instead.
    if (options.fight_dummy) fight_opened = 战斗场景::打开命令行木桩(tree);
    else if (options.fight_world_boss) fight_opened = 战斗场景::打开命令行世界Boss(tree);
    else if (options.fight > 0) fight_opened = 战斗场景::打开命令行战斗(tree, options.fight);
    if (!fight_opened) 命令行场景::打开(tree, options.scene);
    MainLoop loop(tree);
    MainLoopOptions run;
    run.frames = options.frames;
    run.realtime = options.realtime;
    presenter.attach(loop, tree, run);
    // Lives outside the if below because both hooks hold a reference to it for the whole of
    // loop.run().
    帧耗时记录 frame_log;
    const bool timing = !options.frame_log.empty();
    if (timing) {
        // Captures the hook already set and calls it after starting the clock, so this has to come
        // after attach(); assigning without the capture would lose the earlier hook.
        loop.input_hook = [&frame_log, input = loop.input_hook] {
            frame_log.帧开始();
            if (input) input();
        };
        loop.draw_hook = [&frame_log, &tree, fight = options.fight > 0, draw = loop.draw_hook] {
            if (draw) draw();
            frame_log.帧结束(tree);
            if (fight && frame_log.已回主界面()) tree.quit(0);
        };
    }
    int code = loop.run(run);
    if (timing) {
        for (const std::string& line : 帧耗时记录::汇总(frame_log.帧表())) Log::print(line);
        // A failed write turns a 0 into 1 but leaves an earlier nonzero code as it was.
        if (!frame_log.写入(options.frame_log)) {
            Log::error(format("[帧耗时] 无法写入 %s", options.frame_log));
            if (code == 0) code = 1;
        }
    }
    // A clean quit writes everything still pending and tells its outcome before the tree goes.
    WriterThread::flush();
    WriterThread::stop();
    技能特效系统::释放进程状态();
    // finish() stands first in the condition so that it runs even when code is already nonzero.
    if (!presenter.finish() && code == 0) code = 1;
    return code;
}
