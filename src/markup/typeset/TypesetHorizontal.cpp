// The horizontal pass of the typesetter: sizes and left edges of the tokens,
// groups of sub- and superscripts, roots, fractions and readings, and the
// line breaks of sentence display.
#include <algorithm>
#include <cmath>

#include "foundation/text/JapaneseText.h"
#include "foundation/text/Utf8.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TokenTests.h"
#include "markup/typeset/TypesetLimits.h"

namespace pm {

using namespace typeset;

namespace {

// Tokens after which the next token starts at the same place: they take no
// room of their own.
bool AdvancesNothing(const CalcToken& m) {
  if (m.Text == "{") return m.Kind >= 0 && m.Kind <= 6;
  if (m.Text == "}") return m.Kind == -6;
  if (m.Text == "_") return m.Kind == 2;
  if (m.Text == "^") return m.Kind == 3;
  if (m.Kind == 5) return true;
  if (m.Text == "&") return m.Kind == 9;
  if (m.Text == ";") return m.Kind == 25;
  if (IsBaseOpener(m)) return true;
  return IsChar(m, '\x0B') || IsChar(m, '\x0C');
}

// The closer that ends the group of a context.
bool EndsContext(const CalcToken& m, int context) {
  switch (context) {
    case 2:
      return m.Kind == -2;
    case 3:
      return m.Kind == -3;
    case 4:
      return m.Kind == -4 || (m.Kind == -6 && m.Text == "}" && m.Value == 1);
    case 7:
      return m.Kind == -7;
    case 8:
      return m.Kind == -8;
    case -20:
      return IsReadingEnd(m) && m.Kind != -21;
    case 21:
      return IsReadingEnd(m) && m.Kind == -21;
    default:
      return false;
  }
}

bool ContainsCodePoint(const std::string& list, const std::string& text, bool last) {
  if (text.empty()) return false;
  const std::u32string cps = Utf8ToCodePoints(text);
  const char32_t c = last ? cps.back() : cps.front();
  const std::u32string inList = Utf8ToCodePoints(list);
  return inList.find(c) != std::u32string::npos;
}

}  // namespace

int QuestionTypesetter::MarkerFlag(int context) const {
  if (context == -20 || context == 20 || context == 21 || context == -21) return 1;
  if (context == 2 || context == 3 || context == 4 || context == 6 || context == 7 || context == 8) return 2;
  return 0;
}

int QuestionTypesetter::MeasureToken(const std::string& text, int kind) {
  if (text == "{" || text == "}" || text == "\x01" || text == "\x02") {
    return canvas_.widthIn(settings.formulaFontName, canvas_.size(), text);
  }
  if (kind == 24 || kind == 0 || text == "(" || text == ")") return canvas_.TextWidth(HalfWidthOf(text));
  if (text == "\x04" || text == "\x07" || text == "\x0F" || text == "\x12" || text == "\x13" ||
      text ==
          "\x16"
          "3" ||
      text ==
          "\x17"
          "3") {
    return 0;
  }
  if (text.find('\x03') != std::string::npos) {
    if (outputTarget == OutputTarget::Printer && settings.printNumbering) {
      return canvas_.widthIn(settings.formulaFontName, canvas_.size(), text);
    }
    return 0;
  }
  if (text == " " && kind == 25) return canvas_.TextWidth("0");
  return canvas_.TextWidth(text);
}

bool QuestionTypesetter::IsLineStartForbidden(const CalcToken& m) const {
  if (IsChar(m, '\x02') || IsChar(m, '\x04')) return true;
  return ContainsCodePoint(settings.lineStartForbidden, m.Text, false);
}

bool QuestionTypesetter::IsLineEndForbidden(const CalcToken& m) const {
  if (IsChar(m, '\x06')) return true;
  return ContainsCodePoint(settings.lineEndForbidden, m.Text, true);
}

void QuestionTypesetter::CopyTokenPlace(int destination, int source, int lineIncrement) {
  CalcToken& d = Tokens[destination];
  const CalcToken& s = Tokens[source];
  d.Left = s.Left;
  d.FontSize = s.FontSize;
  d.Width = s.Width;
  d.Height = s.Height;
  d.Baseline = s.Baseline + lineIncrement;
}

int QuestionTypesetter::InsertBreak(int at, int context, int line) {
  CalcToken brk;
  brk.Kind = kBreakKind;
  brk.Text = (context == -20 || context == 21) ? "\t" : "\r";
  brk.Value = at > 0 ? tokens_[at - 1].Value : 0;
  brk.Baseline = line;
  brk.FontSize = canvas_.size();
  brk.Height = canvas_.TextHeight("A");
  brk.Left = at > 0 ? tokens_[at - 1].Left + tokens_[at - 1].Width : LineStartX;
  brk.Top = at > 0 ? tokens_[at - 1].Top : 0;
  tokens_.insert(at, std::move(brk));
  return at;
}

void QuestionTypesetter::LayoutPictureChar(CalcToken& token, int groupFontSize) {
  canvas_.setSize(groupFontSize);
  token.FontSize = canvas_.TextHeight("A");
  const auto comma = token.Text.find(',');
  const std::string sizeText = comma == std::string::npos ? std::string() : token.Text.substr(comma + 1);
  int h = 0;
  try {
    h = sizeText.empty() ? 0 : std::stoi(sizeText);
  } catch (...) {
    h = 0;
  }
  // The picture is loaded once; LetterPart keeps the name so that a token
  // placed anew after a line break is not loaded again.
  if (token.LetterPart.empty()) {
    std::string name = comma == std::string::npos ? token.Text : token.Text.substr(0, comma);
    if (name.size() >= 2 && name.front() == '"') name.erase(0, 1);
    if (!name.empty() && name.back() == '"') name.pop_back();
    PictureChar entry;
    entry.name = name;
    if (pictureLoader) entry.picture = pictureLoader(name);
    PictureChars.push_back(std::move(entry));
    token.LetterPart = name.empty() ? std::string(" ") : name;
    token.Text = std::to_string(PictureChars.size() - 1) + "," + std::to_string(h);
  }
  // A test without its own font size counts the picture's size in points of
  // the canvas, so that a missing size never divides by zero.
  const int base = QuestionFontSize > 0 ? QuestionFontSize : groupFontSize;
  int height = RoundEven(static_cast<double>(groupFontSize) * h / base);
  if (height == 0) height = groupFontSize;
  token.Height = height;
  const int index = std::atoi(token.Text.c_str());
  const QImage* picture =
      index >= 0 && index < static_cast<int>(PictureChars.size()) ? &PictureChars[index].picture : nullptr;
  if (picture && !picture->isNull() && picture->height() > 0) {
    token.Width = RoundEven(static_cast<double>(picture->width()) * height / picture->height());
  } else {
    token.Width = height;
  }
}

// The state of one level of ParseInlineMarkup (one group being laid out).
struct QuestionTypesetter::InlineLevel {
  int& line;
  int startX;
  const int context;
  const int groupFontSize;
  int& offset;
  // Sentence display breaks the lines of the text and of its readings.
  bool breaking = false;
  int room = 0;        // the width a line may take
  int baseStart = -1;  // opener of the reading group whose word is being laid out
  bool inBase = false;
  int lastSubMark = -1;  // "_" of the last subscript group at this level
  int lastSubEnd = 0;    // its right end (absolute X)
  int numeratorOpen = -1, numeratorClose = -1;
  int readingBreak = -1;  // the break made inside this reading
};

bool QuestionTypesetter::AfterBreak(int i) {
  return i > 0 && (IsLineBreak(tokens_[i - 1]) || IsReadingBreak(tokens_[i - 1]));
}

// Starts a new line before token `at` (inserting the break token there) and
// lays out anew from the token after it.
void QuestionTypesetter::BreakBefore(InlineLevel& level, int at) {
  InsertBreak(at, level.context, level.line);
  if (level.context == -20 || level.context == 21) level.readingBreak = at;
  if (level.inBase && at + 1 < tokens_.size() && tokens_[at + 1].Kind == 0) level.baseStart = at + 1;
  ++level.line;
  level.startX = LineStartX;
  level.offset = 0;
  TokenIndex = at + 1;
}

// A group that ends beyond the room goes to the next line whole.
void QuestionTypesetter::BreakBeforeOverflowingGroup(InlineLevel& level, int opener) {
  if (level.breaking && level.offset > level.room && opener > 0 && !AfterBreak(opener))
    BreakBefore(level, opener);
}

void QuestionTypesetter::LayOutLineBreak(InlineLevel& level, int i) {
  CalcToken& m = tokens_[i];
  m.Left = level.offset + LineStartX;
  m.Baseline = level.line;
  canvas_.setSize(level.groupFontSize);
  m.FontSize = level.groupFontSize;
  m.Width = 0;
  m.Height = canvas_.TextHeight("A");
  ++level.line;
  level.offset = 0;
  level.startX = LineStartX;
  TokenIndex = i + 1;
}

// The room before the token and its left edge.
void QuestionTypesetter::PlaceLeftEdge(InlineLevel& level, int i) {
  if (tokens_[i].Kind == 22) {
    canvas_.setSize(level.groupFontSize);
    level.offset += canvas_.TextHeight("A") / 3;
  }
  if (outputTarget == OutputTarget::Printer && (tokens_[i].Kind == -2 || tokens_[i].Kind == -3)) {
    level.offset += level.groupFontSize / 3;
  }
  CalcToken& m = tokens_[i];
  if (i == 0) {
    m.Left = level.startX;
  } else {
    const CalcToken& p = tokens_[i - 1];
    if (AdvancesNothing(p)) {
      m.Left = p.Left;
      level.offset = m.Left - level.startX;
    } else if (m.Text == "}" && IsChar(p, '\x02')) {
      m.Left = p.Left + p.Width;
    } else {
      m.Left = level.startX + level.offset;
    }
  }
  m.Baseline = level.line;
}

// The closer of the level's group, which ends the level.
void QuestionTypesetter::CloseLevel(InlineLevel& level, int i) {
  const int context = level.context;
  CalcToken& m = tokens_[i];
  canvas_.setSize(level.groupFontSize);
  m.FontSize = level.groupFontSize;
  m.Height = canvas_.TextHeight(m.Text);
  if (context == 2 || context == 3) {
    m.Width = canvas_.TextWidth(m.Text);
  } else if (context == -20 || context == 21) {
    m.Width = canvas_.TextWidth(m.Text);
    if (level.readingBreak >= 0) m.Kind = level.readingBreak;  // reported to the level above
  } else {
    m.Width = MeasureToken(m.Text, m.Kind);
    if (context == 4) level.offset += m.Width;
  }
  TokenIndex = i + 1;
}

// A subscript "_" or superscript "^" and its group, at the ratio of scripts;
// a superscript right after a subscript group stands over it.
void QuestionTypesetter::LayOutScriptGroup(InlineLevel& level, int i) {
  const std::string text = tokens_[i].Text;
  const int size = RoundEven(static_cast<double>(level.groupFontSize) * settings.subSupRatio / 100.0);
  const bool stacked = text == "^" && i > 0 && tokens_[i - 1].Kind == -2 && level.lastSubMark >= 0;
  canvas_.setSize(size);
  CalcToken& m = tokens_[i];
  m.FontSize = size;
  m.Width = canvas_.TextWidth(m.Text);
  m.Height = canvas_.TextHeight(m.Text);
  if (stacked) m.Left = tokens_[level.lastSubMark].Left;
  const int markLeft = m.Left;
  const int markWidth = m.Width;
  TokenIndex = i + 1;
  int groupOffset = 0;
  ParseInlineMarkup(level.line, markLeft + markWidth, text == "_" ? 2 : 3, size, groupOffset);
  const int groupEnd = markLeft + markWidth + groupOffset;
  if (stacked) {
    // The pair takes the width of the wider of the two.
    level.offset = std::max(level.lastSubEnd, groupEnd) - level.startX;
    level.lastSubMark = -1;
  } else {
    level.offset = groupEnd - level.startX;
    if (text == "_") {
      level.lastSubMark = i;
      level.lastSubEnd = groupEnd;
    }
  }
  if (!stacked) BreakBeforeOverflowingGroup(level, i);
}

// A root "@" (or the brace of a root's degree) and its group.
void QuestionTypesetter::LayOutRootGroup(InlineLevel& level, int i) {
  canvas_.setSize(level.groupFontSize);
  CalcToken& m = tokens_[i];
  m.FontSize = level.groupFontSize;
  m.Width = MeasureToken(m.Text, m.Kind);
  m.Height = canvas_.TextHeight(m.Text);
  const int markLeft = m.Left;
  const int markWidth = m.Width;
  TokenIndex = i + 1;
  int groupOffset = 0;
  ParseInlineMarkup(level.line, markLeft + markWidth, 4, level.groupFontSize, groupOffset);
  level.offset = markLeft + markWidth + groupOffset - level.startX;
  BreakBeforeOverflowingGroup(level, i);
}

// A fraction's numerator; the denominator after it is laid out under it.
void QuestionTypesetter::LayOutNumerator(InlineLevel& level, int i) {
  canvas_.setSize(level.groupFontSize);
  CalcToken& m = tokens_[i];
  m.FontSize = level.groupFontSize;
  m.Width = MeasureToken(m.Text, m.Kind);
  m.Height = canvas_.TextHeight(m.Text);
  level.offset = m.Left - level.startX + m.Width;
  TokenIndex = i + 1;
  ParseInlineMarkup(level.line, level.startX, 7, level.groupFontSize, level.offset);
  const int closer = TokenIndex - 1;
  if (closer > i && tokens_[closer].Kind == -7) {
    level.offset += tokens_[closer].Width;
    level.numeratorOpen = i;
    level.numeratorClose = closer;
  }
}

// A fraction's denominator, under its numerator: the narrower of the two is
// centred over or under the wider one.
void QuestionTypesetter::LayOutDenominator(InlineLevel& level, int i) {
  canvas_.setSize(level.groupFontSize);
  CalcToken& m = tokens_[i];
  m.FontSize = level.groupFontSize;
  m.Width = MeasureToken(m.Text, m.Kind);
  m.Height = canvas_.TextHeight(m.Text);
  m.Left = tokens_[level.numeratorOpen].Left;
  int denominatorOffset = m.Left - level.startX + m.Width;
  TokenIndex = i + 1;
  ParseInlineMarkup(level.line, level.startX, 8, level.groupFontSize, denominatorOffset);
  const int closer = TokenIndex - 1;
  if (closer > i && tokens_[closer].Kind == -8) {
    const int n = tokens_[level.numeratorClose].Left - tokens_[level.numeratorOpen].Left;
    const int d = tokens_[closer].Left - tokens_[i].Left;
    int from = i, to = closer, shift = (n - d) / 2;
    if (n < d) {
      from = level.numeratorOpen;
      to = level.numeratorClose;
      shift = (d - n) / 2;
    }
    for (int k = from; k <= to; ++k) tokens_[k].Left += shift;
    const int widerClose = n < d ? closer : level.numeratorClose;
    level.offset = tokens_[widerClose].Left + tokens_[widerClose].Width - level.startX;
  } else {
    level.offset = denominatorOffset;
  }
  const int opener = level.numeratorOpen;
  level.numeratorOpen = level.numeratorClose = -1;
  BreakBeforeOverflowingGroup(level, opener);
}

// A reading above or below its word, at the ratio of readings, from the
// word's left edge (or after the reading before it on the same line).
void QuestionTypesetter::LayOutReading(InlineLevel& level, int i) {
  const bool upper = IsUpperOpener(tokens_[i]);
  const int readingSize = RoundEven(static_cast<double>(level.groupFontSize) * settings.readingRatio / 100.0);
  canvas_.setSize(readingSize);
  {
    CalcToken& m = tokens_[i];
    m.FontSize = readingSize;
    m.Width = 0;
    m.Height = canvas_.TextHeight("A");
  }
  const int base = level.baseStart >= 0 ? level.baseStart : i;
  int start = tokens_[base].Left - LineStartX;
  int readingLine = tokens_[base].Baseline;
  ReadingEnd& previous = upper ? lastUpper_ : lastLower_;
  if (previous.line == readingLine && start < previous.end && previous.end < level.room) start = previous.end;
  const int baseEndOffset = level.offset;
  const int baseEndX = level.startX + level.offset;
  const int baseLine = level.line;
  TokenIndex = i + 1;
  int readingOffset = start;
  ParseInlineMarkup(readingLine, LineStartX, upper ? -20 : 21, readingSize, readingOffset);
  level.inBase = false;
  const int end = TokenIndex - 1;
  int brk = -1;
  int markWidth = 0;
  if (end > i && IsReadingEnd(tokens_[end])) {
    CalcToken& e = tokens_[end];
    if (e.Kind != -20 && e.Kind != -21) {
      brk = e.Kind;
      e.Kind = upper ? -20 : -21;
    }
    canvas_.setSize(level.groupFontSize);
    e.FontSize = level.groupFontSize;
    e.Width = canvas_.TextWidth(e.Text);
    e.Height = canvas_.TextHeight(e.Text);
    markWidth = e.Width;
    if (brk < 0) {
      previous = {readingLine, readingOffset + 2 * markWidth};
    } else {
      previous = {readingLine, e.Left + 3 * markWidth - LineStartX};
    }
  }
  level.line = std::max(level.line, readingLine);
  if (brk >= 0) {
    level.startX = LineStartX;
    if (!settings.readingNoOverlap) {
      level.offset = 0;
      if (brk + 1 < tokens_.size() && tokens_[brk + 1].Kind == 22) {
        level.offset -= tokens_[brk + 1].Width;
      }
    } else {
      level.offset = readingOffset;
    }
  } else {
    level.offset = baseEndOffset;
    if (settings.readingNoOverlap && readingLine == baseLine && LineStartX + readingOffset > baseEndX) {
      level.offset = LineStartX + readingOffset - level.startX;
    }
    level.offset += markWidth;
  }
}

// Any other token: measured and placed after the one before it.
void QuestionTypesetter::LayOutPlainToken(InlineLevel& level, int i) {
  canvas_.setSize(level.groupFontSize);
  CalcToken& m = tokens_[i];
  m.FontSize = level.groupFontSize;
  m.Width = MeasureToken(m.Text, m.Kind);
  m.Height = canvas_.TextHeight(m.Text);
  if (IsSpanOpener(m) || IsSpanCloser(m)) m.Flag = static_cast<std::uint8_t>(MarkerFlag(level.context));
  level.offset += m.Width;
  if (IsBaseOpener(m)) {
    level.baseStart = i;
    level.inBase = true;
  }
  TokenIndex = i + 1;
}

// The line breaking of sentence display after token `i`: before a token
// past the room (unless a line may not start with it), before one that may
// not end a line near the end of the room, and before a 0x01 marker within
// two margins of it.
void QuestionTypesetter::BreakLineIfFull(InlineLevel& level, int i) {
  const int last = tokens_.size() - 1;
  if (!level.breaking || i == 0 || i >= last || AfterBreak(i)) return;
  const int room = level.room;
  const CalcToken& m = tokens_[i];
  bool brk = false;
  if (!IsLineStartForbidden(m) && m.Kind != 8 && level.offset > room) brk = true;
  if (!brk && IsLineEndForbidden(m)) {
    if (level.offset > room - SideMargin) {
      brk = true;
    } else if (i + 1 <= last && !IsLineEndForbidden(tokens_[i + 1])) {
      canvas_.setSize(level.groupFontSize);
      const CalcToken& next = tokens_[i + 1];
      if (level.offset > room - SideMargin - MeasureToken(next.Text, next.Kind)) brk = true;
    }
  }
  if (!brk && IsChar(m, '\x01') && level.offset > room - 2 * SideMargin) brk = true;
  if (brk) BreakBefore(level, i);
}

void QuestionTypesetter::ParseInlineMarkup(int& line, int startX, int context, int groupFontSize,
                                           int& offset) {
  const TypesetNestingGuard nested(nesting_);
  InlineLevel level{line, startX, context, groupFontSize, offset};
  level.breaking = (DisplayFormat == 1 || itemPageShown) && (context == 0 || context == -20 || context == 21);
  level.room = QuestionBitmap.width() - SideMargin - LineStartX;

  while (TokenIndex < tokens_.size()) {
    const int i = TokenIndex;
    if (IsLineBreak(tokens_[i])) {
      LayOutLineBreak(level, i);
      continue;
    }
    PlaceLeftEdge(level, i);
    if (context != 0 && EndsContext(tokens_[i], context)) {
      CloseLevel(level, i);
      return;
    }
    const std::string text = tokens_[i].Text;
    const int kind = tokens_[i].Kind;
    // A group laid out by a level of its own, placed as a whole.
    if ((text == "_" && kind == 2) || (text == "^" && kind == 3)) {
      LayOutScriptGroup(level, i);
      continue;
    }
    if ((text == "@" && kind == 4) || (text == "{" && kind == 6 && tokens_[i].Value == 1)) {
      LayOutRootGroup(level, i);
      continue;
    }
    if (IsNumeratorOpener(tokens_[i])) {
      LayOutNumerator(level, i);
      continue;
    }
    if (IsDenominatorOpener(tokens_[i]) && level.numeratorOpen >= 0) {
      LayOutDenominator(level, i);
      continue;
    }
    if (kind != 22 && (IsUpperOpener(tokens_[i]) || IsLowerOpener(tokens_[i]))) {
      LayOutReading(level, i);
      continue;
    }
    if (kind == 22) {
      LayoutPictureChar(tokens_[i], groupFontSize);
      level.offset += tokens_[i].Width + tokens_[i].FontSize / 3;
      TokenIndex = i + 1;
    } else {
      LayOutPlainToken(level, i);
    }
    BreakLineIfFull(level, i);
  }
}

}  // namespace pm
