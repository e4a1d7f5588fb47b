#pragma once
// Milestones: the moments of a run a player cares about, one line each, for the executable's
// report. Observe is called after every frame of a Session; it only reads the running game
// (the gameplay manager's state, the controllers' read-outs and records) and never changes
// what the game does.
//
// The lines, each led by the time played and the frame ("1:02.5 (frame 3751): ..."):
// - "application state InGameSquare" / "... InGameArena" at every change of state;
// - "tutorial step <Step> completed" for every tutorial row that becomes completed, and
//   "tutorial finished" when the tutorial ends;
// - "bought <Bench>, <n> coins left" when a workbench or gym apparatus row becomes bought;
// - "gym upgrade: attack 3 (+1)" (attack, defense, health) when a characteristic grows;
// - "new sword: model 2" / "new shield: model 1" when the equipped model changes;
// - "duel won against <Name> (opponent <n>)" / "duel lost against <Name> (opponent <n>)"
//   when a duel ends;
// - "level up: level <n>" when the fame level grows;
// - "progress: <time> played, <n> coins, level <n>" every ProgressInterval seconds of play.
// What a part of the game holds when it first reports ready (a loaded save, say) is its
// starting point and gives no line.
//
// SummariseSaves reads the save files of a data folder after the run (the files, not the
// running game) and describes them: tutorial steps completed, coins, level, equipment,
// characteristics, the benches bought and the stock of every storage row.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "game/Session.h"

namespace Game {

class Milestones {
public:
    // Seconds of play between two progress lines.
    static constexpr double ProgressInterval = 60.0;

    explicit Milestones(const Session& session) : _session(&session) {}

    // Looks at the game after a frame: the lines of what happened since the last look.
    std::vector<std::string> Observe();

    // Every line given so far.
    const std::vector<std::string>& lines() const noexcept { return _lines; }

private:
    struct Player {
        int coins = 0;
        int level = 0;
        int attack = 0;
        int defense = 0;
        int addedHealth = 0;
        int sword = 0;
        int shield = 0;
    };
    struct Duel {
        std::string opponent;
        int opponentId = 0;
    };

    void Add(std::vector<std::string>& out, const std::string& text);
    void ObserveState(std::vector<std::string>& out);
    void ObserveTutorial(std::vector<std::string>& out);
    void ObservePlayer(std::vector<std::string>& out);
    void ObserveBenches(std::vector<std::string>& out);
    void ObserveBattle(std::vector<std::string>& out);
    void ObserveProgress(std::vector<std::string>& out);

    const Session* _session;
    std::vector<std::string> _lines;
    std::optional<Enumerators::AppState> _state;
    std::optional<std::vector<bool>> _tutorialSteps;
    bool _tutorialFinished = false;
    std::optional<Player> _player;
    std::optional<std::vector<std::pair<Enumerators::InteractiveObjectName, bool>>> _benches;
    std::optional<Duel> _duel; // the duel under way
    double _nextProgress = ProgressInterval;
};

// Names of the storage rows of the level save, by storage id, for the summary; a row whose
// id is not named is described by its id.
using StorageNames = std::map<std::string, std::string, std::less<>>;

// The lines describing the save files in `dataDir`; a missing file or one that cannot be
// read is described as such.
std::vector<std::string> SummariseSaves(const std::filesystem::path& dataDir, const StorageNames& storageNames);

// "1:02.5": minutes and seconds to a tenth.
std::string FormatPlayTime(double seconds);

} // namespace Game
