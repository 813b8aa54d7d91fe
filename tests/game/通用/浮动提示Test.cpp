/*
 * Checks a short message that appears over a host node, holds, fades out and then frees itself.
 * The tests call 显示 on a small popup, on a dialog or on the root, and move time on with frame and
 * advance, so a message's age is the sum of those steps. A Weak handle taken while the node lives
 * tells later whether it is gone, when the raw pointer may no longer be used. message_in reaches
 * the message whether 显示 returned it directly or inside a canvas layer.
 */
#include "game/通用/浮动提示.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/UiLayout.h"
#include "game/自动加载/加载界面.h"
#include "game/通用/确认弹框.h"
#include "game/通用/通用Fixture.h"

using engine::Weak;

namespace {

class 浮动提示Test : public test::通用Fixture {
protected:
    // A popup-like container host with a button filling it.
    engine::PanelContainer* popup() {
        // The host is placed off the middle of the screen on purpose: its centre is x 100 + 200 =
        // 300 and y 300 + 150 = 450, while the screen's is 360, 640. A message centred on the
        // wrong one of the two therefore shows up in the centring check.
        auto* p = root()->add_child(new engine::PanelContainer("弹框"));
        p->set_position({100, 300});
        p->set_size({400, 300});
        button = p->add_child(new engine::Button("按钮", "确定"));
        button->pressed.connect(engine::Callable(nullptr, "pressed", [this] { ++presses; }));
        // The frame lays the container out, so button->size() and the button's screen rectangle
        // are valid as soon as popup() returns.
        frame();
        return p;
    }
    // The node itself is tried first, then a child named 浮动提示, which covers a message wrapped in a
    // layer. A null node gives null, so callers can assert on the result.
    static 浮动提示* message_in(engine::Node* n) {
        if (auto* m = dynamic_cast<浮动提示*>(n)) return m;
        return n ? dynamic_cast<浮动提示*>(n->find_child("浮动提示")) : nullptr;
    }
    engine::Button* button = nullptr;
    int presses = 0;
};

TEST_F(浮动提示Test, ShowsCentredOverItsHostHoldsFadesAndIsFreed) {
    auto* host = popup();
    // Taken before the message is added, to show later that a new child in the container does not
    // squeeze the button.
    const engine::Vec2 button_size = button->size();
    engine::Node* n = 浮动提示::显示(host, "背包空间不足，无法分解");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->parent(), host);
    浮动提示* msg = message_in(n);
    ASSERT_NE(msg, nullptr);
    const Weak<engine::Node> weak(n);
    frame();
    ASSERT_NE(msg->文字(), nullptr);
    EXPECT_EQ(msg->文字()->text(), "背包空间不足，无法分解");
    const engine::Rect2 text = msg->文字()->screen_rect();
    const engine::Rect2 box = host->screen_rect();
    EXPECT_NEAR(text.center().x, box.center().x, 1.0);
    EXPECT_NEAR(text.center().y, box.center().y, 1.0);
    // The container leaves it alone: the button keeps its room.
    EXPECT_EQ(button->size(), button_size);

    // The three advances bring the age to about 0.7, 0.95 and 1.15 seconds, which fall in the
    // hold, in the fade and after the end. Changing the default times means moving these points
    // with them.
    advance(0.7);
    EXPECT_DOUBLE_EQ(msg->modulate().a, 1.0) << "held";
    advance(0.25);
    EXPECT_GT(msg->modulate().a, 0.0);
    EXPECT_LT(msg->modulate().a, 1.0) << "fading";
    advance(0.2);
    EXPECT_FALSE(weak.valid()) << "freed after about 1.1 s";
}

TEST_F(浮动提示Test, OverADialogItsTextSitsOnADarkBandDrawnUnderIt) {
    auto* dialog = root()->add_child(确认弹框::创建("分解装备", "确定要分解【玄铁剑】吗？\n分解后获得 60 灵石，且无法恢复。",
                                                   engine::Callable(nullptr, "确认", [] {})));
    frame(2);
    // One short text and one long one, so the band is measured against different text sizes.
    for (const char* text : {"强化成功！当前+1", "背包空间不足，请整理背包后再领取，领取失败的奖励会保留到明天"}) {
        SCOPED_TRACE(text);
        engine::Node* n = 浮动提示::显示(dialog, text);
        ASSERT_NE(n, nullptr);
        frame(2);
        // Drawn after the dialog's own content, and its band before its text.
        EXPECT_EQ(n->index(), int64_t(dialog->child_count()) - 1);
        浮动提示* msg = message_in(n);
        engine::Panel* band = msg->背板();
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->is_visible_in_tree());
        // Among siblings the lower index is drawn first, so the band must come before the text or
        // it would cover it.
        EXPECT_LT(band->index(), msg->文字()->index());
        // Brings the band's draw list up to date before it is read on the next line.
        band->update_draw();
        EXPECT_FALSE(band->draw_list().empty()) << "the band is drawn";
        auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(band->get_theme_stylebox("panel"));
        ASSERT_NE(style, nullptr);
        EXPECT_GE(style->bg_color().a, 0.85);
        EXPECT_LT(std::max({style->bg_color().r, style->bg_color().g, style->bg_color().b}), 0.1) << "dark";
        // The band wraps every line of the text, and stays on the dialog's screen.
        const engine::Rect2 t = msg->文字()->screen_rect();
        const engine::Rect2 r = band->screen_rect();
        EXPECT_LE(r.position.x, t.position.x - 8);
        EXPECT_GE(r.end().x, t.end().x + 8);
        EXPECT_LE(r.position.y, t.position.y - 4);
        EXPECT_GE(r.end().y, t.end().y + 4);
        EXPECT_GE(r.position.x, 0);
        // 720 is the screen width that the fixture sets.
        EXPECT_LE(r.end().x, 720);
        // At least 20 pixels are asked for each line, so a text of two lines must be 40 or more
        // high. A label that kept the height of one line would let the band checks above pass
        // while its text spilled out.
        EXPECT_GE(t.size.y, double(msg->文字()->line_count()) * 20) << "the text's height holds its lines";
        // Freed before the next text, so each pass sees the dialog with a single message on it.
        n->queue_free();
        frame();
    }
}

TEST_F(浮动提示Test, TakesNoInput) {
    auto* host = popup();
    浮动提示::显示(host, "提示");
    frame();
    // The button fills the popup and the message is centred on it, so this tap lands right where
    // the message lies. The press counts only if the message lets the pointer through.
    tap(button);
    EXPECT_EQ(presses, 1);
}

TEST_F(浮动提示Test, OptionsSetTheLookAndTheTimes) {
    auto* host = popup();
    浮动提示::选项 o;
    o.颜色 = engine::Color(0.349, 0.816, 0.478);
    o.字号 = 20;
    o.描边 = 0;
    // Hold and fade add up to 0.3 seconds, so the 0.4 advanced below is past the end, while a
    // message with the default times would still be alive.
    o.停留秒 = 0.2;
    o.淡出秒 = 0.1;
    engine::Node* n = 浮动提示::显示(host, "升级成功！", o);
    const Weak<engine::Node> weak(n);
    engine::Label* label = message_in(n)->文字();
    EXPECT_EQ(label->get_theme_font_size("font_size"), 20);
    EXPECT_EQ(label->get_theme_color("font_color"), o.颜色);
    advance(0.4);
    EXPECT_FALSE(weak.valid());
}

TEST_F(浮动提示Test, NothingWithoutHostOrText) {
    EXPECT_EQ(浮动提示::显示(nullptr, "提示"), nullptr);
    // An empty text must return null and also leave the tree as it was, so the child count is
    // compared around the call.
    const size_t before = root()->child_count();
    EXPECT_EQ(浮动提示::显示(root(), ""), nullptr);
    EXPECT_EQ(root()->child_count(), before);
}

TEST_F(浮动提示Test, SeveralAtOnceAndAnEarlyFreeLeavesNothingBehind) {
    auto* host = popup();
    const Weak<engine::Node> first(浮动提示::显示(host, "一"));
    const Weak<engine::Node> second(浮动提示::显示(host, "二"));
    frame();
    EXPECT_TRUE(first.valid());
    EXPECT_TRUE(second.valid());
    // Replacing is the caller's choice: it frees the earlier one itself.
    first.get()->queue_free();
    frame();
    EXPECT_FALSE(first.valid());
    // 1.2 seconds outlasts the default life, so the second message must end by itself although the
    // first was freed early.
    advance(1.2);
    EXPECT_FALSE(second.valid());
}

TEST_F(浮动提示Test, OnALayerOfItsOwnOverTheRootItOutlivesTheLoadingScreensSweep) {
    auto* host = popup();
    浮动提示::选项 o;
    o.绘制层 = 50;
    engine::Node* n = 浮动提示::显示(root(), "兑换成功", o);
    // With 绘制层 set, the returned node is the canvas layer and the message sits inside it. Freeing
    // or watching the message from outside goes through the layer.
    auto* layer = dynamic_cast<engine::CanvasLayer*>(n);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->layer(), 50);
    EXPECT_EQ(layer->parent(), root());
    frame();
    // Centred over the screen when the host is no control.
    const engine::Rect2 text = message_in(n)->文字()->screen_rect();
    EXPECT_NEAR(text.center().x, 360, 1.0);
    EXPECT_NEAR(text.center().y, 640, 1.0);

    const Weak<engine::Node> weak(n);
    const Weak<engine::Node> popup_weak(host);
    // The sweep is run with both nodes under the root: the popup as a plain control, the message
    // inside its layer. It must take the first and spare the second.
    loading().清理残留弹框();
    frame();
    EXPECT_FALSE(popup_weak.valid()) << "the leftover popup goes";
    EXPECT_TRUE(weak.valid()) << "the message stays";
    advance(1.2);
    EXPECT_FALSE(weak.valid());
}

}  // namespace
