#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/战斗/战斗场景.h"
#include "game/演示/帧耗时记录.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"

namespace {

using 帧 = 帧耗时记录::帧;

// A short run in one string per frame: '.' a fight frame, 'L' under the overlay, 'M' a main
// screen frame, 'N' the main screen under the overlay; digits set the stage from there on.
std::vector<帧> 排出(const std::string& 式样, const std::vector<double>& 毫秒 = {}) {
    std::vector<帧> out;
    int64_t stage = 1;
    for (char ch : 式样) {
        if (ch >= '1' && ch <= '9') {
            stage = ch - '0';
            continue;
        }
        帧 f;
        f.关卡 = stage;
        f.加载中 = ch == 'L' || ch == 'N';
        f.战斗中 = ch == '.' || ch == 'L';
        f.毫秒 = out.size() < 毫秒.size() ? 毫秒[out.size()] : 2.0;
        out.push_back(f);
    }
    return out;
}

TEST(帧耗时记录Test, EachStretchUnderTheOverlayIsOneChangeWithItsSlowestFrame) {
    const auto frames = 排出("1LLL...2LLL..3LLL.NNM", {30, 20, 3,  2, 2, 95,  2, 40, 36,  2, 2,  2, 30, 31,  2,
                                                         2, 70,  2});
    const auto changes = 帧耗时记录::找出切换(frames);
    ASSERT_EQ(changes.size(), 4u);
    struct Want {
        int64_t first, last, from, to;
        bool main;
        int64_t slowest;
        double ms;
        int64_t over;
    } want[] = {
        {0, 2, 0, 1, false, 0, 30, 0},     // the first load: nothing before it
        {6, 8, 1, 2, false, 7, 40, 2},     // 40 and 36 are over two frame times
        {11, 13, 2, 3, false, 13, 31, 0},  // 30 and 31 are not
        {15, 16, 3, 3, true, 16, 70, 1},   // back on the main screen
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto& c = changes[i];
        const Want& w = want[i];
        EXPECT_EQ(c.首帧, w.first) << i;
        EXPECT_EQ(c.末帧, w.last) << i;
        EXPECT_EQ(c.起关, w.from) << i;
        EXPECT_EQ(c.止关, w.to) << i;
        EXPECT_EQ(c.回主界面, w.main) << i;
        EXPECT_EQ(c.最慢帧, w.slowest) << i;
        EXPECT_DOUBLE_EQ(c.最慢毫秒, w.ms) << i;
        EXPECT_EQ(c.超限帧数, w.over) << i;
    }
    // A fight frame slower than any change's frame is the run's slowest.
    const auto lines = 帧耗时记录::汇总(frames);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find("共 18 帧：最慢 第 5 帧 95.0 ms，中位 3.00 ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("进入第1关（第 0–2 帧）：最慢 第 0 帧 30.0 ms"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("第1关→第2关（第 6–8 帧）：最慢 第 7 帧 40.0 ms，超过 33.3 ms 的 2 帧"),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[4].find("第3关→主界面"), std::string::npos) << lines[4];
    // Only the changes between stages count for the stage-change line: not the first load, not
    // the return to the main screen.
    EXPECT_NE(lines[5].find("2 次关卡切换中最慢一帧 40.0 ms"), std::string::npos) << lines[5];
}

TEST(帧耗时记录Test, ARunEndingUnderTheOverlayAndAnEmptyRunAreToldPlainly) {
    const auto open = 帧耗时记录::找出切换(排出("..2LL"));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].首帧, 2);
    EXPECT_EQ(open[0].末帧, 3);
    EXPECT_TRUE(帧耗时记录::找出切换(排出("....")).empty());
    const auto none = 帧耗时记录::汇总({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], "[帧耗时] 没有记录到帧");
}

class 帧耗时记录场景Test : public test::GameFixture {};

TEST_F(帧耗时记录场景Test, TagsTheFramesTheOverlayCoversAndTheFrameItLeaves) {
    帧耗时记录 rec;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            rec.帧开始();
            step();
            rec.帧结束(tree());
        }
    };
    run(2);
    EXPECT_FALSE(rec.已回主界面()) << "no fight yet";
    gd().当前关卡序号 = 3;
    loading().显示();
    run(3);
    loading().隐藏();
    run(60);
    const auto& f = rec.帧表();
    ASSERT_EQ(f.size(), 65u);
    EXPECT_FALSE(f[1].加载中);
    EXPECT_TRUE(f[2].加载中);
    EXPECT_EQ(f[2].关卡, 3);
    EXPECT_FALSE(f[2].战斗中);
    // Shown at the start of a frame, it covered that frame too: the one it hid in counts.
    size_t last = 0;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].加载中) last = i;
    ASSERT_LT(last + 1, f.size());
    EXPECT_FALSE(loading().是否显示中());
    EXPECT_FALSE(f[last + 1].加载中);
    EXPECT_GE(last, 2u + 45u) << "the overlay's shortest display";
    for (const auto& x : f) EXPECT_GE(x.毫秒, 0.0);
    EXPECT_FALSE(rec.已回主界面()) << "still no fight";
}

}  // namespace
