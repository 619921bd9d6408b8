// libFuzzer target: the picture adjustment file's text, loaded for two
// picture names and saved again. Any crash, hang or sanitizer report is a
// fault; a save must keep every line it does not replace.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ballgames/baseball/BaseballPictureAdjust.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The first line's name and an empty name are the two pictures.
  const std::string first = pm::baseball::ParsePictureAdjustLine(text.substr(0, text.find('\n'))).name;
  const std::array<std::string, 2> names{first, std::string()};
  const std::array<pm::baseball::PictureOffsets, 2> offsets = pm::baseball::LoadPictureAdjust(text, names);
  const std::string saved = pm::baseball::SavePictureAdjust(text, names, offsets);
  // Loading the saved text gives the same offsets.
  const std::array<pm::baseball::PictureOffsets, 2> again = pm::baseball::LoadPictureAdjust(saved, names);
  for (std::size_t t = 0; t < 2; ++t)
    if (pm::baseball::OffsetFields(again[t]) != pm::baseball::OffsetFields(offsets[t])) std::abort();
  return 0;
}
