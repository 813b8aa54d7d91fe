/*
 * Opens the unit gallery scene headless and checks what its units are doing after a fixed number
 * of frames. Both tests register the scene, open it in a tree of their own, and find monsters, the
 * boss, the pet and the loot by group. The expected counts belong to the frames chosen, because
 * the units keep acting and the loot leaves.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/掉落物.h"
#include "game/通用/替身图.h"
#include "game/演示/单位展示.h"

namespace {

TEST(UnitGallery, OneChasesOneIsStruckOneShoots) {
    单位展示::register_scene();
    engine::SceneTree tree;
    ASSERT_TRUE(tree.change_scene(单位展示::kSceneName));
    tree.step_frames(30);
    engine::Node* gallery = tree.current_scene();
    ASSERT_NE(gallery, nullptr);
    int chasing = 0, hurt = 0, ranged = 0;
    // Each condition adds 0 or 1, so the sums are counts of monsters. Group members of another
    // class fail the cast and are skipped.
    tree.for_each_in_group("enemy", [&](engine::Node* n) {
        auto* m = dynamic_cast<怪物通用脚本*>(n);
        if (!m) return;
        chasing += m->当前AI状态 == 怪物通用脚本::AI状态::追击;
        hurt += m->当前生命 < m->最大生命;
        ranged += m->攻击类型 == "远程" && m->当前AI状态 == 怪物通用脚本::AI状态::攻击;
    });
    EXPECT_EQ(chasing, 1);
    EXPECT_EQ(hurt, 1);
    EXPECT_EQ(ranged, 1);
    EXPECT_NE(gallery->get_node("敌人投射物"), nullptr);
    // The boss among them closes in, wounded into the bar's middle band.
    ASSERT_EQ(tree.group_size("boss"), 1u);
    auto* boss = dynamic_cast<怪物_boss*>(tree.first_node_in_group("boss"));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->当前AI状态, 怪物_boss::AI状态::追击);
    EXPECT_EQ(boss->血条文字()->text(), "55%");
    // His pet keeps beside him.
    战斗灵宠* pet = nullptr;
    tree.for_each_in_group("pet", [&](engine::Node* n) { pet = dynamic_cast<战斗灵宠*>(n); });
    ASSERT_NE(pet, nullptr);
    单位核心* hero = pet->跟随目标.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_LE(pet->position().distance_to(hero->position()), pet->跟随触发距离);
    EXPECT_EQ(pet->名字标签()->text(), "麒麟");
}

TEST(UnitGallery, ShowsTheSpecialMonstersAndLootThatFliesToTheHero) {
    单位展示::register_scene();
    engine::SceneTree tree;
    ASSERT_TRUE(tree.change_scene(单位展示::kSceneName));
    // The loot has to be counted before it takes off: at frame 50 six pieces still lie there, and
    // at frame 90 none is left in the group.
    tree.step_frames(50);
    int motifs = 0;
    tree.for_each_in_group("enemy", [&](engine::Node* n) {
        auto* m = dynamic_cast<怪物通用脚本*>(n);
        // The chain stops at the first null, so a member of another class or one without a picture
        // adds 0.
        motifs += m && m->图片节点() && m->图片节点()->图案() != 替身图::图案::无;
    });
    EXPECT_EQ(motifs, 3);
    int lying = 0, beams = 0;
    tree.for_each_in_group("掉落物", [&](engine::Node* n) {
        auto* d = static_cast<掉落物*>(n);
        lying += !d->_自动飞行已启动;
        beams += d->光束显示中();
    });
    EXPECT_EQ(lying, 6);
    EXPECT_EQ(beams, 4);  // a yellow relic and the revival stone show none
    tree.step_frames(40);
    int left = 0;
    tree.for_each_in_group("掉落物", [&](engine::Node*) { ++left; });
    EXPECT_EQ(left, 0);
}

}  // namespace
