/*
 * Checks sounds at three levels: a SoundCustom driving its audio source, the SoundController that
 * scales registered sounds, and the views that play sounds by name or at random. Most tests use
 * real components made by MakeSound and read the result back from the engine's AudioSource.
 * Controller tests that care about call order and count use MockSound instead. Volumes follow one
 * rule throughout: the start volume taken at Init, or 1 without Init, times the requested power.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/SimpleSoundView.h"
#include "core/audio/SoundController.h"
#include "core/audio/SoundCustom.h"
#include "engine/base/Errors.h"
#include "engine/base/Random.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::SoundName;
using Enumerators::SoundType;
using General::SoundCustom;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MockSound : public Managers::Interfaces::ISoundCustom {
public:
    MOCK_METHOD(void, Play, (), (override));
    MOCK_METHOD(void, Stop, (), (override));
    MOCK_METHOD(void, Pause, (), (override));
    MOCK_METHOD(void, SetVolume, (float), (override));
};

class SoundTest : public testsupport::EngineTest {
protected:
    // A sound on an object of its own with an audio source at `volume`.
    SoundCustom& MakeSound(SoundName name, float volume = 1.0f) {
        // Each sound gets its own object, so SourceOf finds exactly the source created here even
        // when two sounds share a name.
        auto& object = world().CreateGameObject(std::string(Enumerators::NameOf(name)));
        auto& source = object.AddComponent<engine::AudioSource>("clip-" + object.name());
        source.SetVolume(volume);
        return object.AddComponent<SoundCustom>(SoundType::Unknown, name, engine::Ref<engine::AudioSource>(source));
    }
    static engine::AudioSource& SourceOf(const SoundCustom& sound) {
        // Dereferences without a check, so it is meant for sounds from MakeSound, which have a
        // source on the same object.
        return *sound.gameObject().GetComponent<engine::AudioSource>();
    }
    template <class View = General::SimpleSoundView>
    View& MakeView(const std::vector<SoundCustom*>& sounds) {
        // The view takes engine references, so the raw pointers are converted in order; that order
        // decides which of two equal names comes first.
        std::vector<engine::Ref<SoundCustom>> refs(sounds.begin(), sounds.end());
        return world().CreateGameObject("view").AddComponent<View>(std::move(refs));
    }
    // The result keeps the order of the input, so position i in an expectation refers to
    // sounds[i].
    static std::vector<bool> Playing(const std::vector<SoundCustom*>& sounds) {
        std::vector<bool> out;
        for (const SoundCustom* sound : sounds) out.push_back(SourceOf(*sound).isPlaying());
        return out;
    }
};

TEST_F(SoundTest, VolumeScalesTheVolumeTheSourceHadAtInit) {
    struct Case {
        const char* name;
        float sourceVolume;
        bool init;
        float power;
        float expected;
    };
    // Expected is start volume times power: 0.8 x 0.5 = 0.4 after Init. Without Init the start
    // counts as 1, giving 0.5 although the source itself stood at 0.8.
    const Case cases[] = {
        {"initialised at 0.8", 0.8f, true, 0.5f, 0.4f},
        {"never initialised: from 1", 0.8f, false, 0.5f, 0.5f},
        {"silenced", 0.8f, true, 0.0f, 0.0f},
        {"louder than the start, within the source's range", 0.4f, true, 2.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundCustom& sound = MakeSound(SoundName::Coin, c.sourceVolume);
        EXPECT_FALSE(sound.IsInit());
        if (c.init) sound.Init();
        EXPECT_EQ(sound.IsInit(), c.init);
        sound.SetVolume(c.power);
        EXPECT_FLOAT_EQ(SourceOf(sound).volume(), c.expected);
    }
}

TEST_F(SoundTest, EachInitRegistersAgainWithTheSoundsOwnControllerAndRetakesTheStartVolume) {
    SoundCustom& sound = MakeSound(SoundName::Forging, 0.8f);
    // Creating the component registers nothing; the list fills only through Init.
    EXPECT_THAT(sound.Controller().Sounds(SoundType::Unknown), IsEmpty());

    sound.Init();
    sound.SetVolume(0.5f); // 0.4
    sound.Init();          // the start volume is now 0.4
    sound.SetVolume(0.5f);

    EXPECT_FLOAT_EQ(SourceOf(sound).volume(), 0.2f);
    // Two Init calls leave two entries for the same sound, so a caller that initialises twice gets
    // it scaled twice per controller pass.
    EXPECT_THAT(sound.Controller().Sounds(SoundType::Unknown), ElementsAre(&sound, &sound));
}

TEST_F(SoundTest, PlayStopAndPauseDriveTheAudioSource) {
    SoundCustom& sound = MakeSound(SoundName::Audience);
    engine::AudioSource& source = SourceOf(sound);

    sound.Play();
    EXPECT_TRUE(source.isPlaying());
    sound.Pause();
    EXPECT_TRUE(source.isPaused());
    sound.Play();
    // Play after Pause counts as a further play, hence 2 and not 1.
    EXPECT_EQ(source.playCount(), 2);
    sound.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundTest, ASoundWithoutAudioSourceFailsAsANullReference) {
    // Built with the default constructor, so the sound holds no source reference at all.
    auto& sound = world().CreateGameObject("silent").AddComponent<SoundCustom>();
    EXPECT_THROW(sound.Init(), engine::NullReferenceException);
    // The failed Init must not mark the sound as initialised.
    EXPECT_FALSE(sound.IsInit());
    EXPECT_THROW(sound.Play(), engine::NullReferenceException);
}

TEST_F(SoundTest, ControllerScalesEveryRegistrationInOrderAndResetEmptiesIt) {
    Managers::Controller::SoundController controller;
    EXPECT_FALSE(controller.IsInit());
    controller.Init();
    EXPECT_TRUE(controller.IsInit());

    MockSound first;
    MockSound second;
    controller.RegistrationInController(SoundType::Unknown, first);
    controller.RegistrationInController(SoundType::Unknown, second);
    controller.RegistrationInController(SoundType::Unknown, first); // no duplicate check
    EXPECT_THAT(controller.Sounds(SoundType::Unknown), ElementsAre(&first, &second, &first));

    {
        ::testing::InSequence order;
        // The sequence pins the order first, second, first. The two equal expectations on the
        // first mock do not clash, because the later one cannot match until the earlier ones are
        // met.
        EXPECT_CALL(first, SetVolume(0.5f));
        EXPECT_CALL(second, SetVolume(0.5f));
        EXPECT_CALL(first, SetVolume(0.5f));
    }
    controller.SetVolume(0.5f);

    // Every expectation above is used up by now, so a registration that survived the reset would
    // show as an excess call.
    controller.ResetAll();
    EXPECT_THAT(controller.Sounds(SoundType::Unknown), IsEmpty());
    controller.SetVolume(0.25f); // reaches nobody: the mocks expect no more calls
}

TEST_F(SoundTest, AReservedListHoldsNoSoundUntilOneRegisters) {
    Managers::Controller::SoundController controller;
    controller.Reserve(SoundType::Unknown, 1);
    EXPECT_THAT(controller.Sounds(SoundType::Unknown), IsEmpty());
    controller.SetVolume(0.5f); // nothing registered: nothing to scale

    MockSound first;
    MockSound second;
    controller.RegistrationInController(SoundType::Unknown, first);
    // The capacity asked for is already taken by the first sound, so this call must keep it, and
    // the next registration has to grow past the reserved size.
    controller.Reserve(SoundType::Unknown, 1); // never drops a registration
    controller.RegistrationInController(SoundType::Unknown, second);
    EXPECT_THAT(controller.Sounds(SoundType::Unknown), ElementsAre(&first, &second));
    EXPECT_CALL(first, SetVolume(0.25f));
    EXPECT_CALL(second, SetVolume(0.25f));
    controller.SetVolume(0.25f);
}

TEST_F(SoundTest, ControllerSkipsSoundsWhoseComponentIsGone) {
    Managers::Controller::SoundController controller;
    SoundCustom& gone = MakeSound(SoundName::Def, 0.8f);
    SoundCustom& kept = MakeSound(SoundName::Dodge, 0.8f);
    controller.RegistrationInController(SoundType::Unknown, gone);
    controller.RegistrationInController(SoundType::Unknown, kept);
    engine::Destroy(gone.gameObject());
    // The frame lets the destruction take effect before the controller walks its list.
    RunFrames(1);

    controller.SetVolume(0.5f);
    // The lost sound is left out of the list as well as skipped by the scaling.
    EXPECT_THAT(controller.Sounds(SoundType::Unknown), ElementsAre(&kept));
    // This sound was registered by hand and never initialised, so it scales from 1: 1 x 0.5 = 0.5,
    // not 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(SourceOf(kept).volume(), 0.5f);
}

TEST_F(SoundTest, ViewPlaysAndStopsOnlyTheFirstSoundOfAName) {
    // The last two entries share a name, so the expectations can tell the first match from the
    // second.
    std::vector<SoundCustom*> sounds{&MakeSound(SoundName::Square1), &MakeSound(SoundName::Coin),
                                     &MakeSound(SoundName::Coin)};
    auto& view = MakeView(sounds);

    view.PlaySound(SoundName::Coin);
    EXPECT_THAT(Playing(sounds), ElementsAre(false, true, false));

    // The second Coin is started directly, since the view reaches only the first by name.
    // StopSound then silences index 1 and must leave index 2 playing.
    sounds[2]->Play();
    view.StopSound(SoundName::Coin);
    EXPECT_THAT(Playing(sounds), ElementsAre(false, false, true));

    // Names that no sound carries do nothing.
    view.PlaySound(SoundName::Stun);
    view.StopSound(SoundName::Stun);
    EXPECT_THAT(Playing(sounds), ElementsAre(false, false, true));

    sounds[0]->Play();
    // Unlike StopSound, this also reaches the second sound of a repeated name.
    view.StopAll();
    EXPECT_THAT(Playing(sounds), ElementsAre(false, false, false));
}

TEST_F(SoundTest, RandomSoundStopsTheOthersAndDrawsTheIndexUniformly) {
    std::vector<SoundCustom*> sounds{&MakeSound(SoundName::Square1), &MakeSound(SoundName::Square2),
                                     &MakeSound(SoundName::Audience)};
    auto& view = MakeView(sounds);

    constexpr std::uint64_t seed = 1234;
    // The global generator and the local one start from the same seed, so the local one predicts
    // each pick. This holds only while the view makes one Range(0, 3) draw per call; an extra draw
    // would put the two out of step.
    engine::Random::InitState(seed);
    engine::RandomSource expected(seed);
    std::vector<int> picks(sounds.size(), 0);
    for (int round = 0; round < 30; ++round) {
        // All sounds play before each round, so the check also proves that the ones not picked
        // were stopped.
        for (SoundCustom* sound : sounds) sound->Play();
        view.PlayRandomSound();
        const int index = expected.Range(0, static_cast<int>(sounds.size()));
        std::vector<bool> only(sounds.size(), false);
        only[static_cast<std::size_t>(index)] = true;
        ASSERT_EQ(Playing(sounds), only) << "round " << round;
        ++picks[static_cast<std::size_t>(index)];
    }
    // The fixed seed makes the counts repeatable; this guards against a range that never reaches
    // one of the ends.
    for (int count : picks) EXPECT_GT(count, 0);
}

TEST_F(SoundTest, RandomSoundOfAnEmptyViewPlaysNothing) {
    // With no sounds there is no valid index to draw, so the view has to cope with an empty range.
    auto& view = MakeView({});
    EXPECT_NO_THROW(view.PlayRandomSound());
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SoundTest, ViewsInitialiseTheirSoundsOnlyWhenAsked) {
    SoundCustom& a = MakeSound(SoundName::Def, 0.6f);
    SoundCustom& b = MakeSound(SoundName::Dodge, 0.6f);
    SoundCustom& c = MakeSound(SoundName::Stun, 0.6f);

    auto& player = MakeView<General::PlayerSoundView>({&a, &b});
    auto& npc = MakeView<General::NpcSoundView>({&c});
    EXPECT_FALSE(a.IsInit());

    // The player view is initialised with a null argument, so starting its sounds must not depend
    // on it.
    static_cast<Managers::Interfaces::IPlayerModule&>(player).Init(nullptr);
    static_cast<Managers::Interfaces::INPCModule&>(npc).Init();
    for (SoundCustom* sound : {&a, &b, &c}) {
        EXPECT_TRUE(sound->IsInit());
        sound->SetVolume(0.5f);
        // 0.6 x 0.5 = 0.3 shows that Init took the source's volume; an uninitialised sound would
        // give 0.5.
        EXPECT_FLOAT_EQ(SourceOf(*sound).volume(), 0.3f);
    }
}

} // namespace
