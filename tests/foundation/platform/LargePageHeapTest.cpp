#include "foundation/platform/LargePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pm {
namespace {

struct Mapping {
  bool found = false;
  std::string name;
  std::string flags;  // the kernel's VmFlags line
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

// Whether the system hands out large pages to a stretch that asks for them.
bool SystemHasLargePages() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  std::getline(mode, line);
  return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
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
  if (SystemHasLargePages()) EXPECT_GE(firstMapping.largePagesKb, 2048);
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
