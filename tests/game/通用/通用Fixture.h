#pragma once
// The screens fixture: the game fixture plus taps, typing and keys through the input router,
// scene switching, screenshots, a scriptable stand-in for the cloud-save add-on's node (or the
// add-on's local stand-in), bag filling, and a scene registry of the test's own (the add-on's
// keyboard only when the test offers it). Every screen test uses it; 启动路线Fixture adds the
// start-up road's scenes.
//
// With $ZELVORAN_SHOT_DIR set, shot / 截图 save the screen there as a PNG (headless), so a state
// reached in a test can be looked at.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Image.h"
#include "engine/ui/Control.h"
#include "engine/scene/SceneRegistry.h"
#include "game/GameFixture.h"
#include "platform/CloudSaveService.h"
#include "platform/LocalCloudSave.h"
#include "platform/SoftKeyboard.h"

namespace test {

// The add-on's node: records the calls, answers when the test says so.
class FakeCloudSave : public cloud::CloudSaveService {
public:
    bool is_logged_in() const override { return logged_in; }
    std::string username() const override { return "tester"; }
    std::string account_id() const override { return "acc_1"; }
    bool has_remembered_login() const override { return false; }
    std::string remembered_username() const override { return {}; }
    void login(std::string_view, std::string_view, bool) override {}
    void register_account(std::string_view, std::string_view, bool) override {}
    void login_remembered() override {}
    void forget_login() override {}
    void logout() override { logged_in = false; }
    void refresh_account() override { ++refreshes; }
    void get_region_list() override {}
    void select_region(std::string_view) override {}
    std::string current_region() const override { return {}; }
    void download_save(int64_t) override {}
    void upload_save(int64_t slot, const engine::Dictionary&) override { uploads.push_back(slot); }
    void update_account_field(std::string_view, const engine::Variant&) override {}

    void redeem_code(std::string_view code) override { codes.emplace_back(code); }
    void get_signin_config() override { ++config_requests; }
    void claim_signin() override { ++claims; }

    void answer_redeem(bool ok, std::string_view message, std::string_view gift, const engine::Array& rewards) {
        redeem_completed.emit(ok, std::string(message), std::string(gift), rewards);
    }
    void answer_config(bool ok, std::string_view message, const engine::Dictionary& config,
                       const engine::Dictionary& state) {
        signin_config_completed.emit(ok, std::string(message), config, state);
    }
    void answer_claim(bool ok, std::string_view message, int64_t day, const engine::Array& rewards) {
        signin_claim_completed.emit(ok, std::string(message), day, rewards);
    }

    bool logged_in = true;
    int refreshes = 0;
    std::vector<int64_t> uploads;
    std::vector<std::string> codes;
    int config_requests = 0;
    int claims = 0;
};

class 通用Fixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeCloudSave* add_cloud(bool logged_in = true);
    // Registers the add-on's keyboard in the test's scene registry.
    void offer_keyboard();
    // The add-on's local stand-in under the root as "CloudSave" (answers at the end of the
    // frame, cheap password hashing).
    cloud::LocalCloudSave* 启用云存档();
    // An account of the local stand-in; logs it in when asked.
    void 注册账号(cloud::LocalCloudSave* cs, std::string_view user, std::string_view password, bool remember);
    // "settings.cfg" with the privacy agreement.
    void 写入同意();

    // A second launch on the same user folder (GameFixture::restart), with the test's scene
    // registry and a fresh input router.
    void 重启进程();
    // Switches to a registered scene and runs the frame that builds it.
    void 打开(std::string_view path);
    engine::Node* 当前场景() { return tree().current_scene(); }
    template <class T>
    T* 场景() {
        return dynamic_cast<T*>(tree().current_scene());
    }
    std::string 场景路径() { return tree().current_scene_path(); }

    // Pointer and keys through the input router, then a frame.
    void tap(const engine::Control* c);
    void tap_at(engine::Vec2 p);
    void type(std::string_view text);
    void key(engine::Key k);
    void frame(int n = 1);
    // With $ZELVORAN_SHOT_DIR set, saves the screen there as NAME.png (headless), so a state
    // reached in a test can be looked at.
    void shot(std::string_view name);
    void 截图(std::string_view name) { shot(name); }
    // The screen drawn headless on a clear colour of the test's choice, read back (empty when
    // no headless backend opens).
    engine::Image 画面(engine::Color 底色);

    // Fills a bag category with distinct items up to its capacity.
    void fill_category(std::string_view type);
    int64_t count_of(std::string_view id);
    std::string read_user_file(std::string_view name) const;
    bool user_file_exists(std::string_view name) const;

    // The tree's scenes: the test's own, so nothing registered elsewhere leaks in.
    engine::SceneRegistry registry_;
};

}  // namespace test
