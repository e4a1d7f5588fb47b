/*
 * Pops a customer's icons in and out with scale tweens and times the hide that follows each show.
 * ActivationEmotions picks the icon, makes it current and queues a delayed HideCurrent, while the
 * icon's SetActive runs the tweens. FixedUpdate then turns the icon relative to the camera
 * position that SetActive stored.
 */
#include "square/npc/Emotions.h"

#include <algorithm>

#include "core/camera/CameraController.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/InternalTools.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace General {

namespace {

glm::vec3 CameraPosition() {
    return Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
        .Controller<Managers::Controller::CameraController>()
        .CameraPos();
}

} // namespace

void ImagesEmotions::SetActive(bool isActive) {
    engine::Transform& own = transform();
    // Stops the earlier tween first, so that a shrink still under way cannot go on to deactivate
    // an icon that is being shown again.
    engine::tween::Kill(own);
    if (isActive) {
        gameObject().SetActive(true);
        own.SetLocalScale(glm::vec3(0.0f));
        _camPos = CameraPosition();
        engine::tween::Scale(own, glm::vec3(1.0f), ScaleTime).SetEase(engine::tween::Ease::OutBack);
        return;
    }
    engine::tween::Scale(own, glm::vec3(0.0f), ScaleTime).SetEase(engine::tween::Ease::InBack).OnComplete([this] {
        gameObject().SetActive(false);
        // The scale is restored once the object is inactive, so the jump back to full size is not
        // seen.
        transform().SetLocalScale(glm::vec3(1.0f));
    });
}

void ImagesEmotions::FixedUpdate() {
    engine::Transform& own = transform();
    own.SetRotation(engine::math::LookRotation(own.position() - _camPos, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void Emotions::Awake() { _pendingHides.reserve(2); }

void Emotions::ActivationEmotions(Enumerators::EmotionsType typeActive) {
    const auto found = std::find_if(_imagesEmotions.begin(), _imagesEmotions.end(),
                                    [typeActive](const auto& image) { return image && image->Type() == typeActive; });
    if (found == _imagesEmotions.end()) {
        engine::Debug::LogWarning("[Emotions] No image of the type " + Enumerators::ToString(typeActive));
        return;
    }
    _currentEmotion = *found;
    _currentEmotion->SetActive(true);
    // Drops the hides that have already run, so the list does not grow with each show and
    // OnDestroy kills just those still waiting.
    std::erase_if(_pendingHides, [](const engine::tween::Sequence& hide) { return !hide.IsActive(); });
    _pendingHides.push_back(Tools::InternalTools::ActionDelayed([this] { HideCurrent(); }, ShowTime));
}

void Emotions::HideCurrent() {
    if (ImagesEmotions* current = _currentEmotion.Get()) current->SetActive(false);
}

void Emotions::OnDestroy() {
    for (engine::tween::Sequence& hide : _pendingHides) hide.Kill();
    _pendingHides.clear();
}

} // namespace General
