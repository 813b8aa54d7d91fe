/*
 * Drives the whirlwind from set-up to removal. 初始化 stores the values and lays out the rings; it
 * has to run before _ready, which sizes the particles and the entry burst from them. From then on
 * _process advances one clock that leads to growth, redraws, particles and damage ticks, and hands
 * over to 开始消散 when a timed run is up. The ring spacing is the shared measure: drawing, particle
 * placement and damage reach are all derived from it. Hit sparkles are separate nodes under the
 * current scene, so they neither move nor fade with the storm.
 */
#include "game/战斗/特效/旋风攻击.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/render/Polygon.h"
#include "engine/render/Rect2.h"
#include "engine/scene/Easing.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/自动加载/全局数据.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2.0 * kPi;
constexpr double kDeg120 = kTau / 3.0;

Vec2 along(double angle, double length) { return Vec2(std::cos(angle), std::sin(angle)) * length; }

// Scales the alpha the colour already has instead of replacing it, so a colour of alpha 0.6 faded
// by 0.5 ends at 0.3.
Color faded(Color c, double factor) {
    c.a = static_cast<float>(c.a * factor);
    return c;
}

// The corners run round the origin, which keeps the node's rotation turning the square about its
// middle.
std::vector<Vec2> square(double w, double h) {
    return {Vec2(-w / 2, -h / 2), Vec2(w / 2, -h / 2), Vec2(w / 2, h / 2), Vec2(-w / 2, h / 2)};
}

// The sparkle on a unit a tick hits: three strokes out of the centre that fade and thin in
// 0.12 s and a small white square off to one side that fades and shrinks in 0.15 s. One node
// that draws itself; freed after 0.2 s.
class 旋风命中 : public engine::Node2D {
public:
    static constexpr double 笔画时长 = 0.12, 方块时长 = 0.15, 寿命 = 0.2;

    旋风命中() : Node2D("旋风命中") {
        for (int i = 0; i < 3; ++i) {
            // The strokes sit 120 degrees apart, each turned by up to 0.3 rad, so they never
            // overlap and no two sparkles look quite alike.
            angles_[i] = i * kDeg120 + engine::Random::range_real(0.0, 0.3);
            lengths_[i] = engine::Random::range_real(12.0, 18.0);
        }
        const double a = engine::Random::range_real(0.0, kTau);
        spark_at_ = along(a, engine::Random::range_real(10.0, 16.0));
        spark_size_ = engine::Random::range_real(4.0, 6.0);
        set_z_index(旋风攻击::命中特效层级);
    }

    void _ready() override {
        engine::TweenRef tw = create_tween();
        // Going from 0 to 寿命 in 寿命 seconds makes the value an age in seconds, which _draw compares
        // with its two durations.
        tw->tween_method(this, [this](double t) {
            time_ = t;
            queue_redraw();
        }, 0.0, 寿命, 寿命);
        // The callback holds a weak handle, so it does nothing if the node has gone before the
        // tween ends.
        const engine::Weak<engine::Node> self(this);
        tw->tween_callback([self] {
            if (engine::Node* n = self.get()) n->queue_free();
        });
    }

protected:
    void _draw() override {
        // At an age of 0.06 s the strokes are at 1 - 0.06 / 0.12 = 0.5 of their alpha and 1 px
        // wide, while the square is still at 0.6 of its size.
        const double k = std::max(0.0, 1.0 - time_ / 笔画时长);
        if (k > 0) {
            for (int i = 0; i < 3; ++i)
                draw_line(Vec2(), along(angles_[i], lengths_[i]), faded(旋风攻击::_刀光色[size_t(i + 1)], k),
                          2.0 * k, true);
        }
        const double s = std::max(0.0, 1.0 - time_ / 方块时长);
        if (s > 0) {
            const double side = spark_size_ * s;
            draw_rect(engine::Rect2(spark_at_ - Vec2(side / 2, side / 2), Vec2(side, side)), Color(1, 1, 1, 0.7 * s));
        }
    }

private:
    double angles_[3]{}, lengths_[3]{};
    Vec2 spark_at_;
    double spark_size_ = 5.0;
    double time_ = 0.0;
};

}  // namespace

旋风攻击::旋风攻击() : Node2D("旋风攻击") { set_process(true); }
旋风攻击::~旋风攻击() = default;

// A radius of 204 gives 3 rings and 120 gives ceil(1.76) = 2. The lower bound of 1 keeps the
// spacing division in 初始化 away from zero; above 408 the count stays at 6 and the rings grow wider
// instead.
int 旋风攻击::圈数(double 半径) {
    const double n = std::ceil(半径 / _格子像素);
    return static_cast<int>(std::clamp(n, 1.0, double(_最大圈数)));
}

// A defence equal to 减伤系数 halves the damage: 1 - d / (d + d) = 0.5. The floor means that no
// defence, however high, takes off more than 85 percent.
double 旋风攻击::防御系数(int64_t 防御) {
    const double d = double(std::max<int64_t>(防御, 0));
    return std::clamp(1.0 - d / (d + double(GlobalData::减伤系数)), 最低防御系数, 1.0);
}

// The spacing starts at 0 in the class, so without this call the reach is 0. Elapsed time and the
// tick timer are left as they are: the call prepares a new whirlwind and does not restart a
// running one.
void 旋风攻击::初始化(int64_t p伤害, 单位核心* 跟随目标, double p半径, double p持续, double p间隔) {
    伤害值 = p伤害;
    _玩家 = 跟随目标;
    攻击半径 = p半径;
    持续时间 = p持续;
    攻击间隔 = p间隔;
    _动态圈数 = 圈数(攻击半径);
    _圈间距 = 攻击半径 / _动态圈数;
    if (跟随目标 != nullptr) set_global_position(跟随目标->global_position());
    queue_redraw();
}

// With 持续时间 2.5 the factor is still 1 at 2.2 s and has dropped to 0.5 at 2.35 s. An endless run
// returns early because its remaining time would be negative and clamp to 0, which would hide it.
double 旋风攻击::淡出系数() const {
    if (持续时间 <= 0) return 1.0;
    return std::clamp((持续时间 - _已存活) / 尾段时间, 0.0, 1.0);
}

void 旋风攻击::_ready() {
    // Matches the value the growth in _process starts from, so the storm is not seen at full size
    // first.
    set_scale(Vec2(0.2, 0.2));
    创建粒子();
    播放入场();
}

// ---- Frame -----------------------------------------------------------------------------

void 旋风攻击::_process(double delta) {
    _已存活 += delta;
    // Tested before anything else, so a damage tick that falls due on the expiry frame is not run.
    if (持续时间 > 0 && _已存活 >= 持续时间) {
        开始消散();
        return;
    }
    _帧率检测 += delta;
    // One long step is enough to enter slow mode; leaving it takes a shorter step after the check
    // time has passed 低帧率恢复时间.
    if (delta > 低帧率阈值) {
        _低帧率模式 = true;
    } else if (_帧率检测 > 低帧率恢复时间) {
        _帧率检测 = 0.0;
        _低帧率模式 = false;
    }
    // If the followed unit is gone, the storm stays at its last position and goes on ticking
    // there.
    if (单位核心* target = _玩家.get()) set_global_position(target->global_position());
    _旋转角 += delta * 旋转速度;
    if (_低帧率模式) {
        if (++_低帧率跳帧 >= 低帧率重绘间隔帧) {
            _低帧率跳帧 = 0;
            queue_redraw();
        }
    } else if (++_重绘跳帧 >= 重绘间隔帧) {
        _重绘跳帧 = 0;
        queue_redraw();
    }
    // Rises from 0.2 to 1 over 生长时间, being 0.6 at 0.06 s. Only the picture grows: the damage test
    // uses the unscaled reach from the start.
    const double grow = 0.2 + 0.8 * std::min(_已存活 / 生长时间, 1.0);
    set_scale(Vec2(grow, grow));
    更新粒子(delta);

    _伤害计时 += delta;
    const double interval = 攻击间隔 * (_低帧率模式 ? 低帧率间隔倍率 : 1.0);
    if (_伤害计时 >= interval) {
        // Subtracting keeps the overshoot, so ticks hold their average rate: a timer of 0.26
        // against 0.25 carries 0.01 on. At most one tick runs in a frame, and a longer backlog is
        // worked off over the next frames.
        _伤害计时 -= interval;
        // _执行伤害 only appends to this list, so whoever runs a tick has to clear it first.
        _命中目标.clear();
        _执行伤害();
    }
}

// Stopping the frame processing ends movement and damage at once, while the tween still fades the
// last picture. The flag keeps a second call from starting another fade.
void 旋风攻击::开始消散() {
    if (fading_) return;
    fading_ = true;
    set_process(false);
    engine::TweenRef tw = create_tween();
    tw->tween_property(this, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                       Color(modulate().r, modulate().g, modulate().b, 0.0f), 淡出时间);
    const engine::Weak<engine::Node> self(this);
    tw->tween_callback([self] {
        if (engine::Node* n = self.get()) n->queue_free();
    });
}

// ---- Damage ----------------------------------------------------------------------------

void 旋风攻击::_执行伤害() {
    last_effects_ = 0;
    engine::SceneTree* t = tree();
    if (t == nullptr) return;
    // The members are copied first: a hit may kill, and a death may add or drop units.
    scan_.clear();
    // Ids are kept instead of pointers, so each unit is looked up again when its turn comes.
    for (engine::Node* n : t->group_view("unit")) scan_.push_back(n->id());

    单位核心* followed = _玩家.get();
    主角* hero = dynamic_cast<主角*>(followed);  // the only unit with the two critical operations
    const Vec2 centre = global_position();
    const double reach = 伤害范围();
    // Squared distances are compared, which saves a square root per unit.
    const double reach2 = reach * reach;
    for (engine::ObjectId id : scan_) {
        单位核心* u = 单位核心::转单位(dynamic_cast<engine::Node*>(engine::Object::from_id(id)));
        // The followed unit is skipped by pointer, and the rest must be alive, visible and of 阵营
        // 1.
        if (u == nullptr || u == followed || u->当前生命 <= 0 || !u->is_visible() || u->阵营 != 1) continue;
        if ((u->global_position() - centre).length_squared() > reach2) continue;
        // Each member is met once per pass, so the list only records who was hit.
        _命中目标.push_back(id);

        // The fraction is cut off, and the minimum of 1 lets weak hits still count.
        int64_t damage = std::max<int64_t>(1, int64_t(double(伤害值) * 防御系数(u->防御力)));
        bool crit = false;
        // The handle is asked again because an earlier hit in this pass may have removed the hero;
        // hero is not used once it no longer matches. The critical roll is made once per unit, so
        // all its hits in the tick share it: 500 with a factor of 2 lands as 1000 each time.
        if (hero != nullptr && _玩家.get() == hero) {
            crit = hero->是否触发双倍伤害();
            if (crit) damage = std::llround(double(damage) * hero->获取暴击伤害倍率());
        }
        // Comes before the 可受伤 test, so a unit that cannot be hurt right now still sparkles and
        // uses up one of the effects.
        if (last_effects_ < _特效上限) {
            ++last_effects_;
            播放命中特效(*u);
        }
        if (!u->可受伤()) continue;
        // Life is read again before each hit, so a unit killed by the first one does not take the
        // others.
        for (int k = 0; k < 每单位命中数 && u->当前生命 > 0; ++k) u->受到攻击(damage, crit, "普通", "近战", true);
    }
}

void 旋风攻击::播放命中特效(const 单位核心& 单位) {
    engine::SceneTree* t = tree();
    engine::Node* scene = t != nullptr ? t->current_scene() : nullptr;
    if (scene == nullptr) return;
    auto* fx = scene->add_child(new 旋风命中());
    // Set after add_child, because a global position depends on the parent.
    fx->set_global_position(单位.global_position());
}

// ---- Particles and entry ---------------------------------------------------------------

void 旋风攻击::创建粒子() {
    // Three per ring, so the cap of 12 is reached at 4 rings.
    const int count = std::min(_基础粒子数 * _动态圈数, 12);
    particles_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        粒子& p = particles_[size_t(i)];
        auto* node = add_child(new engine::Polygon("旋风粒子"));
        node->set_points(square(engine::Random::range_real(2.0, 4.0), engine::Random::range_real(2.0, 4.0)));
        Color c = i % 2 == 0 ? _风带浅色 : _风带主色;
        // The base alpha lives in the polygon's colour and the fade in its modulate, so 更新粒子 can
        // run the fade from 1 to 0 without knowing it.
        c.a = 0.4f;
        node->set_color(c);
        p.节点 = node;
        p.升高 = engine::Random::range_real(20.0, 40.0);
        p.移动时长 = engine::Random::range_real(0.4, 0.7);
        p.淡出时长 = engine::Random::range_real(0.25, 0.4);
        放置粒子(p);
    }
}

void 旋风攻击::放置粒子(粒子& p) {
    const double a = engine::Random::range_real(0.0, kTau);
    // With 3 rings of 68 the start lies between about 15 and 141 px from the centre. The max keeps
    // the range in order.
    const double lo = 0.5 * 内圈半径(), hi = std::max(lo, 0.85 * 外圈半径());
    p.起点 = along(a, engine::Random::range_real(lo, hi));
    p.时间 = 0.0;
    p.节点->set_position(p.起点);
    p.节点->set_rotation(engine::Random::range_real(0.0, kTau));
    p.节点->set_modulate(Color::white());
}

void 旋风攻击::更新粒子(double delta) {
    for (粒子& p : particles_) {
        p.时间 += delta;
        // The longest fade (0.4 s) is no longer than the shortest move (0.4 s), so a particle is
        // already invisible when it jumps to its new start.
        if (p.时间 >= p.移动时长) {
            放置粒子(p);
            continue;
        }
        const double move = engine::ease_progress(engine::Trans::SINE, engine::Ease::IN_OUT, p.时间 / p.移动时长);
        const double fade =
            engine::ease_progress(engine::Trans::SINE, engine::Ease::IN_OUT, std::min(1.0, p.时间 / p.淡出时长));
        p.节点->set_position(p.起点 - Vec2(0, p.升高 * move));
        p.节点->set_modulate(Color(1, 1, 1, static_cast<float>(1.0 - fade)));
    }
}

void 旋风攻击::播放入场() {
    set_modulate(Color(1, 1, 1, 0));
    engine::TweenRef in = create_tween();
    in->tween_property(this, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, Color::white(), 淡入时间);
    for (int i = 0; i < 6; ++i) {
        auto* bit = add_child(new engine::Polygon("旋风入场"));
        bit->set_points(square(4, 4));
        bit->set_color(_刀光色[size_t(i % 4)]);
        bit->set_z_index(入场层级);
        engine::TweenRef tw = bit->create_tween();
        tw->set_parallel(true);
        // Six bits leave the centre 60 degrees apart and slow down towards 0.6 of the radius. They
        // are children, so the storm's growth scales their path too.
        tw->tween_property(bit, &engine::Node2D::position, &engine::Node2D::set_position, along(i * kPi / 3, 0.6 * 攻击半径),
                           0.15)
            .set_trans(engine::Trans::CUBIC)
            .set_ease(engine::Ease::OUT);
        tw->tween_property(bit, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, Color(1, 1, 1, 0), 0.2);
        tw->chain();
        tw->tween_interval(0.05);
        const engine::Weak<engine::Node> self(bit);
        tw->tween_callback([self] {
            if (engine::Node* n = self.get()) n->queue_free();
        });
    }
}

// ---- Drawing ---------------------------------------------------------------------------

void 旋风攻击::_draw() {
    // Every colour below goes through col, so the closing fade reaches the whole drawing.
    const double a = 淡出系数();
    auto col = [a](Color c, double x) { return faded(c, x * a); };
    const double inner = 内圈半径(), outer = 外圈半径(), ring = 外环半径();
    const double spin = _旋转角;

    // Wind bands: three layers of three arcs, each layer a little further out and fainter.
    for (int l = 0; l < 3; ++l) {
        // Runs from 1.2 inner radii to the outer radius: about 36, 101 and 166 px with 3 rings of
        // 68.
        const double r = 1.2 * inner + (outer - 1.2 * inner) * l / 2.0;
        const double alpha = 0.75 - 0.2 * l;
        const double len = 0.7 - 0.05 * l;
        for (int i = 0; i < 3; ++i) {
            // Each layer turns 8 percent faster than the one inside it, so the gaps keep shifting
            // against each other.
            const double start = i * kDeg120 + 0.5 * l + spin * (1.0 + 0.08 * l);
            draw_arc(Vec2(), r, start, start + len, 6, col(i == 1 ? _风带主色 : _风带浅色, alpha), 4.0, true);
        }
    }
    // This circle has the radius of the damage reach, so at full scale it shows where hits stop.
    draw_arc(Vec2(), ring, 0.0, kTau, 40, col(_风带浅色, 0.35), 2.5, true);

    // Three blades from a hilt near the eye to the outer ring, each trailing a glow.
    for (int b = 0; b < 3; ++b) {
        const double ang = spin + b * kDeg120;
        const Vec2 dir(std::cos(ang), std::sin(ang));
        // Points the way the blade turns, so subtracting it at the tip lays the glow behind the
        // motion.
        const Vec2 perp(-dir.y, dir.x);
        const Vec2 hilt = dir * (0.9 * inner), tip = dir * outer;
        blade_.assign({hilt + perp * 8.0, tip + perp * 2.0, tip - perp * 2.0, hilt - perp * 8.0});
        draw_polygon(blade_, col(_剑刃色, 0.8));
        draw_line(hilt + perp * 8.0, tip + perp * 2.0, col(_风带亮色, 0.7), 1.5, true);
        draw_line(hilt - perp * 8.0, tip - perp * 2.0, col(_风带亮色, 0.7), 1.5, true);
        draw_circle(tip, 3.5, col(_风带亮色, 0.9));
        draw_line(tip, tip - perp * 20.0, col(_剑刃光晕, 0.35), 2.5, true);
    }

    // The eye: three discs and two spirals turning faster than the blades.
    draw_circle(Vec2(), 风眼半径 * 1.9, col(_风眼色, 0.22));
    draw_circle(Vec2(), 风眼半径, col(_风带主色, 0.5));
    draw_circle(Vec2(), 风眼半径 * 0.5, col(_风带亮色, 0.8));
    for (int s = 0; s < 2; ++s) {
        const double phase = spin * 1.6 + s * kPi;
        for (int k = 0; k < 3; ++k) {
            const double start = phase + 0.5 * k;
            // Radii are 5.7, 9.9 and 14.1 px. Each piece starts 0.5 rad after the last and spans
            // 0.55, so their angles overlap a little and read as one spiral.
            draw_arc(Vec2(), 风眼半径 * (0.475 + 0.35 * k), start, start + 0.55, 5,
                     col(_风带亮色, 0.8 - 0.65 * k / 3.0), 3.0, true);
        }
    }
}
