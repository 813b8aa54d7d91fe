/*
 * Checks the run log, the operation records and the per-run statistics of GlobalData, with a clock
 * that starts at 2025-01-01T00:00:00. Log lines go through gd() into run_log.txt and are read back
 * through UserDir, which waits for pending writes, or straight from disk to prove that a flush or
 * restart wrote them. Records and statistics are examined through shared Dictionary handles, which
 * reveal whether data was copied or changed in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Strings.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Dictionary;
using engine::UserDir;

namespace {

using GlobalDataLogTest = test::GameFixture;

std::string read_log() { return UserDir::read_text("run_log.txt"); }

TEST_F(GlobalDataLogTest, RunLogLinesCarryTheLocalDateAndTime) {
    gd().记录运行日志("战斗开始");
    // 3661 s is one hour, one minute and one second, so all three time fields of the second stamp
    // move.
    engine::Clock::advance(3661);
    gd().记录运行日志("第二行");
    gd().记录运行日志("");  // ignored
    EXPECT_EQ(read_log(), "[2025-01-01T00:00:00] 战斗开始\n[2025-01-01T01:01:01] 第二行\n");
    EXPECT_EQ(gd().运行日志路径(), UserDir::absolute_path("run_log.txt"));
}

TEST_F(GlobalDataLogTest, RunLogLinesReachTheFileInOrderAndTheTailSeesTheLatest) {
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        gd().记录运行日志("第" + std::to_string(i) + "行");
        expected += "[2025-01-01T00:00:00] 第" + std::to_string(i) + "行\n";
    }
    EXPECT_TRUE(engine::str::ends_with(gd().读取运行日志尾部(), "第299行\n")) << "the tail waits for the line just logged";
    gd().记录运行日志("最后");
    gd().刷新运行日志();
    // Read past UserDir, which would wait by itself: the flush alone must have done it.
    std::string raw;
    engine::FileSystem::read(gd().运行日志路径(), raw);
    EXPECT_EQ(raw, expected + "[2025-01-01T00:00:00] 最后\n");
}

TEST_F(GlobalDataLogTest, EveryLineIsInTheFileAfterARestart) {
    for (int i = 0; i < 100; ++i) gd().记录运行日志("行" + std::to_string(i));
    // No flush comes first, so lines still pending must reach the disk through the restart itself.
    restart();
    std::string raw;
    engine::FileSystem::read(UserDir::absolute_path("run_log.txt"), raw);
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\n'), 100);
    EXPECT_TRUE(engine::str::ends_with(raw, "] 行99\n"));
    gd().记录运行日志("第二次启动");
    EXPECT_TRUE(engine::str::ends_with(gd().读取运行日志尾部(), "] 第二次启动\n")) << "appends to the same file";
}

// Fills the log with exactly `bytes` bytes of the given unit (cut short at the end).
void fill_log(size_t bytes, const std::string& unit) {
    std::string s;
    while (s.size() + unit.size() <= bytes) s += unit;
    while (s.size() < bytes) s += 'x';
    // A failed ASSERT leaves just this helper; the calling test would run on.
    ASSERT_TRUE(UserDir::write_atomic("run_log.txt", s));
}

TEST_F(GlobalDataLogTest, RunLogIsCutPastTheLimitToItsLastBytes) {
    fill_log(65500, "0123456789abcdef\n");
    const std::string message(100 - 23, 'm');  // "[...] " prefix 22 bytes + message + newline = 100
    gd().记录运行日志(message);
    const std::string text = read_log();
    // 65500 + 100 = 65600 bytes is past the limit. The text is ASCII, so the cut can keep exactly
    // 52428 bytes.
    EXPECT_EQ(text.size(), 52428u);
    EXPECT_TRUE(engine::str::ends_with(text, message + "\n"));
}

TEST_F(GlobalDataLogTest, RunLogUnderTheLimitIsNotCut) {
    fill_log(60000, "0123456789\n");
    gd().记录运行日志(std::string(77, 'm'));
    EXPECT_EQ(read_log().size(), 60100u);
}

TEST_F(GlobalDataLogTest, RunLogCutBeginsAtAWholeCharacter) {
    // Three-byte characters: a cut at a byte offset lands inside one about two times in three.
    fill_log(65531, "修");
    // This line adds 22 + 3 + 1 = 26 bytes, which makes 65557. Keeping 52428 would start at offset
    // 13129, one byte into a character; the next lead byte, at 13131, leaves 52426.
    gd().记录运行日志("仙");
    const std::string text = read_log();
    EXPECT_LE(text.size(), 52428u);
    EXPECT_GE(text.size(), 52426u);
    EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0, 0x80u) << "starts on a lead byte";
    EXPECT_EQ(engine::str::utf8_decode(text).size(), engine::str::utf8_length(text));
    // These bytes encode U+FFFD, the mark a decoder puts in place of a broken character.
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(GlobalDataLogTest, TailReadGivesTheLastCharacters) {
    EXPECT_EQ(gd().读取运行日志尾部(), "") << "no file";
    std::string text;
    for (int i = 0; i < 10000; ++i) text += (i % 2 ? "道" : "a");
    ASSERT_TRUE(UserDir::write_atomic("run_log.txt", text));
    const std::string tail = gd().读取运行日志尾部();
    EXPECT_EQ(engine::str::utf8_length(tail), 8000u);
    // The default length counts 8000 characters, not bytes, so the first 2000 of 10000 drop out.
    EXPECT_EQ(tail, engine::str::utf8_substr(text, 2000));
    EXPECT_EQ(gd().读取运行日志尾部(20000), text);
    EXPECT_EQ(gd().读取运行日志尾部(1), "道");
}

TEST_F(GlobalDataLogTest, OperationLogKeepsTheLast200Records) {
    for (int i = 1; i <= 201; ++i) gd().记录操作("转生", "第" + std::to_string(i) + "次");
    // Had this record and the next been stored, the oldest one left would be number 4, not number
    // 2.
    gd().记录操作("", "无类型");
    gd().记录操作("转生", "");
    ASSERT_EQ(gd().操作记录列表.size(), 200u);

    Array taken = gd().取出操作记录();
    ASSERT_EQ(taken.size(), 200u);
    const Dictionary first = taken[0].as_dict();
    EXPECT_EQ(first.get_string("内容"), "第2次") << "the 201st pushed out the first";
    EXPECT_EQ(first.get_string("类型"), "转生");
    EXPECT_EQ(first.get_string("时间"), "2025-01-01T00:00:00");
    EXPECT_TRUE(gd().操作记录列表.empty());
    EXPECT_TRUE(gd().取出操作记录().empty());
}

TEST_F(GlobalDataLogTest, TakenRecordsAreADeepCopy) {
    gd().记录操作("装备穿戴", "穿戴「剑」到武器");
    // This handle shares the stored record, so a shallow copy in the taken list would show the
    // change here.
    Dictionary kept = gd().操作记录列表[0].as_dict();
    Array taken = gd().取出操作记录();
    taken[0].dict_ref().set("内容", "改动");
    EXPECT_EQ(kept.get_string("内容"), "穿戴「剑」到武器");
}

TEST_F(GlobalDataLogTest, RunStatisticsResetAndConsumptionTally) {
    GlobalData& g = gd();
    g.本局掉落统计.set("装备", 5);
    g.累计本局消耗("灵石", 100);
    g.累计本局消耗("灵石", 50);
    g.累计本局消耗("复活石", 0);
    g.累计本局消耗("复活石", -2);
    g.累计本局消耗("", 3);
    EXPECT_EQ(g.本局消耗统计.get_int("灵石"), 150);
    EXPECT_EQ(g.本局消耗统计.size(), 1u);

    // The handle shares the table's storage, so it sees a reset that rewrites the table and would
    // miss one that replaces it. The default -1 below tells a key set to 0 from a missing key.
    const Dictionary held = g.本局掉落统计;
    g.重置本局掉落统计();
    EXPECT_EQ(held.get_int("装备", -1), 0) << "reset in place";
    EXPECT_EQ(g.本局掉落统计.size(), 12u);
    EXPECT_TRUE(g.本局消耗统计.empty());
}

}  // namespace
