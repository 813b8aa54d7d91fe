#pragma once
// Three log channels. Print goes to stdout, warning and error to stderr.
// Tests capture lines with LogCapture.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogChannel { PRINT, WARNING, ERROR };

struct LogLine {
    LogChannel channel;
    std::string text;
};

class Log {
public:
    static void print(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogChannel channel, std::string_view text);
};

// While alive, every log line is also recorded here (innermost capture first).
// With echo off the lines do not reach stdout/stderr; with keep off this capture does not
// record them either (a benchmark's silence, which must not grow or allocate).
class LogCapture {
public:
    explicit LogCapture(bool echo = false, bool keep = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines of one channel, in order.
    std::vector<std::string> texts(LogChannel channel) const;
    // True when some line of the channel contains the fragment.
    bool contains(std::string_view fragment) const;
    bool contains(LogChannel channel, std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    bool echo_;
    bool keep_;
    LogCapture* outer_;
};

}  // namespace engine
