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
    if (gameplay == nullptr) return nullptr;
    const T* controller = gameplay->GetController<T>();
    return controller != nullptr && controller->IsInit() ? controller : nullptr;
}

} // namespace

std::string FormatPlayTime(double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;
    const auto tenths = static_cast<std::int64_t>(std::floor(seconds * 10.0));
    return fmt::format("{}:{:02}.{}", tenths / 600, (tenths / 10) % 60, tenths % 10);
}

std::vector<std::string> Milestones::Observe() {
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
    _lines.push_back(line);
    out.push_back(std::move(line));
}

void Milestones::ObserveState(std::vector<std::string>& out) {
    const std::optional<Enumerators::AppState> state = CurrentAppState();
    if (!state || *state == Enumerators::AppState::Unknown || state == _state) return;
    _state = state;
    Add(out, "application state " + Enumerators::ToString(*state));
}

void Milestones::ObserveTutorial(std::vector<std::string>& out) {
    const auto* tutorial = Ready<Managers::Controller::TutorialController>(Gameplay());
    if (tutorial == nullptr || !tutorial->Record()) return;
    const std::vector<Data::StepTutorial>& rows = tutorial->Record()->Steps;
    std::vector<bool> completed;
    completed.reserve(rows.size());
    for (const Data::StepTutorial& row : rows) completed.push_back(row.completed);
    if (!_tutorialSteps) {
        _tutorialSteps = std::move(completed);
        _tutorialFinished = tutorial->IsFinished();
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (completed[i] && (i >= _tutorialSteps->size() || !(*_tutorialSteps)[i]))
            Add(out, "tutorial step " + Enumerators::ToString(rows[i].name) + " completed");
    *_tutorialSteps = std::move(completed);
    if (tutorial->IsFinished() && !_tutorialFinished) Add(out, "tutorial finished");
    _tutorialFinished = tutorial->IsFinished();
}

void Milestones::ObserveBenches(std::vector<std::string>& out) {
    const IGameplayManager* gameplay = Gameplay();
    const auto* level = Ready<Managers::Controller::LevelController>(gameplay);
    if (level == nullptr || !level->LevelRecord()) return;
    std::vector<std::pair<Enumerators::InteractiveObjectName, bool>> benches;
    for (const Data::BenchData& bench : level->LevelRecord()->Benches)
        benches.emplace_back(bench.name, bench.isActivation);
    if (_benches && _benches->size() == benches.size()) {
        const auto* player = Ready<Managers::Controller::PlayerController>(gameplay);
        for (std::size_t i = 0; i < benches.size(); ++i) {
            if (!benches[i].second || (*_benches)[i].second) continue;
            std::string text = "bought " + Enumerators::ToString(benches[i].first);
            if (player != nullptr) text += fmt::format(", {} coins left", player->CurrentCoin());
            Add(out, text);
        }
    }
    _benches = std::move(benches);
}

void Milestones::ObservePlayer(std::vector<std::string>& out) {
    const auto* controller = Ready<Managers::Controller::PlayerController>(Gameplay());
    if (controller == nullptr) return;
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
        for (const auto& [name, values] : upgrades)
            if (values.second > values.first)
                Add(out, fmt::format("gym upgrade: {} {} (+{})", name, values.second, values.second - values.first));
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
        if (!_duel) _duel = Duel{npc->FightName(), npc->FightIdNPC()};
        return;
    }
    if (!_duel) return;
    const auto* player = Ready<Managers::Controller::PlayerController>(gameplay);
    const auto* fighter = player != nullptr ? player->GetPresenter<Managers::Interfaces::IPlayerFighter>() : nullptr;
    const Enumerators::FighterState state = fighter != nullptr ? fighter->CurrentState() : Enumerators::FighterState{};
    const char* result = state == Enumerators::FighterState::Win    ? "won"
                         : state == Enumerators::FighterState::Lose ? "lost"
                                                                    : "ended";
    Add(out, fmt::format("duel {} against {} (opponent {})", result, _duel->opponent, _duel->opponentId));
    _duel.reset();
}

void Milestones::ObserveProgress(std::vector<std::string>& out) {
    const double played = _session->engine().timeState().unscaledTime;
    if (played < _nextProgress) return;
    while (_nextProgress <= played) _nextProgress += ProgressInterval;
    std::string text = "progress: " + FormatPlayTime(played) + " played";
    if (_player) text += fmt::format(", {} coins, level {}", _player->coins, _player->level);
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
            done += (done.empty() ? ": " : ", ") + Enumerators::ToString(row.name);
        }
        lines.push_back(
            fmt::format("save: tutorial {} of {} steps completed{}", completed, tutorial->Steps.size(), done));
    }
    if (auto player = ReadHalf<Data::PlayerDataJson>(dataDir, "PlayerDataJson", lines)) {
        lines.push_back(fmt::format("save: {} coins, level {} ({} experience towards the next)",
                                    player->PlayerCurrentCoin, player->FameLevel, player->NumberNextFameLevel));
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
            const auto named = storageNames.find(row.id);
            lines.push_back(fmt::format("save: stock {}: {}", named != storageNames.end() ? named->second : row.id,
                                        row.idMod.size()));
        }
    }
    return lines;
}

} // namespace Game
