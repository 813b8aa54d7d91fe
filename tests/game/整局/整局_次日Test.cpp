// The play-through's later days: the player quits after the first fight and comes back the same
// day, the next day and a few days later. What the calendar changes is read where the player
// reads it: the quest list's daily rows and the statistics popup's login days.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Variant.h"
#include "engine/io/WriterThread.h"
#include "game/主界面/主场景.h"
#include "game/整局/整局试玩.h"

namespace test {
namespace {

constexpr double 一天 = 86400.0;

class 整局次日Test : public 整局试玩Test {
protected:
    static constexpr std::string_view 菜单 = "内容容器/世界容器/世界视口/战斗主城/UI层/按钮容器";
    static constexpr std::string_view 任务列表 = "任务列表弹框/卡片/滚动区域/列表容器";
    static constexpr std::string_view 统计列表 = "统计面板/居中/面板/主内容/滚动区域/统计列表";

    struct 任务行 {
        std::string 进度;    // "(5/10)"
        std::string 按钮;    // the claim button's caption
        std::string 路径;    // the claim button
    };

    // A quit, the clock moved on while the game is shut, and a start onto the hub.
    void 改日再来(试玩驱动& g, double 秒) {
        g.退出();
        g.拨钟(秒);
        g.启动();
        ASSERT_TRUE(g.等待场景(主场景::场景路径));
        g.帧(120);  // taps during the loading screen's fade are swallowed
    }

    // The quest list opened from the hub's menu: its daily rows by quest name (after a tap on
    // the claim button of the one named, when one is), a screenshot when named, then closed.
    std::map<std::string, 任务行> 每日任务(试玩驱动& g, std::string_view 领取 = {}, std::string_view 截图 = {}) {
        std::map<std::string, 任务行> out;
        if (!g.点击("底部导航/标签容器_2/按钮_2")) return out;
        if (!显示中的(g, std::string(菜单) + "/按钮_每日任务")) g.点击(std::string(菜单) + "/按钮_折叠");
        if (!g.点击(std::string(菜单) + "/按钮_每日任务") || g.等待节点(任务列表) == nullptr) return out;
        g.帧(5);
        const auto read = [&] {
            out.clear();
            for (const engine::Node* row : g.节点(任务列表)->children()) {
                const std::string base = std::string(任务列表) + "/" + std::string(row->name()) + "/内部容器";
                const std::vector<std::string> name = g.可见文本(base + "/信息区/名称行/任务名称");
                const std::vector<std::string> progress = g.可见文本(base + "/信息区/名称行/进度数字");
                const std::vector<std::string> button = g.可见文本(base + "/领取按钮");
                if (name.size() != 1) continue;
                out[name.front()] = {progress.empty() ? "" : progress.front(), button.empty() ? "" : button.front(),
                                     base + "/领取按钮"};
            }
        };
        read();
        if (!领取.empty() && out.contains(std::string(领取))) {
            g.点击(out[std::string(领取)].路径);
            g.帧(5);
            read();
        }
        if (!截图.empty()) g.截图(截图);
        g.点击("任务列表弹框/卡片/关闭按钮");
        g.等待消失("任务列表弹框", 30);
        return out;
    }

    // The account file's counters of days: the hub places no statistics master, so no screen
    // shows them; what a later start counts from is what the file keeps.
    std::string 账号(std::string_view 键) const {
        engine::WriterThread::flush();  // the start's own write is on the writer thread
        const auto files = 文件(dir_.path());
        const auto it = files.find("account.json");
        if (it == files.end()) return "no account file";
        const engine::Variant v = engine::Json::parse_or_nil(it->second);
        if (!v.is_dict() || !v.as_dict().has(std::string(键))) return "no " + std::string(键);
        return v.as_dict().get(std::string(键)).to_text();
    }

    void 无意外错误(const 试玩驱动& g) {
        const std::vector<std::string> errors = 意外错误(g);
        EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
        const std::string run_log = g.运行日志();
        EXPECT_EQ(run_log.find("ERROR"), std::string::npos) << run_log;
    }
};

TEST_F(整局次日Test, TheSameDayKeepsTheDailyStateAndMidnightInAnOpenGameWaitsForTheNextStart) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(第一战(g, false), 5) << 复活次数 << " revives";
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);
    // The first fight's five stages, and 精进不休 finished by its level-ups and claimed.
    const auto first = 每日任务(g, "精进不休");
    ASSERT_EQ(first.count("每日征战"), 1u) << g.画面();
    ASSERT_EQ(first.count("精进不休"), 1u) << g.画面();
    EXPECT_EQ(first.at("精进不休").按钮, "已完成");
    // Each look taps the claimed quest again: the same day it stays claimed.
    const auto 同一天 = [&](std::string_view shot) {
        const auto q = 每日任务(g, "精进不休", shot);
        if (!q.contains("每日征战") || !q.contains("精进不休")) {
            ADD_FAILURE() << "no daily rows";
            return;
        }
        EXPECT_EQ(q.at("每日征战").进度, "(5/10)");
        EXPECT_EQ(q.at("精进不休").进度, "(3/3)");
        EXPECT_EQ(q.at("精进不休").按钮, "已完成");
    };
    EXPECT_EQ(账号("login_days"), "1");

    // Back late the same evening: nothing daily has moved.
    const double 当晚 = 试玩驱动::开始时间 + 一天 - 20;
    改日再来(g, 当晚 - 试玩驱动::现在());
    if (HasFatalFailure()) return;
    同一天("day2_当晚任务");
    EXPECT_EQ(账号("login_days"), "1");

    // Left open over midnight: the day's state stays until the game starts again.
    const double 过零点 = 试玩驱动::开始时间 + 一天 + 5 - 试玩驱动::现在();
    ASSERT_GT(过零点, 0) << "the visits took more than 25 seconds";
    g.帧(int(过零点 * 60) + 1);
    同一天("day2_过零点任务");
    EXPECT_EQ(账号("login_days"), "1");

    改日再来(g, 1);
    if (HasFatalFailure()) return;
    const auto next = 每日任务(g, {}, "day2_零点后重启任务");
    EXPECT_EQ(next.at("每日征战").进度, "(0/10)");
    EXPECT_EQ(next.at("精进不休").进度, "(0/3)");
    EXPECT_EQ(next.at("精进不休").按钮, "领取");
    EXPECT_EQ(账号("login_days"), "2");
    EXPECT_EQ(账号("consecutive_login_days"), "2");
    无意外错误(g);
}

TEST_F(整局次日Test, EachLaterDayCountsOneLoginDayAndStartsTheDailyQuestsAgain) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_EQ(第一战(g, false), 5) << 复活次数 << " revives";
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);
    // Three level-ups in the first fight finish 精进不休; its reward is claimed.
    const auto first = 每日任务(g, "精进不休", "day2_第一天任务");
    ASSERT_EQ(first.count("精进不休"), 1u) << g.画面();
    EXPECT_EQ(first.at("精进不休").进度, "(3/3)");
    EXPECT_EQ(first.at("精进不休").按钮, "已完成");

    改日再来(g, 一天);
    if (HasFatalFailure()) return;
    const auto next = 每日任务(g, {}, "day2_次日任务");
    EXPECT_EQ(next.size(), first.size());
    for (const auto& [name, row] : next) {
        EXPECT_EQ(数(row.进度.substr(row.进度.find('(') + 1)), 0) << name << " " << row.进度;
    }
    EXPECT_EQ(next.at("精进不休").按钮, "领取");
    EXPECT_EQ(账号("login_days"), "2");

    // The second day's fight counts from nothing, and the claimed quest pays again.
    ASSERT_EQ(第一战(g, false), 5 + 5) << 复活次数 << " revives";
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);
    const auto again = 每日任务(g, "精进不休");
    EXPECT_EQ(again.at("每日征战").进度, "(5/10)");
    EXPECT_EQ(again.at("精进不休").按钮, "已完成");

    // Three days away count one more day of play, not three.
    改日再来(g, 3 * 一天);
    if (HasFatalFailure()) return;
    EXPECT_EQ(账号("login_days"), "3");
    EXPECT_EQ(账号("consecutive_login_days"), "1") << "two dates without a start end the streak";
    // The next day carries the new streak on.
    改日再来(g, 一天);
    if (HasFatalFailure()) return;
    EXPECT_EQ(账号("login_days"), "4");
    EXPECT_EQ(账号("consecutive_login_days"), "2");
    无意外错误(g);
}

}  // namespace
}  // namespace test
