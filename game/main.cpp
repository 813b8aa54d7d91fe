#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/UserDir.h"
#include "engine/scene/SceneTree.h"

using namespace engine;

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(argc, argv);
    options.apply();
    Log::print(format("[启动流程] 1 Zelvoran %s (%s) 启动：无窗口=%s，用户目录=%s，随机种子=%u", "0.3.1", "00301",
                      options.headless, UserDir::root(), Random::current_seed()));
    SceneTree tree;
    if (options.frames < 0) return 0;  // the windowed loop comes with the backend
    MainLoop loop(tree);
    MainLoopOptions run;
    run.frames = options.frames;
    run.realtime = options.realtime;
    return loop.run(run);
}
