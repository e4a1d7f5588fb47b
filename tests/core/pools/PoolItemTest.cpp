/*
 * Checks how a pool row's class name picks the wrapper for a pooled object, and what the particle
 * and message wrappers do between leaving their pool and coming back. The registry tests only look
 * up names; the others fill pools from rows through the fixture and take objects with GetPoolObj.
 * An object is then activated, some frames are run, and it goes back either by ReturnToPool or at
 * the end of its own animation. Taking again afterwards shows whether the object came back and
 * whether it came back once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pools/PoolFixture.h"
#include "core/pools/PoolItem.h"
#include "core/pools/PoolItemRegistry.h"
#include "engine/base/TypeName.h"

namespace {

using namespace pooltest;
using General::ParticlesItem;
using General::PoolItem;
using General::PoolItemRegistry;
using General::QuickMessageItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PoolItemRegistryTest, ListsTheGamesPooledClassesByTheirFullNames) {
    std::vector<std::string> names;
    for (const auto& pooled : PoolItemRegistry::Classes()) names.push_back(pooled.Name);
    // ElementsAre checks the count and the order as well as the names, so adding, dropping or
    // moving a registered class needs a change here. The index 2 used below relies on this order.
    EXPECT_THAT(names, ElementsAre("General.PoolItem", "General.ParticlesItem", "General.QuickMessageItem",
                                   "General.ReceptacleObject", "General.ProductReceptacleObject",
                                   "General.MarkerFighterItem"));
    EXPECT_EQ(names[2], engine::FullTypeName<QuickMessageItem>());
}

TEST(PoolItemRegistryTest, FindsAClassByItsNameWhateverTheCase) {
    struct Case {
        const char* name;
        const char* found; // nullptr: none
    };
    // Letter case is the one difference the lookup forgives. The bare class name, a C++ style
    // separator and a trailing space all find nothing, and so does a well-formed name that is not
    // registered.
    for (const Case& c :
         {Case{"General.QuickMessageItem", "General.QuickMessageItem"},
          Case{"general.quickmessageitem", "General.QuickMessageItem"},
          Case{"GENERAL.PARTICLESITEM", "General.ParticlesItem"}, Case{"General.PoolItem", "General.PoolItem"},
          Case{"QuickMessageItem", nullptr}, Case{"General::QuickMessageItem", nullptr},
          Case{"General.QuickMessageItem ", nullptr}, Case{"", nullptr}, Case{"engine.Text", nullptr}}) {
        SCOPED_TRACE(c.name);
        const PoolItemRegistry::PooledClass* pooled = PoolItemRegistry::Find(c.name);
        if (c.found == nullptr) {
            EXPECT_EQ(pooled, nullptr);
        } else {
            ASSERT_NE(pooled, nullptr);
            // The entry carries the registered spelling, not the one asked for:
            // "general.quickmessageitem" gives "General.QuickMessageItem".
            EXPECT_EQ(pooled->Name, c.found);
        }
    }
}

class PoolItemTest : public PoolTest {};

TEST_F(PoolItemTest, TheRowsClassNameChoosesTheWrapper) {
    // The first row names no class and gets the plain PoolItem. The second is spelled in odd case
    // to show that filling a pool is as tolerant as the registry's lookup.
    FillPools({Row(NamePrefabAddressable::Coin, 1, "Coins"),
               Row(NamePrefabAddressable::CFXRHitARed, 1, "Effects", "general.PARTICLESitem"),
               Row(NamePrefabAddressable::Message, 1, "Messages", "General.QuickMessageItem")});
    std::shared_ptr<PoolItem> coin = pool().GetPoolObj<PoolItem>(NamePrefabAddressable::Coin);
    ASSERT_TRUE(coin);
    // The pointer's static type is PoolItem whatever was made, so the run-time name is needed to
    // show that no more specific wrapper was chosen.
    EXPECT_EQ(engine::RuntimeTypeName(*coin), "General.PoolItem");
    EXPECT_TRUE(pool().GetPoolObj<ParticlesItem>(NamePrefabAddressable::CFXRHitARed));
    EXPECT_TRUE(pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message));
}

TEST_F(PoolItemTest, AnEffectPlaysWhileOutAndStopsWhenReturned) {
    FillPools({Row(NamePrefabAddressable::CFXRHitARed, 1, "Effects", "General.ParticlesItem", -1)});
    std::shared_ptr<ParticlesItem> effect = pool().GetPoolObj<ParticlesItem>(NamePrefabAddressable::CFXRHitARed);
    ASSERT_TRUE(effect);
    auto* system = effect->gameObject().GetComponent<engine::ParticleSystem>();
    // Taking the effect does not start it. Activation switches the object on and plays the system,
    // and ReturnToPool undoes both.
    EXPECT_FALSE(system->isPlaying());
    effect->Activation({});
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_TRUE(system->isPlaying());
    effect->ReturnToPool();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_EQ(pool().GetPoolObj<ParticlesItem>(NamePrefabAddressable::CFXRHitARed), effect);
}

TEST_F(PoolItemTest, AnEffectWithoutParticleSystemCannotBeWrapped) {
    // The class name is a registered one, but the object has no particle system to wrap. The pools
    // therefore never report themselves ready, and the test runs a fixed number of frames.
    StartPools({Row(NamePrefabAddressable::MarkerFighter, 1, "Effects", "General.ParticlesItem")});
    RunFrames(5);
    EXPECT_FALSE(pool().IsInit());
    EXPECT_THAT(Errors(), ElementsAre("[PoolController]:Type is incorrectGeneral.ParticlesItem"));
}

class QuickMessageItemTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        FillPools({Row(NamePrefabAddressable::Message, 1, "Messages", "General.QuickMessageItem", -1)});
    }
    // Takes the message and plays it at height 2 the way the NPC fighter does: place,
    // activate, set the text, and keep no hold of it.
    QuickMessageItem* Show(const std::string& text) {
        std::shared_ptr<QuickMessageItem> message = pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message);
        if (!message) return nullptr;
        // The rise is measured from this height: it ends 0.7 higher, at the 2.7 the tests expect.
        message->transform().SetPosition({1.0f, 2.0f, 3.0f});
        message->Activation({});
        message->SetMessage(text);
        // The shared pointer ends here, so the raw pointer stays valid only while something else
        // owns the item. That is the situation the tests want: nobody outside holds the message
        // while it rises.
        return message.get();
    }
};

TEST_F(QuickMessageItemTest, FindsItsLabelThoughTheObjectWasDeactivated) {
    std::shared_ptr<QuickMessageItem> message = pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message);
    ASSERT_TRUE(message);
    // The label must be found while the object is inactive, so a search that skips inactive
    // objects would not do.
    EXPECT_FALSE(message->gameObject().activeInHierarchy());
    EXPECT_EQ(message->Label().gameObject().name(), "Text");
    message->SetMessage("-12");
    EXPECT_EQ(message->Label().text(), "-12");
}

TEST_F(QuickMessageItemTest, RisesWhileFadingForOneSecondThenReturnsItselfWhite) {
    QuickMessageItem* message = Show("-7");
    ASSERT_NE(message, nullptr);
    engine::Text& label = message->Label();

    // The runs add up: after 30 and 29 frames, 59 in all, the message is still out, and after 3
    // more, 62, it is back. The counts therefore depend on a frame of about a sixtieth of a
    // second.
    RunFrames(30);
    EXPECT_TRUE(message->gameObject().activeSelf());
    EXPECT_GT(message->transform().position().y, 2.0f);
    EXPECT_LT(message->transform().position().y, 2.7f);
    EXPECT_GT(label.alpha(), 0.0f);
    EXPECT_LT(label.alpha(), 1.0f);

    RunFrames(29);
    EXPECT_TRUE(message->gameObject().activeSelf()) << "still rising before a second has passed";
    RunFrames(3);
    EXPECT_FALSE(message->gameObject().activeSelf());
    EXPECT_NEAR(message->transform().position().y, 2.7f, 1e-5f);
    EXPECT_FLOAT_EQ(message->transform().position().x, 1.0f);
    EXPECT_EQ(message->transform().parent(), Section("Messages"));
    // The fade ends transparent, so the colour has to be restored on the return, or the next text
    // shown by this object could not be seen.
    EXPECT_EQ(label.color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(label.text(), "-7");

    // Back in its pool: the next take gives it again, opaque white.
    std::shared_ptr<QuickMessageItem> again = pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.get(), message);
    EXPECT_EQ(again->Label().color(), engine::Color(1, 1, 1, 1));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(QuickMessageItemTest, AMessageReturnedEarlyIsNotReturnedAgainByItsRise) {
    std::shared_ptr<QuickMessageItem> message = pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message);
    ASSERT_TRUE(message);
    message->Activation({});
    RunFrames(10);
    message->ReturnToPool();
    EXPECT_EQ(message->Label().color(), engine::Color(1, 1, 1, 1));
    // With the 10 frames before the return this makes 80, well past the one-second rise. A rise
    // still running would by now have changed the colour or returned the message a second time.
    RunFrames(70);
    EXPECT_EQ(message->Label().color(), engine::Color(1, 1, 1, 1)) << "the fade was stopped";

    EXPECT_EQ(pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message), message);
    // The take above emptied the pool, so a second entry for the same message would show up here
    // as another non-null result.
    EXPECT_EQ(pool().GetPoolObj<QuickMessageItem>(NamePrefabAddressable::Message), nullptr)
        << "the message is in its pool once";
}

} // namespace
