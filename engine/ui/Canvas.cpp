/*
 * Gathers the graphics that canvases show, in drawing order, and fits root canvases to the screen.
 * The hierarchy is walked only when the world's structure version has moved; the result stays in
 * GraphicLists as entries, each pointing at a range of groups. Collection then runs over those
 * entries and reads enabled flags and alphas afresh, so such changes need no new walk. What the
 * walk itself bakes in, a canvas's enabled state and its render mode, has to be reported through
 * NoteStructureChange, which the canvas callbacks and SetRenderMode do.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIModule.h"

namespace engine {

namespace {

// Compares per axis with an absolute tolerance of 1e-4, since positions and scales worked out
// through parents rarely come back bit for bit.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x < 1e-4f && d.y < 1e-4f && d.z < 1e-4f;
}

// Folds one object's enabled groups into the state gathered above it. The reset comes before the
// group's own values, so a group that ignores its parents still counts itself: with 0.5 from above
// and an ignoring group of 0.8, alpha becomes 0.8, not 0.4.
void ApplyGroups(const GameObject& object, GroupState& state) {
    for (const auto& c : object.components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (group == nullptr || !group->enabled()) continue;
        if (group->ignoreParentGroups()) state = GroupState{};
        state.alpha *= group->alpha();
        state.interactable = state.interactable && group->interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
}

// Takes the structure of a subtree, walking it as drawing goes (hierarchy order): every
// graphic under a canvas, with the groups on its way down (lists.chain holds those of the
// path so far; `copied` says whether groups' last range still equals it).
struct StructureWalk {
    GraphicLists& lists;
    std::uint32_t groupsBegin = 0;
    std::uint32_t groupsEnd = 0;
    bool copied = false;
};

void Record(GameObject& object, bool inCanvas, bool worldSpace, StructureWalk& walk) {
    if (!object.activeInHierarchy()) return;
    GraphicLists& lists = walk.lists;
    const bool wasInCanvas = inCanvas;
    for (const auto& c : object.components()) {
        if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
            // A disabled canvas hides its whole subtree, nested canvases included. Returning here
            // is harmless to the walk because the chain has not grown yet.
            if (!canvas->enabled()) return;
            // The first canvas on the way down is the root: its mode holds for the tree.
            if (!inCanvas) worldSpace = canvas->renderMode() == RenderMode::WorldSpace;
            inCanvas = true;
        }
    }
    const std::size_t chainSize = lists.chain.size();
    for (const auto& c : object.components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            // Disabled groups are recorded too: enabled() is tested at each collection, so
            // switching a group on or off works with the lists already taken.
            lists.chain.push_back(group);
            walk.copied = false;
        }
    const std::size_t root = lists.rootCanvases.size();
    if (inCanvas && !wasInCanvas) {
        const auto first = static_cast<std::uint32_t>(lists.entries.size());
        lists.rootCanvases.push_back(GraphicLists::RootCanvas{&object, first, first});
    }
    if (inCanvas) {
        RectTransform* rect = nullptr;
        bool rectFound = false;
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (graphic == nullptr) continue;
            // Graphics that share a path share one copied range. With group A above and a child
            // adding B, groups grows to A, then A A B; a later sibling of that child copies A once
            // more, because leaving the child cleared `copied`.
            if (!walk.copied) {
                walk.groupsBegin = static_cast<std::uint32_t>(lists.groups.size());
                lists.groups.insert(lists.groups.end(), lists.chain.begin(), lists.chain.end());
                walk.groupsEnd = static_cast<std::uint32_t>(lists.groups.size());
                walk.copied = true;
            }
            // Looked up at most once per object, and only when the object holds a graphic.
            if (!rectFound) {
                rect = object.GetComponent<RectTransform>();
                rectFound = true;
            }
            lists.entries.push_back(GraphicLists::Entry{graphic, rect, walk.groupsBegin, walk.groupsEnd, worldSpace});
        }
    }
    for (Transform* child : object.transform().children()) Record(child->gameObject(), inCanvas, worldSpace, walk);
    // The end is known only after the children are recorded; the root's entries are then the
    // half-open range from its first entry to here.
    if (inCanvas && !wasInCanvas)
        lists.rootCanvases[root].entriesEnd = static_cast<std::uint32_t>(lists.entries.size());
    // Takes this object's groups off again so that its siblings do not inherit them. The last
    // copied range no longer matches the chain, hence the cleared flag.
    if (lists.chain.size() != chainSize) {
        lists.chain.resize(chainSize);
        walk.copied = false;
    }
}

// The candidates' places in the hierarchy, as paths (the root's place among the world's
// roots, then the sibling index at each level down), so that sorting the paths puts the
// candidates in hierarchy order.
void TakePaths(GraphicLists& lists) {
    lists.paths.clear();
    lists.pathStarts.clear();
    for (GameObject* candidate : lists.candidates) {
        const auto start = static_cast<std::uint32_t>(lists.paths.size());
        lists.pathStarts.push_back(start);
        const Transform* t = &candidate->transform();
        // Collected bottom up and reversed below: sibling index 3 under index 0 under world root 2
        // is pushed as 3, 0, 2 and stored as 2, 0, 3.
        for (; t->parent() != nullptr; t = t->parent())
            lists.paths.push_back(static_cast<std::uint32_t>(t->GetSiblingIndex()));
        const auto root = std::find(lists.roots.begin(), lists.roots.end(), &t->gameObject());
        lists.paths.push_back(static_cast<std::uint32_t>(root - lists.roots.begin()));
        std::reverse(lists.paths.begin() + start, lists.paths.end());
    }
    // One extra start closes the last path, so path i always ends where pathStarts[i + 1] says.
    lists.pathStarts.push_back(static_cast<std::uint32_t>(lists.paths.size()));
}

// The groups on the ancestors of a root canvas, top down, into lists.chain.
void ChainAbove(GameObject& object, GraphicLists& lists) {
    lists.chain.clear();
    lists.roots.clear(); // the ancestors, bottom up
    for (Transform* t = object.transform().parent(); t; t = t->parent()) lists.roots.push_back(&t->gameObject());
    for (auto it = lists.roots.rbegin(); it != lists.roots.rend(); ++it)
        for (const auto& c : (*it)->components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) lists.chain.push_back(group);
}

void TakeStructure(const World& world, GraphicLists& lists) {
    lists.rootCanvases.clear();
    lists.entries.clear();
    lists.groups.clear();
    lists.chain.clear();
    world.RootObjects(lists.roots);
    StructureWalk walk{lists};
    const UIModule* ui = Engine::FindCurrentModule<UIModule>();
    // Without a UI module belonging to this world there is no list of canvases to start from, so
    // every root object is walked.
    if (ui == nullptr || &ui->engine().world() != &world) {
        for (GameObject* root : lists.roots) Record(*root, false, false, walk);
        return;
    }
    // Only the subtrees of the root canvases: no other object holds a shown graphic.
    lists.candidates.clear();
    for (const Ref<Canvas>& ref : ui->enabledCanvases()) {
        const Canvas* canvas = ref.Get();
        if (canvas == nullptr || !canvas->gameObject().activeInHierarchy() || !canvas->isRootCanvas()) continue;
        GameObject* object = &canvas->gameObject();
        // An object that carries two canvases would otherwise be recorded twice, and its graphics
        // listed twice.
        if (std::find(lists.candidates.begin(), lists.candidates.end(), object) == lists.candidates.end())
            lists.candidates.push_back(object);
    }
    // Has to run before the loop below: it looks the candidates up among the world's roots in
    // lists.roots, which ChainAbove overwrites with ancestors.
    TakePaths(lists);
    lists.order.clear();
    for (std::uint32_t i = 0; i < lists.candidates.size(); ++i) lists.order.push_back(i);
    const auto path = [&lists](std::uint32_t i) {
        return std::pair(lists.paths.begin() + lists.pathStarts[i], lists.paths.begin() + lists.pathStarts[i + 1]);
    };
    // Paths compare level by level from the top, so {0, 5} comes before {1, 0}, and that before
    // {1, 2}.
    std::sort(lists.order.begin(), lists.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto [a0, a1] = path(a);
        const auto [b0, b1] = path(b);
        return std::lexicographical_compare(a0, a1, b0, b1);
    });
    for (std::uint32_t i : lists.order) {
        GameObject& object = *lists.candidates[i];
        ChainAbove(object, lists);
        // ChainAbove has replaced the chain, so a range copied for the previous canvas must not be
        // reused.
        walk.copied = false;
        Record(object, false, false, walk);
    }
}

} // namespace

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::SetReferenceResolution(glm::vec2 size) {
    const bool none = size.x == 0.0f && size.y == 0.0f;
    // Written as a negated test so that NaN fails it as well. The throw comes before the
    // assignment and leaves the old value in place.
    if (!none && !(size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y)))
        throw ArgumentOutOfRangeException("size", "A reference resolution is (0, 0) or positive on both sides.");
    _referenceResolution = size;
    if (isActiveAndEnabled()) LayOut();
}

void Canvas::SetRenderMode(RenderMode mode) {
    // The entries store whether their root is in world space, so a new mode makes them stale.
    if (mode != _renderMode) gameObject().world().NoteStructureChange();
    _renderMode = mode;
    if (isActiveAndEnabled()) LayOut();
}

// The topmost canvas decides, whatever mode the nested ones carry.
bool Canvas::isWorldSpace() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const auto* above = t->gameObject().GetComponent<Canvas>()) root = above;
    return root->_renderMode == RenderMode::WorldSpace;
}

float Canvas::scaleFactor() const {
    if (_referenceResolution.x <= 0.0f || !isRootCanvas() || _renderMode == RenderMode::WorldSpace) return 1.0f;
    const ScreenModule& screen = Engine::Current().GetModule<ScreenModule>();
    // The smaller ratio keeps the whole reference area on screen: a 1920x1080 screen with a
    // 1280x540 reference gives min(1.5, 2) = 1.5, and LayOut then makes the rectangle 1280x720
    // units.
    return std::min(static_cast<float>(screen.width()) / _referenceResolution.x,
                    static_cast<float>(screen.height()) / _referenceResolution.y);
}

void Canvas::LayOut() {
    if (!isRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
    const ScreenModule& screen = Engine::Current().GetModule<ScreenModule>();
    const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    const float factor = scaleFactor();
    RectTransform& rt = rectTransform();
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({0.0f, 0.0f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size / factor);

    // The rectangle is the screen whatever the parent's transform.
    Transform& t = transform();
    const glm::vec3 centre(size.x * 0.5f, size.y * 0.5f, 0.0f);
    const glm::vec3 wanted(factor);
    if (t.parent() == nullptr) {
        if (t.localPosition() != centre) t.SetLocalPosition(centre);
        if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        if (t.localScale() != wanted) t.SetLocalScale(wanted);
        return;
    }
    const glm::vec3 parentScale = t.parent()->lossyScale();
    glm::vec3 scale(factor);
    // Divides the parent's scale out: factor 1.5 under a parent scale of 0.5 needs a local 3. An
    // axis scaled to almost nothing keeps the plain factor instead of dividing by it.
    for (int i = 0; i < 3; ++i)
        if (std::abs(parentScale[i]) > 1e-12f) scale[i] = factor / parentScale[i];
    if (!Near(t.lossyScale(), wanted)) t.SetLocalScale(scale);
    // A quaternion and its negative are the same rotation, hence the absolute value. Tilts below
    // roughly 0.16 degrees count as none.
    if (std::abs(t.rotation().w) < 1.0f - 1e-6f) t.SetRotation(glm::quat(1, 0, 0, 0));
    if (!Near(t.position(), centre)) t.SetPosition(centre);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    gameObject().world().NoteStructureChange();
    Engine::Current().GetModule<UIModule>().Add(*this);
    LayOut();
}

void Canvas::OnDisable() {
    gameObject().world().NoteStructureChange();
    // Unlike enabling, disabling copes with there being no UI module to find.
    if (UIModule* ui = Engine::FindCurrentModule<UIModule>()) ui->Remove(*this);
}

void CanvasGroup::SetAlpha(float value) noexcept {
    // The negated comparison also turns NaN into 0.
    if (!(value > 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    _alpha = value;
}

namespace {
// The groups from the top of the chain down to `t`: the chain goes up from the object to a
// group that ignores its parents (or to the root).
void ApplyChain(const Transform& t, GroupState& state) {
    bool stop = false;
    for (const auto& c : t.gameObject().components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && g->ignoreParentGroups())
            stop = true;
    // Climbs first and applies on the way back, so groups take effect top down, as a reset
    // requires.
    if (!stop && t.parent() != nullptr) ApplyChain(*t.parent(), state);
    ApplyGroups(t.gameObject(), state);
}
} // namespace

GroupState EffectiveGroupState(const GameObject& object) {
    GroupState state;
    ApplyChain(object.transform(), state);
    return state;
}

void GraphicLists::Reserve(std::size_t graphics, std::size_t canvases) {
    visible.reserve(graphics);
    entries.reserve(graphics);
    // Each graphic's groups are copied when its path's groups changed: a few per graphic.
    groups.reserve(graphics);
    rootCanvases.reserve(canvases);
    candidates.reserve(canvases);
    order.reserve(canvases);
    // The walk's chain and the candidates' paths are as long as the hierarchy is deep.
    constexpr std::size_t depth = 32;
    chain.reserve(depth);
    roots.reserve(graphics);
    paths.reserve(canvases * depth);
    pathStarts.reserve(canvases + 1);
}

std::vector<VisibleGraphic> CollectVisibleGraphics(const World& world) {
    GraphicLists lists;
    CollectVisibleGraphics(world, lists);
    // The move is needed: a member of a local is not moved out implicitly and would be copied.
    return std::move(lists.visible);
}

void CollectVisibleGraphics(const World& world, GraphicLists& lists) {
    // Entries hold raw pointers to graphics and groups, so they may be used only while the version
    // still matches.
    if (lists.structureVersion != world.structureVersion()) {
        TakeStructure(world, lists);
        lists.structureVersion = world.structureVersion();
        ++lists.structureTakes;
    }
    lists.visible.clear();
    for (const GraphicLists::Entry& entry : lists.entries) {
        Graphic* graphic = entry.graphic;
        if (!graphic->isActiveAndEnabled()) continue;
        GroupState group;
        for (std::uint32_t i = entry.groupsBegin; i < entry.groupsEnd; ++i) {
            const CanvasGroup& g = *lists.groups[i];
            if (!g.enabled()) continue;
            if (g.ignoreParentGroups()) group = GroupState{};
            group.alpha *= g.alpha();
            group.interactable = group.interactable && g.interactable();
            group.blocksRaycasts = group.blocksRaycasts && g.blocksRaycasts();
        }
        // The order number counts only graphics that passed the test above, so it has no gaps. A
        // graphic faded to alpha 0 is still listed.
        lists.visible.push_back(VisibleGraphic{graphic, static_cast<int>(lists.visible.size()),
                                               graphic->alpha() * group.alpha, group.blocksRaycasts, entry.worldSpace,
                                               entry.rect});
    }
}

} // namespace engine
