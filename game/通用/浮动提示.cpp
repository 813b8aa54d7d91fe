#include "game/通用/浮动提示.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasLayer.h"
#include "engine/scene/TweenRef.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"

using namespace engine;

namespace {
// Room kept on either side, so a long line wraps instead of touching the host's edges.
constexpr double 边距 = 24.0;
}  // namespace

浮动提示::浮动提示(Node* 宿主, std::string_view 文本, const 选项& 设定) : Node2D("浮动提示"), host_(宿主) {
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
    const Rect2 want{{边距, 0}, {area.size.x > 2 * 边距 ? area.size.x - 2 * 边距 : area.size.x, area.size.y}};
    if (label->rect() != want) label->set_rect(want);
}
