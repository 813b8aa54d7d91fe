/*
 * Checks which stream each log channel reaches and how LogCapture objects intercept lines while
 * they live. Captures stack: a line is recorded by the active ones that keep lines, and the
 * innermost decides whether it is still printed. The gtest stream captures show what really got
 * out.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(Log, ChannelsReachTheirStreams) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::print("[测试] 打印");
    Log::warning("[测试] 警告");
    Log::error("[测试] 错误");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[测试] 打印\n");
    EXPECT_EQ(err.find("打印"), std::string::npos);
    // Only the presence of the text is checked here, so warnings and errors may carry extra text
    // around it, unlike print, which must match exactly.
    EXPECT_NE(err.find("[测试] 警告"), std::string::npos);
    EXPECT_NE(err.find("[测试] 错误"), std::string::npos);
    EXPECT_LT(err.find("警告"), err.find("错误"));
}

TEST(Log, CaptureRecordsChannelsAndSilencesOutput) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The inner scope ends the capture before the streams are read back below.
        LogCapture cap;
        Log::print("a 1");
        Log::warning("b 2");
        Log::error("c 3");
        Log::write(LogChannel::PRINT, "a 4");
        ASSERT_EQ(cap.lines().size(), 4u);
        EXPECT_EQ(cap.lines()[1].channel, LogChannel::WARNING);
        EXPECT_EQ(cap.texts(LogChannel::PRINT), (std::vector<std::string>{"a 1", "a 4"}));
        EXPECT_TRUE(cap.contains("c 3"));
        EXPECT_TRUE(cap.contains(LogChannel::ERROR, "c"));
        EXPECT_FALSE(cap.contains(LogChannel::ERROR, "a"));
        // Counts lines that contain the text: "a 1" and "a 4" match.
        EXPECT_EQ(cap.count("a "), 2u);
        cap.clear();
        EXPECT_TRUE(cap.lines().empty());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Log, NestedCapturesBothRecordAndInnermostDecidesEcho) {
    LogCapture outer;
    testing::internal::CaptureStdout();
    {
        // The outer capture does not echo, yet the line is printed because the inner one does.
        LogCapture inner(/*echo=*/true);
        Log::print("inner line");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "inner line\n");
    Log::print("after inner");
    ASSERT_EQ(outer.lines().size(), 2u);
    EXPECT_EQ(outer.lines()[1].text, "after inner");
}

TEST(Log, CapturesMayEndOutOfOrder) {
    // Allocated by hand so that the outer capture can end first, which scopes would not allow.
    auto* a = new LogCapture;
    auto* b = new LogCapture;
    delete a;  // the outer one first
    Log::print("x");
    EXPECT_EQ(b->lines().size(), 1u);
    delete b;
    // A fresh capture shows that the odd order left the set of active captures usable.
    LogCapture c;
    Log::print("y");
    EXPECT_EQ(c.lines().size(), 1u);
}

TEST(Log, ACaptureThatKeepsNothingOnlySilences) {
    LogCapture outer;
    testing::internal::CaptureStdout();
    {
        LogCapture quiet(/*echo=*/false, /*keep=*/false);
        Log::print("hidden");
        EXPECT_TRUE(quiet.lines().empty());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The captures around it still record the line.
    ASSERT_EQ(outer.lines().size(), 1u);
    EXPECT_EQ(outer.lines()[0].text, "hidden");
}
