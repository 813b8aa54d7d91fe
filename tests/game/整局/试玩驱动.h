#pragma once
// Plays the whole game as a player does, headless: the real start (the game's command line with
// --headless, --user-dir and --seed, the start-up steps, every scene of the game, the first
// scene), frames at the main loop's fixed headless step, and nothing but input events on what
// is drawn: taps on controls found by their node paths, held movement keys, drags. It never
// calls game functions nor writes game state.
//
// Waits are bounded in frames and fail the test with a message naming what was waited for.
// Screenshots go to $ZELVORAN_SHOT_DIR (or a folder given to 截图目录) as NAME.png.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Variant.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Vec2.h"
#include "engine/scene/SceneTree.h"

namespace engine {
class Backend;
class Control;
class Node;
}  // namespace engine

namespace test {

class 试玩驱动 {
public:
    // 2025-01-01T00:00:00: the game's dates come from the clock, so a seeded run replays.
    static constexpr double 开始时间 = 1735689600.0;
    static constexpr int 默认等待帧数 = 600;

    试玩驱动(std::string 用户目录, uint64_t 种子);
    // A clean quit when still running.
    ~试玩驱动();
    试玩驱动(const 试玩驱动&) = delete;
    试玩驱动& operator=(const 试玩驱动&) = delete;

    // Starts the game as its own main does, on the first scene (or the one named); with a map
    // number, straight into that map's fight as "--fight" does.
    void 启动(std::string_view 场景 = {}, int64_t 战斗 = 0);
    // A clean quit as the game has one: the tree is asked to quit, pending writes land, the
    // tree goes. 启动 may follow (a restart).
    void 退出();
    bool 运行中() const { return tree_ != nullptr; }

    // The calendar moves on: the fake clock's date and time go forward by the seconds given
    // (the frame clock stays), as when the player comes back later. Between a 退出 and a 启动 it
    // is a later start; while running it is the device clock read a little later.
    void 拨钟(double 秒);
    // The fake clock's Unix seconds: what the game reads as now.
    static double 现在();

    // Frames at the fixed headless step.
    void 帧(int n = 1);

    // The node at a path: first under the current scene, then under the root (popups and
    // singletons). nullptr when absent.
    engine::Node* 节点(std::string_view 路径) const;
    // The current scene's registered path.
    std::string 场景路径() const;

    // Waits up to max frames for a node to be present (and, for a control, shown); fails the
    // test naming the path when it never comes.
    engine::Node* 等待节点(std::string_view 路径, int 最多帧 = 默认等待帧数);
    // Waits for a shown label, button or rich text whose text contains the fragment.
    engine::Control* 等待文本(std::string_view 文本, int 最多帧 = 默认等待帧数);
    // The texts of every shown label, button and rich text under the node at the path, in
    // tree order: what the player reads there. Empty when the node is absent.
    std::vector<std::string> 可见文本(std::string_view 路径) const;
    // One line per shown control with a text, "path: text", under the current scene and the
    // root's popups: what is on screen, for failure messages.
    std::string 画面() const;
    // Waits until the current scene is the one at the registered path.
    bool 等待场景(std::string_view 路径, int 最多帧 = 默认等待帧数);
    // Waits for a node to be gone (or hidden).
    bool 等待消失(std::string_view 路径, int 最多帧 = 默认等待帧数);

    // A press and release at the middle of the control at the path, once it is shown (waits
    // like 等待节点), then a frame. False (with a failure) when it never shows.
    bool 点击(std::string_view 路径, int 最多帧 = 默认等待帧数);
    // Opens the developer test panel over the current scene, as the hub's test button does in a
    // debug build, but in any build: the button and its scene exist only in debug builds, and a
    // leg that needs the panel's shortcuts must hold in a release build too. The one place the
    // driver builds a node itself; everything inside the panel is then tapped as usual.
    bool 打开开发者面板();
    void 点击位置(engine::Vec2 p);
    // Holds a key down for some frames, then lets it go.
    void 按住(engine::Key k, int 帧数);
    // Holds several keys together for some frames, then lets them go.
    void 按住(std::initializer_list<engine::Key> keys, int 帧数);
    // Walks the hub's hero with the movement keys to the NPC whose name tag reads the text:
    // along the row, up or down a lane two cells off its column, then sideways, round whatever
    // stands in the way, until he stands within reach (its screen opens). False (with a
    // failure) when he is not there within the bound. An NPC whose screen is a fight counts as
    // reached once the hub has given way to it.
    bool 走到(std::string_view NPC名称, int 最多帧 = 默认等待帧数);
    // Taps the entry of an item list whose text is the one given.
    bool 点击列表项(std::string_view 路径, std::string_view 文本, int 最多帧 = 默认等待帧数);
    // Finger down at one point, moved in steps to the other, lifted.
    void 拖动(engine::Vec2 从, engine::Vec2 到, int 步数 = 8);

    // A finger held on the screen, for the touch-only legs: down, moved (one drag event), up.
    void 手指按下(engine::Vec2 p, int 指 = 0);
    void 手指移到(engine::Vec2 p, int 指 = 0);
    void 手指抬起(int 指 = 0);
    // Walks the hub's hero with the touch stick, as a phone player does: a finger down on the
    // hub, held and steered 60 px toward the NPC whose name tag reads the text until he stands
    // within reach, then lifted. False (with a failure) when he is not there within the bound.
    bool 拖到(std::string_view NPC名称, int 最多帧 = 默认等待帧数);
    // A mouse wheel step (up or down) over a point, as on desktop.
    void 滚轮(engine::Vec2 p, bool 向上);

    // Saves the screen as NAME.png in the shot folder; the path written, or empty.
    std::string 截图(std::string_view 名称);
    void 截图目录(std::string 目录) { shot_dir_ = std::move(目录); }

    // Every log line since the driver was made, and those of the error channel.
    const engine::LogCapture& 日志() const { return *logs_; }
    std::vector<std::string> 错误行() const;
    // The per-user run log as written so far (the game's pending writes land first).
    std::string 运行日志() const;

    // ---- The fights' battle log, as the player read it
    // Every line the battle-log panel of a fight showed, in the order the lines came, over all
    // the fights since the driver was made. The panel keeps only its last lines; each frame's
    // new ones are taken as they appear (a line that leaves the panel unchanged is not seen).
    const std::vector<std::string>& 战斗日志() const { return battle_log_; }

    engine::SceneTree& tree() { return *tree_; }
    const std::string& 用户目录() const { return user_dir_; }
    int64_t 帧数() const { return frames_; }

private:
    engine::Control* _显示中的控件(std::string_view 路径) const;
    engine::Control* _找文本(engine::Node* n, std::string_view 文本) const;
    void _收集文本(const engine::Node* n, std::vector<std::string>& out) const;
    void _记录战斗日志();

    std::string user_dir_;
    uint64_t seed_;
    std::string shot_dir_;
    std::unique_ptr<engine::LogCapture> logs_;
    std::unique_ptr<engine::SceneTree> tree_;
    std::unique_ptr<engine::MainLoop> loop_;
    std::unique_ptr<engine::Backend> backend_;
    engine::MainLoopOptions step_;
    int64_t frames_ = 0;
    engine::Vec2 fingers_[4];
    bool owns_clock_ = false;
    engine::ObjectId battle_panel_;
    std::vector<std::string> battle_shown_, battle_log_;
};

}  // namespace test
