#pragma once
// The hub town between fights: its own walled grid drawn in the village palette, the hero at
// the centre, the NPCs on fixed cells, the hero steered by the keys or a touch-drag stick with
// the camera following him, a tip line that rotates every 5 s, and on request guide arrows to
// the NPCs for 10 s. No battle manager runs here: no monsters, no attack, no outcome check.
//
// Built in code:
//   中间区域 (2D)       网格渲染器, 相机 (the fight camera), 角色层 (hero and NPCs)
//   UI层 (layer 1)      顶部信息区 with tips/小tips, 底部区域 with the return button,
//                       小地图面板, 按钮容器, 信息按钮 (update log, instructions)
// The main screen hosts it in a sub-view and shows UI层 and 顶部信息区, hides 底部区域.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"
#include "game/主界面/标签面板接口.h"
#include "game/战斗/UI/主城小地图.h"

class GridData;
class 战斗相机;
class NPC;
class 主角;
class 指引箭头;
class 单位核心;
namespace engine {
class Label;
class SceneTree;
class Timer;
}  // namespace engine

using 主角单位 = 主角;

class 战斗主城 : public engine::Node2D, public 主城相机接口, public 主城小地图数据 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/战斗主城";
    static constexpr std::string_view 指引箭头场景 = "场景/战斗/UI/指引箭头";
    static constexpr std::string_view 主界面场景 = "场景/主界面/主场景";
    static constexpr std::string_view 更新日志场景 = "场景/主界面/更新日志";
    static constexpr std::string_view 游戏说明场景 = "场景/主界面/游戏说明";
    static constexpr std::string_view 小tips配置路径 = "数据/tips.json";
    static constexpr double 小tips切换间隔 = 5.0;
    static constexpr double 引导时长 = 10.0;
    static constexpr double 主角箭头隐藏距离 = 136.0;  // two cells
    static constexpr std::string_view 难度更新信号 = "难度更新";
    static constexpr std::string_view 灵宠跟随事件 = "灵宠跟随变更";

    // One row of the placement table; the cell from the grid's actual width.
    struct NPC位置 {
        std::string_view 名称;
        std::string_view 简称;
        engine::Vec2i (*格子)(int 宽度);
    };
    static const std::vector<NPC位置>& NPC布局();
    static std::string_view 指引文字(std::string_view NPC名称);
    static engine::Color 指引箭头颜色(std::string_view NPC名称);
    // Whether the hero carries a pointer to this NPC at this level.
    static bool 主角箭头目标(std::string_view NPC名称, int64_t 等级);
    // The four tips used when the file gives none.
    static std::vector<std::string> 内置小tips();
    // The keys held now, as a direction (W/S and the arrows on y, A/D on x; opposites cancel).
    // A key tapped within the last frame counts as held for this one.
    static engine::Vec2 键盘方向();
    // Whether a screen or popup stands over the hub: a shown control (or a layer holding one)
    // directly under the root, other than the current scene. The hub then takes no movement
    // and no NPC acts. Floating messages (2D nodes) do not count.
    static bool 弹框遮挡中(const engine::SceneTree* 树);
    // As of this frame's update: a popup under the root, or a screen of the scene that holds
    // the hub (the main screen's guide and dialogs) standing over the middle of its view.
    bool 被遮挡() const { return 遮挡中_; }

    战斗主城();
    ~战斗主城() override;
    std::string_view class_name() const override { return "战斗主城"; }

    // ---- Scene settings (read once, on entering)
    int 地图宽度 = 21;
    int 地图高度 = 21;
    std::string 地形名称 = "村庄";

    // ---- State, read by the minimap, the main screen and tests
    std::shared_ptr<GridData> 网格数据;
    engine::Weak<主角单位> 主角;
    std::vector<engine::Weak<NPC>> NPC列表;
    engine::Weak<单位核心> 灵宠实例;
    std::vector<engine::Weak<指引箭头>> 引导箭头列表;
    struct 主角箭头 {
        engine::Weak<指引箭头> 箭头;
        engine::Weak<NPC> 目标;
    };
    std::vector<主角箭头> 主角引导箭头列表;
    engine::Weak<engine::Timer> 引导计时器;
    int _手势触摸索引 = -1;
    engine::Vec2 _手势起点;
    engine::Vec2 _手势方向;
    engine::Weak<engine::Label> 小tips标签;
    std::vector<std::string> 小tips列表;
    int 小tips索引 = 0;
    engine::Weak<engine::Timer> 小tips定时器;

    // ---- Operations
    bool 网格数据已设置() const override { return 网格数据 != nullptr; }
    void 重新适配相机() override;
    void 开启引导();
    void 设置地图尺寸(int64_t 宽度, int64_t 高度);
    void 设置地形(std::string_view 名称);
    engine::Vec2i _找最近可通行格子(engine::Vec2i 目标) const;
    // The first NPC of that name, or nullptr.
    NPC* 查找NPC(std::string_view 名称) const;

    void _on_返回按钮按下();
    void _on_更新日志按下();
    void _on_游戏说明按下();
    void _on_难度更新();
    void _on_灵宠跟随变更(const engine::Variant& 数据);
    // The stick, from one touch or drag event (screen or view coordinates alike: only offsets
    // from the touch-down point count).
    void _处理触摸(const engine::InputEvent& e);

    // ---- What the minimap reads
    const GridData* 小地图网格() const override { return 网格数据.get(); }
    void 小地图NPC(std::vector<NPC点>& 出) const override;
    const 单位核心* 小地图主角() const override;
    bool 屏幕区域有NPC(const engine::Rect2& 区域) const override;

    // ---- The top bar (战斗主城_顶部信息.cpp)
    static constexpr std::string_view 世界难度弹框场景 = "场景/主界面/世界难度弹框";
    static constexpr std::string_view 称号列表场景 = "场景/主界面/称号列表";
    // The version label's second line.
    // The contact line under the version: where a player's questions about play are answered.
    static constexpr std::string_view 版本第二行 = "玩法疑问：见右上【游戏说明】";
    // A tier's colour; tiers below 0 and above 6 take the nearest end's.
    static engine::Color 难度颜色(int64_t 档位);
    void _初始化顶部UI();
    void _刷新顶部玩家信息栏();
    // The combat power alone, on every signal that moves the hero's stats.
    void _刷新顶部战力();
    void _刷新顶部难度();
    void _刷新顶部大区名称();
    void _刷新顶部称号();
    void _on_难度面板点击(const engine::InputEvent& e);
    void _on_称号面板点击(const engine::InputEvent& e);

    void _ready() override;
    void _process(double delta) override;
    void _unhandled_input(const engine::InputEvent& e) override;
    void _input(const engine::InputEvent& e) override;

protected:
    void notify_exit_tree() override;

private:
    void build_layout();
    // Fits the camera to the grid, its range kept clear of the top bar.
    void _适配相机(战斗相机& 相机) const;
    void _放置主角();
    void _放置NPC();
    void _刷新灵宠(bool 跟随);
    void _连接总线();
    void _断开总线();
    void _建立顶部信息栏(engine::Control& 顶部);
    void _断开顶部信号();
    void _初始化小tips();
    void _显示小tips(int 索引);
    void _下一条小tips();
    void _结束引导();
    void _清除引导箭头(bool 立即);
    void _更新主角箭头();
    void _打开弹框(std::string_view 场景);

    bool _视图被遮挡() const;

    bool bus_connected_ = false;
    bool 遮挡中_ = false;
};
