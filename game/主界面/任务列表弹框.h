#pragma once
// The quest list popup: daily, growth and achievement tabs (each with its number of claimable
// quests), one row per quest or chain from QuestManager, rebuilt on each of the manager's
// signals. It keeps no quest state of its own. Closes on its close button or a tap on the
// backdrop; each opening adds one more popup, and each follows the manager on its own.
#include <array>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Control.h"

namespace engine {
class Button;
class Label;
class VBoxContainer;
}  // namespace engine

class 任务列表弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/任务列表弹框";
    enum 标签类型 { 每日 = 0, 成长 = 1, 成就 = 2 };

    任务列表弹框();
    std::string_view class_name() const override { return "任务列表弹框"; }
    void _ready() override;

    // The quest manager's tab kind of a tab; anything outside the tabs asks for "daily".
    static std::string_view 页签(int 标签);
    void 切换标签(int 标签);
    void 刷新标签计数();
    void 刷新列表();
    void 关闭();

    int 当前标签 = 每日;

private:
    void _on_任务变化();

    std::array<engine::Weak<engine::Button>, 3> tabs_{};
    engine::Weak<engine::VBoxContainer> list_;
    engine::Weak<engine::Label> empty_;
};
