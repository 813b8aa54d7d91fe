#pragma once
// The typed core every unit shares (hero, monsters, bosses, the pet, NPCs): the members the
// fight reads by name, kind flags for the groups the hot paths test, the tags the frame reads
// mirrored in typed fields, the signal 死亡, placing on the grid and the free movement that
// monsters and bosses use (wall test, 5 x 5 occupancy scan, overlap test).
//
// A unit is itself a physics body, so that an area can meet the unit's own node (a drop meets
// the pet). It starts on no collision layer and with no shape: areas pass it over at the layer
// test, and only a unit that wants to be met (the pet) sets its layer and shape.
#include <optional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/physics/PhysicsBody.h"

class GridData;
namespace engine {
class Area;
}

class 单位核心 : public engine::PhysicsBody {
public:
    // Kind flags; the groups of the same names are joined on entering the scene.
    enum 种类 : uint8_t {
        单位 = 1 << 0,   // "unit"
        敌人 = 1 << 1,   // "enemy"
        首领 = 1 << 2,   // "boss"
        灵宠 = 1 << 3,   // "pet"
        玩家 = 1 << 4,   // "player"
        NPC = 1 << 5,    // "npc"
    };
    // The tags read every frame, mirrored from the node metadata of the same names.
    struct 标记 {
        bool is_boss = false;
        bool portal_spawned = false;
        bool dead = false;
        bool is_wooden_dummy = false;
        bool is_chest_monster = false;
        bool is_gem_monster = false;
        bool is_portal_monster = false;
        bool is_world_boss = false;
    };
    static constexpr int 格子大小 = 68;
    static constexpr double 墙壁碰撞半尺寸默认 = 18.0;
    static constexpr int 附近单位上限 = 25;  // a 5 x 5 window holds at most one unit a cell

    单位核心(std::string_view name, uint8_t 种类标志, int 阵营);
    ~单位核心() override;

    // Emitted with the unit itself when its life reaches 0 (once for monsters and bosses).
    engine::Signal 死亡{this, "死亡"};

    // ---- Members read and written by name
    int64_t 当前生命 = 0;
    int64_t 最大生命 = 0;
    int64_t 防御力 = 0;
    engine::Vec2i 当前格子;
    std::string 单位名称;
    int 阵营 = -1;
    std::shared_ptr<GridData> 网格数据;

    uint8_t 种类标志() const { return kinds_; }
    bool 是(种类 k) const { return (kinds_ & k) != 0; }
    // Units with life members (not NPCs, which have none; the pet's 9999 never falls).
    bool 有生命() const { return has_life_; }
    bool 存活() const { return has_life_ && 当前生命 > 0; }
    // Whether hits reach it (the hero, monsters and bosses; not the pet or NPCs).
    bool 可受伤() const { return can_be_hit_; }

    // ---- Tags: node metadata, and the typed mirror of the hot ones, written together.
    void 设置标记(std::string_view 键, const engine::Variant& 值);
    engine::Variant 获取标记(std::string_view 键, const engine::Variant& 默认 = engine::Variant()) const {
        return get_meta(键, 默认);
    }
    const 标记& 标记值() const { return tags_; }

    // ---- Operations of the unit contract
    // The one way damage reaches a unit, with both kinds' fourth arguments: 攻击类型 for the
    // hero ("近战"/"远程"), 显示飘字 for monsters and bosses. Each kind keeps its own
    // 受到伤害 with the Part's arguments and forwards here.
    virtual void 受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view 攻击类型,
                          bool 显示飘字);
    // Tells the bus that this unit took a hit ("角色受伤": 角色, 伤害, 剩余生命, 暴击, 伤害类型,
    // and 显示飘字 when given). The payload is one dictionary refilled from hit to hit while no
    // listener keeps it, so a crowd's hits allocate nothing; a kept one is left as it was.
    void 报告受伤(int64_t 伤害, bool 暴击, std::string_view 伤害类型, std::optional<bool> 显示飘字) const;
    // The defence hits on this unit work against, read at the moment of the hit.
    virtual int64_t 获取实际防御力() { return 防御力; }
    // Centres the unit on the cell and records it there (the old cell is not cleared).
    virtual void 设置到格子(engine::Vec2i 坐标);
    double 获取碰撞半径() const { return _缓存碰撞半径; }
    static int _格子距离(engine::Vec2i a, engine::Vec2i b);
    // The node as a unit, or nullptr: for scans over a group's members. The answer per class is
    // remembered, so a scan over every unit pays a type compare per member, not a cast.
    static 单位核心* 转单位(engine::Node* n);
    static const 单位核心* 转单位(const engine::Node* n) { return 转单位(const_cast<engine::Node*>(n)); }
    // The child area "碰撞体", or nullptr for a unit without one.
    engine::Area* 碰撞体() const;

    // ---- What the battle manager's AI batch drives (monsters and bosses fill them in)
    // One AI step with the frame's time; units without an AI do nothing.
    virtual void 更新AI(单位核心* 主角, const GridData* 网格, double delta);
    // Shows or hides the name label, life bar and level label, each that the unit has.
    virtual void 设置信息标签可见(bool 可见);
    // Far off and not stepping: the card shows dimmed, so it reads as asleep, not as dead.
    virtual void 设置休眠外观(bool) {}

    // Damage of an attack against a defence: reduction D / (D + 88000) up to 85 %, at least 1,
    // rounded halves away from zero.
    static int64_t 计算伤害(int64_t 攻击, int64_t 防御);

    // ---- Free movement (monsters and bosses)
    double _墙壁碰撞半尺寸 = 墙壁碰撞半尺寸默认;
    // Whether the four corners of the square of half-size _墙壁碰撞半尺寸 lie on walkable cells.
    bool _可通行位置(engine::Vec2 p) const;
    // Units recorded in the (2r+1)^2 cells around p, in scan order, each once: not this unit,
    // visible, not an NPC, alive. Writes up to 附近单位上限 (r <= 2) and answers the count.
    int _获取附近单位(engine::Vec2 p, 单位核心* out[], int r = 2) const;
    // X then Y, one test per axis, sliding along what blocks; keeps the occupancy in step.
    void _处理自由移动(engine::Vec2 方向, double 时间);
    // Cells per second.
    double 移动速度 = 2.0;

protected:
    // The child "碰撞体": an area on layer 1 and mask 1 with the circle 碰撞形状, detected by the
    // monitoring side (orbs, drops, portals) and monitoring nothing itself, which a crowd of
    // unit areas could not afford at every fixed step.
    engine::Area* 添加碰撞体(double 半径);
    // A candidate position of the free movement (the common monster: the wall test alone).
    virtual bool 位置空闲(engine::Vec2 p) const { return _可通行位置(p); }
    void notify_enter_tree() override;
    void set_has_life(bool on) { has_life_ = on; }
    void set_can_be_hit(bool on) { can_be_hit_ = on; }

    double _缓存碰撞半径 = 0.0;

private:
    engine::Weak<engine::Area> area_;
    uint8_t kinds_;
    标记 tags_;
    bool has_life_ = true;
    bool can_be_hit_ = false;
};
