#pragma once
// CorvaneLog: the start-up layer's log. Its lines read "<local date and time> - Ulmok SDK/<tag>:
// <message>" and go to the engine's log: Log at normal level, LogW as a warning, LogE as an
// error. There is no editor build of this game, so the level filter that an editor applies
// to Log (DEBUG only) and LogW (WARNING or higher) never comes into play: every line is
// written while the engine's log output is on. DisableLogs switches that whole output off,
// the game's own messages included; Initialize switches it back on.

#include <string>
#include <string_view>

namespace Corvane::UlmokSDK::Internal {

enum class CorvaneLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

class CorvaneLog {
public:
    CorvaneLog() = delete;

    static constexpr std::string_view TAG = "Ulmok SDK";

    // Stores the level (ERROR until set; an engine's teardown sets it back), then switches
    // the engine's log output on.
    static void Initialize(CorvaneLogLevel level);
    static CorvaneLogLevel LogLevel() noexcept { return _logLevel; }

    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);

    static void DisableLogs();
    static bool IsLogsEnabled();

    // The line as written: "{0} - {1}/{2}: {3}" with the local date and time, TAG, the tag
    // and the message.
    static std::string Format(std::string_view tag, std::string_view message);

private:
    static inline CorvaneLogLevel _logLevel = CorvaneLogLevel::ERROR;
    static inline bool _resetRegistered = false;
};

} // namespace Corvane::UlmokSDK::Internal
