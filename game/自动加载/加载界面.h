#pragma once
// LoadingScreen: the overlay that covers the screen while a scene switch or a fight build is
// under way. It lies on drawing layer 100, above every screen, and runs while the game is
// paused. Its bar is cosmetic: it follows the clock (0 to 95 over 800 ms), not the work.
//
// It stays at least 800 ms on screen: a hide that comes earlier fills the bar and waits out
// the rest. Work registered with 等待完成 (a map made in steps behind it) holds it up longer,
// with a full bar, until that work is done. Hiding also clears stray popups, the UI controls left directly under the root
// (the singletons and this overlay are not controls and stay).
//
// Its own step ignores the time scale: the dots and the minimum wait keep real time whatever
// speed level the fight runs at.
//
// Nodes: 背景 (full-screen backdrop), 游戏标题 ("Zelvoran"), 面板 with 面板/加载文字 (the
// title with its dots), 面板/进度条 and 面板/加载提示 (the hint).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/CanvasLayer.h"

namespace engine {
class ColorRect;
class Label;
class Panel;
class ProgressBar;
}  // namespace engine

class LoadingScreen : public engine::CanvasLayer {
public:
    // The name under the tree root ("/root/LoadingScreen").
    static constexpr std::string_view 节点名 = "LoadingScreen";

    static constexpr int 绘制层 = 100;
    static constexpr int64_t 最短显示毫秒 = 800;
    static constexpr double 进度目标 = 95.0;
    static constexpr double 点间隔秒 = 0.5;
    static constexpr int 最多点数 = 3;
    static constexpr std::string_view 默认标题 = "正在进入战斗";
    static constexpr std::string_view 默认提示 = "加载中...";
    static constexpr std::string_view 游戏名 = "Zelvoran";

    LoadingScreen();
    ~LoadingScreen() override;
    std::string_view class_name() const override { return "LoadingScreen"; }

    // The live singleton, or nullptr.
    static LoadingScreen* instance();

    // Emitted once the overlay has really gone (after its shortest display time), so what it
    // covered may start on the first frame the player sees.
    engine::Signal 已隐藏{this, "已隐藏"};

    // Start-up step 5: hidden at once.
    void _ready() override;
    // While shown: the bar and the dots.
    void _process(double delta) override;

    // Shows the overlay with a hint and a title.
    void 显示(std::string_view 提示 = 默认提示, std::string_view 标题 = 默认标题);
    // Hides it, no earlier than 800 ms after it was shown, then clears stray popups.
    void 隐藏();
    // Frees, at the end of the frame, every UI control directly under the root other than
    // the current scene.
    void 清理残留弹框();
    // Work going on behind the overlay while it shows: it does not hide before 已完成 answers
    // true or the node is gone. Asked once a frame while a hide waits on it; forgotten once
    // the overlay has gone.
    void 等待完成(engine::Node* 工作, std::function<bool()> 已完成);
    // Some registered work is still under way (finished or orphaned work is dropped).
    bool 有未完成工作();

    // ---- State, for the screens and tests
    bool 是否显示中() const { return _显示中; }
    // A hide is waiting: out the shortest display time, or on work behind the overlay.
    bool 等待隐藏中() const { return _等待隐藏 > 0 || _隐藏待工作; }
    const std::string& 标题() const { return _标题; }
    int 点数() const { return _点数; }
    double 点计时器() const { return _点计时器; }
    int64_t 显示时刻() const { return _显示时刻; }
    double 进度起始值() const { return _进度起始值; }

    engine::ColorRect* 背景() const;
    engine::Panel* 面板() const;
    engine::ProgressBar* 进度条() const;
    engine::Label* 加载文字() const;
    engine::Label* 加载提示() const;
    engine::Label* 游戏标题() const;

private:
    void _构建();
    void _刷新进度();
    void _刷新标题();
    void _完成隐藏();
    // Keeps the title still while its dots come and go: the text starts where the title
    // alone would be centred.
    void _摆放标题();

    std::string _标题 = std::string(默认标题);
    int _点数 = 0;
    double _点计时器 = 0.0;
    bool _显示中 = false;
    int64_t _显示时刻 = 0;
    double _进度起始值 = 0.0;
    // Early hides still waiting; while one waits after the latest show, the bar stays full.
    int _等待隐藏 = 0;
    bool _进度已满 = false;
    // Shown long enough, but registered work is not done yet.
    bool _隐藏待工作 = false;
    struct 工作项 {
        engine::Weak<engine::Node> 节点;
        std::function<bool()> 已完成;
    };
    std::vector<工作项> _工作;

    engine::Weak<engine::ColorRect> _背景;
    engine::Weak<engine::Panel> _面板;
    engine::Weak<engine::ProgressBar> _进度条;
    engine::Weak<engine::Label> _加载文字;
    engine::Weak<engine::Label> _加载提示;
    engine::Weak<engine::Label> _游戏标题;

    static LoadingScreen* instance_;
};
