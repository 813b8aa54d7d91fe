#pragma once
// The frame shared by the hub's read-only pages (update log, game instructions): a dimmed
// backdrop, "居中容器/主面板/主内容" with "标题栏" (title and "关闭按钮") and "滚动容器/内容列表",
// closed by its button or Escape (consumed), freed at the end of the frame.
#include <string_view>

#include "engine/render/Color.h"

namespace engine {
class Control;
class Label;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine

class 说明页外观 {
public:
    // Builds the frame under the popup and answers the list to fill.
    static engine::VBoxContainer* 构建(engine::Control* 弹框, std::string_view 标题);
    // A line of the list: wrapping text in the given size and colour, optionally centred.
    static engine::Label* 文字行(engine::VBoxContainer* 列表, std::string_view 文本, int 字号, engine::Color 颜色,
                                 bool 居中 = false);
    // Keeps the list clear of the scroll area's bar on the right, whatever width it gets.
    static void 让出滚动条(engine::ScrollContainer* 滚动, engine::VBoxContainer* 列表);
    // A separator line followed by a gap of the given height.
    static void 分隔(engine::VBoxContainer* 列表, double 间隔);
};
