/*
 * Checks the user folder's root lookup, path refusals, atomic writes, listings, removals and the
 * handling of damaged JSON. Each test gets its own temp folder from the fixture and works on it
 * through UserDir's static calls. FileSystem is used directly where a test has to get beneath
 * them, to plant a leftover temp file or to break off a write just before its rename.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/UserDir.h"
#include "support/TempUserDir.h"

using namespace engine;

namespace {

class UserDirTest : public ::testing::Test {
protected:
    test::TempUserDir dir;
    std::string file(const std::string& rel) { return dir.path() + "/" + rel; }
};

// Sets or clears an environment variable for one scope.
class EnvGuard {
public:
    // The old value is read before it is changed. The optional tells a variable that was not set
    // from one that was set but empty.
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Guards nest: they are destroyed in reverse order, so an inner guard puts back the value that
    // an outer guard on the same name had set.
    ~EnvGuard() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(UserDirTest, RootComesFromOptionThenEnvironment) {
    // Kept because the root is changed several times below and must be this folder again at the
    // end.
    std::string here = dir.path();
    {
        EnvGuard a("ZELVORAN_USER_DIR", "/tmp/zv-env");
        EnvGuard b("XDG_DATA_HOME", "/tmp/xdg");
        EnvGuard c("HOME", "/tmp/home");
        // A root is remembered once found, so each change of the environment needs a reset before
        // the lookup runs again.
        UserDir::reset_root();
        EXPECT_EQ(UserDir::root(), "/tmp/zv-env");
        // A root given by hand wins over the environment, and its trailing slash is dropped.
        UserDir::set_root("/tmp/opt/");
        EXPECT_EQ(UserDir::root(), "/tmp/opt");
        {
            // A null value clears the variable, so the lookup moves on to XDG_DATA_HOME and adds
            // the program's own folder name.
            EnvGuard none("ZELVORAN_USER_DIR", nullptr);
            UserDir::reset_root();
            EXPECT_EQ(UserDir::root(), "/tmp/xdg/zelvoran");
            {
                EnvGuard rel("XDG_DATA_HOME", "relative/xdg");  // ignored: XDG wants absolute paths
                UserDir::reset_root();
                EXPECT_EQ(UserDir::root(), "/tmp/home/.local/share/zelvoran");
            }
        }
    }
    UserDir::set_root(here);
    EXPECT_EQ(UserDir::root(), here);
}

TEST_F(UserDirTest, PathsOutsideTheFolderAreRefusedAndLogged) {
    // Not all of these leave the folder: "a/.." only leads back to the folder itself, and "a\b" is
    // refused for its backslash. "a/../../b" goes down one level and up two, which ends outside.
    const char* refused[] = {"/etc/passwd", "../escape", "a/../../b", "a/..", "user://../x", "a\\b", "..", "//x"};
    for (const char* p : refused) {
        LogCapture cap;
        EXPECT_FALSE(UserDir::write_atomic(p, "x")) << p;
        EXPECT_FALSE(UserDir::exists(p)) << p;
        EXPECT_EQ(UserDir::absolute_path(p), "") << p;
        EXPECT_EQ(UserDir::read_json(p).status, ReadStatus::CANNOT_OPEN) << p;
        EXPECT_TRUE(cap.contains(LogChannel::ERROR, "refused")) << p;
    }
    EXPECT_EQ(UserDir::absolute_path("a/./b//c"), dir.path() + "/a/b/c");
    EXPECT_EQ(UserDir::absolute_path("user://save_0/meta"), dir.path() + "/save_0/meta");
    EXPECT_EQ(UserDir::absolute_path(""), dir.path());
    // Two dots inside a name are plain characters; only a whole segment of ".." means a step up.
    EXPECT_EQ(UserDir::absolute_path("名..字"), dir.path() + "/名..字");
}

TEST_F(UserDirTest, WriteReadAppendAndSizes) {
    EXPECT_FALSE(UserDir::exists("save_0/meta"));
    // A missing file has size -1, which keeps it apart from the empty file of size 0 further down.
    EXPECT_EQ(UserDir::file_size("save_0/meta"), -1);
    std::string out = "stale";
    EXPECT_FALSE(UserDir::read_text("save_0/meta", out));
    EXPECT_EQ(out, "");

    ASSERT_TRUE(UserDir::write_atomic("save_0/meta", "{\"版本\":1}"));  // parent made on the way
    EXPECT_TRUE(UserDir::is_dir("save_0"));
    EXPECT_TRUE(UserDir::is_file("save_0/meta"));
    EXPECT_EQ(UserDir::read_text("save_0/meta"), "{\"版本\":1}");
    // Shorter than the text it replaces, so the size of 5 below proves that no tail of the old
    // text is left.
    ASSERT_TRUE(UserDir::write_atomic("save_0/meta", "short"));
    EXPECT_EQ(UserDir::read_text("user://save_0/meta"), "short");
    EXPECT_EQ(UserDir::file_size("save_0/meta"), 5);
    EXPECT_TRUE(UserDir::write_atomic("empty.txt", ""));
    EXPECT_EQ(UserDir::file_size("empty.txt"), 0);
    // The length is given because the literal holds a NUL, where the plain constructor would stop.
    // The four bytes must come back unchanged, although FF is never valid UTF-8.
    std::string bin("a\0b\xff", 4);
    ASSERT_TRUE(UserDir::write_atomic("bin", bin));
    EXPECT_EQ(UserDir::read_text("bin"), bin);

    int64_t size = 0;
    ASSERT_TRUE(UserDir::append("logs/run_log.txt", "[1] 第一行\n", &size));
    EXPECT_EQ(size, static_cast<int64_t>(std::string("[1] 第一行\n").size()));
    // The reported size is that of the whole file after the append, not the number of bytes added.
    ASSERT_TRUE(UserDir::append("logs/run_log.txt", "[2] b\n", &size));
    EXPECT_EQ(UserDir::read_text("logs/run_log.txt"), "[1] 第一行\n[2] b\n");
    EXPECT_EQ(size, UserDir::file_size("logs/run_log.txt"));

    // Only temp-free results remain in the folder.
    EXPECT_EQ(UserDir::list_files("save_0"), std::vector<std::string>{"meta"});
    EXPECT_FALSE(UserDir::write_atomic("save_0", "x"));  // a folder is not replaced by a file
    EXPECT_TRUE(UserDir::is_dir("save_0"));
}

TEST_F(UserDirTest, InterruptedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(UserDir::write_atomic("account.json", "old content"));
    std::string temp_seen, temp_content;
    // The hook is called with both paths when the temp file is written and the target is still the
    // old one. Returning false makes the rename count as failed.
    FileSystem::set_rename_hook([&](const std::string& temp, const std::string& target) {
        temp_seen = temp;
        FileSystem::read(temp, temp_content);
        EXPECT_EQ(target, dir.path() + "/account.json");
        return false;  // the machine dies before the rename
    });
    LogCapture cap;
    EXPECT_FALSE(UserDir::write_atomic("account.json", "new content"));
    // The hook holds references to locals of this test and would also stop the later write, so it
    // has to go before either matters.
    FileSystem::set_rename_hook(nullptr);

    EXPECT_EQ(temp_content, "new content");  // the whole new text was on disk first
    // A rename replaces its target in one step only within one file system, which a shared folder
    // ensures.
    EXPECT_EQ(temp_seen.substr(0, temp_seen.rfind('/')), dir.path());  // same folder as the target
    EXPECT_EQ(UserDir::read_text("account.json"), "old content");
    // A failed write also cleans up its temp file, so the folder lists just the old file.
    EXPECT_FALSE(FileSystem::exists(temp_seen));
    EXPECT_EQ(UserDir::list_files(), std::vector<std::string>{"account.json"});
    EXPECT_TRUE(cap.contains(LogChannel::ERROR, "account.json"));

    EXPECT_TRUE(UserDir::write_atomic("account.json", "new content"));
    EXPECT_EQ(UserDir::read_text("account.json"), "new content");
}

TEST_F(UserDirTest, FoldersListAndRemove) {
    ASSERT_TRUE(UserDir::make_dir("a/b/c"));
    EXPECT_TRUE(UserDir::make_dir("a/b/c"));  // already there
    for (const char* f : {"z.json", "a.json", "中.json", "B.cfg"}) ASSERT_TRUE(UserDir::write_atomic(f, "1"));
    ASSERT_TRUE(UserDir::make_dir("save_1"));
    ASSERT_TRUE(UserDir::make_dir("save_0"));
    ASSERT_TRUE(UserDir::write_atomic("a/b/c/deep.txt", "x"));
    ASSERT_TRUE(UserDir::write_atomic("a/top.txt", "x"));

    // Sorted by bytes: the capital B (42) comes before a (61), and 中 (E4 in UTF-8) after z.
    EXPECT_EQ(UserDir::list_files(), (std::vector<std::string>{"B.cfg", "a.json", "z.json", "中.json"}));
    EXPECT_EQ(UserDir::list_dirs(), (std::vector<std::string>{"a", "save_0", "save_1"}));
    // Only direct entries are listed: a/b/c/deep.txt does not show up here.
    EXPECT_EQ(UserDir::list_files("a"), std::vector<std::string>{"top.txt"});
    // A temp file left by a crash mid-write is not listed; other hidden files are.
    ASSERT_TRUE(FileSystem::write_atomic(file("a/.top.txt.zvtmp123_0"), "half"));
    ASSERT_TRUE(UserDir::write_atomic("a/.hidden", "x"));
    EXPECT_EQ(UserDir::list_files("a"), (std::vector<std::string>{".hidden", "top.txt"}));
    EXPECT_TRUE(UserDir::list_files("nothing").empty());

    EXPECT_TRUE(UserDir::remove_file("z.json"));
    EXPECT_FALSE(UserDir::remove_file("z.json"));
    EXPECT_FALSE(UserDir::remove_file("a"));  // a folder is not a file
    EXPECT_FALSE(UserDir::remove_dir("a.json"));  // nor a file a folder
    // Removes the folder with all that is in it, including the nested a/b/c/deep.txt.
    EXPECT_TRUE(UserDir::remove_dir("a"));
    EXPECT_FALSE(UserDir::exists("a"));
    EXPECT_FALSE(UserDir::remove_dir("a"));

    LogCapture cap;
    // Both "" and "." name the user folder itself, so removing them would take every save along.
    // The refusal has its own message.
    EXPECT_FALSE(UserDir::remove_dir(""));
    EXPECT_FALSE(UserDir::remove_dir("."));
    EXPECT_TRUE(UserDir::is_file("a.json"));
    EXPECT_TRUE(cap.contains(LogChannel::ERROR, "whole user folder"));
}

TEST_F(UserDirTest, ReadJsonTellsMissingCannotOpenAndDamagedApart) {
    ASSERT_TRUE(UserDir::write_atomic("good.json", "{\"b\":1,\"a\":[2.0]}"));
    JsonReadResult good = UserDir::read_json("good.json");
    ASSERT_TRUE(good.ok());
    // Keys keep the order of the file, b before a, and are not sorted.
    EXPECT_EQ(good.value.dict_ref().keys(), (Array{"b", "a"}));
    // 2.0 stays a float although its value is whole.
    EXPECT_TRUE(good.value.dict_ref().get("a").array_ref()[0].is_float());

    EXPECT_EQ(UserDir::read_json("missing.json").status, ReadStatus::MISSING);
    // A missing parent folder also counts as a missing file, not as one that cannot be opened.
    EXPECT_EQ(UserDir::read_json("nofolder/missing.json").status, ReadStatus::MISSING);
    ASSERT_TRUE(UserDir::make_dir("folder.json"));
    EXPECT_EQ(UserDir::read_json("folder.json").status, ReadStatus::CANNOT_OPEN);

    ASSERT_TRUE(UserDir::write_atomic("save_0/player", "{\"等级\": 3,\n\"灵石\": }"));
    LogCapture cap;
    JsonReadResult bad = UserDir::read_json("save_0/player");
    EXPECT_EQ(bad.status, ReadStatus::INVALID);
    EXPECT_TRUE(bad.value.is_nil());
    EXPECT_EQ(bad.line, 2);
    EXPECT_GT(bad.column, 0);
    EXPECT_EQ(bad.bad_path, "save_0/player.bad");
    EXPECT_TRUE(cap.contains(LogChannel::ERROR, "save_0/player"));
    // Kept aside, so a following save cannot destroy it.
    EXPECT_FALSE(UserDir::exists("save_0/player"));
    EXPECT_EQ(UserDir::read_text("save_0/player.bad"), "{\"等级\": 3,\n\"灵石\": }");

    // An empty file is damaged too. The name player.bad is taken by the first copy, so this one
    // becomes player.2.bad and the first keeps its text.
    ASSERT_TRUE(UserDir::write_atomic("save_0/player", ""));
    EXPECT_EQ(UserDir::read_json("save_0/player").bad_path, "save_0/player.2.bad");
    EXPECT_EQ(UserDir::read_text("save_0/player.bad"), "{\"等级\": 3,\n\"灵石\": }");

    ASSERT_TRUE(UserDir::write_atomic("import.json", "not json"));
    // LEAVE still reports the damage but does not move the file, so there is no path of a kept
    // copy to give back.
    JsonReadResult left = UserDir::read_json("import.json", UserDir::OnDamaged::LEAVE);
    EXPECT_EQ(left.status, ReadStatus::INVALID);
    EXPECT_EQ(left.bad_path, "");
    EXPECT_TRUE(UserDir::exists("import.json"));
}

TEST_F(UserDirTest, KeepAside) {
    // An empty answer means that nothing was moved, here because there is no such file.
    EXPECT_EQ(UserDir::keep_aside("none"), "");
    ASSERT_TRUE(UserDir::write_atomic("settings.cfg", "garbage"));
    EXPECT_EQ(UserDir::keep_aside("settings.cfg"), "settings.cfg.bad");
    EXPECT_FALSE(UserDir::exists("settings.cfg"));
    EXPECT_EQ(UserDir::read_text("settings.cfg.bad"), "garbage");
}
