// The add-on's mailbox over the local stand-in: the list, a claim into the bag exactly once,
// refusals before asking, and the answer that lands after the panel closed.
#include "game/通用/邮件面板.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/LocalCloudSave.h"

using engine::Array;
using engine::Dictionary;

namespace {

class 邮件面板Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The order matters: the service must exist before the account is registered, and the
        // login must succeed before a region is selected.
        cs = 启用云存档();
        注册账号(cs, "Daoist_1", "secret88", false);
        cs->select_region("qingyun");
    }
    邮件面板* open() {
        auto* p = root()->add_child(new 邮件面板());
        frame(2);  // the list is asked for and answered
        return p;
    }
    // Gives null when the row has no claim button. The tests use that to see that a mail is
    // already claimed.
    static engine::Button* claim_button(邮件面板* p, std::string_view id) {
        return p->列表容器->get_node_as<engine::Button>("邮件_" + std::string(id) + "/内容/附件行/领取按钮");
    }
    // The stand-in's own record of the mail.
    Dictionary stored(std::string_view id) {
        // Stays an empty Dictionary if no mail has this id. The callback writes into this local by
        // reference, so the connection is one-shot and the answer must arrive within the frame()
        // below, before the function returns.
        Dictionary found;
        cs->mail_list_completed.connect(engine::Callable(this_, "peek", [&found, id](bool, std::string, Array list) {
            for (const auto& v : list)
                if (v.as_dict().get_string("id") == id) found = v.as_dict();
        }), engine::CONNECT_ONE_SHOT);
        cs->get_mail_list();
        frame();
        return found;
    }

    cloud::LocalCloudSave* cs = nullptr;
    // The object that the peek Callable is bound to.
    engine::Object holder;
    engine::Object* this_ = &holder;
};

TEST_F(邮件面板Test, TheWelcomeGiftIsClaimedIntoTheBagOnceAndASecondClaimIsRefused) {
    // Amounts are compared with what the player had before, so the test does not depend on the
    // starting stock.
    const int64_t stones = gd().获取灵石();
    const int64_t revive = count_of("revive_stone");
    // Two panels on the same mailbox: the one underneath still shows the gift as claimable.
    auto* under = open();
    auto* top = open();
    ASSERT_EQ(top->邮件().size(), 1u);
    EXPECT_EQ(top->状态标签->text(), "共 1 封邮件，1 封附件待领取");
    EXPECT_FALSE(top->空提示->is_visible());
    shot("邮件面板");
    tap(claim_button(top, "m1"));
    frame();
    EXPECT_EQ(gd().获取灵石(), stones + 5000);
    EXPECT_EQ(count_of("revive_stone"), revive + 2);
    EXPECT_EQ(claim_button(top, "m1"), nullptr);
    EXPECT_NE(top->列表容器->get_node("邮件_m1/内容/附件行/已领取"), nullptr);
    EXPECT_TRUE(logs().contains("[邮件] 领取附件：灵石 ×5000、复活石 ×2"));
    // The same panel knows it is claimed; the other one asks and the stand-in refuses.
    EXPECT_FALSE(top->_on_领取("m1"));
    EXPECT_EQ(top->状态标签->text(), "该邮件附件已领取");
    ASSERT_NE(claim_button(under, "m1"), nullptr);
    EXPECT_TRUE(under->_on_领取("m1"));
    frame(2);
    EXPECT_EQ(under->状态标签->text(), "该邮件附件已领取");
    EXPECT_EQ(gd().获取灵石(), stones + 5000);
    EXPECT_EQ(count_of("revive_stone"), revive + 2);
    EXPECT_EQ(claim_button(under, "m1"), nullptr) << "the refused panel lists the mailbox again";
    EXPECT_TRUE(stored("m1").get_bool("claimed"));
    // The bag shard holds the gift.
    EXPECT_NE(read_user_file(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_背包)).find("revive_stone"),
              std::string::npos);
}

TEST_F(邮件面板Test, AFullBagRefusesBeforeAskingAndTheMailStaysClaimable) {
    // The gift holds both 灵石 and 复活石. A full 材料 category has to stop all of it, which is why the
    // 灵石 amount is checked as well.
    fill_category("材料");
    record_events("提示信息");
    auto* p = open();
    const int64_t stones = gd().获取灵石();
    // False means refused on the spot. The stored mail is read back below to show that the mailbox
    // was not touched.
    EXPECT_FALSE(p->_on_领取("m1"));
    EXPECT_EQ(p->状态标签->text(), "背包空间不足，请整理背包后再领取");
    ASSERT_EQ(event_count("提示信息"), 1u);
    frame(2);
    EXPECT_FALSE(stored("m1").get_bool("claimed"));
    EXPECT_EQ(gd().获取灵石(), stones);
    EXPECT_NE(claim_button(p, "m1"), nullptr);
}

TEST_F(邮件面板Test, AClaimAnsweredAfterThePanelClosedStillReachesTheBag) {
    // Raised only now, because the registration in SetUp needs its answer within one step. Each
    // wait of 0.6 seconds below covers one answer at 0.5.
    cs->set_latency(0.5);
    auto* p = root()->add_child(new 邮件面板());
    advance(0.6);
    ASSERT_NE(claim_button(p, "m1"), nullptr);
    const int64_t revive = count_of("revive_stone");
    tap(claim_button(p, "m1"));
    EXPECT_TRUE(p->领取中());
    // A row may drop its button or disable it while the claim is pending; either one stops a
    // second tap.
    EXPECT_TRUE(claim_button(p, "m1") == nullptr || claim_button(p, "m1")->is_disabled());
    tap(p->关闭按钮);
    frame();
    EXPECT_EQ(root()->get_node("邮件面板"), nullptr);
    // The answer arrives with the panel already gone, so the gift must be paid without relying on
    // the panel.
    advance(0.6);
    EXPECT_EQ(count_of("revive_stone"), revive + 2);
}

TEST_F(邮件面板Test, ClaimAllTakesEveryAttachmentAndAnEmptiedMailboxSaysSo) {
    // Adds a second mail, m2, so claiming all must pay 5000 + 700 = 5700.
    ASSERT_TRUE(cs->send_mail("补偿", "服务器维护补偿", Array{Dictionary{{"type", "灵石"}, {"count", 700}}}));
    auto* p = open();
    ASSERT_EQ(p->邮件().size(), 2u);
    const int64_t stones = gd().获取灵石();
    tap(p->一键领取按钮);
    frame(4);
    EXPECT_EQ(gd().获取灵石(), stones + 5700);
    EXPECT_TRUE(p->一键领取按钮->is_disabled());
    for (const char* id : {"m1", "m2"}) {
        auto* del = p->列表容器->get_node_as<engine::Button>(std::string("邮件_") + id + "/内容/附件行/删除按钮");
        ASSERT_NE(del, nullptr) << id;
        // Emitting the signal skips hit testing, so the row's place in the list does not matter.
        // The button is looked up again for each mail, after the frames in which the previous
        // deletion is answered and the list rebuilt.
        del->pressed.emit();
        frame(3);
    }
    EXPECT_TRUE(p->邮件().empty());
    EXPECT_TRUE(p->空提示->is_visible());
    EXPECT_EQ(p->空提示->text(), "暂无邮件");
    shot("邮件面板_空");
}

}  // namespace
