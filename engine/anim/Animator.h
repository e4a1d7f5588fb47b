#pragma once
// Animator: drives an animation controller described by an AnimatorDefinition. Callers
// set triggers and bool, integer and float parameters by name or by the name's id
// (Animator::StringToHash). When the engine's AnimationModule is asked to (SetRecordCalls),
// the animator records every such call, so tests can assert on what the game asked for.
//
// Playback runs at the Navigation stage of the frame, after the navigation agents (see
// AnimationModule), by the scaled delta time times the animator's speed, only while the animator
// is active and enabled:
//  1. the first trigger transition whose trigger is set (from any state first, then from
//     the current state, in declaration order) is taken and consumes its trigger; a
//     trigger that no transition takes stays set until it is taken or reset;
//  2. the state's time advances; every animation event whose time is passed (an event at
//     0 when the state starts, and again at each loop of a looping clip) is sent to the
//     components of the animator's object that implement IAnimationEventReceiver;
//  3. a non-looping state whose clip has ended takes its exit transition, if it has one.
// Disabling the animator (or deactivating its object) clears the set triggers and sends it
// back to the default state when it runs again; triggers set meanwhile are recorded but
// not kept; the other parameters keep their values.
//
// Without a definition the animator keeps whatever parameters are set on it (by id) and
// plays nothing. With one, a parameter it does not declare, or a call of the wrong kind,
// is ignored with a warning.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorDefinition.h"
#include "engine/scene/Component.h"

namespace engine {

// A component that wants the animation events of its object's animator.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // Returns whether the component handled the event. An event that no component of the
    // object handles is logged as an error.
    virtual bool OnAnimationEvent(std::string_view function, int intParameter) = 0;
};

struct AnimatorCall {
    enum class Kind { SetTrigger, ResetTrigger, SetBool, SetInteger, SetFloat };
    Kind kind;
    int id;
    std::string name; // as given, or as declared when set by id; empty when unknown
    double value;     // 0/1 for bools, 0 for triggers
    bool operator==(const AnimatorCall&) const = default;
};

class Animator final : public Component {
public:
    static constexpr int StringToHash(std::string_view name) noexcept { return AnimatorHash(name); }

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorDefinition> definition);

    const std::shared_ptr<const AnimatorDefinition>& definition() const noexcept { return _definition; }

    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;
    bool IsTriggerSet(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;

    // Playback speed factor, zero or more.
    float speed() const noexcept { return _speed; }
    void SetSpeed(float value);

    // The current state's name (empty without a definition), its time in seconds and its
    // time over the clip length (past 1 for a finished clip, counting loops).
    std::string_view currentState() const;
    float stateTime() const noexcept { return _time; }
    float normalizedTime() const noexcept;
    // Jumps to a state; its start events are sent at the next playback step. An unknown
    // state is an ArgumentException "stateName".
    void Play(std::string_view stateName);

    // The calls recorded while the engine's AnimationModule records them (see the top).
    const std::vector<AnimatorCall>& calls() const noexcept { return _calls; }
    void ClearCalls() noexcept { _calls.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationModule;

    struct Value {
        AnimatorParameterType type;
        double value;
    };

    void Advance(float dt);
    void Enter(std::size_t state);
    // Sends the events of the current clip whose times lie in [from, to] (or (from, to]).
    // Returns false when a receiver changed the state meanwhile.
    bool SendEvents(float from, float to, bool includeFrom);
    void Set(AnimatorCall::Kind kind, int id, std::string_view name, AnimatorParameterType type, double value);
    double Get(int id, AnimatorParameterType type) const;
    std::string NameOf(int id) const;
    void ResetParameters();

    std::shared_ptr<const AnimatorDefinition> _definition;
    std::unordered_map<int, Value> _values;
    std::vector<AnimatorCall> _calls;
    std::size_t _state = 0;
    bool _hasState = false;
    bool _justEntered = false;
    float _time = 0.0f;
    float _loops = 0.0f;
    float _speed = 1.0f;
    std::uint64_t _entries = 0; // counts state entries, to notice a state change during events
};

} // namespace engine
