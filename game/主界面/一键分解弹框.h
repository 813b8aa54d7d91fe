#pragma once
// The auto-salvage settings dialog: nine switches, three each for equipment, potions and
// relics, bound to GlobalData's 一键分解勾选状态 (ids of 自动分解规则, in its order). Every toggle
// is stored, rewrites the hint and saves the settings shard at once, so closing saves nothing.
// GlobalData applies the switches as items enter the bag; the dialog only stores them.
//
// Nodes: "遮罩" with "遮罩/关闭区域" (a press beside the panel closes) and "遮罩/主面板"; in
// the panel "内容/顶栏/关闭按钮", "内容/滚动区域/选项网格" (per category a header "— %s —" and a
// two-column grid of switches named by option id) and "内容/提示标签". Escape closes too.
#include <string>
#include <string_view>

#include "engine/ui/Control.h"

namespace engine {
class Button;
class CheckButton;
class Label;
class VBoxContainer;
}  // namespace engine

class 一键分解弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/一键分解弹框";

    一键分解弹框();
    std::string_view class_name() const override { return "一键分解弹框"; }
    void _ready() override;

    // The display text of an option id ("" for an id outside the nine).
    static std::string_view 选项文字(std::string_view id);
    // "装备自动分解" and the like.
    static std::string 分类标题(std::string_view 分类);
    // "已开启 %d 项自动分解（开启后获得对应物品将自动分解）".
    static std::string 提示文字(int64_t 开启数);
    // How many of the nine switches are on in GlobalData.
    static int64_t 开启数();

    // The switch of an option id, or null.
    engine::CheckButton* 开关(std::string_view id) const;
    void 关闭();

    engine::VBoxContainer* 选项网格 = nullptr;
    engine::Label* 提示标签 = nullptr;
    engine::Button* 关闭按钮 = nullptr;
    engine::Button* 关闭区域 = nullptr;

private:
    void _构建列表();
    void _切换(std::string_view id, bool 开启);
    void _刷新提示();
};
