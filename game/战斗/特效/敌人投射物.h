#pragma once
// A monster's ranged shot in flight: flies from the shooter to where the target stood (or to
// the first wall on the line) and hits on arrival. Shots are kept for the next one once they
// land: hidden under the same scene, renamed, and taken again by the next shot fired into it,
// so that a fight's steady frames build no nodes, tweens or callbacks for them.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Node2D.h"
#include "engine/scene/TweenRef.h"
#include "engine/scene/Tweener.h"

class 单位核心;

class 敌人投射物 : public engine::Node2D {
public:
    static constexpr std::string_view 名称 = "敌人投射物";
    static constexpr std::string_view 备用名称 = "敌人投射物备用";

    // A shot under the scene: a kept one that landed there, or a new one. It is placed after
    // every other child, as a new node would be, and shown.
    static 敌人投射物* 取用(engine::Node* 场景);

    // Flies from->to in flight seconds; on arrival hits the target (unless blocked) with the
    // damage and attack kind. picture null: a round glow of the tint, its trail pointing back.
    void 发射(engine::Vec2 from, engine::Vec2 to, double flight, const engine::TextureRef& picture, double picture_side,
              engine::Color tint, engine::Vec2 back, 单位核心* target, bool blocked, int64_t damage,
              std::string_view kind);

protected:
    void _draw() override;

private:
    敌人投射物();
    void build_tween();
    void arrive();

    engine::Sprite* sprite_ = nullptr;
    engine::TweenRef tween_;
    engine::PropertyTweener<engine::Vec2>* move_ = nullptr;
    engine::PropertyTweener<engine::Vec2>* grow_ = nullptr;
    engine::Weak<单位核心> target_;
    std::string kind_;
    int64_t damage_ = 0;
    bool blocked_ = false;
    bool glow_ = false;
    engine::Color tint_;
    engine::Vec2 back_;
};
