/*
 * Checks the background writer: jobs are queued, a separate thread writes them, and their
 * callbacks run later on the thread that polls, waits or flushes. To control the timing, tests
 * hold or fail a write through the rename hook, mostly with RenameGate, and queue more jobs behind
 * it. The hook, the lockstep mode and the thread itself are shared by the whole process, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "support/TempUserDir.h"

using namespace engine;

namespace {

class WriterThreadTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the thread has stopped while its folder
    // still exists.
    void TearDown() override {
        WriterThread::set_lockstep(false);
        WriterThread::stop();
        FileSystem::set_rename_hook({});
    }
    test::TempUserDir dir;
    std::string file(const std::string& rel) { return dir.path() + "/" + rel; }
    // Reads through FileSystem and not UserDir, whose reads first wait for the queued writes of
    // their path and would hide a write still pending.
    static std::string raw(const std::string& abs) {
        std::string out;
        FileSystem::read(abs, out);
        return out;
    }
};

// Holds every rename on the writer thread until released, so a test can queue behind it.
class RenameGate {
public:
    RenameGate() {
        FileSystem::set_rename_hook([this](const std::string&, const std::string&) {
            // Set before the spin, so wait_entered() returns while this rename is still held. Both
            // flags are atomic because the hook runs on the writer thread and the test on another.
            entered_ = true;
            while (!open_) std::this_thread::yield();
            return true;
        });
    }
    // The order matters. Without the release first, flush() would wait forever for the held write.
    // The hook goes last, once no job can still be inside it, because it points to this object.
    ~RenameGate() {
        release();
        WriterThread::flush();
        FileSystem::set_rename_hook({});
    }
    void wait_entered() const {
        while (!entered_) std::this_thread::yield();
    }
    // The gate stays open from here on: later renames pass through the hook without being held.
    void release() { open_ = true; }

private:
    std::atomic<bool> entered_{false};
    std::atomic<bool> open_{false};
};

TEST_F(WriterThreadTest, ReplacesLandInOrderAndANewerPendingOneTakesTheOlderPlace) {
    RenameGate gate;
    // Needs no lock, because the callbacks run on this thread, inside the wait below.
    std::vector<std::string> told;
    WriterThread::Ticket first = WriterThread::replace(file("a.json"), "1", [&](auto& o) { told.push_back("a1 " + std::to_string(o.ok)); });
    gate.wait_entered();  // a.json "1" is being written; what follows waits in the queue
    WriterThread::Ticket b = WriterThread::replace(file("b.json"), "b", [&](auto&) { told.push_back("b"); });
    WriterThread::Ticket second = WriterThread::replace(file("a.json"), "2", [&](auto&) { told.push_back("a2"); });
    WriterThread::Ticket third = WriterThread::replace(file("a.json"), "3", [&](auto&) { told.push_back("a3"); });
    EXPECT_NE(second, first) << "the first had started: a new job";
    EXPECT_EQ(third, second) << "the second had not: the third takes its place";
    EXPECT_LT(b, second);
    EXPECT_FALSE(WriterThread::idle());
    gate.release();
    EXPECT_TRUE(WriterThread::wait(third));
    EXPECT_EQ(UserDir::read_text("a.json"), "3");
    EXPECT_EQ(UserDir::read_text("b.json"), "b");
    // "a2" is told although its text was replaced before it was written: the job that takes over a
    // pending one answers for both, in the order they were handed over.
    EXPECT_EQ(told, (std::vector<std::string>{"a1 1", "b", "a2", "a3"}));
    EXPECT_TRUE(WriterThread::idle());
}

TEST_F(WriterThreadTest, AWrittenBufferComesBackEmptyForTheNextTextAndStopDropsIt) {
    std::string big = WriterThread::take_buffer(200000);
    ASSERT_GE(big.capacity(), 200000u);
    big.assign(150000, 'a');
    // The capacity serves as the mark by which this buffer is recognized when it comes back.
    const size_t room = big.capacity();
    ASSERT_TRUE(WriterThread::wait(WriterThread::replace(file("big.txt"), std::move(big))));
    std::string small = "small";
    // Leaves a small spare as well. It cannot hold the 1000 bytes asked for below, so the big one
    // has to be picked.
    ASSERT_TRUE(WriterThread::wait(WriterThread::replace(file("small.txt"), small)));

    // The smallest spare that holds the text; what was written stays as it was.
    std::string next = WriterThread::take_buffer(1000);
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(next.capacity(), room);
    next.assign("fresh");
    ASSERT_TRUE(WriterThread::wait(WriterThread::replace(file("big.txt"), std::move(next))));
    EXPECT_EQ(raw(file("big.txt")), "fresh");
    EXPECT_EQ(raw(file("small.txt")), "small");

    WriterThread::stop();
    // A request for 0 bytes would be met by any spare, so a smaller capacity shows that the big
    // buffer is gone.
    EXPECT_LT(WriterThread::take_buffer(0).capacity(), room);
}

TEST_F(WriterThreadTest, AFailedWriteKeepsTheOldFileAndAnswersFalse) {
    ASSERT_TRUE(UserDir::write_atomic("keep.json", "old"));
    FileSystem::set_rename_hook([](const std::string&, const std::string&) { return false; });
    LogCapture logs;
    // Starts as true, so a false afterwards proves that the callback ran.
    bool told_ok = true;
    WriterThread::Ticket t = UserDir::write_atomic_queued("keep.json", "new", [&](auto& o) { told_ok = o.ok; });
    EXPECT_FALSE(WriterThread::wait(t));
    EXPECT_FALSE(told_ok);
    EXPECT_TRUE(logs.contains(LogChannel::ERROR, "[UserDir] write failed: keep.json (rename failed"));
    FileSystem::set_rename_hook({});
    EXPECT_EQ(UserDir::read_text("keep.json"), "old");
    EXPECT_EQ(FileSystem::list_temp_files(dir.path()).size(), 0u) << "the temp file is gone";
    // Ticket 0 stands for no job, and waiting for it answers false at once.
    EXPECT_FALSE(WriterThread::wait(0)) << "nothing handed over";
}

TEST_F(WriterThreadTest, OutcomesReachTheirCallbacksOnlyThroughPollOrAWait) {
    std::atomic<int> calls{0};
    // The loop below spins on idle() because wait() or flush() would deliver the outcome itself
    // and spoil the check.
    UserDir::write_atomic_queued("x.txt", "x", [&](auto&) { ++calls; });
    while (!WriterThread::idle()) std::this_thread::yield();
    EXPECT_EQ(calls, 0) << "the writer thread never calls back itself";
    WriterThread::poll();
    EXPECT_EQ(calls, 1);
    // An outcome is handed out once, so a second poll must not repeat the call.
    WriterThread::poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(WriterThreadTest, ReadsAndRemovesWaitForTheQueuedWritesOfTheirPath) {
    RenameGate gate;
    UserDir::write_atomic_queued("save_0/meta.json", "{}");
    gate.wait_entered();
    // Queued behind the held write, so the read below cannot find this file until the gate opens.
    UserDir::write_atomic_queued("save_0/player.json", "{\"a\":1}");
    // Released from another thread while the main thread waits in the read.
    std::thread opener([&] {
        // Gives the main thread time to enter the read. The result is the same if the gate opens
        // earlier.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.release();
    });
    EXPECT_EQ(UserDir::read_text("save_0/player.json"), "{\"a\":1}");
    opener.join();
    UserDir::write_atomic_queued("save_0/player.json", "{\"a\":2}");
    EXPECT_TRUE(UserDir::remove_dir("save_0")) << "waits for the folder's writes, then removes";
    // Had the removal not waited, a late write could bring the folder back. After the flush no
    // write is left that could.
    WriterThread::flush();
    EXPECT_FALSE(UserDir::exists("save_0"));
}

TEST_F(WriterThreadTest, StopWritesEverythingPendingAndALaterJobStartsAgain) {
    for (int i = 0; i < 50; ++i) UserDir::write_atomic_queued("f" + std::to_string(i), std::to_string(i));
    for (int i = 0; i < 50; ++i) UserDir::append_queued("log.txt", "line " + std::to_string(i) + "\n");
    WriterThread::stop();
    EXPECT_TRUE(WriterThread::idle());
    // Read without UserDir, so that the check does not itself wait for the writes that stop() has
    // to finish.
    EXPECT_EQ(raw(file("f49")), "49");
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(raw(file("log.txt")), expected);
    EXPECT_TRUE(WriterThread::wait(UserDir::write_atomic_queued("again", "yes")));
    EXPECT_EQ(UserDir::read_text("again"), "yes");
}

TEST_F(WriterThreadTest, AppendsCutPastTheLimitAfterTheLineThatCrossedIt) {
    // Past 100 bytes, the file is cut down to its last 60.
    const AppendCut cut{100, 60};
    std::string all;
    for (int i = 0; i < 30; ++i) {
        const std::string line = "line-" + std::to_string(i) + "\n";  // 7 or 8 bytes
        all += line;
        UserDir::append_queued("cut.log", line, cut);
    }
    UserDir::wait_writes("cut.log");
    // Replayed one line at a time: append, cut to the last 60 bytes whenever past 100.
    std::string model;
    for (int i = 0; i < 30; ++i) {
        model += "line-" + std::to_string(i) + "\n";
        if (model.size() > 100) model = model.substr(model.size() - 60);
    }
    EXPECT_EQ(UserDir::read_text("cut.log"), model);
}

TEST_F(WriterThreadTest, AKeptFileReplacedBehindItsBackIsOpenedAfresh) {
    UserDir::append_queued("run.log", "a\n");
    UserDir::wait_writes("run.log");
    // The write renames a new file into place. An append through a handle still open on the old
    // file would be lost with it.
    ASSERT_TRUE(UserDir::write_atomic("run.log", "fresh\n"));  // a new file under the name
    UserDir::append_queued("run.log", "b\n");
    EXPECT_EQ(UserDir::read_text("run.log"), "fresh\nb\n");
    // The same after a removal: the next append has to create the file again, holding only its own
    // line.
    ASSERT_TRUE(UserDir::remove_file("run.log"));
    UserDir::append_queued("run.log", "c\n");
    EXPECT_EQ(UserDir::read_text("run.log"), "c\n");
}

TEST_F(WriterThreadTest, AFileThatCannotBeOpenedIsReportedOnceNotPerLine) {
    ASSERT_TRUE(UserDir::make_dir("blocked.log"));  // a folder where the file should be
    LogCapture logs;
    for (int i = 0; i < 5; ++i) {
        // Each append still answers false to its own ticket; only the log line is not repeated.
        EXPECT_FALSE(WriterThread::wait(UserDir::append_queued("blocked.log", "x\n")));
    }
    EXPECT_EQ(logs.count("[WriterThread] cannot open"), 1u);
}

TEST_F(WriterThreadTest, StaleTempFilesGoAndRealFilesStay) {
    ASSERT_TRUE(UserDir::make_dir("save_0"));
    const std::string dead = "/save_0/.player.json.zvtmp999999999_3";  // no such process
    const std::string mine = "/save_0/.meta.json.zvtmp" + std::to_string(::getpid()) + "_7";
    for (const std::string& p : {dead, mine, std::string("/save_0/player.json"), std::string("/save_0/player.json.bad")})
        ASSERT_TRUE(FileSystem::write_atomic(dir.path() + p, "{}"));
    // One file goes: the temp file whose process number is not alive. The other temp file carries
    // this process's number, and the two real names have no temp marker.
    EXPECT_EQ(UserDir::remove_stale_temp_files("save_0"), 1);
    EXPECT_FALSE(FileSystem::exists(dir.path() + dead));
    EXPECT_TRUE(FileSystem::exists(dir.path() + mine)) << "this process may still be writing it";
    EXPECT_TRUE(UserDir::is_file("save_0/player.json"));
    EXPECT_TRUE(UserDir::is_file("save_0/player.json.bad"));
}

// A replayed run: an outcome comes back a fixed number of polls after its hand-over, whether
// the write was done at once or the disk held it past its turn, and a wait brings back no job
// after its own.
TEST_F(WriterThreadTest, InLockstepOutcomesComeBackAtTheSamePollHoweverTheDiskKeepsTime) {
    WriterThread::set_lockstep(true);
    constexpr size_t lag = WriterThread::kLockstepLag;

    std::atomic<int> quick{0};
    WriterThread::replace(file("quick.txt"), "q", [&](auto&) { ++quick; });
    while (!WriterThread::idle()) std::this_thread::yield();
    // With a lag of n, polls 1 to n bring nothing back and poll n + 1 delivers the outcome, even
    // though the file was written long before.
    for (size_t i = 0; i < lag; ++i) WriterThread::poll();
    EXPECT_EQ(quick, 0) << "written, but not yet its turn";
    WriterThread::poll();
    EXPECT_EQ(quick, 1);

    std::atomic<int> slow{0};
    {
        // In its own scope, so the gate's destructor removes the hook before the last part queues
        // its jobs.
        RenameGate gate;
        WriterThread::replace(file("slow.txt"), "s", [&](auto&) { ++slow; });
        for (size_t i = 0; i < lag; ++i) WriterThread::poll();
        EXPECT_EQ(slow, 0);
        std::atomic<bool> polling{false};
        // The release has to come from another thread, because the main thread is blocked inside
        // poll() by then. The flag and the yields hold it back until that poll is about to start.
        std::thread disk([&] {
            gate.wait_entered();
            while (!polling) std::this_thread::yield();
            for (int i = 0; i < 100; ++i) std::this_thread::yield();
            gate.release();
        });
        polling = true;
        // This is poll n + 1, when the outcome is due, so it blocks until the write is done and
        // does not put the callback off to a later poll.
        WriterThread::poll();
        EXPECT_EQ(slow, 1) << "its turn waits for the disk";
        disk.join();
    }
    EXPECT_EQ(raw(file("slow.txt")), "s");

    std::atomic<int> first{0}, second{0};
    const WriterThread::Ticket t = WriterThread::replace(file("a.txt"), "a", [&](auto&) { ++first; });
    WriterThread::replace(file("b.txt"), "b", [&](auto&) { ++second; });
    while (!WriterThread::idle()) std::this_thread::yield();
    // Both files are written by now, yet the wait delivers only up to its own ticket. The second
    // outcome stays back until the flush.
    EXPECT_TRUE(WriterThread::wait(t));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "the later job keeps its turn";
    WriterThread::flush();
    EXPECT_EQ(second, 1);
}

}  // namespace
