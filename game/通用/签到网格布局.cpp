/*
 * Draws one cell of the sign-in grid: a day's name, its reward lines and a status line. One of the
 * two fill methods stores the day and its flags, rebuilds the texts and then calls 更新样式, which
 * derives all colours from those stored values. A cell can be filled again, since old reward lines
 * are removed first.
 */
#include "game/通用/签到网格布局.h"

#include "engine/core/Format.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/StyleBoxFlat.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;

namespace {

engine::StyleBoxRef 面板(Color 背景, Color 边框) {
    auto s = engine::StyleBoxFlat::make_rounded(背景, 8, 2, 边框);
    s->set_content_margin_all(8);
    return s;
}

}  // namespace

void 签到网格布局::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 签到网格布局(); });
}

// Styling comes last because it touches the labels created above it.
签到网格布局::签到网格布局() : PanelContainer("签到网格布局") {
    using namespace engine;
    set_custom_minimum_size(格子尺寸);
    auto* box = add_child(new VBoxContainer("内容"));
    box->set_alignment(BoxAlign::CENTER);
    box->set_separation(6);
    天数标签 = box->add_child(new Label("天数标签"));
    天数标签->set_font_size(20);
    天数标签->set_horizontal_alignment(HAlign::CENTER);
    奖励列表 = box->add_child(new VBoxContainer("奖励列表"));
    奖励列表->set_separation(2);
    状态标签 = box->add_child(new Label("状态标签"));
    状态标签->set_horizontal_alignment(HAlign::CENTER);
    状态标签->hide();
    更新样式();
}

// Colour follows the day number, not the rewards. Day 1, placeholders (day 0) and days from 8 on
// get the grey default.
Color 签到网格布局::奖励品质色(int64_t 天数) {
    switch (天数) {
        case 2: return {0.29, 0.62, 1.0, 1.0};
        case 3: return {0.61, 0.36, 1.0, 1.0};
        case 4:
        case 5: return {1.0, 0.65, 0.14, 1.0};
        case 6:
        case 7: return {1.0, 0.28, 0.34, 1.0};
        default: return {0.8, 0.8, 0.8, 1.0};
    }
}

// 灵石 needs no name: a count of 100 gives "灵石 x100". Other rewards show their own name, or "物品"
// when they have none.
std::string 签到网格布局::奖励文本(const Dictionary& 奖励) {
    const Variant count = 奖励.get("count", Variant(0));
    if (奖励.get_string("type") == "灵石") return format("灵石 x%s", count);
    return format("%s x%s", 奖励.get("name", Variant("物品")), count);
}

void 签到网格布局::初始化(int64_t 天数, const Dictionary& 配置, bool 已领取, bool 可领取) {
    _天数 = 天数;
    _已领取 = 已领取;
    _可领取 = 可领取;
    _空卡片 = false;
    const Variant* name = 配置.find("name");
    // A missing or nil name falls back to the day number, such as "第3天".
    天数标签->set_text(name != nullptr && !name->is_nil() ? name->to_text() : format("第%d天", 天数));
    // Iterates over a copy, because removing a child alters the list being walked.
    for (engine::Node* old : std::vector<engine::Node*>(奖励列表->children())) {
        奖励列表->remove_child(old);
        old->queue_free();
    }
    const Variant* rewards = 配置.find("rewards");
    if (rewards != nullptr && rewards->is_array()) {
        for (const Variant& r : rewards->array_ref()) {
            if (!r.is_dict()) continue;
            auto* line = 奖励列表->add_child(new engine::Label("奖励", 奖励文本(r.dict_ref())));
            line->set_font_size(16);
            line->set_horizontal_alignment(engine::HAlign::CENTER);
        }
    }
    // Claimed wins when both flags are set; 更新样式 tests them in the same order, so text and colours
    // agree.
    if (已领取) {
        状态标签->set_text("✓ 已领取");
        状态标签->set_font_size(20);
        状态标签->show();
    } else if (可领取) {
        状态标签->set_text("✨ 可领取");
        状态标签->set_font_size(18);
        状态标签->show();
    } else {
        状态标签->set_text("");
        状态标签->hide();
    }
    // Must follow the rebuild, as the new reward lines get their colour here.
    更新样式();
}

void 签到网格布局::初始化空卡片() {
    // Day 0 marks no real day and selects the grey tier.
    _天数 = 0;
    _已领取 = false;
    _可领取 = false;
    _空卡片 = true;
    天数标签->set_text("敬请期待");
    天数标签->set_font_size(20);
    for (engine::Node* old : std::vector<engine::Node*>(奖励列表->children())) {
        奖励列表->remove_child(old);
        old->queue_free();
    }
    状态标签->hide();
    更新样式();
}

// Picks one of four looks, the first match winning: placeholder, claimed, claimable, not yet open.
void 签到网格布局::更新样式() {
    const Color tier = 奖励品质色(_天数);
    Color day, rewards(0.85, 0.85, 0.85, 1.0), state = tier, bg, border;
    if (_空卡片) {
        day = {0.35, 0.35, 0.35, 1.0};
        bg = {0.08, 0.12, 0.2, 0.3};
        border = {0.25, 0.25, 0.25, 0.25};
    } else if (_已领取) {
        day = {0.5, 0.5, 0.5, 1.0};
        rewards = {0.4, 0.4, 0.4, 1.0};
        state = {0.2, 0.9, 0.2, 1.0};
        bg = {0.15, 0.25, 0.15, 0.6};
        border = {0.2, 0.8, 0.2, 0.5};
    } else if (_可领取) {
        day = tier;
        // The tier colour darkened to 15 percent: day 4, with red 1.0 and green 0.65, gives 0.15
        // and about 0.1.
        bg = {tier.r * 0.15, tier.g * 0.15, tier.b * 0.15, 0.6};
        border = tier.with_alpha(0.8);
    } else {
        day = {0.6, 0.6, 0.6, 1.0};
        bg = {0.12, 0.16, 0.28, 0.5};
        border = {0.3, 0.3, 0.3, 0.4};
    }
    set_style(面板(bg, border));
    天数标签->set_font_color(day);
    for (engine::Node* n : 奖励列表->children()) {
        if (auto* l = dynamic_cast<engine::Label*>(n)) l->set_font_color(rewards);
    }
    状态标签->set_font_color(state);
}
