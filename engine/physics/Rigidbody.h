#pragma once
// Rigidbody: makes its object a body of the physics step. A dynamic body (not kinematic)
// is moved at every fixed step by its velocity, which the forces added since the previous
// step change, and is pushed out of solid colliders that belong to no dynamic body (static
// blockers and kinematic bodies), sliding along them. A kinematic body is not moved by the
// step; both kinds take part in trigger contacts. There is no gravity: bodies stay in the
// plane they are put in unless a force or a velocity says otherwise. Dynamic bodies do not
// push each other.
//
// Integration at each fixed step of length dt (semi-implicit Euler):
//   velocity += force / mass · dt;  velocity /= 1 + drag · dt;  position += velocity · dt
// and the same for the angular velocity (degrees per second about the world axes) with the
// angular drag. Frozen position axes keep their world coordinate through the step; frozen
// rotation axes take no angular velocity.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// Whether every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) noexcept {
    return (value & flags) == flags;
}

class Rigidbody final : public Component {
public:
    Rigidbody() = default;

    // Mass in kilograms; must be positive (ArgumentOutOfRangeException "value").
    float mass() const noexcept { return _mass; }
    void SetMass(float value);
    // Linear and angular drag, per second; zero or positive.
    float drag() const noexcept { return _drag; }
    void SetDrag(float value);
    void SetAngularDrag(float value);

    // Metres per second, world space.
    const glm::vec3& velocity() const noexcept { return _velocity; }
    void SetVelocity(const glm::vec3& value);
    // Degrees per second about the world axes.
    const glm::vec3& angularVelocity() const noexcept { return _angularVelocity; }
    void SetAngularVelocity(const glm::vec3& value);

    bool isKinematic() const noexcept { return _isKinematic; }
    void SetIsKinematic(bool value) noexcept { _isKinematic = value; }

    RigidbodyConstraints constraints() const noexcept { return _constraints; }
    void SetConstraints(RigidbodyConstraints value);

    // A continuous force (newtons, world space) for the next fixed step: forces added before
    // a step are summed, applied by that step and then cleared.
    void AddForce(const glm::vec3& force) noexcept { _force += force; }
    // The force gathered for the next step.
    const glm::vec3& pendingForce() const noexcept { return _force; }

    // The body's world position (its object's).
    glm::vec3 position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsModule;
    void Integrate(float dt);
    void ApplyConstraints();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _force{0.0f};
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
};

} // namespace engine
