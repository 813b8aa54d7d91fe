/*
 * Builds the skills panel once and then redraws it from GlobalData. The constructor creates the
 * loadout slots and four empty category grids; _enter_tree fills both and subscribes to the event
 * bus, whose events rerun the matching refreshes. A list refresh replaces the grid items, while a
 * slot refresh restyles the same four panels in place. Presses on items and on the bare list have
 * separate handlers that share tap_blocked_, so a drag noticed by the scroll area also cancels an
 * item's tap. A tap or slot press ends in a popup instantiated by scene path and filled through an
 * entry interface.
 */
#include "game/主界面/功法面板.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/功法外观.h"
#include "game/主界面/功法弹框入口.h"
#include "game/主界面/功法网格项.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;

namespace {

// One category group: 类别 is compared with a skill's "category", 节点 names the group's container and
// 标题 is the heading shown above its grid.
struct 分组 {
    std::string_view 类别;
    std::string_view 节点;
    std::string_view 标题;
};
// The row index ties everything together: the constructor stores the grid of row g in grids_[g],
// and 分组网格 returns it by the same index. Row order is also the order on screen. grids_ has four
// entries, so a fifth row needs a larger array there too.
constexpr std::array<分组, 4> kGroups = {{
    {"普通攻击功法", "攻击组", "攻击功法"},
    {"主动技能", "主动组", "主动技能"},
    {"心法", "心法组", "心法"},
    {"光环功法", "光环组", "光环功法"},
}};

constexpr int kColumns = 4;

// Makes a new style box per call, so the two cards that use it do not share one.
engine::StyleBoxFlatRef 卡片样式() {
    auto s = engine::StyleBoxFlat::make_rounded(Color(0.07, 0.08, 0.12, 0.96), 14, 2,
                                                Color(0.788, 0.655, 0.361, 0.45));
    s->set_content_margin_all(14);
    return s;
}

// An empty slot keeps its own hue but is faded, background to 0.4 alpha and border to 0.3, so the
// slots stay distinguishable before anything is equipped.
engine::StyleBoxFlatRef 槽样式(int64_t 序号, bool 已装备) {
    功法外观::槽位配色 c = 功法外观::槽位颜色(序号);
    if (!已装备) {
        c.背景 = c.背景.with_alpha(0.4);
        c.边框 = c.边框.with_alpha(0.3);
    }
    auto s = engine::StyleBoxFlat::make_rounded(c.背景, 10, 2, c.边框);
    s->set_content_margin_all(8);
    return s;
}

constexpr auto* 文字 = &功法外观::文字;

}  // namespace

void 功法面板::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 功法面板(); });
    功法网格项::注册场景();
}

// Creates only the fixed node tree; no skill data is read here. scroll_, list_, grids_ and slots_
// are set for the panel's whole life, and later refreshes rely on them.
功法面板::功法面板() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    add_child(new ColorRect("背景", Color(0.04, 0.05, 0.08)))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);

    // The loadout across the top; the catalogue fills the rest.
    auto* equip = add_child(new PanelContainer("功法装备卡片"));
    equip->set_style(卡片样式());
    equip->set_anchors_preset(LayoutPreset::TOP_WIDE);
    equip->set_offset(SIDE_LEFT, 16);
    equip->set_offset(SIDE_RIGHT, -16);
    equip->set_offset(SIDE_TOP, 16);
    // The loadout card spans y 16 to 266. The catalogue card below starts at 16 + 250 + 14 = 280,
    // which leaves a 14 px gap, so a change of the 250 has to be made in both places.
    equip->set_offset(SIDE_BOTTOM, 16 + 250);
    auto* heading = 文字(equip, "标题", "已装备功法", 24, UiColors::GOLD_MUTED);
    heading->set_v_size_flags(SIZE_SHRINK_BEGIN);
    auto* slots = equip->add_child(new HBoxContainer("装备容器"));
    slots->set_v_size_flags(SIZE_SHRINK_END);
    slots->set_separation(12);
    // slots_ has four entries and _建立槽位 indexes it unchecked, so 功法槽位数 must not exceed 4.
    for (int64_t i = 0; i < GlobalData::功法槽位数; ++i) _建立槽位(slots, i);

    auto* card = add_child(new PanelContainer("功法卡片"));
    card->set_style(卡片样式());
    card->set_anchors_preset(LayoutPreset::FULL_RECT);
    card->set_offset(SIDE_LEFT, 16);
    card->set_offset(SIDE_RIGHT, -16);
    card->set_offset(SIDE_TOP, 16 + 250 + 14);
    card->set_offset(SIDE_BOTTOM, -16);
    scroll_ = card->add_child(new ScrollContainer("功法滚动"));
    list_ = scroll_->add_child(new VBoxContainer("功法容器"));
    list_->set_separation(18);
    for (size_t g = 0; g < kGroups.size(); ++g) {
        auto* group = list_->add_child(new VBoxContainer(kGroups[g].节点));
        group->set_separation(10);
        文字(group, "标题", kGroups[g].标题, 22, UiColors::GOLD_MUTED);
        grids_[g] = group->add_child(new GridContainer(kColumns, "网格"));
        grids_[g]->add_theme_constant_override("h_separation", 10);
        grids_[g]->add_theme_constant_override("v_separation", 10);
    }
    // The bare-list gesture. The scroll area's own drag starts past its dead zone and takes the
    // motions after it, so its start also marks the list as dragged.
    scroll_->add_gui_input_handler(this, [this](const InputEvent& e) { _列表输入(e); });
    scroll_->scroll_started.connect(Callable(this, "_列表开始拖动", [this] {
        list_drag_ = true;
        tap_blocked_ = true;
    }));
}

// Fills slots_[序号] with the slot's nodes and leaves it in the empty look. 序号 counts from 0 while
// the node names count from 1, so index 0 becomes "槽1".
void 功法面板::_建立槽位(engine::Control* 容器, int64_t 序号) {
    using namespace engine;
    槽位& s = slots_[static_cast<size_t>(序号)];
    s.面板 = 容器->add_child(new PanelContainer(format("槽%d", 序号 + 1)));
    s.面板->set_h_size_flags(SIZE_EXPAND_FILL);
    s.面板->set_custom_minimum_size({0, 184});
    auto* kind = 文字(s.面板, "类别", GlobalData::功法槽位名称(序号), 17, UiColors::TEXT_DIM);
    kind->set_h_size_flags(SIZE_SHRINK_CENTER);
    kind->set_v_size_flags(SIZE_SHRINK_BEGIN);
    kind->set_mouse_filter(MouseFilter::IGNORE);
    s.图标 = s.面板->add_child(new 替身图标("图标"));
    s.图标->set_mouse_filter(MouseFilter::IGNORE);
    s.图标->set_custom_minimum_size({84, 84});
    s.图标->set_h_size_flags(SIZE_SHRINK_CENTER);
    s.图标->set_v_size_flags(SIZE_SHRINK_CENTER);
    s.名称 = 文字(s.面板, "名称", "未装备", 19, 功法外观::未装备色);
    s.名称->set_horizontal_alignment(HAlign::CENTER);
    s.名称->set_text_overrun(TextOverrun::ELLIPSIS);
    s.名称->set_v_size_flags(SIZE_SHRINK_END);
    // One press handler for the panel's whole life; refreshing only switches it on or off.
    s.面板->add_gui_input_handler(this, [this, 序号](const InputEvent& e) {
        if (!e.is_left_press()) return;
        // Read at press time, so the handler follows the latest refresh although it captured only
        // the index.
        if (!slots_[static_cast<size_t>(序号)].可点击) return;
        accept_event();
        _已装备槽点击(序号);
    });
    _应用槽位样式(序号, false);
}

// Switches frame, cursor and clickability together, so a slot looks pressable exactly when it is.
// Only the empty look is complete here; for a filled slot the caller must still set the name, its
// colour and the icon, as _刷新已装备功法 does.
void 功法面板::_应用槽位样式(int64_t 序号, bool 已装备) {
    槽位& s = slots_[static_cast<size_t>(序号)];
    s.面板->set_style(槽样式(序号, 已装备));
    s.可点击 = 已装备;
    s.面板->set_default_cursor_shape(已装备 ? engine::CursorShape::POINTING_HAND : engine::CursorShape::ARROW);
    if (!已装备) {
        s.图标->set_visibility(engine::Visibility::HIDDEN);
        s.名称->set_text("未装备");
        s.名称->set_font_color(功法外观::未装备色);
    }
}

void 功法面板::_enter_tree() {
    scroll_->set_horizontal_mode(engine::ScrollMode::DISABLED);
    scroll_->set_vertical_mode(engine::ScrollMode::AUTO);
    scroll_->set_dead_zone(列表拖动死区);
    // Both refreshes run on every entry because the panel hears no events while it is outside the
    // tree; whatever changed meanwhile is picked up here.
    _生成功法列表();
    _刷新已装备功法();
    if (EventBus* bus = EventBus::instance()) {
        bus->on("功法已装备", Callable::method(this, "_功法已装备", &功法面板::_功法已装备));
        bus->on("功法已升级", Callable::method(this, "_功法已升级", &功法面板::_功法已升级));
        bus->on("功法已解锁", Callable::method(this, "_功法已解锁", &功法面板::_功法已解锁));
    }
}

// Mirrors the three subscriptions of _enter_tree with the same names and methods. An event added
// there has to be removed here as well.
void 功法面板::_exit_tree() {
    if (EventBus* bus = EventBus::instance()) {
        bus->off("功法已装备", Callable::method(this, "_功法已装备", &功法面板::_功法已装备));
        bus->off("功法已升级", Callable::method(this, "_功法已升级", &功法面板::_功法已升级));
        bus->off("功法已解锁", Callable::method(this, "_功法已解锁", &功法面板::_功法已解锁));
    }
}

// Equipping changes neither levels nor locks, so only the slots are redrawn and the list keeps its
// scroll position.
void 功法面板::_功法已装备(const Variant&) {
    if (!is_inside_tree()) return;
    _刷新已装备功法();
}

// A level is shown in the grid and in the slots, so both are redrawn. The list rebuild also
// scrolls back to the top.
void 功法面板::_功法已升级(const Variant&) {
    if (!is_inside_tree()) return;
    _生成功法列表();
    _刷新已装备功法();
}

// The unlocked skill has to move ahead of the locked ones in its grid, which takes a full list
// rebuild; the slots are not affected.
void 功法面板::_功法已解锁(const Variant&) {
    if (!is_inside_tree()) return;
    _生成功法列表();
}

engine::GridContainer* 功法面板::分组网格(std::string_view 类别) const {
    for (size_t g = 0; g < kGroups.size(); ++g)
        if (kGroups[g].类别 == 类别) return grids_[g];
    return nullptr;
}

// The level goes into a duplicate, so the catalogue entry itself stays unchanged. Example: a
// catalogue level of 1 and a learned entry with the same id at level 7 give 7; a learned entry
// without a level gives 1. The first learned entry with the id decides.
Dictionary 功法面板::展示记录(const Dictionary& 目录项, bool 已解锁) {
    Dictionary shown = 目录项.duplicate(true);
    if (!已解锁) return shown;
    int64_t level = 目录项.get_int("level", 1);
    const std::string id = 目录项.get_string("id");
    if (GlobalData* gd = GlobalData::instance()) {
        for (const Variant& v : gd->已学习功法) {
            if (!v.is_dict() || v.dict_ref().get_string("id") != id) continue;
            level = v.dict_ref().get_int("level", level);
            break;
        }
    }
    shown.set("level", level);
    return shown;
}

// Needs both the player level and the materials. A missing "req_level" counts as 1, and a skill
// without unlock materials passes on level alone. Without GlobalData the answer is no.
bool 功法面板::_可解锁(const Dictionary& 功法) const {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    if (!gd->检查等级是否满足(功法.get_int("req_level", 1))) return false;
    const Dictionary materials = 功法.get_dict("unlock_materials");
    return materials.empty() || gd->检查解锁材料是否足够(materials);
}

void 功法面板::_生成功法列表() {
    if (list_ == nullptr || scroll_ == nullptr) return;
    scroll_->set_scroll_vertical(0);
    // A press in flight belongs to an item that goes now.
    pending_ = Dictionary();
    pressed_item_ = {};
    item_drag_ = false;
    for (engine::GridContainer* grid : grids_) {
        // Iterates over a copy of the child list, because remove_child changes the original.
        // Detaching at once leaves the grid empty for the new items, whenever the queued deletion
        // takes place.
        const std::vector<engine::Node*> items = grid->children();
        for (engine::Node* n : items) {
            grid->remove_child(n);
            n->queue_free();
        }
    }
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;

    // Collected in two passes because a grid shows items in the order they are added: unlocked
    // skills go in first, and each part keeps the catalogue order. An entry without "enabled"
    // counts as enabled.
    Array unlocked;
    Array locked;
    for (const Variant& v : gd->全部功法数据) {
        if (!v.is_dict()) continue;
        const Dictionary& skill = v.dict_ref();
        if (!skill.get_bool("enabled", true)) continue;
        if (gd->检查功法解锁(skill.get_string("id"))) unlocked.push_back(展示记录(skill, true));
        else locked.push_back(展示记录(skill, false));
    }
    for (const Variant& v : unlocked) _创建功法项(v.dict_ref(), true);
    for (const Variant& v : locked) _创建功法项(v.dict_ref(), false);
}

功法网格项* 功法面板::_创建功法项(const Dictionary& 功法, bool 已解锁) {
    engine::GridContainer* grid = 分组网格(功法.get_string("category"));
    // A skill whose category matches none of the four groups gets no item and so does not appear
    // in the list.
    if (grid == nullptr) return nullptr;
    auto* item = grid->add_child(new 功法网格项());
    item->记录 = 功法;
    item->已解锁 = 已解锁;

    auto own = std::dynamic_pointer_cast<engine::StyleBoxFlat>(item->get_theme_stylebox("panel"));
    // Recolouring works on a copy, so a style box shared through the theme is not altered for
    // other items. If the theme's box is not a flat one, the cast gives null and the item's
    // default style is used.
    engine::StyleBoxFlatRef normal = own ? own->copy() : 功法网格项::默认样式();
    if (已解锁) {
        item->普通样式 = normal;
        item->按下样式 = normal->copy();
        item->按下样式->set_bg_color(Color(0.14, 0.2, 0.32));
        item->按下样式->set_border_color(Color(0.788, 0.655, 0.361, 0.8));
    } else {
        normal->set_bg_color(Color(0.05, 0.08, 0.15));
        normal->set_border_color(Color(0.2, 0.2, 0.25, 0.5));
        item->普通样式 = normal;
        // A locked item uses one style for both states, so pressing it shows no change of frame,
        // though a tap still opens its detail.
        item->按下样式 = normal;
    }
    item->显示按下(false);

    const std::string name = 功法.get_string("name");
    const std::string quality = 功法.get_string("quality");
    if (已解锁) {
        item->图标->设置(功法.get_string("icon"), 功法外观::品质颜色(quality).lerp(Color(0.1, 0.1, 0.15), 0.55),
                          替身图::缩写(name));
    } else {
        item->图标->设置("", Color(0.3, 0.3, 0.3), 替身图::缩写(name));
        item->图标->set_modulate(Color(0.3, 0.3, 0.3));
    }
    item->名称->set_text(name);
    item->名称->set_font_color(已解锁 ? 功法外观::品质颜色(quality) : 功法外观::锁定灰);
    item->等级->set_text(format("Lv.%d", 功法.get_int("level", 1)));
    item->等级->set_font_color(已解锁 ? 功法外观::等级色 : 功法外观::锁定灰);
    item->可解锁标签->set_visible(!已解锁 && _可解锁(功法));

    item->add_gui_input_handler(this, [this, item](const engine::InputEvent& e) { _项输入(item, e); });
    return item;
}

// Runs one item's gesture from press to release. The press stores the record, the item's id and
// the start point; motion may turn it into a drag; the release opens the detail if it is still a
// tap.
void 功法面板::_项输入(功法网格项* 项, const engine::InputEvent& e) {
    if (e.is_mouse_button() && e.button == engine::MouseButton::LEFT) {
        accept_event();
        if (e.pressed) {
            pending_ = 项->记录;
            pressed_item_ = 项->id();
            item_press_ = e.global_position;
            item_drag_ = false;
            // A release does not clear this flag, so the press must, or the drag before it would
            // swallow the new tap.
            tap_blocked_ = false;
            项->显示按下(true);
            return;
        }
        // A tap needs no drag on either side, a record still pending and a release on the pressed
        // item. A list rebuild during the press clears record and id, so its release opens
        // nothing.
        const bool tap = !item_drag_ && !tap_blocked_ && !pending_.empty() && pressed_item_ == 项->id();
        const Dictionary skill = pending_;
        pending_ = Dictionary();
        pressed_item_ = {};
        item_drag_ = false;
        项->显示按下(false);
        if (tap) _打开功法详情(skill);
        return;
    }
    if (!e.is_mouse_motion() || (e.button_mask & engine::MOUSE_MASK_LEFT) == 0) return;
    if (pressed_item_ != 项->id()) return;
    accept_event();
    if (!item_drag_) {
        // Straight-line distance from the press point: a move of (3, 4) is 5 px and stays a tap,
        // (5, 5) is about 7.07 px and becomes a drag. After that the check is skipped, so moving
        // back does not restore the tap.
        if ((e.global_position - item_press_).length() <= 点击阈值) return;
        item_drag_ = true;
        tap_blocked_ = true;
        pending_ = Dictionary();
        项->显示按下(false);
    }
    _滚动列表(e.relative.y);
}

// Press and release both clear the drag flags; only a press moves the start point. Motion here
// just marks the drag and scrolls nothing itself.
void 功法面板::_列表输入(const engine::InputEvent& e) {
    if (e.is_mouse_button() && e.button == engine::MouseButton::LEFT) {
        list_drag_ = false;
        tap_blocked_ = false;
        if (e.pressed) list_press_ = e.global_position;
        return;
    }
    if (!e.is_mouse_motion() || (e.button_mask & engine::MOUSE_MASK_LEFT) == 0) return;
    if (!list_drag_ && (e.global_position - list_press_).length() > 点击阈值) {
        list_drag_ = true;
        tap_blocked_ = true;
    }
}

// Subtracting makes the content follow the pointer: at scroll 100, a motion of -12.5 gives 112.5,
// cut to 112. The result stays between 0 and the largest scroll offset.
void 功法面板::_滚动列表(double 垂直变化) {
    if (scroll_ == nullptr) return;
    const double max = scroll_->max_scroll().y;
    const double to = std::clamp(std::trunc(scroll_->scroll_vertical() - 垂直变化), 0.0, max);
    scroll_->set_scroll_vertical(to);
}

// An entry counts as filled only if it is a dictionary with a non-empty id. The loop is bounded by
// both arrays, so a shorter loadout leaves the remaining slots as they were.
void 功法面板::_刷新已装备功法() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || slots_[0].面板 == nullptr) return;
    const size_t n = std::min<size_t>(gd->已装备功法.size(), slots_.size());
    for (size_t i = 0; i < n; ++i) {
        const Variant& v = gd->已装备功法[i];
        const bool filled = v.is_dict() && !v.dict_ref().get_string("id").empty();
        _应用槽位样式(static_cast<int64_t>(i), filled);
        if (!filled) continue;
        const Dictionary& skill = v.dict_ref();
        槽位& s = slots_[i];
        const std::string name = skill.get_string("name");
        const int64_t level = skill.get_int("level", 1);
        // Level 1 is left out: level 1 shows the bare name, level 3 shows the name followed by
        // "Lv.3".
        s.名称->set_text(level > 1 ? format("%s Lv.%d", name, level) : name);
        s.名称->set_font_color(Color(1, 1, 1));
        const std::string icon = skill.get_string("icon");
        s.图标->设置(icon, 功法外观::槽位颜色(static_cast<int64_t>(i)).边框.with_alpha(1).lerp(Color(0.1, 0.1, 0.12), 0.45),
                      替身图::缩写(name));
        // Only a packaged picture shows; a stand-in tile keeps the slot readable otherwise.
        s.图标->set_visibility(engine::Visibility::VISIBLE);
    }
}

// Checks the range and the entry again instead of relying on 可点击, since it is public and can be
// called with any index.
void 功法面板::_已装备槽点击(int64_t 槽位) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || 槽位 < 0 || static_cast<size_t>(槽位) >= gd->已装备功法.size()) return;
    Variant& v = gd->已装备功法[static_cast<size_t>(槽位)];
    if (!v.is_dict() || v.dict_ref().get_string("id").empty()) return;
    _打开功法修改弹框(v.dict_ref(), 槽位);
}

// The popup goes under the root first and gets the skill afterwards. It is reached through 功法详情入口,
// so the panel does not depend on the popup's class. Without a tree or a scene instance nothing
// opens.
void 功法面板::_打开功法详情(const Dictionary& 功法) {
    engine::SceneTree* tree = this->tree();
    if (tree == nullptr) return;
    engine::Node* popup = tree->scenes().instantiate(详情场景);
    if (popup == nullptr) return;
    engine::Popups::add_to_root(popup);
    if (auto* entry = popup->as<功法详情入口>()) entry->展示功法(功法);
    else engine::Log::warning(format("[功法面板] %s 不是功法详情弹框", 详情场景));
}

void 功法面板::_打开功法修改弹框(const Dictionary& 功法, int64_t 槽位) {
    engine::SceneTree* tree = this->tree();
    if (tree == nullptr) return;
    engine::Node* popup = tree->scenes().instantiate(修改弹框场景);
    if (popup == nullptr) return;
    engine::Popups::add_to_root(popup);
    if (auto* entry = popup->as<功法修改入口>()) entry->展示功法(功法, 槽位);
    else engine::Log::warning(format("[功法面板] %s 不是功法修改弹框", 修改弹框场景));
}
