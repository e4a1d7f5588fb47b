// Recycles the memory of coroutine frames and task states by size class, so that routines
// started and finished once a game runs do not touch the heap. Main thread only. Blocks are
// separate heap allocations, so a frame that is never destroyed still shows up as a leak under
// the sanitizers; blocks waiting for reuse are poisoned so that a use after free is caught.

#include <array>
#include <new>
#include <vector>

#include "engine/task/Task.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GLADIATOR_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define GLADIATOR_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define GLADIATOR_POISON(block, size) ((void)(block), (void)(size))
#define GLADIATOR_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace engine::task::detail {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64; // blocks up to 4 KiB are recycled

struct FreeLists {
    std::array<std::vector<void*>, kClasses> lists;
};

// Never destroyed: frames may be freed by static destructors that run after this one would.
FreeLists& Lists() {
    static FreeLists* lists = new FreeLists();
    return *lists;
}

std::size_t ClassOf(std::size_t size) noexcept { return (size == 0 ? 0 : (size - 1) / kGranule); }

} // namespace

void* AllocateBlock(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    const std::size_t blockSize = (cls + 1) * kGranule;
    std::vector<void*>& list = Lists().lists[cls];
    if (list.empty()) return ::operator new(blockSize);
    void* block = list.back();
    list.pop_back();
    GLADIATOR_UNPOISON(block, blockSize);
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(block);
        return;
    }
    const std::size_t blockSize = (cls + 1) * kGranule;
    try {
        Lists().lists[cls].push_back(block);
    } catch (...) {
        ::operator delete(block);
        return;
    }
    GLADIATOR_POISON(block, blockSize);
}

} // namespace engine::task::detail
