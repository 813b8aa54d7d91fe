// The bomb shot: a glowing fireball lobbed on an arc to a point near its target, and its blast.
//
// The flight counts the ticks of its timer (0.033 s each, at most one a frame), so it ends on
// the 31st tick whatever the speed level; the blast's animation the same way on its 13th.
// The bomb and the blast are drawn whether or not effects are hidden. A target that dies in
// flight does not stop the bomb: the blast strikes whoever stands at the blast point.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/Timer.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/Vorel火球.h"
#include "game/战斗/特效/Vorel爆炸.h"

using engine::Vec2;

namespace {

engine::Timer* 重复计时器(engine::Node* parent, std::string_view name, double seconds) {
    auto* t = parent->add_child(new engine::Timer(name));
    t->set_wait_time(seconds);
    return t;
}

void 结束(engine::Timer* t) {
    if (t == nullptr) return;
    t->stop();
    t->queue_free();
}

}  // namespace

void 战斗技能::_执行VorelOut(主角* 英雄, Vec2 发射点, 单位核心* 目标, int64_t 爆炸半径格, double 倍率,
                              std::string_view 名称) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || 目标 == nullptr || root == nullptr) return;
    const Vec2 blast = 目标->global_position() + Vec2(engine::Random::range_real(-炸弹偏移, 炸弹偏移),
                                                      engine::Random::range_real(-炸弹偏移, 炸弹偏移));
    auto* ball = root->add_child(new Vorel火球(发射点, blast));
    engine::Timer* timer = 重复计时器(root, "Vorel抛射Timer", 炸弹步长);

    const engine::Weak<Vorel火球> bomb(ball);
    const engine::Weak<engine::Timer> self_timer(timer);
    const engine::Weak<主角> hero(英雄);
    const engine::Weak<战斗技能> self(this);
    const std::string name(名称);
    timer->timeout.connect(engine::Callable(timer, "Vorel飞行", [=] {
        Vorel火球* b = bomb.get();
        战斗技能* skills = self.get();
        if (b == nullptr || skills == nullptr || skills->战斗场景.get() == nullptr) return 结束(self_timer.get());
        if (!b->前进(炸弹步长)) return;
        const Vec2 at = b->终点;
        b->queue_free();
        结束(self_timer.get());
        skills->_Vorel爆炸(hero.get(), at, 爆炸半径格, 倍率, name);
    }));
    timer->start();
}

void 战斗技能::_Vorel爆炸(主角* 英雄, Vec2 点, int64_t 爆炸半径格, double 倍率, std::string_view 名称) {
    ::战斗场景* root = 战斗场景.get();
    if (英雄 == nullptr || root == nullptr) return;
    const double R = double(爆炸半径格) * 格子像素;

    auto* blast = root->add_child(new Vorel爆炸(R));
    blast->set_global_position(点);
    engine::Timer* timer = 重复计时器(blast, "光圈动画Timer", 炸弹步长);
    const engine::Weak<Vorel爆炸> node(blast);
    timer->timeout.connect(engine::Callable(timer, "Vorel爆炸动画", [node] {
        Vorel爆炸* b = node.get();
        if (b != nullptr && b->前进(炸弹步长)) b->queue_free();  // its timer goes with it
    }));
    timer->start();

    // The hits land at once, with one attack for the whole blast.
    const int64_t attack = 英雄->获取实际攻击力();
    std::vector<单位核心*> inside;
    inside.swap(_范围命中缓冲);
    _收集范围敌人(点, R, inside);
    for (单位核心* u : inside) _技能命中(英雄, u, 倍率, attack);
    const size_t hits = inside.size();
    inside.clear();
    _范围命中缓冲.swap(inside);
    技能日志(engine::format("[color=#e85d3a]%s：爆炸命中%d个敌人[/color]", 名称, int64_t(hits)));
}
