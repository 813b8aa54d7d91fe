#pragma once
// The SDL2 window (or, headless, an offscreen surface drawn by the software renderer),
// event polling and frame presentation. The logical screen is 720 x 1280; a window of
// another size shows it scaled with letterboxing.
#include <memory>
#include <string>
#include <unordered_map>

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
    bool is_open() const { return renderer_ != nullptr; }
    bool headless() const { return headless_; }

    // Reads SDL's events and queues them as input events (Input::push_event).
    void poll_events();
    // The window was closed (or SDL asked to quit).
    bool quit_requested() const { return quit_; }

    // Collects and draws the tree, then shows the frame.
    void render(Node* root);
    Color clear_color() const { return clear_; }
    void set_clear_color(Color c) { clear_ = c; }

    // The last frame drawn, at the logical size headless (window pixels otherwise).
    Image read_frame() const;
    bool save_screenshot(const std::string& path) const;

    SdlRasterizer* rasterizer() const { return raster_.get(); }
    const Canvas& canvas() const { return canvas_; }
    uint64_t frames_drawn() const { return frames_; }

    // Turns one SDL event into input events (queued). Public for tests.
    void translate(const SDL_Event& e);

private:
    Vec2 window_to_logical(double wx, double wy) const;
    int touch_index(int64_t finger);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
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
