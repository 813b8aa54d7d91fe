#pragma once
// The fight scene root: the shared state of one stage's fight, the HUD, the set-up on entry,
// the deferred fight start, the loading-screen hand-off, the bus listeners with their small
// handlers, and the clean-up on leaving. The fight itself runs in the battle manager child;
// the four components hold the logic of skills, auto play, potions and the support panel and
// reach this state through their back-reference.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"
#include "game/战斗/战斗场景接口.h"
#include "game/战斗/特殊词条缓存.h"

class 战斗管理器;
class 主角;
class 战斗技能;
class 战斗自动;
class 战斗消耗品;
class 战斗辅助;
class 液体球;
class buff管理器;
class 小地图;
class 关卡示意图;
namespace engine {
class SceneTree;
class BaseButton;
class Button;
class CheckBox;
class Control;
class Label;
class ProgressBar;
class RichTextLabel;
class TextureRect;
class Tween;
class VBoxContainer;
}  // namespace engine

class 战斗场景 : public engine::Node2D, public 闪电连线接口, public 特殊词条缓存接口, public 通关计时器接口 {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/战斗场景";
    static constexpr std::string_view 主界面场景 = "场景/主界面/主场景";
    static constexpr double 最大帧时间 = 0.1;
    static constexpr double 背包保存间隔 = 1.0;
    static constexpr double 闪电显示时长 = 0.3;
    static constexpr double 特殊事件间隔 = 1.5;
    static constexpr int 飘字池大小 = 50;
    static constexpr double 卡住检测阈值 = 10.0;
    static constexpr double 胜利切换倒计时秒 = 1.0;
    static constexpr int 掉落物等待最大次数 = 5;
    static constexpr double _自动战斗寻路间隔 = 0.5;
    static constexpr int 世界Boss限时秒数 = 120;
    static constexpr double 世界Boss上报间隔 = 0.5;
    // The orbs' liquids.
    static constexpr engine::Color 血球颜色{0.85f, 0.1f, 0.1f, 1.0f};
    static constexpr engine::Color 蓝球颜色{0.1f, 0.35f, 0.85f, 1.0f};
    // The bus events the root listens to, in the order of registration (the first is
    // registered before the fight start is queued, the rest after the switches are set).
    static constexpr std::array<std::string_view, 11> 监听事件{
        "经验获得", "角色受伤", "战斗结束", "战斗加载完毕", "传送门已生成", "物品拾取",
        "战斗加载完毕", "修为获得", "等级提升", "特殊事件触发", "提示信息"};

    战斗场景();
    ~战斗场景() override;
    std::string_view class_name() const override { return "战斗场景"; }

    战斗管理器* 管理器() const;
    主角* 当前主角() const;
    engine::Button* 返回按钮() const;
    ::战斗技能* 技能模块() const { return 战斗技能; }
    // "UI层/buff管理器", "UI层/上区/小地图" and "UI层/上区/关卡示意图".
    buff管理器* buff管理() const;
    小地图* 小地图控件() const;
    关卡示意图* 示意图() const;

    // --- the fight scene context (the components read and write it) ---
    ::战斗技能* 战斗技能 = nullptr;
    ::战斗自动* 战斗自动 = nullptr;
    ::战斗消耗品* 战斗消耗品 = nullptr;
    ::战斗辅助* 战斗辅助 = nullptr;
    engine::Label* 血量文字 = nullptr;
    engine::Label* 灵力文字 = nullptr;
    engine::Label* 封印文字 = nullptr;
    液体球* 血球 = nullptr;
    液体球* 蓝球 = nullptr;
    engine::ProgressBar* 经验进度条 = nullptr;
    engine::Label* 经验文本 = nullptr;
    engine::Label* 等级文本 = nullptr;
    std::array<engine::Button*, 4> 技能按钮{};
    engine::Label* FPS标签 = nullptr;
    engine::RichTextLabel* _日志内容 = nullptr;
    engine::Label* _提示标签 = nullptr;
    engine::Label* _怪物数量标签 = nullptr;
    int64_t _怪物总数 = 0;
    std::vector<engine::Control*> _消耗品槽面板;
    std::vector<engine::TextureRect*> _消耗品槽图标;
    std::vector<engine::Label*> _消耗品槽数量;
    std::vector<engine::Button*> _消耗品槽按钮;
    std::vector<engine::Dictionary> _消耗品数据{3};
    std::vector<double> _药剂冷却计时{0.0, 0.0, 0.0};
    double _药剂冷却上限 = 30.0;
    double _fps_accum = 0.0;
    int64_t _fps_frames = 0;
    double _fps_display = 0.0;
    engine::Node* _buff管理器 = nullptr;
    double 血球当前填充 = 1.0, 血球目标填充 = 1.0, 蓝球当前填充 = 1.0, 蓝球目标填充 = 1.0;
    std::array<bool, 4> _wasd_held{};  // W, S, A, D
    int _手势触摸索引 = -1;
    engine::Vec2 _手势起点, _手势方向;
    bool _自动战斗开关 = false, _自动技能开关 = false, _自动复活开关 = false, _自动喝药开关 = false;
    engine::CheckBox* _自动战斗按钮 = nullptr;
    engine::CheckBox* _自动技能按钮 = nullptr;
    engine::CheckBox* _自动复活按钮 = nullptr;
    engine::CheckBox* _自动喝药按钮 = nullptr;
    double _自动技能计时 = 0.0;
    bool _旋风斩激活 = false;
    engine::Weak<engine::Node> _旋风斩节点;
    double _旋风斩灵力计时 = 0.0, _旋风斩伤害计时 = 0.0;
    int64_t _旋风斩功法槽位 = -1;
    std::array<double, 4> _技能冷却剩余{}, _技能总冷却{};
    engine::Button* _倍速按钮 = nullptr;
    int64_t _倍速档位 = 2;
    engine::Control* _关卡示意图 = nullptr;
    engine::VBoxContainer* _功能面板 = nullptr;
    bool _功能面板展开 = false;
    int64_t _自动战斗路点索引 = 0;
    double _自动战斗寻路冷却 = 0.0;
    bool _首次进入 = true;
    int64_t _上次灵力值 = -1, _缓存最大灵力 = 0;
    int64_t _上次血量值 = -1, _上次最大血量值 = -1, _上次经验值 = -1, _上次经验上限 = -1;
    engine::Color _上次FPS颜色 = engine::Color::black();
    bool _背包脏 = false;
    double _背包保存计时 = 0.0;
    bool _是倍速模式 = false;
    double _自动喝药检测计时 = 0.0;
    bool _磁吸飞行中 = false, _启用磁吸飞行 = true;
    engine::Vec2 _主角上次位置;
    double _主角静止计时 = 0.0;
    double _胜利切换倒计时 = 0.0;
    bool _胜利切换中 = false;
    int64_t _胜利切换上次秒数 = -1, _掉落物等待次数 = 0, _本次复活次数 = 0;
    double _通关计时器 = 0.0;
    bool _通关计时暂停 = false;
    // The special-affix sums of this fight, filled by the skill module at the fight start.
    特殊词条缓存 _特殊词条缓存;
    // The skill index of this fight (skill id to its entry of the skill table).
    engine::Dictionary _功法索引;
    int64_t _木桩DPS累计伤害 = 0, _木桩DPS窗口伤害 = 0, _木桩DPS总暴击 = 0;
    double _木桩DPS窗口计时 = 0.0, _木桩DPS当前值 = 0.0, _木桩DPS计时 = 0.0;
    int64_t _世界Boss结束时间戳 = -1;
    bool _世界Boss已到时返回 = false;
    int64_t _世界Boss总伤害 = 0, _世界Boss待上报伤害 = 0;
    double _世界Boss上报计时 = 0.0;
    // The end-of-entry-frame calls in the order they ran (each fight start runs them once).
    std::vector<std::string_view> _入场调用顺序;

    // --- operations ---
    void _初始化子模块();
    engine::Node* _创建buff管理器();
    void _启动战斗延时();
    void _同步技能栏_deferred();
    void _构建功法索引_deferred();
    void _应用功法效果_deferred();
    void _恢复持续技能_deferred();
    void _缩放技能图标();
    void _加载关卡示意图();
    void _on_自动喝药切换(bool 开启);
    int64_t _获取特殊词条缓存(std::string_view 词条名) override;
    double _获取通关计时器() override { return _通关计时器; }
    void _生成闪电连线(engine::Vec2 起点, engine::Vec2 终点, bool 火焰模式) override;

    void 写入战斗日志(std::string_view 文本);
    void _显示重要提示(std::string_view 文本, engine::Color 颜色 = engine::Color(1, 0.92f, 0.6f));
    void 更新血量();
    void 更新灵力();
    void 更新等级();
    void _on_技能释放(int 编号);
    void _标记背包脏();

    void _on_经验获得(const engine::Variant& 数据);
    void _on_角色受伤(const engine::Variant& 数据);
    void _on_战斗结束(const engine::Variant& 数据);
    // The failure popup under "UI层" with the killer and the penalty taken; the clear timer stops.
    void 显示战斗失败弹框(std::string_view 击杀者名称, int64_t 复活石, int64_t 灵石, int64_t 经验);
    // The popup's revive: full life and spirit power, the hero back, the fight going on.
    void _on_复活();
    // Once a frame: the buffs count down and their total (with the stones' bonuses) goes to
    // the hero, who then regenerates.
    void _更新buff(double delta);
    void _on_战斗加载完毕(const engine::Variant& 数据);
    void _on_传送门已生成(const engine::Variant& 数据);
    void _on_物品拾取日志(const engine::Variant& 数据);
    void _on_战斗加载完毕日志(const engine::Variant& 数据);
    void _on_修为获得日志(const engine::Variant& 数据);
    void _on_等级提升日志(const engine::Variant& 数据);
    void _on_特殊事件触发(const engine::Variant& 数据);
    void _on_提示信息(const engine::Variant& 数据);
    // Saves every shard, leaves the dummy and world-boss modes and goes back to the main screen.
    void _on_返回按钮按下();
    void 返回主界面() { _on_返回按钮按下(); }

    // The command line's fight: map 编号 of the map table, stage 1, no modifiers and no custom
    // level, after the current slot has been loaded as the main screen's first opening loads
    // it. False (with a warning) when no map has that number; nothing is changed then.
    static bool 打开命令行战斗(engine::SceneTree& 树, int64_t 编号);

    void _ready() override;
    void _process(double delta) override;
    // Leaving: time scale 1, an unsaved bag saved, every listener withdrawn, the clear timer handed on.
    void _exit_tree() override;

private:
    void 搭建界面();
    void 注册监听(size_t 序号);
    void 说出特殊事件(std::vector<std::string> 名称, size_t 下一个);
    engine::Callable 监听回调(size_t 序号);

    engine::Weak<战斗管理器> manager_;
    engine::Weak<主角> hero_;
    engine::Weak<engine::Button> back_;
    std::array<bool, 11> registered_{};
    uint64_t events_run_ = 0;  // bumps on leaving, so a pending special-event wait stops
};
