// The player's arena fighter in the whole game: the arena page's real buttons drive its states,
// its protection pool and dodges take the opponent's blows, the shield breaks when the pool is
// spent, and nothing of a duel ends later than the duel itself.

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "arena/ui/page/InGameArenaPagePresenterView.h"
#include "core/app/MainApp.h"
#include "core/pools/PoolParticle.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "engine/ui/EventSystem.h"
#include "tests/arena/battle/DuelFixture.h"

namespace {

using duel::DuelTest;
using Enumerators::ClickArenaState;
using Enumerators::FighterState;
using General::PlayerFighterGladiatorPresenter;
using UIElements::Page::InGameArenaPagePresenterView;

class PlayerFighterTest : public DuelTest {
protected:
    static bool InputOn() {
        engine::EventSystem* events = engine::EventSystem::current();
        return events != nullptr && events->isActiveAndEnabled();
    }
    static InGameArenaPagePresenterView& PageView() {
        auto* view = UI().Canvas()->GetComponentInChildren<InGameArenaPagePresenterView>(true);
        if (view == nullptr) throw std::runtime_error("no arena page view");
        return *view;
    }
    static float HPBar() { return PageView().HPBar()->fillAmount(); }
    static float ProtectionBar() { return PageView().ProtectionBar()->fillAmount(); }
    static float ProtectionTime() { return Player().FightPlayerProtectionTime(); }
    static bool ProtectionButtonTouchable() {
        return Page().GetTouchAction(ClickArenaState::Protection).IsClickTracking();
    }
    static bool ShieldArmShown() { return Fighter().GetView().Parts().handWithShield->activeSelf(); }

    // Back to Idle at once, with a fresh health and pool.
    static void Fresh(float health, float protection) {
        Fighter().SetHealthAndProtection(health, protection);
        Fighter().StateMachine(FighterState::Idle);
    }
    // Leaves the arena the way the lose or win popup does.
    void BackToSquare() {
        Gameplay().ChangeAppState(Enumerators::AppState::InGameSquare);
        ASSERT_TRUE(RunUntil([] { return Gameplay().CurrentState() == Enumerators::AppState::InGameSquare; }, 600));
        RunFrames(Frames(1.0f));
    }
};

TEST_F(PlayerFighterTest, TheButtonsDriveProtectionDodgeAndAttackWithInputOffUntilIdle) {
    EnterArenaAndConfirm();
    ASSERT_EQ(Fighter().CurrentState(), FighterState::Idle);
    EXPECT_TRUE(InputOn());

    Press(ClickArenaState::Protection);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Protection);
    EXPECT_FALSE(InputOn()) << "no button while protecting";
    ASSERT_TRUE(
        RunUntil([] { return Fighter().CurrentState() == FighterState::Idle; }, Frames(ProtectionTime() + 0.1f)));
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(ShieldArmShown()) << "a pool left keeps the shield";

    RunFrames(Frames(BattleData().CooldownDodge));
    Press(ClickArenaState::DodgeLeft);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Dodge);
    EXPECT_FALSE(InputOn());
    RunFrames(Frames(ProtectionTime() - 0.1f));
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Dodge) << "a dodge lasts the protection time";
    ASSERT_TRUE(RunUntil([] { return Fighter().CurrentState() == FighterState::Idle; }, Frames(0.3f)));
    EXPECT_TRUE(InputOn());

    RunFrames(Frames(BattleData().CooldownAttack));
    const float opponentHP = Opponent().CurrentHP();
    Press(ClickArenaState::Attack);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Attack);
    EXPECT_FALSE(InputOn());
    ASSERT_TRUE(RunUntil([] { return Fighter().CurrentState() != FighterState::Attack; },
                         Frames(Player().FightPlayerAttackSpeed() + 0.1f)));
    EXPECT_LT(Opponent().CurrentHP(), opponentHP) << "the blow lands when the attack ends";
}

// The damage rule: a dodge negates a dodgeable blow, the pool absorbs or breaks and passes the
// rest on, a hit below 0 counts as 0.
TEST_F(PlayerFighterTest, DamageRuleTable) {
    EnterArenaAndConfirm();
    struct Case {
        const char* name;
        FighterState state;
        float pool, damage;
        bool canDodge;
        float hp, poolAfter, hpBar, protectionBar;
    };
    const Case cases[] = {
        {"idle hit", FighterState::Idle, 10, 30, true, 70, 10, 0.7f, -1},
        {"negative hit is nothing", FighterState::Idle, 10, -5, true, 100, 10, 1.0f, -1},
        {"dodge negates a dodgeable blow", FighterState::Dodge, 10, 30, true, 100, 10, -1, -1},
        {"a strong blow hits a dodge in full", FighterState::Dodge, 10, 30, false, 70, 10, 0.7f, -1},
        {"pool absorbs", FighterState::Protection, 10, 4, true, 100, 6, -1, 0.6f},
        {"pool exactly spent", FighterState::Protection, 10, 10, true, 100, 0, -1, 0.0f},
        {"pool breaks, the rest goes on", FighterState::Protection, 10, 12, true, 98, 0, 0.98f, 0.0f},
        {"nothing in protection leaves the pool", FighterState::Protection, 10, -3, true, 100, 10, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(100, c.pool);
        PageView().HPBar()->SetFillAmount(-1);
        PageView().ProtectionBar()->SetFillAmount(-1);
        if (c.state != FighterState::Idle) Fighter().StateMachine(c.state, true);
        ASSERT_EQ(Fighter().CurrentState(), c.state);
        Fighter().Damage(c.damage, c.canDodge);
        EXPECT_FLOAT_EQ(Fighter().CurrentHP(), c.hp);
        EXPECT_FLOAT_EQ(Fighter().CurrentProtection(), c.poolAfter);
        // -1: the bar is not touched. (A clamped bar reads back within [0, 1].)
        if (c.hpBar >= 0) {
            EXPECT_FLOAT_EQ(HPBar(), c.hpBar);
        }
        if (c.protectionBar >= 0) {
            EXPECT_FLOAT_EQ(ProtectionBar(), c.protectionBar);
        }
    }
    // Two blows in one protection: 4 then 8 from a pool of 10.
    Fresh(100, 10);
    Fighter().StateMachine(FighterState::Protection);
    Fighter().Damage(4, true);
    Fighter().Damage(8, true);
    EXPECT_FLOAT_EQ(Fighter().CurrentProtection(), 0);
    EXPECT_FLOAT_EQ(Fighter().CurrentHP(), 98);
}

TEST_F(PlayerFighterTest, HealthReachingExactlyZeroLosesOnceWithTheBarEmpty) {
    EnterArenaAndConfirm();
    int deaths = 0;
    engine::Delegate<> onDeath([&deaths] { ++deaths; });
    Fighter().Death.Add(onDeath);
    Fresh(20, 0);
    Fighter().Damage(20, true);
    Fighter().Death.Remove(onDeath);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Lose);
    EXPECT_FLOAT_EQ(HPBar(), 0.0f);
    EXPECT_TRUE(InputOn());
}

// A maximum of 0 (no health or no pool given) shows an empty bar, never a division by zero.
TEST_F(PlayerFighterTest, ABarOverAMaximumOfZeroIsEmpty) {
    EXPECT_EQ(PlayerFighterGladiatorPresenter::BarFill(5, 0), 0.0f);
    EXPECT_EQ(PlayerFighterGladiatorPresenter::BarFill(0, -3), 0.0f);
    EXPECT_EQ(PlayerFighterGladiatorPresenter::BarFill(3, 4), 0.75f);
    EnterArenaAndConfirm();
    Fighter().SetHealthAndProtection(100, 0);
    Fighter().StateMachine(FighterState::Protection);
    Fighter().Damage(0, true);
    EXPECT_FALSE(std::isnan(ProtectionBar()));
    EXPECT_EQ(ProtectionBar(), 0.0f);
}

TEST_F(PlayerFighterTest, GuardTable) {
    EnterArenaAndConfirm();
    for (FighterState bad : {FighterState::Damage, FighterState::Stunned, static_cast<FighterState>(9)}) {
        SCOPED_TRACE(static_cast<int>(bad));
        try {
            Fighter().StateMachine(bad);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_NE(std::string(e.what()).find("state"), std::string::npos);
        }
    }
    // Protection and Dodge only from Idle; everything else from anywhere.
    for (FighterState from : {FighterState::Attack, FighterState::Protection, FighterState::Dodge, FighterState::Win,
                              FighterState::Lose, FighterState::StartBattle}) {
        for (FighterState asked : {FighterState::Protection, FighterState::Dodge}) {
            Fresh(100, 10);
            Fighter().StateMachine(from);
            Fighter().StateMachine(asked);
            EXPECT_EQ(Fighter().CurrentState(), from) << static_cast<int>(asked) << " refused";
        }
        Fighter().StateMachine(FighterState::Attack);
        EXPECT_EQ(Fighter().CurrentState(), FighterState::Attack);
    }
}

TEST_F(PlayerFighterTest, ADodgeDelayBelowZeroIsClampedToZero) {
    EXPECT_FLOAT_EQ(PlayerFighterGladiatorPresenter::DodgeIdleDelay(2.0f), 1.5f);
    EXPECT_FLOAT_EQ(PlayerFighterGladiatorPresenter::DodgeIdleDelay(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(PlayerFighterGladiatorPresenter::DodgeIdleDelay(0.2f), 0.0f);
}

// A spent pool breaks the shield when the protection ends: the arm flies off and the
// protection button stays untouchable for the duel; the next visit restores both.
TEST_F(PlayerFighterTest, ASpentPoolBreaksTheShieldUntilTheNextVisit) {
    EnterArenaAndConfirm();
    Fighter().SetHealthAndProtection(1000, 5);
    Press(ClickArenaState::Protection);
    ASSERT_EQ(Fighter().CurrentState(), FighterState::Protection);
    Fighter().Damage(5, true);
    EXPECT_FLOAT_EQ(Fighter().CurrentProtection(), 0);
    EXPECT_FLOAT_EQ(Fighter().CurrentHP(), 1000) << "a hit of exactly the pool takes no health";
    EXPECT_TRUE(ShieldArmShown()) << "the shield holds until the protection ends";
    ASSERT_TRUE(
        RunUntil([] { return Fighter().CurrentState() == FighterState::Idle; }, Frames(ProtectionTime() + 0.1f)));
    EXPECT_FALSE(ShieldArmShown());
    ASSERT_NE(Fighter().GetView().BrokenArm(), nullptr);
    EXPECT_TRUE(Fighter().GetView().BrokenArm()->activeInHierarchy());
    EXPECT_FALSE(ProtectionButtonTouchable());
    RunFrames(Frames(BattleData().CooldownProtection + 0.2f));
    Press(ClickArenaState::Protection);
    EXPECT_NE(Fighter().CurrentState(), FighterState::Protection) << "the button no longer answers";
    RunFrames(Frames(3.0f));
    EXPECT_NEAR(Fighter().GetView().BrokenArm()->transform().localPosition().y, 2.9f, 1e-3f);

    BackToSquare();
    EXPECT_EQ(Fighter().GetView().BrokenArm(), nullptr);
    EXPECT_TRUE(ShieldArmShown());
    EnterArenaAndConfirm();
    EXPECT_TRUE(ProtectionButtonTouchable());
}

// Each break copies the arm as it looks then: the same tree, the arm's world pose, the shield
// model chosen since the last duel; the copy of a visit is gone with the visit.
class BrokenArmTest : public PlayerFighterTest {
protected:
    static engine::GameObject& Arm() { return *Fighter().GetView().Parts().handWithShield; }
    void BreakShield() {
        Fighter().SetHealthAndProtection(1000, 5);
        Press(ClickArenaState::Protection);
        ASSERT_EQ(Fighter().CurrentState(), FighterState::Protection);
        Fighter().Damage(5, true);
        ASSERT_TRUE(
            RunUntil([] { return Fighter().CurrentState() == FighterState::Idle; }, Frames(ProtectionTime() + 0.1f)));
    }
    // The copy has the arm's tree node for node, with its names, active states and local poses.
    static void ExpectLikeArm(const engine::GameObject& source, const engine::GameObject& copy) {
        SCOPED_TRACE(source.name());
        EXPECT_EQ(copy.name(), source.name());
        const auto& from = source.transform().children();
        const auto& to = copy.transform().children();
        ASSERT_EQ(to.size(), from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            EXPECT_EQ(to[i]->gameObject().activeSelf(), from[i]->gameObject().activeSelf()) << i;
            EXPECT_NEAR(glm::distance(to[i]->localPosition(), from[i]->localPosition()), 0.0f, 1e-4f) << i;
            ExpectLikeArm(from[i]->gameObject(), to[i]->gameObject());
        }
    }
    static bool ModelShown(const engine::GameObject& armOrCopy, int id) {
        return armOrCopy.transform().GetChild(0).GetChild(static_cast<std::size_t>(id)).gameObject().activeSelf();
    }
};

TEST_F(BrokenArmTest, EachBreakCopiesTheArmAsItLooksThenAndEachVisitTakesItsCopyAway) {
    const int firstModel = Player().IdModelShield();
    const int nextModel = firstModel == 3 ? 4 : 3;
    for (int model : {firstModel, nextModel}) {
        SCOPED_TRACE(model);
        if (model != Player().IdModelShield()) {
            Data::ProductCharacteristics shield; // another shield between the duels
            shield.idMod = static_cast<std::uint16_t>(model);
            Player().CheckAmmunition(Enumerators::ReceptacleObjectType::Shield, shield);
            ASSERT_EQ(Player().IdModelShield(), model);
        }
        EnterArenaAndConfirm();
        ASSERT_TRUE(ModelShown(Arm(), model));
        const glm::vec3 armAt = Arm().transform().position();
        BreakShield();
        engine::GameObject* copy = Fighter().GetView().BrokenArm();
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(ShieldArmShown());
        EXPECT_EQ(copy->transform().parent(), Arm().transform().parent());
        EXPECT_NEAR(glm::distance(copy->transform().position(), armAt), 0.0f, 0.1f) << "starts at the arm";
        ExpectLikeArm(Arm(), *copy);
        EXPECT_TRUE(ModelShown(*copy, model));
        EXPECT_FALSE(ModelShown(*copy, model == firstModel ? nextModel : firstModel));
        const engine::Ref<engine::GameObject> held(copy);
        BackToSquare();
        EXPECT_FALSE(held) << "destroyed with the visit";
        EXPECT_EQ(Fighter().GetView().BrokenArm(), nullptr);
        EXPECT_TRUE(ShieldArmShown());
    }
}

// The ends of protection and dodge die with the duel: a fighter that lost, won or left stays
// as it is, with input on, and no late end breaks the shield.
TEST_F(PlayerFighterTest, NoLateEndOfProtectionOrDodgeAfterLoseWinOrHide) {
    enum class End { Lose, Win, Hide };
    for (End end : {End::Lose, End::Win, End::Hide}) {
        for (ClickArenaState button : {ClickArenaState::Protection, ClickArenaState::DodgeRight}) {
            SCOPED_TRACE(static_cast<int>(end) * 10 + static_cast<int>(button));
            EnterArenaAndConfirm();
            Fighter().SetHealthAndProtection(1000, 0);
            Press(button);
            ASSERT_TRUE(Fighter().IsStateEndPending());
            if (end == End::Lose) {
                Fighter().Damage(5000, false);
                EXPECT_EQ(Fighter().CurrentState(), FighterState::Lose);
            } else if (end == End::Win) {
                Fighter().Win();
            } else {
                Fighter().SetActive(false);
            }
            EXPECT_FALSE(Fighter().IsStateEndPending());
            EXPECT_TRUE(InputOn());
            const FighterState after = Fighter().CurrentState();
            RunFrames(Frames(ProtectionTime() + 0.2f));
            EXPECT_EQ(Fighter().CurrentState(), after) << "no delayed Idle";
            EXPECT_TRUE(ShieldArmShown()) << "no delayed shield break";
            EXPECT_TRUE(InputOn());
            if (end == End::Hide) Fighter().SetActive(true);
            BackToSquare();
            EXPECT_TRUE(InputOn()) << "input on after the duel";
        }
    }
}

TEST_F(PlayerFighterTest, AnAttackCutByLoseOrWinNeverLands) {
    for (bool lose : {true, false}) {
        SCOPED_TRACE(lose);
        EnterArenaAndConfirm();
        Fighter().SetHealthAndProtection(1000, 0);
        Press(ClickArenaState::Attack);
        ASSERT_TRUE(Fighter().IsAttackPending());
        const float opponentHP = Opponent().CurrentHP();
        if (lose)
            Fighter().Damage(5000, false);
        else
            Fighter().Win();
        EXPECT_FALSE(Fighter().IsAttackPending());
        RunFrames(Frames(Player().FightPlayerAttackSpeed() + 0.2f));
        EXPECT_FLOAT_EQ(Opponent().CurrentHP(), opponentHP);
        EXPECT_TRUE(InputOn());
        BackToSquare();
    }
}

// No free red or blue effect: the hit shows none, with one log line per type.
TEST_F(PlayerFighterTest, AHitWithNoFreeEffectShowsNoneAndLogsOnce) {
    EnterArenaAndConfirm();
    General::PoolParticle* pool = General::MainApp::Instance()->PoolParticle.Get();
    ASSERT_NE(pool, nullptr);
    for (auto type : {Enumerators::ParticleType::Red, Enumerators::ParticleType::Blue})
        while (pool->GetPoolObj(type)) {}
    ClearLog();
    Fresh(1000, 0);
    Fighter().Damage(1, true);
    Fighter().Damage(1, true);
    Fighter().Parry();
    Fighter().Parry();
    int red = 0, blue = 0;
    for (const auto& entry : LogEntries()) {
        if (entry.Message.find("no free Red") != std::string::npos) ++red;
        if (entry.Message.find("no free Blue") != std::string::npos) ++blue;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);
    EXPECT_FLOAT_EQ(Fighter().CurrentHP(), 998);
}

// A hit blinks the body red and back to its own colour, 0.3 s each way, and shakes nothing
// else out of place; a blocked blow does not blink.
TEST_F(PlayerFighterTest, AHitBlinksTheBodyAndABlockDoesNot) {
    EnterArenaAndConfirm();
    engine::Renderer& mesh = *Fighter().GetView().Parts().mesh;
    const engine::Color own = Fighter().GetView().MainColor();
    Fresh(1000, 50);
    Fighter().StateMachine(FighterState::Protection);
    Fighter().Damage(5, true);
    RunFrames(Frames(0.3f));
    EXPECT_EQ(mesh.color(), own) << "a block shows no blink";
    Fresh(1000, 0);
    Fighter().Damage(5, true);
    RunFrames(Frames(0.3f));
    EXPECT_NEAR(mesh.color().g, 0.0f, 0.05f) << "red after 0.3 s";
    EXPECT_NEAR(mesh.color().r, 1.0f, 0.05f);
    RunFrames(Frames(0.35f));
    EXPECT_NEAR(mesh.color().r, own.r, 1e-3f);
    EXPECT_NEAR(mesh.color().g, own.g, 1e-3f);
}

// Through the real page and popups: input is on once a duel is won or lost, and back on the
// square.
TEST_F(PlayerFighterTest, InputIsOnAfterARealWinAndARealLoss) {
    // Loss: the opponent left alone beats a fighter of 1 health point.
    EnterArenaAndConfirm();
    Fighter().SetHealthAndProtection(1, 0);
    ASSERT_TRUE(RunUntil([] { return Fighter().CurrentState() == FighterState::Lose; }, Frames(20.0f)));
    EXPECT_TRUE(InputOn());
    EndPopupReturnsToSquare<UIElements::Popup::ArenaPopupLoseView>();
    EXPECT_TRUE(InputOn());

    // Win: one blow beats an opponent of 1 health point.
    EnterArenaAndConfirm();
    Fighter().SetHealthAndProtection(1000, 0);
    Opponent().SetHealth(1.0f);
    ASSERT_TRUE(
        RunUntil([] { return InputOn() && !Page().GetTouchAction(ClickArenaState::Attack).OffClick; }, Frames(5.0f)));
    Press(ClickArenaState::Attack);
    ASSERT_TRUE(RunUntil([] { return Fighter().CurrentState() == FighterState::Win; },
                         Frames(Player().FightPlayerAttackSpeed() + 0.2f)));
    EXPECT_TRUE(InputOn());
    EndPopupReturnsToSquare<UIElements::Popup::ArenaPopupWinView>();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(Fighter().CurrentState(), FighterState::Idle) << "hidden in Idle";
}

} // namespace
