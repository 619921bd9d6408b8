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

// --- geometry --------------------------------------------------------------------

QRect TestTextEdit::ApplyMargins() {
  QTextFrameFormat format = Doc()->rootFrame()->frameFormat();
  format.setLeftMargin(indentLeft_);
  format.setRightMargin(indentLeft_);
  format.setTopMargin(indentTop_);
  format.setBottomMargin(0);
  Doc()->rootFrame()->setFrameFormat(format);
  return GetFormatRect();
}

QRect TestTextEdit::GetFormatRect() const {
  return QRect(QPoint(indentLeft_, indentTop_),
               QPoint(viewport()->width() - indentLeft_ - 1, viewport()->height() - 1));
}

void TestTextEdit::SetIndentLeft(int pixels) {
  indentLeft_ = pixels;
  ApplyMargins();
}

void TestTextEdit::SetIndentTop(int pixels) {
  indentTop_ = pixels;
  ApplyMargins();
}

void TestTextEdit::WithLayoutDeferred(const std::function<void()>& change) {
  if (deferring_) {
    change();
    return;
  }
  // The window lets go of the document and the document is given no page
  // size, so that nothing of it is laid out during the change; taken back,
  // it is laid out anew from the top, a part at a time while the window
  // idles (what is painted first).
  deferring_ = true;
  const QSizeF page = doc_->pageSize();
  setDocument(standIn_);
  doc_->setPageSize(QSizeF(0, 0));
  change();
  // Taking the document back gives it the page size of the view, and then
  // the one it had is given back; each page size given would lay out what
  // is shown anew. The document is laid out once, with its page size.
  doc_->setLayoutEnabled(false);
  setDocument(doc_);
  if (doc_->pageSize() != page) doc_->setPageSize(page);
  doc_->setLayoutEnabled(true);
  setUndoRedoEnabled(false);
  deferring_ = false;
}

namespace {
int DisplayLinesOf(const QTextBlock& b) { return std::max(b.layout() ? b.layout()->lineCount() : 0, 1); }
}  // namespace

void TestTextEdit::ForgetLinesFrom(int docPos) {
  if (blockFirstLines_.empty()) return;
  const int block = std::max(Doc()->findBlock(docPos).blockNumber(), 0);
  if (static_cast<std::size_t>(block) < blockFirstLines_.size())
    blockFirstLines_.resize(static_cast<std::size_t>(block));
}

int TestTextEdit::FirstLineOfBlock(const QTextBlock& block) const {
  // The lines of every block are known for a prefix of the blocks; a change
  // of width, font or margin lays every line out anew.
  const qreal width = Doc()->pageSize().width() - indentLeft_;
  if (width != linesWidth_ || Doc()->defaultFont() != linesFont_) {
    blockFirstLines_.clear();
    linesWidth_ = width;
    linesFont_ = Doc()->defaultFont();
  }
  const int n = block.blockNumber();
  if (n < 0) return 0;
  if (static_cast<std::size_t>(n) < blockFirstLines_.size())
    return blockFirstLines_[static_cast<std::size_t>(n)];
  // The document lays its blocks out in order: up to this one.
  (void)Doc()->documentLayout()->blockBoundingRect(block);
  QTextBlock b = Doc()->begin();
  int line = 0;
  if (!blockFirstLines_.empty()) {
    b = Doc()->findBlockByNumber(static_cast<int>(blockFirstLines_.size()) - 1);
    line = blockFirstLines_.back() + DisplayLinesOf(b);
    b = b.next();
  }
  for (; b.isValid() && blockFirstLines_.size() <= static_cast<std::size_t>(n); b = b.next()) {
    blockFirstLines_.push_back(line);
    line += DisplayLinesOf(b);
  }
  return blockFirstLines_[static_cast<std::size_t>(n)];
}

QTextBlock TestTextEdit::BlockOfLine(int line, int* inBlock) const {
  if (line < 0) return {};
  QTextBlock b = Doc()->begin();
  (void)FirstLineOfBlock(b);  // checks the width and font the lines were counted at
  if (!blockFirstLines_.empty() && line >= blockFirstLines_.front()) {
    const auto it = std::upper_bound(blockFirstLines_.begin(), blockFirstLines_.end(), line) - 1;
    b = Doc()->findBlockByNumber(static_cast<int>(it - blockFirstLines_.begin()));
  }
  for (; b.isValid(); b = b.next()) {
    const int first = FirstLineOfBlock(b);
    if (line < first + DisplayLinesOf(b)) {
      *inBlock = line - first;
      return b;
    }
  }
  return {};
}

int TestTextEdit::DisplayLineOfDoc(int docPos) const {
  QTextBlock block = Doc()->findBlock(docPos);
  if (!block.isValid()) {
    block = Doc()->lastBlock();
    return FirstLineOfBlock(block) + DisplayLinesOf(block) - 1;
  }
  const int first = FirstLineOfBlock(block);
  const QTextLine l = block.layout()->lineForTextPosition(docPos - block.position());
  return first + std::max(l.isValid() ? l.lineNumber() : 0, 0);
}

std::pair<int, int> TestTextEdit::LineGeometry(int line) const {
  int inBlock = 0;
  const QTextBlock b = BlockOfLine(line, &inBlock);
  if (!b.isValid()) return {-1, 0};
  const QTextLayout* layout = b.layout();
  const int top = static_cast<int>(layout->position().y());
  if (layout->lineCount() == 0) return {top, fontMetrics().height()};
  const QTextLine l = layout->lineAt(inBlock);
  return {top + static_cast<int>(l.y()), static_cast<int>(std::ceil(l.height()))};
}

int TestTextEdit::LineCount() const {
  const QTextBlock last = Doc()->lastBlock();
  return FirstLineOfBlock(last) + DisplayLinesOf(last);
}

int TestTextEdit::LaidOutLineCount() const {
  // The blocks the document has laid out (in order from the top), then one
  // line for each of the rest.
  (void)FirstLineOfBlock(Doc()->begin());
  QTextBlock b = Doc()->findBlockByNumber(static_cast<int>(blockFirstLines_.size()) - 1);
  int line = blockFirstLines_.back() + DisplayLinesOf(b);
  for (b = b.next(); b.isValid() && b.layout() && b.layout()->lineCount() > 0; b = b.next()) {
    blockFirstLines_.push_back(line);
    line += DisplayLinesOf(b);
  }
  return line + Doc()->blockCount() - static_cast<int>(blockFirstLines_.size());
}

int TestTextEdit::LineIndex(int line) const {
  int inBlock = 0;
  const QTextBlock block = BlockOfLine(line, &inBlock);
  if (!block.isValid()) return -1;
  const QTextLayout* layout = block.layout();
  const int start = layout && inBlock < layout->lineCount() ? layout->lineAt(inBlock).textStart() : 0;
  return CtrlPos(block.position() + start);
}

int TestTextEdit::LineFromChar(int pos) const { return DisplayLineOfDoc(DocPos(pos)); }

int TestTextEdit::CaretLine() const { return LineFromChar(SelStart()); }

int TestTextEdit::CaretColumn() const { return SelStart() - LineIndex(CaretLine()); }

void TestTextEdit::PosToColLine(int pos, int& column, int& line) const {
  line = LineFromChar(pos);
  column = pos - LineIndex(line);
}

int TestTextEdit::CharFromPos(int x, int y) const {
  return CtrlPos(cursorForPosition(QPoint(x, y)).position());
}

QPoint TestTextEdit::PosFromChar(int pos) const {
  QTextCursor c(Doc());
  c.setPosition(DocPos(std::clamp(pos, 0, TextLength())));
  return cursorRect(c).topLeft();
}

int TestTextEdit::FirstVisibleLine() const {
  // The first display line whose bottom is below the top of the view.
  const int scroll = verticalScrollBar()->value();
  QTextBlock b = Doc()->findBlock(cursorForPosition(QPoint(0, 0)).position());
  if (b.isValid() && b.previous().isValid()) b = b.previous();
  for (; b.isValid(); b = b.next()) {
    const int first = FirstLineOfBlock(b);
    const QTextLayout* layout = b.layout();
    const qreal top = layout->position().y();
    const int count = layout->lineCount();
    if (count == 0 && top + fontMetrics().height() > scroll) return first;
    for (int i = 0; i < count; ++i) {
      const QTextLine l = layout->lineAt(i);
      if (top + static_cast<int>(l.y()) + static_cast<int>(std::ceil(l.height())) > scroll) return first + i;
    }
  }
  return std::max(0, LineCount() - 1);
}

void TestTextEdit::ScrollToLine(int line) {
  std::pair<int, int> g = LineGeometry(std::max(line, 0));
  if (g.first < 0) g = LineGeometry(LineCount() - 1);
  if (g.first < 0) return;
  SetVScrollPos(g.first - indentTop_);
}

int TestTextEdit::GetVScrollPos() const { return verticalScrollBar()->value(); }

void TestTextEdit::SetVScrollPos(int pos) { verticalScrollBar()->setValue(pos); }

int TestTextEdit::CaretLineStart(bool atCr) const {
  const int start = LineStartFrom(SelStart());
  if (start == 0) return 0;
  return atCr ? start - 2 : start;
}

int TestTextEdit::LineEndFrom(int pos, bool atCr) const {
  pos = std::clamp(pos, 0, TextLength());
  QTextBlock block = Doc()->findBlock(DocPos(pos));
  int cr = CtrlPos(block.position() + block.length() - 1);
  if (pos > cr && block.next().isValid()) {
    // Between CR and LF: the next line's end.
    block = block.next();
    cr = CtrlPos(block.position() + block.length() - 1);
  }
  if (!block.next().isValid()) return TextLength();
  return atCr ? cr : cr + 2;
}

int TestTextEdit::CaretLineEnd(bool atCr) const { return LineEndFrom(SelStart(), atCr); }

void TestTextEdit::SaveCaretState() {
  // The scroll position brings the same first line back to the top, so the
  // lines need not be laid out to name it.
  caretState_.selStart = SelStart();
  caretState_.selLength = SelLength();
  caretState_.scroll = GetVScrollPos();
}

void TestTextEdit::RestoreCaretState(bool withLength) {
  SetSel(caretState_.selStart, withLength ? caretState_.selLength : 0);
  SetVScrollPos(caretState_.scroll);
}

void TestTextEdit::SaveView() {
  view_.selStart = SelStart();
  view_.selLength = SelLength();
  view_.firstLine = FirstVisibleLine();
  view_.scroll = GetVScrollPos();
}

void TestTextEdit::RestoreView(bool withLength) {
  SetSel(view_.selStart, withLength ? view_.selLength : 0);
  SetVScrollPos(view_.scroll);
}

int TestTextEdit::VisibleLineCount() const {
  const int height = std::max(1, fontMetrics().height());
  return GetFormatRect().height() / height;
}

}  // namespace pm
