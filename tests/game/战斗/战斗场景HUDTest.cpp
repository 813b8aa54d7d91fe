/*
 * Checks the fight screen's display against an opened fight: orbs and bars, skill buttons,
 * cooldown overlays, the enemy query, the battle log, prompts and floating damage numbers. Tests
 * arrange state in gd() and on units, then call a method of 战斗场景 or emit an event on bus(), and
 * read the result from labels and fields. A damage event only reports a hit, so a unit's life is
 * set before the event is sent. The floating numbers come from one pool whose free stack decides
 * which plays next. Enemy queries hold their answer for a frame, so some steps need a frame() in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Rect2.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine/core/Format.h"
#include "engine/core/Object.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/数字格式.h"
#include "game/战斗/首关战斗Fixture.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace test {
namespace {

class FightHudTest : public 首关战斗Fixture {
protected:
    void SetUp() override {
        首关战斗Fixture::SetUp();
        // Registered before a test opens its fight, so that the scene path already yields a number
        // by then.
        registry_.add(伤害飘字::场景路径, [] { return new 伤害飘字(); });
    }
    void TearDown() override {
        // These flags live in the global data, not in the fight. Clearing them here also covers a
        // test that stopped early at a failed ASSERT.
        gd().屏蔽伤害数字 = false;
        gd().木桩测试模式 = gd().世界Boss模式 = false;
        首关战斗Fixture::TearDown();
    }
    战斗场景* open_fight() {
        auto* s = 开战();
        // With a chance of 0 no chest monster turns up at random to disturb the logs and counts.
        s->管理器()->宝箱怪出现概率 = 0;
        return s;
    }
    // A monster of our own on the character layer, far from the fight's own.
    怪物通用脚本* monster(战斗场景* s, Vec2 at, std::string_view name = "怪", int64_t life = 100) {
        auto* m = new 怪物通用脚本();
        m->单位名称 = std::string(name);
        s->get_node("角色层")->add_child(m);
        m->set_position(at);
        // Life is written after the node has entered the tree, so the value given here stands
        // whatever the monster set up on entering.
        m->当前生命 = m->最大生命 = life;
        return m;
    }
    // Sends the event alone and takes no life from the unit: the caller sets 当前生命 first, and 0
    // makes the event report a death. The extra keys are written last, so they can also replace
    // one of the standard ones.
    void hit(单位核心* u, int64_t damage, Dictionary extra = {}) {
        Dictionary d{{"角色", Variant(u->id())}, {"伤害", damage}, {"剩余生命", u->当前生命}};
        for (const auto& [k, v] : extra) d.set(k, v);
        bus().emit("角色受伤", d);
    }
    // The fireball as the skill table has it (the test tree loads no table).
    static Dictionary fireball() {
        return Dictionary{{"id", "active_mag_001"}, {"name", "火球术"}, {"level", 1}, {"cooldown", 3.0},
                          {"cost", Dictionary{{"type", "mp"}, {"value", 8}}},
                          {"effects", Dictionary{{"type", "active"}, {"target", "single_shot"}}}};
    }
    static std::string log_of(战斗场景* s) { return s->_日志内容->parsed_text(); }
    static std::vector<伤害飘字*> playing(战斗场景* s) {
        std::vector<伤害飘字*> out;
        // The result follows the order of the pool, not the order in which the numbers were
        // started.
        for (伤害飘字* n : s->_飘字池)
            if (n->正在播放) out.push_back(n);
        return out;
    }
    // The skill bar's cooldown overlay over icon N (as the skill bar builds it).
    static void add_overlays(战斗场景* s) {
        s->_冷却覆盖层组.clear();
        s->_冷却文字组.clear();
        for (int n = 1; n <= 4; ++n) {
            auto* icon = s->get_node_as<engine::TextureRect>(
                engine::format("UI层/下区/底部面板/技能栏和BUFF栏/技能栏/技能%d/技能容器%d/技能图标%d", n, n, n));
            // A failed ASSERT leaves only this helper, not the test that called it, and the two
            // lists then hold fewer than four entries.
            ASSERT_NE(icon, nullptr);
            auto* overlay = icon->add_child(new engine::ColorRect("冷却覆盖", Color(0, 0, 0, 0.55)));
            // The overlay is as wide as the icon and starts with no height. The fight sets the
            // height later from the share of the cooldown that is left.
            overlay->set_size({icon->size().x, 0});
            overlay->set_visible(false);
            auto* text = overlay->add_child(new engine::Label("冷却倒计时"));
            s->_冷却覆盖层组.push_back(overlay);
            s->_冷却文字组.push_back(text);
        }
    }
};

TEST_F(FightHudTest, TheOrbTextsTheSealMarkTheExperienceBarAndTheLevel) {
    战斗场景* s = open_fight();
    // Large values are cut to one decimal of their unit: 15000 is 1.5万 and 123456789 is 1.2亿. The
    // orb's fill still uses the exact numbers.
    s->更新血量(15000, 123456789);
    EXPECT_EQ(s->血量文字->text(), "1.5万/1.2亿");
    EXPECT_NEAR(s->血球目标填充, 15000.0 / 123456789.0, 1e-12);
    // Unchanged values leave the display alone.
    s->血量文字->set_text("x");
    s->更新血量(15000, 123456789);
    EXPECT_EQ(s->血量文字->text(), "x");

    // The mark shows the seal ratios of slot indices 2 and 3 added together: 0.2 and 0.09 give
    // 封29%. A sum of 0 hides it.
    const struct {
        double seal2, seal3;
        const char* mark;  // nullptr: hidden
    } seals[] = {{0.3, 0.0, "封30%"}, {0.2, 0.09, "封29%"}, {0.0, 0.0, nullptr}};
    for (const auto& c : seals) {
        gd().已装备功法.resize(4);
        gd().已装备功法[2] = Dictionary{{"id", "p"}, {"seal_ratio", c.seal2}};
        gd().已装备功法[3] = Dictionary{{"id", "a"}, {"seal_ratio", c.seal3}};
        s->更新灵力(40, 0);
        EXPECT_EQ(s->封印文字->is_visible(), c.mark != nullptr) << c.seal2;
        if (c.mark) {
            EXPECT_EQ(s->封印文字->text(), c.mark);
        }
        EXPECT_EQ(s->灵力文字->text(), "40/0");
        EXPECT_EQ(s->蓝球目标填充, 0.0) << "a cap of 0 empties the orb";
    }
    s->更新灵力(30, 120);
    EXPECT_NEAR(s->蓝球目标填充, 0.25, 1e-12);

    gd().设置等级(400);
    const int64_t need = gd().获取经验上限();
    // One below the cap is the highest experience that still belongs to this level, so the bar is
    // almost full. The text shortens both numbers, while the bar keeps them exact.
    const int64_t exp = need - 1;
    gd().设置当前经验(exp);
    frame();
    EXPECT_EQ(s->经验文本->text(), 数字格式::大数字(exp) + " / " + 数字格式::大数字(need));
    EXPECT_EQ(s->经验进度条->max_value(), double(need));
    EXPECT_EQ(s->经验进度条->value(), double(exp));
    gd().玩家.设置等级(150);
    s->_更新等级文本();
    // The expected text comes from the same formatter, so this checks which level is shown and not
    // how it is written.
    EXPECT_EQ(s->等级文本->text(), GlobalData::格式化等级显示(150));
}

TEST_F(FightHudTest, OnlyTheActiveSlotCastsAndEachRefusalWritesItsLineAndChangesNothing) {
    战斗场景* s = open_fight();
    const Dictionary active = fireball();
    // Buttons count from 1 and slots from 0, so button 2 casts what lies at index 1. The refusal
    // line for an empty slot also speaks of slot 2.
    gd().已装备功法[1] = active;
    const int64_t cost = s->技能模块()->获取功法灵力消耗(active);
    ASSERT_GT(cost, 0);
    gd().已装备功法[0] = Dictionary{{"id", "atk_001"}, {"name", "普攻"}};
    gd().已装备功法[2] = Dictionary{{"id", "p"}, {"name", "心法"}};
    gd().已装备功法[3] = Dictionary{{"id", "a"}, {"name", "光环"}};
    gd().已解锁功法ID.set(active.get_string("id"), true);
    gd().设置当前灵力(cost + 5);
    // The tuple holds copies of the mana and both cooldown lists, so a later change shows up in
    // the comparison. The lambda captures s by reference and therefore reads the new fight after s
    // is reassigned in the loop below.
    auto state = [&] { return std::tuple(gd().当前灵力(), s->_技能冷却剩余, s->_技能总冷却); };

    // The basic attack, the passive and the aura: nothing at all.
    for (int button : {1, 3, 4}) {
        s->_日志内容->clear();
        const auto before = state();
        s->_on_技能释放(button);
        EXPECT_EQ(s->_日志内容->text(), "") << button;
        EXPECT_EQ(state(), before) << button;
    }

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string line;
    };
    const std::string name = active.get_string("name");
    const Case cases[] = {
        {"empty slot", [&] { gd().已装备功法[1] = Dictionary(); }, "槽位 2 没有装备功法"},
        {"locked", [&] { gd().已解锁功法ID.erase(active.get_string("id")); }, name + " 未解锁，无法使用"},
        {"cooling", [&] { s->_技能冷却剩余[1] = 2.34; }, name + " 冷却中（剩余 2.3 秒）"},
        {"no target",
         [&] {
             // Takes the life of all units of side 1, the monster placed by the loop included. The
             // frame after it is needed because the enemy query keeps its list until then.
             for (engine::Node* n : tree().nodes_in_group("unit"))
                 if (auto* u = 单位核心::转单位(n); u && u->阵营 == 1) u->当前生命 = 0;
             frame();
         },
         name + "：附近无目标"},
        {"no mana", [&] { gd().设置当前灵力(cost - 1); },
         engine::format("%s 灵力不足（需要 %d，当前 %d）", name, cost, cost - 1)},
        // The cast itself refuses (the only enemy lies beyond the fireball's reach): its own
        // line, and nothing is charged either.
        {"cast refused",
         [&] {
             // Spares only the monster at (5000, 5000). The list of living enemies is then not
             // empty, and the refusal comes from the reach of the skill, with the one enemy named
             // in its line.
             for (engine::Node* n : tree().nodes_in_group("unit"))
                 if (auto* u = 单位核心::转单位(n); u && u->阵营 == 1 && u->position() != Vec2(5000, 5000))
                     u->当前生命 = 0;
             frame();
         },
         name + "：附近无目标（共1敌人）"},
    };
    for (const Case& c : cases) {
        // Each case needs its own fight, since the one before may have killed units or left a
        // cooldown running.
        s = open_fight();
        gd().已装备功法[1] = active;
        gd().已解锁功法ID.set(active.get_string("id"), true);
        gd().设置当前灵力(cost + 5);
        monster(s, {5000, 5000});
        frame();
        s->_日志内容->clear();
        c.arrange();
        // Taken after arrange(), so that the change the case itself makes does not count as a
        // change by the button.
        const auto before = state();
        s->_on_技能释放(2);
        EXPECT_EQ(log_of(s), c.line.empty() ? std::string() : c.line + "\n") << c.what;
        EXPECT_EQ(state(), before) << c.what;
    }
}

TEST_F(FightHudTest, MissingManaShowsTheBluePrompt) {
    战斗场景* s = open_fight();
    const Dictionary active = fireball();
    gd().已装备功法[1] = active;
    gd().已解锁功法ID.set(active.get_string("id"), true);
    // A living enemy must be in the list, or the press could be refused for lack of a target
    // instead of mana.
    monster(s, {5000, 5000}, "[b]木人");
    frame();
    gd().设置当前灵力(0);
    s->_on_技能释放(2);
    EXPECT_NE(s->_提示标签->text().find("灵力不足"), std::string::npos);
    EXPECT_EQ(s->_提示标签->get_theme_color("font_color"), Color(0.4, 0.7, 1.0));
}

TEST_F(FightHudTest, TheWhirlwindButtonTogglesWhateverTheCooldown) {
    战斗场景* s = open_fight();
    // The copy keeps the fireball's cost and effects. Only the id and name differ, so nothing else
    // can turn the press into a toggle.
    Dictionary whirl = fireball();
    whirl.set("id", "active_phy_002");
    whirl.set("name", "旋风斩");
    gd().已装备功法[1] = whirl;
    gd().已解锁功法ID.set("active_phy_002", true);
    s->_技能冷却剩余[1] = 5.0;
    const int64_t mp = gd().当前灵力();
    s->_日志内容->clear();
    s->_on_技能释放(2);
    EXPECT_TRUE(s->_旋风斩激活) << "a toggle, not a cooldown refusal";
    // text() returns the line with its colour markup, unlike log_of(), which returns the parsed
    // text.
    EXPECT_EQ(s->_日志内容->text(), "[color=#4a8fbf]旋风斩开启[/color]\n");
    EXPECT_EQ(gd().当前灵力(), mp);
    s->_on_技能释放(2);
    EXPECT_FALSE(s->_旋风斩激活);
    EXPECT_EQ(gd().当前灵力(), mp);
}

TEST_F(FightHudTest, ACooldownShowsOnItsOverlayAtOnceAndFallsWithGameTime) {
    战斗场景* s = open_fight();
    add_overlays(s);
    s->_技能冷却剩余[1] = s->_技能总冷却[1] = 8.0;
    // A step of 0 seconds draws the overlay without using up any cooldown. With 8.0 left of 8.0 it
    // covers the whole icon.
    s->_更新技能冷却(0.0);
    auto* overlay = s->_冷却覆盖层组[1].get();
    auto* icon = dynamic_cast<engine::Control*>(overlay->parent());
    EXPECT_TRUE(overlay->is_visible());
    EXPECT_EQ(s->_冷却文字组[1]->text(), "8.0");
    EXPECT_DOUBLE_EQ(overlay->size().y, icon->size().y);
    EXPECT_FALSE(s->_冷却覆盖层组[0]->is_visible());
    advance(2.0);
    EXPECT_NEAR(s->_技能冷却剩余[1], 6.0, 0.05);
    // The height is the icon's height times the remaining share: about 6 of 8 seconds left covers
    // three quarters of it.
    EXPECT_NEAR(overlay->size().y, icon->size().y * s->_技能冷却剩余[1] / 8.0, 1e-9);
    EXPECT_EQ(s->_冷却文字组[1]->text(), engine::format("%.1f", s->_技能冷却剩余[1]));
    advance(6.2);
    // 8.2 seconds have passed by now, more than the 8 of the cooldown, so this also shows that the
    // rest stops at exactly 0 and does not go negative.
    EXPECT_EQ(s->_技能冷却剩余[1], 0.0);
    EXPECT_FALSE(overlay->is_visible());
}

TEST_F(FightHudTest, TwoQueriesInOneFrameAnswerTheSameEnemiesEvenAfterADeath) {
    战斗场景* s = open_fight();
    auto* near1 = monster(s, {5000, 5000});
    // A cell is 68 px, so this monster stands exactly on the edge of a two-cell radius and still
    // counts. The next one is a pixel further and a row lower, and the dead one is left out
    // despite being near.
    auto* near2 = monster(s, {5000 + 2 * 68, 5000});
    auto* far = monster(s, {5000 + 2 * 68 + 1, 5000 + 68});
    auto* dead = monster(s, {5000, 5010});
    dead->当前生命 = 0;
    frame();
    // Copied into a vector of its own, so it can be compared with the answer given after the
    // death.
    const auto first = std::vector<单位核心*>(s->_查询存活敌人().begin(), s->_查询存活敌人().end());
    size_t expected = 0;
    for (engine::Node* n : tree().nodes_in_group("unit"))
        if (auto* u = 单位核心::转单位(n); u && u->阵营 == 1 && u->当前生命 > 0) ++expected;
    EXPECT_EQ(first.size(), expected);
    EXPECT_EQ(s->_查询存活敌人数量(), int64_t(expected));
    std::vector<单位核心*> around;
    s->_查询存活敌人({5000, 5000}, 2, around);
    EXPECT_EQ(around, (std::vector<单位核心*>{near1, near2})) << "2 cells reach 136 px, not past";
    (void)far;
    // The query answers from the list it made for this frame. A caller can therefore receive a
    // unit whose life is already 0 until the next frame.
    near1->当前生命 = 0;
    const auto second = std::vector<单位核心*>(s->_查询存活敌人().begin(), s->_查询存活敌人().end());
    EXPECT_EQ(second, first) << "the death shows from the next frame";
    s->_查询存活敌人({5000, 5000}, 2, around);
    EXPECT_EQ(around.size(), 2u);
    frame();
    EXPECT_EQ(s->_查询存活敌人数量(), int64_t(expected) - 1);
    s->_查询存活敌人({5000, 5000}, 2, around);
    EXPECT_EQ(around, (std::vector<单位核心*>{near2}));
}

TEST_F(FightHudTest, TheLogKeepsTenParagraphsAndShowsNamesAsText) {
    战斗场景* s = open_fight();
    s->_日志内容->clear();
    for (int i = 1; i <= 10; ++i) s->写入战斗日志(engine::format("[color=#ffffff]行%d[/color]", i));
    EXPECT_EQ(s->_日志内容->paragraph_count(), 10u);
    std::string lines;
    for (int i = 2; i <= 10; ++i) lines += engine::format("行%d\n", i);
    EXPECT_EQ(log_of(s), lines);

    s->_日志内容->clear();
    // parsed_text() leaves out markup that took effect. The tags still being in the kill line
    // proves that the name was written as plain text.
    auto* boss = monster(s, {5000, 5000}, "[b]魔王[/b]");
    boss->设置标记("is_boss", true);
    boss->当前生命 = 0;
    hit(boss, 50);
    EXPECT_EQ(log_of(s), "击杀 [b]魔王[/b]\n");
}

TEST_F(FightHudTest, ANewPromptDuringAFadeShowsAtFullOpacityForAnotherHoldTime) {
    战斗场景* s = open_fight();
    engine::Label* prompt = s->_提示标签;
    s->_显示重要提示("第一条");
    EXPECT_EQ(prompt->get_theme_color("font_color"), 战斗场景::提示默认颜色);
    // The prompt holds full opacity for at least 1.4 seconds, and at 1.9 it is part of the way
    // through its fade.
    advance(1.4);
    EXPECT_FLOAT_EQ(prompt->modulate().a, 1.0f);
    advance(0.5);
    const float mid = prompt->modulate().a;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    s->_显示重要提示("第二条", Color(0.4, 0.8, 1.0));
    EXPECT_EQ(prompt->text(), "第二条");
    EXPECT_FLOAT_EQ(prompt->modulate().a, 1.0f);
    // The first prompt's fade would have run out within this time, so an alpha of 1 means that it
    // no longer acts on the label.
    advance(1.4);
    EXPECT_FLOAT_EQ(prompt->modulate().a, 1.0f) << "the old fade was stopped";
    advance(1.0);
    EXPECT_FLOAT_EQ(prompt->modulate().a, 0.0f);
    // A faded prompt is transparent but not hidden, so is_visible() does not tell whether one is
    // showing.
    EXPECT_TRUE(prompt->is_visible());
}

TEST_F(FightHudTest, DamageEventsRefreshTheHeroLogKillsAndFeedTheSideModeMeters) {
    战斗场景* s = open_fight();
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    hero->当前生命 = 37;
    // A dodge carries 0 damage, yet its event still refreshes the health text and shows a number.
    hit(hero, 0, {{"伤害类型", "闪避"}});
    EXPECT_EQ(s->血量文字->text(), "37/" + 数字格式::大数字(hero->最大生命));
    ASSERT_EQ(playing(s).size(), 1u);
    EXPECT_EQ(playing(s)[0]->text(), "闪避");

    // A kill line needs both a special tag and a life of 0 or less. A life of -3 counts as dead, a
    // boss with 5 left does not, and a plain monster writes nothing.
    const struct {
        const char* tag;
        int64_t life;
        bool line;
    } kills[] = {{"is_boss", 0, true},           {"is_chest_monster", 0, true}, {"is_gem_monster", -3, true},
                 {"is_portal_monster", 0, true}, {"is_boss", 5, false},         {nullptr, 0, false}};
    for (const auto& k : kills) {
        s->_日志内容->clear();
        auto* m = monster(s, {5000, 5000}, "首领");
        if (k.tag) m->设置标记(k.tag, true);
        m->当前生命 = k.life;
        hit(m, 10);
        EXPECT_EQ(log_of(s), k.line ? "击杀 首领\n" : "") << (k.tag ? k.tag : "plain") << k.life;
        m->queue_free();
    }

    // One mode is on at a time. Two hits of 300 and 200 bring the meter of that mode to 500, and
    // only the first is a critical one.
    for (const bool dummy : {true, false}) {
        gd().木桩测试模式 = dummy;
        gd().世界Boss模式 = !dummy;
        auto* target = monster(s, {5000, 5000});
        target->设置标记(dummy ? "is_wooden_dummy" : "is_world_boss", true);
        hit(target, 300, {{"暴击", true}});
        hit(target, 200);
        if (dummy) {
            EXPECT_EQ(s->_木桩DPS累计伤害, 500);
            EXPECT_EQ(s->_木桩DPS窗口伤害, 500);
            EXPECT_EQ(s->_木桩DPS总暴击, 1);
        } else {
            EXPECT_EQ(s->_世界Boss总伤害, 500);
            EXPECT_EQ(s->_世界Boss待上报伤害, 500);
        }
    }
    EXPECT_EQ(s->_木桩DPS累计伤害, 500) << "the dummy's sums only in the dummy mode";

    const size_t before = playing(s).size();
    // With 显示飘字 set to false the hit is sent as usual but takes no number from the pool.
    hit(monster(s, {5000, 5000}), 9, {{"显示飘字", false}});
    EXPECT_EQ(playing(s).size(), before);
}

TEST_F(FightHudTest, ExperienceGainsWriteALineAndCountForTheRun) {
    战斗场景* s = open_fight();
    s->_日志内容->clear();
    // The count is compared as a difference, so experience already gathered does not matter. Of
    // the three events only the one with 120 counts; 0 and a missing key write no line.
    const int64_t before = gd().本局掉落统计.get_int("经验", 0);
    bus().emit("经验获得", Dictionary{{"exp", 120}, {"name", "怪"}});
    bus().emit("经验获得", Dictionary{{"exp", 0}});
    bus().emit("经验获得", Dictionary{});
    EXPECT_EQ(log_of(s), "+120 经验\n");
    EXPECT_EQ(gd().本局掉落统计.get_int("经验", 0), before + 120);
}

TEST_F(FightHudTest, ThePoolIsMadeLastHiddenAndIdleAndEachKindReadsItsOwnWay) {
    战斗场景* s = open_fight();
    ASSERT_EQ(s->_飘字池.size(), size_t(战斗场景::飘字池大小));
    // The free stack starts in the order of the pool, so its top is the number made last.
    EXPECT_EQ(s->_飘字空闲栈, s->_飘字池);
    for (伤害飘字* n : s->_飘字池) {
        EXPECT_EQ(n->parent(), s);
        EXPECT_FALSE(n->is_visible());
        EXPECT_FALSE(n->is_processing());
        EXPECT_EQ(n->z_index(), 200);
    }
    // A critical hit's colour wins over the hero's, as the two 15000 rows show. A kind without a
    // look of its own, such as 火焰, reads like a plain hit, and 9999 is still written out because
    // shortening starts later.
    const struct {
        int64_t value;
        bool crit, hero, steal;
        const char* kind;
        const char* text;
        Color color;
        double scale;
    } kinds[] = {
        {0, false, true, false, "闪避", "闪避", 伤害飘字::闪避颜色, 1.3},
        {3000, false, false, true, "吸血", "+3000", 伤害飘字::吸血颜色, 1.2},
        {0, false, true, false, "格挡", "格挡", 伤害飘字::格挡颜色, 1.2},
        {15000, true, false, false, "普通", "1.5万", 伤害飘字::暴击颜色, 1.5},
        {15000, true, true, false, "普通", "1.5万", 伤害飘字::暴击颜色, 1.5},
        {88000, false, true, false, "普通", "8.8万", 伤害飘字::主角颜色, 1.2},
        {9999, false, false, false, "火焰", "9999", 伤害飘字::普通颜色, 1.2},
    };
    // One number goes through all the kinds, so each 初始化 must replace the text, colour and scale
    // that the last one left.
    伤害飘字 n;
    for (const auto& k : kinds) {
        n.初始化(k.value, {100, 200}, k.crit, k.hero, k.kind, k.steal);
        EXPECT_EQ(n.text(), k.text) << k.text;
        EXPECT_EQ(n.get_theme_color("font_color"), k.color) << k.text;
        EXPECT_DOUBLE_EQ(n.scale().x, k.scale) << k.text;
        EXPECT_TRUE(n.正在播放 && n.is_visible() && n.is_processing());
        EXPECT_EQ(n.当前位置(), Vec2(100, 200));
    }
}

TEST_F(FightHudTest, ANumberRisesFadesAndGoesBackOnTopOfTheFreeStack) {
    战斗场景* s = open_fight();
    auto* m = monster(s, {5000, 5000});
    s->_显示伤害飘字(m, 42);
    std::vector<伤害飘字*> now = playing(s);
    ASSERT_EQ(now.size(), 1u);
    伤害飘字* n = now[0];
    EXPECT_EQ(n, s->_飘字池.back()) << "the top of the stack";
    // The start is spread up to 20 px sideways and lies 40 px above the unit, so the sideways part
    // is checked as a range.
    EXPECT_NEAR(n->原始位置.x, 5000, 20.0);
    EXPECT_DOUBLE_EQ(n->原始位置.y, 5000 - 40);
    advance(0.5);
    // Half a second brings 30 px of rise and half the opacity, with some room for the length of a
    // frame.
    EXPECT_NEAR(n->当前位置().y, n->原始位置.y - 30, 1.5);
    EXPECT_NEAR(n->modulate().a, 0.5, 0.03);
    s->_显示伤害飘字(m, 43);
    // The first number was at the top of the stack, so the second comes from just below it.
    伤害飘字* second = s->_飘字池[s->_飘字池.size() - 2];
    EXPECT_TRUE(second->正在播放);
    // The first number is now 1.05 seconds old and has ended, while the second is only 0.55
    // seconds old. The first is thus alone on top of the stack.
    advance(0.55);
    EXPECT_FALSE(n->正在播放);
    EXPECT_FALSE(n->is_visible());
    EXPECT_FALSE(n->is_processing());
    EXPECT_EQ(s->_飘字空闲栈.back(), n);
    s->_显示伤害飘字(m, 44);
    EXPECT_TRUE(n->正在播放) << "the number that ended last is used first";
    EXPECT_EQ(n->text(), "44");
}

// The box a number's text covers on the field now (its label is wider than its text).
engine::Rect2 text_box(const 伤害飘字* n) {
    // A number is drawn around its position, so the box extends half its size to each side. The
    // scale belongs in it because a critical hit covers more of the field.
    const double k = n->scale().x;
    const double w = engine::Font::shared().text_width(n->text(), 伤害飘字::字号) * k;
    const double h = 伤害飘字::字号 * k;
    const Vec2 c = n->当前位置();
    return engine::Rect2(c.x - w / 2, c.y - h / 2, w, h);
}

TEST_F(FightHudTest, HitsInOneSpotAreSpreadSoEachNumberStaysReadableAndClearOfTheHerosName) {
    战斗场景* s = open_fight();
    auto* m = monster(s, {5000, 5000});
    // The eight hits take 0.4 seconds in all, less than a number lasts, so they are all on the
    // field when compared. The critical 15000 among them needs more room than the rest.
    for (int64_t damage : {3939, 11110, 3388, 39, 87, 15000, 42, 7}) {
        s->_显示伤害飘字(m, damage, damage == 15000);
        advance(0.05);
    }
    std::vector<伤害飘字*> now = playing(s);
    ASSERT_EQ(now.size(), 8u);
    for (size_t i = 0; i < now.size(); ++i)
        for (size_t j = i + 1; j < now.size(); ++j)
            EXPECT_FALSE(text_box(now[i]).intersects(text_box(now[j])))
                << now[i]->text() << " over " << now[j]->text();

    // The hero's own numbers, a burst of them, never on the name and titles over his head.
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    // The hero must stand still, since the boxes of his labels are measured once and reused while
    // the numbers rise.
    hero->set_process(false);
    hero->set_physics_process(false);
    for (int i = 0; i < 6; ++i) s->_显示伤害飘字(hero, 100 + i);
    std::vector<engine::Rect2> tags;
    for (const char* name : {"特殊称号文本", "称号文本", "昵称"}) {
        auto* l = hero->get_node_as<engine::Label>(name);
        if (l == nullptr || !l->is_visible() || l->text().empty()) continue;
        // Uses the measured width of the text, as a label can be wider than what it shows. Hidden
        // and empty labels cover nothing and were skipped above.
        const double w = engine::Font::shared().text_width(l->text(), l->font_size());
        const Vec2 c = hero->position() + l->position() + l->size() / 2.0;
        tags.push_back(engine::Rect2(c.x - w / 2, c.y - l->size().y / 2, w, l->size().y));
    }
    ASSERT_FALSE(tags.empty()) << "his name shows in the fight";
    // The boxes are checked from the start up to 0.75 seconds, since a number that starts clear of
    // the name could still rise into it.
    for (int step = 0; step < 6; ++step) {
        for (伤害飘字* n : playing(s)) {
            // Monsters' numbers may be playing as well, and the colour is what tells the hero's
            // apart.
            if (n->get_theme_color("font_color") != 伤害飘字::主角颜色) continue;
            const engine::Rect2 box = text_box(n);
            for (const engine::Rect2& tag : tags) EXPECT_FALSE(box.intersects(tag)) << n->text() << " at step " << step;
        }
        advance(0.15);
    }
}

TEST_F(FightHudTest, SixtyHitsInASecondTakeTheFiftyFreeThenRestartTheFirstTen) {
    战斗场景* s = open_fight();
    auto* m = monster(s, {5000, 5000});
    // Counted after the monster exists, so any growth by the end of the loop would mean that a hit
    // made a new object.
    const size_t objects = engine::Object::live_count();
    // No frame passes in this loop, so no number returns on its own. Hit 1 takes index 49, hit 40
    // takes index 10 and hit 50 takes index 0. Hits 51 to 60 then find the stack empty and restart
    // indices 0 to 9 in turn.
    for (int i = 1; i <= 60; ++i) s->_显示伤害飘字(m, i);
    EXPECT_TRUE(s->_飘字空闲栈.empty());
    EXPECT_EQ(s->_飘字轮转索引, 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s->_飘字池[size_t(i)]->text(), std::to_string(51 + i)) << i;
    // The free ones were taken from the top: the 50th hit took the first-made number, then restarted.
    EXPECT_EQ(s->_飘字池[10]->text(), "40");
    EXPECT_EQ(s->_飘字池[49]->text(), "1");
    EXPECT_EQ(engine::Object::live_count(), objects);
    // Every one goes back once (the fight's own hits may have taken some meanwhile).
    advance(1.1);
    std::vector<伤害飘字*> free = s->_飘字空闲栈;
    // Sorting brings equal pointers together for std::unique. A number that was restarted while
    // playing must not be on the stack twice, or two hits would later share it.
    std::sort(free.begin(), free.end());
    EXPECT_EQ(std::unique(free.begin(), free.end()), free.end());
    // A number is either free or playing, so the two counts make up the whole pool of 50.
    EXPECT_EQ(free.size() + playing(s).size(), 50u);
    EXPECT_GE(free.size(), 45u);
}

TEST_F(FightHudTest, HidingDamageNumbersHidesOnlyTheMonstersOnes) {
    战斗场景* s = open_fight();
    gd().屏蔽伤害数字 = true;
    auto* m = monster(s, {5000, 5000});
    hit(m, 100);
    hit(m, 100, {{"暴击", true}});
    EXPECT_TRUE(playing(s).empty());
    主角* hero = s->当前主角();
    // The setting looks at who was hit: the hero's damage, his dodge and the life he steals still
    // show.
    hit(hero, 12);
    hit(hero, 0, {{"伤害类型", "闪避"}});
    s->_显示吸血飘字(30, hero->position());
    std::vector<std::string> texts;
    for (伤害飘字* n : playing(s)) texts.push_back(n->text());
    // The pool's order says nothing about the texts, so they are sorted to compare with a fixed
    // list. By bytes, + comes before digits, and digits before Chinese characters.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"+30", "12", "闪避"}));
}

TEST_F(FightHudTest, AHitBeforeThePoolIsFilledShowsNothing) {
    战斗场景 loose;  // never entered: no pool
    怪物通用脚本 m;
    // Without a pool both calls must return quietly, because no number can be handed out: the
    // getter answers null, and giving back a null must do nothing.
    loose._显示伤害飘字(&m, 10);
    loose._显示吸血飘字(5, {});
    EXPECT_TRUE(loose._飘字池.empty());
    EXPECT_EQ(loose._获取可用飘字(), nullptr);
    loose._回收飘字(nullptr);
}

}  // namespace
}  // namespace test
