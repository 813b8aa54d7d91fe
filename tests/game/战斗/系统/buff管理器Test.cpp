/*
 * Checks how buff管理器 adds, refreshes, totals, counts down and ends buffs, and how buff显示 draws
 * each as an icon. The fixture writes a small buff table, builds the part of the HUD that holds
 * the bar and puts a manager beside it. Buffs come either from the table by id or are made on the
 * spot from an attribute and a value; both kinds end up in one list, from which the totals are
 * computed. Time passes for a buff only through 更新buff, so tests call it with chosen seconds
 * instead of running frames.
 */
#include <gtest/gtest.h>

#include "game/通用/替身图.h"

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/GrowthFixture.h"
#include "game/战斗/UI/buff显示.h"
#include "game/战斗/战斗场景注册.h"
#include "game/战斗/系统/buff管理器.h"

using engine::Color;
using engine::Dictionary;

namespace test {
namespace {

// The rows cover separate rules: "both" carries a long and a short key for the same attribute,
// "short" has short keys alone, "forever" has duration 0 and so never ends, and "bad" is a debuff
// with an unreadable colour and an icon file that does not exist.
constexpr const char* kTable = R"({"buffs": [
    {"id": "buff_shield", "name": "护盾", "duration": 8, "effect": {"def_multiplier": 1.25}},
    {"id": "both", "name": "双键", "duration": 5, "effect": {"atk_multiplier": 1.5, "atk_mult": 2.0}},
    {"id": "short", "name": "短键", "duration": 5, "effect": {"atk_mult": 2.0, "speed_mult": 0.5, "def_mult": 3}},
    {"id": "forever", "name": "永久", "duration": 0, "effect": {"crit_chance_add": 0.05}},
    {"id": "bad", "name": "中毒", "duration": 4, "category": "debuff", "color": "zz", "icon": "资源/buff/无.png"}
]})";

// The fight scene's HUD as far as buffs go: the manager under "UI层" and the bar it finds.
class BuffTest : public GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        // The table is on disk before the manager is created, and the bar is built before it too,
        // so both are there whenever the manager looks for them.
        write("数据/buff配置.json", kTable);
        scene = new engine::Node2D("战斗场景");
        tree().set_current_scene(scene);
        ui = scene->add_child(new engine::Node("UI层"));
        bar = ui->add_child(new engine::Node("下区"))
                  ->add_child(new engine::Node("底部面板"))
                  ->add_child(new engine::Node("技能栏和BUFF栏"))
                  ->add_child(new engine::HBoxContainer("BUFF栏"));
        mgr = ui->add_child(new buff管理器());
        step();
    }
    // Computes the totals afresh on each call, so it reflects a buff added or removed just before.
    double total(const char* key) { return mgr->计算总加成().get_float(key); }
    engine::Node2D* scene = nullptr;
    engine::Node* ui = nullptr;
    engine::HBoxContainer* bar = nullptr;
    buff管理器* mgr = nullptr;
};

TEST(BuffIconScene, IsRegisteredUnderItsScenePath) {
    engine::SceneRegistry registry;
    注册战斗场景(registry);
    // No tree takes this node over, so the unique_ptr owns and frees it.
    std::unique_ptr<engine::Node> made(registry.instantiate("场景/战斗/buff显示"));
    ASSERT_NE(dynamic_cast<buff显示*>(made.get()), nullptr);
    EXPECT_NE(made->get_node("图标"), nullptr);
    EXPECT_NE(made->get_node("时间文字"), nullptr);
    EXPECT_NE(made->get_node("背景遮罩"), nullptr);
}

// Factors start from 1 and multiply, crit chances start from 0 and add. Attack +20 % and the ice
// buff's +30 % give 1.2 x 1.3 = 1.56, not 1.5; crit gives 0.10 + 0.05 = 0.15.
TEST_F(BuffTest, TotalsMultiplyFactorsAndAddCrits) {
    EXPECT_EQ(mgr->buff栏(), bar);
    mgr->添加动态buff("攻击力", "百分比", 20, 10);
    mgr->添加寒冰Buff(30, 10);
    EXPECT_NEAR(total("atk"), 1.56, 1e-12);
    mgr->添加动态buff("暴击率", "百分比", 10, 10);
    mgr->添加buff("forever");
    EXPECT_NEAR(total("crit_chance"), 0.15, 1e-12);
    // A second potion's attack buff only restarts the first one's time.
    mgr->添加动态buff("攻击力", "百分比", 50, 30);
    // The refresh asked for 50 % but the total has not moved: the first value of 20 % stays, and
    // only the remaining and total time become 30.
    EXPECT_NEAR(total("atk"), 1.56, 1e-12);
    auto list = mgr->当前buff列表();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->buff_id, "dynamic_攻击力");
    EXPECT_DOUBLE_EQ(list[0]->持续时间, 30);
    EXPECT_DOUBLE_EQ(list[0]->总持续时间, 30);
    // The pet's attack buff is its own buff and multiplies.
    mgr->添加动态buff("攻击力", "百分比", 10, 5, "buff_灵宠攻击");
    // The explicit id keeps this buff apart from "dynamic_攻击力", so it adds a factor of 1.1 and
    // does not refresh the other.
    EXPECT_NEAR(total("atk"), 1.56 * 1.1, 1e-12);
    // The long key wins over the short one; short keys alone count.
    mgr->清空所有buff();
    mgr->添加buff("both");
    // 1.5 and not 1.5 x 2.0 = 3.0: one buff never counts both of its attack keys. The 3.0 below
    // comes from "short" bringing its own factor of 2.0.
    EXPECT_DOUBLE_EQ(total("atk"), 1.5);
    mgr->添加buff("short");
    EXPECT_DOUBLE_EQ(total("atk"), 3.0);
    EXPECT_DOUBLE_EQ(total("speed"), 0.5);
    EXPECT_DOUBLE_EQ(total("def"), 3.0);
    EXPECT_DOUBLE_EQ(total("atk_speed"), 1.0);
    // An id the table lacks does nothing.
    mgr->添加buff("nobody");
    EXPECT_EQ(mgr->当前buff列表().size(), 2u);
    EXPECT_EQ(mgr->获取buff效果("both").get_float("atk_multiplier"), 1.5);
    EXPECT_TRUE(mgr->获取buff效果("buff_shield").empty());  // not active
    mgr->移除buff("both");
    // With "both" gone, only the factor 2.0 of "short" is left.
    EXPECT_DOUBLE_EQ(total("atk"), 2.0);
}

TEST_F(BuffTest, DynamicRecordsByAttribute) {
    struct Case {
        const char* attribute;
        double value;
        const char* key;
        double effect;
        const char* desc;
    };
    // A percentage becomes the factor 1 + value / 100, so -10 gives 0.9; the crit rate becomes a
    // plain addend, so 5 gives 0.05.
    for (const Case& c : {Case{"防御力", 20, "def_multiplier", 1.2, "防御力 +20%"},
                          Case{"攻击速度", 15, "atk_speed_multiplier", 1.15, "攻击速度 +15%"},
                          Case{"移动速度", -10, "speed_multiplier", 0.9, "移动速度 -10%"},
                          Case{"暴击率", 5, "crit_chance_add", 0.05, "暴击率 +5%"}}) {
        // Starts each case from an empty list, so that the record under test is the one at index
        // 0.
        mgr->清空所有buff();
        mgr->添加动态buff(c.attribute, "百分比", c.value, 6);
        auto list = mgr->当前buff列表();
        ASSERT_EQ(list.size(), 1u) << c.attribute;
        EXPECT_EQ(list[0]->buff_id, std::string("dynamic_") + c.attribute);
        EXPECT_NEAR(list[0]->动态效果.get_float(c.key), c.effect, 1e-12) << c.attribute;
    }
    // "生命回复" shows and counts down, and changes no total.
    mgr->清空所有buff();
    mgr->添加动态buff("生命回复", "固定", 50, 3, "", "资源/药剂/回复.png");
    EXPECT_TRUE(logs().contains("[Buff] 添加: 生命回复 图标=资源/药剂/回复.png 值=50 持续=3s"));
    const Dictionary sum = mgr->计算总加成();
    for (const char* k : {"atk", "speed", "def", "atk_speed"}) EXPECT_DOUBLE_EQ(sum.get_float(k), 1.0) << k;
    EXPECT_DOUBLE_EQ(sum.get_float("crit_chance"), 0.0);
    mgr->更新buff(1.0);
    EXPECT_DOUBLE_EQ(mgr->当前buff列表()[0]->持续时间, 2.0);
    mgr->添加动态buff("闪 避", "固定", 1, 3);
    // A space in the attribute's name becomes an underscore in the id.
    EXPECT_EQ(mgr->当前buff列表().back()->buff_id, "dynamic_闪_避");
}

TEST_F(BuffTest, ASeventhBuffEndsTheOldestAtOnce) {
    // Separate ids are needed here: without them the same attribute would refresh one buff and the
    // bar would never fill to its six places.
    for (int i = 0; i < 6; ++i) mgr->添加动态buff("x", "", 1, 10, "b" + std::to_string(i));
    EXPECT_EQ(bar->child_count(), 6u);
    auto* oldest = mgr->当前buff列表()[0];
    // The weak reference tells whether the icon still exists. The raw pointer may be used only
    // until step() below frees it.
    engine::Weak<buff显示> gone(oldest);
    mgr->添加动态buff("x", "", 1, 10, "b6");
    EXPECT_EQ(bar->child_count(), 6u);
    auto list = mgr->当前buff列表();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front()->buff_id, "b1");
    EXPECT_EQ(list.back()->buff_id, "b6");
    EXPECT_TRUE(gone.valid());  // out of the bar now, freed at the end of the frame
    EXPECT_EQ(oldest->parent(), nullptr);
    step();
    EXPECT_FALSE(gone.valid());
}

// The time is moved in one place, so a buff cannot lose it twice in a frame.
TEST_F(BuffTest, CountdownOncePerFrameByTheManagerAndTimedBuffsEnd) {
    mgr->添加动态buff("攻击力", "", 20, 1.0);
    mgr->添加buff("forever");
    auto* timed = mgr->当前buff列表()[0];
    // The icon's own update is off: only 更新buff moves the time.
    advance(0.5);
    EXPECT_DOUBLE_EQ(timed->持续时间, 1.0);
    mgr->更新buff(0.6);
    EXPECT_NEAR(timed->持续时间, 0.4, 1e-12);
    // 1.0 - 0.6 - 0.4 leaves nothing, and the buff is out of the list within the same call; timed
    // must not be used from here on.
    mgr->更新buff(0.4);
    ASSERT_EQ(mgr->当前buff列表().size(), 1u);
    EXPECT_EQ(mgr->当前buff列表()[0]->buff_id, "forever");
    mgr->更新buff(1000);
    EXPECT_EQ(mgr->当前buff列表().size(), 1u);  // duration 0 never counts down
}

TEST_F(BuffTest, WithoutABarBuffsWorkUnseenAndUnlimited) {
    // Placed under the scene and not under "UI层", this manager finds no bar. Its icons then stay
    // outside the tree, and the limit of six does not apply.
    auto* lone = scene->add_child(new buff管理器());
    step();
    EXPECT_EQ(lone->buff栏(), nullptr);
    for (int i = 0; i < 8; ++i) lone->添加动态buff("攻击力", "", 10, 1, "b" + std::to_string(i));
    EXPECT_EQ(lone->当前buff列表().size(), 8u);
    EXPECT_FALSE(lone->当前buff列表()[0]->is_inside_tree());
    // 2 s exceed the 1 s of all eight buffs, so a single call must end several at once without
    // skipping one.
    lone->更新buff(2);
    EXPECT_TRUE(lone->当前buff列表().empty());
}

TEST_F(BuffTest, AMissingOrBrokenTableLeavesOnlyDynamicBuffs) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A null text stands for no file at all, the other for JSON cut off in the middle.
    for (const Case& c : {Case{nullptr, "[buff管理器] 配置文件不存在"}, Case{"{\"buffs\": [", "[buff管理器] 配置解析失败"}}) {
        std::filesystem::remove(engine::Resources::absolute_path(buff管理器::buff配置路径));
        if (c.text) write("数据/buff配置.json", c.text);
        // Clears what the previous case logged, so the message found below belongs to this
        // manager.
        logs().clear();
        auto* m = ui->add_child(new buff管理器());
        step();
        EXPECT_TRUE(logs().contains(engine::LogChannel::ERROR, c.message)) << c.message;
        m->添加buff("buff_shield");
        EXPECT_TRUE(m->当前buff列表().empty());
        // The ice buff takes its numbers from the call and not from the table, so it still gives 1
        // + 30 / 100 = 1.3.
        m->添加寒冰Buff(30, 5);
        EXPECT_NEAR(m->计算总加成().get_float("atk"), 1.3, 1e-12);
        m->free();
    }
}

TEST_F(BuffTest, IconTextMaskAndTrace) {
    mgr->添加动态buff("攻击力", "", 20, 20);
    buff显示* b = mgr->当前buff列表()[0];
    struct Case {
        double left;
        const char* text;
    };
    // From 10 s up the text is whole seconds, cut and not rounded: 12.7 shows "12". Below 10 it
    // has one rounded decimal, so 9.96 shows "10.0" and 9.94 shows "9.9".
    for (const Case& c : {Case{12.7, "12"}, Case{10.0, "10"}, Case{9.96, "10.0"}, Case{9.94, "9.9"}}) {
        b->持续时间 = c.left + 0.5;
        b->倒计时(0.5);
        EXPECT_EQ(b->时间文字()->text(), c.text) << c.left;
    }
    b->持续时间 = 20;
    b->倒计时(10);
    // The mask grows with the time used up: 10 of 20 s gone covers half of the 48 px icon.
    EXPECT_DOUBLE_EQ(b->背景遮罩()->custom_minimum_size().y, 24.0);
    size_t traces = 0;
    for (const auto& l : logs().lines()) traces += l.text.rfind("[buff] 攻击力: ", 0) == 0;
    // Five countdowns have run but only the first was traced. Its line shows the time after the
    // subtraction: 13.2 - 0.5 = 12.7.
    EXPECT_EQ(traces, 1u);
    EXPECT_TRUE(logs().contains("[buff] 攻击力: 持续=12.7s 总持续=20.0s delta=0.500s time_scale=1.0"));
    // A refresh keeps the trace to one line.
    mgr->添加动态buff("攻击力", "", 20, 20);
    mgr->更新buff(0.1);
    traces = 0;
    for (const auto& l : logs().lines()) traces += l.text.rfind("[buff] 攻击力: ", 0) == 0;
    EXPECT_EQ(traces, 1u);
}

TEST_F(BuffTest, IconStylesAndThePlaceholderDisc) {
    mgr->添加buff("bad");
    buff显示* bad = mgr->当前buff列表()[0];
    // A debuff gets a reddish tint and a dark red mask, whatever its own colour says.
    EXPECT_EQ(bad->图标()->tint(), Color(1.0, 0.8, 0.8));
    EXPECT_EQ(bad->背景遮罩()->color(), Color(0.5, 0, 0, 0.5));
    EXPECT_EQ(bad->buff_color, Color::white());  // "zz" does not parse: white
    // The image is missing: the stand-in icon, the buff's first character on its name's colour.
    ASSERT_NE(bad->图标()->texture(), nullptr);
    EXPECT_EQ(bad->图标()->texture(), 替身图::贴图(替身图::名称配色("中毒"), "中", 替身图::形状::圆形, 48));
    EXPECT_EQ(bad->图标()->texture()->width(), 48);
    // No icon named: the stand-in too, and one buff's icon is not another's; the plain style.
    mgr->添加buff("both");
    buff显示* plain = mgr->当前buff列表()[1];
    ASSERT_NE(plain->图标()->texture(), nullptr);
    EXPECT_EQ(plain->图标()->texture(), 替身图::贴图(替身图::名称配色("双键"), "双", 替身图::形状::圆形, 48));
    EXPECT_NE(plain->图标()->texture(), bad->图标()->texture());
    EXPECT_EQ(plain->背景遮罩()->color(), Color(0, 0, 0, 0.7));
    EXPECT_EQ(plain->custom_minimum_size(), engine::Vec2(48, 48));
    // A first short frame of an 8 s buff.
    mgr->添加动态buff("攻击力", "", 10, 8);
    buff显示* eight = mgr->当前buff列表()[2];
    mgr->更新buff(0.016);
    // 8 - 0.016 = 7.984 is already below 10, so it is shown with a decimal and rounds back to
    // "8.0"; the mask is 48 x 0.016 / 8 = 0.096 px high.
    EXPECT_EQ(eight->时间文字()->text(), "8.0");
    EXPECT_NEAR(eight->背景遮罩()->custom_minimum_size().y, 48 * 0.016 / 8, 1e-9);
}

}  // namespace
}  // namespace test
