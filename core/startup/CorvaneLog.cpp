/*
 * Puts the local time, the tag and the message into one line and passes it to the engine's log at
 * the matching severity. Writing does not consult the stored level; Initialize and DisableLogs
 * work by flipping the engine's own log switch.
 */
#include "core/startup/CorvaneLog.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/loop/Engine.h"

namespace Corvane::UlmokSDK::Internal {

namespace {

// The local date and time in the C library's general form ("%x %X").
std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return "?";
    char text[64];
    // strftime returns 0 when the text does not fit, which gives an empty string here.
    const std::size_t length = std::strftime(text, sizeof text, "%x %X", &local);
    return std::string(text, length);
}

} // namespace

void CorvaneLog::Initialize(CorvaneLogLevel level) {
    _logLevel = level;
    // The level belongs to the running engine, as every static of one run does.
    if (!_resetRegistered)
        if (engine::Engine* current = engine::Engine::TryCurrent()) {
            // The flag limits this to one callback per engine run, and the callback clears it so
            // that the next engine gets its own. Without a running engine it stays false, and a
            // later Initialize tries again.
            _resetRegistered = true;
            current->AddShutdownCallback([] {
                _logLevel = CorvaneLogLevel::ERROR;
                _resetRegistered = false;
            });
        }
    engine::Debug::SetLogEnabled(true);
}

std::string CorvaneLog::Format(std::string_view tag, std::string_view message) {
    return fmt::format("{0} - {1}/{2}: {3}", LocalDateTime(), TAG, tag, message);
}

void CorvaneLog::Log(std::string_view tag, std::string_view message) { engine::Debug::Log(Format(tag, message)); }

void CorvaneLog::LogW(std::string_view tag, std::string_view message) {
    engine::Debug::LogWarning(Format(tag, message));
}

void CorvaneLog::LogE(std::string_view tag, std::string_view message) { engine::Debug::LogError(Format(tag, message)); }

void CorvaneLog::DisableLogs() { engine::Debug::SetLogEnabled(false); }

bool CorvaneLog::IsLogsEnabled() { return engine::Debug::IsLogEnabled(); }

} // namespace Corvane::UlmokSDK::Internal
