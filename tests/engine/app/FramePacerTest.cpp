#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

// A run of frames fed as the times their work ended: the deadline each gets, and the beats
// dropped, on a 10 ns period started at 0.
TEST(FramePacer, KeepsTheBeatAndDropsOnlyWholeMissedPeriods) {
    const struct {
        const char* what;
        std::vector<int64_t> done;
        std::vector<int64_t> want;
        int64_t dropped;
    } cases[] = {
        {"early frames wait for their beat", {3, 12, 27}, {10, 20, 30}, 0},
        {"a frame done on its deadline goes then", {10, 20}, {10, 20}, 0},
        {"a late frame goes at once, the next is on the beat again", {3, 24, 27}, {10, 24, 30}, 0},
        // Had the beat moved to the late frame's 29, the last would wait until 49.
        {"one late frame does not shift the rest", {5, 29, 31, 35}, {10, 29, 31, 40}, 0},
        {"a frame a period late or more drops the beats it missed", {5, 47, 48, 52}, {10, 47, 50, 60}, 2},
        {"exactly a period late drops one beat", {5, 30, 31}, {10, 30, 40}, 1},
        {"no burst after a long stall", {5, 95, 96, 97, 98}, {10, 95, 100, 110, 120}, 7},
    };
    for (const auto& c : cases) {
        FramePacer p(10);
        p.start(0);
        std::vector<int64_t> got;
        for (int64_t t : c.done) got.push_back(p.deadline(t));
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(p.dropped(), c.dropped) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_GE(got[i], c.done[i]) << c.what;
    }
}

TEST(FramePacer, ABadPeriodNeitherStallsNorDividesByZero) {
    FramePacer p(0);
    p.start(0);
    EXPECT_EQ(p.deadline(5), 5);
    EXPECT_EQ(p.deadline(5), 6);
}
