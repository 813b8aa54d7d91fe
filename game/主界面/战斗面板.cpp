/*
 * Runs the map selection popup: the player pages through the maps open at the current difficulty,
 * may set a monster level on maps that allow it, fills stone slots, and starts the fight or goes
 * to the hub. _ready loads the map and stone tables before the refresh methods read them. The page
 * index and the slot contents belong to the panel, while the custom level, the save switch and the
 * remembered slots live in GlobalData and are saved with the settings. _进入游戏 copies the map, stone
 * effects and stone ids into GlobalData, has the stones consumed, and then switches scenes.
 */
#include "game/主界面/战斗面板.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/SpinBox.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/换界石列表.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/替身图.h"
#include "platform/CloudSaveService.h"
#include "platform/RemoteConfig.h"
#include "platform/SoftKeyboard.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Log;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

constexpr Color kGrey{0.5, 0.5, 0.5, 1.0};
constexpr Color kGreen{0.349, 0.816, 0.478, 1.0};
constexpr Color kDotOn{0.788, 0.655, 0.361, 1.0};
constexpr Color kDotOff{0.3, 0.3, 0.35, 0.6};

// Null when the singleton does not exist; the helpers below then fall back to level 1 and offset
// 0, and the methods check before writing.
GlobalData* gd() { return GlobalData::instance(); }

int64_t hero_level() {
    GlobalData* g = gd();
    return g != nullptr ? g->玩家等级() : 1;
}

int64_t level_offset() {
    GlobalData* g = gd();
    return g != nullptr ? g->获取难度Buff().get_int("等级偏移", 0) : 0;
}

bool allows_custom_level(const Dictionary& map) {
    return map.get_bool("特殊地图") && map.get_bool("允许自定义等级");
}

// The map's own lower bound with the difficulty's offset.
int64_t map_lower_bound(const Dictionary& map) {
    // A lower bound of 10 with an offset of 50 gives 60; with an offset of -20 it stays at 1, as
    // levels start there.
    return std::max<int64_t>(1, engine::num::add_sat(map.get_int("等级下限", 1), level_offset()));
}

// The map table: the remote configuration's answer, else the packaged file.
Variant read_table(std::string_view path) {
    if (RemoteConfig* rc = RemoteConfig::instance()) {
        Variant v = rc->读取JSON(path);
        // Any answer other than nil wins over the packaged file, whatever its type, so callers
        // still check that they got an array.
        if (!v.is_nil()) return v;
    }
    const engine::JsonReadResult r = engine::Resources::read_json(path);
    switch (r.status) {
        case engine::ReadStatus::OK: return r.value;
        case engine::ReadStatus::MISSING: Log::error(format("[战斗面板] JSON 文件不存在: %s", path)); break;
        case engine::ReadStatus::CANNOT_OPEN: Log::error(format("[战斗面板] 无法打开 JSON: %s", path)); break;
        case engine::ReadStatus::INVALID: Log::error(format("[战斗面板] JSON 解析失败: %s", path)); break;
    }
    // After a logged failure the caller gets nil, which it treats like a table without entries.
    return Variant();
}

Label* label(engine::Node* parent, std::string_view name, std::string_view text, int size, Color colour) {
    auto* l = parent->add_child(new Label(name, text));
    l->set_font_size(size);
    l->set_font_color(colour);
    l->set_horizontal_alignment(engine::HAlign::CENTER);
    return l;
}

Button* button(engine::Node* parent, std::string_view name, std::string_view text, engine::Vec2 size, int font = 24) {
    auto* b = parent->add_child(new Button(name, text));
    b->set_custom_minimum_size(size);
    b->set_font_size(font);
    return b;
}

}  // namespace

void 战斗面板::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 战斗面板(); });
}

战斗面板::战斗面板() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::STOP);
    add_child(new DimOverlay("遮罩"));

    auto* board = add_child(new Panel("背景板"));
    背景板 = board;
    board->set_style(StyleBoxFlat::make_rounded(Color::rgba8(0x1E, 0x21, 0x2B), 16, 2, C::GOLD));
    弹框外观::标记主体(board);
    // Offsets of ±330 and ±560 around the centre make a board of 660 by 1120. The blocks below use
    // its coordinates: map page to 760, level row 770 to 840, stones 860 to 950, buttons 980 to
    // 1090.
    board->set_anchors_preset(LayoutPreset::CENTER);
    board->set_offset(SIDE_LEFT, -330);
    board->set_offset(SIDE_RIGHT, 330);
    board->set_offset(SIDE_TOP, -560);
    board->set_offset(SIDE_BOTTOM, 560);
    auto place = [](Control* c, double left, double top, double right, double bottom) {
        c->set_anchors_preset(LayoutPreset::TOP_LEFT);
        c->set_offset(SIDE_LEFT, left);
        c->set_offset(SIDE_TOP, top);
        c->set_offset(SIDE_RIGHT, right);
        c->set_offset(SIDE_BOTTOM, bottom);
    };

    // The map page: name, icon, level and difficulty lines between the paging buttons.
    auto* area = board->add_child(new Control("地图选择区"));
    place(area, 0, 0, 660, 760);
    area->set_mouse_filter(MouseFilter::IGNORE);
    place(label(area, "标题", "选择地图", 34, C::GOLD), 100, 28, 560, 80);
    关闭按钮 = button(area, "关闭", "✕", {64, 64}, 30);
    place(关闭按钮, 580, 16, 644, 80);
    auto* content = area->add_child(new VBoxContainer("内容"));
    place(content, 110, 100, 550, 620);
    content->set_separation(18);
    关卡名称 = label(content, "关卡名称", "", 40, C::TEXT);
    地图图标 = content->add_child(new 替身图标("地图图标"));
    地图图标->set_custom_minimum_size({400, 300});
    推荐等级 = label(content, "推荐等级", "", 26, C::TEXT);
    地图大小 = label(content, "地图大小", "", 24, C::TEXT);
    上一页按钮 = button(area, "上一页按钮", "◀", {80, 120}, 36);
    place(上一页按钮, 16, 300, 96, 420);
    下一页按钮 = button(area, "下一页按钮", "▶", {80, 120}, 36);
    place(下一页按钮, 564, 300, 644, 420);
    页码指示器 = area->add_child(new HBoxContainer("页码指示器"));
    place(页码指示器, 0, 640, 660, 660);
    页码指示器->set_alignment(BoxAlign::CENTER);
    页码指示器->set_separation(10);
    通关时间 = label(area, "通关时间", "", 22, kGrey);
    place(通关时间, 0, 680, 660, 720);

    // The monster level of special maps.
    自定义等级容器 = board->add_child(new HBoxContainer("自定义等级容器"));
    place(自定义等级容器, 20, 770, 640, 840);
    自定义等级容器->set_alignment(BoxAlign::CENTER);
    自定义等级容器->set_separation(8);
    auto* caption = 自定义等级容器->add_child(new Label("自定义等级标签", "怪物等级"));
    caption->set_font_size(22);
    caption->set_font_color(C::TEXT);
    caption->set_vertical_alignment(VAlign::CENTER);
    减号按钮100 = button(自定义等级容器, "减号按钮100", "-100", {80, 60}, 20);
    减号按钮 = button(自定义等级容器, "减号按钮", "-", {56, 60}, 26);
    自定义等级输入框 = 自定义等级容器->add_child(new SpinBox("自定义等级输入框"));
    自定义等级输入框->set_custom_minimum_size({150, 60});
    自定义等级输入框->set_digits_only(true);
    加号按钮 = button(自定义等级容器, "加号按钮", "+", {56, 60}, 26);
    加号按钮100 = button(自定义等级容器, "加号按钮100", "+100", {80, 60}, 20);
    // Hidden until _显示地图信息 meets a map that allows a custom level.
    自定义等级容器->hide();

    // The three world-changing stone slots and the switch that keeps them for the next fight.
    auto* stones = board->add_child(new HBoxContainer("地图修饰器区域"));
    place(stones, 20, 860, 640, 950);
    stones->set_alignment(BoxAlign::CENTER);
    stones->set_separation(14);
    auto* slots = stones->add_child(new HBoxContainer("修饰器"));
    slots->set_separation(14);
    static constexpr std::string_view slot_names[修饰器槽数量] = {"怪物槽位", "地图槽位", "资源槽位"};
    // The index i is the slot number everywhere else too: in 已放入修饰器, 槽位类型列表, 槽位解锁等级 and 槽位颜色列表.
    for (int i = 0; i < 修饰器槽数量; ++i) {
        修饰器槽[i] = button(slots, slot_names[i], "", {128, 84}, 20);
        修饰器槽文字[i] = label(修饰器槽[i], "文字", "", 17, C::TEXT);
        修饰器槽文字[i]->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        修饰器槽文字[i]->set_vertical_alignment(VAlign::CENTER);
        // The text covers the whole button, so it has to let the mouse through or the slot could
        // not be pressed.
        修饰器槽文字[i]->set_mouse_filter(MouseFilter::IGNORE);
    }
    保存开关 = stones->add_child(new CheckBox("记录按钮", "保存"));
    保存开关->set_font_size(20);

    auto* buttons = board->add_child(new HBoxContainer("战斗按钮区"));
    place(buttons, 20, 980, 640, 1090);
    buttons->set_alignment(BoxAlign::CENTER);
    buttons->set_separation(30);
    进入主城按钮 = button(buttons, "进入主城按钮", "进入主城", {240, 96}, 28);
    进入游戏按钮 = button(buttons, "进入游戏按钮", "进入战斗", {280, 96}, 30);
    进入游戏按钮->set_font_color(C::GOLD);
}

void 战斗面板::_ready() {
    // Both loads come first: the calls at the end read 所有关卡 and index 已放入修饰器, which gets its three
    // empty slots in _加载修饰器配置.
    _加载关卡列表();
    _加载修饰器配置();
    if (GlobalData* g = gd()) 保存开关->set_pressed_no_signal(g->修饰器保存开关);
    // The box keeps its value without counting as a change; its arrows give way to the buttons.
    自定义等级输入框->set_arrows_visible(false);
    // The range is set before the value, because the box clamps to its range and would otherwise
    // measure the stored level against the old limits.
    _更新自定义等级范围();
    if (GlobalData* g = gd()) 自定义等级输入框->set_value_no_signal(static_cast<double>(g->自定义怪物等级));
    _设置软键盘();

    上一页按钮->pressed.connect(Callable(this, "_上一页", [this] { _上一页(); }));
    下一页按钮->pressed.connect(Callable(this, "_下一页", [this] { _下一页(); }));
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    进入游戏按钮->pressed.connect(Callable(this, "_进入游戏", [this] { _进入游戏(); }));
    进入主城按钮->pressed.connect(Callable(this, "_进入主城", [this] { _进入主城(); }));
    加号按钮->pressed.connect(Callable(this, "_加一", [this] { _步进自定义等级(自定义等级输入框->step()); }));
    减号按钮->pressed.connect(Callable(this, "_减一", [this] { _步进自定义等级(-自定义等级输入框->step()); }));
    加号按钮100->pressed.connect(Callable(this, "_加百", [this] { _步进自定义等级(100); }));
    减号按钮100->pressed.connect(Callable(this, "_减百", [this] { _步进自定义等级(-100); }));
    // Connected after the range and value are in place, so the set-up itself cannot reach the
    // handler, which would switch the custom level on and save.
    自定义等级输入框->value_changed.connect(
        Callable(this, "_on_自定义等级变化", [this](double v) { _on_自定义等级变化(v); }));
    // Switching on also fills the empty slots from the remembered list; switching off leaves the
    // placed stones where they are.
    保存开关->toggled.connect(Callable(this, "_on_保存开关", [this](bool on) {
        if (GlobalData* g = gd()) g->修饰器保存开关 = on;
        _保存设置();
        if (on) _尝试恢复已保存修饰器();
    }));
    for (int i = 0; i < 修饰器槽数量; ++i)
        修饰器槽[i]->pressed.connect(Callable(this, format("_on_修饰器槽位按下%d", static_cast<int64_t>(i)),
                                              [this, i] { _on_修饰器槽位按下(i); }));

    _刷新页码();
    _显示地图信息();
    _显示通关时间();
    _刷新修饰器槽位显示();
    // Runs after the plain refresh, because it redraws only when it has filled a slot.
    _尝试恢复已保存修饰器();
}

// ---- Rules ----------------------------------------------------------------------------------

Dictionary 战斗面板::构建地图记录(const Dictionary& e) {
    // An enemy that is no dictionary or has no 模板编号 counts as template 1, so enemy_ids keeps the
    // same length and order as 敌人.
    Array enemy_ids;
    const Array enemies = e.get_array("敌人");
    for (const Variant& en : enemies)
        enemy_ids.push_back(en.is_dict() ? en.dict_ref().get("模板编号", Variant(1)) : Variant(1));
    // Exactly five stages: one copied five times, a longer list cut, a shorter one padded with
    // its last. An empty or missing list stays empty: the fight's rule for it applies.
    const Array given = e.get_array("阶段");
    Array stages;
    // Two stages A, B become A, B, B, B, B, and of seven only the first five remain. Each padded
    // stage is a deep copy of its own, so changing one leaves its twins alone.
    for (size_t i = 0; i < given.size() && static_cast<int64_t>(i) < 阶段数; ++i) stages.push_back(given[i].duplicate(true));
    while (!given.empty() && static_cast<int64_t>(stages.size()) < 阶段数) stages.push_back(given.back().duplicate(true));
    // Missing fields get their defaults here, so readers of the record can rely on the keys. The
    // source key 奖励 is stored under 奖励_raw.
    return Dictionary{
        {"编号", e.get_int("编号", 0)},
        {"名称", e.get_string("名称", "")},
        {"推荐等级", e.get_int("推荐等级", 1)},
        {"等级下限", e.get_int("等级下限", 1)},
        {"等级上限", e.get_int("等级上限", 10)},
        {"描述", e.get_string("描述", "")},
        {"地形", e.get_string("地形", "地穴")},
        {"特殊地图", e.get_bool("特殊地图", false)},
        {"允许自定义等级", e.get_bool("允许自定义等级", false)},
        {"敌人", enemies.duplicate(true)},
        {"首领", e.get_dict("首领").duplicate(true)},
        {"允许首领", e.get_bool("允许首领", true)},
        {"奖励_raw", e.get_dict("奖励").duplicate(true)},
        {"enemy_ids", enemy_ids},
        {"阶段", stages},
    };
}

Color 战斗面板::等级颜色(int64_t 平均等级) {
    static constexpr Color bands[] = {
        {1.0, 1.0, 1.0, 1.0}, {0.3, 0.5, 1.0, 1.0}, {1.0, 0.85, 0.0, 1.0},
        {0.7, 0.3, 1.0, 1.0}, {1.0, 0.55, 0.0, 1.0}, {1.0, 0.2, 0.2, 1.0},
    };
    // Each band covers 50 levels: 49 is white, 120 / 50 = 2 gives the third colour, and 250 or
    // more stays at the last. Negative input falls into the first band.
    return bands[engine::num::clampi(平均等级 / 50, 0, 5)];
}

Color 战斗面板::难度颜色(int64_t 档位) {
    static constexpr std::string_view tiers[] = {"#FFFFFF", "#FFFFFF", "#3498DB", "#9B59B6", "#F39C12",
                                                 "#E74C3C", "#8B0000", "#FF6600", "#CC0000", "#1A0000"};
    // Tiers outside 0 to 9 take the nearest end of the table.
    return Color::from_html(tiers[engine::num::clampi(档位, 0, 9)]);
}

std::string 战斗面板::通关用时文本(double 秒) {
    // Fractions are cut off, not rounded: 125.9 gives "2分5秒" and 59.9 gives "59秒". Hours are not
    // split off, so 3700 gives "61分40秒".
    const int64_t s = engine::num::trunc_to_int(秒);
    if (s / 60 > 0) return format("%d分%d秒", s / 60, s % 60);
    return format("%d秒", s % 60);
}

// ---- Map list and paging --------------------------------------------------------------------

void 战斗面板::_加载关卡列表() {
    所有关卡 = Array();
    const Variant table = read_table(关卡JSON路径);
    GlobalData* g = gd();
    // Without GlobalData the list of open maps is empty, so every entry is filtered out and the
    // panel has no map.
    const Array open = g != nullptr ? g->获取当前难度开放地图() : Array();
    if (table.is_array()) {
        for (const Variant& entry : table.array_ref()) {
            if (!entry.is_dict()) continue;
            const Dictionary& e = entry.dict_ref();
            const int64_t number = e.get_int("编号", 0);
            if (!open.has(Variant(number))) continue;
            // The last map has to pass two more tests: a hero level strictly above 最后一个地图解锁等级 and
            // a difficulty of at least 最后一个地图解锁难度.
            if (number == 最后一个地图编号 &&
                (hero_level() <= 最后一个地图解锁等级 || (g != nullptr ? g->难度档位 : 0) < 最后一个地图解锁难度))
                continue;
            所有关卡.push_back(构建地图记录(e));
        }
    }
    const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(所有关卡.size()) - 1);
    // The remembered index points into a filtered list that may have shrunk since, for example
    // after a change of difficulty. A stored 7 with five maps becomes 4.
    当前地图索引 = 所有关卡.empty() ? 0 : engine::num::clampi(g != nullptr ? g->上次选择地图索引 : 0, 0, last);
}

const Dictionary& 战斗面板::当前地图() const {
    // The method returns a reference, so the empty fallback has to outlive the call. Callers can
    // then read defaults from it when there is no map.
    static const Dictionary none;
    return 有地图() ? 所有关卡[static_cast<size_t>(当前地图索引)].dict_ref() : none;
}

void 战斗面板::_上一页() {
    if (当前地图索引 <= 0) return;
    --当前地图索引;
    _显示地图信息();
    _刷新页码();
}

void 战斗面板::_下一页() {
    if (当前地图索引 + 1 >= static_cast<int64_t>(所有关卡.size())) return;
    ++当前地图索引;
    _显示地图信息();
    _刷新页码();
}

void 战斗面板::_刷新页码() {
    const int64_t n = static_cast<int64_t>(所有关卡.size());
    // The same limits as in _上一页 and _下一页, which do not wrap around. With one map or none, both
    // buttons are disabled.
    上一页按钮->set_disabled(当前地图索引 <= 0);
    下一页按钮->set_disabled(当前地图索引 + 1 >= n);
    // The deferred deletion leaves the dots attached for now, so the next loop also detaches them;
    // otherwise old and new dots would share the row until the deletion happens.
    for (engine::Node* dot : 页码指示器->children()) dot->queue_free();
    while (!页码指示器->children().empty()) 页码指示器->remove_child(页码指示器->children().back());
    for (int64_t i = 0; i < n; ++i) {
        auto* dot = 页码指示器->add_child(new engine::Panel(format("点%d", i)));
        dot->set_custom_minimum_size({10, 10});
        dot->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
        dot->set_style(engine::StyleBoxFlat::make_rounded(i == 当前地图索引 ? kDotOn : kDotOff, 5));
    }
}

// ---- Map info -------------------------------------------------------------------------------

void 战斗面板::_当前等级范围(int64_t& 下限, int64_t& 上限) const {
    const Dictionary& map = 当前地图();
    GlobalData* g = gd();
    // With a custom level in use, both bounds are that level and the difficulty offset is not
    // added to it.
    if (allows_custom_level(map) && g != nullptr && g->使用自定义等级) {
        下限 = 上限 = g->自定义怪物等级;
        return;
    }
    下限 = map_lower_bound(map);
    // Bounds of 10 and 20 with an offset of 50 give 60 to 70. The upper bound is raised to the
    // lower one if the table has them reversed.
    上限 = std::max(下限, engine::num::add_sat(map.get_int("等级上限", 10), level_offset()));
}

void 战斗面板::_更新自定义等级范围() {
    const int64_t level = hero_level();
    // At hero level 1200 the range is 1200 to 1300, at 950 it is 1000 to 1050, and at 1 both ends
    // are 1000. The outer max keeps the range from turning negative for low levels.
    const int64_t lo = std::max<int64_t>(1000, level);
    const int64_t hi = std::max(lo, engine::num::add_sat(level, 100));
    自定义等级输入框->set_range(static_cast<double>(lo), static_cast<double>(hi));
}

void 战斗面板::_显示地图信息() {
    if (!有地图()) return;
    const Dictionary& map = 当前地图();
    GlobalData* g = gd();

    if (allows_custom_level(map)) {
        自定义等级容器->show();
        // The limits follow the hero's level, so they are renewed before the stored level is
        // clamped to them.
        _更新自定义等级范围();
        if (g != nullptr) {
            const double v = std::clamp(static_cast<double>(g->自定义怪物等级), 自定义等级输入框->min_value(),
                                        自定义等级输入框->max_value());
            // Set without a signal, since a change signal would run _on_自定义等级变化, which calls this
            // method again. The clamped level is therefore written back to GlobalData by hand.
            自定义等级输入框->set_value_no_signal(v);
            g->自定义怪物等级 = static_cast<int64_t>(v);
        }
    } else {
        自定义等级容器->hide();
        // A map without a custom level drops the flag, so a level set on another page does not
        // carry over. Saving only when the flag was on spares a write on every page turn.
        if (g != nullptr && g->使用自定义等级) {
            g->使用自定义等级 = false;
            _保存设置();
        }
    }

    int64_t lo = 0, hi = 0;
    // Read after the branch above, which may have changed the custom level or its flag.
    _当前等级范围(lo, hi);
    const Color colour = 等级颜色((lo + hi) / 2);
    const std::string name = map.get_string("名称");
    关卡名称->set_text(name);
    关卡名称->set_font_color(colour);
    std::string icon = std::string(图标目录) + name + ".png";
    // Maps without a picture of their own share the icon of 新手村.
    if (!engine::Resources::exists(icon)) icon = std::string(图标目录) + "新手村.png";
    // The name is the title above; the stand-in carries its first character only.
    地图图标->设置(icon, Color::rgba8(0x3C, 0x5A, 0x46), name.empty() ? "?" : 替身图::缩写(name));
    推荐等级->set_text(allows_custom_level(map) ? format("怪物等级：%d", lo) : format("推荐等级：%d-%d", lo, hi));
    推荐等级->set_font_color(colour);

    const Dictionary buff = g != nullptr ? g->获取难度Buff() : Dictionary();
    std::string line = "难度：" + (g != nullptr ? g->获取难度名称() : std::string("?"));
    // One figure stands for three: the largest of the monster multipliers, so 1.0, 2.0 and 1.5
    // show as "怪物×2.0". Missing keys count as 1.0, and a result of 1.0 is left out of the line.
    // Rewards work the same way.
    const double monsters = std::max({buff.get_float("怪物数量倍率", 1.0), buff.get_float("怪物生命倍率", 1.0),
                                      buff.get_float("怪物攻击倍率", 1.0)});
    if (monsters != 1.0) line += format("  怪物×%.1f", monsters);
    const double rewards = std::max(buff.get_float("经验倍率", 1.0), buff.get_float("金币倍率", 1.0));
    if (rewards != 1.0) line += format("  奖励×%.1f", rewards);
    地图大小->set_text(line);
    地图大小->set_font_color(难度颜色(g != nullptr ? g->难度档位 : 0));

    // lo already includes the difficulty offset or the custom level, so the button is judged by
    // the same number the page shows. 限制地图等级 switches this check on or off as a whole.
    const bool short_of_level = 限制地图等级 && hero_level() < lo;
    进入游戏按钮->set_disabled(short_of_level);
    进入游戏按钮->set_tooltip_text(short_of_level ? format("等级不足（需Lv.%d）", lo) : std::string("进入游戏"));
    进入游戏按钮->set_text(short_of_level ? "等级不足" : "进入战斗");
}

void 战斗面板::_显示通关时间() {
    GlobalData* g = gd();
    const std::string map = g != nullptr ? g->上次通关地图() : std::string();
    // An empty map name stands for no recorded clear.
    if (map.empty()) {
        通关时间->set_text("暂无通关记录");
        通关时间->set_font_color(kGrey);
        return;
    }
    通关时间->set_text(format("通关：%s  %s", map, 通关用时文本(g->上次通关用时())));
    通关时间->set_font_color(kGreen);
}

// ---- Custom level ---------------------------------------------------------------------------

void 战斗面板::_步进自定义等级(double 步) {
    自定义等级输入框->set_value(自定义等级输入框->value() + 步);  // the box clamps to its range
}

void 战斗面板::_on_自定义等级变化(double 值) {
    // For a value out of range, the corrected one arrives through a new call of this handler, so
    // this call returns without storing or saving anything.
    const double v = std::clamp(值, 自定义等级输入框->min_value(), 自定义等级输入框->max_value());
    if (v != 值) {
        自定义等级输入框->set_value(v);  // counts as a new change
        return;
    }
    if (GlobalData* g = gd()) {
        g->自定义怪物等级 = engine::num::trunc_to_int(v);
        // Set before the page is redrawn, because _当前等级范围 uses the custom level only while this
        // flag is on.
        g->使用自定义等级 = true;
    }
    _保存设置();
    _显示地图信息();
}

void 战斗面板::_设置软键盘() {
    cloud::SoftKeyboard* keys = cloud::SoftKeyboard::载入(*this, "战斗面板");
    if (keys == nullptr) return;  // the box works without it
    add_child(keys);
    keys->set_anchors_preset(engine::LayoutPreset::BOTTOM_WIDE);
    // With the anchors along the bottom edge, a top offset of minus the minimum height makes the
    // keyboard just that tall.
    keys->set_offset(engine::SIDE_TOP, -keys->minimum_size().y);
    keys->已启用 = true;  // whatever the player's keyboard setting says
    keys->自动绑定输入框(自定义等级输入框->line_edit(), "number");
    keys->确认按下.connect(Callable(this, "_on_软键盘确认", [this] {
        // Confirming hands the typed text to the box first, so that it takes effect as a value
        // before the keyboard closes.
        自定义等级输入框->apply_text();
        if (cloud::SoftKeyboard* k = _软键盘.get()) k->关闭();
    }));
    keys->关闭按下.connect(Callable(this, "_on_软键盘关闭", [this] {
        if (cloud::SoftKeyboard* k = _软键盘.get()) k->关闭();
    }));
    _软键盘 = keys;
}

cloud::SoftKeyboard* 战斗面板::软键盘() const { return _软键盘.get(); }

void 战斗面板::_保存设置() {
    if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
}

// ---- Launch, hub, close ---------------------------------------------------------------------

void 战斗面板::_进入游戏() {
    // _切换中 stays set from the first start or hub press, so a second one during the wait does not
    // consume stones or change the scene again.
    if (!有地图() || _切换中) return;
    GlobalData* g = gd();
    if (g == nullptr) return;
    const Dictionary& map = 当前地图();
    // Clears the settings of a training dummy fight that may have been left in GlobalData.
    g->木桩测试模式 = false;
    g->木桩强度等级 = 0;
    // Repeats the level check at launch, independently of the button's state. Special maps skip
    // it.
    if (!map.get_bool("特殊地图")) {
        const int64_t need = map_lower_bound(map);
        if (g->玩家等级() < need) {
            Log::print(format("[战斗面板] 等级不足：当前%d级，需要%d级", g->玩家等级(), need));
            return;
        }
    }
    if (allows_custom_level(map)) {
        g->使用自定义等级 = true;
        g->自定义怪物等级 = engine::num::trunc_to_int(自定义等级输入框->value());
    } else {
        g->使用自定义等级 = false;
    }
    g->当前地图索引 = 当前地图索引;
    g->当前关卡序号 = 1;
    // A deep copy, so whatever happens to the fight's record leaves the panel's own list as it
    // was.
    g->当前战斗关卡 = map.duplicate(true);
    // A stone's effects only with the stone: a slot whose stone the bag does not cover,
    // counting the slots before it, goes into neither list.
    Array effects, ids;
    // Counts how many of each stone the earlier slots have claimed. With one stone X in the bag
    // and X in slots 1 and 2, slot 1 passes (1 > 0) and slot 2 is refused (1 <= 1).
    std::map<std::string, int64_t, std::less<>> taken;
    for (int i = 0; i < 修饰器槽数量; ++i) {
        const Dictionary stone = 已放入修饰器[static_cast<size_t>(i)].as_dict().get_dict("config");
        const std::string id = stone.get_string("编号");
        if (stone.empty() || id.empty()) {
            // ids gets an entry for every slot, "" where nothing counts, while effects holds only
            // the stones that do. X, empty, Y gives ids X, "", Y but two effects.
            ids.push_back("");
            continue;
        }
        if (g->获取物品数量(id) <= taken[id]) {
            Log::warning(format("[战斗面板] 换界石 %s 背包数量不足，槽位%d 不生效", id, static_cast<int64_t>(i + 1)));
            ids.push_back("");
            continue;
        }
        ++taken[id];
        effects.push_back(stone.get_dict("效果").duplicate(true));
        ids.push_back(id);
    }
    // Both lists must be in GlobalData before the consuming call below, which takes no arguments
    // and has to find the stones there.
    g->当前地图修饰器 = effects;
    g->当前修饰器石头ID = ids;
    const std::string name = map.get_string("名称");
    Log::print(format("[换界石消耗] 进入地图=%s 开始消耗换界石", name));
    const Dictionary used = g->消耗当前修饰器换界石();
    Log::print(format("[换界石消耗] 地图=%s 消耗完成：消耗%d个，不足%d个", name, used.get_int("已消耗", 0),
                      used.get_int("缺少", 0)));
    if (g->修饰器保存开关) {
        Array slots;
        for (int i = 0; i < 修饰器槽数量; ++i) {
            const Dictionary stone = 已放入修饰器[static_cast<size_t>(i)].as_dict().get_dict("config");
            // Only the id is remembered, not the rolled effect, so a restored stone is rolled
            // anew. With the switch off, the earlier list stays untouched.
            slots.push_back(Dictionary{{"stone_id", stone.get_string("编号")}});
        }
        g->已保存修饰器槽位 = slots;
    }
    g->上次选择地图索引 = 当前地图索引;
    _保存设置();
    _切换场景(format("进入 %s 第1关...", name), 战斗场景路径);
}

void 战斗面板::_进入主城() {
    if (_切换中) return;
    _切换场景("进入主城...", 战斗主城路径);
}

void 战斗面板::_切换场景(std::string_view 提示, std::string_view 场景) {
    // Set before anything else, so both launch buttons are blocked for the length of the wait.
    _切换中 = true;
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示(提示);
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // Two frames for the loading screen to show before the switch. The wait is the tree's own
    // (no owner): the panel frees itself in it.
    const std::string path(场景);
    const engine::Weak<战斗面板> self(this);
    t->wait_frames(nullptr, 2, Callable(nullptr, "_战斗面板切换", [self, path, t] {
        // The panel may have been closed during the two frames, hence the weak reference; the
        // scene changes either way. Once the panel is freed, only the captured path and tree are
        // used.
        if (战斗面板* panel = self.get()) panel->free();
        t->change_scene(path);
    }));
}

void 战斗面板::_关闭() { queue_free(); }

// ---- Stone slots ----------------------------------------------------------------------------

void 战斗面板::_加载修饰器配置() {
    所有修饰器配置 = Array();
    换界石图标缓存 = Dictionary();
    const Variant stones = read_table(修饰器JSON路径);
    if (stones.is_array()) 所有修饰器配置 = stones.array_ref().duplicate(true);
    const Variant list = read_table(换界石JSON路径);
    if (list.is_array()) {
        for (const Variant& e : list.array_ref()) {
            if (!e.is_dict() || !e.dict_ref().has("编号")) continue;
            // Maps a stone's id to its picture, as a fallback for stones whose own record names
            // none.
            换界石图标缓存.set(e.dict_ref().get_string("编号"), e.dict_ref().get_string("图标", ""));
        }
    }
    // The slots get their three empty entries even when the tables could not be read, because
    // other methods index them without checking the size.
    已放入修饰器 = Array{Dictionary(), Dictionary(), Dictionary()};
}

Dictionary 战斗面板::_随机化修饰器配置(const Dictionary& 石头) {
    Dictionary out = 石头.duplicate(true);
    Dictionary rolled;
    for (const auto& [key, v] : 石头.get_dict("效果")) {
        // An array of two or more numbers is a range and is rolled to one whole number: [10, 20]
        // and [20, 10] both roll between 10 and 20. Other values, including shorter arrays, are
        // copied unchanged.
        if (v.is_array() && v.array_ref().size() >= 2) {
            const int64_t lo = v.array_ref()[0].as_int(0), hi = v.array_ref()[1].as_int(0);
            rolled.set(key, engine::Random::range_int(std::min(lo, hi), std::max(lo, hi)));
        } else {
            rolled.set(key, v.duplicate(true));
        }
    }
    out.set("效果", rolled);
    return out;
}

bool 战斗面板::_背包还有(std::string_view 编号, int64_t 除外) const {
    GlobalData* g = gd();
    if (g == nullptr || 编号.empty()) return false;
    int64_t used = 0;
    for (int64_t i = 0; i < 修饰器槽数量; ++i) {
        // The slot being filled is left out of the count. If the bag holds 2 and one other slot
        // uses the stone, 2 > 1 allows another; with only 1 in the bag it does not.
        if (i == 除外) continue;
        if (已放入修饰器[static_cast<size_t>(i)].as_dict().get_dict("config").get_string("编号") == 编号) ++used;
    }
    return g->获取物品数量(编号) > used;
}

void 战斗面板::_刷新修饰器槽位显示() {
    const int64_t level = hero_level();
    for (int i = 0; i < 修饰器槽数量; ++i) {
        Button* b = 修饰器槽[i];
        Label* text = 修饰器槽文字[i];
        const Dictionary stone = 已放入修饰器[static_cast<size_t>(i)].as_dict().get_dict("config");
        Color bg, text_colour;
        // Cleared first, since the slot may still show the picture of a stone that has been taken
        // out.
        b->set_icon(engine::TextureRef());
        // The level lock is tested before the content, so its look takes precedence, and it is the
        // one case that disables the button.
        if (level < 槽位解锁等级[i]) {
            bg = Color(0.06, 0.08, 0.12, 0.7);
            text_colour = Color(0.35, 0.35, 0.35, 1.0);
            text->set_text(format("%d槽 · %s\n%d级解锁", static_cast<int64_t>(i + 1), 槽位类型列表[i], 槽位解锁等级[i]));
            b->set_disabled(true);
        } else if (stone.empty()) {
            bg = Color(0.094, 0.137, 0.247, 0.7);
            text_colour = Color(0.6, 0.55, 0.5, 1.0);
            text->set_text(format("%d槽", static_cast<int64_t>(i + 1)));
            b->set_disabled(false);
        } else {
            bg = Color(0.18, 0.32, 0.18, 0.95);
            text_colour = Color(0.95, 1.0, 0.7, 1.0);
            text->set_text(format("%s\n(点击卸下)", stone.get_string("名称", "?")));
            b->set_disabled(false);
            std::string icon = stone.get_string("图标");
            if (icon.empty()) icon = 换界石图标缓存.get_string(stone.get_string("编号"));
            if (!icon.empty() && engine::Resources::exists(icon)) b->set_icon(engine::TextureCache::load(icon));
        }
        text->set_font_color(text_colour);
        // All four states share one box, so the slot keeps its colour when hovered, pressed or
        // disabled.
        for (const char* state : {"normal", "hover", "pressed", "disabled"})
            b->add_theme_stylebox_override(state, engine::StyleBoxFlat::make_rounded(bg, 10, 2, 槽位颜色列表[i]));
    }
}

engine::Node* 战斗面板::_on_修饰器槽位按下(int64_t 槽位) {
    if (槽位 < 0 || 槽位 >= 修饰器槽数量) return nullptr;
    // A press on a filled slot takes the stone out and opens no list; a null result therefore also
    // covers this case, not just a failure.
    if (!已放入修饰器[static_cast<size_t>(槽位)].as_dict().empty()) {
        _移除修饰器(槽位);
        return nullptr;
    }
    GlobalData* g = gd();
    Array candidates;
    for (const Variant& v : 所有修饰器配置) {
        if (!v.is_dict()) continue;
        Dictionary stone = v.dict_ref();
        if (stone.get_string("图标").empty()) stone.set("图标", 换界石图标缓存.get_string(stone.get_string("编号")));
        Log::print(format("[换界石调试] 候选 %s 持有=%d", stone.get_string("编号"),
                          g != nullptr ? g->获取物品数量(stone.get_string("编号")) : 0));
        // Offered only while the bag holds one more than the other slots take.
        if (_背包还有(stone.get_string("编号"), 槽位)) candidates.push_back(stone);
    }
    engine::SceneTree* t = tree();
    auto* picker = t != nullptr && t->has_scene(换界石列表场景)
                       ? dynamic_cast<换界石列表*>(t->scenes().instantiate(换界石列表场景))
                       : nullptr;
    // Also reached when the panel is outside the tree, the scene is not registered, or it creates
    // an object of another type.
    if (picker == nullptr) {
        Log::error(format("[战斗面板] 无法加载换界石列表场景: %s", 换界石列表场景));
        return nullptr;
    }
    t->root()->add_child(picker);
    // The picker hangs under the root and can outlive this panel, so its callback holds a weak
    // reference and does nothing once the panel is gone.
    const engine::Weak<战斗面板> self(this);
    picker->打开(槽位, 槽位类型列表[槽位], candidates, [self](int64_t slot, const Dictionary& stone) {
        if (战斗面板* panel = self.get()) panel->_on_选择修饰器(slot, stone);
    });
    return picker;
}

void 战斗面板::_on_选择修饰器(int64_t 槽位, const Dictionary& 石头) {
    if (槽位 < 0 || 槽位 >= 修饰器槽数量) return;
    const std::string id = 石头.get_string("编号");
    // The stock is tested again on choosing, because the bag or the other slots may have changed
    // while the list was open.
    if (!_背包还有(id, 槽位)) return;
    // The roll happens when the stone is placed, so the effect is fixed from then until launch;
    // taking it out and placing it again gives a new roll.
    const Dictionary rolled = _随机化修饰器配置(石头);
    已放入修饰器[static_cast<size_t>(槽位)] = Dictionary{{"config", rolled}};
    _刷新修饰器槽位显示();
    _显示地图信息();
    GlobalData* g = gd();
    Log::print(format("[换界石] 放入槽位 %s(%s) 槽位[%d] | 背包当前数量=%d | 效果=%s", 石头.get_string("名称"), id, 槽位,
                      g != nullptr ? g->获取物品数量(id) : 0, rolled.get("效果").to_text()));
}

void 战斗面板::_移除修饰器(int64_t 槽位) {
    if (槽位 < 0 || 槽位 >= 修饰器槽数量) return;
    const Dictionary stone = 已放入修饰器[static_cast<size_t>(槽位)].as_dict().get_dict("config");
    // Nothing goes back to the bag, as placing a stone took nothing out of it; the stones are
    // consumed at launch.
    已放入修饰器[static_cast<size_t>(槽位)] = Dictionary();
    _刷新修饰器槽位显示();
    _显示地图信息();
    Log::print(format("[战斗面板] 卸下换界石: %s (槽位%d)", stone.get_string("名称"), 槽位 + 1));
}

void 战斗面板::_尝试恢复已保存修饰器() {
    GlobalData* g = gd();
    if (g == nullptr || !g->修饰器保存开关 || g->已保存修饰器槽位.empty()) return;
    bool filled = false;
    for (int64_t i = 0; i < 修饰器槽数量 && i < static_cast<int64_t>(g->已保存修饰器槽位.size()); ++i) {
        const Variant& entry = g->已保存修饰器槽位[static_cast<size_t>(i)];
        // Saved entries come in two forms, a dictionary with stone_id or the bare id, and both are
        // accepted.
        const std::string id = entry.is_dict() ? entry.dict_ref().get_string("stone_id") : entry.as_string("");
        // A slot that already holds a stone is skipped, so turning the switch on does not replace
        // what the player has placed.
        if (id.empty() || !已放入修饰器[static_cast<size_t>(i)].as_dict().empty()) continue;
        // Slots filled earlier in this loop count as well: with one X in the bag and X saved for
        // slots 1 and 2, only slot 1 gets it back.
        if (!_背包还有(id, i)) {
            Log::print(format("[战斗面板] 恢复修饰器 %s 失败：背包无货", id));
            continue;
        }
        // The search does not stop at the first hit, so with duplicate ids the last entry wins. A
        // stone no longer in the table leaves its slot empty.
        const Variant* found = nullptr;
        for (const Variant& v : 所有修饰器配置)
            if (v.is_dict() && v.dict_ref().get_string("编号") == id) found = &v;
        if (found == nullptr) continue;
        已放入修饰器[static_cast<size_t>(i)] = Dictionary{{"config", _随机化修饰器配置(found->dict_ref())}};
        filled = true;
    }
    if (filled) {
        _刷新修饰器槽位显示();
        _显示地图信息();
    }
}
