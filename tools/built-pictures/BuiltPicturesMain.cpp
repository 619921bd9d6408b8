// Draws the pictures the program carries ready (app/BuiltPictures.h) and
// writes them as C++ data, each as its pixels row after row in the byte
// order of this machine, one string of bytes per picture, so that the
// program shows them straight from its own file:
//   pelmora-built-pictures OUTPUT.inc
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/BuiltPictures.h"
#include "foundation/platform/PelmoraApplication.h"

namespace {

// The bytes as the lines of one string literal: letters and digits as they
// are, every other byte as a three-digit octal escape (never taken together
// with a digit after it).
void WriteBytes(FILE* out, const unsigned char* bytes, std::size_t size) {
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char b = bytes[i];
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
      line += static_cast<char>(b);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      line += escape;
    }
    if (line.size() >= 120 || i + 1 == size) {
      std::fprintf(out, "\"%s\"\n", line.c_str());
      line.clear();
    }
  }
}

// RGB32 for an opaque picture; a picture with transparent parts keeps its
// premultiplied alpha.
void WritePicture(FILE* out, const char* name, const QImage& picture) {
  const QImage img = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
  std::fprintf(out, "constexpr int k%sWidth = %d;\nconstexpr int k%sHeight = %d;\n", name, img.width(), name,
               img.height());
  std::fprintf(out, "alignas(16) const char k%sPixels[] =\n", name);
  for (int y = 0; y < img.height(); ++y)
    WriteBytes(out, img.constScanLine(y), static_cast<std::size_t>(img.width()) * 4);
  std::fprintf(out, ";\n");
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
  WritePicture(out, "MainCharacter", pm::DrawMainCharacterPicture());
  WritePicture(out, "Items", pm::DrawItemPictures());
  WritePicture(out, "Roulette", pm::DrawRoulettePicture());
  return std::fclose(out) == 0 ? 0 : 1;
}
