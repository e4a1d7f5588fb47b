#pragma once
// What the replay, determinism and kill tests share: a run of the real game through
// Game::Session, the short first purchase they record (the gladiator walks to the sword
// bench's purchase spot and buys it), and the files of a data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SteeringInput.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/input/InputRecording.h"
#include "game/Session.h"
#include "square/level/LevelController.h"
#include "square/spots/WorkbenchPurchaseView.h"

namespace gametest {

inline const std::filesystem::path ContentDir = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content";
// The committed recording of the first purchase (see RecordFirstPurchase).
inline const std::filesystem::path FirstPurchaseRecording =
    std::filesystem::path(GLADIATOR_SOURCE_DIR) / "tests" / "game" / "recordings" / "first-purchase.rec";

inline Game::SessionOptions OptionsFor(const std::filesystem::path& dataDir, std::uint64_t seed = 0) {
    Game::SessionOptions options;
    options.dataDir = dataDir;
    options.contentDir = ContentDir;
    options.seed = seed;
    return options;
}

// Steps until the predicate holds after a frame; false when it did not within maxFrames.
inline bool StepUntil(Game::Session& session, const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        session.Step();
    }
    return predicate();
}

inline Managers::Controller::LevelController* Level() {
    if (!Managers::GameClient::Exists()) return nullptr;
    auto* level = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                      .GetController<Managers::Controller::LevelController>();
    return level != nullptr && level->IsInit() ? level : nullptr;
}

inline bool SwordBenchBought() {
    auto* level = Level();
    return level != nullptr && level->BenchIsActivation(Enumerators::InteractiveObjectName::WorkbenchSword);
}

// The square is shown (its switch completed, the folding screen gone) and the tutorial has
// set its step up.
inline bool OnTheSquare(const Game::Session& session) {
    return session.State() == Enumerators::AppState::InGameSquare && session.TutorialStatus() != "" &&
           Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().SquareCompletions() > 0 &&
           SteeringInput::GladiatorPosition().has_value();
}

// Plays the first purchase live from a new game in `dataDir`: up to the square, a walk to
// the sword bench's purchase spot, a stay until it is bought, two seconds more, then the quit.
// Returns the input of every frame, the quit's included.
inline std::vector<engine::InputFrame> RecordFirstPurchase(const std::filesystem::path& dataDir,
                                                           std::uint64_t seed = 0) {
    auto steering = std::make_shared<SteeringInput>();
    auto recorder = std::make_shared<engine::InputRecorder>(steering);
    Game::Session session(OptionsFor(dataDir, seed), recorder);
    EXPECT_TRUE(StepUntil(
        session, [&] { return OnTheSquare(session); }, 1200))
        << "the game reaches the square";
    steering->WalkTo(Level()->GetPurchase(Enumerators::InteractiveObjectName::WorkbenchSword).transform().position());
    EXPECT_TRUE(StepUntil(session, SwordBenchBought, 1800)) << "the walk buys the sword bench";
    for (int i = 0; i < 120; ++i) session.Step();
    session.Quit();
    return recorder->frames();
}

// Replays `frames` from a new game in `dataDir` (one frame each, the last one the quit's).
inline void Replay(const std::filesystem::path& dataDir, const std::vector<engine::InputFrame>& frames,
                   std::uint64_t seed = 0) {
    Game::Session session(OptionsFor(dataDir, seed), std::make_shared<engine::RecordedInputSource>(frames));
    while (session.frames() + 1 < static_cast<int>(frames.size())) session.Step();
    session.Quit();
}

// Every regular file of a folder, by name, with its bytes.
inline std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// The four save files and the preferences file that holds the saves' version mark.
inline const std::vector<std::string>& SaveFileNames() {
    static const std::vector<std::string> names = {"TutorialDataJson", "LevelDataJson", "PlayerDataJson", "NPCDataJson",
                                                   "preferences.json"};
    return names;
}

} // namespace gametest
