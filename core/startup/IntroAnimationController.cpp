/*
 * Plays the intro as several coroutines side by side. Animation puts everything in its starting
 * state and paces the sequence with waits, while the moves and fades it starts through Launch run
 * on their own and are not awaited. They therefore overlap whenever a wait is shorter than a move.
 * Move and FadeIn advance once per frame by adding up the frame delta.
 */
#include "core/startup/IntroAnimationController.h"

#include <algorithm>
#include <memory>

#include "core/startup/UlmokSDKSettings.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/task/Tasks.h"

namespace Corvane::UlmokSDK::Internal::Intro {

namespace {

constexpr glm::vec2 LogoStart{0.0f, -20.0f};
constexpr glm::vec2 CardStart{0.0f, -2000.0f};
constexpr float CardStep = -40.0f;      // each card rests this much lower than the one before
constexpr float WaitShortening = 0.04f; // each card's wait is this much shorter
constexpr float LogoPause = 0.25f;      // after the last card's wait
constexpr float AfterBlink = 0.5f;

float Smoothstep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Waits when the time is above zero; a wait of zero or less is none.
engine::task::Task<> WaitSeconds(float seconds) {
    if (seconds > 0.0f) co_await Tools::TaskManager::WaitUntilDelay(seconds);
}

// One frame: continues at the next frame's task update stage.
engine::task::Task<> NextFrame() { return engine::task::Delay(0); }

} // namespace

// A fraction of 0.25 becomes 0.156 after the first pass and about 0.066 after the second, while
// 0.5 stays 0.5, so the start and the end are much gentler than with one pass.
float IntroAnimationController::MoveCurve(float fraction) { return Smoothstep(Smoothstep(fraction)); }

void IntroAnimationController::Start() { Launch(Animation(this)); }

void IntroAnimationController::Launch(engine::task::Task<> routine) {
    engine::task::Bind(gameObject(), routine);
    routine.Forget();
}

engine::task::Task<> IntroAnimationController::Animation(engine::Ref<IntroAnimationController> self) {
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    // This reference points into the component and is used across the waits below, so the routine
    // must not outlive the component.
    Fields& fields = self->_fields;
    if (fields.logo) {
        fields.logo->gameObject().SetActive(false);
        fields.logo->rectTransform().SetAnchoredPosition(LogoStart);
    }
    if (fields.studioLogo) fields.studioLogo->gameObject().SetActive(false);
    for (const engine::Ref<engine::RectTransform>& card : fields.cards)
        if (card) card->SetAnchoredPosition(CardStart);

    for (std::size_t i = 0; i < fields.cards.size(); ++i) {
        // An empty slot still uses up its index and its wait, so the cards after it keep their
        // place and time: card 2 rests at -80 either way.
        if (fields.cards[i])
            self->Launch(Move(fields.cards[i], {0.0f, CardStep * static_cast<float>(i)}, fields.cardMoveDuration));
        // With the default delay of 0.25 the waits are 0.21, 0.17, 0.13 and so on; from the
        // seventh card on they would be negative, so those cards start together.
        co_await WaitSeconds(fields.cardMoveDelay - WaitShortening * static_cast<float>(i + 1));
    }
    co_await WaitSeconds(LogoPause);

    if (fields.logo) {
        engine::Image& logo = *fields.logo;
        logo.gameObject().SetActive(true);
        logo.SetAlpha(0.0f);
        self->Launch(Move(&logo.rectTransform(), {0.0f, 0.0f}, fields.logoAppearenceDuration));
        self->Launch(FadeIn(self, fields.logo));
    }

    const std::shared_ptr<UlmokSDKSettings> settings = UlmokSDKSettings::Load();
    if (settings->StudioLogo && fields.studioLogo) {
        if (settings->studioLogoSprite.name.empty()) {
            engine::Debug::LogWarning(
                "[IntroAnimationController] The settings ask for the studio logo but give no sprite: "
                "it stays hidden");
        } else {
            fields.studioLogo->SetSprite(settings->studioLogoSprite);
            fields.studioLogo->SetNativeSize();
            self->Launch(FadeIn(self, fields.studioLogo));
        }
    }
}

engine::task::Task<> IntroAnimationController::Move(engine::Ref<engine::RectTransform> rect, glm::vec2 end,
                                                    float duration) {
    const glm::vec2 start = rect->anchoredPosition();
    // Written as a negation so that a NaN duration also lands here; the loop below would not run
    // for it and the end would never be set.
    if (!(duration > 0.0f)) {
        rect->SetAnchoredPosition(end);
        co_return;
    }
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        // The step comes before the wait, so the first frame already moves the rect. With a
        // duration of 0.5 and a delta of 0.1 the fraction is 0.2, about 3% of the way.
        rect->SetAnchoredPosition(elapsed >= duration ? end : start + (end - start) * MoveCurve(elapsed / duration));
        co_await NextFrame();
    }
}

engine::task::Task<> IntroAnimationController::FadeIn(engine::Ref<IntroAnimationController> self,
                                                      engine::Ref<engine::Image> image) {
    const float duration = self->_fields.logoAppearenceDuration;
    // No wait lies between this and the first alpha below, so the image is not drawn at its old
    // alpha.
    image->gameObject().SetActive(true);
    if (!(duration > 0.0f)) {
        image->SetAlpha(1.0f);
    } else {
        float elapsed = 0.0f;
        while (elapsed < duration) {
            elapsed += engine::Time::deltaTime();
            image->SetAlpha(std::min(1.0f, elapsed / duration));
            co_await NextFrame();
        }
    }
    self->ShowEyeBlink();
    co_await WaitSeconds(AfterBlink);
}

void IntroAnimationController::ShowEyeBlink() {
    if (!_fields.eyeBlink) return;
    _fields.eyeBlink->SetActive(false);
    _fields.eyeBlink->SetActive(true);
}

} // namespace Corvane::UlmokSDK::Internal::Intro
