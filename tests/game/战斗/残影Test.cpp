/*
 * Checks the hero's pool of 30 copied pictures and the three attacks that draw on it: clone
 * strikes on several targets, a burst of rays, and summoned clones. The tests call the skill
 * object's internal functions directly with small effect dictionaries, then run frames so that
 * flights, fades and lifetimes play out. Results are read mainly from the hits the test enemies
 * recorded and from the pool's idle count, which returns to 30 once the copies are done. Where a
 * ray's direction matters, the random generator is reseeded just before the cast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/空房战斗Fixture.h"

using engine::Dictionary;
using engine::Node2D;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// A monster that records every hit it takes, with the frame clock of the hit.
class 记录怪 : public 怪物通用脚本 {
public:
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool show) override {
        // Recorded before the base class reacts, so the entry holds the damage as it was passed
        // in, whatever the base then does with it.
        hits.push_back({d, crit, engine::Clock::ticks_msec()});
        怪物通用脚本::受到攻击(d, crit, kind, attack, show);
    }
    struct 命中 {
        int64_t 伤害;
        bool 暴击;
        int64_t 毫秒;
    };
    std::vector<命中> hits;
};

// Equal minimum and maximum attack take the spread out of damage, so expected figures are plain
// products: 100 x 1.5 gives 150.
PlayerData::全部属性 stats() {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = 100;
    a.暴击伤害 = 0;
    a.移动速度 = 0;
    return a;
}

// The open room, with enemies the test places itself.
class AfterimageTest : public 空房战斗Fixture {
protected:
    AfterimageTest() : 空房战斗Fixture({}, {.属性 = stats()}) {}
    记录怪* enemy_at(Vec2 p) {
        auto* u = 放怪<记录怪>(GridData::世界转格子(p));
        // The grid cell only places the unit roughly; the exact position is set afterwards because
        // some cases differ by 2 px. Zero speed then keeps the enemy there.
        u->set_global_position(p);
        u->移动速度 = 0;
        return u;
    }
    void affix(std::string_view name, int64_t v) {
        s->_特殊词条缓存.构建(Dictionary(), Dictionary(), Dictionary{{std::string(name), v}});
    }
    int summoned() const {
        int n = 0;
        for (const engine::Node* c : s->children()) n += c->is_in_group(战斗技能::召唤分身组) ? 1 : 0;
        return n;
    }
    // Without an id each call gets a fresh one (c1, c2, ...), so separate records do not share an
    // id; pass one only where the skill's behaviour depends on it.
    Dictionary skill(const Dictionary& effects, std::string_view id = "") {
        return Dictionary{{"id", id.empty() ? "c" + std::to_string(++ids_) : std::string(id)},
                          {"name", "影"},
                          {"level", 1},
                          {"effects", effects}};
    }
    // Flattened enemy by enemy in list order, so comparing two results also compares who was hit,
    // not just the totals.
    static std::vector<int64_t> damages(const std::vector<记录怪*>& list) {
        std::vector<int64_t> out;
        for (auto* u : list)
            for (auto& h : u->hits) out.push_back(h.伤害);
        return out;
    }

    int ids_ = 0;
};

TEST_F(AfterimageTest, ThePoolIsMadeOnceFromTheHerosVisiblePicturesAndTinted) {
    ASSERT_EQ(skills->_残影池.size(), 战斗技能::_残影池容量);
    EXPECT_EQ(skills->空闲残影数(), 30u);
    Node2D* a = skills->_获取残影();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(a->is_visible());
    EXPECT_DOUBLE_EQ(a->scale().x, 0.6);
    EXPECT_EQ(a->z_index(), 100);
    // Wings were hidden at the fight start: no copy holds them, even after they appear.
    for (std::string_view w : {"天使翅膀", "恶魔翅膀"}) EXPECT_EQ(a->get_node(w), nullptr) << w;
    auto* figure = a->get_node_as<engine::Sprite>("主角");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->texture(), hero->get_node_as<engine::Sprite>("主角")->texture());
    EXPECT_EQ(figure->modulate(), 战斗技能::残影色调);
    hero->get_node_as<engine::TextureRect>("天使翅膀")->show();
    skills->_初始化残影池(s, hero);  // a second call makes nothing
    EXPECT_EQ(skills->_残影池.size(), 30u);

    // Recycled: idle again, detached, opaque and tinted.
    a->set_modulate(engine::Color(1, 1, 1, 0));
    figure->set_modulate(engine::Color(1, 1, 1, 1));
    skills->_回收残影(a);
    EXPECT_FALSE(a->is_visible());
    EXPECT_EQ(a->modulate(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(figure->modulate(), 战斗技能::残影色调);
    EXPECT_EQ(skills->空闲残影数(), 30u);
    EXPECT_EQ(skills->_残影池.size(), 30u);
    // All taken: none.
    for (int i = 0; i < 30; ++i) ASSERT_NE(skills->_获取残影(), nullptr);
    EXPECT_EQ(skills->_获取残影(), nullptr);
}

TEST_F(AfterimageTest, CloneAttackStrikesEachTargetPerStrikeAndSkipsTheMainTarget) {
    // One extra strike: each clone now hits twice, and the multiplier 1.0 is split into 2 x 0.5,
    // or 50 damage a hit.
    affix("分身攻击段数", 1);
    auto* main_target = enemy_at(at() + Vec2(20, 0));
    auto* near = enemy_at(at() + Vec2(100, 0));
    auto* far = enemy_at(at() + Vec2(0, 200));
    auto* farthest = enemy_at(at() + Vec2(300, 0));  // beyond the two clones
    frame();
    skills->_执行分身攻击(hero, main_target, 0, skill(Dictionary{{"damage_mult", 1.0}}));
    frame(90);
    EXPECT_TRUE(main_target->hits.empty());
    EXPECT_TRUE(farthest->hits.empty());
    for (auto* u : {near, far}) {
        ASSERT_EQ(u->hits.size(), 2u);
        EXPECT_EQ(u->hits[0].伤害, 50);  // half the multiplier each strike
        // The gap is 210 ms, with 20 ms of slack because hits can only land on a frame.
        EXPECT_NEAR(double(u->hits[1].毫秒 - u->hits[0].毫秒), 210.0, 20.0);
    }
    // The nearer first; the second clone sets off as the first fades.
    EXPECT_LT(near->hits[1].毫秒, far->hits[0].毫秒);
    EXPECT_EQ(skills->空闲残影数(), 30u);

    // All 30 in use: the attack ends at the first target.
    std::vector<Node2D*> taken;
    for (int i = 0; i < 30; ++i) taken.push_back(skills->_获取残影());
    skills->_执行分身攻击(hero, main_target, 0, skill(Dictionary{}));
    frame(60);
    // Still the 2 + 2 hits of the first cast, so the second one added none.
    EXPECT_EQ(near->hits.size() + far->hits.size(), 4u);
    for (Node2D* a : taken) skills->_回收残影(a);
}

TEST_F(AfterimageTest, ATargetThatDiesInFlightTakesNothingAndTheNextGoesOn) {
    auto* first = enemy_at(at() + Vec2(100, 0));
    auto* second = enemy_at(at() + Vec2(0, 150));
    frame();
    skills->_执行分身攻击(hero, nullptr, 0, skill(Dictionary{}));
    // Life is set directly rather than by an attack, so the hit list stays empty unless the clone
    // itself strikes.
    first->当前生命 = 0;
    frame(60);
    EXPECT_TRUE(first->hits.empty());
    ASSERT_EQ(second->hits.size(), 1u);
    EXPECT_EQ(second->hits[0].伤害, 150);  // the default multiplier 1.5
}

TEST_F(AfterimageTest, BurstDealsTheSameWithEffectsHiddenAndTakesNoCopy) {
    std::vector<记录怪*> list;
    for (int i = 0; i < 8; ++i) {
        const double ang = i * std::numbers::pi / 4 + 0.1;
        list.push_back(enemy_at(at() + Vec2(std::cos(ang), std::sin(ang)) * (60.0 + 20 * i)));
    }
    auto crit = hero->属性();
    frame();
    std::vector<int64_t> shown, hidden;
    for (bool hide : {false, true}) {
        for (auto* u : list) u->hits.clear();
        gd().屏蔽特效 = hide;
        // The same seed before both passes gives both bursts the same random draws; otherwise the
        // two damage lists could not be compared.
        engine::Random::seed(42);
        skills->_执行残影爆发(hero, 5, 1.0, "影", Dictionary{});
        // Five rays take five copies, 30 - 5 = 25. Hits are collected below before any frame runs,
        // so the damage has to be dealt inside the call.
        EXPECT_EQ(skills->空闲残影数(), hide ? 30u : 25u);
        (hide ? hidden : shown) = damages(list);
        frame(40);  // flights land and fade
        EXPECT_EQ(skills->空闲残影数(), 30u);
    }
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, hidden);
    (void)crit;
}

TEST_F(AfterimageTest, BurstRaysStrikeAlongTheirLineOnly) {
    constexpr uint64_t kSeed = 7;
    engine::Random::seed(kSeed);
    // Predicts the first ray: the burst's starting angle must be the first number drawn after
    // seeding. An extra draw ahead of it in the skill would turn the ray and break the cases
    // below.
    const double start = engine::Random::real() * 2.0 * std::numbers::pi;
    const Vec2 dir(std::cos(start), std::sin(start));
    struct Case {
        const char* what;
        Vec2 offset;
        bool struck;
    };
    // Unit vector at right angles to the ray; the 39 and 41 px cases use it to pin the ray's half
    // width at 40 px.
    const Vec2 side(-dir.y, dir.x);
    const Case cases[] = {
        {"right behind", dir * -30.0, false},
        {"on the ray", dir * 200.0, true},
        {"39 px aside", dir * 200.0 + side * 39.0, true},
        {"41 px aside", dir * 200.0 + side * 41.0, false},
        {"beyond 8 cells", dir * 560.0, false},
    };
    for (const Case& c : cases) {
        auto* u = enemy_at(at() + c.offset);
        frame();
        // Reseeded after the enemy is placed and the frame has run, so any random numbers used
        // there cannot shift the ray.
        engine::Random::seed(kSeed);
        skills->_执行残影爆发(hero, 1, 1.0, "影", Dictionary{});
        EXPECT_EQ(!u->hits.empty(), c.struck) << c.what;
        // Removed so that the next case has a single enemy on the field.
        u->free();
    }
    // Five rays at 72 degrees reach anyone 30 px away, once.
    for (int k = 0; k < 12; ++k) {
        const double ang = k * std::numbers::pi / 6;
        auto* u = enemy_at(at() + Vec2(std::cos(ang), std::sin(ang)) * 30.0);
        frame();
        skills->_执行残影爆发(hero, 5, 1.0, "影", Dictionary{});
        // With rays 72 degrees apart the nearest is at most 36 degrees off, and 30 x sin 36 is
        // about 18 px, inside the 40 px half width. The second nearest is at most 72 degrees off,
        // about 29 px aside, so it covers the enemy too; a count of one shows that overlapping
        // rays do not hit twice.
        EXPECT_EQ(u->hits.size(), 1u) << k;
        u->free();
    }
}

TEST_F(AfterimageTest, SummonRespectsTheLimitAndLogs) {
    enemy_at(at() + Vec2(100, 0));
    frame();
    const Dictionary rec = skill(Dictionary{{"summon_count", 1}});
    skills->_执行召唤分身(hero, rec);
    EXPECT_EQ(summoned(), 1);
    frame(10);
    skills->_执行召唤分身(hero, rec);
    EXPECT_EQ(summoned(), 1);
    // One copy is out, for the first clone; the refused second cast took none.
    EXPECT_EQ(skills->空闲残影数(), 29u);
    EXPECT_NE(日志().find("快来帮忙！召唤1个分身协助战斗！"), std::string::npos);
    // Only atk_005 adds the help affix.
    affix("快来帮忙分身数", 1);
    skills->_执行召唤分身(hero, rec);
    EXPECT_EQ(summoned(), 1);
    // Same effects under the other id: the limit becomes 1 + 1, so a second clone joins the one
    // still alive.
    skills->_执行召唤分身(hero, skill(Dictionary{{"summon_count", 1}}, "atk_005"));
    EXPECT_EQ(summoned(), 2);
}

TEST_F(AfterimageTest, SummonedCloneLivesOnRealTimeAndStrikesFasterAtSpeedTwo) {
    auto* u = enemy_at(at() + Vec2(100, 0));
    frame();
    int strikes[2] = {0, 0};
    for (int level : {1, 2}) {
        tree().set_time_scale(double(level));
        u->hits.clear();
        skills->_执行召唤分身(hero, skill(Dictionary{{"summon_duration", 5.0}}));
        ASSERT_EQ(summoned(), 1);
        const int64_t t0 = engine::Clock::ticks_msec();
        // Bounds the wait to 600 frames, so a clone that never leaves fails the checks instead of
        // hanging the test.
        int frames = 0;
        while (summoned() > 0 && frames < 60 * 10) frame(), ++frames;
        const double real = double(engine::Clock::ticks_msec() - t0) / 1000.0;
        EXPECT_GT(real, 5.0) << level;
        EXPECT_LT(real, 5.9) << level;  // the lifetime plus one round and the fade
        strikes[level - 1] = int(u->hits.size());
        EXPECT_EQ(skills->空闲残影数(), 30u);
    }
    EXPECT_GE(strikes[0], 6);
    // Both clones live equally long in real time, so doubled game speed should show up as about
    // twice the strikes.
    EXPECT_NEAR(double(strikes[1]) / double(strikes[0]), 2.0, 0.35);
    // Damage: the clone's attack (100 x 0.5) at multiplier 1.
    EXPECT_EQ(u->hits[0].伤害, 50);
}

TEST_F(AfterimageTest, CastsMakeNoNewObjects) {
    std::vector<记录怪*> list;
    for (int i = 0; i < 6; ++i) list.push_back(enemy_at(at() + Vec2(60.0 + 30 * i, 10.0 * i)));
    frame();
    auto round = [&] {
        skills->_执行分身攻击(hero, nullptr, 0, skill(Dictionary{{"extra_targets", 4}}));
        skills->_执行残影爆发(hero, 8, 1.0, "影", Dictionary{});
        skills->_执行召唤分身(hero, skill(Dictionary{{"summon_count", 3}, {"summon_duration", 0.5}}));
        frame(90);
    };
    // A warm-up round, so that objects made once on first use are already in the count taken next.
    round();
    const size_t before = engine::Object::live_count();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_LE(engine::Object::live_count(), before);
    EXPECT_EQ(skills->_残影池.size(), 30u);
}

}  // namespace
}  // namespace test
