/*
 * Drives the hero's automatic attack against monsters with a million life and reads damage,
 * cooldown, life steal and the calls he makes into the fight scene. A scene that implements the
 * fight interfaces just counts those calls, so the tests can tell damage dealt by the hero from
 * work handed over. The later tests cover his look: wings, speech bubble, titles, realm picture
 * and aura. No frame runs unless a test asks for it, so timers are reset by hand between two
 * attacks. Settings in gd() are shared state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/io/Resources.h"
#include "engine/render/Rect2.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/称号流光.h"
#include "game/战斗/战斗场景接口.h"
#include "game/自动加载/全局数据.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace test {
namespace {

// A fight scene root that records every call the hero makes into it.
class RecordingScene : public engine::Node2D,
                       public 卡住计时接口,
                       public 开枪接口,
                       public MP5接口,
                       public 闪电连线接口,
                       public 普攻Proc接口,
                       public 吸血飘字接口 {
public:
    void 重置卡住计时器(Vec2) override { ++stuck; }
    // Records the shot and deals no damage, so a loss of life on the target would have to come
    // from the hero.
    void _执行开枪(主角*, 单位核心* t, const Dictionary&) override { gun_target = t, ++guns; }
    void _执行MP5(主角*, 单位核心*, const Dictionary&) override { ++mp5; }
    // Keeps the colour of the latest line alone; the count tells how many were drawn.
    void _生成闪电连线(Vec2, Vec2, bool fire) override { ++lines, last_fire = fire; }
    void _处理普攻Proc(const Dictionary&, 主角*, 单位核心*, int64_t) override { ++procs; }
    void _显示吸血飘字(int64_t heal, Vec2) override { heals.push_back(heal); }
    // The counters start at 0 with a new scene, so a test can expect exact numbers after a single
    // attack.
    int stuck = 0, guns = 0, mp5 = 0, lines = 0, procs = 0;
    bool last_fire = false;
    // Borrowed for comparison; the monster belongs to the tree.
    单位核心* gun_target = nullptr;
    std::vector<int64_t> heals;
};

// Equal minimum and maximum give a fixed roll. The crit chance is left alone here, and tests that
// want crits set it themselves.
PlayerData::全部属性 stats(int64_t attack) {
    PlayerData::全部属性 a;
    a.攻击力最小值 = a.攻击力最大值 = attack;
    a.攻击速度 = 1.5;
    a.暴击伤害 = 100;
    a.移动速度 = 8.0;
    return a;
}

class HeroAttackTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        // An empty skill list gives the plain attack, whatever the shared data held before.
        gd().已装备功法 = Array{};
        h = place(new 主角(), {5, 5});
        // After place(), for the same reason as the life below: entering the scene loads the
        // player's own values.
        h->_固定属性(stats(1000));
        h->当前生命 = h->最大生命 = 1000;
        h->攻击范围 = 1;
        h->攻击目标数 = 2;
    }
    // With no defence, the life lost equals the damage dealt, and a million life outlasts the
    // attacks of a test.
    怪物通用脚本* tough(Vec2i cell) {
        auto* m = monster(cell);
        m->当前生命 = m->最大生命 = 1000000;
        m->防御力 = 0;
        return m;
    }
    // Replaces the whole list, so exactly one skill is equipped afterwards.
    void equip(const Dictionary& skill) { gd().已装备功法 = Array{skill}; }
    // The recording scene as the current scene, the hero with a life-steal rate at 500 life,
    // and one tough monster beside him.
    RecordingScene* fight_with(double steal, const Dictionary& skill) {
        auto* scene2 = new RecordingScene();
        tree().set_current_scene(scene2);
        step();
        auto a = stats(1000);
        a.生命偷取 = steal;
        h->_固定属性(a);
        equip(skill);
        // Half life leaves room for a heal to show; at full life it couldn't be seen.
        h->当前生命 = 500;
        target = tough({6, 5});
        return scene2;
    }
    怪物通用脚本* target = nullptr;
    主角* h = nullptr;
};

TEST_F(HeroAttackTest, ReachByCellsOrEdgeAndNearestFirst) {
    h->攻击范围 = 2;
    auto* far = tough({8, 5});  // 3 cells, edge 204 - 22 = 182 <= 3 * 68
    std::vector<单位核心*> list{far};
    h->自动攻击(0, list);
    EXPECT_LT(far->当前生命, far->最大生命);
    EXPECT_NEAR(h->攻击冷却计时, 1 / 1.5, 1e-12);

    h->攻击范围 = 1;
    // Passing 0 as elapsed time doesn't run the cooldown down, so it is cleared by hand before the
    // second attack.
    h->攻击冷却计时 = 0;
    auto* a = tough({6, 5});
    auto* b = tough({4, 6});
    auto* c = tough({7, 7});  // cell distance 2, edge within 136 px: in range, but farther
    const int64_t before = c->当前生命;
    // c comes first in the list and is still left out. The two hits allowed go to a at 68 px and b
    // at about 96 px, while c is about 192 px away: distance decides, not list order.
    list = {c, a, b};
    h->自动攻击(0, list);
    EXPECT_LT(a->当前生命, a->最大生命);
    EXPECT_LT(b->当前生命, b->最大生命);
    EXPECT_EQ(c->当前生命, before);
}

TEST_F(HeroAttackTest, NothingInRangeLeavesTheTimerAtZero) {
    auto* m = tough({15, 15});
    // The null entry has to be passed over. With no target found the cooldown doesn't start, so
    // the hero can strike as soon as one comes near.
    std::vector<单位核心*> list{m, nullptr};
    h->自动攻击(0, list);
    EXPECT_EQ(h->攻击冷却计时, 0.0);
    EXPECT_EQ(m->当前生命, m->最大生命);
    // A running heading or cooldown also waits.
    auto* near = tough({6, 5});
    list = {near};
    h->攻击冷却计时 = 0.2;
    h->自动攻击(0, list);
    EXPECT_EQ(near->当前生命, near->最大生命);
    // 20 frames are about 0.33 s, longer than the 0.2 s left. The timer stops at exactly 0 and
    // doesn't go negative.
    step(20);  // the hero's update counts the timer down
    EXPECT_EQ(h->攻击冷却计时, 0.0);
}

TEST_F(HeroAttackTest, DamageWithMultiplierGemsSkillBonusAndCrit) {
    auto a = stats(1000);
    a.技能伤害加成 = 10;
    h->_固定属性(a);
    Dictionary gem{{"效果", Dictionary{{"伤害加成", 0.5}}}};
    // The gem list also holds a number and an empty dictionary; both count for nothing.
    equip(Dictionary{{"id", "普攻"}, {"effects", Dictionary{{"damage_mult", 1.5}}}, {"gems", Array{gem, 7, Dictionary()}}});
    auto* m = tough({6, 5});
    std::vector<单位核心*> list{m};
    record_events("角色受伤");
    h->自动攻击(0, list);
    // The gem's bonus is added to the skill's multiplier and the skill bonus multiplies the sum:
    // 1000 x (1.5 + 0.5) x 1.1 = 2200. Multiplying by the gem as well would give 2475.
    EXPECT_EQ(m->最大生命 - m->当前生命, 2200);
    a.暴击率 = 100;
    h->_固定属性(a);
    h->攻击冷却计时 = 0;
    h->自动攻击(0, list);
    // The crit doubles the second hit to 4400. The monster keeps the damage of the first, so the
    // total is compared.
    EXPECT_EQ(m->最大生命 - m->当前生命, 2200 + 4400);
    EXPECT_TRUE(events("角色受伤").back().as_dict().get("暴击").as_bool());
}

TEST(HeroGems, LevelIncrementsAndMilestones) {
    Dictionary gem{{"等级", 3},
                   {"效果", Dictionary{{"伤害加成", 0.1}}},
                   {"升级", Dictionary{{"每级", Dictionary{{"伤害加成", 0.05}}},
                                      {"里程碑", Dictionary{{"3", Dictionary{{"伤害加成", 0.2}}},
                                                           {"5", Dictionary{{"伤害加成", 9.0}}}}}}}};
    // Base 0.1, two levels above the first at 0.05 each, and 0.2 for the milestone at level 3 make
    // 0.4. The milestone at 5 isn't reached; its large 9.0 would stand out at once.
    EXPECT_NEAR(主角::_获取宝石实际效果(gem, "伤害加成"), 0.4, 1e-12);
    EXPECT_EQ(主角::_获取宝石实际效果(Dictionary(), "伤害加成"), 0.0);
    // Without an upgrade table the base value stands, whatever the level.
    EXPECT_NEAR(主角::_获取宝石实际效果(Dictionary{{"level", 2}, {"效果", Dictionary{{"伤害加成", 0.1}}}}, "伤害加成"), 0.1,
                1e-12);
}

TEST_F(HeroAttackTest, TheGunHandsTheShotOverAndDealsNothingItself) {
    // A life steal of 50 % would be plain to see if the gun counted as a hit by the hero.
    auto* scene2 = fight_with(50, Dictionary{{"id", "枪"}, {"effects", Dictionary{{"proc_type", "gun_shot"}}}});
    auto* m = target;
    std::vector<单位核心*> list{m};
    h->自动攻击(0, list);
    EXPECT_EQ(m->当前生命, m->最大生命);
    EXPECT_EQ(scene2->guns, 1);
    EXPECT_EQ(scene2->gun_target, m);
    // The shot still counts as progress: the stuck timer is reset and the cooldown starts, as with
    // a blow.
    EXPECT_EQ(scene2->stuck, 1);
    EXPECT_EQ(scene2->procs, 0);
    EXPECT_EQ(h->当前生命, 500);  // no life steal
    EXPECT_GT(h->攻击冷却计时, 0.0);
}

TEST_F(HeroAttackTest, StrikesCallTheScenesLinesProcsAndLifeSteal) {
    auto* scene2 = fight_with(5, Dictionary{{"id", "火刀"}, {"effects", Dictionary{{"attribute", "Fire_Blade"}}}});
    std::vector<单位核心*> list{target};
    h->自动攻击(0, list);
    EXPECT_EQ(scene2->lines, 1);
    // The skill's attribute selects the fire variant of the line.
    EXPECT_TRUE(scene2->last_fire);
    EXPECT_EQ(scene2->procs, 1);
    EXPECT_EQ(scene2->stuck, 1);
    ASSERT_EQ(scene2->heals.size(), 1u);
    // 5 % of the 1000 damage, passed to the scene as the amount actually healed.
    EXPECT_EQ(scene2->heals[0], 50);
    EXPECT_EQ(h->当前生命, 550);
    gd().屏蔽特效 = true;  // hidden effects: no line, same damage
    // Attack and life steal wait on separate timers, and no frame has run, so both are cleared.
    h->攻击冷却计时 = 0;
    h->_生命偷取冷却 = 0;
    h->自动攻击(0, list);
    EXPECT_EQ(scene2->lines, 1);
    // The switch lives in the shared data and is put back for whatever runs next.
    gd().屏蔽特效 = false;
}

TEST_F(HeroAttackTest, LifeStealHealsAtLeastOneOncePerHalfSecondAndNotTheDead) {
    auto a = stats(1000);
    a.生命偷取 = 5;
    h->_固定属性(a);
    h->当前生命 = 100;
    h->_应用生命偷取(10);
    // 5 % of 10 is 0.5, which would heal nothing; a heal is at least 1.
    EXPECT_EQ(h->当前生命, 101);
    h->_应用生命偷取(1000);
    EXPECT_EQ(h->当前生命, 101);  // within 0.5 s
    // A little more than the half second, so that rounding of the frame times can't leave a
    // remainder on the timer.
    advance(0.55);
    h->_应用生命偷取(1000);
    EXPECT_EQ(h->当前生命, 151);
    advance(0.55);
    h->当前生命 = 0;
    h->_应用生命偷取(1000);
    EXPECT_EQ(h->当前生命, 0);
    h->当前生命 = 1000;
    h->_应用生命偷取(0);
    // Neither the call on the dead hero nor the one with 0 damage starts the waiting time.
    EXPECT_EQ(h->_生命偷取冷却, 0.0);
}

TEST_F(HeroAttackTest, TheAttackPulseRunsOnlyBelowDoubleSpeed) {
    auto* img = h->get_node_as<engine::Sprite>("主角");
    const Vec2 rest = h->静止缩放();
    h->播放攻击脉冲();
    step(3);
    // After three frames, about 0.05 s, the picture is more than 5 % wider than at rest.
    EXPECT_GT(img->scale().x, rest.x * 1.05);
    advance(0.2);
    EXPECT_NEAR(img->scale().x, rest.x, 1e-9);
    // The limit itself is excluded: at exactly double speed no pulse starts.
    tree().set_time_scale(2.0);
    h->播放攻击脉冲();
    step(2);
    EXPECT_NEAR(img->scale().x, rest.x, 1e-9);
    tree().set_time_scale(1.0);
}

// ---- Look -----------------------------------------------------------------------------

class HeroLookTest : public HeroAttackTest {};

TEST_F(HeroLookTest, WingsShownByOwnershipAndTheHideSwitch) {
    auto* angel = h->get_node_as<engine::TextureRect>("天使翅膀");
    auto* demon = h->get_node_as<engine::TextureRect>("恶魔翅膀");
    gd().已拥有翅膀 = Array{"恶魔翅膀", "天使翅膀"};
    h->刷新翅膀显示();
    EXPECT_TRUE(demon->is_visible());
    // With both pairs owned just one is shown, the demon wings, which also stand first in the
    // list.
    EXPECT_FALSE(angel->is_visible());
    gd().隐藏翅膀 = true;
    h->刷新翅膀显示();
    EXPECT_FALSE(demon->is_visible());
    EXPECT_FALSE(angel->is_visible());
    gd().隐藏翅膀 = false;
    gd().已拥有翅膀 = Array{"天使翅膀"};
    h->刷新翅膀显示();
    EXPECT_TRUE(angel->is_visible());
    // A wing flourishes when the timer runs out, then breathes again.
    advance(h->_翅膀动画间隔 + 0.05);
    EXPECT_TRUE(h->翅膀动画中());
    advance(2.5);
    EXPECT_FALSE(h->翅膀动画中());
}

TEST_F(HeroLookTest, SpeechReplacesAtOnceAndLastsItsTimePlusTheFades) {
    auto* bubble = h->get_node_as<engine::Control>("气泡");
    auto* words = h->get_node_as<engine::Label>("气泡/文字");
    step();  // the first frame speaks an idle line
    EXPECT_TRUE(bubble->is_visible());
    EXPECT_NE(std::find(主角::闲聊台词.begin(), 主角::闲聊台词.end(), words->text()), 主角::闲聊台词.end());
    h->说话("第一句", 2.0);
    advance(0.5);
    h->说话("第二句", 3.0);
    EXPECT_EQ(words->text(), "第二句");
    // The second line runs for its own 3.0 s plus 0.45 s of fades. It is still up at 3.4 and gone
    // at 3.5; had the first line's time counted on, it would have vanished much earlier.
    advance(3.4);
    EXPECT_TRUE(bubble->is_visible());
    advance(0.1);
    EXPECT_FALSE(bubble->is_visible());
    h->启用气泡 = false;
    h->说话("不说", 1.0);
    EXPECT_FALSE(bubble->is_visible());
}

TEST_F(HeroLookTest, TheBubbleNeverCoversTheTagsOverTheHead) {
    auto* bubble = h->get_node_as<engine::Control>("气泡");
    std::vector<engine::Control*> tags;
    for (const char* name : {"特殊称号文本", "称号文本", "昵称", "等级"}) {
        auto* l = h->get_node_as<engine::Control>(name);
        ASSERT_NE(l, nullptr) << name;
        // Labels without text may be hidden, so they are shown by force: the bubble has to clear
        // the full stack.
        l->show();
        tags.push_back(l);
    }
    h->说话("一句很长很长很长的话", 2.0);
    double at = 0;
    // The waits add up to samples at 0, 0.2, 1.2 and 2.1 s, so the bubble is also checked while it
    // fades in.
    for (double t : {0.0, 0.2, 1.0, 0.9}) {  // to 2.1 s of the 2.45 s it shows
        advance(t);
        at += t;
        ASSERT_TRUE(bubble->is_visible()) << at;
        // Bubble and labels share the hero as parent, so their positions can be compared directly.
        const engine::Rect2 b(bubble->position(), bubble->size());
        for (engine::Control* l : tags)
            EXPECT_FALSE(b.intersects(engine::Rect2(l->position(), l->size()))) << l->name() << " at " << at << " s";
    }
}

TEST_F(HeroLookTest, TitleLabelsRealmImageAndAura) {
    TempUserDir dir;
    std::filesystem::create_directories(dir.path() + "/资源/主角资源/主角男");
    std::filesystem::create_directories(dir.path() + "/资源/特效/光环特效");
    // Half of the 68 px cell width, which makes the expected scale a round 2.0.
    ASSERT_TRUE(engine::Image(34, 17, engine::Color(1, 0, 0)).save_png(dir.path() + "/资源/主角资源/主角男/练气期.png"));
    ASSERT_TRUE(engine::Image(8, 8, engine::Color(0, 0, 1)).save_png(dir.path() + "/资源/特效/光环特效/战吼光环.png"));
    engine::Resources::set_root(dir.path());
    // Cleared after the root has moved, or pictures cached from the former root could be handed
    // out.
    engine::TextureCache::clear();
    // The realm name and its file name begin with different characters, so the path comes from a
    // mapping and not from pasting the name in.
    EXPECT_EQ(主角::境界图片路径("炼气期"), "资源/主角资源/主角男/练气期.png");
    EXPECT_EQ(主角::境界图片路径("修炼者"), "资源/主角资源/主角男/练气期.png");
    gd().称号表 = Array{Dictionary{{"id", "t1"}, {"名称", "炼气期"}, {"颜色", "#B0B0B0"}, {"分类", "等级称号"}}};
    gd().当前佩戴称号 = "t1";
    // One call refreshes the title and its glow; the checks below also read the realm picture and
    // the name tags.
    h->_刷新头顶称号名称();
    auto* title = h->get_node_as<engine::Label>("称号文本");
    EXPECT_EQ(title->text(), "炼气期");
    ASSERT_NE(title->get_node_as<称号流光>("流光"), nullptr);
    EXPECT_EQ(title->get_node_as<称号流光>("流光")->base_color(), engine::Color::from_html("#B0B0B0"));
    auto* img = h->get_node_as<engine::Sprite>("主角");
    EXPECT_EQ(img->texture()->width(), 34);
    EXPECT_DOUBLE_EQ(img->scale().x, 2.0);  // 68 / 34
    EXPECT_EQ(h->get_node_as<engine::Label>("昵称")->text(), gd().玩家.玩家名称);
    EXPECT_EQ(h->get_node_as<engine::Label>("等级")->text(), GlobalData::格式化等级显示(gd().等级()));
    EXPECT_FALSE(h->get_node_as<engine::Label>("特殊称号文本")->is_visible());
    auto* aura = h->get_node_as<engine::Sprite>("光环");
    h->设置光环纹理("aura_002");
    ASSERT_NE(aura->texture(), nullptr);
    EXPECT_EQ(aura->texture()->width(), 8);
    h->设置光环纹理("aura_001");  // not packaged: unchanged
    EXPECT_EQ(aura->texture()->width(), 8);
    // An empty name takes the aura off, unlike a name without a picture.
    h->设置光环纹理("");
    EXPECT_EQ(aura->texture(), nullptr);
    // The cache is emptied before the root goes back, so no picture from the temporary folder
    // outlives the test.
    engine::TextureCache::clear();
    engine::Resources::reset_root();
}

TEST(TitleGlow, ABandThatSweepsAcross) {
    // Steps of 0.37 s meet the sweep at many different phases; the strength has to stay within 0
    // and 1 at all of them.
    for (double t = 0; t < 5; t += 0.37)
        for (double x = 0; x <= 1.0; x += 0.05) {
            const double k = 称号流光::强度(x, t);
            ASSERT_GE(k, 0.0);
            ASSERT_LE(k, 1.0);
        }
    // Mid-sweep the band sits in the middle; later it has moved right.
    const double mid = 称号流光::周期 / 2;
    EXPECT_NEAR(称号流光::强度(0.5, mid), 1.0, 1e-9);
    EXPECT_EQ(称号流光::强度(0.0, mid), 0.0);
    // At three quarters of the period the band has passed the middle, so 0.8 is brighter than 0.5.
    EXPECT_GT(称号流光::强度(0.8, mid * 1.5), 称号流光::强度(0.5, mid * 1.5));
    const engine::Color base(0.2, 0.6, 0.2);
    // Strength 0 returns the title's own colour unchanged; the band lightens it.
    EXPECT_EQ(称号流光::颜色(base, 0.0, mid), base);
    EXPECT_GT(称号流光::颜色(base, 0.5, mid).r, base.r);
}

}  // namespace
}  // namespace test
