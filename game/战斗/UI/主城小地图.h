#pragma once
// The hub's minimap and function menu. The panel draws the whole town (floor and wall cells in
// fixed colours, every NPC as a dot with its short name kept inside the map, the hero) twice a
// second, never per frame. The menu is the buttons of the sibling 按钮容器: a fold button that
// hides and shows six function buttons (quests, assist, mail, leaderboard, account, developer
// test), each under its visibility rule, and a guide button that makes the hub show its arrows.
// The panel starts folded; nothing remembers the fold state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Vec2.h"
#include "engine/ui/Control.h"

class GridData;
class 单位核心;
namespace engine {
class Button;
class Font;
}  // namespace engine

// What the minimap reads of the hub town, found at 主城路径.
class 主城小地图数据 {
public:
    struct NPC点 {
        engine::Vec2i 格子;
        bool 可见 = true;
        std::string 显示名称, 简称, NPC名称;
    };
    virtual ~主城小地图数据() = default;
    virtual const GridData* 小地图网格() const = 0;
    // The NPCs that still exist, in the hub's order.
    virtual void 小地图NPC(std::vector<NPC点>& 出) const = 0;
    virtual const 单位核心* 小地图主角() const = 0;
    virtual void 开启引导() = 0;
    // Whether an NPC (with its name above it) shows under that rectangle of the screen.
    virtual bool 屏幕区域有NPC(const engine::Rect2& /*区域*/) const { return false; }
};

class 主城小地图 : public engine::Control {
public:
    static constexpr double _内边距 = 8.0;
    static constexpr double _标题高 = 24.0;
    static constexpr int64_t 排行榜等级门槛 = 500;
    static constexpr double 重绘间隔 = 0.5;
    static constexpr int 名称字号 = 10;
    // While an NPC stands under the panel it fades to this, so the NPC and its name show.
    static constexpr double 让位透明度 = 0.22;
    static constexpr double 让位速度 = 6.0;
    static constexpr std::string_view 任务列表场景 = "场景/主界面/任务列表弹框";
    static constexpr std::string_view 辅助功能场景 = "场景/主界面/辅助功能列表";
    static constexpr std::string_view 系统测试场景 = "场景/系统测试";
    static constexpr std::string_view 签到场景 = "场景/通用/每日签到";
    static constexpr std::string_view 邮件场景 = "邮件面板";
    static constexpr std::string_view 云功能场景 = "云功能";
    static const std::vector<std::string>& _功能按钮路径列表();

    explicit 主城小地图(std::string_view name = "小地图面板");
    std::string_view class_name() const override { return "主城小地图"; }

    // The hub, by default two levels above the panel.
    std::string 主城路径 = "../..";
    bool _功能区展开 = false;
    double _重绘计时 = 0.0;

    // Fills the button container with the fold, function, sign-in and guide buttons, in the
    // game's look, each connected to its handler on the panel.
    static void 建立按钮(engine::Control& 按钮容器, 主城小地图& 面板);

    void _初始化引用();
    void _应用初始折叠状态();
    void _刷新排行榜按钮可见性();
    void _刷新邮件按钮可见性();
    void _刷新账号设置按钮可见性();
    void _刷新系统测试按钮可见性();
    void _刷新签到按钮可见性();
    void _刷新功能区按钮模式显隐();

    void _on_折叠按钮按下();
    void _on_开启引导按下();
    void _on_每日任务按下();
    void _on_辅助功能按下();
    void _on_邮件按下();
    void _on_排行榜按下();
    void _on_设置按下();
    void _on_系统测试按下();
    void _on_签到按下();

    // Where a name starts (the left end of its baseline) for a dot at (cx, cy) of radius r in
    // the map whose top-left corner is (X0, Y0).
    static engine::Vec2 _计算名称位置(engine::Vec2 中心, double 半径, double 文字宽, double X0, double Y0,
                                     double 地图宽, double 地图高);

    主城小地图数据* 主城() const;
    engine::Button* 按钮(std::string_view 名称) const;
    engine::Button* 折叠按钮() const { return 按钮("按钮_折叠"); }

    void _ready() override;
    void _process(double delta) override;

protected:
    void _draw() override;

private:
    bool addon_present() const;
    void set_button(std::string_view 名称, bool 可见) const;
    void open_at_root(std::string_view 场景) const;

    engine::ObjectId hub_;
    bool has_hub_ = false;
};
