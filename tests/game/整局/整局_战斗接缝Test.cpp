// The seams between the fight and the hub, read as a player reads them: the fight HUD's numbers
// against the hub's screens before and after map 1, the loot lines against the bag, the
// counters of the top strip stage by stage, and the return button and the speed button
// across fights and a restart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/BaseButton.h"
#include "game/主界面/主场景.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/战斗场景.h"
#include "game/整局/整局试玩.h"
#include "platform/RemoteConfig.h"

namespace test {
namespace {

constexpr std::string_view 复活按钮 = "UI层/战斗失败弹框/面板/布局/复活按钮";
constexpr std::string_view 日志 = "UI层/上区/日志区域/日志内容";

std::string 唯一文本(const 试玩驱动& g, std::string_view path) {
    const std::vector<std::string> t = g.可见文本(path);
    return t.size() == 1 ? t.front() : std::string();
}

// The first whole number in a text; -1 when there is none.
int64_t 整数(std::string_view text) {
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::stoll(std::string(text.substr(at)));
}

std::vector<std::string> 行(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// "a/b" or "a / b" read as the pair; {-1, -1} when the text is not one.
std::pair<int64_t, int64_t> 分数(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return {-1, -1};
    const int64_t a = 整数(text.substr(0, slash)), b = 整数(text.substr(slash + 1));
    return {a, b};
}

// What the fight's HUD shows at one frame.
struct HUD读数 {
    std::string 等级, 经验, 血量, 灵力, 怪物, 地图信息, 示意图名字;
    std::vector<std::string> 技能;  // the first line of each slot's text
    std::vector<int64_t> 示意图圈;  // the stage numbers of the strip's circles
};

HUD读数 读HUD(const 试玩驱动& g) {
    HUD读数 r;
    r.等级 = 唯一文本(g, "UI层/下区/经验栏/等级");
    r.经验 = 唯一文本(g, "UI层/下区/经验栏/经验文本");
    r.血量 = 唯一文本(g, "UI层/下区/底部面板/底血量面板/血球容器/血量文字");
    r.灵力 = 唯一文本(g, "UI层/下区/底部面板/灵力面板/蓝球容器/灵力文字");
    r.怪物 = 唯一文本(g, "UI层/上区/怪物数量");
    r.地图信息 = 唯一文本(g, "UI层/地图信息");
    r.示意图名字 = 唯一文本(g, "UI层/上区/关卡示意图/地图名字");
    for (int n = 1; n <= 4; ++n) {
        const std::string t = 唯一文本(g, "UI层/下区/底部面板/技能栏和BUFF栏/技能栏/技能" + std::to_string(n) + "/技能容器" +
                                              std::to_string(n) + "/技能文字" + std::to_string(n));
        r.技能.push_back(t.substr(0, t.find('\n')));
    }
    if (const engine::Node* row = g.节点("UI层/上区/关卡示意图/节点容器"))
        for (const engine::Node* c : row->children())
            if (c->name().rfind("圈", 0) == 0)
                r.示意图圈.push_back(整数(唯一文本(g, "UI层/上区/关卡示意图/节点容器/" + c->name() + "/数字")));
    return r;
}

// The battle log keeps its last lines only: each read lines the new lines up with the end of
// the last read, so every line written is seen once while reads come every frame.
struct 日志读者 {
    std::vector<std::string> 上次, 全部;
    bool 断开 = false;  // more new lines in one frame than the log keeps

    void 新场景() { 上次.clear(); }
    void 读(const 试玩驱动& g) {
        const std::vector<std::string> now = 行(唯一文本(g, 日志));
        size_t keep = std::min(上次.size(), now.size());
        for (; keep > 0; --keep)
            if (std::equal(上次.end() - keep, 上次.end(), now.begin())) break;
        if (keep == 0 && !上次.empty() && !now.empty() && now.size() >= 战斗场景::日志段落上限) 断开 = true;
        全部.insert(全部.end(), now.begin() + keep, now.end());
        上次 = now;
    }
};

class 战斗接缝Test : public 整局试玩Test {
protected:
    // The materials tab of the bag, by the cell's name.
    static std::map<std::string, int64_t> 材料(试玩驱动& g) {
        std::map<std::string, int64_t> out;
        if (!g.点击("底部导航/标签容器_3/按钮_3") || !g.点击("内容容器/背包面板/边距/布局/标签栏/材料标签")) return out;
        constexpr std::string_view 网格 = "内容容器/背包面板/边距/布局/物品网格滚动/物品网格";
        if (const engine::Node* grid = g.节点(网格))
            for (const engine::Node* cell : grid->children()) {
                const std::string base = std::string(网格) + "/" + cell->name();
                out[唯一文本(g, base + "/名称标签")] += 数(唯一文本(g, base + "/数量标签"));
            }
        return out;
    }
    // The count over the equipment bag's grid, the bag closed again.
    static int64_t 装备数(试玩驱动& g) {
        if (!g.点击("底部导航/标签容器_1/按钮_1") || !g.点击("内容容器/修炼面板/边距/内容/按钮区/打开背包按钮")) return -1;
        const int64_t n = 整数(唯一文本(g, "装备背包弹框/遮罩/主面板/内容/装备数量"));
        g.点击("装备背包弹框/遮罩/主面板/内容/顶栏/关闭按钮");
        g.等待消失("装备背包弹框");
        return n;
    }
    // The skills tab's equipped slots, by the slot's category.
    static std::vector<std::string> 已装备功法(试玩驱动& g) {
        std::vector<std::string> out;
        if (!g.点击("底部导航/标签容器_0/按钮_0")) return out;
        for (int n = 1; n <= 4; ++n)
            out.push_back(唯一文本(g, "内容容器/功法面板/功法装备卡片/装备容器/槽" + std::to_string(n) + "/名称"));
        return out;
    }
    // From the hub to map 1's first stage; answers once the HUD has been written.
    static bool 进入地图一(试玩驱动& g) {
        if (!g.点击("底部导航/标签容器_2/按钮_2") || !g.走到("传送门大师", 1200)) return false;
        if (!g.点击("战斗面板/背景板/战斗按钮区/进入游戏按钮") || !g.等待场景(战斗场景::场景路径)) return false;
        for (int i = 0; i < 60 && 唯一文本(g, "UI层/地图信息").empty(); ++i) g.帧();
        return !唯一文本(g, "UI层/地图信息").empty();
    }
    static void 打开自动战斗(试玩驱动& g) {
        constexpr std::string_view 功能区 = "UI层/中区/功能区";
        for (const char* box : {"自动战斗按钮", "自动技能按钮"}) {
            const std::string path = std::string(功能区) + "/功能面板/" + box;
            if (!显示中的(g, path)) g.点击(std::string(功能区) + "/展开按钮");
            auto* c = dynamic_cast<engine::BaseButton*>(g.节点(path));
            ASSERT_NE(c, nullptr) << g.画面();
            if (!c->is_pressed()) g.点击(path);
        }
    }
};

TEST_F(战斗接缝Test, TheFightsHudAgreesWithTheHubAcrossMapOne) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> sheet = 属性表(g);
    const std::map<std::string, int64_t> bag = 材料(g);
    const int64_t gear = 装备数(g);
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    const std::string tag_path = std::string(主城) + "/中间区域/角色层/主角/等级";
    const std::string tag = 唯一文本(g, tag_path);
    ASSERT_EQ(tag, "1级");

    ASSERT_TRUE(进入地图一(g));
    // The first frame of the fight, before a kill: the hub's numbers.
    const HUD读数 first = 读HUD(g);
    EXPECT_EQ(first.等级, tag);
    EXPECT_EQ(分数(first.血量).second, 数(sheet.at("生命"))) << first.血量;
    EXPECT_EQ(分数(first.灵力).second, 数(sheet.at("灵力"))) << first.灵力;
    日志读者 log;
    log.读(g);
    // The loading screen takes taps until it has faded.
    for (int i = 0; i < 120 && g.节点("LoadingScreen/背景") != nullptr && 显示中的(g, "LoadingScreen/背景"); ++i) {
        g.帧();
        log.读(g);
    }
    g.截图("hud_1_入场");
    打开自动战斗(g);
    if (HasFatalFailure()) return;

    // Frame by frame through the five stages: the counter never above its total, the stage
    // the same on the info line and the strip, the strip's circles around it.
    std::set<int64_t> stages;
    HUD读数 last = first;
    int stage_frame = -1000;
    for (int frames = 0; frames < 60 * 60 * 30 && g.场景路径() != 主场景::场景路径; ++frames) {
        g.帧();
        if (g.场景路径() != 战斗场景::场景路径) continue;
        const HUD读数 now = 读HUD(g);
        if (now.地图信息.empty()) {
            log.新场景();
            continue;
        }
        log.读(g);
        last = now;
        const auto [living, total] = 分数(now.怪物);
        if (living > total) {
            ADD_FAILURE() << "the counter reads " << now.怪物 << " on " << now.地图信息;
            g.截图("hud_怪物计数");
            break;
        }
        const auto [stage, count] = 分数(now.地图信息.substr(now.地图信息.rfind(' ')));
        EXPECT_EQ(count, 5) << now.地图信息;
        if (stages.insert(stage).second) {
            EXPECT_EQ(now.示意图名字, "青云山脚 - 第" + std::to_string(stage) + "关");
            EXPECT_NE(std::find(now.示意图圈.begin(), now.示意图圈.end(), stage), now.示意图圈.end()) << now.地图信息;
            stage_frame = frames;
        }
        if (frames == stage_frame + 150) g.截图("hud_2_第" + std::to_string(stage) + "关");
        if (显示中的(g, std::string(复活按钮))) g.点击(复活按钮);
    }
    ASSERT_EQ(g.场景路径(), 主场景::场景路径);
    EXPECT_EQ(stages, (std::set<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(log.断开);
    ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));

    // Back in the hub: the level, the orbs' caps and the skill bar as the last frame showed them.
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    EXPECT_EQ(唯一文本(g, tag_path), last.等级);
    g.截图("hud_4_回到主城");
    const std::map<std::string, std::string> after = 属性表(g);
    EXPECT_EQ(分数(last.血量).second, 数(after.at("生命"))) << last.等级 << " " << last.血量;
    EXPECT_EQ(分数(last.灵力).second, 数(after.at("灵力"))) << last.等级 << " " << last.灵力;
    const std::vector<std::string> slots = 已装备功法(g);
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], last.技能[i] == "空" ? "未装备" : last.技能[i]) << "slot " << i + 1;

    // Every "拾取" line is in the bag: the materials by their name and count.
    std::map<std::string, int64_t> picked;
    for (const std::string& l : log.全部) {
        if (l.rfind("拾取 ", 0) != 0) continue;
        std::string name = l.substr(std::string("拾取 ").size());
        int64_t n = 1;
        if (const size_t x = name.rfind(" x"); x != std::string::npos) {
            n = 数(name.substr(x));
            name.resize(x);
        }
        picked[name] += n;
    }
    ASSERT_GT(picked["灵石"], 0);
    // The rest are the pieces of equipment: one more each on the equipment bag's count.
    const std::map<std::string, int64_t> bag_after = 材料(g);
    // The map-modifier stones go to their own list, not to either bag.
    std::set<std::string> stones;
    if (RemoteConfig* rc = RemoteConfig::instance()) {
        const engine::Variant table = rc->读取JSON(战斗面板::修饰器JSON路径);
        if (table.is_array())
            for (const engine::Variant& row : table.array_ref())
                if (row.is_dict()) stones.insert(row.dict_ref().get_string("名称"));
    }
    ASSERT_FALSE(stones.empty());
    int64_t pieces = 0;
    std::string piece_names;
    for (const auto& [name, n] : picked) {
        if (stones.contains(name)) continue;
        if (!bag.contains(name) && !bag_after.contains(name)) {
            pieces += n;
            piece_names += " " + name + " x" + std::to_string(n);
            continue;
        }
        const int64_t was = bag.contains(name) ? bag.at(name) : 0;
        EXPECT_EQ(bag_after.at(name) - was, n) << name;
    }
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(装备数(g), gear + pieces) << "picked:" << piece_names;

    // The next fight starts where the last one left the level and the experience.
    ASSERT_TRUE(进入地图一(g));
    const HUD读数 again = 读HUD(g);
    EXPECT_EQ(again.等级, last.等级);
    EXPECT_EQ(again.经验, last.经验);
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

TEST_F(战斗接缝Test, TheReturnButtonLeavesNothingBehindAndTheSpeedLevelSticks) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(进入地图一(g));
    ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));
    EXPECT_EQ(唯一文本(g, "UI层/倍速按钮"), "倍速x2");
    ASSERT_TRUE(g.点击("UI层/倍速按钮"));
    EXPECT_EQ(唯一文本(g, "UI层/倍速按钮"), "倍速x3");
    g.截图("hud_5_倍速x3");

    ASSERT_TRUE(g.点击("UI层/返回按钮"));
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));
    // Nothing of the fight goes on in the hub: no popup, no line of its manager, no stage.
    const size_t lines = g.日志().count("[战斗管理器]");
    g.帧(600);
    EXPECT_EQ(g.场景路径(), 主场景::场景路径);
    EXPECT_EQ(g.日志().count("[战斗管理器]"), lines);
    const std::string screen = g.画面();
    EXPECT_EQ(screen.find("弹框"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("LoadingScreen"), std::string::npos) << screen;
    g.截图("hud_6_返回主城");

    // The next fight and a fight after a restart keep the level the button set last.
    ASSERT_TRUE(进入地图一(g));
    EXPECT_EQ(唯一文本(g, "UI层/地图信息"), "青云山脚 - 1/5");
    EXPECT_EQ(唯一文本(g, "UI层/倍速按钮"), "倍速x3");
    ASSERT_TRUE(g.等待消失("LoadingScreen/背景"));
    ASSERT_TRUE(g.点击("UI层/倍速按钮"));
    EXPECT_EQ(唯一文本(g, "UI层/倍速按钮"), "倍速x1");
    g.退出();
    g.启动();
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    ASSERT_TRUE(进入地图一(g));
    EXPECT_EQ(唯一文本(g, "UI层/倍速按钮"), "倍速x1");
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

}  // namespace
}  // namespace test
