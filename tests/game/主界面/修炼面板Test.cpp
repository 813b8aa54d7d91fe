/*
 * Drives the panel and the pet card the way a player or the event bus would, then compares widget
 * texts, popups, bag entries, saved shards and events with the expected ones. The panel's five
 * popup paths are registered to a recording class, so a tap ends as an entry in the shared g_calls
 * list. Worn items are mostly set before open(), because the rows are filled when the panel enters
 * the tree; a later change needs a 物品更新 event and a frame to show. Relic and nickname rules are
 * also called as static functions, with no panel at all. The pet card tests have their own fixture
 * and read only the pet data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/弹框入口.h"
#include "game/主界面/灵宠卡片.h"
#include "game/主界面/装备槽条目.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Node;
using engine::Variant;

namespace {

// A popup the panel opens: it records what the panel called.
struct 调用 {
    std::string 弹框;
    std::string 入口;
    std::string 槽位;
    Dictionary 记录;
    Dictionary 候选;
};
// At file scope because the popups are built inside the registry's factories, where a test has no
// handle to pass. All popups append to the same list, so it also keeps the order of calls across
// them; SetUp empties it to keep one test's calls out of the next.
std::vector<调用> g_calls;

// One class serves all five popup paths, and the node name tells in 弹框 which of them was called.
// Slot names arrive as string_view and are copied into std::string, since the entries outlive the
// call that made them.
class 记录弹框 : public engine::Control, public 弹框入口 {
public:
    explicit 记录弹框(std::string_view name) : Control(name) {}
    void 显示装备详情(std::string_view 槽位, const Dictionary& 已装备, const Dictionary& 背包物品) override {
        g_calls.push_back({std::string(name()), "显示装备详情", std::string(槽位), 已装备, 背包物品});
    }
    // Takes the item first and the slot second, the reverse of 显示装备详情; the push puts both back
    // into the field order of 调用.
    void 显示已装备(const Dictionary& 物品, std::string_view 槽位) override {
        g_calls.push_back({std::string(name()), "显示已装备", std::string(槽位), 物品, {}});
    }
    void 刷新属性(const Dictionary& 属性) override { g_calls.push_back({std::string(name()), "刷新属性", "", 属性, {}}); }
    void 打开() override { g_calls.push_back({std::string(name()), "打开", "", {}, {}}); }
    // Nothing in this class emits it. A test that plays a closing popup has to emit it and free
    // the node itself.
    engine::Signal 关闭弹框{this, "关闭弹框"};
};

// Carries both a quality and a grade, so a test can see that the grade decides the colour. The
// icon path has no picture behind it, which makes the row fall back to a character of the name.
Dictionary 红色太古(int64_t plus) {
    return Dictionary{{"name", "玄铁剑"},       {"quality", "红色"}, {"special_quality", "太古"},
                      {"强化等级", plus},       {"等级", 50},        {"slot", "武器"},
                      {"icon", "res://none.png"}};
}

// The quality goes in unchecked, so a caller can build a relic with a plain equipment quality such
// as 红色 and watch it being refused.
Dictionary 遗物(std::string_view name, std::string_view quality) {
    return Dictionary{{"name", name}, {"quality", quality}, {"type", "遗物"}, {"词条", Array{}}};
}

class 修炼面板Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        g_calls.clear();
        for (std::string_view path : {修炼面板::装备详情路径, 修炼面板::药剂详情路径, 修炼面板::遗物详情路径,
                                      修炼面板::属性弹框路径, 修炼面板::装备背包路径}) {
            // Keeps what follows the last slash, the name by which popups() later counts. A path
            // without a slash would be kept whole, because npos + 1 wraps to 0.
            const std::string name(path.substr(path.rfind('/') + 1));
            // The name is captured by copy: the factory runs when the panel opens a popup, long
            // after this loop's variable is gone.
            registry_.add(path, [name] { return new 记录弹框(name); });
        }
    }
    // Call it after the worn records and the registry are set up as the test needs them. The root
    // owns the panel, so a test must not delete it unless it has first taken it out of the tree.
    修炼面板* open() {
        panel = root()->add_child(new 修炼面板());
        frame();
        return panel;
    }
    std::vector<调用> calls_of(std::string_view entry) const {
        std::vector<调用> out;
        for (const 调用& c : g_calls) {
            if (c.入口 == entry) out.push_back(c);
        }
        return out;
    }
    // The popups of that name standing under the root (not yet freed).
    int popups(std::string_view name) {
        int n = 0;
        for (Node* c : root()->children()) {
            // A node given to queue_free() stays a child until the frame ends. Without the second
            // condition, a popup that was just replaced would count as 2.
            if (c->name() == name && !c->is_queued_for_deletion()) ++n;
        }
        return n;
    }
    // Adds a relic to the bag and answers its entry.
    Dictionary bag_relic(std::string_view name, std::string_view quality) {
        gd().添加物品("relic_1", name, 1, "遗物", 遗物(name, quality));
        // Reads the last bag entry, which is the new relic only because it was appended. With a
        // full relic category the add could not append, so call this before filling the bag.
        return gd().背包物品[gd().背包物品.size() - 1].as_dict();
    }
    int relics_in_bag() {
        int n = 0;
        for (const Variant& v : gd().背包物品) {
            if (v.is_dict() && v.dict_ref().get_string("type") == "遗物") ++n;
        }
        return n;
    }
    修炼面板* panel = nullptr;
};

TEST_F(修炼面板Test, RowsGoIntoTheirColumnsInOrder) {
    open();
    const std::vector<std::string> left{"头盔槽", "护手槽", "武器槽"}, right{"衣服槽", "鞋子槽", "饰品槽"};
    // ASSERT rather than EXPECT: the loop below indexes three children in each column and must not
    // run on a shorter one.
    ASSERT_EQ(panel->左侧槽列->child_count(), 3u);
    ASSERT_EQ(panel->右侧槽列->child_count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->左侧槽列->child(static_cast<int64_t>(i))->name(), left[i]);
        EXPECT_EQ(panel->右侧槽列->child(static_cast<int64_t>(i))->name(), right[i]);
    }
}

TEST_F(修炼面板Test, AnEmptySlotShowsItsNameInGreyAndOpensNothing) {
    open();
    // Each equipment row falls back to the slot's own name, drawn in the grey for empty slots,
    // with the other texts blank, the badge hidden and no picture.
    for (const char* slot : 修炼面板::装备槽位) {
        装备槽条目* row = panel->槽位条目(slot);
        ASSERT_NE(row, nullptr) << slot;
        EXPECT_EQ(row->名称->text(), slot);
        EXPECT_EQ(row->名称->get_theme_color("font_color"), 装备槽条目::空槽灰);
        EXPECT_EQ(row->品质->text(), "");
        EXPECT_EQ(row->等级->text(), "");
        EXPECT_FALSE(row->强化等级->is_visible());
        EXPECT_FALSE(row->图标->有图片());
    }
    EXPECT_EQ(panel->get_node_as<Label>("边距/内容/药剂遗物区/药剂槽2/行/文字/药剂名称")->text(), "药剂槽2");
    EXPECT_EQ(panel->get_node_as<Label>("边距/内容/药剂遗物区/遗物槽/行/文字/遗物名称")->text(), "遗物槽");
    // One slot of each kind, since equipment, potion and relic slots open different popups. An
    // empty record must stop all three before a popup is made.
    for (const char* slot : {"武器槽", "药剂槽1", "遗物槽"}) tap(static_cast<engine::Control*>(panel->find_child(slot)));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(修炼面板Test, AWornPieceShowsGradeQualityLevelAndBadge) {
    gd().已装备栏.set("武器", 红色太古(3));
    gd().已装备栏.set("头盔", Dictionary{{"name", "布帽"}, {"quality", "蓝色"}, {"强化等级", 0}});
    // Two levels that disagree: 7 on the record and 9 in its equip_data. The row has to show Lv.9,
    // so the nested value is looked up before the outer one.
    gd().已装备栏.set("鞋子", Dictionary{{"name", "草鞋"}, {"quality", "白色"}, {"level", 7},
                                         {"equip_data", Dictionary{{"等级", 9}}}});
    // A quality with no colour of its own; the name must then come out white instead of keeping
    // the grey of an empty slot.
    gd().已装备栏.set("饰品", Dictionary{{"name", "怪环"}, {"quality", "紫金"}});
    open();
    装备槽条目* weapon = panel->槽位条目("武器");
    const Color taigu = Color::from_html("#ffd700");
    EXPECT_EQ(weapon->名称->text(), "玄铁剑");
    EXPECT_EQ(weapon->名称->get_theme_color("font_color"), taigu);
    EXPECT_EQ(weapon->品质->text(), "太古 · 红色");
    EXPECT_EQ(weapon->品质->get_theme_color("font_color"), taigu);
    EXPECT_EQ(weapon->等级->text(), "Lv.50");
    EXPECT_TRUE(weapon->强化等级->is_visible());
    EXPECT_EQ(weapon->强化等级->text(), "+3");
    EXPECT_FALSE(weapon->图标->有图片()) << "a missing picture draws the stand-in";
    // With no picture to load, the icon shows the first character of the name, 玄 from 玄铁剑. It is
    // one whole character, not one byte of its UTF-8 form.
    EXPECT_EQ(weapon->图标->标签(), "玄");

    装备槽条目* helm = panel->槽位条目("头盔");
    EXPECT_FALSE(helm->强化等级->is_visible()) << "+0 shows no badge";
    EXPECT_EQ(helm->等级->text(), "Lv.1") << "neither 等级 nor level";
    EXPECT_EQ(helm->品质->text(), "蓝色");
    EXPECT_EQ(panel->槽位条目("鞋子")->等级->text(), "Lv.9") << "the equipment data's level comes first";
    EXPECT_EQ(panel->槽位条目("饰品")->名称->get_theme_color("font_color"), Color::white());
}

TEST_F(修炼面板Test, EachSlotOpensOneDetailAfterAnyNumberOfRefreshes) {
    gd().已装备栏.set("武器", 红色太古(3));
    open();
    // Four rounds of two events give the rows several refreshes. If a refresh connected the press
    // handler again, the single tap below would record more than one call and the size check would
    // fail.
    for (int i = 0; i < 4; ++i) {
        bus().emit("物品更新", Dictionary());
        bus().emit("天赋升级", Dictionary{{"talent_id", "t"}, {"level", i}});
        frame();
    }
    tap(panel->槽位条目("武器"));
    const auto shown = calls_of("显示装备详情");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].槽位, "武器");
    EXPECT_EQ(shown[0].记录.get_string("name"), "玄铁剑");
    // A piece opened from its worn slot is passed without a bag item to go with it, so the third
    // argument arrives empty.
    EXPECT_TRUE(shown[0].候选.empty());
    EXPECT_EQ(popups("装备详情"), 1);
}

TEST_F(修炼面板Test, ARefreshFollowsTheWornRecordsAtTheEndOfTheFrame) {
    open();
    gd().已装备栏.set("衣服", Dictionary{{"name", "青衫"}, {"quality", "黄色"}});
    bus().emit("物品更新", Dictionary());
    // The event only schedules the refresh. Code that reads a row straight after emitting still
    // sees the old text, here the name of the empty slot.
    EXPECT_EQ(panel->槽位条目("衣服")->名称->text(), "衣服") << "not before the frame ends";
    frame();
    EXPECT_EQ(panel->槽位条目("衣服")->名称->text(), "青衫");
}

TEST_F(修炼面板Test, APotionPressClosesAnOpenEquipmentDetailFirst) {
    gd().已装备栏.set("武器", 红色太古(0));
    gd().已装备栏.set("药剂1", Dictionary{{"name", "回春丹"}, {"quality", "蓝色"}, {"id", "p1"}});
    open();
    tap(panel->槽位条目("武器"));
    Node* detail = panel->打开的详情();
    ASSERT_NE(detail, nullptr);
    tap(static_cast<engine::Control*>(panel->find_child("药剂槽1")));
    // Checked without a frame in between: the old detail is at most waiting for deletion by now,
    // and popups() leaves such nodes out.
    EXPECT_EQ(popups("装备详情"), 0) << "the equipment detail went first";
    ASSERT_EQ(popups("药剂详情"), 1);
    const auto shown = calls_of("显示已装备");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].槽位, "药剂1");
    EXPECT_EQ(shown[0].记录.get_string("name"), "回春丹");

    // The potion detail took the potion off behind the panel's back: its leaving refreshes.
    gd().已装备栏.set("药剂1", Dictionary());
    panel->打开的详情()->queue_free();
    // Two frames: queue_free() acts at the end of a frame, and the refresh started by the popup's
    // leaving gets a frame of its own.
    frame(2);
    EXPECT_EQ(panel->get_node_as<Label>("边距/内容/药剂遗物区/药剂槽1/行/文字/药剂名称")->text(), "药剂槽1");
}

TEST_F(修炼面板Test, ARelicPressKeepsOneRelicDetail) {
    gd().已装备栏.set("遗物", 遗物("火灵遗物", "橙色遗物"));
    open();
    auto* slot = static_cast<engine::Control*>(panel->find_child("遗物槽"));
    tap(slot);
    tap(slot);
    EXPECT_EQ(popups("遗物详情"), 1);
    const auto shown = calls_of("显示已装备");
    // Both presses reach a popup although one is left standing. The test does not fix whether the
    // panel reuses the first detail or replaces it, only that they don't pile up.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].记录.get_string("name"), "火灵遗物");
    EXPECT_EQ(panel->get_node_as<Label>("边距/内容/药剂遗物区/遗物槽/行/文字/遗物品质")->text(), "橙色遗物");
}

TEST_F(修炼面板Test, TheBagButtonClosesAStillOpenBagFirst) {
    open();
    tap(panel->打开背包按钮);
    ASSERT_NE(panel->打开的装备背包(), nullptr);
    // Compared by id: the freed bag's address may come back for the new one.
    const engine::ObjectId first = panel->打开的装备背包()->id();
    tap(panel->打开背包按钮);
    EXPECT_EQ(popups("装备背包弹框"), 1);
    ASSERT_NE(panel->打开的装备背包(), nullptr);
    EXPECT_NE(panel->打开的装备背包()->id().value, first.value);
}

TEST_F(修炼面板Test, TheStatsButtonRefillsTheOpenPopupAndANewOneFollowsAClose) {
    open();
    tap(panel->属性按钮);
    tap(panel->属性按钮);
    EXPECT_EQ(popups("人物属性弹框"), 1);
    // The second press goes to the popup already open, so the calls run 刷新属性, 打开, 刷新属性, 打开 on one
    // node. Had the panel made a second one, the popup count above would be 2.
    EXPECT_EQ(calls_of("刷新属性").size(), 2u);
    ASSERT_EQ(calls_of("打开").size(), 2u);
    ASSERT_EQ(g_calls[0].入口, "刷新属性") << "filled before it is shown";

    // The cast holds because SetUp registered 记录弹框 for this path; the panel itself hands out a
    // more general pointer.
    auto* popup = static_cast<记录弹框*>(panel->打开的属性弹框());
    // Plays the popup's own closing: first the signal, then the deletion. Afterwards the panel
    // must hold no pointer to it, or the next press would refill a freed node instead of making a
    // new one.
    popup->关闭弹框.emit();
    popup->queue_free();
    frame();
    EXPECT_EQ(panel->打开的属性弹框(), nullptr);
    tap(panel->属性按钮);
    EXPECT_EQ(popups("人物属性弹框"), 1);
    EXPECT_EQ(calls_of("打开").size(), 3u);
}

TEST_F(修炼面板Test, MissingPopupScenesOpenNothing) {
    // Drops the factories SetUp added, so every popup path leads nowhere. The taps must then end
    // quietly and leave the panel's popup getters at null.
    registry_.clear();
    gd().已装备栏.set("武器", 红色太古(1));
    open();
    tap(panel->槽位条目("武器"));
    tap(panel->属性按钮);
    tap(panel->打开背包按钮);
    EXPECT_EQ(panel->打开的详情(), nullptr);
    EXPECT_EQ(panel->打开的属性弹框(), nullptr);
}

// ---- Relic operations ----------------------------------------------------------------------

TEST_F(修炼面板Test, SwappingRelicsReturnsTheOldOneAsANewEntry) {
    gd().已装备栏.set("遗物", 遗物("旧遗物", "蓝色遗物"));
    const Dictionary fresh = bag_relic("新遗物", "黄色遗物");
    record_events("物品更新");
    // Drains the operation log and drops the result, so that the entries read after the swap don't
    // include the one from adding the relic.
    gd().取出操作记录();
    ASSERT_TRUE(修炼面板::装备遗物(fresh));
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "新遗物");
    // The count stays at 1 because one relic leaves and one comes in: 新遗物 goes to the slot and 旧遗物
    // takes up a bag entry.
    ASSERT_EQ(relics_in_bag(), 1);
    const Dictionary back = gd().背包物品[gd().背包物品.size() - 1].as_dict();
    EXPECT_EQ(back.get_string("name"), "旧遗物");
    // The returned relic gets a generated id with this prefix. The worn record had no id here, so
    // the bag entry can't rely on finding one in it.
    EXPECT_TRUE(engine::str::begins_with(back.get_string("id"), "relic_return_inst_"));
    const Array ops = gd().取出操作记录();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[ops.size() - 1].as_dict().get_string("类型"), "遗物切换");
    EXPECT_GE(event_count("物品更新"), 1u);
    EXPECT_TRUE(logs().contains("[修炼面板] 装备遗物: 名称=新遗物, 品质=黄色遗物"));
}

TEST_F(修炼面板Test, ARelicEquipIsRefusedForABadQualityOrAMissingEntry) {
    gd().已装备栏.set("遗物", 遗物("旧遗物", "蓝色遗物"));
    // 红色 is valid for equipment but not for relics, whose accepted qualities in these tests end in
    // 遗物. The relic does lie in the bag, so quality is the only ground for refusing it.
    const Dictionary red = bag_relic("红遗物", "红色");
    const size_t before = gd().背包物品.size();
    EXPECT_FALSE(修炼面板::装备遗物(red));
    EXPECT_TRUE(logs().contains("[修炼面板] 遗物品质无效: 红色"));
    // The opposite case: a valid quality, but no bag entry to take the relic from. Equipping it
    // anyway would create a relic from nothing.
    EXPECT_FALSE(修炼面板::装备遗物(遗物("无主遗物", "白色遗物")));
    EXPECT_EQ(gd().背包物品.size(), before);
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "旧遗物");
}

TEST_F(修炼面板Test, AFullRelicBagLosesNoRelic) {
    gd().已装备栏.set("遗物", 遗物("旧遗物", "蓝色遗物"));
    const Dictionary fresh = bag_relic("新遗物", "橙色遗物");
    // Tops the category up to its limit of 40, with the new relic among them. The swap then goes
    // 40 - 1 + 1 = 40, which works only if the new relic leaves before the old one is put back.
    fill_category("遗物");
    ASSERT_EQ(relics_in_bag(), 40);
    record_events("提示信息");

    EXPECT_TRUE(修炼面板::装备遗物(fresh)) << "the new relic's place takes the old one";
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "新遗物");
    EXPECT_EQ(relics_in_bag(), 40);

    // Taking the relic off would need a 41st place. The call must refuse before it clears the
    // slot, otherwise the relic would be in neither place.
    EXPECT_FALSE(修炼面板::卸下遗物());
    EXPECT_EQ(gd().已装备栏.get_dict("遗物").get_string("name"), "新遗物");
    // Recording began before the swap, so a count of 1 also shows that the swap itself sent no
    // message.
    ASSERT_EQ(event_count("提示信息"), 1u);
    EXPECT_EQ(events("提示信息")[0].as_dict().get_string("text"), "遗物背包已满，无法卸下遗物");
}

TEST_F(修炼面板Test, UnequippingAReliceGivesItBackAndEmptiesTheSlot) {
    EXPECT_FALSE(修炼面板::卸下遗物()) << "nothing worn";
    Dictionary worn = 遗物("锁着的遗物", "黄色遗物");
    // The lock sits on the worn record and has to be carried into the bag entry; if it were lost
    // on the way, the relic would come back open to salvage.
    worn.set("锁定", true);
    gd().已装备栏.set("遗物", worn);
    record_events("物品更新");
    ASSERT_TRUE(修炼面板::卸下遗物());
    EXPECT_TRUE(gd().已装备栏.get_dict("遗物").empty());
    ASSERT_EQ(relics_in_bag(), 1);
    const Dictionary back = gd().背包物品[gd().背包物品.size() - 1].as_dict();
    EXPECT_TRUE(back.get_bool("锁定")) << "a locked relic comes back locked";
    EXPECT_EQ(back.get_string("quality"), "黄色遗物");
    EXPECT_GE(event_count("物品更新"), 1u);
    // The file proves that taking a relic off saves at once, without waiting for some later save.
    EXPECT_TRUE(user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)));
}

// ---- Nickname -------------------------------------------------------------------------------

TEST_F(修炼面板Test, NicknameRulesCountCharactersAndRefuseControlCharacters) {
    // An empty out means the name is refused; otherwise it is the name as it would be stored,
    // trimmed.
    struct Case {
        std::string in;
        std::string out;
    };
    // The limits are 2 and 7 characters after trimming, not bytes: the first case has 7 characters
    // in 21 bytes of UTF-8 and passes, while one character more is refused. In the last case the
    // literal is split before "ab" because a and b are hex digits and would otherwise be read as
    // part of the \x80 escape.
    const std::vector<Case> cases{
        {"  一二三四五六七  ", "一二三四五六七"}, {"甲", ""},         {"一二三四五六七八", ""},
        {"甲\n乙", ""},                           {"ab", "ab"},        {"甲\t乙", ""},
        {"   ", ""},                              {"修\xff士", ""},     {"剑仙", "剑仙"},
        // Ill-formed UTF-8 that still counts 2 to 7 characters: the shard would not read back.
        {"\xE0\x81\x81\xE0\x81\x81", ""}, {"\xED\xA0\x80\xED\xA0\x80", ""}, {"\xF5\x80\x80\x80" "ab", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(修炼面板::校验昵称(c.in), c.out) << c.in;
}

TEST_F(修炼面板Test, ARenameIsSavedInThePlayerShard) {
    open();
    tap(panel->昵称);
    auto* dialog = dynamic_cast<engine::ConfirmationDialog*>(root()->find_child("修改昵称弹框"));
    ASSERT_NE(dialog, nullptr);
    auto* field = dynamic_cast<engine::LineEdit*>(dialog->find_child("昵称输入"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), gd().玩家.玩家名称);
    EXPECT_EQ(field->placeholder(), "输入新昵称...");
    EXPECT_TRUE(field->has_focus());
    record_events("物品更新");
    // The spaces around the name are part of the test: seven characters remain once they are
    // trimmed, and the trimmed form must reach the player data, the label and the shard.
    field->set_text(" 一二三四五六七 ");
    dialog->confirm();
    frame();
    EXPECT_EQ(gd().玩家.玩家名称, "一二三四五六七");
    EXPECT_EQ(panel->昵称->text(), "一二三四五六七");
    // Exactly one event per rename, so that listeners don't refresh twice for a single change.
    EXPECT_EQ(event_count("物品更新"), 1u);
    EXPECT_NE(read_user_file(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_角色)).find("一二三四五六七"),
              std::string::npos);
    EXPECT_EQ(root()->find_child("昵称错误弹框"), nullptr);
}

TEST_F(修炼面板Test, ARefusedNicknameKeepsTheDialogWithTheReasonAndTheTypedText) {
    open();
    const std::string name = gd().玩家.玩家名称;
    tap(panel->昵称);
    auto* dialog = dynamic_cast<engine::ConfirmationDialog*>(root()->find_child("修改昵称弹框"));
    ASSERT_NE(dialog, nullptr);
    auto* field = dynamic_cast<engine::LineEdit*>(dialog->find_child("昵称输入"));
    auto* reason = dynamic_cast<engine::Label*>(dialog->find_child("昵称错误提示"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(reason, nullptr);
    EXPECT_FALSE(reason->is_visible());
    const struct {
        const char* typed;
        bool by_enter;
        const char* reason;
    } cases[] = {
        {"甲", false, "昵称长度需要在2-7个字符之间！（当前1个字符）"},
        {"一二三四五六七八", true, "昵称长度需要在2-7个字符之间！（当前8个字符）"},
        {"   ", false, "昵称长度需要在2-7个字符之间！（当前0个字符）"},
    };
    for (const auto& c : cases) {
        field->set_text(c.typed);
        // Enter and the OK button are two ways into the same check. set_text() only changes the
        // text, so the submit signal is emitted by hand here.
        if (c.by_enter) field->text_submitted.emit(std::string(c.typed));
        else tap(dialog->ok_button());
        frame();
        // Compares pointers, so a dialog that was closed and opened again with the same text would
        // fail.
        EXPECT_EQ(root()->find_child("修改昵称弹框"), dialog) << c.typed << ": the dialog stays";
        EXPECT_FALSE(dialog->is_closed()) << c.typed;
        EXPECT_EQ(field->text(), c.typed) << "the typed text stays";
        EXPECT_TRUE(reason->is_visible()) << c.typed;
        EXPECT_EQ(reason->text(), c.reason);
        EXPECT_EQ(root()->find_child("昵称错误弹框"), nullptr);
        EXPECT_EQ(gd().玩家.玩家名称, name);
    }
    shot("昵称被拒");
    // Typing again clears the reason; a good name then goes through.
    type("乙");
    EXPECT_FALSE(reason->is_visible());
    field->set_text("新名字");
    tap(dialog->ok_button());
    frame();
    EXPECT_EQ(gd().玩家.玩家名称, "新名字");
    EXPECT_EQ(root()->find_child("修改昵称弹框"), nullptr);
}

TEST_F(修炼面板Test, ABadNicknameGivenDirectlyOpensTheErrorAndCancelChangesNothing) {
    open();
    const std::string name = gd().玩家.玩家名称;
    // The field drops a typed line break; the check holds on every road all the same.
    tap(panel->昵称);
    auto* dialog = dynamic_cast<engine::ConfirmationDialog*>(root()->find_child("修改昵称弹框"));
    ASSERT_NE(dialog, nullptr);
    // Calls the rename step directly, past the field. It has to return false and open the error
    // dialog on its own, since a caller like this has no input dialog in which to show a reason.
    EXPECT_FALSE(panel->_确认改名("甲\n乙"));
    dialog->cancel();
    frame();
    auto* error = dynamic_cast<engine::AcceptDialog*>(root()->find_child("昵称错误弹框"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title_label()->text(), "昵称格式错误");
    EXPECT_EQ(error->text_label()->text(), "昵称长度需要在2-7个字符之间！");
    error->confirm();
    frame();
    EXPECT_EQ(gd().玩家.玩家名称, name);
    // Three characters, so the length is fine and the tab alone decides the reason. An empty
    // answer, as for 剑仙 below, means the name is accepted.
    EXPECT_EQ(修炼面板::昵称拒绝原因("甲\t乙"), "昵称不能含有换行、制表符等控制字符");
    EXPECT_EQ(修炼面板::昵称拒绝原因("修\xff士"), "昵称含有无法识别的字符，请重新输入");
    EXPECT_EQ(修炼面板::昵称拒绝原因("剑仙"), "");

    tap(panel->昵称);
    dialog = dynamic_cast<engine::ConfirmationDialog*>(root()->find_child("修改昵称弹框"));
    // A name that would pass, so only the cancel can be what keeps it from being stored.
    dynamic_cast<engine::LineEdit*>(dialog->find_child("昵称输入"))->set_text("新名字");
    dialog->cancel();
    frame();
    EXPECT_EQ(gd().玩家.玩家名称, name);
    EXPECT_EQ(root()->find_child("修改昵称弹框"), nullptr);
}

// ---- Power toast ----------------------------------------------------------------------------

TEST_F(修炼面板Test, ThePowerToastShowsGainsAndLossesAlsoWhileHidden) {
    open();
    // Hiding the panel doesn't take it out of the tree, so its listeners stay connected and the
    // toast has to react.
    panel->set_visible(false);
    bus().emit("战力变化提示", Dictionary{{"当前战力", 1200}, {"差值", 50}});
    EXPECT_TRUE(panel->战力变化提示->is_visible());
    // A gain is written with an explicit plus; a loss brings its own minus, so adding a sign to
    // both would give "+-100".
    EXPECT_EQ(panel->提示文字->text(), "战力：1200 (+50)");
    EXPECT_EQ(panel->提示文字->get_theme_color("font_color"), Color(1.0f, 0.85f, 0.3f, 1.0f));
    bus().emit("战力变化提示", Dictionary{{"当前战力", 1100}, {"差值", -100}});
    EXPECT_EQ(panel->提示文字->text(), "战力：1100 (-100)");
    EXPECT_EQ(panel->提示文字->get_theme_color("font_color"), Color(1.0f, 0.4f, 0.4f, 1.0f));
    // Runs the clock 0.2 past the toast's duration, so the check doesn't hang on the exact moment
    // at which it ends.
    advance(修炼面板::战力提示时长 + 0.2);
    EXPECT_FALSE(panel->战力变化提示->is_visible());
}

TEST_F(修炼面板Test, LeavingTheTreeDropsTheListeners) {
    // Taken as a starting value because other objects may listen to the same event; only the
    // difference of one belongs to the panel.
    const size_t before = bus().监听数量("战力变化提示");
    open();
    EXPECT_EQ(bus().监听数量("战力变化提示"), before + 1);
    // Removing a child doesn't free it. From here the test owns the panel, which lets it look at
    // the toast after the emit and obliges it to delete the panel at the end.
    root()->remove_child(panel);
    EXPECT_EQ(bus().监听数量("战力变化提示"), before);
    bus().emit("战力变化提示", Dictionary{{"当前战力", 5}, {"差值", 1}});
    EXPECT_FALSE(panel->战力变化提示->is_visible());
    delete panel;
}

// ---- Pet card -------------------------------------------------------------------------------

Dictionary 灵宠(std::string_view id, std::string_view name) {
    return Dictionary{{"id", id}, {"name", name}, {"desc", "忠心护主"}};
}

class 灵宠卡片Test : public test::通用Fixture {
protected:
    灵宠卡片* open() {
        card = root()->add_child(new 灵宠卡片());
        frame();
        return card;
    }
    灵宠卡片* card = nullptr;
};

// Trace: the card opens on index 1, 火狐; right goes to 玄龟, right again wraps to 小白, and left wraps
// back to 玄龟. The button text depends on whether the pet shown is the one following, so it changes
// while browsing although the following pet stays the same.
TEST_F(灵宠卡片Test, OpensOnTheFollowingPetAndTheArrowsWrap) {
    gd().已拥有灵宠 = Array{灵宠("p1", "小白"), 灵宠("p2", "火狐"), 灵宠("p3", "玄龟")};
    gd().当前灵宠 = 灵宠("p2", "火狐");
    open();
    EXPECT_EQ(card->名称->text(), "火狐");
    EXPECT_EQ(card->跟随按钮->text(), "取消跟随");
    EXPECT_TRUE(card->左按钮->is_visible());
    tap(card->右按钮);
    tap(card->右按钮);
    EXPECT_EQ(card->名称->text(), "小白");
    EXPECT_EQ(card->跟随按钮->text(), "跟随出战");
    tap(card->左按钮);
    EXPECT_EQ(card->名称->text(), "玄龟") << "left from the first wraps to the last";
}

TEST_F(灵宠卡片Test, OnePetHidesTheArrowsAndTheButtonToggles) {
    gd().已拥有灵宠 = Array{灵宠("p1", "小白")};
    open();
    EXPECT_FALSE(card->左按钮->is_visible());
    EXPECT_FALSE(card->右按钮->is_visible());
    record_events("灵宠跟随变更");
    tap(card->跟随按钮);
    EXPECT_EQ(gd().当前灵宠.get_string("id"), "p1");
    EXPECT_EQ(card->跟随按钮->text(), "取消跟随");
    EXPECT_EQ(card->跟随按钮->get_theme_color("font_color"), Color(1.0f, 0.5f, 0.4f, 1.0f));
    // The second press on the same pet clears 当前灵宠 to an empty record. Both directions send the
    // event, which gives the count of 2.
    tap(card->跟随按钮);
    EXPECT_TRUE(gd().当前灵宠.empty());
    EXPECT_EQ(card->跟随按钮->text(), "跟随出战");
    EXPECT_EQ(event_count("灵宠跟随变更"), 2u);
}

TEST_F(灵宠卡片Test, AFollowingPetMissingFromTheListOpensOnTheFirst) {
    gd().已拥有灵宠 = Array{灵宠("p1", "小白"), 灵宠("p2", "火狐")};
    // The following pet has an id that the owned list lacks, so the card can't open on it and
    // takes the first. The button offers to follow, because p1 is not p9, and pressing it replaces
    // the unknown pet.
    gd().当前灵宠 = 灵宠("p9", "远方");
    open();
    EXPECT_EQ(card->名称->text(), "小白");
    EXPECT_EQ(card->跟随按钮->text(), "跟随出战");
    tap(card->跟随按钮);
    EXPECT_EQ(gd().当前灵宠.get_string("id"), "p1");
}

TEST_F(灵宠卡片Test, AnEmptyListHidesTheArrowsAndTheButtonDoesNothing) {
    gd().已拥有灵宠 = Array{};
    open();
    EXPECT_FALSE(card->左按钮->is_visible());
    EXPECT_FALSE(card->右按钮->is_visible());
    EXPECT_EQ(card->名称->text(), "暂无灵宠");
    record_events("灵宠跟随变更");
    // With no pet to show, the press must not index the empty list or announce a change.
    tap(card->跟随按钮);
    EXPECT_EQ(event_count("灵宠跟随变更"), 0u);
}

TEST_F(灵宠卡片Test, TheEffectListWinsOverTheSingleEffect) {
    Dictionary pet = 灵宠("p1", "小白");
    pet.set("special_effects", Array{Dictionary{{"desc", "攻击+5%"}}, Dictionary{{"desc", "暴击+2%"}}});
    // Present only to be ignored: once special_effects has entries, their descriptions are joined
    // with 、 and this one is left out. The second pet has no list and so shows its single effect.
    pet.set("special_effect", Dictionary{{"desc", "不显示"}});
    Dictionary single = 灵宠("p2", "火狐");
    single.set("special_effect", Dictionary{{"desc", "火焰护体"}});
    gd().已拥有灵宠 = Array{pet, single};
    open();
    EXPECT_EQ(card->特殊效果->text(), "攻击+5%、暴击+2%");
    tap(card->右按钮);
    EXPECT_EQ(card->特殊效果->text(), "火焰护体");
    EXPECT_EQ(card->描述->text(), "忠心护主");
}

}  // namespace
