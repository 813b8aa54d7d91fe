/*
 * Loads sounds through Resources, decodes them with SDL_mixer and shares each result through a
 * cache keyed by resolved path. Decoding needs AudioServer to be open.
 */
#include "engine/audio/AudioStream.h"

#include <SDL_mixer.h>

#include <unordered_map>

#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
std::unordered_map<std::string, AudioStreamRef>& cache() {
    static std::unordered_map<std::string, AudioStreamRef> c;
    return c;
}
}  // namespace

AudioStream::~AudioStream() {
    if (chunk_ && AudioServer::is_open()) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

AudioStreamRef AudioStream::load(std::string_view path) {
    // One entry per file, however the path is spelled ("res://" prefix, "./" parts).
    std::string key;
    if (!Resources::resolve(path, key)) return nullptr;
    auto& c = cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    AudioStreamRef s;
    if (!Resources::exists(path)) {
        Log::warning("[音频] 文件不存在: " + key);
    } else if (AudioServer::is_open()) {
        std::string bytes;
        Mix_Chunk* chunk = nullptr;
        if (Resources::read(path, bytes) == ReadStatus::OK) {
            // SDL reads straight from bytes without copying, so bytes must stay alive and
            // unchanged until decoding is done. The 1 passed to the loader makes it close rw
            // itself.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
            if (rw) chunk = Mix_LoadWAV_RW(rw, 1);
        }
        if (chunk) {
            s = AudioStreamRef(new AudioStream(key, chunk));
        } else {
            Log::error("[音频] 无法解码声音: " + key);
        }
    } else {
        // No device: nothing can sound, and nothing to report per file.
        return nullptr;
    }
    // Failures are stored as null too, so a missing or undecodable file is logged once and not
    // tried again until clear_cache(). The no-device case returns earlier, uncached, so the same
    // path can load after open().
    c.emplace(std::move(key), s);
    return s;
}

size_t AudioStream::cache_size() { return cache().size(); }
void AudioStream::clear_cache() { cache().clear(); }

}  // namespace engine
