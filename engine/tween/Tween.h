#pragma once
// Tweens and sequences. Tween and Sequence are small handles into the TweenManager's pool:
// they stay safe to use after the tween ended or was killed (IsActive() reads false, the
// setters do nothing, Kill() does nothing). Timing rules: engine/tween/TweenManager.h.
//
// Making tweens:
// - Transform shortcuts (the transform is the target): Move, LocalMove, MoveY, Rotate, Scale,
//   ShakePosition, ShakeScale, MovePath.
// - Any other property: To<T>(target, getter, setter, end, duration), with T interpolated by
//   Lerp<T> (a + (b - a) * t unless specialised). A colour can go through glm::vec4, an alpha
//   or a fill amount through float.
// - Sequences: NewSequence(), then Append, Insert, InsertCallback, AppendInterval,
//   AppendCallback, all before the sequence's first pass.
// Durations and times are seconds of scaled time; a negative or NaN duration, time or interval
// is an ArgumentOutOfRangeException.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Errors.h"
#include "engine/base/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Transform;
}

namespace engine::tween {

class Tween {
public:
    Tween() noexcept = default;

    // True from creation until the tween completes or is killed (a tween inside a sequence:
    // while its outermost sequence is alive).
    bool IsActive() const noexcept { return Resolve() != nullptr; }
    // The length of one loop in seconds (a sequence: its entries so far); 0 when inactive.
    float Duration() const noexcept;

    // The easing of a tween (out-quad unless set). A sequence's time runs linearly: setting an
    // ease on one is an InvalidOperationException.
    Tween& SetEase(Ease ease);
    // Number of times it plays (>= 1), or -1 to restart without end and never complete; other
    // values are an ArgumentOutOfRangeException. A tween inside a sequence cannot change its
    // loops (InvalidOperationException), and an endless tween cannot go into one.
    Tween& SetLoops(int loops);
    // The callback run once when the tween ends by itself (never on Kill); replaces an earlier
    // one; may be set at any time while the tween is active.
    Tween& OnComplete(Callback callback);
    // Stops the tween where it stands, without completing it. Safe from anywhere, including
    // the tween's own callbacks; does nothing for an inactive handle or a tween inside a
    // sequence (that one goes with its sequence).
    void Kill() noexcept;

    friend bool operator==(const Tween& a, const Tween& b) noexcept = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    friend Tween MakeHandle(const detail::Node& node);
    Tween(std::uint64_t manager, std::uint32_t index, std::uint32_t generation) noexcept
        : _manager(manager), _index(index), _generation(generation) {}
    detail::Node* Resolve() const noexcept;
    detail::Node& RequireActive() const;

    std::uint64_t _manager = 0;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

class Sequence : public Tween {
public:
    Sequence() noexcept = default;

    // Each of these is an InvalidOperationException when the sequence is inactive, has had its
    // first pass, or sits inside another sequence, and when the tween added is inactive,
    // already started, already inside a sequence, endless, or this sequence itself.

    // Adds a tween at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // Adds a tween starting at `atPosition` seconds; the sequence lasts at least until it ends.
    Sequence& Insert(float atPosition, const Tween& tween);
    // Runs `callback` when the sequence reaches `atPosition`; the sequence lasts at least that.
    Sequence& InsertCallback(float atPosition, Callback callback);
    // Lengthens the sequence by `interval` seconds.
    Sequence& AppendInterval(float interval);
    // Runs `callback` at the current end of the sequence.
    Sequence& AppendCallback(Callback callback);

    Sequence& SetLoops(int loops) {
        Tween::SetLoops(loops);
        return *this;
    }
    Sequence& OnComplete(Callback callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& SetEase(Ease) = delete;

private:
    friend Sequence NewSequence();
    using Tween::Tween;
};

// A new, empty sequence.
Sequence NewSequence();

// Kills every stand-alone tween of `target` (not those inside sequences); returns how many.
int Kill(const Object& target);

// How To<T> interpolates a value; specialise it for types without + - and * float.
template <class T>
struct Lerp {
    static T Apply(const T& from, const T& to, float t) { return from + (to - from) * t; }
};

namespace detail {

template <class T>
class ValueDriver final : public Driver {
public:
    ValueDriver(InlineFunction<T()> getter, InlineFunction<void(const T&)> setter, const T& end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _start(end), _end(end) {}
    void Start() override { _start = _getter(); }
    void Apply(float eased) override { _setter(Lerp<T>::Apply(_start, _end, eased)); }
    void ApplyEnd() override { _setter(_end); }

private:
    InlineFunction<T()> _getter;
    InlineFunction<void(const T&)> _setter;
    T _start;
    T _end;
};

} // namespace detail

Tween MakeHandle(const detail::Node& node);

// A tween of any property from its value at the tween's first pass (read with `getter`) to
// `end`, written with `setter`. `target` (may be null) is the object the tween belongs to:
// Kill(target) stops it and it dies with the target. Empty getter or setter: ArgumentNullException.
template <class T>
Tween To(const Object* target, std::type_identity_t<InlineFunction<T()>> getter,
         std::type_identity_t<InlineFunction<void(const T&)>> setter, const T& end, float duration) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    detail::Node& node = TweenManager::Current().CreateTween(target, duration);
    node.EmplaceDriver<detail::ValueDriver<T>>(std::move(getter), std::move(setter), end);
    return MakeHandle(node);
}

// Transform shortcuts. World position, local position, world height only, world rotation to
// Euler angles (degrees) by the shortest way, local scale.
Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween MoveY(Transform& transform, float endY, float duration);
Tween Rotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration);
Tween Scale(Transform& transform, const glm::vec3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);

// Shakes of the local position or the local scale: `vibrato` swings per second (>= 1, else
// ArgumentOutOfRangeException), each swinging back from the previous one with a direction
// spread of up to `randomness` degrees (clamped to 0..180), of at most `strength` per axis
// (0 keeps that axis still), fading out towards the end when `fadeOut` is set. A shake always
// ends exactly on the value it started from.
Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);

// A move of the world position along a Catmull-Rom curve (engine/tween/CatmullRomPath.h) from
// where the transform is at the first pass through each of `waypoints` in order, at constant
// speed along the curve (before easing). No waypoints: ArgumentException.
Tween MovePath(Transform& transform, std::vector<glm::vec3> waypoints, float duration, int resolution = 10);
// The same from a braced list ({middle, end}). Paths of up to three waypoints at a resolution
// up to 16 (the flights of goods and coins) are kept inside the tween: making and running
// them allocates nothing.
Tween MovePath(Transform& transform, std::initializer_list<glm::vec3> waypoints, float duration, int resolution = 10);

} // namespace engine::tween
