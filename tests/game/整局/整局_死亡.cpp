// Leg 4, a death: the hero raised far past what his starter gear can hold (the developer panel
// opened over the hub), the world's hardest open tier chosen at the torch, the one map of it his
// level opens, and the fall there. Both answers of the failure popup are played: the revive
// first, then, at the second fall, the way home.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Control.h"
#include "game/主界面/主场景.h"
#include "game/战斗/战斗场景.h"
#include "game/整局/整局试玩.h"

namespace test {

namespace {

constexpr std::string_view 失败弹框 = "UI层/战斗失败弹框";
constexpr std::string_view 失败描述 = "UI层/战斗失败弹框/面板/布局/描述";
constexpr std::string_view 难度弹框 = "世界难度弹框/居中容器/主面板/主内容";
constexpr std::string_view 地图区 = "战斗面板/背景板/地图选择区";

std::string 唯一文本(const 试玩驱动& g, std::string_view path) {
    const std::vector<std::string> t = g.可见文本(path);
    return t.size() == 1 ? t.front() : std::string();
}

}  // namespace

void 整局试玩Test::死亡一战(试玩驱动& g, bool 截图) {
    // What the player reads of his holdings: the bag's materials tab, by the cell's name.
    auto 背包数量 = [&g](std::string_view 名称) -> int64_t {
        if (!g.点击("底部导航/标签容器_3/按钮_3") || !g.点击("内容容器/背包面板/边距/布局/标签栏/材料标签")) return -1;
        constexpr std::string_view 网格 = "内容容器/背包面板/边距/布局/物品网格滚动/物品网格";
        engine::Node* grid = g.节点(网格);
        if (grid == nullptr) return -1;
        for (engine::Node* cell : grid->children()) {
            const std::string base = std::string(网格) + "/" + cell->name();
            if (唯一文本(g, base + "/名称标签") == 名称) return 数(唯一文本(g, base + "/数量标签"));
        }
        return 0;
    };
    auto 集市余额 = [&g]() -> int64_t {
        if (!g.点击("底部导航/标签容器_4/按钮_4")) return -1;
        return 数(唯一文本(g, "内容容器/集市面板/余额卡片/余额行/余额标签"));
    };
    // A shard as last written: the slot's "NAME.json", or the account's.
    auto 存档 = [&g](std::string_view 分片) -> engine::Dictionary {
        g.运行日志();  // the pending writes land first
        const std::string file = std::string(分片) + ".json";
        for (const auto& [name, text] : 文件(g.用户目录())) {
            if (name.size() < file.size() || name.compare(name.size() - file.size(), file.size(), file) != 0) continue;
            if (const engine::Variant v = engine::Json::parse_or_nil(text); v.is_dict()) return v.dict_ref();
        }
        return {};
    };
    // A fight before may still be fading out under the loading screen, which takes the taps.
    ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));
    // What the player holds before: the bag's materials and the market's balance agree, and
    // they pay for two falls (short of that, the fall sends him home unpaid).
    const int64_t 灵石前 = 背包数量("灵石"), 复活石前 = 背包数量("复活石");
    ASSERT_GE(灵石前, 2 * 20000);
    ASSERT_GE(复活石前, 2 * 2);
    ASSERT_EQ(集市余额(), 灵石前);

    // Twelve hundred levels from the developer panel, on the hero's tag over his head.
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    const std::string tag = std::string(主城) + "/中间区域/角色层/主角/等级";
    ASSERT_NE(g.等待节点(tag), nullptr);
    const int64_t level = 显示的等级(唯一文本(g, tag));
    ASSERT_GT(level, 0) << 唯一文本(g, tag);
    ASSERT_TRUE(g.打开开发者面板());
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(g.点击列表项("系统测试/面板/功能列表", "⬆⬆ 升100级"));
    ASSERT_TRUE(g.点击("系统测试/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("系统测试"));
    const std::string shown = 等级显示(level + 1200);
    ASSERT_NE(g.等待文本(shown, 400), nullptr);

    // The torch bears the tier's name; its popup offers the tiers the level has opened.
    ASSERT_TRUE(g.走到("普通", 1200));
    const std::string row = std::string(难度弹框) + "/滚动容器/难度列表/难度_4";
    ASSERT_NE(g.等待节点(row), nullptr);
    EXPECT_EQ(唯一文本(g, row + "/边距/布局/右侧/标题/名称"), "难度：折磨");
    // The price the row announces is the one the fall will take.
    ASSERT_EQ(唯一文本(g, row + "/边距/布局/右侧/死亡惩罚"), "死亡惩罚：复活石-2 灵石-20000 经验-1%");
    ASSERT_TRUE(g.点击(row));
    g.帧();
    EXPECT_EQ(唯一文本(g, std::string(难度弹框) + "/当前难度标签"), "当前难度：折磨");
    if (截图) g.截图("4_世界难度");
    ASSERT_TRUE(g.点击(std::string(难度弹框) + "/标题栏/关闭按钮"));
    ASSERT_TRUE(g.等待消失("世界难度弹框"));
    EXPECT_EQ(唯一文本(g, std::string(主城) + "/UI层/顶部信息区/难度面板/难度行/难度"), "折磨");

    // The battle panel: the next map lies above the hero and says so; the one before it is his.
    ASSERT_TRUE(g.走到("传送门大师", 1200));
    ASSERT_NE(g.等待节点(std::string(地图区) + "/内容/关卡名称"), nullptr);
    for (int page = 0; page < 20 && 唯一文本(g, std::string(地图区) + "/内容/关卡名称") != "焚天沙海"; ++page)
        ASSERT_TRUE(g.点击(std::string(地图区) + "/下一页按钮"));
    constexpr std::string_view 进入 = "战斗面板/背景板/战斗按钮区/进入游戏按钮";
    EXPECT_EQ(唯一文本(g, std::string(地图区) + "/内容/推荐等级"), "推荐等级：1400-1720");
    EXPECT_EQ(唯一文本(g, 进入), "等级不足");
    const auto* launch = dynamic_cast<const engine::BaseButton*>(g.节点(进入));
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->is_disabled());
    if (截图) g.截图("4_等级不足");
    ASSERT_TRUE(g.点击(std::string(地图区) + "/上一页按钮"));
    EXPECT_EQ(唯一文本(g, std::string(地图区) + "/内容/关卡名称"), "上古战场");
    EXPECT_EQ(唯一文本(g, std::string(地图区) + "/内容/推荐等级"), "推荐等级：1200-1420");
    EXPECT_EQ(唯一文本(g, 进入), "进入战斗");

    // The experience the fall is a percentage of, as last saved (the bar shows it rounded),
    // and the lifetime counters of the account.
    const int64_t 经验前 = 存档("player").get_int("exp", -1);
    ASSERT_GT(经验前, 0);
    const engine::Dictionary account = 存档("account");
    const size_t 日志起点 = g.战斗日志().size();
    ASSERT_TRUE(g.点击(进入));
    ASSERT_TRUE(g.等待场景(战斗场景::场景路径));

    // Each fall: the popup names the killer and the price the torch announced, the experience
    // a percentage of what the hero holds then (he falls before he has earned any here).
    int64_t 经验 = 经验前;
    for (int fall = 0; fall < 2; ++fall) {
        int frames = 0;
        for (; frames < 60 * 60 && !显示中的(g, std::string(失败弹框)); ++frames) g.帧();
        ASSERT_TRUE(显示中的(g, std::string(失败弹框))) << "the hero stood " << frames << " frames:\n" << g.画面();
        // The fight runs under the loading screen, which takes every tap until it has gone.
        ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));
        const int64_t loss = 经验 / 100;
        const std::string text = 唯一文本(g, 失败描述);
        const size_t line = text.find('\n');
        ASSERT_NE(line, std::string::npos) << text;
        EXPECT_EQ(text.rfind("被 ", 0), 0u) << text;
        EXPECT_EQ(text.substr(line + 1), "死亡惩罚：复活石 -2\u3000灵石 -20000\u3000经验 -" + std::to_string(loss));
        经验 -= loss;
        if (fall > 0) break;
        // The revive asks nothing more; the fight goes on (and here ends again at once).
        if (截图) g.截图("4_战斗失败");
        ASSERT_TRUE(g.点击(std::string(失败弹框) + "/面板/布局/复活按钮"));
        ASSERT_TRUE(g.等待消失(失败弹框, 2));
        const std::vector<std::string> log = g.可见文本("UI层/上区/日志区域/日志内容");
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log.front().find("复活成功，继续战斗！"), std::string::npos) << log.front();
    }
    if (截图) g.截图("4_再次失败");
    ASSERT_TRUE(g.点击(std::string(失败弹框) + "/面板/布局/返回按钮"));
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));
    // Home with nothing left over: no control under the root but the main screen.
    for (engine::Node* c : g.tree().root()->children())
        EXPECT_TRUE(dynamic_cast<engine::Control*>(c) == nullptr || c == g.tree().current_scene())
            << "left behind: " << c->name();
    if (截图) g.截图("4_回到主城");

    // What the hero picked up before he fell, as the fight's log told it ("拾取 灵石 x120"): a
    // geared hero may take a kill or two first.
    const auto 拾取 = [&g, 日志起点](std::string_view 名) {
        const std::string key = "拾取 " + std::string(名);
        int64_t n = 0;
        const std::vector<std::string>& log = g.战斗日志();
        for (size_t i = 日志起点; i < log.size(); ++i) {
            const size_t at = log[i].find(key);
            if (at == std::string::npos) continue;
            const std::string rest = log[i].substr(at + key.size());
            if (rest.rfind(" x", 0) == 0) n += std::atoll(rest.c_str() + 2);
            else if (rest.empty()) n += 1;
        }
        return n;
    };
    // Two falls, paid twice; the revive between them cost nothing.
    EXPECT_EQ(背包数量("灵石"), 灵石前 - 2 * 20000 + 拾取("灵石"));
    EXPECT_EQ(背包数量("复活石"), 复活石前 - 2 * 2 + 拾取("复活石"));
    if (截图) g.截图("4_背包材料");
    EXPECT_EQ(集市余额(), 灵石前 - 2 * 20000 + 拾取("灵石"));
    EXPECT_EQ(存档("player").get_int("exp", -1), 经验);
    const engine::Dictionary after = 存档("account");
    EXPECT_EQ(after.get_int("total_deaths", -1), account.get_int("total_deaths", 0) + 2);
    EXPECT_EQ(after.get_int("total_revives", -1), account.get_int("total_revives", 0) + 1);
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    EXPECT_NE(g.等待文本(shown, 60), nullptr) << "the level stays";
}

}  // namespace test
