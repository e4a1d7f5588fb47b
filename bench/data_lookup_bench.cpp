// Cost of handing a configuration asset out by type. Every controller, presenter and popup
// asks the data manager for its assets, some of them often; the type test is made once per
// asset type and remembered, so a look-up costs a hash probe whatever the asset's place in
// the list, also for a type that has no asset.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/services/GameDataManager.h"
#include "data/assets/BattleData.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ColorNPC.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"

namespace {

// An engine with the ten configuration assets (empty ones: only their types matter here)
// and a started data manager.
struct StartedManager {
    StartedManager() {
        const auto assets = std::filesystem::temp_directory_path() / "gladiator-bench-assets";
        std::filesystem::create_directories(assets);
        for (const std::string_view key : Data::AssetKeys::LoadOrder) {
            std::ofstream(assets / (std::string(key) + ".json")) << "{}";
        }
        engine::EngineOptions options;
        options.dataPath = std::filesystem::temp_directory_path() / "gladiator-bench-data";
        engine = std::make_unique<engine::Engine>(options);
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(assets);
        Data::RegisterConfigurationAssets(catalogue);
        engine::task::Task<> init = manager.Init();
        engine->RunUntil([&] { return init.IsCompleted(); }, 120);
        init.GetResult();
    }

    engine::ScopedLogCapture log;
    std::unique_ptr<engine::Engine> engine;
    Managers::GameDataManager manager;
};

void BM_FirstAssetOfTheList(benchmark::State& state) {
    StartedManager started;
    for (auto _ : state)
        benchmark::DoNotOptimize(started.manager.GetDataScriptable<Data::ProductCharacteristicsData>());
}
BENCHMARK(BM_FirstAssetOfTheList);

void BM_LastAssetOfTheList(benchmark::State& state) {
    StartedManager started;
    for (auto _ : state) benchmark::DoNotOptimize(started.manager.GetDataScriptable<Data::ColorNPC>());
}
BENCHMARK(BM_LastAssetOfTheList);

void BM_TypeWithoutAnAsset(benchmark::State& state) {
    StartedManager started;
    for (auto _ : state)
        benchmark::DoNotOptimize(started.manager.GetDataScriptable<Data::CharacteristicDataStanding>());
}
BENCHMARK(BM_TypeWithoutAnAsset);

} // namespace

BENCHMARK_MAIN();
