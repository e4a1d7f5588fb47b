#include "arena/ui/popups/ArenaPopupLoseView.h"

#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"

namespace UIElements::Popup {

void ArmReturnToSquare(engine::Button& yes) {
    ArmOnce(yes, [] {
        Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().ChangeAppState(
            Enumerators::AppState::InGameSquare);
    });
}

void ArenaPopupLoseView::Show() {
    if (!_fields.buttonYes) throw engine::NullReferenceException("ArenaPopupLose has no Yes button");
    gameObject().SetActive(true);
    // A show while open starts over: nothing of the earlier slide arms Yes.
    _slide.Kill();
    Reset();
    _slide = SlideIn("ArenaPopupLose", _fields.media, _fields.pointAniamtion, ShakenSlide);
    engine::Ref<engine::Button> yes = _fields.buttonYes;
    _slide.OnComplete([yes] {
        if (engine::Button* button = yes.Get()) ArmReturnToSquare(*button);
    });
}

void ArenaPopupLoseView::Show(std::function<void()> /*callback*/) { Show(); }

void ArenaPopupLoseView::Hide() {
    // A popup hidden mid-slide never arms Yes while hidden.
    _slide.Kill();
    gameObject().SetActive(false);
    Reset();
}

void ArenaPopupLoseView::Reset() {
    if (engine::Button* yes = _fields.buttonYes.Get()) yes->onClick.RemoveAllListeners();
}

} // namespace UIElements::Popup
