#include <gtest/gtest.h>

#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Log.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popups.h"
#include "game/主界面/NPC交互弹框.h"
#include "game/战斗/单位/NPC.h"
#include "game/通用/通用Fixture.h"

using engine::LogChannel;
using engine::Node;

namespace {

class NPC交互弹框Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        registry_.add(NPC交互弹框::场景路径, [] { return new NPC交互弹框(); });
        registry_.add("场景/甲", [] { return new engine::Label("甲页", "甲"); });
        registry_.add("场景/乙", [] { return new engine::Label("乙页", "乙"); });
        registry_.add("场景/主城", [] { return new engine::Node2D("主城"); });
        registry_.add("场景/别处", [] { return new engine::Node2D("别处"); });
        打开("场景/主城");
    }

    // Opened the way an NPC opens it: under the root, then handed the page.
    NPC交互弹框* 打开弹框(std::string_view page) {
        auto* f = new NPC交互弹框();
        // Connected before the page is opened, so a close caused by a failing first page would be
        // counted too.
        f->已关闭.connect(engine::Callable(nullptr, "closed", [this] { ++closed; }));
        engine::Popups::add_to_root(f);
        f->打开页面(page);
        return f;
    }
    // Looks the frame up by node name. A null answer means that it has left the root, or that the
    // node of that name is of another type.
    NPC交互弹框* 在根下() {
        return dynamic_cast<NPC交互弹框*>(engine::Popups::root_child("NPC交互弹框"));
    }

    int closed = 0;
};

TEST_F(NPC交互弹框Test, ASecondPageReplacesTheFirst) {
    NPC交互弹框* f = 打开弹框("场景/甲");
    ASSERT_NE(f->页面(), nullptr);
    EXPECT_EQ(f->页面()->name(), "甲页");
    EXPECT_EQ(f->页面()->parent(), f->内容容器());
    f->打开页面("场景/乙");
    // The children are counted after a frame, so a replaced page whose removal waits for the
    // frame's end does not add to the count.
    frame();
    ASSERT_EQ(在根下(), f);
    ASSERT_EQ(f->内容容器()->child_count(), 1u);
    EXPECT_EQ(f->内容容器()->child(0)->name(), "乙页");
    EXPECT_EQ(f->页面(), f->内容容器()->child(0));
    EXPECT_EQ(closed, 0);
}

TEST_F(NPC交互弹框Test, AnUnloadablePathLogsClosesAndEmitsOnce) {
    NPC交互弹框* f = 打开弹框("场景/甲");
    logs().clear();
    f->打开页面("场景/没有");
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[NPC交互弹框] 页面加载失败: 场景/没有"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(f->页面(), nullptr) << "the old page went first";
    // Closing again after the failed load must not emit a second time: the count stays 1 through
    // the next frame.
    f->关闭();
    frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(在根下(), nullptr);
}

TEST_F(NPC交互弹框Test, ASceneSwitchClosesItAtItsNextFrameButStayingPutDoesNot) {
    打开弹框("场景/甲");
    frame(3);
    ASSERT_NE(在根下(), nullptr);
    EXPECT_EQ(closed, 0);
    tree().change_scene("场景/别处");
    frame(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(在根下(), nullptr);
}

TEST_F(NPC交互弹框Test, TheCloseButtonAndEscapeClose) {
    NPC交互弹框* f = 打开弹框("场景/甲");
    frame();
    ASSERT_EQ(f->关闭按钮()->name(), "关闭按钮");
    tap(f->关闭按钮());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(在根下(), nullptr);

    打开弹框("场景/乙");
    frame();
    key(engine::Key::ESCAPE);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(在根下(), nullptr);
}

TEST_F(NPC交互弹框Test, AnNPCOpensTheRealFrameWithItsPage) {
    registry_.add(NPC::NPC交互弹框路径, [] { return new NPC交互弹框(); });
    auto* npc = new NPC();
    当前场景()->add_child(npc);
    npc->打开NPC弹框("场景/甲");
    NPC交互弹框* f = 在根下();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->页面(), nullptr);
    EXPECT_EQ(f->页面()->name(), "甲页");
    EXPECT_NE(f->find_child("内容容器"), nullptr);
}

}  // namespace
