/*
 * Turns the running game into report lines by comparing it, look after look, with kept snapshots,
 * and separately describes the save files. Observe runs the observers in a fixed order; those that
 * need a controller wait until it is ready, and the first look at the tutorial, the benches or the
 * player only fills the snapshot. ObserveProgress reads the player snapshot, so it has to run
 * after ObservePlayer to show this frame's coins and level. SummariseSaves shares none of that
 * state: it parses four files in turn, and one that cannot be read costs a single line without
 * stopping the rest.
 */
#include "game/Milestones.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "arena/battle/BattleController.h"
#include "core/roles/PlayerRoles.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Errors.h"
#include "engine/storage/Json.h"
#include "engine/storage/Storage.h"
#include "square/level/LevelController.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"
#include "tutorial/TutorialController.h"

namespace Game {

namespace {

using Managers::Interfaces::IGameplayManager;

// "1 coin", "0 coins", "12 coins".
template <class Count>
std::string Coins(Count count) {
    return fmt::format("{} {}", count, count == 1 ? "coin" : "coins");
}

// Null stands both for a game client that does not exist yet and for one without a gameplay
// manager. The pointer is looked up at every call and never kept, so no observer holds one from an
// earlier look.
const IGameplayManager* Gameplay() {
    if (!Managers::GameClient::Exists()) return nullptr;
    try {
        return &Managers::GameClient::Get<IGameplayManager>();
    } catch (const engine::KeyNotFoundException&) {
        return nullptr;
    }
}

// The controller of type T once it reports ready, else nullptr.
template <class T>
const T* Ready(const IGameplayManager* gameplay) {
    // Passing null through lets callers write Ready<T>(Gameplay()) without a check of their own.
    if (gameplay == nullptr) return nullptr;
    const T* controller = gameplay->GetController<T>();
    // A controller that exists but is not initialised counts as absent. Otherwise its values from
    // before initialisation would become the starting point, and whatever it loads afterwards
    // would be reported as news.
    return controller != nullptr && controller->IsInit() ? controller : nullptr;
}

} // namespace

std::string FormatPlayTime(double seconds) {
    // The negated test also catches NaN, which `seconds <= 0.0` would let through to the integer
    // cast below.
    if (!(seconds > 0.0)) seconds = 0.0;
    // All three parts come from one whole number of tenths, rounded down, so the seconds can never
    // read 60: 59.97 gives 599 tenths and "0:59.9". For 62.5 there are 625 tenths: 625 / 600 is 1
    // minute, 62 % 60 is 2 seconds and 625 % 10 is 5, hence "1:02.5".
    const auto tenths = static_cast<std::int64_t>(std::floor(seconds * 10.0));
    return fmt::format("{}:{:02}.{}", tenths / 600, (tenths / 10) % 60, tenths % 10);
}

std::vector<std::string> Milestones::Observe() {
    // The observers all append to this one vector, so the lines of a frame come out in the order
    // of the calls; a frame without news returns it empty.
    std::vector<std::string> out;
    ObserveState(out);
    ObserveTutorial(out);
    ObserveBenches(out);
    ObservePlayer(out);
    ObserveBattle(out);
    ObserveProgress(out);
    return out;
}

void Milestones::Add(std::vector<std::string>& out, const std::string& text) {
    const engine::Engine& engine = _session->engine();
    std::string line = fmt::format("{} (frame {}): {}", FormatPlayTime(engine.timeState().unscaledTime),
                                   engine.timeState().frameCount, text);
    // The history takes a copy before the line is moved into `out`; the other way round it would
    // store a moved-from string.
    _lines.push_back(line);
    out.push_back(std::move(line));
}

void Milestones::ObserveState(std::vector<std::string>& out) {
    const std::optional<Enumerators::AppState> state = CurrentAppState();
    // Unknown is skipped without touching _state, so passing through it and back to the same state
    // gives no second line. An empty _state differs from every real state, so the first known one
    // is reported.
    if (!state || *state == Enumerators::AppState::Unknown || state == _state) return;
    _state = state;
    Add(out, "application state " + Enumerators::ToString(*state));
}

void Milestones::ObserveTutorial(std::vector<std::string>& out) {
    const auto* tutorial = Ready<Managers::Controller::TutorialController>(Gameplay());
    if (tutorial == nullptr || !tutorial->Record()) return;
    const std::vector<Data::StepTutorial>& rows = tutorial->Record()->Steps;
    // The kept snapshot is compared and updated in place: a frame without news allocates
    // nothing. Rows the snapshot lacks count as not completed before.
    if (!_tutorialSteps) {
        _tutorialSteps.emplace();
        for (const Data::StepTutorial& row : rows) _tutorialSteps->push_back(row.completed);
        // The finished flag belongs to the starting point too; without it a tutorial that was
        // already over at the first look would be announced as just finished.
        _tutorialFinished = tutorial->IsFinished();
        return;
    }
    // Keeps the snapshot as long as the rows, so that the indexing below stays in range when their
    // number changes.
    _tutorialSteps->resize(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The flag follows the row both ways: a row that is set back to not completed clears it,
        // and completing that row again gives a new line.
        if (rows[i].completed && !(*_tutorialSteps)[i])
            Add(out, "tutorial step " + Enumerators::ToString(rows[i].name) + " completed");
        (*_tutorialSteps)[i] = rows[i].completed;
    }
    // Checked after the rows, so the line of the last step comes before the one for the end.
    if (tutorial->IsFinished() && !_tutorialFinished) Add(out, "tutorial finished");
    _tutorialFinished = tutorial->IsFinished();
}

void Milestones::ObserveBenches(std::vector<std::string>& out) {
    const IGameplayManager* gameplay = Gameplay();
    const auto* level = Ready<Managers::Controller::LevelController>(gameplay);
    if (level == nullptr || !level->LevelRecord()) return;
    const std::vector<Data::BenchData>& rows = level->LevelRecord()->Benches;
    // As for the tutorial: compared in place; a snapshot of another length starts anew.
    if (!_benches || _benches->size() != rows.size()) {
        // emplace also replaces an existing snapshot, so a purchase seen in the same look as a
        // change in the number of rows gives no line.
        _benches.emplace();
        for (const Data::BenchData& bench : rows) _benches->emplace_back(bench.name, bench.isActivation);
        return;
    }
    // The player is optional here: while it is not ready, the purchase is still reported, only
    // without the coins.
    const auto* player = Ready<Managers::Controller::PlayerController>(gameplay);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].isActivation && !(*_benches)[i].second) {
            std::string text = "bought " + Enumerators::ToString(rows[i].name);
            // The coins come from the controller, not from _player, because ObservePlayer runs
            // later in the same look and _player still holds the coins from before the purchase.
            if (player != nullptr) text += ", " + Coins(player->CurrentCoin()) + " left";
            Add(out, text);
        }
        (*_benches)[i] = {rows[i].name, rows[i].isActivation};
    }
}

void Milestones::ObservePlayer(std::vector<std::string>& out) {
    const auto* controller = Ready<Managers::Controller::PlayerController>(Gameplay());
    if (controller == nullptr) return;
    // The values are matched to the fields of Player by position, and all of them are int, so a
    // changed field order there must be repeated here; the compiler would not notice a swap.
    const Player now{controller->CurrentCoin(),   controller->FameLevel(),         controller->PlayerAttack(),
                     controller->PlayerDefense(), controller->PlayerAddedHealth(), controller->IdModelSword(),
                     controller->IdModelShield()};
    if (_player) {
        const Player& before = *_player;
        const std::pair<const char*, std::pair<int, int>> upgrades[] = {
            {"attack", {before.attack, now.attack}},
            {"defense", {before.defense, now.defense}},
            {"health", {before.addedHealth, now.addedHealth}},
        };
        // Only growth counts, and the line follows the value, not what raised it. Attack going
        // from 2 to 4 between two looks is one line, "gym upgrade: attack 4 (+2)".
        for (const auto& [name, values] : upgrades)
            if (values.second > values.first)
                Add(out, fmt::format("gym upgrade: {} {} (+{})", name, values.second, values.second - values.first));
        // Models are compared for any difference, not for growth: going from model 2 back to model
        // 1 is news as well.
        if (now.sword != before.sword) Add(out, fmt::format("new sword: model {}", now.sword));
        if (now.shield != before.shield) Add(out, fmt::format("new shield: model {}", now.shield));
        if (now.level > before.level) Add(out, fmt::format("level up: level {}", now.level));
    }
    _player = now;
}

void Milestones::ObserveBattle(std::vector<std::string>& out) {
    const IGameplayManager* gameplay = Gameplay();
    const auto* battle = Ready<Managers::Controller::BattleController>(gameplay);
    const auto* npc = Ready<Managers::Controller::NPCController>(gameplay);
    if (battle == nullptr || npc == nullptr) return;
    if (battle->IsBattle()) {
        // Taken once, at the first look that finds a battle, so the closing line names this
        // opponent even if the NPC controller has moved on to another by then.
        if (!_duel) _duel = Duel{npc->FightName(), npc->FightIdNPC()};
        return;
    }
    if (!_duel) return;
    const auto* player = Ready<Managers::Controller::PlayerController>(gameplay);
    const auto* fighter = player != nullptr ? player->GetPresenter<Managers::Interfaces::IPlayerFighter>() : nullptr;
    // Read at the first look after the battle has ended. Without a player or fighter the
    // value-initialised state stands in, and any state other than Win or Lose reads "ended".
    const Enumerators::FighterState state = fighter != nullptr ? fighter->CurrentState() : Enumerators::FighterState{};
    const char* result = state == Enumerators::FighterState::Win    ? "won"
                         : state == Enumerators::FighterState::Lose ? "lost"
                                                                    : "ended";
    Add(out, fmt::format("duel {} against {} (opponent {})", result, _duel->opponent, _duel->opponentId));
    // Emptying _duel makes the end reported once and lets the next battle record its own opponent.
    _duel.reset();
}

void Milestones::ObserveProgress(std::vector<std::string>& out) {
    const double played = _session->engine().timeState().unscaledTime;
    // The loop below moves the mark past the time played, so a long gap gives one line, not
    // several: at 185 seconds with the mark at 60 it goes to 120, 180 and then 240.
    if (played < _nextProgress) return;
    while (_nextProgress <= played) _nextProgress += ProgressInterval;
    std::string text = "progress: " + FormatPlayTime(played) + " played";
    if (_player) text += ", " + Coins(_player->coins) + fmt::format(", level {}", _player->level);
    Add(out, text);
}

// ---- the summary of the saves -------------------------------------------------------------

namespace {

// The half saved in `name`, or the line saying why there is none.
template <class Half>
std::optional<Half> ReadHalf(const std::filesystem::path& dataDir, std::string_view name,
                             std::vector<std::string>& lines) {
    const std::filesystem::path path = dataDir / name;
    if (!engine::File::Exists(path)) {
        lines.push_back(fmt::format("save {}: none", name));
        return std::nullopt;
    }
    try {
        // Reading and parsing both sit inside the try, so a standard exception from either becomes
        // an "unreadable" line and the summary goes on.
        return engine::Deserialize<Half>(engine::File::ReadAllText(path, engine::File::MaxSaveFileBytes));
    } catch (const std::exception& error) {
        lines.push_back(fmt::format("save {}: unreadable: {}", name, error.what()));
        return std::nullopt;
    }
}

} // namespace

std::vector<std::string> SummariseSaves(const std::filesystem::path& dataDir, const StorageNames& storageNames) {
    std::vector<std::string> lines;
    if (auto tutorial = ReadHalf<Data::TutorialDataJson>(dataDir, "TutorialDataJson", lines)) {
        std::string done;
        int completed = 0;
        for (const Data::StepTutorial& row : tutorial->Steps) {
            if (!row.completed) continue;
            ++completed;
            // The first name brings the colon and later ones a comma, so two completed steps read
            // "completed: A, B", and none leaves nothing trailing after "completed".
            done += (done.empty() ? ": " : ", ") + Enumerators::ToString(row.name);
        }
        lines.push_back(
            fmt::format("save: tutorial {} of {} steps completed{}", completed, tutorial->Steps.size(), done));
    }
    if (auto player = ReadHalf<Data::PlayerDataJson>(dataDir, "PlayerDataJson", lines)) {
        lines.push_back(fmt::format("save: {}, level {} ({} experience towards the next)",
                                    Coins(player->PlayerCurrentCoin), player->FameLevel, player->NumberNextFameLevel));
        lines.push_back(fmt::format("save: sword model {}, shield model {}; attack +{}, defense +{}, health +{}",
                                    player->IdModelSword, player->IdModelShield, player->Attack, player->Defense,
                                    player->AddedHealth));
    }
    if (auto npc = ReadHalf<Data::NPCDataJson>(dataDir, "NPCDataJson", lines))
        lines.push_back(fmt::format("save: next opponent {} (opponent {})", npc->Name, npc->IdNPC));
    if (auto level = ReadHalf<Data::LevelDataJson>(dataDir, "LevelDataJson", lines)) {
        std::string bought;
        for (const Data::BenchDataJson& bench : level->BenchData)
            if (bench.isActivation)
                bought += (bought.empty() ? "" : ", ") +
                          Enumerators::ToString(static_cast<Enumerators::InteractiveObjectName>(bench.idName));
        lines.push_back("save: bought " + (bought.empty() ? std::string("nothing") : bought));
        for (const Data::ReceptacleDataJson& row : level->ReceptacleData) {
            // The stock is the number of entries in idMod, so a row without entries is still
            // listed, with 0.
            const auto named = storageNames.find(row.id);
            lines.push_back(fmt::format("save: stock {}: {}", named != storageNames.end() ? named->second : row.id,
                                        row.idMod.size()));
        }
    }
    return lines;
}

} // namespace Game
