#pragma once
// Key "GameData": camera and joystick tuning, the folding screen's timings and the fame
// levels.

#include <tuple>
#include <vector>

#include "data/model/DataModel.h"
#include "engine/storage/Json.h"

namespace Data {

struct CameraData {
    float CameraMovementSpeed = 0.0f;    // smoothing time of the camera's follow of the player
    float CameraFileOfViewArena = 0.0f;  // field of view in the arena
    float CameraFileOfViewSquare = 0.0f; // field of view on the square
    float TutorMoveSpeed = 0.0f;         // seconds of each camera move of a tutorial demonstration
    float TutorRotSpeed = 0.0f;          // seconds of each camera turn of a demonstration
    float TutorPause = 0.0f;             // seconds the camera rests at each demonstration target

    static constexpr auto Fields() {
        using T = CameraData;
        return std::make_tuple(engine::Field("CameraMovementSpeed", &T::CameraMovementSpeed),
                               engine::Field("CameraFileOfViewArena", &T::CameraFileOfViewArena),
                               engine::Field("CameraFileOfViewSquare", &T::CameraFileOfViewSquare),
                               engine::Field("TutorMoveSpeed", &T::TutorMoveSpeed),
                               engine::Field("TutorRotSpeed", &T::TutorRotSpeed),
                               engine::Field("TutorPause", &T::TutorPause));
    }
};

// Distances in screen pixels.
struct JoystickData {
    float JoystickSensitivity = 0.0f;     // magnitude = the stick's distance from its base times this
    float JoystickMaxMagnitude = 0.0f;    // upper limit of the magnitude
    float MaxDistansStick = 0.0f;         // largest distance of the stick from its base
    float BeginningMoveSmallStick = 0.0f; // distance from which the stick image starts to move

    static constexpr auto Fields() {
        using T = JoystickData;
        return std::make_tuple(engine::Field("JoystickSensitivity", &T::JoystickSensitivity),
                               engine::Field("JoystickMaxMagnitude", &T::JoystickMaxMagnitude),
                               engine::Field("MaxDistansStick", &T::MaxDistansStick),
                               engine::Field("BeginningMoveSmallStick", &T::BeginningMoveSmallStick));
    }
};

struct PlayerUpgrade {
    int Level = 0;           // a fame level
    int NumberNextLevel = 0; // experience needed at that level to reach the next one

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Level", &PlayerUpgrade::Level),
                               engine::Field("NumberNextLevel", &PlayerUpgrade::NumberNextLevel));
    }
    bool operator==(const PlayerUpgrade&) const = default;
};

class GameData : public ConfigurationAsset {
public:
    CameraData cameraData() const { return _cameraData; }
    float FoldingScreenSpeed() const { return _foldingScreenSpeed; }
    float DelayBeforeTransitionLevels() const { return _delayBeforeTransitionLevels; }
    JoystickData joystickData() const { return _joystickData; }
    const std::vector<PlayerUpgrade>& playerUpgrades() const { return _playerUpgrades; }

    // The first row of that fame level; the last row when no row has it. An empty table is
    // an InvalidOperationException.
    PlayerUpgrade GetPlayerUpgrade(int level) const;

    static GameData FromJson(const engine::JsonValue& json);

    static constexpr auto Fields() {
        using T = GameData;
        return std::make_tuple(engine::Field("_cameraData", &T::_cameraData),
                               engine::Field("_foldingScreenSpeed", &T::_foldingScreenSpeed),
                               engine::Field("_delayBeforeTransitionLevels", &T::_delayBeforeTransitionLevels),
                               engine::Field("_playerUpgrades", &T::_playerUpgrades),
                               engine::Field("_joystickData", &T::_joystickData));
    }

private:
    CameraData _cameraData;
    float _foldingScreenSpeed = 0.0f;
    float _delayBeforeTransitionLevels = 0.0f;
    std::vector<PlayerUpgrade> _playerUpgrades;
    JoystickData _joystickData;
};

} // namespace Data
