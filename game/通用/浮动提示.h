#pragma once
// The one floating message: a short line centred over a host node (a popup, a screen, or the
// root for a message that must outlive its popup), held, faded out and then freed. It takes
// no input. It sits on a rounded dark band of its own, so it reads over dialog text, buttons
// or talent nodes alike. Several may show at once; a caller that wants one at a time keeps the node that
// 显示 answers and frees it before showing the next.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Node2D.h"

namespace engine {
class Label;
class Panel;
}

struct 浮动提示选项 {
    engine::Color 颜色{1, 1, 1, 1};
    // Outline width in pixels; 0 draws none.
    int 描边 = 4;
    engine::Color 描边颜色{0.05, 0.04, 0.02, 0.9};
    int 字号 = 28;
    double 停留秒 = 0.8;
    double 淡出秒 = 0.3;
    // Above 0: the message sits on a canvas layer of its own with this number, so it is
    // drawn above everything of lower layers (the host's later siblings included).
    int 绘制层 = 0;
};

// A 2D node rather than a control: a container host does not lay it out, and the loading
// screen's sweep of leftover popups under the root leaves it alone.
class 浮动提示 : public engine::Node2D {
public:
    using 选项 = 浮动提示选项;

    // Shows the text over the host and answers the node to free for replacing it early
    // (the message, or its canvas layer). No host or no text shows nothing (nullptr).
    static engine::Node* 显示(engine::Node* 宿主, std::string_view 文本, const 浮动提示::选项& 设定 = {});

    std::string_view class_name() const override { return "浮动提示"; }
    void _process(double delta) override;

    engine::Label* 文字() const { return label_.get(); }
    // The rounded dark band drawn behind the text, so it reads over any screen.
    engine::Panel* 背板() const;

private:
    浮动提示(engine::Node* 宿主, std::string_view 文本, const 选项& 设定);
    // Lays the text over the host's area (or the screen when the host is no control).
    void _贴合宿主();

    engine::Weak<engine::Node> host_;
    engine::Weak<engine::Label> label_;
    engine::Weak<engine::Panel> backing_;
    bool own_layer_ = false;
};
