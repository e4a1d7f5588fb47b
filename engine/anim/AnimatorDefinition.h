#pragma once
// AnimatorDefinition: what content declares about an animation controller: its parameters
// (triggers, bools, integers, floats with their defaults), its states with their clips
// (length, looping, animation events) and the transitions between the states. A
// definition is immutable once handed to an Animator (animators share it).
//
// Transitions: a trigger transition leaves a state (or any state) when its trigger is set;
// an exit transition leaves a non-looping state when its clip has played to its end.
// Animation events: at a time of a clip, a named operation with an integer argument that
// the components of the animated object receive (see IAnimationEventReceiver).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

const char* ToString(AnimatorParameterType type);

// The id of a parameter or state name (32-bit FNV-1a of its characters).
constexpr int AnimatorHash(std::string_view name) noexcept {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

struct AnimationEvent {
    float time = 0.0f;    // seconds into the clip, within [0, length]
    std::string function; // the operation's name
    int intParameter = 0;
};

struct AnimationClip {
    float length = 1.0f; // seconds, zero or more
    bool loop = false;
    std::vector<AnimationEvent> events;
};

class AnimatorDefinition {
public:
    struct Parameter {
        std::string name;
        int id;
        AnimatorParameterType type;
        double defaultValue; // 0/1 for bools and triggers
    };
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Transition {
        std::optional<std::size_t> from; // none: from any state
        std::size_t to;
        std::optional<std::size_t> trigger; // parameter index; none: at the clip's end
    };

    // Each name once among the parameters (and its id too), each state name once:
    // DuplicateKeyException otherwise.
    AnimatorDefinition& AddTrigger(std::string name);
    AnimatorDefinition& AddBool(std::string name, bool defaultValue = false);
    AnimatorDefinition& AddInteger(std::string name, int defaultValue = 0);
    AnimatorDefinition& AddFloat(std::string name, float defaultValue = 0.0f);

    // The first state added is the default state unless another is chosen. Events must lie
    // within the clip (ArgumentOutOfRangeException "clip").
    AnimatorDefinition& AddState(std::string name, AnimationClip clip);
    AnimatorDefinition& SetDefaultState(std::string_view name);

    // States and triggers must exist (ArgumentException naming the parameter otherwise).
    // Transitions are tried in the order they were added, those from any state first.
    AnimatorDefinition& AddTransition(std::string_view from, std::string_view to, std::string_view trigger);
    AnimatorDefinition& AddAnyStateTransition(std::string_view to, std::string_view trigger);
    AnimatorDefinition& AddExitTransition(std::string_view from, std::string_view to);

    const std::vector<Parameter>& parameters() const noexcept { return _parameters; }
    const std::vector<State>& states() const noexcept { return _states; }
    const std::vector<Transition>& transitions() const noexcept { return _transitions; }
    std::size_t defaultState() const noexcept { return _defaultState; }

    const Parameter* FindParameter(int id) const noexcept;
    std::optional<std::size_t> FindParameterIndex(int id) const noexcept;
    std::optional<std::size_t> FindState(std::string_view name) const noexcept;

private:
    AnimatorDefinition& AddParameter(std::string name, AnimatorParameterType type, double defaultValue);
    std::size_t StateIndex(std::string_view name, const char* paramName) const;
    std::size_t TriggerIndex(std::string_view name) const;

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::size_t _defaultState = 0;
};

} // namespace engine
