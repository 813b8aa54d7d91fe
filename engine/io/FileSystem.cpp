/*
 * Wraps POSIX and std::filesystem calls in functions that report failure through their return
 * value. Reading, listing and the kind tests rest on stat_mode(), while both kinds of write go
 * through write_all(). write_atomic() builds a marked temp file beside the target and renames it
 * into place; is_temp_name() knows the mark, so plain listings hide such files and
 * list_temp_files() finds them. Calls share the temp name counter and the rename hook.
 */
#include "engine/io/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Json.h"
#include "engine/io/WriterThread.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Temp files are ".<name>.zvtmp<pid>_<n>": hidden, and unlike any name the game writes.
constexpr std::string_view kTempMark = ".zvtmp";

// Held inside a function so that it is built on first use, whatever the order in which static
// objects start. An empty function means no hook.
FileSystem::RenameHook& rename_hook() {
    static FileSystem::RenameHook hook;
    return hook;
}

std::string errno_text(int e) { return std::strerror(e); }

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".", so the answer is never empty for
// such paths.
std::string parent_of(const std::string& abs) {
    size_t slash = abs.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return abs.substr(0, slash);
}

}  // namespace

bool FileSystem::write_all(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // One write() may take fewer bytes than asked, so the loop moves on by n and offers the
        // rest. EINTR means nothing was written yet, and the same bytes are tried again. On false,
        // errno still holds the reason, and part of the data may already be in the file.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// stat() follows symbolic links: a link to a file counts as a file, and a dangling link as
// missing. After false, errno is left for the caller, which read() relies on.
bool stat_mode(const std::string& abs, mode_t& mode) {
    struct stat st;
    if (::stat(abs.c_str(), &st) != 0) return false;
    mode = st.st_mode;
    return true;
}

std::vector<std::string> list_entries(const std::string& abs, bool want_dirs) {
    std::vector<std::string> out;
    DIR* d = ::opendir(abs.c_str());
    // A folder that cannot be opened looks the same as an empty one.
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        mode_t mode;
        if (FileSystem::is_temp_name(name)) continue;
        // An entry that vanished since readdir(), or a dangling link, is left out.
        if (!stat_mode(abs + "/" + name, mode)) continue;
        if (want_dirs ? S_ISDIR(mode) : S_ISREG(mode)) out.push_back(std::move(name));
    }
    ::closedir(d);
    // readdir() promises no order; sorting by bytes gives the same list whatever the locale.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const char* read_status_name(ReadStatus s) {
    switch (s) {
        case ReadStatus::OK: return "ok";
        case ReadStatus::MISSING: return "missing";
        case ReadStatus::CANNOT_OPEN: return "cannot open";
        case ReadStatus::INVALID: return "invalid";
    }
    return "?";
}

// Walks the parts between slashes: "a//./b/" gives "a/b". Both "" and "." give true with an empty
// out, which callers take as the root itself. After false, out may hold the parts before the bad
// one and must not be used.
bool FileSystem::clean_relative(std::string_view path, std::string& out) {
    out.clear();
    if (!path.empty() && path.front() == '/') return false;
    size_t i = 0;
    // The <= lets the empty part after a trailing slash, or of an empty path, take its turn; i = j
    // + 1 then steps past the end and stops the loop.
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view part = path.substr(i, j - i);
        if (part == "..") return false;
        if (part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos) return false;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out.append(part);
        }
        i = j + 1;
    }
    return true;
}

std::string FileSystem::join(std::string_view root, std::string_view rel) {
    std::string out(root);
    if (rel.empty()) return out;
    if (!out.empty() && out.back() != '/') out += '/';
    out.append(rel);
    return out;
}

bool FileSystem::exists(const std::string& abs) {
    mode_t m;
    return stat_mode(abs, m);
}

bool FileSystem::is_file(const std::string& abs) {
    mode_t m;
    return stat_mode(abs, m) && S_ISREG(m);
}

bool FileSystem::is_dir(const std::string& abs) {
    mode_t m;
    return stat_mode(abs, m) && S_ISDIR(m);
}

ReadStatus FileSystem::read(const std::string& abs, std::string& out, std::string* error) {
    out.clear();
    mode_t mode;
    if (!stat_mode(abs, mode)) {
        // Saved at once, because making the error text may change errno.
        int e = errno;
        if (error) *error = errno_text(e);
        // ENOTDIR means that a parent in the path is a plain file, so the target cannot exist
        // either.
        return (e == ENOENT || e == ENOTDIR) ? ReadStatus::MISSING : ReadStatus::CANNOT_OPEN;
    }
    // Opening a folder for reading can succeed and fail only at read(), so it is turned away here
    // with a clear message.
    if (S_ISDIR(mode)) {
        if (error) *error = "is a folder";
        return ReadStatus::CANNOT_OPEN;
    }
    int fd = ::open(abs.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno_text(errno);
        return errno == ENOENT ? ReadStatus::MISSING : ReadStatus::CANNOT_OPEN;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = errno_text(errno);
            ::close(fd);
            // Drops what was read so far: the caller gets the whole file or nothing.
            out.clear();
            return ReadStatus::CANNOT_OPEN;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::OK;
}

JsonReadResult FileSystem::read_json(const std::string& abs) {
    JsonReadResult r;
    std::string text;
    r.status = read(abs, text, &r.message);
    // read() has already put its reason in r.message, so the result goes back as it is.
    if (r.status != ReadStatus::OK) return r;
    JsonParseResult p = Json::parse(text);
    if (!p.ok) {
        r.status = ReadStatus::INVALID;
        r.line = p.line;
        r.column = p.column;
        r.message = p.message;
        return r;
    }
    r.value = std::move(p.value);
    r.message.clear();
    return r;
}

// rename() swaps the name in one step only within one file system, which is why the temp file sits
// in the target's folder. Until then the old target is untouched, so a false answer leaves its
// content as it was.
bool FileSystem::write_atomic(const std::string& abs, std::string_view data, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (is_dir(abs)) return fail("is a folder");
    std::string dir = parent_of(abs);
    if (!make_dirs(dir)) return fail("cannot make folder " + dir);

    static std::atomic<unsigned> counter{0};
    std::string name = abs.substr(abs.find_last_of('/') + 1);
    // In process 4242 the first write of "/u/a.json" uses "/u/.a.json.zvtmp4242_0". The pid keeps
    // processes apart and the counter keeps threads apart. UserDir::remove_stale_temp_files()
    // reads the pid back out of this form, so the two must change together.
    std::string temp = dir + "/." + name + std::string(kTempMark) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // O_EXCL refuses a name that already exists. The target takes over this file's 0600 mode at
    // the rename, whatever mode it had before.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create temp file: " + errno_text(errno));
    bool written = write_all(fd, data);
    int write_errno = errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    bool synced = written && ::fsync(fd) == 0;
    int sync_errno = errno;
    // close() can report a late write error. It counts only when nothing failed earlier, so that
    // the first reason is the one reported.
    if (::close(fd) != 0 && synced) {
        synced = false;
        sync_errno = errno;
    }
    if (!written || !synced) {
        ::unlink(temp.c_str());
        return fail(std::string(!written ? "write failed: " : "flush failed: ") +
                    errno_text(!written ? write_errno : sync_errno));
    }
    bool allowed = true;
    if (rename_hook()) allowed = rename_hook()(temp, abs);
    // When the hook answers false, rename() is not called and errno says nothing, hence the fixed
    // text below.
    if (!allowed || ::rename(temp.c_str(), abs.c_str()) != 0) {
        std::string why = allowed ? errno_text(errno) : "rename refused";
        ::unlink(temp.c_str());
        return fail("rename failed: " + why);
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileSystem::append(const std::string& abs, std::string_view data, int64_t* size_after) {
    if (!make_dirs(parent_of(abs))) return false;
    int fd = ::open(abs.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A failed write is not rolled back, and size_after is then left unset.
    bool ok = write_all(fd, data);
    if (ok && size_after) {
        struct stat st;
        *size_after = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

int64_t FileSystem::file_size(const std::string& abs) {
    struct stat st;
    // A missing path or a folder answers -1, so that 0 can mean an empty file.
    if (::stat(abs.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool FileSystem::make_dirs(const std::string& abs) {
    if (is_dir(abs)) return true;
    std::error_code ec;
    fs::create_directories(fs::path(abs), ec);
    // The folder's presence decides, not ec: if another process made it meanwhile, that is a
    // success too.
    return is_dir(abs);
}

std::vector<std::string> FileSystem::list_files(const std::string& abs) { return list_entries(abs, false); }
std::vector<std::string> FileSystem::list_dirs(const std::string& abs) { return list_entries(abs, true); }

bool FileSystem::remove_file(const std::string& abs) {
    if (is_dir(abs)) return false;
    return ::unlink(abs.c_str()) == 0;
}

bool FileSystem::remove_all(const std::string& abs) {
    std::error_code ec;
    fs::remove_all(fs::path(abs), ec);
    // A path that was not there to begin with counts as removed.
    return !ec && !exists(abs);
}

bool FileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileSystem::is_temp_name(std::string_view name) {
    // The search starts at 1, so there must be something between the dot and the mark:
    // ".a.zvtmp1_0" matches, ".zvtmp1_0" does not.
    return name.size() > 1 && name.front() == '.' && name.find(kTempMark, 1) != std::string_view::npos;
}

std::vector<std::string> FileSystem::list_temp_files(const std::string& abs) {
    std::vector<std::string> out;
    DIR* d = ::opendir(abs.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        mode_t mode;
        // Keeps just the names that list_entries() skips.
        if (!is_temp_name(name) || !stat_mode(abs + "/" + name, mode) || !S_ISREG(mode)) continue;
        out.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

void FileSystem::set_rename_hook(RenameHook hook) {
    // The writer thread calls the hook: it must not change (nor its owner go) under a write.
    WriterThread::wait_idle();
    rename_hook() = std::move(hook);
}

}  // namespace engine
