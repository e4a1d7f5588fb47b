#pragma once
// The fixture of the data manager's tests: the content's configuration assets, a manager,
// the four data clients registered as the gameplay manager registers them, and raw access
// to the files of the data directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/services/GameDataManager.h"
#include "data/assets/CharacteristicData.h"
#include "data/assets/ConfigurationAssetKeys.h"
#include "data/records/LevelData.h"
#include "data/records/NPCData.h"
#include "data/records/PlayerData.h"
#include "data/records/TutorialData.h"
#include "engine/loop/Application.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/storage/IntPreferences.h"
#include "engine/storage/Json.h"
#include "engine/task/Task.h"
#include "support/EngineFixture.h"

namespace datatests {

inline const std::filesystem::path ContentAssets = std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" / "assets";

// A data client as the controllers are: it keeps the record registration gave it.
template <class T>
class Client : public Data::IDataClient {
public:
    std::shared_ptr<Data::IData> GetData() override { return record; }
    std::shared_ptr<T> record;
};

class SaveFilesTest : public testsupport::EngineTest {
protected:
    SaveFilesTest() { UseContentAssets(); }

    static engine::ResourceCatalogue& catalogue() { return engine::ResourceCatalogue::Current(); }
    static void UseContentAssets() {
        catalogue().SetAssetRoot(ContentAssets);
        Data::RegisterConfigurationAssets(catalogue());
    }

    // Runs the manager's start-up to its end.
    void InitManager(Managers::GameDataManager& target) {
        engine::task::Task<> init = target.Init();
        ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 120));
        init.GetResult();
    }
    void InitManager() { InitManager(manager); }

    // The four clients register as the gameplay manager makes them: tutorial, level, player, NPC.
    void RegisterAll(Managers::GameDataManager& target) {
        tutorial.record = target.Registration<Data::TutorialData>(tutorial);
        level.record = target.Registration<Data::LevelData>(level);
        player.record = target.Registration<Data::PlayerData>(player);
        npc.record = target.Registration<Data::NPCData>(npc);
    }
    void RegisterAll() { RegisterAll(manager); }

    std::filesystem::path FileOf(const std::string& name) const { return dataDir() / name; }

    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(FileOf(name), std::ios::binary | std::ios::trunc) << text;
    }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(FileOf(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static int Mark() { return engine::Application::preferences().GetInt("savesVersion", 0); }
    static void SetMark(int value) { engine::Application::preferences().SetInt("savesVersion", value); }

    // The new-game asset as the designers wrote it.
    static Data::CharacteristicDataStarting StartingAsset() {
        std::ifstream in(ContentAssets / "CharacteristicDataStarting.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return Data::CharacteristicDataStarting::FromJson(engine::ParseJson(text.str()));
    }

    // Sorted names of the entries of the data directory.
    std::vector<std::string> DataDirEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    Managers::GameDataManager manager;
    Client<Data::TutorialData> tutorial;
    Client<Data::LevelData> level;
    Client<Data::PlayerData> player;
    Client<Data::NPCData> npc;
};

} // namespace datatests
