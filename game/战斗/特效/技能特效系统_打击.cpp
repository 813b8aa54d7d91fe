// The effect library's area and strike visuals: the layered shock wave, the fire ground, the
// lightning strike, the ground slam, the two boss images and the crescent slash. Each is a
// small tree of nodes under the caller's parent, driven by tweens bound to its own nodes
// (and the fire ground's ember timer, a child of it), so it frees itself on time or with its
// parent. With effects hidden none of them makes a node.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Line.h"
#include "engine/render/Polygon.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/scene/Tween.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr Color kClear{1, 1, 1, 0};

// Polar to Cartesian, with 0 to the right and y growing downwards: along(pi / 2, 10) is (0, 10).
Vec2 along(double angle, double length) { return Vec2(std::cos(angle), std::sin(angle)) * length; }

// An axis-aligned rectangle polygon, centred on the node or with its top-left corner there.
engine::Polygon* add_rect(engine::Node* parent, std::string_view name, double w, double h, Color colour,
                          bool centred) {
    auto* p = parent->add_child(new engine::Polygon(name));
    // Scaling and rotation act about the node's origin, so shapes that turn or grow need the
    // centred form: 6 by 6 runs from (-3, -3) to (3, 3).
    const Vec2 o = centred ? Vec2(-w / 2, -h / 2) : Vec2(0, 0);
    p->set_points({o, o + Vec2(w, 0), o + Vec2(w, h), o + Vec2(0, h)});
    p->set_color(colour);
    return p;
}

// Hands back the tween step so that a caller can add a curve or a delay to it. It fades modulate,
// so the shape's own colour and alpha are left as they were.
auto& fade_out(engine::Tween& tw, engine::CanvasItem* item, double seconds) {
    return tw.tween_property(item, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, kClear, seconds);
}

// The last step of a visual's tween: free the node the tween runs on.
void then_free(engine::Tween& tw, engine::Node* node) {
    // In a tween set to parallel the caller must call chain() first; otherwise this callback
    // starts along with the other steps and frees the node at once.
    const engine::Weak<engine::Node> self(node);
    tw.tween_callback([self] {
        if (engine::Node* n = self.get()) n->queue_free();
    });
}

engine::Node2D* add_visual(engine::Node* parent, std::string_view name, Vec2 at, int z) {
    auto* n = parent->add_child(new engine::Node2D(name));
    n->set_position(at);
    n->set_z_index(z);
    return n;
}

// The strike's line, drawn as a bolt by the stand-in picture code: glow, crackling body,
// white core and a flash where it lands. Its points, colour and width stay the line's own.
class 闪电线 : public engine::Line {
public:
    explicit 闪电线(std::string_view name) : engine::Line(name) {}

protected:
    void _draw() override { 替身图::绘制闪电(*this, points(), color(), width()); }
};

}  // namespace

// The tween runs its steps in order: with 0.3 s it holds for 0.12 s, fades for 0.18 s and then
// frees the node. At the default radius 32 the ring has radius 28.8 and the disc 27.2.
void 技能特效系统::播放分层冲击波(engine::Node* 父节点, Vec2 位置, Color 颜色, double 半径, double 时长) {
    if (!_可用父节点(父节点) || 特效已屏蔽()) return;
    engine::Node2D* wave = add_visual(父节点, "冲击波", 位置, 冲击波层级);
    wave->set_draw_callback([颜色, 半径](engine::CanvasItem& c) {
        c.draw_arc({}, 0.9 * 半径, 0.0, kTau, 32, 颜色, 4.0, true);
        c.draw_circle({}, 0.85 * 半径, 颜色.with_alpha(颜色.a * 0.15));
    });
    engine::TweenRef tw = wave->create_tween();
    tw->tween_interval(时长 * 冲击波停留比例);
    fade_out(*tw, wave, 时长 * (1.0 - 冲击波停留比例)).set_trans(engine::Trans::CUBIC);
    then_free(*tw, wave);
}

// Two clocks run side by side: a repeating timer spawns embers, and the wall's tween holds, fades
// and finally stops the timer. With 5 s the wall stays for 3.5 s and fades for 1.5 s, while embers
// keep spawning until the end.
void 技能特效系统::放置火墙(engine::Node* 父节点, Vec2 位置, double 半径, double 时长, Color 主颜色) {
    if (!_可用父节点(父节点) || 特效已屏蔽()) return;
    engine::Node2D* wall = add_visual(父节点, "火墙", 位置, 火墙层级);
    wall->set_draw_callback([主颜色, 半径](engine::CanvasItem& c) {
        c.draw_circle({}, 半径, 主颜色.with_alpha(0.4));
        c.draw_circle({}, 0.55 * 半径, 主颜色.lightened(0.45).with_alpha(0.28));
    });
    auto* embers = wall->add_child(new engine::Node2D("余烬层"));
    embers->set_z_index(-1);
    auto* timer = wall->add_child(new engine::Timer("余烬计时器"));
    timer->set_wait_time(余烬间隔);
    timer->timeout.connect(engine::Callable(embers, "生成余烬", [embers, 半径, 主颜色] {
        for (int i = 0; i < 2; ++i) {
            const Vec2 spawn = along(engine::Random::range_real(0.0, kTau), engine::Random::range_real(0.0, 0.8 * 半径));
            const double w = engine::Random::range_real(5.0, 9.0), h = engine::Random::range_real(5.0, 9.0);
            const double alpha = engine::Random::range_real(0.5, 0.85);
            const Color colour = 主颜色.lightened(engine::Random::range_real(0.0, 0.3)).with_alpha(alpha);
            engine::Polygon* ember = add_rect(embers, "余烬", w, h, colour, false);
            ember->set_position(spawn - Vec2(3, 3));
            const double rise = engine::Random::range_real(12.0, 25.0);
            const double up = engine::Random::range_real(0.35, 0.6), fade = engine::Random::range_real(0.35, 0.6);
            engine::TweenRef tw = ember->create_tween();
            // From spawn.y - 3 up to spawn.y - rise, so the real climb is rise - 3, between 9 and
            // 22 px; x does not change.
            tw->tween_property(ember, &engine::Node2D::position, &engine::Node2D::set_position,
                               Vec2(spawn.x - 3, spawn.y - rise), up);
            // Applies to the next step only, so the fade runs with the rise and the ember is freed
            // when the longer of the two ends.
            tw->parallel();
            fade_out(*tw, ember, fade);
            then_free(*tw, ember);
        }
    }));
    // The first pair comes one interval after this, so a wall shorter than 0.35 s shows no embers.
    timer->start();
    engine::TweenRef tw = wall->create_tween();
    tw->tween_interval(时长 * 火墙停留比例);
    fade_out(*tw, wall, 时长 * (1.0 - 火墙停留比例)).set_trans(engine::Trans::CUBIC);
    const engine::Weak<engine::Timer> ember_timer(timer);
    const engine::Weak<engine::Node2D> self(wall);
    tw->tween_callback([ember_timer, self] {
        if (engine::Timer* t = ember_timer.get()) t->stop();
        if (engine::Node2D* w = self.get()) w->queue_free();
    });
}

void 技能特效系统::播放雷电特效(engine::Node* 父节点, Vec2 位置) {
    if (!_可用父节点(父节点) || 特效已屏蔽()) return;
    engine::Node2D* bolt = add_visual(父节点, "雷电", 位置, 雷电层级);
    auto* line = bolt->add_child(new 闪电线("闪电"));
    line->set_width(7.0);
    line->set_round_caps(true);
    line->set_color(雷电颜色[size_t(engine::Random::range_int(0, int64_t(雷电颜色.size()) - 1))]);
    // Both ends stay at x = 0 so that the strike lands exactly on the position; only the four
    // points between, 110 px apart in height, are jittered.
    std::vector<Vec2> points{{0.0, -雷电高度}};
    for (const double y : {-440.0, -330.0, -220.0, -110.0}) points.emplace_back(engine::Random::range_real(-20.0, 20.0), y);
    points.emplace_back(0.0, 0.0);
    line->set_points(std::move(points));
    line->set_modulate(kClear);
    engine::TweenRef tw = bolt->create_tween();
    const struct {
        // Steps run one after another: these add up to 0.24 s, and the pause of 0.1 s and the fade
        // of 0.08 s bring it to 0.42 s. 雷电总时长 is not derived from them, so a change here means
        // changing it by hand.
        double alpha, seconds;
    } flicker[] = {{1.0, 0.04}, {0.3, 0.03}, {0.9, 0.02}, {0.2, 0.03}, {0.0, 0.12}};
    for (const auto& f : flicker) {
        tw->tween_property(line, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                           Color(1, 1, 1, f.alpha), f.seconds);
    }
    tw->tween_interval(0.1);
    fade_out(*tw, bolt, 0.08);
    then_free(*tw, bolt);
}

// Each piece has its own parallel tween but none frees itself; the tween on the slam node removes
// everything at 砸地时长, which must outlast the longest step, 0.06 + 0.3 = 0.36 s.
void 技能特效系统::播放崩山击砸地(engine::Node* 父节点, Vec2 位置, double 半径) {
    if (!_可用父节点(父节点) || 特效已屏蔽()) return;
    engine::Node2D* slam = add_visual(父节点, "崩山击", 位置, 砸地层级);
    // Two flashes: 6 px squares scaled about their centres to a square of twice the radius.
    for (const double delay : {0.0, 0.06}) {
        engine::Polygon* flash = add_rect(slam, "闪光", 6.0, 6.0, Color(1.0, 0.55, 0.15), true);
        engine::TweenRef tw = flash->create_tween();
        tw->set_parallel(true);
        // Half of the 6 px side is 3, so a radius of 60 gives k = 20 and a square of 120 px.
        const double k = 半径 / 3.0;
        tw->tween_property(flash, &engine::Node2D::scale, &engine::Node2D::set_scale, Vec2(k, k), 0.3)
            .set_trans(engine::Trans::CUBIC)
            .set_delay(delay);
        fade_out(*tw, flash, 0.3);
    }
    for (int i = 0; i < 6; ++i) {
        const double w = engine::Random::range_real(3.0, 8.0), h = engine::Random::range_real(3.0, 8.0);
        engine::Polygon* piece = add_rect(slam, "碎石", w, h, Color(0.85, 0.5, 0.2), true);
        piece->set_rotation(engine::Random::range_real(0.0, kTau));
        // A random point 0.3 to 1.0 radii from the centre, then raised by 10 to 30 px, so the
        // debris as a whole flies upwards.
        const Vec2 to = along(engine::Random::range_real(0.0, kTau), 半径 * engine::Random::range_real(0.3, 1.0)) -
                        Vec2(0.0, engine::Random::range_real(10.0, 30.0));
        engine::TweenRef tw = piece->create_tween();
        tw->set_parallel(true);
        tw->tween_property(piece, &engine::Node2D::position, &engine::Node2D::set_position, to, 0.25)
            .set_trans(engine::Trans::CUBIC);
        fade_out(*tw, piece, 0.2);
    }
    for (int i = 0; i < 8; ++i) {
        const double angle = kTau * i / 8.0;
        engine::Polygon* dot = add_rect(slam, "光点", 4.0, 4.0, Color(0.95, 0.6, 0.25, 0.95), true);
        dot->set_rotation(angle);
        engine::TweenRef tw = dot->create_tween();
        tw->set_parallel(true);
        tw->tween_property(dot, &engine::Node2D::position, &engine::Node2D::set_position, along(angle, 半径 / 2.0), 0.25)
            .set_trans(engine::Trans::CUBIC)
            .set_delay(0.02);
        fade_out(*tw, dot, 0.25).set_delay(0.02);
    }
    engine::TweenRef tw = slam->create_tween();
    tw->tween_interval(砸地时长);
    then_free(*tw, slam);
}

void 技能特效系统::播放巨力猛击(engine::Node* 父节点, Vec2 位置, double 缩放) {
    if (!_可用父节点(父节点) || 特效已屏蔽()) return;
    // Loaded before any node is made, so a missing image leaves nothing behind under the parent.
    engine::TextureRef tex = engine::TextureCache::load(巨力猛击贴图);
    if (!tex) {
        engine::Log::warning("[技能特效] 巨力猛击贴图加载失败");
        return;
    }
    engine::Node2D* smash = add_visual(父节点, "巨力猛击", 位置, 巨力猛击层级);
    smash->set_modulate(kClear);
    auto* sprite = smash->add_child(new engine::Sprite("贴图"));
    sprite->set_texture(tex);
    sprite->set_scale({缩放, 缩放});
    engine::TweenRef tw = smash->create_tween();
    tw->tween_property(smash, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, Color::white(), 0.05);
    tw->tween_interval(0.15);
    fade_out(*tw, smash, 0.2);
    then_free(*tw, smash);
}

void 技能特效系统::播放熔火攻击(engine::Node* 父节点, Vec2 起点, Vec2 终点, double 缩放) {
    if (!_可用父节点(父节点) || 特效已屏蔽()) return;
    engine::TextureRef tex = engine::TextureCache::load(熔火攻击贴图);
    if (!tex) {
        engine::Log::warning("[技能特效] 熔火攻击贴图加载失败");
        return;
    }
    const Vec2 d = 终点 - 起点;
    const double base = d.length_squared() > 0.0 ? std::atan2(d.y, d.x) : 0.0;
    // All three fly this far, so the side images end beside the target: for an end at (100, 0)
    // from the start they stop near (86.6, -50) and (86.6, 50).
    const double reach = std::max(熔火最短距离, d.length());
    const double spread = std::numbers::pi / 6.0;
    for (const double angle : {base, base - spread, base + spread}) {
        auto* ball = 父节点->add_child(new engine::Sprite("熔火攻击"));
        ball->set_texture(tex);
        ball->set_scale({缩放, 缩放});
        ball->set_position(起点);
        ball->set_rotation(angle);
        engine::TweenRef tw = ball->create_tween();
        tw->set_parallel(true);
        tw->tween_property(ball, &engine::Node2D::position, &engine::Node2D::set_position, 起点 + along(angle, reach),
                           熔火飞行时间);
        // Delay and length are half the flight each, so the fade ends as the image arrives.
        fade_out(*tw, ball, 熔火飞行时间 / 2.0).set_delay(熔火飞行时间 / 2.0);
        tw->chain();
        then_free(*tw, ball);
    }
}

std::vector<Vec2> 技能特效系统::月牙多边形(double R, double r, double d) {
    std::vector<Vec2> out;
    // Written as negated comparisons so that NaN is refused as well; the caller gets an empty
    // list.
    if (!(R > 0.0) || !(r >= 0.0) || !(d >= 0.0)) return out;
    double A = 0.0, a = 0.0;
    const bool inner_inside = d + r <= R;
    if (inner_inside) {
        // The circles do not meet: the region is the whole outer disc less the inner one,
        // closed by a seam at the back.
        A = a = std::numbers::pi;
    } else {
        // Where both circle equations hold. For R = 30, r = 24, d = 10: x = -424 / 20 = -21.2 and
        // y is about 21.2, so A is about 135 degrees and a, seen from the inner centre, about 118.
        const double x = -(R * R - r * r + d * d) / (2.0 * d);
        const double yy = R * R - x * x;
        if (yy < 0.0) return out;  // the outer circle lies inside the inner one: nothing
        const double y = std::sqrt(yy);
        A = std::atan2(y, x);
        a = std::atan2(y, x + d);
    }
    constexpr int steps = 月牙每弧点数 - 1;
    out.reserve(2 * 月牙每弧点数);
    // The outer arc runs forward and the inner one back, so the points trace one closed outline; i
    // = 10 is the foremost point, (R, 0).
    for (int i = 0; i <= steps; ++i) out.push_back(along(-A + 2.0 * A * i / steps, R));
    for (int i = 0; i <= steps; ++i) out.push_back(Vec2(-d, 0.0) + along(a - 2.0 * a * i / steps, r));
    return out;
}

void 技能特效系统::触发Boss近战攻击(单位核心* 施法者, 单位核心* 目标, Color 颜色) {
    if (特效已屏蔽() || !施法者 || !目标 || !目标->is_inside_tree()) return;
    engine::SceneTree* tree = 目标->tree();
    engine::Node* scene = tree ? tree->current_scene() : nullptr;
    if (!_可用父节点(scene)) return;
    const Vec2 at = _到父节点坐标(*目标, 目标->position(), scene);
    const Vec2 from = _到父节点坐标(*施法者, 施法者->position(), scene);
    engine::Node2D* slash = add_visual(scene, "月牙斩", at, 月牙层级);
    const Vec2 dir = at - from;
    // The crescent's thick side faces +x, so this turns it along the blow, away from the caster;
    // on the same spot it stays unturned.
    if (dir.length_squared() > 0.0) slash->set_rotation(std::atan2(dir.y, dir.x));
    const double R = 月牙外半径, r = 月牙内半径, d = 月牙偏移;
    auto layer = [slash](std::string_view name, std::vector<Vec2> pts, Color c) {
        auto* p = slash->add_child(new engine::Polygon(name));
        p->set_points(std::move(pts));
        p->set_color(c);
        return p;
    };
    // Only the outer radius grows: 10 + 24 <= 42 takes the inner-inside branch, so this layer is a
    // full ring, 8 px wide at the back and 28 px in front, not a crescent.
    engine::Polygon* wave = layer("冲击波", 月牙多边形(1.4 * R, r, d), 颜色.with_alpha(0.15));
    std::vector<Vec2> body_points = 月牙多边形(R, r, d);
    engine::Polygon* body = layer("本体", body_points, 颜色);
    // All three values times 1.2 keep the angles, giving the body's shape in a larger size.
    engine::Polygon* glow = layer("光晕", 月牙多边形(1.2 * R, 1.2 * r, 1.2 * d), 颜色.with_alpha(0.35));
    auto* outline = slash->add_child(new engine::Line("轮廓"));
    outline->set_points(std::move(body_points));
    outline->set_closed(true);
    outline->set_width(3.0);
    outline->set_color(Color(1.0, 0.9, 0.6, 0.9));
    engine::TweenRef tw = slash->create_tween();
    tw->set_parallel(true);
    tw->tween_property(slash, &engine::Node2D::scale, &engine::Node2D::set_scale, Vec2(1.4, 1.4), 0.12);
    // The layers fade one by one instead of the slash as a whole: outline first at 0.2 s, wave
    // last at 0.4 s, and chain() holds the freeing back until then.
    fade_out(*tw, body, 0.25);
    fade_out(*tw, glow, 0.35);
    fade_out(*tw, wave, 0.4);
    fade_out(*tw, outline, 0.2);
    tw->chain();
    then_free(*tw, slash);

    // The shards, at even angles jittered a little, each flying out and fading.
    engine::Node2D* shards = add_visual(scene, "月牙碎片", at, 碎片层级);
    for (int i = 0; i < 6; ++i) {
        const double s = engine::Random::range_real(3.0, 6.0);
        engine::Polygon* shard = add_rect(shards, "碎片", s, s, 颜色, true);
        shard->set_rotation(engine::Random::range_real(0.0, kTau));
        // 60 degrees apart with up to 0.2 rad (about 11 degrees) of jitter either way, so
        // neighbours stay at least 37 degrees apart.
        const double angle = kTau * i / 6.0 + engine::Random::range_real(-0.2, 0.2);
        engine::TweenRef st = shard->create_tween();
        st->set_parallel(true);
        st->tween_property(shard, &engine::Node2D::position, &engine::Node2D::set_position,
                           along(angle, engine::Random::range_real(8.0, 18.0)), 0.2);
        fade_out(*st, shard, 0.15);
    }
    engine::TweenRef ft = shards->create_tween();
    ft->tween_interval(0.3);
    then_free(*ft, shards);
}
