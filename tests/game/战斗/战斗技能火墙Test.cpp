#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/GlowSprite.h"
#include "engine/render/Polygon.h"
#include "engine/scene/Timer.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/Vorel火球.h"
#include "game/战斗/特效/Vorel爆炸.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/空房战斗Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// A monster that records every hit it takes and when (game seconds since the test began).
class 靶怪 : public 怪物通用脚本 {
public:
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool show) override {
        hits.push_back({d, std::string(kind), show});
        怪物通用脚本::受到攻击(d, crit, kind, attack, show);
    }
    struct 命中 {
        int64_t 伤害;
        std::string 类型;
        bool 飘字;
    };
    std::vector<命中> hits;
};

PlayerData::全部属性 stats() {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = 100;
    a.攻击速度 = 2.0;
    a.暴击伤害 = 0;
    return a;
}

// The open room, the hero near its corner; the test places its own enemies.
class FireWallBombTest : public 空房战斗Fixture {
protected:
    FireWallBombTest() : 空房战斗Fixture({}, {.属性 = stats(), .主角格子 = {2, 2}}) {}
    void 登记场景() override { registry_.add(旋风攻击::场景路径, [] { return new 旋风攻击(); }); }
    靶怪* enemy_at(Vec2 p) { return 放怪<靶怪>(p); }
    // Children of the root by name (siblings of one name get numbers after it).
    int count(std::string_view name) {
        int n = 0;
        for (engine::Node* c : s->children())
            if (std::string_view(c->name()).starts_with(name) && !c->is_queued_for_deletion()) ++n;
        return n;
    }
    template <class T>
    T* first() {
        for (engine::Node* c : s->children())
            if (auto* t = dynamic_cast<T*>(c); t != nullptr && !t->is_queued_for_deletion()) return t;
        return nullptr;
    }
    int shown_numbers() {
        int n = 0;
        for (伤害飘字* d : s->_飘字池)
            if (d->is_visible()) ++n;
        return n;
    }
    // Frames until the predicate holds; answers the game seconds it took (or -1 after 5 s).
    template <class F>
    double until(F done) {
        const double t0 = tree().game_time();
        for (int i = 0; i < 600; ++i) {
            if (done()) return tree().game_time() - t0;
            frame();
        }
        return -1;
    }
};

TEST_F(FireWallBombTest, AWallStrikesThoseInsideOnEachTickBelowItsDurationWithoutNumbers) {
    struct Case {
        double interval;
        size_t hits;
        double spacing;
    } cases[] = {{0.5, 3, 0.5}, {0.05, 19, 0.1}};
    for (const Case& c : cases) {
        record_events("角色受伤");
        auto* in = enemy_at({400, 400});
        auto* edge = enemy_at({400 + 2 * 68.0, 400});  // exactly on the radius
        auto* out = enemy_at({400 + 2 * 68.0 + 1, 400});
        skills->_执行火墙(hero, {400, 400}, 2, 2.0, c.interval, 1.0, "火墙");
        EXPECT_EQ(count("火墙TickTimer"), 1);
        std::vector<double> at;
        const double t0 = tree().game_time();
        while (count("火墙TickTimer") > 0 && tree().game_time() - t0 < 4.0) {
            const size_t before = in->hits.size();
            frame();
            if (in->hits.size() > before) at.push_back(tree().game_time() - t0);
        }
        ASSERT_EQ(in->hits.size(), c.hits) << c.interval;
        EXPECT_EQ(edge->hits.size(), c.hits);
        EXPECT_TRUE(out->hits.empty());
        for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], c.spacing, 0.02) << c.interval;
        for (const auto& h : in->hits) {
            EXPECT_EQ(h.伤害, 100);
            EXPECT_EQ(h.类型, "持续");
            EXPECT_FALSE(h.飘字);
        }
        // The events of the wall's targets (the hero may be hit meanwhile by what the map holds).
        size_t events_of_targets = 0;
        for (const Variant& e : events("角色受伤")) {
            const Dictionary& d = e.as_dict();
            const engine::ObjectId who = d.get("角色").as_object();
            if (who != in->id() && who != edge->id()) continue;
            ++events_of_targets;
            EXPECT_EQ(d.get("伤害类型").as_string(), "持续");
            EXPECT_FALSE(d.get("显示飘字").as_bool());
        }
        EXPECT_EQ(events_of_targets, 2 * c.hits);
        EXPECT_EQ(shown_numbers(), 0);
        for (auto* u : {in, edge, out}) u->queue_free();
        frame();
    }
}

TEST_F(FireWallBombTest, WallsTakeTheColoursInTurnAndReadTheHeroOnEveryTick) {
    skills->_执行火墙(hero, {400, 400}, 1, 2.0, 0.5, 1.0, "火墙");
    EXPECT_EQ(skills->_火墙颜色序号, 1);  // entry 1 burns first
    EXPECT_EQ(战斗技能::火墙颜色表[1], engine::Color(1.0, 0.15, 0.05));
    for (int i = 0; i < 7; ++i) skills->_执行火墙(hero, {400, 400}, 1, 2.0, 0.5, 1.0, "火墙");
    EXPECT_EQ(skills->_火墙颜色序号, 0);  // the eighth takes entry 0
    EXPECT_EQ(count("火墙TickTimer"), 8);

    // A hero that is gone ends every wall at its next tick, without damage.
    auto* e = enemy_at({400, 400});
    hero->queue_free();
    advance(0.6);
    EXPECT_TRUE(e->hits.empty());
    EXPECT_EQ(count("火墙TickTimer"), 0);
}

TEST_F(FireWallBombTest, DelayedWallWaitsAndIsNotPlacedWithoutItsHero) {
    auto* e = enemy_at({400, 400});
    skills->_延迟放置火墙(hero, {400, 400}, 1, 2.0, 0.5, 1.0, "火墙", 0.18);
    EXPECT_EQ(count("火墙TickTimer"), 0);
    const double placed = until([&] { return count("火墙TickTimer") == 1; });
    EXPECT_NEAR(placed, 0.18, 0.02);
    advance(0.6);
    EXPECT_EQ(e->hits.size(), 1u);
    skills->_延迟放置火墙(hero, {400, 400}, 1, 2.0, 0.5, 1.0, "火墙", 0.0);  // at once
    EXPECT_EQ(count("火墙TickTimer"), 2);

    advance(2.0);
    skills->_延迟放置火墙(hero, {400, 400}, 1, 2.0, 0.5, 1.0, "火墙", 0.18);
    hero->queue_free();
    advance(0.5);
    EXPECT_EQ(count("火墙TickTimer"), 0);
    EXPECT_EQ(skills->_火墙颜色序号, 2);  // the last wall never took a colour
}

TEST_F(FireWallBombTest, WallTargetByCoverageOrByTheMapCorner) {
    // A cluster of three around (600, 600) and loose ones further out; radius 100 px. The hero
    // stands by the last, so "nearest the hero" would answer that one.
    hero->设置到格子({18, 18});
    std::vector<单位核心*> all;
    for (Vec2 p : {Vec2(300, 500), Vec2(600, 600), Vec2(650, 600), Vec2(600, 650), Vec2(1200, 1200)})
        all.push_back(enemy_at(p));
    EXPECT_EQ(skills->_选取火墙最佳目标(all, {}, 100.0), all[1]);
    // Taken ones still count for coverage but are not chosen again.
    EXPECT_EQ(skills->_选取火墙最佳目标(all, {all[1]}, 100.0), all[2]);
    EXPECT_EQ(skills->_选取火墙最佳目标(all, all, 100.0), nullptr);
    EXPECT_EQ(skills->_选取火墙最佳目标({}, {}, 100.0), nullptr);

    // Up to 30 candidates: coverage (filled with loose ones far from the corner); 31: the one
    // nearest the map's top-left corner, (300, 500) here, not the cluster nor the hero.
    while (all.size() < 30) all.push_back(enemy_at(Vec2(2000 + 250.0 * double(all.size()), 2000)));
    EXPECT_EQ(skills->_选取火墙最佳目标(all, {}, 100.0), all[1]);
    all.push_back(enemy_at({9000, 9000}));
    EXPECT_EQ(skills->_选取火墙最佳目标(all, {}, 100.0), all[0]);
    EXPECT_EQ(skills->_选取火墙最佳目标(all, {all[0]}, 100.0), all[1]);
}

TEST_F(FireWallBombTest, CastWithTwoWallsPlacesThemAtDifferentTargets) {
    Array affixes;
    affixes.push_back(Dictionary{{"final_stats", Dictionary{{"火墙数量", 2}}}});
    s->_特殊词条缓存.构建(Dictionary{{"name", "x"}, {"词条", affixes}}, {}, {});
    const Dictionary wall{{"id", "w"}, {"name", "火墙"}, {"level", 1}, {"effects", Dictionary{{"target", "fire_wall"}}}};
    const Vec2 h = hero->global_position();
    auto* a = enemy_at(h + Vec2(68, 0));
    ASSERT_TRUE(skills->释放装备功法(wall, hero));
    EXPECT_EQ(count("火墙TickTimer"), 1);  // one candidate: one wall
    advance(0.3);
    EXPECT_EQ(count("火墙TickTimer"), 1);
    advance(2.0);

    auto* b = enemy_at(h + Vec2(0, 68 * 4));
    ASSERT_TRUE(skills->释放装备功法(wall, hero));
    EXPECT_EQ(count("火墙TickTimer"), 1);
    const double second = until([&] { return count("火墙TickTimer") == 2; });
    EXPECT_NEAR(second, 0.18, 0.02);
    advance(0.6);
    // Radius 2 cells: each wall reaches its own target only.
    EXPECT_EQ(a->hits.size() - 3, 1u);
    EXPECT_EQ(b->hits.size(), 1u);
}

TEST_F(FireWallBombTest, BombFliesItsArcAndExplodesNearItsTargetOnTheThirtyFirstTick) {
    struct Case {
        const char* what;
        double scale;
        bool hidden;
        bool kill;
    } cases[] = {
        {"speed 1", 1.0, false, false},
        {"effects hidden", 1.0, true, false},
        {"target dies in flight", 1.0, false, true},
        {"speed 3", 3.0, false, false},
    };
    for (const Case& c : cases) {
        tree().set_time_scale(c.scale);
        gd().屏蔽特效 = c.hidden;
        auto* target = enemy_at({800, 600});
        const Vec2 aim = target->global_position();
        const Vec2 launch{500, 700};
        skills->_执行VorelOut(hero, launch, target, 2, 1.0, "Vorel");
        Vorel火球* ball = first<Vorel火球>();
        ASSERT_NE(ball, nullptr) << c.what;
        EXPECT_EQ(ball->z_index(), Vorel火球::层级);
        EXPECT_EQ(ball->光->radius(), 96.0);
        EXPECT_EQ(ball->光->energy(), 3.0);
        EXPECT_EQ(count("Vorel抛射Timer"), 1);
        const Vec2 blast = ball->终点;
        EXPECT_LE(std::abs(blast.x - aim.x), 68.0) << c.what;
        EXPECT_LE(std::abs(blast.y - aim.y), 68.0) << c.what;
        if (c.kill) target->当前生命 = 0;
        else target->set_position(aim + Vec2(300, 0));  // walks away: the bomb keeps its point

        int frames = 0;
        bool rose = false;
        const double t0 = tree().game_time();
        while (first<Vorel爆炸>() == nullptr && frames < 200) {
            frame();
            ++frames;
            if (Vorel火球* b = first<Vorel火球>(); b != nullptr && b->进度() > 0.4 && b->进度() < 0.6) {
                const Vec2 line = launch + (blast - launch) * b->进度();
                rose = rose || b->global_position().y < line.y - 90;
                EXPECT_GT(b->外层->scale().x, 1.2);
            }
        }
        const double flight = tree().game_time() - t0;
        Vorel爆炸* boom = first<Vorel爆炸>();
        ASSERT_NE(boom, nullptr) << c.what;
        EXPECT_TRUE(rose) << c.what;
        EXPECT_EQ(first<Vorel火球>(), nullptr);
        EXPECT_EQ(count("Vorel抛射Timer"), 0);
        EXPECT_EQ(boom->global_position(), blast);
        if (c.scale == 1.0) EXPECT_NEAR(flight, 1.023, 0.03) << c.what;
        else EXPECT_NEAR(frames, 31, 1) << c.what;
        EXPECT_NE(日志().find("Vorel：爆炸命中"), std::string::npos);

        // The blast spreads and fades, then goes.
        frame(4);
        if (c.scale == 1.0) {
            EXPECT_GT(boom->外层宽(), 2 * 136 * 0.3);
            EXPECT_LT(boom->光->energy(), 4.0);
            EXPECT_LT(boom->外层->color().a, 0.6);
        }
        const double t1 = tree().game_time();
        const double shown = until([&] { return first<Vorel爆炸>() == nullptr; });
        if (c.scale == 1.0) {
            EXPECT_NEAR(shown + (t1 - t0 - flight), 0.43, 0.04) << c.what;
        }
        target->queue_free();
        frame();
        清日志();
    }
    gd().屏蔽特效 = false;
}

TEST_F(FireWallBombTest, BlastHitsEveryoneWithinItsRadiusOnceAndLogsTheCount) {
    auto* a = enemy_at({400, 400});
    auto* b = enemy_at({400, 400 + 136});  // on the rim
    auto* c = enemy_at({400, 400 + 137});
    skills->_Vorel爆炸(hero, {400, 400}, 2, 1.5, "爆");
    EXPECT_EQ(a->hits.size(), 1u);
    EXPECT_EQ(b->hits.size(), 1u);
    EXPECT_TRUE(c->hits.empty());
    EXPECT_EQ(a->hits[0].伤害, 150);
    EXPECT_TRUE(a->hits[0].飘字);
    EXPECT_NE(日志().find("[color=#e85d3a]爆：爆炸命中2个敌人[/color]"), std::string::npos);
    Vorel爆炸* boom = first<Vorel爆炸>();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->z_index(), Vorel爆炸::层级);
    EXPECT_EQ(boom->光->radius(), 160.0);
    EXPECT_NE(boom->get_node("光圈动画Timer"), nullptr);

    // Fast mode logs it too; a blast that strikes nobody still says so.
    s->_是倍速模式 = true;
    skills->_Vorel爆炸(hero, {1200, 1200}, 2, 1.0, "爆");
    EXPECT_NE(日志().find("爆：爆炸命中0个敌人"), std::string::npos);
    // No hero: nothing at all.
    const int blasts = count("Vorel爆炸");
    skills->_Vorel爆炸(nullptr, {400, 400}, 2, 1.0, "爆");
    EXPECT_EQ(count("Vorel爆炸"), blasts);
    EXPECT_EQ(a->hits.size(), 1u);
}

}  // namespace
}  // namespace test
