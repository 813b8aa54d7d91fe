/*
 * Builds a row's whole node tree in the constructor; later calls only rewrite texts, colours and
 * styles in it. Filling needs both the values from 设置档位 and the built_ flag from _ready, and
 * whichever comes last triggers it. _刷新 finds the nodes by path, so the names given in the
 * constructor and the paths used below must change together. The detail text is also wrapped again
 * whenever its label is resized, from the unwrapped copy in 详情原文_.
 */
#include "game/主界面/世界难度条目.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/战斗面板.h"
#include "game/通用/替身图.h"
#include "game/通用/弹框外观.h"
#include "engine/core/Callable.h"

using namespace engine;

namespace {

constexpr Color 底色 = Color::rgba8(0x1E, 0x21, 0x2B);

// Children never take the press: the row is one button.
template <class T>
T* 穿透(T* c) {
    c->set_mouse_filter(MouseFilter::IGNORE);
    return c;
}

Label* 文字(Node* parent, std::string_view name, int size, Color color) {
    auto* l = 穿透(parent->add_child(new Label(name)));
    l->set_font_size(size);
    l->set_font_color(color);
    return l;
}

// A glow with alpha 0 means no shadow at all. The content margin is zero because the "边距"
// container does the insetting.
StyleBoxRef 外观(Color border, double width, Color glow) {
    auto s = StyleBoxFlat::make_rounded(底色, 10, width, border);
    s->set_content_margin_all(0);
    if (glow.a > 0) {
        s->set_shadow_color(glow);
        s->set_shadow_size(8);
    }
    return s;
}

}  // namespace

世界难度条目::世界难度条目() : Button("世界难度条目") {
    set_custom_minimum_size({0, 150});
    set_all_styles(外观(UiColors::LINE, 1, Color(0, 0, 0, 0)));

    auto* margin = 穿透(add_child(new MarginContainer("边距")));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margin_all(12);
    auto* row = 穿透(margin->add_child(new HBoxContainer("布局")));
    row->set_separation(14);
    auto* icon_panel = 穿透(row->add_child(new PanelContainer("图标")));
    icon_panel->set_custom_minimum_size({96, 96});
    icon_panel->set_v_size_flags(SIZE_SHRINK_CENTER);
    icon_panel->set_style(StyleBoxFlat::make_rounded(UiColors::FIELD, 8, 1, UiColors::LINE));
    auto* icon = 穿透(icon_panel->add_child(new 替身图标("难度图标")));
    icon->set_custom_minimum_size({88, 88});

    auto* right = 穿透(row->add_child(new VBoxContainer("右侧")));
    right->set_h_size_flags(SIZE_EXPAND_FILL);
    right->set_v_size_flags(SIZE_SHRINK_CENTER);
    right->set_separation(6);
    auto* title = 穿透(right->add_child(new HBoxContainer("标题")));
    文字(title, "名称", 28, UiColors::TEXT);
    文字(title, "状态", 22, UiColors::TEXT_DIM);
    auto* details = 文字(right, "详情", 20, UiColors::TEXT);
    details->set_autowrap(true);
    details->set_h_size_flags(SIZE_EXPAND_FILL);
    // Lines break only between the groups ("经验×1.2 灵石×1.0" stays whole), at the width the
    // label gets.
    details->resized.connect(Callable(this, "_排版详情", [this] { _排版详情(); }));
    auto* penalty = 文字(right, "死亡惩罚", 20, Color(0.91, 0.45, 0.40, 1));
    penalty->hide();
}

void 世界难度条目::_排版详情() {
    auto* details = get_node_as<Label>("边距/布局/右侧/详情");
    if (details == nullptr) return;
    // Before layout the label has no useful width, so 420 stands in: a width of 0 wraps at 420,
    // one of 500 at 500. The resized signal brings the real width later.
    const double w = details->size().x > 40 ? details->size().x : 420;
    const std::string text = 弹框外观::分段换行(详情原文_, w, details->font_size());
    // Setting a text can resize the label, which calls this method again; skipping an unchanged
    // text ends that loop.
    if (details->text() != text) details->set_text(text);
}

void 世界难度条目::_ready() {
    // Set before the fill, so later 设置档位 calls refresh at once. If no values have arrived yet, _刷新
    // returns early on the tier of -1.
    built_ = true;
    _刷新();
}

void 世界难度条目::设置档位(int64_t 档位, const Dictionary& 数据, int64_t 玩家等级, int64_t 当前档位) {
    tier_ = 档位;
    data_ = 数据;
    level_ = 玩家等级;
    current_ = 当前档位;
    if (built_) _刷新();
}

std::string 世界难度条目::详情文本(const Dictionary& d, bool 已解锁) {
    const int64_t unlock = d.get_int("开启等级", 1);
    std::vector<std::string> parts;
    parts.push_back(已解锁 ? format("Lv.%d 解锁 [已解锁]", unlock) : format("Lv.%d 解锁", unlock));
    // Missing multipliers read as 1.0, so an entry without them shows "生命×1.0 攻击×1.0".
    parts.push_back(format("生命×%.1f 攻击×%.1f", d.get_float("怪物生命倍率", 1.0), d.get_float("怪物攻击倍率", 1.0)));
    parts.push_back(format("经验×%.1f 灵石×%.1f", d.get_float("经验倍率", 1.0), d.get_float("金币倍率", 1.0)));
    const double cut = d.get_float("怪物百分比减伤", 0.0);
    // The small addend guards the truncation against binary rounding: 0.29 * 100 comes out just
    // under 29 and would print as 28%.
    if (cut > 0) parts.push_back(format("怪物减伤-%d%%", num::trunc_to_int(cut * 100 + 1e-9)));
    // Two spaces part the groups while one space parts the items inside a group, so the two kinds
    // of gap stay distinct.
    return str::join(parts, "  ");
}

std::string 世界难度条目::死亡惩罚文本(const Dictionary& d) {
    const Dictionary p = d.get_dict("死亡惩罚");
    const int64_t r = num::trunc_to_int(p.get_float("复活石", 0));
    const int64_t s = num::trunc_to_int(p.get_float("灵石", 0));
    const double e = p.get_float("经验", 0.0);
    // An empty result makes _刷新 hide the line. One positive value is enough to show it, and then
    // both stone counts appear: 1 and 0 give "复活石-1 灵石-0".
    if (r <= 0 && s <= 0 && !(e > 0)) return {};
    std::string out = format("死亡惩罚：复活石-%d 灵石-%d", r, s);
    // This value is already a percentage, unlike the damage cut above: 5.0 prints as 5% and 2.5 as
    // 2.5%.
    if (e > 0) out += e == std::floor(e) ? format(" 经验-%d%%", num::trunc_to_int(e)) : format(" 经验-%.1f%%", e);
    return out;
}

void 世界难度条目::_刷新() {
    if (tier_ < 0 || data_.empty()) return;
    const std::string name = data_.get_string("名称", "未知");
    const int64_t unlock = data_.get_int("开启等级", 1);
    // Reaching the level exactly unlocks the tier. 选择档位 in the popup applies the same comparison
    // with the same default of 1, so the two must stay in step.
    unlocked_ = level_ >= unlock;
    const bool current = tier_ == current_;
    const Color color = 战斗面板::难度颜色(tier_);

    auto* title = get_node_as<Label>("边距/布局/右侧/标题/名称");
    title->set_text(format("难度：%s", name));
    title->set_font_color(color);
    // The tier's name doubles as the picture's file name, so renaming a tier in the table also
    // changes the path asked for.
    get_node_as<替身图标>("边距/布局/图标/难度图标")
        ->设置(format("资源/世界难度图标/%s.png", name), color.darkened(0.35), 替身图::缩写(name));

    auto* status = get_node_as<Label>("边距/布局/右侧/标题/状态");
    // Current is tested before locked: a current tier above the player's level shows the star, not
    // the lock.
    if (current) {
        status->set_text(format(" ★ 当前档位 Lv.%d解锁", unlock));
        status->set_font_color(color);
    } else if (!unlocked_) {
        status->set_text(format("  🔒 Lv.%d解锁", unlock));
        status->set_font_color(锁定色);
    } else {
        status->set_text(format("  ✓ Lv.%d解锁", unlock));
        status->set_font_color(已解锁色);
    }
    // Store the raw text first, since _排版详情 reads it. The direct call is needed because new text
    // at an unchanged size brings no resized signal.
    详情原文_ = 详情文本(data_, unlocked_);
    _排版详情();
    auto* penalty = get_node_as<Label>("边距/布局/右侧/死亡惩罚");
    penalty->set_text(死亡惩罚文本(data_));
    penalty->set_visible(!penalty->text().empty());

    auto* icon_panel = get_node_as<PanelContainer>("边距/布局/图标");
    if (current) {
        set_all_styles(外观(color, 3, Color(color.r, color.g, color.b, 0.6)));
        icon_panel->set_style(StyleBoxFlat::make_rounded(Color(color.r, color.g, color.b, 0.25), 8, 2, color));
    } else {
        // Restores the constructor's look, as a row that was current can be filled again as an
        // ordinary one.
        set_all_styles(外观(UiColors::LINE, 1, Color(0, 0, 0, 0)));
        icon_panel->set_style(StyleBoxFlat::make_rounded(UiColors::FIELD, 8, 1, UiColors::LINE));
    }
    set_modulate(!unlocked_ && !current ? 暗淡 : Color(1, 1, 1, 1));
    // Depends on the lock alone, so a current tier above the player's level keeps full brightness
    // but is still disabled.
    set_disabled(!unlocked_);
}
