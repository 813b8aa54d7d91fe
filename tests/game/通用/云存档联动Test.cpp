// The redeem-code dialog and the daily sign-in against the add-on's local stand-in, which
// answers at the end of the frame as a server would a little later.
#include <gtest/gtest.h>

#include "game/通用/兑换码弹框.h"
#include "game/通用/每日签到.h"
#include "game/通用/签到网格布局.h"
#include "game/通用/通用Fixture.h"
#include "game/自动加载/全局数据.h"
#include "platform/LocalCloudSave.h"

namespace {

class 云存档联动Test : public test::通用Fixture {
protected:
    // The base SetUp has to run first, since root() is used right after it. Registration is
    // answered only at the end of a frame, so the login is asserted after frame().
    void SetUp() override {
        通用Fixture::SetUp();
        cs = root()->add_child(new cloud::LocalCloudSave());
        cs->set_latency(0);
        cs->set_hash_rounds(20);
        cs->register_account("tester", "secret123", false);
        frame();
        ASSERT_TRUE(cs->is_logged_in());
    }
    cloud::LocalCloudSave* cs = nullptr;
};

TEST_F(云存档联动Test, AGiftCodeOfTheAddOnIsGrantedOnce) {
    auto* d = root()->add_child(new 兑换码弹框());
    frame();
    d->输入框->set_text(" zelvoran ");
    tap(d->确认按钮);
    // The answer arrives with this frame; before it the label does not yet hold the result. The
    // spaces around the code must not matter.
    frame();
    EXPECT_EQ(d->结果标签->text(), "[云端新手礼包] 兑换成功！奖励已发放");
    EXPECT_EQ(gd().获取灵石(), 20000);
    EXPECT_EQ(count_of("revive_stone"), 3);

    tap(d->确认按钮);
    frame();
    EXPECT_EQ(d->结果标签->text(), "该兑换码已使用");
    EXPECT_EQ(gd().获取灵石(), 20000);
    // A refused code must release the button again, or the dialog could not be used for another
    // one.
    EXPECT_FALSE(d->确认按钮->is_disabled());
}

TEST_F(云存档联动Test, TheOnlineSignInClaimsOneDay) {
    auto* s = root()->add_child(new 每日签到());
    frame(2);
    EXPECT_EQ(s->领取按钮->text(), "签到领取");
    tap(s->领取按钮);
    frame(3);
    EXPECT_EQ(s->领取按钮->text(), "今日已签到");
    EXPECT_GT(gd().获取灵石(), 0);
    bool claimed = false;
    // The container may hold other nodes as well, so the cast picks out the day cells and day 1 is
    // found by its number, not its position.
    for (engine::Node* n : s->天数容器->children()) {
        if (auto* c = dynamic_cast<签到网格布局*>(n); c != nullptr && c->get_day() == 1) claimed = c->is_claimed();
    }
    EXPECT_TRUE(claimed);
}

}  // namespace
