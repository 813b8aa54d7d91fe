/*
 * Checks the skill module of a fight scene, first on a bare scene root and then inside a started
 * fight with a hero and a battle log. The tests write skill records into gd()'s equipped list and
 * unlocked dictionary, call the module directly or let frames drive it, and read the result back
 * from the module, the root's fields and gd(). State is therefore shared three ways, and a test
 * has to equip before the call that reads the list. Slots are counted from 1 in node names and
 * from 0 in the lists, so slot n of the bar is entry n - 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/替身图.h"
#include "game/战斗/首关战斗Fixture.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

// The effects stay nested under their own key, so a type or a bonus is found one level below the
// id. An empty effects dictionary makes a skill without a type.
Dictionary skill(std::string_view id, std::string_view name, const Dictionary& effects) {
    return Dictionary{{"id", id}, {"name", name}, {"level", 1}, {"effects", effects}};
}

// The radius counts map cells, not pixels: the default 3 becomes 3 * 68 = 204 px on the node. The
// cost is the one value each test picks, as it decides when the mana runs out.
Dictionary whirlwind(int64_t per_second, double radius = 3) {
    return skill(战斗技能::旋风斩ID, "旋风斩",
                 Dictionary{{"type", "active"}, {"target", "aoe"}, {"damage_mult", 0.5}, {"radius", radius},
                            {"hit_interval", 0.5}, {"mp_per_second", per_second}});
}

// Counts n from 1: bar(2, "技能容器2/技能图标2") ends in 技能栏/技能2/技能容器2/技能图标2. The container level repeats
// the number, which is why the helpers below pass it again in the leaf.
std::string bar(int n, std::string_view leaf) {
    return "UI层/下区/底部面板/技能栏和BUFF栏/技能栏/技能" + std::to_string(n) + "/" + std::string(leaf);
}

// A fight scene root outside the tree: the bar's nodes and the module, no fight.
class SkillBarTest : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        root_ = std::make_unique<战斗场景>();
        skills = root_->技能模块();
    }
    void TearDown() override {
        // The root goes before the base fixture is torn down, so its destructor still runs with
        // the fixture in place. The skills pointer came from this root and must not be used
        // afterwards.
        root_.reset();
        通用Fixture::TearDown();
    }
    战斗场景& root() { return *root_; }
    engine::TextureRect* icon(int n) {
        return root().get_node_as<engine::TextureRect>(bar(n, "技能容器" + std::to_string(n) + "/技能图标" + std::to_string(n)));
    }
    engine::Label* text(int n) {
        return root().get_node_as<engine::Label>(bar(n, "技能容器" + std::to_string(n) + "/技能文字" + std::to_string(n)));
    }
    战斗技能* skills = nullptr;

private:
    std::unique_ptr<战斗场景> root_;
};

TEST_F(SkillBarTest, TheSlotsShowEmptyLockedAndReadyWithTheirOverlays) {
    // One record per state: slot 1 is equipped and unlocked, slot 2 is equipped but has no entry
    // in the unlocked dictionary, slot 3 is an empty record, and slot 4 has an id but is disabled.
    gd().已装备功法 = Array{skill("atk_x", "剑气", {}), whirlwind(2), Dictionary()};
    gd().已装备功法.push_back(Dictionary{{"id", "aura_x"}, {"name", "光环"}, {"enabled", false}});
    gd().已解锁功法ID = Dictionary{{"atk_x", true}};
    skills->同步技能栏();

    EXPECT_EQ(text(1)->text(), "剑气");
    EXPECT_EQ(text(1)->get_theme_color("font_color"), engine::Color::white());
    ASSERT_TRUE(icon(1)->texture());  // the stand-in: no picture is shipped
    EXPECT_EQ(icon(1)->texture()->size(), engine::Vec2(48, 48));
    EXPECT_EQ(icon(1)->modulate(), engine::Color::white());
    EXPECT_EQ(text(2)->text(), "旋风斩\n(未解锁)");
    EXPECT_FALSE(icon(2)->texture());
    // Locked and empty slots are dimmed differently, 0.2 here against 0.3 below, so the two states
    // differ in shade as well as in text.
    EXPECT_NEAR(icon(2)->modulate().r, 0.2, 1e-6);
    for (int n : {3, 4}) {  // no id, and switched off
        EXPECT_EQ(text(n)->text(), "空") << n;
        EXPECT_FALSE(icon(n)->texture()) << n;
        EXPECT_NEAR(icon(n)->modulate().r, 0.3, 1e-6) << n;
    }
    // One hidden overlay per icon, starting with the icon's width and no height, rebuilt by
    // each sync; the root's lists hold the new ones by slot.
    skills->同步技能栏();
    for (int n = 1; n <= 4; ++n) {
        // A second sync that merely added its overlay would leave two children here.
        ASSERT_EQ(icon(n)->child_count(), 1u) << n;
        auto* overlay = icon(n)->get_node_as<engine::ColorRect>("冷却覆盖");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(root()._冷却覆盖层组[size_t(n - 1)].get(), overlay);
        EXPECT_EQ(root()._冷却文字组[size_t(n - 1)].get(), overlay->get_node("冷却倒计时"));
        EXPECT_FALSE(overlay->is_visible());
        EXPECT_EQ(overlay->size(), engine::Vec2(icon(n)->size().x, 0));
        EXPECT_EQ(overlay->mouse_filter(), engine::MouseFilter::IGNORE);
    }
    // Slots beyond the equipped list are empty.
    gd().已装备功法 = Array{};
    // With an empty list even slot 1 lies past the end, so the sync has to treat a missing entry
    // like an empty record.
    skills->同步技能栏();
    EXPECT_EQ(text(1)->text(), "空");
}

TEST_F(SkillBarTest, IconsScaleTo48AndEachContainerGetsOneTapOverlay) {
    gd().已装备功法 = Array{skill("atk_x", "剑气", {})};
    gd().已解锁功法ID = Dictionary{{"atk_x", true}};
    skills->同步技能栏();
    // Swaps in a 96 px picture after the sync, so the scaling has something to shrink: 48 / 96 =
    // 0.5.
    icon(1)->set_texture(替身图::贴图(engine::Color(1, 0, 0), "大", 替身图::形状::方块, 96));
    skills->缩放技能图标();
    EXPECT_NEAR(icon(1)->scale().x, 0.5, 1e-9);
    EXPECT_EQ(icon(2)->scale(), engine::Vec2(1, 1));  // no picture, not scaled

    skills->绑定技能栏点击();
    // Bound twice on purpose: the second call must not stack another button on the first, or one
    // tap would toggle twice.
    skills->绑定技能栏点击();
    for (int n = 1; n <= 4; ++n) {
        engine::Node* box = root().get_node(bar(n, "技能容器" + std::to_string(n)));
        int taps = 0;
        // Matches by prefix because a second sibling of the same name gets a number after it; an
        // exact comparison would miss the duplicate.
        for (engine::Node* c : box->children()) taps += c->name().starts_with("技能点击覆盖") ? 1 : 0;
        EXPECT_EQ(taps, 1) << n;
        auto* tap = box->get_node_as<engine::Button>("技能点击覆盖" + std::to_string(n));
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(root()._技能图标点击按钮[size_t(n - 1)].get(), tap);
        EXPECT_EQ(tap->size(), static_cast<engine::Control*>(box)->size());
        EXPECT_EQ(tap->default_cursor_shape(), engine::CursorShape::POINTING_HAND);
    }
}

TEST_F(SkillBarTest, LeavingFreesEveryPooledNodeThatStillExists) {
    auto* idle = new engine::Node("子弹");  // detached, as a pool keeps it
    auto* gone = new engine::Node("连线");
    skills->_开枪子弹池.push_back(idle);
    skills->_闪电连线池.push_back(gone);
    gone->free();  // a pool may hold entries freed elsewhere
    skills->_mp5子弹池.push_back(new engine::Node("子弹"));
    // Weak handles are taken while the nodes live, since the raw pointers would dangle after the
    // call and the pools are about to be emptied.
    const engine::Weak<engine::Node> a(idle), b(skills->_mp5子弹池[0].get());
    // Called by hand, because this root was never put into a tree that could send the
    // notification.
    skills->_exit_tree();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_TRUE(skills->_开枪子弹池.empty());
    EXPECT_TRUE(skills->_闪电连线池.empty());
}

TEST_F(SkillBarTest, TheFireWallColoursTurnFromTheSecondEntry) {
    EXPECT_EQ(skills->下一个火墙颜色(), 战斗技能::火墙颜色表[1]);
    // The index moves before the colour is read. The first call gave entry 1, these six give 2 to
    // 7, and the eighth steps from 7 back to 0.
    for (int i = 0; i < 6; ++i) skills->下一个火墙颜色();
    EXPECT_EQ(skills->下一个火墙颜色(), 战斗技能::火墙颜色表[0]);  // wrapped after 7
    EXPECT_EQ(skills->_火墙颜色序号, 0);
}

TEST_F(SkillBarTest, ThePassiveAndTheAuraSumIntoTheSixteenBonuses) {
    // An empty passive or aura leaves its slot without a record. The expect dictionary names just
    // the keys that matter to the case, while the total of 16 keys is checked separately.
    struct Case {
        const char* what;
        Dictionary passive, aura;
        Dictionary expect;
    };
    // Whole-number columns are cut before they are added: 12.7 and 3.9 give 12 + 3 = 15, where
    // cutting the sum 16.6 would give 16. Per-second mana stays real, 0.5 + 1.5 = 2.0. An interval
    // is 5 when nothing regenerates and 3 when a regenerating aura names none. In the last case
    // each record carries the type of the other slot, so neither counts.
    const Case cases[] = {
        {"life regeneration of a passive",
         Dictionary{{"type", "passive"}, {"hp_regen", 20}, {"interval", 3}}, {},
         Dictionary{{"hp_regen", 20.0}, {"hp_regen_interval", 3.0}, {"mp_regen_interval", 5.0}}},
        {"mana of an aura without an interval", {}, Dictionary{{"type", "aura"}, {"mp_regen_aura", 5}},
         Dictionary{{"mp_regen", 5.0}, {"mp_regen_interval", 3.0}, {"hp_regen_interval", 5.0}}},
        {"both give mana: the aura's interval wins",
         Dictionary{{"mp_regen", 2}, {"interval", 4}}, Dictionary{{"type", "self_buff"}, {"mp_regen_aura", 5}, {"interval", 2}},
         Dictionary{{"mp_regen", 7.0}, {"mp_regen_interval", 2.0}}},
        {"whole and real columns",
         Dictionary{{"atk_boost", 12.7}, {"移动速度_百分比", 9.9}, {"mp_regen_per_second", 0.5}, {"double_damage_chance", 3.5}},
         Dictionary{{"type", "aura"}, {"atk_boost_aura", 3.9}, {"atk_pct_boost", 0.05}, {"hp_pct_boost", 0.25},
                    {"mp_regen_per_second", 1.5}, {"dodge_pct_boost", 0.1}},
         Dictionary{{"atk_固定", 15.0}, {"speed_百分比", 9.0}, {"mp_regen_per_second", 2.0}, {"double_damage_chance", 3.0},
                    {"atk_pct_boost", 0.05}, {"hp_pct_boost", 0.25}, {"dodge_pct_boost", 0.1}}},
        {"wrong types add nothing", Dictionary{{"type", "aura"}, {"atk_boost", 10}},
         Dictionary{{"type", "passive"}, {"atk_boost_aura", 10}}, Dictionary{{"atk_固定", 0.0}}},
    };
    for (const Case& c : cases) {
        // Entries 2 and 3 are the passive and aura slots, so two empty records have to come first.
        gd().已装备功法 = Array{Dictionary(), Dictionary(),
                                c.passive.empty() ? Dictionary() : skill("p", "心法", c.passive),
                                c.aura.empty() ? Dictionary() : skill("a", "光环", c.aura)};
        // Runs before each build so that values kept from the previous case cannot answer for this
        // one.
        skills->清空数值缓存();
        const Dictionary bonus = skills->_构建功法加成(nullptr, false);
        EXPECT_EQ(bonus.size(), 16u) << c.what;
        for (const auto& [key, value] : c.expect)
            EXPECT_NEAR(bonus.get_float(key), value.as_float(), 1e-9) << c.what << " " << key;
    }
}

// The real fight scene: the hero, the battle log and the effect library's whirlwind.
class WhirlwindToggleTest : public 首关战斗Fixture {
protected:
    WhirlwindToggleTest() : 首关战斗Fixture({.倍速档位 = 0}) {}
    void SetUp() override {
        首关战斗Fixture::SetUp();
        // Registers a factory that makes the real effect node for this path; whirl() depends on
        // that type for its cast.
        registry_.add(旋风攻击::场景路径, [] { return new 旋风攻击(); });
        gd().已解锁功法ID.set(战斗技能::旋风斩ID, true);
    }
    // The fight of the stage, with nothing in the passive and aura slots (no regeneration).
    战斗场景* open_fight() {
        auto* s = 开战(2);
        s->管理器()->宝箱怪出现概率 = 0;
        // Each scene has its own module. A test that opens another fight must go on with the
        // pointer renewed here, not with a copy taken earlier.
        skills = s->技能模块();
        return s;
    }
    // Pads the list with empty records up to the slot, so equip(2, ...) on an empty list leaves
    // entries 0 and 1 blank. It changes gd() alone and does not refresh the bar.
    void equip(size_t slot, const Dictionary& record) {
        while (gd().已装备功法.size() <= slot) gd().已装备功法.push_back(Dictionary());
        gd().已装备功法[slot] = record;
    }
    // Answers null both when no whirlwind is held and when the held node is of another type.
    旋风攻击* whirl(战斗场景* s) { return dynamic_cast<旋风攻击*>(s->_旋风斩节点.get()); }
    战斗技能* skills = nullptr;
};

TEST_F(WhirlwindToggleTest, ShortOfOneSecondsManaItStaysOffAndSaysWhy) {
    战斗场景* s = open_fight();
    equip(1, whirlwind(6));
    gd().设置当前灵力(5);
    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, s->当前主角());
    EXPECT_NE(日志(s).find("[color=#4a8fbf]旋风斩灵力不足（需要 6/秒，当前 5）[/color]"), std::string::npos);
    EXPECT_EQ(s->_提示标签->text(), "旋风斩灵力不足（需要 6/秒，当前 5）");
    EXPECT_FALSE(s->_旋风斩激活);
    EXPECT_FALSE(gd().旋风斩激活);
    EXPECT_EQ(s->_旋风斩功法槽位, -1);
    EXPECT_EQ(whirl(s), nullptr);
    // A refused start takes no mana, and the slot of -1 above means that no slot is running.
    EXPECT_EQ(gd().当前灵力(), 5);
}

TEST_F(WhirlwindToggleTest, ItPaysEachSecondUntilTheManaRunsOut) {
    战斗场景* s = open_fight();
    equip(1, whirlwind(4));
    gd().设置当前灵力(10);
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, hero);
    ASSERT_TRUE(s->_旋风斩激活);
    EXPECT_TRUE(gd().旋风斩激活);
    EXPECT_EQ(gd().旋风斩槽位, 1);
    EXPECT_NE(日志(s).find("旋风斩开启"), std::string::npos);
    EXPECT_EQ(s->技能按钮[1]->current_font_color(), 战斗技能::高亮颜色);
    旋风攻击* w = whirl(s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->攻击半径, 3 * 68.0);
    EXPECT_EQ(w->攻击间隔, 0.5);
    EXPECT_LE(w->持续时间, 0.0);
    // Half the attack, cut to a whole number but at least 1: an attack of 25 gives 12, and an
    // attack of 1 gives 0, raised to 1.
    EXPECT_EQ(w->伤害值, std::max<int64_t>(1, int64_t(double(hero->攻击力) * 0.5)));
    EXPECT_EQ(gd().当前灵力(), 10);  // switching on costs nothing

    // Half-second frames: paid at 1 s and 2 s.
    const int64_t expected[] = {10, 10, 6, 6, 2};
    // Each value is read before its step, so the third entry, 6, shows the payment made when the
    // second step reached 1 s. The fifth step brings the clock to 2.5 s.
    for (int64_t mana : expected) {
        EXPECT_EQ(gd().当前灵力(), mana);
        skills->处理旋风斩持续(0.5);
    }
    EXPECT_EQ(gd().当前灵力(), 2);
    EXPECT_TRUE(s->_旋风斩激活);
    skills->处理旋风斩持续(0.5);  // 3 s: 2 left, 4 due
    EXPECT_FALSE(s->_旋风斩激活);
    EXPECT_EQ(gd().当前灵力(), 2);
    EXPECT_NE(日志(s).find("[color=#e85d3a]灵力耗尽，旋风斩关闭[/color]"), std::string::npos);
    EXPECT_NE(日志(s).find("[color=#8a8a8a]旋风斩关闭[/color]"), std::string::npos);
    EXPECT_FALSE(gd().旋风斩激活);
    EXPECT_EQ(gd().旋风斩槽位, -1);
    EXPECT_EQ(s->_旋风斩功法槽位, -1);
    EXPECT_EQ(s->技能按钮[1]->current_font_color(), engine::Color::white());
    // The handle must be made before the next frame, which deletes the node; w itself may not be
    // used after that.
    engine::Weak<旋风攻击> gone(w);
    frame();
    EXPECT_EQ(gone.get(), nullptr);
}

// The game-time step drives the payments, so at speed level 3 they come three times as often.
TEST_F(WhirlwindToggleTest, AtSpeedThreePaymentsComeThreeTimesAsOftenInRealTime) {
    // The root's frame drives the upkeep while the whirlwind runs.
    战斗场景* s = open_fight();
    equip(1, whirlwind(1));
    gd().设置当前灵力(40);
    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, s->当前主角());
    s->当前主角()->set_process(false);  // no natural regeneration in between
    tree().set_time_scale(3.0);
    // 61 frames of 1/60 s at scale 3 make 3.05 s of game time, hence three payments: 40 - 3 = 37.
    // The extra frame keeps rounding from falling just short of the third.
    frame(61);  // just over one real second: three seconds of game time
    EXPECT_EQ(gd().当前灵力(), 37);
    tree().set_time_scale(1.0);
    // One more second on top of the 0.05 s left over makes a single payment.
    frame(60);
    EXPECT_EQ(gd().当前灵力(), 36);
}

TEST_F(WhirlwindToggleTest, ARunningWhirlwindStartsAgainInTheNextFightUnlessUnequipped) {
    战斗场景* s = open_fight();
    const uint64_t first = s->id().value;  // its address may be handed to the next fight
    equip(1, whirlwind(2));
    gd().设置当前灵力(30);
    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, s->当前主角());
    ASSERT_TRUE(gd().旋风斩激活);

    gd().当前关卡序号 = 2;
    战斗场景* next = open_fight();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->id().value, first);
    // Nobody switched it on in this scene: the start picks up the flag and the slot that gd()
    // carried over from the last fight.
    EXPECT_TRUE(next->_旋风斩激活);
    EXPECT_EQ(next->_旋风斩功法槽位, 1);
    ASSERT_NE(whirl(next), nullptr);
    EXPECT_EQ(whirl(next)->parent(), next);

    // Unequipped between fights: the carried flag goes at the next start, nothing runs.
    equip(1, skill("active_x", "火球术", Dictionary{{"type", "active"}}));
    gd().当前关卡序号 = 3;
    战斗场景* third = open_fight();
    EXPECT_FALSE(gd().旋风斩激活);
    EXPECT_FALSE(third->_旋风斩激活);
    EXPECT_EQ(whirl(third), nullptr);
}

// The HUD's step grows the overlay with the remaining share; its seconds stay centred on it.
TEST_F(WhirlwindToggleTest, TheCooldownOverlayCoversItsShareOfTheIconWithTheSecondsCentred) {
    战斗场景* s = open_fight();
    // Half of the cooldown is left. The frame below takes 1/60 s off first, so the expected share
    // is 3.983 / 8, or about 0.498 of the icon's height.
    s->_技能冷却剩余[1] = 4.0;
    s->_技能总冷却[1] = 8.0;
    frame();
    auto* overlay = s->_冷却覆盖层组[1].get();
    auto* label = s->_冷却文字组[1].get();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(label, nullptr);
    const auto* icon = static_cast<const engine::Control*>(overlay->parent());
    EXPECT_TRUE(overlay->is_visible());
    // The position stays at zero whatever the height, so the cover hangs from the icon's top edge.
    EXPECT_EQ(overlay->position(), engine::Vec2());
    EXPECT_NEAR(overlay->size().x, icon->size().x, 1e-9);
    EXPECT_NEAR(overlay->size().y, icon->size().y * (4.0 - 1.0 / 60) / 8.0, 0.5);
    EXPECT_EQ(label->position(), engine::Vec2());
    EXPECT_EQ(label->size(), overlay->size());
}

TEST_F(WhirlwindToggleTest, TappingTheIconTogglesLikeTheSlotsButton) {
    战斗场景* s = open_fight();
    equip(1, whirlwind(1));
    gd().设置当前灵力(30);
    engine::Button* tap = s->_技能图标点击按钮[1].get();
    ASSERT_NE(tap, nullptr);
    // Emits the signal directly, without mouse input. The record was equipped after the fight had
    // made its buttons, so the handler must look up the slot at the moment of the press.
    tap->pressed.emit();
    EXPECT_TRUE(s->_旋风斩激活);
    EXPECT_NE(whirl(s), nullptr);
    tap->pressed.emit();
    EXPECT_FALSE(s->_旋风斩激活);
}

TEST_F(WhirlwindToggleTest, SwitchingOffFreesTheWhirlwindAndTheHerosDeathSwitchesItOff) {
    战斗场景* s = open_fight();
    equip(1, whirlwind(1));
    gd().设置当前灵力(30);
    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, s->当前主角());
    // Taken before switching off, as the root may drop its own reference then.
    engine::Weak<旋风攻击> w(whirl(s));
    skills->_关闭旋风斩();
    frame();
    EXPECT_EQ(w.get(), nullptr);
    EXPECT_FALSE(s->_旋风斩激活);

    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, s->当前主角());
    skills->_开启旋风斩(gd().已装备功法[1].dict_ref(), 1, s->当前主角());  // never two at once
    // Lets pending deletions finish before the children are counted, so a replaced whirlwind is
    // not mistaken for a second one.
    frame();
    int whirlwinds = 0;
    for (engine::Node* c : s->children()) whirlwinds += dynamic_cast<旋风攻击*>(c) != nullptr ? 1 : 0;
    EXPECT_EQ(whirlwinds, 1);
    s->当前主角()->当前生命 = 0;
    // The step is far shorter than a second, so no payment falls due and the mana still reads 30;
    // it is the hero's life of 0 that ends the whirlwind.
    skills->处理旋风斩持续(0.016);
    EXPECT_FALSE(s->_旋风斩激活);
    EXPECT_EQ(gd().当前灵力(), 30);
}

TEST_F(WhirlwindToggleTest, TheFightStartGivesTheHeroTheBonusesTheShieldAndTheLifeCap) {
    // Both records are equipped before the fight opens, because the bonuses are handed to the hero
    // at its start.
    equip(2, skill("p", "吐纳", Dictionary{{"type", "passive"}, {"hp_regen", 20}, {"interval", 3}}));
    equip(3, skill("aura_003", "守护光环", Dictionary{{"type", "aura"}, {"def_boost_aura", 40}, {"shield", 1}}));
    战斗场景* s = open_fight();
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->功法().hp_regen, 20);
    EXPECT_EQ(hero->功法().hp_regen_interval, 3.0);
    EXPECT_EQ(hero->功法().def_固定, 40);
    EXPECT_FALSE(s->buff管理()->获取buff效果("buff_shield").empty());
    EXPECT_EQ(hero->最大生命, gd().玩家.获取最大生命());
    // The player data and the hero each hold a current life, and the start must leave them equal
    // as well as within the maximum.
    EXPECT_EQ(gd().玩家.当前生命值, hero->当前生命);
    EXPECT_LE(hero->当前生命, hero->最大生命);
}

}  // namespace
}  // namespace test
