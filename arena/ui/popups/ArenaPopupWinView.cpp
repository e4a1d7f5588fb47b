#include "arena/ui/popups/ArenaPopupWinView.h"

#include <climits>
#include <cmath>
#include <string>

#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "core/services/GameClient.h"
#include "core/services/GameDataManager.h"
#include "core/services/IGameplayManager.h"
#include "core/tools/TaskManager.h"
#include "engine/base/Errors.h"
#include "engine/task/Tasks.h"
#include "square/npc/NPCController.h"
#include "square/player/PlayerController.h"

namespace UIElements::Popup {

using Tools::TaskManager;

namespace {

template <class T>
T* Controller(const char* name) {
    T* controller = Managers::GameClient::Get<Managers::Interfaces::IGameplayManager>().GetController<T>();
    if (controller == nullptr) throw engine::NullReferenceException(std::string("There is no ") + name);
    return controller;
}

void Write(const engine::Ref<engine::Text>& label, long long value) {
    engine::Text* target = label.Get();
    if (target == nullptr) throw engine::NullReferenceException("ArenaPopup lacks a label");
    target->SetText(std::to_string(value));
}

// Kills the coin clip's loop however the count ends (also when the count is cancelled).
struct SoundLoop {
    engine::tween::Sequence loop;
    ~SoundLoop() { loop.Kill(); }
};

} // namespace

void ArenaPopupWinView::Show() {
    if (!_fields.buttonYes || !_fields.imageAlphaBottom || !_fields.soundCustom || !_fields.bounceLevel)
        throw engine::NullReferenceException(
            "ArenaPopup lacks its Yes button, bottom group, coin sound or level badge");
    // A show while a reward still counts starts over: the deactivation stops the old count.
    if (_reward.valid() && !_reward.IsCompleted()) gameObject().SetActive(false);
    gameObject().SetActive(true);
    _slide.Kill();
    Reset();
    _fields.imageAlphaBottom->Hide(true);
    if (!_fields.soundCustom->IsInit()) _fields.soundCustom->Init();

    _npcController = Controller<Managers::Controller::NPCController>("NPCController");
    _playerController = Controller<Managers::Controller::PlayerController>("PlayerController");
    _gameData = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().GetDataScriptable<Data::GameData>();
    if (!_gameData) throw engine::NullReferenceException("The GameData asset is missing");
    _level = _playerController->FameLevel();
    _playerUpgradeData = _gameData->GetPlayerUpgrade(_level);

    // The reward of the opponent just beaten and the player's values before it is credited.
    Write(_fields.coinText, 0);
    _addedCoin = _npcController->FightMoney();
    _addedXP = _npcController->FightExp();
    _currentXP = _playerController->CurrentXP();
    _leveledUp = false;
    _rewardDone = false;
    ShowExperience();

    _slide = SlideIn("ArenaPopup", _fields.media, _fields.pointAniamtion, ShakenSlide);
    engine::Ref<ArenaPopupWinView> self(this);
    _slide.OnComplete([self] {
        ArenaPopupWinView* popup = self.Get();
        if (popup == nullptr) return;
        popup->_reward = popup->Reward();
        // Hiding (or destroying) the popup stops the count where it stands.
        engine::task::Bind(popup->gameObject(), popup->_reward);
    });
}

void ArenaPopupWinView::Show(std::function<void()> /*callback*/) { Show(); }

void ArenaPopupWinView::Hide() {
    _slide.Kill();
    gameObject().SetActive(false);
    Reset();
}

void ArenaPopupWinView::Reset() {
    if (engine::Button* yes = _fields.buttonYes.Get()) yes->onClick.RemoveAllListeners();
}

void ArenaPopupWinView::ShowExperience() {
    Write(_fields.currentXPText, _currentXP);
    Write(_fields.targetXPText, _playerUpgradeData.NumberNextLevel);
    Write(_fields.levelXPText, _level);
}

// One routine, so that cancelling it stops every part of the sequence (tasks it awaits would
// run on).
engine::task::Task<> ArenaPopupWinView::Reward() {
    // Coins: a sixtieth of the reward per frame, the clip restarted every 0.1 s.
    co_await TaskManager::WaitUntilDelay(CountDelay);
    {
        const float step = static_cast<float>(_addedCoin) / static_cast<float>(CoinSteps);
        float remainder = static_cast<float>(_addedCoin);
        float total = 0.0f;
        SoundLoop sound;
        engine::Ref<General::SoundCustom> clip = _fields.soundCustom;
        sound.loop = engine::tween::NewSequence();
        sound.loop.AppendCallback([clip] {
            if (General::SoundCustom* playing = clip.Get()) playing->Play();
        });
        sound.loop.AppendInterval(CoinSoundRepeat);
        sound.loop.SetLoops(-1);
        while (remainder > 0.0f) {
            total += step;
            remainder -= step;
            // Rounded half to even, the current rounding mode's nearest.
            Write(_fields.coinText, static_cast<long long>(std::nearbyint(total)));
            co_await TaskManager::WaitUntilDelay(CoinStepWait);
        }
    }
    Write(_fields.coinText, _addedCoin);
    _addedCoin = 0;

    // Experience: one point per 0.1 s, and the one level-up the player controller grants
    // for this reward (see AddLevel) once the experience reaches the row's need.
    co_await TaskManager::WaitUntilDelay(CountDelay);
    for (;;) {
        if (_addedXP > 0) {
            ++_currentXP;
            --_addedXP;
            Write(_fields.currentXPText, _currentXP);
            co_await TaskManager::WaitUntilDelay(XPStepWait);
        }
        // Also reached by a remainder carried from an earlier reward, even when this one
        // brings nothing.
        if (!_leveledUp && _currentXP >= _playerUpgradeData.NumberNextLevel) {
            _leveledUp = true;
            _currentXP -= _playerUpgradeData.NumberNextLevel;
            if (_level < INT_MAX) ++_level;
            // Past the last row the table keeps serving that row's need; the level shown is
            // the player's next one all the same.
            _playerUpgradeData = _gameData->GetPlayerUpgrade(_level);
            const engine::tween::Sequence bounce = _fields.bounceLevel->Bounce();
            co_await TaskManager::WaitUntilDelay(LevelUpWait);
            ShowExperience();
            std::function<bool()> bounced = [bounce] { return !bounce.IsActive(); };
            co_await TaskManager::WaitUntil(bounced);
        }
        if (_addedXP <= 0) break;
    }

    _fields.imageAlphaBottom->Show(false);
    ArmReturnToSquare(*_fields.buttonYes);
    _rewardDone = true;
}

} // namespace UIElements::Popup
