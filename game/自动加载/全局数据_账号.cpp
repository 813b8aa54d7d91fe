// Account data and the lifetime counters read and written through named members.
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;

// Builds a new account record on each call. The keys must stay spelled as in the accessors below,
// which reach the same entries by string. The two times are written as reals and the counters as
// integers, matching the getters that read them.
Dictionary GlobalData::默认账号数据() {
    return Dictionary{
        {"uuid", ""},
        {"device_id", ""},
        {"platform", ""},
        {"login_days", 1},
        {"consecutive_login_days", 1},
        {"last_login_date", ""},
        {"create_time", 0},
        {"total_play_time", 0.0},
        {"total_kills", 0},
        {"total_deaths", 0},
        {"total_clears", 0},
        {"total_gem_spent", 0},
        {"highest_level", 0},
        {"level_records", Dictionary()},
        {"redeem_codes_used", engine::Array()},
        {"total_normal_kills", 0},
        {"total_elite_kills", 0},
        {"total_rare_kills", 0},
        {"total_boss_kills", 0},
        {"total_chest_kills", 0},
        {"total_gem_monster_kills", 0},
        {"total_gem_gained", 0},
        {"total_revives", 0},
        {"total_decomposes", 0},
        {"total_potions_used", 0},
        {"last_clear_map", ""},
        {"last_clear_time", 0.0},
    };
}

// Each use defines a getter and its setter, whose name is pasted from 设置 and the member name. The
// setter changes only 账号数据 in memory: it neither saves nor sends an event, and it takes any value
// unchecked.
#define ZELVORAN_账号整数(member, key, def)                                              \
    int64_t GlobalData::member() const { return 账号数据.get_int(key, def); }            \
    void GlobalData::设置##member(int64_t v) { 账号数据.set(key, Variant(v)); }

// The fallback is 1 here and 0 for the counters after it, as in the default record, so an entry
// with a missing key reads like a new account.
ZELVORAN_账号整数(登录天数, "login_days", 1)
ZELVORAN_账号整数(最高通关关卡, "highest_level", 0)
ZELVORAN_账号整数(累计击杀, "total_kills", 0)
ZELVORAN_账号整数(累计死亡, "total_deaths", 0)
ZELVORAN_账号整数(累计通关, "total_clears", 0)
ZELVORAN_账号整数(累计普通怪击杀, "total_normal_kills", 0)
ZELVORAN_账号整数(累计魔法怪击杀, "total_elite_kills", 0)
ZELVORAN_账号整数(累计稀有怪击杀, "total_rare_kills", 0)
ZELVORAN_账号整数(累计boss击杀, "total_boss_kills", 0)
ZELVORAN_账号整数(累计宝箱怪击杀, "total_chest_kills", 0)
ZELVORAN_账号整数(累计宝石怪击杀, "total_gem_monster_kills", 0)
ZELVORAN_账号整数(累计消耗灵石, "total_gem_spent", 0)
ZELVORAN_账号整数(累计获得灵石, "total_gem_gained", 0)
ZELVORAN_账号整数(累计复活次数, "total_revives", 0)
ZELVORAN_账号整数(累计分解装备, "total_decomposes", 0)
ZELVORAN_账号整数(累计使用药剂, "total_potions_used", 0)

#undef ZELVORAN_账号整数

void GlobalData::记录通关关卡(const engine::Dictionary& 地图) {
    // A map without "编号" counts as 0. The record only rises: with 12 stored, map 9 changes nothing
    // and map 15 stores 15.
    const int64_t number = 地图.get_int("编号", 0);
    if (number > 最高通关关卡()) 设置最高通关关卡(number);
}

Dictionary GlobalData::关卡记录() const { return 账号数据.get_dict("level_records"); }
// Replaces the whole map and merges nothing, so pass the complete set of records.
void GlobalData::设置关卡记录(const Dictionary& v) { 账号数据.set("level_records", Variant(v)); }

double GlobalData::累计游戏时间() const { return 账号数据.get_float("total_play_time", 0.0); }
// Stores a total, not an increment; to add a session, read the total first.
void GlobalData::设置累计游戏时间(double v) { 账号数据.set("total_play_time", Variant(v)); }

std::string GlobalData::上次通关地图() const { return 账号数据.get_string("last_clear_map", ""); }
// The map and its time are separate entries, so set both for them to describe the same clear.
void GlobalData::设置上次通关地图(std::string_view v) { 账号数据.set("last_clear_map", Variant(v)); }

double GlobalData::上次通关用时() const { return 账号数据.get_float("last_clear_time", 0.0); }
void GlobalData::设置上次通关用时(double v) { 账号数据.set("last_clear_time", Variant(v)); }
