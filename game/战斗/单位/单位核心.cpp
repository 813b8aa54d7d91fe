/*
 * Carries what units have in common: their place on the grid, free movement against walls, the
 * damage formula and the report of a hit. Movement asks the virtual 位置空闲 about each axis, then
 * writes the new cell into the shared 网格数据, which the neighbour scan reads back. 当前格子 and the
 * occupancy therefore have to change together. Several operations still work without a grid:
 * nothing blocks, no neighbours are found and only the unit's own cell is tracked.
 */
#include "game/战斗/单位/单位核心.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/physics/Area.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using engine::Vec2i;

单位核心::单位核心(std::string_view name, uint8_t 种类标志, int 阵营_)
    : PhysicsBody(name), 阵营(阵营_), kinds_(种类标志) {
    set_collision_layer(0);
    set_collision_mask(0);
}

单位核心::~单位核心() = default;

void 单位核心::报告受伤(int64_t 伤害, bool 暴击, std::string_view 伤害类型, std::optional<bool> 显示飘字) const {
    EventBus* bus = EventBus::instance();
    if (bus == nullptr) return;
    // One payload for each key set: monsters tell whether to show the number, the hero does not.
    static engine::Variant with_flag, without_flag;
    // Chosen by whether the flag was given, not by its value: an explicit false still uses the
    // payload that has the key.
    engine::Variant& payload = 显示飘字 ? with_flag : without_flag;
    // Builds the dictionary on first use or when somebody still holds the last one. Every key is
    // created here, which is why the find calls below can be dereferenced unchecked.
    if (!payload.is_dict() || payload.dict_ref().is_shared()) {
        engine::Dictionary d{{"角色", engine::Variant()},
                             {"伤害", int64_t(0)},
                             {"剩余生命", int64_t(0)},
                             {"暴击", false},
                             {"伤害类型", ""}};
        if (显示飘字) d.set("显示飘字", true);
        payload = engine::Variant(std::move(d));
    }
    engine::Dictionary& d = payload.dict_ref();
    *d.find("角色") = engine::Variant(id());
    *d.find("伤害") = 伤害;
    *d.find("剩余生命") = 当前生命;
    *d.find("暴击") = 暴击;
    *d.find("伤害类型") = engine::Variant(伤害类型);
    if (显示飘字) *d.find("显示飘字") = *显示飘字;
    bus->emit("角色受伤", payload);
}

void 单位核心::notify_enter_tree() {
    PhysicsBody::notify_enter_tree();
    static constexpr std::pair<种类, const char*> kGroups[] = {
        {单位, "unit"}, {敌人, "enemy"}, {首领, "boss"}, {灵宠, "pet"}, {玩家, "player"}, {NPC, "npc"}};
    // The membership test keeps a unit that enters the tree again from joining its groups twice.
    for (const auto& [k, g] : kGroups)
        if (是(k) && !is_in_group(g)) add_to_group(g);
}

void 单位核心::设置标记(std::string_view 键, const engine::Variant& 值) {
    set_meta(键, 值);
    const bool on = 值.as_bool(false);
    if (键 == "is_boss") tags_.is_boss = on;
    else if (键 == "portal_spawned") tags_.portal_spawned = on;
    else if (键 == "dead") tags_.dead = on;
    else if (键 == "is_wooden_dummy") tags_.is_wooden_dummy = on;
    else if (键 == "is_chest_monster") tags_.is_chest_monster = on;
    else if (键 == "is_gem_monster") tags_.is_gem_monster = on;
    else if (键 == "is_portal_monster") tags_.is_portal_monster = on;
    else if (键 == "is_world_boss") tags_.is_world_boss = on;
}

engine::Area* 单位核心::添加碰撞体(double 半径) {
    auto* area = add_child(new engine::Area("碰撞体"));
    area->set_collision_layer(1);
    area->set_collision_mask(1);
    area->set_monitoring(false);
    area->set_monitorable(true);
    area->add_shape(engine::Shape::circle(半径));
    area_ = area;
    return area;
}

engine::Area* 单位核心::碰撞体() const { return area_.get(); }

void 单位核心::更新AI(单位核心*, const GridData*, double) {}

void 单位核心::设置信息标签可见(bool) {}

void 单位核心::受到攻击(int64_t, bool, std::string_view, std::string_view, bool) {}

void 单位核心::设置到格子(Vec2i 坐标) {
    当前格子 = 坐标;
    set_position(GridData::格子转世界(坐标));
    if (网格数据) 网格数据->设置占用(坐标, this);
}

单位核心* 单位核心::转单位(engine::Node* n) {
    if (!n) return nullptr;
    // A cast walks the class chain (tens of ns); the few unit classes are remembered by type.
    struct Seen {
        const std::type_info* type;
        bool unit;
    };
    static Seen seen[16];
    static int count = 0;
    const std::type_info* type = &typeid(*n);
    // Only an exact type match counts, so the static_cast repeats a cast that already succeeded
    // for that class. Once 16 classes are stored, further ones simply take the dynamic_cast every
    // time.
    for (int i = 0; i < count; ++i)
        if (seen[i].type == type) return seen[i].unit ? static_cast<单位核心*>(n) : nullptr;
    auto* u = dynamic_cast<单位核心*>(n);
    if (count < 16) seen[count++] = {type, u != nullptr};
    return u;
}

// Counts a diagonal step as one: from (2, 3) to (5, 4) is 3.
int 单位核心::_格子距离(Vec2i a, Vec2i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

int64_t 单位核心::计算伤害(int64_t 攻击, int64_t 防御) {
    const double d = double(防御);
    // A defence equal to 减伤系数 halves the hit: attack 1001 gives 500.5, rounded to 501. The cap of
    // 0.85 is reached at about 5.67 times that constant.
    double r = d / (d + double(GlobalData::减伤系数));
    r = std::clamp(r, 0.0, 0.85);
    return std::max<int64_t>(1, std::llround(double(攻击) * (1.0 - r)));
}

bool 单位核心::_可通行位置(Vec2 p) const {
    if (!网格数据) return true;
    const double h = _墙壁碰撞半尺寸;
    // Corners suffice while the square is narrower than a cell, since no cell then fits between
    // them: the default is 36 against 68.
    const Vec2 corners[4] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x - h, p.y + h}, {p.x + h, p.y + h}};
    for (const Vec2& c : corners)
        if (!网格数据->是否可通行(GridData::世界转格子(c))) return false;
    return true;
}

int 单位核心::_获取附近单位(Vec2 p, 单位核心* out[], int r) const {
    if (!网格数据) return 0;
    r = std::clamp(r, 0, 2);
    const Vec2i c = GridData::世界转格子(p);
    int n = 0;
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            单位核心* u = 网格数据->获取单位({c.x + dx, c.y + dy});
            if (!u || u == this || !u->是(单位) || !u->is_visible() || u->阵营 == 2 || !u->存活()) continue;
            // A unit may be recorded in more than one cell, for instance after 设置到格子 without
            // clearing the old one.
            if (std::find(out, out + n, u) != out + n) continue;
            out[n++] = u;
        }
    return n;
}

void 单位核心::_处理自由移动(Vec2 方向, double 时间) {
    if (方向.length_squared() < 0.01) return;
    // Cells per second become pixels: speed 1.8 for 1/60 s is 1.8 * 68 / 60 = 2.04. The direction
    // is not normalised here, so a longer vector moves faster.
    const Vec2 step = 方向 * (移动速度 * 格子大小 * 时间);
    Vec2 p = position();
    if (位置空闲({p.x + step.x, p.y})) p.x += step.x;
    if (位置空闲({p.x, p.y + step.y})) p.y += step.y;
    set_position(p);
    const Vec2i cell = GridData::世界转格子(p);
    if (cell != 当前格子) {
        if (网格数据) {
            // The old cell has to be released before 当前格子 is overwritten, as that field is the
            // only record of it here.
            网格数据->清除占用(当前格子);
            网格数据->设置占用(cell, this);
        }
        当前格子 = cell;
    }
}
