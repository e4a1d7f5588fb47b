/*
 * Creates the tweens that move, turn, scale and shake a transform or send it along a path. Each
 * public function picks a driver, and Make places it inside a new tween node. A driver reads the
 * transform's current value in Start, writes a value for the eased fraction in Apply and sets the
 * exact final value in ApplyEnd. Start has to come first, since Apply builds on what it stored.
 * Paths and shakes also choose between storage inside the driver and storage on the heap,
 * depending on their size.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

namespace {

// The driver is built in place in the node and keeps a reference to the transform, so the
// transform must be alive whenever the driver is called. The arguments are evaluated before the
// node is created, so an error thrown while computing one leaves no tween behind.
template <class D, class... Args>
Tween Make(Transform& transform, float duration, Args&&... args) {
    detail::Node& node = TweenManager::Current().CreateTween(&transform, duration);
    node.EmplaceDriver<D>(transform, std::forward<Args>(args)...);
    return MakeHandle(node);
}

enum class Space3 { World, Local };

class MoveDriver final : public detail::Driver {
public:
    MoveDriver(Transform& transform, const glm::vec3& end, Space3 space)
        : _transform(transform), _end(end), _space(space) {}
    // The start is read here and not in the constructor, so the tween sets out from where the
    // transform is when it starts.
    void Start() override { _start = _space == Space3::World ? _transform.position() : _transform.localPosition(); }
    // The fraction is not clamped, so the back curves really overshoot: from 0 to 10, an eased
    // value of 1.088 gives 10.88.
    void Apply(float eased) override { Set(_start + (_end - _start) * eased); }
    // Sets the stored end itself, since start + (end - start) can miss it by a rounding error.
    void ApplyEnd() override { Set(_end); }

private:
    void Set(const glm::vec3& value) {
        if (_space == Space3::World)
            _transform.SetPosition(value);
        else
            _transform.SetLocalPosition(value);
    }
    Transform& _transform;
    glm::vec3 _start{0.0f};
    glm::vec3 _end;
    Space3 _space;
};

class MoveYDriver final : public detail::Driver {
public:
    MoveYDriver(Transform& transform, float endY) : _transform(transform), _end(endY) {}
    void Start() override { _start = _transform.position().y; }
    void Apply(float eased) override { Set(_start + (_end - _start) * eased); }
    void ApplyEnd() override { Set(_end); }

private:
    // Reads the position again at each step and replaces y alone, so changes made to x and z by
    // other code during the tween are kept.
    void Set(float y) {
        glm::vec3 position = _transform.position();
        position.y = y;
        _transform.SetPosition(position);
    }
    Transform& _transform;
    float _start = 0.0f;
    float _end;
};

class RotateDriver final : public detail::Driver {
public:
    // The end is held as a rotation, not as angles, so whole turns are lost: from 0, an end of 270
    // degrees about one axis turns 90 degrees the other way.
    RotateDriver(Transform& transform, const glm::vec3& endEuler)
        : _transform(transform), _end(math::Euler(endEuler)) {}
    void Start() override { _start = _transform.rotation(); }
    // slerp takes the shorter of the two arcs between the rotations.
    void Apply(float eased) override { _transform.SetRotation(glm::slerp(_start, _end, eased)); }
    void ApplyEnd() override { _transform.SetRotation(_end); }

private:
    Transform& _transform;
    glm::quat _start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _end;
};

class ScaleDriver final : public detail::Driver {
public:
    ScaleDriver(Transform& transform, const glm::vec3& end) : _transform(transform), _end(end) {}
    void Start() override { _start = _transform.localScale(); }
    void Apply(float eased) override { _transform.SetLocalScale(_start + (_end - _start) * eased); }
    void ApplyEnd() override { _transform.SetLocalScale(_end); }

private:
    Transform& _transform;
    glm::vec3 _start{1.0f};
    glm::vec3 _end;
};

// A shake: a broken line through swing offsets, starting and ending at offset 0. Each swing
// points back against the previous one, turned by up to `randomness` degrees, and shrinks
// towards the end when fading out.
class ShakeDriver final : public detail::Driver {
public:
    // The room for a long shake is reserved here, so that filling the offsets in Start does not
    // allocate. Count() reads _swings, which the initializer list has set by then.
    ShakeDriver(Transform& transform, bool scale, const glm::vec3& strength, int swings, float randomness, bool fadeOut)
        : _transform(transform), _scale(scale), _strength(strength), _swings(swings),
          _randomness(std::clamp(randomness, 0.0f, 180.0f)), _fadeOut(fadeOut) {
        if (Count() > kInlineOffsets) _offsets.reserve(Count());
    }

    void Start() override {
        // The rest value that the offsets are added to, and to which ApplyEnd returns the
        // transform.
        _start = _scale ? _transform.localScale() : _transform.localPosition();
        // For a long shake this pointer is replaced after the assign, which gives the vector its
        // elements.
        glm::vec3* offsets = Offsets();
        if (Count() > kInlineOffsets) {
            _offsets.assign(Count(), glm::vec3(0.0f));
            offsets = _offsets.data();
        } else {
            std::fill_n(offsets, Count(), glm::vec3(0.0f));
        }
        glm::vec3 direction = Masked(RandomDirection());
        // Fills the inner offsets and leaves entries 0 and _swings at zero, so the shake starts
        // and ends at rest. New random directions are drawn at each Start.
        for (int k = 1; k < _swings; ++k) {
            if (k > 1) direction = Masked(Turn(-direction));
            // With 5 swings the fade runs 0.8, 0.6, 0.4, 0.2, followed by the zero offset at the
            // end.
            const float fade = _fadeOut ? static_cast<float>(_swings - k) / static_cast<float>(_swings) : 1.0f;
            offsets[k] = direction * _strength * fade;
        }
    }

    void Apply(float eased) override {
        // Turns the fraction into a place on the broken line: with 5 swings, 0.5 gives 2.5,
        // halfway between offsets 2 and 3. The clamp keeps curves that overshoot within the table.
        const float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(_swings);
        // At a fraction of 1 the index would be _swings and i + 1 would lie past the table; the
        // last segment with `within` at 1 gives the same point.
        const int i = std::min(static_cast<int>(along), _swings - 1);
        const float within = along - static_cast<float>(i);
        const glm::vec3* offsets = Offsets();
        const glm::vec3 offset = glm::mix(offsets[i], offsets[i + 1], within);
        Set(_start + offset);
    }
    void ApplyEnd() override { Set(_start); }

private:
    void Set(const glm::vec3& value) {
        if (_scale)
            _transform.SetLocalScale(value);
        else
            _transform.SetLocalPosition(value);
    }

    // A height drawn evenly from -1 to 1 and an even angle around the axis spread the unit
    // directions evenly over the sphere. The max keeps a tiny negative rounding error out of the
    // square root.
    static glm::vec3 RandomDirection() {
        const float z = Random::Range(-1.0f, 1.0f);
        const float angle = Random::Range(0.0f, 6.28318530718f);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(angle), r * std::sin(angle), z};
    }

    // The direction turned about a random axis at right angles to it by up to `randomness`.
    glm::vec3 Turn(const glm::vec3& direction) const {
        // The cross product needs a helper that is not parallel to the direction. When x is 0.9 or
        // more in size, the y part of a unit vector is at most about 0.44, so the y axis will do.
        const glm::vec3 helper = std::abs(direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 axis = glm::normalize(glm::cross(direction, helper));
        // Spins the axis about the direction, so the turn can lean to either side and not just
        // within one fixed plane. Both the direction and the axis must have unit length for
        // angleAxis.
        axis = glm::angleAxis(Random::Range(0.0f, 6.28318530718f), direction) * axis;
        const float turn = glm::radians(Random::Range(-_randomness, _randomness));
        return glm::angleAxis(turn, axis) * direction;
    }

    // Keeps only the axes that shake, as a unit direction.
    glm::vec3 Masked(const glm::vec3& direction) const {
        glm::vec3 masked(_strength.x != 0.0f ? direction.x : 0.0f, _strength.y != 0.0f ? direction.y : 0.0f,
                         _strength.z != 0.0f ? direction.z : 0.0f);
        const float length = glm::length(masked);
        if (length > 1e-4f) return masked / length;
        // The swing lay along still axes: take the first axis that shakes.
        if (_strength.x != 0.0f) return {1, 0, 0};
        if (_strength.y != 0.0f) return {0, 1, 0};
        // Also reached when no axis has any strength; the offsets are multiplied by that strength
        // and stay zero.
        return {0, 0, 1};
    }

    Transform& _transform;
    bool _scale;
    glm::vec3 _strength;
    int _swings;
    float _randomness;
    bool _fadeOut;
    // A shake of a few swings (the camera's jolt on a hit) keeps its offsets inside the tween,
    // so starting one allocates nothing; a longer one keeps them in `_offsets`.
    static constexpr std::size_t kInlineOffsets = 8;
    // One more than the swings, for the zero offset at each end. Up to 7 swings therefore fit in
    // the inline array.
    std::size_t Count() const noexcept { return static_cast<std::size_t>(_swings) + 1; }
    glm::vec3* Offsets() noexcept { return Count() > kInlineOffsets ? _offsets.data() : _inlineOffsets.data(); }

    glm::vec3 _start{0.0f};
    // Stays empty while the inline array is in use.
    std::vector<glm::vec3> _offsets;
    std::array<glm::vec3, kInlineOffsets> _inlineOffsets{};
};
static_assert(sizeof(ShakeDriver) <= detail::Node::kInlineDriverSize, "a shake must fit inside its tween");

class PathDriver final : public detail::Driver {
public:
    PathDriver(Transform& transform, std::vector<glm::vec3> waypoints, int resolution)
        : _transform(transform), _resolution(resolution) {
        // The first slot is a placeholder for the start position, which Start fills in. Room for
        // the whole path is reserved now, so that the Build in Start finds its storage ready.
        _points.reserve(waypoints.size() + 1);
        _points.push_back(glm::vec3(0.0f));
        _points.insert(_points.end(), waypoints.begin(), waypoints.end());
        _path.Reserve(_points.size(), resolution);
    }
    void Start() override {
        _points.front() = _transform.position();
        _path.Build(_points, _resolution);
    }
    // The clamp means an easing that overshoots waits at an end of the path instead of leaving it.
    void Apply(float eased) override { _transform.SetPosition(_path.Evaluate(std::clamp(eased, 0.0f, 1.0f))); }
    void ApplyEnd() override { _transform.SetPosition(_points.back()); }

private:
    Transform& _transform;
    int _resolution;
    std::vector<glm::vec3> _points;
    CatmullRomPath _path;
};

// A short path (up to kSmallPathPoints points with the start, at a resolution up to
// kSmallPathResolution) kept inside the tween itself: its lengths are measured again on the
// stack at each step, so a short flight never touches the heap.
constexpr std::size_t kSmallPathPoints = 4;
constexpr int kSmallPathResolution = 16;

class SmallPathDriver final : public detail::Driver {
public:
    // Copies the waypoints behind slot 0, which Start fills, so the span need not outlive the
    // constructor. At most kSmallPathPoints - 1 waypoints fit; IsSmallPath must have been checked
    // first.
    SmallPathDriver(Transform& transform, std::span<const glm::vec3> waypoints, int resolution)
        : _transform(transform), _count(waypoints.size() + 1), _resolution(resolution) {
        std::copy(waypoints.begin(), waypoints.end(), _points.begin() + 1);
    }
    void Start() override { _points[0] = _transform.position(); }
    void Apply(float eased) override {
        // Large enough for the longest small path: 3 segments x 16 samples + 1 = 49 lengths. It is
        // left uninitialized because Measure writes each entry that is used.
        std::array<float, (kSmallPathPoints - 1) * kSmallPathResolution + 1> cumulative;
        const std::span<const glm::vec3> points(_points.data(), _count);
        // Cut to the exact size, since EvaluateOn takes the last entry as the full length. Two
        // waypoints plus the start at resolution 10 use 21 of the 49.
        const std::span<float> lengths(cumulative.data(), CatmullRomPath::CumulativeSize(_count, _resolution));
        CatmullRomPath::Measure(points, _resolution, lengths);
        _transform.SetPosition(CatmullRomPath::EvaluateOn(points, _resolution, lengths, std::clamp(eased, 0.0f, 1.0f)));
    }
    void ApplyEnd() override { _transform.SetPosition(_points[_count - 1]); }

private:
    Transform& _transform;
    std::array<glm::vec3, kSmallPathPoints> _points{};
    std::size_t _count;
    int _resolution;
};

// The start position counts as a point: 3 waypoints at resolution 16 are small, 4 waypoints or a
// resolution of 17 are not.
bool IsSmallPath(std::size_t waypoints, int resolution) {
    return waypoints + 1 <= kSmallPathPoints && resolution <= kSmallPathResolution;
}

// Turns swings per second into a whole number of swings: 10 per second for 0.5 s gives 5. At least
// 2 are made, because a single swing would have nothing but its two zero ends.
int Swings(float duration, int vibrato) {
    // The negated test also catches NaN.
    if (!(duration >= 0.0f) || std::isinf(duration))
        throw ArgumentOutOfRangeException("duration", "A time must be zero or positive.");
    if (vibrato < 1) throw ArgumentOutOfRangeException("vibrato", "A shake needs at least one swing per second.");
    // Capped as a float before the cast, since converting a value too large for int is undefined,
    // and to bound the size of the offset table.
    const float swings = std::min(static_cast<float>(vibrato) * duration, 100000.0f);
    return std::max(2, static_cast<int>(swings));
}

} // namespace

Tween Move(Transform& transform, const glm::vec3& end, float duration) {
    return Make<MoveDriver>(transform, duration, end, Space3::World);
}

Tween LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return Make<MoveDriver>(transform, duration, end, Space3::Local);
}

Tween MoveY(Transform& transform, float endY, float duration) { return Make<MoveYDriver>(transform, duration, endY); }

Tween Rotate(Transform& transform, const glm::vec3& endEulerDegrees, float duration) {
    return Make<RotateDriver>(transform, duration, endEulerDegrees);
}

Tween Scale(Transform& transform, const glm::vec3& end, float duration) {
    return Make<ScaleDriver>(transform, duration, end);
}

// The same end value on all three axes.
Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, glm::vec3(end), duration); }

Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    // Swings runs before Make is entered, so a bad duration or vibrato throws before a tween
    // exists. The false selects the local position, the true in ShakeScale the local scale.
    return Make<ShakeDriver>(transform, duration, false, strength, Swings(duration, vibrato), randomness, fadeOut);
}

Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween ShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                 bool fadeOut) {
    return Make<ShakeDriver>(transform, duration, true, strength, Swings(duration, vibrato), randomness, fadeOut);
}

Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween MovePath(Transform& transform, std::vector<glm::vec3> waypoints, float duration, int resolution) {
    if (waypoints.empty()) throw ArgumentException("A path needs at least one waypoint.", "waypoints");
    if (resolution < 1) throw ArgumentOutOfRangeException("resolution");
    // Small paths copy the waypoints into the driver; longer ones go to PathDriver, which builds
    // its length table once at the start instead of at each step.
    if (IsSmallPath(waypoints.size(), resolution))
        return Make<SmallPathDriver>(transform, duration, std::span<const glm::vec3>(waypoints), resolution);
    return Make<PathDriver>(transform, duration, std::move(waypoints), resolution);
}

// Repeats the checks and the choice of the vector overload, so that a short path written as a
// braced list never needs a vector.
Tween MovePath(Transform& transform, std::initializer_list<glm::vec3> waypoints, float duration, int resolution) {
    if (waypoints.size() == 0) throw ArgumentException("A path needs at least one waypoint.", "waypoints");
    if (resolution < 1) throw ArgumentOutOfRangeException("resolution");
    if (IsSmallPath(waypoints.size(), resolution))
        return Make<SmallPathDriver>(transform, duration,
                                     std::span<const glm::vec3>(waypoints.begin(), waypoints.size()), resolution);
    return Make<PathDriver>(transform, duration, std::vector<glm::vec3>(waypoints), resolution);
}

} // namespace engine::tween
