#pragma once
// The main screen, the shell between fights: five tabs along the bottom (skills, character,
// hub, bag, market), each panel created from the scene registry on its tab's first showing
// and kept until the screen goes. The hub is a 2D world drawn in the sub-view
// "内容容器/世界容器/世界视口"; the other panels sit in "内容容器".
//
// Its first opening in a process loads the current slot at the end of the first frame; every
// opening then fills HP and MP, ends on the hub, hides the loading screen, submits to the
// leaderboard, refreshes a logged-in account and uploads a new region's first save. A new
// game's guide opens once the loading screen has gone. The screen shows the bus event
// "提示信息" as its floating message and reacts to the cloud-save add-on's region-state and
// account-anomaly signals.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class SubView;
}  // namespace engine
class LoadingScreen;

class 主场景 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/主场景";
    static constexpr int 标签数 = 5;
    static constexpr int 主城标签 = 2;
    static constexpr int 集市标签 = 4;
    static constexpr std::array<std::string_view, 标签数> 面板场景 = {
        "场景/主界面/功法面板", "场景/主界面/修炼面板", "场景/战斗/战斗主城", "场景/主界面/背包面板",
        "场景/主界面/集市面板"};
    static constexpr std::array<std::string_view, 标签数> 标签文字 = {"功法", "人物", "主城", "背包", "集市"};
    static constexpr engine::Color 金色{0.788, 0.655, 0.361, 1.0};
    static constexpr engine::Color 文字色{0.878, 0.835, 0.757, 1.0};
    // The floating message's own canvas layer: above the popups under the root, below the
    // loading screen (100).
    static constexpr int 提示层 = 90;

    主场景();
    std::string_view class_name() const override { return "主场景"; }
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;

    // Selects a tab (0 to 4; anything else changes nothing).
    void 切换标签(int64_t 索引);
    int 当前标签() const { return 当前标签_; }
    // The tab's panel, or nullptr while it has none.
    engine::Node* 面板(int 索引) const;
    bool 面板已加载(int 索引) const;
    engine::Button* 标签按钮(int 索引) const;
    bool 是首次启动() const { return _是首次启动; }

    // The first opening's load of the current slot (`加载全部`), once per process: answers
    // false when the game state is already initialised. The fight's direct start uses it too.
    static bool _首次加载存档();
    // Writes the six starter pieces into the empty slots of a new hero (level 1, no
    // experience, no weapon); worn pieces stay.
    static void _检查新手装备();
    // Reads the region page's 待自动上传 and, once set, uploads the current slot's save.
    void _检查并自动上传新档();
    void _刷新修炼面板();

    void _on_账号数据刷新完成(bool 成功, const std::string& 消息, const engine::Dictionary& 账号);
    void _on_大区状态变化(const std::string& 状态);
    void _on_账号异常(const std::string& 原因);
    void _on_提示信息(const engine::Variant& 数据);

    // The floating message on show, or nullptr.
    engine::Node* 当前提示() const { return 提示_.get(); }

private:
    void _建立底部导航();
    void _连接云存档信号();
    void _加载存档();
    void _完成启动();
    void _分步启动(LoadingScreen& 加载界面);
    void _下一步启动(std::shared_ptr<std::vector<std::function<void()>>> 步骤, size_t 第);
    // The hub's view shows: its tab is on and its panel is there.
    bool _显示世界() const;
    void _尝试打开新手引导();
    void _加载面板(int 索引);
    void _刷新标签样式();
    void _刷新面板显示();
    void _刷新主城视图();
    void _同步视口大小();

    std::array<engine::Weak<engine::Button>, 标签数> 标签按钮组_{};
    std::array<engine::Weak<engine::Label>, 标签数> 标签文字组_{};
    std::array<engine::Weak<engine::Node>, 标签数> 面板实例组_{};
    std::array<bool, 标签数> 面板已加载_{};
    int 当前标签_ = 0;
    bool _是首次启动 = false;
    // The guide waits for the loading screen to be gone.
    bool _待开引导 = false;
    // Built behind the loading overlay, in steps.
    bool _分步启动中 = false;
    engine::Weak<engine::Control> 内容容器_;
    engine::Weak<engine::Control> 世界容器_;
    engine::Weak<engine::SubView> 世界视口_;
    engine::Weak<engine::Control> 空面板提示_;
    engine::Weak<engine::Label> 空面板文字_;
    engine::Weak<engine::Node> 提示_;
};
