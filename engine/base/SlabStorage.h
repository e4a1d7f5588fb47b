#pragma once
// SlabStorage: the memory of the engine's small, often made objects (components, game
// objects, the life tokens their handles share, coroutine frames and task states, listener
// lists, children and component lists), so that making and freeing them while a game runs
// does not touch the heap.
//
// - Blocks come in size classes: 16-byte steps up to 64 bytes, then four classes per
//   doubling up to kLargestSlot (4 KiB); every slot is aligned to 16 bytes. A larger block
//   goes to the heap (and back to it when freed).
// - A class keeps its free slots in a list threaded through them and takes the last freed
//   first. Its slots come in chunks from the heap: Prepare() (called when an engine starts)
//   makes a chunk of at least kChunkBytes for every class, and a class whose free slots fall
//   below a quarter of its room makes a chunk as large as all it has. The room is never given
//   back: what a game freed is what it makes next, so its memory stays flat from run to run,
//   and a class grows while a game builds its scenes (when its live blocks rise) with room to
//   spare afterwards (at least a third of its live blocks).
// - Freeing needs the size the block was asked with (class operator delete gets it, sized
//   and through a virtual destructor alike; Allocator<T> knows it).
// - Under AddressSanitizer free slots are poisoned: a use after free, or a second free, of a
//   slot not yet reused is reported. Blocks in slabs are no heap blocks of their own, so the
//   leak checker sees the chunks (reachable through their heads) but not a block that is
//   never freed; Stats() counts the live ones.
// - Main thread only: nothing in the game makes engine objects on another thread (the
//   engine runs no threads of its own), so the lists take no lock.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine::slab {

inline constexpr std::size_t kLargestSlot = 4096;
inline constexpr std::size_t kChunkBytes = 16 * 1024;
inline constexpr std::size_t kClassCount = 28;

// A block of at least `size` bytes, aligned to 16: from a slab up to kLargestSlot, else from
// the heap. std::bad_alloc when the heap has no room.
void* Allocate(std::size_t size);
// Gives back a block of Allocate(size); null is ignored.
void Free(void* block, std::size_t size) noexcept;

// The slot size of the class a block of `size` bytes takes; 0 beyond kLargestSlot.
std::size_t SlotSize(std::size_t size) noexcept;

// Makes the first chunk of every class that has none yet.
void Prepare();
// Makes room for `count` more blocks of `size` bytes than are free now (no-op beyond
// kLargestSlot).
void Reserve(std::size_t size, std::size_t count);

struct ClassStats {
    std::size_t slotSize = 0;
    std::size_t capacity = 0; // slots made
    std::size_t inUse = 0;
    std::size_t peak = 0; // most slots in use at once
    std::size_t chunks = 0;
};
struct Totals {
    std::size_t chunks = 0;     // chunks made, all classes
    std::size_t inUse = 0;      // slab blocks in use
    std::size_t heapBlocks = 0; // blocks beyond kLargestSlot made so far
    std::size_t heapInUse = 0;  // of those, not yet freed
};
ClassStats Stats(std::size_t size) noexcept;
std::vector<ClassStats> AllStats();
Totals TotalStats() noexcept;

// A standard allocator over the slabs, for the engine's lists.
template <class T>
struct Allocator {
    using value_type = T;
    static_assert(alignof(T) <= 16, "slab blocks are aligned to 16 bytes");

    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
        return true;
    }
};

// Class-level allocation for a polymorphic base: every derived type lands in the slabs (a
// virtual destructor hands the derived type's size to the sized delete). Over-aligned types
// go to the heap.
#define ENGINE_SLAB_ALLOCATED                                                                                   \
    static void* operator new(std::size_t size) { return ::engine::slab::Allocate(size); }                      \
    static void operator delete(void* block, std::size_t size) noexcept { ::engine::slab::Free(block, size); }  \
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); } \
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {               \
        ::operator delete(block, size, align);                                                                  \
    }                                                                                                           \
    static void* operator new(std::size_t, void* place) noexcept { return place; }                              \
    static void operator delete(void*, void*) noexcept {}

} // namespace engine::slab
