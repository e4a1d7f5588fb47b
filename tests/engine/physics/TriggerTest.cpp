/*
 * Checks trigger contacts by running an engine at one physics step per frame and comparing the
 * callbacks it delivers with expected text lines. The logging components on the test objects
 * append to one vector in the fixture, so the order between objects is checked along with the
 * content. A test places objects, runs a frame, then takes and clears that vector. One table
 * scripts moves and switches of a player among two zones, another combines trigger flags with
 * bodies, and single tests cover child colliders, many contacts, a throwing callback and a moved
 * static trigger.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

engine::EngineOptions OneStepPerFrame() {
    engine::EngineOptions options;
    options.frameDelta = 0.02f;
    return options;
}

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records trigger callbacks as "<label>:enter:<other object>" and "<label>:exit:<other>".
class ContactLog : public engine::Component {
public:
    // The vector is held by reference: all the logs of a test write to the same one, which is what
    // makes the order of callbacks across objects visible.
    ContactLog(std::vector<std::string>& log, std::string label) : _log(log), _label(std::move(label)) {}
    bool throwOnEnter = false;

    void OnTriggerEnter(engine::Collider& other) override {
        // Logged before the throw, so a callback that fails still leaves its line.
        _log.push_back(_label + ":enter:" + other.gameObject().name());
        if (throwOnEnter) throw std::runtime_error("enter failed in " + _label);
    }
    void OnTriggerExit(engine::Collider& other) override {
        _log.push_back(_label + ":exit:" + other.gameObject().name());
    }

private:
    std::vector<std::string>& _log;
    std::string _label;
};

// One fixed step per frame, so each frame moves the contacts on by exactly one step.
class TriggerTest : public testsupport::EngineTest {
protected:
    // Runs in the constructor, so the engine with this frame length is in place before a test body
    // creates its first object.
    TriggerTest() { ResetEngine(OneStepPerFrame()); }

    // A static trigger: the last collider argument makes it a trigger, and no body is added. It
    // spans x - width/2 to x + width/2, and its log label equals the object name.
    engine::GameObject& MakeZone(const std::string& name, float x, float width = 2.0f) {
        engine::GameObject& go = world().CreateGameObject(name);
        go.transform().SetPosition({x, 0, 0});
        go.AddComponent<engine::BoxCollider>(glm::vec3(width, 2, 2), glm::vec3(0.0f), true);
        go.AddComponent<ContactLog>(log, name);
        return go;
    }

    engine::GameObject& MakePlayer(float x) {
        engine::GameObject& go = world().CreateGameObject("player");
        go.transform().SetPosition({x, 0, 0});
        // Kinematic, so the body stays where the test puts it and the overlaps follow from the
        // positions alone.
        go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        go.AddComponent<engine::SphereCollider>(0.5f);
        go.AddComponent<ContactLog>(log, "player");
        return go;
    }

    // Empties the log as it returns it, so each call gives only the callbacks since the one
    // before.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }

    std::vector<std::string> log;
};

// A step of a scripted scene: an action, then one frame.
struct Action {
    // Rows are written by position as kind, x, target. MoveTo moves the player whatever the target
    // says, and the other kinds ignore x, so they pass 0 just to reach the target.
    enum Kind { MoveTo, Deactivate, Activate, Toggle, DisableCollider, EnableCollider, Destroy } kind;
    float x = 0.0f;          // MoveTo
    std::string target = {}; // the object acted on
};

struct SequenceCase {
    std::string name;
    std::vector<Action> actions;
    // Needs one entry per action, with an empty one for a silent frame. The setup frame before the
    // first action is not counted.
    std::vector<std::vector<std::string>> expected; // the callbacks of each frame
};

class TriggerSequence : public TriggerTest, public ::testing::WithParamInterface<SequenceCase> {};

// Zone A covers x in [-1, 1], zone B x in [0.5, 2.5]; the player is a sphere of radius 0.5.
TEST_P(TriggerSequence, DeliversEnterAndExitInOrder) {
    std::map<std::string, engine::GameObject*> objects;
    // A is created before B, and the rows where both report in one frame expect A's lines first.
    objects["A"] = &MakeZone("A", 0.0f);
    objects["B"] = &MakeZone("B", 1.5f);
    objects["player"] = &MakePlayer(-5.0f);
    // At -5 the player spans [-5.5, -4.5], clear of both zones, so a callback here would mean the
    // scene starts with a false contact.
    RunFrames(1);
    ASSERT_THAT(Take(), IsEmpty());

    std::vector<std::vector<std::string>> frames;
    for (const Action& a : GetParam().actions) {
        // A target that is not a key means the player. The count comes first because operator[] on
        // a missing key would insert a null pointer and return it.
        engine::GameObject* target = objects.count(a.target) ? objects[a.target] : objects["player"];
        switch (a.kind) {
        case Action::MoveTo:
            objects["player"]->transform().SetPosition({a.x, 0, 0});
            break;
        case Action::Deactivate:
            target->SetActive(false);
            break;
        case Action::Activate:
            target->SetActive(true);
            break;
        case Action::Toggle:
            // Both calls fall between two steps, so the object is active at each step. The
            // matching row still expects a second enter, with no exit before it.
            target->SetActive(false);
            target->SetActive(true);
            break;
        case Action::DisableCollider:
        case Action::EnableCollider:
            if (auto* collider = target->GetComponent<engine::Collider>())
                collider->SetEnabled(a.kind == Action::EnableCollider);
            break;
        case Action::Destroy:
            // The map keeps this pointer after the object is gone, so a row must not name the same
            // target in a later action.
            engine::Destroy(target);
            break;
        }
        RunFrames(1);
        // Pushed even when nothing was called, which keeps frame i lined up with action i.
        frames.push_back(Take());
    }
    EXPECT_THAT(frames, ElementsAreArray(GetParam().expected));
}

using S = std::vector<std::string>;
const S kNone{};
// The zone hears of the contact before the player, on enter and on exit alike.
const S kEnterA{"A:enter:player", "player:enter:A"};
const S kExitA{"A:exit:player", "player:exit:A"};
const S kEnterB{"B:enter:player", "player:enter:B"};
const S kExitB{"B:exit:player", "player:exit:B"};

// The player reaches 0.5 to each side. At -1.6 its edge is at -1.1, short of A; at -1.4 it is at
// -0.9, inside. At -1.5 it lies exactly on -1, which must not count, and at 0 it only touches B at
// 0.5, so A alone enters. At 0.75 it spans [0.25, 1.25] and is in both. Switching off or
// destroying either side ends a contact silently; once both sides are on again, an enter comes
// only if they still overlap.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSequence,
    ::testing::Values(
        SequenceCase{
            "WalkInWalkOut",
            {{Action::MoveTo, -1.6f}, {Action::MoveTo, -1.4f}, {Action::MoveTo, 0.0f}, {Action::MoveTo, -3.0f}},
            {kNone, kEnterA, kNone, kExitA}},
        SequenceCase{"TouchingIsNotInside", {{Action::MoveTo, -1.5f}, {Action::MoveTo, 3.0f}}, {kNone, kNone}},
        SequenceCase{"TwoOverlappingTriggers",
                     {{Action::MoveTo, 0.0f}, {Action::MoveTo, 0.75f}, {Action::MoveTo, 2.0f}, {Action::MoveTo, 6.0f}},
                     {kEnterA, kEnterB, kExitA, kExitB}},
        SequenceCase{"IntoBothAtOnceThenOutOfBoth",
                     {{Action::MoveTo, 0.75f}, {Action::MoveTo, 6.0f}},
                     {S{"A:enter:player", "player:enter:A", "B:enter:player", "player:enter:B"},
                      S{"A:exit:player", "player:exit:A", "B:exit:player", "player:exit:B"}}},
        SequenceCase{"LeavingOneWhileEnteringAnotherSendsTheExitFirst",
                     {{Action::MoveTo, -0.6f}, {Action::MoveTo, 2.0f}},
                     {kEnterA, S{"A:exit:player", "player:exit:A", "B:enter:player", "player:enter:B"}}},
        SequenceCase{"TriggerDeactivatedInsideSendsNoExitAndEntersAgainWhenBack",
                     {{Action::MoveTo, 0.0f},
                      {Action::Deactivate, 0, "A"},
                      {Action::MoveTo, -0.2f},
                      {Action::Activate, 0, "A"},
                      {Action::MoveTo, -4.0f}},
                     {kEnterA, kNone, kNone, kEnterA, kExitA}},
        SequenceCase{
            "TriggerDeactivatedInsideAndLeftMeanwhileSendsNothing",
            {{Action::MoveTo, 0.0f}, {Action::Deactivate, 0, "A"}, {Action::MoveTo, -4.0f}, {Action::Activate, 0, "A"}},
            {kEnterA, kNone, kNone, kNone}},
        SequenceCase{"TriggerSwitchedOffAndOnWithinAFrameEntersAgain",
                     {{Action::MoveTo, 0.0f}, {Action::Toggle, 0, "A"}, {Action::MoveTo, -0.1f}},
                     {kEnterA, kEnterA, kNone}},
        SequenceCase{"ColliderDisabledInsideSendsNoExit",
                     {{Action::MoveTo, 0.0f},
                      {Action::DisableCollider, 0, "A"},
                      {Action::EnableCollider, 0, "A"},
                      {Action::MoveTo, -4.0f}},
                     {kEnterA, kNone, kEnterA, kExitA}},
        SequenceCase{"BodyDeactivatedInsideSendsNoExit",
                     {{Action::MoveTo, 0.0f},
                      {Action::Deactivate, 0, "player"},
                      {Action::Activate, 0, "player"},
                      {Action::MoveTo, -4.0f}},
                     {kEnterA, kNone, kEnterA, kExitA}},
        SequenceCase{"DestroyedTriggerLeavesSilently",
                     {{Action::MoveTo, 0.0f}, {Action::Destroy, 0, "A"}, {Action::MoveTo, -4.0f}},
                     {kEnterA, kNone, kNone}}),
    [](const ::testing::TestParamInfo<SequenceCase>& row) { return row.param.name; });

struct PairCase {
    std::string name;
    // Mind the order when adding rows: the mover gives body then trigger, the other object trigger
    // then body. In each row reports equals (either is a trigger) and (either has a body).
    bool moverHasBody;
    bool moverIsTrigger;
    bool otherIsTrigger;
    bool otherHasBody;
    bool reports;
};

class TriggerPairs : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, ReportOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    engine::GameObject& other = world().CreateGameObject("other");
    if (c.otherHasBody) other.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    // This box spans [-1, 1] and the mover's sphere [0, 1] in x, so the shapes overlap in each row
    // and only the flags decide the result.
    auto& otherCollider = other.AddComponent<engine::BoxCollider>(glm::vec3(2.0f), glm::vec3(0.0f), c.otherIsTrigger);
    other.AddComponent<ContactLog>(log, "other");

    engine::GameObject& mover = world().CreateGameObject("mover");
    mover.transform().SetPosition({0.5f, 0, 0});
    if (c.moverHasBody) mover.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& moverCollider = mover.AddComponent<engine::SphereCollider>(0.5f, glm::vec3(0.0f), c.moverIsTrigger);
    mover.AddComponent<ContactLog>(log, "mover");

    RunFrames(1);
    if (c.reports)
        EXPECT_THAT(Take(), ElementsAre("other:enter:mover", "mover:enter:other"));
    else
        EXPECT_THAT(Take(), IsEmpty());
    // Asks for the state as well as the callbacks. Two overlapping solids must give false too, so
    // this is about trigger contacts, not plain overlap.
    EXPECT_EQ(engine().GetModule<engine::PhysicsModule>().InContact(otherCollider, moverCollider), c.reports);
}

// Each silent row lacks one condition: TwoSolids has a body but no trigger, while the last two
// have triggers but no body.
INSTANTIATE_TEST_SUITE_P(Physics, TriggerPairs,
                         ::testing::Values(PairCase{"SolidBodyInStaticTrigger", true, false, true, false, true},
                                           PairCase{"TriggerBodyInStaticTrigger", true, true, true, false, true},
                                           PairCase{"TriggerBodyOverStaticSolid", true, true, false, false, true},
                                           PairCase{"SolidBodyInTriggerOfAnotherBody", true, false, true, true, true},
                                           PairCase{"TwoSolids", true, false, false, false, false},
                                           PairCase{"TwoStaticTriggers", false, true, true, false, false},
                                           PairCase{"StaticSolidInStaticTrigger", false, false, true, false, false}),
                         [](const ::testing::TestParamInfo<PairCase>& row) { return row.param.name; });

TEST_F(TriggerTest, CallbacksReachEveryComponentOfBothObjectsAndOfTheBodyOfAChildCollider) {
    MakeZone("zone", 0.0f);
    engine::GameObject& player = world().CreateGameObject("player");
    player.transform().SetPosition({-5, 0, 0});
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    player.AddComponent<ContactLog>(log, "player.first");
    // Disabled, yet expected in the list below: switching a component off does not stop its
    // trigger callbacks.
    player.AddComponent<ContactLog>(log, "player.disabled").SetEnabled(false);
    engine::GameObject& hand = world().CreateGameObject("hand", &player.transform());
    // The collider sits on the child while the body is on the parent. The zone is therefore told
    // of "hand", the collider's object, and the enter goes to the hand first and then to the
    // components of the body's object, in the order they were added.
    auto& handCollider = hand.AddComponent<engine::SphereCollider>(0.25f, glm::vec3(0.0f), true);
    hand.AddComponent<ContactLog>(log, "hand");

    ASSERT_EQ(handCollider.attachedRigidbody(), &body);
    player.transform().SetPosition({0, 0, 0});
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("zone:enter:hand", "hand:enter:zone", "player.first:enter:zone",
                                    "player.disabled:enter:zone"));
}

// More contacts at once than the module keeps spare nodes for: every one begins and ends, in
// order, and the second time round (nodes reused) the same.
TEST_F(TriggerTest, MoreContactsThanTheSpareRoomAllBeginAndEnd) {
    // Sixteen past the constant, so the spare room runs out whatever its value. The zones all
    // share one place, so a single move begins or ends all the contacts in one step.
    const int zones = static_cast<int>(engine::PhysicsModule::kContactRoom) + 16;
    std::vector<std::string> enters;
    std::vector<std::string> exits;
    for (int i = 0; i < zones; ++i) {
        MakeZone("z" + std::to_string(i), 0.0f);
        enters.push_back("z" + std::to_string(i) + ":enter:player");
        exits.push_back("z" + std::to_string(i) + ":exit:player");
    }
    engine::GameObject& player = MakePlayer(20.0f);
    RunFrames(1);
    for (int round = 0; round < 2; ++round) {
        Take();
        player.transform().SetPosition({0, 0, 0});
        RunFrames(1);
        std::vector<std::string> zoneEnters;
        // Keeps the lines that start with "z", the zones' own, and drops those of the player. The
        // order compared is that of creation, so z10 follows z9 rather than z1.
        for (const std::string& line : Take())
            if (line.rfind("z", 0) == 0) zoneEnters.push_back(line);
        EXPECT_EQ(zoneEnters, enters) << round;
        player.transform().SetPosition({20, 0, 0});
        RunFrames(1);
        std::vector<std::string> zoneExits;
        for (const std::string& line : Take())
            if (line.rfind("z", 0) == 0) zoneExits.push_back(line);
        EXPECT_EQ(zoneExits, exits) << round;
    }
}

TEST_F(TriggerTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    // The zone is called first, so its exception comes before the player's turn. The player's line
    // shows that delivery went on, and Errors() holds the exception's text.
    if (auto* zoneLog = MakeZone("zone", 0.0f).GetComponent<ContactLog>()) zoneLog->throwOnEnter = true;
    MakePlayer(0.0f);
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("zone:enter:player", "player:enter:zone"));
    EXPECT_THAT(Errors(), ElementsAre("enter failed in zone"));
}

TEST_F(TriggerTest, AStaticTriggerMovedOntoAStillBodyReportsToo) {
    engine::GameObject& zone = MakeZone("zone", 10.0f);
    MakePlayer(0.0f);
    RunFrames(1);
    // The zone now spans [-0.5, 1.5] over a player that has not moved. Contacts must be found even
    // when the only thing that moved has no body.
    zone.transform().SetPosition({0.5f, 0, 0});
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("zone:enter:player", "player:enter:zone"));
}

} // namespace
