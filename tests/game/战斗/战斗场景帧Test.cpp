// The fight root's frame: the capped step, keys and drags, the stuck rescue, the orbs' watch,
// the stones' lasting bonuses, and the support component's speed levels, panel and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/io/WriterThread.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/UI/液体球.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗辅助.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/战斗/首关战斗Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::InputEvent;
using engine::Key;
using engine::Variant;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// Six cells in each direction stay inside the walls of the 24 x 16 room (x and y from 2 to 14), so
// the distances tested are not cut short by its edge.
constexpr Vec2i kHome{8, 8};

// Tests open a fight, usually empty it with quiet(), then drive the hero through routed input or
// the rescue. The helpers that take a scene reach the grid through its current hero, so the fight
// has to be open first.
class FightFrameTest : public 首关战斗Fixture {
protected:
    // With automatic fighting off, the hero's moves can be put down to the test's input or to the
    // rescue.
    FightFrameTest() : 首关战斗Fixture({.自动战斗 = false}) {}
    // The fight with its manager stopped and its monsters gone, on an open 24 x 16 room (walls
    // round the edge), the hero standing at kHome with a fresh still time.
    主角* quiet(战斗场景* s) {
        战斗管理器* m = s->管理器();
        // Stopped first, so the manager's own processing cannot touch the list while it is
        // emptied.
        m->set_process(false);
        for (单位核心* u : *m->怪物列表)
            if (u != nullptr) u->queue_free();
        // queue_free only marks the nodes. The list is emptied before the frame that frees them,
        // so it keeps no pointer to a dead monster.
        m->怪物列表->clear();
        frame();
        主角* hero = s->当前主角();
        // The new grid knows nothing of the hero's old cell, so he is placed after it is built.
        hero->网格数据->生成简单网格(24, 16);
        place(s, kHome);
        return hero;
    }
    // Cell, last walkable position and still timer are set together. With one left out, the next
    // check would start with a remnant of where he stood before.
    void place(战斗场景* s, Vec2i cell) {
        主角* hero = s->当前主角();
        hero->设置到格子(cell);
        hero->_上次可通行位置 = hero->position();
        s->重置卡住计时器(hero->position());
    }
    // The grid is assigned before the cell, which is a place on that grid. Life is set after the
    // node joins the tree, so these values stand over any set on entry. The tree owns the node;
    // the caller gets a plain pointer for changing its life.
    单位核心* monster(战斗场景* s, Vec2i cell) {
        auto* m = new 怪物通用脚本();
        m->网格数据 = s->当前主角()->网格数据;
        s->get_node("角色层")->add_child(m);
        m->设置到格子(cell);
        m->当前生命 = m->最大生命 = 100;
        s->管理器()->怪物列表->添加(m);
        return m;
    }
    // Goes through the shared router, so the mouse's emulated touch and the tracking of held keys
    // are tested as well.
    void send(const InputEvent& e) { engine::InputRouter::shared().dispatch(tree(), e); }
    void keys(std::initializer_list<Key> ks, bool down) {
        for (Key k : ks) send(InputEvent::key_event(k, down));
    }
    // Waits for queued writes first, so a save already requested counts as done and a missing file
    // means none was requested.
    bool saved(std::string_view shard) {
        engine::WriterThread::flush();
        return user_file_exists(SaveManager::分片路径(SaveManager::当前槽位, shard));
    }
    static Vec2i cell_of(const 主角* hero) { return hero->当前格子; }
};

TEST_F(FightFrameTest, ALongFrameAdvancesEveryTimerOfTheUpdateByTheCap) {
    战斗场景* s = 开战();
    quiet(s);
    // The bag's save timer runs only while the bag is dirty.
    s->_标记背包脏();
    s->_fps_accum = 0.0;
    s->_技能冷却剩余[1] = 5.0;
    // This timer has been running since the fight opened, so its change is compared and not its
    // value.
    const double clear = s->_通关计时器;
    // One frame of 0.25 s must count as 0.1 s everywhere: the cooldown goes from 5.0 to 4.9, not
    // to 4.75.
    step(1, 0.25);
    EXPECT_NEAR(s->_通关计时器 - clear, 0.1, 1e-9);
    EXPECT_NEAR(s->_背包保存计时, 0.1, 1e-9);
    EXPECT_NEAR(s->_fps_accum, 0.1, 1e-9);
    EXPECT_NEAR(s->_主角静止计时, 0.1, 1e-9);
    EXPECT_NEAR(s->_技能冷却剩余[1], 4.9, 1e-9);
}

TEST_F(FightFrameTest, ABagChangeIsSavedOneSecondLaterAndALaterChangeDoesNotPutItOff) {
    战斗场景* s = 开战();
    s->_标记背包脏();
    advance(0.6);
    s->_标记背包脏();
    // 0.9 s after the first mark and 0.3 s after the second, nothing is saved yet. The next 0.15 s
    // brings the first to 1.05 s, while a timer restarted by the second mark would stand at only
    // 0.45 s.
    advance(0.3);
    EXPECT_FALSE(saved(SaveManager::分片_背包));
    advance(0.15);
    EXPECT_TRUE(saved(SaveManager::分片_背包)) << "saved 1 s after the first change";
    EXPECT_FALSE(s->_背包脏);
}

TEST_F(FightFrameTest, HeldKeysSteerOppositeKeysCancelAndEchoesHoldNothing) {
    战斗场景* s = 开战();
    主角* hero = quiet(s);
    struct Case {
        std::initializer_list<Key> keys;
        int sx, sy;  // expected sign of the move on each axis
    };
    // Screen y grows downward, so W expects -1. In the last case A and D cancel and S alone is
    // left, which moves him straight down.
    for (const Case& c : {Case{{Key::W, Key::S}, 0, 0}, Case{{Key::W, Key::D}, 1, -1}, Case{{Key::A}, -1, 0},
                          Case{{Key::A, Key::D, Key::S}, 0, 1}}) {
        place(s, kHome);
        const Vec2 start = hero->position();
        keys(c.keys, true);
        frame(10);
        const Vec2 d = hero->position() - start;
        auto sign = [](double v) { return std::abs(v) < 1e-9 ? 0 : v > 0 ? 1 : -1; };
        EXPECT_EQ(sign(d.x), c.sx) << c.keys.size();
        EXPECT_EQ(sign(d.y), c.sy) << c.keys.size();
        // Keys that cancel do not count as manual control, although they are held.
        EXPECT_EQ(hero->手动控制中, c.sx != 0 || c.sy != 0);
        // The keys are released before the next case, or they would still be held and mix with its
        // own.
        keys(c.keys, false);
        frame();
        EXPECT_FALSE(hero->手动控制中);
    }
    // A repeat of a key that is not held does not hold it.
    place(s, kHome);
    // The last argument marks the event as a repeat, with no first press before it.
    send(InputEvent::key_event(Key::D, true, true));
    frame(5);
    EXPECT_EQ(hero->position(), GridData::格子转世界(kHome));
}

TEST_F(FightFrameTest, TheFirstFingersDragSteersAndTheKeysWaitUntilItLifts) {
    战斗场景* s = 开战();
    主角* hero = quiet(s);
    // The distance of ten frames at full speed, by key.
    keys({Key::D}, true);
    frame(10);
    keys({Key::D}, false);
    // Taken as the yardstick for the drags below, which run for the same ten frames.
    const double full = hero->position().x - GridData::格子转世界(kHome).x;
    ASSERT_GT(full, 5.0);

    const Vec2 at{300, 700};
    struct Case {
        double drag;
        bool moves;
    };
    // The dead zone ends somewhere between 9 and 11 px. Past it the length makes no difference:
    // 11, 60 and 200 px all give full speed, so a drag sets only the direction.
    for (const Case& c : {Case{9, false}, Case{11, true}, Case{60, true}, Case{200, true}}) {
        place(s, kHome);
        frame();
        send(InputEvent::touch(0, at, true));
        send(InputEvent::drag(0, at + Vec2(c.drag, 0), Vec2(c.drag, 0)));
        frame(10);
        const double moved = hero->position().x - GridData::格子转世界(kHome).x;
        if (c.moves)
            EXPECT_NEAR(moved, full, 1e-6) << c.drag << " px moves at full speed";
        else
            EXPECT_EQ(moved, 0.0) << c.drag;
        EXPECT_EQ(hero->手动控制中, c.moves) << c.drag;
        send(InputEvent::touch(0, at + Vec2(c.drag, 0), false));
        frame();
    }

    // A finger down rules out the keys, even inside the dead zone; a second finger is not followed.
    place(s, kHome);
    send(InputEvent::touch(0, at, true));
    // 5 px is inside the dead zone, so the first finger steers nowhere yet still blocks the A key
    // pressed below.
    send(InputEvent::drag(0, at + Vec2(5, 0), Vec2(5, 0)));
    send(InputEvent::touch(1, at + Vec2(0, 100), true));
    // 150 px would be far past the dead zone if this finger were followed.
    send(InputEvent::drag(1, at + Vec2(0, 250), Vec2(0, 150)));
    keys({Key::A}, true);
    frame(5);
    EXPECT_EQ(hero->position(), GridData::格子转世界(kHome));
    send(InputEvent::touch(1, at + Vec2(0, 250), false));
    // A is not pressed again after this, so the move that follows comes from the key having been
    // remembered while the finger was down.
    send(InputEvent::touch(0, at + Vec2(5, 0), false));
    frame();
    EXPECT_LT(hero->position().x, GridData::格子转世界(kHome).x) << "the held key moves him from the next frame";
    keys({Key::A}, false);
    frame();

    // A mouse drag arrives as the emulated touch of index 0 and steers the same way.
    place(s, kHome);
    send(InputEvent::mouse_button(at, engine::MouseButton::LEFT, true));
    send(InputEvent::mouse_motion(at + Vec2(0, 40), Vec2(0, 40), engine::MOUSE_MASK_LEFT));
    frame(10);
    EXPECT_NEAR(hero->position().y - GridData::格子转世界(kHome).y, full, 1e-6);
    send(InputEvent::mouse_button(at + Vec2(0, 40), engine::MouseButton::LEFT, false));
    frame();
    EXPECT_FALSE(hero->手动控制中);
    // -1 means that no finger is being followed; an index left behind would go on blocking the
    // keys.
    EXPECT_EQ(s->_手势触摸索引, -1);
}

TEST_F(FightFrameTest, AHeroStillForTenSecondsIsMovedTowardTheNearestMonster) {
    struct Case {
        std::vector<Vec2i> walls;
        Vec2i expected;
    };
    // Due east: the cell 5 east scores 2 + 2.5; with it walled the first of the next best
    // (column, then row rising) takes its place.
    for (const Case& c : {Case{{}, {13, 8}}, Case{{{13, 8}}, {13, 7}}}) {
        战斗场景* s = 开战();
        主角* hero = quiet(s);
        for (Vec2i w : c.walls) hero->网格数据->设置类型(w, 格子类型::障碍);
        monster(s, {20, 8});
        // The dead one is 6 cells off and the living one 12, so counting it would send the hero
        // the other way.
        monster(s, {3, 14})->当前生命 = 0;  // nearer, but dead
        logs().clear();
        // 9.9 s stays under the ten-second mark and the next 0.2 s crosses it.
        advance(9.9);
        EXPECT_EQ(cell_of(hero), kHome);
        advance(0.2);
        EXPECT_EQ(cell_of(hero), c.expected);
        EXPECT_EQ(hero->position(), GridData::格子转世界(c.expected));
        // The grid's occupancy has to move with the hero, or his old cell would stay blocked and
        // the new one look free.
        EXPECT_EQ(hero->网格数据->获取占用者(c.expected), hero);
        EXPECT_NE(hero->网格数据->获取占用者(kHome), hero) << "the cell he left is free";
        EXPECT_TRUE(logs().contains("[战斗场景] 检测到主角卡住！当前状态=战斗中"));
        EXPECT_NE(日志(s).find("检测到卡住，已自动修正位置（偏移5格，朝向怪物）"), std::string::npos);
        // The still time restarts after a rescue; otherwise he would be moved again on the
        // following frame.
        EXPECT_LT(s->_主角静止计时, 0.1);
    }
}

TEST_F(FightFrameTest, WithoutALivingMonsterTheRescuePicksAFarCellWhenThereIsOne) {
    战斗场景* s = 开战();
    主角* hero = quiet(s);
    // Walls everywhere farther than `open` cells from kHome.
    auto open_around = [&](int open) {
        GridData& g = *hero->网格数据;
        // Rebuilding the grid clears the walls of the case before. With open at 2, a square of 5 x
        // 5 cells stays walkable round kHome.
        g.生成简单网格(24, 16);
        for (int x = 0; x < g.网格宽度; ++x)
            for (int y = 0; y < g.网格高度; ++y)
                if (std::max(std::abs(x - kHome.x), std::abs(y - kHome.y)) > open) g.设置类型({x, y}, 格子类型::障碍);
    };
    struct Case {
        int open;
        int low, high;
    };
    // With room out to 6 cells the pick lies 3 to 5 away. With only 2 cells open that ring is all
    // wall, so the pick falls back to 1 or 2.
    for (const Case& c : {Case{6, 3, 5}, Case{2, 1, 2}}) {
        open_around(c.open);
        std::set<std::pair<int, int>> picked;
        // A single pick could not show that the choice varies, so the cells of twelve are
        // collected.
        for (int i = 0; i < 12; ++i) {
            place(s, kHome);
            // Called directly, which skips the ten-second wait but runs the same correction.
            s->_执行卡住修正();
            const Vec2i to = cell_of(hero);
            const int d = std::max(std::abs(to.x - kHome.x), std::abs(to.y - kHome.y));
            EXPECT_GE(d, c.low) << c.open;
            EXPECT_LE(d, c.high) << c.open;
            picked.insert({to.x, to.y});
        }
        EXPECT_GT(picked.size(), 1u) << "a random pick";
    }
    EXPECT_NE(日志(s).find("，随机）"), std::string::npos);
    // Walled in on every side: he stays.
    open_around(0);
    // kHome is now the only walkable cell, so there is no candidate and the correction must leave
    // him there.
    place(s, kHome);
    s->_执行卡住修正();
    EXPECT_EQ(cell_of(hero), kHome);
}

TEST(FightStuckScoreTest, DistanceCanOutweighDirectionAndTheFirstBestWins) {
    using C = 战斗场景::卡住候选;
    struct Case {
        std::vector<C> candidates;
        Vec2i target;
        Vec2i expected;
    };
    const Vec2i hero{10, 10};
    // Each candidate is a cell with its distance, and half the distance goes into the score. In
    // the second case both cells lie at right angles to the target and are 1 away, so they tie. In
    // the third the two cells at distance 3 tie at 1.5, ahead of 0.5, and the earlier one is
    // taken.
    const Case cases[] = {
        // Straight on, adjacent (2 + 0.5) against 5 away at 60 degrees (1 + 2.5).
        {{{{11, 10}, 1}, {{12, 10 - 4}, 4}, {{15, 10 + 8}, 5}}, {20, 10}, {15, 18}},
        // Equal scores: the first in the list.
        {{{{10, 9}, 1}, {{10, 11}, 1}}, {20, 10}, {10, 9}},
        // The monster on the hero's own cell: no direction, the farthest ring wins.
        {{{{11, 10}, 1}, {{13, 13}, 3}, {{7, 7}, 3}}, hero, {13, 13}},
    };
    for (const Case& c : cases) {
        const C pick = 战斗场景::_选最近方向候选(c.candidates, hero, c.target);
        EXPECT_EQ(pick.格子, c.expected) << c.expected.x << "," << c.expected.y;
    }
    // An empty list gives back the hero's own cell, so the caller gets a valid cell that moves him
    // nowhere.
    EXPECT_EQ(战斗场景::_选最近方向候选({}, hero, {0, 0}).格子, hero);
}

// Each pause is short, but together they pass the 10 s mark many times over.
TEST_F(FightFrameTest, AHeroWhoWalksWithShortPausesIsNeverMoved) {
    战斗场景* s = 开战();
    主角* hero = quiet(s);
    logs().clear();
    // Each round is 0.4 s of walking and 2.6 s of standing, 52 s of standing in all. Unless
    // walking reset the still time, the rescue would come in the fourth pause. D and A take turns,
    // so the walks undo each other and he stays near kHome.
    for (int i = 0; i < 20; ++i) {
        const Key k = i % 2 == 0 ? Key::D : Key::A;
        keys({k}, true);
        // Steps of 0.1 s are exactly the cap, so no time is lost to it.
        advance(0.4, 0.1);
        keys({k}, false);
        advance(2.6, 0.1);
    }
    EXPECT_FALSE(logs().contains("检测到主角卡住"));
    EXPECT_EQ(hero->当前格子.y, kHome.y);
    EXPECT_LE(std::abs(hero->当前格子.x - kHome.x), 1);
}

TEST_F(FightFrameTest, AtSpeedThreeTheRescueComesAfterAThirdOfTheRealTime) {
    // Set before the fight opens, which is when the stored level becomes the tree's time scale.
    gd().倍速档位 = 3;
    战斗场景* s = 开战();
    EXPECT_DOUBLE_EQ(tree().time_scale(), 3.0);
    主角* hero = quiet(s);
    monster(s, {20, 8});
    // 3.2 s at three times the speed is 9.6 s of fight time, still short of ten; the next 0.2 s
    // makes it 10.2.
    advance(3.2);
    EXPECT_EQ(cell_of(hero), kHome);
    advance(0.2);
    EXPECT_EQ(cell_of(hero), Vec2i(13, 8));
}

TEST_F(FightFrameTest, TheSpeedButtonCyclesTheLevelsWithTheirLookAndTimeScale) {
    gd().倍速档位 = 2;
    战斗场景* s = 开战();
    主角* hero = s->当前主角();
    auto* effect = hero->get_node_as<engine::Sprite>("特效");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->is_visible()) << "the fight opens at level 2";
    EXPECT_EQ(s->_倍速按钮->text(), "倍速x2");
    struct Case {
        int64_t level;
        Color colour;
    };
    // From level 2 the button goes to 3, wraps to 1 and comes back to 2. Level 1 alone has the off
    // colour and shows the hero's effect.
    for (const Case& c : {Case{3, 战斗辅助::倍速开颜色}, Case{1, 战斗辅助::倍速关颜色}, Case{2, 战斗辅助::倍速开颜色}}) {
        tap(s->_倍速按钮);
        EXPECT_EQ(s->_倍速档位, c.level);
        EXPECT_EQ(gd().倍速档位, c.level);
        EXPECT_EQ(s->_倍速按钮->text(), "倍速x" + std::to_string(c.level));
        EXPECT_EQ(s->_倍速按钮->current_font_color(), c.colour) << c.level;
        EXPECT_DOUBLE_EQ(tree().time_scale(), double(c.level));
        EXPECT_EQ(s->_是倍速模式, c.level >= 2);
        EXPECT_EQ(s->小地图控件()->倍速模式, c.level >= 2);
        EXPECT_EQ(effect->is_visible(), c.level == 1) << c.level;
    }
    // Leaving must put the time scale back to 1, or the next scene would run at double speed. The
    // chosen level stays in global data for the next fight.
    tree().change_scene(战斗场景::主界面场景);
    frame();
    EXPECT_DOUBLE_EQ(tree().time_scale(), 1.0);
    EXPECT_EQ(gd().倍速档位, 2);
}

// The level is stored as the button turns it, so a quit straight after keeps it.
TEST_F(FightFrameTest, TheSpeedLevelIsSavedAtOnceAndComesBackAfterARestart) {
    gd().倍速档位 = 2;
    战斗场景* s = 开战();
    for (const int64_t level : {3, 1}) {
        tap(s->_倍速按钮);
        // The write is queued, so the file is read only after it has finished.
        save().等待写入();
        const Dictionary saved =
            engine::Json::parse_or_nil(read_user_file(SaveManager::分片路径(0, SaveManager::分片_设置))).as_dict();
        EXPECT_EQ(saved.get("speed_level"), Variant(level));
    }
    // Drops the state in memory, so the level read below has to come from the saved file.
    重启进程();
    save().加载全部(0);
    EXPECT_EQ(gd().倍速档位, 1);
}

TEST_F(FightFrameTest, TheExpandButtonOpensAndClosesTheFunctionPanel) {
    战斗场景* s = 开战();
    auto* expand = s->get_node_as<engine::Button>("UI层/中区/功能区/展开按钮");
    ASSERT_NE(expand, nullptr);
    EXPECT_FALSE(s->_功能面板->is_visible());
    tap(expand);
    EXPECT_TRUE(s->_功能面板->is_visible());
    EXPECT_EQ(expand->text(), "▼ 功能");
    tap(expand);
    EXPECT_FALSE(s->_功能面板->is_visible());
    // The flag is checked beside the visibility, because the next press depends on the two
    // agreeing.
    EXPECT_FALSE(s->_功能面板展开);
    EXPECT_EQ(expand->text(), "▶ 功能");
}

TEST_F(FightFrameTest, TheCounterTakesItsTotalOnceFromTheStageOrTheRift) {
    for (const bool rift : {false, true}) {
        战斗场景* s = 开战();
        战斗管理器* m = s->管理器();
        // Both counts are filled with different numbers, so the total shows which one was read: 17
        // in the rift, 12 on a stage.
        m->_在裂隙地图中 = rift;
        m->_裂隙怪物数量 = 17;
        m->怪物数量 = 12;
        // 0 stands for a total not yet known, which the next update fills in.
        s->_怪物总数 = 0;
        s->战斗辅助->更新怪物数量();
        const std::string total = rift ? "/17" : "/12";
        EXPECT_EQ(s->_怪物数量标签->text(), std::to_string(s->_查询存活敌人数量()) + total);
        // Neither count may be read again; a fresh reading would show /99.
        m->怪物数量 = m->_裂隙怪物数量 = 99;
        s->战斗辅助->更新怪物数量();
        EXPECT_NE(s->_怪物数量标签->text().find(total), std::string::npos) << "kept once known";
    }
}

TEST_F(FightFrameTest, AMonsterBeyondTheStagesCountRaisesTheTotalForGood) {
    战斗场景* s = 开战();
    quiet(s);
    s->管理器()->怪物数量 = 2;
    // Forgets the total taken when the fight opened, so it is taken again from the count of 2 set
    // above.
    s->_怪物总数 = 0;
    单位核心* a = monster(s, kHome + Vec2i(3, 0));
    monster(s, kHome + Vec2i(0, 3));
    frame();
    s->战斗辅助->更新怪物数量();
    EXPECT_EQ(s->_怪物数量标签->text(), "2/2");
    单位核心* chest = monster(s, kHome + Vec2i(-3, 0));  // the special event's monster
    frame();
    s->战斗辅助->更新怪物数量();
    EXPECT_EQ(s->_怪物数量标签->text(), "3/3");
    // Two of the three die, so the living drop to 1 while the raised total stays at 3.
    chest->当前生命 = a->当前生命 = 0;
    frame();
    s->战斗辅助->更新怪物数量();
    EXPECT_EQ(s->_怪物数量标签->text(), "1/3");
}

TEST(FightSupportAloneTest, WithoutItsRootTheQueryAnswersNothing) {
    战斗辅助 loose;
    EXPECT_EQ(loose._查询存活敌人数量(), 0);
    // The list starts with an entry, so an empty result shows that the query clears it even
    // without a root.
    std::vector<单位核心*> out{nullptr};
    loose._查询存活敌人({0, 0}, 3, out);
    EXPECT_TRUE(out.empty());
    loose._on_倍速按下();  // no root: nothing to change, no crash
    loose.更新怪物数量();
}

TEST_F(FightFrameTest, TheCounterAndTheFrameRateRefreshTwiceASecondInTheirColours) {
    战斗场景* s = 开战();
    struct Case {
        double dt;
        const char* text;
        Color colour;
    };
    for (const Case& c : {Case{1.0 / 20, "FPS: 20", Color(1.0f, 0.35f, 0.3f)}, Case{1.0 / 30, "FPS: 30", Color(1.0f, 0.85f, 0.3f)},
                          Case{1.0 / 64, "FPS: 64", Color(0.45f, 0.95f, 0.45f)}}) {
        // Emptied first, so any text found afterwards was written by this refresh.
        s->_怪物数量标签->set_text("");
        s->_fps_accum = 0.0;
        // The rate is frames over time, so both tallies restart together; an old frame count over
        // a new time would give a wrong rate.
        s->_fps_frames = 0;
        // Enough frames for half a second and one more against rounding: 11 at 1/20 s, 33 at 1/64
        // s.
        step(int(std::ceil(0.5 / c.dt)) + 1, c.dt);
        EXPECT_EQ(s->FPS标签->text(), c.text);
        EXPECT_EQ(s->FPS标签->get_theme_color("font_color"), c.colour) << c.text;
        EXPECT_NE(s->_怪物数量标签->text(), "") << "the counter with it";
    }
}

TEST_F(FightFrameTest, TheMapInfoNamesTheMapAndTheStageOfItsStages) {
    战斗场景* s = 开战();
    auto* info = s->get_node_as<engine::Label>("UI层/地图信息");
    ASSERT_NE(info, nullptr);
    const std::string name = gd().当前战斗关卡.get_string("名称");
    EXPECT_EQ(info->text(), name + " - 1/5") << "written at the fight start";
    struct Case {
        Dictionary map;
        int64_t stage;
        const char* text;
    };
    const Array three{Dictionary{}, Dictionary{}, Dictionary{}};
    for (const Case& c : {Case{Dictionary{{"名称", "异界"}, {"阶段", Array{}}}, 1, "异界 - 1/1"},
                          Case{Dictionary{{"阶段", three}}, 2, "??? - 2/3"},
                          Case{Dictionary{{"名称", "木桩"}}, 1, "木桩 - 1/1"}}) {
        gd().当前战斗关卡 = c.map;
        gd().当前关卡序号 = c.stage;
        s->战斗辅助->更新地图信息();
        EXPECT_EQ(info->text(), c.text);
    }
}

TEST_F(FightFrameTest, TheStonesCombatBonusesLastTheWholeFightUnderTheBuffs) {
    struct Case {
        double atk, def;
        double want_atk, want_def;
    };
    // A bonus of 0.2 gives a factor of 1.2, while -0.3 leaves it at 1.0: a negative value does not
    // weaken the hero.
    for (const Case& c : {Case{0.2, 0.5, 1.2, 1.5}, Case{-0.3, 0.0, 1.0, 1.0}}) {
        // Set before the fight opens, as the bonus is expected from its first checked frame.
        gd().当前地图修饰器 = Array{Dictionary{{"攻击加成", c.atk}, {"防御加成", c.def}}};
        战斗场景* s = 开战();
        主角* hero = s->当前主角();
        // Checked frame by frame, because a bonus written once could be lost when the buffs are
        // worked out again.
        for (int i = 0; i < 30; ++i) {
            frame();
            ASSERT_NEAR(hero->获取buff加成().get_float("atk"), c.want_atk, 1e-12) << "frame " << i;
            ASSERT_NEAR(hero->获取buff加成().get_float("def"), c.want_def, 1e-12) << "frame " << i;
        }
        // The buff multiplies the stone's bonus and does not add to it: 1.2 x 1.2 = 1.44, not 1.4.
        // In the second case it is 1.0 x 1.2.
        s->buff管理()->添加动态buff("攻击力", "百分比", 20, 5.0);
        frame();
        EXPECT_NEAR(hero->获取buff加成().get_float("atk"), c.want_atk * 1.2, 1e-12);
    }
    // The modifiers are global and would carry over into the next fight opened.
    gd().当前地图修饰器 = Array();
}

TEST_F(FightFrameTest, TheOrbsFollowARevivesAndARegenerationsLifeAndEveryChangeOfMp) {
    战斗场景* s = 开战();
    主角* hero = quiet(s);
    // Written straight to the field, so no event announces it and the orb has to notice the change
    // by itself.
    hero->当前生命 = 0;
    frame();
    ASSERT_EQ(s->血量文字->text().substr(0, 2), "0/");
    s->_on_复活();
    frame();
    const std::string full = std::to_string(hero->最大生命) + "/" + std::to_string(hero->最大生命);
    EXPECT_EQ(s->血量文字->text(), full) << "within one frame of the revive";
    EXPECT_DOUBLE_EQ(s->血球目标填充, 1.0);
    hero->当前生命 -= 10;  // no damage event
    frame();
    EXPECT_EQ(s->血量文字->text(), std::to_string(hero->最大生命 - 10) + "/" + std::to_string(hero->最大生命));
    gd().设置当前灵力(gd().当前灵力() - 7);
    frame();
    // Only the part before the slash is compared, which leaves the maximum out of this check.
    EXPECT_EQ(s->灵力文字->text().substr(0, s->灵力文字->text().find('/')), std::to_string(gd().当前灵力()));
}

TEST_F(FightFrameTest, TheOrbFillEasesToItsTargetAndSnapsAtTheEnd) {
    战斗场景* s = 开战();
    quiet(s);
    s->蓝球当前填充 = 1.0;
    s->蓝球目标填充 = 0.5;
    // 0.1 x 2.5 gives a weight of 0.25, so the fill covers a quarter of the gap from 1.0 to 0.5
    // and stands at 0.875.
    step(1, 0.1);
    EXPECT_NEAR(s->蓝球当前填充, 1.0 - 0.5 * 0.25, 1e-12) << "weight step x 2.5";
    EXPECT_DOUBLE_EQ(s->蓝球->fill_percent(), s->蓝球当前填充);
    advance(5.0);
    // Easing covers a share of the remaining gap each time and by itself only comes close. The
    // exact comparison holds because the fill is set to the target once it is near.
    EXPECT_EQ(s->蓝球当前填充, 0.5) << "snapped";
    EXPECT_EQ(s->蓝球->fill_percent(), 0.5);
}

}  // namespace
}  // namespace test
