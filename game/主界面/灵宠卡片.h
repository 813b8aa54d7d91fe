#pragma once
// The pet card of the character panel: the owned spirit pets one at a time, wrapping arrows,
// and the button that makes the shown pet follow the hero (or stop following). It takes the
// owned list once, when it enters the tree.
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "game/通用/替身图.h"

class 灵宠卡片 : public engine::PanelContainer {
public:
    灵宠卡片();
    std::string_view class_name() const override { return "灵宠卡片"; }

    engine::Array 灵宠列表;
    int64_t 当前索引 = 0;

    void _on_左按钮();
    void _on_右按钮();
    void _on_跟随按钮();
    // Whether the shown pet is the following one.
    bool 当前是跟随灵宠() const;

    替身图标* 图标;
    engine::Label* 名称;
    engine::Label* 描述;
    engine::Label* 特殊效果;
    engine::Button* 左按钮;
    engine::Button* 右按钮;
    engine::Button* 跟随按钮;

protected:
    void _ready() override;

private:
    void _显示当前灵宠();
    void _刷新跟随按钮();
};
