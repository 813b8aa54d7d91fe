// The start-up of the game state: singleton order and start-up lines, the order of the table
// loads, the newbie start with its marker, and the refresh after a remote fetch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "game/GameFixture.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"
#include "game/自动加载/存档管理器.h"
#include "platform/RemoteConfig.h"
#include "support/TempUserDir.h"
#include "support/WriteSpy.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

constexpr std::string_view kMarker = "save_0/新手奖励已发放.sav";

// Counts the inventory saves and still writes them.
class CountingGlobalData : public GlobalData {
public:
    int saves = 0;
    void _保存背包分片() override {
        ++saves;
        GlobalData::_保存背包分片();
    }
};

class StartupTest : public test::GameFixture {
protected:
    bool full_start_up() const override { return true; }
    GlobalData* make_global_data() override { return new CountingGlobalData(); }
    int saves() { return static_cast<CountingGlobalData&>(gd()).saves; }

    std::vector<std::string> lines_with(std::string_view prefix) {
        std::vector<std::string> out;
        for (const engine::LogLine& l : logs().lines()) {
            if (engine::str::begins_with(l.text, prefix)) out.push_back(l.text);
        }
        return out;
    }
    // Position of the first line containing the fragment, or -1.
    long first_line(std::string_view fragment) {
        const auto& lines = logs().lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<long>(i);
        }
        return -1;
    }
};

// A start-up over an empty package: every table is missing, so each loader says so in turn.
class EmptyPackageStartupTest : public StartupTest {
protected:
    void SetUp() override {
        res_dir_ = test::make_temp_dir("res");
        engine::Resources::set_root(res_dir_);
        StartupTest::SetUp();
    }
    void TearDown() override {
        StartupTest::TearDown();
        engine::Resources::reset_root();
        std::error_code ec;
        std::filesystem::remove_all(res_dir_, ec);
    }
    std::string res_dir_;
};

const std::vector<std::string>& prefixes() {
    static const std::vector<std::string> p = {
        "逍遥", "无极", "太虚", "紫霄", "凌云", "清风", "玄天", "苍龙", "白鹤", "青莲", "飞仙",
        "剑心", "天罡", "地煞", "北斗", "南华", "灵霄", "玉虚", "碧落", "黄泉", "龙吟", "凤鸣",
        "虎啸", "鹤舞", "独孤", "无涯", "飘渺", "云游", "星辰", "日月", "霜雪", "雷霆"};
    return p;
}
const std::vector<std::string>& suffixes() {
    static const std::vector<std::string> s = {"真人", "散人", "居士", "道人", "剑仙", "天尊", "上仙", "长老",
                                               "行者", "游侠", "隐士", "老祖", "仙子", "圣手", "琴心", "酒狂",
                                               "灵童", "神君", "墨客", "棋痴", "剑客", "刀客", "禅心", "仙翁"};
    return s;
}

bool is_nickname(const std::string& name) {
    for (const std::string& p : prefixes()) {
        for (const std::string& s : suffixes()) {
            if (name == p + s) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Order

TEST_F(StartupTest, SingletonsStandUnderTheRootInStartUpOrder) {
    std::vector<std::string> names;
    for (engine::Node* n : root()->children()) names.push_back(n->name());
    const std::vector<std::string> expected = {"RemoteConfig", "EventBus",  "GlobalData",      "AudioManager",
                                               "LoadingScreen", "SaveManager", "AdManager", "QuestManager",
                                               "CloudSaveManager"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(gd().已启动());
}

TEST_F(StartupTest, StartUpLinesComeInStepOrderWithTheirNumbers) {
    const std::vector<std::string> lines = lines_with("[启动流程] ");
    // Each step's number and name, in the order of the lines' first appearance.
    std::vector<std::string> steps;
    for (const std::string& l : lines) {
        std::string head = l.substr(std::string("[启动流程] ").size());
        head = head.substr(0, head.find_first_of(" ：（"));
        if (steps.empty() || steps.back() != head) steps.push_back(head);
    }
    const std::vector<std::string> expected = {"3-GlobalData", "4-AudioManager", "5-LoadingScreen", "6-SaveManager",
                                               "7-AdManager",  "8-QuestManager", "9-CloudSaveManager"};
    EXPECT_EQ(steps, expected);

    // GlobalData's own lines, first and last of its step.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_TRUE(engine::str::begins_with(lines[0], "[启动流程] 3-GlobalData"));
    EXPECT_TRUE(engine::str::ends_with(lines[0], "：开始加载配置表"));
    EXPECT_EQ(lines[1], "[启动流程] 3-GlobalData：功法数据已加载");
    EXPECT_EQ(lines[2], "[启动流程] 3-GlobalData：物品名称表已加载");
    EXPECT_EQ(lines[3], "[启动流程] 3-GlobalData：难度配置已加载");
    EXPECT_EQ(lines[4], "[启动流程] 3-GlobalData 配置加载完成");
    // The newbie start runs inside step 3, before SaveManager has started.
    EXPECT_LT(first_line("[启动流程] 3-GlobalData：难度配置已加载"), first_line("[新手开局] 检测到新存档"));
    EXPECT_LT(first_line("[新手开局] 初始物资发放完毕"), first_line("[启动流程] 3-GlobalData 配置加载完成"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return engine::str::begins_with(l, "[启动流程] 6-SaveManager") && engine::str::ends_with(l, "初始化存档系统");
    }));
}

TEST_F(EmptyPackageStartupTest, TablesLoadInTheirFixedOrder) {
    // Each loader reports its missing file; the order of those reports is the load order.
    const std::vector<std::string> marks = {
        "[GlobalData] 功法 JSON 不存在",
        "[启动流程] 3-GlobalData：功法数据已加载",
        "[启动流程] 3-GlobalData：物品名称表已加载",
        "[启动流程] 3-GlobalData：难度配置已加载",
        "[GlobalData] 灵宠配置 JSON 不存在",
        "[GlobalData] 灵宠技能表 JSON 不存在",
        "[GlobalData] 称号配置 JSON 不存在",
        "[GlobalData] 转生配置 JSON 不存在",
        "[GlobalData] 翅膀配置 JSON 不存在",
        "[GlobalData] 天赋配置 JSON 不存在",
        "[新手开局] 检测到新存档",
        "[启动流程] 3-GlobalData 配置加载完成",
    };
    long last = -1;
    for (const std::string& m : marks) {
        const long at = first_line(m);
        ASSERT_GE(at, 0) << m;
        EXPECT_GT(at, last) << m;
        last = at;
    }
}

TEST_F(StartupTest, TheShippedTablesAreAllLoaded) {
    EXPECT_FALSE(gd().全部功法数据.empty());
    EXPECT_FALSE(gd().物品名称表.empty());
    EXPECT_FALSE(gd().宝石配置表.empty());
    EXPECT_FALSE(gd().难度Buff表.empty());
    EXPECT_FALSE(gd().灵宠配置表.empty());
    EXPECT_FALSE(gd().灵宠技能表.empty());
    EXPECT_FALSE(gd().称号表.empty());
    EXPECT_FALSE(gd().转生配置表.empty());
    EXPECT_FALSE(gd().翅膀配置表.empty());
    EXPECT_FALSE(gd().天赋配置表.empty());
    EXPECT_FALSE(logs().contains(LogChannel::ERROR, ""));
}

// ---------------------------------------------------------------------------------------------
// Newbie start

TEST_F(StartupTest, FreshFolderGetsTheStarterGoodsOnceWithAMarker) {
    EXPECT_EQ(UserDir::read_text(kMarker), "1");
    EXPECT_EQ(saves(), 13);  // one inventory save after each grant
    EXPECT_TRUE(is_nickname(gd().玩家.玩家名称)) << gd().玩家.玩家名称;

    struct Want {
        const char* id;
        int64_t count;
    };
    for (const Want& w : {Want{"stone_001", 50000}, Want{"hjs_00001", 20}, Want{"hjs_00002", 10},
                          Want{"hjs_00003", 5}, Want{"hjs_00004", 5}, Want{"skill_001", 20}, Want{"skill_002", 10},
                          Want{"skill_003", 5}, Want{"revive_stone", 500}, Want{"gem_essence", 500},
                          Want{"enhance_stone", 20}}) {
        EXPECT_EQ(gd().获取物品数量(w.id), w.count) << w.id;
    }
    // The two gems are unique entries, one each, under their catalogue number.
    int gems = 0;
    for (const Variant& v : gd().背包物品) {
        const Dictionary& e = v.dict_ref();
        if (e.get_string("type") != "宝石") continue;
        ++gems;
        const std::string number = e.get_string("编号");
        EXPECT_TRUE(number == "gem_prob_1" || number == "gem_damage_1") << number;
    }
    EXPECT_EQ(gems, 2);

    // The inventory shard made the slot exist; the player shard keeps the nickname.
    EXPECT_TRUE(save().存档是否存在(0));
    EXPECT_TRUE(UserDir::is_file("save_0/inventory.json"));
    EXPECT_TRUE(UserDir::is_file("save_0/player.json"));
}

TEST_F(StartupTest, TheNicknameSurvivesAQuitBeforeTheFirstAutoSave) {
    const std::string granted = gd().玩家.玩家名称;
    restart();
    save().加载全部(0);
    EXPECT_EQ(gd().玩家.玩家名称, granted);
}

TEST_F(StartupTest, TheLaterLoadReadsBackEveryGrantedItem) {
    // What the main screen does next: load the slot the grant wrote. The bag keeps several
    // stacks of an id on purpose; the load must not trade any of them away.
    restart();
    save().加载全部(0);
    EXPECT_EQ(gd().获取物品数量("stone_001"), 50000);
    EXPECT_EQ(gd().获取物品数量("revive_stone"), 500);
    EXPECT_EQ(gd().获取物品数量("gem_essence"), 500);
    EXPECT_EQ(gd().获取物品数量("skill_001"), 20);
    EXPECT_EQ(gd().获取物品数量("hjs_00001"), 20);
    EXPECT_EQ(gd().获取物品数量("enhance_stone"), 20);
    const int64_t limit = gd().获取物品堆叠上限("revive_stone");
    for (const Variant& v : gd().背包物品) {
        if (v.dict_ref().get_string("id") == "revive_stone") {
            EXPECT_LE(v.dict_ref().get_int("count"), limit);
        }
    }
}

// Without them the first session plays with no skill learned and the next load, finding the
// list empty, learns every skill up to the level reached: a restart changes the skills screen.
TEST_F(StartupTest, ANewHeroLearnsTheStartingSkillsAndALaterLoadKeepsJustThose) {
    std::vector<std::string> starting;
    for (const Variant& v : gd().全部功法数据) {
        const Dictionary& d = v.dict_ref();
        if (d.get_bool("enabled", true) && d.get_int("req_level", 1) <= 1) starting.push_back(d.get_string("id"));
    }
    ASSERT_FALSE(starting.empty());
    auto learned = [this] {
        std::vector<std::string> ids;
        for (const Variant& v : gd().已学习功法) ids.push_back(v.dict_ref().get_string("id"));
        return ids;
    };
    EXPECT_EQ(learned(), starting);
    EXPECT_EQ(gd().已解锁功法ID.size(), starting.size());

    // Levels gained before the quit; the load after it keeps the learned list as it was.
    gd().玩家.设置等级(60);
    ASSERT_TRUE(save().保存分片(0, SaveManager::分片_角色, SaveManager::写入::等待));
    restart();
    save().加载全部(0);
    EXPECT_EQ(gd().玩家.等级(), 60);
    EXPECT_EQ(learned(), starting);
}

TEST_F(StartupTest, ASecondStartGrantsNothing) {
    restart();
    EXPECT_EQ(saves(), 0);
    EXPECT_TRUE(gd().背包物品.empty());
    EXPECT_EQ(gd().玩家.玩家名称, PlayerData().玩家名称);
    EXPECT_TRUE(logs().contains("[新手开局] 标记文件已存在，跳过发放：" + UserDir::absolute_path(kMarker)));
    EXPECT_EQ(logs().count("[新手开局] 检测到新存档"), 1u);
    EXPECT_EQ(UserDir::read_text(kMarker), "1");
}

TEST_F(StartupTest, NicknamesComeFromTheTables) {
    for (int i = 0; i < 200; ++i) {
        const std::string name = GlobalData::_生成随机昵称();
        ASSERT_TRUE(is_nickname(name)) << name;
        ASSERT_EQ(engine::str::utf8_length(name), 4u);
    }
}

TEST_F(StartupTest, AMarkerThatCannotBeWrittenIsReportedAndTheGrantRunsAgain) {
    {
        const test::WriteSpy fail("新手奖励已发放.sav", /*fail=*/true);
        UserDir::remove_file(kMarker);
        restart();
    }

    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[新手开局] 无法写入标记文件"));
    EXPECT_FALSE(UserDir::exists(kMarker));
    EXPECT_EQ(saves(), 13);
    EXPECT_EQ(gd().获取物品数量("stone_001"), 50000);

    restart();  // the marker can be written again: this grant is the last
    EXPECT_EQ(UserDir::read_text(kMarker), "1");
    restart();
    EXPECT_EQ(saves(), 0);
}

TEST_F(StartupTest, AFullBagCategorySkipsThatGrantOnly) {
    UserDir::remove_file(kMarker);
    gd().背包物品.clear();
    for (int64_t i = 0; i < GlobalData::获取分类上限("宝石"); ++i) {
        gd().背包物品.push_back(
            Dictionary{{"id", "g" + std::to_string(i)}, {"name", "宝石"}, {"type", "宝石"}, {"count", 1}});
    }
    static_cast<CountingGlobalData&>(gd()).saves = 0;
    logs().clear();
    gd()._检测新手开局();
    EXPECT_TRUE(logs().contains("[背包] 已满！"));
    EXPECT_EQ(saves(), 13);
    EXPECT_EQ(gd().获取物品数量("enhance_stone"), 20);
    EXPECT_EQ(UserDir::read_text(kMarker), "1");
}

// ---------------------------------------------------------------------------------------------
// Remote refresh

TEST_F(StartupTest, ASuccessfulFetchReloadsTheItemAndDifficultyTablesAndTellsTheBus) {
    record_events("远程配置刷新");
    const size_t gems = gd().宝石配置表.size();
    ASSERT_GT(gems, 0u);
    ASSERT_TRUE(gd().物品名称表.has("revive_stone"));

    remote().设置远程副本("数据/掉落配置.json", Dictionary{{"物品列表", Array{}}});
    remote().设置远程副本("数据/掉落物品.json",
                          Array{Dictionary{{"编号", "new_mat"}, {"名称", "新材料"}, {"堆叠上限", 7}}});
    remote().设置远程副本("数据/换界石列表.json", Array{});
    remote().设置远程副本("数据/世界难度配置.json",
                          Array{Dictionary{{"id", 1}, {"名称", "远程简单"}}, Dictionary{{"id", 2}, {"名称", "远程普通"}}});
    remote().配置拉取完成.emit(true);

    EXPECT_TRUE(logs().contains("[GlobalData] 远程配置已就绪，重载敏感配置表"));
    // The files' one item and the built-in upgrade card.
    EXPECT_EQ(gd().物品名称表.size(), 2u);
    EXPECT_EQ(gd().物品名称表.get_string("new_mat"), "新材料");
    EXPECT_EQ(gd().物品名称表.get_string("upgrade_card"), "升级卡");
    EXPECT_TRUE(gd().换界石配置表.empty());
    EXPECT_EQ(gd().获取物品堆叠上限("new_mat"), 7);
    EXPECT_EQ(gd().难度Buff表.size(), 2u);
    EXPECT_EQ(gd().难度名称列表, (Array{"远程简单", "远程普通"}));
    EXPECT_EQ(gd().宝石配置表.size(), gems);  // stays as first loaded
    ASSERT_EQ(event_count("远程配置刷新"), 1u);
    EXPECT_TRUE(events("远程配置刷新")[0].is_nil());

    remote().配置拉取完成.emit(true);
    EXPECT_EQ(event_count("远程配置刷新"), 2u);
    EXPECT_EQ(gd().物品名称表.size(), 2u);
}

TEST_F(StartupTest, AFailedFetchKeepsEveryTableAndEmitsNothing) {
    record_events("远程配置刷新");
    const size_t names = gd().物品名称表.size();
    const size_t tiers = gd().难度Buff表.size();
    remote().设置远程副本("数据/掉落物品.json", Array{});
    remote().配置拉取完成.emit(false);
    EXPECT_TRUE(logs().contains("[GlobalData] 远程配置拉取失败，保持本地配置"));
    EXPECT_EQ(gd().物品名称表.size(), names);
    EXPECT_EQ(gd().难度Buff表.size(), tiers);
    EXPECT_EQ(event_count("远程配置刷新"), 0u);
}

TEST_F(StartupTest, TheFetchHandlerIsConnectedOnce) {
    record_events("远程配置刷新");
    gd().连接远程配置();  // a second subscription attempt adds nothing
    remote().配置拉取完成.emit(true);
    EXPECT_EQ(event_count("远程配置刷新"), 1u);
}

// Fetched copies held before the start-up take the place of the packaged files.
class FetchedCopyStartupTest : public StartupTest {
protected:
    RemoteConfig* make_remote_config() override {
        auto* rc = new RemoteConfig();
        rc->设置远程副本("数据/世界难度配置.json", Array{Dictionary{{"id", 1}, {"名称", "只在远程"}}});
        rc->设置远程副本("数据/掉落物品.json", Array{Dictionary{{"编号", "remote_only"}, {"名称", "远程物品"}}});
        return rc;
    }
};

TEST_F(FetchedCopyStartupTest, TheItemAndDifficultyTablesAreReadThroughTheRemoteConfiguration) {
    EXPECT_EQ(gd().难度名称列表, (Array{"只在远程"}));
    EXPECT_TRUE(gd().物品名称表.has("remote_only"));
    EXPECT_TRUE(gd().材料配置表.has("remote_only"));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// The start-up and the writer thread

TEST_F(StartupTest, TheFirstAccountKeepsTheSpiritStonesTheNewbieStartCounted) {
    EXPECT_EQ(gd().累计获得灵石(), 50000);
    EXPECT_EQ(gd().账号数据.get_string("uuid"), save().设备UUID) << "the new record's identity";
    EXPECT_EQ(gd().账号数据.get_int("login_days"), 1);
    const Dictionary file = engine::Json::parse_or_nil(UserDir::read_text("account.json")).as_dict();
    EXPECT_EQ(file.get_int("total_gem_gained"), 50000);
    EXPECT_EQ(file.get_string("uuid"), save().设备UUID);
    restart();
    EXPECT_EQ(gd().累计获得灵石(), 50000) << "read back at the next start";
}

TEST_F(StartupTest, StaleTempFilesGoAtStartUpAndTheShardsBesideThemStay) {
    save().等待写入();
    const std::string shard = UserDir::read_text("save_0/inventory.json");
    ASSERT_FALSE(shard.empty());
    // What a process killed inside its writes leaves: hidden temp files of a pid long gone.
    const std::string root = UserDir::root();
    for (const char* name : {"/save_0/.inventory.json.zvtmp999999999_4", "/.account.json.zvtmp999999999_9"}) {
        ASSERT_TRUE(engine::FileSystem::write_atomic(root + name, "{\"half\": "));
    }
    restart();
    EXPECT_TRUE(engine::FileSystem::list_temp_files(root + "/save_0").empty());
    EXPECT_TRUE(engine::FileSystem::list_temp_files(root).empty());
    EXPECT_EQ(UserDir::read_text("save_0/inventory.json"), shard);
    EXPECT_TRUE(logs().contains("[SaveManager] 已清理中断写入留下的临时文件 2 个"));
}

TEST_F(StartupTest, AQuitWithWritesPendingWritesThemAll) {
    save().等待写入();
    for (int i = 0; i < 20; ++i) {
        gd().增加灵石(1);
        save().保存分片(0, SaveManager::分片_背包);
        save().保存全部(0);
    }
    EXPECT_FALSE(engine::WriterThread::idle()) << "the frame did not wait";
    restart();  // a clean quit, then a new launch
    save().加载全部(0);
    EXPECT_EQ(gd().获取物品数量("stone_001"), 50020);
    save().等待写入();  // the load's own repairs may save
    const auto temps = engine::FileSystem::list_temp_files(UserDir::root() + "/save_0");
    EXPECT_TRUE(temps.empty()) << (temps.empty() ? "" : temps[0]);
}

// Every file of the user folder, by path.
std::map<std::string, std::string> user_files() {
    std::map<std::string, std::string> out;
    for (const std::string& f : UserDir::list_files()) out[f] = UserDir::read_text(f);
    for (const std::string& d : UserDir::list_dirs()) {
        for (const std::string& f : UserDir::list_files(d)) out[d + "/" + f] = UserDir::read_text(d + "/" + f);
    }
    return out;
}

// The device id is random by design (from the OS, not the seed): take it out.
std::string without(std::string text, const std::string& id) {
    for (size_t at; !id.empty() && (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), "<id>");
    return text;
}

TEST_F(StartupTest, TwoSeededRunsWriteTheSameFiles) {
    auto run = [this] {
        for (int i = 0; i < 120; ++i) step();
        save().加载全部(0);
        gd()._已初始化 = true;
        advance(61.0, 0.25);  // one auto-save
        EXPECT_TRUE(save().保存全部(0, SaveManager::写入::等待));
        std::map<std::string, std::string> files = user_files();
        for (auto& [path, text] : files) text = without(text, save().设备UUID);
        return files;
    };
    const std::map<std::string, std::string> first = run();

    test::TempUserDir other;  // a second machine, the same seed and the same clock
    engine::Clock::set_fake(kStartUnixTime, 0, 0);
    engine::Random::seed(kSeed);
    restart();
    const std::map<std::string, std::string> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, text] : first) {
        auto it = second.find(path);
        ASSERT_NE(it, second.end()) << path;
        EXPECT_EQ(text, it->second) << path;
    }
    engine::WriterThread::flush();
}

}  // namespace
