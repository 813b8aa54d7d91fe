#pragma once
// The one background thread that does the process's file writes, so that no frame waits on
// the disk (a sync on a phone's flash takes tens of milliseconds). The main thread hands over
// finished bytes; the thread writes them strictly in the order handed over.
//
//  - replace(): an atomic replace (FileSystem::write_atomic: temp file, sync, rename). A newer
//    replace of a file whose older one has not started yet takes its bytes over, in its place
//    and with its ticket: only the newest bytes of a file matter, and the queue stays short.
//  - append(): lines added to a file the thread keeps open, optionally cut to its tail once
//    it grows past a size (the cut runs on the thread too).
//
// Outcomes come back on the main thread: poll() (once a frame, from the scene tree) and the
// waits run the callbacks of the jobs that have finished, in order. The thread itself never
// logs and never calls back into the caller. Paths are absolute; callers resolve them.
//
// The thread starts with the first job. stop() (a clean quit, the end of a test) writes what
// is pending, closes the kept files and joins it; a later job starts it again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Size rule of an appended file: once larger than `above` bytes it is cut to its last `keep`
// bytes, beginning at a whole UTF-8 character. above <= 0: never cut.
struct AppendCut {
    int64_t above = 0;
    int64_t keep = 0;
};

class WriterThread {
public:
    using Ticket = uint64_t;  // 0: nothing was handed over
    struct Outcome {
        bool ok = true;
        std::string error;  // why, when not ok
    };
    using Done = std::function<void(const Outcome&)>;

    using Cut = AppendCut;

    static Ticket replace(std::string path, std::string data, Done done = {});
    // An empty string with room for at least `want` bytes, for the next replace: the buffer
    // of an earlier replace once it is written, when one is spare.
    static std::string take_buffer(size_t want);
    // One line (its own line feed included). A failure to open the file is logged once by
    // poll(), not for every line; the lines of a failed append are lost.
    static Ticket append(std::string path, std::string_view line, Cut cut = {});

    // One more callback for a job handed over before: it runs after the job's own, when its
    // outcome comes back (at once, on this thread, when that has already happened).
    static void tell(Ticket ticket, Done done);

    // Blocks until the job has finished, runs the callbacks of every finished job and answers
    // the job's outcome (false for ticket 0).
    static bool wait(Ticket ticket);
    // Blocks until every job handed over so far has finished; runs the callbacks.
    static void flush();
    // Blocks until no job for this path, or for a path inside this folder, is pending.
    static void wait_path(std::string_view path);
    // Blocks until nothing is pending, without running any callback (for hooks that the
    // thread calls, before they change).
    static void wait_idle();
    // Runs the callbacks of the jobs that have finished (main thread).
    static void poll();
    // True when nothing is pending (cheap: one atomic read).
    static bool idle();

    // Lockstep, for a replayed run: an outcome comes back at the poll() kLockstepLag polls
    // after its hand-over, never sooner, and that poll waits for it when the disk is behind;
    // a wait() brings back its own job and those before it only. So the callbacks run at the
    // same frames however the disk and the thread keep time. Off by default, where outcomes
    // come back as soon as they are there and no frame waits on the disk.
    static constexpr size_t kLockstepLag = 30;
    static void set_lockstep(bool on);
    static bool lockstep();

    // Flushes, closes the kept files, drops the spare buffers and joins the thread.
    static void stop();
};

}  // namespace engine
