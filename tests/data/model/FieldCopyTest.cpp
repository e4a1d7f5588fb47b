// Copies between field tables by name: an arena opponent's roster row into the NPC record's
// saved fields is the game's use.

#include <gtest/gtest.h>

#include "common/Enumerators.h"
#include "data/assets/BattleData.h"
#include "data/model/FieldCopy.h"
#include "data/records/NPCData.h"

namespace {

// No two floats and no two integers in the row share a value, so a field copied into the wrong
// neighbour of its type fails a check below.
TEST(FieldCopyTest, ARosterRowFillsEveryFieldOfTheSameNameAndKeepsTheOthers) {
    Data::NPCFighterData row;
    row.Name = "Brutus";
    row.Health = 120.5f;
    row.Armor = 3.25f;
    row.Attack = 14.0f;
    row.AttackDuration = 0.75f;
    row.ProtectionDuration = 1.5f;
    row.IdleDuration = 2.0f;
    row.Money = 40;
    row.Exp = 9;
    row.WeaponModel = 2;
    row.ShieldModel = 3;
    row.HelmetModel = 4;
    row.IdColor = 5;
    row.IdAvatar = 6;
    row.IsBoss = true;
    row.Archetype = static_cast<Enumerators::NPCArchetype>(1);

    // IdNPC gets its 7 before the copy. The check on it therefore shows that a target field
    // without a namesake in the source is left alone, not reset to zero.
    Data::NPCSavedFields record;
    record.IdNPC = 7;
    Data::CopyFieldsByName(row, record);

    EXPECT_EQ(record.IdNPC, 7) << "the row has no IdNPC: the record keeps its own";
    EXPECT_EQ(record.Name, "Brutus");
    // Exact float comparison is fine here, because the values are copied and never computed.
    EXPECT_EQ(record.Health, 120.5f);
    EXPECT_EQ(record.Armor, 3.25f);
    EXPECT_EQ(record.Attack, 14.0f);
    EXPECT_EQ(record.AttackDuration, 0.75f);
    EXPECT_EQ(record.ProtectionDuration, 1.5f);
    EXPECT_EQ(record.IdleDuration, 2.0f);
    EXPECT_EQ(record.Money, 40);
    EXPECT_EQ(record.Exp, 9);
    EXPECT_EQ(record.WeaponModel, 2);
    EXPECT_EQ(record.ShieldModel, 3);
    EXPECT_EQ(record.HelmetModel, 4);
    EXPECT_EQ(record.IdColor, 5);
    EXPECT_EQ(record.IdAvatar, 6);
    EXPECT_TRUE(record.IsBoss);
    // The row's enumerator was cast from 1, and the record holds the plain number.
    EXPECT_EQ(record.Archetype, 1) << "an enumeration goes over as its number";
}

} // namespace
