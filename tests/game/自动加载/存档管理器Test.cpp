/*
 * Exercises the save manager from outside: the tests change the game data, call a save, load or
 * start-up step, then compare the JSON files, the captured log lines and the data in memory. Saves
 * are handed to a writer thread by default, so a test that checks a finished save's log line or
 * signal first calls 等待写入, uses the waiting form, or drains the writer and steps a frame. Time is
 * a fake clock, which makes stamps, login dates and the auto-save interval exact. The start-up
 * steps have already run when a test body begins, so a device id and an account exist from the
 * outset. WriteSpy counts the writes to one file name and can make them fail.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Strings.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"
#include "game/GameFixture.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "support/WriteSpy.h"

using engine::Array;
using engine::Dictionary;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

// Whole seconds, to compare with integer stamps; the fixture's own constant serves where a
// fraction is added. It is midnight UTC on 2025-01-01, so an advance of less than 86400 stays on
// that date.
constexpr int64_t kStart = static_cast<int64_t>(test::GameFixture::kStartUnixTime);

std::string read(std::string_view path) { return UserDir::read_text(path); }

// Text that does not parse, or parses to something other than an object, gives an empty
// dictionary, so a bad file shows up as a wrong value in the test's own expectation.
Dictionary read_dict(std::string_view path) {
    Variant v = engine::Json::parse_or_nil(read(path));
    return v.is_dict() ? v.dict_ref() : Dictionary();
}

// "<digits>.<digits>_<digits>" and nothing else.
bool is_device_id(const std::string& s) {
    // Both lambdas move this one index, and && runs them from left to right, so the final return
    // reads like the pattern itself.
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        // At least one digit is needed: "1735689600._7" fails on the empty run after the dot.
        return i > from;
    };
    // The range test comes first, so a text that ends early is not read past its end. A wrong
    // character also moves the index, which does no harm because the chain stops there.
    auto mark = [&](char c) { return i < s.size() && s[i++] == c; };
    // The last comparison refuses trailing characters such as a line end.
    return digits() && mark('.') && digits() && mark('_') && digits() && i == s.size();
}

// A failed ASSERT leaves only this helper, not the test that called it. It also needs a void
// function, so the helper cannot return the result instead.
void write(std::string_view path, std::string_view text) { ASSERT_TRUE(UserDir::write_atomic(path, text)); }

using test::WriteSpy;

class SaveManagerTest : public test::GameFixture {
protected:
    SaveManager& sm() { return save(); }
};

// ---------------------------------------------------------------------------------------------
// Files and the meta shard

TEST_F(SaveManagerTest, SaveAllWritesEveryShardTabIndented) {
    // A value that can be recognised later in the account file on disk.
    gd().账号数据.set("total_kills", 12);
    std::vector<std::string> done;
    sm().全部保存完成.connect(engine::Callable(&sm(), "t", [&](int64_t slot, bool ok) {
        done.push_back(std::to_string(slot) + (ok ? " ok" : " failed"));
    }));
    // True here means handed to the writer, not written. 等待写入 below both waits for the files and
    // delivers the signal, which is why the list is empty before it and filled after it.
    ASSERT_TRUE(sm().保存全部(0));
    EXPECT_FALSE(logs().contains("全部保存完成")) << "told once the writes have landed, not before";
    EXPECT_TRUE(done.empty());
    sm().等待写入();
    EXPECT_EQ(done, (std::vector<std::string>{"0 ok"}));

    for (std::string_view name : {"meta", "player", "inventory", "skills", "progress", "settings"}) {
        const std::string path = SaveManager::分片路径(0, name);
        EXPECT_EQ(path, "save_0/" + std::string(name) + ".json");
        EXPECT_TRUE(UserDir::is_file(path)) << path;
        EXPECT_TRUE(engine::Json::parse_or_nil(read(path)).is_dict()) << path;
    }
    EXPECT_FALSE(UserDir::exists("save_0/account.json")) << "the account lies in the user folder";

    const std::string meta_text = read("save_0/meta.json");
    // The newline and single tab before the key prove the indentation, which a parsed dictionary
    // could not show.
    EXPECT_NE(meta_text.find("\n\t\"version\": 1"), std::string::npos) << meta_text;
    const Dictionary meta = read_dict("save_0/meta.json");
    EXPECT_EQ(meta.get("version"), Variant(1));
    EXPECT_EQ(meta.get("slot"), Variant(0));
    EXPECT_EQ(meta.get_int("created_at"), kStart);
    EXPECT_EQ(meta.get_int("updated_at"), kStart);
    EXPECT_EQ(meta.get("game_version"), Variant("0.3.1"));
    EXPECT_TRUE(meta.get("game_version_code").is_string()) << "a text, not a number";
    // As a number the leading zeros would be lost and 00301 would become 301.
    EXPECT_EQ(meta.get("game_version_code"), Variant("00301"));

    const std::string account_text = read("account.json");
    EXPECT_NE(account_text.find("\n\t\"total_kills\": 12"), std::string::npos) << account_text;

    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[SaveManager] 槽位 0 全部保存完成"));
    EXPECT_NE(read("run_log.txt").find("完整存档：槽位0"), std::string::npos);
}

TEST_F(SaveManagerTest, CreatedAtIsKeptBySaveAllAndSetAnewByNewSave) {
    sm().保存全部(0);
    engine::Clock::advance(500);
    sm().保存全部(0);
    // No wait is needed before this: reading a slot comes after its pending writes.
    Dictionary meta = sm().获取元信息(0);
    EXPECT_EQ(meta.get_int("created_at"), kStart);
    EXPECT_EQ(meta.get_int("updated_at"), kStart + 500);
    EXPECT_EQ(sm().获取存档修改时间(0), kStart + 500);

    engine::Clock::advance(100);
    sm().创建新档(0, "青云");
    meta = sm().获取元信息(0);
    // 500 and then 100 seconds have passed. A new save in a used slot takes the present time
    // instead of keeping the old created_at, as the second full save above did.
    EXPECT_EQ(meta.get_int("created_at"), kStart + 600);
    EXPECT_EQ(meta.get_int("updated_at"), kStart + 600);
    // The six are version, slot, created_at, updated_at, game_version and game_version_code.
    EXPECT_EQ(meta.size(), 6u);
}

TEST_F(SaveManagerTest, ShardSaveRefreshesUpdatedAtAndKeepsTheOtherKeys) {
    sm().保存全部(0);
    engine::Clock::advance(42);
    // A shard save touches two files: the shard and meta.json, where it replaces updated_at and
    // leaves the other five keys alone.
    ASSERT_TRUE(sm().保存分片(0, SaveManager::分片_背包));
    const Dictionary meta = sm().获取元信息(0);
    EXPECT_EQ(meta.get_int("updated_at"), kStart + 42);
    EXPECT_EQ(meta.get_int("created_at"), kStart);
    EXPECT_EQ(meta.size(), 6u);
}

TEST_F(SaveManagerTest, FirstShardSaveOfAFreshSlotMakesAMetaWithUpdatedAtAlone) {
    ASSERT_FALSE(sm().存档是否存在(0));
    EXPECT_EQ(sm().获取存档修改时间(0), 0);
    EXPECT_TRUE(sm().获取元信息(0).empty());

    sm().保存分片(0, SaveManager::分片_背包);  // the newbie start does this
    EXPECT_TRUE(UserDir::is_file("save_0/inventory.json"));
    // A slot counts as existing once it has a meta.json, so a single shard save is enough to
    // create one.
    EXPECT_TRUE(sm().存档是否存在(0));
    const Dictionary meta = sm().获取元信息(0);
    EXPECT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta.get_int("updated_at"), kStart);

    // The first full save completes it.
    engine::Clock::advance(5);
    sm().保存全部(0);
    EXPECT_EQ(sm().获取元信息(0).size(), 6u);
    // The earlier stamp left no created_at to keep, so the full save sets its own time, five
    // seconds after the slot's first file.
    EXPECT_EQ(sm().获取元信息(0).get_int("created_at"), kStart + 5);
}

TEST_F(SaveManagerTest, UnknownShardNameLogsWritesNothingAndStillStamps) {
    EXPECT_FALSE(sm().保存分片(3, "bogus"));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 未知分片名: bogus"));
    // The stamp does not depend on the name being known. A mistyped shard therefore leaves a
    // folder holding just meta.json, and that folder counts as a save.
    EXPECT_EQ(UserDir::list_files("save_3"), (std::vector<std::string>{"meta.json"}));
    EXPECT_EQ(sm().获取存档修改时间(3), kStart);
    EXPECT_TRUE(sm().存档是否存在(3));
}

TEST_F(SaveManagerTest, ShardSaveDispatchesByName) {
    EXPECT_TRUE(sm().保存分片(0, "account"));
    EXPECT_TRUE(UserDir::is_file("account.json"));
    EXPECT_FALSE(UserDir::exists("save_0/account.json"));
    // Saving meta by name writes the full set of six keys, unlike the stamp that goes with other
    // shards.
    EXPECT_TRUE(sm().保存分片(0, "meta"));
    EXPECT_EQ(sm().获取元信息(0).size(), 6u);
    for (std::string_view name : {"player", "inventory", "skills", "progress", "settings"}) {
        EXPECT_TRUE(sm().保存分片(1, name));
        EXPECT_TRUE(UserDir::is_file(SaveManager::分片路径(1, name))) << name;
    }
    EXPECT_FALSE(logs().contains(LogChannel::ERROR, "未知分片名"));
}

TEST_F(SaveManagerTest, LoadShardRefusesMetaAccountAndUnknownNames) {
    // Two of these names can be saved by name but not loaded by name; only the third is unknown to
    // both.
    for (std::string_view name : {"meta", "account", "nope"}) {
        // Cleared each round, so that a line from the previous name cannot satisfy the check.
        logs().clear();
        sm().加载分片(0, name);
        EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 未知分片名: " + std::string(name))) << name;
    }
    logs().clear();
    // A known shard whose file is missing is a normal case, not an error.
    sm().加载分片(0, "player");
    EXPECT_TRUE(logs().texts(LogChannel::ERROR).empty());
}

TEST_F(SaveManagerTest, LoadAllOfAnEmptySlotChangesNothingAndLogs) {
    gd().玩家.玩家名称 = "留下";
    sm().加载全部(0);
    // A missing player file leaves the data in memory as it was; it does not reset it to defaults.
    // The completion line is logged all the same.
    EXPECT_EQ(gd().玩家.玩家名称, "留下");
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[SaveManager] 槽位 0 全部加载完成"));
}

// A clean quit (the window closed, a quit button) saves the slot in play: without it, whatever
// changed since the last auto-save is gone at the next start.
TEST_F(SaveManagerTest, AQuitSavesTheSlotInPlayButNotBeforeItIsLoadedNorAfterTheWipe) {
    // The privacy and login pages: no slot is loaded yet, nothing is written.
    tree().quit();
    EXPECT_FALSE(save().存档是否存在(0));

    restart();
    // This flag tells the manager that the slot's data is loaded. Saving on quit without it would
    // write the data of a game not yet loaded over the real save.
    gd()._已初始化 = true;
    gd().玩家.玩家名称 = "退出之前";
    gd().玩家.设置等级(33);
    tree().quit();
    tree().quit();  // asked twice, saved once
    // The line is logged only once the writes have landed, and nothing here waits for them, so the
    // quit itself must wait for the writer before it returns.
    EXPECT_EQ(logs().count("[SaveManager] 槽位 0 全部保存完成"), 1u);
    restart();
    save().加载全部(0);
    // The restart begins from what is on disk, so the name and level can only come from the file
    // saved at the quit.
    EXPECT_EQ(gd().玩家.玩家名称, "退出之前");
    EXPECT_EQ(gd().玩家.等级(), 33);

    // After the wipe the quit asks for no write, so none is refused either.
    gd()._已初始化 = true;
    save().关闭槽位写入();
    logs().clear();
    tree().quit();
    EXPECT_FALSE(logs().contains("[SaveManager] 存档已清理，拒绝写入"));
    EXPECT_FALSE(logs().contains("全部保存完成"));
}

TEST_F(SaveManagerTest, AllShardNamesInOrder) {
    // The order matters beyond this test: an export must list its keys in the same sequence.
    EXPECT_EQ(SaveManager::获取所有分片名(),
              (Array{"meta", "account", "player", "inventory", "skills", "progress", "settings"}));
}

// ---------------------------------------------------------------------------------------------
// Damaged files and failed writes

struct DamagedCase {
    // Becomes the test's name, with spaces replaced.
    const char* what;
    // The file's content as a C string, so a case with a zero byte would be cut off at that byte.
    const char* text;
};

class SaveManagerDamagedTest : public SaveManagerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SaveManagerDamagedTest, DamagedMetaIsKeptAsideBeforeItIsReplaced) {
    ASSERT_TRUE(UserDir::make_dir("save_0"));
    write("save_0/meta.json", GetParam().text);
    logs().clear();
    // Saving any shard has to read meta.json to stamp it, and that is where the damage is noticed.
    // The bad file must be moved aside before the new one is written, or its bytes would be lost.
    sm().保存分片(0, SaveManager::分片_设置);

    EXPECT_EQ(read("save_0/meta.json.bad"), GetParam().text) << "the damaged bytes survive";
    EXPECT_FALSE(logs().texts(LogChannel::ERROR).empty());
    // The replacement starts afresh and carries the stamp of this save.
    EXPECT_EQ(sm().获取元信息(0).get_int("updated_at"), kStart);
}

TEST_P(SaveManagerDamagedTest, DamagedShardIsKeptAsideAndLoadsAsEmpty) {
    ASSERT_TRUE(UserDir::make_dir("save_0"));
    write("save_0/player.json", GetParam().text);
    gd().玩家.玩家名称 = "留下";
    logs().clear();
    sm().加载全部(0);
    EXPECT_EQ(gd().玩家.玩家名称, "留下");
    EXPECT_EQ(read("save_0/player.json.bad"), GetParam().text);
    // The file is moved, not copied, so the next load finds it missing and does not report the
    // same damage again.
    EXPECT_FALSE(UserDir::exists("save_0/player.json"));
    EXPECT_FALSE(logs().texts(LogChannel::ERROR).empty());

    // A second damaged copy does not overwrite the first.
    write("save_0/player.json", "{{{");
    sm().加载分片(0, "player");
    EXPECT_EQ(read("save_0/player.json.bad"), GetParam().text);
    // The first copy takes ".bad" and the next ".2.bad", so the oldest damaged file, the one most
    // likely to hold real progress, stays.
    EXPECT_EQ(read("save_0/player.json.2.bad"), "{{{");
}

// The list and the number are valid JSON, yet a shard must be an object, so they count as damaged
// just like text that does not parse.
INSTANTIATE_TEST_SUITE_P(Cases, SaveManagerDamagedTest,
                         ::testing::Values(DamagedCase{"truncated", "{\n\t\"updated_at\": 17356"},
                                           DamagedCase{"empty", ""},
                                           DamagedCase{"garbage", "\x01\x02not json"},
                                           DamagedCase{"a list", "[1, 2]"},
                                           DamagedCase{"a number", "42"}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "a list" becomes "a_list".
                             for (char& c : n) if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(SaveManagerTest, FailedWriteKeepsTheOldFileAndSaveAllNamesTheShard) {
    // The waiting form makes sure the first files are on disk before one of them is overwritten by
    // hand; a late write would replace the marker.
    sm().保存全部(0, SaveManager::写入::等待);
    write("save_0/inventory.json", "{\n\t\"old\": true\n}");
    logs().clear();
    {
        // The block ends the spy's life, and the forced failure with it, before the results are
        // read.
        WriteSpy spy("inventory.json", /*fail=*/true);
        // Only the waiting form can return the real outcome; the default form would answer before
        // the write was tried.
        EXPECT_FALSE(sm().保存全部(0, SaveManager::写入::等待));
        // One attempt: a failed write is not repeated within the same save.
        EXPECT_EQ(spy.count(), 1);
    }
    EXPECT_EQ(read_dict("save_0/inventory.json").get("old"), Variant(true)) << "the previous file stays";
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 无法写入文件: "));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "inventory.json"));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 槽位 0 保存失败，未写入的分片: inventory"));
    EXPECT_FALSE(logs().contains("全部保存完成"));
    EXPECT_NE(read("run_log.txt").find("完整存档失败：槽位0（inventory）"), std::string::npos);
    // The other shards were still written.
    EXPECT_TRUE(UserDir::is_file("save_0/settings.json"));
}

// ---------------------------------------------------------------------------------------------
// Slots

TEST_F(SaveManagerTest, ListsExistingSlotsWithTheirPlayerName) {
    sm().保存全部(0);
    sm().保存全部(3);
    write("save_0/player.json", "{\"level\": 3}");  // a player shard without a name
    write("save_3/player.json", "{\"name\": \"青云子\"}");
    ASSERT_TRUE(UserDir::make_dir("save_5"));  // a folder without meta is no slot
    write("save_5/player.json", "{\"name\": \"无\"}");

    const Array list = sm().列出所有存档();
    ASSERT_EQ(list.size(), 2u);
    const Dictionary a = list[0].as_dict(), b = list[1].as_dict();
    EXPECT_EQ(a.get("slot"), Variant(0));
    // A player shard without a name still leaves its slot in the list, with a placeholder.
    EXPECT_EQ(a.get("player_name"), Variant("???"));
    EXPECT_EQ(a.get_int("created_at"), kStart);
    // The second entry is slot 3; slot 5 has a player file but no meta.json, and so is left out.
    EXPECT_EQ(b.get("slot"), Variant(3));
    EXPECT_EQ(b.get("player_name"), Variant("青云子"));
}

TEST_F(SaveManagerTest, DeleteRemovesTheWholeSlotFolder) {
    sm().保存全部(2);
    // A nested folder and a file that is no shard: deleting by shard names alone would leave both
    // behind, and with them the folder.
    write("save_2/sub/deeper/x.txt", "x");
    write("save_2/新手奖励已发放.sav", "1");
    sm().删除存档(2);
    EXPECT_FALSE(UserDir::exists("save_2"));
    EXPECT_FALSE(sm().存档是否存在(2));
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[SaveManager] 槽位 2 存档已删除"));

    logs().clear();
    // Deleting a slot that is not there counts as success and logs the same line.
    sm().删除存档(7);  // nothing there
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[SaveManager] 槽位 7 存档已删除"));
    EXPECT_TRUE(UserDir::is_file("account.json")) << "the account is not part of a slot";
}

TEST_F(SaveManagerTest, NewSaveStartsAFirstLevelCharacterWithTheStartingSkills) {
    // The leftovers of an earlier character, down to a learnt and an unlocked skill; the new save
    // must clear all of them.
    gd().玩家.设置等级(37);
    gd().玩家.当前经验 = 999;
    gd().玩家.当前生命值 = 1;
    gd().已学习功法.push_back(Dictionary{{"id", "old"}});
    gd().已解锁功法ID.set("old", true);
    Dictionary fire{{"id", "skill_fire"}, {"name", "火球"}, {"effects", Dictionary{{"dmg", 3}}}};
    // One record per rule. A skill is given when it has an id, is not disabled and needs level 1
    // or less, a missing req_level counting as met. Here skill_fire and skill_one (with 1.0 as a
    // float) pass, while level 2, enabled false, the empty id and the entry that is no record are
    // left out.
    gd().全部功法数据 = Array{
        fire,
        Dictionary{{"id", "skill_late"}, {"req_level", 2}},
        Dictionary{{"id", "skill_off"}, {"enabled", false}},
        Dictionary{{"id", ""}},
        Dictionary{{"id", "skill_one"}, {"req_level", 1.0}},
        Variant("not a record"),
    };

    sm().创建新档(0, "新人");
    const PlayerData& p = gd().玩家;
    EXPECT_EQ(p.玩家名称, "新人");
    EXPECT_EQ(p.等级(), 1);
    EXPECT_EQ(p.当前经验, 0);
    // Health is filled to the maximum, not left at the 1 set above.
    EXPECT_EQ(p.当前生命值, p.获取最大生命());
    ASSERT_EQ(gd().已学习功法.size(), 2u);
    EXPECT_EQ(gd().已学习功法[0].as_dict().get_string("id"), "skill_fire");
    EXPECT_EQ(gd().已学习功法[1].as_dict().get_string("id"), "skill_one");
    // same() asks whether both are one object, not whether they are equal. A shared record, or a
    // shared nested "effects", would let a change to the learnt skill alter the skill table too.
    EXPECT_FALSE(gd().已学习功法[0].as_dict().same(fire)) << "a deep copy";
    EXPECT_FALSE(gd().已学习功法[0].as_dict().get_dict("effects").same(fire.get_dict("effects")));
    EXPECT_EQ(gd().已解锁功法ID, (Dictionary{{"skill_fire", true}, {"skill_one", true}}));

    for (std::string_view name : {"player", "inventory", "skills", "progress", "settings"})
        EXPECT_TRUE(UserDir::is_file(SaveManager::分片路径(0, name))) << name;
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[SaveManager] 槽位 0 新存档创建完成，角色: 新人"));

    sm().创建新档(1);
    EXPECT_EQ(gd().玩家.玩家名称, "无名修士");
}

// ---------------------------------------------------------------------------------------------
// Sanity check

TEST_F(SaveManagerTest, SanityCheckClampsCountsAndLifetimeStonesBeforeWriting) {
    // Far above the limit of 99999999, and too large for 32 bits.
    gd().设置累计获得灵石(123456789012);
    // The first count is one above the limit and is clamped; the second lies exactly on it and
    // passes without a warning. The last entry is no record, and the check must step over it.
    gd().背包物品 = Array{
        Dictionary{{"id", "mat"}, {"count", 100000000}},
        Dictionary{{"id", "ok"}, {"count", 99999999}},
        Dictionary{{"id", "revive_stone"}, {"count", 10000}},
        Variant(5),
    };
    sm().保存全部(0);
    // The clamp changes the data in memory before the shards are built, so the running game and
    // the file agree.
    EXPECT_EQ(gd().累计获得灵石(), 99999999);
    EXPECT_EQ(gd().背包物品[0].as_dict().get_int("count"), 99999999);
    EXPECT_EQ(gd().背包物品[1].as_dict().get_int("count"), 99999999);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 检测到异常物品数量 100000000，已限制"));
    EXPECT_EQ(logs().count("检测到异常物品数量"), 1u);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "[SaveManager] 检测到异常复活石数量 10000"));
    EXPECT_EQ(gd().背包物品[2].as_dict().get_int("count"), 10000) << "only reported";
    EXPECT_EQ(read_dict("account.json").get_int("total_gem_gained"), 99999999);
}

// ---------------------------------------------------------------------------------------------
// Auto-save

TEST_F(SaveManagerTest, AutoSaveWaitsForTheSlotAndTheMainScreensLoad) {
    // Privacy, login and region pages: not loaded yet, however long.
    sm().保存全部(0);
    // Three full intervals pass although the slot has a save, so it is the missing load alone that
    // holds the auto-save back.
    advance(180.0, 0.25);
    EXPECT_EQ(logs().count("自动保存完成"), 0u);
    EXPECT_EQ(sm()._自动保存计时器, 0.0) << "the timer does not run meanwhile";

    // Loaded, but the slot has no save.
    sm().删除存档(0);
    gd()._已初始化 = true;
    advance(120.0, 0.25);
    EXPECT_EQ(logs().count("自动保存完成"), 0u);
    EXPECT_FALSE(sm().存档是否存在(0));

    // The slot appears: a full interval from then on.
    sm().保存分片(0, SaveManager::分片_背包);
    // 59.5 seconds stay below the interval, and 0.75 more make 60.25, which crosses it. Steps of
    // 0.25 add up exactly in binary, so no rounding shifts the frame that saves.
    advance(59.5, 0.25);
    EXPECT_EQ(logs().count("自动保存完成"), 0u);
    advance(0.75, 0.25);
    sm().等待写入();
    EXPECT_EQ(logs().count("[SaveManager] 自动保存完成（槽位0）"), 1u);
    EXPECT_EQ(sm().获取元信息(0).size(), 6u) << "a full save";
    advance(60.0, 0.25);
    sm().等待写入();
    EXPECT_EQ(logs().count("自动保存完成"), 2u);
}

TEST_F(SaveManagerTest, AutoSaveRunsOnGameTime) {
    sm().保存全部(0);
    gd()._已初始化 = true;
    tree().set_time_scale(3.0);
    // The advance is in wall seconds: 19.75 times 3 is 59.25 of game time, and one more step of
    // 0.25 adds 0.75 to reach 60.
    advance(19.75, 0.25);
    EXPECT_EQ(logs().count("自动保存完成"), 0u);
    advance(0.25, 0.25);
    sm().等待写入();
    EXPECT_EQ(logs().count("自动保存完成"), 1u) << "60 s of game time after 20 s on the wall";
    // The stamp follows the wall clock and so shows 20 seconds, not 60.
    EXPECT_EQ(sm().获取存档修改时间(0), kStart + 20);
    advance(20.0, 0.25);
    sm().等待写入();
    EXPECT_EQ(logs().count("自动保存完成"), 2u);
}

TEST_F(SaveManagerTest, FailedAutoSaveIsNotReportedAsDone) {
    sm().保存全部(0, SaveManager::写入::等待);
    gd()._已初始化 = true;
    // Lives until the end of the test, so the write fails whenever the writer thread gets to it.
    WriteSpy spy("progress.json", /*fail=*/true);
    std::vector<bool> done;
    sm().全部保存完成.connect(engine::Callable(&sm(), "t", [&](int64_t, bool ok) { done.push_back(ok); }));
    advance(60.0, 0.25);
    // The frame that saved did not wait; the next frame hears how it went.
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(logs().contains(LogChannel::ERROR, "未写入的分片"));
    // This drains the writer thread only. The outcome is handed back on the next frame, hence the
    // step that follows; 等待写入 would do both at once.
    engine::WriterThread::wait_idle();
    step();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(logs().count("自动保存完成"), 0u);
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 无法写入文件: " + UserDir::absolute_path("save_0/progress.json")));
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "未写入的分片: progress"));
    EXPECT_NE(read("run_log.txt").find("完整存档失败：槽位0（progress）"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Start-up, device id and account

TEST_F(SaveManagerTest, StartUpMakesADeviceIdAndANewAccount) {
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[启动流程] 6-SaveManager"));
    const std::vector<std::string> prints = logs().texts(LogChannel::PRINT);
    bool begins = false;
    // The step number and the wording are checked at the two ends of one line, so what stands
    // between them may vary.
    for (const std::string& l : prints)
        begins |= engine::str::begins_with(l, "[启动流程] 6-SaveManager") && engine::str::ends_with(l, "初始化存档系统");
    EXPECT_TRUE(begins);

    const std::string id = read("device_uuid.txt");
    EXPECT_TRUE(is_device_id(id)) << id;
    EXPECT_EQ(id, sm().设备UUID);
    const std::string tail = id.substr(id.find('_') + 1);
    // The number after the underscore fits in 32 unsigned bits.
    EXPECT_LE(std::stoull(tail), 4294967295ull);
    // The part before the dot is the creation time in whole seconds, here the fake clock's start.
    EXPECT_EQ(id.substr(0, 10), "1735689600");
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[启动流程] 6-SaveManager 初始化完成：设备UUID=" + id));

    const Dictionary acc = read_dict("account.json");
    EXPECT_EQ(acc.get("uuid"), Variant(id));
    EXPECT_EQ(acc.get("login_days"), Variant(1));
    EXPECT_EQ(acc.get("consecutive_login_days"), Variant(1));
    EXPECT_EQ(acc.get("last_login_date"), Variant("2025-01-01"));
    EXPECT_EQ(acc.get_int("create_time"), kStart);
    EXPECT_EQ(acc.get_int("last_login"), kStart);
    // The type is checked as well as the presence, since code that reads the record relies on
    // finding a float, a list and a dictionary here.
    EXPECT_TRUE(acc.get("total_play_time").is_float());
    EXPECT_TRUE(acc.get("redeem_codes_used").is_array());
    EXPECT_TRUE(acc.get("level_records").is_dict());
    EXPECT_FALSE(acc.get_string("platform").empty());
    EXPECT_EQ(gd().账号数据.get("uuid"), Variant(id));
    // What the record held before it (the defaults here) stays beside the new keys.
    EXPECT_EQ(acc.size(), GlobalData::默认账号数据().size() + 1) << "the defaults and last_login";
    EXPECT_EQ(gd().账号数据.get("total_normal_kills"), Variant(0));
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[账号] 首次创建账号: uuid=" + id));
    EXPECT_NE(read("account.json").find("\n\t\"uuid\": "), std::string::npos);
}

TEST_F(SaveManagerTest, ExistingDeviceIdIsKeptAndAMissingOneIsRemade) {
    // Surrounding blanks and the line end are dropped in memory only; the file keeps its bytes.
    write("device_uuid.txt", "  1700000000.5_77\n");
    sm()._初始化UUID();
    EXPECT_EQ(sm().设备UUID, "1700000000.5_77");
    EXPECT_EQ(read("device_uuid.txt"), "  1700000000.5_77\n") << "not rewritten";

    const std::string first_uuid = gd().账号数据.get_string("uuid");
    ASSERT_TRUE(UserDir::remove_file("device_uuid.txt"));
    engine::Clock::advance(3.25);
    sm()._初始化UUID();
    sm()._初始化账号信息();
    // The start second plus 3.25 gives 1735689603.25, so the fraction is kept in the id.
    EXPECT_TRUE(engine::str::begins_with(sm().设备UUID, "1735689603.25_")) << sm().设备UUID;
    EXPECT_EQ(read("device_uuid.txt"), sm().设备UUID) << "no line end";
    // A new device id does not pass into the account, or losing one small file would change the
    // account's identity.
    EXPECT_EQ(gd().账号数据.get_string("uuid"), first_uuid) << "an existing account keeps its uuid";
}

TEST_F(SaveManagerTest, LoginDaysCountOncePerLocalDate) {
    // Without the fail flag the spy only counts, which shows that an unchanged day costs no write.
    WriteSpy spy("account.json");
    // Same day, hours later: nothing written.
    engine::Clock::advance(20 * 3600);
    sm()._初始化账号信息();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(gd().账号数据.get_int("login_days"), 1);

    // The next local day (also a later one, days skipped): one day more each time.
    engine::Clock::advance(5 * 3600);  // 2025-01-02 01:00
    sm()._初始化账号信息();
    EXPECT_EQ(spy.count(), 1);
    Dictionary acc = read_dict("account.json");
    EXPECT_EQ(acc.get_int("login_days"), 2);
    EXPECT_EQ(acc.get_int("consecutive_login_days"), 2);
    EXPECT_EQ(acc.get("last_login_date"), Variant("2025-01-02"));

    sm()._初始化账号信息();
    EXPECT_EQ(spy.count(), 1) << "a second start on that date writes nothing";

    // Nine days on: one login day more, and the streak starts again.
    engine::Clock::advance(9 * 86400);
    // From 2025-01-02 to 2025-01-11. The eight days between are not made up for: login_days grows
    // by one, and the streak restarts at 1.
    sm()._初始化账号信息();
    acc = read_dict("account.json");
    EXPECT_EQ(acc.get_int("login_days"), 3);
    EXPECT_EQ(acc.get_int("consecutive_login_days"), 1);
    EXPECT_EQ(acc.get("last_login_date"), Variant("2025-01-11"));
    EXPECT_EQ(spy.count(), 2);
}

// The streak across month, year and leap-day ends: only the very next date carries it on.
TEST_F(SaveManagerTest, TheLoginStreakGrowsOnTheNextDateAndStartsAgainAfterAGap) {
    struct 例 {
        const char* 上次;
        const char* 今天;  // noon UTC, the fake clock's local zone
        int64_t 连续;
    };
    // Each case starts from a streak of 4, so 5 means carried on and 1 means restarted. 2024 has a
    // 29 February, which makes 28 February to 1 March a gap that year but the very next date in
    // 2025. The last pair looks adjacent by month and day but is a year apart.
    const 例 cases[] = {
        {"2025-01-01", "2025-01-02", 5}, {"2025-01-31", "2025-02-01", 5}, {"2025-12-31", "2026-01-01", 5},
        {"2024-02-28", "2024-02-29", 5}, {"2024-02-28", "2024-03-01", 1}, {"2025-02-28", "2025-03-01", 5},
        {"2025-01-01", "2025-01-03", 1}, {"2024-12-31", "2026-01-01", 1},
    };
    for (const 例& c : cases) {
        // Reading the account replaces the whole record, so no case inherits anything from the one
        // before.
        write("account.json", engine::format("{\"uuid\": \"u\", \"login_days\": 10, \"consecutive_login_days\": 4, "
                                     "\"last_login_date\": \"%s\"}",
                                     c.上次));
        const std::string t = c.今天;
        // The search starts 400 days before the fixture's date, on 2023-11-28, and moves forward
        // only. A case whose second date lies earlier would never be found and the loop would not
        // end.
        int64_t noon = kStart - 400 * 86400 + 43200;
        while (engine::Clock::date_string(engine::Clock::from_unix(noon, false)) != t) noon += 86400;
        engine::Clock::set_fake(double(noon), 0, 0);
        sm()._初始化账号信息();
        const Dictionary acc = read_dict("account.json");
        EXPECT_EQ(acc.get_int("consecutive_login_days"), c.连续) << c.上次 << " -> " << c.今天;
        EXPECT_EQ(acc.get_int("login_days"), 11) << c.上次 << " -> " << c.今天;
        EXPECT_EQ(acc.get_string("last_login_date"), t);
    }
}

TEST_F(SaveManagerTest, LoginDayFollowsTheLocalCalendarNotUtc) {
    // 23:30 UTC on 2025-01-01 is already 2025-01-02 at UTC+8.
    engine::Clock::set_fake(kStartUnixTime + 23.5 * 3600, 0, 8 * 3600);
    sm()._初始化账号信息();
    EXPECT_EQ(gd().账号数据.get_int("login_days"), 2);
    EXPECT_EQ(gd().账号数据.get_string("last_login_date"), "2025-01-02");
}

TEST_F(SaveManagerTest, ClockSetBackDoesNotCountADayTwice) {
    engine::Clock::advance(86400);
    sm()._初始化账号信息();  // 2025-01-02
    ASSERT_EQ(gd().账号数据.get_int("login_days"), 2);
    WriteSpy spy("account.json");
    // An earlier date than the stored one counts nothing and leaves the stored date alone. Were it
    // lowered to 2025-01-01, the return to 2025-01-02 would count as a third day.
    engine::Clock::set_fake(kStartUnixTime, 0, 0);  // back to 2025-01-01
    sm()._初始化账号信息();
    engine::Clock::set_fake(kStartUnixTime + 86400 + 60, 0, 0);  // and forward to 2025-01-02 again
    sm()._初始化账号信息();
    EXPECT_EQ(gd().账号数据.get_int("login_days"), 2);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(logs().contains(LogChannel::WARNING, "早于上次登录日期"));
}

TEST_F(SaveManagerTest, DamagedAccountIsKeptAsideAndTheDefaultsTakeTheDay) {
    // The closing brace is missing, so the file does not parse although its values can still be
    // read by eye.
    const std::string junk = "{\"uuid\": \"abc\", \"login_days\": 40";
    write("account.json", junk);
    gd().账号数据 = GlobalData::默认账号数据();
    logs().clear();
    sm()._初始化账号信息();
    EXPECT_EQ(read("account.json.bad"), junk);
    EXPECT_FALSE(logs().texts(LogChannel::ERROR).empty());
    const Dictionary acc = read_dict("account.json");
    // The defaults plus this day; a value taken from the damaged file would give 41.
    EXPECT_EQ(acc.get_int("login_days"), 2);
    EXPECT_EQ(acc.get_int("consecutive_login_days"), 2);
    EXPECT_EQ(acc.get_string("uuid"), "");
}

TEST_F(SaveManagerTest, AccountReadReplacesTheRecordWholeAndAnEmptyOneLeavesIt) {
    // The stored date is today, so no day is counted and the record must equal the file exactly,
    // with none of the default keys left in it.
    write("account.json", "{\"uuid\": \"u1\", \"login_days\": 9, \"last_login_date\": \"2025-01-01\"}");
    sm()._初始化账号信息();
    EXPECT_EQ(gd().账号数据, (Dictionary{{"uuid", "u1"}, {"login_days", 9}, {"last_login_date", "2025-01-01"}}));

    write("account.json", "{}");
    // An empty object is treated as nothing to load, so the 9 days read before remain.
    sm()._加载_账号();
    EXPECT_EQ(gd().账号数据.get_int("login_days"), 9);
}

TEST_F(SaveManagerTest, AccountSaveStampsLastLoginInTheFileOnly) {
    const Variant before = gd().账号数据.get("last_login");
    engine::Clock::advance(60);
    sm()._保存_账号();
    EXPECT_EQ(read_dict("account.json").get_int("last_login"), kStart + 60);
    // The stamp goes into the written copy, so the record in memory still holds what it had before
    // the save.
    EXPECT_EQ(gd().账号数据.get("last_login"), before);
    engine::Clock::advance(60);
    // The slot number plays no part in where the account goes.
    sm().保存分片(5, "account");
    EXPECT_EQ(read_dict("account.json").get_int("last_login"), kStart + 120);
    EXPECT_FALSE(UserDir::exists("save_5/account.json"));
}

}  // namespace

namespace {

TEST_F(SaveManagerTest, ExportHoldsTheSevenShardFilesOfTheSlot) {
    gd().账号数据.set("total_kills", 3);
    sm().保存全部(0);
    write("save_0/player.json", "{\"name\": \"导出\"}");
    ASSERT_TRUE(UserDir::remove_file("save_0/settings.json"));

    const Dictionary out = sm().导出存档(0);
    EXPECT_EQ(out.keys(), SaveManager::获取所有分片名());
    EXPECT_EQ(out.get_dict("meta").get_int("created_at"), kStart);
    EXPECT_EQ(out.get_dict("player").get_string("name"), "导出");
    EXPECT_TRUE(out.get("settings").is_dict());
    EXPECT_TRUE(out.get_dict("settings").empty()) << "a missing file exports as {}";
    // The export looks inside the slot folder, where no account file is written. The 3 kills in
    // the user folder's account.json therefore do not appear, though the key is still present.
    EXPECT_TRUE(out.get_dict("account").empty()) << "the slot folder's own account file, never imported";
}

}  // namespace

namespace {

TEST_F(SaveManagerTest, DeleteThatFailsIsReportedAndNotLoggedAsDone) {
    // A plain file under the folder's name makes opening the directory fail, which must not be
    // taken for the harmless case of a slot that is not there.
    write("save_4", "a file where the slot folder should be");
    sm().删除存档(4);
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 无法打开目录: "));
    EXPECT_FALSE(logs().contains("槽位 4 存档已删除"));
    EXPECT_TRUE(UserDir::exists("save_4"));
}

}  // namespace

namespace {

// Reading, exporting and deleting a slot come after its pending writes, never before.
TEST_F(SaveManagerTest, ASaveFollowedAtOnceByALoadReadsTheNewData) {
    // Repeated because a wrong order between writer and reader may show only now and then. Odd
    // rounds queue a full save behind the shard save, so the load has more than one write to wait
    // for.
    for (int round = 0; round < 20; ++round) {
        const std::string name = "青云" + std::to_string(round);
        gd().玩家.玩家名称 = name;
        ASSERT_TRUE(sm().保存分片(0, SaveManager::分片_角色));
        if (round % 2) sm().保存全部(0);
        // Changed in memory after the save, so the right name can only come back from the file.
        gd().玩家.玩家名称 = "别的";
        sm().加载全部(0);
        ASSERT_EQ(gd().玩家.玩家名称, name) << "round " << round;
        EXPECT_EQ(sm().导出存档(0).get_dict("player").get_string("name"), name);
    }
    sm().保存全部(0);
    // The save just queued must finish or be dropped before the folder goes, or a late write would
    // create it again.
    sm().删除存档(0);
    EXPECT_FALSE(UserDir::exists("save_0")) << "no write landed after the delete";
    sm().等待写入();
    EXPECT_FALSE(UserDir::exists("save_0"));
    EXPECT_FALSE(sm().存档是否存在(0));
}

TEST_F(SaveManagerTest, AFailedBackgroundShardSaveIsToldAtTheNextFrameAndTheWaitingFormAnswers) {
    sm().保存全部(0, SaveManager::写入::等待);
    logs().clear();
    WriteSpy spy("player.json", /*fail=*/true);
    // True although the write will fail: the default form reports only the handover, and the
    // failure reaches the log on a later frame.
    EXPECT_TRUE(sm().保存分片(0, SaveManager::分片_角色)) << "handed over";
    EXPECT_FALSE(logs().contains(LogChannel::ERROR, "无法写入文件"));
    engine::WriterThread::wait_idle();
    step();
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[SaveManager] 无法写入文件: " + UserDir::absolute_path("save_0/player.json")));
    EXPECT_FALSE(sm().保存分片(0, SaveManager::分片_角色, SaveManager::写入::等待));
    EXPECT_EQ(spy.count(), 2);
    // The spy fails player.json alone, so another shard of the same slot still goes through.
    EXPECT_TRUE(sm().保存分片(0, SaveManager::分片_背包, SaveManager::写入::等待));
}

}  // namespace

namespace {

// The wipe's switch: once closed, no way of saving brings a deleted slot folder back.
TEST_F(SaveManagerTest, ClosedSlotWritesRefuseEverySaveOfEverySlotWithOneLineEach) {
    sm().保存全部(0, SaveManager::写入::等待);
    sm().删除存档(0);
    const std::string account_before = read("account.json");
    sm().关闭槽位写入();
    EXPECT_TRUE(sm().槽位写入已关闭());
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[SaveManager] 存档已清理，退出前不再写入任何槽位"));
    int finished = 0;
    bool finished_ok = true;
    // A separate object to bind the callback to, alive until the end of the test.
    engine::Object listener;
    sm().全部保存完成.connect(engine::Callable(&listener, "done", [&](int64_t, bool ok) {
        ++finished;
        finished_ok = ok;
    }));

    struct Case {
        // The word the warning shows in brackets: the shard's name, or the name of the whole
        // operation.
        const char* what;
        std::function<bool()> run;
    };
    // Covers whole saves, single shards, imports and a new save, on existing and new slot numbers,
    // in both the waiting and the default form.
    const Case cases[] = {
        {"全部", [&] { return sm().保存全部(0); }},
        {"全部", [&] { return sm().保存全部(3, SaveManager::写入::等待); }},
        {"inventory", [&] { return sm().保存分片(0, SaveManager::分片_背包); }},
        {"account", [&] { return sm().保存分片(0, SaveManager::分片_账号, SaveManager::写入::等待); }},
        {"meta", [&] { return sm().保存分片(1, SaveManager::分片_元信息); }},
        {"导入存档", [&] { return sm().导入存档(0, Dictionary{{"player", Dictionary{{"name", "x"}}}}); }},
        {"player", [&] { return sm().导入分片(0, "player", Dictionary{{"name", "x"}}); }},
        {"player", [&] { return sm().导入分片JSON(0, "player", "{\"name\":\"x\"}"); }},
        {"新存档", [&] { sm().创建新档(0); return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs().clear();
        EXPECT_FALSE(c.run());
        // Exactly one line each: an operation made of several saves must be refused at its start,
        // not once for every shard it would have written.
        EXPECT_EQ(logs().texts(LogChannel::WARNING).size(), 1u);
        EXPECT_TRUE(logs().contains(LogChannel::WARNING, std::string("（") + c.what + "）"));
        EXPECT_FALSE(logs().contains("新存档创建完成"));
    }
    // The two are the whole saves at the head of the table; the refused imports and the new save
    // do not raise the signal.
    EXPECT_EQ(finished, 2) << "a refused whole save still tells its end";
    EXPECT_FALSE(finished_ok);

    // Nor does the auto-save, whatever time passes.
    gd()._已初始化 = true;
    // Ten frames of ten seconds make 100, well past the 60-second interval.
    step(10, 10.0);
    sm().等待写入();
    for (const char* dir : {"save_0", "save_1", "save_3"}) EXPECT_FALSE(UserDir::exists(dir)) << dir;
    EXPECT_EQ(read("account.json"), account_before) << "the account file stays as it was";
    EXPECT_TRUE(logs().texts(LogChannel::ERROR).empty());
}

}  // namespace
