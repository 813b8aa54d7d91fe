/*
 * Puts the singletons and one map record into a scene tree, then steps it frame by frame until the
 * fight is populated. start() has to come before run_until_spawned(), which goes through the scene
 * pointer, and gather() needs the hero that a true answer leaves set.
 */
#include "BenchFight.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

BenchFight::BenchFight(const char* tag, uint64_t seed, int monsters) : dir(tag) {
    engine::Random::seed(seed);
    tree.add_singleton(new RemoteConfig(), RemoteConfig::节点名);
    tree.add_singleton(new EventBus(), EventBus::节点名);
    gd_ = new GlobalData();
    tree.add_singleton(gd_, GlobalData::节点名);
    const engine::Variant table = RemoteConfig::instance()->读取JSON(战斗面板::关卡JSON路径);
    engine::Dictionary map = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
    if (monsters > 0)
        map.set("阶段",
                engine::Array{engine::Dictionary{{"怪物数量最小值", monsters}, {"怪物数量最大值", monsters}}});
    gd_->当前战斗关卡 = map;
    gd_->当前关卡序号 = 1;
}

战斗场景* BenchFight::start() {
    scene = new 战斗场景();
    tree.set_current_scene(scene);
    return scene;
}

bool BenchFight::run_until_spawned(size_t count) {
    战斗管理器* m = nullptr;
    // At 1/60 s a frame, 6000 frames cap the wait at 100 s of game time; ending that way with
    // fewer than count monsters can still answer true.
    for (int i = 0; i < 6000; ++i) {
        tree.advance_frame(kFrame);
        m = scene->管理器();
        hero = scene->当前主角();
        if (hero != nullptr) hero->当前生命 = hero->最大生命 = kTough;
        toughen(m);
        if (m != nullptr && !m->_生成中 && m->怪物列表->size() >= count) break;
    }
    if (hero != nullptr && m != nullptr) return true;
    hero = nullptr;
    return false;
}

size_t BenchFight::gather(double inner, double spread, int count) {
    size_t i = 0;
    for (单位核心* u : *scene->管理器()->怪物列表) {
        if (u == nullptr) continue;
        // With count 100 the radius runs from inner + 0.07 * spread to inner + 0.998 * spread; the
        // square root keeps the outer places from thinning out.
        const double a = double(i) * 2.39996, r = inner + spread * std::sqrt((double(i) + 0.5) / double(count));
        u->set_global_position(hero->global_position() + engine::Vec2(std::cos(a), std::sin(a)) * r);
        u->set_process(false);
        ++i;
    }
    return i;
}

void BenchFight::toughen(战斗管理器* m) {
    if (m == nullptr) return;
    for (单位核心* u : *m->怪物列表) {
        // The maximum life doubles as the mark of a monster already done, so later frames touch
        // new arrivals only.
        if (u == nullptr || u->最大生命 == kTough) continue;
        u->当前生命 = u->最大生命 = kTough;
        if (auto* mon = dynamic_cast<怪物通用脚本*>(u)) mon->攻击冷却计时 = 1e12;
    }
}
