/*
 * Drives LocalCloudSave through its signals, inside a scene tree, on a fake clock and a temporary
 * user folder. A request is a call on the node and its answer comes later as a signal; the fixture
 * files the answer under the signal's name, and last() runs one frame and returns the newest one.
 * The first argument tells success from failure, and the payload follows from the third on.
 * Accounts, login tokens and claimed mail must outlive the node, so two tests rebuild it on the
 * same folder to act out a restart. Most requests need register_user() first, and transfers need
 * select_region() as well.
 */
#include "platform/LocalCloudSave.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/UserDir.h"
#include "engine/scene/SceneTree.h"
#include "support/TempUserDir.h"

using cloud::LocalCloudSave;
using engine::Array;
using engine::CallArgs;
using engine::Dictionary;
using engine::Variant;

namespace {

// One answer of a signal: its arguments.
using Answer = std::vector<Variant>;

// Sets up one node per test with nobody logged in and no region chosen. The callbacks point back
// into the fixture, so the order in which tree, holder and answers go away matters.
class LocalCloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time stands still at this second until a test advances it. That allows exact checks of
        // mail and upload times and lets a test decide when a new sign-in day begins.
        engine::Clock::set_fake(1735689600.0, 0, 0);
        tree_ = std::make_unique<engine::SceneTree>();
        // Nothing here deletes the node: it is handed to the tree's root below, and cs_ stays a
        // plain pointer to it.
        cs_ = new LocalCloudSave();
        // With no latency an answer arrives within the single frame that last() runs.
        cs_->set_latency(0);
        cs_->set_hash_rounds(20);
        tree_->root()->add_child(cs_);
        for (engine::Signal* s : {&cs_->login_completed, &cs_->region_list_completed, &cs_->download_completed,
                                  &cs_->upload_completed, &cs_->account_refresh_completed, &cs_->redeem_completed,
                                  &cs_->signin_config_completed, &cs_->signin_claim_completed,
                                  &cs_->mail_list_completed, &cs_->mail_claim_completed, &cs_->mail_delete_completed,
                                  &cs_->save_info_completed}) {
            // Captured by value, because the callback lives on after this pass of the loop. The
            // arguments are copied into the record too, so a test can read them after the signal
            // has returned.
            const std::string name = s->name();
            s->connect(engine::Callable(&holder_, "rec_" + name, [this, name](CallArgs args) {
                answers_[name].emplace_back(args.begin(), args.end());
            }));
        }
    }
    void TearDown() override {
        // The tree goes first, while holder_ and answers_ still exist, since the node's signals
        // hold callbacks into both. The fake clock stays in force until the node is gone.
        tree_.reset();
        engine::Clock::clear_fake();
    }

    // The last answer of a signal after the end of the frame.
    Answer last(const std::string& signal) {
        // Answers are not delivered during the call, so a frame has to pass before looking. Every
        // use of last() moves the tree on by one frame.
        tree_->advance_frame(1.0 / 60.0);
        // A signal that never fired gives an Answer without elements, which must not be indexed.
        // If this frame brought nothing new, the result is the record of an earlier request.
        auto& list = answers_[signal];
        return list.empty() ? Answer{} : list.back();
    }
    // Runs no frame, unlike last(), so it can show that an answer is still outstanding.
    size_t count(const std::string& signal) { return answers_[signal].size(); }

    void register_user(const std::string& user = "Daoist_1", const std::string& pw = "secret88", bool remember = true) {
        // Registering logs the new account in as well, so a test can go straight on. The ASSERT
        // below leaves only this helper when it fails; the calling test runs on.
        cs_->register_account(user, pw, remember);
        ASSERT_TRUE(last("login_completed")[0].as_bool());
    }

    // Declared first and therefore destroyed last: the user folder outlasts the log capture and
    // the tree.
    test::TempUserDir user_;
    engine::LogCapture logs_{false};
    std::unique_ptr<engine::SceneTree> tree_;
    LocalCloudSave* cs_ = nullptr;
    engine::Object holder_;
    std::map<std::string, std::vector<Answer>> answers_;
};

TEST_F(LocalCloudSaveTest, AnswersComeAfterTheCallNotDuringIt) {
    cs_->get_region_list();
    // No frame has run since the request, so a count of 0 rules out an answer sent from inside the
    // call.
    EXPECT_EQ(count("region_list_completed"), 0u);
    Answer a = last("region_list_completed");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[0].as_bool());
    EXPECT_EQ(a[2].as_array().size(), LocalCloudSave::builtin_regions().size());
}

TEST_F(LocalCloudSaveTest, LatencyDelaysTheAnswerInRealTime) {
    cs_->set_latency(0.5);
    cs_->get_region_list();
    // 0.4 s is short of the 0.5 s latency, and 0.4 + 0.2 = 0.6 s is past it. count() is used
    // because last() would add a frame of its own.
    tree_->step_seconds(0.4);
    EXPECT_EQ(count("region_list_completed"), 0u);
    tree_->step_seconds(0.2);
    EXPECT_EQ(count("region_list_completed"), 1u);
}

TEST_F(LocalCloudSaveTest, RegisterLogsInAndNeverStoresThePassword) {
    register_user("Daoist_1", "secret88", true);
    EXPECT_TRUE(cs_->is_logged_in());
    EXPECT_EQ(cs_->username(), "Daoist_1");
    EXPECT_FALSE(cs_->account_id().empty());

    // Both files are searched as raw text, so the password would be found under whatever key it
    // was written.
    const std::string accounts = engine::UserDir::read_text(LocalCloudSave::账号文件);
    const std::string login = engine::UserDir::read_text(LocalCloudSave::登录文件);
    EXPECT_EQ(accounts.find("secret88"), std::string::npos);
    EXPECT_EQ(login.find("secret88"), std::string::npos);
    engine::ConfigFile cfg;
    ASSERT_EQ(cfg.load(LocalCloudSave::登录文件), engine::ReadStatus::OK);
    EXPECT_EQ(cfg.get_string("login", "username"), "Daoist_1");
    EXPECT_EQ(cfg.get_string("login", "password").size(), 64u);  // a token, not the password
    EXPECT_TRUE(cs_->has_remembered_login());
}

TEST_F(LocalCloudSaveTest, LoginChecksThePassword) {
    // Registers with remember on. The last check needs that: there has to be a remembered login
    // for the later login to drop.
    register_user();
    cs_->logout();
    cs_->login("Daoist_1", "wrong-pass", false);
    Answer bad = last("login_completed");
    EXPECT_FALSE(bad[0].as_bool());
    EXPECT_EQ(bad[1].as_string(), "账号或密码错误");
    EXPECT_FALSE(cs_->is_logged_in());

    cs_->login("daoist_1", "secret88", false);  // names are not case-sensitive
    EXPECT_TRUE(last("login_completed")[0].as_bool());
    EXPECT_TRUE(cs_->is_logged_in());
    // Logging in without "remember" drops the remembered login, token included.
    EXPECT_FALSE(cs_->has_remembered_login());
}

TEST_F(LocalCloudSaveTest, FormChecks) {
    struct Case {
        const char* user;
        const char* password;
        bool user_ok, password_ok;
    };
    // Has to outlive cases, which keeps only the pointer from c_str(). Its 33 characters are plain
    // letters, so length is the one reason to refuse it.
    const std::string long_password(33, 'x');
    // The checks answer an empty string for accepted input and a message otherwise. The rows
    // bracket the lower limits: a name of 3 characters passes and one of 2 fails, a password of 6
    // passes and one of 5 fails. Names outside ASCII and passwords with a space are refused too.
    const Case cases[] = {
        {"abc", "123456", true, true},         {"ab", "123456", false, true},
        {"a_very_long_name_17", "12345", false, false}, {"名字名字", "123456", false, true},
        {"ok_name", "has space1", true, false}, {"ok_name", long_password.c_str(), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalCloudSave::check_username(c.user).empty(), c.user_ok) << c.user;
        EXPECT_EQ(LocalCloudSave::check_password(c.password).empty(), c.password_ok) << c.password;
    }
    // register_account() applies the form check itself and reports the refusal through the signal,
    // so a caller that skipped the check still gets an answer.
    cs_->register_account("ab", "123456", false);
    EXPECT_FALSE(last("login_completed")[0].as_bool());
    register_user("Twin", "123456", false);
    cs_->logout();
    // Only the case of the name differs from the account above. The other password makes no
    // difference: the name is taken.
    cs_->register_account("TWIN", "654321", false);
    Answer dup = last("login_completed");
    EXPECT_FALSE(dup[0].as_bool());
    EXPECT_EQ(dup[1].as_string(), "该账号已被注册");
}

TEST_F(LocalCloudSaveTest, RememberedLoginSurvivesARestartAndDiesWithForget) {
    register_user("Keeper", "secret88", true);
    // Kept for later: this text holds the token while it is still valid.
    const std::string token_file = engine::UserDir::read_text(LocalCloudSave::登录文件);
    // A new process: a new node, the same files.
    cs_->logout();
    // queue_free() needs the following frame to take effect, so that the old node is gone before
    // the new one joins the tree.
    cs_->queue_free();
    tree_->advance_frame(1.0 / 60.0);
    cs_ = new LocalCloudSave();
    cs_->set_latency(0);
    tree_->root()->add_child(cs_);
    // The connections made in SetUp went with the old node. This test reads only login answers
    // from the new one, so one signal is enough.
    cs_->login_completed.connect(engine::Callable(&holder_, "rec2", [this](CallArgs args) {
        answers_["login_completed"].emplace_back(args.begin(), args.end());
    }));
    // logout() ended the session above but left the remembered login in place; forget_login() is
    // the call that ends it.
    ASSERT_TRUE(cs_->has_remembered_login());
    EXPECT_EQ(cs_->remembered_username(), "Keeper");
    cs_->login_remembered();
    EXPECT_TRUE(last("login_completed")[0].as_bool());
    EXPECT_TRUE(cs_->has_remembered_login());  // still remembered

    cs_->forget_login();
    EXPECT_FALSE(cs_->has_remembered_login());
    // A copy of the old file no longer opens the account.
    engine::UserDir::write_atomic(LocalCloudSave::登录文件, token_file);
    // The old token is back on disk, so this refusal shows that forget_login() voids the token
    // itself and does more than clear the file. has_remembered_login() must check the token, not
    // just that one is there.
    EXPECT_FALSE(cs_->has_remembered_login());
    cs_->login_remembered();
    Answer stale = last("login_completed");
    EXPECT_FALSE(stale[0].as_bool());
    EXPECT_EQ(stale[1].as_string(), "登录已失效，请重新输入密码");
}

TEST_F(LocalCloudSaveTest, RegionListComesFromTheSettingTheFileOrTheBuiltInList) {
    engine::UserDir::write_atomic(LocalCloudSave::大区文件,
                                  R"([{"id": "a1", "名称": "甲区", "状态": "开放"}, 7, {"id": "b2", "名称": "乙区"}])");
    cs_->get_region_list();
    Array from_file = last("region_list_completed")[2].as_array();
    // Of the three elements, the 7 is not a dictionary. It is passed over without spoiling the
    // rest of the list.
    ASSERT_EQ(from_file.size(), 2u);  // the number is skipped
    EXPECT_EQ(from_file[1].as_dict().get_string("名称"), "乙区");

    // The file with two regions is still there, so an answer of one shows that the setting goes
    // before the file.
    cs_->set_regions(Array{Dictionary{{"id", "x"}, {"名称", "测试"}}});
    cs_->get_region_list();
    EXPECT_EQ(last("region_list_completed")[2].as_array().size(), 1u);

    // An empty setting hands the choice back to the file. A file that does not parse then gives
    // way to the built-in list, and the player still gets regions to choose from.
    cs_->set_regions(Array());
    engine::UserDir::write_atomic(LocalCloudSave::大区文件, "not json");
    cs_->get_region_list();
    EXPECT_EQ(last("region_list_completed")[2].as_array().size(), LocalCloudSave::builtin_regions().size());

    // Forces the named request to fail with this message. The failure carries an empty list, not
    // the built-in one.
    cs_->fail_next("get_region_list", "服务器维护");
    cs_->get_region_list();
    Answer failed = last("region_list_completed");
    EXPECT_FALSE(failed[0].as_bool());
    EXPECT_EQ(failed[1].as_string(), "服务器维护");
    EXPECT_TRUE(failed[2].as_array().empty());
}

TEST_F(LocalCloudSaveTest, SavesBelongToTheAccountAndTheRegion) {
    register_user("First", "secret88", false);
    const Dictionary save{{"player", Dictionary{{"name", "甲"}}}, {"meta", Dictionary{{"slot", 0}}}};

    cs_->download_save(0);
    Answer none = last("download_completed");
    EXPECT_FALSE(none[0].as_bool());  // no region chosen yet

    cs_->select_region("qingyun");
    cs_->download_save(0);
    Answer empty = last("download_completed");
    // A slot without a save is a success with an empty dictionary. The flag is what tells "nothing
    // there" from "could not be read".
    EXPECT_TRUE(empty[0].as_bool());
    EXPECT_EQ(empty[1].as_int(), 0);
    EXPECT_TRUE(empty[2].is_dict());
    EXPECT_TRUE(empty[2].as_dict().empty());

    cs_->upload_save(0, save);
    EXPECT_TRUE(last("upload_completed")[0].as_bool());
    cs_->download_save(0);
    Answer back = last("download_completed");
    ASSERT_TRUE(back[0].as_bool());
    EXPECT_EQ(back[2].as_dict().get_dict("player").get_string("name"), "甲");

    // Same account and same slot, so only the region can account for the empty answer.
    cs_->select_region("zixiao");
    cs_->download_save(0);
    EXPECT_TRUE(last("download_completed")[2].as_dict().empty());

    // Another account sees nothing of the first one's saves.
    cs_->logout();
    register_user("Second", "secret88", false);
    // Back to the region that holds the first account's save, which leaves the account as the only
    // difference.
    cs_->select_region("qingyun");
    cs_->download_save(0);
    EXPECT_TRUE(last("download_completed")[2].as_dict().empty());
}

TEST_F(LocalCloudSaveTest, RefusedTransfers) {
    cs_->download_save(0);
    EXPECT_FALSE(last("download_completed")[0].as_bool());  // not logged in
    register_user();
    cs_->select_region("../../etc");
    // The id is refused for its dots and slashes, and the region stays unset. Storing it would let
    // a region name lead out of the save folder.
    EXPECT_EQ(cs_->current_region(), "");
    cs_->select_region("qingyun");
    // An empty save is refused. Once stored, its download would look just like that of an empty
    // slot.
    cs_->upload_save(0, Dictionary());
    EXPECT_FALSE(last("upload_completed")[0].as_bool());
    cs_->download_save(-1);
    EXPECT_FALSE(last("download_completed")[0].as_bool());

    cs_->upload_save(0, Dictionary{{"meta", Dictionary()}});
    ASSERT_TRUE(last("upload_completed")[0].as_bool());
    // The good upload above comes first, so that the damage hits a save that really exists at this
    // account, region and slot.
    engine::UserDir::write_atomic(cs_->save_path(0), "{broken");
    cs_->download_save(0);
    Answer broken = last("download_completed");
    EXPECT_FALSE(broken[0].as_bool());  // a damaged save is a failure, never "no save there"

    cs_->fail_next("download_save");
    cs_->download_save(0);
    EXPECT_FALSE(last("download_completed")[0].as_bool());
}

TEST_F(LocalCloudSaveTest, IdsThatCanNameAFolder) {
    // Letters of both cases, digits, '-' and '_' pass. Separators, dots, spaces, non-ASCII text
    // and an empty id do not, and 33 characters are too many.
    for (const char* ok : {"local", "qingyun", "s-1", "A_b"}) EXPECT_TRUE(LocalCloudSave::is_safe_id(ok)) << ok;
    for (const char* bad : {"", "..", "a/b", "a b", "区", "x\\y"}) EXPECT_FALSE(LocalCloudSave::is_safe_id(bad)) << bad;
    EXPECT_FALSE(LocalCloudSave::is_safe_id(std::string(33, 'a')));
}

TEST_F(LocalCloudSaveTest, RedeemCodesOncePerAccount) {
    cs_->redeem_code("ZELVORAN");
    EXPECT_FALSE(last("redeem_completed")[0].as_bool());  // needs a login
    register_user();
    // Surrounding spaces and letter case do not count. The refused try before the login has not
    // used the code up.
    cs_->redeem_code("  zelvoran ");
    Answer ok = last("redeem_completed");
    ASSERT_TRUE(ok[0].as_bool());
    EXPECT_EQ(ok[2].as_string(), "云端新手礼包");
    Array rewards = ok[3].as_array();
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards[0].as_dict().get_string("type"), "灵石");

    // Written differently from the call that succeeded, yet it counts as the same code: use must
    // be recorded in a form free of case and spaces.
    cs_->redeem_code("ZELVORAN");
    Answer again = last("redeem_completed");
    EXPECT_FALSE(again[0].as_bool());
    EXPECT_EQ(again[1].as_string(), "该兑换码已使用");
    cs_->redeem_code("NOPE");
    EXPECT_EQ(last("redeem_completed")[1].as_string(), "兑换码无效");
}

TEST_F(LocalCloudSaveTest, SigninOneDayPerDateAndANewCycleAfterTheLast) {
    register_user();
    cs_->get_signin_config();
    Answer cfg = last("signin_config_completed");
    ASSERT_TRUE(cfg[0].as_bool());
    // The third argument describes the cycle and is the same for any player; the fourth is this
    // account's progress in it.
    EXPECT_EQ(cfg[2].as_dict().get_int("total_days"), 7);
    EXPECT_EQ(cfg[2].as_dict().get_array("rewards").size(), 7u);
    Dictionary status = cfg[3].as_dict();
    EXPECT_TRUE(status.get_bool("can_claim"));
    EXPECT_EQ(status.get_int("next_day"), 1);

    cs_->claim_signin();
    Answer day1 = last("signin_claim_completed");
    ASSERT_TRUE(day1[0].as_bool());
    EXPECT_EQ(day1[2].as_int(), 1);
    EXPECT_FALSE(day1[3].as_array().empty());
    // The clock has not moved, so this is a second claim on the same date.
    cs_->claim_signin();
    Answer twice = last("signin_claim_completed");
    EXPECT_FALSE(twice[0].as_bool());
    EXPECT_EQ(twice[1].as_string(), "今日已签到");

    for (int d = 2; d <= 7; ++d) {
        // 86400 seconds is one day. The claim before the loop was day 1, so the passes answer 2 to
        // 7 and complete the cycle.
        engine::Clock::advance(86400);
        cs_->claim_signin();
        EXPECT_EQ(last("signin_claim_completed")[2].as_int(), d);
    }
    engine::Clock::advance(86400);
    // Reading the status on the day after the seventh already shows the new cycle; no claim is
    // needed to start it.
    cs_->get_signin_config();
    Dictionary fresh = last("signin_config_completed")[3].as_dict();
    EXPECT_EQ(fresh.get_int("next_day"), 1);
    EXPECT_TRUE(fresh.get_array("claimed_days").empty());
}

TEST_F(LocalCloudSaveTest, AccountFieldsComeBackWithTheRefresh) {
    cs_->update_account_field("当前佩戴特殊称号", "剑仙");  // ignored without a login
    register_user();
    cs_->refresh_account();
    Dictionary before = last("account_refresh_completed")[2].as_dict();
    // Empty, so the update sent before the login was dropped and not kept for the next account to
    // log in.
    EXPECT_EQ(before.get_string("当前佩戴特殊称号"), "");
    EXPECT_TRUE(before.get_array("特殊称号").empty());
    cs_->update_account_field("当前佩戴特殊称号", "剑仙");
    // The update is visible to a refresh made right after it, with no frame in between.
    cs_->refresh_account();
    Answer after = last("account_refresh_completed");
    ASSERT_TRUE(after[0].as_bool());
    EXPECT_EQ(after[2].as_dict().get_string("当前佩戴特殊称号"), "剑仙");
    EXPECT_EQ(after[2].as_dict().get_string("username"), "Daoist_1");
    cs_->logout();
    cs_->refresh_account();
    EXPECT_FALSE(last("account_refresh_completed")[0].as_bool());
}

// ---- Mail

namespace mail {

// An answer that is too short or has no array in third place becomes an empty list. A failed
// request then shows up as a wrong size and not as a read past the end.
Array list(const Answer& a) { return a.size() > 2 && a[2].is_array() ? a[2].as_array() : Array(); }

}  // namespace mail

TEST_F(LocalCloudSaveTest, TheMailboxOpensWithAWelcomeGiftThatPaysOnceEvenAfterARestart) {
    cs_->get_mail_list();
    Answer none = last("mail_list_completed");
    EXPECT_FALSE(none[0].as_bool());
    EXPECT_EQ(none[1].as_string(), "尚未登录云存档账号");
    register_user();
    cs_->get_mail_list();
    Array box = mail::list(last("mail_list_completed"));
    ASSERT_EQ(box.size(), 1u);
    const Dictionary welcome = box[0].as_dict();
    EXPECT_EQ(welcome.get_string("title"), "欢迎来到云端");
    EXPECT_FALSE(welcome.get_bool("claimed"));
    // The time on the fake clock, which has not been advanced in this test.
    EXPECT_EQ(welcome.get_int("sent_at"), 1735689600);
    const std::string id = welcome.get_string("id");

    cs_->claim_mail(id);
    Answer got = last("mail_claim_completed");
    ASSERT_TRUE(got[0].as_bool()) << got[1].as_string();
    EXPECT_EQ(got[2].as_string(), id);
    // The answer carries the rewards to be granted, and they must match the welcome mail's own
    // definition.
    EXPECT_EQ(got[3].as_array(), LocalCloudSave::welcome_mail().get_array("rewards"));
    cs_->claim_mail(id);
    Answer again = last("mail_claim_completed");
    EXPECT_FALSE(again[0].as_bool());
    EXPECT_EQ(again[1].as_string(), "该邮件附件已领取");
    // A refused claim brings no rewards, so code that grants whatever the answer lists pays
    // nothing the second time.
    EXPECT_TRUE(again[3].as_array().empty());

    // A new process on the same folder: the claim was on disk before it was answered.
    answers_.clear();
    cs_->queue_free();
    tree_->advance_frame(1.0 / 60.0);
    cs_ = new LocalCloudSave();
    cs_->set_latency(0);
    tree_->root()->add_child(cs_);
    // The new node starts with no connections. Only the three signals read below are recorded
    // again; another one would have to be added here before last() could see it.
    for (engine::Signal* s : {&cs_->login_completed, &cs_->mail_list_completed, &cs_->mail_claim_completed}) {
        const std::string name = s->name();
        s->connect(engine::Callable(&holder_, "rec_" + name, [this, name](CallArgs args) {
            answers_[name].emplace_back(args.begin(), args.end());
        }));
    }
    // This node was not given the hash rounds set in SetUp, yet the password has to match what was
    // stored under them.
    cs_->login("Daoist_1", "secret88", false);
    ASSERT_TRUE(last("login_completed")[0].as_bool());
    cs_->get_mail_list();
    box = mail::list(last("mail_list_completed"));
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0].as_dict().get_bool("claimed"));
    cs_->claim_mail(id);
    EXPECT_FALSE(last("mail_claim_completed")[0].as_bool());
    cs_->claim_mail("m999");
    EXPECT_EQ(last("mail_claim_completed")[1].as_string(), "邮件不存在或已删除");
}

TEST_F(LocalCloudSaveTest, AMailGoesOnlyWhenNothingIsLeftToClaim) {
    register_user();
    cs_->get_mail_list();
    const std::string id = mail::list(last("mail_list_completed"))[0].as_dict().get_string("id");
    // The welcome gift is still unclaimed, and deleting it now would lose the rewards. The same
    // call succeeds once they have been claimed.
    cs_->delete_mail(id);
    Answer refused = last("mail_delete_completed");
    EXPECT_FALSE(refused[0].as_bool());
    EXPECT_EQ(refused[1].as_string(), "请先领取附件再删除");
    cs_->claim_mail(id);
    ASSERT_TRUE(last("mail_claim_completed")[0].as_bool());
    cs_->delete_mail(id);
    EXPECT_TRUE(last("mail_delete_completed")[0].as_bool());
    cs_->get_mail_list();
    EXPECT_TRUE(mail::list(last("mail_list_completed")).empty());
    // An emptied mailbox is not greeted again.
    cs_->get_mail_list();
    EXPECT_TRUE(mail::list(last("mail_list_completed")).empty());
}

TEST_F(LocalCloudSaveTest, GiftCodesLeaveANoticeAndTheSeventhSignInSendsABonusToClaim) {
    register_user();
    cs_->redeem_code("ZELVORAN");
    ASSERT_TRUE(last("redeem_completed")[0].as_bool());
    cs_->get_mail_list();
    Array box = mail::list(last("mail_list_completed"));
    // The welcome gift and the notice about the code.
    ASSERT_EQ(box.size(), 2u);
    const Dictionary notice = box[0].as_dict();  // newest first
    EXPECT_EQ(notice.get_string("title"), "礼包兑换：云端新手礼包");
    EXPECT_TRUE(notice.get_bool("claimed"));  // the redeem dialog has granted them already
    EXPECT_FALSE(notice.get_array("rewards").empty());
    // The notice lists the rewards only as a record, so claiming it has to fail or they would be
    // paid twice.
    cs_->claim_mail(notice.get_string("id"));
    EXPECT_FALSE(last("mail_claim_completed")[0].as_bool());

    // The clock moves at the end of a pass, so each claim falls on a new date. The box holds two
    // mails up to day 6, and the seventh claim adds the bonus as the third.
    for (int d = 1; d <= 7; ++d) {
        cs_->claim_signin();
        ASSERT_TRUE(last("signin_claim_completed")[0].as_bool());
        cs_->get_mail_list();
        box = mail::list(last("mail_list_completed"));
        EXPECT_EQ(box.size(), d < 7 ? 2u : 3u) << "day " << d;
        engine::Clock::advance(86400);
    }
    // box still holds the list read on day 7, with the newest mail in front.
    const Dictionary bonus = box[0].as_dict();
    EXPECT_EQ(bonus.get_string("title"), "七日签到达成");
    EXPECT_FALSE(bonus.get_bool("claimed"));
    cs_->claim_mail(bonus.get_string("id"));
    Answer paid = last("mail_claim_completed");
    ASSERT_TRUE(paid[0].as_bool());
    // The bonus is paid through the mail, apart from the rewards that the seventh claim itself
    // answered with.
    EXPECT_EQ(paid[3].as_array(), LocalCloudSave::signin_cycle_bonus());
}

TEST_F(LocalCloudSaveTest, AFullMailboxDropsTheOldestSettledMailsAndKeepsUnclaimedOnes) {
    register_user();
    // These mails have no rewards, so nothing in them waits to be claimed and they may be dropped
    // when room is needed.
    for (int i = 0; i < LocalCloudSave::邮箱上限 + 10; ++i)
        ASSERT_TRUE(cs_->send_mail(engine::format("通知%d", i), "", Array()));
    cs_->get_mail_list();
    Array box = mail::list(last("mail_list_completed"));
    ASSERT_EQ(box.size(), size_t(LocalCloudSave::邮箱上限));
    EXPECT_EQ(box[0].as_dict().get_string("title"), engine::format("通知%d", LocalCloudSave::邮箱上限 + 9));
    // The welcome gift, the oldest of all, still waits to be claimed.
    EXPECT_EQ(box.back().as_dict().get_string("title"), "欢迎来到云端");
    // With a limit of N, the notices 0 to N + 9 and the welcome gift make N + 11 mails, so 11 have
    // to go. The gift is spared, which costs notices 0 to 10 and leaves 11 as the oldest.
    EXPECT_EQ(box[box.size() - 2].as_dict().get_string("title"), "通知11");
}

TEST_F(LocalCloudSaveTest, SaveInfoTellsWhetherTheRegionHoldsTheSlotAndWhenItWasSent) {
    cs_->get_save_info(0);
    EXPECT_FALSE(last("save_info_completed")[0].as_bool());
    register_user();
    cs_->select_region("qingyun");
    cs_->get_save_info(0);
    Answer before = last("save_info_completed");
    // A slot without a save is a successful answer here too, with exists false and a time of 0.
    ASSERT_TRUE(before[0].as_bool());
    EXPECT_FALSE(before[2].as_dict().get_bool("exists"));
    EXPECT_EQ(before[2].as_dict().get_int("uploaded_at"), 0);
    // Sets the upload apart from the registration by 120 seconds, so that uploaded_at cannot match
    // by taking the wrong one of the two times.
    engine::Clock::advance(120);
    cs_->upload_save(0, Dictionary{{"player", Dictionary{{"level", 3}}}});
    ASSERT_TRUE(last("upload_completed")[0].as_bool());
    cs_->get_save_info(0);
    Answer after = last("save_info_completed");
    EXPECT_TRUE(after[2].as_dict().get_bool("exists"));
    EXPECT_EQ(after[2].as_dict().get_int("uploaded_at"), 1735689600 + 120);
    // Another region of the same account has its own.
    cs_->select_region("zixiao");
    cs_->get_save_info(0);
    EXPECT_FALSE(last("save_info_completed")[2].as_dict().get_bool("exists"));
}

}  // namespace
