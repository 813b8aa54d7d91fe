#include "engine/backend/Presenter.h"

#include <SDL.h>

#include <filesystem>

#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"
#include "engine/app/PromptWakeups.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/SceneTree.h"

namespace engine {

Presenter::~Presenter() { close(); }

bool Presenter::open(const CommandLine& o) {
    BackendOptions b;
    b.headless = o.headless;
    b.window_width = o.window_width;
    b.window_height = o.window_height;
    b.vsync = o.vsync;
    b.gpu_renderer = o.gpu_renderer;
    if (!backend_.open(b)) return false;
    // A window keeps its beat on a busy machine when the thread that draws and presents wakes
    // on time; SDL asks the system (or its RealtimeKit) and nothing changes where it refuses.
    // A short scheduler slice lets the woken thread take a core at once instead of at the next
    // tick. Headless runs are not paced by the wall clock and stay as they are.
    if (!o.headless) {
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
        Log::print(format("[窗口] 主线程：%s", PromptWakeups::describe(PromptWakeups::request())));
    }
    audio_ = AudioServer::open(o.headless);
    screenshot_ = o.screenshot;
    every_ = o.screenshot_every;
    every_dir_ = o.screenshot_dir;
    frame_times_ = o.frame_times;
    if (every_ > 0 && !every_dir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(every_dir_, ec);
        if (ec) Log::error(format("[窗口] 无法创建截图目录: %s", every_dir_));
    }
    return true;
}

void Presenter::attach(MainLoop& loop, SceneTree& tree, MainLoopOptions& run) {
    loop.input_hook = [this, &tree] {
        backend_.poll_events();
        if (backend_.quit_requested()) tree.quit(0);
        InputRouter::shared().dispatch_pending(tree);
    };
    loop.draw_hook = [this, &tree] {
        backend_.draw(tree.root());
        uint64_t n = backend_.frames_drawn();
        if (every_ > 0 && !every_dir_.empty() && n % uint64_t(every_) == 0)
            backend_.save_screenshot(every_dir_ + format("/frame_%05d.png", int64_t(n)));
    };
    loop.present_hook = [this] { backend_.present(); };
    run.frame_times = frame_times_;
    if (!backend_.headless()) {
        // A window follows the wall clock; vsync (or the sleep) paces it.
        run.fixed_step = false;
        run.realtime = true;
    }
}

bool Presenter::finish() {
    if (screenshot_.empty()) return true;
    bool ok = backend_.save_screenshot(screenshot_);
    if (ok) Log::print(format("[窗口] 截图已保存: %s", screenshot_));
    return ok;
}

void Presenter::close() {
    if (audio_) AudioServer::close();
    audio_ = false;
    backend_.close();
}

}  // namespace engine
