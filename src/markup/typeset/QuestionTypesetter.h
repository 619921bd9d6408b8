#pragma once
// The question typesetter: lays a question text in display form out as
// school mathematics and Japanese text, and paints it.
//
// It works on the shared token list (CalcToken, markup/calc/CalcToken.h): the layout
// fills each token's Left, Top, FontSize, Width, Height, line (Baseline) and
// frame style (Flag), and inserts tokens of its own (line breaks, split
// markers of answer frames and readings). Geometry is in pixels of the
// question bitmap; sizes are font points measured at 96 dpi (TypesetCanvas).
//
// What it does not do: prepare the question (answer brackets, hints, choice
// lists; see ChoiceLists.h and the question display), load or place the side
// picture (the caller sets LineStartX and sidePicture), or own the bitmap's
// size (the caller sizes QuestionBitmap; the layout only makes it taller).
//
// One typesetter stands for the typesetter state of the main window: a
// question is laid out by setting the state, then calling LayoutQuestionText
// for the question text and again for the explanation part below it.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "markup/calc/CalcToken.h"
#include "markup/calc/GapTokenList.h"
#include "markup/typeset/TypesetCanvas.h"

namespace pm {

// Settings of section "問題表示" that the typesetter reads.
struct TypesetSettings {
  int subSupRatio = 50;            // "上付下付のサイズ割合" (percent)
  int readingRatio = 40;           // "ふりがなのサイズ割合" (percent)
  int lineGapRatio = 50;           // "行間率" (percent)
  bool readingNoOverlap = false;   // "ふりがなが後続本文と重ならないようにする"
  int pictureCharBaseline = 2;     // "画像文字のベースライン": 1 top, 2 middle, 3 bottom
  std::string lineStartForbidden;  // "行頭禁止文字"
  std::string lineEndForbidden;    // "行末禁止文字"
  QString formulaFontName = QStringLiteral("ＭＳ Ｐゴシック");  // "数式フォント名"
  QColor questionColor = Qt::black;                             // "問題文字色"
  QColor answerColor = Qt::red;                                 // "解答の色"
  QColor explanationColor = Qt::blue;                           // "解説文の色"
  QColor backgroundColor = Qt::white;                           // "背景色"
  bool webLinkDisplay = true;                                   // "ウェブ連動表示"
  bool printNumbering = false;                                  // print setting "連番を付ける"
  // Of the loaded test: the forced half-width characters (`ForcedHalfWidthChars`)
  // and whether its calculation characters are switched off (`CalcOff`).
  std::string forcedHalfWidthChars;
  bool calcOff = false;
};

// Where the laid-out text goes (`OutputTarget`).
enum class OutputTarget : unsigned char { QuestionView = 0, ConvertedBitmap = 1, Printer = 2 };

// One answer frame or web-link span: the first part on the first line (open
// at the right when the span runs on), the last part on the last line. A
// middle line of a span is an extra record after the frames themselves: its
// Left* fields give the segment and RightStartX the frame it belongs to.
struct AnswerFrame {
  int LeftX = -1;
  int LeftTop = -1;
  int LeftEndX = -1;
  int LeftBottom = -1;
  int RightStartX = -1;
  int RightTop = -1;
  int RightX = -1;
  int RightBottom = -1;
};

// One loaded picture character (`PictureChar`): the name as written, the picture
// and where it was last painted (for a click on the question view).
struct PictureChar {
  std::string name;
  QImage picture;
  QRect area;
};

// The side picture of the question or explanation, as the picture placement
// left it: the text beside it starts at LineStartX; below its bottom it goes
// on at full width.
struct SidePicture {
  bool named = false;  // the current picture has a name
  int placement = 0;   // 0 = the default placement beside the text
  int bottom = 0;      // bottom edge on the bitmap
};

// The colour with each of red, green and blue raised to at least 0xB0.
QColor PaleColor(const QColor& color);

// Picture loader for picture characters: the picture of a name as written in
// the question (already stripped of quotes), or a null image.
using PictureCharLoader = std::function<QImage(const std::string& name)>;

class QuestionTypesetter {
 public:
  QuestionTypesetter();

  // --- State the caller sets before a question (names of the main window).
  TypesetSettings settings;
  QImage QuestionBitmap;                               // sized by the caller; made taller when needed
  QString fontName = QStringLiteral("ＭＳ ゴシック");  // font of the bitmap's canvas
  int fontSize = 24;                                   // size of the bitmap's canvas
  int SideMargin = 20;
  int TopMargin = 20;
  int LineStartX = 20;
  int NextLineTop = 20;
  int DisplayFormat = 1;     // 1 sentence display, 2 formula display
  int QuestionFontSize = 0;  // the test's font size (0 = none)
  OutputTarget outputTarget = OutputTarget::QuestionView;
  bool itemPageShown = false;  // the item page breaks lines like sentences
  bool centringSuppressed = false;
  // Lay out only: the tokens get their places (and the strokes' corrections
  // of them) but nothing is painted and QuestionBitmap keeps its size; for
  // callers that paint the tokens themselves elsewhere (printed pages).
  bool layoutOnly = false;
  SidePicture sidePicture;
  PictureCharLoader pictureLoader;
  std::vector<PictureChar> PictureChars;  // emptied by the caller before each question

  // Answer frames: the caller sizes AnswerFrames to AnswerFrameCount records
  // (PrepareAnswerFrames) and fills AnswerFrameParts; the layout computes them.
  int AnswerFrameCount = 0;
  std::vector<AnswerFrame> AnswerFrames;
  std::vector<int> AnswerFrameHeights;
  std::vector<std::pair<int, int>> AnswerFrameParts;
  int CurrentAnswerPart = 0;
  int FrameInset = 3;
  int WebLinkCount = 0;
  std::vector<AnswerFrame> WebLinkSpans;
  std::vector<int> WebLinkHeights;
  int WebLinkSpanIndex = 0;

  // Resets the frame and span records for `frames` frames and `links` spans.
  void PrepareAnswerFrames(int frames, int links);

  // --- Layout and painting.

  // Lays out and paints one text in display form on QuestionBitmap below
  // what is already there (from NextLineTop). `textColor` is the colour of
  // plain text, `highlight` turns the answer colour on between 0x03 and 0x04,
  // `background` fills any area added to the bitmap. A text beyond the
  // bounds of TypesetLimits.h (length, formula marks, nesting, the bitmap's
  // height) throws TypesetLimitError, QuestionBitmap as large as it was.
  void LayoutQuestionText(const std::string& text, const QColor& textColor, bool highlight,
                          const QColor& background);

  // The two halves of LayoutQuestionText, for callers that paint elsewhere:
  // LayoutText leaves the laid-out tokens in Tokens; PaintText paints them
  // (and the frames' records) on QuestionBitmap.
  void LayoutText(const std::string& text);
  void LayoutTokens();  // lays out Tokens as it stands
  void PaintText(const QColor& textColor, bool highlight);
  // Paints the laid-out tokens and their strokes on any canvas (a printer
  // page, a preview): what PaintText draws, without touching the records.
  void PaintText(QPainter& painter, const QColor& textColor, bool highlight);

  // Paints roots, fraction bars and parentheses of Tokens from TokenIndex.
  bool PaintTokenList(QPainter& painter);

  void ComputeAnswerFrames();
  void ComputeWebLinkSpans();
  void DrawAnswerFrames();
  void DrawAnswerFrames(QPainter& painter);
  void DrawWebLinkUnderlines();
  void DrawWebLinkUnderlines(QPainter& painter);

  // The token list of the last layout, and the cursor of the passes.
  pm::TokenList Tokens;
  int TokenIndex = 0;
  int ReadingGap = 0;
  int LayoutRestartIndex = 0;

  // Width of a token as the layout measures it, at the canvas size.
  int MeasureToken(const std::string& text, int kind);
  TypesetCanvas& canvas() { return canvas_; }

 private:
  // Horizontal pass and its helpers (TypesetHorizontal.cpp).
  void ParseInlineMarkup(int& line, int startX, int context, int groupFontSize, int& offset);
  // The steps of ParseInlineMarkup, on the state of one level.
  struct InlineLevel;
  bool AfterBreak(int i);
  void BreakBefore(InlineLevel& level, int at);
  void BreakBeforeOverflowingGroup(InlineLevel& level, int opener);
  void LayOutLineBreak(InlineLevel& level, int i);
  void PlaceLeftEdge(InlineLevel& level, int i);
  void CloseLevel(InlineLevel& level, int i);
  void LayOutScriptGroup(InlineLevel& level, int i);
  void LayOutRootGroup(InlineLevel& level, int i);
  void LayOutNumerator(InlineLevel& level, int i);
  void LayOutDenominator(InlineLevel& level, int i);
  void LayOutReading(InlineLevel& level, int i);
  void LayOutPlainToken(InlineLevel& level, int i);
  void BreakLineIfFull(InlineLevel& level, int i);
  void LayoutPictureChar(CalcToken& token, int groupFontSize);
  bool IsLineStartForbidden(const CalcToken& token) const;
  bool IsLineEndForbidden(const CalcToken& token) const;
  int InsertBreak(int at, int context, int line);
  void CopyTokenPlace(int destination, int source, int lineIncrement);
  int MarkerFlag(int context) const;

  // Passes over the laid-out list (TypesetPasses.cpp).
  void SplitFuriganaAtBreaks();
  void SplitAnswerSpansAtBreaks();
  void FitAnswerSpanHeights();
  void PlaceFormulaParts(int baseline);
  int PlaceUpperReading(int opener, int baseOpen, int baseline);
  int PlaceLowerReading(int opener, int baseOpen, int upperOpen, int baseline);
  void PlaceLines();
  void RestartBelowPicture(int firstTokenAfterLine);

  void PaintTokens(QPainter& painter, const QColor& textColor, bool highlight);
  void DrawTextToken(QPainter& painter, const CalcToken& token);
  void ComputeSpans(bool webLinks);

  TypesetCanvas canvas_;
  pm::GapTokenList tokens_;       // Tokens while the horizontal pass runs
  pm::TokenList originalTokens_;  // the list as built, for a pass below a picture
  int lineCounter_ = 0;
  int nesting_ = 0;  // the depth of the recursive walk running (TypesetNestingGuard)
  struct ReadingEnd {
    int line = -1;
    int end = 0;
  };
  ReadingEnd lastUpper_, lastLower_;
};

}  // namespace pm
