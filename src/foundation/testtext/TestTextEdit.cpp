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
#include "foundation/testtext/TestTextDocumentForm.h"

namespace pm {

using namespace documentform;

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

}  // namespace pm
