#pragma once
// The blacksmith's menu, opened by the hub's blacksmith NPC (at most one: its root node bears
// the name the NPC looks for under the tree root). It offers the equipment reforge, which
// replaces this popup with the reforge popup, and the equipment decryption, which is not open
// yet and only says so.
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/PanelContainer.h"

namespace engine {
class AcceptDialog;
}

class 铁匠弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/铁匠弹框";
    static constexpr std::string_view 节点名 = "铁匠弹框";
    static constexpr std::string_view 洗练场景 = "场景/主界面/装备洗练弹框";

    铁匠弹框();
    std::string_view class_name() const override { return "铁匠弹框"; }
    static void 注册场景();

    void _ready() override;

    // Answers the reforge popup, or nullptr when its scene could not be loaded.
    engine::Node* _打开装备洗练();
    engine::AcceptDialog* _打开装备解密();
    void _关闭();

    engine::Control* 遮罩;
    engine::PanelContainer* 面板;
    engine::Button* 关闭按钮;
    engine::Button* 装备洗练按钮;
    engine::Button* 装备解密按钮;
};
