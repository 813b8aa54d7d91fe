#pragma once
// What the game may know of the machine it runs on.
#include <string>

namespace engine {

class DeviceInfo {
public:
    // The operating system's name ("Linux", ...).
    static std::string os_name();
    // A stable id of this machine for this game only: a digest of the machine id mixed with
    // the game's name, so the raw machine id is never stored or sent. "" when there is none.
    static std::string unique_id();
};

}  // namespace engine
