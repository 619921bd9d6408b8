#include "foundation/platform/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace pm {

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// Blocks up to this size come from the heap (the biggest window picture is
// a few megabytes; a larger block is still mapped on its own).
constexpr int kHeapBlockLimit = 32 << 20;
// The stretch reserved at the heap's first growth, and what is kept at its
// top when blocks are freed, so that freed pictures are reused rather than
// given back and faulted in again.
constexpr int kReserve = 64 << 20;
}  // namespace

bool UseLargePagesForTheHeap() {
#if defined(__SANITIZE_ADDRESS__)
  return false;  // the sanitizer has its own allocator
#else
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
  mallopt(M_TRIM_THRESHOLD, 2 * kReserve);
  mallopt(M_TOP_PAD, kReserve);
  // A block the heap has no room for makes it grow by the reserve now.
  void* block = std::malloc(1 << 20);
  if (!block) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(block);
  // The block must lie in the heap just below its top, or the heap is not
  // where it is looked for.
  if (at >= top || top - at > std::uintptr_t{2} * kReserve) return false;
  const std::uintptr_t from = (at + kLargePage - 1) & ~(kLargePage - 1);
  if (top <= from + kLargePage) return false;
  return madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE) == 0;
#endif
}

}  // namespace pm
