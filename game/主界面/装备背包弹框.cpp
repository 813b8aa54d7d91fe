/*
 * Builds the bag popup, lists the entries of the current tab as a sorted grid of cells, and runs
 * the salvage switches and batch buttons. The constructor makes the nodes, _ready fills them from
 * GlobalData, and a press on a cell opens a detail popup for its entry. Bag events and closing
 * details go through _安排刷新, which defers one rebuild to _刷新装备列表; a tab change rebuilds at once.
 * Batch buttons count first, then ask through _确认, and the confirmed action does the work. The bag
 * in GlobalData is the shared state, so changes to it are saved there and announced on the event
 * bus.
 */
#include "game/主界面/装备背包弹框.h"

#include <algorithm>
#include <map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/弹框入口.h"
#include "game/主界面/格子布局.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/词条数据.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Node;
using engine::Variant;

namespace {

constexpr Color kTabOn(1.0f, 0.8f, 0.4f, 1.0f);
// Also the number of cells that the fixed scroll width has to hold, so the width below is derived
// from it.
constexpr int kColumns = 5;
// Horizontal gap in the grid; five cells of 124 with four gaps of 6 give a width of 620 + 24 =
// 644.
constexpr double kCellGap = 6;
// Five equipment cells and their gaps.
constexpr double kGridWidth = kColumns * 124 + (kColumns - 1) * kCellGap;

// The types the bag popup can show; Tab过滤 drops an entry of another type whatever the tab.
bool 是列出类型(std::string_view type) {
    return type == "装备" || type == "武器" || type == "药剂" || type == "遗物";
}

bool 是装备类型(std::string_view type) { return type == "装备" || type == "武器"; }

// The entry's own grade wins; the nested equipment record is read when the entry has none. Empty
// means no grade in either place.
std::string 特殊品质(const Dictionary& e) {
    std::string grade = e.get_string("special_quality");
    if (grade.empty()) grade = e.get_dict("equip_data").get_string("special_quality");
    return grade;
}

// The three grades that select their own pool of cells in a rebuild and count as salvageable
// beside red gear.
bool 是特殊品质(std::string_view grade) { return grade == "先祖" || grade == "远古" || grade == "太古"; }

// Without an event bus the event is dropped, so callers need no check of their own.
void 发出(std::string_view event, const Dictionary& data) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, data);
}

// A batch button that finds nothing says so on screen, not in the log alone.
void 告知(std::string_view text) { 发出("提示信息", Dictionary{{"text", text}}); }

// The first of the keys the record holds, as a number.
int64_t 首个数值(const Dictionary& d, std::initializer_list<std::string_view> keys, int64_t def, bool* found) {
    // A key whose value is not a number is passed over like a missing one, and the search goes on
    // with the next key.
    for (std::string_view k : keys) {
        const Variant* v = d.find(k);
        if (v != nullptr && (v->is_int() || v->is_float())) {
            *found = true;
            // Floats are cut toward zero, so a stored 12.9 reads as 12.
            return v->is_int() ? v->as_int() : static_cast<int64_t>(v->as_float());
        }
    }
    *found = false;
    // The flag lets a caller tell a stored value equal to the default from no value at all, which
    // the level and plus fallbacks of the cards rely on.
    return def;
}

// Makes the button without a caption; _ready sets the text from the same table that binds the
// action.
engine::Button* 分解按钮(Node* row, std::string_view name, Color colour) {
    auto* b = row->add_child(new engine::Button(name));
    b->set_custom_minimum_size({0, 60});
    b->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    b->set_font_size(21);
    b->set_font_color(colour);
    return b;
}

// A tab button: the game's button plate with narrow side margins, so nine fit on a row.
void 标签样式(engine::Button* b) {
    using engine::UiColors;
    // An override replaces the plate of one state, so each state a toggled or plain tab can show
    // here has its own row; one left out would fall back to the theme's plate.
    const struct {
        const char* state;
        Color bg, line;
        double border;
    } looks[] = {{"normal", UiColors::BUTTON, UiColors::LINE, 1},
                 {"hover", UiColors::BUTTON_HOVER, UiColors::GOLD_MUTED, 1},
                 {"pressed", UiColors::BUTTON_PRESSED, UiColors::GOLD, 2},
                 {"hover_pressed", UiColors::BUTTON_PRESSED, UiColors::GOLD, 2}};
    for (const auto& l : looks) {
        auto style = engine::StyleBoxFlat::make_rounded(l.bg, 10, l.border, l.line);
        style->set_content_margin(engine::SIDE_LEFT, 4);
        style->set_content_margin(engine::SIDE_RIGHT, 4);
        style->set_content_margin(engine::SIDE_TOP, 8);
        style->set_content_margin(engine::SIDE_BOTTOM, 8);
        b->add_theme_stylebox_override(l.state, style);
    }
}

// The switch comes back without a handler, so _ready can set its stored state before it connects
// one.
engine::CheckButton* 开关(Node* row, std::string_view name, std::string_view text) {
    auto* sw = row->add_child(new engine::CheckButton(name, text));
    sw->set_toggle_mode(true);
    sw->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    sw->set_custom_minimum_size({0, 48});
    sw->add_theme_font_size_override("font_size", 19);
    return sw;
}

}  // namespace

void 装备背包弹框::注册场景(engine::SceneRegistry& scenes) {
    scenes.add(场景路径, [] { return new 装备背包弹框(); });
}

// Only builds and wires up closing; the tabs, switches and batch buttons get their handlers in
// _ready, where the stored settings and the scene registry are read.
装备背包弹框::装备背包弹框() : Control("装备背包弹框") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    弹框外观::遮罩面板 frame = 弹框外观::遮罩主面板(this, {0, 0});
    关闭区域 = frame.关闭区域;
    auto* body = frame.主面板->add_child(new VBoxContainer("内容"));
    body->set_separation(12);
    关闭按钮 = 弹框外观::标题栏(body, "装备背包");

    auto* tabs = body->add_child(new HBoxContainer("标签栏"));
    tabs->set_separation(3);
    for (size_t i = 0; i < Tab列表.size(); ++i) {
        auto* b = tabs->add_child(new Button(std::string(Tab列表[i]) + "Tab", Tab列表[i]));
        b->set_h_size_flags(SIZE_EXPAND_FILL);
        b->set_custom_minimum_size({0, 56});
        b->set_font_size(21);
        // Tabs take no keyboard focus, so a press on one does not move the focus to it.
        b->set_focus_mode(FocusMode::NONE);
        标签样式(b);
        Tab按钮[i] = b;
    }

    // Created empty; the text is filled in by the rebuild from the whole bag.
    装备数量 = 弹框外观::标签(body, "装备数量", "", 20, UiColors::TEXT_DIM);
    装备数量->set_horizontal_alignment(HAlign::CENTER);

    装备滚动区 = body->add_child(new ScrollContainer("装备滚动区"));
    // Sideways scrolling is off below, so the minimum width must hold all five columns.
    装备滚动区->set_custom_minimum_size({kGridWidth, 660});
    装备滚动区->set_h_size_flags(SIZE_EXPAND_FILL);
    装备滚动区->set_horizontal_mode(ScrollMode::DISABLED);
    装备网格 = 装备滚动区->add_child(new GridContainer(kColumns, "装备网格"));
    装备网格->set_h_size_flags(SIZE_EXPAND_FILL);
    装备网格->add_theme_constant_override("h_separation", kCellGap);
    装备网格->add_theme_constant_override("v_separation", 8);

    auto* switches = body->add_child(new HBoxContainer("开关区"));
    switches->set_separation(8);
    Label* caption = 弹框外观::标签(switches, "开关标题", "自动分解", 19, UiColors::GOLD_MUTED);
    caption->set_vertical_alignment(VAlign::CENTER);
    自动分解白蓝黄 = 开关(switches, "自动分解白蓝黄", "白蓝黄橙装备");
    自动分解白色遗物 = 开关(switches, "自动分解白色遗物", "白色遗物");
    自动分解蓝色遗物 = 开关(switches, "自动分解蓝色遗物", "蓝色遗物");

    auto* batch = body->add_child(new GridContainer(2, "分解按钮区"));
    batch->add_theme_constant_override("h_separation", 10);
    batch->add_theme_constant_override("v_separation", 10);
    batch->set_h_size_flags(SIZE_EXPAND_FILL);
    分解药剂 = 分解按钮(batch, "分解药剂", Color::rgba8(0x7F, 0xE0, 0x8A));
    分解全部药剂 = 分解按钮(batch, "分解全部药剂", Color::rgba8(0x7F, 0xE0, 0x8A));
    分解红色装备 = 分解按钮(batch, "分解红色装备", Color::rgba8(0xFF, 0x6B, 0x5E));
    分解红色装备2 = 分解按钮(batch, "分解红色装备2", Color::rgba8(0xC9, 0x9B, 0xFF));

    // The title button, the area around the panel and Escape share one handler, so every way out
    // built here ends in the same hide and free.
    关闭按钮->pressed.connect(Callable(this, "_on_关闭按钮", [this] { _on_关闭按钮(); }));
    关闭区域->pressed.connect(Callable(this, "_on_关闭区域", [this] { _on_关闭按钮(); }));
    Popups::close_on_escape(this, [this] { _on_关闭按钮(); });
}

// Handlers are connected before the first build, and the bus subscription comes last, once the
// popup has a complete list to refresh.
void 装备背包弹框::_ready() {
    engine::SceneTree* tree = engine::SceneTree::instance();
    // Asked once here and kept: a press on an equipment cell reads the flag and gives up with a
    // warning when the detail scene is not registered.
    _装备详情已加载 = tree != nullptr && tree->scenes().has(修炼面板::装备详情路径);
    if (!_装备详情已加载) engine::Log::warning("[装备背包] 无法加载装备详情场景！");

    for (size_t i = 0; i < Tab列表.size(); ++i) {
        // An owned string, captured by value, because the handler runs long after this loop has
        // ended.
        const std::string key(Tab列表[i]);
        Tab按钮[i]->pressed.connect(Callable(this, "_on_" + key + "Tab", [this, key] { _切换Tab(key); }));
    }

    // The switches show the stored settings first; only a change by the player runs a handler.
    GlobalData* g = GlobalData::instance();
    // The order of this array is the number _切换开关 receives: 0 is gear, 1 white relics, 2 blue
    // relics. Reordering it without the switch there would swap the settings.
    engine::CheckButton* sws[] = {自动分解白蓝黄, 自动分解白色遗物, 自动分解蓝色遗物};
    // With no GlobalData all three read as off.
    const bool on[] = {g && g->自动分解白蓝黄开关, g && g->自动分解白色遗物开关, g && g->自动分解蓝色遗物开关};
    for (int i = 0; i < 3; ++i) {
        engine::CheckButton* sw = sws[i];
        sw->set_pressed_no_signal(on[i]);
        sw->toggled.connect(Callable(this, "_on_开关" + std::to_string(i), [this, i](bool v) { _切换开关(i, v); }));
    }

    struct 批量 {
        engine::Button* button;
        const char* text;
        std::function<void()> run;
    };
    // Captions and actions are paired here. The button called 分解红色装备2 is the relic one, so go by
    // this table and not by the member's name.
    const 批量 batches[] = {
        {分解药剂, "D.分解白蓝黄药剂", [this] { _on_分解药剂(); }},
        {分解全部药剂, "E.分解全部药剂", [this] { _on_分解全部药剂(); }},
        {分解红色装备, "F.分解红色装备", [this] { _on_分解红色装备(); }},
        {分解红色装备2, "G.分解遗物", [this] { _on_分解遗物(); }},
    };
    for (const 批量& b : batches) {
        if (b.button == nullptr) continue;
        b.button->set_text(b.text);
        b.button->pressed.connect(Callable(this, std::string("_on_") + b.text, b.run));
    }

    _切换Tab(_当前Tab);
    _订阅(true);
}

// Undoes the subscription made at the end of _ready, so the bus does not keep calling into a popup
// that has left the tree.
void 装备背包弹框::_exit_tree() { _订阅(false); }

void 装备背包弹框::_订阅(bool on) {
    EventBus* bus = EventBus::instance();
    // The flag makes repeated calls harmless: a second subscribe or unsubscribe in a row does
    // nothing.
    if (bus == nullptr || on == _已订阅) return;
    // The callable is built anew for each call, so on and off must be given the same object and
    // name for the removal to match the earlier connection.
    const Callable refresh(this, "_on_物品更新", [this] { _安排刷新(); });
    if (on) bus->on("物品更新", refresh);
    else bus->off("物品更新", refresh);
    _已订阅 = on;
}

void 装备背包弹框::_安排刷新() {
    // The events of one frame share one rebuild at its end.
    if (_刷新已安排) return;
    // Set until the deferred call runs. Three item events in a frame therefore queue one rebuild,
    // not three.
    _刷新已安排 = true;
    call_deferred([this] {
        // Cleared before the rebuild, so an event raised while it runs can schedule the next one.
        _刷新已安排 = false;
        _刷新装备列表();
    });
}

// Potions and relics match by type, the remaining tabs by slot, with 防具 standing for the slot 衣服.
bool 装备背包弹框::Tab过滤(const Dictionary& e, std::string_view tab) {
    const std::string type = e.get_string("type");
    if (!是列出类型(type)) return false;
    // 全部 covers gear with a slot and leaves out potions and relics, which have tabs of their own.
    if (tab == "全部") return 是装备类型(type) && !e.get_string("slot").empty();
    if (tab == "药剂" || tab == "遗物") return type == tab;
    const std::string slot = e.get_string("slot");
    return tab == "防具" ? slot == "衣服" : slot == tab;
}

// Counts the whole bag, not the current tab, and counts entries: a potion entry with a count of 5
// adds 1. Gear without a slot is counted here although 全部 does not list it.
std::string 装备背包弹框::数量文字(const Array& 背包) {
    int64_t gear = 0, potions = 0, relics = 0;
    for (const Variant& v : 背包) {
        if (!v.is_dict()) continue;
        const std::string type = v.dict_ref().get_string("type");
        if (是装备类型(type)) ++gear;
        else if (type == "药剂") ++potions;
        else if (type == "遗物") ++relics;
    }
    return engine::format("装备 %d/%d  药剂 %d/%d  遗物 %d/%d", gear, GlobalData::装备上限, potions, GlobalData::药剂上限,
                          relics, GlobalData::遗物上限);
}

// Highlights the chosen tab by font colour and rebuilds immediately, without waiting for the end
// of the frame.
void 装备背包弹框::_切换Tab(std::string_view key) {
    _当前Tab = std::string(key);
    for (size_t i = 0; i < Tab列表.size(); ++i) {
        if (Tab按钮[i] != nullptr) Tab按钮[i]->set_font_color(Tab列表[i] == key ? kTabOn : Color::white());
    }
    _刷新装备列表();
}

// Sorts the matching entries, gives each a cell, then drops the cells left over. Afterwards
// _装备物品列表 and the grid's children run in parallel: index i is the same entry in both.
void 装备背包弹框::_刷新装备列表() {
    ++_重建次数;
    _装备物品列表.clear();
    // The cells of the last build are filled again instead of being rebuilt: most of a
    // rebuild's cost is making and freeing their nodes. A bordered cell keeps its first border,
    // so it is taken only for an entry of its own grade.
    std::map<std::string, std::vector<格子布局*>, std::less<>> spare;
    for (Node* c : 装备网格->children()) {
        auto* cell = dynamic_cast<格子布局*>(c);
        if (cell != nullptr && !cell->is_queued_for_deletion()) spare[cell->流光品质()].push_back(cell);
    }
    // Reversed so that pop_back hands cells out in their grid order. An unchanged list then gets
    // each entry its previous cell, already in the right place.
    for (auto& [grade, cells] : spare) std::reverse(cells.begin(), cells.end());
    GlobalData* g = GlobalData::instance();
    if (g != nullptr) {
        struct 排序项 {
            int64_t rank;
            Dictionary entry;
        };
        std::vector<排序项> kept;
        for (const Variant& v : g->背包物品) {
            if (!v.is_dict() || !Tab过滤(v.dict_ref(), _当前Tab)) continue;
            kept.push_back({修炼面板::_获取装备排序值(v.dict_ref()), v.dict_ref()});
        }
        // Equal ranks keep the bag's order.
        std::stable_sort(kept.begin(), kept.end(), [](const 排序项& a, const 排序项& b) { return a.rank < b.rank; });
        _装备物品列表.reserve(kept.size());
        for (排序项& k : kept) {
            std::string grade = 特殊品质(k.entry);
            // A grade outside the three special ones is looked up among the cells without a border
            // grade.
            if (!是特殊品质(grade)) grade.clear();
            格子布局* reuse = nullptr;
            if (auto it = spare.find(grade); it != spare.end() && !it->second.empty()) {
                reuse = it->second.back();
                it->second.pop_back();
            }
            格子布局* cell = _创装备物品卡片(k.entry, reuse);
            // The list size is the next free position. With two entries placed, the third cell
            // goes to index 2, ahead of the spare cells, which drift to the end.
            装备网格->move_child(cell, static_cast<int64_t>(_装备物品列表.size()));
            _装备物品列表.push_back(std::move(k.entry));
        }
        装备数量->set_text(数量文字(g->背包物品));
    }
    // What is still in the pools has no entry on this tab. Without GlobalData that is every cell,
    // and the grid ends up empty.
    for (auto& [grade, cells] : spare) {
        for (格子布局* cell : cells) {
            // Taken out of the grid at once, so the layout and the child order are right before
            // the deferred free happens.
            装备网格->remove_child(cell);
            cell->queue_free();
        }
    }
}

// Fills the given cell, or makes and adds a new one when it is null. A new cell lands at the end
// of the grid and the caller moves it into place.
格子布局* 装备背包弹框::_创装备物品卡片(const Dictionary& 条目, 格子布局* cell) {
    const Dictionary record = 条目.get_dict("equip_data");
    const std::string grade = 特殊品质(条目);
    const Color colour =
        Color::from_html(词条数据::获取品质显示色(条目.get_string("quality", "白色"), grade), Color::white());
    std::string icon = 条目.get_string("icon");
    if (icon.empty()) icon = record.get_string("icon");
    bool found = false;
    // The level comes from the record's 等级, then its level, then the entry's level, and is 1 if
    // none is a number.
    int64_t level = 首个数值(record, {"等级", "level"}, 1, &found);
    if (!found) level = 首个数值(条目, {"level"}, 1, &found);
    // A plus of 0 stored in the record counts as found and stands; the entry's own value is read
    // only when the record has none.
    int64_t plus = 首个数值(record, {"强化等级"}, 0, &found);
    if (!found) plus = 条目.get_int("强化等级", 0);

    if (cell == nullptr) {
        cell = new 格子布局(格子布局::样式::装备);
        // A name of its own: siblings of one name would make every add search for a free one.
        cell->set_name(engine::format("格子%d", ++_格子序号));
        装备网格->add_child(cell);
    } else {
        // A reused cell still carries the handler of its previous entry; left connected, one press
        // would open that entry as well.
        cell->按下.disconnect_all();
    }
    cell->设置数据(条目.get_string("name", "未知"), 条目.get_int("count", 1), icon, colour, false, level,
                   条目.get_bool("锁定"), grade, plus);
    // Set in both directions, because a reused cell may show the mark of the entry it held before.
    if (auto* badge = cell->get_node_as<engine::Control>("new")) badge->set_visible(!条目.get_bool("已查看"));
    cell->set_mouse_filter(engine::MouseFilter::STOP);
    // The handler holds the cell weakly, so it neither keeps the cell alive nor touches one that
    // has been freed.
    const engine::Weak<格子布局> weak(cell);
    Dictionary entry = 条目;  // the live entry: the mark goes into the bag itself
    cell->按下.connect(Callable(this, "_on_格子按下", [this, weak, entry]() mutable {
        entry.set("已查看", true);
        if (格子布局* c = weak.get()) {
            if (auto* badge = c->get_node_as<engine::Control>("new")) badge->set_visible(false);
        }
        // The mark is written to storage on the press itself, before the detail opens.
        if (GlobalData* g = GlobalData::instance()) g->_保存背包分片();
        _点击装备物品(entry);
    }));
    return cell;
}

// Keeps at most one tracked detail open. Potions and relics are shown through 显示, gear through
// 显示装备详情 together with the piece worn in the same slot.
void 装备背包弹框::_点击装备物品(const Dictionary& 条目) {
    // The old detail goes at once. Its closing handler merely schedules a rebuild, which matters
    // here: a direct one would clear the press signal of the cell whose handler is still running.
    if (Node* old = _当前详情弹窗.get()) old->free();
    _当前详情弹窗 = nullptr;
    engine::SceneTree* tree = engine::SceneTree::instance();
    GlobalData* g = GlobalData::instance();
    if (tree == nullptr || g == nullptr) return;

    const std::string type = 条目.get_string("type");
    Node* popup = nullptr;
    if (type == "药剂" || type == "遗物") {
        const bool potion = type == "药剂";
        popup = tree->scenes().instantiate(potion ? 修炼面板::药剂详情路径 : 修炼面板::遗物详情路径);
        if (popup == nullptr) {
            engine::Log::warning(potion ? "[装备背包] 无法加载药剂详情场景！" : "[装备背包] 无法加载遗物详情场景！");
            return;
        }
        engine::Popups::add_to_root(popup);
        Dictionary shown = 条目;
        if (!potion) {
            // A relic is shown from a deep copy, so what the detail writes into it does not reach
            // the bag; a potion is handed over as the entry itself.
            shown = 条目.duplicate(true);
            shown.set("_背包条目_id", 条目.get_string("_背包条目_id"));
            shown.set("id", 条目.get("id"));
        }
        if (auto* entry = dynamic_cast<弹框入口*>(popup)) entry->显示(shown);
    } else {
        // The entry's own record: the lock and the ids written here stay with the piece, so the
        // detail locks through it and a piece worn from here carries them.
        Dictionary shown = 条目.get_dict("equip_data");
        // An entry without a nested record is shown from a shallow copy less its count, so the
        // fields set below go into the copy and not into the bag entry.
        if (shown.empty()) {
            shown = 条目.duplicate(false);
            shown.erase("count");
        }
        shown.set("锁定", 条目.get_bool("锁定"));
        shown.set("_背包条目_id", 条目.get_string("_背包条目_id"));
        shown.set("id", 条目.get("id"));
        // The flag is tested first, so nothing is instantiated for an unregistered scene; a failed
        // instantiation takes the same way out.
        if (!_装备详情已加载 || (popup = tree->scenes().instantiate(修炼面板::装备详情路径)) == nullptr) {
            engine::Log::warning("[装备背包] 装备详情场景未加载，无法显示装备详情！");
            return;
        }
        engine::Popups::add_to_root(popup);
        // The record's own slot: an old save may hold an entry that took a wrong one.
        const std::string slot = GlobalData::背包条目部位(条目);
        if (auto* entry = dynamic_cast<弹框入口*>(popup)) entry->显示装备详情(slot, g->已装备栏.get_dict(slot), shown);
    }
    _当前详情弹窗 = engine::Weak<Node>(popup);
    // Closing the detail refreshes the list, since the piece may have been locked, worn or
    // salvaged from there. One shot, as each popup leaves once.
    popup->tree_exiting.connect(Callable(this, "_on_详情关闭", [this] { _安排刷新(); }), engine::CONNECT_ONE_SHOT);
}

// Turning a switch on also salvages what is already in the bag; turning it off just stores the
// setting.
void 装备背包弹框::_切换开关(int 开关, bool 开启) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    const char* state = 开启 ? "开启" : "关闭";
    // The salvage runs on GlobalData at the end of the frame, so closing the popup at once
    // does not lose it.
    switch (开关) {
        case 0:
            g->自动分解白蓝黄开关 = 开启;
            engine::Log::print(engine::format("[装备背包弹框] 自动分解白蓝黄橙: %s", state));
            if (开启) g->call_deferred([] { 修炼面板::批量分解装备(Array{"白色", "蓝色", "黄色", "橙色"}); });
            break;
        case 1:
            g->自动分解白色遗物开关 = 开启;
            engine::Log::print(engine::format("[装备背包弹框] 自动分解白色遗物: %s", state));
            if (开启) g->call_deferred([g] { g->_自动分解新增白色遗物(); });
            break;
        // Number 2, the blue relics; the numbers come from the array in _ready.
        default:
            g->自动分解蓝色遗物开关 = 开启;
            engine::Log::print(engine::format("[装备背包弹框] 自动分解蓝色遗物: %s", state));
            if (开启) g->call_deferred([g] { g->_自动分解新增蓝色遗物(); });
            break;
    }
    // Stored at once: a quit before the next save of the settings would lose the switch.
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
}

engine::ConfirmationDialog* 装备背包弹框::分解确认框() const { return _确认框.get(); }

// Asks before a salvage and runs the given action when confirmed. Returns the dialog, so the
// button handlers can pass it on, while their null means there was nothing to ask.
engine::ConfirmationDialog* 装备背包弹框::_确认(std::string_view 标题, std::string_view 文字,
                                               std::function<void()> 执行) {
    using namespace engine;
    // A second batch button replaces an open question, so two confirmations cannot be pending
    // together.
    if (ConfirmationDialog* old = _确认框.get()) old->free();
    auto* dialog = add_child(new ConfirmationDialog("分解确认"));
    dialog->set_title(标题);
    dialog->set_text(文字);
    dialog->set_dialog_size({560, 0});
    dialog->ok_button()->set_text("确定分解");
    dialog->cancel_button()->set_text("取消");
    dialog->confirmed.connect(Callable(this, "_on_确定分解", std::move(执行)));
    Popups::center_on_screen_deferred(dialog->panel());
    _确认框 = Weak<ConfirmationDialog>(dialog);
    return dialog;
}

namespace {

// Counts entries, not their stack sizes, and passes over anything in the bag that is not a
// dictionary.
int64_t 计数(const Array& bag, const std::function<bool(const Dictionary&)>& pick) {
    int64_t n = 0;
    for (const Variant& v : bag) {
        if (v.is_dict() && pick(v.dict_ref())) ++n;
    }
    return n;
}

}  // namespace

// The count serves the question alone; the salvage gets the quality list and makes its own
// selection after the confirmation.
engine::ConfirmationDialog* 装备背包弹框::_on_分解药剂() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return nullptr;
    const int64_t n = 计数(g->背包物品, [](const Dictionary& e) {
        if (e.get_string("type") != "药剂") return false;
        // A potion without a quality is taken as white and so is counted.
        const std::string q = e.get_string("quality", "白色");
        return q == "白色" || q == "蓝色" || q == "黄色";
    });
    if (n == 0) {
        engine::Log::print("[分解药剂] 没有可分解的白蓝黄药剂");
        告知("没有可分解的白蓝黄药剂");
        return nullptr;
    }
    return _确认("分解白蓝黄药剂", engine::format("确定要分解全部 %d 瓶白蓝黄药剂吗？", n),
                 [] { 修炼面板::批量分解药剂(Array{"白色", "蓝色", "黄色"}); });
}

engine::ConfirmationDialog* 装备背包弹框::_on_分解全部药剂() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return nullptr;
    // No quality test here, and the action below passes an empty quality list where the other
    // potion button names three.
    const int64_t n = 计数(g->背包物品, [](const Dictionary& e) { return e.get_string("type") == "药剂"; });
    if (n == 0) {
        engine::Log::print("[分解药剂] 没有可分解的药剂");
        告知("没有可分解的药剂");
        return nullptr;
    }
    return _确认("分解全部药剂", engine::format("确定要分解全部 %d 瓶药剂吗？\n\n此操作不可逆！", n),
                 [] { 修炼面板::批量分解药剂(Array()); });
}

engine::ConfirmationDialog* 装备背包弹框::_on_分解红色装备() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return nullptr;
    const int64_t n = 计数(g->背包物品, [](const Dictionary& e) {
        if (e.get_string("type") != "装备" || e.get_bool("锁定")) return false;
        // Locked pieces are already out. A piece with one of the three special grades counts
        // whatever its plain colour is.
        return 修炼面板::提取装备品质(e) == "红色" || 是特殊品质(特殊品质(e));
    });
    if (n == 0) {
        engine::Log::print("[分解红色] 没有可分解的红色装备");
        告知("没有可分解的红色装备");
        return nullptr;
    }
    return _确认("分解红色装备",
                 engine::format("确定要分解全部 %d 件红色装备吗？\n\n此操作不可逆！红色及以上品质装备将被分解。", n),
                 [] { 修炼面板::批量分解装备(Array{"红色"}); });
}

// Locked relics are left out of the count, and _执行分解遗物 tests the lock again, because the bag may
// change while the question is open.
engine::ConfirmationDialog* 装备背包弹框::_on_分解遗物() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return nullptr;
    const int64_t n =
        计数(g->背包物品, [](const Dictionary& e) { return e.get_string("type") == "遗物" && !e.get_bool("锁定"); });
    if (n == 0) {
        engine::Log::print("[遗物分解] 没有可分解的遗物（可能均已锁定）");
        告知("没有可分解的遗物（可能均已锁定）");
        return nullptr;
    }
    return _确认("分解遗物", engine::format("确定要分解全部 %d 件未锁定的遗物吗？\n\n此操作不可逆！", n),
                 [this] { _执行分解遗物(); });
}

// Spirit stones for one relic entry. A quality other than the first three pays the top price; a
// missing one is turned into white by the caller and pays 5000.
int64_t 装备背包弹框::遗物分解价格(std::string_view 品质) {
    if (品质 == "白色遗物") return 5000;
    if (品质 == "蓝色遗物") return 10000;
    if (品质 == "黄色遗物") return 20000;
    return 50000;
}

// Scans, tests the payout, then removes, pays, saves and announces, in that order. Returns the
// number of relics salvaged, 0 when nothing was done.
int64_t 装备背包弹框::_执行分解遗物() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return 0;
    std::vector<size_t> picked;
    int64_t skipped = 0, stones = 0;
    for (size_t i = 0; i < g->背包物品.size(); ++i) {
        const Variant& v = g->背包物品[i];
        if (!v.is_dict() || v.dict_ref().get_string("type") != "遗物") continue;
        if (v.dict_ref().get_bool("锁定")) {
            ++skipped;
            continue;
        }
        picked.push_back(i);
        // Two white relics and a blue one come to 5000 + 5000 + 10000 = 20000.
        stones += 遗物分解价格(v.dict_ref().get_string("quality", "白色遗物"));
    }
    if (picked.empty()) {
        engine::Log::print(skipped > 0 ? "[遗物分解] 所有遗物均已锁定，跳过" : "[遗物分解] 没有可分解的遗物");
        return 0;
    }
    const int64_t n = static_cast<int64_t>(picked.size());
    // The payout is tested before anything goes, as every salvage does.
    if (!g->可全部放入({{"stone_001", "材料", stones}})) {
        engine::Log::print(engine::format("[分解] 遗物的分解所得无法全部放入背包，已取消分解（%d 件）", n));
        发出("提示信息", Dictionary{{"text", "背包空间不足，无法分解"}});
        return 0;
    }
    // The picked positions hold only for the bag as it was scanned, so the removal comes before
    // the payment, which may change the bag.
    g->移除背包条目(picked);
    g->增加灵石(stones);
    g->_保存背包分片();
    // Sent after the save; this popup hears it too and rebuilds its grid at the end of the frame.
    发出("物品更新", Dictionary());
    发出("装备已分解", Dictionary{{"amount", n}});
    engine::Log::print(engine::format("[遗物分解] 分解 %d 件遗物，获得 %d 灵石（跳过锁定 %d 件）", n, stones, skipped));
    return n;
}

// The i-th live cell, counted from 0 and skipping those waiting to be freed; null past the end.
格子布局* 装备背包弹框::格子(size_t i) const {
    size_t k = 0;
    for (Node* c : 装备网格->children()) {
        if (c->is_queued_for_deletion()) continue;
        if (k++ == i) return dynamic_cast<格子布局*>(c);
    }
    return nullptr;
}

void 装备背包弹框::_on_关闭按钮() {
    // Hidden at once but freed later, because this runs inside the signal of one of the popup's
    // own buttons.
    hide();
    queue_free();
}
