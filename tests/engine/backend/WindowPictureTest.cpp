#include "engine/backend/WindowPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/backend/Backend.h"
#include "engine/input/Input.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneTree.h"

using namespace engine;
using Way = WindowPicture::Way;

namespace {

class Drawer : public Node2D {
public:
    explicit Drawer(std::function<void(CanvasItem&)> f) { set_draw_callback(std::move(f)); }
};

// A screen of shapes, a picture, text and a small square that can move.
struct Screen {
    SceneTree tree;
    Node2D* mover = nullptr;
    Screen() {
        auto pattern = Image(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) pattern.set_rgba8(x, y, uint8_t(x * 4), uint8_t(y * 4), 90, 255);
        auto tex = Texture::from_image(pattern);
        tree.root()->add_child(new Drawer([tex](CanvasItem& ci) {
            ci.draw_rect(Rect2(0, 0, 720, 1280), Color(0.1, 0.2, 0.3));
            ci.draw_circle({300, 300}, 90, Color(0.9, 0.6, 0.1, 0.7));
            ci.draw_texture_rect(tex, Rect2(400, 700, 256, 256));
            ci.draw_string({40, 1100}, "窗口画面测试", 48, Color(1, 1, 1));
            const float r[4] = {14, 14, 14, 14};
            ci.draw_rounded_rect(Rect2(60, 500, 300, 120), r, Color(0.3, 0.5, 0.2, 0.8), 3, Color(1, 1, 0.6));
        }));
        mover = tree.root()->add_child(new Drawer([](CanvasItem& ci) {
            ci.draw_rect(Rect2(0, 0, 30, 30), Color(1, 0.2, 0.4));
        }));
        mover->set_position({100, 200});
    }
};

bool open_window(Backend& b, Way way, int w, int h, bool gpu = false) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    BackendOptions o;
    o.window_width = w;
    o.window_height = h;
    o.picture_way = way;
    o.gpu_renderer = gpu;
    if (!b.open(o)) return false;
    b.set_clear_color(Color(0.06, 0.06, 0.08));
    return true;
}

Image headless_frame(Screen& s) {
    Backend b;
    BackendOptions o;
    o.headless = true;
    EXPECT_TRUE(b.open(o));
    b.set_clear_color(Color(0.06, 0.06, 0.08));
    b.render(s.tree.root());
    return b.read_frame();
}

Image window_frame(Screen& s, Way way, int w, int h) {
    Backend b;
    EXPECT_TRUE(open_window(b, way, w, h));
    b.render(s.tree.root());
    return b.read_frame();
}

// How many pixels differ.
int differing(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.get_rgba32(x, y) != b.get_rgba32(x, y);
    return n;
}

}  // namespace

TEST(WindowPicture, TapsPutTexelCentresOnTexelCentres) {
    const struct {
        int src, dst, d;
        int i0, i1;
        uint32_t w;
    } cases[] = {
        {720, 720, 0, 0, 1, 0},      {720, 720, 719, 719, 719, 0},  // the same size copies
        {720, 360, 0, 0, 1, 128},    {720, 360, 10, 20, 21, 128},   // half: between two texels
        {360, 720, 0, 0, 1, 0},      {360, 720, 1, 0, 1, 64},       // double: edge held, then quarters
        {360, 720, 2, 0, 1, 192},    {360, 720, 719, 359, 359, 0},  // the last texel held
        {1280, 1219, 600, 630, 631, 13},
    };
    std::vector<WindowPicture::Tap> taps;
    for (const auto& c : cases) {
        WindowPicture::make_taps(c.src, c.dst, taps);
        ASSERT_EQ(int(taps.size()), c.dst);
        const auto& t = taps[size_t(c.d)];
        EXPECT_EQ(t.i0, c.i0) << c.src << "->" << c.dst << " at " << c.d;
        EXPECT_EQ(t.i1, c.i1) << c.src << "->" << c.dst << " at " << c.d;
        EXPECT_EQ(t.w, c.w) << c.src << "->" << c.dst << " at " << c.d;
    }
    WindowPicture::make_taps(0, 10, taps);
    EXPECT_EQ(taps.size(), 10u);  // nothing to sample: no reads
    for (const auto& t : taps) EXPECT_TRUE(t.i0 == 0 && t.i1 == 0 && t.w == 0);
}

// A window at the logical size shows the very pixels a headless run draws, either way.
TEST(WindowPicture, AWindowShowsTheHeadlessPicture) {
    Screen s;
    const Image want = headless_frame(s);
    for (Way way : {Way::FRAMEBUFFER, Way::TEXTURE}) {
        Backend b;
        ASSERT_TRUE(open_window(b, way, 720, 1280));
        EXPECT_EQ(b.picture().way(), way);
        b.render(s.tree.root());
        EXPECT_EQ(differing(b.read_frame(), want), 0) << int(way);
    }
    // Left to choose, a display without a GPU (here SDL's dummy one) gets the framebuffer.
    Backend b;
    ASSERT_TRUE(open_window(b, Way::NONE, 720, 1280));
    EXPECT_EQ(b.picture().way(), Way::FRAMEBUFFER);
    // The shape-by-shape way shows no picture of its own.
    Backend g;
    ASSERT_TRUE(open_window(g, Way::NONE, 720, 1280, true));
    EXPECT_EQ(g.picture().way(), Way::NONE);
    g.render(s.tree.root());
    EXPECT_EQ(g.read_frame().width(), 720);
}

// Only the changed rows go out, and the window then holds what a full redraw would show: at
// the logical size, scaled down, and letterboxed in a wide or a narrow window.
TEST(WindowPicture, ChangedRowsAloneReachTheWindowAndMatchAFullRedraw) {
    const struct {
        int w, h;
    } sizes[] = {{720, 1280}, {686, 1219}, {900, 1000}, {500, 1280}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Screen s;
        Backend b;
        ASSERT_TRUE(open_window(b, Way::FRAMEBUFFER, size.w, size.h));
        b.render(s.tree.root());
        EXPECT_EQ(b.picture().rows_sent(), 1280u);
        EXPECT_EQ(b.picture().last_window_rows(), size.h);
        b.render(s.tree.root());
        EXPECT_EQ(b.picture().rows_sent(), 1280u) << "an unchanged frame sends nothing";
        EXPECT_EQ(b.picture().last_window_rows(), 0);

        s.mover->set_position({100, 240});  // rows 200..270 change
        b.render(s.tree.root());
        const uint64_t sent = b.picture().rows_sent() - 1280u;
        EXPECT_GE(sent, 70u);
        EXPECT_LE(sent, 72u);
        EXPECT_GT(b.picture().last_window_rows(), 0);
        EXPECT_LT(b.picture().last_window_rows(), 80 * size.h / 1280 + 4);
        EXPECT_EQ(differing(b.read_frame(), window_frame(s, Way::FRAMEBUFFER, size.w, size.h)), 0);
    }
}

// A scaled window holds the bilinear picture the taps describe: each channel blended across,
// then down, in 1/256 steps (a plain reference for the vectorised rows).
TEST(WindowPicture, AScaledWindowHoldsTheBilinearPicture) {
    Screen s;
    const Image pic = headless_frame(s);
    const int ww = 500, wh = 900;  // 506 px high: bars above and below
    const int vw = 500, vh = int(1280 * (500.0 / 720)), vy = (wh - vh) / 2;
    std::vector<WindowPicture::Tap> xt, yt;
    WindowPicture::make_taps(720, vw, xt);
    WindowPicture::make_taps(1280, vh, yt);
    Backend b;
    ASSERT_TRUE(open_window(b, Way::FRAMEBUFFER, ww, wh));
    b.render(s.tree.root());
    const Image got = b.read_frame();
    ASSERT_EQ(got.width(), ww);
    auto channel = [&](int x, int y, int c) { return int(pic.data()[(size_t(y) * 720 + size_t(x)) * 4 + size_t(c)]); };
    int wrong = 0;
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto &tx = xt[size_t(x)], &ty = yt[size_t(y)];
                auto across = [&](int sy) {
                    return (channel(tx.i0, sy, c) * int(256 - tx.w) + channel(tx.i1, sy, c) * int(tx.w)) >> 8;
                };
                const int want = (across(ty.i0) * int(256 - ty.w) + across(ty.i1) * int(ty.w)) >> 8;
                wrong += int(got.data()[(size_t(vy + y) * size_t(ww) + size_t(x)) * 4 + size_t(c)]) != want;
            }
    EXPECT_EQ(wrong, 0);
    // The bars keep the clear colour.
    EXPECT_EQ(got.get_pixel(250, vy - 1).to_rgba32(), Color(0.06, 0.06, 0.08).to_rgba32());
    EXPECT_EQ(got.get_pixel(250, vy + vh).to_rgba32(), Color(0.06, 0.06, 0.08).to_rgba32());
}

// A resized or uncovered window is sent whole again, bars included.
TEST(WindowPicture, AResizedWindowIsSentWhole) {
    Screen s;
    Backend b;
    ASSERT_TRUE(open_window(b, Way::FRAMEBUFFER, 720, 1280));
    b.render(s.tree.root());
    SDL_SetWindowSize(b.window(), 900, 1000);
    b.poll_events();
    b.render(s.tree.root());
    EXPECT_EQ(b.picture().last_window_rows(), 1000);
    EXPECT_EQ(differing(b.read_frame(), window_frame(s, Way::FRAMEBUFFER, 900, 1000)), 0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    b.translate(e);
    b.render(s.tree.root());
    EXPECT_EQ(b.picture().last_window_rows(), 1000);
}

// Clicks and motion land on the logical screen however the window scales it, either way.
TEST(WindowPicture, ClicksLandOnTheLogicalScreenThroughTheLetterbox) {
    const struct {
        Way way;
        int w, h;
        int wx, wy;        // where the click is in the window
        double lx, ly;     // where it lands on the screen
    } cases[] = {
        {Way::FRAMEBUFFER, 720, 1280, 100, 200, 100, 200},
        {Way::FRAMEBUFFER, 360, 640, 100, 200, 200, 400},
        {Way::FRAMEBUFFER, 900, 1000, 169 + 281, 500, 360, 640},  // bars 169 px wide at each side
        {Way::FRAMEBUFFER, 720, 1480, 360, 100 + 640, 360, 640},  // bars 100 px high above and below
        {Way::TEXTURE, 360, 640, 100, 200, 200, 400},
        {Way::TEXTURE, 900, 1000, 169 + 281, 500, 360, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.way)) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen s;
        Backend b;
        ASSERT_TRUE(open_window(b, c.way, c.w, c.h));
        b.render(s.tree.root());
        b.poll_events();
        Input::take_events();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(b.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = c.wx;
        e.button.y = c.wy;
        SDL_PushEvent(&e);  // through SDL's queue, as a real click comes
        e = SDL_Event{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(b.window());
        e.motion.x = c.wx + 10;
        e.motion.y = c.wy;
        e.motion.xrel = 10;
        SDL_PushEvent(&e);
        b.poll_events();
        auto evs = Input::take_events();
        ASSERT_EQ(evs.size(), 2u);
        EXPECT_NEAR(evs[0].position.x, c.lx, 1.0);
        EXPECT_NEAR(evs[0].position.y, c.ly, 1.0);
        const double k = 720.0 / std::min<double>(c.w, c.h * 720.0 / 1280.0);
        EXPECT_NEAR(evs[1].relative.x, 10 * k, 1.0);
        EXPECT_NEAR(evs[1].relative.y, 0, 1e-9);
    }
}
