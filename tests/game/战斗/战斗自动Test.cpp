#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/ui/RichTextLabel.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/战斗自动.h"
#include "game/战斗/战斗辅助.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/首关战斗Fixture.h"

using engine::Array;
using engine::Variant;
using engine::Dictionary;
using engine::Vec2i;

namespace test {
namespace {

int manhattan(Vec2i a, Vec2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// A skill of the shipped skill table, as the skill screens equip it; {} when absent.
Dictionary skill_record(std::string_view id) {
    const engine::JsonReadResult r = engine::Resources::read_json("数据/功法.json");
    if (!r.ok() || !r.value.is_dict()) return {};
    for (const engine::Variant& e : r.value.dict_ref().get_array("skills"))
        if (e.is_dict() && e.dict_ref().get_string("id") == id) return e.dict_ref().duplicate(true);
    return {};
}

// Slot 1 holds the skill, unlocked.
void equip_active(GlobalData& gd, const Dictionary& skill) {
    gd.已装备功法 = Array{Dictionary(), skill, Dictionary(), Dictionary()};
    gd.已解锁功法ID.set(skill.get_string("id"), true);
}

// A fight root outside the tree (no fight starts) whose battle manager knows a hero and the
// monsters placed on the fixture's walled 20 x 20 room; auto play is stepped by hand, one
// call a frame, as the fight's frame calls it.
class AutoBattleTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        root = std::make_unique<战斗场景>();
        auto_ = root->战斗自动;
        root->战斗辅助->缓存战斗日志引用();
        root->_自动战斗开关 = true;
    }
    void TearDown() override {
        root.reset();
        单位测试夹具::TearDown();
    }
    主角* hero_at(Vec2i cell, int64_t range) {
        h = place(new 主角(), cell);
        h->攻击范围 = range;
        root->管理器()->主角 = h;
        return h;
    }
    怪物通用脚本* enemy(Vec2i cell) {
        怪物通用脚本* m = monster(cell);
        root->管理器()->怪物列表->添加(m);
        return m;
    }
    void walls(std::initializer_list<Vec2i> cells) {
        for (Vec2i c : cells) grid->设置类型(c, 格子类型::障碍);
    }
    // The 16 cells two rings round c: the ring-1 cells inside stay free but out of reach.
    void pocket(Vec2i c) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (std::max(std::abs(dx), std::abs(dy)) == 2) grid->设置类型({c.x + dx, c.y + dy}, 格子类型::障碍);
    }
    void play(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            auto_->处理自动战斗(kFrame);
            step();
        }
    }
    std::string log_text() { return root->_日志内容 ? root->_日志内容->text() : std::string(); }

    std::unique_ptr<战斗场景> root;
    战斗自动* auto_ = nullptr;
    主角* h = nullptr;
};

TEST_F(AutoBattleTest, TheAttackPositionIsTheNearestFreeReachableCellWithinRange) {
    struct Case {
        const char* what;
        Vec2i hero, target;
        int64_t range;
        std::vector<Vec2i> walls, others;
        Vec2i expected;
        int searches;
    };
    const Case cases[] = {
        {"straight ahead", {2, 10}, {10, 10}, 1, {}, {}, {9, 10}, 1},
        {"range 2 stops two short", {2, 10}, {10, 10}, 2, {}, {}, {8, 10}, 1},
        {"within range on both axes: no move", {5, 5}, {8, 8}, 3, {}, {}, {0, 0}, 0},
        {"an occupied cell is passed over", {2, 10}, {10, 10}, 1, {}, {{9, 10}}, {9, 9}, 1},
        {"walled in: nowhere to stand", {2, 10}, {10, 10}, 1,
         {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {10, 11}, {11, 9}, {11, 10}, {11, 11}}, {}, {0, 0}, 0},
        // (9, 10) is free but sealed off; the next nearest free cells are on the far side.
        {"an unreachable nearest cell gives way", {2, 10}, {10, 10}, 1,
         {{8, 9}, {8, 10}, {8, 11}, {9, 9}, {9, 11}}, {}, {10, 9}, 2},
    };
    for (const Case& c : cases) {
        grid->生成简单网格(20, 20);
        walls({});
        for (Vec2i w : c.walls) grid->设置类型(w, 格子类型::障碍);
        主角* hero = hero_at(c.hero, c.range);
        怪物通用脚本* m = enemy(c.target);
        std::vector<怪物通用脚本*> others;
        for (Vec2i o : c.others) others.push_back(monster(o));
        EXPECT_EQ(auto_->_寻找攻击位(*hero, *m, c.range), c.expected) << c.what;
        EXPECT_EQ(auto_->上次寻路次数(), c.searches) << c.what;
        hero->queue_free();
        m->queue_free();
        for (auto* o : others) o->queue_free();
        root->管理器()->怪物列表->clear();
        step();
    }
    // Nothing reachable: every candidate is asked, and the nearest is the answer.
    grid->生成简单网格(20, 20);
    pocket({10, 10});
    主角* hero = hero_at({3, 3}, 1);
    EXPECT_EQ(auto_->_寻找攻击位(*hero, *enemy({10, 10}), 1), Vec2i(9, 9));
    EXPECT_EQ(auto_->上次寻路次数(), 8);
}

TEST_F(AutoBattleTest, TheHeroWalksToTheNearestMonsterAndStopsInRange) {
    hero_at({2, 10}, 1);
    enemy({16, 3});                        // farther: 21 cells
    怪物通用脚本* near = enemy({8, 10});   // 6 cells
    auto_->处理自动战斗(kFrame);
    ASSERT_FALSE(root->_自动战斗路径.empty());
    EXPECT_EQ(root->_自动战斗路径.back(), Vec2i(7, 10));
    play(8.0);
    EXPECT_LE(manhattan(h->当前格子, near->当前格子), 1);
    EXPECT_TRUE(root->_自动战斗路径.empty());
    EXPECT_FALSE(h->是否正在移动);
    // The nearest dies: the next is sought.
    near->当前生命 = 0;
    play(0.6);
    ASSERT_FALSE(root->_自动战斗路径.empty());
    EXPECT_LE(std::max(std::abs(root->_自动战斗路径.back().x - 16), std::abs(root->_自动战斗路径.back().y - 3)), 1);
}

TEST_F(AutoBattleTest, HeldKeysOrADragWinAndThePathWaitsForTheirRelease) {
    hero_at({2, 10}, 1);
    enemy({14, 10});
    play(0.5);
    const std::vector<Vec2i> path = root->_自动战斗路径;
    const int64_t index = root->_自动战斗路点索引;
    ASSERT_FALSE(path.empty());
    const engine::Vec2 at = h->position();
    root->_wasd_held = {true, false, false, true};  // W and D
    EXPECT_EQ(auto_->_计算移动方向(), engine::Vec2(1, -1));
    play(1.0);
    root->_wasd_held = {};
    root->_手势触摸索引 = 0;
    play(1.0);
    EXPECT_EQ(h->position(), at);  // auto battle moved him not at all
    EXPECT_EQ(root->_自动战斗路径, path);
    EXPECT_EQ(root->_自动战斗路点索引, index);
    root->_手势触摸索引 = -1;
    play(0.5);
    EXPECT_GT(h->position().x, at.x);
}

TEST_F(AutoBattleTest, InRangeOnBothAxesButNotByStepsNoPlanIsMadeAndThePathStays) {
    hero_at({5, 5}, 3);
    enemy({8, 8});  // 6 steps away, 3 on each axis
    root->_自动战斗路径 = {{4, 5}, {3, 5}};
    auto_->处理自动战斗(kFrame);
    EXPECT_EQ(auto_->上次寻路次数(), 0);
    EXPECT_EQ(root->_自动战斗路径, (std::vector<Vec2i>{{4, 5}, {3, 5}}));
}

TEST_F(AutoBattleTest, AnUnreachableAttackPositionIsPlannedAgainEveryFrame) {
    pocket({10, 10});
    hero_at({3, 3}, 1);
    enemy({10, 10});
    root->_自动战斗路径 = {{4, 3}};
    auto_->处理自动战斗(kFrame);
    EXPECT_EQ(logs().count("[自动战斗] 寻路失败: 主角=(3, 3) → 目标=(9, 9)"), 1u);
    EXPECT_TRUE(root->_自动战斗路径.empty());
    auto_->处理自动战斗(kFrame);
    EXPECT_EQ(logs().count("[自动战斗] 寻路失败"), 2u);
}

TEST_F(AutoBattleTest, TheSwitchesSetTheirFlagsAndSaySoAndOffStopsTheWalk) {
    hero_at({2, 10}, 1);
    enemy({14, 10});
    play(0.3);
    ASSERT_FALSE(root->_自动战斗路径.empty());
    auto_->_on_自动战斗切换(false);
    EXPECT_FALSE(root->_自动战斗开关);
    EXPECT_FALSE(gd().自动战斗开关);
    EXPECT_TRUE(root->_自动战斗路径.empty());
    EXPECT_TRUE(logs().contains("[自动战斗] 已关闭"));
    const engine::Vec2 at = h->position();
    play(0.5);
    EXPECT_EQ(h->position(), at);
    auto_->_on_自动战斗切换(true);
    EXPECT_TRUE(logs().contains("[自动战斗] 已开启"));

    // The other two switches: root flag, saved flag and the battle-log line, each way.
    auto check = [&](auto toggle, const bool& flag, const bool& saved, const char* on_line, const char* off_line) {
        for (bool on : {true, false}) {
            root->_日志内容->clear();
            toggle(on);
            EXPECT_EQ(flag, on) << on_line;
            EXPECT_EQ(saved, on) << on_line;
            EXPECT_NE(log_text().find(on ? on_line : off_line), std::string::npos) << log_text();
            EXPECT_EQ(log_text().find(on ? off_line : on_line), std::string::npos) << log_text();
        }
    };
    check([&](bool on) { auto_->_on_自动技能切换(on); }, root->_自动技能开关, gd().自动技能开关,
          "[color=#5cb874]自动技能已开启[/color]", "[color=#8a8a8a]自动技能已关闭[/color]");
    check([&](bool on) { auto_->_on_自动复活切换(on); }, root->_自动复活开关, gd().自动复活开关,
          "[color=#ffaa55]自动复活已开启[/color]", "[color=#8a8a8a]自动复活已关闭[/color]");
}

// Auto skill with slot 1 holding a skill of the skill table.
class AutoSkillTest : public AutoBattleTest {
protected:
    void equip(std::string_view id) {
        const Dictionary skill = skill_record(id);
        ASSERT_FALSE(skill.empty()) << id;
        equip_active(gd(), skill);
        root->_自动技能开关 = true;
    }
    void attempts(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            auto_->处理自动技能(kFrame);
            step();
        }
    }
};

TEST_F(AutoSkillTest, TheWhirlwindIsSwitchedOnOnceAndAgainWhenManaAllows) {
    hero_at({5, 5}, 1);
    enemy({12, 12});
    equip(战斗自动::旋风斩ID);
    gd().设置当前灵力(gd().最大灵力());
    attempts(1.0);
    EXPECT_TRUE(root->_旋风斩激活);
    EXPECT_EQ(root->_旋风斩功法槽位, 1);
    EXPECT_DOUBLE_EQ(root->_技能冷却剩余[1], 0.0);
    EXPECT_EQ(logs().count("旋风斩开启"), 0u);  // the battle log, not the console
    size_t starts = 0;
    for (size_t at = log_text().find("旋风斩开启"); at != std::string::npos; at = log_text().find("旋风斩开启", at + 1))
        ++starts;
    EXPECT_EQ(starts, 1u);
    // Run dry, it stopped: with no mana it stays off, then the first attempt once mana allows starts it.
    root->技能模块()->_关闭旋风斩();
    gd().设置当前灵力(0);
    attempts(0.7);
    EXPECT_FALSE(root->_旋风斩激活);
    gd().设置当前灵力(gd().最大灵力());
    attempts(0.31);
    EXPECT_TRUE(root->_旋风斩激活);
}

TEST_F(AutoSkillTest, NoAttemptWithoutTheSwitchAnUnlockedSkillOrALivingHero) {
    hero_at({5, 5}, 1);
    enemy({12, 12});
    equip(战斗自动::旋风斩ID);
    struct Case {
        const char* what;
        bool on, unlocked;
        int64_t life;
    };
    const Case cases[] = {{"switch off", false, true, 100}, {"locked", true, false, 100}, {"dead hero", true, true, 0}};
    for (const Case& c : cases) {
        root->_旋风斩激活 = false;
        root->_自动技能开关 = c.on;
        root->_自动技能计时 = 0.0;
        gd().已解锁功法ID = c.unlocked ? Dictionary{{战斗自动::旋风斩ID, true}} : Dictionary();
        h->当前生命 = c.life;
        attempts(0.5);
        EXPECT_FALSE(root->_旋风斩激活) << c.what;
    }
}

TEST_F(AutoSkillTest, WithoutALivingEnemyNothingIsCastOrPaid) {
    hero_at({5, 5}, 1);
    enemy({18, 18});
    equip("active_mag_001");
    gd().设置当前灵力(gd().最大灵力());
    const int64_t mana = gd().当前灵力();
    attempts(1.0);
    EXPECT_EQ(gd().当前灵力(), mana);
    EXPECT_DOUBLE_EQ(root->_技能冷却剩余[1], 0.0);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// The real fight of map 1 with its monsters and the default active skill, its manager stopped.
class AutoSkillFightTest : public 首关战斗Fixture {
protected:
    AutoSkillFightTest() : 首关战斗Fixture({.自动战斗 = false}) {}
};

TEST_F(AutoSkillFightTest, ACastPaysItsManaAndStartsSlotOnesCooldownAndAFailedOneNeither) {
    equip_active(gd(), skill_record("active_mag_001"));
    auto* s = 开战();
    s->管理器()->set_process(false);
    ASSERT_GT(s->_查询存活敌人数量(), 0);
    const Dictionary skill = gd().已装备功法[1].dict_ref();
    const int64_t cost = s->技能模块()->获取功法灵力消耗(skill);
    const double cooldown = s->技能模块()->获取功法冷却(skill);
    ASSERT_GT(cost, 0);
    主角* hero = s->当前主角();
    struct Case {
        int cells;  // every living monster this far east of the hero
        bool cast;
    };
    // The fireball reaches 10 cells: beyond, the cast finds no target and reports failure.
    for (const Case c : {Case{12, false}, Case{1, true}}) {
        for (单位核心* u : *s->管理器()->怪物列表)
            if (u != nullptr && u->当前生命 > 0) u->set_position(hero->position() + engine::Vec2(68.0 * c.cells, 0));
        gd().设置当前灵力(gd().最大灵力());
        const int64_t mana = gd().当前灵力();
        s->_技能冷却剩余[1] = s->_技能总冷却[1] = 0.0;
        s->战斗自动->_on_自动技能切换(true);  // the next frame attempts
        frame();
        EXPECT_DOUBLE_EQ(s->_自动技能计时, 战斗自动::自动技能间隔) << c.cells;  // the attempt ran
        EXPECT_EQ(gd().当前灵力(), c.cast ? mana - cost : mana) << c.cells;
        EXPECT_DOUBLE_EQ(s->_技能总冷却[1], c.cast ? cooldown : 0.0) << c.cells;
        // While it cools down, no second cast.
        frame(30);
        if (c.cast) {
            EXPECT_GE(gd().当前灵力(), mana - cost);
        }
    }
}

}  // namespace
}  // namespace test
