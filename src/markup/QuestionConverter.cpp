#include "markup/QuestionConverter.h"

#include <QString>
#include <algorithm>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "foundation/text/WideBlocks.h"
#include "markup/ConversionSteps.h"
#include "markup/ExpansionHooks.h"
#include "markup/FindBraceMark.h"
#include "markup/InternalMarkers.h"
#include "markup/ResolvePath.h"

namespace pm {
namespace {

using namespace marker::wide;

// FindBraceMark for a mark that most often stands right at `from` (where a
// walk saw it, nothing before it having been taken out since): compared
// there before any search.
std::size_t FindBraceMarkAtOrAfter(std::u32string_view s, std::u32string_view mark, std::size_t from) {
  if (from <= s.size() && s.substr(from, mark.size()) == mark) return from;
  return FindBraceMark(s, mark, from);
}

// Every occurrence, left to right, each search going on after the last one
// replaced. A replacement no longer than what it replaces is written over
// the line in place (what is written never reaches where the search goes
// on); a longer one builds the result apart, so that a line of many
// occurrences is not moved once per occurrence.
// No occurrence stands before `start`, and there are at most `most` of them:
// the searches begin there and end after that many. Returns how many it
// replaced.
std::size_t ReplaceAll(std::u32string& s, std::u32string_view from, std::u32string_view to,
                       std::size_t start = 0, std::size_t most = std::u32string::npos) {
  std::size_t p = FindBraceMarkAtOrAfter(s, from, start);
  if (p == std::u32string::npos) return 0;
  std::size_t replaced = 0;
  auto next = [&](std::size_t after) {
    ++replaced;
    return --most == 0 ? std::u32string::npos : FindBraceMark(s, from, after);
  };
  if (to.size() <= from.size()) {
    std::size_t written = p;  // the line before it is final
    std::size_t kept = p;     // the first character not yet moved
    for (; p != std::u32string::npos; p = next(p + from.size())) {
      std::char_traits<char32_t>::move(s.data() + written, s.data() + kept, p - kept);
      written += p - kept;
      std::char_traits<char32_t>::copy(s.data() + written, to.data(), to.size());
      written += to.size();
      kept = p + from.size();
    }
    std::char_traits<char32_t>::move(s.data() + written, s.data() + kept, s.size() - kept);
    s.resize(written + (s.size() - kept));
    return replaced;
  }
  std::u32string out;
  out.reserve(s.size());
  std::size_t kept = 0;
  for (; p != std::u32string::npos; p = next(p + from.size())) {
    out.append(s, kept, p - kept);
    out.append(to);
    kept = p + from.size();
  }
  out.append(s, kept);
  s = std::move(out);
  return replaced;
}

// Removes every run open ... close (both included); an open without its close
// stays with the rest of the line.
void RemoveRuns(std::u32string& s, char32_t open, char32_t close) {
  std::size_t a = s.find(open);
  if (a == std::u32string::npos) return;
  std::u32string out;
  out.reserve(s.size());
  std::size_t kept = 0;
  for (; a != std::u32string::npos; a = s.find(open, kept)) {
    const std::size_t b = s.find(close, a + 1);
    if (b == std::u32string::npos) break;
    out.append(s, kept, a - kept);
    kept = b + 1;
  }
  out.append(s, kept);
  s = std::move(out);
}

std::u32string Fold(std::u32string_view s) {
  return QString::fromStdU32String(std::u32string(s)).toLower().toStdU32String();
}

bool IsBraceOpen(char32_t c) {
  return c == U'{' || c == kTempOpen || c == kAnyOrderOpen || c == kHintOpen || c == kReorderOpen;
}
bool IsBraceClose(char32_t c) {
  return c == U'}' || c == kTempClose || c == kAnyOrderClose || c == kHintClose || c == kReorderClose;
}

// The text between the outer brackets of a choice group, rewritten onto the
// end of out: commas at brace depth 0 outside double quotes become choice
// separators, the double quotes at depth 0 are removed and a comma they
// enclose stays a comma. The option marks "{順不同", "{ヒント" and "{並べ替え" (already markers) count as
// braces, so the commas of their arguments stay.
void AppendRewrittenChoices(std::u32string_view mid, std::u32string& out) {
  // Walked from the end of the text to its start, each character written
  // before the last one written: the text is never longer rewritten (a
  // quote goes, a comma becomes one separator), so it is written into room
  // made beforehand, from the room's end, and then moved to its start.
  const std::size_t start = out.size();
  out.resize(start + mid.size());
  char32_t* const roomEnd = out.data() + out.size();
  char32_t* w = roomEnd;
  int depth = 0;
  bool quoted = false;
  for (std::size_t k = mid.size(); k-- > 0;) {
    const char32_t c = mid[k];
    if (IsBraceClose(c))
      ++depth;
    else if (IsBraceOpen(c))
      --depth;
    if (depth == 0 && c == U'"') {
      quoted = !quoted;
      continue;
    }
    *--w = depth == 0 && c == U',' && !quoted ? kChoiceOpen : c;
  }
  const std::size_t written = static_cast<std::size_t>(roomEnd - w);
  std::char_traits<char32_t>::move(out.data() + start, w, written);
  out.resize(start + written);
}

}  // namespace

FuriganaTable::FuriganaTable(const std::vector<std::string>& lines) {
  readings_.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitCommaText(line);
    if (f.size() < 2) continue;
    readings_.emplace(Fold(Utf8ToCodePoints(f[1])),
                      Utf8ToCodePoints(f[0]));  // the first line of a word holds
  }
}

bool FuriganaTable::Find(std::u32string_view word, std::u32string& reading) const {
  if (readings_.empty()) return false;
  const auto found = readings_.find(Fold(word));
  if (found == readings_.end()) return false;
  reading = found->second;
  return true;
}

bool HasListedExtension(std::string_view name, std::string_view extensions) {
  if (name.find('.') == std::string_view::npos) return false;  // no extension at all
  std::string n(name);
  if (!n.empty() && n.front() == '"') n.erase(0, 1);
  if (!n.empty() && n.back() == '"') n.pop_back();
  const QString file = QString::fromStdString(n);
  const qsizetype dot = file.lastIndexOf('.');
  if (dot < 0) return false;
  const QString ext = file.mid(dot);
  for (const std::string& item : SplitFields(',', extensions)) {
    const QString listed = "." + QString::fromStdString(TrimBlanks(item));
    if (listed.size() > 1 && ext.compare(listed, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool IsPictureFile(std::string_view name, std::string_view pictureExtensions) {
  return HasListedExtension(name, pictureExtensions);
}

bool IsSoundFile(std::string_view name, std::string_view soundExtensions) {
  return HasListedExtension(name, soundExtensions);
}

std::u32string TopLevelField(std::u32string_view text, char32_t sep, int n) {
  std::u32string found;
  convert::WalkTopLevelFields(text, sep, n, [&](int index, std::u32string_view field) {
    if (index == n) found = field;
  });
  return found;
}

namespace {

// What the walk of the answer options saw of the line, for the steps after
// it to pass over what the line cannot hold (LineSurvey bits).
enum LineSurvey : unsigned {
  // A kRequiredStart (made from "{必答}", or in the line as given).
  kSurveyRequiredStart = 1u << 0,
  // A "[" after a "[" with no "]" between them: a choice group may be there.
  kSurveyNestedBrackets = 1u << 1,
  // A transient brace or comma (only in a line given with them).
  kSurveyTransientMarks = 1u << 2,
  // A CR.
  kSurveyCr = 1u << 3,
  // A "{" (other than those of the marks replaced here).
  kSurveyBrace = 1u << 4,
  // A "." (a picture or sound file's name may be there).
  kSurveyDot = 1u << 5,
};

// ParseAnswerOptions of `line`, which holds the characters of `source`
// already (the source may be the line itself), with what the walk saw.
// readsAhead: kSourceReadAhead characters after the source's end may be
// read (a source that is another text, see ConvertQuestionLineChars).
unsigned ParseAnswerOptionsSurveyed(std::u32string& line, const char32_t* source, bool readsAhead);

}  // namespace

void ParseAnswerOptions(std::u32string& line) { ParseAnswerOptionsSurveyed(line, line.data(), false); }

namespace {

// The option marks `mark` of the line from `start` on (at most `occurrences`
// of them) become their `open` marker, and the "}" each takes its `close`
// marker; the number of marks replaced. Each mark takes the first "}" after
// it that no mark before it took: the search for a "}" never goes back. A
// mark becomes one character, written over the line in place (behind where
// the searches go on).
std::size_t ReplaceOptionMarks(std::u32string& line, std::u32string_view mark, char32_t open, char32_t close,
                               std::size_t start, std::size_t occurrences) {
  std::size_t replaced = 0;
  std::size_t p = FindBraceMarkAtOrAfter(line, mark, start);
  if (p == std::u32string::npos) return 0;
  std::size_t written = p;
  std::size_t kept = p;
  std::size_t closeFrom = 0;
  std::size_t left = occurrences;  // the occurrences there may be from p on
  for (; p != std::u32string::npos;
       p = --left == 0 ? std::u32string::npos : FindBraceMark(line, mark, p + mark.size())) {
    const std::size_t closeAt = line.find(U'}', std::max(closeFrom, p + mark.size()));
    if (closeAt == std::u32string::npos) break;  // left as written
    line[closeAt] = close;
    closeFrom = closeAt + 1;
    std::char_traits<char32_t>::move(line.data() + written, line.data() + kept, p - kept);
    written += p - kept;
    line[written++] = open;
    kept = p + mark.size();
    ++replaced;
  }
  std::char_traits<char32_t>::move(line.data() + written, line.data() + kept, line.size() - kept);
  line.resize(written + (line.size() - kept));
  return replaced;
}

unsigned ParseAnswerOptionsSurveyed(std::u32string& line, const char32_t* source, bool readsAhead) {
  using namespace std::string_view_literals;
  // The marks replaced here, in the order they are replaced.
  enum : unsigned { kRequired, kTypingMark, kAnyOrder, kHint, kReorder, kBold, kBoldEnd, kWeb, kWebEnd };
  static constexpr std::u32string_view kMarks[] = {U"{必答}"sv,  U"{タイピング}"sv, U"{順不同"sv,
                                                   U"{ヒント"sv, U"{並べ替え"sv,    U"{B}"sv,
                                                   U"{/B}"sv,    U"{WEB}"sv,        U"{/WEB}"sv};
  // The marks the line holds, one bit each, seen at its "{" in the walk that
  // marks the alternatives. Replacing a mark leaves a marker where its "{"
  // stood, so it never makes another mark: a mark not held now is not
  // held when its turn comes.
  unsigned held = 0;
  // How many times the walk saw each mark, and where it saw it first.
  std::size_t seen[std::size(kMarks)] = {};
  std::size_t firstAt[std::size(kMarks)];  // set when seen first
  // The walk reads the source, which stays as it is while the walk writes
  // the line (a mark holds no ";", the one character the walk changes).
  const std::u32string_view sourceText(source, line.size());
  auto see = [&](std::size_t at, unsigned k) {
    if (sourceText.substr(at, kMarks[k].size()) != kMarks[k]) return;
    if (seen[k]++ == 0) firstAt[k] = at;
    held |= 1u << k;
  };
  int depth = 0;
  // The characters below "@" seen (bit c for character c: the control
  // characters, the "." and the ";"), and whether the last bracket was a "["
  // and one followed it.
  std::uint64_t low = 0;
  bool lastBracketOpens = false, nested = false;
  // The "{" seen, and how many of them the replacements took out (one for
  // each mark replaced).
  std::size_t braces = 0, bracesReplaced = 0;
  // The walk changes characters, never the size: it acts on the characters
  // it looks for alone.
  const std::size_t size = line.size();
  char32_t* const text = line.data();
  auto act = [&](std::size_t i) {
    const char32_t c = text[i];
    if (c < 0x40) {
      low |= std::uint64_t{1} << c;
      if (c == U';' && depth > 0) text[i] = kAltSeparator;
    } else if (c == U'[') {
      ++depth;
      nested = nested || lastBracketOpens;
      lastBracketOpens = true;
    } else if (c == U']') {
      --depth;
      lastBracketOpens = false;
    } else if (c == U'{') {
      ++braces;
      if (i + 1 != size) {
        switch (text[i + 1]) {  // the second characters of the marks
          case U'必':
            see(i, kRequired);
            break;
          case U'タ':
            see(i, kTypingMark);
            break;
          case U'順':
            see(i, kAnyOrder);
            break;
          case U'ヒ':
            see(i, kHint);
            break;
          case U'並':
            see(i, kReorder);
            break;
          case U'B':
            see(i, kBold);
            break;
          case U'/':
            see(i, kBoldEnd);
            see(i, kWebEnd);
            break;
          case U'W':
            see(i, kWeb);
            break;
          default:
            break;
        }
      }
    }
  };
  // The characters looked for: the control characters, ".", ";", "[", "]"
  // and "{", read from the source (the walk changes a character only where
  // it has been).
  auto lookedFor = [](char32_t c) {
    return c < 0x20 || c == U'.' || c == U';' || c == U'[' || c == U']' || c == U'{';
  };
  auto blockMask = [](const char32_t* block) {
#if defined(__SSE2__)
    const __m128i b = SixteenAsBytes(block);
    auto is = [&b](char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i brackets = _mm_or_si128(is('['), is(']'));
    const __m128i any =
        _mm_or_si128(_mm_or_si128(control, brackets), _mm_or_si128(_mm_or_si128(is('.'), is(';')), is('{')));
    return static_cast<unsigned>(_mm_movemask_epi8(any));
#else
    return (void)block, 0u;
#endif
  };
  ForEachLookedFor(source, size, readsAhead, blockMask, lookedFor, act);
  unsigned survey = 0;
  if ((held & (1u << kRequired)) != 0 || (low >> kRequiredStart & 1u) != 0) survey |= kSurveyRequiredStart;
  if (nested) survey |= kSurveyNestedBrackets;
  if ((low >> kTempOpen & 1u) != 0 || (low >> kTempClose & 1u) != 0 || (low >> kTempComma & 1u) != 0)
    survey |= kSurveyTransientMarks;
  if ((low >> U'\r' & 1u) != 0) survey |= kSurveyCr;
  if ((low >> U'.' & 1u) != 0) survey |= kSurveyDot;
  if (held == 0) {  // no mark at all
    if (braces != 0) survey |= kSurveyBrace;
    return survey;
  }
  // The replacements only take characters out of the line, and a mark is
  // never made, though one may lose its "}" to an option mark before it: a
  // mark stands no earlier than where the walk saw it first, less what has
  // been taken out, and no more often than the walk saw it.
  const std::size_t sizeSeen = line.size();
  auto startOf = [&](unsigned k) {
    const std::size_t taken = sizeSeen - line.size();
    return firstAt[k] > taken ? firstAt[k] - taken : 0;
  };
  auto replaceAll = [&](unsigned k, std::u32string_view to) {
    if (held >> k & 1u) bracesReplaced += ReplaceAll(line, kMarks[k], to, startOf(k), seen[k]);
  };
  const char32_t requiredStart[] = {kRequiredStart}, typing[] = {kTyping};
  replaceAll(kRequired, std::u32string_view(requiredStart, 1));
  replaceAll(kTypingMark, std::u32string_view(typing, 1));
  struct Option {
    unsigned k;
    std::u32string_view mark;
    char32_t open, close;
  };
  static constexpr Option options[] = {{kAnyOrder, kMarks[kAnyOrder], kAnyOrderOpen, kAnyOrderClose},
                                       {kHint, kMarks[kHint], kHintOpen, kHintClose},
                                       {kReorder, kMarks[kReorder], kReorderOpen, kReorderClose}};
  for (const Option& o : options)
    if ((held >> o.k & 1u) != 0)
      bracesReplaced += ReplaceOptionMarks(line, o.mark, o.open, o.close, startOf(o.k), seen[o.k]);
  const char32_t boldOpen[] = {kRangeOpen, U'2'}, boldClose[] = {kRangeClose, U'2'};
  const char32_t webOpen[] = {kRangeOpen, U'3'}, webClose[] = {kRangeClose, U'3'};
  replaceAll(kBold, std::u32string_view(boldOpen, 2));
  replaceAll(kBoldEnd, std::u32string_view(boldClose, 2));
  replaceAll(kWeb, std::u32string_view(webOpen, 2));
  replaceAll(kWebEnd, std::u32string_view(webClose, 2));
  if (braces > bracesReplaced) survey |= kSurveyBrace;
  return survey;
}

}  // namespace

void MarkRequiredGroups(std::u32string& line) {
  // A scan marks every "[" and "]" it passes until the "]" where it stops; a
  // start inside a part already scanned would find nothing left to mark.
  std::size_t scannedTo = 0;
  for (std::size_t i = FindChar32(line, kRequiredStart); i != std::u32string::npos;
       i = FindChar32(line, kRequiredStart, i + 1)) {
    if (i < scannedTo) continue;
    scannedTo = line.size();
    bool open = false;
    for (std::size_t j = i + 1; j < line.size(); ++j) {
      if (line[j] == U'[') {
        line[j] = kRequiredOpen;
        open = true;
      } else if (line[j] == U']') {
        if (!open) {
          scannedTo = j;
          break;
        }
        line[j] = kRequiredClose;
        open = false;
      }
    }
  }
}

namespace {

// Calls visit(i) for the position of every "[" and "]" of the line, left to
// right (see ForEachLookedFor).
template <typename Visit>
void ForEachSquareBracket(const std::u32string& line, Visit&& visit) {
  auto blockMask = [](const char32_t* block) {
#if defined(__SSE2__)
    const __m128i b = SixteenAsBytes(block);
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('[')), _mm_cmpeq_epi8(b, _mm_set1_epi8(']')))));
#else
    return (void)block, 0u;
#endif
  };
  auto isBracket = [](char32_t c) { return c == U'[' || c == U']'; };
  ForEachLookedFor(line.data(), line.size(), false, blockMask, isBracket, visit);
}

}  // namespace

void MarkChoiceGroups(std::u32string& line) {
  // The line before `kept` is final in `out`; a choice group whose text
  // changes length is written there rather than moved within the line.
  std::u32string& out = convert::Buffers().choices;
  convert::Emptied(out);
  std::size_t kept = 0;
  std::ptrdiff_t outer = -1, inner = -1;
  bool hasInner = false;
  ForEachSquareBracket(line, [&](std::size_t i) {
    if (line[i] == U'[') {
      if (outer >= 0) {
        inner = static_cast<std::ptrdiff_t>(i);
        hasInner = true;
      } else {
        outer = static_cast<std::ptrdiff_t>(i);
      }
    } else if (inner >= 0) {
      line[inner] = kCorrectOpen;
      line[i] = kCorrectClose;
      inner = -1;
    } else if (outer >= 0) {
      if (hasInner) {
        const std::size_t from = static_cast<std::size_t>(outer) + 1;
        out.append(line, kept, from - 1 - kept);
        out.push_back(kChoiceOpen);
        AppendRewrittenChoices(std::u32string_view(line).substr(from, i - from), out);
        out.push_back(kChoiceClose);
        kept = i + 1;
      }
      outer = -1;
      hasInner = false;
    }
  });
  if (kept > 0) {
    out.append(line, kept);
    line.swap(out);
  }
}

void ApplyFormatChanges(std::u32string& line, std::uint8_t bits) {
  if (bits & kFormatTypingOff) std::erase(line, kTyping);
  if (bits & kFormatReorderOff) RemoveRuns(line, kReorderOpen, kReorderClose);
  if (bits & kFormatChoicesOff) {
    std::u32string out;
    std::size_t kept = 0;
    for (std::size_t a = line.find(kChoiceOpen); a != std::u32string::npos;) {
      const std::size_t b = line.find(kChoiceClose, a);
      if (b == std::u32string::npos) break;
      const std::u32string_view group = std::u32string_view(line).substr(a, b - a + 1);
      const std::size_t c1 = group.find(kCorrectOpen);
      const std::size_t c2 = c1 == std::u32string_view::npos ? c1 : group.find(kCorrectClose, c1);
      if (c1 != std::u32string_view::npos && c2 != std::u32string_view::npos) {
        out.append(line, kept, a - kept);
        out += U'[';
        out.append(group.substr(c1 + 1, c2 - c1 - 1));
        out += U']';
        kept = b + 1;
      }
      a = line.find(kChoiceOpen, b + 1);
    }
    if (kept > 0) {
      out.append(line, kept);
      line = std::move(out);
    }
  }
  if (bits & kFormatHintsOff) RemoveRuns(line, kHintOpen, kHintClose);
  auto lineStarts = [&line] {
    std::vector<std::size_t> starts{0};
    for (std::size_t p = line.find(U"\r\n"); p != std::u32string::npos; p = line.find(U"\r\n", p + 2))
      if (p + 2 < line.size()) starts.push_back(p + 2);
    return starts;
  };
  if (bits & kFormatTypingOn) {
    std::erase(line, kTyping);
    const auto starts = lineStarts();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) line.insert(*it, 1, kTyping);
  }
  if (bits & kFormatReorderOn) {
    RemoveRuns(line, kReorderOpen, kReorderClose);
    const std::u32string run = (bits & kFormatReorderLowerCase)
                                   ? std::u32string{kReorderOpen, U',', U'0', kReorderClose}
                                   : std::u32string{kReorderOpen, kReorderClose};
    const auto starts = lineStarts();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      std::size_t end = line.find(U"\r\n", *it);
      if (end == std::u32string::npos) end = line.size();
      const std::size_t bracket = line.find(U'[', *it);
      if (bracket != std::u32string::npos && bracket < end) line.insert(bracket + 1, run);
    }
  }
}

std::string ConvertQuestionLine(const std::string& text, CalcMode mode, ConversionContext& context) {
  return ConvertQuestionLine(Utf8ToCodePoints(text), mode, context);
}

std::string ConvertQuestionLine(std::u32string line, CalcMode mode, ConversionContext& context) {
  ConvertQuestionLineChars(line, mode, context);
  return CodePointsToUtf8(line);
}

namespace {

// ConvertQuestionLineChars of `source`: the line itself, or another text
// with readsAhead (see ParseAnswerOptionsSurveyed).
void ConvertChars(std::u32string& line, std::u32string_view source, bool readsAhead, CalcMode mode,
                  ConversionContext& context) {
  // The source copied in as it stands (emptied and appended to: the line's
  // room is kept, and no character is written before its copy).
  if (source.data() != line.data()) {
    line.clear();
    line.append(source);
  }
  const unsigned survey = ParseAnswerOptionsSurveyed(line, source.data(), readsAhead);
  // Without a kRequiredStart there is nothing to mark; without brackets
  // inside brackets there is no choice group (the required groups, when
  // marked, take brackets away, so then the choices are looked for).
  if (survey & kSurveyRequiredStart) MarkRequiredGroups(line);
  if (survey & (kSurveyRequiredStart | kSurveyNestedBrackets)) MarkChoiceGroups(line);
  const bool transient = (survey & kSurveyTransientMarks) != 0;
  // The marks replaced above took their "{" with them; the steps between
  // make none.
  const bool braces = convert::PicturesAndReadings(line, context, transient, (survey & kSurveyBrace) != 0,
                                                   (survey & kSurveyDot) != 0);
  // A line that had no "{" there and no transient mark to become one has
  // none now.
  const bool mayHoldMarks = braces || transient;

  const bool hasCal = mayHoldMarks && convert::Contains(line, U"{CAL");
  // At load only a line with "{CAL" asks for "{RND".
  const bool hasRnd = mayHoldMarks && (mode == CalcMode::All || hasCal) && convert::Contains(line, U"{RND");
  const bool expand =
      (mode == CalcMode::Load && hasCal && !hasRnd) || (mode == CalcMode::All && (hasCal || hasRnd));
  if (expand) {
    ExpansionContext fresh;
    ExpansionContext& expansion = context.expansion ? *context.expansion : fresh;
    ExpandCalcBrackets(line, expansion);
    // The transient braces and commas never leave the conversion, whatever
    // the calculation made of an unbalanced line.
    convert::RestoreTransientMarks(line);
  }

  if (context.formatChanges != 0) ApplyFormatChanges(line, context.formatChanges);
  // A CR comes only from the line as given, a reading of the furigana file
  // or a calculation.
  const bool mayHoldCr = (survey & kSurveyCr) != 0 || expand ||
                         (braces && context.furigana != nullptr && !context.furigana->empty());
  if (mayHoldCr)
    if (const std::size_t crlf = line.find(U"\r\n"); crlf != std::u32string::npos) line.erase(crlf, 2);
}

}  // namespace

void ConvertQuestionLineChars(std::u32string& line, CalcMode mode, ConversionContext& context) {
  ConvertChars(line, line, false, mode, context);
}

void ConvertQuestionLineChars(std::u32string& line, std::u32string_view source, CalcMode mode,
                              ConversionContext& context) {
  ConvertChars(line, source, true, mode, context);
}

}  // namespace pm
