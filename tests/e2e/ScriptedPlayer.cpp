#include "e2e/ScriptedPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/media/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "square/player/PlayerController.h"
#include "square/player/PlayerGladiatorPresenter.h"

namespace e2e {

namespace {

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Where a thumb rests to steer: the lower half of a portrait screen, left, middle or right,
// as fractions of the screen.
constexpr std::array<glm::vec2, 5> kStickPoints = {glm::vec2{0.5f, 0.42f}, glm::vec2{0.25f, 0.3f},
                                                   glm::vec2{0.75f, 0.3f}, glm::vec2{0.5f, 0.62f},
                                                   glm::vec2{0.2f, 0.55f}};

} // namespace

ScriptedPlayer::ScriptedPlayer(std::function<void()> step) : _step(std::move(step)) {}

engine::InputFrame ScriptedPlayer::NextFrame() { return std::exchange(_next, engine::InputFrame{}); }

std::optional<glm::vec2> ScriptedPlayer::OnScreen(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return std::nullopt;
    const glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1.0f) * 0.5f * static_cast<float>(engine::Screen::width()),
                     (ndc.y + 1.0f) * 0.5f * static_cast<float>(engine::Screen::height()));
}

bool ScriptedPlayer::UIUnder(glm::vec2 point) {
    const engine::EventSystem* events = engine::EventSystem::current();
    // With the UI's input off a touch reaches nothing of the UI, but neither the joystick's
    // view of it: the game treats the screen as blocked.
    if (events == nullptr) return true;
    return !events->RaycastAll(point).empty();
}

engine::Button* ScriptedPlayer::FindButton(const engine::GameObject& root, std::string_view caption) {
    if (!root.activeInHierarchy()) return nullptr;
    for (engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
        for (const engine::Text* text : button->gameObject().GetComponentsInChildren<engine::Text>())
            if (text->text() == caption) return button;
    }
    return nullptr;
}

bool ScriptedPlayer::GladiatorBusy() {
    if (!Managers::GameClient::Exists()) return false;
    auto* player = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>()
                       .GetController<Managers::Controller::PlayerController>();
    auto* gladiator = player == nullptr ? nullptr : player->GetPresenter<General::PlayerGladiatorPresenter>();
    if (gladiator == nullptr) return false;
    const Enumerators::PlayerStates state = gladiator->CurrentState();
    return state == Enumerators::PlayerStates::Interaction || state == Enumerators::PlayerStates::Storekeeper;
}

std::optional<glm::vec3> ScriptedPlayer::Gladiator() {
    if (!Managers::GameClient::Exists()) return std::nullopt;
    auto& gameplay = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>();
    auto* player = gameplay.GetController<Managers::Controller::PlayerController>();
    if (player == nullptr || !player->IsInit()) return std::nullopt;
    auto* gladiator = player->GetPresenter<General::PlayerGladiatorPresenter>();
    if (gladiator == nullptr || !gladiator->IsActive()) return std::nullopt;
    return gladiator->PosGladiator();
}

void ScriptedPlayer::Frame() {
    _step();
    ++_frames;
}

void ScriptedPlayer::Press(glm::vec2 point) {
    point = glm::round(point);
    _next.touches = {engine::Touch{0, point, engine::TouchPhase::Began}};
    _down = true;
    _base = point;
    _finger = point;
    Frame();
}

void ScriptedPlayer::MoveTo(glm::vec2 point) {
    // A touch screen reports whole pixels.
    point = glm::round(point);
    const bool moved = point != _finger;
    _finger = point;
    _next.touches = {engine::Touch{0, point, moved ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary}};
    Frame();
}

void ScriptedPlayer::Lift() {
    if (!_down) return;
    _next.touches = {engine::Touch{0, _finger, engine::TouchPhase::Ended}};
    _down = false;
    Frame();
}

void ScriptedPlayer::Idle(int frames) {
    Lift();
    for (int i = 0; i < frames; ++i) Frame();
}

bool ScriptedPlayer::WaitUntil(const std::function<bool()>& seen, int maxFrames) {
    Lift();
    for (int i = 0; i < maxFrames; ++i) {
        if (seen()) return true;
        Frame();
    }
    return seen();
}

void ScriptedPlayer::Tap(glm::vec2 point) {
    Lift();
    point = glm::round(point);
    _next.touches = {engine::Touch{0, point, engine::TouchPhase::Began}};
    Frame();
    _next.touches = {engine::Touch{0, point, engine::TouchPhase::Ended}};
    Frame();
}

void ScriptedPlayer::TapOn(const engine::GameObject& element) {
    Tap(engine::RectTransform::Of(const_cast<engine::GameObject&>(element)).screenRect().center());
}

bool ScriptedPlayer::TapButton(const engine::GameObject& root, std::string_view caption, int maxFrames) {
    // A button may not answer yet (a popup arms its buttons when it has slid in): tap it
    // again after a moment, as a person does, until the popup has gone.
    for (int waited = 0; waited < maxFrames; waited += TapRetryFrames) {
        engine::Button* button = FindButton(root, caption);
        if (button == nullptr) {
            if (waited > 0 && !root.activeInHierarchy()) return true;
            Idle(TapRetryFrames);
            continue;
        }
        if (button->IsInteractable()) TapOn(button->gameObject());
        Idle(TapRetryFrames);
        if (!root.activeInHierarchy()) return true;
    }
    return false;
}

std::optional<glm::vec2> ScriptedPlayer::FreeStickPoint() const {
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    for (const glm::vec2& fraction : kStickPoints) {
        const glm::vec2 point = fraction * screen;
        if (!UIUnder(point)) return point;
    }
    return std::nullopt;
}

bool ScriptedPlayer::WalkTo(const glm::vec3& goal, float within, int maxFrames) {
    _note.clear();
    for (int i = 0; i < maxFrames; ++i) {
        const std::optional<glm::vec3> me = Gladiator();
        if (!me) {
            Lift();
            Frame();
            continue;
        }
        const float distance = GroundDistance(*me, goal);
        // Close by, the gladiator may be taken over by the spot it walked into (work starts,
        // goods pass): that is arriving too.
        if (distance <= within || (distance <= NearGoal && GladiatorBusy())) {
            Lift();
            return true;
        }
        if (!_down || UIUnder(_base)) {
            // The screen is covered where the thumb is (or it is up): lift and go down again
            // where nothing catches the touch, or wait for the screen to clear.
            Lift();
            if (const std::optional<glm::vec2> free = FreeStickPoint())
                Press(*free);
            else
                Frame();
            continue;
        }
        // Steer towards the goal as it appears on the screen; off the screen, towards where
        // the player knows it lies (the camera looks north, screen up is north).
        glm::vec2 direction(goal.x - me->x, goal.z - me->z);
        const std::optional<glm::vec2> from = OnScreen(*me);
        const std::optional<glm::vec2> to = OnScreen(goal);
        if (from && to && glm::length(*to - *from) > 2.0f) direction = *to - *from;
        direction = glm::normalize(direction);
        // Full tilt until close, then ease off so as not to overshoot a small spot (but not
        // below the tilt that moves the gladiator at all).
        const float reach = StickReach * std::clamp(distance / 1.2f, LeastTilt, 1.0f);
        MoveTo(_base + direction * reach);
    }
    Lift();
    const std::optional<glm::vec3> me = Gladiator();
    _note = me ? fmt::format("stopped at ({:.2f}, {:.2f}) short of ({:.2f}, {:.2f})", me->x, me->z, goal.x, goal.z)
               : std::string("the gladiator is not on the square");
    return false;
}

bool ScriptedPlayer::WalkVia(std::initializer_list<glm::vec3> route, float within) {
    const glm::vec3* last = nullptr;
    for (const glm::vec3& point : route) last = &point;
    for (const glm::vec3& point : route) {
        const bool arrived = &point == last ? WalkTo(point, within) : WalkTo(point, 0.8f);
        if (!arrived) return false;
    }
    return true;
}

void ScriptedPlayer::TapMiniGame(const std::function<const engine::GameObject*()>& miniGame,
                                 const std::function<bool()>& keepGoing, const std::function<void()>& meanwhile,
                                 int maxFrames) {
    Lift();
    for (int i = 0; i < maxFrames && keepGoing(); i += TapRhythmFrames) {
        if (meanwhile) meanwhile();
        const engine::GameObject* popup = miniGame();
        if (popup != nullptr && popup->activeInHierarchy()) {
            TapOn(*popup);
            for (int f = 2; f < TapRhythmFrames; ++f) Frame();
        } else {
            for (int f = 0; f < TapRhythmFrames; ++f) Frame();
        }
    }
}

std::string ScriptedPlayer::Describe() const {
    std::string text = "after " + std::to_string(_frames) + " frames";
    if (!_note.empty()) text += ", last walk " + _note;
    return text;
}

} // namespace e2e
