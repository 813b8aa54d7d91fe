/*
 * Builds a cloud-save panel and runs uploads, downloads and logout from it through the cloud
 * service found when it enters the scene. Button presses pass through a confirmation where local
 * or cloud data is at stake, then an execute method starts the request, and the service's
 * completion signal brings the result back to a handler here. A busy flag locks the buttons during
 * a transfer, and separate upload and download flags let the handlers ignore transfers started
 * elsewhere. Work is tied to the save manager's current slot, so answers about another slot are
 * dropped or refused.
 */
#include "game/通用/云功能.h"

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/弹框外观.h"
#include "game/通用/确认弹框.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudSaveService.h"
#include "platform/LocalCloudSave.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {


// With no event bus present the message is silently dropped, so callers may use this at any time.
void 提示(std::string_view text) {
    if (EventBus* bus = EventBus::instance()) bus->emit("提示信息", Dictionary{{"text", text}});
}

// Matches the exact state text; anything else, including the "未知" fallback used for a region
// without a state, gets the dim colour.
Color 状态颜色(std::string_view state) {
    if (state == "开放") return C::OK;
    if (state == "维护") return C::WARN;
    if (state == "关闭") return C::ERROR;
    return C::TEXT_DIM;
}

// One "名称：值" line of the information card; answers the value.
engine::Label* 信息行(engine::Node* card, std::string_view name, std::string_view caption) {
    using namespace engine;
    auto* row = card->add_child(new HBoxContainer(name));
    row->set_separation(12);
    // The fixed minimum width lines up the values of all rows, while the value label takes the
    // remaining width and wraps long text.
    弹框外观::标签(row, "名称", caption, 22, C::TEXT_DIM)->set_custom_minimum_size({150, 0});
    Label* value = 弹框外观::标签(row, "值", "", 22, C::TEXT);
    value->set_h_size_flags(SIZE_EXPAND_FILL);
    value->set_autowrap(true);
    return value;
}

// Minimum width is 0, so the parent decides the width; the two side-by-side buttons get an expand
// flag from the caller to share their row.
engine::Button* 大按钮(engine::Node* parent, std::string_view name, std::string_view text, Color colour) {
    auto* b = parent->add_child(new engine::Button(name, text));
    b->set_custom_minimum_size({0, 72});
    b->set_font_size(26);
    b->set_font_color(colour);
    return b;
}

}  // namespace

// Registers a factory, so a fresh panel is built each time the registry calls it.
void 云功能::注册场景(engine::SceneRegistry& registry) {
    registry.add(场景路径, [] { return new 云功能(); });
}

// Zero or negative means no upload time is known, which is also what a missing "uploaded_at"
// yields through its default of 0. Fields are zero-padded, so month 3 and minute 7 print as "03"
// and "07".
std::string 云功能::上传时间文本(int64_t t) {
    if (t <= 0) return "尚未上传";
    const engine::DateTime d = engine::Clock::from_unix(t, true);
    return format("%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
}

// Only builds the node tree and keeps pointers to the labels and buttons that change later;
// signals and the service wait for _ready.
云功能::云功能() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* dim = add_child(new DimOverlay("遮罩", DimOverlay::Mode::CLOSE));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_close_handler([this] { _关闭(); });
    PanelContainer* panel = 弹框外观::居中面板(this, {640, 0});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(16);
    关闭按钮 = 弹框外观::标题栏(body, "☁ 云端账号");

    auto* card = body->add_child(new PanelContainer("信息卡"));
    auto style = StyleBoxFlat::make_rounded(C::PANEL_LIGHT, 10, 1, C::LINE);
    style->set_content_margin_all(18);
    card->set_style(style);
    auto* rows = card->add_child(new VBoxContainer("信息"));
    rows->set_separation(12);
    账号标签 = 信息行(rows, "账号", "账号");
    大区标签 = 信息行(rows, "大区", "大区");
    大区状态标签 = 信息行(rows, "大区状态", "大区状态");
    存档标签 = 信息行(rows, "云端存档", "云端存档");

    状态标签 = 弹框外观::标签(body, "状态标签", "", 22, C::TEXT_DIM);
    状态标签->set_horizontal_alignment(HAlign::CENTER);
    状态标签->set_autowrap(true);
    状态标签->set_custom_minimum_size({0, 60});

    auto* actions = body->add_child(new HBoxContainer("存档操作"));
    actions->set_separation(20);
    上传按钮 = 大按钮(actions, "上传按钮", "⬆ 上传存档", C::GOLD);
    下载按钮 = 大按钮(actions, "下载按钮", "⬇ 下载存档", C::TEXT);
    上传按钮->set_h_size_flags(SIZE_EXPAND_FILL);
    下载按钮->set_h_size_flags(SIZE_EXPAND_FILL);
    Label* note = 弹框外观::标签(body, "说明",
                                  "上传：本机存档覆盖云端存档\n下载：云端存档覆盖本机存档，完成后重新载入", 18,
                                  C::TEXT_DIM);
    note->set_horizontal_alignment(HAlign::CENTER);
    body->add_child(new HSeparator());
    退出按钮 = 大按钮(body, "退出按钮", "退出登录", C::ERROR);
}

void 云功能::_ready() {
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    上传按钮->pressed.connect(Callable(this, "_on_上传按下", [this] { _on_上传按下(); }));
    下载按钮->pressed.connect(Callable(this, "_on_下载按下", [this] { _on_下载按下(); }));
    退出按钮->pressed.connect(Callable(this, "_on_退出按下", [this] { _on_退出按下(); }));
    // The result may be null; the panel still opens, and 刷新 then shows it with its action buttons
    // disabled.
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    _云存档 = svc;
    if (svc != nullptr) {
        svc->upload_completed.connect(Callable(this, "_on_上传完成", [this](bool ok, int64_t slot, std::string msg) {
            _on_上传完成(ok, slot, msg);
        }));
        svc->download_completed.connect(Callable(
            this, "_on_下载完成", [this](bool ok, int64_t slot, Variant data) { _on_下载完成(ok, slot, data); }));
        svc->save_info_completed.connect(Callable(this, "_on_存档信息", [this](bool ok, int64_t slot, Dictionary info) {
            _on_存档信息(ok, slot, info);
        }));
        svc->region_list_completed.connect(Callable(this, "_on_大区列表", [this](bool ok, std::string, Array list) {
            _on_大区列表(ok, list);
        }));
        // The region state is display only: it changes the label's text and colour but switches no
        // button.
        svc->大区状态变化.connect(Callable(this, "_on_大区状态变化", [this](std::string state) {
            大区状态标签->set_text(state);
            大区状态标签->set_font_color(状态颜色(state));
        }));
    }
    // Must follow the connections above, because it sends requests whose answers arrive through
    // those signals.
    刷新();
}

// Fills the card from what the service knows at once, puts placeholders in the rest, then asks for
// the region list and save info, which _on_大区列表 and _on_存档信息 fill in later.
void 云功能::刷新() {
    cloud::CloudSaveService* svc = _云存档.get();
    if (svc == nullptr || !svc->is_logged_in()) {
        账号标签->set_text("未登录");
        大区标签->set_text("—");
        大区状态标签->set_text("—");
        存档标签->set_text("—");
        _显示状态(svc == nullptr ? "云存档插件未启用" : "尚未登录云存档账号，请从登录界面登录", C::ERROR);
        上传按钮->set_disabled(true);
        下载按钮->set_disabled(true);
        退出按钮->set_disabled(true);
        return;
    }
    账号标签->set_text(format("%s（ID：%s）", svc->username(), svc->account_id()));
    const std::string region = svc->current_region();
    大区标签->set_text(region.empty() ? std::string("尚未选择大区") : region);
    大区状态标签->set_text(region.empty() ? "—" : "查询中...");
    大区状态标签->set_font_color(C::TEXT_DIM);
    存档标签->set_text(format("槽位 %d · 查询中...", SaveManager::当前槽位));
    退出按钮->set_disabled(false);
    // Reapplies the current busy state, so a refresh during a transfer does not unlock the
    // buttons.
    _设置忙(_忙);
    // Has to come after _设置忙, which would otherwise enable upload and download again. Logout stays
    // available without a region.
    if (region.empty()) {
        存档标签->set_text("请先选择大区");
        上传按钮->set_disabled(true);
        下载按钮->set_disabled(true);
        return;
    }
    svc->get_region_list();
    svc->get_save_info(SaveManager::当前槽位);
}

void 云功能::_on_大区列表(bool 成功, const Array& 大区) {
    cloud::CloudSaveService* svc = _云存档.get();
    if (svc == nullptr) return;
    const std::string region = svc->current_region();
    if (!成功) {
        大区状态标签->set_text("状态未知");
        return;
    }
    for (const Variant& v : 大区) {
        // Skips malformed entries as well as other regions; the first entry with the current id
        // wins.
        if (!v.is_dict() || v.dict_ref().get_string("id") != region) continue;
        const Dictionary& r = v.dict_ref();
        大区标签->set_text(format("%s（%s）", r.get_string("名称", region), region));
        const std::string state = r.get_string("状态", "未知");
        大区状态标签->set_text(state);
        大区状态标签->set_font_color(状态颜色(state));
        return;
    }
    大区状态标签->set_text("未知大区");
}

void 云功能::_on_存档信息(bool 成功, int64_t 槽位, const Dictionary& 信息) {
    // The answer may come after the slot has changed; showing it would describe the wrong save.
    if (槽位 != SaveManager::当前槽位) return;
    if (!成功) {
        存档标签->set_text(format("槽位 %d · 查询失败", 槽位));
        return;
    }
    // Remembered beyond the label: _on_上传按下 reads it to decide whether an upload needs
    // confirmation.
    _云端有存档 = 信息.get_bool("exists");
    if (!_云端有存档) {
        存档标签->set_text(format("槽位 %d · 云端暂无存档", 槽位));
        return;
    }
    存档标签->set_text(format("槽位 %d · 最近上传 %s", 槽位, 上传时间文本(信息.get_int("uploaded_at", 0))));
}

// The flag matters besides the disabled buttons, since a confirmation dialog can call an execute
// method without going through them.
void 云功能::_设置忙(bool 忙) {
    _忙 = 忙;
    上传按钮->set_disabled(忙);
    下载按钮->set_disabled(忙);
    退出按钮->set_disabled(忙);
}

void 云功能::_显示状态(std::string_view 文本, Color 颜色) {
    状态标签->set_text(文本);
    状态标签->set_font_color(颜色);
}

void 云功能::_on_上传按下() {
    if (_忙) return;
    // With no known cloud save there is nothing to overwrite, so the upload starts without asking.
    if (!_云端有存档) {
        _执行上传();
        return;
    }
    _弹出(确认弹框::创建("上传存档", "云端已有存档，上传后将被本机存档覆盖。\n确定要上传吗？",
                                      Callable(this, "_执行上传", [this] { _执行上传(); })));
}

// Takes over the dialog: the scene root becomes its parent, or, when there is no tree to hold it,
// it is freed here so it does not leak.
void 云功能::_弹出(engine::Node* 弹框) {
    engine::SceneTree* t = tree();
    if (t == nullptr || t->root() == nullptr) {
        弹框->free();
        return;
    }
    t->root()->add_child(弹框);
}

void 云功能::_执行上传() {
    cloud::CloudSaveService* svc = _云存档.get();
    SaveManager* sm = SaveManager::instance();
    // Checked again because time passes while the dialog is open, and the login or busy state may
    // have changed since the press.
    if (_忙 || svc == nullptr || sm == nullptr || !svc->is_logged_in()) return;
    // Read once so that saving, exporting and uploading all use the same slot.
    const int64_t slot = SaveManager::当前槽位;
    // The cloud gets the save as it stands now, not as the last auto-save left it.
    if (!sm->保存全部(slot, SaveManager::写入::等待)) {
        _显示状态("本机存档写入失败，未上传", C::ERROR);
        return;
    }
    const Dictionary data = sm->导出存档(slot);
    // Both flags are set before the request goes out: _on_上传完成 ignores results while _上传中 is
    // false, so an answer given within the call would be lost and the buttons left locked.
    _设置忙(true);
    _上传中 = true;
    _显示状态("正在上传存档...", C::TEXT_DIM);
    Log::print(format("[云功能] 上传存档：槽位 %d", slot));
    svc->upload_save(slot, data);
}

void 云功能::_on_上传完成(bool 成功, int64_t 槽位, const std::string& 消息) {
    if (!_上传中) return;  // an upload asked elsewhere
    // Cleared before the result is examined, so success and failure both unlock the panel.
    _上传中 = false;
    _设置忙(false);
    if (!成功) {
        _显示状态(format("上传失败：%s", 消息), C::ERROR);
        提示(format("上传失败：%s", 消息));
        return;
    }
    _显示状态(format("上传成功（槽位 %d）", 槽位), C::OK);
    提示("存档已上传到云端");
    // Asks again so the card shows the new upload time and _云端有存档 is updated, making the next
    // upload ask first.
    if (cloud::CloudSaveService* svc = _云存档.get()) svc->get_save_info(SaveManager::当前槽位);
}

// Always asks, unlike upload, because the local save is what gets replaced.
void 云功能::_on_下载按下() {
    if (_忙) return;
    _弹出(确认弹框::创建("下载存档", "云端存档将覆盖本机存档，本机未上传的进度会丢失。\n确定要下载吗？",
                         Callable(this, "_执行下载", [this] { _执行下载(); })));
}

void 云功能::_执行下载() {
    cloud::CloudSaveService* svc = _云存档.get();
    if (_忙 || svc == nullptr || !svc->is_logged_in()) return;
    _设置忙(true);
    // Set before the request for the same reason as in _执行上传.
    _下载中 = true;
    _显示状态("正在下载存档...", C::TEXT_DIM);
    svc->download_save(SaveManager::当前槽位);
}

void 云功能::_on_下载完成(bool 成功, int64_t 槽位, const Variant& 数据) {
    if (!_下载中) return;  // a download asked elsewhere
    _下载中 = false;
    _设置忙(false);
    const int64_t slot = SaveManager::当前槽位;
    // Refuses data for a slot that is no longer current: if slot 1 was requested and slot 2 is now
    // active, nothing is written.
    if (!成功 || !数据.is_dict() || 槽位 != slot) {
        _显示状态("下载失败，请检查网络后重试", C::ERROR);
        return;
    }
    // A successful answer with an empty dictionary means no cloud save; stopping here keeps the
    // import from replacing local data with nothing.
    if (数据.dict_ref().empty()) {
        _显示状态("云端暂无存档，无需下载", C::WARN);
        return;
    }
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr || !sm->导入存档(slot, 数据.dict_ref())) {
        _显示状态("存档写入失败，请检查存储空间后重试", C::ERROR);
        Log::error(format("[云功能] 云端存档写入槽位 %d 失败", slot));
        return;
    }
    // Runs only after the import succeeded, bringing the restored slot into the running game
    // before the main scene is rebuilt.
    sm->加载全部(slot);
    Log::print(format("[云功能] 下载存档完成：槽位 %d，重新载入主界面", slot));
    _显示状态("下载成功，正在重新载入...", C::OK);
    // Every screen shows the restored save: the main screen is built anew, and the player is
    // told once it stands.
    engine::SceneTree* t = tree();
    if (t != nullptr && t->scenes().has(主场景)) {
        t->change_scene(主场景);
        // The callback captures nothing, so it does not depend on this panel, which is queued for
        // deletion below.
        t->root()->wait_frames(2, [] { 提示("云端存档已恢复"); });
    } else {
        提示("云端存档已恢复");
    }
    queue_free();
}

void 云功能::_on_退出按下() {
    if (_忙) return;
    _弹出(确认弹框::创建("退出登录", "退出后将返回登录界面，本机存档会先保存。\n确定要退出登录吗？",
                         Callable(this, "_执行退出", [this] { _执行退出(); })));
}

void 云功能::_执行退出() {
    cloud::CloudSaveService* svc = _云存档.get();
    if (_忙 || svc == nullptr || !svc->is_logged_in()) return;
    // Saves progress before the login ends and the scene changes.
    if (SaveManager* sm = SaveManager::instance()) sm->保存全部(SaveManager::当前槽位, SaveManager::写入::等待);
    // Logging out means another account may come: this device forgets the remembered login.
    svc->forget_login();
    svc->logout();
    Log::print("[云功能] 已退出登录，返回登录界面");
    engine::SceneTree* t = tree();
    // If the login scene is not registered, the logout still stands and only this panel closes.
    if (t != nullptr && t->scenes().has(登录场景)) t->change_scene(登录场景);
    queue_free();
}

void 云功能::_关闭() { queue_free(); }
