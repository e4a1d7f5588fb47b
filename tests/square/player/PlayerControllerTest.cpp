#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/assets/EquipmentCharacteristicsData.h"
#include "data/assets/GameData.h"
#include "data/assets/ProductCharacteristicsData.h"
#include "tests/square/player/PlayerFixture.h"

namespace playertest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// ---- values, money, levels, raises ---------------------------------------------------------

using PlayerControllerTest = PlayerTest;

TEST_F(PlayerControllerTest, FightValuesJoinTheRecordAndTheEquippedRows) {
    auto equipment = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                         .GetDataScriptable<Data::EquipmentCharacteristicsData>();
    // Three different amounts, so a value joined to the wrong total would show.
    Record().AddedHealth = 7;
    Record().Defense = 3;
    Record().Attack = 4;
    // The base power comes from the catalogue row of the model that the record names; the record's
    // own raise is added on top.
    const float sword = equipment->GetEquipmentSword(Record().IdModelSword)->power;
    const float shield = equipment->GetEquipmentShield(Record().IdModelShield)->power;
    EXPECT_FLOAT_EQ(Player().FightPlayerHealth(), Record().Health + 7.0f);
    EXPECT_FLOAT_EQ(Player().FightPlayerArmor(), shield + 3.0f);
    EXPECT_FLOAT_EQ(Player().FightPlayerDamage(), sword + 4.0f);
    EXPECT_EQ(Player().IdModelSword(), Record().IdModelSword);
    EXPECT_EQ(Player().IdModelShield(), Record().IdModelShield);
}

// One row of the level table: xp is what was gathered before the call and add is what the call
// brings. The expected pair is read after a single call.
struct LevelCase {
    const char* name;
    int level;
    int xp;
    int add;
    int expectLevel;
    int expectXp;
};

class AddLevelTable : public PlayerTest, public ::testing::WithParamInterface<LevelCase> {};

// The game's table: level 1 and 2 need 2, level 3 needs 3, ..., the last row (10) needs 6.
TEST_P(AddLevelTable, RaisesAtMostOneLevelAndCarriesTheRemainder) {
    const LevelCase& c = GetParam();
    Record().FameLevel = c.level;
    // Despite its name this field holds the experience gathered so far; CurrentXP reads it back.
    Record().NumberNextFameLevel = c.xp;
    Player().AddLevel(c.add);
    EXPECT_EQ(Player().FameLevel(), c.expectLevel);
    EXPECT_EQ(Player().CurrentXP(), c.expectXp);
}

// WorthTwoLevels: 0 + 5 - 2 leaves 3, which would pay for level 2 as well, but one call raises one
// level. AddsToGathered: 2 + 1 meets the 3 that level 3 needs, so nothing remains. PastTheTable:
// level 40 has no row, so the last one applies, and 5 + 1 - 6 leaves 0.
INSTANTIATE_TEST_SUITE_P(Cases, AddLevelTable,
                         ::testing::Values(LevelCase{"ExactThreshold", 1, 0, 2, 2, 0},
                                           LevelCase{"BelowThreshold", 1, 0, 1, 1, 1},
                                           LevelCase{"WorthTwoLevels", 1, 0, 5, 2, 3},
                                           LevelCase{"AddsToGathered", 3, 2, 1, 4, 0},
                                           LevelCase{"NegativeIsNotChecked", 1, 0, -3, 1, -3},
                                           LevelCase{"PastTheTableUsesTheLastRow", 40, 5, 1, 41, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayerControllerTest, ExperienceThatWouldOverflowIsCappedAndLogged) {
    Record().NumberNextFameLevel = IntMax;
    Record().FameLevel = 1;
    ClearLog();
    Player().AddLevel(IntMax);
    // The sum is capped at the largest int before the 2 for level 1 are taken off, hence two below
    // the maximum. The level still rises by one.
    EXPECT_EQ(Player().CurrentXP(), IntMax - 2);
    EXPECT_EQ(Player().FameLevel(), 2);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(PlayerControllerTest, CoinsAddUpAndNegativeAmountsAreRefused) {
    Record().PlayerCurrentCoin = 30;
    // Zero is accepted and changes nothing, so the total is 30 + 5.
    Player().AddCoin(0);
    Player().AddCoin(5);
    EXPECT_EQ(Player().CurrentCoin(), 35);
    ClearLog();
    Player().AddCoin(-1);
    EXPECT_EQ(Player().CurrentCoin(), 35);
    EXPECT_THAT(Errors(), ElementsAre("It is not possible to add a negative number"));
}

TEST_F(PlayerControllerTest, CoinsSaturateAtTheLargestValue) {
    // Two below the limit, so adding 10 would overflow. The total stops at the limit with a
    // warning, not an error.
    Record().PlayerCurrentCoin = IntMax - 2;
    ClearLog();
    Player().AddCoin(10);
    EXPECT_EQ(Player().CurrentCoin(), IntMax);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Errors(), IsEmpty());
}

// One payment: the coins before, the amount asked, the expected answer, the coins left and the
// errors logged.
struct PaymentCase {
    const char* name;
    int coins;
    int money;
    bool paid;
    int left;
    std::vector<std::string> errors;
};

class PaymentTable : public PlayerTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PaymentTable, TakesTheCoinsOnlyWhenTheyAreThere) {
    const PaymentCase& c = GetParam();
    Record().PlayerCurrentCoin = c.coins;
    ClearLog();
    EXPECT_EQ(Player().Payment(c.money), c.paid);
    EXPECT_EQ(Player().CurrentCoin(), c.left);
    // Compares the whole list, so a row with no errors also checks that the call logged none.
    EXPECT_EQ(Errors(), c.errors);
}

// Paying 0 succeeds, and so does paying the exact sum. Being one coin short is an ordinary refusal
// without a log entry; a negative amount is refused with an error. Both refusals leave the coins
// as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentTable,
    ::testing::Values(PaymentCase{"Nothing", 30, 0, true, 30, {}}, PaymentCase{"Some", 30, 20, true, 10, {}},
                      PaymentCase{"ExactlyAll", 30, 30, true, 0, {}}, PaymentCase{"OneShort", 30, 31, false, 30, {}},
                      PaymentCase{"Negative", 30, -1, false, 30, {"You can't give a negative amount"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayerControllerTest, GymRaisesAddWithoutSignCheckAndSaturate) {
    Record().AddedHealth = 0;
    Record().Defense = 0;
    Record().Attack = 0;
    Player().AddHealth(10);
    // A negative raise is applied as it is: 0 - 2 gives -2.
    Player().AddDefense(-2);
    Player().AddAttack(3);
    EXPECT_EQ(Player().PlayerAddedHealth(), 10);
    EXPECT_EQ(Player().PlayerDefense(), -2);
    EXPECT_EQ(Player().PlayerAttack(), 3);

    ClearLog();
    // The added health is already 10, so this passes the upper limit and stays there.
    Player().AddHealth(IntMax);
    // The defense is -2 here, so this call goes below the lower limit and the next one tries to
    // pass it again.
    Player().AddDefense(IntMin);
    Player().AddDefense(-1);
    EXPECT_EQ(Player().PlayerAddedHealth(), IntMax);
    EXPECT_EQ(Player().PlayerDefense(), IntMin);
    // One warning for each of the three calls that hit a limit, including the one that started at
    // the limit.
    EXPECT_EQ(Warnings().size(), 3u);
}

// ---- equipment -------------------------------------------------------------------------

TEST_F(PlayerControllerTest, CheckAmmunitionSwapsOnAnyOtherModelAndKeepsTheSameOne) {
    auto products = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                        .GetDataScriptable<Data::ProductCharacteristicsData>();
    auto equipment = Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>()
                         .GetDataScriptable<Data::EquipmentCharacteristicsData>();
    // Copies of the last and first sword rows, used as the strong and the weak goods; the list
    // must not be empty.
    const Data::ProductCharacteristics strong = products->Sword.back();
    const Data::ProductCharacteristics weak = products->Sword.front();

    Player().CheckAmmunition(ReceptacleObjectType::Sword, strong);
    EXPECT_EQ(Player().IdModelSword(), strong.idMod);
    // The model is written to the record too, which is what gets saved.
    EXPECT_EQ(Record().IdModelSword, strong.idMod);
    // The fight damage follows the new model at once, with the record's raise still added.
    EXPECT_FLOAT_EQ(Player().FightPlayerDamage(), equipment->GetEquipmentSword(strong.idMod)->power + Record().Attack);

    // A weaker sword of another model still replaces it; the same model changes nothing.
    Player().CheckAmmunition(ReceptacleObjectType::Sword, weak);
    EXPECT_EQ(Player().IdModelSword(), weak.idMod);
    Player().CheckAmmunition(ReceptacleObjectType::Sword, weak);
    EXPECT_EQ(Player().IdModelSword(), weak.idMod);

    const Data::ProductCharacteristics shield = products->Shield.front();
    Player().CheckAmmunition(ReceptacleObjectType::Shield, shield);
    EXPECT_EQ(Player().IdModelShield(), shield.idMod);
    // A new shield leaves the sword in place: the two kinds are swapped separately.
    EXPECT_EQ(Player().IdModelSword(), weak.idMod);

    // Goods of another type equip nothing.
    Player().CheckAmmunition(ReceptacleObjectType::Material, strong);
    EXPECT_EQ(Player().IdModelSword(), weak.idMod);
    EXPECT_EQ(Player().IdModelShield(), shield.idMod);
}

TEST_F(PlayerControllerTest, AModelWithoutACatalogueRowIsEquippedWithNoPowerAndLogged) {
    Data::ProductCharacteristics unknown;
    // An id for which the catalogue has no shield row.
    unknown.idMod = 999;
    ClearLog();
    Player().CheckAmmunition(ReceptacleObjectType::Shield, unknown);
    // The model is worn all the same. Its missing row counts as power 0, so the armour is the
    // record's Defense alone, and the lookup logs the error.
    EXPECT_EQ(Player().IdModelShield(), 999);
    EXPECT_FLOAT_EQ(Player().FightPlayerArmor(), static_cast<float>(Record().Defense));
    EXPECT_THAT(Errors(), ElementsAre("[PlayerController] There is no shield with the model id 999"));
}

// ---- presenters and state switches -------------------------------------------------------

TEST_F(PlayerControllerTest, CreationPutsTheGladiatorFirstAtSquareSpawnZeroAndTheFighterAtTheArenaSpawn) {
    ASSERT_TRUE(Player().IsInit());
    // Asking for the general presenter interface must yield the square's gladiator, not the arena
    // fighter.
    auto* first = Player().GetPresenter<Managers::Interfaces::IPlayerPresenter>();
    EXPECT_EQ(first, static_cast<Managers::Interfaces::IPlayerPresenter*>(Gladiator()));
    ASSERT_NE(Fighter(), nullptr);
    EXPECT_EQ(Gladiator()->GetView().transform().parent(), &Player().PoolLevel()->transform());
    EXPECT_EQ(Player().PoolLevel()->name(), "[PoolPlayer]");
    // Spawn entry 0 of the square is the origin; the first switch showed the gladiator there.
    EXPECT_EQ(Gladiator()->PosGladiator(), glm::vec3(0.0f));
    EXPECT_TRUE(Gladiator()->IsActive());
    EXPECT_FALSE(Fighter()->IsActive());
    EXPECT_EQ(Fighter()->PosGladiator(), glm::vec3(100.0f, 0.0f, -2.0f));
    // The arena's camera anchor rides on the fighter's camera point.
    engine::Ref<engine::Transform> anchor = Level().GetLevel<General::ArenaColiseumPresenter>()->GetCameraAnchor();
    engine::Transform* camPos = Fighter()->GetView().Parts().camPos.Get();
    // Both are dereferenced below, so the test stops here if either is absent.
    ASSERT_TRUE(anchor && camPos);
    EXPECT_EQ(anchor->parent(), camPos);
    // The same place, up to the rounding of going through the (turned) camera point's matrix.
    EXPECT_LT(glm::distance(anchor->position(), camPos->position()), 1e-4f);
    // PosPlayer follows the presenter in use, which is the gladiator at the origin.
    EXPECT_EQ(Player().PosPlayer(), glm::vec3(0.0f));
}

TEST_F(PlayerControllerTest, TheArenaShowsTheFighterWithItsPoolAndTheSquareComesBackAtSpawnOne) {
    Record().AddedHealth = 20;
    // Moves away from the spawn points first, so that being put back is visible later.
    Teleport({3.0f, 0.0f, 3.0f});
    Gameplay().ChangeAppState(AppState::InGameArena);
    EXPECT_FALSE(Gladiator()->IsActive());
    ASSERT_TRUE(Fighter()->IsActive());
    EXPECT_EQ(Fighter()->CurrentState(), FighterState::StartBattle);
    EXPECT_FLOAT_EQ(Fighter()->MaxHP(), Record().Health + 20.0f);
    // The protection pool is the fight armour times the controller's factor.
    EXPECT_FLOAT_EQ(Fighter()->MaxProtection(),
                    Player().FightPlayerArmor() * static_cast<float>(Player().FactorHealthShield()));
    EXPECT_EQ(Player().PosPlayer(), Fighter()->PosGladiator());
    // Entering the arena subscribes the controller to the opponent's death, exactly once.
    EXPECT_EQ(Opponent().death.Count(), 1u);
    // The gladiator was put back at the square's spawn before it was hidden: spawn entry 1.
    EXPECT_EQ(Gladiator()->PosGladiator(), glm::vec3(0.0f, 0.0f, 2.0f));

    Gameplay().ChangeAppState(AppState::InGameSquare);
    EXPECT_TRUE(Gladiator()->IsActive());
    EXPECT_FALSE(Fighter()->IsActive());
    // Going back to the square drops that subscription, so none is left behind for the next fight.
    EXPECT_EQ(Opponent().death.Count(), 0u);
    EXPECT_EQ(Player().PosPlayer(), glm::vec3(0.0f, 0.0f, 2.0f));
}

TEST_F(PlayerControllerTest, TheOpponentsDeathMakesTheFighterWinOnceAndUnsubscribes) {
    Gameplay().ChangeAppState(AppState::InGameArena);
    // A second switch to the arena must not subscribe again; otherwise one death would be handled
    // twice.
    Gameplay().ChangeAppState(AppState::InGameArena);
    EXPECT_EQ(Opponent().death.Count(), 1u);
    // Takes the fighter out of its opening state, so the change to Win starts from Idle.
    Player().ReadyBattle();
    EXPECT_EQ(Fighter()->CurrentState(), FighterState::Idle);
    Opponent().death.Invoke();
    EXPECT_EQ(Fighter()->CurrentState(), FighterState::Win);
    // The listener removes itself while the event is being raised.
    EXPECT_EQ(Opponent().death.Count(), 0u);
}

TEST_F(PlayerControllerTest, DeathListenersGoOnTheArenaFighter) {
    int deaths = 0;
    // Kept in a variable because the removal further down needs the same delegate.
    engine::Delegate<> listener([&deaths] { ++deaths; });
    // Added while the square is still showing: the listener goes on the arena fighter and is still
    // there after the switch.
    Player().AddListenerToDeathOfFighter(listener);
    Gameplay().ChangeAppState(AppState::InGameArena);
    Player().ReadyBattle();
    // One point more than full health, so a single blow ends the fight.
    Player().AttackOnPlayerFighter(Player().FightPlayerHealth() + 1.0f, true);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Fighter()->CurrentState(), FighterState::Lose);
    Player().RemoveListenerToDeathOfFighter(listener);
    // Nothing else listens on the fighter, so the count falls to zero.
    EXPECT_EQ(Fighter()->Death.Count(), 0u);
}

TEST_F(PlayerControllerTest, TheRecordIsSavedWithTheMoneyAndEquipmentItHoldsNow) {
    Record().PlayerCurrentCoin = 30;
    Player().AddCoin(7);
    Record().AddedHealth = 0;
    Player().AddHealth(10);
    // Written after the changes, so the file must hold the current values: 30 + 7 coins and 0 + 10
    // health.
    Managers::GameClient::Get<Managers::Interfaces::IGameDataManager>().SaveDataClients();
    std::ifstream file(dataDir() / "PlayerDataJson");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_THAT(text.str(), ::testing::HasSubstr("\"PlayerCurrentCoin\":37"));
    EXPECT_THAT(text.str(), ::testing::HasSubstr("\"AddedHealth\":10"));
    // The sword was not changed in this test, so its starting model is saved.
    EXPECT_THAT(text.str(), ::testing::HasSubstr("\"IdModelSword\":0"));
}

class MissingGladiatorTest : public PlayerTest {
protected:
    void SetUp() override {
        // The flag has to be set before Boot, which builds the game; setting it afterwards would
        // come too late.
        withoutGladiator = true;
        Boot();
    }
};

TEST_F(MissingGladiatorTest, AMissingTemplateEndsTheCreationWithTheControllerNotReady) {
    EXPECT_FALSE(Player().IsInit());
    // The failed creation leaves no presenter behind, so callers get null here.
    EXPECT_EQ(Player().GetPresenter<Managers::Interfaces::IPlayerPresenter>(), nullptr);
    EXPECT_THAT(Errors(), ::testing::Contains("[PlayerController] The square gladiator could not be created"));
    EXPECT_NE(Gameplay().CurrentState(), AppState::InGameSquare) << "start-up waits for every controller";
}

// ---- blows on the fighter ------------------------------------------------------------------

// An arena fighter that records what the controller asks of it.
class RecordingFighter final : public Managers::Interfaces::IPlayerFighter {
public:
    glm::vec3 PosGladiator() const override { return pos; }
    void SetActive(bool value) override { active = value; }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat&) override { pos = position; }
    void ResetPos() override {}
    // Returns whatever the test has put in, so a blow can be tried in a state without playing a
    // fight up to it.
    FighterState CurrentState() const override { return state; }
    // Hands out the fighter's own event by reference, so listeners added through the interface
    // land on it.
    engine::Event<>& DeathEvent() override { return death; }
    void OnReady() override { calls.push_back("ready"); }
    void SetHealthAndProtection(float health, float protection) override {
        // The fractions are cut off, so an expected string must be built from values cut in the
        // same way.
        calls.push_back("health " + std::to_string(static_cast<int>(health)) + " protection " +
                        std::to_string(static_cast<int>(protection)));
    }
    void Damage(float damage, bool canDodge) override {
        // The number is printed with six decimals, as in "damage 10.000000 dodgeable"; the
        // expected strings use the same conversion to match.
        calls.push_back("damage " + std::to_string(damage) + (canDodge ? " dodgeable" : " strong"));
    }
    void Parry() override { calls.push_back("parry"); }
    void Win() override { calls.push_back("win"); }

    glm::vec3 pos{0.0f};
    bool active = false;
    FighterState state = FighterState::Idle;
    engine::Event<> death;
    std::vector<std::string> calls;
};

// The factory below is a plain function, so this global is how the tests reach the fighter it
// made.
std::shared_ptr<RecordingFighter> g_fighter;

// Stands in for the real fighter factory. It ignores both arguments and finishes without waiting;
// a further call would replace the fighter the tests look at.
engine::task::Task<std::shared_ptr<Managers::Interfaces::IPlayerFighter>>
MakeRecordingFighter(engine::Ref<engine::Transform>, Managers::Controller::PlayerController&) {
    g_fighter = std::make_shared<RecordingFighter>();
    co_return g_fighter;
}

// One blow: the fighter's state, the damage and its kind, then the calls expected on the fighter
// and the commands expected on the opponent.
struct BlowCase {
    const char* name;
    FighterState state;
    float damage;
    bool canDodge;
    std::vector<std::string> fighterCalls;
    std::vector<FighterState> opponentCommands;
};

class RecordingFighterTest : public PlayerTest {
protected:
    void SetUp() override { Boot({}, &MakeRecordingFighter); }
    void TearDown() override {
        PlayerTest::TearDown();
        // Drops the global's hold on the fighter after the base class has cleaned up, so the next
        // test starts without it.
        g_fighter.reset();
    }
};

class AttackRouting : public RecordingFighterTest, public ::testing::WithParamInterface<BlowCase> {};

// The starting armour is the starting shield's power (the record's Defense is 0).
TEST_P(AttackRouting, RoutesEachBlowByTheFightersState) {
    const BlowCase& c = GetParam();
    ASSERT_TRUE(g_fighter);
    // Start-up may already have made calls, so the list is emptied before the blow.
    g_fighter->calls.clear();
    g_fighter->state = c.state;
    const float armor = Player().FightPlayerArmor();
    std::vector<std::string> expected = c.fighterCalls;
    // The armour is known only at run time, so the table holds a marker text that is replaced
    // here. With an armour of 4, a blow of 10 would be expected as "damage 6.000000 dodgeable".
    for (std::string& call : expected)
        if (call == "damage minus armor") call = "damage " + std::to_string(c.damage - armor) + " dodgeable";
    Player().AttackOnPlayerFighter(c.damage, c.canDodge);
    EXPECT_EQ(g_fighter->calls, expected);
    EXPECT_EQ(Opponent().commands, c.opponentCommands);
}

// A fighter that has won ignores blows of both kinds. Under protection a strong blow is parried
// and the opponent is told to be stunned, while a normal one arrives less the armour, with no
// floor at zero, so a blow of 1 may come through negative. The idle and dodging rows pass the blow
// on unchanged and leave any dodge to the fighter.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackRouting,
    ::testing::Values(
        BlowCase{"WinIgnoresNormal", FighterState::Win, 10.0f, true, {}, {}},
        BlowCase{"WinIgnoresStrong", FighterState::Win, 10.0f, false, {}, {}},
        BlowCase{"ProtectionParriesStrong", FighterState::Protection, 10.0f, false, {"parry"}, {FighterState::Stunned}},
        BlowCase{"ProtectionTakesNormalLessArmor", FighterState::Protection, 10.0f, true, {"damage minus armor"}, {}},
        BlowCase{"ProtectionMayGoNegative", FighterState::Protection, 1.0f, true, {"damage minus armor"}, {}},
        BlowCase{"IdleTakesStrongInFull",
                 FighterState::Idle,
                 10.0f,
                 false,
                 {"damage " + std::to_string(10.0f) + " strong"},
                 {}},
        BlowCase{"DodgeGetsTheBlowAsItIs",
                 FighterState::Dodge,
                 10.0f,
                 true,
                 {"damage " + std::to_string(10.0f) + " dodgeable"},
                 {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RecordingFighterTest, TheFighterGetsHealthAndPoolAfterItIsShown) {
    // Leaves out the calls from start-up, so the exact list below covers the switch to the arena
    // alone.
    g_fighter->calls.clear();
    Record().AddedHealth = 5;
    Gameplay().ChangeAppState(AppState::InGameArena);
    EXPECT_TRUE(g_fighter->active);
    // Cut to a whole number in the same way as the recording does it.
    const int pool = static_cast<int>(Player().FightPlayerArmor() * static_cast<float>(Player().FactorHealthShield()));
    EXPECT_THAT(g_fighter->calls, ElementsAre("health " + std::to_string(static_cast<int>(Record().Health) + 5) +
                                              " protection " + std::to_string(pool)));
}

} // namespace
} // namespace playertest
