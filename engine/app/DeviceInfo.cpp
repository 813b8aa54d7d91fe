/*
 * Reads the system name from uname, and derives the id from the first machine-id file that holds
 * text, hashed behind a fixed prefix and cut to 32 hex digits.
 */
#include "engine/app/DeviceInfo.h"

#include <sys/utsname.h>

#include "engine/core/Strings.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileSystem.h"

namespace engine {

std::string DeviceInfo::os_name() {
    struct utsname u;
    if (::uname(&u) == 0 && u.sysname[0] != '\0') return u.sysname;
    return "Unknown";
}

std::string DeviceInfo::unique_id() {
    std::string id;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string text;
        if (FileSystem::read(path, text) != ReadStatus::OK) continue;
        id = str::trim(text);
        if (!id.empty()) break;
    }
    // Hashing an empty text would give machines without an id the same one.
    if (id.empty()) return {};
    return Crypto::sha256_hex("zelvoran-device:" + id).substr(0, 32);
}

}  // namespace engine
