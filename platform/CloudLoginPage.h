#pragma once
// The add-on's own login page ("addons/云存档插件/云存档登录"), laid over the game's login
// page. It logs in (or registers) an account of the add-on and then switches the game to the
// scene the add-on names (the region select page), freeing itself. "返回" and Escape close it
// and leave the page beneath as it was.
//
// A remembered login (a valid token in "login.cfg") shows a one-tap "继续登录" card instead of
// the form; "使用其他账号" drops it and shows the form.
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/VBoxContainer.h"
#include "platform/CloudSaveService.h"

namespace cloud {

class CloudSaveService;
class SoftKeyboard;

class CloudLoginPage : public engine::Control {
public:
    static constexpr std::string_view 节点名 = 登录页节点名;

    CloudLoginPage();
    std::string_view class_name() const override { return "CloudLoginPage"; }
    void _ready() override;

    // The form's actions, as its buttons run them.
    void 登录();
    void 注册();
    void 继续登录();
    void 使用其他账号();
    void 返回();

    bool 忙碌中() const { return busy_; }
    bool 显示记住的账号() const;

    engine::LineEdit* 账号输入() const { return user_; }
    engine::LineEdit* 密码输入() const { return password_; }
    engine::CheckBox* 记住登录() const { return remember_; }
    engine::CheckBox* 软键盘开关() const { return keyboard_switch_; }
    engine::Label* 状态标签() const { return status_; }
    engine::Button* 登录按钮() const { return login_button_; }
    engine::Button* 注册按钮() const { return register_button_; }
    engine::Button* 继续按钮() const { return continue_button_; }
    engine::Button* 其他账号按钮() const { return other_button_; }
    engine::Button* 返回按钮() const { return back_button_; }
    SoftKeyboard* 软键盘() const { return keyboard_; }

private:
    void show_form(bool form);
    void set_busy(bool busy, std::string_view status = {});
    void show_status(std::string_view text, engine::Color color);
    void on_login_completed(bool success, const std::string& message);
    void open_keyboard(engine::LineEdit* field);
    void on_keyboard_confirm();
    void bind_service();

    engine::Weak<CloudSaveService> service_;
    engine::VBoxContainer* form_ = nullptr;
    engine::VBoxContainer* remembered_ = nullptr;
    engine::Label* remembered_name_ = nullptr;
    engine::LineEdit* user_ = nullptr;
    engine::LineEdit* password_ = nullptr;
    engine::CheckBox* remember_ = nullptr;
    engine::CheckBox* keyboard_switch_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Button* login_button_ = nullptr;
    engine::Button* register_button_ = nullptr;
    engine::Button* continue_button_ = nullptr;
    engine::Button* other_button_ = nullptr;
    engine::Button* back_button_ = nullptr;
    SoftKeyboard* keyboard_ = nullptr;
    bool busy_ = false;
    bool leaving_ = false;
};

}  // namespace cloud
