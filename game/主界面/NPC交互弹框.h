#pragma once
// The NPC popup frame (root node "NPC交互弹框"): a panel in the dialog look with a close button
// that shows a screen loaded by path in "内容容器". It lives under the root, outside the scene
// it was opened over, and closes itself once that scene is no longer the current one.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "game/主界面/NPC交互弹框接口.h"

class NPC交互弹框 : public engine::Control, public NPC交互弹框接口 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/NPC交互弹框";

    NPC交互弹框();
    std::string_view class_name() const override { return "NPC交互弹框"; }
    void _ready() override;
    void _process(double delta) override;

    // Frees the page already shown, then loads the path's scene into "内容容器"; a path that
    // cannot be loaded logs its warning and closes the frame.
    void 打开页面(std::string_view 页面路径) override;
    // Emits 已关闭 (once) and frees the frame at the end of the frame.
    void 关闭();

    engine::Node* 页面() const { return _页面.get(); }
    engine::Control* 内容容器() const { return content_.get(); }
    engine::Button* 关闭按钮() const { return close_.get(); }

    engine::Signal 已关闭{this, "已关闭"};  // no arguments

private:
    void _构建();

    engine::Weak<engine::Node> _页面;
    engine::Weak<engine::Node> _已记录场景;
    engine::Weak<engine::Control> content_;
    engine::Weak<engine::Button> close_;
    bool closed_ = false;
};
