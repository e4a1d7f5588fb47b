/*
 * Plays the first game through a ScriptedPlayer, as steps such as buying a workbench, carrying
 * goods, forging, fighting and training. A step typically finds its target through the view
 * functions, walks there, and waits a limited number of frames for the game itself to show the
 * result. When that does not happen, Fail stores the reason and the step reports failure. The
 * carrying steps share VisitStorage and differ in the condition that ends the visit, and
 * TradeRound chains them with Forge into one production round. VisitArena walks into the fighter
 * zone and leaves the duel to Fight.
 */
#include "e2e/FirstGameScript.h"

#include <utility>

#include "arena/ui/popups/ArenaPopupLoseView.h"
#include "arena/ui/popups/ArenaPopupWinView.h"
#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "arena/ui/popups/ScreenArenaPopupView.h"
#include "content/square/SquareLevel.h"
#include "e2e/GameView.h"
#include "engine/scene/GameObject.h"
#include "square/gym/GymPopupView.h"
#include "square/production/InteractiveMiniGamePopup.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/ui/UpdateAmmunitionPopupView.h"

namespace e2e {

namespace {

using Enumerators::AppState;
using Enumerators::ClickArenaState;
using Enumerators::FighterState;
using Enumerators::InteractiveObjectName;
using Enumerators::PlayerStates;
using Enumerators::ReceptacleObjectType;
namespace ids = Content::SquareStorageIds;

// Close enough to a storage point to be inside its volume: once inside, the gladiator stands
// still while goods pass, so it may stop short of the middle.
constexpr float IntoStorage = 0.55f;

// Converts seconds to frames at 60 a second. The cast drops any fraction and the added frame makes
// up for it, so 0.5 gives 31 and even 0 gives one frame.
constexpr int Seconds(float seconds) { return static_cast<int>(seconds * 60.0f) + 1; }

// Whatever is not the sword workbench is treated as the shield workbench in the steps below, so
// they must be called with one of these two.
bool IsSword(InteractiveObjectName bench) { return bench == InteractiveObjectName::WorkbenchSword; }
ReceptacleObjectType Goods(InteractiveObjectName bench) {
    return IsSword(bench) ? ReceptacleObjectType::Sword : ReceptacleObjectType::Shield;
}

std::optional<glm::vec3> Place(std::string_view id) {
    const General::StorekeeperView* storage = view::Storage(id);
    if (storage == nullptr) return std::nullopt;
    return view::Ground(storage->transform().position());
}

// Compares everything carried, of whatever kind, with the backpack's size. Without a player it
// answers false, so a wait goes on instead of ending early.
bool BackpackFull() {
    const auto* player = view::Player();
    return player != nullptr && view::CarriedTotal() >= player->PlayerBackpackSize();
}

// Back on the square with the gladiator there and the screen clear of the switch.
bool OnSquare() {
    return view::State() == AppState::InGameSquare && ScriptedPlayer::Gladiator().has_value() &&
           view::Shown<UIElements::Popup::ScreenArenaPopupView>() == nullptr;
}

} // namespace

// Returns false so that a step can fail with a single return statement. The player's description
// is taken at this moment and shows the situation in which the step gave up.
bool FirstGameScript::Fail(std::string what) {
    _failure = std::move(what) + " (" + _player.Describe() + ")";
    return false;
}

bool FirstGameScript::ReachSquare() {
    // Ready is asked first, and OnSquare is evaluated only once it holds.
    if (!_player.WaitUntil([] { return view::Ready() && OnSquare(); }, Seconds(12.0f)))
        return Fail("the game never reached the square");
    _player.Idle(Seconds(0.5f));
    return true;
}

// Does nothing when the popup is not shown. The result of the tap is ignored, so a button that
// does not arm is not a failure here.
void FirstGameScript::CloseEquipmentPopup() {
    if (auto* popup = view::Shown<UIElements::Popup::UpdateAmmunitionPopupView>())
        _player.TapButton(popup->gameObject(), "OK", Seconds(2.0f));
}

bool FirstGameScript::BuyWorkbench(InteractiveObjectName bench) {
    General::WorkbenchPurchaseView* spot = view::Purchase(bench);
    if (spot == nullptr || !spot->gameObject().activeInHierarchy())
        return Fail("no purchase spot of " + std::string(Enumerators::NameOf(bench)) + " on the square");
    const glm::vec3 goal = view::Ground(spot->transform().position());
    if (!_player.WalkTo(goal)) return Fail("could not walk to the purchase spot");
    // The spot switching itself off is the sign that the purchase went through. activeSelf looks
    // at the spot alone, so an inactive parent would not pass for a purchase. If the spot is still
    // there after 4 seconds, for whatever reason, the step fails.
    if (!_player.WaitUntil([spot] { return !spot->gameObject().activeSelf(); }, Seconds(4.0f)))
        return Fail("the purchase spot stayed after standing on it");
    _player.Idle(Seconds(0.5f));
    return true;
}

// Walks into the storage's volume and stands there while goods pass, until `done` holds or 3
// seconds are over. `done` may already hold on arrival, in which case the visit succeeds without
// anything changing hands.
bool FirstGameScript::VisitStorage(std::string_view id, const std::string& what,
                                   const std::function<bool(const General::StorekeeperView&)>& done) {
    const General::StorekeeperView* storage = view::Storage(id);
    if (storage == nullptr) return Fail("no " + what + " on the square");
    if (!_player.WalkTo(view::Ground(storage->transform().position()), IntoStorage))
        return Fail("could not walk to the " + what);
    if (!_player.WaitUntil([&] { return done(*storage); }, Seconds(3.0f)))
        return Fail("the goods did not pass at the " + what);
    _player.Idle(Seconds(0.5f)); // the last pieces land
    return true;
}

bool FirstGameScript::FetchMaterial() {
    // Other goods still in the backpack count towards full, so less material is fetched when some
    // are left over.
    return VisitStorage(ids::Supply, "material supply", [](const auto&) { return BackpackFull(); });
}

bool FirstGameScript::DropMaterial(InteractiveObjectName bench) {
    return VisitStorage(IsSword(bench) ? ids::SwordMaterial : ids::ShieldMaterial, "material input",
                        [](const General::StorekeeperView& input) {
                            // Either side can end the transfer: no material left to give, or no
                            // room left in the input. Without the second test a full input would
                            // run into the time limit although nothing is wrong.
                            return view::Carried(ReceptacleObjectType::Material) == 0 ||
                                   input.GetAvailableReceptacleSpace() <= 0.0f;
                        });
}

bool FirstGameScript::Forge(InteractiveObjectName bench) {
    const std::optional<glm::vec3> workplace = view::Workplace(bench);
    if (!workplace) return Fail("no workbench");
    if (!_player.WalkTo(*workplace)) return Fail("could not walk to the workbench");
    // Nothing is pressed to begin: standing at the workplace has to bring the gladiator into the
    // Interaction state.
    if (!_player.WaitUntil([] { return view::GladiatorState() == PlayerStates::Interaction; }, Seconds(3.0f)))
        return Fail("work at the workbench did not start");
    // Looks the popup up on each call and gives null while it is not shown, so no pointer to a
    // closed popup is held.
    const std::function<const engine::GameObject*()> miniGame = []() -> const engine::GameObject* {
        auto* popup = view::Shown<UIElements::Popup::InteractiveMiniGamePopup>();
        return popup == nullptr ? nullptr : &popup->gameObject();
    };
    // Hands the player the popup to tap, the condition under which work is still going on, a way
    // to clear the equipment popup, and a limit of 90 seconds. The state is checked again
    // afterwards, because the call itself is not asked whether the work ended or the time ran out.
    _player.TapMiniGame(
        miniGame, [] { return view::GladiatorState() == PlayerStates::Interaction; }, [this] { CloseEquipmentPopup(); },
        Seconds(90.0f));
    if (view::GladiatorState() == PlayerStates::Interaction) return Fail("the work at the workbench never ended");
    // An equipment popup may still come up just after the work has ended; the short pause lets it
    // appear so that it can be closed before the next walk.
    _player.Idle(Seconds(0.4f));
    CloseEquipmentPopup();
    return true;
}

bool FirstGameScript::TakeProducts(InteractiveObjectName bench) {
    return VisitStorage(IsSword(bench) ? ids::SwordProduct : ids::ShieldProduct, "product output",
                        [](const General::StorekeeperView& output) {
                            // A full backpack ends the visit as well, and the remaining products
                            // stay at the output for a later round.
                            return output.GetAvailableNumberObjects() <= 0.0f || BackpackFull();
                        });
}

bool FirstGameScript::StockRack(InteractiveObjectName bench) {
    const ReceptacleObjectType goods = Goods(bench);
    return VisitStorage(IsSword(bench) ? ids::SwordRack : ids::ShieldRack, "rack",
                        [goods](const General::StorekeeperView& rack) {
                            // Only this bench's goods are counted, so others in the backpack do
                            // not hold up the visit. Goods that find no room on the rack stay in
                            // the backpack and take up space at the next FetchMaterial.
                            return view::Carried(goods) == 0 || rack.GetAvailableReceptacleSpace() <= 0.0f;
                        });
}

// Waits up to maxFrames for coins on either table, then empties those that have some. The shield
// table is checked again only after the sword table is done, so coins that arrive there meanwhile
// are collected too. Coins that reach the sword table after the player has left it wait for the
// next call.
bool FirstGameScript::CollectCoins(int maxFrames) {
    const std::string_view tables[] = {ids::SwordTable, ids::ShieldTable};
    const auto coinsOn = [](std::string_view id) {
        const General::StorekeeperView* table = view::Storage(id);
        return table != nullptr && table->GetAvailableNumberObjects() > 0.0f;
    };
    if (!_player.WaitUntil([&] { return coinsOn(tables[0]) || coinsOn(tables[1]); }, maxFrames))
        return Fail("no coins came to a coin table");
    for (std::string_view id : tables) {
        if (!coinsOn(id)) continue;
        // Place can be dereferenced here because coinsOn has just found the table.
        if (!_player.WalkTo(*Place(id), IntoStorage)) return Fail("could not walk to a coin table");
        if (!_player.WaitUntil([&] { return !coinsOn(id); }, Seconds(4.0f)))
            return Fail("the coins stayed on the table");
        _player.Idle(Seconds(0.5f));
    }
    return true;
}

// `end` must come in as None: that value is how the code after the loop recognises a duel that ran
// out of time.
bool FirstGameScript::Fight(FightStyle style, DuelEnd& end) {
    auto* characteristics = view::Shown<UIElements::Popup::CharacteristicsFightersPopupView>();
    if (!_player.WaitUntil(
            [&] {
                characteristics = view::Shown<UIElements::Popup::CharacteristicsFightersPopupView>();
                return characteristics != nullptr;
            },
            Seconds(8.0f)))
        return Fail("the fighters' characteristics never showed");
    if (!_player.TapButton(characteristics->gameObject(), "Fight", Seconds(2.0f)))
        return Fail("the characteristics popup's Fight button never armed");

    FighterState seen = FighterState::Idle;
    // Counts turns of the loop, not exactly frames: a turn may press a button, idle for one frame
    // or just go round again. The end popups are checked first, so nothing more is pressed once
    // the duel is decided.
    for (int frame = 0; frame < Seconds(240.0f); ++frame) {
        if (view::Shown<UIElements::Popup::ArenaPopupWinView>() != nullptr) {
            end = DuelEnd::Won;
            break;
        }
        if (view::Shown<UIElements::Popup::ArenaPopupLoseView>() != nullptr) {
            end = DuelEnd::Lost;
            break;
        }
        auto* page = view::ArenaPage();
        const General::NPCFighterPresenter* opponent = view::Opponent();
        if (page == nullptr || opponent == nullptr) {
            _player.Idle(1);
            continue;
        }
        const FighterState now = opponent->CurrentState();
        // True only on the turn in which the opponent enters Attack. For the states Idle, Attack,
        // Attack it gives false, true, false, so a practised player answers each swing once.
        const bool swingStarts = now == FighterState::Attack && seen != FighterState::Attack;
        seen = now;
        const auto ready = [page](ClickArenaState action) { return page->GetTouchAction(action).IsClickTracking(); };
        const auto press = [&](ClickArenaState action) { _player.TapOn(page->GetTouchAction(action).gameObject()); };
        // The answers are tried in order and the first one ready is pressed. If none is, the turn
        // ends without a frame passing; `seen` is already Attack, so the next turn falls through
        // to the idle frame at the bottom.
        if (style == FightStyle::Practised && swingStarts) {
            // Its blow comes: guard it, else step aside.
            for (ClickArenaState answer :
                 {ClickArenaState::Protection, ClickArenaState::DodgeLeft, ClickArenaState::DodgeRight}) {
                if (ready(answer)) {
                    press(answer);
                    break;
                }
            }
            continue;
        }
        // A newcomer strikes whenever the button is ready and does not defend. A practised player
        // holds back while the opponent guards or swings.
        const bool open =
            style == FightStyle::Newcomer || (now != FighterState::Protection && now != FighterState::Attack);
        if (open && ready(ClickArenaState::Attack)) {
            press(ClickArenaState::Attack);
            continue;
        }
        _player.Idle(1);
    }
    if (end == DuelEnd::None) return Fail("the duel did not end");

    // No frame has run since the loop saw this popup, so it is still shown and the lookup does not
    // give null.
    const engine::GameObject* popup = end == DuelEnd::Won
                                          ? &view::Shown<UIElements::Popup::ArenaPopupWinView>()->gameObject()
                                          : &view::Shown<UIElements::Popup::ArenaPopupLoseView>()->gameObject();
    if (!_player.TapButton(*popup, "Yes", Seconds(10.0f))) return Fail("the duel's end popup never armed Yes");
    // Waits for OnSquare as a whole, not just the application state, so that the next step finds
    // the gladiator in place and the screen clear.
    if (!_player.WaitUntil(OnSquare, Seconds(6.0f))) return Fail("the game did not return to the square");
    _player.Idle(Seconds(0.5f));
    return true;
}

// Returns None for any failure, with the reason stored by Fail; Won and Lost both mean the visit
// ran to its end and the game is back on the square.
DuelEnd FirstGameScript::VisitArena(FightStyle style) {
    const std::optional<glm::vec3> zone = view::FighterZone();
    if (!zone) {
        Fail("no fighter zone");
        return DuelEnd::None;
    }
    if (!_player.WalkTo(*zone, 0.4f)) {
        Fail("could not walk into the fighter zone");
        return DuelEnd::None;
    }
    if (!_player.WaitUntil([] { return view::State() == AppState::InGameArena; }, Seconds(3.0f))) {
        Fail("the fighter zone did not lead to the arena");
        return DuelEnd::None;
    }
    DuelEnd end = DuelEnd::None;
    // `end` may already be Won or Lost when Fight fails, for example if the popup's button did not
    // arm, so the result counts only when Fight succeeds.
    if (!Fight(style, end)) return DuelEnd::None;
    return end;
}

bool FirstGameScript::TrainHealth() {
    const auto* square = view::Square();
    if (square == nullptr) return Fail("no square");
    engine::GameObject* barrier = square->lockGym.Get();
    // No barrier at all counts as an open gym, like one that is switched off. The wait gives the
    // game time to take the fence away.
    if (!_player.WaitUntil([barrier] { return barrier == nullptr || !barrier->activeSelf(); }, Seconds(6.0f)))
        return Fail("the gym stayed fenced off");
    const std::optional<glm::vec3> barbell = view::Workplace(InteractiveObjectName::TrainingApparatusBarbell);
    if (!barbell) return Fail("no barbell");
    if (!_player.WalkTo(*barbell)) return Fail("could not walk to the barbell");
    UIElements::Popup::GymPopupView* popup = nullptr;
    // The lambda stores the popup it finds, so `popup` is not null once the wait has succeeded.
    if (!_player.WaitUntil(
            [&] {
                popup = view::Shown<UIElements::Popup::GymPopupView>();
                return popup != nullptr;
            },
            Seconds(3.0f)))
        return Fail("the gym popup did not show at the barbell");
    // Read before the tap, so that the wait below can detect the rise. Any increase will do; the
    // amount is not checked here.
    const int before = view::Player()->PlayerAddedHealth();
    if (!_player.TapButton(popup->gameObject(), "Train", Seconds(2.0f)))
        return Fail("the gym popup's Train never armed");
    if (!_player.WaitUntil([before] { return view::Player()->PlayerAddedHealth() > before; }, Seconds(1.0f)))
        return Fail("training did not raise the health");
    // The health rises before the training is over. Waiting for the gladiator to leave Interaction
    // keeps the next step from starting to walk too early.
    if (!_player.WaitUntil([] { return view::GladiatorState() != PlayerStates::Interaction; }, Seconds(6.0f)))
        return Fail("the training never ended");
    _player.Idle(Seconds(0.5f));
    return true;
}

bool FirstGameScript::TradeRound(InteractiveObjectName bench) {
    // Each step needs what the one before it left in the backpack or at the bench. The && chain
    // stops at the first failure, so failure() names that step. Coins are not collected here; the
    // caller does that with CollectCoins.
    return FetchMaterial() && DropMaterial(bench) && Forge(bench) && TakeProducts(bench) && StockRack(bench);
}

} // namespace e2e
