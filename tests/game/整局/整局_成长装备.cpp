// Leg 3, the gear half: what a player does with the first fight's loot, read off the screens.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Control.h"
#include "game/主界面/主场景.h"
#include "game/整局/整局试玩.h"

namespace test {

namespace {

constexpr std::string_view 人物标签 = "底部导航/标签容器_1/按钮_1";
constexpr std::string_view 主城标签 = "底部导航/标签容器_2/按钮_2";
constexpr std::string_view 背包标签 = "底部导航/标签容器_3/按钮_3";
constexpr std::string_view 集市标签 = "底部导航/标签容器_4/按钮_4";
constexpr std::string_view 打开背包 = "内容容器/修炼面板/边距/内容/按钮区/打开背包按钮";
constexpr std::string_view 袋 = "装备背包弹框/遮罩/主面板/内容";
constexpr std::string_view 详情 = "装备详情/居中/面板/内容";

std::string 路径(std::string_view a, std::string_view b) { return std::string(a) + "/" + std::string(b); }

std::string 首个(const std::vector<std::string>& texts) { return texts.empty() ? std::string() : texts.front(); }

bool 含(const std::vector<std::string>& texts, std::string_view part) {
    for (const std::string& t : texts) {
        if (t.find(part) != std::string::npos) return true;
    }
    return false;
}

// The rank of the quality a detail's quality line starts with ("橙色 · Lv.6"): higher is better.
int 品质档(const std::string& line) {
    static constexpr std::array<std::string_view, 5> order = {"白色", "蓝色", "黄色", "橙色", "红色"};
    for (size_t i = 0; i < order.size(); ++i) {
        if (line.rfind(order[i], 0) == 0) return int(i);
    }
    return -1;
}

// The cells of a grid as the player sees them, in order: each cell's texts.
std::vector<std::vector<std::string>> 格子(const 试玩驱动& g, std::string_view grid) {
    std::vector<std::vector<std::string>> out;
    const engine::Node* n = g.节点(grid);
    if (n == nullptr) return out;
    for (const engine::Node* c : n->children()) {
        const auto* cell = dynamic_cast<const engine::Control*>(c);
        if (cell == nullptr || c->is_queued_for_deletion() || !cell->is_visible_in_tree()) continue;
        out.push_back(g.可见文本(路径(grid, c->name())));
    }
    return out;
}

// A tap on the i-th shown cell of a grid.
bool 点格子(试玩驱动& g, std::string_view grid, size_t i) {
    const engine::Node* n = g.等待节点(grid);
    if (n == nullptr) return false;
    size_t k = 0;
    for (engine::Node* c : n->children()) {
        auto* cell = dynamic_cast<engine::Control*>(c);
        if (cell == nullptr || c->is_queued_for_deletion() || !cell->is_visible_in_tree()) continue;
        if (k++ != i) continue;
        g.点击位置(cell->screen_rect().center());
        return true;
    }
    ADD_FAILURE() << "the grid " << grid << " has no cell " << i;
    return false;
}

bool 按下的(const 试玩驱动& g, std::string_view path) {
    const auto* b = dynamic_cast<const engine::BaseButton*>(g.节点(path));
    return b != nullptr && b->is_pressed();
}

}  // namespace

void 整局试玩Test::成长_装备(试玩驱动& g, bool 截图) {
    const std::string 网格 = 路径(袋, "装备滚动区/装备网格");
    const std::string 数量 = 路径(袋, "装备数量");
    g.帧(120);  // a loading screen that may still be fading takes the taps
    // The spirit stones the market shows, the power over the hub, the count of a material in
    // the bag tab: what the player reads there.
    auto 灵石 = [&g] {
        g.点击(集市标签);
        return 数(首个(g.可见文本("内容容器/集市面板/余额卡片/余额行/余额标签")));
    };
    auto 战力 = [&g] {
        g.点击(主城标签);
        g.帧(2);
        return 数(首个(g.可见文本(路径(主城, "UI层/顶部信息区/战力面板/战力行/战力文字"))));
    };
    auto 材料 = [&g](std::string_view name) -> int64_t {
        g.点击(背包标签);
        g.点击("内容容器/背包面板/边距/布局/标签栏/材料标签");
        for (const std::vector<std::string>& cell : 格子(g, "内容容器/背包面板/边距/布局/物品网格滚动/物品网格")) {
            if (!cell.empty() && cell.front() == name) return cell.size() > 1 ? 数(cell[1]) : 1;
        }
        return 0;
    };
    auto 打开袋 = [&g] { return g.点击(人物标签) && g.点击(打开背包) && g.等待节点(路径(袋, "装备数量")) != nullptr; };
    auto 关袋 = [&g] { return g.点击(路径(袋, "顶栏/关闭按钮")) && g.等待消失("装备背包弹框"); };

    // 1. The best piece in the bag, worn from it. The bag lists the best first; its detail
    // sets it beside the worn piece of its slot.
    const int64_t 战力前 = 战力();
    const std::map<std::string, std::string> 属性前 = 属性表(g);
    ASSERT_GT(战力前, 0);
    ASSERT_EQ(属性前.size(), 4u);
    ASSERT_TRUE(打开袋());
    const std::vector<std::vector<std::string>> loot = 格子(g, 网格);
    ASSERT_FALSE(loot.empty()) << g.画面();
    const std::string 数量前 = 首个(g.可见文本(数量));
    ASSERT_TRUE(点格子(g, 网格, 0));
    ASSERT_NE(g.等待节点(路径(详情, "两侧/右面板")), nullptr);
    const std::string 新件 = 首个(g.可见文本(路径(详情, "两侧/右面板/右头部/右名称区/右名称")));
    const std::string 旧件 = 首个(g.可见文本(路径(详情, "两侧/左面板/左头部/左名称区/左名称")));
    EXPECT_EQ(新件, loot.front().front());
    EXPECT_GT(品质档(首个(g.可见文本(路径(详情, "两侧/右面板/右头部/右名称区/右品质")))),
              品质档(首个(g.可见文本(路径(详情, "两侧/左面板/左头部/左名称区/左品质")))))
        << 新件 << " over " << 旧件;
    if (截图) g.截图("3_穿戴前对比");
    ASSERT_TRUE(g.点击(路径(详情, "按钮行/装备按钮")));
    ASSERT_TRUE(g.等待消失("装备详情"));
    // The power toast on the hero's tab, and the piece taken off back in the bag.
    engine::Control* toast = g.等待文本("战力：", 10);
    ASSERT_NE(toast, nullptr);
    const std::string toast_text = g.可见文本("内容容器/修炼面板/战力变化提示").front();
    EXPECT_NE(toast_text.find("(+"), std::string::npos) << toast_text;
    g.帧(2);
    EXPECT_EQ(首个(g.可见文本(数量)), 数量前) << "a swap keeps the count";
    EXPECT_TRUE(含(g.可见文本(网格), 旧件)) << 旧件 << " back in the bag";
    ASSERT_TRUE(关袋());
    EXPECT_TRUE(含(g.可见文本("内容容器/修炼面板/边距/内容/装备区"), 新件));
    EXPECT_FALSE(含(g.可见文本("内容容器/修炼面板/边距/内容/装备区"), 旧件));
    if (截图) g.截图("3_穿戴");
    const std::map<std::string, std::string> 属性后 = 属性表(g);
    ASSERT_EQ(属性后.size(), 4u);
    // A better piece may trade a little of one stat for more of another (which one depends on
    // the loot of the seed's fight): the power rose, and so did some row of the sheet.
    int rose = 0;
    std::string rows;
    for (const auto& [row, text] : 属性前) {
        rose += 数(属性后.at(row)) > 数(text);
        rows += " " + row + ": " + text + " -> " + 属性后.at(row);
    }
    EXPECT_GT(rose, 0) << "no row of the stat sheet rose:" << rows;
    EXPECT_GT(战力(), 战力前);
    // The hub shows the power the toast gave.
    const int64_t 战力后 = 战力();
    EXPECT_GT(战力后, 战力前);
    EXPECT_EQ(战力后, 数(toast_text)) << toast_text;

    // 2. A piece enhanced at its detail. Only red pieces take enhancement, and red ones come
    // from bosses alone (about one boss kill in seventy), so the developer panel
    // hands the hero a red piece as a lucky boss would.
    ASSERT_TRUE(g.点击(主城标签));
    ASSERT_TRUE(g.打开开发者面板());
    ASSERT_TRUE(g.点击列表项("系统测试/面板/功能列表", "🟠🔴 生成橙/红装备各1件"));
    ASSERT_TRUE(g.点击("系统测试/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("系统测试"));
    const int64_t 强化石前 = 材料("强化石");
    const int64_t 灵石前 = 灵石();
    ASSERT_GT(强化石前, 0);
    ASSERT_TRUE(打开袋());
    ASSERT_TRUE(点格子(g, 网格, 0));
    const std::string 强化区 = 路径(详情, "强化区");
    ASSERT_NE(g.等待节点(路径(强化区, "强化按钮行/强化按钮")), nullptr) << g.画面();
    const std::string 红件 = 首个(g.可见文本(路径(详情, "两侧/右面板/右头部/右名称区/右名称")));
    EXPECT_EQ(品质档(首个(g.可见文本(路径(详情, "两侧/右面板/右头部/右名称区/右品质")))), 4) << 红件;
    EXPECT_EQ(g.可见文本(路径(强化区, "强化材料")), std::vector<std::string>{"强化石需求1  灵石需求10000"});
    EXPECT_EQ(g.可见文本(路径(强化区, "强化按钮行/强化按钮")), std::vector<std::string>{"强化 +1 (成功率100%)"});
    ASSERT_TRUE(g.点击(路径(强化区, "强化按钮行/强化按钮")));
    EXPECT_NE(g.等待文本("强化成功！当前 +1", 5), nullptr);
    EXPECT_EQ(g.可见文本(路径(详情, "两侧/右面板/右头部/右名称区/右名称")), std::vector<std::string>{红件 + " +1"});
    EXPECT_EQ(g.可见文本(路径(强化区, "强化按钮行/强化按钮")), std::vector<std::string>{"强化 +2 (成功率100%)"});
    // The affixes that take the bonus show it in brackets.
    const std::vector<std::string> 词条 = g.可见文本(路径(详情, "两侧/右面板/右词条列表"));
    EXPECT_TRUE(含(词条, "（+")) << 首个(词条);
    if (截图) g.截图("3_强化");
    // Locked, so no batch salvage takes it.
    ASSERT_TRUE(g.点击(路径(详情, "按钮行/上锁按钮")));
    EXPECT_EQ(g.可见文本(路径(详情, "按钮行/上锁按钮")), std::vector<std::string>{"已锁"});
    ASSERT_TRUE(g.点击(路径(详情, "顶栏/关闭按钮")));
    ASSERT_TRUE(g.等待消失("装备详情"));
    g.帧(2);
    const std::vector<std::vector<std::string>> 强化后 = 格子(g, 网格);
    ASSERT_FALSE(强化后.empty());
    EXPECT_TRUE(含(强化后.front(), "+1")) << 强化后.front().front();
    ASSERT_TRUE(关袋());
    EXPECT_EQ(材料("强化石"), 强化石前 - 1);
    EXPECT_EQ(灵石(), 灵石前 - 10000);

    // 3. The auto-salvage switches under the bag's grid. The first salvages the plain pieces
    // at once; all three stay on when the bag opens again, and after a restart.
    const std::string 开关区 = 路径(袋, "开关区");
    constexpr std::array<std::string_view, 3> 开关 = {"自动分解白蓝黄", "自动分解白色遗物", "自动分解蓝色遗物"};
    const int64_t 灵石_开关前 = 灵石();
    ASSERT_TRUE(打开袋());
    const int64_t 件数前 = 数(首个(g.可见文本(数量)));
    for (std::string_view sw : 开关) {
        ASSERT_FALSE(按下的(g, 路径(开关区, sw))) << sw;
        ASSERT_TRUE(g.点击(路径(开关区, sw)));
    }
    g.帧(2);
    for (std::string_view sw : 开关) EXPECT_TRUE(按下的(g, 路径(开关区, sw))) << sw;
    const int64_t 件数后 = 数(首个(g.可见文本(数量)));
    EXPECT_LT(件数后, 件数前);
    EXPECT_EQ(件数后, int64_t(格子(g, 网格).size())) << "the count line and the grid agree";
    if (截图) g.截图("3_自动分解");
    ASSERT_TRUE(关袋());
    EXPECT_GT(灵石(), 灵石_开关前);
    ASSERT_TRUE(打开袋());
    for (std::string_view sw : 开关) EXPECT_TRUE(按下的(g, 路径(开关区, sw))) << sw << " after the bag opened again";
    ASSERT_TRUE(关袋());
    g.退出();
    g.启动();
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);
    ASSERT_TRUE(打开袋());
    for (std::string_view sw : 开关) EXPECT_TRUE(按下的(g, 路径(开关区, sw))) << sw << " after a restart";
    EXPECT_EQ(数(首个(g.可见文本(数量))), 件数后);
    ASSERT_TRUE(关袋());

    // 4. A batch salvage: the red pieces but the locked one. A button with nothing to take
    // says so.
    const int64_t 灵石_批量前 = 灵石();
    const int64_t 洗练石前 = 材料("洗练石");
    ASSERT_TRUE(打开袋());
    ASSERT_TRUE(g.点击(路径(袋, "分解按钮区/分解红色装备2")));
    EXPECT_NE(g.等待文本("没有可分解的遗物", 5), nullptr);
    ASSERT_TRUE(g.点击(路径(袋, "分解按钮区/分解红色装备")));
    const std::string 确认 = "装备背包弹框/分解确认/Center/Panel/Body";
    ASSERT_NE(g.等待节点(确认), nullptr);
    EXPECT_EQ(g.可见文本(路径(确认, "Text")),
              std::vector<std::string>{"确定要分解全部 1 件红色装备吗？\n\n此操作不可逆！红色及以上品质装备将被分解。"});
    if (截图) g.截图("3_批量分解确认");
    ASSERT_TRUE(g.点击(路径(确认, "Buttons/OkButton")));
    ASSERT_TRUE(g.等待消失("装备背包弹框/分解确认"));
    g.帧(2);
    EXPECT_EQ(数(首个(g.可见文本(数量))), 件数后 - 1);
    const std::vector<std::vector<std::string>> 剩下 = 格子(g, 网格);
    ASSERT_EQ(剩下.size(), size_t(件数后 - 1));
    EXPECT_TRUE(含(剩下.front(), 红件)) << "the locked piece stays";
    if (截图) g.截图("3_批量分解");
    ASSERT_TRUE(关袋());
    EXPECT_EQ(灵石(), 灵石_批量前 + 160) << "a plain red piece pays 20 x 8";
    EXPECT_EQ(材料("洗练石"), 洗练石前 + 1);
    g.帧(90);  // the message fades
    if (截图) g.截图("3_材料");
}

}  // namespace test
