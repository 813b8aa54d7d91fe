/*
 * Checks the relic detail popup in its two views, one for a relic in the bag and one for the worn
 * relic. A test puts a relic into the global data, opens the popup, hands it the relic and then
 * presses lock, equip, salvage or discard. Salvage goes through a confirmation dialog under the
 * root, while discard acts at once. The popup holds relic data of its own while the bag can change
 * behind it, so several tests alter the bag between showing and pressing. The rest pins down the
 * description text with its colours, renamed stats and fallbacks.
 */
#include <gtest/gtest.h>

#include "engine/ui/Popups.h"
#include "game/主界面/遗物详情.h"
#include "game/通用/确认弹框.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Builds an affix in the shape the popup reads. The keys of the stats must be the property name
// and its type joined by an underscore, such as 防御力_百分比, or the popup finds no value for the
// property.
Dictionary 词缀(std::string_view id, std::string_view name, Array props, Dictionary stats, std::string_view desc = "") {
    return Dictionary{{"编号", id}, {"名称", name}, {"描述", desc}, {"属性列表", props}, {"final_stats", stats}};
}

Dictionary 属性(std::string_view name, std::string_view type) { return Dictionary{{"名称", name}, {"类型", type}}; }

// The mix is deliberate for the text tests: ids starting with rw_ and rb_, two properties in one
// affix, a negative value and the fraction 3.9. The order matters too, because the colour of an
// affix depends on its place.
Array 五词缀() {
    return Array{词缀("rw_01", "坚甲", Array{属性("防御力", "百分比")}, Dictionary{{"防御力_百分比", 10}}),
                 词缀("rb_05", "火墙", Array{属性("火墙数量", "特殊"), 属性("火墙伤害", "特殊")},
                      Dictionary{{"火墙数量_特殊", 2}, {"火墙伤害_特殊", -50}}),
                 词缀("rb_07", "连击", Array{属性("分身攻击段数", "特殊")}, Dictionary{{"分身攻击段数_特殊", 2}}),
                 词缀("rb_09", "协作", Array{属性("快来帮忙时长", "固定")}, Dictionary{{"快来帮忙时长_固定", 3.9}}),
                 词缀("rw_03", "长臂", Array{属性("普攻距离", "特殊")}, Dictionary{{"普攻距离_特殊", 1}})};
}

class 遗物详情Test : public test::通用Fixture {
protected:
    // A relic in the bag; answers its entry (the bag's own record).
    Dictionary bag_relic(std::string_view name, std::string_view quality, Array affixes = 五词缀()) {
        Dictionary data{{"name", name}, {"quality", quality}, {"词条", affixes}, {"效果类型", "被动"}};
        // The affixes go in twice, inside the data and as an argument of their own, next to the
        // quality.
        EXPECT_TRUE(gd().添加物品(std::string("relic_") + std::string(name), name, 1, "遗物", data, affixes, "被动", 0, "",
                                   quality));
        return gd().背包物品.back().as_dict();
    }
    遗物详情* open() {
        auto* p = root()->add_child(new 遗物详情());
        frame();
        return p;
    }
    // Looks the dialog up by its node name on every call, so it answers null when none is open and
    // a test never holds on to one that has closed.
    确认弹框* dialog() { return dynamic_cast<确认弹框*>(engine::Popups::root_child(确认弹框::节点名)); }
    size_t relics() {
        size_t n = 0;
        for (const Variant& v : gd().背包物品) n += v.dict_ref().get_string("type") == "遗物";
        return n;
    }
    // Event names in the order they were emitted.
    void watch(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const std::string name(n);
            // The name is captured by value because the callback runs long after the loop variable
            // has gone.
            bus().on(name, engine::Callable(nullptr, "watch", [this, name] { order.push_back(name); }));
        }
    }
    std::vector<std::string> order;
};

TEST_F(遗物详情Test, SalvagePaysByQualityAfterItsConfirmation) {
    struct Case {
        const char* quality;
        int64_t stones;
    } cases[] = {{"白色遗物", 5000}, {"蓝色遗物", 10000}, {"黄色遗物", 20000}, {"橙色遗物", 50000}, {"紫色遗物", 1000}};
    // The last case is a quality outside the four regular ones and gets the fallback of 1000.
    for (const Case& c : cases) EXPECT_EQ(遗物详情::_分解灵石数量(c.quality), c.stones) << c.quality;

    // Added first so that the relic on show sits at index 1; a popup that always took the first
    // entry would salvage the wrong relic.
    bag_relic("古镜", "黄色遗物");
    const Dictionary shown = bag_relic("玉佩", "橙色遗物");
    watch({"物品更新", "装备已分解"});
    record_events("装备已分解");
    auto* p = open();
    engine::Weak<遗物详情> alive(p);
    p->显示(shown);
    EXPECT_EQ(p->_背包索引, 1);
    tap(p->分解按钮);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->标题->text(), "分解遗物");
    EXPECT_EQ(dialog()->内容->text(), "分解【玉佩】将获得 50000 灵石，确定分解吗？");
    EXPECT_EQ(dialog()->确定按钮->text(), "确定分解");
    shot("relic-salvage");

    // Cancel: nothing happens, the popup stays.
    tap(dialog()->取消按钮);
    frame();
    EXPECT_TRUE(alive.get());
    EXPECT_EQ(relics(), 2u);

    tap(p->分解按钮);
    // Leaves only the events of the confirmed salvage in the list.
    order.clear();
    tap(dialog()->确定按钮);
    frame();
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(relics(), 1u);
    EXPECT_EQ(gd().背包物品[0].as_dict().get_string("name"), "古镜");
    EXPECT_EQ(gd().获取灵石(), 50000);
    // The amount counts salvaged relics, not the 50000 stones paid for this one.
    EXPECT_EQ(events("装备已分解").back(), Variant(Dictionary{{"amount", 1}}));
    // Without this stop, size() - 2 on a shorter list would wrap around, as the size is unsigned.
    ASSERT_GE(order.size(), 2u);
    // The bag update has to come before the salvage event, so that listeners of the second already
    // see the new bag.
    EXPECT_EQ(order[order.size() - 2], "物品更新");
    EXPECT_EQ(order.back(), "装备已分解");
    EXPECT_TRUE(logs().contains("[遗物分解] 分解 玉佩 获得 50000 灵石"));
    EXPECT_EQ(gd().操作记录列表.back().as_dict().get_string("内容"), "分解「玉佩」（获得灵石50000）");
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)));
}

TEST_F(遗物详情Test, SalvageRefusesWhenThePayoutDoesNotFitOrTheRelicIsGone) {
    const Dictionary shown = bag_relic("玉佩", "蓝色遗物");
    // The payout needs room in this category, so filling it blocks the salvage although the relic
    // itself would leave the bag. The refusal must come before the relic is removed.
    fill_category("材料");
    record_events("提示信息");
    auto* p = open();
    engine::Weak<遗物详情> alive(p);
    p->显示(shown);
    tap(p->分解按钮);
    tap(dialog()->确定按钮);
    frame();
    EXPECT_EQ(relics(), 1u);
    EXPECT_EQ(gd().获取灵石(), 0);
    ASSERT_EQ(event_count("提示信息"), 1u);
    EXPECT_EQ(events("提示信息")[0].as_dict().get_string("text"), "背包空间不足，无法分解");
    EXPECT_TRUE(alive.get());

    // Room again, but the relic left the bag behind the popup: nothing is paid.
    for (int i = 0; i < 3; ++i) gd().背包物品.pop_back();
    // The relic was added before the fillers, so it is the entry at index 0.
    gd().背包物品.remove_at(0);
    tap(p->分解按钮);
    tap(dialog()->确定按钮);
    frame();
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(events("提示信息").back().as_dict().get_string("text"), "该遗物已不在背包中");
    // A missing relic closes the popup, unlike the full bag above, where it stays open for another
    // try.
    EXPECT_FALSE(alive.get());
}

TEST_F(遗物详情Test, LockTogglesTheEntryAndBlocksSalvageAndDiscard) {
    const Dictionary shown = bag_relic("玉佩", "黄色遗物");
    auto* p = open();
    // The deep copy shares nothing with the bag, so the lock can reach the entry only if the popup
    // writes it there.
    p->显示(shown.duplicate(true));
    EXPECT_EQ(p->上锁按钮->text(), "上锁");
    tap(p->上锁按钮);
    EXPECT_EQ(p->上锁按钮->text(), "已锁");
    EXPECT_TRUE(p->分解按钮->is_disabled());
    EXPECT_TRUE(gd().背包物品.back().as_dict().get_bool("锁定"));
    // The disabled button cannot be pressed, so the handler is called directly. It must check the
    // lock itself, and it answers null because no dialog was opened.
    EXPECT_EQ(p->_on_分解按下(), nullptr);
    EXPECT_TRUE(logs().contains("[遗物分解] 遗物已锁定，无法分解: 玉佩"));
    p->_on_丢弃按下();
    EXPECT_TRUE(logs().contains("[遗物丢弃] 遗物已锁定，无法丢弃: 玉佩"));
    EXPECT_EQ(relics(), 1u);
    tap(p->上锁按钮);
    EXPECT_EQ(p->上锁按钮->text(), "上锁");
    EXPECT_FALSE(p->分解按钮->is_disabled());
    EXPECT_FALSE(gd().背包物品.back().as_dict().get_bool("锁定"));

    // A relic gone from the bag: no other entry is touched, and the player is told.
    record_events("提示信息");
    bag_relic("别的", "白色遗物");
    // The other relic moves from index 1 to 0, the very index the popup remembers. The popup must
    // therefore compare the relic as well as the index, or it would lock the wrong entry.
    gd().背包物品.remove_at(0);
    tap(p->上锁按钮);
    EXPECT_EQ(p->上锁按钮->text(), "上锁");
    EXPECT_FALSE(gd().背包物品[0].as_dict().get_bool("锁定"));
    EXPECT_EQ(event_count("提示信息"), 1u);
}

TEST_F(遗物详情Test, EquipAndTakeOffThroughTheRelicOperations) {
    const Dictionary first = bag_relic("古镜", "黄色遗物");
    const Dictionary second = bag_relic("玉佩", "橙色遗物");
    auto* p = open();
    p->显示(first);
    EXPECT_EQ(p->装备按钮->text(), "装备");
    tap(p->上锁按钮);  // a locked relic can still be worn
    tap(p->装备按钮);
    frame();
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "古镜");
    EXPECT_TRUE(gd().已装备栏.get_dict("遗物").get_bool("锁定"));
    // The relic put on has left the bag, so only the second one remains.
    EXPECT_EQ(relics(), 1u);

    // The worn one comes back as a new entry, locked as it was.
    auto* q = open();
    q->显示(second);
    tap(q->装备按钮);
    frame();
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "玉佩");
    // A swap keeps the count at one: the second relic goes into the slot and the first comes back.
    ASSERT_EQ(relics(), 1u);
    const Dictionary back = gd().背包物品.back().as_dict();
    EXPECT_EQ(back.get_string("name"), "古镜");
    EXPECT_TRUE(back.get_bool("锁定"));
    EXPECT_EQ(back.get_string("id").rfind("relic_return_inst_", 0), 0u);

    // Worn view: take off.
    auto* w = open();
    w->显示已装备(gd().已装备栏.get_dict("遗物"));
    EXPECT_EQ(w->装备按钮->text(), "卸下");
    // A worn relic has no place in the bag, which the index -1 stands for.
    EXPECT_EQ(w->_背包索引, -1);
    tap(w->装备按钮);
    frame();
    EXPECT_TRUE(gd().已装备栏.get_dict("遗物").empty());
    EXPECT_EQ(relics(), 2u);
}

TEST_F(遗物详情Test, WornRelicSalvageEmptiesTheSlotAndAFullBagKeepsItOnTakeOff) {
    gd().已装备栏.set("遗物", Dictionary{{"id", "r1"}, {"name", "玉佩"}, {"quality", "蓝色遗物"}, {"词条", 五词缀()}});
    // Taking the relic off would need a free place among the relics, and this uses them all up.
    fill_category("遗物");
    auto* p = open();
    engine::Weak<遗物详情> alive(p);
    p->显示已装备(gd().已装备栏.get_dict("遗物"));
    tap(p->装备按钮);
    frame();
    EXPECT_TRUE(alive.get()) << "the relic bag is full: the slot keeps it, the popup stays";
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "玉佩");

    tap(p->上锁按钮);
    EXPECT_TRUE(gd().已装备栏.get_dict("遗物").get_bool("锁定"));
    // Unlocks it again, since a locked relic cannot be salvaged.
    tap(p->上锁按钮);
    tap(p->分解按钮);
    tap(dialog()->确定按钮);
    frame();
    EXPECT_FALSE(alive.get());
    EXPECT_TRUE(gd().已装备栏.get_dict("遗物").empty());
    // Blue pays 10000. The full relic category does not stand in the way, because the stones need
    // room in another one.
    EXPECT_EQ(gd().获取灵石(), 10000);
}

TEST_F(遗物详情Test, DescriptionColoursFormatsAndFallbacks) {
    auto* p = open();
    const Dictionary shown = bag_relic("玉佩", "橙色遗物");
    p->显示(shown);
    const std::string text = p->描述标签->text();
    EXPECT_EQ(text.rfind("[color=#FF8C00]━━━ 橙色遗物 ━━━[/color]\n\n", 0), 0u) << text;
    // The colour goes by place first and id second. In an orange relic the fourth and fifth
    // affixes take the quality colour; the ones before them are grey for rw_ and blue for rb_.
    EXPECT_NE(text.find("[color=#CCCCCC]1. 坚甲[/color]\n[color=#999999]\u3000防御力+10%[/color]"), std::string::npos);
    // Both properties are of the same type, yet only the damage gets a percent sign; the count is
    // a plain number.
    EXPECT_NE(text.find("[color=#4A90D9]2. 火墙[/color]\n[color=#999999]\u3000火墙数量+2、火墙伤害-50%[/color]"),
              std::string::npos);
    // 段数 is replaced by 攻击段数 inside the longer name, which is why 攻击 appears twice.
    EXPECT_NE(text.find("[color=#4A90D9]3. 连击[/color]\n[color=#999999]\u3000分身攻击攻击段数+2[/color]"),
              std::string::npos);
    // The value 3.9 is cut to 3, not rounded to 4, and 时长 is shown as 持续时间.
    EXPECT_NE(text.find("[color=#FF8C00]4. 协作[/color]\n[color=#999999]\u3000快来帮忙持续时间+3[/color]"),
              std::string::npos);
    // Its id starts with rw_, but the fifth place in an orange relic wins over the grey.
    EXPECT_NE(text.find("[color=#FF8C00]5. 长臂[/color]"), std::string::npos);
    EXPECT_EQ(p->品质等级->text(), "[橙色遗物]");
    EXPECT_EQ(p->名称标签->get_theme_color("font_color"), engine::Color::from_html("#FF8C00"));
    EXPECT_NE(p->get_node("遮罩/主面板/标题栏"), nullptr);
    shot("relic-orange");

    // Yellow: the third affix in the quality colour, whatever its id.
    Dictionary yellow{{"name", "古镜"}, {"quality", "黄色遗物"}, {"词条", 五词缀()}};
    // Showing another relic in the same popup has to replace the whole text, as the calls below
    // also rely on.
    p->显示(yellow);
    EXPECT_NE(p->描述标签->text().find("[color=#FFD700]3. 连击[/color]"), std::string::npos);
    EXPECT_NE(p->描述标签->text().find("[color=#4A90D9]4. 协作[/color]"), std::string::npos);

    // Affixes only under "equip_data"; none anywhere; no matching stats; unknown quality.
    p->显示(Dictionary{{"name", "x"}, {"quality", "蓝色遗物"}, {"词条", Array()},
                       {"equip_data", Dictionary{{"词条", Array{五词缀()[0]}}}}});
    // An empty affix list at the top level counts as missing, so the one inside equip_data is
    // used.
    EXPECT_NE(p->描述标签->text().find("1. 坚甲"), std::string::npos);
    p->显示(Dictionary{{"name", "x"}, {"quality", "白色遗物"}});
    EXPECT_EQ(p->描述标签->text(), "[color=#CCCCCC]━━━ 白色遗物 ━━━[/color]\n\n[color=#666666]（无词条）[/color]");
    p->显示(Dictionary{{"name", "x"},
                       {"quality", "奇怪"},
                       {"词条", Array{词缀("zz", "[b]怪名", Array{属性("攻击", "百分比")}, Dictionary{{"别的", 1}}, "原文描述")}}});
    // An unknown quality has no header line, so the text starts with a line break. The [b] in the
    // name must come out as plain characters and not as markup, and with no matching stat the
    // written description takes over.
    EXPECT_EQ(p->描述标签->parsed_text(), "\n1. [b]怪名\n\u3000原文描述");
    EXPECT_EQ(p->品质等级->get_theme_color("font_color"), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(p->名称标签->text(), "x");
}

TEST_F(遗物详情Test, AffixDetailFormats) {
    struct Case {
        Dictionary affix;
        const char* text;
    } cases[] = {
        {词缀("rb", "a", Array{属性("火墙数量", "特殊"), 属性("火墙伤害", "特殊")},
              Dictionary{{"火墙数量_特殊", 2}, {"火墙伤害_特殊", -50}}),
         "火墙数量+2、火墙伤害-50%"},
        {词缀("rb", "a", Array{属性("烈火刀法概率", "特殊"), 属性("最大生命", "固定"), 属性("攻击", "百分比")},
              Dictionary{{"烈火刀法概率_特殊", 5.8}, {"最大生命_固定", -30}, {"攻击_百分比", -2}}),
         "烈火刀法特殊概率+5%、生命值-30、攻击-2%"},
        {词缀("rb", "a", Array{Dictionary{{"名称", "暴击"}}}, Dictionary{{"暴击_百分比", 4}}), "暴击+4%"},
        {词缀("rb", "a", Array{属性("x", "奇怪")}, Dictionary{{"x_奇怪", 4}}, "只有描述"), "只有描述"},
        {词缀("rb", "a", Array(), Dictionary{{"x_特殊", 4}}, "空列表"), "空列表"},
        {词缀("rb", "a", Array{属性("x", "特殊")}, Dictionary(), ""), ""},
    };
    // Positive values get a plus and negative ones keep their own minus, so 5.8 becomes +5% and
    // -30 stays -30. A property without a type is read as a percentage, which is how 暴击 finds
    // 暴击_百分比. An unknown type or an empty property list falls back to the description, even if a
    // stat is there.
    for (const Case& c : cases) EXPECT_EQ(遗物详情::_生成词条详细描述(c.affix), c.text);
}

TEST_F(遗物详情Test, DiscardRemovesTheEntryAndPaysNothing) {
    bag_relic("古镜", "黄色遗物");
    const Dictionary shown = bag_relic("玉佩", "橙色遗物");
    auto* p = open();
    engine::Weak<遗物详情> alive(p);
    p->显示(shown);
    p->_on_丢弃按下();
    frame();
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(relics(), 1u);
    EXPECT_EQ(gd().获取灵石(), 0);

    for (const char* which : {"关闭按钮", "关闭区域"}) {
        auto* q = open();
        q->显示(Dictionary{{"name", "x"}});
        engine::Weak<遗物详情> w(q);
        // A point near the corner of the screen hits the area around the panel, which closes the
        // popup just as the button does.
        if (std::string_view(which) == "关闭区域") tap_at({8, 8});
        else tap(q->关闭按钮);
        frame();
        EXPECT_FALSE(w.get()) << which;
    }
}

}  // namespace
