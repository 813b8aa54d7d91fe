/*
 * Drives the fight manager against a real grid and hero and checks what a running fight does:
 * paced spawning, AI batches, collision, the hero's attack, the outcome check, kill counts and the
 * search for free cells. The fixture builds the map, places the hero and writes the in-progress
 * state by hand, so no start routine interferes. A test then either calls step() for a whole frame
 * with its deferred work, or calls one manager method directly to see it alone. Grid, monster
 * list, manager state and global data are shared by all of this, so tests that loop over cases
 * clear or reset what the last case left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Area.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/系统/掉落管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/事件总线.h"

using engine::Array;
using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// A monster whose AI step only counts, so that the manager's own work can be read alone.
class 计数怪物 : public 怪物通用脚本 {
public:
    void 更新AI(单位核心*, const GridData*, double) override { ++steps; }
    // Counts AI calls, not frames: a monster outside the current batch or too far from the hero
    // keeps its old value.
    int steps = 0;
};

class BattleFrameTest : public 单位测试夹具 {
protected:
    // In the middle of the 50 by 50 map, so that a monster 20 cells to the right, at x = 45, is
    // still on it.
    static constexpr Vec2i kHero{25, 25};

    void SetUp() override {
        单位测试夹具::SetUp();
        grid->生成简单网格(50, 50);
        auto* ui = scene->add_child(new engine::Node("UI层"));
        info = ui->add_child(new engine::Label("战斗信息"));
        mgr = scene->add_child(new 战斗管理器());
        // With this on, the hero would hurt nearby monsters during the frames; only the test of
        // his attack turns it on again.
        gd().自动普攻开关 = false;
        // One frame passes before the grid, the hero and the state are set, so that nothing the
        // manager does on entering the tree can overwrite the values below.
        step();
        mgr->网格数据 = grid;
        h = place(new 主角(), kHero);
        // 2^50 life keeps the hero alive beside spawned monsters, whose AI is the real one. Tests
        // that need him dead set his life to 0.
        h->当前生命 = h->最大生命 = int64_t(1) << 50;
        mgr->主角 = h;
        mgr->当前状态 = 战斗管理器::进行中;
    }
    // Places a counting monster and also lists it, because the manager's frame visits the monsters
    // of its list, not those of the grid.
    计数怪物* counted(Vec2i cell) {
        auto* m = place(new 计数怪物(), cell);
        mgr->怪物列表->添加(m);
        return m;
    }
    // Monsters of the list that still exist.
    size_t listed() {
        size_t n = 0;
        // A freed monster leaves its entry behind, which then reads as null, so the size of the
        // list can exceed this count.
        for (单位核心* u : *mgr->怪物列表) n += u != nullptr;
        return n;
    }
    // A map of the smallest size walled down to the room of cells 1..w, 1..h.
    void room(int w, int hgt) {
        grid->生成简单网格(10, 10);
        // Row 0 and column 0 are walls already, so only the cells past w or hgt need changing:
        // room(5, 5) leaves 25 passable cells.
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (x > w || y > hgt) grid->设置类型({x, y}, 格子类型::障碍);
    }
    // Prepares by hand what a batch draws from: the monster table, two candidate ids and the
    // shuffled cells. These have to be there before the spawning starts. Starting it places no
    // monster yet; the first batch comes with the next run of the delayed spawning.
    void spawning_setup(int64_t total) {
        mgr->_加载怪物配置();
        mgr->_可选怪物IDs缓存 = Array{1, 2};
        mgr->_填充可用格子缓存();
        mgr->_开始分批生成(total);
    }

    engine::Label* info = nullptr;
    战斗管理器* mgr = nullptr;
    主角* h = nullptr;
};

// ---- Paced spawning ------------------------------------------------------------------------

TEST_F(BattleFrameTest, AStageArrivesInBatchesOfSixEveryPointSixSeconds) {
    // 20 monsters make three full batches of 6 and a last one of 2, so the shorter end is covered
    // too.
    spawning_setup(20);
    // Frames of 0.2 s: batches at 0, 0.6, 1.2 and 1.8 s of fight time; the last one shows nothing.
    const size_t counts[] = {6, 6, 6, 12, 12, 12, 18, 18, 18, 20, 20};
    const char* texts[] = {"(6/20)",  "(6/20)",  "(6/20)",  "(12/20)", "(12/20)", "(12/20)",
                           "(18/20)", "(18/20)", "(18/20)", "(18/20)", "(18/20)"};
    for (size_t f = 0; f < std::size(counts); ++f) {
        step(1, 0.2);
        EXPECT_EQ(listed(), counts[f]) << "frame " << f;
        EXPECT_EQ(info->text(), std::string("怪物涌入中... ") + texts[f]) << "frame " << f;
    }
    // The flag and the pending total are both cleared at the end, since either one would hold back
    // the victory. The spawned count keeps its value.
    EXPECT_FALSE(mgr->_生成中);
    EXPECT_EQ(mgr->_待生成总数, 0);
    EXPECT_EQ(mgr->_已生成数, 20);
    // Each spawned monster is in the scene, on its own free cell, with its death connected.
    std::set<std::pair<int, int>> cells;
    for (单位核心* u : *mgr->怪物列表) {
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->parent(), layer);
        EXPECT_TRUE(u->死亡.has_connections());
        EXPECT_EQ(grid->获取单位(u->当前格子), u);
        cells.insert({u->当前格子.x, u->当前格子.y});
    }
    // 20 different cells show that no batch reused a cell taken by an earlier one.
    EXPECT_EQ(cells.size(), 20u);
}

// The cases are chosen so that the drawn level can have one value only. A map of levels 1 to 10
// gives a hero of level 50 its top, 10. A map from 50 up gives a hero of level 10 monsters of 13,
// three above him, not 50. With the custom switch on, the map's 77 holds although the hero is at
// 5.
TEST_F(BattleFrameTest, APacedMonsterTakesItsLevelFromTheWindowRoundTheHero) {
    struct Case {
        int64_t hero, low, high;
        bool custom;
        int64_t expected;
    } cases[] = {{50, 1, 10, false, 10}, {10, 50, 60, false, 13}, {5, 77, 77, true, 77}};
    for (const Case& c : cases) {
        // The monsters are freed before the list is cleared, as the list is the only handle the
        // test has on them.
        for (单位核心* u : *mgr->怪物列表)
            if (u) u->free();
        mgr->怪物列表->clear();
        gd().设置等级(c.hero);
        gd().使用自定义等级 = c.custom;
        mgr->地图等级下限 = c.low;
        mgr->地图等级上限 = c.high;
        spawning_setup(6);
        // The first batch has no waiting time, so 0.1 s brings all six.
        mgr->_处理延迟生成(0.1);
        ASSERT_EQ(listed(), 6u);
        for (单位核心* u : *mgr->怪物列表) EXPECT_EQ(u->获取标记("level").as_int(0), c.expected) << c.hero;
    }
}

// Six passable cells less the hero's leave room for 5 of the 20. When a batch finds no cell, the
// rest is given up; were it kept as pending, the victory check would wait for it forever.
TEST_F(BattleFrameTest, WithoutAFreeCellTheRestNeverComesAndTheFightCanBeWon) {
    // A room of 3 x 2 free cells, the hero on one of them.
    room(3, 2);
    h->设置到格子({1, 1});
    spawning_setup(20);
    // Bounded to ten calls, so that a spawning that never ends fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 10 && mgr->_生成中; ++i) mgr->_处理延迟生成(0.6);
    EXPECT_EQ(listed(), 5u);
    EXPECT_FALSE(mgr->_生成中);
    EXPECT_EQ(mgr->_待生成总数, 0);
    // The dead stay in the list here; the check goes by their life and does not need them removed
    // first.
    for (单位核心* u : *mgr->怪物列表) u->当前生命 = 0;
    record_events("战斗结束");
    mgr->_检查胜负();
    EXPECT_EQ(mgr->当前状态, 战斗管理器::胜利);
    ASSERT_EQ(event_count("战斗结束"), 1u);
    EXPECT_EQ(events("战斗结束")[0].dict_ref().get_string("结果"), "胜利");
}

TEST_F(BattleFrameTest, WithoutACharacterLayerMonstersAreListedButStayOutOfTheScene) {
    // No node answers to this path, so there is no parent to add the monsters to. The list and the
    // grid must be filled all the same.
    mgr->角色层路径 = "../没有这层";
    spawning_setup(6);
    mgr->_处理延迟生成(0.1);
    ASSERT_EQ(listed(), 6u);
    for (单位核心* u : *mgr->怪物列表) {
        EXPECT_FALSE(u->is_inside_tree());
        EXPECT_EQ(grid->获取单位(u->当前格子), u);
    }
}

TEST_F(BattleFrameTest, NothingOfTheFrameRunsUnlessTheFightIsInProgress) {
    spawning_setup(20);
    auto* m = counted({26, 25});
    for (int state : {战斗管理器::未开始, 战斗管理器::胜利, 战斗管理器::失败}) {
        mgr->当前状态 = state;
        step(3, 0.2);
        EXPECT_EQ(listed(), 1u);
        EXPECT_EQ(m->steps, 0);
    }
    // The pending spawning has survived the idle frames: one running frame adds the first batch of
    // 6 to the counted monster, 7 in all.
    mgr->当前状态 = 战斗管理器::进行中;
    step();
    EXPECT_EQ(m->steps, 1);
    EXPECT_EQ(listed(), 7u);
}

// ---- AI batches and bands ------------------------------------------------------------------

TEST_F(BattleFrameTest, ThirtyMonstersTakeTwentyFiveStepsAFrameGoingOnWhereTheLastStopped) {
    std::vector<计数怪物*> ms;
    // The cells (20..29, 22..24) all lie within eight cells of the hero, where monsters act, and
    // miss his own cell in row 25. Farther off, the distance rule would mix with the batch rule
    // tested here.
    for (int i = 0; i < 30; ++i) ms.push_back(counted({20 + i % 10, 22 + i / 10}));
    auto steps = [&] {
        std::vector<int> v;
        for (auto* m : ms) v.push_back(m->steps);
        return v;
    };
    mgr->_分批更新AI(0.016);
    std::vector<int> expect(30, 1);
    for (int i = 25; i < 30; ++i) expect[i] = 0;
    EXPECT_EQ(steps(), expect);
    EXPECT_EQ(mgr->_ai批次索引, 25u);
    mgr->_分批更新AI(0.016);
    // 25..29, then 0..19 from the start of the list.
    for (int i = 0; i < 20; ++i) expect[i] = 2;
    for (int i = 25; i < 30; ++i) expect[i] = 1;
    EXPECT_EQ(steps(), expect);
    // Starting at 25, five steps reach the end of the list and 20 more go on from its front: (25 +
    // 25) mod 30 = 20.
    EXPECT_EQ(mgr->_ai批次索引, 20u);
}

TEST_F(BattleFrameTest, DeadAndFreedEntriesTakeTheirPlaceInABatchUntilTheCleanupDropsThem) {
    std::vector<计数怪物*> ms;
    for (int i = 0; i < 30; ++i) ms.push_back(counted({20 + i % 10, 22 + i / 10}));
    // One monster is dead but still exists, the other is freed and reads as null. Neither is
    // stepped, but the cleanup treats them differently.
    ms[0]->当前生命 = 0;
    ms[1]->free();
    mgr->_分批更新AI(0.016);
    EXPECT_EQ(ms[0]->steps, 0);
    // The two skipped entries still use up two of the 25 places, so the batch ends at entry 24 and
    // entry 25 has to wait.
    EXPECT_EQ(ms[24]->steps, 1);
    EXPECT_EQ(ms[25]->steps, 0);
    EXPECT_EQ(mgr->怪物列表->size(), 30u);
    // One batch has run already; these 58 make it 59, one short of the cleanup.
    for (int i = 1; i < 59; ++i) mgr->_分批更新AI(0.016);
    EXPECT_EQ(mgr->怪物列表->size(), 30u);
    mgr->_分批更新AI(0.016);  // the 60th batch cleans up
    // Only the freed entry goes. The dead monster keeps place 0 and the others close up in their
    // order.
    EXPECT_EQ(mgr->怪物列表->size(), 29u);
    EXPECT_EQ(mgr->怪物列表->取(0), ms[0]);
    EXPECT_EQ(mgr->怪物列表->取(1), ms[2]);
}

// Up to 8 cells a monster is fully awake. From 9 to 12 it stays visible but sleeps: no labels, no
// collision, no AI step. From 13 on the whole node is hidden; its labels keep their own visible
// flag, since hiding the parent is enough. Bosses are exempt at any distance tested, and wave
// monsters act at 20 cells too, but without labels.
TEST_F(BattleFrameTest, BandsHideShowAndLabelByCellDistance) {
    struct Case {
        const char* what;
        int distance;
        const char* tag;
        bool visible, labels, collides, acts, dimmed;
    } cases[] = {
        {"near", 8, nullptr, true, true, true, true, false},
        {"asleep", 9, nullptr, true, false, false, false, true},
        {"asleep edge", 12, nullptr, true, false, false, false, true},
        {"hidden", 13, nullptr, false, true, false, false, false},
        {"boss far away", 20, "is_boss", true, true, true, true, false},
        {"wave monster far away", 20, "portal_spawned", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        auto* m = counted({kHero.x + c.distance, kHero.y});
        if (c.tag) m->设置标记(c.tag, true);
        m->set_process(true);  // as a chase leaves it
        mgr->当前状态 = 战斗管理器::进行中;
        step();  // one frame: the batch, then the collision switch at its end
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m->is_visible(), c.visible);
        EXPECT_EQ(m->名字标签()->is_visible(), c.labels);
        EXPECT_EQ(m->血条()->is_visible(), c.labels);
        EXPECT_EQ(m->等级标签()->is_visible(), c.labels);
        // Asleep reads as asleep: the card dimmed and no empty bar backing left alone on it.
        EXPECT_EQ(m->卡片()->modulate() != engine::Color::white(), c.dimmed);
        EXPECT_EQ(m->get_node_as<engine::Control>("卡片/血条容器")->is_visible(), c.labels);
        EXPECT_EQ(m->steps, c.acts ? 1 : 0);
        if (!c.acts) {
            // Skipping the AI step is not enough: a monster left in the middle of a chase would go
            // on with its own processing every frame.
            EXPECT_FALSE(m->is_processing());
        }
        // Removed after each case, so that the next monster is alone in the list and sure of its
        // place in the batch.
        m->free();
        mgr->怪物列表->clear();
    }
}

TEST_F(BattleFrameTest, AMonsterComingBackWithinEightCellsShowsItselfAndActsAgain) {
    auto* m = counted({kHero.x + 13, kHero.y});
    step();
    ASSERT_FALSE(m->is_visible());
    // Ten cells off lies in the sleeping band: the monster has to be shown again and, in the same
    // frame, lose the labels that the hidden band had left on.
    m->设置到格子({kHero.x + 10, kHero.y});
    step();
    EXPECT_TRUE(m->is_visible());
    EXPECT_FALSE(m->名字标签()->is_visible());
    m->设置到格子({kHero.x + 3, kHero.y});
    step();
    EXPECT_TRUE(m->名字标签()->is_visible());
    EXPECT_EQ(m->卡片()->modulate(), engine::Color::white()) << "awake again, at full colour";
    EXPECT_TRUE(m->碰撞体()->is_enabled());
    // Only the third frame stepped it; in the first two it was too far away.
    EXPECT_EQ(m->steps, 1);
}

TEST_F(BattleFrameTest, ACollisionSwitchTakesEffectAtTheEndOfTheFrame) {
    auto* m = counted({26, 25});
    // In a running fight the distance bands would switch this near monster's collision back on and
    // hide the effect of the direct call.
    mgr->当前状态 = 战斗管理器::未开始;
    mgr->_设置怪物碰撞启用(m, false);
    EXPECT_TRUE(m->碰撞体()->is_enabled());
    step();
    EXPECT_FALSE(m->碰撞体()->is_enabled());
    mgr->_设置怪物碰撞启用(m, true);
    step();
    EXPECT_TRUE(m->碰撞体()->is_enabled());
}

// ---- Collision pass ------------------------------------------------------------------------

TEST_F(BattleFrameTest, TheCollisionPassPushesOnlyTheMonsterAndLeavesItsCell) {
    auto* a = counted({23, 25});
    auto* b = counted({24, 25});
    const Vec2 pa = a->position();
    // Only the position changes; b still holds cell (24, 25). The overlap is 44 - 20 = 24 px, of
    // which the first pass takes half.
    b->set_position(pa + Vec2(20, 0));  // radii 22 + 22, 20 apart
    mgr->_集中碰撞处理();
    // a: three passes of half the overlap each (12, 6 and 3 px); then b against a 41 px off.
    EXPECT_NEAR(a->position().x, pa.x - 21, 1e-9);
    EXPECT_DOUBLE_EQ(a->position().y, pa.y);
    // A pass moves the monster in hand, not its neighbour. After a has gone 21 px, only 3 px of
    // overlap are left for b, which moves 2.625 px, so the earlier entry in the list yields more.
    EXPECT_NEAR(b->position().x, pa.x + 20 + 1.5 + 0.75 + 0.375, 1e-9);
    // The push shifts the picture alone. Cell and grid entry stay as they were, so occupancy is
    // not disturbed by the jostling.
    EXPECT_EQ(a->当前格子, Vec2i(23, 25));
    EXPECT_EQ(grid->获取单位({23, 25}), a);
}

TEST_F(BattleFrameTest, TheCollisionPassLeavesWhatItMustNotMove) {
    // Each case has one reason to leave a alone: on the same point there is no direction to push
    // in, cell (19, 25) is six cells from the hero, and a hidden monster is passed over.
    struct Case {
        const char* what;
        Vec2i cell;
        Vec2 offset;  // of the neighbour
        bool hide_self;
    } cases[] = {
        {"same point", {23, 25}, {0, 0}, false},
        {"beyond five cells", {19, 25}, {20, 0}, false},
        {"hidden", {23, 25}, {20, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = counted(c.cell);
        auto* b = counted({c.cell.x + 1, c.cell.y});
        const Vec2 pa = a->position();
        b->set_position(pa + c.offset);
        if (c.offset == Vec2(0, 0)) b->设置到格子(c.cell);  // b now holds a's cell
        a->set_visible(!c.hide_self);
        mgr->_集中碰撞处理();
        // Only a is compared; the cases say nothing about where b ends up.
        EXPECT_EQ(a->position(), pa);
        a->free();
        b->free();
        mgr->怪物列表->clear();
    }
}

TEST_F(BattleFrameTest, TheCollisionPassRunsOnEverySecondFrame) {
    mgr->当前状态 = 战斗管理器::进行中;
    auto* a = counted({23, 25});
    auto* b = counted({24, 25});
    b->set_position(a->position() + Vec2(20, 0));
    const Vec2 pa = a->position();
    // The frame in SetUp ran before the fight was set to in progress, so this is the first of a
    // pair, and the pass comes with the second.
    mgr->帧更新(0.016);
    EXPECT_EQ(a->position(), pa);
    mgr->帧更新(0.016);
    EXPECT_LT(a->position().x, pa.x);
}

// ---- The hero's attack ---------------------------------------------------------------------

TEST_F(BattleFrameTest, TheHeroAttacksEachFrameOfARunningFightWhileHeLives) {
    gd().自动普攻开关 = true;
    auto* m = counted({kHero.x + 1, kHero.y});
    // Enough life to outlast a hit, so that the monster is still a target in the second frame.
    m->当前生命 = m->最大生命 = 1000000000;
    h->攻击冷却计时 = 0;
    mgr->帧更新(0.016);
    EXPECT_LT(m->当前生命, 1000000000);
    const int64_t after = m->当前生命;
    // The cooldown is cleared again so that it cannot be the reason for the missing hit. The two
    // frames add up to 0.032 s, short of the outcome check, so the fight still counts as running
    // and the hero's life alone stops the attack.
    h->攻击冷却计时 = 0;
    h->当前生命 = 0;
    mgr->帧更新(0.016);
    EXPECT_EQ(m->当前生命, after);
}

// ---- Outcome check -------------------------------------------------------------------------

TEST_F(BattleFrameTest, TheOutcomeIsCheckedEveryThreeTenthsOfASecond) {
    record_events("战斗结束");
    // 0.2 s is short of the interval and the next 0.1 s completes it. The list is empty and
    // nothing is pending, which already counts as a victory.
    mgr->帧更新(0.2);
    EXPECT_EQ(mgr->当前状态, 战斗管理器::进行中);
    mgr->帧更新(0.1);
    EXPECT_EQ(mgr->当前状态, 战斗管理器::胜利);
    EXPECT_EQ(info->text(), "战斗胜利！");
    EXPECT_EQ(event_count("战斗结束"), 1u);
    // The state is no longer in progress, so even a long frame reaches no further check and sends
    // no second event.
    mgr->帧更新(1.0);
    EXPECT_EQ(event_count("战斗结束"), 1u);
}

TEST_F(BattleFrameTest, AHeroWhoDiesWithTheLastMonsterLosesNamingTheNearestLivingMonster) {
    struct Case {
        const char* what;
        // A negative distance puts the monster on the hero's left: 2 and -2 are equally far, and
        // the one listed first is named.
        std::vector<std::pair<int, const char*>> alive;  // distance in cells, name
        const char* killer;
    } cases[] = {
        {"nobody alive", {}, "未知敌人"},
        {"two alive", {{3, "远处的狼"}, {2, "近处的熊"}}, "近处的熊"},
        {"a tie goes to the first", {{2, "先来的"}, {-2, "后到的"}}, "先来的"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mgr->怪物列表->clear();
        // This one stands a single cell away, nearer than the living at 2 and 3, and must still be
        // passed over because its life is 0. With nobody else alive, victory and defeat hold at
        // once, and defeat has to win.
        auto* last = counted({kHero.x + 1, kHero.y + 1});
        last->当前生命 = 0;
        for (auto [d, name] : c.alive) counted({kHero.x + d, kHero.y})->单位名称 = name;
        h->当前生命 = 0;
        mgr->当前状态 = 战斗管理器::进行中;
        record_events("战斗结束");
        // Events pile up over the cases, so the check asks for one more than before and reads the
        // last.
        const size_t before = event_count("战斗结束");
        logs().clear();
        mgr->_检查胜负();
        EXPECT_EQ(mgr->当前状态, 战斗管理器::失败);
        ASSERT_EQ(event_count("战斗结束"), before + 1);
        const Dictionary& e = events("战斗结束").back().dict_ref();
        EXPECT_EQ(e.get_string("结果"), "失败");
        EXPECT_EQ(e.get_string("击杀者"), c.killer);
        EXPECT_EQ(info->text(), "战斗失败...");
        EXPECT_TRUE(logs().contains("[战斗管理器] 战斗状态变更 → 失败"));
    }
}

TEST_F(BattleFrameTest, NoVictoryComesWhileMonstersArePending) {
    record_events("战斗结束");
    counted({26, 25})->当前生命 = 0;
    // The only listed monster is dead, so each check below is held back by one thing alone: first
    // the pending total, then the spawning flag, then a living monster.
    mgr->_待生成总数 = 5;
    mgr->_检查胜负();
    mgr->_待生成总数 = 0;
    mgr->_生成中 = true;
    mgr->_检查胜负();
    EXPECT_EQ(event_count("战斗结束"), 0u);
    counted({27, 25});
    mgr->_生成中 = false;
    mgr->_检查胜负();
    EXPECT_EQ(event_count("战斗结束"), 0u);
    // With that last obstacle gone the victory comes, which shows that nothing else had blocked
    // the earlier checks.
    mgr->怪物列表->取(1)->当前生命 = 0;
    mgr->_检查胜负();
    EXPECT_EQ(event_count("战斗结束"), 1u);
    EXPECT_EQ(mgr->当前状态, 战斗管理器::胜利);
}

TEST_F(BattleFrameTest, ARevivedHeroWhoDiesAgainLosesAgainAndTheDummyFightIsNeverDecided) {
    record_events("战斗结束");
    h->当前生命 = 0;
    mgr->_检查胜负();
    // The state is already defeat, so the second check stays silent although the hero is still
    // dead.
    mgr->_检查胜负();
    EXPECT_EQ(event_count("战斗结束"), 1u);
    mgr->当前状态 = 战斗管理器::进行中;  // the fight scene's revive
    mgr->_检查胜负();
    EXPECT_EQ(event_count("战斗结束"), 2u);
    mgr->当前状态 = 战斗管理器::进行中;
    // The hero is still dead and the fight running, the same situation that gave a defeat above,
    // so only this switch keeps the check from deciding.
    gd().木桩测试模式 = true;
    mgr->_检查胜负();
    EXPECT_EQ(event_count("战斗结束"), 2u);
    EXPECT_EQ(mgr->当前状态, 战斗管理器::进行中);
}

TEST_F(BattleFrameTest, KillsCountByKindFirstThenByQuality) {
    // The kinds carry a quality too, to show which one wins: a boss marked 黄色 adds to the boss
    // count, not to the one that 黄色 alone feeds. 橙色 without a kind has no counter of its own and
    // falls to the common kills, like a monster with no quality.
    struct Case {
        const char* tag;
        const char* quality;
        int64_t (GlobalData::*counter)() const;
    } cases[] = {
        {"is_boss", "黄色", &GlobalData::累计boss击杀},
        {"is_chest_monster", "黄色", &GlobalData::累计宝箱怪击杀},
        {"is_gem_monster", "橙色", &GlobalData::累计宝石怪击杀},
        {nullptr, "蓝色", &GlobalData::累计魔法怪击杀},
        {nullptr, "黄色", &GlobalData::累计稀有怪击杀},
        {nullptr, "橙色", &GlobalData::累计普通怪击杀},
        {nullptr, nullptr, &GlobalData::累计普通怪击杀},
    };
    auto all = [&] {
        return std::vector<int64_t>{gd().累计boss击杀(),   gd().累计宝箱怪击杀(), gd().累计宝石怪击杀(),
                                    gd().累计魔法怪击杀(), gd().累计稀有怪击杀(), gd().累计普通怪击杀()};
    };
    for (const Case& c : cases) {
        怪物通用脚本 m;
        if (c.tag) m.设置标记(c.tag, true);
        if (c.quality) m.设置标记("quality", c.quality);
        const std::vector<int64_t> before = all();
        const int64_t had = (gd().*c.counter)();
        mgr->_按品质统计击杀(&m);
        EXPECT_EQ((gd().*c.counter)(), had + 1) << (c.tag ? c.tag : "") << (c.quality ? c.quality : "");
        const std::vector<int64_t> after = all();
        // A sum of 1 over all six counters shows that a kill is not counted once by kind and again
        // by quality.
        int64_t sum = 0;
        for (size_t i = 0; i < after.size(); ++i) sum += after[i] - before[i];
        EXPECT_EQ(sum, 1);
    }
}

// ---- Entering the scene and the remote refresh ----------------------------------------------

TEST_F(BattleFrameTest, TheDropManagerIsAChildAndARemoteRefreshReloadsBothTables) {
    auto* drops = mgr->get_node_as<掉落管理器>("掉落管理器");
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops, mgr->掉落管理器.get());
    EXPECT_TRUE(bus().has_signal("远程配置刷新"));
    int reads = 0;
    // Stands in for the drop manager's reader and answers with an empty value; a count above zero
    // proves that the refresh reached its tables as well.
    drops->设置数据读取([&](const std::string&, bool) {
        ++reads;
        return engine::Variant();
    });
    logs().clear();
    bus().emit("远程配置刷新");
    EXPECT_TRUE(logs().contains("[战斗管理器] 怪物配置已重新加载（远程刷新生效）"));
    EXPECT_GT(reads, 0);
    EXPECT_FALSE(mgr->怪物配置表.empty());
}

// ---- Free cells ----------------------------------------------------------------------------

class FreeCellTest : public BattleFrameTest {
protected:
    // The hero's old cell (25, 25) lies outside the 10 by 10 map, so he is moved only after the
    // room is built. That leaves 24 free cells out of 25 passable ones.
    void SetUp() override {
        BattleFrameTest::SetUp();
        room(5, 5);
        h->设置到格子({1, 1});
    }
    static bool has(const std::vector<Vec2i>& v, Vec2i c) { return std::find(v.begin(), v.end(), c) != v.end(); }
};

TEST_F(FreeCellTest, TheCentreSearchTakesTheLeftColumnOfTheNearestRingFirst) {
    // The ring round (5, 5) is read column by column from the left and from the top down: (4,4),
    // (4,5), (4,6), then (5,4), (5,6), then x = 6. Once it is full, the next ring starts at (3,
    // 3).
    struct Case {
        const char* what;
        std::vector<Vec2i> walls;
        std::vector<Vec2i> occupied;
        Vec2i expected;
    } cases[] = {
        {"free centre", {}, {}, {5, 5}},
        {"walled centre", {{5, 5}}, {}, {4, 4}},
        {"left column top taken", {{5, 5}}, {{4, 4}}, {4, 5}},
        {"left column walled", {{5, 5}, {4, 4}, {4, 5}, {4, 6}}, {}, {5, 4}},
        {"first ring full", {{5, 5}, {4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}, {}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->生成简单网格(10, 10);  // centre (5, 5)
        for (Vec2i w : c.walls) grid->设置类型(w, 格子类型::障碍);
        for (Vec2i o : c.occupied) grid->设置占用(o, h);
        EXPECT_EQ(mgr->_找左侧空格子(), c.expected);
    }
    // A map with nothing free.
    room(1, 1);
    // The one passable cell is taken. The answer (0, 0) is a wall itself and stands for nothing
    // found, so a caller must not place a unit there.
    grid->设置占用({1, 1}, h);
    EXPECT_EQ(mgr->_找左侧空格子(), Vec2i(0, 0));
}

TEST_F(FreeCellTest, TheCacheHoldsEveryPassableCellShuffled) {
    // A fixed seed makes the order repeatable, so the last check cannot fail by an unlucky
    // shuffle.
    engine::Random::seed(3);
    mgr->_填充可用格子缓存();
    ASSERT_EQ(mgr->_可用格子缓存.size(), 25u);
    EXPECT_TRUE(has(mgr->_可用格子缓存, {1, 1}));  // the hero's, occupied, is in it too
    std::vector<Vec2i> sorted = mgr->_可用格子缓存;
    std::sort(sorted.begin(), sorted.end(), [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_NE(sorted, mgr->_可用格子缓存);
}

TEST_F(FreeCellTest, ABatchWithTwoCellsLeftAnswersThoseAndAtMostTwoOfTheRefill) {
    // The picks are random, so the rule is tried with several seeds.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::seed(seed);
        // Two cells are cached and six are wanted. Both cached ones come first, in either order,
        // and the refill adds two, so the batch stays at 4 although the map has more free cells.
        mgr->_可用格子缓存 = {{2, 2}, {4, 4}};
        const std::vector<Vec2i> got = mgr->_批量找空格子(6);
        ASSERT_EQ(got.size(), 4u) << seed;
        EXPECT_TRUE(has({got[0], got[1]}, {2, 2}));
        EXPECT_TRUE(has({got[0], got[1]}, {4, 4}));
        std::set<std::pair<int, int>> distinct;
        for (Vec2i c : got) {
            distinct.insert({c.x, c.y});
            EXPECT_TRUE(grid->是否可通行(c));
            EXPECT_NE(c, Vec2i(1, 1));  // the hero's cell
        }
        EXPECT_EQ(distinct.size(), 4u);
        // Answered cells have left the cache, those of the refill included, so a later call cannot
        // hand them out again.
        for (Vec2i c : got) EXPECT_FALSE(has(mgr->_可用格子缓存, c));
    }
}

TEST_F(FreeCellTest, ABatchSkipsStaleCellsAndRefillsAnEmptyCacheUntilTheMapIsFull) {
    // The cache's stale entries (a wall, an occupied cell) stay and are never answered.
    grid->设置类型({3, 3}, 格子类型::障碍);
    mgr->_可用格子缓存 = {{3, 3}, {1, 1}, {5, 5}};
    const std::vector<Vec2i> got = mgr->_批量找空格子(2);
    // A batch may be shorter than asked: one of the three entries is usable, and that one comes
    // back alone.
    EXPECT_EQ(got, std::vector<Vec2i>{Vec2i(5, 5)});
    grid->设置占用({5, 5}, h);
    // Empty at the start of a call: refilled from the map (23 free cells left).
    mgr->_可用格子缓存.clear();
    std::vector<Vec2i> all;
    for (int i = 0; i < 10; ++i) {
        for (Vec2i c : mgr->_批量找空格子(6)) {
            EXPECT_FALSE(has(all, c));
            all.push_back(c);
            // The search only names cells. Without this mark a later refill would offer the same
            // ones again.
            grid->设置占用(c, h);
        }
    }
    EXPECT_EQ(all.size(), 22u);  // 25 inside, less the wall, the hero and (5,5)
    // On a full map the answer is an empty list, not a repeated or occupied cell.
    EXPECT_TRUE(mgr->_批量找空格子(6).empty());
}

TEST_F(FreeCellTest, ABatchWhoseCacheHoldsOnlyStaleCellsStillFindsTheFreeOnes) {
    grid->设置占用({2, 2}, h);
    mgr->_可用格子缓存 = {{1, 1}, {2, 2}};  // both occupied: every try fails
    const std::vector<Vec2i> got = mgr->_批量找空格子(3);
    EXPECT_EQ(got.size(), 3u);
    for (Vec2i c : got) EXPECT_FALSE(grid->是否被占用(c));
}

TEST_F(FreeCellTest, TheSingleSearchAnswersFromTheCacheAndRebuildsItWhenPicksKeepFailing) {
    EXPECT_EQ(mgr->_找右侧空格子(), Vec2i(0, 0));  // empty cache: the map is not read
    mgr->_可用格子缓存 = {{2, 2}};
    EXPECT_EQ(mgr->_找右侧空格子(), Vec2i(2, 2));
    EXPECT_TRUE(mgr->_可用格子缓存.empty());
    // Only stale entries: rebuilt from the map in column order, one cell taken out.
    mgr->_可用格子缓存 = {{1, 1}};
    const Vec2i c = mgr->_找右侧空格子();
    EXPECT_TRUE(grid->是否可通行(c));
    EXPECT_FALSE(grid->是否被占用(c));
    // The rebuild takes the 24 free cells without the hero's, and the answered one leaves: 23. The
    // first fill is different and holds occupied cells too.
    EXPECT_EQ(mgr->_可用格子缓存.size(), 23u);
    EXPECT_FALSE(has(mgr->_可用格子缓存, c));
    // Nothing free on the map at all.
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y) grid->设置占用({x, y}, h);
    // The cached cell is occupied by now and the rebuild finds nothing, so the answer is (0, 0)
    // again.
    mgr->_可用格子缓存 = {{2, 2}};
    EXPECT_EQ(mgr->_找右侧空格子(), Vec2i(0, 0));
}

}  // namespace
}  // namespace test
