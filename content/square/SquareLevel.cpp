/*
 * Builds the whole square from constant tables: ground, supply, forge, shop, gym, fighter zone,
 * music, camera and spawn anchors, and the points that customers and the tutorial use.
 * BuildSquareLevel runs the steps of a Builder in order; each step makes its objects and notes the
 * references in one shared Fields, which the last step hands to the level's view on the root.
 * Places that customers must walk around are also entered as boxes in the navigation surface, so
 * the ground, which owns that surface, has to come first. The tables are in world coordinates.
 */
#include "content/square/SquareLevel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Enumerators.h"
#include "content/square/GymApparatus.h"
#include "content/square/SiteParts.h"
#include "content/square/Workbenches.h"
#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundCustom.h"
#include "engine/base/Math.h"
#include "engine/media/AudioSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "square/level/SquareLevelPresentView.h"
#include "square/spots/InteractiveObject.h"
#include "square/spots/PointsInterest.h"
#include "square/spots/WorkbenchPurchaseView.h"
#include "square/storage/NPCInteractiveObject.h"
#include "square/storage/StorekeeperView.h"

namespace Content {

namespace {

using Enumerators::InteractiveObjectName;
using Enumerators::PlaceInterestType;
using Enumerators::ReceptacleObjectType;
using Enumerators::StorekeeperType;
using TransformRefs = std::vector<engine::Ref<engine::Transform>>;

// ---- layout (world metres; the ground spans -20..20 on x and z) ----
constexpr glm::vec3 kSupply{-6.5f, 0.0f, 2.0f};
constexpr glm::vec3 kSwordBench{-10.0f, 0.0f, 8.0f};
constexpr glm::vec3 kShieldBench{-3.0f, 0.0f, 8.0f};
constexpr glm::vec3 kPurchaseSize{1.6f, 2.0f, 1.6f};
constexpr glm::vec3 kSwordRack{-8.0f, 0.0f, -8.0f};
constexpr glm::vec3 kShieldRack{-1.0f, 0.0f, -8.0f};
// Measured from the rack: the coin tables end up at x -5.8 for the swords and 1.2 for the shields.
constexpr glm::vec3 kTableOffset{2.2f, 0.0f, 0.0f};
constexpr glm::vec3 kGymCenter{12.0f, 0.0f, -4.0f};
// Around its centre the gym covers x 7 to 17 and z -8 to 0, so the three apparatuses at x 9, 12
// and 15 are inside it.
constexpr glm::vec3 kGymSize{10.0f, 2.0f, 8.0f};
constexpr glm::vec3 kFighterZone{12.0f, 0.0f, 12.0f};
constexpr glm::vec3 kFighterZoneSize{3.0f, 2.0f, 3.0f};
constexpr float kBarrierMargin = 0.5f;
constexpr float kBarrierHeight = 3.0f;
constexpr float kObstacleHeight = 1.0f;
constexpr glm::vec3 kCrateObstacle{1.2f, kObstacleHeight, 1.2f};

// The angles are in degrees and default to zero, so an entry can be written with its position
// alone.
struct PlacePose {
    glm::vec3 position;
    glm::vec3 euler{0.0f};
};

// Camera anchors look down on their spawns from the south at 45 degrees, 18 m up and 18 m
// back: on a portrait screen that keeps the benches either side of the gladiator and the
// customers queueing at the racks in view (nearer, the view is a narrow strip). The camera
// follows at this offset; its yaw stays 0 so the joystick's up is the square's north.
constexpr PlacePose kCameraPos[] = {{{-3.0f, 18.0f, -18.0f}, {45.0f, 0.0f, 0.0f}},
                                    {{12.0f, 18.0f, -11.0f}, {45.0f, 0.0f, 0.0f}}};
// Each spawn belongs to the camera anchor of the same index, which is the spawn plus (0, 18, -18):
// (12, 0, 7) gives (12, 18, -11). Moving one means moving the other. The second spawn is 3 m south
// of the fighter zone's barrier, which starts at z 10, and faces away from it.
constexpr PlacePose kPlayerSpawn[] = {{{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                                      {{12.0f, 0.0f, 7.0f}, {0.0f, 180.0f, 0.0f}}};

// Customers' points lie in rows from the south edge towards the racks: z -18 here, then -15.5, -13
// and -11, with the places at the racks at -10.
constexpr glm::vec3 kSpawnPos[] = {{-18.0f, 0.0f, -18.0f},
                                   {-9.0f, 0.0f, -18.0f},
                                   {0.0f, 0.0f, -18.0f},
                                   {9.0f, 0.0f, -18.0f},
                                   {18.0f, 0.0f, -18.0f}};
constexpr glm::vec3 kAlleyPos[] = {{-15.0f, 0.0f, -15.5f},
                                   {-7.0f, 0.0f, -15.5f},
                                   {1.0f, 0.0f, -15.5f},
                                   {9.0f, 0.0f, -15.5f}};
constexpr glm::vec3 kAlleyFrontShopPos[] = {{-11.0f, 0.0f, -13.0f}, {-4.5f, 0.0f, -13.0f}, {3.0f, 0.0f, -13.0f}};
constexpr glm::vec3 kShopPos[] = {{-10.0f, 0.0f, -11.0f},
                                  {-6.0f, 0.0f, -11.0f},
                                  {-3.0f, 0.0f, -11.0f},
                                  {1.0f, 0.0f, -11.0f}};
// In front of a rack (its south side), where customers stand.
constexpr glm::vec3 kRackPlaces[] = {{-0.8f, 0.0f, -2.0f}, {0.0f, 0.0f, -2.0f}, {0.8f, 0.0f, -2.0f}};

// The tutorial's arrow, above each step's goal.
constexpr float kArrowHeight = 2.5f;
// The index of an entry is the number of its point, so the order must follow the tutorial's steps.
// Buying the bench and working at it share one goal, because the purchase spot stands on the work
// zone. The last entry repeats the barbell's position from kGym, so both must change together.
const glm::vec3 kTutorArrow[] = {
    kSwordBench + WorkbenchZoneOffset,                  // buy the sword workbench (its purchase spot)
    kSupply,                                            // take material
    kSwordBench + WorkbenchInputOffset,                 // drop it at the bench
    kSwordBench + WorkbenchZoneOffset,                  // work at the bench
    kSwordBench + WorkbenchOutputOffset,                // take the swords
    kSwordRack,                                         // stock the rack
    kSwordRack + kTableOffset,                          // take the money
    kFighterZone,                                       // go to the arena
    glm::vec3(9.0f, 0.0f, -4.0f) + ApparatusZoneOffset, // train health at the barbell
};
// The camera's fly-over targets: the supply, the fighter zone twice (near, then from above)
// and the gym.
constexpr PlacePose kTutorCamera[] = {{{-6.5f, 8.0f, -6.0f}, {45.0f, 0.0f, 0.0f}},
                                      {{12.0f, 8.0f, 4.0f}, {45.0f, 0.0f, 0.0f}},
                                      {{12.0f, 14.0f, 2.0f}, {60.0f, 0.0f, 0.0f}},
                                      {{12.0f, 8.0f, -12.0f}, {45.0f, 0.0f, 0.0f}}};

// The position is in world coordinates; Gym() converts it when it places the apparatus under the
// gym's object.
struct GymSpot {
    InteractiveObjectName name;
    glm::vec3 position;
};
constexpr GymSpot kGym[] = {{InteractiveObjectName::TrainingApparatusBarbell, {9.0f, 0.0f, -4.0f}},
                            {InteractiveObjectName::TrainingApparatusMakiwara, {12.0f, 0.0f, -4.0f}},
                            {InteractiveObjectName::TrainingApparatusPunchingBag, {15.0f, 0.0f, -4.0f}}};

// A builder for a single level. It keeps references to the world and the root, so both must
// outlive it, and it is spent once View() has moved the collected fields away.
class Builder {
public:
    Builder(engine::World& world, engine::GameObject& root) : _world(world), _root(root) {}

    void Ground() {
        engine::GameObject& ground = Site::Place(_world, "Ground", _root.transform(), glm::vec3(0.0f));
        // A plane is 10 m across at scale 1, so the ground's 40 m need a scale of 4.
        Site::Shape(_world, "Floor", ground.transform(), engine::PrimitiveType::Plane, glm::vec3(0.0f),
                    {SquareGroundSize / 10.0f, 1.0f, SquareGroundSize / 10.0f}, engine::Color(0.75f, 0.68f, 0.5f));
        // Kept for Obstacle(), which every later step with something solid in it calls.
        _navigation = &ground.AddComponent<engine::NavMeshSurface>();
        _navigation->AddFloorRectangle(glm::vec3(0.0f), {SquareGroundSize, SquareGroundSize});
    }

    void Supply() {
        // Both -1 values mean unlimited: this store never fills up and never runs out. Its nine
        // slots make one full layer.
        auto& supply = Site::Storage(_world, _root.transform(),
                                     {"Supply", std::string(SquareStorageIds::Supply), StorekeeperType::ToGive,
                                      ReceptacleObjectType::Material, -1, -1, 9, kSupply});
        _fields.noInteractive.emplace_back(&supply);
        Obstacle(kSupply, kCrateObstacle);
    }

    void Forge() {
        // The group stands at the origin, so positions given to its children equal world
        // positions. Moving it would shift the benches away from their obstacles and tutorial
        // arrows, which are computed from the same constants without the group.
        engine::GameObject& forge = Site::Place(_world, "Forge", _root.transform(), glm::vec3(0.0f));
        Workbench(forge,
                  {InteractiveObjectName::WorkbenchSword, ReceptacleObjectType::Sword, kSwordBench,
                   std::string(SquareStorageIds::SwordMaterial), std::string(SquareStorageIds::SwordProduct)},
                  SquareSwordPurchaseCost);
        Workbench(forge,
                  {InteractiveObjectName::WorkbenchShield, ReceptacleObjectType::Shield, kShieldBench,
                   std::string(SquareStorageIds::ShieldMaterial), std::string(SquareStorageIds::ShieldProduct)},
                  SquareShieldPurchaseCost);
    }

    void Shop() {
        engine::GameObject& shop = Site::Place(_world, "Shop", _root.transform(), glm::vec3(0.0f));
        Rack(shop, InteractiveObjectName::WorkbenchSword, ReceptacleObjectType::Sword, kSwordRack,
             SquareStorageIds::SwordRack, SquareStorageIds::SwordTable);
        Rack(shop, InteractiveObjectName::WorkbenchShield, ReceptacleObjectType::Shield, kShieldRack,
             SquareStorageIds::ShieldRack, SquareStorageIds::ShieldTable);
    }

    void Gym() {
        engine::GameObject& gym = Site::Place(_world, "Gym", _root.transform(), kGymCenter);
        gym.SetTag("Gym");
        Site::TriggerBox(gym, kGymSize);
        for (const GymSpot& spot : kGym) {
            // The gym's object is not at the origin, so its centre is subtracted: the barbell at
            // (9, 0, -4) becomes (-3, 0, 0) under the gym. The obstacle below takes the world
            // position unchanged.
            General::InteractiveObject& apparatus =
                BuildGymApparatus(_world, gym.transform(), spot.name, spot.position - kGymCenter);
            _fields.interactiveObjects.emplace_back(&apparatus);
            Obstacle(spot.position, ApparatusSize);
        }
        // The barrier is a child of the root and not of the gym, so it takes the world centre and
        // can be switched on and off by itself. With the margin it measures 11 by 9 m.
        _fields.lockGym = engine::Ref<engine::GameObject>(&Barrier("LockGym", kGymCenter, kGymSize));
    }

    void FighterZone() {
        engine::GameObject& zone = Site::Place(_world, "FighterZone", _root.transform(), kFighterZone);
        Site::TriggerBox(zone, kFighterZoneSize);
        engine::Image& image = Site::ZoneImage(_world, zone, glm::vec3(0.0f), kFighterZoneSize.x);
        zone.AddComponent<General::FighterZone>(engine::Ref<engine::Image>(&image));
        // The gate is 0.3 m thick and centred at 1.8, so it starts at 1.65 m, just behind the
        // trigger's north edge at 1.5 m, and does not stand in the zone.
        Site::Shape(_world, "Gate", zone.transform(), engine::PrimitiveType::Cube, {0.0f, 1.5f, 1.8f},
                    {3.0f, 3.0f, 0.3f}, engine::Color(0.5f, 0.1f, 0.1f));
        // The barrier kept in lockForge surrounds the fighter zone, 4 by 4 m with the margin; the
        // forge itself gets none here.
        _fields.lockForge = engine::Ref<engine::GameObject>(&Barrier("LockForge", kFighterZone, kFighterZoneSize));
    }

    void Sound() {
        engine::GameObject& sound = Site::Place(_world, "Sound", _root.transform(), glm::vec3(0.0f));
        std::vector<engine::Ref<General::SoundCustom>> sounds;
        for (Enumerators::SoundName name : {Enumerators::SoundName::Square1, Enumerators::SoundName::Square2}) {
            // Each track has its own object and its own looping source, so one can play or stop
            // without touching the other.
            engine::GameObject& holder =
                Site::Place(_world, std::string(Enumerators::NameOf(name)), sound.transform(), glm::vec3(0.0f));
            auto& source = holder.AddComponent<engine::AudioSource>(std::string(Enumerators::NameOf(name)), 60.0f);
            source.SetLoop(true);
            sounds.emplace_back(&holder.AddComponent<General::SoundCustom>(Enumerators::SoundType::Unknown, name,
                                                                           engine::Ref<engine::AudioSource>(&source)));
        }
        _fields.sound =
            engine::Ref<General::SimpleSoundView>(&sound.AddComponent<General::SimpleSoundView>(std::move(sounds)));
    }

    void Anchors() {
        engine::GameObject& anchors = Site::Place(_world, "Anchors", _root.transform(), glm::vec3(0.0f));
        // The references are stored in table order, which keeps camera anchor i and spawn i at the
        // same index.
        for (std::size_t i = 0; i < std::size(kCameraPos); ++i)
            _fields.cameraPos.emplace_back(&Pose(anchors, "CameraPos" + std::to_string(i), kCameraPos[i]));
        for (std::size_t i = 0; i < std::size(kPlayerSpawn); ++i)
            _fields.posPlayerSpawn.emplace_back(&Pose(anchors, "PosPlayerSpawn" + std::to_string(i), kPlayerSpawn[i]));
    }

    void Points() {
        engine::GameObject& points = Site::Place(_world, "Points", _root.transform(), glm::vec3(0.0f));
        // Each call adds one set of points under its type. The customers' places at the racks are
        // not among these sets; Rack() gives them to the rack's own component.
        Group(points, PlaceInterestType::SpawnPosPlace, kSpawnPos);
        Group(points, PlaceInterestType::AlleyPosPlace, kAlleyPos);
        Group(points, PlaceInterestType::AlleyFrontShopPosPlace, kAlleyFrontShopPos);
        Group(points, PlaceInterestType::ShopPosPlace, kShopPos);
        std::vector<PlacePose> arrows;
        // The goals are on the ground and the arrows hang 2.5 m above them: the supply at (-6.5,
        // 0, 2) gets its arrow at (-6.5, 2.5, 2).
        for (const glm::vec3& goal : kTutorArrow) arrows.push_back({goal + glm::vec3(0.0f, kArrowHeight, 0.0f)});
        Group(points, PlaceInterestType::TutorArrow, arrows);
        Group(points, PlaceInterestType::TutorCamera, kTutorCamera);
    }

    General::SquareLevelPresentView& View() {
        // Moves the fields out, so anything a step collected after this would not reach the view.
        return _root.AddComponent<General::SquareLevelPresentView>(std::move(_fields));
    }

private:
    void Obstacle(glm::vec3 position, glm::vec3 size) {
        // Needs the surface that Ground() creates; before that the pointer is null. The position
        // is a point on the ground in world coordinates, and the box is lifted by half its height
        // to rest on it.
        _navigation->AddObstacleBox(position + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size);
    }

    engine::Transform& Pose(engine::GameObject& parent, const std::string& name, const PlacePose& pose) {
        engine::GameObject& object = Site::Place(_world, name, parent.transform(), pose.position);
        // Sets all three angles, since Place() can only turn an object about the vertical.
        object.transform().SetLocalRotation(engine::math::Euler(pose.euler));
        return object.transform();
    }

    // Accepts a range of bare positions or of full poses, so the plain tables need no angles. The
    // points are named Point0, Point1 and so on in the order of the range.
    template <class Range>
    void Group(engine::GameObject& parent, PlaceInterestType type, const Range& poses) {
        engine::GameObject& group =
            Site::Place(_world, std::string(Enumerators::NameOf(type)), parent.transform(), glm::vec3(0.0f));
        TransformRefs transforms;
        int i = 0;
        for (const auto& pose : poses) {
            // Decided at compile time from the element type. A bare position is wrapped in a
            // PlacePose, whose angles are then zero.
            if constexpr (std::is_same_v<std::decay_t<decltype(pose)>, glm::vec3>)
                transforms.emplace_back(&Pose(group, "Point" + std::to_string(i++), PlacePose{pose}));
            else
                transforms.emplace_back(&Pose(group, "Point" + std::to_string(i++), pose));
        }
        _fields.pointsInterest.push_back(std::make_shared<General::PointsInterest>(type, std::move(transforms)));
    }

    // A solid box over an area, hidden at the start, so that the player cannot enter it.
    engine::GameObject& Barrier(const std::string& name, glm::vec3 center, glm::vec3 area) {
        // The margin is added on both sides: an area 10 m wide gives a box 11 m wide. The height
        // is fixed and does not come from the area.
        const glm::vec3 size{area.x + 2.0f * kBarrierMargin, kBarrierHeight, area.z + 2.0f * kBarrierMargin};
        engine::GameObject& barrier = Site::Place(_world, name, _root.transform(), center);
        barrier.AddComponent<engine::BoxCollider>(size, glm::vec3(0.0f, size.y * 0.5f, 0.0f), false);
        Site::Shape(_world, "Fence", barrier.transform(), engine::PrimitiveType::Cube, {0.0f, size.y * 0.5f, 0.0f},
                    size, engine::Color(0.4f, 0.25f, 0.1f, 0.6f));
        // Switching off the object takes away the solid box and the fence together, so the way is
        // open until it is activated.
        barrier.SetActive(false);
        return barrier;
    }

    void Workbench(engine::GameObject& forge, const WorkbenchPlacement& placement, int cost) {
        General::InteractiveObject& bench = BuildWorkbench(_world, forge.transform(), placement);
        // The anvil and the two stores are separate boxes, so the ground between them is not
        // blocked.
        Obstacle(placement.position, WorkbenchAnvilSize);
        Obstacle(placement.position + WorkbenchInputOffset, kCrateObstacle);
        Obstacle(placement.position + WorkbenchOutputOffset, kCrateObstacle);

        // The purchase spot stands on the workbench's zone.
        const std::string name = "Purchase" + std::string(Enumerators::NameOf(placement.name));
        // The forge's group is at the origin, so the world position can be used as a local one.
        // The tutorial's first and fourth arrows point to this same spot.
        engine::GameObject& spot =
            Site::Place(_world, name, forge.transform(), placement.position + WorkbenchZoneOffset);
        Site::TriggerBox(spot, kPurchaseSize);
        // As wide as the trigger box, so the ring shows where stepping in counts.
        engine::Image& image = Site::ZoneImage(_world, spot, glm::vec3(0.0f), kPurchaseSize.x);
        // The price stands over the zone, facing the camera.
        engine::GameObject& label = Site::WorldCanvas(_world, "Cost", spot.transform(), {0.0f, 1.2f, 0.0f},
                                                      {2.0f * Site::WorldCanvasUnits, 0.7f * Site::WorldCanvasUnits});
        engine::Text& text = label.AddComponent<engine::Text>();
        // 56 units are 0.56 m, which fits into the canvas's height of 0.7 m.
        text.SetFontSize(56);
        text.SetColor(engine::Color(0.2f, 0.12f, 0.05f));
        text.SetRaycastTarget(false);
        // The purchase spot carries the same name as its bench, and both go into
        // interactiveObjects, so the name alone does not tell them apart. The entry in purchases
        // below ties the two together.
        auto& purchase = spot.AddComponent<General::WorkbenchPurchaseView>(
            General::InteractiveObject::Fields{placement.name, engine::Ref<engine::Transform>(&spot.transform()),
                                               engine::Ref<engine::Image>(&image)},
            engine::Ref<engine::Text>(&text), cost);

        _fields.interactiveObjects.emplace_back(&bench);
        _fields.interactiveObjects.emplace_back(&purchase);
        _fields.purchases.push_back(
            {engine::Ref<General::InteractiveObject>(&bench), engine::Ref<General::WorkbenchPurchaseView>(&purchase)});
    }

    void Rack(engine::GameObject& shop, InteractiveObjectName name, ReceptacleObjectType product, glm::vec3 position,
              std::string_view rackId, std::string_view tableId) {
        engine::GameObject& rack =
            Site::Place(_world, std::string(Enumerators::NameOf(name)), shop.transform(), position);
        // Starts empty with room for nine goods and nine slots, so a full rack is exactly one
        // layer.
        auto& shelf =
            Site::Storage(_world, rack.transform(),
                          {"Rack", std::string(rackId), StorekeeperType::ToTake, product, 9, 0, 9, glm::vec3(0.0f)});
        // Unlimited capacity but a stock of 0: the table gives only the coins it has received,
        // whereas -1 would make it an endless source. Its 18 slots are two layers. The trigger is
        // narrowed to 1.2 m, which leaves 0.9 m between it and the rack's box, slightly more than
        // the gladiator's width of 0.8 m.
        auto& table = Site::Storage(_world, rack.transform(),
                                    {"CoinTable",
                                     std::string(tableId),
                                     StorekeeperType::ToGive,
                                     ReceptacleObjectType::Coin,
                                     -1,
                                     0,
                                     18,
                                     kTableOffset,
                                     {1.2f, 2.0f, 1.2f}});
        Obstacle(position, kCrateObstacle);
        Obstacle(position + kTableOffset, kCrateObstacle);

        engine::GameObject& places = Site::Place(_world, "Places", rack.transform(), glm::vec3(0.0f));
        TransformRefs points;
        // The places are local to the rack, 2 m south of it and 0.8 m apart, so they follow the
        // rack if it is moved.
        for (std::size_t i = 0; i < std::size(kRackPlaces); ++i)
            points.emplace_back(&Pose(places, "Point" + std::to_string(i), {kRackPlaces[i]}));

        General::NPCInteractiveObject::Fields fields;
        fields.interactiveName = name;
        // The same type is used for the set of points below; keep the two equal.
        fields.placeType = PlaceInterestType::RackPosPlace;
        fields.storekeeperRack = engine::Ref<General::StorekeeperView>(&shelf);
        fields.storekeeperTable = engine::Ref<General::StorekeeperView>(&table);
        fields.pointsInterest.push_back(
            std::make_shared<General::PointsInterest>(PlaceInterestType::RackPosPlace, std::move(points)));
        _fields.npcInteractiveObect.emplace_back(&rack.AddComponent<General::NPCInteractiveObject>(std::move(fields)));
    }

    engine::World& _world;
    engine::GameObject& _root;
    // Not owned: the surface belongs to the ground's object. Null until Ground() has run.
    engine::NavMeshSurface* _navigation = nullptr;
    // Filled step by step; the order of the lists inside is the order in which the steps ran.
    General::SquareLevelPresentView::Fields _fields;
};

} // namespace

engine::GameObject& BuildSquareLevel(engine::World& world, engine::Transform* parent) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& root = world.CreateGameObject("SquareLevel", parent);
    Builder builder(world, root);
    // Has to be first, because the supply, the forge, the shop and the gym enter obstacles in the
    // surface it creates. Running the forge before the gym puts the benches and their purchase
    // spots ahead of the apparatuses in interactiveObjects.
    builder.Ground();
    builder.Supply();
    builder.Forge();
    builder.Shop();
    builder.Gym();
    builder.FighterZone();
    builder.Sound();
    builder.Anchors();
    builder.Points();
    // Has to be last, since it gives away everything collected above.
    builder.View();
    return root;
}

void RegisterSquareLevel(engine::ResourceCatalogue& catalogue) {
    catalogue.RegisterPrefab(std::string(Enumerators::NameOf(Enumerators::NamePrefabAddressable::SquareLevel)),
                             &BuildSquareLevel);
}

} // namespace Content
