#pragma once
// A decoded sound (WAV, OGG, MP3), loaded once per packaged path for the process.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioStream;
using AudioStreamRef = std::shared_ptr<AudioStream>;

class AudioStream {
public:
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // The sound at a packaged path; nullptr when the file is missing or does not decode
    // (logged once per path, then quietly nullptr). Needs the device open to decode.
    static AudioStreamRef load(std::string_view path);
    static size_t cache_size();
    static void clear_cache();

    const std::string& path() const { return path_; }
    void* chunk() const { return chunk_; }  // Mix_Chunk*

private:
    AudioStream(std::string path, void* chunk) : path_(std::move(path)), chunk_(chunk) {}
    std::string path_;
    void* chunk_;
};

}  // namespace engine
