/*
 * Checks what a defeated monster drops: materials, spirit stones, gems, skill scrolls and
 * equipment, and how the tables behind them are loaded and reloaded. Most tests put JSON into an
 * in-memory data set, build a manager that reads from it and script the random draws, so
 * thresholds, draw order and requested bounds can be checked exactly. Draws are consumed in the
 * order the manager asks for them, so the queues in a test mirror that order. A second fixture
 * runs the equipment rolls on the seeded real generator and compares frequencies, and a third runs
 * the manager inside a scene with remote configuration and the refresh event.
 */
#include "game/战斗/系统/掉落管理器.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "support/TempUserDir.h"

using engine::Array;
using engine::Dictionary;
using engine::Json;
using engine::LogCapture;
using engine::LogChannel;
using engine::Variant;

namespace {

// Scripted draws: queued values first; then reals give `缺省实数` and whole numbers their upper
// bound, which leaves a shuffle in list order.
struct 脚本随机 : 掉落管理器::随机源 {
    // Consumed from the front, in the order the manager draws. Reals and whole numbers have
    // separate queues, so a test need not know how the two kinds interleave.
    std::deque<double> 实数表;
    std::deque<int64_t> 整数表;
    // Bounds are recorded even when a queued value answers the request, which lets tests check the
    // range asked for apart from the value given.
    std::vector<std::pair<int64_t, int64_t>> 整数请求;
    int 实数次数 = 0;
    double 缺省实数 = 0.0;

    // The count rises for defaults too, so it equals the number of rolls made.
    double 实数() override {
        ++实数次数;
        if (实数表.empty()) return 缺省实数;
        double v = 实数表.front();
        实数表.pop_front();
        return v;
    }
    // A queued value is returned without a check against the bounds. Tests use this to force
    // counts such as 7 from a range of 1 to 1.
    int64_t 整数(int64_t 低, int64_t 高) override {
        整数请求.emplace_back(低, 高);
        if (整数表.empty()) return 高;
        int64_t v = 整数表.front();
        整数表.pop_front();
        return v;
    }
};

// Ties the scripted source to a scope. The manager keeps the source statically, so it must be
// taken out again before the object it points to dies.
struct 随机安装 {
    explicit 随机安装(掉落管理器::随机源* s) { 掉落管理器::设置随机源(s); }
    ~随机安装() { 掉落管理器::设置随机源(nullptr); }
};

// A parse failure is reported but does not stop the test, and the nil value is still returned.
// Text that is literally null would fail as well.
Variant J(const char* text) {
    Variant v = Json::parse_or_nil(text);
    EXPECT_FALSE(v.is_nil()) << text;
    return v;
}

// Data files by path, and a record of how each was read.
struct 数据集 {
    std::map<std::string, Variant> 文件;
    std::vector<std::pair<std::string, bool>> 读取记录;

    // The reader captures this data set by pointer and looks a path up on each call. The set must
    // therefore outlive the managers using it, and a changed entry becomes visible at their next
    // load. An unknown path answers nil, which the manager takes for a failed read.
    掉落管理器::数据读取函数 读取器() {
        return [this](const std::string& 路径, bool 经远程) {
            读取记录.emplace_back(路径, 经远程);
            auto it = 文件.find(路径);
            return it == 文件.end() ? Variant() : it->second;
        };
    }
};

// The stone rules list a row for white and one for bosses and none for blue, so blue monsters
// exercise the built-in defaults.
const char* 默认规则 = R"({
  "levels": {"1-10": {"base_drop_rate": 0.4, "max_drop_count": 2},
             "11-20": {"base_drop_rate": 0.5, "max_drop_count": 3},
             "21-30": {"base_drop_rate": 0.6, "max_drop_count": 4},
             "默认": {"base_drop_rate": 0.3, "max_drop_count": 1}},
  "quality_drop_mult": {"白色": 1.0, "蓝色": 1.5, "黄色": 2.0},
  "global": {"default_drop_rate": 0.35, "default_max_drop": 2},
  "ling_shi": {"interval": 10, "max_segment": 999999,
               "base": {"白色": {"rate": 0.5, "count_min": 5, "count_max": 10},
                        "boss": {"count": 500}},
               "increment": {"count_per_interval": 2, "boss_per_interval": 50}}
})";

class 掉落管理器Test : public ::testing::Test {
protected:
    // Five valid but mostly empty files, so a test replaces just the one it is about and the
    // others neither add items nor log errors.
    void SetUp() override {
        数据.文件["数据/掉落配置.json"] = J(R"({"物品列表": []})");
        数据.文件["数据/掉落物品.json"] = J("[]");
        数据.文件["数据/换界石列表.json"] = J("[]");
        数据.文件["数据/技能辅助宝石.json"] = J(R"({"宝石列表": []})");
        数据.文件["数据/等级掉落规则.json"] = J(默认规则);
    }

    // A ready drop manager over the current data set.
    std::unique_ptr<掉落管理器> 新建() {
        auto m = std::make_unique<掉落管理器>();
        m->设置数据读取(数据.读取器());
        m->_ready();
        return m;
    }
    void 物品(const char* json) { 数据.文件["数据/掉落物品.json"] = J(json); }
    void 规则(const char* json) { 数据.文件["数据/等级掉落规则.json"] = J(json); }

    // The quality defaults to white, which has factor 1 in the default rules and so leaves the
    // band's base rate unchanged.
    static 掉落管理器::怪物标签 怪(int64_t 等级, const char* 品质 = "白色", bool boss = false) {
        掉落管理器::怪物标签 t;
        t.等级 = 等级;
        t.品质 = 品质;
        t.是Boss = boss;
        return t;
    }
    static std::vector<std::string> ids(const Array& a) {
        std::vector<std::string> out;
        for (const Variant& v : a) out.push_back(v.as_dict().get_string("id"));
        return out;
    }

    数据集 数据;
    脚本随机 随机;
    // Declared after the scripted source because it takes its address. Members are destroyed in
    // reverse order, so the source is uninstalled before it is destroyed.
    随机安装 安装{&随机};
};

// ---------------------------------------------------------------------------------------------
// Loading

TEST_F(掉落管理器Test, 加载顺序与读取方式) {
    数据.文件["数据/掉落配置.json"] = J(R"({"物品列表": [{"编号": "a"}], "其他": 1})");
    物品(R"([{"编号": "b"}, {"编号": "c"}])");
    数据.文件["数据/换界石列表.json"] = J(R"([{"编号": "hjs_00001"}])");
    auto m = 新建();
    std::vector<std::string> got;
    for (const auto& d : m->材料列表()) got.push_back(d.编号);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "hjs_00001"}));
    // The flag says whether a file is read by way of the remote configuration. The stone list and
    // the gem file are read locally, and the other three go through it.
    const std::vector<std::pair<std::string, bool>> want = {
        {"数据/掉落配置.json", true},     {"数据/掉落物品.json", true},
        {"数据/换界石列表.json", false},  {"数据/技能辅助宝石.json", false},
        {"数据/等级掉落规则.json", true}};
    EXPECT_EQ(数据.读取记录, want);
}

// No reader is set here, so the manager uses its own, which looks below the resource root.
TEST_F(掉落管理器Test, 默认从资源目录读取数据文件) {
    const std::string root = test::make_temp_dir("drops");
    ASSERT_TRUE(engine::FileSystem::make_dirs(root + "/数据"));
    auto 写 = [&](const char* 名, const char* 内容) {
        ASSERT_TRUE(engine::FileSystem::write_atomic(root + "/数据/" + 名, 内容));
    };
    写("掉落配置.json", R"({"物品列表": [{"编号": "a"}]})");
    写("掉落物品.json", R"([{"编号": "b"}])");
    写("换界石列表.json", "[{\"编号\": \"hjs_1\"}");  // does not parse: silently nothing
    写("技能辅助宝石.json", R"({"宝石列表": [{"编号": "gem_x"}]})");
    写("等级掉落规则.json", R"({"ling_shi": {"base": {"boss": {"count": 77}}}})");
    engine::Resources::set_root(root);
    {
        LogCapture cap;
        掉落管理器 m;
        m._ready();
        EXPECT_TRUE(cap.texts(LogChannel::ERROR).empty());
        ASSERT_EQ(m.材料列表().size(), 2u);
        EXPECT_EQ(m.材料列表()[1].编号, "b");
        EXPECT_EQ(m.宝石配置表().size(), 1u);
        EXPECT_EQ(m.获取Boss灵石数量(1), 77);
        // A file that vanishes reads as no data.
        engine::FileSystem::remove_file(root + "/数据/掉落物品.json");
        // Reloading empties the tables first: with the second file gone, item b disappears and
        // just item a from the first file is left.
        m.重新加载配置();
        EXPECT_TRUE(cap.contains(LogChannel::ERROR, "[掉落管理器] 掉落物品读取失败（远程+本地均不可用）: 数据/掉落物品.json"));
        EXPECT_EQ(m.材料列表().size(), 1u);
    }
    // The root is put back before the folder is deleted, so later tests do not look for resources
    // in a directory that no longer exists.
    engine::Resources::reset_root();
    engine::FileSystem::remove_all(root);
}

TEST_F(掉落管理器Test, 缺失与格式错误的文件各自报错其余照常加载) {
    struct 情形 {
        const char* 配置;       // nullptr: missing
        const char* 物品;
        const char* 规则;
        std::vector<std::string> 错误;
    };
    const std::vector<情形> 表 = {
        {nullptr, "[{\"编号\": \"b\"}]", "{}", {"[掉落管理器] 掉落配置读取失败（远程+本地均不可用）"}},
        {"[1]", "[{\"编号\": \"b\"}]", "{}", {"[掉落管理器] 掉落配置格式错误"}},
        {"{}", nullptr, "{}", {"[掉落管理器] 掉落物品读取失败（远程+本地均不可用）: 数据/掉落物品.json"}},
        {"{}", "{\"编号\": \"x\"}", "{}", {}},  // not a list: nothing added, no message
        {"{}", "[{\"编号\": \"b\"}]", nullptr, {"[掉落管理器] 等级掉落规则读取失败（远程+本地均不可用）"}},
        {"{}", "[{\"编号\": \"b\"}]", "[]", {"[掉落管理器] 等级掉落规则格式错误"}},
    };
    for (const 情形& c : 表) {
        // This also removes the world-stone and gem files in every case. As the expected errors do
        // not mention them, their absence must stay silent.
        数据.文件.clear();
        if (c.配置) 数据.文件["数据/掉落配置.json"] = J(c.配置);
        if (c.物品) 数据.文件["数据/掉落物品.json"] = J(c.物品);
        if (c.规则) 数据.文件["数据/等级掉落规则.json"] = J(c.规则);
        LogCapture cap;
        auto m = 新建();
        EXPECT_EQ(cap.texts(LogChannel::ERROR), c.错误);
        // Item b is expected when the item text is a list; a missing file or an object adds
        // nothing.
        const bool 有b = c.物品 && std::string(c.物品).find('[') == 0;
        EXPECT_EQ(m->材料列表().size(), 有b ? 1u : 0u);
        // Without usable rules a band has rate 0.35 and at most 2 drops, while spirit stones have
        // probability 0.
        if (!c.规则 || std::string(c.规则) == "[]") {
            // Every rule takes its default.
            EXPECT_DOUBLE_EQ(m->段规则表(0).基础概率, 0.35);
            EXPECT_EQ(m->段规则表(0).最大数量, 2);
            EXPECT_DOUBLE_EQ(m->计算灵石掉落参数(5, "白色").概率, 0.0);
        }
    }
}

TEST_F(掉落管理器Test, 换界石与宝石文件失败时静默) {
    // An object where a list is expected, and a gem file that is missing: neither may write a log
    // line of any level.
    数据.文件["数据/换界石列表.json"] = J(R"({"编号": "hjs"})");
    数据.文件.erase("数据/技能辅助宝石.json");
    LogCapture cap;
    auto m = 新建();
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_TRUE(m->材料列表().empty());
    EXPECT_TRUE(m->宝石配置表().empty());
}

TEST_F(掉落管理器Test, 非对象的定义被丢弃并警告) {
    物品(R"([{"编号": "a"}, 5, "x", {"编号": "b"}])");
    LogCapture cap;
    auto m = 新建();
    ASSERT_EQ(m->材料列表().size(), 2u);
    // One warning per rejected element, the number and the string. The valid definitions on both
    // sides of them keep their order.
    EXPECT_EQ(cap.texts(LogChannel::WARNING).size(), 2u);
    EXPECT_TRUE(cap.contains(LogChannel::WARNING, "INT"));
}

TEST_F(掉落管理器Test, 未启动的实例表为空但装备决定照常) {
    掉落管理器 m;
    m.设置数据读取(数据.读取器());
    // Setting the reader does not read anything; loading waits for _ready.
    EXPECT_TRUE(数据.读取记录.empty());
    // A draw of 0.0 passes any threshold that accepts equality, so the empty results below come
    // from empty tables and not from failed rolls.
    随机.缺省实数 = 0.0;
    EXPECT_TRUE(m.生成掉落(怪(5)).empty());
    EXPECT_TRUE(m.生成宝石怪物掉落(5).empty());
    EXPECT_TRUE(m.生成功法残卷掉落("黄色").empty());
    auto p = m.计算灵石掉落参数(50, "白色");
    EXPECT_EQ(p.概率, 0.0);
    EXPECT_EQ(p.最少, 1);
    EXPECT_EQ(p.最多, 1);
    EXPECT_EQ(m.获取Boss灵石数量(300), 1);
    LogCapture quiet;
    // The equipment decision works without loaded tables. A level of 300 also allows the highest
    // special grade, which a draw of 0.0 takes at once.
    Dictionary d = m.尝试生成装备掉落(怪(300, "黄色", true));
    EXPECT_EQ(d.get_string("quality"), "红色");  // 0.0 passes the direct red roll
    EXPECT_EQ(d.get_string("special_quality"), "太古");
}

// ---------------------------------------------------------------------------------------------
// Level bands and rates

TEST_F(掉落管理器Test, 等级转段) {
    // There are three bands. Levels below 1 belong to the first, and levels above 30 stay in the
    // last.
    const std::vector<std::pair<int64_t, std::string>> 表 = {
        {-3, "1-10"}, {0, "1-10"}, {1, "1-10"}, {10, "1-10"}, {11, "11-20"},
        {20, "11-20"}, {21, "21-30"}, {25, "21-30"}, {30, "21-30"}, {5000, "21-30"}};
    for (const auto& [lv, name] : 表) EXPECT_EQ(掉落管理器::段名(掉落管理器::等级转段(lv)), name) << lv;
}

TEST_F(掉落管理器Test, 段规则回退到默认段再到全局) {
    struct 情形 {
        const char* 规则;
        double 率[3];
        int64_t 数[3];
    };
    // A value is looked for in the band's own row, or in the "默认" row when the band has none, then
    // in the global defaults, and finally in the built-in 0.35 and 2. In the fourth case the band
    // 11-20 has its own rate of 0.9 but takes the built-in count of 2.
    const std::vector<情形> 表 = {
        {默认规则, {0.4, 0.5, 0.6}, {2, 3, 4}},
        // Band missing: "默认"; a band lacking a key takes "global", not "默认".
        {R"({"levels": {"1-10": {"max_drop_count": 5}, "默认": {"base_drop_rate": 0.3, "max_drop_count": 1}},
             "global": {"default_drop_rate": 0.2, "default_max_drop": 7}})",
         {0.2, 0.3, 0.3}, {5, 1, 1}},
        {R"({"levels": {}, "global": {"default_drop_rate": 0.25, "default_max_drop": 3}})", {0.25, 0.25, 0.25}, {3, 3, 3}},
        {R"({"levels": {"11-20": {"base_drop_rate": 0.9}}})", {0.35, 0.9, 0.35}, {2, 2, 2}},
        {"{}", {0.35, 0.35, 0.35}, {2, 2, 2}},
    };
    for (const 情形& c : 表) {
        规则(c.规则);
        auto m = 新建();
        for (int b = 0; b < 3; ++b) {
            EXPECT_DOUBLE_EQ(m->段规则表(b).基础概率, c.率[b]) << c.规则 << " band " << b;
            EXPECT_EQ(m->段规则表(b).最大数量, c.数[b]) << c.规则 << " band " << b;
        }
    }
}

TEST_F(掉落管理器Test, 材料总概率的比较用高于即落空且封顶为一) {
    物品(R"([{"编号": "m1", "掉落概率": 1.0}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 0.8, "max_drop_count": 1},
                        "11-20": {"base_drop_rate": 0.4, "max_drop_count": 1}},
             "quality_drop_mult": {"黄色": 2.0, "蓝色": 0.5}})");
    auto m = 新建();
    struct 情形 {
        int64_t 等级;
        const char* 品质;
        double 抽到;
        bool 落;
    };
    const std::vector<情形> 表 = {
        {5, "黄色", 1.0, true},          // 0.8 * 2 capped at 1
        {15, "白色", 0.4, true},         // exactly the rate: goes on
        {15, "白色", 0.4000001, false},  // above: empty
        {15, "蓝色", 0.2, true},         // 0.4 * 0.5
        {15, "蓝色", 0.21, false},
        {15, "紫色", 0.4, true},         // unlisted quality: factor 1
    };
    for (const 情形& c : 表) {
        // The first real decides whether materials drop at all, the second is the item's own roll.
        // When the first fails, the 0.0 stays queued and is overwritten by the next case.
        随机.实数表 = {c.抽到, 0.0};
        EXPECT_EQ(m->生成掉落(怪(c.等级, c.品质)).size(), c.落 ? 1u : 0u) << c.等级 << c.品质 << c.抽到;
    }
}

TEST_F(掉落管理器Test, 候选按特殊事件和等级范围筛选) {
    物品(R"([
      {"编号": "all", "掉落概率": 1},
      {"编号": "ev_empty", "仅特殊事件": "", "掉落概率": 1},
      {"编号": "gem", "仅特殊事件": "gem_monster", "掉落概率": 1},
      {"编号": "off", "启用": false, "掉落概率": 1},
      {"编号": "only5", "掉落等级范围": [5, 5], "掉落概率": 1},
      {"编号": "one", "掉落等级范围": [50], "掉落概率": 1},
      {"编号": "mid", "掉落等级范围": [3, 8], "掉落概率": 1}])");
    // Rate 1 and a limit of 99 let every candidate through. With the scripted upper bounds the
    // shuffle keeps list order, so the result shows the filter alone.
    规则(R"({"levels": {"默认": {"base_drop_rate": 1.0, "max_drop_count": 99}}})");
    auto m = 新建();
    // An event key keeps an item out of ordinary drops even when its value is empty. The range [5,
    // 5] includes its ends, a range with one number does not restrict, and the disabled item still
    // counts as a candidate here.
    EXPECT_EQ(ids(m->生成掉落(怪(5))), (std::vector<std::string>{"all", "off", "only5", "one", "mid"}));
    EXPECT_EQ(ids(m->生成掉落(怪(3))), (std::vector<std::string>{"all", "off", "one", "mid"}));
    EXPECT_EQ(ids(m->生成掉落(怪(8))), (std::vector<std::string>{"all", "off", "one", "mid"}));
    EXPECT_EQ(ids(m->生成掉落(怪(9))), (std::vector<std::string>{"all", "off", "one"}));
}

TEST_F(掉落管理器Test, 抽取数在一到上限之间且洗牌后取前几个) {
    物品(R"([{"编号": "a", "掉落概率": 1}, {"编号": "b", "掉落概率": 1},
             {"编号": "c", "掉落概率": 1}, {"编号": "d", "掉落概率": 1}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 3}}})");
    auto m = 新建();
    // Picks 2; shuffle j=3 -> 0 (swap a,d), j=2 -> 2, j=1 -> 0 (swap d,b): b d c a.
    随机.整数表 = {2, 0, 2, 0};
    Array got = m->生成掉落(怪(1));
    EXPECT_EQ(ids(got), (std::vector<std::string>{"b", "d"}));
    ASSERT_GE(随机.整数请求.size(), 4u);
    // The number of picks is drawn first, from 1 to the band's limit. The shuffle then runs from
    // the last index down and asks for 0..3, 0..2 and 0..1.
    EXPECT_EQ(随机.整数请求[0], (std::pair<int64_t, int64_t>{1, 3}));
    EXPECT_EQ(随机.整数请求[1], (std::pair<int64_t, int64_t>{0, 3}));
    EXPECT_EQ(随机.整数请求[2], (std::pair<int64_t, int64_t>{0, 2}));
    EXPECT_EQ(随机.整数请求[3], (std::pair<int64_t, int64_t>{0, 1}));

    // More picks than candidates: each candidate once at most.
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 10}}})");
    auto m2 = 新建();
    随机.整数请求.clear();
    // The pick count comes out as 10, but the walk ends after the four candidates.
    EXPECT_EQ(m2->生成掉落(怪(1)).size(), 4u);
}

TEST_F(掉落管理器Test, 上限不足一时不掉材料) {
    物品(R"([{"编号": "a", "掉落概率": 1}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 0}}})");
    auto m = 新建();
    随机.整数表 = {1, 1, 1};  // a draw of 1 must not be asked for
    EXPECT_TRUE(m->生成掉落(怪(1)).empty());
    // With a limit of 0 the pick range would be 1..0. The loop makes sure that this reversed range
    // is not requested.
    for (const auto& r : 随机.整数请求) EXPECT_NE(r, (std::pair<int64_t, int64_t>{1, 0}));
}

TEST_F(掉落管理器Test, 单项概率的比较用至多) {
    物品(R"([{"编号": "a", "掉落概率": 0.3}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 1}}})");
    auto m = 新建();
    const std::vector<std::pair<double, bool>> 表 = {{0.3, true}, {0.2999, true}, {0.3000001, false}};
    for (const auto& [抽到, 落] : 表) {
        // The 0.0 gets past the overall roll, so the second value meets the item's probability of
        // 0.3. Equality is a hit.
        随机.实数表 = {0.0, 抽到};
        EXPECT_EQ(m->生成掉落(怪(1)).size(), 落 ? 1u : 0u) << 抽到;
    }
}

TEST_F(掉落管理器Test, 单项概率的几种写法) {
    物品(R"([
      {"编号": "dict", "掉落概率": {"白色": 0.2, "黄色": 0.6}},
      {"编号": "boss", "掉落概率": {"白色": 0.2, "黄色": 0.6, "boss": 0.9}},
      {"编号": "none", "掉落概率": {"白色": 0.2}},
      {"编号": "text", "掉落概率": "0.7"},
      {"编号": "absent"},
      {"编号": "num", "掉落概率": 0.25}])");
    auto m = 新建();
    // Looks the definition up by id. The answer -1 for an unknown id is no valid probability, so a
    // definition lost in loading cannot match an expectation.
    auto P = [&](const char* id, const char* q, bool boss) {
        for (const auto& d : m->材料列表())
            if (d.编号 == id) return m->计算材料掉落概率(d, q, boss);
        return -1.0;
    };
    // For a boss the table is asked for "boss", then for yellow, and gives 0 when both are absent,
    // even if the boss's own quality is listed. A plain number holds for all qualities, text
    // counts as 0 and a missing key as 0.5.
    EXPECT_DOUBLE_EQ(P("dict", "黄色", true), 0.6);
    EXPECT_DOUBLE_EQ(P("dict", "白色", true), 0.6);
    EXPECT_DOUBLE_EQ(P("dict", "蓝色", false), 0.0);
    EXPECT_DOUBLE_EQ(P("dict", "白色", false), 0.2);
    EXPECT_DOUBLE_EQ(P("boss", "黄色", true), 0.9);
    EXPECT_DOUBLE_EQ(P("boss", "黄色", false), 0.6);
    EXPECT_DOUBLE_EQ(P("none", "白色", true), 0.0);
    EXPECT_DOUBLE_EQ(P("text", "白色", false), 0.0);
    EXPECT_DOUBLE_EQ(P("absent", "白色", false), 0.5);
    EXPECT_DOUBLE_EQ(P("num", "蓝色", true), 0.25);
}

TEST_F(掉落管理器Test, 普通掉落的数量范围) {
    物品(R"([
      {"编号": "zero", "掉落数量范围": [0, 3], "掉落概率": 1},
      {"编号": "absent", "掉落概率": 1},
      {"编号": "one", "掉落数量范围": [4], "掉落概率": 1},
      {"编号": "range", "掉落数量范围": [2, 5], "掉落概率": 1},
      {"编号": "neg", "掉落数量范围": [2, -1], "掉落概率": 1}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 9}}})");
    auto m = 新建();
    // Picks 9, identity shuffle (4 draws), then the count draws; "neg" draws -1.
    随机.整数表 = {9, 4, 3, 2, 1, 7, 7, 7, 4, -1};
    Array got = m->生成掉落(怪(1));
    // The fifth candidate was picked too, but its count came out as -1, and a count below 1 adds
    // no entry.
    ASSERT_EQ(ids(got), (std::vector<std::string>{"zero", "absent", "one", "range"}));
    // One draw for the number of picks and four for shuffling five candidates come before the
    // first count draw.
    const size_t 数量起点 = 5;
    ASSERT_EQ(随机.整数请求.size(), 数量起点 + 5);
    // A range starting at 0, a missing range and a range with one number are all drawn as 1 to 1.
    // The pair [2, -1] is passed on as it stands.
    EXPECT_EQ(随机.整数请求[数量起点 + 0], (std::pair<int64_t, int64_t>{1, 1}));
    EXPECT_EQ(随机.整数请求[数量起点 + 1], (std::pair<int64_t, int64_t>{1, 1}));
    EXPECT_EQ(随机.整数请求[数量起点 + 2], (std::pair<int64_t, int64_t>{1, 1}));
    EXPECT_EQ(随机.整数请求[数量起点 + 3], (std::pair<int64_t, int64_t>{2, 5}));
    EXPECT_EQ(随机.整数请求[数量起点 + 4], (std::pair<int64_t, int64_t>{2, -1}));
    EXPECT_EQ(got[3].as_dict().get_int("count"), 4);
}

TEST_F(掉落管理器Test, 无编号的候选占用一次抽取却不掉落) {
    物品(R"([{"名称": "无名", "掉落概率": 1}, {"编号": "b", "掉落概率": 1}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 1}}})");
    auto m = 新建();
    // Both numbers are used up before the item is examined: one pick, then index 1 swapped with
    // itself. The nameless item holds the only pick, and item b does not move up to replace it.
    随机.整数表 = {1, 1};  // identity shuffle: the nameless one comes first
    EXPECT_TRUE(m->生成掉落(怪(1)).empty());
}

TEST_F(掉落管理器Test, 掉落条目的字段与标准类型) {
    物品(R"([
      {"编号": "s", "名称": "灵石堆", "分类": "灵石", "品质": "蓝色", "颜色代码": "#112233", "图标": "i.png", "描述": "d", "掉落概率": 1},
      {"编号": "g", "分类": "宝石材料", "掉落概率": 1},
      {"编号": "k", "分类": "功法", "掉落概率": 1},
      {"编号": "r", "分类": "功法残卷", "掉落概率": 1},
      {"编号": "h", "分类": "换界石", "掉落概率": 1},
      {"编号": "e", "掉落概率": 1}])");
    规则(R"({"levels": {"1-10": {"base_drop_rate": 1.0, "max_drop_count": 6}}})");
    auto m = 新建();
    Array got = m->生成掉落(怪(1));
    ASSERT_EQ(got.size(), 6u);
    Dictionary s = got[0].as_dict();
    // Compared as text, so the order of the keys is fixed along with their values. The count of 1
    // comes from the default range.
    EXPECT_EQ(Json::write_compact(Variant(s)),
              R"({"id":"s","name":"灵石堆","count":1,"quality":"蓝色","category":"灵石","type":"材料","color":"#112233","icon":"i.png","desc":"d"})");
    // Spirit stones and gem materials become materials, skills and skill scrolls share one type,
    // world stones keep their own name, and an item without a category gets an empty type.
    const std::vector<std::string> 类型 = {"材料", "材料", "功法", "功法", "换界石", ""};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(got[i].as_dict().get_string("type"), 类型[i]) << i;
    Dictionary e = got[5].as_dict();
    EXPECT_EQ(e.get_string("quality"), "白色");
    EXPECT_EQ(e.get_string("color"), "#FFFFFF");
    EXPECT_EQ(e.get_string("icon"), "");
    EXPECT_EQ(e.get_string("category"), "");
}

TEST_F(掉落管理器Test, 读取节点标签及缺省值) {
    // A node without marks reads as a white level 1 monster that is no boss.
    engine::Node 怪物("怪物");
    auto t = 掉落管理器::读取怪物标签(&怪物);
    EXPECT_EQ(t.等级, 1);
    EXPECT_EQ(t.品质, "白色");
    EXPECT_FALSE(t.是Boss);
    怪物.set_meta("level", 37);
    怪物.set_meta("quality", "黄色");
    怪物.set_meta("is_boss", true);
    t = 掉落管理器::读取怪物标签(&怪物);
    EXPECT_EQ(t.等级, 37);
    EXPECT_EQ(t.品质, "黄色");
    EXPECT_TRUE(t.是Boss);
    // A fractional level is cut off, not rounded: 12.9 gives 12.
    怪物.set_meta("level", 12.9);
    EXPECT_EQ(掉落管理器::读取怪物标签(&怪物).等级, 12);
    // A null node is allowed and answers the same defaults.
    t = 掉落管理器::读取怪物标签(nullptr);
    EXPECT_EQ(t.等级, 1);
}

// ---------------------------------------------------------------------------------------------
// Spirit stones

TEST_F(掉落管理器Test, 灵石参数) {
    auto m = 新建();
    struct 情形 {
        int64_t 等级;
        const char* 品质;
        double 率;
        int64_t 少, 多;
    };
    // The segment is (level - 1) / 10, not below 0, and adds 2 to both ends of the range. Level 25
    // gives 24 / 10 = 2, so 5..10 becomes 9..14. A boss gets 500 plus 50 per segment, so level 101
    // in segment 10 gives 1000.
    const std::vector<情形> 表 = {
        {25, "白色", 0.5, 9, 14},      // segment 2
        {10, "白色", 0.5, 5, 10},      // segment 0
        {11, "白色", 0.5, 7, 12},      // segment 1
        {1, "白色", 0.5, 5, 10},
        {0, "白色", 0.5, 5, 10},
        {-40, "白色", 0.5, 5, 10},
        {25, "蓝色", 0.5, 9, 14},      // no base entry: all defaults
        {1, "boss", 1.0, 500, 500},
        {101, "boss", 1.0, 1000, 1000},  // segment 10
    };
    for (const 情形& c : 表) {
        auto p = m->计算灵石掉落参数(c.等级, c.品质);
        EXPECT_DOUBLE_EQ(p.概率, c.率) << c.等级 << c.品质;
        EXPECT_EQ(p.最少, c.少) << c.等级 << c.品质;
        EXPECT_EQ(p.最多, c.多) << c.等级 << c.品质;
    }
    EXPECT_EQ(m->获取Boss灵石数量(1), 500);
    EXPECT_EQ(m->获取Boss灵石数量(101), 1000);
    // Level 110 is the last of segment 10. Level 111 opens segment 11 and adds another 50.
    EXPECT_EQ(m->获取Boss灵石数量(110), 1000);
    EXPECT_EQ(m->获取Boss灵石数量(111), 1050);
}

TEST_F(掉落管理器Test, 灵石段上限与非法间隔) {
    struct 情形 {
        const char* 灵石;
        int64_t 等级;
        int64_t boss;
        int64_t 白少;
    };
    // Level 1000 would be segment 99, but the limit of 5 gives 500 + 5 * 50 = 750 for a boss and 5
    // + 5 * 2 = 15 for white. With an interval of 100 it is segment 9, so 40 + 9 * 3 = 67 and 1 +
    // 9 = 10. Intervals and limits that are zero or negative end in segment 0.
    const std::vector<情形> 表 = {
        {R"({"interval": 10, "max_segment": 5})", 1000, 750, 15},
        {R"({"interval": 0})", 1000, 500, 5},    // no division by zero: first segment
        {R"({"interval": -7})", 1000, 500, 5},
        {R"({"interval": 100, "base": {"boss": {"count": 40}, "白色": {"count_min": 1}},
             "increment": {"boss_per_interval": 3, "count_per_interval": 1}})", 1000, 67, 10},
        {R"({"max_segment": -3})", 1000, 500, 5},
    };
    for (const 情形& c : 表) {
        std::string json = std::string(R"({"ling_shi": )") + c.灵石 + "}";
        规则(json.c_str());
        auto m = 新建();
        EXPECT_EQ(m->获取Boss灵石数量(c.等级), c.boss) << c.灵石;
        EXPECT_EQ(m->计算灵石掉落参数(c.等级, "白色").最少, c.白少) << c.灵石;
    }
}

TEST_F(掉落管理器Test, 无灵石规则) {
    // An absent section, an empty one and one of the wrong type must behave alike.
    for (const char* r : {"{}", R"({"ling_shi": {}})", R"({"ling_shi": 5})"}) {
        规则(r);
        auto m = 新建();
        // A draw of 0.3 lies above the zero rate. A draw of 0.0 would equal it, and the stone roll
        // counts equality as a hit.
        随机.缺省实数 = 0.3;
        EXPECT_TRUE(m->生成灵石掉落(怪(30)).empty()) << r;
        EXPECT_EQ(m->获取Boss灵石数量(300), 1) << r;
        // The static form skips the rate and so still gives one stone without any rules.
        Array s = m->生成灵石掉落_静态(30, "黄色");
        ASSERT_EQ(s.size(), 1u) << r;
        EXPECT_EQ(s[0].as_dict().get_int("count"), 1);
    }
}

TEST_F(掉落管理器Test, 灵石掉落的概率比较与数量) {
    auto m = 新建();
    // The white rate is 0.5, so this draw sits exactly on the threshold and must drop. The next
    // one, a trace higher, must not.
    随机.实数表 = {0.5};
    随机.整数表 = {12};
    Array got = m->生成灵石掉落(怪(25));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(随机.整数请求.back(), (std::pair<int64_t, int64_t>{9, 14}));
    EXPECT_EQ(got[0].as_dict().get_int("count"), 12);
    随机.实数表 = {0.5000001};
    EXPECT_TRUE(m->生成灵石掉落(怪(25)).empty());
    // The static form has no rate roll.
    随机.实数次数 = 0;
    EXPECT_EQ(m->生成灵石掉落_静态(25, "白色").size(), 1u);
    EXPECT_EQ(随机.实数次数, 0);
}

TEST_F(掉落管理器Test, 灵石数量不足一时不掉) {
    规则(R"({"ling_shi": {"base": {"白色": {"rate": 1.0, "count_min": -5, "count_max": 0},
                                     "蓝色": {"rate": 1.0, "count_min": -2, "count_max": 3},
                                     "boss": {"count": -100}}}})");
    auto m = 新建();
    // The scripted source answers 0, the upper end of -5..0. The rate roll passes, so it is the
    // count that prevents the drop.
    EXPECT_TRUE(m->生成灵石掉落(怪(1, "白色")).empty());
    EXPECT_TRUE(m->生成灵石掉落_静态(1, "白色").empty());
    // The blue range runs from -2 to 3. Draws of 0 and -1 give nothing in either form, while 2
    // gives an entry.
    随机.整数表 = {0};
    EXPECT_TRUE(m->生成灵石掉落(怪(1, "蓝色")).empty());
    随机.整数表 = {-1};
    EXPECT_TRUE(m->生成灵石掉落_静态(1, "蓝色").empty());
    随机.整数表 = {2};
    EXPECT_EQ(m->生成灵石掉落(怪(1, "蓝色")).size(), 1u);
    // A negative boss count is raised to 0.
    EXPECT_EQ(m->获取Boss灵石数量(1), 0);
}

TEST_F(掉落管理器Test, 灵石条目取索引中的定义否则内置) {
    auto m = 新建();
    Array a = m->生成灵石掉落_静态(1, "白色");
    ASSERT_EQ(a.size(), 1u);
    // The count of 10 is the upper end of the white range 5..10 at level 1, as the scripted source
    // answers it.
    EXPECT_EQ(Json::write_compact(a[0]),
              R"({"id":"stone_001","name":"灵石","count":10,"quality":"白色","category":"灵石","type":"材料","color":"#FFFFFF","icon":"资源/掉落物/灵石.png","desc":"天地灵气凝聚的结晶，修炼通用货币与材料"})");

    物品(R"([{"编号": "stone_001", "名称": "旧", "品质": "黄色"},
             {"编号": "stone_001", "名称": "新名", "品质": "蓝色", "颜色代码": "#00FF00", "分类": "别的"}])");
    auto m2 = 新建();
    // Of two definitions with one id the later wins. It supplies quality, colour and description,
    // here an empty one, while name, category and icon path keep the built-in values.
    a = m2->生成灵石掉落_静态(1, "白色");
    EXPECT_EQ(Json::write_compact(a[0]),
              R"({"id":"stone_001","name":"灵石","count":10,"quality":"蓝色","category":"灵石","type":"材料","color":"#00FF00","icon":"资源/掉落物/灵石.png","desc":""})");
}

// ---------------------------------------------------------------------------------------------
// Gem monster

const char* 宝石表 = R"({"宝石列表": [
  {"编号": "gem_a", "类型": "增伤", "适用技能": "全部", "效果": {"伤害加成": 0.1}, "最大等级": 5,
   "升级": {"每级": {"伤害加成": 0.02}}},
  {"编号": "", "类型": "skip"},
  {"编号": "gem_b", "类型": "触发"}]})";

TEST_F(掉落管理器Test, 宝石怪物的材料数量) {
    struct 情形 {
        const char* 范围;  // nullptr: key absent
        std::pair<int64_t, int64_t> 请求;
    };
    // A missing or empty range means 1..2. With one number given, the upper end still defaults to
    // 2, so [3] is requested as 3..2.
    const std::vector<情形> 表 = {{nullptr, {1, 2}}, {"[]", {1, 2}}, {"[3]", {3, 2}}, {"[2, 6]", {2, 6}}};
    for (const 情形& c : 表) {
        std::string json = R"([{"编号": "gem_essence", "分类": "宝石材料", "仅特殊事件": "gem_monster")";
        if (c.范围) json += std::string(R"(, "掉落数量范围": )") + c.范围;
        json += R"(}, {"编号": "later", "分类": "宝石材料", "仅特殊事件": "gem_monster"}])";
        物品(json.c_str());
        auto m = 新建();
        随机.整数请求.clear();
        // This roll decides about the extra gem. At 0.5 it misses the threshold of 0.1, so the
        // material stands alone.
        随机.实数表 = {0.5};
        Array got = m->生成宝石怪物掉落(7);
        // Two materials qualify, and the first in the list is the one that drops.
        ASSERT_EQ(ids(got), (std::vector<std::string>{"gem_essence"}));
        EXPECT_EQ(随机.整数请求.at(0), c.请求) << (c.范围 ? c.范围 : "absent");
        EXPECT_EQ(got[0].as_dict().get_string("type"), "材料");
    }
}

TEST_F(掉落管理器Test, 宝石怪物掉宝石) {
    数据.文件["数据/技能辅助宝石.json"] = J(宝石表);
    物品(R"([
      {"编号": "gem_essence", "分类": "宝石材料", "仅特殊事件": "gem_monster", "掉落数量范围": [2, 6]},
      {"编号": "gem_a", "名称": "增伤宝石", "分类": "宝石", "仅特殊事件": "gem_monster", "权重": 3},
      {"编号": "gem_b", "分类": "宝石", "仅特殊事件": "gem_monster", "权重": 1},
      {"编号": "gem_hi", "分类": "宝石", "仅特殊事件": "gem_monster", "掉落等级范围": [50, 99]},
      {"编号": "common", "分类": "宝石"}])");
    auto m = 新建();
    // The gem file has three entries, and the one with an empty id is skipped.
    ASSERT_EQ(m->宝石配置表().size(), 2u);

    // Above 0.1: the material alone; exactly 0.1: a gem too.
    随机.实数表 = {0.1000001};
    EXPECT_EQ(m->生成宝石怪物掉落(7).size(), 1u);
    随机.实数表 = {0.1};
    随机.整数表 = {4, 0};  // count 4, weight draw 0 of 0..3 -> gem_a
    Array got = m->生成宝石怪物掉落(7);
    ASSERT_EQ(ids(got), (std::vector<std::string>{"gem_essence", "gem_a"}));
    // Weights 3 and 1 make a total of 4, so the draw runs from 0 to 3. The gem for levels 50 to 99
    // does not count at level 7, nor does the gem without the event key.
    EXPECT_EQ(随机.整数请求.back(), (std::pair<int64_t, int64_t>{0, 3}));  // gem_hi out of range at 7
    Dictionary g = got[1].as_dict();
    EXPECT_EQ(g.get_int("count"), 1);
    EXPECT_EQ(g.get_int("level"), 1);
    EXPECT_EQ(g.get_string("type"), "宝石");
    // These fields come from the gem file, matched by id, and are merged into the ordinary drop
    // entry.
    EXPECT_EQ(g.get_string("类型"), "增伤");
    EXPECT_EQ(g.get_string("适用技能"), "全部");
    EXPECT_EQ(g.get_int("最大等级"), 5);
    EXPECT_FALSE(g.get_bool("锁定", true));
    // Deep copies: changing the drop leaves the table alone.
    g.get_dict("效果").set("伤害加成", 9);
    g.get_dict("升级").get_dict("每级").set("伤害加成", 9);
    EXPECT_DOUBLE_EQ(m->宝石配置表()[0].效果.as_dict().get_float("伤害加成"), 0.1);
    EXPECT_DOUBLE_EQ(m->宝石配置表()[0].升级.as_dict().get_dict("每级").get_float("伤害加成"), 0.02);

    // Weight walk: 0,1,2 -> gem_a; 3 -> gem_b.
    for (auto [r, want] : std::vector<std::pair<int64_t, std::string>>{{2, "gem_a"}, {3, "gem_b"}}) {
        随机.实数表 = {0.0};
        随机.整数表 = {2, r};
        EXPECT_EQ(ids(m->生成宝石怪物掉落(7)).back(), want);
    }
    // At level 60 the restricted gem joins (weight 1 by default).
    随机.实数表 = {0.0};
    随机.整数表 = {2, 4};
    EXPECT_EQ(ids(m->生成宝石怪物掉落(60)).back(), "gem_hi");
    // A gem without a gem definition has no gem fields.
    随机.实数表 = {0.0};
    随机.整数表 = {2, 4};
    Dictionary hi = m->生成宝石怪物掉落(60)[1].as_dict();
    EXPECT_FALSE(hi.has("类型"));
    EXPECT_EQ(hi.get_int("level"), 1);
}

TEST_F(掉落管理器Test, 宝石权重为零时均匀选取) {
    物品(R"([{"编号": "x", "分类": "宝石", "仅特殊事件": "gem_monster", "权重": 0},
             {"编号": "y", "分类": "宝石", "仅特殊事件": "gem_monster", "权重": 0}])");
    auto m = 新建();
    // The real opens the gem roll. As the weights add up to 0, the whole number is used as a plain
    // index, and 1 selects the second gem.
    随机.实数表 = {0.0};
    随机.整数表 = {1};
    Array got = m->生成宝石怪物掉落(1);
    EXPECT_EQ(ids(got), (std::vector<std::string>{"y"}));  // no material: the gem alone
    EXPECT_EQ(随机.整数请求.back(), (std::pair<int64_t, int64_t>{0, 1}));
}

TEST_F(掉落管理器Test, 没有宝石怪物定义时什么都不掉) {
    // The categories fit, but neither item carries the event key, so the lucky default draws find
    // no candidates.
    物品(R"([{"编号": "x", "分类": "宝石"}, {"编号": "gem_essence", "分类": "宝石材料"}])");
    auto m = 新建();
    EXPECT_TRUE(m->生成宝石怪物掉落(1).empty());
}

// ---------------------------------------------------------------------------------------------
// Skill scrolls

TEST_F(掉落管理器Test, 残卷的品质概率) {
    物品(R"([{"编号": "scroll_001", "仅特殊事件": "rare_monster"}])");
    auto m = 新建();
    struct 情形 {
        const char* 品质;
        double 抽到;
        bool 落;
    };
    // Equality is a hit at 0.005 for white, 0.008 for blue and 0.05 for yellow. Orange and red
    // monsters give no scroll even on a draw of 0.0.
    const std::vector<情形> 表 = {
        {"白色", 0.005, true}, {"白色", 0.0051, false}, {"蓝色", 0.008, true}, {"蓝色", 0.0081, false},
        {"黄色", 0.05, true},  {"黄色", 0.0501, false}, {"橙色", 0.0, false},  {"红色", 0.0, false}};
    for (const 情形& c : 表) {
        // The second real selects the scroll among the candidates; 0.0 takes the first.
        随机.实数表 = {c.抽到, 0.0};
        EXPECT_EQ(m->生成功法残卷掉落(c.品质).size(), c.落 ? 1u : 0u) << c.品质 << c.抽到;
    }
}

TEST_F(掉落管理器Test, 残卷按份额选取) {
    struct 情形 {
        const char* 物品;
        double r;
        const char* 选中;  // nullptr: nothing
    };
    const char* 四种 = R"([{"编号": "scroll_004", "仅特殊事件": "rare_monster"},
                           {"编号": "scroll_002", "仅特殊事件": "rare_monster"},
                           {"编号": "scroll_003", "仅特殊事件": "rare_monster"},
                           {"编号": "scroll_001", "仅特殊事件": "rare_monster"}])";
    const char* 第五在末 = R"([{"编号": "scroll_001", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_002", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_003", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_004", "仅特殊事件": "rare_monster"},
                              {"编号": "skill_shard_004", "仅特殊事件": "rare_monster"}])";
    const char* 第五在首 = R"([{"编号": "skill_shard_004", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_001", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_002", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_003", "仅特殊事件": "rare_monster"},
                              {"编号": "scroll_004", "仅特殊事件": "rare_monster"}])";
    const char* 只有一 = R"([{"编号": "scroll_001", "仅特殊事件": "rare_monster"},
                            {"编号": "scroll_002", "仅特殊事件": "rare_monster", "启用": false},
                            {"编号": "scroll_003", "仅特殊事件": "gem_monster"}])";
    // The shares are 0.6, 0.25, 0.1 and 0.05 for scrolls 001 to 004, added up in list order, and
    // the first sum that reaches the draw wins. For the four-item list the sums are 0.05, 0.3, 0.4
    // and 1.0, so 0.41 selects scroll_001. Shares are not rescaled when scrolls are absent: with
    // scroll_001 alone, a draw above 0.6 selects nothing.
    const std::vector<情形> 表 = {
        {只有一, 0.6, "scroll_001"}, {只有一, 0.6000001, nullptr},
        {四种, 0.05, "scroll_004"},  {四种, 0.3, "scroll_002"}, {四种, 0.4, "scroll_003"}, {四种, 0.41, "scroll_001"},
        {第五在末, 0.9999, "scroll_004"},
        {第五在首, 0.05, "skill_shard_004"}, {第五在首, 0.051, "scroll_001"}, {第五在首, 0.95, "scroll_003"},
        {第五在首, 0.9999, "scroll_003"},  // the four before it already reach 1
    };
    for (const 情形& c : 表) {
        物品(c.物品);
        auto m = 新建();
        // The first real passes the drop roll, the second walks the shares.
        随机.实数表 = {0.0, c.r};
        Array got = m->生成功法残卷掉落("黄色");
        if (!c.选中) {
            EXPECT_TRUE(got.empty()) << c.r;
        } else {
            EXPECT_EQ(ids(got), (std::vector<std::string>{c.选中})) << c.r;
        }
    }
}

TEST_F(掉落管理器Test, 残卷数量使用原始范围) {
    物品(R"([{"编号": "skill_shard_004", "名称": "特级功法残卷", "分类": "功法残卷",
              "仅特殊事件": "rare_monster", "掉落数量范围": [0, 3]}])");
    auto m = 新建();
    随机.整数表 = {0};
    Array got = m->生成功法残卷掉落("白色");
    ASSERT_EQ(got.size(), 1u);
    // Unlike ordinary material drops, the range goes to the draw unchanged, and a drawn count of 0
    // still produces an entry.
    EXPECT_EQ(随机.整数请求.back(), (std::pair<int64_t, int64_t>{0, 3}));
    EXPECT_EQ(got[0].as_dict().get_int("count"), 0);
    EXPECT_EQ(got[0].as_dict().get_string("type"), "功法");

    物品(R"([{"编号": "s", "仅特殊事件": "rare_monster"}])");
    auto m2 = 新建();
    随机.整数请求.clear();
    m2->生成功法残卷掉落("白色");
    // Without a range the count is requested as 1..1.
    EXPECT_EQ(随机.整数请求.back(), (std::pair<int64_t, int64_t>{1, 1}));
}

TEST_F(掉落管理器Test, 没有启用的残卷时不掉) {
    // Being disabled does exclude a scroll, although the same key has no effect on ordinary
    // material drops.
    物品(R"([{"编号": "scroll_001", "仅特殊事件": "rare_monster", "启用": false}])");
    auto m = 新建();
    EXPECT_TRUE(m->生成功法残卷掉落("黄色").empty());
}

// ---------------------------------------------------------------------------------------------
// Equipment decision

TEST_F(掉落管理器Test, 装备掉落率的比较用低于) {
    auto m = 新建();
    struct 情形 {
        const char* 品质;
        bool boss;
        double 率;
    };
    // Purple is not a known quality and gets the same rate as yellow. For a boss the quality makes
    // no difference: the rate is 0.15.
    const std::vector<情形> 表 = {{"白色", false, 0.03}, {"蓝色", false, 0.05}, {"黄色", false, 0.1},
                                  {"红色", false, 0.08}, {"橙色", false, 0.1},  {"紫色", false, 0.1},
                                  {"白色", true, 0.15},  {"黄色", true, 0.15}};
    for (const 情形& c : 表) {
        // A draw equal to the rate is a miss here, the opposite of the material and stone rolls.
        随机.实数表 = {c.率};
        EXPECT_TRUE(m->尝试生成装备掉落(怪(5, c.品质, c.boss)).empty()) << c.品质;
        // The nearest double below the rate must hit. The other values serve the quality roll and,
        // for bosses, the red rolls, which 0.99 fails.
        随机.实数表 = {std::nextafter(c.率, 0.0), 0.0, 0.99, 0.99};
        EXPECT_FALSE(m->尝试生成装备掉落(怪(5, c.品质, c.boss)).empty()) << c.品质;
    }
}

TEST_F(掉落管理器Test, 装备品质按累计权重超过抽值) {
    auto m = 新建();
    struct 情形 {
        const char* 品质;
        bool boss;
        double 抽值;  // the uniform real; times the row total
        const char* 结果;
    };
    // The quality whose running sum first exceeds the draw is taken. For white the sums are 0.4,
    // 0.8 and 1.0, so 0.4 itself already gives blue. The boss row has sums 2/9, 7/9 and 1; its
    // cases stay 1e-9 off the borders so that rounding cannot decide them.
    const std::vector<情形> 表 = {
        {"白色", false, 0.0, "白色"},
        {"白色", false, 0.39999, "白色"},
        {"白色", false, 0.4, "蓝色"},   // the sum must exceed r
        {"白色", false, 0.8, "黄色"},
        {"白色", false, 0.99999, "黄色"},
        {"黄色", false, 0.95, "橙色"},
        {"红色", false, 0.85, "橙色"},  // 0.8 < 0.85 * 1.0
        {"紫色", false, 0.999, "白色"},  // unknown quality: always white
        {"白色", true, 0.0, "蓝色"},     // the boss row never draws white
        {"白色", true, 2.0 / 9.0 - 1e-9, "蓝色"},
        {"白色", true, 2.0 / 9.0 + 1e-9, "黄色"},
        {"白色", true, 7.0 / 9.0 + 1e-9, "橙色"},
    };
    for (const 情形& c : 表) {
        // drop roll, quality roll, then the two boss rolls fail
        随机.实数表 = {0.0, c.抽值, 0.5, 0.5};
        Dictionary d = m->尝试生成装备掉落(怪(7, c.品质, c.boss));
        EXPECT_EQ(d.get_string("quality"), c.结果) << c.品质 << " " << c.抽值;
        EXPECT_EQ(d.get_int("level"), 7);
        EXPECT_EQ(d.get_string("special_quality"), "");
    }
}

TEST_F(掉落管理器Test, Boss红色升级与日志) {
    auto m = 新建();
    struct 情形 {
        // The level sets which special grades are rolled and is copied into both the result and
        // the log line.
        int64_t 等级;
        std::vector<double> 抽值;  // drop, quality, direct red, [orange upgrade], grades...
        const char* 品质;
        const char* 特殊;
        const char* 日志;  // nullptr: no line
        size_t 剩余 = 0;   // draws that must stay untaken
    };
    // Direct red needs a draw below 0.1. The grades are then rolled in the order 太古, 远古, 先祖 with
    // limits 0.05, 0.08 and 0.15, from levels 300, 200 and 100, and a draw equal to a limit
    // misses. In the third row 0.05 misses the first grade and 0.07 hits the second. At level 150
    // one roll remains, and 0.14 hits it.
    const std::vector<情形> 表 = {
        {300, {0.0, 0.0, 0.1}, "蓝色", "", nullptr},                       // 0.1 is not below 0.1
        {300, {0.0, 0.0, 0.0999, 0.04}, "红色", "太古", "[掉落] Boss直接掉落太古红色装备（等级300）"},
        {300, {0.0, 0.0, 0.05, 0.05, 0.07}, "红色", "远古", "[掉落] Boss直接掉落远古红色装备（等级300）"},
        {300, {0.0, 0.0, 0.05, 0.05, 0.08, 0.1}, "红色", "先祖", "[掉落] Boss直接掉落先祖红色装备（等级300）"},
        {300, {0.0, 0.0, 0.05, 0.05, 0.08, 0.15}, "红色", "", "[掉落] Boss直接掉落红色装备（等级300）"},
        {99, {0.0, 0.0, 0.05}, "红色", "", "[掉落] Boss直接掉落红色装备（等级99）"},
        {150, {0.0, 0.0, 0.05, 0.14}, "红色", "先祖", "[掉落] Boss直接掉落先祖红色装备（等级150）"},
        {250, {0.0, 0.0, 0.05, 0.2, 0.2}, "红色", "", "[掉落] Boss直接掉落红色装备（等级250）"},
        // Orange upgrade: drawn orange (r > 7/9), direct red fails, upgrade roll below 0.01.
        {500, {0.0, 0.9, 0.5, 0.0099, 0.01}, "红色", "太古", "[掉落] Boss橙色升阶为太古红色装备（等级500）"},
        {500, {0.0, 0.9, 0.5, 0.0099, 0.9, 0.9, 0.9}, "红色", "", "[掉落] Boss橙色升阶为红色装备（等级500）"},
        {500, {0.0, 0.9, 0.5, 0.01}, "橙色", "", nullptr},
        // A yellow boss piece never takes the orange upgrade roll.
        {500, {0.0, 0.5, 0.5, 0.0}, "黄色", "", nullptr, 1},
    };
    for (const 情形& c : 表) {
        随机.实数表.assign(c.抽值.begin(), c.抽值.end());
        // Rolls beyond the listed ones get 0.999 and fail, so an extra roll cannot add an upgrade.
        随机.缺省实数 = 0.999;
        LogCapture cap;
        Dictionary d = m->尝试生成装备掉落(怪(c.等级, "黄色", true));
        EXPECT_EQ(d.get_string("quality"), c.品质) << c.等级;
        EXPECT_EQ(d.get_string("special_quality"), c.特殊) << c.等级;
        EXPECT_EQ(d.get_int("level"), c.等级);
        if (c.日志)
            EXPECT_EQ(cap.texts(LogChannel::PRINT), (std::vector<std::string>{c.日志}));
        else
            EXPECT_TRUE(cap.lines().empty());
        // Most rows must use up their whole list. This catches a roll that was left out, which the
        // result alone might not reveal.
        EXPECT_EQ(随机.实数表.size(), c.剩余) << "draws left at level " << c.等级;
    }
}

TEST_F(掉落管理器Test, 普通怪从不出红色) {
    auto m = 新建();
    // With 0.0 a boss would get direct red at once, so a red roll applied to common monsters would
    // show here.
    随机.缺省实数 = 0.0;  // every roll succeeds
    for (const char* q : {"白色", "蓝色", "黄色", "红色", "橙色"}) {
        Dictionary d = m->尝试生成装备掉落(怪(1000, q));
        EXPECT_NE(d.get_string("quality"), "红色") << q;
        EXPECT_EQ(d.get_string("special_quality"), "") << q;
    }
}

TEST_F(掉落管理器Test, 特殊品质只在达到等级后抽取) {
    // Each grade adds a roll once its level is reached. The draw of 0.99 fails them all, so the
    // count shows how many were tried.
    for (auto [lv, n] : std::vector<std::pair<int64_t, int>>{{99, 0}, {100, 1}, {199, 1}, {200, 2}, {300, 3}}) {
        随机.实数次数 = 0;
        随机.缺省实数 = 0.99;
        EXPECT_EQ(掉落管理器::获取Boss红色特殊品质(lv), "");
        EXPECT_EQ(随机.实数次数, n) << lv;
    }
}

// ---------------------------------------------------------------------------------------------
// Distributions under the real generator

class 掉落分布Test : public ::testing::Test {
protected:
    // A fixed seed makes the counts repeat from run to run. No scripted source is installed in
    // this fixture.
    void SetUp() override { engine::Random::seed(20240611); }
    // Binomial tolerance: five standard deviations.
    static void 接近(int64_t 次数, int64_t 总数, double p, const char* 名) {
        // For 100000 trials at 0.03, the expected 3000 may be off by 5 * 53.9 + 1, about 271. For
        // a probability of 0 the deviation vanishes and the extra 1 is the whole tolerance.
        const double n = static_cast<double>(总数);
        const double sd = std::sqrt(n * p * (1 - p));
        EXPECT_NEAR(static_cast<double>(次数), n * p, 5 * sd + 1) << 名 << " " << 次数 << "/" << 总数;
    }
};

TEST_F(掉落分布Test, 普通怪装备十万次) {
    // _ready is not called, because the equipment decision does not depend on the loaded tables.
    掉落管理器 m;
    struct 情形 {
        const char* 品质;
        double 率;
        std::array<double, 4> 份;
    };
    const std::vector<情形> 表 = {{"白色", 0.03, {0.4, 0.4, 0.2, 0.0}},
                                  {"蓝色", 0.05, {0.25, 0.35, 0.35, 0.05}},
                                  {"黄色", 0.1, {0.12, 0.3, 0.5, 0.08}}};
    const char* 名[4] = {"白色", "蓝色", "黄色", "橙色"};
    for (const 情形& c : 表) {
        const int64_t N = 100000;
        int64_t 掉 = 0;
        std::array<int64_t, 4> 计{};
        for (int64_t i = 0; i < N; ++i) {
            auto d = m.决定装备掉落(10, c.品质, false);
            if (!d.掉落) continue;
            ++掉;
            for (int q = 0; q < 4; ++q)
                if (d.品质 == 名[q]) ++计[q];
            ASSERT_TRUE(d.特殊品质.empty());
        }
        接近(掉, N, c.率, c.品质);
        // Quality shares are measured against the pieces that dropped, not against all N trials.
        for (int q = 0; q < 4; ++q) 接近(计[q], 掉, c.份[q], 名[q]);
    }
}

TEST_F(掉落分布Test, Boss装备十万次) {
    掉落管理器 m;
    const int64_t N = 100000;
    int64_t 掉 = 0, 白 = 0, 蓝 = 0, 黄 = 0, 橙 = 0, 红 = 0, 太古 = 0, 远古 = 0, 先祖 = 0;
    LogCapture cap;  // keep the red lines out of the output
    for (int64_t i = 0; i < N; ++i) {
        auto d = m.决定装备掉落(300, "黄色", true);
        if (!d.掉落) continue;
        ++掉;
        if (d.品质 == "白色") ++白;
        if (d.品质 == "蓝色") ++蓝;
        if (d.品质 == "黄色") ++黄;
        if (d.品质 == "橙色") ++橙;
        if (d.品质 == "红色") ++红;
        if (d.特殊品质 == "太古") ++太古;
        if (d.特殊品质 == "远古") ++远古;
        if (d.特殊品质 == "先祖") ++先祖;
        if (d.品质 != "红色") {
            ASSERT_TRUE(d.特殊品质.empty());
        }
    }
    接近(掉, N, 0.15, "掉落");
    EXPECT_EQ(白, 0);
    // A tenth of the pieces turns red directly, and the boss row applies to the other 0.9. Blue is
    // 0.9 * 2/9 = 0.2 and yellow 0.5. Orange loses a hundredth of its 0.2 to the upgrade, which
    // makes 0.198, and red gains it: 0.1 + 0.002 = 0.102.
    接近(蓝, 掉, 0.9 * 2.0 / 9.0, "蓝色");
    接近(黄, 掉, 0.9 * 5.0 / 9.0, "黄色");
    接近(橙, 掉, 0.9 * 2.0 / 9.0 * 0.99, "橙色");
    接近(红, 掉, 0.102, "红色");
    // Grades are rolled one after another, so a later one counts just where the earlier ones
    // missed: 0.05, then 0.95 * 0.08 = 0.076, then 0.95 * 0.92 * 0.15, about 0.131. They are
    // shares of the red pieces.
    接近(太古, 红, 0.05, "太古");
    接近(远古, 红, 0.95 * 0.08, "远古");
    接近(先祖, 红, 0.95 * 0.92 * 0.15, "先祖");
}

TEST_F(掉落分布Test, 特殊品质按等级的份额) {
    const int64_t N = 100000;
    int64_t 先祖 = 0, 其他 = 0;
    for (int64_t i = 0; i < N; ++i) {
        // Level 150 lies between the gates at 100 and 200, so the lowest special grade is the one
        // that can come up.
        auto g = 掉落管理器::获取Boss红色特殊品质(150);
        if (g == "先祖") ++先祖;
        else if (!g.empty()) ++其他;
    }
    接近(先祖, N, 0.15, "先祖");
    EXPECT_EQ(其他, 0);
}

// ---------------------------------------------------------------------------------------------
// Reload

TEST_F(掉落管理器Test, 重新加载清空并重读全部表) {
    物品(R"([{"编号": "old", "仅特殊事件": "gem_monster", "分类": "宝石材料"}])");
    auto m = 新建();
    ASSERT_EQ(m->材料列表().size(), 1u);
    EXPECT_EQ(m->获取Boss灵石数量(1), 500);

    物品(R"([{"编号": "new1"}, {"编号": "new2", "仅特殊事件": "rare_monster"}])");
    规则(R"({"ling_shi": {"base": {"boss": {"count": 42}}}})");
    // Cleared so that the count below covers the reload by itself: all five files are read again.
    数据.读取记录.clear();
    LogCapture cap;
    m->重新加载配置();
    EXPECT_EQ(cap.texts(LogChannel::PRINT), (std::vector<std::string>{"[掉落管理器] 配置已重新加载（远程刷新生效）"}));
    ASSERT_EQ(m->材料列表().size(), 2u);
    EXPECT_EQ(m->材料列表()[0].编号, "new1");
    EXPECT_EQ(数据.读取记录.size(), 5u);
    EXPECT_EQ(m->获取Boss灵石数量(1), 42);
    EXPECT_TRUE(m->生成宝石怪物掉落(1).empty());  // the old gem set is gone
    // The first draw passes the yellow scroll roll, the second selects the scroll. It can be found
    // just when the event lists were rebuilt along with the item list.
    随机.实数表 = {0.0, 0.0};
    EXPECT_EQ(ids(m->生成功法残卷掉落("黄色")), (std::vector<std::string>{"new2"}));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// In a running game: the remote reader, the run log and the refresh event

#include "game/GameFixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace {

class 掉落管理器场景Test : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The remote copies must be in place before the manager is added below, because it loads
        // its tables on entering the scene.
        remote().设置远程副本("数据/掉落配置.json", J(R"({"物品列表": [{"编号": "remote_a", "掉落概率": 1}]})"));
        remote().设置远程副本("数据/掉落物品.json", J(R"([{"编号": "remote_b", "掉落概率": 1}])"));
        remote().设置远程副本("数据/等级掉落规则.json",
                              J(R"({"levels": {"默认": {"base_drop_rate": 1.0, "max_drop_count": 1}},
                                    "ling_shi": {"base": {"boss": {"count": 321}}}})"));
        // Stands in for the battle manager, which owns the drop manager and relays the refresh.
        战斗 = root()->add_child(new engine::Node("战斗管理器"));
        掉落 = 战斗->add_child(new 掉落管理器());
        // The handler belongs to the parent node, so the drop manager is reloaded by its owner and
        // does not listen to the bus in this setup.
        bus().on("远程配置刷新", engine::Callable(战斗, "_on_远程配置刷新", [this] {
                     if (掉落) 掉落->重新加载配置();
                 }));
    }
    engine::Node* 战斗 = nullptr;
    // Handed to the tree through the parent node; the fixture does not delete it.
    掉落管理器* 掉落 = nullptr;
};

TEST_F(掉落管理器场景Test, 进入场景时经远程配置加载) {
    ASSERT_TRUE(掉落->is_inside_tree());
    // At least two, because the world-stone list is not replaced here and may add entries. It
    // loads after both remote files, so indices 0 and 1 are fixed.
    ASSERT_GE(掉落->材料列表().size(), 2u);
    EXPECT_EQ(掉落->材料列表()[0].编号, "remote_a");
    EXPECT_EQ(掉落->材料列表()[1].编号, "remote_b");
    EXPECT_EQ(掉落->获取Boss灵石数量(1), 321);
}

TEST_F(掉落管理器场景Test, 生成掉落写一行运行日志) {
    engine::Node 怪物("怪物");
    怪物.set_meta("level", 42);
    怪物.set_meta("quality", "蓝色");
    // This overload takes the node and reads level and quality from its marks. The boss mark is
    // not set, hence false in the log line.
    掉落->生成掉落(&怪物);
    EXPECT_NE(gd().读取运行日志尾部(8000).find("生成掉落：怪物等级=42 品质=蓝色 Boss=false"), std::string::npos);
}

TEST_F(掉落管理器场景Test, 远程配置刷新后重新加载) {
    remote().设置远程副本("数据/等级掉落规则.json", J(R"({"ling_shi": {"base": {"boss": {"count": 654}}}})"));
    remote().设置远程副本("数据/掉落物品.json", J(R"([{"编号": "fresh"}])"));
    EXPECT_EQ(掉落->获取Boss灵石数量(1), 321);  // nothing changes before the event
    logs().clear();
    bus().emit("远程配置刷新");
    EXPECT_EQ(掉落->获取Boss灵石数量(1), 654);
    // Index 0 still holds the item of the first remote file, which was not changed.
    EXPECT_EQ(掉落->材料列表()[1].编号, "fresh");
    // One event must cause one reload; a second subscription would write the line twice.
    EXPECT_EQ(logs().count("[掉落管理器] 配置已重新加载（远程刷新生效）"), 1u);
}

}  // namespace
