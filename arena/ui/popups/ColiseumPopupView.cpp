/*
 * Asks whether to enter the arena and turns the answer into a state switch or a close. Show
 * gathers all it needs, writes the message and starts the slide; the slide's completion arms both
 * buttons. Yes goes to the gameplay manager through OnYes, and No ends in Hide.
 */
#include "arena/ui/popups/ColiseumPopupView.h"

#include <memory>

#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "data/assets/UIData.h"
#include "engine/base/Errors.h"

namespace UIElements::Popup {

void ColiseumPopupView::Show() {
    if (!_fields.buttonYes || !_fields.buttonNo || !_fields.massage)
        throw engine::NullReferenceException("ColiseumPopup lacks its message, Yes or No");
    // The text is fetched before activation, so a missing asset throws without opening the popup.
    std::shared_ptr<Data::UIData> texts =
        Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::UIData>();
    if (!texts) throw engine::NullReferenceException("The UIData asset is missing");

    gameObject().SetActive(true);
    _fields.massage->SetText(texts->coliseumPopupData().Massage);
    _slide.Kill();
    // Clears listeners left by an earlier show, so neither button answers during the new slide and
    // No does not gather duplicates.
    Reset();
    _slide = SlideIn("ColiseumPopup", _fields.media, _fields.pointAniamtion, SoftSlide);
    engine::Ref<ColiseumPopupView> self(this);
    _slide.OnComplete([self] {
        ColiseumPopupView* popup = self.Get();
        if (popup == nullptr) return;
        // Yes acts once: a second tap during the switch would start a second one.
        ArmOnce(*popup->_fields.buttonYes, [self] {
            if (ColiseumPopupView* pressed = self.Get()) pressed->OnYes();
        });
        popup->_fields.buttonNo->onClick.AddListener(engine::Delegate<>(popup, &ColiseumPopupView::OnNo));
    });
}

void ColiseumPopupView::Show(std::function<void()> /*callback*/) { Show(); }

// Only requests the switch; it does not hide the popup itself.
void ColiseumPopupView::OnYes() {
    Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().ChangeAppState(
        Enumerators::AppState::InGameArena);
}

void ColiseumPopupView::OnNo() { Hide(); }

void ColiseumPopupView::Hide() {
    // Killed first, so that its completion cannot arm the buttons again after Reset has cleared
    // them.
    _slide.Kill();
    gameObject().SetActive(false);
    Reset();
}

void ColiseumPopupView::Reset() {
    if (engine::Button* yes = _fields.buttonYes.Get()) yes->onClick.RemoveAllListeners();
    if (engine::Button* no = _fields.buttonNo.Get()) no->onClick.RemoveAllListeners();
}

} // namespace UIElements::Popup
