/*
 * Runs the battle pet from its record to its steps on the map. Its creator fills 灵宠数据, 跟随目标 and
 * 网格数据 first, because _ready reads the record once and then starts the wandering. Each frame
 * _process picks one behaviour, with attack before following and following before wandering, and
 * hands it the frame's time. Whichever is picked moves the pet through move_to, which keeps 当前格子
 * and the grid's occupancy in step with the position. Facing and the strike's bump both write the
 * picture's scale, so they share _原始缩放 and _朝向.
 */
#include "game/战斗/单位/战斗灵宠.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "game/战斗/地图/网格数据.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/像素画.h"

using engine::Color;
using engine::Vec2;
using engine::Vec2i;

namespace {

// The value of 当前格子 that stands for holding no cell; it is tested before any occupancy is cleared.
constexpr Vec2i kNoCell{0, 0};

// A fox-like spirit beast facing right on a 64 x 64 canvas: a faint aura, a plumed tail, the
// body in the quality colour with a light chest, pointed ears and a mark on the brow.
engine::Image spirit_beast(Color body) {
    engine::Image img(64, 64);
    const Color ink(0.1, 0.08, 0.12, 0.95);
    const Color light = body.lightened(0.55), shade = body.darkened(0.22);
    // Keeps the brow mark visible on a pale body: the off-white 0.96 + 0.95 + 0.92 = 2.83 gets the
    // blue mark, while the blue and yellow bodies both sum to 2.05 and get the cream one.
    const Color mark = body.r + body.g + body.b > 2.6 ? Color(0.35, 0.75, 0.95) : Color(1.0, 0.97, 0.85);
    像素画::椭圆(img, {32, 34}, 29, 24, body.with_alpha(0.16));  // aura
    像素画::椭圆(img, {32, 57}, 20, 4, Color(0, 0, 0, 0.3));       // ground shadow
    // Tail: a plume rising behind the body, its tip pale.
    像素画::椭圆(img, {13, 30}, 9.5, 14.5, ink);
    // Later shapes cover earlier ones, so each fill is 1.5 smaller than the ink shape beneath it
    // and the rim left showing is the outline.
    像素画::椭圆(img, {13, 30}, 8, 13, body);
    像素画::椭圆(img, {11, 19}, 5.5, 5.5, light);
    // Legs under the body, the far pair in shade.
    for (double x : {21.0, 37.0}) 像素画::多边形(img, 像素画::外扩({{x, 42}, {x + 5, 42}, {x + 5, 54}, {x, 54}}, 1.5), ink);
    for (double x : {27.0, 43.0}) 像素画::多边形(img, 像素画::外扩({{x, 42}, {x + 5, 42}, {x + 5, 55}, {x, 55}}, 1.5), ink);
    // The fills wait until all four legs are inked: the near leg at 27 has an outline starting at
    // 25.5, which would otherwise cut into the far leg ending at 26.
    for (double x : {21.0, 37.0}) 像素画::多边形(img, {{x, 42}, {x + 5, 42}, {x + 5, 54}, {x, 54}}, shade);
    for (double x : {27.0, 43.0}) 像素画::多边形(img, {{x, 42}, {x + 5, 42}, {x + 5, 55}, {x, 55}}, body);
    // Body and chest.
    像素画::椭圆(img, {31, 40}, 16.5, 11.5, ink);
    像素画::椭圆(img, {31, 40}, 15, 10, body);
    像素画::椭圆(img, {39.5, 42}, 5.5, 6, light);
    // Ears, head and snout.
    const std::vector<Vec2> ear_back = {{38, 22}, {40, 8}, {46, 19}};
    const std::vector<Vec2> ear_front = {{46, 19}, {52, 8}, {53, 22}};
    for (const auto* e : {&ear_back, &ear_front}) 像素画::多边形(img, 像素画::外扩(*e, 1.8), ink);
    像素画::多边形(img, ear_back, shade);
    像素画::多边形(img, ear_front, body);
    像素画::多边形(img, {{48, 17}, {51.5, 11}, {52, 20}}, light);
    像素画::椭圆(img, {46, 27}, 11, 10, ink);
    // The head comes after the ears so that it hides their lower edges.
    像素画::椭圆(img, {46, 27}, 9.5, 8.5, body);
    像素画::椭圆(img, {54, 31}, 6, 4.8, ink);
    像素画::椭圆(img, {54, 31}, 4.8, 3.6, light);
    像素画::椭圆(img, {58.5, 30}, 1.5, 1.3, ink);                   // nose
    像素画::椭圆(img, {49, 25}, 1.7, 2.1, ink);                     // eye
    像素画::椭圆(img, {49.5, 24.3}, 0.6, 0.6, Color(1, 1, 1, 0.9));
    像素画::多边形(img, {{44, 18}, {45.5, 20.5}, {44, 23}, {42.5, 20.5}}, mark);  // brow mark
    return img;
}

}  // namespace

战斗灵宠::战斗灵宠() : 单位核心("战斗灵宠", 单位核心::单位 | 单位核心::灵宠, 0) {
    单位名称 = "灵宠";
    当前生命 = 最大生命 = 9999;
    // 碰撞形状: the circle a drop's area meets.
    set_collision_layer(1);
    set_collision_mask(1);
    add_shape(engine::Shape::circle(默认碰撞半径));

    auto* picture = add_child(new engine::Sprite("灵宠图片"));
    picture->set_texture(替身贴图(品质颜色("白色")));
    // The tree owns the child nodes; the pet holds weak references, so 图片 and 名字标签 can answer null
    // and their callers check.
    picture_ = picture;
    auto* name = add_child(new engine::Label("灵宠名字"));
    // Half the 120 width to the left, so the centred text sits over the pet's origin.
    name->set_position({-60, -50});
    name->set_size({120, 16});
    name->set_horizontal_alignment(engine::HAlign::CENTER);
    name->set_font_size(12);
    name->set_font_color(Color::white());
    name->set_outline(3, Color(0, 0, 0, 0.85));
    name->set_z_index(20);
    name->set_mouse_filter(engine::MouseFilter::IGNORE);
    name_ = name;
}

战斗灵宠::~战斗灵宠() = default;

engine::Sprite* 战斗灵宠::图片() const { return picture_.get(); }
engine::Label* 战斗灵宠::名字标签() const { return name_.get(); }

// Any other text, an unknown quality included, gives white.
Color 战斗灵宠::品质颜色(std::string_view 品质) {
    if (品质 == "蓝色") return {0.35, 0.7, 1.0, 1.0};
    if (品质 == "黄色") return {1.0, 0.85, 0.2, 1.0};
    return Color::white();
}

engine::TextureRef 战斗灵宠::替身贴图(Color 颜色) {
    // Three quality colours in practice: one texture each for the process.
    static std::vector<std::pair<Color, engine::TextureRef>> cache;
    for (const auto& [c, tex] : cache)
        if (c == 颜色) return tex;
    // A white beast reads as a soft off-white against the pale label.
    const Color body = 颜色 == Color::white() ? Color(0.96, 0.95, 0.92) : 颜色;
    // Stored under the colour asked for, not the body colour painted; otherwise a request for
    // white would never match its entry and would paint a new texture each time.
    cache.emplace_back(颜色, engine::Texture::from_image(spirit_beast(body)));
    return cache.back().second;
}

// ---- Record ------------------------------------------------------------------------------

void 战斗灵宠::_从配置加载属性() {
    const engine::Dictionary& d = 灵宠数据;
    漫游速度 = d.get_float("move_speed", 2.5);
    // Derived, not read from the record: the default 2.5 times 2.4 gives 6 cells a second.
    跟随速度 = 漫游速度 * 跟随速度倍数;
    漫游半径 = d.get_float("wander_radius", 200.0);
    跟随触发距离 = d.get_float("follow_trigger_distance", 500.0);
    跟随停止距离 = d.get_float("follow_stop_distance", 150.0);
    攻击类型 = d.get_string("attack_type", "none");
    攻击力 = d.get_int("attack_power", 10);
    攻击范围 = d.get_int("attack_range", 1);
    攻击间隔 = d.get_float("attack_interval", 1.5);
    _展开技能列表(d.get_array("skills"));
}

void 战斗灵宠::_展开技能列表(const engine::Array& 技能) {
    // Both containers start empty, so expanding again replaces the old skills instead of adding to
    // them.
    技能列表 = engine::Array();
    _技能冷却 = engine::Dictionary();
    GlobalData* gd = GlobalData::instance();
    for (const engine::Variant& entry : 技能) {
        engine::Dictionary skill;
        if (entry.is_string()) {
            // Without the global data a text entry cannot be looked up and is dropped; dictionary
            // entries still go in.
            if (!gd) continue;
            skill = gd->获取灵宠技能(entry.as_string());
            if (skill.empty()) continue;
        } else if (entry.is_dict()) {
            skill = entry.dict_ref();
        } else {
            continue;
        }
        技能列表.push_back(skill);
        const engine::Variant id = skill.get("id", engine::Variant());
        // An id that is not text is keyed by its text form. A skill without an id stays in the
        // list but gets no countdown, and two skills with the same id share one, set by the later.
        const std::string id_text = id.is_string() ? id.as_string() : (id.is_nil() ? "" : id.to_text());
        if (!id_text.empty()) _技能冷却.set(id_text, skill.get_float("cooldown", 默认技能冷却));
    }
}

void 战斗灵宠::show_record() {
    const std::string quality = 灵宠数据.get_string("quality", "白色");
    const Color colour = 品质颜色(quality);
    if (engine::Sprite* picture = 图片()) {
        const std::string icon = 灵宠数据.get_string("icon", "");
        engine::TextureRef tex;
        if (!icon.empty() && engine::TextureCache::exists(icon)) tex = engine::TextureCache::load(icon);
        picture->set_texture(tex ? tex : 替身贴图(colour));
    }
    if (engine::Label* name = 名字标签()) {
        name->set_text(灵宠数据.get_string("name", ""));
        name->set_font_color(colour);
    }
}

// ---- Life in the scene -------------------------------------------------------------------

void 战斗灵宠::_ready() {
    _缓存碰撞半径 = 默认碰撞半径;
    if (!shapes().empty() && shapes().front().kind == engine::Shape::Kind::CIRCLE)
        _缓存碰撞半径 = shapes().front().radius;
    // Taken before any flip or bump changes the scale; both later compute their targets from it.
    if (engine::Sprite* picture = 图片()) _原始缩放 = picture->scale();
    if (!灵宠数据.empty()) {
        _从配置加载属性();
        show_record();
    }
    _进入漫游();
    // Replaces the 0.6 to 2.0 pause that _进入漫游 has just drawn, so it must come after that call.
    _漫游停留时长 = engine::Random::range_real(0.8, 2.5);
    set_process(true);
}

void 战斗灵宠::_设置初始格子(Vec2i 坐标) { 设置到格子(坐标); }

void 战斗灵宠::notify_exit_tree() {
    if (网格数据 && 当前格子 != kNoCell) 网格数据->清除占用(当前格子);
    单位核心::notify_exit_tree();
}

// ---- Behaviour ---------------------------------------------------------------------------

void 战斗灵宠::_process(double delta) {
    单位核心* hero = 跟随目标.get();
    // Without a hero or a grid the pet stands still, even with a target in hand.
    if (!hero || !网格数据) return;
    if (攻击类型 == "attack") {
        if (当前行为 == 行为状态::攻击) {
            单位核心* target = 攻击目标.get();
            if (!target || target->当前生命 <= 0) {
                攻击目标.reset();
                当前行为 = 行为状态::漫游;
                // From here the frame goes on to the distance check below; the next search for a
                // monster waits for the following frame.
                _进入漫游();
            } else {
                _执行攻击(delta);
                // A fight skips the distance check, so the pet stays on a living target however
                // far the hero goes.
                return;
            }
        } else if (单位核心* found = _检测附近敌人()) {
            攻击目标 = found;
            当前行为 = 行为状态::攻击;
            return;
        }
    }
    if (position().distance_to(hero->position()) > 跟随触发距离) {
        当前行为 = 行为状态::跟随;
        _执行跟随(delta);
        return;
    }
    if (当前行为 == 行为状态::跟随) {
        当前行为 = 行为状态::漫游;
        _进入漫游();
    }
    _执行漫游(delta);
}

单位核心* 战斗灵宠::_检测附近敌人() const {
    if (!怪物列表) return nullptr;
    单位核心* best = nullptr;
    double best_d2 = 0.0;
    const Vec2 here = position();
    for (单位核心* u : *怪物列表) {
        if (!u || u->当前生命 <= 0 || !u->是(敌人)) continue;
        // Squared distances order the same as real ones and spare a square root per monster.
        const double d2 = here.distance_squared_to(u->position());
        if (!best || d2 < best_d2) {
            best = u;
            best_d2 = d2;
        }
    }
    return best;
}

void 战斗灵宠::_执行攻击(double delta) {
    // While this runs the pet neither moves nor strikes, and the frame that uses it up does not
    // strike either: with 1.5 and frames of 0.5, three frames count down and the fourth acts.
    if (_攻击冷却 > 0.0) {
        _攻击冷却 -= delta;
        return;
    }
    单位核心* target = 攻击目标.get();
    if (!target || target->当前生命 <= 0) {
        攻击目标.reset();
        当前行为 = 行为状态::漫游;
        _进入漫游();
        return;
    }
    const Vec2 to = target->position() - position();
    // A range of 1 reaches two cells, measured in a straight line between the two positions.
    const double reach = double(攻击范围 + 1) * 格子大小;
    if (to.length() > reach) {
        const Vec2 dir = to.normalized();
        _设置朝向(dir);
        // Speeds are in cells per second, hence the cell size: at 6.0 a frame of 0.1 covers 0.6 of
        // a cell.
        _像素移动(dir * (跟随速度 * 格子大小 * delta));
        return;
    }
    // Spent before the target is asked whether it can be hurt, so striking an invulnerable one
    // costs the full interval too.
    _攻击冷却 = 攻击间隔;
    bump();
    // The monster's own rules apply (a chest monster loses 1, the dummy nothing); no defence.
    if (target->可受伤()) target->受到攻击(攻击力, false, "普通", "近战", true);
}

void 战斗灵宠::_执行跟随(double delta) {
    单位核心* hero = 跟随目标.get();
    if (!hero) return;
    const Vec2 to = hero->position() - position();
    if (to.length() < 跟随停止距离) {
        当前行为 = 行为状态::漫游;
        _进入漫游();
        return;
    }
    const Vec2 dir = to.normalized();
    _设置朝向(dir);
    _像素移动(dir * (跟随速度 * 格子大小 * delta));
}

// Wandering begins with a pause. 当前行为 is left alone, so callers coming from another behaviour set
// it themselves.
void 战斗灵宠::_进入漫游() {
    _漫游子状态 = 漫游子状态::停留等待;
    _漫游停留计时 = 0.0;
    _漫游停留时长 = engine::Random::range_real(0.6, 2.0);
}

void 战斗灵宠::_执行漫游(double delta) {
    if (_漫游子状态 == 漫游子状态::停留等待) {
        _漫游停留计时 += delta;
        if (_漫游停留计时 >= _漫游停留时长) _选择新漫游目标();
        return;
    }
    _移动到目标(delta);
}

void 战斗灵宠::_选择新漫游目标() {
    单位核心* hero = 跟随目标.get();
    if (hero && 网格数据) {
        const Vec2 centre = hero->position();
        for (int i = 0; i < 漫游抽取次数; ++i) {
            const double angle = engine::Random::range_real(0.0, 2.0 * std::numbers::pi);
            const double dist = engine::Random::range_real(漫游最小距离, 漫游半径);
            // The point is drawn round the hero, not the pet, then turned into a cell and back, so
            // the pet heads for the cell's own position.
            const Vec2i cell = GridData::世界转格子(centre + Vec2(std::cos(angle), std::sin(angle)) * dist);
            if (!_格子可通行(cell)) continue;
            _漫游目标 = GridData::格子转世界(cell);
            _漫游子状态 = 漫游子状态::移动到目标;
            return;
        }
    }
    // Reached without a hero or grid, or when every draw hit a blocked cell; a short pause spreads
    // the retries out.
    _漫游子状态 = 漫游子状态::停留等待;
    _漫游停留计时 = 0.0;
    _漫游停留时长 = engine::Random::range_real(0.5, 1.0);
}

void 战斗灵宠::_移动到目标(double delta) {
    const Vec2 to = _漫游目标 - position();
    const double dist = to.length();
    // Also keeps the division below from meeting a zero distance.
    if (dist <= 到达距离) {
        _进入漫游();
        return;
    }
    const Vec2 dir = to / dist;
    _设置朝向(dir);
    // A long frame (speed level 3, a slow device) would step past the destination and could
    // swing round it for ever; such a step ends on the destination instead.
    const double stride = 漫游速度 * 格子大小 * delta;
    if (stride >= dist) move_to(_漫游目标);
    else _像素移动(dir * stride);
}

bool 战斗灵宠::_格子可通行(Vec2i 格子) const {
    if (!网格数据 || !网格数据->是否可通行(格子)) return false;
    const engine::Node* occupant = 网格数据->获取占用者(格子);
    if (!occupant || occupant == this) return true;
    const auto* unit = dynamic_cast<const 单位核心*>(occupant);
    // An occupant that is not a unit blocks the cell; any unit flagged 玩家 does not, even if it is
    // not the hero followed.
    return unit && (unit == 跟随目标.get() || unit->是(玩家));
}

void 战斗灵宠::_像素移动(Vec2 位移) { move_to(position() + 位移); }

void 战斗灵宠::move_to(Vec2 p) {
    set_position(p);
    if (!网格数据) return;
    const Vec2i cell = GridData::世界转格子(p);
    // Outside the grid the pet still moves, but its last cell inside stays recorded.
    if (cell == 当前格子 || !网格数据->是否在范围内(cell)) return;
    // The old entry is cleared before 当前格子 is overwritten, as its coordinates are kept nowhere
    // else.
    if (当前格子 != kNoCell) 网格数据->清除占用(当前格子);
    当前格子 = cell;
    网格数据->设置占用(cell, this);
}

void 战斗灵宠::_设置朝向(Vec2 方向) {
    // A purely vertical move keeps the last facing.
    if (方向.x == 0.0) return;
    const double facing = 方向.x < 0.0 ? -1.0 : 1.0;
    // Without this early return every step would kill a running bump.
    if (facing == _朝向) return;
    _朝向 = facing;
    if (engine::Sprite* picture = 图片()) {
        // A bump still running would end on the old side; the kept tween stays for the next.
        if (engine::Tween* bump = bump_tween_.get()) bump->kill();
        // The art faces right, so a negative x mirrors it; taking the absolute value first keeps
        // repeated turns from depending on the current sign.
        picture->set_scale({std::abs(_原始缩放.x) * _朝向, _原始缩放.y});
    }
}

void 战斗灵宠::bump() {
    engine::Sprite* picture = 图片();
    if (!picture) return;
    const Vec2 rest{std::abs(_原始缩放.x) * _朝向, _原始缩放.y};
    // bump_out_ and bump_back_ point into the tween, so they are touched only while it is alive.
    // Both ends are aimed again because the facing may have changed; if the replay is refused, a
    // new tween is built below.
    if (bump_tween_.get() != nullptr) {
        bump_out_->set_final(rest * 冲撞缩放);
        bump_back_->set_final(rest);
        if (bump_tween_.replay()) return;
    }
    bump_tween_ = picture->create_tween();
    bump_tween_->set_kept();
    auto get = &engine::Sprite::scale;
    auto set = &engine::Sprite::set_scale;
    bump_out_ = &bump_tween_->tween_property(picture, get, set, rest * 冲撞缩放, 冲撞外扩时长);
    bump_back_ = &bump_tween_->tween_property(picture, get, set, rest, 冲撞回收时长);
}
