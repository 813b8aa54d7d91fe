/*
 * Checks which cell the battle manager gives the hero's pet and how the new pet is wired to the
 * rest of the fight. The fixture builds a walled grid, adds a manager, steps the tree once and
 * then hands the manager that grid. Most tests place a hero, call the spawn method with a layer
 * path and a record, and read the result back through the manager's pet reference, the "pet" group
 * and the grid's occupancy. The cell choice is a static function of grid and hero cell, so it is
 * also tested alone against hand-placed walls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Vec2i;

namespace test {
namespace {

class PetPlacementTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        // The dummy room: a walled 10 x 10 rectangle.
        grid->生成简单网格(10, 10);
        mgr = scene->add_child(new 战斗管理器());
        step();
        // Assigned after the step, so this shared grid is the one in force when a test body
        // starts.
        mgr->网格数据 = grid;
    }
    主角* hero_at(Vec2i cell) {
        h = place(new 主角(), cell);
        mgr->主角 = h;
        return h;
    }
    // Collects through the group, so a second pet that the manager did not keep a reference to
    // would show up here.
    std::vector<战斗灵宠*> pets() {
        std::vector<战斗灵宠*> out;
        tree().for_each_in_group("pet", [&](engine::Node* n) { out.push_back(dynamic_cast<战斗灵宠*>(n)); });
        return out;
    }
    static Dictionary record() { return Dictionary{{"name", "灵狐"}, {"quality", "白色"}, {"attack_type", "attack"}}; }

    战斗管理器* mgr = nullptr;
    主角* h = nullptr;
};

TEST_F(PetPlacementTest, TheFirstPassableOfFiveCellsRoundTheHero) {
    using T = 格子类型;
    struct Case {
        const char* what;
        Vec2i hero;
        std::vector<Vec2i> walls;
        Vec2i expected;
    };
    // The order tried is left, above, below, up-left, down-left. Each wall row blocks one more
    // cell than the row before, so the answer moves on by one place.
    const Case cases[] = {
        {"left of him", {5, 5}, {}, {4, 5}},
        {"against the left wall: above", {1, 5}, {}, {1, 4}},
        {"left and above walled: below", {1, 1}, {}, {1, 2}},
        {"then up-left", {5, 5}, {{4, 5}, {5, 4}, {5, 6}}, {4, 4}},
        {"then down-left", {5, 5}, {{4, 5}, {5, 4}, {5, 6}, {4, 4}}, {4, 6}},
        {"none passable (the right side does not count): left all the same", {5, 5}, {{4, 5}, {5, 4}, {5, 6}, {4, 4}, {4, 6}}, {4, 5}},
        {"off the map counts as not passable", {0, 0}, {}, {-1, 0}},
    };
    for (const Case& c : cases) {
        // Rebuilt per case, or the walls of the previous row would carry over.
        grid->生成简单网格(10, 10);
        for (Vec2i w : c.walls) grid->设置类型(w, T::障碍);
        EXPECT_EQ(战斗管理器::_灵宠格子(*grid, c.hero), c.expected) << c.what;
    }
    // Occupancy plays no part: a monster on the cell left of him does not move the pet.
    grid->生成简单网格(10, 10);
    monster({4, 5});
    EXPECT_EQ(战斗管理器::_灵宠格子(*grid, {5, 5}), Vec2i(4, 5));
}

TEST_F(PetPlacementTest, InTheDummyRoomThePetStandsLeftOfTheHero) {
    hero_at(mgr->_找左侧空格子());
    ASSERT_EQ(h->当前格子, Vec2i(5, 5));
    mgr->_生成灵宠_带数据("../角色层", record());
    auto* pet = dynamic_cast<战斗灵宠*>(mgr->灵宠实例.get());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pets(), std::vector<战斗灵宠*>{pet});
    EXPECT_EQ(pet->parent(), layer);
    EXPECT_EQ(pet->当前格子, Vec2i(4, 5));
    EXPECT_EQ(pet->position(), GridData::格子转世界({4, 5}));
    EXPECT_EQ(grid->获取单位({4, 5}), pet);
    EXPECT_EQ(pet->网格数据, grid);
    EXPECT_EQ(pet->跟随目标.get(), h);
    EXPECT_EQ(pet->灵宠数据.get_string("name"), "灵狐");
    EXPECT_EQ(pet->攻击类型, "attack");
    // The manager's own list object: a monster added later is hunted.
    EXPECT_EQ(pet->怪物列表.get(), mgr->怪物列表.get());
    auto* late = monster({8, 8});
    mgr->怪物列表->添加(late);
    step();
    EXPECT_EQ(pet->攻击目标.get(), late);
}

TEST_F(PetPlacementTest, NoPetWithoutAHeroARecordOrTheLayer) {
    mgr->_生成灵宠_带数据("../角色层", record());  // no hero yet
    hero_at({5, 5});
    mgr->_生成灵宠_带数据("../角色层", Dictionary());
    mgr->_生成灵宠_带数据("../没有这层", record());
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "角色层未找到"));
    // A step before counting, so a pet whose entry into the tree was deferred would still be
    // noticed.
    step();
    EXPECT_TRUE(pets().empty());
    EXPECT_EQ(mgr->灵宠实例.get(), nullptr);
    EXPECT_EQ(grid->获取占用者({4, 5}), nullptr);
}

TEST_F(PetPlacementTest, TheCurrentPetRecordOfTheGameStateIsPlacedAsItIs) {
    hero_at({5, 5});
    gd().设置跟随灵宠(gd().获取灵宠配置("pet_qilin"));
    // An empty record spawns nothing, so this guard separates a failed lookup from a failed spawn.
    ASSERT_FALSE(gd().当前灵宠.empty());
    mgr->_生成灵宠_带数据(mgr->角色层路径, gd().当前灵宠);
    auto* pet = dynamic_cast<战斗灵宠*>(mgr->灵宠实例.get());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->名字标签()->text(), "麒麟");
    EXPECT_EQ(pet->攻击力, 300);
    EXPECT_EQ(pet->技能列表.size(), 2u);
}

}  // namespace
}  // namespace test
