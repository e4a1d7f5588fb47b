/*
 * Gives tests a game client whose two services record calls instead of doing the game's work. A
 * test owns one Journal and hands it to TestClient, which passes the same reference to both
 * services, so lines from the two interleave in call order. The journal has to outlive the client,
 * because the services keep references to it. A test can make start-up fail by passing an error
 * text for the data service.
 */
#pragma once
// Services of the entry component's tests: a data manager and a gameplay manager that
// write what is asked of them into a journal, registered through the game client's
// interfaces in place of the game's own services.

#include <memory>
#include <string>
#include <vector>

#include "common/Enumerators.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/services/IService.h"
#include "data/assets/GameData.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Tasks.h"

namespace mainapptest {

// Saves are counted apart from the lines, so a save never disturbs an expected sequence of lines.
struct Journal {
    std::vector<std::string> lines;
    int saves = 0;
};

// Holds one GameData asset with the given folding-screen speed; its Init fails with
// `initError` when one is given.
class TestDataManager final : public Managers::Interfaces::IService, public Managers::Interfaces::IGameDataManager {
public:
    TestDataManager(Journal& journal, float foldingScreenSpeed, std::string initError = {})
        : _journal(journal), _initError(std::move(initError)) {
        // The asset goes through FromJson with this single key, so FromJson has to accept a
        // document that lacks the other settings.
        engine::JsonValue json;
        json["_foldingScreenSpeed"] = foldingScreenSpeed;
        _gameData = std::make_shared<Data::GameData>(Data::GameData::FromJson(json));
    }

    engine::task::Task<> Init() override {
        // Written before the possible throw, so a failed start still leaves its line in the
        // journal.
        _journal.lines.push_back("data init");
        // Init is a plain function, not a coroutine, so the exception leaves the call itself and
        // is not stored in the returned task.
        if (!_initError.empty()) throw engine::InvalidOperationException(_initError);
        return engine::task::CompletedTask();
    }
    void Dispose() override { _journal.lines.push_back("data dispose"); }
    void SaveDataClients() override { ++_journal.saves; }

protected:
    std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index, AssetTest isInstance) override {
        // The requested type index is ignored; the predicate alone decides, and a request for
        // another asset type yields nullptr.
        return isInstance(*_gameData) ? _gameData : nullptr;
    }
    std::shared_ptr<Managers::Interfaces::IData> RegisterRecord(Managers::Interfaces::IDataClient&,
                                                                const Managers::RecordType&) override {
        throw engine::InvalidOperationException("The entry component's tests register no records.");
    }

private:
    Journal& _journal;
    std::string _initError;
    std::shared_ptr<Data::GameData> _gameData;
};

class TestGameplayManager final : public Managers::Interfaces::IGameplayManager {
public:
    explicit TestGameplayManager(Journal& journal) : _journal(journal) {}

    engine::task::Task<> Init() override {
        _journal.lines.push_back("gameplay init");
        return engine::task::CompletedTask();
    }
    void Dispose() override { _journal.lines.push_back("gameplay dispose"); }

    Enumerators::AppState CurrentState() const override { return _state; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { return engine::task::CompletedTask(); }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    // Journals a switch even when the state stays the same, and writes the line before
    // CurrentState() changes from its initial Unknown.
    void ChangeAppState(Enumerators::AppState stateTo) override {
        _journal.lines.push_back("switch to " + Enumerators::ToString(stateTo));
        _state = stateTo;
    }
    std::vector<Managers::Interfaces::IController*> Controllers() const override { return {}; }

private:
    Journal& _journal;
    Enumerators::AppState _state = Enumerators::AppState::Unknown;
};

class TestClient final : public Managers::GameClient {
public:
    // The base is built with its WithoutServices tag, so the two services added here are the ones
    // registered by this constructor.
    TestClient(Journal& journal, float foldingScreenSpeed, std::string dataInitError = {})
        : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(
            std::make_shared<TestDataManager>(journal, foldingScreenSpeed, std::move(dataInitError)));
        AddService<Managers::Interfaces::IGameplayManager>(std::make_shared<TestGameplayManager>(journal));
    }
};

// The object of that name in the tree below `root` (inactive ones included), or nullptr.
inline engine::GameObject* FindInTree(engine::GameObject& root, std::string_view name) {
    // The search is depth first and tests a node before its children, so with duplicate names the
    // first match in that order wins.
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children())
        if (engine::GameObject* found = FindInTree(child->gameObject(), name)) return found;
    return nullptr;
}

} // namespace mainapptest
