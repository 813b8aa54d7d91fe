/*
 * Writes a small mono 16-bit PCM WAV file of a chosen length, filled with a repeating pattern.
 */
#include "support/TestWav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace test {

void write_wav(const std::string& path, int samples) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The size leaves out the first 8 bytes: 100 samples give 236 here and 200 for the data.
    // Integers are written in host order, so this needs a little-endian machine.
    u32(36 + samples * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kWavRate);
    u32(kWavRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(uint16_t((i * 37) & 0xFF));
    std::fclose(f);
}

}  // namespace test
