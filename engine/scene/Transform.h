#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. Children are kept
// in order; the last child is drawn on top in the UI.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Ref.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}

    GameObject& gameObject() const noexcept { return *_gameObject; }

    // Local values, relative to the parent.
    const glm::vec3& localPosition() const noexcept { return _localPosition; }
    void SetLocalPosition(const glm::vec3& value) noexcept { _localPosition = value; }
    const glm::quat& localRotation() const noexcept { return _localRotation; }
    void SetLocalRotation(const glm::quat& value) noexcept { _localRotation = glm::normalize(value); }
    const glm::vec3& localScale() const noexcept { return _localScale; }
    void SetLocalScale(const glm::vec3& value) noexcept { _localScale = value; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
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

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy.
    Transform* parent() const noexcept { return _parent; }
    Transform& root() noexcept;
    // Re-parents; with worldPositionStays the world pose is kept, else the local values.
    // A null parent makes the object a root of its scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const noexcept { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& children() const noexcept { return _children; }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;
    // A direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;
    std::vector<Transform*>& SiblingList();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

} // namespace engine
