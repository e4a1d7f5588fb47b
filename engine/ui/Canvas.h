#pragma once
// Canvas: the root of a UI tree. A root canvas (no Canvas above it) renders in one of two
// modes:
// - screen space (the default): its rectangle is the screen in pixels (origin
//   bottom-left), whatever its parent's transform, and it follows resolution changes;
// - world space: its rectangle is its own RectTransform's, placed in the world by its
//   transform like any object (a scale of 0.01 makes a unit of the rectangle a centimetre).
//   Its graphics are drawn in the 3D pass, depth-tested against the solids, and are never
//   touch targets: raycasts of the event system see screen-space canvases only.
// A Canvas inside another one is only a switch: disabling it hides its subtree; the root's
// mode holds for the whole tree.
//
// A root canvas given a reference resolution (the screen size its UI is laid out for)
// scales with the screen: its scale is s = min(screen width / reference width, screen
// height / reference height) and its rectangle the screen divided by s, so a UI laid out
// for the reference fits any screen whole (a screen of other proportions adds room on one
// axis). On a screen of the reference size, or without a reference, s is 1.
//
// Drawing order is hierarchy order: root objects in creation order, then depth first,
// parents before their children, earlier siblings before later ones; the last drawn is on
// top.
//
// CanvasGroup: an alpha, `interactable` and `blocksRaycasts` for a whole subtree; groups
// nest by multiplying alphas and and-ing the flags, up to a group that ignores its parents.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
public:
    Canvas() = default;
    explicit Canvas(RenderMode mode) : _renderMode(mode) {}

    RenderMode renderMode() const noexcept { return _renderMode; }
    // Switching a root canvas to screen space lays it out at once.
    void SetRenderMode(RenderMode mode);
    // The mode of the root canvas this canvas belongs to (itself when it is a root).
    bool isWorldSpace() const;
    // No Canvas component on any ancestor.
    bool isRootCanvas() const;
    // A screen-space root canvas makes its rectangle the screen; other canvases are left alone.
    void LayOut();
    // (0, 0): none. Otherwise both sides must be positive (ArgumentOutOfRangeException).
    glm::vec2 referenceResolution() const noexcept { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 size);
    // The scale of a screen-space root canvas on the current screen (1 for a world canvas).
    float scaleFactor() const;
    RectTransform& rectTransform() { return RectTransform::Of(gameObject()); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _referenceResolution{0.0f, 0.0f};
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
};

class CanvasGroup final : public Component {
public:
    float alpha() const noexcept { return _alpha; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetAlpha(float value) noexcept;
    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) noexcept { _interactable = value; }
    bool blocksRaycasts() const noexcept { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) noexcept { _blocksRaycasts = value; }
    bool ignoreParentGroups() const noexcept { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) noexcept { _ignoreParentGroups = value; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// What the enclosing enabled canvas groups of an object add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& object);

// A shown graphic, in drawing order (depth 0 is drawn first, the highest depth is on top).
struct VisibleGraphic {
    Graphic* graphic = nullptr;
    int depth = 0;
    float alpha = 1.0f;         // colour alpha times group alphas
    bool blocksRaycasts = true; // from the enclosing groups
    bool worldSpace = false;    // under a world-space root canvas: drawn in the 3D pass, never picked
};
// Every shown graphic of the world in drawing order; valid until the scene changes.
std::vector<VisibleGraphic> CollectVisibleGraphics(const World& world);

// The lists a collection works with, kept by a caller that collects often (the event
// system, at every press and release), so that a collection allocates nothing once they
// have grown to the scene's size.
struct GraphicLists {
    std::vector<GameObject*> roots;
    std::vector<VisibleGraphic> visible; // the result, as CollectVisibleGraphics returns it
};
void CollectVisibleGraphics(const World& world, GraphicLists& lists);

} // namespace engine
