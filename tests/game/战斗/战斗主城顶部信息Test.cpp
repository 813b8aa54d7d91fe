/*
 * Drives the hub's top information bar through a real 战斗主城 node and compares what its labels show
 * with the values in gd(). Data reaches the bar along two paths. Some tests change gd() and call
 * one of the hub's refresh methods, which takes effect at once. Others emit a signal on bus() and
 * must let a frame pass before they read the label. The remaining tests tap the panels to count
 * the screens they open, and check the minimap's link back to the hub.
 */
#include "game/战斗/战斗主城.h"

#include <gtest/gtest.h>

#include "engine/render/Color.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景注册.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用Fixture.h"

using engine::Color;

namespace test {
namespace {

// An empty screen that carries nothing but its name, so the tap test can register it for a
// dialog's path and count the copies under the root.
class 计数屏 : public engine::Control {
public:
    explicit 计数屏(std::string_view n) : Control(n) {}
};

class HubTopBarTest : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        注册战斗场景(registry_);
        // The list and tier are set before open(), so the hub finds them when it enters the tree.
        // Tier 1 is an index from zero and therefore reads 入门, the second entry.
        gd().难度名称列表 = engine::Array{"凡尘", "入门", "精英", "大师", "宗师", "传说", "神话", "混沌"};
        gd().难度档位 = 1;
    }
    战斗主城* open() {
        // The hub belongs to the tree once it is added, and the member is a borrowed pointer. A
        // test that frees the hub must also clear it.
        hub = root()->add_child(new 战斗主城());
        frame(2);
        return hub;
    }
    engine::Label* label(std::string_view path) {
        return hub->get_node_as<engine::Label>(std::string("UI层/顶部信息区/") + std::string(path));
    }
    engine::Control* node(std::string_view path) {
        return hub->get_node_as<engine::Control>(std::string("UI层/顶部信息区/") + std::string(path));
    }
    战斗主城* hub = nullptr;
};

TEST_F(HubTopBarTest, ShowsPowerVersionAndTheDifficultyInItsTierColour) {
    open();
    EXPECT_EQ(label("战力面板/战力行/战力文字")->text(), "战力:" + std::to_string(gd().玩家.获取战斗力()));
    EXPECT_TRUE(label("辅助信息/版本信息")->text().starts_with("版本 v0.3.1 \n"));
    EXPECT_EQ(label("难度面板/难度行/难度")->text(), "入门");
    struct Case {
        int64_t tier;
        const char* colour;
    };
    // Neighbouring tiers may share a colour (0 with 1, 6 with 7), and a tier of -1 falls back to
    // white.
    for (const Case& c : {Case{0, "#FFFFFF"}, Case{1, "#FFFFFF"}, Case{2, "#3498DB"}, Case{6, "#8B0000"},
                          Case{7, "#8B0000"}, Case{-1, "#FFFFFF"}}) {
        gd().难度档位 = c.tier;
        hub->_刷新顶部难度();
        EXPECT_EQ(label("难度面板/难度行/难度")->get_theme_color("font_color"), Color::from_html(c.colour)) << c.tier;
    }
    gd().难度档位 = 7;
    hub->_刷新顶部难度();
    EXPECT_EQ(label("难度面板/难度行/难度")->text(), "混沌");
    // An empty list reads "?" and indexes nothing.
    gd().难度名称列表 = engine::Array();
    hub->_刷新顶部难度();
    EXPECT_EQ(label("难度面板/难度行/难度")->text(), "?");
}

TEST_F(HubTopBarTest, TheRegionShowsOnlyWithTheAddOn) {
    open();
    EXPECT_FALSE(node("大区")->is_visible());
    add_cloud();
    struct Case {
        const char* name;
        const char* id;
        const char* shown;
    };
    // The name wins over the id: 青云区 with r7 shows 青云区, while an empty name with r7 shows r7. With
    // both empty, or with the permanent zone's name or id, the label reads 测试区.
    for (const Case& c : {Case{"永久区", "", "测试区"}, Case{"", "permanent", "测试区"}, Case{"", "", "测试区"},
                          Case{"", "r7", "r7"}, Case{"青云区", "r7", "青云区"}}) {
        gd().账号数据.set("当前大区名称", c.name);
        gd().账号数据.set("当前大区", c.id);
        hub->_刷新顶部大区名称();
        EXPECT_TRUE(node("大区")->is_visible());
        EXPECT_EQ(label("大区/大区名称")->text(), c.shown) << c.name << "/" << c.id;
    }
}

TEST_F(HubTopBarTest, SignalsRefreshOnceInADeferredCall) {
    open();
    EXPECT_EQ(label("称号面板/称号区/称号")->text(), "未佩戴");
    EXPECT_EQ(label("称号面板/称号区/称号")->get_theme_color("font_color"), Color(0.6, 0.6, 0.6));
    EXPECT_EQ(hub->get_node_as<engine::TextureRect>("UI层/顶部信息区/称号面板/称号区/称号图标")->texture(), nullptr);
    // The "x" is a marker: it stays until a refresh writes the label, so it tells which signal
    // reached which label.
    label("战力面板/战力行/战力文字")->set_text("x");
    label("难度面板/难度行/难度")->set_text("x");
    bus().emit("难度更新");
    EXPECT_EQ(label("难度面板/难度行/难度")->text(), "x");  // deferred
    frame();
    EXPECT_EQ(label("难度面板/难度行/难度")->text(), "入门");
    EXPECT_EQ(label("战力面板/战力行/战力文字")->text(), "x");  // only 物品更新 refreshes the power
    bus().emit("物品更新", engine::Dictionary());
    frame();
    EXPECT_NE(label("战力面板/战力行/战力文字")->text(), "x");
    label("称号面板/称号区/称号")->set_text("x");
    bus().emit("称号佩戴变更", engine::Dictionary{{"称号ID", ""}});
    frame();
    EXPECT_EQ(label("称号面板/称号区/称号")->text(), "未佩戴");
}

// The power is a sum of the hero's stats: a level-up in a fight, a rebirth at its master, a title,
// the pet, a talent or a skill each move it, and the bar must not keep the old number while the
// hero's own screens show the new one.
TEST_F(HubTopBarTest, ThePowerFollowsEverySignalThatMovesTheStats) {
    open();
    for (const char* signal : {"等级提升", "转生完成", "称号佩戴变更", "灵宠跟随变更", "天赋升级", "功法已装备", "功法已升级"}) {
        const std::string old = label("战力面板/战力行/战力文字")->text();
        // Ten levels per round must change the power, or the check below would pass without any
        // refresh. The signals carry an empty dictionary, so the new number has to come from the
        // hero.
        gd().玩家.设置等级(gd().玩家.等级() + 10);
        const std::string now = "战力:" + std::to_string(gd().玩家.获取战斗力());
        ASSERT_NE(now, old);
        bus().emit(signal, engine::Dictionary());
        frame();
        EXPECT_EQ(label("战力面板/战力行/战力文字")->text(), now) << signal;
    }
    // Gone with the hub: a later signal reaches nothing.
    hub->free();
    hub = nullptr;
    bus().emit("等级提升", engine::Dictionary());
    // This frame gives a deferred refresh its chance to run, which would then touch the freed hub.
    frame();
}

TEST_F(HubTopBarTest, TapsOpenTheDifficultyDialogAndTheTitleListEachTime) {
    registry_.add(战斗主城::世界难度弹框场景, [] { return new 计数屏("世界难度弹框"); });
    registry_.add(战斗主城::称号列表场景, [] { return new 计数屏("称号列表"); });
    open();
    tap(node("难度面板"));
    tap(node("难度面板"));
    tap(node("称号面板"));
    int difficulty = 0, titles = 0;
    // Matching by prefix still counts both copies if the tree alters the second one's name to keep
    // siblings distinct. Each match adds 1, as a bool converts to an int.
    for (engine::Node* n : root()->children()) {
        difficulty += n->name().starts_with("世界难度弹框");
        titles += n->name().starts_with("称号列表");
    }
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(titles, 1);
}

TEST_F(HubTopBarTest, TheHubHostsTheMinimapAndItsMenu) {
    open();
    auto* minimap = hub->get_node_as<主城小地图>("UI层/小地图面板");
    ASSERT_NE(minimap, nullptr);
    // The cast turns the hub into the interface type the minimap holds, so the two pointers can be
    // compared.
    EXPECT_EQ(minimap->主城(), static_cast<主城小地图数据*>(hub));
    ASSERT_NE(minimap->折叠按钮(), nullptr);
    EXPECT_EQ(minimap->折叠按钮()->text(), "▶ 展开");
    std::vector<主城小地图数据::NPC点> npcs;
    hub->小地图NPC(npcs);
    EXPECT_EQ(npcs.size(), hub->NPC列表.size());
    EXPECT_EQ(hub->小地图主角(), static_cast<const 单位核心*>(hub->主角.get()));
}

}  // namespace
}  // namespace test
