// Draws the pictures the program carries ready (app/BuiltPictures.h) and
// writes them as C++ data, each as the runs of equal pixels, row after row:
//   pelmora-built-pictures OUTPUT.inc
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/BuiltPictures.h"
#include "foundation/platform/PelmoraApplication.h"

namespace {

// RGB32 for an opaque picture; a picture with transparent parts keeps its
// premultiplied alpha.
void WritePicture(FILE* out, const char* name, const QImage& picture) {
  const QImage img = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
  std::vector<std::uint32_t> runs;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (!runs.empty() && runs.back() == row[x]) {
        ++runs[runs.size() - 2];
      } else {
        runs.push_back(1);
        runs.push_back(row[x]);
      }
    }
  }
  std::fprintf(out, "constexpr int k%sWidth = %d;\nconstexpr int k%sHeight = %d;\n", name, img.width(), name,
               img.height());
  std::fprintf(out, "constexpr std::uint32_t k%sRuns[] = {\n", name);
  for (std::size_t i = 0; i < runs.size(); ++i)
    std::fprintf(out, "0x%08X,%s", static_cast<unsigned>(runs[i]), i % 8 == 7 ? "\n" : "");
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelmora-built-pictures OUTPUT.inc\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  // The title is set in the program's font names, found as the program finds them.
  pm::SetUpProgramFonts();
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Drawn by tools/built-pictures at build time.\n");
  WritePicture(out, "StartSplash", pm::DrawStartSplashPicture());
  WritePicture(out, "MainTitle", pm::DrawMainTitlePicture());
  WritePicture(out, "SplashCharacterFrames", pm::DrawSplashCharacterFrames());
  return std::fclose(out) == 0 ? 0 : 1;
}
