/*
 * Turns argument lists into CommandLine objects with parse() and checks the fields, the warnings
 * and the log, then checks what apply() does to the running process. Parsing goes on past bad
 * input: it leaves the field at its default and reports the problem both in the warnings and in
 * the log. apply() changes state shared by the whole test program: the user folder, the random
 * generator and the writer's lockstep flag. The tests put the folder and the flag back, while the
 * generator keeps its last seed.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "support/TempUserDir.h"

using namespace engine;

TEST(CommandLine, ParsesEveryOption) {
    // Must be alive before parse() runs, so that the last check proves a valid line logs nothing
    // at all.
    LogCapture cap;
    CommandLine cl = CommandLine::parse({"--headless", "--user-dir", "/tmp/u", "--seed", "42", "--frames", "60",
                                         "--realtime", "--window", "540x960", "--screenshot", "out.png",
                                         "--screenshot-every", "10", "shots", "--scene", "场景/主界面/主场景",
                                         "--fight", "3", "--fight-dummy", "--fight-world-boss",
                                         "--frame-times", "300", "--renderer", "gpu", "--no-vsync",
                                         "--frame-log", "times.txt"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.user_dir, "/tmp/u");
    EXPECT_TRUE(cl.has_seed);
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.frames, 60);
    EXPECT_TRUE(cl.realtime);
    EXPECT_EQ(cl.window_width, 540);
    EXPECT_EQ(cl.window_height, 960);
    EXPECT_EQ(cl.screenshot, "out.png");
    // This option takes two values, the interval and then the folder, so "10" and "shots" land in
    // separate fields.
    EXPECT_EQ(cl.screenshot_every, 10);
    EXPECT_EQ(cl.screenshot_dir, "shots");
    EXPECT_EQ(cl.scene, "场景/主界面/主场景");
    EXPECT_EQ(cl.fight, 3);
    EXPECT_TRUE(cl.fight_dummy);
    EXPECT_TRUE(cl.fight_world_boss);
    EXPECT_EQ(cl.frame_times, 300);
    EXPECT_TRUE(cl.gpu_renderer);
    EXPECT_FALSE(cl.vsync);
    EXPECT_EQ(cl.frame_log, "times.txt");
    EXPECT_TRUE(cl.unknown.empty());
    EXPECT_TRUE(cl.warnings.empty());
    EXPECT_TRUE(cap.lines().empty());
}

TEST(CommandLine, DefaultsAndEqualsForm) {
    CommandLine none = CommandLine::parse(std::vector<std::string>{});
    EXPECT_FALSE(none.headless);
    // Presence of a seed needs its own flag because even the largest 64-bit number is a valid
    // seed. Frames can use -1 for "not given", since negative counts are refused.
    EXPECT_FALSE(none.has_seed);
    EXPECT_EQ(none.frames, -1);
    EXPECT_EQ(none.window_width, 0);
    EXPECT_EQ(none.frame_times, 0);
    EXPECT_FALSE(none.gpu_renderer);  // a window draws like headless unless asked
    EXPECT_TRUE(none.vsync);
    // Both spellings set the same field and the later one wins: gpu first, then cpu, ends as
    // false.
    EXPECT_FALSE(CommandLine::parse({"--renderer=gpu", "--renderer", "cpu"}).gpu_renderer);

    // The seed is 2^64 - 1, the largest that fits. Zero frames stays distinct from the default of
    // -1, and a capital X also separates the window sizes.
    CommandLine eq = CommandLine::parse({"--seed=18446744073709551615", "--frames=0", "--window=720X1280"});
    EXPECT_EQ(eq.seed, UINT64_MAX);
    EXPECT_EQ(eq.frames, 0);
    EXPECT_EQ(eq.window_height, 1280);
    // A negative seed wraps round to unsigned, so -1 becomes 2^64 - 1 and is not refused.
    EXPECT_EQ(CommandLine::parse({"--seed", "-1"}).seed, UINT64_MAX);

    const char* argv[] = {"zelvoran", "--headless", "--frames", "3"};
    // The count of 4 includes the program name, which comes before the three real arguments.
    CommandLine from_argv = CommandLine::parse(4, argv);
    EXPECT_TRUE(from_argv.headless);
    EXPECT_EQ(from_argv.frames, 3);
}

TEST(CommandLine, BadInputWarnsAndGoesOn) {
    struct Case {
        std::vector<std::string> args;
        const char* warning;
    } cases[] = {
        {{"--fullscreen"}, "unknown option ignored: --fullscreen"},
        {{"stray"}, "unknown option ignored: stray"},
        {{"--seed", "abc"}, "not a whole number"},
        {{"--seed", "99999999999999999999"}, "not a whole number"},
        {{"--frames", "-3"}, "not a frame count"},
        {{"--frames"}, "needs 1 value"},
        {{"--window", "720"}, "WIDTHxHEIGHT"},
        {{"--window", "0x100"}, "WIDTHxHEIGHT"},
        {{"--window", "99999x100"}, "WIDTHxHEIGHT"},
        {{"--screenshot-every", "5"}, "needs 2 value"},
        {{"--screenshot-every", "0", "dir"}, "not a frame count"},
        {{"--headless=yes"}, "takes no value"},
        {{"--user-dir", "--headless"}, "needs 1 value"},
        {{"--fight", "0"}, "not a map number of 1 or more: 0"},
        {{"--fight", "x"}, "not a map number of 1 or more: x"},
        {{"--frame-times", "0"}, "not a frame count: 0"},
        {{"--frame-times", "many"}, "not a frame count: many"},
        {{"--renderer", "vulkan"}, "expected cpu or gpu: vulkan"},
        {{"--no-vsync=1"}, "takes no value"},
        {{"--frame-log="}, "empty file name"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message logged by an earlier one can't satisfy this
        // check.
        LogCapture cap;
        CommandLine cl = CommandLine::parse(c.args);
        // ASSERT rather than EXPECT, because the next line reads warnings[0] and an empty list has
        // no such element.
        ASSERT_FALSE(cl.warnings.empty()) << c.args[0];
        EXPECT_NE(cl.warnings[0].find(c.warning), std::string::npos) << cl.warnings[0];
        EXPECT_TRUE(cap.contains(LogChannel::WARNING, c.warning)) << c.args[0];
        // A refused value must leave no trace: "--seed 99999999999999999999" exceeds 64 bits, so
        // has_seed stays false, and "--frames -3" leaves -1.
        EXPECT_FALSE(cl.has_seed);
        EXPECT_EQ(cl.frames, -1);
        EXPECT_EQ(cl.fight, 0);
        EXPECT_EQ(cl.frame_times, 0);
        EXPECT_FALSE(cl.gpu_renderer);
        EXPECT_TRUE(cl.vsync);
    }
    // The option after a value-less one still counts; unknown ones are kept as given.
    CommandLine cl = CommandLine::parse({"--user-dir", "--headless", "--bogus=1", "--frames", "5"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.user_dir, "");
    EXPECT_EQ(cl.unknown, std::vector<std::string>{"--bogus=1"});
    EXPECT_EQ(cl.frames, 5);
}

TEST(CommandLine, ApplySetsUserFolderAndSeed) {
    test::TempUserDir guard;  // restores the test folder afterwards
    std::string target = test::make_temp_dir("cli");
    CommandLine cl = CommandLine::parse({"--user-dir", target, "--seed", "777"});
    cl.apply();
    EXPECT_EQ(UserDir::root(), target);
    EXPECT_EQ(Random::current_seed(), 777u);
    // Drawing once, seeding by hand with 777 and drawing again must give the same number. That
    // proves apply() restarted the generator's sequence, and nothing may draw between apply() and
    // this line.
    uint64_t first = Random::u64();
    Random::seed(777);
    EXPECT_EQ(Random::u64(), first);
    // rmdir removes only an empty folder, and its result is ignored here.
    rmdir(target.c_str());
}

// Only a seeded headless run is a replay, whose file writes report back in step with the frames.
TEST(CommandLine, ASeededHeadlessRunPutsTheWriterInLockstep) {
    const struct {
        std::vector<std::string> args;
        bool lockstep;
    } cases[] = {
        {{"--headless", "--seed", "5"}, true},
        {{"--seed", "5"}, false},
        {{"--headless"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // Starts from the opposite value, so apply() has to write the flag in both directions.
        // With only "--seed 5" it begins true and must end false; a flag left untouched would
        // fail.
        WriterThread::set_lockstep(!c.lockstep);
        CommandLine::parse(c.args).apply();
        EXPECT_EQ(WriterThread::lockstep(), c.lockstep) << testing::PrintToString(c.args);
    }
    // The flag outlives this test, so it is switched off for those that follow. EXPECT doesn't
    // leave the function, so a failed case above still reaches this line.
    WriterThread::set_lockstep(false);
}

TEST(CommandLineHelp, HelpIsRecognisedNotWarned) {
    for (const char* flag : {"--help", "-h"}) {
        engine::CommandLine cl = engine::CommandLine::parse(std::vector<std::string>{flag});
        EXPECT_TRUE(cl.help) << flag;
        EXPECT_TRUE(cl.warnings.empty()) << flag;
    }
    EXPECT_NE(std::string(engine::CommandLine::usage()).find("--headless"), std::string::npos);
}
