// A new player's tour after the first start: every tab of the bottom bar, every button of the
// hub's top bar and menu, every hub NPC reached on foot, and each screen these open looked at
// and closed by its own close button. Per screen: it opens, it reads as finished (texts, no
// ids or format marks), no error line, no popup left behind, and where the screen refuses
// something, the refusal reaches the player.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/app/BuildInfo.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BaseButton.h"
#include "game/主界面/主场景.h"
#include "game/战斗/战斗场景.h"
#include "game/整局/整局试玩.h"
#include "game/通用/数字格式.h"

namespace test {
namespace {

// One screen of the tour.
struct 屏 {
    std::string 名称;  // the screenshot is "tour_<名称>"
    // Taps (or a walk) that bring the screen up from the hub tab.
    std::function<bool(试玩驱动&)> 打开;
    std::string 节点;  // what appears
    // Its own close buttons, tapped in turn (a screen opened from another closes both);
    // none for a tab, which the next tab replaces.
    std::vector<std::string> 关闭;
    // One thing the screen refuses a new player, and words the refusal must show.
    std::function<bool(试玩驱动&)> 拒绝 = nullptr;
    std::string 拒绝文本 = {};
    // What takes the refusal away again when it stays (a dialog's button).
    std::string 拒绝确认 = {};
    // Left open for the next screen, which is opened from it and closes it too.
    bool 留着 = false;
    // A button the screen holds back from a new player up front (disabled), its caption or
    // the screen around it saying why.
    std::string 禁用按钮 = {};
};

class 整局巡游Test : public 整局试玩Test {
protected:
    static constexpr std::string_view 按钮容器 = "内容容器/世界容器/世界视口/战斗主城/UI层/按钮容器";
    static constexpr std::string_view 顶部 = "内容容器/世界容器/世界视口/战斗主城/UI层/顶部信息区";
    static constexpr std::string_view 背包 = "内容容器/背包面板/边距/布局";

    // What stands under the root besides the singletons and the scene: the popups. A floating
    // message fades on its own and is no popup.
    static std::multiset<std::string> 弹框(const 试玩驱动& g) {
        std::multiset<std::string> out;
        auto& tree = const_cast<试玩驱动&>(g).tree();
        for (engine::Node* c : tree.root()->children()) {
            if (c->is_queued_for_deletion() || c == tree.current_scene() || c->class_name() == "浮动提示") continue;
            out.insert(std::string(c->name()));
        }
        return out;
    }

    // The first text a finished screen would not show: an id ("upgrade_card"), a format mark
    // or a template slot.
    static std::string 未完成文本(const std::vector<std::string>& texts) {
        auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        for (const std::string& t : texts) {
            for (size_t i = 1; i + 1 < t.size(); ++i) {
                if (t[i] == '_' && word(t[i - 1]) && word(t[i + 1])) return t;
                if (t[i - 1] == '%' && (t[i] == 'd' || t[i] == 's')) return t;
                if (t[i - 1] == '{' && std::islower(static_cast<unsigned char>(t[i])) && t.find('}', i) != std::string::npos)
                    return t;
            }
            for (const char* mark : {"nullptr", "TODO", "??"})
                if (t.find(mark) != std::string::npos) return t;
        }
        return "";
    }

    // A path with "**/NAME" in it stands for the first node of that name anywhere below what
    // comes before: close buttons deep inside a shared popup frame.
    static std::string 解析(const 试玩驱动& g, const std::string& path) {
        const size_t at = path.find("/**/");
        if (at == std::string::npos) return path;
        const std::string base = path.substr(0, at), name = path.substr(at + 4);
        std::function<std::string(const engine::Node*, const std::string&)> find =
            [&](const engine::Node* n, const std::string& p) -> std::string {
            for (const engine::Node* c : n->children()) {
                const std::string cp = p + "/" + std::string(c->name());
                if (c->name() == name) return cp;
                if (std::string hit = find(c, cp); !hit.empty()) return hit;
            }
            return "";
        };
        const engine::Node* root = g.节点(base);
        const std::string hit = root != nullptr ? find(root, base) : "";
        return hit.empty() ? path : hit;
    }

    void 巡视(试玩驱动& g, const 屏& s) {
        SCOPED_TRACE("screen " + s.名称);
        // A screen opened from one left open is measured from before that one.
        if (!上一个留着_) {
            popups_ = 弹框(g);
            errors_ = 意外错误(g).size();
        }
        上一个留着_ = s.留着;
        ASSERT_TRUE(s.打开(g)) << g.画面();
        const std::string node = 解析(g, s.节点);
        ASSERT_NE(g.等待节点(node), nullptr) << g.画面();
        g.帧(10);  // lists fill a row a frame
        const std::vector<std::string> texts = g.可见文本(node);
        EXPECT_GE(texts.size(), 2u) << "too little to read on " << node;
        EXPECT_EQ(未完成文本(texts), "");
        g.截图("tour_" + s.名称);
        if (!s.禁用按钮.empty()) {
            auto* b = dynamic_cast<engine::BaseButton*>(g.节点(s.禁用按钮));
            ASSERT_NE(b, nullptr) << s.禁用按钮;
            EXPECT_TRUE(b->is_disabled()) << s.禁用按钮;
        }
        if (s.拒绝) {
            ASSERT_TRUE(s.拒绝(g)) << g.画面();
            EXPECT_NE(g.等待文本(s.拒绝文本, 30), nullptr) << g.画面();
            g.帧(15);  // a floating message has faded in
            g.截图("tour_" + s.名称 + "_拒绝");
            if (!s.拒绝确认.empty()) {
                const std::string ok = 解析(g, s.拒绝确认);
                EXPECT_TRUE(g.点击(ok));
                EXPECT_TRUE(g.等待消失(ok, 30));
            }
        }
        if (s.留着) return;
        for (const std::string& close : s.关闭) EXPECT_TRUE(g.点击(解析(g, close))) << g.画面();
        if (!s.关闭.empty()) {
            EXPECT_TRUE(g.等待消失(node, 30));
        }
        g.帧(2);
        EXPECT_EQ(弹框(g), popups_) << "left behind after closing";
        const std::vector<std::string> now = 意外错误(g);
        EXPECT_EQ(now.size(), errors_) << "the last error line: " << (now.empty() ? "" : now.back());
    }

    std::multiset<std::string> popups_;
    size_t errors_ = 0;
    bool 上一个留着_ = false;

    static std::string 唯一文本(const 试玩驱动& g, std::string_view path) {
        const std::vector<std::string> t = g.可见文本(path);
        return t.size() == 1 ? t.front() : std::string();
    }

    // The row of a quest on the open quest list ("…/内部容器"), or empty.
    static std::string 任务行(const 试玩驱动& g, std::string_view 名称) {
        constexpr std::string_view 列表 = "任务列表弹框/卡片/滚动区域/列表容器";
        const engine::Node* list = g.节点(列表);
        if (list == nullptr) return "";
        for (const engine::Node* row : list->children()) {
            const std::string base = std::string(列表) + "/" + std::string(row->name()) + "/内部容器";
            if (唯一文本(g, base + "/信息区/名称行/任务名称") == 名称) return base;
        }
        return "";
    }
    // A quest's progress as its row reads it, "(3/10)".
    static std::string 任务进度(const 试玩驱动& g, std::string_view 名称) {
        const std::string row = 任务行(g, 名称);
        return row.empty() ? "no row " + std::string(名称) : 唯一文本(g, row + "/信息区/名称行/进度数字");
    }

    // The main screen's tab buttons.
    static std::string 标签(int i) { return "底部导航/标签容器_" + std::to_string(i) + "/按钮_" + std::to_string(i); }
    static std::string 菜单(std::string_view b) { return std::string(按钮容器) + "/" + std::string(b); }
};

// The bottom bar, the hub's top bar, its side buttons and its function menu, and the two
// buttons of the hero's tab.
TEST_F(整局巡游Test, EveryTabAndHubButtonOpensAFinishedScreenThatClosesClean) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    const std::string 主城路径(主城);
    auto 点 = [](std::initializer_list<std::string> paths) {
        return [paths = std::vector<std::string>(paths)](试玩驱动& g) {
            for (const std::string& p : paths)
                if (!g.点击(解析(g, p))) return false;
            return true;
        };
    };
    const std::vector<屏> screens = {
        {"功法", 点({标签(0)}), "内容容器/功法面板", {}},
        {"人物", 点({标签(1)}), "内容容器/修炼面板", {}},
        {"背包", 点({标签(3)}), "内容容器/背包面板", {}},
        {"集市", 点({标签(4)}), "内容容器/集市面板", {},
         // 洗练石 costs more than a new player holds.
         点({"内容容器/集市面板/滚动容器/商品列表容器/商品卡片1/内容/按钮行/兑换"}), "灵石不足"},
        {"主城", 点({标签(2)}), 主城路径, {}},
        {"人物属性", 点({标签(1), "内容容器/修炼面板/边距/内容/按钮区/属性按钮"}), "人物属性弹框",
         {"人物属性弹框/居中/面板/内容/顶栏/关闭按钮"}},
        {"装备背包", 点({标签(1), "内容容器/修炼面板/边距/内容/按钮区/打开背包按钮"}), "装备背包弹框",
         {"装备背包弹框/遮罩/主面板/内容/顶栏/关闭按钮"}},
        {"世界难度", 点({标签(2), std::string(顶部) + "/难度面板"}), "世界难度弹框",
         {"世界难度弹框/居中容器/主面板/主内容/标题栏/关闭按钮"},
         // A locked tier's row cannot be pressed; it says why.
         点({"世界难度弹框/居中容器/主面板/主内容/滚动容器/难度列表/难度_2"}), "🔒 Lv.200解锁"},
        {"称号", 点({std::string(顶部) + "/称号面板"}), "称号列表", {"称号列表/居中/面板/内容/顶栏/关闭按钮"}},
        {"更新日志", 点({主城路径 + "/UI层/信息按钮/更新日志按钮"}), "更新日志",
         {"更新日志/居中容器/主面板/主内容/标题栏/关闭按钮"}},
        {"游戏说明", 点({主城路径 + "/UI层/信息按钮/游戏说明按钮"}), "游戏说明",
         {"游戏说明/居中容器/主面板/主内容/标题栏/关闭按钮"}},
        {"任务", 点({菜单("按钮_折叠"), 菜单("按钮_每日任务")}), "任务列表弹框", {"任务列表弹框/卡片/关闭按钮"}, nullptr,
         "", "", false, "任务列表弹框/卡片/滚动区域/列表容器/任务列表条目/内部容器/领取按钮"},
        {"辅助功能", 点({菜单("按钮_辅助功能")}), "辅助功能列表", {"辅助功能列表/卡片/顶栏/关闭按钮"}},
        {"自动分解设置", 点({菜单("按钮_辅助功能"), "辅助功能列表/卡片/分解规则行/按钮"}), "一键分解弹框",
         {"一键分解弹框/遮罩/主面板/内容/顶栏/关闭按钮", "辅助功能列表/卡片/顶栏/关闭按钮"}},
        {"系统测试", 点({菜单("按钮_系统测试")}), "系统测试", {"系统测试/面板/关闭按钮"}},
        {"修改昵称", 点({标签(1), "内容容器/修炼面板/**/昵称"}), "修改昵称弹框", {"修改昵称弹框/**/CancelButton"}},
        {"批量兑换", 点({标签(4), "内容容器/集市面板/滚动容器/商品列表容器/商品卡片0/内容/按钮行/批量兑换"}),
         "内容容器/集市面板/数量弹框", {"内容容器/集市面板/数量弹框/**/取消按钮"}},
        // The starter kit's stones and gems in the bag tab, each opening its own detail.
        {"换界石详情", 点({标签(3), std::string(背包) + "/标签栏/换界石标签", std::string(背包) + "/物品网格滚动/物品网格/格子0"}),
         "物品详情", {"物品详情/**/关闭按钮"}},
        {"宝石详情", 点({std::string(背包) + "/标签栏/宝石标签", std::string(背包) + "/物品网格滚动/物品网格/格子0"}),
         "辅助宝石详情", {"辅助宝石详情/**/关闭按钮"}},
        {"清空宝石背包", 点({std::string(背包) + "/标签栏/宝石标签", "内容容器/背包面板/**/清空宝石背包"}), "确认弹框",
         {"确认弹框/**/取消按钮"}},
    };
    for (const 屏& s : screens) {
        // The developer panel's button is in debug builds alone (the minimap's own test reads
        // that a release build hides it).
        if (s.名称 == "系统测试" && !engine::build::is_debug()) continue;
        巡视(g, s);
        if (HasFatalFailure()) return;
    }

    // The guide button: an arrow over every NPC, gone again after its ten seconds.
    ASSERT_TRUE(g.点击(标签(2)));
    ASSERT_TRUE(g.点击(菜单("按钮_引导")));
    const std::string arrow = 主城路径 + "/中间区域/角色层/NPC/指引箭头";
    EXPECT_NE(g.等待节点(arrow, 10), nullptr);
    g.截图("tour_指引");
    EXPECT_TRUE(g.等待消失(arrow, 60 * 11));

    // The pet card on the hero's tab: the arrows page through the pets, and the one that
    // follows adds what its card promises to the stat sheet.
    const std::map<std::string, std::string> alone = 属性表(g);
    ASSERT_EQ(alone.size(), 4u);
    ASSERT_TRUE(g.点击(标签(1)));
    const std::string follow = 解析(g, "内容容器/修炼面板/**/跟随按钮");
    const std::string name = follow.substr(0, follow.rfind('/')) + "/名称";
    const std::string first = 唯一文本(g, name);
    ASSERT_FALSE(first.empty()) << g.画面();
    ASSERT_TRUE(g.点击(解析(g, "内容容器/修炼面板/**/右按钮")));
    EXPECT_NE(唯一文本(g, name), first);
    g.截图("tour_灵宠");
    ASSERT_TRUE(g.点击(解析(g, "内容容器/修炼面板/**/左按钮")));
    ASSERT_EQ(唯一文本(g, name), first);
    ASSERT_TRUE(g.点击(follow));
    EXPECT_EQ(唯一文本(g, follow), "取消跟随");
    const std::map<std::string, std::string> with_pet = 属性表(g);
    ASSERT_EQ(with_pet.size(), 4u);
    EXPECT_GT(数(with_pet.at("攻击")), 数(alone.at("攻击"))) << alone.at("攻击") << " -> " << with_pet.at("攻击");
    EXPECT_GT(数(with_pet.at("生命")), 数(alone.at("生命"))) << alone.at("生命") << " -> " << with_pet.at("生命");
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

// Every NPC of the hub reached on foot, in the order a player walks the two columns, and the
// dummy ground last: it leaves the hub for a fight of its own.
TEST_F(整局巡游Test, EveryHubNpcReachedOnFootOpensItsScreen) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(g.点击(标签(2)));
    auto 走 = [](std::string npc, std::vector<std::string> then = {}) {
        return [npc, then](试玩驱动& g) {
            if (!g.走到(npc, 1500)) return false;
            for (const std::string& p : then)
                if (!g.点击(p)) return false;
            return true;
        };
    };
    auto 点 = [](std::vector<std::string> paths) {
        return [paths](试玩驱动& g) {
            for (const std::string& p : paths)
                if (!g.点击(解析(g, p))) return false;
            return true;
        };
    };
    constexpr std::string_view 天赋节点 = "/卡片/边距/内容/视口框/视口/画布/技能层/";
    const std::vector<屏> screens = {
        {"战斗面板", 走("传送门大师"), "战斗面板", {}, nullptr, "", "", true},
        {"换界石列表", 点({"战斗面板/背景板/地图修饰器区域/修饰器/怪物槽位"}), "换界石列表",
         {"换界石列表/**/关闭按钮", "战斗面板/背景板/地图选择区/关闭"}},
        {"铁匠", 走("铁匠"), "铁匠弹框", {}, 点({"铁匠弹框/居中/面板/内容/装备解密按钮行/装备解密按钮"}), "暂未开放",
         "铁匠弹框/装备解密弹框/Center/Panel/Body/Buttons/OkButton", true},
        {"装备洗练", 点({"铁匠弹框/居中/面板/内容/装备洗练按钮行/装备洗练按钮"}), "装备洗练弹框",
         // The smith's popup gives way to it.
         {"装备洗练弹框/居中/面板/内容/顶栏/关闭按钮"}},
        {"地图天赋", 走("天赋大师"), "地图天赋场景", {"地图天赋场景/卡片/边距/内容/顶栏/关闭按钮"},
         点({"地图天赋场景" + std::string(天赋节点) + "map_exp", "地图天赋场景" + std::string(天赋节点) + "map_exp"}),
         "天赋点不足"},
        {"人物天赋", 走("人物天赋大师"), "人物天赋场景", {"人物天赋场景/卡片/边距/内容/顶栏/关闭按钮"}},
        {"转生", 走("转生大师"), "转生弹框", {}, nullptr, "", "", true, "转生弹框/居中/面板/内容/主按钮/转生按钮"},
        {"转生一览", 点({"转生弹框/居中/面板/内容/次按钮/一览按钮"}), "转生一览表",
         {"转生一览表/**/关闭按钮", "转生弹框/居中/面板/内容/顶栏/关闭按钮"}},
        {"世界火炬", 走("普通"), "世界难度弹框", {"世界难度弹框/居中容器/主面板/主内容/标题栏/关闭按钮"},
         点({"世界难度弹框/居中容器/主面板/主内容/滚动容器/难度列表/难度_6"}), "🔒 Lv.3500解锁"},
        {"遗物抽奖", 走("抽奖大师"), "遗物抽奖", {}, nullptr, "", "", true, "遗物抽奖/居中/面板/内容/按钮区域/黄色抽奖按钮"},
        {"技能对照表", 点({"遗物抽奖/居中/面板/内容/查看按钮"}), "遗物抽奖/**/映射弹窗",
         {"遗物抽奖/**/关闭弹窗按钮", "遗物抽奖/居中/面板/内容/顶栏/关闭按钮"}},
        {"兑换码", 走("福利大师"), "兑换码弹框", {"兑换码弹框/布局/居中/面板/内容/顶栏/关闭按钮"},
         点({"兑换码弹框/布局/居中/面板/内容/按钮行/确认按钮"}), "请输入兑换码"},
        {"称号大师", 走("称号大师"), "称号列表", {"称号列表/居中/面板/内容/顶栏/关闭按钮"}, nullptr, "", "", false,
         "称号列表/居中/面板/内容/列表/列表容器/称号_title_realm_02/行/佩戴按钮"},
    };
    for (const 屏& s : screens) {
        巡视(g, s);
        if (HasFatalFailure()) return;
    }

    // The dummy ground: a fight scene with its own panel, left by its own button.
    ASSERT_TRUE(g.走到("木桩大师", 1500));
    ASSERT_TRUE(g.等待场景(战斗场景::场景路径));
    ASSERT_NE(g.等待节点("UI层/木桩DPS面板"), nullptr);
    g.帧(180);
    const std::vector<std::string> dps = g.可见文本("UI层/木桩DPS面板");
    EXPECT_EQ(未完成文本(dps), "");
    g.截图("tour_木桩");
    ASSERT_TRUE(g.点击("UI层/木桩DPS面板/行/返回主城按钮"));
    ASSERT_TRUE(g.等待场景(主场景::场景路径));
    g.帧(120);
    EXPECT_NE(g.节点(std::string(主城)), nullptr);
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

// After the first fight every screen that shows a number the fight changed shows the same
// one: the stages won on the quest list, the spirit stones on the market, the lottery, the
// reforge and the map talents, the level on the hero's tag and the rebirth popup.
TEST_F(整局巡游Test, AfterTheFirstFightTheScreensAgreeOnItsNumbers) {
    试玩驱动 g(dir_.path(), 种子);
    首次启动(g, false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(g.点击(标签(4)));
    const int64_t 灵石前 = 数(唯一文本(g, "内容容器/集市面板/余额卡片/余额行/余额标签"));
    const int won = 第一战(g, false);
    ASSERT_EQ(won, 5) << 复活次数 << " revives";
    g.帧(120);
    const auto popups = 弹框(g);

    ASSERT_TRUE(g.点击(标签(4)));
    const int64_t 灵石 = 数(唯一文本(g, "内容容器/集市面板/余额卡片/余额行/余额标签"));
    ASSERT_GT(灵石, 灵石前);

    // The quests count what the fight did.
    ASSERT_TRUE(g.点击(标签(2)));
    ASSERT_TRUE(g.点击(菜单("按钮_折叠")));
    ASSERT_TRUE(g.点击(菜单("按钮_每日任务")));
    g.帧(10);
    EXPECT_EQ(任务进度(g, "每日征战"), "(" + std::to_string(won) + "/10)");
    EXPECT_EQ(任务进度(g, "一日百战"), "(" + std::to_string(won) + "/50)");
    EXPECT_EQ(任务进度(g, "聚灵"), "(" + std::to_string(灵石 - 灵石前) + "/20000)");
    g.截图("tour_战后任务");
    // Three level-ups in the fight: the daily quest for them pays out, into the bag.
    const std::string levels = 任务行(g, "精进不休");
    ASSERT_FALSE(levels.empty()) << g.画面();
    EXPECT_EQ(任务进度(g, "精进不休"), "(3/3)");
    EXPECT_EQ(唯一文本(g, levels + "/信息区/奖励描述"), "奖励：经验换界石×1");
    ASSERT_TRUE(g.点击(levels + "/领取按钮"));
    g.帧(2);
    EXPECT_EQ(唯一文本(g, 任务行(g, "精进不休") + "/领取按钮"), "已完成");
    ASSERT_TRUE(g.点击("任务列表弹框/卡片/关闭按钮"));
    ASSERT_TRUE(g.点击(标签(3)));
    ASSERT_TRUE(g.点击(std::string(背包) + "/标签栏/换界石标签"));
    EXPECT_NE(g.等待文本("经验换界石", 10), nullptr) << g.画面();
    ASSERT_TRUE(g.点击(标签(2)));

    // The stones, in each screen's own form.
    ASSERT_TRUE(g.走到("铁匠", 1500));
    ASSERT_TRUE(g.点击("铁匠弹框/居中/面板/内容/装备洗练按钮行/装备洗练按钮"));
    const std::string held = 唯一文本(g, "装备洗练弹框/居中/面板/内容/选择栏/持有");
    EXPECT_NE(held.find("灵石 " + 数字格式::千分位(灵石)), std::string::npos) << held;
    ASSERT_TRUE(g.点击("装备洗练弹框/居中/面板/内容/顶栏/关闭按钮"));
    ASSERT_TRUE(g.走到("天赋大师", 1500));
    EXPECT_EQ(唯一文本(g, "地图天赋场景/卡片/边距/内容/信息栏/灵石值"), 数字格式::灵石简写(灵石));
    ASSERT_TRUE(g.点击("地图天赋场景/卡片/边距/内容/顶栏/关闭按钮"));
    // The level on the tag over the hero and on the rebirth popup.
    const std::string tag = 唯一文本(g, std::string(主城) + "/中间区域/角色层/主角/等级");
    ASSERT_TRUE(g.走到("转生大师", 1500));
    EXPECT_EQ("Lv." + std::to_string(数(tag)), 唯一文本(g, "转生弹框/居中/面板/内容/状态/行/等级/等级标签")) << tag;
    ASSERT_TRUE(g.点击("转生弹框/居中/面板/内容/顶栏/关闭按钮"));
    ASSERT_TRUE(g.走到("抽奖大师", 1500));
    EXPECT_EQ(唯一文本(g, "遗物抽奖/居中/面板/内容/灵石显示"), "当前灵石：" + 数字格式::千分位(灵石));
    g.截图("tour_战后遗物抽奖");
    ASSERT_TRUE(g.点击("遗物抽奖/居中/面板/内容/顶栏/关闭按钮"));
    g.帧(2);
    EXPECT_EQ(弹框(g), popups);
    const std::vector<std::string> errors = 意外错误(g);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << 首行(errors);
}

}  // namespace
}  // namespace test
