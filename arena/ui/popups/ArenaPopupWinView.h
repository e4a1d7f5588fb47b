#pragma once
// ArenaPopupWinView ("ArenaPopup"): the popup that ends a won duel.
//
// Show() activates it, hides its bottom group (which holds Yes) at once, and takes from the
// NPC controller the reward of the opponent just beaten (FightMoney, FightExp) and from the
// player controller the fame level and experience before the reward is credited, with the
// upgrade row of that level. It slides in (0.25 s, 0.125 s, then a 0.125 s shake), then runs
// the reward sequence:
// - coins: after 0.3 s the coin label counts from 0 in steps of a sixtieth of the reward, one
//   step per frame (60 steps, or 61 where float subtraction leaves a small remainder), shown
//   rounded half to even, with the coin clip restarted every 0.1 s; it ends on the exact
//   reward;
// - experience: after 0.3 s one point per 0.1 s. The count levels up as the player
//   controller's AddLevel does: at most once per reward, as soon as the experience reaches the
//   need of the row (also when a carried remainder already lies above it); the level-up takes
//   the need off the experience, shows the next row's need and the level one above the
//   player's (also past the last row of the table, which keeps serving its need), after a
//   bounce of the level badge;
// - the bottom group fades in and Yes is armed.
// Yes acts once: its first press removes its listener and asks the gameplay manager to switch
// to the square. The coin sound is set up (its start volume taken, registered) at the first
// Show, once. Hide() deactivates the popup (which cancels a reward sequence still running)
// and removes Yes's listeners. Show(callback) ignores the callback.

#include <functional>
#include <memory>
#include <utility>

#include "core/audio/SoundCustom.h"
#include "core/presenters/PrefabInfo.h"
#include "core/roles/IUIElement.h"
#include "core/ui/BounceUIElements.h"
#include "core/ui/ImageAlpha.h"
#include "core/ui/PopupSlide.h"
#include "data/assets/GameData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Managers::Controller {
class NPCController;
class PlayerController;
} // namespace Managers::Controller

namespace UIElements::Popup {

class ArenaPopupWinView final : public engine::Component, public Managers::Interfaces::IUIPopup {
public:
    static constexpr Tools::PrefabInfo Prefab{Enumerators::NamePrefabAddressable::ArenaPopup};
    static constexpr float CountDelay = 0.3f;      // before each count
    static constexpr int CoinSteps = 60;           // steps of the coin count
    static constexpr float CoinStepWait = 0.001f;  // after each coin step (one frame)
    static constexpr float CoinSoundRepeat = 0.1f; // the coin clip restarts this often
    static constexpr float XPStepWait = 0.1f;      // after each experience point
    static constexpr float LevelUpWait = 0.1f;     // from the bounce's start to the new labels

    // The fields a template sets.
    struct Fields {
        SlidePoints pointAniamtion;
        engine::Ref<engine::Button> buttonYes;
        engine::Ref<engine::Transform> media; // the panel that slides
        engine::Ref<General::BounceUIElements> bounceLevel;
        engine::Ref<engine::Text> targetXPText;  // experience needed for the next level
        engine::Ref<engine::Text> currentXPText; // experience counted so far
        engine::Ref<engine::Text> levelXPText;   // the fame level
        engine::Ref<engine::Text> coinText;      // coins counted so far
        engine::Ref<General::SoundCustom> soundCustom;
        engine::Ref<General::ImageAlpha> imageAlphaBottom; // holds Yes
    };

    ArenaPopupWinView() = default;
    explicit ArenaPopupWinView(Fields fields) : _fields(std::move(fields)) {}

    bool IsActive() const override { return gameObject().activeSelf(); }
    void Show() override;
    void Show(std::function<void()> callback) override;
    void Hide() override;
    void Reset() override;

    const Fields& Parts() const noexcept { return _fields; }
    const engine::tween::Sequence& Slide() const noexcept { return _slide; }
    // The experience shown and the row it counts against; the coins still to count (0 after
    // each completed coin count).
    int CurrentXP() const noexcept { return _currentXP; }
    int AddedCoin() const noexcept { return _addedCoin; }
    // Whether the reward sequence of the last Show has ended with Yes armed.
    bool IsRewardDone() const noexcept { return _rewardDone; }

private:
    engine::task::Task<> Reward();
    void ShowExperience();

    Fields _fields;
    Managers::Controller::NPCController* _npcController = nullptr;
    Managers::Controller::PlayerController* _playerController = nullptr;
    std::shared_ptr<Data::GameData> _gameData;
    Data::PlayerUpgrade _playerUpgradeData;
    int _currentXP = 0;
    int _addedCoin = 0;
    int _addedXP = 0;
    int _level = 0;          // the fame level shown
    bool _leveledUp = false; // this reward's one level-up has been shown
    bool _rewardDone = false;
    engine::tween::Sequence _slide;
    engine::task::Task<> _reward;
};

} // namespace UIElements::Popup
