#pragma once
// ScriptedPlayer: a person playing the game through the touch screen, for the end-to-end
// tests. It is the engine's input source: before each engine frame it decides the frame's
// touches from what is on the screen, then lets the game run that frame.
//
// It only looks and touches. It reads where things stand (world positions projected through
// the main camera to the screen, the UI element under a point, which popup is shown, the
// captions of buttons) and answers with touches: joystick drags to walk (a finger down on a
// free part of the screen, dragged towards the goal as the goal appears on the screen, held,
// then lifted), taps on buttons at their screen rectangles and taps on the mini game. It
// never calls a game method that changes anything.
//
// Every action runs engine frames through the `step` callback given at construction, one
// frame per touch state, and returns whether what it aimed at happened within its frame
// budget.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace engine {
class GameObject;
class Button;
} // namespace engine

namespace e2e {

class ScriptedPlayer final : public engine::InputSource {
public:
    // Full speed of the joystick is a drag of this many pixels from where the finger went
    // down (the game's MaxDistansStick and sensitivity).
    static constexpr float StickReach = 100.0f;
    // The gladiator does not move below half tilt; the player eases off to just above it.
    static constexpr float LeastTilt = 0.55f;
    // Frames between two taps of the mini game: a quick but human rhythm (the game takes at
    // most one tap per 0.2 s).
    static constexpr int TapRhythmFrames = 14;
    // Frames a person waits before tapping a button again that did nothing.
    static constexpr int TapRetryFrames = 20;
    // Within this distance of its goal (metres) the gladiator has arrived when a spot takes
    // it over.
    static constexpr float NearGoal = 1.0f;

    explicit ScriptedPlayer(std::function<void()> step);

    engine::InputFrame NextFrame() override;

    // ---- what the player sees ----
    // The screen point of a world position, through the main camera; nullopt when there is
    // no camera or the point lies behind it.
    static std::optional<glm::vec2> OnScreen(const glm::vec3& world);
    // Whether a touch at this point would land on a UI element that catches it.
    static bool UIUnder(glm::vec2 point);
    // The active button under `root` whose caption (a text on or below it) reads `caption`.
    static engine::Button* FindButton(const engine::GameObject& root, std::string_view caption);
    // Where the player's square gladiator stands (nullopt when it is not on the square).
    static std::optional<glm::vec3> Gladiator();
    // Whether the gladiator is taken up by a spot (working, training, goods passing).
    static bool GladiatorBusy();

    // ---- time ----
    // Lifts any finger and lets `frames` frames pass.
    void Idle(int frames);
    // Lets frames pass (no touch) until `seen` holds; false when it did not within maxFrames.
    bool WaitUntil(const std::function<bool()>& seen, int maxFrames);
    long frames() const noexcept { return _frames; }

    // ---- touches ----
    // A finger down at the point in one frame and up in the next.
    void Tap(glm::vec2 point);
    // A tap on the centre of a UI element's screen rectangle.
    void TapOn(const engine::GameObject& element);
    // Taps the button captioned `caption` under `root` until `root` goes away (the popup
    // closes); false when it was still there after maxFrames.
    bool TapButton(const engine::GameObject& root, std::string_view caption, int maxFrames = 600);

    // Walks the gladiator with the joystick until it stands within `within` metres of `goal`
    // (on the ground plane); the finger is lifted on arrival. Waits while a touch on the
    // screen would be caught by the UI (a blocker, a fly-over). False when it did not arrive
    // within maxFrames.
    bool WalkTo(const glm::vec3& goal, float within = 0.3f, int maxFrames = 1800);
    // Walks through each waypoint in turn (coarsely), then to the last one.
    bool WalkVia(std::initializer_list<glm::vec3> route, float within = 0.3f);

    // Taps the mini game (the popup's root object) in a steady rhythm while `keepGoing` holds,
    // also doing `meanwhile` before each tap (e.g. closing a popup that came up).
    void TapMiniGame(const std::function<const engine::GameObject*()>& miniGame, const std::function<bool()>& keepGoing,
                     const std::function<void()>& meanwhile, int maxFrames);

    // The frames played so far and how the last walk failed, if it did (for failure messages).
    std::string Describe() const;

private:
    void Frame();
    void Press(glm::vec2 point);
    void MoveTo(glm::vec2 point);
    void Lift();
    // A point of the screen with no UI under it where the joystick finger may go down.
    std::optional<glm::vec2> FreeStickPoint() const;

    std::function<void()> _step;
    engine::InputFrame _next;
    bool _down = false;
    glm::vec2 _base{0.0f};
    glm::vec2 _finger{0.0f};
    long _frames = 0;
    std::string _note;
};

} // namespace e2e
