/*
 * Drives the bag panel by taps and direct calls, then checks the cells and captions on screen, the
 * records in the shared bag and the texts announced or logged. A test usually fills the bag, opens
 * the panel on a tab and acts on a cell or button. Item details and confirm dialogs are then
 * fetched through the panel or the root, because a tap may open, replace or free them. A bag
 * changed by hand after opening needs a "物品更新" event and a frame before the cells can be trusted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/io/WriterThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/格子布局.h"
#include "game/主界面/物品合成规则.h"
#include "game/主界面/物品详情.h"
#include "game/主界面/背包面板.h"
#include "game/主界面/辅助宝石详情.h"
#include "game/玩家数据.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/确认弹框.h"
#include "game/通用/通用Fixture.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Node;
using engine::Variant;

namespace {

class 背包面板Test : public test::通用Fixture {
protected:
    // The base set-up goes first, since the registry and the event recorder used below come from
    // it. Recording starts here, so messages() covers the whole test, including texts sent while
    // the panel opens.
    void SetUp() override {
        通用Fixture::SetUp();
        物品详情::注册场景(registry_);
        registry_.add(背包面板::宝石详情路径, [] { return new 辅助宝石详情(); });
        record_events("提示信息");
    }
    // One frame runs before the tab is tapped, so the panel is in the tree and laid out by then.
    // With tab 0 nothing is tapped and the panel stays on the tab it starts with.
    背包面板* open(int tab = 0) {
        panel = root()->add_child(new 背包面板());
        frame();
        if (tab != 0) {
            tap(panel->标签按钮[static_cast<size_t>(tab)]);
        }
        return panel;
    }
    // Entries pushed as the bag holds them, so a test can place two stacks of one id.
    Dictionary push(Dictionary e) {
        // Going straight to the list skips whatever 添加物品 does besides storing, so a test that
        // pushes after open() has to emit "物品更新" itself.
        gd().背包物品.push_back(e);
        return e;
    }
    Dictionary add_gem(std::string_view name, bool locked = false) {
        gd().添加物品("gem_fire", name, 1, "宝石");
        // The dictionary taken here shares its storage with the bag entry. Setting the lock on it,
        // or a level later in a test, therefore changes the gem in the bag without writing it
        // back.
        Dictionary e = gd().背包物品.back().as_dict();
        e.set("锁定", locked);
        return e;
    }
    // Replaces all worn skills with one skill of two sockets, the first holding the gem's id and
    // the second empty. A second call would unsocket the earlier gem. The tests expect just this
    // gem to count as worn, although add_gem passes "gem_fire" for all of them.
    void socket(const Dictionary& gem) {
        gd().已装备功法 = Array{Dictionary{{"id", "active_mag_001"}, {"name", "火球术"},
                                            {"gems", Array{Dictionary{{"id", gem.get("id")}}, Dictionary()}}}};
    }
    // Installs a table with a single rule: `need` pieces of "ore" give one "ingot". The product
    // type decides which bag category the ingot needs room in, which lets a test fill that
    // category without touching the ore.
    void rules(int64_t need, std::string_view product_type = "材料") {
        remote().设置远程副本(
            物品合成规则::文件路径,
            Dictionary{{"合成规则", Array{Dictionary{
                                       {"消耗材料", Array{Dictionary{{"编号", "ore"}, {"数量", need}}}},
                                       {"产出物品", Dictionary{{"编号", "ingot"},
                                                               {"名称", "精铁锭"},
                                                               {"分类", product_type},
                                                               {"数量", 1}}}}}}});
    }
    // Texts come in the order they were sent. Calling back() on an empty result is undefined, so a
    // test that expects silence checks empty() instead.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const Variant& v : events("提示信息")) out.push_back(v.dict_ref().get_string("text"));
        return out;
    }
    // Gives null both when no node of that name is found and when it has another type.
    确认弹框* dialog() { return dynamic_cast<确认弹框*>(root()->find_child("确认弹框", false)); }
    // Set by open(). The root owns the node, so nothing here deletes it.
    背包面板* panel = nullptr;
};

// A plain TEST, as the function is static and reads only the record. It answers 0, 1 or 2 for a
// tab and -1 for a record that belongs on none. A "换界石" category wins over the type "材料", while
// the mere presence of "词条", even as an empty array, rules out every tab. A record with only a
// name still lands on tab 1, but an empty one gets -1.
TEST(背包面板Tab, WhichTabARecordBelongsTo) {
    const struct {
        Dictionary record;
        int tab;
    } cases[] = {
        {Dictionary{{"type", "换界石"}}, 0},
        {Dictionary{{"type", "材料"}, {"category", "换界石"}}, 0},
        {Dictionary{{"type", "宝石"}}, 2},
        {Dictionary{{"type", "宝石材料"}}, 1},
        {Dictionary{{"name", "无类型"}}, 1},
        {Dictionary{{"type", "消耗品"}}, 1},
        {Dictionary{{"type", "装备"}}, -1},
        {Dictionary{{"type", "药剂"}, {"词条", Array()}}, -1},
        {Dictionary{{"type", "遗物"}, {"词条", Array()}}, -1},
        {Dictionary{{"type", "材料"}, {"词条", Array()}}, -1},
        {Dictionary(), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(背包面板::_物品标签(c.record), c.tab) << c.record.get_string("type");
    }
}

TEST_F(背包面板Test, EachTabIsCutToItsCapWhileTheCaptionCountsAll) {
    open();
    EXPECT_EQ(panel->标签按钮[0]->text(), "换界石 0/40");
    EXPECT_EQ(panel->标签按钮[1]->text(), "材料 0/40");
    EXPECT_EQ(panel->标签按钮[2]->text(), "宝石 0/60");
    // 45 materials are five more than the cap of 40: the grid must stop at 40 cells while the
    // caption reads 45/40.
    for (int i = 0; i < 45; ++i) {
        push(Dictionary{{"id", engine::format("mat_%d", i)}, {"name", "材料"}, {"count", 2}, {"type", "材料"}});
    }
    // Equipment belongs to no tab, so it must not raise the material count to 46.
    push(Dictionary{{"id", "sword"}, {"name", "剑"}, {"type", "装备"}, {"词条", Array()}});
    bus().emit("物品更新", Dictionary());
    frame();
    tap(panel->标签按钮[1]);
    EXPECT_EQ(panel->物品网格->child_count(), 40);
    EXPECT_EQ(panel->物品网格->columns(), 6);
    EXPECT_EQ(panel->标签按钮[1]->text(), "材料 45/40");
    EXPECT_EQ(panel->格子(0)->get_node_as<Label>("数量标签")->text(), "x2");
}

// The save keeps materials and skill books in two lists and a load brings them back list by
// list: the tab shows them that way from the start, so a restart does not reshuffle it.
TEST_F(背包面板Test, ATabShowsItsEntriesInTheOrderARestartBringsThemBackIn) {
    push(Dictionary{{"id", "skill_001"}, {"name", "初级功法"}, {"count", 3}, {"type", "功法"}});
    push(Dictionary{{"id", "herb"}, {"name", "青灵草"}, {"count", 2}, {"type", "材料"}});
    push(Dictionary{{"id", "skill_002"}, {"name", "中级功法"}, {"count", 1}, {"type", "功法"}});
    push(Dictionary{{"id", "ore"}, {"name", "玄铁"}, {"count", 4}, {"type", "材料"}});
    open(1);
    // Walks the cells until 格子 answers null past the last one, so the result also shows how many
    // there are.
    auto names = [this] {
        std::vector<std::string> out;
        for (size_t i = 0; panel->格子(i) != nullptr; ++i)
            out.push_back(panel->格子(i)->get_node_as<Label>("名称标签")->text());
        return out;
    };
    const std::vector<std::string> shown = names();
    // Pushed as skill, herb, skill, ore, but shown with both materials before both skill books.
    // Within each group the order of pushing is kept.
    EXPECT_EQ(shown, (std::vector<std::string>{"青灵草", "玄铁", "初级功法", "中级功法"}));

    // The waiting write matters: the load two lines below needs the finished file.
    ASSERT_TRUE(save().保存分片(0, SaveManager::分片_背包, SaveManager::写入::等待));
    // Emptying the bag makes sure that whatever the tab shows next came from the save.
    gd().背包物品 = Array();
    save().加载分片(0, SaveManager::分片_背包);
    bus().emit("物品更新", Dictionary());
    frame();
    EXPECT_EQ(names(), shown);
}

TEST_F(背包面板Test, GemCellsShowTheirLevelAndTheSocketedMarker) {
    Dictionary socketed = add_gem("烈焰宝石");
    // Only the first gem gets a level; the second is left as 添加物品 made it and is expected to read
    // Lv.1.
    socketed.set("等级", 3);
    add_gem("寒冰宝石");
    socket(socketed);
    push(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 7}, {"type", "材料"}});
    open();
    EXPECT_FALSE(panel->宝石分解按钮->is_visible());
    tap(panel->标签按钮[2]);
    EXPECT_TRUE(panel->宝石分解按钮->is_visible());
    EXPECT_EQ(panel->宝石分解按钮->text(), "一键分解所有宝石");
    ASSERT_EQ(panel->物品网格->child_count(), 2);
    EXPECT_EQ(panel->格子(0)->get_node_as<Label>("数量标签")->text(), "Lv.3");
    EXPECT_EQ(panel->格子(1)->get_node_as<Label>("数量标签")->text(), "Lv.1");
    auto* mark = panel->格子(0)->get_node_as<Label>("已装备标记");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), "已装备");
    EXPECT_EQ(mark->get_theme_color("font_color"), Color(0.349f, 0.816f, 0.478f, 1.0f));
    // The marker node is absent on a gem that is not socketed, not merely hidden.
    EXPECT_EQ(panel->格子(1)->get_node_as<Label>("已装备标记"), nullptr);
    截图("bag-gems");
    EXPECT_TRUE(panel->清空宝石背包->is_visible_in_tree());
    tap(panel->标签按钮[1]);
    EXPECT_FALSE(panel->宝石分解按钮->is_visible());
    EXPECT_FALSE(panel->清空宝石背包->is_visible_in_tree());
    EXPECT_EQ(panel->格子(0)->get_node_as<Label>("数量标签")->text(), "x7");
}

TEST_F(背包面板Test, TheGridRebuildsOnBagUpdatesWhileHidden) {
    open(1);
    panel->hide();
    // The count is taken after hiding. Two additions before the next frame must then add exactly
    // one rebuild, so updates within a frame are merged and a hidden panel still follows the bag.
    const int before = panel->重建次数();
    gd().添加物品("ore", "铁矿", 3, "材料");
    gd().添加物品("coal", "煤", 3, "材料");
    frame();
    EXPECT_EQ(panel->重建次数(), before + 1);
    EXPECT_EQ(panel->物品网格->child_count(), 2);
}

TEST_F(背包面板Test, ACellOpensOneItemDetailOnACopyAndAGemOpensTheGemDetail) {
    push(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 7}, {"type", "材料"}});
    push(Dictionary{{"id", "coal"}, {"name", "煤"}, {"count", 2}, {"type", "材料"}});
    const Dictionary gem = add_gem("烈焰宝石");
    open(1);
    tap(panel->格子(0));
    auto* first = dynamic_cast<物品详情*>(panel->当前物品详情());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->名称标签->text(), "铁矿");
    EXPECT_EQ(first->数量标签->text(), "×7");
    // The weak reference tells whether the first detail was freed. The raw pointer must not be
    // used once the second one has opened.
    const engine::Weak<Node> weak(first);
    panel->_显示物品详情(gd().背包物品[1].as_dict());
    frame();
    EXPECT_EQ(weak.get(), nullptr);
    auto* second = dynamic_cast<物品详情*>(panel->当前物品详情());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->名称标签->text(), "煤");
    second->关闭();
    frame();

    tap(panel->标签按钮[2]);
    tap(panel->格子(0));
    auto* detail = dynamic_cast<辅助宝石详情*>(panel->当前宝石详情());
    ASSERT_NE(detail, nullptr);
    // The index is the gem's place in the whole bag, after ore at 0 and coal at 1. It is not the
    // cell number, which is 0 on the gem tab.
    EXPECT_EQ(detail->背包索引(), 2);
    // A copy that no bag record matches by name and id.
    Dictionary stray = gem.duplicate(false);
    // The change is made on a duplicate; on `gem` itself it would rename the entry in the bag and
    // the lookup would succeed.
    stray.set("id", "gem_fire_gone");
    panel->_显示物品详情(stray);
    frame();
    detail = dynamic_cast<辅助宝石详情*>(panel->当前宝石详情());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->背包索引(), -1);
    int gem_details = 0;
    // A replaced detail can stay among the children until its deletion is carried out, so those
    // already queued are left out of the count.
    for (Node* c : root()->children()) gem_details += c->name() == 辅助宝石详情::节点名 && !c->is_queued_for_deletion();
    EXPECT_EQ(gem_details, 1);
}

TEST_F(背包面板Test, UseTenUpgradeCardsBelowTheCapGainsWhatIsLeftSavesAndUploads) {
    test::FakeCloudSave* cloud = add_cloud();
    const int64_t cap = PlayerData::安全等级上限;
    // Three levels remain below the cap. Asking for ten cards must use only three, which leaves 12
    // - 3 = 9 and reports +3.
    gd().设置等级(cap - 3);
    gd().添加物品(物品详情::升级卡ID, "升级卡", 12, "消耗品");
    open(1);
    int saves = 0;
    engine::Object listener;
    // The callback writes to a local by reference, so `saves` and `listener` have to outlive the
    // last flush in this test.
    save().全部保存完成.connect(engine::Callable(&listener, "saved", [&saves] { ++saves; }));
    panel->_执行使用物品(gd().背包物品.back().as_dict(), 10);
    EXPECT_EQ(gd().玩家.等级(), cap);
    EXPECT_EQ(count_of(物品详情::升级卡ID), 9);
    EXPECT_EQ(cloud->uploads, (std::vector<int64_t>{SaveManager::当前槽位}));
    // The save finishes on the writer thread. The flush waits for it and the frames let the
    // completion signal reach the listener; an earlier check could still see 0.
    engine::WriterThread::flush();
    frame(2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(messages().back(), engine::format("使用升级卡×3，等级+3！当前等级：%d", cap));

    // At the cap nothing is used or saved.
    panel->_执行使用物品(gd().背包物品.back().as_dict(), 1);
    engine::WriterThread::flush();
    frame(2);
    EXPECT_EQ(count_of(物品详情::升级卡ID), 9);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cloud->uploads.size(), 1u);
    EXPECT_EQ(messages().back(), "已达到等级上限，无法继续升级！");
}

TEST_F(背包面板Test, OneCardGivesTheSingleCardTextAndNoAddOnIsLogged) {
    gd().设置等级(10);
    gd().添加物品(物品详情::升级卡ID, "升级卡", 1, "消耗品");
    open(1);
    tap(panel->格子(0));
    auto* detail = dynamic_cast<物品详情*>(panel->当前物品详情());
    ASSERT_NE(detail, nullptr);
    // With a single card in the stack the use-ten button is not offered.
    EXPECT_FALSE(detail->使用10按钮->is_visible());
    tap(detail->使用按钮);
    EXPECT_EQ(gd().玩家.等级(), 11);
    EXPECT_EQ(count_of(物品详情::升级卡ID), 0);
    EXPECT_EQ(messages().back(), "使用升级卡，等级+1！当前等级：11");
    // No cloud node was added in this test. The level still rises and the card is still spent; the
    // missing upload only leaves a log line.
    EXPECT_TRUE(logs().contains("[背包面板] 升级卡使用：未找到CloudSave节点"));
    EXPECT_EQ(panel->当前物品详情(), nullptr);
}

TEST_F(背包面板Test, CombineMakesEveryWholeBatchOrSaysWhatIsMissing) {
    rules(10);
    gd().添加物品("ore", "铁矿", 25, "材料");
    open(1);
    // 25 ore at 10 a batch makes two batches: 20 are consumed, 5 stay and 2 ingots arrive.
    panel->_on_合成物品(gd().背包物品[0].as_dict());
    EXPECT_EQ(count_of("ore"), 5);
    EXPECT_EQ(count_of("ingot"), 2);
    EXPECT_EQ(messages().back(), "合成成功: 精铁锭 ×2");

    // Four more bring the ore to 9, one short of a batch. The refusal must leave all nine in
    // place.
    gd().添加物品("ore", "铁矿", 4, "材料");
    panel->_on_合成物品(gd().背包物品[0].as_dict());
    EXPECT_EQ(count_of("ore"), 9);
    EXPECT_EQ(messages().back(), "材料不足，需要 10 个");
}

TEST_F(背包面板Test, CombineWithNoRoomForTheProductConsumesNothing) {
    // The ingot is typed as a gem here, so the full gem category blocks the product. The room
    // check has to come before the ore is taken, or the 20 would be lost.
    rules(10, "宝石");
    gd().添加物品("ore", "铁矿", 20, "材料");
    fill_category("宝石");
    open(1);
    panel->_on_合成物品(gd().背包物品[0].as_dict());
    EXPECT_EQ(count_of("ore"), 20);
    EXPECT_EQ(count_of("ingot"), 0);
    EXPECT_EQ(messages().back(), "背包空间不足，无法合成");
}

TEST_F(背包面板Test, CombineWithoutRulesOrWithoutARuleOnlyLogs) {
    // An array in place of the expected dictionary counts as a failed load.
    remote().设置远程副本(物品合成规则::文件路径, Variant(Array()));
    gd().添加物品("ore", "铁矿", 20, "材料");
    open(1);
    panel->_on_合成物品(gd().背包物品[0].as_dict());
    EXPECT_TRUE(logs().contains("[背包面板] 合成规则表加载失败"));
    rules(10);
    gd().添加物品("coal", "煤", 20, "材料");
    // The table is valid now but has no rule for coal. That case consumes nothing and, like the
    // failed load before it, tells the player nothing.
    panel->_on_合成物品(gd().背包物品[1].as_dict());
    EXPECT_EQ(count_of("ore"), 20);
    EXPECT_EQ(count_of("coal"), 20);
    EXPECT_TRUE(messages().empty());
}

// Four entries share one name, and "ore_unique_1" even starts with the tapped id, so only an exact
// id match picks the right stacks. Discarding 5 takes the last stack of 3 whole and then 2 from
// the first, leaving 3 there.
TEST_F(背包面板Test, DiscardTakesFromTheLastStacksOfTheTappedIdOnly) {
    const Dictionary tapped = push(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 5}, {"type", "材料"}});
    push(Dictionary{{"id", "rare_ore"}, {"name", "铁矿"}, {"count", 1}, {"type", "宝石材料"}});
    push(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 3}, {"type", "材料"}});
    push(Dictionary{{"id", "ore_unique_1"}, {"name", "铁矿"}, {"type", "材料"}});
    open(1);
    tap(panel->格子(0));
    auto* detail = dynamic_cast<物品详情*>(panel->当前物品详情());
    ASSERT_NE(detail, nullptr);
    tap(detail->丢弃按钮);
    EXPECT_EQ(panel->当前物品详情(), detail) << "stays open behind the question";
    确认弹框* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->标题->text(), "确认丢弃");
    // The question names the count of the tapped stack, 5, not the 8 held over both stacks.
    EXPECT_EQ(d->内容->text(), "确定要丢弃 铁矿 ×5 吗？");
    tap(d->确定按钮);
    frame();
    ASSERT_EQ(gd().背包物品.size(), 3u);
    EXPECT_EQ(gd().背包物品[0].dict_ref().get_int("count"), 3);
    EXPECT_EQ(gd().背包物品[1].dict_ref().get_string("id"), "rare_ore");
    EXPECT_EQ(gd().背包物品[2].dict_ref().get_string("id"), "ore_unique_1");
    EXPECT_EQ(panel->当前物品详情(), nullptr);
    (void)tapped;
}

TEST_F(背包面板Test, CancellingADiscardOnlyClosesTheDetail) {
    push(Dictionary{{"id", "ore"}, {"name", "铁矿"}, {"count", 5}, {"type", "材料"}});
    open(1);
    tap(panel->格子(0));
    tap(dynamic_cast<物品详情*>(panel->当前物品详情())->丢弃按钮);
    tap(dialog()->取消按钮);
    frame();
    EXPECT_EQ(count_of("ore"), 5);
    EXPECT_EQ(panel->当前物品详情(), nullptr);
}

TEST_F(背包面板Test, TheGemSalvagePromptCountsFreeGemsAndNamesTheSkipped) {
    std::vector<Dictionary> gems;
    // Gems 0 and 1 are locked and gem 2 is socketed below, which leaves four free ones. At 5
    // essence each they pay 20, and the three skipped gems remain.
    for (int i = 0; i < 7; ++i) gems.push_back(add_gem(engine::format("宝石%d", i), i < 2));
    socket(gems[2]);
    open(2);
    tap(panel->宝石分解按钮);
    确认弹框* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->标题->text(), "分解宝石");
    EXPECT_EQ(d->内容->text(),
              "确定要分解所有未锁定宝石吗？\n共 4 个宝石 → 获得 20 个宝石精华\n（已跳过 2 个锁定宝石）\n（已跳过 1 个已装备宝石）");
    截图("bag-gem-salvage");
    tap(d->确定按钮);
    frame();
    EXPECT_EQ(count_of("gem_essence"), 20);
    int left = 0;
    for (const Variant& v : gd().背包物品) left += v.dict_ref().get_string("type") == "宝石";
    EXPECT_EQ(left, 3);
    // The essence does not appear here: it is a gem material and belongs to tab 1.
    EXPECT_EQ(panel->物品网格->child_count(), 3);
}

TEST_F(背包面板Test, TheGemSalvageThatWouldNotFitItsEssenceRemovesNothing) {
    add_gem("宝石");
    // This is the category the essence goes into. The salvage is then called directly, past the
    // question, and answers 0 when it refuses.
    fill_category("宝石材料");
    open(2);
    EXPECT_EQ(panel->_执行分解宝石(), 0);
    EXPECT_EQ(messages().back(), "背包空间不足，无法分解");
    EXPECT_EQ(count_of("gem_essence"), 0);
}

// Unlike salvage, clearing ignores the lock and pays no essence. Being socketed is the only
// protection.
TEST_F(背包面板Test, ClearingTheGemBagRemovesLockedGemsAndKeepsSocketedOnes) {
    add_gem("锁住", true);
    const Dictionary worn = add_gem("镶嵌中");
    add_gem("普通");
    socket(worn);
    open(2);
    tap(panel->清空宝石背包);
    确认弹框* d = dialog();
    ASSERT_NE(d, nullptr);
    // The 3 counts the socketed gem as well, so one fewer is deleted than the question names.
    EXPECT_EQ(d->内容->text(), "确定要删除背包中所有 3 个宝石吗？\n（已装备的宝石不会被删除）");
    tap(d->确定按钮);
    frame();
    ASSERT_EQ(gd().背包物品.size(), 1u);
    EXPECT_EQ(gd().背包物品[0].dict_ref().get_string("name"), "镶嵌中");
    EXPECT_EQ(count_of("gem_essence"), 0);
}

TEST_F(背包面板Test, SalvageAsksForUnlockedEquipmentOnly) {
    open(1);
    const Dictionary piece{{"id", "sword"}, {"name", "青锋剑"}, {"type", "装备"}, {"quality", "蓝色"}};
    // The piece is not in the bag; the call only builds the question and returns its dialog. For a
    // locked piece it returns null.
    确认弹框* d = panel->_on_分解物品(piece);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->标题->text(), "分解装备");
    EXPECT_EQ(d->内容->text(), engine::format("确定要分解 青锋剑 吗？\n将获得 %d 个分解石", 修炼面板::分解石数量("蓝色")));
    Dictionary locked = piece.duplicate(false);
    locked.set("锁定", true);
    EXPECT_EQ(panel->_on_分解物品(locked), nullptr);
}

TEST_F(背包面板Test, UploadResultsAreLogged) {
    // The fake is added before the panel opens, so the panel can find it and listen to its signal.
    test::FakeCloudSave* cloud = add_cloud();
    open();
    cloud->upload_completed.emit(true, int64_t{0}, std::string("ok"));
    cloud->upload_completed.emit(false, int64_t{1}, std::string("no"));
    EXPECT_TRUE(logs().contains("[背包面板] ✓ 云存档上传成功，槽位: 0"));
    EXPECT_TRUE(logs().contains("[背包面板] ✗ 云存档上传失败，槽位: 1"));
}

}  // namespace
