/*
 * Runs the sign-in screen in two modes, online through the cloud-save service and offline through
 * a state file. Both modes fill the same three fields, the reward table, the day count and the
 * state dictionary, and then redraw everything from them. A press of the claim button tests the
 * bag first, then either asks the service and waits for its answer or makes the claim locally. The
 * service's answer comes back through a static handler that must work without a screen. After an
 * online claim the configuration is requested again, so the new state arrives by the same path as
 * the first one.
 */
#include "game/通用/每日签到.h"

#include <algorithm>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/奖励发放.h"
#include "game/通用/服务应答.h"
#include "game/通用/签到网格布局.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/存档管理器.h"
#include "platform/CloudSaveService.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// The fit test, the grant and the text for leftovers all take this one rule, so they judge a
// reward alike.
constexpr auto kRule = 奖励发放::规则::签到;
constexpr double kGridSeparation = 12;

// These builders fix the keys that the rest of the code reads: the grid cell takes "type", "name"
// and "count" for its text, and the whole dictionary goes to the granting code.
Dictionary 灵石(int64_t n) { return Dictionary{{"type", "灵石"}, {"count", n}}; }
Dictionary 物品(std::string_view id, std::string_view name, int64_t n, std::string_view type) {
    return Dictionary{{"type", "物品"}, {"item_id", id}, {"name", name}, {"count", n}, {"item_type", type}};
}
Dictionary 天(int64_t day, std::string_view name, Array rewards) {
    return Dictionary{{"day", day}, {"name", name}, {"rewards", std::move(rewards)}};
}

// Writes only the bag's part of the current slot. Without a save manager it does nothing, and the
// rewards stay granted in memory.
void 保存背包() {
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
}

// Reduces a list from the service or the state to plain integers. Anything that is not a list
// gives an empty one and entries that are not numbers are dropped, so later lookups of a day
// compare integer with integer.
Array 整数列表(const Variant& v) {
    Array out;
    if (!v.is_array()) return out;
    for (const Variant& e : v.array_ref()) {
        if (e.is_number()) out.push_back(Variant(e.as_int()));
    }
    return out;
}

// Unpacks the signal's arguments by position: success, message, day, rewards. A missing argument
// reads as nil, and a message or reward list of the wrong type becomes empty. The cast keeps a
// null requester null, which tells the handler that the screen is gone.
void 转交签到结果(engine::CallArgs args, engine::Node* 请求方) {
    auto arg = [&args](size_t i) -> const Variant& { return i < args.size() ? args[i] : engine::nil_variant(); };
    const std::string message = arg(1).is_string() ? arg(1).as_string() : std::string();
    const Array rewards = arg(3).is_array() ? arg(3).as_array() : Array();
    每日签到::_on_签到完成(arg(0).as_bool(), message, arg(2).as_int(), rewards, dynamic_cast<每日签到*>(请求方));
}

}  // namespace

// Entry 0 is day 1, and the lookup by day relies on that order. The number of entries must match
// 本地天数, which sets how many cells are drawn.
Array 每日签到::本地奖励配置() {
    return Array{
        天(1, "第一天", Array{灵石(100)}),
        天(2, "第二天", Array{灵石(200), 物品("enhance_stone", "强化石", 1, "装备材料")}),
        天(3, "第三天", Array{灵石(300), 物品("gem_essence", "宝石精华", 3, "宝石材料")}),
        天(4, "第四天", Array{灵石(500), 物品("enhance_stone", "强化石", 2, "装备材料")}),
        天(5, "第五天", Array{灵石(800), 物品("gem_essence", "宝石精华", 5, "宝石材料")}),
        天(6, "第六天", Array{灵石(1000), 物品("enhance_stone", "强化石", 3, "装备材料")}),
        天(7, "第七天", Array{灵石(2000), 物品("hjs_00011", "换界石", 5, "换界石")}),
    };
}

void 每日签到::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 每日签到(); });
}

// Builds the whole tree but loads no data; that waits for _ready, when the node is in the scene
// and the service can be looked up.
每日签到::每日签到() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    add_child(new DimOverlay("遮罩"))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* center = add_child(new CenterContainer("居中"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    center->set_mouse_filter(MouseFilter::IGNORE);
    卡片 = center->add_child(new PanelContainer("卡片"));
    卡片->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(卡片);
    auto* body = 卡片->add_child(new VBoxContainer("内容"));
    body->set_separation(16);

    auto* top = body->add_child(new HBoxContainer("顶栏"));
    // An empty box as wide as the close button on the other side, so the title is centred on the
    // card and not pushed left.
    top->add_child(new Control("占位"))->set_custom_minimum_size({56, 56});
    标题 = top->add_child(new Label("标题", "每日签到"));
    标题->set_font_size(32);
    标题->set_font_color(C::GOLD);
    标题->set_outline(2, Color(0.25, 0.15, 0, 1));
    标题->set_horizontal_alignment(HAlign::CENTER);
    标题->set_vertical_alignment(VAlign::CENTER);
    标题->set_h_size_flags(SIZE_EXPAND_FILL);
    关闭按钮 = top->add_child(new Button("关闭按钮", "✕"));
    关闭按钮->set_flat(true);
    关闭按钮->set_font_size(28);
    关闭按钮->set_font_color(C::TEXT_DIM);
    关闭按钮->set_custom_minimum_size({56, 56});

    auto* sub = body->add_child(new Label("说明", "每天可签到一次，领取当天的奖励"));
    sub->set_font_size(20);
    sub->set_font_color(C::TEXT_DIM);
    sub->set_horizontal_alignment(HAlign::CENTER);

    // Three rows of cells show at once; a longer cycle scrolls.
    const Vec2 cell = 签到网格布局::格子尺寸;
    滚动区 = body->add_child(new ScrollContainer("滚动区"));
    滚动区->set_horizontal_mode(ScrollMode::DISABLED);
    // A strip on the right keeps the scroll bar off the last column.
    滚动区->set_custom_minimum_size({cell.x * 3 + kGridSeparation * 3, cell.y * 3 + kGridSeparation * 2});
    天数容器 = 滚动区->add_child(new GridContainer(3, "天数容器"));
    天数容器->add_theme_constant_override("h_separation", kGridSeparation);
    天数容器->add_theme_constant_override("v_separation", kGridSeparation);

    领取按钮 = body->add_child(new Button("领取按钮", "签到领取"));
    领取按钮->set_custom_minimum_size({300, 72});
    领取按钮->set_h_size_flags(SIZE_SHRINK_CENTER);
    领取按钮->set_font_size(28);
    领取按钮->set_font_color(C::GOLD);

    提示标签 = body->add_child(new Label("提示标签"));
    提示标签->set_font_size(22);
    提示标签->set_font_color(C::TEXT_DIM);
    提示标签->set_horizontal_alignment(HAlign::CENTER);
    提示标签->set_autowrap(true);
    提示标签->set_custom_minimum_size({0, 32});

    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    领取按钮->pressed.connect(Callable(this, "_on_领取", [this] { _on_领取(); }));
}

// Connects to the configuration signal even when nobody is logged in; whether to ask the service
// or load the local table is decided below.
void 每日签到::_ready() {
    cloud::CloudSaveService* cloud = cloud::find_service(*this);
    // Held weakly: once the service is freed, the pointer reads as null and the screen counts as
    // offline.
    _云存档 = cloud;
    if (cloud != nullptr) {
        cloud->signin_config_completed.connect(Callable(this, "_on_配置加载完成", [this](engine::CallArgs a) {
                auto arg = [&a](size_t i) -> const Variant& { return i < a.size() ? a[i] : engine::nil_variant(); };
                _on_配置加载完成(arg(0).as_bool(), arg(1).is_string() ? arg(1).as_string() : std::string(),
                                 arg(2).is_dict() ? arg(2).as_dict() : Dictionary(),
                                 arg(3).is_dict() ? arg(3).as_dict() : Dictionary());
            }));
    }
    // The loading text must come before either load. The local load redraws within the call, and
    // showing the text afterwards would cover its result.
    _显示加载中();
    if (_在线()) {
        cloud->get_signin_config();
    } else {
        _加载本地配置();
    }
}

// Worked out anew at each call, so a logout between opening the screen, claiming and receiving the
// answer is noticed.
bool 每日签到::_在线() const {
    cloud::CloudSaveService* cloud = _云存档.get();
    return cloud != nullptr && cloud->is_logged_in();
}

void 每日签到::_清空网格() {
    // Walks a copy, because remove_child changes the child list. The removal is needed besides
    // queue_free, which frees later: old cells would otherwise still count in child_count and take
    // the place of placeholders.
    for (engine::Node* old : std::vector<engine::Node*>(天数容器->children())) {
        天数容器->remove_child(old);
        old->queue_free();
    }
}

void 每日签到::_显示加载中() {
    _清空网格();
    auto* label = 天数容器->add_child(new engine::Label("加载中", "加载中..."));
    label->set_font_size(16);
    label->set_font_color(Color(0.6, 0.6, 0.6, 1.0));
    label->set_horizontal_alignment(engine::HAlign::CENTER);
    label->set_vertical_alignment(engine::VAlign::CENTER);
    // As large as the visible scroll area, so the text sits in its middle.
    label->set_custom_minimum_size(滚动区->custom_minimum_size());
    领取按钮->set_text("加载中...");
    领取按钮->set_disabled(true);
    提示标签->set_text("正在获取签到配置");
}

void 每日签到::_加载本地配置() {
    签到奖励配置 = 本地奖励配置();
    // Must be set before the state is read, since next_day is worked out from the day count.
    总天数 = 本地天数;
    签到状态 = _加载本地签到状态();
    _刷新界面();
}

// Rebuilds the state in the shape the service uses, so the redraw needs no second path. It changes
// no field.
Dictionary 每日签到::_加载本地签到状态() const {
    // The state of a new player, returned as it stands when the file cannot be loaded: day 1 can
    // be claimed and nothing is marked.
    Dictionary state{
        {"today_claimed", false}, {"can_claim", true},     {"next_day", int64_t{1}},   {"current_day", int64_t{0}},
        {"consecutive_days", int64_t{0}}, {"claimed_days", Array()}, {"last_claim_date", ""},
    };
    engine::ConfigFile file;
    if (file.load(状态文件) != engine::ReadStatus::OK) return state;
    // A damaged count must not point before the first day.
    const int64_t current = std::max<int64_t>(0, file.get_int(状态分区, "current_day", 0));
    Array claimed;
    for (int64_t d : file.get_int_list(状态分区, "claimed_days")) claimed.push_back(Variant(d));
    const std::string last = file.get_string(状态分区, "last_claim_date", "");
    // The stored "today_claimed" is stale on any later date; the date decides.
    const bool today = last == engine::Clock::local_date_string();
    state.set("today_claimed", today);
    state.set("can_claim", !today);
    // With seven days, a current day of 3 gives 4, while 7 gives 0, meaning that no day is left.
    // can_claim may still be true then, so the redraw also checks the range of next_day.
    state.set("next_day", current < 总天数 ? current + 1 : int64_t{0});
    state.set("current_day", current);
    state.set("consecutive_days", std::max<int64_t>(0, file.get_int(状态分区, "consecutive_days", 0)));
    state.set("claimed_days", claimed);
    state.set("last_claim_date", last);
    return state;
}

// Handles the first load as well as the reload after a claim. A failed answer switches table, day
// count and state together to the local ones, so they are never mixed.
void 每日签到::_on_配置加载完成(bool 成功, const std::string& 消息, const Dictionary& 配置, const Dictionary& 状态) {
    if (!成功) {
        Log::print(format("[每日签到] 服务器配置加载失败: %s，使用本地默认配置", 消息));
        _加载本地配置();
        return;
    }
    // A missing total means seven days. Out-of-range values are clamped: 250 becomes 100 and -3
    // becomes 0, which leaves only placeholders.
    int64_t days = 配置.get_int("total_days", 本地天数);
    if (days > 最大天数 || days < 0) {
        Log::warning(format("[每日签到] 签到天数 %d 超出范围，按 %d 天显示", days, std::clamp<int64_t>(days, 0, 最大天数)));
        days = std::clamp<int64_t>(days, 0, 最大天数);
    }
    总天数 = days;
    const Variant* rewards = 配置.find("rewards");
    // The table may be empty or shorter than the day count; _天配置 fills the gaps.
    签到奖励配置 = rewards != nullptr && rewards->is_array() ? rewards->as_array() : Array();
    签到状态 = 状态;
    Log::print(format("[每日签到] 配置加载成功: %d天，当前第%d天", 总天数, 状态.get_int("current_day", 0)));
    _刷新界面();
}

// Days count from 1 and entries from 0, so day 1 reads entry 0. A day without a usable entry gets
// a generated name and no rewards, so callers need not test for it.
Dictionary 每日签到::_天配置(int64_t 天数) const {
    const size_t i = static_cast<size_t>(天数 - 1);
    if (天数 >= 1 && i < 签到奖励配置.size() && 签到奖励配置[i].is_dict()) return 签到奖励配置[i].as_dict();
    return Dictionary{{"day", 天数}, {"name", format("第%d天", 天数)}, {"rewards", Array()}};
}

// Redraws grid, button and hint from the three data fields alone. Any change to those fields must
// be followed by this call to become visible.
void 每日签到::_刷新界面() {
    _清空网格();
    const Array claimed = 整数列表(签到状态.get("claimed_days", Variant(Array())));
    const bool today_claimed = 签到状态.get_bool("today_claimed", false);
    const bool can_claim = 签到状态.get_bool("can_claim", false);
    const int64_t next_day = 签到状态.get_int("next_day", 0);
    Log::print(format("[每日签到] 状态调试: today_claimed=%s, can_claim=%s, next_day=%d, claimed_days=%s",
                      today_claimed ? "true" : "false", can_claim ? "true" : "false", next_day, Variant(claimed)));

    for (int64_t day = 1; day <= 总天数; ++day) {
        auto* cell = 天数容器->add_child(new 签到网格布局());
        // At most one cell is marked claimable: the next day, and only while today's claim is
        // still open.
        cell->初始化(day, _天配置(day), claimed.has(Variant(day)), can_claim && day == next_day && !today_claimed);
    }
    // Seven days get two placeholders to reach nine cells; a cycle of ten days gets none.
    while (static_cast<int64_t>(天数容器->child_count()) < std::max(总天数, 最少格子数)) {
        天数容器->add_child(new 签到网格布局())->初始化空卡片();
    }

    std::string hint;
    // The order matters: after the last day is claimed both the first and the last case fit, and
    // the player should read that today is done. From the next date on, next_day is 0 and the last
    // case applies.
    if (today_claimed) {
        领取按钮->set_text("今日已签到");
        领取按钮->set_disabled(true);
        hint = "明天再来吧！";
    } else if (can_claim && next_day >= 1 && next_day <= 总天数) {
        领取按钮->set_text("签到领取");
        领取按钮->set_disabled(false);
        hint = format("签到第 %d 天", next_day);
    } else {
        领取按钮->set_text("本轮已领完");
        领取按钮->set_disabled(true);
        hint = "本轮签到已全部领取";
    }
    if (!_附加提示.empty()) hint += "\n" + _附加提示;
    提示标签->set_text(hint);
}

// Makes the button usable again after a refused or failed claim. The grid is left alone, since no
// day changed.
void 每日签到::_恢复领取按钮(std::string_view 提示) {
    领取按钮->set_disabled(false);
    领取按钮->set_text("签到领取");
    提示标签->set_text(提示);
}

void 每日签到::_on_领取() {
    // The disabled button is not enough: a configuration answer arriving while a claim is pending
    // redraws the screen and may enable it again. This flag lasts until the claim's answer.
    if (_签到中) return;
    if (签到状态.get_bool("today_claimed", false) || !签到状态.get_bool("can_claim", false)) return;
    // Drops the note of an earlier claim, which would otherwise be added to every later hint.
    _附加提示.clear();
    if (_在线()) {
        // The add-on marks the day as soon as it is asked: test the bag before asking.
        const int64_t day = 签到状态.get_int("next_day", 0);
        if (!奖励发放::全部可放入(_天配置(day).get_array("rewards"), kRule)) {
            Log::print(format("[每日签到] 背包已满，第%d天暂不签到", day));
            _恢复领取按钮("背包已满");
            return;
        }
    }
    领取按钮->set_disabled(true);
    领取按钮->set_text("签到中...");
    提示标签->set_text("正在提交签到请求...");
    if (_在线()) {
        cloud::CloudSaveService* cloud = _云存档.get();
        _签到中 = true;
        // The wait is recorded before the request goes out, so that an answer given during the
        // call finds its requester; one without a waiter is dropped.
        服务应答::等待(cloud, cloud->signin_claim_completed.name(), this, &转交签到结果);
        cloud->claim_signin();
    } else {
        _本地签到();
    }
}

// Makes the claim offline in a fixed order: test the bag, write the file, grant, save the bag,
// update the state in memory. Each early return comes before anything is granted.
void 每日签到::_本地签到() {
    // Counts on from the last claimed day. After day 7 of 7 this gives 8, which is out of range
    // and only redraws.
    const int64_t day = 签到状态.get_int("current_day", 0) + 1;
    if (day < 1 || day > 总天数) {
        _刷新界面();
        return;
    }
    const Array rewards = _天配置(day).get_array("rewards");
    if (!奖励发放::全部可放入(rewards, kRule)) {
        Log::print(format("[每日签到] 背包已满，第%d天未签到", day));
        _恢复领取按钮("背包已满");
        return;
    }
    Array claimed = 整数列表(签到状态.get("claimed_days", Variant(Array())));
    claimed.push_back(Variant(day));

    // The claim is on disk before its rewards are granted: a state file that cannot be
    // written would otherwise let the same day pay again at the next opening.
    engine::ConfigFile file;
    std::vector<int64_t> days;
    for (const Variant& d : claimed) days.push_back(d.as_int());
    file.set(状态分区, "today_claimed", true);
    file.set(状态分区, "current_day", day);
    file.set(状态分区, "consecutive_days", day);
    file.set_int_list(状态分区, "claimed_days", days);
    file.set(状态分区, "last_claim_date", engine::Clock::local_date_string());
    if (!file.save(状态文件)) {
        Log::warning(format("[每日签到] 无法写入签到状态文件: %s，第%d天未签到", 状态文件, day));
        _恢复领取按钮("签到失败，请稍后重试");
        return;
    }

    for (const Variant& r : rewards) {
        if (r.is_dict()) _发放奖励(r.dict_ref());
    }
    保存背包();

    // Repeats in memory what the file now holds, so the redraw need not read it again. This waits
    // until the save has succeeded; a failed one leaves the day open.
    签到状态.set("claimed_days", claimed);
    签到状态.set("current_day", day);
    签到状态.set("consecutive_days", day);
    签到状态.set("today_claimed", true);
    签到状态.set("can_claim", false);
    签到状态.set("next_day", day < 总天数 ? day + 1 : int64_t{0});

    _刷新界面();
    Log::print(format("[每日签到] 本地签到成功！第%d天奖励已发放", day));
}

// Static because the rewards must be granted even when no screen is left; every use of 界面 is
// therefore guarded by a null test.
void 每日签到::_on_签到完成(bool 成功, const std::string& 消息, int64_t 天数, const Array& 奖励, 每日签到* 界面) {
    // Cleared before the outcome is looked at, so that a failed claim can be tried again.
    if (界面 != nullptr) 界面->_签到中 = false;
    if (!成功) {
        Log::print(format("[每日签到] 签到失败: %s", 消息));
        if (界面 != nullptr) 界面->_恢复领取按钮(消息);
        return;
    }
    Log::print(format("[每日签到] 签到成功！第%d天奖励已发放", 天数));
    // The add-on has counted the day already: grant what fits and name the rest.
    const 奖励发放::结果 r = 奖励发放::发放可放入部分(奖励, kRule);
    保存背包();
    if (!r.未发放.empty()) {
        const std::string note = format("背包已满，未能发放：%s", 奖励发放::描述列表(r.未发放, kRule));
        Log::print(format("[每日签到] %s", note));
        if (界面 != nullptr) {
            // Only stored here; the redraw that follows the reload or the offline update below
            // appends it to the hint. Without a screen the note goes out over the event bus
            // instead.
            界面->_附加提示 = note;
        } else if (EventBus* bus = EventBus::instance()) {
            bus->emit("提示信息", Dictionary{{"text", note}});
        }
    }
    if (界面 == nullptr) return;
    if (界面->_在线()) {
        // The answer arrives through the connection made in _ready and redraws the screen with the
        // service's own state.
        界面->_云存档->get_signin_config();
        return;
    }
    // Logged out meanwhile: no fresh state will come, so show the claim as made.
    Dictionary& s = 界面->签到状态;
    Array claimed = 整数列表(s.get("claimed_days", Variant(Array())));
    // Adds the day only if it is not listed yet. next_day keeps its old value, which does no harm
    // because the redraw tests today_claimed first.
    if (!claimed.has(Variant(天数))) claimed.push_back(Variant(天数));
    s.set("claimed_days", claimed);
    s.set("today_claimed", true);
    s.set("can_claim", false);
    界面->_刷新界面();
}

void 每日签到::_发放奖励(const Dictionary& 奖励) { 奖励发放::发放(奖励, kRule); }

void 每日签到::_关闭() { queue_free(); }
