#pragma once
// Colliders: a box, a sphere or a capsule around the object's transform, with a centre
// and a size in the object's local space (scaled by the transform's lossy scale). A solid
// collider blocks dynamic bodies; a trigger collider blocks nothing and reports contacts.
//
// A collider belongs to the rigid body on its own object or, failing that, on the nearest
// parent (its attached body). Trigger contacts, computed after each fixed step:
// - a pair of colliders is in contact while their shapes overlap, at least one of the two
//   is a trigger, at least one has an attached body, and they do not share that body;
// - when a contact begins, every component of each side's object (and of its body's object
//   when that is another one) receives OnTriggerEnter with the other collider; when it
//   ends, OnTriggerExit. Disabled components receive them too, like every other component
//   of the object. Within a step every exit is delivered before any enter, each list in
//   the order the colliders were created;
// - a collider that is disabled, deactivated or destroyed leaves its contacts silently (no
//   exit); enabled again while still overlapping, it begins them again (a new enter).

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override = default;

    bool isTrigger() const noexcept { return _isTrigger; }
    void SetIsTrigger(bool value) noexcept { _isTrigger = value; }

    // Centre in the object's local space.
    const glm::vec3& center() const noexcept { return _center; }
    void SetCenter(const glm::vec3& value) noexcept { _center = value; }

    // The body this collider moves with, nullptr for a static collider. Only bodies that are
    // active and enabled count.
    Rigidbody* attachedRigidbody() const;

    // The collider's shape in world space as the transforms stand now.
    virtual shapes::Shape WorldShape() const = 0;

    // Creation order, used to order contacts and their callbacks.
    std::uint64_t serial() const noexcept { return _serial; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    std::uint64_t _serial;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f), bool isTrigger = false);

    // Full size along the local axes; negative values count as their magnitude.
    const glm::vec3& size() const noexcept { return _size; }
    void SetSize(const glm::vec3& value) noexcept { _size = value; }

    shapes::Shape WorldShape() const override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f), bool isTrigger = false);

    // Scaled by the largest axis of the lossy scale.
    float radius() const noexcept { return _radius; }
    void SetRadius(float value) noexcept { _radius = value; }

    shapes::Shape WorldShape() const override;

private:
    float _radius = 0.5f;
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.0f), bool isTrigger = false);

    // Radius, scaled by the larger of the two axes across the capsule; height is the full
    // length including both caps, scaled along the capsule's axis (at least twice the radius).
    float radius() const noexcept { return _radius; }
    void SetRadius(float value) noexcept { _radius = value; }
    float height() const noexcept { return _height; }
    void SetHeight(float value) noexcept { _height = value; }
    CapsuleDirection direction() const noexcept { return _direction; }

    shapes::Shape WorldShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace engine
