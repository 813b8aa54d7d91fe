/*
 * Builds a modal popup around one item record, writes a description that depends on the record's
 * kind, and reports the player's choice by signal. 显示 stores the record first and then fills the
 * labels and buttons from it, so it has to run before a button has anything to act on. The button
 * handlers send that stored record on, and 关闭 empties it again, so an empty record means there is
 * nothing to act on. The description functions are static and take the record as an argument, so
 * they need no popup.
 */
#include "game/主界面/物品详情.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/物品合成规则.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// Takes the pointer from find as it is: null counts as no number, so the caller needs no separate
// check for a missing key.
bool 是数字(const Variant* v) { return v != nullptr && (v->is_int() || v->is_float()); }

// Floats lose their fraction toward zero: 12.9 becomes 12.
int64_t 取整(const Variant& v) { return v.is_int() ? v.as_int() : static_cast<int64_t>(v.as_float()); }

// The first of the keys the record holds as a number, else the default.
int64_t 首个数值(const Dictionary& d, std::initializer_list<std::string_view> keys, int64_t def) {
    // A key that holds something other than a number is passed over like a missing one: with count
    // = "3" as text and 数量 = 5, the keys count and 数量 give 5.
    for (std::string_view k : keys) {
        if (const Variant* v = d.find(k); 是数字(v)) return 取整(*v);
    }
    return def;
}

// Values below one in size are taken as fractions and shown as percentages, others as flat
// amounts: 0.15 gives "+15%", 12 gives "+12", and exactly 1.0 gives "+1".
std::string 效果值(double v) {
    if (std::fabs(v) < 1.0) return format("+%.0f%%", v * 100.0);
    return format("+%.0f", v);
}

// Cuts the marker parts wherever they occur in the key, so 攻击_固定 and 攻击_百分比 both read 攻击; the
// caller has to show the difference with a percent sign.
std::string 属性显示名(std::string key) {
    for (const char* part : {"_固定", "_百分比", "额外恢复", "增幅"}) key = engine::str::replace_all(key, part, "");
    return key;
}

}  // namespace

void 物品详情::注册场景(engine::SceneRegistry& scenes) {
    scenes.add(场景路径, [] { return new 物品详情(); });
}

物品详情::物品详情() : Control("物品详情") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    const 弹框外观::遮罩面板 frame = 弹框外观::遮罩主面板(this, {620, 0});
    关闭区域 = frame.关闭区域;
    auto* body = frame.主面板->add_child(new VBoxContainer("内容"));
    body->set_separation(16);
    关闭按钮 = 弹框外观::标题栏(body, "物品详情");
    // The helper returns the close button, so the bar itself is reached through its parent; naming
    // it fixes the node path 标题栏/关闭按钮.
    关闭按钮->parent()->set_name("标题栏");

    auto* centre = body->add_child(new VBoxContainer("中心容器"));
    centre->set_separation(10);
    auto* head = centre->add_child(new HBoxContainer("头部"));
    head->set_separation(18);
    图标 = head->add_child(new 替身图标("图标"));
    图标->set_custom_minimum_size({104, 104});
    auto* titles = head->add_child(new VBoxContainer("文字"));
    titles->set_alignment(BoxAlign::CENTER);
    titles->set_h_size_flags(SIZE_EXPAND_FILL);
    名称标签 = 弹框外观::标签(titles, "名称标签", "", 30, C::TEXT);
    数量标签 = 弹框外观::标签(titles, "数量标签", "", 22, C::TEXT_DIM);
    centre->add_child(new HSeparator("分隔线"));
    描述标签 = 弹框外观::标签(centre, "描述标签", "", 21, C::TEXT);
    描述标签->set_autowrap(true);
    描述标签->set_custom_minimum_size({560, 150});

    HBoxContainer* row = 弹框外观::按钮区域(body);
    row->set_separation(10);
    auto button = [row](std::string_view name, std::string_view text, Color colour) {
        Button* b = 弹框外观::操作按钮(row, name, text, colour);
        b->set_custom_minimum_size({112, 64});
        b->set_font_size(22);
        return b;
    };
    使用按钮 = button("使用按钮", "使用", C::GOLD);
    使用10按钮 = button("使用10按钮", "使用×10", C::GOLD);
    合成按钮 = button("合成按钮", "合成", Color::rgba8(0x7F, 0xE0, 0x8A));
    丢弃按钮 = button("丢弃按钮", "丢弃", C::TEXT_DIM);
    分解按钮 = button("分解按钮", "分解", Color::rgba8(0xE0, 0x6C, 0x5A));
    // Stays hidden until 显示 has filled it.
    hide();
}

void 物品详情::_ready() {
    关闭按钮->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));
    关闭区域->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));
    engine::Popups::close_on_escape(this, [this] { 关闭(); });
    使用按钮->pressed.connect(Callable(this, "_on_使用", [this] { _on_使用(); }));
    使用10按钮->pressed.connect(Callable(this, "_on_使用10", [this] { _on_使用10(); }));
    合成按钮->pressed.connect(Callable(this, "_on_合成", [this] { _on_合成(); }));
    丢弃按钮->pressed.connect(Callable(this, "_on_丢弃", [this] { _on_丢弃(); }));
    分解按钮->pressed.connect(Callable(this, "_on_分解", [this] { _on_分解(); }));
}

std::string 物品详情::种类(const Dictionary& d) {
    // The presence of the key decides, not its content: a record with an empty type does not fall
    // back to 分类.
    if (d.has("type")) return d.get_string("type");
    return d.get_string("分类");
}

std::string 物品详情::名称(const Dictionary& d) {
    if (d.has("name")) return d.get_string("name");
    if (d.has("名称")) return d.get_string("名称");
    return {};
}

int64_t 物品详情::_数量() const { return 首个数值(_物品数据, {"count", "数量"}, 1); }

void 物品详情::显示(const Dictionary& 物品数据) {
    // Stored before anything else, because _数量, _设置按钮 and _检查合成规则 read the member and not the
    // argument.
    _物品数据 = 物品数据;
    std::string name = 名称(物品数据);
    if (name.empty()) {
        engine::Log::print(format("[物品详情] 物品没有名称: %s", engine::Json::write_compact(Variant(物品数据))));
        name = "未知物品";
    }
    名称标签->set_text(name);
    数量标签->set_text(format("×%d", _数量()));
    std::string icon = 物品数据.get_string("icon");
    if (icon.empty()) icon = 物品数据.get_string("图标");
    // A record without a quality counts as 白色, and a 白色 name keeps the normal text colour even if
    // the record carries a color. The icon is given that color in either case, with grey as the
    // fallback.
    const std::string quality = 物品数据.get_string("quality", "白色");
    图标->设置(icon, Color::from_html(物品数据.get_string("color"), Color(0.6f, 0.6f, 0.6f, 1.0f)), 替身图::缩写(name));
    名称标签->set_font_color(quality == "白色" ? C::TEXT : Color::from_html(物品数据.get_string("color"), C::TEXT));
    描述标签->set_text(描述文字(物品数据));
    _设置按钮();
    _检查合成规则();
    show();
}

std::string 物品详情::_格式化词条描述(const Array& 词条) {
    std::vector<std::string> lines;
    for (const Variant& v : 词条) {
        if (!v.is_dict()) continue;
        const Dictionary& a = v.dict_ref();
        std::string line = a.get_string("name", "?") + "：";
        const std::string desc = a.get_string("desc");
        if (!desc.empty()) {
            line += desc;
        } else {
            for (const auto& [key, value] : a.get_dict("final_stats")) {
                if (!value.is_int() && !value.is_float()) continue;
                // The key alone tells the unit, and the number is already in percent: 生命_百分比 = 5
                // adds " +5% 生命", while 攻击_固定 = 12 adds " +12 攻击". This differs from 效果值, which
                // multiplies fractions by 100.
                const bool pct = engine::str::contains(key, "百分比");
                line += pct ? format(" +%d%% %s", 取整(value), 属性显示名(key)) : format(" +%d %s", 取整(value), 属性显示名(key));
            }
        }
        lines.push_back(std::move(line));
    }
    return engine::str::join(lines, "\n");
}

std::string 物品详情::描述文字(const Dictionary& d) {
    const std::string kind = 种类(d);
    std::string head;
    const std::string quality = d.get_string("quality");
    const int64_t level = 首个数值(d, {"等级", "level"}, 0);
    const std::string tier = d.get_string("T级");
    // One of the three is enough for a head line: quality 蓝色, level 3 and tier T2 give "[蓝色] Lv.3
    // T2" and a line break. A level of zero or less counts as none.
    if (!quality.empty() || level > 0 || !tier.empty()) {
        if (!quality.empty()) head += format("[%s]", quality);
        if (level > 0) head += format(" Lv.%d", level);
        if (!tier.empty()) head += " " + tier;
        head += "\n";
    }
    const Array affixes = d.get_array("词条");
    const bool has_affixes = d.has("词条") && !affixes.empty();
    const std::string desc = d.get_string("desc");
    std::string body;
    if (kind == "药剂") {
        body = "使用后";
        const std::string effect = d.get_string("效果类型");
        const int64_t value = d.get_int("恢复值", 0);
        if (effect == "heal_hp") body += format("恢复 %d 点生命", value);
        else if (effect == "restore_mp") body += format("恢复 %d 点灵力", value);
        else if (effect == "heal_both") body += format("恢复 %d 点生命和灵力", value);
        body += has_affixes ? "，并获得以下效果：\n" + _格式化词条描述(affixes) : std::string("。");
    } else if (kind == "换界石") {
        body = desc.empty() ? std::string("换界石，放置在战斗地图槽位中可激活效果。") : desc;
        body += "\n在战斗面板中可放入地图修饰器槽位使用。";
    } else if (kind == "消耗品") {
        body = "消耗品，使用后可立即生效。";
        // The two known effect types are described by their value; the record's own desc is shown
        // only for other types.
        const std::string effect = d.get_string("效果类型");
        const int64_t value = 首个数值(d, {"恢复值", "value"}, 0);
        if (effect == "heal_hp") body += format("\n使用后恢复 %d 点生命值。", value);
        else if (effect == "restore_mp") body += format("\n使用后恢复 %d 点灵力值。", value);
        else if (!desc.empty()) body += "\n" + desc;
    } else if (kind == "材料") {
        body = "材料物品，可用于合成、强化装备或兑换其他物品。";
        if (!desc.empty()) body += "\n" + desc;
    } else if (kind == "装备" || kind == "武器") {
        body = "装备";
        // The slot worked out by GlobalData comes first; the record's own slot is read only when
        // that yields nothing. A slot outside the four below gets the general wording.
        std::string slot = GlobalData::装备部位(d);
        if (slot.empty()) slot = d.get_string("slot");
        if (slot == "武器") body += "（武器槽）\n装备后提升攻击力，获得以下属性加成：";
        else if (slot == "衣服") body += "（衣服槽）\n装备后提升防御和生命，获得以下属性加成：";
        else if (slot == "鞋子") body += "（鞋子槽）\n装备后提升速度和生命，获得以下属性加成：";
        else if (slot == "饰品") body += "（饰品槽）\n装备后提升灵力和幸运，获得以下属性加成：";
        else body += "\n装备后可提升角色属性：";
        body += has_affixes ? "\n" + _格式化词条描述(affixes) : std::string("\n（无特殊词条）");
    } else if (kind == "宝石") {
        if (const std::string t = d.get_string("宝石类型"); !t.empty()) body += format("类型：%s\n", t);
        if (const std::string t = d.get_string("适用技能"); !t.empty()) body += format("适用：%s\n", t);
        for (const auto& [key, value] : d.get_dict("效果")) {
            // An effect that is not a number has no amount to print and is left out.
            if (!value.is_int() && !value.is_float()) continue;
            body += format("效果：%s %s\n", 效果值(value.as_float()), key);
        }
        // A gem's text may stand under desc or 描述; desc wins when both are filled, and the fixed
        // hint appears only when both are empty.
        const std::string text = desc.empty() ? d.get_string("描述") : desc;
        body += text.empty() ? std::string("\n镶嵌到对应技能功法上即可生效。") : "\n" + text;
    } else if (kind == "功法残卷" || kind == "功法") {
        body = "功法残卷，收集后可学习新的战斗技能。\n前往功法面板查看学习条件。";
    } else if (kind == "遗物") {
        body = "遗物\n";
        if (const std::string e = d.get_string("效果描述"); !e.empty()) body += format("效果：%s\n", e);
        if (const std::string n = d.get_string("基础效果名称"); !n.empty()) {
            body += format("%s：+%d", n, d.get_int("基础效果值", 0));
        }
        if (has_affixes) body += "\n\n词条：\n" + _格式化词条描述(affixes);
    } else {
        // Any other kind shows its own text only, without the head line.
        return d.has("desc") ? desc : std::string("普通物品，可在背包中查看。");
    }
    return head + body;
}

// Sets the visibility of its buttons on every path, and the text and disabled state of those it
// shows, so that a second 显示 with another record does not inherit the previous state. The discard
// button is not touched here: it does not depend on the kind.
void 物品详情::_设置按钮() {
    const std::string kind = 种类(_物品数据);
    if (kind == "消耗品" || kind == "药剂") {
        使用按钮->set_visible(true);
        使用按钮->set_disabled(false);
        使用按钮->set_text("使用");
    } else if (kind == "遗物") {
        使用按钮->set_visible(true);
        使用按钮->set_disabled(false);
        使用按钮->set_text("装备");
    } else {
        使用按钮->set_visible(false);
    }
    const int64_t count = _数量();
    // A single card gets no ×10 button; with 2 to 9 the button shows disabled as 需要10个, and from
    // 10 on it can be pressed.
    if (_物品数据.get_string("id") == 升级卡ID && count >= 2) {
        使用10按钮->set_visible(true);
        使用10按钮->set_disabled(count < 10);
        使用10按钮->set_text(count >= 10 ? "使用×10" : "需要10个");
    } else {
        使用10按钮->set_visible(false);
    }
    if (kind == "装备" || kind == "武器") {
        // A locked item keeps the button visible but disabled, so the player sees why it cannot be
        // salvaged.
        const bool locked = _物品数据.get_bool("锁定");
        分解按钮->set_visible(true);
        分解按钮->set_disabled(locked);
        分解按钮->set_text(locked ? "已锁定" : "分解");
    } else {
        分解按钮->set_visible(false);
    }
}

// The button is hidden without a matching rule, disabled while too few units are held, and active
// otherwise. With a need of 5, a count of 3 reads 需要 5 个, and a count of 5 reads 合成 with the
// product's name.
void 物品详情::_检查合成规则() {
    const Dictionary rules = 物品合成规则::读取();
    if (rules.empty()) {
        合成按钮->set_visible(false);
        return;
    }
    const 物品合成规则::规则 rule = 物品合成规则::查找(rules, _物品数据.get_string("id"));
    if (!rule.有) {
        合成按钮->set_visible(false);
        return;
    }
    const int64_t count = _物品数据.get_int("count", 0);
    合成按钮->set_visible(true);
    合成按钮->set_disabled(count < rule.需要);
    合成按钮->set_text(count >= rule.需要 ? format("合成 %s", rule.产出名称) : format("需要 %d 个", rule.需要));
}

void 物品详情::_on_使用() {
    // The record is empty before the first 显示 and after 关闭, so a press at such a time is ignored.
    if (_物品数据.empty()) return;
    if (_物品数据.get_string("type") == "遗物") {
        // The character panel's relic exchange: the worn relic back, this one worn, no loss.
        修炼面板::装备遗物(_物品数据);
    } else {
        使用物品.emit(_物品数据);
    }
    // Comes last because 关闭 clears the record that the call or signal above still needs.
    关闭();
}

void 物品详情::_on_使用10() {
    if (_物品数据.empty()) return;
    // Limited by both ten and the count: 37 sends 10, 4 would send 4.
    使用物品数量.emit(_物品数据, std::min<int64_t>(10, _物品数据.get_int("count", 0)));
    关闭();
}

void 物品详情::_on_合成() {
    if (_物品数据.empty()) return;
    合成物品.emit(_物品数据);
    关闭();
}

void 物品详情::_on_丢弃() {
    // Stays open: the opener closes it once its confirmation is answered.
    if (!_物品数据.empty()) 丢弃物品.emit(_物品数据);
}

void 物品详情::_on_分解() {
    if (_物品数据.empty()) return;
    分解物品.emit(_物品数据);
    关闭();
}

void 物品详情::关闭() {
    _物品数据 = Dictionary();
    hide();
    // queue_free acts only at the end of the frame; detaching here takes the popup off its parent
    // at once. Without a parent this step is skipped and the popup is still freed.
    if (engine::Node* p = parent()) p->remove_child(this);
    queue_free();
}
