/*
 * Builds the test ground's meter once in the constructor and afterwards only rewrites texts and
 * button states. The labels and buttons are children in one column, and the raw pointers kept to
 * them are what 刷新 and 选中强度 work through. Nothing here handles a press; that is left to whoever
 * connects the buttons.
 */
#include "game/战斗/UI/木桩DPS面板.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"

using engine::Color;

namespace {
constexpr Color kCard = Color(0.04, 0.05, 0.08, 0.72);
constexpr Color kEdge = Color(0.85, 0.6, 0.25, 0.55);
constexpr Color kOrange = Color(1.0, 0.62, 0.15);
constexpr Color kLightRed = Color(1.0, 0.5, 0.45);
constexpr Color kGrey = Color(0.68, 0.68, 0.7);
constexpr Color kLightBlue = Color(0.55, 0.8, 1.0);
}  // namespace

木桩DPS面板::木桩DPS面板() : PanelContainer("木桩DPS面板") {
    set_position({左边距, 上边距});
    set_custom_minimum_size({最小宽度, 0});
    auto style = engine::StyleBoxFlat::make_rounded(kCard, 10, 2, kEdge);
    style->set_content_margin_all(14);
    set_style(style);

    auto* rows = add_child(new engine::VBoxContainer("行"));
    rows->set_separation(行距);
    dps_ = rows->add_child(新建标签("DPS标签", "DPS：0", 30, kOrange));
    total_ = rows->add_child(新建标签("总伤害标签", "总伤害：0", 18, Color(1, 1, 1)));
    crits_ = rows->add_child(新建标签("暴击标签", "暴击次数：0", 18, kLightRed));
    time_ = rows->add_child(新建标签("时长标签", "测试时长：0 秒", 16, kGrey));
    rows->add_child(new engine::HSeparator("分隔线"));
    strength_ = rows->add_child(新建标签("强度标签", "木桩强度：无防御", 16, kLightBlue));

    auto* row = rows->add_child(new engine::HBoxContainer("强度按钮组"));
    row->set_separation(6);
    // The index ties the table, buttons_ and the node names together: entry 1, "100级", becomes
    // 强度按钮1 in buttons_[1]. The table and buttons_ both hold four entries and must grow together.
    for (size_t i = 0; i < 强度选项表.size(); ++i) {
        auto* b = row->add_child(new engine::Button(engine::format("强度按钮%d", int64_t(i)), 强度选项表[i].名称));
        b->set_toggle_mode(true);
        b->set_font_size(14);
        b->set_custom_minimum_size({56, 36});
        // The first strength starts out pressed, set without a signal so that no listener takes it
        // for a choice.
        b->set_pressed_no_signal(i == 0);
        buttons_[i] = b;
    }
    back_ = rows->add_child(new engine::Button("返回主城按钮", "返回主城"));
    back_->set_font_size(18);
    back_->set_custom_minimum_size({0, 44});
}

engine::Label* 木桩DPS面板::新建标签(std::string_view 名称, std::string_view 文本, int 字号, Color 颜色) {
    auto* l = new engine::Label(名称);
    l->set_text(文本);
    l->set_font_size(字号);
    l->set_font_color(颜色);
    l->set_outline(2, Color(0, 0, 0, 0.85));
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}

// For the duration, 2.5 shows 2, while 2.9999999 plus the small margin passes 3 and shows 3.
void 木桩DPS面板::刷新(int64_t DPS, int64_t 总伤害, int64_t 暴击次数, double 秒数) {
    dps_->set_text(engine::format("DPS：%d", DPS));
    total_->set_text(engine::format("总伤害：%d", 总伤害));
    crits_->set_text(engine::format("暴击次数：%d", 暴击次数));
    // Whole seconds, cut; a sum of frame steps that lands a hair below a second still counts it.
    time_->set_text(engine::format("测试时长：%d 秒", int64_t(std::trunc(秒数 + 1e-6))));
}

void 木桩DPS面板::选中强度(size_t 索引) {
    // A toggle button flips by itself when pressed, so all are set here to behave as one group. An
    // index past the end releases them all.
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->set_pressed_no_signal(i == 索引);
}

std::string 木桩DPS面板::强度文本(std::string_view 名称, int64_t 防御) {
    return engine::format("木桩强度：%s（防御 %d）", 名称, 防御);
}
