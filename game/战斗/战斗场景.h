#pragma once
// The fight scene root in its first, small form: the layout the fight's parts find by path
// (the battle manager, the grid renderer, the character layer, the camera and the HUD layer
// with its info line, minimap, stage strip and buff bar slots), the deferred fight start, the
// hero steered with W, A, S and D, picked-up items put into the bag, the saves that a level-up
// and a burst of pick-ups call for, the attack's lightning line and a return button.
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Node2D.h"
#include "game/战斗/战斗场景接口.h"
#include "game/战斗/特殊词条缓存.h"

class 战斗管理器;
class 战斗技能;
class buff管理器;
class 小地图;
class 关卡示意图;
class 主角;
class 战斗相机;
class 网格渲染器;
namespace engine {
class SceneTree;
class Button;
class CanvasLayer;
class Label;
}  // namespace engine

class 战斗场景 : public engine::Node2D, public 闪电连线接口, public 特殊词条缓存接口, public 通关计时器接口 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/战斗场景";
    static constexpr std::string_view 主界面场景 = "场景/主界面/主场景";
    static constexpr double 最大帧时间 = 0.1;
    static constexpr double 背包保存延迟 = 1.0;
    static constexpr double 闪电显示时长 = 0.3;

    战斗场景();
    std::string_view class_name() const override { return "战斗场景"; }

    战斗管理器* 管理器() const;
    主角* 当前主角() const;
    战斗技能* 技能模块() const;

    // The skill index of this fight (skill id to its entry of the skill table), built by the
    // skill module at the fight start.
    engine::Dictionary _功法索引;
    // The special-affix sums of this fight, filled by the skill module at the fight start.
    特殊词条缓存 _特殊词条缓存;
    int64_t _获取特殊词条缓存(std::string_view 词条名) override;
    engine::Button* 返回按钮() const;
    // "UI层/buff管理器" and "UI层/上区/小地图".
    buff管理器* buff管理() const;
    小地图* 小地图控件() const;
    // Once a frame: the buffs count down and their total (with the stones' bonuses) goes to
    // the hero, who then regenerates.
    void _更新buff(double delta);

    void _生成闪电连线(engine::Vec2 起点, engine::Vec2 终点, bool 火焰模式) override;
    // Seconds since the scene opened, standing still while the failure popup is open.
    double _获取通关计时器() override { return clear_time_; }
    关卡示意图* 示意图() const;
    void _on_战斗结束(const engine::Variant& 数据);
    // The failure popup under "UI层" with the killer and the penalty taken; the clear timer stops.
    void 显示战斗失败弹框(std::string_view 击杀者名称, int64_t 复活石, int64_t 灵石, int64_t 经验);
    // The popup's revive: full life and spirit power, the hero back, the fight going on.
    void _on_复活();
    void _on_物品拾取(const engine::Variant& 数据);
    void _on_等级提升(const engine::Variant& 数据);
    void _on_战斗加载完毕(const engine::Variant& 数据);
    // Saves every shard, leaves the dummy and world-boss modes and goes back to the main screen.
    void 返回主界面();

    // The command line's fight: map 编号 of the map table, stage 1, no modifiers and no custom
    // level, after the current slot has been loaded as the main screen's first opening loads
    // it. False (with a warning) when no map has that number; nothing is changed then.
    static bool 打开命令行战斗(engine::SceneTree& 树, int64_t 编号);

    void _ready() override;
    void _process(double delta) override;

private:
    engine::Weak<战斗管理器> manager_;
    engine::Weak<主角> hero_;
    engine::Weak<战斗技能> skills_;
    engine::Weak<engine::Button> back_;
    engine::Weak<buff管理器> buffs_;
    engine::Weak<小地图> minimap_;
    bool bag_save_pending_ = false;
    double clear_time_ = 0.0;
    bool timer_paused_ = false;
};
