#pragma once
// AnimationModule: advances every active and enabled Animator at the Navigation stage, after
// the navigation agents (see kStages), in the order the animators were enabled. Its lists
// get room for a full scene's animators when it is made.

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

    // Whether the animators of this engine keep a record of the calls made on them
    // (Animator::calls()). Off by default: the record grows with every call, so only tests
    // that read it turn it on.
    void SetRecordCalls(bool on) noexcept { _recordCalls = on; }
    bool recordsCalls() const noexcept { return _recordCalls; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<Animator>> _advancing; // kept from frame to frame: the stage allocates nothing
    bool _recordCalls = false;
};

} // namespace engine
