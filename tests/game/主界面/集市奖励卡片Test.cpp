/*
 * Presses the three reward cards of the market panel and compares four things after each step: the
 * bag, the prompt, the button and the card state held in the global data. The panel copies that
 * state out on a claim and takes it up again when a new one opens, so tests set or reset the
 * global fields before opening a panel. A press pays at once when no ad manager is registered;
 * with one, it waits for a callback that competes with a time-out of about fifteen seconds. Later
 * tests replay old callbacks, leave the screen or restart the process to show that nothing is paid
 * twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/主场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/集市提示.h"
#include "game/主界面/集市面板.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/自动加载/广告管理器.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Button;
using engine::Color;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;
using engine::format;

namespace {

constexpr const char* kStoneA = "hjs_00001";
constexpr const char* kStoneB = "hjs_00002";

// The helpers take the panel as an argument because several tests open more than one in turn. Card
// numbers here are indexes from 0, while node names and log texts count from 1: index 0 is 奖励卡片1.
class 集市奖励卡片Test : public test::启动路线Fixture {
protected:
    void SetUp() override {
        启动路线Fixture::SetUp();
        // No goods: the cards alone.
        remote().设置远程副本(集市面板::目录路径, Dictionary{{"categories", Array()}});
        // A fixed seed makes the stone draws of the second card the same on each run. The tests
        // still check sums and matching counts, not a particular split between the two stones.
        engine::Random::seed(4242);
    }
    // The frame lets the panel finish entering before a test presses anything. The pointer is not
    // an owning one: loops free the panel at the end of a pass, other tests leave it in the tree.
    集市面板* open() {
        auto* p = root()->add_child(new 集市面板());
        frame();
        return p;
    }
    // Registers the manager under the name it is looked up by. Freeing the returned pointer takes
    // it away again, which tests use to stop a video from ever paying; presses after that pay at
    // once, as if none had been added.
    AdManager* add_ads() {
        auto* ads = new AdManager();
        tree().add_singleton(ads, AdManager::节点名);
        return ads;
    }
    // Two real stones, so a claim of ten repeats names.
    static Array two_stones() {
        return Array{Dictionary{{"编号", kStoneA}, {"名称", "普通怪物石"}},
                     Dictionary{{"编号", kStoneB}, {"名称", "魔法怪物石"}}};
    }
    static Button* button(集市面板* p, int i) { return p->get_node_as<Button>(集市面板::奖励按钮路径(i)); }
    static std::string prompt(集市面板* p) { return p->提示()->文字()->text(); }
    static Color prompt_colour(集市面板* p) { return p->提示()->文字()->get_theme_color("font_color"); }
    static std::string balance(集市面板* p) {
        return p->get_node_as<engine::Label>("余额卡片/余额行/余额标签")->text();
    }
    // Caption, disabled state and the grey flat box must agree. A style of another class makes the
    // cast null, so the answer is false instead of a read through a null pointer.
    static bool looks_claimed(Button* b) {
        auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(b->current_style());
        return b->text() == "已领取" && b->is_disabled() && style && style->bg_color() == Color(0.6, 0.6, 0.6, 0.5);
    }
    // Reads the file of slot 0 from the user directory and not the live state, so it shows what
    // was really saved.
    Dictionary settings_shard() {
        return engine::Json::parse_or_nil(read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置))).as_dict();
    }
    // How often each name stands in the "、"-joined list after the prefix.
    static int64_t occurrences(const std::string& text, const std::string& name) {
        // Matches do not overlap, because the search resumes behind the last hit: "普通怪物石、普通怪物石"
        // gives 2. The name must not be empty, since the search advances by its length.
        int64_t n = 0;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size())) ++n;
        return n;
    }
};

// ---- without an ad manager -------------------------------------------------------------------

TEST_F(集市奖励卡片Test, WithoutAnAdManagerCardsOneAndThreePayAtOnce) {
    struct Case {
        int card;
        const char* log;
        const char* id;
        int64_t gain;
        const char* text;
        Color colour;
    } cases[] = {
        {0, "[集市奖励] 桌面环境，直接发放灵石奖励", "stone_001", 100000,
         "获得灵石 +100000", 集市提示::金色},
        {2, "[集市奖励] 桌面环境，直接发放宝石精华奖励", "gem_essence", 100,
         "获得宝石精华 +100", Color(0.85, 0.45, 1, 1)},
    };
    for (const Case& c : cases) {
        // Bag and claim marks are reset before the panel opens. Otherwise the second pass would
        // start with the first card's mark still set and its payout still in the bag.
        gd().背包物品 = Array();
        gd().集市奖励已领取 = Array{false, false, false};
        auto* p = open();
        record_events("物品更新");
        // Taken as a base because the count may include earlier events; the check further down
        // uses the difference, so each pass stands alone.
        const size_t seen = event_count("物品更新");
        const int64_t before = count_of(c.id);
        // Cleared after opening, so the log line found below must come from the press itself.
        logs().clear();
        tap(button(p, c.card));
        EXPECT_TRUE(logs().contains(c.log)) << c.card;
        EXPECT_EQ(count_of(c.id) - before, c.gain) << c.card;
        // For the gem card this shows that the balance label still agrees with the stones held,
        // although the payout was in another item.
        EXPECT_EQ(balance(p), format("%d", gd().获取灵石()));
        EXPECT_EQ(prompt(p), c.text);
        EXPECT_EQ(prompt_colour(p), c.colour);
        EXPECT_TRUE(looks_claimed(button(p, c.card))) << c.card;
        EXPECT_TRUE(p->奖励已领取(c.card));
        EXPECT_EQ(event_count("物品更新") - seen, 2u) << "the bag's own and the card's";
        EXPECT_EQ(events("物品更新").back(), Variant(Dictionary()));
        // The state is copied, and both shards are written.
        EXPECT_EQ(gd().集市奖励已领取[size_t(c.card)], Variant(true));
        EXPECT_TRUE(user_file_exists(SaveManager::分片路径(0, SaveManager::分片_背包)));
        EXPECT_TRUE(user_file_exists(SaveManager::分片路径(0, SaveManager::分片_设置)));

        // Claimed: a press only says so.
        p->点击奖励卡片(c.card);
        EXPECT_EQ(prompt(p), "该奖励已领取");
        EXPECT_EQ(prompt_colour(p), Color(0.6, 0.6, 0.6, 1));
        EXPECT_EQ(count_of(c.id) - before, c.gain);
        p->free();
    }
}

// Walks the second card through its stages: 0 before any claim, 1 after the free ten, 2 after the
// doubled ten. The claimed mark is set at stage 2, not at stage 1, and the global data follows the
// panel at both steps.
TEST_F(集市奖励卡片Test, CardTwoGivesTenStonesFreeThenTenMoreAndEndsClaimed) {
    auto* p = open();
    p->设置奖励换界石(two_stones());
    logs().clear();
    tap(button(p, 1));
    EXPECT_FALSE(logs().contains("[广告管理器]"));
    EXPECT_EQ(count_of(kStoneA) + count_of(kStoneB), 10);
    const std::string first = prompt(p);
    // rfind with position 0 tests for a prefix: it can match at the very start and nowhere else.
    ASSERT_EQ(first.rfind("获得：", 0), 0u) << first;
    // Each draw names its stone, so the names repeat.
    EXPECT_EQ(occurrences(first, "普通怪物石"), count_of(kStoneA));
    EXPECT_EQ(occurrences(first, "魔法怪物石"), count_of(kStoneB));
    EXPECT_EQ(prompt_colour(p), 集市提示::绿色);
    EXPECT_EQ(button(p, 1)->text(), "看广告双倍");
    EXPECT_FALSE(button(p, 1)->is_disabled());
    EXPECT_EQ(p->双倍阶段(), 1);
    EXPECT_EQ(gd().集市奖励2双倍阶段, 1);
    EXPECT_FALSE(p->奖励已领取(1));

    tap(button(p, 1));
    EXPECT_TRUE(logs().contains("[集市奖励] 桌面环境，直接双倍领取"));
    EXPECT_EQ(count_of(kStoneA) + count_of(kStoneB), 20);
    EXPECT_EQ(prompt(p).rfind("双倍获得：", 0), 0u) << prompt(p);
    EXPECT_TRUE(looks_claimed(button(p, 1)));
    EXPECT_EQ(p->双倍阶段(), 2);
    EXPECT_EQ(gd().集市奖励已领取, (Array{false, true, false}));
    EXPECT_EQ(gd().集市奖励2双倍阶段, 2);
    EXPECT_TRUE(logs().contains("[集市奖励] 双倍领取换界石完成"));
}

TEST_F(集市奖励卡片Test, TheShippedStoneListLoadsAndAnEmptyOneStillMovesTheCardOn) {
    auto* p = open();
    ASSERT_EQ(p->奖励换界石().size(), 10u);
    for (const Variant& v : p->奖励换界石().items()) {
        EXPECT_FALSE(v.as_dict().get_string("编号").empty());
        EXPECT_FALSE(v.as_dict().get_string("名称").empty());
    }

    // Records without an id draw nothing, like an empty list.
    for (const Array& list : {Array(), Array{Dictionary{{"编号", ""}, {"名称", "无名石"}}}}) {
        // Stage and marks go back to the start before opening, since the first list leaves the
        // card claimed at stage 2.
        gd().集市奖励2双倍阶段 = 0;
        gd().集市奖励已领取 = Array{false, false, false};
        auto* q = open();
        q->设置奖励换界石(list);
        // Kept to compare with the bag after both presses: the card moves from stage 0 to claimed
        // while the bag stays as it was.
        const Array bag = gd().背包物品;
        q->点击奖励卡片(1);
        EXPECT_EQ(prompt(q), "暂无换界石可领取");
        EXPECT_EQ(prompt_colour(q), Color(1, 0.6, 0.2, 1));
        EXPECT_EQ(q->双倍阶段(), 1);
        q->点击奖励卡片(1);
        EXPECT_TRUE(looks_claimed(button(q, 1)));
        EXPECT_EQ(prompt(q), "暂无换界石可领取") << "no prompt of its own";
        EXPECT_EQ(gd().背包物品, bag);
        q->free();
    }
}

TEST_F(集市奖励卡片Test, AMissingOrUnreadableStoneListIsEmpty) {
    test::TempUserDir res;
    // Points resource loading at an empty temporary directory, so the shipped stone list cannot be
    // found. The reset at the end restores the usual root for the tests that follow.
    engine::Resources::set_root(res.path());
    ASSERT_TRUE(engine::FileSystem::make_dirs(res.path() + "/数据"));
    // Covers no file, broken JSON, and valid JSON that is an object instead of a list. The missing
    // case must come first, as nothing deletes the file once it is written. The cast gives the
    // braced list a common element type; a bare nullptr beside string literals would not compile
    // here.
    for (const char* body : {static_cast<const char*>(nullptr), "[{", "{\"编号\": \"x\"}"}) {
        if (body != nullptr) {
            engine::FileSystem::write_atomic(res.path() + "/" + std::string(集市面板::换界石列表路径), body);
        }
        logs().clear();
        auto* p = open();
        EXPECT_TRUE(p->奖励换界石().empty()) << (body ? body : "missing");
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[集市奖励] 换界石列表读取失败: 数据/换界石列表.json"));
        p->free();
    }
    engine::Resources::reset_root();
}

// ---- a full bag ------------------------------------------------------------------------------

TEST_F(集市奖励卡片Test, AFullStoneCategoryAddsNothingNamesWhatDoesNotFitAndTheCardWaits) {
    auto* p = open();
    p->设置奖励换界石(two_stones());
    fill_category("换界石");
    const Array full = gd().背包物品;
    record_events("物品更新");

    tap(button(p, 1));
    EXPECT_EQ(gd().背包物品, full) << "nothing added";
    EXPECT_EQ(prompt(p), "背包已满，10个换界石无法领取！");
    EXPECT_EQ(prompt_colour(p), 集市提示::红色);
    EXPECT_EQ(p->双倍阶段(), 0);
    EXPECT_EQ(button(p, 1)->text(), "领取双倍");
    EXPECT_FALSE(button(p, 1)->is_disabled());
    EXPECT_EQ(event_count("物品更新"), 0u);

    // Room for one new stack: one stone of a single-stone list fits, the other nine wait.
    p->设置奖励换界石(Array{two_stones()[0]});
    Array one_free = full;
    // Removing one entry leaves the category exactly one below its limit.
    one_free.remove_at(0);
    gd().背包物品 = one_free;
    tap(button(p, 1));
    EXPECT_EQ(prompt(p), "背包已满，9个换界石无法领取！");
    // The prompt counts nine left over, yet the tenth stone, which had room, is not added either.
    EXPECT_EQ(count_of(kStoneA), 0);

    // Room made: the free claim goes through.
    gd().背包物品 = Array();
    tap(button(p, 1));
    EXPECT_EQ(count_of(kStoneA), 10);
    EXPECT_EQ(p->双倍阶段(), 1);

    // The video claim (no ad manager: at once) waits at its own stage.
    fill_category("换界石");
    const Array full_again = gd().背包物品;
    p->设置奖励换界石(two_stones());
    tap(button(p, 1));
    EXPECT_EQ(gd().背包物品, full_again);
    EXPECT_EQ(prompt(p), "背包已满，10个换界石无法领取！");
    EXPECT_EQ(button(p, 1)->text(), "看广告双倍");
    EXPECT_FALSE(button(p, 1)->is_disabled());
    EXPECT_EQ(p->双倍阶段(), 1);
    EXPECT_FALSE(p->奖励已领取(1));
}

// Each card pays into a different category, so each pass fills the one its own item needs. The
// refusal must leave the caption, the button and the marks untouched, which lets the second press
// succeed after the bag is emptied.
TEST_F(集市奖励卡片Test, ABagThatRefusesCardOneOrThreeLeavesTheCardClaimable) {
    struct Case {
        int card;
        const char* category;
        const char* id;
        const char* caption;
        const char* refusal;
    } cases[] = {
        {0, "材料", "stone_001", "观看广告", "背包已满，灵石奖励无法领取！"},
        {2, "宝石材料", "gem_essence", "额外奖励", "背包已满，宝石精华无法领取！"},
    };
    for (const Case& c : cases) {
        gd().背包物品 = Array();
        gd().集市奖励已领取 = Array{false, false, false};
        auto* p = open();
        // Filled after opening, so the refusal depends on the bag at the moment of the press.
        fill_category(c.category);
        tap(button(p, c.card));
        EXPECT_EQ(count_of(c.id), 0) << c.id;
        EXPECT_EQ(prompt(p), c.refusal);
        EXPECT_EQ(prompt_colour(p), 集市提示::红色);
        EXPECT_EQ(button(p, c.card)->text(), c.caption);
        EXPECT_FALSE(button(p, c.card)->is_disabled());
        EXPECT_FALSE(p->奖励已领取(c.card));
        EXPECT_EQ(gd().集市奖励已领取, (Array{false, false, false}));

        gd().背包物品 = Array();
        tap(button(p, c.card));
        EXPECT_GT(count_of(c.id), 0) << c.id;
        EXPECT_TRUE(p->奖励已领取(c.card));
        p->free();
    }
}

// ---- the video road --------------------------------------------------------------------------

TEST_F(集市奖励卡片Test, CardOnePaysHalfASecondAfterThePressAndItsTimeOutFindsItClaimed) {
    add_ads();
    // A balance other than zero shows that the payout is added and does not replace it: 777 +
    // 100000 = 100777.
    gd().增加灵石(777);
    auto* p = open();
    ASSERT_EQ(balance(p), "777");
    logs().clear();
    tap(button(p, 0));
    EXPECT_EQ(button(p, 0)->text(), "广告加载中...");
    EXPECT_TRUE(button(p, 0)->is_disabled());
    EXPECT_TRUE(logs().contains("[广告管理器] 激励视频待接入: " + std::string(AdManager::激励视频广告位ID)));
    EXPECT_TRUE(logs().contains("[集市奖励] show_reward_video 已调用"));
    // Brackets the delay: after 28 steps nothing has been paid, after 31 the reward is there.
    step(28);
    EXPECT_EQ(balance(p), "777");
    step(3);
    EXPECT_EQ(balance(p), "100777");
    EXPECT_TRUE(logs().contains("[集市奖励] 灵石广告回调触发"));
    EXPECT_TRUE(looks_claimed(button(p, 0)));

    // Runs past the time-out of a request that has already paid. It must find the card claimed and
    // neither log, nor give the button back, nor change the stones.
    advance(15.0);
    EXPECT_FALSE(logs().contains("广告超时"));
    EXPECT_TRUE(looks_claimed(button(p, 0)));
    EXPECT_EQ(gd().获取灵石(), 100777);
}

TEST_F(集市奖励卡片Test, CardTwoVideoClaimWaitsForTheVideo) {
    add_ads();
    auto* p = open();
    p->设置奖励换界石(two_stones());
    logs().clear();
    tap(button(p, 1));
    EXPECT_FALSE(logs().contains("[广告管理器]")) << "the free claim needs no video";
    tap(button(p, 1));
    EXPECT_TRUE(logs().contains("[广告管理器] 激励视频待接入"));
    EXPECT_EQ(button(p, 1)->text(), "广告加载中...");
    EXPECT_TRUE(button(p, 1)->is_disabled());
    EXPECT_EQ(count_of(kStoneA) + count_of(kStoneB), 10);
    // Slightly more than the half second the callback takes; the ten from the free claim become
    // twenty.
    advance(0.6);
    EXPECT_EQ(count_of(kStoneA) + count_of(kStoneB), 20);
    EXPECT_TRUE(looks_claimed(button(p, 1)));
}

TEST_F(集市奖励卡片Test, AVideoThatDoesNotPayInTimeRestoresTheCardAndALateCallbackPaysNothing) {
    struct Case {
        int card;
        const char* caption;
        const char* skip;
    } cases[] = {
        {0, "观看广告", "[集市奖励] 灵石奖励已超时，跳过"},
        {1, "看广告双倍", "[集市奖励] 双倍奖励已超时，跳过"},
        {2, "额外奖励", "[集市奖励] 宝石奖励已超时，跳过"},
    };
    for (const Case& c : cases) {
        gd().背包物品 = Array();
        gd().集市奖励已领取 = Array{false, false, false};
        // The second card asks for a video at stage 1 alone, so its pass starts there; at stage 0
        // the press would be the free claim and no callback would be pending.
        gd().集市奖励2双倍阶段 = c.card == 1 ? 1 : 0;
        AdManager* ads = add_ads();
        auto* p = open();
        const Array bag = gd().背包物品;
        tap(button(p, c.card));
        // The video never ends: its ad manager goes before paying.
        const engine::Callable late = ads->待发放回调();
        ASSERT_TRUE(late.is_valid());
        ads->free();
        logs().clear();
        // 14.9 seconds are still waiting and 15.1 are past the limit, so the time-out is pinned
        // between the two.
        advance(14.9);
        EXPECT_EQ(button(p, c.card)->text(), "广告加载中...");
        advance(0.2);
        EXPECT_TRUE(logs().contains(format("[集市奖励] 卡片%d 广告超时，恢复按钮状态", c.card + 1))) << c.card;
        EXPECT_EQ(button(p, c.card)->text(), c.caption);
        EXPECT_FALSE(button(p, c.card)->is_disabled());
        EXPECT_TRUE(p->奖励已超时(c.card));

        late.call();
        EXPECT_TRUE(logs().contains(c.skip)) << c.card;
        EXPECT_EQ(gd().背包物品, bag) << "nothing paid";
        EXPECT_FALSE(p->奖励已领取(c.card));

        // Pressed again: it can be claimed (no ad manager now, so at once).
        tap(button(p, c.card));
        // The time-out mark does not lock the card: a new press starts over and pays.
        EXPECT_TRUE(p->奖励已领取(c.card)) << c.card;
        p->free();
    }
}

// The first request times out and a second one is running when the first answer arrives. The card
// is waiting again by then, so the answer has to be matched to its own request and not to the
// waiting state; it pays nothing, and the second pays once.
TEST_F(集市奖励卡片Test, AnAnswerToAnEarlierRequestDoesNotPayASecondTime) {
    AdManager* ads = add_ads();
    auto* p = open();
    tap(button(p, 0));
    const engine::Callable first = ads->待发放回调();
    ads->free();
    advance(15.1);
    ASSERT_EQ(button(p, 0)->text(), "观看广告");

    // A second request; the first video's answer turns up while it runs.
    add_ads();
    tap(button(p, 0));
    logs().clear();
    first.call();
    EXPECT_TRUE(logs().contains("[集市奖励] 卡片1 过期的广告回调，跳过"));
    EXPECT_EQ(gd().获取灵石(), 0);
    advance(0.6);
    EXPECT_EQ(gd().获取灵石(), 100000);
    advance(15.0);
    EXPECT_EQ(gd().获取灵石(), 100000);
    EXPECT_TRUE(looks_claimed(button(p, 0)));
}

TEST_F(集市奖励卡片Test, AMissingButtonIsLoggedAndItsCardCannotBeClaimed) {
    auto* p = new 集市面板();
    // The button goes before the panel enters the tree, so the panel meets the gap while it sets
    // up its cards.
    p->get_node(集市面板::奖励按钮路径(0))->free();
    root()->add_child(p);
    frame();
    EXPECT_TRUE(logs().contains(LogChannel::ERROR,
                                "[集市奖励] 找不到按钮: 奖励卡片容器/奖励卡片1/VBox/奖励按钮"));
    // There is no button left to tap; the direct call shows that the card itself refuses.
    p->点击奖励卡片(0);
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_FALSE(p->奖励已领取(0));
    // The others work.
    tap(button(p, 2));
    EXPECT_TRUE(p->奖励已领取(2));
}

// ---- across main screens and processes -------------------------------------------------------

TEST_F(集市奖励卡片Test, ASecondMainScreenShowsTheCardsAsLeftAndANewProcessStartsFresh) {
    // Opens a main screen and returns the panel on its market tab, or null if the tab holds
    // something else. Callers assert on the result, because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    auto market = [this] {
        gd().新手引导已完成 = true;
        打开(主场景::场景路径);
        frame();
        auto* main = 场景<主场景>();
        EXPECT_NE(main, nullptr);
        main->切换标签(主场景::集市标签);
        frame();
        return main != nullptr ? dynamic_cast<集市面板*>(main->面板(主场景::集市标签)) : nullptr;
    };
    集市面板* p = market();
    ASSERT_NE(p, nullptr);
    const uint64_t first = p->id().value;  // its address may come back for the second panel
    tap(button(p, 0));
    tap(button(p, 1));
    EXPECT_EQ(gd().获取灵石(), 100000);

    集市面板* q = market();
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->id().value, first);
    EXPECT_TRUE(looks_claimed(button(q, 0)));
    EXPECT_EQ(button(q, 1)->text(), "看广告双倍");
    EXPECT_FALSE(button(q, 1)->is_disabled());
    EXPECT_EQ(button(q, 2)->text(), "额外奖励");
    q->点击奖励卡片(0);
    EXPECT_EQ(gd().获取灵石(), 100000) << "no second payout";

    // The settings shard keeps its keys; a new process starts with fresh cards.
    const Dictionary settings = settings_shard();
    EXPECT_TRUE(settings.has("speed_level"));
    const Array keys = settings.keys();
    // The card state must not reach the settings file: a key with 集市 in it would carry claims over
    // into the next process.
    for (const Variant& k : keys.items()) EXPECT_EQ(k.as_string().find("集市"), std::string::npos);
    重启进程();
    // The empty catalogue is set again for the new process, as SetUp did for the first.
    remote().设置远程副本(集市面板::目录路径, Dictionary{{"categories", Array()}});
    集市面板* fresh = market();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(button(fresh, 0)->text(), "观看广告");
    EXPECT_EQ(button(fresh, 1)->text(), "领取双倍");
    EXPECT_FALSE(button(fresh, 0)->is_disabled());
}

TEST_F(集市奖励卡片Test, AVideoAnswerAfterTheMainScreenWasLeftPaysNothing) {
    add_ads();
    gd().新手引导已完成 = true;
    打开(主场景::场景路径);
    frame();
    auto* main = 场景<主场景>();
    ASSERT_NE(main, nullptr);
    main->切换标签(主场景::集市标签);
    frame();
    auto* p = dynamic_cast<集市面板*>(main->面板(主场景::集市标签));
    ASSERT_NE(p, nullptr);
    tap(button(p, 0));
    ASSERT_EQ(button(p, 0)->text(), "广告加载中...");
    // Left for another main screen before the video ends.
    打开(主场景::场景路径);
    // Sixteen seconds cover both the payment and the time-out of the request left behind; neither
    // may act. p belonged to the old screen, so from here on the checks use the global data and a
    // newly fetched panel.
    advance(16.0);
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(gd().集市奖励已领取, (Array{false, false, false}));
    EXPECT_FALSE(logs().contains("广告超时"));

    // The new market shows the card ready, not waiting.
    auto* again = 场景<主场景>();
    ASSERT_NE(again, nullptr);
    again->切换标签(主场景::集市标签);
    frame();
    auto* q = dynamic_cast<集市面板*>(again->面板(主场景::集市标签));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(button(q, 0)->text(), "观看广告");
    EXPECT_FALSE(button(q, 0)->is_disabled());
}

}  // namespace
