#pragma once
// The per-user data folder: saves, settings, logs. Paths are relative to its root ("save_0/meta"),
// optionally with a "user://" prefix. Absolute paths and ".." parts are refused with an error log,
// so outside text can never reach a file elsewhere.
//
// Root, first found: set_root() (the --user-dir option), $ZELVORAN_USER_DIR,
// $XDG_DATA_HOME/zelvoran, ~/.local/share/zelvoran. It is created on the first write.
//
// Writes may be handed to the writer thread (the *_queued forms). Every other operation on a
// path first waits for the queued writes of that path (or of the files inside that folder),
// so nobody ever reads, replaces or removes an older file than was handed over.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/FileSystem.h"
#include "engine/io/WriterThread.h"

namespace engine {

class UserDir {
public:
    static void set_root(std::string_view dir);
    // Forgets set_root() so the environment decides again.
    static void reset_root();
    static const std::string& root();

    static bool exists(std::string_view path);
    static bool is_file(std::string_view path);
    static bool is_dir(std::string_view path);
    // Whole file as text; false (and empty) when it is missing or unreadable.
    static bool read_text(std::string_view path, std::string& out);
    static std::string read_text(std::string_view path);
    static ReadStatus read(std::string_view path, std::string& out);
    // Atomic replace: temp file in the same folder, flushed to disk, renamed over the old file.
    // Parent folders are made as needed. On failure the old file is left as it was.
    static bool write_atomic(std::string_view path, std::string_view data);
    // Appends; size_after receives the file's size once written.
    static bool append(std::string_view path, std::string_view data, int64_t* size_after = nullptr);
    // write_atomic on the writer thread: answers its ticket (0 when the path is refused). When
    // it has finished, on the main thread, a failure is logged as write_atomic logs it (unless
    // the caller reports failures itself, QUIET) and then `done` runs.
    enum class FailureLog { LOG, QUIET };
    static WriterThread::Ticket write_atomic_queued(std::string_view path, std::string data,
                                                    WriterThread::Done done = {},
                                                    FailureLog failure_log = FailureLog::LOG);
    // One line appended on the writer thread, to a file it keeps open (see WriterThread).
    static WriterThread::Ticket append_queued(std::string_view path, std::string_view line,
                                              WriterThread::Cut cut = {});
    // Waits until the queued writes of the path (or of the files inside that folder) are done.
    static void wait_writes(std::string_view path);
    // Removes the temp files that atomic writes of a killed process left in the folder (not its
    // subfolders): never a real file, never a temp file of a process still running. Answers how
    // many were removed.
    static int remove_stale_temp_files(std::string_view folder = {});
    // Bytes, or -1 when there is no such file.
    static int64_t file_size(std::string_view path);
    static bool make_dir(std::string_view path);
    // Sorted names directly inside the folder ("" is the root).
    static std::vector<std::string> list_files(std::string_view path = {});
    static std::vector<std::string> list_dirs(std::string_view path = {});
    static bool remove_file(std::string_view path);
    // Removes a folder and everything below it. The root itself cannot be removed this way.
    static bool remove_dir(std::string_view path);
    // Absolute file-system path, or "" when the path is refused.
    static std::string absolute_path(std::string_view path);

    // Moves a damaged file out of the way, to "<path>.bad" (or "<path>.2.bad", ... when taken),
    // so a later write cannot destroy what may still be recovered. Answers the new relative path,
    // or "" on failure.
    static std::string keep_aside(std::string_view path);

    enum class OnDamaged { KEEP_ASIDE, LEAVE };
    // Reads and parses a JSON file, telling apart missing, cannot open and not valid JSON.
    // A file that does not parse is logged as an error and, by default, kept aside.
    static JsonReadResult read_json(std::string_view path, OnDamaged on_damaged = OnDamaged::KEEP_ASIDE);

    // Cleans a user path (prefix, "." parts); false and an error log when it is refused.
    static bool resolve(std::string_view path, std::string& rel);
};

}  // namespace engine
