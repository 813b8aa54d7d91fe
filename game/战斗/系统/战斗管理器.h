#pragma once
// The battle manager of one fight scene: it runs the fight of one stage.
//
// The frame (战斗管理器_帧.cpp): while the fight is in progress, the paced spawning, the
// portal waves, one AI batch with its bands of detail (hidden, asleep, awake by cell distance
// from the hero), the collision pass on every second frame, the hero's automatic attack and,
// every 0.3 s, the outcome check (战斗管理器_胜负.cpp, with the lifetime kill counters).
// The free-cell searches and their shuffled cache: 战斗管理器_空格子.cpp.
//
// The monster configuration (战斗管理器_怪物配置.cpp): the monster file and the special
// monster stats read through RemoteConfig, the special-events chances, the making of a
// common monster from a template (level window, quality, name, stats, experience value,
// tags), the formulas, the merge of map-modifier effects and the map-talent bonuses. A reload
// (remote refresh) loads into fresh tables and swaps them in only when the monster file
// loads, so a failed refresh keeps the fight's monsters configured.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Node2D.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Node.h"
#include "game/战斗/单位/单位列表.h"

class 怪物_boss;
class 怪物通用脚本;
class 单位核心;
class 掉落管理器;
class 掉落物;
class GridData;
class 网格渲染器;
class 主角;
// The classes under second names: the members 主角 and 掉落管理器 hide the class names.
using 主角单位 = 主角;
using 掉落管理器类 = 掉落管理器;

class 战斗管理器 : public engine::Node {
public:
    static constexpr std::string_view 怪物配置文件 = "数据/怪物配置.json";
    static constexpr std::string_view 特殊怪物属性文件 = "数据/特殊怪物属性.json";
    static constexpr std::string_view 特殊事件文件 = "数据/特殊事件配置.json";

    struct 怪物模板 {
        std::string 编号 = "-1";
        std::string 攻击类型 = "近战";
        double 基础生命 = 50;
        double 基础攻击最小值 = 8;
        double 基础攻击最大值 = 8;
        double 基础防御 = 3;
        double 速度 = 2.0;
        int64_t 攻击范围 = 1;
        int64_t 寻敌范围 = 6;
        int64_t 基础经验 = 5;
        engine::Array 掉落池;
    };
    struct 品质条目 {
        double 生命 = 1, 攻击 = 1, 防御 = 1, 速度 = 1, 经验倍率 = 1;
        int64_t 生成权重 = 0;
    };
    struct 名称条目 {
        std::string 名称 = "妖兽";
        std::string 简称 = "兽";
        std::string 贴图;
    };
    struct 名称段 {
        std::string 键;
        std::vector<名称条目> 条目;
    };
    // What the paced spawning works out once per batch; the defaults mean "work it out here".
    struct 批次参数 {
        std::vector<std::string> 远程IDs;
        std::vector<std::string> 近战IDs;
        int64_t 等级下限 = -1;
        int64_t 等级上限 = -1;
        double 生命倍率 = -1, 攻击倍率 = -1, 防御倍率 = -1, 速度倍率 = -1;
        int64_t 品质下限 = -1;
    };

    战斗管理器();
    ~战斗管理器() override;
    std::string_view class_name() const override { return "战斗管理器"; }

    // ================= The fight's state and what other code reads by name
    enum 战斗状态 : int { 未开始 = 0, 进行中 = 1, 胜利 = 2, 失败 = 3 };
    int 当前状态 = 未开始;

    engine::Weak<主角单位> 主角;
    engine::Weak<单位核心> 灵宠实例;
    engine::Weak<单位核心> Boss实例;
    engine::Weak<engine::Node2D> 传送门;
    std::shared_ptr<GridData> 网格数据;
    // Every monster and boss of the fight, in order of creation; the same object all fight.
    const std::shared_ptr<单位列表> 怪物列表 = std::make_shared<单位列表>();
    int64_t 怪物数量 = 3;
    // Nothing opens a rift map.
    bool _在裂隙地图中 = false;
    int64_t _裂隙怪物数量 = 0;

    // Where the fight scene's layout puts things, relative to the manager.
    std::string 网格渲染器路径 = "../网格渲染器";
    std::string 角色层路径 = "../角色层";
    std::string 战斗信息路径 = "../UI层/战斗信息";
    int64_t 洞穴最小宽度 = 15, 洞穴最大宽度 = 35, 洞穴最小高度 = 15, 洞穴最大高度 = 35;

    engine::Weak<掉落管理器类> 掉落管理器;

    // ================= The frame
    static constexpr int AI每帧处理数 = 25;
    static constexpr int 碰撞检查范围 = 2;
    static constexpr int _活跃范围 = 5;
    static constexpr int 标签可见范围 = 8;
    static constexpr int _休眠范围 = 8;
    static constexpr int _隐藏范围 = 12;
    static constexpr int 每批数量 = 6;
    static constexpr double 生成间隔秒 = 0.6;
    static constexpr int64_t 怪物数量上限 = 150;
    static constexpr double 胜利检查间隔 = 0.3;
    static constexpr std::string_view 主角死亡音效 = "资源/音乐/音效/主角死亡音效.mp3";

    size_t _ai批次索引 = 0;
    int _清理帧计数 = 0;
    int _碰撞处理帧计数 = 0;
    double 胜利检查冷却 = 胜利检查间隔;

    int64_t _待生成总数 = 0;
    int64_t _已生成数 = 0;
    double _生成计时器 = 0.0;
    bool _生成中 = false;

    // Portal waves (战斗管理器_传送门波次.cpp): a wave is under way; time since its last step.
    static constexpr int64_t 传送门每批数量 = 1;
    static constexpr double 传送门生成间隔秒 = 0.1;
    bool _传送门待生成 = false;
    double _传送门生成计时器 = 0.0;

    // The per-frame update with the frame's (speed-scaled) time.
    void 帧更新(double 时间);
    // Starts the paced spawning of a stage's monsters: the first batch comes on the next frame.
    void _开始分批生成(int64_t 总数);
    void _处理延迟生成(double 时间);
    void _分批更新AI(double 时间);
    // Switches the unit's 碰撞体 on or off at the end of the frame.
    void _设置怪物碰撞启用(单位核心* 怪物, bool 启用);
    void _清理死亡怪物();
    void _集中碰撞处理();
    void _on_远程配置刷新(const engine::Variant& 数据);
    // Sets the info label's text (each message replaces the one before); none without it.
    void _显示信息(std::string_view 文本);
    // Connects the unit's "死亡" to the death handler.
    void _连接死亡信号(单位核心* 单位);
    // One step of a wave under way: at most one monster.
    void _处理传送门分帧生成();

    // ================= Fight start and map build
    // Turns the Fight set-up into a running fight (the dummy and world-boss modes go to their
    // own starts): level range, stage, modifiers, tier, talents, multipliers, monster count,
    // map, renderer, camera, hero, free cells, pet, stone bonuses, paced spawning, bosses,
    // special monsters, "特殊事件触发" and, at the end of the frame, "战斗加载完毕".
    void _开始战斗();
    void _开始木桩测试();
    void _开始世界Boss();
    // The map's grid to the renderer: in steps while the loading overlay covers the fight.
    void _交给渲染器(网格渲染器& renderer);
    std::string 相机路径 = "../相机";
    int64_t _当前幸运加成 = 0;
    std::string _当前覆盖地形;
    // The stones' merged combat bonuses, kept for the whole fight: the fight's frame multiplies
    // them into every frame's buff total.
    double _换界石攻击加成 = 0.0;
    double _换界石防御加成 = 0.0;
    double _换界石移速加成 = 0.0;
    // The stage's monster count: drawn from the stage's bounds (or 10..150 without them) with
    // the increment and the extra monsters, held to 5..150.
    static int64_t _抽取怪物数量(const engine::Dictionary& 阶段, int64_t 增量, int64_t 额外, int64_t 基础增加);
    // The chance of the wild bosses of a map's last stage.
    static double _野生Boss概率(double 出现概率, int64_t 地图索引, double 天赋加成);
    // The bounds after the stage's sizes, the increment and the capacity rule (true when it grew).
    bool _计算地图尺寸(const engine::Dictionary& 阶段, int64_t 增量);

    // ================= Outcome and kill statistics
    void _检查胜负();
    // The world-boss fight's own check (filled in with that fight).
    void _检查世界Boss胜负();
    std::string _获取击杀者名称() const;
    void _按品质统计击杀(const 单位核心* 单位);

    // ================= Death of a unit: the kill counted, the portal wave, the chest and gem
    // loot, and for other monsters and bosses the experience, the level-ups and the loot.
    static constexpr std::string_view 掉落物场景 = "场景/战斗/掉落物";
    static constexpr std::string_view 灵石掉落音效 = "资源/音乐/音效/灵石掉落.mp3";
    // The fight's experience and spirit-stone multipliers (the fight start sets them).
    double _当前经验倍率 = 1.0;
    double _当前金币倍率 = 1.0;
    void _on_单位死亡(单位核心* 角色);
    // The experience a kill of that base value is worth now; never below 0.
    int64_t _计算击杀经验(int64_t 基础经验) const;
    // Adds the gain, emits "经验获得" and raises levels while the need is met; levels gained.
    int64_t _增加经验(int64_t 经验, std::string_view 名称);

    // ================= Kill drops
    void _生成怪物掉落(单位核心* 怪物);
    void _生成灵石掉落(单位核心* 怪物);
    void _应用换界石替换(engine::Array& 列表);
    void _生成功法残卷掉落(单位核心* 怪物, std::string_view 品质);
    engine::Dictionary _获取宝箱怪灵石配置(int64_t 等级, std::string_view 品质);
    void _尝试生成装备掉落(单位核心* 怪物);
    void _掉落指定品质装备(单位核心* 怪物, std::string_view 品质);
    static std::string _按等级过滤遗物品质(std::string_view 品质, int64_t 等级);
    // The ground record of a piece of equipment.
    static engine::Dictionary _装备掉落记录(const engine::Dictionary& 装备);
    // A drop of the record at the position plus an offset of up to ±偏移 on each axis, under
    // the character layer; null (nothing drawn, nothing made) without the layer.
    掉落物* _放置掉落(const engine::Dictionary& 物品, engine::Vec2 位置, double 偏移);

    // ================= Free cells
    std::vector<engine::Vec2i> _可用格子缓存;
    // Fills the cache with every passable cell (occupied or not) in column order, shuffled.
    void _填充可用格子缓存();
    // The centre, then square rings with the left column first; (0,0) when nothing is free.
    engine::Vec2i _找左侧空格子() const;
    // A random free cell from the cache; (0,0) when the cache is empty or nothing is free.
    engine::Vec2i _找右侧空格子();
    // Up to 数量 distinct free cells from the cache, refilled from the map when it runs empty.
    std::vector<engine::Vec2i> _批量找空格子(int64_t 数量);
    bool _格子空闲(engine::Vec2i 格子) const;

    // ================= The dummy and world-boss fights (reached from the fight start, which has
    // already set 进行中)
    static constexpr std::string_view 木桩贴图 = "资源/敌人/妖兽/灵羊.png";
    static constexpr int64_t 木桩生命 = 999999999;
    static constexpr int64_t 世界Boss生命 = 999999999;
    void _生成世界Boss实体(const engine::Dictionary& Boss配置);
    // The dummy's defence at a strength level: 0 up to level 0.
    static int64_t _计算木桩防御(int64_t 等级);
    // The hero of a room on the centre search's cell, his death connected, the camera on him.
    主角单位* _放置房间主角();

    // ================= The battle pet
    // Makes the pet of the record under the layer at the path (relative to the manager), with
    // the grid, the hero to follow and this manager's own monster list, and sets it beside the
    // hero as 灵宠实例. Nothing without a hero, with an empty record or without the layer.
    void _生成灵宠_带数据(std::string_view 角色层路径, const engine::Dictionary& 灵宠数据);
    // The first passable of the cells left of, above, below, up-left and down-left of the
    // hero's cell; the cell left of him when none is. Occupancy plays no part.
    static engine::Vec2i _灵宠格子(const GridData& 网格, engine::Vec2i 主角格子);
    // The dummy's cell: a floor cell beside the hero (within a one-cell reach), never the pet's.
    static engine::Vec2i _木桩格子(const GridData& 网格, engine::Vec2i 主角格子);

    void _ready() override;
    void _process(double delta) override;

    // ---- Loading
    void _加载怪物配置();
    void _加载特殊怪物属性();
    void _加载特殊事件配置();
    void 重新加载配置();
    bool 已加载() const { return !品质乘数表.empty(); }

    // ---- Making a common monster
    void _应用怪物配置(怪物通用脚本* 单位, const engine::Array& 候选IDs, const 批次参数& 预算);
    void _应用怪物配置(怪物通用脚本* 单位, const engine::Array& 候选IDs);

    // ---- Bosses
    static constexpr std::string_view Boss生成音效 = "资源/音乐/音效/boss生成音效.mp3";
    static constexpr std::string_view Boss关卡提示 = "⚠ Boss关卡！上古凶兽镇守于此！";
    // One boss of the stage: from the configured boss list when it has entries, else from the
    // boss the stage or the map names. The boss made last is Boss实例.
    void _生成Boss(const engine::Dictionary& 关卡配置);
    void _生成Boss回退(const engine::Dictionary& 关卡配置);
    // The boss cell of this fight's map (the map's centre square, right half first).
    engine::Vec2i _找Boss生成格() const;
    // The level of a boss: the hero's level less 0 to 2, held to the map's range (the lower
    // bound when the map sets one custom level).
    int64_t _计算Boss等级() const;
    // The quality's factors, or 1.0 each for a quality the table lacks.
    const 品质条目& _品质条目(std::string_view 品质) const;
    // Life, attack and defence from the template, level and quality; the stage entry is unused.
    void _设置Boss属性(怪物_boss* boss, const engine::Dictionary& 模板, int64_t 等级, double 等级乘数,
                       double 等级系数, const 品质条目& 品质, const engine::Dictionary& 关卡配置 = {}) const;
    // Speed, range (with the tier's bonus, adjusted by attack kind) and attack kind of a
    // configured boss.
    void _设置Boss特殊字段(怪物_boss* boss, const engine::Dictionary& 模板, const engine::Dictionary& 关卡配置) const;
    // A free cell of the map's central square, in the centre column or to its right; else the
    // first free cell of the square; else (0,0).
    static engine::Vec2i _找Boss生成格(const GridData& 网格);
    // {"名称", "贴图"} from the boss name pool by level band; quality and prefix are unused.
    engine::Dictionary _生成Boss名称(int64_t 等级, std::string_view 品质 = {}, std::string_view 称号前缀 = {}) const;

    // ---- Formulas
    static double _等级乘数(int64_t 等级);
    static double _攻击等级倍率(int64_t 等级);
    static double _Boss攻击等级倍率(int64_t 等级);
    static std::string _等级转名称段(int64_t 等级);
    static int64_t _等级品质上限(int64_t 等级);
    static bool _等级匹配区间(int64_t 等级, std::string_view 区间);
    static int64_t 生命成长(int64_t 等级);
    // The quality's rank in 品质顺序, or -1.
    static int64_t 品质等级(std::string_view 品质);
    std::string _按权重选择品质(int64_t 上限 = 2) const;
    // {"名称", "简称", "贴图"}; the title prefix is not used.
    engine::Dictionary _生成怪物名称(int64_t 等级, std::string_view 品质, std::string_view 称号前缀 = {}) const;
    static engine::Dictionary _合并修饰器效果(const engine::Array& 效果列表);
    static int64_t _获取难度攻击范围加成();
    static int64_t _获取难度寻敌范围加成();
    // Whole-number text of an id: 2 and 2.0 give "2"; text stays as it is.
    static std::string 编号文本(const engine::Variant& 编号);

    // ---- Tables, for the life of one fight scene
    std::unordered_map<std::string, 怪物模板> 怪物配置表;
    // Known template ids in file order (for the missing-template line).
    std::vector<std::string> 模板顺序;
    std::unordered_map<std::string, engine::Dictionary> Boss配置表;
    std::unordered_map<std::string, 品质条目> 品质乘数表;
    double 等级成长率 = 0.1;
    std::vector<名称段> 名称列表;
    engine::Dictionary 种族池;
    std::unordered_map<std::string, std::vector<std::string>> 品质前缀池;
    engine::Dictionary Boss名称列表;
    engine::Array Boss列表;
    engine::Dictionary 特殊怪物属性;

    int64_t 地图等级下限 = 1;
    int64_t 地图等级上限 = 10;
    engine::Array _可选怪物IDs缓存;
    std::deque<std::string> _强制品质队列;
    static const std::vector<std::string>& 品质顺序();

    // Special-event chances; a chest chance below 0 means the file was not read yet.
    double Boss出现概率 = 0.2;
    double 宝箱怪出现概率 = -1.0;
    double 宝石怪物出现概率 = -1.0;
    double 传送门怪物概率 = 1.0;
    double 裂隙传送门概率 = 1.0;

    // ---- Map-talent bonuses of a normal fight (all 0 until computed)
    void _计算地图天赋加成();
    engine::Dictionary _地图天赋加成;
    int64_t _地图天赋_怪物数量加成 = 0;
    double _地图天赋_经验加成 = 0;
    double _地图天赋_灵石加成 = 0;
    double _地图天赋_Boss概率加成 = 0;
    double _地图天赋_红装概率加成 = 0;
    double _地图天赋_特殊事件加成 = 0;
    double _地图天赋_遗物概率加成 = 0;
    double _地图天赋_蓝遗物概率加成 = 0;
    double _地图天赋_黄遗物概率加成 = 0;
    double _地图天赋_橙遗物概率加成 = 0;
    double _地图天赋_橙遗物_五词条加成 = 0;
    double _地图天赋_普通怪换界石_变经验几率 = 0;
    double _地图天赋_魔法怪换界石_变经验几率 = 0;
    double _地图天赋_Boss换界石_变经验几率 = 0;

    // ---- Special monsters: the chest and gem monsters (still targets that take one life a
    // hit) and the portal monster, a strengthened common monster whose death lets a wave out.
    // Each stands on a ring cell near the hero; the stage entry is not read.
    static constexpr std::string_view 传送门默认贴图 = "资源/地图场景贴图/怪物传送门.png";
    void _生成宝箱怪(const engine::Variant& 阶段 = engine::Variant());
    void _生成宝石怪物(const engine::Variant& 阶段 = engine::Variant());
    void _生成传送门怪物_开始时(const engine::Variant& 阶段 = engine::Variant());
    // A random free cell on the rings 3 to 6 (chest, gem) or 4 to 8 (portal monster) about the
    // hero in the eight compass directions; else the cached random free cell; (0, 0) without
    // a hero.
    engine::Vec2i _找宝箱生成格();
    engine::Vec2i _找传送门怪物生成格();
    // The cell at distance d from c in direction 度 (degrees), each coordinate rounded halves
    // away from zero from its double value.
    static engine::Vec2i _环上格子(engine::Vec2i 中心, int 距离, int 度);

    // ---- Portal waves: the dead portal monster's cell pours out monsters, one a step, a step
    // at least 0.1 s after the one before, while the fight runs.
    engine::Vec2i _传送门位置;
    int64_t _传送门待生成数 = 0;
    int64_t _传送门已生成数 = 0;
    std::vector<engine::Vec2i> _传送门候选位置列表;
    int64_t _传送门位置索引 = 0;
    void _on_传送门怪物被击杀(单位核心* 角色);
    // {low, high} of the wave size by 地图等级上限.
    std::pair<int64_t, int64_t> _获取传送门怪物生成范围() const;
    void _收集传送门候选位置(engine::Vec2i 中心, int64_t 需要数量, const std::vector<engine::Vec2i>& 已占用 = {});
    // The frame's pacing of a wave under way: adds the time, and at 0.1 s takes one step.
    void _推进传送门波次(double delta);
    // One wave monster for the target cell ((-1, -1) for none); null when no cell was found.
    怪物通用脚本* _生成单个额外怪物(engine::Vec2i 传送门位置, engine::Vec2i 目标位置 = engine::Vec2i(-1, -1));

private:
    struct 配置 {
        std::unordered_map<std::string, 怪物模板> 模板;
        std::vector<std::string> 顺序;
        std::unordered_map<std::string, engine::Dictionary> Boss模板;
        std::unordered_map<std::string, 品质条目> 品质;
        double 成长率 = 0.1;
        std::vector<名称段> 名称;
        engine::Dictionary 种族;
        std::unordered_map<std::string, std::vector<std::string>> 前缀;
        engine::Dictionary Boss名称;
        engine::Array Boss;
    };
    // Reads the monster file into a fresh table set; false (error logged) when it does not load.
    static bool _读取怪物配置(配置& 出);
    void _采用(配置&& 新);
    // Reads the special-events file into the chances; false (error logged) when it does not load.
    bool _读取特殊事件();

    // Free cells in column order, leaving out those in 除外 (a call's answer so far).
    void _收集空格子(std::vector<engine::Vec2i>& 出, const std::vector<engine::Vec2i>& 除外) const;
    engine::Node* _角色层() const;

    // Monsters made while the fight has no character layer: listed but outside the scene, so
    // the manager owns them until it goes.
    std::vector<std::unique_ptr<engine::Node>> _无层单位;
    // Adds the made boss to the fight on its cell (its death connected, listed, the sound
    // played), or frees it with the message when its cell is off the map.
    bool _放置Boss(怪物_boss* boss);
    bool _已进入 = false;
    // The stats entry of a special kind, or null when it is missing or empty.
    const engine::Dictionary* 特殊条目(std::string_view 键) const;
    // Chest and gem monsters: a still target from its stats entry.
    怪物通用脚本* 生成静止特殊怪(const engine::Dictionary& 条目, std::string_view 默认名称, int64_t 等级);
    void _掉落宝箱怪奖励(单位核心* 怪物);
    void _掉落宝石怪物奖励(单位核心* 怪物);
    void _掉落Boss奖励(单位核心* 怪物);
    // A made monster joins the fight: under the character layer (or kept by the manager when
    // there is none), onto the cell, its death connected, listed.
    void _放置怪物(怪物通用脚本* 怪物, engine::Vec2i 格子);
};
