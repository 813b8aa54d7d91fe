/*
 * Drives a pooled text label through one rise-and-fade run. 初始化 resets progress, opacity and text,
 * _process then derives position and alpha from the progress alone, and the end switches
 * processing off before the callback gets the label. Placement goes through 放到, which converts the
 * text's centre to the label's corner.
 */
#include "game/战斗/特效/伤害飘字.h"

#include <cstdint>

#include "engine/render/Font.h"
#include "game/通用/数字格式.h"

using engine::Color;
using engine::Vec2;

伤害飘字::伤害飘字() : Label("伤害飘字") {
    set_size({宽度, 高度});
    set_pivot_offset({宽度 / 2, 高度 / 2});
    set_horizontal_alignment(engine::HAlign::CENTER);
    set_vertical_alignment(engine::VAlign::CENTER);
    set_font_size(字号);
    set_outline(5, Color(0.05, 0.03, 0.02, 0.95));
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_font_color(颜色_);
}

std::string 伤害飘字::_格式化伤害(int64_t 值) { return 数字格式::大数字(值); }

void 伤害飘字::放到(Vec2 中心) { set_position(中心 - Vec2(宽度 / 2, 高度 / 2)); }

Vec2 伤害飘字::当前位置() const { return position() + Vec2(宽度 / 2, 高度 / 2); }

void 伤害飘字::初始化(int64_t 伤害值, Vec2 位置, bool 是否暴击, bool 是主角, std::string_view 伤害类型, bool 是吸血) {
    动画进度 = 0.0;
    原始位置 = 位置;
    放到(位置);
    Color m = modulate();
    m.a = 1.0f;
    set_modulate(m);
    set_visible(true);
    正在播放 = true;
    set_process(true);
    Color color = 普通颜色;
    double factor = 1.2;
    if (伤害类型 == "闪避") {
        set_text("闪避");
        color = 闪避颜色;
        factor = 1.3;
    } else if (是吸血) {
        // Negating in unsigned arithmetic also gives the right size for the lowest int64 value,
        // whose signed negation would overflow; -5 becomes 5.
        const uint64_t amount = 伤害值 < 0 ? uint64_t(0) - uint64_t(伤害值) : uint64_t(伤害值);
        std::string text = "+";
        text += std::to_string(amount);
        set_text(text);
        color = 吸血颜色;
    } else if (伤害类型 == "格挡" && 是主角) {
        // A block reads as the word, not as a "0" in the hero's red.
        set_text("格挡");
        color = 格挡颜色;
    } else {
        set_text(_格式化伤害(伤害值));
        if (是否暴击) {
            color = 暴击颜色;
            factor = 1.5;
        } else if (是主角) {
            color = 主角颜色;
        }
    }
    // A theme change re-lays the text out: only when the kind's colour differs.
    if (color != 颜色_) {
        颜色_ = color;
        set_font_color(color);
    }
    if (factor != scale().x) set_scale({factor, factor});
    // Unscaled size times the kind's factor: a critical's height is 26 * 1.5 = 39.
    文字尺寸_ = Vec2(engine::Font::shared().text_width(text(), 字号), 字号) * factor;
}

void 伤害飘字::移到起点(Vec2 起点) {
    原始位置 = 起点;
    放到(起点);
}

void 伤害飘字::_process(double delta) {
    if (!正在播放) return;
    动画进度 += delta / 动画时长;
    if (动画进度 >= 1.0) {
        // Cleared before the callback so that it may start this label again; the return then keeps
        // the finished run from moving or fading it.
        正在播放 = false;
        set_process(false);
        if (_回收回调) _回收回调(this);
        return;
    }
    放到(Vec2(原始位置.x, 原始位置.y - 动画进度 * 飘动距离));
    Color m = modulate();
    m.a = static_cast<float>(1.0 - 动画进度);
    set_modulate(m);
}
