/*
 * Finds the mark around a text position and classifies it, working on one line at a time. Both
 * scanners cut the line out with LineAround and scan a work copy made by MarkPatterns, whose
 * indexes match the real line, so Fill can take the mark's text from the line itself.
 * FindMarkAtCaret chooses between the backward scanner's results, ReadMarkFields splits the chosen
 * mark's text, and ReAssistKind turns both into a number. Nothing is kept between calls, but the
 * order of the tests decides the result in FindMarkAtCaret and ReAssistKind.
 */
#include "editor/marks/MarkFinder.h"

#include <QStringList>

#include "foundation/text/Fields.h"

namespace pm {

namespace {

const QChar kGroupStart(0x11);
const QChar kGroupEnd(0x12);
// Neither an opener nor a closer to the scanners, so brackets inside a pattern such as "{B}" do
// not count.
const QChar kFiller(0x13);

// The index matters: FindMarkAtCaret reports 9 plus it as the kind.
const char* const kOperators[] = {"#D", "#M", "#I", "#J", "#K"};
// The index becomes FoundMark::special and the kind. ReadMarkFields relies on MIN to GCD being 5
// to 8.
const char* const kSpecials[] = {"FRA", "NUM", "ROU", "RAN", "PRI", "MIN", "MAX", "LCM", "GCD"};

// The line with the patterns turned into marker groups of their own length.
QString MarkPatterns(QString line, const QString& open, const QString& close) {
  // The length must stay the same, because positions found in the copy are used on the line. "{B}"
  // becomes start, filler, filler, and "{/B}" becomes three fillers and the end. With no close
  // pattern, the last character of open becomes the end, so the phrase encloses itself.
  if (!open.isEmpty()) {
    QString group = kGroupStart + QString(open.size() - 1, kFiller);
    if (close.isEmpty() && open.size() > 1) group[group.size() - 1] = kGroupEnd;
    line.replace(open, group);
  }
  if (!close.isEmpty()) line.replace(close, QString(close.size() - 1, kFiller) + kGroupEnd);
  return line;
}

bool IsOpener(QChar c, int mode) {
  if (c == kGroupStart) return true;
  return mode == 0 && (c == QLatin1Char('{') || c == QLatin1Char('(') || c == QLatin1Char('['));
}

bool IsCloser(QChar c, int mode) {
  if (c == kGroupEnd) return true;
  return mode == 0 && (c == QLatin1Char('}') || c == QLatin1Char(')') || c == QLatin1Char(']'));
}

bool IsBraceOpener(QChar c, int mode) { return c == kGroupStart || (mode == 0 && c == QLatin1Char('{')); }
bool IsBraceCloser(QChar c, int mode) { return c == kGroupEnd || (mode == 0 && c == QLatin1Char('}')); }

// length counts the closer, while mark leaves out a plain one. For "{RND,1,5}" at the start of a
// line at 20, start is 20, length 9 and mark "{RND,1,5".
void Fill(FoundMark& r, const QString& line, const QString& work, int lineStart, int open, int close) {
  r.start = lineStart + open;
  r.length = close - open + 1;
  // The closer belongs to the text of a pattern group only.
  r.mark = line.mid(open, work[close] == kGroupEnd ? close - open + 1 : close - open);
}

}  // namespace

// Stops at either CR or LF, so a position between the two gives an empty line. In "ab\r\ncd", 1
// gives {0, 2}, 3 gives {3, 3} and 4 gives {4, 6}.
std::pair<int, int> LineAround(const QString& text, int pos) {
  pos = std::clamp(pos, 0, static_cast<int>(text.size()));
  int start = pos;
  while (start > 0 && text[start - 1] != QLatin1Char('\n') && text[start - 1] != QLatin1Char('\r')) --start;
  int end = pos;
  while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
  return {start, end};
}

FoundMark FindEnclosingMark(const QString& text, int mode, const QString& open, const QString& close,
                            int startPos) {
  FoundMark r;
  const auto [lineStart, lineEnd] = LineAround(text, startPos);
  const QString line = text.mid(lineStart, lineEnd - lineStart);
  const QString work = MarkPatterns(line, open, close);
  int count = 0;
  // Walks left from the character before startPos. A closer lowers count and its opener raises it
  // again, so only an opener met at zero can hold the position. In "{a(b)c}" at 6, the round pair
  // cancels out and the brace at 0 is taken.
  for (int i = startPos - lineStart - 1; i >= 0; --i) {
    const QChar c = work[i];
    if (IsCloser(c, mode)) {
      --count;
      continue;
    }
    if (!IsOpener(c, mode)) continue;
    if (count != 0) {
      ++count;
      continue;
    }
    // Looks right from the opener for the closer at its own depth. Only depth is counted, not
    // which kind of bracket closes which.
    int inner = 0;
    int found = -1;
    for (int j = i + 1; j < work.size(); ++j) {
      if (IsOpener(work[j], mode)) {
        ++inner;
      } else if (IsCloser(work[j], mode)) {
        if (inner > 0) {
          --inner;
        } else {
          found = j;
          break;
        }
      }
    }
    if (found < 0) {
      count += 1 + inner;
      continue;
    }
    Fill(r, line, work, lineStart, i, found);
    // Read from the line, since the work copy may hold fillers here. In "LCM(12,18)" the bracket
    // is at 3, so the name is characters 0 to 2 and special becomes 7.
    if (i > 0 && (line[i - 1] == QLatin1Char('^') || line[i - 1] == QLatin1Char('_'))) {
      r.prefix = line[i - 1];
    } else if (i >= 3) {
      const QString name = line.mid(i - 3, 3);
      for (int k = 0; k < 9; ++k)
        if (name == QLatin1String(kSpecials[k])) {
          r.prefix = name;
          r.special = k;
        }
    }
    return r;
  }
  return r;
}

FoundMark FindBraceGroup(const QString& text, int mode, const QString& open, const QString& close,
                         int startPos) {
  FoundMark r;
  const auto [lineStart, lineEnd] = LineAround(text, startPos);
  const QString line = text.mid(lineStart, lineEnd - lineStart);
  const QString work = MarkPatterns(line, open, close);
  int count = 0;
  int groupStart = -1;
  for (int i = 0; i < work.size(); ++i) {
    if (IsBraceOpener(work[i], mode)) {
      if (count == 0) groupStart = i;
      ++count;
    } else if (IsBraceCloser(work[i], mode) && count > 0) {
      // Only the outermost closer ends a group, and it must lie at startPos or later. In "{a}{b}",
      // 2 gives the first group and 3 the second.
      if (--count == 0 && i > startPos - lineStart - 1) {
        Fill(r, line, work, lineStart, groupStart, i);
        if (groupStart > 0) r.prefix = line[groupStart - 1];
        return r;
      }
    }
  }
  return r;
}

FoundMark FindMarkAtCaret(const QString& text, int& position, const std::vector<UserEnclosure>& enclosures,
                          const std::vector<UserPhrase>& phrases) {
  int p = position;
  if (p > 0) {
    // The window lets an operator start just before the position or at it. With several in the
    // window, the order of kOperators decides.
    const QString around = text.mid(p - 1, 3);
    for (int k = 0; k < 5; ++k) {
      const int at = around.indexOf(QLatin1String(kOperators[k]));
      if (at >= 0) {
        FoundMark r;
        r.start = p - 1 + at;
        r.length = 2;
        r.mark = QLatin1String(kOperators[k]);
        r.kind = 9 + k;
        return r;
      }
    }
  }
  if (p > 2) {
    // The name may start from three characters before the position up to the position itself. In
    // "a=LCM(12,18)" at 3, the name is found at 2 and p becomes 6, just after the bracket, so the
    // backward scanner meets that bracket first.
    const QString around = text.mid(p - 3, 7);
    for (int k = 0; k < 9; ++k) {
      const int at = around.indexOf(QLatin1String(kSpecials[k]) + QLatin1Char('('));
      if (at >= 0) {
        p = p - 3 + at + 4;
        position = p;
        break;
      }
    }
  }
  FoundMark best = FindEnclosingMark(text, 0, QStringLiteral("{B}"), QStringLiteral("{/B}"), p);
  const int special = best.special;
  // The first scan sees "{WEB}" as an ordinary closed brace pair, so text between the WEB tags
  // needs a second scan with them as the patterns.
  if (!best.mark.contains(QStringLiteral("{B}")))
    best = FindEnclosingMark(text, 0, QStringLiteral("{WEB}"), QStringLiteral("{/WEB}"), p);
  best.kind = special;
  // The candidate that starts furthest right wins, which prefers the inner mark. On equal starts
  // the earlier one stays: the bracket, then enclosures, then phrases, each in list order.
  auto weigh = [&best](FoundMark candidate, int source, int menuIndex) {
    if (candidate.length == 0) return;
    if (best.length != 0 && candidate.start <= best.start) return;
    candidate.source = source;
    candidate.menuIndex = menuIndex;
    candidate.kind = -1;
    best = candidate;
  };
  for (const UserEnclosure& e : enclosures)
    weigh(FindEnclosingMark(text, 1, e.left, e.right, p), 1, e.menuIndex);
  for (const UserPhrase& f : phrases) weigh(FindEnclosingMark(text, 2, f.text, QString(), p), 2, f.menuIndex);
  return best;
}

MarkFields ReadMarkFields(const FoundMark& found) {
  MarkFields f;
  const QString rest = found.mark.mid(1);
  // For MIN, MAX, LCM and GCD the whole list stays in field 0: "(12,18" gives "12,18" and leaves
  // fields 1 to 3 empty.
  if (found.kind >= 5 && found.kind <= 8) {
    f.fields[0] = rest;
  } else {
    const std::string text = rest.toStdString();
    for (int i = 0; i < 4; ++i) f.fields[i] = QString::fromStdString(GetTopLevelField(1, U',', text, i));
  }
  f.head = found.mark.left(1) + f.fields[0];
  return f;
}

int ReAssistKind(const FoundMark& found, const MarkFields& fields, const QString& pictureExtensions,
                 bool headIsFuriganaWord) {
  const QString& head = fields.head;
  // The first match wins. Kinds from the finder come first, then exact heads, and the broad tests
  // on bracket, prefix and source come last. So "_{RND,1,5}" is 0 and not 16.
  if (found.kind >= 9) return 101;
  if (found.kind >= 0) return 100;
  struct Named {
    const char* head;
    int kind;
  };
  static const Named named[] = {{"{RND", 0},     {"{CAL", 1},    {"{PIC", 2},      {"{SND", 3},
                                {"{順不同", 4},  {"{ヒント", 5}, {"{並べ替え", 6}, {"{誕生日", 7},
                                {"{文字列", 21}, {"{現在", 22},  {"{年齢", 23}};
  for (const Named& n : named)
    if (head == QString::fromUtf8(n.head)) return n.kind;
  // Catches a head that is a file name, such as "{cat.jpg", by its last three letters in any case.
  const QString last3 = head.right(3).toLower();
  if (head.size() >= 3 && pictureExtensions.toLower().split(QLatin1Char(',')).contains(last3)) return 8;
  static const Named bare[] = {
      {"{RET}", 9}, {"{必答}", 11}, {"{タイピング}", 12}, {"{解説}", 13}, {"{暗記}", 14}};
  // The mark was stored without its plain closing brace, so it is put back before comparing.
  for (const Named& n : bare)
    if (head + QLatin1Char('}') == QString::fromUtf8(n.head)) return n.kind;
  if (head.contains(QLatin1Char(';'))) return 10;
  if (found.mark.startsWith(QLatin1Char('['))) return 15;
  if (found.prefix == QLatin1String("_")) return 16;
  if (found.prefix == QLatin1String("^")) return 17;
  if (found.mark.startsWith(QLatin1Char('('))) return 19;
  if (head.startsWith(QStringLiteral("{B}"))) return 20;
  if (head.startsWith(QStringLiteral("{WEB}"))) return 26;
  if (found.source == 1) return 24;
  if (found.source == 2) return 25;
  if (headIsFuriganaWord) return kReAssistFurigana;
  return 18;
}

}  // namespace pm
