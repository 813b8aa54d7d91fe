/*
 * Checks the two single-monster rooms of the 战斗管理器: the training dummy and the world boss. The
 * fixture builds a small scene, and start() sets the mode flags and state before calling the
 * room's opening method, which creates grid, hero and monster. Tests then step or advance time and
 * read the manager, the units and the recorded events. The mode flags sit in the shared game data,
 * so they also govern what later frames do. Neither monster loses life, so the outcome depends on
 * the mode and on the hero.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"

using engine::Dictionary;
using engine::Vec2i;

namespace test {
namespace {

class RoomFightTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        // Renderer, camera and label are in the scene before the manager joins it and before the
        // first frame runs.
        renderer = scene->add_child(new 网格渲染器("网格渲染器"));
        camera = scene->add_child(new 战斗相机());
        camera->set_name("相机");
        scene->add_child(new engine::Node("UI层"))->add_child(new engine::Label("战斗信息"));
        mgr = scene->add_child(new 战斗管理器());
        gd().自动普攻开关 = false;
        step();
        // Recording begins after the first frame, so the counts in the tests start with the room
        // itself.
        record_events("战斗加载完毕");
        record_events("战斗结束");
    }
    // As the fight start leaves it before handing over.
    void start(bool dummy) {
        // The two modes exclude each other, and both are written each time so that a test can open
        // one room after the other.
        gd().木桩测试模式 = dummy;
        gd().世界Boss模式 = !dummy;
        mgr->当前状态 = 战斗管理器::进行中;
        if (dummy) mgr->_开始木桩测试();
        else mgr->_开始世界Boss();
    }
    // The list can hold null entries, hence the check before the flag is read. The result is null
    // when no unit carries the flag.
    怪物通用脚本* the_dummy() {
        for (单位核心* u : *mgr->怪物列表)
            if (u && u->标记值().is_wooden_dummy) return static_cast<怪物通用脚本*>(u);
        return nullptr;
    }
    网格渲染器* renderer = nullptr;
    战斗相机* camera = nullptr;
    战斗管理器* mgr = nullptr;
};

TEST(DummyDefence, ByStrengthLevel) {
    // Levels of 0 and below give no defence. Above that the steps widen, 8, 10, 13, so doubling
    // level 10 to 20 more than triples 47 to 148.
    const std::pair<int64_t, int64_t> table[] = {{-1, 0}, {0, 0}, {1, 8},    {2, 10},    {3, 13},
                                                 {5, 20}, {10, 47}, {20, 148}, {50, 1050}, {100, 5989}};
    for (const auto& [level, defence] : table) EXPECT_EQ(战斗管理器::_计算木桩防御(level), defence) << level;
}

TEST_F(RoomFightTest, TheDummyRoomHoldsHeroPetAndDummyOnTheirCells) {
    gd().设置跟随灵宠(gd().获取灵宠配置("pet_fox"));
    gd().木桩强度等级 = 10;
    start(true);
    ASSERT_NE(mgr->网格数据, nullptr);
    EXPECT_EQ(mgr->网格数据->网格宽度, 10);
    // The hero stands at half the room's size: (5, 5) here, and (8, 8) in the 16 x 16 world boss
    // room.
    EXPECT_EQ(mgr->网格数据->网格高度, 10);
    EXPECT_EQ(renderer->网格数据, mgr->网格数据);
    EXPECT_EQ(renderer->当前地形, "地穴");
    主角* h = mgr->主角.get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->parent(), layer);
    EXPECT_EQ(h->当前格子, Vec2i(5, 5));
    // The hero's death signal is connected but the dummy's is not, so the dummy cannot start the
    // handling of a kill.
    EXPECT_TRUE(h->死亡.has_connections());
    EXPECT_EQ(camera->跟随目标(), h);
    auto* pet = dynamic_cast<战斗灵宠*>(mgr->灵宠实例.get());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->当前格子, Vec2i(4, 5));
    EXPECT_TRUE(logs().contains("[战斗管理器] 木桩测试：灵宠已出战: 灵狐"));
    auto* dummy = the_dummy();
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(mgr->怪物列表->size(), 1u);
    // Beside the hero on the side the pet leaves free, on floor and within his one-cell reach.
    EXPECT_EQ(dummy->当前格子, Vec2i(6, 5));
    EXPECT_TRUE(mgr->网格数据->是否可通行(dummy->当前格子));
    EXPECT_NE(dummy->当前格子, pet->当前格子);
    EXPECT_EQ(dummy->单位名称, "测试木桩");
    EXPECT_EQ(dummy->名字标签()->text(), "测试木桩");
    EXPECT_EQ(dummy->当前生命, 999999999);
    // Strength level 10 gives 47, as in the defence table above.
    EXPECT_EQ(dummy->防御力, 47);
    EXPECT_EQ(dummy->阵营, 1);
    EXPECT_FALSE(dummy->死亡.has_connections());
    EXPECT_EQ(dummy->图片节点()->图案(), 替身图::图案::木桩);  // no image ships: a wooden post
    EXPECT_TRUE(logs().contains("[战斗管理器] 木桩已生成: 格子=(6, 5), 防御=47"));
    EXPECT_FALSE(mgr->_生成中);
    // The event waits for the next frame, although the room is already complete and 生成中 has been
    // cleared.
    EXPECT_EQ(event_count("战斗加载完毕"), 0u);  // deferred
    step();
    EXPECT_EQ(event_count("战斗加载完毕"), 1u);
}

TEST(DummyCell, BesideTheHeroOnFloorAndNeverOnThePetsCell) {
    GridData grid;
    grid.生成简单网格(10, 10);
    struct Case {
        Vec2i hero, dummy;
    };
    // The cell at x + 1 is taken when it is floor. From (8, 5) that would be (9, 5) on the border,
    // so y + 1 is used; in the corner (8, 8) both are border cells and y - 1 remains.
    const Case cases[] = {{{5, 5}, {6, 5}}, {{8, 5}, {8, 6}}, {{1, 1}, {2, 1}}, {{8, 8}, {8, 7}}};
    for (const Case& c : cases) {
        const Vec2i cell = 战斗管理器::_木桩格子(grid, c.hero);
        EXPECT_EQ(cell, c.dummy) << c.hero.x << "," << c.hero.y;
        EXPECT_TRUE(grid.是否可通行(cell));
        EXPECT_NE(cell, 战斗管理器::_灵宠格子(grid, c.hero));
        // The larger of the two axis distances is at most 1, so the dummy is a direct neighbour of
        // the hero.
        EXPECT_LE(std::max(std::abs(cell.x - c.hero.x), std::abs(cell.y - c.hero.y)), 1);
    }
}

TEST_F(RoomFightTest, TheDummyNeverFallsMovesOrHitsAndNothingEndsTheFight) {
    start(true);
    主角* h = mgr->主角.get();
    auto* dummy = the_dummy();
    ASSERT_NE(dummy, nullptr);
    record_events("角色受伤");
    for (int i = 0; i < 5; ++i) dummy->受到伤害(123456);
    EXPECT_EQ(dummy->当前生命, 999999999);
    // Each hit is still announced although no life is lost, so listeners to the damage event see
    // it.
    EXPECT_EQ(event_count("角色受伤"), 5u);
    const int64_t life = h->当前生命;
    const Vec2i cell = dummy->当前格子;
    advance(3.0);
    EXPECT_EQ(dummy->当前格子, cell);
    EXPECT_GE(h->当前生命, life);  // he only heals
    // In dummy mode even a hero without life does not end the fight.
    h->当前生命 = 0;
    advance(1.0);
    EXPECT_EQ(event_count("战斗结束"), 0u);
}

TEST_F(RoomFightTest, TheWorldBossRoomHasACloserViewAndABossThatCannotDie) {
    gd().设置等级(37);
    start(true);
    const double z_dummy = camera->zoom().x;
    // The first room serves as the zoom reference and must be gone before the second opens.
    // queue_free leaves the child list intact during the loop; the step then removes the units.
    for (engine::Node* n : layer->children()) n->queue_free();
    step();
    start(false);
    EXPECT_EQ(mgr->网格数据->网格宽度, 16);
    EXPECT_EQ(mgr->网格数据->网格高度, 16);
    EXPECT_EQ(mgr->主角.get()->当前格子, Vec2i(8, 8));
    // The view is 11 / 8 = 1.375 times as close as in the dummy room.
    EXPECT_NEAR(camera->zoom().x / z_dummy, 11.0 / 8.0, 1e-9);
    auto* boss = dynamic_cast<怪物_boss*>(mgr->Boss实例.get());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(mgr->怪物列表->size(), 1u);
    EXPECT_EQ(boss->当前生命, 999999999);
    EXPECT_EQ(boss->最大生命, 999999999);
    EXPECT_EQ(boss->单位名称, "世界Boss");
    EXPECT_EQ(boss->获取标记("level").as_int(), 37);
    // Both map bounds are pinned to the hero's level, which gives the boss level 37 as well.
    EXPECT_EQ(mgr->地图等级下限, 37);
    EXPECT_EQ(mgr->地图等级上限, 37);
    EXPECT_TRUE(boss->标记值().is_world_boss);
    boss->受到伤害(1000000);
    EXPECT_EQ(boss->当前生命, 999999999);
}

// The fight HUD's monster counter takes its total from the manager: each room holds one
// monster, whatever count the last stage drew.
TEST_F(RoomFightTest, EachRoomCountsItsOneMonster) {
    for (const bool dummy : {true, false}) {
        SCOPED_TRACE(dummy ? "dummy" : "world boss");
        // A leftover count of 7 is set before each room, so neither passes thanks to the other's
        // reset.
        mgr->怪物数量 = 7;
        start(dummy);
        EXPECT_EQ(mgr->怪物列表->size(), 1u);
        EXPECT_EQ(mgr->怪物数量, 1);
        for (engine::Node* n : layer->children()) n->queue_free();
        step();
    }
}

TEST_F(RoomFightTest, TheBuiltInRecordDoublesTheBossAttack) {
    gd().世界Boss模式 = true;
    // The spawn methods are called directly here, so the grid, hero and tables that opening a room
    // would provide are set by hand.
    mgr->网格数据 = grid;
    mgr->主角 = place(new 主角(), {10, 10});
    mgr->_加载怪物配置();
    engine::Random::seed(7);
    mgr->_生成Boss(Dictionary());
    auto* plain = dynamic_cast<怪物_boss*>(mgr->Boss实例.get());
    ASSERT_NE(plain, nullptr);
    // The values are copied before the unit is freed. Clearing the list then drops the pointer to
    // it.
    const int64_t lo = plain->攻击力最小值, hi = plain->攻击力最大值;
    plain->free();
    mgr->怪物列表->clear();
    // The same seed repeats the draws of the ordinary boss, so the record's attack factor of 2.0
    // is the whole difference and the comparison can be exact.
    engine::Random::seed(7);
    mgr->_生成世界Boss实体(Dictionary{{"名称", "世界Boss"}, {"生命倍率", 10.0}, {"攻击倍率", 2.0}, {"贴图", ""}});
    auto* boss = dynamic_cast<怪物_boss*>(mgr->Boss实例.get());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->攻击力最小值, lo * 2);
    EXPECT_EQ(boss->攻击力最大值, hi * 2);
    EXPECT_TRUE(logs().contains("生命=∞"));
}

TEST_F(RoomFightTest, WithoutBossesTheRoomHoldsTheHeroAlone) {
    mgr->网格数据 = grid;
    mgr->主角 = place(new 主角(), {10, 10});
    mgr->_加载怪物配置();
    // The list is emptied after loading, which would otherwise fill it, and the stage is cleared
    // so that it cannot name a boss either.
    mgr->Boss列表 = engine::Array();
    gd().当前战斗关卡 = Dictionary();
    mgr->_生成世界Boss实体(Dictionary());
    EXPECT_EQ(mgr->Boss实例.get(), nullptr);
    EXPECT_TRUE(mgr->怪物列表->empty());
    EXPECT_TRUE(logs().contains(engine::LogChannel::ERROR, "[战斗管理器] 世界Boss生成失败"));
}

TEST_F(RoomFightTest, TheHerosDeathEndsTheWorldBossFight) {
    start(false);
    主角* h = mgr->主角.get();
    advance(1.0);
    EXPECT_EQ(event_count("战斗结束"), 0u);
    // Life is set directly, without a hit, so the manager has to notice the death while time
    // advances.
    h->当前生命 = 0;
    advance(0.4);
    ASSERT_EQ(event_count("战斗结束"), 1u);
    const Dictionary payload = events("战斗结束").front().as_dict();
    EXPECT_EQ(payload.get_string("结果"), "结束");
    EXPECT_TRUE(payload.get("世界Boss", false).as_bool());
    // The event reports 结束 while the manager's own state becomes 失败.
    EXPECT_EQ(mgr->当前状态, 战斗管理器::失败);
    EXPECT_TRUE(logs().contains("[世界Boss] 主角死亡，当前生命=0，挑战结束"));
    // Further time with the hero still at 0 must not send the event again.
    advance(1.0);
    EXPECT_EQ(event_count("战斗结束"), 1u);
}

}  // namespace
}  // namespace test
