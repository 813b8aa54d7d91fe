#include "engine/app/FrameTimes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(FrameTimes, NearestRankPercentiles) {
    const struct {
        std::vector<double> values;
        double p, want;
    } cases[] = {
        {{}, 0.5, 0},
        {{7}, 0.95, 7},
        {{4, 1, 3, 2}, 0.5, 2},            // rank ceil(0.5 * 4) = 2
        {{4, 1, 3, 2}, 0.95, 4},
        {{5, 1, 4, 2, 3}, 0.5, 3},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200}, 0.95, 190},
        {{3, 1, 2}, 0.0, 1},               // the smallest, not out of range
        {{3, 1, 2}, 1.0, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameTimes::percentile(c.values, c.p), c.want) << c.values.size();
}

// Each block of frames is reported once, from its own frames only.
TEST(FrameTimes, ReportsEachBlockOnItsOwn) {
    FrameTimes t(20);
    // 18 even frames, one late and one very late.
    for (int i = 0; i < 18; ++i) EXPECT_FALSE(t.add(16.0, 5.0 + i));
    EXPECT_FALSE(t.add(20.0, 19.0));
    ASSERT_TRUE(t.add(60.0, 50.0));
    FrameTimes::Report r = t.report();
    EXPECT_EQ(r.frames, 20);
    EXPECT_DOUBLE_EQ(r.seconds, (18 * 16.0 + 20.0 + 60.0) / 1000.0);
    EXPECT_NEAR(r.fps, 20 / r.seconds, 1e-9);
    EXPECT_DOUBLE_EQ(r.interval_p50, 16.0);
    EXPECT_DOUBLE_EQ(r.interval_p95, 20.0);  // rank 19 of 20
    EXPECT_DOUBLE_EQ(r.interval_max, 60.0);
    EXPECT_DOUBLE_EQ(r.over_budget, 0.10);
    EXPECT_DOUBLE_EQ(r.work_p50, 14.0);
    EXPECT_DOUBLE_EQ(r.work_p95, 22.0);

    for (int i = 0; i < 19; ++i) EXPECT_FALSE(t.add(16.5, 4.0));
    ASSERT_TRUE(t.add(16.5, 4.0));
    r = t.report();
    EXPECT_DOUBLE_EQ(r.interval_max, 16.5);
    EXPECT_DOUBLE_EQ(r.over_budget, 0.0);
    EXPECT_DOUBLE_EQ(r.work_p95, 4.0);
    const std::string line = FrameTimes::line(r);
    EXPECT_NE(line.find("[帧时间] 20 帧"), std::string::npos) << line;
    EXPECT_NE(line.find("每秒 60.6 帧"), std::string::npos) << line;
    EXPECT_NE(line.find("p95 16.50 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("超过 17.5 ms 的帧 0.0%"), std::string::npos) << line;
}

// Where late frames lost their time, and the process's CPU share, per block: the CPU share
// runs from the previous block's last reading, so no frame's CPU is counted twice or lost.
TEST(FrameTimes, ReportsWakeLatenessPresentAndCpuPerBlock) {
    FrameTimes t(10);
    double cpu = 5.0;
    for (int i = 0; i < 10; ++i) {
        FrameTimes::Frame f;
        f.interval_ms = 20.0;
        f.work_ms = 3.0;
        f.wake_late_ms = i == 9 ? 4.0 : 0.1;
        f.present_ms = i == 4 ? 6.0 : 0.2;
        cpu += 0.002;  // 2 ms a 20 ms frame: 10 %
        f.cpu_seconds = cpu;
        EXPECT_EQ(t.add(f), i == 9);
    }
    FrameTimes::Report r = t.report();
    EXPECT_DOUBLE_EQ(r.wake_late_p95, 4.0);  // rank 10 of 10
    EXPECT_DOUBLE_EQ(r.present_p95, 6.0);
    EXPECT_NEAR(r.cpu_share, 0.10, 1e-9);    // over the nine intervals after the first reading
    std::string line = FrameTimes::line(r);
    EXPECT_NE(line.find("睡眠晚醒 p95 4.00 ms，送出 p95 6.00 ms；进程 CPU 10%"), std::string::npos) << line;

    for (int i = 0; i < 10; ++i) {
        cpu += 0.010;  // 10 ms a 20 ms frame
        EXPECT_EQ(t.add({20.0, 3.0, 0.0, 0.0, cpu}), i == 9);
    }
    EXPECT_NEAR(t.report().cpu_share, 0.50, 1e-9);
    EXPECT_DOUBLE_EQ(t.report().wake_late_p95, 0.0);

    FrameTimes none(2);  // no CPU readings: no share, and the line leaves it out
    none.add(16.0, 1.0);
    ASSERT_TRUE(none.add(16.0, 1.0));
    EXPECT_LT(none.report().cpu_share, 0);
    EXPECT_EQ(FrameTimes::line(none.report()).find("CPU"), std::string::npos);
}
