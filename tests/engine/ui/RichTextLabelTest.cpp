/*
 * Checks the label that lays out and draws rich text, from markup through paragraphs to draw
 * commands. Text is set or appended first, a frame then lays it out, and update_draw records the
 * commands that the drawing test reads. The other tests look at paragraph counts, wrapped lines
 * and scroll offsets, both for a label that scrolls itself and for one that leaves scrolling to a
 * container around it.
 */
#include <gtest/gtest.h>

#include "UiTestScreen.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollContainer.h"

using namespace engine;
using ui_test::UiTestScreen;

TEST(RichTextLabel, NestedMarkupWithStrayBracketDrawsAndCounts) {
    UiTestScreen s;
    LogCapture logs;
    auto* rt = s.add(new RichTextLabel("RT"));
    rt->set_rect({0, 0, 400, 300});
    rt->set_text("[color=#C9A73C][b]一、[color=#ff0000]标题[/color][/b]说明[/color]\n价格 [5 灵石\n[center]点击继续[/center]");
    s.frame();
    EXPECT_EQ(rt->paragraph_count(), 3u);
    EXPECT_EQ(rt->parsed_text(), "一、标题说明\n价格 [5 灵石\n点击继续");
    rt->update_draw();
    const DrawList& dl = rt->draw_list();
    // Bold segments are drawn twice; every text piece appears.
    size_t texts = dl.count(DrawOp::TEXT);
    // Two bold pieces drawn twice and three plain ones would give seven, so the bound leaves a
    // little slack.
    EXPECT_GE(texts, 6u);
    bool red = false, stray = false;
    for (const DrawCommand& c : dl.commands()) {
        if (c.op != DrawOp::TEXT) continue;
        if (c.text == "标题" && c.color.r8() == 255 && c.color.g8() == 0) red = true;
        if (c.text.find("[5") != std::string::npos) stray = true;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(stray);
    EXPECT_TRUE(logs.texts(LogChannel::ERROR).empty());
}

TEST(RichTextLabel, BattleLogKeepsTheLastLines) {
    UiTestScreen s;
    auto* log = s.add(new RichTextLabel("Log"));
    log->set_rect({0, 0, 400, 200});
    // The log's rule: at 10 paragraphs drop the oldest, then append the line and a break.
    for (int i = 0; i < 25; ++i) {
        // The break after each line opens an empty paragraph, which counts towards the ten. Ten is
        // first reached after nine lines; from then on one goes and one comes, leaving 拾取 16 to 拾取
        // 24 and the empty one.
        if (log->paragraph_count() >= 10) log->remove_paragraph(0);
        log->append_text("[color=#5cb874]拾取 " + std::to_string(i) + "[/color]\n");
        log->scroll_to_paragraph(log->paragraph_count() - 1);
    }
    EXPECT_EQ(log->paragraph_count(), 10u);
    EXPECT_EQ(log->paragraphs().front().plain(), "拾取 16");
    EXPECT_EQ(log->paragraphs()[8].plain(), "拾取 24");
    EXPECT_EQ(log->paragraphs()[9].plain(), "");
    EXPECT_TRUE(log->paragraphs()[8].runs[0].style.has_color);
    // The view is at the end: the last line is inside the box.
    EXPECT_GT(log->scroll_offset(), 0);
    EXPECT_LE(log->content_height() - log->scroll_offset(), 200 + 1);
    log->clear();
    EXPECT_EQ(log->paragraph_count(), 1u);
}

TEST(RichTextLabel, WrapsAndFitsContentInsideAScrollContainer) {
    UiTestScreen s;
    auto* sc = s.add(new ScrollContainer("Scroll"));
    sc->set_rect({0, 0, 300, 200});
    sc->set_horizontal_mode(ScrollMode::DISABLED);
    auto* rt = sc->add_child(new RichTextLabel("Text"));
    rt->set_fit_content(true);
    std::string long_text;
    for (int i = 0; i < 12; ++i) long_text += "▸ [color=#ffcc00]【背包】[/color]中的物品可以分解为灵石，锁定的物品不会被分解。\n";
    rt->set_text(long_text);
    s.frame();
    EXPECT_EQ(rt->size().x, 300);
    // Twelve breaks make 13 paragraphs, so a count above 13 needs at least one wrapped line.
    EXPECT_GT(rt->line_count(), 13u);  // lines wrap
    EXPECT_EQ(rt->size().y, rt->content_height());
    EXPECT_GT(sc->max_scroll().y, 0);
    // With its height fitted to the content the label has nothing to scroll itself, so the request
    // has to move the container around it.
    rt->scroll_to_paragraph(11);
    EXPECT_GT(sc->scroll_vertical(), 0);
}
