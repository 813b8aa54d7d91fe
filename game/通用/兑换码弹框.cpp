/*
 * Builds the gift-code dialog, decides who judges the typed code, and hands the rewards to 奖励发放.
 * _on_确认 is the one entry for the button, Enter and the soft keyboard. It either sends the code to
 * the cloud service, whose answer comes back through 转交兑换结果 to the static _on_兑换结果, or calls _本地兑换
 * at once. Both roads end in 保存 and a coloured result line. The service and the keyboard are held
 * weakly and may be absent, so they are fetched again at each use.
 */
#include "game/通用/兑换码弹框.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BoxContainer.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/奖励发放.h"
#include "game/通用/弹框外观.h"
#include "game/通用/服务应答.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudSaveService.h"
#include "platform/SoftKeyboard.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// Testing, granting and describing must share one rule, or a reward could be tested under one
// reading and granted under another.
constexpr auto kRule = 奖励发放::规则::兑换码;

// The item type is fixed here, so a table entry of another kind needs its own record rather than
// this helper.
Dictionary 物品(std::string_view id, std::string_view name, int64_t count) {
    return Dictionary{{"type", "物品"}, {"item_id", id}, {"name", name}, {"count", count}, {"item_type", "功法"}};
}

Dictionary 灵石(int64_t count) { return Dictionary{{"type", "灵石"}, {"count", count}}; }

// The inventory shard, and the player shard when experience was granted.
void 保存(bool 角色) {
    // Without a save manager the granted rewards stay in memory only.
    SaveManager* save = SaveManager::instance();
    if (save == nullptr) return;
    save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
    if (角色) save->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
}

// Unpacks the signal's loose arguments: success, message, gift name, rewards. A text or list that
// is missing or of the wrong type becomes empty, so the handler below needs no type checks. The
// cast of a null 请求方 gives null, which is how _on_兑换结果 learns that the dialog has gone.
void 转交兑换结果(engine::CallArgs args, engine::Node* 请求方) {
    auto arg = [&args](size_t i) -> const Variant& { return i < args.size() ? args[i] : engine::nil_variant(); };
    auto text = [&arg](size_t i) { return arg(i).is_string() ? arg(i).as_string() : std::string(); };
    const Array rewards = arg(3).is_array() ? arg(3).as_array() : Array();
    兑换码弹框::_on_兑换结果(arg(0).as_bool(), text(1), text(2), rewards, dynamic_cast<兑换码弹框*>(请求方));
}

}  // namespace

// Keys must be in capitals: _本地兑换 raises the typed text to upper case before the lookup, so a key
// with a small letter could never be found.
const Dictionary& 兑换码弹框::本地兑换码表() {
    static const Dictionary table{
        {"TORVA135", Array{灵石(1000000), 物品("skill_001", "初级功法", 20), 物品("skill_002", "中级功法", 10)}},
        {"TORVA247", Array{灵石(1000000), 物品("skill_001", "初级功法", 10), 物品("skill_002", "中级功法", 5),
                           物品("skill_003", "高级功法", 5)}},
        {"TORVA358", Array{灵石(1000000), 物品("skill_002", "中级功法", 110), 物品("skill_003", "高级功法", 10)}},
    };
    return table;
}

void 兑换码弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 兑换码弹框(); });
}

// Two stretching spacers share the spare height and keep the panel in the middle. The keyboard's
// container comes after them in the same column, so showing it takes height from the spacers and
// moves the panel up instead of covering it. Signals of the buttons and of Enter are wired here;
// those that concern the keyboard wait for _ready.
兑换码弹框::兑换码弹框() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    add_child(new DimOverlay("遮罩"))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* layout = add_child(new VBoxContainer("布局"));
    layout->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    layout->set_mouse_filter(MouseFilter::IGNORE);
    layout->set_separation(0);
    auto spacer = [layout](std::string_view name) {
        auto* s = layout->add_child(new Control(name));
        s->set_mouse_filter(MouseFilter::IGNORE);
        s->set_v_size_flags(SIZE_EXPAND_FILL);
    };
    spacer("上留白");
    auto* center = layout->add_child(new CenterContainer("居中"));
    center->set_mouse_filter(MouseFilter::IGNORE);
    auto* panel = center->add_child(new PanelContainer("面板"));
    panel->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(panel);
    panel->set_custom_minimum_size({600, 0});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(18);

    关闭按钮 = 弹框外观::标题栏(body, "兑换码");

    auto* hint = body->add_child(new Label("说明", "输入礼包兑换码，领取丰厚奖励"));
    hint->set_font_size(20);
    hint->set_font_color(C::TEXT_DIM);
    hint->set_horizontal_alignment(HAlign::CENTER);

    输入框 = body->add_child(new LineEdit("输入框"));
    输入框->set_placeholder("请输入兑换码");
    输入框->set_max_length(最大长度);
    输入框->set_font_size(28);
    输入框->set_custom_minimum_size({0, 72});

    结果标签 = body->add_child(new Label("结果标签"));
    结果标签->set_font_size(22);
    结果标签->set_autowrap(true);
    结果标签->set_horizontal_alignment(HAlign::CENTER);
    结果标签->set_vertical_alignment(VAlign::CENTER);
    结果标签->set_custom_minimum_size({0, 56});

    软键盘开关 = body->add_child(new CheckBox("软键盘开关", "使用软键盘"));
    软键盘开关->set_font_size(22);
    软键盘开关->set_h_size_flags(SIZE_SHRINK_CENTER);
    GlobalData* gd = GlobalData::instance();
    // Without global data the switch starts on. Toggling it later reaches only this dialog's
    // keyboard; the handler does not write the setting back.
    软键盘开关->set_pressed_no_signal(gd == nullptr || gd->开启软键盘);

    auto* buttons = body->add_child(new HBoxContainer("按钮行"));
    buttons->set_alignment(BoxAlign::CENTER);
    buttons->set_separation(28);
    关闭按钮2 = buttons->add_child(new Button("关闭按钮2", "关闭"));
    确认按钮 = buttons->add_child(new Button("确认按钮", "兑换"));
    确认按钮->set_font_color(C::GOLD);
    for (Button* b : {关闭按钮2, 确认按钮}) {
        b->set_custom_minimum_size({200, 68});
        b->set_font_size(26);
    }

    spacer("下留白");
    软键盘容器 = layout->add_child(new Control("软键盘容器"));
    // A provisional height: _设置软键盘 replaces it once the keyboard reports how much room its keys
    // need.
    软键盘容器->set_custom_minimum_size({0, 460});
    软键盘容器->set_mouse_filter(MouseFilter::IGNORE);
    软键盘容器->hide();

    确认按钮->pressed.connect(Callable(this, "_on_确认", [this] { _on_确认(); }));
    输入框->text_submitted.connect(Callable(this, "_on_输入提交", [this] { _on_确认(); }));
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    关闭按钮2->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
}

void 兑换码弹框::_ready() {
    // The focus comes before the keyboard's wiring, so opening does not pop the keyboard up.
    输入框->grab_focus();
    _设置软键盘();
    输入框->focus_entered.connect(Callable(this, "显示软键盘", [this] { 显示软键盘(); }));
    // The field already has the focus when the dialog opens, so a tap on it brings no new
    // focus_entered. The press itself must therefore open the keyboard, also after the player has
    // hidden it.
    输入框->add_gui_input_handler(this, [this](const engine::InputEvent& e) {
        if (e.is_pointer_press()) 显示软键盘();
    });
    // Switching off hides the keyboard at once; switching on only allows it, and it appears with
    // the next tap or focus on the field.
    软键盘开关->toggled.connect(Callable(this, "_on_软键盘开关", [this](bool on) {
        if (cloud::SoftKeyboard* keys = _软键盘.get()) keys->已启用 = on;
        if (!on) _隐藏软键盘();
    }));
    _云存档 = cloud::find_service(*this);
}

// Without a keyboard _软键盘 stays empty, which makes 显示软键盘 return early and leaves the container
// hidden for good.
void 兑换码弹框::_设置软键盘() {
    cloud::SoftKeyboard* keys = cloud::SoftKeyboard::载入(*this, "兑换码弹框");
    if (keys == nullptr) {
        // A switch for a keyboard that is not there would do nothing.
        软键盘开关->hide();
        return;
    }
    软键盘容器->add_child(keys);
    keys->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    // As tall as its keys need, with a margin under the last row.
    const double needed = keys->minimum_size().y;
    // Keys that need 400 get a container of 424; a reported height of zero or less keeps the 460
    // set in the constructor.
    if (needed > 0) 软键盘容器->set_custom_minimum_size({0, needed + 24});
    _软键盘 = keys;
    // Copied by hand, because the toggled handler is connected only after this method has run and
    // so never reports the starting state.
    keys->已启用 = 软键盘开关->is_pressed();
    keys->确认按下.connect(Callable(this, "_on_确认", [this] { _on_确认(); }));
    keys->关闭按下.connect(Callable(this, "_隐藏软键盘", [this] { _隐藏软键盘(); }));
}

void 兑换码弹框::显示软键盘() {
    cloud::SoftKeyboard* keys = _软键盘.get();
    // One tap can arrive both as a new focus and as a press; the visibility test turns the second
    // call into nothing.
    if (keys == nullptr || !软键盘开关->is_pressed() || 软键盘容器->is_visible()) return;
    软键盘容器->show();
    keys->打开(输入框, "letter");
}

void 兑换码弹框::_隐藏软键盘() {
    软键盘容器->hide();
    if (cloud::SoftKeyboard* keys = _软键盘.get()) keys->关闭();
}

// The freeing is queued because the call comes from a signal of the dialog's own buttons, which is
// still being handled.
void 兑换码弹框::_关闭() { queue_free(); }

cloud::SoftKeyboard* 兑换码弹框::软键盘() const { return _软键盘.get(); }

void 兑换码弹框::_显示结果(std::string_view 文本, Color 颜色) {
    结果标签->set_text(文本);
    结果标签->set_font_color(颜色);
}

void 兑换码弹框::_on_确认() {
    // One question to the add-on at a time: Enter and the keyboard's confirm key would
    // otherwise send the code again while the button is disabled.
    if (_等待应答) return;
    // Trimmed first, so an entry of blanks alone counts as empty and is sent nowhere.
    const std::string code = engine::str::trim(输入框->text());
    if (code.empty()) {
        _显示结果("请输入兑换码", 红色);
        return;
    }
    cloud::CloudSaveService* service = _云存档.get();
    // The login is asked for at each confirmation, so a player who logs in or out while the dialog
    // is open gets the matching road on the next try.
    if (service == nullptr || !service->is_logged_in()) {
        _本地兑换(code);
        return;
    }
    // The lock is set before the request goes out: were the answer to arrive inside the call,
    // setting it afterwards would leave the dialog waiting for an answer already handled.
    确认按钮->set_disabled(true);
    _等待应答 = true;
    _显示结果("正在验证兑换码...", 灰色);
    // The wait is registered before the code is sent, so that even an immediate answer finds its
    // handler.
    服务应答::等待(service, service->redeem_completed.name(), this, &转交兑换结果);
    // The add-on decides on the code as it was typed, only trimmed.
    service->redeem_code(code);
}

void 兑换码弹框::_on_兑换结果(bool 成功, const std::string& 消息, const std::string& 礼包名, const Array& 奖励,
                              兑换码弹框* 弹框) {
    // Released before the early returns below, so that the player can try again after a refusal as
    // well as after a success.
    if (弹框 != nullptr) {
        弹框->_等待应答 = false;
        弹框->确认按钮->set_disabled(false);
    }
    if (!成功) {
        Log::print(format("[兑换码弹框] 兑换失败: %s", 消息));
        // A refusal that arrives after the dialog has closed is only logged, since nothing was
        // gained or lost in the bag.
        if (弹框 != nullptr) 弹框->_显示结果(消息, 红色);
        return;
    }
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The add-on has taken the code already: grant what fits and name the rest.
    const 奖励发放::结果 r = 奖励发放::发放可放入部分(奖励, kRule);
    // The bag is saved even if nothing fitted; the player shard joins only when experience or
    // level changed.
    保存(r.经验变化);
    gd->记录操作("兑换码", format("兑换礼包「%s」成功", 礼包名));

    std::string text = format("[%s] 兑换成功！奖励已发放", 礼包名);
    Color colour = 绿色;
    // A partial grant is still a success, because the code is spent; the orange text lists what
    // was left out, so the player knows.
    if (!r.未发放.empty()) {
        const std::string missing = 奖励发放::描述列表(r.未发放, kRule);
        Log::print(format("[兑换码] 背包已满，未能发放: %s", missing));
        text = format("[%s] 兑换成功！\n背包已满，未能发放：%s", 礼包名, missing);
        colour = 橙色;
    }
    if (弹框 != nullptr) {
        弹框->_显示结果(text, colour);
    } else if (EventBus* bus = EventBus::instance()) {
        // The dialog has closed; the player still hears of the gift.
        bus->emit("提示信息", Dictionary{{"text", text}});
    }
}

// The order of the steps carries the rule of one use per code: look up, check the used list, test
// the room, record the use, and only then grant and save. Every return before the recording leaves
// the code open for another try.
void 兑换码弹框::_本地兑换(std::string_view 兑换码) {
    const std::string code = engine::str::to_upper_ascii(兑换码);
    const Variant* rewards = 本地兑换码表().find(code);
    if (rewards == nullptr) {
        _显示结果("兑换码无效", 红色);
        return;
    }
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const Variant* stored = gd->账号数据.find("redeem_codes_used");
    // A missing record, or one that is not a list, counts as no codes used yet.
    Array used = stored != nullptr && stored->is_array() ? stored->as_array() : Array();
    if (used.has(Variant(code))) {
        _显示结果("该兑换码已兑换过", 橙色);
        return;
    }
    // The list is tested as a whole, since its rewards compete for the same room and half a gift
    // must not use up the code.
    if (!奖励发放::全部可放入(rewards->array_ref(), kRule)) {
        Log::print(format("[兑换码] 背包已满，兑换码 %s 未使用", code));
        _显示结果("背包已满", 红色);
        return;
    }
    // The code is on disk as used before anything is granted: a failed write or a crash in
    // between must not leave a code that pays again.
    const Array before = used.duplicate(false);
    used.push_back(Variant(code));
    gd->账号数据.set("redeem_codes_used", Variant(used));
    SaveManager* save = SaveManager::instance();
    // The write is waited for because its result decides whether the grant may go on; on failure
    // the memory is put back in step with the file, and the code can be tried again.
    if (save != nullptr && !save->_保存_账号(SaveManager::当前槽位, SaveManager::写入::等待)) {
        gd->账号数据.set("redeem_codes_used", Variant(before));
        Log::warning(format("[兑换码] 账号文件无法写入，兑换码 %s 未使用", code));
        _显示结果("兑换失败，请稍后重试", 红色);
        return;
    }
    // Stays false with the present table, which holds only stones and items; an experience reward
    // added there would set it and have the player shard saved too.
    bool experience = false;
    for (const Variant& reward : rewards->array_ref()) {
        if (reward.is_dict() && _发放奖励(reward.dict_ref())) experience = true;
    }
    保存(experience);
    _显示结果(format("[%s] 兑换成功！奖励已发放", code), 绿色);
}

bool 兑换码弹框::_发放奖励(const Dictionary& 奖励) { return 奖励发放::发放(奖励, kRule); }
