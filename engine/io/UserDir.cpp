/*
 * Keeps user files under one FileRoot and puts direct file work in order with the writes queued on
 * WriterThread. Operations that read, write or remove a file directly first call settle(), which
 * waits for that path's queued writes, so they act on the newest content. The queued calls skip
 * this wait and answer a ticket, or 0 when the path is refused. Writes and removals also refuse an
 * empty relative path, since it stands for the user folder itself.
 */
#include "engine/io/UserDir.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/FileRoot.h"

namespace engine {

namespace {

// Ties a relative folder to the current directory at the time of the call, so a later chdir() does
// not move the root: "saves/" under "/home/u" gives "/home/u/saves". If getcwd() fails, the path
// stays relative.
std::string make_absolute(std::string_view dir) {
    std::string d(dir);
    if (!d.empty() && d.front() != '/') {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) d = FileSystem::join(buf, d);
    }
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

// Unset and empty both answer "", so callers need a single test to move on to the next choice.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME comes first, then the system's user database; "" when neither names a folder.
std::string home_dir() {
    std::string h = env("HOME");
    if (!h.empty()) return h;
    if (passwd* pw = ::getpwuid(::getuid())) {
        if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    }
    return {};
}

// The first usable choice wins. With just HOME=/home/u set, the answer is
// "/home/u/.local/share/zelvoran"; with no home at all, a folder under the current directory.
std::string find_root() {
    std::string dir = env("ZELVORAN_USER_DIR");
    if (!dir.empty()) return make_absolute(dir);
    // XDG asks to ignore a relative XDG_DATA_HOME.
    dir = env("XDG_DATA_HOME");
    if (!dir.empty() && dir.front() == '/') return make_absolute(dir + "/zelvoran");
    std::string home = home_dir();
    if (!home.empty()) return make_absolute(home + "/.local/share/zelvoran");
    return make_absolute("zelvoran-data");
}

FileRoot& files() {
    static FileRoot f("user://", "UserDir", "the user folder", make_absolute, find_root);
    return f;
}

std::string abs_of(std::string_view path) { return files().absolute_path(path); }

// Waits for the queued writes of the path; a refused path waits for nothing (and is logged by
// the operation itself).
void settle(std::string_view path) {
    // With nothing queued, the path work below can be skipped.
    if (WriterThread::idle()) return;
    std::string_view p = path;
    if (p.substr(0, 7) == "user://") p.remove_prefix(7);
    std::string rel;
    if (!FileSystem::clean_relative(p, rel)) return;
    // Must spell the path as the queued calls do, root joined with the cleaned rel, for the wait
    // to match their writes.
    WriterThread::wait_path(rel.empty() ? files().root() : FileSystem::join(files().root(), rel));
}

}  // namespace

void UserDir::set_root(std::string_view dir) { files().set_root(dir); }
void UserDir::reset_root() { files().reset_root(); }
const std::string& UserDir::root() { return files().root(); }

bool UserDir::resolve(std::string_view path, std::string& rel) { return files().resolve(path, rel); }
bool UserDir::exists(std::string_view path) {
    // Without this wait, a file whose first write is still queued could be reported as missing.
    settle(path);
    return files().exists(path);
}
bool UserDir::is_file(std::string_view path) {
    settle(path);
    return files().is_file(path);
}
bool UserDir::is_dir(std::string_view path) {
    settle(path);
    return files().is_dir(path);
}
ReadStatus UserDir::read(std::string_view path, std::string& out) {
    settle(path);
    return files().read(path, out);
}
bool UserDir::read_text(std::string_view path, std::string& out) {
    settle(path);
    return files().read_text(path, out);
}
std::string UserDir::read_text(std::string_view path) {
    settle(path);
    return files().read_text(path);
}

bool UserDir::write_atomic(std::string_view path, std::string_view data) {
    std::string rel;
    if (!resolve(path, rel)) return false;
    if (rel.empty()) {
        Log::error("[UserDir] cannot write to the user folder itself");
        return false;
    }
    settle(rel);  // a queued older write must not land over this one
    std::string why;
    if (!FileSystem::write_atomic(FileSystem::join(root(), rel), data, &why)) {
        Log::error(format("[UserDir] write failed: %s (%s)", rel, why));
        return false;
    }
    return true;
}

bool UserDir::append(std::string_view path, std::string_view data, int64_t* size_after) {
    std::string rel;
    if (!resolve(path, rel) || rel.empty()) return false;
    // Lines queued earlier go in first, so the file keeps the order of the calls.
    settle(rel);
    if (!FileSystem::append(FileSystem::join(root(), rel), data, size_after)) {
        Log::error(format("[UserDir] append failed: %s", rel));
        return false;
    }
    return true;
}

WriterThread::Ticket UserDir::write_atomic_queued(std::string_view path, std::string data, WriterThread::Done done,
                                                 FailureLog failure_log) {
    std::string rel;
    // With an answer of 0 nothing was queued and done is not called, so the caller must take 0 as
    // the final result.
    if (!resolve(path, rel)) return 0;
    if (rel.empty()) {
        Log::error("[UserDir] cannot write to the user folder itself");
        return 0;
    }
    // QUIET drops just the log line; done still gets the failed outcome.
    const bool quiet = failure_log == FailureLog::QUIET;
    // The callback holds its own copies of rel and quiet, because it may run after this call has
    // returned. It logs a failure before handing the outcome to done.
    return WriterThread::replace(FileSystem::join(root(), rel), std::move(data),
                                 [rel, quiet, done = std::move(done)](const WriterThread::Outcome& o) {
                                     if (!o.ok && !quiet) {
                                         Log::error(format("[UserDir] write failed: %s (%s)", rel, o.error));
                                     }
                                     if (done) done(o);
                                 });
}

WriterThread::Ticket UserDir::append_queued(std::string_view path, std::string_view line, WriterThread::Cut cut) {
    std::string rel;
    // Here the user folder itself is turned away without a log line, while a refused path is
    // logged by resolve().
    if (!resolve(path, rel) || rel.empty()) return 0;
    return WriterThread::append(FileSystem::join(root(), rel), line, cut);
}

void UserDir::wait_writes(std::string_view path) { settle(path); }

int UserDir::remove_stale_temp_files(std::string_view folder) {
    std::string rel;
    if (!resolve(folder, rel)) return 0;
    const std::string dir = rel.empty() ? root() : FileSystem::join(root(), rel);
    settle(rel);
    int removed = 0;
    for (const std::string& name : FileSystem::list_temp_files(dir)) {
        // The temp name ends with "<pid>_<counter>": a live process may still be writing it.
        const size_t us = name.find_last_of('_');
        // Walks back over the digits before the last "_": in ".a.json.zvtmp4242_7" it stops after
        // "zvtmp" and reads pid 4242. A name without such digits gives pid 0 and is treated as
        // stale.
        size_t digits = us == std::string::npos ? name.size() : us;
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
        const long pid = us == std::string::npos || digits == us ? 0 : std::strtol(name.c_str() + digits, nullptr, 10);
        // Signal 0 sends nothing and only tests whether the process exists. ESRCH means it is
        // gone; another error, such as EPERM for another user's process, means it may be alive, so
        // the file stays. Our own pid is kept because the writer thread may be in the middle of a
        // write. The pid > 0 test matters, since kill() with 0 addresses the whole process group.
        if (pid > 0 && (pid == static_cast<long>(::getpid()) ||
                        ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) {
            continue;
        }
        // Counts only files that really went away.
        if (FileSystem::remove_file(FileSystem::join(dir, name))) ++removed;
    }
    return removed;
}

int64_t UserDir::file_size(std::string_view path) {
    settle(path);
    std::string a = abs_of(path);
    // -1 covers a refused path, a missing file and a folder alike.
    return a.empty() ? -1 : FileSystem::file_size(a);
}

bool UserDir::make_dir(std::string_view path) {
    std::string a = abs_of(path);
    // A folder that already exists answers true.
    return !a.empty() && FileSystem::make_dirs(a);
}

std::vector<std::string> UserDir::list_files(std::string_view path) {
    settle(path);
    return files().list_files(path);
}
std::vector<std::string> UserDir::list_dirs(std::string_view path) {
    settle(path);
    return files().list_dirs(path);
}

bool UserDir::remove_file(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel) || rel.empty()) return false;
    // A queued write landing after the removal would bring the file back.
    settle(rel);
    return FileSystem::remove_file(FileSystem::join(root(), rel));
}

bool UserDir::remove_dir(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel)) return false;
    if (rel.empty()) {
        Log::error("[UserDir] refusing to remove the whole user folder");
        return false;
    }
    settle(rel);
    std::string a = FileSystem::join(root(), rel);
    // A plain file or a missing folder answers false here; remove_all() would delete the one and
    // report success for the other.
    if (!FileSystem::is_dir(a)) return false;
    return FileSystem::remove_all(a);
}

std::string UserDir::absolute_path(std::string_view path) { return files().absolute_path(path); }

// Renames the file next to itself and answers the new relative path, or "" when nothing was moved.
// A missing file answers "" without a log line.
std::string UserDir::keep_aside(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel) || rel.empty()) return {};
    settle(rel);
    std::string from = FileSystem::join(root(), rel);
    if (!FileSystem::is_file(from)) return {};
    // Never overwrite an earlier damaged copy: it may be the one worth recovering.
    for (int n = 1; n < 1000; ++n) {
        // "a.json" goes to "a.json.bad", then "a.json.2.bad", and so on up to "a.json.999.bad".
        std::string target = n == 1 ? rel + ".bad" : rel + "." + std::to_string(n) + ".bad";
        std::string to = FileSystem::join(root(), target);
        if (FileSystem::exists(to)) continue;
        // A failed rename ends the search, and the log line below reports it.
        if (!FileSystem::rename(from, to)) break;
        return target;
    }
    Log::error(format("[UserDir] could not keep the damaged file aside: %s", rel));
    return {};
}

JsonReadResult UserDir::read_json(std::string_view path, OnDamaged on_damaged) {
    std::string rel;
    if (!resolve(path, rel)) return FileRoot::refused_json();
    settle(rel);
    JsonReadResult r = FileSystem::read_json(FileSystem::join(root(), rel));
    // A missing or unreadable file goes back without a log line; the caller tells the cases apart
    // by status.
    if (r.status != ReadStatus::INVALID) return r;
    // After the move the path is free, so the next read answers MISSING until something is written
    // there. If the move fails, bad_path stays empty and the log line leaves that part out.
    if (on_damaged == OnDamaged::KEEP_ASIDE) r.bad_path = keep_aside(rel);
    Log::error(format("[UserDir] damaged JSON file %s (line %d, column %d: %s)%s", rel, r.line, r.column,
                      r.message, r.bad_path.empty() ? std::string() : " kept aside as " + r.bad_path));
    return r;
}

}  // namespace engine
