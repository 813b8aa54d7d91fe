/*
 * Turns an item dictionary into a drop on the map, moves it to the hero and reports the pickup.
 * The constructor builds the child nodes, 设置物品 fills the fields and the icon, and _ready then
 * draws label and beam from those fields, which is why filling comes first. After a delay the drop
 * looks for the hero and flies, and each frame brings it closer. Touch and arrival both end in
 * picked_up, where _已拾取 lets only the first one through. _自动飞行已启动 tells the waiting timers that a
 * flight has already begun.
 */
#include "game/战斗/掉落物.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Callable.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "game/自动加载/事件总线.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {
constexpr double kLabelWidth = 160.0;
constexpr double kPulseSeconds = 0.6;
}  // namespace

// The names given to the children here are the ones the getters below look up, so both must change
// together.
掉落物::掉落物() : Area("掉落物") {
    add_shape(engine::Shape::circle(拾取半径));
    set_collision_layer(1);
    set_collision_mask(1);
    // Nothing needs to find a drop by overlap; it finds the hero and the pet.
    set_monitorable(false);
    auto* beam = add_child(new engine::Sprite("光束"));
    beam->set_centered(true);
    beam->set_position({0, 18});
    beam->set_visible(false);
    auto* icon = add_child(new engine::Sprite("图标"));
    icon->set_centered(true);
    auto* label = add_child(new engine::Label("名称"));
    // Half of 160 to the left centres the label. Its top is at -16 - 18 = -34, so with a height of
    // 16 it ends 2 units above the icon's upper edge.
    label->set_position({-kLabelWidth / 2, -图标边长 / 2 - 18});
    label->set_size({kLabelWidth, 16});
    label->set_horizontal_alignment(engine::HAlign::CENTER);
    label->set_font_size(12);
    label->set_outline(2, Color(0, 0, 0, 0.85));
    label->set_mouse_filter(engine::MouseFilter::IGNORE);
}

engine::Label* 掉落物::名称标签() const { return get_node_as<engine::Label>("名称"); }
engine::Sprite* 掉落物::图标() const { return get_node_as<engine::Sprite>("图标"); }
engine::Sprite* 掉落物::光束() const { return get_node_as<engine::Sprite>("光束"); }
bool 掉落物::光束显示中() const {
    const engine::Sprite* beam = 光束();
    return beam != nullptr && beam->is_visible();
}

// The first match wins, so the id tests come before the category tests. Equipment with an unlisted
// slot gets the general equipment glyph, and anything else unlisted counts as material.
std::string 掉落物::替身字(std::string_view id, std::string_view 类别, std::string_view 类型, std::string_view 部位) {
    if (id == "stone_001" || 类别 == "灵石") return "灵";
    if (id == "revive_stone") return "复";
    if (类别 == "装备") {
        if (部位 == "武器") return "剑";
        if (部位 == "头盔") return "盔";
        if (部位 == "护手") return "腕";
        if (部位 == "衣服") return "衣";
        if (部位 == "鞋子") return "靴";
        if (部位 == "饰品") return "饰";
        return "装";
    }
    if (类型 == "药剂" || 类别 == "药剂") return "药";
    if (类型 == "遗物" || 类别 == "遗物") return "遗";
    if (类别 == "宝石") return "宝";
    if (类别 == "换界石" || id.starts_with("hjs_")) return "界";
    if (类别 == "功法") return "卷";
    return "材";
}

void 掉落物::设置物品(const Dictionary& 物品) {
    物品ID = 物品.get_string("id", "");
    物品名称 = 物品.get_string("name", "");
    物品数量 = 物品.get_int("count", 1);
    物品品质 = 物品.get_string("quality", "白色");
    图标路径 = 物品.get_string("icon", "");
    物品类别 = 物品.get_string("category", "材料");
    // The type falls back to the category, so the category must be read first. An item given only
    // the category 药剂 therefore also has that type, and with it the beam and the effect fields in
    // its payload.
    物品类型 = 物品.get_string("type", 物品类别);
    装备数据 = 物品.get_dict("equip_data");
    词条数据 = 物品.get_array("词条");
    _效果类型 = 物品.get_string("效果类型", "");
    _基础效果类型 = 物品.get_string("基础效果类型", "");
    _基础效果值 = 物品.get_int("基础效果值", 0);
    _基础效果名称 = 物品.get_string("基础效果名称", "");
    物品颜色 = Color::from_html(物品.get_string("color", "#FFFFFF"), Color::white());

    engine::Sprite* icon = 图标();
    if (icon == nullptr) return;
    engine::TextureRef tex;
    if (!图标路径.empty() && engine::TextureCache::exists(图标路径)) tex = engine::TextureCache::load(图标路径);
    if (!tex) {
        const std::string glyph = 替身字(物品ID, 物品类别, 物品类型, 装备数据.get_string("slot", ""));
        tex = 替身图::贴图(物品颜色, glyph, 物品类别 == "装备" ? 替身图::形状::方块 : 替身图::形状::圆形,
                          static_cast<int>(图标边长));
    }
    icon->set_texture(tex);
    // The longer side is scaled to 32 and the proportions stay: 64 x 48 gets factor 0.5 and shows
    // as 32 x 24. Without a usable size the scale stays 1, which avoids a division by zero.
    const double longer = tex ? std::max(tex->width(), tex->height()) : 0;
    icon->set_scale(longer > 0 ? Vec2(图标边长 / longer, 图标边长 / longer) : Vec2(1, 1));
}

void 掉落物::_ready() {
    add_to_group("掉落物");
    connect_contacts();
    refresh_label();
    refresh_beam();
    set_process(false);
    // The flag is tested when the timer fires, since 飞向玩家 may have been called during the wait.
    wait_seconds(自动飞行延迟, [this] {
        if (!_自动飞行已启动) find_hero_and_fly();
    });
}

// contacts_on_ makes repeated calls harmless: a second connection would run the handler twice per
// contact.
void 掉落物::connect_contacts() {
    if (contacts_on_) return;
    contacts_on_ = true;
    const engine::Callable handler(this, "_on_主体进入", [this](engine::CallArgs a) {
        if (!a.empty()) on_contact(engine::Object::from_id(a[0].as_object()));
    });
    body_entered.connect(handler);
    area_entered.connect(handler);
    set_monitoring(true);
}

void 掉落物::disconnect_contacts() {
    if (!contacts_on_) return;
    contacts_on_ = false;
    // Carries the same owner and name as the handler in connect_contacts; its body is empty
    // because it is never meant to run. Keep the two names equal.
    const engine::Callable handler(this, "_on_主体进入", [](engine::CallArgs) {});
    body_entered.disconnect(handler);
    area_entered.disconnect(handler);
    set_monitoring(false);
}

void 掉落物::refresh_label() {
    engine::Label* label = 名称标签();
    if (label == nullptr) return;
    label->set_text(物品数量 > 1 ? 物品名称 + " x" + std::to_string(物品数量) : 物品名称);
    label->set_font_color(物品颜色);
}

Color 掉落物::光束颜色(std::string_view 品质) {
    if (品质 == "蓝色") return {0.1, 0.35, 0.9, 0.85};
    if (品质 == "橙色") return {1.0, 0.3, 0.0, 1.0};
    if (品质 == "红色") return {1.0, 0.1, 0.05, 1.0};
    return {1.0, 0.7, 0.05, 0.95};
}

// Leaves the output untouched when it answers false, so the caller can fall back to the quality's
// colour.
bool 掉落物::特殊品质光束颜色(std::string_view 特殊品质, Color& 出) {
    if (特殊品质 == "先祖") 出 = Color(1.0, 0.41, 0.71, 1.0);
    else if (特殊品质 == "远古") 出 = Color(0.61, 0.35, 0.71, 1.0);
    else if (特殊品质 == "太古") 出 = Color(1.0, 0.84, 0.0, 1.0);
    else return false;
    return true;
}

// Built on the first call and shared by all drops afterwards. The pixels are white, so each beam
// takes its colour from its own modulate.
engine::TextureRef 掉落物::_获取光束纹理() {
    static engine::TextureRef cache;
    if (cache) return cache;
    engine::Image img(光束宽度, 光束高度);
    for (int y = 0; y < 光束高度; ++y) {
        const double t = double(y) / 光束高度;
        double v = std::pow(1.0 - t, 2.5);
        // The top 15 % blends from 1.3 into the falling curve, and both meet at t = 0.15, so no
        // seam shows. At t = 0 the 1.3 is clamped to 1; halfway down the curve gives 0.5^2.5,
        // about 0.18.
        if (t < 0.15) v = 1.3 + (v - 1.3) * t / 0.15;
        v = std::clamp(v, 0.0, 1.0);
        for (int x = 0; x < 光束宽度; ++x) {
            // Three bell curves around column 9 form a bright core with a soft rim. At the centre
            // they add up to 1.85, which the clamp cuts to 1 near the top; at column 0 they add up
            // to about 0.19.
            const double d = std::abs(x - 9.0) / 9.0;
            const double core = std::exp(-12.0 * d * d);
            const double mid = 0.6 * std::exp(-2.5 * d * d);
            const double edge = 0.25 * std::exp(-0.6 * d * d);
            img.set_pixel(x, y, Color(1, 1, 1, std::clamp((core + mid + edge) * v, 0.0, 1.0)));
        }
    }
    cache = engine::Texture::from_image(std::move(img));
    return cache;
}

void 掉落物::refresh_beam() {
    engine::Sprite* beam = 光束();
    if (beam == nullptr) return;
    const std::string special = 装备数据.get_string("special_quality", "");
    const bool shown = 物品类型 == "药剂" || 物品品质 == "橙色" || 物品品质 == "红色" || !special.empty() ||
                       物品类别 == "宝石" || 物品类别 == "宝石材料" || 物品数量 >= 50;
    // The old pulse is stopped first, otherwise two tweens would drive the same modulate, or one
    // would go on behind a hidden beam.
    pulse_.kill();
    beam->set_visible(shown);
    if (!shown) return;
    if (!beam->texture()) beam->set_texture(_获取光束纹理());
    Color c;
    // A special grade outranks the quality: only a grade that is not listed takes the quality's
    // colour.
    if (!特殊品质光束颜色(special, c)) c = 光束颜色(物品品质);
    beam->set_position({0, 18});
    beam->set_modulate(c);
    pulse_ = beam->create_tween();
    pulse_->set_loops(0).set_trans(engine::Trans::SINE);
    // Fades to 55 % of the beam's own alpha and back, 0.6 s each way; an alpha of 1.0 dips to
    // 0.55.
    pulse_->tween_property(beam, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                           c.with_alpha(c.a * 0.55), kPulseSeconds);
    pulse_->tween_property(beam, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate, c, kPulseSeconds);
}

// The group is searched only when the weak reference is empty. Without a hero the search repeats
// after each 重试间隔 until a flight has started.
void 掉落物::find_hero_and_fly() {
    engine::Node2D* hero = _缓存玩家.get();
    if (hero == nullptr) {
        if (engine::SceneTree* tree = this->tree()) hero = dynamic_cast<engine::Node2D*>(tree->first_node_in_group("player"));
        _缓存玩家 = hero;
    }
    if (hero != nullptr) {
        飞向玩家(hero);
        return;
    }
    wait_seconds(重试间隔, [this] {
        if (!_自动飞行已启动) find_hero_and_fly();
    });
}

// Calling it during a flight only changes the target, since the other steps are already done.
void 掉落物::飞向玩家(engine::Node2D* 目标) {
    if (目标 == nullptr) return;
    _磁吸目标 = 目标;
    _自动飞行已启动 = true;
    set_process(true);
    disconnect_contacts();
}

void 掉落物::_process(double delta) {
    // The id tells whether a target was set, not whether it still lives; 更新磁吸飞行 deals with one
    // that is gone.
    if (_磁吸目标.id().valid()) 更新磁吸飞行(delta);
    else set_process(false);
}

void 掉落物::更新磁吸飞行(double 时间) {
    if (!_磁吸目标.id().valid() || _已拾取) return;
    engine::Node2D* target = _磁吸目标.get();
    if (target == nullptr) {
        // The target went (the pet when the hero fell): turn to the hero, or lie and wait.
        engine::SceneTree* tree = this->tree();
        target = tree != nullptr ? dynamic_cast<engine::Node2D*>(tree->first_node_in_group("player")) : nullptr;
        if (target == nullptr) {
            // The drop is put back fully into its lying state before the search, because
            // find_hero_and_fly may start a new flight at once and undo these steps.
            _磁吸目标.reset();
            _自动飞行已启动 = false;
            set_process(false);
            connect_contacts();
            find_hero_and_fly();
            return;
        }
        _磁吸目标 = target;
    }
    // Frames that use up the delay do not move the drop, not even the one that brings it to zero.
    if (_磁吸延迟 > 0.0) {
        _磁吸延迟 -= 时间;
        return;
    }
    const Vec2 to = target->global_position();
    const Vec2 from = global_position();
    const double distance = from.distance_to(to);
    const double step = _磁吸速度 * 时间;
    // At 3200 per second a step of 0.016 s covers 51.2 units. Landing exactly on the target
    // prevents overshooting, and a distance of 0 ends here before the division below.
    if (step >= distance) {
        set_global_position(to);
        picked_up();
        return;
    }
    set_global_position(from + (to - from) * (step / distance));
}

void 掉落物::on_contact(engine::Object* 对象) {
    auto* node = dynamic_cast<engine::Node*>(对象);
    if (node == nullptr || _已拾取) return;
    // An area hanging under a player node stands for that node, so the group test below sees the
    // parent.
    if (dynamic_cast<engine::Area*>(node) != nullptr && node->parent() != nullptr &&
        node->parent()->is_in_group("player"))
        node = node->parent();
    if (node->is_in_group("player") || node->is_in_group("pet") || node->name() == "主角") picked_up();
}

Dictionary 掉落物::拾取数据() const {
    Dictionary d{{"id", 物品ID},     {"name", 物品名称},     {"count", 物品数量},
                 {"quality", 物品品质}, {"type", 物品类型},     {"category", 物品类别},
                 {"icon", 图标路径},    {"color", 物品颜色.to_html(false)}};
    if (!装备数据.empty()) d.set("equip_data", 装备数据);
    if (!词条数据.empty()) d.set("词条", 词条数据);
    // Only these two types carry the effect fields; for others the keys are absent rather than
    // empty.
    if (物品类型 == "药剂" || 物品类型 == "遗物") {
        d.set("效果类型", _效果类型);
        d.set("基础效果类型", _基础效果类型);
        d.set("基础效果值", _基础效果值);
        d.set("基础效果名称", _基础效果名称);
    }
    return d;
}

void 掉落物::picked_up() {
    if (_已拾取) return;
    // Set before the signal goes out, so a listener that leads back here, or a further contact
    // before the node is gone, cannot report the item twice.
    _已拾取 = true;
    if (EventBus* bus = EventBus::instance()) bus->emit("物品拾取", 拾取数据());
    queue_free();
}
