#pragma once
// UlmokSDK: the start-up layer's facade for tracking events (nothing in the game calls it).
// TrackCustomEvent sends a design event; TrackLevelEvents sends a progression event named
// "level" and the index in at least four digits (7: "level0007", -7: "level-0007"), with
// the status Start, Fail or Complete; any other event type sends nothing.

#include <string>
#include <string_view>

class UlmokSDK {
public:
    UlmokSDK() = delete;

    static constexpr std::string_view Version = "1.0.0";

    enum class LevelEvents { Start = 0, Fail = 1, Complete = 2 };

    static void TrackCustomEvent(std::string_view eventName);
    static void TrackLevelEvents(LevelEvents eventType, int levelIndex);

    // "level" followed by the index in at least four digits.
    static std::string LevelName(int levelIndex);
};
