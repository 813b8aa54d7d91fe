#pragma once
// The start-up road under test: the game fixture plus the road's scenes in a registry of the
// test's own, taps through the input router, and the cloud-save add-on's local stand-in on
// request (answers at the end of the frame, cheap password hashing).
//
// With $ZELVORAN_SHOT_DIR set, 截图 saves the screen as a PNG there (headless), so the pages
// can be looked at.
#include <string>
#include <string_view>

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "game/GameFixture.h"
#include "platform/LocalCloudSave.h"

namespace test {

class 启动路线Fixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the stand-in under the root as "CloudSave".
    cloud::LocalCloudSave* 启用云存档();
    // Switches to a scene and runs the frame that builds it.
    void 打开(std::string_view path);
    engine::Node* 当前场景() { return tree().current_scene(); }
    template <class T>
    T* 场景() {
        return dynamic_cast<T*>(tree().current_scene());
    }
    std::string 场景路径() { return tree().current_scene_path(); }

    void tap(const engine::Control* c);
    void 截图(std::string_view name);

    // "settings.cfg" with the agreement.
    void 写入同意();
    // An account of the stand-in, made directly in its files; logs it in when asked.
    void 注册账号(cloud::LocalCloudSave* cs, std::string_view user, std::string_view password, bool remember);

    engine::SceneRegistry registry_;
};

}  // namespace test
