#pragma once
// Replaces the global operator new and delete with versions that count the blocks and
// bytes asked for, so that a benchmark can report the heap allocations of a frame. Include
// this header in exactly one source file of a benchmark program.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace benchsupport {

struct AllocationCount {
    std::size_t blocks = 0;
    std::size_t bytes = 0;
};

inline AllocationCount g_allocations;

// Called on every allocation when set (a benchmark that records allocation sites sets it).
inline void (*g_allocationHook)() = nullptr;

// Allocations made since `start`.
inline AllocationCount AllocationsSince(const AllocationCount& start) {
    return {g_allocations.blocks - start.blocks, g_allocations.bytes - start.bytes};
}

[[gnu::noinline]] inline void* CountedAlloc(std::size_t size) noexcept {
    ++g_allocations.blocks;
    g_allocations.bytes += size;
    if (g_allocationHook != nullptr) g_allocationHook();
    return std::malloc(size == 0 ? 1 : size);
}

[[gnu::noinline]] inline void* CountedAlignedAlloc(std::size_t size, std::align_val_t alignment) noexcept {
    ++g_allocations.blocks;
    g_allocations.bytes += size;
    if (g_allocationHook != nullptr) g_allocationHook();
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

inline void* OrThrow(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

} // namespace benchsupport

void* operator new(std::size_t size) { return benchsupport::OrThrow(benchsupport::CountedAlloc(size)); }
void* operator new[](std::size_t size) { return benchsupport::OrThrow(benchsupport::CountedAlloc(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return benchsupport::CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return benchsupport::CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return benchsupport::OrThrow(benchsupport::CountedAlignedAlloc(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return benchsupport::OrThrow(benchsupport::CountedAlignedAlloc(size, alignment));
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
