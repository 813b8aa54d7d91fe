#pragma once
// The failures a local stand-in service was told to answer with: each operation's next request
// fails once with the given message, then the operation works again. Tests script them.
#include <map>
#include <string>
#include <string_view>

namespace cloud {

class ScriptedFailures {
public:
    void fail_next(std::string_view operation, std::string_view message);
    // True (and the message) once for an operation that was told to fail.
    bool take(std::string_view operation, std::string& message);

private:
    std::map<std::string, std::string, std::less<>> failures_;
};

}  // namespace cloud
