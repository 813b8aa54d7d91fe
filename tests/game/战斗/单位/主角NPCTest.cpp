// The hero beside an NPC, from each of its four sides: the NPC stops him walking into its body,
// never walking out of it or along it, also when he was left overlapping it; straight at it a
// little off its centre he glides round its edge.
#include <gtest/gtest.h>

#include <cmath>

#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

class HeroBesideNpcTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        hero = place(new 主角(), {4, 4});
        PlayerData::全部属性 a;
        a.攻击力最小值 = a.攻击力最大值 = 100;
        a.移动速度 = gd().玩家.基础速度;
        hero->_固定属性(a);
        hero->当前生命 = hero->最大生命 = 1000;
        // The hub's NPC: side 2, the radius of its default scale.
        npc = place(new 替身单位(单位核心::单位 | 单位核心::NPC, 2, 48.96), {10, 10});
        need = hero->获取碰撞半径() + npc->获取碰撞半径();
        step();
    }
    // The hero steered as the hub steers him, for some frames.
    void walk(Vec2 dir, int frames) {
        hero->设置移动方向(dir);
        step(frames);
        hero->设置移动方向({});
    }
    double gap() const { return (hero->position() - npc->position()).length(); }

    主角* hero = nullptr;
    替身单位* npc = nullptr;
    double need = 0;
};

struct Side {
    const char* name;
    Vec2 out;  // from the NPC towards the hero
};
constexpr Side kSides[] = {{"left", {-1, 0}}, {"right", {1, 0}}, {"above", {0, -1}}, {"below", {0, 1}}};

TEST_F(HeroBesideNpcTest, FromEachSideTouchingOrOverlappingHeWalksOutAndAlongWithinAFewFrames) {
    ASSERT_GT(need, 48.96);
    for (const Side& side : kSides) {
        for (const double at : {1.0, 0.6, 0.2}) {  // touching, overlapping, deep inside
            const Vec2 tangent{-side.out.y, side.out.x};
            const Vec2 place_at = npc->position() + side.out * (need * at + (at == 1.0 ? 0.5 : 0.0));
            const std::string what = std::string(side.name) + " at " + std::to_string(at);

            hero->set_position(place_at);
            walk(side.out, 3);
            EXPECT_GT(gap(), (place_at - npc->position()).length() + 10) << what << ": out";

            for (const double sign : {1.0, -1.0}) {
                hero->set_position(place_at);
                walk(tangent * sign, 3);
                const Vec2 moved = hero->position() - place_at;
                EXPECT_GT(moved.dot(tangent * sign), 10.0) << what << ": along " << sign;
            }

            // Into the body: never closer than where he stood (a touching hero stays touching).
            hero->set_position(place_at);
            const double before = gap();
            walk(side.out * -1.0, 10);
            EXPECT_GE(gap(), std::min(before, need) - 1e-6) << what << ": into";
        }
    }
}

TEST_F(HeroBesideNpcTest, StraightAtItOffCentreHeGlidesRoundAndGoesOn) {
    // From above, 12 px to the right of its centre, walking down.
    hero->set_position(npc->position() + Vec2{12, -need - 40});
    walk({0, 1}, 90);
    EXPECT_GT(hero->position().y, npc->position().y + 20) << "he stayed pressed against the NPC";
    EXPECT_GE(gap(), need - 1e-6);
    // Dead on its centre there is no side to glide to: he stops at its edge.
    hero->set_position(npc->position() + Vec2{0, -need - 40});
    walk({0, 1}, 60);
    EXPECT_NEAR(gap(), need, 272.0 * kFrame);
    EXPECT_LT(hero->position().y, npc->position().y);
}

}  // namespace
}  // namespace test
