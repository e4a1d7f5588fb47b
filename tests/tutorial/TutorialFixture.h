#pragma once
// The whole game, headless, for the tutorial: the real content, the game scene with its real
// services and controllers, started either as a new game or from a saved tutorial record
// whose first rows are completed. Helpers find the tutorial controller, the square's
// barriers and purchase spots, the gladiator's watchers, and walk the gladiator into a spot.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/GameScene.h"
#include "core/app/MainApp.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Application.h"
#include "engine/resources/ResourceCatalogue.h"
#include "engine/scene/GameObject.h"
#include "square/level/LevelController.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"
#include "support/EngineFixture.h"
#include "tutorial/PointerArrow.h"
#include "tutorial/StepWatchers.h"
#include "tutorial/TutorialController.h"

namespace tutorialtest {

using Enumerators::AppState;
using Enumerators::TutorialStep;

class TutorialTest : public testsupport::EngineTest {
public:
    void SetUp() override {
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);
        engine::ResourceCatalogue::Current().SetAssetRoot(std::filesystem::path(GLADIATOR_SOURCE_DIR) / "content" /
                                                          "assets");
        engine::Random::Source().Seed(20261227);
    }

    // A saved tutorial record whose first `completed` rows are done (the other records start
    // new), marked as a complete save.
    void SaveTutorial(int completed) {
        std::string text = R"({"Steps":[)";
        for (int i = 0; i < 9; ++i) {
            if (i != 0) text += ",";
            text += R"({"name":)" + std::to_string(i) + R"(,"completed":)" + (i < completed ? "true" : "false") + "}";
        }
        text += "]}";
        SaveFile("TutorialDataJson", text);
    }
    void SaveFile(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() / name, std::ios::binary) << text;
        engine::Application::preferences().SetInt("savesVersion", 2);
    }

    // Boots the game scene and runs until the square is shown.
    void Boot() {
        Content::RegisterAll(engine());
        engine().scenes().ActivateNow(Content::GameSceneIndex);
        ASSERT_TRUE(RunUntil([] { return Managers::GameClient::Exists() && Gameplay().SquareCompletions() > 0; }, 1200))
            << "the game reaches the square";
    }

    static Managers::Interfaces::IGameplayManager& Gameplay() {
        return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    }
    static Managers::Controller::TutorialController& Tutorial() {
        return *Gameplay().GetController<Managers::Controller::TutorialController>();
    }
    static Managers::Controller::LevelController& Level() {
        return *Gameplay().GetController<Managers::Controller::LevelController>();
    }
    static Managers::Controller::PlayerController& Player() {
        return *Gameplay().GetController<Managers::Controller::PlayerController>();
    }
    static General::PlayerGladiatorPresenter& Gladiator() {
        return *Player().GetPresenter<General::PlayerGladiatorPresenter>();
    }
    static engine::GameObject& GladiatorObject() { return Gladiator().GetView().gameObject(); }
    template <class W>
    static W* Watcher() {
        return GladiatorObject().GetComponent<W>();
    }
    static const General::SquareLevelPresentView::Fields& Square() {
        return Level().GetLevel<General::SquareLevelPresent>()->GetView().Content();
    }
    static engine::GameObject& ForgeBarrier() { return *Square().lockForge; }
    static engine::GameObject& GymBarrier() { return *Square().lockGym; }
    static bool IsShown(const engine::GameObject& object) { return object.activeSelf(); }
    static bool ArrowShown() { return Tutorial().Arrow() != nullptr && Tutorial().Arrow()->gameObject().activeSelf(); }
    static bool TouchLocked() { return General::MainApp::Instance()->IsLockTouch(); }
    static glm::vec3 ArrowPoint(int number) {
        return Level().GetPlaceInterest(Enumerators::PlaceInterestType::TutorArrow, number)->position();
    }

    // Places the gladiator on `position` and runs two frames (the trigger contacts of the
    // next physics steps).
    void WalkTo(const glm::vec3& position) {
        Gladiator().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        RunFrames(2);
    }
    // Frames run until `happened` holds (at most `limit`).
    int FramesUntil(const std::function<bool()>& happened, int limit) {
        int frames = 0;
        while (frames < limit && !happened()) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    // Seconds of game time as frames of the fixed frame rate (rounded up).
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f) + 1; }

    std::shared_ptr<engine::ScriptedInputSource> input;
};

} // namespace tutorialtest
