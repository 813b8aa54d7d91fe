/*
 * Checks how a list of difficulty entries becomes a list of names and a table of tiers, and what
 * the getters read from them. A test loads a JSON text, may choose a tier, then asks for the
 * tier's entry, its open maps or its death penalty. The chosen tier is stored as given, and it is
 * the lookup that bounds it and falls back when the id is absent. The last test stands apart and
 * checks which map index is the final one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Variant.h"
#include "game/GrowthFixture.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

class DifficultyTest : public test::GrowthFixture {
protected:
    // Writes the text to the table's path before loading, so a second call within a test replaces
    // the table of the first.
    void load(const std::string& text) {
        write("数据/世界难度配置.json", text);
        gd()._加载难度配置();
    }
    // -99 marks an entry without an id, so it cannot pass for a real tier.
    int64_t tier() { return gd().获取难度Buff().get_int("id", -99); }
};

TEST_F(DifficultyTest, LookupClampsToTheTable) {
    load(R"([{"id": 0, "名称": "简单"}, {"id": 1, "名称": "普通"}, {"id": 2, "名称": "困难"}])");
    EXPECT_EQ(gd().难度名称列表, (Array{"简单", "普通", "困难"}));
    // Three entries bound the lookup to 0..2: -1 reads tier 0, while 5 and 99 read tier 2.
    const std::pair<int64_t, int64_t> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}, {99, 2}};
    for (const auto& [chosen, expected] : cases) {
        gd().难度档位 = chosen;
        EXPECT_EQ(tier(), expected) << chosen;
        EXPECT_EQ(gd().难度档位, chosen) << "the chosen tier itself is not changed";
    }
}

TEST_F(DifficultyTest, AMissingTierFallsBackToTierOne) {
    // Tier 2 is within the bounds of three entries, yet the ids skip it, so the lookup answers
    // tier 1. Names follow the order of the file, with "?" for an entry that has none.
    load(R"([{"id": 0}, {"id": 1, "名称": "普通"}, {"id": 3, "名称": "噩梦"}])");
    EXPECT_EQ(gd().难度名称列表, (Array{"?", "普通", "噩梦"}));
    gd().难度档位 = 2;
    EXPECT_EQ(tier(), 1);
    EXPECT_TRUE(gd().获取难度Buff().same(gd().难度Buff表.get_dict("1"))) << "the table's entry itself";
}

TEST_F(DifficultyTest, EmptyTableAnswersTheBuiltInTier) {
    gd()._加载难度配置();  // no file: the seven built-in names, no tiers
    EXPECT_EQ(gd().难度名称列表.size(), 7u);
    for (int64_t chosen : {-1, 1, 6, 50}) {
        gd().难度档位 = chosen;
        const Dictionary t = gd().获取难度Buff();
        EXPECT_EQ(t.get_int("id"), 1) << chosen;
        EXPECT_DOUBLE_EQ(t.get_float("怪物生命倍率"), 1.0);
    }
    EXPECT_EQ(gd().获取当前难度开放地图(), (Array{1}));
    EXPECT_EQ(gd().获取死亡惩罚(), (Dictionary{{"复活石", 0}, {"灵石", 0}, {"经验", 0.0}}));

    // An empty list is still a list, so it replaces the built-in names that an absent file leaves
    // in place. The chosen tier is still 50 from the loop above.
    load("[]");
    EXPECT_TRUE(gd().难度名称列表.empty());
    EXPECT_EQ(tier(), 1);
    load(R"([{"id": 0}, {"id": 2}])");
    EXPECT_EQ(tier(), 1) << "no tier 1 either";
}

TEST_F(DifficultyTest, OpenMapsAreWholeNumbers) {
    load(R"([{"id": 0}, {"id": 1, "开放地图": [1.0, 2.0, 15.0]}])");
    const Array maps = gd().获取当前难度开放地图();
    ASSERT_EQ(maps, (Array{1, 2, 15}));
    for (const Variant& m : maps) EXPECT_TRUE(m.is_int());
    // Tier 0 exists but has no map list, so the answer is empty and not the built-in tier's map 1.
    gd().难度档位 = 0;
    EXPECT_TRUE(gd().获取当前难度开放地图().empty());
}

TEST_F(DifficultyTest, DeathPenaltyHasExactlyThreeTypedEntries) {
    // The getter sets the types, not the file: 2.0 comes out as an int, 5 as a real, and the
    // fourth key is dropped.
    load(R"([{"id": 0}, {"id": 1, "死亡惩罚": {"复活石": 2.0, "灵石": 500, "经验": 5, "其他": 1}}])");
    const Dictionary p = gd().获取死亡惩罚();
    EXPECT_EQ(p.size(), 3u);
    EXPECT_TRUE(p.get("复活石").is_int());
    EXPECT_EQ(p.get_int("复活石"), 2);
    EXPECT_EQ(p.get_int("灵石"), 500);
    EXPECT_TRUE(p.get("经验").is_float());
    EXPECT_DOUBLE_EQ(p.get_float("经验"), 5.0);
    gd().难度档位 = 0;
    EXPECT_EQ(gd().获取死亡惩罚(), (Dictionary{{"复活石", 0}, {"灵石", 0}, {"经验", 0.0}}));
}

TEST_F(DifficultyTest, LaterEntryOfAnIdReplacesItsTierButKeepsItsName) {
    // The id 1.7 is cut to 1, so the third entry takes over tier 1: three names, but two tiers.
    load(R"([{"id": 0, "名称": "a"}, {"id": 1, "名称": "b"}, {"id": 1.7, "名称": "c", "经验倍率": 3.0}])");
    EXPECT_EQ(gd().难度名称列表, (Array{"a", "b", "c"}));
    EXPECT_EQ(gd().难度Buff表.size(), 2u);
    gd().难度档位 = 1;
    EXPECT_DOUBLE_EQ(gd().获取难度Buff().get_float("经验倍率"), 3.0);
}

TEST_F(DifficultyTest, RefreshReplacesOnlyWithAList) {
    load(R"([{"id": 0}, {"id": 1, "名称": "普通"}])");
    // This copy is a dictionary and not a list, so the reload leaves the two loaded entries alone.
    remote().设置远程副本("数据/世界难度配置.json", Dictionary{{"tiers", Array()}});
    gd()._加载难度配置();
    EXPECT_EQ(gd().难度名称列表.size(), 2u);
    std::filesystem::remove(engine::Resources::absolute_path("数据/世界难度配置.json"));
    remote().清除远程副本();
    gd()._加载难度配置();
    EXPECT_EQ(gd().难度名称列表.size(), 2u) << "a read that yields nothing keeps the tiers";

    gd().难度档位 = 1;
    remote().设置远程副本("数据/世界难度配置.json", engine::Json::parse_or_nil(R"([{"id": 0, "名称": "远程"}])"));
    // The packaged file is gone by now, so the new table can come from the remote copy alone.
    gd()._on_远程配置拉取完成(true);
    EXPECT_EQ(gd().难度名称列表, (Array{"远程"}));
    EXPECT_EQ(tier(), 0) << "a shorter table clamps the lookup";
    EXPECT_EQ(gd().难度档位, 1);
}

TEST_F(DifficultyTest, FinalMapIsMapFifteen) {
    // 16 is checked as well because the test is for equality with 15, not for 15 and above.
    for (int64_t map : {0, 14, 15, 16}) {
        gd().当前地图索引 = map;
        EXPECT_EQ(gd().是否最终地图(), map == 15) << map;
    }
}

}  // namespace
