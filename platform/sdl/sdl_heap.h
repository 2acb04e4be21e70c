// The heap's settings, made before anything allocates much: see sdl_heap.cpp.
#pragma once

namespace platform_sdl {

// Keeps freed memory in the heap and asks for its first 64 MiB in 2 MiB pages where the
// C library and the kernel offer that; ZANDOR_LARGE_PAGES=0 leaves the heap as it is.
void settleHeap() noexcept;

}  // namespace platform_sdl
