#pragma once
// What the two talent-tree screens share: the card with its points row, the clipped
// viewport holding the grid canvas, the node layer and the link layer, the zoom row and the
// bottom bar; the node states; the two presses within 0.4 s that upgrade; dragging to pan
// and wheel steps to zoom; the link records; the tooltip's lifetime; feedback; closing.
// Each tree says how it loads, lays out, upgrades, zooms and builds its tooltip.
//
// The screen is a popup opened by a hub NPC under the root; it frees itself when closed,
// just after emitting 关闭请求.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelContainer.h"

class 画布;
class 连线层;

class 天赋树界面 : public engine::Control {
public:
    static constexpr double 最小缩放 = 0.5;
    static constexpr double 最大缩放 = 2.0;
    static constexpr double 缩放步长 = 0.1;
    static constexpr double 双击确认间隔 = 0.4;

    engine::Signal 关闭请求{this, "关闭请求"};

    // "maxed" (level at least max_level, 1 when absent), "unlocked" (every prerequisite has
    // a level) or "locked"; levels from GlobalData.
    static std::string 节点状态(const engine::Dictionary& 节点);
    // The first talent with that id, or nullptr.
    const engine::Dictionary* 查找技能(std::string_view id) const;
    // The zoom rounded to a whole percentage, "70%".
    static std::string 缩放文本(double 缩放);

    // A press on a node: the state checks, then arming or, on the second press of the same
    // node within 0.4 s, the upgrade.
    void _on_节点按下(const std::string& id);
    void _缩小();
    void _放大();
    // Builds the link records of the shown talents and hands them to the link layer.
    void _刷新连线();
    void _关闭();
    void _移除提示();
    engine::Control* 提示面板() const { return 技能提示面板.get(); }

    engine::Panel* 卡片 = nullptr;
    engine::Label* 标题 = nullptr;
    engine::Button* 关闭按钮 = nullptr;
    engine::HBoxContainer* 信息栏 = nullptr;
    engine::Label* 天赋点值 = nullptr;
    engine::Control* 视口 = nullptr;
    画布* 网格画布 = nullptr;
    engine::Control* 技能层 = nullptr;
    连线层* 连线图层 = nullptr;
    engine::Button* 缩小按钮 = nullptr;
    engine::Label* 缩放显示 = nullptr;
    engine::Button* 放大按钮 = nullptr;
    engine::Button* 重置缩放按钮 = nullptr;
    engine::Button* 重置按钮 = nullptr;
    engine::Button* 关闭按钮2 = nullptr;

    // Every talent in file order, and the widget of each talent id that has one.
    engine::Array 所有技能列表;
    std::unordered_map<std::string, engine::Control*> 技能按钮字典;
    double 当前缩放 = 1.0;
    bool 正在拖动 = false;
    engine::Vec2 拖动起始;
    engine::Vec2 画布起始位置;
    std::string _待确认技能id;
    // Seconds since start at which the armed node was armed; -1 when none.
    double _待确认时间 = -1;
    std::string _悬停技能id;

protected:
    天赋树界面(std::string_view 节点名, std::string_view 标题文本);

    void _ready() override;

    virtual std::string_view _日志前缀() const = 0;
    virtual void _尝试升级(const std::string& id) = 0;
    virtual void _设置缩放(double 缩放) = 0;
    // Whether a talent's links are drawn now (the shown tab).
    virtual bool _显示连线(size_t 序号) const { return 序号 < 所有技能列表.size(); }
    virtual void _显示提示(const std::string& id) = 0;

    enum class 反馈类型 { 提示, 成功, 拒绝 };
    // Whether a node's state lets it go up; a maxed or locked one says why.
    bool _可升级(const engine::Dictionary& 节点);
    // The non-empty object under 键 in a packaged tree file, else empty. A missing file and
    // invalid JSON are warned about.
    engine::Dictionary _读取树(std::string_view 文件, std::string_view 键) const;
    // Logs "[前缀] 文本" and shows it on the card as the floating message.
    void _反馈(std::string_view 文本, 反馈类型 类型 = 反馈类型::提示);
    void _显示缩放();
    engine::Vec2 _视口中心() const;
    // The shown nodes' rectangles (name labels included) joined, in canvas coordinates;
    // empty when no node shows.
    engine::Rect2 _节点范围() const;
    // The view a tree opens at (and its reset returns to): that zoom and canvas position while
    // every shown node lies inside the viewport there; else the largest zoom (never above
    // that one) that holds them all, centred on them.
    void _开场视图(double 缩放, engine::Vec2 位置);
    // Press, hover and wheel of a node widget.
    void _连接节点(engine::BaseButton* 控件, const std::string& id);
    // A label and a value in the points row; answers the value.
    engine::Label* _添加数值(std::string_view 名称, std::string_view 标题文本, engine::Color 颜色);

    struct 提示行 {
        std::string 文本;
        engine::Color 颜色;
        int 字号 = 18;
        bool 换行 = false;
    };
    // A new tooltip on the card with its top-left corner at a card point; kept inside the
    // card, ending at the card x 左侧 (the node's left edge) when the right has no room.
    void _打开提示(engine::Vec2 位置, double 左侧, engine::Color 边框, const std::vector<提示行>& 行);
    // A point of a node widget in the card's coordinates.
    engine::Vec2 _卡片坐标(const engine::Control* 控件, engine::Vec2 局部) const;

private:
    void _on_视口输入(const engine::InputEvent& e);
    void _限制提示位置();
    int64_t _待确认毫秒 = -1;
    double _提示左侧 = 0;
    engine::Weak<engine::Control> 技能提示面板;
    engine::Weak<engine::Node> _反馈提示;
};
