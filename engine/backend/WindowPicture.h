#pragma once
// Shows the software rasterizer's picture (ARGB8888, the logical screen size) in a window,
// scaled to fit with letterbox bars, and sends only the rows that changed since the last
// frame. Two ways:
// - TEXTURE: one streaming texture of an SDL renderer; the changed rows are uploaded and the
//   renderer copies the whole texture each frame (cheap on a GPU, which also scales it).
// - FRAMEBUFFER: the window's own surface, without a renderer. The changed rows are copied
//   (or scaled, bilinear) into it and only those window rows go to the display; an
//   unchanged frame sends nothing. For displays whose GL runs on the CPU.
#include <cstdint>
#include <vector>

#include "engine/render/Vec2.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class WindowPicture {
public:
    enum class Way { NONE, TEXTURE, FRAMEBUFFER };

    WindowPicture() = default;
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Each answers false (keeping nothing) when the picture, texture or window surface cannot
    // be made. The renderer must have its logical size set to w x h.
    bool open_texture(SDL_Renderer* renderer, int w, int h);
    bool open_framebuffer(SDL_Window* window, int w, int h);
    void close();
    Way way() const { return way_; }

    // Where the rasterizer draws.
    SDL_Surface* picture() const { return picture_; }

    // After drawing: takes the changed rows into the frame being made (bars in this colour).
    void show(Color bars);
    // TEXTURE: the bars and the whole texture into the renderer's frame (show() does it; a
    // read of the window after a present needs it again).
    void copy_to_renderer(Color bars) const;
    // Puts the frame on screen (FRAMEBUFFER: the changed window rows; TEXTURE: the renderer
    // presents, so nothing here).
    void present();
    // The next frame is sent whole (the window was resized or uncovered, the texture lost).
    void send_all() { send_all_ = true; }
    // The renderer lost its textures: make the texture anew.
    void renderer_reset();

    // FRAMEBUFFER: window coordinates to the logical screen (the letterboxed viewport).
    Vec2 window_to_logical(double wx, double wy) const;
    // FRAMEBUFFER: the window as shown, bars included; empty otherwise.
    Image read_window() const;

    // Picture rows sent so far, and the window rows last handed to the display (tests, tuning).
    uint64_t rows_sent() const { return rows_sent_; }
    int last_window_rows() const { return last_window_rows_; }

    // Bilinear taps of one axis, texel centres on texel centres (as a GPU's linear filter):
    // destination i samples source i0 and i1 with weight w/256 on i1.
    struct Tap {
        int i0 = 0, i1 = 0;
        uint32_t w = 0;
    };
    static void make_taps(int src, int dst, std::vector<Tap>& out);

private:
    bool changed_rows(int& y0, int& y1);
    bool fit_window();
    void scale_rows(int d0, int d1);

    Way way_ = Way::NONE;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* picture_ = nullptr;
    std::vector<uint32_t> shown_;  // the picture as last sent
    bool send_all_ = true;
    uint64_t rows_sent_ = 0;

    // FRAMEBUFFER: the window surface this frame, its viewport and taps, the rows to send.
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* fitted_ = nullptr;  // the surface the viewport was worked out for
    int sw_ = 0, sh_ = 0;  // window surface size the taps were made for
    int vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
    std::vector<Tap> xtaps_, ytaps_;
    std::vector<uint32_t> row_a_, row_b_;  // source rows scaled across
    int dirty0_ = 0, dirty1_ = 0;          // window rows to send
    int last_window_rows_ = 0;
};

}  // namespace engine
