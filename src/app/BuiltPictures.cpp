#include "app/BuiltPictures.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pm {

namespace {
// For each picture its width, height and pixels row after row as runs of
// (count, 0xAARRGGBB): kStartSplash..., kMainTitle... and
// kSplashCharacterFrames... (premultiplied).
#include "BuiltPictures.inc"

template <std::size_t N>
QImage FromRuns(int width, int height, const std::uint32_t (&runs)[N], QImage::Format format = QImage::Format_RGB32) {
  QImage img(width, height, format);
  auto* out = reinterpret_cast<std::uint32_t*>(img.bits());
  const std::size_t total = static_cast<std::size_t>(width) * height;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < N && at < total; i += 2) {
    const std::size_t n = std::min<std::size_t>(runs[i], total - at);
    std::fill_n(out + at, n, runs[i + 1]);
    at += n;
  }
  return img;
}

}  // namespace

QImage BuiltStartSplashPicture() { return FromRuns(kStartSplashWidth, kStartSplashHeight, kStartSplashRuns); }

QImage BuiltMainTitlePicture() { return FromRuns(kMainTitleWidth, kMainTitleHeight, kMainTitleRuns); }

QImage BuiltSplashCharacterFrames() {
  return FromRuns(kSplashCharacterFramesWidth, kSplashCharacterFramesHeight, kSplashCharacterFramesRuns,
                  QImage::Format_ARGB32_Premultiplied);
}

}  // namespace pm
