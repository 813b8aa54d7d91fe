#pragma once
// One bag entry as a card in an inventory grid: icon, name, a count or a level, the
// enhancement badge, a card tinted by quality, the lock icon and, for the special grades, the
// flowing border. The bag panel uses the material cell (场景/主界面/材料格子), the equipment bag
// the equipment cell (场景/主界面/装备格子布局); both are this class at their own size.
//
// The elements are looked up by name at every call, so a cell without one simply skips it.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Color.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"

class 格子布局 : public engine::Control {
public:
    static constexpr std::string_view 材料格子路径 = "场景/主界面/材料格子";
    static constexpr std::string_view 装备格子路径 = "场景/主界面/装备格子布局";
    static constexpr engine::Color 默认品质色 = engine::Color(0.88f, 0.85f, 0.78f, 1.0f);
    // The cell shows its quality by the border and a tint of a dark, opaque card (nothing
    // behind shines through); the name stays light, with a dark outline, on every quality.
    static constexpr engine::Color 名称色 = engine::Color(0.96f, 0.94f, 0.9f, 1.0f);
    static engine::Color 卡片底色(engine::Color 品质色);
    enum class 样式 { 材料, 装备 };

    explicit 格子布局(样式 样 = 样式::装备);
    std::string_view class_name() const override { return "格子布局"; }
    static void 注册场景(engine::SceneRegistry& 场景表);

    void 设置数据(std::string_view 名称, int64_t 数量, std::string_view 图标路径 = "", engine::Color 品质色 = 默认品质色,
                  bool 显示数量 = true, int64_t 等级 = 0, bool 锁定 = false, std::string_view 特殊品质类型 = "",
                  int64_t 强化等级 = 0);

    void _process(double delta) override;

    // A tap on the cell: pressed and let go on it, the press not turned into a scroll of the
    // list it stands in (its inner elements let the pointer through to it).
    engine::Signal 按下{this, "按下"};
    void cancel_pointer() override { _按住 = false; }

    // The shared flow clock and the cell that drives it (null when none).
    static double _全局时间;
    static const 格子布局* 时间驱动者();
    bool 需要更新流光() const { return _需要更新流光; }
    // The special grade whose border the layer took first ("" while it has none): the border
    // stays, so a list that reuses cells reuses this one only for that grade.
    const std::string& 流光品质() const { return _流光品质; }

private:
    void _应用流动边框(engine::Control* 层, engine::Color 颜色, double 宽度, bool 彩虹);

    bool _需要更新流光 = false;
    bool _按住 = false;
    std::string _流光品质;
    static engine::Weak<格子布局> _全局时间驱动者;
};
