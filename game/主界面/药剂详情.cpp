/*
 * Fills one popup with a potion record and moves that potion between the bag and its potion slot.
 * The constructor builds the nodes hidden, _ready connects the buttons, and 显示 or 显示已装备 picks the
 * mode, stores the record and ends in _刷新内容, which makes the popup visible. Equip and salvage look
 * the record up in the bag again through _背包位置 before they change anything, while unequip reads
 * the slot itself. A change that goes through ends in _完成, which saves, announces the update and
 * frees the popup.
 */
#include "game/主界面/药剂详情.h"

#include <span>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/分解规则.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// Without an event bus the event is dropped silently, so the callers need no check of their own.
void emit(std::string_view event, const Dictionary& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// "name" wins as soon as the key exists, even with an empty text; "名称" and the fallback are read
// only when it is absent.
std::string 名称(const Dictionary& d) {
    if (d.has("name")) return d.get_string("name");
    return d.get_string("名称", "未知药剂");
}

}  // namespace

void 药剂详情::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 药剂详情(); });
}

std::string 药剂详情::_获取药剂类型名(std::string_view t) {
    if (t == "heal_hp") return "生命药剂";
    if (t == "restore_mp") return "灵力药剂";
    if (t == "heal_both") return "功能药剂";
    return "药剂";
}

Color 药剂详情::_获取品质颜色(std::string_view q) {
    if (q == "黄色") return Color(1.0, 0.78, 0.2, 1);
    if (q == "蓝色") return Color(0.3, 0.55, 1.0, 1);
    if (q == "白色") return Color(0.85, 0.85, 0.85, 1);
    if (q == "绿色") return Color(0.3, 0.85, 0.4, 1);
    if (q == "紫色") return Color(0.75, 0.4, 0.95, 1);
    if (q == "红色") return Color(0.95, 0.3, 0.3, 1);
    return Color(1, 1, 1, 1);
}

// The three known kinds decide directly. For another kind the name and the lower-cased kind are
// searched: "MP_x" becomes "mp_x", contains "mp" and goes to 药剂2. What matches nothing goes to
// 药剂1, so the result is never empty.
std::string 药剂详情::_目标槽位(const Dictionary& 药剂) {
    const std::string t = 药剂.get_string("效果类型");
    if (t == "heal_hp" || t == "heal_both") return "药剂1";
    if (t == "restore_mp") return "药剂2";
    if (engine::str::contains(名称(药剂), "灵力") || engine::str::contains(engine::str::to_lower_ascii(t), "mp")) {
        return "药剂2";
    }
    return "药剂1";
}

int64_t 药剂详情::_获取药剂默认效果值() {
    const engine::JsonReadResult r = engine::Resources::read_json(药剂配置路径);
    if (r.status != engine::ReadStatus::OK || !r.value.is_dict()) return 20;
    const Variant* grades = r.value.dict_ref().find("药剂等级");
    if (grades == nullptr || !grades->is_dict() || grades->dict_ref().empty()) return 20;
    // These bounds stay in force when the low grade has no usable range, which gives (15 + 25) / 2
    // = 20, the same value as the early returns.
    int64_t low = 15, high = 25;
    const Dictionary lowest = grades->dict_ref().get_dict("低级");
    if (const Variant* range = lowest.find("基础回复量范围"); range != nullptr && range->is_array()) {
        const Array& a = range->array_ref();
        if (a.size() >= 2 && a[0].is_number() && a[1].is_number()) {
            low = engine::num::trunc_to_int(a[0].as_float());
            high = engine::num::trunc_to_int(a[1].as_float());
        }
    }
    // Both bounds were cut to whole numbers first and the midpoint is rounded down: a range of
    // 10.9 to 15 becomes 10 and 15, whose midpoint 12.5 gives 12.
    return engine::num::floor_to_int((static_cast<double>(low) + static_cast<double>(high)) / 2.0);
}

药剂详情::药剂详情() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    const 弹框外观::遮罩面板 frame = 弹框外观::遮罩主面板(this, {600, 0});
    遮罩 = frame.遮罩;
    关闭区域 = frame.关闭区域;
    主面板 = frame.主面板;
    auto* body = 主面板->add_child(new VBoxContainer("内容"));
    body->set_separation(16);
    关闭按钮 = 弹框外观::标题栏(body, "药剂详情");

    图标 = 弹框外观::详情头部(body, 名称标签, 品质等级);
    body->add_child(new HSeparator("分隔线"));
    描述标签 = 弹框外观::标签(body, "描述标签", "", 21, C::TEXT);
    描述标签->set_autowrap(true);
    描述标签->set_custom_minimum_size({0, 160});

    HBoxContainer* buttons = 弹框外观::按钮区域(body);
    装备按钮 = 弹框外观::操作按钮(buttons, "装备按钮", "装备", C::GOLD);
    卸下按钮 = 弹框外观::操作按钮(buttons, "卸下按钮", "卸下", C::GOLD);
    分解药剂 = 弹框外观::操作按钮(buttons, "分解药剂", "分解", Color::rgba8(0xE0, 0x6C, 0x5A));
    hide();
}

void 药剂详情::_ready() {
    关闭按钮->pressed.connect(engine::Callable(this, "_关闭", [this] { _关闭(); }));
    关闭区域->pressed.connect(engine::Callable(this, "_关闭", [this] { _关闭(); }));
    装备按钮->pressed.connect(engine::Callable(this, "_装备药剂到空槽位", [this] { _装备药剂到空槽位(); }));
    卸下按钮->pressed.connect(engine::Callable(this, "_on_卸下", [this] { _on_卸下(); }));
    分解药剂->pressed.connect(engine::Callable(this, "_on_分解", [this] { _on_分解(); }));
}

// Clearing the slot name makes _on_卸下 return at once in bag mode, just as _已装备模式 stops equip and
// salvage in the other. The button visibility is set in both directions, so one popup can be
// switched between the modes.
void 药剂详情::显示(const Dictionary& 药剂数据) {
    _药剂数据 = 药剂数据;
    _已装备模式 = false;
    _槽位名.clear();
    装备按钮->show();
    分解药剂->show();
    卸下按钮->hide();
    _刷新内容();
}

void 药剂详情::显示已装备(const Dictionary& 药剂数据, std::string_view 槽位名) {
    _药剂数据 = 药剂数据;
    _已装备模式 = true;
    _槽位名 = std::string(槽位名);
    装备按钮->hide();
    分解药剂->hide();
    卸下按钮->show();
    _刷新内容();
}

void 药剂详情::_刷新内容() {
    const Dictionary& d = _药剂数据;
    const std::string name = 名称(d);
    名称标签->set_text(name);
    const std::string quality = d.get_string("quality", "白色");
    int64_t level = 0;
    // "等级" is preferred and "level" is read only when that key is absent. A level of 0 stays out
    // of the line, so a blue level 3 healing potion without a tier reads "[蓝色] Lv.3  生命药剂".
    if (const Variant* v = d.find("等级")) level = v->as_int(0);
    else if (const Variant* l = d.find("level")) level = l->as_int(0);
    std::string line = format("[%s]", quality);
    if (level > 0) line += format(" Lv.%d", level);
    if (const std::string tier = d.get_string("T级"); !tier.empty()) line += " " + tier;
    line += "  " + _获取药剂类型名(d.get_string("效果类型"));
    品质等级->set_text(line);
    const Color colour = _获取品质颜色(quality);
    品质等级->set_font_color(colour);
    std::string icon = d.get_string("icon");
    if (icon.empty()) icon = d.get_string("图标");
    // The icon takes a darkened quality colour and a short form of the name, while the text line
    // keeps the full colour.
    图标->设置(icon, colour.darkened(0.45), 替身图::缩写(name), 替身图::形状::圆形);
    描述标签->set_text(_生成描述());
    show();
}

// The value comes from "基础效果值", else from "恢复值"; a 0 from either is replaced by the table's
// default. For heal_both the value is worked out but not shown, because that text has no number.
std::string 药剂详情::_生成描述() const {
    const Dictionary& d = _药剂数据;
    int64_t value = 0;
    if (const Variant* v = d.find("基础效果值")) value = v->as_int(0);
    else value = d.get_int("恢复值", 0);
    if (value == 0) value = _获取药剂默认效果值();
    const std::string type = d.get_string("效果类型");
    std::string out = "基础效果：\n";
    if (type == "heal_hp") out += format("• 立即回复 %d%% 生命值", value);
    else if (type == "restore_mp") out += format("• 立即回复 %d%% 灵力值", value);
    else if (type == "heal_both") out += "• 随机增益效果";
    else out += format("• 恢复 %d 点%s", value, d.get_string("基础效果名称"));

    const Variant* affixes = d.find("词条");
    if (affixes != nullptr && affixes->is_array() && !affixes->array_ref().empty()) {
        out += "\n\n额外效果：";
        for (const Variant& a : affixes->array_ref()) {
            // An affix that is not a dictionary still gets its line, with "?" as the name and no
            // stats.
            const Dictionary affix = a.is_dict() ? a.dict_ref() : Dictionary();
            out += format("\n  • %s", affix.get_string("name", "?"));
            if (const Variant* stats = affix.find("final_stats"); stats != nullptr && stats->is_dict()) {
                for (const auto& [key, v] : stats->dict_ref()) {
                    // Stats are cut, not rounded, so 7.9 shows as +7, and a value that is no
                    // number shows as +0. The percent sign depends only on the key containing
                    // "百分比".
                    const int64_t n = v.is_number() ? engine::num::trunc_to_int(v.as_float()) : 0;
                    out += engine::str::contains(key, "百分比") ? format(" +%d%%", n) : format(" +%d", n);
                }
            }
        }
    }
    out += _已装备模式 ? "\n\n已装备，可在战斗中使用（有冷却时间）。" : "\n\n装备后可在战斗中使用。";
    return out;
}

// The result is an index into 背包物品 and holds only until the bag changes, so callers use it at once
// and look it up again for a later action.
int64_t 药剂详情::_背包位置() const {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return -1;
    const std::string bag_id = _药剂数据.get_string("_背包条目_id");
    const std::string id = _药剂数据.get_string("id");
    if (bag_id.empty() && id.empty()) return -1;
    for (size_t i = 0; i < g->背包物品.size(); ++i) {
        const Variant& v = g->背包物品[i];
        if (!v.is_dict()) continue;
        // When the shown record has an entry id, only that id counts, so another potion of the
        // same kind is not taken in its place. Without one, the first entry with the same "id"
        // matches.
        if (!bag_id.empty() ? v.dict_ref().get_string("_背包条目_id") == bag_id : v.dict_ref().get_string("id") == id) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

// Last step of a successful equip, unequip or salvage: the bag must already be in its final state
// here, since it is saved first and listeners of "物品更新" are told afterwards.
void 药剂详情::_完成() {
    if (GlobalData* g = GlobalData::instance()) g->_保存背包分片();
    emit("物品更新", Dictionary());
    _关闭();
}

void 药剂详情::_装备药剂到空槽位() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || _已装备模式 || _药剂数据.empty()) return;
    // The shown potion leaves the bag first: one whose entry is gone cannot be worn as well.
    const int64_t at = _背包位置();
    if (at < 0) {
        engine::Log::print(format("[药剂详情] 装备失败：背包中找不到「%s」", 名称(_药剂数据)));
        emit("提示信息", Dictionary{{"text", "该药剂已不在背包中"}});
        _关闭();
        return;
    }
    const std::string slot = _目标槽位(_药剂数据);
    const Dictionary wearing = _药剂数据.duplicate(true);
    // The old potion is read before the slot is overwritten below; an empty dictionary means that
    // the slot was free.
    const Dictionary old = g->已装备栏.get_dict(slot).duplicate(true);
    const size_t pos = static_cast<size_t>(at);
    // The removal has to come before the old potion is returned: the position was found in the
    // unchanged bag, and the shown potion's entry is gone before another one is added.
    g->移除背包条目(std::span<const size_t>(&pos, 1));
    if (!old.empty()) 分解规则::归还穿戴物品(old, false);
    g->已装备栏.set(slot, Variant(wearing));
    _完成();
}

// Works on what the slot holds now, not on the record being shown, so a slot that was emptied
// meanwhile gives nothing back.
void 药剂详情::_on_卸下() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || _槽位名.empty()) return;
    const Dictionary worn = g->已装备栏.get_dict(_槽位名).duplicate(true);
    if (worn.empty()) return;
    // Room for one potion is tested before anything moves. If it is refused, the slot is unchanged
    // and the popup stays open for another try.
    if (!g->可全部放入({{"pot_return", "药剂", 1}})) {
        engine::Log::print(format("[药剂详情] 卸下失败：药剂背包已满，「%s」留在%s", 名称(worn), _槽位名));
        emit("提示信息", Dictionary{{"text", "药剂背包已满，无法卸下药剂"}});
        return;
    }
    分解规则::归还穿戴物品(worn, false);
    // The slot is emptied by storing an empty dictionary, which the equip path reads as free.
    g->已装备栏.set(_槽位名, Variant(Dictionary()));
    _完成();
}

void 药剂详情::_on_分解() {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr || _已装备模式 || _药剂数据.empty()) return;
    const int64_t at = _背包位置();
    if (at < 0) {
        emit("提示信息", Dictionary{{"text", "该药剂已不在背包中"}});
        _关闭();
        return;
    }
    const size_t pos = static_cast<size_t>(at);
    g->移除背包条目(std::span<const size_t>(&pos, 1));
    _完成();
}

void 药剂详情::_关闭() { queue_free(); }
