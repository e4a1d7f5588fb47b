#pragma once
// The engine's log. Debug::Log, LogWarning and LogError go to one sink; tests install a
// capturing sink and assert on exact texts. Console output (standard output) is separate.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level;
    std::string Message;
    bool operator==(const LogEntry&) const = default;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes "[Error] text" lines to standard error; the sink in use when nothing else is set.
class StderrLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Keeps every entry in memory.
class CapturingLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<LogEntry>& Entries() const noexcept { return _entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view message) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Logs an exception at error level with its message text.
    static void LogException(const std::exception& error);
    static void LogException(std::exception_ptr error);

    // The whole log output on or off (on by default): while it is off, Log, LogWarning,
    // LogError and LogException write nothing. Tearing an engine down switches it back on.
    static void SetLogEnabled(bool enabled) noexcept;
    static bool IsLogEnabled() noexcept;

    // Replaces the sink; nullptr restores the standard-error sink. Returns the previous one.
    static ILogSink* SetSink(ILogSink* sink);
    static ILogSink& Sink();
};

// Installs a capturing sink for the lifetime of the object and restores the previous one.
// Installs a sink for its lifetime and puts the previous one back when it goes.
class ScopedLogSink {
public:
    explicit ScopedLogSink(ILogSink& sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    ILogSink* _previous;
};

class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CapturingLogSink& Sink() { return _sink; }
    const std::vector<LogEntry>& Entries() const { return _sink.Entries(); }
    std::vector<std::string> Errors() const { return _sink.Messages(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return _sink.Messages(LogLevel::Warning); }

private:
    CapturingLogSink _sink;
    ScopedLogSink _scope{_sink};
};

} // namespace engine
