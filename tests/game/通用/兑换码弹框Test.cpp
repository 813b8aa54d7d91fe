/*
 * Drives the redeem-code dialog through taps and typing, then checks the message, its colour, the
 * goods granted and the files written. A code takes one of two roads: with a logged-in cloud
 * add-on it is sent out and paid when answer_redeem delivers the reply, otherwise it is checked
 * against the built-in codes at once. The tests share the game data and save folder of the
 * fixture. The add-on and the keyboard have to be set up before open(), because the dialog is
 * created there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/UserDir.h"
#include "platform/SoftKeyboard.h"
#include "game/通用/兑换码弹框.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::LogChannel;
using engine::Variant;

namespace {

class 兑换码弹框Test : public test::通用Fixture {
protected:
    兑换码弹框* open() {
        auto* d = root()->add_child(new 兑换码弹框());
        frame();
        return d;
    }
    // Types into the focused input and presses the confirm button.
    void redeem(兑换码弹框* d, std::string_view code) {
        // Replaces the old text, so repeated calls on one dialog do not add up.
        d->输入框->set_text(code);
        tap(d->确认按钮);
    }
    static Color colour(兑换码弹框* d) { return d->结果标签->get_theme_color("font_color"); }
    // Reads the list kept by the offline road; codes redeemed online do not appear in it.
    Array used_codes() { return gd().账号数据.get_array("redeem_codes_used"); }
    // Whether the shard was written (its contents belong to the save manager).
    bool saved(std::string_view name) {
        return user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, name));
    }
};

TEST_F(兑换码弹框Test, OfflineCodeIsTrimmedUpperCasedAndRedeemedOncePerAccount) {
    auto* d = open();
    EXPECT_TRUE(d->输入框->has_focus());
    // type() goes to whatever has the focus, which is why the focus is checked first and the field
    // is only emptied here.
    d->输入框->set_text("");
    type("  torva135 ");
    tap(d->确认按钮);
    EXPECT_EQ(d->结果标签->text(), "[TORVA135] 兑换成功！奖励已发放");
    EXPECT_EQ(colour(d), 兑换码弹框::绿色);
    EXPECT_EQ(gd().获取灵石(), 1000000);
    EXPECT_EQ(count_of("skill_001"), 20);
    EXPECT_EQ(count_of("skill_002"), 10);
    EXPECT_EQ(used_codes(), (Array{"TORVA135"}));
    // The account file and the inventory shard are on disk; the player shard was not touched.
    EXPECT_NE(engine::UserDir::read_text(SaveManager::账号文件路径).find("TORVA135"), std::string::npos);
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_FALSE(saved(SaveManager::分片_角色));
    EXPECT_TRUE(gd().操作记录列表.empty()) << "the offline road writes no operation record";

    // Again, in any form and in a new dialog: used.
    tap(d->关闭按钮);
    auto* again = open();
    // The code is brought to upper case before the lookup, so another spelling meets the same
    // record.
    redeem(again, "TorVa135");
    EXPECT_EQ(again->结果标签->text(), "该兑换码已兑换过");
    EXPECT_EQ(colour(again), 兑换码弹框::橙色);
    EXPECT_EQ(gd().获取灵石(), 1000000);

    // A second built-in code is its own.
    redeem(again, "TORVA358");
    EXPECT_EQ(again->结果标签->text(), "[TORVA358] 兑换成功！奖励已发放");
    // The first code gave 10 of these and the second adds 110.
    EXPECT_EQ(count_of("skill_002"), 120);
    EXPECT_EQ(count_of("skill_003"), 10);
    EXPECT_EQ(used_codes(), (Array{"TORVA135", "TORVA358"}));
}

TEST_F(兑换码弹框Test, MessagesAndColoursOfRefusedInput) {
    // Puts a text that is no code into the used list. The answer must still be that the code is
    // invalid, so validity is decided before earlier use.
    gd().账号数据.set("redeem_codes_used", Array{"NOTACODE"});
    auto* d = open();
    struct Case {
        const char* input;
        const char* text;
        Color colour;
    };
    const Case cases[] = {
        {"", "请输入兑换码", 兑换码弹框::红色},
        {"   ", "请输入兑换码", 兑换码弹框::红色},
        {"TORVA999", "兑换码无效", 兑换码弹框::红色},
        {"notacode", "兑换码无效", 兑换码弹框::红色},  // used before, still not a code
    };
    for (const Case& c : cases) {
        redeem(d, c.input);
        EXPECT_EQ(d->结果标签->text(), c.text) << c.input;
        EXPECT_EQ(colour(d), c.colour) << c.input;
    }
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_EQ(used_codes(), (Array{"NOTACODE"}));
}

TEST_F(兑换码弹框Test, AnAccountFileThatCannotBeWrittenGrantsNothing) {
    // A folder where the file should be: every write of it fails.
    const std::filesystem::path account = std::filesystem::path(user_dir()) / std::string(SaveManager::账号文件路径);
    // The file has to go first, since a directory cannot be created under a name that is already
    // taken by a file.
    std::filesystem::remove(account);
    std::filesystem::create_directory(account);
    auto* d = open();
    redeem(d, "TORVA135");
    EXPECT_EQ(d->结果标签->text(), "兑换失败，请稍后重试");
    EXPECT_EQ(colour(d), 兑换码弹框::红色);
    // The used mark must reach the disk before anything is paid out. Granting first would let the
    // same code pay again after a restart.
    EXPECT_EQ(gd().获取灵石(), 0);
    EXPECT_TRUE(used_codes().empty()) << "still usable once the file can be written";
}

TEST_F(兑换码弹框Test, EnterSubmitsAsTheButtonDoes) {
    auto* d = open();
    type("torva247");
    key(engine::Key::ENTER);
    EXPECT_EQ(d->结果标签->text(), "[TORVA247] 兑换成功！奖励已发放");
    EXPECT_EQ(count_of("skill_003"), 5);
}

TEST_F(兑换码弹框Test, AFullBagLeavesTheCodeUnused) {
    // Leaves no free place for a new item of this category, which is the one the code's items
    // belong to.
    fill_category("功法");
    auto* d = open();
    redeem(d, "TORVA135");
    EXPECT_EQ(d->结果标签->text(), "背包已满");
    EXPECT_EQ(colour(d), 兑换码弹框::红色);
    EXPECT_EQ(gd().获取灵石(), 0) << "nothing of the code is granted";
    EXPECT_TRUE(used_codes().empty());

    // Room made: the same code works.
    gd().消耗物品("filler_0", 1);
    gd().消耗物品("filler_1", 1);
    redeem(d, "TORVA135");
    EXPECT_EQ(d->结果标签->text(), "[TORVA135] 兑换成功！奖励已发放");
    EXPECT_EQ(count_of("skill_001"), 20);
}

TEST_F(兑换码弹框Test, OnlineSendsTheTrimmedCodeAsTypedAndGrantsTheAnswer) {
    auto* cloud = add_cloud();
    auto* d = open();
    redeem(d, "  torva135 ");
    // Online the code is trimmed but keeps its case, unlike on the offline road.
    ASSERT_EQ(cloud->codes, (std::vector<std::string>{"torva135"}));
    // The button stays disabled until the reply comes, which keeps one code from being sent twice.
    EXPECT_TRUE(d->确认按钮->is_disabled());
    EXPECT_EQ(d->结果标签->text(), "正在验证兑换码...");
    EXPECT_EQ(colour(d), 兑换码弹框::灰色);
    // Enter while the add-on is asked sends nothing more.
    key(engine::Key::ENTER);
    EXPECT_EQ(cloud->codes.size(), 1u);

    // One reward of each kind. The last one has no visible effect checked below, yet it must not
    // stop the others or turn the message into a partial success.
    const Array rewards{
        Dictionary{{"type", "灵石"}, {"count", 500}},
        Dictionary{{"type", "经验"}, {"count", 2000}},
        Dictionary{{"type", "物品"}, {"item_id", "gem_essence"}, {"name", "宝石精华"}, {"count", 3}, {"item_type", "宝石材料"}},
        Dictionary{{"type", "遗物"}, {"item_id", "relic_x"}, {"relic_data", Dictionary{{"quality", "黄色遗物"}}}},
        Dictionary{{"type", "称号"}, {"item_id", "t"}},
    };
    // On success the label shows the gift's name, not the message that came with the reply.
    cloud->answer_redeem(true, "ok", "新手礼包", rewards);
    EXPECT_FALSE(d->确认按钮->is_disabled());
    EXPECT_EQ(d->结果标签->text(), "[新手礼包] 兑换成功！奖励已发放");
    EXPECT_EQ(colour(d), 兑换码弹框::绿色);
    EXPECT_EQ(gd().获取灵石(), 500);
    EXPECT_EQ(gd().等级(), 3);
    EXPECT_EQ(count_of("gem_essence"), 3);
    EXPECT_EQ(gd().获取分类物品数("遗物"), 1);
    ASSERT_EQ(gd().操作记录列表.size(), 1u);
    EXPECT_EQ(gd().操作记录列表[0].dict_ref().get_string("类型"), "兑换码");
    EXPECT_EQ(gd().操作记录列表[0].dict_ref().get_string("内容"), "兑换礼包「新手礼包」成功");
    EXPECT_TRUE(used_codes().empty()) << "the add-on keeps its own record";
    // Experience also reaches the player shard.
    EXPECT_TRUE(saved(SaveManager::分片_背包));
    EXPECT_TRUE(saved(SaveManager::分片_角色));
}

TEST_F(兑换码弹框Test, OnlineFailureShowsTheAddOnsMessage) {
    auto* cloud = add_cloud();
    auto* d = open();
    redeem(d, "GIFT2025");
    // The brackets have to reach the label unchanged, as part of the text.
    cloud->answer_redeem(false, "兑换码已过期 [2025]", "", Array());
    EXPECT_EQ(d->结果标签->text(), "兑换码已过期 [2025]");
    EXPECT_EQ(colour(d), 兑换码弹框::红色);
    EXPECT_FALSE(d->确认按钮->is_disabled());
    EXPECT_TRUE(gd().操作记录列表.empty());
}

TEST_F(兑换码弹框Test, WithoutALoginTheOfflineRoadServes) {
    // The add-on is present but not logged in. The login decides the road, not the presence of the
    // add-on.
    auto* cloud = add_cloud(false);
    auto* d = open();
    redeem(d, "torva135");
    EXPECT_TRUE(cloud->codes.empty());
    EXPECT_EQ(d->结果标签->text(), "[TORVA135] 兑换成功！奖励已发放");
}

TEST_F(兑换码弹框Test, AnAnswerAfterTheDialogClosedIsStillGranted) {
    auto* cloud = add_cloud();
    // Recording has to start before the reply, because the result is announced by an event once
    // there is no dialog left to show it.
    record_events("提示信息");
    auto* d = open();
    redeem(d, "GIFT");
    tap(d->关闭按钮2);
    EXPECT_EQ(root()->find_child(兑换码弹框::节点名, false), nullptr);
    cloud->answer_redeem(true, "", "周年礼包", Array{Dictionary{{"type", "灵石"}, {"count", 888}}});
    EXPECT_EQ(gd().获取灵石(), 888);
    ASSERT_EQ(event_count("提示信息"), 1u);
    EXPECT_EQ(events("提示信息")[0].dict_ref().get_string("text"), "[周年礼包] 兑换成功！奖励已发放");
    // An answer nobody asked for grants nothing.
    cloud->answer_redeem(true, "", "周年礼包", Array{Dictionary{{"type", "灵石"}, {"count", 888}}});
    EXPECT_EQ(gd().获取灵石(), 888);
}

TEST_F(兑换码弹框Test, OnlineRewardsThatDoNotFitAreNamed) {
    auto* cloud = add_cloud();
    fill_category("功法");
    auto* d = open();
    redeem(d, "GIFT");
    // Online the rewards that fit are granted and the rest are named, in contrast to the offline
    // road, which refuses the whole code when the bag is full.
    cloud->answer_redeem(true, "", "功法礼包",
                         Array{Dictionary{{"type", "灵石"}, {"count", 100}},
                               Dictionary{{"type", "物品"}, {"item_id", "skill_001"}, {"name", "初级功法"}, {"count", 20},
                                          {"item_type", "功法"}}});
    EXPECT_EQ(gd().获取灵石(), 100);
    EXPECT_EQ(count_of("skill_001"), 0);
    EXPECT_EQ(d->结果标签->text(), "[功法礼包] 兑换成功！\n背包已满，未能发放：初级功法 ×20");
    EXPECT_EQ(colour(d), 兑换码弹框::橙色);
    shot("兑换码弹框_部分发放");
}

TEST_F(兑换码弹框Test, SoftKeyboardOpensOnAPressNotOnOpening) {
    // Must come before open(): the dialog loads the keyboard while it is being opened.
    offer_keyboard();
    auto* d = open();
    cloud::SoftKeyboard* kb = d->软键盘();
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->parent(), d->软键盘容器);
    EXPECT_TRUE(kb->已启用) << "takes the switch's state";
    EXPECT_FALSE(d->软键盘容器->is_visible());
    EXPECT_FALSE(kb->是否打开()) << "the opening focus does not pop it up";

    // The field already has the focus from opening, so the press itself has to show the keyboard;
    // a change of focus would not occur.
    tap(d->输入框);
    EXPECT_TRUE(d->软键盘容器->is_visible());
    EXPECT_TRUE(kb->是否打开());
    EXPECT_EQ(kb->目标(), d->输入框);
    EXPECT_EQ(kb->模式(), "letter");
    shot("兑换码弹框_软键盘");

    // Its keys type into the field; its confirm key confirms.
    for (const char* k : {"t", "o", "r", "v", "a", "1", "3", "5"}) kb->按键(k);
    EXPECT_EQ(d->输入框->text(), "torva135");
    // Confirming leaves the keyboard open; the close key below is what hides it.
    kb->按键(cloud::SoftKeyboard::确认键);
    EXPECT_EQ(d->结果标签->text(), "[TORVA135] 兑换成功！奖励已发放");

    kb->按键(cloud::SoftKeyboard::关闭键);
    EXPECT_FALSE(d->软键盘容器->is_visible());
    EXPECT_FALSE(kb->是否打开());

    // Switched off: disabled, hidden, and a press no longer shows it.
    tap(d->输入框);
    EXPECT_TRUE(d->软键盘容器->is_visible());
    // The container is visible at this point, so the switch must hide it at once and not just
    // block the next press.
    tap(d->软键盘开关);
    EXPECT_FALSE(kb->已启用);
    EXPECT_FALSE(d->软键盘容器->is_visible());
    tap(d->输入框);
    EXPECT_FALSE(d->软键盘容器->is_visible());
    EXPECT_FALSE(kb->是否打开());
}

TEST_F(兑换码弹框Test, WithoutTheKeyboardSceneTheDialogStillWorks) {
    auto* d = open();
    // A keyboard that cannot be loaded is logged as an error and leaves a null pointer, so users
    // of 软键盘() have to check it.
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[兑换码弹框] 无法加载软键盘场景: addons/云存档插件/软键盘"));
    EXPECT_EQ(d->软键盘(), nullptr);
    tap(d->输入框);
    EXPECT_FALSE(d->软键盘容器->is_visible());
    redeem(d, "torva135");
    EXPECT_EQ(d->结果标签->text(), "[TORVA135] 兑换成功！奖励已发放");
}

TEST_F(兑换码弹框Test, EitherCloseButtonFreesTheDialog) {
    for (int which = 0; which < 2; ++which) {
        auto* d = open();
        // Once the dialog is freed, d points to nothing valid. The weak reference can still be
        // asked whether the object lives.
        const engine::Weak<兑换码弹框> weak(d);
        tap(which == 0 ? d->关闭按钮 : d->关闭按钮2);
        EXPECT_FALSE(weak.valid()) << which;
    }
}

}  // namespace
