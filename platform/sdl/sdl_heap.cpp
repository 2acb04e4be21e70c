// The heap in large pages. A start-up touches some 80 MB for the first time: the OpenGL
// libraries, the software renderer's textures and buffers, the loaders' scratch memory. Where
// each new 4 KiB page costs a trap into the kernel (and more under a hypervisor), those faults
// are most of the time to the first frame; in 2 MiB pages they are few. Freed memory stays in
// the heap for the next load instead of going back to the kernel and faulting in again.
#include "platform/sdl/sdl_heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform_sdl {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kReserve = std::size_t(64) << 20;

bool switchedOff() noexcept {
    const char* value = std::getenv("ZANDOR_LARGE_PAGES");
    return value && std::strcmp(value, "0") == 0;
}

}  // namespace

void settleHeap() noexcept {
#if defined(__GLIBC__)
    if (switchedOff()) return;
    // Blocks below 32 MiB come from the heap, and what is freed at its top stays there up to
    // twice the reserve (a smaller limit would give the untouched reserve back at once).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(2 * kReserve));
    // One growth of the heap by the whole reserve: address space only, until it is touched.
    mallopt(M_TOP_PAD, int(kReserve));
    void* before = sbrk(0);
    void* probe = std::malloc(1 << 20);
    void* after = sbrk(0);
    mallopt(M_TOP_PAD, 1 << 20);
    const auto from = reinterpret_cast<std::uintptr_t>(probe);
    const auto low = reinterpret_cast<std::uintptr_t>(before), high = reinterpret_cast<std::uintptr_t>(after);
    // Only where the heap grew by the reserve for that block: a sanitizer's allocator has its own.
    if (probe && high - low >= kReserve && from < high) {
        const std::uintptr_t start = (low + kLargePage - 1) & ~(kLargePage - 1);
        const std::uintptr_t end = high & ~(kLargePage - 1);
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    std::free(probe);
#endif
}

}  // namespace platform_sdl
