#pragma once
// The world difficulty popup (root name "世界难度弹框", one at a time): every tier of the table
// as a row, the current one marked. Choosing an open tier other than the current one stores
// it, saves the settings shard and fires the bus signal "难度更新" (connections only, not the
// `on` listeners). A locked tier answers with a message. "✕" or Escape (consumed) closes it.
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Control.h"

namespace engine {
class AcceptDialog;
class Label;
class VBoxContainer;
}  // namespace engine

class 世界难度弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/世界难度弹框";
    static constexpr std::string_view 更新信号 = "难度更新";

    世界难度弹框();
    std::string_view class_name() const override { return "世界难度弹框"; }
    void _ready() override;

    void 刷新列表();
    // A locked tier opens the message dialog and answers it; otherwise nullptr.
    engine::AcceptDialog* 选择档位(int64_t 档位);
    void 关闭();

private:
    engine::Weak<engine::VBoxContainer> list_;
    engine::Weak<engine::Label> current_;
};
