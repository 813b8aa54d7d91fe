/*
 * Builds the frame of a read-only page under a given popup control and offers helpers that fill
 * its list. 构建 comes first, since the list it returns is what 文字行 and 分隔 append to. The nodes
 * belong to the popup's tree, and the callbacks hold weak references, so a signal that arrives
 * late finds nothing instead of a dead node.
 */
#include "game/主界面/说明页外观.h"

#include <algorithm>

#include "engine/core/Callable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/弹框外观.h"

using namespace engine;

VBoxContainer* 说明页外观::构建(Control* 弹框, std::string_view 标题) {
    弹框->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The popup root and the centring container let the mouse through, so a press beside the panel
    // reaches the backdrop, which stops it.
    弹框->set_mouse_filter(MouseFilter::IGNORE);
    // Presses on the backdrop stop there, so nothing under the page reacts.
    auto* dim = 弹框->add_child(new ColorRect("遮罩", Color(0, 0, 0, 0.6)));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);

    auto* center = 弹框->add_child(new CenterContainer("居中容器"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    center->set_mouse_filter(MouseFilter::IGNORE);
    auto* panel = center->add_child(new PanelContainer("主面板"));
    // The panel borrows the theme's dialog style, so a theme change carries over to these pages.
    panel->set_style(弹框->get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(panel);
    panel->set_custom_minimum_size({640, 1040});
    panel->set_mouse_filter(MouseFilter::STOP);
    auto* body = panel->add_child(new VBoxContainer("主内容"));
    body->set_separation(12);
    Button* close = 弹框外观::标题栏(body, 标题);
    if (Node* bar = close->parent()) bar->set_name("标题栏");
    Weak<Control> popup(弹框);
    // The popup is freed at the end of the frame because this runs inside the signal of a button
    // that the popup itself owns.
    close->pressed.connect(Callable(弹框, "关闭", [popup] {
        if (Control* p = popup.get()) Popups::free_at_end_of_frame(p);
    }));
    body->add_child(new HSeparator("分隔线"));
    auto* scroll = body->add_child(new ScrollContainer("滚动容器"));
    // With sideways scrolling off, long lines have to wrap to the list's width.
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* list = scroll->add_child(new VBoxContainer("内容列表"));
    list->set_separation(6);
    让出滚动条(scroll, list);
    Popups::close_on_escape(弹框);
    return list;
}

Label* 说明页外观::文字行(VBoxContainer* 列表, std::string_view 文本, int 字号, Color 颜色, bool 居中) {
    auto* l = 列表->add_child(new Label({}, 文本));
    l->set_font_size(字号);
    l->set_font_color(颜色);
    l->set_autowrap(true);
    l->set_h_size_flags(SIZE_EXPAND_FILL);
    if (居中) l->set_horizontal_alignment(HAlign::CENTER);
    return l;
}

void 说明页外观::让出滚动条(ScrollContainer* 滚动, VBoxContainer* 列表) {
    constexpr double 让出 = 20;
    // Not filling: the list keeps the width given below instead of the scroll area's.
    列表->set_h_size_flags(SIZE_SHRINK_BEGIN);
    Weak<ScrollContainer> scroll(滚动);
    Weak<VBoxContainer> list(列表);
    // The width is recomputed whenever the scroll area changes size: 600 wide gives the list 580,
    // and anything below 20 gives 0 rather than a negative width.
    滚动->resized.connect(Callable(列表, "让出滚动条", [scroll, list] {
        ScrollContainer* s = scroll.get();
        VBoxContainer* l = list.get();
        if (s == nullptr || l == nullptr) return;
        l->set_custom_minimum_size({std::max(0.0, s->size().x - 让出), 0});
    }));
}

void 说明页外观::分隔(VBoxContainer* 列表, double 间隔) {
    列表->add_child(new HSeparator());
    // An empty control makes the gap; the list's own separation is added around it.
    列表->add_child(new Control())->set_custom_minimum_size({0, 间隔});
}
