#include "app/BuiltPictures.h"

namespace pm {

namespace {
// For each picture its width, height and pixels row after row in this
// machine's byte order: kStartSplash..., kMainTitle..., kMainCharacter...,
// kItems..., kRoulette... (RGB32) and kSplashCharacterFrames... (ARGB32
// premultiplied).
#include "BuiltPictures.inc"

// The picture over the program's own bytes: nothing is copied or filled, and
// the pages are read from the program's file as they are shown. A change to
// the picture copies it first.
template <std::size_t N>
QImage Carried(int width, int height, const char (&pixels)[N], QImage::Format format) {
  static_assert(N % 4 == 1, "whole pixels and the closing zero");
  if (static_cast<std::size_t>(width) * height * 4 != N - 1) return {};
  return QImage(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, format);
}

}  // namespace

QImage BuiltStartSplashPicture() {
  return Carried(kStartSplashWidth, kStartSplashHeight, kStartSplashPixels, QImage::Format_RGB32);
}

QImage BuiltMainTitlePicture() {
  return Carried(kMainTitleWidth, kMainTitleHeight, kMainTitlePixels, QImage::Format_RGB32);
}

QImage BuiltSplashCharacterFrames() {
  return Carried(kSplashCharacterFramesWidth, kSplashCharacterFramesHeight, kSplashCharacterFramesPixels,
                 QImage::Format_ARGB32_Premultiplied);
}

QImage BuiltMainCharacterPicture() {
  return Carried(kMainCharacterWidth, kMainCharacterHeight, kMainCharacterPixels, QImage::Format_RGB32);
}

QImage BuiltItemPictures() { return Carried(kItemsWidth, kItemsHeight, kItemsPixels, QImage::Format_RGB32); }

QImage BuiltRoulettePicture() {
  return Carried(kRouletteWidth, kRouletteHeight, kRoulettePixels, QImage::Format_RGB32);
}

}  // namespace pm
