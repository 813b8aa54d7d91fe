#pragma once
// GlobalData: the one owner of all game state for the life of the process. Screens, the fight
// and the services read and write its members directly, call its operations, save the shard
// they changed and tell others through EventBus.
//
// The header is laid out by member group. Each group's operations live in their own source
// file (全局数据_<group>.cpp), so that a group can grow without touching the others.
//
// Bonus sources (equipment and relic, rebirth, talents, titles, wings, aura) are the plug
// points of the player record: each 累加… function walks its source once and feeds every
// value to a collector. The same walk serves the Bonus dictionary (获取…) and the player's
// typed getters. Until a group is built its source adds nothing.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/scene/Node.h"
#include "game/加成收集器.h"
#include "game/光环数值.h"
#include "game/玩家数据.h"

class GlobalData : public engine::Node {
public:
    // The name under the tree root ("/root/GlobalData").
    static constexpr std::string_view 节点名 = "GlobalData";

    GlobalData();
    ~GlobalData() override;
    std::string_view class_name() const override { return "GlobalData"; }

    // The live singleton, or nullptr.
    static GlobalData* instance();

    void _process(double delta) override;

    // ======================================================================================
    // Version and start-up
    // ======================================================================================
    static constexpr std::string_view 游戏版本号 = "0.3.1";
    static constexpr std::string_view 游戏版本代码 = "00301";
    // Whether the main screen has loaded the current slot's save in this process.
    bool _已初始化 = false;

    // Returns the runtime members to their start values (region reselect).
    void 重置运行时数据();
    // Handler of RemoteConfig's "配置拉取完成".
    void _on_远程配置拉取完成(bool 成功);
    // Connects the handler above to RemoteConfig once.
    void 连接远程配置();

    // Start-up step 3, once per process: the data tables in their fixed order, the newbie start
    // of the current slot, then the remote-configuration subscription.
    void 启动();
    bool 已启动() const { return _已启动; }
    // Grants the starter goods once per slot, guarded by the marker file in the slot folder.
    void _检测新手开局();
    // The grant's shards and marker. Held back (and done later by 写入新手开局) while the user
    // folder may not be written yet.
    void 写入新手开局();
    bool 新手开局待写入() const;
    // A prefix and a suffix of the nickname tables: four characters.
    static std::string _生成随机昵称();
    static constexpr std::string_view 新手标记文件名 = "新手奖励已发放.sav";
    // The marker of a slot, relative to the per-user folder.
    static std::string 新手标记路径(int64_t 槽位);

    // ======================================================================================
    // Player record and its forwarding members
    // ======================================================================================
    PlayerData 玩家;

    int64_t 玩家等级上限() const { return 玩家.获取等级上限(); }
    int64_t 玩家等级() const { return 玩家.等级(); }
    void 设置玩家等级(int64_t v) { 玩家.设置等级(v); }
    int64_t 等级() const { return 玩家.等级(); }
    void 设置等级(int64_t v) { 玩家.设置等级(v); }
    int64_t 当前生命() const { return 玩家.当前生命值; }
    void 设置当前生命(int64_t v) { 玩家.当前生命值 = v; }
    int64_t 玩家生命值() const { return 玩家.当前生命值; }
    void 设置玩家生命值(int64_t v) { 玩家.当前生命值 = v; }
    int64_t 最大生命() const { return 玩家.获取最大生命(); }
    void 设置最大生命(int64_t v) { 玩家.基础生命 = v; }
    int64_t 当前灵力() const { return 玩家.当前灵力(); }
    void 设置当前灵力(int64_t v) { 玩家.设置当前灵力(v); }
    int64_t 最大灵力() const { return 玩家.获取灵力上限(); }
    void 设置最大灵力(int64_t v) { 玩家.最大灵力 = v; }
    int64_t 当前经验() const { return 玩家.当前经验; }
    void 设置当前经验(int64_t v) { 玩家.当前经验 = v; }
    // A fresh roll on every read.
    int64_t 玩家攻击力() const { return 玩家.获取攻击力(); }
    void 设置玩家攻击力(int64_t v) { 玩家.基础攻击最小值 = v; }
    int64_t 攻击力() const { return 玩家.获取攻击力(); }
    void 设置攻击力(int64_t v) { 玩家.基础攻击最小值 = v; }
    int64_t 玩家防御力() const { return 玩家.获取防御力(); }
    void 设置玩家防御力(int64_t v) { 玩家.基础防御 = v; }
    int64_t 防御力() const { return 玩家.获取防御力(); }
    void 设置防御力(int64_t v) { 玩家.基础防御 = v; }
    int64_t 攻击范围() const { return 玩家.获取攻击范围(); }
    void 设置攻击范围(int64_t v) { 玩家.基础攻击范围 = v; }
    int64_t 攻击目标数() const { return 玩家.获取攻击目标数(); }
    void 设置攻击目标数(int64_t v) { 玩家.基础攻击目标数 = v; }
    int64_t 转生次数() const { return 玩家.转生次数; }
    void 设置转生次数(int64_t v) { 玩家.转生次数 = v < 0 ? 0 : v; }

    int64_t 获取经验上限() const { return 玩家.获取经验上限(); }

    // ======================================================================================
    // Item catalogue
    // ======================================================================================
    engine::Dictionary 物品名称表;
    engine::Dictionary 换界石配置表;
    engine::Dictionary 材料配置表;
    engine::Dictionary 宝石配置表;
    engine::Dictionary 物品堆叠上限表;
    engine::Dictionary _特殊物品配置表;  // one built-in entry, "upgrade_card"

    // Loads the whole catalogue (item names, stones, materials, stack limits, gems).
    void _加载物品名称表();
    // Definitions by id, or an empty map. The stone, material and gem lookups load the
    // catalogue again first when their own table is empty.
    engine::Dictionary _查找换界石配置(std::string_view id);
    engine::Dictionary _查找材料配置(std::string_view id);
    engine::Dictionary _查找宝石配置(std::string_view id);
    engine::Dictionary _查找特殊物品配置(std::string_view id) const;
    int64_t 获取物品堆叠上限(std::string_view id);
    // True when the id's stack limit comes from built-in values because its table did not read
    // at the last reading of the catalogue (missing, damaged, or not a list): the load-time
    // regrouping leaves such stacks as saved.
    bool 堆叠上限为替补(std::string_view id) const;
    bool _掉落物品表损坏 = false;
    bool _换界石表损坏 = false;
    // A gem instance id cut back to its catalogue id (the part before "_inst_", or before a
    // last "_" followed by eight hexadecimal digits); any other id as it is.
    static std::string_view 宝石目录ID(std::string_view id);

    // ======================================================================================
    // Bag and salvage settings
    // ======================================================================================
    engine::Array 背包物品;
    int64_t 装备唯一ID计数器 = 0;  // the counter inside instance ids; not saved
    static constexpr int64_t 装备上限 = 100;
    static constexpr int64_t 药剂上限 = 50;
    static constexpr int64_t 遗物上限 = 40;

    // The nine one-click salvage options, in the order they are tried.
    struct 自动分解选项 {
        std::string_view id;
        std::string_view 类型;
        std::array<std::string_view, 3> 品质;
        size_t 品质数;
    };
    static constexpr std::array<自动分解选项, 9> 自动分解规则 = {{
        {"equip_wby", "装备", {"白色", "蓝色", "黄色"}, 3},
        {"equip_orange", "装备", {"橙色"}, 1},
        {"equip_red", "装备", {"红色"}, 1},
        {"potion_wb", "药剂", {"白色", "蓝色"}, 2},
        {"potion_yellow", "药剂", {"黄色"}, 1},
        {"potion_orange", "药剂", {"橙色"}, 1},
        {"relic_wb", "遗物", {"白色遗物", "蓝色遗物"}, 2},
        {"relic_yellow", "遗物", {"黄色遗物"}, 1},
        {"relic_orange", "遗物", {"橙色遗物"}, 1},
    }};
    // Settings keys: "auto_decompose", "auto_decompose_white_relic", "auto_decompose_blue_relic",
    // "decompose_selections".
    bool 自动分解白蓝黄开关 = false;
    bool 自动分解白色遗物开关 = false;
    bool 自动分解蓝色遗物开关 = false;
    engine::Dictionary 一键分解勾选状态;  // option id to flag

    // Adds units of an item. Equipment data, or the types "药剂", "宝石" and "遗物", make one
    // unique entry per unit; anything else stacks. The arguments after the equipment data
    // describe a potion (a relic takes them where its record lacks the key). Answers true
    // only when every unit was placed; a shortfall is logged.
    bool 添加物品(std::string_view 物品ID, std::string_view 物品名称, int64_t 数量, std::string_view 物品类型 = "材料",
                  const engine::Dictionary& 装备数据 = engine::Dictionary(),
                  const engine::Array& 药剂词条 = engine::Array(), std::string_view 药剂效果类型 = "",
                  int64_t 药剂恢复值 = 0, std::string_view 药剂图标 = "", std::string_view 药剂品质 = "白色",
                  std::string_view 药剂基础效果类型 = "百分比", int64_t 药剂基础效果值 = 0,
                  std::string_view 药剂基础效果名称 = "");
    bool 背包是否已满(std::string_view 物品ID = "", std::string_view 物品类型 = "材料");
    int64_t 获取分类物品数(std::string_view 分类);
    static int64_t 获取分类上限(std::string_view 分类);
    static int64_t 获取背包格子上限() { return 40; }
    // The category of an entry, or of a bare type ("材料" for anything unlisted).
    static std::string_view _获取物品分类(const engine::Dictionary& 物品);
    static std::string_view 类型分类(std::string_view 类型);

    // Sum of the counts of the entries whose "id" (else "编号") or "name" is the identifier.
    int64_t 获取物品数量(std::string_view 物品标识);
    std::string 获取物品名称(std::string_view 物品ID);
    // Takes the amount by id first, then by name, from the front. False for an amount of 0
    // or less, or when too few are held; nothing changes then.
    bool 消耗物品(std::string_view 物品标识, int64_t 数量);
    bool 移除物品(std::string_view 物品标识, int64_t 数量) { return 消耗物品(物品标识, 数量); }

    // Spirit stones, the item "stone_001". The counter and "灵石获得" count what was placed.
    void 增加灵石(int64_t 数量);
    // Counts stones that already entered the bag another way (a fight's pickup) as gained:
    // the lifetime counter and "灵石获得". Nothing for 0 or less.
    void 记入获得灵石(int64_t 数量);
    bool 消耗灵石(int64_t 数量);
    int64_t 获取灵石() { return 获取物品数量("stone_001"); }
    int64_t 获取复活石数量() { return 获取物品数量("revive_stone"); }
    bool 消耗复活石(int64_t 数量 = 1);
    // Consumes one of each modifier stone chosen for the map: {"已消耗", "缺少", "缺少位置"}, the
    // last the positions in 当前修饰器石头ID of the stones the bag could not give.
    engine::Dictionary 消耗当前修饰器换界石();

    // Relic salvage: the number salvaged.
    int64_t 批量分解遗物(const engine::Array& 品质列表 = engine::Array());
    static int64_t 遗物分解灵石数(std::string_view 品质);
    void _自动分解新增白色遗物();
    void _自动分解新增蓝色遗物();
    // Schedules the salvage that the switches ask for a new entry; answers whether one was.
    bool _检查并自动分解(const engine::Dictionary& 条目);

    // One payout: what a salvage, a refund or a reward adds. Stackable unless 独立条目 (the
    // unique-entry road of 添加物品: equipment data, or a potion, gem or relic), where each
    // unit takes one entry of the category.
    struct 放入项 {
        std::string_view id;
        std::string_view 类型;
        int64_t 数量;
        bool 独立条目 = false;
    };
    // Whether every unit of every payout would be placed by 添加物品, one call per payout in
    // the given order, with the bag as it stands. "药剂", "宝石" and "遗物" (and any payout marked
    // 独立条目) take one entry per piece; every other type stacks. Changes nothing.
    bool 可全部放入(std::initializer_list<放入项> 项目) {
        return 可全部放入(std::span<const 放入项>(项目.begin(), 项目.size()));
    }
    // The same for a list built at run time (the rewards of a quest).
    bool 可全部放入(std::span<const 放入项> 项目);
    // The largest quantity, 0 to 请求, of one payout that 可全部放入 accepts: what 添加物品 would
    // really take, so a purchase can charge exactly for what fits.
    int64_t 可放入数量(std::string_view id, std::string_view 类型, int64_t 请求, bool 独立条目 = false);

    // Saves the inventory shard (the one save road of the bag and the salvage rules).
    virtual void _保存背包分片();
    // Entries are indexed by identity, id, name and category. A caller that rewrites the
    // "id", "name", "type" or "category" of an entry in place calls this afterwards;
    // removing, adding and replacing entries or the whole list needs no call.
    void 背包索引失效();
    // Removes the entries at these positions (ascending) in one pass.
    void 移除背包条目(std::span<const size_t> 位置);

private:
    // Bag internals (全局数据_背包.cpp).
    struct 背包索引;
    std::shared_ptr<背包索引> _背包索引;
    背包索引& _同步背包索引();
    int64_t _放入物品(std::string_view 物品ID, std::string_view 物品名称, int64_t 数量, std::string_view 物品类型,
                      const engine::Dictionary& 装备数据, const engine::Array& 药剂词条,
                      std::string_view 药剂效果类型, int64_t 药剂恢复值, std::string_view 药剂图标,
                      std::string_view 药剂品质, std::string_view 药剂基础效果类型, int64_t 药剂基础效果值,
                      std::string_view 药剂基础效果名称);
    int64_t _从后消耗(std::string_view id, std::string_view 名称, int64_t 数量);
    int64_t _增加灵石(int64_t 数量);
    int64_t _自动分解新增遗物(std::string_view 品质, int64_t 单价);

public:

    // ======================================================================================
    // Equipped slots
    // ======================================================================================
    engine::Dictionary 已装备栏;  // slot name to the worn record

    // Bonus sources: worn equipment (every slot but "遗物") and the worn relic.
    virtual void 累加装备属性加成(加成收集器& 收集);
    virtual void 累加遗物加成(加成收集器& 收集);
    engine::Dictionary 获取装备属性加成();
    engine::Dictionary 获取遗物加成();

    // Wears a piece from the bag (or from elsewhere when no bag entry id is given). The old
    // piece goes back to the bag; the equip is refused, and nothing changes, when the level
    // is too high, when a given bag entry is not found, or when the old piece would not fit.
    bool 装备物品(std::string_view 槽位, const engine::Dictionary& 装备数据, std::string_view 背包条目ID = "");

    // The equipment slot a record belongs in: its "slot", else its "部位", else what its kind
    // tells (a weapon type means the weapon; else the slot folder of its icon). Empty when
    // nothing tells. The starter pieces carry "部位" only.
    static std::string 装备部位(const engine::Dictionary& 记录);
    // The slot a bag entry's piece belongs in: that of its record, else the entry's own "slot".
    static std::string 背包条目部位(const engine::Dictionary& 条目);
    // Mends a loaded save: a piece worn in a slot that is not its own goes to its own slot when
    // that is empty, else back to the bag (it stays where it is when the bag is full, so
    // nothing is lost), and bag entries take their record's slot. One log line when anything
    // moved; answers the number of pieces and entries mended.
    int64_t 修复错位装备();

    // Enhancement paid from the bag: "enhance_stone" and spirit stones. The record is the
    // caller's own (its "强化等级" changes in place). Results as 装备强化 gives them.
    engine::Dictionary 背包执行强化(engine::Dictionary 装备);
    // Resets and pays the refund into the bag; refused with a message when it would not fit.
    engine::Dictionary 背包重置强化(engine::Dictionary 装备);

    // ======================================================================================
    // Skills
    // ======================================================================================
    engine::Array 全部功法数据;
    engine::Array 已学习功法;
    engine::Array 已装备功法;  // by slot: 0 basic attack, 1 active, 2 passive method, 3 aura
    engine::Dictionary 已解锁功法ID;
    engine::Dictionary 槽位宝石记忆;  // "<slot>_<skill id>" to the two sockets
    engine::Dictionary 品质稀有度映射{{"白色", "普通"}, {"蓝色", "稀有"}, {"黄色", "史诗"}};
    static constexpr int64_t 功法槽位数 = 4;
    static constexpr std::string_view 默认主动技能ID = "active_mag_001";

    // Loads the catalogue "数据/功法.json", resolving "costs_ref" into each skill's own costs.
    void _加载功法数据();
    bool 检查功法解锁(std::string_view 功法ID) const;
    // Puts the record itself into a slot. Unless forced (loading): the slot's gem memory is
    // forgotten for a replaced skill and restored into the record for a returning one, and the
    // change goes into the operation log.
    void 装备功法(int64_t 槽位, engine::Dictionary 功法, bool _强制 = false);
    void 卸下功法(int64_t 槽位, bool _强制 = false);
    // The fireball into an empty slot 1 (each fight start).
    void 确保主动技能默认装备();
    bool 检查等级是否满足(int64_t 需求等级) const;
    bool 检查解锁材料是否足够(const engine::Dictionary& 材料);
    // Unlocks one skill, consuming _材料列表 or, when that is empty, its "unlock_materials".
    bool 消耗材料解锁功法(std::string_view 功法ID, const engine::Dictionary& _材料列表 = {});
    // Unlocks every enabled skill whose level and materials allow it.
    void 自动解锁功法();
    // A new hero's skills: the learned list becomes every enabled skill of the catalogue that
    // needs level 1 at most, each a deep copy, and nothing else.
    void 学习初始功法();
    bool 宝石是否已装备(const engine::Dictionary& 宝石物品) const;
    std::string 获取宝石装备功法名(const engine::Dictionary& 宝石物品) const;
    // 8 random lowercase hexadecimal characters.
    static std::string _生成随机八位字符();
    std::string _品质转稀有度(std::string_view 品质) const;
    // "攻击功法", "主动技能", "心法", "光环功法", else "槽位N" (N the index plus 1).
    static std::string 功法槽位名称(int64_t 槽位);
    // The skill record of a slot, or nullptr for an empty or missing slot.
    const engine::Dictionary* 槽位功法(int64_t 槽位) const;

    // ======================================================================================
    // Titles, wings, pets and aura
    // ======================================================================================
    engine::Array 称号表;
    std::string 当前佩戴称号;
    std::string 当前佩戴特殊称号;
    engine::Array 已拥有特殊称号;
    engine::Dictionary 特殊称号加成缓存;
    engine::Array 已拥有翅膀;
    engine::Dictionary 翅膀配置表;
    engine::Dictionary 灵宠配置表;
    engine::Dictionary 灵宠技能表;
    engine::Array 已拥有灵宠;
    engine::Dictionary 当前灵宠;  // the following pet; empty for none

    // Start-up loaders (direct reads of the packaged files).
    void _加载灵宠配置();
    void _加载灵宠技能表();
    void _加载称号数据();
    void _加载翅膀配置();

    // Titles.
    engine::Dictionary 获取称号数据(std::string_view 称号ID) const;
    // The name of the level title a level earns ("炼气期" when none does).
    std::string 获取当前称号(int64_t 等级) const;
    // The id of the level title with the lowest unlock level, or "".
    std::string _获取最基础称号ID() const;
    std::string 获取佩戴称号名称() const;
    std::string 获取佩戴特殊称号名称() const;
    // Wears a level or special title by id; "" takes both off.
    void 佩戴称号(std::string_view 称号ID);
    engine::Dictionary _获取特殊称号加成(std::string_view 称号ID) const;
    // The "加成" of the best title (any kind) that the level reaches, {} when none.
    engine::Dictionary 获取称号加成(int64_t 等级) const;
    // Hands the worn special title's name to the cloud-save add-on, when it offers that.
    void _同步特殊称号到服务器(std::string_view 称号名称);

    // Pets.
    engine::Dictionary 获取灵宠配置(std::string_view 灵宠ID);
    engine::Dictionary 获取灵宠技能(std::string_view 技能ID);
    engine::Array 获取灵宠技能列表(const engine::Dictionary& 灵宠);
    void 设置跟随灵宠(const engine::Dictionary& 灵宠);
    void 取消灵宠跟随();
    static bool _灵宠已在列表(const engine::Array& 列表, std::string_view 灵宠ID);

    // Wings.
    engine::Dictionary 获取翅膀配置(std::string_view 翅膀ID);

    // Account: owned pets, wings and special titles from the add-on's account data.
    void 同步账号数据(const engine::Dictionary& 账号);
    void 同步特殊称号数据(const engine::Dictionary& 数据);

    // Bonus sources: the worn level and special titles, the owned wings.
    virtual void 累加佩戴称号加成(加成收集器& 收集);
    virtual void 累加翅膀加成(加成收集器& 收集);
    engine::Dictionary 获取佩戴称号加成();
    engine::Dictionary 获取翅膀加成();
    // The aura skill of loadout slot 3.
    virtual 光环数值 获取光环数值();
    int64_t 获取光环生命加成百分比();
    engine::Dictionary 获取光环攻击加成();  // {"固定": whole, "百分比": fraction}
    engine::Dictionary 获取光环防御加成();
    double 获取光环闪避加成();

    // ======================================================================================
    // Rebirth
    // ======================================================================================
    engine::Dictionary 转生配置表;
    int64_t 转生所需等级 = 100;

    // Bonus source: the rebirth bonus at the player's rebirth count.
    virtual void 累加转生属性加成(加成收集器& 收集);
    engine::Dictionary 获取转生属性加成();

    void _加载转生配置();
    // The Bonus dictionary of a rebirth count ({} for 0 or less).
    engine::Dictionary 获取指定转生次数加成(int64_t 次数);
    void 累加指定转生次数加成(int64_t 次数, 加成收集器& 收集);
    // The level the next rebirth needs: (count + 1) x the step.
    int64_t 转生需求等级() const;
    bool 可以转生() const;
    // One rebirth, without testing the requirement; answers the new count.
    int64_t 执行转生();
    // Rebirths while allowed (at most 10000); answers how many were done.
    int64_t 执行连续转生();
    void 重置转生();
    // "%d级" up to 100, else "%d转%02d级".
    static std::string 格式化等级显示(int64_t 绝对等级);
    // The level step in force (a step below 1 counts as 100).
    int64_t 有效转生所需等级() const;
    // The steps of one rebirth before its save; the event, record and log line after it.
    int64_t _转生一次(bool& 天赋奖励);
    void _转生完成(int64_t 次数, bool 天赋奖励);

    // ======================================================================================
    // Talents
    // ======================================================================================
    engine::Dictionary 天赋配置表;
    engine::Dictionary 玩家天赋数据;
    engine::Array 人物天赋分类列表;

    // Bonus source: the learned talents.
    virtual void 累加天赋属性加成(加成收集器& 收集);
    engine::Dictionary 获取天赋属性加成();

    // Reads the map tree, merges the character trees and prepares the talent data.
    void _加载天赋配置();
    void _加载人物天赋树();
    void _初始化玩家天赋数据();
    void _纠正天赋点历史数据();
    int64_t 获取人物天赋点() const;
    int64_t 获取地图天赋点() const;
    int64_t 获取天赋等级(std::string_view 天赋id) const;
    // Spirit stones of reaching a map talent level: 20000, 30000, 50000, then 0.
    static int64_t 获取地图天赋灵石消耗(int64_t 目标等级);
    bool 升级天赋(std::string_view 天赋id);
    bool 重置地图天赋();
    bool 重置人物天赋();
    double 获取地图天赋经验加成百分比();
    // The node list of a category, or of the map tree for "地图天赋".
    engine::Array 获取天赋列表(std::string_view 分类名) const;
    // Grants the rebirth reward when due; {} when none.
    engine::Dictionary 检查天赋奖励();
    // {"人物天赋点", "地图天赋点", "触发次数"} of a rebirth count.
    engine::Dictionary 计算天赋奖励(int64_t 次数) const;
    int64_t 获取下一次天赋奖励转生次数() const;

    // ======================================================================================
    // Difficulty
    // ======================================================================================
    int64_t 难度档位 = 1;  // "difficulty"
    engine::Array 难度名称列表{"简单", "普通", "困难", "噩梦", "折磨", "吊炸天", "我不活了"};
    engine::Dictionary 难度Buff表;  // tier number (as text) to the Difficulty tier
    static constexpr int64_t 最终地图编号 = 15;

    // Loads the difficulty table through the remote configuration.
    void _加载难度配置();
    // The chosen tier, clamped; tier 1 when missing; a built-in tier for an empty table.
    engine::Dictionary 获取难度Buff();
    // The name of 难度档位 in 难度名称列表 (clamped to it), "?" for an empty list.
    std::string 获取难度名称() const;
    engine::Array 获取当前难度开放地图();
    bool 是否最终地图() const { return 当前地图索引 == 最终地图编号; }
    // {"复活石": whole, "灵石": whole, "经验": real percent}.
    engine::Dictionary 获取死亡惩罚();

    // ======================================================================================
    // Fight set-up, modes and map settings
    // ======================================================================================
    int64_t 当前地图索引 = 0;
    int64_t 当前关卡序号 = 1;
    engine::Dictionary 当前战斗关卡;
    bool 返回时打开战斗面板 = false;
    int64_t 上次选择地图索引 = 0;  // "last_map_index"
    int64_t 战斗开始毫秒 = 0;
    bool 旋风斩激活 = false;
    int64_t 旋风斩槽位 = -1;
    bool 使用自定义等级 = false;     // "use_custom_level"
    int64_t 自定义怪物等级 = 1000;  // "custom_monster_level"
    bool 木桩测试模式 = false;
    int64_t 木桩强度等级 = 0;
    bool 世界Boss模式 = false;
    engine::Dictionary 当前世界Boss配置;
    int64_t 世界Boss剩余挑战次数 = -1;
    int64_t 世界Boss每日挑战上限 = 3;
    engine::Array 当前地图修饰器;
    engine::Array 当前修饰器石头ID;
    bool 修饰器保存开关 = false;     // "modifier_save_enabled"
    engine::Array 已保存修饰器槽位;  // "last_modifiers": one {"stone_id"} per slot
    engine::Array 药剂冷却计时;  // reals
    bool 矩形地图开关 = false;
    bool 圆形地图开关 = true;
    static constexpr int64_t 地图最小尺寸 = 10;
    static constexpr int64_t 地图最大尺寸 = 50;
    static constexpr int64_t 地图默认尺寸 = 20;
    int64_t 怪物数量额外增加 = 10;
    // K of the defence curve defence / (defence + K).
    static constexpr int64_t 减伤系数 = 88000;
    bool 显示碰撞体积 = false;  // "show_collision"; only stored and restored
    engine::Array 集市奖励已领取{false, false, false};
    int64_t 集市奖励2双倍阶段 = 0;

    // 15: percentage points added to the chance of a wild boss.
    int64_t 获取野生Boss几率加成() const { return 15; }

    // ======================================================================================
    // Player switches (saved in the settings shard)
    // ======================================================================================
    // Settings keys in quotes; members without one are not saved.
    bool 自动战斗开关 = true;  // "auto_battle"
    bool 自动攻击开关() const { return 自动战斗开关; }
    void 设置自动攻击开关(bool v) { 自动战斗开关 = v; }
    bool 自动刷图开关 = false;  // "auto_loop"
    bool 自动普攻开关 = true;
    int64_t 倍速档位 = 2;  // "speed_level", 1 to 3
    static constexpr bool 倍速功能开关 = true;
    bool 新手引导已完成 = false;  // "tutorial_completed"
    bool 自动技能开关 = false;        // "auto_skill"
    bool 自动复活开关 = false;        // "auto_revive"
    bool 自动喝药开关 = false;        // "auto_potion"
    double 自动喝药生命阈值 = 0.5;    // "auto_potion_hp_threshold", a fraction
    double 自动喝药灵力阈值 = 0.3;    // "auto_potion_mp_threshold"
    bool 屏蔽伤害数字 = false;        // "hide_damage_numbers"
    bool 屏蔽特效 = false;            // "hide_effects"
    bool 隐藏翅膀 = false;            // "hide_wings"
    bool 开启软键盘 = true;           // "soft_keyboard"
    static constexpr std::string_view 运行模式开关 = "单机";
    std::string 运行模式{运行模式开关};
    bool 单机模式() const { return 运行模式 == 运行模式开关; }

    // The highest speed level the fight may use.
    int64_t 获取最大倍速档位() const { return 倍速功能开关 ? 3 : 1; }

    // ======================================================================================
    // Account data and lifetime counters (stored once per device)
    // ======================================================================================
    engine::Dictionary 账号数据;
    std::string 账号UUID;

    // The account dictionary of a new device.
    static engine::Dictionary 默认账号数据();

    // Each counter reads one key of 账号数据 (its default when missing) and a write sets it.
    int64_t 登录天数() const;
    void 设置登录天数(int64_t v);
    int64_t 最高通关关卡() const;
    void 设置最高通关关卡(int64_t v);
    // A map cleared raises the highest cleared number to its "编号"; the dummy ground and the
    // world boss, which have none, leave it.
    void 记录通关关卡(const engine::Dictionary& 地图);
    engine::Dictionary 关卡记录() const;
    void 设置关卡记录(const engine::Dictionary& v);
    int64_t 累计击杀() const;
    void 设置累计击杀(int64_t v);
    int64_t 累计死亡() const;
    void 设置累计死亡(int64_t v);
    int64_t 累计通关() const;
    void 设置累计通关(int64_t v);
    int64_t 累计普通怪击杀() const;
    void 设置累计普通怪击杀(int64_t v);
    int64_t 累计魔法怪击杀() const;
    void 设置累计魔法怪击杀(int64_t v);
    int64_t 累计稀有怪击杀() const;
    void 设置累计稀有怪击杀(int64_t v);
    int64_t 累计boss击杀() const;
    void 设置累计boss击杀(int64_t v);
    int64_t 累计宝箱怪击杀() const;
    void 设置累计宝箱怪击杀(int64_t v);
    int64_t 累计宝石怪击杀() const;
    void 设置累计宝石怪击杀(int64_t v);
    int64_t 累计消耗灵石() const;
    void 设置累计消耗灵石(int64_t v);
    int64_t 累计获得灵石() const;
    void 设置累计获得灵石(int64_t v);
    int64_t 累计复活次数() const;
    void 设置累计复活次数(int64_t v);
    int64_t 累计分解装备() const;
    void 设置累计分解装备(int64_t v);
    int64_t 累计使用药剂() const;
    void 设置累计使用药剂(int64_t v);
    double 累计游戏时间() const;
    void 设置累计游戏时间(double v);
    std::string 上次通关地图() const;
    void 设置上次通关地图(std::string_view v);
    double 上次通关用时() const;
    void 设置上次通关用时(double v);

    // ======================================================================================
    // Logs and run statistics
    // ======================================================================================
    engine::Array 操作记录列表;
    static constexpr int64_t 操作记录最大条数 = 200;
    static constexpr std::string_view 运行日志文件名 = "run_log.txt";
    static constexpr int64_t 运行日志最大字节 = 64 * 1024;
    engine::Dictionary 本局掉落统计;
    engine::Dictionary 本局消耗统计;

    // "run_log.txt" in the per-user folder.
    std::string 运行日志路径() const;
    // Stamps the line now and hands it to the writer thread, which appends it to the file it
    // keeps open and cuts the file past 运行日志最大字节 (keeping its last 80 %). No frame
    // waits on the disk for it.
    // Until the user folder may be written (the privacy agreement), the lines wait in memory
    // and go to the file, in order, once it may.
    void 记录运行日志(std::string_view 内容);
    void _写出暂存运行日志();
    // Waits until every line logged before is in the file.
    void 刷新运行日志() const;
    // The last 最大字符 characters of the run log ("" when there is none); sees every line
    // logged before it.
    std::string 读取运行日志尾部(int64_t 最大字符 = 8000) const;
    void 记录操作(std::string_view 类型, std::string_view 内容);
    // A deep copy of every record, oldest first; the list is emptied.
    engine::Array 取出操作记录();
    void 重置本局掉落统计();
    // The clear timer of the map run, handed from one stage's fight scene to the next (not saved).
    double 通关计时器 = 0.0;
    void 累计本局消耗(std::string_view 名称, int64_t 数量);

private:
    bool _已启动 = false;
    std::string _暂存运行日志;
    // The newbie grant ran in memory while the user folder might not be written yet: its
    // shards and marker follow once it may.
    bool _新手开局待写入 = false;
    static GlobalData* instance_;
};
