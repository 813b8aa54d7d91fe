/*
 * Holds the bus table and the mixer device's state in one process-wide object, and turns bus
 * settings into gains for the players. Bus settings can be changed with or without a device; each
 * change runs through the registered players so that sounding channels follow at once. open() has
 * to succeed before AudioStream can decode a sound.
 */
#include "engine/audio/AudioServer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioPlayerRegistry.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Bus {
    std::string name;
    double db = 0.0;
    bool mute = false;
};
struct State {
    std::vector<Bus> buses{{"Master"}, {"Music"}, {"SFX"}};
    bool open = false;
    bool inited = false;
};
State& st() {
    static State s;
    return s;
}
Bus* find(std::string_view name) {
    for (Bus& b : st().buses)
        if (b.name == name) return &b;
    return nullptr;
}
}  // namespace

bool AudioServer::open(bool dummy) {
    State& s = st();
    if (s.open) return true;
    // SDL picks its driver while the audio subsystem starts, so the hint has to come first.
    if (dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(format("[音频] 无法打开音频设备，静音运行: %s", SDL_GetError()));
        return false;
    }
    s.inited = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(format("[音频] 无法打开音频设备，静音运行: %s", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.inited = false;
        return false;
    }
    // At most 32 sounds play at once; with all channels busy, AudioPlayer::play() gives up
    // quietly.
    Mix_AllocateChannels(32);
    s.open = true;
    return true;
}

void AudioServer::close() {
    State& s = st();
    if (!s.open) return;
    // Order matters: stop() halts channels and AudioStream's destructor frees chunks only while
    // is_open() holds, so both come before the mixer closes and the open flag drops last.
    for (AudioPlayer* p : AudioPlayerRegistry::players()) p->stop();
    Mix_HaltChannel(-1);
    AudioStream::clear_cache();
    Mix_CloseAudio();
    Mix_Quit();
    if (s.inited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.inited = false;
    s.open = false;
}

bool AudioServer::is_open() { return st().open; }
int AudioServer::bus_count() { return int(st().buses.size()); }

int AudioServer::bus_index(std::string_view name) {
    auto& b = st().buses;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].name == name) return int(i);
    return -1;
}

const std::string& AudioServer::bus_name(int index) {
    // The result is a reference, so an index out of range needs an empty string that outlives the
    // call.
    static const std::string none;
    auto& b = st().buses;
    return index >= 0 && size_t(index) < b.size() ? b[size_t(index)].name : none;
}

bool AudioServer::set_bus_volume_db(std::string_view bus, double db) {
    Bus* b = find(bus);
    if (!b) return false;
    b->db = std::isfinite(db) ? db : -80.0;
    for (AudioPlayer* p : AudioPlayerRegistry::players()) p->apply_volume();
    return true;
}

double AudioServer::bus_volume_db(std::string_view bus) {
    Bus* b = find(bus);
    // An unknown bus reads 0 dB, just like an untouched one; bus_index() tells them apart.
    return b ? b->db : 0.0;
}

bool AudioServer::set_bus_mute(std::string_view bus, bool mute) {
    Bus* b = find(bus);
    if (!b) return false;
    b->mute = mute;
    for (AudioPlayer* p : AudioPlayerRegistry::players()) p->apply_volume();
    return true;
}

bool AudioServer::is_bus_mute(std::string_view bus) {
    Bus* b = find(bus);
    return b && b->mute;
}

double AudioServer::bus_gain(std::string_view bus) {
    Bus* master = find("Master");
    Bus* b = find(bus);
    // An unknown name counts as Master, and Master is applied once. With Master and Music both at
    // -6 dB, Music gets 0.501 * 0.501 = 0.251 and Master itself 0.501.
    if (!b) b = master;
    double g = 1.0;
    if (master) g *= master->mute ? 0.0 : db_to_linear(master->db);
    if (b && b != master) g *= b->mute ? 0.0 : db_to_linear(b->db);
    return g;
}

void AudioServer::reset_buses() {
    for (Bus& b : st().buses) {
        b.db = 0.0;
        b.mute = false;
    }
    for (AudioPlayer* p : AudioPlayerRegistry::players()) p->apply_volume();
}

// -80 dB and below is exact silence rather than 0.0001, which is why non-finite volumes are stored
// as -80.
double AudioServer::db_to_linear(double db) { return db <= -80.0 ? 0.0 : std::pow(10.0, db / 20.0); }
// Zero has no finite logarithm, so it and negative gains map to the silent -80 dB; 0.5 gives about
// -6.
double AudioServer::linear_to_db(double linear) { return linear <= 0.0 ? -80.0 : 20.0 * std::log10(linear); }

}  // namespace engine
