#pragma once
// A talent of the map tree: a rounded button filling its grid cell less a margin, styled by
// the talent's state (normal, under the pointer, pressed), with four lines: the name, the
// level, the point cost and the stone cost of the next level.
#include <string_view>

#include "engine/render/Vec2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class 地图天赋节点 : public engine::Button {
public:
    地图天赋节点(std::string_view id, std::string_view 名称, engine::Vec2 尺寸);
    std::string_view class_name() const override { return "地图天赋节点"; }

    // "maxed", "unlocked" or "locked".
    void 设置状态样式(std::string_view 状态);

    engine::Label* 名称标签 = nullptr;
    engine::Label* 等级标签 = nullptr;
    engine::Label* 点数标签 = nullptr;
    engine::Label* 灵石标签 = nullptr;
};
