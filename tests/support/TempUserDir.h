#pragma once
// A fresh, empty user folder for the life of the object; removed afterwards.
// Every test process also starts with a throw-away user folder (see TempUserDir.cpp), so no
// test can write into the real one even without this.
#include <string>

namespace test {

class TempUserDir {
public:
    TempUserDir();
    ~TempUserDir();
    TempUserDir(const TempUserDir&) = delete;
    TempUserDir& operator=(const TempUserDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A fresh empty folder under the system temp folder (removed by the caller).
std::string make_temp_dir(const char* tag);

}  // namespace test
