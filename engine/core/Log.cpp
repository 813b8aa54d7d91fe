/*
 * Sends each line to stdout or stderr and copies it into the captures alive at that moment.
 * Captures form a linked stack through outer_, headed by g_innermost: construction pushes,
 * destruction unlinks, and write() walks it from the newest outward, all under one mutex. Each
 * capture decides for itself whether it keeps a line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Guards the capture stack and keeps lines whole when several threads log.
std::mutex& log_mutex() {
    // Built on first use, so a line logged during static initialisation already finds a working
    // mutex.
    static std::mutex m;
    return m;
}
LogCapture* g_innermost = nullptr;
}  // namespace

void Log::print(std::string_view text) { write(LogChannel::PRINT, text); }
void Log::warning(std::string_view text) { write(LogChannel::WARNING, text); }
void Log::error(std::string_view text) { write(LogChannel::ERROR, text); }

void Log::write(LogChannel channel, std::string_view text) {
    std::lock_guard<std::mutex> lock(log_mutex());
    bool echo = true;
    if (g_innermost) {
        // Echo is the innermost capture's choice alone: one with echo on prints even inside a
        // silent outer one.
        echo = g_innermost->echo_;
        for (LogCapture* c = g_innermost; c; c = c->outer_)
            if (c->keep_) c->lines_.push_back({channel, std::string(text)});
    }
    if (!echo) return;
    FILE* out = channel == LogChannel::PRINT ? stdout : stderr;
    const char* prefix = channel == LogChannel::WARNING ? "WARNING: " : channel == LogChannel::ERROR ? "ERROR: " : "";
    std::fputs(prefix, out);
    // Written by length, since a string_view need not end in a null byte.
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    // Lines must survive a crash that follows them.
    std::fflush(out);
}

LogCapture::LogCapture(bool echo, bool keep) : echo_(echo), keep_(keep) {
    std::lock_guard<std::mutex> lock(log_mutex());
    outer_ = g_innermost;
    g_innermost = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(log_mutex());
    // Captures normally end in reverse order; unlink from anywhere to stay safe if not.
    LogCapture** link = &g_innermost;
    while (*link && *link != this) link = &(*link)->outer_;
    // link is either g_innermost or some capture's outer_, so one write covers head and middle:
    // with C over B over A, ending B makes C point to A.
    if (*link) *link = outer_;
}

std::vector<std::string> LogCapture::texts(LogChannel channel) const {
    std::vector<std::string> out;
    for (const LogLine& l : lines_)
        if (l.channel == channel) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const LogLine& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::contains(LogChannel channel, std::string_view fragment) const {
    for (const LogLine& l : lines_)
        if (l.channel == channel && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::count(std::string_view fragment) const {
    size_t n = 0;
    for (const LogLine& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
