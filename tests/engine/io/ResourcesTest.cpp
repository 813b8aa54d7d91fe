/*
 * Runs Resources against a small tree of files that the fixture writes into a temp folder before
 * each test and deletes afterwards. The root is set through static calls and outlives the fixture
 * object, so TearDown has to reset it. Many names are Chinese, which puts UTF-8 paths through
 * lookup, listing and sorting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "support/TempUserDir.h"

using namespace engine;

namespace {

// A small packaged tree in a temp folder, used as the resource root.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::make_temp_dir("res");
        put("数据/功法.json", "{\"skills\":[{\"id\":\"s1\",\"cooldown\":1.5}]}");
        // Cut off inside the array, so parsing has to fail, and on the first line.
        put("数据/坏的.json", "{\"skills\": [");
        put("数据/b.json", "[]");
        put("数据/说明.txt", "文本");
        put("数据/子/c.json", "{}");
        put("资源/图标/剑.png", "PNG");
        Resources::set_root(root_);
    }
    void TearDown() override {
        Resources::reset_root();
        // With an error code given, remove_all() reports a failure there and does not throw out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void put(const std::string& rel, const std::string& text) {
        // A failed assertion leaves only this helper, but as a fatal failure during SetUp it makes
        // gtest skip the test body.
        ASSERT_TRUE(FileSystem::write_atomic(root_ + "/" + rel, text));
    }
    std::string root_;
};

}  // namespace

TEST_F(ResourcesTest, PrefixIsOptional) {
    for (const char* p : {"数据/说明.txt", "res://数据/说明.txt", "./数据//说明.txt"}) {
        EXPECT_TRUE(Resources::exists(p)) << p;
        EXPECT_EQ(Resources::read_text(p), "文本") << p;
    }
    EXPECT_TRUE(Resources::is_dir("res://资源/图标"));
    EXPECT_FALSE(Resources::exists("res://数据/无.json"));
    EXPECT_EQ(Resources::absolute_path("res://资源/图标/剑.png"), root_ + "/资源/图标/剑.png");
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // In the third path the first ".." cancels the folder and the second climbs above the root. In
    // the last one an absolute path is left once the prefix is gone.
    for (const char* p : {"/etc/passwd", "res://../x", "数据/../../x", "res:///etc/passwd"}) {
        LogCapture cap;
        std::string out;
        EXPECT_FALSE(Resources::exists(p)) << p;
        EXPECT_FALSE(Resources::read_text(p, out)) << p;
        EXPECT_EQ(Resources::read_json(p).status, ReadStatus::CANNOT_OPEN) << p;
        EXPECT_TRUE(Resources::list_files(p).empty()) << p;
        EXPECT_TRUE(cap.contains(LogChannel::ERROR, "refused")) << p;
    }
}

TEST_F(ResourcesTest, ReadJsonThreeWayStatus) {
    JsonReadResult ok = Resources::read_json("res://数据/功法.json");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value.dict_ref().get_array("skills")[0].dict_ref().get_float("cooldown"), 1.5);

    EXPECT_EQ(Resources::read_json("数据/没有.json").status, ReadStatus::MISSING);
    EXPECT_EQ(Resources::read_json("数据/子").status, ReadStatus::CANNOT_OPEN);

    LogCapture cap;
    JsonReadResult bad = Resources::read_json("数据/坏的.json");
    EXPECT_EQ(bad.status, ReadStatus::INVALID);
    EXPECT_EQ(bad.line, 1);
    EXPECT_FALSE(bad.message.empty());
    EXPECT_TRUE(Resources::exists("数据/坏的.json"));  // packaged files are never moved
    EXPECT_TRUE(cap.lines().empty());                   // readers log their own messages
}

TEST_F(ResourcesTest, ListFilesByEndingSorted) {
    // The order is that of the UTF-8 bytes: b is 62, 功 starts with E5 8A, 坏 with E5 9D and 说 with
    // E8.
    EXPECT_EQ(Resources::list_files("数据", ".json"),
              (std::vector<std::string>{"b.json", "功法.json", "坏的.json"}));
    EXPECT_EQ(Resources::list_files("res://数据"),
              (std::vector<std::string>{"b.json", "功法.json", "坏的.json", "说明.txt"}));
    EXPECT_EQ(Resources::list_files("数据", ".txt"), std::vector<std::string>{"说明.txt"});
    EXPECT_EQ(Resources::list_dirs("数据"), std::vector<std::string>{"子"});
    EXPECT_TRUE(Resources::list_files("无此目录", ".json").empty());
}

TEST_F(ResourcesTest, RootFromEnvironmentWhenNotSet) {
    const char* old = std::getenv("ZELVORAN_RES_DIR");
    // Copied, because a later setenv() may invalidate the pointer that getenv() returned.
    std::string saved = old ? old : "";
    setenv("ZELVORAN_RES_DIR", root_.c_str(), 1);
    // Forgets the root given in SetUp, so that the next root() has to look at the environment.
    Resources::reset_root();
    EXPECT_EQ(Resources::root(), root_);
    EXPECT_TRUE(Resources::exists("数据/b.json"));
    unsetenv("ZELVORAN_RES_DIR");
    Resources::reset_root();
    EXPECT_EQ(Resources::root(), ZELVORAN_SOURCE_DIR);
    // Put back only if it was set before, since an empty value is not the same as no variable.
    if (old) setenv("ZELVORAN_RES_DIR", saved.c_str(), 1);
}
