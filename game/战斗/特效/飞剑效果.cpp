/*
 * Runs the swords as one small state machine per sword, all driven from _process. 初始化 stores the
 * hero and numbers and fills parallel arrays, so index i names the same sword, angle, flight state
 * and trail in each of them. A sword at rest is placed from its angle. A volley marks resting
 * swords as away, and 更新剑 then takes each through the outbound, overshoot and return legs until it
 * rests again. The hero and the targets are weak references, so each use checks that they still
 * exist.
 */
#include "game/战斗/特效/飞剑效果.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Format.h"
#include "engine/render/Line.h"
#include "engine/scene/SceneTree.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/飞剑.h"

using engine::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2.0 * kPi;
constexpr double kLook = 0.03;  // a sword looks this far ahead along its curve
constexpr double kTiny = 0.01;  // px: closer points count as one

// The unit vector from a to b, or the fallback when they are one point.
Vec2 direction(Vec2 a, Vec2 b, Vec2 fallback) {
    const Vec2 d = b - a;
    const double l = d.length();
    return l < kTiny ? fallback : d / l;
}

// An angle difference brought into -pi..pi.
double wrap(double a) {
    // The shift by pi makes fmod's cut fall at the ends of the range. fmod keeps the sign of its
    // input, so a negative remainder needs one more turn. Example: 3pi/2 becomes 5pi/2, then pi/2,
    // and the result is -pi/2.
    a = std::fmod(a + kPi, kTau);
    if (a < 0) a += kTau;
    return a - kPi;
}

// The line comes back without a parent; the caller's add_child puts it in the tree.
engine::Line* trail_line(std::string_view name, const 飞剑效果::拖尾样式& s) {
    auto* line = new engine::Line(name);
    line->set_width(s.宽度);
    line->set_color(s.颜色);
    line->set_z_index(s.层级);
    line->set_round_caps(true);
    return line;
}

}  // namespace

飞剑效果::飞剑效果() : Node2D(节点名) { set_process(true); }

飞剑效果::~飞剑效果() = default;

// Must run before the first _process, because a node without a hero queues itself for deletion
// there. Swords are appended, so a sword's index matches its array slot only when the arrays start
// empty.
void 飞剑效果::初始化(::主角* 主角引用, int64_t 数量, double 半径, double 速度, double 伤害, double 间隔, int64_t 范围,
                      const engine::Dictionary& 心法数据) {
    主角 = 主角引用;
    剑数量 = 数量;
    环绕半径 = 半径;
    旋转速度 = 速度;
    伤害倍率 = 伤害;
    攻击间隔 = 间隔;
    攻击范围 = 范围;
    伤害来源 = 心法数据;
    // A negative count is raised to zero first, since the cast to size_t would turn it into a huge
    // number.
    const size_t n = size_t(std::max<int64_t>(剑数量, 0));
    for (size_t i = 0; i < n; ++i) 创建剑(i);
    // A zero delta moves nothing on; it only puts the swords on the circle before the first frame.
    for (size_t i = 0; i < n; ++i) 更新剑(i, 0.0);
}

void 飞剑效果::创建剑(size_t i) {
    // The sword scene from the tree's registry (the game's own outside a tree).
    const engine::SceneTree* t = tree() != nullptr ? tree() : engine::SceneTree::instance();
    const engine::SceneRegistry& scenes = t != nullptr ? t->scenes() : engine::SceneRegistry::global();
    engine::Node2D* sword = nullptr;
    if (scenes.has(飞剑::场景路径)) {
        engine::Node* made = scenes.instantiate(飞剑::场景路径);
        // A registered scene whose root is no Node2D is freed again, and the built-in sword below
        // takes its place.
        sword = dynamic_cast<engine::Node2D*>(made);
        if (sword == nullptr && made != nullptr) made->free();
    }
    if (sword == nullptr) sword = new 飞剑();
    // A sword scene may carry a light of its own; the swords do without.
    if (engine::Node* light = sword->get_node("光源")) light->free();
    sword->set_name(engine::format("剑_%d", int(i)));
    sword->set_z_index(剑层级);
    add_child(sword);

    // These arrays grow together, one entry per sword, because the other methods index them all
    // with the same i.
    剑节点数组.push_back(sword);
    // Spreads the swords evenly over the full turn: two swords start at 0 and pi, three at 0,
    // 2pi/3 and 4pi/3.
    角度数组.push_back(double(i) * kTau / double(std::max<int64_t>(剑数量, 1)));
    剑攻击状态.emplace_back();
    拖尾外层数组.push_back(add_child(trail_line(engine::format("外层_%d", int(i)), 外层样式)));
    拖尾中层数组.push_back(add_child(trail_line(engine::format("中层_%d", int(i)), 中层样式)));
    拖尾内层数组.push_back(add_child(trail_line(engine::format("内层_%d", int(i)), 内层样式)));
    拖尾点历史.emplace_back();
}

// ---- Geometry ------------------------------------------------------------------------

Vec2 飞剑效果::贝塞尔(Vec2 起点, Vec2 控制点, Vec2 终点, double t) {
    // The weights sum to 1 and give exactly the start at t = 0 and the end at t = 1. The control
    // point only pulls the curve: halfway along, it counts for half and each end for a quarter.
    const double u = 1.0 - t;
    return 起点 * (u * u) + 控制点 * (2.0 * u * t) + 终点 * (t * t);
}

Vec2 飞剑效果::去程控制点(Vec2 起点, Vec2 终点, size_t i) {
    const Vec2 d = direction(起点, 终点, Vec2(1, 0));
    // The control point sits beside the middle of the path, and the curve bulges half as far as
    // that. Sword 0 gets an offset of 120 px and a bulge of 60; sword 1 gets 145 px on the other
    // side and a bulge of 72.5.
    return (起点 + 终点) * 0.5 + d.orthogonal() * ((去程弧高 + 去程弧高步长 * double(i)) * 侧向(i));
}

Vec2 飞剑效果::环绕点(size_t i) const {
    const ::主角* hero = 主角.get();
    const Vec2 centre = hero != nullptr ? hero->global_position() : global_position();
    return centre + Vec2::from_angle(角度数组[i]) * 环绕半径;
}

void 飞剑效果::朝向(size_t i, Vec2 当前, Vec2 下一点) {
    // The same quarter turn is added at rest, so both cases share one idea of where the sword's
    // tip points. At the end of a leg the look-ahead point equals the current one, and the last
    // rotation is kept instead of taking the angle of a zero vector.
    if (当前.distance_to(下一点) > kTiny) 剑节点数组[i]->set_rotation((下一点 - 当前).angle() + kPi / 2);
}

// ---- Frame ---------------------------------------------------------------------------

void 飞剑效果::_process(double delta) {
    // The hero is held weakly; once it is gone there is nothing to circle, and the effect removes
    // itself with its child swords and lines.
    if (主角.get() == nullptr) {
        queue_free();
        return;
    }
    for (size_t i = 0; i < 剑节点数组.size(); ++i) {
        // A sword that is away keeps its angle, so it comes back to the place it left.
        if (剑攻击状态[i].攻击中) continue;
        角度数组[i] += 旋转速度 * delta;
        if (角度数组[i] > kTau) 角度数组[i] -= kTau;
    }
    // Runs after the angles have moved on and before the trails sample positions, so both use this
    // frame's values.
    for (size_t i = 0; i < 剑节点数组.size(); ++i) 更新剑(i, delta);
    拖尾计时器 += delta;
    if (拖尾计时器 >= 拖尾间隔) {
        // The remainder is dropped, so a long frame gives one trail sample, not several in a row.
        拖尾计时器 = 0.0;
        更新拖尾();
    }
    已过攻击时间 += delta;
    if (已过攻击时间 >= 攻击间隔) {
        已过攻击时间 = 0.0;
        // Comes last, so swords launched here begin to move in the next frame.
        _发起攻击();
    }
}

void 飞剑效果::更新剑(size_t i, double delta) {
    engine::Node2D* sword = 剑节点数组[i];
    攻击状态& s = 剑攻击状态[i];
    if (!s.攻击中) {
        sword->set_global_position(环绕点(i));
        sword->set_rotation(角度数组[i] + kPi / 2);
        return;
    }
    // A target gone or dead sends the sword home from where it is: the overshoot is flown only
    // when the target survives the strike.
    if (s.阶段 != 飞行阶段::回程) {
        const 单位核心* target = s.目标.get();
        // This changes the stage before the switch reads it. The outbound case below can therefore
        // use its target without a null check.
        if (target == nullptr || target->当前生命 <= 0) _开始回程(i, sword->global_position());
    }
    switch (s.阶段) {
        case 飞行阶段::去程: {
            s.进度 += delta / 去程时长;
            const double t = std::clamp(s.进度, 0.0, 1.0);
            单位核心* target = s.目标.get();
            // The end and the control point are worked out anew each frame, so the whole curve
            // shifts with a moving target and still ends exactly on it.
            const Vec2 end = target->global_position();  // followed wherever it goes
            const Vec2 control = 去程控制点(s.起点, end, i);
            const Vec2 at = 贝塞尔(s.起点, control, end, t);
            sword->set_global_position(at);
            朝向(i, at, 贝塞尔(s.起点, control, end, std::min(1.0, t + kLook)));
            if (t < 1.0) break;
            // Reached once per flight, at t = 1, since the stage changes just below. If the blow
            // kills, the check at the top turns the sword home in the next frame.
            _造成伤害(target);
            // The overshoot follows the straight line from launch to strike. It has to be computed
            // before 起点 is overwritten with the strike point.
            const Vec2 d = direction(s.起点, at, Vec2(1, 0));
            s.超程终点 = at + d * 超程距离;
            s.超程控制点 = at + d * 超程控制前移 + d.orthogonal() * (超程控制侧移 * 侧向(i));
            s.起点 = at;
            s.进度 = 0.0;
            s.阶段 = 飞行阶段::超程;
            break;
        }
        case 飞行阶段::超程: {
            s.进度 += delta / 超程时长;
            const double t = std::clamp(s.进度, 0.0, 1.0);
            const Vec2 at = 贝塞尔(s.起点, s.超程控制点, s.超程终点, t);
            sword->set_global_position(at);
            朝向(i, at, 贝塞尔(s.起点, s.超程控制点, s.超程终点, std::min(1.0, t + kLook)));
            if (t >= 1.0) _开始回程(i, s.超程终点);
            break;
        }
        case 飞行阶段::回程: {
            s.进度 += delta / 回程时长;
            const double t = std::clamp(s.进度, 0.0, 1.0);
            // Moves the angle evenly from start to end, which gives a constant speed along the
            // circular arc.
            auto arc = [&s](double k) {
                return s.返回圆心 + Vec2::from_angle(s.起始角 + (s.终止角 - s.起始角) * k) * s.返回半径;
            };
            const Vec2 at = arc(t);
            sword->set_global_position(at);
            朝向(i, at, arc(std::min(1.0, t + kLook)));
            if (t < 1.0) break;
            // Home: next frame it stands on its circle point round the hero's new place.
            s.攻击中 = false;
            s.阶段 = 飞行阶段::去程;
            s.进度 = 0.0;
            break;
        }
    }
}

void 飞剑效果::_开始回程(size_t i, Vec2 起点) {
    攻击状态& s = 剑攻击状态[i];
    const Vec2 home = 环绕点(i);
    Vec2 chord = home - 起点;
    // A sword already at its place gets a chord of length 1, which keeps the division by len below
    // valid.
    if (chord.length() < kTiny) chord = Vec2(-1, 0);
    const double len = chord.length();
    // At 0.7 of the chord the radius exceeds half of it, so a circle through both points exists. A
    // chord of 200 px gives r = 140, h = 100 and a centre about 98 px off the chord; one of 100 px
    // gets the minimum radius of 100.
    const double r = std::max(0.7 * len, 回程最小半径);
    const double h = len / 2.0;
    const Vec2 normal = chord.orthogonal() / len;
    const Vec2 centre = 起点 + chord * 0.5 + normal * (std::sqrt(std::max(r * r - h * h, 0.0)) * 侧向(i));
    s.起点 = 起点;
    s.环绕位置 = home;
    s.返回圆心 = centre;
    s.起始角 = (起点 - centre).angle();
    // The shorter way round.
    s.终止角 = s.起始角 + wrap((home - centre).angle() - s.起始角);
    s.返回半径 = std::max(起点.distance_to(centre), 10.0);
    s.阶段 = 飞行阶段::回程;
    s.进度 = 0.0;
}

// ---- Volleys and strikes -------------------------------------------------------------

const std::vector<单位核心*>& 飞剑效果::_收集候选目标() {
    // The vector is a member so its storage is reused. The returned reference shows new contents
    // after the next call.
    candidates_.clear();
    const ::主角* hero = 主角.get();
    engine::SceneTree* t = tree();
    if (hero == nullptr || t == nullptr) return candidates_;
    const Vec2 from = hero->global_position();
    const double reach = double(攻击范围) * 格子大小;
    for (engine::Node* n : t->group_view("unit")) {
        单位核心* u = 单位核心::转单位(n);
        if (u == nullptr || !u->is_visible() || u->当前生命 <= 0 || u->阵营 != 1) continue;
        // Squared distances avoid a root for each unit. The default range of 4 cells reaches 272
        // px from the hero.
        if (from.distance_squared_to(u->global_position()) > reach * reach) continue;
        candidates_.push_back(u);
    }
    // The stable sort keeps units at equal distance in group order.
    std::stable_sort(candidates_.begin(), candidates_.end(), [from](const 单位核心* a, const 单位核心* b) {
        return from.distance_squared_to(a->global_position()) < from.distance_squared_to(b->global_position());
    });
    return candidates_;
}

void 飞剑效果::_发起攻击() {
    const std::vector<单位核心*>& targets = _收集候选目标();
    if (targets.empty()) return;
    for (size_t i = 0; i < 剑节点数组.size(); ++i) {
        攻击状态& s = 剑攻击状态[i];
        if (s.攻击中) continue;  // keeps its flight; its index is not handed on
        s.攻击中 = true;
        s.阶段 = 飞行阶段::去程;
        s.进度 = 0.0;
        s.起点 = 环绕点(i);
        // With two candidates, swords 0, 1 and 2 take the nearest, the second and the nearest
        // again.
        s.目标 = targets[i % targets.size()];
    }
}

void 飞剑效果::_造成伤害(单位核心* 目标) {
    ::主角* hero = 主角.get();
    if (hero == nullptr || 目标 == nullptr) return;
    战斗技能::_技能命中(hero, 目标, 伤害倍率);
}

// ---- Trails --------------------------------------------------------------------------

void 飞剑效果::更新拖尾() {
    for (size_t i = 0; i < 剑节点数组.size(); ++i) {
        std::vector<Vec2>& points = 拖尾点历史[i];
        engine::Line* lines[3] = {拖尾外层数组[i], 拖尾中层数组[i], 拖尾内层数组[i]};
        if (!剑攻击状态[i].攻击中) {
            // An empty history means the lines were cleared already, so a resting sword costs
            // nothing here.
            if (points.empty()) continue;
            points.clear();
            for (engine::Line* l : lines) l->clear_points();
            continue;
        }
        const Vec2 at = 剑节点数组[i]->global_position();
        // Samples closer than 12 px are skipped, so a slow sword does not fill the short history
        // with points on one spot.
        if (points.empty() || points.back().distance_to(at) >= 拖尾最小距离) points.push_back(at);
        // Drops the oldest points from the front, which makes the tail follow the sword.
        if (points.size() > 拖尾最大点数) points.erase(points.begin(), points.end() - 拖尾最大点数);
        // The lines live under this node: the points relative to where it stands now.
        std::vector<Vec2> local;
        local.reserve(points.size());
        for (Vec2 p : points) local.push_back(to_local(p));
        for (engine::Line* l : lines) l->set_points(local);
    }
}
