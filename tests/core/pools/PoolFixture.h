#pragma once
// A fixture for the object pools: a run whose game client holds a data manager that hands
// out a PoolData asset of the test's rows, and a gameplay manager whose only controller is
// the PoolController under test. The pooled objects' templates are the game's content,
// plus "MarkerFighter" (a bare object) and "CFXRHitARed" (an object with a particle
// system) for the cases the game's rows never meet.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/PoolTemplates.h"
#include "core/pools/PoolController.h"
#include "core/resources/ResourceLoader.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/PoolData.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/task/Tasks.h"
#include "support/EngineFixture.h"

namespace pooltest {

using Enumerators::NamePrefabAddressable;
using Managers::Controller::PoolController;

class FakeDataManager final : public Managers::Interfaces::IService, public Managers::Interfaces::IGameDataManager {
public:
    std::shared_ptr<Data::PoolData> poolData = std::make_shared<Data::PoolData>();

    engine::task::Task<> Init() override { return engine::task::CompletedTask(); }
    void Dispose() override {}
    void SaveDataClients() override {}

protected:
    std::shared_ptr<Data::ConfigurationAsset> FindDataScriptable(std::type_index, AssetTest isInstance) override {
        if (poolData && isInstance(*poolData)) return poolData;
        return nullptr;
    }
    std::shared_ptr<Managers::Interfaces::IData> RegisterRecord(Managers::Interfaces::IDataClient&,
                                                                const Managers::RecordType&) override {
        throw engine::InvalidOperationException("The pool tests register no data clients.");
    }
};

class FakeGameplayManager final : public Managers::Interfaces::IGameplayManager {
public:
    std::shared_ptr<PoolController> pool = std::make_shared<PoolController>();

    engine::task::Task<> Init() override { return engine::task::CompletedTask(); }
    void Dispose() override {}
    Enumerators::AppState CurrentState() const override { return Enumerators::AppState::Unknown; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { return engine::task::CompletedTask(); }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    void ChangeAppState(Enumerators::AppState) override {}

    std::vector<Managers::Interfaces::IController*> Controllers() const override { return {pool.get()}; }
};

class TestClient final : public Managers::GameClient {
public:
    TestClient(std::shared_ptr<FakeDataManager> data, std::shared_ptr<FakeGameplayManager> gameplay)
        : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameDataManager>(std::move(data));
        AddService<Managers::Interfaces::IGameplayManager>(std::move(gameplay));
    }
};

// Frames after which a template asked for now has arrived: locating the key and loading the
// asset take a frame each, and each wait resumes at the next frame's task update stage.
inline constexpr int kLoadFrames = 6;

inline Data::PoolObj Row(NamePrefabAddressable key, int count, std::string section, std::string className = {},
                         int minimalAmount = 0, int createAdditional = 0) {
    Data::PoolObj row;
    row.TypePoolItem = std::move(className);
    row.NamePrefab = key;
    row.Count = count;
    row.NameSection = std::move(section);
    row.MinimalAmount = minimalAmount;
    row.CreateAdditional = createAdditional;
    return row;
}

class PoolTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::ResourceCatalogue& catalogue = engine::ResourceCatalogue::Current();
        Content::RegisterPoolTemplates(catalogue);
        catalogue.RegisterPrefab("MarkerFighter",
                                 [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
                                     return w.CreateGameObject("Marker", parent);
                                 });
        catalogue.RegisterPrefab("CFXRHitARed", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& effect = w.CreateGameObject("HitRed", parent);
            effect.AddComponent<engine::ParticleSystem>(1.0f, false);
            return effect;
        });
        engine::task::Task<> init = Tools::ResourceLoader::Init();
        RunUntil([&] { return init.IsCompleted(); });
        init.GetResult();
        Managers::GameClient::Install(std::make_unique<TestClient>(_data, _gameplay));
    }

    PoolController& pool() { return *_gameplay->pool; }

    // Init of the pool controller with these rows.
    void StartPools(std::vector<Data::PoolObj> rows) {
        _data->poolData->PoolObjs = std::move(rows);
        pool().Init();
    }
    // StartPools, then frames until the pools are ready.
    void FillPools(std::vector<Data::PoolObj> rows) {
        StartPools(std::move(rows));
        RunUntil([&] { return pool().IsInit(); }, 30);
    }

    engine::Transform* PoolRoot() {
        engine::GameObject* root = world().Find("[Pool]");
        return root ? &root->transform() : nullptr;
    }
    // The section "[name]" under "[Pool]", or nullptr.
    engine::Transform* Section(const std::string& name) {
        engine::Transform* root = PoolRoot();
        return root ? root->Find("[" + name + "]") : nullptr;
    }
    // Objects under the section "[name]".
    std::size_t SectionSize(const std::string& name) {
        engine::Transform* section = Section(name);
        return section ? section->childCount() : 0;
    }

    std::shared_ptr<FakeDataManager> _data = std::make_shared<FakeDataManager>();
    std::shared_ptr<FakeGameplayManager> _gameplay = std::make_shared<FakeGameplayManager>();
};

} // namespace pooltest
