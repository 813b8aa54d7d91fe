#pragma once
// The shared frame of the game's popups: a panel centred on the screen in the dialog look, a
// title bar with a close cross, and the backdrop press beside the panel that hub popups close on.
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Vec2.h"
#include "engine/ui/Popups.h"

namespace engine {
class Button;
class Control;
class HBoxContainer;
class Label;
class Node;
class PanelContainer;
}  // namespace engine

class 替身图标;

class 弹框外观 {
public:
    // Every popup's body (the opaque panel the player reads) is in this group, so a check can
    // find it whatever the popup; the panels below join it themselves.
    static constexpr std::string_view 主体组 = engine::Popups::body_group;
    // Marks a panel built by hand as a popup body (its style must be opaque, as the dialog
    // look is).
    static void 标记主体(engine::Control* 主体);
    // The detail popups' frame: "遮罩" (the dim, taking every press), "遮罩/关闭区域" (an invisible
    // button over the whole dim, so a press beside the panel closes) and "遮罩/主面板" (the panel
    // in the dialog look, centred on the screen, growing both ways with its content).
    struct 遮罩面板 {
        engine::Control* 遮罩;
        engine::Button* 关闭区域;
        engine::PanelContainer* 主面板;
    };
    static 遮罩面板 遮罩主面板(engine::Control* 弹框, engine::Vec2 最小尺寸);
    // "居中/面板" under the popup: a full-screen centring layer that lets presses through, and
    // the panel in the dialog look (presses on it stop there).
    static engine::PanelContainer* 居中面板(engine::Control* 弹框, engine::Vec2 最小尺寸);
    // "顶栏" with the title "标题" centred and "关闭按钮" (✕) on the right, balanced by an
    // empty cell of its width. Answers the close button.
    static engine::Button* 标题栏(engine::Node* 容器, std::string_view 标题, int 字号 = 32);
    // A left press on the backdrop left or right of the panel's horizontal extent runs the
    // handler (a press above or below the panel does nothing).
    static void 旁侧按下(engine::Control* 遮罩, engine::Control* 面板, std::function<void()> 处理);
    // "头部": the item's icon ("图标") beside its name ("名称标签") and quality line ("品质等级").
    static 替身图标* 详情头部(engine::Node* 容器, engine::Label*& 名称, engine::Label*& 品质);
    // "按钮区域": a centred row for the action buttons, and one action button in it.
    static engine::HBoxContainer* 按钮区域(engine::Node* 容器);
    static engine::Button* 操作按钮(engine::Node* 行, std::string_view 名称, std::string_view 文字, engine::Color 颜色);
    // Detaches every child and frees it at the end of the frame (safe from a child's own
    // signal, as when a list rebuilds on a press of one of its rows).
    static void 清空子节点(engine::Node* 父);
    // The segments of a text (split at 分隔) rejoined so that a line of that width and font
    // size breaks only between segments: lines of whole segments, a segment that is too wide
    // alone on its line.
    static std::string 分段换行(std::string_view 文本, double 宽度, int 字号, std::string_view 分隔 = "  ");
    // A label of that size and colour added under the parent.
    static engine::Label* 标签(engine::Node* 父, std::string_view 名称, std::string_view 文字, int 字号,
                               engine::Color 颜色);
};
