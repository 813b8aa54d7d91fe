#include "game/主界面/启动路线Fixture.h"

#include <cstdlib>
#include <memory>

#include "engine/backend/Backend.h"
#include "engine/core/Callable.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/io/ConfigFile.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "game/主界面/启动场景.h"
#include "game/主界面/选择大区页面.h"

namespace test {

void 启动路线Fixture::SetUp() {
    GameFixture::SetUp();
    engine::InputRouter::shared().reset();
    engine::Canvas::set_screen_size({720, 1280});
    启动场景::注册(registry_);
    tree().set_scene_registry(&registry_);
    选择大区页面::待自动上传 = false;
    选择大区页面::跳过自动进入 = false;
}

void 启动路线Fixture::TearDown() {
    选择大区页面::待自动上传 = false;
    选择大区页面::跳过自动进入 = false;
    engine::InputRouter::shared().reset();
    GameFixture::TearDown();
}

cloud::LocalCloudSave* 启动路线Fixture::启用云存档() {
    auto* cs = new cloud::LocalCloudSave();
    cs->set_latency(0);
    cs->set_hash_rounds(20);
    root()->add_child(cs);
    return cs;
}

void 启动路线Fixture::打开(std::string_view path) {
    tree().change_scene(path);
    step(1);
}

void 启动路线Fixture::tap(const engine::Control* c) {
    ASSERT_NE(c, nullptr);
    engine::UiLayout::flush();
    const engine::Vec2 p = c->screen_rect().center();
    auto& router = engine::InputRouter::shared();
    router.dispatch(tree(), engine::InputEvent::mouse_motion(p, {0, 0}, 0));
    router.dispatch(tree(), engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, true));
    router.dispatch(tree(), engine::InputEvent::mouse_button(p, engine::MouseButton::LEFT, false));
    step(1);
}

void 启动路线Fixture::截图(std::string_view name) {
    const char* dir = std::getenv("ZELVORAN_SHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    static std::unique_ptr<engine::Backend> backend;
    if (!backend) {
        backend = std::make_unique<engine::Backend>();
        engine::BackendOptions o;
        o.headless = true;
        if (!backend->open(o)) {
            backend.reset();
            return;
        }
    }
    step(2);
    backend->render(root());
    backend->save_screenshot(std::string(dir) + "/" + std::string(name) + ".png");
}

void 启动路线Fixture::写入同意() {
    engine::ConfigFile cfg;
    cfg.set("privacy", "agreed", true);
    ASSERT_TRUE(cfg.save("settings.cfg"));
}

void 启动路线Fixture::注册账号(cloud::LocalCloudSave* cs, std::string_view user, std::string_view password,
                                bool remember) {
    cs->register_account(user, password, remember);
    step(1);
    ASSERT_TRUE(cs->is_logged_in());
}

}  // namespace test
