#include "engine/io/UserDir.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/FileRoot.h"

namespace engine {

namespace {

std::string make_absolute(std::string_view dir) {
    std::string d(dir);
    if (!d.empty() && d.front() != '/') {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) d = FileSystem::join(buf, d);
    }
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string home_dir() {
    std::string h = env("HOME");
    if (!h.empty()) return h;
    if (passwd* pw = ::getpwuid(::getuid())) {
        if (pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    }
    return {};
}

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

}  // namespace

void UserDir::set_root(std::string_view dir) { files().set_root(dir); }
void UserDir::reset_root() { files().reset_root(); }
const std::string& UserDir::root() { return files().root(); }

bool UserDir::resolve(std::string_view path, std::string& rel) { return files().resolve(path, rel); }
bool UserDir::exists(std::string_view path) { return files().exists(path); }
bool UserDir::is_file(std::string_view path) { return files().is_file(path); }
bool UserDir::is_dir(std::string_view path) { return files().is_dir(path); }
ReadStatus UserDir::read(std::string_view path, std::string& out) { return files().read(path, out); }
bool UserDir::read_text(std::string_view path, std::string& out) { return files().read_text(path, out); }
std::string UserDir::read_text(std::string_view path) { return files().read_text(path); }

bool UserDir::write_atomic(std::string_view path, std::string_view data) {
    std::string rel;
    if (!resolve(path, rel)) return false;
    if (rel.empty()) {
        Log::error("[UserDir] cannot write to the user folder itself");
        return false;
    }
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
    if (!FileSystem::append(FileSystem::join(root(), rel), data, size_after)) {
        Log::error(format("[UserDir] append failed: %s", rel));
        return false;
    }
    return true;
}

int64_t UserDir::file_size(std::string_view path) {
    std::string a = abs_of(path);
    return a.empty() ? -1 : FileSystem::file_size(a);
}

bool UserDir::make_dir(std::string_view path) {
    std::string a = abs_of(path);
    return !a.empty() && FileSystem::make_dirs(a);
}

std::vector<std::string> UserDir::list_files(std::string_view path) { return files().list_files(path); }
std::vector<std::string> UserDir::list_dirs(std::string_view path) { return files().list_dirs(path); }

bool UserDir::remove_file(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel) || rel.empty()) return false;
    return FileSystem::remove_file(FileSystem::join(root(), rel));
}

bool UserDir::remove_dir(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel)) return false;
    if (rel.empty()) {
        Log::error("[UserDir] refusing to remove the whole user folder");
        return false;
    }
    std::string a = FileSystem::join(root(), rel);
    if (!FileSystem::is_dir(a)) return false;
    return FileSystem::remove_all(a);
}

std::string UserDir::absolute_path(std::string_view path) { return files().absolute_path(path); }

std::string UserDir::keep_aside(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel) || rel.empty()) return {};
    std::string from = FileSystem::join(root(), rel);
    if (!FileSystem::is_file(from)) return {};
    // Never overwrite an earlier damaged copy: it may be the one worth recovering.
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? rel + ".bad" : rel + "." + std::to_string(n) + ".bad";
        std::string to = FileSystem::join(root(), target);
        if (FileSystem::exists(to)) continue;
        if (!FileSystem::rename(from, to)) break;
        return target;
    }
    Log::error(format("[UserDir] could not keep the damaged file aside: %s", rel));
    return {};
}

JsonReadResult UserDir::read_json(std::string_view path, OnDamaged on_damaged) {
    std::string rel;
    if (!resolve(path, rel)) return FileRoot::refused_json();
    JsonReadResult r = FileSystem::read_json(FileSystem::join(root(), rel));
    if (r.status != ReadStatus::INVALID) return r;
    if (on_damaged == OnDamaged::KEEP_ASIDE) r.bad_path = keep_aside(rel);
    Log::error(format("[UserDir] damaged JSON file %s (line %d, column %d: %s)%s", rel, r.line, r.column,
                      r.message, r.bad_path.empty() ? std::string() : " kept aside as " + r.bad_path));
    return r;
}

}  // namespace engine
