#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/SlabStorage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::slab::Allocate;
using engine::slab::Free;
using engine::slab::SlotSize;
using engine::slab::Stats;
using engine::slab::TotalStats;
using ::testing::ElementsAre;

// A size no engine object of these tests has, so that counts of its class are the test's own.
constexpr std::size_t kQuietSize = 3000;

TEST(SlabStorageTest, AFreedSlotIsTheNextOneTaken) {
    void* first = Allocate(40);
    Free(first, 40);
    void* second = Allocate(40);
    EXPECT_EQ(second, first);
    // Another size of the same class takes it too.
    Free(second, 40);
    void* third = Allocate(SlotSize(40));
    EXPECT_EQ(third, first);
    Free(third, SlotSize(40));
}

// Every class: the slot holds the size asked for, aligned to 16, and is given back.
TEST(SlabStorageTest, EverySizeClassRoundTrips) {
    std::vector<std::size_t> slots;
    for (std::size_t size = 1; size <= engine::slab::kLargestSlot; ++size) {
        const std::size_t slot = SlotSize(size);
        ASSERT_GE(slot, size);
        ASSERT_EQ(slot % 16, 0u) << size;
        if (slots.empty() || slots.back() != slot) slots.push_back(slot);
    }
    ASSERT_EQ(slots.size(), engine::slab::kClassCount);
    // No class wastes more than a quarter of its slot beyond the one below it.
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_LE(slots[i] - slots[i - 1], slots[i] / 4 + 16) << slots[i];
    for (const std::size_t slot : slots) {
        const std::size_t before = Stats(slot).inUse;
        auto* block = static_cast<unsigned char*>(Allocate(slot));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << slot;
        std::memset(block, 0xAB, slot);
        EXPECT_EQ(Stats(slot).inUse, before + 1) << slot;
        Free(block, slot);
        EXPECT_EQ(Stats(slot).inUse, before) << slot;
    }
    EXPECT_EQ(SlotSize(engine::slab::kLargestSlot + 1), 0u);
}

TEST(SlabStorageTest, ABlockLargerThanTheLargestClassGoesToTheHeap) {
    const auto before = TotalStats();
    const auto largest = Stats(engine::slab::kLargestSlot);
    void* block = Allocate(engine::slab::kLargestSlot + 1);
    std::memset(block, 1, engine::slab::kLargestSlot + 1);
    EXPECT_EQ(TotalStats().heapBlocks, before.heapBlocks + 1);
    EXPECT_EQ(TotalStats().heapInUse, before.heapInUse + 1);
    EXPECT_EQ(TotalStats().inUse, before.inUse);
    EXPECT_EQ(Stats(engine::slab::kLargestSlot).inUse, largest.inUse);
    Free(block, engine::slab::kLargestSlot + 1);
    EXPECT_EQ(TotalStats().heapInUse, before.heapInUse);
}

// A class keeps a quarter of its room free while blocks are taken, and blocks taken again
// after they were freed make no new chunk: the memory stays where it was.
TEST(SlabStorageTest, AClassGrowsAheadOfNeedAndReusesWhatWasFreed) {
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) {
        blocks.push_back(Allocate(kQuietSize));
        const auto stats = Stats(kQuietSize);
        ASSERT_GE((stats.capacity - stats.inUse) * 4, stats.capacity) << i;
    }
    for (void* block : blocks) Free(block, kQuietSize);
    const auto grown = Stats(kQuietSize);
    for (void*& block : blocks) block = Allocate(kQuietSize);
    EXPECT_EQ(Stats(kQuietSize).chunks, grown.chunks);
    EXPECT_EQ(Stats(kQuietSize).capacity, grown.capacity);
    for (void* block : blocks) Free(block, kQuietSize);
}

TEST(SlabStorageTest, ReserveMakesRoomForThatManyMoreBlocks) {
    const std::size_t free = Stats(kQuietSize).capacity - Stats(kQuietSize).inUse;
    engine::slab::Reserve(kQuietSize, free + 10);
    const auto reserved = Stats(kQuietSize);
    EXPECT_GE(reserved.capacity - reserved.inUse, free + 10);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < free + 10; ++i) blocks.push_back(Allocate(kQuietSize));
    // Taking them all may grow the class ahead of need, but not before the last one.
    EXPECT_GE(Stats(kQuietSize).capacity, reserved.capacity);
    for (void* block : blocks) Free(block, kQuietSize);
}

TEST(SlabStorageTest, ListsWithTheSlabAllocatorGrowAndGiveTheirBlocksBack) {
    const std::size_t before = TotalStats().inUse;
    {
        std::vector<std::string, engine::slab::Allocator<std::string>> names;
        for (int i = 0; i < 100; ++i) names.push_back("name " + std::to_string(i));
        EXPECT_EQ(names[99], "name 99");
        EXPECT_EQ(TotalStats().inUse, before + 1);
    }
    EXPECT_EQ(TotalStats().inUse, before);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SlabStorageTest, AFreedSlotIsPoisonedUntilItIsTakenAgain) {
    auto* block = static_cast<unsigned char*>(Allocate(200));
    EXPECT_EQ(__asan_region_is_poisoned(block, 200), nullptr);
    Free(block, 200);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + SlotSize(200) - 1));
    void* again = Allocate(200);
    ASSERT_EQ(again, block);
    EXPECT_EQ(__asan_region_is_poisoned(block, SlotSize(200)), nullptr);
    Free(again, 200);
}
#endif

// ---- objects and components in the slabs -----------------------------------------------------

std::vector<std::string>* g_events = nullptr;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    ~Recorder() override {
        if (g_events) g_events->push_back("~" + _name);
    }

protected:
    void OnDestroy() override {
        if (g_events) g_events->push_back("OnDestroy " + _name);
    }

private:
    std::string _name;
};

// Larger than the base, in another class; the payload is checked to survive until deletion.
class LargeRecorder final : public Recorder {
public:
    explicit LargeRecorder(std::string name) : Recorder(std::move(name)) { std::memset(payload, 7, sizeof(payload)); }
    ~LargeRecorder() override {
        for (unsigned char b : payload)
            if (b != 7) ADD_FAILURE() << "payload overwritten";
    }
    unsigned char payload[900];
};

class HugeComponent final : public engine::Component {
public:
    unsigned char payload[engine::slab::kLargestSlot * 2] = {};
};

class SlabObjectsTest : public ::testing::Test {
protected:
    SlabObjectsTest() { g_events = &events; }
    ~SlabObjectsTest() override { g_events = nullptr; }
    std::vector<std::string> events;
};

TEST_F(SlabObjectsTest, ADerivedComponentIsFreedWithItsOwnSizeThroughTheBase) {
    static_assert(sizeof(LargeRecorder) > sizeof(Recorder) + 512);
    ASSERT_NE(SlotSize(sizeof(LargeRecorder)), SlotSize(sizeof(Recorder)));
    const std::size_t large = Stats(sizeof(LargeRecorder)).inUse;
    const std::size_t small = Stats(sizeof(Recorder)).inUse;
    {
        std::unique_ptr<engine::Component> component = std::make_unique<LargeRecorder>("large");
        EXPECT_EQ(Stats(sizeof(LargeRecorder)).inUse, large + 1);
        EXPECT_EQ(Stats(sizeof(Recorder)).inUse, small);
    }
    EXPECT_THAT(events, ElementsAre("~large"));
    EXPECT_EQ(Stats(sizeof(LargeRecorder)).inUse, large);
    EXPECT_EQ(Stats(sizeof(Recorder)).inUse, small);
}

TEST_F(SlabObjectsTest, AComponentLargerThanTheLargestClassLivesOnTheHeap) {
    const auto before = TotalStats();
    {
        engine::World world;
        auto& huge = world.CreateGameObject("holder").AddComponent<HugeComponent>();
        EXPECT_EQ(huge.payload[sizeof(huge.payload) - 1], 0);
        EXPECT_EQ(TotalStats().heapInUse, before.heapInUse + 1);
    }
    EXPECT_EQ(TotalStats().heapInUse, before.heapInUse);
}

// Objects, components and their lists give back every block when the world goes, and a world
// made again takes the same blocks: no chunk is added.
TEST_F(SlabObjectsTest, AWorldGivesBackWhatItTookAndTheNextOneReusesIt) {
    const auto build = [](engine::World& world) {
        for (int i = 0; i < 50; ++i) {
            engine::GameObject& parent = world.CreateGameObject("parent");
            parent.AddComponent<Recorder>("p");
            parent.AddComponent<LargeRecorder>("l");
            for (int c = 0; c < 5; ++c)
                world.CreateGameObject("child", &parent.transform()).AddComponent<Recorder>("c");
        }
    };
    g_events = nullptr;
    const std::size_t before = TotalStats().inUse;
    {
        engine::World world;
        build(world);
    }
    EXPECT_EQ(TotalStats().inUse, before);
    const std::size_t chunks = TotalStats().chunks;
    {
        engine::World world;
        build(world);
    }
    EXPECT_EQ(TotalStats().inUse, before);
    EXPECT_EQ(TotalStats().chunks, chunks);
}

// Pooled storage changes nothing of the order of destruction: OnDestroy parents first, then
// the objects are deleted children first, each object's components in the order added.
TEST_F(SlabObjectsTest, DestructionOrderIsUnchanged) {
    engine::World world;
    engine::GameObject& parent = world.CreateGameObject("parent");
    parent.AddComponent<Recorder>("parent.a");
    parent.AddComponent<LargeRecorder>("parent.b");
    engine::GameObject& child = world.CreateGameObject("child", &parent.transform());
    child.AddComponent<LargeRecorder>("child.a");
    child.AddComponent<Recorder>("child.b");
    engine::Ref<engine::GameObject> childRef(child);
    engine::Destroy(parent);
    world.ProcessDestroyQueue();
    EXPECT_FALSE(childRef);
    EXPECT_THAT(events, ElementsAre("OnDestroy parent.a", "OnDestroy parent.b", "OnDestroy child.a",
                                    "OnDestroy child.b", "~child.a", "~child.b", "~parent.a", "~parent.b"));
}

TEST_F(SlabObjectsTest, AHandleOutlivesItsObjectAndReadsEmpty) {
    engine::Ref<engine::Component> handle;
    {
        engine::World world;
        handle = &world.CreateGameObject("holder").AddComponent<Recorder>("gone");
        EXPECT_TRUE(handle);
    }
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
}

} // namespace
