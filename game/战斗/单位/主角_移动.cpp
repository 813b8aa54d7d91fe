// The hero's movement on the grid: sub-stepped free movement with his 8-point wall box, the
// overlap test and separation over a 7 x 7 window, the rescue, headings and his cell.
#include <algorithm>
#include <cmath>

#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"

using engine::Vec2;
using engine::Vec2i;

namespace {
// An NPC's cell stays its own: a hero pressed deep into one would otherwise take the cell over,
// and on leaving it clear the NPC out of the index, so that it blocked nobody any more.
bool 是NPC格(const GridData& g, Vec2i c) {
    const 单位核心* u = g.获取单位(c);
    return u != nullptr && u->阵营 == 2;
}
}  // namespace

void 主角::mark_cell(Vec2i c) {
    if (网格数据 && !是NPC格(*网格数据, c)) 网格数据->设置占用(c, this);
}

void 主角::clear_cell(Vec2i c) {
    if (网格数据 && c != Vec2i(-1, -1) && !是NPC格(*网格数据, c)) 网格数据->清除占用(c);
}

void 主角::设置到格子(Vec2i 坐标) {
    当前格子 = 坐标;
    _上一个占用格 = 坐标;
    set_position(GridData::格子转世界(坐标));
    mark_cell(坐标);
}

bool 主角::_可通行位置(Vec2 p) const {
    if (!网格数据) return true;
    const double h = 墙壁半尺寸;
    const Vec2 points[8] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x - h, p.y + h}, {p.x + h, p.y + h},
                            {p.x, p.y - h},     {p.x, p.y + h},     {p.x - h, p.y},     {p.x + h, p.y}};
    for (const Vec2& q : points)
        if (!网格数据->是否可通行(GridData::世界转格子(q))) return false;
    return true;
}

int 主角::_获取附近单位(Vec2 p, 单位核心* out[]) const {
    if (!网格数据) return 0;
    const Vec2i c = GridData::世界转格子(p);
    const int r = 附近窗口 + 1;
    int n = 0;
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            单位核心* u = 网格数据->获取单位({c.x + dx, c.y + dy});
            if (!u || u == this || !u->是(单位) || !u->is_visible()) continue;
            if (u->有生命() && u->当前生命 <= 0) continue;
            if (std::find(out, out + n, u) != out + n) continue;
            out[n++] = u;
        }
    return n;
}

bool 主角::_检测单位碰撞(Vec2 p) const {
    单位核心* near[附近上限];
    const int n = _获取附近单位(p, near);
    for (int i = 0; i < n; ++i) {
        const 单位核心* u = near[i];
        if (u->是(灵宠)) continue;
        const double need = 获取碰撞半径() + u->获取碰撞半径();
        if (p.distance_squared_to(u->position()) < need * need) return true;
    }
    return false;
}

const 单位核心* 主角::_挡路单位(Vec2 从, Vec2 到) const {
    单位核心* near[附近上限];
    const int n = _获取附近单位(到, near);
    for (int i = 0; i < n; ++i) {
        const 单位核心* u = near[i];
        if (u->是(灵宠)) continue;
        const double need = 获取碰撞半径() + u->获取碰撞半径();
        const double after = 到.distance_squared_to(u->position());
        if (after < need * need && after < 从.distance_squared_to(u->position())) return u;
    }
    return nullptr;
}

void 主角::自由移动(Vec2 方向, double delta) {
    if (方向.length_squared() < 0.01) return;
    移动倒计时 = 0.15;
    const Vec2 d = 方向.normalized();
    倾斜输入 = d.x;
    const Vec2 move = d * (获取实际移动速度() * 格子大小 * delta);
    Vec2 p = position();
    if (_可通行位置(p) && !_检测单位碰撞(p)) _上次可通行位置 = p;
    const double length = move.length();
    const int steps = std::max(1, int(std::ceil(length / 子步长)));
    const Vec2 s = move / double(steps);
    _上次子步数 = steps;
    for (int i = 0; i < steps; ++i) {
        const Vec2 start = p;
        const Vec2 x_try{p.x + s.x, p.y};
        if (_可通行位置(x_try) && !_挡路单位(p, x_try)) p.x = x_try.x;
        const Vec2 y_try{p.x, p.y + s.y};
        if (_可通行位置(y_try) && !_挡路单位(p, y_try)) p.y = y_try.y;
        if (p != start) continue;
        // Straight at a figure that never moves (an NPC): glide round its edge, as far as the
        // step runs along it, instead of standing pressed against it.
        const 单位核心* u = _挡路单位(start, start + s);
        if (u == nullptr || u->阵营 != 2) continue;
        const Vec2 away = start - u->position();
        const double d = away.length();
        if (d <= 0.001) continue;
        const Vec2 normal = away / d;
        const Vec2 glide = s - normal * s.dot(normal);
        const Vec2 g = start + glide;
        if (glide.length_squared() > 1e-6 && _可通行位置(g) && !_挡路单位(start, g)) p = g;
    }
    set_position(_可通行位置(p) ? p : _上次可通行位置);
    const Vec2i c = GridData::世界转格子(position());
    if (c != _上一个占用格) {
        clear_cell(_上一个占用格);
        mark_cell(c);
        _上一个占用格 = c;
    }
    当前格子 = c;
}

void 主角::设置移动方向(Vec2 方向) {
    // Any direction but zero steers at full speed: the length of a gesture is not its speed.
    手动移动方向 = 方向.normalized();
    if (手动移动方向.length_squared() < 0.01) _停止移动();
}

void 主角::_停止移动() {
    if (!是否正在移动) return;
    是否正在移动 = false;
    _移动方向 = {};
    当前格子 = GridData::世界转格子(position());
    mark_cell(当前格子);
}

void 主角::_解决单位碰撞() {
    单位核心* near[附近上限];
    const int n = _获取附近单位(position(), near);
    if (n == 0) return;
    for (int pass = 0; pass < 碰撞迭代次数; ++pass) {
        bool overlap = false;
        for (int i = 0; i < n; ++i) {
            const 单位核心* u = near[i];
            if (u->是(灵宠) || u->阵营 == 2 || u->是(首领) || !u->is_visible() || (u->有生命() && u->当前生命 <= 0))
                continue;
            const double need = 获取碰撞半径() + u->获取碰撞半径();
            const Vec2 away = position() - u->position();
            const double d = away.length();
            if (d >= need || d <= 0.001) continue;
            overlap = true;
            const Vec2 to = position() + away / d * ((need - d) * 0.5);
            if (_可通行位置(to)) set_position(to);
        }
        if (!overlap) break;
    }
}

void 主角::_脱困() {
    if (_可通行位置(position())) return;
    set_position(_上次可通行位置);
    clear_cell(_上一个占用格);
    const Vec2i c = GridData::世界转格子(position());
    mark_cell(c);
    _上一个占用格 = c;
    当前格子 = c;
}

void 主角::movement_step(double delta) {
    if (手动移动方向.length_squared() > 0.01) {
        倾斜输入 = 手动移动方向.x;
        自由移动(手动移动方向, delta);
        是否正在移动 = false;
    } else if (是否正在移动) {
        if (_移动方向.length_squared() < 0.01) {
            是否正在移动 = false;
        } else {
            倾斜输入 = _移动方向.x;
            自由移动(_移动方向, delta);
        }
    }
    _解决单位碰撞();
    _脱困();
}
