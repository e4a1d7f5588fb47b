/*
 * Builds an animation controller's tables step by step and looks entries up in them. The adding
 * methods check their input before they store anything, so a call that throws leaves the
 * definition as it was, and each returns the object for chaining. Transitions hold indices into
 * the state and parameter lists, not names, so states and triggers have to be added before the
 * transitions that use them. The indices stay valid because entries are only appended.
 */
#include "engine/anim/AnimatorDefinition.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"

namespace engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Trigger:
        return "Trigger";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Int:
        return "Int";
    case AnimatorParameterType::Float:
        return "Float";
    }
    return "Unknown";
}

AnimatorDefinition& AnimatorDefinition::AddParameter(std::string name, AnimatorParameterType type,
                                                     double defaultValue) {
    // The id is compared as well as the name because look-ups go by id alone: two names with one
    // hash would make the later parameter unreachable.
    const int id = AnimatorHash(name);
    for (const Parameter& p : _parameters)
        if (p.name == name || p.id == id) throw DuplicateKeyException(name);
    _parameters.push_back({std::move(name), id, type, defaultValue});
    return *this;
}

AnimatorDefinition& AnimatorDefinition::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0.0);
}
AnimatorDefinition& AnimatorDefinition::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0 : 0.0);
}
AnimatorDefinition& AnimatorDefinition::AddInteger(std::string name, int defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Int, defaultValue);
}
AnimatorDefinition& AnimatorDefinition::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}

AnimatorDefinition& AnimatorDefinition::AddState(std::string name, AnimationClip clip) {
    // FindState returns an optional, so a match at index 0 still counts as found.
    if (FindState(name)) throw DuplicateKeyException(name);
    // The negated comparison also rejects NaN, for which every ordering test is false; infinity
    // passes it and is caught by isfinite.
    if (!(clip.length >= 0.0f) || !std::isfinite(clip.length))
        throw ArgumentOutOfRangeException("clip", "Clip length must be zero or positive.");
    for (const AnimationEvent& e : clip.events)
        if (!(e.time >= 0.0f && e.time <= clip.length))
            throw ArgumentOutOfRangeException("clip", "Animation event '" + e.function + "' lies outside its clip.");
    // Sorts by time but keeps events of equal time in the order they were given: times 0.5 (a),
    // 0.2 (b), 0.5 (c) become b, a, c.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    _states.push_back({std::move(name), std::move(clip)});
    return *this;
}

AnimatorDefinition& AnimatorDefinition::SetDefaultState(std::string_view name) {
    _defaultState = StateIndex(name, "name");
    return *this;
}

std::size_t AnimatorDefinition::StateIndex(std::string_view name, const char* paramName) const {
    if (auto index = FindState(name)) return *index;
    throw ArgumentException("Unknown animator state '" + std::string(name) + "'", paramName);
}

std::size_t AnimatorDefinition::TriggerIndex(std::string_view name) const {
    const auto index = FindParameterIndex(AnimatorHash(name));
    // The id match alone is not enough, since an undeclared name can hash to a declared
    // parameter's id; comparing the name rules that out.
    if (!index || _parameters[*index].name != name || _parameters[*index].type != AnimatorParameterType::Trigger)
        throw ArgumentException("Unknown animator trigger '" + std::string(name) + "'", "trigger");
    return *index;
}

AnimatorDefinition& AnimatorDefinition::AddTransition(std::string_view from, std::string_view to,
                                                      std::string_view trigger) {
    _transitions.push_back({StateIndex(from, "from"), StateIndex(to, "to"), TriggerIndex(trigger)});
    return *this;
}

AnimatorDefinition& AnimatorDefinition::AddAnyStateTransition(std::string_view to, std::string_view trigger) {
    // An empty first field marks a transition that may leave any state.
    _transitions.push_back({std::nullopt, StateIndex(to, "to"), TriggerIndex(trigger)});
    return *this;
}

AnimatorDefinition& AnimatorDefinition::AddExitTransition(std::string_view from, std::string_view to) {
    _transitions.push_back({StateIndex(from, "from"), StateIndex(to, "to"), std::nullopt});
    return *this;
}

// The pointer goes into the parameter vector, so adding another parameter may invalidate it. Null
// when no parameter has the id.
const AnimatorDefinition::Parameter* AnimatorDefinition::FindParameter(int id) const noexcept {
    const auto index = FindParameterIndex(id);
    return index ? &_parameters[*index] : nullptr;
}

std::optional<std::size_t> AnimatorDefinition::FindParameterIndex(int id) const noexcept {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].id == id) return i;
    return std::nullopt;
}

std::optional<std::size_t> AnimatorDefinition::FindState(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return i;
    return std::nullopt;
}

} // namespace engine
