/*
 * Holds the checked setters of a body and its motion over one step. Setters throw before they
 * write, so a rejected value leaves the old one in place. Each change of velocity or constraints
 * ends in ApplyConstraints, which keeps the velocities zero on frozen axes.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void Rigidbody::SetMass(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(value > 0.0f) || !std::isfinite(value)) throw ArgumentOutOfRangeException("value", "Mass must be positive.");
    _mass = value;
}

void Rigidbody::SetDrag(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException("value", "Drag must be zero or positive.");
    _drag = value;
}

void Rigidbody::SetAngularDrag(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeException("value", "Angular drag must be zero or positive.");
    _angularDrag = value;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (!Finite(value)) throw ArgumentOutOfRangeException("value", "Velocity must be finite.");
    _velocity = value;
    ApplyConstraints();
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (!Finite(value)) throw ArgumentOutOfRangeException("value", "Angular velocity must be finite.");
    _angularVelocity = value;
    ApplyConstraints();
}

// Speed on a newly frozen axis is lost at once and does not come back when the axis is freed.
void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    _constraints = value;
    ApplyConstraints();
}

glm::vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::ApplyConstraints() {
    using C = RigidbodyConstraints;
    const C freezePos[3] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
    const C freezeRot[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
    for (int i = 0; i < 3; ++i) {
        if (HasAll(_constraints, freezePos[i])) _velocity[i] = 0.0f;
        if (HasAll(_constraints, freezeRot[i])) _angularVelocity[i] = 0.0f;
    }
}

void Rigidbody::Integrate(float dt) {
    // Taken and cleared before the kinematic test, so forces do not pile up on a kinematic body.
    const glm::vec3 force = _force;
    _force = glm::vec3(0.0f);
    if (_isKinematic) return;
    // AddForce does not check its input, so a sum that is not finite is dropped here.
    if (Finite(force)) _velocity += force / _mass * dt;
    // Dividing cannot reverse the velocity, however large the drag: speed 10 with drag 0.5 and dt
    // 0.02 becomes 10 / 1.01, about 9.9.
    _velocity /= 1.0f + _drag * dt;
    _angularVelocity /= 1.0f + _angularDrag * dt;
    ApplyConstraints();

    Transform& t = transform();
    t.SetPosition(t.position() + _velocity * dt);
    const glm::vec3 turn = glm::radians(_angularVelocity) * dt;
    const float angle = glm::length(turn);
    // Multiplied from the left to turn about the world axes; the test avoids dividing by zero.
    if (angle > 0.0f) t.SetRotation(glm::angleAxis(angle, turn / angle) * t.rotation());
}

void Rigidbody::OnEnable() { Engine::Current().GetModule<PhysicsModule>().AddBody(*this); }

void Rigidbody::OnDisable() {
    _force = glm::vec3(0.0f);
    if (PhysicsModule* physics = Engine::FindCurrentModule<PhysicsModule>()) physics->RemoveBody(*this);
}

} // namespace engine
