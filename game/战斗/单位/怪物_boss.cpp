/*
 * Runs a boss from spawning to release: its picture and bars, its skill table, a two-state AI, and
 * the hits it deals and takes. _ready has to run first, because it measures the bar and the
 * collision radius and loads the skills that the rest relies on. Each 更新AI step picks attack or
 * chase; chasing only sets a direction and switches on _process, which does the moving between
 * steps. Hits arrive through 受到攻击, lower the life, refresh the bar and end in die(), which frees
 * the node after a delay. Kept tweens are replayed, so they must be dropped when the picture's
 * scale changes.
 */
#include "game/战斗/单位/怪物_boss.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/Area.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/自动加载/事件总线.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Variant;
using engine::Vec2;

namespace {

constexpr Color kFlash(1.0, 0.25, 0.25, 1.0);
constexpr Color kGreen(0.2, 0.8, 0.2, 1.0);
constexpr Color kYellow(0.9, 0.8, 0.1, 1.0);
constexpr Color kRed(0.9, 0.2, 0.2, 1.0);

// A field of a skill entry: the Chinese key, else the English one, else nothing.
const Variant* field(const engine::Dictionary& e, std::string_view zh, std::string_view en) {
    // A Chinese key that is present but nil counts as missing, so the English one gets its turn.
    // The pointer returned refers into the dictionary and lasts only as long as the entry does.
    if (!zh.empty()) {
        if (const Variant* v = e.find(zh); v && !v->is_nil()) return v;
    }
    const Variant* v = e.find(en);
    return v && !v->is_nil() ? v : nullptr;
}
double real_field(const engine::Dictionary& e, std::string_view zh, std::string_view en, double def) {
    const Variant* v = field(e, zh, en);
    // Only real numbers are taken; a number written as text falls back to the default.
    return v && v->is_number() ? v->as_float() : def;
}
int64_t int_field(const engine::Dictionary& e, std::string_view zh, std::string_view en, int64_t def) {
    const Variant* v = field(e, zh, en);
    // Drops the fraction: 1.9 becomes 1.
    return v && v->is_number() ? static_cast<int64_t>(v->as_float()) : def;
}
// Brings ids to text, so that an id stored as a number and one stored as a string can be compared.
std::string text_of(const Variant& v) { return v.is_string() ? v.as_string() : v.is_nil() ? std::string() : v.to_text(); }
std::string text_field(const engine::Dictionary& e, std::string_view zh, std::string_view en, std::string_view def) {
    const Variant* v = field(e, zh, en);
    return v ? text_of(*v) : std::string(def);
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The frame number's digits of a file name that is a frame of `base` ("" for the base name
// itself), or false when the file is no frame of it.
bool frame_digits(std::string_view file, std::string_view base, std::string_view& digits) {
    // For base "boss": "boss.png" gives "", "boss_02.webp" gives "02", while "boss2.png" (no
    // separator) and "boss_a.png" (not digits) are refused. The digits are a view into the file
    // name and must not outlive it.
    std::string_view stem;
    if (ends_with(file, ".png")) stem = file.substr(0, file.size() - 4);
    else if (ends_with(file, ".webp")) stem = file.substr(0, file.size() - 5);
    else return false;
    if (stem.substr(0, base.size()) != base) return false;
    std::string_view rest = stem.substr(base.size());
    if (rest.empty()) {
        digits = {};
        return true;
    }
    if (rest[0] != '_' && rest[0] != '-') return false;
    rest.remove_prefix(1);
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    digits = rest;
    return true;
}

// Numeric order of digit strings of any length: leading zeros dropped, then shorter first.
bool number_less(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
    while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
    // With leading zeros gone, the longer string is the larger number, and equal lengths compare
    // correctly as text: "9" comes before "10". Nothing is converted, so no length can overflow.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

// Sets defaults and builds the nodes with placeholder texts. Name, level and picture may still
// change before the boss enters the tree, and _ready then puts the final values into the labels.
怪物_boss::怪物_boss() : 单位核心("怪物_boss", 单位核心::单位 | 单位核心::首领 | 单位核心::敌人, 1) {
    单位名称 = "Boss";
    当前生命 = 500;
    最大生命 = 500;
    防御力 = 10;
    移动速度 = 1.8;
    set_can_be_hit(true);

    auto* picture = add_child(new engine::Sprite("Boss贴图"));
    picture_ = picture;

    // Drawn with the boss, so the camera moves and zooms it like the picture.
    auto* ui = add_child(new engine::Node2D("UI层"));
    ui->set_z_index(1);
    // Top edge of the picture, which is centred on the boss. Name and life bar are placed upward
    // from here, the level label just under the lower edge.
    const double top = -图片边长 / 2;
    auto* name = ui->add_child(new engine::Label("名字标签", "[Boss] " + 单位名称));
    name->set_position({-90, top - 40});
    name->set_size({180, 18});
    name->set_horizontal_alignment(engine::HAlign::CENTER);
    name->set_font_size(14);
    name->set_font_color(Color(1.0, 0.86, 0.35));
    name->set_outline(3, Color(0.15, 0.02, 0.02, 0.9));
    name_ = name;
    auto* back = ui->add_child(new engine::ColorRect("血条底", Color(0.08, 0.03, 0.03, 0.85)));
    // One pixel larger than the bar on each side, so it shows as a frame and as the empty part
    // when the bar shrinks.
    back->set_position({-血条宽 / 2 - 1, top - 19});
    back->set_size({血条宽 + 2, 血条高 + 2});
    auto* bar = ui->add_child(new engine::ColorRect("血条", kGreen));
    bar->set_position({-血条宽 / 2, top - 18});
    bar->set_size({血条宽, 血条高});
    bar_ = bar;
    auto* bar_text = ui->add_child(new engine::Label("血条文字", "100%"));
    bar_text->set_position({-血条宽 / 2, top - 20});
    bar_text->set_size({血条宽, 血条高 + 4});
    bar_text->set_horizontal_alignment(engine::HAlign::CENTER);
    bar_text->set_vertical_alignment(engine::VAlign::CENTER);
    bar_text->set_font_size(10);
    bar_text->set_font_color(Color(1, 1, 1));
    bar_text->set_outline(2, Color(0, 0, 0, 0.85));
    bar_text_ = bar_text;
    auto* level = ui->add_child(new engine::Label("等级标签", "Lv1"));
    level->set_position({-40, 图片边长 / 2 + 1});
    level->set_size({80, 16});
    level->set_horizontal_alignment(engine::HAlign::CENTER);
    level->set_font_size(12);
    level->set_font_color(Color(1, 0.95, 0.7));
    level->set_outline(2, Color(0, 0, 0, 0.85));
    level_ = level;
    // The casts to a common base are needed because a braced list must have a single element type.
    for (engine::Control* c : {static_cast<engine::Control*>(name), static_cast<engine::Control*>(back),
                               static_cast<engine::Control*>(bar), static_cast<engine::Control*>(bar_text),
                               static_cast<engine::Control*>(level)})
        c->set_mouse_filter(engine::MouseFilter::IGNORE);

    添加碰撞体(默认碰撞半径);
}

怪物_boss::~怪物_boss() = default;

engine::Sprite* 怪物_boss::图片节点() const { return picture_.get(); }
engine::Label* 怪物_boss::名字标签() const { return name_.get(); }
engine::ColorRect* 怪物_boss::血条() const { return bar_.get(); }
engine::Label* 怪物_boss::血条文字() const { return bar_text_.get(); }
engine::Label* 怪物_boss::等级标签() const { return level_.get(); }

void 怪物_boss::_ready() {
    // Remembers the full width before _更新血条 first shrinks the bar; read any later, it could be a
    // partial width.
    if (engine::ColorRect* bar = 血条()) 血条最大宽度 = bar->size().x;
    if (engine::Label* level = 等级标签())
        level->set_text(engine::format("Lv%d", get_meta("level", int64_t(1)).as_int(1)));
    _缓存碰撞半径 = 0.0;
    if (engine::Area* area = 碰撞体(); area && !area->shapes().empty()) {
        const engine::Shape& s = area->shapes().front();
        // A circle gives its radius, another shape half its longer side. Without a shape the
        // radius stays 0 and _draw shows no ring.
        _缓存碰撞半径 = s.kind == engine::Shape::Kind::CIRCLE ? s.radius : std::max(s.size.x, s.size.y) * 0.5;
    }
    show_stand_in();
    if (!纹理路径.empty()) load_picture();
    if (engine::Label* name = 名字标签()) name->set_text("[Boss] " + 单位名称);
    _更新血条();
    // A label is at least as tall as its font's line: centre the percentage on the bar.
    if (engine::Label* text = 血条文字(); text && 血条())
        text->set_position({text->position().x, 血条()->position().y + 血条高 / 2 - text->size().y / 2});
    // Movement stays off until enter_chase turns it on.
    set_process(false);
    // Picked once here, so this boss's shots keep the same picture.
    投射物贴图 = std::string(技能特效系统::随机获取投射物贴图());
    _设置UI始终可见(true);
    _加载技能配置();
    queue_redraw();
}

// ---- Skills ------------------------------------------------------------------------------

void 怪物_boss::_加载技能配置() {
    if (_技能配置已加载) return;
    _技能配置已加载 = true;  // a file that fails is not tried again
    // Set before the file is read, so an unreadable file still leaves a usable attack at normal
    // strength and an empty list of active skills.
    _普通攻击技能 = engine::Dictionary{{"name", "?"}, {"damage_multiplier", 1.0}, {"range", int64_t(攻击范围)}};
    _主动技能列表 = engine::Array();
    _主动技能冷却.clear();
    const engine::JsonReadResult file = engine::Resources::read_json(技能文件);
    if (!file.ok() || !file.value.is_array()) return;
    std::vector<std::string> allowed;
    for (const Variant& id : 技能列表) allowed.push_back(text_of(id));
    engine::Array basics;
    for (const Variant& v : file.value.array_ref()) {
        if (!v.is_dict()) continue;
        const engine::Dictionary& e = v.dict_ref();
        const Variant* id_v = e.find("id");
        const std::string id = id_v ? text_of(*id_v) : std::string();
        // An empty 技能列表 admits every entry of the file; otherwise only the ids it lists pass.
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), id) == allowed.end()) continue;
        const int64_t kind = int_field(e, "类型", "type", 0);
        // Kind 1 is an ordinary attack and kind 2 an active skill; other entries are ignored.
        if (kind != 1 && kind != 2) continue;
        engine::Dictionary record{{"id", id},
                                  {"name", text_field(e, "名称", "name", "?")},
                                  {"damage_multiplier", real_field(e, "伤害倍率", "damage_multiplier", 1.0)},
                                  {"range", int_field(e, "射程", "range", 攻击范围)},
                                  {"cooldown", real_field(e, "冷却", "cooldown", 0.0)},
                                  {"effect", text_field(e, "特效", "effect", "none")},
                                  {"target", text_field(e, "目标", "target", "single")}};
        if (kind == 1) {
            basics.push_back(record);
        } else {
            // A remaining time of 0 means the skill is ready from the start.
            _主动技能冷却.emplace_back(id, 0.0);
            _主动技能列表.push_back(record);
            // While no ordinary attack has been collected, an active skill also fills that role.
            // The first entry collected is the one used below, so the order in the file matters.
            if (basics.empty()) basics.push_back(record);
        }
    }
    if (!basics.empty()) {
        _普通攻击技能 = basics[0].as_dict();
    } else {
        _普通攻击技能 =
            engine::Dictionary{{"name", "普通攻击"}, {"damage_multiplier", 1.0}, {"range", int64_t(攻击范围)}};
    }
}

// ---- Display -----------------------------------------------------------------------------

Color 怪物_boss::血条颜色(double 比例) {
    // The limits themselves belong to the lower band: exactly 0.6 is yellow and exactly 0.3 is
    // red.
    if (比例 > 0.6) return kGreen;
    if (比例 > 0.3) return kYellow;
    return kRed;
}

void 怪物_boss::_更新血条() {
    // No life to speak of (0 or less) shows an empty bar and 0 %, never a division by 0.
    const double ratio = 最大生命 > 0 ? std::clamp(double(当前生命) / double(最大生命), 0.0, 1.0) : 0.0;
    if (engine::ColorRect* bar = 血条()) {
        // Always computed from the remembered full width, not from the current one, so repeated
        // updates do not compound.
        const double w = 血条最大宽度 * ratio;
        bar->set_custom_minimum_size({w, bar->custom_minimum_size().y});
        bar->set_size({w, bar->size().y});
        bar->set_color(血条颜色(ratio));
    }
    // The percentage is cut, not rounded: 499 of 500 shows 99 %, and 1 of 500 shows 0 % although
    // the boss still lives.
    if (engine::Label* text = 血条文字()) text->set_text(engine::format("%d%%", static_cast<int64_t>(ratio * 100.0)));
}

void 怪物_boss::_设置UI始终可见(bool 可见) {
    for (engine::CanvasItem* c : {static_cast<engine::CanvasItem*>(名字标签()), static_cast<engine::CanvasItem*>(血条()),
                                  static_cast<engine::CanvasItem*>(血条文字()),
                                  static_cast<engine::CanvasItem*>(等级标签())})
        if (c) c->set_visible(可见);
}

void 怪物_boss::_设置卡片背景() {
    auto* card = dynamic_cast<engine::PanelContainer*>(get_node("卡片"));
    if (!card) return;
    const Color q = 怪物通用脚本::_获取品质颜色(get_meta("quality", "白色").as_string());
    auto style = engine::StyleBoxFlat::make_rounded(q.with_alpha(0.85), 6);
    style->set_content_margin_all(2);
    card->set_style(style);
}

void 怪物_boss::_draw() {
    if (获取碰撞半径() <= 0) return;
    draw_arc({0, 0}, 获取碰撞半径(), 0.0, 2.0 * std::numbers::pi, 48, 光圈颜色, 光圈线宽, true);
}

void 怪物_boss::设置纹理(std::string_view 路径) {
    纹理路径 = std::string(路径);
    // Outside the tree only the path is stored, and _ready loads it later.
    if (is_inside_tree()) load_picture();
}

void 怪物_boss::fit_picture() {
    engine::Sprite* picture = 图片节点();
    if (!picture || !picture->texture()) return;
    // Scaling by the longer side keeps the proportions: a picture twice as long as 图片边长 gets 0.5.
    const double side = std::max(picture->texture()->width(), picture->texture()->height());
    picture_scale_ = side > 0 ? 图片边长 / side : 1.0;
    // The kept bounce was built with the old scale as its targets. Killing it makes the next
    // attack build a new one instead of returning the picture to the wrong size.
    attack_tween_.kill();
    picture->set_scale({picture_scale_, picture_scale_});
}

void 怪物_boss::show_stand_in() {
    engine::Sprite* picture = 图片节点();
    if (!picture || picture->texture()) return;
    picture->set_texture(替身图::贴图(替身图::名称配色(单位名称), 替身图::缩写(单位名称), 替身图::形状::圆形,
                                      static_cast<int>(图片边长)));
    fit_picture();
}

std::vector<std::string> 怪物_boss::_列出帧文件(std::string_view 路径) {
    // Splits "a/b/boss.png" into folder "a/b" and base "boss"; a path without a slash has an empty
    // folder.
    const size_t slash = 路径.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : 路径.substr(0, slash);
    std::string_view base = slash == std::string_view::npos ? 路径 : 路径.substr(slash + 1);
    // A dot in first place is not taken for an extension, since cutting there would leave an empty
    // base.
    if (const size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    struct Frame {
        std::string name;
        std::string digits;
    };
    std::vector<Frame> frames;
    for (const std::string& n : engine::Resources::list_files(folder)) {
        std::string_view digits;
        if (frame_digits(n, base, digits)) frames.push_back({n, std::string(digits)});
    }
    // The listing is sorted by name; frames go by their number, the bare name first.
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        // Gives boss.png, boss_2.png, boss_10.png, where sorting by name would put 10 before 2.
        // Equal numbers such as 1 and 01 keep the order of the listing.
        if (a.digits.empty() != b.digits.empty()) return a.digits.empty();
        return number_less(a.digits, b.digits);
    });
    std::vector<std::string> out;
    out.reserve(frames.size());
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (const Frame& f : frames) out.push_back(prefix + f.name);
    return out;
}

void 怪物_boss::load_picture() {
    engine::Sprite* picture = 图片节点();
    if (!picture || 纹理路径.empty() || !engine::TextureCache::exists(纹理路径)) return;
    std::vector<engine::TextureRef> frames;
    // Frames that fail to load are left out and the others still play. If none loads, the path
    // itself is tried as a single still picture.
    for (const std::string& path : _列出帧文件(纹理路径))
        if (engine::TextureRef tex = engine::TextureCache::load(path)) frames.push_back(std::move(tex));
    if (!frames.empty()) {
        picture->add_animation("idle", std::move(frames), 动画帧率, true);
        picture->play("idle");
    } else if (engine::TextureRef tex = engine::TextureCache::load(纹理路径)) {
        picture->stop();
        picture->set_texture(std::move(tex));
    } else {
        return;
    }
    // Reached only after a new picture was set, whose size may differ from the last one.
    fit_picture();
}

// ---- AI ----------------------------------------------------------------------------------

void 怪物_boss::更新AI(单位核心* 主角, const GridData*, double delta) {
    if (当前生命 <= 0 || !主角 || 主角->当前生命 <= 0) return;
    // Cooldowns run down here and not in _process, so they advance only when the boss is stepped,
    // and delta must cover the time since its last step.
    if (攻击冷却计时 > 0) 攻击冷却计时 -= delta;
    for (auto& [id, left] : _主动技能冷却)
        if (left > 0) left -= delta;
    const int d = _格子距离(当前格子, 主角->当前格子);
    攻击目标 = 主角;
    // Attacks within 攻击范围 cells, diagonals counting as one. A ranged boss also needs a clear line
    // of sight and otherwise keeps chasing, even at close distance.
    if (d <= 攻击范围 &&
        !(攻击类型 == "远程" && !技能特效系统::检测视线(网格数据.get(), 当前格子, 主角->当前格子))) {
        enter_attack();
    } else {
        enter_chase();
    }
}

void 怪物_boss::enter_attack() {
    当前AI状态 = AI状态::攻击;
    是否正在移动 = false;
    // The boss stands still while in range, also during the cooldown between two attacks.
    set_process(false);
    if (攻击冷却计时 <= 0) attack();
}

void 怪物_boss::enter_chase() {
    当前AI状态 = AI状态::追击;
    // The direction is taken at each AI step and held until the next one, so _process steers by a
    // slightly old position of the target.
    if (单位核心* target = 攻击目标.get()) _移动方向 = (target->position() - position()).normalized();
    是否正在移动 = true;
    set_process(true);
}

void 怪物_boss::_process(double delta) {
    if (!是否正在移动 || _移动方向.length_squared() < 0.01) return;
    _处理自由移动(_移动方向, delta);
    _解决单位碰撞();
}

bool 怪物_boss::blocks(const 单位核心* u) const {
    // Sides 1 and 2 never block, so bosses pass through their own side and through NPCs. Hidden or
    // dead units do not block either.
    return u != this && u->阵营 != 1 && u->阵营 != 2 && u->is_visible() && u->当前生命 > 0;
}

bool 怪物_boss::位置空闲(Vec2 p) const { return _可通行位置(p) && !_检测单位碰撞(p); }

bool 怪物_boss::_检测单位碰撞(Vec2 p) const {
    const engine::SceneTree* t = tree();
    if (!t) return false;
    for (engine::Node* n : t->group_view("unit")) {
        const 单位核心* u = 转单位(n);
        if (!u || !blocks(u)) continue;
        const double need = 获取碰撞半径() + u->获取碰撞半径();
        // Comparing squares avoids a root for each unit. Circles that exactly touch do not
        // collide.
        if (p.distance_squared_to(u->position()) < need * need) return true;
    }
    return false;
}

void 怪物_boss::_解决单位碰撞() {
    const engine::SceneTree* t = tree();
    if (!t) return;
    const std::span<engine::Node* const> units = t->group_view("unit");
    Vec2 p = position();
    // Each pass moves the boss out by half the overlap: with 40 needed and 30 present it moves 5,
    // then 2.5. Repeating closes most of the gap and settles pushes from several units; a pass
    // without a push ends the loop.
    for (int pass = 0; pass < _碰撞迭代次数; ++pass) {
        bool pushed = false;
        for (engine::Node* n : units) {
            const 单位核心* u = 转单位(n);
            if (!u || !blocks(u)) continue;
            const double need = 获取碰撞半径() + u->获取碰撞半径();
            const Vec2 away = p - u->position();
            const double d = away.length();
            // Nearly equal centres are skipped: they give no usable direction and the division by
            // d would blow up.
            if (d >= need || d <= 0.001) continue;
            p += away / d * ((need - d) * 0.5);
            pushed = true;
        }
        if (!pushed) break;
    }
    set_position(p);
}

void 怪物_boss::attack() {
    // Started before anything else, so the attack is spent even when the target has gone.
    攻击冷却计时 = 攻击冷却时间;
    const double m = _普通攻击技能.get_float("damage_multiplier", 1.0);
    const int64_t R = _普通攻击技能.get_int("range", 攻击范围);
    if (engine::Sprite* picture = 图片节点()) {
        const Vec2 s0(picture_scale_, picture_scale_);
        // Back to the resting scale first, in case the last bounce was still running.
        picture->set_scale(s0);
        // One kept bounce per picture scale: fit_picture drops it when the scale changes.
        if (!attack_tween_.replay()) {
            attack_tween_ = picture->create_tween();
            attack_tween_->set_kept();
            auto get = &engine::Node2D::scale;
            auto set = &engine::Node2D::set_scale;
            // Squeeze to 0.85, swell to 1.2, settle through 1.05 to the resting scale: 0.32 s in
            // all.
            attack_tween_->tween_property(picture, get, set, s0 * 0.85, 0.08);
            attack_tween_->tween_property(picture, get, set, s0 * 1.2, 0.06);
            attack_tween_->tween_property(picture, get, set, s0 * 1.05, 0.08);
            attack_tween_->tween_property(picture, get, set, s0, 0.1);
        }
    }
    单位核心* target = 攻击目标.get();
    if (!target) return;
    const int64_t roll = engine::Random::range_int(攻击力最小值, 攻击力最大值);
    // Cut to a whole number before the defence is applied: a roll of 25 at 1.5 gives 37.
    const auto strike = static_cast<int64_t>(double(roll) * m);
    int64_t damage = 计算伤害(strike, target->获取实际防御力());
    const bool crit = engine::Random::real() < 暴击概率;
    // The critical factor works on the damage left after the defence, so it scales the minimum of
    // 1 as well.
    if (crit) damage = static_cast<int64_t>(double(damage) * 暴击倍率);
    engine::Node* layer = parent();
    // A skill range above one cell makes the hit ranged even for a boss whose type is melee.
    if (攻击类型 == "远程" || R > 1) {
        // Ranged hits carry no critical flag, even when the roll raised their damage.
        if (_普通攻击技能.get_string("effect") == "fire_ball") {
            技能特效系统::播放熔火攻击(layer, position(), target->position());
            // The fire ball's damage lands at once, without waiting for the effect. In the other
            // branch the damage is handed over with the projectile.
            if (target->可受伤()) target->受到攻击(damage, false, "普通", "远程", true);
        } else {
            技能特效系统::发射敌人远程投射物(this, target, damage, 网格数据.get(), 投射物贴图, "远程");
        }
        return;
    }
    if (target->可受伤()) target->受到攻击(damage, crit, "普通", "近战", true);
    技能特效系统::播放巨力猛击(layer, target->position());
}

// ---- Hits --------------------------------------------------------------------------------

void 怪物_boss::受到攻击(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, std::string_view, bool 显示飘字) {
    受到伤害(伤害值, 是否暴击, 伤害类型, 显示飘字);
}

void 怪物_boss::受到伤害(int64_t 伤害值, bool 是否暴击, std::string_view 伤害类型, bool 显示飘字) {
    // A dead boss stays in the tree for a while, and hits in that time change nothing.
    if (当前生命 <= 0) return;
    // A hit never heals: negative damage counts as none.
    int64_t damage = std::max<int64_t>(伤害值, 0);
    auto report = [&](std::string_view kind) { 报告受伤(damage, 是否暴击, kind, 显示飘字); };
    // A world boss loses no life here: it flashes, and the hit is reported only when its number is
    // to be shown, always as the ordinary kind.
    if (标记值().is_world_boss) {
        flash();
        if (显示飘字) report("普通");
        return;
    }
    const double p = 怪物通用脚本::当前百分比减伤();
    // A reduction of 0.3 turns 1000 into 700; a reduced hit still does at least 1.
    if (p > 0.0) damage = std::max<int64_t>(1, std::llround(double(damage) * (1.0 - p)));
    // Lowered before the report, because 报告受伤 reads 当前生命 as the remaining life. The bar also needs
    // the new value.
    当前生命 = std::max<int64_t>(当前生命 - damage, 0);
    flash();
    report(伤害类型);
    _更新血条();
    if (当前生命 <= 0) die();
}

void 怪物_boss::flash() {
    engine::Sprite* picture = 图片节点();
    if (!picture) return;
    // Turned red at once; the tween below only fades it back to white. A further hit during the
    // fade restarts it instead of adding a second tween.
    picture->set_modulate(kFlash);
    if (flash_tween_.replay()) return;
    flash_tween_ = picture->create_tween();
    flash_tween_->set_kept();
    flash_tween_->tween_property(picture, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                                 Color::white(), 闪红时长);
}

void 怪物_boss::die() {
    if (标记值().dead) return;
    // Marked before the signal goes out, so a listener that leads back here finds the boss already
    // dead and 死亡 is emitted only once.
    设置标记("dead", true);
    // The cell is released at death, not when the node is freed, so the body no longer counts as
    // occupying it.
    if (网格数据) 网格数据->清除占用(当前格子);
    是否正在移动 = false;
    set_process(false);
    死亡.emit(Variant(id()));
    // Until the delay ends the node still exists: 单位列表 keeps returning it, and 有存活 passes over it
    // because its life is 0.
    wait_seconds(死亡后释放, [this] { queue_free(); });
}
