#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/platform/LargePageHeap.h"

namespace pm {
namespace {

struct Mapping {
  bool found = false;
  std::string name;
  std::string flags;      // the kernel's VmFlags line
  long largePagesKb = 0;  // AnonHugePages
};

// The mapping of this process that holds `address`, from /proc/self/smaps.
Mapping MappingOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  Mapping result;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      if (result.found) break;
      inside = from <= at && at < to;
      if (inside) {
        result.found = true;
        const auto bracket = line.find('[');
        if (bracket != std::string::npos) result.name = line.substr(bracket);
      }
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      result.largePagesKb = std::strtol(line.c_str() + 14, nullptr, 10);
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      result.flags = line.substr(8) + " ";
    }
  }
  return result;
}

// Whether this system makes a written stretch one large page when asked
// (Linux 6.1 and later, with large pages not switched off, and a free one
// to be had): where it does not, the heap's first large page stays in small
// pages, as the heap expects.
bool SystemMakesLargePagesOnRequest() {
#ifdef MADV_COLLAPSE
  constexpr int collapse = MADV_COLLAPSE;
#else
  constexpr int collapse = 25;
#endif
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  void* map = mmap(nullptr, 2 * kLarge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return false;
  char* at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(map) + kLarge - 1) & ~(kLarge - 1));
  std::memset(at, 1, kLarge);
  const bool made = madvise(at, kLarge, collapse) == 0;
  munmap(map, 2 * kLarge);
  return made;
}

TEST(LargePageHeapTest, LargePicturesComeFromTheHeapAskedForLargePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own memory";
#else
  ASSERT_TRUE(UseLargePagesForTheHeap());
  // The first picture made after it (the splash, about a megabyte) is in
  // that stretch from its first byte: the heap goes on from a large page's
  // start, not from wherever its break was.
  void* first = std::malloc(569 * 425 * 4);
  ASSERT_NE(first, nullptr);
  const Mapping firstMapping = MappingOf(first);
  std::free(first);
  EXPECT_NE(firstMapping.flags.find(" hg "), std::string::npos) << firstMapping.flags;
  // Its first large page is one already, though the heap wrote into it
  // before the advice; not in small pages faulted one by one.
  if (SystemMakesLargePagesOnRequest()) EXPECT_GE(firstMapping.largePagesKb, 2048);
  // A picture of a full window (1024 x 738, four bytes a pixel) is no longer
  // mapped on its own, and it lies in the stretch marked for large pages
  // (which starts at the first 2 MB boundary of the reserve, so the
  // picture's last byte is in it wherever the heap was placed).
  const std::size_t size = 1024 * 738 * 4;
  void* picture = std::malloc(size);
  ASSERT_NE(picture, nullptr);
  const Mapping mapping = MappingOf(static_cast<char*>(picture) + size - 1);
  std::free(picture);
  ASSERT_TRUE(mapping.found);
  EXPECT_EQ(mapping.name, "[heap]");
  EXPECT_NE(mapping.flags.find(" hg "), std::string::npos) << mapping.flags;
#endif
}

}  // namespace
}  // namespace pm
