// libFuzzer target of the upload window's category list parser: any list
// text made into the three levels, and every middle and sub list asked for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "parcels/upload/UploadTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pm::UploadCategories c =
      pm::ParseUploadCategories(std::string(reinterpret_cast<const char*>(data), size));
  if (c.Main.size() != c.MainMidRange.size() || c.LineMidRange.size() != c.LineSubRange.size())
    __builtin_trap();
  for (int i = 0; i < static_cast<int>(c.Main.size()); ++i) {
    const auto mids = c.MidItemsOf(i);
    for (int k = 0; k <= static_cast<int>(mids.size()); ++k) (void)c.SubItemsOf(i, k);
  }
  return 0;
}
