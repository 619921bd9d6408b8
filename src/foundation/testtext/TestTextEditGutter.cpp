/*
 * Draws line-end arrows over the text and keeps an image of question labels and bookmark numbers
 * for the strip beside it. DrawNumbering drives the strip: it brings questionLines_ up to date,
 * sets numberingCycle_ and the counts from it, then paints NumberingBmp. The lookups by question
 * or position read that same state, so their answers are those of the last DrawNumbering. A
 * question takes numberingCycle_ counted lines, and line ordinals start at zero.
 */
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

#include "foundation/testtext/LooseText.h"
#include "foundation/testtext/QuestionMap.h"
#include "foundation/testtext/TestTextDocumentForm.h"
#include "foundation/testtext/TestTextEdit.h"

namespace pm {

using namespace documentform;

// --- painting ---------------------------------------------------------------------

namespace {
// A return arrow (CR) and a down arrow (lone LF) in a square of side s.
void DrawReturnArrow(QPainter& p, QPointF at, qreal s) {
  const qreal y = at.y() + s * 0.65;
  QPainterPath path;
  path.moveTo(at.x() + s * 0.85, at.y() + s * 0.1);
  path.lineTo(at.x() + s * 0.85, y);
  path.lineTo(at.x() + s * 0.15, y);
  path.moveTo(at.x() + s * 0.45, y - s * 0.3);
  path.lineTo(at.x() + s * 0.15, y);
  path.lineTo(at.x() + s * 0.45, y + s * 0.3);
  p.drawPath(path);
}
void DrawDownArrow(QPainter& p, QPointF at, qreal s) {
  const qreal x = at.x() + s * 0.5;
  QPainterPath path;
  path.moveTo(x, at.y() + s * 0.05);
  path.lineTo(x, at.y() + s * 0.9);
  path.moveTo(x - s * 0.3, at.y() + s * 0.6);
  path.lineTo(x, at.y() + s * 0.9);
  path.lineTo(x + s * 0.3, at.y() + s * 0.6);
  p.drawPath(path);
}
}  // namespace

void TestTextEdit::DrawLineEndMarks(QPainter& p) {
  if (!StrColor.ColorCREnabled) return;
  const QFontMetrics fm(font());
  const qreal side = std::max(4, fm.horizontalAdvance(QStringLiteral("□")) - 2);
  p.setRenderHint(QPainter::Antialiasing);
  // The pen grows with the arrow but stays at least one pixel wide: a side of 14 gives 1.4.
  p.setPen(QPen(StrColor.ColorCR, std::max(1.0, side / 10.0)));
  const int selFrom = textCursor().selectionStart();
  const int selTo = textCursor().selectionEnd();
  // The rectangle is that of a cursor standing just before docPos, in viewport coordinates, so the
  // arrow begins where the visible text of the line stops. Selected line ends get no arrow.
  auto mark = [&](int docPos, bool cr) {
    if (docPos >= selFrom && docPos < selTo) return;
    QTextCursor c(Doc());
    c.setPosition(docPos);
    const QRect r = cursorRect(c);
    const QPointF at(r.x() + 1, r.y() + std::max(0.0, (r.height() - side) / 2) + 1);
    if (cr)
      DrawReturnArrow(p, at, side);
    else
      DrawDownArrow(p, at, side);
  };
  const int top = verticalScrollBar()->value();
  const int bottom = top + viewport()->height();
  // Starting at the block under the top left corner and stopping below the view keeps the cost to
  // the visible blocks. Block rectangles are in document coordinates, hence the comparison with
  // the scroll value rather than with the viewport height alone.
  QTextBlock b = Doc()->findBlock(cursorForPosition(QPoint(0, 0)).position());
  for (; b.isValid(); b = b.next()) {
    const QRectF box = Doc()->documentLayout()->blockBoundingRect(b);
    if (box.top() > bottom) break;
    const QString text = b.text();
    for (int i = 0; i < text.size(); ++i)
      if (text[i] == kLoneLf) mark(b.position() + i, false);
    // A block's length includes its paragraph break, so the last position in it is the break
    // itself. The final block has no line end to show.
    if (b.next().isValid()) mark(b.position() + b.length() - 1, true);
  }
}

// The base class paints first, so that the arrows lie over the text. The painter is ended before
// the signal because a widget takes only one active painter at a time, and a slot may want its
// own.
void TestTextEdit::paintEvent(QPaintEvent* e) {
  QTextEdit::paintEvent(e);
  QPainter p(viewport());
  DrawLineEndMarks(p);
  p.end();
  emit OnPaint();
}

// --- question-number gutter -----------------------------------------------------------

void TestTextEdit::SetNumbering(bool on) {
  numbering_ = on;
  if (on) {
    PrepareNumbering();
    DrawNumbering();
  }
}

void TestTextEdit::PrepareNumbering() {
  const QFont f = font();
  // A font sized in pixels reports a point size of -1, so it is converted: 16 pixels at 96 dpi are
  // 12 points.
  const qreal points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY();
  // The extra height is an even number of pixels: 12 points give 2.4, rounded to 2, so 4 pixels
  // are added.
  GutterLineHeight = static_cast<int>(std::nearbyint(points / 5.0)) * 2 + QFontMetrics(f).height();
}

int TestTextEdit::NumberingWidth() const {
  if (!numbering_) return indentLeft_;
  QFont bold = font();
  bold.setBold(true);
  // Adding 100 reserves at least three digits, so the strip keeps its width while questions are
  // added: 7 questions measure "(107)", 12 measure "(112)". Bold is measured because the labels
  // are painted bold.
  const QString widest = QStringLiteral("(%1)").arg(std::abs(QuestionCount) + 100);
  return std::max(indentLeft_, QFontMetrics(bold).horizontalAdvance(widest) + indentLeft_);
}

void TestTextEdit::ClearNumberingBmp() {
  if (!NumberingBmp.isNull()) NumberingBmp.fill(NumberingColor);
}

void TestTextEdit::TakeQuestionLines() {
  // Only the lines changed since the last map are scanned again.
  if (linesWhole_) {
    questionLines_.Rebuild(text_);
    linesWhole_ = false;
  } else if (dirtyFrom_ >= 0) {
    questionLines_.Update(text_, dirtyFrom_, dirtyTo_, dirtyDelta_);
  } else {
    return;
  }
  linesScanned_ += questionLines_.scannedLines();
  // The pending range is spent in both cases, as a rebuild covers it too; left standing, its shift
  // would be applied a second time.
  dirtyFrom_ = dirtyTo_ = -1;
  dirtyDelta_ = 0;
}

// The order matters: the counts need the fresh line map and the cycle, and the strip's width
// depends on QuestionCount.
void TestTextEdit::DrawNumbering(int) {
  viewport()->update();
  TakeQuestionLines();
  numberingCycle_ = TestVersion == 0 ? 5 : 1;
  mapped_ = !text_.isEmpty();
  CountedLineCount = mapped_ ? questionLines_.countedLineCount() : 0;
  // Rounds up, so an unfinished last question counts: 11 counted lines in a cycle of 5 give (11 +
  // 4) / 5 = 3.
  QuestionCount = (CountedLineCount + numberingCycle_ - 1) / numberingCycle_;
  PaintNumberingStrip();
}

// Counted lines give a positive question number, the others zero or a negative one. With a cycle
// of 5, ordinal 7 gives 2 when counted and -2 when not; an uncounted line with ordinal 0 gives 0.
int TestTextEdit::EntryOf(std::size_t line) const {
  const QuestionLines::Line& l = questionLines_.lines()[line];
  if (l.counted) return l.ordinal / numberingCycle_ + 1;
  return -((l.ordinal + numberingCycle_ - 1) / numberingCycle_);
}

QString TestTextEdit::LabelOf(std::size_t span) const {
  static const QString kRoles[] = {QString(), QStringLiteral("解答"), QStringLiteral("画像"),
                                   QStringLiteral("音声"), QString()};
  const QuestionLines::Line& l = questionLines_.lines()[span];
  if (!l.counted) return {};
  const int role = l.ordinal % numberingCycle_;
  // With a cycle of 5, ordinal 10 is labelled "(3)" and ordinal 12 takes the word for role 2; role
  // 4 has an empty label. With a cycle of 1 every counted line shows its number.
  return role == 0 ? QStringLiteral("(%1)").arg(l.ordinal / numberingCycle_ + 1) : kRoles[role];
}

void TestTextEdit::SpanLines(std::size_t i, int& next, int& first, int& last) const {
  // A lone LF ends a question line but not a display line: such a line
  // shares the display line where the one before it ended.
  const auto& lines = questionLines_.lines();
  last = DisplayLineOfDoc(DocPos(lines[i].end));
  next = i == 0 ? 0 : DisplayLineOfDoc(DocPos(lines[i - 1].end)) + 1;
  first = last < next ? next - 1 : next;
}

std::size_t TestTextEdit::SpanAt(int pos) const { return questionLines_.LineAt(pos); }

// The result is negative or zero on an uncounted line, and role then stays 0, as it also does for
// a question's first line.
int TestTextEdit::QuestionAt(int pos, int* role) const {
  if (role) *role = 0;
  if (!mapped_) return 0;
  const std::size_t line = SpanAt(pos);
  const QuestionLines::Line& l = questionLines_.lines()[line];
  if (role && l.counted) *role = l.ordinal % numberingCycle_;
  return EntryOf(line);
}

int TestTextEdit::QuestionDisplayLine(int question) const {
  if (!mapped_ || question < 1 || question > QuestionCount) return -1;
  // The range check above keeps this ordinal below CountedLineCount: with 11 lines in a cycle of
  // 5, question 3 starts at ordinal 10.
  const std::size_t from = questionLines_.CountedLine((question - 1) * numberingCycle_);
  for (std::size_t i = from; i < questionLines_.lines().size() && std::abs(EntryOf(i)) == question; ++i) {
    if (EntryOf(i) != question) continue;
    int next = 0, first = 0, last = 0;
    SpanLines(i, next, first, last);
    // Lines that only share an earlier display line are passed over, so a question made up of such
    // lines alone ends in -1.
    if (next <= last) return next;
  }
  return -1;
}

int TestTextEdit::QuestionTop(int question) const {
  if (!mapped_ || question < 1 || question > QuestionCount) return -1;
  // A question out of view is not laid out to find it.
  const std::size_t span = questionLines_.CountedLine((question - 1) * numberingCycle_);
  const auto& lines = questionLines_.lines();
  const int viewFirst = CtrlPos(cursorForPosition(QPoint(0, 0)).position());
  const int viewLast =
      CtrlPos(cursorForPosition(QPoint(viewport()->width(), viewport()->height())).position());
  // A line starts where the one before it ends, so this compares its whole extent with the
  // positions at the view's corners.
  if (lines[span].end < viewFirst || (span > 0 && lines[span - 1].end > viewLast)) return -1;
  int next = 0, first = 0, last = 0;
  SpanLines(span, next, first, last);
  const auto [top, h] = LineGeometry(first);
  if (top < 0) return -1;
  QFont bold = font();
  bold.setBold(true);
  return top + (h - QFontMetrics(bold).height()) / 2;
}

namespace {
QuestionMap WholeQuestionMap(const QString& text, int version, const std::function<int(int)>& displayLineOf,
                             int lineCount) {
  return BuildQuestionMap(text, version, displayLineOf, lineCount);
}
}  // namespace

// Builds a separate map from the whole text on each call, so it does not depend on DrawNumbering
// having run.
std::vector<int> TestTextEdit::DisplayLineQuestions() const {
  return WholeQuestionMap(
             Text(), TestVersion, [this](int pos) { return LineFromChar(pos); }, LineCount())
      .questionOfLine;
}

std::vector<QString> TestTextEdit::DisplayLineLabels() const {
  return WholeQuestionMap(
             Text(), TestVersion, [this](int pos) { return LineFromChar(pos); }, LineCount())
      .labels;
}

// Compares scroll position and size only; a change of text or bookmarks does not show here.
bool TestTextEdit::NumberingStripCurrent() const {
  return !NumberingBmp.isNull() && NumberingTop == GetVScrollPos() &&
         NumberingBmp.height() == std::max(1, viewport()->height()) &&
         NumberingBmp.width() == std::max(1, NumberingWidth());
}

void TestTextEdit::PaintNumberingStrip() {
  // Only the strip beside the view is drawn, from the lines in view: a
  // picture as high as a long test's text would take gigabytes, and its
  // lines need not be laid out.
  NumberingTop = GetVScrollPos();
  const int height = std::max(1, viewport()->height());
  NumberingBmp = QImage(std::max(1, NumberingWidth()), height, QImage::Format_RGB32);
  NumberingBmp.fill(NumberingColor);
  QPainter p(&NumberingBmp);
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(palette().color(QPalette::Text));
  const QFontMetrics fm(bold);
  const int bottom = NumberingTop + height;
  const int firstVisible = FirstVisibleLine();
  const int firstPos = std::max(LineIndex(firstVisible), 0);
  // An empty document still counts one character, its closing paragraph break.
  if (mapped_ && Doc()->characterCount() > 1) {
    // A later question line that shares a display line takes its label.
    std::vector<std::pair<int, QString>> labels;  // display line, label
    for (std::size_t i = SpanAt(firstPos); i < questionLines_.lines().size(); ++i) {
      int next = 0, first = 0, last = 0;
      SpanLines(i, next, first, last);
      // A line that begins above the view gets no label, even if its end is visible.
      if (first < firstVisible) continue;
      if (LineGeometry(first).first >= bottom) break;
      if (!questionLines_.lines()[i].counted) continue;
      if (!labels.empty() && labels.back().first == first)
        labels.back().second = LabelOf(i);
      else
        labels.emplace_back(first, LabelOf(i));
    }
    // Drawing waits until the list is complete, since a label already painted could not be
    // replaced. An empty label also replaces an earlier one, leaving that display line bare.
    for (const auto& [line, label] : labels) {
      if (label.isEmpty()) continue;
      const auto [top, h] = LineGeometry(line);
      // Text is drawn from its baseline, hence the ascent, and scroll is taken off to reach image
      // coordinates: top 200, line height 20, font height 16, scroll 150 and ascent 12 give 64.
      p.drawText(indentLeft_, top + (h - fm.height()) / 2 - NumberingTop + fm.ascent(), label);
    }
  }
  // Bookmark numbers in teal beside their lines.
  QFont small = font();
  // Pixel-sized fonts have no point size and fall back to 12, which is also the upper limit.
  const qreal points = small.pointSizeF() > 0 ? small.pointSizeF() : 12;
  small.setPointSizeF(std::min<qreal>(12, points));
  p.setFont(small);
  p.setPen(QColor(0, 128, 128));
  const QFontMetrics sm(small);
  const int lastPos =
      CtrlPos(cursorForPosition(QPoint(viewport()->width(), viewport()->height())).position());
  const auto& bookmarks = ring_.Bookmarks();
  for (std::size_t n = 0; n < bookmarks.size(); ++n) {
    if (!bookmarks[n].IsSet() || bookmarks[n].position < firstPos || bookmarks[n].position > lastPos + 2)
      continue;
    const auto [top, h] = LineGeometry(LineFromChar(bookmarks[n].position));
    if (top < 0) continue;
    // The number shown is the bookmark's index, so the first one is 0.
    p.drawText(1, top + 1 - NumberingTop + sm.ascent(), QString::number(n));
  }
}

}  // namespace pm
