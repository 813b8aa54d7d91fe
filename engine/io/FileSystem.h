#pragma once
// Plain file operations on absolute paths, shared by the user folder and the packaged resources.
// Nothing here throws; failures answer false, -1 or an empty list.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

enum class ReadStatus { OK, MISSING, CANNOT_OPEN, INVALID };

// "ok", "missing", "cannot open", "invalid" for log lines.
const char* read_status_name(ReadStatus s);

struct JsonReadResult {
    ReadStatus status = ReadStatus::MISSING;
    Variant value;        // NIL unless OK
    int line = 0;         // position of the parse error (INVALID)
    int column = 0;
    std::string message;  // parse or open error
    std::string bad_path; // where a damaged user file was moved, if it was
    bool ok() const { return status == ReadStatus::OK; }
};

class FileSystem {
public:
    // Cleans a relative path: drops "." parts and repeated slashes. Refuses (false) an absolute
    // path, a ".." part, a NUL byte or a backslash, so that outside text cannot leave the root.
    static bool clean_relative(std::string_view path, std::string& out);
    static std::string join(std::string_view root, std::string_view rel);

    static bool exists(const std::string& abs);
    static bool is_file(const std::string& abs);
    static bool is_dir(const std::string& abs);
    static ReadStatus read(const std::string& abs, std::string& out, std::string* error = nullptr);
    static JsonReadResult read_json(const std::string& abs);
    // Temp file in the same folder, written, flushed to disk, then renamed over the target.
    static bool write_atomic(const std::string& abs, std::string_view data, std::string* error = nullptr);
    static bool append(const std::string& abs, std::string_view data, int64_t* size_after = nullptr);
    // Writes all of data to an open descriptor, going on after interrupted writes.
    static bool write_all(int fd, std::string_view data);
    static int64_t file_size(const std::string& abs);
    static bool make_dirs(const std::string& abs);
    // Sorted names (byte order) of the plain files / folders directly inside abs. Temp files of
    // unfinished atomic writes (left by a crash) are not listed.
    static std::vector<std::string> list_files(const std::string& abs);
    static std::vector<std::string> list_dirs(const std::string& abs);
    static bool remove_file(const std::string& abs);
    static bool remove_all(const std::string& abs);
    static bool rename(const std::string& from, const std::string& to);
    // True for the name of an atomic write's temp file.
    static bool is_temp_name(std::string_view name);
    // Sorted names of the temp files of atomic writes directly inside abs.
    static std::vector<std::string> list_temp_files(const std::string& abs);

    // Test hook: called just before the final rename of an atomic write, with the temp file fully
    // written. Answering false makes that rename fail as if the disk had. Empty removes the hook.
    using RenameHook = std::function<bool(const std::string& temp, const std::string& target)>;
    static void set_rename_hook(RenameHook hook);
};

}  // namespace engine
