/*
 * Lays out the login page and decides on entry whether to wait for the player, open the cloud
 * login page or go on to the main scene. The decision rests on whether the add-on is present, on
 * two values in the account data and on a stored login. Automatic opening and the button share one
 * handler, so the same checks apply to both. Leaving goes through 跳转主场景, whose leaving_ flag also
 * stops that handler.
 */
#include "game/主界面/登录页面.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/ConfigFile.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/加载动画.h"
#include "game/主界面/启动背景.h"
#include "game/主界面/启动页面外观.h"
#include "game/通用/存档不可写提示.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudLoginPage.h"
#include "platform/CloudSave.h"
#include "platform/CloudSaveService.h"

using namespace engine;

namespace {

// Called after each change to the account data on this page, so that a choice does not wait for a
// later save. Without a save manager nothing is written.
void save_account() {
    if (SaveManager* sm = SaveManager::instance()) sm->_保存_账号(SaveManager::当前槽位);
}

}  // namespace

bool 登录页面::存在记住的登录() {
    ConfigFile cfg;
    if (cfg.load(登录文件) != ReadStatus::OK) return false;
    return !cfg.get_string("login", "username").empty() && !cfg.get_string("login", "password").empty();
}

登录页面::登录页面() : Control("登录页面") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new 启动背景());

    auto* margin = add_child(new MarginContainer("页面"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(48, 150, 48, 48);
    auto* page = margin->add_child(new VBoxContainer("内容"));
    page->set_separation(22);

    启动页面外观::标题区(page, "踏上修仙之路");
    page->add_child(new Control("留白"))->set_custom_minimum_size({0, 60});

    auto* card = page->add_child(new PanelContainer("信息卡片"));
    card->set_style(启动页面外观::卡片样式());
    auto* info = card->add_child(new VBoxContainer("信息区"));
    info->set_separation(10);
    Label* state = 启动页面外观::文字(info, "状态行", "欢迎来到 Zelvoran", 28, 启动页面外观::金色);
    state->set_horizontal_alignment(HAlign::CENTER);
    Label* name = 启动页面外观::文字(info, "账号名", "登录账号即可同步云端存档", 22, 启动页面外观::正文);
    name->set_horizontal_alignment(HAlign::CENTER);
    Label* id = 启动页面外观::文字(info, "账号ID", "一个账号可在多个大区分别修炼", 20, 启动页面外观::次要文字);
    id->set_horizontal_alignment(HAlign::CENTER);

    auto* buttons = page->add_child(new VBoxContainer("按钮区"));
    buttons->set_separation(18);
    login_ = buttons->add_child(new Button("账号登录按钮", "账号登录"));
    启动页面外观::主按钮(login_);
    auto_switch_ = buttons->add_child(new CheckButton("自动登录开关", "下次自动打开账号登录"));
    auto_switch_->set_font_size(22);
    auto_switch_->set_h_size_flags(SIZE_SHRINK_CENTER);
    quit_ = buttons->add_child(new Button("退出按钮", "退出游戏"));
    启动页面外观::次按钮(quit_);

    spinner_ = page->add_child(new 加载动画("加载动画", "正在连接..."));
    spinner_->set_h_size_flags(SIZE_SHRINK_CENTER);
    spinner_->set_visibility(Visibility::HIDDEN);

    page->add_child(new Control("弹性"))->set_v_size_flags(SIZE_EXPAND_FILL);
    启动页面外观::版本脚注(page);
}

void 登录页面::_ready() {
    // Connected before the early returns below, so the player can quit with or without the add-on.
    quit_->pressed.connect(Callable(this, "_on_退出按下", [this] { _on_退出按下(); }));
    存档不可写提示::尝试显示(this);
    // A snapshot for this page's layout and its start decision; _on_账号登录按下 searches again when it
    // runs.
    addon_present_ = cloud::find_node(*this) != nullptr;

    GlobalData* gd = GlobalData::instance();
    const Dictionary account = gd ? gd->账号数据 : Dictionary();
    const bool auto_login = account.get_bool("自动账号登录", false);
    const std::string last_method = account.get_string("上次登录方式", "");

    if (addon_present_) {
        login_->set_visibility(Visibility::VISIBLE);
        auto_switch_->set_visibility(Visibility::VISIBLE);
        // Restoring the saved state must not count as a toggle, which would write the account data
        // again.
        auto_switch_->set_pressed_no_signal(auto_login);
        login_->pressed.connect(Callable(this, "_on_账号登录按下", [this] { _on_账号登录按下(); }));
        auto_switch_->toggled.connect(Callable(this, "_on_自动登录切换", [this](bool on) { _on_自动登录切换(on); }));
    } else {
        login_->set_visibility(Visibility::COLLAPSED);
        auto_switch_->set_visibility(Visibility::COLLAPSED);
        Log::print("[登录页] 云存档插件未启用，隐藏账号密码登录按钮");
    }

    // The checks from here on run in order of priority: the switch, then the last method used,
    // then a stored login. Each one that applies returns, so at most one automatic action is
    // queued.
    if (auto_login && addon_present_) {
        Log::print("[登录页] 自动账号登录开关已开启，自动打开云登录页");
        // Deferred so that the login page opens only after _ready has finished.
        call_deferred([this] { _on_账号登录按下(); });
        return;
    }
    if (last_method == 账号密码方式) {
        // With no add-on there is no login page to open, so a player who last used an account goes
        // straight to the main scene.
        if (!addon_present_) {
            Log::print("[登录页] 上次登录方式=账号密码，但云存档插件未启用，直接进主场景");
            call_deferred([this] { 跳转主场景(); });
        } else {
            Log::print("[登录页] 上次登录方式=账号密码，自动打开云登录页");
            call_deferred([this] { _on_账号登录按下(); });
        }
        return;
    }
    if (addon_present_ && 存在记住的登录()) {
        Log::print("[登录页] 检测到已保存的账号密码，自动打开云登录页");
        call_deferred([this] { _on_账号登录按下(); });
        return;
    }
    Log::print("[登录页] 无上次登录记录，停留手动选择");
}

void 登录页面::_on_账号登录按下() {
    // A change to the main scene has already been requested, so a login page opened now would come
    // too late.
    if (leaving_) return;
    SceneTree* t = tree();
    if (t == nullptr) return;
    if (cloud::find_node(*this) == nullptr) {
        Log::print("[登录页] 云存档插件未启用，跳过云登录页，直接进主场景");
        跳转主场景();
        return;
    }
    // One add-on page at a time: a second press while it is open does nothing.
    if (Popups::root_child(cloud::登录页节点名) != nullptr) return;
    // An unregistered scene and a failed instantiation both end in the null branch, which leaves
    // this page in place for another press.
    Node* page = t->has_scene(cloud::登录页场景) ? t->scenes().instantiate(cloud::登录页场景) : nullptr;
    if (page == nullptr) {
        Log::print("[登录页] 云登录页面加载失败");
        return;
    }
    // The add-on page knows nothing of the game's settings: its keyboard switch follows them here.
    if (auto* form = dynamic_cast<cloud::CloudLoginPage*>(page); form != nullptr && form->软键盘开关() != nullptr) {
        const GlobalData* gd = GlobalData::instance();
        // Without game data the keyboard switch is turned on.
        form->软键盘开关()->set_pressed(gd == nullptr || gd->开启软键盘);
    }
    t->add_popup(page);
}

void 登录页面::_on_自动登录切换(bool 开启) {
    if (GlobalData* gd = GlobalData::instance()) gd->账号数据.set("自动账号登录", 开启);
    save_account();
    Log::print(format("[登录页] 自动账号登录开关: %s", 开启 ? "开启" : "关闭"));
}

void 登录页面::_on_退出按下() {
    Log::print("[登录页] 退出游戏");
    if (SceneTree* t = tree()) t->quit(0);
}

void 登录页面::_记住登录方式(std::string_view 方式) {
    // _ready compares this value with 账号密码方式 the next time the page is built; a different value
    // does not open the login page by itself.
    if (GlobalData* gd = GlobalData::instance()) gd->账号数据.set("上次登录方式", 方式);
    save_account();
    Log::print(format("[登录页] 已记住登录方式: %s", std::string(方式)));
}

void 登录页面::显示加载中(bool 显示) {
    spinner_->set_visibility(显示 ? Visibility::VISIBLE : Visibility::HIDDEN);
}

// leaving_ is set once and not cleared, so a deferred jump and a button press that both arrive
// here change the scene only once.
void 登录页面::跳转主场景() {
    if (leaving_) return;
    leaving_ = true;
    if (SceneTree* t = tree()) t->change_scene(主场景路径);
}
