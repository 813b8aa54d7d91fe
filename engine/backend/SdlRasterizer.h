#pragma once
// Replays draw lists through an SDL_Renderer. Shapes become triangles (SDL_RenderGeometry),
// batched until the texture, blend mode or clip changes; antialiased edges get a one-pixel
// feather that fades to transparent. Textures upload on first use, in tiles when larger
// than the renderer allows. Text comes from the text cache.
// Offscreen (headless) mode draws straight into an ARGB8888 surface on the CPU instead:
// blits through SDL's surface blitters, triangles through our own filler (SoftRaster).
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/backend/SoftRaster.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class SubView;

class SdlRasterizer {
public:
    explicit SdlRasterizer(SDL_Renderer* renderer);
    // Offscreen mode: draws into screen (ARGB8888), with no SDL renderer involved.
    explicit SdlRasterizer(SDL_Surface* screen);
    bool is_soft() const { return soft_screen_ != nullptr; }
    ~SdlRasterizer();
    SdlRasterizer(const SdlRasterizer&) = delete;
    SdlRasterizer& operator=(const SdlRasterizer&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Tiles are at most this many pixels on a side (the renderer's own limit when lower).
    void set_max_texture_size(int pixels);
    int max_texture_size() const { return max_texture_; }

    // Draws every view of the canvas: sub-views into their textures, then the main screen
    // (cleared with `clear`) into the current target.
    void render(const Canvas& canvas, Color clear);
    // Draws one list with a transform into the current target.
    void draw_list(const DrawList& list, const Transform2D& xform, Color modulate, BlendMode blend,
                   const Rect2* clip = nullptr);
    void flush();

    struct Stats {
        uint64_t geometry_calls = 0;
        uint64_t copy_calls = 0;
        uint64_t uploads = 0;
        uint64_t culled = 0;
    };
    const Stats& stats() const { return stats_; }
    void reset_stats() { stats_ = {}; }

    // The live renderer generation: uploaded textures of an older one are never freed twice.
    static uint64_t generation();

    // Offscreen mode keeps each view's picture between frames: a frame whose items, lists,
    // transforms and textures all match the last one's is not drawn again. When only some
    // items change (or come and go), only the areas they cover, before and after, are drawn
    // again: cleared, and every item that reaches into them redrawn clipped to them. A
    // sub-view that changed in one area hands that area on to the view showing it. Failing
    // that, a frame that changes from some item on starts from a copy of the picture taken
    // just before that item. The result is the very same pixels; off redraws everything
    // (benchmarks).
    void set_frame_reuse(bool on) { reuse_ = on; }
    bool frame_reuse() const { return reuse_; }
    struct EntryKey {
        const void* item = nullptr;
        uint64_t revision = 0;
        uint64_t textures = 0;  // ids and versions of its textures
        uint64_t views = 0;     // which drawing of the sub-view pictures it shows
        int view_count = 0;     // sub-view pictures in the list
        Transform2D xform;
        Color modulate;
        Rect2 clip;
        bool clipped = false;
        BlendMode blend = BlendMode::MIX;
        bool operator==(const EntryKey& o) const;
        // Worked out on demand, not compared: the view pixels it may touch, and for a list of
        // plain picture copies the pixel rectangles they land on (0: not such a list).
        bool measured = false;
        SDL_Rect cover{0, 0, 0, 0};
        uint64_t snapped = 0;
    };
    // What one view drew last frame, and its picture part-way through.
    struct FrameMemory {
        std::vector<EntryKey> last;
        uint32_t clear = 0;
        int w = 0, h = 0;
        bool valid = false;
        size_t snap_at = 0;  // entries drawn into snap; 0: none
        std::vector<uint32_t> snap;
        SDL_Rect changed{0, 0, 0, 0};  // the pixels the last drawing changed (at most)
        std::vector<SDL_Rect> changed_boxes;  // the same, box by box (within changed)
        std::vector<SDL_Rect> hidden;         // left out of date: the screen hid them
        int full_run = 0;              // frames drawn whole in a row
    };
    struct ReuseStats {
        uint64_t unchanged = 0;  // views not drawn at all
        uint64_t partial = 0;    // views drawn again only in the changed areas
        uint64_t full = 0;       // views drawn from a kept picture or from the start
        uint64_t partial_pixels = 0;
        uint64_t hidden = 0;     // sub-view areas left alone: the screen hid them
    };
    const ReuseStats& reuse_stats() const { return reuse_stats_; }
    // Offscreen: the screen pixels the last render() changed, at most (empty: none), so a
    // window showing the picture need only upload those.
    SDL_Rect screen_changed() const { return screen_changed_; }

private:
    struct Tile {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
    };
    friend class SdlGpuTexture;
    const std::vector<Tile>* tiles_for(const Texture& t);
    SDL_Surface* surface_for(const Texture& t);
    void set_state(SDL_Texture* tex, BlendMode blend, SDL_Surface* surf = nullptr);
    void set_clip(const Rect2* clip);
    void vertex(Vec2 p, SDL_Color c, Vec2 uv = {});
    void tri(int a, int b, int c);
    void quad_line(Vec2 a, Vec2 b, double width, SDL_Color c, bool aa);
    void fan_fill(const std::vector<Vec2>& pts, Vec2 center, SDL_Color c, bool feather);
    // Only the one-pixel feather round a filled convex outline, as triangles.
    void feather_only(const std::vector<Vec2>& pts, Vec2 center, SDL_Color c);
    void strip(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, SDL_Color c, bool closed,
               bool feather);
    void polyline(const std::vector<Vec2>& pts, double width, SDL_Color c, bool aa, bool closed);
    void textured_quad(const Texture& t, const Transform2D& xf, const Rect2& dest, Rect2 region, Color tint,
                       bool flip_h, bool flip_v, BlendMode blend);
    void draw_command(const DrawList& list, const DrawCommand& cmd, const Transform2D& xf, Color mod,
                      BlendMode blend);
    bool render_soft_view(const ViewFrame& f, SDL_Color clear, FrameMemory& mem);
    void texture_stamp(const DrawList& list, EntryKey& key);
    void measure(const CanvasEntry& e, EntryKey& key);
    static Rect2 command_reach(const DrawList& list, const DrawCommand& c, const Transform2D& xf);
    bool view_change_damage(const CanvasEntry& e, const EntryKey& now, const EntryKey& before, size_t top);
    bool find_damage(FrameMemory& mem);
    bool hides_below(const CanvasEntry& e, const SDL_Rect& r);
    void add_damage(const SDL_Rect& r, size_t top);
    bool draw_damage(uint32_t clear_px, FrameMemory& mem, bool sub_view);
    SDL_Rect view_pixels(const Rect2& r, const CanvasEntry& e) const;
    static SDL_Rect view_pixels(const Rect2& r, const CanvasEntry& e, int w, int h);
    static SDL_Rect shown_at(const CanvasEntry& e, const DrawCommand& c, const Transform2D& xf, const SDL_Rect& box,
                             int w, int h);
    void find_cover(const Canvas& canvas, const SubView& view);
    bool parent_hides(const SDL_Rect& box);
    void scaled_blit(const Texture& t, SDL_Surface* surf, SDL_Rect src, SDL_Rect dst, ScaledMode mode, SDL_Color mod);

    SDL_Renderer* renderer_ = nullptr;
    int max_texture_ = 4096;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2> scratch_a_, scratch_b_;
    std::vector<int> scratch_i_, idx_work_;
    std::vector<SDL_FPoint> outline_;
    std::vector<float> rows_lo_, rows_hi_;
    std::vector<float> ring_rows_[4];
    std::vector<int> alphas_;
    std::vector<float> normals_;
    SDL_Texture* cur_tex_ = nullptr;
    SDL_Surface* cur_surf_ = nullptr;
    SDL_Surface* soft_screen_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Rect soft_clip_{0, 0, 0, 0};  // where drawing may write
    SDL_Rect soft_logical_{0, 0, 0, 0};  // the item's own clip, as a whole redraw has it
    bool damage_on_ = false;             // drawing again only inside damage_
    SDL_Rect damage_{0, 0, 0, 0};
    struct Damage {
        SDL_Rect r;
        size_t top;  // the items that changed it all lie below this index
        bool hidden = false;
    };
    // While a sub-view is drawn: the main screen frame showing it and its entry there.
    struct Cover {
        const ViewFrame* frame = nullptr;
        size_t entry = 0;
    };
    Cover cover_;
    std::vector<Damage> damage_rects_;
    std::vector<uint32_t> damage_before_;
    ReuseStats reuse_stats_;
    SDL_Rect screen_changed_{0, 0, 0, 0};
    struct ScaledScratch {
        SDL_Surface* surf = nullptr;
        bool valid = false;  // holds the copy described below
        uint64_t id = 0, version = 0;
        SDL_Rect src{}, dst{};  // as SDL cuts them
    };
    ScaledScratch plain_scratch_;
    BlendMode cur_blend_ = BlendMode::MIX;
    bool clip_on_ = false;
    SDL_Rect clip_rect_{0, 0, 0, 0};
    Vec2 target_size_;
    Stats stats_;
    bool reuse_ = true;
    bool in_render_ = false;
    FrameMemory screen_memory_;
    std::vector<EntryKey> keys_;
    std::vector<const CanvasEntry*> live_;
};

}  // namespace engine
