/*
 * Derives UI rectangles and positions on demand from the anchors, pivot, sizeDelta and the
 * Transform's local position; no computed size is cached. Reading a rectangle climbs through the
 * parents until one has no RectTransform, then multiplies sizes back down. Layout setters go
 * through ChangeLayout, which records the anchored positions of the subtree, applies the change
 * and writes them back as new local positions. World corners, screen bounds and hit tests build on
 * the same rectangle and the Transform's matrix.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Descends depth first and stops at a child without a RectTransform. Elements below such a child
// need no entry, because their parent counts as an empty rectangle whatever happens higher up.
void CollectLayout(RectTransform& rt, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    out.emplace_back(&rt, rt.anchoredPosition());
    for (Transform* child : rt.transform().children())
        if (auto* childRect = child->gameObject().GetComponent<RectTransform>()) CollectLayout(*childRect, out);
}

} // namespace

template <class F>
void RectTransform::ChangeLayout(F&& change) {
    // Anchored positions are computed from the current layout, so they must be read before the
    // change. Example: a child anchored to the left edge at x = 10 of a centred parent 100 wide
    // has local x -50 + 10 = -40; at width 200 it is rewritten to -100 + 10 = -90.
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    CollectLayout(*this, kept);
    change();
    for (auto& [rt, anchored] : kept) rt->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    if (value != _anchorMin) ChangeLayout([&] { _anchorMin = value; });
}
void RectTransform::SetAnchorMax(glm::vec2 value) {
    if (value != _anchorMax) ChangeLayout([&] { _anchorMax = value; });
}
void RectTransform::SetPivot(glm::vec2 value) {
    if (value != _pivot) ChangeLayout([&] { _pivot = value; });
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
    if (value != _sizeDelta) ChangeLayout([&] { _sizeDelta = value; });
}

// Looks at the direct parent only; a plain object in between hides any RectTransform above it.
const RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size() : glm::vec2(0.0f);
    // With parent width 400, anchors 0.25 to 0.75 and sizeDelta -20, the width is 400 * 0.5 - 20 =
    // 180. Equal anchors cancel the parent's share and leave sizeDelta as the size.
    const glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    const Rect pr = parent->rect();
    const glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return pr.min() + pr.size() * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    const glm::vec2 local = AnchorReference() + value;
    // Depth is carried over, since anchoring governs only x and y.
    const float z = transform().localPosition().z;
    transform().SetLocalPosition({local.x, local.y, z});
}

void RectTransform::SetSize(glm::vec2 value) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size() : glm::vec2(0.0f);
    // Inverts the formula of rect(): asking for 380 under a parent 400 wide with anchors 0 to 1
    // stores -20. Going through SetSizeDelta also keeps the descendants on their anchors.
    SetSizeDelta(value - parentSize * (_anchorMax - _anchorMin));
}

glm::vec3 RectTransform::position() const { return transform().position(); }
void RectTransform::SetPosition(const glm::vec3& value) { transform().SetPosition(value); }
glm::vec3 RectTransform::localPosition() const { return transform().localPosition(); }
void RectTransform::SetLocalPosition(const glm::vec3& value) { transform().SetLocalPosition(value); }
glm::vec3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const glm::vec3& value) { transform().SetLocalScale(value); }

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // ContainsScreenPoint takes corners 0, 1 and 3 by index, so this order must stay.
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::screenRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    const auto corners = GetWorldCorners();
    // Solve point = bottomLeft + a * (bottomRight - bottomLeft) + b * (topLeft - bottomLeft).
    const glm::vec2 origin(corners[0]);
    const glm::vec2 u = glm::vec2(corners[3]) - origin;
    const glm::vec2 v = glm::vec2(corners[1]) - origin;
    const double det = static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
    // Edges that are parallel or of zero length cannot be solved for a and b. The negated
    // comparison also rejects a NaN determinant.
    if (!(std::abs(det) > 1e-12)) return false;
    const glm::vec2 d = point - origin;
    const double a = (static_cast<double>(d.x) * v.y - static_cast<double>(d.y) * v.x) / det;
    const double b = (static_cast<double>(u.x) * d.y - static_cast<double>(u.y) * d.x) / det;
    return a >= 0.0 && a < 1.0 && b >= 0.0 && b < 1.0;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

GameObject& CreateUIObject(World& world, std::string name, Transform* parent) {
    GameObject& object = world.CreateGameObject(std::move(name), parent);
    object.AddComponent<RectTransform>();
    return object;
}

} // namespace engine
