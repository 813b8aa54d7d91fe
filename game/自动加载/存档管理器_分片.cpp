// The slot shards "player", "progress" and "settings": one gatherer and one applier each. A
// gatherer builds its shard from the game state; an applier puts a non-empty shard back (an
// empty or missing shard never reaches it, so the state in memory stays). The inventory and
// skills shards have files of their own (存档管理器_分片_背包.cpp, 存档管理器_分片_功法.cpp).
//
// Readers take every field through 分片字段: a missing key takes the default of the shard
// format, a value of the wrong type takes it too, with a warning.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"
#include "game/自动加载/存档外部接口.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using 字段 = 分片字段;

namespace {

constexpr std::string_view kPlayer = "角色分片";
constexpr std::string_view kProgress = "进度分片";
constexpr std::string_view kSettings = "设置分片";

// Experience settles into at most this many levels on one load.
constexpr int64_t kMaxSettledLevels = 100000;

// Points and levels of the talent record, held to what the game holds.
void 限制天赋数据(Dictionary& t) {
    for (std::string_view key : {"人物天赋点", "地图天赋点", "已获取人物天赋点", "已获取地图天赋点", "上次天赋奖励转生"})
        字段::限制字段(t, key, 0, 字段::计数上限, key);
    if (Variant* levels = t.find("天赋等级"); levels != nullptr && levels->is_dict()) {
        Dictionary& d = levels->dict_ref();
        for (const Variant& id : d.keys()) {
            const std::string& key = id.as_string();
            字段::限制字段(d, key, 0, 字段::等级上限, "天赋等级." + key);
        }
    }
}

// The effect values of the worn pet ("special_effects", or the older single "special_effect").
void 限制灵宠效果(Dictionary& pet) {
    auto hold = [](Variant& effect) {
        if (effect.is_dict()) 字段::限制字段(effect.dict_ref(), "value", -字段::效果值上限, 字段::效果值上限, "current_pet.value");
    };
    if (Variant* list = pet.find("special_effects"); list != nullptr && list->is_array()) {
        for (Variant& effect : list->array_ref()) hold(effect);
    }
    if (Variant* one = pet.find("special_effect")) hold(*one);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Player shard

Dictionary SaveManager::_收集_角色() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return Dictionary();
    const PlayerData& p = gd->玩家;
    return Dictionary{
        {"name", p.玩家名称},
        {"gender", p.性别},
        {"level", p.等级()},
        {"exp", p.当前经验},
        {"reborn_count", p.转生次数},
        {"current_pet", gd->当前灵宠.duplicate(true)},
        {"current_title", gd->当前佩戴称号},
        {"current_special_title", gd->当前佩戴特殊称号},
        {"power", p.获取战斗力()},
        {"talent_data", gd->玩家天赋数据.duplicate(true)},
    };
}

void SaveManager::_应用_角色(const Dictionary& 分片) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    PlayerData& p = gd->玩家;

    p.玩家名称 = 字段::文本(分片, "name", "无名修士", kPlayer);
    p.性别 = 字段::文本(分片, "gender", "男", kPlayer);
    p.设置等级(std::max<int64_t>(字段::整数(分片, "level", 1, kPlayer), 1));
    // A negative experience can only come from a damaged file; it would show as a negative bar.
    p.当前经验 = std::max<int64_t>(字段::整数(分片, "exp", 0, kPlayer), 0);
    p.转生次数 = 字段::范围整数(分片, "reborn_count", 0, 0, 字段::转生次数上限, kPlayer);

    // The talent correction reads the rebirth count, so it comes after it.
    if (const Variant* t = 分片.find("talent_data")) {
        if (t->is_dict()) {
            if (!t->dict_ref().empty()) {
                gd->玩家天赋数据 = t->dict_ref().duplicate(true);
                限制天赋数据(gd->玩家天赋数据);
                gd->_初始化玩家天赋数据();
            }
        } else {
            字段::警告类型(kPlayer, "talent_data", *t);
        }
    }

    // Experience that covers whole levels turns into those levels.
    int64_t gained = 0;
    while (gained < kMaxSettledLevels && !p.是否达到等级上限()) {
        const int64_t need = p.获取经验上限();
        if (need <= 0 || p.当前经验 < need) break;
        p.当前经验 -= need;
        p.设置等级(p.等级() + 1);
        ++gained;
    }
    if (gained > 0) {
        Log::print(format("[SaveManager] 经验结算：自动提升 %d 级 → 当前等级 %d（剩余经验 %d）", gained, p.等级(),
                          p.当前经验));
    }

    gd->当前灵宠 = Dictionary();
    if (const Variant* pet = 分片.find("current_pet")) {
        if (pet->is_dict()) {
            gd->当前灵宠 = pet->dict_ref().duplicate(true);
            限制灵宠效果(gd->当前灵宠);
        } else {
            Log::warning(format("[SaveManager] 角色分片 current_pet 类型异常：%s，已重置为空（值预览=%s）",
                                pet->type_name(), 字段::预览(*pet)));
        }
    }

    gd->当前佩戴称号 = 字段::文本(分片, "current_title", "", kPlayer);
    gd->当前佩戴特殊称号 = 字段::文本(分片, "current_special_title", "", kPlayer);
    // A special title worn in the ordinary place moves to its own place.
    if (!gd->当前佩戴称号.empty()) {
        const Dictionary title = gd->获取称号数据(gd->当前佩戴称号);
        if (title.get_string("分类", "等级称号") == "特殊称号") {
            if (gd->当前佩戴特殊称号.empty()) gd->当前佩戴特殊称号 = gd->当前佩戴称号;
            gd->当前佩戴称号.clear();
        }
    }
    if (gd->当前佩戴称号.empty()) gd->当前佩戴称号 = gd->_获取最基础称号ID();

    p.当前生命值 = p.获取最大生命();
    p.设置当前灵力(p.获取灵力上限());
}

// ---------------------------------------------------------------------------------------------
// Progress shard

namespace {

// The lifetime counters of "total_stats" (all integers but the play time).
struct 累计计数 {
    std::string_view 键;
    int64_t (GlobalData::*读)() const;
    void (GlobalData::*写)(int64_t);
};

constexpr 累计计数 kCounters[] = {
    {"total_kills", &GlobalData::累计击杀, &GlobalData::设置累计击杀},
    {"total_deaths", &GlobalData::累计死亡, &GlobalData::设置累计死亡},
    {"total_clears", &GlobalData::累计通关, &GlobalData::设置累计通关},
    {"total_spend", &GlobalData::累计消耗灵石, &GlobalData::设置累计消耗灵石},
    {"total_normal_kills", &GlobalData::累计普通怪击杀, &GlobalData::设置累计普通怪击杀},
    {"total_elite_kills", &GlobalData::累计魔法怪击杀, &GlobalData::设置累计魔法怪击杀},
    {"total_rare_kills", &GlobalData::累计稀有怪击杀, &GlobalData::设置累计稀有怪击杀},
    {"total_boss_kills", &GlobalData::累计boss击杀, &GlobalData::设置累计boss击杀},
    {"total_chest_kills", &GlobalData::累计宝箱怪击杀, &GlobalData::设置累计宝箱怪击杀},
    {"total_gem_monster_kills", &GlobalData::累计宝石怪击杀, &GlobalData::设置累计宝石怪击杀},
    {"total_gem_gained", &GlobalData::累计获得灵石, &GlobalData::设置累计获得灵石},
    {"total_revives", &GlobalData::累计复活次数, &GlobalData::设置累计复活次数},
    {"total_decomposes", &GlobalData::累计分解装备, &GlobalData::设置累计分解装备},
    {"total_potions_used", &GlobalData::累计使用药剂, &GlobalData::设置累计使用药剂},
};

constexpr std::string_view kPlayTime = "total_play_time";

}  // namespace

Dictionary SaveManager::_收集_进度() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return Dictionary();
    Dictionary stats;
    for (const 累计计数& c : kCounters) {
        stats.set(c.键, (gd->*c.读)());
        if (c.键 == "total_spend") stats.set(kPlayTime, gd->累计游戏时间());
    }
    return Dictionary{
        {"highest_cleared_level", gd->最高通关关卡()},
        // Shared, not copied: the shard is written at once and never changed.
        {"level_records", gd->关卡记录()},
        {"total_stats", stats},
        {"quest", 存档外部接口::导出任务数据()},
    };
}

void SaveManager::_应用_进度(const Dictionary& 分片) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->设置最高通关关卡(字段::范围整数(分片, "highest_cleared_level", 0, 0, 字段::计数上限, kProgress));
    gd->设置关卡记录(字段::字典(分片, "level_records", kProgress));

    const Dictionary stats = 字段::字典(分片, "total_stats", kProgress);
    constexpr std::string_view where = "进度分片 total_stats";
    for (const 累计计数& c : kCounters) (gd->*c.写)(字段::范围整数(stats, c.键, 0, 0, 字段::计数上限, where));
    gd->设置累计游戏时间(字段::实数(stats, kPlayTime, 0.0, where));

    const Dictionary quest = 字段::字典(分片, "quest", kProgress);
    if (quest.empty() || !存档外部接口::有任务管理器()) return;
    // At the end of the frame, after the whole load has returned.
    call_deferred([quest] {
        if (存档外部接口::有任务管理器()) 存档外部接口::导入任务数据(quest);
    });
}

// ---------------------------------------------------------------------------------------------
// Settings shard

namespace {

constexpr size_t kModifierSlots = 3;

// The stone id of one remembered modifier slot: {"stone_id": id} or a bare id.
std::string 修饰器石头ID(const Variant& v) {
    if (v.is_string()) return v.as_string();
    if (v.is_dict()) {
        const Variant& id = v.dict_ref().get("stone_id");
        if (id.is_string()) return id.as_string();
    }
    return "";
}

}  // namespace

Dictionary SaveManager::_收集_设置() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return Dictionary();
    const 存档外部接口::音量设置 audio = 存档外部接口::读取音量();

    Array modifiers;
    for (const Variant& v : gd->已保存修饰器槽位) modifiers.push_back(修饰器石头ID(v));
    while (modifiers.size() < kModifierSlots) modifiers.push_back("");

    return Dictionary{
        {"master_volume", audio.主音量},
        {"sfx_volume", audio.音效音量},
        {"music_volume", audio.音乐音量},
        {"muted", audio.静音},
        {"show_collision", gd->显示碰撞体积},
        {"auto_battle", gd->自动战斗开关},
        {"auto_skill", gd->自动技能开关},
        {"auto_revive", gd->自动复活开关},
        {"auto_potion", gd->自动喝药开关},
        {"auto_potion_hp_threshold", gd->自动喝药生命阈值},
        {"auto_potion_mp_threshold", gd->自动喝药灵力阈值},
        {"auto_loop", gd->自动刷图开关},
        {"auto_decompose", gd->自动分解白蓝黄开关},
        {"auto_decompose_white_relic", gd->自动分解白色遗物开关},
        {"auto_decompose_blue_relic", gd->自动分解蓝色遗物开关},
        {"rectangle_map", false},
        {"modifier_save_enabled", gd->修饰器保存开关},
        {"difficulty", gd->难度档位},
        {"last_modifiers", modifiers},
        {"last_map_index", gd->上次选择地图索引},
        {"speed_level", gd->倍速档位},
        {"tutorial_completed", gd->新手引导已完成},
        {"hide_damage_numbers", gd->屏蔽伤害数字},
        {"hide_effects", gd->屏蔽特效},
        {"hide_wings", gd->隐藏翅膀},
        {"soft_keyboard", gd->开启软键盘},
        {"custom_monster_level", gd->自定义怪物等级},
        {"use_custom_level", gd->使用自定义等级},
        {"decompose_selections", gd->一键分解勾选状态.duplicate(true)},
    };
}

void SaveManager::_应用_设置(const Dictionary& 分片) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const Dictionary& s = 分片;
    const std::string_view w = kSettings;

    存档外部接口::音量设置 audio;
    audio.主音量 = 字段::实数(s, "master_volume", 1.0, w);
    audio.音效音量 = 字段::实数(s, "sfx_volume", 1.0, w);
    audio.音乐音量 = 字段::实数(s, "music_volume", 0.8, w);
    audio.静音 = 字段::布尔(s, "muted", false, w);
    存档外部接口::设置音量(audio);

    gd->显示碰撞体积 = 字段::布尔(s, "show_collision", false, w);
    gd->自动战斗开关 = 字段::布尔(s, "auto_battle", false, w);
    gd->自动技能开关 = 字段::布尔(s, "auto_skill", false, w);
    gd->自动复活开关 = 字段::布尔(s, "auto_revive", false, w);
    gd->自动喝药开关 = 字段::布尔(s, "auto_potion", false, w);
    gd->自动喝药生命阈值 = 字段::实数(s, "auto_potion_hp_threshold", 0.5, w);
    gd->自动喝药灵力阈值 = 字段::实数(s, "auto_potion_mp_threshold", 0.3, w);
    gd->自动刷图开关 = 字段::布尔(s, "auto_loop", false, w);
    // "auto_decompose_orange" is an older key that is read but never written.
    gd->自动分解白蓝黄开关 =
        字段::布尔(s, "auto_decompose", false, w) || 字段::布尔(s, "auto_decompose_orange", false, w);
    gd->自动分解白色遗物开关 = 字段::布尔(s, "auto_decompose_white_relic", false, w);
    gd->自动分解蓝色遗物开关 = 字段::布尔(s, "auto_decompose_blue_relic", false, w);
    gd->修饰器保存开关 = 字段::布尔(s, "modifier_save_enabled", false, w);
    gd->难度档位 = std::clamp<int64_t>(字段::整数(s, "difficulty", 1, w), 0, 99);

    const Array ids = 字段::列表(s, "last_modifiers", w);
    gd->已保存修饰器槽位 = Array();
    for (size_t i = 0; i < kModifierSlots; ++i) {
        gd->已保存修饰器槽位.push_back(Dictionary{{"stone_id", 修饰器石头ID(ids.get(i))}});
    }

    gd->上次选择地图索引 = 字段::整数(s, "last_map_index", 0, w);
    gd->倍速档位 = std::clamp<int64_t>(字段::整数(s, "speed_level", 2, w), 1, 3);
    gd->新手引导已完成 = 字段::布尔(s, "tutorial_completed", false, w);
    gd->屏蔽伤害数字 = 字段::布尔(s, "hide_damage_numbers", false, w);
    gd->屏蔽特效 = 字段::布尔(s, "hide_effects", false, w);
    gd->隐藏翅膀 = 字段::布尔(s, "hide_wings", false, w);
    gd->开启软键盘 = 字段::布尔(s, "soft_keyboard", true, w);
    gd->自定义怪物等级 = std::clamp<int64_t>(字段::整数(s, "custom_monster_level", 1000, w), 1, 99999);
    gd->使用自定义等级 = 字段::布尔(s, "use_custom_level", false, w);
    gd->一键分解勾选状态 = 字段::字典(s, "decompose_selections", w);
}
