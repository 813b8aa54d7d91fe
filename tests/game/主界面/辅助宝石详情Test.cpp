/*
 * Exercises the gem detail popup against the live global data. A test puts gems into the bag,
 * opens the popup on a copy of an entry plus its index, taps a button or calls its handler, and
 * then compares the places where the gem can live: the bag entry, the popup's own record, and the
 * copies held by a loadout slot and by 槽位宝石记忆. Set-up loads the skill table and grants stones
 * first, because socketing looks skills up in that table and upgrades are paid from that balance.
 * Results are also read from toasts, logs, events and the save shards on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/主界面/辅助宝石详情.h"
#include "game/宝石规则.h"
#include "game/通用/浮动提示.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Variant;

namespace {

// The helpers hand out bag positions, not references. A position holds only as long as nothing in
// front of it is removed, so tests that shrink the bag search for the gem by id again.
class 辅助宝石详情Test : public test::通用Fixture {
protected:
    // The base set-up has to run before gd() is touched. The balance must end at exactly 100000,
    // since the cost label is later compared with "100000/2000", and recording starts here so that
    // event_count() can see 物品更新.
    void SetUp() override {
        test::通用Fixture::SetUp();
        gd()._加载功法数据();
        gd().增加灵石(100000);
        record_events("物品更新");
    }
    // A bag gem of the catalogue; answers its index.
    int64_t gem(std::string_view code, std::string_view name) {
        // The answer is right because a new gem lands at the end of the bag. Adding the same code
        // twice gives two entries rather than one stack of two, which the upgrade test relies on.
        gd().添加物品(code, name, 1, "宝石");
        return static_cast<int64_t>(gd().背包物品.size()) - 1;
    }
    // This is the live entry, so a set() or erase() through it changes the bag itself. The index
    // must be in range: -1 would turn into a huge size_t.
    Dictionary& entry(int64_t i) { return gd().背包物品[static_cast<size_t>(i)].dict_ref(); }
    // As the bag opens it: a one-level copy of the entry and its index.
    辅助宝石详情* open(int64_t index) {
        auto* p = root()->add_child(new 辅助宝石详情());
        // Working on a copy lets a test tell a write to the popup's record from a write to the bag
        // entry. A negative index shows an empty record.
        p->展示宝石(index >= 0 ? entry(index).duplicate(false) : Dictionary(), index);
        frame();
        return p;
    }
    // Takes record and index separately, so a filled record can be shown with index -1, which
    // open() cannot do.
    辅助宝石详情* open_copy(const Dictionary& gem, int64_t index) {
        auto* p = root()->add_child(new 辅助宝石详情());
        p->展示宝石(gem, index);
        frame();
        return p;
    }
    Label* label(辅助宝石详情* p, std::string_view path) {
        return p->get_node_as<Label>(std::string("居中/面板/内容/") + std::string(path));
    }
    // Looks at direct children only and answers the first toast in child order, or an empty string
    // when there is none. The host matters: messages hang under the popup while it stays open, but
    // under root() when the popup closes.
    std::string toast(engine::Node* host) {
        for (engine::Node* n : host->children())
            if (auto* t = dynamic_cast<浮动提示*>(n)) return t->文字()->text();
        return {};
    }
    // Sockets a copy of a bag entry into a loadout slot and the slot's memory.
    void socket(int64_t slot, std::string_view skill, const Dictionary& g) {
        // A skill id that is not in the table sockets nothing and reports nothing, so the id has
        // to exist there.
        for (const Variant& v : gd().全部功法数据) {
            if (v.dict_ref().get_string("id") != skill) continue;
            // The deep copy keeps the gems written next out of the shared skill table.
            Dictionary s = v.dict_ref().duplicate(true);
            // Two sockets: the gem in the first, an empty dictionary for the free second one. Slot
            // and memory each get their own deep copy, so an upgrade has to reach both separately.
            s.set("gems", Array{g.duplicate(true), Dictionary()});
            gd().装备功法(slot, s, true);
            // The key joins slot and skill id: slot 1 with active_mag_001 is stored under
            // "1_active_mag_001".
            gd().槽位宝石记忆.set(engine::format("%d_%s", slot, skill), Array{g.duplicate(true), Dictionary()});
        }
    }
    // Tells only that the shard file exists for the current slot, not what is in it.
    bool saved(std::string_view shard) { return user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, shard)); }
    void essence(int64_t n) { gd().添加物品("gem_essence", "宝石精华", n, "宝石材料"); }
};

TEST_F(辅助宝石详情Test, CompletesTheRecordFromTheTableWithItsSharedCosts) {
    const int64_t i = gem("gem_damage_1", "增伤宝石");
    // With both keys gone from the entry, the maximum level and the cost list checked below can
    // only come from the table.
    entry(i).erase("升级");
    entry(i).erase("最大等级");
    auto* p = open(i);
    const Dictionary& g = p->宝石数据();
    EXPECT_EQ(g.get_int("最大等级"), 10);
    EXPECT_EQ(g.get_int("等级"), 1);
    EXPECT_EQ(g.get_int("level"), 1);
    const Dictionary upgrade = g.get_dict("升级");
    EXPECT_FALSE(upgrade.has("消耗引用"));
    // Nine costs lead from level 1 to level 10, so element 0 is the price of the step from 1 to 2:
    // 2000 stones, the amount the cost label shows.
    ASSERT_EQ(upgrade.get_array("消耗").size(), 9u) << "the list 标准宝石 of 通用消耗";
    EXPECT_EQ(upgrade.get_array("消耗")[0].dict_ref().get_int("灵石"), 2000);
    EXPECT_FALSE(entry(i).has("等级")) << "the bag entry is not the popup's record";
    EXPECT_TRUE(logs().contains(engine::format("[宝石详情] 增伤宝石 (id=%s) 已装备=false 装备功法='' 完整数据: {",
                                               entry(i).get_string("id"))));

    EXPECT_EQ(label(p, "标题")->text(), "辅助宝石");
    EXPECT_EQ(label(p, "标题")->get_theme_color("font_color"), 辅助宝石详情::标题金);
    EXPECT_EQ(label(p, "头部/信息/等级")->text(), "Lv.1");
    EXPECT_EQ(label(p, "头部/信息/类型")->text(), "增伤");
    EXPECT_EQ(label(p, "头部/信息/类型")->get_theme_color("font_color"), Color::from_html("#e74c3c"));
    EXPECT_EQ(label(p, "头部/信息/适用")->text(), "适用: 所有功法");
    EXPECT_EQ(label(p, "效果行1/名称")->text(), "伤害加成");
    EXPECT_EQ(label(p, "效果行1/数值")->text(), "+10%");
    EXPECT_FALSE(p->get_node_as<engine::Control>("居中/面板/内容/效果行2")->is_visible());
    EXPECT_EQ(label(p, "升级面板/下级")->text(), "下级: 伤害加成 +10%→+12%");
    EXPECT_EQ(label(p, "升级面板/消耗")->text(), "消耗: ✗ 宝石精华 0/10 | ✓ 灵石 100000/2000");
    EXPECT_EQ(p->升级按钮->text(), "升级");
    // The button stays enabled although the label marks the essence as short (0/10). The shortage
    // is reported when the upgrade is tried, so only the full level disables the button.
    EXPECT_FALSE(p->升级按钮->is_disabled());
    shot("gem-detail-unsocketed");
}

TEST_F(辅助宝石详情Test, SocketedTitleTwoEffectRowsAndTheRingShot) {
    const int64_t combo = gem("gem_combo_1", "玄天宝石");
    // The gem is socketed before the popup opens, so the title can already name the skill that
    // holds it.
    socket(1, "active_mag_001", entry(combo));
    auto* p = open(combo);
    EXPECT_EQ(label(p, "标题")->text(), "辅助宝石 · 已装备「火球术」");
    EXPECT_EQ(label(p, "标题")->get_theme_color("font_color"), 辅助宝石详情::提示绿);
    EXPECT_EQ(label(p, "效果行1/名称")->text(), "伤害加成");
    EXPECT_EQ(label(p, "效果行2/名称")->text(), "冷却降低") << "the third key is not shown";
    EXPECT_TRUE(p->分解按钮->is_disabled()) << "a socketed gem cannot be decomposed";
    EXPECT_FALSE(p->丢弃按钮->is_disabled());
    shot("gem-detail-socketed");

    const int64_t ring = gem("gem_ring_1", "环射宝石");
    auto* r = open(ring);
    EXPECT_EQ(label(r, "效果行1/名称")->text(), "全方位环射");
    // A switch-like effect reads 开启 instead of a number, and the second one is a plain count (+2),
    // not a percentage.
    EXPECT_EQ(label(r, "效果行1/数值")->text(), "开启");
    EXPECT_EQ(label(r, "效果行2/数值")->text(), "+2");
    EXPECT_EQ(label(r, "头部/信息/适用")->text(), "适用: atk_006");
}

TEST_F(辅助宝石详情Test, FullLevelShowsNoUpgrade) {
    const int64_t i = gem("gem_cd_1", "急速宝石");
    entry(i).set("等级", 10);
    auto* p = open(i);
    EXPECT_EQ(p->升级按钮->text(), "已满级");
    EXPECT_TRUE(p->升级按钮->is_disabled());
    EXPECT_FALSE(p->升级面板->is_visible());
    shot("gem-detail-full-level");
    // Calling the handler directly gets past the disabled button and shows that the handler checks
    // the level itself.
    p->_升级();
    EXPECT_EQ(toast(p), "宝石已满级，无法继续升级");
}

TEST_F(辅助宝石详情Test, UpgradeRaisesTheBagEntryAndEverySocketedCopyOfTheKind) {
    const int64_t a = gem("gem_damage_1", "增伤宝石");
    const int64_t b = gem("gem_damage_1", "增伤宝石");
    entry(b).set("等级", 4);
    entry(b).set("level", 4);
    // The socketed copy comes from b at level 4, while a is the gem being upgraded. Both are of
    // the same kind, and that alone links the copy to a's upgrade.
    socket(1, "active_mag_001", entry(b));
    essence(15);
    const int64_t stones = gd().获取灵石();
    auto* p = open(a);
    tap(p->升级按钮);

    EXPECT_EQ(gd().获取灵石(), stones - 2000);
    // 15 pieces less the 10 of the first step leave 5.
    EXPECT_EQ(count_of("gem_essence"), 5);
    EXPECT_EQ(entry(a).get_int("等级"), 2);
    EXPECT_FALSE(entry(a).has("level")) << "only where the entry has one";
    EXPECT_EQ(entry(b).get_int("等级"), 4) << "B's bag entry keeps its level";
    const Dictionary copy = gd().槽位功法(1)->get_array("gems")[0].dict_ref();
    // Copies are set to the new level rather than raised by one: this one held 4 and now holds a's
    // 2. It has a "level" key as well, so that is written too, unlike in a's bag entry.
    EXPECT_EQ(copy.get_int("等级"), 2);
    EXPECT_EQ(copy.get_int("level"), 2);
    EXPECT_EQ(gd().槽位宝石记忆.get_array("1_active_mag_001")[0].dict_ref().get_int("level"), 2);
    EXPECT_EQ(p->宝石数据().get_int("等级"), 2);
    EXPECT_EQ(label(p, "头部/信息/等级")->text(), "Lv.2");
    // The upgrade touches the bag, the stones and the socketed copies, and each of these three
    // shards must be on disk right after the tap.
    for (std::string_view shard : {SaveManager::分片_背包, SaveManager::分片_角色, SaveManager::分片_功法})
        EXPECT_TRUE(saved(shard)) << shard;
    EXPECT_GE(event_count("物品更新"), 1u);
    EXPECT_EQ(gd().操作记录列表.back().dict_ref().get_string("内容"), "增伤宝石 Lv.1→2（消耗 宝石精华×10 + 灵石2000）");
    EXPECT_TRUE(logs().contains("[宝石升级] 增伤宝石 Lv.1→Lv.2 成功 消耗: 宝石精华x10 + 灵石2000"));
    EXPECT_EQ(toast(p), "增伤宝石升级成功！Lv.1 → Lv.2");
}

TEST_F(辅助宝石详情Test, StonesAreTestedBeforeTheMaterialAndNothingIsSpent) {
    // With the balance at 0 and no essence in the bag both costs are short, so the message shows
    // which one is tested first.
    gd().消耗灵石(gd().获取灵石());
    const int64_t i = gem("gem_damage_1", "增伤宝石");
    auto* p = open(i);
    p->_升级();
    EXPECT_EQ(toast(p), "灵石不足！需要 2000，当前 0");
    EXPECT_TRUE(logs().contains("[宝石升级] 增伤宝石 Lv.1→Lv.2 失败: 灵石不足(需2000,有0)"));

    gd().增加灵石(5000);
    essence(3);
    // A new popup has no toast of its own yet, so toast(q) cannot pick up the earlier stone
    // message.
    auto* q = open(i);
    q->_升级();
    EXPECT_EQ(toast(q), "宝石精华不足！需要 10，当前 3");
    EXPECT_EQ(gd().获取灵石(), 5000);
    EXPECT_EQ(count_of("gem_essence"), 3);
    // The entry never had a level key, and a refused upgrade must not write one.
    EXPECT_FALSE(entry(i).has("等级"));
}

TEST_F(辅助宝石详情Test, WithoutATableEntryTheRecordKeepsItsOwnFields) {
    Dictionary own{{"id", "gem_lost_0a0b0c0d"}, {"name", "失传宝石"}, {"type", "宝石"}, {"category", "宝石"}, {"count", 1},
                   {"效果", Dictionary{{"伤害加成", 0.3}}}, {"等级", 2}};
    gd().背包物品.push_back(own);
    const int64_t i = static_cast<int64_t>(gd().背包物品.size()) - 1;
    auto* p = open(i);
    // The record has no 编号. The code in this log line is the id without its last underscore part:
    // gem_lost_0a0b0c0d is looked up as gem_lost.
    EXPECT_TRUE(logs().contains("[宝石详情] 未找到宝石配置: gem_lost"));
    EXPECT_EQ(label(p, "效果行1/数值")->text(), "+30%");
    EXPECT_FALSE(p->升级面板->is_visible());
    EXPECT_FALSE(p->宝石数据().has("最大等级"));
    p->_升级();
    // The record's own level 2 still counts, so the missing cost is the one for level 3.
    EXPECT_EQ(toast(p), "升级失败：未找到等级3的消耗配置");
}

TEST_F(辅助宝石详情Test, DecomposeYieldsFiveEssenceAndItsMessageOutlivesThePopup) {
    const int64_t i = gem("gem_cd_1", "急速宝石");
    entry(i).set("等级", 7);
    const std::string id = entry(i).get_string("id");
    // The tap destroys the popup, so a plain pointer would dangle afterwards. The weak handle
    // turns null instead and proves that the popup is gone.
    engine::Weak<辅助宝石详情> p(open(i));
    tap(p.get()->分解按钮);
    EXPECT_EQ(count_of("gem_essence"), 5);
    for (const Variant& v : gd().背包物品) EXPECT_NE(v.dict_ref().get_string("id"), id);
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_EQ(p.get(), nullptr);
    // The toast is found under root(), because a child of the popup would have been destroyed
    // together with it.
    EXPECT_EQ(toast(root()), "分解成功，获得 5 宝石精华");
    advance(0.7);
    EXPECT_EQ(toast(root()), "分解成功，获得 5 宝石精华") << "held its full time";
}

TEST_F(辅助宝石详情Test, LockedOrSocketedGemsAndAFullBagKeepTheGem) {
    const int64_t locked = gem("gem_cd_1", "急速宝石");
    entry(locked).set("锁定", true);
    auto* p = open(locked);
    EXPECT_TRUE(p->分解按钮->is_disabled());
    EXPECT_TRUE(p->丢弃按钮->is_disabled());
    EXPECT_FALSE(p->升级按钮->is_disabled()) << "locking does not stop upgrades";
    p->_分解();
    EXPECT_EQ(toast(p), "宝石已锁定，无法分解");
    p->_丢弃();
    EXPECT_TRUE(logs().contains("[宝石详情] 宝石已锁定，无法丢弃: 急速宝石"));

    const int64_t held = gem("gem_range_1", "扩域宝石");
    // Slot 0 must count as a slot like the others and not be taken for "not equipped".
    socket(0, "atk_001", entry(held));
    auto* q = open(held);
    q->_分解();
    EXPECT_EQ(toast(q), "宝石已装备，无法分解");

    // The material category full and the essence stack at its cap.
    const int64_t free = gem("gem_mana_1", "节灵宝石");
    // Both conditions are needed: room left on the essence stack or a free place in the category
    // would let the decomposition succeed.
    essence(gd().获取物品堆叠上限("gem_essence"));
    fill_category("材料");
    const size_t before = gd().背包物品.size();
    auto* r = open(free);
    r->_分解();
    EXPECT_EQ(toast(r), "背包已满，无法分解");
    EXPECT_EQ(gd().背包物品.size(), before);
    // The gem still sits at its old index, so the refusal came before anything was removed.
    EXPECT_EQ(entry(free).get_string("编号"), "gem_mana_1");
}

TEST_F(辅助宝石详情Test, ASocketedGemCanBeDiscardedAndItsCopiesStay) {
    const int64_t i = gem("gem_damage_1", "增伤宝石");
    socket(1, "active_mag_001", entry(i));
    const std::string id = entry(i).get_string("id");
    engine::Weak<辅助宝石详情> p(open(i));
    tap(p.get()->丢弃按钮);
    EXPECT_EQ(p.get(), nullptr);
    for (const Variant& v : gd().背包物品) EXPECT_NE(v.dict_ref().get_string("id"), id);
    // The socketed gem is a copy of its own, so removing the bag entry leaves it in the slot with
    // the same id. Decomposing, by contrast, is refused for a socketed gem.
    EXPECT_EQ(gd().槽位功法(1)->get_array("gems")[0].dict_ref().get_string("id"), id);
    EXPECT_TRUE(logs().contains("[宝石详情] 丢弃宝石: 增伤宝石"));
}

TEST_F(辅助宝石详情Test, LockToggleSavesAndTellsTheBagAtTheEndOfTheFrame) {
    const int64_t i = gem("gem_cd_1", "急速宝石");
    auto* p = open(i);
    // Filling the bag may have raised the event already, so only the difference from here on
    // counts.
    const size_t events_before = event_count("物品更新");
    // Changing the switch runs its handler at once: entry, record, buttons and save file are
    // checked without a frame in between, and only the event waits for frame().
    p->锁定按钮->set_pressed(true);
    EXPECT_TRUE(entry(i).get_bool("锁定"));
    EXPECT_TRUE(p->宝石数据().get_bool("锁定"));
    EXPECT_EQ(p->锁定按钮->text(), "已锁定");
    EXPECT_TRUE(p->分解按钮->is_disabled());
    EXPECT_TRUE(p->丢弃按钮->is_disabled());
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_EQ(event_count("物品更新"), events_before) << "not yet";
    frame();
    EXPECT_EQ(event_count("物品更新"), events_before + 1);
    p->锁定按钮->set_pressed(false);
    EXPECT_FALSE(entry(i).get_bool("锁定"));
    EXPECT_EQ(p->锁定按钮->text(), "未锁");
    EXPECT_FALSE(p->丢弃按钮->is_disabled());
}

TEST_F(辅助宝石详情Test, AGemThatLeftTheBagOrMovedIsFoundByIdOrLeftAlone) {
    const int64_t first = gem("gem_prob_1", "触发宝石");
    const int64_t i = gem("gem_cd_1", "急速宝石");
    const std::string id = entry(i).get_string("id");
    essence(50);
    auto index_of = [&](std::string_view gem_id) {
        for (size_t k = 0; k < gd().背包物品.size(); ++k)
            if (gd().背包物品[k].dict_ref().get_string("id") == gem_id) return static_cast<int64_t>(k);
        return int64_t{-1};
    };

    // Moved: an entry before it went away; the upgrade still raises this gem and no other.
    auto* p = open(i);
    // Removing this entry slides the gem one place down, and its old index now points at the
    // essence added behind it. A popup that trusted the stale index would upgrade that entry.
    const size_t gone[] = {static_cast<size_t>(first)};
    gd().移除背包条目(gone);
    p->_升级();
    ASSERT_GE(index_of(id), 0);
    EXPECT_EQ(entry(index_of(id)).get_int("等级"), 2);
    EXPECT_EQ(p->背包索引(), index_of(id));

    // Gone: nothing is upgraded, decomposed, discarded or relocked, and no other entry changes.
    auto* q = open(index_of(id));
    const size_t self[] = {static_cast<size_t>(index_of(id))};
    gd().移除背包条目(self);
    // The deep snapshot is independent of the live bag, so comparing with it reveals a change in
    // any entry.
    const Array bag = gd().背包物品.duplicate(true);
    q->_升级();
    EXPECT_EQ(toast(q), "宝石已不在背包中");
    EXPECT_EQ(q->背包索引(), -1);
    q->_分解();
    q->_丢弃();
    q->锁定按钮->set_pressed(true);
    // The lock cannot be stored for a gem that is gone, so the switch springs back to unpressed.
    EXPECT_FALSE(q->锁定按钮->is_pressed());
    EXPECT_EQ(gd().背包物品, bag);

    // Shown with index -1: a display only.
    const int64_t other = gem("gem_range_1", "扩域宝石");
    const Array bag2 = gd().背包物品.duplicate(true);
    // The gem's id is still in the bag here. Index -1 therefore rules out the search by id that
    // rescues a moved gem.
    auto* r = open_copy(entry(other).duplicate(false), -1);
    r->_升级();
    r->_分解();
    r->_丢弃();
    r->锁定按钮->set_pressed(true);
    EXPECT_EQ(gd().背包物品, bag2);
}

}  // namespace
