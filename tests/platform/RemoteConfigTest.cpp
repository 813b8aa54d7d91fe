/*
 * Checks how the configuration node finds JSON: a fetched copy wins over the packaged file, and an
 * unreadable one gives null. The fixture starts the whole game first, then points the resource
 * root at a temporary folder holding one good and one broken file. Reads therefore see only those
 * files and whatever copy a test installs.
 */
#include <gtest/gtest.h>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/io/Resources.h"
#include "game/GameFixture.h"
#include "platform/RemoteConfig.h"
#include "support/TempUserDir.h"

#include <filesystem>
#include <fstream>

using engine::Dictionary;
using engine::Variant;

namespace {

class RemoteConfigTest : public test::GameFixture {
protected:
    void SetUp() override {
        // The base fixture starts before the root is redirected, and teardown runs in reverse: the
        // root is restored before the folder is deleted and the game shut down.
        GameFixture::SetUp();
        res_dir_ = test::make_temp_dir("res");
        std::filesystem::create_directories(res_dir_ + "/数据");
        write("数据/表.json", R"({"物品列表": [{"编号": "stone_001", "名称": "灵石"}]})");
        // Cut off after the opening bracket on purpose, so the file exists but does not parse.
        write("数据/坏.json", R"({"物品列表": [)");
        engine::Resources::set_root(res_dir_);
    }
    void TearDown() override {
        engine::Resources::reset_root();
        std::filesystem::remove_all(res_dir_);
        GameFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. The parent folder must already exist.
    void write(const std::string& rel, const std::string& text) { std::ofstream(res_dir_ + "/" + rel) << text; }

    std::string res_dir_;
};

TEST_F(RemoteConfigTest, PresentUnderTheRootBeforeGlobalData) {
    EXPECT_EQ(node("/root/RemoteConfig"), &remote());
    EXPECT_EQ(RemoteConfig::instance(), &remote());
    // Siblings are ordered by index, so the smaller one places this node ahead of GlobalData.
    EXPECT_LT(remote().index(), node("/root/GlobalData")->index());
}

TEST_F(RemoteConfigTest, ReadsThePackagedFile) {
    const Variant v = remote().读取JSON("数据/表.json");
    ASSERT_TRUE(v.is_dict());
    EXPECT_EQ(v.dict_ref().get_array("物品列表")[0].as_dict().get_string("名称"), "灵石");
    EXPECT_TRUE(remote().读取JSON("res://数据/表.json").is_dict());
}

TEST_F(RemoteConfigTest, MissingOrDamagedFileGivesNull) {
    EXPECT_TRUE(remote().读取JSON("数据/没有.json").is_nil());
    EXPECT_FALSE(logs().contains("没有.json")) << "a missing file is the caller's to report";
    EXPECT_TRUE(remote().读取JSON("数据/坏.json").is_nil());
    EXPECT_TRUE(logs().contains(engine::LogChannel::WARNING, "数据/坏.json"));
    // A path that climbs out of the root also gives null.
    EXPECT_TRUE(remote().读取JSON("../etc/passwd").is_nil());
}

TEST_F(RemoteConfigTest, EachReadIsItsOwnValue) {
    Variant a = remote().读取JSON("数据/表.json");
    // Changing one result must not show up in the next read, so callers may edit what they get.
    a.dict_ref().set("改动", 1);
    EXPECT_FALSE(remote().读取JSON("数据/表.json").dict_ref().has("改动"));
}

TEST_F(RemoteConfigTest, FetchedCopyTakesThePackagedFilesPlace) {
    remote().设置远程副本("数据/表.json", Dictionary{{"远程", true}});
    Variant v = remote().读取JSON("数据/表.json");
    EXPECT_TRUE(v.dict_ref().get_bool("远程"));
    // The same independence holds for a fetched copy: this edit leaves the installed one at true.
    v.dict_ref().set("远程", false);
    EXPECT_TRUE(remote().读取JSON("数据/表.json").dict_ref().get_bool("远程"));
    remote().清除远程副本();
    EXPECT_FALSE(remote().读取JSON("数据/表.json").dict_ref().has("远程"));
}

TEST_F(RemoteConfigTest, FetchSignalIsNeverEmittedOfflineButCanBeEmitted) {
    engine::Object listener;
    int heard = 0;
    bool last = false;
    remote().配置拉取完成.connect(engine::Callable(&listener, "on_fetch", [&](bool ok) {
        ++heard;
        last = ok;
    }));
    step(120);
    EXPECT_EQ(heard, 0);
    // Emitting by name reaches a listener connected through the member, so both refer to the same
    // signal.
    remote().emit_signal("配置拉取完成", std::vector<Variant>{Variant(true)});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(last);
}

}  // namespace
