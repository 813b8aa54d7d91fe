/*
 * Keeps one pending message per operation: scripting the same operation again replaces the
 * message, and taking it erases the entry.
 */
#include "platform/ScriptedFailures.h"

namespace cloud {

void ScriptedFailures::fail_next(std::string_view operation, std::string_view message) {
    failures_[std::string(operation)] = std::string(message);
}

bool ScriptedFailures::take(std::string_view operation, std::string& message) {
    auto it = failures_.find(operation);
    if (it == failures_.end()) return false;
    message = it->second;
    failures_.erase(it);
    return true;
}

}  // namespace cloud
