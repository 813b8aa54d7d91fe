#pragma once
// The login page: follows the privacy page in every run mode but the offline one. It opens
// the cloud-save add-on's own login page (at the player's request, or by itself when the
// player asked for that or logged in before); the add-on leads on to the region select page.
// Without the add-on it can only go to the main screen or quit.
//
// Its choices live in the account data ("自动账号登录", "上次登录方式"), saved at once.
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"

class 加载动画;

class 登录页面 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/登录页面";
    static constexpr std::string_view 主场景路径 = "场景/主界面/主场景";
    static constexpr std::string_view 登录文件 = "login.cfg";
    static constexpr std::string_view 账号密码方式 = "账号密码";

    登录页面();
    std::string_view class_name() const override { return "登录页面"; }
    void _ready() override;

    void 跳转主场景();
    void 显示加载中(bool 显示);
    void _记住登录方式(std::string_view 方式);

    void _on_账号登录按下();
    void _on_自动登录切换(bool 开启);
    void _on_退出按下();

    // "login.cfg" loads and its section "login" has a non-empty "username" and "password".
    static bool 存在记住的登录();

    bool 插件存在() const { return addon_present_; }
    engine::Button* 账号登录按钮() const { return login_; }
    engine::CheckButton* 自动登录开关() const { return auto_switch_; }
    engine::Button* 退出按钮() const { return quit_; }
    加载动画* 加载中动画() const { return spinner_; }

private:
    engine::Button* login_ = nullptr;
    engine::CheckButton* auto_switch_ = nullptr;
    engine::Button* quit_ = nullptr;
    加载动画* spinner_ = nullptr;
    bool addon_present_ = false;
    bool leaving_ = false;
};
