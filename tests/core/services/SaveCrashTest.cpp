// A game killed with SIGKILL while it saves, again and again at random moments: a child
// process saves in a loop, telling the parent through a pipe which save it starts and which
// it has finished, until the parent kills it. Each start-up afterwards must read every record
// as its last complete save or as the save in progress (never new-game values, never a
// damaged file), and leave no temporary file behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/services/GameDataManager.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "support/EngineFixture.h"

namespace {

const std::filesystem::path ContentAssets = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets";
constexpr std::uint32_t Seed = 20250611;
constexpr int Rounds = 12;
constexpr int LongestLifeMs = 150; // a child lives a random time up to this long

template <class T>
class Client : public Data::IDataClient {
public:
    std::shared_ptr<Data::IData> GetData() override { return record; }
    std::shared_ptr<T> record;
};

// The game's data layer on a data directory: an engine, the manager started, the four
// clients registered.
struct Game {
    explicit Game(const std::filesystem::path& dataDir) : engine(engine::EngineOptions{.dataPath = dataDir}) {
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(ContentAssets);
        Data::RegisterConfigurationAssets(catalogue);
        catalogue.SetCompletionFrames(0);
        engine::task::Task<> init = manager.Init();
        if (!engine.RunUntil([&] { return init.IsCompleted(); }, 100))
            throw std::runtime_error("the manager did not start");
        init.GetResult();
        tutorial.record = manager.Registration<Data::TutorialData>(tutorial);
        level.record = manager.Registration<Data::LevelData>(level);
        player.record = manager.Registration<Data::PlayerData>(player);
        npc.record = manager.Registration<Data::NPCData>(npc);
    }

    // Every record carries `code`, each in its own way.
    void Mark(std::int64_t code) {
        player.record->PlayerCurrentCoin = static_cast<int>(code);
        npc.record->IdNPC = static_cast<int>(code);
        level.record->Benches[0].idProduct = static_cast<std::uint16_t>(code);
        level.record->ReceptacleData = {{"crash", {static_cast<int>(code)}}};
        for (std::size_t k = 0; k < tutorial.record->Steps.size(); ++k)
            tutorial.record->Steps[k].completed = (code >> k) & 1;
    }

    // The code each record carries (the tutorial's only modulo 512), in the order player,
    // NPC, level, tutorial.
    std::vector<std::int64_t> Codes() const {
        std::int64_t steps = 0;
        for (std::size_t k = 0; k < tutorial.record->Steps.size(); ++k)
            if (tutorial.record->Steps[k].completed) steps |= std::int64_t{1} << k;
        const auto& rows = level.record->ReceptacleData;
        return {player.record->PlayerCurrentCoin, npc.record->IdNPC,
                rows.size() == 1 && rows[0].idMod.size() == 1 ? rows[0].idMod[0] : -1, steps};
    }

    engine::Engine engine;
    Managers::GameDataManager manager;
    Client<Data::TutorialData> tutorial;
    Client<Data::LevelData> level;
    Client<Data::PlayerData> player;
    Client<Data::NPCData> npc;
};

bool SameCode(std::size_t record, std::int64_t a, std::int64_t b) {
    return record == 3 ? (a & 511) == (b & 511) : a == b;
}

// What the child reports: a save it starts ('S') or has finished ('D').
struct Report {
    char kind;
    std::int64_t code;
};

[[noreturn]] void SaveForever(const std::filesystem::path& dataDir, int reports, std::int64_t firstCode) {
    try {
        Game game(dataDir);
        for (std::int64_t code = firstCode;; ++code) {
            game.Mark(code);
            Report report{'S', code};
            if (::write(reports, &report, sizeof report) != sizeof report) ::_exit(3);
            game.manager.SaveDataClients();
            report.kind = 'D';
            if (::write(reports, &report, sizeof report) != sizeof report) ::_exit(3);
        }
    } catch (...) {
        const Report failed{'E', 0};
        (void)!::write(reports, &failed, sizeof failed);
        ::_exit(2);
    }
}

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveCrash, AKilledSaveLosesAtMostTheSaveInProgress) {
    testsupport::TempDir dataDir;
    engine::ScopedLogCapture log;
    std::mt19937 random(Seed);
    RecordProperty("seed", static_cast<int>(Seed));

    // A first complete save, so that every later start has progress to lose.
    std::vector<std::int64_t> loaded;
    {
        Game game(dataDir.path());
        game.Mark(1);
        game.manager.SaveDataClients();
        loaded = game.Codes();
    }
    const std::vector<std::string> saveFiles = {"LevelDataJson", "NPCDataJson", "PlayerDataJson", "TutorialDataJson",
                                                "preferences.json"};
    int temporariesLeft = 0;
    int killedInASave = 0;

    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const std::int64_t firstCode = std::int64_t{round} * 100000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(dataDir.path(), pipeEnds[1], firstCode);
        }
        ::close(pipeEnds[1]);
        const int lifeMs = std::uniform_int_distribution<int>(0, LongestLifeMs)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;

        std::optional<std::int64_t> started;
        std::optional<std::int64_t> done;
        Report report{};
        while (::read(pipeEnds[0], &report, sizeof report) == sizeof report) {
            ASSERT_NE(report.kind, 'E') << "the child failed to save";
            (report.kind == 'S' ? started : done) = report.code;
        }
        ::close(pipeEnds[0]);
        if (started && started != done) ++killedInASave;
        for (const auto& name : Entries(dataDir.path()))
            if (name.find(".tmp") != std::string::npos) ++temporariesLeft;

        log.Sink().Clear();
        ::testing::internal::CaptureStdout();
        std::optional<Game> game;
        try {
            game.emplace(dataDir.path());
        } catch (const std::exception& error) {
            ADD_FAILURE() << "start-up failed: " << error.what();
        }
        const std::string console = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(game);
        EXPECT_EQ(console, "") << "no file is damaged";
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_EQ(Entries(dataDir.path()), saveFiles) << "no temporary and no damaged file is left";

        // Each record: the last complete save (of this round, else what the last start read)
        // or the save in progress.
        const std::vector<std::int64_t> codes = game->Codes();
        for (std::size_t record = 0; record < codes.size(); ++record) {
            std::vector<std::int64_t> allowed = {done ? *done : loaded[record]};
            if (started && started != done) allowed.push_back(*started);
            bool match = false;
            for (const std::int64_t code : allowed) match = match || SameCode(record, codes[record], code);
            EXPECT_TRUE(match) << "record " << record << " reads " << codes[record] << ", expected "
                               << ::testing::PrintToString(allowed);
        }
        loaded = codes;
        if (HasFailure()) break;
    }
    RecordProperty("kills_during_a_save", killedInASave);
    RecordProperty("temporaries_left_by_kills", temporariesLeft);
    std::cout << "[ crash    ] " << Rounds << " kills, " << killedInASave << " during a save, " << temporariesLeft
              << " temporaries left behind and removed at start-up\n";
}

} // namespace
