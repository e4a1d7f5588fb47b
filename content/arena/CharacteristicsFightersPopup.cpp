/*
 * Builds the popup that compares the two fighters before a fight, and registers it under its
 * view's location. Both columns come from the same helper, which creates three empty labels and
 * returns references to them; these go into the view's Fields with the opponent's name and the
 * button, and the view is added last.
 */
#include "content/arena/CharacteristicsFightersPopup.h"

#include <string>
#include <utility>

#include "arena/ui/popups/CharacteristicsFightersPopupView.h"
#include "content/arena/ArenaPopupLayout.h"
#include "content/core/UIRoot.h"

namespace Content {

namespace {

using View = UIElements::Popup::CharacteristicsFightersPopupView;

// Pixels from the panel's centre. Values are 220 wide, so the left column covers -370 to -150 and
// clears the 240 wide captions, which cover -120 to 120; the right column mirrors it.
constexpr float PlayerColumnX = -260.0f;
constexpr float CaptionColumnX = 0.0f;
constexpr float NPCColumnX = 260.0f;
// Rows are 120 apart and value labels 90 high, which leaves 30 between them. Values and captions
// share these constants, so a row moves as a whole.
constexpr float AttackY = 120.0f;
constexpr float DefenseY = 0.0f;
constexpr float HealthY = -120.0f;

engine::Text& Value(engine::World& world, const std::string& name, engine::Transform& panel, float x, float y) {
    return SquareUI::Label(world, name, panel, {220.0f, 90.0f}, {x, y}, "", 52);
}

// The side is a prefix that keeps the object names of the two columns apart, as in "PlayerAttack"
// and "NPCAttack".
View::Characteristics Column(engine::World& world, const std::string& side, engine::Transform& panel, float x) {
    View::Characteristics row;
    row.Attack = &Value(world, side + "Attack", panel, x, AttackY);
    row.Defense = &Value(world, side + "Defense", panel, x, DefenseY);
    row.Health = &Value(world, side + "Health", panel, x, HealthY);
    return row;
}

} // namespace

engine::GameObject& BuildCharacteristicsFightersPopup(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = FullScreenRoot(world, "CharacteristicsFightersPopup", parent);
    View::Fields fields;
    fields.pointAniamtion = ArenaUI::Points(world, root.transform(), {});
    engine::Transform& panel = ArenaUI::Panel(world, root.transform(), {900.0f, 820.0f});
    fields.media = &panel;

    SquareUI::Label(world, "PlayerName", panel, {300.0f, 90.0f}, {PlayerColumnX, 270.0f}, "You", 56);
    // Starts empty and is kept for the view, unlike the player's fixed "You".
    fields.nameNpc = &SquareUI::Label(world, "NameNpc", panel, {300.0f, 90.0f}, {NPCColumnX, 270.0f}, "", 56);
    SquareUI::Label(world, "CaptionAttack", panel, {240.0f, 80.0f}, {CaptionColumnX, AttackY}, "Attack", 40);
    SquareUI::Label(world, "CaptionDefense", panel, {240.0f, 80.0f}, {CaptionColumnX, DefenseY}, "Defense", 40);
    SquareUI::Label(world, "CaptionHealth", panel, {240.0f, 80.0f}, {CaptionColumnX, HealthY}, "Health", 40);
    fields.characteristicsPlayer = Column(world, "Player", panel, PlayerColumnX);
    fields.characteristicsNPC = Column(world, "NPC", panel, NPCColumnX);

    // The object is called ButtonOk, but its caption reads "Fight".
    fields.buttonOk = &ArenaUI::CaptionButton(world, "ButtonOk", panel, {0.0f, -300.0f}, ArenaUI::YesColor, "Fight");
    root.AddComponent<View>(std::move(fields));
    return root;
}

void RegisterCharacteristicsFightersPopup(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(View::Prefab.Location()), &BuildCharacteristicsFightersPopup);
}

} // namespace Content
