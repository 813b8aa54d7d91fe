/*
 * Shows the cloud-save service's mails and carries out claiming and deleting them. The panel keeps
 * its own copy of the listed mails and rebuilds the cards from it after a change; list and delete
 * answers arrive through signals connected in _ready. A claim passes through a waiting helper to a
 * static handler, which pays out the rewards with or without an open panel. Two flags steer this:
 * one marks a claim in flight and blocks a second, the other marks a running batch, which goes on
 * to the next mail from the answer to the last.
 */
#include "game/通用/邮件面板.h"

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/通用/奖励发放.h"
#include "game/通用/弹框外观.h"
#include "game/通用/服务应答.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudSaveService.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// The add-on's rewards: spirit stones and items, as the sign-in's.
constexpr auto kRule = 奖励发放::规则::签到;

// Does nothing when no event bus exists, so callers need not test for one.
void 提示(std::string_view text) {
    if (EventBus* bus = EventBus::instance()) bus->emit("提示信息", Dictionary{{"text", text}});
}

// Unpacks a claim answer given as loose arguments: success, message, mail id, rewards. Missing
// arguments read as nil, and a text or list of the wrong type becomes empty. A null requester
// stays null through the cast, which the handler takes as a closed panel.
void 转交领取结果(engine::CallArgs args, engine::Node* 请求方) {
    auto arg = [&args](size_t i) -> const Variant& { return i < args.size() ? args[i] : engine::nil_variant(); };
    auto text = [&arg](size_t i) { return arg(i).is_string() ? arg(i).as_string() : std::string(); };
    const Array rewards = arg(3).is_array() ? arg(3).as_array() : Array();
    邮件面板::_on_领取结果(arg(0).as_bool(), text(1), text(2), rewards, dynamic_cast<邮件面板*>(请求方));
}

// Decides the claim button, the card's highlight, the batch and the refusal to delete. A mail
// without rewards is not claimable even when its claimed flag is unset, so it can be deleted at
// once.
bool 可领取(const Dictionary& m) { return !m.get_bool("claimed") && !m.get_array("rewards").empty(); }

// Gives "03-07 09:05" for the seventh of March at five past nine, without a year; a missing or
// non-positive time gives an empty text.
std::string 时间(int64_t t) {
    if (t <= 0) return {};
    const engine::DateTime d = engine::Clock::from_unix(t, true);
    return format("%02d-%02d %02d:%02d", d.month, d.day, d.hour, d.minute);
}

}  // namespace

void 邮件面板::注册场景(engine::SceneRegistry& registry) {
    registry.add(场景路径, [] { return new 邮件面板(); });
}

邮件面板::邮件面板() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    // Added before the panel so that it lies beneath it and receives the taps beside it.
    auto* dim = add_child(new DimOverlay("遮罩", DimOverlay::Mode::CLOSE));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_close_handler([this] { _关闭(); });
    PanelContainer* panel = 弹框外观::居中面板(this, {660, 1080});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(12);
    关闭按钮 = 弹框外观::标题栏(body, "📨 邮件");
    Label* note = 弹框外观::标签(body, "说明", "附件领取后放入背包，已领取的邮件可删除", 18, C::TEXT_DIM);
    note->set_horizontal_alignment(HAlign::CENTER);

    列表 = body->add_child(new ScrollContainer("列表"));
    列表->set_horizontal_mode(ScrollMode::DISABLED);
    列表->set_v_size_flags(SIZE_EXPAND_FILL);
    列表容器 = 列表->add_child(new VBoxContainer("列表容器"));
    列表容器->set_h_size_flags(SIZE_EXPAND_FILL);
    列表容器->set_separation(10);
    空提示 = 弹框外观::标签(body, "空提示", "暂无邮件", 26, C::TEXT_DIM);
    空提示->set_horizontal_alignment(HAlign::CENTER);
    空提示->set_vertical_alignment(VAlign::CENTER);
    空提示->set_v_size_flags(SIZE_EXPAND_FILL);
    // The hint and the list share the same space in the column; _重建列表 shows exactly one of them.
    空提示->hide();

    状态标签 = 弹框外观::标签(body, "状态标签", "正在获取邮件...", 20, C::TEXT_DIM);
    状态标签->set_horizontal_alignment(HAlign::CENTER);
    状态标签->set_autowrap(true);
    auto* row = 弹框外观::按钮区域(body);
    一键领取按钮 = 弹框外观::操作按钮(row, "一键领取", "一键领取", C::GOLD);
    // Stays disabled until a rebuilt list holds a claimable mail.
    一键领取按钮->set_disabled(true);
}

void 邮件面板::_ready() {
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    一键领取按钮->pressed.connect(Callable(this, "_on_一键领取", [this] { _on_一键领取(); }));
    cloud::CloudSaveService* svc = cloud::find_service(*this);
    _云存档 = svc;
    // Without the service no signal is connected and nothing is requested; rebuilding from the
    // empty list brings up the hint under the error line.
    if (svc == nullptr) {
        _显示状态("云存档插件未启用，邮件不可用", true);
        _重建列表();
        return;
    }
    // The signals are connected before the first request at the end, so its answer cannot be
    // missed. The claim signal is left out here because its answer has to be handled even after
    // this panel has closed.
    svc->mail_list_completed.connect(Callable(this, "_on_邮件列表", [this](bool ok, std::string msg, Array mails) {
        _on_邮件列表(ok, msg, mails);
    }));
    svc->mail_delete_completed.connect(Callable(this, "_on_删除完成", [this](bool ok, std::string msg, std::string) {
        _显示状态(msg, !ok);
        // A deleted mail leaves the panel only through the fresh list, not by editing the local
        // copy.
        if (ok) 刷新();
    }));
    刷新();
}

// The service is held weakly, so it is looked up again each time and may be gone. When logged out,
// the mails of the former session are dropped from view.
void 邮件面板::刷新() {
    cloud::CloudSaveService* svc = _云存档.get();
    if (svc == nullptr) return;
    if (!svc->is_logged_in()) {
        _邮件 = Array();
        _显示状态("尚未登录云存档账号，登录后可查看邮件", true);
        _重建列表();
        return;
    }
    svc->get_mail_list();
}

void 邮件面板::_on_邮件列表(bool 成功, const std::string& 消息, const Array& 邮件) {
    // A failed fetch leaves the mails shown before in place and only changes the status line.
    if (!成功) {
        Log::print(format("[邮件] 邮件列表获取失败：%s", 消息));
        _显示状态(消息.empty() ? std::string("邮件获取失败，请稍后重试") : 消息, true);
        return;
    }
    _邮件 = Array();
    int64_t claimable = 0;
    for (const Variant& v : 邮件) {
        // Dropping whatever is not a dictionary here lets the other methods use the stored entries
        // as dictionaries without a test.
        if (!v.is_dict()) continue;
        // A deep copy, since a successful claim later marks the mail as claimed in this list.
        _邮件.push_back(v.duplicate(true));
        if (可领取(v.dict_ref())) ++claimable;
    }
    // A refusal that asked for this list stays readable.
    if (!_保留状态)
        _显示状态(claimable > 0 ? format("共 %d 封邮件，%d 封附件待领取", _邮件.size(), claimable)
                                : format("共 %d 封邮件", _邮件.size()),
                  false);
    // The flag protects one list answer only; the next one writes its count again.
    _保留状态 = false;
    _重建列表();
    // A batch is resumed here only when no claim is in flight; otherwise that claim's answer
    // carries it on.
    if (_一键领取中 && !_领取中) _on_一键领取();
}

void 邮件面板::_显示状态(std::string_view 文本, bool 错误) {
    状态标签->set_text(文本);
    状态标签->set_font_color(错误 ? C::ERROR : C::TEXT_DIM);
}

// The pointer leads into the stored list and is void once the list is replaced, so use it at once.
// Answers null for an unknown id.
Dictionary* 邮件面板::_找邮件(const std::string& id) {
    for (Variant& v : _邮件)
        if (v.is_dict() && v.dict_ref().get_string("id") == id) return &v.dict_ref();
    return nullptr;
}

void 邮件面板::_重建列表() {
    using namespace engine;
    弹框外观::清空子节点(列表容器);
    空提示->set_visible(_邮件.empty());
    列表->set_visible(!_邮件.empty());
    bool any = false;
    for (const Variant& v : _邮件) {
        const Dictionary& m = v.dict_ref();
        const std::string id = m.get_string("id");
        const Array rewards = m.get_array("rewards");
        const bool open = 可领取(m);
        // Remembers whether at least one mail can be claimed, for the batch button at the end.
        any = any || open;

        auto* card = 列表容器->add_child(new PanelContainer("邮件_" + id));
        auto style = StyleBoxFlat::make_rounded(C::PANEL_LIGHT, 10, open ? 2 : 1, open ? C::GOLD_MUTED : C::LINE);
        style->set_content_margin_all(14);
        card->set_style(style);
        auto* box = card->add_child(new VBoxContainer("内容"));
        box->set_separation(6);
        auto* head = box->add_child(new HBoxContainer("标题行"));
        Label* title = 弹框外观::标签(head, "标题", m.get_string("title", "系统邮件"), 24, open ? C::GOLD : C::TEXT);
        title->set_h_size_flags(SIZE_EXPAND_FILL);
        title->set_text_overrun(TextOverrun::ELLIPSIS);
        弹框外观::标签(head, "时间", 时间(m.get_int("sent_at", 0)), 18, C::TEXT_DIM);
        Label* from = 弹框外观::标签(box, "发件人", format("发件人：%s", m.get_string("from", "云端系统")), 16, C::TEXT_DIM);
        from->set_text_overrun(TextOverrun::ELLIPSIS);
        Label* text = 弹框外观::标签(box, "正文", m.get_string("body"), 20, C::TEXT);
        text->set_autowrap(true);

        auto* foot = box->add_child(new HBoxContainer("附件行"));
        foot->set_separation(12);
        Label* att = 弹框外观::标签(foot, "附件",
                                     rewards.empty() ? std::string("无附件")
                                                     : "附件：" + 奖励发放::描述列表(rewards, kRule),
                                     18, rewards.empty() ? C::TEXT_DIM : Color::rgba8(0x9E, 0xD8, 0xFF));
        att->set_autowrap(true);
        att->set_h_size_flags(SIZE_EXPAND_FILL);
        att->set_vertical_alignment(VAlign::CENTER);
        if (open) {
            auto* claim = foot->add_child(new Button("领取按钮", "领取"));
            claim->set_custom_minimum_size({120, 52});
            claim->set_font_size(22);
            claim->set_font_color(C::GOLD);
            // Cards are also rebuilt while a claim is on its way; their claim buttons then come up
            // disabled until the answer.
            claim->set_disabled(_领取中);
            claim->pressed.connect(Callable(this, "_on_领取_" + id, [this, id] { _on_领取(id); }));
        } else {
            // The claimed mark needs rewards to refer to; a mail without any shows just the delete
            // button.
            if (!rewards.empty()) 弹框外观::标签(foot, "已领取", "✓ 已领取", 18, C::OK)->set_vertical_alignment(VAlign::CENTER);
            auto* del = foot->add_child(new Button("删除按钮", "删除"));
            del->set_custom_minimum_size({100, 52});
            del->set_font_size(20);
            del->set_font_color(C::TEXT_DIM);
            del->pressed.connect(Callable(this, "_on_删除_" + id, [this, id] { _on_删除(id); }));
        }
    }
    一键领取按钮->set_disabled(!any || _领取中);
}

bool 邮件面板::_on_领取(const std::string& id) {
    if (_领取中) return false;
    cloud::CloudSaveService* svc = _云存档.get();
    Dictionary* mail = _找邮件(id);
    if (svc == nullptr || mail == nullptr) return false;
    if (mail->get_array("rewards").empty()) return false;
    if (mail->get_bool("claimed")) {
        _显示状态("该邮件附件已领取", true);
        return false;
    }
    // Tests the whole attachment before the service is asked, because a refusal here leaves the
    // mail claimable. It also ends a batch, which would otherwise stop at the same mail again.
    if (!奖励发放::全部可放入(mail->get_array("rewards"), kRule)) {
        _一键领取中 = false;
        _显示状态("背包空间不足，请整理背包后再领取", true);
        提示("背包空间不足，请整理背包后再领取");
        return false;
    }
    // Set before the rebuild, so that the new buttons are drawn disabled.
    _领取中 = true;
    _显示状态("正在领取附件...", false);
    _重建列表();
    // The wait is registered before the request, so even an immediate answer finds its handler.
    服务应答::等待(svc, svc->mail_claim_completed.name(), this, &转交领取结果);
    svc->claim_mail(id);
    return true;
}

// Claims the first claimable mail and returns; the answer calls this again. With two open mails
// the first call claims one, the second call the other, and the third finds none and clears the
// batch flag.
void 邮件面板::_on_一键领取() {
    if (_领取中) return;
    _一键领取中 = true;
    for (const Variant& v : _邮件) {
        if (!可领取(v.dict_ref())) continue;
        if (!_on_领取(v.dict_ref().get_string("id"))) _一键领取中 = false;
        return;
    }
    _一键领取中 = false;
}

void 邮件面板::_on_领取结果(bool 成功, const std::string& 消息, const std::string& id, const Array& 奖励,
                             邮件面板* 面板) {
    // Cleared first on both paths, since the batch call at the end returns at once while a claim
    // counts as in flight.
    if (面板 != nullptr) 面板->_领取中 = false;
    if (!成功) {
        Log::print(format("[邮件] 领取失败：%s", 消息));
        if (面板 != nullptr) {
            面板->_一键领取中 = false;
            面板->_显示状态(消息, true);
            // Set before the refresh, so that the list answer does not cover the reason for the
            // failure with a mail count.
            面板->_保留状态 = true;
            面板->刷新();
        }
        return;
    }
    // Pays out what fits and reports the rest. This does not depend on the panel, nor does the
    // saving after it; the panel matters only from the null test on.
    const 奖励发放::结果 r = 奖励发放::发放可放入部分(奖励, kRule);
    if (SaveManager* save = SaveManager::instance()) {
        save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
        // The character part is written only when the rewards changed the experience.
        if (r.经验变化) save->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
    }
    const std::string got = 奖励发放::描述列表(奖励, kRule);
    Log::print(format("[邮件] 领取附件：%s", got));
    if (GlobalData* gd = GlobalData::instance()) gd->记录操作("邮件", format("领取邮件附件：%s", got));
    std::string text = format("领取成功：%s", got);
    if (!r.未发放.empty()) {
        // The bag filled up between the test and the answer.
        const std::string missing = 奖励发放::描述列表(r.未发放, kRule);
        Log::print(format("[邮件] 背包已满，未能发放：%s", missing));
        text = format("领取成功，背包已满，未能发放：%s", missing);
    }
    提示(text);
    if (面板 == nullptr) return;
    // Moves a batch on: left unmarked, this mail would be found first again and claimed a second
    // time.
    if (Dictionary* m = 面板->_找邮件(id)) m->set("claimed", true);
    面板->_显示状态(text, !r.未发放.empty());
    面板->_重建列表();
    if (面板->_一键领取中) 面板->_on_一键领取();
}

void 邮件面板::_on_删除(const std::string& id) {
    cloud::CloudSaveService* svc = _云存档.get();
    const Dictionary* mail = _找邮件(id);
    if (svc == nullptr || mail == nullptr) return;
    // Keeps unclaimed rewards from being lost with the mail.
    if (可领取(*mail)) {
        _显示状态("请先领取附件再删除", true);
        return;
    }
    svc->delete_mail(id);
}

// The node is freed later, not inside the button's own signal. A claim still in flight is then
// answered without a panel.
void 邮件面板::_关闭() { queue_free(); }
