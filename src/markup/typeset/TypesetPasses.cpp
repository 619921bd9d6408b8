// The passes of the typesetter after the horizontal one: readings and answer
// frames split at line ends, the vertical placement of formula parts, and
// the placement of whole lines (with vertical centring and the text below a
// side picture).
#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/platform/LargePagePicture.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TokenTests.h"
#include "markup/typeset/TypesetLimits.h"

#if __has_include("markup/calc/TokenList.h")
#include "markup/calc/TokenList.h"
// Without the token builder LayoutText clears the tokens, and the layout runs on an empty list.
#define PELMORA_HAVE_MOJILIST 1
#endif

namespace pm {

using namespace typeset;

namespace {

// These are the tokens on which a recursion of PlaceFormulaParts ends. A group kind whose closer
// is not listed would run on into the text after it.
bool IsGroupCloser(const CalcToken& m) {
  if (IsReadingEnd(m)) return true;
  switch (m.Kind) {
    case -2:
    case -3:
    case -4:
    case -6:
    case -7:
    case -8:
      return true;
    default:
      return false;
  }
}

int Bottom(const CalcToken& m) { return m.Top + m.Height; }

// Tokens that carry visible text of a reading's word or a line.
bool IsContentKind(int kind) {
  return kind == 0 || kind == 9 || kind == 22 || kind == 24 || kind == 25 || (kind >= 10 && kind <= 18);
}

}  // namespace

QuestionTypesetter::QuestionTypesetter() = default;

// Negative counts become zero, and frames, spans and heights are reset on each call.
// AnswerFrameParts is kept when its size already fits; otherwise it restarts with a part for each
// frame, {0,0}, {1,1}, {2,2} for three frames.
void QuestionTypesetter::PrepareAnswerFrames(int frames, int links) {
  AnswerFrameCount = std::max(0, frames);
  AnswerFrames.assign(AnswerFrameCount, AnswerFrame{});
  AnswerFrameHeights.assign(AnswerFrameCount, 3);
  if (static_cast<int>(AnswerFrameParts.size()) != AnswerFrameCount) {
    AnswerFrameParts.resize(AnswerFrameCount);
    for (int i = 0; i < AnswerFrameCount; ++i) AnswerFrameParts[i] = {i, i};
  }
  WebLinkCount = std::max(0, links);
  WebLinkSpans.assign(WebLinkCount, AnswerFrame{});
  WebLinkHeights.assign(WebLinkCount, 3);
  WebLinkSpanIndex = 0;
}

void QuestionTypesetter::LayoutQuestionText(const std::string& text, const QColor& textColor, bool highlight,
                                            const QColor& background) {
  LayoutText(text);
  // The limit is checked before the taller picture is made, so an overlong text fails without that
  // allocation. A layout-only run makes no picture and is not limited here.
  if (!layoutOnly && NextLineTop > kMaxTypesetHeight) throw TypesetLimitError("text too tall");
  // With a picture 400 high, NextLineTop at 500 and a TopMargin of 20, the new picture is 510 high
  // and rows 400 to 509 are added. This must come before PaintText, which draws into
  // QuestionBitmap.
  if (!layoutOnly && QuestionBitmap.height() < NextLineTop + TopMargin / 2) {
    const int oldHeight = QuestionBitmap.height();
    QImage taller = NewPicture(std::max(1, QuestionBitmap.width()), NextLineTop + TopMargin / 2,
                               QuestionBitmap.isNull() ? QImage::Format_RGB32 : QuestionBitmap.format());
    QPainter p(&taller);
    // An opaque picture covers its own rows: only the rows added are filled.
    const bool opaque = !QuestionBitmap.isNull() && !QuestionBitmap.hasAlphaChannel();
    // A picture with alpha needs the background under its old rows as well, since it is drawn over
    // them.
    p.fillRect(opaque ? QRect(0, oldHeight, taller.width(), taller.height() - oldHeight) : taller.rect(),
               background);
    if (!QuestionBitmap.isNull()) p.drawImage(0, 0, QuestionBitmap);
    p.end();
    QuestionBitmap = taller;
  }
  PaintText(textColor, highlight);
}

void QuestionTypesetter::LayoutText(const std::string& text) {
  // The bounds are checked on the raw text, before tokens are built from it.
  CheckTypesetBounds(text);
#ifdef PELMORA_HAVE_MOJILIST
  TokenOptions options;
  options.forcedHalfWidthChars = settings.forcedHalfWidthChars;
  options.calcOff = settings.calcOff;
  Tokens = BuildTokenList(text, false, options);
#else
  (void)text;
  Tokens.clear();
#endif
  LayoutTokens();
}

void QuestionTypesetter::LayoutTokens() {
  // Double quotes inside a reading group only protect its text; they are not shown.
  bool inReading = false;
  // Walking backwards keeps the indexes still to be visited valid after an erase. It also means
  // that a group is entered at its end mark and left at its opener.
  for (int i = static_cast<int>(Tokens.size()) - 1; i >= 0; --i) {
    const CalcToken& m = Tokens[i];
    if (IsReadingEnd(m))
      inReading = true;
    else if (IsBaseOpener(m) || IsLowerOpener(m))
      inReading = false;
    else if (inReading && m.Text == "\"")
      Tokens.erase(Tokens.begin() + i);
  }
  // The number is the token's place in the original list, counted from 1. RestartBelowPicture uses
  // it to tell which originals are already laid out, so it is given after the quotes are erased
  // and before the copy is taken.
  for (std::size_t i = 0; i < Tokens.size(); ++i) Tokens[i].GroupCount = static_cast<int>(i) + 1;
  originalTokens_ = Tokens;

  canvas_.setFamily(fontName);
  canvas_.setSize(fontSize);
  LayoutRestartIndex = 0;
  ReadingGap = RoundEven(canvas_.TextHeight("A") * 0.1);
  lastUpper_ = lastLower_ = ReadingEnd{};
  lineCounter_ = 0;

  // The splitting steps are skipped when the text has no readings or no answer spans.
  bool hasReading = false, hasSpan = false;
  for (const CalcToken& m : Tokens) {
    if (IsChar(m, '\x06')) hasReading = true;
    if (IsChar(m, '\x01')) hasSpan = true;
  }

  // A pass below a side picture never starts another one, so there are at
  // most two passes.
  for (int pass = 0; pass < 2; ++pass) {
    TokenIndex = LayoutRestartIndex;
    int offset = 0;
    canvas_.setSize(fontSize);
    {
      // The pass works on the list with room for its breaks; the list is
      // whole again after it, whether it ends or throws.
      const GapTokenList::Lent lent(tokens_, Tokens);
      ParseInlineMarkup(lineCounter_, LineStartX, 0, fontSize, offset);
    }
    // Readings are split before spans: a split can add a line break to the list, and the span step
    // has to meet that break to close and reopen its frame there.
    if (hasReading) {
      TokenIndex = LayoutRestartIndex;
      SplitFuriganaAtBreaks();
    }
    if (hasSpan) {
      TokenIndex = LayoutRestartIndex;
      SplitAnswerSpansAtBreaks();
    }
    TokenIndex = LayoutRestartIndex;
    while (TokenIndex < static_cast<int>(Tokens.size())) {
      // A call returns early only on a closer that has no opener. It is given Top 0 and passed
      // over so that the loop goes on.
      PlaceFormulaParts(0);
      if (TokenIndex < static_cast<int>(Tokens.size())) Tokens[TokenIndex++].Top = 0;  // a stray closer
    }
    // The heights can be fitted only once the vertical places are known, and must be final before
    // PlaceLines measures the lines.
    if (hasSpan) {
      TokenIndex = LayoutRestartIndex;
      FitAnswerSpanHeights();
    }
    const int restartBefore = LayoutRestartIndex;
    PlaceLines();
    // PlaceLines leaves zero when all lines are placed. A new index means that the tokens from
    // there on were put back unplaced and need the second pass.
    if (LayoutRestartIndex == 0 || LayoutRestartIndex == restartBefore) break;
  }
  LayoutRestartIndex = 0;
  TokenIndex = 0;
}

// Turns a reading group that crosses a line end into two complete groups with a line break between
// them. A group is a base opener, the word, an upper opener, its reading and an end mark,
// optionally followed by a lower opener, reading and end mark.
void QuestionTypesetter::SplitFuriganaAtBreaks() {
  auto& list = Tokens;
  for (int o = TokenIndex; o < static_cast<int>(list.size()); ++o) {
    if (!IsBaseOpener(list[o])) continue;
    // Find the members of the group.
    int s = -1, e = -1, lo = -1, le = -1;
    int n = static_cast<int>(list.size());
    for (int k = o + 1; k < n; ++k) {
      if (IsUpperOpener(list[k])) {
        s = k;
        break;
      }
      // Another base opener before any upper one means that this group has no reading, and it is
      // left alone.
      if (IsBaseOpener(list[k])) break;
    }
    if (s < 0) continue;
    for (int k = s + 1; k < n; ++k) {
      if (IsReadingEnd(list[k])) {
        e = k;
        break;
      }
    }
    if (e < 0) continue;
    // A lower reading belongs to the group only when it follows the upper one's end mark directly.
    if (e + 1 < n && IsLowerOpener(list[e + 1])) {
      lo = e + 1;
      for (int k = lo + 1; k < n; ++k) {
        if (IsReadingEnd(list[k])) {
          le = k;
          break;
        }
      }
      // A lower reading without an end mark is left out, and the group is handled as if it had the
      // upper one only.
      if (le < 0) lo = -1;
    }
    int baseBreak = -1, upperBreak = -1, lowerBreak = -1;
    for (int k = o + 1; k < s; ++k) {
      if (IsLineBreak(list[k]) && !(k + 1 < n && list[k + 1].Kind == 0)) {
        baseBreak = k;
        break;
      }
    }
    for (int k = s + 1; k < e; ++k) {
      if (IsReadingBreak(list[k])) {
        upperBreak = k;
        break;
      }
    }
    if (lo >= 0) {
      for (int k = lo + 1; k < le; ++k) {
        if (IsReadingBreak(list[k])) {
          lowerBreak = k;
          break;
        }
      }
    }
    // The word and its readings may break independently; one break in any of them is enough to
    // split the whole group.
    if (baseBreak < 0 && upperBreak < 0 && lowerBreak < 0) continue;

    const int groupEnd = lo >= 0 ? le : e;
    // Shares out one section around its break and drops the break itself. For tokens 5 to 8 with
    // the break at 7, tokens 5 and 6 stay and 8 moves to the second group; without a break all of
    // them stay in the first.
    auto section = [&](int from, int to, int brk, std::vector<CalcToken>& before,
                       std::vector<CalcToken>& after) {
      for (int k = from; k < to; ++k) {
        if (k == brk) continue;
        (brk >= 0 && k > brk ? after : before).push_back(list[k]);
      }
    };
    std::vector<CalcToken> baseBefore, baseAfter, upperBefore, upperAfter, lowerBefore, lowerAfter;
    section(o + 1, s, baseBreak, baseBefore, baseAfter);
    section(s + 1, e, upperBreak, upperBefore, upperAfter);
    if (lo >= 0) section(lo + 1, le, lowerBreak, lowerBefore, lowerAfter);

    // The word's own break is preferred. If only a reading was broken, its break is turned into a
    // line break for the whole group, and the second group gets an empty word.
    CalcToken lineBreak = baseBreak >= 0 ? list[baseBreak] : list[upperBreak >= 0 ? upperBreak : lowerBreak];
    lineBreak.Text = "\r";
    lineBreak.Kind = kBreakKind;
    // Zero marks a token that was put in by the layout, so RestartBelowPicture does not take it
    // for an original one.
    lineBreak.GroupCount = 0;

    // Markers of the second group take their place from the break, one line on.
    auto marker = [&](const CalcToken& like, const char* text, int kind, int lineIncrement) {
      CalcToken m = like;
      m.Text = text;
      m.Kind = kind;
      m.Width = 0;
      m.GroupCount = 0;
      m.Baseline = like.Baseline + lineIncrement;
      return m;
    };
    std::vector<CalcToken> rebuilt;
    // The first group keeps its own markers; only the second needs new ones. The pieces are
    // copies, so the old range can be erased afterwards.
    rebuilt.push_back(list[o]);
    rebuilt.insert(rebuilt.end(), baseBefore.begin(), baseBefore.end());
    rebuilt.push_back(list[s]);
    rebuilt.insert(rebuilt.end(), upperBefore.begin(), upperBefore.end());
    rebuilt.push_back(list[e]);
    if (lo >= 0) {
      rebuilt.push_back(list[lo]);
      rebuilt.insert(rebuilt.end(), lowerBefore.begin(), lowerBefore.end());
      rebuilt.push_back(list[le]);
    }
    const int lineBreakLine = lineBreak.Baseline;
    rebuilt.push_back(lineBreak);
    CalcToken second = marker(list[o], "\x06", 20, 0);
    // Baseline counts lines at this stage, so the second group is on the line after the break.
    second.Baseline = lineBreakLine + 1;
    second.Left = LineStartX;
    rebuilt.push_back(second);
    rebuilt.insert(rebuilt.end(), baseAfter.begin(), baseAfter.end());
    CalcToken upperOpen = marker(second, "\x06", -20, 0);
    upperOpen.FontSize = list[s].FontSize;
    upperOpen.Height = list[s].Height;
    rebuilt.push_back(upperOpen);
    rebuilt.insert(rebuilt.end(), upperAfter.begin(), upperAfter.end());
    rebuilt.push_back(marker(list[e], "\x07", -20, lineBreakLine + 1 - list[e].Baseline));
    if (lo >= 0) {
      CalcToken lowerOpen = marker(second, "\x06", 21, 0);
      lowerOpen.FontSize = list[lo].FontSize;
      lowerOpen.Height = list[lo].Height;
      rebuilt.push_back(lowerOpen);
      rebuilt.insert(rebuilt.end(), lowerAfter.begin(), lowerAfter.end());
      rebuilt.push_back(marker(list[le], "\x07", -21, lineBreakLine + 1 - list[le].Baseline));
    }
    list.erase(list.begin() + o, list.begin() + groupEnd + 1);
    list.insert(list.begin() + o, rebuilt.begin(), rebuilt.end());
    // The second group may cross a further break; it is looked at next.
    o += 1 + static_cast<int>(baseBefore.size()) + 1 + static_cast<int>(upperBefore.size()) + 1;
    if (lo >= 0) o += 2 + static_cast<int>(lowerBefore.size());
  }
}

// Gives each line its own pair of span marks, so that a frame running over several lines can be
// fitted line by line. The frame's height is collected on the way: the text's height, a border
// that depends on Flag, and the readings met on that line.
void QuestionTypesetter::SplitAnswerSpansAtBreaks() {
  auto& list = Tokens;
  int open = -1;
  int upperHeight = 0, lowerHeight = 0;
  int openerBaseHeight = 0;
  // Flag 0 adds 15 and flag 2 nothing, not even the readings; other flags add 7. With flag 0 and
  // an upper reading 10 high the extra is 25. It reads list[open], so a span must be open when it
  // is called.
  auto extra = [&]() {
    const int flag = list[open].Flag;
    if (flag == 2) return 0;
    return (flag == 0 ? 15 : 7) + upperHeight + lowerHeight;
  };
  for (int i = TokenIndex; i < static_cast<int>(list.size()); ++i) {
    const CalcToken& m = list[i];
    if (IsChar(m, '\x01')) {
      open = i;
      upperHeight = lowerHeight = 0;
      // Kept before anything is added, so that the part on the next line does not inherit the
      // extra height of this one.
      openerBaseHeight = m.Height;
      continue;
    }
    if (open < 0) continue;
    if (IsUpperOpener(m)) {
      // An empty reading, or one that begins with a tab, takes no room above the text.
      if (i + 1 < static_cast<int>(list.size()) && !IsReadingEnd(list[i + 1]) && !IsChar(list[i + 1], '\t')) {
        upperHeight = list[i + 1].Height;
      }
    } else if (IsLowerOpener(m)) {
      lowerHeight = m.Height;
    } else if (IsChar(m, '\x02')) {
      list[i].Height += extra();
      list[open].Height = list[i].Height;
      list[i].Top = list[open].Top;
      open = -1;
    } else if (IsLineBreak(m)) {
      list[open].Height += extra();
      // A copy is needed because the insertions below can move the list's storage; m must not be
      // used after them either.
      const CalcToken opener = list[open];
      CalcToken close;
      close.Text = "\x13";
      close.Kind = 1;
      close.Value = opener.Value;
      close.Flag = opener.Flag;
      close.FontSize = opener.FontSize;
      close.Left = QuestionBitmap.width() - 2 * SideMargin;
      close.Baseline = opener.Baseline;
      close.Height = opener.Height;
      close.Top = opener.Top;
      // The closing mark goes before the break and the reopening one after it, so each stays on
      // the line it belongs to.
      list.insert(list.begin() + i, close);
      const int brk = i + 1;
      CalcToken reopen;
      reopen.Text = "\x12";
      reopen.Kind = 1;
      reopen.Value = opener.Value;
      reopen.Flag = opener.Flag;
      reopen.FontSize = opener.FontSize;
      reopen.Left = LineStartX;
      reopen.Height = openerBaseHeight;
      reopen.Top = opener.Top;
      // The line number comes from the first token after the break; at the end of the list it is
      // the opener's line plus one.
      reopen.Baseline =
          brk + 1 < static_cast<int>(list.size()) ? list[brk + 1].Baseline : opener.Baseline + 1;
      list.insert(list.begin() + brk + 1, reopen);
      open = brk + 1;
      upperHeight = lowerHeight = 0;
      // The scan goes on after the new opener, which the next break or the real end mark will
      // complete.
      i = brk + 1;
    }
  }
}

// Moves the span marks to the text they enclose and enlarges the frame where sub- or superscripts
// or fractions stick out. It needs the tops set by PlaceFormulaParts.
void QuestionTypesetter::FitAnswerSpanHeights() {
  auto& list = Tokens;
  const int n = static_cast<int>(list.size());
  for (int o = TokenIndex; o < n; ++o) {
    if (!IsSpanOpener(list[o])) continue;
    int c = o + 1;
    while (c < n && !IsSpanCloser(list[c])) ++c;
    // If this span has no closer, no closer is left for a later one either.
    if (c >= n) break;
    int top = list[o].Top, bottom = INT_MIN;
    for (int k = o + 1; k < c; ++k) {
      const CalcToken& m = list[k];
      if ((m.Kind == 0 || m.Kind == 25) && m.Text != "\uFF0C") {
        top = std::min(top, m.Top);
        bottom = std::max(bottom, Bottom(m));
      }
    }
    // With nothing to measure, this bottom makes the needed height below equal to the present one,
    // so the frame keeps its size.
    if (bottom == INT_MIN) bottom = top + list[o].Height - 15;
    CalcToken& closer = list[c];
    // Frames with another flag only follow the top of their text; their height stays.
    if (list[o].Flag != 0) {
      closer.Top = top;
    } else {
      closer.Top = top - 8;
      // The frame starts 8 above the text and is 15 higher than it, which leaves 7 below: text
      // from 100 to 150 gives a frame from 92 to 157. The height only grows, and opener and closer
      // keep the same value.
      if (bottom - top + 15 > closer.Height) closer.Height = list[o].Height = bottom - top + 15;
    }
    list[o].Top = closer.Top;
    o = c;
  }
}

// The reading above a word: its opener (at `opener`) stands on the top of
// the word's content (from the base opener `baseOpen`, -1 when there is
// none), and the reading is moved to end ReadingGap above it. Returns the
// reading's closer (or the end of the list).
int QuestionTypesetter::PlaceUpperReading(int opener, int baseOpen, int baseline) {
  auto& list = Tokens;
  const int size = static_cast<int>(list.size());
  int c = INT_MAX;
  for (int k = baseOpen + 1; baseOpen >= 0 && k < opener && k < size; ++k)
    if (IsContentKind(list[k].Kind)) c = std::min(c, list[k].Top);
  // Without a base opener or visible content in the word, the reading stands on the baseline of
  // its surroundings.
  if (c == INT_MAX) c = baseline;
  list[opener].Top = c;
  TokenIndex = opener + 1;
  // The reading is first placed at the word's top as a trial, because its own extent is known only
  // after its parts are placed. Then it is moved as one block: with the word's top at 100, the
  // reading's bottom at 130 and a gap of 4 it moves by -34 and ends at 96.
  PlaceFormulaParts(c);
  const int end = TokenIndex;
  if (end < size) {
    int b = INT_MIN;
    for (int k = opener + 1; k < end; ++k) b = std::max(b, Bottom(list[k]));
    // An empty reading has nothing to move, and computing with INT_MIN would overflow.
    if (b != INT_MIN) {
      const int move = c - b - ReadingGap;
      for (int k = opener + 1; k < end; ++k) list[k].Top += move;
    }
  }
  return end;
}

// The reading below a word: its opener stands at the bottom of the word's
// content (up to the reading above it, `upperOpen`, when there is one), and
// the reading is moved to begin ReadingGap below it. Returns the reading's
// closer (or the end of the list).
int QuestionTypesetter::PlaceLowerReading(int opener, int baseOpen, int upperOpen, int baseline) {
  auto& list = Tokens;
  const int size = static_cast<int>(list.size());
  int c = INT_MIN;
  // The word ends where the upper reading begins; its tokens must not count as part of the word.
  const int baseEnd = upperOpen >= 0 ? upperOpen : opener;
  for (int k = baseOpen + 1; baseOpen >= 0 && k < baseEnd && k < size; ++k)
    if (IsContentKind(list[k].Kind)) c = std::max(c, Bottom(list[k]));
  if (c == INT_MIN) c = baseline + list[opener].Height;
  list[opener].Top = c;
  TokenIndex = opener + 1;
  PlaceFormulaParts(c);
  const int end = TokenIndex;
  if (end < size) {
    int b = INT_MAX;
    for (int k = opener + 1; k < end; ++k) b = std::min(b, list[k].Top);
    if (b != INT_MAX && b < c) {
      const int move = c - b + ReadingGap;
      for (int k = opener + 1; k < end; ++k) list[k].Top += move;
    }
  }
  return end;
}

// Sets Top for the tokens of one nesting level, where baseline is the y of the upper edge of
// ordinary text. A group's opener starts a recursion that ends on the closer, gives it the group's
// baseline and leaves TokenIndex there, so the caller can measure the tokens between the two and
// correct them. Nothing is inserted into the list during this pass, so references to tokens stay
// valid.
void QuestionTypesetter::PlaceFormulaParts(int baseline) {
  const TypesetNestingGuard nested(nesting_);
  auto& list = Tokens;
  const double ratio = settings.subSupRatio / 100.0;
  int baseOpen = -1, upperOpen = -1;

  // The token just before `i` when it is a closer, and the opener it closes.
  auto matchingOpener = [&](int closer) {
    const std::string open = list[closer].Text == ")" ? "(" : "{";
    // The Value has to agree as well as the text, so that the closer of an outer group is not
    // matched with an inner one.
    for (int k = closer - 1; k >= 0; --k) {
      if (list[k].Text == open && list[k].Value == list[closer].Value) return k;
    }
    return -1;
  };
  auto range = [&](int from, int to, auto&& fn) {
    for (int k = from; k < to && k < static_cast<int>(list.size()); ++k) fn(list[k]);
  };

  while (TokenIndex < static_cast<int>(list.size())) {
    const int i = TokenIndex;
    CalcToken& m = list[i];
    if (IsGroupCloser(m)) {
      m.Top = baseline;
      return;
    }
    const std::string text = m.Text;
    const int kind = m.Kind;
    const CalcToken* before = i > 0 ? &list[i - 1] : nullptr;

    auto recurse = [&](int groupBaseline) {
      TokenIndex = i + 1;
      PlaceFormulaParts(groupBaseline);
      return TokenIndex;  // the closer, or the end of the list
    };

    if (text == "{" && kind == 2) {
      // A preceding "_" may itself have been moved to follow a bracket group, so the subscript is
      // measured from that mark. With a ratio of 60% and a height of 20 it is 21 lower.
      const int markTop = before && before->Text == "_" ? before->Top : baseline;
      m.Top = markTop + RoundEven(m.Height * (1.65 - ratio));
      const int c = recurse(m.Top);
      TokenIndex = c + 1;
    } else if (text == "{" && kind == 3) {
      const int markTop = before && before->Text == "^" ? before->Top : baseline;
      // The raise grows with the ratio: at 60% and a height of 20 it is 8.
      m.Top = markTop - RoundEven(m.Height * (ratio - 0.2));
      const int c = recurse(m.Top);
      TokenIndex = c + 1;
    } else if (text == "{" && kind == 4) {
      m.Top = baseline;
      const int c = recurse(baseline);
      if (c < static_cast<int>(list.size())) {
        int o = INT_MAX, l = INT_MIN;
        range(i + 1, c, [&](CalcToken& t) {
          o = std::min(o, t.Top);
          l = std::max(l, Bottom(t));
        });
        // An empty root keeps its sign on the baseline.
        if (o == INT_MAX) o = baseline, l = baseline;
        if (l > baseline) {
          // The brace and the root sign before it are set to end level with the lowest part of the
          // content.
          list[i].Top = l - list[i].Height;
          if (i > 0 && list[i - 1].Text == "@") list[i - 1].Top = l - list[i - 1].Height;
        }
        // The closer's Top carries the height of the bar to PaintTokenList, a little above the
        // highest part of the content.
        list[c].Top = o - RoundEven(list[c].Height * 0.16);
      }
      TokenIndex = c + 1;
    } else if (kind == 6 && (text == "(" || text == "{")) {
      m.Top = baseline;
      const int c = recurse(baseline);
      if (c < static_cast<int>(list.size())) {
        int t = INT_MAX, h = INT_MIN;
        range(i + 1, c, [&](CalcToken& x) {
          // Tokens of kind 1 and -1 do not stretch the brackets.
          if (x.Kind == 1 || x.Kind == -1) return;
          t = std::min(t, x.Top);
          h = std::max(h, Bottom(x));
        });
        if (t != INT_MAX) {
          // The closer takes the top of the content and the opener its bottom. At baseline 100 and
          // height 40, content from 76 to 164 puts the closer at 76 and the opener at 124, and
          // PaintTokenList then draws arcs for an empty-of-text "(" pair. Content from 100 to 140
          // leaves both at 100.
          if (t < baseline) list[c].Top = t;
          if (h > baseline) list[i].Top = h - list[i].Height;
        }
      }
      TokenIndex = c + 1;
    } else if (IsNumeratorOpener(m)) {
      m.Top = baseline - RoundEven(m.Height * 0.6);
      const int groupBaseline = m.Top;
      const int c = recurse(groupBaseline);
      if (c < static_cast<int>(list.size())) {
        int v = groupBaseline;
        range(i + 1, c, [&](CalcToken& x) {
          if (x.Kind == 0 || x.Kind == 1 || x.Kind == -1) v = std::max(v, x.Top);
        });
        // Parts that hang lower than the numerator's own text would reach into the bar, so the
        // whole numerator is raised by the excess: a lowest top of 90 over a group baseline of 76
        // raises it by 14.
        if (v > groupBaseline) range(i + 1, c, [&](CalcToken& x) { x.Top -= v - groupBaseline; });
      }
      TokenIndex = c + 1;
    } else if (IsDenominatorOpener(m)) {
      m.Top = baseline + RoundEven(m.Height * 0.6);
      const int groupBaseline = m.Top;
      const int c = recurse(groupBaseline);
      if (c < static_cast<int>(list.size())) {
        int a = groupBaseline;
        range(i + 1, c, [&](CalcToken& x) { a = std::min(a, x.Top); });
        // The mirror case: whatever rises above the denominator's first line pushes the whole
        // denominator down, away from the bar.
        if (a < groupBaseline) range(i + 1, c, [&](CalcToken& x) { x.Top += groupBaseline - a; });
      }
      TokenIndex = c + 1;
    } else if (kind == 22) {
      // For baseline 100, font size 40 and a picture 20 high, setting 1 gives a Top of 100,
      // setting 3 gives 120, and other values centre it at 110. A picture higher than the font can
      // start above the baseline; PlaceLines makes room for that.
      switch (settings.pictureCharBaseline) {
        case 1:
          m.Top = baseline;
          break;
        case 3:
          m.Top = baseline + m.FontSize - m.Height;
          break;
        default:
          m.Top = baseline + (m.FontSize - m.Height) / 2;
          break;
      }
      TokenIndex = i + 1;
    } else if (IsBaseOpener(m)) {
      m.Top = baseline;
      baseOpen = i;
      TokenIndex = i + 1;
    } else if (IsUpperOpener(m)) {
      // Remembered so that a lower reading can tell where the word ends.
      upperOpen = i;
      TokenIndex = PlaceUpperReading(i, baseOpen, baseline) + 1;
    } else if (IsLowerOpener(m)) {
      TokenIndex = PlaceLowerReading(i, baseOpen, upperOpen, baseline) + 1;
    } else if (text == "^" && kind == 3) {
      m.Top = baseline;
      // An exponent after a group starts from the raised closer, at the top of a tall bracket.
      // After a subscript's brace it stays on the baseline, so an index and an exponent on the
      // same letter do not push each other.
      if (before && (before->Text == ")" || (before->Text == "}" && before->Kind != -2))) m.Top = before->Top;
      TokenIndex = i + 1;
    } else {
      m.Top = baseline;
      const bool plain =
          ((kind == 0 || kind == 8 || kind == 9) && m.Value == 0) || (text == "_" && kind == 2);
      // After a bracket or brace group the next token stands where the group
      // opened. The braces of sub- and superscripts, roots and fractions are
      // not meant: their opener stands raised or lowered, and the text after
      // the group goes on at the baseline.
      if (plain && before && (before->Text == ")" || (before->Text == "}" && before->Kind == -6))) {
        const int k = matchingOpener(i - 1);
        if (k >= 0) m.Top = list[k].Top;
      }
      TokenIndex = i + 1;
    }
  }
}

// Formula parts were placed around y 0; here each line is moved down as a block to NextLineTop,
// which then advances to the next line. Either it places all remaining lines and leaves
// LayoutRestartIndex at zero, or it stops below a side picture and leaves the index for a second
// pass.
void QuestionTypesetter::PlaceLines() {
  auto& list = Tokens;
  canvas_.setSize(fontSize);
  const double heightA = canvas_.TextHeight("A");
  const double gap = heightA * settings.lineGapRatio / 100.0;
  const double reading = heightA * settings.readingRatio / 100.0;
  const int n = static_cast<int>(list.size());
  const bool firstPass = LayoutRestartIndex == 0;

  int start = LayoutRestartIndex;
  while (start < n) {
    int end = start;
    while (end < n && !IsLineBreak(list[end])) ++end;
    // The last line may have no break, and then end lies beyond the list.
    const int lineEnd = std::min(end, n - 1);  // last token of the line (its break included)

    int g = NextLineTop;
    bool hasReading = false, hasLower = false;
    for (int k = start; k <= lineEnd; ++k) {
      const CalcToken& m = list[k];
      // Only these kinds decide where the line begins; readings are handled by the shift below.
      if (m.Kind == 0 || m.Kind == 1 || m.Kind == 22 || m.Kind == 25) g = std::min(g, m.Top);
      if (IsChar(m, '\x06') && k + 1 < n && !IsReadingEnd(list[k + 1]) && !IsChar(list[k + 1], '\t'))
        hasReading = true;
      if (m.Kind == 21) hasLower = true;
    }
    if (NextLineTop - g > 0) {
      // A line with a filled upper reading is moved half a reading height less. With NextLineTop
      // at 100, the highest token at -10 and readings 20 high, it moves by 100 instead of 110.
      const int move = hasReading ? NextLineTop - g - RoundEven(reading) / 2 : NextLineTop - g;
      for (int k = start; k <= lineEnd; ++k) list[k].Top += move;
    }
    int bottom = INT_MIN;
    for (int k = start; k <= lineEnd; ++k) bottom = std::max(bottom, Bottom(list[k]));
    if (bottom == INT_MIN) bottom = NextLineTop;
    NextLineTop = bottom + RoundEven(gap);
    // After a lower reading the next line comes half a reading height closer: bottom 200, gap 12
    // and reading 20 give 202 instead of 212.
    if (hasLower) NextLineTop = bottom + RoundEven(gap) - RoundEven(reading) / 2;

    // Below a side picture the rest of the text goes on at full width.
    const bool lastLine = end >= n - 1;
    // With the picture's bottom at 300 and a gap of 12, the text leaves the side column once the
    // next line would start below 296. The second pass must not restart again, and after the last
    // line nothing is left to move.
    if (sidePicture.named && sidePicture.placement == 0 && firstPass && !lastLine &&
        NextLineTop > sidePicture.bottom - RoundEven(gap) / 3) {
      RestartBelowPicture(end + 1);
      NextLineTop = std::max(NextLineTop, sidePicture.bottom + RoundEven(reading));
      // Leaving here keeps the restart index that was just set and skips the centring, which has
      // to wait until all the text is placed.
      return;
    }
    start = end + 1;
  }

  if (DisplayFormat == 2 && !itemPageShown && !centringSuppressed && NextLineTop < QuestionBitmap.height()) {
    // Half of the free height goes above the text: a picture 400 high, a margin of 20 and text
    // ending at 300 give a shift of 60. All tokens move, including lines placed by the first pass.
    const int move = (QuestionBitmap.height() + TopMargin - NextLineTop) / 2;
    int bottom = INT_MIN;
    for (CalcToken& m : list) {
      m.Top += move;
      bottom = std::max(bottom, Bottom(m));
    }
    if (bottom != INT_MIN) NextLineTop = RoundEven(gap) + bottom;
  }
  // Tells LayoutTokens that no further pass is needed.
  LayoutRestartIndex = 0;
}

void QuestionTypesetter::RestartBelowPicture(int firstTokenAfterLine) {
  // What was laid out beside the picture stays; the rest is taken again as
  // it was built (without the breaks, split markers and split readings the
  // first pass put in) and laid out at full width below the picture.
  std::vector<bool> kept(originalTokens_.size() + 1, false);
  pm::TokenList head(Tokens.begin(), Tokens.begin() + firstTokenAfterLine);
  for (const CalcToken& m : head) {
    // Tokens put in by the layout carry zero and have no original to mark.
    if (m.GroupCount > 0 && m.GroupCount <= static_cast<int>(originalTokens_.size()))
      kept[m.GroupCount] = true;
  }
  for (std::size_t k = 0; k < originalTokens_.size(); ++k) {
    // The missing originals are appended in their old order: with ten originals, of which the
    // first six are in the kept part, 7 to 10 follow.
    if (!kept[k + 1]) head.push_back(originalTokens_[k]);
  }
  Tokens = std::move(head);
  // The line number of the last kept token lets the second pass go on counting where the first
  // stopped.
  const int keptLine = firstTokenAfterLine > 0 ? Tokens[firstTokenAfterLine - 1].Baseline : 0;
  lineCounter_ = keptLine + 1;
  LineStartX = SideMargin;
  lastUpper_ = lastLower_ = ReadingEnd{};
  // The next pass starts at this index and leaves the kept tokens before it as they are.
  LayoutRestartIndex = firstTokenAfterLine;
}

}  // namespace pm
