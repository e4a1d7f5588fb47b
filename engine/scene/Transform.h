#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. Children are kept
// in order; the last child is drawn on top in the UI. The list of children lives in the
// engine's slabs (engine/base/SlabStorage.h), so a child joining a parent that never had as
// many takes a slot that a freed list gave back, not a new heap block.
//
// The world pose (matrix, position, rotation, scale) is cached: a change of the local pose or
// of the parent marks the transform and everything below it stale, and the next read works
// out what it needs from the nearest ancestor whose pose is known. Reads of a pose that did
// not change cost the same at any depth.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Ref.h"
#include "engine/base/SlabStorage.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}

    GameObject& gameObject() const noexcept { return *_gameObject; }

    // Local values, relative to the parent.
    const glm::vec3& localPosition() const noexcept { return _localPosition; }
    void SetLocalPosition(const glm::vec3& value) noexcept {
        _localPosition = value;
        MarkStale();
    }
    const glm::quat& localRotation() const noexcept { return _localRotation; }
    void SetLocalRotation(const glm::quat& value) noexcept {
        _localRotation = glm::normalize(value);
        MarkStale();
    }
    const glm::vec3& localScale() const noexcept { return _localScale; }
    void SetLocalScale(const glm::vec3& value) noexcept {
        _localScale = value;
        MarkStale();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const { return (_fresh & kPosition) ? _position : FreshPosition(); }
    void SetPosition(const glm::vec3& value);
    glm::quat rotation() const { return (_fresh & kRotation) ? _rotation : FreshRotation(); }
    void SetRotation(const glm::quat& value);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const { return (_fresh & kLossyScale) ? _lossyScale : FreshLossyScale(); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Moves by a translation in world space or in the transform's own axes.
    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    // Rotates by Euler angles (degrees) about the world axes or the own axes.
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns so that forward points at the target.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    glm::mat4 localToWorldMatrix() const { return Matrix(); }
    glm::mat4 worldToLocalMatrix() const { return InverseMatrix(); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Hierarchy.
    Transform* parent() const noexcept { return _parent; }
    Transform& root() noexcept;
    // Re-parents; with worldPositionStays the world pose is kept, else the local values.
    // A null parent makes the object a root of its scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const noexcept { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    using ChildList = std::vector<Transform*, slab::Allocator<Transform*>>;
    const ChildList& children() const noexcept { return _children; }
    // Makes room for `count` children, so that parenting up to that many here allocates
    // nothing (a holder that objects come and go under reserves its most at set-up).
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;
    ChildList& SiblingList();

    // The parts of the cached world pose, as bits of _fresh.
    enum : std::uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kLossyScale = 16 };

    // Forgets the cached world pose of this transform and of everything below it. Each
    // part is worked out from the same part (or the matrix) of the parent, so a transform
    // with nothing cached has nothing cached below it either: the walk stops there.
    void MarkStale() noexcept {
        if (_fresh != 0) MarkSubtreeStale();
    }
    void MarkSubtreeStale() noexcept;
    const glm::mat4& Matrix() const noexcept { return (_fresh & kMatrix) ? _matrix : FreshMatrix(); }
    const glm::mat4& InverseMatrix() const noexcept;
    const glm::mat4& FreshMatrix() const noexcept;
    const glm::vec3& FreshPosition() const noexcept;
    const glm::quat& FreshRotation() const noexcept;
    const glm::vec3& FreshLossyScale() const noexcept;
    // Takes the transform off its parent while its object is being deleted.
    void Orphan() noexcept;

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    ChildList _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    // The cached world pose: the parts whose bit is set in _fresh are up to date.
    mutable glm::mat4 _matrix{1.0f};
    mutable glm::mat4 _inverse{1.0f};
    mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _position{0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
    mutable std::uint8_t _fresh = 0;
};

} // namespace engine
