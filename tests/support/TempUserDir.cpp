/*
 * Redirects the user folder to temporary directories at two levels: one for the whole test
 * process, and one for the life of each `TempUserDir`, after which the process-wide one is set
 * again.
 */
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/UserDir.h"

namespace test {

namespace {

class ProcessUserDir : public ::testing::Environment {
public:
    void SetUp() override {
        path_ = make_temp_dir("proc");
        setenv("ZELVORAN_USER_DIR", path_.c_str(), 1);
        engine::UserDir::set_root(path_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path_;
};

// GoogleTest owns the environment and deletes it; this pointer only gives access to its path.
ProcessUserDir* const g_env =
    static_cast<ProcessUserDir*>(::testing::AddGlobalTestEnvironment(new ProcessUserDir));

}  // namespace

std::string make_temp_dir(const char* tag) {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. `mkdtemp` replaces the X characters in this buffer, so the
    // string itself becomes the final path.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zelvoran-" + tag + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        ADD_FAILURE() << "cannot make a temp folder";
        return {};
    }
    return tmpl;
}

TempUserDir::TempUserDir() : path_(make_temp_dir("user")) { engine::UserDir::set_root(path_); }

TempUserDir::~TempUserDir() {
    std::error_code ec;
    // The error-code form does not throw on a file system error, which matters in a destructor.
    std::filesystem::remove_all(path_, ec);
    engine::UserDir::set_root(g_env->path_);
}

}  // namespace test
