/*
 * Draws the worn item of one slot beside an item from the bag, and carries out the actions offered
 * on them. The constructor builds the whole node tree without data; 显示装备详情 then stores the slot
 * and both records, from which the refresh methods draw the buttons and the two sides. Bag, worn
 * items and player live in GlobalData, so the button handlers work through it. Enhancing,
 * resetting and locking end in a save and a "物品更新" event, while equipping, salvaging and taking
 * off a relic close the popup. The static helpers at the top turn records into texts and colours
 * and touch no popup state.
 */
#include "game/主界面/装备详情.h"

#include <initializer_list>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/VSeparator.h"
#include "game/主界面/启动页面外观.h"
#include "game/主界面/修炼面板.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/装备强化.h"
#include "game/通用/弹框外观.h"
#include "game/通用/浮动提示.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// The first three tint the stat groups of 属性颜色; kTier is for the tier tag in front of an affix.
constexpr Color kAttack = Color(1.0f, 0.45f, 0.2f, 1.0f);
constexpr Color kDefence = Color(0.35f, 0.7f, 1.0f, 1.0f);
constexpr Color kFunction = Color(0.75f, 0.55f, 1.0f, 1.0f);
constexpr Color kTier = Color(0.63f, 0.63f, 0.63f, 1.0f);

// Compares whole names: "火墙" does not match a list that holds "火墙伤害".
bool among(std::string_view name, std::initializer_list<std::string_view> list) {
    for (std::string_view s : list) {
        if (s == name) return true;
    }
    return false;
}

// Without an event bus the event is dropped quietly, so callers need no check of their own.
void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}


// Zero minimum width together with expand-fill lets the visible buttons of a row share its width.
engine::Button* 按钮(engine::Control* parent, std::string_view name, std::string_view text) {
    auto* b = parent->add_child(new engine::Button(name, text));
    b->set_font_size(22);
    b->set_custom_minimum_size({0, 60});
    b->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    return b;
}

// Frees at once instead of queueing, so new rows can be added right after without the old ones
// among them. The loop reads child 0 again each round and ends because a freed child leaves its
// parent.
void 清空(engine::Node* list) {
    while (list->child_count() > 0) list->child(0)->free();
}

}  // namespace

// ---- Display rules ------------------------------------------------------------------------------

Color 装备详情::品质颜色(const Dictionary& 记录) {
    // The special grade is tested first and outranks the plain quality: a "红色" item with grade
    // "太古" gets #ff4444, not #e74c3c. A missing quality counts as "白色", and an unknown one ends up
    // white as well.
    const std::string grade = 记录.get_string("special_quality");
    if (grade == "先祖") return Color::from_html("#ff69b4");
    if (grade == "远古") return Color::from_html("#9b59b6");
    if (grade == "太古") return Color::from_html("#ff4444");
    const std::string q = 记录.get_string("quality", "白色");
    if (q == "蓝色") return Color::from_html("#3498db");
    if (q == "黄色") return Color::from_html("#f1c40f");
    if (q == "橙色") return Color::from_html("#e67e22");
    if (q == "红色") return Color::from_html("#e74c3c");
    return Color::white();
}

// Expects the bare stat name, without a "_固定" or "_百分比" suffix, because the lists are matched
// exactly. A stat in none of the lists gets 亮色.
Color 装备详情::属性颜色(std::string_view 属性名) {
    if (among(属性名, {"攻击力", "攻击速度", "暴击率", "暴击伤害", "旋风斩伤害", "崩山击伤害", "火球术伤害", "火墙伤害"})) {
        return kAttack;
    }
    if (among(属性名, {"防御力", "最大生命", "生命值", "闪避值", "伤害减免"})) return kDefence;
    if (among(属性名, {"移动速度", "最大灵力", "灵力值", "灵力恢复", "生命恢复", "冷却缩减", "旋风斩范围", "火球术目标数",
                       "崩山击范围", "火墙范围"})) {
        return kFunction;
    }
    if (among(属性名, {"经验获取", "药剂自动使用"})) return 绿色;
    return 亮色;
}

// Decides in 填充词条 which of the two lists an affix goes to. Three id families match by prefix,
// while "a_08" must match as a whole id.
bool 装备详情::是特殊词缀(std::string_view 词条ID) {
    return engine::str::begins_with(词条ID, "sw_") || engine::str::begins_with(词条ID, "gs_") ||
           engine::str::begins_with(词条ID, "ts_") || 词条ID == "a_08";
}

// A float is shown with one decimal, so 12.0 reads "12.0"; other numbers use their own text and
// strings stay as they are.
std::string 装备详情::基础属性文本(std::string_view 名称, const Variant& 值) {
    if (值.is_float()) return format("%s: %.1f", 名称, 值.as_float());
    return format("%s: %s", 名称, 值.is_string() ? 值.as_string() : 值.to_text());
}

// Builds one text for all stats of an affix, joined by ", ". With multiplier 1.25, an affix that
// takes the enhancement bonus and holds "攻击力_固定" 10 gives "攻击力 +10（+3）": the extra 2.5 rounds away
// from zero to 3. Missing or empty final_stats give an empty string, on which 填充词条 skips the row.
std::string 装备详情::词条文本(const Dictionary& 词条, double 倍率) {
    const std::string id = 词条.get_string("id");
    const bool bonus_applies = 装备强化::是否享受强化加成(id);
    std::vector<std::string> segments;
    const Variant* stats = 词条.find("final_stats");
    if (stats == nullptr || !stats->is_dict()) return {};
    for (const auto& [key, value] : stats->dict_ref()) {
        std::string name = key;
        bool percent;
        // The suffix must be tested before the word list below: "暴击伤害_固定" contains "伤害" and would
        // otherwise be shown as a percentage.
        if (engine::str::ends_with(key, "_固定")) {
            name = key.substr(0, key.size() - std::string_view("_固定").size());
            percent = false;
        } else if (engine::str::ends_with(key, "_百分比")) {
            name = key.substr(0, key.size() - std::string_view("_百分比").size());
            percent = true;
        } else {
            percent = false;
            // A key without a suffix is a percentage when it contains one of these words: "暴击率"
            // is, "攻击力" is not.
            for (std::string_view word : {"伤害", "暴击", "速度", "减免", "恢复", "缩减", "几率", "闪避", "穿透", "命中"}) {
                if (engine::str::contains(key, word)) percent = true;
            }
        }
        // Changes the displayed name only; the switch test below still looks at the raw key.
        const std::string shown = name == "生命恢复"       ? std::string("每秒生命再生")
                                  : name == "药剂自动使用" ? std::string("生命/灵力过低时自动使用药剂")
                                                           : name;
        const double v = value.as_float();
        // At the value 1 this stat is a plain on-switch, so its sentence stands without a number.
        // Any other value falls through and is printed like a normal stat.
        if (key == "药剂自动使用" && v == 1.0) {
            segments.push_back(shown);
            continue;
        }
        // The bracket holds the extra alone, not the new total: 200 at multiplier 1.5 gives 100.
        // Affixes outside the enhancement bonus stay at 0 whatever the multiplier is.
        const int64_t bonus = bonus_applies ? engine::num::round_half_away(v * (倍率 - 1.0)) : 0;
        const int64_t shown_value = engine::num::round_half_away(v);
        std::string text = percent ? format("%+d%%", shown_value) : format("%+d", shown_value);
        // A bracket of +0 says nothing; only a real bonus is shown.
        if (bonus > 0) text += percent ? format("（+%d%%）", bonus) : format("（+%d）", bonus);
        segments.push_back(format("%s %s", shown, text));
    }
    return engine::str::join(segments, ", ");
}

// The trailing space separates the tag from the affix text, which sits in the next label. Affixes
// with an "sw_" id get no tag even if they carry a tier.
std::string 装备详情::词条等级标签(const Dictionary& 词条) {
    const std::string tier = 词条.get_string("T级");
    if (tier.empty() || engine::str::begins_with(词条.get_string("id"), "sw_")) return {};
    return format("[%s] ", tier);
}

// An affix with several stats takes the colour of the first one in the dictionary.
Color 装备详情::词条颜色(const Dictionary& 词条) {
    if (engine::str::begins_with(词条.get_string("id"), "sw_")) return 绿色;
    const Variant* stats = 词条.find("final_stats");
    if (stats == nullptr || !stats->is_dict() || stats->dict_ref().empty()) return 亮色;
    const std::string& first = stats->dict_ref().begin()->first;
    // Cuts the suffix off, so "攻击力_固定" is looked up as "攻击力". Without an underscore, find returns
    // npos and substr keeps the whole key.
    return 属性颜色(std::string_view(first).substr(0, first.find('_')));
}

// A bag entry can either wrap its record in "equip_data" or be the record itself. An empty or
// non-dictionary "equip_data" counts as absent, so a non-empty entry yields a non-empty result.
Dictionary 装备详情::装备记录(const Dictionary& 候选) {
    const Variant* data = 候选.find("equip_data");
    if (data != nullptr && data->is_dict() && !data->dict_ref().empty()) return data->dict_ref();
    return 候选;
}

// The inner record is searched with both keys before the outer entry: a record with "level" 20
// inside an entry with "等级" 30 gives 20. If neither holds a level, the item counts as level 1.
int64_t 装备详情::物品等级(const Dictionary& 候选) {
    const Dictionary record = 装备记录(候选);
    for (const Dictionary* d : {&record, &候选}) {
        for (const char* key : {"等级", "level"}) {
            if (d->has(key)) return d->get_int(key, 1);
        }
    }
    return 1;
}

// Reads the displayed rows back as text. A row's own label and its direct child labels are joined
// without a separator, so a tag "[T1] " and "攻击力 +10" give "[T1] 攻击力 +10". A row without labels
// still adds an empty string, which keeps the indices in step with the live rows.
std::vector<std::string> 装备详情::行文本(const engine::VBoxContainer* 列表) {
    std::vector<std::string> out;
    for (engine::Node* row : 列表->children()) {
        if (row->is_queued_for_deletion()) continue;
        std::string text;
        if (auto* l = dynamic_cast<Label*>(row)) text = l->text();
        for (engine::Node* part : row->children()) {
            if (auto* l = dynamic_cast<Label*>(part)) text += l->text();
        }
        out.push_back(text);
    }
    return out;
}

// ---- Layout -------------------------------------------------------------------------------------

装备详情::侧 装备详情::建侧(engine::Control* 父, std::string_view 前缀) {
    using namespace engine;
    // The prefix names the nodes and also selects the panel name and the heading, so it has to be
    // "左" or "右".
    const std::string p(前缀);
    侧 s;
    s.面板 = 父->add_child(new VBoxContainer(p == "右" ? "右面板" : "左面板"));
    s.面板->set_h_size_flags(SIZE_EXPAND_FILL);
    s.面板->set_separation(6);
    启动页面外观::文字(s.面板, p + "标题", p == "左" ? "当前穿戴" : "背包装备", 18, 暗色)->set_horizontal_alignment(HAlign::CENTER);
    auto* head = s.面板->add_child(new HBoxContainer(p + "头部"));
    head->set_separation(10);
    s.图标 = head->add_child(new 替身图标(p + "图标"));
    s.图标->set_custom_minimum_size({72, 72});
    s.图标->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* names = head->add_child(new VBoxContainer(p + "名称区"));
    names->set_h_size_flags(SIZE_EXPAND_FILL);
    names->set_separation(2);
    s.名称 = 启动页面外观::文字(names, p + "名称", "", 22, 亮色);
    s.名称->set_autowrap(true);
    s.品质 = 启动页面外观::文字(names, p + "品质", "", 17, 亮色);
    s.类型信息 = 启动页面外观::文字(names, p + "类型信息", "", 17, 暗色);
    s.基础属性 = s.面板->add_child(new VBoxContainer(p + "基础属性"));
    s.基础属性->set_separation(2);
    s.词条列表 = s.面板->add_child(new VBoxContainer(p + "词条列表"));
    s.词条列表->set_separation(4);
    s.特殊词缀标题 = 启动页面外观::文字(s.面板, p + "特殊词缀标题", "特殊词缀", 18, C::GOLD_MUTED);
    s.特殊词缀列表 = s.面板->add_child(new VBoxContainer(p + "特殊词缀列表"));
    s.特殊词缀列表->set_separation(4);
    // Shown by 显示侧 for the left side alone; the right panel is hidden as a whole when there is no
    // bag item.
    s.空提示 = 启动页面外观::文字(s.面板, p + "空提示", "该部位尚未穿戴装备", 20, 暗色);
    s.空提示->set_horizontal_alignment(HAlign::CENTER);
    s.空提示->set_visible(false);
    return s;
}

// Nothing is filled in here: until 显示装备详情 is called the labels are empty and the buttons keep
// their starting texts.
装备详情::装备详情() : Control("装备详情") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    auto* dim = add_child(new DimOverlay("遮罩"));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    主面板 = 弹框外观::居中面板(this, {680, 0});
    auto* body = 主面板->add_child(new VBoxContainer("内容"));
    body->set_separation(12);
    关闭按钮 = 弹框外观::标题栏(body, "装备详情");
    // Any press on the backdrop closes, as the popup's own rule says.
    dim->add_gui_input_handler(this, [this](const InputEvent& e) {
        if (e.is_pointer_press()) _关闭弹窗();
    });

    auto* sides = body->add_child(new HBoxContainer("两侧"));
    sides->set_separation(12);
    左 = 建侧(sides, "左");
    中分割线 = sides->add_child(new VSeparator("中分割线"));
    右 = 建侧(sides, "右");

    // One enhancement block serves both sides, because an attempt concerns just the item picked by
    // _获取强化目标装备.
    auto* enhance = body->add_child(new VBoxContainer("强化区"));
    enhance->set_separation(8);
    强化材料 = 启动页面外观::文字(enhance, "强化材料", "", 19, C::TEXT_DIM);
    强化材料->set_horizontal_alignment(HAlign::CENTER);
    auto* enhance_row = enhance->add_child(new HBoxContainer("强化按钮行"));
    enhance_row->set_separation(12);
    强化按钮 = 按钮(enhance_row, "强化按钮", "强化");
    强化按钮->set_font_color(C::GOLD);
    重置强化 = 按钮(enhance_row, "重置强化", "重置强化");

    auto* buttons = body->add_child(new HBoxContainer("按钮行"));
    buttons->set_separation(12);
    装备按钮 = 按钮(buttons, "装备按钮", "装备");
    装备按钮->set_font_color(C::GOLD);
    上锁按钮 = 按钮(buttons, "上锁按钮", "上锁");
    分解按钮 = 按钮(buttons, "分解按钮", "分解");
    卸下按钮 = 按钮(buttons, "卸下按钮", "卸下");

    struct Wire {
        engine::Button* b;
        const char* name;
        void (装备详情::*fn)();
    };
    for (const Wire& w : {Wire{装备按钮, "_on_装备按钮", &装备详情::_on_装备按钮},
                          Wire{分解按钮, "_on_分解按钮", &装备详情::_on_分解按钮},
                          Wire{上锁按钮, "_on_上锁按钮", &装备详情::_on_上锁按钮},
                          Wire{关闭按钮, "_on_关闭按钮", &装备详情::_on_关闭按钮},
                          Wire{卸下按钮, "_on_卸下按钮", &装备详情::_on_卸下按钮},
                          Wire{强化按钮, "_on_强化按钮", &装备详情::_on_强化按钮},
                          Wire{重置强化, "_on_重置强化按钮", &装备详情::_on_重置强化按钮}}) {
        // The lambda needs its own copy of the member pointer: w refers to an element of a
        // temporary list that is gone after the loop.
        auto fn = w.fn;
        w.b->pressed.connect(Callable(this, w.name, [this, fn] { (this->*fn)(); }));
    }
    Popups::close_on_escape(this, [this] { _关闭弹窗(); });
}

// ---- Opening and drawing ------------------------------------------------------------------------

Dictionary 装备详情::_获取强化目标装备() const {
    // The bag item takes precedence over the worn one, so with both sides filled the right one is
    // enhanced. _同步强化等级 follows the same rule when it chooses where to write the level.
    if (!背包装备数据.empty()) {
        Dictionary record = 装备记录(背包装备数据);
        if (!record.empty()) return record;
    }
    return 当前装备数据;
}

// The three fields must be set before the refresh calls, which read nothing but these members and
// the global data.
void 装备详情::显示装备详情(std::string_view 槽位, const Dictionary& 已装备, const Dictionary& 背包装备) {
    目标槽位 = std::string(槽位);
    当前装备数据 = 已装备;
    背包装备数据 = 背包装备;
    _刷新按钮();
    _刷新全部();
}

void 装备详情::_刷新按钮() {
    const bool candidate = !背包装备数据.empty();
    右.面板->set_visible(candidate);
    中分割线->set_visible(candidate);
    装备按钮->set_visible(candidate && !遗物模式());
    if (candidate) {
        GlobalData* g = GlobalData::instance();
        const int64_t level = 物品等级(背包装备数据);
        const int64_t player = g != nullptr ? g->玩家等级() : 1;
        // An item may be up to ten levels above the player. At player level 30 an item of level 40
        // can be worn; one of level 41 disables the button and shows "需Lv.31". Without global data
        // the player counts as level 1.
        const bool too_high = player + 10 < level;
        装备按钮->set_disabled(too_high || _已装备);
        装备按钮->set_text(too_high ? format("需Lv.%d", level - 10) : std::string("装备"));
    }
    // A locked item cannot be salvaged from here, which is why the lock also disables the salvage
    // button. _on_上锁按钮 changes the same pair when the lock is toggled.
    const bool locked = 背包装备数据.get_bool("锁定");
    上锁按钮->set_visible(!遗物模式());
    上锁按钮->set_text(locked ? "已锁" : "上锁");
    分解按钮->set_visible(!遗物模式());
    分解按钮->set_disabled(locked);
    GlobalData* g = GlobalData::instance();
    // Taking off is offered in relic mode alone, and just while a relic is worn.
    卸下按钮->set_visible(遗物模式() && g != nullptr && !g->已装备栏.get_dict("遗物").empty());
}

// Redraws the enhancement block and both sides, but not the equip, lock, salvage and take-off
// buttons; those belong to _刷新按钮.
void 装备详情::_刷新全部() {
    _刷新强化按钮();
    显示侧(左, 当前装备数据, !当前装备数据.empty());
    const Dictionary record = 装备记录(背包装备数据);
    显示侧(右, record.empty() ? 背包装备数据 : record, !背包装备数据.empty());
}

// Serves both sides; the address of s tells which one it is. The flag 有 says whether there is an
// item at all, and without one the record is not read.
void 装备详情::显示侧(侧& s, const Dictionary& 记录, bool 有) {
    const bool left = &s == &左;
    if (left) s.空提示->set_visible(!有);
    for (engine::Control* c : std::initializer_list<engine::Control*>{s.图标, s.名称, s.品质, s.类型信息, s.基础属性,
                                                                     s.词条列表}) {
        c->set_visible(有);
    }
    // Both start hidden on each redraw; 填充词条 turns them on again when the item has a special affix
    // to show.
    s.特殊词缀标题->set_visible(false);
    s.特殊词缀列表->set_visible(false);
    if (!有) {
        // The hidden lists are emptied too, so 行文本 does not report the rows of an earlier item.
        清空(s.基础属性);
        清空(s.词条列表);
        清空(s.特殊词缀列表);
        return;
    }
    const Color colour = 品质颜色(记录);
    const std::string name = 记录.get_string("name", "?");
    s.图标->设置(记录.get_string("icon"), colour, 替身图::缩写(name));
    const int64_t plus = 装备强化::获取强化等级(记录);
    s.名称->set_text(plus > 0 ? format("%s +%d", name, plus) : name);
    s.名称->set_font_color(colour);
    const std::string quality = 记录.get_string("quality", "白色");
    const std::string grade = 记录.get_string("special_quality");
    const int64_t level = 记录.get_int("等级", 0);
    // Gives for example "太古 · 红色 · Lv.40", or "红色 · Lv.40" without a special grade.
    s.品质->set_text(grade.empty() ? format("%s · Lv.%d", quality, level) : format("%s · %s · Lv.%d", grade, quality, level));
    s.品质->set_font_color(colour);
    const std::string attack = 记录.get_string("攻击类型");
    // A record without an attack type shows the slot name instead.
    s.类型信息->set_text(attack.empty() ? 目标槽位 : attack);

    清空(s.基础属性);
    if (const Variant* base = 记录.find("base_stats"); base != nullptr && base->is_dict()) {
        for (const auto& [stat, value] : base->dict_ref()) {
            启动页面外观::文字(s.基础属性, "基础属性行", 基础属性文本(stat, value), 18, 属性颜色(stat));
        }
    }
    填充词条(s, 记录);
}

// Splits the affixes over the normal and the special list. An item without affixes gets a single
// placeholder row, and the special section stays hidden.
void 装备详情::填充词条(侧& s, const Dictionary& 记录) {
    using namespace engine;
    清空(s.词条列表);
    清空(s.特殊词缀列表);
    const Array affixes = 记录.get_array("词条");
    if (affixes.empty()) {
        启动页面外观::文字(s.词条列表, "无词条", "无词条", 18, 暗色);
        return;
    }
    const double multiplier = 装备强化::获取强化倍率(记录);
    bool special = false;
    for (const Variant& v : affixes) {
        if (!v.is_dict()) continue;
        const Dictionary& affix = v.dict_ref();
        const std::string text = 词条文本(affix, multiplier);
        // Must come before the special flag is set, or an affix without text could bring up the
        // special heading over an empty list.
        if (text.empty()) continue;
        const bool apart = 是特殊词缀(affix.get_string("id"));
        special = special || apart;
        auto* row = (apart ? s.特殊词缀列表 : s.词条列表)->add_child(new HBoxContainer("词条行"));
        row->set_separation(4);
        const std::string tier = 词条等级标签(affix);
        // Aligned to the top, so the tag stays beside the first line when the affix text wraps.
        if (!tier.empty()) 启动页面外观::文字(row, "等级标签", tier, 18, kTier)->set_v_size_flags(SIZE_SHRINK_BEGIN);
        Label* body = 启动页面外观::文字(row, "词条文字", text, 18, 词条颜色(affix));
        body->set_autowrap(true);
        body->set_h_size_flags(SIZE_EXPAND_FILL);
    }
    s.特殊词缀标题->set_visible(special);
    s.特殊词缀列表->set_visible(special);
}

void 装备详情::_刷新强化按钮() {
    const Dictionary target = _获取强化目标装备();
    const bool shown = !target.empty() && 装备强化::是否可强化(target);
    强化按钮->set_visible(shown);
    强化材料->set_visible(shown);
    重置强化->set_visible(shown);
    if (!shown) return;
    const int64_t level = 装备强化::获取强化等级(target);
    if (装备强化::是否满级(target)) {
        强化按钮->set_disabled(true);
        强化按钮->set_text(format("已满级 +%d", level));
        强化材料->set_text(format("已满级 +%d", level));
    } else {
        强化按钮->set_disabled(false);
        // The tiny addition guards the truncation against binary fractions: 0.29 * 100.0 comes out
        // just below 29 and would be shown as 28%.
        const int64_t rate = engine::num::trunc_to_int(装备强化::获取成功率(target) * 100.0 + 1e-9);
        强化按钮->set_text(format("强化 +%d (成功率%d%%)", level + 1, rate));
        const Dictionary cost = 装备强化::获取强化消耗(target);
        强化材料->set_text(format("强化石需求%d  灵石需求%d", cost.get_int("强化石"), cost.get_int("灵石")));
    }
    // Reset stays available at the maximum level and is disabled just when there is no enhancement
    // to undo.
    重置强化->set_disabled(level <= 0);
}

// ---- Actions ------------------------------------------------------------------------------------

void 装备详情::_保存并通知() {
    // Saving comes first, so listeners of the event run after the bag has been handed over for
    // storage. The empty payload tells them that something changed, not what.
    if (GlobalData* g = GlobalData::instance()) g->_保存背包分片();
    emit("物品更新", Dictionary());
}

void 装备详情::_显示提示(std::string_view 文本) {
    浮动提示::选项 o;
    o.颜色 = 提示绿;
    o.描边颜色 = Color(0, 0, 0, 0.8f);
    o.停留秒 = 0.9;
    o.淡出秒 = 0.3;
    浮动提示::显示(this, 文本, o);
}

void 装备详情::_关闭弹窗() {
    // Backdrop, Escape, close button and finished actions all end here, so a second request while
    // deletion is pending does nothing. Because deletion is queued, a handler can still run to its
    // end after closing.
    if (is_queued_for_deletion()) return;
    queue_free();
}

void 装备详情::_on_关闭按钮() { _关闭弹窗(); }

// Carries the level found on the target over to the stored item: the worn one of the slot when the
// popup has no bag item, otherwise the matching bag entry.
void 装备详情::_同步强化等级(const Dictionary& 目标) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return;
    const int64_t level = 装备强化::获取强化等级(目标);
    if (背包装备数据.empty()) {
        Dictionary worn = g->已装备栏.get_dict(目标槽位);
        if (g->已装备栏.has(目标槽位) && !worn.empty()) worn.set("强化等级", level);
        return;
    }
    std::string key = 背包装备数据.get_string("_背包条目_id");
    if (key.empty()) key = 背包装备数据.get_string("id");
    const std::string name = 目标.get_string("name");
    // The first pass matches by id, against either id field of an entry. The second compares names
    // and applies just when the popup's item has no id; a known id without a match therefore
    // writes nothing, rather than changing another item of the same name. The first match ends the
    // search.
    for (size_t pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < g->背包物品.size(); ++i) {
            if (!g->背包物品[i].is_dict()) continue;
            Dictionary entry = g->背包物品[i].as_dict();
            const bool match = pass == 0 ? !key.empty() && (entry.get_string("id") == key ||
                                                            entry.get_string("_背包条目_id") == key)
                                         : key.empty() && 装备记录(entry).get_string("name") == name;
            if (!match) continue;
            // Only the level is written: the entry's identity keys stay as the bag indexed them.
            Dictionary record = entry.has("equip_data") && entry.get("equip_data").is_dict() ? entry.get_dict("equip_data")
                                                                                              : entry;
            record.set("强化等级", level);
            return;
        }
    }
}

// Repeats the conditions behind the button's state, so a call that arrives anyway gets a message
// instead of an attempt.
void 装备详情::_on_强化按钮() {
    GlobalData* g = GlobalData::instance();
    const Dictionary target = _获取强化目标装备();
    if (g == nullptr || target.empty()) return;
    if (!装备强化::是否可强化(target)) {
        _显示提示("该品质装备无法强化");
        return;
    }
    if (装备强化::是否满级(target)) {
        _显示提示("装备已满级");
        return;
    }
    const Dictionary result = g->背包执行强化(target);
    if (result.get_bool("成功")) {
        const int64_t level = result.get_int("强化等级");
        // Has to precede _保存并通知 below, so that the save and the listeners meet the new level.
        _同步强化等级(target);
        const Dictionary cost = result.get_dict("消耗");
        g->记录操作("装备强化", format("强化「%s」至 +%d（消耗 强化石×%d + 灵石%d）", target.get_string("name", "装备"), level,
                                       cost.get_int("强化石"), cost.get_int("灵石")));
        _显示提示(format("强化成功！当前 +%d", level));
    } else {
        _显示提示(result.get_string("消息", "强化失败"));
    }
    // Redrawing and saving follow a refused or failed attempt as well; just the early returns
    // above skip them.
    _刷新全部();
    _保存并通知();
}

void 装备详情::_on_重置强化按钮() {
    GlobalData* g = GlobalData::instance();
    const Dictionary target = _获取强化目标装备();
    if (g == nullptr || target.empty()) return;
    if (!装备强化::是否可强化(target)) {
        _显示提示("该品质装备无法强化");
        return;
    }
    if (装备强化::获取强化等级(target) <= 0) {
        _显示提示("装备未强化");
        return;
    }
    // The bag pays the refund itself, and refuses (keeping the level) when it would not fit.
    const Dictionary result = g->背包重置强化(target);
    if (result.get_bool("成功")) {
        _同步强化等级(target);
        std::string text = "强化已重置";
        // Refund parts are added only when positive: 5 stones and no spirit stones read
        // "强化已重置，返还强化石 x5".
        if (const int64_t stones = result.get_int("返还强化石"); stones > 0) text += format("，返还强化石 x%d", stones);
        if (const int64_t spirit = result.get_int("返还灵石"); spirit > 0) text += format("，返还灵石 x%d", spirit);
        _显示提示(text);
    } else {
        _显示提示(result.get_string("消息", "重置失败"));
    }
    _刷新全部();
    _保存并通知();
}

void 装备详情::_on_装备按钮() {
    GlobalData* g = GlobalData::instance();
    if (_已装备 || 背包装备数据.empty() || g == nullptr) return;
    const int64_t level = 物品等级(背包装备数据);
    // The same ten-level rule as in _刷新按钮, checked again at the moment of equipping.
    if (g->玩家等级() + 10 < level) {
        engine::Log::print(format("[装备详情] 等级不足：玩家Lv.%d 试图装备Lv.%d", g->玩家等级(), level));
        return;
    }
    // Set before the call into the bag, so a further press meanwhile stops at the guard above. A
    // failure takes it back, while after a success it stays set because the popup closes.
    _已装备 = true;
    装备按钮->set_disabled(true);
    // Must be read before equipping, as the difference is reported at the end. Going from 1200 to
    // 1350 sends 1350 and +150; an unchanged value sends no event.
    const int64_t before = g->玩家.计算全部属性().战斗力;
    std::string entry = 背包装备数据.get_string("_背包条目_id");
    if (entry.empty()) entry = 背包装备数据.get_string("id");
    if (!g->装备物品(目标槽位, 背包装备数据, entry)) {
        // Nothing changed: the player may try again once the bag has room.
        _已装备 = false;
        装备按钮->set_disabled(false);
        _显示提示("装备失败");
        return;
    }
    const int64_t after = g->玩家.计算全部属性().战斗力;
    _关闭弹窗();
    if (after != before) emit("战力变化提示", Dictionary{{"当前战力", after}, {"差值", after - before}});
}

void 装备详情::_on_上锁按钮() {
    engine::Log::print(format("[装备详情] 上锁按钮按下, 背包装备数据=%s", Variant(背包装备数据).to_text()));
    GlobalData* g = GlobalData::instance();
    if (背包装备数据.empty() || g == nullptr) {
        engine::Log::print("[装备详情] 上锁: 背包装备数据为空");
        return;
    }
    const bool locked = !背包装备数据.get_bool("锁定");
    // The lock is written to the popup's record here and to the bag entry found below. If no entry
    // is found, that is logged and the bag entry is left unwritten.
    背包装备数据.set("锁定", locked);
    上锁按钮->set_text(locked ? "已锁" : "上锁");
    分解按钮->set_disabled(locked);
    const std::string bag_id = 背包装备数据.get_string("_背包条目_id");
    const std::string id = 背包装备数据.get_string("id");
    auto find = [g](std::string_view key, std::string_view value) -> int64_t {
        // An empty id must not be searched for: it would match the first entry whose field is
        // empty too.
        if (value.empty()) return -1;
        for (size_t i = 0; i < g->背包物品.size(); ++i) {
            const Variant& v = g->背包物品[i];
            if (v.is_dict() && v.dict_ref().get_string(key) == value) return static_cast<int64_t>(i);
        }
        return -1;
    };
    // Tries the entry id first, then the item's own id. The last try covers bag entries that hold
    // under "id" what the popup carries as "_背包条目_id".
    int64_t at = find("_背包条目_id", bag_id);
    if (at < 0) at = find("id", id);
    if (at < 0) at = find("id", bag_id);
    if (at >= 0) {
        g->背包物品[static_cast<size_t>(at)].as_dict().set("锁定", locked);
    } else {
        engine::Log::print(format("[装备详情] 上锁: 未找到匹配的背包物品！背包条目ID=%s 物品ID=%s", bag_id, id));
    }
    _保存并通知();
}

void 装备详情::_on_分解按钮() {
    engine::Log::print(format("[装备详情] 分解按钮按下, 背包装备数据=%s", Variant(背包装备数据).to_text()));
    if (背包装备数据.empty()) {
        engine::Log::print("[装备详情] 分解: 背包装备数据为空");
        return;
    }
    // Passes the whole bag entry, not the unwrapped record, so the ids kept on the entry go along.
    修炼面板::单件分解装备(背包装备数据);
    _关闭弹窗();
}

void 装备详情::_on_卸下按钮() {
    // The button is hidden outside relic mode; this covers direct calls.
    if (!遗物模式()) return;
    // The relic bag full: the relic stays worn and the popup stays open (the message says why).
    if (!修炼面板::卸下遗物()) return;
    _关闭弹窗();
}
