/*
 * Checks how GlobalData builds its item tables from the remote copies of three data files, and gem
 * records from the package, and how lookups fall back when an item is unknown. The tests plant
 * file contents, load or refresh the tables, then ask for names, definitions and stack limits.
 * Load order matters, since a later file overrides an earlier one, and a refresh rebuilds the item
 * tables but leaves the gems alone.
 */
#include <gtest/gtest.h>

#include "game/BagFixture.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class ItemCatalogueTest : public test::BagFixture {
protected:
    // Without a limit argument the 堆叠上限 key is absent, which is what sends a lookup to the
    // fallback limits.
    static Dictionary def(std::string_view id, std::string_view name) { return Dictionary{{"编号", id}, {"名称", name}}; }
    static Dictionary def(std::string_view id, std::string_view name, int64_t limit) {
        return Dictionary{{"编号", id}, {"名称", name}, {"堆叠上限", limit}};
    }
};

TEST_F(ItemCatalogueTest, StackLimitsFollowTheirSources) {
    remote().设置远程副本("数据/掉落配置.json", Dictionary{{"物品列表", Array{def("cfg_only", "配置物品", 7)}}});
    remote().设置远程副本("数据/掉落物品.json",
                          Array{def("mat", "材料", 500), def("hjs_00009", "另给上限", 5), def("plain", "无上限")});
    remote().设置远程副本("数据/换界石列表.json", Array{def("hjs_00001", "普通怪物石", 9999), def("hjs_00002", "魔法怪物石")});
    gd()._加载物品名称表();

    // An item without a limit gets 99, and a stone from the 换界石 list gets 999. hjs_00009 shows
    // that a limit of 5 in 掉落物品 does not count for such an id, and cfg_only that the limit of 7 in
    // the object form is ignored.
    struct Case {
        const char* id;
        int64_t limit;
    } cases[] = {
        {"unknown", 99},          {"plain", 99},       {"mat", 500},         {"upgrade_card", 99999},
        {"hjs_00001", 9999},      {"hjs_00002", 999},  {"hjs_00009", 999},   {"cfg_only", 99},
    };
    for (const Case& c : cases) EXPECT_EQ(gd().获取物品堆叠上限(c.id), c.limit) << c.id;
    // The object form only names.
    EXPECT_EQ(gd().物品名称表.get_string("cfg_only"), "配置物品");
    EXPECT_TRUE(gd()._查找材料配置("cfg_only").empty());
}

TEST_F(ItemCatalogueTest, LaterFilesWinAndTablesHoldWholeDefinitions) {
    remote().设置远程副本("数据/掉落配置.json", Dictionary{{"物品列表", Array{def("x", "旧名")}}});
    // The bare 3 is not a definition and has to be skipped without stopping the load.
    remote().设置远程副本("数据/掉落物品.json", Array{def("x", "新名"), Dictionary{{"名称", "无编号"}}, Variant(3)});
    remote().设置远程副本("数据/换界石列表.json", Array{Dictionary{{"编号", "hjs_00001"}, {"名称", "石"}, {"图标", "i.png"}}});
    gd()._加载物品名称表();

    EXPECT_EQ(gd().物品名称表.get_string("x"), "新名");
    EXPECT_EQ(gd().物品名称表.get_string(""), "无编号");  // filed under the empty id
    EXPECT_EQ(gd()._查找材料配置("x").get_string("名称"), "新名");
    // The entry without an id gets a name but no definition.
    EXPECT_FALSE(gd().材料配置表.has(""));
    EXPECT_EQ(gd()._查找换界石配置("hjs_00001").get_string("图标"), "i.png");
    EXPECT_TRUE(gd()._查找换界石配置("hjs_00099").empty());
    EXPECT_EQ(gd()._查找特殊物品配置("upgrade_card").get_string("名称"), "升级卡");
    EXPECT_TRUE(gd()._查找特殊物品配置("x").empty());
}

// Quest rewards and market cards name items through the name table: the built-in upgrade
// card is in it, unless a file names it otherwise.
TEST_F(ItemCatalogueTest, TheBuiltInItemsAreNamedUnlessAFileNamesThem) {
    gd()._加载物品名称表();
    EXPECT_EQ(gd().物品名称表.get_string("upgrade_card"), "升级卡");

    remote().设置远程副本("数据/掉落物品.json", Array{def("upgrade_card", "直升卡")});
    // A finished fetch reloads the tables, so the file's name replaces the built-in one with no
    // explicit load here.
    gd()._on_远程配置拉取完成(true);
    EXPECT_EQ(gd().物品名称表.get_string("upgrade_card"), "直升卡");
}

TEST_F(ItemCatalogueTest, AnEmptyTableLoadsAgainOnLookup) {
    // This lookup finds no data and leaves the table empty, which is why the next one reads the
    // files again.
    EXPECT_TRUE(gd()._查找材料配置("x").empty());
    remote().设置远程副本("数据/掉落物品.json", Array{def("x", "后来")});
    EXPECT_EQ(gd()._查找材料配置("x").get_string("名称"), "后来");
    EXPECT_EQ(gd().物品名称表.get_string("x"), "后来");
}

TEST_F(ItemCatalogueTest, GemsComeFromThePackageOnceAndSurviveARefresh) {
    write_resource("数据/技能辅助宝石.json",
                   R"({"宝石列表": [{"编号": "gem_prob_1", "名称": "触发宝石", "品质": "紫色"}, {"名称": "无编号"}]})");
    EXPECT_EQ(gd()._查找宝石配置("gem_prob_1").get_string("品质"), "紫色");
    // The eight hex digits of an instance id are cut off before the gem is looked up.
    EXPECT_EQ(gd()._查找宝石配置("gem_prob_1_0a1b2c3d").get_string("名称"), "触发宝石");
    EXPECT_EQ(gd().宝石配置表.size(), 1u);

    write_resource("数据/技能辅助宝石.json", R"({"宝石列表": [{"编号": "gem_other", "名称": "别的"}]})");
    remote().设置远程副本("数据/掉落物品.json", Array{def("mat", "材料", 5)});
    gd()._on_远程配置拉取完成(true);
    // Proves that the refresh did reload the item tables, so the unchanged gems below are no
    // accident of a skipped refresh.
    EXPECT_EQ(gd().获取物品堆叠上限("mat"), 5);
    EXPECT_TRUE(gd().宝石配置表.has("gem_prob_1"));
    EXPECT_FALSE(gd().宝石配置表.has("gem_other"));
}

TEST_F(ItemCatalogueTest, RefreshEmptiesTheTablesBeforeReloading) {
    remote().设置远程副本("数据/掉落物品.json", Array{def("gone", "旧", 5)});
    gd()._加载物品名称表();
    remote().设置远程副本("数据/掉落物品.json", Array{def("kept", "新", 6)});
    gd()._on_远程配置拉取完成(true);
    EXPECT_FALSE(gd().物品名称表.has("gone"));
    EXPECT_EQ(gd().获取物品堆叠上限("gone"), 99);
    EXPECT_EQ(gd().获取物品堆叠上限("kept"), 6);
}

TEST(GemCatalogueId, CutsInstanceIdsBack) {
    struct Case {
        // A suffix is cut if it has exactly eight hex digits or starts with _inst_. 0a1b2c3 is one
        // digit short and 0a1b2c3g ends in a letter that is not hex, so both ids stay whole.
        const char* id;
        const char* catalogue;
    } cases[] = {
        {"gem_prob_1_0a1b2c3d", "gem_prob_1"}, {"gem_prob_1", "gem_prob_1"},
        {"gem_x_inst_1735689600_3", "gem_x"},  {"gem_x_0a1b2c3", "gem_x_0a1b2c3"},
        {"gem_x_0a1b2c3g", "gem_x_0a1b2c3g"},  {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GlobalData::宝石目录ID(c.id), c.catalogue) << c.id;
}

}  // namespace
