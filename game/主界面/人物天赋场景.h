#pragma once
// The character talent tree: the trees of "数据/人物天赋树.json" on two tabs (warrior and
// mage) of round nodes on a pannable, zoomable canvas. Two presses on a node within 0.4 s
// raise it one level through GlobalData; the reset gives back every point spent. Talent state
// is read and changed only through GlobalData.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/SceneRegistry.h"
#include "game/主界面/天赋树界面.h"

class 人物天赋节点;

class 人物天赋场景 : public 天赋树界面 {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/人物天赋场景";
    static constexpr std::string_view 节点名 = "人物天赋场景";
    static constexpr std::string_view 数据文件 = "数据/人物天赋树.json";
    static constexpr double 默认缩放 = 1.0;
    // The largest canvas side and node a table may ask for: a few screens, a large button.
    static constexpr double 最大画布边 = 6400;
    static constexpr double 最大节点大小 = 400;

    // Whether the trees ("人物天赋树" of the file) lie within the bounds above, every node on
    // the canvas. A table outside them is refused as damaged.
    static bool 树在范围内(const engine::Dictionary& 树);

    人物天赋场景();
    std::string_view class_name() const override { return "人物天赋场景"; }
    static void 注册场景(engine::SceneRegistry& registry);

    // The tab a tree id belongs to: "warrior", "mage" or "" (none).
    static std::string 树标签(std::string_view 树id);

    void _加载技能树();
    void _构建节点();
    void _切换标签(std::string_view 标签);
    void _居中到当前树();
    void _居中画布();
    // The canvas position that puts its middle on the viewport's at that zoom.
    engine::Vec2 _画布居中位置(double 缩放) const;
    void _重置天赋();
    void _重置缩放();
    void _设置节点外观(const std::string& id);
    void _更新天赋点();

    engine::Button* 战士标签 = nullptr;
    engine::Button* 法师标签 = nullptr;

    std::string 当前Tab = "warrior";
    // Tree id to tab, for the trees that belong to one.
    std::unordered_map<std::string, std::string> 技能树Tab映射;
    std::unordered_map<std::string, engine::Color> 技能树颜色;
    engine::Array 技能树列表;
    // The tree id of each entry of 所有技能列表.
    std::vector<std::string> 节点所属树;
    int64_t 画布宽度 = 1600;
    int64_t 画布高度 = 1200;
    int64_t 节点大小 = 60;

protected:
    void _ready() override;
    std::string_view _日志前缀() const override { return "人物天赋"; }
    void _尝试升级(const std::string& id) override;
    void _设置缩放(double 缩放) override;
    bool _显示连线(size_t 序号) const override;
    void _显示提示(const std::string& id) override;

private:
    void _更新标签颜色();
    void _应用标签过滤();
    engine::Color _节点树颜色(const std::string& id) const;
};
