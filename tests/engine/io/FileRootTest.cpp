/*
 * Checks the path rules that Resources and UserDir have in common, then those of a bare FileRoot
 * built here with a made-up prefix. The globals link a test to the root finder: the test sets the
 * folder to be found and the finder counts its calls, so a remembered root shows up as a count
 * that stays put.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/FileRoot.h"
#include "engine/io/Resources.h"
#include "engine/io/UserDir.h"
#include "support/TempUserDir.h"

using namespace engine;

namespace {

int g_finds = 0;
std::string g_found;

std::string find_test_root() {
    ++g_finds;
    return g_found;
}

// The added "!" marks a root that was handed in: "/given" comes back as "/given!", while a found
// root stays unmarked.
std::string keep(std::string_view dir) { return std::string(dir) + "!"; }

}  // namespace

// Both façades share the refusal path; each keeps its own exact log line.
TEST(FileRootTest, RefusalLinesKeepEachFacadesWording) {
    test::TempUserDir user;
    struct Case {
        bool (*resolve)(std::string_view, std::string&);
        const char* path;
        const char* line;
    } cases[] = {
        {Resources::resolve, "res://../x", "[Resources] refused path outside the resources: res://../x"},
        {Resources::resolve, "/etc/passwd", "[Resources] refused path outside the resources: /etc/passwd"},
        {UserDir::resolve, "user://../x", "[UserDir] refused path outside the user folder: user://../x"},
        {UserDir::resolve, "a/../../b", "[UserDir] refused path outside the user folder: a/../../b"},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        // Not empty at the start, so the check below proves that a refusal clears the output.
        std::string rel = "left over";
        EXPECT_FALSE(c.resolve(c.path, rel)) << c.path;
        EXPECT_EQ(rel, "") << c.path;
        EXPECT_EQ(cap.texts(LogChannel::ERROR), std::vector<std::string>{c.line}) << c.path;
    }
}

TEST(FileRootTest, RootIsFoundOnceUntilSetOrReset) {
    g_finds = 0;
    g_found = "/found";
    FileRoot files("x://", "T", "the test root", keep, find_test_root);
    EXPECT_EQ(files.root(), "/found");
    EXPECT_EQ(files.root(), "/found");
    EXPECT_EQ(g_finds, 1);

    files.set_root("/given");
    EXPECT_EQ(files.root(), "/given!");
    EXPECT_EQ(g_finds, 1);

    // Changed before the root is forgotten, so "/again" can only come from a second call of the
    // finder.
    g_found = "/again";
    files.set_root("");  // empty forgets the given root, like reset_root()
    EXPECT_EQ(files.root(), "/again");
    EXPECT_EQ(g_finds, 2);
}

TEST(FileRootTest, PrefixIsStrippedOnlyAtTheStart) {
    FileRoot files("x://", "T", "the test root", keep, find_test_root);
    std::string rel;
    EXPECT_TRUE(files.resolve("x://a/./b", rel));
    EXPECT_EQ(rel, "a/b");
    EXPECT_TRUE(files.resolve("a/x:/b", rel));
    EXPECT_EQ(rel, "a/x:/b");
    LogCapture cap;
    // This refusal and the one inside read_json() log one line each, which gives the count of two.
    EXPECT_FALSE(files.resolve("x://x://../a", rel));
    EXPECT_EQ(files.read_json("../a").message, "path refused");
    EXPECT_EQ(cap.count("[T] refused path outside the test root: "), 2u);
}
