/*
 * Covers the privacy page from its text to the screen that follows it. The first tests need no
 * scene: they turn policy lines into markup and choose between the packaged file and the built-in
 * text. The others start the page through the startup fixture, with or without a stored agreement,
 * and follow it by its scene path and the log. Agreement lives in settings.cfg, so what a test
 * writes there beforehand decides whether the policy appears, and the run mode decides between the
 * login page and the main screen.
 */
#include "game/主界面/隐私政策.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Strings.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "game/主界面/主场景.h"
#include "game/主界面/启动路线Fixture.h"
#include "game/主界面/登录页面.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

namespace {

using test::启动路线Fixture;

TEST(隐私政策标记, EachLineTakesTheFirstRuleThatFits) {
    struct Case {
        const char* line;
        const char* markup;
    };
    // The near misses mark the limits of the rules. A divider needs two ─ at the start, headings
    // are counted from 一 to 八 so that 九 is plain text, and a centred line such as the greeting
    // must match as a whole. Surrounding blanks are dropped before a rule is tried, and markup
    // inside a line passes through unchanged.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"━━━━", "[color=#8B732A]━━━━[/color]"},
        {"──分隔", "[color=#8B732A]──分隔[/color]"},
        {"─单线开头", "[color=#CCC5B5]─单线开头[/color]"},
        {"  一、信息收集", "[color=#C9A73C][b]一、信息收集[/b][/color]"},
        {"八、附则", "[color=#C9A73C][b]八、附则[/b][/color]"},
        {"九、其他", "[color=#CCC5B5]九、其他[/color]"},
        {"感谢您选择《Zelvoran》！", "[center][color=#E0D5C2]感谢您选择《Zelvoran》！[/color][/center]"},
        {"在您使用本游戏前，请仔细阅读本隐私政策。",
         "[center][color=#E0D5C2]在您使用本游戏前，请仔细阅读本隐私政策。[/color][/center]"},
        {"点击下方按钮", "[center][color=#E0D5C2]点击下方按钮[/color][/center]"},
        {"感谢您选择《Zelvoran》！以及更多", "[color=#CCC5B5]感谢您选择《Zelvoran》！以及更多[/color]"},
        {"普通段落\t", "[color=#CCC5B5]普通段落[/color]"},
        {"已有[b]标记[/b]", "[color=#CCC5B5]已有[b]标记[/b][/color]"},
    };
    for (const Case& c : cases) EXPECT_EQ(隐私政策::转换政策行(c.line), c.markup) << c.line;
}

TEST(隐私政策标记, LinesAreJoinedAgainAndEmptyLinesStayEmpty) {
    // The carriage return must go, or it would end up inside the heading's markup; the empty line
    // between the two keeps its place.
    EXPECT_EQ(隐私政策::生成政策标记("一、甲\r\n\n乙"),
              "[color=#C9A73C][b]一、甲[/b][/color]\n\n[color=#CCC5B5]乙[/color]");
}

TEST(隐私政策标记, TheBuiltInTextHasItsShape) {
    const std::vector<std::string> lines = engine::str::split(隐私政策::内置政策文本(), "\n");
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines.front(), "感谢您选择《Zelvoran》！");
    EXPECT_EQ(lines[2], "在您使用本游戏前，请仔细阅读本隐私政策。");
    // Counts characters and not bytes, since a Chinese character takes three bytes in UTF-8.
    EXPECT_EQ(engine::str::utf8_length(lines[4]), 27u);
    EXPECT_TRUE(engine::str::begins_with(lines.back(), "点击"));
    EXPECT_NE(lines.back().find("同意并继续"), std::string::npos);
    int headings = 0, dividers = 0, paragraph_lines = 0;
    for (const std::string& l : lines) {
        const std::string m = 隐私政策::转换政策行(l);
        // The leading colour tells which rule a line took. Centred and empty lines match none of
        // the three and stay uncounted: 6 + 7 + 7 leaves 24 of the 44 lines.
        if (engine::str::begins_with(m, "[color=#C9A73C]")) ++headings;
        else if (engine::str::begins_with(m, "[color=#8B732A]")) ++dividers;
        else if (engine::str::begins_with(m, "[color=#CCC5B5]")) ++paragraph_lines;
    }
    EXPECT_EQ(headings, 6);
    EXPECT_EQ(dividers, 7);
    EXPECT_EQ(paragraph_lines, 7);  // the data-safety section has two
}

TEST(隐私政策文本, PackagedFileOrTheBuiltInText) {
    const std::string dir = test::make_temp_dir("res");
    engine::Resources::set_root(dir);
    EXPECT_EQ(隐私政策::读取政策文本(), 隐私政策::内置政策文本());  // missing
    std::filesystem::create_directories(dir + "/数据");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it. Blanks and line breaks alone count as no text.
    std::ofstream(dir + "/数据/隐私政策.txt") << "  \n\n";
    EXPECT_EQ(隐私政策::读取政策文本(), 隐私政策::内置政策文本());  // empty
    // The three leading bytes are a UTF-8 byte order mark, which must not reach the first line, or
    // the greeting would no longer match its rule.
    std::ofstream(dir + "/数据/隐私政策.txt") << "\xEF\xBB\xBF感谢您选择《Zelvoran》！\n一、自定义";
    EXPECT_EQ(隐私政策::读取政策文本(), "感谢您选择《Zelvoran》！\n一、自定义");
    // Goes first, so that later tests do not look for resources in a folder that has been removed.
    engine::Resources::reset_root();
    std::filesystem::remove_all(dir);
}

class 隐私政策Test : public 启动路线Fixture {};

TEST_F(隐私政策Test, AFreshFolderShowsThePolicy) {
    打开(隐私政策::场景路径);
    auto* page = 场景<隐私政策>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->已显示政策());
    EXPECT_TRUE(logs().contains("[启动流程] 主场景-隐私政策"));
    EXPECT_TRUE(logs().contains("[启动流程] 主场景-隐私政策：未同意政策，显示政策内容"));
    const std::string text = page->政策内容()->text();
    EXPECT_NE(text.find("[center][color=#E0D5C2]感谢您选择《Zelvoran》！[/color][/center]"), std::string::npos);
    EXPECT_NE(text.find("[color=#C9A73C][b]一、"), std::string::npos);
    EXPECT_FALSE(engine::UserDir::exists("settings.cfg"));
    step(30);
    EXPECT_EQ(当前场景(), page);  // it waits for the player
    截图("隐私政策");
}

TEST_F(隐私政策Test, AgreeingWritesAFreshSettingsFileAndEntersTheMainScreenOffline) {
    // The file has a privacy section without the agreed key, which counts as not agreed, and
    // foreign entries whose fate is checked below.
    engine::UserDir::write_atomic("settings.cfg", "[privacy]\nother=1\n[audio]\nvolume=3\n");
    打开(隐私政策::场景路径);
    ASSERT_TRUE(场景<隐私政策>()->已显示政策());  // the section without "agreed"
    tap(场景<隐私政策>()->同意按钮());
    step(1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_NE(场景<主场景>(), nullptr);
    engine::ConfigFile cfg;
    ASSERT_EQ(cfg.load("settings.cfg"), engine::ReadStatus::OK);
    EXPECT_TRUE(cfg.get_bool("privacy", "agreed"));
    // Agreeing writes a new file instead of adding to the old one, so the audio section and the
    // other key are gone.
    EXPECT_EQ(cfg.sections(), std::vector<std::string>{"privacy"});
    EXPECT_EQ(cfg.keys("privacy"), std::vector<std::string>{"agreed"});
    EXPECT_TRUE(logs().contains("[启动流程] 跳转登录页面：单机模式=true"));
    EXPECT_TRUE(logs().contains("[启动流程] 单机模式，直接进入主场景"));
}

TEST_F(隐私政策Test, AnAgreedStartPassesWithinOneFrame) {
    写入同意();
    // Changes the scene directly so that the frames can be counted: the first step brings the page
    // in, the second must already reach the main screen.
    tree().change_scene(隐私政策::场景路径);
    step(1);
    ASSERT_NE(当前场景(), nullptr);
    step(1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_TRUE(logs().contains("[启动流程] 主场景-隐私政策：已同意政策，跳转登录页面"));
    EXPECT_FALSE(logs().contains("显示政策内容"));
}

TEST_F(隐私政策Test, TheOfflineModeSkipsThePackagedLoginPage) {
    写入同意();
    // Makes sure that the login page could be opened, so that skipping it is due to the offline
    // mode alone.
    ASSERT_TRUE(registry_.has(登录页面::场景路径));
    打开(隐私政策::场景路径);
    step(1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
}

TEST_F(隐私政策Test, OtherModesGoToTheLoginPageOrStraightInWithoutIt) {
    写入同意();
    gd().运行模式 = "联网";
    打开(隐私政策::场景路径);
    step(1);
    EXPECT_EQ(场景路径(), 登录页面::场景路径);
    EXPECT_TRUE(logs().contains("[启动流程] 进入登录页面"));

    // Without its registration the page counts as missing, and the start must go on to the main
    // screen instead of stopping there.
    registry_.remove(登录页面::场景路径);
    打开(隐私政策::场景路径);
    step(1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    EXPECT_TRUE(logs().contains("[启动流程] 登录页面不存在，直接进入主场景"));
}

TEST_F(隐私政策Test, DisagreeingQuits) {
    打开(隐私政策::场景路径);
    tap(场景<隐私政策>()->拒绝按钮());
    EXPECT_TRUE(tree().quit_requested());
    EXPECT_FALSE(engine::UserDir::exists("settings.cfg"));
}

TEST_F(隐私政策Test, AFailedWriteStillGoesOnAndAsksAgainNextTime) {
    engine::UserDir::make_dir("settings.cfg");  // a folder in the file's place: the write fails
    打开(隐私政策::场景路径);
    tap(场景<隐私政策>()->同意按钮());
    step(1);
    EXPECT_EQ(场景路径(), 主场景::场景路径);
    // The agreement was never stored, so reading it back gives false and the next start shows the
    // policy again.
    EXPECT_FALSE(隐私政策::读取同意状态());
}

}  // namespace
