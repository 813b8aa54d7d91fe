#pragma once
// One folder that relative paths are taken from, as the packaged resources and the user folder
// both need: the root (given, else found once and kept), an optional scheme prefix ("res://"),
// path cleaning that refuses anything leaving the root, and the plain read-side wrappers.
// Resources and UserDir each own one and keep their own public face.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/FileSystem.h"

namespace engine {

class FileRoot {
public:
    using Normalize = std::string (*)(std::string_view dir);
    using FindRoot = std::string (*)();

    // prefix: stripped from paths when present. tag and place make the refusal log line
    // "[<tag>] refused path outside <place>: <path>". normalize cleans a set_root() folder;
    // find_root answers the root when none was set.
    FileRoot(const char* prefix, const char* tag, const char* place, Normalize normalize, FindRoot find_root);

    void set_root(std::string_view dir);
    void reset_root();
    const std::string& root();

    // Cleans a path (prefix, "." parts); false and an error log when it is refused.
    bool resolve(std::string_view path, std::string& rel) const;
    // Absolute file-system path, or "" when the path is refused.
    std::string absolute_path(std::string_view path);

    bool exists(std::string_view path);
    bool is_file(std::string_view path);
    bool is_dir(std::string_view path);
    ReadStatus read(std::string_view path, std::string& out);
    bool read_text(std::string_view path, std::string& out);
    std::string read_text(std::string_view path);
    JsonReadResult read_json(std::string_view path);
    // Sorted names directly inside the folder, only those ending with `ending` when it is given.
    std::vector<std::string> list_files(std::string_view folder, std::string_view ending = {});
    std::vector<std::string> list_dirs(std::string_view folder);

    // What a JSON read answers for a refused path.
    static JsonReadResult refused_json();

private:
    const char* prefix_;
    const char* tag_;
    const char* place_;
    Normalize normalize_;
    FindRoot find_root_;
    std::optional<std::string> explicit_root_;
    std::string cached_root_;
};

}  // namespace engine
