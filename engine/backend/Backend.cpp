/*
 * Runs the engine's link to SDL: open() sets up an offscreen surface or a window, draw() turns a
 * node tree into a frame, present() shows it, and poll_events() feeds translate(), which queues
 * engine input events. Three drawing routes share one rasterizer: onto the headless surface, into
 * a software picture that WindowPicture shows, or through the SDL renderer. Which of surface_,
 * picture_ and renderer_ is set decides the route, and the coordinate mapping and read_frame()
 * branch on the same state. Drawing and polling do nothing until open() has set that state up;
 * close() takes it down and can be repeated.
 */
#include "engine/backend/Backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <string_view>

#include "engine/backend/SdlRasterizer.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {

// Set as the last step of a successful open(), so instance() does not hand out a half-built
// backend. With two backends open, the one opened last is the one returned.
Backend* g_backend = nullptr;

// Room left for a window manager's frame (title bar and borders) before it is known.
constexpr int TYPICAL_FRAME_W = 20;
constexpr int TYPICAL_FRAME_H = 60;

// The range tests work because SDL's codes for letters, digits and F1 to F12 each run without
// gaps. Letters count from 'A': SDLK_c is SDLK_a + 2, which gives Key('A' + 2), the code of 'C'.
Key map_key(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int('A') + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int('0') + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return Key::BACKSPACE;
        case SDLK_TAB: return Key::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::ENTER;
        case SDLK_ESCAPE: return Key::ESCAPE;
        case SDLK_SPACE: return Key::SPACE;
        case SDLK_DELETE: return Key::DELETE;
        case SDLK_UP: return Key::UP;
        case SDLK_DOWN: return Key::DOWN;
        case SDLK_LEFT: return Key::LEFT;
        case SDLK_RIGHT: return Key::RIGHT;
        case SDLK_HOME: return Key::HOME;
        case SDLK_END: return Key::END;
        case SDLK_PAGEUP: return Key::PAGE_UP;
        case SDLK_PAGEDOWN: return Key::PAGE_DOWN;
        case SDLK_INSERT: return Key::INSERT;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::CTRL;
        case SDLK_LALT:
        case SDLK_RALT: return Key::ALT;
        case SDLK_LGUI:
        case SDLK_RGUI: return Key::META;
        case SDLK_MINUS: return Key::MINUS;
        case SDLK_EQUALS: return Key::EQUAL;
        case SDLK_COMMA: return Key::COMMA;
        case SDLK_PERIOD: return Key::PERIOD;
        case SDLK_SLASH: return Key::SLASH;
        // translate() still queues a key mapped to UNKNOWN, with its modifiers; an unmapped mouse
        // button is dropped there instead.
        default: return Key::UNKNOWN;
    }
}

MouseButton map_button(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::LEFT;
        case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
        case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
        default: return MouseButton::NONE;
    }
}

// Translated bit by bit, since SDL's own order is left, middle, right. Extra buttons held down
// leave no bit in the result.
uint32_t map_mask(uint32_t sdl_state) {
    uint32_t m = 0;
    if (sdl_state & SDL_BUTTON_LMASK) m |= MOUSE_MASK_LEFT;
    if (sdl_state & SDL_BUTTON_RMASK) m |= MOUSE_MASK_RIGHT;
    if (sdl_state & SDL_BUTTON_MMASK) m |= MOUSE_MASK_MIDDLE;
    return m;
}

// The GL renderer's name when the renderer is SDL's GL one running on a CPU implementation
// (Mesa's llvmpipe or softpipe: a virtual display, a machine without a GPU driver); else empty.
std::string software_gl(SDL_Renderer* r) {
    // Every failure here answers empty, which open_window() reads as "not a CPU renderer" and so
    // keeps the texture route.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return {};
    const std::string_view name = info.name;
    // A prefix test, so "opengles2" passes as well as "opengl". glGetString needs a current
    // context, which is why the renderer must exist before this is asked.
    if (name.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = get ? get(GL_RENDERER) : nullptr;
    if (!text) return {};
    std::string gl(reinterpret_cast<const char*>(text));
    // Matched anywhere in the text, because drivers add details such as versions and vector widths
    // around the name.
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(cpu) != std::string::npos) return gl;
    return {};
}

}  // namespace

// Defined here rather than in the header, where SdlRasterizer is only declared: the unique_ptr
// needs the full type to delete it.
Backend::Backend() = default;
Backend::~Backend() { close(); }

Backend* Backend::instance() { return g_backend; }

// One scale serves both axes, so the shape is kept. For 720 x 1280 on 1920 x 1080 with a 20 x 60
// frame, the room is 1900 x 1020; the height decides with 1020 / 1280 = 0.796875, giving 573 x
// 1020.
Backend::WindowSize Backend::fit_window(int lw, int lh, int uw, int uh, int frame_w, int frame_h) {
    // Keeps the divisions below from dividing by zero and still answers a size of at least 1 x 1.
    if (lw <= 0 || lh <= 0) return {std::max(lw, 1), std::max(lh, 1)};
    const int room_w = uw - frame_w, room_h = uh - frame_h;
    if (room_w >= lw && room_h >= lh) return {lw, lh};
    double scale = std::min(room_h / double(lh), room_w / double(lw));
    // A frame larger than the usable area makes the room negative; the lower bound turns that into
    // a quarter, 180 x 320 for 720 x 1280, even though it may not fit.
    scale = std::clamp(scale, 0.25, 1.0);
    return {std::max(1, int(lw * scale)), std::max(1, int(lh * scale))};
}

// On a 720 x 1280 area the bare size fits and is kept; on 1920 x 1080 it does not, so the guessed
// frame is taken off and the answer is 573 x 1020.
Backend::WindowSize Backend::first_window(int lw, int lh, int uw, int uh) {
    const WindowSize bare = fit_window(lw, lh, uw, uh, 0, 0);
    if (bare.w == lw && bare.h == lh) return bare;
    return fit_window(lw, lh, uw, uh, TYPICAL_FRAME_W, TYPICAL_FRAME_H);
}

bool Backend::open(const BackendOptions& o) {
    // Makes open() usable again on an open backend: the old handles are released before new ones
    // replace them.
    close();
    headless_ = o.headless;
    quit_ = false;
    // Touch and mouse stand in for each other through our own twins, not SDL's.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (headless_) {
        // The driver is picked during initialisation, so these hints must come before
        // SDL_InitSubSystem and before the sound device is opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(format("[窗口] SDL 初始化失败: %s", SDL_GetError()));
        return false;
    }
    // Set at once, so that close() on any later failure gives back exactly this initialisation.
    video_inited_ = true;
    int img_flags = IMG_INIT_PNG | IMG_INIT_WEBP;
    // Only a missing PNG decoder is reported, and opening goes on regardless; missing WebP support
    // passes without a message.
    if ((IMG_Init(img_flags) & IMG_INIT_PNG) == 0) Log::warning(format("[窗口] SDL_image 初始化不完整: %s", IMG_GetError()));
    Vec2 logical = Canvas::screen_size();
    int lw = int(logical.x), lh = int(logical.y);
    if (headless_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, lw, lh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        // Covers both failures: without a surface, renderer_ was never created and is still null.
        if (!renderer_) {
            Log::error(format("[窗口] 无法创建渲染器: %s", SDL_GetError()));
            close();
            return false;
        }
    } else if (!open_window(o, lw, lh)) {
        close();
        return false;
    }
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The order matters: the texture route has both a picture and a renderer, and must draw into
    // the picture. The renderer itself is drawn to only when there is neither surface nor picture.
    if (surface_) raster_ = std::make_unique<SdlRasterizer>(surface_);
    else if (picture_.picture()) raster_ = std::make_unique<SdlRasterizer>(picture_.picture());
    else raster_ = std::make_unique<SdlRasterizer>(renderer_);
    g_backend = this;
    return true;
}

// On failure it leaves whatever it had created in the members; open() then calls close() to
// release it.
bool Backend::open_window(const BackendOptions& o, int lw, int lh) {
    using Way = WindowPicture::Way;
    int w = o.window_width, h = o.window_height;
    // One missing dimension is enough to fit both: a request for 800 x 0 ignores the 800.
    const bool fit = w <= 0 || h <= 0;
    // Starts as the logical size, so if the display's bounds cannot be read the window simply
    // opens at that size.
    SDL_Rect usable{0, 0, lw, lh};
    if (fit) {
        SDL_GetDisplayUsableBounds(0, &usable);
        const WindowSize s = first_window(lw, lh, usable.w, usable.h);
        w = s.w;
        h = s.h;
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::error(format("[窗口] 无法创建窗口: %s", SDL_GetError()));
        return false;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    // A size asked for explicitly is left alone, and so is a window whose borders are unknown or
    // all zero.
    if (fit && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0) {
        // The frame is known now that the window is shown: shrink to fit when it sticks out.
        const WindowSize s = fit_window(lw, lh, usable.w, usable.h, left + right, top + bottom);
        // Only ever shrinks. With 573 x 1020 open on 1920 x 1080, a real frame 80 high leaves 1000
        // rows and gives 562 x 1000; a frame lower than the guess changes nothing.
        if (s.w < w || s.h < h) {
            SDL_SetWindowSize(window_, s.w, s.h);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    const uint32_t vsync = o.vsync ? uint32_t(SDL_RENDERER_PRESENTVSYNC) : 0u;
    // Keeps a renderer the probe below already made, and sets the logical size on it too, since
    // the probe does not. Without that size nothing would be scaled or letterboxed.
    auto make_renderer = [&] {
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) SDL_RenderSetLogicalSize(renderer_, lw, lh);
        return renderer_ != nullptr;
    };
    // gpu_renderer wins over picture_way: NONE then passes by every picture branch below.
    Way way = o.gpu_renderer ? Way::NONE : o.picture_way;
    std::string cpu_gl;
    if (!o.gpu_renderer && way == Way::NONE) {
        // A GPU scales and shows one texture for free. A GL that runs on the CPU (a virtual
        // display, a machine without a GPU driver) would only make that copy dearer and spread
        // it over threads the rest of the machine wants: the window's framebuffer takes it.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (renderer_) cpu_gl = software_gl(renderer_);
        way = renderer_ && cpu_gl.empty() ? Way::TEXTURE : Way::FRAMEBUFFER;
        // The probe's renderer has to go first: SDL does not allow a window's surface to be used
        // together with a renderer on the same window.
        if (way == Way::FRAMEBUFFER && renderer_) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (way == Way::FRAMEBUFFER) {
        // SDL would put the framebuffer on a GL texture again; the hint stays set as SDL reads
        // it anew whenever the window's size changes.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Failure here is not final: the way becomes TEXTURE, and the next step creates a renderer
        // for it.
        if (!picture_.open_framebuffer(window_, lw, lh)) {
            Log::warning(format("[窗口] 无法使用窗口画面，改用纹理显示: %s", SDL_GetError()));
            way = Way::TEXTURE;
        }
    }
    if (way != Way::FRAMEBUFFER && !make_renderer()) {
        Log::error(format("[窗口] 无法创建渲染器: %s", SDL_GetError()));
        return false;
    }
    if (way == Way::TEXTURE && !picture_.open_texture(renderer_, lw, lh))
        Log::warning(format("[窗口] 无法创建画面纹理，改用逐个图形绘制: %s", SDL_GetError()));
    SDL_RendererInfo info;
    std::string name = "窗口画面";
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name = info.name;
    // Asks picture_ rather than the local way, which still says TEXTURE after open_texture() has
    // failed.
    const char* how = picture_.way() == Way::FRAMEBUFFER ? "软件绘制，变化的行直接送入窗口"
                      : picture_.way() == Way::TEXTURE   ? "软件绘制，变化的行上传到一张纹理"
                                                          : "逐个图形绘制";
    Log::print(format("[窗口] 显示方式 %s：%s%s", name, how,
                      cpu_gl.empty() ? std::string() : format("（OpenGL 在 CPU 上运行：%s）", cpu_gl)));
    return true;
}

// Users go before what they use: the rasterizer holds plain pointers to the surface, picture or
// renderer, and its destructor marks uploaded textures as stale so they are not destroyed again
// after the renderer has freed them. Nulling each handle makes a second call harmless. frames_ is
// not reset and counts on across a reopen.
void Backend::close() {
    // Another backend may have been opened since; its registration must survive this one closing.
    if (g_backend == this) g_backend = nullptr;
    raster_.reset();
    picture_.close();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (video_inited_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_inited_ = false;
    fingers_.clear();
    finger_pos_.clear();
}

Vec2 Backend::window_to_logical(double wx, double wy) const {
    if (picture_.way() == WindowPicture::Way::FRAMEBUFFER) return picture_.window_to_logical(wx, wy);
    // Headless finger positions were already multiplied by the logical size, so they pass through
    // unchanged.
    if (!renderer_ || headless_) return {wx, wy};
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, int(wx), int(wy), &lx, &ly);
    return {lx, ly};
}

Vec2 Backend::mouse_to_logical(double wx, double wy) const {
    if (picture_.way() == WindowPicture::Way::FRAMEBUFFER) return picture_.window_to_logical(wx, wy);
    return {wx, wy};
}

// An index stays with its finger until translate() sees it lift. If fingers A and B hold 0 and 1
// and A lifts, the next finger gets 0 while B keeps 1.
int Backend::touch_index(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int idx = 0;
    // The lowest index no finger holds.
    while (true) {
        bool used = false;
        for (auto& [f, i] : fingers_) used = used || i == idx;
        if (!used) break;
        ++idx;
    }
    fingers_[finger] = idx;
    return idx;
}

void Backend::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_RENDER_TARGETS_RESET: picture_.send_all(); break;
        // Here the textures themselves are lost, not just the contents of render targets as in the
        // case above, hence the separate call.
        case SDL_RENDER_DEVICE_RESET: picture_.renderer_reset(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            // Releases that happen while another window has the focus do not arrive here, so held
            // keys would otherwise stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::release_all();
            // The window may have lost pixels that the picture still counts as shown; sending only
            // changed rows would leave those places stale.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                picture_.send_all();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent ev = InputEvent::key_event(map_key(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
            ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            Input::push_event(ev);
            break;
        }
        case SDL_TEXTINPUT:
            Input::push_event(InputEvent::text_input(e.text.text));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            MouseButton b = map_button(e.button.button);
            if (b == MouseButton::NONE) break;
            // The event names only the button that changed, so the full set of held buttons is
            // asked for separately.
            uint32_t mask = map_mask(SDL_GetMouseState(nullptr, nullptr));
            InputEvent ev = InputEvent::mouse_button(mouse_to_logical(e.button.x, e.button.y), b,
                                                     e.type == SDL_MOUSEBUTTONDOWN, mask);
            // True for presses only, and for the third and later clicks of a quick series as well
            // as the second.
            ev.double_click = e.button.clicks >= 2 && ev.pressed;
            Input::push_event(ev);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = mouse_to_logical(e.motion.x, e.motion.y);
            // Both ends of the move are mapped and then subtracted, so the offset of any letterbox
            // bar cancels and only the scale remains.
            Vec2 rel = p - mouse_to_logical(e.motion.x - e.motion.xrel, e.motion.y - e.motion.yrel);
            Input::push_event(InputEvent::mouse_motion(p, rel, map_mask(e.motion.state)));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            double dy = e.wheel.preciseY, dx = e.wheel.preciseX;
            // Undoes the system's reversed scrolling, so a given sign means the same direction on
            // either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            Input::push_event(InputEvent::mouse_wheel(Input::mouse_position(), {dx, dy}));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions from 0 to 1, which need a size to become
            // positions. Headless, (0.5, 0.25) on 720 x 1280 becomes (360, 320).
            int w = 0, h = 0;
            if (window_) SDL_GetWindowSize(window_, &w, &h);
            if (headless_) w = int(Canvas::screen_size().x), h = int(Canvas::screen_size().y);
            Vec2 p = window_to_logical(e.tfinger.x * w, e.tfinger.y * h);
            int idx = touch_index(int64_t(e.tfinger.fingerId));
            if (e.type == SDL_FINGERMOTION) {
                // A motion with no earlier position for its index counts as a move of zero instead
                // of a jump from the origin.
                Vec2 last = finger_pos_.count(idx) ? finger_pos_[idx] : p;
                Input::push_event(InputEvent::drag(idx, p, p - last));
                finger_pos_[idx] = p;
            } else {
                bool down = e.type == SDL_FINGERDOWN;
                Input::push_event(InputEvent::touch(idx, p, down));
                if (down) {
                    finger_pos_[idx] = p;
                } else {
                    // Freed only after the release is queued, so that event still carries the
                    // finger's index; from here the next finger may take it.
                    fingers_.erase(int64_t(e.tfinger.fingerId));
                    finger_pos_.erase(idx);
                }
            }
            break;
        }
        default: break;
    }
}

void Backend::poll_events() {
    if (!video_inited_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e);
}

void Backend::render(Node* root) {
    draw(root);
    present();
}

// Rasterizing must follow collect(), which fills canvas_, and precede show(), which passes on the
// finished picture.
void Backend::draw(Node* root) {
    if (!raster_) return;
    canvas_.collect(root, true);
    raster_->render(canvas_, clear_);
    picture_.show(clear_);
    TextCache::end_frame();
    // Counted after drawing, so the first frame is number 1; Presenter reads this right after
    // draw() to pick and name its numbered screenshots.
    ++frames_;
}

void Backend::present() {
    // Needed because headless mode has a renderer_ too, which would otherwise be presented below.
    if (headless_) return;
    picture_.present();
    if (renderer_) SDL_RenderPresent(renderer_);
}

Image Backend::read_frame() const {
    if (!raster_) return {};
    // This route has no renderer, so the reading further down could not work for it.
    if (picture_.way() == WindowPicture::Way::FRAMEBUFFER) return picture_.read_window();
    if (surface_) {
        Image img(surface_->w, surface_->h);
        SDL_LockSurface(surface_);
        // RGBA32 means the bytes R, G, B, A in memory on any machine, so alpha is byte 3 of each
        // pixel, where the loop below starts.
        SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_RGBA32, img.data(), surface_->w * 4);
        SDL_UnlockSurface(surface_);
        // The offscreen surface keeps the alpha the drawing left; a picture is opaque.
        for (size_t i = 3; i < img.byte_size(); i += 4) img.data()[i] = 255;
        return img;
    }
    // The whole window as shown, bars included: logical scaling would limit the read to
    // the letterboxed area. After a present the back buffer's contents are undefined, so
    // the picture is copied into it again first.
    picture_.copy_to_renderer(clear_);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    // Turned off for the read only. It must be put back afterwards, or later frames and mouse
    // positions would lose their scaling.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    int w = 0, h = 0;
    // Real output pixels, which on a high-density display can be more than the window's own size.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Image img(w, h);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4);
    SDL_RenderSetLogicalSize(renderer_, lw, lh);
    for (size_t i = 3; i < img.byte_size(); i += 4) img.data()[i] = 255;
    return img;
}

bool Backend::save_screenshot(const std::string& path) const {
    Image img = read_frame();
    bool ok = img.save_png(path);
    if (!ok) Log::error(format("[窗口] 截图保存失败: %s", path));
    return ok;
}

}  // namespace engine
