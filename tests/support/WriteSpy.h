#pragma once
// Counts the atomic writes whose target ends with the given text, and can make them fail, for
// as long as it lives (it holds the file system's one rename hook).
#include <atomic>
#include <string>

namespace test {

class WriteSpy {
public:
    explicit WriteSpy(std::string suffix = {}, bool fail = false);
    ~WriteSpy();
    WriteSpy(const WriteSpy&) = delete;
    WriteSpy& operator=(const WriteSpy&) = delete;

    // Counted on the writer thread: the writes handed over land first.
    int count() const;

private:
    std::atomic<int> count_{0};
    std::string suffix_;
    bool fail_;
};

}  // namespace test
