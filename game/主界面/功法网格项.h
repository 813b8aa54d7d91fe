#pragma once
// One skill of the skills panel's grids: a styled tile with the icon, the name, the level
// badge and the unlockable marker. The panel runs the tap-versus-drag gesture on it; the item
// keeps the pointer drag from the scroll area so that a press may move 6 px and still be a tap.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"

class 替身图标;

class 功法网格项 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/功法网格项";
    static constexpr std::string_view 节点名 = "功法网格项";

    功法网格项();
    std::string_view class_name() const override { return "功法网格项"; }
    bool keeps_pointer_drag() const override { return true; }
    static void 注册场景();

    // The tile's own look, before the panel gives it its styles.
    static engine::StyleBoxFlatRef 默认样式();

    // Shows the normal or the pressed style.
    void 显示按下(bool 按下);

    替身图标* 图标 = nullptr;
    engine::Label* 名称 = nullptr;
    engine::Label* 等级 = nullptr;
    engine::Label* 可解锁标签 = nullptr;

    // The shown record handed to the detail popup.
    engine::Dictionary 记录;
    bool 已解锁 = false;
    engine::StyleBoxFlatRef 普通样式;
    engine::StyleBoxFlatRef 按下样式;
};
