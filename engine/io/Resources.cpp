#include "engine/io/Resources.h"

#include <cstdlib>

#include "engine/io/FileRoot.h"

#ifndef ZELVORAN_SOURCE_DIR
// Used when the build defines no folder; the root is then the current directory.
#define ZELVORAN_SOURCE_DIR "."
#endif

namespace engine {

namespace {

// The size test keeps "/" whole: "/data//" becomes "/data", "/" stays "/".
std::string strip_slashes(std::string_view dir) {
    std::string d(dir);
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

std::string find_root() {
    if (const char* env = std::getenv("ZELVORAN_RES_DIR"); env && *env) return strip_slashes(env);
    return strip_slashes(ZELVORAN_SOURCE_DIR);
}

FileRoot& files() {
    // strip_slashes is passed in as well, so a folder given to set_root() is cleaned like one
    // found here.
    static FileRoot f("res://", "Resources", "the resources", strip_slashes, find_root);
    return f;
}

}  // namespace

void Resources::set_root(std::string_view dir) { files().set_root(dir); }
void Resources::reset_root() { files().reset_root(); }
const std::string& Resources::root() { return files().root(); }

bool Resources::resolve(std::string_view path, std::string& rel) { return files().resolve(path, rel); }
bool Resources::exists(std::string_view path) { return files().exists(path); }
bool Resources::is_dir(std::string_view path) { return files().is_dir(path); }
ReadStatus Resources::read(std::string_view path, std::string& out) { return files().read(path, out); }
bool Resources::read_text(std::string_view path, std::string& out) { return files().read_text(path, out); }
std::string Resources::read_text(std::string_view path) { return files().read_text(path); }
JsonReadResult Resources::read_json(std::string_view path) { return files().read_json(path); }

std::vector<std::string> Resources::list_files(std::string_view folder, std::string_view ending) {
    return files().list_files(folder, ending);
}

std::vector<std::string> Resources::list_dirs(std::string_view folder) { return files().list_dirs(folder); }
std::string Resources::absolute_path(std::string_view path) { return files().absolute_path(path); }

}  // namespace engine
