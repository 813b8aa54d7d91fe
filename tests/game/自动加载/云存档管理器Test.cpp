// The store cloud archives, driven through the SDK test double.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Callable.h"
#include "engine/core/Json.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "game/GameFixture.h"
#include "game/自动加载/云存档管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "platform/TapSdkTestDouble.h"
#include "support/WriteSpy.h"

using engine::Array;
using engine::Dictionary;
using engine::Json;
using engine::LogChannel;
using engine::UserDir;
using engine::Variant;

namespace {

// Unreadable text and JSON that is not an object both give an empty dictionary, so a bad file
// shows up as missing keys in the checks that follow.
Dictionary parse_dict(std::string_view text) {
    Variant v = Json::parse_or_nil(text);
    return v.is_dict() ? v.dict_ref() : Dictionary();
}

// Every emit of one signal, with its arguments.
class SignalLog {
public:
    // The connection captures `this` and is bound to `owner_`, so a log must stay at one address
    // while its signal can still fire. The arguments are copied into `calls` to be read after the
    // emit has returned.
    explicit SignalLog(engine::Signal& s) {
        s.connect(engine::Callable(&owner_, "record", [this](engine::CallArgs a) {
            calls.emplace_back(a.begin(), a.end());
        }));
    }
    std::vector<std::vector<Variant>> calls;
    size_t size() const { return calls.size(); }
    // False also when nothing was emitted, so a check for failure needs the text or the size
    // beside it. Both `last_` helpers expect the arguments (ok, text); the list signal carries
    // just an array and is read through `calls`.
    bool last_ok() const { return !calls.empty() && calls.back().at(0).as_bool(); }
    std::string last_text() const { return calls.empty() ? "" : calls.back().at(1).to_text(); }

private:
    // Declared after `calls` and therefore destroyed before it, so the list outlives the owner to
    // which the connection is bound.
    engine::Object owner_;
};

// Without any SDK node, as on a desktop.
class CloudAbsentTest : public test::GameFixture {};

TEST_F(CloudAbsentTest, StartsWithoutTheSdkAndRefusesEveryRequest) {
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[启动流程] 9-CloudSaveManager"));
    EXPECT_EQ(node("/root/CloudSaveManager"), &cloud());
    EXPECT_FALSE(TapSdk::平台支持()) << "a desktop build carries no store SDK";
    EXPECT_FALSE(cloud().是否可用());

    SignalLog up(cloud().上传完成), down(cloud().下载完成), list(cloud().列表加载完成);
    // The slot is checked before the login: without a save the answer names the slot, and only
    // once slot 0 is saved does the same call ask for a login.
    cloud().上传存档();
    EXPECT_EQ(up.last_text(), "槽位 0 没有存档");
    ASSERT_TRUE(save().保存全部(0));
    cloud().上传存档();
    EXPECT_FALSE(up.last_ok());
    EXPECT_EQ(up.last_text(), "请先登录TapTap");
    cloud().更新云端存档("x");
    EXPECT_EQ(up.last_text(), "请先登录TapTap");
    cloud().下载存档("x", "y");
    EXPECT_FALSE(down.last_ok());
    EXPECT_EQ(down.last_text(), "请先登录TapTap");
    cloud().获取存档列表();
    ASSERT_EQ(list.size(), 1u);
    // The list signal has no field for an error, so a refusal arrives as an empty list.
    EXPECT_TRUE(list.calls[0][0].as_array().empty());
    cloud().尝试自动上传();
    EXPECT_EQ(cloud()._自动上传冷却, 0.0) << "an attempt that cannot run starts no cooldown";
    // The three entries are the upload without a save, the upload without a login and the refused
    // update.
    EXPECT_EQ(up.size(), 3u) << "the automatic upload stays silent";
}

// With the scriptable SDK on a pretended Android.
class CloudSaveTest : public test::GameFixture {
protected:
    TapSdk* make_tap_sdk() override { return new TapSdkTestDouble(); }
    void SetUp() override {
        // Has to come before the base set-up, so that the singletons already see a supported
        // platform when they start and the manager finds its SDK.
        TapSdk::设置平台支持(true);
        GameFixture::SetUp();
        sdk_ = dynamic_cast<TapSdkTestDouble*>(tap_sdk());
        up_ = std::make_unique<SignalLog>(cloud().上传完成);
        down_ = std::make_unique<SignalLog>(cloud().下载完成);
        list_ = std::make_unique<SignalLog>(cloud().列表加载完成);
    }
    void TearDown() override {
        // The logs listen to signals of the cloud manager, so they go before the base class takes
        // the game down.
        up_.reset();
        down_.reset();
        list_.reset();
        engine::FileSystem::set_rename_hook({});
        GameFixture::TearDown();
        // The platform override is static and outlives the fixture. Left in place it would reach
        // tests such as CloudAbsentTest, which expects an unsupported platform.
        TapSdk::设置平台支持(std::nullopt);
    }

    TapSdkTestDouble& sdk() { return *sdk_; }
    SignalLog& up() { return *up_; }
    SignalLog& down() { return *down_; }
    SignalLog& list() { return *list_; }

    // A slot 0 save with this player shard.
    void make_save(const Dictionary& player = Dictionary{{"name", "青云"}, {"level", 12}, {"exp", 40}}) {
        // Saving everything first gives the slot all its shards; the import then replaces the
        // player shard alone. A failed ASSERT here returns from the helper only, and the test
        // itself goes on.
        ASSERT_TRUE(save().保存全部(0));
        ASSERT_TRUE(save().导入分片(0, "player", player));
    }
    // First upload of the process: list, create, answered.
    void first_upload() {
        // Needs a save in slot 0 and no known archive UUID. Afterwards the manager knows archive-1
        // and file-1, so the next upload begins with a compare instead of a list request.
        cloud().上传存档();
        step();  // the list answer, then the creation request
        step();  // the creation answer
        ASSERT_EQ(up().last_text(), "上传成功");
    }

    TapSdkTestDouble* sdk_ = nullptr;
    std::unique_ptr<SignalLog> up_, down_, list_;
};

// The platform and the login are looked up on every call: flipping either one changes the answer
// at once, without restarting the manager.
TEST_F(CloudSaveTest, AvailableOnlyWithTheSdkOnItsPlatformAndLoggedIn) {
    EXPECT_TRUE(cloud().是否可用());
    sdk().logged_in = false;
    EXPECT_FALSE(cloud().是否可用());
    sdk().logged_in = true;
    TapSdk::设置平台支持(false);
    EXPECT_FALSE(cloud().是否可用());
    TapSdk::设置平台支持(true);
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[启动流程] 9-CloudSaveManager 初始化完成：TapTap SDK=已连接"));
}

TEST_F(CloudSaveTest, FirstUploadAsksTheListThenCreatesWithSignedStagedExport) {
    make_save();
    cloud().上传存档();
    // With no archive UUID known, an upload cannot tell whether to create or to update, so it asks
    // for the list first. `_当前操作` remembers why the list was requested and decides what its answer
    // leads to.
    EXPECT_EQ(cloud()._当前操作, "upload_list");
    EXPECT_EQ(sdk().count("get_cloud_archive_list"), 1u);
    EXPECT_EQ(sdk().count("create_cloud_archive"), 0u) << "the SDK answers later";

    step();
    ASSERT_EQ(sdk().count("create_cloud_archive"), 1u);
    EXPECT_EQ(cloud()._当前操作, "upload");
    const auto* c = sdk().last("create_cloud_archive");
    const Dictionary meta = c->args[0].as_dict();
    EXPECT_EQ(meta.get("slot"), Variant(0));
    EXPECT_EQ(meta.get_string("name"), "save_0_lv12");
    EXPECT_EQ(meta.get_string("summary"), "槽位0 | 青云 Lv.12");
    EXPECT_TRUE(meta.get("playtime").is_float());
    const std::string path = c->args[1].as_string();
    EXPECT_EQ(path, UserDir::absolute_path("cloud_upload_0.json"));
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 上传: save_0_lv12"));

    // The staged file: the compact export with its signature.
    ASSERT_TRUE(c->file_read);
    const Dictionary staged = parse_dict(c->file);
    // Writing the parsed dictionary again yields the same text, which shows that the file is
    // compact and that its key order survives the round trip.
    EXPECT_EQ(c->file, Json::write_compact(Variant(staged)));
    EXPECT_EQ(staged.get_string("_signature").size(), 129u);
    EXPECT_TRUE(SaveManager::验证存档签名(staged));
    // A shallow copy is enough, as only a top-level key is erased; `staged` keeps its signature.
    Dictionary unsigned_part = staged.duplicate(false);
    unsigned_part.erase("_signature");
    EXPECT_EQ(unsigned_part.keys(), SaveManager::获取所有分片名());
    EXPECT_EQ(unsigned_part.get_dict("player").get_string("name"), "青云");

    step();
    EXPECT_TRUE(up().last_ok());
    EXPECT_EQ(up().last_text(), "上传成功");
    EXPECT_FALSE(UserDir::exists("cloud_upload_0.json")) << "the staging file goes once answered";
    EXPECT_EQ(cloud()._云端存档UUID, "archive-1");
    EXPECT_EQ(cloud()._云端存档FileId, "file-1");
    EXPECT_EQ(cloud()._上次上传数据hash, CloudSaveManager::计算关键数据hash(0));
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 创建成功: "));
}

TEST_F(CloudSaveTest, AnArchiveInTheListIsUpdatedNotDuplicated) {
    for (bool as_object : {false, true}) {
        SCOPED_TRACE(as_object ? "object with archives" : "bare list");
        sdk().archives.clear();
        sdk().calls.clear();
        // The manager keeps the UUID from the previous pass. Unless it is emptied, the second pass
        // would go to the compare and never read the other list shape.
        cloud()._云端存档UUID.clear();
        sdk().list_as_object = as_object;
        sdk().add_archive("{}");
        const std::string uuid = sdk().archives[0].uuid;
        make_save();

        cloud().上传存档();
        step();
        EXPECT_EQ(sdk().count("create_cloud_archive"), 0u);
        ASSERT_EQ(sdk().count("update_cloud_archive"), 1u);
        EXPECT_EQ(sdk().last("update_cloud_archive")->args[0], Variant(uuid));
        EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 更新云端存档: uuid=" + uuid + ", 绝对路径: "));
        step();
        EXPECT_EQ(up().last_text(), "更新成功");
        EXPECT_EQ(cloud()._云端存档UUID, uuid);
        // An update gives the archive a new file id while its UUID stays. The manager has to take
        // the new id over, because later data requests send both.
        EXPECT_EQ(cloud()._云端存档FileId, sdk().archives[0].file_id) << "the new file id of the update";
        EXPECT_TRUE(SaveManager::验证存档签名(parse_dict(sdk().archives[0].data)));
    }
}

TEST_F(CloudSaveTest, AListThatCannotBeReadCountsAsEmpty) {
    make_save();
    sdk().auto_answer = false;
    // In turn: text that is not JSON, an object without `archives`, `archives` that is not a list,
    // and a list with no entries. The creation is never answered, so no UUID becomes known and
    // every pass starts with a list request again.
    for (const char* answer : {"not json", R"({"items": [{"uuid": "u"}]})", R"({"archives": {"uuid": "u"}})", "[]"}) {
        SCOPED_TRACE(answer);
        sdk().calls.clear();
        cloud().上传存档();
        sdk().onCloudSaveArchiveList.emit(std::string(answer));
        EXPECT_EQ(sdk().count("create_cloud_archive"), 1u);
        EXPECT_EQ(sdk().count("update_cloud_archive"), 0u);
    }
}

TEST_F(CloudSaveTest, ListRequestedByItselfIsHandedOn) {
    sdk().add_archive("{}", Dictionary{{"name", "save_0_lv3"}});
    cloud().获取存档列表();
    EXPECT_EQ(cloud()._当前操作, "list");
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 获取存档列表..."));
    step();
    ASSERT_EQ(list().size(), 1u);
    const Array got = list().calls[0][0].as_array();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].as_dict().get_string("name"), "save_0_lv3");
    // An archive is present, yet the answer starts no upload, because the pending operation is
    // "list" and not "upload_list".
    EXPECT_EQ(sdk().count("create_cloud_archive") + sdk().count("update_cloud_archive"), 0u);
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 列表回调, 操作=list"));
}

TEST_F(CloudSaveTest, ACompareThatFindsNoChangeDoesNotUpload) {
    make_save();
    first_upload();
    logs().clear();

    cloud().上传存档();
    EXPECT_EQ(cloud()._当前操作, "manual_compare");
    ASSERT_EQ(sdk().count("get_cloud_archive_data"), 1u);
    // The ids come from the creation answer. The archive's data is fetched first and the decision
    // to upload falls when it arrives, so an unchanged slot costs one request and still reports
    // success.
    EXPECT_EQ(sdk().last("get_cloud_archive_data")->args, (Array{"archive-1", "file-1"}));
    step();
    EXPECT_TRUE(up().last_ok());
    EXPECT_EQ(up().last_text(), "数据无变化，无需上传");
    EXPECT_EQ(sdk().count("update_cloud_archive"), 0u);
    EXPECT_EQ(cloud()._当前操作, "");
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 数据无变化，跳过上传"));
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 数据回调, 长度="));
}

TEST_F(CloudSaveTest, AChangedSlotIsUpdatedAndTheChangeLogNamesIt) {
    make_save();
    first_upload();
    save().导入分片(0, "player", Dictionary{{"name", "青云"}, {"level", 13}, {"exp", 40}});

    cloud().上传存档();
    // A single step covers both the arrival of the cloud copy and the update request that follows
    // from it; the next step brings the answer to the update.
    step();
    EXPECT_TRUE(logs().contains(LogChannel::PRINT, "[TapTap云存档] 数据变化: 等级: 12 → 13"));
    ASSERT_EQ(sdk().count("update_cloud_archive"), 1u);
    EXPECT_EQ(sdk().last("update_cloud_archive")->args[0], Variant("archive-1"));
    EXPECT_EQ(sdk().last("update_cloud_archive")->args[1].as_dict().get_string("name"), "save_0_lv13");
    step();
    EXPECT_EQ(up().last_text(), "更新成功");
    EXPECT_NE(cloud()._云端存档FileId, "file-1");
    EXPECT_EQ(sdk().count("create_cloud_archive"), 1u) << "only the first upload created";
}

TEST_F(CloudSaveTest, ChangeLogAndHashDecideSeparately) {
    make_save();
    first_upload();
    // Skills are hashed but not summarised: the log sees nothing, the upload runs.
    save().导入分片(0, "skills", Dictionary{{"unlocked", Array{"skill_a"}}});
    logs().clear();
    cloud().上传存档();
    step();
    EXPECT_TRUE(logs().contains("[TapTap云存档] 数据无变化，跳过上传"));
    EXPECT_EQ(sdk().count("update_cloud_archive"), 1u);
    // Once the update is answered, the archive holds the skills too, so the next compare differs
    // in the settings alone.
    step();

    // Settings are neither: the same summary and hash, no upload.
    save().导入分片(0, "settings", Dictionary{{"music", 0.5}});
    cloud().上传存档();
    step();
    EXPECT_EQ(up().last_text(), "数据无变化，无需上传");
    EXPECT_EQ(sdk().count("update_cloud_archive"), 1u);
}

TEST_F(CloudSaveTest, SummaryReadsTheShardsWhereTheyKeepTheirValues) {
    const Dictionary exp = parse_dict(R"({
        "player": {"level": 8, "exp": 120},
        "inventory": {"equipment": [{}, {}], "material": [{}], "gem": {"not": "a list"}},
        "progress": {"highest_cleared_level": 30, "total_stats": {"total_gem_gained": 5000}}
    })");
    // The item count is 3: two in `equipment`, one in `material`, and nothing for `gem`, which is
    // not a list. The comparison is on text, so the order of the summary's keys is checked as
    // well.
    EXPECT_EQ(Json::write_compact(Variant(CloudSaveManager::数据摘要(exp))),
              R"({"等级":8,"经验":120,"灵石":5000,"背包物品数":3,"最高关卡":30})");
    // Missing shards give zeros and not missing keys, so two summaries can be compared field by
    // field.
    EXPECT_EQ(Json::write_compact(Variant(CloudSaveManager::数据摘要(Dictionary()))),
              R"({"等级":0,"经验":0,"灵石":0,"背包物品数":0,"最高关卡":0})");
    // The values may also lie flatter: items in one `items` list, here 4, and the gem total
    // directly under `progress`, here 7.
    const Dictionary flat = parse_dict(R"({"inventory": {"items": [{}, {}, {}, {}]}, "progress": {"total_gem_gained": 7}})");
    EXPECT_EQ(CloudSaveManager::数据摘要(flat).get_int("背包物品数"), 4);
    EXPECT_EQ(CloudSaveManager::数据摘要(flat).get_int("灵石"), 7);
}

TEST_F(CloudSaveTest, AutoUploadHoldsItsCooldownOnGameTime) {
    make_save();
    cloud().尝试自动上传();
    EXPECT_EQ(cloud()._当前操作, "auto_list");
    // The cooldown starts with the request, before any answer has come.
    EXPECT_DOUBLE_EQ(cloud()._自动上传冷却, 50.0);
    step(2);
    ASSERT_EQ(up().last_text(), "上传成功");
    const size_t requests = sdk().calls.size();

    cloud().尝试自动上传();
    step(4 * 48, 0.25);  // 48 s
    // A refused attempt must not renew the cooldown. If it did, the 3 s stepped below would not be
    // enough and the attempt after them would be refused too.
    cloud().尝试自动上传();
    EXPECT_EQ(sdk().calls.size(), requests) << "within 50 s nothing is asked";

    step(4 * 3, 0.25);  // past 50 s
    cloud().尝试自动上传();
    EXPECT_EQ(cloud()._当前操作, "auto_compare") << "the archive is known now";
    EXPECT_EQ(sdk().calls.size(), requests + 1);
}

TEST_F(CloudSaveTest, AutoUploadCooldownHoldsAfterAFailedAttempt) {
    make_save();
    sdk().fail_next("get_cloud_archive_list", 500, "server busy");
    cloud().尝试自动上传();
    step();
    EXPECT_EQ(cloud()._当前操作, "");
    EXPECT_EQ(up().size(), 0u) << "an automatic list error is silent";
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[TapTap云存档] 错误: code=500 msg=server busy 操作=auto_list"));
    cloud().尝试自动上传();
    // The count stays at 1: the failure clears the operation but not the cooldown, so a busy
    // server is not asked again right away.
    EXPECT_EQ(sdk().count("get_cloud_archive_list"), 1u);
}

TEST_F(CloudSaveTest, AutoUploadNeedsASave) {
    cloud().尝试自动上传();
    EXPECT_TRUE(sdk().calls.empty());
    // Nothing was started, so the first automatic upload after a save does not have to wait.
    EXPECT_EQ(cloud()._自动上传冷却, 0.0);
}

TEST_F(CloudSaveTest, ErrorsAreReportedThroughTheSignalOfTheOperation) {
    make_save();
    // Creation fails: the staging file goes, the SDK's message comes through unchanged.
    sdk().fail_next("create_cloud_archive", 7, "磁盘已满");
    cloud().上传存档();
    step(2);
    EXPECT_FALSE(up().last_ok());
    EXPECT_EQ(up().last_text(), "磁盘已满");
    EXPECT_FALSE(UserDir::exists("cloud_upload_0.json"));
    EXPECT_EQ(cloud()._当前操作, "");

    sdk().fail_next("get_cloud_archive_list", 8, "list down");
    // The failed creation left no UUID behind, so this upload asks for the list again and meets
    // the error prepared for it.
    cloud().上传存档();
    step();
    EXPECT_EQ(up().last_text(), "list down");

    sdk().fail_next("get_cloud_archive_data", 9, "gone");
    cloud().下载存档("archive-x", "file-x");
    step();
    EXPECT_FALSE(down().last_ok());
    EXPECT_EQ(down().last_text(), "gone");

    sdk().fail_next("get_cloud_archive_list", 10, "no list");
    cloud().获取存档列表();
    step();
    ASSERT_EQ(list().size(), 1u);
    // A list requested by itself reports its error as an empty list, whereas the same error during
    // a manual upload comes through the upload signal.
    EXPECT_TRUE(list().calls[0][0].as_array().empty());
    EXPECT_EQ(cloud()._当前操作, "");
}

TEST_F(CloudSaveTest, AFailedCompareDownloadStillUpdatesTheKnownArchive) {
    make_save();
    first_upload();
    save().导入分片(0, "player", Dictionary{{"level", 20}});

    // The compare only serves to save an upload. When the cloud copy cannot be fetched, the
    // manager skips the comparison and updates the archive it already knows.
    sdk().fail_next("get_cloud_archive_data", 404, "archive data missing");
    cloud().上传存档();
    step();
    EXPECT_TRUE(logs().contains("[TapTap云存档] 云端存档下载失败，直接上传"));
    ASSERT_EQ(sdk().count("update_cloud_archive"), 1u);
    EXPECT_EQ(cloud()._当前操作, "upload");
    step();
    EXPECT_EQ(up().last_text(), "更新成功");

    // Data that cannot be read counts as a failed download too.
    save().导入分片(0, "player", Dictionary{{"level", 21}});
    sdk().auto_answer = false;
    cloud().上传存档();
    sdk().onCloudSaveArchiveData.emit(std::string("@@ not base64 @@"));
    // The unreadable data is reported through the download signal although an upload is running,
    // and the update is sent all the same.
    EXPECT_EQ(down().last_text(), "数据格式错误");
    EXPECT_EQ(sdk().count("update_cloud_archive"), 2u);
    EXPECT_EQ(sdk().count("create_cloud_archive"), 1u) << "a known archive is never created again";
}

TEST_F(CloudSaveTest, AStagingFileThatCannotBeWrittenFailsTheUploadWithoutTheSdk) {
    make_save();
    // Created after `make_save` and alive until the end of the test, so the writes of the save are
    // over and both requests below meet the failure.
    const test::WriteSpy fail("cloud_upload_0.json", /*fail=*/true);
    cloud().上传存档();
    step();
    EXPECT_FALSE(up().last_ok());
    EXPECT_EQ(up().last_text(), "无法写入上传暂存文件");
    EXPECT_EQ(sdk().count("create_cloud_archive"), 0u);
    EXPECT_TRUE(logs().contains(LogChannel::ERROR, "[TapTap云存档] 无法写入上传暂存文件: "));
    EXPECT_EQ(cloud()._当前操作, "");

    // An update with a given UUID asks for neither list nor compare, but it goes through the same
    // staging file and fails the same way.
    cloud().更新云端存档("archive-9");
    EXPECT_EQ(up().last_text(), "无法写入上传暂存文件");
    EXPECT_EQ(sdk().count("update_cloud_archive"), 0u);
}

TEST_F(CloudSaveTest, TheUploadedHashIsOfWhatWasStagedNotOfLaterChanges) {
    make_save();
    sdk().auto_answer = false;
    cloud().上传存档();
    sdk().onCloudSaveArchiveList.emit(std::string("[]"));
    ASSERT_EQ(sdk().count("create_cloud_archive"), 1u);
    // The player gains a level while the SDK is still storing the older file.
    save().导入分片(0, "player", Dictionary{{"level", 99}});
    sdk().onCloudSaveArchiveCreated.emit(std::string(R"({"uuid": "u-1", "fileId": "f-1"})"));
    EXPECT_EQ(up().last_text(), "上传成功");

    sdk().auto_answer = true;
    // With automatic answers off, the creation was answered by hand, so the archive is added here
    // with the staged file for the compare to download.
    sdk().add_archive(sdk().last("create_cloud_archive")->file).uuid = "u-1";
    cloud().上传存档();
    step();
    EXPECT_EQ(sdk().count("update_cloud_archive"), 1u) << "the newer level still goes up";
}

TEST_F(CloudSaveTest, ATamperedArchiveIsRefusedBeforeAnythingIsWritten) {
    make_save();
    Dictionary exp = save().导出存档(0);
    exp.get_dict("player").set("level", 60);
    // The signature covers level 60; the change to 999 below leaves it stale while the JSON itself
    // stays valid.
    exp.set("_signature", SaveManager::生成存档签名(exp));
    exp.get_dict("player").set("level", 999);  // changed after signing
    sdk().add_archive(Json::write_compact(Variant(exp)));
    const std::string before = UserDir::read_text("save_0/player.json");

    cloud().下载存档("archive-1", "file-1", 0);
    EXPECT_TRUE(logs().contains("[TapTap云存档] 下载: uuid=archive-1 → 槽位=0"));
    step();
    EXPECT_FALSE(down().last_ok());
    EXPECT_EQ(down().last_text(), "存档签名校验失败，可能存在数据篡改");
    EXPECT_TRUE(logs().contains("[TapTap云存档] 签名校验失败，拒绝加载被篡改的存档"));
    // The check runs on the downloaded data before the import, so the shard on disk keeps its old
    // text and no reload takes place.
    EXPECT_EQ(UserDir::read_text("save_0/player.json"), before);
    EXPECT_FALSE(logs().contains("全部加载完成"));
}

TEST_F(CloudSaveTest, AGoodArchiveIsImportedAndLoaded) {
    make_save();
    Dictionary exp = save().导出存档(0);
    // `get_dict` has to hand out the dictionary inside `exp` and not a copy; the 60 read back
    // after the restore depends on it. Signing comes after the last edit, or the archive would be
    // refused.
    exp.get_dict("player").set("level", 60);
    exp.get_dict("player").set("name", "云端");
    exp.set("_signature", SaveManager::生成存档签名(exp));
    // Indented here, while uploads are compact: the signature is checked on the parsed values, so
    // the layout of the text does not matter.
    sdk().add_archive(Json::write_indented(Variant(exp)));

    cloud().下载存档("archive-1", "file-1", 0);
    step();
    EXPECT_TRUE(down().last_ok());
    EXPECT_EQ(down().last_text(), "下载成功，已恢复到槽位 0");
    EXPECT_EQ(save().导出分片(0, "player").get_int("level"), 60);
    EXPECT_EQ(save().导出分片(0, "player").get_string("name"), "云端");
    // The signature lies beside the shards at the top level of the archive but is not a shard, so
    // the import must not write it as one.
    EXPECT_FALSE(UserDir::exists("save_0/_signature.json"));
    EXPECT_TRUE(logs().contains("[SaveManager] 槽位 0 全部加载完成"));
    EXPECT_TRUE(logs().contains("[TapTap云存档] 已恢复到槽位 0 并重新加载"));
}

TEST_F(CloudSaveTest, DataArrivingWhileIdleRestoresTheCurrentSlot) {
    const Dictionary unsigned_save{{"player", Dictionary{{"name", "无签名"}}}, {"meta", Dictionary{{"slot", 0}}}};
    // The data arrives as base64 of the JSON text. No request is pending that could name a slot,
    // so the current one is used, and the restore creates its save from nothing.
    sdk().onCloudSaveArchiveData.emit(engine::Crypto::base64_encode(Json::write_compact(Variant(unsigned_save))));
    EXPECT_EQ(down().last_text(), "下载成功，已恢复到槽位 0") << "no signature passes";
    EXPECT_EQ(save().导出分片(0, "player").get_string("name"), "无签名");
    EXPECT_TRUE(save().存档是否存在(0));

    // Valid base64 of a list, valid base64 of broken JSON, and text that is not base64 at the end:
    // all three stages give the same message.
    for (const std::string& bad : {engine::Crypto::base64_encode("[1, 2]"), engine::Crypto::base64_encode("{oops"),
                                   std::string("***")}) {
        sdk().onCloudSaveArchiveData.emit(bad);
        EXPECT_EQ(down().last_text(), "数据格式错误") << bad;
    }
}

TEST_F(CloudSaveTest, ARestoreThatCannotWriteTheSlotIsNotLoaded) {
    make_save();
    // Set up after `make_save`, whose own writes have to succeed. Only the restore then fails, and
    // a slot that could not be written in full must not be loaded into the game.
    const test::WriteSpy fail("inventory.json", /*fail=*/true);
    const Dictionary data{{"player", Dictionary{{"level", 3}}}, {"inventory", Dictionary{{"material", Array{}}}}};
    sdk().onCloudSaveArchiveData.emit(engine::Crypto::base64_encode(Json::write_compact(Variant(data))));
    EXPECT_FALSE(down().last_ok());
    EXPECT_FALSE(logs().contains("全部加载完成"));
}

TEST_F(CloudSaveTest, ANewRequestReplacesThePendingOne) {
    make_save();
    sdk().auto_answer = false;
    cloud().上传存档();
    EXPECT_EQ(cloud()._当前操作, "upload_list");
    cloud().获取存档列表();
    // There is one pending operation, and the answer carries nothing that names its request. The
    // newer "list" has replaced "upload_list", so the upload is dropped without creating an
    // archive.
    sdk().onCloudSaveArchiveList.emit(std::string("[]"));
    EXPECT_EQ(list().size(), 1u) << "the answer is taken for the newer request";
    EXPECT_EQ(sdk().count("create_cloud_archive"), 0u);
}

TEST_F(CloudSaveTest, LoginResultIsLogged) {
    sdk().onLoginResult.emit(0, std::string("{}"));
    EXPECT_TRUE(logs().contains("[TapTap云存档] TapTap登录成功"));
    logs().clear();
    // Only code 0 counts as a login; with any other code the success line must stay away. The log
    // is cleared first because the line from above would still match.
    sdk().onLoginResult.emit(1, std::string("{}"));
    EXPECT_FALSE(logs().contains("TapTap登录成功"));
}

TEST_F(CloudSaveTest, TheSigningTextNeverReachesTheLog) {
    // Set before the save and the upload, so that signing the staged file and checking the
    // download both use this key.
    ASSERT_TRUE(SaveManager::设置签名密钥("log-must-not-see-it"));
    make_save();
    first_upload();
    cloud().下载存档("archive-1", "file-1");
    step();
    EXPECT_TRUE(down().last_ok());
    for (const engine::LogLine& l : logs().lines()) EXPECT_EQ(l.text.find("log-must-not-see-it"), std::string::npos);
    // The key is static and would change the signatures of later tests. A failed EXPECT or an
    // ASSERT inside a helper does not leave the test body, so this line is still reached.
    SaveManager::重置签名密钥();
}

}  // namespace
