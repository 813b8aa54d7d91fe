/*
 * Runs real fights to check how an orb passive in an equipped slot becomes an orb effect node
 * under the hero. SetUp equips the passive before a test calls 开战, because the fight start is what
 * creates the node. The tests then read its values, let an orb hit a monster, apply the effects
 * again, and swap in a passive without orbs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/护灵珠效果.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/首关战斗Fixture.h"

using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

// The real fight of map 1 with the shipped orb passive "御灵诀" in slot 2 (no art is shipped).
class FightOrbTest : public 首关战斗Fixture {
protected:
    FightOrbTest() : 首关战斗Fixture({.倍速档位 = 0}) {}
    void SetUp() override {
        首关战斗Fixture::SetUp();
        // The shipped skill table.
        const engine::JsonReadResult table_file = engine::Resources::read_json("数据/功法.json");
        for (const Variant& v : table_file.value.dict_ref().get_array("skills"))
            if (v.is_dict() && v.dict_ref().get_string("id") == "passive_003") passive = v.dict_ref().duplicate(true);
        while (gd().已装备功法.size() < 3) gd().已装备功法.push_back(Dictionary());
        gd().已装备功法[2] = passive;
    }
    static 护灵珠效果* orbs_of(主角* hero) {
        // Null for a missing hero, a missing node or a node of another type, so one check covers
        // them.
        return hero != nullptr ? dynamic_cast<护灵珠效果*>(hero->get_node(护灵珠效果::节点名)) : nullptr;
    }
    Dictionary passive;
};

TEST_F(FightOrbTest, TheShippedOrbPassiveGivesTheHeroTwoGlowingOrbsThatHurt) {
    ASSERT_EQ(passive.get_string("name"), "御灵诀");
    战斗场景* s = 开战(2);
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    护灵珠效果* o = orbs_of(hero);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->灵珠个数(), 2u);
    EXPECT_EQ(o->攻击模式, "static");
    EXPECT_DOUBLE_EQ(o->旋转速度, 0.8);
    EXPECT_DOUBLE_EQ(o->伤害倍率, 0.3);
    EXPECT_DOUBLE_EQ(o->旋转半径, 60.0);
    // The picture is missing: the passive's stand-in colour, as on its bar icon.
    EXPECT_EQ(o->_灵珠精灵[0]->texture(), 护灵珠效果::替身纹理(战斗技能::替身图标颜色(2)));

    单位核心* m = nullptr;
    // Ends with the last living monster of the list; which one it is does not matter.
    for (单位核心* u : *s->管理器()->怪物列表)
        if (u != nullptr && u->存活()) m = u;
    ASSERT_NE(m, nullptr);
    // Standing still, it cannot walk off the orb's path before the hit.
    m->移动速度 = 0;
    const int64_t life = m->当前生命;
    // On the orb's path: the orb's circle point where it stands now.
    m->set_global_position(hero->global_position() + o->灵珠位置(0));
    frame(3);
    EXPECT_LT(m->当前生命, life);
}

TEST_F(FightOrbTest, ApplyingTheEffectsAgainLeavesOneOrbNodeUnderItsName) {
    战斗场景* s = 开战(2);
    主角* hero = s->当前主角();
    ASSERT_NE(orbs_of(hero), nullptr);
    s->技能模块()->应用功法效果();
    s->技能模块()->应用功法效果();
    frame();
    // Counts by prefix, so a second node that got a suffix to keep names unique would be noticed
    // too.
    int n = 0;
    for (engine::Node* c : hero->children()) n += c->name().starts_with("护灵珠效果") ? 1 : 0;
    EXPECT_EQ(n, 1);
    EXPECT_NE(orbs_of(hero), nullptr);
}

TEST_F(FightOrbTest, APassiveWithoutOrbsMakesNone) {
    // Replaces the orb passive from SetUp before the fight starts; its effects hold regeneration
    // only.
    gd().已装备功法[2] = Dictionary{{"id", "p"}, {"name", "吐纳"}, {"level", 1},
                                    {"effects", Dictionary{{"type", "passive"}, {"hp_regen", 5}}}};
    战斗场景* s = 开战(2);
    EXPECT_EQ(orbs_of(s->当前主角()), nullptr);
}

}  // namespace
}  // namespace test
