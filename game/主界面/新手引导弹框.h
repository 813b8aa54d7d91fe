#pragma once
// The newbie guide: a card of eight pages over a dimmed main screen. Next walks the pages;
// past the last one, or on skip or close, the guide is done for good (`新手引导已完成`, saved
// in the settings shard) and frees itself. There is no way back to an earlier page.
#include <array>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class RichTextLabel;
}  // namespace engine

class 新手引导弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/新手引导弹框";
    static constexpr int 页数 = 8;
    // The pages' rich texts, in order.
    static const std::array<std::string_view, 页数>& 页面();

    新手引导弹框();
    std::string_view class_name() const override { return "新手引导弹框"; }

    int 当前页() const { return 当前页_; }
    void _on_下一步();
    void _on_跳过();

private:
    void _显示页(int 页);
    void _完成(std::string_view 日志);

    int 当前页_ = 0;
    bool 已完成_ = false;
    engine::Weak<engine::Label> 步骤标签_;
    engine::Weak<engine::RichTextLabel> 引导文本_;
    engine::Weak<engine::Button> 下一步按钮_;
};
