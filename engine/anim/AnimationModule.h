#pragma once
// AnimationModule: advances every active and enabled Animator at the Navigation stage, after
// the navigation agents (see kStages), in the order the animators were enabled.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class Animator;

class AnimationModule final : public EngineModule {
public:
    // Animators advance after the navigation agents have moved.
    static constexpr StageSlot kStages[] = {{FrameStage::Navigation, 100}};

    explicit AnimationModule(Engine& engine);
    ~AnimationModule() override;

    void OnNavigation() override;
    void OnShutdown() override;

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<Animator>> _advancing; // kept from frame to frame: the stage allocates nothing
};

} // namespace engine
