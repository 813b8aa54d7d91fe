// Leg 3, growth of the hero, by taps alone: the level a rebirth needs from the developer panel
// opened over the hub, a skill of that level unlocked with the starting skill books and
// equipped from its detail, a support gem of the loot socketed into it, the skill on the fight's
// bar, and a character talent point, earned by the rebirth, spent at the hub.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Control.h"
#include "game/主界面/主场景.h"
#include "game/战斗/战斗场景.h"
#include "game/整局/整局试玩.h"

namespace test {

namespace {

constexpr std::string_view 功法面板 = "内容容器/功法面板";
constexpr std::string_view 主动组 = "内容容器/功法面板/功法卡片/功法滚动/功法容器/主动组/网格";
constexpr std::string_view 装备槽 = "内容容器/功法面板/功法装备卡片/装备容器";
constexpr std::string_view 详情 = "功法详情/居中/面板/卡片";
constexpr std::string_view 修改 = "功法修改弹框/居中/面板/内容";
constexpr std::string_view 选择 = "功法修改弹框/宝石选择/居中/面板/内容/宝石滚动/宝石列表";
constexpr std::string_view 背包 = "内容容器/背包面板/边距/布局";
constexpr std::string_view 宝石详情 = "辅助宝石详情/居中/面板/内容";
constexpr std::string_view 天赋 = "人物天赋场景/卡片/边距/内容";
constexpr std::string_view 技能栏 = "UI层/下区/底部面板/技能栏和BUFF栏/技能栏";

// The skill learned here: level 40 and eight 初级功法, above what the first fight reaches, so
// nothing but this leg learns it.
constexpr std::string_view 新功法 = "火墙";
constexpr int64_t 解锁材料 = 8;
// The starting basic attack, learned from the start.
constexpr std::string_view 普攻 = "烈火刀法";
// The first warrior talent, open from the start: +500 life a level.
constexpr std::string_view 天赋节点 = "视口框/视口/画布/技能层/w_hp";
constexpr int64_t 天赋生命 = 500;

std::string 路径(std::string_view a, std::string_view b) { return std::string(a) + "/" + std::string(b); }

std::string 文本(const 试玩驱动& g, std::string_view path) {
    const std::vector<std::string> t = g.可见文本(path);
    return t.empty() ? std::string() : t.front();
}

bool 含(const std::vector<std::string>& texts, std::string_view text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

// The grid entry whose name reads the text, as a path under the grid; empty when none does.
std::string 网格项(const 试玩驱动& g, std::string_view grid, std::string_view 名称) {
    const engine::Node* n = g.节点(grid);
    if (n == nullptr) return {};
    for (const engine::Node* item : n->children()) {
        const std::string path = 路径(grid, item->name());
        if (文本(g, 路径(path, "功法/功法名称")) == 名称) return path;
    }
    return {};
}

// A number as the sheet writes it: plain below ten thousand, else in 万 or 亿 with decimals.
double 读数(const std::string& text) {
    const size_t at = text.find_first_of("0123456789");
    if (at == std::string::npos) return -1;
    size_t used = 0;
    const double v = std::stod(text.substr(at), &used);
    const std::string rest = text.substr(at + used);
    if (rest.rfind("万", 0) == 0) return v * 1e4;
    if (rest.rfind("亿", 0) == 0) return v * 1e8;
    return v;
}

}  // namespace

void 整局试玩Test::成长_功法宝石天赋(试玩驱动& g, bool 截图) {
    g.帧(120);  // a loading screen left by the leg before fades

    // The level a rebirth asks, from the developer panel.
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.打开开发者面板());
    ASSERT_TRUE(g.点击列表项("系统测试/面板/功能列表", "⬆⬆ 升100级"));
    ASSERT_TRUE(g.点击("系统测试/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("系统测试"));

    // The skills tab: the skill the new level opens is marked unlockable.
    ASSERT_TRUE(g.点击("底部导航/标签容器_0/按钮_0"));
    ASSERT_NE(g.等待节点(功法面板), nullptr);
    std::string item = 网格项(g, 主动组, 新功法);
    ASSERT_FALSE(item.empty()) << "no " << 新功法 << " among the active skills:\n" << g.画面();
    ASSERT_TRUE(含(g.可见文本(item), "可解锁")) << g.画面();
    ASSERT_TRUE(g.点击(item));
    ASSERT_NE(g.等待节点(详情), nullptr);
    EXPECT_EQ(文本(g, 路径(详情, "名字")), 新功法);
    EXPECT_EQ(文本(g, 路径(详情, "解锁材料容器/要求")), "解锁要求：等级 40");
    // The material row reads "held/needed".
    const std::string need = 文本(g, 路径(详情, "解锁材料容器/材料行/数量"));
    const int64_t held = 数(need);
    ASSERT_GE(held, 解锁材料) << need;
    ASSERT_NE(need.find('/'), std::string::npos) << need;
    EXPECT_EQ(need.substr(need.find('/')), "/" + std::to_string(解锁材料));
    EXPECT_EQ(文本(g, 路径(详情, "按钮行/按钮容器/装备按钮")), "未解锁");
    if (截图) g.截图("3_功法详情");

    ASSERT_TRUE(g.点击(路径(详情, "按钮行/按钮容器/解锁按钮")));
    ASSERT_TRUE(g.等待消失(路径(详情, "按钮行/按钮容器/解锁按钮"), 5));
    EXPECT_EQ(文本(g, 路径(详情, "按钮行/按钮容器/装备按钮")), "装备功法");
    // The upgrade's cost now counts what the unlock left of the material.
    EXPECT_EQ(文本(g, 路径(详情, "按钮行/升级消耗/材料名称")), "初级功法");
    EXPECT_EQ(数(文本(g, 路径(详情, "按钮行/升级消耗/材料数量"))), held - 解锁材料);
    ASSERT_TRUE(g.点击(路径(详情, "按钮行/按钮容器/装备按钮")));
    ASSERT_TRUE(g.等待消失("功法详情", 5));
    // The active slot holds it; the list shows it learned.
    EXPECT_EQ(文本(g, 路径(装备槽, "槽2/名称")), 新功法);
    item = 网格项(g, 主动组, 新功法);
    ASSERT_FALSE(item.empty());
    EXPECT_FALSE(含(g.可见文本(item), "可解锁"));
    EXPECT_EQ(文本(g, 路径(item, "功法等级")), "Lv.1");
    if (截图) g.截图("3_功法装备");

    // Its detail again: equipped, nothing more to do there.
    ASSERT_TRUE(g.点击(item));
    ASSERT_NE(g.等待节点(详情), nullptr);
    EXPECT_EQ(文本(g, 路径(详情, "按钮行/按钮容器/装备按钮")), "已装备");
    ASSERT_TRUE(g.点击("功法详情/居中/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("功法详情", 5));

    // A gem of the loot into its first socket, from the slot's modify popup.
    ASSERT_TRUE(g.点击(路径(装备槽, "槽2")));
    ASSERT_NE(g.等待节点(修改), nullptr);
    EXPECT_EQ(文本(g, 路径(修改, "功法行/功法信息/功法名称")), 新功法);
    EXPECT_EQ(文本(g, 路径(修改, "宝石槽行/宝石槽1/名称")), "空");
    EXPECT_EQ(文本(g, 路径(修改, "加成汇总")), "当前加成效果: 无");
    ASSERT_TRUE(g.点击(路径(修改, "宝石槽行/宝石槽1")));
    ASSERT_NE(g.等待节点(路径(选择, "宝石项"), 5), nullptr) << "the bag offers no gem:\n" << g.画面();
    const std::string gem = 文本(g, 路径(选择, "宝石项/行/文字/标题行/名称"));
    ASSERT_FALSE(gem.empty());
    if (截图) g.截图("3_宝石选择");
    ASSERT_TRUE(g.点击(路径(选择, "宝石项")));
    ASSERT_TRUE(g.等待消失("功法修改弹框/宝石选择", 5));
    EXPECT_EQ(文本(g, 路径(修改, "宝石槽行/宝石槽1/名称")), gem + " Lv.1");
    const std::string bonus = 文本(g, 路径(修改, "加成汇总"));
    EXPECT_NE(bonus, "当前加成效果: 无");
    if (截图) g.截图("3_宝石镶嵌");
    ASSERT_TRUE(g.点击(路径(修改, "按钮行/保存按钮")));
    ASSERT_TRUE(g.等待消失("功法修改弹框", 5));
    // Reopened, the socket keeps it.
    ASSERT_TRUE(g.点击(路径(装备槽, "槽2")));
    ASSERT_NE(g.等待节点(修改), nullptr);
    EXPECT_EQ(文本(g, 路径(修改, "宝石槽行/宝石槽1/名称")), gem + " Lv.1");
    EXPECT_EQ(文本(g, 路径(修改, "加成汇总")), bonus);
    ASSERT_TRUE(g.点击("功法修改弹框/居中/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("功法修改弹框", 5));

    // The bag's gem page marks it socketed, and its detail names the skill.
    ASSERT_TRUE(g.点击("底部导航/标签容器_3/按钮_3"));
    ASSERT_TRUE(g.点击(路径(背包, "标签栏/宝石标签")));
    std::string cell;
    if (const engine::Node* grid = g.节点(路径(背包, "物品网格滚动/物品网格"))) {
        for (const engine::Node* c : grid->children()) {
            const std::string path = 路径(路径(背包, "物品网格滚动/物品网格"), c->name());
            if (文本(g, 路径(path, "名称标签")) == gem && 显示中的(g, 路径(path, "已装备标记"))) cell = path;
        }
    }
    ASSERT_FALSE(cell.empty()) << "no socketed " << gem << " on the gem page:\n" << g.画面();
    ASSERT_TRUE(g.点击(cell));
    ASSERT_NE(g.等待节点(宝石详情), nullptr);
    EXPECT_EQ(文本(g, 路径(宝石详情, "标题")), "辅助宝石 · 已装备「" + std::string(新功法) + "」");
    EXPECT_EQ(文本(g, 路径(宝石详情, "头部/信息/名称")), gem);
    if (截图) g.截图("3_宝石详情");
    ASSERT_TRUE(g.点击("辅助宝石详情/居中/面板/关闭按钮"));
    ASSERT_TRUE(g.等待消失("辅助宝石详情", 5));

    // The fight's bar carries both, ready; back to the hub at once.
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.走到("传送门大师", 1200));
    ASSERT_TRUE(g.点击("战斗面板/背景板/战斗按钮区/进入游戏按钮"));
    ASSERT_TRUE(g.等待场景(战斗场景::场景路径));
    ASSERT_NE(g.等待文本(新功法, 120), nullptr) << g.画面();
    EXPECT_EQ(文本(g, 路径(技能栏, "技能1/技能容器1/技能文字1")), 普攻) << g.画面();
    EXPECT_EQ(文本(g, 路径(技能栏, "技能2/技能容器2/技能文字2")), 新功法) << g.画面();
    g.帧(60);  // the loading screen fades
    if (截图) g.截图("3_战斗技能栏");
    ASSERT_TRUE(g.点击("UI层/返回按钮"));
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);

    // The talent master with no point yet: the refusal is on the screen, nothing changes.
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.走到("人物天赋大师", 1200));
    ASSERT_NE(g.等待节点(天赋), nullptr);
    EXPECT_EQ(文本(g, 路径(天赋, "信息栏/天赋点值")), "0");
    EXPECT_EQ(文本(g, 路径(天赋, std::string(天赋节点) + "/等级")), "0/5");
    ASSERT_TRUE(g.点击(路径(天赋, 天赋节点)));
    ASSERT_TRUE(g.点击(路径(天赋, 天赋节点)));
    EXPECT_NE(g.等待文本("升级失败，天赋点不足", 5), nullptr);
    EXPECT_EQ(文本(g, 路径(天赋, std::string(天赋节点) + "/等级")), "0/5");
    if (截图) g.截图("3_天赋点不足");
    ASSERT_TRUE(g.点击(路径(天赋, "底栏/关闭按钮2")));
    ASSERT_TRUE(g.等待消失("人物天赋场景", 5));

    // A point comes with a rebirth, at its master.
    ASSERT_TRUE(g.走到("转生大师", 1200));
    constexpr std::string_view 转生 = "转生弹框/居中/面板/内容";
    ASSERT_TRUE(g.点击(路径(转生, "主按钮/转生按钮")));
    ASSERT_TRUE(g.点击("确认弹框/Center/Panel/Body/Buttons/确定按钮"));
    g.帧(5);
    EXPECT_EQ(文本(g, 路径(转生, "状态/行/转生/转生标签")), "第 1 世");
    ASSERT_TRUE(g.点击(路径(转生, "顶栏/关闭按钮")));
    ASSERT_TRUE(g.等待消失("转生弹框", 5));

    const std::map<std::string, std::string> before = 属性表(g);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_TRUE(g.点击("底部导航/标签容器_2/按钮_2"));
    ASSERT_TRUE(g.走到("人物天赋大师", 1200));
    ASSERT_NE(g.等待节点(天赋), nullptr);
    EXPECT_EQ(文本(g, 路径(天赋, "信息栏/天赋点值")), "1");
    ASSERT_TRUE(g.点击(路径(天赋, 天赋节点)));
    ASSERT_TRUE(g.点击(路径(天赋, 天赋节点)));
    EXPECT_NE(g.等待文本("升级成功！", 5), nullptr);
    EXPECT_EQ(文本(g, 路径(天赋, std::string(天赋节点) + "/等级")), "1/5");
    EXPECT_EQ(文本(g, 路径(天赋, "信息栏/天赋点值")), "0");
    if (截图) g.截图("3_人物天赋");
    ASSERT_TRUE(g.点击(路径(天赋, "底栏/关闭按钮2")));
    ASSERT_TRUE(g.等待消失("人物天赋场景", 5));

    // The sheet carries the talent's life, and only that changed.
    const std::map<std::string, std::string> after = 属性表(g);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_GE(读数(after.at("生命")) - 读数(before.at("生命")), double(天赋生命))
        << before.at("生命") << " -> " << after.at("生命");
    for (const char* row : {"灵力", "攻击", "防御"}) EXPECT_EQ(after.at(row), before.at(row)) << row;
    if (截图) {
        ASSERT_TRUE(g.点击("内容容器/修炼面板/边距/内容/按钮区/属性按钮"));
        ASSERT_NE(g.等待节点("人物属性弹框/居中/面板/内容/属性详情网格"), nullptr);
        g.截图("3_人物属性");
        ASSERT_TRUE(g.点击("人物属性弹框/居中/面板/内容/顶栏/关闭按钮"));
    }
}

}  // namespace test
