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

#include <cstddef>
#include <cstdint>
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
    float alpha = 1.0f;            // colour alpha times group alphas
    bool blocksRaycasts = true;    // from the enclosing groups
    bool worldSpace = false;       // under a world-space root canvas: drawn in the 3D pass, never picked
    RectTransform* rect = nullptr; // the graphic's RectTransform (null when its object has none)
};
// Every shown graphic of the world in drawing order; valid until the scene changes.
std::vector<VisibleGraphic> CollectVisibleGraphics(const World& world);

// What a collection keeps, held by a caller that collects often (the event system, the
// window's drawer), so that a collection allocates nothing once the lists have grown to
// the scene's size and walks no object it does not need:
// - the structure: every graphic under each root canvas, in drawing order, with the canvas
//   groups on its way down from the world's root (in order) and its RectTransform. It is
//   taken again only when the world's structureVersion() moved (hierarchy, activation,
//   components, a canvas enabled, disabled or switched between screen and world space);
//   only then are components type-tested. The root canvases are those the UI module keeps
//   (enabled canvases), put in hierarchy order; a world of another engine is walked whole.
//   A canvas switched on or off inside an open World::ActivationBatch counts when the batch
//   closes (its OnEnable or OnDisable runs then).
// - the values, read afresh at every collection: whether each graphic is active and
//   enabled, the groups' flags and alphas (and whether each group is enabled), the
//   graphics' alphas. Changing those needs no new structure.
struct GraphicLists {
    // Gives every list room for `graphics` graphics under `canvases` root canvases (a holder
    // does it when it is made, so that a UI larger than any before grows no list).
    void Reserve(std::size_t graphics, std::size_t canvases);

    std::vector<VisibleGraphic> visible; // the result, as CollectVisibleGraphics returns it

    // The kept structure (see above).
    struct Entry {
        Graphic* graphic = nullptr;
        RectTransform* rect = nullptr;
        std::uint32_t groupsBegin = 0; // its groups: groups[groupsBegin, groupsEnd), top down
        std::uint32_t groupsEnd = 0;
        bool worldSpace = false;
    };
    struct RootCanvas {
        GameObject* object = nullptr;
        std::uint32_t entriesBegin = 0; // its graphics: entries[entriesBegin, entriesEnd)
        std::uint32_t entriesEnd = 0;
    };
    std::vector<RootCanvas> rootCanvases;
    std::vector<Entry> entries;
    std::vector<const CanvasGroup*> groups;
    std::uint64_t structureVersion = 0; // of the world the structure was taken from; 0: none
    std::size_t structureTakes = 0;     // how often the structure was taken (for tests and benchmarks)

    // Working lists of a structure walk, kept for their room.
    std::vector<GameObject*> roots;
    std::vector<const CanvasGroup*> chain;
    std::vector<GameObject*> candidates;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> paths; // hierarchy positions of the candidates, flattened
    std::vector<std::uint32_t> pathStarts;
};
void CollectVisibleGraphics(const World& world, GraphicLists& lists);

} // namespace engine
