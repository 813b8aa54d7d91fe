#pragma once
// One stone of the world-changing stone picker: its icon (the packaged picture, else the same
// stand-in the bag draws for the stone), name in its quality colour and the
// held count, on a panel in that colour; a flat button over the whole cell chooses it, and the
// panel shows a gold hover style while the pointer is over it.
#include <cstdint>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/render/Color.h"
#include "engine/ui/PanelContainer.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class 替身图标;

class 换界石格子 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/换界石格子";
    static constexpr engine::Color 默认颜色{0.88, 0.85, 0.78, 1.0};

    换界石格子();
    std::string_view class_name() const override { return "换界石格子"; }
    static void 注册场景();

    void 设置数据(std::string_view 名称, int64_t 数量 = 0, std::string_view 图片路径 = {}, engine::Color 颜色 = 默认颜色);

    engine::Signal 选中{this, "选中"};

    替身图标* 图标;
    engine::Label* 名称标签;
    engine::Label* 数量标签;
    engine::Button* 按钮;
    bool 悬停中() const { return _悬停; }

private:
    engine::Color _颜色 = 默认颜色;
    bool _悬停 = false;
    void _套用样式();
};
