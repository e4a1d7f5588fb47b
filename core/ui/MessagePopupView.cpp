/*
 * Plays the popup's entrance as one sequence: a callback that places the panel, then two moves
 * through the remaining points.
 */
#include "core/ui/MessagePopupView.h"

#include <glm/glm.hpp>

namespace UIElements::Popup {

void MessagePopupView::Show() {
    gameObject().SetActive(true);
    engine::Transform& media = *_media;
    // Read when Show is called, so moving the point afterwards does not change where this slide
    // starts.
    const glm::vec3 start = _pointAniamtion[0]->position();
    engine::Ref<engine::Transform> panel(media);
    _slide = engine::tween::NewSequence();
    _slide.AppendCallback([panel, start] {
        // Resolved when the callback runs, since the panel may be gone by then.
        if (engine::Transform* t = panel.Get()) t->SetPosition(start);
    });
    _slide.Append(engine::tween::Move(media, _pointAniamtion[1]->position(), FirstMoveTime));
    _slide.Append(engine::tween::Move(media, _pointAniamtion[2]->position(), SecondMoveTime));
}

void MessagePopupView::Show(std::function<void()> /*callback*/) { Show(); }

} // namespace UIElements::Popup
