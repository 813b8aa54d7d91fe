/*
 * Checks the potions made by 药剂生成器::生成药剂: the level picks the tier, the tier's range and a bonus
 * give the heal, and an optional JSON file supplies kinds and replaces tiers. The configuration,
 * its loaded flag and the read count are static members shared by the whole process. The fixture
 * therefore clears them around a test, and a file has to be written before the first generation
 * after a reset to have any effect.
 */
#include "game/药剂生成器.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Random;
using engine::Variant;
namespace fs = std::filesystem;

namespace {

// Each test gets its own resource root and a generator that has not read its file yet.
class 药剂生成器Test : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::make_temp_dir("potion");
        engine::Resources::set_root(root_.string());
        reset();
        // A fixed seed makes the random draws, and with them the collected sets below, the same on
        // a repeated run.
        Random::seed(77);
    }
    void TearDown() override {
        engine::Resources::reset_root();
        // Cleared again so that a configuration set or read by this test does not reach code that
        // runs later in the process.
        reset();
        fs::remove_all(root_);
    }
    // The three belong together: with _已加载 left true the next generation would not read the file,
    // and a count carried over would upset the checks on the number of reads.
    static void reset() {
        药剂生成器::_药剂配置 = Dictionary();
        药剂生成器::_已加载 = false;
        药剂生成器::_读取次数 = 0;
    }
    void write_config(const std::string& text) {
        fs::path p = root_ / fs::u8path(药剂生成器::配置路径);
        // An ofstream creates the file but not its folders.
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the generator looks for it.
        std::ofstream(p) << text;
    }
    fs::path root_;
};

}  // namespace

TEST_F(药剂生成器Test, TierCutPoints) {
    struct Case {
        int64_t level;
        const char* tier;
        int64_t tier_level;
        const char* quality;
    };
    // The pairs around 200, 500 and 1000 show that the round number already belongs to the higher
    // tier. Levels below 1 fall into the lowest.
    const Case cases[] = {{-5, "低级", 1, "白色"},  {0, "低级", 1, "白色"},    {199, "低级", 1, "白色"},
                          {200, "中级", 30, "蓝色"}, {499, "中级", 30, "蓝色"}, {500, "高级", 60, "黄色"},
                          {999, "高级", 60, "黄色"}, {1000, "特级", 90, "橙色"}, {99999, "特级", 90, "橙色"}};
    for (const Case& c : cases) {
        Dictionary p = 药剂生成器::生成药剂(c.level);
        EXPECT_EQ(p.get_string("name"), std::string(c.tier) + "药剂") << c.level;
        EXPECT_EQ(p.get_int("等级"), c.tier_level) << c.level;
        EXPECT_EQ(p.get_string("quality"), c.quality) << c.level;
    }
}

// Without a file: built-in tiers, bonus 10..30, no kinds.
TEST_F(药剂生成器Test, DefaultsWithoutAFile) {
    std::set<int64_t> low, top, bonus;
    // Many draws are needed to meet both ends of a range. The top value 104 takes the highest
    // base, 80, and the highest bonus, 30, in the same potion.
    for (int i = 0; i < 3000; ++i) {
        Dictionary p = 药剂生成器::生成药剂(1);
        low.insert(p.get_int("基础效果值"));
        bonus.insert(p.get_int("回复量提升"));
        top.insert(药剂生成器::生成药剂(5000).get_int("基础效果值"));
        ASSERT_EQ(p.get_string("效果类型"), "heal_hp");
        ASSERT_EQ(p.get_string("基础效果名称"), "生命");
        ASSERT_EQ(p.get_string("icon"), "");
        ASSERT_EQ(p.get_string("效果描述"), "");
    }
    EXPECT_EQ(*low.begin(), 16);  // 15 x 1.10
    EXPECT_EQ(*low.rbegin(), 32);  // 25 x 1.30 = 32.5
    EXPECT_EQ(*top.begin(), 66);
    EXPECT_EQ(*top.rbegin(), 104);
    EXPECT_EQ(*bonus.begin(), 10);
    EXPECT_EQ(*bonus.rbegin(), 30);
    // A missing file counts as one read, and 6000 generations do not try it again.
    EXPECT_EQ(药剂生成器::_读取次数, 1);
}

TEST_F(药剂生成器Test, HealFoldsTheBonusIn) {
    // Fixed ranges make the worked examples exact: 20 with 15 % gives 23, 25 with 30 % gives 32.
    struct Case {
        int base, bonus, heal;
    };
    // The fraction is cut off: 33 with 17 % is 38.61 and gives 38, and 15 with 10 % is 16.5 and
    // gives 16.
    const Case cases[] = {{20, 15, 23}, {25, 30, 32}, {15, 10, 16}, {60, 30, 78}, {80, 30, 104}, {33, 17, 38}};
    for (const Case& c : cases) {
        药剂生成器::_药剂配置 = Dictionary{
            {"药剂等级", Dictionary{{"低级", Dictionary{{"名称", Variant("低级")},
                                                      {"等级", Variant(1)},
                                                      {"基础回复量范围", Array{Variant(c.base), Variant(c.base)}},
                                                      {"品质", Variant("白色")}}}}},
            {"额外效果", Dictionary{{"回复量提升", Dictionary{{"范围", Array{Variant(c.bonus), Variant(c.bonus)}}}}}}};
        // Without this flag the generator would go to the file instead of using the configuration
        // set here.
        药剂生成器::_已加载 = true;
        Dictionary p = 药剂生成器::生成药剂(10);
        EXPECT_EQ(p.get_int("基础效果值"), c.heal) << c.base << " " << c.bonus;
        EXPECT_EQ(p.get_int("回复量提升"), c.bonus);
        Dictionary affix = p.get_array("词条")[0].as_dict();
        // The affix repeats the bonus for display and statistics, while 基础效果值 above already
        // contains it.
        EXPECT_EQ(affix, (Dictionary{{"id", Variant("pot_bonus")},
                                     {"name", Variant("回复量提升")},
                                     {"desc", Variant("回复量提升" + std::to_string(c.bonus) + "%")},
                                     {"final_stats", Dictionary{{"回复量提升_百分比", Variant(c.bonus)}}}}));
    }
}

TEST_F(药剂生成器Test, ConfiguredKindsAndTiers) {
    // The kinds cover a full entry, a name ending in 药剂 twice and an empty entry. The tiers cover
    // one without a name, a complete one and one that is no object.
    write_config(R"({
        "药剂类型": {
            "hp": {"名称": "生命药剂", "属性名": "生命", "效果类型": "heal_hp", "效果描述": "回复生命", "图标": "资源/药剂/红.png"},
            "mp": {"名称": "灵力药剂药剂", "属性名": "灵力", "效果类型": "restore_mp"},
            "bare": {}
        },
        "药剂等级": {
            "中级": {"等级": 33, "基础回复量范围": [30, 30], "品质": "蓝色"},
            "高级": {"名称": "高级", "等级": 60, "基础回复量范围": [40, 60], "品质": "黄色"},
            "特级": "坏"
        },
        "额外效果": {"回复量提升": {"范围": [0, 0]}},
        "掉落配置": {"掉落概率": 0.5},
        "全局冷却时间": 30.0
    })");
    // Before any generation the drop configuration is the default, whatever the file holds.
    EXPECT_EQ(药剂生成器::获取掉落配置(), (Dictionary{{"掉落概率", Variant(0.15)}, {"掉落等级范围", Array{Variant(1), Variant(99)}}}));

    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        Dictionary p = 药剂生成器::生成药剂(600);
        names.insert(p.get_string("name"));
        if (p.get_string("name") == "高级生命药剂") {
            EXPECT_EQ(p.get_string("icon"), "资源/药剂/红.png");
            EXPECT_EQ(p.get_string("效果描述"), "回复生命");
            EXPECT_EQ(p.get_string("效果类型"), "heal_hp");
        }
        if (p.get_string("name") == "高级灵力药剂") {
            EXPECT_EQ(p.get_string("效果类型"), "restore_mp");
            EXPECT_EQ(p.get_string("基础效果名称"), "灵力");
            EXPECT_EQ(p.get_string("icon"), "");
        }
        // A bonus range of [0, 0] leaves the base heal.
        EXPECT_EQ(p.get_int("回复量提升"), 0);
    }
    // The name is tier, kind, then a single 药剂: however often the kind's own name ends in it, it
    // appears once. The empty kind adds nothing between tier and ending.
    EXPECT_EQ(names, (std::set<std::string>{"高级生命药剂", "高级灵力药剂", "高级药剂"}));

    // A configured tier without a name is named "低级"; it replaces the built-in tier whole.
    Dictionary mid = 药剂生成器::生成药剂(300);
    // The kind is still drawn at random, so only the front of the name is certain.
    EXPECT_EQ(mid.get_string("name").substr(0, std::string("低级").size()), "低级");
    EXPECT_EQ(mid.get_int("等级"), 33);
    EXPECT_EQ(mid.get_int("基础效果值"), 30);
    // Tiers the file leaves out, or gives in the wrong form, stay built in.
    Dictionary low = 药剂生成器::生成药剂(1);
    EXPECT_EQ(low.get_int("等级"), 1);
    Dictionary top = 药剂生成器::生成药剂(1500);
    // The text given for 特级 is not usable as a tier, so the built-in level 90 applies.
    EXPECT_EQ(top.get_int("等级"), 90);
    EXPECT_EQ(top.get_string("quality"), "橙色");

    // The section from the file stands alone: the default 掉落等级范围 is not merged into it.
    EXPECT_EQ(药剂生成器::获取掉落配置(), (Dictionary{{"掉落概率", Variant(0.5)}}));
    EXPECT_EQ(药剂生成器::_读取次数, 1);
}

TEST_F(药剂生成器Test, FileIsReadOnce) {
    药剂生成器::生成药剂(1);
    药剂生成器::生成药剂(1);
    EXPECT_EQ(药剂生成器::_读取次数, 1);  // missing: not tried again
    write_config(R"({"药剂类型": {"a": {"名称": "新"}}})");
    // The file now exists, but the earlier failed read has settled the matter until the next
    // reset.
    EXPECT_EQ(药剂生成器::生成药剂(1).get_string("name"), "低级药剂");
    EXPECT_EQ(药剂生成器::_读取次数, 1);

    reset();
    EXPECT_EQ(药剂生成器::生成药剂(1).get_string("name"), "低级新药剂");
    write_config("[1, 2]");  // not an object
    reset();
    EXPECT_EQ(药剂生成器::生成药剂(1).get_string("name"), "低级药剂");
    write_config("{ broken");
    reset();
    EXPECT_EQ(药剂生成器::生成药剂(1).get_string("name"), "低级药剂");
    // Text that does not parse leaves the configuration empty, and the built-in tiers carry on.
    EXPECT_TRUE(药剂生成器::_药剂配置.empty());
}

TEST_F(药剂生成器Test, RecordShape) {
    Dictionary p = 药剂生成器::生成药剂(250);
    std::vector<std::string> keys;
    for (const Variant& k : p.keys()) keys.push_back(k.as_string());
    // The vector comparison fixes the order of the keys as well as their names, so a field added
    // in the middle fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "type", "quality", "等级", "T级", "效果类型", "效果描述", "基础效果名称",
                                              "基础效果类型", "基础效果值", "基础持续时间", "词条", "icon", "回复量提升"}));
    std::string id = p.get_string("id");
    // Four characters of prefix and five digits; the lower bound of 10000 rules out leading zeros.
    ASSERT_EQ(id.size(), 9u);
    EXPECT_EQ(id.substr(0, 4), "pot_");
    EXPECT_GE(std::stoll(id.substr(4)), 10000);
    EXPECT_EQ(p.get_string("type"), "药剂");
    EXPECT_EQ(p.get_string("T级"), "");
    EXPECT_EQ(p.get_string("基础效果类型"), "百分比");
    EXPECT_TRUE(p.get("基础持续时间").is_float());
    EXPECT_EQ(p.get_array("词条").size(), 1u);
    EXPECT_EQ(p.get_array("词条")[0].as_dict().get_dict("final_stats").get_int("回复量提升_百分比"), p.get_int("回复量提升"));

    Random::seed(8);
    Dictionary a = 药剂生成器::生成药剂(700);
    Random::seed(8);
    // The whole record is compared, the id included, so its random parts must all come from
    // Random. The file was already looked for above, so both calls start from the same state.
    EXPECT_EQ(药剂生成器::生成药剂(700), a);
}
