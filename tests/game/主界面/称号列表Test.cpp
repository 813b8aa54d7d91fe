/*
 * Checks the title list and its entries against a small title table, with one special title owned
 * and the player at level 49. The tests open lists under the root, find entries by a node name
 * made from the title id, and compare texts, colours and button states. A tap on a wear button
 * changes the global data and makes the open lists rebuild their entries, so after such a tap a
 * frame is run and entries are looked up again by id, not reused from before.
 */
#include <gtest/gtest.h>

#include "engine/input/InputRouter.h"
#include "game/主界面/称号条目布局.h"
#include "game/主界面/称号列表.h"
#include "game/通用/替身图.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Label;

namespace {

// Builds one table row. An empty category or a negative unlock level leaves that key out, so sp_1
// with -1 gets no 解锁等级 at all, which differs from a level of 0.
Dictionary 称号(std::string_view id, std::string_view name, std::string_view category, int64_t unlock,
              Dictionary bonus = Dictionary()) {
    Dictionary t{{"id", id}, {"名称", name}, {"描述", std::string(name) + "的描述"}, {"颜色", "#7FD37F"},
                 {"图标", "资源/称号/none.png"}, {"加成", bonus}};
    if (!category.empty()) t.set("分类", category);
    if (unlock >= 0) t.set("解锁等级", unlock);
    return t;
}

class 称号列表Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The order matters: the groups are mixed so that sorting shows, and a later test reads
        // index 3 as lv_2 and index 4 as sp_2.
        gd().称号表 = Array{
            称号("lv_1", "炼气期", "等级称号", 0, Dictionary{{"基础生命值", 50}}),
            称号("ev_1", "春节限定", "活动称号", 10),
            称号("sp_1", "开山元老", "特殊称号", -1, Dictionary{{"基础攻击力", 99}}),
            称号("lv_2", "筑基期", "", 50, Dictionary{{"基础攻击力", 50}, {"移速百分比", 5}, {"火墙数量", 1}}),
            称号("sp_2", "天下第一", "特殊称号", -1),
            称号("lv_3", "无门槛", "等级称号", -1),
        };
        // Ownership is recorded by the title's name, not by its id.
        gd().已拥有特殊称号 = Array{"开山元老"};
        // One level short of the 50 that lv_2 asks for, and well above the 10 of ev_1.
        gd().玩家.设置等级(49);
    }
    称号列表* open() {
        auto* l = root()->add_child(new 称号列表());
        frame();
        return l;
    }
    // Gives null for an id without an entry; the refused wear test uses this to show that a title
    // has left the list.
    static 称号条目布局* entry(称号列表* l, std::string_view id) {
        return l->列表容器->get_node_as<称号条目布局>("称号_" + std::string(id));
    }
    static std::vector<std::string> names(称号列表* l) {
        std::vector<std::string> out;
        for (engine::Node* c : l->列表容器->children()) out.push_back(c->name());
        return out;
    }
};

TEST_F(称号列表Test, GroupsComeSpecialThenLevelThenOthersInTableOrder) {
    auto* l = open();
    EXPECT_EQ(l->name(), "称号列表");
    // lv_2 has no category and falls into the level group, sp_2 is left out because it is not
    // owned, and the activity group follows the two leading ones although its row comes second in
    // the table.
    EXPECT_EQ(names(l), (std::vector<std::string>{"分组_特殊称号", "称号_sp_1", "分组_等级称号", "称号_lv_1", "称号_lv_2",
                                                  "称号_lv_3", "分组_活动称号", "称号_ev_1"}));
    auto* special = l->列表容器->get_node_as<Label>("分组_特殊称号");
    EXPECT_EQ(special->text(), "━━━ 特殊称号 ━━━");
    EXPECT_EQ(special->get_theme_color("font_color"), engine::Color::from_html("#FF6600"));
    EXPECT_EQ(l->列表容器->get_node_as<Label>("分组_活动称号")->get_theme_color("font_color"), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(logs().contains("[称号列表] 已拥有特殊称号: [\"开山元老\"], 数量: 1"));
    EXPECT_TRUE(logs().contains("[称号列表] 共跳过 1 个未拥有的特殊称号"));
    EXPECT_FALSE(l->空提示->is_visible());

    // An owned special title: no bonus line, wearable.
    称号条目布局* sp = entry(l, "sp_1");
    // The row of sp_1 does carry a bonus of 99 attack, so the line is hidden because of the
    // category and not for want of data.
    EXPECT_FALSE(sp->加成标签->is_visible());
    EXPECT_EQ(sp->佩戴按钮->text(), "佩戴");
    EXPECT_EQ(sp->名称标签->get_theme_color("font_color"), engine::Color::from_html("#7FD37F"));
    EXPECT_FALSE(sp->图标->有图片()) << "a path that names no packaged image shows the stand-in";
    shot("titles");
}

TEST_F(称号列表Test, LockStateWornStateAndBonusLine) {
    gd().当前佩戴称号 = "lv_1";
    auto* l = open();
    称号条目布局* worn = entry(l, "lv_1");
    EXPECT_EQ(worn->佩戴按钮->text(), "佩戴中");
    EXPECT_TRUE(worn->佩戴按钮->is_disabled());
    EXPECT_EQ(worn->佩戴按钮->get_theme_color("font_color"), 称号条目布局::佩戴中色);
    EXPECT_EQ(worn->加成标签->text(), "生命值 +50");

    称号条目布局* locked = entry(l, "lv_2");
    EXPECT_EQ(locked->佩戴按钮->text(), "未解锁");
    EXPECT_TRUE(locked->佩戴按钮->is_disabled());
    EXPECT_EQ(locked->佩戴按钮->get_theme_color("font_color"), 称号条目布局::锁定色);
    EXPECT_EQ(locked->描述标签->text(), "筑基期的描述\n[需等级 50]");
    EXPECT_EQ(locked->加成标签->text(), "攻击力 +50  移动速度 +5%  火墙数量 +1");

    称号条目布局* open_one = entry(l, "lv_3");
    EXPECT_EQ(open_one->佩戴按钮->text(), "佩戴");
    EXPECT_FALSE(open_one->佩戴按钮->is_disabled());
    EXPECT_EQ(open_one->佩戴按钮->get_theme_color("font_color"), 称号条目布局::可佩戴色);
    EXPECT_FALSE(open_one->加成标签->is_visible());

    // One level more unlocks it; a worn title above the level shows as locked.
    称号条目布局* e = entry(l, "lv_2");
    // The level is handed in directly, so the player's 49 plays no part. A level equal to the
    // requirement, 50 against 50, is enough.
    e->设置数据(gd().称号表[3].as_dict(), false, 50);
    EXPECT_EQ(e->佩戴按钮->text(), "佩戴");
    EXPECT_EQ(e->描述标签->text(), "筑基期的描述");
    e->设置数据(gd().称号表[3].as_dict(), true, 10);
    EXPECT_EQ(e->佩戴按钮->text(), "未解锁");
    // A special title the account does not own is locked where an entry is filled with it.
    e->设置数据(gd().称号表[4].as_dict(), false, 999);
    EXPECT_EQ(e->描述标签->text(), "天下第一的描述\n[账号未拥有]");
}

TEST_F(称号列表Test, BonusText) {
    struct Case {
        Dictionary bonus;
        const char* text;
    } cases[] = {
        {Dictionary{{"基础攻击力", 50}, {"移速百分比", 5}, {"火墙数量", 1}}, "攻击力 +50  移动速度 +5%  火墙数量 +1"},
        {Dictionary{{"我发飙了残影", 2}, {"闪电链连锁数", 1}, {"基础灵力", 10}}, "残影数量 +2  闪电链连锁数 +1  灵力 +10"},
        {Dictionary{{"暴击百分比", 3}, {"火球术伤害", 5.9}, {"幸运", 7}}, "暴击百分比 +3%  火球术伤害 +5%  幸运 +7"},
        {Dictionary{}, ""},
    };
    // Parts keep the order of the dictionary and are joined by two spaces. A fraction is cut, not
    // rounded, so 5.9 shows as 5. A key without a wording of its own, such as 幸运, appears as it
    // stands.
    for (const Case& c : cases) EXPECT_EQ(称号条目布局::_格式化加成(c.bonus), c.text);
}

TEST_F(称号列表Test, WearingRebuildsEveryOpenList) {
    gd().当前佩戴称号 = "lv_1";
    record_events("称号佩戴变更");
    auto* a = open();
    auto* b = open();
    ASSERT_NE(a, b);
    // lv_3 has no unlock level, so its button can be pressed at level 49.
    tap(entry(a, "lv_3")->佩戴按钮);
    frame();
    EXPECT_EQ(gd().当前佩戴称号, "lv_3");
    // Two lists are open, yet the change is announced once.
    EXPECT_EQ(event_count("称号佩戴变更"), 1u);
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_角色)));
    for (称号列表* l : {a, b}) {
        EXPECT_EQ(entry(l, "lv_3")->佩戴按钮->text(), "佩戴中");
        EXPECT_EQ(entry(l, "lv_1")->佩戴按钮->text(), "佩戴");
    }
    // Special titles have their own slot.
    tap(entry(b, "sp_1")->佩戴按钮);
    frame();
    EXPECT_EQ(gd().当前佩戴特殊称号, "sp_1");
    EXPECT_EQ(gd().当前佩戴称号, "lv_3");
    EXPECT_EQ(entry(a, "sp_1")->佩戴按钮->text(), "佩戴中");
    EXPECT_EQ(entry(a, "lv_3")->佩戴按钮->text(), "佩戴中");
}

TEST_F(称号列表Test, ARefusedWearChangesNothingButStillRebuilds) {
    auto* l = open();
    称号条目布局* sp = entry(l, "sp_1");
    // The account lost the title after the list was built.
    gd().已拥有特殊称号 = Array();
    // The button was built while the title was still owned, so it can be pressed; the refusal
    // comes from a check made when wearing.
    tap(sp->佩戴按钮);
    frame();
    EXPECT_EQ(gd().当前佩戴特殊称号, "");
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "[称号] 佩戴被拒绝"));
    EXPECT_EQ(entry(l, "sp_1"), nullptr) << "rebuilt without the title";
    EXPECT_EQ(l->列表容器->get_node("分组_特殊称号"), nullptr);
    // sp_1 now joins sp_2 among the skipped titles, where the first build skipped one.
    EXPECT_TRUE(logs().contains("[称号列表] 共跳过 2 个未拥有的特殊称号"));
}

TEST_F(称号列表Test, EmptyTableAndClosing) {
    gd().称号表 = Array();
    auto* l = open();
    EXPECT_TRUE(l->空提示->is_visible());
    EXPECT_EQ(l->列表容器->child_count(), 0u);

    // Any mouse button on the backdrop closes it, and it stops listening.
    engine::Weak<称号列表> w(l);
    EXPECT_EQ(bus().监听数量("称号列表刷新"), 1u);
    engine::InputRouter& r = engine::InputRouter::shared();
    r.dispatch(tree(), engine::InputEvent::mouse_button({5, 640}, engine::MouseButton::RIGHT, true));
    r.dispatch(tree(), engine::InputEvent::mouse_button({5, 640}, engine::MouseButton::RIGHT, false));
    frame(2);
    // The weak handle turns null once the list is freed, so this checks the object itself and not
    // just its visibility.
    EXPECT_FALSE(w.get());
    // Emits with no list left, so a handler that outlived its list would show up here.
    bus().emit("称号列表刷新", Dictionary());
    EXPECT_EQ(bus().监听数量("称号列表刷新"), 0u);

    auto* again = open();
    engine::Weak<称号列表> w2(again);
    tap(again->关闭按钮);
    frame();
    EXPECT_FALSE(w2.get());
    auto* third = open();
    engine::Weak<称号列表> w3(third);
    tap_at({360, 5});  // the backdrop above the panel closes it too
    frame();
    EXPECT_FALSE(w3.get());
}

}  // namespace
