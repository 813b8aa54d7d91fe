// A new player swaps a starter piece for a found one and puts it back, through the bag popup and
// the detail as on screen: every piece stays in its own slot and the power comes back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/主界面/主场景.h"
#include "game/主界面/格子布局.h"
#include "game/主界面/装备背包弹框.h"
#include "game/主界面/装备详情.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr std::array<std::string_view, 6> kSlots = {"武器", "衣服", "鞋子", "饰品", "头盔", "护手"};

class 新手装备Fixture : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        registry_.add(装备详情::场景路径, [] { return new 装备详情(); });
        主场景::_检查新手装备();
        for (std::string_view slot : kSlots) starter_[slot_index(slot)] = gd().已装备栏.get_dict(slot).get_string("name");
    }
    static size_t slot_index(std::string_view slot) {
        for (size_t i = 0; i < kSlots.size(); ++i) {
            if (kSlots[i] == slot) return i;
        }
        return 0;
    }
    int64_t power() { return gd().玩家.计算全部属性().战斗力; }
    // A plain white piece the player picks up, for that slot.
    void loot(std::string_view slot, std::string_view name) {
        ASSERT_TRUE(gd().添加物品("eq_drop", name, 1, "装备",
                                  Dictionary{{"name", name},
                                             {"slot", slot},
                                             {"quality", "白色"},
                                             {"等级", 1},
                                             {"base_stats", Dictionary{{"防御力", 3}}},
                                             {"词条", Array()}}));
    }
    装备背包弹框* open_bag() {
        bag_ = root()->add_child(new 装备背包弹框());
        frame();
        return bag_;
    }
    void close_bag() {
        if (bag_ != nullptr) bag_->queue_free();
        bag_ = nullptr;
        frame();
    }
    格子布局* cell_of(std::string_view name) {
        for (size_t i = 0; i < bag_->装备物品列表().size(); ++i) {
            if (bag_->装备物品列表()[i].get_string("name") == name) return bag_->格子(i);
        }
        return nullptr;
    }
    装备详情* detail() {
        for (engine::Node* n : root()->children()) {
            if (auto* d = dynamic_cast<装备详情*>(n); d != nullptr && !d->is_queued_for_deletion()) return d;
        }
        return nullptr;
    }
    // Taps the piece in the bag, checks what the detail calls it, and taps 装备.
    void wear_from_bag(std::string_view name, std::string_view slot) {
        open_bag();
        格子布局* cell = cell_of(name);
        ASSERT_NE(cell, nullptr) << name;
        tap(cell);
        装备详情* d = detail();
        ASSERT_NE(d, nullptr);
        // Compared with what that slot wears, and named by its own slot (a weapon by its attack).
        EXPECT_EQ(d->目标槽位, slot) << name;
        EXPECT_EQ(d->当前装备数据.get_string("name"), gd().已装备栏.get_dict(slot).get_string("name")) << name;
        if (slot != "武器") {
            EXPECT_EQ(d->右.类型信息->text(), slot) << name;
        }
        tap(d->装备按钮);
        frame();
        close_bag();
    }
    std::array<std::string, 6> starter_;
    装备背包弹框* bag_ = nullptr;
};

class 新手装备换装Test : public 新手装备Fixture, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(新手装备换装Test, SwapAndPutBackKeepsEveryPieceInItsOwnSlotAndThePower) {
    const std::string_view slot = GetParam();
    const std::string starter = starter_[slot_index(slot)];
    const int64_t before = power();
    const std::string found = engine::format("拾得的%s", slot);
    loot(slot, found);

    wear_from_bag(found, slot);
    ASSERT_EQ(gd().已装备栏.get_dict(slot).get_string("name"), found);
    // The starter piece came back to the bag with its own slot.
    bool back = false;
    for (const Variant& v : gd().背包物品) {
        const Dictionary& e = v.dict_ref();
        if (e.get_string("name") != starter) continue;
        back = true;
        EXPECT_EQ(e.get_string("slot"), slot);
    }
    ASSERT_TRUE(back) << starter;

    wear_from_bag(starter, slot);
    for (std::string_view s : kSlots) {
        const Dictionary worn = gd().已装备栏.get_dict(s);
        EXPECT_EQ(worn.get_string("name"), starter_[slot_index(s)]) << s;
        EXPECT_EQ(GlobalData::装备部位(worn), s);
    }
    EXPECT_EQ(power(), before);
    // The found piece waits in the bag for its own slot.
    ASSERT_EQ(gd().背包物品.size(), 1u);
    EXPECT_EQ(gd().背包物品[0].dict_ref().get_string("name"), found);
    EXPECT_EQ(gd().背包物品[0].dict_ref().get_string("slot"), slot);
}

INSTANTIATE_TEST_SUITE_P(每件新手装备, 新手装备换装Test, ::testing::ValuesIn(kSlots),
                         [](const auto& info) { return "slot" + std::to_string(info.index); });

class 新手装备徽标Test : public 新手装备Fixture {};

TEST_F(新手装备徽标Test, ALootedPieceHasTheBadgeAndATakenOffOneHasNot) {
    loot("护手", "拾得护手");
    open_bag();
    ASSERT_NE(cell_of("拾得护手"), nullptr);
    EXPECT_TRUE(cell_of("拾得护手")->get_node_as<engine::Control>("new")->is_visible());
    close_bag();
    wear_from_bag("拾得护手", "护手");
    open_bag();
    格子布局* taken_off = cell_of(starter_[slot_index("护手")]);
    ASSERT_NE(taken_off, nullptr);
    EXPECT_FALSE(taken_off->get_node_as<engine::Control>("new")->is_visible());
    close_bag();
    // Every other road into the bag is new to it.
    gd().添加物品("relic_x", "拾得遗物", 1, "遗物", Dictionary{{"name", "拾得遗物"}, {"quality", "白色遗物"}});
    EXPECT_FALSE(gd().背包物品.back().dict_ref().get_bool("已查看"));
    gd().添加物品("relic_return", "卸下遗物", 1, "遗物", Dictionary{{"name", "卸下遗物"}, {"quality", "白色遗物"}});
    EXPECT_TRUE(gd().背包物品.back().dict_ref().get_bool("已查看"));
}

}  // namespace
