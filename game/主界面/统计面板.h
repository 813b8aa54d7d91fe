#pragma once
// The statistics popup (root node "统计面板", the NPC's guard against a second one): the
// player's 17 lifetime counters in five groups, read once when it opens. Escape or "✕"
// closes it; a press on the backdrop does nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Control.h"

class GlobalData;

namespace engine {
class VBoxContainer;
}

class 统计面板 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/统计面板";

    struct 统计项 {
        std::string_view 标签;
        // Whole seconds for "time", the count for "int".
        int64_t (*读取)(const GlobalData&);
        engine::Color 颜色;
        std::string_view 格式;  // "time" or "int"
    };
    struct 分组 {
        int 首行;
        std::string_view 标题;
    };
    static const 统计项 (&统计表())[17];
    static const 分组 (&分组表())[5];

    统计面板();
    std::string_view class_name() const override { return "统计面板"; }
    void _ready() override;

    // "%d小时%d分%d秒", "%d分%d秒" or "%d秒"; hours never roll over into days.
    static std::string 格式化时长(int64_t 秒);
    static std::string 格式化值(const 统计项& 项, const GlobalData* gd);
    void 填充列表();
    void 关闭();

private:
    engine::Weak<engine::VBoxContainer> list_;
};
