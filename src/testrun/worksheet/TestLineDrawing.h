#pragma once
// One converted question line drawn into a picture cropped to what it holds:
// at screen scale for the talk balloons, or at printer scale for worksheets.
// The layout is the question typesetter's; the preparation turns answer
// brackets into empty frames (answers hidden) or highlighted answers, builds
// choice lists and word groups, and splits off the explanation part.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "markup/LoadedTest.h"
#include "markup/typeset/QuestionTypesetter.h"

namespace pm {

// The balloon record: the target picture and how to draw into it.
struct BalloonPicture {
  QImage Bitmap;
  int Width = 0;  // size of the drawing area
  int Height = 0;
  int Margin = 0;  // not used here
  QColor PenColor = Qt::black;
  QColor BrushColor = Qt::white;  // also the background
  int FontSize = 12;
  QString FontName = QStringLiteral("ＭＳ ゴシック");
  bool Flag = false;  // the highlight flag of the layout
  int Frame = 0;      // the trip's main chatter balloon: first image of the child beside it
};

// The printer's resolution and scale setting.
struct PrinterScale {
  int dpiX = 96;
  int dpiY = 96;
  int scalePercent = 100;
};

// What the drawing reads besides the line: the typesetter (the display state
// it overwrites), the loaded test's display values, the material folder and
// the picture limits.
struct TestLineEnvironment {
  QuestionTypesetter* typesetter = nullptr;
  const LoadedTest* test = nullptr;
  std::string materialFolder;                // "テスト素材"; pictures in its "画像"
  std::string explanationMark = "【解説】";  // "解説マーク"
  std::string memoriseMark = "【暗記】";     // "暗記マーク"
  int pictureMaxWidth = 400;                 // largest picture width and height (screen pixels)
  int pictureMaxHeight = 300;
  int picturePercent = 0;            // every picture at this percentage; 0: by the limits
  std::function<int(int n)> random;  // draws of choices and word groups
};

// What one call leaves for a page: every laid-out token of the call, the
// answer frames of the question part, the pictures and the crop.
struct DrawnTestLine {
  TokenList tokens;
  int answerFrameCount = 0;
  std::vector<AnswerFrame> answerFrames;  // frames, then the middle pieces
  std::vector<std::pair<int, int>> answerFrameParts;
  QString pictureFiles[2];  // question and explanation picture (paths), empty when none
  QRect pictureAreas[2];
  QRect box;          // the bounding box on the typesetter's bitmap
  int regionTop = 0;  // where the crop starts on that bitmap
  int height = 0;     // the cropped picture's height
  bool empty = true;  // nothing was laid out (an explanation part without text)
};

// The scale of printer dots to screen pixels: (dpi × 100 ÷ scale, integer
// division) ÷ 96.
double PrintScale(int dpi, int scalePercent);

// Draws the line: the question part, or with explanationPart the
// explanation below its mark. hideAnswers puts every answer behind an empty
// frame (a typing question gets the framed line "下の本文をタイプして下さい。").
DrawnTestLine DrawTestLine(BalloonPicture& balloon, const std::string& line, bool hideAnswers,
                           bool explanationPart, bool printing, TestLineEnvironment& env,
                           const PrinterScale& printer = {});

// Draws the random values of a line that keeps its "{RND" brackets and
// computes the calculations that use them; a line without them stays as it
// is. Drawing a line expands them itself, each call afresh; a caller that
// draws one line several times (a test and its answer sheet) expands it
// once beforehand so that every drawing shows the same numbers.
void ExpandRandomValues(std::string& line, const TestLineEnvironment& env);

// The explanation part of a converted line ("{解説}" or "{暗記}" on), empty
// when there is none.
std::string ExplanationPartOf(const std::string& line);

}  // namespace pm
