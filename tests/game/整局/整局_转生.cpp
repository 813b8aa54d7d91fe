// Leg 6, rebirth, from wherever the legs before left the hero: his level read off his tag in
// the hub, a hundred more from the developer panel, the rebirth master.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "game/整局/整局试玩.h"

namespace test {

std::string 整局试玩Test::等级显示(int64_t level) {
    if (level < 1) level = 1;
    const int64_t r = (level - 1) / 100;
    return r <= 0 ? engine::format("%d级", level) : engine::format("%d转%02d级", r, (level - 1) % 100 + 1);
}

int64_t 整局试玩Test::显示的等级(const std::string& text) {
    const size_t at = text.find("转");
    if (at == std::string::npos) return 数(text);
    const int64_t r = 数(text.substr(0, at)), within = 数(text.substr(at));
    return r < 0 || within < 0 ? -1 : r * 100 + within;
}

void 整局试玩Test::转生(试玩驱动& g, bool 截图) {
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    const std::string tag = std::string(主城) + "/中间区域/角色层/主角/等级";
    ASSERT_NE(g.等待节点(tag), nullptr);
    const std::vector<std::string> shown = g.可见文本(tag);
    ASSERT_EQ(shown.size(), 1u);
    const int64_t level = 显示的等级(shown.front()) + 100;
    ASSERT_GT(level, 100) << shown.front();
    ASSERT_TRUE(g.打开开发者面板());
    ASSERT_TRUE(g.点击列表项("系统测试/面板/功能列表", "⬆⬆ 升100级"));
    ASSERT_TRUE(g.点击("系统测试/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("系统测试"));
    const std::map<std::string, std::string> before = 属性表(g);
    ASSERT_EQ(before.size(), 4u);

    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.走到("转生大师", 1200));
    constexpr std::string_view 面板 = "转生弹框/居中/面板/内容";
    ASSERT_NE(g.等待节点(std::string(面板) + "/状态/行/等级/等级标签"), nullptr);
    EXPECT_EQ(g.可见文本(std::string(面板) + "/状态/行/等级/等级标签"),
              std::vector<std::string>{engine::format("Lv.%d", level)});
    // Rebirths done so far, "第 N 世"; the next asks for level (N + 1) x 100.
    const std::vector<std::string> count = g.可见文本(std::string(面板) + "/状态/行/转生/转生标签");
    ASSERT_EQ(count.size(), 1u);
    const int64_t done = 数(count.front());
    ASSERT_GE(done, 0) << count.front();
    ASSERT_GE(level, (done + 1) * 100) << "the level does not reach the next rebirth";
    if (截图) g.截图("6_转生");
    ASSERT_TRUE(g.点击(std::string(面板) + "/主按钮/转生按钮"));
    ASSERT_TRUE(g.点击("确认弹框/Center/Panel/Body/Buttons/确定按钮"));
    g.帧(5);
    EXPECT_EQ(g.可见文本(std::string(面板) + "/状态/行/转生/转生标签"),
              std::vector<std::string>{engine::format("第 %d 世", done + 1)});
    EXPECT_EQ(g.可见文本(std::string(面板) + "/主按钮/转生按钮"),
              std::vector<std::string>{level < (done + 2) * 100 ? "等级不足" : "立即转生"});
    ASSERT_TRUE(g.点击(std::string(面板) + "/顶栏/关闭按钮"));

    // The tag over the hero follows within its refresh.
    ASSERT_NE(g.等待文本(等级显示(level), 400), nullptr);
    if (截图) g.截图("6_转生后主城");
    const std::map<std::string, std::string> after = 属性表(g);
    ASSERT_EQ(after.size(), 4u);
    // Large values read in 万 and 亿, rounded: those may only be no lower.
    auto value = [](const std::string& t) {
        const size_t at = t.find_first_of("0123456789");
        if (at == std::string::npos) return -1.0;
        size_t used = 0;
        const double v = std::stod(t.substr(at), &used);
        const std::string unit = t.substr(at + used, 3);
        return v * (unit == "万" ? 1e4 : unit == "亿" ? 1e8 : 1.0);
    };
    for (const auto& [row, text] : before) {
        const std::string& now = after.at(row);
        const bool rounded = now.find_first_of("万亿") != std::string::npos;
        if (rounded) EXPECT_GE(value(now), value(text)) << row << ": " << text << " -> " << now;
        else EXPECT_GT(value(now), value(text)) << row << ": " << text << " -> " << now;
    }
    if (截图) g.截图("6_转生后属性");
}

}  // namespace test
