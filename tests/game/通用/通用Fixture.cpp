/*
 * Runs screen tests against a real scene tree with simulated input and, on demand, real drawing.
 * SetUp resets process-wide state such as the input router and screen size, then hands the tree a
 * registry owned by the test. Input helpers send events through the shared router and end with
 * frame(), so a test sees the result of its action as soon as the helper returns. Drawing goes
 * through one headless backend that is opened on first use and kept for the whole run.
 */
#include "game/通用/通用Fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/backend/Backend.h"
#include "engine/core/Format.h"
#include "engine/input/InputRouter.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/WriterThread.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/选择大区页面.h"
#include "game/自动加载/全局数据.h"

namespace test {

void 通用Fixture::SetUp() {
    GameFixture::SetUp();
    // The shipped catalogue: stack limits decide what fits in the bag.
    gd()._加载物品名称表();
    engine::InputRouter::shared().reset();
    engine::Canvas::set_screen_size({720, 1280});
    tree().set_scene_registry(&registry_);
    // The region page's process-wide flags must not leak from one test into the next.
    选择大区页面::待自动上传 = false;
    选择大区页面::跳过自动进入 = false;
}

// The process-wide state is cleared here as well as in SetUp, so tests that use another fixture
// also start without it.
void 通用Fixture::TearDown() {
    选择大区页面::待自动上传 = false;
    选择大区页面::跳过自动进入 = false;
    engine::InputRouter::shared().reset();
    GameFixture::TearDown();
}

FakeCloudSave* 通用Fixture::add_cloud(bool logged_in) {
    auto* cloud = root()->add_child(new FakeCloudSave());
    cloud->logged_in = logged_in;
    return cloud;
}

void 通用Fixture::offer_keyboard() {
    registry_.add(cloud::软键盘场景, [] { return new cloud::SoftKeyboard(); });
}

cloud::LocalCloudSave* 通用Fixture::启用云存档() {
    auto* cs = new cloud::LocalCloudSave();
    cs->set_latency(0);
    cs->set_hash_rounds(20);
    root()->add_child(cs);
    return cs;
}

// Relies on the answer arriving within a single step, so it needs the zero latency that 启用云存档
// sets. A failed ASSERT leaves only this helper; the calling test carries on.
void 通用Fixture::注册账号(cloud::LocalCloudSave* cs, std::string_view user, std::string_view password,
                           bool remember) {
    cs->register_account(user, password, remember);
    step(1);
    ASSERT_TRUE(cs->is_logged_in());
}

void 通用Fixture::写入同意() {
    engine::ConfigFile cfg;
    cfg.set("privacy", "agreed", true);
    ASSERT_TRUE(cfg.save("settings.cfg"));
}

// The registry is set after restart(), so that it goes to the tree the relaunched game uses.
void 通用Fixture::重启进程() {
    restart();
    engine::InputRouter::shared().reset();
    tree().set_scene_registry(&registry_);
}

// Only steps and does not flush the layout, so call frame() before reading rectangles. tap()
// flushes by itself.
void 通用Fixture::打开(std::string_view path) {
    tree().change_scene(path);
    step(1);
}

// Layout is flushed once, after the last step, so sizes and positions read next are current.
void 通用Fixture::frame(int n) {
    step(n);
    engine::UiLayout::flush();
}

namespace {
// One headless backend for the whole run (shots and frames read back share it).
engine::Backend* headless_backend() {
    static std::unique_ptr<engine::Backend> backend;
    if (!backend) {
        backend = std::make_unique<engine::Backend>();
        engine::BackendOptions o;
        o.headless = true;
        if (!backend->open(o)) {
            // The failed backend is dropped, so the next call tries again instead of returning one
            // that never opened.
            backend.reset();
            return nullptr;
        }
    }
    return backend.get();
}
}  // namespace

void 通用Fixture::shot(std::string_view name) {
    const char* dir = std::getenv("ZELVORAN_SHOT_DIR");
    // An unset or empty folder returns before the backend is opened and before any frame runs.
    // With a folder set the game moves on two frames, so tests should not count exact frames
    // across a shot.
    if (dir == nullptr || *dir == '\0') return;
    engine::Backend* backend = headless_backend();
    if (backend == nullptr) return;
    frame(2);
    backend->render(root());
    backend->save_screenshot(std::string(dir) + "/" + std::string(name) + ".png");
}

engine::Image 通用Fixture::画面(engine::Color 底色) {
    engine::Backend* backend = headless_backend();
    if (backend == nullptr) return {};
    // The backend is shared, so its clear colour is put back before returning; otherwise it would
    // tint later screenshots. No frame runs here: the tree is drawn as it stands.
    const engine::Color before = backend->clear_color();
    backend->set_clear_color(底色);
    backend->render(root());
    backend->set_clear_color(before);
    return backend->read_frame();
}

void 通用Fixture::tap(const engine::Control* c) {
    if (c == nullptr) {
        ADD_FAILURE() << "tap on a missing control";
        return;
    }
    // A control moved since the last flush would still report its old rectangle, and the tap would
    // miss.
    engine::UiLayout::flush();
    tap_at(c->screen_rect().center());
}

void 通用Fixture::tap_at(engine::Vec2 p) {
    engine::InputRouter& r = engine::InputRouter::shared();
    // The pointer is moved to the spot first, then pressed and released there. All three events
    // arrive before the one frame that follows.
    r.dispatch(tree(), engine::InputEvent::mouse_motion(p, {0, 0}, 0));
    r.dispatch(tree(), engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, true));
    r.dispatch(tree(), engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, false));
    frame();
}

void 通用Fixture::type(std::string_view text) {
    engine::InputRouter::shared().dispatch(tree(), engine::InputEvent::text_input(text));
    frame();
}

void 通用Fixture::key(engine::Key k) {
    engine::InputRouter& r = engine::InputRouter::shared();
    r.dispatch(tree(), engine::InputEvent::key_event(k, true));
    r.dispatch(tree(), engine::InputEvent::key_event(k, false));
    frame();
}

void 通用Fixture::fill_category(std::string_view type) {
    const int64_t cap = GlobalData::获取分类上限(GlobalData::类型分类(type));
    // Counting starts at what the category already holds: with 3 items and a limit of 5 it adds
    // filler_3 and filler_4. A full category is left alone. Separate ids keep the items from
    // stacking into one slot.
    for (int64_t i = gd().获取分类物品数(GlobalData::类型分类(type)); i < cap; ++i) {
        const std::string id = engine::format("filler_%d", i);
        gd().添加物品(id, id, 1, type);
    }
}

int64_t 通用Fixture::count_of(std::string_view id) { return gd().获取物品数量(id); }

// A missing file reads as an empty string, so use user_file_exists to tell the two apart.
std::string 通用Fixture::read_user_file(std::string_view name) const {
    // The file as the game last handed it over: its pending writes land (and are told) first.
    engine::WriterThread::flush();
    std::ifstream in(std::filesystem::path(user_dir()) / std::filesystem::path(std::string(name)), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool 通用Fixture::user_file_exists(std::string_view name) const {
    engine::WriterThread::flush();
    return std::filesystem::exists(std::filesystem::path(user_dir()) / std::filesystem::path(std::string(name)));
}

}  // namespace test
