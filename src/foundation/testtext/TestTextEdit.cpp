#include "foundation/testtext/TestTextEdit.h"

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

namespace pm {
namespace {

// In the document a CR LF is a paragraph break and a lone LF this character
// (one that CP932 has not, so no typed character is ever taken for it).
constexpr QChar kParagraph(0x2029);
constexpr QChar kLoneLf(0x2003);

// The control's text (CR LF, lone LF) in the document's form, for inserting:
// a CR LF or a lone CR is a paragraph break ('\n' as inserted), a lone LF
// the stand-in character. One walk, as a large text is set.
QString ToDocument(const QString& text) {
  const qsizetype size = text.size();
  QString s(size, Qt::Uninitialized);
  const QChar* c = text.constData();
  QChar* out = s.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < size; ++i) {
    if (c[i] == QLatin1Char('\r')) {
      out[n++] = QLatin1Char('\n');
      if (i + 1 < size && c[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c[i] == QLatin1Char('\n')) {
      out[n++] = kLoneLf;
    } else if (c[i] == kParagraph) {
      out[n++] = QLatin1Char('\n');
    } else {
      out[n++] = c[i];
    }
  }
  s.truncate(n);
  return s;
}

// Text as it enters the control: CP932 characters only, a lone CR as CR LF.
QString Entering(const QString& text) {
  QString kept = KeepCp932Characters(text);
  const qsizetype size = kept.size();
  const QChar* c = kept.constData();
  const auto loneCrAt = [c, size](qsizetype i) {
    return c[i] == QLatin1Char('\r') && (i + 1 == size || c[i + 1] != QLatin1Char('\n'));
  };
  qsizetype loneCr = 0;
  for (qsizetype i = 0; i < size; ++i) loneCr += loneCrAt(i);
  if (loneCr == 0) return kept;
  QString s(size + loneCr, Qt::Uninitialized);
  QChar* out = s.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < size; ++i) {
    out[n++] = c[i];
    if (loneCrAt(i)) out[n++] = QLatin1Char('\n');
  }
  return s;
}

// Dropped or copied files (their names also come as text).
bool HoldsFiles(const QMimeData* data) {
  if (!data->hasUrls()) return false;
  const QList<QUrl> urls = data->urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

constexpr std::array<const char16_t*, 20> kFunctionMarkNames = {
    u"必答",   u"順不同",   u"ヒント",     u"RND", u"CAL", u"RET",    u"解説", u"暗記", u"PIC", u"SND",
    u"誕生日", u"並べ替え", u"タイピング", u"B",   u"/B",  u"文字列", u"現在", u"年齢", u"WEB", u"/WEB"};

}  // namespace

TestTextEdit::TestTextEdit(QWidget* parent) : QTextEdit(parent), ring_(*this) {
  // The control's own document, held by the control itself, so that the
  // window may let go of it for a while (see WithLayoutDeferred).
  doc_ = document();
  doc_->setParent(this);
  standIn_ = new QTextDocument(this);
  setUndoRedoEnabled(false);
  setAcceptRichText(false);
  Doc()->setDocumentMargin(0);
  // Every line runs left to right (CP932 has no right-to-left letter): told
  // once, so that the layout does not read each line's text to find its
  // direction whenever a change moves the lines below it.
  QTextOption option = Doc()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  Doc()->setDefaultTextOption(option);
  ApplyMargins();
  NumberingColor = palette().color(QPalette::Base);
  connect(Doc(), &QTextDocument::contentsChanged, this, [this] {
    if (!muted_) emit OnChange();
  });
  connect(Doc(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
    ForgetLinesFrom(from);
    TakeDocumentChange(from, removed, added);
  });
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    if (muted_) return;
    emit OnSelectionChange();
    emit OnPaint();
  });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { lastVAction_ = action; });
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
    emit OnScroll(lastVAction_, value);
    lastVAction_ = 0;
  });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { lastHAction_ = action; });
  connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
    emit OnScrollH(lastHAction_, value);
    lastHAction_ = 0;
  });
}

TestTextEdit::~TestTextEdit() = default;

// --- positions -----------------------------------------------------------------

int TestTextEdit::DocPos(int pos, bool roundUp) const {
  const QTextDocument* doc = Doc();
  int lo = 0;
  int hi = doc->blockCount() - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (doc->findBlockByNumber(mid).position() + mid <= pos)
      lo = mid;
    else
      hi = mid - 1;
  }
  const QTextBlock block = doc->findBlockByNumber(lo);
  const int blockEnd = block.position() + block.length() - 1;
  // A position between the CR and the LF of a line end: the end of a range
  // takes the whole line end, a start none of it.
  if (pos - lo > blockEnd && roundUp && block.next().isValid()) return blockEnd + 1;
  return std::clamp(pos - lo, block.position(), blockEnd);
}

int TestTextEdit::CtrlPos(int docPos) const {
  return docPos + std::max(0, Doc()->findBlock(docPos).blockNumber());
}

namespace {
// The document's raw text in the control's form.
QString FromDocument(QString raw) {
  raw.replace(kParagraph, QStringLiteral("\r\n"));
  raw.replace(kLoneLf, QLatin1Char('\n'));
  return raw;
}
}  // namespace

QString TestTextEdit::DocRaw(int from, int count) const {
  QString s;
  if (count <= 0) return s;
  s.reserve(count);
  if (count <= 64) {
    for (int i = 0; i < count; ++i) s += Doc()->characterAt(from + i);
    return s;
  }
  for (QTextBlock b = Doc()->findBlock(from); b.isValid() && s.size() < count; b = b.next()) {
    const int inBlock = std::max(0, from - b.position());
    s += b.text().mid(inBlock, count - s.size());
    if (s.size() < count) s += kParagraph;
  }
  return s;
}

void TestTextEdit::AppendFormatRuns(int from, int to, QList<FormatRun>& runs) const {
  for (QTextBlock b = Doc()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
    // A text position is the document's plus the line ends (CR LF) before it.
    const int shift = b.blockNumber();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int start = std::max(f.position(), from);
      const int end = std::min(f.position() + f.length(), to);
      if (start >= end) continue;
      const QTextCharFormat format = f.charFormat();
      const bool bold = format.fontWeight() >= QFont::Bold;
      const bool coloured = format.hasProperty(QTextFormat::ForegroundBrush);
      if (!bold && !coloured) continue;
      const FormatRun run{start + shift, end - start, bold,
                          coloured ? format.foreground().color().rgb() & 0xFFFFFFu : 0u};
      FormatRun* last = runs.isEmpty() ? nullptr : &runs.last();
      if (last && last->start + last->length == run.start && last->bold == run.bold && last->rgb == run.rgb)
        last->length += run.length;
      else
        runs.push_back(run);
    }
  }
}

void TestTextEdit::TakeFormatRuns(int at, int oldEnd, int delta, int from, int added) {
  // The runs the change touched ([at, oldEnd) of the text before it) are
  // cut there, the document's runs of the changed characters put between,
  // and the runs after it moved.
  const auto touched = std::partition_point(runs_.cbegin(), runs_.cend(),
                                            [at](const FormatRun& r) { return r.start + r.length <= at; });
  auto after = touched;
  while (after != runs_.cend() && after->start < oldEnd) ++after;
  const qsizetype first = touched - runs_.cbegin();
  const qsizetype last = after - runs_.cbegin();
  QList<FormatRun> fresh;
  if (first < last && runs_[first].start < at) {
    FormatRun left = runs_[first];
    left.length = at - left.start;
    fresh.push_back(left);
  }
  AppendFormatRuns(from, from + added, fresh);
  if (first < last && runs_[last - 1].start + runs_[last - 1].length > oldEnd) {
    FormatRun right = runs_[last - 1];
    right.length = right.start + right.length - oldEnd;
    right.start = oldEnd + delta;
    FormatRun* prior = fresh.isEmpty() ? nullptr : &fresh.last();
    if (prior && prior->start + prior->length == right.start && prior->bold == right.bold &&
        prior->rgb == right.rgb)
      prior->length += right.length;
    else
      fresh.push_back(right);
  }
  if (delta != 0)
    for (qsizetype i = last; i < runs_.size(); ++i) runs_[i].start += delta;
  if (last - first == fresh.size()) {
    std::copy(fresh.cbegin(), fresh.cend(), runs_.begin() + first);
  } else {
    runs_.remove(first, last - first);
    runs_.insert(first, fresh.size(), FormatRun{});
    std::copy(fresh.cbegin(), fresh.cend(), runs_.begin() + first);
  }
}

void TestTextEdit::ReadWholeText() {
  runs_.clear();
  const int docLength = Doc()->characterCount() - 1;
  std::optional<SettingText> setting = std::exchange(setting_, std::nullopt);
  if (setting && setting->docLength != docLength) setting.reset();
  if (setting && setting->runs)
    runs_ = std::move(*setting->runs);
  else
    AppendFormatRuns(0, docLength, runs_);
  text_ = setting ? std::move(setting->text) : FromDocument(Doc()->toRawText());
  textDocLength_ = docLength;
  ++textRevision_;
  linesWhole_ = true;
  dirtyFrom_ = dirtyTo_ = -1;
  dirtyDelta_ = 0;
}

void TestTextEdit::TakeDocumentChange(int from, int removed, int added) {
  // The change is made in the kept text as well: the characters it removed
  // (a line end is CR LF there), replaced by the document's new ones.
  const int docLength = Doc()->characterCount() - 1;
  if (from < 0 || from > textDocLength_) return ReadWholeText();
  removed = std::clamp(removed, 0, textDocLength_ - from);
  added = std::clamp(added, 0, docLength - from);
  // The whole text anew (a text set), or counts that do not agree.
  if (textDocLength_ - removed + added != docLength || (from == 0 && removed >= textDocLength_))
    return ReadWholeText();
  const int at = from + std::max(Doc()->findBlock(from).blockNumber(), 0);
  int oldEnd = at;
  const QStringView kept(text_);
  const int size = static_cast<int>(kept.size());
  for (int n = 0; n < removed && oldEnd < size; ++n)
    oldEnd += kept[oldEnd] == QLatin1Char('\r') && oldEnd + 1 < size && kept[oldEnd + 1] == QLatin1Char('\n')
                  ? 2
                  : 1;
  const QString now = FromDocument(DocRaw(from, added));
  const int delta = static_cast<int>(now.size()) - (oldEnd - at);
  TakeFormatRuns(at, oldEnd, delta, from, added);
  // A change of formats alone leaves the text as it is.
  if (removed == added && QStringView(text_).mid(at, oldEnd - at) == now) return;
  text_.replace(at, oldEnd - at, now);
  textDocLength_ = docLength;
  ++textRevision_;
  // The part of the text the question lines have not taken yet.
  const int end = at + static_cast<int>(now.size());
  if (dirtyFrom_ < 0) {
    dirtyFrom_ = at;
    dirtyTo_ = end;
  } else {
    dirtyTo_ = dirtyTo_ <= at ? end : (dirtyTo_ >= oldEnd ? std::max(dirtyTo_ + delta, end) : end);
    dirtyFrom_ = std::min(dirtyFrom_, at);
  }
  dirtyDelta_ += delta;
}

QString TestTextEdit::TextMid(int start, int length) const {
  QTextCursor c(Doc());
  c.setPosition(DocPos(std::max(start, 0)));
  c.setPosition(DocPos(std::max(start, 0) + std::max(length, 0), true), QTextCursor::KeepAnchor);
  return FromDocument(c.selectedText());
}

void TestTextEdit::SetText(const QString& text) {
  Mute();
  {
    // The text and its colours are one change of the document, laid out
    // once afterwards, a part at a time while the window idles (the lines in
    // view first), rather than again for the colours.
    WithLayoutDeferred([&] {
      QTextCursor c(Doc());
      c.beginEditBlock();
      const QString entering = Entering(text);
      if (ShowStrColor) {
        SetColouredText(entering);
      } else {
        const QString inDocument = ToDocument(entering);
        Doc()->setPlainText(inDocument);
        setting_ = SettingText{entering, static_cast<int>(inDocument.size()), std::nullopt};
      }
      ApplyMargins();
      UnwrapLongLines();
      widenFrom_ = widenTo_ = -1;
      c.endEditBlock();
    });
  }
  setting_.reset();
  SetSel(0);
  verticalScrollBar()->setValue(0);
  Unmute();
}

void TestTextEdit::UnwrapLongLines() {
  // Breaking a line into display lines costs the square of its length: a
  // line of tens of thousands of characters (no question is so long) stays
  // one display line, scrolled sideways.
  constexpr int kLongestWrappedLine = 10000;
  // Such a line keeps its shaped glyphs once laid out: otherwise every paint
  // and every caret position shapes the whole line again (seconds for a line
  // of megabytes). Up to as many characters as a large test holds, so that
  // the glyphs kept never take more than laying out one such line does.
  constexpr qsizetype kKeptGlyphCharacters = 6000000;
  qsizetype kept = 0;
  QTextBlockFormat unbroken;
  unbroken.setNonBreakableLines(true);
  QTextCursor c(Doc());
  for (QTextBlock b = Doc()->begin(); b.isValid(); b = b.next()) {
    if (b.length() <= kLongestWrappedLine) continue;
    if (kept + b.length() <= kKeptGlyphCharacters) {
      b.layout()->setCacheEnabled(true);
      kept += b.length();
    }
    if (b.blockFormat().nonBreakableLines()) continue;
    c.setPosition(b.position());
    c.mergeBlockFormat(unbroken);
  }
}

int TestTextEdit::TextLength() const { return Doc()->characterCount() - 1 + Doc()->blockCount() - 1; }

int TestTextEdit::SelStart() const { return CtrlPos(textCursor().selectionStart()); }

int TestTextEdit::SelLength() const { return CtrlPos(textCursor().selectionEnd()) - SelStart(); }

void TestTextEdit::SetSel(int start, int length) {
  const int total = TextLength();
  start = std::clamp(start, 0, total);
  const int end = std::clamp(start + std::max(length, 0), start, total);
  QTextCursor c(Doc());
  c.setPosition(DocPos(start));
  c.setPosition(DocPos(end, true), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

QString TestTextEdit::SelText() const { return TextMid(SelStart(), SelLength()); }

void TestTextEdit::InsertPlain(const QString& text) { textCursor().insertText(ToDocument(Entering(text))); }

void TestTextEdit::ReplaceSel(const QString& text) {
  if (isReadOnly()) return;
  const int start = SelStart();
  InsertPlain(text);
  if (ShowStrColor) RecolorRange(LineStartFrom(start), LineEndFrom(SelStart(), true));
}

int TestTextEdit::LineStartFrom(int pos) const {
  // Text lines are the document's blocks; a position between CR and LF
  // belongs to the next line's start.
  pos = std::clamp(pos, 0, TextLength());
  QTextBlock block = Doc()->findBlock(DocPos(pos));
  int start = CtrlPos(block.position());
  if (block.next().isValid() && pos > CtrlPos(block.position() + block.length() - 1))
    start = CtrlPos(block.next().position());
  return start;
}

int TestTextEdit::TextLineOf(int pos) const {
  return std::max(Doc()->findBlock(DocPos(std::clamp(pos, 0, TextLength()))).blockNumber(), 0);
}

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

// --- colouring ---------------------------------------------------------------------

int TestTextEdit::FunctionNameIndex(const QString& name) {
  for (std::size_t i = 0; i < kFunctionMarkNames.size(); ++i)
    if (name == QString::fromUtf16(kFunctionMarkNames[i])) return static_cast<int>(i);
  return -1;
}

namespace {
MarkupColorSwitches SwitchesOf(const MarkupColours& colors) {
  return MarkupColorSwitches{colors.Color2Enabled, colors.Color3Enabled, colors.Color4Enabled};
}

// The four formats of the mark-up colouring, by the ink a character takes.
enum Ink : unsigned char { kPlain, kAnswer, kFunction, kMisuse };

// The ink of every character of a text from its colour ranges: a later range
// wins over an earlier one (answers, then function marks, then misuse), as
// painting them one after another would. The ranges are taken from the last
// to the first and every character is inked once, so that marks nested
// thousands deep cost no more than marks side by side.
std::vector<unsigned char> InksOf(std::size_t size, const MarkupColorRanges& ranges) {
  std::vector<unsigned char> ink(size, kPlain);
  // next[i]: the first character from i that no later range has inked.
  std::vector<int> next(size + 1);
  for (std::size_t i = 0; i <= size; ++i) next[i] = static_cast<int>(i);
  auto uninked = [&](int i) {
    while (next[static_cast<std::size_t>(i)] != i) {
      next[static_cast<std::size_t>(i)] = next[static_cast<std::size_t>(next[static_cast<std::size_t>(i)])];
      i = next[static_cast<std::size_t>(i)];
    }
    return i;
  };
  const int last = static_cast<int>(size);
  auto paint = [&](const std::vector<std::pair<int, int>>& list, Ink k) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      const int to = std::clamp(it->second, 0, last);
      for (int i = uninked(std::clamp(it->first, 0, last)); i < to; i = uninked(i)) {
        ink[static_cast<std::size_t>(i)] = k;
        next[static_cast<std::size_t>(i)] = i + 1;
      }
    }
  };
  paint(ranges.misuse.ranges, kMisuse);
  paint(ranges.functions, kFunction);
  paint(ranges.answers, kAnswer);
  return ink;
}
}  // namespace

void TestTextEdit::NoteColorRanges(int start, const MarkupColorRanges& ranges) {
  auto note = [start](const std::vector<std::pair<int, int>>& list, DataListBox& store) {
    for (const auto& [from, to] : list) {
      store.Add(start + from);
      store.Add(start + to);
    }
  };
  note(ranges.answers, AnswerRanges);
  note(ranges.functions, FunctionRanges);
  note(ranges.misuse.ranges, MisuseRanges);
  for (int line : ranges.misuse.lines) MisuseLines.Add(line);
}

namespace {
// The inks of part (text in the control's form, from a line start or from
// within a line) in the document's positions: a CR LF is one paragraph
// break there, which takes the ink of the CR.
//
// A line whose colours would cut it into more stretches than any question
// has (a hostile file: thousands of marks inside one another) keeps the
// colours of the ranges that begin within its first stretches, up to their
// ends; the ranges that begin later are not coloured. The layout shapes
// every stretch on its own, and tens of thousands of them take seconds.
// A line longer than any question is one misused stretch.
std::vector<unsigned char> DocumentInks(const QString& part, const MarkupColorRanges& ranges) {
  constexpr qsizetype kLongestColouredLine = 250000;
  constexpr int kMostStretchesInLine = 500;
  std::vector<unsigned char> textInk = InksOf(static_cast<std::size_t>(part.size()), ranges);
  // Where the colouring of a line stops: [cut, line end) of each such line.
  std::vector<std::pair<int, int>> uncoloured;
  std::vector<std::pair<int, int>> misused;  // the lines too long
  for (qsizetype from = 0; from < part.size();) {
    qsizetype to = part.indexOf(QLatin1Char('\r'), from);
    if (to < 0) to = part.size();
    if (to - from > kLongestColouredLine) {
      misused.emplace_back(static_cast<int>(from), static_cast<int>(to));
    } else {
      int stretches = 1;
      for (qsizetype i = from + 1; i < to; ++i) {
        if (textInk[static_cast<std::size_t>(i)] != textInk[static_cast<std::size_t>(i - 1)] &&
            ++stretches > kMostStretchesInLine) {
          uncoloured.emplace_back(static_cast<int>(i), static_cast<int>(to));
          break;
        }
      }
    }
    from = to + 1;
  }
  if (!uncoloured.empty()) {
    auto keptRange = [&uncoloured](const std::pair<int, int>& range) {
      const auto it =
          std::upper_bound(uncoloured.begin(), uncoloured.end(), std::pair<int, int>(range.first, INT_MAX));
      return it == uncoloured.begin() || range.first >= std::prev(it)->second;
    };
    auto kept = [&keptRange](const std::vector<std::pair<int, int>>& list) {
      std::vector<std::pair<int, int>> out;
      std::copy_if(list.begin(), list.end(), std::back_inserter(out), keptRange);
      return out;
    };
    MarkupColorRanges bounded;
    bounded.answers = kept(ranges.answers);
    bounded.functions = kept(ranges.functions);
    bounded.misuse.ranges = kept(ranges.misuse.ranges);
    textInk = InksOf(static_cast<std::size_t>(part.size()), bounded);
  }
  for (const auto& [from, to] : misused)
    std::fill(textInk.begin() + from, textInk.begin() + to, static_cast<unsigned char>(kMisuse));
  std::vector<unsigned char> ink;
  ink.reserve(textInk.size());
  for (qsizetype i = 0; i < part.size(); ++i) {
    ink.push_back(textInk[static_cast<std::size_t>(i)]);
    if (part[i] == QLatin1Char('\r') && i + 1 < part.size() && part[i + 1] == QLatin1Char('\n')) ++i;
  }
  return ink;
}

// The format of each ink (plain: no format of its own).
std::array<QTextCharFormat, 4> InkFormats(const MarkupColours& colors) {
  std::array<QTextCharFormat, 4> formats;
  auto set = [&formats](Ink k, bool bold, const QColor& color) {
    formats[k].setFontWeight(bold ? QFont::Bold : QFont::Normal);
    formats[k].setForeground(color);
  };
  set(kAnswer, true, colors.Color2);
  set(kFunction, true, colors.Color3);
  set(kMisuse, false, colors.Color4);
  return formats;
}

// The bold or coloured runs (text positions: a line end counts two) of a
// document made from inDocument (ToDocument's form: '\n' a paragraph break)
// whose characters were given the formats of their inks.
QList<FormatRun> RunsOfInks(const QString& inDocument, const std::vector<unsigned char>& ink,
                            const std::array<QTextCharFormat, 4>& formats) {
  struct Look {
    bool bold;
    bool coloured;
    std::uint32_t rgb;
  };
  std::array<Look, 4> looks{};
  for (std::size_t k = 0; k < looks.size(); ++k) {
    const bool coloured = formats[k].hasProperty(QTextFormat::ForegroundBrush);
    looks[k] = {formats[k].fontWeight() >= QFont::Bold, coloured,
                coloured ? formats[k].foreground().color().rgb() & 0xFFFFFFu : 0u};
  }
  QList<FormatRun> runs;
  int shift = 0;
  const qsizetype size = std::min(inDocument.size(), static_cast<qsizetype>(ink.size()));
  for (qsizetype i = 0; i < size; ++i) {
    if (inDocument[i] == QLatin1Char('\n')) {
      ++shift;
      continue;
    }
    const Look& look = looks[ink[static_cast<std::size_t>(i)]];
    if (!look.bold && !look.coloured) continue;
    const int at = static_cast<int>(i) + shift;
    if (!runs.isEmpty()) {
      FormatRun& last = runs.last();
      if (last.start + last.length == at && last.bold == look.bold && last.rgb == look.rgb) {
        ++last.length;
        continue;
      }
    }
    runs.push_back(FormatRun{at, 1, look.bold, look.rgb});
  }
  return runs;
}
}  // namespace

void TestTextEdit::ApplyMarkupColors(int start, const QString& part, const MarkupColorRanges& ranges) {
  NoteColorRanges(start, ranges);
  const std::vector<unsigned char> ink = DocumentInks(part, ranges);
  const int docStart = DocPos(start);
  const int docEnd = docStart + static_cast<int>(ink.size());

  const std::array<QTextCharFormat, 4> formats = InkFormats(StrColor);

  // Only the characters whose format is not already the one their ink
  // gives are formatted: a pass over unchanged lines changes nothing in the
  // document (and so lays nothing out again).
  struct Change {
    int from, to;
    unsigned char ink;
  };
  std::vector<Change> changes;
  // Whether a format of the document (by its index) is the one of an ink:
  // a text has few formats, each compared once.
  std::vector<signed char> inkOfIndex;  // -1 not known yet, 4 none
  auto inkOf = [&](int index, auto&& formatOf) {
    if (index < 0) return 4;
    if (static_cast<std::size_t>(index) >= inkOfIndex.size())
      inkOfIndex.resize(static_cast<std::size_t>(index) + 1, static_cast<signed char>(-1));
    signed char& known = inkOfIndex[static_cast<std::size_t>(index)];
    if (known < 0) {
      known = 4;
      const QTextCharFormat format = formatOf();
      for (signed char k = 0; k < 4; ++k)
        if (format == formats[k]) known = k;
    }
    return static_cast<int>(known);
  };
  auto compare = [&](int from, int to, int currentInk) {
    for (int i = from; i < to;) {
      const unsigned char k = ink[static_cast<std::size_t>(i - docStart)];
      int j = i + 1;
      while (j < to && ink[static_cast<std::size_t>(j - docStart)] == k) ++j;
      if (currentInk != k) {
        if (!changes.empty() && changes.back().to == i && changes.back().ink == k)
          changes.back().to = j;
        else
          changes.push_back({i, j, k});
      }
      i = j;
    }
  };
  for (QTextBlock b = Doc()->findBlock(docStart); b.isValid() && b.position() < docEnd; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int from = std::max(f.position(), docStart);
      const int to = std::min(f.position() + f.length(), docEnd);
      if (from < to) compare(from, to, inkOf(f.charFormatIndex(), [&f] { return f.charFormat(); }));
    }
    // The paragraph break's format is the next block's character format.
    const int lineEnd = b.position() + b.length() - 1;
    if (b.next().isValid() && lineEnd >= docStart && lineEnd < docEnd) {
      const QTextBlock next = b.next();
      compare(lineEnd, lineEnd + 1, inkOf(next.charFormatIndex(), [&next] { return next.charFormat(); }));
    }
  }
  if (changes.empty()) return;
  auto apply = [&] {
    QTextCursor c(Doc());
    c.beginEditBlock();
    for (const Change& change : changes) {
      c.setPosition(change.from);
      c.setPosition(change.to, QTextCursor::KeepAnchor);
      c.setCharFormat(formats[change.ink]);
    }
    c.endEditBlock();
  };
  // Formats over many lines: the lines are laid out anew while the window
  // idles rather than every changed line at once.
  constexpr std::size_t kManyChanges = 2000;
  if (changes.size() > kManyChanges)
    WithLayoutDeferred(apply);
  else
    apply();
}

void TestTextEdit::SetColouredText(const QString& text) {
  // The document is made from the stretches of one format each, rather
  // than taking the text plain and then cutting it up for every mark.
  ClearColorRanges();
  const MarkupColorRanges ranges = ScanMarkupColors(text.toStdU32String(), TestVersion, SwitchesOf(StrColor));
  NoteColorRanges(0, ranges);
  const std::vector<unsigned char> ink = DocumentInks(text, ranges);
  const QString inDocument = ToDocument(text);
  const std::array<QTextCharFormat, 4> formats = InkFormats(StrColor);
  Doc()->setPlainText(QString());
  QTextCursor c(Doc());
  const std::size_t size = ink.size();
  for (std::size_t from = 0; from < size;) {
    std::size_t to = from + 1;
    while (to < size && ink[to] == ink[from]) ++to;
    c.insertText(QString::fromRawData(inDocument.constData() + from, static_cast<qsizetype>(to - from)),
                 formats[ink[from]]);
    from = to;
  }
  // The kept text and runs come from the text and its inks: reading every
  // fragment of the new document back would cost about as much as making it.
  setting_ = SettingText{text, static_cast<int>(size), RunsOfInks(inDocument, ink, formats)};
}

void TestTextEdit::RecolorAll() {
  if (!ShowStrColor) return;
  Mute();
  SaveCaretState();
  RecolorWholeText();
  RestoreCaretState(false);
  Unmute();
}

bool TestTextEdit::WidenToVisibleComment(int& start, int& end) {
  const int length = TextLength();
  const int first = FirstVisibleLine();
  const int visibleStart = std::max(LineIndex(first), 0);
  int visibleEnd = LineIndex(first + VisibleLineCount());
  if (visibleEnd < 0) visibleEnd = length;
  const int inView =
      static_cast<int>(TextMid(visibleStart, visibleEnd - visibleStart).indexOf(QStringLiteral("{*")));
  const int open = inView < 0 ? -1 : visibleStart + inView;
  if (open >= 0 && open + 2 <= visibleEnd) {
    // A block comment may have opened or closed: everything visible below
    // its start may change colour.
    widenFrom_ = open;
    widenTo_ = visibleEnd;
    start = open;
    end = visibleEnd;
    return true;
  }
  if (widenFrom_ >= 0) {
    // The comment start has just gone: recolour once more what it covered.
    start = widenFrom_;
    end = std::min(widenTo_, length);
    widenFrom_ = widenTo_ = -1;
    return start < end;
  }
  return false;
}

void TestTextEdit::ClearColorRanges() {
  AnswerRanges.Clear();
  FunctionRanges.Clear();
  MisuseRanges.Clear();
  MisuseLines.Clear();
}

void TestTextEdit::RecolorWholeText() {
  ClearColorRanges();
  RecolorSpan(0, TextLength());
}

void TestTextEdit::RecolorSpan(int start, int end) {
  // The whole text from the document itself: a text set or replaced in one
  // edit block is coloured before the document tells its change.
  const QString part =
      start == 0 && end >= TextLength() ? FromDocument(Doc()->toRawText()) : TextMid(start, end - start);
  const MarkupColorRanges ranges = ScanMarkupColors(part.toStdU32String(), TestVersion, SwitchesOf(StrColor));
  ApplyMarkupColors(start, part, ranges);
}

void TestTextEdit::RecolorRange(int start, int end) {
  if (!ShowStrColor || SelLength() > 0 || start == end) return;
  Mute();
  int wideStart = 0;
  int wideEnd = 0;
  const bool widened = WidenToVisibleComment(wideStart, wideEnd);
  SaveCaretState();
  ClearColorRanges();
  if (widened && wideStart <= end && start <= wideEnd) {
    RecolorSpan(std::min(start, wideStart), std::max(end, wideEnd));
  } else {
    // The range out of view (the caret line scrolled away) is coloured on
    // its own rather than with all the lines between.
    RecolorSpan(start, end);
    if (widened) RecolorSpan(wideStart, wideEnd);
  }
  RestoreCaretState(false);
  Unmute();
}

void TestTextEdit::RecolorCaretLine() { RecolorRange(CaretLineStart(false), CaretLineEnd(true)); }

void TestTextEdit::RecolorAfterDrag() {
  if (DragLineStart < 0) return;
  Mute();
  if (ShowStrColor) {
    const int start = SelStart();
    const int length = SelLength();
    const int scroll = GetVScrollPos();
    SetSel(length + DragLineStart);
    RecolorCaretLine();
    SetSel(start);
    RecolorCaretLine();
    SetSel(start, length);
    SetVScrollPos(scroll);
  }
  if (numbering_) DrawNumbering();
  DragLineStart = -1;
  Unmute();
}

void TestTextEdit::ShowPlainAttributes() {
  // The document still tells its change, so that the kept runs follow.
  const QSignalBlocker quiet(this);
  Mute();
  SaveCaretState();
  QTextCursor c(Doc());
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.setCharFormat(QTextCharFormat());
  c.endEditBlock();
  RestoreCaretState(false);
  Unmute();
  viewport()->update();
}

bool TestTextEdit::IsBoldAt(int pos) const {
  QTextCursor c(Doc());
  c.setPosition(DocPos(pos) + 1);  // the format of the character before the cursor
  return c.charFormat().fontWeight() >= QFont::Bold;
}

QColor TestTextEdit::ColorAt(int pos) const {
  QTextCursor c(Doc());
  c.setPosition(DocPos(pos) + 1);
  const QTextCharFormat format = c.charFormat();
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                          : palette().color(QPalette::Text);
}

void TestTextEdit::ResetTypingFormat() {
  if (textCursor().hasSelection() || Doc()->isEmpty()) return;
  const int at = textCursor().position();
  const QChar before = Doc()->characterAt(at > 0 ? at - 1 : 0);
  if (before == QLatin1Char(']') || before == QLatin1Char('}')) setCurrentCharFormat(QTextCharFormat());
}

// --- keys, input method and mouse ------------------------------------------------------

namespace {
bool IsHolderCommand(const QKeyEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  switch (e->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool TestTextEdit::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && IsHolderCommand(static_cast<QKeyEvent*>(e))) {
    // Leave these keys to the shortcuts of the window that holds the control.
    e->ignore();
    return false;
  }
  return QTextEdit::event(e);
}

void TestTextEdit::keyPressEvent(QKeyEvent* e) {
  if (IsHolderCommand(e)) {
    e->ignore();  // goes on to the holder
    return;
  }
  const int key = e->key();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool alt = e->modifiers() & Qt::AltModifier;
  auto typing = [this] {
    PushUndo(UndoChangeKind::Typing);
    recolorFlag_ = numberingFlag_ = true;
    ResetTypingFormat();
  };
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      PushUndo(UndoChangeKind::Delete);
      recolorFlag_ = numberingFlag_ = true;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PushUndo(UndoChangeKind::Enter);
      recolorFlag_ = numberingFlag_ = true;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Insert:
    case Qt::Key_F3:
    case Qt::Key_F4:
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!alt) PushUndo(UndoChangeKind::CaretKey);
      break;
    default:
      if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (!ctrl && !alt) typing();
      } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (!alt) typing();
      } else if (!e->text().isEmpty() && e->text()[0].isPrint() && !ctrl) {
        typing();  // space, symbols and the characters of other keys
      } else {
        PushUndo(UndoChangeKind::Typing);
      }
      break;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Every line break is a CR LF: Shift+Enter makes no soft break here.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QTextEdit::keyPressEvent(&plain);
  } else if (!e->text().isEmpty() && !ctrl && KeepCp932Characters(e->text()) != e->text()) {
    QKeyEvent kept(e->type(), key, e->modifiers(), KeepCp932Characters(e->text()), e->isAutoRepeat(),
                   static_cast<quint16>(e->count()));
    QTextEdit::keyPressEvent(&kept);
  } else {
    QTextEdit::keyPressEvent(e);
  }
  viewport()->update();
}

void TestTextEdit::KeyUpWork() {
  if (!isReadOnly()) {
    if (recolorFlag_ && ShowStrColor) RecolorCaretLine();
    if (numberingFlag_ && numbering_) DrawNumbering();
  }
  recolorFlag_ = numberingFlag_ = false;
}

void TestTextEdit::keyReleaseEvent(QKeyEvent* e) {
  QTextEdit::keyReleaseEvent(e);
  KeyUpWork();
}

void TestTextEdit::inputMethodEvent(QInputMethodEvent* e) {
  const bool preedit = !e->preeditString().isEmpty();
  const bool commit = !e->commitString().isEmpty();
  const bool wasComposing = composing_;
  if (!composing_ && (preedit || commit)) {
    // A composition starts: the text before it is one undo step.
    PushUndo(UndoChangeKind::InputMethod);
    recolorFlag_ = numberingFlag_ = true;
    ResetTypingFormat();
  }
  composing_ = preedit;
  // The clause being converted shows black on aqua.
  QList<QInputMethodEvent::Attribute> attributes;
  for (QInputMethodEvent::Attribute a : e->attributes()) {
    if (a.type == QInputMethodEvent::TextFormat) {
      QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
      if (format.hasProperty(QTextFormat::BackgroundBrush) ||
          format.hasProperty(QTextFormat::ForegroundBrush)) {
        format.setBackground(QColor(0, 255, 255));
        format.setForeground(Qt::black);
        a.value = QVariant::fromValue(QTextFormat(format));
      }
    }
    attributes.append(a);
  }
  QInputMethodEvent kept(e->preeditString(), attributes);
  kept.setCommitString(KeepCp932Characters(e->commitString()), e->replacementStart(), e->replacementLength());
  QTextEdit::inputMethodEvent(&kept);
  e->setAccepted(kept.isAccepted());
  if (!composing_ && (wasComposing || commit)) {
    recolorFlag_ = numberingFlag_ = true;
    KeyUpWork();
  }
}

void TestTextEdit::mousePressEvent(QMouseEvent* e) {
  DragLine = -1;
  if (e->button() == Qt::LeftButton && textCursor().hasSelection()) {
    DragLine = CaretLine();
    DragLineStart = CaretLineStart(false);
  }
  PushUndo(UndoChangeKind::MousePress);
  QTextEdit::mousePressEvent(e);
}

void TestTextEdit::mouseReleaseEvent(QMouseEvent* e) {
  QTextEdit::mouseReleaseEvent(e);
  RecolorAfterDrag();
}

bool TestTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() && !HoldsFiles(source);
}

void TestTextEdit::insertFromMimeData(const QMimeData* source) {
  // Files are the holder's to insert (as marks), never their names as text.
  if (isReadOnly() || !canInsertFromMimeData(source)) return;
  const int start = SelStart();
  InsertPlain(WithTypedLineEnds(source->text()));
  if (ShowStrColor) RecolorRange(LineStartFrom(start), LineEndFrom(SelStart(), true));
}

QMimeData* TestTextEdit::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(SelText());
  return data;
}

// --- editing operations -------------------------------------------------------------

QString WithTypedLineEnds(const QString& text) {
  if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
  QString out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      out += QLatin1String("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

ClipboardContent TestTextEdit::PasteKind() const {
  if (isReadOnly()) return ClipboardContent::None;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return ClipboardContent::None;
  const bool files = HoldsFiles(data);
  if (data->hasText() && !files) return ClipboardContent::Text;
  if (data->hasImage()) return ClipboardContent::Picture;
  if (files) return ClipboardContent::Files;
  return ClipboardContent::None;
}

int TestTextEdit::FindTextBackward(const QString& text, int start, int length, bool matchCase) const {
  return FindLooseBackward(Text(), text, start, length, matchCase);
}

long long TestTextEdit::ReplaceAllLoose(const QString& find, const QString& replacement, bool matchCase,
                                        int start, int length) {
  QString t = Text();
  int end = std::min(start + length, static_cast<int>(t.size()));
  int matchLength = 0;
  int p = FindLoose(t, find, start, end, matchCase, &matchLength);
  if (p < 0) return 0;
  Mute();
  PushUndo(UndoChangeKind::HolderChange);
  const int scroll = GetVScrollPos();
  const int selStart = SelStart();
  const QString r = Entering(replacement);
  const QString inDocument = ToDocument(r);
  long long count = 0;
  int shift = 0;  // the change of length before the selection start
  QTextCursor c(Doc());
  c.beginEditBlock();
  while (p >= 0) {
    c.setPosition(DocPos(p));
    c.setPosition(DocPos(p + matchLength, true), QTextCursor::KeepAnchor);
    // Not in the format of the text it replaces: the colouring below gives
    // the new text the colour its marks call for.
    c.insertText(inDocument, QTextCharFormat());
    t.replace(p, matchLength, r);
    ++count;
    const int diff = static_cast<int>(r.size()) - matchLength;
    if (p + matchLength <= selStart) shift += diff;
    end += diff;
    p = FindLoose(t, find, p + static_cast<int>(r.size()), end, matchCase, &matchLength);
  }
  c.endEditBlock();
  if (ShowStrColor) {
    // A replacement may open or close a mark anywhere after it: the whole
    // text is scanned, and only what changed colour is formatted.
    RecolorWholeText();
  }
  SetSel(selStart + shift, static_cast<int>(r.size()));
  SetVScrollPos(scroll);
  Unmute();
  emit OnChange();
  return count;
}

// --- undo snapshots -----------------------------------------------------------------

RichUndoMemory TestTextEdit::CaptureSnapshot() const {
  RichUndoMemory m;
  m.formats = runs_;
  m.showStrColor = ShowStrColor;
  m.firstVisibleLine = FirstVisibleLine();
  m.selStart = SelStart();
  m.selLength = SelLength();
  m.text = Text();
  return m;
}

void TestTextEdit::ShowSnapshot(const RichUndoMemory& m) {
  Mute();
  WithLayoutDeferred([&] {
    QTextCursor c(Doc());
    c.beginEditBlock();
    Doc()->setPlainText(ToDocument(m.text));
    ApplyMargins();
    UnwrapLongLines();
    for (const FormatRun& run : m.formats) {
      QTextCharFormat format;
      if (run.bold) format.setFontWeight(QFont::Bold);
      if (run.rgb != 0 || !run.bold) format.setForeground(QColor::fromRgb(run.rgb));
      c.setPosition(DocPos(run.start));
      c.setPosition(DocPos(run.start + run.length, true), QTextCursor::KeepAnchor);
      c.mergeCharFormat(format);
    }
    c.endEditBlock();
  });
  ShowStrColor = m.showStrColor;
  SetSel(m.selStart, m.selLength);
  ScrollToLine(m.firstVisibleLine);
  Unmute();
}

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
  p.setPen(QPen(StrColor.ColorCR, std::max(1.0, side / 10.0)));
  const int selFrom = textCursor().selectionStart();
  const int selTo = textCursor().selectionEnd();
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
  QTextBlock b = Doc()->findBlock(cursorForPosition(QPoint(0, 0)).position());
  for (; b.isValid(); b = b.next()) {
    const QRectF box = Doc()->documentLayout()->blockBoundingRect(b);
    if (box.top() > bottom) break;
    const QString text = b.text();
    for (int i = 0; i < text.size(); ++i)
      if (text[i] == kLoneLf) mark(b.position() + i, false);
    if (b.next().isValid()) mark(b.position() + b.length() - 1, true);
  }
}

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
  const qreal points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY();
  GutterLineHeight = static_cast<int>(std::nearbyint(points / 5.0)) * 2 + QFontMetrics(f).height();
}

int TestTextEdit::NumberingWidth() const {
  if (!numbering_) return indentLeft_;
  QFont bold = font();
  bold.setBold(true);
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
  dirtyFrom_ = dirtyTo_ = -1;
  dirtyDelta_ = 0;
}

void TestTextEdit::DrawNumbering(int) {
  viewport()->update();
  TakeQuestionLines();
  numberingCycle_ = TestVersion == 0 ? 5 : 1;
  mapped_ = !text_.isEmpty();
  CountedLineCount = mapped_ ? questionLines_.countedLineCount() : 0;
  QuestionCount = (CountedLineCount + numberingCycle_ - 1) / numberingCycle_;
  PaintNumberingStrip();
}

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
  const std::size_t from = questionLines_.CountedLine((question - 1) * numberingCycle_);
  for (std::size_t i = from; i < questionLines_.lines().size() && std::abs(EntryOf(i)) == question; ++i) {
    if (EntryOf(i) != question) continue;
    int next = 0, first = 0, last = 0;
    SpanLines(i, next, first, last);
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
  if (mapped_ && Doc()->characterCount() > 1) {
    // A later question line that shares a display line takes its label.
    std::vector<std::pair<int, QString>> labels;  // display line, label
    for (std::size_t i = SpanAt(firstPos); i < questionLines_.lines().size(); ++i) {
      int next = 0, first = 0, last = 0;
      SpanLines(i, next, first, last);
      if (first < firstVisible) continue;
      if (LineGeometry(first).first >= bottom) break;
      if (!questionLines_.lines()[i].counted) continue;
      if (!labels.empty() && labels.back().first == first)
        labels.back().second = LabelOf(i);
      else
        labels.emplace_back(first, LabelOf(i));
    }
    for (const auto& [line, label] : labels) {
      if (label.isEmpty()) continue;
      const auto [top, h] = LineGeometry(line);
      p.drawText(indentLeft_, top + (h - fm.height()) / 2 - NumberingTop + fm.ascent(), label);
    }
  }
  // Bookmark numbers in teal beside their lines.
  QFont small = font();
  const qreal points = small.pointSizeF() > 0 ? small.pointSizeF() : 12;
  small.setPointSizeF(std::min<qreal>(12, points));
  p.setFont(small);
  p.setPen(QColor(0, 128, 128));
  const QFontMetrics sm(small);
  const int lastPos =
      CtrlPos(cursorForPosition(QPoint(viewport()->width(), viewport()->height())).position());
  const auto& siori = ring_.Siori();
  for (std::size_t n = 0; n < siori.size(); ++n) {
    if (!siori[n].IsSet() || siori[n].position < firstPos || siori[n].position > lastPos + 2) continue;
    const auto [top, h] = LineGeometry(LineFromChar(siori[n].position));
    if (top < 0) continue;
    p.drawText(1, top + 1 - NumberingTop + sm.ascent(), QString::number(n));
  }
}

}  // namespace pm
