// The five slot shards: what a save writes and what a load puts back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Variant.h"
#include "engine/io/UserDir.h"
#include "game/GrowthFixture.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/音频管理.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档外部接口.h"
#include "game/自动加载/存档管理器.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Json;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

// One-line JSON of a value, used in failure messages and to check that scramble() really changed
// the snapshot.
std::string text(const Variant& v) { return Json::write_compact(v); }

// The id doubles as the name, and final_stats holds the single stat given. The value is a double,
// so a whole number such as 30 is stored as a real.
Dictionary affix(std::string_view id, std::string_view key, double value) {
    return Dictionary{{"id", id}, {"name", id}, {"T级", "T2"}, {"final_stats", Dictionary{{key, value}}}};
}

// An Equipment record with two affixes and an enhancement level.
Dictionary equipment(std::string_view name, std::string_view slot, int64_t enhancement) {
    // The base stats mix an integer (120) and a real (1.5), so a round trip has to carry both
    // kinds of number.
    return Dictionary{
        {"name", name},
        {"等级", 50},
        {"icon", "资源/装备图标/武器/剑1.png"},
        {"slot", slot},
        {"quality", "橙色"},
        {"special_quality", "远古"},
        {"T级", "T2"},
        {"base_stats", Dictionary{{"攻击力", 120}, {"攻击速度", 1.5}}},
        {"词条", Array{affix("atk_pct", "攻击力_百分比", 12.5), affix("sw_whirl", "旋风增伤", 30)}},
        {"color", "#FF8C00"},
        {"强化等级", enhancement},
        {"weapon_type", "剑"},
        {"攻击类型", "近战"},
    };
}

// A unique bag entry as the bag builds it.
Dictionary unique_entry(std::string_view id, std::string_view name, std::string_view type, const Dictionary& data,
                        std::string_view quality, std::string_view slot) {
    // The type also fills category, and icon, color and special_quality are copied out of data.
    // With an empty data dictionary they become "", "#FFFFFF" and "", which is why the potion and
    // gem builders set their own icon afterwards. The keys category and _背包条目_id do not survive a
    // save, see reloaded().
    return Dictionary{
        {"id", id},
        {"_背包条目_id", id},
        {"name", name},
        {"count", 1},
        {"type", type},
        {"category", type},
        {"equip_data", data},
        {"slot", slot},
        {"quality", quality},
        {"icon", data.get_string("icon", "")},
        {"color", data.get_string("color", "#FFFFFF")},
        {"special_quality", data.get_string("special_quality", "")},
        {"锁定", false},
    };
}

// Builds on unique_entry() with an empty record, so equip_data is {} and the color stays
// "#FFFFFF". 基础效果值 is the number the potion tests follow; 恢复值 stays 0 beside it.
Dictionary potion_entry(std::string_view id, double base_value) {
    Dictionary e = unique_entry(id, "回春丹", "药剂", Dictionary(), "蓝色", "药剂");
    e.set("icon", "资源/药剂/回春丹.png");
    e.set("词条", Array{affix("heal_up", "回复量提升_百分比", 10)});
    e.set("效果类型", "heal_hp");
    e.set("恢复值", 0);
    e.set("基础效果类型", "百分比");
    e.set("基础效果值", base_value);
    e.set("基础效果名称", "生命回复");
    return e;
}

// Carries the gem fields that unique_entry() does not know, so a save that drops one of them shows
// up as a difference. 等级 is 3 and there is no level key; the load adds level from 等级.
Dictionary gem_entry() {
    Dictionary e = unique_entry("gem_damage_1_1a2b3c4d", "增伤宝石", "宝石", Dictionary(), "橙色", "武器");
    e.set("编号", "gem_damage_1");
    e.set("icon", "资源/宝石/增伤.png");
    e.set("color", "#e67e22");
    e.set("desc", "提高技能伤害");
    e.set("类型", "增伤");
    e.set("适用类型", "all");
    e.set("效果", Dictionary{{"伤害加成", 0.1}});
    e.set("最大等级", 10);
    e.set("升级", Dictionary{{"每级", 0.02}});
    e.set("等级", 3);
    return e;
}

// A relic as it is worn or wrapped in a bag entry. It has neither slot nor special_quality, so an
// entry built around it gets its special_quality from unique_entry()'s fallback.
Dictionary relic_record() {
    return Dictionary{
        {"id", "relic_12345"}, {"name", "攻击遗物"}, {"type", "遗物"}, {"quality", "黄色遗物"}, {"等级", 1},
        {"T级", ""}, {"效果类型", "被动"}, {"效果描述", "攻击 +40"}, {"基础效果名称", "攻击"},
        {"基础效果类型", "数值"}, {"基础效果值", 40}, {"基础持续时间", 0.0},
        {"词条", Array{affix("r_atk", "攻击力_固定", 40)}}, {"icon", "资源/遗物/默认遗物.png"}, {"color", "#FFD700"},
    };
}

// Holds the relic's data twice: the full record in equip_data, and the effect fields again at the
// top level. The affix list at the top is a deep copy, separate from the one inside the record.
Dictionary relic_entry() {
    Dictionary r = relic_record();
    Dictionary e = unique_entry("relic_12345_inst_1735689600_3", "攻击遗物", "遗物", r, "黄色遗物", "遗物");
    e.set("词条", r.get("词条").duplicate(true));
    e.set("效果类型", "被动");
    e.set("效果描述", "攻击 +40");
    e.set("恢复值", 0);
    e.set("基础效果类型", "数值");
    e.set("基础效果值", 40);
    e.set("基础效果名称", "攻击");
    return e;
}

Dictionary stack(std::string_view id, std::string_view name, int64_t count, std::string_view type,
                 std::string_view desc = "") {
    // A plain stack lacks slot, extra, equip_data, special_quality and 锁定; after a load these are
    // present with the defaults listed in reloaded().
    Dictionary e{{"id", id}, {"name", name}, {"count", count}, {"type", type},
                 {"icon", ""}, {"quality", "白色"}, {"color", "#FFFFFF"}};
    // An empty description leaves the key out altogether, so entries with and without desc both
    // pass through the save.
    if (!desc.empty()) e.set("desc", desc);
    return e;
}

// What a bag entry turns into through a save and a load: the bag's own bookkeeping keys are
// gone, the reader's defaults and the rarity are added.
Dictionary reloaded(Dictionary e) {
    // Works on a deep copy, because the callers pass entries of a bag they still hold for later
    // comparisons.
    e = e.duplicate(true);
    e.erase("category");
    e.erase("_背包条目_id");
    // What the writer puts in for a missing field.
    const Dictionary defaults{{"icon", ""},          {"quality", "普通"},    {"color", "#FFFFFF"},
                              {"extra", Dictionary()}, {"equip_data", Dictionary()}, {"special_quality", ""},
                              {"slot", ""},          {"锁定", false}};
    // Defaults go in only where the key is missing: a stack keeps its quality 白色, while an entry
    // with no quality at all becomes 普通.
    for (const auto& [k, v] : defaults) {
        if (!e.has(k)) e.set(k, v);
    }
    // Rarity follows from the exact quality text. A 蓝色 potion becomes 稀有 and a 黄色 one 史诗, but the
    // 橙色 sword becomes 普通, and so does the relic, since 黄色遗物 is not equal to 黄色.
    const std::string q = e.get_string("quality", "白色");
    e.set("rarity", q == "蓝色" ? "稀有" : q == "黄色" ? "史诗" : "普通");
    // Gems carry their level under two keys after a load. A gem with 等级 3 gains level 3; one
    // without 等级 gets 1 for both.
    if (e.get_string("type") == "宝石") {
        if (!e.has("等级")) e.set("等级", 1);
        e.set("level", e.get("等级"));
    }
    return e;
}

// Fixture for tests that work on slot 0. They either save the live state and look at the shard
// file or the reloaded state, or hand-write a shard with load() and look at what the game state
// became. The tables written in SetUp() matter to both: skills are rebuilt from the skill table,
// and worn titles are checked against the title table.
class ShardTest : public test::GrowthFixture {
protected:
    // The base fixture is set up first, then the table files are written, and load_tables() comes
    // last because it reads those files.
    void SetUp() override {
        GrowthFixture::SetUp();
        // The order and levels here are used by the tests: learned skills come back in table
        // order, and aura_001 has level 2 so that a saved bare id can be seen to take the table's
        // level instead of 1.
        write("数据/功法.json", R"({"skills": [
            {"id": "basic_001", "name": "普攻", "category": "普通攻击功法", "level": 1},
            {"id": "active_mag_001", "name": "火球术", "category": "主动技能", "level": 1, "cooldown": 3.0},
            {"id": "passive_001", "name": "静心诀", "category": "心法", "level": 1, "seal_ratio": 0.1},
            {"id": "aura_001", "name": "灵气光环", "category": "光环功法", "level": 2,
             "effects": {"hp_pct_boost": 5}}
          ]})");
        // t0 unlocks at level 0 and is the title that repairs fall back to. Two titles of the kind
        // 特殊称号 are needed to test what happens when the special slot is already taken.
        write("数据/称号.json", R"([
            {"id": "t0", "名称": "炼气期", "解锁等级": 0},
            {"id": "t10", "名称": "筑基期", "解锁等级": 10},
            {"id": "sp", "名称": "天选之人", "分类": "特殊称号", "解锁等级": 55},
            {"id": "sp2", "名称": "天命之子", "分类": "特殊称号", "解锁等级": 60}
          ])");
        load_tables();
    }

    // Kept apart from SetUp() because a test that calls restart() has to load both tables again
    // before it loads the slot.
    void load_tables() {
        gd()._加载功法数据();
        gd()._加载称号数据();
    }
    // Stack limits as the shipped catalogue has them, so the load's stack merge keeps each stack.
    void load_stack_limits() {
        // The remote copy must be in place before the name table is loaded from it. The rich state
        // holds 50000 of stone_001 and 500 of gem_essence, both far below these limits, so neither
        // stack is split.
        remote().设置远程副本("数据/掉落物品.json",
                              Array{Dictionary{{"编号", "stone_001"}, {"名称", "灵石"}, {"堆叠上限", 99999999}},
                                    Dictionary{{"编号", "gem_essence"}, {"名称", "宝石精华"}, {"堆叠上限", 9999999}}});
        gd()._加载物品名称表();
    }

    SaveManager& sm() { return save(); }

    void write_shard(std::string_view shard, std::string_view json) {
        // A test that only loads has never saved, so the slot folder may not exist yet. Tests also
        // call this several times, so make_dir has to succeed for a folder that is already there.
        ASSERT_TRUE(UserDir::make_dir("save_0"));
        ASSERT_TRUE(UserDir::write_atomic(SaveManager::分片路径(0, shard), json));
    }
    Dictionary read_shard(std::string_view shard) {
        // Text that does not parse to an object gives an empty dictionary, so a test then fails on
        // its expectations about single keys.
        Variant v = Json::parse_or_nil(UserDir::read_text(SaveManager::分片路径(0, shard)));
        return v.is_dict() ? v.dict_ref() : Dictionary();
    }
    // Puts the text on disk and loads just that shard. The state left by earlier calls stays in
    // place, which several tests use to tell "replaced" from "left alone".
    void load(std::string_view shard, std::string_view json) {
        write_shard(shard, json);
        sm().加载分片(0, shard);
    }

    // A learned skill; with gems, a loadout slot (which always carries its sockets).
    Dictionary skill(std::string_view id, int64_t level, const Variant& gems = Variant()) {
        // Copies the table entry deeply before changing it, so the level and gems set here never
        // reach the table. An unknown id gives an empty dictionary, which in a loadout means an
        // empty slot.
        for (const Variant& v : gd().全部功法数据) {
            if (v.dict_ref().get_string("id") != id) continue;
            Dictionary s = v.dict_ref().duplicate(true);
            s.set("level", level);
            // Nil means no gems key at all, as in the learned list; an empty Array still writes
            // "gems": []. The two forms differ in a comparison, so loadout slots must pass an
            // Array even when they hold no gem.
            if (!gems.is_nil()) s.set("gems", gems);
            return s;
        }
        return Dictionary();
    }

    // Every part of the state a round trip must keep.
    void fill_rich_state() {
        GlobalData& g = gd();
        PlayerData& p = g.玩家;
        p.玩家名称 = "逍遥真人";
        p.性别 = "女";
        p.设置等级(57);
        // The limit depends on the level, so the level is set first. One point below the limit is
        // the highest value that does not settle into a level-up on load, which would change both
        // numbers.
        p.当前经验 = p.获取经验上限() - 1;
        p.转生次数 = 2;
        g.玩家天赋数据 = Dictionary{{"人物天赋点", 1},          {"地图天赋点", 0},
                                    {"已获取人物天赋点", 2},    {"已获取地图天赋点", 2},
                                    {"天赋等级", Dictionary{{"hp_1", 2}}}, {"上次天赋奖励转生", 2}};
        g.当前灵宠 = Dictionary{{"id", "a"}, {"name", "小白"},
                                {"special_effects", Array{Dictionary{{"type", "attack_boost"}, {"value", 8}}}}};
        g.当前佩戴称号 = "t10";
        g.当前佩戴特殊称号 = "sp";

        // The bag in gain order, kinds mixed, so that the regrouping shows.
        g.背包物品 = Array{
            relic_entry(),
            stack("stone_001", "灵石", 50000, "材料", "修仙界的通用货币"),
            unique_entry("equip_inst_1735689600_1", "远古之剑", "装备", equipment("远古之剑", "武器", 7), "橙色",
                         "武器"),
            potion_entry("potion_hp_inst_1735689600_2", 35),
            gem_entry(),
            stack("skill_001", "初级功法", 20, "功法"),
            stack("hjs_00001", "普通怪物石", 20, "换界石", "放入地图槽位"),
            stack("scroll_009", "残卷", 3, "功法残卷"),
            stack("quest_token", "任务信物", 1, "任务物品"),
            stack("gem_essence", "宝石精华", 500, "宝石材料", "用于升级宝石"),
        };
        // Entry 2 is the sword. Its lock and extra are set to something other than the defaults
        // false and {}, so losing them cannot be hidden by the defaults filled in on load.
        g.背包物品[2].dict_ref().set("锁定", true);
        g.背包物品[2].dict_ref().set("extra", Dictionary{{"来源", "boss"}});

        // The worn slots are compared key for key, without reloaded(), so this entry has to go in
        // with exactly the keys that are expected back.
        Dictionary worn_potion = potion_entry("potion_mp_inst_1735689600_4", 20);
        worn_potion.erase("category");
        g.已装备栏 = Dictionary{
            {"武器", equipment("太古之剑", "武器", 12)},
            {"衣服", equipment("布衣", "衣服", 0)},
            {"药剂1", worn_potion},
            {"遗物", relic_record()},
        };

        // A socketed gem has other keys than a bag gem: its target is under 适用技能, where
        // gem_entry() has 适用类型.
        const Dictionary socket{{"id", "gem_damage_1_1a2b3c4d"}, {"编号", "gem_damage_1"}, {"名称", "增伤宝石"},
                                {"类型", "增伤"}, {"适用技能", "all"}, {"效果", Dictionary{{"伤害加成", 0.1}}},
                                {"等级", 3}};
        // Listed in table order, because a load rebuilds the learned list in that order; any other
        // order here would come back changed. passive_001 stays unlearned.
        g.已学习功法 = Array{skill("basic_001", 1), skill("active_mag_001", 8), skill("aura_001", 4)};
        g.已解锁功法ID = Dictionary{{"basic_001", true}, {"active_mag_001", true}, {"aura_001", true}};
        // Four slots, the number a load always restores, with a gap in the third. The second has
        // one filled and one empty socket, so the position of the gem is checked as well.
        g.已装备功法 = Array{skill("basic_001", 1, Array()), skill("active_mag_001", 8, Array{socket, Dictionary()}),
                             Dictionary(), skill("aura_001", 4, Array())};
        // A copy, because erasing the id from socket itself could also reach the gem sitting in
        // the loadout.
        Dictionary remembered = socket.duplicate(true);
        remembered.erase("id");  // the memory keeps the reduced form
        // The key joins the slot index and the skill id, here slot 1 and active_mag_001, matching
        // the loadout above.
        g.槽位宝石记忆 = Dictionary{{"1_active_mag_001", Array{remembered, Dictionary()}}};

        g.设置最高通关关卡(45);
        g.设置关卡记录(Dictionary{{"map_3", Dictionary{{"best", 5}}}});
        // The fourteen counters get 1001 to 1014, one value each, so two counters swapped between
        // writer and reader show up as a difference.
        int64_t n = 1;
        for (auto setter : {&GlobalData::设置累计击杀, &GlobalData::设置累计死亡, &GlobalData::设置累计通关,
                            &GlobalData::设置累计消耗灵石, &GlobalData::设置累计普通怪击杀,
                            &GlobalData::设置累计魔法怪击杀, &GlobalData::设置累计稀有怪击杀,
                            &GlobalData::设置累计boss击杀, &GlobalData::设置累计宝箱怪击杀,
                            &GlobalData::设置累计宝石怪击杀, &GlobalData::设置累计获得灵石,
                            &GlobalData::设置累计复活次数, &GlobalData::设置累计分解装备,
                            &GlobalData::设置累计使用药剂}) {
            (g.*setter)(1000 + n++);
        }
        // The fifteenth statistic is a real number; the fraction shows whether it is cut to an
        // integer on the way.
        g.设置累计游戏时间(3600.5);

        // Three different volumes, so an exchange between them is noticed, and none equal to the
        // value a missing key would give.
        存档外部接口::设置音量({0.7, 0.4, 0.3, true});
        g.显示碰撞体积 = true;
        g.自动战斗开关 = true;
        g.自动技能开关 = true;
        g.自动复活开关 = true;
        g.自动喝药开关 = true;
        g.自动喝药生命阈值 = 0.35;
        g.自动喝药灵力阈值 = 0.25;
        g.自动刷图开关 = true;
        g.自动分解白蓝黄开关 = true;
        g.自动分解白色遗物开关 = true;
        g.自动分解蓝色遗物开关 = true;
        g.修饰器保存开关 = true;
        // This and the other ranged settings lie inside the limits the load enforces: difficulty 0
        // to 99, speed 1 to 3, custom monster level 1 to 99999. A value outside would come back
        // clamped and fail the comparison.
        g.难度档位 = 5;
        // Exactly three slots, with the empty one written as an empty stone_id, because that is
        // the shape a load produces.
        g.已保存修饰器槽位 = Array{Dictionary{{"stone_id", "hjs_00001"}}, Dictionary{{"stone_id", ""}},
                                   Dictionary{{"stone_id", "hjs_00004"}}};
        g.上次选择地图索引 = 4;
        g.倍速档位 = 3;
        g.新手引导已完成 = true;
        g.屏蔽伤害数字 = true;
        g.屏蔽特效 = true;
        g.隐藏翅膀 = true;
        // Off, unlike most flags here, because a shard that lacks this key turns it on; true would
        // not show whether the value was really saved.
        g.开启软键盘 = false;
        g.自定义怪物等级 = 2500;
        g.使用自定义等级 = true;
        g.一键分解勾选状态 = Dictionary{{"equip_wby", true}, {"relic_wb", false}};

        quests().任务进度 = Dictionary{{"q_kill", 12}};
        quests().已领取任务 = Array{"q_first"};
        quests().每日进度 = Dictionary{{"d_login", 1}};
        quests().上次每日重置 = static_cast<int64_t>(kStartUnixTime);
    }

    // The saved part of the state, as one value.
    Dictionary snapshot() {
        // The bag is left out, since a save regroups it and changes its keys; tests compare it
        // separately through reloaded(). Containers are copied deeply so that later changes to the
        // live state do not alter a snapshot already taken.
        GlobalData& g = gd();
        const PlayerData& p = g.玩家;
        const 存档外部接口::音量设置 a = 存档外部接口::读取音量();
        return Dictionary{
            {"player", Dictionary{{"name", p.玩家名称}, {"gender", p.性别}, {"level", p.等级()},
                                  {"exp", p.当前经验}, {"reborn", p.转生次数}}},
            {"talents", g.玩家天赋数据.duplicate(true)},
            {"pet", g.当前灵宠.duplicate(true)},
            {"titles", Array{g.当前佩戴称号, g.当前佩戴特殊称号}},
            {"equipped", g.已装备栏.duplicate(true)},
            {"learned", g.已学习功法.duplicate(true)},
            {"unlocked", g.已解锁功法ID.duplicate(true)},
            {"loadout", g.已装备功法.duplicate(true)},
            {"gem_memory", g.槽位宝石记忆.duplicate(true)},
            {"account", g.账号数据.duplicate(true)},
            {"quest", quests().导出存档数据()},
            {"settings",
             Array{a.主音量, a.音效音量, a.音乐音量, a.静音, g.显示碰撞体积, g.自动战斗开关, g.自动技能开关,
                   g.自动复活开关, g.自动喝药开关, g.自动喝药生命阈值, g.自动喝药灵力阈值, g.自动刷图开关,
                   g.自动分解白蓝黄开关, g.自动分解白色遗物开关, g.自动分解蓝色遗物开关, g.修饰器保存开关,
                   g.难度档位, g.已保存修饰器槽位.duplicate(true), g.上次选择地图索引, g.倍速档位,
                   g.新手引导已完成, g.屏蔽伤害数字, g.屏蔽特效, g.隐藏翅膀, g.开启软键盘, g.自定义怪物等级,
                   g.使用自定义等级, g.一键分解勾选状态.duplicate(true)}},
        };
    }

    // Puts a different state in place, as an earlier game in the same process would have left.
    void scramble() {
        // The reset comes first, since it would wipe the leftovers planted after it. The helmet
        // slot and the stale stack do not occur in the rich state, so they remain visible if a
        // load merges into the old state instead of replacing it.
        gd().重置运行时数据();
        存档外部接口::设置音量({0.1, 0.1, 0.1, false});
        gd().已装备栏.set("头盔", equipment("旧头盔", "头盔", 1));
        gd().背包物品.push_back(stack("stale", "旧物", 1, "材料"));
        // These values differ from those in fill_rich_state(), so a setting that the load forgets
        // cannot match by accident.
        gd().自动战斗开关 = false;
        gd().开启软键盘 = true;
        gd().自定义怪物等级 = 7;
        gd().一键分解勾选状态 = Dictionary{{"x", true}};
        quests().任务进度 = Dictionary();
        quests().已领取任务 = Array();
        quests().每日进度 = Dictionary();
    }

    std::vector<std::string> bag_ids() {
        std::vector<std::string> ids;
        for (const Variant& v : gd().背包物品) ids.push_back(v.dict_ref().get_string("id"));
        return ids;
    }
    // Gives the first match, or an empty dictionary when the id is absent. Getters then return
    // their fallback, so tests pass an unlikely one such as -1 where a stored 0 must be told from
    // a missing key.
    Dictionary bag_entry(std::string_view id) {
        for (const Variant& v : gd().背包物品) {
            if (v.dict_ref().get_string("id") == id) return v.dict_ref();
        }
        return Dictionary();
    }
};

// ---------------------------------------------------------------------------------------------
// The whole state through a save and a load

TEST_F(ShardTest, RichStateComesBackWhole) {
    load_stack_limits();
    fill_rich_state();
    // Both copies are taken before the save and are independent of the live state, which
    // scramble() is about to overwrite.
    const Dictionary before = snapshot();
    const Array bag_before = gd().背包物品.duplicate(true);
    ASSERT_TRUE(sm().保存全部(0));

    scramble();
    // Guards the test itself: if the state had not changed, the comparison after the load would
    // prove nothing.
    ASSERT_NE(text(snapshot()), text(before));
    sm().加载全部(0);
    tree().flush_end_of_frame();  // the quest state follows at the end of the frame

    const Dictionary after = snapshot();
    // Compared part by part, so a failure names the part and prints only that one.
    for (const auto& [part, value] : before) EXPECT_EQ(after.get(part), value) << part << "\nbefore: " << text(value)
                                                                               << "\nafter:  " << text(after.get(part));

    // Grouped by list: equipment, material, gongfa, gem, potion, hjs, relic; bag order within.
    const std::vector<size_t> order = {2, 1, 8, 9, 5, 7, 4, 3, 6, 0};
    // The numbers are indexes into the bag as it was filled. Material takes 1, 8 and 9, because
    // quest_token, of type 任务物品, is filed there; gongfa takes 5 and 7, because the 功法残卷 scroll
    // joins the 功法 stack. The first entry gained, the relic, comes last.
    ASSERT_EQ(gd().背包物品.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const Dictionary expected = reloaded(bag_before[order[i]].dict_ref());
        EXPECT_EQ(gd().背包物品[i], Variant(expected))
            << "entry " << i << "\nexpected: " << text(expected) << "\nactual:   " << text(gd().背包物品[i]);
    }
}

// The same round trip, but the state in memory is discarded by restart(), so what comes back can
// only have been read from files.
TEST_F(ShardTest, RichStateSurvivesAFreshProcess) {
    load_stack_limits();
    fill_rich_state();
    Dictionary before = snapshot();
    ASSERT_TRUE(sm().保存全部(0));

    restart();
    // Skills, titles and stack limits live in memory too. They must be back before the load, which
    // looks up saved skill ids in the table and merges stacks by their limits.
    load_tables();
    load_stack_limits();
    sm().加载全部(0);
    tree().flush_end_of_frame();
    Dictionary after = snapshot();
    // The chains come from the quest table, which this fresh tree reads from a test folder.
    before.get_dict("quest").erase("loop_tasks");
    after.get_dict("quest").erase("loop_tasks");
    for (const auto& [part, value] : before) {
        if (part == "account") continue;  // the account file is read at start-up, not by the slot load
        EXPECT_EQ(after.get(part), value) << part << "\nbefore: " << text(value) << "\nafter:  " << text(after.get(part));
    }
    // Although the account part as a whole is skipped, these fields travel in the progress shard
    // and are written into the account data by the slot load.
    for (std::string_view key : {"total_kills", "total_gem_spent", "highest_level", "level_records"}) {
        EXPECT_EQ(after.get_dict("account").get(key), before.get_dict("account").get(key)) << key;
    }
    // The content of the entries is checked in the test above; here the count shows that none was
    // lost, split or doubled.
    EXPECT_EQ(gd().背包物品.size(), 10u);
}

// The other tests build bag entries by hand. This one lets 添加物品 make them, so a difference between
// the hand-built shape and the bag's own shape cannot hide a lost field.
TEST_F(ShardTest, EntriesMadeByTheBagComeBackWhole) {
    write("数据/技能辅助宝石.json", R"({"宝石列表": [
        {"编号": "gem_prob_1", "名称": "触发宝石", "图标": "资源/宝石/触发.png", "品质": "蓝色", "颜色代码": "#3498db",
         "描述": "提高触发几率", "类型": "触发", "适用类型": "active", "效果": {"触发几率": 0.15}, "最大等级": 5,
         "升级": {"消耗": 3}}]})");
    GlobalData& g = gd();
    ASSERT_TRUE(g.添加物品("potion_hp", "回春丹", 1, "药剂", Dictionary(), Array{affix("heal_up", "回复量提升_百分比", 10)},
                           "heal_hp", 0, "资源/药剂/回春丹.png", "黄色", "百分比", 35, "生命回复"));
    // Only id, name, count and type are passed; the other gem fields have to come from the
    // catalogue file written above, which the check on 类型 confirms before anything is saved.
    ASSERT_TRUE(g.添加物品("gem_prob_1", "触发宝石", 1, "宝石"));
    ASSERT_TRUE(g.添加物品("relic_12345", "攻击遗物", 1, "遗物", relic_record()));
    ASSERT_TRUE(g.添加物品("weapon", "远古之剑", 1, "装备", equipment("远古之剑", "武器", 5)));
    ASSERT_TRUE(g.添加物品("revive_stone", "复活石", 5, "材料"));
    ASSERT_EQ(g.背包物品.size(), 5u);
    ASSERT_EQ(g.背包物品[1].dict_ref().get_string("类型"), "触发") << "the gem took its catalogue fields";
    // A deep copy, as the bag is emptied before the load and the entries are still needed to work
    // out what is expected.
    const Array before = g.背包物品.duplicate(true);

    ASSERT_TRUE(sm().保存分片(0, "inventory"));
    g.背包物品 = Array();
    sm().加载分片(0, "inventory");

    const std::vector<size_t> order = {3, 4, 1, 0, 2};  // equipment, material, gem, potion, relic
    // Added as potion, gem, relic, weapon, material, so the weapon at index 3 comes back first and
    // the relic at index 2 last.
    ASSERT_EQ(g.背包物品.size(), order.size());
    // The expected ids are taken from the bag itself, so the test does not depend on how the bag
    // names its entries.
    for (size_t i = 0; i < order.size(); ++i) {
        const Dictionary expected = reloaded(before[order[i]].dict_ref());
        EXPECT_EQ(g.背包物品[i], Variant(expected))
            << "entry " << i << "\nexpected: " << text(expected) << "\nactual:   " << text(g.背包物品[i]);
    }
}

TEST_F(ShardTest, PotionsGemsAndDescriptionsKeepTheirFields) {
    // The stack limits are not loaded here, so the checks below look at fields and not at stack
    // sizes or positions.
    fill_rich_state();
    ASSERT_TRUE(sm().保存分片(0, "inventory"));
    // Emptied first, so the fields found afterwards can only come from the file.
    gd().背包物品 = Array();
    sm().加载分片(0, "inventory");

    const Dictionary potion = bag_entry("potion_hp_inst_1735689600_2");
    EXPECT_EQ(potion.get_float("基础效果值"), 35.0) << "a reloaded potion must not heal 0 %";
    EXPECT_EQ(potion.get_string("基础效果类型"), "百分比");
    EXPECT_EQ(potion.get_string("基础效果名称"), "生命回复");

    const Dictionary gem = bag_entry("gem_damage_1_1a2b3c4d");
    EXPECT_EQ(gem.get_string("编号"), "gem_damage_1");
    EXPECT_EQ(gem.get_string("类型"), "增伤");
    EXPECT_EQ(gem.get_string("适用类型"), "all");
    EXPECT_EQ(gem.get("效果"), Variant(Dictionary{{"伤害加成", 0.1}}));
    EXPECT_EQ(gem.get_int("最大等级"), 10);
    EXPECT_EQ(gem.get_string("desc"), "提高技能伤害");
    EXPECT_EQ(gem.get_int("等级"), 3);
    // The saved bag gem had no level key; the load derives it from 等级.
    EXPECT_EQ(gem.get_int("level"), 3);

    EXPECT_EQ(bag_entry("gem_essence").get_string("desc"), "用于升级宝石");
    EXPECT_EQ(bag_entry("relic_12345_inst_1735689600_3").get_string("效果描述"), "攻击 +40");
}

TEST_F(ShardTest, OlderInventoryEntriesTakeTheReadersDefaults) {
    // Entries with little more than an id, as a shard with fewer fields would have them. What the
    // checks find beyond that was filled in by the load.
    load("inventory", R"({
        "potion": [{"id": "p1", "type": "药剂"}],
        "gem": [{"id": "g1", "level": 4}, {"id": "g2"}],
        "relic": [{"id": "r1"}],
        "material": [{"id": "m1", "quality": "蓝色"}]})");
    const Dictionary potion = bag_entry("p1");
    EXPECT_EQ(potion.get_string("效果类型"), "heal_hp");
    EXPECT_EQ(potion.get_string("基础效果类型"), "百分比");
    EXPECT_EQ(potion.get_string("基础效果名称"), "生命回复");
    // The fallback -1 separates a stored 0 from a key that was never set.
    EXPECT_EQ(potion.get_int("基础效果值", -1), 0);
    EXPECT_EQ(potion.get_int("恢复值", -1), 0);
    EXPECT_EQ(potion.get("词条"), Variant(Array()));

    const Dictionary g1 = bag_entry("g1");
    EXPECT_EQ(g1.get_string("type"), "宝石") << "a missing type is the list's category";
    // g1 has just the level key, and its 4 is taken over into 等级; g2 has neither key and gets 1.
    EXPECT_EQ(g1.get_int("等级"), 4);
    EXPECT_EQ(g1.get_int("level"), 4);
    EXPECT_EQ(bag_entry("g2").get_int("等级"), 1);

    const Dictionary relic = bag_entry("r1");
    EXPECT_EQ(relic.get_string("效果类型"), "被动");
    EXPECT_EQ(relic.get_string("基础效果类型"), "数值");

    const Dictionary m = bag_entry("m1");
    EXPECT_EQ(m.get_string("type"), "材料");
    // A missing slot reads as 武器, whereas the writer puts an empty text for an entry without one.
    // The two defaults differ, so a rewritten old entry keeps 武器.
    EXPECT_EQ(m.get_string("slot"), "武器");
    EXPECT_EQ(m.get_int("count"), 1);
    EXPECT_EQ(m.get_string("color"), "#FFFFFF");
    // Derived from the quality 蓝色, by the same rule that reloaded() spells out.
    EXPECT_EQ(m.get_string("rarity"), "稀有");
    // The fallback is true, so this passes only if the load stored a false.
    EXPECT_FALSE(m.get_bool("锁定", true));
    EXPECT_EQ(m.get("equip_data"), Variant(Dictionary()));
}

TEST_F(ShardTest, UnlistedTypesKeepTheirTypeInTheirCategoryList) {
    // Two types that have no list of their own, and one entry with no type but with a category.
    // The file is inspected first to see where each one lands.
    gd().背包物品 = Array{stack("scroll_009", "残卷", 3, "功法残卷"), stack("quest_token", "任务信物", 1, "任务物品"),
                          Dictionary{{"id", "odd"}, {"name", "奇物"}, {"category", "装备"}}};
    ASSERT_TRUE(sm().保存分片(0, "inventory"));
    const Dictionary shard = read_shard("inventory");
    EXPECT_EQ(shard.get_array("gongfa").size(), 1u);
    EXPECT_EQ(shard.get_array("material").size(), 1u);
    ASSERT_EQ(shard.get_array("equipment").size(), 1u) << "the bag's own category places it";
    // The type missing in the bag is filled from the category when the entry is written.
    EXPECT_EQ(shard.get_array("equipment")[0].dict_ref().get_string("type"), "装备");

    sm().加载分片(0, "inventory");
    // The detailed type must survive although the list it sits in stands for a broader kind;
    // otherwise the scroll would come back as a plain 功法.
    EXPECT_EQ(bag_entry("scroll_009").get_string("type"), "功法残卷");
    EXPECT_EQ(bag_entry("quest_token").get_string("type"), "任务物品");
}

// ---------------------------------------------------------------------------------------------
// Equipped slots

TEST_F(ShardTest, EquippedEntryReplacesEveryWornSlot) {
    // Two worn pieces to begin with. The file replaces the sword, gives an empty object for the
    // clothes and does not mention the helmet, so one slot is left.
    gd().已装备栏 = Dictionary{{"武器", equipment("旧剑", "武器", 0)}, {"头盔", equipment("旧头盔", "头盔", 0)}};
    load("inventory", R"({"equipped": {"武器": {"name": "新剑", "词条": {"id": "one"}}, "衣服": {}}})");
    EXPECT_EQ(gd().已装备栏.size(), 1u) << text(gd().已装备栏);
    EXPECT_FALSE(gd().已装备栏.has("头盔")) << "a slot the file leaves empty keeps no earlier piece";
    const Dictionary sword = gd().已装备栏.get_dict("武器");
    EXPECT_EQ(sword.get_string("name"), "新剑");
    ASSERT_EQ(sword.get_array("词条").size(), 1u) << "a single affix object becomes a list of one";

    // A shard without the entry leaves the slots alone.
    load("inventory", R"({"material": []})");
    EXPECT_EQ(gd().已装备栏.get_dict("武器").get_string("name"), "新剑");
}

TEST_F(ShardTest, EquippedWritesEveryNonEmptySlotAsACopy) {
    // The empty clothes slot must not reach the file, so one of the two slots is written.
    gd().已装备栏 = Dictionary{{"武器", equipment("剑", "武器", 3)}, {"衣服", Dictionary()}};
    ASSERT_TRUE(sm().保存分片(0, "inventory"));
    const Dictionary equipped = read_shard("inventory").get_dict("equipped");
    EXPECT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped.get_dict("武器").get_int("强化等级"), 3);
}

// The inventory shard is streamed from the bag; its text is byte for byte that of the
// gathered dictionary, for every kind of entry, the defaults of missing fields, odd entries and
// text that needs escapes.
TEST_F(ShardTest, TheStreamedInventoryIsTheGatheredShardByteForByte) {
    fill_rich_state();
    GlobalData& g = gd();
    // Missing fields are where two writers would differ most easily: this gem has level without
    // 等级, the next has neither, and the potion after it has just id and type.
    g.背包物品.push_back(Dictionary{{"id", "g_level"}, {"type", "宝石"}, {"level", 4}});
    g.背包物品.push_back(Dictionary{{"id", "g_none"}, {"type", "宝石"}});
    g.背包物品.push_back(Dictionary{{"id", "p_bare"}, {"type", "药剂"}});
    g.背包物品.push_back(Dictionary{{"id", "odd"}, {"name", "奇物"}, {"category", "装备"}});
    g.背包物品.push_back(Dictionary{{"id", "r_bare"}, {"category", "遗物"}, {"词条", Array()}});
    g.背包物品.push_back(Dictionary());
    // An empty dictionary and a value that is no dictionary at all must be treated alike by both
    // ways of writing.
    g.背包物品.push_back(Variant("not an entry"));
    // Wrong types in id, count and type, together with a quote, a backslash, a line break, a tab
    // and a control character, which JSON has to escape.
    g.背包物品.push_back(Dictionary{{"id", 7}, {"name", "引号\"与\\斜杠\n换行\t\x01"}, {"count", 2.5},
                                    {"type", Variant()}, {"desc", "描述"}});
    g.已装备栏.set("鞋子", Dictionary());
    // A worn slot that holds a number, next to the empty one above.
    g.已装备栏.set("头盔", Variant(3));

    const std::string gathered = Json::write_indented(Variant(sm()._收集_背包()));
    // Text already in the string must stay, which shows that the writer appends to its target.
    std::string streamed = "kept";
    {
        // The inner block ends the writer's life before the string is compared.
        engine::JsonWriter w(streamed);
        sm()._写出_背包(w);
    }
    EXPECT_EQ(streamed, "kept" + gathered);
    // The same comparison through a real save, so the file on disk is covered as well as the
    // string.
    ASSERT_TRUE(sm().保存分片(0, "inventory", SaveManager::写入::等待));
    EXPECT_EQ(UserDir::read_text(SaveManager::分片路径(0, "inventory")), gathered);

    // Empty containers are their own case, since brackets and line breaks are laid out differently
    // when there is nothing inside.
    g.背包物品.clear();
    g.已装备栏.clear();
    ASSERT_TRUE(sm().保存分片(0, "inventory", SaveManager::写入::等待));
    EXPECT_EQ(UserDir::read_text(SaveManager::分片路径(0, "inventory")),
              Json::write_indented(Variant(sm()._收集_背包())));
}

// The account file is streamed from the record with the login time of now in place of its
// own, or after the rest when it has none.
TEST_F(ShardTest, TheAccountFileIsTheRecordWithTheLoginOfNow) {
    // last_login lies between other keys, so comparing the text also checks that the new time
    // takes the old one's place. The nested object and the quotes test indentation and escaping.
    const Dictionary kept{{"uuid", "u-1"}, {"last_login", 5}, {"level_records", Dictionary{{"m", Dictionary{{"t", 1.5}}}}},
                          {"note", "带\"引号\""}};
    for (bool has_login : {true, false}) {
        SCOPED_TRACE(has_login);
        Dictionary account = kept.duplicate(true);
        if (!has_login) account.erase("last_login");
        gd().账号数据 = account;
        ASSERT_TRUE(sm()._保存_账号(0, SaveManager::写入::等待));
        Dictionary expected = account.duplicate(true);
        // Setting an existing key keeps its position and setting a new one appends it, which gives
        // the two expected layouts. The clock must read the same second here as it did during the
        // save.
        expected.set("last_login", engine::Clock::unix_time_int());
        EXPECT_EQ(UserDir::read_text(SaveManager::账号文件路径), Json::write_indented(Variant(expected)));
        // The new login time goes into the file alone; without the key, the record still has none
        // afterwards.
        EXPECT_EQ(gd().账号数据, account) << "the record itself is left as it was";
    }
}

// ---------------------------------------------------------------------------------------------
// Player shard

TEST_F(ShardTest, PlayerLevelIsAtLeastOneAndRebirthNotNegative) {
    // Zero and a negative number are both raised to level 1, and a rebirth count of -2 to 0.
    for (const char* level : {"0", "-3"}) {
        load("player", std::string(R"({"level": )") + level + R"(, "reborn_count": -2})");
        EXPECT_EQ(gd().玩家.等级(), 1) << level;
        EXPECT_EQ(gd().玩家.转生次数, 0);
    }
    // A shard with just a name: the missing fields read as 男 and 0 instead of keeping what was
    // there.
    load("player", R"({"name": "x"})");
    EXPECT_EQ(gd().玩家.性别, "男");
    EXPECT_EQ(gd().玩家.当前经验, 0);
}

TEST_F(ShardTest, ExperienceSettlesIntoLevelsOnceWithOneLine) {
    // A separate PlayerData works out the cost of three levels without touching the game's own
    // player. Each limit is added before the level goes up, so the sum covers levels 10, 11 and
    // 12.
    PlayerData probe;
    probe.设置等级(10);
    int64_t exp = 0;
    for (int i = 0; i < 3; ++i) {
        exp += probe.获取经验上限();
        probe.设置等级(probe.等级() + 1);
    }
    // The 7 extra points must be left over at level 13.
    load("player", engine::format(R"({"level": 10, "exp": %d})", exp + 7));
    EXPECT_EQ(gd().玩家.等级(), 13);
    EXPECT_EQ(gd().玩家.当前经验, 7);
    // Three levels give one summary line, not one line each.
    EXPECT_EQ(logs().count("[SaveManager] 经验结算：自动提升 3 级 → 当前等级 13（剩余经验 7）"), 1u);
    // Life and 灵力 are full for the new level, not for the level stored in the file.
    EXPECT_EQ(gd().玩家.当前生命值, gd().玩家.获取最大生命());
    EXPECT_EQ(gd().玩家.当前灵力(), gd().玩家.获取灵力上限());
}

TEST_F(ShardTest, TitleRepairs) {
    struct Case {
        const char* shard;
        const char* ordinary;
        const char* special;
    };
    // A special title in the ordinary slot moves to the special slot if that is free and is
    // dropped if not; the ordinary slot then falls back to t0. An empty text or a value that is
    // not a text also gives t0.
    const Case cases[] = {
        {R"({"current_title": "sp"})", "t0", "sp"},                                  // special moves
        {R"({"current_title": "sp", "current_special_title": "sp2"})", "t0", "sp2"},  // no room: dropped
        {R"({"current_title": ""})", "t0", ""},                                      // the basic title
        {R"({"current_title": "t10", "current_special_title": "sp"})", "t10", "sp"},
        {R"({"current_title": 5})", "t0", ""},
    };
    // The cases share one state. The third expects no special title although the second left sp2
    // in place, so a missing key must clear the slot.
    for (const Case& c : cases) {
        load("player", c.shard);
        EXPECT_EQ(gd().当前佩戴称号, c.ordinary) << c.shard;
        EXPECT_EQ(gd().当前佩戴特殊称号, c.special) << c.shard;
    }
}

TEST_F(ShardTest, TalentDataReplacesOnlyWhenNotEmpty) {
    gd().玩家天赋数据 = Dictionary{{"人物天赋点", 4}};
    // An empty object counts as no data, so the 4 points stay.
    load("player", R"({"talent_data": {}})");
    EXPECT_EQ(gd().玩家天赋数据.get_int("人物天赋点"), 4);
    load("player", R"({"reborn_count": 3, "talent_data": {"人物天赋点": 1, "天赋等级": {"a": 2}}})");
    // The saved 1 point stands as it is, although the shard also says three rebirths.
    EXPECT_EQ(gd().玩家天赋数据.get_int("人物天赋点"), 1);
    EXPECT_EQ(gd().玩家天赋数据.get_dict("天赋等级").get_int("a"), 2);
}

// ---------------------------------------------------------------------------------------------
// Skills shard

TEST_F(ShardTest, SkillsLoadFromTheTableWithTheirSavedLevels) {
    // aura_001 comes first in the file and twice, one id is unknown and one element is a number;
    // two skills are left, in table order. basic_001 is equipped although it is not in the
    // unlocked list.
    load("skills", R"({"unlocked": ["aura_001", {"id": "active_mag_001", "level": 6}, "gone", "aura_001", 7],
                       "equipped": [{"id": "basic_001"}, {"id": "active_mag_001", "level": 6,
                                     "gems": [{"id": "g"}, {}]}]})");
    ASSERT_EQ(gd().已学习功法.size(), 2u) << "table order, unknown ids dropped, duplicates once";
    EXPECT_EQ(gd().已学习功法[0].dict_ref().get_string("id"), "active_mag_001");
    EXPECT_EQ(gd().已学习功法[0].dict_ref().get_int("level"), 6);
    EXPECT_EQ(gd().已学习功法[1].dict_ref().get_int("level"), 2) << "a bare id keeps the table level";
    EXPECT_EQ(gd().已解锁功法ID, (Dictionary{{"active_mag_001", true}, {"aura_001", true}}));

    // The file names two slots; the loadout is still filled up to four, with empty dictionaries at
    // the end.
    ASSERT_EQ(gd().已装备功法.size(), 4u);
    EXPECT_EQ(gd().已装备功法[0].dict_ref().get_string("id"), "basic_001");
    // The empty socket is kept, since dropping it would shift the gems behind it.
    EXPECT_EQ(gd().已装备功法[1].dict_ref().get_array("gems").size(), 2u);
    EXPECT_TRUE(gd().已装备功法[2].dict_ref().empty());
    EXPECT_TRUE(gd().已装备功法[3].dict_ref().empty());
    EXPECT_TRUE(gd().操作记录列表.empty()) << "the forced equip logs no operation";
}

TEST_F(ShardTest, SkillMissingFromTheTableLeavesItsSlot) {
    // Slot 1 is filled beforehand, so the test can see whether an unknown skill clears it.
    gd().装备功法(1, skill("active_mag_001", 3), true);
    load("skills", R"({"equipped": [{}, {"id": "removed_skill"}]})");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 警告：功法 ID 'removed_skill' 在功法.json 中不存在"));
    // The failed lookup warns and moves on; level 3 shows that the earlier skill is still in the
    // slot.
    EXPECT_EQ(gd().已装备功法[1].dict_ref().get_int("level"), 3);
}

TEST_F(ShardTest, GemMemoryKeepsObjectsAndReportsItsSize) {
    gd().槽位宝石记忆 = Dictionary{{"0_x", Array{Dictionary{{"编号", "old"}}}}};
    load("skills", R"({"gem_memory": {"1_active_mag_001": [{"编号": "a", "名称": "n", "extra": 1}, {}],
                                      "2_passive_001": []}})");
    // The loaded memory replaces the old one, so 0_x is gone. The empty list counts here too and
    // is part of the 2 in the log line.
    EXPECT_EQ(gd().槽位宝石记忆.size(), 2u);
    EXPECT_FALSE(gd().槽位宝石记忆.has("0_x"));
    EXPECT_TRUE(logs().contains("[SaveManager] 宝石记忆恢复: 2 条"));

    // Written back, a gem keeps only its memory fields, and an empty list is left out.
    ASSERT_TRUE(sm().保存分片(0, "skills"));
    const Dictionary memory = read_shard("skills").get_dict("gem_memory");
    EXPECT_EQ(memory.size(), 1u);
    // The key extra is dropped, and missing fields are filled in: empty texts, an empty 效果 and 等级
    // 1.
    EXPECT_EQ(memory.get_array("1_active_mag_001")[0],
              Variant(Dictionary{{"编号", "a"}, {"名称", "n"}, {"类型", ""}, {"适用技能", ""}, {"效果", Dictionary()},
                                 {"等级", 1}}));
    // An empty socket is written as an empty object, so the positions of the gems stay right.
    EXPECT_EQ(memory.get_array("1_active_mag_001")[1], Variant(Dictionary()));
}

// ---------------------------------------------------------------------------------------------
// Progress shard

TEST_F(ShardTest, ProgressWritesIntoTheAccountData) {
    // A value from before the load, to show that a missing counter is set to 0 and not left at 9.
    gd().设置累计击杀(9);
    load("progress", R"({"highest_cleared_level": 12, "total_stats": {"total_spend": 77, "total_play_time": 12.5}})");
    EXPECT_EQ(gd().账号数据.get_int("highest_level"), 12);
    // The shard calls this counter total_spend while the account data calls it total_gem_spent; a
    // change to either name has to keep this mapping.
    EXPECT_EQ(gd().账号数据.get_int("total_gem_spent"), 77);
    EXPECT_EQ(gd().累计游戏时间(), 12.5);
    EXPECT_EQ(gd().累计击杀(), 0) << "a counter missing from the shard reads as 0";
    EXPECT_EQ(gd().关卡记录(), Dictionary());
}

// Runs without a quest manager, so quests() has nothing to return, and fill_rich_state(),
// snapshot() and scramble(), which use it, are not available to these tests.
class ShardTestWithoutQuests : public ShardTest {
protected:
    QuestManager* make_quest_manager() override { return nullptr; }
};

TEST_F(ShardTestWithoutQuests, ProgressWithoutQuestManagerWritesAnEmptyQuest) {
    ASSERT_TRUE(sm().保存分片(0, "progress"));
    const Dictionary shard = read_shard("progress");
    EXPECT_EQ(shard.get("quest"), Variant(Dictionary()));
    // The fourteen counters and the play time.
    EXPECT_EQ(shard.get_dict("total_stats").size(), 15u);
}

TEST_F(ShardTest, ProgressCarriesTheQuestStateIntoTheNextFrame) {
    quests().任务进度 = Dictionary{{"q_kill", 7}};
    quests().已领取任务 = Array{"q_first"};
    quests().上次每日重置 = static_cast<int64_t>(kStartUnixTime);
    ASSERT_TRUE(sm().保存分片(0, "progress"));
    const Dictionary shard = read_shard("progress");
    EXPECT_EQ(shard.get("quest"), Variant(quests().导出存档数据()));

    // Cleared, so the values seen later can only come from the file.
    quests().任务进度 = Dictionary();
    quests().已领取任务 = Array();
    sm().加载分片(0, "progress");
    // Code that calls the load must not read quest state in the same breath; it is there once a
    // frame has run, which step() does here.
    EXPECT_TRUE(quests().任务进度.empty()) << "the quest state arrives after the load has returned";
    step();
    EXPECT_EQ(quests().任务进度.get_int("q_kill"), 7);
    EXPECT_EQ(quests().已领取任务, Array{"q_first"});
}

// ---------------------------------------------------------------------------------------------
// Settings shard

TEST_F(ShardTest, SettingsClampsAndReadingDefaults) {
    struct Case {
        const char* json;
        int64_t speed, difficulty, custom;
    };
    // Speed is held to 1 to 3, difficulty to 0 to 99 and the custom level to 1 to 99999. Fractions
    // are cut, not rounded: 2.9 gives 2 and 55.5 gives 55. The last case lacks the three keys and
    // gets 2, 1 and 1000, not the values of the case before it.
    const Case cases[] = {
        {R"({"speed_level": 7, "difficulty": -4, "custom_monster_level": 0})", 3, 0, 1},
        {R"({"speed_level": 0, "difficulty": 150, "custom_monster_level": 100000})", 1, 99, 99999},
        {R"({"speed_level": 2.9, "difficulty": 3.0, "custom_monster_level": 55.5})", 2, 3, 55},
        {R"({"last_map_index": 1})", 2, 1, 1000},
    };
    for (const Case& c : cases) {
        load("settings", c.json);
        EXPECT_EQ(gd().倍速档位, c.speed) << c.json;
        EXPECT_EQ(gd().难度档位, c.difficulty) << c.json;
        EXPECT_EQ(gd().自定义怪物等级, c.custom) << c.json;
    }
}

TEST_F(ShardTest, SettingsDefaultsDifferFromTheMembersOwn) {
    // Makes sure the flag starts as true; otherwise the check after the load would pass without
    // the load doing anything.
    ASSERT_TRUE(gd().自动战斗开关);
    load("settings", R"({"last_modifiers": ["hjs_00002"], "auto_decompose_orange": true})");
    EXPECT_FALSE(gd().自动战斗开关) << "a shard that lacks auto_battle turns it off";
    EXPECT_TRUE(gd().开启软键盘);
    // The shard has auto_decompose_orange and no newer key, and that is enough to switch this on.
    EXPECT_TRUE(gd().自动分解白蓝黄开关) << "the older key still turns it on";
    EXPECT_EQ(gd().自动喝药生命阈值, 0.5);
    EXPECT_EQ(gd().自动喝药灵力阈值, 0.3);
    // One bare id in the file becomes a slot dictionary, and the list is filled up to three with
    // empty ids.
    EXPECT_EQ(gd().已保存修饰器槽位,
              (Array{Dictionary{{"stone_id", "hjs_00002"}}, Dictionary{{"stone_id", ""}}, Dictionary{{"stone_id", ""}}}));
    const 存档外部接口::音量设置 a = 存档外部接口::读取音量();
    EXPECT_EQ(a.主音量, 1.0);
    EXPECT_EQ(a.音效音量, 1.0);
    // Missing music volume reads as 0.8, unlike the other two, which read as 1.0.
    EXPECT_EQ(a.音乐音量, 0.8);
    EXPECT_FALSE(a.静音);
}

TEST_F(ShardTest, VolumesGoToTheAudioManagerAndBack) {
    load("settings", R"({"master_volume": 0.6, "sfx_volume": 0.5, "music_volume": 0.4, "muted": true})");
    EXPECT_EQ(audio().主音量(), 0.6);
    EXPECT_EQ(audio().音效音量(), 0.5);
    EXPECT_EQ(audio().音乐音量(), 0.4);
    EXPECT_TRUE(audio().静音());

    // Changed after the load, so the save must ask the audio manager; writing back the loaded
    // number would give 0.4.
    audio().设置音乐音量(0.25);
    ASSERT_TRUE(sm().保存分片(0, "settings"));
    const Dictionary s = read_shard("settings");
    EXPECT_EQ(s.get_float("master_volume"), 0.6);
    EXPECT_EQ(s.get_float("music_volume"), 0.25);
    EXPECT_TRUE(s.get_bool("muted"));
}

// Runs without an audio manager, so the volumes must be kept elsewhere between a load and a save.
class ShardTestWithoutAudio : public ShardTest {
protected:
    AudioManager* make_audio_manager() override { return nullptr; }
};

TEST_F(ShardTestWithoutAudio, VolumesSurviveALoadAndASave) {
    load("settings", R"({"master_volume": 0.6, "sfx_volume": 0.5, "music_volume": 0.4, "muted": true})");
    ASSERT_TRUE(sm().保存分片(0, "settings"));
    const Dictionary s = read_shard("settings");
    EXPECT_EQ(s.get_float("master_volume"), 0.6);
    EXPECT_EQ(s.get_float("sfx_volume"), 0.5);
    EXPECT_EQ(s.get_float("music_volume"), 0.4);
    EXPECT_TRUE(s.get_bool("muted"));
}

TEST_F(ShardTest, SettingsWriteThreeModifierIdsAndNoRectangleMap) {
    // Both forms of a slot are accepted, a dictionary with stone_id and a bare id; the file gets
    // plain ids, and the missing third becomes an empty text.
    gd().已保存修饰器槽位 = Array{Dictionary{{"stone_id", "hjs_1"}}, "hjs_2"};
    gd().矩形地图开关 = true;
    ASSERT_TRUE(sm().保存分片(0, "settings"));
    const Dictionary s = read_shard("settings");
    EXPECT_EQ(s.get("last_modifiers"), Variant(Array{"hjs_1", "hjs_2", ""}));
    // Written as false although the flag was just switched on, so this setting does not outlast
    // the session.
    EXPECT_EQ(s.get("rectangle_map"), Variant(false));
    // The older key is read but no longer written.
    EXPECT_FALSE(s.has("auto_decompose_orange"));
}

// ---------------------------------------------------------------------------------------------
// Values of the wrong type

TEST_F(ShardTest, WrongTypesWarnWithTheirTypeAndAPreview) {
    struct Case {
        const char* shard;
        const char* json;
        const char* warning;
    };
    // Each text has to appear inside a logged warning, so some stop where the preview begins or
    // before it ends. Indexes count from 0: equipped[1] is the second slot, after a valid empty
    // one. An item is named by its id where it has one, as with r9, and by ? for an equip_data
    // record without a name.
    const Case cases[] = {
        {"player", R"({"current_pet": "小白"})",
         "[SaveManager] 角色分片 current_pet 类型异常：STRING，已重置为空（值预览=小白）"},
        {"player", R"({"level": "高"})", "[SaveManager] 角色分片 level 类型异常：STRING，已使用默认值（值预览=高）"},
        {"inventory", R"({"gem": {"a": 1}, "material": [{"id": "m"}]})",
         "[SaveManager] 背包分类 gem 类型异常：DICTIONARY，已跳过该分类（值预览="},
        {"inventory", R"({"material": [3]})", "[SaveManager] 背包分类 material 含非 Dictionary 元素，已跳过（类型=INT 预览=3）"},
        {"inventory", R"({"equipment": [{"id": "e1", "type": "装备", "equip_data": {"词条": [{"id": "a"}, "坏"]}}]})",
         "[SaveManager] 物品 ? 的“词条”含非 Dictionary 元素，已过滤（类型=STRING）"},
        {"inventory", R"({"relic": [{"id": "r9", "type": "遗物", "词条": [null]}]})",
         "[SaveManager] 物品 r9 的“词条”含非 Dictionary 元素，已过滤（类型=NIL）"},
        {"skills", R"({"unlocked": 5})", "[SaveManager] 功法分片 unlocked 非 Array，已跳过（类型=INT 预览=5）"},
        {"skills", R"({"equipped": true})", "[SaveManager] 功法分片 equipped 非 Array，已跳过（类型=BOOL 预览=true）"},
        {"skills", R"({"equipped": [{}, "x"]})",
         "[SaveManager] 功法分片 equipped[1] 非 Dictionary，已跳过该槽位（类型=STRING 预览=x）"},
        {"skills", R"({"equipped": [{"id": "basic_001", "gems": [1.5, {}]}]})",
         "[SaveManager] 功法分片 equipped[0].gems 含非 Dictionary 元素，已过滤（类型=FLOAT 预览=1.5）"},
        {"skills", R"({"equipped": [{"id": "basic_001", "gems": "坏"}]})",
         "[SaveManager] 功法分片 equipped[0].gems 非 Array，已视为空宝石（类型=STRING 预览=坏）"},
        {"skills", R"({"gem_memory": [1]})", "[SaveManager] 功法分片 gem_memory 非 Dictionary，已忽略（类型=ARRAY 预览=[1]"},
        {"skills", R"({"gem_memory": {"1_a": 3}})", "[SaveManager] 功法分片 gem_memory[1_a] 不是数组，跳过（类型=INT）"},
        {"skills", R"({"gem_memory": {"1_a": ["s"]}})",
         "[SaveManager] 功法分片 gem_memory[1_a] 内元素非 Dictionary，跳过（类型=STRING 预览=s）"},
        {"settings", R"({"muted": "yes"})", "[SaveManager] 设置分片 muted 类型异常：STRING，已使用默认值（值预览=yes）"},
        {"progress", R"({"total_stats": {"total_kills": "many"}})",
         "[SaveManager] 进度分片 total_stats total_kills 类型异常：STRING，已使用默认值（值预览=many）"},
    };
    for (const Case& c : cases) {
        // Cleared before each load, so a warning from an earlier case cannot satisfy a later one.
        logs().clear();
        load(c.shard, c.json);
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, c.warning)) << c.json;
    }
    // The rest of a shard still loads.
    load("inventory", R"({"gem": {"a": 1}, "material": [{"id": "m"}]})");
    // The faulty gem list is skipped, and the material list beside it is loaded.
    EXPECT_EQ(bag_ids(), std::vector<std::string>{"m"});
}

TEST_F(ShardTest, PreviewIsCutAtAWholeCharacter) {
    // 130 characters of three bytes each, longer than the limit of 120 characters. A cut made by
    // bytes could fall inside a character.
    std::string pet;
    for (int i = 0; i < 130; ++i) pet += "灵";
    load("player", R"({"current_pet": ")" + pet + R"("})");
    // The closing bracket is part of the expected text, so the preview must end exactly after the
    // 120th character.
    const std::string expected = "（值预览=" + engine::str::utf8_substr(pet, 0, 120) + "）";
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, expected));
    // A pet of the wrong type is reset to an empty one instead of being kept as text.
    EXPECT_TRUE(gd().当前灵宠.empty());

    std::string gem;
    for (int i = 0; i < 90; ++i) gem += "宝";
    load("skills", R"({"gem_memory": {"k": [")" + gem + R"("]}})");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "预览=" + engine::str::utf8_substr(gem, 0, 80) + "）"))
        << "the gem memory preview is 80 characters";
}

TEST_F(ShardTest, WholeRealsReadAsIntegers) {
    // Numbers written with a fraction part parse as reals. 20.0 and 3.0 become whole numbers, and
    // 2.9 is cut to 2.
    load("player", R"({"level": 20.0, "exp": 3.0, "reborn_count": 2.9})");
    EXPECT_EQ(gd().玩家.等级(), 20);
    EXPECT_EQ(gd().玩家.当前经验, 3);
    EXPECT_EQ(gd().玩家.转生次数, 2);

    load("inventory", R"({"material": [{"id": "m", "count": 3.0}], "gem": [{"id": "g", "等级": 3.0}]})");
    // The stored type is checked besides the value, because 3.0 would equal 3 and yet be written
    // back as a real.
    EXPECT_TRUE(bag_entry("m").get("count").is_int());
    EXPECT_EQ(bag_entry("m").get_int("count"), 3);
    EXPECT_TRUE(bag_entry("g").get("等级").is_int());
    // level is derived from 等级 after the conversion.
    EXPECT_EQ(bag_entry("g").get_int("level"), 3);

    load("skills", R"({"unlocked": [{"id": "aura_001", "level": 3.0}], "equipped": [{"id": "basic_001", "level": 3.0}]})");
    EXPECT_TRUE(gd().已学习功法[0].dict_ref().get("level").is_int());
    EXPECT_TRUE(gd().已装备功法[0].dict_ref().get("level").is_int());

    load("progress", R"({"highest_cleared_level": 3.0, "total_stats": {"total_kills": 3.0}})");
    // The account data holds the converted integer as well, not the real from the file.
    EXPECT_TRUE(gd().账号数据.get("highest_level").is_int());
    EXPECT_EQ(gd().累计击杀(), 3);

    load("settings", R"({"speed_level": 3.0, "last_map_index": 3.0})");
    EXPECT_EQ(gd().倍速档位, 3);
    EXPECT_EQ(gd().上次选择地图索引, 3);
}

}  // namespace
