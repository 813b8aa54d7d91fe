/*
 * Checks how controls get their look and whether they stay inside their room. Style boxes are
 * tested first as plain geometry, then through the draw commands a panel records. Theme lookups,
 * captions and overlong labels follow, and the last test walks a whole gallery scene. Changes to
 * size or text need a frame before they are read, and drawing needs update_draw before the draw
 * list is looked at.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScreen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxEmpty.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/UiGallery.h"

using namespace engine;
using ui_test::UiTestScreen;

TEST(StyleBoxFlat, RadiiAreCutToTheRectangle) {
    double r[4] = {50, 50, 10, 0};
    StyleBoxFlat::fit_radii({0, 0, 60, 200}, r);
    // One factor, 60 / 100, applies to all four corners so their proportions stay. The third
    // becomes 6 although its own sides had room for 10.
    EXPECT_DOUBLE_EQ(r[0], 30);  // the top side holds 50 + 50 in 60 px: scaled by 0.6
    EXPECT_DOUBLE_EQ(r[1], 30);
    EXPECT_DOUBLE_EQ(r[2], 6);
    std::vector<Vec2> pts;
    double q[4] = {10, 0, 10, 0};
    StyleBoxFlat::rounded_outline({0, 0, 100, 50}, q, 4, pts);
    // Four segments need five points per corner. Square corners also give five, so the count is 4
    // * 5 whatever the radii.
    ASSERT_EQ(pts.size(), 20u);
    EXPECT_NEAR(pts.front().x, 0, 1e-9);  // starts on the left edge of the top-left arc
    EXPECT_NEAR(pts.front().y, 10, 1e-9);
    EXPECT_NEAR(pts[4].y, 0, 1e-9);       // ends on the top edge
    for (const Vec2& p : pts) {
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 100 + 1e-9);
        EXPECT_GE(p.y, -1e-9);
        EXPECT_LE(p.y, 50 + 1e-9);
    }
}

TEST(StyleBoxFlat, DrawsBodyBorderAndShadowAndCopiesIndependently) {
    UiTestScreen s;
    auto* p = s.add(new Panel("P"));
    p->set_rect({10, 10, 200, 100});
    auto style = StyleBoxFlat::make_rounded(Color(0.1, 0.1, 0.1, 0.8), 12, 2, Color(1, 0.84, 0));
    style->set_shadow_size(6);
    style->set_shadow_offset({0, 3});
    p->set_style(style);
    s.frame();
    p->update_draw();
    const DrawList& dl = p->draw_list();
    ASSERT_GE(dl.count(DrawOp::ROUNDED_RECT), 2u);  // shadow core and body
    EXPECT_GT(dl.count(DrawOp::POLYGON), 8u);        // the soft shadow edge
    // The body comes after the shadow, so it is the last command and covers the shadow's core.
    const DrawCommand& body = dl.commands().back();
    EXPECT_EQ(body.op, DrawOp::ROUNDED_RECT);
    EXPECT_FLOAT_EQ(body.width, 2);
    EXPECT_FLOAT_EQ(body.corners[0], 12);
    // 0.8 * 255 = 204.
    EXPECT_EQ(body.color.a8(), 204);  // alpha kept
    // Content margins default to the borders.
    EXPECT_EQ(style->content_margin(SIDE_LEFT), 2);
    auto copy = style->copy();
    copy->set_bg_color(Color(1, 0, 0));
    // A copy must not share its fields with the source, or recolouring one panel would recolour
    // others.
    EXPECT_NE(style->bg_color(), copy->bg_color());
    // Editing the style in use redraws the panel; unequal borders draw a ring.
    p->update_draw();
    // This shows that drawing cleared the mark, so the pending redraw below can only come from the
    // border change.
    EXPECT_FALSE(p->redraw_pending());
    style->set_border_width(SIDE_LEFT, 6);
    EXPECT_TRUE(p->redraw_pending());
    p->update_draw();
    EXPECT_GT(p->draw_list().count(DrawOp::POLYGON), 20u);
}

TEST(Theme, OverridesWinOverAncestorThemesOverDefaults) {
    UiTestScreen s;
    auto theme = std::make_shared<Theme>();
    theme->set_color("Label", "font_color", Color(0, 1, 0));
    theme->set_font_size("Label", "font_size", 30);
    auto* holder = s.add(new Control("Holder"));
    holder->set_theme(theme);
    auto* inner = holder->add_child(new Label("L", "字"));
    auto* plain = s.add(new Label("Plain", "字"));
    EXPECT_EQ(inner->get_theme_color("font_color"), Color(0, 1, 0));
    EXPECT_EQ(inner->get_theme_font_size(), 30);
    // This label is not under the holder, so the holder's theme does not reach it and the default
    // applies.
    EXPECT_EQ(plain->get_theme_color("font_color"), UiColors::TEXT);
    inner->add_theme_color_override("font_color", Color(1, 0, 0));
    EXPECT_EQ(inner->get_theme_color("font_color"), Color(1, 0, 0));
    inner->remove_theme_color_override("font_color");
    // Removing the override uncovers the ancestor's colour again, not the default one.
    EXPECT_EQ(inner->get_theme_color("font_color"), Color(0, 1, 0));
    // A button styled by a screen in some states keeps that look in the others.
    auto* b = s.add(new Button("B", "页"));
    auto gold = StyleBoxFlat::make_rounded(UiColors::GOLD, 8);
    b->add_theme_stylebox_override("normal", gold);
    s.frame();
    // Moving with no button held only hovers. The hover state has no style box of its own here, so
    // the normal one has to stand in for the default theme's.
    s.move(b->screen_rect().center(), {0, 0}, false);
    EXPECT_EQ(b->current_style(), gold);
    s.press(b->screen_rect().center());
    EXPECT_EQ(b->current_style(), gold);  // and a press overlay is drawn over it
    b->update_draw();
    // A rectangle as the last command, not the caption's text, shows that the overlay was added
    // after the caption.
    EXPECT_EQ(b->draw_list().commands().back().op, DrawOp::ROUNDED_RECT);
    s.release(b->screen_rect().center());
}

TEST(Button, ACaptionOfSeveralLinesIsDrawnLineUnderLine) {
    UiTestScreen s;
    auto* b = s.add(new Button("B", "名称：编号\n    描述文字"));
    b->set_alignment(HAlign::LEFT);
    b->set_rect({0, 0, 360, 80});
    s.frame();
    // The minimum height must grow with the number of lines, or a container would give the button
    // room for one.
    EXPECT_GE(b->minimum_size().y, 2 * Font::shared().line_height(b->get_theme_font_size()));
    b->update_draw();
    // These point into the button's draw list, so the button must not be redrawn while they are in
    // use.
    std::vector<const DrawCommand*> texts;
    for (const DrawCommand& c : b->draw_list().commands())
        if (c.op == DrawOp::TEXT) texts.push_back(&c);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "名称：编号");
    EXPECT_EQ(texts[1]->text, "    描述文字");
    EXPECT_GT(texts[1]->a.y, texts[0]->a.y);
    // Both lines start at the same x because the indent is part of the text: the leading spaces
    // are kept, not trimmed.
    EXPECT_DOUBLE_EQ(texts[1]->a.x, texts[0]->a.x);
    // One line apart, the two-line block in the middle of the button's height.
    const int fs = b->get_theme_font_size();
    const double lh = Font::shared().line_height(fs);
    EXPECT_DOUBLE_EQ(texts[1]->a.y - texts[0]->a.y, lh);
    // The text position is a baseline, so taking off the ascent gives the top of the first line.
    // One line height further down is the middle of the block, which should be half of the 80 px
    // button.
    EXPECT_NEAR(texts[0]->a.y - Font::shared().ascent(fs) + lh, 40, 2);
}

TEST(Label, LongTextNeverSpillsWhenAskedToFit) {
    UiTestScreen s;
    auto* l = s.add(new Label("L", "传说品质·九天玄火焚天剑"));
    l->set_text_overrun(TextOverrun::ELLIPSIS);
    l->set_rect({0, 0, 120, 40});
    s.frame();
    l->update_draw();
    ASSERT_EQ(l->draw_list().count(DrawOp::TEXT), 1u);
    const DrawCommand& t = l->draw_list().commands().back();
    // The draw command holds the shortened text, so the cut is made before drawing and not by
    // clipping.
    EXPECT_NE(t.text.find("…"), std::string::npos);
    l->set_text_overrun(TextOverrun::SHRINK);
    s.frame();
    // Shrinking changes only the size used for drawing; the font size that was asked for stays
    // readable.
    EXPECT_LT(l->drawn_font_size(), l->font_size());
    // Without overrun the label asks for the room of its text.
    l->set_text_overrun(TextOverrun::NONE);
    s.frame();
    // The text's own width now counts as a minimum and pushes the label past the 120 px it was
    // given.
    EXPECT_GT(l->size().x, 120);
}

TEST(UiGallery, EveryControlFitsTheScreen) {
    UiTestScreen s;
    UiGallery::register_scene();
    Node* g = SceneRegistry::global().instantiate(UiGallery::kSceneName);
    ASSERT_TRUE(g);
    s.tree.root()->add_child(g);
    s.frame(3);
    // Walks the tree with a stack instead of recursion. Hidden controls are not measured, but
    // their children are still visited and tested for themselves.
    std::vector<Node*> stack{g};
    int controls = 0;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        auto* c = dynamic_cast<Control*>(n);
        if (c && c->is_visible_in_tree()) {
            ++controls;
            Rect2 r = c->screen_rect();
            // Only the width is checked, against the 720 px screen with half a pixel for rounding.
            EXPECT_LE(r.end().x, 720.5) << c->path();
            EXPECT_GE(r.position.x, -0.5) << c->path();
        }
        // What a scroll area holds may lie outside it (it is clipped there).
        if (dynamic_cast<ScrollContainer*>(n)) continue;
        for (Node* k : n->children()) stack.push_back(k);
    }
    // Keeps the test from passing on an empty or mostly hidden gallery, where the loop would have
    // nothing to measure.
    EXPECT_GT(controls, 60);
}
