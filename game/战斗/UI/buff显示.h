#pragma once
// One icon of the fight HUD's buff bar, and the holder of its buff's state: the image (or the
// stand-in icon: the buff's first character on its colour), the remaining time and a mask that grows over the icon as
// the time runs out. The buff manager fills it, counts it down once a frame and frees it; its
// own per-frame update stays off, so a buff follows the fight's clock.
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/PanelContainer.h"

namespace engine {
class ColorRect;
class Label;
class TextureRect;
}  // namespace engine

class buff显示 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/buff显示";
    static constexpr double 边长 = 48.0;

    buff显示();
    std::string_view class_name() const override { return "buff显示"; }

    std::string buff_id;
    std::string buff_name;
    engine::Color buff_color = engine::Color::white();
    double 持续时间 = 0.0;
    double 总持续时间 = 0.0;
    engine::Dictionary 动态效果;

    engine::TextureRect* 图标() const;
    engine::Label* 时间文字() const;
    engine::ColorRect* 背景遮罩() const;
    const std::string& 图标路径() const { return _图标路径; }
    const std::string& 分类() const { return _分类; }

    // Stores the record's fields, then loads the image, sets the text's font and the style.
    void 设置buff(const engine::Dictionary& 记录);
    // One countdown step: the time falls by delta while above 0; the text and mask follow.
    void 倒计时(double delta);
    // The stand-in icon's colour: the buff's own, or its name's when the record gave none.
    engine::Color 图标颜色() const;

private:
    void _应用分类样式();
    void _加载图标();

    std::string _图标路径;
    std::string _分类 = "buff";
    bool _已记录 = false;
};
