/*
 * Plays animator state machines once per frame and stores the parameters that steer them. The
 * module copies its list of enabled animators and calls Advance on each, which takes at most one
 * trigger transition, moves the clip time, sends the events passed and then may take an exit
 * transition. Setters go through Set and getters through Get, over one map of doubles keyed by
 * parameter id. Event receivers run other code in the middle of a step, so _entries changes on
 * each state entry and on disabling, which tells Advance to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/AnimationModule.h"
#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/ComponentSnapshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// ---- AnimationModule ---------------------------------------------------------------------

AnimationModule::AnimationModule(Engine& engine) : EngineModule(engine) {
    // Room for the animators of a full scene (every fighter, customer and animated prop of a
    // mobile scene: well under this), so that enabling more than ever before grows neither
    // the list nor the stage's copy of it.
    constexpr std::size_t room = 256;
    _animators.reserve(room);
    _advancing.reserve(room);
}

AnimationModule::~AnimationModule() = default;

void AnimationModule::OnShutdown() { _animators.clear(); }

void AnimationModule::Add(Animator& animator) { AddOnce(_animators, animator); }

void AnimationModule::Remove(Animator& animator) { RemoveAndPrune(_animators, animator); }

void AnimationModule::OnNavigation() {
    const float dt = Time::deltaTime();
    // The animators enabled when the stage begins: event receivers may enable or disable some.
    _advancing.assign(_animators.begin(), _animators.end());
    // Both checks are made just before each call, because a receiver run by an earlier animator
    // may have destroyed or disabled this one. An animator enabled during the loop waits for the
    // next frame.
    for (const auto& ref : _advancing)
        if (Animator* animator = ref.Get(); animator && animator->isActiveAndEnabled())
            World::Guard([&] { animator->Advance(dt); });
    _advancing.clear();
}

// ---- Animator ----------------------------------------------------------------------------

Animator::Animator(std::shared_ptr<const AnimatorDefinition> definition) : _definition(std::move(definition)) {
    ResetParameters();
}

void Animator::ResetParameters() {
    _values.clear();
    if (!_definition) return;
    // Gives every declared parameter an entry with its type, which Set relies on when it later
    // writes only the value.
    for (const auto& p : _definition->parameters()) _values[p.id] = Value{p.type, p.defaultValue};
}

std::string Animator::NameOf(int id) const {
    if (_definition)
        if (const auto* p = _definition->FindParameter(id)) return p->name;
    return {};
}

// The call is recorded before any check, so calls that are then ignored with a warning show up in
// the record too.
void Animator::Set(AnimatorCall::Kind kind, int id, std::string_view name, AnimatorParameterType type, double value) {
    if (const AnimationModule* module = Engine::FindCurrentModule<AnimationModule>(); module && module->recordsCalls())
        _calls.push_back({kind, id, name.empty() ? NameOf(id) : std::string(name), value});
    // Triggers are for the running animator: one that does not run forgets them.
    const bool keep = kind != AnimatorCall::Kind::SetTrigger || isActiveAndEnabled();
    if (!_definition) {
        // The latest call decides the type: SetBool(7, true) followed by SetFloat(7, 2.0f) makes
        // GetBool(7) return false.
        if (keep) _values[id] = Value{type, value};
        return;
    }
    const AnimatorDefinition::Parameter* p = _definition->FindParameter(id);
    const auto shown = [&] { return name.empty() ? (p ? p->name : fmt::format("#{}", id)) : std::string(name); };
    // Parameters are found by hash, so the name is compared as well: a different name with the
    // same hash counts as a parameter that does not exist.
    if (p == nullptr || (!name.empty() && p->name != name)) {
        Debug::LogWarning(fmt::format("Animator on '{}': parameter '{}' does not exist", gameObject().name(), shown()));
        return;
    }
    if (p->type != type) {
        Debug::LogWarning(fmt::format("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name(),
                                      shown(), ToString(p->type), ToString(type)));
        return;
    }
    if (keep) _values[id].value = value;
}

// An unknown id or a wrong type reads as 0 without a warning, which the callers turn into false, 0
// or 0.0f.
double Animator::Get(int id, AnimatorParameterType type) const {
    const auto it = _values.find(id);
    if (it == _values.end() || it->second.type != type) return 0.0;
    return it->second.value;
}

void Animator::SetTrigger(std::string_view name) {
    Set(AnimatorCall::Kind::SetTrigger, StringToHash(name), name, AnimatorParameterType::Trigger, 1.0);
}
void Animator::SetTrigger(int id) { Set(AnimatorCall::Kind::SetTrigger, id, {}, AnimatorParameterType::Trigger, 1.0); }
void Animator::ResetTrigger(std::string_view name) {
    Set(AnimatorCall::Kind::ResetTrigger, StringToHash(name), name, AnimatorParameterType::Trigger, 0.0);
}
void Animator::ResetTrigger(int id) {
    Set(AnimatorCall::Kind::ResetTrigger, id, {}, AnimatorParameterType::Trigger, 0.0);
}
bool Animator::IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
bool Animator::IsTriggerSet(int id) const { return Get(id, AnimatorParameterType::Trigger) != 0.0; }

void Animator::SetBool(std::string_view name, bool value) {
    Set(AnimatorCall::Kind::SetBool, StringToHash(name), name, AnimatorParameterType::Bool, value ? 1.0 : 0.0);
}
void Animator::SetBool(int id, bool value) {
    Set(AnimatorCall::Kind::SetBool, id, {}, AnimatorParameterType::Bool, value ? 1.0 : 0.0);
}
bool Animator::GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
bool Animator::GetBool(int id) const { return Get(id, AnimatorParameterType::Bool) != 0.0; }

void Animator::SetInteger(std::string_view name, int value) {
    Set(AnimatorCall::Kind::SetInteger, StringToHash(name), name, AnimatorParameterType::Int, value);
}
void Animator::SetInteger(int id, int value) {
    Set(AnimatorCall::Kind::SetInteger, id, {}, AnimatorParameterType::Int, value);
}
int Animator::GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
int Animator::GetInteger(int id) const { return static_cast<int>(Get(id, AnimatorParameterType::Int)); }

void Animator::SetFloat(std::string_view name, float value) {
    Set(AnimatorCall::Kind::SetFloat, StringToHash(name), name, AnimatorParameterType::Float, value);
}
void Animator::SetFloat(int id, float value) {
    Set(AnimatorCall::Kind::SetFloat, id, {}, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
float Animator::GetFloat(int id) const { return static_cast<float>(Get(id, AnimatorParameterType::Float)); }

void Animator::SetSpeed(float value) {
    // Written as a negation so that NaN, which fails every comparison, is rejected along with
    // negative values. Zero freezes the clip time, but trigger transitions are still taken.
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException("value", "Speed must be zero or positive.");
    _speed = value;
}

std::string_view Animator::currentState() const {
    if (!_definition || _definition->states().empty()) return {};
    // Before the first playback step, and after disabling, this names the default state although
    // it has not been entered yet.
    return _definition->states()[_hasState ? _state : _definition->defaultState()].name;
}

float Animator::normalizedTime() const noexcept {
    if (!_definition || _definition->states().empty() || !_hasState) return 0.0f;
    const float length = _definition->states()[_state].clip.length;
    // With a 2 s clip, 3 finished loops and a time of 0.5 s this gives 3.25. A clip without length
    // counts as finished.
    return length > 0.0f ? _loops + _time / length : 1.0f;
}

void Animator::Play(std::string_view stateName) {
    const auto index = _definition ? _definition->FindState(stateName) : std::nullopt;
    if (!index) throw ArgumentException("Unknown animator state '" + std::string(stateName) + "'", "stateName");
    Enter(*index);
}

// Entering the current state again restarts its clip. The counter notices that too, where
// comparing state indexes would not.
void Animator::Enter(std::size_t state) {
    _state = state;
    _hasState = true;
    _justEntered = true;
    _time = 0.0f;
    _loops = 0.0f;
    ++_entries;
}

bool Animator::SendEvents(float from, float to, bool includeFrom) {
    // This reference keeps the event list alive while receivers run.
    const std::shared_ptr<const AnimatorDefinition> definition = _definition;
    const std::uint64_t entry = _entries;
    for (const AnimationEvent& e : definition->states()[_state].clip.events) {
        // Leaving out the start keeps an event on a step boundary from being sent twice: one at
        // 0.4 goes out in the step from 0.2 to 0.4, not in the one from 0.4 to 0.6.
        if (e.time < from || (e.time == from && !includeFrom) || e.time > to) continue;
        const ComponentSnapshot components(gameObject());
        bool handled = false;
        for (std::size_t i = 0; i < components.size(); ++i) {
            auto* receiver = dynamic_cast<IAnimationEventReceiver*>(components.Get(i));
            if (receiver == nullptr) continue;
            bool result = true; // a receiver that throws did receive it
            World::Guard([&] { result = receiver->OnAnimationEvent(e.function, e.intParameter); });
            // The loop does not stop at the first success: each receiver in the snapshot gets the
            // event.
            handled = handled || result;
        }
        if (!handled)
            Debug::LogError(
                fmt::format("AnimationEvent '{}' on '{}' has no receiver", e.function, gameObject().name()));
        // Checked once all receivers have had the event. The old clip's later events are then
        // dropped.
        if (_entries != entry) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    const std::shared_ptr<const AnimatorDefinition> definition = _definition;
    if (!definition || definition->states().empty()) return;
    // Entering here, before the events, lets the default state's events at 0 go out in this same
    // step.
    if (!_hasState) Enter(definition->defaultState());

    // 1. Trigger transitions: from any state first, then from the current one.
    const auto& transitions = definition->transitions();
    const auto& parameters = definition->parameters();
    // The first pass looks only at transitions without a source state, the second only at those
    // leaving the current state. One is taken at most, so other set triggers wait for a later
    // step.
    for (bool anyState : {true, false}) {
        bool taken = false;
        for (const auto& tr : transitions) {
            if (!tr.trigger || (anyState ? tr.from.has_value() : (!tr.from || *tr.from != _state))) continue;
            const auto it = _values.find(parameters[*tr.trigger].id);
            if (it == _values.end() || it->second.value == 0.0) continue;
            it->second.value = 0.0;
            Enter(tr.to);
            taken = true;
            break;
        }
        if (taken) break;
    }

    // 2. Time and events.
    const AnimationClip& clip = definition->states()[_state].clip;
    bool include = _justEntered;
    // Cleared before events are sent: a receiver that calls Play sets the flag again, and clearing
    // it afterwards would lose the new state's events at 0.
    _justEntered = false;
    float remaining = dt * _speed;
    // A clip without length sends its events at 0 on entry only. The loop below divides time by
    // clip length, so a looping clip of length 0 must not reach it.
    if (clip.length <= 0.0f) {
        if (include && !SendEvents(0.0f, 0.0f, true)) return;
    } else {
        // Each pass plays up to the clip's end or the end of the step. For a looping 1.0 s clip at
        // 0.8 with 0.5 to go, the first pass sends events after 0.8 up to 1.0, and the second
        // those from 0 to 0.3, leaving _time at 0.3 and _loops one higher.
        for (int loops = 0;; ++loops) {
            const float end = _time + remaining;
            if (!clip.loop || end < clip.length) {
                // A finished clip stays at its length, so later steps cover an empty range and
                // send nothing again.
                const float stop = clip.loop ? end : std::min(end, clip.length);
                if (!SendEvents(_time, stop, include)) return;
                _time = stop;
                break;
            }
            if (!SendEvents(_time, clip.length, include)) return;
            remaining = end - clip.length;
            _time = 0.0f;
            _loops += 1.0f;
            include = true;
            if (loops >= 1000) { // a huge step: skip ahead without sending the rest
                // The remainder keeps the position within the clip: 7.3 s left over a 2 s clip
                // gives 1.3.
                _time = std::fmod(remaining, clip.length);
                break;
            }
        }
    }

    // 3. Exit transition at the end of a non-looping clip.
    if (!clip.loop && _time >= clip.length)
        for (const auto& tr : transitions)
            if (!tr.trigger && tr.from && *tr.from == _state) {
                // The first declared exit wins. Time left over is not carried across: a 1.0 s clip
                // at 0.9 given 0.3 stops at 1.0, and the next state starts from 0 in the next
                // step.
                Enter(tr.to);
                break;
            }
}

void Animator::OnEnable() { Engine::Current().GetModule<AnimationModule>().Add(*this); }

void Animator::OnDisable() {
    // The module may already be gone here, unlike in OnEnable, which requires it.
    if (AnimationModule* module = Engine::FindCurrentModule<AnimationModule>()) module->Remove(*this);
    for (auto& [id, v] : _values)
        if (v.type == AnimatorParameterType::Trigger) v.value = 0.0;
    _hasState = false;
    // No state is entered, but the change makes SendEvents return false when a receiver disables
    // the animator, so Advance does not go on playing.
    ++_entries;
}

} // namespace engine
