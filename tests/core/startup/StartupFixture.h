#pragma once
// The start-up layer's test fixture: an engine whose built-in resources hold the layer's
// settings as a test writes them (or none), a stand-in game scene at build index 1 (one
// object named "GameSceneMarker") and the game's boot scene at build index 0.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "content/startup/BootScene.h"
#include "core/startup/RecordingSdks.h"
#include "core/startup/UlmokSDKSettings.h"
#include "engine/loop/Engine.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace startuptest {

using Corvane::UlmokSDK::Internal::UlmokSDKSettings;

// The settings file's text: every flag off and every key empty unless set.
class SettingsText {
public:
    SettingsText& Analytics(bool on = true) {
        _analytics = on;
        return *this;
    }
    SettingsText& SocialNetwork(bool on = true) {
        _socialNetwork = on;
        return *this;
    }
    // The studio logo on, with a sprite of 300 x 150 px of that name (none when empty).
    SettingsText& StudioLogo(std::string spriteName) {
        _studioLogo = true;
        _spriteName = std::move(spriteName);
        return *this;
    }
    // Written into every key and id field.
    SettingsText& Keys(std::string key) {
        _key = std::move(key);
        return *this;
    }

    std::string Json() const {
        auto flag = [](bool on) { return on ? "true" : "false"; };
        const std::string k = "\"" + _key + "\"";
        return std::string("{\"Analytics\":") + flag(_analytics) + ",\"analyticsIosGameKey\":" + k +
               ",\"analyticsIosSecretKey\":" + k + ",\"analyticsAndroidGameKey\":" + k +
               ",\"analyticsAndroidSecretKey\":" + k + ",\"SocialNetwork\":" + flag(_socialNetwork) +
               ",\"socialNetworkAppId\":" + k + ",\"socialNetworkClientId\":" + k +
               ",\"StudioLogo\":" + flag(_studioLogo) + ",\"studioLogoSprite\":{\"name\":\"" + _spriteName +
               "\",\"width\":300.0,\"height\":150.0}}";
    }

private:
    bool _analytics = false;
    bool _socialNetwork = false;
    bool _studioLogo = false;
    std::string _key;
    std::string _spriteName;
};

class StartupTest : public testsupport::EngineTest {
protected:
    // Frames of 10 ms, so that waits of the intro land on whole frames.
    void UseFrameDelta(float seconds) {
        engine::EngineOptions options;
        options.frameDelta = seconds;
        ResetEngine(options);
    }

    const std::filesystem::path& AssetRoot() {
        if (_assets.empty()) {
            _assets = dataDir() / "assets";
            std::filesystem::create_directories(_assets / "UlmokSDK");
        }
        return _assets;
    }

    // Registers the settings built-in with this text in its file.
    void RegisterSettings(const std::string& text) {
        std::ofstream(AssetRoot() / "UlmokSDK" / "Settings.json") << text;
        auto& catalogue = engine::ResourceCatalogue::Current();
        catalogue.SetAssetRoot(AssetRoot());
        catalogue.RegisterBuiltin<UlmokSDKSettings>(std::string(UlmokSDKSettings::SETTING_RESOURCES_PATH),
                                                    "UlmokSDK/Settings.json", &UlmokSDKSettings::FromJson);
    }
    void RegisterSettings(const SettingsText& settings) { RegisterSettings(settings.Json()); }

    void RegisterGameScene() {
        engine().scenes().Register(1, "Game", [](engine::Engine& e) { e.world().CreateGameObject("GameSceneMarker"); });
    }
    void RegisterBootScene() {
        engine().scenes().Register(Content::BootSceneIndex, std::string(Content::BootSceneName),
                                   [](engine::Engine& e) { Content::BuildBootScene(e.world()); });
    }
    // Both scenes, the boot scene active.
    void Boot() {
        RegisterGameScene();
        RegisterBootScene();
        engine().scenes().ActivateNow(Content::BootSceneIndex);
    }

    bool InGameScene() { return engine().scenes().activeScene() == 1; }
    // Runs until the game scene has taken over (the intro takes four seconds).
    void RunUntilGameScene() {
        RunUntil([this] { return InGameScene(); }, 2000);
    }

    // Any object of that name, active or not.
    engine::GameObject* Object(std::string_view name) {
        for (engine::GameObject* object : world().AllObjects())
            if (object->name() == name) return object;
        return nullptr;
    }

    std::vector<std::string> LogEntriesAt(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const engine::LogEntry& entry : LogEntries())
            if (entry.Level == level) out.push_back(entry.Message);
        return out;
    }

    static Corvane::Platform::RecordingSdks& Sdks() { return Corvane::Platform::RecordingSdks::Current(); }

private:
    std::filesystem::path _assets;
};

} // namespace startuptest
