/*
 * Builds one row of the title list and fills it from a title's Dictionary. The constructor creates
 * the whole widget tree, so 设置数据 can run before the row enters the scene tree; _ready only wires
 * the button. 设置数据 decides between locked, worn and wearable, and keeps the id that _on_佩戴 later
 * hands to GlobalData. A press does not repaint the row itself: it emits "称号列表刷新" and leaves the
 * redraw to the list.
 */
#include "game/主界面/称号条目布局.h"

#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

std::string_view 显示名(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"基础生命值", "生命值"},     {"基础攻击力", "攻击力"},     {"基础灵力", "灵力"},
        {"移速百分比", "移动速度"},   {"旋风斩伤害", "旋风斩伤害"}, {"旋风斩范围", "旋风斩范围"},
        {"闪电链伤害", "闪电链伤害"}, {"闪电链连锁数", "闪电链连锁数"}, {"我发飙了伤害", "我发飙了伤害"},
        {"我发飙了残影", "残影数量"}, {"火墙伤害", "火墙伤害"},     {"火墙数量", "火墙数量"},
    };
    for (const auto& [k, v] : kNames) {
        if (k == key) return v;
    }
    // A key without an entry is shown as it stands, so a new bonus still appears, only under its
    // raw name.
    return key;
}

}  // namespace

void 称号条目布局::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 称号条目布局(); });
}

// A title without "分类" counts as a level title and so goes through the level check, not the
// ownership check.
bool 称号条目布局::是特殊称号(const Dictionary& t) { return t.get_string("分类", "等级称号") == "特殊称号"; }

std::string 称号条目布局::_格式化加成(const Dictionary& 加成) {
    std::vector<std::string> parts;
    for (const auto& [key, value] : 加成) {
        const int64_t v = value.is_number() ? engine::num::trunc_to_int(value.as_float()) : 0;
        // The test reads the raw key, because the shown name may have lost the mark: "移速百分比" with
        // 5.9 is cut to 5 and becomes "移动速度 +5%", while "基础攻击力" with 50 becomes "攻击力 +50". A value
        // that is not a number counts as 0.
        const bool percent = engine::str::contains(key, "百分比") || engine::str::contains(key, "伤害");
        parts.push_back(percent ? format("%s +%d%%", 显示名(key), v) : format("%s +%d", 显示名(key), v));
    }
    return engine::str::join(parts, "  ");
}

称号条目布局::称号条目布局() : PanelContainer(节点名) {
    using namespace engine;
    auto style = StyleBoxFlat::make_rounded(Color::rgba8(0x1E, 0x21, 0x2B), 10, 1, C::LINE);
    style->set_content_margin_all(14);
    set_style(style);
    auto* row = add_child(new HBoxContainer("行"));
    row->set_separation(14);
    图标 = row->add_child(new 替身图标("图标"));
    图标->set_custom_minimum_size({72, 72});
    图标->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* text = row->add_child(new VBoxContainer("文字"));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_separation(4);
    名称标签 = 弹框外观::标签(text, "名称标签", "", 26, C::TEXT);
    名称标签->set_outline(2, Color(0, 0, 0, 0.6));
    描述标签 = 弹框外观::标签(text, "描述标签", "", 18, C::TEXT_DIM);
    描述标签->set_autowrap(true);
    加成标签 = 弹框外观::标签(text, "加成标签", "", 18, Color::rgba8(0x7F, 0xE0, 0x8A));
    加成标签->set_autowrap(true);
    佩戴按钮 = row->add_child(new Button("佩戴按钮", "佩戴"));
    佩戴按钮->set_custom_minimum_size({124, 60});
    佩戴按钮->set_font_size(22);
    佩戴按钮->set_v_size_flags(SIZE_SHRINK_CENTER);
}

void 称号条目布局::_ready() {
    佩戴按钮->pressed.connect(engine::Callable(this, "_on_佩戴", [this] { _on_佩戴(); }));
}

void 称号条目布局::设置数据(const Dictionary& 称号数据, bool 是否已佩戴, int64_t 玩家等级) {
    const Dictionary& t = 称号数据;
    称号ID = t.get_string("id");
    const std::string name = t.get_string("名称");
    const Color colour = Color::from_html(t.get_string("颜色", "#FFFFFF"), Color(1, 1, 1, 1));
    名称标签->set_text(name);
    名称标签->set_font_color(colour);
    std::string desc = t.get_string("描述");
    图标->设置(t.get_string("图标"), colour.darkened(0.45), 替身图::缩写(name), 替身图::形状::圆形);

    const bool special = 是特殊称号(t);
    // Special titles get an empty bonus text, which also hides the label below.
    const std::string bonus = special ? std::string() : _格式化加成(t.get_dict("加成"));
    // The text column is about 360 px wide; lines break between segments only.
    加成标签->set_text(弹框外观::分段换行(bonus, 350, 18));
    加成标签->set_visible(!bonus.empty());

    std::string reason;
    if (special) {
        GlobalData* gd = GlobalData::instance();
        // Ownership is looked up by the title's name, not by its id. Without a GlobalData the
        // title counts as not owned.
        if (gd == nullptr || !gd->已拥有特殊称号.has(Variant(name))) reason = "账号未拥有";
    } else if (const int64_t unlock = t.get_int("解锁等级", 0); 玩家等级 < unlock) {
        reason = format("需等级 %d", unlock);
    }
    // A lock wins over 是否已佩戴. Both paths set the description, button text, disabled flag and both
    // font colours, so a row filled a second time keeps nothing from its earlier title.
    if (!reason.empty()) {
        描述标签->set_text(desc + "\n[" + reason + "]");
        佩戴按钮->set_text("未解锁");
        佩戴按钮->set_disabled(true);
        佩戴按钮->add_theme_color_override("font_disabled_color", 锁定色);
        佩戴按钮->set_font_color(锁定色);
        return;
    }
    描述标签->set_text(desc);
    佩戴按钮->set_text(是否已佩戴 ? "佩戴中" : "佩戴");
    // The worn title's button is disabled, so a press can only put a title on, not take it off.
    // Its colour has to be set as "font_disabled_color" too, or the disabled state would not show
    // it.
    佩戴按钮->set_disabled(是否已佩戴);
    const Color c = 是否已佩戴 ? 佩戴中色 : 可佩戴色;
    佩戴按钮->set_font_color(c);
    佩戴按钮->add_theme_color_override("font_disabled_color", c);
}

void 称号条目布局::_on_佩戴() {
    // The title is put on before the event goes out, so a list that rebuilds on it reads the new
    // state. Nothing after the emit uses this row.
    if (GlobalData* gd = GlobalData::instance()) gd->佩戴称号(称号ID);
    if (EventBus* bus = EventBus::instance()) bus->emit("称号列表刷新", Dictionary());
}
