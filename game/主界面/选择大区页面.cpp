/*
 * Shows the page that decides which region is played and gets its save in place before the main
 * screen loads. The constructor builds the widgets, _ready asks the cloud service for regions or
 * falls back to the built-in list, and the answer fills the buttons and a preselection. A press on
 * enter stores the choice in the account, then either waits briefly and switches scene or starts a
 * download whose answer handler imports the save first. _拉取中 covers the download and entering_ the
 * wait after it; while either is set, region and enter presses are ignored.
 */
#include "game/主界面/选择大区页面.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/加载动画.h"
#include "game/主界面/启动背景.h"
#include "game/主界面/启动页面外观.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudSaveService.h"

using namespace engine;

namespace {

const Color kSelected(1.0, 0.788, 0.361);
const Color kOpenText(0.9, 0.85, 0.7);
const Color kOpenHover(1.0, 0.95, 0.75);
constexpr double kListMaxHeight = 620;

StyleBoxFlatRef region_style(Color fill, Color border, double width) {
    auto s = StyleBoxFlat::make_rounded(fill, 8, width, border);
    s->set_content_margin(SIDE_LEFT, 22);
    s->set_content_margin(SIDE_RIGHT, 22);
    s->set_content_margin(SIDE_TOP, 10);
    s->set_content_margin(SIDE_BOTTOM, 10);
    return s;
}

void save_account() {
    if (SaveManager* sm = SaveManager::instance()) sm->_保存_账号(SaveManager::当前槽位);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names, states and colours

std::string 选择大区页面::显示名称(const Dictionary& 大区) {
    const std::string name = 大区.get_string("名称", "未命名大区");
    if (大区.get_string("id") == "permanent" || name == "永久区") return "测试区";
    return name;
}

// An unknown state is shown as it came, so "测试" becomes "● 测试".
std::string 选择大区页面::状态标签(std::string_view 状态) {
    if (状态 == "开放") return "● 运营中";
    if (状态 == "维护") return "● 维护中";
    if (状态 == "关闭") return "● 已关闭";
    return "● " + std::string(状态);
}

Color 选择大区页面::状态颜色(std::string_view 状态) {
    if (状态 == "开放") return Color(0.3, 0.8, 0.4);
    if (状态 == "维护") return Color(0.95, 0.6, 0.2);
    if (状态 == "关闭") return Color(0.9, 0.3, 0.3);
    return Color(0.6, 0.6, 0.6);
}

Array 选择大区页面::本地大区列表() {
    return Array{Dictionary{{"id", "local"}, {"名称", "本地大区"}, {"说明", "单人离线模式"}, {"状态", "开放"}}};
}

Dictionary 选择大区页面::_查找大区(std::string_view 大区ID) const {
    // Entries that are not dictionaries are passed over, and with duplicate ids the first one
    // wins, so every lookup by id agrees on the same region.
    for (const Variant& v : _大区列表)
        if (v.is_dict() && v.dict_ref().get_string("id") == 大区ID) return v.dict_ref();
    return Dictionary();
}

std::string 选择大区页面::_大区状态(std::string_view 大区ID) const {
    const Dictionary r = _查找大区(大区ID);
    return r.empty() ? std::string(开放) : r.get_string("状态", 开放);
}

// ---------------------------------------------------------------------------------------------
// Building

选择大区页面::选择大区页面() : Control("选择大区页面") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new 启动背景());

    auto* margin = add_child(new MarginContainer("页面"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(40, 96, 40, 40);
    auto* page = margin->add_child(new VBoxContainer("内容"));
    page->set_separation(18);

    启动页面外观::标题区(page, "选择大区");
    status_ = 启动页面外观::文字(page, "状态标签", "", 22, 启动页面外观::正文);
    status_->set_horizontal_alignment(HAlign::CENTER);
    status_->set_autowrap(true);
    status_->set_custom_minimum_size({0, 34});

    auto* card = page->add_child(new PanelContainer("大区卡片"));
    card->set_style(启动页面外观::卡片样式());
    scroll_ = card->add_child(new ScrollContainer("大区滚动区"));
    scroll_->set_horizontal_mode(ScrollMode::DISABLED);
    list_ = scroll_->add_child(new VBoxContainer("大区列表"));
    list_->set_h_size_flags(SIZE_EXPAND_FILL);
    list_->set_separation(12);

    remember_ = page->add_child(new CheckButton("记住选择开关", "记住大区选择，下次自动进入"));
    remember_->set_font_size(22);
    remember_->set_h_size_flags(SIZE_SHRINK_CENTER);

    enter_ = page->add_child(new Button("进入按钮", "进入游戏"));
    启动页面外观::主按钮(enter_);

    spinner_ = page->add_child(new 加载动画("加载动画", "正在同步存档..."));
    spinner_->set_h_size_flags(SIZE_SHRINK_CENTER);
    spinner_->set_visibility(Visibility::HIDDEN);

    page->add_child(new Control("弹性"))->set_v_size_flags(SIZE_EXPAND_FILL);
    启动页面外观::版本脚注(page);
}

void 选择大区页面::_ready() {
    GlobalData* gd = GlobalData::instance();
    // The stored setting is restored without the toggle signal, because the toggle handler saves
    // the account again.
    remember_->set_pressed_no_signal(gd && gd->账号数据.get_bool("记住大区选择", false));
    remember_->toggled.connect(Callable(this, "_on_记住选择切换", [this](bool on) { _on_记住选择切换(on); }));
    enter_->pressed.connect(Callable(this, "_on_进入按下", [this] { _on_进入按下(); }));

    cloud::CloudSaveService* svc = cloud::find_service(*this);
    // The weak reference goes empty if the service is destroyed, while has_service_ keeps what was
    // found at the start. _on_进入按下 needs both: a service lost later must not be taken for local
    // mode, which enters without a download.
    service_ = Weak<cloud::CloudSaveService>(svc);
    has_service_ = svc != nullptr;
    if (svc != nullptr) {
        // Both handlers are connected before the list is requested, so even an answer given during
        // the call is received.
        svc->region_list_completed.connect(Callable(
            this, "_on_大区列表返回",
            [this](bool ok, std::string msg, Array regions) { _on_大区列表返回(ok, msg, regions); }));
        svc->download_completed.connect(Callable(
            this, "_on_存档下载完成",
            [this](bool ok, int64_t slot, Variant data) { _on_存档下载完成(ok, slot, data); }));
        _设置状态("正在获取大区列表...");
        svc->get_region_list();
        return;
    }

    _设置状态("云存档插件未启用，使用本地模式...");
    _大区列表 = 本地大区列表();
    _构建大区按钮();
    if (list_->child_count() > 0) {
        选中大区ID = _大区列表[0].dict_ref().get_string("id");
        _刷新高亮();
        _设置状态("云存档未启用，进入本地模式");
    } else {
        _设置状态("无可用大区");
        enter_->set_disabled(true);
    }
    跳过自动进入 = false;
}

void 选择大区页面::_设置状态(std::string_view 文字) { status_->set_text(文字); }

Button* 选择大区页面::大区按钮(std::string_view 大区ID) const {
    for (Node* n : list_->children())
        if (auto* b = dynamic_cast<Button*>(n); b && b->get_meta("大区ID").as_string("") == 大区ID) return b;
    return nullptr;
}

void 选择大区页面::_构建大区按钮() {
    // Freeing a child removes it from the list, so the loop walks a copy. The nodes go at once
    // rather than queued, so the child count and the minimum height taken afterwards see only the
    // new buttons.
    for (Node* n : std::vector<Node*>(list_->children())) n->free();
    int64_t index = 0;
    for (const Variant& v : _大区列表) {
        if (!v.is_dict()) continue;
        const Dictionary& r = v.dict_ref();
        const std::string id = r.get_string("id");
        // The number counts only usable entries: with a non-dictionary in the middle of three, the
        // names are 大区_0 and 大区_1. The text stays empty until _刷新高亮 sets it.
        auto* b = list_->add_child(new Button(format("大区_%d", index++), ""));
        b->set_meta("大区ID", id);
        b->set_h_size_flags(SIZE_EXPAND_FILL);
        b->set_custom_minimum_size({0, 56});
        b->set_font_size(22);
        b->set_alignment(HAlign::LEFT);
        b->set_tooltip_text(r.get_string("说明"));
        b->set_disabled(r.get_string("状态", 开放) != 开放);
        // The id is captured by value, because the handler runs long after this loop and the list
        // may have been replaced by then.
        b->pressed.connect(Callable(this, "_on_大区按下", [this, id] { _on_大区按下(id); }));
    }
    // The card grows with the list up to a height, then the list scrolls.
    scroll_->set_custom_minimum_size({0, std::min(list_->minimum_size().y, kListMaxHeight)});
    _刷新高亮();
}

// Rewrites text, styles and colours of each button from 选中大区ID and _大区列表, so it has to run after a
// change to either.
void 选择大区页面::_刷新高亮() {
    for (Node* n : list_->children()) {
        auto* b = dynamic_cast<Button*>(n);
        if (b == nullptr) continue;
        const std::string id = b->get_meta("大区ID").as_string("");
        const Dictionary r = _查找大区(id);
        const std::string state = r.get_string("状态", 开放);
        const std::string name = 显示名称(r);
        const bool selected = !选中大区ID.empty() && id == 选中大区ID;
        StyleBoxFlatRef normal, hover;
        Color text, text_hover;
        if (selected) {
            b->set_text(format("%s  ✓  %s", name, 状态标签(state)));
            normal = hover = region_style(kSelected.with_alpha(0.15), kSelected.with_alpha(0.6), 2);
            text = text_hover = kSelected;
        } else {
            b->set_text(format("%s  %s", name, 状态标签(state)));
            normal = region_style(Color(1, 1, 1, 0.04), Color(1, 1, 1, 0.12), 1);
            hover = region_style(Color(1, 1, 1, 0.08), Color(1, 1, 1, 0.22), 1);
            if (state == 开放) {
                text = kOpenText;
                text_hover = kOpenHover;
            } else {
                text = 状态颜色(state);
                text_hover = text.lightened(0.2);
            }
        }
        b->add_theme_stylebox_override("normal", normal);
        b->add_theme_stylebox_override("hover", hover);
        b->add_theme_stylebox_override("pressed", hover);
        b->add_theme_stylebox_override("hover_pressed", hover);
        // Disabled buttons get the normal look and, below, the normal font colour, so a closed
        // region keeps its red text instead of the theme's disabled style.
        b->add_theme_stylebox_override("disabled", normal);
        for (const char* key : {"font_color", "font_focus_color", "font_disabled_color"})
            b->add_theme_color_override(key, text);
        for (const char* key : {"font_hover_color", "font_pressed_color", "font_hover_pressed_color"})
            b->add_theme_color_override(key, text_hover);
    }
}

// ---------------------------------------------------------------------------------------------
// Answers and presses

void 选择大区页面::_选择首个开放大区() {
    // Cleared first, so an id left from an earlier list cannot survive when no region is open.
    // With the states 维护, 开放, 开放 the second region is chosen.
    选中大区ID.clear();
    for (const Variant& v : _大区列表) {
        if (!v.is_dict() || v.dict_ref().get_string("状态", 开放) != 开放) continue;
        选中大区ID = v.dict_ref().get_string("id");
        break;
    }
    _刷新高亮();
    _设置状态(选中大区ID.empty() ? "暂无可进入的大区" : "请选择要进入的大区");
}

void 选择大区页面::_on_大区列表返回(bool 成功, const std::string& 消息, const Array& 大区) {
    // An empty list counts as a failure. 跳过自动进入 is left as it is on this path, so the next list
    // that arrives still honours it.
    if (!成功 || 大区.empty()) {
        _设置状态(format("获取大区列表失败：%s", 消息));
        enter_->set_disabled(true);
        return;
    }
    _大区列表 = 大区;
    _构建大区按钮();

    GlobalData* gd = GlobalData::instance();
    const std::string remembered = gd ? gd->账号数据.get_string("上次选择大区") : std::string();
    const bool remembered_open = !remembered.empty() && _大区状态(remembered) == 开放;
    if (remember_->is_pressed() && remembered_open && !跳过自动进入) {
        选中大区ID = remembered;
        _刷新高亮();
        // Deferred, so the entry starts after this handler has returned and the flag below has
        // been cleared.
        call_deferred([this] { _on_进入按下(); });
    } else if (list_->child_count() > 0) {
        _选择首个开放大区();
    }
    跳过自动进入 = false;
}

void 选择大区页面::_on_大区按下(const std::string& 大区ID) {
    // The selection must not move during a download: the answer handler names 选中大区ID in its log,
    // and the account already holds the region being fetched.
    if (_拉取中 || entering_) return;
    选中大区ID = 大区ID;
    _刷新高亮();
    _设置状态(format("已选择：%s", 显示名称(_查找大区(大区ID))));
}

void 选择大区页面::_on_记住选择切换(bool 开启) {
    if (GlobalData* gd = GlobalData::instance()) gd->账号数据.set("记住大区选择", 开启);
    save_account();
    Log::print(format("[选择大区] 记住选择: %s", 开启));
}

void 选择大区页面::_on_进入按下() {
    if (_拉取中 || entering_) return;
    if (选中大区ID.empty()) {
        _设置状态("请先选择一个大区");
        return;
    }
    const std::string id = 选中大区ID;
    const std::string state = _大区状态(id);
    if (state != 开放) {
        _设置状态(format("该大区当前为「%s」状态，暂无法进入", state));
        Log::print(format("[选择大区] 拦截进入：大区 %s 状态=%s", id, state));
        return;
    }
    const Dictionary region = _查找大区(id);
    const std::string name = region.empty() ? id : 显示名称(region);
    if (GlobalData* gd = GlobalData::instance()) {
        // The choice is stored before any transfer, so it is remembered even if the login check or
        // the download fails.
        gd->账号数据.set("上次选择大区", id);
        gd->账号数据.set("当前大区", id);
        gd->账号数据.set("当前大区名称", name);
    }
    save_account();

    if (!has_service_) {
        _设置状态("进入本地模式...");
        _延迟进入(0.3);
        return;
    }
    cloud::CloudSaveService* svc = service_.get();
    if (svc == nullptr || !svc->is_logged_in()) {
        _设置状态("尚未登录，无法拉取存档");
        return;
    }
    // Set before the request, because the answer handler drops any result that arrives while this
    // is false.
    _拉取中 = true;
    显示加载中(true);
    _设置状态(format("正在从 %s 拉取存档...", name));
    // download_save receives only the slot, so the region has to be selected first.
    svc->select_region(id);
    svc->download_save(SaveManager::当前槽位);
}

void 选择大区页面::_on_存档下载完成(bool 成功, int64_t 槽位, const Variant& 数据) {
    if (!_拉取中) return;  // an answer nobody here asked for
    _拉取中 = false;
    显示加载中(false);
    const int64_t slot = SaveManager::当前槽位;
    if (槽位 != slot) {
        // The save always goes into the slot the game plays; another slot would be left unread.
        Log::warning(format("[选择大区] 下载结果的槽位 %d 与当前槽位 %d 不同，已忽略，导入当前槽位", 槽位, slot));
    }
    const bool is_dict = 数据.is_dict();
    // A success whose data is not a dictionary is handled as a failure, since only an empty
    // dictionary means a new region.
    if (!成功 || !is_dict) {
        // Never the new-region road here: the main screen would upload the local save over a
        // cloud save that merely failed to arrive.
        Log::print(format("[选择大区] 存档拉取失败：大区 %s", 选中大区ID));
        _设置状态("存档拉取失败，请检查网络后重试");
        return;
    }
    SaveManager* sm = SaveManager::instance();
    GlobalData* gd = GlobalData::instance();
    const Dictionary& save = 数据.dict_ref();
    if (!save.empty()) {
        _设置状态("存档拉取成功，正在进入游戏...");
        // The save is written to the slot first and loaded from it only when that worked. On
        // failure entering_ stays false, so the page remains usable for another try.
        if (sm == nullptr || !sm->导入存档(slot, save)) {
            _设置状态("存档写入失败，请检查存储空间后重试");
            Log::error(format("[选择大区] 云端存档写入槽位 %d 失败", slot));
            return;
        }
        sm->加载全部(slot);
        _延迟进入(0.3);
        return;
    }
    _设置状态("云端暂无存档，将创建新角色...");
    // Reached only by a successful answer with an empty dictionary, which keeps a failed transfer
    // from ever requesting the first upload.
    待自动上传 = true;
    if (gd != nullptr) gd->_检测新手开局();
    _延迟进入(0.5);
}

void 选择大区页面::显示加载中(bool 显示) {
    spinner_->set_visibility(显示 ? Visibility::VISIBLE : Visibility::HIDDEN);
    enter_->set_disabled(显示);
}

void 选择大区页面::_延迟进入(double 秒) {
    // Blocks further presses during the wait, so only one scene change is scheduled. Nothing
    // resets it, as the page is left afterwards.
    entering_ = true;
    enter_->set_disabled(true);
    wait_seconds(秒, [this] { 进入主场景(); });
}

void 选择大区页面::进入主场景() {
    if (SceneTree* t = tree()) t->change_scene(主场景路径);
}
