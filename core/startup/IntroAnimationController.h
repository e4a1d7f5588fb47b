#pragma once
// IntroAnimationController: the publisher's intro, one routine that starts when the
// component starts (the boot component shows the intro for that) and is cut off, with every
// move and fade it started, when the intro's object is hidden.
//
// Timeline, from the start:
// - target frame rate 120; the logo hidden at (0, -20), the studio logo hidden, every card
//   at (0, -2000);
// - card i (from 0, array order) moves to (0, -40 i) over cardMoveDuration; the next step
//   follows after cardMoveDelay - 0.04 (i + 1) seconds (each wait 0.04 s shorter than the
//   one before; a wait of zero or less is none), the last card included;
// - 0.25 s later the logo shows at alpha 0, moves to (0, 0) over logoAppearenceDuration and
//   fades in over the same time; when the settings ask for the studio logo, it gets the
//   settings' sprite at its native size and fades in alongside (a settings asset without
//   that sprite leaves it hidden, with a warning).
// - Each fade that ends shows eyeBlink; showing it while it is shown replays it (it is
//   switched off and on again), so every logo gets its blink.
//
// A move eases its fraction of the duration twice by smoothstep (3x^2 - 2x^3) and ends
// exactly on its end; the elapsed time of moves and fades grows by the scaled frame delta,
// from the frame they start in. A duration of zero or less puts the end state at once.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Corvane::UlmokSDK::Internal::Intro {

class IntroAnimationController final : public engine::Component {
public:
    static constexpr int TargetFrameRate = 120;

    // The editor-set fields, with their defaults.
    struct Fields {
        std::vector<engine::Ref<engine::RectTransform>> cards;
        engine::Ref<engine::Image> logo;
        engine::Ref<engine::Image> studioLogo;
        float cardMoveDuration = 0.5f;
        float cardMoveDelay = 0.25f;
        float logoAppearenceDuration = 1.0f;
        engine::Ref<engine::GameObject> eyeBlink;
    };
    IntroAnimationController() = default;
    explicit IntroAnimationController(Fields fields) : _fields(std::move(fields)) {}

    const Fields& fields() const noexcept { return _fields; }

    // The eased fraction of a move: smoothstep applied twice, its argument clamped to 0..1.
    static float MoveCurve(float fraction);

protected:
    void Start() override;

private:
    static engine::task::Task<> Animation(engine::Ref<IntroAnimationController> self);
    static engine::task::Task<> Move(engine::Ref<engine::RectTransform> rect, glm::vec2 end, float duration);
    static engine::task::Task<> FadeIn(engine::Ref<IntroAnimationController> self, engine::Ref<engine::Image> image);
    // Runs a move or a fade bound to the intro: hiding the intro ends it.
    void Launch(engine::task::Task<> routine);
    void ShowEyeBlink();

    Fields _fields;
};

} // namespace Corvane::UlmokSDK::Internal::Intro
