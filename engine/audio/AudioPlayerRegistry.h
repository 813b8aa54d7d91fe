#pragma once
// Live players, so bus changes reach the sounds already playing.
#include <vector>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class AudioPlayerRegistry {
public:
    static const std::vector<AudioPlayer*>& players();
    static void add(AudioPlayer* p);
    static void remove(AudioPlayer* p);
};

}  // namespace engine
