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

// --- colouring ---------------------------------------------------------------------

namespace {

constexpr std::array<const char16_t*, 20> kFunctionMarkNames = {
    u"必答",   u"順不同",   u"ヒント",     u"RND", u"CAL", u"RET",    u"解説", u"暗記", u"PIC", u"SND",
    u"誕生日", u"並べ替え", u"タイピング", u"B",   u"/B",  u"文字列", u"現在", u"年齢", u"WEB", u"/WEB"};

}  // namespace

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

}  // namespace pm
