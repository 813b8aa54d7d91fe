/*
 * Shows item records in the 物品详情 panel and checks which buttons appear, whether they are enabled
 * and what they say, then taps some to see the effect. Most tests go through show, which adds a
 * panel to the root and hands it a record; the description texts are tested through static
 * functions without a scene. The combining rule comes from a remote copy that SetUp installs
 * before a panel exists. The relic test also follows a tap through to the worn slot and the bag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/主界面/物品合成规则.h"
#include "game/主界面/物品详情.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用Fixture.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class 物品详情Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The only rule in this copy turns 10 ore into one kind of ingot, so the tests below
        // depend on these numbers and not on shipped data.
        remote().设置远程副本(
            物品合成规则::文件路径,
            Dictionary{{"合成规则",
                        Array{Dictionary{{"消耗材料", Array{Dictionary{{"编号", "ore"}, {"数量", 10}}}},
                                         {"产出物品", Dictionary{{"编号", "ingot"}, {"名称", "精铁锭"}, {"分类", "材料"}}}}}}});
    }
    物品详情* show(const Dictionary& record) {
        auto* d = root()->add_child(new 物品详情());
        frame();
        d->显示(record);
        frame();
        return d;
    }
};

TEST_F(物品详情Test, TheUseTenButtonFollowsTheUpgradeCardCount) {
    // Covers both sides of each limit: one card hides the button, 2 to 9 show it disabled with the
    // amount needed, 10 or more enable it. With 25 the caption still says ×10.
    const struct {
        int64_t count;
        bool shown, enabled;
        const char* text;
    } cases[] = {{1, false, false, ""}, {2, true, false, "需要10个"}, {9, true, false, "需要10个"},
                 {10, true, true, "使用×10"}, {25, true, true, "使用×10"}};
    for (const auto& c : cases) {
        物品详情* d = show(Dictionary{{"id", "upgrade_card"}, {"name", "升级卡"}, {"count", c.count}, {"type", "消耗品"}});
        EXPECT_EQ(d->使用10按钮->is_visible(), c.shown) << c.count;
        // Text and disabled state of a hidden button are not part of the rule, so they are checked
        // only when it shows.
        if (c.shown) {
            EXPECT_EQ(d->使用10按钮->is_disabled(), !c.enabled) << c.count;
            EXPECT_EQ(d->使用10按钮->text(), c.text) << c.count;
        }
        EXPECT_TRUE(d->使用按钮->is_visible());
        if (c.count == 25) {
            std::vector<int64_t> sent;
            engine::Object owner;
            d->使用物品数量.connect(engine::Callable(&owner, "n", [&sent](Dictionary, int64_t n) { sent.push_back(n); }));
            // The tap closes and frees the panel, so the raw pointer must not be used afterwards;
            // the weak one can still be asked whether the panel is gone.
            const engine::Weak<物品详情> weak(d);
            tap(d->使用10按钮);
            // Exactly one signal carrying 10, not the 25 held.
            EXPECT_EQ(sent, (std::vector<int64_t>{10}));
            EXPECT_EQ(weak.get(), nullptr) << "closes after sending";
        } else {
            d->关闭();
        }
        frame();
    }
}

TEST_F(物品详情Test, TheCombineButtonReadsTheRuleAgainstTheShownCount) {
    // Nothing is put in the bag here: the 5 in the record is what gets compared with the 10 in the
    // rule.
    物品详情* d = show(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 5}, {"type", "材料"}});
    EXPECT_TRUE(d->合成按钮->is_visible());
    EXPECT_TRUE(d->合成按钮->is_disabled());
    EXPECT_EQ(d->合成按钮->text(), "需要 10 个");
    EXPECT_FALSE(d->使用按钮->is_visible());
    EXPECT_FALSE(d->分解按钮->is_visible());
    // Shows a second record in the same panel. 显示 updates the buttons before it returns, so no
    // frame is needed before reading them.
    d->显示(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 12}, {"type", "材料"}});
    EXPECT_FALSE(d->合成按钮->is_disabled());
    EXPECT_EQ(d->合成按钮->text(), "合成 精铁锭");
    截图("item-detail-material");
    // No rule consumes coal, so the button disappears instead of being disabled, even though the
    // count of 12 would have been enough for ore.
    d->显示(Dictionary{{"id", "coal"}, {"name", "煤"}, {"count", 12}, {"type", "材料"}});
    EXPECT_FALSE(d->合成按钮->is_visible());
}

TEST_F(物品详情Test, LockedEquipmentCannotBeSalvaged) {
    物品详情* d = show(Dictionary{{"id", "sword"}, {"name", "剑"}, {"type", "装备"}, {"锁定", true}});
    // The button stays visible and its caption gives the reason, so the player sees why salvaging
    // is refused.
    EXPECT_TRUE(d->分解按钮->is_visible());
    EXPECT_TRUE(d->分解按钮->is_disabled());
    EXPECT_EQ(d->分解按钮->text(), "已锁定");
}

TEST(物品详情描述, ByKind) {
    const Array affixes{Dictionary{{"name", "攻击力"}, {"final_stats", Dictionary{{"攻击力_百分比", 12}}}},
                        Dictionary{{"name", "生命"}, {"final_stats", Dictionary{{"生命_固定", 30.7}}}},
                        Dictionary{{"name", "吸血"}, {"desc", "击中回血"}}};
    // The suffix of the stat key picks the form: _百分比 adds a percent sign, _固定 gives a whole
    // number, with 30.7 cut to 30 and not rounded to 31. An affix without final_stats falls back
    // to its desc.
    EXPECT_EQ(物品详情::_格式化词条描述(affixes), "攻击力： +12% 攻击力\n生命： +30 生命\n吸血：击中回血");
    const struct {
        Dictionary record;
        const char* text;
    } cases[] = {
        {Dictionary{{"type", "宝石材料"}, {"quality", "蓝色"}, {"desc", "用于升级宝石"}}, "用于升级宝石"},
        {Dictionary{{"type", "宝石材料"}, {"desc", ""}}, ""},
        {Dictionary{{"type", "杂物"}}, "普通物品，可在背包中查看。"},
        {Dictionary{{"type", "宝石"}, {"效果", Dictionary{{"伤害", 0.15}}}},
         "效果：+15% 伤害\n\n镶嵌到对应技能功法上即可生效。"},
        {Dictionary{{"type", "宝石"}, {"效果", Dictionary{{"穿透", 3}}}, {"desc", "穿透敌人"}}, "效果：+3 穿透\n\n穿透敌人"},
        {Dictionary{{"type", "材料"}, {"quality", "白色"}, {"等级", 3}, {"T级", "T2"}, {"desc", "常见"}},
         "[白色] Lv.3 T2\n材料物品，可用于合成、强化装备或兑换其他物品。\n常见"},
        {Dictionary{{"type", "换界石"}}, "换界石，放置在战斗地图槽位中可激活效果。\n在战斗面板中可放入地图修饰器槽位使用。"},
        {Dictionary{{"type", "药剂"}, {"效果类型", "heal_hp"}, {"恢复值", 50}}, "使用后恢复 50 点生命。"},
        {Dictionary{{"type", "装备"}, {"slot", "武器"}},
         "装备（武器槽）\n装备后提升攻击力，获得以下属性加成：\n（无特殊词条）"},
        {Dictionary{{"分类", "消耗品"}, {"效果类型", "restore_mp"}, {"value", 20}},
         "消耗品，使用后可立即生效。\n使用后恢复 20 点灵力值。"},
    };
    // Cases worth knowing: an empty desc stays empty while a missing one can give a general
    // sentence, a gem effect of 0.15 reads +15% but 3 reads +3, and a gem's own desc replaces the
    // socketing hint. The last record has no type and is recognised by 分类, with value in place of
    // 恢复值.
    for (const auto& c : cases) {
        EXPECT_EQ(物品详情::描述文字(c.record), c.text) << c.record.get_string("type");
    }
}

TEST_F(物品详情Test, ANamelessRecordIsShownAsUnknownAndLogged) {
    // Both name and count are left out: the name gets a placeholder and a log entry, the count
    // falls back to 1.
    物品详情* d = show(Dictionary{{"id", "x"}, {"type", "材料"}});
    EXPECT_EQ(d->名称标签->text(), "未知物品");
    EXPECT_EQ(d->数量标签->text(), "×1");
    EXPECT_TRUE(logs().contains("[物品详情] 物品没有名称"));
}

TEST_F(物品详情Test, UsingARelicExchangesItWithTheWornOneThroughTheCharacterPanel) {
    gd().已装备栏.set("遗物", Dictionary{{"id", "relic_old"}, {"name", "旧遗物"}, {"type", "遗物"}, {"quality", "白色遗物"}});
    gd().添加物品("relic_new", "新遗物", 1, "遗物", Dictionary{{"name", "新遗物"}, {"quality", "蓝色遗物"}, {"词条", Array()}});
    const Dictionary entry = gd().背包物品.back().as_dict();
    // The panel gets a deep copy, so the exchange has to find the relic in the bag from the
    // record's contents and cannot rely on sharing the bag's own entry.
    物品详情* d = show(entry.duplicate(true));
    EXPECT_EQ(d->使用按钮->text(), "装备");
    tap(d->使用按钮);
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "新遗物");
    int relics = 0;
    for (const Variant& v : gd().背包物品) {
        if (v.dict_ref().get_string("type") == "遗物") {
            ++relics;
            EXPECT_EQ(v.dict_ref().get_string("name"), "旧遗物");
        }
    }
    // One relic left, and it is the old one: 2 would mean the new one was worn but never taken out
    // of the bag, 0 that the old one was lost.
    EXPECT_EQ(relics, 1);
}

}  // namespace
