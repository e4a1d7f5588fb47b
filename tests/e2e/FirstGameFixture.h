#pragma once
// The whole game as the executable runs it, for the end-to-end tests: a Game::Session (the
// executable's set-up: the shipped content, the boot scene at build index 0, the default
// seed) on the fixture's temporary data folder, with the scripted player as its input source
// (optionally inside an InputRecorder). After every frame the fixture notes the milestones a
// player cares about, and it reads the save files back after a quit. The log is captured.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/FirstGameScript.h"
#include "e2e/ScriptedPlayer.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecording.h"
#include "game/Session.h"
#include "support/EngineFixture.h"

namespace e2e {

// One line per thing a player notices, in the order it happened.
class MilestoneLog {
public:
    // Compares the game with what was seen after the previous frame.
    void Observe();
    const std::vector<std::string>& lines() const noexcept { return _lines; }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> Matching(const std::string& prefix) const;
    // Coins the customers paid onto the coin tables, and the coins of duels won.
    int coinsPaid() const noexcept { return _coinsPaid; }
    int coinsWon() const noexcept { return _coinsWon; }
    int coinsSpent() const noexcept { return _coinsSpent; }

private:
    void Note(std::string line) { _lines.push_back(std::move(line)); }

    std::vector<std::string> _lines;
    bool _started = false;
    int _state = 0;
    int _tutorialRows = -1;
    bool _tutorialFinished = false;
    std::vector<bool> _benches;
    int _coins = 0;
    int _health = 0;
    int _attack = 0;
    int _defense = 0;
    int _fame = 0;
    int _sword = 0;
    int _shield = 0;
    bool _winShown = false;
    bool _loseShown = false;
    // The products on the racks after the previous frame, with their prices.
    std::vector<std::pair<const void*, int>> _onRacks;
    int _coinsPaid = 0;
    int _coinsWon = 0;
    int _coinsSpent = 0;
};

// The four save files.
inline constexpr const char* SaveFiles[] = {"PlayerDataJson", "NPCDataJson", "LevelDataJson", "TutorialDataJson"};
// The save files in a folder, by name (empty text for a missing one).
std::map<std::string, std::string> SavesIn(const std::filesystem::path& folder);

// The milestones that tell a game's story, without the equipment lines.
std::vector<std::string> Story(const MilestoneLog& log);
// The story of the scripted first game (and of its demo).
const std::vector<std::string>& FirstGameStory();

class FirstGameTest : public ::testing::Test {
protected:
    void TearDown() override { _session.reset(); }

    // Starts the game from build index 0 on the fixture's data folder (saves of an earlier
    // run there are loaded); with `record`, the player's input is recorded.
    void StartGame(bool record = false);
    // Quits as the application does (a quit request and one more frame, in which the game
    // saves) and ends the engine.
    void QuitGame();
    // A game replaying a recording (no scripted player), its milestones noted all the same.
    void StartReplay(std::shared_ptr<engine::InputSource> recording);
    // One frame of the game, then the milestones.
    void Step();

    Game::Session& session() { return *_session; }
    const std::filesystem::path& dataDir() const { return _dataDir.path(); }
    std::vector<std::string> Errors() const { return _log.Errors(); }

    // The saved record of that file name, parsed.
    nlohmann::json ReadSave(const std::string& name) const;

    ScriptedPlayer& player() { return *_player; }
    FirstGameScript& script() { return *_script; }
    MilestoneLog& milestones() { return _milestones; }
    const engine::InputRecorder* recorder() const { return _recorder.get(); }

    // The first game up to the arena, as a newcomer plays it with the tutorial, step by step,
    // asserting each step's completion (used by the tests that go on from there).
    void PlayTutorialUpTo(int completedRows);
    // What the first game goes on with once the tutorial is over: swords sold until the
    // shield workbench can be bought, a few game minutes of trade at both workbenches, a
    // duel won by a practised player and the coins paid meanwhile collected.
    void PlayOnAfterTheTutorial();

    static std::filesystem::path ContentDir() { return std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content"; }
    // The save files the scripted first game wrote when the demo was recorded.
    static std::filesystem::path DemoSavesDir() { return ContentDir() / "demo" / "first-game-saves"; }

private:
    void Start(std::shared_ptr<engine::InputSource> input);

    engine::ScopedLogCapture _log;
    testsupport::TempDir _dataDir;
    std::unique_ptr<Game::Session> _session;
    std::shared_ptr<ScriptedPlayer> _player;
    std::shared_ptr<engine::InputRecorder> _recorder;
    std::unique_ptr<FirstGameScript> _script;
    MilestoneLog _milestones;
};

} // namespace e2e
