#pragma once
// SDKStarter: the boot component of the boot scene (build index 0).
//
// When it starts it hides the intro, starts loading the game scene (build index 1) with its
// activation held back and starts its routine: show the intro, wait IntroSeconds of scaled
// time, hide the intro, then InitializeUlmokSDK: show the SDK object (its managers start the
// SDKs), keep it for the rest of the run and let the game scene activate, which replaces the
// boot scene as soon as it has loaded.
//
// Without a game scene to load there is nothing to hand over to: that is logged as an error
// and the application quits.

#include <memory>

#include "engine/base/Ref.h"
#include "engine/loop/SceneManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"

namespace Corvane::UlmokSDK {

class SDKStarter final : public engine::Component {
public:
    static constexpr int GameSceneBuildIndex = 1;
    static constexpr float IntroSeconds = 4.0f;

    // The editor-set fields.
    struct Fields {
        engine::Ref<engine::GameObject> ulmokSDK; // the SDK object, inactive until the intro ends
        engine::Ref<engine::GameObject> intro;
    };
    SDKStarter() = default;
    explicit SDKStarter(const Fields& fields) : _ulmokSDK(fields.ulmokSDK), _intro(fields.intro) {}

    // The pending load of the game scene; null before Start or without a game scene.
    const std::shared_ptr<engine::AsyncOperation>& asyncOperation() const noexcept { return _asyncOperation; }

protected:
    void Start() override;

private:
    static engine::task::Task<> StartUp(engine::Ref<SDKStarter> self);
    void InitializeUlmokSDK();

    engine::Ref<engine::GameObject> _ulmokSDK;
    engine::Ref<engine::GameObject> _intro;
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;
};

} // namespace Corvane::UlmokSDK
