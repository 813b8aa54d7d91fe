#include "engine/app/PromptWakeups.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace engine;

#if defined(__linux__)
// On a thread of its own (the test runner's threads keep their settings): the slice and the
// timer slack are granted, and the thread's nice value, which the same call sets, is kept.
TEST(PromptWakeups, GrantsTheSliceAndSlackAndKeepsTheNiceValue) {
    PromptWakeups::Result r;
    int nice_before = 0, nice_after = 0;
    uint64_t slice = 0;
    unsigned long slack = 0;
    std::thread([&] {
        const id_t tid = id_t(syscall(SYS_gettid));
        setpriority(PRIO_PROCESS, tid, 3);  // raising one's own nice needs no privilege
        nice_before = getpriority(PRIO_PROCESS, tid);
        r = PromptWakeups::request();
        nice_after = getpriority(PRIO_PROCESS, tid);
        slice = PromptWakeups::current_slice_ns();
        slack = static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
    }).join();
    EXPECT_EQ(nice_before, 3);
    EXPECT_EQ(nice_after, 3);
    EXPECT_TRUE(r.timer_slack);
    EXPECT_EQ(slack, PromptWakeups::TIMER_SLACK_NS);
    if (!r.slice) GTEST_SKIP() << "this kernel takes no slice for the normal policy";
    EXPECT_EQ(slice, PromptWakeups::SLICE_NS);
    EXPECT_EQ(PromptWakeups::describe(r), "短时间片 0.3 ms，定时器余量 1 µs");
}
#endif

TEST(PromptWakeups, SaysWhatWasRefused) {
    EXPECT_EQ(PromptWakeups::describe({}), "默认时间片");
    EXPECT_EQ(PromptWakeups::describe({false, true}), "默认时间片，定时器余量 1 µs");
}
