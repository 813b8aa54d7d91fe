#pragma once
// The assist settings: the two auto-potion thresholds as sliders (0 to 100, shown "%d%%") and
// six switches, each writing its member of GlobalData (mute: AudioManager) at once, and the
// button that opens the auto-salvage dialog over the whole screen. Closing saves the settings
// shard, emits 关闭请求 and frees the panel.
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/ui/Control.h"

namespace engine {
class Node;
}

class 辅助功能列表 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/辅助功能列表";
    static constexpr std::string_view 分解弹框场景 = "场景/主界面/一键分解弹框";

    辅助功能列表();
    std::string_view class_name() const override { return "辅助功能列表"; }
    void _ready() override;

    // The dialog added under the root, or nullptr (logged) when its scene cannot be made.
    engine::Node* 打开分解规则();
    void 关闭();

    engine::Signal 关闭请求{this, "关闭请求"};

private:
    bool closing_ = false;
};
