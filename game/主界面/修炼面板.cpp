/*
 * Builds the character panel in its constructor and fills it from GlobalData's 已装备栏, which is read
 * again on each refresh and each slot press. _ready fills the slots and the nickname and
 * subscribes to the event bus; from then on item and talent events lead through 安排刷新 to one
 * deferred _刷新面板, and power events show the toast. Popups come from the registry by path and are
 * held by weak handles, so one that frees itself leaves no dangling pointer. A rename goes from
 * the dialog through 校验昵称 into GlobalData, then to the save shard and out as an event.
 */
#include "game/主界面/修炼面板.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/启动页面外观.h"
#include "game/主界面/人物属性表.h"
#include "game/主界面/弹框入口.h"
#include "game/主界面/灵宠卡片.h"
#include "game/主界面/装备槽条目.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Node;
using engine::Variant;
using C = engine::UiColors;

namespace {

constexpr Color kNameColour = Color::rgba8(0xF2, 0xC9, 0x5C);
constexpr Color kNameHover = Color::rgba8(0xFF, 0xE8, 0xA0);
constexpr Color kGain = Color(1.0f, 0.85f, 0.3f, 1.0f);
constexpr Color kLoss = Color(1.0f, 0.4f, 0.4f, 1.0f);

// The hero's figure between the two columns: a robed silhouette drawn from shapes, since the
// game ships no portrait.
class 人物形象 : public engine::Control {
public:
    人物形象() : Control("人物形象") {
        // A fixed width and no minimum height: the two slot columns beside it share the rest of
        // the width.
        set_custom_minimum_size({150, 0});
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }

protected:
    // All points are fractions of the control's size. At 150 by 500, cx is 75, top 60 and h 400,
    // so the robe runs from y 156 to 460 and the head is centred at y 112 with radius 18. Later
    // shapes cover earlier ones, so the glow comes first; its two faint circles overlap and look
    // brighter in the middle.
    void _draw() override {
        const engine::Vec2 s = size();
        const double cx = s.x * 0.5;
        const double top = s.y * 0.12;
        const double h = s.y * 0.8;
        draw_circle({cx, top + h * 0.55}, s.x * 0.46, Color(0.95f, 0.8f, 0.35f, 0.07f));
        draw_circle({cx, top + h * 0.55}, s.x * 0.34, Color(0.95f, 0.8f, 0.35f, 0.07f));
        const Color robe = Color::rgba8(0x3A, 0x4E, 0x6E);
        const Color trim = Color::rgba8(0xC9, 0xA7, 0x5C);
        draw_polygon({{cx - s.x * 0.12, top + h * 0.24}, {cx + s.x * 0.12, top + h * 0.24},
                      {cx + s.x * 0.36, top + h}, {cx - s.x * 0.36, top + h}},
                     robe);
        draw_line({cx, top + h * 0.26}, {cx, top + h}, trim, 2.0);
        draw_line({cx - s.x * 0.3, top + h * 0.98}, {cx + s.x * 0.3, top + h * 0.98}, trim, 3.0);
        draw_circle({cx, top + h * 0.13}, s.x * 0.12, Color::rgba8(0xE8, 0xD2, 0xB0));
        draw_circle({cx, top + h * 0.02}, s.x * 0.06, Color::rgba8(0x22, 0x22, 0x2A));
    }
};

void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}


void 主按钮样式(engine::Button* b) {
    b->add_theme_stylebox_override("normal", engine::StyleBoxFlat::make_rounded(Color::rgba8(0x3A, 0x2E, 0x14), 12, 2, C::GOLD_MUTED));
    b->add_theme_stylebox_override("hover", engine::StyleBoxFlat::make_rounded(Color::rgba8(0x4A, 0x3B, 0x1A), 12, 2, C::GOLD));
    b->add_theme_stylebox_override("pressed", engine::StyleBoxFlat::make_rounded(Color::rgba8(0x2A, 0x21, 0x0E), 12, 2, C::GOLD));
    b->set_font_size(24);
    b->set_font_color(C::GOLD);
    b->set_custom_minimum_size({0, 64});
    b->set_h_size_flags(engine::SIZE_EXPAND_FILL);
}

// Control codes below 0x20, DEL and the 0x80 to 0x9F block, the Unicode line and paragraph
// separators, and U+FFFD, the replacement character that stands for text lost in decoding.
bool 是控制字符(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFFFD; }

}  // namespace

修炼面板::修炼面板() : Control("修炼面板") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* back = add_child(new ColorRect("背景", Color::rgba8(0x12, 0x14, 0x1B)));
    back->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    back->set_mouse_filter(MouseFilter::IGNORE);

    auto* margin = add_child(new MarginContainer("边距"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(20, 16, 20, 16);
    margin->set_mouse_filter(MouseFilter::IGNORE);
    auto* page = margin->add_child(new VBoxContainer("内容"));
    page->set_separation(14);

    // Nickname: a press opens the rename dialog.
    昵称 = 启动页面外观::文字(page, "昵称", "", 34, kNameColour);
    昵称->set_horizontal_alignment(HAlign::CENTER);
    昵称->set_outline(2, Color(0.2f, 0.1f, 0, 1));
    昵称->set_mouse_filter(MouseFilter::STOP);
    昵称->set_default_cursor_shape(CursorShape::POINTING_HAND);
    auto* hint = 启动页面外观::文字(page, "昵称提示", "点击昵称可修改", 16, C::TEXT_DIM);
    hint->set_horizontal_alignment(HAlign::CENTER);

    // The worn equipment: two columns with the hero between them.
    auto* gear = page->add_child(new HBoxContainer("装备区"));
    gear->set_separation(8);
    左侧槽列 = gear->add_child(new VBoxContainer("左侧槽列"));
    左侧槽列->set_separation(10);
    左侧槽列->set_h_size_flags(SIZE_EXPAND_FILL);
    gear->add_child(new 人物形象());
    右侧槽列 = gear->add_child(new VBoxContainer("右侧槽列"));
    右侧槽列->set_separation(10);
    右侧槽列->set_h_size_flags(SIZE_EXPAND_FILL);

    auto* small = page->add_child(new HBoxContainer("药剂遗物区"));
    small->set_separation(10);
    药剂槽[0] = 小槽(small, "药剂槽1", "药剂");
    药剂槽[1] = 小槽(small, "药剂槽2", "药剂");
    遗物槽 = 小槽(small, "遗物槽", "遗物");

    auto* buttons = page->add_child(new HBoxContainer("按钮区"));
    buttons->set_separation(16);
    属性按钮 = buttons->add_child(new Button("属性按钮", "人物属性"));
    打开背包按钮 = buttons->add_child(new Button("打开背包按钮", "装备背包"));
    主按钮样式(属性按钮);
    主按钮样式(打开背包按钮);

    auto* pets = 启动页面外观::文字(page, "灵宠标题", "灵宠", 22, C::GOLD_MUTED);
    pets->set_horizontal_alignment(HAlign::LEFT);
    灵宠 = page->add_child(new 灵宠卡片());

    // The power toast stands over the top of the panel.
    战力变化提示 = add_child(new PanelContainer("战力变化提示"));
    auto toast = StyleBoxFlat::make_rounded(Color(0.05f, 0.05f, 0.08f, 0.88f), 12, 1, C::GOLD_MUTED);
    toast->set_content_margin_all(14);
    战力变化提示->set_style(toast);
    战力变化提示->set_anchors_and_offsets_preset(LayoutPreset::CENTER_TOP);
    战力变化提示->set_h_grow_direction(GrowDirection::BOTH);
    战力变化提示->set_offset(SIDE_TOP, 96);
    战力变化提示->set_mouse_filter(MouseFilter::IGNORE);
    提示文字 = 启动页面外观::文字(战力变化提示, "提示文字", "", 28, kGain);
    提示文字->set_outline(2, Color(0, 0, 0, 0.8f));
    战力变化提示->set_visible(false);
    自动隐藏计时 = 战力变化提示->add_child(new Timer("自动隐藏计时"));
    自动隐藏计时->set_one_shot(true);
    自动隐藏计时->set_wait_time(战力提示时长);
    自动隐藏计时->timeout.connect(Callable(this, "_on_提示到时", [this] { 战力变化提示->set_visible(false); }));

    // Slot rows are made once; the presses read the record again when they come.
    for (int i = 0; i < 6; ++i) {
        auto* row = new 装备槽条目();
        row->set_name(engine::format("%s槽", 装备槽位[i]));
        (i < 3 ? 左侧槽列 : 右侧槽列)->add_child(row);
        const std::string slot = 装备槽位[i];
        row->add_gui_input_handler(this, [this, slot](const InputEvent& e) {
            if (e.is_pointer_press()) _on_槽位按下(slot);
        });
    }
    for (int i = 0; i < 2; ++i) {
        // 药剂1 and 药剂2 are the keys of the potions in 已装备栏, so the index is moved up by one.
        const std::string slot = engine::format("药剂%d", i + 1);
        药剂槽[i]->add_gui_input_handler(this, [this, slot](const InputEvent& e) {
            if (e.is_pointer_press()) _on_槽位按下(slot);
        });
    }
    遗物槽->add_gui_input_handler(this, [this](const InputEvent& e) {
        if (e.is_pointer_press()) _on_槽位按下("遗物");
    });
    已建槽_ = true;

    属性按钮->pressed.connect(Callable(this, "_on_属性按钮", [this] { _on_属性按钮(); }));
    打开背包按钮->pressed.connect(Callable(this, "_on_打开背包按钮", [this] { _on_打开背包按钮(); }));
    昵称->add_gui_input_handler(this, [this](const InputEvent& e) {
        if (e.is_pointer_press()) _on_昵称按下();
    });
    昵称->mouse_entered.connect(Callable(this, "_on_昵称悬停", [this] { 昵称->set_font_color(kNameHover); }));
    昵称->mouse_exited.connect(Callable(this, "_on_昵称离开", [this] { 昵称->set_font_color(kNameColour); }));
}

// Node names are built from the prefix, for example 行/文字/药剂名称, and 填充小槽 finds the parts again by
// the same paths. Renaming a node here means changing the path there.
engine::PanelContainer* 修炼面板::小槽(engine::Control* parent, std::string_view name, std::string_view prefix) {
    using namespace engine;
    auto* slot = parent->add_child(new PanelContainer(name));
    auto style = StyleBoxFlat::make_rounded(C::PANEL_LIGHT, 10, 1, C::LINE);
    style->set_content_margin_all(8);
    slot->set_style(style);
    slot->set_h_size_flags(SIZE_EXPAND_FILL);
    slot->set_custom_minimum_size({0, 80});
    auto* row = slot->add_child(new HBoxContainer("行"));
    row->set_separation(8);
    装备槽条目::图标槽(row, engine::format("%s图标", prefix), 56);
    auto* text = row->add_child(new VBoxContainer("文字"));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_v_size_flags(SIZE_SHRINK_CENTER);
    for (std::string_view part : {"名称", "品质"}) {
        auto* l = text->add_child(new Label(engine::format("%s%s", prefix, part), ""));
        l->set_font_size(part == "名称" ? 19 : 15);
        l->set_text_overrun(TextOverrun::ELLIPSIS);
    }
    // Runs last, once the children exist. They then ignore the pointer, and a press on them
    // reaches the frame, where the constructor puts the handler.
    装备槽条目::子控件忽略指针(slot);
    return slot;
}

void 修炼面板::_ready() {
    _刷新面板();
    刷新昵称();
    订阅(true);
}

// Leaving the tree takes the handlers off the bus, so its events no longer reach a panel that is
// not on screen.
void 修炼面板::_exit_tree() { 订阅(false); }

void 修炼面板::订阅(bool on) {
    EventBus* bus = EventBus::instance();
    // 已订阅_ makes a repeated call do nothing, so a handler is neither added twice nor taken off
    // without having been added. With no bus the flag stays as it is.
    if (bus == nullptr || on == 已订阅_) return;
    const Callable refresh(this, "_on_物品更新", [this] { 安排刷新(); });
    const Callable talent(this, "_on_天赋升级", [this] { 安排刷新(); });
    const Callable power(this, "_on_战力变化提示", [this](Dictionary d) { _on_战力变化(d); });
    if (on) {
        bus->on("物品更新", refresh);
        bus->on("天赋升级", talent);
        bus->on("战力变化提示", power);
    } else {
        bus->off("物品更新", refresh);
        bus->off("天赋升级", talent);
        bus->off("战力变化提示", power);
    }
    已订阅_ = on;
}

void 修炼面板::安排刷新() {
    // Events of one frame share the one refresh at its end.
    if (刷新已安排_) return;
    刷新已安排_ = true;
    call_deferred([this] {
        // Cleared before the refresh, so that a request raised during it is scheduled again and
        // not lost.
        刷新已安排_ = false;
        _刷新面板();
    });
}

// Tries the left column, then the right. A name that is not one of 装备槽位, such as 药剂1, gives null.
装备槽条目* 修炼面板::槽位条目(std::string_view 槽位) const {
    for (engine::VBoxContainer* column : {左侧槽列, 右侧槽列}) {
        if (auto* row = column->get_node_as<装备槽条目>(engine::format("%s槽", 槽位))) return row;
    }
    return nullptr;
}

void 修炼面板::填充小槽(engine::PanelContainer* 槽, std::string_view 前缀, const Dictionary& 物品,
                      std::string_view 默认名) {
    const std::string p(前缀);
    auto* icon = 槽->get_node_as<替身图标>("行/" + p + "图标框/" + p + "图标");
    auto* name = 槽->get_node_as<Label>("行/文字/" + p + "名称");
    auto* quality = 槽->get_node_as<Label>("行/文字/" + p + "品质");
    装备槽条目::填充(物品, 默认名, icon, name, quality, nullptr);
}

void 修炼面板::_刷新面板() {
    GlobalData* g = GlobalData::instance();
    // Without GlobalData the dictionary is empty and the slots are still filled, each from an
    // empty record, so no earlier item is left standing.
    const Dictionary worn = g != nullptr ? g->已装备栏 : Dictionary();
    for (const char* slot : 装备槽位) {
        if (装备槽条目* row = 槽位条目(slot)) row->设置数据(slot, worn.get_dict(slot));
    }
    for (int i = 0; i < 2; ++i) {
        填充小槽(药剂槽[i], "药剂", worn.get_dict(engine::format("药剂%d", i + 1)), engine::format("药剂槽%d", i + 1));
    }
    填充小槽(遗物槽, "遗物", worn.get_dict("遗物"), "遗物槽");
}

void 修炼面板::刷新昵称() {
    GlobalData* g = GlobalData::instance();
    昵称->set_text(g != nullptr ? g->玩家.玩家名称 : std::string(SaveManager::默认角色名));
}

Node* 修炼面板::打开弹框(std::string_view 路径) {
    engine::SceneTree* tree = engine::SceneTree::instance();
    if (tree == nullptr) return nullptr;
    Node* popup = tree->scenes().instantiate(路径);
    if (popup == nullptr) return nullptr;
    engine::Popups::add_to_root(popup);
    return popup;
}

void 修炼面板::关闭弹框(engine::Weak<Node>& 弹框) {
    // Freed now, not at the end of the frame: the new one takes its name under the root.
    if (Node* old = 弹框.get()) old->free();
    弹框 = nullptr;
}

// The record is read at press time, and an empty slot opens nothing. The name then picks the
// scene: 遗物 the relic detail, a name starting with 药剂 the potion detail, any other the equipment
// detail. 药剂2, for example, opens 药剂详情路径 and is told its slot.
void 修炼面板::_on_槽位按下(std::string_view 槽位) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    const Dictionary record = g->已装备栏.get_dict(槽位);
    if (record.empty()) return;
    const std::string slot(槽位);
    const bool relic = slot == "遗物";
    // The relic detail has a handle of its own, so opening it leaves an equipment or potion detail
    // standing; those two share a handle and replace each other.
    engine::Weak<Node>& held = relic ? 遗物详情_ : 详情弹框_;
    关闭弹框(held);
    const bool potion = engine::str::begins_with(slot, "药剂");
    Node* popup = 打开弹框(relic ? 遗物详情路径 : potion ? 药剂详情路径 : 装备详情路径);
    if (popup == nullptr) return;
    held = engine::Weak<Node>(popup);
    if (relic || potion) {
        // The slots may have changed behind the detail; refresh once when it goes.
        popup->tree_exiting.connect(Callable(this, "_on_详情关闭", [this] { 安排刷新(); }),
                                    engine::CONNECT_ONE_SHOT);
    }
    // The popup is known here only as a Node. A scene that does not implement 弹框入口 stays open but
    // is handed no record.
    if (auto* entry = dynamic_cast<弹框入口*>(popup)) {
        if (relic) entry->显示已装备(record, "");
        else if (potion) entry->显示已装备(record, slot);
        else entry->显示装备详情(slot, record, Dictionary());
    }
}

void 修炼面板::_on_打开背包按钮() {
    关闭弹框(装备背包_);
    装备背包_ = engine::Weak<Node>(打开弹框(装备背包路径));
}

// Unlike the bag, which is made anew on each press, the stats popup is used again while it lives.
// One that is queued for deletion can still be reached through the handle, so it is asked about
// separately and replaced.
void 修炼面板::_on_属性按钮() {
    Node* popup = 属性弹框_.get();
    if (popup == nullptr || popup->is_queued_for_deletion()) {
        popup = 打开弹框(属性弹框路径);
        if (popup == nullptr) return;
        属性弹框_ = engine::Weak<Node>(popup);
        if (engine::Signal* closed = popup->find_signal("关闭弹框")) {
            closed->connect(Callable(this, "_on_属性弹框关闭", [this] { 属性弹框_ = nullptr; }));
        }
    }
    if (auto* entry = dynamic_cast<弹框入口*>(popup)) {
        entry->刷新属性(_计算属性值());
        entry->打开();
    }
}

void 修炼面板::_on_战力变化(const Dictionary& 数据) {
    const int64_t power = 数据.get_int("当前战力");
    const int64_t diff = 数据.get_int("差值");
    // Power 1500 with a difference of 200 reads 战力：1500 (+200), and with -50 it reads 战力：1500
    // (-50). The minus comes from the number itself; only the plus has to be written out.
    提示文字->set_text(diff > 0 ? engine::format("战力：%d (+%d)", power, diff) : engine::format("战力：%d (%d)", power, diff));
    提示文字->set_font_color(diff > 0 ? kGain : kLoss);
    战力变化提示->set_visible(true);
    自动隐藏计时->start();
}

// Length counts characters, not bytes: two Chinese characters pass, though they take 6 bytes.
// Trimming comes first, so blanks at the ends neither count nor get stored.
std::string 修炼面板::校验昵称(std::string_view 输入) {
    const std::string name = engine::str::trim(输入);
    // Ill-formed bytes would be written into the player shard and make it unreadable.
    if (!engine::str::utf8_valid(name)) return {};
    const size_t n = engine::str::utf8_length(name);
    if (n < 2 || n > 7) return {};
    for (char32_t c : engine::str::utf8_decode(name)) {
        if (是控制字符(c)) return {};
    }
    return name;
}

// Looks for control characters before it speaks of length, so a name with both troubles is told of
// the characters. By the last line only the length can be wrong: "a" gives 当前1个字符, and blanks
// alone give 0.
std::string 修炼面板::昵称拒绝原因(std::string_view 输入) {
    if (!校验昵称(输入).empty()) return {};
    const std::string name = engine::str::trim(输入);
    if (!engine::str::utf8_valid(name)) return "昵称含有无法识别的字符，请重新输入";
    for (char32_t c : engine::str::utf8_decode(name)) {
        if (是控制字符(c)) return "昵称不能含有换行、制表符等控制字符";
    }
    const size_t n = engine::str::utf8_length(name);
    return engine::format("昵称长度需要在2-7个字符之间！（当前%d个字符）", n);
}

void 修炼面板::_on_昵称按下() {
    using namespace engine;
    // The dialog's node name under the root is the mark that one is already open; a second press
    // then does nothing.
    if (Popups::root_child("修改昵称弹框") != nullptr) return;
    auto* dialog = new ConfirmationDialog("修改昵称弹框");
    dialog->set_title("修改昵称");
    dialog->set_text("请输入新的昵称（2-7字）：");
    dialog->set_dialog_size({560, 0});
    dialog->ok_button()->set_text("确定");
    dialog->cancel_button()->set_text("取消");
    auto* field = dialog->content()->add_child(new LineEdit("昵称输入"));
    field->set_placeholder("输入新昵称...");
    field->set_custom_minimum_size({0, 60});
    GlobalData* g = GlobalData::instance();
    field->set_text(g != nullptr ? g->玩家.玩家名称 : std::string());
    // Where a refused name says why; the dialog and the typed text stay for the next try.
    auto* reason = dialog->content()->add_child(new Label("昵称错误提示"));
    reason->set_autowrap(true);
    reason->set_horizontal_alignment(HAlign::CENTER);
    reason->set_font_color(kLoss);
    reason->set_font_size(20);
    reason->hide();
    const Weak<LineEdit> weak_field(field);
    dialog->confirmed.connect(Callable(this, "_on_改名确认", [this, weak_field] {
        if (LineEdit* f = weak_field.get()) _确认改名(f->text());
    }));
    const Weak<Label> weak_reason(reason);
    // Both the OK button and a submit from the field come here. A good name goes on through
    // confirm() to the confirmed handler above and so to _确认改名; a refused one shows its reason and
    // puts the focus back in the field.
    auto submit = [dialog, weak_field, weak_reason] {
        LineEdit* f = weak_field.get();
        if (f == nullptr) return;
        const std::string why = 昵称拒绝原因(f->text());
        if (why.empty()) {
            dialog->confirm();
            return;
        }
        if (Label* r = weak_reason.get()) {
            r->set_text(why);
            r->show();
        }
        f->grab_focus();
    };
    // The OK button checks first instead of closing at once.
    dialog->ok_button()->pressed.disconnect(Callable(dialog, "_on_ok", [] {}));
    // The line above names the old connection by object and method name, with an empty lambda as
    // filler, so _on_ok has to match the name the dialog itself uses.
    dialog->ok_button()->pressed.connect(Callable(dialog, "_on_改名提交", submit));
    field->text_submitted.connect(Callable(dialog, "_on_提交", submit));
    // An edit takes the old reason away, so that it is not read as a verdict on the new text.
    field->text_changed.connect(Callable(dialog, "_on_改名输入", [weak_reason] {
        if (Label* r = weak_reason.get()) r->hide();
    }));
    Popups::add_to_root(dialog);
    Popups::center_on_screen_deferred(dialog->panel());
    field->grab_focus();
}

bool 修炼面板::_确认改名(std::string_view 输入) {
    using namespace engine;
    // Checked once more, since this method is public and can be called without the dialog. A
    // refused name changes nothing.
    const std::string name = 校验昵称(输入);
    GlobalData* g = GlobalData::instance();
    if (name.empty() || g == nullptr) {
        auto* error = new AcceptDialog("昵称错误弹框");
        error->set_title("昵称格式错误");
        error->set_text("昵称长度需要在2-7个字符之间！");
        error->set_dialog_size({520, 0});
        error->ok_button()->set_text("确定");
        Popups::add_to_root(error);
        return false;
    }
    // Stored before the label is refreshed, because 刷新昵称 reads the name from here.
    g->玩家.玩家名称 = name;
    刷新昵称();
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
    // This panel listens to the same event, so a rename also schedules a refresh of its own slots.
    emit("物品更新", Dictionary());
    return true;
}

Dictionary 修炼面板::_计算属性值() const {
    GlobalData* g = GlobalData::instance();
    // Without GlobalData the stats popup is handed an empty sheet.
    return g != nullptr ? 人物属性表::_计算属性值(*g) : Dictionary();
}
