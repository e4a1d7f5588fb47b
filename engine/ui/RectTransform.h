#pragma once
// RectTransform: the 2D layout of a UI element, a component beside the object's Transform.
//
// The Transform keeps the element's position, rotation and scale (its local position is the
// pivot's position relative to the parent's pivot, in pixels). The RectTransform adds the
// anchors (fractions of the parent's rectangle), the pivot (fraction of its own rectangle)
// and sizeDelta:
//   size             = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect             = (-pivot * size, size), relative to the pivot
//   anchor reference = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
//   anchoredPosition = localPosition.xy - anchor reference
// A parent without a RectTransform counts as an empty rectangle at its origin.
// Changing anchors, pivot or sizeDelta keeps the anchored positions of the element and of
// every element below it, so children follow their anchors when a parent is resized.
// Re-parenting keeps the local position, like any Transform: set anchored positions after
// the element has its parent.

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

// An axis-aligned rectangle; Contains treats min as inside and max as outside.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const noexcept { return {x, y}; }
    glm::vec2 max() const noexcept { return {x + width, y + height}; }
    glm::vec2 size() const noexcept { return {width, height}; }
    glm::vec2 center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const noexcept { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin() const noexcept { return _anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 anchorMax() const noexcept { return _anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    glm::vec2 pivot() const noexcept { return _pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 sizeDelta() const noexcept { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);

    // The rectangle in the element's own space, relative to its pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(glm::vec2 value);

    // Shortcuts to the Transform (world position in pixels for UI under a root canvas).
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& value);
    glm::vec3 localPosition() const;
    void SetLocalPosition(const glm::vec3& value);
    glm::vec3 localScale() const;
    void SetLocalScale(const glm::vec3& value);

    // Corners in world space (pixels under a root canvas): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the corners on the screen.
    Rect screenRect() const;
    // Whether the screen point lies on the element's (possibly rotated or scaled)
    // rectangle; a degenerate rectangle (zero size or scale) contains nothing.
    bool ContainsScreenPoint(glm::vec2 point) const;

    // The RectTransform of the object, added when it has none.
    static RectTransform& Of(GameObject& object);

private:
    const RectTransform* ParentRect() const;
    glm::vec2 AnchorReference() const;
    template <class F>
    void ChangeLayout(F&& change);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

// A new active object with a RectTransform, a child of `parent` (local values kept).
GameObject& CreateUIObject(World& world, std::string name, Transform* parent);

} // namespace engine
