#pragma once
// The update log: the game's versions with their dates and numbered changes, read from the
// packaged "数据/更新日志.json" at every opening. Anything unreadable, not a list, or an empty
// list shows only the empty notice.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Control.h"

namespace engine {
class Label;
class VBoxContainer;
}  // namespace engine

class 更新日志 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/更新日志";
    static constexpr std::string_view 默认数据路径 = "数据/更新日志.json";

    explicit 更新日志(std::string_view 数据路径 = 默认数据路径);
    std::string_view class_name() const override { return "更新日志"; }
    void _ready() override;

    // Number of versions shown.
    int 版本数() const { return versions_; }

private:
    void _填充();

    std::string path_;
    int versions_ = 0;
    engine::Weak<engine::VBoxContainer> list_;
    engine::Weak<engine::Label> empty_;
};
