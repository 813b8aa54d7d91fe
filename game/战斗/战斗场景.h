#pragma once
// The fight scene root: the shared state of one stage's fight, the HUD, the set-up on entry,
// the deferred fight start, the loading-screen hand-off, the bus listeners with their small
// handlers, and the clean-up on leaving. The fight itself runs in the battle manager child;
// the four components hold the logic of skills, auto play, potions and the support panel and
// reach this state through their back-reference.
#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/input/Key.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"
#include "engine/scene/TweenRef.h"
#include "game/战斗/战斗场景接口.h"
#include "game/战斗/特殊词条缓存.h"

class 战斗管理器;
class 主角;
class 单位核心;
class 战斗技能;
class 战斗自动;
class 战斗消耗品;
class 战斗辅助;
class 液体球;
class buff管理器;
class 小地图;
class 关卡示意图;
class 伤害飘字;
class 单位核心;
class 木桩DPS面板;
class 世界Boss血条;
class WorldBossManager;
namespace engine {
class InputEvent;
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
class AcceptDialog;
class VBoxContainer;
}  // namespace engine

class 战斗场景 : public engine::Node2D,
                 public 闪电连线接口,
                 public 特殊词条缓存接口,
                 public 通关计时器接口,
                 public 普攻Proc接口,
                 public 开枪接口,
                 public MP5接口,
                 public 吸血飘字接口,
                 public 卡住计时接口 {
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
    // Pressed since the last frame's movement, held or not: a tap shorter than a frame still
    // moves the hero for one frame.
    std::array<bool, 4> _wasd_tapped{};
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
    // Skill bar: per slot the tap overlay over its container (the skill module builds it).
    std::array<engine::Weak<engine::Button>, 4> _技能图标点击按钮{};
    engine::Button* _倍速按钮 = nullptr;
    int64_t _倍速档位 = 2;
    engine::Control* _关卡示意图 = nullptr;
    engine::VBoxContainer* _功能面板 = nullptr;
    bool _功能面板展开 = false;
    int64_t _自动战斗路点索引 = 0;
    double _自动战斗寻路冷却 = 0.0;
    // auto battle: the cells still to walk (the hero's own cell not among them)
    std::vector<engine::Vec2i> _自动战斗路径;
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
    // --- dummy test ground and world boss (战斗场景_木桩.cpp, 战斗场景_世界Boss.cpp) ---
    static constexpr double 木桩DPS窗口秒 = 1.0;
    static constexpr double 世界Boss拒绝等待秒 = 1.2;
    // The longest wait for the service's answer to the last report before going on without it.
    static constexpr double 世界Boss上报最长等待秒 = 5.0;
    ::木桩DPS面板* _木桩DPS面板 = nullptr;
    engine::Label* _木桩DPS标签 = nullptr;
    engine::Label* _木桩总伤害标签 = nullptr;
    engine::Label* _木桩暴击标签 = nullptr;
    engine::Label* _木桩时长标签 = nullptr;
    engine::Label* _木桩强度标签 = nullptr;
    std::vector<engine::Button*> _木桩强度按钮组;
    int64_t _木桩当前强度索引 = 0;
    ::世界Boss血条* _世界Boss血条块 = nullptr;
    engine::ProgressBar* _世界Boss血条 = nullptr;
    engine::Label* _世界Boss名称标签 = nullptr;
    engine::Label* _世界Boss倒计时标签 = nullptr;
    // The end runs once a fight, whichever road reaches it first; the return button's wait too.
    bool _世界Boss结束已开始 = false;
    bool _世界Boss返回已开始 = false;
    bool _世界Boss按钮返回 = false;
    // Reports sent and answers heard, so the end waits for the answer to the last one.
    int64_t _世界Boss已发上报 = 0, _世界Boss已收回复 = 0;
    bool _世界Boss回复已连接 = false;
    // What runs once the answers reach _世界Boss等待回复数 (or the longest wait has passed).
    std::function<void()> _世界Boss上报后;
    int64_t _世界Boss等待回复数 = 0;
    uint64_t _世界Boss等待序号 = 0;

    void _创建木桩DPS面板();
    void _刷新木桩DPS显示();
    void _on_木桩强度选择(int64_t 索引);
    单位核心* _查找木桩节点() const;
    void _on_木桩返回主城();
    // Counts a hit on the dummy (only in the dummy mode; other units do not count).
    void _计入木桩伤害(const 单位核心* 单位, int64_t 伤害, bool 暴击);
    // The meter's step of the frame update (only in the dummy mode).
    void _更新木桩DPS(double 步长);

    void _隐藏小地图();
    void _隐藏战斗日志();
    // Hides the speed button and runs this fight at speed level 1; the player's level stays.
    void _隐藏倍速按钮();

    // The world-boss set-up at entry: counters, bar, HUD, end time, the service.
    void _世界Boss入场();
    void _创建世界Boss血条();
    void _刷新世界Boss血条();
    void _刷新世界Boss倒计时();
    void _接入世界Boss服务器();
    // A refusal: the prompt, 1.2 s, then the end.
    void _世界Boss拒绝(std::string_view 提示, engine::Color 颜色);
    void _on_世界Boss状态加载(bool 成功, const engine::Dictionary& 数据);
    void _上报世界Boss伤害(int64_t 伤害值);
    // Counts a hit on the world boss (only in the world-boss mode; other units do not count).
    void _计入世界Boss伤害(const 单位核心* 单位, int64_t 伤害);
    // The bar, the countdown and the periodic reports of the frame update (world-boss mode only).
    void _更新世界Boss(double 步长);
    void _on_世界Boss返回主城();
    void _世界Boss返回主城_显示成绩();
    void _显示世界Boss提示弹框(std::string_view 文本);
    void _世界Boss返回主城_实际();
    // The return button's road in the world-boss mode: with damage pending and the service there,
    // sends it and returns home on the answer (at most 5 s later); answers false when it did not.
    bool _世界Boss上报后返回();
    // The command line's side modes, entered as the hub's masters enter them (the world boss
    // without asking the service for admission), after the current slot has been loaded.
    static bool 打开命令行木桩(engine::SceneTree& 树);
    static bool 打开命令行世界Boss(engine::SceneTree& 树);
    // The result dialog, once shown.
    engine::AcceptDialog* 世界Boss成绩弹框() const;
    void _连接世界Boss回复(WorldBossManager& 服务);
    // Sends the pending damage (available or not) and runs 然后 once its answer has come.
    void _发送并等待世界Boss上报(WorldBossManager& 服务, std::function<void()> 然后);
    void _世界Boss上报等待结束();

    // The end-of-entry-frame calls in the order they ran (each fight start runs them once).
    std::vector<std::string_view> _入场调用顺序;

    // --- the fight held still (战斗场景_帧.cpp) ---
    // While the loading overlay covers the fight, and from the world-boss result on, nothing
    // in the world steps: no spawning, AI, attacks, projectiles, timers of the root. The HUD
    // layer keeps running for its dialogs.
    void _冻结战斗(bool 冻结);
    bool 战斗已冻结() const { return _战斗冻结; }
    // Held back until the overlay has gone, when it is up at entry.
    bool 等待加载界面() const { return _等待加载界面; }
    void _on_加载界面已隐藏();
    // What waits for the overlay to go (a world-boss refusal the player must read).
    std::function<void()> _加载后执行;

    // --- frame loop, movement input and stuck rescue ---
    static constexpr double 手势死区 = 10.0;      // px of drag that do not move the hero
    static constexpr double 手势满速距离 = 80.0;  // px of drag per unit of direction
    static constexpr int 卡住搜索半径 = 5;        // rings of cells a rescue looks through
    static constexpr double 球体动画速度 = 2.5;
    engine::Vec2 _WASD方向;
    engine::Dictionary _buff总加成;  // this frame's buff totals, held by the hero as well
    // A cell a stuck hero may be moved to and its ring (1 to 卡住搜索半径).
    struct 卡住候选 {
        engine::Vec2i 格子;
        int 距离 = 0;
    };
    std::vector<卡住候选> _卡住候选;  // kept between rescues: no allocation after the first
    void _input(const engine::InputEvent& 事件) override;
    // The desktop's shortcuts, acting on the press itself (so a tap shorter than a frame acts
    // once, and a repeat never): 1 to 4 the skill buttons, Q and E the two potions, Space the
    // speed button. Only what the player could press on screen answers.
    void _unhandled_input(const engine::InputEvent& 事件) override;
    static constexpr engine::Key 技能键[4] = {engine::Key::NUM_1, engine::Key::NUM_2, engine::Key::NUM_3,
                                              engine::Key::NUM_4};
    static constexpr engine::Key 药剂键[2] = {engine::Key::Q, engine::Key::E};
    static constexpr engine::Key 倍速键 = engine::Key::SPACE;
    // The first finger's drag; answers whether the event belonged to it.
    bool _处理手势输入(const engine::InputEvent& 事件);
    engine::Vec2 _计算移动方向() const;
    void _检测主角卡住(double delta);
    void 重置卡住计时器(engine::Vec2 当前位置) override;
    // The cell of the nearest living monster; false when none lives.
    bool _获取最近怪物格子(engine::Vec2i& 出) const;
    static 卡住候选 _选最近方向候选(std::span<const 卡住候选> 候选, engine::Vec2i 主角格子, engine::Vec2i 目标格子);
    void _执行卡住修正();
    void _更新FPS(double delta);
    void _更新球体动画(double delta);
    // The hero's HP and the player's MP against what the orbs show.
    void _监视血量灵力();
    void _更新手动移动(double delta);
    // Frame steps whose work lives with the fight end and the loot flight.
    // The victory countdown; true when it has left the stage (the frame stops there).
    bool _更新胜利切换倒计时(double delta);
    void _更新磁吸飞行(double delta);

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
    void _标记背包脏();

    // --- HUD behaviour and damage numbers (战斗场景_HUD.cpp) ---
    static constexpr int 日志段落上限 = 10;
    static constexpr double 提示停留秒 = 1.5, 提示淡出秒 = 0.8;
    static constexpr double 格子像素 = 68.0;
    static constexpr engine::Color 提示默认颜色{1.0f, 0.85f, 0.3f, 1.0f};
    engine::TweenRef _提示Tween;
    // Per slot (index = slot), filled by the skill bar: the overlay over the icon and its label.
    std::vector<engine::Weak<engine::Control>> _冷却覆盖层组;
    std::vector<engine::Weak<engine::Label>> _冷却文字组;
    // The living enemies of the drawn frame _缓存帧号 (-1: never built).
    std::vector<单位核心*> _存活敌人缓存;
    int64_t _缓存帧号 = -1;
    int64_t _缓存总数 = 0;
    // Their global positions when the cache was built, side by side for the radius queries.
    std::vector<engine::Vec2> _存活敌人位置;
    // The damage numbers: all of them in making order, the free ones as a stack, and the
    // index of the number to restart when none is free.
    std::vector<伤害飘字*> _飘字池;
    std::vector<伤害飘字*> _飘字空闲栈;
    size_t _飘字轮转索引 = 0;
    engine::Node2D* _飘字角色层 = nullptr;  // a child of this root, found when the pool is made

    // The HP and MP displays: "%s/%s" in the large-number form and the orbs' targets; HP skips
    // unchanged values. MP shows the seal mark "封N%" of the passive and aura skills.
    void 更新血量(int64_t 当前值, int64_t 最大值);
    void 更新灵力(int64_t 当前值, int64_t 最大值);
    // The experience bar "%s / %s" (skipped when unchanged) and the level text.
    void _更新经验条();
    void _更新等级文本();
    static std::string _格式化数字(int64_t 值);
    static std::string _格式化数值(double 数值);
    // Cooldowns fall by the step; the overlays grow with the remaining share and show "%.1f".
    void _更新技能冷却(double delta);
    // Button 1 to 4 pressed: only the active slot (button 2) casts; refusals write their line.
    void _on_技能释放(int 技能编号);
    // The living enemies (group "unit", life above 0, side 1) of this drawn frame, built at the
    // frame's first ask: deaths within the frame show from the next. Valid until the frame ends.
    std::span<单位核心* const> _查询存活敌人();
    int64_t _查询存活敌人数量();
    // Those within 半径格 cells (68 px each) of a point, written into 输出 (cleared first); the
    // positions are those of the frame's first ask (a frame's movement is a few pixels).
    void _查询存活敌人(engine::Vec2 位置, int64_t 半径格, std::vector<单位核心*>& 输出);
    // A line of the battle log (markup; names from data must be escaped). Ten paragraphs at
    // most, the empty one after the last line break included.
    void 写入战斗日志(std::string_view 文本);
    // The central prompt: full opacity for 1.5 s, then a 0.8 s fade to transparent.
    void _显示重要提示(std::string_view 文本, engine::Color 颜色 = 提示默认颜色);
    void _on_角色受伤(const engine::Variant& 数据);
    void _on_经验获得(const engine::Variant& 数据);
    // Handed to the skill module.
    void _处理普攻Proc(const engine::Dictionary& 功法数据, 主角* 英雄, 单位核心* 主目标, int64_t 基础伤害) override;
    void _生成闪电连线(engine::Vec2 起点, engine::Vec2 终点, bool 火焰模式 = false) override;
    void _执行开枪(主角* 英雄, 单位核心* 主目标, const engine::Dictionary& 功法数据) override;
    void _执行MP5(主角* 英雄, 单位核心* 主目标, const engine::Dictionary& 功法数据) override;
    // The damage numbers: a hit on a unit (monsters' numbers hidden by 屏蔽伤害数字) and the
    // hero's life steal. Nothing before the pool is filled.
    void _显示伤害飘字(单位核心* 角色, int64_t 伤害值, bool 是否暴击 = false, std::string_view 伤害类型 = "普通");
    void _显示吸血飘字(int64_t 回复量, engine::Vec2 位置) override;
    void _初始化飘字池();
    // Damage numbers: where the hero's own start (beside his figure, clear of his name tag), and
    // how a number is moved up out of a young one's text box, with a small gap between them.
    static constexpr double 主角飘字偏移x = 58.0, 主角飘字偏移y = -6.0;
    static constexpr double 飘字间隙 = 3.0;
    static constexpr double 飘字错开时长 = 0.6;  // share of its second a number counts as young
    static constexpr int 飘字错开上限 = 8;
    engine::Vec2 _错开飘字位置(engine::Vec2 起点, const 伤害飘字* 自身) const;
    伤害飘字* _获取可用飘字();
    void _回收飘字(伤害飘字* 飘字);
    // --- end of HUD behaviour ---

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
    // The return button: home (after the pending world-boss report in that mode).
    void _on_返回按钮按下();
    void 返回主界面() { _on_返回按钮按下(); }

    // --- fight end, next stage, revive and return; pickups and the magnet
    // (战斗场景_结束.cpp, 战斗场景_拾取.cpp)
    static constexpr double 掉落物等待秒 = 2.0;
    static constexpr double 无法复活返回秒 = 1.5;
    static constexpr double 世界Boss返回延时秒 = 1.5;
    static constexpr double 传送门兜底秒 = 5.0;
    static constexpr int 传送门范围格 = 5;
    static constexpr double 磁吸间隔秒 = 0.05;
    static constexpr int64_t 默认关卡数 = 5;
    static constexpr int64_t 经验惩罚起始等级 = 1000;
    static constexpr int64_t 药剂自动分解等级 = 1200;
    static constexpr int64_t 宝石精华每颗 = 5;
    engine::Weak<engine::Node> _传送门兜底定时器;
    engine::Vec2i _传送门格子;
    // The map's stage count: its "阶段" entries, 5 when there are none.
    static int64_t 关卡总数(const engine::Dictionary& 地图);
    void _启动胜利切换倒计时();
    void _执行切换下一层();
    void _on_失败弹框返回();
    void _do_return_home();
    void _启动传送门兜底定时器();
    void _传送门兜底超时();
    void _强制传送到传送门附近();
    void _累计掉落统计(std::string_view 类别, std::string_view id, int64_t 数量, const engine::Dictionary& 装备数据);
    void _磁吸收取所有掉落物();
    void _上报本局掉落统计(std::string_view 地图名称, double 用时);

    // The command line's fight: map 编号 of the map table, stage 1, no modifiers and no custom
    // level, after the current slot has been loaded as the main screen's first opening loads
    // it. False (with a warning) when no map has that number; nothing is changed then.
    static bool 打开命令行战斗(engine::SceneTree& 树, int64_t 编号);
    // The same set-up without opening the scene (for screens that stage a fight themselves).
    static bool 准备命令行战斗(int64_t 编号);

    void _ready() override;
    void _process(double delta) override;
    // Leaving: time scale 1, an unsaved bag saved, every listener withdrawn, the clear timer handed on.
    void _exit_tree() override;

private:
    void 搭建界面();
    void 注册监听(size_t 序号);
    void 说出特殊事件(std::vector<std::string> 名称, size_t 下一个);
    // Fight end: the death penalty and what follows it; the end-of-flow saves; the side modes
    // left with full HP and MP; a scene load a few frames on, while still in the tree.
    void _死亡流程(const std::string& 击杀者);
    void _保存(std::initializer_list<std::string_view> 分片);
    void _保存全部();
    void _离开模式并回满();
    void _稍后切换场景(int 帧数, std::string_view 场景, std::string 运行日志);
    void _移除缺少换界石的效果(const engine::Array& 缺少位置);
    std::vector<engine::Node*> _磁吸扫描;  // reused by the magnet step
    engine::Callable 监听回调(size_t 序号);

    bool _战斗冻结 = false;
    bool _等待加载界面 = false;
    engine::Weak<战斗管理器> manager_;
    engine::Weak<主角> hero_;
    engine::Weak<engine::Button> back_;
    std::array<bool, 11> registered_{};
    uint64_t events_run_ = 0;  // bumps on leaving, so a pending special-event wait stops
};
