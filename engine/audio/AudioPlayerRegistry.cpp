/*
 * Keeps one process-wide list of player pointers without owning them: AudioPlayer's constructors
 * add each player and its destructor takes it out again.
 */
#include "engine/audio/AudioPlayerRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioPlayer*>& list() {
    static std::vector<AudioPlayer*> l;
    return l;
}
}  // namespace

const std::vector<AudioPlayer*>& AudioPlayerRegistry::players() { return list(); }
void AudioPlayerRegistry::add(AudioPlayer* p) { list().push_back(p); }
void AudioPlayerRegistry::remove(AudioPlayer* p) {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), p), l.end());
}

}  // namespace engine
