// The town square with its customers walking, waiting and buying: the cost of a frame with
// 6, 60 and 600 customers, and the heap allocations per frame, told apart for the stretches
// between purchases and for frames in which a purchase is under way.
//
// The game runs on its own content (the square level, the customer template, the real pool,
// level, NPC, camera, animator and sound controllers, as the customers' tests put them
// together; the player controller is a stand-in that reports ready) over a copy of the game's assets in which the customers' count, the
// shop's capacity (a third of them) and the coin pool are sized for the run. Both workbenches
// are bought; the "player" keeps both racks stocked and takes the coins off the tables, outside
// the counted allocations.
//
// Allocations are counted by replacing the global operator new. Run with `--alloc-sites` to
// print, instead of the benchmarks, the call sites that allocate during frames of the 60
// customer square (needs a build with symbols; the sites are grouped by their three
// innermost game or engine frames).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Content.h"
#include "content/GameScene.h"
#include "core/anim/AnimatorCustom.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolController.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/storage/Json.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/npc/NPCController.h"
#include "square/npc/NPCPresenter.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/ReceptacleObject.h"
#include "square/storage/StorekeeperView.h"
#include "tests/square/npc/NPCStandIns.h"

#include "AllocationSites.h"
#include "BenchSupport.h"
#include "SquareUpkeep.h"

// ---- counting the heap -----------------------------------------------------------------------

namespace {

std::atomic<std::uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::RecordAllocationSite();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    benchsupport::RecordAllocationSite();
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, align, size == 0 ? align : size) != 0) throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// ---- the square ------------------------------------------------------------------------------

using Enumerators::AppState;
using Enumerators::InteractiveObjectName;

using benchsupport::CountingSink;

std::filesystem::path TempFolder(const char* what) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gladiator-bench-" + std::to_string(getpid()) + "-" + what);
    std::filesystem::create_directories(folder);
    return folder;
}

// The game's assets: content/assets of the working directory, else of the folder holding the
// program or one of its parents (a build folder inside the source tree).
std::filesystem::path GameAssets() {
    const std::filesystem::path relative = std::filesystem::path("content") / "assets";
    if (std::filesystem::is_directory(relative)) return std::filesystem::absolute(relative);
    std::error_code error;
    for (std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
         !error && folder.has_relative_path(); folder = folder.parent_path())
        if (std::filesystem::is_directory(folder / relative)) return folder / relative;
    std::fprintf(stderr, "content/assets not found: run from the source folder\n");
    std::abort();
}

// The game's assets with the customers' count, the shop's capacity and the coin pool sized for
// `customers`.
std::filesystem::path TunedAssets(int customers) {
    const std::filesystem::path source = GameAssets();
    const std::filesystem::path copy = TempFolder(("assets" + std::to_string(customers)).c_str());
    std::filesystem::copy(source, copy,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    auto edit = [&copy](const char* file, const std::function<void(engine::JsonValue&)>& change) {
        engine::JsonValue json = engine::JsonValue::parse(std::ifstream(copy / file));
        change(json);
        std::ofstream(copy / file) << json.dump(2);
    };
    edit("CharacteristicDataStanding.json", [customers](engine::JsonValue& json) {
        json["npcData"]["NPCPoolSize"] = customers;
        json["npcData"]["MinimumNumberNPCShop"] = std::max(2, customers / 3);
    });
    edit("PoolData.json", [customers](engine::JsonValue& json) {
        for (auto& row : json["PoolObjs"]) {
            const int key = row["NamePrefab"].get<int>();
            // Coins: every shop customer may be paying the dearest product at once, and the
            // tables hold what the player has not collected yet (up to 40 each).
            if (key == static_cast<int>(Enumerators::NamePrefabAddressable::Coin)) {
                row["Count"] = std::max(row["Count"].get<int>(), 200 + customers * 6);
                row["MinimalAmount"] = 20;
            }
            // Products: the two racks restocked to 9, plus the ones flying into bags.
            if (key == static_cast<int>(Enumerators::NamePrefabAddressable::Sword) ||
                key == static_cast<int>(Enumerators::NamePrefabAddressable::Shield))
                row["Count"] = std::max(row["Count"].get<int>(), 20 + customers / 2);
        }
    });
    return copy;
}

class Square {
public:
    explicit Square(int customers) : _assets(TunedAssets(customers)), _data(TempFolder("data")) {
        engine::EngineOptions options;
        options.seed = 2024;
        options.dataPath = _data;
        _engine = std::make_unique<engine::Engine>(options);
        Content::RegisterAll(*_engine);
        engine::ResourceCatalogue::Current().SetAssetRoot(_assets);
        Managers::GameClient::Install(std::make_unique<testsupport::StandInClient>(npctest::NPCGameplay(true)));
        Content::BuildMainApp(_engine->world());
        for (int frame = 0; frame < 3000 && Gameplay().CurrentState() != AppState::InGameSquare; ++frame)
            _engine->Run(1);
        if (Gameplay().CurrentState() != AppState::InGameSquare) {
            std::fprintf(stderr, "the square did not start: %s\n", log.firstError.c_str());
            std::abort();
        }
        auto& level = Level();
        for (auto name : {InteractiveObjectName::WorkbenchSword, InteractiveObjectName::WorkbenchShield})
            level.ActivationPurchaseInSquare(level.GetPurchase(name));
        _upkeep = std::make_unique<benchsupport::SquareUpkeep>(level, Pool());
    }
    ~Square() {
        _engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_assets, ignored);
        std::filesystem::remove_all(_data, ignored);
    }

    // What the player does between frames: restocks a rack that runs low and takes the coins
    // off a table that holds many.
    void PlayerWork() { _upkeep->Work(); }

    // Whether any customer has a purchase under way.
    bool Buying() const {
        for (const auto& customer : NPC().Customers())
            if (customer->GetView().IsBuying()) return true;
        return false;
    }

    void Frame() { _engine->Run(1); }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static Managers::Controller::NPCController& NPC() {
        return *Gameplay().GetController<Managers::Controller::NPCController>();
    }
    static Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    static Managers::Controller::PoolController& Pool() {
        return *Gameplay().GetController<Managers::Controller::PoolController>();
    }

    CountingSink log;

private:
    std::filesystem::path _assets;
    std::filesystem::path _data;
    engine::ScopedLogSink _sinkScope{log};
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<benchsupport::SquareUpkeep> _upkeep;
};

constexpr int kWarmUpFrames = 90 * 60; // a minute and a half: every customer has been round

// One frame of the square with N customers; allocations counted inside the frame only.
void BM_SquareWithCustomers(benchmark::State& state) {
    const int customers = static_cast<int>(state.range(0));
    Square square(customers);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        square.PlayerWork();
        square.Frame();
    }
    std::uint64_t quietAllocations = 0, quietFrames = 0, busyAllocations = 0, busyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        square.PlayerWork();
        const bool buyingBefore = square.Buying();
        state.ResumeTiming();
        const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
        square.Frame();
        const std::uint64_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
        state.PauseTiming();
        if (buyingBefore || square.Buying()) {
            busyAllocations += allocations;
            ++busyFrames;
        } else {
            quietAllocations += allocations;
            ++quietFrames;
        }
        state.ResumeTiming();
    }
    state.counters["customers"] = customers;
    // Seconds of a frame per customer (printed with its unit prefix, as 2.5u).
    state.counters["time_per_customer"] =
        benchmark::Counter(customers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_between_purchases"] =
        quietFrames == 0 ? -1.0 : static_cast<double>(quietAllocations) / static_cast<double>(quietFrames);
    state.counters["frames_between_purchases"] = static_cast<double>(quietFrames);
    state.counters["allocs_purchase_frames"] =
        busyFrames == 0 ? -1.0 : static_cast<double>(busyAllocations) / static_cast<double>(busyFrames);
    state.counters["log_lines"] = square.log.lines;
}
BENCHMARK(BM_SquareWithCustomers)->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(3000);

// Prints the allocation sites of 1200 frames of the 60 customer square after its warm-up.
int PrintAllocationSites() {
    Square square(60);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        square.PlayerWork();
        square.Frame();
    }
    benchsupport::SiteRecorder recorder(200000);
    benchsupport::g_siteRecorder = &recorder;
    for (int frame = 0; frame < 1200; ++frame) {
        square.PlayerWork();
        recorder.SetOn(true);
        square.Frame();
        recorder.SetOn(false);
    }
    benchsupport::g_siteRecorder = nullptr;
    benchsupport::PrintSites("60 customers", recorder.sites(), 1200);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--alloc-sites") == 0) return PrintAllocationSites();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
