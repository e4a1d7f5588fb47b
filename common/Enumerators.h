#pragma once
// The game's shared enumerations and the name tables behind them.
//
// Animator triggers, resource keys and on-screen texts use a member's declared name, and
// saved records store the member's number, so every enumeration carries a table of its
// members in declared order. Each enumeration is written once as a list of (member, value)
// pairs; one macro turns that list into both the `enum class` and its table, so the two
// cannot drift apart.
//
// Generic helpers over any of these enumerations:
//   NameOf(e)        declared name, or an empty view for a number that is not a member
//   ToString(e)      declared name, or the number as decimal text for a non-member
//   Parse<E>(name)   the member with exactly that name (case-sensitive), or nothing
//   IsDefined(e)     whether the number is one of the declared members
//   Values<E>()      all members in declared order
//   Count<E>()       number of members

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Enumerators {

// Specialised for every enumeration below; `Entries` lists (member, declared name) pairs in
// declared order.
template <typename E>
struct EnumTable;

template <typename E>
concept Enumeration = std::is_enum_v<E> && requires {
    EnumTable<E>::Entries;
};

namespace Detail {

template <typename E>
struct Entry {
    E Value;
    std::string_view Name;
};

// Members of one enumeration must have distinct names and distinct numbers: lookups in
// either direction would otherwise depend on table order.
template <typename E, std::size_t N>
constexpr bool AllDistinct(const std::array<Entry<E>, N>& entries) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (entries[i].Value == entries[j].Value || entries[i].Name == entries[j].Name) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Detail

#define ENUMERATORS_MEMBER(name, value) name = value,
#define ENUMERATORS_ENTRY(name, value) Detail::Entry<Type>{Type::name, #name},

// Declares `enum class Name : Underlying` with the members of LIST and its name table.
#define ENUMERATORS_DEFINE(Name, Underlying, LIST)                                     \
    enum class Name : Underlying { LIST(ENUMERATORS_MEMBER) };                         \
    template <>                                                                        \
    struct EnumTable<Name> {                                                           \
        using Type = Name;                                                             \
        static constexpr std::array Entries{LIST(ENUMERATORS_ENTRY)};                  \
        static_assert(Detail::AllDistinct(Entries), #Name " repeats a name or value"); \
    };

// Resource keys, by member name.
#define ENUMERATORS_NAME_PREFAB_ADDRESSABLE(X) \
    X(PlayerGladiator, 0)                      \
    X(PlayerFighterGladiator, 1)               \
    X(SquareLevel, 50)                         \
    X(ArenaColiseum, 51)                       \
    X(PassantGladiator, 100)                   \
    X(FighterGladiator, 101)                   \
    X(Material, -1)                            \
    X(Coin, -2)                                \
    X(MarkerFighter, -3)                       \
    X(Sword, -4)                               \
    X(Shield, -5)                              \
    X(Message, -6)                             \
    X(CFXRHitARed, -7)                         \
    X(PointerArrow, -8)                        \
    X(Stick, 200)                              \
    X(InteractiveMiniGamePopup, 201)           \
    X(ArenaPopup, 202)                         \
    X(ColiseumPopup, 203)                      \
    X(ArenaPopupLose, 204)                     \
    X(FoldingScreenArena, 205)                 \
    X(GymPopup, 206)                           \
    X(UpdateAmmunitionPopup, 207)              \
    X(MessagePopup, 208)                       \
    X(CharacteristicsFightersPopup, 209)       \
    X(InGameArenaPage, 250)                    \
    X(InGameSquarePage, 251)
ENUMERATORS_DEFINE(NamePrefabAddressable, std::int16_t, ENUMERATORS_NAME_PREFAB_ADDRESSABLE)

#define ENUMERATORS_APP_STATE(X) \
    X(Unknown, 0)                \
    X(AppStart, 1)               \
    X(InGameSquare, 2)           \
    X(InGameArena, 3)
ENUMERATORS_DEFINE(AppState, std::int32_t, ENUMERATORS_APP_STATE)

// Goods types; each number equals the resource key of the goods' template.
#define ENUMERATORS_RECEPTACLE_OBJECT_TYPE(X) \
    X(Unknown, 0)                             \
    X(Material, -1)                           \
    X(Coin, -2)                               \
    X(Sword, -4)                              \
    X(Shield, -5)
ENUMERATORS_DEFINE(ReceptacleObjectType, std::int16_t, ENUMERATORS_RECEPTACLE_OBJECT_TYPE)

#define ENUMERATORS_INTERACTIVE_OBJECT_TYPE(X) \
    X(Crafts, 0)                               \
    X(ToBuy, 1)                                \
    X(Exercise, 2)
ENUMERATORS_DEFINE(InteractiveObjectType, std::int32_t, ENUMERATORS_INTERACTIVE_OBJECT_TYPE)

#define ENUMERATORS_INTERACTIVE_OBJECT_NAME(X) \
    X(Unknown, 0)                              \
    X(WorkbenchSword, 1)                       \
    X(WorkbenchShield, 2)                      \
    X(TrainingApparatusBarbell, 3)             \
    X(TrainingApparatusMakiwara, 4)            \
    X(TrainingApparatusPunchingBag, 5)
ENUMERATORS_DEFINE(InteractiveObjectName, std::uint16_t, ENUMERATORS_INTERACTIVE_OBJECT_NAME)

#define ENUMERATORS_STOREKEEPER_TYPE(X) \
    X(Unknown, 0)                       \
    X(ToTake, 1)                        \
    X(ToGive, 2)
ENUMERATORS_DEFINE(StorekeeperType, std::int32_t, ENUMERATORS_STOREKEEPER_TYPE)

// Animator trigger names of the shield workbench.
#define ENUMERATORS_WORKBENCH_SHIELD(X) \
    X(PressDown, 0)                     \
    X(PressUp, 1)
ENUMERATORS_DEFINE(WorkbenchShield, std::int32_t, ENUMERATORS_WORKBENCH_SHIELD)

#define ENUMERATORS_ANIMATOR_USER_TYPE(X) \
    X(Unknown, 0)                         \
    X(Player, 1)
ENUMERATORS_DEFINE(AnimatorUserType, std::int32_t, ENUMERATORS_ANIMATOR_USER_TYPE)

#define ENUMERATORS_SOUND_TYPE(X) X(Unknown, 0)
ENUMERATORS_DEFINE(SoundType, std::int32_t, ENUMERATORS_SOUND_TYPE)

#define ENUMERATORS_SOUND_NAME(X)        \
    X(Unknown, 0)                        \
    X(Coin, 1)                           \
    X(Forging, 2)                        \
    X(TransferItemsBetweenWarehouses, 3) \
    X(SuccessfulAttackNPC, 4)            \
    X(SuccessfulAttackPlayer, 5)         \
    X(Def, 6)                            \
    X(Audience, 7)                       \
    X(Square1, 8)                        \
    X(Square2, 9)                        \
    X(Fight, 10)                         \
    X(CraftingZone, 11)                  \
    X(Stun, 12)                          \
    X(AddingCharacteristics, 13)         \
    X(Dodge, 14)
ENUMERATORS_DEFINE(SoundName, std::int32_t, ENUMERATORS_SOUND_NAME)

#define ENUMERATORS_PLAYER_ANIMATIONS(X) \
    X(Idle, 0)                           \
    X(Run, 1)                            \
    X(Interaction, 2)
ENUMERATORS_DEFINE(PlayerAnimations, std::int32_t, ENUMERATORS_PLAYER_ANIMATIONS)

#define ENUMERATORS_NPC_ANIMATIONS(X) \
    X(Idle, 0)                        \
    X(IdleAlley, 1)                   \
    X(IdleShop, 2)                    \
    X(Walking, 3)                     \
    X(DidNotBuy, 4)                   \
    X(Buy, 5)
ENUMERATORS_DEFINE(NPCAnimations, std::int32_t, ENUMERATORS_NPC_ANIMATIONS)

#define ENUMERATORS_FIGHTER_ANIMATIONS(X) \
    X(Idle, 0)                            \
    X(Attack, 1)                          \
    X(Protection, 2)                      \
    X(Lose, 3)                            \
    X(Win, 4)                             \
    X(Reset, 5)                           \
    X(Damage, 6)                          \
    X(DodgeLeft, 7)                       \
    X(DodgeRight, 8)                      \
    X(BattleStart, 9)                     \
    X(Stunned, 10)
ENUMERATORS_DEFINE(FighterAnimations, std::int32_t, ENUMERATORS_FIGHTER_ANIMATIONS)

// Which frame event a state module ticks on.
#define ENUMERATORS_UPDATE_TYPE(X) \
    X(Update, 0)                   \
    X(LateUpdate, 1)               \
    X(FixedUpdate, 2)
ENUMERATORS_DEFINE(UpdateType, std::int32_t, ENUMERATORS_UPDATE_TYPE)

#define ENUMERATORS_FIGHTER_STATE(X) \
    X(Idle, 0)                       \
    X(Attack, 1)                     \
    X(Protection, 2)                 \
    X(Lose, 3)                       \
    X(Win, 4)                        \
    X(Damage, 5)                     \
    X(Dodge, 6)                      \
    X(StartBattle, 7)                \
    X(Stunned, 8)
ENUMERATORS_DEFINE(FighterState, std::int32_t, ENUMERATORS_FIGHTER_STATE)

#define ENUMERATORS_CLICK_ARENA_STATE(X) \
    X(Attack, 0)                         \
    X(Protection, 1)                     \
    X(DodgeRight, 2)                     \
    X(DodgeLeft, 3)
ENUMERATORS_DEFINE(ClickArenaState, std::int32_t, ENUMERATORS_CLICK_ARENA_STATE)

#define ENUMERATORS_PLAYER_STATES(X) \
    X(Inaction, 0)                   \
    X(Movement, 1)                   \
    X(Storekeeper, 2)                \
    X(Interaction, 3)
ENUMERATORS_DEFINE(PlayerStates, std::int32_t, ENUMERATORS_PLAYER_STATES)

#define ENUMERATORS_NPC_STATES(X) \
    X(Unknown, 0)                 \
    X(Buy, 1)                     \
    X(Movement, 2)                \
    X(DoNothing, 3)
ENUMERATORS_DEFINE(NPCStates, std::int32_t, ENUMERATORS_NPC_STATES)

#define ENUMERATORS_NPC_ARCHETYPE(X) \
    X(Normal, 0)                     \
    X(Aggressive, 1)                 \
    X(Defensive, 2)
ENUMERATORS_DEFINE(NPCArchetype, std::uint16_t, ENUMERATORS_NPC_ARCHETYPE)

#define ENUMERATORS_PLACE_INTEREST_TYPE(X) \
    X(Unknown, 0)                          \
    X(SpawnPosPlace, 1)                    \
    X(AlleyPosPlace, 2)                    \
    X(AlleyFrontShopPosPlace, 3)           \
    X(ShopPosPlace, 4)                     \
    X(RackPosPlace, 5)                     \
    X(TutorCamera, 6)                      \
    X(TutorArrow, 7)
ENUMERATORS_DEFINE(PlaceInterestType, std::int32_t, ENUMERATORS_PLACE_INTEREST_TYPE)

#define ENUMERATORS_EMOTIONS_TYPE(X) \
    X(Unknown, 0)                    \
    X(Evil, 1)
ENUMERATORS_DEFINE(EmotionsType, std::int32_t, ENUMERATORS_EMOTIONS_TYPE)

#define ENUMERATORS_PARTICLE_TYPE(X) \
    X(Red, 0)                        \
    X(Blue, 1)                       \
    X(Yellow, 2)                     \
    X(Stars, 3)
ENUMERATORS_DEFINE(ParticleType, std::int32_t, ENUMERATORS_PARTICLE_TYPE)

#define ENUMERATORS_LOCK_LOCATION(X) \
    X(All, 0)                        \
    X(Forge, 1)                      \
    X(Gym, 2)
ENUMERATORS_DEFINE(LockLocation, std::int32_t, ENUMERATORS_LOCK_LOCATION)

#define ENUMERATORS_TUTORIAL_STEP(X) \
    X(PurchaseOfAnAnvil, 0)          \
    X(ShowStock, 1)                  \
    X(DropMaterial, 2)               \
    X(MachineWork, 3)                \
    X(TakeSwords, 4)                 \
    X(ShowRack, 5)                   \
    X(TakeMoney, 6)                  \
    X(ShowColosseum, 7)              \
    X(GreatLoss, 8)
ENUMERATORS_DEFINE(TutorialStep, std::int32_t, ENUMERATORS_TUTORIAL_STEP)

// The lists are only needed to build the declarations above.
#undef ENUMERATORS_NAME_PREFAB_ADDRESSABLE
#undef ENUMERATORS_APP_STATE
#undef ENUMERATORS_RECEPTACLE_OBJECT_TYPE
#undef ENUMERATORS_INTERACTIVE_OBJECT_TYPE
#undef ENUMERATORS_INTERACTIVE_OBJECT_NAME
#undef ENUMERATORS_STOREKEEPER_TYPE
#undef ENUMERATORS_WORKBENCH_SHIELD
#undef ENUMERATORS_ANIMATOR_USER_TYPE
#undef ENUMERATORS_SOUND_TYPE
#undef ENUMERATORS_SOUND_NAME
#undef ENUMERATORS_PLAYER_ANIMATIONS
#undef ENUMERATORS_NPC_ANIMATIONS
#undef ENUMERATORS_FIGHTER_ANIMATIONS
#undef ENUMERATORS_UPDATE_TYPE
#undef ENUMERATORS_FIGHTER_STATE
#undef ENUMERATORS_CLICK_ARENA_STATE
#undef ENUMERATORS_PLAYER_STATES
#undef ENUMERATORS_NPC_STATES
#undef ENUMERATORS_NPC_ARCHETYPE
#undef ENUMERATORS_PLACE_INTEREST_TYPE
#undef ENUMERATORS_EMOTIONS_TYPE
#undef ENUMERATORS_PARTICLE_TYPE
#undef ENUMERATORS_LOCK_LOCATION
#undef ENUMERATORS_TUTORIAL_STEP
#undef ENUMERATORS_DEFINE
#undef ENUMERATORS_ENTRY
#undef ENUMERATORS_MEMBER

// ---- Generic helpers ----

template <Enumeration E>
constexpr std::size_t Count() {
    return EnumTable<E>::Entries.size();
}

template <Enumeration E>
constexpr std::array<E, Count<E>()> Values() {
    std::array<E, Count<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = EnumTable<E>::Entries[i].Value;
    }
    return values;
}

// The declared name of `value`, or an empty view when the number is not a member.
template <Enumeration E>
constexpr std::string_view NameOf(E value) {
    for (const auto& entry : EnumTable<E>::Entries) {
        if (entry.Value == value) {
            return entry.Name;
        }
    }
    return {};
}

template <Enumeration E>
constexpr bool IsDefined(E value) {
    for (const auto& entry : EnumTable<E>::Entries) {
        if (entry.Value == value) {
            return true;
        }
    }
    return false;
}

// The declared name of `value`; a number that is not a member (say, read from a damaged
// save file) comes out as its decimal text, e.g. "-3" or "42", so messages still show it.
template <Enumeration E>
std::string ToString(E value) {
    if (const std::string_view name = NameOf(value); !name.empty()) {
        return std::string(name);
    }
    // Widened so that 16-bit types print as numbers rather than characters.
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// The member whose declared name is exactly `name` (case-sensitive, no trimming).
template <Enumeration E>
constexpr std::optional<E> Parse(std::string_view name) {
    for (const auto& entry : EnumTable<E>::Entries) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

// ---- Goods types and resource keys ----

// The resource key (and pool key) of a goods type: the key with the same number.
constexpr NamePrefabAddressable ToPrefabKey(ReceptacleObjectType type) {
    return static_cast<NamePrefabAddressable>(static_cast<std::int16_t>(type));
}

// A pooled object's key read as a goods type: the goods type with the same number, or
// nothing when no goods type has that number.
constexpr std::optional<ReceptacleObjectType> ToReceptacleObjectType(NamePrefabAddressable key) {
    const auto type = static_cast<ReceptacleObjectType>(static_cast<std::int16_t>(key));
    if (!IsDefined(type)) {
        return std::nullopt;
    }
    return type;
}

namespace Detail {

// Every goods type but `Unknown` has a resource key of the same name and number.
constexpr bool GoodsMatchPrefabKeys() {
    for (const auto type : Values<ReceptacleObjectType>()) {
        if (type != ReceptacleObjectType::Unknown && Parse<NamePrefabAddressable>(NameOf(type)) != ToPrefabKey(type)) {
            return false;
        }
    }
    return true;
}
static_assert(GoodsMatchPrefabKeys(), "a goods type lost its resource key");

} // namespace Detail

} // namespace Enumerators
