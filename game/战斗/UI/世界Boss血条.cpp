/*
 * Stacks a name label, a progress bar and a countdown label in a vertical box and gives the caller
 * methods to write to them. The constructor builds all three children, so the later calls use
 * their pointers without a check. The bar stands at 0 until 刷新 fills it, and the countdown is
 * written apart from it, through 显示剩余 and 清空倒计时.
 */
#include "game/战斗/UI/世界Boss血条.h"

#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/通用/数字格式.h"

using engine::Color;

namespace {
constexpr Color kOrange = Color(1.0, 0.62, 0.15);

engine::Label* centred(engine::Node* parent, std::string_view name, std::string_view text, int size, Color color) {
    auto* l = parent->add_child(new engine::Label(name));
    l->set_text(text);
    l->set_font_size(size);
    l->set_font_color(color);
    l->set_outline(3, Color(0, 0, 0, 0.9));
    l->set_horizontal_alignment(engine::HAlign::CENTER);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}
}  // namespace

世界Boss血条::世界Boss血条() : VBoxContainer("世界Boss血条") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::TOP_WIDE);
    set_offset(engine::SIDE_LEFT, 边距);
    // Negative because the offset is measured from the right anchor, so the box ends 40 short of
    // that edge.
    set_offset(engine::SIDE_RIGHT, -边距);
    set_offset(engine::SIDE_TOP, 上边距);
    set_separation(行距);
    set_mouse_filter(engine::MouseFilter::IGNORE);

    name_ = centred(this, "名称标签", "世界Boss", 20, kOrange);
    bar_ = add_child(new engine::ProgressBar("血条"));
    bar_->set_custom_minimum_size({0, 血条高});
    bar_->set_min(0);
    bar_->set_max(100);
    bar_->set_value(0);
    bar_->set_show_percentage(false);
    bar_->add_theme_stylebox_override("fill", 创建血条样式(填充色));
    bar_->add_theme_stylebox_override("background", 创建血条样式(底色));
    bar_->set_mouse_filter(engine::MouseFilter::IGNORE);
    countdown_ = centred(this, "倒计时标签", "", 16, 金色);
}

std::shared_ptr<engine::StyleBoxFlat> 世界Boss血条::创建血条样式(Color 颜色) {
    auto style = std::make_shared<engine::StyleBoxFlat>(颜色);
    style->set_corner_radius_all(6);
    return style;
}

// Whole hours are not wrapped into days: 3725 gives 5, 2 and 1, so "01:02:05", while 59 gives
// "00:59". 显示剩余 passes in positive values only.
std::string 世界Boss血条::格式化剩余时间(int64_t 总秒) {
    const int64_t s = 总秒 % 60, m = 总秒 / 60 % 60, h = 总秒 / 3600;
    if (h > 0) return engine::format("%02d:%02d:%02d", h, m, s);
    return engine::format("%02d:%02d", m, s);
}

void 世界Boss血条::刷新(std::string_view 名称, int64_t 总伤害) {
    bar_->set_value(100);
    name_->set_text(engine::format("%s  累计伤害：%s", 名称, 数字格式::大数字(double(总伤害))));
}

void 世界Boss血条::显示剩余(int64_t 剩余秒) {
    if (剩余秒 > 0) {
        countdown_->set_text("剩余时间 " + 格式化剩余时间(剩余秒));
        countdown_->set_font_color(金色);
    } else {
        // Text and colour are set together in both branches, so a countdown that starts again
        // after the end turns back to gold.
        countdown_->set_text("时间到");
        countdown_->set_font_color(红色);
    }
}

void 世界Boss血条::清空倒计时() { countdown_->set_text(""); }
