#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIModule.h"

namespace engine {

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x < 1e-4f && d.y < 1e-4f && d.z < 1e-4f;
}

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

void Visit(GameObject& object, bool inCanvas, bool worldSpace, GroupState group, std::vector<VisibleGraphic>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
            if (!canvas->enabled()) return;
            // The first canvas on the way down is the root: its mode holds for the tree.
            if (!inCanvas) worldSpace = canvas->renderMode() == RenderMode::WorldSpace;
            inCanvas = true;
        }
    }
    ApplyGroups(object, group);
    if (inCanvas) {
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (graphic == nullptr || !graphic->isActiveAndEnabled()) continue;
            out.push_back(VisibleGraphic{graphic, static_cast<int>(out.size()), graphic->alpha() * group.alpha,
                                         group.blocksRaycasts, worldSpace});
        }
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), inCanvas, worldSpace, group, out);
}

} // namespace

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::SetReferenceResolution(glm::vec2 size) {
    const bool none = size.x == 0.0f && size.y == 0.0f;
    if (!none && !(size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y)))
        throw ArgumentOutOfRangeException("size", "A reference resolution is (0, 0) or positive on both sides.");
    _referenceResolution = size;
    if (isActiveAndEnabled()) LayOut();
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    if (isActiveAndEnabled()) LayOut();
}

bool Canvas::isWorldSpace() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const auto* above = t->gameObject().GetComponent<Canvas>()) root = above;
    return root->_renderMode == RenderMode::WorldSpace;
}

float Canvas::scaleFactor() const {
    if (_referenceResolution.x <= 0.0f || !isRootCanvas() || _renderMode == RenderMode::WorldSpace) return 1.0f;
    const ScreenModule& screen = Engine::Current().GetModule<ScreenModule>();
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
    for (int i = 0; i < 3; ++i)
        if (std::abs(parentScale[i]) > 1e-12f) scale[i] = factor / parentScale[i];
    if (!Near(t.lossyScale(), wanted)) t.SetLocalScale(scale);
    if (std::abs(t.rotation().w) < 1.0f - 1e-6f) t.SetRotation(glm::quat(1, 0, 0, 0));
    if (!Near(t.position(), centre)) t.SetPosition(centre);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    Engine::Current().GetModule<UIModule>().Add(*this);
    LayOut();
}

void Canvas::OnDisable() {
    if (UIModule* ui = Engine::FindCurrentModule<UIModule>()) ui->Remove(*this);
}

void CanvasGroup::SetAlpha(float value) noexcept {
    if (!(value > 0.0f))
        value = 0.0f;
    else if (value > 1.0f)
        value = 1.0f;
    _alpha = value;
}

GroupState EffectiveGroupState(const GameObject& object) {
    // Groups from the object upward; a group that ignores its parents ends the walk.
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        bool stop = false;
        for (const auto& c : t->gameObject().components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && g->ignoreParentGroups())
                stop = true;
        if (stop) break;
    }
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyGroups(**it, state);
    return state;
}

std::vector<VisibleGraphic> CollectVisibleGraphics(const World& world) {
    GraphicLists lists;
    CollectVisibleGraphics(world, lists);
    return std::move(lists.visible);
}

void CollectVisibleGraphics(const World& world, GraphicLists& lists) {
    world.RootObjects(lists.roots);
    lists.visible.clear();
    for (GameObject* root : lists.roots) Visit(*root, false, false, GroupState{}, lists.visible);
}

} // namespace engine
