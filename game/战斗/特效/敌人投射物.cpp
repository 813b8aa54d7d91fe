/*
 * Flies a shot to a fixed point and applies its damage on landing, reusing landed shots. A caller
 * takes a shot for a scene with 取用, then 发射 stores the hit and starts the tween, whose last step
 * calls arrive. That step deals the damage, hides the shot and puts it on a shared idle list for
 * the next 取用.
 */
#include "game/战斗/特效/敌人投射物.h"

#include <vector>

#include "engine/core/Callable.h"
#include "engine/scene/Tween.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/通用/替身图.h"

using engine::Vec2;

namespace {
// Shots that landed, newest last. A handle whose shot went with its scene is dropped when met.
std::vector<engine::Weak<敌人投射物>>& idle_shots() {
    static std::vector<engine::Weak<敌人投射物>> idle;
    return idle;
}
}  // namespace

敌人投射物::敌人投射物() : Node2D(名称) {
    sprite_ = add_child(new engine::Sprite("贴图"));
    sprite_->hide();
}

敌人投射物* 敌人投射物::取用(engine::Node* 场景) {
    auto& idle = idle_shots();
    while (!idle.empty()) {
        敌人投射物* shot = idle.back().get();
        idle.pop_back();
        // Handles are popped before this check, so a shot under another parent leaves the list as
        // well.
        if (shot == nullptr || shot->parent() != 场景) continue;
        shot->set_name(名称);
        场景->move_child(shot, -1);
        shot->show();
        return shot;
    }
    return 场景->add_child(new 敌人投射物());
}

void 敌人投射物::发射(Vec2 from, Vec2 to, double flight, const engine::TextureRef& picture, double picture_side,
                      engine::Color tint, Vec2 back, 单位核心* target, bool blocked, int64_t damage,
                      std::string_view kind) {
    set_position(from);
    target_ = engine::Weak<单位核心>(target);
    blocked_ = blocked;
    damage_ = damage;
    kind_.assign(kind);
    Vec2 grown = sprite_->scale();
    glow_ = !picture;
    if (picture) {
        sprite_->set_texture(picture);
        // Fits the longer side: 128 x 64 at a side of 32 gives 0.25, which grows to 0.3 in flight.
        const double k = picture_side / std::max(picture->width(), picture->height());
        sprite_->set_scale({k, k});
        sprite_->show();
        grown = Vec2(k, k) * 1.2;
    } else {
        sprite_->hide();
        tint_ = tint;
        back_ = back;
    }
    queue_redraw();
    // The first launch builds the tween; later ones set new end values and durations on its two
    // steps and replay it.
    if (tween_.get() != nullptr) {
        move_->set_final(to).set_duration(flight);
        grow_->set_final(grown).set_duration(flight);
        tween_.replay();
        return;
    }
    tween_ = create_tween();
    tween_->set_kept();
    move_ = &tween_->tween_property(this, &engine::Node2D::position, &engine::Node2D::set_position, to, flight);
    grow_ = &tween_->parallel().tween_property(sprite_, &engine::Sprite::scale, &engine::Sprite::set_scale, grown,
                                                flight);
    tween_->tween_callback(engine::Callable(this, "敌人投射物落地", [this] { arrive(); }));
}

void 敌人投射物::_draw() {
    if (glow_) 替身图::绘制光球(*this, Vec2(), 技能特效系统::投射物替身半径, tint_, back_);
}

void 敌人投射物::arrive() {
    if (!blocked_) {
        单位核心* t = target_.get();
        if (t && t->存活() && t->可受伤()) t->受到攻击(damage_, false, "普通", kind_, true);
    }
    // The hit may have ended the scene's fight; the shot waits, hidden, for the next one.
    hide();
    set_name(备用名称);
    target_ = nullptr;
    // Listed last, so a shot fired from within the hit cannot take this one before it is hidden
    // and its target cleared.
    idle_shots().push_back(engine::Weak<敌人投射物>(this));
}
