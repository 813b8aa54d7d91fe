#pragma once
// A throw-away user folder for one benchmark: made and set as the root on construction; on
// destruction the writer thread lands what is pending, the root goes back to the default and
// the folder is removed, so nothing is left for the next benchmark.
#include <cstdlib>
#include <string>

#include "engine/io/FileSystem.h"
#include "engine/io/UserDir.h"
#include "engine/io/WriterThread.h"

class BenchUserDir {
public:
    explicit BenchUserDir(const char* tag) {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zelvoran-" + tag + "-XXXXXX";
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        if (ok()) engine::UserDir::set_root(path_);
    }
    ~BenchUserDir() {
        engine::WriterThread::stop();
        engine::UserDir::reset_root();
        if (ok()) engine::FileSystem::remove_all(path_);
    }
    BenchUserDir(const BenchUserDir&) = delete;
    BenchUserDir& operator=(const BenchUserDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
