/*
 * Reads one named section of a JSON record file, telling a file that does not exist yet from one
 * that cannot be used.
 */
#include "platform/LocalRecordFile.h"

#include "engine/io/UserDir.h"

namespace cloud {

bool LocalRecordFile::read_section(std::string_view path, std::string_view section, engine::Dictionary& out,
                                   engine::ReadStatus& status) {
    out = engine::Dictionary();
    status = engine::ReadStatus::OK;
    if (!engine::UserDir::exists(path)) return true;
    engine::JsonReadResult r = engine::UserDir::read_json(path);
    if (r.ok() && r.value.is_dict()) {
        out = r.value.as_dict().get_dict(section);
        return true;
    }
    // Valid JSON that is not an object, such as a list, has an OK status of its own, so INVALID
    // replaces it.
    status = r.ok() ? engine::ReadStatus::INVALID : r.status;
    return false;
}

}  // namespace cloud
