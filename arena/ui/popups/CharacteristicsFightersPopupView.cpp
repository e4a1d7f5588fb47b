/*
 * Compares two fighters on screen and holds back the confirmation until the panel has arrived.
 * Show reads the figures from the two controllers through Fill, then starts the slide, whose
 * completion adds the OK listener. Show, Hide and Reset share the slide and that listener, so each
 * new show kills the slide and clears the button before starting again.
 */
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"

#include <cmath>

#include <fmt/format.h>

#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/base/Errors.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"

namespace UIElements::Popup {

namespace {

// Turns a null controller into an exception that names it, so Fill can use the result as a
// reference.
template <class T>
T& Controller(const char* name) {
    T* controller = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().GetController<T>();
    if (controller == nullptr) throw engine::NullReferenceException(std::string("There is no ") + name);
    return *controller;
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    engine::Text* target = label.Get();
    if (target == nullptr) throw engine::NullReferenceException("CharacteristicsFightersPopup lacks a label");
    target->SetText(text);
}

// The parameters run attack, defense, health while the struct declares its labels in the reverse
// order, so the labels are matched by name here.
void Write(const CharacteristicsFightersPopupView::Characteristics& row, float attack, float defense, float health) {
    Write(row.Attack, CharacteristicsFightersPopupView::FormatValue(attack));
    Write(row.Defense, CharacteristicsFightersPopupView::FormatValue(defense));
    Write(row.Health, CharacteristicsFightersPopupView::FormatValue(health));
}

} // namespace

std::string CharacteristicsFightersPopupView::FormatValue(float value) {
    // Non-finite values leave before formatting, so the only letter e the loop below can meet is
    // that of an exponent.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
    // The shortest digits that read back the same float, never localised; an exponent is
    // written with a capital E ("1E+20").
    std::string text = fmt::format("{}", value);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

void CharacteristicsFightersPopupView::Fill() {
    auto& player = Controller<Managers::Controller::PlayerController>("PlayerController");
    auto& npc = Controller<Managers::Controller::NPCController>("NPCController");
    Write(_fields.characteristicsPlayer, player.FightPlayerDamage(), player.FightPlayerArmor(),
          player.FightPlayerHealth());
    Write(_fields.nameNpc, npc.FightName());
    Write(_fields.characteristicsNPC, npc.FightNPCAttack(), npc.FightNPCArmor(), npc.FightNPCHealth());
}

void CharacteristicsFightersPopupView::Show() { Show(std::function<void()>{}); }

void CharacteristicsFightersPopupView::Show(std::function<void()> callback) {
    // Checked before activation: a popup without OK throws while still in its earlier state, and
    // the completion below can use the button.
    if (!_fields.buttonOk) throw engine::NullReferenceException("CharacteristicsFightersPopup has no OK button");
    gameObject().SetActive(true);
    Fill();
    // A show while open starts over with its own callback only.
    _slide.Kill();
    // Takes off the OK listener of an earlier show; otherwise OK would work during the slide and
    // one press would run both callbacks.
    Reset();
    _slide = SlideIn("CharacteristicsFightersPopup", _fields.media, _fields.pointAniamtion, SoftSlide);
    engine::Ref<CharacteristicsFightersPopupView> self(this);
    _slide.OnComplete([self, callback = std::move(callback)] {
        CharacteristicsFightersPopupView* popup = self.Get();
        if (popup == nullptr) return;
        popup->_fields.buttonOk->onClick.AddListener(engine::Delegate<>([self, callback] {
            // The callback runs while the popup is still open. The popup is looked up again
            // afterwards, because the callback may have destroyed it.
            if (callback) callback();
            if (CharacteristicsFightersPopupView* pressed = self.Get()) pressed->Hide();
        }));
    });
}

void CharacteristicsFightersPopupView::Hide() {
    // A popup hidden mid-slide never arms OK while hidden.
    _slide.Kill();
    gameObject().SetActive(false);
    Reset();
}

void CharacteristicsFightersPopupView::Reset() {
    if (engine::Button* ok = _fields.buttonOk.Get()) ok->onClick.RemoveAllListeners();
}

} // namespace UIElements::Popup
