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
// Makes a stretch large pages at once (MADV_COLLAPSE, Linux 6.1), named here
// for C libraries whose headers predate it.
#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;
#endif
}  // namespace

bool UseLargePagesForTheHeap() {
#if defined(__SANITIZE_ADDRESS__)
  return false;  // the sanitizer has its own allocator
#else
  // The heap grows from the break, which is seldom at a large page's start:
  // the stretch below the first boundary can only have small pages, and the
  // start's first blocks (the splash picture) would come from it. The break
  // is moved up to the boundary first; the heap notices that it was moved
  // and grows on from there.
  auto boundary = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (const std::uintptr_t gap = (kLargePage - boundary % kLargePage) % kLargePage; gap != 0) {
    if (sbrk(static_cast<intptr_t>(gap)) == reinterpret_cast<void*>(-1)) return false;
    boundary += gap;
  }
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
  // Every thread allocates from this heap too: a thread of its own heap
  // (the start's font set-up, the picture helpers) would fill a fresh
  // mapping of small pages, each page a fault of its own.
  mallopt(M_ARENA_MAX, 1);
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
  // From the large page the block begins in (the heap's own, past the
  // boundary), or else the first whole one above it.
  const std::uintptr_t down = at & ~(kLargePage - 1);
  const std::uintptr_t from = down >= boundary ? down : down + kLargePage;
  if (top <= from + kLargePage) return false;
  if (madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE) != 0) return false;
  // Handing out the block above, the heap marked where its free rest begins
  // inside the first large page, before the advice: that page's stretch got
  // a small page then, and the rest of it would be filled in small pages,
  // one fault each (a few hundred, the start's first pictures among them).
  // It is made one large page now. A system without this (before Linux 6.1)
  // refuses it, and that stretch stays in small pages.
  madvise(reinterpret_cast<void*>(from), kLargePage, kCollapse);
  return true;
#endif
}

}  // namespace pm
