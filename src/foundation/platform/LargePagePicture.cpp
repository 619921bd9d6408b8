/*
 * Makes pictures of 16 MB or more, on Linux, over an aligned anonymous mapping that the QImage
 * frees through its cleanup function; smaller or paletted ones, and failed mappings, fall through
 * to the plain QImage constructor.
 */
#include "foundation/platform/LargePagePicture.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pm {

QImage NewPicture(int width, int height, QImage::Format format) {
#if defined(__linux__)
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  constexpr qint64 kOwnMappingFrom = qint64{16} << 20;
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Scan lines as QImage lays them out itself: whole 32-bit words.
  const qint64 bytesPerLine = (static_cast<qint64>(width) * depth + 31) / 32 * 4;
  const qint64 bytes = bytesPerLine * height;
  const bool paletted =
      format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
  // 2048 by 2048 pixels at 32 bits come to exactly 16 MB and already qualify: 18 MB are mapped.
  if (!paletted && width > 0 && height > 0 && bytes >= kOwnMappingFrom) {
    struct Mapping {
      void* start;
      std::size_t length;
    };
    // Room to start at a large page's boundary.
    const std::size_t length =
        (static_cast<std::size_t>(bytes) + kLargePage - 1) / kLargePage * kLargePage + kLargePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start != MAP_FAILED) {
      // Rounding up skips less than 2 MB, so the length less one large page still fits after it.
      const auto at =
          (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~std::uintptr_t{kLargePage - 1};
      auto* pixels = reinterpret_cast<uchar*>(at);
      madvise(pixels, length - kLargePage, MADV_HUGEPAGE);  // only advice: small pages without it
      // Keeps the address mmap gave, which munmap needs, until the last QImage sharing the pixels
      // goes.
      auto* mapping = new Mapping{start, length};
      QImage image(
          pixels, width, height, static_cast<qsizetype>(bytesPerLine), format,
          [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            munmap(m->start, m->length);
            delete m;
          },
          mapping);
      // A null image has not taken over the mapping, so it is released here.
      if (!image.isNull()) return image;
      munmap(start, length);
      delete mapping;
    }
  }
#endif
  return QImage(width, height, format);
}

}  // namespace pm
