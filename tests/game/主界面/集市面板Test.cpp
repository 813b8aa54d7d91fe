/*
 * Tests the goods side of the market panel: prices, tabs and cards, then exchange, sale, the
 * quantity dialog, relic draws, and the balance and prompt. Most tests put in a small or empty
 * catalogue before opening the panel and hand goods straight to its exchange, sale or dialog
 * methods, so those goods need not be listed. The results are read from the bag, the stones held,
 * the prompt text and the log. The rule behind the trading tests is that stones and goods change
 * together or not at all.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "game/主界面/标签面板接口.h"
#include "game/主界面/集市提示.h"
#include "game/主界面/集市数量弹框.h"
#include "game/主界面/集市面板.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::LogCapture;
using engine::Variant;
using engine::format;

namespace {

// A plain exchange entry with no discount, sale flag or batch sizes; tests set those keys where
// they matter. The quality is the same for each entry, so tests of quality colours pass their own.
Dictionary 商品(std::string_view name, int64_t price, std::string_view id, std::string_view type) {
    return Dictionary{{"name", name}, {"price", price}, {"item_id", id}, {"item_type", type}, {"quality", "稀有"}};
}

class 集市面板Test : public test::通用Fixture {
protected:
    // Must run before open(), since the panel builds its tabs from the catalogue as it enters the
    // tree.
    void 目录(const Array& categories) {
        remote().设置远程副本(集市面板::目录路径, Dictionary{{"categories", categories}});
    }
    // The id doubles as the caption. It also ends the name of the tab's button, so id "b" is found
    // at 分类Tab容器/分类_b.
    static Dictionary 分类(std::string_view id, const Array& items) {
        return Dictionary{{"id", id}, {"name", id}, {"icon", "*"}, {"items", items}};
    }
    // Entering builds one goods card and the frame here a second, so a test that counts cards from
    // the start has to add the panel itself.
    集市面板* open() {
        auto* p = root()->add_child(new 集市面板());
        frame();
        return p;
    }
    std::string prompt(集市面板* p) { return p->提示()->文字()->text(); }
    engine::Control* list(集市面板* p) { return p->get_node_as<engine::Control>("滚动容器/商品列表容器"); }
};

TEST_F(集市面板Test, UnitPriceAndPriceLine) {
    Dictionary half = 商品("甲", 999, "x", "材料");
    half.set("discount", 0.5);
    // 999 × 0.5 is 499.5, and the fraction is dropped, not rounded up.
    EXPECT_EQ(集市面板::单价(half), 499);
    EXPECT_EQ(集市面板::价格文字(half), "💎 499 (原价 999)");
    EXPECT_EQ(集市面板::价格文字(商品("甲", 999, "x", "材料")), "💎 999");
    Dictionary sell = half;
    sell.set("is_sell", true);
    // With batch sizes the line is a price per unit and leaves out the original price, even though
    // the discount still applies.
    sell.set("batch_sizes", Array{1, 10});
    EXPECT_EQ(集市面板::价格文字(sell), "💎 499 / 个（出售）");
    sell.set("is_sell", false);
    EXPECT_EQ(集市面板::价格文字(sell), "💎 499 / 个");
    // A product past the 64-bit range does not wrap into a negative price.
    Dictionary huge = 商品("甲", std::numeric_limits<int64_t>::max(), "x", "材料");
    // Four times the largest 64-bit value cannot be held in the result type; the price must still
    // come out positive.
    huge.set("discount", 4.0);
    EXPECT_GT(集市面板::单价(huge), 0);

    EXPECT_EQ(集市面板::品质边框颜色("史诗"), engine::Color(0.85, 0.45, 1, 1));
    EXPECT_EQ(集市面板::品质文字颜色("传说"), engine::Color(1, 0.5, 0.2, 1));
    // An unknown quality falls back to a grey border and white text.
    EXPECT_EQ(集市面板::品质边框颜色("神话"), engine::Color(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(集市面板::品质文字颜色("神话"), engine::Color(1, 1, 1, 1));
}

// No catalogue is set here, so the panel shows the shipped one. The open tab must be the first of
// the visible categories.
TEST_F(集市面板Test, ShippedCatalogueShowsItsTabsAndTheSceneNodes) {
    auto* p = open();
    ASSERT_NE(p->get_node_as<engine::Label>("余额卡片/余额行/余额标签"), nullptr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(p->get_node_as<engine::Button>(format("奖励卡片容器/奖励卡片%d/VBox/奖励按钮", i)), nullptr) << i;
    }
    auto* tabs = p->get_node_as<engine::Control>("分类Tab容器");
    ASSERT_NE(tabs, nullptr);
    EXPECT_GT(tabs->children().size(), 1u);
    EXPECT_EQ(p->当前分类(), p->可见分类()[0].as_dict().get_string("id"));
    EXPECT_NE(p->as<灵石刷新接口>(), nullptr);
}

TEST_F(集市面板Test, HiddenCategoriesAndAnUnreadableCatalogueLeaveNoTabs) {
    // Both ids are on the panel's hidden list, so their goods get neither a tab nor a card,
    // although the catalogue itself is valid.
    目录(Array{分类("scroll", Array{商品("卷", 1, "s", "材料")}), 分类("relic", Array{商品("遗", 1, "r", "材料")})});
    auto* p = open();
    EXPECT_TRUE(p->get_node_as<engine::Control>("分类Tab容器")->children().empty());
    EXPECT_TRUE(list(p)->children().empty());

    // A list where an object is expected counts as unreadable: the panel warns and opens with no
    // categories.
    remote().设置远程副本(集市面板::目录路径, Variant(Array()));
    LogCapture cap;
    auto* q = open();
    EXPECT_TRUE(cap.contains(engine::LogChannel::WARNING, "集市兑换列表.json 读取失败（远程+本地均不可用）"));
    EXPECT_TRUE(q->可见分类().empty());
}

TEST_F(集市面板Test, CardsComeOnePerFrameAndATabSwitchRestartsTheBuild) {
    Array longer, other;
    for (int i = 0; i < 6; ++i) longer.push_back(商品(format("长%d", i), 10, "x", "材料"));
    for (int i = 0; i < 3; ++i) other.push_back(商品(format("短%d", i), 10, "y", "材料"));
    目录(Array{分类("a", longer), 分类("b", other)});
    // Added without open(), whose extra frame would hide that the first card is there straight
    // away.
    auto* p = root()->add_child(new 集市面板());
    // Entering builds the first card at once.
    EXPECT_EQ(list(p)->children().size(), 1u);
    frame();
    EXPECT_EQ(list(p)->children().size(), 2u);
    frame();
    EXPECT_EQ(list(p)->children().size(), 3u);

    // Three of the six cards of the first tab are still to be built here. The switch has to drop
    // them, or names from 长3 on would turn up in the new list.
    tap(p->get_node_as<engine::Button>("分类Tab容器/分类_b"));
    EXPECT_EQ(p->当前分类(), "b");
    auto names = [&] {
        std::vector<std::string> out;
        for (engine::Node* c : list(p)->children()) {
            out.push_back(c->get_node_as<engine::Label>("内容/标题行/名称")->text());
        }
        return out;
    };
    // Five frames are more than three cards need, so leftovers of the old tab would have time to
    // appear.
    frame(5);
    EXPECT_EQ(names(), (std::vector<std::string>{"短0", "短1", "短2"}));
    EXPECT_EQ(p->待建数量(), 0u);
}

TEST_F(集市面板Test, CardsShowPricesHoldingsAndTheirButtons) {
    Dictionary sell = 商品("出售青灵草", 30, "mat_herb_01", "材料");
    sell.set("is_sell", true);
    sell.set("batch_sizes", Array{1, 10, 100});
    目录(Array{分类("sell", Array{sell}), 分类("ex", Array{商品("强化石", 20000, "enhance_stone", "装备材料")})});
    gd().添加物品("mat_herb_01", "青灵草", 7, "材料");
    auto* p = open();
    auto* card = list(p)->children()[0];
    EXPECT_EQ(card->get_node_as<engine::Label>("内容/标题行/持有")->text(), "持有：7");
    // The sale buttons are named after the batch sizes, one for each of 1, 10 and 100.
    for (const char* b : {"出售1", "出售10", "出售100"}) EXPECT_NE(card->get_node(format("内容/按钮行/%s", b)), nullptr) << b;
    p->切换分类("ex");
    // No frame has passed, so the switch itself builds the first card of the new tab; back() picks
    // that newest child.
    card = list(p)->children().back();
    EXPECT_NE(card->get_node("内容/按钮行/兑换"), nullptr);
    EXPECT_NE(card->get_node("内容/按钮行/批量兑换"), nullptr);
    EXPECT_EQ(card->get_node_as<engine::Label>("内容/价格")->text(), "💎 20000");
}

// ---- exchange ----------------------------------------------------------------------------------

TEST_F(集市面板Test, AnExchangeChargesOnlyForTheUnitsThatFit) {
    目录(Array());
    auto* p = open();
    gd().增加灵石(1000000);
    // Gems take one entry each: three entries left.
    const int64_t cap = GlobalData::获取分类上限("宝石");
    // Each filler has its own id and takes its own entry, up to three below the limit. Ten gems
    // are then asked for, three fit, and 3 × 300 = 900 stones are charged.
    for (int64_t i = gd().获取分类物品数("宝石"); i < cap - 3; ++i) gd().添加物品(format("g%d", i), "g", 1, "宝石");
    const int64_t before = gd().获取灵石();
    p->兑换(商品("增伤宝石", 300, "gem_damage_1", "宝石"), 10);
    EXPECT_EQ(gd().获取分类物品数("宝石"), cap);
    EXPECT_EQ(before - gd().获取灵石(), 900);
    EXPECT_EQ(prompt(p), "背包空间不足，本次仅兑换 3 个");
    EXPECT_EQ(p->get_node_as<engine::Label>("余额卡片/余额行/余额标签")->text(), format("%d", gd().获取灵石()));

    // Full now: nothing is charged.
    LogCapture cap_log;
    p->兑换(商品("增伤宝石", 300, "gem_damage_1", "宝石"), 1);
    EXPECT_EQ(before - gd().获取灵石(), 900);
    EXPECT_EQ(prompt(p), "背包已满，增伤宝石 兑换失败！");
    EXPECT_TRUE(cap_log.contains("[集市] 兑换失败-背包已满: 增伤宝石(gem_damage_1) 类型=宝石 可添加=0"));
}

// A shortage is refused whole: 500 stones do not buy one piece at 800, and neither stones nor bag
// change.
TEST_F(集市面板Test, TooFewStonesChangeNothing) {
    目录(Array());
    auto* p = open();
    gd().增加灵石(500);
    p->兑换(商品("复活石", 800, "revive_stone", "消耗品"), 1);
    EXPECT_EQ(prompt(p), "灵石不足！需要 800");
    EXPECT_EQ(gd().获取灵石(), 500);
    EXPECT_EQ(count_of("revive_stone"), 0);
    // A cost past the 64-bit range is a shortage too, not a wrapped price.
    p->兑换(商品("复活石", std::numeric_limits<int64_t>::max() / 2, "revive_stone", "消耗品"), 5);
    EXPECT_EQ(gd().获取灵石(), 500);
    EXPECT_EQ(count_of("revive_stone"), 0);
}

TEST_F(集市面板Test, UnitsChargedEqualUnitsPlacedForEveryShippedGoodsType) {
    // Every exchange goods of the shipped catalogue, with its category empty, nearly full and full.
    const Variant data = remote().读取JSON(集市面板::目录路径);
    ASSERT_TRUE(data.is_dict());
    std::vector<Dictionary> goods;
    for (const Variant& c : data.as_dict().get_array("categories").items()) {
        for (const Variant& g : c.as_dict().get_array("items").items()) {
            const Dictionary d = g.as_dict();
            // Sales run the other way and relic draws may give nothing, so neither fits a check of
            // units placed against stones paid.
            if (!d.get_bool("is_sell") && d.get_string("item_type") != 集市面板::遗物购买类型) goods.push_back(d);
        }
    }
    ASSERT_GE(goods.size(), 5u);
    enum Fill { EMPTY, NEARLY, FULL, FULL_WITH_STACK };
    for (const Dictionary& g : goods) {
        for (Fill fill : {EMPTY, NEARLY, FULL, FULL_WITH_STACK}) {
            gd().背包物品 = Array();
            // Stones are added before the filling because they take a bag entry themselves. The
            // loop below starts from the number already there, so that entry counts towards the
            // target.
            gd().增加灵石(std::numeric_limits<int32_t>::max());
            const std::string id = g.get_string("item_id");
            const std::string type = g.get_string("item_type");
            const std::string_view category = GlobalData::类型分类(type);
            const int64_t cap = GlobalData::获取分类上限(category);
            // Places one piece first, so the category ends up full while still holding an entry of
            // the same goods that may take more.
            if (fill == FULL_WITH_STACK) gd().添加物品(id, g.get_string("name"), 1, type);
            // The target is the number of entries before the exchange: none added for EMPTY, one
            // short of the limit for NEARLY, the limit itself for both full cases.
            const int64_t target = fill == EMPTY ? 0 : fill == NEARLY ? cap - 1 : cap;
            for (int64_t i = gd().获取分类物品数(category); i < target; ++i) {
                gd().添加物品(format("filler_%d", i), "f", 1, type);
            }
            目录(Array());
            auto* p = open();
            const int64_t stones = gd().获取灵石();
            // Gems take an instance id each, so they are counted by their category.
            const bool unique = type == "宝石";
            auto held = [&] { return unique ? gd().获取分类物品数(category) : count_of(id); };
            const int64_t before = held();
            // Asks for at most 5000 units and never more than the stones can pay, so a shortage
            // cannot hide the result. The lower bound of 1 keeps a price of zero from dividing by
            // zero.
            p->兑换(g, std::min<int64_t>(5000, stones / std::max<int64_t>(1, 集市面板::单价(g))));
            const int64_t placed = held() - before;
            // The rule under test: the stones spent equal the units that arrived times the unit
            // price, however many were asked for. In a full bag with nothing placed, both sides
            // are 0.
            EXPECT_EQ(stones - gd().获取灵石(), placed * 集市面板::单价(g)) << id << " fill " << fill;
            if (fill == EMPTY) {
                // Without this, an exchange that did nothing at all would satisfy the check above.
                EXPECT_GT(placed, 0) << id;
            }
            p->free();
        }
    }
}

// ---- sale --------------------------------------------------------------------------------------

TEST_F(集市面板Test, SalesAreRefusedWhenTooFewAreHeldOrTheProceedsDoNotFit) {
    目录(Array());
    auto* p = open();
    Dictionary sell = 商品("出售青灵草", 30, "mat_herb_01", "材料");
    sell.set("is_sell", true);
    gd().添加物品("mat_herb_01", "青灵草", 4, "材料");
    p->出售(sell, 5);
    EXPECT_EQ(prompt(p), "分解石不足！持有 4，需要 5");
    EXPECT_EQ(count_of("mat_herb_01"), 4);

    p->出售(sell, 3);
    EXPECT_EQ(prompt(p), "出售成功：出售青灵草 ×3，获得灵石 90");
    EXPECT_EQ(gd().获取灵石(), 90);
    EXPECT_EQ(p->get_node_as<engine::Label>("余额卡片/余额行/余额标签")->text(), "90");

    // No stone entry and a full material category: the goods stay.
    gd().消耗灵石(90);
    fill_category("材料");
    p->出售(sell, 1);
    EXPECT_EQ(prompt(p), "背包已满，出售失败！");
    // The herb must still be there: taking it before finding that the stones have no room would
    // lose it.
    EXPECT_EQ(count_of("mat_herb_01"), 1);
    EXPECT_EQ(gd().获取灵石(), 0);
}

// ---- quantity dialog ---------------------------------------------------------------------------

TEST_F(集市面板Test, TheQuantityDialogAcceptsOnlyPlainPositiveNumbers) {
    目录(Array());
    auto* p = open();
    p->打开数量弹框(商品("强化石", 1000, "enhance_stone", "装备材料"));
    frame();
    集市数量弹框* d = p->数量弹框();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->面板()->size(), 集市数量弹框::面板尺寸);
    // Covers empty, zero, signed, non-numeric, fractional, too long for 64 bits and full-width
    // digits. The last number fits 64 bits by itself, but its total at 1000 a piece does not.
    for (const char* text : {"", "0", "-3", "abc", "2.5", "123456789012345678901234567890", "１２", "9223372036854775807"}) {
        d->输入框()->set_text(text);
        d->刷新总价();
        EXPECT_EQ(d->总价标签()->text(), "总价：0 灵石") << text;
        d->确认();
        frame();
        // A refused confirm keeps the same dialog open, so the player can correct the number.
        EXPECT_EQ(p->数量弹框(), d) << text;
        EXPECT_EQ(prompt(p), "请输入有效的数量") << text;
    }
    // Spaces around the number are accepted, and the total is grouped in thousands: 1000 × 1000 is
    // shown as 1,000,000.
    d->输入框()->set_text(" 1000 ");
    d->刷新总价();
    EXPECT_EQ(d->总价标签()->text(), "总价：1,000,000 灵石");
    EXPECT_EQ(集市数量弹框::有效数量("9223372036854775806", 1), 9223372036854775806);
    // 4611686018427387904 is 2^62; doubled it is 2^63, one more than a signed 64-bit number can
    // hold.
    EXPECT_FALSE(集市数量弹框::有效数量("4611686018427387904", 2));
}

TEST_F(集市面板Test, TheKeyboardTypesTheQuantityAndConfirmsTheExchange) {
    // Makes the keyboard scene available to the dialog; the next test leaves this out and gets an
    // error in the log.
    offer_keyboard();
    // The player's setting is off, yet the dialog's own keyboard is expected to be enabled and
    // open.
    gd().开启软键盘 = false;
    目录(Array());
    auto* p = open();
    gd().增加灵石(10000);
    p->打开数量弹框(商品("复活石", 800, "revive_stone", "消耗品"));
    frame();
    集市数量弹框* d = p->数量弹框();
    ASSERT_NE(d, nullptr);
    cloud::SoftKeyboard* keys = d->软键盘();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->已启用);
    EXPECT_EQ(keys->模式(), "number");
    EXPECT_TRUE(keys->是否打开());
    keys->按键("1");
    keys->按键("2");
    EXPECT_EQ(d->总价标签()->text(), "总价：9,600 灵石");
    // The confirm key runs the exchange and closes the dialog: 12 × 800 = 9600 leaves 400 of the
    // 10000 stones. d and keys are not used after this.
    keys->按键(cloud::SoftKeyboard::确认键);
    frame();
    EXPECT_EQ(p->数量弹框(), nullptr);
    EXPECT_EQ(count_of("revive_stone"), 12);
    EXPECT_EQ(gd().获取灵石(), 400);
    EXPECT_EQ(prompt(p), "兑换成功：复活石 x12");
}

TEST_F(集市面板Test, APressOnTheDimClosesTheDialogAndAMissingKeyboardIsLogged) {
    目录(Array());
    auto* p = open();
    // Starts before the dialog opens, as the missing keyboard is logged during opening. The dialog
    // still has to appear without it.
    LogCapture cap;
    p->打开数量弹框(商品("复活石", 800, "revive_stone", "消耗品"));
    frame();
    EXPECT_TRUE(cap.contains(engine::LogChannel::ERROR, "[集市面板] 无法加载软键盘场景: addons/云存档插件/软键盘"));
    ASSERT_NE(p->数量弹框(), nullptr);
    // The prompt stays in front of the dialog.
    EXPECT_EQ(p->children().back(), p->提示());
    // A point in the screen corner, outside the dialog's panel, so the press lands on the dim.
    tap_at({4, 4});
    frame();
    EXPECT_EQ(p->数量弹框(), nullptr);
}

// ---- mystery relics ----------------------------------------------------------------------------

TEST_F(集市面板Test, MysteryRelicDrawsFollowTheOdds) {
    目录(Array());
    auto* p = open();
    gd().增加灵石(1000000000);
    // The fixed seed makes the shares below repeatable.
    engine::Random::seed(20240601);
    const Dictionary mystery = 商品("神秘遗物", 100, "", 集市面板::遗物购买类型);
    // Forty units a call (one draw each, the relic room), the relics taken out after each.
    int white = 0, blue = 0;
    const int draws = 1200;
    for (int i = 0; i < draws / 40; ++i) {
        p->兑换(mystery, 40);
        Array kept;
        for (const Variant& v : gd().背包物品.items()) {
            const Dictionary e = v.as_dict();
            // Entries of other types go back into the bag, the stones among them; without them the
            // next call could not pay.
            if (e.get_string("type") != "遗物") {
                kept.push_back(v);
                continue;
            }
            (e.get_string("quality") == "白色遗物" ? white : blue)++;
        }
        gd().背包物品 = kept;
    }
    // A draw that gives nothing costs the same as one that gives a relic, so all 1200 are charged.
    EXPECT_EQ(gd().获取灵石(), 1000000000 - draws * 100);
    const int none = draws - white - blue;
    // With 1200 draws about 360 white, 240 blue and 600 empty ones are expected. The standard
    // deviation of each share is below 0.015, so 0.06 allows more than four of them.
    EXPECT_NEAR(white / double(draws), 0.30, 0.06);
    EXPECT_NEAR(blue / double(draws), 0.20, 0.06);
    EXPECT_NEAR(none / double(draws), 0.50, 0.06);
}

TEST_F(集市面板Test, SeveralMysteryRelicsThroughTheDialogDrawOncePerUnit) {
    目录(Array());
    auto* p = open();
    gd().增加灵石(10000);
    // The material category full does not stop a relic draw.
    fill_category("材料");
    // Takes out the records made so far, so the count below covers the exchange alone.
    gd().取出操作记录();
    p->打开数量弹框(商品("神秘遗物", 100, "", 集市面板::遗物购买类型));
    frame();
    p->数量弹框()->输入框()->set_text("3");
    p->数量弹框()->确认();
    frame();
    EXPECT_EQ(gd().获取灵石(), 10000 - 300);
    const Array records = gd().取出操作记录();
    int market = 0;
    // The comparison adds 1 or 0. Three units must leave three records, whether or not a draw gave
    // a relic.
    for (const Variant& r : records.items()) market += r.as_dict().get_string("类型") == "集市兑换";
    EXPECT_EQ(market, 3);

    // No relic room: nothing is charged.
    fill_category("遗物");
    p->兑换(商品("神秘遗物", 100, "", 集市面板::遗物购买类型), 1);
    EXPECT_EQ(gd().获取灵石(), 10000 - 300);
    EXPECT_EQ(prompt(p), "背包已满，神秘遗物 兑换失败！");
}

// ---- balance and prompt ------------------------------------------------------------------------

TEST_F(集市面板Test, TheBalanceIsSetAnewAndLogged) {
    目录(Array());
    auto* p = open();
    // Added after opening, so the label must change through the refresh call and not through the
    // first display.
    gd().增加灵石(12345);
    LogCapture cap;
    p->as<灵石刷新接口>()->刷新灵石();
    EXPECT_EQ(p->get_node_as<engine::Label>("余额卡片/余额行/余额标签")->text(), "12345");
    EXPECT_TRUE(cap.contains("[集市面板] _绑定余额: 灵石=12345"));
}

TEST_F(集市面板Test, ThePromptFadesInHoldsAndFadesOut) {
    目录(Array());
    auto* p = open();
    集市提示* tip = p->提示();
    EXPECT_FALSE(tip->is_visible());
    p->显示提示("你好", 集市提示::绿色);
    EXPECT_TRUE(tip->is_visible());
    EXPECT_EQ(tip->文字()->get_theme_color("font_color"), 集市提示::绿色);
    // Samples the prompt at 1.0 s, fully visible, at 1.9 s, partly faded, and at 2.4 s, hidden.
    advance(1.0);
    EXPECT_NEAR(tip->modulate().a, 1.0, 0.01);
    advance(0.9);
    EXPECT_TRUE(tip->is_visible());
    EXPECT_LT(tip->modulate().a, 1.0);
    advance(0.5);
    EXPECT_FALSE(tip->is_visible());
}

TEST_F(集市面板Test, ALongPromptWrapsWithinTheScreen) {
    目录(Array());
    auto* p = open();
    集市提示* tip = p->提示();
    const double screen = engine::Canvas::screen_size().x;
    std::string names = "获得：";
    for (int i = 0; i < 10; ++i) names += i == 0 ? "Boss召唤石" : "、Boss召唤石";
    p->显示提示(names, 集市提示::绿色);
    // 40 is a margin of 20 on both sides, which the position check below repeats for the left
    // edge.
    EXPECT_LE(tip->size().x, screen - 40);
    EXPECT_GE(tip->position().x, 20);
    EXPECT_GT(tip->文字()->line_count(), 1u);
    // The box has to grow with the wrapped text, or the lower lines would stick out of it.
    EXPECT_GE(tip->size().y, tip->文字()->minimum_size().y);

    // A short one after it is one line again, at the panel's least width.
    p->显示提示("兑换成功：复活石", 集市提示::绿色);
    EXPECT_EQ(tip->文字()->line_count(), 1u);
    // The wide, tall size of the long text must not carry over to the next prompt.
    EXPECT_EQ(tip->size().x, 300);
}

}  // namespace
