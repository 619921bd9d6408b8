// Draws the start splash's picture and writes it as C++ data for the program
// to carry (the runs of equal pixels, row after row):
//   pelmora-splash-picture OUTPUT.inc
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/SplashPicture.h"

// Run-length encodes the drawn picture and prints it as constants. Exits with 2 on wrong usage and
// 1 when the output can't be opened or closed properly.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelmora-splash-picture OUTPUT.inc\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  // This format has 32 bits a pixel, which lets the loop read a scan line as uint32 values.
  const QImage img = pm::DrawStartSplashPicture().convertToFormat(QImage::Format_RGB32);
  // Flat pairs of count and pixel: the pixels A A A B become 3, A, 1, B.
  std::vector<std::uint32_t> runs;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (!runs.empty() && runs.back() == row[x]) {
        // The last entry is the pixel and the one before it its count. Runs go on across row ends,
        // so a reader needs the width to find the rows.
        ++runs[runs.size() - 2];
      } else {
        runs.push_back(1);
        runs.push_back(row[x]);
      }
    }
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Drawn by tools/splash-picture at build time.\n");
  std::fprintf(out, "constexpr int kStartSplashWidth = %d;\nconstexpr int kStartSplashHeight = %d;\n", img.width(),
               img.height());
  std::fprintf(out, "constexpr std::uint32_t kStartSplashRuns[] = {\n");
  for (std::size_t i = 0; i < runs.size(); ++i)
    std::fprintf(out, "0x%08X,%s", static_cast<unsigned>(runs[i]), i % 8 == 7 ? "\n" : "");
  std::fprintf(out, "};\n");
  // Closing flushes the buffered text, so a write that fails only now still gives a failing exit
  // code.
  return std::fclose(out) == 0 ? 0 : 1;
}
