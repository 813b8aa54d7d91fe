/*
 * Lets the player reroll one random affix of a worn piece of equipment. _选择装备 loads the piece into
 * _选中装备, the working record, and _显示装备详情 rebuilds the view from it after a choice, roll, keep or
 * discard. A roll first pays through _检查并扣除洗练材料 and then puts its result into _预览词条 with _预览真实索引;
 * the record's own affix changes only in _执行保留. Changes to the working record reach the worn slot
 * through _存回槽位, so that call must follow them. An unkept preview lives in this popup alone and is
 * gone when it closes.
 */
#include "game/主界面/装备洗练弹框.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Timer.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/通用/弹框外观.h"
#include "game/通用/数字格式.h"
#include "game/通用/替身图.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/词条数据.h"

using engine::Array;
using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// The six worn equipment slots, in the order the selection lists them.
constexpr std::array<std::string_view, 6> kSlots = {"武器", "衣服", "鞋子", "饰品", "头盔", "护手"};

// Row and preview boxes have different backgrounds, so a pending result stands out from the affix
// it may replace.
constexpr Color kRowColour = Color::rgba8(0x1E, 0x21, 0x2B);
constexpr Color kPreviewColour = Color::rgba8(0x26, 0x2A, 0x1E);

Label* 标签(engine::Node* parent, std::string_view name, std::string_view text, int size, Color colour) {
    return 弹框外观::标签(parent, name, text, size, colour);
}

engine::StyleBoxRef 框(Color bg, Color border, double width) {
    auto s = engine::StyleBoxFlat::make_rounded(bg, 10, width, border);
    s->set_content_margin_all(14);
    return s;
}

// A button with a caption over a smaller line (the price); both lines are labels so that the
// pair stays centred whatever the caption.
Button* 双行按钮(engine::Node* parent, std::string_view name, std::string_view 上行, std::string_view 下行,
                 Color 颜色, engine::Vec2 尺寸) {
    // The labels lie in a box laid over the whole button, and that box ignores the pointer so that
    // it does not take the button's press. An empty second line is left out entirely, which
    // centres the caption alone.
    auto* b = parent->add_child(new Button(name));
    b->set_custom_minimum_size(尺寸);
    auto* box = b->add_child(new engine::VBoxContainer("文字"));
    box->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    box->set_alignment(engine::BoxAlign::CENTER);
    box->set_separation(0);
    box->set_mouse_filter(engine::MouseFilter::IGNORE);
    Label* top = 标签(box, "标签", 上行, 22, 颜色);
    top->set_horizontal_alignment(engine::HAlign::CENTER);
    if (!下行.empty()) {
        // The price is normally dimmer than the caption, but on a disabled button both lines share
        // the disabled colour.
        Label* bottom = 标签(box, "消耗", 下行, 16, 颜色 == C::TEXT_DISABLED ? 颜色 : C::TEXT_DIM);
        bottom->set_horizontal_alignment(engine::HAlign::CENTER);
    }
    return b;
}

// Floats are rounded to two decimals, so 3.14159 shows as 3.14; other values keep their plain
// text.
std::string 数值文本(const Variant& v) {
    if (v.is_float()) return engine::str::double_to_text(std::round(v.as_float() * 100.0) / 100.0);
    return v.to_text();
}

GlobalData* 数据() { return GlobalData::instance(); }

}  // namespace

void 装备洗练弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 装备洗练弹框(); });
}

// The price grows with the number of paid rolls and stops at the fifth: count 0 costs 1 洗练石 and
// 100000 灵石, count 2 costs 3 and 300000, and count 4 or more costs 5 and 500000. A negative count
// is treated as 0.
Dictionary 装备洗练弹框::_计算洗练消耗(int64_t 洗练次数) {
    const int64_t n = std::max<int64_t>(0, 洗练次数);
    return Dictionary{{"洗练石", std::min<int64_t>(n + 1, 5)}, {"灵石", std::min<int64_t>((n + 1) * 100000, 500000)}};
}

// A quality not listed, 白色 included, is drawn in plain white.
Color 装备洗练弹框::品质色(std::string_view 品质) {
    if (品质 == "蓝色") return Color::from_html("#3498db");
    if (品质 == "黄色") return Color::from_html("#f1c40f");
    if (品质 == "橙色") return Color::from_html("#e67e22");
    if (品质 == "红色") return Color::from_html("#e74c3c");
    return Color(1, 1, 1, 1);
}

// The category is read from the id's prefix alone: "crit_" counts as attack and "dmg_red_" as
// defence, and an id with none of the prefixes, even an empty one, gets the utility colour.
Color 装备洗练弹框::_获取词条颜色(std::string_view id) {
    using engine::str::begins_with;
    if (begins_with(id, "sw_") || begins_with(id, "gs_") || begins_with(id, "ts_")) return 特殊色;
    if (begins_with(id, "atk_") || begins_with(id, "crit_")) return 攻击色;
    if (begins_with(id, "def_") || begins_with(id, "hp_") || begins_with(id, "dmg_red_")) return 防御色;
    return 功能色;
}

// An id that is missing or not a string counts as not special, so such an affix is listed and can
// be rerolled.
bool 装备洗练弹框::是特殊词缀(const Dictionary& 词条) {
    const Variant& id = 词条.get("id");
    return id.is_string() && 词条数据::是特殊编号(id.as_string());
}

// The key's suffix decides the unit and is cut from the name: "攻击_百分比" with 5 becomes "攻击: 5%",
// and "攻击_固定" with 5 becomes "攻击: 5". Without a stats dictionary the text is empty.
std::string 装备洗练弹框::效果文本(const Dictionary& 词条) {
    const Variant* stats = 词条.find("final_stats");
    if (stats == nullptr || !stats->is_dict()) return {};
    std::vector<std::string> parts;
    for (const auto& [key, value] : stats->dict_ref()) {
        std::string name = key;
        bool percent = false;
        if (engine::str::ends_with(name, "_百分比")) {
            // Both sizes are in bytes and the whole suffix has just been matched, so the cut
            // cannot fall inside a multi-byte character.
            name.resize(name.size() - std::string_view("_百分比").size());
            percent = true;
        } else if (engine::str::ends_with(name, "_固定")) {
            name.resize(name.size() - std::string_view("_固定").size());
        }
        parts.push_back(format("%s: %s%s", name, 数值文本(value), percent ? "%" : ""));
    }
    return engine::str::join(parts, "  ");
}

std::string 装备洗练弹框::消耗文本(const Dictionary& 消耗) {
    // The spirit stones are shown in units of ten thousand by integer division, so the first price
    // reads "1洗练石 10w".
    return format("%s洗练石 %dw", 消耗.get("洗练石").to_text(), 消耗.get_int("灵石") / 10000);
}

装备洗练弹框::装备洗练弹框() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);

    遮罩 = add_child(new DimOverlay("遮罩"));
    面板 = 弹框外观::居中面板(this, {660, 1140});
    // Needs both the backdrop and the panel, so it comes after they are created. The handler
    // decides whether a press beside the panel closes the selection or the whole popup.
    弹框外观::旁侧按下(遮罩, 面板, [this] { _on_遮罩按下(); });
    auto* body = 面板->add_child(new VBoxContainer("内容"));
    body->set_separation(14);
    关闭按钮 = 弹框外观::标题栏(body, "装备洗练");

    Label* intro = 标签(body, "说明", "重铸一条随机词缀：新词缀先作预览，保留后替换原词缀。\n一件装备保留过结果后，只有该词缀可再次洗练。", 18,
                        C::TEXT_DIM);
    intro->set_autowrap(true);
    intro->set_horizontal_alignment(HAlign::CENTER);

    auto* bar = body->add_child(new HBoxContainer("选择栏"));
    bar->set_separation(16);
    选择装备按钮 = bar->add_child(new Button("选择装备按钮", "选择装备"));
    选择装备按钮->set_font_size(24);
    选择装备按钮->set_font_color(C::GOLD);
    选择装备按钮->set_custom_minimum_size({200, 60});
    持有标签 = 标签(bar, "持有", "", 20, C::TEXT);
    持有标签->set_h_size_flags(SIZE_EXPAND_FILL);
    持有标签->set_horizontal_alignment(HAlign::RIGHT);
    持有标签->set_vertical_alignment(VAlign::CENTER);

    空提示 = 标签(body, "空提示", "请先选择一件已装备的装备", 24, C::TEXT_DIM);
    空提示->set_horizontal_alignment(HAlign::CENTER);
    空提示->set_vertical_alignment(VAlign::CENTER);
    // This hint and the affix list both expand to fill the panel; _显示装备详情 shows just one of them,
    // so the bottom button keeps its place.
    空提示->set_v_size_flags(SIZE_EXPAND_FILL);

    auto* info_box = body->add_child(new PanelContainer("装备信息区"));
    info_box->set_style(框(kRowColour, C::LINE, 1));
    装备信息区 = info_box;
    auto* info = info_box->add_child(new HBoxContainer("行"));
    info->set_separation(18);
    装备图标 = info->add_child(new 替身图标("装备图标"));
    装备图标->set_custom_minimum_size({112, 112});
    装备图标->set_v_size_flags(SIZE_SHRINK_BEGIN);
    auto* text = info->add_child(new VBoxContainer("文字"));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_separation(4);
    装备名 = 标签(text, "装备名", "", 28, C::TEXT);
    装备品质 = 标签(text, "装备品质", "", 20, C::TEXT);
    装备基础属性 = text->add_child(new VBoxContainer("装备基础属性"));
    装备基础属性->set_separation(2);

    分隔线2 = body->add_child(new HSeparator("分隔线2"));
    词缀标题 = 标签(body, "词缀标题", "随机词缀", 24, C::GOLD_MUTED);

    词缀列表 = body->add_child(new ScrollContainer("词缀列表"));
    词缀列表->set_horizontal_mode(ScrollMode::DISABLED);
    词缀列表->set_v_size_flags(SIZE_EXPAND_FILL);
    词缀容器 = 词缀列表->add_child(new VBoxContainer("内容"));
    词缀容器->set_h_size_flags(SIZE_EXPAND_FILL);
    词缀容器->set_separation(10);

    底部关闭 = body->add_child(new Button("底部关闭", "关闭"));
    底部关闭->set_font_size(24);
    底部关闭->set_custom_minimum_size({220, 64});
    底部关闭->set_h_size_flags(SIZE_SHRINK_CENTER);

    // The selection covers the panel's content (same extent), so the backdrop beside it
    // stays the backdrop beside the popup.
    装备选择弹框 = 面板->add_child(new PanelContainer("装备选择弹框"));
    // Opaque, so the item view under it does not show through.
    engine::StyleBoxRef pick_style = get_theme_stylebox("panel", "AcceptDialog")->duplicate();
    // The theme's style was duplicated first, so the changed alpha stays with this panel and does
    // not reach other dialogs. A style of another type is used unchanged.
    if (auto flat = std::dynamic_pointer_cast<StyleBoxFlat>(pick_style)) flat->set_bg_color(flat->bg_color().with_alpha(1.0));
    装备选择弹框->set_style(pick_style);
    // Stops presses on the empty parts of the selection from reaching the roll buttons it covers.
    装备选择弹框->set_mouse_filter(MouseFilter::STOP);
    auto* pick = 装备选择弹框->add_child(new VBoxContainer("内容"));
    pick->set_separation(14);
    Label* pick_title = 标签(pick, "标题", "选择要洗练的装备", 30, C::GOLD);
    pick_title->set_horizontal_alignment(HAlign::CENTER);
    pick->add_child(new HSeparator("分隔线"));
    选择列表 = pick->add_child(new ScrollContainer("选择列表"));
    选择列表->set_horizontal_mode(ScrollMode::DISABLED);
    选择列表->set_v_size_flags(SIZE_EXPAND_FILL);
    选择容器 = 选择列表->add_child(new VBoxContainer("内容"));
    选择容器->set_h_size_flags(SIZE_EXPAND_FILL);
    选择容器->set_separation(10);
    取消选择 = pick->add_child(new Button("取消选择", "取消"));
    取消选择->set_font_size(24);
    取消选择->set_custom_minimum_size({220, 64});
    取消选择->set_h_size_flags(SIZE_SHRINK_CENTER);
    装备选择弹框->hide();

    // Hint over everything, letting every press through.
    auto* hint_center = add_child(new CenterContainer("提示居中"));
    hint_center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    hint_center->set_mouse_filter(MouseFilter::IGNORE);
    提示面板 = hint_center->add_child(new PanelContainer("提示面板"));
    提示面板->set_mouse_filter(MouseFilter::IGNORE);
    auto hint_style = StyleBoxFlat::make_rounded(Color(0.05, 0.06, 0.08, 0.92), 12, 2, C::LINE);
    hint_style->set_content_margin(SIDE_LEFT, 28);
    hint_style->set_content_margin(SIDE_RIGHT, 28);
    hint_style->set_content_margin(SIDE_TOP, 16);
    hint_style->set_content_margin(SIDE_BOTTOM, 16);
    提示面板->set_style(hint_style);
    提示文本 = 标签(提示面板, "提示文本", "", 24, C::TEXT);
    提示文本->set_horizontal_alignment(HAlign::CENTER);
    提示面板->hide();
    提示计时器 = add_child(new Timer("提示计时器"));
    // The timer fires once per hint and hides it; _显示提示 starts it again for the next one.
    提示计时器->set_one_shot(true);
    提示计时器->set_wait_time(提示时长);
}

// Ends by drawing the view, which shows the hint to choose a piece as long as no slot is selected.
void 装备洗练弹框::_ready() {
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    底部关闭->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    选择装备按钮->pressed.connect(Callable(this, "_打开装备选择弹框", [this] { _打开装备选择弹框(); }));
    取消选择->pressed.connect(Callable(this, "_取消选择", [this] { 装备选择弹框->hide(); }));
    提示计时器->timeout.connect(Callable(this, "_提示结束", [this] { 提示面板->hide(); }));
    _显示装备详情();
}

// While the selection is open a press on the backdrop closes only that; the next one closes the
// popup and drops a pending preview.
void 装备洗练弹框::_on_遮罩按下() {
    if (装备选择弹框->is_visible()) {
        装备选择弹框->hide();
        return;
    }
    _关闭();
}

void 装备洗练弹框::_关闭() { queue_free(); }

void 装备洗练弹框::_刷新持有() {
    GlobalData* gd = 数据();
    if (gd == nullptr) return;
    持有标签->set_text(format("持有  洗练石 %s    灵石 %s", 数字格式::千分位(gd->获取物品数量(洗练石ID)),
                              数字格式::千分位(gd->获取灵石())));
}

// ---- Choosing a piece

void 装备洗练弹框::_打开装备选择弹框() {
    // The entries of the previous opening go first; without this they would be listed twice.
    弹框外观::清空子节点(选择容器);
    GlobalData* gd = 数据();
    int shown = 0;
    for (std::string_view slot : kSlots) {
        const Dictionary worn = gd != nullptr ? gd->已装备栏.get_dict(slot) : Dictionary();
        if (worn.empty()) continue;
        const std::string quality = worn.get_string("quality", "白色");
        const Color colour = 品质色(quality);
        auto* entry = 选择容器->add_child(new Button(format("条目_%s", slot)));
        entry->set_custom_minimum_size({0, 96});
        entry->set_all_styles(框(kRowColour, colour.with_alpha(0.55), 2));
        auto* row = entry->add_child(new engine::HBoxContainer("行"));
        row->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        // The row fills the button, so positive offsets on the left and top and negative ones on
        // the right and bottom act as an inner margin that keeps the content off the border.
        row->set_offset(engine::SIDE_LEFT, 16);
        row->set_offset(engine::SIDE_TOP, 8);
        row->set_offset(engine::SIDE_RIGHT, -16);
        row->set_offset(engine::SIDE_BOTTOM, -8);
        row->set_separation(16);
        row->set_mouse_filter(engine::MouseFilter::IGNORE);
        auto* icon = row->add_child(new 替身图标("图标"));
        icon->set_custom_minimum_size({76, 76});
        icon->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
        icon->设置(worn.get_string("icon"), colour.darkened(0.35), 替身图::缩写(worn.get_string("name", "未知")));
        auto* lines = row->add_child(new engine::VBoxContainer("文字"));
        lines->set_alignment(engine::BoxAlign::CENTER);
        lines->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        lines->set_mouse_filter(engine::MouseFilter::IGNORE);
        标签(lines, "名称", format("%s  Lv.%d", worn.get_string("name", "未知"), worn.get_int("等级", 1)), 24, colour);
        标签(lines, "说明", format("%s  %s", slot, quality), 18, C::TEXT_DIM);
        // The handler keeps its own string, so it does not depend on the loop variable when the
        // button is pressed later.
        const std::string s(slot);
        entry->pressed.connect(Callable(this, "_选择装备", [this, s] { _选择装备(s); }));
        ++shown;
    }
    // Also reached without global data, since the slots then count as empty.
    if (shown == 0) {
        Label* none = 标签(选择容器, "无装备", "当前没有已装备的装备", 22, C::TEXT_DIM);
        none->set_horizontal_alignment(engine::HAlign::CENTER);
        none->set_custom_minimum_size({0, 120});
        none->set_vertical_alignment(engine::VAlign::CENTER);
    }
    选择列表->set_scroll_vertical(0);
    装备选择弹框->show();
}

// A pending preview belongs to the piece chosen before and is dropped here, even when the same
// slot is picked again. Its cost is not returned. Clearing it matters because _预览真实索引 is only a
// position and would otherwise point into the new piece's affixes.
void 装备洗练弹框::_选择装备(std::string_view 槽位) {
    GlobalData* gd = 数据();
    _选中槽位 = std::string(槽位);
    _选中装备 = gd != nullptr ? gd->已装备栏.get_dict(槽位) : Dictionary();
    _预览真实索引 = -1;
    _预览词条 = Dictionary();
    装备选择弹框->hide();
    _显示装备详情();
}

// ---- The item view

void 装备洗练弹框::_显示装备详情() {
    弹框外观::清空子节点(词缀容器);
    弹框外观::清空子节点(装备基础属性);
    _显示索引映射.clear();
    _刷新持有();
    // Both are needed: an empty slot can be selected if its piece was taken off before the press,
    // and that counts as nothing chosen.
    const bool chosen = !_选中槽位.empty() && !_选中装备.empty();
    装备信息区->set_visible(chosen);
    分隔线2->set_visible(chosen);
    词缀标题->set_visible(chosen);
    词缀列表->set_visible(chosen);
    空提示->set_visible(!chosen);
    选择装备按钮->set_text(chosen ? "更换装备" : "选择装备");
    if (!chosen) return;

    const Dictionary& e = _选中装备;
    const std::string quality = e.get_string("quality", "白色");
    const Color colour = 品质色(quality);
    装备名->set_text(e.get_string("name", "未知"));
    装备名->set_font_color(colour);
    装备品质->set_text(format("%s  Lv.%s", quality, e.get("等级", Variant(1)).to_text()));
    装备品质->set_font_color(colour);
    装备图标->设置(e.get_string("icon"), colour.darkened(0.35), 替身图::缩写(e.get_string("name", "未知")));
    if (const Variant* base = e.find("base_stats"); base != nullptr && base->is_dict()) {
        int i = 0;
        for (const auto& [stat, value] : base->dict_ref()) {
            标签(装备基础属性, format("属性%d", ++i), format("%s: %s", stat, 数值文本(value)), 20, C::TEXT);
        }
    }

    _显示索引映射 = _获取随机词缀列表();
    if (_显示索引映射.empty()) {
        Label* none = 标签(词缀容器, "无随机词缀", "此装备没有随机词缀", 22, C::TEXT_DIM);
        none->set_horizontal_alignment(engine::HAlign::CENTER);
        none->set_custom_minimum_size({0, 120});
        none->set_vertical_alignment(engine::VAlign::CENTER);
        return;
    }
    // The number shown starts at 1 and counts listed affixes, while the second argument is the
    // place in the record's array. If entry 0 is special and 1 and 2 are not, the map is [1, 2]
    // and the row numbered 1 works on place 1.
    for (size_t i = 0; i < _显示索引映射.size(); ++i) _添加词缀行(static_cast<int64_t>(i) + 1, _显示索引映射[i]);
}

// Returns places in the unfiltered "词条" array, in ascending order, so a row can write back to the
// right entry although special and malformed ones are skipped.
std::vector<int64_t> 装备洗练弹框::_获取随机词缀列表() const {
    std::vector<int64_t> out;
    const Variant* list = _选中装备.find("词条");
    if (list == nullptr || !list->is_array()) return out;
    const Array& affixes = list->array_ref();
    for (size_t i = 0; i < affixes.size(); ++i) {
        if (!affixes[i].is_dict() || 是特殊词缀(affixes[i].dict_ref())) continue;
        out.push_back(static_cast<int64_t>(i));
    }
    return out;
}

// Counts paid rolls and not kept results; it sets the next price.
int64_t 装备洗练弹框::_洗练次数() const { return _选中装备.get_int("洗练次数", 0); }
// Place of the one affix this piece may still reroll, in the same numbering as "词条"; -1 means that
// no result was kept yet and any listed affix is open.
int64_t 装备洗练弹框::_已洗练索引() const { return _选中装备.get_int("已洗练词条索引", -1); }

// Draws one affix in one of two forms: with its own roll button, or with the preview and its three
// buttons when the pending result belongs to this place. The place must come from _获取随机词缀列表,
// because it is used as an index without a range check.
void 装备洗练弹框::_添加词缀行(int64_t 序号, int64_t 位置) {
    using namespace engine;
    const Dictionary affix = _选中装备.get_array("词条")[static_cast<size_t>(位置)].as_dict();
    const bool pending = 位置 == _预览真实索引 && !_预览词条.empty();
    const bool kept = 位置 == _已洗练索引();

    auto* row = 词缀容器->add_child(new PanelContainer(format("词缀%d", 序号)));
    // The mark of the kept affix gives way to the plain frame while a new result is pending on it.
    row->set_style(kept && !pending ? 框(kRowColour, 已洗练色, 2) : 框(kRowColour, C::LINE, 1));
    auto* body = row->add_child(new VBoxContainer("内容"));
    body->set_separation(6);

    auto* line = body->add_child(new HBoxContainer("行"));
    line->set_separation(12);
    auto* text = line->add_child(new VBoxContainer("文字"));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_separation(4);
    auto* head = text->add_child(new HBoxContainer("行头"));
    head->set_separation(8);
    标签(head, "序号", format("%d.", 序号), 22, C::TEXT_DIM);
    const std::string id = affix.get_string("id");
    标签(head, "名称", format("[%s] %s", affix.get_string("T级"), affix.get_string("name")), 22, _获取词条颜色(id));
    if (kept && !pending) 标签(head, "标记", "✦ 已洗练", 20, 已洗练色);
    Label* effect = 标签(text, "效果", 效果文本(affix), 19, C::TEXT);
    effect->set_autowrap(true);

    if (!pending) {
        // Taken from the current count, the same source the roll uses, so the price on the button
        // is the price charged.
        const std::string cost = 消耗文本(_计算洗练消耗(_洗练次数()));
        const int64_t kept_at = _已洗练索引();
        Button* b;
        // Open while nothing has been kept, or on the kept affix itself. If place 2 was kept, the
        // rows for the other places get a disabled button without a price. Before that, a roll on
        // another row is possible during a preview and moves the preview there.
        if (kept_at < 0 || kept) {
            b = 双行按钮(line, "洗练按钮", kept ? "再次洗练" : "洗练", cost, C::GOLD, {150, 76});
            b->pressed.connect(Callable(this, "_执行洗练", [this, 位置] { _执行洗练(位置); }));
        } else {
            b = 双行按钮(line, "洗练按钮", "不可洗练", "", C::TEXT_DISABLED, {150, 76});
            b->set_disabled(true);
        }
        b->set_v_size_flags(SIZE_SHRINK_CENTER);
        return;
    }

    auto* preview = body->add_child(new PanelContainer("预览"));
    preview->set_style(框(kPreviewColour, C::GOLD_MUTED.with_alpha(0.6), 1));
    auto* pv = preview->add_child(new VBoxContainer("内容"));
    pv->set_separation(6);
    Label* heading = 标签(pv, "预览标题", "── 预览新词缀 ──", 18, C::GOLD_MUTED);
    heading->set_horizontal_alignment(HAlign::CENTER);
    标签(pv, "预览名称",
         format("[%s] %s", _预览词条.get_string("T级"), _预览词条.get_string("name")), 22,
         _获取词条颜色(_预览词条.get_string("id")));
    Label* new_effect = 标签(pv, "预览效果", 效果文本(_预览词条), 19, C::TEXT);
    new_effect->set_autowrap(true);
    auto* buttons = pv->add_child(new HBoxContainer("预览按钮"));
    buttons->set_alignment(BoxAlign::CENTER);
    buttons->set_separation(14);
    auto* keep = buttons->add_child(new Button("保留按钮", "保留"));
    keep->set_font_color(成功色);
    auto* again = 双行按钮(buttons, "再次洗练按钮", "再次洗练", 消耗文本(_计算洗练消耗(_洗练次数())), C::GOLD, {170, 64});
    auto* drop = buttons->add_child(new Button("遗弃按钮", "遗弃"));
    drop->set_font_color(不足色);
    for (Button* b : {keep, drop}) {
        b->set_font_size(22);
        b->set_custom_minimum_size({130, 64});
    }
    keep->pressed.connect(Callable(this, "_执行保留", [this, 位置] { _执行保留(位置); }));
    // Needs no place: the repeated roll stays on the one stored in _预览真实索引.
    again->pressed.connect(Callable(this, "_执行再次洗练", [this] { _执行再次洗练(); }));
    drop->pressed.connect(Callable(this, "_执行遗弃", [this] { _执行遗弃(); }));
}

// ---- Rolls

void 装备洗练弹框::_存回槽位() {
    if (GlobalData* gd = 数据(); gd != nullptr && !_选中槽位.empty()) gd->已装备栏.set(_选中槽位, _选中装备);
}

// Repeats the limits of the rows, so a call with a bad, locked or special place ends before
// anything is paid. The result becomes a preview and the affix in the record is not touched yet.
void 装备洗练弹框::_执行洗练(int64_t 位置) {
    if (_选中槽位.empty() || _选中装备.empty()) return;
    const int64_t kept = _已洗练索引();
    // Once a result was kept, only its place may be rolled again.
    if (kept >= 0 && 位置 != kept) return;
    const Array affixes = _选中装备.get_array("词条");
    if (位置 < 0 || 位置 >= static_cast<int64_t>(affixes.size())) return;
    // Special affixes are not listed and must not be replaced by a request either.
    if (!affixes[static_cast<size_t>(位置)].is_dict() || 是特殊词缀(affixes[static_cast<size_t>(位置)].dict_ref())) return;

    // Fixed before the payment, which raises the count: at count 2 the roll costs 3 洗练石 and the
    // message says 3, although the count is 3 by then.
    const Dictionary cost = _计算洗练消耗(_洗练次数());
    if (_可选词条().empty()) return;  // nothing to draw: nothing to pay for
    if (!_检查并扣除洗练材料(cost)) return;
    _显示提示(format("洗练成功：花费 %d 洗练石，%d 灵石", cost.get_int("洗练石"), cost.get_int("灵石")), 成功色);
    _预览词条 = _从词条池随机选一个();
    _预览真实索引 = 位置;
    _显示装备详情();
}

// Pays the next price and replaces the preview at the same place; the earlier preview is lost.
// When the payment fails, the function returns before the draw, so the old preview can still be
// kept.
void 装备洗练弹框::_执行再次洗练() {
    if (_预览真实索引 < 0 || _预览词条.empty() || _选中装备.empty()) return;
    const Dictionary cost = _计算洗练消耗(_洗练次数());
    if (!_检查并扣除洗练材料(cost)) return;
    _显示提示(format("洗练成功：花费 %d 洗练石，%d 灵石", cost.get_int("洗练石"), cost.get_int("灵石")), 成功色);
    _预览词条 = _从词条池随机选一个();
    _显示装备详情();
}

// Returns true only after both currencies were taken and the count was raised. Both amounts are
// checked before the first is taken, so an ordinary shortage changes nothing and just shows what
// is missing. Without global data it fails with no message.
bool 装备洗练弹框::_检查并扣除洗练材料(const Dictionary& 消耗) {
    GlobalData* gd = 数据();
    if (gd == nullptr) return false;
    const int64_t stones = 消耗.get_int("洗练石");
    const int64_t spirit = 消耗.get_int("灵石");
    const int64_t held_stones = gd->获取物品数量(洗练石ID);
    if (held_stones < stones) {
        _显示提示(format("材料不足：需要 %s × %d，当前仅有 %d", "洗练石", stones, held_stones), 不足色);
        return false;
    }
    const int64_t held_spirit = gd->获取灵石();
    if (held_spirit < spirit) {
        _显示提示(format("材料不足：需要 %s × %d，当前仅有 %d", "灵石", spirit, held_spirit), 不足色);
        return false;
    }
    // Paid whole or not at all: stones that were taken go back when the spirit stones fail.
    if (!gd->消耗物品(洗练石ID, stones)) {
        _显示提示(format("材料不足：需要 %s × %d，当前仅有 %d", "洗练石", stones, gd->获取物品数量(洗练石ID)), 不足色);
        return false;
    }
    if (!gd->消耗灵石(spirit)) {
        // Gives back exactly what was just taken; the count has not been raised at this point, so
        // the price stays the same as well.
        gd->添加物品(洗练石ID, "洗练石", stones, "装备材料");
        engine::Log::warning(format("[装备洗练] 灵石扣除失败，已退还 %d 洗练石", stones));
        _显示提示(format("材料不足：需要 %s × %d，当前仅有 %d", "灵石", spirit, gd->获取灵石()), 不足色);
        gd->_保存背包分片();
        return false;
    }
    // The count goes up with the payment and not with keeping, so discarding a result does not
    // make the next roll cheaper. It is written to the working record first, because _存回槽位 stores
    // that record and the saves come after it.
    _选中装备.set("洗练次数", _洗练次数() + 1);
    _存回槽位();
    gd->_保存背包分片();
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_角色);
    return true;
}

// Keeps the pool entries of the selected slot whose minimum level the piece reaches: at level 30
// an entry for 30 is included and one for 31 is not. A missing level counts as 1 on either side.
std::vector<Dictionary> 装备洗练弹框::_可选词条() const {
    const int64_t level = _选中装备.get_int("等级", 1);
    std::vector<Dictionary> eligible;
    for (const Variant& v : 词条数据::获取词条池(_选中槽位)) {
        if (v.is_dict() && v.dict_ref().get_int("最低等级", 1) <= level) eligible.push_back(v.dict_ref());
    }
    return eligible;
}

// Picks one entry by a random index from 0 to size - 1, then draws a tier and works out the stats
// for the piece's level. An empty selection gives an empty dictionary, which the view treats as no
// preview; _执行洗练 rules that case out before it takes payment.
Dictionary 装备洗练弹框::_从词条池随机选一个() const {
    const int64_t level = _选中装备.get_int("等级", 1);
    const std::vector<Dictionary> eligible = _可选词条();
    if (eligible.empty()) return {};
    const Dictionary& entry = eligible[static_cast<size_t>(engine::Random::range_int(0, int64_t(eligible.size()) - 1))];
    const std::string tier = 词条数据::随机T级(level);
    // The pool's keys 编号, 名称 and 描述 are turned into id, name and desc, since the rows, the colours
    // and the special check read affixes by those keys.
    return Dictionary{{"id", entry.get_string("编号")},
                      {"name", entry.get_string("名称")},
                      {"desc", entry.get_string("描述")},
                      {"T级", tier},
                      {"final_stats", 词条数据::计算词条最终属性(entry, level, tier)}};
}

// Puts the preview in the place of the old affix, so the places of the others do not shift. An
// invalid place writes nothing, but the preview is cleared in either case.
void 装备洗练弹框::_执行保留(int64_t 位置) {
    if (_预览词条.empty() || _选中装备.empty()) return;
    Variant* list = _选中装备.find("词条");
    if (list != nullptr && list->is_array() && 位置 >= 0 && 位置 < static_cast<int64_t>(list->array_ref().size())) {
        list->array_ref()[static_cast<size_t>(位置)] = Variant(_预览词条.duplicate(true));
        // From here on only this place can be rerolled on the piece. Keeping place 2 stores 2, and
        // _执行洗练 then turns down the others.
        _选中装备.set("已洗练词条索引", 位置);
        _存回槽位();
        if (GlobalData* gd = 数据()) gd->_保存背包分片();
    }
    _预览真实索引 = -1;
    _预览词条 = Dictionary();
    _显示装备详情();
}

// The record still holds the original affix, so clearing the preview is enough. The cost and the
// raised count remain.
void 装备洗练弹框::_执行遗弃() {
    _预览真实索引 = -1;
    _预览词条 = Dictionary();
    _显示装备详情();
}

void 装备洗练弹框::_显示提示(std::string_view 文本, Color 颜色) {
    提示文本->set_text(文本);
    提示文本->set_font_color(颜色);
    提示面板->show();
    // Starting the timer again gives a new message its full time, even if the previous one was
    // about to disappear.
    提示计时器->start(提示时长);
}
