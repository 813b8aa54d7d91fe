#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/BuildInfo.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ItemList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popups.h"
#include "game/主界面/系统测试.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/成长外部操作.h"
#include "game/通用/通用Fixture.h"

using engine::Array;
using engine::Dictionary;
using engine::ItemList;
using engine::LogChannel;

namespace {

class 系统测试Test : public test::通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        成长外部操作::设置保存监听([this](std::string_view shard) { saves.emplace_back(shard); });
        registry_.add(系统测试::战斗场景路径, [] { return new engine::Node2D("战斗场景"); });
        panel = new 系统测试();
        engine::Popups::add_to_root(panel);
        frame();
        logs().clear();
    }
    void TearDown() override {
        成长外部操作::设置保存监听(nullptr);
        通用Fixture::TearDown();
    }

    // Taps the entry with that text, as a player would.
    void 点(std::string_view text) {
        ItemList* list = panel->功能列表();
        const int i = panel->条目索引(text);
        ASSERT_GE(i, 0) << text;
        const engine::Rect2 r = list->item_rect(i);
        tap_at(list->to_global(r.position + r.size * 0.5));
    }
    std::vector<Dictionary> 装备(std::string_view prefix) {
        std::vector<Dictionary> out;
        for (const engine::Variant& v : gd().背包物品) {
            if (!v.is_dict()) continue;
            if (v.dict_ref().get_string("id").rfind(std::string(prefix), 0) == 0) out.push_back(v.dict_ref());
        }
        return out;
    }

    系统测试* panel = nullptr;
    std::vector<std::string> saves;
};

TEST_F(系统测试Test, HeadersAreGoldAndCannotBeSelected) {
    ItemList* list = panel->功能列表();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(panel->get_node("面板/功能列表"), list);
    EXPECT_EQ(panel->get_node("面板/关闭按钮"), panel->关闭按钮());
    const std::vector<std::string> headers = {"📦 材料", "📈 角色成长", "⚔️ 装备测试", "🛠 其他", "⚡ 战斗测试"};
    for (const std::string& h : headers) {
        const int i = panel->条目索引(h);
        ASSERT_GE(i, 0) << h;
        EXPECT_TRUE(list->is_item_disabled(i)) << h;
    }
    EXPECT_EQ(panel->条目索引("📦 材料"), 0);
    const auto bag = gd().背包物品;
    点("📦 材料");
    点("⚡ 战斗测试");
    EXPECT_EQ(list->selected(), -1);
    EXPECT_EQ(gd().背包物品, bag);
    EXPECT_TRUE(saves.empty());
}

TEST_F(系统测试Test, EachGrantAddsItsItemsSavesTheBagAndLogs) {
    struct Case {
        const char* entry;
        std::vector<std::pair<const char*, int64_t>> items;
        const char* log;
    };
    const Case cases[] = {
        {"🧪 添加测试材料",
         {{"skill_001", 1000}, {"skill_004", 1000}, {"gem_essence", 100000}, {"enhance_stone", 100000}},
         "[测试] 已添加测试材料"},
        {"🔮 添加换界石", {{"hjs_00001", 1000}, {"hjs_00004", 1000}}, "[测试] 已添加换界石"},
        {"⬆ 生成升级卡", {{"upgrade_card", 10}}, "[测试] 已生成升级卡 ×10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        saves.clear();
        点(c.entry);
        for (const auto& [id, n] : c.items) EXPECT_EQ(count_of(id), n) << id;
        EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
        EXPECT_TRUE(logs().contains(c.log));
    }
    const int64_t stones = gd().获取灵石();
    点("💰 加1000w灵石");
    EXPECT_EQ(gd().获取灵石(), stones + 10000000);
    EXPECT_TRUE(logs().contains("[测试] 灵石 +1000w"));

    saves.clear();
    点("🗑 清除背包");
    EXPECT_TRUE(gd().背包物品.empty());
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
    EXPECT_TRUE(logs().contains("[测试] 背包已清除"));
}

TEST_F(系统测试Test, TheGemActionAddsOneOfEachSupportGem) {
    点("💎 添加辅助宝石");
    EXPECT_FALSE(装备("gem_").empty()) << "the packaged gem table has support gems";
    for (const Dictionary& g : 装备("gem_")) EXPECT_EQ(g.get_string("type"), "宝石");
    EXPECT_TRUE(logs().contains("[测试] 已添加所有辅助宝石"));
}

TEST_F(系统测试Test, LevelsRiseWithinTheCapAndStillSaveAndLogThere) {
    gd().玩家.设置等级(5);
    点("⬆ 升10级");
    EXPECT_EQ(gd().玩家.等级(), 15);
    EXPECT_TRUE(logs().contains("[测试] 等级 +10，当前等级: 15"));
    const int64_t cap = gd().玩家.获取等级上限();
    gd().玩家.设置等级(cap);
    saves.clear();
    logs().clear();
    点("⬆⬆ 升100级");
    点("⬆ 升10级");
    EXPECT_EQ(gd().玩家.等级(), cap);
    EXPECT_EQ(saves, (std::vector<std::string>{"player", "player"}));
    EXPECT_TRUE(logs().contains(engine::format("[测试] 等级 +100，当前等级: %d", cap)));
    EXPECT_TRUE(logs().contains(engine::format("[测试] 等级 +10，当前等级: %d", cap)));
}

TEST_F(系统测试Test, TheWhirlwindWeaponHasItsFixedNumbersAndAffix) {
    点("⚔️ 生成旋风斩武器");
    const auto found = 装备("test_xuanfeng_weapon");
    ASSERT_EQ(found.size(), 1u);
    Dictionary w = found[0].get_dict("equip_data");
    if (w.empty()) w = found[0];
    EXPECT_EQ(w.get_int("等级"), 60);
    EXPECT_EQ(w.get_dict("base_stats").get_int("攻击力"), 190);
    const Array affixes = w.get_array("词条");
    ASSERT_EQ(affixes.size(), 1u);
    EXPECT_EQ(affixes[0].dict_ref().get_string("id"), "sw_99");
    EXPECT_EQ(affixes[0].dict_ref().get_dict("final_stats").get_int("旋风斩范围_固定"), 5);
    const std::string name = w.get_string("name");
    EXPECT_NE(name.find("·旋风·"), std::string::npos) << name;
    EXPECT_TRUE(logs().contains("[测试] 已生成旋风斩专属武器：" + name));
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
}

TEST_F(系统测试Test, TheArmourSetAddsSixteenNumberedPiecesAndGoesOnPastAFullCategory) {
    点("🎽 生成护甲装备全套");
    std::vector<std::string> ids;
    for (const Dictionary& d : 装备("test_")) {
        const std::string id = d.get_string("id");
        ids.push_back(id.substr(0, id.find("_inst_")));  // each piece gets its own instance tail
    }
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids.front(), "test_helmet_红色_0");
    EXPECT_EQ(ids[5], "test_glove_先祖_5");
    EXPECT_EQ(ids.back(), "test_shoes_太古_15");
    EXPECT_TRUE(logs().contains(
        "[测试] 已生成护甲装备全套：头盔/护手/衣服/鞋子 × 红色/先祖/远古/太古，共16件，等级=100"));

    gd().背包物品 = Array();
    fill_category("装备");
    saves.clear();
    logs().clear();
    点("🎽 生成护甲装备全套");
    EXPECT_TRUE(装备("test_").empty());
    EXPECT_EQ(saves, std::vector<std::string>{"inventory"});
    EXPECT_TRUE(logs().contains(
        "[测试] 已生成护甲装备全套：头盔/护手/衣服/鞋子 × 红色/先祖/远古/太古，共16件，等级=100"));
}

TEST_F(系统测试Test, TheWorldBossTestSetsTheModeAndSwitchesAFrameLater) {
    gd().木桩测试模式 = true;
    gd().世界Boss模式 = false;
    gd().当前世界Boss配置 = Dictionary{{"a", 1}};
    点("🌍 进入世界Boss测试");
    EXPECT_TRUE(gd().世界Boss模式);
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_TRUE(gd().当前世界Boss配置.empty());
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入世界Boss战...");
    frame(2);
    EXPECT_EQ(场景路径(), 系统测试::战斗场景路径);
}

TEST_F(系统测试Test, TheCloseButtonFreesThePanel) {
    tap(panel->关闭按钮());
    EXPECT_EQ(engine::Popups::root_child("系统测试"), nullptr);
}

TEST(系统测试Registration, OnlyADebugBuildRegistersThePanel) {
    for (bool debug : {false, true}) {
        engine::build::set_debug_override(debug);
        engine::SceneRegistry reg;
        系统测试::注册场景(reg);
        EXPECT_EQ(reg.has(系统测试::场景路径), debug);
    }
    engine::build::reset_debug_override();
}

}  // namespace
