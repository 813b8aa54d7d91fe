#pragma once
// The battle manager of one fight scene. This part holds the monster configuration: the
// monster file and the special monster stats read through RemoteConfig, the special-events
// chances, the making of a common monster from a template (level window, quality, name,
// stats, experience value, tags), the formulas, the merge of map-modifier effects and the
// map-talent bonuses.
//
// A reload (remote refresh) loads into fresh tables and swaps them in only when the monster
// file loads, so a failed refresh keeps the fight's monsters configured.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class 怪物通用脚本;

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
    std::string_view class_name() const override { return "战斗管理器"; }

    // ---- Loading
    void _加载怪物配置();
    void _加载特殊怪物属性();
    void _加载特殊事件配置();
    void 重新加载配置();
    bool 已加载() const { return !品质乘数表.empty(); }

    // ---- Making a common monster
    void _应用怪物配置(怪物通用脚本* 单位, const engine::Array& 候选IDs, const 批次参数& 预算);
    void _应用怪物配置(怪物通用脚本* 单位, const engine::Array& 候选IDs);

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
};
