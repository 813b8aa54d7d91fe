#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/闪电连线节点.h"
#include "game/战斗/UI/buff显示.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/空房战斗Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// A monster that records every hit it takes, with the fight time of the hit.
class 记录怪 : public 怪物通用脚本 {
public:
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool show) override {
        hits.push_back({d, crit, tree() != nullptr ? *clock : 0.0});
        怪物通用脚本::受到攻击(d, crit, kind, attack, show);
    }
    struct 命中 {
        int64_t 伤害;
        bool 暴击;
        double 时刻;
    };
    std::vector<命中> hits;
    const double* clock = nullptr;
};

PlayerData::全部属性 stats(int64_t attack) {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = attack;
    a.攻击速度 = 2.0;
    a.攻击范围 = 2;
    a.攻击目标数 = 1;
    a.移动速度 = 8.0;
    return a;
}

// The open room: the test places the enemies and calls the procs itself.
class ProcTest : public 空房战斗Fixture {
protected:
    ProcTest() : 空房战斗Fixture({}, {.属性 = stats(100)}) {}
    记录怪* enemy(Vec2i cell) {
        auto* u = 放怪<记录怪>(cell);
        u->clock = &now_;
        return u;
    }
    void run(double seconds) {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            step();
            now_ += kFrame;
        }
    }
    // Affix sums as a worn title would give them.
    void affixes(const Dictionary& values) { s->_特殊词条缓存.构建({}, {}, values); }
    static Dictionary gem(std::string_view key, double value) {
        return Dictionary{{"id", "gem_t_" + std::string(key)},
                          {"等级", 1},
                          {"效果", Dictionary{{key, value}}},
                          {"升级", Dictionary{{"每级", Dictionary{{key, 0.0}}}}}};
    }
    static Dictionary skill(std::string_view id, const Dictionary& effects, const Array& gems = {}) {
        return Dictionary{{"id", id}, {"name", "技"}, {"level", 1}, {"effects", effects}, {"gems", gems}};
    }
    // The line nodes on the root now.
    std::vector<闪电连线节点*> lines() const {
        std::vector<闪电连线节点*> out;
        for (engine::Node* n : s->children())
            if (auto* l = dynamic_cast<闪电连线节点*>(n)) out.push_back(l);
        return out;
    }
    static size_t hit_count(const std::vector<记录怪*>& list) {
        size_t n = 0;
        for (auto* u : list) n += u->hits.size();
        return n;
    }

    double now_ = 0.0;
};

TEST_F(ProcTest, TheChanceAddsTheGemsAndTheBasicAttacksOwnAffix) {
    affixes(Dictionary{{"烈火刀法概率", 20}, {"雷霆刀法概率", 30}, {"分身攻击概率", 40}});
    const Dictionary e{{"proc_type", "cleave"}, {"proc_chance", 0.3}};
    const Array one_gem{gem("触发概率加成", 0.1)};
    struct Case {
        std::string_view id;
        Dictionary effects;
        Array gems;
        double expected;
    } cases[] = {
        {"atk_001", e, one_gem, 0.6},
        {"atk_002", e, {}, 0.6},
        {"atk_004", e, {}, 0.7},
        {"atk_003", e, one_gem, 0.4},      // no affix of its own
        {"atk_001", Dictionary{{"proc_type", "cleave"}}, {}, 0.5},  // the default 0.3
    };
    for (const Case& c : cases) {
        Dictionary record = skill(c.id, c.effects, c.gems);
        record.set("can_use_gem", false);  // the gems count even so
        EXPECT_NEAR(skills->_计算Proc概率(record, c.effects), c.expected, 1e-9) << c.id;
    }
}

TEST_F(ProcTest, AChanceOfOneAlwaysFiresAndNoTypeOrAnUnknownTypeDoesNothing) {
    auto* main = enemy({11, 10});
    auto* near = enemy({12, 10});
    const Dictionary sure = skill("atk_x", Dictionary{{"proc_type", "cleave"}, {"proc_chance", 1.0}});
    for (int i = 0; i < 40; ++i) skills->_处理普攻Proc(sure, hero, main, 0);
    EXPECT_EQ(near->hits.size(), 40u);
    EXPECT_TRUE(main->hits.empty());
    for (std::string_view type : {"", "gun_shot", "mp5_shot", "nonsense"})
        skills->_处理普攻Proc(skill("atk_y", Dictionary{{"proc_type", type}, {"proc_chance", 5.0}}), hero, main, 0);
    EXPECT_EQ(near->hits.size(), 40u);
    // A chance of 0.5 fires about half the time.
    near->hits.clear();
    const Dictionary half = skill("atk_z", Dictionary{{"proc_type", "cleave"}, {"proc_chance", 0.5}});
    for (int i = 0; i < 400; ++i) skills->_处理普攻Proc(half, hero, main, 0);
    EXPECT_GT(near->hits.size(), 150u);
    EXPECT_LT(near->hits.size(), 250u);
}

TEST_F(ProcTest, TheHerosBasicAttackSetsOffTheSlotZeroProcThroughTheFightScene) {
    auto* main = enemy({11, 10});
    auto* near = enemy({12, 11});
    gd().已装备功法[0] = skill("atk_001", Dictionary{{"proc_type", "cleave"}, {"proc_chance", 1.0}});
    std::vector<单位核心*> targets{main};
    hero->_执行多目标攻击(targets);
    EXPECT_EQ(main->hits.size(), 1u);  // the basic attack itself
    EXPECT_EQ(near->hits.size(), 1u);  // the cleave
    // The attack's line from the hero, and the cleave's from the main target.
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->起点, hero->global_position());
    EXPECT_EQ(drawn[1]->起点, main->global_position());
}

TEST_F(ProcTest, TheCleaveStrikesTheExtraTargetsNearestTheHeroWithinReachOfTheMainTarget) {
    auto a = stats(100);
    a.暴击率 = 100;  // would crit every hit that rolls
    a.技能伤害加成 = 50;
    hero->_固定属性(a);
    auto* main = enemy({14, 10});     // hero at (10, 10), reach 2 cells
    auto* closest = enemy({13, 10});  // 3 from the hero
    auto* second = enemy({14, 11});
    auto* farther = enemy({16, 12});  // within reach of the main target, farthest from the hero
    auto* out = enemy({17, 10});      // 3 cells from the main target
    const Dictionary record =
        skill("atk_001", Dictionary{{"proc_type", "cleave"}, {"damage_mult", 1.2}}, Array{gem("伤害加成", 0.3)});
    skills->_执行烈火Cleave(hero, main, 999, record);
    EXPECT_TRUE(main->hits.empty());
    ASSERT_EQ(closest->hits.size(), 1u);
    ASSERT_EQ(second->hits.size(), 1u);
    EXPECT_TRUE(farther->hits.empty());
    EXPECT_TRUE(out->hits.empty());
    // 100 x (1.2 + 0.3) x 1.5, never critical.
    EXPECT_EQ(closest->hits[0].伤害, 225);
    EXPECT_FALSE(closest->hits[0].暴击);
    EXPECT_FALSE(second->hits[0].暴击);
    // A fire line from the main target to each.
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    for (auto* l : drawn) {
        EXPECT_EQ(l->起点, main->global_position());
        EXPECT_EQ(l->颜色, 战斗技能::火焰颜色);
        EXPECT_EQ(l->z_index(), 20);
    }
    // The affix adds targets.
    affixes(Dictionary{{"烈火刀法目标数", 1}});
    skills->_执行烈火Cleave(hero, main, 0, record);
    EXPECT_EQ(farther->hits.size(), 1u);
    EXPECT_TRUE(out->hits.empty());
}

TEST_F(ProcTest, TheThunderChainStrikesTheLinksNearestTheMainTargetAtOnce) {
    auto a = stats(100);
    a.暴击率 = 100;
    hero->_固定属性(a);
    auto* main = enemy({14, 10});
    auto* near_hero = enemy({12, 10});   // 2 from the main target, nearest the hero
    auto* beside = enemy({15, 10});      // 1 from the main target
    auto* diagonal = enemy({15, 11});
    const Dictionary record = skill(
        "atk_002", Dictionary{{"proc_type", "lightning_chain"}, {"damage_mult", 1.1}, {"chain_damage_mult", 0.5}},
        Array{gem("伤害加成", 5.0)});  // no gem bonus for the thunder chain
    skills->_执行雷霆连锁(hero, main, 0, record);
    EXPECT_TRUE(main->hits.empty());
    EXPECT_TRUE(near_hero->hits.empty());
    ASSERT_EQ(beside->hits.size(), 1u);
    ASSERT_EQ(diagonal->hits.size(), 1u);
    EXPECT_EQ(beside->hits[0].伤害, 55);  // 100 x 1.1 x 0.5
    EXPECT_FALSE(beside->hits[0].暴击);
    for (auto* l : lines()) {
        EXPECT_EQ(l->起点, main->global_position());
        EXPECT_EQ(l->颜色, 战斗技能::闪电颜色);
    }
    EXPECT_EQ(lines().size(), 2u);
    // Fast mode: the same hits, no lines.
    for (auto* l : lines()) skills->_回收闪电连线节点(l);
    s->_是倍速模式 = true;
    skills->_执行雷霆连锁(hero, main, 0, record);
    EXPECT_EQ(beside->hits.size(), 2u);
    EXPECT_TRUE(lines().empty());
}

TEST_F(ProcTest, TheFrostProcBuffsTheAttackAndASecondOneOnlyRenewsIt) {
    affixes(Dictionary{{"寒冰剑法穿透", 2}, {"寒冰剑法概率", 20}});
    buff管理器* buffs = s->buff管理();
    ASSERT_NE(buffs, nullptr);
    const Dictionary record = skill("atk_003", Dictionary{{"proc_type", "atk_buff"}, {"buff_atk_percent", 0.1}});
    skills->_执行寒冰攻击Buff(hero, record);
    ASSERT_EQ(buffs->当前buff列表().size(), 1u);
    EXPECT_NEAR(buffs->计算总加成().get_float("atk"), 1.3, 1e-9);  // 0.1 + 2 x 0.05 + 0.2 x 0.5
    run(3.0);
    affixes(Dictionary{});  // a weaker second proc changes nothing but the time
    skills->_执行寒冰攻击Buff(hero, record);
    ASSERT_EQ(buffs->当前buff列表().size(), 1u);
    EXPECT_NEAR(buffs->当前buff列表()[0]->持续时间, 5.0, 1e-9);
    EXPECT_NEAR(buffs->计算总加成().get_float("atk"), 1.3, 1e-9);
}

TEST_F(ProcTest, TheChainLightningJumpsWithItsPausesAndEndsAfterItsLinks) {
    auto* first = enemy({12, 10});
    std::vector<记录怪*> next;
    for (int x : {13, 14, 15, 16, 17}) next.push_back(enemy({x, 10}));  // nearest first
    skills->_执行闪电链(hero, first, 1.0, Dictionary{{"chain_count", 3}, {"range", 5}}, "闪电链");
    ASSERT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(hit_count(next), 0u);
    // The line from the hero in the first colour.
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->起点, hero->global_position());
    EXPECT_EQ(lines()[0]->颜色, 战斗技能::闪电链颜色表[0]);
    run(0.5);
    ASSERT_EQ(next[0]->hits.size(), 1u);
    ASSERT_EQ(next[1]->hits.size(), 1u);
    EXPECT_EQ(hit_count(next), 2u);
    EXPECT_NEAR(next[0]->hits[0].时刻, 0.08, 0.02);
    EXPECT_NEAR(next[1]->hits[0].时刻, 0.14, 0.02);
    EXPECT_EQ(first->hits.size(), 1u);
}

TEST_F(ProcTest, TheChainLightningCountsTalentsAndAffixesAndStrikesAllAtOnceInFastMode) {
    auto a = stats(100);
    a.闪电连锁数加成 = 1;
    hero->_固定属性(a);
    affixes(Dictionary{{"闪电链连锁数", 1}, {"闪电链伤害", 50}, {"闪电链范围", 3}});
    auto* first = enemy({12, 10});
    std::vector<记录怪*> next;
    for (int x : {13, 14, 15, 16, 17, 20}) next.push_back(enemy({x, 10}));
    s->_是倍速模式 = true;
    // 3 + 1 + 1 links: the first and four jumps, all now; the one 8 cells off is out of reach.
    skills->_执行闪电链(hero, first, 2.0, Dictionary{{"chain_count", 3}, {"range", 5}}, "闪电链");
    EXPECT_EQ(first->hits[0].伤害, 300);  // 100 x 2 x 1.5
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(next[i]->hits.size(), 1u) << i;
    EXPECT_TRUE(next[4]->hits.empty());
    // No line from the hero; the jump lines in the colours, the first repeated.
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 4u);
    const Vec2 from = hero->global_position();
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NE(drawn[i]->起点, from);
        EXPECT_EQ(drawn[i]->颜色, 战斗技能::闪电链颜色表[i]);
    }
    // One link: the first target only.
    s->_是倍速模式 = false;
    skills->_执行闪电链(hero, first, 1.0, Dictionary{{"chain_count", -1}, {"range", 5}}, "闪电链");
    run(0.3);
    EXPECT_EQ(first->hits.size(), 2u);
    EXPECT_EQ(hit_count(next), 4u);
}

TEST_F(ProcTest, TheChainLightningPassesOverAFreedTargetAndEndsQuietlyWithTheScene) {
    auto* first = enemy({12, 10});
    auto* gone = enemy({13, 10});
    auto* last = enemy({14, 10});
    skills->_执行闪电链(hero, first, 1.0, Dictionary{{"chain_count", 3}, {"range", 5}}, "闪电链");
    gone->free();
    run(0.3);
    EXPECT_EQ(last->hits.size(), 1u);  // the freed one spent its jump without a pause
    EXPECT_NEAR(last->hits[0].时刻, 0.08, 0.02);

    skills->_执行闪电链(hero, first, 1.0, Dictionary{{"chain_count", 3}, {"range", 5}}, "闪电链");
    tree().change_scene(战斗场景::主界面场景);
    run(0.5);
    EXPECT_EQ(tree().current_scene()->name(), "主场景");
}

TEST_F(ProcTest, TheLinePoolKeepsSixteenIdleNodesAndFreesTheSeventeenth) {
    std::vector<闪电连线节点*> taken;
    for (int i = 0; i < 17; ++i) taken.push_back(skills->_获取闪电绘制节点());
    const size_t before = engine::Object::live_count();
    for (auto* l : taken) skills->_回收闪电连线节点(l);
    EXPECT_EQ(engine::Object::live_count(), before - 1);
    EXPECT_TRUE(lines().empty());
    // Taken again: the last one kept, shown on the root, opaque.
    taken[15]->set_modulate(engine::Color(1, 1, 1, 0));
    auto* again = skills->_获取闪电绘制节点();
    EXPECT_EQ(again, taken[15]);
    EXPECT_EQ(engine::Object::live_count(), before - 1);
    EXPECT_EQ(again->parent(), s);
    EXPECT_FLOAT_EQ(again->modulate().a, 1.0f);
    // Short lines and no root draw nothing.
    skills->_回收闪电连线节点(again);
    skills->_生成闪电连线({10, 10}, {11, 11});
    skills->_生成五彩闪电连线({10, 10}, {10, 11.5}, 战斗技能::闪电链颜色表[1]);
    EXPECT_TRUE(lines().empty());
}

TEST_F(ProcTest, ALineIsAJaggedPolylineWithAWhiteCoreAndDotsAtItsEnds) {
    skills->_生成闪电连线({100, 100}, {400, 100});  // 300 px: 10 segments
    auto* l = lines().at(0);
    ASSERT_EQ(l->点列表.size(), 11u);
    for (size_t j = 1; j + 1 < l->点列表.size(); ++j) {
        const double t = double(j) / 10.0;
        EXPECT_NEAR(l->点列表[j].x, 100 + 300 * t, 1e-9);
        EXPECT_LE(std::abs(l->点列表[j].y - 100), 18.0 * (1.0 - std::abs(t - 0.5) * 2.0) + 1e-9);
    }
    l->update_draw();
    const auto& cmds = l->draw_list().commands();
    // The bolt: glow, halo, body in the line's colour, white core, the flash where it lands;
    // and the two dots where it leaves.
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_EQ(cmds[2].op, engine::DrawOp::POLYLINE);
    EXPECT_EQ(cmds[2].color, 战斗技能::闪电颜色);
    EXPECT_EQ(cmds[2].width, 闪电连线节点::线宽);
    EXPECT_EQ(cmds[3].color.r, 1.0f) << "a white core";
    EXPECT_EQ(cmds[4].op, engine::DrawOp::TEXTURE);
    EXPECT_EQ(cmds[4].rect.center(), Vec2(400, 100)) << "the flash on the target";
    EXPECT_EQ(cmds[5].op, engine::DrawOp::CIRCLE);
    EXPECT_EQ(cmds[5].a, Vec2(100, 100));
    skills->_生成五彩闪电连线({100, 100}, {200, 100}, 战斗技能::闪电链颜色表[2]);
    auto* five = lines().at(1);
    EXPECT_EQ(five->点列表.size(), 6u);  // 100 px / 20
    EXPECT_EQ(five->点列表.back(), Vec2(200, 100));
    EXPECT_EQ(five->颜色, 战斗技能::闪电链颜色表[2]);
}

TEST_F(ProcTest, ASteadyStreamOfBasicAttacksMakesNoNewLineNodeAfterTheFirstSecond) {
    auto* t = enemy({11, 10});
    gd().已装备功法[0] = skill("atk_plain", Dictionary{{"damage_mult", 1.0}});
    std::vector<单位核心*> targets{t};
    // The line nodes met in the first second; every later line must be one of them.
    std::vector<engine::ObjectId> known;
    size_t strangers = 0, most_alive = 0, after_first_second = 0, most = 0;
    for (int f = 0; f < 240; ++f) {
        if (f % 2 == 0) hero->_执行多目标攻击(targets);  // 30 lines a second, 15 alive at most
        step();
        const auto alive = lines();
        most_alive = std::max(most_alive, alive.size());
        for (auto* l : alive) {
            const bool seen = std::find(known.begin(), known.end(), l->id()) != known.end();
            if (f <= 60 && !seen) known.push_back(l->id());
            if (f > 60 && !seen) ++strangers;
        }
        if (f == 60) after_first_second = engine::Object::live_count();
        if (f > 60) most = std::max(most, engine::Object::live_count());
    }
    EXPECT_GE(most_alive, 14u);
    EXPECT_LE(most_alive, 16u);
    EXPECT_EQ(strangers, 0u);
    EXPECT_LE(most, after_first_second);
}

}  // namespace
}  // namespace test
