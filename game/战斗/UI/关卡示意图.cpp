/*
 * Lays out a row of stage markers and keeps the current one pulsing. The constructor makes the
 * fixed frame, a title label and a row container, and 刷新 does the rest: it clears the former row,
 * picks the stages to show, builds and styles their nodes, then starts the tween. The nodes belong
 * to the scene tree, and this class keeps weak handles to them for the next clearing. Children are
 * found again by name, so the names given at creation must match those in the getters and in
 * _刷新圈样式.
 */
#include "game/战斗/UI/关卡示意图.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/scene/Tween.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"

using engine::Color;
using engine::Control;
using engine::LayoutPreset;
using engine::MouseFilter;
using engine::Vec2;

关卡示意图::关卡示意图() : Control("关卡示意图") {
    set_mouse_filter(MouseFilter::IGNORE);
    set_size({宽度, 高度});
    auto* name = add_child(new engine::Label("地图名字"));
    name->set_position({0, 0});
    name->set_size({宽度, 24});
    name->set_horizontal_alignment(engine::HAlign::CENTER);
    name->set_font_size(18);
    name->set_font_color(engine::UiColors::GOLD);
    name->set_outline(3, Color(0, 0, 0, 0.85));
    name->set_mouse_filter(MouseFilter::IGNORE);
    // The row starts at 26, just under the 24 high title, and takes the remaining 38 of the
    // height.
    auto* row = add_child(new Control("节点容器"));
    row->set_position({0, 26});
    row->set_size({宽度, 高度 - 26});
    row->set_mouse_filter(MouseFilter::IGNORE);
}

engine::Label* 关卡示意图::地图名字() const { return get_node_as<engine::Label>("地图名字"); }
Control* 关卡示意图::节点容器() const { return get_node_as<Control>("节点容器"); }

std::vector<int64_t> 关卡示意图::当前行() const { return row_; }

// Returns a node without a parent, which the caller must add to the tree. It starts with the ring
// showing and the disc hidden, and _刷新圈样式 then gives it the look of its stage.
Control* 关卡示意图::_创建圈节点(int64_t 关卡) {
    auto* circle = new Control(engine::format("圈%d", 关卡));
    circle->set_size({圈直径, 圈直径});
    circle->set_mouse_filter(MouseFilter::IGNORE);
    const double r = 圈直径 / 2;
    auto* ring = circle->add_child(new engine::Panel("圆环"));
    // Ring and disc are made white so that a later modulate gives exactly the tint colour.
    ring->set_style(engine::StyleBoxFlat::make_rounded(Color::transparent(), r, 2, Color::white()));
    auto* disc = circle->add_child(new engine::Panel("填充"));
    disc->set_style(engine::StyleBoxFlat::make_rounded(Color::white(), r));
    disc->hide();
    auto* number = circle->add_child(new engine::Label("数字", std::to_string(关卡)));
    number->set_horizontal_alignment(engine::HAlign::CENTER);
    number->set_vertical_alignment(engine::VAlign::CENTER);
    number->set_font_size(12);
    // All three fill the same square and lie on top of each other; the number was added last, so
    // the disc does not cover it.
    for (Control* c : {static_cast<Control*>(ring), static_cast<Control*>(disc), static_cast<Control*>(number)}) {
        c->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        c->set_mouse_filter(MouseFilter::IGNORE);
    }
    return circle;
}

Control* 关卡示意图::_创建文本节点(std::string_view 文本) {
    auto* mark = new Control("省略");
    mark->set_mouse_filter(MouseFilter::IGNORE);
    auto* label = mark->add_child(new engine::Label("文本", 文本));
    label->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    label->set_horizontal_alignment(engine::HAlign::CENTER);
    label->set_vertical_alignment(engine::VAlign::CENTER);
    label->set_font_color(未通过色);
    label->set_font_size(14);
    label->set_mouse_filter(MouseFilter::IGNORE);
    return mark;
}

// With current stage 3, stage 2 becomes a green disc with a white number, 3 an amber ring and 4 a
// grey one. A passed circle loses its ring for good, so it cannot be styled back; 刷新 builds new
// circles instead.
void 关卡示意图::_刷新圈样式(Control* 圈, int64_t 关卡, int64_t 当前关卡) {
    auto* ring = 圈->get_node_as<Control>("圆环");
    auto* disc = 圈->get_node_as<Control>("填充");
    auto* number = 圈->get_node_as<engine::Label>("数字");
    if (关卡 < 当前关卡) {
        if (ring) {
            圈->remove_child(ring);
            ring->queue_free();
        }
        if (disc) {
            disc->show();
            disc->set_modulate(已通过色);
        }
        if (number) number->set_font_color(Color::white());
        return;
    }
    const Color tint = 关卡 == 当前关卡 ? 当前色 : 未通过色;
    if (ring) ring->set_modulate(tint);
    if (disc) disc->hide();
    if (number) number->set_font_color(tint);
}

void 关卡示意图::_清理圈列表() {
    // The handles are weak, so a marker that was already freed elsewhere is skipped.
    for (const auto& w : items_)
        if (Control* c = w.get()) {
            // Detached now, so a second call in the same frame lays out a clean row.
            if (c->parent()) c->parent()->remove_child(c);
            c->queue_free();
        }
    items_.clear();
    row_.clear();
    current_.reset();
}

void 关卡示意图::刷新(int64_t 总关卡, int64_t 当前关卡, std::string_view 地图名称) {
    _清理圈列表();
    // The pulse loops without end, so the old one is stopped before the strip hides or a new
    // circle gets its own.
    pulse_.kill();
    // The row was cleared above, so 当前行 is empty while the strip is hidden.
    if (总关卡 <= 0) {
        hide();
        return;
    }
    show();
    // An empty map name leaves the former title in place, stage number included.
    if (!地图名称.empty())
        if (engine::Label* name = 地图名字()) name->set_text(engine::format("%s - 第%d关", 地图名称, 当前关卡));

    std::vector<int64_t> slots;  // 0: an ellipsis mark
    if (总关卡 <= 最多显示数) {
        for (int64_t i = 1; i <= 总关卡; ++i) slots.push_back(i);
    } else {
        // Of ten stages, current 5 gives 0, 4, 5, 6, 0; current 1 gives 1, 2, 0; current 2 gives
        // 1, 2, 3, 0, with no mark in front because stage 1 is itself the neighbour; current 10
        // gives 0, 9, 10.
        const bool prev = 当前关卡 > 1, next = 当前关卡 < 总关卡;
        if (prev && 当前关卡 - 1 > 1) slots.push_back(0);
        if (prev) slots.push_back(当前关卡 - 1);
        slots.push_back(当前关卡);
        if (next) slots.push_back(当前关卡 + 1);
        if (当前关卡 < 总关卡 - 1) slots.push_back(0);
    }

    Control* row = 节点容器();
    const Vec2 area = row ? row->size() : size();
    const double nominal = double(slots.size()) * 圈间距 + 圈直径;
    double x = (area.x - nominal) / 2 + 圈直径 / 2;
    const double y = area.y / 2;
    for (int64_t stage : slots) {
        Control* item = nullptr;
        if (stage == 0) {
            item = _创建文本节点("...");
            item->set_position({x - 圈直径 / 2, y - 8});
            item->set_size({圈间距, 16});
        } else {
            item = _创建圈节点(stage);
            item->set_position({x, y});
            // The pivot is the circle's middle, so the pulse grows it evenly and not from its
            // top-left corner.
            item->set_pivot_offset({圈直径 / 2, 圈直径 / 2});
            _刷新圈样式(item, stage, 当前关卡);
            if (stage == 当前关卡) current_ = item;
        }
        if (row) row->add_child(item);
        else add_child(item);
        items_.emplace_back(item);
        x += 圈间距;
    }
    // Moved only after the loop has finished reading slots.
    row_ = std::move(slots);

    // Empty when no shown stage equals the current one, and then nothing pulses.
    if (Control* circle = current_.get()) {
        pulse_ = circle->create_tween();
        pulse_->set_loops();
        auto get = &Control::scale;
        auto set = &Control::set_scale;
        // Half a second up to 1.2 and half a second back to 1.0, so one loop lasts a second and
        // ends where the next begins.
        pulse_->tween_property(circle, get, set, Vec2(1.2, 1.2), 0.5)
            .set_trans(engine::Trans::SINE);
        pulse_->tween_property(circle, get, set, Vec2(1.0, 1.0), 0.5)
            .set_trans(engine::Trans::SINE);
    }
}
