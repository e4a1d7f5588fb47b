/*
 * Checks the particle effect pool, which keeps its free items in one ordered list: a take picks
 * the first item of the asked type, and a return appends at the end. SetParticleItems supplies the
 * list, then Init makes the pool the owner of its items and stops their effects. An item needs
 * that owner to find its way back. The tests read the order of the list from the names of the
 * scene objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pools/PoolParticle.h"
#include "engine/base/Errors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

namespace {

using Enumerators::ParticleType;
using ::testing::ElementsAre;

class PoolParticleTest : public testsupport::EngineTest {
protected:
    // A pool whose list holds one effect per entry of `types`, in that order, each playing;
    // the items have no owner until the pool's Init.
    General::PoolParticle& MakePool(const std::vector<ParticleType>& types) {
        engine::GameObject& root = world().CreateGameObject("PoolParticle");
        General::PoolParticle& pool = root.AddComponent<General::PoolParticle>();
        std::vector<engine::Ref<General::ParticleItem>> items;
        for (ParticleType type : types) {
            // The name is the type followed by the position in the list, since items still lacks
            // this entry: {Red, Blue, Red} gives Red0, Blue1 and Red2.
            engine::GameObject& effect =
                world().CreateGameObject(std::string(Enumerators::NameOf(type)) + std::to_string(items.size()),
                                         &root.transform());
            auto& system = effect.AddComponent<engine::ParticleSystem>(1.0f, false);
            // Started on purpose, so that the stop done by Init can be observed.
            system.Play();
            auto& item = effect.AddComponent<General::ParticleItem>();
            item.SetFields({nullptr, &system, type});
            items.emplace_back(&item);
        }
        pool.SetParticleItems(items);
        return pool;
    }

    static std::vector<std::string> Names(const General::PoolParticle& pool) {
        std::vector<std::string> names;
        for (const auto& item : pool.FreeItems()) names.push_back(item->gameObject().name());
        return names;
    }
};

TEST_F(PoolParticleTest, InitOwnsAndStopsEveryListedEffect) {
    General::PoolParticle& pool = MakePool({ParticleType::Red, ParticleType::Stars});
    pool.Init();
    for (const auto& item : pool.FreeItems()) {
        EXPECT_EQ(item->Owner().Get(), &pool);
        EXPECT_FALSE(item->GetComponent<engine::ParticleSystem>()->isPlaying());
    }
}

TEST_F(PoolParticleTest, TakesTheFirstFreeEffectOfTheTypeAndReturnsToTheEndOfTheList) {
    General::PoolParticle& pool = MakePool({ParticleType::Red, ParticleType::Blue, ParticleType::Red});
    pool.Init();

    engine::Ref<General::ParticleItem> first = pool.GetPoolObj(ParticleType::Red);
    engine::Ref<General::ParticleItem> second = pool.GetPoolObj(ParticleType::Red);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->gameObject().name(), "Red0");
    EXPECT_EQ(second->gameObject().name(), "Red2");
    // An exhausted type gives an empty reference. Callers have to check for it, as no extra effect
    // is supplied.
    EXPECT_FALSE(pool.GetPoolObj(ParticleType::Red)) << "no third free Red effect";
    EXPECT_FALSE(pool.GetPoolObj(ParticleType::Yellow)) << "none of that type listed";
    // Taken items leave the free list, and the two failed takes changed nothing in it.
    EXPECT_THAT(Names(pool), ElementsAre("Blue1"));

    first->Play();
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    // Returned in the opposite order to the takes. This tells appending apart from going back to
    // the old place, which would put Red0 first again.
    second->ReturnToPool();
    first->ReturnToPool();
    EXPECT_FALSE(first->GetComponent<engine::ParticleSystem>()->isPlaying()) << "a return stops the effect";
    EXPECT_THAT(Names(pool), ElementsAre("Blue1", "Red2", "Red0"));
    EXPECT_EQ(pool.GetPoolObj(ParticleType::Red).Get(), second.Get()) << "the first returned is taken next";
}

TEST_F(PoolParticleTest, ADestroyedEffectIsNeverHandedOut) {
    General::PoolParticle& pool = MakePool({ParticleType::Red, ParticleType::Red});
    engine::Destroy(pool.FreeItems().front()->gameObject());
    // Destroy takes effect with the frame, so one must pass before the list holds a dead entry for
    // Init and GetPoolObj to step over.
    RunFrames(1);
    pool.Init();
    engine::Ref<General::ParticleItem> item = pool.GetPoolObj(ParticleType::Red);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->gameObject().name(), "Red1");
}

TEST_F(PoolParticleTest, AnEffectWithoutOwnerCannotBeReturned) {
    General::PoolParticle& pool = MakePool({ParticleType::Blue});
    // The pool's Init is left out here: a take works without it, but the item does not yet know
    // its pool.
    engine::Ref<General::ParticleItem> item = pool.GetPoolObj(ParticleType::Blue);
    ASSERT_TRUE(item);
    EXPECT_THROW(item->ReturnToPool(), engine::NullReferenceException);

    // The item's own Init sets the owner, after which the same call succeeds. The single Blue0 in
    // the list also shows that the failed return had added nothing.
    item->Init(pool);
    item->ReturnToPool();
    EXPECT_THAT(Names(pool), ElementsAre("Blue0"));
}

} // namespace
