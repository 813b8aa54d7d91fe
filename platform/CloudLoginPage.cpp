/*
 * Builds the login page in its constructor and picks the form or the remembered-account card in
 * _ready, depending on what the service reports. Buttons, Enter and the soft keyboard all lead to
 * the same action methods, which check the input, set the busy state and hand the request to the
 * service. The answer comes back later through login_completed, and busy_ and leaving_ decide
 * whether it still counts. Success switches the scene and frees the page; failure unlocks it and
 * shows the message.
 */
#include "platform/CloudLoginPage.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "platform/CloudSaveService.h"
#include "platform/LocalCloudSave.h"
#include "platform/SoftKeyboard.h"

namespace cloud {

using namespace engine;

namespace {

// Status line colours: a refusal or failure, a success, and a request under way.
const Color kError = Color(0.92, 0.38, 0.35);
const Color kOk = Color(0.40, 0.85, 0.50);
const Color kBusy = UiColors::TEXT_DIM;

// Adds a dim caption above an input; the node gets an empty name.
Label* field_label(Control* parent, std::string_view text) {
    auto* l = parent->add_child(new Label({}, text));
    l->set_font_size(20);
    l->set_font_color(UiColors::TEXT_DIM);
    return l;
}

// Adds a one-line input with a fixed minimum height of 56 and no minimum width, so its container
// decides the width.
LineEdit* field(Control* parent, std::string_view name, std::string_view placeholder) {
    auto* e = parent->add_child(new LineEdit(name));
    e->set_placeholder(placeholder);
    e->set_font_size(24);
    e->set_custom_minimum_size({0, 56});
    return e;
}

// Every call makes a new style, so each state in primary() can carry its own colours.
StyleBoxFlatRef button_style(Color bg, Color border) {
    auto s = StyleBoxFlat::make_rounded(bg, 10, 2, border);
    s->set_content_margin(SIDE_LEFT, 16);
    s->set_content_margin(SIDE_RIGHT, 16);
    return s;
}

// The gold call-to-action look.
void primary(Button* b) {
    const Color bg = Color::rgba8(0x8A, 0x6A, 0x1E);
    b->add_theme_stylebox_override("normal", button_style(bg, UiColors::GOLD));
    b->add_theme_stylebox_override("hover", button_style(bg.lightened(0.12), UiColors::GOLD));
    b->add_theme_stylebox_override("pressed", button_style(bg.darkened(0.25), UiColors::GOLD));
    // Same plate as "pressed", so the button keeps its pressed look while the pointer is over it.
    b->add_theme_stylebox_override("hover_pressed", button_style(bg.darkened(0.25), UiColors::GOLD));
    b->set_font_color(Color::rgba8(0xFF, 0xF4, 0xD6));
    b->add_theme_color_override("font_focus_color", Color::rgba8(0xFF, 0xF4, 0xD6));
    // Disabled (no service, or a request under way): a dimmed plate whose caption still reads.
    b->add_theme_stylebox_override("disabled", button_style(bg.darkened(0.55), UiColors::GOLD_MUTED.darkened(0.3)));
    b->add_theme_color_override("font_disabled_color", Color::rgba8(0xC2, 0xB0, 0x8A));
}

// The expand flag makes buttons in one row share its width, as the register and login buttons do.
Button* button(Control* parent, std::string_view name, std::string_view text) {
    auto* b = parent->add_child(new Button(name, text));
    b->set_font_size(24);
    b->set_custom_minimum_size({0, 60});
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    return b;
}

}  // namespace

// The whole node tree is built before any signal is connected, because the handlers use the member
// pointers set along the way. The service is not touched here; finding it needs the scene tree, so
// that waits for _ready.
CloudLoginPage::CloudLoginPage() : Control(节点名) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // Takes the clicks that miss the card, so they do not reach the page beneath.
    set_mouse_filter(MouseFilter::STOP);

    add_child(new ColorRect("遮罩", Color(0.02, 0.02, 0.04, 0.82)))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);

    auto* center = add_child(new CenterContainer("居中"));
    center->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE);
    // The card is centred in a band from y 150 to y 860, 710 high, not in the whole page.
    center->set_offset(SIDE_TOP, 150);
    center->set_offset(SIDE_BOTTOM, 860);
    center->set_mouse_filter(MouseFilter::IGNORE);

    auto* card = center->add_child(new PanelContainer("卡片"));
    auto card_style = StyleBoxFlat::make_rounded(Color::rgba8(0x17, 0x19, 0x22, 0xFA), 16, 2,
                                                 UiColors::GOLD_MUTED.with_alpha(0.85));
    card_style->set_shadow_color(Color(0, 0, 0, 0.6));
    card_style->set_shadow_size(18);
    card_style->set_shadow_offset({0, 6});
    card_style->set_content_margin_all(32);
    card->set_style(card_style);
    card->set_custom_minimum_size({600, 0});

    auto* box = card->add_child(new VBoxContainer("内容"));
    box->set_separation(12);

    auto* title = box->add_child(new Label("标题", "云存档账号"));
    title->set_font_size(34);
    title->set_font_color(UiColors::GOLD);
    title->set_outline(2, Color(0.2, 0.12, 0, 1));
    title->set_horizontal_alignment(HAlign::CENTER);
    auto* hint = box->add_child(new Label("说明", "登录后可在不同设备、不同大区间同步存档"));
    hint->set_font_size(18);
    hint->set_font_color(UiColors::TEXT_DIM);
    hint->set_horizontal_alignment(HAlign::CENTER);
    box->add_child(new HSeparator());

    // The form.
    form_ = box->add_child(new VBoxContainer("表单"));
    form_->set_separation(10);
    field_label(form_, "账号");
    user_ = field(form_, "账号输入", "3-16位字母、数字或下划线");
    // The input caps only the upper length, 16 here and 32 for the password; the lower limits are
    // left to the checks made on submit.
    user_->set_max_length(16);
    field_label(form_, "密码");
    password_ = field(form_, "密码输入", "6-32位");
    password_->set_secret(true);
    password_->set_max_length(32);
    auto* options = form_->add_child(new HBoxContainer("选项"));
    options->set_separation(24);
    remember_ = options->add_child(new CheckBox("记住登录", "记住登录"));
    remember_->set_pressed_no_signal(true);
    remember_->set_font_size(20);
    keyboard_switch_ = options->add_child(new CheckBox("软键盘开关", "软键盘"));
    // Set without a signal: the toggled handler is connected further down, and keyboard_ does not
    // exist yet.
    keyboard_switch_->set_pressed_no_signal(true);
    keyboard_switch_->set_font_size(20);
    auto* actions = form_->add_child(new HBoxContainer("操作"));
    actions->set_separation(16);
    register_button_ = button(actions, "注册按钮", "注册新账号");
    login_button_ = button(actions, "登录按钮", "登录");
    primary(login_button_);

    // The remembered login.
    remembered_ = box->add_child(new VBoxContainer("已记住"));
    remembered_->set_separation(12);
    auto* known = remembered_->add_child(new Label({}, "已记住的账号"));
    known->set_font_size(20);
    known->set_font_color(UiColors::TEXT_DIM);
    known->set_horizontal_alignment(HAlign::CENTER);
    remembered_name_ = remembered_->add_child(new Label("账号名", ""));
    remembered_name_->set_font_size(32);
    remembered_name_->set_font_color(UiColors::TEXT);
    remembered_name_->set_horizontal_alignment(HAlign::CENTER);
    continue_button_ = button(remembered_, "继续按钮", "继续登录");
    primary(continue_button_);
    other_button_ = button(remembered_, "其他账号按钮", "使用其他账号");

    status_ = box->add_child(new Label("状态", ""));
    status_->set_font_size(20);
    status_->set_horizontal_alignment(HAlign::CENTER);
    status_->set_autowrap(true);
    // Keeps a line's height while the text is empty, so a first short message does not shift the
    // card.
    status_->set_custom_minimum_size({0, 30});

    back_button_ = box->add_child(new Button("返回按钮", "返回"));
    back_button_->set_flat(true);
    back_button_->set_font_size(22);
    back_button_->set_font_color(UiColors::TEXT_DIM);

    keyboard_ = add_child(new SoftKeyboard());
    keyboard_->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_WIDE, LayoutPresetMode::MINSIZE);
    // The keyboard is anchored to the bottom edge, so it has to grow upwards to stay on the page.
    keyboard_->set_v_grow_direction(GrowDirection::BEGIN);

    login_button_->pressed.connect(Callable(this, "登录", [this] { 登录(); }));
    register_button_->pressed.connect(Callable(this, "注册", [this] { 注册(); }));
    continue_button_->pressed.connect(Callable(this, "继续登录", [this] { 继续登录(); }));
    other_button_->pressed.connect(Callable(this, "使用其他账号", [this] { 使用其他账号(); }));
    back_button_->pressed.connect(Callable(this, "返回", [this] { 返回(); }));
    // Enter in the account field only moves on to the password; Enter there submits a login, never
    // a registration.
    user_->text_submitted.connect(Callable(this, "账号提交", [this] { password_->grab_focus(); }));
    password_->text_submitted.connect(Callable(this, "密码提交", [this] { 登录(); }));
    user_->focus_entered.connect(Callable(this, "账号聚焦", [this] { open_keyboard(user_); }));
    password_->focus_entered.connect(Callable(this, "密码聚焦", [this] { open_keyboard(password_); }));
    // Switching off also closes an open keyboard. Switching on opens nothing; the next focus on a
    // field does that.
    keyboard_switch_->toggled.connect(Callable(this, "软键盘开关", [this](bool on) {
        keyboard_->已启用 = on;
        if (!on) keyboard_->关闭();
    }));
    keyboard_->确认按下.connect(Callable(this, "软键盘确认", [this] { on_keyboard_confirm(); }));
    keyboard_->关闭按下.connect(Callable(this, "软键盘关闭", [this] { keyboard_->关闭(); }));
    // The form is the starting state; _ready swaps it for the card when a login is remembered.
    show_form(true);
}

// Escape is hooked up before the service check, so the page can be closed even when there is no
// service.
void CloudLoginPage::_ready() {
    Popups::close_on_escape(this, [this] { 返回(); });
    bind_service();
    CloudSaveService* svc = service_.get();
    if (svc == nullptr) {
        show_status("云存档服务不可用", kError);
        login_button_->set_disabled(true);
        register_button_->set_disabled(true);
        // The form stays up, as the constructor left it, with login and registration disabled.
        return;
    }
    if (svc->has_remembered_login()) {
        remembered_name_->set_text(svc->remembered_username());
        show_form(false);
    } else {
        // No usable remembered login, but the name the service still reports is filled in; it may
        // be empty.
        user_->set_text(svc->remembered_username());
    }
}

// Keeps only a weak reference, so every action fetches the service again and copes with null. The
// signal is connected here, before any request can be sent, because answers arrive through it
// alone.
void CloudLoginPage::bind_service() {
    CloudSaveService* svc = find_service(*this);
    service_ = Weak<CloudSaveService>(svc);
    if (svc == nullptr) return;
    svc->login_completed.connect(
        Callable(this, "_on_login_completed",
                 [this](bool ok, std::string message) { on_login_completed(ok, message); }));
}

bool CloudLoginPage::显示记住的账号() const { return remembered_->is_visible(); }

// Exactly one of the two panels is visible after this. Hiding the form also closes the keyboard,
// whose target field goes with it.
void CloudLoginPage::show_form(bool form) {
    form_->set_visibility(form ? Visibility::VISIBLE : Visibility::COLLAPSED);
    remembered_->set_visibility(form ? Visibility::COLLAPSED : Visibility::VISIBLE);
    if (!form) keyboard_->关闭();
}

void CloudLoginPage::show_status(std::string_view text, Color color) {
    status_->set_text(text);
    status_->set_font_color(color);
}

// Locks or unlocks the inputs for the length of one request. An empty status leaves the current
// text alone, so set_busy(false) does not wipe a message. The back button is not in the list and
// keeps working during a request.
void CloudLoginPage::set_busy(bool busy, std::string_view status) {
    busy_ = busy;
    for (Button* b : {login_button_, register_button_, continue_button_, other_button_})
        b->set_disabled(busy);
    user_->set_editable(!busy);
    password_->set_editable(!busy);
    if (!status.empty()) show_status(status, kBusy);
}

void CloudLoginPage::登录() {
    CloudSaveService* svc = service_.get();
    // The busy test is needed besides the disabled buttons: Enter and the keyboard's confirm key
    // call this method directly.
    if (svc == nullptr || busy_) return;
    const std::string user = user_->text();
    if (std::string bad = LocalCloudSave::check_username(user); !bad.empty()) {
        show_status(bad, kError);
        return;
    }
    // Login asks only for a non-empty password; the format check belongs to registration.
    if (password_->text().empty()) {
        show_status("请输入密码", kError);
        return;
    }
    keyboard_->关闭();
    // Busy has to be set before the request, since on_login_completed drops answers that arrive
    // while the page is not busy.
    set_busy(true, "正在登录...");
    svc->login(user, password_->text(), remember_->is_pressed());
}

void CloudLoginPage::注册() {
    CloudSaveService* svc = service_.get();
    if (svc == nullptr || busy_) return;
    const std::string user = user_->text();
    std::string bad = LocalCloudSave::check_username(user);
    // The password is checked only once the name has passed, so one message shows at a time and
    // the name's comes first.
    if (bad.empty()) bad = LocalCloudSave::check_password(password_->text());
    if (!bad.empty()) {
        show_status(bad, kError);
        return;
    }
    keyboard_->关闭();
    set_busy(true, "正在注册...");
    // Registration has no handler of its own: its answer is expected on login_completed, like a
    // login's.
    svc->register_account(user, password_->text(), remember_->is_pressed());
}

// Sends nothing from the form; the service uses the login it has kept.
void CloudLoginPage::继续登录() {
    CloudSaveService* svc = service_.get();
    if (svc == nullptr || busy_) return;
    set_busy(true, "正在登录...");
    svc->login_remembered();
}

void CloudLoginPage::使用其他账号() {
    if (busy_) return;
    // The form is shown even if the service has gone; only the forgetting is skipped.
    if (CloudSaveService* svc = service_.get()) svc->forget_login();
    user_->clear();
    password_->clear();
    show_status("", kBusy);
    show_form(true);
}

void CloudLoginPage::返回() {
    // The page is freed later, not at once, so a second Escape or click may still get here.
    if (leaving_) return;
    leaving_ = true;
    keyboard_->关闭();
    Log::print("[云存档] 关闭登录页");
    queue_free();
}

// Handles the answer to login, registration and remembered login alike. The password is cleared on
// either result, so a retry means typing it again, while the account name stays.
void CloudLoginPage::on_login_completed(bool success, const std::string& message) {
    if (!busy_ || leaving_) return;  // not ours, or the page is closing
    set_busy(false);
    password_->clear();
    if (!success) {
        show_status(message, kError);
        if (!显示记住的账号()) return;
        // The remembered login no longer works: fall back to the form.
        show_form(true);
        // Carries the name over from the card, so only the password has to be typed.
        user_->set_text(remembered_name_->text());
        return;
    }
    show_status("登录成功，正在进入大区选择...", kOk);
    SceneTree* t = tree();
    CloudSaveService* svc = service_.get();
    auto* local = svc ? svc->as<LocalCloudSave>() : nullptr;
    // Only LocalCloudSave can name the next scene; any other service, or none, gets the default.
    const std::string next = local ? local->after_login_scene() : std::string(LocalCloudSave::默认登录后场景);
    // Set before the scene change, so a late back press or a further answer does nothing.
    leaving_ = true;
    if (t != nullptr && t->has_scene(next)) {
        t->change_scene(next);
    } else {
        Log::error(format("[云存档] 登录后页面不存在：%s", next));
    }
    // Runs on both paths: a missing scene is logged and the page still closes.
    queue_free();
}

// Called whenever a field gains focus; does nothing while the keyboard is switched off or a
// request is running.
void CloudLoginPage::open_keyboard(LineEdit* target) {
    if (!keyboard_->已启用 || busy_) return;
    keyboard_->打开(target, "letter");
}

// Mirrors Enter: from the account field on to the password, from the password to a login.
void CloudLoginPage::on_keyboard_confirm() {
    if (keyboard_->目标() == user_) {
        password_->grab_focus();
        open_keyboard(password_);
        return;
    }
    keyboard_->关闭();
    登录();
}

}  // namespace cloud
