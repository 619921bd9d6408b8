#pragma once
// The sample pictures of the pages " メイン画面 " and " 問題表示 ": a small
// main screen and a small question area, drawn in code, and the frames that
// show which part of it an input changes.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>
#include <vector>

namespace pm {

enum class SamplePicture {
  Haikei,  // im1_Haikei: the main screen
  T1,
  T2,
  T3,         // im1_t1..t3: the end-of-test banners (normal, personal best, new record)
  T4,         // im1_t4: the talk balloons of the world trip
  HaikeiB,    // im2_HaikeiB: a text question
  HaikeiS,    // im2_HaikeiS: a formula question
  HaikeiF,    // im2_HaikeiF: furigana above
  HaikeiFH,   // im2_HaikeiFH: furigana above and below
  HaikeiU,    // im2_HaikeiU: super- and subscripts with furigana
  HaikeiM,    // im2_HaikeiM: picture characters on the baseline
  HaikeiWEB,  // im2_HaikeiWEB: web-linked words
};

enum class SampleBrush { Clear, DiagonalCross, Arrow };

struct SampleFrame {
  int page = -1;  // 0: im1 (メイン画面), 1: im2 (問題表示), -1: no sample
  SamplePicture picture = SamplePicture::Haikei;
  std::vector<QRect> rects;
  SampleBrush brush = SampleBrush::Clear;
};

// The size of both sample pictures.
inline constexpr int kSampleWidth = 300;
inline constexpr int kSampleHeight = 176;

// The base picture of a page's sample, and every variant.
QImage DrawSamplePicture(SamplePicture picture);
// The same picture painted with `p` (a kSampleWidth x kSampleHeight device).
void PaintSamplePicture(QPainter& p, SamplePicture picture);
// The frame of an input; the states of cb1_18, cb2_15 and cb2_16 choose the
// frames of the furigana boxes.
SampleFrame SampleFrameFor(const std::string& control, bool cb1_18, bool cb2_15, bool cb2_16);
// The variant with the frame drawn on it (fuchsia pen 3 pixels wide).
QImage DrawSampleWithFrame(const SampleFrame& frame);

}  // namespace pm
