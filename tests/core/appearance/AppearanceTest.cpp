/*
 * Tests how model and avatar selections choose what is visible and how a body's tint and red blink
 * behave. Lists of ids are turned into child objects, with an avatar body holding its own sword,
 * shield and helmet selections. Both kinds of selection share a rule: an unknown id falls back to
 * the first entry, and a change hides the previous choice only, so entries left visible at the
 * start stay visible. The blink tests count frames of 1/60 s and compare the colour just before
 * and exactly at the turning points.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appearance/AvatarSelection.h"
#include "core/appearance/ModelSelection.h"
#include "engine/base/Errors.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using General::AvatarSelection;
using General::Model;
using General::ModelSelection;
using ::testing::ElementsAre;

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};

// Compares channel by channel with a small tolerance, for colours that went through interpolation
// and may differ by rounding.
MATCHER_P(NearColor, expected, "") {
    constexpr float tolerance = 1e-5f;
    return std::abs(arg.r - expected.r) < tolerance && std::abs(arg.g - expected.g) < tolerance &&
           std::abs(arg.b - expected.b) < tolerance && std::abs(arg.a - expected.a) < tolerance;
}

class AppearanceTest : public testsupport::EngineTest {
protected:
    // A selection over children with the given ids, all left visible as a scene would.
    ModelSelection& MakeModels(const std::string& name, const std::vector<int>& ids,
                               engine::Transform* parent = nullptr) {
        // The holder carries the plain name and the models carry name plus id, so \"sword\" has
        // children \"sword1\" and \"sword2\". The avatar test finds the holders by that plain
        // name.
        auto& holder = world().CreateGameObject(name, parent);
        std::vector<Model> models;
        for (int id : ids)
            models.emplace_back(id, engine::Ref<engine::GameObject>(
                                        world().CreateGameObject(name + std::to_string(id), &holder.transform())));
        return holder.AddComponent<ModelSelection>(std::move(models));
    }
    // Reads each model's own active flag in list order, regardless of whether its parents are
    // active.
    static std::vector<bool> Shown(const ModelSelection& selection) {
        std::vector<bool> out;
        for (const Model& model : selection.Models()) out.push_back(model.Object()->activeSelf());
        return out;
    }

    // The opponent's bodies: one per id, each with a renderer of the shared skin and its own
    // sword, shield and helmet models.
    AvatarSelection& MakeAvatars(const std::vector<int>& ids, float editorBlink = 1.0f) {
        auto& root = world().CreateGameObject("opponent");
        std::vector<AvatarSelection::Avatar> avatars;
        for (int id : ids) {
            auto& body = world().CreateGameObject("body" + std::to_string(id), &root.transform());
            // Every body gets the same material object, so a tint written to the material itself
            // would show on the other bodies and on _skin.
            auto& renderer = body.AddComponent<engine::Renderer>(engine::PrimitiveType::Capsule, _skin);
            auto& stun = world().CreateGameObject("stun" + std::to_string(id), &body.transform());
            avatars.emplace_back(id, engine::Ref<engine::GameObject>(body), engine::Ref<engine::Renderer>(renderer),
                                 kBlue, engine::Ref<ModelSelection>(MakeModels("sword", {1, 2}, &body.transform())),
                                 engine::Ref<ModelSelection>(MakeModels("shield", {1, 2}, &body.transform())),
                                 engine::Ref<ModelSelection>(MakeModels("helmet", {1, 2}, &body.transform())),
                                 engine::Ref<engine::Transform>(stun.transform()));
        }
        return root.AddComponent<AvatarSelection>(std::move(avatars), editorBlink);
    }
    static engine::Color ColorOf(const AvatarSelection& selection, std::size_t index) {
        return selection.Avatars()[index].Mesh()->color();
    }

    std::shared_ptr<engine::Material> _skin = std::make_shared<engine::Material>("Skin", kBlue);
};

TEST_F(AppearanceTest, SetModelShowsTheMatchingModelOrTheFirst) {
    struct Case {
        int id;
        std::vector<bool> shown;
    };
    ModelSelection& selection = MakeModels("sword", {4, 5, 6});
    // Needed because the models start out visible and the first SetModel hides nothing; without it
    // the lists below would show extra models.
    selection.DisableEverything();
    // Id 99 matches nothing and falls back to the first model, id 4. The repeated 6 checks that
    // choosing the current model again leaves it visible.
    for (const Case& c : {Case{5, {false, true, false}}, Case{99, {true, false, false}}, Case{6, {false, false, true}},
                          Case{6, {false, false, true}}}) {
        selection.SetModel(c.id);
        EXPECT_EQ(Shown(selection), c.shown) << "id " << c.id;
    }
    EXPECT_EQ(selection.GetCurrentId(), 6);
}

TEST_F(AppearanceTest, TheFirstSetModelHidesNothingAndDisableKeepsTheCurrentModel) {
    ModelSelection& selection = MakeModels("shield", {1, 2, 3});
    // Before the first choice there is no current model, and asking for its id throws instead of
    // returning a default.
    EXPECT_THROW(selection.GetCurrentId(), engine::NullReferenceException);

    selection.SetModel(2);
    EXPECT_THAT(Shown(selection), ElementsAre(true, true, true));
    // Hides model 2, the previous choice, and shows 3. Model 1 was never chosen, so nothing hides
    // it.
    selection.SetModel(3);
    EXPECT_THAT(Shown(selection), ElementsAre(true, false, true));

    // Hides all models without forgetting the choice, so the id is still 3 afterwards.
    selection.DisableEverything();
    EXPECT_THAT(Shown(selection), ElementsAre(false, false, false));
    EXPECT_EQ(selection.GetCurrentId(), 3);
    selection.SetModel(1);
    EXPECT_THAT(Shown(selection), ElementsAre(true, false, false));
}

TEST_F(AppearanceTest, AnEmptySelectionRefusesAnId) {
    auto& selection = world().CreateGameObject("none").AddComponent<ModelSelection>();
    // The fallback to the first model has nothing to fall back to here, so an empty list is an
    // error and leaves no current model.
    EXPECT_THROW(selection.SetModel(1), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(selection.Current(), nullptr);
}

TEST_F(AppearanceTest, AvatarSelectionPicksTheBodyAndDressesOnlyTheCurrentOne) {
    AvatarSelection& selection = MakeAvatars({10, 20});
    EXPECT_FLOAT_EQ(selection.TimeBlink(), 0.3f); // whatever the template held
    EXPECT_EQ(selection.TransformParticleStun(), nullptr);

    // Without a body nothing is dressed.
    selection.SetSwordModel(2);
    EXPECT_EQ(selection.Avatars()[0]
                  .Object()
                  ->transform()
                  .Find("sword")
                  ->gameObject()
                  .GetComponent<ModelSelection>()
                  ->Current(),
              nullptr);

    selection.SetCurrentAvatar(20);
    EXPECT_EQ(selection.Current(), &selection.Avatars()[1]);
    EXPECT_TRUE(selection.Avatars()[0].Object()->activeSelf()); // the first choice hides nothing
    // Unknown id, so the first body is chosen and the previous one, id 20, is hidden.
    selection.SetCurrentAvatar(77);
    EXPECT_EQ(selection.Current(), &selection.Avatars()[0]);
    EXPECT_FALSE(selection.Avatars()[1].Object()->activeSelf());
    EXPECT_TRUE(selection.Avatars()[0].Object()->activeSelf());
    EXPECT_EQ(selection.TransformParticleStun(),
              &selection.Avatars()[0].Object()->transform().Find("stun10")->gameObject().transform());

    selection.SetSwordModel(2);
    selection.SetShieldModel(1);
    // Id 5 is not among the helmets 1 and 2, so the first one is taken, which is why the check
    // below expects 1.
    selection.SetHelmetModel(5);
    engine::Transform& body = selection.Avatars()[0].Object()->transform();
    EXPECT_EQ(body.Find("sword")->gameObject().GetComponent<ModelSelection>()->GetCurrentId(), 2);
    EXPECT_EQ(body.Find("shield")->gameObject().GetComponent<ModelSelection>()->GetCurrentId(), 1);
    EXPECT_EQ(body.Find("helmet")->gameObject().GetComponent<ModelSelection>()->GetCurrentId(), 1);
}

TEST_F(AppearanceTest, TintsStayOnTheirOwnBody) {
    AvatarSelection& selection = MakeAvatars({1, 2});
    // Unlike the sword model, which is ignored without a current body, a colour without one
    // throws.
    EXPECT_THROW(selection.SetColor(kGreen), engine::NullReferenceException);

    selection.SetCurrentAvatar(2);
    selection.SetColor(kGreen);
    EXPECT_EQ(ColorOf(selection, 1), kGreen);
    EXPECT_EQ(selection.Avatars()[1].MainColor(), kGreen);
    // The other body and the shared material stay blue, so the tint belongs to the one renderer.
    EXPECT_EQ(ColorOf(selection, 0), kBlue);
    EXPECT_EQ(_skin->color(), kBlue);
}

class BlinkTest : public AppearanceTest {
protected:
    void SetUp() override {
        _selection = &MakeAvatars({1});
        _selection->SetCurrentAvatar(1);
        // Has to follow SetCurrentAvatar, since a tint without a current body throws. Green has no
        // red in it, which makes the progress of the blink easy to read.
        _selection->SetColor(kGreen);
    }
    engine::Color Color() const { return ColorOf(*_selection, 0); }
    // Frames of 1/60 s after a blink is asked for: the first processes it without time.
    static constexpr int kToRed = 1 + 18;
    // One frame without time plus 0.3 s at 60 frames a second, 18 frames. The way back starts with
    // a frame of its own that adds no time.
    static constexpr int kBack = 1 + 18;

    AvatarSelection* _selection = nullptr;
};

TEST_F(BlinkTest, ABlinkGoesToRedAndBackToTheBodysColour) {
    _selection->BlinkMesh();
    // Stops one frame short, at 17/60 s, to show that red is reached in exactly the next frame and
    // not earlier.
    RunFrames(kToRed - 1);
    EXPECT_GT(Color().g, 0.0f);
    RunFrames(1);
    EXPECT_EQ(Color(), kRed);
    RunFrames(kBack - 1);
    EXPECT_LT(Color().g, 1.0f);
    RunFrames(1);
    EXPECT_EQ(Color(), kGreen);
}

TEST_F(BlinkTest, ASecondHitRestartsFromThePartlyRedColour) {
    _selection->BlinkMesh();
    // One frame without time and six with it, a third of the way to red.
    RunFrames(1 + 6); // 0.1 s into the blink
    const engine::Color partly = Color();
    ASSERT_GT(partly.r, 0.0f);
    ASSERT_LT(partly.r, 1.0f);

    _selection->BlinkMesh();
    RunFrames(1);
    EXPECT_THAT(Color(), NearColor(partly)); // the new blink starts where the old one stood
    // The restarted blink has now run 18 of its 19 frames, while the first one would have reached
    // red 6 frames ago.
    RunFrames(17);
    EXPECT_NE(Color(), kRed); // the first blink would have been red by now
    RunFrames(1);
    EXPECT_EQ(Color(), kRed);
    RunFrames(kBack);
    EXPECT_EQ(Color(), kGreen);
}

TEST_F(BlinkTest, ATintDuringABlinkIsWhereTheBlinkReturns) {
    _selection->BlinkMesh();
    RunFrames(1 + 6);
    _selection->SetColor(kBlue);
    EXPECT_EQ(Color(), kBlue); // set at once...
    RunFrames(1);
    EXPECT_GT(Color().r, 0.0f); // ...and overwritten by the blink, which carries on
    // Seven frames ran before the tint and one after it, so these 11 complete the 19 to red: the
    // tint does not restart the blink.
    RunFrames(kToRed - 1 - 7);
    EXPECT_EQ(Color(), kRed);
    RunFrames(kBack);
    EXPECT_EQ(Color(), kBlue);
}

TEST_F(BlinkTest, ABlinkStopsWithItsSelection) {
    // Taken before the selection is destroyed, because the renderer belongs to the body and
    // outlives it.
    engine::Renderer& mesh = *_selection->Avatars()[0].Mesh();
    _selection->BlinkMesh();
    // Two frames short of red, so with the frame that carries out the destruction the blink is
    // still one frame away from it.
    RunFrames(kToRed - 2);
    engine::Destroy(static_cast<engine::Component*>(_selection));
    RunFrames(1);
    const engine::Color cutOff = mesh.color();
    // Long enough for a surviving blink to reach red and move on from it, so an unchanged colour
    // shows that it has stopped.
    RunFrames(kBack + 4);
    EXPECT_EQ(mesh.color(), cutOff);
    EXPECT_NE(mesh.color(), kRed);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

} // namespace
