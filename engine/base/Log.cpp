/*
 * Routes the Debug calls through one local Write, which checks a process-wide switch and forwards
 * to the current sink. The sink is borrowed, so whoever installs one must keep it alive until it
 * is replaced. The scoped types do this by swapping the pointer on construction and back on
 * destruction.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

namespace {
StderrLogSink g_stderrSink;
// Never null, since SetSink swaps null for the stderr sink; Write and Sink dereference it
// unchecked.
ILogSink* g_sink = &g_stderrSink;
bool g_enabled = true;

void Write(LogLevel level, std::string_view message) {
    if (g_enabled) g_sink->Write(level, message);
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "Log";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    return "Log";
}
} // namespace

void StderrLogSink::Write(LogLevel level, std::string_view message) {
    // The view need not be null-terminated, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
    _entries.push_back({level, std::string(message)});
}

std::vector<std::string> CapturingLogSink::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.Level == level) out.push_back(e.Message);
    return out;
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view message) const {
    for (const auto& e : _entries)
        if (e.Level == level && e.Message == message) return true;
    return false;
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::LogException(const std::exception& error) { Write(LogLevel::Error, error.what()); }

void Debug::LogException(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Write(LogLevel::Error, "Unknown exception");
    }
}

void Debug::SetLogEnabled(bool enabled) noexcept { g_enabled = enabled; }
bool Debug::IsLogEnabled() noexcept { return g_enabled; }

ILogSink* Debug::SetSink(ILogSink* sink) {
    ILogSink* previous = g_sink;
    g_sink = sink ? sink : &g_stderrSink;
    return previous;
}

ILogSink& Debug::Sink() { return *g_sink; }

ScopedLogSink::ScopedLogSink(ILogSink& sink) : _previous(Debug::SetSink(&sink)) {}
// Nested scopes must end in reverse order, or an outer sink gets reinstalled after its scope has
// ended.
ScopedLogSink::~ScopedLogSink() { Debug::SetSink(_previous); }

ScopedLogCapture::ScopedLogCapture() = default;
// Members die in reverse order, so _scope restores the previous sink before _sink is destroyed.
ScopedLogCapture::~ScopedLogCapture() = default;

} // namespace engine
