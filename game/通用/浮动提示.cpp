#include "game/通用/浮动提示.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasLayer.h"
#include "engine/scene/TweenRef.h"
#include "engine/ui/Control.h"
#include "engine/render/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"

using namespace engine;

namespace {
// Room kept on either side, so a long line wraps instead of touching the host's edges.
constexpr double 边距 = 24.0;
// The band's room around the text.
constexpr double 横衬 = 28.0;
constexpr double 竖衬 = 12.0;
constexpr Color 背板色{0.04, 0.04, 0.06, 0.88};
constexpr Color 背板边{0.79, 0.65, 0.36, 0.45};
}  // namespace

浮动提示::浮动提示(Node* 宿主, std::string_view 文本, const 选项& 设定) : Node2D("浮动提示"), host_(宿主) {
    // Added first, so it draws under the text.
    auto* backing = add_child(new Panel("背板"));
    backing->set_mouse_filter(MouseFilter::IGNORE);
    const double radius = (Font::shared().line_height(设定.字号) + 2 * 竖衬) / 2;
    backing->set_style(StyleBoxFlat::make_rounded(背板色, radius, 1, 背板边));
    backing_ = backing;
    auto* label = add_child(new Label("文字", 文本));
    label->set_mouse_filter(MouseFilter::IGNORE);
    label->set_horizontal_alignment(HAlign::CENTER);
    label->set_vertical_alignment(VAlign::CENTER);
    label->set_autowrap(true);
    label->set_font_size(设定.字号);
    label->set_font_color(设定.颜色);
    if (设定.描边 > 0) label->set_outline(设定.描边, 设定.描边颜色);
    label_ = label;
}

Node* 浮动提示::显示(Node* 宿主, std::string_view 文本, const 选项& 设定) {
    if (宿主 == nullptr || 文本.empty()) return nullptr;
    auto* msg = new 浮动提示(宿主, 文本, 设定);
    Node* outer = msg;
    if (设定.绘制层 > 0) {
        auto* layer = new CanvasLayer(设定.绘制层);
        layer->set_name("浮动提示层");
        layer->add_child(msg);
        msg->own_layer_ = true;
        outer = layer;
    }
    宿主->add_child(outer);
    msg->_贴合宿主();
    msg->set_process(true);

    // The tween dies with the message, so freeing it early leaves nothing behind.
    TweenRef tw = msg->create_tween();
    tw->tween_interval(设定.停留秒 > 0 ? 设定.停留秒 : 0.0);
    tw->tween_method<double>(
        msg, [msg](const double& a) { msg->set_modulate(Color(1, 1, 1, a)); }, 1.0, 0.0,
        设定.淡出秒 > 0 ? 设定.淡出秒 : 0.0);
    const Weak<Node> to_free(outer);
    tw->tween_callback(Callable(msg, "_淡出完成", [to_free] {
        if (Node* n = to_free.get()) n->queue_free();
    }));
    return outer;
}

Panel* 浮动提示::背板() const { return backing_.get(); }

void 浮动提示::_process(double) { _贴合宿主(); }

void 浮动提示::_贴合宿主() {
    Label* label = label_.get();
    if (label == nullptr) return;
    Rect2 area{{0, 0}, Canvas::screen_size()};
    if (auto* host = dynamic_cast<Control*>(host_.get())) {
        // Own layer: screen coordinates; otherwise a child of the host, in its local ones.
        area = own_layer_ ? host->screen_rect() : Rect2{{0, 0}, host->size()};
    }
    set_position(area.position);
    // The text as wide as it needs, at most the host's width less the margins and the band's
    // own room (then it wraps), centred over the host; the band hugs it.
    const double room = area.size.x - 2 * (边距 + 横衬);
    const double max_w = room > 40 ? room : area.size.x;
    const double outline = label->get_theme_constant("outline_size");
    const double natural = Font::shared().measure(label->text(), label->font_size()).x + 2 * outline + 2;
    const double w = natural < max_w ? natural : max_w;
    if (label->size().x != w) label->set_size({w, label->size().y});
    const double h = label->minimum_size().y;
    const Rect2 want{{(area.size.x - w) / 2, (area.size.y - h) / 2}, {w, h}};
    if (label->rect() != want) label->set_rect(want);
    if (Panel* backing = backing_.get()) {
        const Rect2 band{{want.position.x - 横衬, want.position.y - 竖衬}, {w + 2 * 横衬, h + 2 * 竖衬}};
        if (backing->rect() != band) backing->set_rect(band);
    }
}
