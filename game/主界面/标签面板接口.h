#pragma once
// What the main screen calls on its tab panels, each only when the panel offers it
// (panel->as<接口>() answers null otherwise).

// The market (tab 4): re-reads the spirit stones each time its tab is selected.
class 灵石刷新接口 {
public:
    virtual ~灵石刷新接口() = default;
    virtual void 刷新灵石() = 0;
};

// The character panel (tab 1): redraws itself on request.
class 面板刷新接口 {
public:
    virtual ~面板刷新接口() = default;
    virtual void _刷新面板() = 0;
};

// The hub (tab 2): fits its camera to the grid, once the grid is there.
class 主城相机接口 {
public:
    virtual ~主城相机接口() = default;
    virtual bool 网格数据已设置() const = 0;
    virtual void 重新适配相机() = 0;
};
