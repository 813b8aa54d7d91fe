#pragma once
// The drop manager: decides what a killed monster leaves behind and answers with plain drop
// records. It builds no equipment and places nothing; the battle manager does that.
//
// The data files are turned into typed rows when they load, so a roll neither looks anything up
// in a dictionary nor allocates until it actually builds a drop record. The built-in rates of
// the equipment decision and the skill scrolls are constants.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class 掉落管理器 : public engine::Node {
public:
    // The tags the battle manager puts on a monster, with the defaults that apply when absent.
    struct 怪物标签 {
        int64_t 等级 = 1;
        std::string 品质 = "白色";
        bool 是Boss = false;
    };
    // Reads "level", "quality" and "is_boss" from the monster's metadata; no monster: defaults.
    static 怪物标签 读取怪物标签(const engine::Node* 怪物);

    // The equipment decision in typed form. The texts point at built-in constants.
    struct 装备决定 {
        bool 掉落 = false;
        std::string_view 品质;
        int64_t 等级 = 0;
        std::string_view 特殊品质;
    };

    // Where the rolls draw from. The default is the engine's process-wide generator; tests
    // install a scripted source to put a draw exactly on a boundary.
    struct 随机源 {
        virtual ~随机源() = default;
        virtual double 实数() = 0;                          // uniform in 0 .. 1
        virtual int64_t 整数(int64_t 低, int64_t 高) = 0;  // uniform, both bounds included
    };
    // nullptr restores the engine generator. The source must outlive its use.
    static void 设置随机源(随机源* 源);

    // Reads one data file by its packaged path: through the remote-configuration reader when
    // `经远程` is set, else straight from the packaged files. NIL means "no data".
    using 数据读取函数 = std::function<engine::Variant(const std::string& 路径, bool 经远程)>;

    掉落管理器();
    std::string_view class_name() const override { return "掉落管理器"; }

    // Replaces the data reader (before the node enters the tree, or before a reload).
    void 设置数据读取(数据读取函数 读取);

    // The tables load once the node is ready in a tree; a free-standing node has empty tables.
    void _ready() override;

    // ---- Operations the fight calls
    engine::Array 生成掉落(const engine::Node* 怪物);
    engine::Array 生成掉落(const 怪物标签& 怪物);
    engine::Array 生成灵石掉落(const engine::Node* 怪物);
    engine::Array 生成灵石掉落(const 怪物标签& 怪物);
    engine::Array 生成灵石掉落_静态(int64_t 等级, std::string_view 品质);
    int64_t 获取Boss灵石数量(int64_t 等级) const;
    engine::Array 生成宝石怪物掉落(int64_t 等级 = 1);
    engine::Array 生成功法残卷掉落(std::string_view 品质);
    engine::Dictionary 尝试生成装备掉落(const engine::Node* 怪物);
    engine::Dictionary 尝试生成装备掉落(const 怪物标签& 怪物);
    // The same decision without building a dictionary.
    装备决定 决定装备掉落(int64_t 等级, std::string_view 品质, bool 是Boss);
    // Needs no instance and no tables.
    static std::string_view 获取Boss红色特殊品质(int64_t 等级);
    // Clears every table and loads them again.
    void 重新加载配置();

    // ---- Read-only views of the loaded tables
    struct 物品定义 {
        std::string 编号;
        std::string 名称;
        std::string 分类;
        std::string 类型;  // the standard category of a drop record
        std::string 品质 = "白色";
        std::string 颜色 = "#FFFFFF";
        std::string 图标;
        bool 有图标 = false;
        std::string 描述;
        bool 有等级范围 = false;  // a range of two or more elements
        int64_t 等级下限 = 0;
        int64_t 等级上限 = 0;
        bool 有数量范围 = false;
        uint8_t 数量元素 = 0;  // elements present, at most 2 counted
        int64_t 数量0 = 0;
        int64_t 数量1 = 0;
        enum class 概率种类 : uint8_t { 数值, 按品质, 无 };
        概率种类 概率形式 = 概率种类::数值;
        double 概率 = 0.5;
        std::vector<std::pair<std::string, double>> 品质概率;
        double Boss概率 = 0.0;
        bool 有特殊事件 = false;
        std::string 特殊事件;
        bool 启用 = true;
        int64_t 权重 = 1;
        double 残卷份额 = 0.05;
        int32_t 宝石序号 = -1;  // its gem definition, -1 when none

        bool 等级符合(int64_t 等级) const { return !有等级范围 || (等级 >= 等级下限 && 等级 <= 等级上限); }
    };
    struct 宝石定义 {
        std::string 编号;
        std::string 类型;
        std::string 适用技能;
        engine::Variant 效果;
        int64_t 最大等级 = 10;
        engine::Variant 升级;
    };
    struct 段规则 {
        double 基础概率 = 0.35;
        int64_t 最大数量 = 2;
    };
    struct 灵石参数 {
        double 概率 = 0.0;
        int64_t 最少 = 1;
        int64_t 最多 = 1;
    };

    const std::vector<物品定义>& 材料列表() const { return _材料列表; }
    const std::vector<宝石定义>& 宝石配置表() const { return _宝石配置表; }
    const engine::Dictionary& 等级掉落规则() const { return _等级掉落规则; }
    // Band of a level: 0 "1-10", 1 "11-20", 2 "21-30" (every higher level).
    static int 等级转段(int64_t 等级);
    static std::string_view 段名(int 段);
    const 段规则& 段规则表(int 段) const { return _段规则[段 < 0 ? 0 : 段 > 2 ? 2 : 段]; }
    double 品质倍率(std::string_view 品质) const;
    灵石参数 计算灵石掉落参数(int64_t 等级, std::string_view 品质) const;
    double 计算材料掉落概率(const 物品定义& 定义, std::string_view 品质, bool 是Boss) const;

private:
    struct 灵石品质规则 {
        std::string 品质;
        double 概率 = 0.5;
        int64_t 最少 = 5;
        int64_t 最多 = 10;
    };

    engine::Variant _读取数据(const std::string& 路径, bool 经远程) const;
    static engine::Variant _远程读取JSON(const std::string& 路径);
    static engine::Variant _本地读取JSON(const std::string& 路径);
    void _写运行日志(std::string_view 内容) const;
    void _清空();
    void _加载();
    void _追加定义(const engine::Variant& 元素);
    void _整理规则();
    void _建立索引();

    engine::Dictionary _构建掉落条目(const 物品定义& 定义, int64_t 数量) const;
    engine::Array _构建灵石掉落列表(int64_t 数量) const;
    engine::Array _灵石掉落(const 灵石参数& 参数, bool 掷概率);
    std::string_view _处理Boss红色升级(std::string_view 品质, int64_t 等级, bool 是Boss);

    static double _实数();
    static int64_t _整数(int64_t 低, int64_t 高);

    数据读取函数 _数据读取;

    std::vector<物品定义> _材料列表;
    int32_t _灵石定义 = -1;                 // the index's answer for "stone_001"
    std::vector<uint32_t> _普通定义;        // definitions without "仅特殊事件", list order
    std::vector<uint32_t> _宝石怪物定义;    // "仅特殊事件" "gem_monster"
    int32_t _宝石材料 = -1;                 // first "宝石材料" of that set
    std::vector<uint32_t> _残卷定义;        // "rare_monster", enabled
    std::vector<宝石定义> _宝石配置表;

    engine::Dictionary _等级掉落规则;
    std::array<段规则, 3> _段规则{};
    std::vector<std::pair<std::string, double>> _品质倍率;
    bool _有灵石规则 = false;
    int64_t _灵石间隔 = 10;
    int64_t _灵石段上限 = 999999;
    std::vector<灵石品质规则> _灵石品质;
    int64_t _Boss灵石基础 = 500;
    int64_t _每段灵石 = 2;
    int64_t _Boss每段灵石 = 50;

    // Scratch for the material roll, kept to avoid an allocation per kill.
    std::vector<uint32_t> _候选;
    std::vector<uint32_t> _宝石池;

    std::string_view _当前特殊品质;

    static inline 随机源* s_随机源 = nullptr;
};
