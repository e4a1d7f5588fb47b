#pragma once
// AnimationModule: advances every active and enabled Animator at the navigation stage
// (stage 6), in the order the animators were enabled.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class Animator;

class AnimationModule final : public EngineModule {
public:
    explicit AnimationModule(Engine& engine);
    ~AnimationModule() override;

    void OnNavigation() override;
    void OnShutdown() override;

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Ref<Animator>> _animators;
    // The animators a navigation stage advances (animators may come and go meanwhile), kept
    // from frame to frame so that a frame allocates nothing.
    std::vector<Ref<Animator>> _animatorsStep;
};

} // namespace engine
