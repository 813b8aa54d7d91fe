#include "engine/io/Resources.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

#ifndef ZELVORAN_SOURCE_DIR
#define ZELVORAN_SOURCE_DIR "."
#endif

namespace engine {

namespace {

std::optional<std::string>& explicit_root() {
    static std::optional<std::string> r;
    return r;
}

std::string& cached_root() {
    static std::string r;
    return r;
}

std::string strip_slashes(std::string d) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

std::string abs_of(std::string_view path) {
    std::string rel;
    if (!Resources::resolve(path, rel)) return {};
    return FileSystem::join(Resources::root(), rel);
}

}  // namespace

void Resources::set_root(std::string_view dir) {
    if (dir.empty()) {
        reset_root();
        return;
    }
    explicit_root() = strip_slashes(std::string(dir));
    cached_root().clear();
}

void Resources::reset_root() {
    explicit_root().reset();
    cached_root().clear();
}

const std::string& Resources::root() {
    if (cached_root().empty()) {
        if (explicit_root()) {
            cached_root() = *explicit_root();
        } else if (const char* env = std::getenv("ZELVORAN_RES_DIR"); env && *env) {
            cached_root() = strip_slashes(env);
        } else {
            cached_root() = strip_slashes(ZELVORAN_SOURCE_DIR);
        }
    }
    return cached_root();
}

bool Resources::resolve(std::string_view path, std::string& rel) {
    std::string_view p = path;
    if (str::begins_with(p, "res://")) p.remove_prefix(6);
    if (!FileSystem::clean_relative(p, rel)) {
        Log::error(format("[Resources] refused path outside the resources: %s", std::string(path)));
        rel.clear();
        return false;
    }
    return true;
}

bool Resources::exists(std::string_view path) {
    std::string a = abs_of(path);
    return !a.empty() && FileSystem::exists(a);
}

bool Resources::is_dir(std::string_view path) {
    std::string a = abs_of(path);
    return !a.empty() && FileSystem::is_dir(a);
}

ReadStatus Resources::read(std::string_view path, std::string& out) {
    out.clear();
    std::string a = abs_of(path);
    if (a.empty()) return ReadStatus::CANNOT_OPEN;
    return FileSystem::read(a, out);
}

bool Resources::read_text(std::string_view path, std::string& out) { return read(path, out) == ReadStatus::OK; }

std::string Resources::read_text(std::string_view path) {
    std::string out;
    read(path, out);
    return out;
}

JsonReadResult Resources::read_json(std::string_view path) {
    std::string a = abs_of(path);
    if (a.empty()) {
        JsonReadResult r;
        r.status = ReadStatus::CANNOT_OPEN;
        r.message = "path refused";
        return r;
    }
    return FileSystem::read_json(a);
}

std::vector<std::string> Resources::list_files(std::string_view folder, std::string_view ending) {
    std::string a = abs_of(folder);
    if (a.empty()) return {};
    std::vector<std::string> all = FileSystem::list_files(a);
    if (ending.empty()) return all;
    std::vector<std::string> out;
    for (std::string& n : all)
        if (str::ends_with(n, ending)) out.push_back(std::move(n));
    return out;
}

std::vector<std::string> Resources::list_dirs(std::string_view folder) {
    std::string a = abs_of(folder);
    return a.empty() ? std::vector<std::string>{} : FileSystem::list_dirs(a);
}

std::string Resources::absolute_path(std::string_view path) { return abs_of(path); }

}  // namespace engine
