/*
 * Passes tracking calls on to the analytics SDK, turning the facade's level events into the
 * platform's progression statuses and naming the level on the way. It keeps no state.
 */
#include "core/startup/UlmokSDK.h"

#include <cstdint>

#include <fmt/format.h>

#include "core/startup/PlatformSdks.h"

void UlmokSDK::TrackCustomEvent(std::string_view eventName) {
    Corvane::Platform::AnalyticsSdk().AddDesignEvent(eventName);
}

std::string UlmokSDK::LevelName(int levelIndex) {
    // The sign stands before the four digits: -7 is "-0007".
    const std::int64_t index = levelIndex;
    // The 64-bit index keeps the negation defined for the lowest int, -2147483648. Longer numbers
    // are not cut: 12345 gives "level12345".
    return fmt::format("level{}{:04d}", index < 0 ? "-" : "", index < 0 ? -index : index);
}

void UlmokSDK::TrackLevelEvents(LevelEvents eventType, int levelIndex) {
    using Corvane::Platform::ProgressionStatus;
    ProgressionStatus status;
    switch (eventType) {
    case LevelEvents::Start:
        status = ProgressionStatus::Start;
        break;
    case LevelEvents::Fail:
        status = ProgressionStatus::Fail;
        break;
    case LevelEvents::Complete:
        status = ProgressionStatus::Complete;
        break;
    default:
        // Leaving here keeps the unassigned status from being read.
        return;
    }
    Corvane::Platform::AnalyticsSdk().AddProgressionEvent(status, LevelName(levelIndex));
}
