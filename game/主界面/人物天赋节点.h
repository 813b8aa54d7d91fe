#pragma once
// A node of the character talent tree: a filled disc with a 3-px ring, the name in the middle
// and the level ("2/5") at the upper right corner. It catches its own presses (a press on a
// node never starts a drag of the canvas below) and answers only inside its circle.
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"

class 人物天赋节点 : public engine::BaseButton {
public:
    static constexpr double 圈宽 = 3;

    人物天赋节点(std::string_view id, std::string_view 名称, double 直径);
    std::string_view class_name() const override { return "人物天赋节点"; }
    // A name of four or more characters split into two even lines.
    static std::string 分行名称(std::string_view 名称);

    void 设置外观(engine::Color 填充, engine::Color 圈);
    void 设置等级(std::string_view 文本, engine::Color 颜色);

    bool has_point(engine::Vec2 local) const override;

    engine::Color 填充色;
    engine::Color 圈色;
    engine::Label* 名称标签 = nullptr;
    engine::Label* 等级标签 = nullptr;

protected:
    void _draw() override;

private:
    double 直径_;
};
