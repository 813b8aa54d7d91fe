#pragma once
// One row of the quest list: name and progress numbers, description, progress bar, reward
// text and the claim button. It shows one row record of QuestManager::获取任务列表 and claims
// through the manager; the list rebuilds itself on the manager's signals.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/PanelContainer.h"

namespace engine {
class Button;
class Label;
class ProgressBar;
}  // namespace engine

class 任务列表条目 : public engine::PanelContainer {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/任务列表条目";
    static constexpr engine::Color 达成填充{0.3, 0.7, 0.4, 0.9};
    static constexpr engine::Color 达成绿{0.4, 0.85, 0.5, 1.0};
    static constexpr engine::Color 按钮白{0.95, 0.95, 0.95, 1.0};

    任务列表条目();
    std::string_view class_name() const override { return "任务列表条目"; }

    void 设置数据(const engine::Dictionary& 任务);
    // "奖励：" and one piece per known reward record, joined by "，".
    static std::string 奖励文本(const engine::Array& 奖励);
    void _on_领取();

    std::string 任务ID;

private:
    void _显示已完成();

    engine::Weak<engine::Label> name_;
    engine::Weak<engine::Label> numbers_;
    engine::Weak<engine::Label> desc_;
    engine::Weak<engine::ProgressBar> bar_;
    engine::Weak<engine::Label> reward_;
    engine::Weak<engine::Button> claim_;
};
