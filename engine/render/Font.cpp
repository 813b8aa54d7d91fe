/*
 * Measures text and renders it to RGBA images through SDL_ttf, taking each character from the
 * first of four font files that provides it. source_of chooses the file, ttf opens a face for a
 * size and outline, and advance and glyph use both to serve text_width, measure and render. Faces,
 * sources, advances and glyph images are cached until the Font is destroyed. Nothing here locks,
 * so calls must not overlap across threads.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#define ZELVORAN_FONT_MMAP 1
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {

namespace {

// A .ttc file holds several faces; ttf() opens the one at index 0.
const char* kPrimary = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSymbola[] = {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                          "/usr/share/fonts/truetype/symbola/Symbola.ttf"};
const char* kEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// An empty path or a directory counts as missing, so a wrong setting falls through to the default
// font.
bool file_exists(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Zero-width marks that no font should turn into a box.
bool is_invisible(char32_t cp) {
    // The last emoji range holds the skin tones, so a toned emoji shows in its base form. Below
    // 0x20 lies the tab too, which is why advance asks for a space in its place.
    return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x200B && cp <= 0x200F) || cp == 0x2060 || cp == 0xFEFF ||
           (cp >= 0xE0020 && cp <= 0xE007F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) || cp < 0x20 || cp == 0x7F;
}

// Created by the first shared() and deleted by shutdown(); references handed out before a shutdown
// dangle after it.
Font* g_font = nullptr;

// Takes ownership of s and frees it on every path. A null surface, which is how SDL_ttf reports a
// failed render, becomes an empty image.
Image glyph_image(SDL_Surface* s) {
    if (!s) return {};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return {};
    Image img(c->w, c->h);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y) {
        // Copies row by row because a surface's pitch may be larger than its width times 4.
        const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch);
        std::copy(row, row + size_t(c->w) * 4, img.data() + size_t(y) * size_t(c->w) * 4);
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return img;
}

// Coverage glyphs are white; tint them. Colour glyphs keep their colours, only alpha follows.
void stamp(Image& dst, const Image& g, int dx, int dy, Color tint, bool color_glyph) {
    uint8_t tr = tint.r8(), tg = tint.g8(), tb = tint.b8();
    int ta = tint.a8();
    for (int y = 0; y < g.height(); ++y) {
        int yy = dy + y;
        // Pixels outside the target are skipped one by one, so a glyph may hang over any edge.
        if (yy < 0 || yy >= dst.height()) continue;
        const uint8_t* s = g.data() + size_t(y) * size_t(g.width()) * 4;
        for (int x = 0; x < g.width(); ++x, s += 4) {
            int xx = dx + x;
            if (xx < 0 || xx >= dst.width() || s[3] == 0) continue;
            int a = s[3] * ta / 255;
            uint8_t* d = dst.data() + (size_t(yy) * size_t(dst.width()) + size_t(xx)) * 4;
            int r = color_glyph ? s[0] : tr, gg = color_glyph ? s[1] : tg, b = color_glyph ? s[2] : tb;
            int da = d[3];
            int inv = 255 - a;
            // Source-over blending with unpremultiplied colour; oa is the resulting alpha times
            // 255. For a = 128 on an opaque pixel it is 32640 + 32385 = 65025, which is alpha 255,
            // and white over black gives 128. On an empty pixel the source colour comes through
            // unchanged.
            int oa = a * 255 + da * inv;
            // Zero only when source and target are both fully transparent; skipping it avoids a
            // division by zero.
            if (oa <= 0) continue;
            d[0] = uint8_t((r * a * 255 + d[0] * da * inv) / oa);
            d[1] = uint8_t((gg * a * 255 + d[1] * da * inv) / oa);
            d[2] = uint8_t((b * a * 255 + d[2] * da * inv) / oa);
            d[3] = uint8_t(std::min(255, (oa + 127) / 255));
        }
    }
}

// Font files mapped once: every size and outline of a face opens from the same bytes, so
// the file is neither opened nor read again per size.
struct MappedFile {
    const void* data = nullptr;
    size_t size = 0;
};
std::unordered_map<std::string, MappedFile>& mapped_files() {
    static std::unordered_map<std::string, MappedFile> files;
    return files;
}

// Maps a file on first use and returns null when the caller has to open it by path. Failures are
// stored too, with null data, so they are not retried. Pointers to the entries stay valid as the
// map grows, until unmap_files.
const MappedFile* map_file(const std::string& path) {
#if defined(ZELVORAN_FONT_MMAP)
    auto& files = mapped_files();
    auto it = files.find(path);
    if (it != files.end()) return it->second.data ? &it->second : nullptr;
    MappedFile m;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            // The mapping stays valid after the descriptor is closed just below.
            void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) m = MappedFile{p, size_t(st.st_size)};
        }
        ::close(fd);
    }
    auto& slot = files[path] = m;
    return slot.data ? &slot : nullptr;
#else
    (void)path;
    return nullptr;
#endif
}

// Call only after every face is closed, since open faces read from these bytes.
void unmap_files() {
#if defined(ZELVORAN_FONT_MMAP)
    for (auto& [path, m] : mapped_files())
        if (m.data) ::munmap(const_cast<void*>(m.data), m.size);
#endif
    mapped_files().clear();
}

}  // namespace

Font& Font::shared() {
    if (!g_font) g_font = new Font();
    return *g_font;
}

void Font::shutdown() {
    delete g_font;
    g_font = nullptr;
}

Font::Font() {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::error(std::string("[字体] TTF 初始化失败: ") + TTF_GetError());
    const char* env = std::getenv("ZELVORAN_FONT");
    // An empty variable counts as unset. The override replaces only the primary font, and the
    // others remain as fallbacks.
    if (env && *env) {
        if (file_exists(env)) {
            paths_[PRIMARY] = env;
        } else {
            Log::warning(std::string("[字体] ZELVORAN_FONT 指向的文件不存在: ") + env);
        }
    }
    if (paths_[PRIMARY].empty()) paths_[PRIMARY] = kPrimary;
    paths_[DEJAVU] = kDejaVu;
    // The first candidate stays as the path when neither exists, and present_ then turns out
    // false.
    paths_[SYMBOLA] = kSymbola[0];
    for (const char* p : kSymbola)
        if (file_exists(p)) {
            paths_[SYMBOLA] = p;
            break;
        }
    paths_[EMOJI] = kEmoji;
    // Needs all paths set. A font counts as present only if it also opens, and the faces opened
    // here are the cached ones source_of queries later.
    for (int i = 0; i < 4; ++i) present_[i] = file_exists(paths_[i]) && ttf(i, 16, 0) != nullptr;
    if (!present_[PRIMARY])
        Log::error("[字体] 找不到中文字体 " + paths_[PRIMARY] + "（安装 fonts-wqy-microhei 或设置 ZELVORAN_FONT）");
    // Height of the emoji bitmaps as stored; size / emoji_strike_ is then the factor that brings
    // them to a text size.
    if (present_[EMOJI]) emoji_strike_ = TTF_FontHeight(static_cast<TTF_Font*>(ttf(EMOJI, 16, 0)));
}

// The order matters: faces first, then the mapped bytes they read from, then the library.
Font::~Font() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    fonts_.clear();
    unmap_files();
    if (TTF_WasInit()) TTF_Quit();
}

bool Font::has_primary() const { return present_[PRIMARY]; }
const std::string& Font::path(int source) const {
    static const std::string none;
    return source >= 0 && source < 4 ? paths_[source] : none;
}

// Returns a face owned by the cache, or null if it cannot be opened; the null is cached as well.
// source must be 0 to 3, as it indexes paths_ unchecked.
void* Font::ttf(int source, int size, int outline) {
    // The emoji font has fixed bitmap sizes only: one face serves every size.
    if (source == EMOJI) size = 0, outline = 0;
    // Size starts at bit 8 and outline at bit 24, so sizes must stay below 65536 to keep keys
    // apart. Source 1 at size 20 gives 5120 + 1 = 5121.
    uint64_t key = uint64_t(source) | (uint64_t(size) << 8) | (uint64_t(outline) << 24);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (file_exists(paths_[source])) {
        const int pt = source == EMOJI ? 0 : std::max(size, 1);
        if (const MappedFile* m = map_file(paths_[source])) {
            // SDL takes the length as an int, hence the clamp. The 1 passed on opening lets the
            // face free rw when it closes; the mapping itself remains.
            SDL_RWops* rw = SDL_RWFromConstMem(m->data, int(std::min<size_t>(m->size, INT_MAX)));
            if (rw) f = TTF_OpenFontIndexRW(rw, 1, pt, 0);
        } else {
            f = TTF_OpenFontIndex(paths_[source].c_str(), pt, 0);
        }
        // The outline is a setting of the face, so each width gets a face of its own and plain
        // ones are never altered.
        if (f && outline > 0) TTF_SetFontOutline(f, outline);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    fonts_[key] = f;
    return f;
}

// Tries the present fonts by index and keeps the first that has the character, or MARK if none
// does. The answer does not depend on size, so one probe at 16 serves all.
int Font::source_of(char32_t cp) {
    if (is_invisible(cp)) return SKIP;
    auto it = source_cache_.find(cp);
    if (it != source_cache_.end()) return it->second;
    int found = MARK;
    for (int i = 0; i < 4 && found == MARK; ++i) {
        if (!present_[i]) continue;
        auto* f = static_cast<TTF_Font*>(ttf(i, 16, 0));
        if (f && TTF_GlyphIsProvided32(f, cp)) found = i;
    }
    // A space is taken from a text font whatever the search found, so that its width suits the
    // text.
    if (cp == U' ' || cp == U'\t') found = present_[PRIMARY] ? PRIMARY : present_[DEJAVU] ? DEJAVU : MARK;
    source_cache_[cp] = found;
    return found;
}

// This and the next two use the primary font even for characters from other fonts, so a line's
// height depends only on size. Without that font, size 20 gives ascent 16, descent 4 and line
// height 25.
int Font::ascent(int size) {
    auto* f = static_cast<TTF_Font*>(present_[PRIMARY] ? ttf(PRIMARY, size, 0) : nullptr);
    return f ? TTF_FontAscent(f) : int(std::lround(size * 0.8));
}

int Font::descent(int size) {
    auto* f = static_cast<TTF_Font*>(present_[PRIMARY] ? ttf(PRIMARY, size, 0) : nullptr);
    // SDL_ttf reports the descent as negative; here it is a positive distance below the baseline.
    return f ? -TTF_FontDescent(f) : int(std::lround(size * 0.2));
}

int Font::line_height(int size) {
    auto* f = static_cast<TTF_Font*>(present_[PRIMARY] ? ttf(PRIMARY, size, 0) : nullptr);
    return f ? TTF_FontLineSkip(f) : int(std::lround(size * 1.25));
}

int Font::advance(char32_t cp, int size) {
    if (size <= 0) return 0;
    uint64_t key = uint64_t(cp) | (uint64_t(size) << 32);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int src = source_of(cp == U'\t' ? U' ' : cp);
    int adv = 0;
    if (src == SKIP) {
        adv = 0;
    } else if (src == MARK) {
        // Room for the dot that glyph() draws: 12 at size 20.
        adv = std::max(1, int(std::lround(size * 0.6)));
    } else {
        auto* f = static_cast<TTF_Font*>(ttf(src, size, 0));
        int minx, maxx, miny, maxy, a = 0;
        if (f && TTF_GlyphMetrics32(f, cp == U'\t' ? U' ' : cp, &minx, &maxx, &miny, &maxy, &a) == 0) {
            // Scales the stored advance by the same factor glyph() uses for the picture: 136 with
            // a strike of 128 becomes 23 at size 20.
            if (src == EMOJI && emoji_strike_ > 0) a = int(std::lround(a * double(size) / emoji_strike_ * 1.1));
            adv = a;
        }
    }
    // A tab is as wide as four spaces, with no tab stops.
    if (cp == U'\t') adv *= 4;
    advances_[key] = adv;
    return adv;
}

// Adds up the same advances that move the pen in render, without kerning. Newlines add nothing, so
// measure splits lines first.
int Font::text_width(std::string_view text, int size) {
    int w = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Decode one code point at a time without allocating.
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp;
        // The lead byte gives the length. E4 B8 AD has 14 in its top four bits, so 3 bytes: 4,
        // then 0x138, then 0x4E2D.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is counted byte by byte as U+FFFD, which also
        // keeps the reads in range.
        if (i + size_t(len) > text.size()) len = 1;
        if (len == 1) {
            cp = c < 0x80 ? c : 0xFFFD;
        } else {
            cp = c & (0x7F >> len);
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += size_t(len);
        if (cp != U'\n') w += advance(cp, size);
    }
    return w;
}

// Empty text still counts as one line, and a trailing newline adds another.
Vec2 Font::measure(std::string_view text, int size) {
    int widest = 0, lines = 1;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        widest = std::max(widest, text_width(line, size));
        if (nl == std::string_view::npos) break;
        ++lines;
        start = nl + 1;
    }
    return {double(widest), double(lines * line_height(size))};
}

const Font::Glyph& Font::glyph(char32_t cp, int size, int outline) {
    uint64_t key = uint64_t(cp) | (uint64_t(size) << 32) | (uint64_t(outline) << 48);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    // Outlined glyphs carry the plain advance too, so an outline does not spread the letters.
    g.advance = advance(cp, size);
    int src = source_of(cp);
    if (src == MARK) {
        if (outline == 0) {
            // A small round dot where no font has the character.
            int d = std::max(2, int(std::lround(size * 0.3)));
            g.image = Image(d, d);
            double r = d / 2.0;
            for (int y = 0; y < d; ++y)
                for (int x = 0; x < d; ++x) {
                    double dist = std::hypot(x + 0.5 - r, y + 0.5 - r);
                    // Coverage falls from 1 to 0 over one pixel around the radius, which smooths
                    // the edge.
                    double cov = std::clamp(r - dist + 0.5, 0.0, 1.0);
                    g.image.set_rgba8(x, y, 255, 255, 255, uint8_t(cov * 255));
                }
            g.left = (g.advance - d) / 2;
            g.top = -int(std::lround(size * 0.35)) - d / 2;
        }
    } else if (src >= 0 && !(src == EMOJI && outline > 0) && cp != U' ' && cp != U'\t') {
        auto* f = static_cast<TTF_Font*>(ttf(src, size, outline));
        if (f) {
            g.image = glyph_image(TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}));
            int minx = 0, maxx, miny, maxy, a;
            TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &a);
            // A glyph reaching left of the pen has its image start that much earlier: minx -2 with
            // outline 1 gives left = -3.
            int xstart = minx < 0 ? -minx : 0;
            g.left = -xstart - outline;
            // An outlined face reports its ascent grown by twice the outline; its glyph box
            // starts one outline above the plain glyph's.
            g.top = -(TTF_FontAscent(f) - 2 * outline) - outline;
            if (src == EMOJI && emoji_strike_ > 0 && !g.image.empty()) {
                g.color = true;
                double s = double(size) / emoji_strike_ * 1.1;
                int w = std::max(1, int(std::lround(g.image.width() * s)));
                int h = std::max(1, int(std::lround(g.image.height() * s)));
                g.image = g.image.resized(w, h);
                // Sit the pictogram on the text's body: centred on the primary font's x-height band.
                int asc = ascent(size), desc = descent(size);
                g.left = std::lround(g.left * s);
                // Centres over the whole span from ascent to descent: 19, 5 and a height of 22
                // give top = -18, one pixel free on either side.
                g.top = -asc + (asc + desc - h) / 2;
            }
        }
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
}

// Renders one line; newlines are dropped. The first pass finds the extents, the second paints into
// an image of that size.
Font::Rendered Font::render(std::string_view text, int size, Color color, int outline, Color outline_color) {
    Rendered out;
    if (size <= 0 || text.empty()) return out;
    std::vector<char32_t> cps = str::utf8_decode(text);
    // First pass: extents.
    int pen = 0;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    auto extend = [&](const Glyph& g, int px) {
        if (g.image.empty()) return;
        x0 = std::min(x0, px + g.left);
        y0 = std::min(y0, g.top);
        x1 = std::max(x1, px + g.left + g.image.width());
        y1 = std::max(y1, g.top + g.image.height());
    };
    for (char32_t cp : cps) {
        if (cp == U'\n') continue;
        const Glyph& g = glyph(cp, size, 0);
        extend(g, pen);
        if (outline > 0) extend(glyph(cp, size, outline), pen);
        pen += g.advance;
    }
    out.width = pen;
    // No glyph had pixels, as with spaces only: the width is still returned, without an image.
    if (x0 == INT_MAX) return out;
    // Keep the full line box so labels of one size line up whatever their letters.
    y0 = std::min(y0, -ascent(size) - outline);
    y1 = std::max(y1, descent(size) + outline);
    // Keeps pen position 0 inside the image. With x0 = -2 and y0 = -17 the text starts at column 2
    // and its baseline is at row 17.
    x0 = std::min(x0, 0);
    out.image = Image(x1 - x0, y1 - y0);
    out.origin_x = -x0;
    out.baseline = -y0;
    // All outlines are painted before any fill, so a letter's outline cannot cover its neighbour.
    // Without an outline only the fill pass runs.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        pen = 0;
        for (char32_t cp : cps) {
            if (cp == U'\n') continue;
            // base is still used after the second glyph() call, so glyphs_ must be a container
            // that leaves its elements in place on insertion.
            const Glyph& base = glyph(cp, size, 0);
            const Glyph& g = pass == 0 ? glyph(cp, size, outline) : base;
            if (!g.image.empty())
                stamp(out.image, g.image, out.origin_x + pen + g.left, out.baseline + g.top,
                      pass == 0 ? outline_color : color, g.color && pass == 1);
            pen += base.advance;
        }
    }
    return out;
}

}  // namespace engine
