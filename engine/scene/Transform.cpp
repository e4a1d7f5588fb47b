/*
 * Works out world poses on demand from local values and edits the parent and child links. The
 * local position, rotation and scale are what is stored: a world setter converts its argument into
 * the parent's space, writes the local value and marks the subtree stale, and the next world read
 * composes the parts again, recursing up the parents. SetParent and SetSiblingIndex also have the
 * World renew its structure version when they relink, and re-parenting ends by refreshing
 * activation, which can run component callbacks.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Errors.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Any part added to the cache has to be computed through the parent's cache as well; otherwise a
// child could hold a value under a parent with no bit set, and this walk would not reach it.
void Transform::MarkSubtreeStale() noexcept {
    _fresh = 0;
    for (Transform* child : _children) child->MarkStale();
}

// The parts of the world pose, each composed from the parent's as the local pose applies to
// it (the same products, in the same order, however much of the chain was cached).
const glm::mat4& Transform::FreshMatrix() const noexcept {
    // Read right to left: a point is scaled, then rotated, then moved.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    _matrix = _parent != nullptr ? _parent->Matrix() * local : local;
    _fresh |= kMatrix;
    return _matrix;
}

const glm::mat4& Transform::InverseMatrix() const noexcept {
    if ((_fresh & kInverse) == 0) {
        _inverse = glm::inverse(Matrix());
        _fresh |= kInverse;
    }
    return _inverse;
}

const glm::vec3& Transform::FreshPosition() const noexcept {
    // Needs the parent's matrix but not this transform's own rotation or scale. Under an unrotated
    // parent at x = 10 with scale 2, local x = 1 gives 10 + 2 * 1 = 12.
    _position = _parent != nullptr ? glm::vec3(_parent->Matrix() * glm::vec4(_localPosition, 1.0f)) : _localPosition;
    _fresh |= kPosition;
    return _position;
}

const glm::quat& Transform::FreshRotation() const noexcept {
    _rotation = _parent != nullptr ? _parent->rotation() * _localRotation : _localRotation;
    _fresh |= kRotation;
    return _rotation;
}

const glm::vec3& Transform::FreshLossyScale() const noexcept {
    // A product per axis that leaves rotation out, so below a rotated parent with uneven scale it
    // can differ from the scale within the matrix.
    _lossyScale = _parent != nullptr ? _parent->lossyScale() * _localScale : _localScale;
    _fresh |= kLossyScale;
    return _lossyScale;
}

// Leaves the old parent's child list alone: the caller has already erased the entry or emptied
// that list.
void Transform::Orphan() noexcept {
    _parent = nullptr;
    MarkStale();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = math::Euler(degrees);
    MarkStale();
}

void Transform::SetPosition(const glm::vec3& value) {
    _localPosition = _parent ? glm::vec3(_parent->InverseMatrix() * glm::vec4(value, 1.0f)) : value;
    MarkStale();
}

void Transform::SetRotation(const glm::quat& value) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * value : value);
    MarkStale();
}

glm::vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& rot) {
    SetPosition(pos);
    SetRotation(rot);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    // Either way the distance is in world units: the own axes give the direction, but scale does
    // not stretch the step.
    if (relativeTo == Space::World)
        SetPosition(position() + translation);
    else
        SetPosition(position() + TransformDirection(translation));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = math::Euler(eulerDegrees);
    // A delta multiplied on the right turns about the own axes, one on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    SetRotation(math::LookRotation(worldTarget - position(), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(Matrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(InverseMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

Transform& Transform::root() noexcept {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// A transform counts as a child of itself; SetParent relies on this to refuse parenting under
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent != nullptr && newParent->IsChildOf(*this))
        throw InvalidOperationException("A transform cannot be parented under itself or its own children");
    // The pose and scene are read while the old links still stand, since both depend on the old
    // parent chain.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const int sceneIndex = _gameObject->scene();

    _gameObject->world().NoteStructureChange();
    if (_parent) std::erase(_parent->_children, this);
    _parent = newParent;
    if (_parent)
        _parent->_children.push_back(this);
    else
        _gameObject->_scene = sceneIndex; // a new root stays in the scene it was in
    MarkStale();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        // Divides the parent's scale out per axis: world 6 under parent 2 gives local 3. Where the
        // parent's scale is 0 the world value is used as it is, which avoids a division by zero.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Comes last because Awake, OnEnable or OnDisable may run in here and must see the final links
    // and pose.
    _gameObject->world().RefreshActivation(*_gameObject);
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size()) throw ArgumentOutOfRangeException("index");
    return *_children[index];
}

Transform::ChildList& Transform::SiblingList() {
    if (_parent == nullptr) throw InvalidOperationException("A root transform has no sibling list");
    return _parent->_children;
}

std::size_t Transform::GetSiblingIndex() const {
    if (_parent == nullptr) return 0;
    const auto& list = _parent->_children;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (_parent == nullptr) return;
    auto& list = SiblingList();
    _gameObject->world().NoteStructureChange();
    std::erase(list, this);
    // Clamped after the removal, so the list is one shorter: with 3 children, index 5 becomes 2,
    // the last place.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

// The cast gives the largest size_t, which SetSiblingIndex clamps to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->_gameObject->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Children may share a name, so a failed search below one goes on to the next: "a/b" finds
        // b under the second a when the first has none.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
