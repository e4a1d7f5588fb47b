/*
 * Checks the enumeration helpers against one another, then against literal names and numbers. The
 * round trip is generic and would still pass if a member were renumbered or renamed, so a separate
 * table pins a sample of members by hand. The remaining tests fix the listing order, how strictly
 * Parse reads a name, what undefined numbers turn into, and the conversion between goods types and
 * resource keys. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Enumerators.h"

namespace {

using namespace Enumerators;

// Every member of E survives ToString -> Parse, is defined, and is listed exactly once;
// Count agrees with Values.
template <typename E>
void ExpectRoundTrip() {
    const auto values = Values<E>();
    // A failed ASSERT leaves only this instantiation, so the enumerations after it are still
    // checked.
    ASSERT_EQ(values.size(), Count<E>());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const E value = values[i];
        const std::string name = ToString(value);
        // The same lines run for every enumeration, so the member's name in the trace is what
        // tells one failure from another.
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(IsDefined(value));
        EXPECT_EQ(NameOf(value), name);
        // Parse searches by name, so this also proves that names are unique within E: were two
        // members to share one, Parse could return only one of them and the other would fail here.
        EXPECT_EQ(Parse<E>(name), std::optional<E>(value));
        // Starting at i + 1 compares each pair once and never a member with itself; five members
        // give 4 + 3 + 2 + 1 = 10 comparisons.
        for (std::size_t j = i + 1; j < values.size(); ++j) {
            EXPECT_NE(values[j], value);
        }
    }
}

// The fold over the comma operator runs the check for each type in the order given. An enumeration
// is covered only if it is named in the call below, so a new one has to be added there.
template <typename... E>
void ExpectRoundTripAll() {
    (ExpectRoundTrip<E>(), ...);
}

TEST(Enumerators, EveryMemberOfEveryEnumerationRoundTripsThroughItsName) {
    ExpectRoundTripAll<NamePrefabAddressable, AppState, ReceptacleObjectType, InteractiveObjectType,
                       InteractiveObjectName, StorekeeperType, WorkbenchShield, AnimatorUserType, SoundType, SoundName,
                       PlayerAnimations, NPCAnimations, FighterAnimations, UpdateType, FighterState, ClickArenaState,
                       PlayerStates, NPCStates, NPCArchetype, PlaceInterestType, EmotionsType, ParticleType,
                       LockLocation, TutorialStep>();
}

TEST(Enumerators, UnderlyingTypesHaveTheDeclaredWidths) {
    // These are compile-time checks: a changed underlying type stops the build before any test
    // runs. The width matters to the members, since the resource keys run from at least -8 up to
    // 251 and would fit neither a signed nor an unsigned byte.
    static_assert(std::is_same_v<std::underlying_type_t<NamePrefabAddressable>, std::int16_t>);
    static_assert(std::is_same_v<std::underlying_type_t<ReceptacleObjectType>, std::int16_t>);
    static_assert(std::is_same_v<std::underlying_type_t<InteractiveObjectName>, std::uint16_t>);
    static_assert(std::is_same_v<std::underlying_type_t<NPCArchetype>, std::uint16_t>);
    static_assert(std::is_same_v<std::underlying_type_t<AppState>, std::int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<TutorialStep>, std::int32_t>);
    EXPECT_EQ(sizeof(NamePrefabAddressable), 2u);
    EXPECT_EQ(sizeof(NPCArchetype), 2u);
    EXPECT_EQ(sizeof(SoundName), 4u);
}

TEST(Enumerators, MembersCarryTheirDeclaredNumbersAndNames) {
    // Plain strings and long long let rows from differently typed enumerations sit in one array.
    struct Case {
        std::string name;
        long long number;
        std::string expectedName;
        long long expectedNumber;
    };
    const auto row = [](auto value, std::string_view expectedName, long long expectedNumber) {
        using E = decltype(value);
        // The number is read through the enumeration's own underlying type and then widened, so a
        // negative key such as PointerArrow arrives as -8 whatever the width of E.
        return Case{ToString(value), static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)),
                    std::string(expectedName), expectedNumber};
    };
    // A sample, not the full list. Both enumerations with a Stunned member are here on purpose: it
    // is 10 as an animation and 8 as a state, so one cannot be cast to the other.
    const Case cases[] = {
        row(NamePrefabAddressable::PlayerGladiator, "PlayerGladiator", 0),
        row(NamePrefabAddressable::PointerArrow, "PointerArrow", -8),
        row(NamePrefabAddressable::CFXRHitARed, "CFXRHitARed", -7),
        row(NamePrefabAddressable::InGameSquarePage, "InGameSquarePage", 251),
        row(ReceptacleObjectType::Shield, "Shield", -5),
        row(InteractiveObjectName::TrainingApparatusPunchingBag, "TrainingApparatusPunchingBag", 5),
        row(SoundName::TransferItemsBetweenWarehouses, "TransferItemsBetweenWarehouses", 3),
        row(SoundName::Dodge, "Dodge", 14),
        row(FighterAnimations::Stunned, "Stunned", 10),
        row(FighterState::Stunned, "Stunned", 8),
        row(ClickArenaState::DodgeRight, "DodgeRight", 2),
        row(NPCArchetype::Defensive, "Defensive", 2),
        row(PlaceInterestType::TutorArrow, "TutorArrow", 7),
        row(TutorialStep::GreatLoss, "GreatLoss", 8),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.expectedName);
        EXPECT_EQ(c.number, c.expectedNumber) << c.expectedName;
    }
}

TEST(Enumerators, ValuesFollowDeclaredOrderNotNumericOrder) {
    const auto keys = Values<NamePrefabAddressable>();
    // Has to be an ASSERT, because the fixed indexes below are valid only if the size is right.
    ASSERT_EQ(keys.size(), 26u);
    EXPECT_EQ(keys.front(), NamePrefabAddressable::PlayerGladiator);
    EXPECT_EQ(keys[5], NamePrefabAddressable::FighterGladiator);
    EXPECT_EQ(keys[6], NamePrefabAddressable::Material);
    // PointerArrow is numbered -8 yet stands at index 13, while PlayerGladiator, numbered 0,
    // stands first; a list sorted by number would put them the other way round.
    EXPECT_EQ(keys[13], NamePrefabAddressable::PointerArrow);
    EXPECT_EQ(keys[14], NamePrefabAddressable::Stick);
    EXPECT_EQ(keys.back(), NamePrefabAddressable::InGameSquarePage);

    const auto goods = Values<ReceptacleObjectType>();
    EXPECT_EQ(goods,
              (std::array{ReceptacleObjectType::Unknown, ReceptacleObjectType::Material, ReceptacleObjectType::Coin,
                          ReceptacleObjectType::Sword, ReceptacleObjectType::Shield}));
    EXPECT_EQ(Count<SoundType>(), 1u);
    EXPECT_EQ(Count<SoundName>(), 15u);
}

TEST(Enumerators, ParseAcceptsOnlyTheExactDeclaredName) {
    // Each refused text differs from "Run" in one way: case, a leading space, a letter short, a
    // letter extra. Digits are refused too, although ToString prints digits for an undefined
    // value.
    EXPECT_EQ(Parse<PlayerAnimations>("Run"), PlayerAnimations::Run);
    EXPECT_EQ(Parse<PlayerAnimations>("run"), std::nullopt);
    EXPECT_EQ(Parse<PlayerAnimations>("RUN"), std::nullopt);
    EXPECT_EQ(Parse<PlayerAnimations>(" Run"), std::nullopt);
    EXPECT_EQ(Parse<PlayerAnimations>("Ru"), std::nullopt);
    EXPECT_EQ(Parse<PlayerAnimations>("Runs"), std::nullopt);
    EXPECT_EQ(Parse<PlayerAnimations>(""), std::nullopt);
    EXPECT_EQ(Parse<PlayerAnimations>("1"), std::nullopt);
    // A member of another enumeration is not a member of this one.
    EXPECT_EQ(Parse<PlayerAnimations>("Walking"), std::nullopt);
    EXPECT_EQ(Parse<NPCAnimations>("Walking"), NPCAnimations::Walking);
}

TEST(Enumerators, NumbersOutsideTheMembersAreUndefinedAndPrintAsNumbers) {
    // The casts are well defined because each enumeration has a fixed underlying type that can
    // hold the number, here -103 in 16 bits.
    const auto missingKey = static_cast<NamePrefabAddressable>(-3 - 100);
    // 2 lies between PlayerGladiator (0) and InGameSquarePage (251), so IsDefined cannot be a mere
    // check against the lowest and highest member.
    const auto betweenKeys = static_cast<NamePrefabAddressable>(2);
    const auto missingGoods = static_cast<ReceptacleObjectType>(-3); // a key, but no goods type
    const auto largeName = static_cast<InteractiveObjectName>(65535);
    // GreatLoss is 8, so 9 is the first number beyond it.
    const auto pastLastStep = static_cast<TutorialStep>(9);
    const auto negativeStep = static_cast<TutorialStep>(-1);

    EXPECT_FALSE(IsDefined(missingKey));
    EXPECT_FALSE(IsDefined(betweenKeys));
    EXPECT_FALSE(IsDefined(missingGoods));
    EXPECT_FALSE(IsDefined(largeName));
    EXPECT_FALSE(IsDefined(pastLastStep));
    EXPECT_FALSE(IsDefined(negativeStep));

    EXPECT_EQ(ToString(missingKey), "-103");
    EXPECT_EQ(ToString(missingGoods), "-3");
    // The largest unsigned 16-bit number: printed through a signed type of the same width it would
    // come out as "-1".
    EXPECT_EQ(ToString(largeName), "65535");
    EXPECT_EQ(ToString(pastLastStep), "9");
    EXPECT_EQ(ToString(negativeStep), "-1");
    // NameOf gives an empty view where ToString falls back to digits, so code that must tell a
    // real name from a number can't rely on ToString.
    EXPECT_EQ(NameOf(pastLastStep), std::string_view{});
}

TEST(Enumerators, GoodsTypesShareNumbersWithTheirResourceKeys) {
    EXPECT_EQ(ToPrefabKey(ReceptacleObjectType::Material), NamePrefabAddressable::Material);
    EXPECT_EQ(ToPrefabKey(ReceptacleObjectType::Coin), NamePrefabAddressable::Coin);
    EXPECT_EQ(ToPrefabKey(ReceptacleObjectType::Sword), NamePrefabAddressable::Sword);
    EXPECT_EQ(ToPrefabKey(ReceptacleObjectType::Shield), NamePrefabAddressable::Shield);

    // Unlike the four checks above, the loop includes Unknown, whose key must convert back to
    // Unknown and not to nullopt.
    for (const auto type : Values<ReceptacleObjectType>()) {
        EXPECT_EQ(ToReceptacleObjectType(ToPrefabKey(type)), type) << ToString(type);
    }
    EXPECT_EQ(ToReceptacleObjectType(NamePrefabAddressable::Sword), ReceptacleObjectType::Sword);
    // MarkerFighter (-3) sits between the goods numbers but is not a goods type.
    EXPECT_EQ(ToReceptacleObjectType(NamePrefabAddressable::MarkerFighter), std::nullopt);
    // Most of the risk is in this direction: a key need not have a goods type, hence the optional
    // result.
    EXPECT_EQ(ToReceptacleObjectType(NamePrefabAddressable::Message), std::nullopt);
    EXPECT_EQ(ToReceptacleObjectType(NamePrefabAddressable::ArenaPopup), std::nullopt);
}

} // namespace
