#include "app/SplashPicture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pm {

namespace {
// kStartSplashWidth, kStartSplashHeight and kStartSplashRuns: the picture's
// pixels row after row as runs of (count, 0xAARRGGBB).
#include "SplashStartPicture.inc"
}  // namespace

QImage BuiltStartSplashPicture() {
  QImage img(kStartSplashWidth, kStartSplashHeight, QImage::Format_RGB32);
  auto* out = reinterpret_cast<std::uint32_t*>(img.bits());
  const std::size_t total = static_cast<std::size_t>(kStartSplashWidth) * kStartSplashHeight;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < std::size(kStartSplashRuns) && at < total; i += 2) {
    const std::size_t n = std::min<std::size_t>(kStartSplashRuns[i], total - at);
    std::fill_n(out + at, n, kStartSplashRuns[i + 1]);
    at += n;
  }
  return img;
}

}  // namespace pm
