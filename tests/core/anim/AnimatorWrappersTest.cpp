/*
 * Tests how the animator wrappers register with a controller, trigger the engine's Animator and
 * react to its clip events. The fixture installs a game client whose gameplay manager hands out
 * the fixture's own controller, so a wrapper's Init ends in a list the tests can read. Calls then
 * flow outward, from controller to wrapper to the recorded animator calls, and events flow back
 * from a clip through AnimationAction to an audio source's play count. The attack test seeds the
 * global random generator and repeats its draws on a private source to predict the attacks. A
 * client must be installed before a wrapper initialises.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/AnimatorDefinitions.h"
#include "core/anim/AnimationAction.h"
#include "core/anim/AnimatorController.h"
#include "core/anim/AnimatorCustom.h"
#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundCustom.h"
#include "core/services/GameClient.h"
#include "core/services/IGameplayManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::AnimatorUserType;
using Enumerators::SoundName;
using Managers::Controller::AnimatorController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A gameplay manager that only hands out the controllers it is given.
class TestGameplayManager final : public Managers::Interfaces::IGameplayManager {
public:
    // The pointers are not owned: the caller keeps the controllers alive for as long as the
    // installed manager may hand them out.
    explicit TestGameplayManager(std::vector<Managers::Interfaces::IController*> controllers)
        : _controllers(std::move(controllers)) {}
    engine::task::Task<> Init() override { co_return; }
    void Dispose() override {}
    Enumerators::AppState CurrentState() const override { return Enumerators::AppState::Unknown; }
    bool IsPause() const override { return false; }
    bool EndGame() const override { return false; }
    engine::task::Task<> StartGameplay() override { co_return; }
    void StopGameplay() override {}
    void RefreshGameplay() override {}
    void ChangeAppState(Enumerators::AppState) override {}
    std::vector<Managers::Interfaces::IController*> Controllers() const override { return _controllers; }

private:
    std::vector<Managers::Interfaces::IController*> _controllers;
};

// Starts without services and adds just the gameplay manager, so whether a wrapper finds a
// controller depends on the list passed to Install.
class TestClient final : public Managers::GameClient {
public:
    explicit TestClient(std::shared_ptr<Managers::Interfaces::IGameplayManager> gameplay)
        : GameClient(WithoutServices{}) {
        AddService<Managers::Interfaces::IGameplayManager>(std::move(gameplay));
    }
};

// Filters the recorded calls down to trigger names, keeping order and repeats, so one trigger set
// twice gives two entries. It relies on the recording that SetUp switches on.
std::vector<std::string> Triggers(const engine::Animator& animator) {
    std::vector<std::string> out;
    for (const engine::AnimatorCall& call : animator.calls())
        if (call.kind == engine::AnimatorCall::Kind::SetTrigger) out.push_back(call.name);
    return out;
}

class AnimatorWrappersTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        RecordAnimatorCalls();
        Install({&_controller});
    }
    // Replaces the installed client. An empty list gives a gameplay manager that is present but
    // has no controller to offer.
    void Install(std::vector<Managers::Interfaces::IController*> controllers) {
        Managers::GameClient::Install(
            std::make_unique<TestClient>(std::make_shared<TestGameplayManager>(std::move(controllers))));
    }

    // Adds the Animator first because the wrapper's constructor takes a reference to it. Extra
    // arguments follow the type, which is how the two fighters below get their 1 and 2.
    template <class W, class... Extra>
    W& MakeWrapper(const std::string& name, AnimatorUserType type, Extra&&... extra) {
        auto& object = world().CreateGameObject(name);
        auto& animator = object.AddComponent<engine::Animator>();
        return object.AddComponent<W>(engine::Ref<engine::Animator>(animator), type, std::forward<Extra>(extra)...);
    }

    AnimatorController _controller;
};

TEST_F(AnimatorWrappersTest, WrappersRegisterWithTheGameplayManagersControllerEachTimeTheyInitialise) {
    auto& passant = MakeWrapper<General::PassantAnimator>("customer", AnimatorUserType::Unknown);
    auto& first = MakeWrapper<General::FighterAnimator>("body1", AnimatorUserType::Player, 1);
    auto& second = MakeWrapper<General::FighterAnimator>("body2", AnimatorUserType::Player, 2);
    auto& module = world()
                       .CreateGameObject("opponent")
                       .AddComponent<General::FighterAnimatorModule>(
                           std::vector<engine::Ref<General::FighterAnimator>>{first, second});

    // The second Init on the same wrapper is deliberate: registration does not filter duplicates,
    // and the expectations below count on the passant being listed twice. The module's single Init
    // registers both of its fighters in list order.
    static_cast<Managers::Interfaces::INPCModule&>(passant).Init();
    static_cast<Managers::Interfaces::INPCModule&>(passant).Init();
    static_cast<Managers::Interfaces::INPCModule&>(module).Init();

    EXPECT_THAT(_controller.Animators(AnimatorUserType::Unknown), ElementsAre(&passant, &passant));
    EXPECT_THAT(_controller.Animators(AnimatorUserType::Player), ElementsAre(&first, &second));

    // The broadcast goes to the Unknown list, where the passant stands twice, so two Idle triggers
    // are expected on its one animator. The first fighter is listed under Player and is expected
    // to show a single Idle.
    _controller.SetAnimations(AnimatorUserType::Unknown, Enumerators::PlayerAnimations::Idle);
    EXPECT_THAT(Triggers(*passant.GetAnimator()), ElementsAre("Idle", "Idle"));
    EXPECT_THAT(Triggers(*first.GetAnimator()), ElementsAre("Idle"));
}

TEST_F(AnimatorWrappersTest, WithoutAnAnimatorControllerInitialisationFails) {
    ResetEngine(); // a fresh run whose gameplay manager has no animator controller
    Install({});
    auto& passant = MakeWrapper<General::PassantAnimator>("customer", AnimatorUserType::Unknown);
    // The wrapper is built outside the expectation, so the exception has to come from Init and not
    // from construction.
    EXPECT_THROW(passant.Init(), engine::NullReferenceException);
}

class PlayerAnimatorViewTest : public AnimatorWrappersTest {
protected:
    // The gladiator: a view object with the sound module, and its animated body (with or
    // without an AnimationAction) below it.
    General::PlayerAnimatorView& MakeGladiator(bool withAction) {
        auto& view = world().CreateGameObject("gladiator");
        auto& soundObject = world().CreateGameObject("forging", &view.transform());
        _source = &soundObject.AddComponent<engine::AudioSource>("forge-hit");
        auto& sound =
            soundObject.AddComponent<General::SoundCustom>(Enumerators::SoundType::Unknown, SoundName::Forging,
                                                           engine::Ref<engine::AudioSource>(*_source));
        auto& sounds =
            view.AddComponent<General::PlayerSoundView>(std::vector<engine::Ref<General::SoundCustom>>{sound});

        _body = &world().CreateGameObject("body", &view.transform());
        // Uses the gladiator's real animator definition, since the tests need its work clip to
        // play and raise events.
        _animator = &_body->AddComponent<engine::Animator>(Content::PlayerGladiatorAnimatorDefinition());
        if (withAction) _action = &_body->AddComponent<General::AnimationAction>();
        // Added last, because the view takes references to the animator and the sound view built
        // above.
        return view.AddComponent<General::PlayerAnimatorView>(engine::Ref<engine::Animator>(*_animator),
                                                              AnimatorUserType::Player,
                                                              engine::Ref<General::PlayerSoundView>(sounds));
    }
    // Runs the looping work clip for whole loops (its event comes at 0.5 s of each second).
    void Work(int seconds) {
        // At 60 frames a second, Work(3) runs 180 frames and passes the events at 0.5, 1.5 and 2.5
        // s, which gives three events.
        _animator->SetTrigger("Interaction");
        RunFrames(60 * seconds);
    }

    // These pointers are filled by MakeGladiator and refer to components owned by the world.
    // _action stays null when the body is built without an AnimationAction.
    engine::GameObject* _body = nullptr;
    engine::Animator* _animator = nullptr;
    General::AnimationAction* _action = nullptr;
    engine::AudioSource* _source = nullptr;
};

TEST_F(PlayerAnimatorViewTest, TheBodysAnimationEventsPlayTheirSoundOncePerEvent) {
    auto& gladiator = MakeGladiator(true);
    static_cast<Managers::Interfaces::IPlayerModule&>(gladiator).Init(nullptr);
    EXPECT_THAT(_controller.Animators(AnimatorUserType::Player), ElementsAre(&gladiator));

    // Three loops must give exactly three plays; a sound started per frame or a doubled
    // subscription would give more.
    Work(3);
    EXPECT_EQ(_source->playCount(), 3);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PlayerAnimatorViewTest, ABodyWithoutAnimationActionStillRegisters) {
    auto& gladiator = MakeGladiator(false);
    // Init has to cope with the missing AnimationAction: it still registers the wrapper, and the
    // sound simply has nothing to trigger it.
    gladiator.Init(nullptr);
    EXPECT_THAT(_controller.Animators(AnimatorUserType::Player), ElementsAre(&gladiator));
    Work(1);
    EXPECT_EQ(_source->playCount(), 0);
    // The clip's event finds no receiver on the body.
    EXPECT_THAT(Errors(), ElementsAre("AnimationEvent 'AnimationSound' on 'body' has no receiver"));
}

TEST_F(PlayerAnimatorViewTest, AWrapperGoneBeforeItsBodyNoLongerListens) {
    auto& gladiator = MakeGladiator(true);
    gladiator.Init(nullptr);
    gladiator.Init(nullptr); // subscribed twice
    // The cast picks out the component, so the view's object and the body below it live on and can
    // still raise events. The destruction takes effect during the next frame, hence the RunFrames
    // before the check.
    engine::Destroy(static_cast<engine::Component*>(&gladiator));
    RunFrames(1);
    // Zero means that both subscriptions were removed, not just one of the two.
    EXPECT_EQ(_action->animationEvent.Count(), 0u);
    Work(1);
    EXPECT_EQ(_source->playCount(), 0);
}

class NpcFighterAnimatorTest : public AnimatorWrappersTest {
protected:
    // Seeds both the global generator and the test's own source, so the two produce the same
    // sequence of draws.
    static constexpr std::uint64_t kSeed = 20240611;
    // The frames (counted from 1) in which the figure attacked, and the attack type set
    // right before each "Attack" trigger.
    void Watch(const engine::Animator& animator, int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            // Remembering the length before the frame limits the inner loop to calls made in that
            // frame, which lets an attack be dated to it.
            const std::size_t before = animator.calls().size();
            RunFrames(1);
            const auto& calls = animator.calls();
            for (std::size_t i = before; i < calls.size(); ++i) {
                if (calls[i].kind != engine::AnimatorCall::Kind::SetTrigger) continue;
                EXPECT_EQ(calls[i].name, "Attack");
                // Protects calls[i - 1] from wrapping below zero when a trigger is the very first
                // call. A failed ASSERT leaves Watch but not the calling test.
                ASSERT_GE(i, 1u);
                EXPECT_EQ(calls[i - 1].kind, engine::AnimatorCall::Kind::SetInteger);
                EXPECT_EQ(calls[i - 1].name, "AttackType");
                _attackFrames.push_back(frame);
                _types.push_back(static_cast<int>(calls[i - 1].value));
            }
        }
    }
    // Parallel lists: entry n of both describes the same attack.
    std::vector<int> _attackFrames;
    std::vector<int> _types;
};

TEST_F(NpcFighterAnimatorTest, TheFigureAttacksAtRandomInPassesOfOneDrawnLength) {
    // Must come before the figure is built and run, because the interval is drawn while its loop
    // is being built.
    engine::Random::InitState(kSeed);
    engine::RandomSource expected(kSeed);
    auto& object = world().CreateGameObject("figure");
    auto& animator = object.AddComponent<engine::Animator>(Content::NpcFighterAnimatorDefinition());
    auto& figure = object.AddComponent<General::NpcFighterAnimator>(engine::Ref<engine::Animator>(animator),
                                                                    AnimatorUserType::Unknown);
    // Adding the component does not start the loop yet; that happens once frames run.
    EXPECT_FALSE(figure.Animations().IsActive());

    // Twenty seconds. Even with the longest interval of 4 s, passes open at 0, 4, 8, 12 and 16 s,
    // which is where the minimum of five below comes from.
    Watch(animator, 60 * 20);
    EXPECT_THAT(_controller.Animators(AnimatorUserType::Unknown), ElementsAre(&figure)); // registered at start

    // The interval is drawn once, when the loop is built; each pass then draws its attack.
    const float interval = expected.Range(2.0f, 4.0f);
    EXPECT_FLOAT_EQ(figure.Animations().Duration(), interval);
    ASSERT_GE(_attackFrames.size(), 5u);
    EXPECT_EQ(_attackFrames.front(), 1); // the first pass opens in the first frame
    for (std::size_t pass = 0; pass < _attackFrames.size(); ++pass) {
        // With an interval of 3 s, for example, pass 2 is due in frame 1 + 2 * 3 * 60 = 361. One
        // frame of tolerance is allowed because a drawn interval need not be a whole number of
        // frames.
        const float due = 1.0f + static_cast<float>(pass) * interval * 60.0f;
        EXPECT_NEAR(static_cast<float>(_attackFrames[pass]), due, 1.0f) << "pass " << pass;
        // The private source must be drawn in the same order as the figure draws: the interval
        // first, then one attack per pass. An additional draw anywhere would shift the later
        // values.
        EXPECT_EQ(_types[pass], expected.Range(0, 3)) << "pass " << pass;
    }
    // Seeded so that the passes do not all draw the same attack.
    EXPECT_NE(std::count(_types.begin(), _types.end(), _types.front()), static_cast<long>(_types.size()));
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(NpcFighterAnimatorTest, TheLoopEndsWithTheFigure) {
    auto& object = world().CreateGameObject("figure");
    auto& animator = object.AddComponent<engine::Animator>();
    auto& figure = object.AddComponent<General::NpcFighterAnimator>(engine::Ref<engine::Animator>(animator),
                                                                    AnimatorUserType::Unknown);
    RunFrames(2);
    // Keeps its own handle to the sequence, since the figure can no longer be asked once it is
    // destroyed.
    const engine::tween::Sequence loop = figure.Animations();
    EXPECT_TRUE(loop.IsActive());
    engine::Destroy(object);
    // Five seconds exceed the longest interval of 4 s, so a loop that outlived the figure would
    // have reached another pass and touched the destroyed animator.
    RunFrames(60 * 5);
    EXPECT_FALSE(loop.IsActive());
    EXPECT_THAT(Errors(), IsEmpty());
}

} // namespace
