/*
 * Runs a common enemy from its construction to its removal. The constructor builds the card, and
 * entering the scene fills it from the path, tags and life set before. 更新AI then picks attack,
 * chase or idle by the distance to the hero, and between its steps _process walks along the
 * direction the steering last chose. Hits arrive through 受到伤害, pass damage rules that depend on
 * the tags, redraw the bar and lead to die once life reaches 0. Strikes animate the picture's
 * scale and hits its tint, so the two can overlap.
 */
#include "game/战斗/单位/怪物通用脚本.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/physics/Area.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Vec2;
using engine::Vec2i;

namespace {
constexpr Color kBarColour(0.9, 0.2, 0.2, 1.0);
constexpr Color kFlash(1.0, 0.25, 0.25, 1.0);
// Tried in this order: the smallest turn first, each with its mirror, so the detour taken strays
// as little as possible from the straight way.
constexpr double kTurns[6] = {0.5, -0.5, 0.8, -0.8, 1.0, -1.0};
}  // namespace

怪物通用脚本::怪物通用脚本() : 单位核心("怪物", 单位核心::单位 | 单位核心::敌人, 1) {
    单位名称 = "妖兽";
    当前生命 = 50;
    最大生命 = 50;
    防御力 = 3;
    set_can_be_hit(true);

    // The card: the picture centred, the name on top, the life bar and level at the bottom.
    auto* card = add_child(new engine::PanelContainer("卡片"));
    // Half the size to the left and up puts the card's centre on the unit's position: 60 by 66
    // runs from (-30, -33) to (30, 33).
    card->set_position({-卡片宽 / 2, -卡片高 / 2});
    card->set_size({卡片宽, 卡片高});
    card->set_mouse_filter(engine::MouseFilter::IGNORE);
    card_ = card;
    auto* picture = card->add_child(new 替身图标("怪物贴图"));
    picture->set_custom_minimum_size({图片边长, 图片边长});
    picture->set_h_size_flags(engine::SIZE_SHRINK_CENTER);
    picture->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    // Scaling works about the pivot; at the centre (20, 20) the strike's bounce swells evenly
    // instead of sliding towards a corner.
    picture->set_pivot_offset({图片边长 / 2, 图片边长 / 2});
    picture->设置预渲染(true);  // a crowd of badges: one textured quad each
    picture_ = picture;
    auto* name = card->add_child(new engine::Label("名字标签", 单位名称));
    name->set_v_size_flags(engine::SIZE_SHRINK_BEGIN);
    name->set_horizontal_alignment(engine::HAlign::CENTER);
    name->set_font_size(11);
    name->set_font_color(Color(0, 0, 0));
    name->set_outline(2, Color(1, 1, 1, 0.6));
    name_ = name;
    auto* holder = card->add_child(new engine::Control("血条容器"));
    holder->set_custom_minimum_size({卡片宽 - 4, 9});
    holder->set_v_size_flags(engine::SIZE_SHRINK_END);
    // The backing keeps its full width while the bar above it shrinks, so the life lost shows as
    // the dark part.
    auto* back = holder->add_child(new engine::ColorRect("血条底", Color(0.1, 0.05, 0.05, 0.85)));
    back->set_position({1, 2});
    back->set_size({血条宽, 5});
    auto* bar = holder->add_child(new engine::ColorRect("血条", kBarColour));
    bar->set_position({1, 2});
    bar->set_size({血条宽, 5});
    bar_ = bar;
    auto* level = holder->add_child(new engine::Label("等级标签", "1"));
    level->set_position({血条宽 + 2, -2});
    // The level takes what the bar leaves of the holder: 60 - 4 - 32 - 2 = 22, starting at 34 and
    // ending at the holder's edge, 56.
    level->set_size({卡片宽 - 4 - 血条宽 - 2, 12});
    level->set_horizontal_alignment(engine::HAlign::RIGHT);
    level->set_font_size(10);
    level->set_font_color(Color(1, 0.95, 0.7));
    level->set_outline(2, Color(0, 0, 0, 0.8));
    level_ = level;
    for (engine::Control* c : {static_cast<engine::Control*>(picture), static_cast<engine::Control*>(name),
                               holder, static_cast<engine::Control*>(back), static_cast<engine::Control*>(bar),
                               static_cast<engine::Control*>(level)})
        c->set_mouse_filter(engine::MouseFilter::IGNORE);

    添加碰撞体(默认碰撞半径);
}

怪物通用脚本::~怪物通用脚本() = default;

替身图标* 怪物通用脚本::图片节点() const { return picture_.get(); }
engine::Label* 怪物通用脚本::名字标签() const { return name_.get(); }
engine::ColorRect* 怪物通用脚本::血条() const { return bar_.get(); }
engine::Label* 怪物通用脚本::等级标签() const { return level_.get(); }
engine::PanelContainer* 怪物通用脚本::卡片() const { return card_.get(); }

void 怪物通用脚本::设置信息标签可见(bool 可见) {
    if (engine::Label* name = 名字标签()) name->set_visible(可见);
    if (engine::ColorRect* bar = 血条()) {
        bar->set_visible(可见);
        // The bar's dark backing goes with it: alone it reads as an emptied bar.
        if (engine::Node* holder = bar->parent())
            if (auto* c = dynamic_cast<engine::Control*>(holder)) c->set_visible(可见);
    }
    if (engine::Label* level = 等级标签()) level->set_visible(可见);
}

void 怪物通用脚本::设置休眠外观(bool 休眠) {
    if (_休眠外观 == 休眠) return;
    _休眠外观 = 休眠;
    // The tint goes on the whole card, not on the picture, whose own tint the hit flash resets to
    // white; the two therefore do not undo each other.
    if (engine::PanelContainer* card = 卡片()) card->set_modulate(休眠 ? 休眠色调 : Color::white());
}

void 怪物通用脚本::_ready() {
    // Must come before _更新血条, which shrinks the bar: the width read here stands for full life, and
    // it replaces the member's default.
    if (engine::ColorRect* bar = 血条()) 血条最大宽度 = bar->size().x;
    if (engine::Label* level = 等级标签()) level->set_text(std::to_string(get_meta("level", int64_t(1)).as_int(1)));
    // The radius is fixed now: a circle's radius, half a rectangle's larger side, else 0.
    _缓存碰撞半径 = 0.0;
    if (engine::Area* area = 碰撞体(); area && !area->shapes().empty()) {
        const engine::Shape& s = area->shapes().front();
        _缓存碰撞半径 = s.kind == engine::Shape::Kind::CIRCLE ? s.radius : std::max(s.size.x, s.size.y) * 0.5;
    }
    // Loaded before the card is painted, because _设置卡片背景 falls back to the lettered badge only
    // when the picture has no image.
    if (!纹理路径.empty()) load_picture();
    _设置卡片背景();
    if (engine::Label* name = 名字标签()) name->set_text(单位名称);
    _更新血条();
    // Per-frame work is needed only while walking; enter_chase turns it on, and enter_attack,
    // enter_idle and die turn it off again.
    set_process(false);
    投射物贴图 = std::string(技能特效系统::随机获取投射物贴图());
    // The strike and hit animations are built now, stopped, so that the fight's frames only
    // replay them.
    if (替身图标* picture = 图片节点()) {
        if (!attack_tween_.get()) {
            _建攻击动画(*picture);
            attack_tween_->kill();
        }
        if (!flash_tween_.get()) {
            _建闪红动画(*picture);
            flash_tween_->kill();
        }
    }
}

// ---- Card ------------------------------------------------------------------------------

Color 怪物通用脚本::_获取品质颜色(std::string_view 品质) {
    if (品质 == "蓝色") return {0.2, 0.6, 1.0, 0.85};
    if (品质 == "黄色") return {1.0, 0.85, 0.1, 0.85};
    return {0.85, 0.85, 0.85, 0.85};
}

// Works on whole characters, since a Chinese one takes several bytes in UTF-8. With two or more,
// the last is the badge: "蓝狼" gives "狼". A shorter name goes through 缩写, and an empty one is
// replaced by 单位名称 first.
std::string 怪物通用脚本::badge_label() const {
    // The short name is the quality prefix's first character and the creature's own short
    // name: the creature part is what tells monsters apart.
    const std::string shortname = get_meta("short_name", "").as_string();
    auto cps = engine::str::utf8_decode(shortname);
    if (cps.size() >= 2) return engine::str::utf8_encode(cps.back());
    return 替身图::缩写(shortname.empty() ? 单位名称 : shortname);
}

void 怪物通用脚本::_设置卡片背景() {
    engine::PanelContainer* card = 卡片();
    if (card) {
        const Color q = _获取品质颜色(get_meta("quality", "白色").as_string());
        // The 0.8 replaces the quality colour's own alpha of 0.85.
        auto style = engine::StyleBoxFlat::make_rounded(q.with_alpha(0.8), 6);
        style->set_content_margin_all(2);
        card->set_style(style);
    }
    替身图标* picture = 图片节点();
    if (!picture) return;
    // The special monsters must read as what they are at a glance, whatever their names.
    const 标记& tags = 标记值();
    // The first tag set wins, in the order chest, gem, portal, dummy; a monster with none of them
    // has its pattern cleared.
    picture->设置图案(tags.is_chest_monster    ? 替身图::图案::宝箱
                      : tags.is_gem_monster    ? 替身图::图案::宝石
                      : tags.is_portal_monster ? 替身图::图案::漩涡
                      : tags.is_wooden_dummy   ? 替身图::图案::木桩
                                               : 替身图::图案::无);
    if (!picture->有图片()) picture->设置("", 替身图::名称配色(单位名称), badge_label(), 替身图::形状::圆形);
}

void 怪物通用脚本::_更新血条() {
    engine::ColorRect* bar = 血条();
    if (!bar) return;
    // A template or stats entry may give 0 life: the bar is then empty, never a division by 0.
    const double ratio = 最大生命 > 0 ? std::clamp(double(当前生命) / double(最大生命), 0.0, 1.0) : 0.0;
    // With a full width of 32, a life of 20 out of 50 gives 0.4 and a bar 12.8 wide.
    const double w = 血条最大宽度 * ratio;
    bar->set_custom_minimum_size({w, bar->custom_minimum_size().y});
    bar->set_size({w, bar->size().y});
    bar->set_color(kBarColour);
}

void 怪物通用脚本::设置纹理(std::string_view 路径) {
    纹理路径 = std::string(路径);
    // Before the scene is entered the path is only kept, and _ready loads it.
    if (is_inside_tree() && 图片节点()) load_picture();
}

void 怪物通用脚本::load_picture() {
    替身图标* picture = 图片节点();
    if (纹理路径.empty() || !picture) return;
    // A path that does not load leaves the picture as it was.
    if (!engine::TextureCache::exists(纹理路径)) return;
    picture->设置(纹理路径, 替身图::名称配色(单位名称), badge_label(), 替身图::形状::圆形);
}

// ---- AI ----------------------------------------------------------------------------------

void 怪物通用脚本::更新AI(单位核心* 主角, const GridData*, double delta) {
    // Leaves the state, direction and movement as the previous step set them.
    if (当前生命 <= 0 || !主角 || 主角->当前生命 <= 0) return;
    // A training post stands beside the hero: it neither walks nor strikes back.
    if (标记值().is_wooden_dummy) return;
    // Counts down in AI steps only, whatever the state, so delta has to be the time since this
    // monster's last step, not the length of a frame.
    if (攻击冷却计时 > 0) 攻击冷却计时 -= delta;
    // Straight-line distance in cells, the unit of both ranges. With an attack range of 1 and a
    // sight range of 6, a distance of 1.0 attacks, 1.2 chases and 6.5 idles.
    const double d = position().distance_to(主角->position()) / 格子大小;
    攻击目标 = 主角;
    if (d <= 攻击范围) {
        // A ranged monster without a line of sight keeps walking even within range, until a later
        // step finds the view clear. Melee needs no such check.
        if (攻击类型 == "远程" && !技能特效系统::检测视线(网格数据.get(), 当前格子, 主角->当前格子)) enter_chase();
        else enter_attack();
    } else if (d <= 寻敌范围) {
        enter_chase();
    } else {
        enter_idle();
    }
}

void 怪物通用脚本::enter_attack() {
    当前AI状态 = AI状态::攻击;
    是否正在移动 = false;
    set_process(false);
    // The state is attack even while waiting. With a cooldown of 1.0 and steps of 0.25, the fourth
    // step after a strike brings it to 0 and strikes again.
    if (攻击冷却计时 <= 0) attack();
}

void 怪物通用脚本::enter_chase() {
    当前AI状态 = AI状态::追击;
    // Chosen before movement starts, so the first frame does not walk along a direction left from
    // an earlier chase.
    _计算绕行方向();
    是否正在移动 = true;
    set_process(true);
}

void 怪物通用脚本::enter_idle() {
    当前AI状态 = AI状态::待机;
    是否正在移动 = false;
    set_process(false);
}

void 怪物通用脚本::_process(double delta) {
    if (!是否正在移动) return;
    // The target is a weak reference: once it is gone the direction is no longer renewed, and the
    // walk goes on along the last one until an AI step changes the state.
    if (当前AI状态 == AI状态::追击 && 攻击目标.get()) {
        _绕行重算计时 += delta;
        if (_绕行重算计时 >= 绕行重算间隔) {
            _绕行重算计时 = 0.0;
            _计算绕行方向();
        }
    }
    _处理自由移动(_移动方向, delta);
}

bool 怪物通用脚本::_检测单位碰撞(Vec2 p) const {
    单位核心* near[附近单位上限];
    const int n = _获取附近单位(p, near, 2);
    // A monster tagged as boss passes through its own side; the others are blocked by it. Pets
    // block neither.
    const bool ignore_monsters = 标记值().is_boss;
    for (int i = 0; i < n; ++i) {
        const 单位核心* u = near[i];
        if (u->是(灵宠) || (ignore_monsters && u->阵营 == 1)) continue;
        const double need = 获取碰撞半径() + u->获取碰撞半径();
        // Squares are compared to spare a root. Two units of radius 22 overlap below a distance of
        // 44; at exactly 44 they merely touch and do not count.
        if (p.distance_squared_to(u->position()) < need * need) return true;
    }
    return false;
}

bool 怪物通用脚本::_前方被挡(Vec2 方向) const {
    // Tests one point three radii ahead, 66 for the default radius of 22, and not the way up to
    // it. The direction must have length 1 for that distance to hold.
    const Vec2 probe = position() + 方向 * (3.0 * 获取碰撞半径());
    return !_可通行位置(probe) || _检测单位碰撞(probe);
}

void 怪物通用脚本::_计算绕行方向() {
    单位核心* target = 攻击目标.get();
    if (!target) return;
    const Vec2 base = (target->position() - position()).normalized();
    if (!_前方被挡(base)) {
        _移动方向 = base;
        return;
    }
    for (double turn : kTurns) {
        const Vec2 dir = base.rotated(turn);
        if (!_前方被挡(dir)) {
            _移动方向 = dir;
            return;
        }
    }
    // With every turn blocked too, head straight for the target rather than keep an outdated
    // direction.
    _移动方向 = base;
}

void 怪物通用脚本::attack() {
    // Restarts in full before the target is looked up, so a strike that finds no target still uses
    // up the cooldown.
    攻击冷却计时 = 攻击冷却时间;
    if (替身图标* picture = 图片节点()) {
        // The bounce always starts from the plain size, so one kept tween serves every strike.
        picture->set_scale({1, 1});
        if (!attack_tween_.replay()) _建攻击动画(*picture);
    }
    单位核心* target = 攻击目标.get();
    if (!target) return;
    const int64_t roll = engine::Random::range_int(攻击力最小值, 攻击力最大值);
    // The target's defence counts as it is now; a projectile carries this finished number,
    // whatever changes during its flight.
    const int64_t damage = 计算伤害(roll, target->获取实际防御力());
    if (攻击类型 == "远程") {
        技能特效系统::发射敌人远程投射物(this, target, damage, 网格数据.get(), 投射物贴图, "远程");
    } else if (target->可受伤()) {
        target->受到攻击(damage, false, "普通", "近战", true);
    }
}

// ---- Hits --------------------------------------------------------------------------------

double 怪物通用脚本::当前百分比减伤() {
    // Read once per frame and tier: a crowd's hits in one frame share one table lookup.
    // Keyed on the singleton's id (ids are never reused), so a new tree never sees old values.
    static engine::ObjectId cached_owner;
    static uint64_t cached_frame = 0;
    static int64_t cached_tier = -1;
    static double cached = 0.0;
    GlobalData* gd = GlobalData::instance();
    if (!gd) return 0.0;
    const engine::SceneTree* t = gd->tree();
    // Without a tree there is no frame number to key the cache on, so the table is read directly.
    if (!t) return gd->获取难度Buff().get_float("怪物百分比减伤", 0.0);
    // The tier is part of the key so that a change within a frame takes effect on the next hit.
    if (gd->id() == cached_owner && t->frame() == cached_frame && gd->难度档位 == cached_tier) return cached;
    cached = gd->获取难度Buff().get_float("怪物百分比减伤", 0.0);
    cached_owner = gd->id();
    cached_frame = t->frame();
    cached_tier = gd->难度档位;
    return cached;
}

void 怪物通用脚本::受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view,
                            bool 显示飘字) {
    受到伤害(伤害值, 是否暴击, 伤害类型, 显示飘字);
}

void 怪物通用脚本::受到伤害(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, bool 显示飘字) {
    // A dead monster stays in the scene for 死亡后释放 seconds; hits in that time must not flash,
    // report or kill it again.
    if (当前生命 <= 0) return;
    // A hit never heals: negative damage counts as none before the monster's own rules.
    int64_t damage = std::max<int64_t>(伤害值, 0);
    const 标记& tags = 标记值();
    auto report = [&](int64_t shown) { 报告受伤(shown, 是否暴击, 伤害类型, 显示飘字); };
    // The dummy shows the full damage, without the tier's reduction, and loses no life, so it
    // never reaches die.
    if (tags.is_wooden_dummy) {
        flash();
        report(damage);
        return;
    }
    if (tags.is_chest_monster || tags.is_gem_monster) {
        // Life is here a count of hits: 50 life takes 50 hits, however strong or weak each one is.
        damage = 1;
    } else {
        const double p = 当前百分比减伤();
        // A reduction of 0.3 turns 10 into 7. The floor of 1 keeps a high reduction from making
        // the monster immune; it also lifts a hit of 0 to 1, which stays 0 when there is no
        // reduction.
        if (p > 0.0) damage = std::max<int64_t>(1, std::llround(double(damage) * (1.0 - p)));
    }
    当前生命 = std::max<int64_t>(当前生命 - damage, 0);
    flash();
    // Reports the damage after the rules but not cut to the life that was left: 50 against 20 life
    // shows 50.
    report(damage);
    _更新血条();
    if (当前生命 <= 0) die();
}

void 怪物通用脚本::flash() {
    替身图标* picture = 图片节点();
    if (!picture) return;
    picture->set_modulate(kFlash);
    // Every hit replays the one kept fade back to white.
    if (!flash_tween_.replay()) _建闪红动画(*picture);
}

// Shrink, overshoot, then settle within 0.25 seconds in all. The last step ends at exactly 1, the
// size attack sets before each replay.
void 怪物通用脚本::_建攻击动画(替身图标& picture) {
    const Vec2 s0(1, 1);
    attack_tween_ = picture.create_tween();
    attack_tween_->set_kept();
    auto get = &engine::Control::scale;
    auto set = &engine::Control::set_scale;
    attack_tween_->tween_property(&picture, get, set, s0 * 0.85, 0.06);
    attack_tween_->tween_property(&picture, get, set, s0 * 1.15, 0.05);
    attack_tween_->tween_property(&picture, get, set, s0 * 1.05, 0.06);
    attack_tween_->tween_property(&picture, get, set, s0, 0.08);
}

void 怪物通用脚本::_建闪红动画(替身图标& picture) {
    flash_tween_ = picture.create_tween();
    flash_tween_->set_kept();
    flash_tween_->tween_property(&picture, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                                 Color::white(), 闪红时长);
}

void 怪物通用脚本::die() {
    if (标记值().dead) return;
    设置标记("dead", true);
    // Frees the cell at once instead of when the object goes, so the dead monster does not hold it
    // through the delay.
    if (网格数据) 网格数据->清除占用(当前格子);
    是否正在移动 = false;
    set_process(false);
    死亡.emit(engine::Variant(id()));
    // The delay outlasts the 0.12 seconds of the hit flash, so the last hit is still seen, and
    // listeners to 死亡 are called before the removal is even queued.
    wait_seconds(死亡后释放, [this] { queue_free(); });
}
