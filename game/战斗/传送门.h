#pragma once
// A portal on a fight map: a contact area that reacts when the hero steps on it. A normal
// portal takes him to the next stage or, after the last one, finishes the map (saving, refilling
// him) and starts it again (auto-farm) or returns to the main screen. A rift or monster portal
// only signals whoever placed it. No step of a fight places one; its road runs on owner-bound
// waits, so a portal freed meanwhile stops there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/physics/Area.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

class GridData;
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class 传送门 : public engine::Area {
public:
    static constexpr std::string_view 场景路径 = "场景/战斗/传送门";
    static constexpr std::string_view 类型_普通 = "normal";
    static constexpr std::string_view 类型_裂隙 = "rift_portal";
    static constexpr std::string_view 类型_怪物 = "monster_portal";
    static constexpr std::string_view 图标_普通 = "资源/地图场景贴图/胜利传送门.png";
    static constexpr std::string_view 图标_裂隙 = "资源/地图场景贴图/裂隙传送门.png";
    static constexpr std::string_view 图标_怪物 = "资源/地图场景贴图/怪物传送门.png";
    static constexpr std::string_view 战斗场景路径 = "场景/战斗/战斗场景";
    static constexpr std::string_view 主场景路径 = "场景/主界面/主场景";
    static constexpr double 接触半径 = 40.0;
    static constexpr double 出发等待秒 = 0.5;

    传送门();
    std::string_view class_name() const override { return "传送门"; }

    engine::Signal 被触发{this, "被触发"};

    bool 自动刷图 = false;
    std::shared_ptr<GridData> 网格数据;
    engine::Vec2i 当前格子;
    bool 是事件传送门 = false;
    std::string 当前类型{类型_普通};

    void 设置类型(std::string_view 类型);
    // Moves to the cell's centre (nothing without a grid); the cell is not marked occupied.
    void 设置到格子(engine::Vec2i 格子);

    engine::Sprite* 图标() const;
    engine::Label* 标签() const;
    // Whether the hero is meant by a node that entered: named "主角" or in "player", or the
    // child of such a node.
    static bool 是主角(const engine::Node* 节点);
    // The stand-in swirl of a kind (one texture per kind for the process).
    static engine::TextureRef 替身贴图(std::string_view 类型);
    static engine::Color 类型颜色(std::string_view 类型);

    void _on_主体进入(engine::ObjectId 节点);
    // Steps 4 to 6 of the road, after the wait (exposed for tests).
    void _前往下一关();

protected:
    void notify_enter_tree() override;

private:
    void _设置图标(std::string_view 路径);
    void _更新标签(std::string_view 文本);
    void _保存状态到全局();
    bool connected_ = false;
    bool road_ = false;
    uint64_t touch_frame_ = UINT64_MAX;
};
