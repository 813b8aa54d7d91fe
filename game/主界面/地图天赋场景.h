#pragma once
// The map talent tree: the talents of "数据/地图天赋树.json" on the cells of a square grid,
// each level costing map talent points plus 20000, 30000 and 50000 spirit stones for levels
// 1 to 3. Two presses within 0.4 s raise a talent; the reset gives back the points and half
// the stones. Zoom keeps the viewport's centre (by the formula of 缩放后位置). The screen
// follows "天赋升级" while it is in the tree. Talent state only through GlobalData.
#include <string>
#include <string_view>

#include "engine/core/Callable.h"
#include "engine/scene/SceneRegistry.h"
#include "game/主界面/天赋树界面.h"

class 地图天赋场景 : public 天赋树界面 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/地图天赋场景";
    static constexpr std::string_view 节点名 = "地图天赋场景";
    static constexpr std::string_view 数据文件 = "数据/地图天赋树.json";
    static constexpr double 默认缩放 = 0.7;
    static constexpr engine::Vec2 初始位置{40, 40};
    // Room between a cell's edge and its talent's button.
    static constexpr double 格子边距 = 20;
    // The largest canvas side a table may ask for: a few screens.
    static constexpr double 最大画布边 = 6400;

    // Whether the tree ("地图天赋树" of the file) lies within the bounds above: cell sizes and
    // grid coordinates that are whole numbers, no coordinate below 0, and a grid that fits the
    // largest canvas. A tree outside them is refused as damaged.
    static bool 树在范围内(const engine::Dictionary& 树);

    地图天赋场景();
    std::string_view class_name() const override { return "地图天赋场景"; }
    static void 注册场景(engine::SceneRegistry& registry);

    // The canvas position after a zoom from z0 to z1, with the canvas's unscaled size S, its
    // position P and the viewport's centre C: C + (P + S/2 − C)·z1/z0 − S·z1/2.
    static engine::Vec2 缩放后位置(engine::Vec2 S, engine::Vec2 P, engine::Vec2 C, double z0, double z1);

    void _加载网格();
    void _调整画布();
    void _构建节点();
    // 构建时: the level line reads "Lv.%d/%d" even at the top level.
    void _设置节点外观(const std::string& id, bool 构建时 = false);
    void _更新数值();
    void _重置天赋();
    void _on_天赋升级(const engine::Variant& 数据);

    engine::Label* 灵石值 = nullptr;
    int64_t 格子宽度 = 200;
    int64_t 格子高度 = 200;
    int64_t 最大网格X = 0;
    int64_t 最大网格Y = 0;

protected:
    void _ready() override;
    void _enter_tree() override;
    void _exit_tree() override;
    std::string_view _日志前缀() const override { return "地图天赋"; }
    void _尝试升级(const std::string& id) override;
    void _设置缩放(double 缩放) override;
    void _显示提示(const std::string& id) override;

private:
    engine::Callable _升级监听();
};
