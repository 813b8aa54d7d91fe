#pragma once
// The stand-in's record files under cloud_local/: {"version": 1, "<section>": {...}}.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/io/FileSystem.h"

namespace cloud {

class LocalRecordFile {
public:
    // The section of the file at the user-folder path: empty when there is no file yet. False
    // when a file is there but cannot be read (the reader has kept it aside); `status` then says
    // why, for the caller's own message, and `out` is empty.
    static bool read_section(std::string_view path, std::string_view section, engine::Dictionary& out,
                             engine::ReadStatus& status);
};

}  // namespace cloud
