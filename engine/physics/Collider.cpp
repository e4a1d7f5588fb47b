/*
 * Derives world-space shapes from a collider's local sizes and its object's transform, and
 * registers the collider with the physics module while it is enabled. Shapes are computed anew on
 * each WorldShape call, so a moved parent or changed size shows at the next call.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::uint64_t NextColliderSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
} // namespace

Collider::Collider() : _serial(NextColliderSerial()) {}

// The search starts at the collider's own object, so a body there wins over one on a parent. A
// disabled body is passed over and the search goes on upwards.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

void Collider::OnEnable() { Engine::Current().GetModule<PhysicsModule>().AddCollider(*this); }

void Collider::OnDisable() {
    // Unlike OnEnable, this accepts that the module cannot be found and then does nothing.
    if (PhysicsModule* physics = Engine::FindCurrentModule<PhysicsModule>()) physics->RemoveCollider(*this);
}

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center, bool isTrigger) : _size(size) {
    SetCenter(center);
    SetIsTrigger(isTrigger);
}

shapes::Shape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    // The shape takes half extents: size (2, 1, 4) with scale (1, -2, 1) gives (1, 1, 2).
    return shapes::Shape::Box(t.TransformPoint(center()), t.rotation(), 0.5f * glm::abs(_size * t.lossyScale()));
}

SphereCollider::SphereCollider(float radius, const glm::vec3& center, bool isTrigger) : _radius(radius) {
    SetCenter(center);
    SetIsTrigger(isTrigger);
}

shapes::Shape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    return shapes::Shape::Sphere(t.TransformPoint(center()), std::fabs(_radius) * MaxAbs(t.lossyScale()));
}

CapsuleCollider::CapsuleCollider(float radius, float height, const glm::vec3& center, bool isTrigger)
    : _radius(radius), _height(height) {
    SetCenter(center);
    SetIsTrigger(isTrigger);
}

shapes::Shape CapsuleCollider::WorldShape() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const int axis = static_cast<int>(_direction);
    // The remainder wraps round to the other two axes: for Y (1) these are 2 and 0.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::fabs(_radius) * across;
    // Half the distance between the cap centres. Radius 0.5 and height 2 along Y with scale (1, 2,
    // 3) give radius 1.5 and 0.5 here; with scale (1, 1, 3) the result would be -0.5, so it
    // becomes 0 and the capsule a sphere.
    const float halfSegment = std::max(0.0f, 0.5f * std::fabs(_height) * scale[axis] - radius);
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const glm::vec3 dir = t.rotation() * localAxis;
    const glm::vec3 c = t.TransformPoint(center());
    return shapes::Shape::Capsule(c - dir * halfSegment, c + dir * halfSegment, radius);
}

} // namespace engine
