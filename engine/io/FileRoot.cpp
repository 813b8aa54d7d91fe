/*
 * Maps caller paths onto one root folder and forwards the reading to FileSystem. Paths go through
 * resolve(), which strips the prefix and cleans the rest; a refused path ends as false, an empty
 * result or CANNOT_OPEN before FileSystem looks at the disk. The root is worked out on first use
 * and cached until set_root() or reset_root() empties the cache.
 */
#include "engine/io/FileRoot.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {

FileRoot::FileRoot(const char* prefix, const char* tag, const char* place, Normalize normalize, FindRoot find_root)
    : prefix_(prefix), tag_(tag), place_(place), normalize_(normalize), find_root_(find_root) {}

void FileRoot::set_root(std::string_view dir) {
    if (dir.empty()) {
        reset_root();
        return;
    }
    explicit_root_ = normalize_(dir);
    cached_root_.clear();
}

void FileRoot::reset_root() {
    explicit_root_.reset();
    cached_root_.clear();
}

const std::string& FileRoot::root() {
    // An empty cache means "not worked out yet", so a find_root_ that answers "" is asked again at
    // the next call. A folder from set_root() wins over find_root_.
    if (cached_root_.empty()) cached_root_ = explicit_root_ ? *explicit_root_ : find_root_();
    return cached_root_;
}

bool FileRoot::resolve(std::string_view path, std::string& rel) const {
    std::string_view p = path;
    if (str::begins_with(p, prefix_)) p.remove_prefix(std::string_view(prefix_).size());
    if (!FileSystem::clean_relative(p, rel)) {
        Log::error(format("[%s] refused path outside %s: %s", tag_, place_, std::string(path)));
        // Cleaning stops at the bad part and can leave the earlier ones behind: "a/../b" leaves
        // "a".
        rel.clear();
        return false;
    }
    return true;
}

std::string FileRoot::absolute_path(std::string_view path) {
    std::string rel;
    if (!resolve(path, rel)) return {};
    return FileSystem::join(root(), rel);
}

bool FileRoot::exists(std::string_view path) {
    // Kept per thread: a fight asks for its pictures at every shot.
    thread_local std::string rel, abs;
    if (!resolve(path, rel)) return false;
    // The same joining as FileSystem::join(), done in place so that repeated calls reuse the
    // memory both strings already hold.
    abs.assign(root());
    if (!rel.empty()) {
        if (!abs.empty() && abs.back() != '/') abs += '/';
        abs.append(rel);
    }
    return !abs.empty() && FileSystem::exists(abs);
}

bool FileRoot::is_file(std::string_view path) {
    std::string a = absolute_path(path);
    return !a.empty() && FileSystem::is_file(a);
}

bool FileRoot::is_dir(std::string_view path) {
    std::string a = absolute_path(path);
    return !a.empty() && FileSystem::is_dir(a);
}

ReadStatus FileRoot::read(std::string_view path, std::string& out) {
    out.clear();
    std::string a = absolute_path(path);
    // An accepted path gives at least the root, so an empty string here stands for a refusal.
    if (a.empty()) return ReadStatus::CANNOT_OPEN;
    return FileSystem::read(a, out);
}

bool FileRoot::read_text(std::string_view path, std::string& out) { return read(path, out) == ReadStatus::OK; }

std::string FileRoot::read_text(std::string_view path) {
    std::string out;
    // The status is dropped: a missing file and an empty one both answer "".
    read(path, out);
    return out;
}

JsonReadResult FileRoot::refused_json() {
    JsonReadResult r;
    r.status = ReadStatus::CANNOT_OPEN;
    r.message = "path refused";
    return r;
}

JsonReadResult FileRoot::read_json(std::string_view path) {
    std::string a = absolute_path(path);
    return a.empty() ? refused_json() : FileSystem::read_json(a);
}

std::vector<std::string> FileRoot::list_files(std::string_view folder, std::string_view ending) {
    std::string a = absolute_path(folder);
    if (a.empty()) return {};
    std::vector<std::string> all = FileSystem::list_files(a);
    if (ending.empty()) return all;
    std::vector<std::string> out;
    for (std::string& n : all)
        if (str::ends_with(n, ending)) out.push_back(std::move(n));
    return out;
}

std::vector<std::string> FileRoot::list_dirs(std::string_view folder) {
    std::string a = absolute_path(folder);
    return a.empty() ? std::vector<std::string>{} : FileSystem::list_dirs(a);
}

}  // namespace engine
