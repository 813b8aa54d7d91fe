#include "BenchHygiene.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/AudioStream.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "game/通用/替身图.h"

namespace bench {

void BenchHygiene::after_benchmark(bool trim) {
    // Texts drawn, glyphs and faces opened, pictures and sounds loaded: whichever benchmark
    // drew first would otherwise leave them to the rest, pinned among its freed memory.
    engine::TextCache::clear();
    engine::TextureCache::clear();
    engine::AudioStream::clear_cache();
    engine::Font::shutdown();
    替身图::清空缓存();
    engine::InputRouter::shared().reset();
#if defined(__GLIBC__)
    if (trim) malloc_trim(0);
#endif
}

size_t BenchHygiene::heap_in_use() {
#if defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

size_t BenchHygiene::heap_arena() {
#if defined(__GLIBC__)
    return mallinfo2().arena;
#else
    return 0;
#endif
}

}  // namespace bench
