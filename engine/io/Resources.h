#pragma once
// Read-only packaged resources: the data tables under 数据/ and the art and sound under 资源/.
// Paths are relative to the resource root, with or without a "res://" prefix
// ("res://数据/功法.json" and "数据/功法.json" are the same file). Absolute paths and ".."
// parts are refused.
//
// Root: set_root(), else $ZELVORAN_RES_DIR, else the source tree the build came from.
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/FileSystem.h"

namespace engine {

class Resources {
public:
    static void set_root(std::string_view dir);
    static void reset_root();
    static const std::string& root();

    static bool exists(std::string_view path);
    static bool is_dir(std::string_view path);
    static ReadStatus read(std::string_view path, std::string& out);
    static bool read_text(std::string_view path, std::string& out);
    static std::string read_text(std::string_view path);
    // Parsed JSON, telling apart missing, cannot open and not valid JSON. Logs nothing: each
    // reader has its own messages for these cases.
    static JsonReadResult read_json(std::string_view path);
    // Sorted names of the files directly in the folder whose names end with `ending`
    // (all files when it is empty).
    static std::vector<std::string> list_files(std::string_view folder, std::string_view ending = {});
    static std::vector<std::string> list_dirs(std::string_view folder);
    // Absolute file-system path, or "" when the path is refused.
    static std::string absolute_path(std::string_view path);

    static bool resolve(std::string_view path, std::string& rel);
};

}  // namespace engine
