#pragma once
// The world-changing stone picker of a battle-panel slot: a grid of the stones the bag holds
// (one cell each, with the held count), a hint when there are none, and a close button. A
// choice calls back with the slot and the stone record, when the callback's owner is still
// there, and frees the picker either way.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class GridContainer;
class Label;
}  // namespace engine

class 换界石列表 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/换界石列表";
    static constexpr std::string_view 节点名 = "换界石列表";
    static constexpr double 卡片宽 = 560;
    static constexpr double 卡片高 = 620;
    using 选择回调 = std::function<void(int64_t 槽位, const engine::Dictionary& 石头)>;

    换界石列表();
    std::string_view class_name() const override { return "换界石列表"; }
    static void 注册场景();

    void 打开(int64_t 槽位, std::string_view 槽位类型, const engine::Array& 候选, 选择回调 回调);
    void _选择(const engine::Dictionary& 石头);

    engine::Label* 标题标签;
    engine::GridContainer* 石头列表容器;
    engine::Label* 空提示;
    engine::Button* 关闭按钮;

private:
    int64_t _槽位 = 0;
    选择回调 _回调;
};
