#pragma once
// Mono 16-bit WAV files of a quiet saw, so the mixer has something to play.
#include <string>

namespace test {

constexpr int kWavRate = 22050;

void write_wav(const std::string& path, int samples);
inline void write_wav_seconds(const std::string& path, double seconds) {
    write_wav(path, int(seconds * kWavRate));
}

}  // namespace test
