/*
 * Fixes the text format of ConfigFile and what it does with bad input. Most tests parse text or
 * call set, then check the typed getters, the order of sections and keys, and the text from
 * to_text; what is written has to read back with the same types and order. A refused parse leaves
 * the object empty and names a line, while a refused set logs an error and changes nothing. The
 * load and save test works in a temporary user folder and adds the read status to these checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/ConfigFile.h"
#include "support/TempUserDir.h"

using namespace engine;

TEST(ConfigFile, TypedValuesRoundTripThroughText) {
    ConfigFile cfg;
    ASSERT_TRUE(cfg.set("signin", "today_claimed", true));
    ASSERT_TRUE(cfg.set("signin", "current_day", 3));
    ASSERT_TRUE(cfg.set("signin", "ratio", 0.1));
    // A whole-valued real must be written so that it still looks real. Written as plain 2 it would
    // read back as an int, and the is_float check below would fail.
    ASSERT_TRUE(cfg.set("signin", "whole", 2.0));
    ASSERT_TRUE(cfg.set("signin", "last_claim_date", "2024-03-02"));
    ASSERT_TRUE(cfg.set_int_list("signin", "claimed_days", {1, 2, 3}));
    // Quotes, a line break, = and brackets all mean something to the parser, so the writer has to
    // escape or quote them to keep this one value.
    ASSERT_TRUE(cfg.set("signin", "text", "含 \"引号\"\n换行 = 与 [括号]"));
    // This is 2^53 + 1, which a double cannot hold. Passing through a double would give
    // 9007199254740992, so integers need their own path in both directions.
    ASSERT_TRUE(cfg.set("signin", "big", int64_t{9007199254740993}));
    ASSERT_TRUE(cfg.set("signin", "empty", Array()));
    ASSERT_TRUE(cfg.set("privacy", "agreed", false));

    ConfigFile back;
    std::string err;
    ASSERT_TRUE(back.parse(cfg.to_text(), &err)) << err << "\n" << cfg.to_text();
    EXPECT_TRUE(back.get_bool("signin", "today_claimed"));
    EXPECT_EQ(back.get_int("signin", "current_day"), 3);
    EXPECT_TRUE(back.get("signin", "current_day").is_int());
    EXPECT_EQ(back.get_float("signin", "ratio"), 0.1);
    EXPECT_TRUE(back.get("signin", "whole").is_float());
    EXPECT_EQ(back.get_string("signin", "last_claim_date"), "2024-03-02");
    EXPECT_EQ(back.get_int_list("signin", "claimed_days"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(back.get_string("signin", "text"), "含 \"引号\"\n换行 = 与 [括号]");
    EXPECT_EQ(back.get_int("signin", "big"), 9007199254740993);
    EXPECT_TRUE(back.get("signin", "empty").is_array());
    // The default is true here, so a false answer proves that the stored value was read and not
    // the fallback.
    EXPECT_FALSE(back.get_bool("privacy", "agreed", true));
    EXPECT_EQ(back.sections(), (std::vector<std::string>{"signin", "privacy"}));
    EXPECT_EQ(back.keys("signin"), cfg.keys("signin"));
    EXPECT_EQ(back.to_text(), cfg.to_text());
}

TEST(ConfigFile, ParsesHandWrittenText) {
    ConfigFile cfg;
    std::string err;
    // Mixes what an editor may leave behind: a byte order mark, both line endings, comments,
    // padding around names and values, and a value spread over several lines. The second [login]
    // header reopens the first section, so password survives and the section is listed once.
    ASSERT_TRUE(cfg.parse("\xEF\xBB\xBF; comment\n"
                          "top = 1\n"
                          "# another\n"
                          "[login]\r\n"
                          "  username = \"玩家\"  \r\n"
                          "password=\"\"\n"
                          "\n"
                          "[ 空格 ]\n"
                          "list=[1, 2.5, \"x\", 4]\n"
                          "obj={\n"
                          "\"a\": 1,\n"
                          "\"b\": [1,\n"
                          "2]\n"
                          "}\n"
                          "[login]\n"
                          "username=\"第二个\"\n",
                          &err))
        << err;
    EXPECT_EQ(cfg.get_int("", "top"), 1);
    EXPECT_EQ(cfg.get_string("login", "username"), "第二个");  // the later line wins
    EXPECT_TRUE(cfg.has_key("login", "password"));
    // An empty string is a stored value, so the default is not used.
    EXPECT_EQ(cfg.get_string("login", "password", "def"), "");
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"", "login", "空格"}));
    // The list [1, 2.5, "x", 4] gives 1, 2, 4: the real is cut to 2 and the string is left out.
    EXPECT_EQ(cfg.get_int_list("空格", "list"), (std::vector<int64_t>{1, 2, 4}));
    EXPECT_EQ(cfg.get("空格", "obj").dict_ref().get_array("b").size(), 2u);

    // Section "" round-trips before the first header.
    ConfigFile again;
    ASSERT_TRUE(again.parse(cfg.to_text()));
    EXPECT_EQ(again.to_text(), cfg.to_text());
    EXPECT_EQ(again.get_int("", "top"), 1);
}

TEST(ConfigFile, SyntaxErrorsNameTheLineAndLeaveItEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"[a]\nkey\n", "line 2"},
        {"[a\nk=1\n", "line 1"},
        {"[a]\n=1\n", "line 2"},
        {"[a]\nk=\n", "line 2"},
        {"[a]\nk=1\nv=yes\n", "line 3"},
        {"[a]\nk=[1, 2\n", "line 2"},
    };
    for (const auto& [text, where] : cases) {
        ConfigFile cfg;
        // Old content is put in first, to show that a failed parse drops it instead of keeping it
        // or merging into it.
        cfg.set("x", "y", 1);
        std::string err;
        EXPECT_FALSE(cfg.parse(text, &err)) << text;
        EXPECT_NE(err.find(where), std::string::npos) << text << " -> " << err;
        EXPECT_TRUE(cfg.sections().empty()) << text;
    }
}

TEST(ConfigFile, TypedReadsFallBackToDefaults) {
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse("[s]\nb=1\ni=2.9\nf=3\nt=7\nl=\"x\"\nn=null\n"));
    EXPECT_TRUE(cfg.get_bool("s", "b", true));     // a number is not a bool
    EXPECT_FALSE(cfg.get_bool("s", "b", false));
    EXPECT_EQ(cfg.get_int("s", "i"), 2);           // real cut toward zero
    EXPECT_EQ(cfg.get_float("s", "f"), 3.0);
    EXPECT_EQ(cfg.get_string("s", "t", "d"), "d");
    EXPECT_TRUE(cfg.get_int_list("s", "l").empty());
    EXPECT_TRUE(cfg.has_key("s", "n"));
    // A stored null counts as present, so get returns nil and not the default 5. A missing key on
    // the next line does get the default.
    EXPECT_TRUE(cfg.get("s", "n", 5).is_nil());
    EXPECT_EQ(cfg.get("s", "missing", 5).as_int(), 5);
    EXPECT_EQ(cfg.get_int("nosection", "i", -1), -1);
}

TEST(ConfigFile, EditingKeepsOrderAndRefusesBadNames) {
    ConfigFile cfg;
    cfg.set("b", "k1", 1);
    cfg.set("a", "k2", 2);
    cfg.set("b", "k3", 3);
    cfg.set("b", "k1", 10);  // in place
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(cfg.keys("b"), (std::vector<std::string>{"k1", "k3"}));
    EXPECT_EQ(cfg.get_int("b", "k1"), 10);
    EXPECT_TRUE(cfg.erase_key("b", "k1"));
    EXPECT_FALSE(cfg.erase_key("b", "k1"));
    EXPECT_TRUE(cfg.erase_section("a"));
    EXPECT_FALSE(cfg.has_section("a"));
    EXPECT_FALSE(cfg.erase_section("a"));

    // None of these names could be read back as written: = ends the key, a line break splits the
    // line, outer blanks are trimmed, [ starts a header, ; starts a comment and ] closes a section
    // name early.
    const std::pair<const char*, const char*> bad[] = {
        {"s", ""}, {"s", "a=b"}, {"s", "a\nb"}, {"s", " k"}, {"s", "[k"}, {"s", ";k"}, {"a]b", "k"}, {"a\n", "k"},
    };
    for (const auto& [sec, key] : bad) {
        LogCapture cap;
        EXPECT_FALSE(cfg.set(sec, key, 1)) << sec << "/" << key;
        EXPECT_TRUE(cap.contains(LogChannel::ERROR, "not allowed"));
    }
    // The refused calls must not leave an empty section "s" behind. Section "b" is still listed
    // because k3 is in it.
    EXPECT_EQ(cfg.sections(), std::vector<std::string>{"b"});
}

TEST(ConfigFile, LoadAndSaveInTheUserFolder) {
    test::TempUserDir dir;
    ConfigFile cfg;
    EXPECT_EQ(cfg.load("settings.cfg"), ReadStatus::MISSING);
    cfg.set("privacy", "agreed", true);
    ASSERT_TRUE(cfg.save("settings.cfg"));
    // Compares the exact text, so any change to spacing, quoting or the final line break shows up
    // here.
    EXPECT_EQ(UserDir::read_text("settings.cfg"), "[privacy]\nagreed=true\n");

    ConfigFile back;
    ASSERT_EQ(back.load("settings.cfg"), ReadStatus::OK);
    EXPECT_TRUE(back.get_bool("privacy", "agreed"));

    // A damaged file is reported and kept aside; the loaded content is empty.
    ASSERT_TRUE(UserDir::write_atomic("daily_signin_state.cfg", "[signin]\ncurrent_day=3\nbroken line\n"));
    LogCapture cap;
    EXPECT_EQ(back.load("daily_signin_state.cfg"), ReadStatus::INVALID);
    EXPECT_TRUE(back.sections().empty());
    EXPECT_TRUE(cap.contains(LogChannel::ERROR, "line 3"));
    // The damaged file is moved, not copied: the .bad name exists and the old name is gone, so a
    // later save does not overwrite the damaged data.
    EXPECT_TRUE(UserDir::exists("daily_signin_state.cfg.bad"));
    EXPECT_FALSE(UserDir::exists("daily_signin_state.cfg"));

    // A folder under that name exists but cannot be read as a file, which must be told apart from
    // MISSING.
    ASSERT_TRUE(UserDir::make_dir("folder.cfg"));
    EXPECT_EQ(back.load("folder.cfg"), ReadStatus::CANNOT_OPEN);
}

TEST(ConfigFile, AByteOrderMarkIsTheFilesOnlyAndNeverAKey) {
    const std::string bom = "\xEF\xBB\xBF";
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse(bom + "k=1\n[s]\nj=2\n"));
    EXPECT_EQ(cfg.get_int("", "k"), 1);
    EXPECT_EQ(cfg.get_int("s", "j"), 2);

    // A key of its own or holding one would be written first and read back as the file's mark.
    for (const std::string& text : {"\n" + bom + "=1\n", "\n" + bom + "k=1\n", "\na" + bom + "=1\n"}) {
        std::string err;
        EXPECT_FALSE(cfg.parse(text, &err));
        EXPECT_NE(err.find("line 2: byte order mark in a key"), std::string::npos) << err;
    }
    // set refuses the same keys as parse does, so a key that could not be loaded again never gets
    // into the object.
    for (const std::string& key : {bom, bom + "k", "k" + bom}) {
        LogCapture cap;
        EXPECT_FALSE(cfg.set("", key, 1));
        EXPECT_TRUE(cap.contains(LogChannel::ERROR, "not allowed"));
    }
    // A mark inside a value or a section name reads back as it was written.
    ConfigFile marks;
    // The text for this section begins with [, so the mark is not at the very start and is not
    // taken for the file's own.
    ASSERT_TRUE(marks.set(bom, "v", bom));
    ConfigFile back;
    ASSERT_TRUE(back.parse(marks.to_text()));
    EXPECT_EQ(back.get_string(bom, "v"), bom);
}

TEST(ConfigFile, MultiLineValuesAreReadInOnePassAndBounded) {
    // An unclosed list over many lines: once refused in quadratic time, now at once.
    std::string open = "k=[\n";
    for (int i = 0; i < 10000; ++i) open += "1,\n";
    std::string err;
    ConfigFile cfg;
    EXPECT_FALSE(cfg.parse(open, &err));
    EXPECT_NE(err.find("line 1: value is not valid JSON"), std::string::npos) << err;

    // A long list that does close reads whole, brackets inside strings not counting.
    std::string closed = "[s]\nk=[\"]\", \"[{\",\n";
    for (int i = 0; i < 5000; ++i) closed += std::to_string(i) + ",\n";
    closed += "{\"a\": [1,\n2]}]\nj=2\n";
    ASSERT_TRUE(cfg.parse(closed, &err)) << err;
    Array k = cfg.get("s", "k").as_array();
    ASSERT_EQ(k.size(), 5003u);
    EXPECT_EQ(k[0], Variant("]"));
    // The two strings take indexes 0 and 1 and the numbers 2 to 5001, so the object that spans two
    // lines is the last of 5003 elements.
    EXPECT_EQ(k[5002], Variant(Dictionary{{"a", Array{1, 2}}}));
    EXPECT_EQ(cfg.get_int("s", "j"), 2);

    // A value closed on its line is not continued: the error stays on that line.
    EXPECT_FALSE(cfg.parse("[s]\nk=[1]]\nj=2\n", &err));
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    // Past the line or size bound the value is refused.
    std::string lines = "k=[\n";
    for (int i = 0; i < 10001; ++i) lines += "1,\n";
    lines += "1]\n";
    EXPECT_FALSE(cfg.parse(lines, &err));
    // The string alone is 2^20 = 1048576 bytes; two brackets and two quotes make the value
    // 1048580, four over the bound, all on one line.
    std::string big = "k=[\"" + std::string(1 << 20, 'x') + "\"]\n";
    EXPECT_FALSE(cfg.parse(big, &err));
    EXPECT_NE(err.find("value longer than 1048576 bytes"), std::string::npos) << err;
}
