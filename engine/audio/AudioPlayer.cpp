/*
 * Plays a stream on an SDL_mixer channel and records which player holds it. play() claims a
 * channel, stop() gives it back, and _process polls the mixer until the sound has run out, then
 * emits finished. Processing is switched on by play() and switches itself off once nothing sounds.
 */
#include "engine/audio/AudioPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioPlayerRegistry.h"
#include "engine/audio/AudioServer.h"

namespace engine {

namespace {
// Which player owns each mixer channel, so a channel taken over by another player is not
// mistaken for ours.
std::vector<AudioPlayer*>& owners() {
    static std::vector<AudioPlayer*> o(64, nullptr);
    return o;
}
}  // namespace

AudioPlayer::AudioPlayer() { AudioPlayerRegistry::add(this); }
AudioPlayer::AudioPlayer(std::string_view name) : Node(name) { AudioPlayerRegistry::add(this); }
AudioPlayer::~AudioPlayer() {
    stop();
    AudioPlayerRegistry::remove(this);
}

void AudioPlayer::set_stream(AudioStreamRef s) {
    // Setting the same stream again leaves its sound running; a different one ends the old sound
    // before its stream is let go.
    if (s != stream_) stop();
    stream_ = std::move(s);
}

void AudioPlayer::set_bus(std::string_view bus) {
    bus_ = AudioServer::bus_index(bus) >= 0 ? std::string(bus) : std::string("Master");
    apply_volume();
}

void AudioPlayer::set_volume_db(double db) {
    volume_db_ = std::isfinite(db) ? db : -80.0;
    apply_volume();
}

void AudioPlayer::apply_volume() {
    if (channel_ < 0 || !AudioServer::is_open()) return;
    double g = AudioServer::db_to_linear(volume_db_) * AudioServer::bus_gain(bus_);
    // A gain of 1 gives the mixer's full 128 and -6 dB gives about 64; gains above 1 are cut to
    // full volume.
    Mix_Volume(channel_, std::clamp(int(std::lround(g * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
}

void AudioPlayer::play() {
    stop();
    if (!stream_ || !stream_->chunk() || !AudioServer::is_open()) return;
    int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(stream_->chunk()), 0);
    if (ch < 0) return;
    auto& o = owners();
    if (size_t(ch) >= o.size()) o.resize(size_t(ch) + 1, nullptr);
    // The mixer may hand out a channel whose last owner has not yet noticed its sound ended.
    // Taking the number away keeps that player from halting our sound or changing its volume.
    if (o[size_t(ch)] && o[size_t(ch)] != this) o[size_t(ch)]->channel_ = -1;
    o[size_t(ch)] = this;
    channel_ = ch;
    playing_ = true;
    // Needs channel_ set first. A mixer channel keeps the volume of its previous sound, so it is
    // set anew here.
    apply_volume();
    set_process(true);
}

void AudioPlayer::stop() {
    if (channel_ >= 0 && AudioServer::is_open()) {
        Mix_HaltChannel(channel_);
        if (size_t(channel_) < owners().size() && owners()[size_t(channel_)] == this) owners()[size_t(channel_)] = nullptr;
    }
    channel_ = -1;
    playing_ = false;
}

bool AudioPlayer::is_playing() const {
    return playing_ && channel_ >= 0 && AudioServer::is_open() && Mix_Playing(channel_) != 0;
}

void AudioPlayer::_process(double) {
    if (!playing_) {
        set_process(false);
        return;
    }
    if (!is_playing()) {
        bool ended = channel_ >= 0;  // our channel ran out (not taken over)
        if (channel_ >= 0 && size_t(channel_) < owners().size() && owners()[size_t(channel_)] == this)
            owners()[size_t(channel_)] = nullptr;
        channel_ = -1;
        playing_ = false;
        set_process(false);
        // Emitted last, so a handler that calls play() again does not have its new channel and
        // processing flag reset.
        if (ended) finished.emit();
    }
}

}  // namespace engine
