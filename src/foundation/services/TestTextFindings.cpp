#include "foundation/services/TestTextFindings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"

namespace pm {
namespace {

// A character that a bracket finder or the mark scanner acts on (besides line
// ends): the brackets, the double quote and the comma. Every other character
// leaves their states as they are, so the walks pass it over.
bool IsMarkupChar(char32_t c) {
  switch (c) {
    case U'[':
    case U']':
    case U'{':
    case U'}':
    case U'(':
    case U')':
    case U'"':
    case U',':
      return true;
    default:
      return false;
  }
}

// A character the walk outside comments has to look at: a mark-up character,
// a line end or the start of a comment ("/", "{"). All of them are below "~".
bool IsWalkChar(char32_t c) { return c == U'\r' || c == U'\n' || c == U'/' || IsMarkupChar(c); }

bool IsLineEnd(std::u32string_view t, std::size_t i) {
  return t[i] == U'\r' || (t[i] == U'\n' && (i == 0 || t[i - 1] != U'\r'));
}

// Walks the text outside comments. For every mark-up character (IsMarkupChar)
// that is not part of a comment the visitor gets (position, character,
// false); for every line end outside a block comment it gets (position,
// character, true). Other characters change nothing a walk finds and are not
// handed over. The visitor returns false to stop the walk.
// onBlockComment gets the positions of the "{" and the "}" of every closed
// block comment.
template <typename Visitor, typename CommentVisitor>
void WalkOutsideComments(std::u32string_view t, Visitor&& visit, CommentVisitor&& onBlockComment) {
  std::size_t commentStart = 0;
  bool inLineComment = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c >= U'~' || !IsWalkChar(c)) continue;
    const char32_t next = i + 1 < t.size() ? t[i + 1] : U'\0';
    if (IsLineEnd(t, i)) {
      inLineComment = false;
      if (!visit(i, c, true)) return;
      continue;
    }
    if (inLineComment) continue;
    if (c == U'/' && next == U'/') {
      inLineComment = true;
      ++i;
      continue;
    }
    if (c == U'{' && next == U'*') {
      // A block comment runs to its "*}" (not the "*" of its "{*"); without
      // one, to the end of the text.
      commentStart = i;
      const std::size_t close = t.find(U"*}", i + 2);
      if (close == std::u32string_view::npos) return;
      i = close + 1;
      onBlockComment(commentStart, i);
      continue;
    }
    if (IsMarkupChar(c) && !visit(i, c, false)) return;
  }
}

template <typename Visitor>
void WalkOutsideComments(std::u32string_view t, Visitor&& visit) {
  WalkOutsideComments(t, std::forward<Visitor>(visit), [](std::size_t, std::size_t) {});
}

// The first bracket of one pair left open on its line (the outermost one), or
// a closing bracket without its opening one. Only the depth and the first
// bracket opened matter: a line end with a bracket open, or the text's end,
// reports that first one.
struct UnclosedFinder {
  UnclosedFinder(char32_t o, char32_t c) : open(o), close(c) {}
  char32_t open, close;
  int depth = 0;
  int first = -1;
  int line = 0;
  bool found = false;
  BracketFinding finding;

  void Found(int position) {
    found = true;
    finding.position = position;
    finding.line = line;
  }
  void Visit(int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      if (depth > 0)
        Found(first);
      else
        ++line;
    } else if (c == open) {
      if (depth++ == 0) first = i;
    } else if (c == close) {
      if (depth == 0)
        Found(i);
      else
        --depth;
    }
  }
  void End() {
    if (!found && depth > 0) Found(first);
  }
};

// A double quote opened inside braces and not closed before its line ends.
struct QuoteFinder {
  explicit QuoteFinder(char32_t q) : quote(q) {}
  char32_t quote;
  int depth = 0;
  bool open = false;
  int openPos = -1;
  int line = 0;
  bool found = false;
  BracketFinding finding;

  void Found() {
    found = true;
    finding.position = openPos;
    finding.line = line;
  }
  void Visit(int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      if (open) {
        Found();
        return;
      }
      openPos = -1;
      ++line;
    } else if (c == U'{') {
      ++depth;
    } else if (c == U'}') {
      --depth;
    } else if (c == quote && depth > 0) {
      open = !open;
      openPos = i;
    }
  }
  void End() {
    if (!found && open) Found();
  }
};

constexpr std::array<std::pair<char32_t, char32_t>, 3> kPairs = {{{U'[', U']'}, {U'{', U'}'}, {U'(', U')'}}};

int PairOf(char32_t c, bool opening) {
  for (std::size_t k = 0; k < kPairs.size(); ++k)
    if ((opening ? kPairs[k].first : kPairs[k].second) == c) return static_cast<int>(k);
  return -1;
}

// A closing bracket of another kind than the innermost open bracket. The
// open brackets are kept by their positions (their kind is in the text).
struct CrossedFinder {
  explicit CrossedFinder(std::u32string_view t) : text(t) { open.reserve(8); }
  std::u32string_view text;
  std::vector<int> open;
  int line = 0;
  bool found = false;
  BracketFinding finding;

  void Found(int position) {
    found = true;
    finding.position = position;
    finding.line = line;
  }
  void Visit(int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      ++line;
    } else if (PairOf(c, true) >= 0) {
      open.push_back(i);
    } else if (const int k = PairOf(c, false); k >= 0) {
      VisitClose(i, k);
    }
  }
  // A closing bracket of pair k.
  void VisitClose(int i, int k) {
    if (open.empty() || PairOf(text[static_cast<std::size_t>(open.back())], true) != k)
      Found(i);
    else
      open.pop_back();
  }
  void End() {
    if (!found && !open.empty()) Found(open.back());
  }
};

// --- misuse ------------------------------------------------------------------

constexpr std::array<std::u32string_view, 20> kFunctionMarkNames = {
    U"必答",   U"順不同",   U"ヒント",     U"RND", U"CAL", U"RET",    U"解説", U"暗記", U"PIC", U"SND",
    U"誕生日", U"並べ替え", U"タイピング", U"B",   U"/B",  U"文字列", U"現在", U"年齢", U"WEB", U"/WEB"};

bool IsRecognised(std::u32string_view name) {
  if (name.empty() || name.size() > 5) return false;  // every name is one to five characters
  static constexpr std::u32string_view kFirstChars = U"必順ヒRCR解暗PS誕並タB/文現年W";
  if (kFirstChars.find(name[0]) == std::u32string_view::npos) return false;
  return std::find(kFunctionMarkNames.begin(), kFunctionMarkNames.end(), name) != kFunctionMarkNames.end();
}

bool In(std::u32string_view name, std::initializer_list<std::u32string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct Level {
  bool paren = false;
  int bracePos = -1;  // the "{" of a brace level
  int start = 0;      // the character after the opening "{" or "("
  bool inQuotes = false;
  int commas = 0;
  int firstComma = -1;
  int lastComma = -1;  // the last comma after the first
};

// One walk over the marks gives both the misuse findings and the colouring.
class MarkupScanner {
 public:
  MarkupScanner(std::u32string_view t, int version, MarkupColorSwitches switches)
      : t_(t), version_(version), switches_(switches) {}

  // One walk over the text judges the marks and the answer brackets; the
  // misuse of the brackets follows that of the marks, as if each had a walk
  // of its own.
  MarkupColorRanges run() {
    MisuseFindings bracketMisuse;
    FunctionMarkState marks;
    AnswerBracketState answers;
    WalkOutsideComments(
        t_,
        [&](std::size_t pos, char32_t c, bool lineEnd) {
          VisitFunctionMarks(marks, static_cast<int>(pos), c, lineEnd);
          VisitAnswerBrackets(answers, bracketMisuse, static_cast<int>(pos), c, lineEnd);
          return true;
        },
        [&](std::size_t open, std::size_t close) {
          // A block comment is coloured like a mark that nobody knows: its braces.
          Function(static_cast<int>(open), static_cast<int>(open) + 1);
          Function(static_cast<int>(close), static_cast<int>(close) + 1);
        });
    out_.misuse.ranges.insert(out_.misuse.ranges.end(), bracketMisuse.ranges.begin(), bracketMisuse.ranges.end());
    out_.misuse.lines.insert(out_.misuse.lines.end(), bracketMisuse.lines.begin(), bracketMisuse.lines.end());
    return std::move(out_);
  }

 private:
  static void Misuse(MisuseFindings& misuse, int from, int to, int line) {
    misuse.ranges.emplace_back(from, to);
    misuse.lines.push_back(line);
  }
  void Misuse(int from, int to, int line) { Misuse(out_.misuse, from, to, line); }
  void Function(int from, int to) {
    if (switches_.functions) out_.functions.emplace_back(from, to);
  }

  struct FunctionMarkState {
    FunctionMarkState() {
      levels.reserve(8);  // room for marks a few deep without growing
      levels.emplace_back();
    }
    std::vector<Level> levels;  // levels[0]: the text outside any mark
    int braceDepth = 0, answerDepth = 0, pictures = 0, sounds = 0, line = 0;
  };

  void VisitFunctionMarks(FunctionMarkState& m, int i, char32_t c, bool lineEnd) {
    std::vector<Level>& levels = m.levels;
    Level& top = levels.back();
    if (lineEnd) {
      // Every line is judged on its own: marks left open are dropped.
      levels.assign(1, Level{});
      m.braceDepth = m.answerDepth = m.pictures = m.sounds = 0;
      ++m.line;
      return;
    }
    switch (c) {
      case U'[':
        ++m.answerDepth;
        break;
      case U']':
        --m.answerDepth;
        break;
      case U'(':
        levels.push_back(Level{true, -1, i + 1});
        break;
      case U')':
        // A ")" ends the level it stands in; an enclosing mark is then not
        // judged. A stray ")" outside any level is passed over.
        if (levels.size() > 1) {
          if (!top.paren) --m.braceDepth;
          levels.pop_back();
        }
        break;
      case U'"':
        top.inQuotes = !top.inQuotes;
        break;
      case U'{':
        ++m.braceDepth;
        levels.push_back(Level{false, i, i + 1});
        break;
      case U',':
        if (!top.inQuotes) {
          ++top.commas;
          if (top.firstComma < 0)
            top.firstComma = i;
          else
            top.lastComma = i;
        }
        break;
      case U'}':
        if (m.braceDepth > 0) {
          while (levels.size() > 1 && levels.back().paren) levels.pop_back();
          if (levels.size() > 1) {
            Evaluate(levels.back(), i, m.braceDepth, m.answerDepth >= 1, m.pictures, m.sounds, m.line);
            levels.pop_back();
          }
          --m.braceDepth;
        }
        break;
      default:
        break;
    }
  }

  void Evaluate(const Level& level, int close, int depth, bool inside, int& pictures, int& sounds, int line) {
    const int nameEnd = level.firstComma >= 0 ? level.firstComma : close;
    const std::u32string_view name = t_.substr(level.start, nameEnd - level.start);
    const int commas = level.commas;
    const int from = level.bracePos;
    const int to = close + 1;
    if (IsRecognised(name)) {
      if (name == U"PIC") ++pictures;
      if (name == U"SND") ++sounds;
      if (name == U"解説" || name == U"暗記") pictures = 0;
      const bool versionOneLine = version_ >= 1 && version_ <= 9;
      bool misused = false;
      if (!switches_.misuse) {
        // Without the misuse rules every known mark is a function mark.
      } else if (commas > 0) {
        misused = (name == U"PIC" && pictures > 1) || (name == U"SND" && sounds > 1) ||
                  (In(name, {U"必答", U"順不同", U"ヒント", U"並べ替え"}) && versionOneLine && !inside) ||
                  (In(name, {U"RET", U"解説", U"暗記", U"PIC", U"SND", U"タイピング"}) && inside) ||
                  (!In(name, {U"RND", U"CAL", U"現在"}) && depth >= 2) ||
                  (In(name, {U"必答", U"RET", U"解説", U"暗記", U"タイピング"}) && commas > 0) ||
                  (In(name, {U"順不同", U"ヒント", U"現在"}) && commas > 1) ||
                  (In(name, {U"CAL", U"並べ替え", U"文字列", U"年齢"}) && commas > 2) ||
                  (In(name, {U"RND", U"PIC", U"SND", U"誕生日"}) && commas > 3) ||
                  (name == U"RND" && commas < 2);
      } else {
        misused = (In(name, {U"必答", U"順不同", U"ヒント", U"並べ替え", U"B", U"/B"}) && versionOneLine &&
                   !inside) ||
                  (In(name, {U"RET", U"解説", U"暗記", U"PIC", U"SND", U"タイピング"}) && inside) ||
                  (!In(name, {U"RND", U"CAL", U"B", U"/B", U"現在", U"WEB", U"/WEB"}) && depth >= 2) ||
                  In(name, {U"RND", U"PIC", U"SND", U"文字列", U"年齢"});
      }
      if (misused)
        Misuse(from, to, line);
      else
        Function(from, to);
      return;
    }
    // A picture-file mark ends in ".bmp" or ".jpg" before its first comma.
    bool pictureMark = false;
    if (name.size() >= 4) {
      char32_t tail[4];
      for (std::size_t k = 0; k < 4; ++k) {
        const char32_t ch = name[name.size() - 4 + k];
        tail[k] = (ch >= U'A' && ch <= U'Z') ? ch - U'A' + U'a' : ch;
      }
      pictureMark =
          std::u32string_view(U".bmp.jpg").find(std::u32string_view(tail, 4)) != std::u32string_view::npos;
    }
    if (pictureMark) {
      if (switches_.misuse && (depth >= 3 || commas > 1))
        Misuse(from, to, line);
      else
        Function(from, to);
    } else if (commas > 0 && switches_.misuse && (depth >= 2 || commas > 2)) {
      Misuse(from, to, line);
    } else {
      // A mark of another name: its braces and the commas that cut its
      // arguments show, not the name or the arguments.
      Function(from, from + 1);
      if (level.firstComma >= 0) Function(level.firstComma, level.firstComma + 1);
      if (level.lastComma >= 0) Function(level.lastComma, level.lastComma + 1);
      Function(close, close + 1);
    }
  }

  // The misuse of answer brackets is judged on each line alone (three deep),
  // while the colour of an answer may run over several lines.
  struct AnswerBracketState {
    std::vector<int> open;        // on this line
    std::vector<int> colourOpen;  // over lines
    int line = 0;
  };

  void VisitAnswerBrackets(AnswerBracketState& a, MisuseFindings& misuse, int i, char32_t c, bool lineEnd) {
    if (lineEnd) {
      a.open.clear();
      ++a.line;
    } else if (c == U'[') {
      a.open.push_back(i);
      if (switches_.answers) a.colourOpen.push_back(i);
    } else if (c == U']') {
      bool misused = false;
      if (!a.open.empty()) {
        misused = switches_.misuse && a.open.size() >= 3;
        if (misused) Misuse(misuse, a.open.back(), i + 1, a.line);
        a.open.pop_back();
      }
      if (switches_.answers && !a.colourOpen.empty()) {
        if (!misused) out_.answers.emplace_back(a.colourOpen.back(), i + 1);
        a.colourOpen.pop_back();
      }
    }
  }

  std::u32string_view t_;
  int version_;
  MarkupColorSwitches switches_;
  MarkupColorRanges out_;
};

}  // namespace

bool CheckMarkupBrackets(std::u32string_view text, BracketFinding& finding, std::vector<int>& lines) {
  // Every finder sees the same walk and stops at its own first fault; the
  // walk ends when all have stopped. The faults rank by kind, not by place.
  UnclosedFinder pairs[] = {{kPairs[0].first, kPairs[0].second},
                            {kPairs[1].first, kPairs[1].second},
                            {kPairs[2].first, kPairs[2].second}};
  QuoteFinder quote(U'"');
  CrossedFinder crossed(text);
  WalkOutsideComments(text, [&](std::size_t pos, char32_t c, bool lineEnd) {
    const int i = static_cast<int>(pos);
    if (!lineEnd) {
      // A bracket concerns its own pair's finder and the crossed one, a brace
      // or a double quote the quote finder: the others pass it over.
      int k = PairOf(c, true);
      const bool opening = k >= 0;
      if (!opening) k = PairOf(c, false);
      if (k >= 0 && !pairs[k].found) pairs[k].Visit(i, c, false);
      if (!quote.found && (k == 1 || c == U'"')) quote.Visit(i, c, false);
      if (!crossed.found && k >= 0) {
        if (opening)
          crossed.open.push_back(i);
        else
          crossed.VisitClose(i, k);
      }
      return !(pairs[0].found && pairs[1].found && pairs[2].found && quote.found && crossed.found);
    }
    bool going = false;
    for (UnclosedFinder& f : pairs) {
      if (f.found) continue;
      f.Visit(i, c, lineEnd);
      going = going || !f.found;
    }
    if (!quote.found) {
      quote.Visit(i, c, lineEnd);
      going = going || !quote.found;
    }
    if (!crossed.found) {
      crossed.Visit(i, c, lineEnd);
      going = going || !crossed.found;
    }
    return going;
  });
  for (UnclosedFinder& f : pairs) f.End();
  quote.End();
  crossed.End();

  const BracketFindingKind kinds[] = {BracketFindingKind::AnswerBracket, BracketFindingKind::FunctionBracket,
                                      BracketFindingKind::CalcBracket};
  auto report = [&](const BracketFinding& f, BracketFindingKind kind) {
    finding = f;
    finding.kind = kind;
    lines.push_back(finding.line);
    return true;
  };
  for (std::size_t k = 0; k < kPairs.size(); ++k)
    if (pairs[k].found) return report(pairs[k].finding, kinds[k]);
  if (quote.found) return report(quote.finding, BracketFindingKind::Quote);
  if (crossed.found) return report(crossed.finding, BracketFindingKind::Crossed);
  finding = BracketFinding{};
  return false;
}

MisuseFindings ScanMarkupMisuse(std::u32string_view text, int testVersion) {
  // The colours are not wanted: the same walk without collecting them.
  return MarkupScanner(text, testVersion, MarkupColorSwitches{false, false, true}).run().misuse;
}

MarkupColorRanges ScanMarkupColors(std::u32string_view text, int testVersion, MarkupColorSwitches switches) {
  return MarkupScanner(text, testVersion, switches).run();
}

bool FindMarkupMisuse(std::u32string_view text, int testVersion, std::vector<int>& lines,
                      std::vector<std::pair<int, int>>* ranges) {
  MisuseFindings f = ScanMarkupMisuse(text, testVersion);
  lines.insert(lines.end(), f.lines.begin(), f.lines.end());
  const bool any = !f.ranges.empty();
  if (ranges) *ranges = std::move(f.ranges);
  return any;
}

std::string RemoveBlockComments(std::string_view utf8Text) {
  std::string text(utf8Text);
  for (std::size_t from = 0;;) {
    const std::size_t open = text.find("{*", from);
    if (open == std::string::npos) break;
    const std::size_t close = text.find("*}", open + 2);
    if (close == std::string::npos) break;
    text.erase(open, close + 2 - open);
    from = open;
  }
  return text;
}

std::vector<QuestionLineSpan> QuestionLineSpans(std::u32string_view text) {
  // The text without its closed block comments, each character with its
  // position in the text given (the removal of RemoveBlockComments).
  std::u32string kept;
  std::vector<int> from;
  kept.reserve(text.size());
  from.reserve(text.size());
  auto keep = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = a; k < b; ++k) {
      kept.push_back(text[k]);
      from.push_back(static_cast<int>(k));
    }
  };
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find(U"{*", at);
    const std::size_t close = open == std::u32string_view::npos ? open : text.find(U"*}", open + 2);
    if (close == std::u32string_view::npos) break;
    keep(at, open);
    at = close + 2;
  }
  keep(at, text.size());

  std::vector<QuestionLineSpan> spans;
  const int textLength = static_cast<int>(text.size());
  std::size_t start = 0;
  int spanStart = 0;
  for (;;) {
    std::size_t end = start;
    while (end < kept.size() && kept[end] != U'\r' && kept[end] != U'\n') ++end;
    std::u32string_view line(kept.data() + start, end - start);
    if (auto cut = line.find(U"//"); cut != std::u32string_view::npos) line = line.substr(0, cut);
    const bool counted = std::any_of(line.begin(), line.end(), [](char32_t c) { return c > U' '; });
    const int spanEnd = end < kept.size() ? from[end] : textLength;
    spans.push_back(QuestionLineSpan{spanStart, spanEnd, counted});
    if (end == kept.size()) break;
    start = end + ((kept[end] == U'\r' && end + 1 < kept.size() && kept[end + 1] == U'\n') ? 2 : 1);
    spanStart = from[start - 1] + 1;
  }
  return spans;
}

int CountQuestionLines(std::string_view utf8Text) {
  const std::vector<QuestionLineSpan> spans = QuestionLineSpans(Utf8ToCodePoints(utf8Text));
  return static_cast<int>(
      std::count_if(spans.begin(), spans.end(), [](const QuestionLineSpan& s) { return s.counted; }));
}

bool EraYearToWestern(std::string& utf8Year) {
  const std::u32string year = Utf8ToCodePoints(utf8Year);
  struct Era {
    std::u32string_view text;
    int base;
  };
  static constexpr Era kTwoCharacter[] = {
      {U"元号", 2019}, {U"平成", 1989}, {U"昭和", 1926}, {U"大正", 1912}, {U"明治", 1868}};
  static constexpr Era kOneCharacter[] = {{U"GgＧｇ元", 2019},
                                          {U"HhＨｈ平", 1989},
                                          {U"SsＳｓ昭", 1926},
                                          {U"TtＴｔ大", 1912},
                                          {U"MmＭｍ明", 1868}};
  int base = 0;
  std::size_t eraLength = 0;
  for (const Era& era : kTwoCharacter) {
    if (year.compare(0, 2, era.text) == 0) {
      base = era.base;
      eraLength = 2;
      break;
    }
  }
  if (eraLength == 0 && !year.empty()) {
    for (const Era& era : kOneCharacter) {
      if (era.text.find(year[0]) != std::u32string_view::npos) {
        base = era.base;
        eraLength = 1;
        break;
      }
    }
  }
  if (eraLength == 0) return false;
  const std::string rest = CodePointsToUtf8(std::u32string_view(year).substr(eraLength));
  std::size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(rest, &used, 10);
  } catch (const std::exception&) {
    throw std::invalid_argument("'" + rest + "' is not a valid integer value");
  }
  if (used != rest.size()) throw std::invalid_argument("'" + rest + "' is not a valid integer value");
  utf8Year = std::to_string(base + n - 1);
  return true;
}

std::string ConvertEraDate(std::string_view utf8Date) {
  std::string result(utf8Date);
  // The first "/" after the first character.
  const std::size_t firstLength = utf8Date.empty() ? 0 : Utf8CharLength(utf8Date, 0);
  const std::size_t slash = utf8Date.find('/', firstLength);
  if (slash == std::string_view::npos) return result;
  std::string year(utf8Date.substr(0, slash));
  if (!year.empty() && EraYearToWestern(year)) result = year + std::string(utf8Date.substr(slash));
  return result;
}

}  // namespace pm
