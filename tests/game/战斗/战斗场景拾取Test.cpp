// Pickups at the fight scene root: what the bag took, the full-bag roads, the run's counters,
// the hero's remarks, the high-level potion salvage, the magnet at a victory and the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/战斗/首关战斗Fixture.h"
#include "platform/BattleLogReporter.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace test {
namespace {

// Keeps the arguments of the latest report and a running count, so a test can tell both how often
// a report went out and what the last one carried. The run time is not kept.
class CountingReporter : public BattleLogReporter {
public:
    void 上报战斗日志(const Dictionary& 统计, std::string_view 地图, double, const Dictionary& 消耗) override {
        ++calls;
        last_stats = 统计;
        // The view is turned into a string of its own, because the characters behind it need not
        // outlive the call.
        last_map = std::string(地图);
        last_used = 消耗;
    }
    int calls = 0;
    Dictionary last_stats, last_used;
    std::string last_map;
};

class PickupTest : public 首关战斗Fixture {
protected:
    PickupTest() : 首关战斗Fixture({.自动战斗 = false, .倍速档位 = 0, .主界面 = false}) {}
    void SetUp() override {
        首关战斗Fixture::SetUp();
        // Registered under the reporter's scene path before the fight opens, so the node the scene
        // creates for its report is the counting one.
        registry_.add(BattleLogReporter::场景路径, [] { return new CountingReporter(); });
        s_ = 开战();
        // A chance of 0 takes this random appearance out of the cases, which read exact counters
        // and log lines.
        s_->管理器()->宝箱怪出现概率 = 0;
    }
    // The scene handles the event within the emit: the tests read bag, prompt and counters right
    // after it, without running a frame.
    void pick(Dictionary d) { bus().emit("物品拾取", d); }
    Dictionary gem(int64_t n) {
        return Dictionary{{"id", "gem_ruby_1"}, {"name", "红宝石"}, {"count", n}, {"type", "宝石"}, {"category", "宝石"}};
    }
    // Fills the gem category up to its cap less the room asked for.
    void fill_gems(int64_t room) {
        const int64_t cap = GlobalData::获取分类上限("宝石");
        // Starts from what the bag already holds, so gems present beforehand are counted in. Each
        // filler has its own id and a count of 1, so the category grows by one each round and
        // never by stacking.
        for (int64_t i = gd().获取分类物品数("宝石"); i < cap - room; ++i)
            gd().添加物品(engine::format("gem_filler_%d", i), "填充宝石", 1, "宝石");
    }
    std::string prompt() { return 提示(s_); }
    std::string log_text() { return 日志(s_); }
    std::string speech() {
        // A missing bubble label reads as an empty string, the same as no remark.
        auto* l = s_->当前主角()->get_node_as<engine::Label>("气泡/文字");
        return l ? l->text() : std::string();
    }
    // A counter that was never written reads as 0, which lets a test ask for keys the run has not
    // touched.
    int64_t stat(std::string_view key) { return gd().本局掉落统计.get_int(key, 0); }

    战斗场景* s_ = nullptr;
};

TEST_F(PickupTest, AGemTheBagCannotTakeIsPaidAsEssenceForTheUnitsLeftOut) {
    struct Case {
        int64_t room, count, gems_in, essence;
    };
    // Each gem left out is worth 5 essence. With room 0 and count 3 nothing enters and 15 is paid;
    // with room 1 and count 3 one gem enters and the other two pay 10.
    for (const Case& c : {Case{0, 1, 0, 5}, Case{0, 3, 0, 15}, Case{1, 3, 1, 10}}) {
        SCOPED_TRACE(c.room * 10 + c.count);
        // Emptied each round, so essence paid in the round before does not add to this one's
        // count.
        gd().背包物品.clear();
        fill_gems(c.room);
        const int64_t gems = gd().获取分类物品数("宝石");
        pick(gem(c.count));
        EXPECT_EQ(gd().获取分类物品数("宝石"), gems + c.gems_in);
        EXPECT_EQ(count_of("gem_essence"), c.essence);
        EXPECT_EQ(prompt(), engine::format("宝石格已满，红宝石 已自动分解为 %d 宝石精华", c.essence));
        EXPECT_NE(log_text().find(engine::format("自动分解为宝石精华 x%d", c.essence)), std::string::npos);
        // The pickup line is expected only when at least one gem really entered, so the round with
        // room 1 has it next to the salvage line.
        EXPECT_EQ(log_text().find("拾取 红宝石") != std::string::npos, c.gems_in > 0);
        // The hero speaks of the gem even when none of it fitted.
        EXPECT_EQ(speech(), "有宝石掉落了！");
    }
    shot("宝石分解");
}

TEST_F(PickupTest, AGemIsLostWhenTheEssenceCannotEnterEither) {
    fill_gems(0);
    // The essence needs room among the materials, so filling this category too closes the second
    // way out.
    fill_category("材料");
    const size_t entries = gd().背包物品.size();
    pick(gem(1));
    EXPECT_EQ(gd().背包物品.size(), entries);
    EXPECT_EQ(count_of("gem_essence"), 0);
    EXPECT_EQ(prompt(), "宝石格与宝石精华均已满，无法拾取 红宝石！");
    EXPECT_NE(log_text().find("宝石格已满，宝石精华也满，红宝石 无法拾取！"), std::string::npos);
    // The bag is marked dirty even though its contents did not change.
    EXPECT_TRUE(s_->_背包脏);
}

TEST_F(PickupTest, EquipmentCountsUnderItsQualitiesAndTheHeroRemarksOnGoodFinds) {
    struct Case {
        const char* quality;
        const char* special;
        const char* said;  // "" : no remark
    };
    // The special quality goes before the colour: blue alone gets no remark, but blue with 太古
    // does, and red with 远古 gets the 远古 line instead of the red one.
    for (const Case& c : {Case{"红色", "远古", "远古装备！捡到宝了！"}, Case{"蓝色", "太古", "太古神器！发财了！"},
                          Case{"白色", "先祖", "先祖遗物！赚大了！"}, Case{"红色", "", "红色品质！不得了！"},
                          Case{"橙色", "", "掉了一个好东西！"}, Case{"蓝色", "", ""}}) {
        SCOPED_TRACE(std::string(c.quality) + c.special);
        // Without the reset the counters would add up over the rounds and the checks for exactly 1
        // would fail from the second round on.
        gd().重置本局掉落统计();
        // Cleared so that the remark of the round before cannot pass for this one's; the last case
        // expects silence.
        s_->当前主角()->get_node_as<engine::Label>("气泡/文字")->set_text("");
        const Dictionary equip{{"name", "古剑"}, {"slot", "武器"}, {"quality", c.quality}, {"special_quality", c.special}};
        pick(Dictionary{{"id", "equip_weapon"}, {"name", "古剑"}, {"count", 1}, {"type", "装备"}, {"category", "装备"},
                        {"equip_data", equip}});
        EXPECT_EQ(stat("装备"), 1);
        EXPECT_EQ(stat(c.quality), 1);
        if (*c.special) {
            EXPECT_EQ(stat(c.special), 1);
        }
        EXPECT_EQ(stat("物品材料"), 0);
        EXPECT_EQ(speech(), c.said);
    }
}

TEST_F(PickupTest, AFullBagRefusesTheItemButTheRunStillCountsIt) {
    fill_category("装备");
    // Reset after the filling, so the counters hold just the refused pickup.
    gd().重置本局掉落统计();
    const Dictionary equip{{"name", "古剑"}, {"slot", "武器"}, {"quality", "红色"}};
    // This pickup names neither a count nor a category: it still counts as one, and the type is
    // enough to find the full equipment category.
    pick(Dictionary{{"id", "equip_weapon"}, {"name", "古剑"}, {"type", "装备"}, {"equip_data", equip}});
    EXPECT_EQ(prompt(), "背包已满，无法拾取 古剑！");
    EXPECT_NE(log_text().find("背包已满，古剑 无法拾取！"), std::string::npos);
    EXPECT_EQ(log_text().find("拾取 古剑"), std::string::npos);
    EXPECT_EQ(stat("装备"), 1);
    EXPECT_EQ(stat("红色"), 1);
    EXPECT_EQ(speech(), "红色品质！不得了！");
}

TEST_F(PickupTest, SpiritStonesCountTwiceAndAStackLogsItsAmount) {
    gd().重置本局掉落统计();
    const int64_t before = gd().获取灵石();
    pick(Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", 500}, {"type", "材料"}, {"category", "灵石"}});
    EXPECT_EQ(gd().获取灵石(), before + 500);
    // The same 500 goes under the stones' own key and under the general material key, so adding
    // the two would count the stones double.
    EXPECT_EQ(stat("灵石"), 500);
    EXPECT_EQ(stat("物品材料"), 500);
    EXPECT_NE(log_text().find("拾取 灵石 x500"), std::string::npos);
    EXPECT_TRUE(s_->_背包脏);
    // No name, no pickup.
    pick(Dictionary{{"id", "stone_001"}, {"count", 5}});
    EXPECT_EQ(gd().获取灵石(), before + 500);
    EXPECT_EQ(stat("物品材料"), 500);
}

// The daily gain quest and the lifetime counter listen to "灵石获得": the fight's stones,
// the game's main source of them, reach both; other items do not.
TEST_F(PickupTest, PickedUpStonesAreGainedStones) {
    record_events("灵石获得");
    const int64_t lifetime = gd().累计获得灵石();
    // The herb goes first: had it raised the event too, the count below would be 2.
    pick(Dictionary{{"id", "mat_herb_01"}, {"name", "青灵草"}, {"count", 3}, {"type", "材料"}});
    pick(Dictionary{{"id", "stone_001"}, {"name", "灵石"}, {"count", 500}, {"type", "材料"}, {"category", "灵石"}});
    // An ASSERT, because the next line reads the first recorded event and needs it to exist.
    ASSERT_EQ(event_count("灵石获得"), 1u);
    EXPECT_EQ(events("灵石获得")[0].dict_ref().get_int("amount"), 500);
    EXPECT_EQ(gd().累计获得灵石(), lifetime + 500);
}

TEST_F(PickupTest, AHighLevelPlayerSalvagesLowPotionsOnTheSpot) {
    gd().设置等级(1200);
    gd().重置本局掉落统计();
    // The potions differ only in quality, so quality alone decides between salvage and bag at this
    // level.
    auto potion = [](const char* quality) {
        return Dictionary{{"id", "potion_hp"}, {"name", "回春丹"}, {"type", "药剂"}, {"category", "药剂"},
                          {"quality", quality}, {"效果类型", "生命"}, {"基础效果值", 20}};
    };
    const size_t entries = gd().背包物品.size();
    pick(potion("黄色"));
    EXPECT_EQ(gd().背包物品.size(), entries);
    EXPECT_EQ(prompt(), "高级玩家自动分解：回春丹（黄色药剂）");
    EXPECT_NE(log_text().find("高级玩家自动分解：回春丹（黄色药剂）"), std::string::npos);
    EXPECT_EQ(stat("物品材料"), 1);  // counted before the salvage
    // Orange is above what the salvage takes, so at the same level this potion becomes a new entry
    // at the end of the bag, with its effect value still on it.
    pick(potion("橙色"));
    EXPECT_EQ(gd().背包物品.size(), entries + 1);
    EXPECT_EQ(gd().背包物品.back().dict_ref().get_int("基础效果值"), 20);
    EXPECT_NE(log_text().find("拾取 回春丹"), std::string::npos);
}

TEST_F(PickupTest, TheMagnetSendsIdleDropsToHeroAndPetInTurnAFiftiethOfASecondApart) {
    engine::Node* layer = s_->get_node("角色层");
    auto* pet = new 单位核心("测试灵宠", 单位核心::单位 | 单位核心::灵宠, 0);
    layer->add_child(pet);
    // The drops are shared out between the manager's hero and its pet, so the pet must be known
    // there and not only stand in the layer.
    s_->管理器()->灵宠实例 = pet;
    std::vector<掉落物*> drops;
    for (int i = 0; i < 4; ++i) {
        auto* d = new 掉落物();
        // Every drop has its own id, so the final count shows that each one arrived exactly once.
        d->设置物品(Dictionary{{"id", engine::format("mat_magnet_%d", i)}, {"name", engine::format("磁吸材料%d", i)}});
        d->set_position({200.0 + 40 * i, 200});
        layer->add_child(d);
        drops.push_back(d);
    }
    ASSERT_EQ(tree().group_size("掉落物"), 4u);
    s_->_磁吸收取所有掉落物();
    EXPECT_TRUE(s_->_磁吸飞行中);
    engine::Node2D* hero = s_->当前主角();
    for (int i = 0; i < 4; ++i) {
        // Even indexes fly to the hero and odd ones to the pet, in the order the drops were added.
        // The delay grows by 0.05 seconds a drop: 0, 0.05, 0.10 and 0.15.
        EXPECT_EQ(drops[i]->_磁吸目标.get(), i % 2 == 0 ? hero : static_cast<engine::Node2D*>(pet)) << i;
        EXPECT_NEAR(drops[i]->_磁吸延迟, 0.05 * i, 1e-12) << i;
    }
    // Sent once only: a second call finds them flying already.
    s_->_磁吸收取所有掉落物();
    EXPECT_NEAR(drops[3]->_磁吸延迟, 0.15, 1e-12);
    // One second covers the longest delay of 0.15 and the flight after it; by then the group is
    // empty and the flying flag has dropped.
    advance(1.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(count_of(engine::format("mat_magnet_%d", i)), 1) << i;
    EXPECT_EQ(tree().group_size("掉落物"), 0u);
    EXPECT_FALSE(s_->_磁吸飞行中);
}

TEST_F(PickupTest, ARunWithNothingGainedOrUsedSendsNoReport) {
    gd().重置本局掉落统计();
    s_->_上报本局掉落统计("青云山", 12.0);
    // The reporter node is made only when there is something to send, so an empty run leaves no
    // node at all.
    EXPECT_EQ(node("战斗日志上报"), nullptr);
    // One used item is enough for a report, even with every gain still at zero.
    gd().本局消耗统计.set("复活石", 1);
    s_->_上报本局掉落统计("青云山", 12.0);
    auto* reporter = node_as<CountingReporter>("战斗日志上报");
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(reporter->calls, 1);
    EXPECT_EQ(reporter->last_map, "青云山");
    EXPECT_EQ(reporter->last_used.get_int("复活石"), 1);
    // The report holds copies: later counting does not reach it.
    gd().本局掉落统计.set("经验", 7);
    EXPECT_EQ(reporter->last_stats.get_int("经验"), 0);
}

}  // namespace
}  // namespace test
