#include "engine/base/SlabStorage.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_SLAB_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define ENGINE_SLAB_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define ENGINE_SLAB_POISON(block, size) ((void)(block), (void)(size))
#define ENGINE_SLAB_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace engine::slab {

namespace {

struct FreeSlot {
    FreeSlot* next;
};

// The head of a chunk, never poisoned: the chunks of a class are linked through their heads,
// so the leak checker, which does not read poisoned memory, still finds every chunk.
struct alignas(16) ChunkHead {
    ChunkHead* next;
};

struct SizeClass {
    ChunkHead* chunks = nullptr;
    FreeSlot* free = nullptr;
    std::size_t freeCount = 0;
    ClassStats stats;
};

struct Slabs {
    std::array<SizeClass, kClassCount> classes;
    std::size_t chunks = 0;
    std::size_t inUse = 0;
    std::size_t heapBlocks = 0;
    std::size_t heapInUse = 0;
};

constexpr std::size_t kSmallStep = 16;
constexpr std::size_t kSmallClasses = 4; // 16, 32, 48, 64
constexpr std::size_t kMinSlotsPerChunk = 4;

// 0..3 for 1..64 bytes; then four classes for each doubling (65..80 .. 113..128 are 4..7).
constexpr std::size_t ClassIndex(std::size_t size) noexcept {
    if (size <= kSmallStep * kSmallClasses) return size == 0 ? 0 : (size - 1) / kSmallStep;
    const auto p = static_cast<std::size_t>(std::bit_width(size - 1)); // 2^(p-1) < size <= 2^p
    const std::size_t step = std::size_t{1} << (p - 3);
    return kSmallClasses + (p - 7) * 4 + ((size - 1 - (std::size_t{1} << (p - 1))) / step);
}

constexpr std::size_t ClassSlot(std::size_t index) noexcept {
    if (index < kSmallClasses) return (index + 1) * kSmallStep;
    const std::size_t p = 7 + (index - kSmallClasses) / 4;
    const std::size_t step = std::size_t{1} << (p - 3);
    return (std::size_t{1} << (p - 1)) + ((index - kSmallClasses) % 4 + 1) * step;
}

static_assert(ClassIndex(kLargestSlot) == kClassCount - 1);
static_assert(ClassSlot(kClassCount - 1) == kLargestSlot);
static_assert(ClassSlot(ClassIndex(65)) == 80 && ClassSlot(ClassIndex(129)) == 160);

// Never destroyed: blocks are freed by static destructors that may run after it would be.
Slabs& State() {
    static Slabs* slabs = [] {
        auto* s = new Slabs();
        for (std::size_t i = 0; i < kClassCount; ++i) s->classes[i].stats.slotSize = ClassSlot(i);
        return s;
    }();
    return *slabs;
}

// Adds a chunk of `slots` slots to the class, every slot free and poisoned.
void AddChunk(Slabs& slabs, SizeClass& cls, std::size_t slots) {
    const std::size_t slot = cls.stats.slotSize;
    auto* head = static_cast<ChunkHead*>(::operator new(sizeof(ChunkHead) + slots * slot));
    head->next = cls.chunks;
    cls.chunks = head;
    auto* chunk = reinterpret_cast<unsigned char*>(head) + sizeof(ChunkHead);
    // Threaded so that the chunk's first slot is taken first.
    for (std::size_t i = slots; i-- > 0;) {
        auto* entry = reinterpret_cast<FreeSlot*>(chunk + i * slot);
        entry->next = cls.free;
        cls.free = entry;
    }
    ENGINE_SLAB_POISON(chunk, slots * slot);
    cls.freeCount += slots;
    cls.stats.capacity += slots;
    ++cls.stats.chunks;
    ++slabs.chunks;
}

std::size_t FirstChunkSlots(std::size_t slot) noexcept { return std::max(kMinSlotsPerChunk, kChunkBytes / slot); }

} // namespace

std::size_t SlotSize(std::size_t size) noexcept { return size > kLargestSlot ? 0 : ClassSlot(ClassIndex(size)); }

void* Allocate(std::size_t size) {
    Slabs& slabs = State();
    if (size > kLargestSlot) {
        void* block = ::operator new(size);
        ++slabs.heapBlocks;
        ++slabs.heapInUse;
        return block;
    }
    SizeClass& cls = slabs.classes[ClassIndex(size)];
    if (cls.free == nullptr) AddChunk(slabs, cls, FirstChunkSlots(cls.stats.slotSize));
    FreeSlot* slot = cls.free;
    ENGINE_SLAB_UNPOISON(slot, cls.stats.slotSize);
    cls.free = slot->next;
    --cls.freeCount;
    ++cls.stats.inUse;
    ++slabs.inUse;
    cls.stats.peak = std::max(cls.stats.peak, cls.stats.inUse);
    // Room ahead of need: a class that runs low doubles while its objects are being made.
    if (cls.freeCount * 4 < cls.stats.capacity) {
        try {
            AddChunk(slabs, cls, cls.stats.capacity);
        } catch (const std::bad_alloc&) {
            // The slot is taken already; the class grows again when it runs out.
        }
    }
    return slot;
}

void Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    Slabs& slabs = State();
    if (size > kLargestSlot) {
        ::operator delete(block);
        --slabs.heapInUse;
        return;
    }
    SizeClass& cls = slabs.classes[ClassIndex(size)];
    auto* slot = static_cast<FreeSlot*>(block);
    // A slot freed twice is poisoned already: this write is reported under AddressSanitizer.
    slot->next = cls.free;
    cls.free = slot;
    ENGINE_SLAB_POISON(block, cls.stats.slotSize);
    ++cls.freeCount;
    --cls.stats.inUse;
    --slabs.inUse;
}

void Prepare() {
    Slabs& slabs = State();
    for (SizeClass& cls : slabs.classes)
        if (cls.stats.capacity == 0) AddChunk(slabs, cls, FirstChunkSlots(cls.stats.slotSize));
}

void Reserve(std::size_t size, std::size_t count) {
    if (size > kLargestSlot || count == 0) return;
    Slabs& slabs = State();
    SizeClass& cls = slabs.classes[ClassIndex(size)];
    if (cls.freeCount < count) AddChunk(slabs, cls, std::max(count - cls.freeCount, kMinSlotsPerChunk));
}

ClassStats Stats(std::size_t size) noexcept {
    if (size > kLargestSlot) return {};
    return State().classes[ClassIndex(size)].stats;
}

std::vector<ClassStats> AllStats() {
    std::vector<ClassStats> out;
    for (const SizeClass& cls : State().classes) out.push_back(cls.stats);
    return out;
}

Totals TotalStats() noexcept {
    const Slabs& slabs = State();
    return Totals{slabs.chunks, slabs.inUse, slabs.heapBlocks, slabs.heapInUse};
}

} // namespace engine::slab
