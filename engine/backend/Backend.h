#pragma once
// The SDL2 window (or, headless, an offscreen surface drawn by the software renderer),
// event polling and frame presentation. The logical screen is 720 x 1280; a window of
// another size shows it scaled with letterboxing.
// A window draws like headless by default: the software rasterizer fills an offscreen
// picture (keeping what did not change between frames) and WindowPicture shows its changed
// rows, through one streaming texture on a GPU or straight into the window's framebuffer
// where GL runs on the CPU. The other way (gpu_renderer) draws every shape through the SDL
// renderer's geometry; it is also the fallback when no picture can be shown.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/backend/WindowPicture.h"
#include "engine/render/Canvas.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class InputEvent;
class Node;
class SdlRasterizer;

struct BackendOptions {
    bool headless = false;
    int window_width = 0;   // 0: fit the screen
    int window_height = 0;
    bool vsync = true;
    // A window draws every shape through the SDL renderer instead of showing the software picture.
    bool gpu_renderer = false;
    // How the picture reaches the window; NONE: a texture on a GPU, the framebuffer otherwise.
    WindowPicture::Way picture_way = WindowPicture::Way::NONE;
    std::string title = "Zelvoran";
};

class Backend {
public:
    Backend();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The open backend, or nullptr.
    static Backend* instance();

    bool open(const BackendOptions& options);
    void close();
    bool is_open() const { return raster_ != nullptr; }
    bool headless() const { return headless_; }

    // Reads SDL's events and queues them as input events (Input::push_event).
    void poll_events();
    // The window was closed (or SDL asked to quit).
    bool quit_requested() const { return quit_; }

    // Collects and draws the tree, then shows the frame: draw() then present().
    void render(Node* root);
    // Collects and draws the tree into the frame being made (headless: the offscreen surface).
    void draw(Node* root);
    // Puts the frame made by draw() on screen; nothing headless.
    void present();
    Color clear_color() const { return clear_; }
    void set_clear_color(Color c) { clear_ = c; }

    // The last frame drawn, at the logical size headless (the whole window otherwise).
    Image read_frame() const;
    bool save_screenshot(const std::string& path) const;

    SdlRasterizer* rasterizer() const { return raster_.get(); }
    const Canvas& canvas() const { return canvas_; }
    uint64_t frames_drawn() const { return frames_; }
    // How a window shows the software picture (NONE: headless, or shapes through the renderer).
    const WindowPicture& picture() const { return picture_; }
    SDL_Window* window() const { return window_; }

    struct WindowSize {
        int w = 0, h = 0;
    };
    // The window for a logical screen of lw x lh on a usable screen area of uw x uh, before
    // the window manager's frame (frame_w, frame_h: its width and height around the window).
    // The logical size itself when it fits whole, so the window shows the headless picture
    // pixel for pixel; else scaled down to fit, no smaller than a quarter.
    static WindowSize fit_window(int lw, int lh, int uw, int uh, int frame_w, int frame_h);
    // The size a window opens at, before its frame is known: room is left for a typical frame,
    // unless the logical size fits whole only without one (a bare X server sized for the game
    // draws no frames; where one does appear, open_window shrinks the window to fit it).
    static WindowSize first_window(int lw, int lh, int uw, int uh);

    // Turns one SDL event into input events (queued). Public for tests.
    void translate(const SDL_Event& e);

private:
    bool open_window(const BackendOptions& o, int lw, int lh);
    Vec2 window_to_logical(double wx, double wy) const;
    // Mouse events: SDL's renderer hands them over in logical units already.
    Vec2 mouse_to_logical(double wx, double wy) const;
    int touch_index(int64_t finger);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    WindowPicture picture_;
    std::unique_ptr<SdlRasterizer> raster_;
    Canvas canvas_;
    Color clear_ = Color(0.06, 0.06, 0.08, 1.0);
    bool headless_ = false;
    bool quit_ = false;
    bool video_inited_ = false;
    uint64_t frames_ = 0;
    std::unordered_map<int64_t, int> fingers_;
    std::unordered_map<int, Vec2> finger_pos_;
};

}  // namespace engine
