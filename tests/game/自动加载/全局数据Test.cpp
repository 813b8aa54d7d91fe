/*
 * Exercises the global data singleton through the shared game fixture: start-up values, accessors
 * that pass through to the player record and the account dictionary, the play-time counter, the
 * runtime reset and the reaction to a remote configuration fetch. A test usually writes by one
 * route and reads back by another, such as a setter followed by the raw field or dictionary key,
 * so a pair of accessors that agree with each other but use the wrong storage still fails. Log
 * lines and bus events collected by the fixture show the side effects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneTree.h"
#include "game/GameFixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

using GlobalDataTest = test::GameFixture;

// The scene path, the static instance and the fixture's accessor must all reach one object;
// otherwise the other tests would change a copy the game does not read.
TEST_F(GlobalDataTest, IsTheSingletonUnderTheRoot) {
    EXPECT_EQ(node("/root/GlobalData"), &gd());
    EXPECT_EQ(GlobalData::instance(), &gd());
    EXPECT_EQ(GlobalData::游戏版本号, "0.3.1");
    EXPECT_EQ(GlobalData::游戏版本代码, "00301");
    EXPECT_FALSE(gd()._已初始化);
}

TEST_F(GlobalDataTest, StartsWithTheOutlineDefaults) {
    GlobalData& g = gd();
    EXPECT_EQ(g.当前关卡序号, 1);
    EXPECT_EQ(g.旋风斩槽位, -1);
    EXPECT_EQ(g.自定义怪物等级, 1000);
    EXPECT_EQ(g.世界Boss剩余挑战次数, -1);
    EXPECT_EQ(g.世界Boss每日挑战上限, 3);
    EXPECT_TRUE(g.圆形地图开关);
    EXPECT_FALSE(g.矩形地图开关);
    EXPECT_EQ(g.怪物数量额外增加, 10);
    EXPECT_EQ(GlobalData::减伤系数, 88000);
    EXPECT_EQ(GlobalData::地图默认尺寸, 20);
    EXPECT_EQ(g.集市奖励已领取, (Array{false, false, false}));
    EXPECT_EQ(g.难度档位, 1);
    ASSERT_EQ(g.难度名称列表.size(), 7u);
    EXPECT_EQ(g.难度名称列表[6].as_string(), "我不活了");
    EXPECT_EQ(g.转生所需等级, 100);
    EXPECT_EQ(g.倍速档位, 2);
    EXPECT_EQ(g.获取最大倍速档位(), 3);
    EXPECT_EQ(g.获取野生Boss几率加成(), 15);
    EXPECT_TRUE(g.开启软键盘);
    EXPECT_DOUBLE_EQ(g.自动喝药生命阈值, 0.5);
    EXPECT_DOUBLE_EQ(g.自动喝药灵力阈值, 0.3);
    EXPECT_TRUE(g.单机模式());
    EXPECT_EQ(g.本局掉落统计.size(), 12u);
    // The fallback of -1 tells a stored zero apart from a missing key.
    EXPECT_EQ(g.本局掉落统计.get_int("太古", -1), 0);
    EXPECT_EQ(g._特殊物品配置表.get_dict("upgrade_card").get_int("堆叠上限"), 99999);
    EXPECT_EQ(GlobalData::自动分解规则[6].id, "relic_wb");
}

TEST_F(GlobalDataTest, RunModeDecidesTheOfflineFlag) {
    gd().运行模式 = "联网";
    EXPECT_FALSE(gd().单机模式());
    gd().运行模式 = "单机";
    EXPECT_TRUE(gd().单机模式());
}

// Both names share one flag: a write through the setter shows in the field, and a write to the
// field shows in the getter.
TEST_F(GlobalDataTest, AutoAttackSwitchIsTheAutoBattleSwitch) {
    gd().设置自动攻击开关(false);
    EXPECT_FALSE(gd().自动战斗开关);
    EXPECT_FALSE(gd().自动攻击开关());
    gd().自动战斗开关 = true;
    EXPECT_TRUE(gd().自动攻击开关());
}

TEST_F(GlobalDataTest, ForwardingMembersReadAndWriteThePlayerRecord) {
    GlobalData& g = gd();
    // The level is clamped at both ends: 0 is stored as 1, and 500000000 comes back as 安全等级上限. The
    // write goes through one name and the read through another, so both must reach the same player
    // field.
    g.设置等级(0);
    EXPECT_EQ(g.玩家.等级(), 1);
    g.设置玩家等级(500000000);
    EXPECT_EQ(g.等级(), PlayerData::安全等级上限);
    EXPECT_EQ(g.玩家等级上限(), 100000000);
    g.设置等级(100);
    EXPECT_EQ(g.获取经验上限(), 750000);

    g.设置当前生命(-5);  // not clamped
    EXPECT_EQ(g.玩家.当前生命值, -5);
    EXPECT_EQ(g.玩家生命值(), -5);
    g.设置最大生命(300);
    EXPECT_EQ(g.玩家.基础生命, 300);
    g.设置最大灵力(60);
    EXPECT_EQ(g.玩家.最大灵力, 60);
    // 1 << 30 lies far above the maximum, so current spirit power is cut to that maximum, whereas
    // current life above keeps even a negative value.
    g.设置当前灵力(1 << 30);
    EXPECT_EQ(g.当前灵力(), g.最大灵力());
    g.设置当前经验(42);
    EXPECT_EQ(g.玩家.当前经验, 42);
    g.设置攻击力(9);
    EXPECT_EQ(g.玩家.基础攻击最小值, 9);
    g.设置防御力(4);
    EXPECT_EQ(g.玩家.基础防御, 4);
    EXPECT_EQ(g.防御力(), g.玩家.获取防御力());
    g.设置攻击范围(3);
    EXPECT_EQ(g.攻击范围(), 3);
    g.设置攻击目标数(0);
    EXPECT_EQ(g.攻击目标数(), 1) << "at least 1";
    g.设置转生次数(-3);
    EXPECT_EQ(g.转生次数(), 0);
    g.设置转生次数(2);
    EXPECT_EQ(g.玩家.转生次数, 2);
}

TEST_F(GlobalDataTest, AccountCountersReadDefaultsAndWriteKeys) {
    GlobalData& g = gd();
    g.账号数据 = Dictionary();  // every key missing
    EXPECT_EQ(g.登录天数(), 1);
    EXPECT_EQ(g.累计击杀(), 0);
    EXPECT_DOUBLE_EQ(g.累计游戏时间(), 0.0);
    EXPECT_EQ(g.上次通关地图(), "");
    EXPECT_TRUE(g.关卡记录().empty());

    g.设置累计宝石怪击杀(3);
    g.设置上次通关地图("青云山");
    g.设置上次通关用时(12.5);
    // Reading the raw keys pins the strings under which the setters store their values.
    EXPECT_EQ(g.账号数据.get_int("total_gem_monster_kills"), 3);
    EXPECT_EQ(g.账号数据.get_string("last_clear_map"), "青云山");
    EXPECT_DOUBLE_EQ(g.上次通关用时(), 12.5);

    Dictionary records = g.关卡记录();
    g.设置关卡记录(Dictionary{{"1", 5}});
    EXPECT_EQ(g.关卡记录().get_int("1"), 5);
}

TEST_F(GlobalDataTest, AccountDefaultsHoldEveryKey) {
    const Dictionary d = GlobalData::默认账号数据();
    // The exact count makes a key that is added or dropped show up here even if no other check
    // names it.
    EXPECT_EQ(d.size(), 27u);
    EXPECT_EQ(d.get_int("login_days"), 1);
    EXPECT_TRUE(d.get("total_play_time").is_float());
    EXPECT_TRUE(d.get("redeem_codes_used").is_array());
    EXPECT_TRUE(d.get("level_records").is_dict());
    // The live singleton's record has been replaced by SaveManager's start-up.
    GlobalData fresh;
    EXPECT_EQ(fresh.账号数据, d);
}

TEST_F(GlobalDataTest, PlayTimeGrowsByTheScaledStep) {
    // Sixty steps make one second at normal speed. At scale 3 the next sixty add three seconds, so
    // the total is 1 + 3 = 4.
    step(60);
    EXPECT_NEAR(gd().累计游戏时间(), 1.0, 1e-9);
    tree().set_time_scale(3.0);
    step(60);
    EXPECT_NEAR(gd().累计游戏时间(), 4.0, 1e-9);
}

// Both groups of members are moved off their defaults first, so a value that was reset and one
// that was kept cannot be confused afterwards.
TEST_F(GlobalDataTest, RuntimeResetRestoresRuntimeMembersOnly) {
    GlobalData& g = gd();
    g.玩家.设置等级(50);
    g.玩家.玩家名称 = "逍遥真人";
    g.背包物品.push_back(Dictionary{{"id", "stone_001"}});
    g.已装备栏.set("武器", Dictionary{{"name", "剑"}});
    g.当前灵宠 = Dictionary{{"id", "pet_1"}};
    g.当前佩戴称号 = "t1";
    g.倍速档位 = 3;
    g.难度档位 = 4;
    g.旋风斩激活 = true;
    g.旋风斩槽位 = 2;
    g.木桩测试模式 = true;
    g._已初始化 = true;
    g.药剂冷却计时 = Array{0.5, 1.0};
    g.设置累计击杀(99);
    g.设置累计游戏时间(1234.5);
    g.设置关卡记录(Dictionary{{"3", 1}});
    // kept
    g.已拥有翅膀.push_back("wing_1");
    g.自动战斗开关 = false;
    g.自动喝药开关 = true;
    g.自定义怪物等级 = 777;
    g.使用自定义等级 = true;
    g.设置登录天数(9);
    g.设置上次通关地图("青云山");
    g.账号数据.set("uuid", "abc");
    g.记录操作("转生", "转生至第1转（等级保留50）");

    logs().clear();
    g.重置运行时数据();

    EXPECT_TRUE(logs().contains("[GlobalData] 重置运行时数据（重选大区）"));
    EXPECT_EQ(g.玩家.等级(), 1);
    EXPECT_EQ(g.玩家.玩家名称, "无名修士");
    EXPECT_TRUE(g.背包物品.empty());
    EXPECT_TRUE(g.已装备栏.empty());
    EXPECT_TRUE(g.当前灵宠.empty());
    EXPECT_EQ(g.当前佩戴称号, "");
    // The reset picks tier 1, while a freshly started game has tier 2, so the reset is not a plain
    // return to the start-up values.
    EXPECT_EQ(g.倍速档位, 1);
    EXPECT_EQ(g.难度档位, 1);
    EXPECT_FALSE(g.旋风斩激活);
    EXPECT_EQ(g.旋风斩槽位, -1);
    EXPECT_FALSE(g.木桩测试模式);
    EXPECT_FALSE(g._已初始化);
    EXPECT_TRUE(g.药剂冷却计时.empty());
    EXPECT_EQ(g.累计击杀(), 0);
    // The cleared counter must stay an integer variant; a floating-point zero would fail here.
    EXPECT_TRUE(g.账号数据.get("total_kills").is_int());
    EXPECT_DOUBLE_EQ(g.累计游戏时间(), 0.0);
    EXPECT_TRUE(g.关卡记录().empty());

    EXPECT_EQ(g.已拥有翅膀.size(), 1u);
    EXPECT_FALSE(g.自动战斗开关);
    EXPECT_TRUE(g.自动喝药开关);
    EXPECT_EQ(g.自定义怪物等级, 777);
    EXPECT_TRUE(g.使用自定义等级);
    EXPECT_EQ(g.登录天数(), 9);
    EXPECT_EQ(g.上次通关地图(), "青云山");
    EXPECT_EQ(g.账号数据.get_string("uuid"), "abc");
    EXPECT_EQ(g.操作记录列表.size(), 1u);
}

TEST_F(GlobalDataTest, SuccessfulRemoteFetchReloadsAndEmitsEachTime) {
    gd().连接远程配置();
    gd().连接远程配置();  // connected once only
    // These two marker entries are planted before the fetch, so their presence afterwards shows
    // which table was rebuilt and which was left alone.
    gd().物品名称表.set("旧表独有的物品", "旧名");
    gd().宝石配置表.set("旧表独有的宝石", Dictionary{{"名称", "旧宝石"}});

    record_events("远程配置刷新");

    remote().配置拉取完成.emit(true);
    ASSERT_EQ(event_count("远程配置刷新"), 1u);
    EXPECT_TRUE(events("远程配置刷新")[0].is_nil());
    EXPECT_TRUE(bus().has_signal("远程配置刷新"));
    EXPECT_FALSE(gd().物品名称表.has("旧表独有的物品")) << "the item-name table was emptied";
    EXPECT_TRUE(gd().宝石配置表.has("旧表独有的宝石")) << "the support-gem table stays as loaded";
    EXPECT_TRUE(logs().contains("[GlobalData] 远程配置已就绪，重载敏感配置表"));

    remote().配置拉取完成.emit(true);
    EXPECT_EQ(event_count("远程配置刷新"), 2u);
}

TEST_F(GlobalDataTest, FailedRemoteFetchKeepsTablesAndEmitsNothing) {
    gd().连接远程配置();
    gd().物品名称表.set("stone_001", "灵石");
    record_events("远程配置刷新");
    remote().配置拉取完成.emit(false);
    EXPECT_TRUE(gd().物品名称表.has("stone_001"));
    EXPECT_EQ(event_count("远程配置刷新"), 0u);
    // The event was being recorded here too, so recording alone does not register the signal on
    // the bus; after a successful fetch it is registered.
    EXPECT_FALSE(bus().has_signal("远程配置刷新"));
    EXPECT_TRUE(logs().contains("[GlobalData] 远程配置拉取失败，保持本地配置"));
}

}  // namespace
