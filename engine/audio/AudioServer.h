#pragma once
// The sound device and the buses "Master", "Music" and "SFX" (volume in dB, mute). A player's
// loudness is its own volume times its bus times "Master". Without a device (none present,
// or not opened) everything still answers, and nothing sounds.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioServer {
public:
    // Opens the device; `dummy` uses SDL's dummy driver (headless runs and tests).
    static bool open(bool dummy);
    static void close();
    static bool is_open();

    static int bus_count();
    // Index of a bus by name, -1 when there is none.
    static int bus_index(std::string_view name);
    static const std::string& bus_name(int index);
    static bool set_bus_volume_db(std::string_view bus, double db);
    static double bus_volume_db(std::string_view bus);
    static bool set_bus_mute(std::string_view bus, bool mute);
    static bool is_bus_mute(std::string_view bus);
    // Linear gain of a bus with "Master" applied (0 when either is muted).
    static double bus_gain(std::string_view bus);
    // Back to 0 dB and unmuted everywhere.
    static void reset_buses();

    static double db_to_linear(double db);
    static double linear_to_db(double linear);
};

}  // namespace engine
