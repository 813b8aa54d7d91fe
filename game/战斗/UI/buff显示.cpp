/*
 * Builds one buff icon from three children, the picture, the mask over it and the time text, which
 * the accessors find again by node name. 设置buff copies a record into the fields and restyles the
 * children; 倒计时 must then be called for each step, as the node does not process by itself, and it
 * moves the text and mask. Freeing an expired icon is left to the caller.
 */
#include "game/战斗/UI/buff显示.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureRect.h"
#include "game/通用/替身图.h"

using engine::Color;

buff显示::buff显示() : PanelContainer("buff显示") {
    set_style(engine::StyleBoxFlat::make(Color(0, 0, 0, 0)));
    set_custom_minimum_size({边长, 边长});
    set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* icon = add_child(new engine::TextureRect("图标"));
    icon->set_expand_mode(engine::ExpandMode::IGNORE_SIZE);
    icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    // The mask hangs from the top edge and grows down as the time runs out.
    auto* mask = add_child(new engine::ColorRect("背景遮罩", Color(0, 0, 0, 0.7)));
    mask->set_v_size_flags(engine::SIZE_SHRINK_BEGIN);
    mask->set_custom_minimum_size({0, 0});
    auto* text = add_child(new engine::Label("时间文字", ""));
    text->set_horizontal_alignment(engine::HAlign::CENTER);
    text->set_v_size_flags(engine::SIZE_SHRINK_END);
    text->set_outline(2, Color(0, 0, 0, 0.9));
    for (engine::Control* c : {static_cast<engine::Control*>(icon), static_cast<engine::Control*>(mask),
                               static_cast<engine::Control*>(text)})
        c->set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(false);  // counted down by the buff manager alone
}

// The names must match those given in the constructor; callers here test the result for null.
engine::TextureRect* buff显示::图标() const { return get_node_as<engine::TextureRect>("图标"); }
engine::Label* buff显示::时间文字() const { return get_node_as<engine::Label>("时间文字"); }
engine::ColorRect* buff显示::背景遮罩() const { return get_node_as<engine::ColorRect>("背景遮罩"); }

void buff显示::设置buff(const engine::Dictionary& 记录) {
    buff_id = 记录.get_string("id", "");
    buff_name = 记录.get_string("name", "");
    // A colour text that does not parse gives white, like a missing one.
    buff_color = Color::from_html(记录.get_string("color", "#FFFFFF"), Color::white());
    持续时间 = 记录.get_float("duration", 0.0);
    // The full length is kept as the divisor for the mask. Without a duration both are 0 and 倒计时
    // does nothing.
    总持续时间 = 持续时间;
    _图标路径 = 记录.get_string("icon", "");
    _分类 = 记录.get_string("category", "buff");
    const engine::Variant* effect = 记录.find("effect");
    动态效果 = effect != nullptr && effect->is_dict() ? effect->dict_ref() : engine::Dictionary();
    _加载图标();
    if (engine::Label* text = 时间文字()) {
        text->set_font_color(Color::white());
        text->set_font_size(12);
    }
    // Comes last because for a debuff it replaces the white font colour set above.
    _应用分类样式();
}

void buff显示::_应用分类样式() {
    const bool debuff = _分类 == "debuff";
    if (engine::TextureRect* icon = 图标()) icon->set_tint(debuff ? Color(1.0, 0.8, 0.8) : Color::white());
    if (engine::Label* text = 时间文字()) text->set_font_color(debuff ? Color(1.0, 0.6, 0.6) : Color::white());
    if (engine::ColorRect* mask = 背景遮罩()) mask->set_color(debuff ? Color(0.5, 0, 0, 0.5) : Color(0, 0, 0, 0.7));
}

// A record that asks for white outright is treated like one without a colour, as only the parsed
// result is compared.
Color buff显示::图标颜色() const {
    // Plain white is what a record without its own colour gets: the name's steady colour then
    // tells one buff from another.
    return buff_color == Color::white() ? 替身图::名称配色(buff_name.empty() ? buff_id : buff_name) : buff_color;
}

void buff显示::_加载图标() {
    engine::TextureRect* icon = 图标();
    if (icon == nullptr) return;
    engine::TextureRef tex = !_图标路径.empty() && engine::TextureCache::exists(_图标路径)
                                 ? engine::TextureCache::load(_图标路径)
                                 : nullptr;
    // Without its picture a buff shows the stand-in icon every other icon has: its first
    // character on its colour.
    if (!tex)
        tex = 替身图::贴图(图标颜色(), 替身图::缩写(buff_name.empty() ? buff_id : buff_name), 替身图::形状::圆形,
                           static_cast<int>(边长));
    icon->set_texture(std::move(tex));
}

void buff显示::倒计时(double delta) {
    if (持续时间 <= 0) return;
    持续时间 -= delta;
    if (engine::Label* text = 时间文字()) {
        // From 10 seconds up the fraction is cut, not rounded, so 12.9 shows 12; below that one
        // decimal appears.
        text->set_text(持续时间 >= 10 ? std::to_string(static_cast<int64_t>(持续时间))
                                     : engine::format("%.1f", 持续时间));
    }
    if (engine::ColorRect* mask = 背景遮罩(); mask && 总持续时间 > 0) {
        // With 6 of 8 seconds left the mask is 48 × (1 − 0.75) = 12 high.
        const double h = 边长 * (1.0 - 持续时间 / 总持续时间);
        mask->set_custom_minimum_size({0, h});
        mask->set_size({mask->size().x, h});
    }
    // Logged once per icon object, at its first step; 设置buff does not reset the flag.
    if (!_已记录) {
        _已记录 = true;
        const double scale = tree() != nullptr ? tree()->time_scale() : 1.0;
        engine::Log::print(engine::format("[buff] %s: 持续=%.1fs 总持续=%.1fs delta=%.3fs time_scale=%.1f", buff_name,
                                          持续时间, 总持续时间, delta, scale));
    }
}
