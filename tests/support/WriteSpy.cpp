/*
 * The constructor installs a rename hook that counts matching targets and returns false to make
 * them fail; the destructor clears it, and count() flushes the writer thread before it reads the
 * number.
 */
#include "support/WriteSpy.h"

#include <utility>

#include "engine/core/Strings.h"
#include "engine/io/FileSystem.h"
#include "engine/io/WriterThread.h"

namespace test {

WriteSpy::WriteSpy(std::string suffix, bool fail) : suffix_(std::move(suffix)), fail_(fail) {
    engine::FileSystem::set_rename_hook([this](const std::string&, const std::string& target) {
        if (!engine::str::ends_with(target, suffix_)) return true;
        ++count_;
        return !fail_;
    });
}

WriteSpy::~WriteSpy() { engine::FileSystem::set_rename_hook({}); }

int WriteSpy::count() const {
    engine::WriterThread::flush();
    return count_;
}

}  // namespace test
