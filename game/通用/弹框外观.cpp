/*
 * Assembles the parts that the game's dialogs share: dimmed backdrop, centred panel, title bar,
 * item header and button row. Each builder adds its nodes to the parent it is given, which then
 * holds them, and returns pointers for the caller to fill and connect. The buttons come back
 * unconnected. Panels made here join 主体组 at once; panels built elsewhere join through 标记主体.
 */
#include "game/通用/弹框外观.h"

#include <vector>

#include "engine/core/Strings.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/StyleBoxEmpty.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/替身图.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"

using namespace engine;

// The order of the children matters: the invisible close button fills the backdrop and the panel
// is added after it, so it lies on top. Presses on the panel stop there, and those beside it reach
// the button.
弹框外观::遮罩面板 弹框外观::遮罩主面板(Control* 弹框, Vec2 最小尺寸) {
    auto* dim = 弹框->add_child(new ColorRect("遮罩", UiColors::DIM));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);
    auto* close = dim->add_child(new Button("关闭区域"));
    close->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    close->set_all_styles(std::make_shared<StyleBoxEmpty>());
    close->set_flat(true);
    // No press flash over the whole screen.
    close->add_theme_color_override("press_overlay_color", Color(0, 0, 0, 0));
    // Keeps the focus from landing on a button that cannot be seen.
    close->set_focus_mode(FocusMode::NONE);
    auto* panel = dim->add_child(new PanelContainer("主面板"));
    panel->set_style(弹框->get_theme_stylebox("panel", "AcceptDialog"));
    panel->set_custom_minimum_size(最小尺寸);
    panel->set_mouse_filter(MouseFilter::STOP);
    panel->add_to_group(主体组);
    panel->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    // Growth goes both ways so that the panel stays centred: content 100 taller than the minimum
    // height adds 50 above and 50 below.
    panel->set_h_grow_direction(GrowDirection::BOTH);
    panel->set_v_grow_direction(GrowDirection::BOTH);
    return {dim, close, panel};
}

// Unlike 遮罩主面板 this adds no backdrop and no close area. The full-size container ignores the mouse,
// so presses beside the panel go on to whatever lies beneath.
PanelContainer* 弹框外观::居中面板(Control* 弹框, Vec2 最小尺寸) {
    auto* center = 弹框->add_child(new CenterContainer("居中"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    center->set_mouse_filter(MouseFilter::IGNORE);
    auto* panel = center->add_child(new PanelContainer("面板"));
    panel->set_style(弹框->get_theme_stylebox("panel", "AcceptDialog"));
    panel->set_custom_minimum_size(最小尺寸);
    panel->set_mouse_filter(MouseFilter::STOP);
    panel->add_to_group(主体组);
    return panel;
}

void 弹框外观::标记主体(Control* 主体) {
    if (主体 != nullptr) 主体->add_to_group(主体组);
}

Button* 弹框外观::标题栏(Node* 容器, std::string_view 标题, int 字号) {
    auto* top = 容器->add_child(new HBoxContainer("顶栏"));
    // As wide as the close button on the other side, so that the title is centred on the whole bar
    // and not on the space left over.
    top->add_child(new Control("占位"))->set_custom_minimum_size({56, 56});
    auto* title = top->add_child(new Label("标题", 标题));
    title->set_font_size(字号);
    title->set_font_color(UiColors::GOLD);
    title->set_outline(2, Color(0.25, 0.15, 0, 1));
    title->set_horizontal_alignment(HAlign::CENTER);
    title->set_vertical_alignment(VAlign::CENTER);
    title->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* close = top->add_child(new Button("关闭按钮", "✕"));
    close->set_flat(true);
    close->set_font_size(28);
    close->set_font_color(UiColors::TEXT_DIM);
    close->set_custom_minimum_size({56, 56});
    return close;
}

// Only presses to the left or right of the panel count. With a panel from x 100 to 700, a press at
// x 50 calls the handler, while one at x 400 above or below the panel does nothing. The panel is
// held weakly, as the handler may outlive it.
void 弹框外观::旁侧按下(Control* 遮罩, Control* 面板, std::function<void()> 处理) {
    Weak<Control> panel(面板);
    遮罩->add_gui_input_handler(遮罩, [panel, 处理 = std::move(处理)](const InputEvent& e) {
        Control* p = panel.get();
        if (!e.is_left_press() || p == nullptr) return;
        const Rect2 r = p->screen_rect();
        if (e.global_position.x < r.position.x || e.global_position.x > r.end().x) 处理();
    });
}

Label* 弹框外观::标签(Node* 父, std::string_view 名称, std::string_view 文字, int 字号, Color 颜色) {
    auto* l = 父->add_child(new Label(名称, 文字));
    l->set_font_size(字号);
    l->set_font_color(颜色);
    return l;
}

void 弹框外观::清空子节点(Node* 父) {
    // Walks a copy, because remove_child changes the list of children. Removing before the queued
    // freeing takes the old nodes out of the layout at once, so new ones can be added straight
    // away.
    for (Node* old : std::vector<Node*>(父->children())) {
        父->remove_child(old);
        old->queue_free();
    }
}

// Fills lines greedily and breaks only between parts. If two parts fit the width, "a、b、c" becomes
// "a、b", a line break and "c"; the separator at the break is dropped. A part wider than the limit
// gets a line of its own, uncut. 字号 must be the size the text is shown in, or the measured widths
// do not apply.
std::string 弹框外观::分段换行(std::string_view 文本, double 宽度, int 字号, std::string_view 分隔) {
    Font& font = Font::shared();
    std::string out;
    std::string line;
    for (const std::string& part : str::split(文本, 分隔)) {
        const std::string joined = line.empty() ? part : line + std::string(分隔) + part;
        if (line.empty() || font.measure(joined, 字号).x <= 宽度) {
            line = joined;
            continue;
        }
        out += line + "\n";
        line = part;
    }
    return out + line;
}

// Hands back the icon as the result and the two labels through the reference parameters; both
// labels start empty for the caller to fill.
替身图标* 弹框外观::详情头部(Node* 容器, Label*& 名称, Label*& 品质) {
    auto* head = 容器->add_child(new HBoxContainer("头部"));
    head->set_separation(18);
    auto* icon = head->add_child(new 替身图标("图标"));
    icon->set_custom_minimum_size({104, 104});
    auto* titles = head->add_child(new VBoxContainer("文字"));
    titles->set_alignment(BoxAlign::CENTER);
    titles->set_h_size_flags(SIZE_EXPAND_FILL);
    名称 = 标签(titles, "名称标签", "", 30, UiColors::TEXT);
    品质 = 标签(titles, "品质等级", "", 22, UiColors::TEXT);
    return icon;
}

HBoxContainer* 弹框外观::按钮区域(Node* 容器) {
    auto* row = 容器->add_child(new HBoxContainer("按钮区域"));
    row->set_alignment(BoxAlign::CENTER);
    row->set_separation(18);
    return row;
}

Button* 弹框外观::操作按钮(Node* 行, std::string_view 名称, std::string_view 文字, Color 颜色) {
    auto* b = 行->add_child(new Button(名称, 文字));
    b->set_custom_minimum_size({170, 68});
    b->set_font_size(24);
    b->set_font_color(颜色);
    return b;
}
